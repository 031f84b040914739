// The export's cost against a plain copy of the same files: a generated task of about 2,000 files and
// 1 GB (reports with original files, drawings with reference images, survey results and documents)
// is exported into a fresh folder on the same disk (ExportTask), and the same sources are copied to
// the same targets in 1 MiB blocks (CopySameFiles). Goal: ExportTask at most 1.1 times CopySameFiles.
// The export's own temporary names and renames count as its cost. On a shared machine compare CPU
// times over interleaved repetitions:
//   export_bench --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true
//                --benchmark_report_aggregates_only=true
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "common/ComponentFactory.h"
#include "taskdb/mdlDBAccess.h"
#include "xmltools/export/CExportXML.h"
#include "xmltools/export/DvXMLD2Library.h"
#include "benchmarks/BenchRatio.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>

using namespace DvXMLD2;

namespace {

constexpr int kFilesPerPart =
    340;  // reports, originals, drawings, images, photographs, survey files: about 2,000 files
constexpr qint64 kFileSize = 512 * 1024;  // about 1 GB in all

struct Fixture {
    QTemporaryDir root{QDir::currentPath() + QStringLiteral("/export_bench-XXXXXX")};
    QString task;
    QList<QPair<QString, QString>> copies;  // source, target relative to the output folder
};

void WriteFile(const QString& path, qint64 size, char fill) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const QByteArray block(1 << 16, fill);
    for (qint64 done = 0; done < size; done += block.size())
        f.write(block.constData(), qMin<qint64>(block.size(), size - done));
}

void Exec(dao::Database& db, const QString& sql, const dao::Params& params = {}) { db.Execute(sql, params); }

Fixture& TheTask() {
    static Fixture fixture;
    if (!fixture.task.isEmpty())
        return fixture;
    fixture.task = fixture.root.path() + QStringLiteral("/task");
    DvD20::mdlDBAccess::CreateTaskFolder(fixture.task);
    {
        DvD20::mdlDBAccess::InitDatabaseEngine(false);
        DvD20::mdlDBAccess::OpenTask(fixture.task);
        DvD20::mdlDBAccess::CloseTask();
        DvD20::mdlDBAccess::ReleaseDatabases();
    }
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(fixture.task + QStringLiteral("/design.dt"));
    ws.BeginTrans();
    Exec(db, QStringLiteral("INSERT INTO tGYOMU (ID, GyomuName) VALUES (1, 'bench')"));
    Exec(db,
         QStringLiteral(
             "INSERT INTO tSURVEY_INFO (ID, Class, RecordPath, vno) VALUES (1, '基準点測量', 'SURVEY/KITEN/WORK', 1)"));
    Exec(db, QStringLiteral("INSERT INTO tSURV_RESULT_INFO (InfoID, ClassPath, ResultClassPath, PathMark, FileHeader1, "
                            "FileHeader2, vno) "
                            "VALUES (1, 'KITEN', 'DATA', 'K', 'AB', 'CD', 1)"));
    for (int i = 1; i <= kFilesPerPart; ++i) {
        const QString n = QString::number(i);
        WriteFile(fixture.task + QStringLiteral("/REPORT/r") + n + QStringLiteral(".pdf"), kFileSize, 'r');
        WriteFile(fixture.task + QStringLiteral("/REPORT/ORG/o") + n + QStringLiteral(".doc"), kFileSize, 'o');
        Exec(db,
             QStringLiteral("INSERT INTO tREPORT (reportid, ReportName, ReportFileName, vno) VALUES (?, 'R', ?, ?)"),
             {i, QStringLiteral("r") + n + QStringLiteral(".pdf"), i});
        Exec(db, QStringLiteral("INSERT INTO tREPORT_ORGFILES (ID, reportid, FileName, vno) VALUES (?, ?, ?, 1)"),
             {i, i, QStringLiteral("o") + n + QStringLiteral(".doc")});
        if (i <= kFilesPerPart / 2) {
            WriteFile(fixture.task + QStringLiteral("/DRAWING/d") + n + QStringLiteral(".p21"), kFileSize, 'd');
            WriteFile(fixture.task + QStringLiteral("/DRAWING/d") + n + QStringLiteral(".tif"), kFileSize, 't');
            Exec(db,
                 QStringLiteral("INSERT INTO tDRAWING (zumenid, ZumenName, ZumenFileName, OutputFileName, vno) VALUES "
                                "(?, 'D', ?, ?, ?)"),
                 {i, QStringLiteral("d") + n + QStringLiteral(".p21"),
                  QStringLiteral("D0PL%1Z.P21").arg(i, 3, 10, QLatin1Char('0')), i});
        }
        WriteFile(fixture.task + QStringLiteral("/SURVEY/KITEN/DATA/s") + n + QStringLiteral(".sim"), kFileSize / 2,
                  's');
        WriteFile(fixture.task + QStringLiteral("/SURVEY/DOC/m") + n + QStringLiteral(".pdf"), kFileSize / 2, 'm');
        Exec(db, QStringLiteral("INSERT INTO tSURV_RESULT_FILES (ID, InfoID, FileName, vno) VALUES (?, 1, ?, ?)"),
             {i, QStringLiteral("s") + n + QStringLiteral(".sim"), i});
        Exec(db, QStringLiteral("INSERT INTO tSURVEY_DOC (id, FileName, SurveyDocType, vno) VALUES (?, ?, 1, ?)"),
             {i, QStringLiteral("m") + n + QStringLiteral(".pdf"), i});
    }
    ws.CommitTrans();
    db.Close();
    // Photographs, every second one with a reference drawing.
    dao::Database photo = ws.OpenDatabase(fixture.task + QStringLiteral("/photo.dt"));
    ws.BeginTrans();
    Exec(photo, QStringLiteral(
                    "INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) VALUES (1, 0, 1, 'F', 1)"));
    for (int i = 1; i <= kFilesPerPart; ++i) {
        const QString name = QStringLiteral("P%1.JPG").arg(i, 7, 10, QLatin1Char('0'));
        WriteFile(fixture.task + QStringLiteral("/PHOTO/PIC/") + name, kFileSize, 'p');
        Exec(photo,
             QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, Folder1, "
                            "PicFileTitle, FlagsXMLExport) "
                            "VALUES (?, ?, 1, ?, ?, 'F', 'T', 1)"),
             {i, QString::number(i), i, name});
        if (i % 2 == 0) {
            const QString drawing = QStringLiteral("D%1.JPG").arg(i, 7, 10, QLatin1Char('0'));
            WriteFile(fixture.task + QStringLiteral("/PHOTO/DRA/") + drawing, kFileSize / 4, 'q');
            Exec(photo,
                 QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, ViewNo, DraFileName) VALUES (?, ?, 1, ?)"),
                 {i, i, drawing});
        }
    }
    ws.CommitTrans();
    photo.Close();
    ws.Close();

    // The copies an export makes: learnt from one run.
    CExportXML run;
    const QString out = fixture.root.path() + QStringLiteral("/probe");
    QDir().mkpath(out);
    run.SetKojiFolder(fixture.task);
    run.SetSaveFolder(out);
    run.SetExportBoring(false);
    run.ExportXML();
    for (const auto& entry : run.DeliveryFiles())
        // The run's own XML files are gone with its temporary folder; every other source stays.
        if (QFileInfo(entry->SrcFileName).isFile())
            fixture.copies.append({entry->SrcFileName, QDir(out).relativeFilePath(entry->FileName)});
    QDir(out).removeRecursively();
    ::sync();  // both measurements start with nothing left to write back
    return fixture;
}

