// The main window's component commands: the export and import wizards, the management-information
// editor, the candidate-list editor, the template master and the disc-label designer. Each component
// is made by its class identifier when the command runs; a class not installed takes its own path.
#include "main/mainwindow/frmMain.h"
#include "common/PathRule.h"

#include "common/ComponentFactory.h"
#include "common/FileReplace.h"
#include "common/IBoringImport.h"
#include "common/IManageInfo.h"
#include "common/IMasterEditor.h"
#include "common/IPhotoImport.h"
#include "common/ITemplateMaster.h"
#include "common/IXMLExport.h"
#include "common/IXMLImport.h"
#include "common/PointerDefault.h"
#include "common/PointerHourglass.h"
#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/basRegCtrl2.h"
#include "common/mdlAppCommon.h"
#include "main/mainwindow/TaskLentOut.h"
#include "main/mainwindow/frmLabelPrintDummy.h"
#include "main/mainwindow/frmSelectFileTemplate.h"
#include "main/mainwindow/mdlFileTemplate.h"
#include "taskdb/mdlDBAccess.h"
#include "taskdb/mdlRecent.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/base/VbVal.h"
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QToolBar>
#include <memory>

namespace DvD20 {

namespace {

void WizardMissing(QWidget* owner, const char* firstLine) {
    Err::Clear();
    MsgBox::Show(QString::fromUtf8(firstLine) +
                     QStringLiteral("\r\nファイルが不正に削除されたかレジストリに登録されていません。"
                                    "\r\nアプリケーションを修復するためにインストールし直してください。"),
                 MsgBox::vbExclamation, mdlAppCommon::GetTitle(), owner);
}

// The value of the Import key in which the delivery and photo import wizards store their tick
// "読み込んだデータを開く"; the geology wizard keeps its own.
const QString kOpenImportedValue = QStringLiteral("OpenFile");
const QString kOpenImportedGeologyValue = QStringLiteral("OpenFileBoring");

// Whether a task written by an import wizard is opened afterwards, as its tick stored under
// valueName says. The wizards store their tick as the text "True" or "False"; a number (0 or -1)
// counts as well; without a stored tick the task is opened.
bool OpenImportedTask(const QString& valueName = kOpenImportedValue) {
    const QVariant stored = basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Import"), valueName,
                                                       QVariant::fromValue<qlonglong>(-1));
    const QString text = stored.toString().trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return VbVal::LongOf(stored) != 0;
}

QString TaskDatabasePathOrEmpty() {
    return mdlDBAccess::GetTaskFolder().isEmpty() ? QString() : mdlDBAccess::GetTaskDatabasePath();
}

template <typename T>
std::unique_ptr<T> Make(const char* classId) {
    return std::unique_ptr<T>(ComponentFactory::CreateAs<T>(QString::fromLatin1(classId)));
}

}  // namespace

void frmMain::SetControlsUsable(bool on) {
    if (QWidget* central = centralWidget())
        central->setEnabled(on);
    if (menuWidget())
        menuWidget()->setEnabled(on);
    for (QToolBar* bar : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        bar->setEnabled(on);
}

void frmMain::RunXmlExport() {
    if (!WaitForIVProduct())
        return;
    const bool watch = DBWatchEnabled();
    SetDBWatchEnabled(false);
    mdlDBAccess::BeginEdit();
    if (mdlDBAccess::GetTaskDatabase())
        basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Common"), QStringLiteral("BoringVersion"),
                                    QVariant::fromValue<qlonglong>(mdlDBAccess::GetAppliedStandards().Boring));
    Err::Clear();
    if (auto wizard = Make<IXMLExport>("DvXMLD2.XMLExport")) {
        wizard->SetCurrentEditDvFile(TaskDatabasePathOrEmpty());
        wizard->SetCurrentEditIVFile(mdlDBAccess::GetTaskFolder().isEmpty() ? QString()
                                                                            : mdlDBAccess::GetPhotoDatabasePath());
        wizard->StartWizard(this);
    } else {
        WizardMissing(this, "提出データ作成ウィザードを開始できませんでした。");
    }
    mdlDBAccess::EndEdit();
    SetDBWatchEnabled(watch);
    // The export writes the names it delivered under back into the task.
    ShowTaskAgain();
}

