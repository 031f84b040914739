// The main window's core: key rules, command states, the tree with its counts, the deferred node
// handling, hints, list sorting and reordering, the cell commit and clipboard, and drops on the tree.
#include "tests/mainprog/MainProgTestEnv.h"

#include "main/items/mdlRuleReport.h"
#include "main/mainwindow/frmMain.h"
#include "main/mainwindow/mdlCalsView.h"
#include "main/mainwindow/NodeKeys.h"
#include "taskdb/mdlDBAccess.h"
#include "common/StringTable.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Database.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDragMoveEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

using namespace DvD20;
using namespace DvD20::NodeKeys;

// ---- Key rules without a window ----

TEST(MainCoreKeys, IdsPrefixesAndDataForms) {
    // The number after the prefix is the record id. Zero stands both for a tail that is not a
    // number and for a different prefix, so callers can treat it as "no id".
    EXPECT_EQ(IdAfter(QStringLiteral("dirreport12"), QStringLiteral("dirreport")), 12);
    EXPECT_EQ(IdAfter(QStringLiteral("dirreportx"), QStringLiteral("dirreport")), 0);
    EXPECT_EQ(IdAfter(QStringLiteral("docdrawing3"), QStringLiteral("docreport")), 0);
    EXPECT_EQ(DataFormWord(QStringLiteral("core_g1s4")), QStringLiteral("core_g1s"));
    // The digits at the end are read as form plus record id: "core_g14" is form g1 of record 4,
    // not a form g14. With an s in between, as in "core_g1s4", the s stays part of the form word.
    EXPECT_EQ(DataFormWord(QStringLiteral("core_g14")), QStringLiteral("core_g1"));
    EXPECT_EQ(DataFormWord(QStringLiteral("core_t1s2")), QStringLiteral("core_t1s"));
    // A key without the underscore after "core" is no data form and gives an empty word.
    EXPECT_EQ(DataFormWord(QStringLiteral("corepic2")), QString());
    int c = 0, r = 0;
    // The middle word gives the first number and the last word the second: kasen is 5, othrs is 3.
    // Both outputs may be left out, as the call for the list key below does.
    EXPECT_TRUE(ResultFolderOf(QStringLiteral("survey_kasen_othrs"), &c, &r));
    EXPECT_EQ(c, 5);
    EXPECT_EQ(r, 3);
    EXPECT_FALSE(ResultFolderOf(QStringLiteral("survey_kasen_list")));
}

TEST(MainCoreKeys, EditKindsAndTheirSets) {
    qint32 k = 0;
    EXPECT_TRUE(ReadEditKind(QStringLiteral("&H80000006"), &k));
    // Kinds are written as 32-bit hex text but held signed, so a set top bit makes them negative:
    // &H80000006 becomes -2147483642. Comparing them with unsigned constants needs the casts used
    // here.
    EXPECT_EQ(k, static_cast<qint32>(0x80000006u));
    EXPECT_LT(k, 0);
    // Empty and non-numeric text must be reported as unreadable instead of passing as kind 0,
    // which is a valid kind in both sets below.
    EXPECT_FALSE(ReadEditKind(QString(), &k));
    EXPECT_FALSE(ReadEditKind(QStringLiteral("abc"), &k));
    EXPECT_TRUE(ReadEditKind(QStringLiteral("-1"), &k));
    EXPECT_EQ(k, -1);
    struct Case {
        quint32 kind;
        bool clip;
        bool empty;
    };
    // Columns are kind, member of the clipboard set, member of the emptying set. The two sets
    // differ in one row, 0x80000006, which may be emptied but not cut or pasted. 0xFFFFFFFF is the
    // -1 read above.
    const Case cases[] = {{0, true, true},
                          {2, true, true},
                          {0xFFFFFFFFu, false, false},
                          {0x80000001u, true, true},
                          {0x80000006u, false, true},
                          {0x80000007u, false, false},
                          {0x8000000Bu, false, false},
                          {0x8000000Cu, true, true},
                          {0x8000100Du, true, true},
                          {0x8000100Eu, false, false},
                          {0x80001011u, true, true},
                          {0x80001013u, false, false},
                          {0x80001017u, true, true}};
    for (const Case& cs : cases) {
        EXPECT_EQ(InClipboardSet(static_cast<qint32>(cs.kind)), cs.clip) << std::hex << cs.kind;
        EXPECT_EQ(InEmptyingSet(static_cast<qint32>(cs.kind)), cs.empty) << std::hex << cs.kind;
    }
}

