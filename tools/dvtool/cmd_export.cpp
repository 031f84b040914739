#include "tools/dvtool/DvCommand.h"

#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "common/basFileIO.h"
#include "xmltools/export/CExportXML.h"
#include "xmltools/export/TaskDataCheck.h"
#include "xmltools/face/DvXMLD2Library.h"
#include "xmltools/shared/frmConfirm.h"
#include "taskdb/TaskFiles.h"
#include "taskdb/mdlDBAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cstdio>

using namespace DvXMLD2;

namespace {

// The tool as the owner of the run: progress and status on standard error; it stops only after a
// prompt was cancelled.
class ExportOwner : public IExportOwner {
public:
    void UpdateProgress(float p) override { DvTool::Err(QStringLiteral("progress\t") + QString::number(p)); }
    void UpdateStatus(const QString& a, const QString& b) override {
        DvTool::Err(QStringLiteral("status\t") + DvTool::Escape(a) + QLatin1Char('\t') + DvTool::Escape(b));
    }
    bool QuestionCancel() override { return canceled; }
    qint32 UserDivide() override { return divide ? -1 : 0; }
    qint32 DiskSize() override { return divide ? diskSize : 2147483647; }
    qint32 SectorSize() override { return sectorSize; }
    bool Canceled() override { return canceled; }
    void SetCanceled(bool v) override { canceled = v; }

    bool canceled = false;
    bool divide = false;
    qint32 diskSize = 0;
    qint32 sectorSize = 4096;
};

bool ParseNumber(const QString& text, qint64 low, qint64 high, qint64& out) {
    bool ok = false;
    out = text.toLongLong(&ok);
    return ok && out >= low && out <= high;
}

int Usage() {
    DvTool::Err(QStringLiteral("usage: dvtool export TASK OUT [--no-report] [--no-drawing] [--no-photo] [--no-survey] "
                               "[--no-boring] [--stylesheet] [--stylesheet-ex] [--photo04] [--media-info TEXT] "
                               "[--divide MB [--sector N]] [--go-on] | dvtool export TASK OUT --check-copy"));
    return 2;
}

// The export wizard's check of the task before its export, of the parts exported, on the task as
// its open brings it up to date. Each finding about a file the task registers is printed, with the
// file as the task folder holds it after the message; a part
// without a single item, or an item without a file name, is none here (the export says what it
// leaves out for want of data). False when the export
// must not start: a finding, or a table the check could not read, unless goOn answers as the
// wizard's "無視" does. A task the open refuses is left to the export, which says why.
bool CheckBeforeExport(const QString& task, const TaskDataCheck::Parts& parts, bool goOn) {
    namespace TaskDb = DvD20::mdlDBAccess;
    TaskDb::InitDatabaseEngine(false);
    if (!TaskDb::OpenTask(task)) {
        TaskDb::ReleaseDatabases();
        Err::Clear();  // the export's own open meets the same and says why
        return true;
    }
    dao::Database db = TaskDb::GetTaskDatabase();
    bool found = false;
    TaskDataCheck check(
        [&found](const QString& message, TaskDataCheck::About about, const QString& file) {
            if (about != TaskDataCheck::About::RegisteredFile)
                return TaskDataCheck::Answer::Ignore;
            found = true;
            DvTool::Out(QStringLiteral("99\t") + DvTool::Escape(message) + QLatin1Char('\t') + DvTool::Escape(file));
            return TaskDataCheck::Answer::Ignore;
        },
        db, task);
    dao::Database photo;
    const bool passed = check.Run(parts, [&photo, &task] {
        photo = dao::DBEngine::OpenDatabase(DvD20::TaskFiles::PhotoDatabaseIn(task), false, true);
        return photo;
    });
    if (photo)
        photo.Close();
    db = dao::Database();
    TaskDb::CloseTask();
    TaskDb::ReleaseDatabases();
    Err::Clear();  // a check that failed says why below
    if (!check.Failure().isEmpty())
        DvTool::Out(QStringLiteral("99\t") + DvTool::Escape(check.Failure()));
    if ((passed && !found) || goOn)
        return true;
    DvTool::Out(QStringLiteral("99\t") +
                QStringLiteral("提出データを作成する前の確認で問題が見つかったため、提出データの作成を中断します。"));
    DvTool::Err(QStringLiteral("--go-on exports all the same, as the wizard's 無視 does"));
    return false;
}

// The arguments as the process received them: the application object takes "--stylesheet" (and
// the word after it) for itself, so they are read again from the process's own command line.
QStringList RawArguments(const QStringList& given) {
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return given;
    QStringList all;
    for (const QByteArray& part : cmdline.readAll().split('\0'))
        all << QString::fromLocal8Bit(part);
    if (!all.isEmpty() && all.last().isEmpty())
        all.removeLast();
    const qsizetype at = all.indexOf(QStringLiteral("export"), 1);
    return at < 0 ? given : all.mid(at + 1);
}

int RunExport(const QStringList& givenArgs) {
    const QStringList args = RawArguments(givenArgs);
    QStringList positional;
    CExportXML run;
    ExportOwner owner;
    bool checkCopy = false;
    int flags = 0;
    bool sectorGiven = false;
    bool goOn = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto next = [&](QString& value) {
            if (i + 1 >= args.size())
                return false;
            value = args[++i];
            return true;
        };
        QString value;
        qint64 number = 0;
        if (a == QLatin1String("--no-report"))
            run.SetExportReport(false), ++flags;
        else if (a == QLatin1String("--no-drawing"))
            run.SetExportDrawing(false), ++flags;
        else if (a == QLatin1String("--no-photo"))
            run.SetExportPhoto(false), ++flags;
        else if (a == QLatin1String("--no-survey"))
            run.SetExportSurvey(false), ++flags;
        else if (a == QLatin1String("--no-boring"))
            run.SetExportBoring(false), ++flags;
        else if (a == QLatin1String("--stylesheet"))
            run.SetExportStyleSheet(true), ++flags;
        else if (a == QLatin1String("--stylesheet-ex"))
            run.SetExportStyleSheetEx(true), ++flags;
        else if (a == QLatin1String("--photo04"))
            run.SetExportPhoto04DTD(true), ++flags;
        else if (a == QLatin1String("--check-copy"))
            checkCopy = true;
        else if (a == QLatin1String("--go-on"))
            goOn = true;
        else if (a == QLatin1String("--media-info")) {
            if (!next(value))
                return Usage();
            run.SetMediaInfo(value);
            ++flags;
        } else if (a == QLatin1String("--divide")) {
            if (!next(value) || !ParseNumber(value, 1, 2048, number))
                return Usage();
            owner.divide = true;
            owner.diskSize = static_cast<qint32>(number * 1000000);
            ++flags;
        } else if (a == QLatin1String("--sector")) {
            if (!next(value) || !ParseNumber(value, 1, 0x7fffffff, number))
                return Usage();
            owner.sectorSize = static_cast<qint32>(number);
            sectorGiven = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return Usage();
        } else {
            positional << a;
        }
    }
    if (positional.size() != 2 || (checkCopy && (flags || sectorGiven || goOn)) || (sectorGiven && !owner.divide))
        return Usage();
    const QString task = QDir(positional[0]).absolutePath();
    const QString out = QDir(positional[1]).absolutePath();
    if (!QFileInfo(DvD20::TaskFiles::DatabaseIn(task)).isFile()) {
        DvTool::Err(QStringLiteral("no design.dt in ") + task);
        return 1;
    }
    if (QFileInfo(out).exists() && !QFileInfo(out).isDir()) {
        DvTool::Err(QStringLiteral("not a folder: ") + out);
        return 1;
    }
    // A folder that is not there yet is the export's to make (and to remove again when it fails).

