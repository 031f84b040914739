// The text search: builders per edition, the executor forms, the run by target and the stepping.
#include "tests/commands/CommandsTestEnv.h"

#include "main/search/SearchDriver.h"
#include "main/search/mdlSearchD.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "tests/support/TestSupport.h"

using namespace DvD20;

namespace {

QList<qint32> Ids(const SearchResultsRef& list) {
    QList<qint32> ids;
    for (const auto& r : *list)
        ids << r->ID();
    return ids;
}

// The columns a condition names, in order.
QStringList ColumnsOf(const mdlSearchD::SearchCondition& c) {
    QStringList columns;
    for (const QString& term : c.Text.split(QStringLiteral(" OR ")))
        columns << term.section(QLatin1Char('['), 1).section(QLatin1Char(']'), 0, 0);
    return columns;
}

}  // namespace

TEST_F(TaskTest, BuildersChooseColumnsByEdition) {
    SetEditions(4, 5, 1, 2);
    auto report = mdlSearchD::GetReportWhere(QStringLiteral("a"));
    EXPECT_TRUE(ColumnsOf(report).contains(QStringLiteral("reportfilenameJP")));
    EXPECT_EQ(report.Params.size(), 8);
    EXPECT_EQ(report.Params[0].toString(), QStringLiteral("*a*"));
    EXPECT_TRUE(report.Text.startsWith(QStringLiteral("( [reportname] LIKE ? ) OR ( [reportsubtitle] LIKE ? )")));
    EXPECT_TRUE(
        ColumnsOf(mdlSearchD::GetDrawingWhere(QStringLiteral("a"))).contains(QStringLiteral("AddedZumenTypeMark")));
    EXPECT_EQ(ColumnsOf(mdlSearchD::GetSurveyResultInfoWhere(QStringLiteral("a"))).size(), 12);
    EXPECT_EQ(ColumnsOf(mdlSearchD::GetBoringWhere(QStringLiteral("a"))).last(), QStringLiteral("Land"));

    SetEditions(1, 6, 2, 1);
    EXPECT_FALSE(
        ColumnsOf(mdlSearchD::GetReportWhere(QStringLiteral("a"))).contains(QStringLiteral("reportfilenameJP")));
    EXPECT_EQ(ColumnsOf(mdlSearchD::GetReportOrgFilesWhere(QStringLiteral("a"))),
              (QStringList{QStringLiteral("FileName"), QStringLiteral("SoftwareName")}));
    EXPECT_FALSE(
        ColumnsOf(mdlSearchD::GetDrawingWhere(QStringLiteral("a"))).contains(QStringLiteral("AddedZumenTypeMark")));
    EXPECT_EQ(ColumnsOf(mdlSearchD::GetSurveyResultInfoWhere(QStringLiteral("a"))).size(), 8);
    EXPECT_FALSE(ColumnsOf(mdlSearchD::GetBoringWhere(QStringLiteral("a"))).contains(QStringLiteral("Land")));
    EXPECT_EQ(ColumnsOf(mdlSearchD::GetTestResultListDataWhere(QStringLiteral("a"))).size(), 52);

    // An edition outside the lists has no columns: the table is skipped, no query is refused.
    SetEditions(9, 9, 9, 9);
    EXPECT_TRUE(mdlSearchD::GetReportWhere(QStringLiteral("a")).IsEmpty());
    mdlSearchD::ResetQueryErrors();
    EXPECT_EQ(mdlSearchD::SearchReports(QStringLiteral("a"))->Count(), 0);
    EXPECT_FALSE(mdlSearchD::HasQueryError());
}

TEST_F(TaskTest, EveryExecutorRunsOnAnEmptyTaskWithoutARefusedQuery) {
    for (int boring : {1, 2}) {
        SetEditions(boring == 1 ? 1 : 4, boring == 1 ? 2 : 5, boring, boring);
        mdlSearchD::ResetQueryErrors();
        SearchDriver driver({[](QString& t, int& g) {
                                 t = QStringLiteral("x");
                                 g = 0;
                                 return true;
                             },
                             {},
                             [] { return 2; },
                             {},
                             {},
                             [](const QString&) {},
                             {}});
        driver.SearchNext(1);
        EXPECT_FALSE(mdlSearchD::HasQueryError()) << qPrintable(mdlSearchD::TakeFirstQueryError().Description);
        EXPECT_EQ(driver.StepCount(), 146);
    }
}

