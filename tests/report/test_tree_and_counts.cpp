// Counts per edition, the tree in both settings, what a node choice shows and which findings it lists.
#include "tests/report/ReportFixture.h"

#include "datacheck/report/cOutlookLikeTree.h"
#include "datacheck/report/ReportTables.h"

#include <QTimer>

using namespace ReportTest;

namespace {

// Follows findings from the collection into counts, tree nodes and the lists beside the tree. A
// test fills the fixture's findings and, where needed, its info records, then calls Build with an
// edition set and chooses nodes by key; counts, tags, captions and rows are read from the
// resulting window. Findings and records have to be in place before Build, since the tree is made
// from them. Keys returns the node keys in the tree's own order. The closing tests need no report
// window: they check the listener list kept for a widget and the count text derived from a tag.
QStringList Keys(frmDataCheckReportTree& w) {
    QStringList keys;
    for (TreeNode* n : w.tvwMain->Nodes())
        keys.append(n->Key());
    return keys;
}

}  // namespace

TEST_F(ReportWindowTest, CountsFollowCategoriesGroupsAndTheGeologyEdition) {
    Add(31);
    Add(96);
    Add(96);
    Add(100);
    Add(70);
    Add(88);
    Add(50);
    Add(12);
    // Eight findings: one for drawings, two for surveys (50 and 12) and five for geology, of which
    // three are data sheets. The last edition argument is the geology edition.
    auto& w = Build(false, Editions(4, 9, 5, 3, 2));
    EXPECT_EQ(w.LogCount(31), 1);
    EXPECT_EQ(w.LogCount(129), 1);
    // The two findings of category 96 count under 2, the one of category 100 under 6, and 34 is
    // the sum of the data sheets.
    EXPECT_EQ(w.DataSheetLogCount(2), 2);
    EXPECT_EQ(w.DataSheetLogCount(6), 1);
    EXPECT_EQ(w.DataSheetLogCount(34), 3);
    EXPECT_EQ(w.GeologyGroupLogCount(1), 1 + 3) << "ground tests take the data sheets with Boring 2";
    EXPECT_EQ(w.GeologyGroupLogCount(2), 1);
    // The geology total is also the sum of its two groups, 4 and 1.
    EXPECT_EQ(w.LogCount(132), 2 + 3);
    EXPECT_EQ(w.SurvLogCount(1), 1) << "category 50 belongs to survey category 7";
    EXPECT_EQ(w.SurvLogCount(6), 1);
    EXPECT_EQ(w.LogCount(131), 2);
    // The grand total over drawings, geology and surveys, 8, equals the number of findings added.
    EXPECT_EQ(w.LogCount(133), 1 + 5 + 2);

    // A new collection, so the eight findings above do not count again. Under geology edition 1
    // the data sheet finding is still counted by itself but enters neither the ground test group
    // nor the geology total.
    logs = std::make_shared<CErrorLogs>();
    Add(96);
    auto& w1 = Build(false, Editions(4, 9, 5, 3, 1));
    EXPECT_EQ(w1.GeologyGroupLogCount(1), 0);
    EXPECT_EQ(w1.LogCount(132), 0);
    EXPECT_EQ(w1.DataSheetLogCount(34), 1);
}