TEST(MainCoreKeys, OrderMapReassignsTheListedIds) {
    bool changed = false;
    // The listed ids are sorted and handed out again in row order: 2, 5 and 9 go to the rows
    // holding 5, 2 and 9, so 5 becomes 2 and 2 becomes 5. The map is indexed by old id, hence ten
    // entries for a highest id of 9, and unlisted ids stay 0.
    QVector<qint32> map = OrderMap({5, 2, 9}, &changed);
    EXPECT_TRUE(changed);
    ASSERT_EQ(map.size(), 10);
    EXPECT_EQ(map[5], 2);
    EXPECT_EQ(map[2], 5);
    EXPECT_EQ(map[9], 9);
    EXPECT_EQ(map[1], 0);
    map = OrderMap({1, 2, 3}, &changed);
    // Ids that already ascend map to themselves, which is how an unchanged order is recognised.
    EXPECT_FALSE(changed);
    // A row without a valid id gets no entry and takes no id.
    map = OrderMap({3, 0, 1}, &changed);
    EXPECT_TRUE(changed);
    // Just 3 and 1 take part; sorted they are 1 and 3, so the first row gets 1 and the last gets
    // 3.
    EXPECT_EQ(map[3], 1);
    EXPECT_EQ(map[1], 3);
}

TEST(MainCoreKeys, HintEntriesAndPaneSets) {
    struct Case {
        const char* key;
        long tree;
        long list;
        int panes;
    };
    // Columns are node key, hint for the tree, hint for the list, and pane set. The two hints
    // differ for the "core_" data forms: they have tree hints of their own, while their list hint
    // is 40001, the same as for an empty key.
    const Case cases[] = {
        {"root", 40010, 40010, 0},
        {"report", 40060, 40060, 7},
        {"dirreport3", 40060, 40060, 6},
        {"drawing", 40061, 40061, 3},
        {"photo", 40001, 40001, 0},
        {"", 40001, 40001, 0},
        {"survey_base", 40070, 40070, 2},
        {"survey_rosen", 40083, 40083, 3},
        {"survey_suijun_list", 40081, 40081, 3},
        {"survey_kiten_work", 40090, 40090, 7},
        {"survey_youchi_data", 40105, 40105, 7},
        {"survey_chikei_othrs", 40112, 40112, 7},
        {"survey_kasen_comment", 40124, 40124, 2},
        {"survey_doc", 40130, 40130, 1},
        {"core_b1", 40180, 40001, 8},
        {"core_g11", 40188, 40001, 8},
        {"core_g1s1", 40189, 40001, 8},
        {"core_z12", 40227, 40001, 8},
        {"corepic2", 40146, 40146, 3},
        {"coreinfo2", 40145, 40145, 0},
        {"dirbrgtest4", 40154, 40154, 2},
        {"dirbrgtstany4", 40154, 40154, 7},
        {"boring_list_result", 40162, 40162, 3},
        {"boring_othrs_comment", 40171, 40171, 2},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        // The flag selects the side: false for the tree's hint, true for the list's.
        EXPECT_EQ(HintEntry(key, false), c.tree) << c.key;
        EXPECT_EQ(HintEntry(key, true), c.list) << c.key;
        EXPECT_EQ(PaneSetFor(key), c.panes) << c.key;
    }
}

TEST(MainCoreKeys, FileAddModes) {
    struct Case {
        const char* key;
        bool list;
        bool tree;
        bool pane;
        int mode;
        int row;
        qint32 boring;
        int result;
        int filter;  // -1: left unchanged
    };
    // The same node can give different results depending on which control is active. "report" with
    // a selected list item gives 2 from the pane but 1 with filter 1 from the tree. The boring
    // edition counts as well: for "dirbrgtstany1" in mode 3, edition 1 gives filter 0 and edition
    // 2 gives filter 3.
    const Case cases[] = {
        {"root", true, false, true, 0, 0, 2, 0, -1},
        {"report", true, false, true, 0, 0, 2, 2, -1},
        {"report", true, true, false, 0, 0, 2, 1, 1},
        {"dirreport2", false, true, false, 0, 0, 2, 2, -1},
        {"dirreport2", false, false, true, 5, 0, 2, 1, -1},
        {"drawing", true, false, true, 0, 0, 2, 1, -1},
        {"survey_kiten_work", true, true, false, 0, 0, 2, 0, -1},
        {"survey_kiten_work", true, false, true, 0, 0, 2, 2, -1},
        {"survey_doc", false, true, false, 0, 0, 2, 2, -1},
        {"dirboring1", false, false, true, 10, 9, 2, 1, 1},
        {"corepic1", false, false, true, 0, 0, 2, 1, 2},
        {"dirbrgtstany1", true, false, true, 0, 0, 2, 2, 2},
        {"dirbrgtstany1", true, false, true, 3, 2, 1, 1, 0},
        {"dirbrgtstany1", true, false, true, 3, 2, 2, 1, 3},
        {"boring_list_title", false, false, true, 0, 0, 2, 1, 1},
        {"photo", true, false, true, 0, 0, 2, 2, -1},
        {"photo", true, true, false, 0, 0, 2, 1, -1},
        {"", false, false, false, 0, 0, 2, 1, -1},
    };
    for (const Case& c : cases) {
        FileAddInputs in;
        in.nodeKey = QString::fromLatin1(c.key);
        in.listItemSelected = c.list;
        in.treeActive = c.tree;
        in.paneActive = c.pane;
        in.mode = c.mode;
        in.gridRow = c.row;
        in.boringEdition = c.boring;
        // Preset to a value outside the filters used in the table, so a call that leaves the
        // filter alone can be told from one that sets it to 0.
        int filter = -1;
        EXPECT_EQ(FileAddMode(in, &filter), c.result) << c.key << " mode " << c.mode;
        EXPECT_EQ(filter, c.filter) << c.key << " mode " << c.mode;
    }
}