TEST_F(TaskTest, ExecutorFormsMergedPerTableAndPerRow) {
    SetEditions(4, 5, 1, 2);
    for (int id : {7, 3, 5, 9})
        Exec(QStringLiteral("INSERT INTO tREPORT (reportid, reportname) VALUES (?, ?)"),
             {id, id == 9 ? QStringLiteral("other") : QStringLiteral("橋梁 report %1").arg(id)});
    Exec(QStringLiteral("INSERT INTO tREPORT_ORGFILES (ID, reportid, FileName) VALUES (1, 3, '橋梁.doc')"));
    Exec(QStringLiteral("INSERT INTO tREPORT_ORGFILES (ID, reportid, FileName) VALUES (2, 9, 'x.doc')"));
    Exec(QStringLiteral("INSERT INTO tREPORT_RESERVE (ID, reportid, Reserve) VALUES (1, 9, 'はし橋梁')"));
    EXPECT_EQ(Ids(mdlSearchD::SearchReports(QStringLiteral("橋梁"))), (QList<qint32>{3, 5, 7, 9}));
    // The pattern characters keep their meaning; an apostrophe is an ordinary character.
    EXPECT_EQ(Ids(mdlSearchD::SearchReports(QStringLiteral("report ?"))), (QList<qint32>{3, 5, 7}));
    Exec(QStringLiteral("UPDATE tREPORT SET reportsubtitle = ? WHERE reportid = 5"), {QStringLiteral("O'Neil")});
    EXPECT_EQ(Ids(mdlSearchD::SearchReports(QStringLiteral("O'N"))), (QList<qint32>{5}));
    // reportfilenameJP only under the 2004 edition.
    Exec(QStringLiteral("UPDATE tREPORT SET reportfilenameJP = 'ＪＰ名' WHERE reportid = 7"));
    EXPECT_EQ(Ids(mdlSearchD::SearchReports(QStringLiteral("ＪＰ名"))), (QList<qint32>{7}));
    SetEditions(1, 5, 1, 2);
    EXPECT_EQ(Ids(mdlSearchD::SearchReports(QStringLiteral("ＪＰ名"))), (QList<qint32>{}));

    Exec(QStringLiteral("INSERT INTO tSURVEY_BASE (id, SupportNo) VALUES (1, 'abc')"));
    Exec(QStringLiteral("INSERT INTO tSURVEY_RESERVE (surveyid, Reserve) VALUES (1, 'xabc')"));
    EXPECT_EQ(Ids(mdlSearchD::SearchSurveyBase(QStringLiteral("abc"))), (QList<qint32>{1, 1}));
    EXPECT_EQ(mdlSearchD::SearchSurveyBase(QStringLiteral("zzz"))->Count(), 0);

    Exec(QStringLiteral("INSERT INTO tSURVEY_INFO (id, class, PlaceNo) VALUES (1, '基準点測量', 'P9')"));
    Exec(QStringLiteral("INSERT INTO tSURVEY_INFO (id, class, PlaceNo) VALUES (2, '水準測量', 'P9')"));
    Exec(QStringLiteral("INSERT INTO tSURVEY_INFO (id, class, PlaceNo) VALUES (3, '水準測量', 'P9')"));
    EXPECT_EQ(Ids(mdlSearchD::SearchSurveyInfos(2, QStringLiteral("P9"))), (QList<qint32>{2, 3}));

    Exec(QStringLiteral("INSERT INTO tBORING_ST_INFO (id, Latitude3) VALUES (4, '33.5')"));
    EXPECT_EQ(Ids(mdlSearchD::SearchTestResultListData(QStringLiteral("33.5"))), (QList<qint32>{4}));
}

TEST_F(TaskTest, SoilTestPositionHitThroughACommentOfItsTest) {
    Exec(QStringLiteral("INSERT INTO tBORING_GTST (testid, TestType, posname) VALUES (1, 1, 'A')"));
    Exec(QStringLiteral("INSERT INTO tBORING_GTST (testid, TestType, posname) VALUES (2, 2, 'B')"));
    Exec(QStringLiteral("INSERT INTO tBORING_GTST_ANY (anyid, testid) VALUES (10, 1)"));
    Exec(QStringLiteral("INSERT INTO tBORING_GTST_ANY (anyid, testid) VALUES (11, 2)"));
    Exec(QStringLiteral("INSERT INTO tBORING_GTST_ANYCOMMENTS (anyid, Comments) VALUES (10, '粘土質')"));
    Exec(QStringLiteral("INSERT INTO tBORING_GTST_ANYCOMMENTS (anyid, Comments) VALUES (11, '粘土質')"));
    EXPECT_EQ(Ids(mdlSearchD::SearchSoilTestPositions(1, QStringLiteral("粘土"))), (QList<qint32>{1}));
    EXPECT_EQ(Ids(mdlSearchD::SearchSoilTestPositions(2, QStringLiteral("粘土"))), (QList<qint32>{2}));
    EXPECT_EQ(Ids(mdlSearchD::SearchSoilTestPositions(3, QStringLiteral("粘土"))), (QList<qint32>{}));
}

