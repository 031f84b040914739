// The geology import wizard driven as the user would, its entry class, the test driver's
// `import boring`, and a task of each geology edition exported, imported and exported again.
#include "tests/import/GeologyTestEnv.h"

#include "common/basRegCtrl2.h"
#include "platform/base/Cp932.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FileDialogs.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowChecks.h"
#include "xmltools/face/BoringImport.h"
#include "xmltools/import/BoringImportSteps.h"
#include "xmltools/import/frmImportBORING.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

using namespace DvXMLD2;

namespace {

// Runs dvtool in TempDir; its exit code, standard output in out.
int Tool(const QStringList& args, QString* out = nullptr, QString* err = nullptr) {
    QProcess tool;
    tool.setWorkingDirectory(DvTest::TempDir());
    tool.start(QStringLiteral(DV_PROGRAM_DIR_STR "/dvtool"), args);
    // Waits up to two minutes. The -1 for a run that never started or did not end in time differs
    // from the exit codes 0, 1 and 2 the tests expect, so such a run cannot pass as a refusal. In
    // that case out and err are left as they were.
    if (!tool.waitForFinished(120000))
        return -1;
    if (out)
        *out = QString::fromUtf8(tool.readAllStandardOutput());
    // Standard error is read whether or not the caller asked for it; the tests print it beside a
    // failed expectation, as it holds the tool's status lines and prompts.
    const QString e = QString::fromUtf8(tool.readAllStandardError());
    if (err)
        *err = e;
    return tool.exitCode();
}

// Maps each file below folder, at every depth, to its bytes. QMap keeps its keys sorted, so the
// key lists of two folders can be compared directly whatever order the iterator delivers.
QMap<QString, QByteArray> Contents(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        f.open(QIODevice::ReadOnly);
        // The key is the path relative to folder, so the same file in two exported media gets the
        // same key although the media lie in folders of different names.
        files.insert(QDir(folder).relativeFilePath(f.fileName()), f.readAll());
    }
    return files;
}

}  // namespace

using GeologyWizard = GeologyTest;