TEST(MainCoreKeys, CountSuffix) {
    // No suffix is drawn for nothing to count, and a negative count is treated the same way.
    EXPECT_EQ(mdlCalsView::FormatCountSuffix(0), QString());
    EXPECT_EQ(mdlCalsView::FormatCountSuffix(-3), QString());
    EXPECT_EQ(mdlCalsView::FormatCountSuffix(12), QStringLiteral("(12)"));
    // The painter function hands the stored tag back unchanged; the brackets are already part of
    // it.
    EXPECT_EQ(mdlCalsView::TreeContainerProc(QStringLiteral("(3)")), QStringLiteral("(3)"));
}

// ---- The window on a task ----

namespace {
// Runs the steps the window's one-millisecond timers are armed for.
void RunTicks(frmMain& form) { DvTest::RunQueuedSteps({form.tmrTools, form.tmrTreeClick}); }

// Selects a node, marks it and runs its deferred handling at once.
void Click(frmMain& form, const QString& key) {
    TreeNode* node = form.tvwFolderView->Node(key);
    // In a helper ASSERT leaves the helper alone, not the calling test, so a missing node shows up
    // as this failure followed by others.
    ASSERT_NE(node, nullptr) << key.toStdString();
    form.tvwFolderView->SetSelectedItem(node);
    node->SetSelected(true);
    // The handler just notes the node and arms the timer. Calling the timer's handler directly
    // afterwards does the real work without waiting for a tick, so the panes are ready when Click
    // returns.
    form.tvwFolderView_NodeClick(node);
    form.tmrTreeClick_Timer();
}

// Keeps the first activation (and its start dialog) away from a shown window.
class NoActivation : public QObject {
public:
    using QObject::QObject;
    // Returning true swallows the event. Other events go through, so the window still paints, lays
    // out and takes the focus.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ActivationChange; }
};
void Show(frmMain& form) {
    // The filter has to be in place before show(), which may bring the activation. The form is its
    // parent and deletes it.
    form.installEventFilter(new NoActivation(&form));
    form.show();
}

bool ToolEnabled(frmMain& form, const char* key) { return form.atbMain->Tool(QString::fromLatin1(key))->Enabled(); }
}  // namespace

// Adds the program's string table and a ready-made task to the base environment. Tests that check
// texts such as hints and node labels depend on that table.
class MainCoreTest : public MainProgTest {
protected:
    void SetUp() override {
        MainProgTest::SetUp();
        StringTable::UseFolder(QStringLiteral("DvD20"), DvTest::ProgramDir() + QStringLiteral("/strings/DvD20"));
    }
    void TearDown() override {
        // The string folder is set for the whole program, so it is given up here, before the base
        // class clears away its environment.
        StringTable::UseFolder(QStringLiteral("DvD20"), QString());
        MainProgTest::TearDown();
    }
    // A task with three reports, two borings and one soil-test position of kind 2.
    QString MakeTask() {
        // The task name is left empty on purpose: the tree and the title then have to show their
        // text for unnamed tasks.
        const QString folder = NewTask(QStringLiteral("core"), QString());
        mdlDBAccess::InitDatabaseEngine(false);
        // Has to succeed first, because both the new reports and the direct inserts below go into
        // the open task database.
        EXPECT_TRUE(mdlDBAccess::OpenTask(folder));
        for (const char* name : {"報告A", "報告B", "報告C"})
            EXPECT_GT(mdlRuleReport::AddNewItem(nullptr, nullptr, QString::fromUtf8(name), QString()), 0);
        dao::Database db = mdlDBAccess::GetTaskDatabase();
        EXPECT_TRUE(
            db.Execute(QStringLiteral("INSERT INTO tBORING (boringid, boringName) VALUES (1, 'B-1'), (2, 'B-2')")));
        EXPECT_TRUE(
            db.Execute(QStringLiteral("INSERT INTO tBORING_GTST (testid, TestType, PosName) VALUES (7, 2, 'P-7')")));
        // Closed again so that each test can open the folder through its own window.
        mdlDBAccess::CloseTask();
        return folder;
    }
};

