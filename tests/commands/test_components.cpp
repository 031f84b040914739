// The component commands against classes of our own in the component factory: a missing wizard,
// the geology import's reopen, the management editor's work name, the launcher and the label host.
#include "tests/commands/CommandsTestEnv.h"

#include "common/ComponentFactory.h"
#include "common/IBoringImport.h"
#include "common/IIVStart.h"
#include "common/ILabelEditor.h"
#include "common/IManageInfo.h"
#include "common/IXMLImport.h"
#include "common/basRegCtrl2.h"
#include "main/mainwindow/AuxWindows.h"
#include "main/mainwindow/frmLabelPrintDummy.h"
#include "main/mainwindow/frmMain.h"
#include "main/mainwindow/frmSelectFileTemplate.h"
#include "main/mainwindow/mdlIV.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Workspace.h"
#include "platform/dao/Database.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QPushButton>

using namespace DvD20;

namespace {

QString gSeenKojiFile;
bool gTaskOpenDuringWizard = true;
QString gWrittenTask;

class FakeBoringImport : public IBoringImport {
public:
    QString CurrentKojiFile() const override { return file_; }
    void SetCurrentKojiFile(const QString& path) override { file_ = path; }
    void StartWizard(QWidget*) override {
        gSeenKojiFile = file_;
        gTaskOpenDuringWizard = bool(mdlDBAccess::GetTaskDatabase());
    }
    QString ThisFile() const override { return gWrittenTask; }

private:
    QString file_;
};

class FakeManageInfo : public IManageInfo {
public:
    QString DataFile() const override { return file_; }
    void SetDataFile(const QString& path) override { file_ = path; }
    void Show(QWidget*, qint32 cursor) override {
        lastCursor = cursor;
        // The editor writes the work name into the closed database file itself.
        dao::Database db = dao::DBEngine::OpenDatabase(file_, false, false);
        EXPECT_TRUE(bool(db)) << qPrintable(file_);
        EXPECT_TRUE(db.Execute(QStringLiteral("UPDATE tGYOMU SET GyomuName = ''")));
        db.Close();
    }
    static inline qint32 lastCursor = -1;

private:
    QString file_;
};

class FakeLauncher : public IIVStart {
public:
    bool Busy() const override { return busy; }
    qint16 StartType() const override { return type; }
    void SetStartType(qint16 t) override { type = t; }
    QString FilePhotoPath() const override { return path; }
    void SetFilePhotoPath(const QString& p) override { path = p; }
    bool Start() override {
        busy = true;
        ++starts;
        return true;
    }
    bool busy = false;
    qint16 type = 0;
    QString path;
    static inline int starts = 0;
};

class FakeLabelEditor : public ILabelEditor {
public:
    qint32 ShowType() const override { return type; }
    void SetShowType(qint32 t) override { type = t; }
    QString CurrentFolder() const override { return folder; }
    void SetCurrentFolder(const QString& f) override { folder = f; }
    void Show() override { shown = true; }
    qint32 type = 0;
    QString folder;
    bool shown = false;
};

}  // namespace

TEST_F(TaskTest, MissingWizardsGiveTheirThreeLineMessage) {
    frmMain form;
    form.OpenTaskFolder(task);
    form.RunXmlImport();
    EXPECT_EQ(DvTest::ShownMessages().last(),
              QStringLiteral("提出データ読み込みウィザードを開始できませんでした。\r\nファイルが不正に削除されたかレジ"
                             "ストリに登録されていません。"
                             "\r\nアプリケーションを修復するためにインストールし直してください。"));
    form.RunBoringImport();
    EXPECT_TRUE(DvTest::ShownMessages().last().startsWith(
        QStringLiteral("地質データ読み込みウィザードを開始できませんでした。")));
    EXPECT_TRUE(bool(mdlDBAccess::GetTaskDatabase()));  // the task was not closed
    form.RunXmlExport();
    EXPECT_TRUE(
        DvTest::ShownMessages().last().startsWith(QStringLiteral("提出データ作成ウィザードを開始できませんでした。")));
    form.ShowMasterEditor(1);
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("マスター編集の開始に失敗しました。"));
    const qsizetype shown = DvTest::ShownMessages().size();
    form.ShowManagementInfo(0);  // silent without the editor
    EXPECT_EQ(DvTest::ShownMessages().size(), shown);
}

TEST_F(TaskTest, GeologyImportClosesTheTaskAndReopensItWhenCancelled) {
    ComponentFactory::Register(QStringLiteral("DvXMLD2.BoringImport"), [] { return new FakeBoringImport; });
    frmMain form;
    form.OpenTaskFolder(task);
    const QString design = mdlDBAccess::GetTaskDatabasePath();
    gWrittenTask.clear();
    form.RunBoringImport();
    EXPECT_EQ(gSeenKojiFile, design);
    EXPECT_FALSE(gTaskOpenDuringWizard);
    EXPECT_TRUE(bool(mdlDBAccess::GetTaskDatabase()));
    EXPECT_EQ(QDir(mdlDBAccess::GetTaskFolder()), QDir(task));

    // OpenFile = 0: a written task is not opened; the closed one comes back.
    const QString other = DvTest::TempDir() + QStringLiteral("/tasks/other");
    ASSERT_TRUE(mdlDBAccess::CreateTaskFolder(other));
    mdlDBAccess::OpenTask(task);
    gWrittenTask = other;
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, "Import", "OpenFile", 0);
    form.RunBoringImport();
    EXPECT_EQ(QDir(mdlDBAccess::GetTaskFolder()), QDir(task));
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, "Import", "OpenFile", -1);
    form.RunBoringImport();
    EXPECT_EQ(QDir(mdlDBAccess::GetTaskFolder()), QDir(other));
    ComponentFactory::Unregister(QStringLiteral("DvXMLD2.BoringImport"));
}

