// The delivery import wizard: its page checks, the pages driven as the user would, and the test
// driver's `import delivery`.
#include "tests/import/ImportTestEnv.h"

#include "common/FileSteps.h"
#include "common/basRegCtrl2.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FileDialogs.h"
#include "tests/support/TestSupport.h"
#include "xmltools/import/DeliveryImportSteps.h"
#include "xmltools/face/XMLImport.h"
#include "xmltools/import/frmImportXML.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <cerrno>

using namespace DvXMLD2;

using WizardSteps = ImportTest;

// One steps object goes through all four checks, so the last one also shows that two refusals in a
// row don't stop a later good index from filling Labels.
TEST_F(WizardSteps, IndexFileCheck) {
    Index03(QStringLiteral("m"));
    // Index03 has written the index as INDEX_D.XML. The rename to mixed case makes the first check
    // prove that the file name is accepted whatever its case.
    QDir().rename(temp + QStringLiteral("/m/INDEX_D.XML"), temp + QStringLiteral("/m/Index_d.xml"));
    Xml(QStringLiteral("n/INDEX.XML"), QStringLiteral("<gyomudata/>"));
    // The TECRIS number is present but empty while the second registration number is 77. GyomuNo
    // must therefore come from the second element when the first holds nothing.
    Xml(QStringLiteral("o/INDEX_D.XML"),
        QStringLiteral("<gyomudata><業務件名等><TECRIS登録番号></TECRIS登録番号><業務実績システム登録番号>77</"
                       "業務実績システム登録番号>"
                       "</業務件名等><発注者情報><発注者機関事務所名>O</発注者機関事務所名></発注者情報></gyomudata>"));
    DeliveryImportSteps steps;
    EXPECT_TRUE(steps.CheckIndexFile(temp + QStringLiteral("/m/Index_d.xml")));
    EXPECT_EQ(steps.Labels[DeliveryImportSteps::GyomuName], QStringLiteral("業務A"));
    EXPECT_FALSE(steps.CheckIndexFile(temp + QStringLiteral("/n/INDEX.XML")));
    EXPECT_TRUE(DvTest::ShownMessages().last().startsWith(
        QStringLiteral("選択されたファイルは業務管理ファイルではありません。")));
    // The folder "none" is never created, so a missing file must get its own message and not the
    // one for a wrong kind of file.
    EXPECT_FALSE(steps.CheckIndexFile(temp + QStringLiteral("/none/INDEX_D.XML")));
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("ファイルが見つかりません。"));
    EXPECT_TRUE(steps.CheckIndexFile(temp + QStringLiteral("/o/INDEX_D.XML")));
    EXPECT_EQ(steps.Labels[DeliveryImportSteps::GyomuNo], QStringLiteral("77"));
    EXPECT_EQ(steps.Labels[DeliveryImportSteps::OrderName], QStringLiteral("O"));
}