TEST_F(GeologyWizard, CheckOfTheManagementFile) {
    // Three boreholes, of which the first has only a comment, the second a name and a comment, the
    // third only a name. Taking the first name and the first comment separately would give B2 with
    // "first", and the last of each B3 with "second". Only reading both from the first borehole
    // that has a name gives B2 with "second".
    BoringXml(
        QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("1.40"),
        QStringLiteral("<ソフトウェア情報><ソフトウェア名>S</ソフトウェア名></ソフトウェア情報>"
                       "<ボーリング情報><ボーリングコメント>first</ボーリングコメント></ボーリング情報>"
                       "<ボーリング情報><ボーリング名>B2</ボーリング名><ボーリングコメント>second</ボーリングコメント>"
                       "</ボーリング情報><ボーリング情報><ボーリング名>B3</ボーリング名></ボーリング情報>"
                       "<コメント>c</コメント>"));
    // Both files hold the same empty root element and differ only in their file name, so the
    // refusal of OTHER.XML below rests on the name and not on the content.
    Xml(QStringLiteral("e/BORING.XML"), QStringLiteral("<BORING/>"));
    Xml(QStringLiteral("n/OTHER.XML"), QStringLiteral("<BORING/>"));
    BoringImportSteps steps;
    ASSERT_TRUE(steps.CheckBoringXML(temp + QStringLiteral("/m/BORING/BORING.XML")));
    EXPECT_EQ(steps.Labels[BoringImportSteps::BoringName], QStringLiteral("B2"));
    EXPECT_EQ(steps.Labels[BoringImportSteps::BoringComment], QStringLiteral("second"));
    EXPECT_EQ(steps.Labels[BoringImportSteps::SoftwareName], QStringLiteral("S"));
    EXPECT_EQ(steps.Labels[BoringImportSteps::Comment], QStringLiteral("c"));
    // The same steps object goes on to a file without any borehole. The values of the file before
    // must not leak into the proposed folder, which then ends in the plain default name; with a
    // borehole comment it ends in that comment, as the page test below shows.
    ASSERT_TRUE(steps.CheckBoringXML(temp + QStringLiteral("/e/BORING.XML")));
    EXPECT_EQ(steps.ProposeTarget().section(QLatin1Char('/'), -1), QStringLiteral("業務"));
    EXPECT_FALSE(steps.CheckBoringXML(temp + QStringLiteral("/n/OTHER.XML")));
    EXPECT_EQ(DvTest::ShownMessages().last(),
              QStringLiteral("ファイルは BORING.XML ではありません。\r\nBORING.XMLを選択してください。"));
    // A file of the right name that does not exist is refused too.
    EXPECT_FALSE(steps.CheckBoringXML(temp + QStringLiteral("/none/BORING.XML")));
    // A new task's folder holds no sub-folder at all, not even PHOTO.
    QDir().mkpath(temp + QStringLiteral("/p/PHOTO"));
    EXPECT_FALSE(steps.CheckSaveFolder(temp + QStringLiteral("/p")));
    // The space a new task from the medium's geology folder needs: the task's database as the run
    // makes it and the files the readers list for copying, each in whole blocks and one more; not the
    // files that lie in the folder besides (they used to be counted, at every level).
    const qint64 tpl = QFileInfo(program + QStringLiteral("/design.tpl")).size();
    ASSERT_GT(tpl, 0);
    // Rounds up to whole blocks of 4096 bytes and adds one block. 10 bytes give 8192, 4097 bytes
    // give 12288, and the 200000 bytes of the log below give 200704 + 4096 = 204800.
    const auto blocks = [](quint64 n) { return (n + 4095) / 4096 * 4096 + 4096; };
    const quint64 bare = BoringImportSteps::RequiredBytes(temp + QStringLiteral("/m/BORING"));
    // A lower bound only, as the database the run makes may be larger than the template it is
    // measured against here.
    EXPECT_GE(bare, blocks(quint64(tpl)));
    // Files the management file does not name, in a known sub-folder, four levels deep and
    // directly in the folder, the last of them 1 MiB. If any of them were counted, the sum would
    // no longer equal bare.
    File(QStringLiteral("m/BORING/LOG/a"), QByteArray(10, 'a'));
    File(QStringLiteral("m/BORING/TEST/x/y/z/c"), QByteArray(4097, 'c'));
    File(QStringLiteral("m/BORING/big.bin"), QByteArray(1 << 20, 'b'));
    EXPECT_EQ(BoringImportSteps::RequiredBytes(temp + QStringLiteral("/m/BORING")), bare);
    // A log the management file names is counted.
    BoringXml(QStringLiteral("l/BORING/BORING.XML"), QStringLiteral("1.40"),
              QStringLiteral("<ボーリング情報><ボーリング名>B2</ボーリング名><電子柱状図><電子柱状図ファイル名>L.PDF"
                             "</電子柱状図ファイル名></電子柱状図></ボーリング情報>"));
    File(QStringLiteral("l/BORING/LOG/L.PDF"), QByteArray(200000, 'l'));
    const quint64 withLog = BoringImportSteps::RequiredBytes(temp + QStringLiteral("/l/BORING"));
    EXPECT_GE(withLog, blocks(quint64(tpl)) + blocks(200000));
    // The upper bound leaves 64 blocks, 262144 bytes, for what differs between the two media
    // besides the log, so the test does not depend on the exact size of the database.
    EXPECT_LT(withLog, bare + blocks(200000) + 64 * 4096u);
}

