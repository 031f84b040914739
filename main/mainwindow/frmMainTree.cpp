// The navigation tree of the main window: building it for the open task with the item counts after
// the captions, the deferred node handling that fills the panes for the clicked node, expanding and
// collapsing, and the tree's mouse and keys. The events of all panes are connected here.
#include "main/mainwindow/frmMain.h"

#include "common/PointerHourglass.h"
#include "common/mdlAppCommon.h"
#include "main/items/Document.h"
#include "main/items/mdlRuleBoring.h"
#include "main/items/mdlRuleBoringTest.h"
#include "main/items/mdlRuleCommon.h"
#include "main/items/mdlRuleDrawing.h"
#include "main/items/mdlRuleReport.h"
#include "main/mainwindow/ItemControllers.h"
#include "main/mainwindow/mdlCalsView.h"
#include "main/mainwindow/NodeKeys.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/VbKeys.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace DvD20 {

using namespace NodeKeys;

namespace {
// Hands the events of one watched object to a function; true swallows the event.
class PaneEvents : public QObject {
public:
    PaneEvents(QObject* parent, std::function<bool(QEvent*)> handler) : QObject(parent), handler_(std::move(handler)) {}
    // The handler's result goes straight back to Qt. False lets the event go on to the watched
    // object and true ends it here, so a handler that only listens must return false.
    bool eventFilter(QObject*, QEvent* event) override { return handler_(event); }

private:
    std::function<bool(QEvent*)> handler_;
};

// The filter is a child of the owner, not of the watched object, so it lives as long as the owner
// does. Each call adds another filter; watching the same object twice for the same purpose would
// run the handler twice per event.
void Watch(QObject* watched, QObject* owner, std::function<bool(QEvent*)> handler) {
    watched->installEventFilter(new PaneEvents(owner, std::move(handler)));
}

// Image names used in pairs when a node is added: the first is the normal image, the second the
// one for the selected node. Nodes with the plain pair are folders, those with the doc pair open a
// document or form.
const QString kClose = QStringLiteral("close");
const QString kOpen = QStringLiteral("open");
const QString kDocClose = QStringLiteral("docclose");
const QString kDocOpen = QStringLiteral("docopen");

// The count is stored as the node's tag, so the caption itself stays unchanged. A key without a
// node is passed over silently, which lets callers refresh counts for nodes that the tree does not
// hold at the moment.
void SetCount(TreeView* tree, const QString& key, long count) {
    if (TreeNode* node = tree->Node(key))
        node->SetTag(mdlCalsView::FormatCountSuffix(count));
}
}  // namespace