// Checks the tree as it stands right after opening, without any click: fixed categories, nodes
// made from records, counts, expansion and order.
TEST_F(MainCoreTest, TreeHasTheSkeletonRecordsAndCounts) {
    const QString folder = MakeTask();
    frmMain form;
    form.OpenTaskFolder(folder);
    ASSERT_TRUE(form.TaskShown());
    TreeView* tree = form.tvwFolderView;
    EXPECT_EQ(tree->Node(QStringLiteral("root"))->Text(), QStringLiteral("(業務名称なし)"));
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(" - (業務名称なし)")));
    // The count lives in the tag and is drawn by the painter, so the text stays the bare label and
    // can be compared or renamed without cutting a number off.
    EXPECT_EQ(tree->Node(QStringLiteral("report"))->Tag(), QStringLiteral("(3)"));
    EXPECT_EQ(tree->Node(QStringLiteral("report"))->Text(), QStringLiteral("報告書 <REPORT>"));
    EXPECT_EQ(tree->Node(QStringLiteral("dirreport2"))->Text(), QStringLiteral("報告B"));
    EXPECT_EQ(tree->Node(QStringLiteral("boring_data"))->Tag(), QStringLiteral("(2)"));
    EXPECT_EQ(tree->Node(QStringLiteral("boring_gtst_bra"))->Tag(), QStringLiteral("(1)"));
    // A count of zero leaves the tag empty instead of showing "(0)".
    EXPECT_EQ(tree->Node(QStringLiteral("boring_gtst_brg"))->Tag(), QString());
    EXPECT_EQ(tree->Node(QStringLiteral("drawing"))->Tag(), QString());
    TreeNode* position = tree->Node(QStringLiteral("dirbrgtest7"));
    ASSERT_NE(position, nullptr);
    // The position was stored with TestType 2, which places it under "boring_gtst_bra"; that
    // category therefore counts 1 while its neighbour "boring_gtst_brg" has no count.
    EXPECT_EQ(position->Parent()->Key(), QStringLiteral("boring_gtst_bra"));
    EXPECT_EQ(tree->Node(QStringLiteral("dirbrgtstany7"))->Parent(), position);
    EXPECT_EQ(tree->Node(QStringLiteral("dirbrgtstany7"))->Tag(), QString());
    // 48 data-block nodes under each boring's core information, in order.
    TreeNode* coreInfo = tree->Node(QStringLiteral("coreinfo2"));
    // Must stop here if the node is missing, since the next lines use the pointer.
    ASSERT_NE(coreInfo, nullptr);
    EXPECT_EQ(coreInfo->Children(), 48);
    EXPECT_EQ(coreInfo->ChildAt(0)->Key(), QStringLiteral("core_b2"));
    EXPECT_EQ(coreInfo->ChildAt(47)->Key(), QStringLiteral("core_z2"));
    // The comment node follows the borings; the survey and geology categories are expanded.
    EXPECT_EQ(tree->Node(QStringLiteral("boring_data"))->ChildAt(2)->Key(), QStringLiteral("boring_data_comment"));
    EXPECT_TRUE(tree->Node(QStringLiteral("survey"))->Expanded());
    EXPECT_TRUE(tree->Node(QStringLiteral("boring"))->Expanded());
    // Pre-order: the first nodes in display order.
    const QList<TreeNode*> nodes = tree->Nodes();
    QStringList firstKeys;
    for (int i = 0; i < 6; ++i)
        firstKeys << nodes[i]->Key();
    EXPECT_EQ(firstKeys, (QStringList{"root", "report", "dirreport1", "dirreport2", "dirreport3", "drawing"}));
    // The painter is hooked and draws the tag.
    ASSERT_TRUE(static_cast<bool>(tree->CountPainterFunction()));
    EXPECT_EQ(tree->CountPainterFunction()(QStringLiteral("(3)")), QStringLiteral("(3)"));
}

TEST_F(MainCoreTest, TwoClicksBeforeTheTickHandleOnlyTheLaterNode) {
    const QString folder = MakeTask();
    frmMain form;
    form.OpenTaskFolder(folder);
    // Runs whatever opening the task has queued, so the pending node below can come from the two
    // clicks alone.
    RunTicks(form);
    TreeView* tree = form.tvwFolderView;
    // This click is never carried out: the next one replaces the noted node before a tick has run.
    form.tvwFolderView_NodeClick(tree->Node(QStringLiteral("report")));
    TreeNode* drawing = tree->Node(QStringLiteral("drawing"));
    tree->SetSelectedItem(drawing);
    drawing->SetSelected(true);
    form.tvwFolderView_NodeClick(drawing);
    EXPECT_EQ(form.PendingTreeNode, QStringLiteral("drawing"));
    RunTicks(form);
    // Set 3 belongs to "drawing"; "report" would have given 7.
    EXPECT_EQ(form.PaneSet(), 3);
    EXPECT_TRUE(form.PendingTreeNode.isEmpty());
    EXPECT_FALSE(form.tmrTreeClick->isActive());

    // The report list: three rows, none selected; the detail grid shows the empty report.
    Click(form, QStringLiteral("report"));
    EXPECT_EQ(form.PaneSet(), 7);
    EXPECT_EQ(form.lvwDocView->ItemCount(), 3);
    EXPECT_EQ(form.lvwDocView->SelectedItem(), nullptr);
    // Collapsing the root expands it again; VIEW_COLLAPSE from a data block selects "boring".
    tree->Node(QStringLiteral("root"))->SetExpanded(false);
    // The root may not stay collapsed, as that would hide the whole tree. The handler is called
    // directly here so that the check does not depend on the tree's signal.
    form.tvwFolderView_Collapse(tree->Node(QStringLiteral("root")));
    EXPECT_TRUE(tree->Node(QStringLiteral("root"))->Expanded());
    Click(form, QStringLiteral("core_g1s1"));
    EXPECT_EQ(form.PaneSet(), 8);
    // The selected data block lies below "boring" and disappears when the categories close, so the
    // selection moves up to that category.
    form.CollapseTree(1);
    EXPECT_EQ(form.SelectedNodeKey(), QStringLiteral("boring"));
    EXPECT_FALSE(tree->Node(QStringLiteral("report"))->Expanded());
    EXPECT_FALSE(tree->Node(QStringLiteral("survey"))->Expanded());
}

