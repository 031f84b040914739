// The division and confirmation dialogs, the wizard's pages and checks, and the data-check entry.
#include "tests/export/ExportTestEnv.h"

#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/FileDialogs.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowChecks.h"
#include "common/ComponentFactory.h"
#include "datacheck/face/DataCheck.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/mdlDBAccess.h"
#include "xmltools/face/DvXMLD2Library.h"
#include "xmltools/face/XMLCheck.h"
#include "xmltools/shared/frmConfirm.h"
#include "xmltools/export/frmExportDivide.h"
#include "xmltools/export/frmExportXML.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

#include <unistd.h>

using namespace DvXMLD2;

namespace {

void SetCodes(const QString& task, qint32 indexD, qint32 photo) {
    DvD20::mdlDBAccess::State state(false);
    DvD20::mdlDBAccess::StateScope scope(state);
    DvD20::mdlDBAccess::InitDatabaseEngine(false);
    ASSERT_TRUE(DvD20::mdlDBAccess::OpenTask(task));
    DvD20::AppliedStandards codes = DvD20::mdlDBAccess::GetAppliedStandards();
    codes.IndexD = indexD;
    codes.Photo = photo;
    DvD20::mdlDBAccess::SetAppliedStandards(codes);
    DvD20::mdlDBAccess::CloseTask();
    DvD20::mdlDBAccess::ReleaseDatabases();
}

// The wizard on the task, which is given a work record, with the parts of the given numbers ticked
// alone; the fake writers in place.
void StartWizardOn(frmExportXML& wizard, const QString& task, const QList<int>& ticked) {
    const QString db = task + QStringLiteral("/design.dt");
    Exec(db, QStringLiteral("INSERT INTO tGYOMU (ID, GyomuName) VALUES (1, '業務')"));
    ExportFakes::RegisterAll();
    wizard.SetCurrentEditDvFile(db);
    wizard.Initialize();
    for (int i = 1; i < 6; ++i)
        wizard.chkPart[i]->setChecked(ticked.contains(i));
}

// The wizard driven through its pages into target with the report part ticked, whose writer fails.
void RunWithAFailingReport(frmExportXML& wizard, const QString& task, const QString& target) {
    ExportFakes::Scripts()[QStringLiteral("CExportXMLREPORT_03")].create = false;
    StartWizardOn(wizard, task, {1});
    frmConfirm::SetHeadlessAnswerer([](const QString&, qint32) { return 1; });  // 無視(&I)
    for (int page = 1; page < 4; ++page)
        wizard.GoNext();
    frmConfirm::SetHeadlessAnswerer({});
    ASSERT_EQ(wizard.CurrentPage(), 4);
    wizard.txtSaveFolder->setText(target);
    wizard.GoNext();
    wizard.optNoDivide->setChecked(true);
    wizard.GoNext();
    wizard.GoNext();
}

// The wizard, shown, driven by clicks to the page after the check of the task; each box of the check
// is shown, looked at and answered by a click on 無視(&I). The boxes' messages in their order; cut takes
// the texts they show cut (a message, wrapped as it is, among them).
QStringList ClickThroughTheCheck(frmExportXML& wizard, QStringList* cut) {
    wizard.show();
    wizard.activateWindow();
    QApplication::setActiveWindow(&wizard);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&wizard, 60000));
    MsgBox::ClearAnswerer();
    MsgBox::SetWindowsOffscreen(true);
    QStringList shown;
    DvTest::PollingAction answer([&] {
        auto* box = qobject_cast<frmConfirm*>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            shown << box->lblMessage->text();
            EXPECT_FALSE(DvTest::IsAllBlack(DvTest::ShownPicture(box)));
            *cut << DvTest::CutTexts(box) << DvTest::CutWrappedTexts(box);
            QTest::mouseClick(box->cmdButton[1], Qt::LeftButton);  // 無視(&I)
        }
        return false;  // every box of the check is answered
    });
    for (int page = 1; page < 4; ++page)
        QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
    MsgBox::SetWindowsOffscreen(false);
    DvTest::InstallAnswerer();
    return shown;
}