// Meant to run once per form, after the panes and timers exist: the lambda connections and the
// event filters would pile up on a second call, and each action would then run twice.
void frmMain::ConnectPaneEvents() {
    // Tree.
    connect(tvwFolderView, &TreeView::NodeClick, this, &frmMain::tvwFolderView_NodeClick);
    connect(tvwFolderView, &TreeView::Collapse, this, &frmMain::tvwFolderView_Collapse);
    connect(tvwFolderView, &TreeView::OLEDragOver, this, &frmMain::tvwFolderView_OLEDragOver);
    connect(tvwFolderView, &TreeView::OLEDragDrop, this, &frmMain::tvwFolderView_OLEDragDrop);
    connect(tvwFolderView, &TreeView::OLEDragLeave, this, [this] { tvwFolderView->SetDropHighlight(nullptr); });
    tvwFolderView->SetOLEDropMode(1);
    // Qt delivers mouse events of a scrolling view to its viewport but key events to the view
    // itself, so the tree needs two filters, this one and the one for keys below. The lists are
    // watched the same way.
    Watch(tvwFolderView->viewport(), this, [this](QEvent* e) {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            // Buttons are passed on as 2 for the right one and 1 for any other, so the middle
            // button counts as 1.
            tvwFolderView_MouseUp(m->button() == Qt::RightButton ? 2 : 1, m->position().toPoint());
        }
        // The release is only observed; the tree must still receive it to finish its own click
        // handling.
        return false;
    });
    Watch(tvwFolderView, this, [this](QEvent* e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // A key that the handler reports as used does not reach the tree, so its built-in reaction
        // to that key is suppressed.
        return tvwFolderView_KeyDown(VbKeys::KeyCode(k), VbKeys::Shift(k));
    });
    connect(tmrTreeClick, &QTimer::timeout, this, &frmMain::tmrTreeClick_Timer);
    // Stopping the timer makes each request lead to a single repaint. Without the stop the timer
    // could go on firing and repaint the tree again and again.
    connect(tmrTreeRefresh, &QTimer::timeout, this, [this] {
        tmrTreeRefresh->stop();
        tvwFolderView->viewport()->update();
    });
    connect(tmrDragOver, &QTimer::timeout, this, &frmMain::tmrDragOver_Timer);

    // Lists.
    connect(lvwDocView, &ListView::ItemClick, this, [this](ListItem*) { lvwDocView_ItemClick(); });
    connect(lvwFileView, &ListView::ItemClick, this, [this](ListItem*) { lvwFileView_ItemClick(); });
    connect(lvwDocView, &ListView::ColumnClick, this, [this](ColumnHeader* c) { SortListByColumn(lvwDocView, c); });
    connect(lvwFileView, &ListView::ColumnClick, this, [this](ColumnHeader* c) { SortListByColumn(lvwFileView, c); });
    // Both lists share the same handlers. The list pointer is captured by value, so each filter
    // keeps its own list after the loop has ended.
    for (ListView* list : {lvwDocView, lvwFileView}) {
        Watch(list->viewport(), this, [this, list](QEvent* e) {
            if (e->type() == QEvent::MouseButtonRelease) {
                auto* m = static_cast<QMouseEvent*>(e);
                List_MouseUp(list, m->button() == Qt::RightButton ? 2 : 1, m->position().toPoint());
            } else if (e->type() == QEvent::MouseButtonDblClick) {
                // Neither the button nor the position is checked here. Qt sends a release after
                // the double click as well, so List_MouseUp runs for that one too.
                OpenSelectedFile(2);
            }
            return false;
        });
        Watch(list, this, [this, list](QEvent* e) {
            if (e->type() != QEvent::KeyPress)
                return false;
            auto* k = static_cast<QKeyEvent*>(e);
            return List_KeyDown(list, VbKeys::KeyCode(k), VbKeys::Shift(k));
        });
    }

    // Detail grid.
    connect(vfaDetailView, &FlexGrid::BeforeRowColChange, this,
            [this](int oldRow, int, int newRow, int, bool&) { vfaDetailView_BeforeRowColChange(oldRow, newRow); });
    connect(vfaDetailView, &FlexGrid::AfterRowColChange, this, [this] { vfaDetailView_AfterRowColChange(); });
    connect(vfaDetailView, &FlexGrid::BeforeEdit, this, &frmMain::vfaDetailView_BeforeEdit);
    // Only notes that an edit is under way to being stored. The cancel argument is left untouched,
    // so no entry is refused at this point.
    connect(vfaDetailView, &FlexGrid::ValidateEdit, this, [this](int, int, bool&) { InPlaceEditPending = true; });
    connect(vfaDetailView, &FlexGrid::AfterEdit, this, &frmMain::vfaDetailView_AfterEdit);
    connect(vfaDetailView, &FlexGrid::CellButtonClick, this, &frmMain::OpenCellEditor);
    connect(vfaDetailView, &FlexGrid::DblClick, this, [this] { vfaDetailView->EditCell(); });
    // The key code comes by reference, and zeroing it tells the grid that the key has been used.
    // This needs a direct connection, since the value must be written before the signal call
    // returns.
    connect(vfaDetailView, &FlexGrid::KeyDown, this, [this](int& keyCode, int shift) {
        if (vfaDetailView_KeyDown(keyCode, shift))
            keyCode = 0;
    });
    connect(vfaDetailView, &FlexGrid::MouseUp, this,
            [this](int button, int, int, int) { vfaDetailView_MouseUp(button); });

    // The pane buttons of the geology data grid act at once.
    connect(rbnFile[7], &QToolButton::clicked, this, [this] {
        AddGridRows();
        UpdateRowButtons();
    });
    // The three row buttons follow one pattern: change the grid first, then work out the button
    // states, so that the states reflect the new rows. The column buttons below do the same with
    // UpdateColumnButtons.
    connect(rbnFile[8], &QToolButton::clicked, this, [this] {
        InsertGridRows();
        UpdateRowButtons();
    });
    connect(rbnFile[9], &QToolButton::clicked, this, [this] {
        DeleteGridRows();
        UpdateRowButtons();
    });
    connect(rbnFile[10], &QToolButton::clicked, this, [this] {
        AddGridColumn();
        UpdateColumnButtons();
    });
    connect(rbnFile[11], &QToolButton::clicked, this, [this] {
        InsertGridColumns();
        UpdateColumnButtons();
    });
    connect(rbnFile[12], &QToolButton::clicked, this, [this] {
        DeleteGridColumns();
        UpdateColumnButtons();
    });
    connect(rbnFile[13], &QToolButton::clicked, this, [this] { PickCellCode(); });
    connect(rbnFile[14], &QToolButton::clicked, this, [this] { EditColumnTitles(); });
    // Geology data grid.
    ConnectDataGridEvents();

    ItemHost::SetHost(this);
}

