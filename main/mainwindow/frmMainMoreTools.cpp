// The main window's remaining tools and help commands, and the table that runs the commands of the
// data check, the documents, the mail, the help and the components by tool key.
#include "main/mainwindow/frmMain.h"

#include "common/basFileExist.h"
#include "common/basRegCtrl2.h"
#include "common/basShell.h"
#include "common/StringTable.h"
#include "common/mdlAppCommon.h"
#include "main/mainwindow/mdlIV.h"
#include "main/services/mdlHelpDv2.h"
#include "platform/base/MsgBox.h"
#include "platform/base/VbVal.h"
#include "platform/ui/FlexGrid.h"

#include <QHash>

namespace DvD20 {

namespace {

using Command = void (*)(frmMain*);

// The table is built on the first call and shared afterwards. The lambdas capture nothing, which
// lets them convert to the plain Command pointer, so the window has to come in as the argument. A
// new command needs just one more row here, with a key not yet used.
const QHash<QString, Command>& MoreCommands() {
    static const QHash<QString, Command> table = {
        {QStringLiteral("TOOL_DATACHK"), [](frmMain* f) { f->RunDataCheck(); }},
        {QStringLiteral("TOOL_DATACHKSET"), [](frmMain* f) { f->ShowDataCheckSettings(); }},
        {QStringLiteral("TOOL_CHKLIST"), [](frmMain* f) { f->ShowCheckList(); }},
        {QStringLiteral("FILE_SENDMAIL"), [](frmMain* f) { f->SendMail(); }},
        {QStringLiteral("PRINT_PAGESET"), [](frmMain* f) { f->ShowPageSetupNotice(); }},
        {QStringLiteral("TOOL_VIRUSCHK"), [](frmMain* f) { f->RunVirusCheck(); }},
        {QStringLiteral("TOOL_DISKCHK"), [](frmMain* f) { f->StartDiscChecker(); }},
        {QStringLiteral("HELP_DEPENDENT"), [](frmMain* f) { f->ShowDependentHelp(); }},
        {QStringLiteral("HELP_DEMO"), [](frmMain* f) { mdlHelpDv2::ShowDemoMovie(f); }},
        {QStringLiteral("WEB_KIRROW"), [](frmMain* f) { mdlHelpDv2::ShowWebPage(QStringLiteral("WEB_KIRROW"), f); }},
        {QStringLiteral("WEB_DOWNLOAD"),
         [](frmMain* f) { mdlHelpDv2::ShowWebPage(QStringLiteral("WEB_DOWNLOAD"), f); }},
        {QStringLiteral("WEB_SUPPORT"), [](frmMain* f) { mdlHelpDv2::ShowWebPage(QStringLiteral("WEB_SUPPORT"), f); }},
        {QStringLiteral("TOOL_CANDIDATE"), [](frmMain* f) { f->ShowMasterEditor(1); }},
        {QStringLiteral("MASTER_TEMPLATE"), [](frmMain* f) { f->ShowTemplateMaster(); }},
        {QStringLiteral("TOOL_PHOTO"), [](frmMain* f) { mdlIV::StartIVProduct(f); }},
        {QStringLiteral("TOOL_LABELPRINT"), [](frmMain* f) { f->PrintDiscLabel(); }},
        {QStringLiteral("DATA_DOCADD"), [](frmMain* f) { f->AddDocument(); }},
        {QStringLiteral("DATA_FILEADD"), [](frmMain* f) { f->AddFilesToSelection(false, 0, {}); }},
        {QStringLiteral("DATA_TEMPLATE"), [](frmMain* f) { f->AddFilesToSelection(true, 0, {}); }},
        {QStringLiteral("SHELL_OPEN"), [](frmMain* f) { f->OpenSelectedItemFile(0, false); }},
        {QStringLiteral("SHELL_PROPERTIES"), [](frmMain* f) { f->OpenSelectedItemFile(1, false); }},
        {QStringLiteral("DATA_FILEINFO"), [](frmMain* f) { f->ShowFileInfo(); }},
        {QStringLiteral("DATA_DRAW_KOSYU"), [](frmMain* f) { f->EditDrawingTargetKoshus(0); }},
        {QStringLiteral("DATA_DRAW_FOLDERS"), [](frmMain* f) { f->EditDrawingFolders(0); }},
    };
    return table;
}

// Reads one value from the "Options" section of the application's settings. A value that was never
// stored comes back as an empty string, which RunVirusCheck takes as not configured.
QString OptionText(const char* name) {
    return basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"), QString::fromLatin1(name),
                                      QString())
        .toString();
}

}  // namespace

