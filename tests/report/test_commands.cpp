// The overview, the column layouts and chooser, the jump, the copy and the saves.
#include "tests/report/ReportFixture.h"

#include "common/basRegCtrl2.h"
#include "datacheck/face/DataCheck.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/report/frmSetCols.h"
#include "platform/base/Cp932.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/DropAndClipboard.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ListView.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

using namespace ReportTest;

namespace {

QVariant Reg(const QString& name) {
    return basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("xmlchkd"), name, QStringLiteral("-"));
}
void SetReg(const QString& name, const QString& value) {
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("xmlchkd"), name, value);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString kStars = QString(76, QLatin1Char('*'));

class SaveAnswer {
public:
    explicit SaveAnswer(const QString& path) {
        FileDialogs::SetAnswerer([path, this](const FileDialogs::Request& r, bool save) {
            ++Asked;
            Request = r;
            EXPECT_TRUE(save);
            return path.isEmpty() ? QStringList() : QStringList{path};
        });
    }
    ~SaveAnswer() { FileDialogs::ClearAnswerer(); }
    int Asked = 0;
    FileDialogs::Request Request;
};

}  // namespace

TEST_F(ReportWindowTest, OverviewBlocksCaptionsAndMarking) {
    Add(22);
    Add(88);
    auto& w = Build(false, Editions(4, 9, 5, 3, 1));
    FlexGrid* g = w.faReport0;
    // index 10, report 3, drawing 4, photo 4, survey 13, geology 11 (Boring 1) and 7 more rows.
    EXPECT_EQ(g->Rows(), 10 + 3 + 4 + 4 + 13 + 11 + 7);
    EXPECT_EQ(g->TextMatrix(2, 1), QStringLiteral("業務管理"));
    EXPECT_EQ(g->TextMatrix(6, 2), QStringLiteral("施設情報"));
    EXPECT_EQ(g->TextMatrix(6, 3), QStringLiteral("1個"));
    EXPECT_EQ(g->TextMatrix(12, 4), QStringLiteral("@@"));
    EXPECT_EQ(g->RowHeight(12), 0);
    const int photo = 2 + 10 + 1 + 3 + 1 + 4 + 1;
    EXPECT_TRUE(g->TextMatrix(photo, 1).startsWith(QStringLiteral("写真管理\r\n（ Imvara ")));
    const int geology = photo + 4 + 1 + 13 + 1;
    EXPECT_EQ(g->TextMatrix(geology + 9, 2), QStringLiteral("（土質試験結果一覧データ）"));
    EXPECT_EQ(g->TextMatrix(geology + 9, 3), QStringLiteral("（1個）"));
    EXPECT_EQ(g->TextMatrix(geology + 10, 2), QStringLiteral("その他の地質調査資料"));
    EXPECT_EQ(g->TextMatrix(geology + 10, 4), QStringLiteral("1個"));
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("boring10")));
    EXPECT_EQ(g->CellBackColor(geology + 10, 2), QColor(0xCC, 0xFF, 0xFF));
    EXPECT_NE(g->CellBackColor(geology + 9, 2), QColor(0xCC, 0xFF, 0xFF));

    auto& w2 = Build(true, Editions(4, 9, 5, 3, 2));
    EXPECT_EQ(w2.faReport0->Rows(), 10 + 3 + 4 + 4 + 13 + 12 + 7);
    EXPECT_EQ(w2.faReport0->TextMatrix(photo, 1), QStringLiteral("写真管理"));
    EXPECT_EQ(w2.faReport0->TextMatrix(geology + 10, 2), QStringLiteral("（データシート交換用データ）"));
}