// Discards all nodes and builds the tree anew, so node pointers taken before the call must not be
// used afterwards; hold on to keys instead. The argument is ignored. Selection and expansion are
// not carried over.
void frmMain::BuildFolderTree(int) {
    QString name = mdlRuleCommon::GetGyomuName();
    if (name.isEmpty())
        name = QStringLiteral("(業務名称なし)");
    setWindowTitle(mdlAppCommon::GetTitle() + QStringLiteral(" - ") + name);

    TreeView* tree = tvwFolderView;
    // The earlier state is remembered and put back at the end, so a caller that has already
    // switched updates off does not get them switched on too soon.
    const bool wasUpdating = tree->updatesEnabled();
    tree->setUpdatesEnabled(false);
    tree->ClearNodes();
    // An empty parent key creates a top-level node, any other key a child of that node. Parents
    // are found by key, so a parent has to be added before its children; the order of the calls
    // below depends on this.
    auto add = [tree](const QString& parent, const QString& key, const QString& text, const QString& image,
                      const QString& selectedImage) -> TreeNode* {
        return parent.isEmpty() ? tree->AddNode(QString(), TreeView::tvwLast, key, text, image, selectedImage)
                                : tree->AddNode(parent, TreeView::tvwChild, key, text, image, selectedImage);
    };
    add(QString(), QStringLiteral("root"), name, QStringLiteral("koji"), QString());

    add(QStringLiteral("root"), QStringLiteral("report"), QStringLiteral("報告書 <REPORT>"), kClose, kOpen);
    // These collections count from 1, not from 0. The document's own key becomes the node key, so
    // the click handling can recognise the node by its prefix.
    const Documents reports = mdlRuleReport::GetTreeDocuments();
    for (int i = 1; i <= reports.Count(); ++i)
        add(QStringLiteral("report"), reports.Item(i)->Key(), reports.Item(i)->Text(), kDocClose, kDocOpen);
    add(QStringLiteral("root"), QStringLiteral("drawing"), QStringLiteral("図面 <DRAWING>"), kClose, kOpen);
    add(QStringLiteral("root"), QStringLiteral("photo"), QStringLiteral("写真 <PHOTO>"), kClose, kOpen);

    // Surveys.
    add(QStringLiteral("root"), QStringLiteral("survey"), QStringLiteral("測量 <SURVEY>"), kClose, kOpen);
    add(QStringLiteral("survey"), QStringLiteral("survey_base"), QStringLiteral("基礎情報等"), kDocClose, kDocOpen);
    add(QStringLiteral("survey"), QStringLiteral("survey_place"), QStringLiteral("場所情報"), kClose, kOpen);
    const char* const classCaptions[] = {"基準点測量 <KITEN>", "水準測量 <SUIJUN>", "地形測量 <CHIKEI>",
                                         "路線測量 <ROSEN>",   "河川測量 <KASEN>",  "用地測量 <YOUCHI>"};
    // The class number runs from 1 while the caption array starts at 0: class 1 takes the entry
    // with <KITEN>, class 6 the one with <YOUCHI>. The captions must stay in the order of the
    // words that ClassWord returns.
    for (int c = 1; c <= 6; ++c)
        add(QStringLiteral("survey"), QStringLiteral("survey_") + ClassWord(c), QString::fromUtf8(classCaptions[c - 1]),
            kClose, kOpen);
    add(QStringLiteral("survey"), QStringLiteral("survey_doc"), QStringLiteral("ドキュメント <DOC>"), kClose, kOpen);
    // These key endings are a contract with the rest of the form. RefreshTreeCounts puts the
    // result keys together from ClassWord and ResultWord, and the click handling takes them apart
    // again; an ending changed only here would leave the node without its count and its list.
    for (int c = 1; c <= 6; ++c) {
        const QString node = QStringLiteral("survey_") + ClassWord(c);
        add(node, node + QStringLiteral("_list"), QStringLiteral("測量情報一覧"), kClose, kOpen);
        add(node, node + QStringLiteral("_work"), QStringLiteral("測量記録 <WORK>"), kClose, kOpen);
        add(node, node + QStringLiteral("_data"), QStringLiteral("測量成果 <DATA>"), kClose, kOpen);
        add(node, node + QStringLiteral("_othrs"), QStringLiteral("その他データ <OTHRS>"), kClose, kOpen);
        add(node, node + QStringLiteral("_comment"), QStringLiteral("その他"), kDocClose, kDocOpen);
    }
    if (TreeNode* survey = tree->Node(QStringLiteral("survey")))
        survey->SetExpanded(true);

    // Geology.
    add(QStringLiteral("root"), QStringLiteral("boring"), QStringLiteral("地質 <BORING>"), kClose, kOpen);
    add(QStringLiteral("boring"), QStringLiteral("boring_data"), QStringLiteral("ボーリング柱状図"), kClose, kOpen);
    add(QStringLiteral("boring"), QStringLiteral("boring_gtst"), QStringLiteral("土質試験及び地盤調査ファイル"), kClose,
        kOpen);
    add(QStringLiteral("boring"), QStringLiteral("boring_list"), QStringLiteral("土質試験結果一覧表データ"), kClose,
        kOpen);
    add(QStringLiteral("boring"), QStringLiteral("boring_othrs"), QStringLiteral("その他の地質調査資料"), kClose,
        kOpen);
    // The number in the document key is repeated in the keys of the subnodes. A borehole with the
    // key dirboring12 gets brginfo12, coreinfo12 and corepic12, which keeps keys unique across
    // boreholes and lets the id be read back from the node.
    const Documents borings = mdlRuleBoring::GetTreeDocuments();
    for (int i = 1; i <= borings.Count(); ++i) {
        const Document* d = borings.Item(i);
        const qint32 id = IdAfter(d->Key(), QStringLiteral("dirboring"));
        const QString n = QString::number(id);
        add(QStringLiteral("boring_data"), d->Key(), d->Text(), kDocClose, kDocOpen);
        add(d->Key(), QStringLiteral("brginfo") + n, QStringLiteral("標題情報 <A>"), kDocClose, kDocOpen);
        add(d->Key(), QStringLiteral("coreinfo") + n, QStringLiteral("コア情報"), kClose, kOpen);
        add(d->Key(), QStringLiteral("corepic") + n, QStringLiteral("コア写真"), kClose, kOpen);
        // The borehole's node must exist by now, as further nodes for the same id are added to the
        // tree here.
        mdlRuleBoring::AddBoringTreeNodes(id, tree);
    }
    add(QStringLiteral("boring_data"), QStringLiteral("boring_data_comment"), QStringLiteral("コメント"), kDocClose,
        kDocOpen);
    add(QStringLiteral("boring_gtst"), QStringLiteral("boring_gtst_brg"), QStringLiteral("当該ボーリング孔の調査"),
        kClose, kOpen);
    add(QStringLiteral("boring_gtst"), QStringLiteral("boring_gtst_bra"), QStringLiteral("当該以外のボーリング孔"),
        kClose, kOpen);
    add(QStringLiteral("boring_gtst"), QStringLiteral("boring_gtst_sit"), QStringLiteral("上記以外"), kClose, kOpen);
    add(QStringLiteral("boring_gtst"), QStringLiteral("boring_gtst_comment"), QStringLiteral("コメント"), kDocClose,
        kDocOpen);
    // The order carries meaning: kind 1 is brg, 2 is bra and 3 is sit. The same numbering is used
    // for the counts and for filling the document list, so all three places must change together.
    const char* const kindNodes[] = {"boring_gtst_brg", "boring_gtst_bra", "boring_gtst_sit"};
    for (int kind = 1; kind <= 3; ++kind) {
        const Documents positions = mdlRuleBoringTest::GetTreeDocuments(kind);
        for (int i = 1; i <= positions.Count(); ++i) {
            const Document* d = positions.Item(i);
            add(QString::fromLatin1(kindNodes[kind - 1]), d->Key(), d->Text(), kDocClose, kDocOpen);
            // The key is made by TestAnyKey and not spelled out, so that RefreshTestAnyCount finds
            // the same node later from the test id alone.
            add(d->Key(), mdlRuleBoringTest::TestAnyKey(d->ID()), QStringLiteral("各種試験情報"), kClose, kOpen);
        }
    }
    add(QStringLiteral("boring_list"), QStringLiteral("boring_list_title"), QStringLiteral("標題情報"), kDocClose,
        kDocOpen);
    add(QStringLiteral("boring_list"), QStringLiteral("boring_list_result"), QStringLiteral("試験情報"), kClose, kOpen);
    add(QStringLiteral("boring_list"), QStringLiteral("boring_list_comment"), QStringLiteral("コメント"), kDocClose,
        kDocOpen);
    add(QStringLiteral("boring_othrs"), QStringLiteral("boring_othrs_comment"), QStringLiteral("コメント"), kDocClose,
        kDocOpen);
    // Expanded only after the children are in place. The survey node was opened above, so these
    // two complete the initial view.
    for (const char* key : {"boring", "root"})
        if (TreeNode* node = tree->Node(QString::fromLatin1(key)))
            node->SetExpanded(true);
    tree->setUpdatesEnabled(wasUpdating);
    if (TreeNode* root = tree->Node(QStringLiteral("root")))
        root->EnsureVisible();

    // Has to come last, because a count for a node that does not exist yet would be dropped.
    RefreshTreeCounts();
}