QStringList Leftovers() {
    return QDir(QDir::tempPath()).entryList({QStringLiteral("DataCheck*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
}

}  // namespace

TEST(ExportDialogs, DivisionDialogClampsItsFieldsAndFollowsItsList) {
    frmExportDivide dialog;
    dialog.SetDiskSize(640);
    dialog.SetSectorSize(2048);
    EXPECT_EQ(dialog.cboDivide->currentText(), QStringLiteral("カスタマイズ"));
    EXPECT_EQ(dialog.txtDiskSize->text(), QStringLiteral("640"));
    dialog.txtDiskSize->setText(QStringLiteral("5000"));
    dialog.ApplyLimits(dialog.txtDiskSize);
    EXPECT_EQ(dialog.txtDiskSize->text(), QStringLiteral("2048"));
    dialog.txtSectorSize->setText(QStringLiteral("100"));
    dialog.ApplyLimits(dialog.txtSectorSize);
    EXPECT_EQ(dialog.txtSectorSize->text(), QStringLiteral("512"));

    dialog.cboDivide->setCurrentIndex(3);  // MO (640MB)
    EXPECT_EQ(dialog.cboDivide->currentIndex(), 3) << "choosing an entry keeps it";
    EXPECT_EQ(dialog.txtDiskSize->text(), QStringLiteral("620"));
    EXPECT_EQ(dialog.txtSectorSize->text(), QStringLiteral("2048"));
    dialog.spnDiskSize->stepUp();
    EXPECT_EQ(dialog.cboDivide->currentText(), QStringLiteral("カスタマイズ")) << "turning a spin control";
    EXPECT_EQ(dialog.txtDiskSize->text(), QStringLiteral("621"));

    dialog.reject();
    EXPECT_FALSE(dialog.Edit());
    dialog.cmdOK->click();
    EXPECT_TRUE(dialog.Edit());
    EXPECT_EQ(dialog.DiskSize(), 621);
    EXPECT_EQ(dialog.SectorSize(), 2048);
}

TEST(ExportDialogs, ConfirmationButtonSetsAndTheirCancelButton) {
    frmConfirm confirm;
    const struct {
        qint32 type;
        QStringList captions;
        qint32 cancel;
    } cases[] = {
        {0,
         {QStringLiteral("すべて無視(&Y)"), QStringLiteral("無視(&I)"), QStringLiteral("再試行(&R)"),
          QStringLiteral("中止(&A)")},
         3},
        {1, {QStringLiteral("無視(&I)"), QStringLiteral("中止(&A)")}, 1},
        {2, {QStringLiteral("すべて無視(&Y)"), QStringLiteral("無視(&I)"), QStringLiteral("中止(&A)")}, 2},
        {7,
         {QStringLiteral("すべて無視(&Y)"), QStringLiteral("無視(&I)"), QStringLiteral("再試行(&R)"),
          QStringLiteral("中止(&A)")},
         3},
    };
    for (const auto& c : cases) {
        confirm.SetBtnType(c.type);
        EXPECT_EQ(confirm.Button(), c.cancel) << c.type;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(!confirm.cmdButton[i]->isHidden(), i < c.captions.size()) << c.type << " " << i;
            if (i < c.captions.size()) {
                EXPECT_EQ(confirm.cmdButton[i]->text(), c.captions[i]);
            }
        }
        EXPECT_EQ(confirm.ShowModal(), c.cancel) << "unanswered: the cancel button";
        confirm.cmdButton[0]->click();
        EXPECT_EQ(confirm.Button(), 0);
        confirm.reject();  // Esc or the close box
        EXPECT_EQ(confirm.Button(), c.cancel);
    }
}

TEST_F(ExportTest, WizardReadsTheTaskAndSetsItsOptionsByEdition) {
    const QString db = task + QStringLiteral("/design.dt");
    Exec(db, QStringLiteral("INSERT INTO tGYOMU (ID, GyomuName, OrderName, GyomuBegin, GyomuEnd) VALUES (1, '業務', "
                            "'発注', '20070401', '20080331')"));
    frmExportXML wizard;
    wizard.SetCurrentEditDvFile(db);
    ASSERT_TRUE(wizard.Initialize());
    EXPECT_TRUE(wizard.optCurrentTask->isChecked());
    EXPECT_EQ(wizard.lblBegin->text(), QStringLiteral("2007/04/01"));
    EXPECT_TRUE(wizard.chkStyleSheet->isChecked());
    EXPECT_FALSE(wizard.chkStyleSheetEx->isChecked());
    EXPECT_TRUE(wizard.chkPhoto04->isChecked()) << "photo code 9 from 2007/04/01";
    EXPECT_TRUE(wizard.txtMediaInfo->isHidden());

    SetCodes(task, 1, 2);
    ASSERT_TRUE(wizard.LoadTaskInfo(db));
    EXPECT_FALSE(wizard.chkStyleSheet->isEnabled());
    EXPECT_FALSE(wizard.chkStyleSheet->isChecked());
    EXPECT_FALSE(wizard.lblStyleNote->isHidden());
    EXPECT_FALSE(wizard.txtMediaInfo->isHidden());
    EXPECT_TRUE(wizard.chkPhoto04->isHidden());

    SetCodes(task, 3, 9);
    EXPECT_FALSE(wizard.LoadTaskInfo(db)) << "index code 3 is not exported";
    EXPECT_TRUE(wizard.txtTaskFile->text().isEmpty());
    frmExportXML other;
    other.SetCurrentEditDvFile(db);
    other.Initialize();
    EXPECT_TRUE(other.optOtherTask->isChecked());
    EXPECT_FALSE(other.optCurrentTask->isEnabled());
}

// The tasks the program makes, as the wizard meets them: the geology import's new task holds no work
// record, a task of the test driver neither a work record nor the applied standards (none until the
// program opens it). Each is taken, with its work information empty, and exported through the pages
// as the user drives them. (Before, both were refused: "現在、編集中の業務データを選択する" greyed and
// "次へ" disabled on the task page.)
TEST(ExportWizardTasks, TakesTheTasksTheProgramMakesThroughItsPages) {
    DvTest::RestoreProgramFolder();
    const QString temp = DvTest::TempDir();
    DvTest::WriteFile(QStringLiteral("m/BORING/BORING.XML"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BORING DTD_version=\"1.40\"><ボーリング情報>"
                      "<ボーリング名>B</ボーリング名></ボーリング情報></BORING>");
    const DvTest::ToolRun geology = DvTest::RunDvtool(
        {QStringLiteral("import"), QStringLiteral("boring"), temp + QStringLiteral("/m/BORING/BORING.XML"),
         temp + QStringLiteral("/geology"), QStringLiteral("--question"), QStringLiteral("yes"),
         QStringLiteral("--prompt"), QStringLiteral("ignore")});
    ASSERT_EQ(geology.code, 0) << qPrintable(geology.err);
    const DvTest::ToolRun created =
        DvTest::RunDvtool({QStringLiteral("task"), QStringLiteral("create"), temp + QStringLiteral("/created")});
    ASSERT_EQ(created.code, 0) << qPrintable(created.err);
    RegisterLibrary();
    const struct {
        const char* folder;
        bool styleSheets;  // the 2004 index edition: a new task's default; the geology import's is 2001
    } cases[] = {{"geology", false}, {"created", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString task = temp + QLatin1Char('/') + QLatin1String(c.folder);
        const QString out = temp + QStringLiteral("/out-") + QLatin1String(c.folder);
        ASSERT_TRUE(QDir().mkpath(out));
        frmExportXML wizard;
        wizard.SetCurrentEditDvFile(task + QStringLiteral("/design.dt"));
        ASSERT_TRUE(wizard.Initialize());
        wizard.show();
        EXPECT_TRUE(wizard.optCurrentTask->isEnabled());
        EXPECT_TRUE(wizard.optCurrentTask->isChecked());
        QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
        ASSERT_EQ(wizard.CurrentPage(), 2);
        EXPECT_TRUE(wizard.cmdNext->isEnabled());
        EXPECT_EQ(wizard.txtTaskFile->text(), task + QStringLiteral("/design.dt"));
        EXPECT_TRUE(wizard.lblWorkName->text().isEmpty());
        EXPECT_TRUE(wizard.lblBegin->text().isEmpty());
        QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
        ASSERT_EQ(wizard.CurrentPage(), 3) << "past the task page";
        EXPECT_EQ(wizard.chkStyleSheet->isEnabled(), c.styleSheets);
        QTest::mouseClick(wizard.cmdClearAll, Qt::LeftButton);  // the index file alone
        QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
        ASSERT_EQ(wizard.CurrentPage(), 4);
        wizard.txtSaveFolder->setText(out);
        QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
        ASSERT_EQ(wizard.CurrentPage(), 5);
        // On the button's mark: a click beside its text does not reach it.
        QTest::mouseClick(wizard.optNoDivide, Qt::LeftButton, {}, QPoint(8, wizard.optNoDivide->height() / 2));
        ASSERT_TRUE(wizard.optNoDivide->isChecked());
        QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
        ASSERT_EQ(wizard.CurrentPage(), 6);
        EXPECT_TRUE(wizard.txtSummary->toPlainText().startsWith(QStringLiteral("業務名称 : \n発注機関 : \n")));
        QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
        ASSERT_EQ(wizard.CurrentPage(), 8);
        EXPECT_EQ(wizard.ResultText(), QStringLiteral("提出データの作成は正常に終了しました。"));
        EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/INDEX_D.XML")))
            << qPrintable(DvTest::Snapshot(out).join("\n"));
        wizard.hide();
    }
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty()) << qPrintable(DvTest::ShownMessages().join(QLatin1Char('\n')));
}

// The wizard's last page names a photograph the export left out because it stands in no folder, the
// page driven by its buttons; the medium holds the other photograph. (Before, the page said the run
// ended normally, and the photograph was gone without a word.)
TEST(ExportWizardTasks, TheLastPageNamesAPhotographInNoFolder) {
    DvTest::RestoreProgramFolder();
    const QString temp = DvTest::TempDir();
    const QString task = temp + QStringLiteral("/task");
    const QString out = temp + QStringLiteral("/out");
    ASSERT_EQ(DvTest::RunDvtool({QStringLiteral("task"), QStringLiteral("create"), task}).code, 0);
    for (const char* picture : {"task/PHOTO/PIC/P0000001.JPG", "task/PHOTO/PIC/P0000002.JPG"})
        DvTest::WriteFile(QLatin1String(picture), "picture");
    const QString photoDb = task + QStringLiteral("/photo.dt");
    Exec(photoDb, QStringLiteral("INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) "
                                 "VALUES (1, 0, 1, 'F', 1)"));
    Exec(photoDb, QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, "
                                 "PicFileTitle, FlagsXMLExport) VALUES (1, '1', 1, 1, 'P0000001.JPG', '載る写真', 1), "
                                 "(2, '2', 0, 2, 'P0000002.JPG', '外れた写真', 1)"));
    ASSERT_TRUE(QDir().mkpath(out));
    RegisterLibrary();
    frmExportXML wizard;
    wizard.SetCurrentEditDvFile(task + QStringLiteral("/design.dt"));
    ASSERT_TRUE(wizard.Initialize());
    wizard.show();
    QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
    QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
    ASSERT_EQ(wizard.CurrentPage(), 3);
    QTest::mouseClick(wizard.cmdClearAll, Qt::LeftButton);
    QTest::mouseClick(wizard.chkPart[3], Qt::LeftButton);  // the photographs alone
    ASSERT_TRUE(wizard.chkPart[3]->isChecked());
    QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
    ASSERT_EQ(wizard.CurrentPage(), 4);
    wizard.txtSaveFolder->setText(out);
    QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
    ASSERT_EQ(wizard.CurrentPage(), 5);
    QTest::mouseClick(wizard.optNoDivide, Qt::LeftButton, {}, QPoint(8, wizard.optNoDivide->height() / 2));
    QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
    ASSERT_EQ(wizard.CurrentPage(), 6);
    QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
    ASSERT_EQ(wizard.CurrentPage(), 8);
    const QString named = QStringLiteral("写真 '外れた写真' (シリアル番号 2) はどの写真フォルダにも属していないため、"
                                         "提出データに含めませんでした。");
    EXPECT_TRUE(wizard.txtResult->toPlainText().contains(named)) << qPrintable(wizard.txtResult->toPlainText());
    EXPECT_EQ(DvTest::CutTexts(&wizard), QStringList());
    EXPECT_EQ(QDir(out + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files),
              QStringList{QStringLiteral("P0000001.JPG")});
    wizard.hide();
}

// A task chosen with "選択(&S)..." is said to be unreadable only when it is: a task the program made is
// taken without a word, a task whose import into a new task never ended is named so, and a file that
// is no task database of this release gets the message about a broken file. (Before, the geology
// import's new task was called broken.)
TEST(ExportWizardTasks, ChosenTaskIsCalledBrokenOnlyWhenItIs) {
    DvTest::RestoreProgramFolder();
    const QString temp = DvTest::TempDir();
    const QString broken = QStringLiteral(
        "ファイルを正しく読み込めません。製品バージョンが異なるかファイルが破損している可能性があります。");
    ASSERT_EQ(DvTest::RunDvtool({QStringLiteral("task"), QStringLiteral("create"), temp + QStringLiteral("/t")}).code,
              0);
    DvTest::CopyFolder(temp + QStringLiteral("/t"), temp + QStringLiteral("/unfinished"));
    ASSERT_TRUE(DvD20::ImportJournal::MarkIncomplete(temp + QStringLiteral("/unfinished")));
    DvTest::CopyFolder(temp + QStringLiteral("/t"), temp + QStringLiteral("/newer"));
    Exec(temp + QStringLiteral("/newer/design.dt"), QStringLiteral("UPDATE tSYSINFO SET Minor = 1"));
    DvTest::WriteFile(QStringLiteral("junk/design.dt"), "not a database");
    const struct {
        const char* folder;
        QString said;  // empty: taken
    } cases[] = {{"t", QString()},
                 {"unfinished", DvD20::ImportJournal::IncompleteTaskMessage()},
                 {"newer", broken},
                 {"junk", broken}};
    frmExportXML wizard;
    ASSERT_TRUE(wizard.Initialize());
    wizard.show();
    EXPECT_TRUE(wizard.optOtherTask->isChecked()) << "no task open";
    QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
    ASSERT_EQ(wizard.CurrentPage(), 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString path = temp + QLatin1Char('/') + QLatin1String(c.folder) + QStringLiteral("/design.dt");
        FileDialogs::SetAnswerer([path](const FileDialogs::Request&, bool) { return QStringList{path}; });
        const qsizetype shown = DvTest::ShownMessages().size();
        QTest::mouseClick(wizard.cmdSelectTask, Qt::LeftButton);
        FileDialogs::ClearAnswerer();
        EXPECT_EQ(DvTest::ShownMessages().mid(shown).filter(c.said.isEmpty() ? broken : c.said).size(),
                  c.said.isEmpty() ? 0 : 1)
            << qPrintable(DvTest::ShownMessages().mid(shown).join(QLatin1Char('\n')));
        EXPECT_EQ(wizard.cmdNext->isEnabled(), c.said.isEmpty());
        EXPECT_EQ(wizard.txtTaskFile->text(), c.said.isEmpty() ? path : QString());
    }
}

TEST_F(ExportTest, WizardTargetChecksAndDefault) {
    frmExportXML wizard;
    const struct {
        QString text;
        bool silentPass;
    } cases[] = {
        {QString(), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("relative/folder"), false},
        {QStringLiteral("/a:b"), false},
        {QStringLiteral("C:\\x"), false},
        {QStringLiteral("/x|y"), false},
        {out, true},
        {out + QStringLiteral("/not/yet"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wizard.ValidateSaveFolder(c.text, true), c.silentPass) << qPrintable(c.text);
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty()) << "silent";

    DvTest::WriteFile(QStringLiteral("out/PHOTO/x.jpg"), QByteArray("x"));
    EXPECT_FALSE(wizard.ValidateSaveFolder(out + QStringLiteral("/PHOTO"), false)) << "tested through its parent";
    EXPECT_TRUE(DvTest::ShownMessages().last().endsWith(QStringLiteral("フォルダの中は空でないといけません。")));
    EXPECT_FALSE(wizard.ValidateSaveFolder(QStringLiteral("/a:b"), false));
    EXPECT_EQ(DvTest::ShownMessages().last(),
              QStringLiteral("フォルダ名には次の文字は使えません。\r\n \\ : , ; * \" < > |"));

    const QString fresh = DvTest::TempDir() + QStringLiteral("/new/deep");
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    EXPECT_TRUE(wizard.ValidateSaveFolder(fresh, false));
    EXPECT_TRUE(QFileInfo(fresh).isDir());

    wizard.txtSaveFolder->setText(DvTest::TempDir());
    EXPECT_EQ(wizard.DefaultTarget(), DvTest::TempDir() + QStringLiteral("/提出データ"));
    QDir().mkpath(DvTest::TempDir() + QStringLiteral("/提出データ"));
    EXPECT_EQ(wizard.DefaultTarget(), DvTest::TempDir() + QStringLiteral("/提出データ1"));
}

TEST_F(ExportTest, WizardHistoryKeepsTheLastTen) {
    frmExportXML wizard;
    for (int i = 0; i < 11; ++i)
        wizard.WriteExportLog();
    QFile log(frmExportXML::ExportLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 11);
    EXPECT_EQ(lines.first(), QStringLiteral("10"));
}

TEST_F(ExportTest, WizardCheckOfTheTaskData) {
    const QString db = task + QStringLiteral("/design.dt");
    Exec(db, QStringLiteral("INSERT INTO tGYOMU (ID, GyomuName) VALUES (1, '業務')"));
    Exec(db, QStringLiteral("INSERT INTO tDRAWING (zumenid, ZumenFileName, OutputFileName) VALUES (1, 'a.p21', "
                            "'D1.P21'), (2, 'b.p21', 'D1.P21'), (3, 'c.p21', '')"));
    TaskFile(QStringLiteral("DRAWING/a.p21"), 1);
    TaskFile(QStringLiteral("DRAWING/b.p21"), 1);
    frmExportXML wizard;
    wizard.SetCurrentEditDvFile(db);
    wizard.Initialize();
    for (int i = 1; i < 6; ++i)
        wizard.chkPart[i]->setChecked(i == 2);
    QStringList asked;
    frmConfirm::SetHeadlessAnswerer([&](const QString& message, qint32) {
        asked << message;
        return 1;  // 無視(&I)
    });
    EXPECT_TRUE(wizard.CheckTaskData());
    EXPECT_EQ(asked, (QStringList{
                         QStringLiteral("図面に出力ファイル名が重複しているデータがあります。\r\n\r\nDRAWING/a.p21"),
                         QStringLiteral("図面に出力ファイル名の登録されてないデータがあります。\r\n\r\nDRAWING/c.p21"),
                         QStringLiteral("図面に登録されているファイルが見つかりません。\r\n\r\nDRAWING/c.p21")}));
    frmConfirm::SetHeadlessAnswerer([](const QString&, qint32) { return 2; });  // 中止(&A)
    EXPECT_FALSE(wizard.CheckTaskData());
    frmConfirm::SetHeadlessAnswerer({});

    // The estimate: registered files in 4096-byte units, missing ones nothing.
    EXPECT_EQ(wizard.EstimateNeedSize(), 2 * 4096);
}

// The estimate counts each photograph delivered with its reference drawings (read in one query, and
// found without regard to case), and neither of a photograph not delivered.
TEST_F(ExportTest, WizardEstimatesThePhotographsDeliveredWithTheirDrawings) {
    const QString db = task + QStringLiteral("/design.dt"), photoDb = task + QStringLiteral("/photo.dt");
    Exec(db, QStringLiteral("INSERT INTO tGYOMU (ID, GyomuName) VALUES (1, '業務')"));
    Exec(photoDb, QStringLiteral("INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) VALUES "
                                 "(1, 0, 1, 'F', 1)"));
    Exec(photoDb, QStringLiteral("INSERT INTO tPicInfo (PicInfoID, FolderID, PicFileName, FlagsXMLExport) VALUES "
                                 "(1, 1, 'P1.JPG', 1), (3, 1, 'P3.JPG', 0)"));
    Exec(photoDb, QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, DraFileName) VALUES (1, 3, 'D3.JPG'), "
                                 "(2, 1, 'D1.JPG')"));
    TaskFile(QStringLiteral("PHOTO/PIC/P1.JPG"), 5000);
    TaskFile(QStringLiteral("PHOTO/PIC/P3.JPG"), 5000);
    TaskFile(QStringLiteral("PHOTO/DRA/d1.jpg"), 100);
    TaskFile(QStringLiteral("PHOTO/DRA/D3.JPG"), 100);
    frmExportXML wizard;
    wizard.SetCurrentEditDvFile(db);
    wizard.Initialize();
    for (int i = 1; i < 6; ++i)
        wizard.chkPart[i]->setChecked(i == 3);
    EXPECT_EQ(wizard.EstimateNeedSize(), 1024 + 2 * 4096 + 4096);
}

