// The delivery import's cost against the export of the same task: a generated task (reports with
// original files, drawings, photographs with reference drawings, each a small file) is exported
// once to a medium; then each round exports the task into a fresh folder (the anchor) and imports
// the medium into a fresh task folder (the same rows and files, read back). Goal: the import at most
// 1.5 times the export. What a round wrote is written back outside the figure and kept until the
// program ends (see export_bench). Then the import of media of 2,000 and of 20,000 original-file
// rows (reports of ten original files each): the larger at most ten times the smaller, as an import
// linear in its rows takes.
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
#include "benchmarks/BenchTask.h"
#include "taskdb/TaskFiles.h"

#include <QApplication>
#include <QDir>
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

int Rows(const QString& task, const QString& table) {
    dao::Database db = dao::DBEngine::OpenDatabase(task, false, true);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + table, {}, dao::dbOpenSnapshot);
    return rs && !rs.Eof() ? rs.Value(0).toInt() : -1;
}

void ImportAgainstExport(const QString& root, int scale) {
    const TaskShape shape{100 * scale, 2, 100 * scale, 1000 * scale, 4096};
    const QString task = root + QStringLiteral("/task");
    const QString medium = root + QStringLiteral("/medium");
    if (!MakeTask(task, shape) || ExportOnce(task, medium) < 0) {
        std::fprintf(stderr, "cannot make the task and its medium\n");
        return;
    }
    int round = 0;
    QString lastImport;
    const auto figure = BenchRatio::Interleaved(
        5,
        [&] {
            lastImport = root + QStringLiteral("/import%1").arg(round);
            return ImportOnce(medium, lastImport);
        },
        [&] { return ExportOnce(task, root + QStringLiteral("/export%1").arg(++round)); });
    std::printf("# task of %d reports (%d original files), %d drawings, %d photographs; imported rows: %d reports, "
                "%d original files, %d drawings, %d photographs\n",
                shape.reports, shape.reports * shape.originalsPerReport, shape.drawings, shape.photos,
                Rows(DvD20::TaskFiles::DatabaseIn(lastImport), QStringLiteral("tREPORT")),
                Rows(DvD20::TaskFiles::DatabaseIn(lastImport), QStringLiteral("tREPORT_ORGFILES")),
                Rows(DvD20::TaskFiles::DatabaseIn(lastImport), QStringLiteral("tDRAWING")),
                Rows(DvD20::TaskFiles::PhotoDatabaseIn(lastImport), QStringLiteral("tPicInfo")));
    BenchRatio::Print(scale == 1 ? QByteArray("import_task") : "import_task_x" + QByteArray::number(scale), figure,
                      1.5);
}

// The import of media of 2,000 and 20,000 original-file rows, rounds interleaved.
void OriginalRows(const QString& root, int rounds) {
    const QString small = root + QStringLiteral("/org2k");
    const QString large = root + QStringLiteral("/org20k");
    if (!MakeMedium(small, {200, 10, 0, 0, 1}, small + QStringLiteral("/medium")) ||
        !MakeMedium(large, {2000, 10, 0, 0, 1}, large + QStringLiteral("/medium"))) {
        std::fprintf(stderr, "cannot make the media of original files\n");
        return;
    }
    int round = 0;
    const auto figure = BenchRatio::Interleaved(
        rounds,
        [&] { return ImportOnce(large + QStringLiteral("/medium"), large + QStringLiteral("/import%1").arg(round)); },
        [&] {
            return ImportOnce(small + QStringLiteral("/medium"), small + QStringLiteral("/import%1").arg(++round));
        });
    BenchRatio::Print("import_original_rows_20k_2k", figure, 10);
}

}  // namespace

int main(int argc, char** argv) {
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
    return 0;
}