void frmMain::RunXmlImport() {
    if (!WaitForIVProduct())
        return;
    auto wizard = Make<IXMLImport>("DvXMLD2.XMLImport");
    if (!wizard)
        return WizardMissing(this, "提出データ読み込みウィザードを開始できませんでした。");
    // The import writes a new task only (into an empty folder): the window's task stays open and held
    // beside it, and nothing writes it meanwhile.
    wizard->StartWizard(this);
    const QString written = wizard->ThisFile();
    wizard.reset();
    if (!written.isEmpty() && basFileExist::FileOrFolderExists(written) && OpenImportedTask())
        OpenTaskFolder(written);
}

void frmMain::RunPhotoXmlImport() {
    if (!WaitForIVProduct())
        return;
    auto wizard = Make<IPhotoImport>("DvXMLD2.PhotoImport");
    if (!wizard)
        return WizardMissing(this, "写真提出データ読み込みウィザードを開始できませんでした。");
    wizard->SetReadType(0);
    wizard->SetCurrentEditDvFile(TaskDatabasePathOrEmpty());
    // The import may replace the open task's photographs: the window lends it the task.
    TaskLentOut lent;
    wizard->StartWizard(this);
    QString written = PathRule::RemoveTrailingSeparators(wizard->ThisFile());
    wizard.reset();
    if (written.isEmpty() || !basFileExist::FolderExists(written) || !OpenImportedTask())
        written.clear();
    TakeTaskBack(lent, written);
    if (!written.isEmpty() && !lent.IsLentTask(written)) {
        mdlRecent::AddRecentTask(written);
        mdlRecent::AddRecentFolder(QFileInfo(written).absolutePath());
    }
}

void frmMain::RunIVDataImport() {
    if (!WaitForIVProduct())
        return;
    auto wizard = Make<IPhotoImport>("DvXMLD2.PhotoImport");
    if (!wizard)
        return WizardMissing(this, "Imvaraデータ読み込みウィザードを開始できませんでした。");
    wizard->SetReadType(1);
    wizard->SetCurrentEditDvFile(TaskDatabasePathOrEmpty());
    TaskLentOut lent;
    wizard->StartWizard(this);
    QString written = wizard->ThisFile();
    wizard.reset();
    if (written.isEmpty() || !basFileExist::FileOrFolderExists(written) || !OpenImportedTask())
        written.clear();
    TakeTaskBack(lent, written);
}

void frmMain::RunBoringImport() {
    auto wizard = Make<IBoringImport>("DvXMLD2.BoringImport");
    if (!wizard)
        return WizardMissing(this, "地質データ読み込みウィザードを開始できませんでした。");
    const QString designPath = TaskDatabasePathOrEmpty();
    // The import may replace the open task's geology: the window lends it the task.
    TaskLentOut lent;
    wizard->SetCurrentKojiFile(designPath);
    wizard->StartWizard(this);
    QString written = wizard->ThisFile();
    wizard.reset();
    if (written.isEmpty() || !basFileExist::FileOrFolderExists(written) || !OpenImportedTask(kOpenImportedGeologyValue))
        written.clear();
    TakeTaskBack(lent, written);
}

void frmMain::ShowManagementInfo(int cursorPosition) {
    if (!mdlDBAccess::GetTaskDatabase()) {
        Err::Clear();  // no task open: the command has nothing to edit, as before
        return;
    }
    auto editor = Make<IManageInfo>("DvManageInfo2.Info");
    if (!editor) {
        Err::Clear();  // a library that cannot be made leaves the command doing nothing, as before
        return;
    }
    SetControlsUsable(false);
    const QString designPath = mdlDBAccess::GetTaskDatabasePath();
    {
        TaskLentOut lent;
        editor->SetDataFile(designPath);
        editor->Show(this, cursorPosition);
        update();
        editor.reset();
        SetControlsUsable(true);
        TakeTaskBack(lent);
    }
    Err::Clear();  // the editor has shown what went wrong in it
}

