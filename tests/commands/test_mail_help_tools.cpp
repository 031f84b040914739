// The mail of the selected items (its blocks, attachments, recipient and size question), the help
// tools and the small tools of the main window.
#include "tests/commands/CommandsTestEnv.h"

#include "common/SimpleMapi.h"
#include "common/basRegCtrl2.h"
#include "main/mainwindow/frmMain.h"
#include "main/mainwindow/mdlSendMail.h"
#include "main/services/mdlHelpDv2.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FlexGrid.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

using namespace DvD20;

namespace {

// Builds mails for a task with a single contact and catches them before anything is launched. The
// hooks set in SetUp store the arguments and the size limit asked about in the fields, and Build
// runs one mail and refreshes sent and note, which the tests then compare.
class MailTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        // The session looks for a mail program before it signs on, so an executable script is
        // provided. It is not run by the mails here, since the launcher below takes their
        // arguments.
        const QString program = DvTest::WriteFile(QStringLiteral("bin/xdg-email"), "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        mapSession::SetMailProgramOverride(program);
        mapMessages::SetLauncher([this](const QString&, const QStringList& args) {
            sent = args;
            ++sends;
            return true;
        });
        // Stands in for the dialog: it notes the limit it was asked about and gives back whatever
        // the test has put in answer.
        mdlSendMail::SetSizeQuestion([this](qint32 limit, QWidget*) {
            askedLimit = limit;
            return answer;
        });
        // Any contact the task came with is removed, so the address can only be the one inserted
        // next.
        Exec(QStringLiteral("DELETE FROM tGYOMU"));
        Exec(QStringLiteral("INSERT INTO tGYOMU (GyomuName, OrderChargeName, OrderChargeEmail) VALUES (?, ?, ?)"),
             {QStringLiteral("橋梁設計"), QStringLiteral("田中"), QStringLiteral("tanaka@example.jp")});
    }
    void TearDown() override {
        // The hooks are static and two of them capture this fixture, so they have to go before the
        // object does. A later mail would otherwise call into a destroyed test.
        mapSession::SetMailProgramOverride(QString());
        mapMessages::SetLauncher({});
        mdlSendMail::SetSizeQuestion({});
        TaskTest::TearDown();
    }
    bool Build(const QString& node, const QStringList& docs) {
        mapSession session;
        mapMessages messages;
        // Cleared before each run, so an empty list after a refused mail shows that the launcher
        // was not called, rather than showing the arguments of the mail before.
        sent.clear();
        const bool ok = mdlSendMail::BuildMailMessage(node, docs, &session, &messages);
        // The raw note is kept as well as the arguments, because the line of blanks at its start
        // is cut when the arguments are made.
        note = messages.MsgNoteText();
        EXPECT_EQ(session.SessionID(), 0);  // signed off on every path
        return ok;
    }
    static void SetOption(const char* name, qint32 value) {
        basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, "Options", name, value);
    }
    // The item after --body. If there is no --body, indexOf gives -1 and the first argument is
    // returned, or an empty string if nothing was sent.
    QString Body() const { return sent.value(sent.indexOf(QStringLiteral("--body")) + 1); }
    QStringList Attachments() const {
        QStringList out;
        // The bound i + 1 keeps the look at the following item inside the list. Only file names
        // are collected, so the expected values do not depend on the temporary folder.
        for (int i = 0; i + 1 < sent.size(); ++i)
            if (sent[i] == QLatin1String("--attach"))
                out << QFileInfo(sent[i + 1]).fileName();
        return out;
    }

    QStringList sent;
    QString note;
    int sends = 0;
    bool answer = true;
    // -1 means that the question has not been asked.
    qint32 askedLimit = -1;
};

}  // namespace