TEST_F(ReportWindowTest, NormalSettingHidesWizardCategoriesAndThePhotoFolder) {
    Add(21, 0, 0);
    auto& normal = Build(false, Editions(1, 2, 2, 1, 2));
    const QStringList n = Keys(normal);
    // The same keys are looked up in both trees, so a key that was merely misspelt here would fail
    // in the wizard half.
    for (const char* key : {"photo", "index19", "report28", "drawing32", "survey41", "surveysub46", "boring2",
                            "boringsub82", "boringsub92", "boringsub102"})
        EXPECT_FALSE(n.contains(QLatin1String(key))) << key;
    EXPECT_TRUE(n.contains(QStringLiteral("index21")));
    EXPECT_EQ(normal.tvwMain->Node(QStringLiteral("root"))->Text(), QStringLiteral("(業務名称なし)"));

    auto& wizard = Build(true, Editions(1, 2, 2, 1, 2));
    const QStringList wz = Keys(wizard);
    for (const char* key : {"photo", "photo36", "index19", "report28", "drawing32", "survey41", "surveysub46",
                            "boring2", "boringsub82", "boringsub92", "boringsub102"})
        EXPECT_TRUE(wz.contains(QLatin1String(key))) << key;
    EXPECT_EQ(wizard.tvwMain->Node(QStringLiteral("root"))->Text(), QStringLiteral("(業務名称未記入)"));
    // Captions come from the string table by edition and position.
    EXPECT_EQ(wizard.tvwMain->Node(QStringLiteral("index19"))->Text(), QStringLiteral("ソフトウェア情報"));
    EXPECT_EQ(wizard.tvwMain->Node(QStringLiteral("survey43"))->Text(), QStringLiteral("測量情報"));
    // The second field of the tag is the count, here the single finding of category 21.
    EXPECT_EQ(wizard.tvwMain->Node(QStringLiteral("index21"))->Tag(), QStringLiteral("1#1"));
    // A folder opens when something below it has a finding; report has none and stays closed.
    EXPECT_TRUE(wizard.tvwMain->Node(QStringLiteral("index"))->Expanded());
    EXPECT_FALSE(wizard.tvwMain->Node(QStringLiteral("report"))->Expanded());
    // The trailing b of the image name marks a node with findings.
    EXPECT_EQ(wizard.tvwMain->Node(QStringLiteral("index21"))->Image().right(1), QStringLiteral("b"));
}

TEST_F(ReportWindowTest, ACheckWithoutFindingsShowsTheOverviewWithZeros) {
    auto& w = Build();
    // View modes as used by these tests: 1 shows findings with info columns in faReport2, 2 label
    // and message in faReport1, 3 the overview, 4 a data sheet section with its error classes.
    EXPECT_EQ(w.ViewMode(), 3);
    EXPECT_EQ(w.tvwMain->SelectedItem()->Key(), QStringLiteral("root"));
    for (TreeNode* n : w.tvwMain->Nodes()) {
        EXPECT_FALSE(n->Image().endsWith(QLatin1Char('b'))) << qPrintable(n->Key());
        if (n->Key() != QLatin1String("root")) {
            // Only folders directly under the root have to be closed; the parent is tested for
            // null before its key is read.
            EXPECT_FALSE(n->Expanded() && n->Parent() && n->Parent()->Key() == QLatin1String("root"))
                << qPrintable(n->Key());
        }
    }
    EXPECT_EQ(w.faReport0->TextMatrix(2, 3), QStringLiteral("0個"));
    EXPECT_EQ(w.faReport0->TextMatrix(2, 4), QStringLiteral("0個"));
}

TEST_F(ReportWindowTest, NodeChoiceRoutesFindingsToTheirLists) {
    // The number in a node key is not always the category: survey12 and drawing31 match theirs,
    // but survey0 lists category 5.
    Add(12, 0, 0, QStringLiteral("doc"));
    Add(70, 0, 0, QStringLiteral("never listed"));
    Add(31, 0, 0, QStringLiteral("common"));
    Add(5, 0, 0, QStringLiteral("survey general"));
    auto& w = Build();
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("survey12")));
    EXPECT_EQ(w.ViewMode(), 2);
    EXPECT_EQ(Rows(w.faReport1), QStringList{QStringLiteral("ドキュメントファイル|doc")});
    EXPECT_FALSE(w.faReport1->RowData(1).isValid()) << "survey document rows carry no row key";
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("drawing31")));
    EXPECT_EQ(Rows(w.faReport1), QStringList{QStringLiteral("共通情報|common")});
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("boring0")));
    EXPECT_TRUE(Rows(w.faReport1).isEmpty()) << "category 70 is counted only";
    EXPECT_EQ(w.LogCount(132), 1);
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("survey0")));
    EXPECT_EQ(Rows(w.faReport1), QStringList{QStringLiteral("測量情報管理|survey general")});
    // A node that groups others shows the overview instead of a list.
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("survey6")));
    EXPECT_EQ(w.ViewMode(), 3);
}