// The tree and the list ask for separate hints on the same node, and the texts come from the
// string table that the fixture has set.
TEST_F(MainCoreTest, HintsFollowTheNodeAndThePane) {
    const QString folder = MakeTask();
    frmMain form;
    form.OpenTaskFolder(folder);
    Click(form, QStringLiteral("core_g1s1"));
    form.ShowTreeNodeHint();
    EXPECT_EQ(form.lblInfoTitle->text(), QStringLiteral("地質フォルダ"));
    EXPECT_EQ(form.lblInfoDetail->text(), QStringLiteral("ボーリング柱状図の硬軟区分判定表<G1S様式>を表示します。"));
    // Data forms have no list hint of their own and fall back to the general one, which has a
    // title but no detail text.
    form.ShowDocumentListHint();
    EXPECT_EQ(form.lblInfoTitle->text(), QStringLiteral("ヒント"));
    EXPECT_EQ(form.lblInfoDetail->text(), QString());
    Click(form, QStringLiteral("survey_chikei_othrs"));
    form.ShowTreeNodeHint();
    EXPECT_TRUE(form.lblInfoDetail->text().endsWith(
        QStringLiteral("資料の一覧です。\n\n機器検定証明書、ファイル説明書等を格納します。")));
    // Called with a title alone, the detail of the previous hint must be cleared, not left
    // standing under the new title.
    form.ShowHint(QStringLiteral("題"));
    EXPECT_EQ(form.lblInfoTitle->text(), QStringLiteral("題"));
    EXPECT_EQ(form.lblInfoDetail->text(), QString());
    // An empty title hides the hint, picture included.
    form.ShowHint(QString());
    EXPECT_TRUE(form.imgInfo->isHidden());
}

TEST_F(MainCoreTest, SortMoveAndCommitTheReportOrder) {
    const QString folder = MakeTask();
    frmMain form;
    Show(form);
    form.OpenTaskFolder(folder);
    Click(form, QStringLiteral("report"));
    ListView* list = form.lvwDocView;
    ASSERT_EQ(list->ItemCount(), 3);
    // List commands act on the active control, so the window has to be shown and the list must
    // have the focus before any move or commit.
    list->setFocus();
    ASSERT_TRUE(form.IsActiveControl(list));

    // Column sort: ascending, then descending, by text.
    ColumnHeader* name = list->Column(1);
    // Repeated clicks on one column switch the direction: first ascending, then descending. Row
    // numbers in the list start at 1, so Item(1) is the top row.
    form.SortListByColumn(list, name);
    EXPECT_EQ(list->Item(1)->Key(), QStringLiteral("docreport1"));
    form.SortListByColumn(list, name);
    EXPECT_EQ(list->Item(1)->Key(), QStringLiteral("docreport3"));
    // With true the call asks nothing and answers whether the shown order differs from the stored
    // one: yes after the descending sort, no after the next click has restored the ascending ids.
    EXPECT_TRUE(form.CommitSortOrder(true));
    form.SortListByColumn(list, name);
    EXPECT_FALSE(form.CommitSortOrder(true));

    // Moving down and up again restores the stored order.
    list->SetSelectedItem(list->Item(1));
    // The move needs a selected row, and the selection travels with the item, so repeated moves
    // keep acting on the same report.
    form.MoveDocumentDown();
    EXPECT_EQ(list->Item(2)->Key(), QStringLiteral("docreport1"));
    EXPECT_EQ(list->SelectedItem(), list->Item(2));
    EXPECT_TRUE(ToolEnabled(form, "COMMIT_SORT_ORDER"));
    form.MoveDocumentUp();
    // The comparison looks at the order itself, not at whether something was moved, so a move
    // undone by hand leaves nothing to commit and the tool goes off again.
    EXPECT_FALSE(form.CommitSortOrder(true));
    EXPECT_FALSE(ToolEnabled(form, "COMMIT_SORT_ORDER"));
    form.MoveDocumentUp();  // first row: nothing
    EXPECT_EQ(list->Item(1)->Key(), QStringLiteral("docreport1"));

    // Cancel writes nothing; OK renumbers so the ids ascend again.
    form.MoveDocumentDown();
    // The answer must be queued before the commit, which asks the question during the call.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbCancel});
    form.CommitSortOrder(false);
    // Cancel leaves the moved rows on the screen as well, so the same order can still be committed
    // below.
    EXPECT_EQ(list->Item(1)->Key(), QStringLiteral("docreport2"));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbOK});
    form.CommitSortOrder(false);
    // The rows stood as 2, 1, 3. Renumbering gives the top row id 1 and the second id 2, so report
    // B now carries the key "docreport1", and its tree node changes along with it.
    EXPECT_EQ(list->Item(1)->Key(), QStringLiteral("docreport1"));
    EXPECT_EQ(list->Item(1)->Text(), QStringLiteral("報告B"));
    EXPECT_EQ(form.tvwFolderView->Node(QStringLiteral("dirreport1"))->Text(), QStringLiteral("報告B"));
    EXPECT_FALSE(form.CommitSortOrder(true));
}