void frmMain::ShowMasterEditor(qint32 listNumber) {
    auto editor = Make<IMasterEditor>("DvMasterEditor2.MasterEditor");
    if (!editor) {
        Err::Clear();
        MsgBox::Show(QStringLiteral("マスター編集の開始に失敗しました。"), MsgBox::vbExclamation,
                     mdlAppCommon::GetTitle(), this);
        return;
    }
    mdlDBAccess::CloseDesignMaster();
    editor->SetPortal(false);
    // The editor writes the user's copy, the one the rest of the program reads.
    QString master = mdlAppCommon::ProgramFileForWriting(QStringLiteral("Data/DsgnInfo.dat"));
    if (master.isEmpty())
        master = mdlDBAccess::GetDesignMasterPath();
    if (editor->OpenKojiInfo(master)) {
        editor->ShowMaster(this, 5, listNumber);
        editor->CloseKojiInfo();
    }
    mdlDBAccess::OpenDesignMaster(true);
    // The candidate lists the grids offer come from the master.
    ShowTaskAgain();
}

void frmMain::ShowTemplateMaster() {
    auto master = Make<ITemplateMaster>("DvTemplate2.Master");
    if (!master) {
        basErrTrap::ShowErrorMessage();
        return;
    }
    master->SetStdType(1);
    master->Show(this);
}

void frmMain::PrintDiscLabel() {
    std::optional<PointerHourglass> hourglass(std::in_place);
    const QString styleFile = mdlDBAccess::GetTaskFolder() + QStringLiteral("/Style/GLBLSTL.TLD");
    qint32 count = 0;
    QVector<mdlFileTemplate::LabelTemplate> templates;
    mdlFileTemplate::GetLabelTemplates(count, templates);
    if (count > 1) {
        frmSelectFileTemplate picker(this);
        picker.LoadData(1);
        {
            hourglass.reset();
            PointerDefault pointer;
            picker.exec();
        }
        if (!picker.Edit())
            return;
        if (!basFileIO::CreateFolderTree(QFileInfo(styleFile).absolutePath())) {
            Err::Clear();
            MsgBox::Show(QStringLiteral("フォルダの作成に失敗しました。"), MsgBox::vbExclamation,
                         QStringLiteral("CD ラベル作成"), this);
            return;
        }
        // The template reaches the style file through a copy beside it, renamed over it when complete:
        // a failed copy leaves the task's own label design.
        if (!FileReplace::CopyOver(picker.FileTemplate(), styleFile))
            return;
    }
    if (!hourglass)
        hourglass.emplace();
    QApplication::processEvents();
    if (!mLabelPrint) {
        auto* host = new frmLabelPrintDummy(this, mdlDBAccess::GetTaskFolder());
        connect(host, &frmLabelPrintDummy::AppTerminate, this, &frmMain::mLabelPrint_AppTerminate);
        mLabelPrint = host;
    }
    auto* host = qobject_cast<frmLabelPrintDummy*>(mLabelPrint.data());
    if (host && host->LoadFailure()) {
        delete host;
        mLabelPrint = nullptr;
        hourglass.reset();
        MsgBox::Show(QStringLiteral("CD ラベル作成機能がインストールされていません。"), MsgBox::vbExclamation,
                     mdlAppCommon::GetTitle(), this);
    }
}

void frmMain::mLabelPrint_AppTerminate() {
    if (!mLabelPrint)
        return;
    mLabelPrint->deleteLater();
    mLabelPrint = nullptr;
}

}  // namespace DvD20