    RegisterLibrary();
    if (!checkCopy) {
        TaskDataCheck::Parts parts;
        parts.report = run.ExportReport();
        parts.drawing = run.ExportDrawing();
        parts.photo = run.ExportPhoto();
        parts.survey = run.ExportSurvey();
        parts.boring = run.ExportBoring();
        if (!CheckBeforeExport(task, parts, goOn))
            return 1;
    }
    run.SetOwner(&owner);
    run.SetKojiFolder(task);
    run.SetSaveFolder(out);
    if (checkCopy) {
        run.SetDataCheck(true);
        run.SetXMLFileOnly(true);
    }

    // Disc and medium prompts: OK the first time for a medium, Cancel when a box comes again for it.
    QSet<int> mediaSeen;
    MsgBox::SetAnswerer([&](const MsgBox::Request& r) {
        std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(r.Title), qUtf8Printable(r.Prompt));
        const bool prompt = (r.Buttons & 0xF) == MsgBox::vbOKCancel && (r.Title == QStringLiteral("ディスクの準備") ||
                                                                        r.Title == QStringLiteral("メディアの挿入"));
        if (prompt) {
            static const QRegularExpression medium(QStringLiteral("'(\\d+) 枚目'"));
            const auto match = medium.match(r.Prompt);
            if (!match.hasMatch())
                return int(MsgBox::vbCancel);  // a refusal: the same medium again
            const int m = match.captured(1).toInt();
            if (mediaSeen.contains(m))
                return int(MsgBox::vbCancel);
            mediaSeen.insert(m);
            return int(MsgBox::vbOK);
        }
        if (r.Title == QStringLiteral("提出データの読み込み"))
            return int(MsgBox::vbYes);
        return MsgBox::DefaultAnswer(r.Buttons);
    });
    frmConfirm::SetHeadlessAnswerer([](const QString& message, qint32) {
        DvTool::Err(QStringLiteral("[ファイルの確認] ") + message);
        return 1;  // 中止(&A)
    });
    const bool ok = run.ExportXML();
    MsgBox::ClearAnswerer();
    frmConfirm::SetHeadlessAnswerer({});

    for (const auto& record : run.ErrorLogs())
        DvTool::Out(QString::number(record->ErrType()) + QLatin1Char('\t') + DvTool::Escape(record->ShownMessage()));
    return ok ? 0 : 1;
}

}  // namespace

static DvCommandRegistrar exportCommand(
    "export",
    "TASK OUT [--no-report] [--no-drawing] [--no-photo] [--no-survey] [--no-boring] [--stylesheet] "
    "[--stylesheet-ex] [--photo04] [--media-info TEXT] [--divide MB [--sector N]] [--go-on] | TASK OUT --check-copy   "
    "(export a task to a delivery folder; messages)",
    RunExport);
