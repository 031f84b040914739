// The component commands against classes of our own in the component factory: a missing wizard,
// the geology import's reopen, the management editor's work name, the launcher and the label host.
#include "tests/commands/CommandsTestEnv.h"

#include "common/ComponentFactory.h"
#include "common/IBoringImport.h"
#include "common/IIVStart.h"
#include "common/ILabelEditor.h"
#include "common/IManageInfo.h"
#include "common/IPhotoImport.h"
#include "common/IXMLImport.h"
#include "common/basRegCtrl2.h"
#include "main/mainwindow/mdlIV.h"
#include "main/mainwindow/AuxWindows.h"
#include "manageinfo/face/DvMNINF2Library.h"
#include "manageinfo/state/ManagementEditor.h"
#include "manageinfo/state/mdlDv1DB.h"
#include "main/mainwindow/frmLabelPrintDummy.h"
#include "label/designer/DesignerState.h"
#include "label/designer/frmDesign.h"
#include "label/face/DvLBL2Library.h"
#include "label/state/LibraryState.h"
#include "main/mainwindow/frmMain.h"
#include "main/mainwindow/frmSelectFileTemplate.h"
#include "common/mdlAppCommon.h"
#include "mastereditor/DvMSTED2Library.h"
#include "mastereditor/frmLineText1.h"
#include "photolaunch/DvIVED2Library.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Workspace.h"
#include "platform/dao/Database.h"
#include "platform/ui/ListView.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/TreeView.h"
#include "taskdb/ImportJournal.h"
#include "tests/support/TestSupport.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "xmltools/face/DvXMLD2Library.h"
#include "xmltools/import/frmImportXML.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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

// The photo wizard, which writes into the task it is given: it finds the task held, yet its run takes
// the task over.
class FakePhotoImport : public IPhotoImport {
public:
    qint32 ReadType() const override { return type_; }
    void SetReadType(qint32 type) override { type_ = type; }
    QString CurrentEditDvFile() const override { return file_; }
    void SetCurrentEditDvFile(const QString& path) override { file_ = path; }
    void StartWizard(QWidget*) override {
        gSeenKojiFile = file_;
        gTaskOpenDuringWizard = bool(mdlDBAccess::GetTaskDatabase());
        const QString task = QFileInfo(file_).absolutePath();
        gHeldDuringWizard = !ImportJournal::LiveRun(task).isEmpty();
        QString failure;
        gRunTookTheTaskOver = ImportJournal::TakeForWriting(task, QStringLiteral("写真の追加"), failure).Held();
    }
    QString ThisFile() const override { return QString(); }
    static inline bool gHeldDuringWizard = false;
    static inline bool gRunTookTheTaskOver = false;

private:
    qint32 type_ = 0;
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

TEST_F(TaskTest, GeologyImportLendsTheTaskAndTakesItBackWhenCancelled) {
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

    // The geology wizard's own tick (OpenFileBoring, stored as "False"/"True") decides, whatever the
    // delivery wizard's OpenFile says: cleared, the written task is not opened and the closed one
    // comes back.
    const QString other = DvTest::TempDir() + QStringLiteral("/tasks/other");
    ASSERT_TRUE(mdlDBAccess::CreateTaskFolder(other));
    mdlDBAccess::OpenTask(task);
    gWrittenTask = other;
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, "Import", "OpenFile", QStringLiteral("True"));
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, "Import", "OpenFileBoring", QStringLiteral("False"));
    form.RunBoringImport();
    EXPECT_EQ(QDir(mdlDBAccess::GetTaskFolder()), QDir(task));
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, "Import", "OpenFile", QStringLiteral("False"));
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, "Import", "OpenFileBoring", QStringLiteral("True"));
    form.RunBoringImport();
    EXPECT_EQ(QDir(mdlDBAccess::GetTaskFolder()), QDir(other));
    ComponentFactory::Unregister(QStringLiteral("DvXMLD2.BoringImport"));
}