TEST_F(MailTest, ReportBlocksAttachExistingFilesAndAddressTheContact) {
    SetEditions(4, 0, 0, 0);
    Exec(QStringLiteral("INSERT INTO tREPORT (reportid, reportname, reportsubtitle, reportfilename, reportfilenameJP) "
                        "VALUES (1, '本編', '副', 'REP01.PDF', '報告書.pdf')"));
    // REP02.PDF is entered here but no such file is made, so this report gets its name and
    // subtitle in the body, without a file name line or an attachment.
    Exec(QStringLiteral("INSERT INTO tREPORT (reportid, reportname, reportfilename) VALUES (2, '資料', 'REP02.PDF')"));
    Exec(QStringLiteral("INSERT INTO tREPORT_ORGFILES (ID, reportid, vno, FileName, FileNameJP, SoftwareName) "
                        "VALUES (1, 1, 1, 'ORG001.DOC', '原稿.doc', 'Writer')"));
    // A name that climbs out of its folder must give neither an attachment nor a file name line.
    Exec(
        QStringLiteral("INSERT INTO tREPORT_ORGFILES (ID, reportid, vno, FileName) VALUES (2, 1, 2, '../secret.txt')"));
    Touch(QStringLiteral("REPORT/REP01.PDF"));
    Touch(QStringLiteral("REPORT/ORG/ORG001.DOC"));
    Touch(QStringLiteral("secret.txt"));

    ASSERT_TRUE(Build(QStringLiteral("report"), {QStringLiteral("docreport1"), QStringLiteral("docreport2")}));
    EXPECT_EQ(sent.mid(0, 3), (QStringList{"--utf8", "--subject", QStringLiteral("報告書情報を送ります")}));
    EXPECT_EQ(Attachments(), (QStringList{"REP01.PDF", "ORG001.DOC"}));
    EXPECT_EQ(sent.last(), QStringLiteral("tanaka@example.jp"));
    // Each block opens with an empty line. The lone line break before the second report is all
    // that is left where the ../secret.txt original would be listed. An empty subtitle keeps its
    // label, while the empty Japanese file name of the second report gives no line.
    EXPECT_EQ(Body(),
              QStringLiteral("業務名称: 橋梁設計\n"
                             "\n報告書名: 本編\n報告書副題: 副\n報告書ファイル名: REP01.PDF\n"
                             "報告書ファイル日本語名: 報告書.pdf\n"
                             "\n報告書オリジナルファイル名: ORG001.DOC\n報告書オリジナルファイル日本語名: 原稿.doc\n"
                             "報告書オリジナルファイル作成ソフトバージョン情報: Writer\n"
                             "\n"
                             "\n報告書名: 資料\n報告書副題: \n"));
    // One blank for each attachment, here two, then a line break and the text.
    EXPECT_TRUE(note.startsWith(QStringLiteral("  \r\n業務名称")));
}

TEST_F(MailTest, OwnNodeMailsItsItemOnceAndOtherKindsSendOnlyTheWorkName) {
    Exec(QStringLiteral("INSERT INTO tBORING (boringid, BoringName, BoringNo, PillarClass, PillarFile) "
                        "VALUES (5, 'B-1', '1', '標準', 'BRG001.XML')"));
    Touch(QStringLiteral("BORING/LOG/brg001.xml"));  // found without regard to case
    // With no documents selected, the node's own item is mailed, and the count of 1 shows that it
    // is not listed twice. The attachment carries the name as it is on disk, brg001.xml, while the
    // body gives the name as the table has it, BRG001.XML.
    ASSERT_TRUE(Build(QStringLiteral("dirboring5"), {}));
    EXPECT_EQ(Attachments(), QStringList{"brg001.xml"});
    EXPECT_EQ(Body().count(QStringLiteral("ボーリング名: B-1")), 1);
    EXPECT_TRUE(Body().contains(QStringLiteral("電子柱状図ファイル名: BRG001.XML\n")));

    // A kind without blocks of its own is no failure: the mail goes out without a subject and with
    // the work name alone. An empty node, below, is refused before anything is sent.
    ASSERT_TRUE(Build(QStringLiteral("survey_suijun"), {QStringLiteral("docsurveyinfo1")}));
    EXPECT_EQ(sent.indexOf(QStringLiteral("--subject")), -1);
    EXPECT_EQ(Body(), QStringLiteral("業務名称: 橋梁設計\n"));
    EXPECT_FALSE(Build(QString(), {}));
    EXPECT_EQ(sent, QStringList());
}

