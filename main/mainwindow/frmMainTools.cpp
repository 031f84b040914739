// The main window's tools that stand on their own: the compaction of a data file and the backup of
// the task folder, by hand and every set number of minutes.
#include "main/mainwindow/frmMain.h"

#include "common/IBackup.h"
#include "common/ComponentFactory.h"
#include "common/PointerHourglass.h"
#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basRegCtrl2.h"
#include "common/mdlAppCommon.h"
#include "main/mainwindow/frmAppLinkList.h"
#include "main/mainwindow/frmOptionD.h"
#include "main/mainwindow/TaskCompaction.h"
#include "main/mainwindow/TaskLentOut.h"
#include "platform/ui/DialogHelpers.h"
#include "main/mainwindow/mdlExcelExport.h"
#include "main/mainwindow/mdlSendMail.h"
#include "taskdb/mdlAppDataFolder.h"
#include "taskdb/mdlDBAccess.h"
#include "taskdb/TaskFiles.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/base/VbVal.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/StatusBarPanels.h"
#include "common/basShell.h"
#include "common/StringTable.h"
#include "main/mainwindow/mdlIV.h"
#include "main/services/mdlHelpDv2.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QTimer>
#include <QHash>

namespace DvD20 {

namespace {

const char* const kBackupClassId = "DvBackup2.Backup";

qint32 OptionLong(const char* name, qint32 defaultValue) {
    return VbVal::LongOf(basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"),
                                                    QString::fromLatin1(name),
                                                    QVariant::fromValue<qlonglong>(defaultValue)));
}

void BackupMissingWarning(QWidget* owner) {
    MsgBox::Show(QStringLiteral("バックアップ作成機能を呼び出せませんでした。\r\n"
                                "この機能がインストールされていないか、実行するために必要なファイルが見つかりません。"),
                 MsgBox::vbExclamation, mdlAppCommon::GetTitle(), owner);
}

IBackup* HeldBackup(frmMain* form) { return qobject_cast<IBackup*>(form->mBackup.data()); }

// Makes the backup object when none is held; False (after the warning) when it cannot be made.
bool EnsureBackup(frmMain* form) {
    if (HeldBackup(form))
        return true;
    IBackup* backup = ComponentFactory::CreateAs<IBackup>(QString::fromLatin1(kBackupClassId));
    if (!backup) {
        Err::Clear();
        BackupMissingWarning(form);
        return false;
    }
    backup->setParent(form);
    form->mBackup = backup;
    return true;
}

}  // namespace

QString frmMain::DefaultBackupFolder() {
    return QDir(mdlAppDataFolder::GetDataFolder(false)).filePath(QStringLiteral("バックアップ"));
}

void frmMain::StopAutoBackup() {
    if (IBackup* backup = HeldBackup(this); backup && backup->Busy())
        backup->Cancel();
    mBackupMinutes = 0;
    tmrBackup->stop();
}

void frmMain::RestartBackupTimer() {
    if (OptionLong("BackupAuto", 0) != 0) {
        if (!tmrBackup->isActive())
            mBackupMinutes = 0;
        tmrBackup->start();
    } else {
        StopAutoBackup();
    }
}

void frmMain::tmrBackup_Timer() {
    if (!mdlDBAccess::GetTaskDatabase()) {
        Err::Clear();
        return;
    }
    if (!EnsureBackup(this))
        return;
    const qint32 automatic = OptionLong("BackupAuto", 0);
    const qint32 interval = OptionLong("BackupInterval", 20);
    // The task's own switch keeps its automatic backup off.
    const bool taskOff = mdlDBAccess::GetTaskOptions().BackupCurrentOff != 0;
    Err::Clear();
    if (automatic == 0 || taskOff || HeldBackup(this)->Busy())
        return;
    ++mBackupMinutes;
    if (mBackupMinutes >= interval) {
        RunBackup(false);
        mBackupMinutes = 0;
    }
}

void frmMain::RunBackup(bool byHand) {
    if (!EnsureBackup(this))
        return;
    IBackup* backup = HeldBackup(this);
    if (backup->Busy()) {
        if (MsgBox::Show(QStringLiteral("現在バックアップ中です。現在実行中のバックアップを中断して再実行しますか？"),
                         MsgBox::vbInformation | MsgBox::vbYesNo | MsgBox::vbDefaultButton2, mdlAppCommon::GetTitle(),
                         this) != MsgBox::vbYes)
            return;
        backup->Cancel();
    }
    const QString backupFolder = basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"),
                                                            QStringLiteral("BackupFolder"), DefaultBackupFolder())
                                     .toString();
    QString panelText;
    if (!byHand && sbrMain) {
        panelText = sbrMain->PanelText(1);
        sbrMain->SetPanelText(1, QStringLiteral("自動バックアップ中 - しばらくお待ちください..."));
    }
    const QString taskFolder = mdlDBAccess::GetTaskFolder();
    {
        PointerHourglass hourglass;
        SetControlsUsable(false);
        // The copy is taken of the files at rest; no other program writes the task meanwhile.
        TaskLentOut lent;
        Err::Clear();
        backup->Execute(taskFolder, backupFolder, byHand ? 1 : 2, this);
        const bool reopened = taskFolder.isEmpty() || lent.Reopen();
        SetControlsUsable(true);
        if (!byHand && sbrMain)
            sbrMain->SetPanelText(1, panelText);
        if (!reopened) {
            // The task could not be opened again: the window shows why, and no task.
            Err::Clear();
            ShowTaskRefused(taskFolder);
            return;
        }
    }
    if (!byHand)
        backup->Execute(taskFolder, backupFolder, 0, nullptr);
}