// Both photo wizards may write into the open task: while they run the window's database is closed
// and its hold of the task kept, so that no other program takes the task, and the wizard's run takes
// the task over from that hold; after them the window has its task back.
TEST_F(TaskTest, PhotoImportsAreLentTheTaskAndGiveItBack) {
    ComponentFactory::Register(QStringLiteral("DvXMLD2.PhotoImport"), [] { return new FakePhotoImport; });
    frmMain form;
    form.OpenTaskFolder(task);
    const QString design = mdlDBAccess::GetTaskDatabasePath();
    for (const bool ivData : {false, true}) {
        SCOPED_TRACE(ivData ? "photo product's data" : "photo XML");
        EXPECT_FALSE(ImportJournal::LiveRun(task).isEmpty()) << "the open window holds its task";
        gSeenKojiFile.clear();
        gTaskOpenDuringWizard = true;
        FakePhotoImport::gHeldDuringWizard = false;
        FakePhotoImport::gRunTookTheTaskOver = false;
        if (ivData)
            form.RunIVDataImport();
        else
            form.RunPhotoXmlImport();
        EXPECT_EQ(gSeenKojiFile, design);
        EXPECT_FALSE(gTaskOpenDuringWizard);
        EXPECT_TRUE(FakePhotoImport::gHeldDuringWizard);
        EXPECT_TRUE(FakePhotoImport::gRunTookTheTaskOver);
        EXPECT_EQ(QDir(mdlDBAccess::GetTaskFolder()), QDir(task));
    }
    ComponentFactory::Unregister(QStringLiteral("DvXMLD2.PhotoImport"));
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

namespace {

// An editor window that reports what it was given and closes once it is shown.
class SeenEditor : public DvMNINF2::ManagementEditor {
public:
    using ManagementEditor::ManagementEditor;
    static inline qint32 cursor = -1;
    static inline bool libraryHadTheTask = false;
    QString FormName() const override { return QStringLiteral("frmGyomuInfo"); }
    bool LoadForm() override {
        libraryHadTheTask = bool(DvMNINF2::mdlDv1DB::GetTaskDatabase());
        return true;
    }
    void SetFocusPos(qint32& position) override { cursor = position; }
    bool Edit() const override { return false; }

protected:
    void showEvent(QShowEvent*) override { QTimer::singleShot(0, this, &QDialog::reject); }
};

}  // namespace

TEST_F(TaskTest, ManagementInfoOpensTheEditorThroughTheRegisteredClass) {
    DvMNINF2::RegisterLibrary();
    // The template's editions choose one of the work editors.
    for (const char* name : {"frmGyomuInfo", "frmGyomuInfo2"})
        DvMNINF2::EditorForms::Register(QLatin1String(name), [](QWidget* owner) { return new SeenEditor(owner); });
    frmMain form;
    form.OpenTaskFolder(task);
    form.ShowManagementInfo(13);
    EXPECT_EQ(SeenEditor::cursor, 13);
    EXPECT_TRUE(SeenEditor::libraryHadTheTask);
    EXPECT_TRUE(bool(mdlDBAccess::GetTaskDatabase()));  // the main program has its task back
    EXPECT_FALSE(bool(DvMNINF2::mdlDv1DB::GetTaskDatabase()));
    for (const char* name : {"frmGyomuInfo", "frmGyomuInfo2"})
        DvMNINF2::EditorForms::Register(QLatin1String(name), nullptr);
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

TEST_F(TaskTest, LabelCommandOpensTheRegisteredDesignerAndHearsItClose) {
    DvLBL2::RegisterLibrary();
    frmMain form;
    form.OpenTaskFolder(task);
    // The designer's layout list, shown at its first activation, is cancelled.
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    cancel.start(5);
    form.PrintDiscLabel();
    ASSERT_TRUE(form.mLabelPrint);
    DvLBL2::frmDesign* designer = nullptr;
    DvTest::WaitUntil(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<DvLBL2::frmDesign*>(w); d && d->isVisible())
                    designer = d;
            // Its first activation makes it the designer in use and offers the layout list.
            return designer && DvLBL2::DesignerState::ActiveDesigner == designer && !QApplication::activeModalWidget();
        },
        "the designer's first activation");
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(DvLBL2::WorkFolder, QDir(task).absolutePath() + QLatin1Char('/'));
    EXPECT_FALSE(form.centralWidget()->isEnabled());
    designer->close();
    DvTest::WaitUntil([&] { return !form.mLabelPrint && form.centralWidget()->isEnabled(); },
                      "the window to hear the designer close");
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

// The candidate command opens the design-services lists on the user's copy of the design master: a
// name added there is read by the program afterwards, and the program folder's original is untouched.
TEST_F(TaskTest, CandidateCommandSavesIntoTheUsersCopyOfTheDesignMaster) {
    DvMSTED2::RegisterLibrary();
    frmMain form;
    form.OpenTaskFolder(task);
    bool editorShown = false;
    bool done = false;
    // The command runs on a later turn of the event loop: the editor is looked for until it shows.
    QTimer poller;
    poller.setInterval(10);
    QObject::connect(&poller, &QTimer::timeout, [&] {
        QWidget* editor = QApplication::activeModalWidget();
        if (!editor)
            return;
        poller.stop();
        editorShown = editor->objectName() == QLatin1String("frmCandidateDsgn");
        auto* add = editor->findChild<QPushButton*>(QStringLiteral("cmdAdd"));
        auto* ok = editor->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        if (add && ok) {
            QTimer::singleShot(0, [] {
                auto* line = qobject_cast<DvMSTED2::frmLineText1*>(QApplication::activeModalWidget());
                ASSERT_NE(line, nullptr);
                line->chkContinue->setChecked(false);
                QTest::keyClicks(line->txtName, QStringLiteral("user copy"));
                QTest::keyClick(line->txtName, Qt::Key_Return);
            });
            QTest::mouseClick(add, Qt::LeftButton);
            QTest::mouseClick(ok, Qt::LeftButton);
        }
        if (editor->isVisible())
            editor->close();
        done = true;
    });
    poller.start();
    form.HandleToolClick(QStringLiteral("TOOL_CANDIDATE"));
    DvTest::WaitUntil([&] { return done; }, "the candidate editor to open and close");
    poller.stop();
    EXPECT_TRUE(editorShown);
    ComponentFactory::Unregister(QStringLiteral("DvMasterEditor2.MasterEditor"));

    auto names = [](const QString& path) {
        QStringList found;
        dao::Database db = dao::DBEngine::OpenDatabase(path, false, true);
        EXPECT_TRUE(bool(db)) << qPrintable(path);
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Name FROM tShisetsu ORDER BY viewno"));
        for (; rs && !rs.Eof(); rs.MoveNext())
            found << rs.Value(QStringLiteral("Name")).toString();
        db.Close();
        return found;
    };
    const QString copy = mdlAppCommon::ProgramFileForWriting(QStringLiteral("Data/DsgnInfo.dat"));
    EXPECT_NE(QDir(QFileInfo(copy).absolutePath()), QDir(mdlAppCommon::GetAppPath() + QStringLiteral("/Data")));
    EXPECT_TRUE(names(copy).contains(QStringLiteral("user copy")));
    EXPECT_FALSE(
        names(mdlAppCommon::GetAppPath() + QStringLiteral("/Data/DsgnInfo.dat")).contains(QStringLiteral("user copy")));
    // The program reads the copy again, read-only.
    EXPECT_TRUE(bool(mdlDBAccess::GetDesignMasterDatabase()));
    EXPECT_EQ(QFileInfo(mdlDBAccess::GetDesignMasterPath()).canonicalFilePath(), QFileInfo(copy).canonicalFilePath());
}

// The photo command reaches the launcher, which finds no product here: its own not-found box.
TEST_F(TaskTest, PhotoCommandWithoutAProductShowsTheLaunchersNotFoundBox) {
    DvIVED2::RegisterLibrary();
    frmMain form;
    form.OpenTaskFolder(task);
    mdlIV::ReleaseLauncher();
    form.HandleToolClick(QStringLiteral("TOOL_PHOTO"));
    DvTest::RunQueuedSteps({form.tmrTools});
    const QStringList shown = DvTest::ShownMessages();
    EXPECT_EQ(shown.value(shown.size() - 1),
              QStringLiteral("Imvara が見つかりませんでした。最新の Imvara をインストールして下さい。"));
    EXPECT_FALSE(mdlIV::IsIVProductBusy());
    mdlIV::ReleaseLauncher();
    ComponentFactory::Unregister(QStringLiteral("DvIVStart2.IVStart"));
}

namespace {

// The import class as the main window sees it once its wizard has written a task.
QString gImportedTask;

class FinishedXMLImport : public IXMLImport {
public:
    void StartWizard(QWidget*) override {}
    QString ThisFile() const override { return gImportedTask; }
};

// The delivery import wizard driven as the user does it, up to its last page, where the tick
// "読み込んだデータを開く" is set as wanted before Finish.
void ImportThroughTheWizard(const QString& index, const QString& target, bool openTask) {
    FileDialogs::SetAnswerer([index](const FileDialogs::Request&, bool) { return QStringList{index}; });
    DvXMLD2::frmImportXML wizard;
    wizard.show();
    QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
    QTest::mouseClick(wizard.cmdSelect, Qt::LeftButton);
    FileDialogs::ClearAnswerer();
    QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
    wizard.txtSaveTo->clear();
    QTest::keyClicks(wizard.txtSaveTo, target);
    QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);  // the creation question: Yes
    QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);  // the run
    ASSERT_EQ(wizard.Page(), 6);
    ASSERT_TRUE(wizard.chkOpenThisFile->isChecked()) << "ticked when the last page comes";
    if (!openTask)
        QTest::mouseClick(wizard.chkOpenThisFile, Qt::LeftButton, {}, QPoint(8, wizard.chkOpenThisFile->height() / 2));
    EXPECT_EQ(wizard.chkOpenThisFile->isChecked(), openTask);
    QTest::mouseClick(wizard.cmdCancel, Qt::LeftButton);  // 完了(&F)
    gImportedTask = wizard.FolderSaveTo();
}

}  // namespace