TEST_F(MainCoreTest, CommitRenamesTheReportAndStatesFollowTheCell) {
    const QString folder = MakeTask();
    frmMain form;
    Show(form);
    form.OpenTaskFolder(folder);
    Click(form, QStringLiteral("dirreport2"));
    EXPECT_EQ(form.PaneSet(), 6);
    QString value = QStringLiteral("新しい名前");
    // Preset to true, so the check below proves that the commit itself clears the flag.
    bool failed = true;
    form.SearchRestartNeeded = false;
    // Row 0 of a report's grid holds its name. Storing it has to rename the tree node as well and
    // to mark the search for a restart, because the old text may no longer be found.
    form.CommitCellEdit(0, value, failed);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(form.SearchRestartNeeded);
    EXPECT_EQ(form.tvwFolderView->Node(QStringLiteral("dirreport2"))->Text(), QStringLiteral("新しい名前"));
    // The database watch must be on again after the commit.
    EXPECT_TRUE(form.DBWatchEnabled());

    // The cell states: a file cell with text may be copied and emptied, not cut or pasted.
    FlexGrid* grid = form.vfaDetailView;
    grid->SetRows(3);
    grid->SetCols(3);
    grid->SetFixedRows(0);
    // With two fixed columns, column 2 is the first one that can be edited. Its cell data carries
    // the edit kind as text, which decides what the commands may do.
    grid->SetFixedCols(2);
    grid->SetTextMatrix(1, 2, QStringLiteral("a.pdf"));
    grid->SetCellData(1, 2, QStringLiteral("&H80000006"));
    grid->SetTextMatrix(2, 2, QStringLiteral("x"));
    grid->SetCellData(2, 2, QStringLiteral("&H80000007"));
    // Puts text on the clipboard, so that the disabled paste below is due to the cell's kind and
    // not to an empty clipboard.
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    grid->setFocus();
    ASSERT_TRUE(form.IsActiveControl(grid));
    grid->Select(1, 2);
    // Selecting a cell by code is followed by an explicit refresh, so the states are read for the
    // new cell.
    form.RefreshCommandStates();
    EXPECT_TRUE(ToolEnabled(form, "EDIT_DELETE"));
    EXPECT_TRUE(ToolEnabled(form, "EDIT_COPY"));
    EXPECT_FALSE(ToolEnabled(form, "EDIT_CUT"));
    EXPECT_FALSE(ToolEnabled(form, "EDIT_PASTE"));
    grid->Select(2, 2);
    form.RefreshCommandStates();
    EXPECT_FALSE(ToolEnabled(form, "EDIT_DELETE"));
    EXPECT_FALSE(ToolEnabled(form, "EDIT_CUT"));

    // Copy takes any cell; paste into a list-dialog cell does nothing; an empty cell leaves the clipboard.
    form.CopyCells();
    // Copying looks at the cell's text, not at its kind, so even a cell that can be neither cut
    // nor emptied gives its text.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("x"));
    form.PasteCells();
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("x"));
    grid->SetTextMatrix(0, 2, QString());
    grid->SetCellData(0, 2, QStringLiteral("0"));
    grid->Select(0, 2);
    form.CopyCells();
    // Copying nothing must not wipe what the user copied before.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("x"));

    // A commit on "photo" stores nothing and reports no failure.
    Click(form, QStringLiteral("photo"));
    // Preset again for the same reason as above: the photo node has nothing to store, yet the flag
    // has to come back false.
    failed = true;
    form.CommitCellEdit(0, value, failed);
    EXPECT_FALSE(failed);
}

TEST_F(MainCoreTest, TaskToolsFollowTheOpenTask) {
    const QString folder = MakeTask();
    frmMain form;
    for (const char* key : {"FILE_CLOSE", "EDIT_COPY", "MOVE_UP", "DATA_LINKSEARCH"})
        EXPECT_FALSE(ToolEnabled(form, key)) << key;
    form.OpenTaskFolder(folder);
    EXPECT_TRUE(ToolEnabled(form, "FILE_CLOSE"));
    // The tree focused on a report node: delete enabled; on the category "report": disabled.
    Show(form);
    // The delete state depends on the active control as well as on the node, so the tree needs the
    // focus for the node to count.
    form.tvwFolderView->setFocus();
    Click(form, QStringLiteral("dirreport1"));
    form.UpdateDeleteState();
    EXPECT_TRUE(ToolEnabled(form, "EDIT_DELETE"));
    Click(form, QStringLiteral("report"));
    form.UpdateDeleteState();
    EXPECT_FALSE(ToolEnabled(form, "EDIT_DELETE"));
    EXPECT_FALSE(ToolEnabled(form, "FILE_SENDMAIL") && form.SelectedNodeKey() == QLatin1String("root"));
}

