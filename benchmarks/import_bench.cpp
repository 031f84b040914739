// The delivery import's cost against the export of the same task: a generated task (reports with
// original files, drawings, photographs with reference drawings, each a small file) is exported
// once to a medium; then each round exports the task into a fresh folder (the anchor) and imports
// the medium into a fresh task folder (the same rows and files, read back). Goal: the import at most
// 1.5 times the export. What a round wrote is written back outside the figure and kept until the
// program ends (see export_bench). Then the import of media of 2,000 and of 20,000 original-file
// rows (200 reports of ten and of a hundred original files each: the export names at most 359
// reports and 359 originals a report): the larger at most ten times the smaller, as an import linear
// in its rows takes. Each round's rows are read back from the task it made, and the files each
// export wrote counted: a run that fails, or leaves fewer rows or files than the figure names, fails
// the figure and the benchmark.
// Usage: import_bench [SCALE]   (SCALE times the task's rows, 1 by default)
//        import_bench --medium N FOLDER   (only writes the medium of a task of N photographs and as many
//                                          report and drawing rows, to profile an import of it)
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "xmltools/export/CExportXML.h"
#include "xmltools/face/DvXMLD2Library.h"
#include "xmltools/import/CImportXML.h"
#include "xmltools/shared/frmConfirm.h"
#include "benchmarks/BenchRatio.h"
#include "benchmarks/BenchRows.h"
#include "benchmarks/BenchSettings.h"
#include "benchmarks/BenchTask.h"
#include "taskdb/TaskFiles.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

using namespace DvXMLD2;