// Codes outside the edition tables take the older tables, as the check picks its checkers: a medium
// without an index file (IndexD 0) still lists its index and report findings.
TEST_F(ReportWindowTest, CodesOutsideTheTablesUseTheOlderEdition) {
    Add(18, 4, 0, QStringLiteral("m1"));
    Add(28, 3, 0, QStringLiteral("m2"));
    Add(36, 0, 0, QStringLiteral("m3"));
    // The wizard setting is needed because report28 and the photo nodes are absent from the normal
    // tree.
    auto& w = Build(true, Editions(0, 1, 0, 0, 2));
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("index18")));
    EXPECT_EQ(Rows(w.faReport1), QStringList{QStringLiteral("報告書フォルダ名|m1")});
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("report28")));
    EXPECT_EQ(Rows(w.faReport1), QStringList{QStringLiteral("メーカ名|m2")});
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("photo36")));
    EXPECT_EQ(Rows(w.faReport1), QStringList{QStringLiteral("ソフトウェア情報|m3")});
    EXPECT_EQ(w.BlockRows(3), 5);
    EXPECT_EQ(w.CaptionBase(3), 20000);
    EXPECT_EQ(w.tvwMain->Node(QStringLiteral("photo37"))->Text(), QStringLiteral("工事情報"));
}

TEST_F(ReportWindowTest, CollapseFromADataSheetSectionShowsTheFolderOverview) {
    infos.GrndTstInfoDts = std::make_shared<CGrndTstInfos>();
    // The 5 ties the parts together: it is the number of this record, the third argument of both
    // findings, and the last field of the section's tag.
    auto point = infos.GrndTstInfoDts->Add(5);
    point->FolderName = QStringLiteral("BRG0001");
    auto file = point->TestInfos->Add(QStringLiteral("TS000001.XML"));
    file->SrcFileName = QStringLiteral("TS000001.XML");
    file->TestCode = QStringLiteral("A1204");
    Add(96, 3, 5, QStringLiteral("graph"));
    Add(96, 1, 5, QStringLiteral("title"), 99)->SetErrKubun1(QStringLiteral("k1"));
    auto& w = Build();
    // The folder and its sheet count both findings, while section 0C counts only the one with item
    // 3. The finding with item 1 is listed under 0A.
    EXPECT_EQ(w.tvwMain->Node(QStringLiteral("boringsub9-6"))->Tag(), QStringLiteral("6#2#96"));
    EXPECT_EQ(w.tvwMain->Node(QStringLiteral("boringsub9-6-0"))->Tag(), QStringLiteral("6#2#961"));
    EXPECT_EQ(w.tvwMain->Node(QStringLiteral("boringsub9-6-0C"))->Tag(), QStringLiteral("6#1#960C#96#5"));
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("boringsub9-6-0A")));
    EXPECT_EQ(w.ViewMode(), 4);
    EXPECT_EQ(Headers(w.faReport1), (QStringList{"エラーメッセージ", "エラー区分１", "エラー区分２", "エラー区分３"}));
    // Only the first error class was set, so the other two cells are empty.
    EXPECT_EQ(Rows(w.faReport1), QStringList{QStringLiteral("title|k1||")});
    // Closing the tree to level 1 would hide the selected section, so the selection moves up to
    // the folder boring and the view changes with it.
    w.CollapseToLevel(1);
    EXPECT_EQ(w.tvwMain->SelectedItem()->Key(), QStringLiteral("boring"));
    EXPECT_EQ(w.ViewMode(), 3);
}