TEST_F(ReportWindowTest, ColumnLayoutsFromDefaultsStoredValuesAndWidths) {
    Add(29, 1, 1);
    Add(33, 1, 1);
    auto& w = Build();
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("report29")));
    EXPECT_EQ(Headers(w.faReport2),
              (QStringList{"エラーメッセージ", "報告書名", "報告書副題", "報告書ファイル名", "報告書ファイル日本語名",
                           "報告書ファイル作成ソフトウェア名", "設計項目"}));
    const int widths[] = {300, 150, 150, 120, 180, 90, 90};
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(w.faReport2->ColWidthPixels(c), widths[c - 1]);
    // A widened column is stored when another node is chosen, and used next time.
    w.faReport2->SetColWidthPixels(2, 222);
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("index0")));
    EXPECT_EQ(Reg(QStringLiteral("RECol1")).toString(), QStringLiteral("1#VisibleTrue#222"));
    EXPECT_EQ(Reg(QStringLiteral("ColWidth1")).toString(), QStringLiteral("-"))
        << "leaving a findings list stores its widths only then";

    SetReg(QStringLiteral("DRCol7"), QStringLiteral("7#VisibleFalse#120"));
    SetReg(QStringLiteral("DRCol1"), QStringLiteral("1#VisibleTrue#5"));
    SetReg(QStringLiteral("DRCol2"), QStringLiteral("2#VisibleTrue#99999"));
    SetReg(QStringLiteral("DRCol3"), QStringLiteral("broken"));
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("drawing33")));
    EXPECT_EQ(Headers(w.faReport2), (QStringList{"エラーメッセージ", "図面名", "図面ファイル名",
                                                 "図面ファイル作成ソフトウェア名", "縮尺", "図面番号"}));
    EXPECT_EQ(w.faReport2->ColWidthPixels(2), 10);
    EXPECT_LE(w.faReport2->ColWidthPixels(3), 4096);
    EXPECT_GE(w.faReport2->ColWidthPixels(3), 100);

    // Survey-result category 10 keeps its layout under SSCol10 and the position.
    Add(63, 1, 1);
    auto& s = Build();
    ASSERT_TRUE(s.ChooseNode(QStringLiteral("surveysub63")));
    ASSERT_TRUE(s.ChooseNode(QStringLiteral("root")));
    EXPECT_EQ(Reg(QStringLiteral("SSCol106")).toString(), QStringLiteral("6#VisibleTrue#200"));
}

TEST_F(ReportWindowTest, FindingsListWidthsFallBackWhenTooWide) {
    SetReg(QStringLiteral("ColWidth1"), QStringLiteral("5000"));
    SetReg(QStringLiteral("ColWidth2"), QStringLiteral("250"));
    Add(22);
    auto& w = Build();
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("index22")));
    EXPECT_EQ(w.faReport1->ColWidthPixels(1), 200);
    EXPECT_EQ(w.faReport1->ColWidthPixels(2), 250);
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("root")));
    EXPECT_EQ(Reg(QStringLiteral("ColWidth1")).toString(), QStringLiteral("200"));
}

TEST(ReportColumnChooser, HidesMovesAndReturnsTheSettings) {
    frmSetCols chooser;
    chooser.SetMode(1);
    chooser.SetEditionNewer(true);
    chooser.InitList(2, 0, {"0#VisibleTrue#300", "1#VisibleTrue#5", "2#VisibleFalse#150", "3#VisibleTrue#120"},
                     QStringLiteral("[報告書 - 報告書ファイル情報]"));
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("列の設定 [報告書 - 報告書ファイル情報]"));
    ASSERT_EQ(chooser.lvwList->ItemCount(), 4);
    EXPECT_EQ(chooser.lvwList->Item(2)->SubItem(1), QStringLiteral("10")) << "a width of 5 is offered as 10";
    EXPECT_EQ(chooser.lvwList->Item(4)->Text(), QStringLiteral("報告書ファイル名"));
    EXPECT_FALSE(chooser.cmdUp->isEnabled()) << "first row selected";
    // Move id 3 to the top.
    chooser.lvwList->SetSelectedItem(chooser.lvwList->Item(4));
    chooser.lvwList_ItemClick(chooser.lvwList->Item(4));
    EXPECT_FALSE(chooser.cmdDown->isEnabled());
    for (int i = 0; i < 3; ++i)
        chooser.cmdUp_Click();
    EXPECT_EQ(chooser.lvwList->SelectedItem()->Index(), 1);
    // Hiding every column warns once and refuses OK.
    MsgBox::ClearLog();
    for (int i = 1; i <= 4; ++i) {
        chooser.lvwList->SetSelectedItem(chooser.lvwList->Item(i));
        chooser.lvwList_ItemClick(chooser.lvwList->Item(i));
        if (chooser.lvwList->Item(i)->Checked())
            chooser.cmdHide_Click();
    }
    ASSERT_EQ(MsgBox::Log().size(), 1);
    EXPECT_EQ(MsgBox::Log()[0].Title, QStringLiteral("表示列の設定"));
    EXPECT_FALSE(chooser.cmdOK->isEnabled());
    chooser.cmdShow_Click();
    EXPECT_TRUE(chooser.cmdOK->isEnabled());
    chooser.txtWidth->clear();
    QTest::keyClicks(chooser.txtWidth, QStringLiteral("12a45"));
    chooser.cmdOK_Click();
    EXPECT_TRUE(chooser.Edit());
    EXPECT_EQ(chooser.ListDataAll(),
              (QStringList{"3#VisibleFalse#120", "0#VisibleFalse#300", "1#VisibleFalse#10", "2#VisibleTrue#124"}));

    frmSetCols common;
    common.SetMode(2);
    common.InitList(0, 0, {"180.4", "320"}, QStringLiteral("[業務管理 - 基礎情報]"));
    EXPECT_TRUE(common.windowTitle().endsWith(QStringLiteral("(共通)")));
    EXPECT_FALSE(common.lvwList->Checkboxes());
    EXPECT_FALSE(common.cmdShow->isEnabled());
    common.reject();
    EXPECT_FALSE(common.Edit());
    EXPECT_EQ(common.ListData(0), QStringLiteral("180.4"));
}