void frmMain::mOption_StartBackup() {
    if (MsgBox::Show(QStringLiteral("今すぐバックアップの作成を開始しますか?"), MsgBox::vbQuestion | MsgBox::vbYesNo,
                     QStringLiteral("バックアップ"), this) == MsgBox::vbYes)
        RunBackup(true);
}

void frmMain::CompactDatabaseFile() {
    const QString caption = QStringLiteral("データの最適化/修復");
    const bool taskOpen = taskShown_ && mdlDBAccess::GetTaskDatabase();
    Err::Clear();
    QString file;
    QString workFolder;
    if (!taskOpen) {
        FileDialogs::Request request;
        {
            PointerHourglass hourglass;
            request.Filter =
                QStringLiteral("業務データファイル (design.dt;photo.dt)|design.dt;photo.dt|すべてのデータファイル "
                               "(*.dt;*.ivg)|*.dt;*.ivg|"
                               "すべてのファイル (*.*)|*.*");
            request.InitDir = cmdlgInitDir;
            request.Flags = FileDialogs::cdlOFNLongNames | FileDialogs::cdlOFNHideReadOnly |
                            FileDialogs::cdlOFNPathMustExist | FileDialogs::cdlOFNFileMustExist;
        }
        if (!FileDialogs::ShowOpen(request, this)) {
            Err::Clear();
            return;
        }
        const QString chosen = request.FileName;
        if (!basFileExist::FileExists(chosen))
            return;
        if (!TaskCompaction::IsDataFileName(chosen)) {
            MsgBox::Show(chosen +
                             QStringLiteral(" :\r\n\r\n選択されたファイルを認識できませんでした。作業を中断します。"),
                         MsgBox::vbExclamation, caption, this);
            return;
        }
        file = chosen;
        workFolder = QFileInfo(chosen).absolutePath();
    } else {
        if (MsgBox::Show(QStringLiteral("この作業には時間がかかることがあります。\r\n\r\n最適化/修復を開始しますか?"),
                         MsgBox::vbQuestion | MsgBox::vbYesNo, caption, this) != MsgBox::vbYes)
            return;
        file = mdlDBAccess::GetTaskDatabasePath();
        workFolder = mdlDBAccess::GetTaskFolder();
    }
    PointerHourglass hourglass;
    if (!TaskCompaction::EnoughSpace(file, workFolder)) {
        MsgBox::Show(QStringLiteral("最適化/修復を行なうための十分な空き容量がありません。"), MsgBox::vbExclamation,
                     caption, this);
        repaint();
        return;
    }
    if (taskOpen && !CloseCurrentTask())
        return;
    if (TaskCompaction::CompactFile(file, workFolder) == TaskCompaction::Done)
        MsgBox::Show(QStringLiteral("データの最適化/修復が完了しました。"), MsgBox::vbInformation, caption, this);
    else
        basErrTrap::ShowErrorMessage();
    // The task comes back either way: a compaction that failed or was refused left its file as it was.
    if (taskOpen)
        OpenTaskFolder(workFolder);
    repaint();
}

void frmMain::ShowOptions(const QString& tabKey, const QString& text) {
    Q_UNUSED(text);
    StopAutoBackup();
    mOption = new frmOptionD(this);
    connect(mOption, &frmOptionD::StartBackup, this, &frmMain::mOption_StartBackup);
    if (!tabKey.isEmpty())
        mOption->SetSelectedTabKey(tabKey);
    DialogHelpers::ShowModal(mOption, this);
    repaint();
    delete mOption.data();
    mOption = nullptr;
    RestartBackupTimer();
}

void frmMain::ShowAppLinks() {
    auto* dialog = new frmAppLinkList(this);
    DialogHelpers::ShowModal(dialog, this);
    delete dialog;
    repaint();
}

void frmMain::CreateDeliveryNote() { mdlExcelExport::CreateDeliveryNoteBook(this); }