TEST_F(TaskTest, BoringListsOneStopPerBlockAndOnePerPhoto) {
    Exec(QStringLiteral("INSERT INTO tBORING_DATA_T1S (rockrepid, dataid, code) VALUES (1, 1, 'CH')"));
    Exec(QStringLiteral("INSERT INTO tBORING_DATA_T1S_NAME (komokuId, dataid, komokuname) VALUES (1, 1, 'CH級')"));
    Exec(QStringLiteral("INSERT INTO tBORING_DATA_T1S (rockrepid, dataid, code) VALUES (2, 2, 'CH')"));
    const int t1s = 41;
    EXPECT_EQ(Ids(mdlSearchD::SearchBoringList(t1s, QStringLiteral("1"), QStringLiteral("CH"))), (QList<qint32>{1, 1}));
    EXPECT_EQ(mdlSearchD::SearchBoringList(t1s, QStringLiteral("3"), QStringLiteral("CH"))->Count(), 0);
    for (int id : {5, 2, 8})
        Exec(QStringLiteral("INSERT INTO tBORING_PIC (boringpicid, boringNo, PicFileName) VALUES (?, 1, ?)"),
             {id, QStringLiteral("core%1.jpg").arg(id)});
    EXPECT_EQ(Ids(mdlSearchD::SearchBoringPic(QStringLiteral("1"), QStringLiteral("core"))), (QList<qint32>{2, 5, 8}));
    // G5 searches its dataid: the boring number itself is found where G5 has rows.
    Exec(QStringLiteral("INSERT INTO tBORING_DATA_G5 (id, dataid, class) VALUES (1, 12, 'x')"));
    EXPECT_EQ(mdlSearchD::SearchBoringList(17, QStringLiteral("12"), QStringLiteral("12"))->Count(), 1);
}

namespace {
struct Recorder {
    QStringList jumps;
    QStringList messages;
    QString text = QStringLiteral("橋");
    int target = 0;
    QString node, parent;
    int borings = 0;
    SearchDriver* driver = nullptr;
    SearchDriver::Hooks Hooks() {
        SearchDriver::Hooks h;
        h.DialogState = [this](QString& t, int& g) {
            t = text;
            g = target;
            return true;
        };
        h.SelectedNode = [this](QString& k, QString& p) {
            if (node.isEmpty())
                return false;
            k = node;
            p = parent;
            return true;
        };
        h.BoringCount = [this] { return borings; };
        h.Jump = [this](const QString& k, const QString& n) {
            jumps << QStringLiteral("%1 %2 %3").arg(driver->mHitStep).arg(k, n);
        };
        h.Inform = [this](const QString& m) { messages << m; };
        h.ShowDialog = [this] { messages << QStringLiteral("dialog"); };
        return h;
    }
};
}  // namespace

TEST_F(TaskTest, SteppingOverHitsAtStepsTwoAndFortyWrapsAndEndsThePass) {
    SetEditions(4, 5, 1, 2);
    Exec(QStringLiteral("INSERT INTO tDRAWING (zumenid, ZumenName) VALUES (4, '橋梁一般図')"));
    Exec(QStringLiteral("INSERT INTO tBORING (boringid, boringNo, boringName) VALUES (1, '1', 'B-1')"));
    Exec(QStringLiteral("INSERT INTO tBORING_DATA_D1 (id, dataid, report) VALUES (1, 1, '橋脚付近')"));
    Recorder r;
    r.borings = 1;
    SearchDriver driver(r.Hooks());
    r.driver = &driver;
    driver.SearchNext(1);
    driver.FindNextHit();
    driver.FindNextHit();
    EXPECT_EQ(r.jumps, (QStringList{QStringLiteral("2 drawing 4"), QStringLiteral("40 core_d11 ")}));
    EXPECT_EQ(r.messages, QStringList{QStringLiteral("検索が終了しました。")});
    EXPECT_TRUE(driver.mNeedResearch);
    // The next step searches again and starts over.
    driver.FindNextHit();
    EXPECT_EQ(r.jumps.last(), QStringLiteral("2 drawing 4"));
    EXPECT_EQ(driver.StepCount(), 96);
    EXPECT_FALSE(driver.mJumpFromSearch);
}

TEST_F(TaskTest, NoHitSaysSoAndTheNextRequestSearchesAgain) {
    Recorder r;
    SearchDriver driver(r.Hooks());
    r.driver = &driver;
    driver.FindNextHit();  // before any search: the dialog
    EXPECT_EQ(r.messages, QStringList{QStringLiteral("dialog")});
    driver.SearchNext(1);
    EXPECT_EQ(r.messages.last(), QStringLiteral("検索する文字列が見つかりませんでした。"));
    EXPECT_TRUE(driver.mNeedResearch);
    Exec(QStringLiteral("INSERT INTO tSURVEY_DOC (id, FileName) VALUES (2, '橋.pdf')"));
    driver.SearchNext(0);
    EXPECT_EQ(r.jumps, QStringList{QStringLiteral("35 survey_doc 2")});
}