TEST_F(ReportWindowTest, JumpTable) {
    infos.SVSurveyInfoDts = std::make_shared<CSurveyInfos>();
    infos.SVSurveyInfoDts->Add(3)->Kubun = QStringLiteral("河川測量");
    infos.SSKitenInfoDts = std::make_shared<CSurvInfos>();
    infos.SSKitenInfoDts->Add(2)->SeikaFolder = QStringLiteral("work");
    infos.BoringInfoDts = std::make_shared<CBoringInfos>();
    auto b1 = infos.BoringInfoDts->Add(1);
    b1->BoringName = QStringLiteral("B-1");
    b1->BoringNo = QStringLiteral("1");
    auto b2 = infos.BoringInfoDts->Add(8);
    b2->BoringName = QStringLiteral("B-2");
    b2->BoringNo = QStringLiteral("2");
    infos.CorePicInfoDts = std::make_shared<CCorePicInfos>();
    auto photo = infos.CorePicInfoDts->Add(1);
    photo->BoringName = QStringLiteral("B-2");
    photo->BoringNumber = QStringLiteral("2");
    Add(21, 1, 12);
    Add(43, 1, 3);
    Add(47, 1, 2);
    Add(81, 1, 1);
    Add(2, 1, 0);
    auto& w = Build();
    QSignalSpy spy(&w, &frmDataCheckReportTree::Jump);
    const auto jump = [&](const char* node, FlexGrid* grid, int row) -> QStringList {
        spy.clear();
        EXPECT_TRUE(w.ChooseNode(QString::fromLatin1(node))) << node;
        grid->setFocus();
        grid->Select(row, 1);
        w.JumpToItem();
        if (spy.isEmpty())
            return {};
        QStringList out;
        for (const QVariant& v : spy.takeFirst())
            out.append(v.toString());
        return out;
    };
    EXPECT_EQ(jump("index21", w.faReport1, 1), (QStringList{"index", "12", "", "", ""}));
    EXPECT_EQ(jump("survey43", w.faReport2, 1), (QStringList{"survey_kasen_list", "", "", "", ""}));
    EXPECT_EQ(jump("surveysub47", w.faReport2, 1), (QStringList{"survey_kiten_work", "", "", "", ""}));
    EXPECT_EQ(jump("boringsub83", w.faReport2, 1), (QStringList{"boring_data", "8", "", "", ""}))
        << "a core photo jumps to the boring of its name and number";
    EXPECT_EQ(jump("survey43", w.faReport2, 0), QStringList()) << "the header row has no row key";
    EXPECT_EQ(jump("report0", w.faReport1, 1), QStringList());
    EXPECT_EQ(jump("survey44", w.faReport1, 0), (QStringList{"survey_base", "", "", "", ""}));

    auto& wizard = Build(true);
    QSignalSpy wizardSpy(&wizard, &frmDataCheckReportTree::Jump);
    wizard.ChooseNode(QStringLiteral("index21"));
    wizard.faReport1->setFocus();
    wizard.faReport1->Select(1, 1);
    wizard.RunTool(QStringLiteral("IDM_JUMP"));
    EXPECT_TRUE(wizardSpy.isEmpty());
}