TEST_F(MailTest, RecipientFollowsTheOptionsAndTheContact) {
    // With the option at 0 the contact is left out although the record has an address.
    SetOption("MailToAddress", 0);
    ASSERT_TRUE(Build(QStringLiteral("drawing"), {}));
    EXPECT_EQ(sent.last(), QStringLiteral("業務名称: 橋梁設計\n"));  // the body is last: no recipient
    SetOption("MailToAddress", 1);
    // An address of nothing but blanks counts as no address, even with the option on.
    Exec(QStringLiteral("UPDATE tGYOMU SET OrderChargeEmail = '  '"));
    ASSERT_TRUE(Build(QStringLiteral("drawing"), {}));
    EXPECT_EQ(sent.last(), QStringLiteral("業務名称: 橋梁設計\n"));
}

TEST_F(MailTest, SizeQuestionAboveTheLimitOnly) {
    // The limit counts in units of 1024 bytes and is itself allowed: at limit 1 a file of 1024
    // bytes raises no question and one of 1025 does.
    SetOption("MailToAttach", 1);
    Exec(QStringLiteral("INSERT INTO tBORING_OTHRS_ELECFILES (id, FileName, Naiyo) VALUES (1, 'OTH1.PDF', '資料')"));
    const QString path = task + QStringLiteral("/BORING/OTHRS/OTH1.PDF");
    Touch(QStringLiteral("BORING/OTHRS/OTH1.PDF"));
    QFile file(path);
    ASSERT_TRUE(file.resize(1024));
    ASSERT_TRUE(Build(QStringLiteral("boring_othrs"), {QStringLiteral("docbrgothrs1")}));
    EXPECT_EQ(askedLimit, -1);
    ASSERT_TRUE(file.resize(1025));
    // Answering no gives up the whole mail, so Build is false and nothing reaches the launcher.
    answer = false;
    EXPECT_FALSE(Build(QStringLiteral("boring_othrs"), {QStringLiteral("docbrgothrs1")}));
    EXPECT_EQ(askedLimit, 1);
    EXPECT_EQ(sent, QStringList());
    // With this option at 0 the question is skipped, so the file of 1025 bytes is mailed although
    // answer is still false. askedLimit is set back to -1 to show that nobody was asked.
    SetOption("MailToMessage", 0);
    askedLimit = -1;
    EXPECT_TRUE(Build(QStringLiteral("boring_othrs"), {QStringLiteral("docbrgothrs1")}));
    EXPECT_EQ(askedLimit, -1);
}

TEST_F(MailTest, PlaceholderGrowsBeyondAHundredAttachments) {
    Exec(
        QStringLiteral("INSERT INTO tSURV_RESULT_INFO (infoID, Class_B, SurvResultName) VALUES (1, '基準点', '成果')"));
    // Every file belongs to result 1 and exists under the folder matching the node, so all 150
    // must be attached.
    for (int i = 1; i <= 150; ++i) {
        const QString name = QStringLiteral("S%1.PDF").arg(i);
        Exec(QStringLiteral("INSERT INTO tSURV_RESULT_FILES (ID, InfoID, vno, FileName) VALUES (?, 1, ?, ?)"),
             {i, i, name});
        Touch(QStringLiteral("SURVEY/KITEN/WORK/") + name);
    }
    ASSERT_TRUE(Build(QStringLiteral("survey_kiten_work"), {QStringLiteral("docsurveyresult1")}));
    EXPECT_EQ(Attachments().size(), 150);
    // The line of blanks has 150 characters, one for each attachment, so its length is not held to
    // a fixed hundred.
    EXPECT_TRUE(note.startsWith(QString(150, QLatin1Char(' ')) + QStringLiteral("\r\n業務名称")));
    EXPECT_EQ(Body().count(QStringLiteral("測量成果ファイル名: S")), 150);
    EXPECT_TRUE(Body().contains(QStringLiteral("\n測量細区分: 基準点\n測量成果名称: 成果\n")));
}