// Asks the rule modules for every count set below, which makes it the costly variant. After a
// change to one kind of item, the single refresh methods that follow do less work. All the tags
// are set before one common repaint is requested.
void frmMain::RefreshTreeCounts() {
    TreeView* tree = tvwFolderView;
    SetCount(tree, QStringLiteral("report"), mdlRuleReport::GetItemCount());
    SetCount(tree, QStringLiteral("drawing"), mdlRuleDrawing::GetItemCount(22));
    // The photo folder gets a fixed zero; no module is asked.
    SetCount(tree, QStringLiteral("photo"), 0);
    SetCount(tree, QStringLiteral("survey_place"), mdlRuleSurveyPlace::GetItemCount());
    for (int c = 1; c <= 6; ++c)
        SetCount(tree, QStringLiteral("survey_") + ClassWord(c) + QStringLiteral("_list"),
                 mdlRuleSurveyInfo::GetItemCount(c));
    // Three result kinds times six survey classes make 18 counts, each under a key such as
    // survey_, the class word, an underscore and the result word.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 6; ++c)
            SetCount(tree, QStringLiteral("survey_") + ClassWord(c) + QLatin1Char('_') + ResultWord(r),
                     mdlRuleSurveyResult::GetItemCount(c, r));
    SetCount(tree, QStringLiteral("survey_doc"), mdlRuleSurveyDoc::GetItemCount());
    SetCount(tree, QStringLiteral("boring_data"), mdlRuleBoring::GetItemCount());
    // The boreholes are read again to obtain their ids, since each has a photo folder of its own
    // with a separate count.
    const Documents borings = mdlRuleBoring::GetTreeDocuments();
    for (int i = 1; i <= borings.Count(); ++i) {
        const qint32 id = IdAfter(borings.Item(i)->Key(), QStringLiteral("dirboring"));
        SetCount(tree, QStringLiteral("corepic") + QString::number(id), mdlRuleBoringPic::GetItemCount(id));
    }
    SetCount(tree, QStringLiteral("boring_gtst_brg"), mdlRuleBoringTest::GetItemCount(1));
    SetCount(tree, QStringLiteral("boring_gtst_bra"), mdlRuleBoringTest::GetItemCount(2));
    SetCount(tree, QStringLiteral("boring_gtst_sit"), mdlRuleBoringTest::GetItemCount(3));
    SetCount(tree, QStringLiteral("boring_list_result"), mdlRuleBoringTestListAny::GetItemCount());
    SetCount(tree, QStringLiteral("boring_othrs"), mdlRuleBoringOthrs::GetItemCount());
    ScheduleTreeRepaint();
}