void frmMain::ExportFileList() {
    const QString folder = mdlDBAccess::GetTaskFolder();
    Err::Clear();
    if (folder.isEmpty() || !basFileExist::FolderExists(folder))
        return;
    const QString caption = QStringLiteral("提出ファイル一覧の出力");
    if (!basFileExist::FileExists(QDir(folder).filePath(TaskFiles::FileListLogName()))) {
        MsgBox::Show(QStringLiteral("提出データが作成されていないため、提出ファイル一覧を出力できません。"),
                     MsgBox::vbExclamation, caption, this);
        return;
    }
    QString target = QDir(folder).filePath(QStringLiteral("提出ファイル一覧.xlsx"));
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = QDir(folder).filePath(QStringLiteral("提出ファイル一覧%1.xlsx").arg(n));
    FileDialogs::Request request;
    request.InitDir = folder;
    request.FileName = target;
    request.DialogTitle = QStringLiteral("名前を付けて提出ファイル一覧の保存");
    request.Filter = QStringLiteral("提出ファイル一覧 (*.xlsx)|*.xlsx");
    request.Flags = FileDialogs::cdlOFNLongNames | FileDialogs::cdlOFNHideReadOnly | FileDialogs::cdlOFNPathMustExist |
                    FileDialogs::cdlOFNNoReadOnlyReturn;
    const bool chosen = FileDialogs::ShowSave(request, this);
    Err::Clear();
    if (chosen && !request.FileName.isEmpty())
        mdlExcelExport::CreateFileListBook(request.FileName, mdlDBAccess::GetAppliedStandards());
    Err::Clear();
}

namespace {

using Command = void (*)(frmMain*);

const QHash<QString, Command>& MoreCommands() {
    static const QHash<QString, Command> table = {
        {QStringLiteral("TOOL_DATACHK"), [](frmMain* f) { f->RunDataCheck(); }},
        {QStringLiteral("TOOL_DATACHKSET"), [](frmMain* f) { f->ShowDataCheckSettings(); }},
        {QStringLiteral("TOOL_CHKLIST"), [](frmMain* f) { f->ShowCheckList(); }},
        {QStringLiteral("FILE_SENDMAIL"),
         [](frmMain* f) { mdlSendMail::RunMailCommand(f->tvwFolderView, f->lvwDocView, f); }},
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

QString OptionText(const char* name) {
    return basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"), QString::fromLatin1(name),
                                      QString())
        .toString();
}

}  // namespace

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

void frmMain::RunVirusCheck() {
    const QString command = OptionText("VirusChkCommand");
    if (!command.isEmpty() && basFileExist::FileExists(command)) {
        // The program gets its options as an argument list, never a command line.
        basShell::OpenFile(command, this, OptionText("VirusChkOption"), OptionText("VirusChkPath"), false);
        return;
    }
    const QString first = command.isEmpty() ? QStringLiteral("ウイルスチェックの設定が行なわれていません。")
                                            : QStringLiteral("ウイルスチェックに必要なファイルが見つかりません。");
    if (MsgBox::Show(first + QStringLiteral("\r\n設定を行ないますか?"), MsgBox::vbExclamation | MsgBox::vbYesNo,
                     mdlAppCommon::GetTitle(), this) == MsgBox::vbYes)
        ShowOptions(QStringLiteral("VirusCheck"));
}

long frmMain::DependentHelpId(bool* found) const {
    *found = false;
    const QWidget* focus = focusWidget();
    auto holds = [focus](const QWidget* w) { return w && focus && (focus == w || w->isAncestorOf(focus)); };
    if (holds(vfaBRGDataDetailView)) {
        if (vfaBRGDataDetailView->Rows() < 1 || vfaBRGDataDetailView->Cols() < 2)
            return 0;
        *found = true;
        // The column keeps its rule's row number; the help id is the rule's line nine below it.
        const long ruleRow = VbVal::LongOf(vfaBRGDataDetailView->ColData(vfaBRGDataDetailView->Col()));
        return long(VbVal::Val(StringTable::Text(QStringLiteral("DvD20"), ruleRow + 9)));
    }
    if (!vfaDetailView || vfaDetailView->Rows() < 1 || vfaDetailView->Cols() < 2)
        return 0;
    *found = true;
    return long(VbVal::Val(vfaDetailView->CellData(vfaDetailView->Row(), 1)));
}

void frmMain::ShowDependentHelp() {
    bool found = false;
    const long id = DependentHelpId(&found);
    if (found)
        mdlHelpDv2::ShowContextHelp(this, id);
}

QString frmMain::DiscCheckerPath() { return mdlAppCommon::GetAppPath() + QStringLiteral("/quelck3"); }

void frmMain::StartDiscChecker() {
    const QString checker = DiscCheckerPath();
    if (basFileExist::FileExists(checker)) {
        basShell::OpenFile(checker, this, QString(), QString(), true);
        return;
    }
    MsgBox::Show(QStringLiteral("納品データチェックに必要なファイルが見つかりません。"), MsgBox::vbExclamation,
                 mdlAppCommon::GetTitle(), this);
}

}  // namespace DvD20