// A boring whose exchange data (its title) the task lacks is a finding of the wizard's check: "無視"
// goes past it as past a missing registered file, "中止" stops there. (Before, the check said
// nothing, and the export named the absent file in BORING.XML.)
TEST_F(ExportTest, WizardCheckFindsABoringWithoutItsExchangeData) {
    const QString db = task + QStringLiteral("/design.dt");
    Exec(db, QStringLiteral("INSERT INTO tGYOMU (ID, GyomuName) VALUES (1, '業務')"));
    Exec(db, QStringLiteral("INSERT INTO tBORING (boringid, boringName, boringNo, BoringFile, vno) VALUES "
                            "(1, 'B-1', '1', 'BED0001.XML', 1), (2, 'B-2', '2', 'BED0002.XML', 2)"));
    Exec(db, QStringLiteral("INSERT INTO tBORING_DATA_A (dataid, boringNo, vno) VALUES (1, '1', 1)"));
    frmExportXML wizard;
    wizard.SetCurrentEditDvFile(db);
    wizard.Initialize();
    for (int i = 1; i < 6; ++i)
        wizard.chkPart[i]->setChecked(i == 5);
    const QString finding = QStringLiteral("ボーリング柱状図 'B-2' にはボーリング交換用データ(標題情報)がないため、"
                                           "ボーリング交換用データファイルを作成できません。");
    // The box names the file the boring's exchange data would be.
    const QString shown = finding + QStringLiteral("\r\n\r\nBORING/DATA/BED0002.XML");
    QStringList asked;
    frmConfirm::SetHeadlessAnswerer([&](const QString& message, qint32) {
        asked << message;
        return 1;  // 無視(&I)
    });
    EXPECT_TRUE(wizard.CheckTaskData());
    EXPECT_EQ(asked.count(shown), 1) << qPrintable(asked.join(QLatin1Char('\n')));
    frmConfirm::SetHeadlessAnswerer([&](const QString& message, qint32) {
        return message == shown ? 2 : 1;  // 中止(&A) at the boring
    });
    EXPECT_FALSE(wizard.CheckTaskData());
    frmConfirm::SetHeadlessAnswerer({});
}