void frmMain::RefreshReportCount() {
    SetCount(tvwFolderView, QStringLiteral("report"), mdlRuleReport::GetItemCount());
    ScheduleTreeRepaint();
}
void frmMain::RefreshDrawingCount() {
    SetCount(tvwFolderView, QStringLiteral("drawing"), mdlRuleDrawing::GetItemCount(22));
    ScheduleTreeRepaint();
}
void frmMain::RefreshSurveyPlaceCount() {
    SetCount(tvwFolderView, QStringLiteral("survey_place"), mdlRuleSurveyPlace::GetItemCount());
    ScheduleTreeRepaint();
}
// A class from 1 to 6 refreshes that class alone; any other value refreshes all six. With 3 only
// the third list node is recounted, with 0 every one of them.
void frmMain::RefreshSurveyInfoCount(int surveyClass) {
    for (int c = 1; c <= 6; ++c)
        if (surveyClass == c || surveyClass < 1 || surveyClass > 6)
            SetCount(tvwFolderView, QStringLiteral("survey_") + ClassWord(c) + QStringLiteral("_list"),
                     mdlRuleSurveyInfo::GetItemCount(c));
    ScheduleTreeRepaint();
}
// One argument out of range is enough to refresh all 18 nodes. A call with class 2 and kind 0
// therefore recounts every class, not just the three folders of class 2.
void frmMain::RefreshSurveyResultCount(int surveyClass, int resultKind) {
    const bool all = surveyClass < 1 || surveyClass > 6 || resultKind < 1 || resultKind > 3;
    for (int c = 1; c <= 6; ++c)
        for (int r = 1; r <= 3; ++r)
            if (all || (c == surveyClass && r == resultKind))
                SetCount(tvwFolderView, QStringLiteral("survey_") + ClassWord(c) + QLatin1Char('_') + ResultWord(r),
                         mdlRuleSurveyResult::GetItemCount(c, r));
    ScheduleTreeRepaint();
}
void frmMain::RefreshSurveyDocCount() {
    SetCount(tvwFolderView, QStringLiteral("survey_doc"), mdlRuleSurveyDoc::GetItemCount());
    ScheduleTreeRepaint();
}
void frmMain::RefreshBoringCount() {
    SetCount(tvwFolderView, QStringLiteral("boring_data"), mdlRuleBoring::GetItemCount());
    ScheduleTreeRepaint();
}
// If the borehole has no photo node, the tag is not set, though the count is still read first.
void frmMain::RefreshCorePicCount(qint32 boringId) {
    SetCount(tvwFolderView, QStringLiteral("corepic") + QString::number(boringId),
             mdlRuleBoringPic::GetItemCount(boringId));
    ScheduleTreeRepaint();
}
void frmMain::RefreshGtstBrgCount() {
    SetCount(tvwFolderView, QStringLiteral("boring_gtst_brg"), mdlRuleBoringTest::GetItemCount(1));
    ScheduleTreeRepaint();
}
void frmMain::RefreshGtstBraCount() {
    SetCount(tvwFolderView, QStringLiteral("boring_gtst_bra"), mdlRuleBoringTest::GetItemCount(2));
    ScheduleTreeRepaint();
}
void frmMain::RefreshGtstSitCount() {
    SetCount(tvwFolderView, QStringLiteral("boring_gtst_sit"), mdlRuleBoringTest::GetItemCount(3));
    ScheduleTreeRepaint();
}
// The node is checked before counting, so no count is read for a test position that is not in the
// tree.
void frmMain::RefreshTestAnyCount(qint32 testId) {
    const QString key = mdlRuleBoringTest::TestAnyKey(testId);
    if (tvwFolderView->Node(key))
        SetCount(tvwFolderView, key, mdlRuleBoringTestAny::GetItemCount(testId));
    ScheduleTreeRepaint();
}
void frmMain::RefreshListResultCount() {
    SetCount(tvwFolderView, QStringLiteral("boring_list_result"), mdlRuleBoringTestListAny::GetItemCount());
    ScheduleTreeRepaint();
}
void frmMain::RefreshBoringOthrsCount() {
    SetCount(tvwFolderView, QStringLiteral("boring_othrs"), mdlRuleBoringOthrs::GetItemCount());
    ScheduleTreeRepaint();
}
// Starting a running QTimer restarts its interval, so a burst of refreshes ends in one repaint
// after the last of them.
void frmMain::ScheduleTreeRepaint() { tmrTreeRefresh->start(); }