TEST_F(TaskTest, ManagementInfoShowsAnEmptiedWorkName) {
    ComponentFactory::Register(QStringLiteral("DvManageInfo2.Info"), [] { return new FakeManageInfo; });
    Exec(QStringLiteral("DELETE FROM tGYOMU"));
    Exec(QStringLiteral("INSERT INTO tGYOMU (GyomuName) VALUES ('橋梁')"));
    frmMain form;
    form.OpenTaskFolder(task);
    form.tvwFolderView->ClearNodes();
    form.tvwFolderView->AddNode(QString(), 0, QStringLiteral("root"), QStringLiteral("橋梁"));
    form.ShowManagementInfo(12);
    EXPECT_EQ(FakeManageInfo::lastCursor, 12);
    EXPECT_TRUE(bool(mdlDBAccess::GetTaskDatabase()));
    EXPECT_EQ(form.tvwFolderView->Node(QStringLiteral("root"))->Text(), QStringLiteral("(業務名称なし)"));
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(" - (業務名称なし)")));
    EXPECT_TRUE(form.centralWidget()->isEnabled());
    ComponentFactory::Unregister(QStringLiteral("DvManageInfo2.Info"));
}

TEST_F(TaskTest, PhotoLauncherIsKeptAndRefusesASecondStart) {
    frmMain form;
    form.OpenTaskFolder(task);
    mdlIV::ReleaseLauncher();
    mdlIV::StartIVProduct(&form);
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("写真管理機能がインストールされていません。"));
    ComponentFactory::Register(QStringLiteral("DvIVStart2.IVStart"), [] { return new FakeLauncher; });
    FakeLauncher::starts = 0;
    mdlIV::StartIVProduct(&form);
    EXPECT_EQ(FakeLauncher::starts, 1);
    EXPECT_TRUE(mdlIV::IsIVProductBusy());
    mdlIV::StartIVProduct(&form);
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("Imvara は既に起動しています。"));
    EXPECT_EQ(FakeLauncher::starts, 1);
    mdlIV::ReleaseLauncher();
    EXPECT_FALSE(mdlIV::IsIVProductBusy());
    ComponentFactory::Unregister(QStringLiteral("DvIVStart2.IVStart"));
}

TEST_F(TaskTest, LabelDesignerOpensBesideTheWindowUntilItCloses) {
    frmMain form;
    form.OpenTaskFolder(task);
    form.PrintDiscLabel();
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("CD ラベル作成機能がインストールされていません。"));
    EXPECT_FALSE(form.mLabelPrint);
    FakeLabelEditor* editor = nullptr;
    ComponentFactory::Register(QStringLiteral("DvLabel2.LabelEditor"), [&] { return editor = new FakeLabelEditor; });
    form.PrintDiscLabel();
    ASSERT_TRUE(form.mLabelPrint);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->shown);
    EXPECT_EQ(editor->type, 2);
    EXPECT_EQ(QDir(editor->folder), QDir(task));
    EXPECT_FALSE(form.centralWidget()->isEnabled());
    emit editor->AppTerminate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form.mLabelPrint);
    EXPECT_TRUE(form.centralWidget()->isEnabled());
    ComponentFactory::Unregister(QStringLiteral("DvLabel2.LabelEditor"));
}

TEST(TemplatePicker, KindsAndChoice) {
    frmSelectFileTemplate picker;
    picker.LoadData(2);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("納品書一覧"));
    EXPECT_FALSE(picker.cmdCreate->isEnabled());
    picker.LoadData(1);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("CD ラベル一覧"));
    // Rows as the label list gives them: choosing one confirms its path.
    ListItem* row = picker.lvwList->AddItem(QString(), QStringLiteral("標準"));
    row->SetTag(QStringLiteral("/p/Style/GDEFAULT.TLD"));
    picker.cmdCreate_Click();
    EXPECT_FALSE(picker.Edit());  // no row selected
    picker.lvwList->SetSelectedItem(row);
    row->SetSelected(true);
    picker.cmdCreate_Click();
    EXPECT_TRUE(picker.Edit());
    EXPECT_EQ(picker.FileTemplate(), QStringLiteral("/p/Style/GDEFAULT.TLD"));
    picker.cmdCancel_Click();
    EXPECT_FALSE(picker.Edit());
    EXPECT_EQ(picker.FileTemplate(), QString());
}