// The check also finds a registered file the export could not deliver (one that cannot be read, one
// whose name gives no delivered name), takes a task without a photo database for one without
// photographs (the user may go on), and says in a box what it could not read. (Before, a task without a
// photo database, and one whose photo database or tables could not be read, stopped the wizard without a
// word.)
TEST_F(ExportTest, WizardCheckFindsFilesTheExportCannotDeliverAndSaysWhatItCannotRead) {
    const QString db = task + QStringLiteral("/design.dt");
    Exec(db, QStringLiteral("INSERT INTO tGYOMU (ID, GyomuName) VALUES (1, '業務')"));
    Exec(db, QStringLiteral("INSERT INTO tREPORT (reportid, ReportName, reportfilename) VALUES (1, 'r', 'r.pdf'), "
                            "(2, 's', 'memo')"));
    const QString readable = TaskFile(QStringLiteral("REPORT/r.pdf"), 1);
    TaskFile(QStringLiteral("REPORT/memo"), 1);
    ASSERT_TRUE(QFile::remove(task + QStringLiteral("/photo.dt")));
    frmExportXML wizard;
    wizard.SetCurrentEditDvFile(db);
    wizard.Initialize();
    for (int i = 1; i < 6; ++i)
        wizard.chkPart[i]->setChecked(i == 1 || i == 3);
    QStringList asked;
    frmConfirm::SetHeadlessAnswerer([&](const QString& message, qint32) {
        asked << message;
        return 1;  // 無視(&I)
    });
    EXPECT_TRUE(wizard.CheckTaskData());
    EXPECT_EQ(asked,
              (QStringList{QStringLiteral("報告書に提出データ用ファイル名を作成できないファイルが登録されています。"
                                          "\r\n\r\nREPORT/memo"),
                           QStringLiteral("ファイルには提出写真が 1 枚も含まれていません。")}));
    if (::geteuid() != 0) {  // permissions do not bind the superuser
        ASSERT_TRUE(QFile::setPermissions(readable, QFileDevice::WriteOwner));
        asked.clear();
        EXPECT_TRUE(wizard.CheckTaskData());
        EXPECT_EQ(asked.value(0),
                  QStringLiteral("報告書に登録されているファイルを読み込めません。\r\n\r\nREPORT/r.pdf"));
        QFile::setPermissions(readable, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    frmConfirm::SetHeadlessAnswerer({});

    // A photo database that cannot be read: the check fails and says so.
    DvTest::WriteFile(QStringLiteral("task/photo.dt"), "not a database");
    const int shown = DvTest::ShownMessages().size();
    frmConfirm::SetHeadlessAnswerer([](const QString&, qint32) { return 1; });
    EXPECT_FALSE(wizard.CheckTaskData());
    frmConfirm::SetHeadlessAnswerer({});
    ASSERT_EQ(DvTest::ShownMessages().size(), shown + 1);
    EXPECT_TRUE(DvTest::ShownMessages().last().startsWith(QStringLiteral("写真のデータベース ") + task +
                                                          QStringLiteral("/photo.dt を読み込めなかったため、")))
        << qPrintable(DvTest::ShownMessages().last());
}

// What the user mends in the task folder while a box of the check is shown counts for the rest of the
// check: a report put in place then, under a name that differs in case, is found.
TEST_F(ExportTest, WizardCheckSeesWhatTheUserMendedWhileABoxWasShown) {
    Exec(task + QStringLiteral("/design.dt"),
         QStringLiteral("INSERT INTO tREPORT (reportid, ReportName, reportfilename) VALUES (1, 'a', 'a.pdf'), "
                        "(2, 'b', 'b.pdf')"));
    frmExportXML wizard;
    StartWizardOn(wizard, task, {1});
    QStringList asked;
    frmConfirm::SetHeadlessAnswerer([&](const QString& message, qint32) {
        asked << message;
        TaskFile(QStringLiteral("REPORT/B.PDF"), 1);
        return 1;  // 無視(&I)
    });
    EXPECT_TRUE(wizard.CheckTaskData());
    frmConfirm::SetHeadlessAnswerer({});
    EXPECT_EQ(asked,
              QStringList{QStringLiteral("報告書に登録されているファイルが見つかりません。\r\n\r\nREPORT/a.pdf")});
}

// Each box of the check before the export names the file it is about, as the task folder holds it
// and as `dvtool export` prints it: two missing reports are two boxes the user can tell apart. The
// wizard is driven by clicks, its boxes shown and answered by a click on 無視(&I). (Before, every
// missing report got the same box, without its file.)
TEST_F(ExportTest, WizardCheckBoxesNameTheirFiles) {
    Exec(task + QStringLiteral("/design.dt"),
         QStringLiteral("INSERT INTO tREPORT (reportid, ReportName, reportfilename) VALUES (1, 'a', 'a.pdf'), "
                        "(2, 'b', 'b.pdf'), (3, 'c', 'c.pdf')"));
    TaskFile(QStringLiteral("REPORT/b.pdf"), 1);
    frmExportXML wizard;
    StartWizardOn(wizard, task, {1});
    QStringList cut;
    const QStringList shown = ClickThroughTheCheck(wizard, &cut);
    EXPECT_EQ(wizard.CurrentPage(), 4);
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("報告書に登録されているファイルが見つかりません。\r\n\r\nREPORT/a.pdf"),
                           QStringLiteral("報告書に登録されているファイルが見つかりません。\r\n\r\nREPORT/c.pdf")}));
    for (const QString& message : std::as_const(shown))
        EXPECT_FALSE(cut.contains(message)) << "the message is shown whole";
}