// Only records the key and restarts the timer; the panes are filled when it fires. Of several
// quick clicks just the last one counts. A key is kept instead of the pointer because the tree may
// be rebuilt in the meantime. A null node leaves the key empty, and the timer then does nothing.
void frmMain::tvwFolderView_NodeClick(TreeNode* node) {
    PendingTreeNode = node ? node->Key() : QString();
    tmrTreeClick->start();
}

// Refills the panes for the current selection along the same delayed path as a real click. With
// nothing selected it cancels a click still waiting.
void frmMain::TreeNodeClick() { tvwFolderView_NodeClick(tvwFolderView->SelectedItem()); }

// Does the real work of a node click. The order matters: pane set first, then the list contents,
// then the detail, and the button states and layout last, as they build on what is shown by then.
void frmMain::tmrTreeClick_Timer() {
    tmrTreeClick->stop();
    PointerHourglass hourglass;
    tvwFolderView->SetDropHighlight(nullptr);
    // Taken over and cleared before any filling starts, so that a click arriving during the work
    // can leave its own key without having it wiped afterwards.
    const QString key = PendingTreeNode;
    PendingTreeNode.clear();
    // The node may have gone with a rebuild between the click and the timer.
    if (key.isEmpty() || !tvwFolderView->Node(key))
        return;
    // A search for the selected folder starts over from the node now selected.
    SetSearchFlagUpdate();

    // Panes and the document list of the node.
    SetPaneSet(PaneSetFor(key));
    // Both are assigned inside the conditions below: c takes the survey class, with 0 meaning no
    // match, and r the result kind.
    int c = 0, r = 0;
    if (key == QLatin1String("report")) {
        mdlRuleReport::FillDocumentList(lvwDocView);
    } else if (Has(key, QStringLiteral("dirreport"))) {
        // The list stays as it is.
    } else if (key == QLatin1String("drawing")) {
        mdlRuleDrawing::FillDocumentList(lvwDocView);
    } else if (key == QLatin1String("survey_place")) {
        mdlRuleSurveyPlace::FillDocumentList(lvwDocView);
    } else if ((c = SurveyClassOf(key)) || (c = SurveyClassOf(key, QStringLiteral("_list")))) {
        // Reached from the class folder itself as well as from its _list child, so both show the
        // same survey records.
        mdlRuleSurveyInfo::FillDocumentList(c, lvwDocView);
    } else if (ResultFolderOf(key, &c, &r)) {
        mdlRuleSurveyResult::FillDocumentList(c, r, lvwDocView);
    } else if (key == QLatin1String("survey_doc")) {
        mdlRuleSurveyDoc::FillDocumentList(lvwDocView);
    } else if (key == QLatin1String("boring_data")) {
        mdlRuleBoring::FillDocumentList(lvwDocView);
    } else if (Has(key, QStringLiteral("corepic"))) {
        mdlRuleBoringPic::FillDocumentList(IdAfter(key, QStringLiteral("corepic")), lvwDocView);
    } else if (key == QLatin1String("boring_gtst_brg") || key == QLatin1String("boring_gtst_bra") ||
               key == QLatin1String("boring_gtst_sit")) {
        // Turns the key ending into the kind number used when the tree was built: brg is 1, bra is
        // 2, anything else, here sit, is 3.
        mdlRuleBoringTest::FillDocumentList(key.endsWith(QLatin1String("brg"))   ? 1
                                            : key.endsWith(QLatin1String("bra")) ? 2
                                                                                 : 3,
                                            lvwDocView);
    } else if (Has(key, QStringLiteral("dirbrgtstany"))) {
        mdlRuleBoringTestAny::FillDocumentList(IdAfter(key, QStringLiteral("dirbrgtstany")), lvwDocView);
    } else if (key == QLatin1String("boring_list_result")) {
        mdlRuleBoringTestListAny::FillDocumentList(lvwDocView);
    } else if (key == QLatin1String("boring_othrs")) {
        mdlRuleBoringOthrs::FillDocumentList(lvwDocView);
    } else if (PaneSet() == 0) {
        // Emptied only when the node has no panes at all. A node that has panes but no list of its
        // own leaves the earlier rows in place.
        mdlRuleCommon::ClearListView(lvwDocView);
    }
    // A freshly filled list has no selected row.
    if (PaneSet() & 1) {
        // Qt keeps the current item apart from the selection, so both have to be cleared;
        // otherwise a row could still count as current and be taken for the chosen document.
        for (ListItem* item : lvwDocView->SelectedItems())
            item->SetSelected(false);
        lvwDocView->setCurrentItem(nullptr);
    }

    ShowDocumentDetail();
    RefreshDetailFocusLook();
    // Set before LayoutPanes runs, so that the layout can take the panel's visibility into
    // account.
    pnlIV->setVisible(key == QLatin1String("photo"));
    UpdateClipboardStates();
    UpdateAddStates();
    UpdateDeleteState();
    UpdateFileStates();
    UpdateSendMailState();
    UpdateRowButtons();
    UpdateColumnButtons();
    UpdateCodePickButton();
    LayoutPanes();
    if (tvwFolderView->hasFocus())
        ShowTreeNodeHint();
    // The search dialog's restart flag comes with the search.
}