TEST_F(TaskTest, CurrentFolderOnlyFillsTheListsOfTheCapturedNode) {
    SetEditions(4, 5, 1, 2);
    Exec(QStringLiteral("INSERT INTO tDRAWING (zumenid, ZumenName) VALUES (1, '橋')"));
    Exec(QStringLiteral("INSERT INTO tBORING_GTST (testid, TestType, posname) VALUES (1, 2, '橋台')"));
    Exec(QStringLiteral("INSERT INTO tBORING_DATA_Z (id, dataid, free) VALUES (1, 2, '橋')"));
    Exec(QStringLiteral("INSERT INTO tBORING_DATA_Z (id, dataid, free) VALUES (2, 1, '橋')"));
    Recorder r;
    r.borings = 3;
    r.target = 1;
    SearchDriver driver(r.Hooks());
    r.driver = &driver;
    r.node = QStringLiteral("dirbrgtest1");
    r.parent = QStringLiteral("boring_gtst_bra");
    driver.SearchNext(1);
    EXPECT_EQ(r.jumps, QStringList{QStringLiteral("189 boring_gtst_bra 1")});
    r.jumps.clear();
    r.node = QStringLiteral("dirboring2");
    r.parent = QStringLiteral("boring_data");
    driver.mNeedResearch = true;
    driver.SearchNext(1);
    EXPECT_EQ(r.jumps, QStringList{QStringLiteral("135 core_z2 ")});
    r.jumps.clear();
    r.node = QStringLiteral("boring");
    r.parent = QStringLiteral("root");
    driver.mNeedResearch = true;
    driver.SearchNext(1);
    EXPECT_TRUE(r.jumps.isEmpty());
    EXPECT_EQ(r.messages.last(), QStringLiteral("検索する文字列が見つかりませんでした。"));
}

TEST(SearchResultsList, AddItemRemoveAndEqualIds) {
    SearchResults list;
    for (int i = 0; i < 3; ++i)
        list.Add(QString(), 0, 1, 0, 0);
    list.Add(QStringLiteral("k"), 2, 5, 1, 2);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Item(QStringLiteral("k"))->ID(), 5);
    EXPECT_EQ(list.Item(5), nullptr);
    EXPECT_TRUE(list.Remove(QStringLiteral("k")));
    EXPECT_EQ(list.Count(), 3);
    SearchResultsRef ref;
    mdlSearchD::InitSearchResults(ref);
    ASSERT_TRUE(ref);
    ref->Add(QString(), 0, 1, 0, 0);
    mdlSearchD::InitSearchResults(ref);
    EXPECT_EQ(ref->Count(), 0);
    mdlSearchD::ReleaseSearchResults(ref);
    EXPECT_FALSE(ref);
}

TEST(SearchStepping, NextHitInListTakesTheFirstGreaterId) {
    SearchDriver driver;
    SearchResults list;
    for (int id : {3, 7, 9})
        list.Add(QString(), 0, id, 0, 0);
    driver.mHitID = 7;
    EXPECT_TRUE(driver.NextHitInList(&list));
    EXPECT_EQ(driver.mHitID, 9);
    EXPECT_FALSE(driver.NextHitInList(&list));
    EXPECT_FALSE(driver.NextHitInList(nullptr));
    bool passId = true;
    driver.mBoringCount = 0;
    EXPECT_EQ(driver.StepNodeKey(37, passId), QStringLiteral("boring_data_comment"));
    EXPECT_FALSE(passId);
    driver.mBoringCount = 2;
    EXPECT_EQ(driver.StepNodeKey(37 + 50 + 1, passId), QStringLiteral("core_b2"));
    EXPECT_EQ(driver.StepNodeKey(37 + 49, passId), QStringLiteral("corepic1"));
    EXPECT_TRUE(passId);
    EXPECT_EQ(driver.StepNodeKey(9, passId), QStringLiteral("survey_kiten_comment"));
    EXPECT_FALSE(passId);
}

TEST_F(TaskTest, ARefusedQueryIsShownOnceAndTheRunGoesOn) {
    Exec(QStringLiteral("INSERT INTO tSURVEY_DOC (id, FileName) VALUES (2, '橋.pdf')"));
    Exec(QStringLiteral("DROP TABLE tSURVEY_PLACE"));
    Exec(QStringLiteral("DROP TABLE tBORING_ST"));
    Recorder r;
    int shown = 0;
    SearchDriver::Hooks hooks = r.Hooks();
    hooks.ShowPendingError = [&] {
        ++shown;
        Err::Clear();
    };
    SearchDriver driver(hooks);
    r.driver = &driver;
    driver.SearchNext(1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(r.jumps, QStringList{QStringLiteral("35 survey_doc 2")});
}