// The one box of the check shows each message whole with its file, whatever message came before it,
// and a boring without its log is named with the file it is known by. (Before, the box kept the size
// of a shorter message before: "電子柱状図ファイルに登録されているファイルが見つかりません。" showed
// neither its first line nor its file; and the boring without a log was not named.)
TEST_F(ExportTest, WizardCheckBoxesShowEachMessageWholeWhateverCameBefore) {
    Exec(
        task + QStringLiteral("/design.dt"),
        QStringLiteral("INSERT INTO tBORING (boringid, boringName, boringNo, BoringFile, PillarFile, PillarSFile, vno) "
                       "VALUES (1, 'BV-1', '1', 'BED0001.XML', 'BRG0001.PDF', 'S1.PDF', 1), "
                       "(2, 'BV-2', '2', 'BED0002.XML', '', 'S2.PDF', 2)"));
    Exec(task + QStringLiteral("/design.dt"),
         QStringLiteral("INSERT INTO tBORING_DATA_A (dataid, boringNo, vno) VALUES (1, '1', 1)"));
    TaskFile(QStringLiteral("BORING/DRA/S1.PDF"), 1);
    TaskFile(QStringLiteral("BORING/DRA/S2.PDF"), 1);
    frmExportXML wizard;
    StartWizardOn(wizard, task, {2, 5});
    QStringList cut;
    const QStringList shown = ClickThroughTheCheck(wizard, &cut);
    EXPECT_EQ(wizard.CurrentPage(), 4);
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("図面にファイルが１個も含まれていません。"),
                           QStringLiteral("電子柱状図ファイルに登録されているファイルが見つかりません。\r\n\r\n"
                                          "BORING/LOG/BRG0001.PDF"),
                           QStringLiteral("電子柱状図ファイルにファイル名の登録されてないデータがあります。(ボーリング"
                                          "柱状図 'BV-2')\r\n\r\nBORING/DATA/BED0002.XML"),
                           QStringLiteral("コア写真に標題が１個も含まれていません。"),
                           QStringLiteral("土質試験及び地盤調査に標題が１個も含まれていません。"),
                           QStringLiteral("土質試験結果一覧に標題が１個も含まれていません。"),
                           QStringLiteral("ボーリング柱状図 'BV-2' にはボーリング交換用データ(標題情報)がないため、ボー"
                                          "リング交換用データファイルを作成できません。\r\n\r\nBORING/DATA/"
                                          "BED0002.XML")}));
    for (const QString& message : shown)
        EXPECT_FALSE(cut.contains(message)) << qPrintable(message) << " is shown whole";
}

