// dvtool photoimport xml|ivg FILE TASK (--replace|--add|--new) [--koji] [ANSWERS] [--cancel-on TEXT]:
// the photo import run as the wizard runs it, the tool its owner. xml: PHOTO.XML of a medium
// (one line "ErrType<TAB>text" per failure record, then "cut<TAB>1" when values were shortened, then
// "note<TAB>text" for each thing said that is no failure: an old entry a replace kept in the task);
// ivg: the photo product's data file (the run's log, one line each). Exit 0 when the run
// completed, 1 when it failed, was cancelled or the data file was not accepted, 2 for bad arguments.
// dvtool photoimport check FILE [--ivg]: the wizard's check of a source file: "N<TAB>value" for the
// four values of its second page and "koji<TAB>1|0", or nothing and exit 1 when refused.
#include "tools/dvtool/DvCommand.h"
#include "tools/dvtool/ImportAnswers.h"

#include "platform/base/MsgBox.h"
#include "xmltools/face/DvXMLD2Library.h"
#include "xmltools/photoimport/CImportPHOTOXML.h"
#include "xmltools/photoimport/PhotoDataImport.h"
#include "xmltools/photoimport/frmImportPHOTO.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/TaskFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kQuestion = QStringLiteral(
    "ウィザードは完了していません。中断した場合は最初からやり直す必要があります。\r\nデータの読み込みを中断しますか?");

int Usage() {
    DvTool::Err(QStringLiteral("usage: dvtool photoimport xml|ivg FILE TASK (--replace|--add|--new) [--koji] "
                               "[--prompt ignore|cancel|resume=PATH]... [--confirm ignoreall|ignore|retry|abort]... "
                               "[--question yes|no]... [--cancel-on TEXT]"));
    return 2;
}

struct RunArgs {
    QString file;
    QString task;
    int mode = -1;  // 0 replace, 1 add, 2 new task
    bool koji = false;
};

// Takes the run's own options: 0 when they hold, 2 when they are mistyped (the usage is due), 1 when the
// task folder is refused (the reason on standard error).
int TakeRunArgs(QStringList args, RunArgs& out) {
    QStringList rest;
    for (const QString& a : args) {
        if (a == QLatin1String("--replace") || a == QLatin1String("--add") || a == QLatin1String("--new")) {
            if (out.mode >= 0)
                return 2;
            out.mode = a == QLatin1String("--replace") ? 0 : a == QLatin1String("--add") ? 1 : 2;
        } else if (a == QLatin1String("--koji")) {
            out.koji = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            DvTool::Err(QStringLiteral("unknown option: ") + a);
            return 2;
        } else {
            rest << a;
        }
    }
    if (rest.size() != 2 || out.mode < 0)
        return 2;
    out.file = QFileInfo(rest[0]).absoluteFilePath();
    out.task = QDir::cleanPath(QFileInfo(rest[1]).absoluteFilePath());
    if (out.mode == 2) {
        // As the wizards judge it: what a run killed before it made anything left is no task's file.
        if (const QString refusal = DvD20::ImportJournal::NewTaskFolderRefusal(out.task); !refusal.isEmpty()) {
            DvTool::Err(QStringLiteral("a new task folder must hold no file: ") + out.task + QLatin1Char('\t') +
                        DvTool::Escape(refusal, false));
            return 1;
        }
    } else if (!QFileInfo(DvD20::TaskFiles::DatabaseIn(out.task)).isFile()) {
        DvTool::Err(QStringLiteral("no task database: ") + DvD20::TaskFiles::DatabaseIn(out.task));
        return 1;
    }
    return 0;
}

