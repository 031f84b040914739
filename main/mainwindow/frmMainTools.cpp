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
#include "platform/ui/DialogHelpers.h"
#include "main/mainwindow/mdlExcelExport.h"
#include "taskdb/mdlAppDataFolder.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/base/VbVal.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/StatusBarPanels.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

namespace DvD20 {

namespace {

const char* const kBackupClassId = "DvBackup2.Backup";

// Disables the window's own controls (contents, menus, bars) so that windows it owns stay usable.
void SetControlsEnabled(frmMain* form, bool on) {
    if (QWidget* central = form->centralWidget())
        central->setEnabled(on);
    if (form->menuWidget())
        form->menuWidget()->setEnabled(on);
    for (QToolBar* bar : form->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        bar->setEnabled(on);
}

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
        SetControlsEnabled(this, false);
        mdlDBAccess::CloseTask();
        Err::Clear();
        backup->Execute(taskFolder, backupFolder, byHand ? 1 : 2, this);
        const bool reopened = !taskFolder.isEmpty() && mdlDBAccess::OpenTask(taskFolder);
        SetControlsEnabled(this, true);
        if (!byHand && sbrMain)
            sbrMain->SetPanelText(1, panelText);
        if (!reopened && !taskFolder.isEmpty()) {
            // The task could not be opened again: the window shows no task, as a failed open does.
            Err::Clear();
            OpenTaskFolder(taskFolder);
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
    if (TaskCompaction::CompactFile(file, workFolder) != TaskCompaction::Done) {
        basErrTrap::ShowErrorMessage();
        return;
    }
    MsgBox::Show(QStringLiteral("データの最適化/修復が完了しました。"), MsgBox::vbInformation, caption, this);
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
    if (!basFileExist::FileExists(QDir(folder).filePath(QStringLiteral("xmlDsgnFileList.log")))) {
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

}  // namespace DvD20