TEST_F(TaskTest, TheImportWizardsTickOpensTheImportedTask) {
    const QString medium = DvTest::TempDir() + QStringLiteral("/medium");
    QDir().mkpath(medium);
    QFile index(medium + QStringLiteral("/INDEX_D.XML"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                               "<gyomudata DTD_version=\"03\"><基礎情報><メディア番号>1</メディア番号>"
                               "<メディア総枚数>1</メディア総枚数><適用要領基準>土木200406-01</適用要領基準></基礎情報>"
                               "<業務件名等><業務名称>取込業務</業務名称></業務件名等></gyomudata>")
                    .toUtf8());
    index.close();
    DvXMLD2::RegisterLibrary();  // the readers the run makes by class identifier
    ComponentFactory::Register(QStringLiteral("DvXMLD2.XMLImport"), [] { return new FinishedXMLImport; });
    // The index names no part folder, so the run asks for no part; a prompt would be answered 無視.
    int prompts = 0;
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider([&prompts](const DvDCD2::mdlAppCommon::ReplaceDiskRequest& r) {
        ++prompts;
        return DvDCD2::mdlAppCommon::AnswerIgnore(r);
    });
    frmMain form;
    form.OpenTaskFolder(task);
    struct Case {
        const char* folder;
        bool tick;
    } cases[] = {{"/imported-no", false}, {"/imported-yes", true}};
    for (const Case& c : cases) {
        const QString target = DvTest::TempDir() + QString::fromLatin1(c.folder);
        ImportThroughTheWizard(index.fileName(), target, c.tick);
        ASSERT_TRUE(QFileInfo::exists(target + QStringLiteral("/design.dt"))) << c.folder;
        form.RunXmlImport();
        EXPECT_EQ(QDir(mdlDBAccess::GetTaskFolder()) == QDir(target), c.tick) << c.folder;
    }
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider(nullptr);
    EXPECT_EQ(prompts, 0);
    ComponentFactory::Unregister(QStringLiteral("DvXMLD2.XMLImport"));
}