int RunXml(const RunArgs& a, DvTool::ImportAnswers& answers) {
    if (QFileInfo(a.file).fileName().compare(QLatin1String("PHOTO.XML"), Qt::CaseInsensitive) != 0) {
        DvTool::Err(QStringLiteral("not a PHOTO.XML: ") + a.file);
        return 1;
    }
    DvTool::ToolImportOwner owner(kQuestion, QStringLiteral("ユーザーにより写真提出データの読み込みが中断されました。"),
                                  answers.CancelOn);
    DvXMLD2::CImportPHOTOXML import;
    import.SetOwner(&owner);
    import.SetMediaDir(QFileInfo(a.file).absolutePath());
    import.SetSaveFolder(a.task);
    import.SetReadType(a.mode);
    import.SetReadKoji(a.koji);
    answers.Install();
    const bool ok = import.ImportXML();
    answers.Remove();
    for (qint32 i = 1; i <= import.ErrorLogs().Count(); ++i) {
        const auto record = import.ErrorLogs().Item(i);
        const QString text = record->ShownMessage();
        DvTool::Out(QString::number(record->ErrType()) + QLatin1Char('\t') + DvTool::Escape(text, false));
    }
    if (import.CutString())
        DvTool::Out(QStringLiteral("cut\t1"));
    for (const QString& note : import.Notes())
        DvTool::Out(QStringLiteral("note\t") + DvTool::Escape(note, false));
    return ok ? 0 : 1;
}

int RunIvg(const RunArgs& a, DvTool::ImportAnswers& answers) {
    const QString caption = QStringLiteral("Imvara データ読み込みウィザード");
    MsgBox::ClearLog();
    answers.Install();
    const bool accepted = DvXMLD2::PhotoDataImport::CheckPhotoDataFile(a.file, caption, nullptr);
    if (!accepted) {
        answers.Remove();
        if (MsgBox::Log().isEmpty())
            DvTool::Err(QStringLiteral("not accepted"));
        return 1;
    }
    DvTool::ToolImportOwner owner(kQuestion, QStringLiteral("ユーザーによりImvaraデータの読み込みが中断されました。"),
                                  answers.CancelOn);
    DvXMLD2::PhotoDataImport run;
    run.SetOwner(&owner);
    run.SetDataFile(a.file);
    run.SetTarget(a.mode);
    run.SetCurrentKojiFile(DvD20::TaskFiles::DatabaseIn(a.task));
    run.SetSaveTo(a.task);
    run.SetReadKoji(a.koji);
    const bool ok = run.CreateTaskFromPhotoData();
    answers.Remove();
    const QString log = owner.CreateLog();
    if (!log.isEmpty())
        for (const QString& line : log.split(QStringLiteral("\r\n")))
            DvTool::Out(DvTool::Escape(line, false));
    return ok ? 0 : 1;
}

// The source check of the wizard's second page, on the wizard built offscreen.
int RunCheck(QStringList args) {
    const bool ivg = args.removeAll(QStringLiteral("--ivg")) > 0;
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--")))
        return Usage();
    DvXMLD2::frmImportPHOTO form;
    form.SetReadType(ivg ? 1 : 0);
    if (!form.CheckSourceFile(QFileInfo(args[0]).absoluteFilePath()))
        return 1;
    for (int i = 0; i < 4; ++i)
        DvTool::Out(QString::number(i) + QLatin1Char('\t') + DvTool::Escape(form.lblKojiInfoValue[i]->text(), false));
    DvTool::Out(QStringLiteral("koji\t") +
                QLatin1String(form.chkImportKoji->isEnabled() && form.chkImportKoji->isChecked() ? "1" : "0"));
    return 0;
}

}  // namespace

static DvCommandRegistrar photoImportCommand(
    "photoimport",
    "xml|ivg FILE TASK (--replace|--add|--new) [--koji] [ANSWERS] [--cancel-on TEXT] | check FILE [--ivg]   "
    "(photographs into a task; the wizard's source check)",
    [](const QStringList& input) {
        DvXMLD2::RegisterLibrary();
        QStringList args = input;
        if (args.isEmpty())
            return Usage();
        const QString kind = args.takeFirst();
        if (kind == QLatin1String("check"))
            return RunCheck(args);
        DvTool::ImportAnswers answers;
        QString error;
        if (!answers.Take(args, error)) {
            DvTool::Err(error);
            return 2;
        }
        if (kind != QLatin1String("xml") && kind != QLatin1String("ivg"))
            return Usage();
        RunArgs run;
        if (const int taken = TakeRunArgs(args, run); taken != 0)
            return taken == 2 ? Usage() : taken;
        return kind == QLatin1String("xml") ? RunXml(run, answers) : RunIvg(run, answers);
    });