TEST_F(GeologyWizard, PagesDrivenToANewTask) {
    // The borehole comment is the text that the proposed target folder must end in on page 3.
    BoringXml(QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("1.40"),
              QStringLiteral("<ボーリング情報><ボーリング名>B</ボーリング名><ボーリングコメント>業務G"
                             "</ボーリングコメント></ボーリング情報>"));
    const QString path = temp + QStringLiteral("/m/BORING/BORING.XML");
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});  // create the target folder
    frmImportBORING form;
    // An empty path stands for no open task. There is nothing to replace then, so that choice is
    // disabled and a new task is preselected.
    form.SetCurrentKojiFile(QString());
    EXPECT_FALSE(form.optReplace->isEnabled());
    EXPECT_TRUE(form.optNewTask->isChecked());
    form.show();
    // Each page painted, its texts whole and its mnemonics drawn.
    const auto whole = [&form] {
        // The page number is added to each message, because this check runs on several pages and a
        // failure would not tell otherwise which one it was.
        EXPECT_FALSE(DvTest::IsAllBlack(DvTest::ShownPicture(&form))) << form.Page();
        EXPECT_EQ(DvTest::CutTexts(&form), QStringList()) << form.Page();
        EXPECT_EQ(DvTest::UndrawnMnemonics(&form), QStringList()) << form.Page();
    };
    whole();
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    EXPECT_EQ(form.Page(), 2);
    EXPECT_FALSE(form.cmdNext->isEnabled());
    // Stands in for the file dialog and returns the path whatever is asked for. It has to be set
    // before the click that opens the dialog and is cleared right after it, so that it answers no
    // later dialog.
    FileDialogs::SetAnswerer([path](const FileDialogs::Request&, bool) { return QStringList{path}; });
    QTest::mouseClick(form.cmdSelect, Qt::LeftButton);
    FileDialogs::ClearAnswerer();
    EXPECT_EQ(form.lblBoringNameValue->text(), QStringLiteral("B"));
    // Next was disabled on entering the page and is enabled only now that a management file has
    // been accepted.
    EXPECT_TRUE(form.cmdNext->isEnabled());
    whole();
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    EXPECT_EQ(form.Page(), 3);
    whole();
    EXPECT_TRUE(form.txtSaveTo->text().endsWith(QStringLiteral("/業務G")));
    // The proposal is emptied first, since typed keys are added to the text already in the field.
    // The empty field must also disable Next, and typing must enable it again, or the click below
    // would not leave the page.
    form.txtSaveTo->clear();
    EXPECT_FALSE(form.cmdNext->isEnabled());
    QTest::keyClicks(form.txtSaveTo, temp + QStringLiteral("/target"));
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    EXPECT_EQ(form.Page(), 4);
    EXPECT_TRUE(
        form.txtConfirm->toPlainText().contains(QStringLiteral("保存先 : ") + temp + QStringLiteral("/target")));
    // The whole import runs within this click. When it returns the wizard already stands on page
    // 6, so the result can be checked at once without waiting.
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    EXPECT_EQ(form.Page(), 6);
    EXPECT_TRUE(form.Succeeded());
    EXPECT_TRUE(form.txtFinish->toPlainText().startsWith(
        QStringLiteral("データの読み込みを終了しました。以下の項目を確認して下さい。")));
    // Reads the new task's database itself, so the test does not rely on the wizard's own report
    // of success.
    EXPECT_EQ(Rows(temp + QStringLiteral("/target"), QStringLiteral("SELECT boringName FROM tBORING")),
              QStringList{QStringLiteral("B")});
    whole();
    // "詳細(&D):" leads to the findings.
    form.activateWindow();
    // Qt acts on a mnemonic only in the active window, hence the activation before the key.
    QTest::keyClick(&form, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(form.txtFinish->hasFocus());
    // Clicks near the left edge, where the box itself is drawn. The default position is the middle
    // of the widget, which may lie beyond the end of the text, where a check box does not react.
    QTest::mouseClick(form.chkOpenThisFile, Qt::LeftButton, {}, QPoint(8, form.chkOpenThisFile->height() / 2));
    EXPECT_FALSE(form.chkOpenThisFile->isChecked());
    EXPECT_EQ(form.cmdCancel->text(), QStringLiteral("完了(&F)"));
    // On the last page the cancel button serves as the finish button. Clicking it stores the state
    // of the check box, as the text "False" here, for the next time.
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Import"),
                                         QStringLiteral("OpenFileBoring"), QString())
                  .toString(),
              QStringLiteral("False"));
}

