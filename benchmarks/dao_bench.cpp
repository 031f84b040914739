// The database layer's overhead: each piece of work done through the layer and, beside it, with the
// SQLite C API directly on the same file. Compare the pairs as a ratio.
#include "platform/dao/Dao.h"

#include "benchmarks/BenchRatio.h"
#include "benchmarks/BenchSettings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kWalkRows = 100000;
constexpr int kRenumberRows = 10000;
constexpr int kFindRows = 20000;
constexpr int kAddRows = 5000;

// One file per table size, made once through the layer (so it carries the layer's definitions).
QString Fixture(int rows) {
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/bench%1.dt").arg(rows);
    if (QFile::exists(path))
        return path;
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.CreateDatabase(path);
    dao::TableDef td = db.CreateTableDef("tRow");
    td.Fields().Append(td.CreateField("RowID", dao::dbLong));
    td.Fields().Append(td.CreateField("Title", dao::dbText, 50));
    td.Fields().Append(td.CreateField("Amount", dao::dbDouble));
    dao::Index pk = td.CreateIndex("PrimaryKey");
    pk.SetPrimary(true);
    pk.Fields().Append(pk.CreateField("RowID"));
    td.Indexes().Append(pk);
    db.TableDefs().Append(td);
    ws.BeginTrans();
    for (int i = 1; i <= rows; ++i)
        db.Execute("INSERT INTO tRow VALUES (?, ?, ?)", {i, QStringLiteral("row %1").arg(i), i * 0.5});
    ws.CommitTrans();
    return path;
}

// A library benchmark's rows, counted as its iterations went, as its items: fewer than each
// iteration names fail it (its rate would count rows it never handled) and the program.
void CountedItems(benchmark::State& state, const char* name, qint64 counted, qint64 namedPerIteration) {
    state.SetItemsProcessed(counted);
    const qint64 named = qint64(state.iterations()) * namedPerIteration;
    if (counted >= named)
        return;
    state.SkipWithError("fewer rows than it names");
    std::printf("failed\t%s\t%lld rows of %lld\n", name, counted, named);
    BenchRatio::AnyFailed() = true;
}

sqlite3* OpenRaw(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    return db;
}

void WalkLayer(benchmark::State& state) {
    const QString path = Fixture(kWalkRows);
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(path);
    qint64 walked = 0;
    for (auto _ : state) {
        dao::Recordset rs = db.OpenRecordset("SELECT * FROM tRow ORDER BY RowID");
        qint64 sum = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++walked) {
            sum += rs.Value(0).toInt();
            benchmark::DoNotOptimize(rs.Value(1));
        }
        benchmark::DoNotOptimize(sum);
    }
    CountedItems(state, "WalkLayer", walked, kWalkRows);
}

void WalkSqlite(benchmark::State& state) {
    const QString path = Fixture(kWalkRows);
    sqlite3* db = OpenRaw(path);
    qint64 walked = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM tRow ORDER BY RowID", -1, &stmt, nullptr);
        qint64 sum = 0;
        for (; sqlite3_step(stmt) == SQLITE_ROW; ++walked) {
            sum += sqlite3_column_int(stmt, 0);
            const auto* text = sqlite3_column_text(stmt, 1);
            benchmark::DoNotOptimize(
                QString::fromUtf8(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, 1)));
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
    CountedItems(state, "WalkSqlite", walked, kWalkRows);
}

// Renumbers every key in place (each key to its negative, and back on the next round).
void RenumberLayer(benchmark::State& state) {
    const QString path = Fixture(kRenumberRows);
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(path);
    qint64 renumbered = 0;
    for (auto _ : state) {
        ws.BeginTrans();
        dao::Recordset rs = db.OpenRecordset("SELECT * FROM tRow ORDER BY RowID");
        for (; !rs.Eof(); rs.MoveNext(), ++renumbered) {
            rs.Edit();
            rs.SetValue(0, -rs.Value(0).toInt());
            rs.Update();
        }
        ws.CommitTrans();
    }
    CountedItems(state, "RenumberLayer", renumbered, kRenumberRows);
}