// The 45th test folder would once have taken the key of the result list's general node.
TEST_F(ReportWindowTest, DataSheetKeysNeverCollideWithTheResultList) {
    infos.GrndTstInfoDts = std::make_shared<CGrndTstInfos>();
    // Folder nodes are numbered from 6, so folder 45 gets 50. Without the hyphen its key would
    // read boringsub950, the general node's key; with it both exist. Folder 50 accordingly gets
    // 55.
    for (int i = 1; i <= 50; ++i) {
        auto point = infos.GrndTstInfoDts->Add(i);
        point->FolderName = QStringLiteral("F") + QString::number(i);
        auto file = point->TestInfos->Add(QStringLiteral("TS.XML"));
        file->SrcFileName = QStringLiteral("TS.XML");
        file->TestCode = QStringLiteral("A1202");
    }
    auto& w = Build();
    EXPECT_EQ(w.tvwMain->Node(QStringLiteral("boringsub950"))->Text(), QStringLiteral("全般"));
    EXPECT_EQ(w.tvwMain->Node(QStringLiteral("boringsub9-50"))->Text(), QStringLiteral("F45"));
    EXPECT_NE(w.tvwMain->Node(QStringLiteral("boringsub9-55-0")), nullptr);
}

TEST_F(ReportWindowTest, AChoiceDuringAFillStopsItAndListsTheNewNode) {
    for (int i = 0; i < 50; ++i)
        Add(18, 1, 0, QStringLiteral("a"));
    Add(22, 0, 0, QStringLiteral("b"));
    auto& w = Build();
    bool switched = false;
    // A node choice arrives while the list of index18 is filled.
    QTimer::singleShot(0, &w, [&] {
        // Fires only if the fill of index18 handles events; the ASSERT on switched proves that it
        // did. The inner call fills its own list completely, after which the outer fill must
        // neither add rows nor take the selection back.
        switched = true;
        w.ChooseNode(QStringLiteral("index22"));
    });
    w.ChooseNode(QStringLiteral("index18"));
    ASSERT_TRUE(switched);
    EXPECT_EQ(w.tvwMain->SelectedItem()->Key(), QStringLiteral("index22"));
    EXPECT_EQ(Rows(w.faReport1), QStringList{QStringLiteral("施設情報|b")});
}

TEST(ReportSubclassing, ListenersKeepTheirOrderWithoutDuplicates) {
    struct L : clsSubclassing {
        void WindowProc(QWidget*, QEvent*, bool&, long&) override {}
    } a, b, c;
    // Declared after the listeners and so destroyed before them: no listener is gone while the
    // widget still exists.
    QWidget window;
    mojSubclassing::Subclass(&window, &a);
    // Adding the same listener again changes nothing, so the count remains 1.
    mojSubclassing::Subclass(&window, &a);
    EXPECT_EQ(mojSubclassing::ListenerCount(&window), 1);
    mojSubclassing::Subclass(&window, &b);
    mojSubclassing::Subclass(&window, &c);
    mojSubclassing::Unsubclass(&window, &b);
    ASSERT_EQ(mojSubclassing::ListenerCount(&window), 2);
    // Places count from 1 and close up on removal: with b gone, c moves from place 3 to place 2.
    EXPECT_EQ(mojSubclassing::Listener(&window, 1), &a);
    EXPECT_EQ(mojSubclassing::Listener(&window, 2), &c);
    mojSubclassing::Unsubclass(&window, &a);
    mojSubclassing::Unsubclass(&window, &c);
    EXPECT_EQ(mojSubclassing::ListenerCount(&window), 0);
    // The bookkeeping lives in dynamic properties of the widget. An invalid variant means the
    // property is gone, so nothing stays behind after the last listener leaves.
    EXPECT_FALSE(window.property("vusbclsold").isValid());
    EXPECT_FALSE(window.property("vusbclsptr1").isValid());
    mojSubclassing::Subclass(nullptr, &a);  // not a window: nothing happens
}

TEST(ReportSubclassing, CountTextFollowsTheTag) {
    // The second field is the count, shown in brackets. A first field of 0, a count of 0 or an
    // empty tag gives no text.
    EXPECT_EQ(cOutlookLikeTree::CountText(QStringLiteral("2#5#0")), QStringLiteral("(5)"));
    EXPECT_EQ(cOutlookLikeTree::CountText(QStringLiteral("0#5#0")), QString());
    EXPECT_EQ(cOutlookLikeTree::CountText(QStringLiteral("2#0#0")), QString());
    EXPECT_EQ(cOutlookLikeTree::CountText(QString()), QString());
}