namespace {

struct TaskShape {
    int reports = 0;
    int originalsPerReport = 0;
    int drawings = 0;
    int photos = 0;
    qint64 fileSize = 0;
};

using BenchTask::Exec;
using BenchTask::WriteFile;

bool MakeTask(const QString& task, const TaskShape& shape) {
    if (!DvD20::mdlDBAccess::CreateTaskFolder(task) || !DvD20::mdlDBAccess::OpenTask(task))
        return false;
    DvD20::mdlDBAccess::CloseTask();
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(DvD20::TaskFiles::DatabaseIn(task));
    ws.BeginTrans();
    Exec(db, QStringLiteral("INSERT INTO tGYOMU (ID, GyomuName) VALUES (1, 'bench')"));
    int original = 0;
    for (int i = 1; i <= shape.reports; ++i) {
        const QString n = QString::number(i);
        WriteFile(task + QStringLiteral("/REPORT/r") + n + QStringLiteral(".pdf"), shape.fileSize, 'r');
        Exec(db, QStringLiteral("INSERT INTO tREPORT (reportid, ReportName, ReportFileName, vno) VALUES (?, ?, ?, ?)"),
             {i, QStringLiteral("報告書") + n, QStringLiteral("r") + n + QStringLiteral(".pdf"), i});
        for (int k = 1; k <= shape.originalsPerReport; ++k) {
            const QString name = QStringLiteral("o%1.doc").arg(++original);
            WriteFile(task + QStringLiteral("/REPORT/ORG/") + name, shape.fileSize, 'o');
            Exec(db,
                 QStringLiteral("INSERT INTO tREPORT_ORGFILES (ID, reportid, FileName, SoftwareName, vno) VALUES "
                                "(?, ?, ?, 'Word', ?)"),
                 {original, i, name, k});
        }
    }
    BenchTask::AddDrawings(task, db, shape.drawings, shape.fileSize);
    ws.CommitTrans();
    db.Close();
    BenchTask::AddPhotos(task, ws, {shape.photos, shape.fileSize, 10, shape.fileSize});
    ws.Close();
    return true;
}

// The export of the task into out (a new folder); its milliseconds, -1 when it failed.
double ExportOnce(const QString& task, const QString& out) {
    QDir().mkpath(out);
    CExportXML run;
    run.SetKojiFolder(task);
    run.SetSaveFolder(out);
    bool done = false;
    const double ms = BenchRatio::TimeMs([&] { done = run.ExportXML(); });
    ::sync();
    return done ? ms : -1;
}

// The import of the medium into target (a folder not there yet); its milliseconds, -1 when it failed.
double ImportOnce(const QString& medium, const QString& target) {
    CImportXML run;
    run.SetINDEXDFileName(QStringLiteral("INDEX_D.XML"));
    run.SetMediaDir(medium);
    run.SetSaveFolder(target);
    bool done = false;
    const double ms = BenchRatio::TimeMs([&] { done = run.ImportXML(); });
    ::sync();
    return done ? ms : -1;
}

// The task of the shape exported into medium; false when either step failed.
bool MakeMedium(const QString& folder, const TaskShape& shape, const QString& medium) {
    const QString task = folder + QStringLiteral("/task");
    return MakeTask(task, shape) && ExportOnce(task, medium) >= 0;
}

// The files below folder.
qint64 FilesUnder(const QString& folder) {
    qint64 files = 0;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++files;
    return files;
}

// The rows of the task's records an import wrote: reports, their original files, drawings and
// photographs (-1 for a table that cannot be read).
struct TaskRows {
    qint64 reports, originals, drawings, photos;
    explicit TaskRows(const QString& task)
        : reports(BenchRows::Count(DvD20::TaskFiles::DatabaseIn(task), "tREPORT")),
          originals(BenchRows::Count(DvD20::TaskFiles::DatabaseIn(task), "tREPORT_ORGFILES")),
          drawings(BenchRows::Count(DvD20::TaskFiles::DatabaseIn(task), "tDRAWING")),
          photos(BenchRows::Count(DvD20::TaskFiles::PhotoDatabaseIn(task), "tPicInfo")) {}
    qint64 Sum() const {
        return std::max<qint64>(reports, 0) + std::max<qint64>(originals, 0) + std::max<qint64>(drawings, 0) +
               std::max<qint64>(photos, 0);
    }
};

void ImportAgainstExport(const QString& root, int scale) {
    const TaskShape shape{100 * scale, 2, 100 * scale, 1000 * scale, 4096};
    const QString task = root + QStringLiteral("/task");
    const QString medium = root + QStringLiteral("/medium");
    const QByteArray name = scale == 1 ? QByteArray("import_task") : "import_task_x" + QByteArray::number(scale);
    if (!MakeTask(task, shape) || ExportOnce(task, medium) < 0) {
        BenchRatio::Report(name, 0, 1.5, {}, {}, "cannot make the task and its medium");
        return;
    }
    // The import reads back every row of the task; each export writes the files of the first.
    BenchRatio::Records rows{shape.reports * (1 + shape.originalsPerReport) + shape.drawings + shape.photos};
    BenchRatio::Records files{FilesUnder(medium)};
    int round = 0;
    QString lastImport;
    BenchRatio::Figure figure = BenchRatio::Interleaved(
        5,
        [&] {
            lastImport = root + QStringLiteral("/import%1").arg(round);
            const double ms = ImportOnce(medium, lastImport);
            rows.Take(TaskRows(lastImport).Sum());
            return ms;
        },
        [&] {
            const QString out = root + QStringLiteral("/export%1").arg(++round);
            const double ms = ExportOnce(task, out);
            files.Take(FilesUnder(out));
            return ms;
        });
    const TaskRows last(lastImport);
    std::printf("# task of %d reports (%d original files), %d drawings, %d photographs; imported rows: %lld reports, "
                "%lld original files, %lld drawings, %lld photographs\n",
                shape.reports, shape.reports * shape.originalsPerReport, shape.drawings, shape.photos,
                qint64(last.reports), qint64(last.originals), qint64(last.drawings), qint64(last.photos));
    figure.records = rows;
    figure.anchorRecords = files;
    BenchRatio::Print(name, figure, 1.5);
}

// The import of media of 2,000 and 20,000 original-file rows, rounds interleaved.
void OriginalRows(const QString& root, int rounds) {
    constexpr int kReports = 200;
    const QString small = root + QStringLiteral("/org2k");
    const QString large = root + QStringLiteral("/org20k");
    BenchRatio::Records largeRows{kReports * 100};
    BenchRatio::Records smallRows{kReports * 10};
    const QByteArray name = "import_original_rows_20k_2k";
    if (!MakeMedium(small, {kReports, 10, 0, 0, 1}, small + QStringLiteral("/medium")) ||
        !MakeMedium(large, {kReports, 100, 0, 0, 1}, large + QStringLiteral("/medium"))) {
        BenchRatio::Report(name, 0, 10, {}, {}, "cannot make the media of original files");
        return;
    }
    // Media that name every original file: the export names and copies each one.
    for (const auto& [folder, named] : {std::pair{small, smallRows.named}, std::pair{large, largeRows.named}}) {
        const qint64 written = FilesUnder(folder + QStringLiteral("/medium/REPORT/ORG"));
        if (written < named) {
            BenchRatio::Report(name, 0, 10, {}, {},
                               "the medium holds " + QByteArray::number(written) + " original files of " +
                                   QByteArray::number(named));
            return;
        }
    }
    // A round's import is counted by its rows and by the original files it copied into the task.
    const auto importOnce = [](const QString& folder, int round, BenchRatio::Records& rows) {
        const QString target = folder + QStringLiteral("/import%1").arg(round);
        const double ms = ImportOnce(folder + QStringLiteral("/medium"), target);
        rows.Take(std::min(BenchRows::Count(DvD20::TaskFiles::DatabaseIn(target), "tREPORT_ORGFILES"),
                           FilesUnder(target + QStringLiteral("/REPORT/ORG"))));
        return ms;
    };
    int round = 0;
    BenchRatio::Figure figure = BenchRatio::Interleaved(
        rounds, [&] { return importOnce(large, round, largeRows); },
        [&] { return importOnce(small, ++round, smallRows); });
    figure.records = largeRows;
    figure.anchorRecords = smallRows;
    BenchRatio::Print(name, figure, 10);
}

}  // namespace

int main(int argc, char** argv) {
    BenchSettings::UseOwnFolders("import_bench");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("DV_PROGRAM_DIR"))
        qputenv("DV_PROGRAM_DIR", DV_PROGRAM_DIR_STR);
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    MsgBox::SetAnswerer([](const MsgBox::Request& r) { return MsgBox::DefaultAnswer(r.Buttons); });
    RegisterLibrary();
    DvD20::mdlDBAccess::InitDatabaseEngine(false);
    // No one to insert another disc or answer a copy box: a missing file is ignored.
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider(&DvDCD2::mdlAppCommon::AnswerIgnore);
    frmConfirm::SetHeadlessAnswerer([](const QString&, qint32) { return 1; });
    if (argc == 4 && qstrcmp(argv[1], "--medium") == 0) {
        const int photos = std::max(1, atoi(argv[2]));
        QTemporaryDir temp(QDir::currentPath() + QStringLiteral("/import_bench-XXXXXX"));
        return MakeMedium(temp.path(), {photos, 1, photos, photos, 1}, QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    const int scale = argc > 1 ? std::max(1, atoi(argv[1])) : 1;
    QTemporaryDir root(QDir::currentPath() + QStringLiteral("/import_bench-XXXXXX"));
    ImportAgainstExport(root.path(), scale);
    OriginalRows(root.path(), 3);
    return BenchRatio::ExitCode();
}