void RenumberSqlite(benchmark::State& state) {
    const QString path = Fixture(kRenumberRows);
    sqlite3* db = OpenRaw(path);
    qint64 renumbered = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        std::vector<sqlite3_int64> ids;
        sqlite3_stmt* list = nullptr;
        sqlite3_prepare_v2(db, "SELECT rowid FROM tRow ORDER BY RowID", -1, &list, nullptr);
        while (sqlite3_step(list) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(list, 0));
        sqlite3_finalize(list);
        sqlite3_stmt* read = nullptr;
        sqlite3_stmt* write = nullptr;
        sqlite3_prepare_v2(db, "SELECT RowID FROM tRow WHERE rowid = ?", -1, &read, nullptr);
        sqlite3_prepare_v2(db, "UPDATE tRow SET RowID = ? WHERE rowid = ?", -1, &write, nullptr);
        for (sqlite3_int64 id : ids) {
            sqlite3_bind_int64(read, 1, id);
            sqlite3_step(read);
            const int key = sqlite3_column_int(read, 0);
            sqlite3_reset(read);
            sqlite3_bind_int(write, 1, -key);
            sqlite3_bind_int64(write, 2, id);
            if (sqlite3_step(write) == SQLITE_DONE)
                renumbered += sqlite3_changes(db);
            sqlite3_reset(write);
        }
        sqlite3_finalize(read);
        sqlite3_finalize(write);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    CountedItems(state, "RenumberSqlite", renumbered, kRenumberRows);
}

// Every hundredth row found with FindFirst/FindNext, its key and title read (another remainder
// each round).
void FindLayer(benchmark::State& state) {
    const QString path = Fixture(kFindRows);
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(path);
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM tRow ORDER BY RowID");
    int round = 0;
    for (auto _ : state) {
        qint64 sum = 0;
        const dao::Params rest{++round % 100};  // another value each round: nothing found before is reused
        for (rs.FindFirst("RowID % 100 = ?", rest); !rs.NoMatch(); rs.FindNext("RowID % 100 = ?", rest)) {
            sum += rs.Value(0).toInt();
            benchmark::DoNotOptimize(rs.Value(1));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kFindRows);
}

void FindSqlite(benchmark::State& state) {
    const QString path = Fixture(kFindRows);
    sqlite3* db = OpenRaw(path);
    int round = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT RowID, Title FROM tRow WHERE RowID % 100 = ? ORDER BY RowID", -1, &stmt,
                           nullptr);
        sqlite3_bind_int(stmt, 1, ++round % 100);
        qint64 sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            sum += sqlite3_column_int(stmt, 0);
            const auto* text = sqlite3_column_text(stmt, 1);
            benchmark::DoNotOptimize(
                QString::fromUtf8(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, 1)));
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kFindRows);
}

// 5,000 rows added in one level to a table with a Counter key, each new number read back.
QString CounterFixture() {
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/counter.dt");
    if (QFile::exists(path))
        return path;
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.CreateDatabase(path);
    db.Execute("CREATE TABLE tWord (WordID COUNTER, Word TEXT(50), CONSTRAINT PrimaryKey PRIMARY KEY (WordID))");
    db.Close();
    ws.Close();
    // What the same work needs with SQLite alone: an AUTOINCREMENT key.
    sqlite3* raw = OpenRaw(path);
    sqlite3_exec(raw, "CREATE TABLE raw_word (WordID INTEGER PRIMARY KEY AUTOINCREMENT, Word TEXT)", nullptr, nullptr,
                 nullptr);
    sqlite3_close(raw);
    return path;
}

// The rows of one round through the layer, in one level; returns the milliseconds taken. (Both
// sides stay functions of their own, so that a profile shows the timed part by name.)
[[gnu::noinline]] double AddRowsLayer(dao::Workspace& ws, dao::Database& db) {
    QElapsedTimer clock;
    clock.start();
    ws.BeginTrans();
    dao::Recordset rs = db.OpenRecordset("tWord", {}, dao::dbOpenDynaset, dao::dbAppendOnly);
    qint64 sum = 0;
    for (int i = 0; i < kAddRows; ++i) {
        rs.AddNew();
        sum += rs.Value(0).toInt();
        rs.SetValue(1, QStringLiteral("word %1").arg(i));
        rs.Update();
    }
    ws.CommitTrans();
    benchmark::DoNotOptimize(sum);
    return clock.nsecsElapsed() / 1e6;
}