TEST_F(MainCoreTest, DropOnANodeNotYetSelectedGoesToThatNode) {
    const QString folder = MakeTask();
    const QString file = DvTest::TempDir() + QStringLiteral("/a.pdf");
    {
        QFile f(file);
        // The inner block closes the file before the drop, so its content is complete on disk by
        // then.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF");
    }
    frmMain form;
    Show(form);
    form.OpenTaskFolder(folder);
    // Carries out the selection of the root that opening the task has queued, so it cannot run
    // later and interfere with the drop.
    RunTicks(form);
    TreeView* tree = form.tvwFolderView;
    ASSERT_EQ(form.SelectedNodeKey(), QStringLiteral("root"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    // The node's own rectangle gives the drop point, so the test does not depend on font or row
    // height. The handlers are called with made-up events, and no real drag takes place.
    const QPoint at = tree->visualItemRect(tree->Node(QStringLiteral("drawing"))).center();
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    form.tvwFolderView_OLEDragOver(&move);
    EXPECT_TRUE(move.isAccepted());
    // Copying is chosen although moving is offered too; accepting a move would allow the drag's
    // source to remove its file.
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    EXPECT_EQ(tree->DropHighlight(), tree->Node(QStringLiteral("drawing")));
    EXPECT_TRUE(form.tmrDragOver->isActive());
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drop selects the node under it and handles that selection at once, without the usual
    // tick, because the files have to go to that node and not to the root selected before.
    form.tvwFolderView_OLEDragDrop(&drop);
    EXPECT_EQ(form.SelectedNodeKey(), QStringLiteral("drawing"));
    EXPECT_EQ(form.PaneSet(), 3);
    // The drop has to clean up after the drag: a leftover highlight or a running timer would go on
    // acting on the tree.
    EXPECT_EQ(tree->DropHighlight(), nullptr);
    EXPECT_FALSE(form.tmrDragOver->isActive());

    // Over "photo" the drop is refused and the node expands.
    const QPoint photo = tree->visualItemRect(tree->Node(QStringLiteral("photo"))).center();
    QDragMoveEvent over(photo, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    form.tvwFolderView_OLEDragOver(&over);
    EXPECT_FALSE(over.isAccepted());
    // Expanding happens even though the drop is refused, so the user can go on to a node below
    // this one during the same drag.
    EXPECT_TRUE(tree->Node(QStringLiteral("photo"))->Expanded());

    // A folder alone is refused.
    QMimeData folderOnly;
    folderOnly.setUrls({QUrl::fromLocalFile(DvTest::TempDir())});
    // Uses the point over "drawing" that accepted the file above, so the refusal can be due to the
    // folder alone.
    QDragMoveEvent none(at, Qt::CopyAction, &folderOnly, Qt::LeftButton, Qt::NoModifier);
    form.tvwFolderView_OLEDragOver(&none);
    EXPECT_FALSE(none.isAccepted());
}

TEST_F(MainCoreTest, GridEditCyclePopupsAndKeys) {
    const QString folder = MakeTask();
    frmMain form;
    Show(form);
    form.OpenTaskFolder(folder);
    Click(form, QStringLiteral("photo"));
    FlexGrid* grid = form.vfaDetailView;
    // "photo" has pane set 0, so the detail pane is brought up by hand; the grid can then be
    // filled freely without the rows of a real node.
    form.SetPaneSet(2);
    form.LayoutPanes();
    grid->SetRows(4);
    grid->SetCols(3);
    grid->SetFixedRows(0);
    grid->SetFixedCols(2);
    // Read-only, unreadable, plain text and time, in this order. The first two must be refused,
    // which the loop below tests as r < 2.
    const char* kinds[] = {"-1", "", "1", "&H80001017"};
    for (int r = 0; r < 4; ++r)
        grid->SetCellData(r, 2, QString::fromLatin1(kinds[r]));

    // The before-edit step refuses read-only and non-numeric kinds.
    for (int r = 0; r < 4; ++r) {
        bool cancel = false;
        form.vfaDetailView_BeforeEdit(r, 2, cancel);
        EXPECT_EQ(cancel, r < 2) << r;
    }

    // The time pop-up opens under the cell, writes to its target and forgets it when hidden.
    grid->SetTextMatrix(3, 2, QStringLiteral("08:30"));
    // Opening the editor notes the cell as the target. The result arrives later through
    // PopupResult, which has no cell of its own and depends on this note.
    form.OpenCellEditor(3, 2);
    EXPECT_EQ(form.PopupTargetRow, 3);
    EXPECT_EQ(form.PopupTargetCol, 2);
    QWidget* popup = form.PopupOf(static_cast<qint32>(0x80001017u));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    form.PopupResult(static_cast<qint32>(0x80001017u), {QStringLiteral("9"), QStringLiteral("5")});
    // The parts are filled up to two digits, so "9" and "5" become "09:05".
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("09:05"));
    // Resets the target to -1, so a result that comes late cannot be written into a cell the user
    // has left.
    form.PopupHidden();
    EXPECT_EQ(form.PopupTargetRow, -1);
    form.PopupResult(static_cast<qint32>(0x80001017u), {QStringLiteral("1"), QStringLiteral("2")});
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("09:05"));  // no target: dropped

    // Key precedence: exact Ctrl for cut, Delete empties, arrows pass.
    grid->setFocus();
    grid->Select(2, 2);
    grid->SetTextMatrix(2, 2, QStringLiteral("abc"));
    // 3 means Ctrl together with Shift. Cutting wants Ctrl alone, so the key is passed on and the
    // cell keeps its text.
    EXPECT_FALSE(form.vfaDetailView_KeyDown('X', 3));
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("abc"));
    // True tells the grid that the key has been used up. The arrow key below returns false, so the
    // grid still moves the cell.
    EXPECT_TRUE(form.vfaDetailView_KeyDown(46, 0));
    EXPECT_EQ(grid->TextMatrix(2, 2), QString());
    EXPECT_FALSE(form.vfaDetailView_KeyDown(40, 0));

    // A paste goes through the commit and lands in the cell.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    form.PasteCells();
    // The selection is still on row 2, which Delete has just emptied, so the text can have come
    // from the paste alone.
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("pasted"));
}