TEST_F(ExportTest, WizardRunsTheExportThroughItsPages) {
    frmExportXML wizard;
    StartWizardOn(wizard, task, {});
    wizard.GoNext();
    wizard.GoNext();
    ASSERT_EQ(wizard.CurrentPage(), 3);
    wizard.GoNext();
    ASSERT_EQ(wizard.CurrentPage(), 4);
    wizard.txtSaveFolder->setText(out);
    wizard.GoNext();
    ASSERT_EQ(wizard.CurrentPage(), 5);
    wizard.optNoDivide->setChecked(true);
    wizard.GoNext();
    ASSERT_EQ(wizard.CurrentPage(), 6);
    EXPECT_TRUE(wizard.txtSummary->toPlainText().contains(QStringLiteral("データ分割: しない")));
    wizard.GoNext();
    ASSERT_EQ(wizard.CurrentPage(), 8);
    EXPECT_EQ(wizard.ResultText(), QStringLiteral("提出データの作成は正常に終了しました。"));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/INDEX_D.XML")));
    EXPECT_TRUE(QFileInfo::exists(frmExportXML::ExportLogPath()));
    // The result page draws its mnemonics: Alt+D reaches the details ("詳細(&D)" was shown as it stands).
    wizard.show();
    wizard.activateWindow();
    QApplication::setActiveWindow(&wizard);
    EXPECT_FALSE(DvTest::IsAllBlack(DvTest::ShownPicture(&wizard)));
    EXPECT_EQ(DvTest::UndrawnMnemonics(&wizard), QStringList());
    QTest::keyClick(&wizard, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), wizard.txtResult);
    // 完了 with the target to be opened ticked: where no file manager opens it (none answers on this
    // platform), a box says so, as the desktop's other opens do, and the wizard closes after it.
    if (!wizard.chkOpenFolder->isChecked())
        QTest::mouseClick(wizard.chkOpenFolder, Qt::LeftButton);
    ASSERT_TRUE(wizard.chkOpenFolder->isChecked());
    MsgBox::ClearAnswerer();
    MsgBox::SetWindowsOffscreen(true);
    QString said;
    DvTest::PollingAction answer([&said] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return false;
        said = box->text();
        QTest::mouseClick(box->buttons().value(0), Qt::LeftButton);
        return true;
    });
    QTest::mouseClick(wizard.cmdCancel, Qt::LeftButton);  // 完了(&F)
    MsgBox::SetWindowsOffscreen(false);
    DvTest::InstallAnswerer();
    EXPECT_EQ(said, QStringLiteral("指定されたファイル拡張子に関連付けられたアプリケーションがありません。"));
    EXPECT_FALSE(wizard.isVisible());
}