// Each row of the table is one path given to CheckSaveFolder, with the expected verdict and the
// start of the warning. The folders made first supply the occupied targets: a file in full, a
// folder in sub and an empty Photo folder in photo. The row for "/sub/" also shows that the
// warning names the folder without its trailing slash.
TEST_F(WizardSteps, TargetFolderCheck) {
    File(QStringLiteral("full/a.txt"));
    QDir().mkpath(temp + QStringLiteral("/photo/Photo"));
    QDir().mkpath(temp + QStringLiteral("/sub/x"));
    struct Case {
        QString path;
        bool ok;
        // Empty means that no warning text is compared, as in the accepted row.
        QString message;  // the start of the warning
    } cases[] = {
        {QStringLiteral("  "), false, QStringLiteral("フォルダ名が入力されていません。")},
        {temp + QStringLiteral("/a:b"), false, QStringLiteral("フォルダ名には次の文字は使えません。")},
        {QStringLiteral("relative/x"), false, QStringLiteral("relative/x は有効なフォルダではありません。")},
        {temp + QStringLiteral("/full"), false,
         temp + QStringLiteral("/full にはファイルが存在しています。空のフォルダを選択してください。\r\n(a.txt)")},
        {temp + QStringLiteral("/sub/"), false, temp + QStringLiteral("/sub にはフォルダが存在しています。")},
        // A photo folder of the user's is no part of a new task: an import would write beside it.
        {temp + QStringLiteral("/photo"), false,
         temp + QStringLiteral("/photo にはフォルダが存在しています。空のフォルダを選択してください。\r\n(Photo/)")},
        {temp + QStringLiteral("/new/deep"), true, QString()},  // the creation question answered Yes
    };
    for (const Case& c : cases) {
        DeliveryImportSteps steps;
        // The message list keeps growing across the rows. Comparing its size with this count
        // proves that the current call showed a warning; otherwise last() could match one left by
        // an earlier row.
        const int before = DvTest::ShownMessages().size();
        EXPECT_EQ(steps.CheckSaveFolder(c.path), c.ok) << qPrintable(c.path);
        if (!c.message.isEmpty()) {
            ASSERT_GT(DvTest::ShownMessages().size(), before) << qPrintable(c.path);
            EXPECT_TRUE(DvTest::ShownMessages().last().startsWith(c.message))
                << qPrintable(DvTest::ShownMessages().last());
        }
    }
    // Neither "new" nor "deep" existed before, so the accepted check has to create both levels
    // itself.
    EXPECT_TRUE(QFileInfo(temp + QStringLiteral("/new/deep")).isDir());
}

TEST_F(WizardSteps, ProposedTargetAppendsANumberWhileTheFolderExists) {
    // The proposals below are expected under this saved folder, so it is stored before the steps
    // object is made.
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Recentd"), QStringLiteral("Folder1"), temp);
    DeliveryImportSteps steps;
    steps.Labels[DeliveryImportSteps::GyomuName] = QStringLiteral("W");
    EXPECT_EQ(steps.ProposeTarget(), temp + QStringLiteral("/W"));
    // Each folder made here pushes the proposal on by one: with W taken it is W1, and with W and
    // W1 both taken it is W2.
    QDir().mkpath(temp + QStringLiteral("/W"));
    EXPECT_EQ(steps.ProposeTarget(), temp + QStringLiteral("/W1"));
    QDir().mkpath(temp + QStringLiteral("/W1"));
    EXPECT_EQ(steps.ProposeTarget(), temp + QStringLiteral("/W2"));
    // The slash in the work name becomes an underscore, so "../x" yields the single folder name
    // ".._x" inside the parent instead of a path that climbs out of it.
    steps.Labels[DeliveryImportSteps::GyomuName] = QStringLiteral("../x");
    EXPECT_EQ(steps.ProposeTarget(), temp + QStringLiteral("/.._x"));
}