TEST(HelpTools, PagesMovieAndWebAddresses) {
    EXPECT_TRUE(mdlHelpDv2::GetHelpFilePath().endsWith(QStringLiteral("/help/index.html")));
    EXPECT_TRUE(QFileInfo::exists(mdlHelpDv2::GetHelpFilePath()));
    for (const char* key : {"WEB_KIRROW", "WEB_DOWNLOAD", "WEB_SUPPORT"})
        EXPECT_TRUE(QFileInfo::exists(mdlHelpDv2::WebPagePath(QString::fromLatin1(key)))) << key;
    // This key has no page of its own, and an empty path says so.
    EXPECT_EQ(mdlHelpDv2::WebPagePath(QStringLiteral("WEB_LINK")), QString());
    QUrl opened;
    // Catches the address instead of opening a browser. Returning true counts as opened, which
    // ShowHelpContents reports as 1.
    mdlHelpDv2::SetUrlOpener([&](const QUrl& url) {
        opened = url;
        return true;
    });
    EXPECT_EQ(mdlHelpDv2::ShowHelpContents(nullptr), 1);
    EXPECT_TRUE(opened.toLocalFile().endsWith(QStringLiteral("help/index.html")));
    // The opener refers to the local opened, so it is removed as soon as the address has been
    // checked.
    mdlHelpDv2::SetUrlOpener({});
    mdlHelpDv2::ShowDemoMovie(nullptr);
    EXPECT_EQ(
        DvTest::ShownMessages().last(),
        QStringLiteral(
            "デモムービーを表示できません。\r\nこの機能がインストールされていないか必要なファイルが見つかりません。"));
}

TEST(SmallTools, NoticesAndMissingPrograms) {
    frmMain form;
    form.ShowPageSetupNotice();
    EXPECT_TRUE(DvTest::ShownMessages().last().startsWith(QStringLiteral("ページ設定ダイアログを表示します。\r\n")));
    // The answer has to be queued before the call, since the question is asked inside it. No
    // declines the offer to make the settings.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    form.RunVirusCheck();
    EXPECT_EQ(DvTest::ShownMessages().last(),
              QStringLiteral("ウイルスチェックの設定が行なわれていません。\r\n設定を行ないますか?"));
    // Now a command is set but its file does not exist, which gives a different message from
    // having no command at all.
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, "Options", "VirusChkCommand", DvTest::TempDir() + "/nochecker");
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    form.RunVirusCheck();
    EXPECT_EQ(DvTest::ShownMessages().last(),
              QStringLiteral("ウイルスチェックに必要なファイルが見つかりません。\r\n設定を行ないますか?"));
    EXPECT_TRUE(frmMain::DiscCheckerPath().endsWith(QStringLiteral("/quelck3")));
    // Started only where the program is absent, so that a machine that has it does not launch it
    // from the test.
    if (!QFileInfo::exists(frmMain::DiscCheckerPath())) {
        form.StartDiscChecker();
        EXPECT_EQ(DvTest::ShownMessages().last(),
                  QStringLiteral("納品データチェックに必要なファイルが見つかりません。"));
    }
    EXPECT_TRUE(form.RunMoreCommand(QStringLiteral("PRINT_PAGESET")));
    EXPECT_FALSE(form.RunMoreCommand(QStringLiteral("NO_SUCH_TOOL")));
}

TEST(HelpTools, DependentHelpTakesTheCurrentRowsId) {
    frmMain form;
    // Starts as true so that the false after the first call can only have been written by
    // DependentHelpId.
    bool found = true;
    form.vfaDetailView->SetCols(2);
    form.vfaDetailView->SetRows(0);
    form.vfaDetailView->setFocus();
    EXPECT_EQ(form.DependentHelpId(&found), 0);
    EXPECT_FALSE(found);
    form.vfaDetailView->SetRows(3);
    // The id is read from column 1 of the current row, so row 2 with the text 1302 gives 1302.
    form.vfaDetailView->SetRow(2);
    form.vfaDetailView->SetCellData(2, 1, QStringLiteral("1302"));
    EXPECT_EQ(form.DependentHelpId(&found), 1302);
    EXPECT_TRUE(found);
    // Text that is no number gives 0 just as an empty grid does, but found stays true because
    // there is a row.
    form.vfaDetailView->SetCellData(2, 1, QStringLiteral("x"));
    EXPECT_EQ(form.DependentHelpId(&found), 0);  // the contents
    EXPECT_TRUE(found);
}