TEST_F(ReportWindowTest, CopyGivesTheSelectedRowsWithoutTheHeader) {
    Add(22, 0, 0, QStringLiteral("one"));
    Add(22, 0, 0, QStringLiteral("two"));
    Add(22, 0, 0, QStringLiteral("three"));
    auto& w = Build();
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("index22")));
    w.faReport1->Select(2, 1, 1, 2);
    w.RunTool(QStringLiteral("IDM_COPYDATA"));
    EXPECT_EQ(ClipboardText::GetText(), QStringLiteral("施設情報\tone\r\n施設情報\ttwo\r\n"));
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("root")));
    ClipboardText::SetText(QStringLiteral("kept"));
    w.CopyLog();
    EXPECT_EQ(ClipboardText::GetText(), QStringLiteral("kept")) << "the overview copies nothing";
}

TEST_F(ReportWindowTest, SaveTheShownListByteForByte) {
    Add(18, 1, 0, QStringLiteral("a,b"));
    Add(18, 99, 0, QStringLiteral("①"));
    Add(18, 99, 0, QStringLiteral("=HYPERLINK(\"x\")"));
    Add(18, 99, 0, QStringLiteral("@SUM(1)"));
    auto& w = Build();
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("index18")));
    const QString path = DvTest::TempDir() + QStringLiteral("/shown.csv");
    SaveAnswer answer(path);
    EXPECT_EQ(w.SaveCheckResults(0), frmDataCheckReportTree::SaveWritten);
    EXPECT_EQ(answer.Request.DialogTitle, QStringLiteral("表示されているチェックリストの保存"));
    EXPECT_EQ(answer.Request.DefaultExt, QStringLiteral("CSV"));
    // Every field quoted (a comma and a quote stay inside their field); a formula is taken as text.
    const QString expected =
        QStringLiteral("[業務管理]\r\n\"項目名\",\"エラーメッセージ\"\r\n\"メディア番号\",\"a,b\"\r\n"
                       "\"基礎情報\",\"①\"\r\n\"基礎情報\",\"'=HYPERLINK(\"\"x\"\")\"\r\n"
                       "\"基礎情報\",\"'@SUM(1)\"\r\n\r\n");
    EXPECT_EQ(ReadAll(path), Cp932::Encode(expected));
}

TEST_F(ReportWindowTest, SaveAllFindingsBlocksByteForByte) {
    Add(2, 0, 0, QStringLiteral("a"));
    Add(29, 1, 1, QStringLiteral("b"));
    auto& w = Build(false, Editions(1, 9, 5, 3, 2));
    const QString path = DvTest::TempDir() + QStringLiteral("/all.csv");
    SaveAnswer answer(path);
    w.RunTool(QStringLiteral("IDM_EXPAND"));
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("index0")));
    EXPECT_EQ(w.SaveCheckResults(1), frmDataCheckReportTree::SaveWritten);
    const QString expected =
        QStringLiteral("[報告書カテゴリのチェック結果]\r\n(全般)\r\n\"項目名\",\"エラーメッセージ\"\r\n\"報告書管理\","
                       "\"a\"\r\n\r\n"
                       "(報告書ファイル情報)\r\n\"エラーメッセージ\",\"報告書名\",\"報告書副題\",\"報告書ファイル名\","
                       "\"報告書ファイル作成ソフトウェア名\",\"設計項目\",\"成果品項目\"\r\n\"[報告書名] "
                       "b\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n\r\n\r\n") +
        kStars + QStringLiteral("\r\n\r\n\r\n");
    EXPECT_EQ(QString::fromUtf8(Cp932::Decode(ReadAll(path)).toUtf8()), expected);
    EXPECT_EQ(w.tvwMain->SelectedItem()->Key(), QStringLiteral("index0")) << "the chosen node comes back";
    EXPECT_EQ(w.ViewMode(), 2);
}