// Counts the steps up to the top: the root has depth 0, boring 1, boring_data 2, a borehole 3 and
// its brginfo node 4. A null node also gives 0.
int frmMain::GetNodeDepth(const TreeNode* node) {
    int depth = 0;
    for (const TreeNode* p = node ? node->Parent() : nullptr; p; p = p->Parent())
        ++depth;
    return depth;
}

// Opens every node down to the given depth, so the nodes one step deeper become visible. Level 1
// opens the root and the folders right below it. Deeper nodes keep the state they had.
void frmMain::ExpandTree(int level) {
    for (TreeNode* node : tvwFolderView->Nodes())
        if (GetNodeDepth(node) <= level)
            node->SetExpanded(true);
    if (TreeNode* root = tvwFolderView->Node(QStringLiteral("root")))
        root->EnsureVisible();
    else if (TreeNode* selected = tvwFolderView->SelectedItem())
        selected->EnsureVisible();
}

// Closes the nodes at exactly this depth; the ones above and below keep their state. The selection
// must not end up inside a closed branch, so it climbs first: at level 1, a selected brginfo node
// at depth 4 moves up through the borehole and boring_data to boring.
void frmMain::CollapseTree(int level) {
    TreeNode* target = tvwFolderView->SelectedItem();
    while (target && GetNodeDepth(target) > level)
        target = target->Parent();
    // Without the block, each closed node would raise the Collapse event, whose handler queues a
    // node click and opens the root again.
    const bool wasBlocked = tvwFolderView->blockSignals(true);
    for (TreeNode* node : tvwFolderView->Nodes())
        if (GetNodeDepth(node) == level)
            node->SetExpanded(false);
    tvwFolderView->blockSignals(wasBlocked);
    // With nothing selected the branches are closed, but the panes stay as they are.
    if (!target)
        return;
    tvwFolderView->SetSelectedItem(target);
    target->SetSelected(true);
    // Called directly, so the panes are refilled for the target even if the selection did not
    // move.
    tvwFolderView_NodeClick(target);
}