// The folder the target page checks and makes is the one the medium goes into: a target typed with
// blanks around it is written into the folder it names, and nothing else is made. (Before, the run was
// handed the text as typed: " /x/OUT " delivered into a new folder "OUT " beside the empty "OUT" the
// page had made, or, with the leading blank, into a folder below the working folder.)
TEST_F(ExportTest, WizardWritesIntoTheFolderItChecked) {
    const QString parent = DvTest::TempDir() + QStringLiteral("/typed");
    ASSERT_TRUE(QDir().mkpath(parent));
    const QString typed = QStringLiteral(" ") + parent + QStringLiteral("/OUT ");
    const QDir working = QDir::current();
    const QStringList workingBefore = working.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    frmExportXML wizard;
    StartWizardOn(wizard, task, {});
    for (int page = 1; page < 4; ++page)
        wizard.GoNext();
    ASSERT_EQ(wizard.CurrentPage(), 4);
    wizard.txtSaveFolder->setText(typed);
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});  // 新しくフォルダを作成しますか?
    wizard.GoNext();
    ASSERT_EQ(wizard.CurrentPage(), 5);
    wizard.optNoDivide->setChecked(true);
    wizard.GoNext();
    EXPECT_TRUE(
        wizard.txtSummary->toPlainText().contains(QStringLiteral("保存先 : ") + parent + QStringLiteral("/OUT\n")));
    wizard.GoNext();
    ASSERT_EQ(wizard.CurrentPage(), 8);
    EXPECT_EQ(wizard.ResultText(), QStringLiteral("提出データの作成は正常に終了しました。"));
    EXPECT_EQ(wizard.SaveFolder(), parent + QStringLiteral("/OUT"));
    EXPECT_EQ(QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("OUT")});
    EXPECT_TRUE(QFileInfo::exists(parent + QStringLiteral("/OUT/INDEX_D.XML")));
    EXPECT_EQ(working.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), workingBefore);
}

// A part that could not be made ends the run unwritten, and the result page says the export failed
// and why; no history entry is kept. (Before, the page listed the part's message over a medium
// written without it, which the history then recorded as done.)
TEST_F(ExportTest, WizardSaysThatARunWithAFailedPartFailed) {
    frmExportXML wizard;
    RunWithAFailingReport(wizard, task, out);
    ASSERT_EQ(wizard.CurrentPage(), 8);
    EXPECT_EQ(wizard.ResultText(), QStringLiteral("提出データの作成中にエラーが発生しました。\n\n\n"
                                                  "報告書の提出データを作成できませんでした。\n"
                                                  "作成できなかったデータがあるため、提出データの作成を中断します。"));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/INDEX_D.XML")));
    EXPECT_FALSE(QFileInfo::exists(frmExportXML::ExportLogPath()));
}

// The target folder the wizard made when the user agreed is the export's own: a run that fails
// removes it, and the folders above it that were made with it. (Before, they stayed, empty.)
TEST_F(ExportTest, WizardRemovesTheTargetItMadeWhenTheRunFails) {
    frmExportXML wizard;
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});  // 新しくフォルダを作成しますか?
    RunWithAFailingReport(wizard, task, out + QStringLiteral("/new/medium"));
    ASSERT_EQ(wizard.CurrentPage(), 8);
    ASSERT_FALSE(DvTest::ShownMessages().filter(QStringLiteral("新しくフォルダを作成しますか?")).isEmpty());
    EXPECT_TRUE(wizard.ResultText().startsWith(QStringLiteral("提出データの作成中にエラーが発生しました。")));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/new")));
    EXPECT_TRUE(QFileInfo(out).isDir()) << "the folder that was there stays";
}