TEST_F(ReportWindowTest, SaveWithNothingCancelAndAFailedWrite) {
    auto& w = Build();
    MsgBox::ClearLog();
    {
        SaveAnswer answer(DvTest::TempDir() + QStringLiteral("/none.csv"));
        EXPECT_EQ(w.SaveCheckResults(1), frmDataCheckReportTree::SaveNothing);
        EXPECT_EQ(answer.Asked, 0);
    }
    ASSERT_EQ(MsgBox::Log().size(), 1);
    EXPECT_EQ(MsgBox::Log()[0].Prompt, QStringLiteral("保存するデータがありません。"));
    EXPECT_EQ(MsgBox::Log()[0].Title, QStringLiteral("チェック結果の保存"));

    Add(22, 0, 0, QStringLiteral("x"));
    auto& w2 = Build();
    ASSERT_TRUE(w2.ChooseNode(QStringLiteral("index22")));
    MsgBox::ClearLog();
    {
        SaveAnswer cancel((QString()));
        EXPECT_EQ(w2.SaveCheckResults(0), frmDataCheckReportTree::SaveCancelled);
    }
    EXPECT_TRUE(MsgBox::Log().isEmpty()) << "a cancel stays silent";
    const QString old = DvTest::TempDir() + QStringLiteral("/old.csv");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QDir().mkpath(DvTest::TempDir() + QStringLiteral("/ro"));
    {
        SaveAnswer bad(DvTest::TempDir() + QStringLiteral("/missing/folder/x.csv"));
        EXPECT_EQ(w2.SaveCheckResults(0), frmDataCheckReportTree::SaveFailed);
    }
    ASSERT_EQ(MsgBox::Log().size(), 1);
    EXPECT_EQ(MsgBox::Log()[0].Prompt, QStringLiteral("チェック結果を保存できませんでした。"));
    EXPECT_EQ(ReadAll(old), QByteArray("old"));
}

// The photo block has no heading node in the normal setting: it is left out, the rest is saved.
TEST_F(ReportWindowTest, SaveAllLeavesOutABlockWhoseFolderIsNotShown) {
    Add(4, 0, 0, QStringLiteral("photo"));
    Add(22, 0, 0, QStringLiteral("x"));
    auto& w = Build(false);
    const QString text = w.AllFindingsText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("[業務管理カテゴリのチェック結果]\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("写真管理")));
}

TEST_F(ReportWindowTest, CloseInTheNormalSettingHidesAndTellsTheOwner) {
    Add(22);
    auto& w = Build(false);
    QSignalSpy hidden(&w, &frmDataCheckReportTree::ListHide);
    QCloseEvent userClose;
    userClose.setAccepted(true);
    QSpontaneKeyEvent::setSpontaneous(&userClose);
    static_cast<QObject*>(&w)->event(&userClose);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_EQ(w.tvwMain->NodeCount() > 0, true);
}

TEST(ReportEntryClass, WizardCloseLetsTheNextShowBuildANewWindow) {
    const QString media = DvTest::TempDir() + QStringLiteral("/medium");
    QDir().mkpath(media);
    struct Owner : ICheckOwner {
        void UpdateProgress(float) override {}
        void UpdateStatus(const QString&, const QString&) override {}
        bool QuestionCancel() override { return false; }
    } owner;
    DataCheck check;
    mdlAppCommon::SetReplaceDiskProvider(&mdlAppCommon::AnswerIgnore);
    check.StartonChkWizard(&owner, media);
    mdlAppCommon::SetReplaceDiskProvider(nullptr);
    ASSERT_TRUE(check.DataChecked());
    QWidget form;
    ASSERT_EQ(check.ShowCheckList(&form), -1);
    auto* first = form.findChild<frmDataCheckReportTree*>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->CheckWizard());
    EXPECT_GT(first->tvwMain->NodeCount(), 0);
    QPointer<frmDataCheckReportTree> gone(first);
    QCloseEvent userClose;
    userClose.setAccepted(true);
    QSpontaneKeyEvent::setSpontaneous(&userClose);
    static_cast<QObject*>(first)->event(&userClose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    ASSERT_EQ(check.ShowCheckList(&form), -1);
    auto* second = form.findChild<frmDataCheckReportTree*>();
    ASSERT_NE(second, nullptr);
    EXPECT_GT(second->tvwMain->NodeCount(), 0) << "a new window with the findings";
    EXPECT_TRUE(second->isVisible());
}