// One export into a fresh folder; the milliseconds it took (-1 when it failed). The folder is
// removed and written back afterwards, outside the figure.
double ExportOnce(Fixture& fixture, int round) {
    const QString out = fixture.root.path() + QStringLiteral("/export%1").arg(round);
    QDir().mkpath(out);
    QElapsedTimer clock;
    clock.start();
    CExportXML run;
    run.SetKojiFolder(fixture.task);
    run.SetSaveFolder(out);
    run.SetExportBoring(false);
    const bool done = run.ExportXML();
    const double ms = clock.nsecsElapsed() / 1e6;
    QDir(out).removeRecursively();
    ::sync();
    return done ? ms : -1;
}

// The same copies in 1 MiB blocks.
double CopyOnce(Fixture& fixture, int round) {
    QByteArray block(1 << 20, Qt::Uninitialized);
    const QString out = fixture.root.path() + QStringLiteral("/copy%1").arg(round);
    QElapsedTimer clock;
    clock.start();
    for (const auto& copy : fixture.copies) {
        const QString target = out + QLatin1Char('/') + copy.second;
        QDir().mkpath(QFileInfo(target).path());
        QFile in(copy.first);
        QFile dst(target);
        if (!in.open(QIODevice::ReadOnly) || !dst.open(QIODevice::WriteOnly)) {
            qWarning("cannot copy %s to %s", qPrintable(copy.first), qPrintable(target));
            continue;
        }
        for (qint64 got; (got = in.read(block.data(), block.size())) > 0;)
            dst.write(block.constData(), got);
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    QDir(out).removeRecursively();
    ::sync();
    return ms;
}

void ExportTask(benchmark::State& state) {
    Fixture& fixture = TheTask();
    int round = 0;
    for (auto _ : state) {
        const double ms = ExportOnce(fixture, ++round);
        if (ms < 0)
            state.SkipWithError("export failed");
        state.SetIterationTime(std::max(ms, 0.0) / 1000);
    }
    state.counters["files"] = fixture.copies.size();
}

void CopySameFiles(benchmark::State& state) {
    Fixture& fixture = TheTask();
    int round = 0;
    for (auto _ : state)
        state.SetIterationTime(CopyOnce(fixture, ++round) / 1000);
    state.counters["files"] = fixture.copies.size();
}

}  // namespace

BENCHMARK(ExportTask)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(CopySameFiles)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("DV_PROGRAM_DIR"))
        qputenv("DV_PROGRAM_DIR", DV_PROGRAM_DIR_STR);
    QApplication app(argc, argv);
    MsgBox::SetAnswerer([](const MsgBox::Request& r) { return MsgBox::DefaultAnswer(r.Buttons); });
    RegisterLibrary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Fixture& fixture = TheTask();
    int round = 100;
    const auto figure = BenchRatio::Interleaved(
        5, [&] { return ExportOnce(fixture, ++round); }, [&] { return CopyOnce(fixture, ++round); });
    BenchRatio::Print("export_task", figure, 1.1);
    return 0;
}