// The folders the wizard made at the user's word are the run's own only for the target they were made
// for: the user made one target, went back and chose a new folder inside it; the failed run removes
// the folder made for it and leaves those made for the first choice. (Before, the run counted every
// folder the wizard had made since it was shown as its own.)
TEST_F(ExportTest, WizardCountsTheFoldersItMadeOnlyForTheTargetTheyWereMadeFor) {
    frmExportXML wizard;
    const QString first = out + QStringLiteral("/new/medium"), second = first + QStringLiteral("/inner");
    ExportFakes::Scripts()[QStringLiteral("CExportXMLREPORT_03")].create = false;
    StartWizardOn(wizard, task, {1});
    wizard.show();
    frmConfirm::SetHeadlessAnswerer([](const QString&, qint32) { return 1; });  // 無視(&I)
    for (int page = 1; page < 4; ++page)
        QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
    frmConfirm::SetHeadlessAnswerer({});
    ASSERT_EQ(wizard.CurrentPage(), 4);
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes, MsgBox::vbYes});  // 新しくフォルダを作成しますか? (twice)
    for (const QString& target : {first, second}) {
        wizard.txtSaveFolder->clear();
        QTest::keyClicks(wizard.txtSaveFolder, target);
        QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
        ASSERT_EQ(wizard.CurrentPage(), 5) << qPrintable(target);
        ASSERT_TRUE(QFileInfo(target).isDir());
        if (target == first)
            QTest::mouseClick(wizard.cmdBack, Qt::LeftButton);
    }
    QTest::mouseClick(wizard.optNoDivide, Qt::LeftButton);
    QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
    QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
    ASSERT_EQ(wizard.CurrentPage(), 8);
    EXPECT_TRUE(wizard.ResultText().startsWith(QStringLiteral("提出データの作成中にエラーが発生しました。")));
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_TRUE(QFileInfo(first).isDir()) << "made for the target chosen before";
    EXPECT_TRUE(QDir(first).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// The wizard opens the chosen task once: its reading, its reading again on page 2, the check of its
// data and the estimate of its space share that open, and the photo database's once it is needed;
// both are let go before the export runs, which opens the task its own way.
TEST_F(ExportTest, WizardOpensTheChosenTaskOnceForItsSteps) {
    const QString db = task + QStringLiteral("/design.dt");
    const QString photoDb = task + QStringLiteral("/photo.dt");
    Exec(db, QStringLiteral("INSERT INTO tGYOMU (ID, GyomuName) VALUES (1, '業務')"));
    // A compaction refuses a database this process holds open.
    const auto held = [](const QString& path) {
        const QString copy = DvTest::TempDir() + QStringLiteral("/compacted.dt");
        QFile::remove(copy);
        const bool compacted = dao::DBEngine::CompactDatabase(path, copy);
        Err::Clear();
        return !compacted;
    };
    ASSERT_FALSE(held(db));
    ExportFakes::RegisterAll();
    frmConfirm::SetHeadlessAnswerer([](const QString&, qint32) { return 0; });  // すべて無視(&Y)
    frmExportXML wizard;
    wizard.SetCurrentEditDvFile(db);
    wizard.Initialize();
    EXPECT_TRUE(held(db)) << "read";
    EXPECT_FALSE(held(photoDb));
    for (int i = 1; i < 6; ++i)
        wizard.chkPart[i]->setChecked(i == 3);
    wizard.GoNext();
    wizard.GoNext();
    ASSERT_EQ(wizard.CurrentPage(), 3);
    wizard.GoNext();
    ASSERT_EQ(wizard.CurrentPage(), 4) << "checked";
    EXPECT_TRUE(held(db));
    EXPECT_TRUE(held(photoDb)) << "the photographs checked and estimated";
    wizard.txtSaveFolder->setText(out);
    wizard.GoNext();
    wizard.optNoDivide->setChecked(true);
    wizard.GoNext();
    ASSERT_EQ(wizard.CurrentPage(), 6);
    EXPECT_TRUE(held(db));
    wizard.GoNext();
    ASSERT_EQ(wizard.CurrentPage(), 8);
    EXPECT_FALSE(held(db)) << "let go for the export";
    EXPECT_FALSE(held(photoDb));
    frmConfirm::SetHeadlessAnswerer({});
}

TEST_F(ExportTest, DataCheckEntryExportsChecksAndRemovesItsFolder) {
    DvDCD2::DataCheck::RegisterClass();
    RegisterLibrary();
    const QString db = task + QStringLiteral("/design.dt");
    Exec(db, QStringLiteral("INSERT INTO tGYOMU (ID, GyomuName) VALUES (1, '業務')"));
    XMLCheck check;
    EXPECT_FALSE(check.DataChecked());
    EXPECT_EQ(check.ErrorLogsCount(), 0);
    int finished = 0;
    QObject::connect(&check, &IXMLCheck::Finish, [&] { ++finished; });
    check.SetStandardTypeIndexD(4);
    check.Start(db);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(check.DataChecked());
    EXPECT_TRUE(check.LastRunCompleted()) << qPrintable(check.PendingMessage());
    EXPECT_TRUE(Leftovers().isEmpty());

    // A stop answered Yes: the export ends, the earlier result is reset, no check runs.
    QObject::connect(&check, &IXMLCheck::UpdateProgress, [](float, bool& cancel) { cancel = true; });
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    check.Start(db);
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(check.LastRunCompleted());
    EXPECT_FALSE(check.DataChecked());
    EXPECT_EQ(check.PendingMessage(), QStringLiteral("ユーザーにより中断されました。"));
    EXPECT_TRUE(Leftovers().isEmpty());

    // A live import of the task: the export reads nothing of it, and the box names the import.
    DvD20::ImportJournal::Swap import(task);
    ASSERT_TRUE(import.IsValid()) << qPrintable(import.Failure());
    check.Start(db);
    EXPECT_EQ(finished, 3);
    EXPECT_FALSE(check.LastRunCompleted());
    EXPECT_FALSE(check.DataChecked());
    EXPECT_EQ(check.PendingMessage(), DvD20::ImportJournal::LiveRun(task));
    EXPECT_TRUE(Leftovers().isEmpty());
}

TEST(ExportHelpers, DeleteFolderRemovesReadOnlyFilesAndNestedFolders) {
    const QString root = DvTest::TempDir() + QStringLiteral("/work");
    const QString file = DvTest::WriteFile(QStringLiteral("work/a/b/c.txt"), QByteArray("x"));
    DvTest::WriteFile(QStringLiteral("work/top.txt"), QByteArray("y"));
    QFile::setPermissions(file, QFile::ReadOwner);
    XMLCheck::DeleteFolder(root);
    EXPECT_TRUE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(ExportTest, WizardStopAnsweredYesShowsTheStopMessage) {
    const QString db = task + QStringLiteral("/design.dt");
    Exec(db, QStringLiteral("INSERT INTO tGYOMU (ID, GyomuName) VALUES (1, '業務')"));
    ExportFakes::RegisterAll();
    frmExportXML wizard;
    wizard.SetCurrentEditDvFile(db);
    wizard.Initialize();
    for (int i = 1; i < 6; ++i)
        wizard.chkPart[i]->setChecked(false);
    wizard.GoNext();
    wizard.GoNext();
    wizard.GoNext();
    wizard.txtSaveFolder->setText(out);
    wizard.GoNext();
    wizard.GoNext();
    ASSERT_EQ(wizard.CurrentPage(), 6);
    wizard.SetCanceled(true);  // as the cancel button on page 7 does
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    wizard.GoNext();
    ASSERT_EQ(wizard.CurrentPage(), 8);
    EXPECT_EQ(wizard.ResultText(),
              QStringLiteral(
                  "提出データの作成中にエラーが発生しました。\n\nユーザーにより提出データの作成が中断されました。"));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/INDEX_D.XML")));
    EXPECT_FALSE(QFileInfo::exists(frmExportXML::ExportLogPath())) << "no history entry for a stopped export";
}