// Runs the command stored under the tool key. QHash::value gives a null pointer for an unknown
// key, so false means that this table does not know the command. True means that it was run, not
// that it succeeded: "TOOL_DISKCHK" returns true even when StartDiscChecker finds no file and
// shows its message.
bool frmMain::RunMoreCommand(const QString& key) {
    const Command command = MoreCommands().value(key);
    if (!command)
        return false;
    command(this);
    return true;
}

void frmMain::ShowPageSetupNotice() {
    MsgBox::Show(
        QStringLiteral(
            "ページ設定ダイアログを表示します。\r\n"
            "電子納品ソフト自身は印刷機能に重点が置かれないため、ダイアログの内容は大したものにはなりません。"),
        MsgBox::vbInformation, QStringLiteral("ページ設定"), this);
}

// Starts the configured program when its path is set and the file exists. Otherwise the user is
// offered the settings, and the check is not started afterwards; the command has to be chosen
// again.
void frmMain::RunVirusCheck() {
    const QString command = OptionText("VirusChkCommand");
    if (!command.isEmpty() && basFileExist::FileExists(command)) {
        // The program gets its options as an argument list, never a command line.
        basShell::OpenFile(command, this, OptionText("VirusChkOption"), OptionText("VirusChkPath"), false);
        return;
    }
    // The text tells the two causes apart: no path stored at all, or a stored path with no file
    // behind it.
    const QString first = command.isEmpty() ? QStringLiteral("ウイルスチェックの設定が行なわれていません。")
                                            : QStringLiteral("ウイルスチェックに必要なファイルが見つかりません。");
    if (MsgBox::Show(first + QStringLiteral("\r\n設定を行ないますか?"), MsgBox::vbExclamation | MsgBox::vbYesNo,
                     mdlAppCommon::GetTitle(), this) == MsgBox::vbYes)
        ShowOptions(QStringLiteral("VirusCheck"));
}

// Finds the help id for the current cell. The found flag is needed because 0 is returned both when
// there is no cell to ask and when the stored text yields 0; callers must test the flag and not
// the id.
long frmMain::DependentHelpId(bool* found) const {
    *found = false;
    const QWidget* focus = focusWidget();
    // The focus counts as inside a grid when it is on the grid itself or on a child widget within
    // it, such as an open cell editor. A missing grid or no focus at all gives false.
    auto holds = [focus](const QWidget* w) { return w && focus && (focus == w || w->isAncestorOf(focus)); };
    // When the data grid has the focus, it alone decides: if it is too small, the result is not
    // found, with no fall back to the detail grid.
    if (holds(vfaBRGDataDetailView)) {
        if (vfaBRGDataDetailView->Rows() < 1 || vfaBRGDataDetailView->Cols() < 2)
            return 0;
        *found = true;
        // The column keeps its rule's row number; the help id is the rule's line nine below it.
        const long ruleRow = VbVal::LongOf(vfaBRGDataDetailView->ColData(vfaBRGDataDetailView->Col()));
        // A column whose data is 200, for example, reads string 209, and the number in that text
        // is the help id.
        return long(VbVal::Val(StringTable::Text(QStringLiteral("DvD20"), ruleRow + 9)));
    }
    // The detail grid is used without a focus test, whenever the data grid does not hold the
    // focus. Here the id belongs to the current row and is kept as cell data in column 1, so at
    // least two columns must exist.
    if (!vfaDetailView || vfaDetailView->Rows() < 1 || vfaDetailView->Cols() < 2)
        return 0;
    *found = true;
    return long(VbVal::Val(vfaDetailView->CellData(vfaDetailView->Row(), 1)));
}

// Does nothing, and shows no message, when no help id was found.
void frmMain::ShowDependentHelp() {
    bool found = false;
    const long id = DependentHelpId(&found);
    if (found)
        mdlHelpDv2::ShowContextHelp(this, id);
}

// The checker is expected in the application's own folder. StartDiscChecker tests and starts this
// same path, so changing the location here is enough for both.
QString frmMain::DiscCheckerPath() { return mdlAppCommon::GetAppPath() + QStringLiteral("/quelck3"); }

void frmMain::StartDiscChecker() {
    const QString checker = DiscCheckerPath();
    // The file is tested first, so that a missing checker leads to the message below instead of a
    // start attempt. It is started without options or a path of its own.
    if (basFileExist::FileExists(checker)) {
        basShell::OpenFile(checker, this, QString(), QString(), true);
        return;
    }
    MsgBox::Show(QStringLiteral("納品データチェックに必要なファイルが見つかりません。"), MsgBox::vbExclamation,
                 mdlAppCommon::GetTitle(), this);
}

}  // namespace DvD20