// A box the wizard's run shows without a title of its own bears the wizard's caption, as every box of
// the wizard does: here the warning about a BORING.XML of an edition the reader does not know. (Before,
// it bore none, and the window system showed the program's file name "DvD20".)
TEST_F(GeologyWizard, TheRunsBoxesBearTheWizardsCaption) {
    // Edition 2.00 is what brings up the warning; the other tests use 1.30 and 1.40.
    BoringXml(QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("2.00"),
              QStringLiteral("<ボーリング情報><ボーリング名>B</ボーリング名></ボーリング情報>"));
    const QString path = temp + QStringLiteral("/m/BORING/BORING.XML");
    frmImportBORING form;
    form.SetCurrentKojiFile(QString());
    form.show();
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    FileDialogs::SetAnswerer([path](const FileDialogs::Request&, bool) { return QStringList{path}; });
    QTest::mouseClick(form.cmdSelect, Qt::LeftButton);
    FileDialogs::ClearAnswerer();
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    ASSERT_EQ(form.Page(), 3);
    form.txtSaveTo->clear();
    QTest::keyClicks(form.txtSaveTo, temp + QStringLiteral("/target"));
    // The answer must be queued before the click that leaves page 3, as the question about
    // creating the folder comes up during that click.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});  // create the target folder
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    ASSERT_EQ(form.Page(), 4);
    // Drops the boxes of the earlier pages, such as the question about the folder, so the log
    // holds only what the run itself shows.
    MsgBox::ClearLog();
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    ASSERT_EQ(form.Page(), 6);
    QStringList titles;
    for (const MsgBox::Request& box : MsgBox::Log()) {
        // Picks the warning by the start of its text, since the run may show other boxes as well.
        if (box.Prompt.startsWith(QStringLiteral("地質調査管理DTDファイルのバージョンが不明です。")))
            titles << box.Title;
    }
    // Comparing with a list of one title also demands that the warning appears exactly once. The
    // check after it is needed because an empty title would equal an empty caption.
    EXPECT_EQ(titles, QStringList{form.windowTitle()});
    EXPECT_FALSE(form.windowTitle().isEmpty());
}

TEST_F(GeologyWizard, AnOpenTaskIsReplacedWithoutAFolderToChoose) {
    frmImportBORING form;
    // With a task open, replacing it is the preselected choice. The target is then already known,
    // so the folder field and its button are disabled until a new task is chosen.
    form.SetCurrentKojiFile(task + QStringLiteral("/design.dt"));
    EXPECT_TRUE(form.optReplace->isEnabled());
    EXPECT_TRUE(form.optReplace->isChecked());
    EXPECT_FALSE(form.txtSaveTo->isEnabled());
    EXPECT_FALSE(form.cmdSaveTo->isEnabled());
    QTest::mouseClick(form.optNewTask, Qt::LeftButton);
    EXPECT_TRUE(form.txtSaveTo->isEnabled());

    // The entry class is started with no file chosen and no import carried out, so it has no task
    // file to hand back.
    BoringImport entry;
    entry.SetCurrentKojiFile(task + QStringLiteral("/design.dt"));
    entry.StartWizard(nullptr);
    EXPECT_EQ(entry.ThisFile(), QString());
}