TEST_F(WizardSteps, TheUserDrivesTheWizardFromTheIndexToTheResult) {
    Index03(QStringLiteral("m"));
    const QString index = temp + QStringLiteral("/m/INDEX_D.XML");
    // Stands in for the file dialog and answers any request with the index path. It must be in
    // place before cmdSelect is clicked, and it is cleared straight afterwards so that it can't
    // answer a later dialog.
    FileDialogs::SetAnswerer([index](const FileDialogs::Request&, bool) { return QStringList{index}; });
    frmImportXML wizard;
    wizard.show();
    QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
    EXPECT_EQ(wizard.Page(), 2);
    // Next stays disabled until an index is chosen. The click that leads to page 3 works only
    // because the selection has enabled the button.
    EXPECT_FALSE(wizard.cmdNext->isEnabled());
    QTest::mouseClick(wizard.cmdSelect, Qt::LeftButton);
    FileDialogs::ClearAnswerer();
    EXPECT_EQ(wizard.txtIndexDXML->text(), index);
    EXPECT_EQ(wizard.lblGyomuNameValue->text(), QStringLiteral("業務A"));
    QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);
    ASSERT_EQ(wizard.Page(), 3);
    // Only the end is compared: it is the work name read from the index, while the parent folder
    // depends on saved settings.
    EXPECT_TRUE(wizard.txtSaveTo->text().endsWith(QStringLiteral("/業務A")));
    const QString target = temp + QStringLiteral("/out");
    // keyClicks types into the existing text, so without clearing it the target would be mixed
    // with the proposed path.
    wizard.txtSaveTo->clear();
    QTest::keyClicks(wizard.txtSaveTo, target);
    QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);  // the creation question: Yes
    ASSERT_EQ(wizard.Page(), 4);
    EXPECT_TRUE(wizard.txtConfirm->toPlainText().contains(QStringLiteral("保存先 : ") + target));
    QTest::mouseClick(wizard.cmdNext, Qt::LeftButton);  // the run; prompts for missing parts: ignored
    // The page is read right after the click, so the whole import has to finish within the handler
    // of that click.
    ASSERT_EQ(wizard.Page(), 6);
    EXPECT_TRUE(
        wizard.txtFinish->toPlainText().startsWith(QStringLiteral("提出データの読み込みは正常に終了しました。")));
    EXPECT_TRUE(wizard.Succeeded());
    EXPECT_EQ(wizard.FileName(), target + QStringLiteral("/design.dt"));
    EXPECT_EQ(wizard.cmdCancel->text(), QStringLiteral("完了(&F)"));
    // Space toggles the box. As "False" is stored in the end, the box must have been ticked when
    // the result page opened.
    QTest::keyClick(wizard.chkOpenThisFile, Qt::Key_Space);
    QTest::mouseClick(wizard.cmdCancel, Qt::LeftButton);
    // The default passed is an empty string, so a setting that was never written can't pass for
    // "False".
    EXPECT_EQ(basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Import"), QStringLiteral("OpenFile"),
                                         QString())
                  .toString(),
              QStringLiteral("False"));
}

// The index is checked again before the run, as on its own page: gone by then, it leaves the wizard
// on the summary with the values it showed emptied.
TEST_F(WizardSteps, AnIndexGoneBeforeTheRunStopsOnTheSummaryWithItsValuesEmptied) {
    Index03(QStringLiteral("m"));
    const QString index = temp + QStringLiteral("/m/INDEX_D.XML");
    frmImportXML wizard;
    // The handlers are called directly on a wizard that is never shown, so this test needs no
    // mouse events or dialog answers.
    wizard.cmdNext_Click();
    wizard.txtIndexDXML->setText(index);
    wizard.cmdNext_Click();  // the index is checked
    wizard.txtSaveTo->setText(temp + QStringLiteral("/out"));
    wizard.cmdNext_Click();  // the creation question: Yes
    ASSERT_EQ(wizard.Page(), 4);
    // Confirms that the label was filled, without which finding it empty at the end would prove
    // nothing.
    ASSERT_EQ(wizard.lblGyomuNameValue->text(), QStringLiteral("業務A"));
    // The file has to go only now: removed any earlier, it would already fail the check on the
    // index page.
    ASSERT_TRUE(QFile::remove(index));
    wizard.cmdNext_Click();  // "ファイルが見つかりません。"
    EXPECT_EQ(wizard.Page(), 4);
    EXPECT_FALSE(wizard.Succeeded());
    EXPECT_EQ(wizard.lblGyomuNameValue->text(), QString());
}

TEST_F(WizardSteps, ThisFileStaysEmptyWithoutASuccessfulRun) {
    XMLImport import;
    import.StartWizard(nullptr);
    EXPECT_EQ(import.ThisFile(), QString());
}