// The same rows with the SQLite C API, one INSERT a row.
[[gnu::noinline]] double AddRowsSqlite(sqlite3* db) {
    QElapsedTimer clock;
    clock.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO raw_word (Word) VALUES (?)", -1, &insert, nullptr);
    qint64 sum = 0;
    for (int i = 0; i < kAddRows; ++i) {
        const QByteArray word = QStringLiteral("word %1").arg(i).toUtf8();
        sqlite3_bind_text(insert, 1, word.constData(), int(word.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sum += sqlite3_last_insert_rowid(db);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(sum);
    return clock.nsecsElapsed() / 1e6;
}

// Each round starts from empty tables (outside the time taken); the rows it added are counted in
// the file before they go.
double AddRowsLayerRound(dao::Workspace& ws, dao::Database& db, qint64* added) {
    const double ms = AddRowsLayer(ws, db);
    dao::Recordset rows = db.OpenRecordset("SELECT COUNT(*) FROM tWord", {}, dao::dbOpenSnapshot);
    *added = rows && !rows.Eof() ? rows.Value(0).toLongLong() : 0;
    rows.Close();
    db.Execute("DELETE FROM tWord");
    return ms;
}

double AddRowsSqliteRound(sqlite3* db, qint64* added) {
    const double ms = AddRowsSqlite(db);
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM raw_word", -1, &rows, nullptr);
    *added = sqlite3_step(rows) == SQLITE_ROW ? sqlite3_column_int64(rows, 0) : 0;
    sqlite3_finalize(rows);
    sqlite3_exec(db, "DELETE FROM raw_word", nullptr, nullptr, nullptr);
    return ms;
}

void AddNewLayer(benchmark::State& state) {
    const QString path = CounterFixture();
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(path);
    qint64 added = 0;
    for (auto _ : state) {
        qint64 rows = 0;
        state.SetIterationTime(AddRowsLayerRound(ws, db, &rows) / 1000);
        added += rows;
    }
    CountedItems(state, "AddNewLayer", added, kAddRows);
}

void AddNewSqlite(benchmark::State& state) {
    const QString path = CounterFixture();
    sqlite3* db = OpenRaw(path);
    qint64 added = 0;
    for (auto _ : state) {
        qint64 rows = 0;
        state.SetIterationTime(AddRowsSqliteRound(db, &rows) / 1000);
        added += rows;
    }
    sqlite3_close(db);
    CountedItems(state, "AddNewSqlite", added, kAddRows);
}

// "5,000 AddNew with a Counter" against SQLite's own inserts, rounds interleaved.
void PrintRatios() {
    const QString path = CounterFixture();
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(path);
    sqlite3* raw = OpenRaw(path);
    BenchRatio::Records layerRows{kAddRows}, sqliteRows{kAddRows};
    qint64 added = 0;
    BenchRatio::Figure figure = BenchRatio::Interleaved(
        15,
        [&] {
            const double ms = AddRowsLayerRound(ws, db, &added);
            layerRows.Take(added);
            return ms;
        },
        [&] {
            const double ms = AddRowsSqliteRound(raw, &added);
            sqliteRows.Take(added);
            return ms;
        });
    sqlite3_close(raw);
    db.Close();
    ws.Close();
    figure.records = layerRows;
    figure.anchorRecords = sqliteRows;
    BenchRatio::Print("dao_addnew_counter", figure, 1.5);
}

}  // namespace

BENCHMARK(WalkLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(WalkSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(RenumberLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(RenumberSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(FindLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(FindSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(AddNewLayer)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(AddNewSqlite)->Unit(benchmark::kMillisecond)->UseManualTime();

// The benchmarks (filter them with --benchmark_filter), then the figures of the goals.
int main(int argc, char** argv) {
    BenchSettings::UseOwnFolders("dao_bench");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatios();
    return BenchRatio::ExitCode();
}