TEST_F(GeologyWizard, DvtoolImportBoring) {
    DvTest::RestoreProgramFolder();  // the tool reads the build's program folder with its string tables
    // The name of 256 characters is there to be too long for its field: one value is cut on
    // import, which the last output line reports as "cut" with the count 1.
    BoringXml(QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("1.30"),
              QStringLiteral("<ボーリング情報><ボーリング名>%1</ボーリング名></ボーリング情報>")
                  .arg(QString(256, QLatin1Char('n'))));
    QString out;
    QString err;
    // The paths are relative to the temporary folder, because Tool starts the program there. The
    // option --question yes answers the prompts nobody is there to answer.
    EXPECT_EQ(Tool({QStringLiteral("import"), QStringLiteral("boring"), QStringLiteral("m/BORING/BORING.XML"),
                    QStringLiteral("t"), QStringLiteral("--question"), QStringLiteral("yes")},
                   &out, &err),
              0)
        << qPrintable(err);
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Stops here on a wrong count, since first() and last() must not be called on an empty list.
    // Findings go to standard output, one per line with number and text; status lines and prompts
    // go to standard error and do not count.
    ASSERT_EQ(lines.size(), 5) << qPrintable(out);
    EXPECT_EQ(lines.first(), QStringLiteral("99\tコア写真管理ファイル[COREPIC.XML]は見つかりませんでした。"));
    EXPECT_EQ(lines.last(), QStringLiteral("cut\t1"));
    EXPECT_TRUE(err.contains(QStringLiteral("status\t\tボーリング交換データ用ファイルの内容を読み込んでいます...")));
    EXPECT_TRUE(err.contains(QStringLiteral("prompt\tファイル 'BORING/PIC/COREPIC.XML' が見つかりません。")));
    // Into the task just made, replacing; a target without a task is refused, exit 1.
    EXPECT_EQ(Tool({QStringLiteral("import"), QStringLiteral("boring"), QStringLiteral("m/BORING/BORING.XML"),
                    QStringLiteral("t"), QStringLiteral("--replace")}),
              0);
    // The folder m holds only the medium and no task, so there is nothing to replace.
    EXPECT_EQ(Tool({QStringLiteral("import"), QStringLiteral("boring"), QStringLiteral("m/BORING/BORING.XML"),
                    QStringLiteral("m"), QStringLiteral("--replace")}),
              1);
    // The reverse case: t holds a task by now, and without --replace it must not be overwritten.
    EXPECT_EQ(Tool({QStringLiteral("import"), QStringLiteral("boring"), QStringLiteral("m/BORING/BORING.XML"),
                    QStringLiteral("t")}),
              1);
}