TEST_F(WizardSteps, DvtoolImportDelivery) {
    DvTest::RestoreProgramFolder();  // the tool reads the build's program folder with its string tables
    // The index names the photograph folder, whose management file the medium lacks: it is asked for.
    Xml(QStringLiteral("m/INDEX_D.XML"),
        QStringLiteral("<gyomudata DTD_version=\"03\"><基礎情報><メディア番号>1</メディア番号>"
                       "<メディア総枚数>1</メディア総枚数><報告書フォルダ名>REPORT</報告書フォルダ名>"
                       "<写真フォルダ名>PHOTO</写真フォルダ名></基礎情報>"
                       "<業務件名等><業務名称>業務A</業務名称></業務件名等></gyomudata>"));
    // %1 becomes a name of 256 characters, the one very long value in this data, which the tool is
    // expected to report as cut. R.PDF is named here but never written, so copying it must fail.
    Xml(QStringLiteral("m/REPORT/REPORT.XML"),
        QStringLiteral("<reportdata DTD_version=\"03\"><報告書ファイル情報><報告書名>%1</報告書名>"
                       "<報告書ファイル名>R.PDF</報告書ファイル名></報告書ファイル情報></reportdata>")
            .arg(QString(256, QLatin1Char('n'))));
    QProcess tool;
    // The index and target are passed as relative paths, "m/INDEX_D.XML" and "t", and resolve
    // against this folder.
    tool.setWorkingDirectory(temp);
    tool.start(QStringLiteral(DV_PROGRAM_DIR_STR "/dvtool"),
               {QStringLiteral("import"), QStringLiteral("delivery"), QStringLiteral("m/INDEX_D.XML"),
                QStringLiteral("t"), QStringLiteral("--prompt"), QStringLiteral("ignore")});
    // The limit is two minutes in milliseconds; a tool that hangs fails the test instead of
    // blocking it.
    ASSERT_TRUE(tool.waitForFinished(120000));
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    // The file that can't be copied and the ignored prompt are reported, yet the run still counts
    // as a success.
    EXPECT_EQ(tool.exitCode(), 0) << qPrintable(err);
    // Dropping empty parts removes the piece after the final line break, so last() is the last
    // line actually printed.
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // The reason text is taken from SystemReason for ENOENT, so the expectation doesn't fix the
    // system's wording. The path in the message is absolute although the index was given as a
    // relative one.
    EXPECT_TRUE(lines.contains(QStringLiteral("99\tファイル 'REPORT/R.PDF' のコピーに失敗しました。(") + temp +
                               QStringLiteral("/m/REPORT/R.PDF: ") + FileSteps::SystemReason(ENOENT) +
                               QStringLiteral(")このファイルの名前を業務データから除きました。")))
        << qPrintable(out);
    EXPECT_EQ(lines.last(), QStringLiteral("cut\t1"));
    EXPECT_TRUE(err.contains(QStringLiteral("prompt\tファイル 'PHOTO/PHOTO.XML' が見つかりません。")));
    EXPECT_TRUE(err.contains(QStringLiteral("status\t\t報告書管理ファイルの内容を読み込んでいます...")));
    EXPECT_TRUE(err.contains(QStringLiteral("answer\tignore")));

    // A refused target exits 1 before any run; bad arguments exit 2.
    tool.start(QStringLiteral(DV_PROGRAM_DIR_STR "/dvtool"), {QStringLiteral("import"), QStringLiteral("delivery"),
                                                              QStringLiteral("m/INDEX_D.XML"), QStringLiteral("t")});
    // The same command now meets the folder "t" that the first run filled, which is why the target
    // is refused.
    ASSERT_TRUE(tool.waitForFinished(120000));
    EXPECT_EQ(tool.exitCode(), 1);
    tool.start(QStringLiteral(DV_PROGRAM_DIR_STR "/dvtool"), {QStringLiteral("import"), QStringLiteral("delivery"),
                                                              QStringLiteral("--confirm"), QStringLiteral("maybe")});
    ASSERT_TRUE(tool.waitForFinished(120000));
    EXPECT_EQ(tool.exitCode(), 2);
}
