// `dvtool item show|set` for the detail grids of the soil tests: positions (boring_gtst_brg,
// boring_gtst_bra, boring_gtst_sit with the position's id; dirbrgtestN with ID 0), the tests of
// position N (dirbrgtstanyN with the test's id) and the result-list header (boring_list_title or
// boring_list, ID 0). With --tree or --list, add, delete and order of the position kinds (and of the
// tests, with --list) pass the "boring_gtst" subtree or the list and print it afterwards; `delete DIR
// dirbrgtestN 0` deletes position N as from its tree node.
#include "tools/dvtool/DvCommand.h"
#include "tools/dvtool/ItemKinds.h"
#include "tools/dvtool/ItemPrint.h"

#include "main/items/Document.h"
#include "main/items/mdlRuleBoringTest.h"
#include "main/items/mdlRuleBoringTestAny.h"
#include "main/items/mdlRuleBoringTestList.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/dao/Dao.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>

using namespace DvD20;

namespace {

enum class GridKind {
    None,
    Position,
    Test,
    Header
};

qint32 PositionKindOf(const QString& kind) {
    static const QStringList kinds{QStringLiteral("boring_gtst_brg"), QStringLiteral("boring_gtst_bra"),
                                   QStringLiteral("boring_gtst_sit")};
    return static_cast<qint32>(kinds.indexOf(kind)) + 1;
}

// The number after prefix in kind; -1 when kind does not begin with it or no number follows.
qint32 NumberAfter(const QString& kind, const char* prefix) {
    const QString p = QString::fromLatin1(prefix);
    if (!kind.startsWith(p))
        return -1;
    bool ok = false;
    const qint32 n = kind.mid(p.size()).toInt(&ok);
    return ok ? n : -1;
}

using Task = DvTool::OpenTask;

int Fail(const QString& reason) {
    DvTool::Err(reason);
    return 1;
}

int SoilGridsUsage() {
    DvTool::Err(
        QStringLiteral("usage: dvtool item show DIR KIND ID | set DIR KIND ID ROW TEXT   (KIND boring_gtst_brg|"
                       "boring_gtst_bra|boring_gtst_sit|dirbrgtestN|dirbrgtstanyN|boring_list_title|boring_list); "
                       "add|delete|order DIR boring_gtst_KIND [ID...] --tree|--list"));
    return 2;
}

// The grid of the item as when it is chosen: the list first (its candidate lists), then the grid.
struct Selected {
    GridKind kind = GridKind::None;
    qint32 id = 0;
    FlexGrid grid;
    ListView list;
    std::function<void(FlexGrid*)> prepare;
    std::function<void(int, QString&, bool&)> save;
};

bool Select(Selected& s, const QString& kind, qint32 id) {
    if (const qint32 type = PositionKindOf(kind); type > 0) {
        s.kind = GridKind::Position;
        s.id = id;
        mdlRuleBoringTest::FillDocumentList(type, &s.list);
    } else if (const qint32 position = NumberAfter(kind, "dirbrgtest");
               position > 0 && !kind.startsWith(QLatin1String("dirbrgtstany"))) {
        if (id != 0)
            return false;
        s.kind = GridKind::Position;
        s.id = position;
        mdlRuleBoringTest::LoadComboLists();
    } else if (const qint32 owner = NumberAfter(kind, "dirbrgtstany"); owner > 0) {
        s.kind = GridKind::Test;
        s.id = id;
        mdlRuleBoringTestAny::FillDocumentList(owner, &s.list);
    } else if (kind == QLatin1String("boring_list_title") || kind == QLatin1String("boring_list")) {
        if (id != 0)
            return false;
        s.kind = GridKind::Header;
    } else {
        return false;
    }
    switch (s.kind) {
    case GridKind::Position:
        mdlRuleBoringTest::FillDetailGrid(&s.grid, s.id);
        s.prepare = mdlRuleBoringTest::PrepareCellEdit;
        s.save = [&s](int row, QString& text, bool& cancel) {
            mdlRuleBoringTest::SaveDetailCell(&s.grid, s.id, row, text, cancel);
        };
        break;
    case GridKind::Test:
        mdlRuleBoringTestAny::FillDetailGrid(&s.grid, s.id);
        s.prepare = mdlRuleBoringTestAny::PrepareCellEdit;
        s.save = [&s](int row, QString& text, bool& cancel) {
            mdlRuleBoringTestAny::SaveDetailCell(&s.grid, s.id, row, text, cancel);
        };
        break;
    case GridKind::Header:
        mdlRuleBoringTestList::FillDetailGrid(&s.grid);
        s.prepare = mdlRuleBoringTestList::PrepareCellEdit;
        s.save = [&s](int row, QString& text, bool& cancel) {
            mdlRuleBoringTestList::SaveDetailCell(&s.grid, row, text, cancel);
        };
        break;
    case GridKind::None: break;
    }
    return true;
}

int RowOf(FlexGrid& grid, const QString& rowText) {
    bool numeric = false;
    const int row = rowText.toInt(&numeric);
    if (numeric)
        return row >= 0 && row < grid.Rows() ? row : -1;
    for (int r = 0; r < grid.Rows(); ++r)
        if (grid.TextMatrix(r, 1) == rowText)
            return r;
    return -1;
}

int ShowOrSet(const QString& sub, const QStringList& a) {
    const bool show = sub == QLatin1String("show");
    bool okId = false;
    const qint32 id = a.value(2).toInt(&okId);
    if (!okId || a.size() != (show ? 3 : 5))
        return SoilGridsUsage();
    Task task(a[0]);
    if (!task.open)
        return 1;
    Selected s;
    if (!Select(s, a[1], id))
        return SoilGridsUsage();
    if (s.grid.Rows() == 0)
        return Fail(QStringLiteral("no such item"));
    if (show) {
        for (int row = 0; row < s.grid.Rows(); ++row) {
            s.grid.Select(row, 2);
            s.prepare(&s.grid);
            QStringList line{QString::number(row),      s.grid.TextMatrix(row, 0), s.grid.TextMatrix(row, 1),
                             s.grid.TextMatrix(row, 2), s.grid.CellData(row, 2),   s.grid.CellData(row, 1),
                             s.grid.ComboList()};
            for (QString& field : line)
                field = DvTool::Escape(field, true);
            DvTool::Out(line.join(QLatin1Char('\t')));
        }
        return 0;
    }
    const int row = RowOf(s.grid, a[3]);
    if (row < 0)
        return Fail(QStringLiteral("no such row: ") + a[3]);
    s.grid.Select(row, 2);
    QString text = a[4];
    bool cancel = false;
    mdlDBAccess::BeginEdit();
    s.save(row, text, cancel);
    mdlDBAccess::EndEdit();
    if (cancel)
        return Fail(QStringLiteral("the save was cancelled"));
    DvTool::Out(DvTool::Escape(text));
    return 0;
}

// The "boring_gtst" subtree as the main window builds it.
void BuildSoilTree(TreeView& tree) {
    tree.AddNode(QString(), TreeView::tvwLast, QStringLiteral("boring_gtst"),
                 QStringLiteral("土質試験及び地盤調査ファイル"));
    const char* const kinds[] = {"boring_gtst_brg", "boring_gtst_bra", "boring_gtst_sit"};
    const char* const captions[] = {"当該ボーリング孔の調査", "当該以外のボーリング孔", "上記以外"};
    for (int k = 0; k < 3; ++k)
        tree.AddNode(QStringLiteral("boring_gtst"), TreeView::tvwChild, QString::fromLatin1(kinds[k]),
                     QString::fromUtf8(captions[k]), QStringLiteral("close"), QStringLiteral("open"));
    tree.AddNode(QStringLiteral("boring_gtst"), TreeView::tvwChild, QStringLiteral("boring_gtst_comment"),
                 QStringLiteral("コメント"), QStringLiteral("docclose"), QStringLiteral("docopen"));
    for (int k = 0; k < 3; ++k) {
        const Documents positions = mdlRuleBoringTest::GetTreeDocuments(k + 1);
        for (int i = 1; i <= positions.Count(); ++i) {
            const Document* d = positions.Item(i);
            tree.AddNode(QString::fromLatin1(kinds[k]), TreeView::tvwChild, d->Key(), d->Text(),
                         QStringLiteral("docclose"), QStringLiteral("docopen"));
            tree.AddNode(d->Key(), TreeView::tvwChild, mdlRuleBoringTest::TestAnyKey(d->ID()),
                         QStringLiteral("各種試験情報"), QStringLiteral("close"), QStringLiteral("open"));
        }
    }
}

void PrintNode(TreeNode* node, int depth) {
    DvTool::Out(QString::number(depth) + QLatin1Char('\t') + DvTool::Escape(node->Key()) + QLatin1Char('\t') +
                DvTool::Escape(node->text(0)));
    for (int i = 0; i < node->Children(); ++i)
        PrintNode(node->ChildAt(i), depth + 1);
}

// add, delete and order of positions (KIND a position kind; dirbrgtestN: delete of position N with
// ID 0) or of the tests of position N (dirbrgtstanyN) with the tree or the list passed and printed
// after the call.
int WithViews(const QString& sub, QStringList a) {
    const bool withTree = a.removeAll(QStringLiteral("--tree")) > 0;
    const bool withList = a.removeAll(QStringLiteral("--list")) > 0;
    const qint32 kind = PositionKindOf(a.value(1));
    const qint32 testsOf = NumberAfter(a.value(1), "dirbrgtstany");
    const qint32 node = testsOf > 0 ? -1 : NumberAfter(a.value(1), "dirbrgtest");
    if (node > 0) {
        // The position's own node: only its deletion, from the tree.
        if (sub != QLatin1String("delete") || a.size() != 3 || a[2] != QLatin1String("0") || withList)
            return SoilGridsUsage();
        a[2] = QString::number(node);
    }
    QList<qint32> ids;
    for (const QString& text : a.mid(2)) {
        bool ok = false;
        ids << text.toInt(&ok);
        if (!ok || ids.last() < 1)
            return SoilGridsUsage();
    }
    const bool add = sub == QLatin1String("add"), del = sub == QLatin1String("delete"),
               order = sub == QLatin1String("order");
    if ((add && !ids.isEmpty()) || (del && ids.size() != 1) || (order && ids.isEmpty()) || (!add && !del && !order))
        return SoilGridsUsage();
    Task task(a[0]);
    if (!task.open)
        return 1;
    TreeView tree;
    ListView list;
    if (withTree)
        BuildSoilTree(tree);
    if (withList) {
        if (testsOf > 0)
            mdlRuleBoringTestAny::FillDocumentList(testsOf, &list);
        else
            mdlRuleBoringTest::FillDocumentList(kind, &list);
    }
    TreeView* t = withTree ? &tree : nullptr;
    ListView* l = withList ? &list : nullptr;
    int rc = 0;
    if (add) {
        const qint32 id =
            testsOf > 0 ? mdlRuleBoringTestAny::AddNewItem(testsOf, t, l) : mdlRuleBoringTest::AddNewItem(kind, t, l);
        if (id == 0)
            rc = Fail(QStringLiteral("the item was not added"));
        else
            DvTool::Out(QString::number(id));
    } else if (del) {
        const bool done = testsOf > 0 ? mdlRuleBoringTestAny::DeleteItems(ids[0], t, l)
                                      : mdlRuleBoringTest::DeleteItems(ids[0], t, l);
        if (!done)
            rc = Fail(QStringLiteral("nothing was deleted"));
    } else {
        QList<qint32> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        QList<qint32> map(sorted.last() + 1, 0);
        for (int i = 0; i < ids.size(); ++i)
            map[ids[i]] = sorted[i];
        if (testsOf > 0)
            mdlRuleBoringTestAny::ApplyItemOrder(map, l);
        else
            mdlRuleBoringTest::ApplyItemOrder(kind, map, l, t);
    }
    if (withTree)
        if (TreeNode* root = tree.Node(QStringLiteral("boring_gtst")))
            PrintNode(root, 0);
    if (withList)
        DvTool::PrintList(list, task);
    return rc;
}

}  // namespace

static DvItemKindRegistrar soilGridKinds([](const QString& sub, const QStringList& args) -> int {
    if (args.size() < 2)
        return -1;
    const QString& kind = args[1];
    const bool gridKind = PositionKindOf(kind) > 0 || NumberAfter(kind, "dirbrgtest") > 0 ||
                          NumberAfter(kind, "dirbrgtstany") > 0 || kind == QLatin1String("boring_list_title") ||
                          kind == QLatin1String("boring_list");
    if (gridKind && (sub == QLatin1String("show") || sub == QLatin1String("set")))
        return ShowOrSet(sub, args);
    const bool viewed = args.contains(QStringLiteral("--tree")) || args.contains(QStringLiteral("--list"));
    if ((PositionKindOf(kind) > 0 || NumberAfter(kind, "dirbrgtstany") > 0) && viewed)
        return WithViews(sub, args);
    if (NumberAfter(kind, "dirbrgtest") > 0 && sub == QLatin1String("delete"))
        return WithViews(sub, args);
    return -1;
});