// The wizard's last page as a picture: the import run into a new folder (its creation answered yes)
// and the page with its findings; a page out of range is a usage error, a page not reached a failure.
TEST_F(GeologyWizard, DvtoolGrabsTheLastPage) {
    DvTest::RestoreProgramFolder();
    BoringXml(QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("1.40"),
              QStringLiteral("<ボーリング情報><ボーリング名>B</ボーリング名></ボーリング情報>"));
    QString err;
    EXPECT_EQ(Tool({QStringLiteral("grab"), QStringLiteral("frmImportBORING"), QStringLiteral("last.png"),
                    QStringLiteral("--boring"), QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("--save"),
                    QStringLiteral("new"), QStringLiteral("--page"), QStringLiteral("6"), QStringLiteral("--question"),
                    QStringLiteral("yes")},
                   nullptr, &err),
              0)
        << qPrintable(err);
    EXPECT_TRUE(err.contains(QStringLiteral("answer\tyes"))) << qPrintable(err);
    // The image is null if the file is missing or cannot be decoded, so this checks that a real
    // picture was written and not just that the tool returned 0.
    const QImage picture(temp + QStringLiteral("/last.png"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(Rows(temp + QStringLiteral("/new"), QStringLiteral("SELECT boringName FROM tBORING")),
              QStringList{QStringLiteral("B")});
    EXPECT_EQ(Tool({QStringLiteral("grab"), QStringLiteral("frmImportXML"), QStringLiteral("x.png"),
                    QStringLiteral("--page"), QStringLiteral("7")}),
              2);
    // Without a file the source page is not left: the grab fails naming it (it used to picture page 2).
    EXPECT_EQ(Tool({QStringLiteral("grab"), QStringLiteral("frmImportXML"), QStringLiteral("x.png"),
                    QStringLiteral("--page"), QStringLiteral("3")},
                   nullptr, &err),
              1);
    EXPECT_TRUE(err.contains(QStringLiteral("frmImportXML could not go on from page 2"))) << qPrintable(err);
}

TEST_F(GeologyWizard, EachEditionExportedImportedAndExportedAgainGivesTheSameMedium) {
    DvTest::RestoreProgramFolder();
    // One row or so for each kind of geology data, tied together by the ids: dataid 1 links the
    // layers, tests and notes to their header, testid 1 the test file to its site. Some values are
    // chosen to be awkward, such as the doubled quote that stores it's, and the backslash followed
    // by n, which reaches the statement as two characters and not as a line break.
    const QStringList fill = {
        "INSERT INTO tBORING (boringid, boringName, boringNo, Longitude, Latitude, PillarFile, PillarSFile, "
        "BoringFile, "
        "vno) VALUES (1, 'B-1', '1', '1353045.1234', '0353045.1234', 'log.pdf', 'dra.pdf', 'BED0001.XML', 1)",
        "INSERT INTO tBORING_BRGCOMMENTS (Boringid, Comments, vno) VALUES (1, 'it''s', 1)",
        "INSERT INTO tBORING_COMMENTS (ID, Comments, vno) VALUES (1, 'general', 1)",
        "INSERT INTO tBORING_DATA_A (dataid, boringNo, boringName, INVName, vno) VALUES (1, '1', 'B-1', '調査', 1)",
        "INSERT INTO tBORING_DATA_B (id, dataid, bottomdepth, gclass1, vno) VALUES (1, 1, '1.5', '粘土', 1)",
        "INSERT INTO tBORING_DATA_E1 (id, dataid, begindepth, cntsum, inssum, vno) VALUES (1, 1, '1.0', '10', '30', 1)",
        "INSERT INTO tBORING_DATA_T1S_NAME (komokuId, dataid, komokuname, vno) VALUES (1, 1, '項目', 1)",
        "INSERT INTO tBORING_DATA_T1S (rockrepid, dataid, code, mark, Exp, vno) VALUES (1, 1, 'A', 'a', 'x', 1)",
        "INSERT INTO tBORING_DATA_Y (id, dataid, title, topdepth, bottomdepth, naiyo, vno) VALUES (1, 1, 't', '0', "
        "'1', "
        "'a\\nb', 1)",
        "INSERT INTO tBORING_PIC (boringpicid, boringNo, BoringPicType, PicFileName, boringName, vno) VALUES (1, 1, 1, "
        "'c.jpg', 'B-1', 1)",
        "INSERT INTO tBORING_GTST (testid, Path, TestType, PosName, Longitude, Latitude, vno) VALUES (1, 'BRG0001', 1, "
        "'地点', '1353045.1234', '353045.1234', 1)",
        "INSERT INTO tBORING_GTST_ANY (anyid, testid, TSFileName, TestName, vno) VALUES (1, 1, 's.pdf', '試験', 1)",
        "INSERT INTO tBORING_ST (INVName, ArrDate) VALUES ('調査', '2020-01-01')",
        "INSERT INTO tBORING_ST_INFO (ID, PosName, SampleNo, Density1, vno) VALUES (1, 'P', 'S-1', '1.8', 1)",
        "INSERT INTO tBORING_OTHRS_ELECFILES (ID, FileName, SoftwareName, Naiyo, vno) VALUES (1, 'other.csv', 'Calc', "
        "'表', 1)"};
    // The task is filled with geology data only, so the other parts are left out of both exports.
    const QStringList parts = {QStringLiteral("--no-report"), QStringLiteral("--no-drawing"),
                               QStringLiteral("--no-photo"), QStringLiteral("--no-survey")};
    for (const QString& edition : {QStringLiteral("1"), QStringLiteral("2")}) {
        const QString t = QStringLiteral("task") + edition;
        ASSERT_EQ(Tool({QStringLiteral("task"), QStringLiteral("create"), t}), 0);
        // The two sets of standard numbers are what makes the two rounds differ; the rows and
        // files put into the task are the same.
        const QStringList standards =
            edition == QLatin1String("1") ? QStringList{"1", "2", "2", "1", "1"} : QStringList{"4", "5", "5", "1", "2"};
        ASSERT_EQ(Tool(QStringList{QStringLiteral("task"), QStringLiteral("standards"), t} + standards), 0);
        for (const QString& sql : fill)
            ASSERT_EQ(Tool({QStringLiteral("sql"), t + QStringLiteral("/design.dt"), sql}), 0) << qPrintable(sql);
        // These are the files the rows above name. Each gets its own path as content, so no two
        // are alike and a file exported under another's name would show up in the comparison.
        for (const char* f : {"LOG/log.pdf", "DRA/dra.pdf", "PIC/c.jpg", "TEST/s.pdf", "OTHRS/other.csv"})
            File(t + QStringLiteral("/BORING/") + QLatin1String(f), f);
        // The folder names carry the edition, so the second round does not meet the folders of the
        // first.
        const QString first = QStringLiteral("out") + edition;
        const QString back = QStringLiteral("back") + edition;
        const QString again = QStringLiteral("again") + edition;
        ASSERT_EQ(Tool(QStringList{QStringLiteral("export"), t, first} + parts), 0);
        QString err;
        ASSERT_EQ(
            Tool({QStringLiteral("import"), QStringLiteral("boring"), first + QStringLiteral("/BORING/BORING.XML"),
                  back, QStringLiteral("--question"), QStringLiteral("yes")},
                 nullptr, &err),
            0)
            << qPrintable(err);
        // The second export is made from the imported task and not from the original one, so a
        // value lost or altered on import shows as a difference between the two media.
        ASSERT_EQ(Tool(QStringList{QStringLiteral("export"), back, again} + parts), 0);
        const auto before = Contents(temp + QLatin1Char('/') + first + QStringLiteral("/BORING"));
        const auto after = Contents(temp + QLatin1Char('/') + again + QStringLiteral("/BORING"));
        // Comparing the names first reports files that are missing or extra, which the loop below,
        // running over the first medium only, would not all find. The minimum of 15 files keeps
        // two nearly empty media from passing as equal.
        EXPECT_EQ(before.keys(), after.keys()) << qPrintable(edition);
        EXPECT_GE(before.size(), 15);
        for (auto it = before.constBegin(); it != before.constEnd(); ++it)
            EXPECT_EQ(it.value(), after.value(it.key())) << qPrintable(edition + QLatin1Char(' ') + it.key());
    }
}

// A boring exchange file of edition 2.01 valid against the published DTD but without the members it makes
// optional (the second classification, the first symbol, the ground slope, the project name): the data
// check names none of them, the import takes it and the medium exported again is valid as well.
TEST_F(GeologyWizard, AFileWithoutThePublishedOptionalMembersIsCheckedImportedAndExportedValid) {
    DvTest::RestoreProgramFolder();
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // A missing xmllint fails the test instead of skipping it, so the validation cannot drop out
    // unnoticed.
    if (xmllint.isEmpty())
        GTEST_FAIL() << "xmllint is not installed (scripts/install-deps.sh installs libxml2-utils)";
    // Validates the exchange file of a medium against the DTD it declares, leaving xmllint's
    // messages in why. It runs in the DATA folder, since the file is given by its bare name; exit
    // code 0 means well-formed and valid.
    auto valid = [&](const QString& medium, QString* why) {
        QProcess lint;
        lint.setWorkingDirectory(DvTest::TempDir() + QLatin1Char('/') + medium + QStringLiteral("/BORING/DATA"));
        lint.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--valid"), QStringLiteral("BED0001.XML")});
        lint.waitForFinished(60000);
        *why = QString::fromUtf8(lint.readAllStandardError());
        return lint.exitCode() == 0;
    };
    const QString t = QStringLiteral("optional");
    ASSERT_EQ(Tool({QStringLiteral("task"), QStringLiteral("create"), t}), 0);
    ASSERT_EQ(Tool({QStringLiteral("task"), QStringLiteral("standards"), t, "4", "5", "5", "1", "2"}), 0);
    // The least that yields an exchange file here: a borehole naming BED0001.XML, its header and
    // one layer with only a first classification.
    for (const char* sql :
         {"INSERT INTO tBORING (boringid, boringName, boringNo, Longitude, Latitude, PillarFile, BoringFile, vno) "
          "VALUES (1, 'B-1', '1', '1353045.1234', '0353045.1234', 'log.pdf', 'BED0001.XML', 1)",
          "INSERT INTO tBORING_DATA_A (dataid, boringNo, boringName, INVName, vno) VALUES (1, '1', 'B-1', '調査', 1)",
          "INSERT INTO tBORING_DATA_B (id, dataid, bottomdepth, gclass1, vno) VALUES (1, 1, '1.5', '粘土', 1)"})
        ASSERT_EQ(Tool({QStringLiteral("sql"), t + QStringLiteral("/design.dt"), QString::fromUtf8(sql)}), 0) << sql;
    DvTest::WriteFile(t + QStringLiteral("/BORING/LOG/log.pdf"), "%PDF-1.4\n");
    const QStringList parts = {QStringLiteral("--no-report"), QStringLiteral("--no-drawing"),
                               QStringLiteral("--no-photo"), QStringLiteral("--no-survey")};
    ASSERT_EQ(Tool(QStringList{QStringLiteral("export"), t, QStringLiteral("m")} + parts), 0);

    const QString bed = DvTest::TempDir() + QStringLiteral("/m/BORING/DATA/BED0001.XML");
    QFile file(bed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is in code page 932, so it is decoded for editing and encoded the same way when
    // written back; otherwise the bytes would not match the Japanese element names.
    QString xml = Cp932::Decode(file.readAll());
    file.close();
    const QStringList optional = {QStringLiteral("土質岩種区分_土質岩種区分2"),
                                  QStringLiteral("土質岩種区分_土質岩種記号2"),
                                  QStringLiteral("土質岩種区分_分類コード2"),
                                  QStringLiteral("土質岩種区分_土質岩種記号1"),
                                  QStringLiteral("地盤勾配"),
                                  QStringLiteral("事業工事名")};
    for (const QString& name : optional) {
        // Matches an element holding only text, along with the white space before it, so its line
        // goes too and no blank one stays behind. An element with child elements would not match,
        // because of [^<]*.
        const QRegularExpression element(QStringLiteral("\\s*<%1>[^<]*</%1>").arg(name));
        // Makes sure the export wrote the element at all. Otherwise removing it would change
        // nothing and the test would prove nothing about its absence. The removal then takes out
        // every occurrence.
        ASSERT_TRUE(xml.contains(element)) << qPrintable(name);
        xml.remove(element);
    }
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Cp932::Encode(xml));
    // Closing writes out the buffered text, which xmllint, a separate process, would otherwise not
    // see in full.
    file.close();
    QString why;
    // The shortened file has to be valid before the tool is judged by it; if it were not, a
    // complaint from the data check below would be justified.
    ASSERT_TRUE(valid(QStringLiteral("m"), &why)) << qPrintable(why);

    QString out, err;
    EXPECT_EQ(Tool({QStringLiteral("check"), QStringLiteral("m")}, &out, &err), 0) << qPrintable(err);
    for (const QString& name : optional)
        EXPECT_FALSE(out.contains(name)) << qPrintable(name);
    ASSERT_EQ(Tool({QStringLiteral("import"), QStringLiteral("boring"), QStringLiteral("m/BORING/BORING.XML"),
                    QStringLiteral("back"), QStringLiteral("--question"), QStringLiteral("yes")},
                   nullptr, &err),
              0)
        << qPrintable(err);
    // Exported from the imported task, whose source no longer had the optional members, so this
    // shows that the exporter copes with their absence.
    ASSERT_EQ(Tool(QStringList{QStringLiteral("export"), QStringLiteral("back"), QStringLiteral("again")} + parts), 0);
    EXPECT_TRUE(valid(QStringLiteral("again"), &why)) << qPrintable(why);
    QFile again(DvTest::TempDir() + QStringLiteral("/again/BORING/DATA/BED0001.XML"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // Validity alone would not reveal a layer lost on the way, so the first classification, which
    // was not removed, must still be there with its value.
    EXPECT_TRUE(Cp932::Decode(again.readAll())
                    .contains(QStringLiteral("<土質岩種区分_土質岩種区分1>粘土</土質岩種区分_土質岩種区分1>")));
}