// The first root cannot be folded by the user: it is opened again at once. For any node, the panes
// are then refreshed for whatever is selected now.
void frmMain::tvwFolderView_Collapse(TreeNode* node) {
    if (node && node == tvwFolderView->FirstRoot())
        node->SetExpanded(true);
    TreeNodeClick();
}

void frmMain::tvwFolderView_MouseUp(int button, const QPoint& pos) {
    if (button != 2)
        return;
    // Taking the focus may fail, for instance while the form is disabled, so it is tested again
    // below and no menu appears without it.
    if (isEnabled() && tvwFolderView->isEnabled() && !tvwFolderView->hasFocus())
        tvwFolderView->setFocus();
    if (!tvwFolderView->hasFocus())
        return;
    // The cast relies on the tree holding nothing but TreeNode items. On empty space the result is
    // null and no menu opens; neither does it over a node that is not the selected one.
    TreeNode* hit = static_cast<TreeNode*>(tvwFolderView->itemAt(pos));
    if (hit && hit == tvwFolderView->SelectedItem())
        atbMain->PopupMenu(QStringLiteral("POPUP_TREE"));
}

// Returns true for keys the tree must not see. Enter and the select-all and clipboard shortcuts
// are swallowed without any action here, which keeps the tree's built-in handling from reacting to
// them.
bool frmMain::tvwFolderView_KeyDown(int k, int s) {
    using namespace VbKeys;
    if ((k == vbKeyReturn && s == 0) ||
        (s == vbCtrlMask && (k == vbKeyX || k == vbKeyC || k == vbKeyInsert || k == vbKeyV || k == vbKeyA)) ||
        (s == vbShiftMask && k == vbKeyInsert))
        return true;
    // Works only without modifiers: Shift+Delete, for example, falls through and is left to the
    // tree.
    if (s == 0 && (k == vbKeyDelete || k == vbKeyBack)) {
        DeleteSelection();
        return true;
    }
    // All other keys, such as the arrows, keep their normal effect in the tree.
    return false;
}

}  // namespace DvD20
