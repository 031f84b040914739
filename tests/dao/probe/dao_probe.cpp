// A second process for the database layer's tests: holds locks, writes beside the test, runs levels
// over two files (or of new rows) until it is killed, or takes turns with another writer. Prints
// "ready" once it holds what it was asked to hold, and then waits for its standard input to close; a
// run of levels prints "stored" once its first level is committed.
#include "platform/dao/Dao.h"
#include "platform/base/ErrObject.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

void Ready() { Say("ready"); }

void WaitForStdinToClose() {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
    }
}

int Fail() {
    std::fprintf(stderr, "%ld\t%s\n", Err::Number(), Err::Description().toUtf8().constData());
    return 1;
}

// Holds SQLite's lock on the file through a plain connection (a reader, or a writer at work), until
// the standard input closes or, with a time, for that many milliseconds.
int HoldRaw(const QString& path, const char* begin, int milliseconds = -1) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    if (sqlite3_exec(db, begin, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 1;
    Ready();
    if (milliseconds >= 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));  // the hold itself, which the test meets
    else
        WaitForStdinToClose();
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;
    const QString& mode = args[0];
    if (mode == QLatin1String("hold-read"))
        return HoldRaw(args[1], "BEGIN");
    if (mode == QLatin1String("hold-write"))
        return HoldRaw(args[1], "BEGIN IMMEDIATE");
    if (mode == QLatin1String("hold-write-for") && args.size() == 3)
        return HoldRaw(args[1], "BEGIN IMMEDIATE", args[2].toInt());
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    if (mode == QLatin1String("hold-exclusive")) {
        dao::Database db = ws.OpenDatabase(args[1], true);
        if (!db)
            return Fail();
        Ready();
        WaitForStdinToClose();
        return 0;
    }
    if (mode == QLatin1String("exec") && args.size() == 3) {  // exec FILE SQL
        dao::Database db = ws.OpenDatabase(args[1]);
        if (!db || !db.Execute(args[2]))
            return Fail();
        return 0;
    }
    if ((mode == QLatin1String("levels") || mode == QLatin1String("levels-exclusive")) && args.size() == 3) {
        // levels A B: one row into both files per level, until killed
        const bool exclusive = mode == QLatin1String("levels-exclusive");
        dao::Database a = ws.OpenDatabase(args[1], exclusive);
        dao::Database b = ws.OpenDatabase(args[2], exclusive);
        if (!a || !b)
            return Fail();
        Ready();
        for (int i = 1;; ++i) {
            if (!ws.BeginTrans())
                return Fail();
            if (!a.Execute("INSERT INTO t (x) VALUES (?)", {i}) || !b.Execute("INSERT INTO t (x) VALUES (?)", {i}))
                return Fail();
            if (!ws.CommitTrans())
                return Fail();
            if (i == 1)
                Say("stored");
        }
    }
    const bool reopening = mode == QLatin1String("take-turns-reopened");
    if ((mode == QLatin1String("take-turns") || reopening) && args.size() == 3) {
        // take-turns FILE N: once a line comes on the standard input, N levels that each read the
        // highest x and add the next one, as an item is added to a task; prints how many were refused.
        // take-turns-reopened: the file is open read-only when each level begins and is opened
        // writable only inside it, after the read.
        dao::Database db = ws.OpenDatabase(args[1], false, reopening);
        if (!db)
            return Fail();
        Ready();
        char go[16];
        if (!std::fgets(go, sizeof go, stdin))
            return 2;
        int refused = 0;
        for (int i = 0, n = args[2].toInt(); i < n; ++i) {
            bool added = ws.BeginTrans();
            dao::Database reader = db;
            if (added) {
                const int next = reader.ScalarValue("SELECT coalesce(max(x), 0) + 1 FROM t").toInt();
                if (reopening)
                    db = ws.OpenDatabase(args[1]);
                added = static_cast<bool>(db);
                dao::Recordset rs =
                    added ? db.OpenRecordset("t", {}, dao::dbOpenDynaset, dao::dbAppendOnly) : dao::Recordset();
                added = rs && rs.AddNew() && rs.SetValue("x", next) && rs.Update() && ws.CommitTrans();
                if (!added) {
                    Fail();
                    ws.Rollback();
                }
                if (reopening && db) {
                    rs = dao::Recordset();
                    db.Close();
                }
                db = reader;
            } else {
                Fail();
            }
            refused += added ? 0 : 1;
        }
        std::printf("refused %d\n", refused);
        return 0;
    }
    const bool released = mode == QLatin1String("commit-release");
    if (mode == QLatin1String("commit") || mode == QLatin1String("commit-exclusive") || released) {
        // commit FILE...: one level that adds a row to t of each file, committed; prints
        // "outcome<TAB>committed|not-committed|unknown<TAB>RETURNED<TAB>LEVEL<TAB>the failure's text"
        // (RETURNED: 1 when CommitTrans said true), then each
        // file's count of rows read afresh through the same connection ("rows<TAB>N", -1 unreadable).
        // commit-release: the same over files held exclusively, the level's transaction begun by its
        // savepoint (the files were open only to read then, and another workspace read them while
        // they were opened to write) and so ended by RELEASE instead of COMMIT.
        std::vector<dao::Database> files, readFirst;
        dao::Workspace reader = dao::DBEngine::CreateWorkspace();
        for (const QString& path : args.mid(1)) {
            if (released)
                readFirst.push_back(ws.OpenDatabase(path, true, true));
            else
                files.push_back(ws.OpenDatabase(path, mode == QLatin1String("commit-exclusive")));
            if (!(released ? readFirst : files).back())
                return Fail();
        }
        if (!ws.BeginTrans())
            return Fail();
        if (released) {
            std::vector<dao::Database> read;
            if (!reader.BeginTrans())
                return Fail();
            for (const QString& path : args.mid(1)) {
                read.push_back(reader.OpenDatabase(path, true, true));
                files.push_back(ws.OpenDatabase(path, true));
                if (!read.back() || !files.back())
                    return Fail();
            }
            if (!reader.Rollback())
                return Fail();
        }
        for (dao::Database& db : files)
            if (!db.Execute("INSERT INTO t (x) VALUES (1)"))
                return Fail();
        Err::Clear();
        const bool committed = ws.CommitTrans();
        const char* outcome = ws.LastCommitOutcome() == dao::CommitOutcome::Committed      ? "committed"
                              : ws.LastCommitOutcome() == dao::CommitOutcome::NotCommitted ? "not-committed"
                                                                                           : "unknown";
        std::printf("outcome\t%s\t%d\t%d\t%s\n", outcome, committed ? 1 : 0, ws.TransactionLevel(),
                    Err::Description().toUtf8().constData());
        for (dao::Database& db : files) {
            Err::Clear();
            const QVariant rows = db.ScalarValue("SELECT count(*) FROM t");
            std::printf("rows\t%d\n", Err::Number() == 0 ? rows.toInt() : -1);
        }
        return 0;
    }
    if (mode == QLatin1String("addnew")) {  // addnew FILE: levels of 100 new rows of tWord, until killed
        dao::Database db = ws.OpenDatabase(args[1]);
        if (!db)
            return Fail();
        Ready();
        dao::Recordset rs = db.OpenRecordset("tWord", {}, dao::dbOpenDynaset, dao::dbAppendOnly);
        for (int i = 1;; ++i) {
            if (!ws.BeginTrans())
                return Fail();
            for (int row = 0; row < 100; ++row)
                if (!rs.AddNew() || !rs.SetValue("Word", QStringLiteral("w%1").arg(i)) || !rs.Update())
                    return Fail();
            if (!ws.CommitTrans())
                return Fail();
            if (i == 1)
                Say("stored");
        }
    }
    return 2;
}