// A value still being edited in the data grid must be stored before a tool command runs, since the
// command may change the node or close the task.
TEST_F(MainCoreTest, ToolCommandsCommitTheDataGridFirstAndGridToolsRunTheirButtons) {
    const QString folder = MakeTask();
    frmMain form;
    Show(form);
    form.OpenTaskFolder(folder);
    Click(form, QStringLiteral("core_b1"));
    ASSERT_EQ(form.PaneSet(), 8);
    form.vfaBRGDataDetailView->setFocus();
    ASSERT_TRUE(form.IsActiveControl(form.vfaBRGDataDetailView));
    // Serves as a trace: storing a cell sets this flag, so clearing it first shows when the commit
    // takes place.
    form.SearchRestartNeeded = false;
    form.HandleToolClick(QStringLiteral("MOVE_LEFT"));  // accepted, does nothing
    // The click may not commit yet; that belongs to the deferred step, like the command itself.
    // MOVE_LEFT does nothing more, so the flag can be set by the commit alone.
    EXPECT_FALSE(form.SearchRestartNeeded);
    form.tmrTools_Timer();
    EXPECT_TRUE(form.SearchRestartNeeded);

    // The row tool runs the row button, which is enabled in the data grid.
    int clicks = 0;
    QObject::connect(form.rbnFile[7], &QToolButton::clicked, [&clicks] { ++clicks; });
    // Needed before the row tool runs, because clicking a disabled button by code has no effect.
    form.RefreshCommandStates();
    EXPECT_TRUE(form.rbnFile[7]->isEnabled());
    form.HandleToolClick(QStringLiteral("EDITROW_ADD"));
    form.tmrTools_Timer();
    // One command must give one click; a second would add another row.
    EXPECT_EQ(clicks, 1);
}

TEST_F(MainCoreTest, DrawingListDialogOpensModalAndACancelChangesNothing) {
    const QString folder = MakeTask();
    frmMain form;
    Show(form);
    form.OpenTaskFolder(folder);
    Click(form, QStringLiteral("drawing"));
    FlexGrid* grid = form.vfaDetailView;
    grid->SetRows(1);
    grid->SetCols(3);
    grid->SetFixedRows(0);
    grid->SetFixedCols(2);
    grid->SetTextMatrix(0, 2, QStringLiteral("layers"));
    // In a "drawing" grid this kind opens the layer list, a real modal dialog and not a pop-up
    // under the cell.
    grid->SetCellData(0, 2, QStringLiteral("&H8000000B"));
    QString seen;
    // Must be armed before the editor opens, because OpenCellEditor does not return until the
    // dialog has closed.
    MainProgTools::WhenModalOpens([&seen](QWidget* dialog) {
        seen = dialog->metaObject()->className();
        // Rejecting stands for the user's Cancel and also ends the wait, so the call below can
        // return.
        if (auto* d = qobject_cast<QDialog*>(dialog))
            d->reject();
    });
    form.OpenCellEditor(0, 2);
    EXPECT_EQ(seen, QStringLiteral("DvD20::frmDrawLayers"));
    // The cell text doubles as the dialog's input, so a cancelled dialog has to leave it exactly
    // as it was.
    EXPECT_EQ(grid->TextMatrix(0, 2), QStringLiteral("layers"));
}
