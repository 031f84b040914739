// `dvtool item` for the borings ("boring_data": add, list, show, set, delete, order, file) and their title
// information ("brginfoN": show, set). --list fills the document list first, passes it and prints it
// after the call; --tree does the same with the "boring_data" subtree as the main window builds it.
#include "tools/dvtool/DvCommand.h"
#include "tools/dvtool/ItemPrint.h"
#include "tools/dvtool/ItemKinds.h"

#include "main/items/Document.h"
#include "main/items/mdlRuleBoring.h"
#include "main/items/mdlRuleBoringDATA_A.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <functional>

using namespace DvD20;

namespace {

const char* const kUsage =
    "add DIR boring_data [NAME] | list DIR boring_data | show DIR boring_data|brginfoN ID | set DIR "
    "boring_data|brginfoN "
    "ID ROW TEXT | delete DIR boring_data ID | order DIR boring_data ID... | file DIR boring_data ID ROW PATH  "
    "[--list] [--tree]";

// Returns 2 for a malformed command line, against 1 from Fail for a well-formed command that could
// not be carried out and 0 for success.
int Usage() {
    DvTool::Err(QStringLiteral("usage: dvtool item ") + QString::fromLatin1(kUsage));
    return 2;
}

int Fail(const QString& reason) {
    DvTool::Err(reason);
    return 1;
}

// The "boring_data" subtree as the main window's tree builder makes it.
void BuildBoringTree(TreeView& tree) {
    // Children are attached by their parent's key, so each parent node has to be added before the
    // nodes below it.
    tree.AddNode(nullptr, TreeView::tvwLast, QStringLiteral("boring_data"), QStringLiteral("ボーリング柱状図"),
                 QStringLiteral("close"), QStringLiteral("open"));
    const Documents borings = mdlRuleBoring::GetTreeDocuments();
    // Documents counts from 1, so the loop runs up to and including Count().
    for (int i = 1; i <= borings.Count(); ++i) {
        const Document* d = borings.Item(i);
        const QString n = QString::number(d->ID());
        tree.AddNode(QStringLiteral("boring_data"), TreeView::tvwChild, d->Key(), d->Text(), QStringLiteral("docclose"),
                     QStringLiteral("docopen"));
        // The fixed subnodes carry the boring's ID in their keys: boring 12 gets brginfo12,
        // coreinfo12 and corepic12. The first of these is also the form in which the command line
        // names a title grid.
        tree.AddNode(d->Key(), TreeView::tvwChild, QStringLiteral("brginfo") + n, QStringLiteral("標題情報 <A>"),
                     QStringLiteral("docclose"), QStringLiteral("docopen"));
        tree.AddNode(d->Key(), TreeView::tvwChild, QStringLiteral("coreinfo") + n, QStringLiteral("コア情報"),
                     QStringLiteral("close"), QStringLiteral("open"));
        tree.AddNode(d->Key(), TreeView::tvwChild, QStringLiteral("corepic") + n, QStringLiteral("コア写真"),
                     QStringLiteral("close"), QStringLiteral("open"));
        mdlRuleBoring::AddBoringTreeNodes(d->ID(), &tree);
    }
    tree.AddNode(QStringLiteral("boring_data"), TreeView::tvwChild, QStringLiteral("boring_data_comment"),
                 QStringLiteral("コメント"), QStringLiteral("docclose"), QStringLiteral("docopen"));
}

void PrintTree(TreeView& tree) {
    // Held in a std::function so that the lambda can call itself by name. Each node becomes one
    // line of depth, key and text separated by tabs, parents before their children, with the root
    // at depth 0.
    std::function<void(TreeNode*, int)> print = [&](TreeNode* node, int depth) {
        DvTool::Out(QString::number(depth) + QLatin1Char('\t') + DvTool::Escape(node->Key()) + QLatin1Char('\t') +
                    DvTool::Escape(node->Text()));
        for (int i = 0; i < node->Children(); ++i)
            print(node->ChildAt(i), depth + 1);
    };
    // Without a "boring_data" node, as in a tree that was never built, nothing is printed.
    if (TreeNode* root = tree.Node(QStringLiteral("boring_data")))
        print(root, 0);
}

// Shows or saves a row of a boring's grid or of its title grid.
int GridCommand(const QString& sub, const QStringList& a, qint32 id, bool title) {
    DvTool::OpenTask task(a[0]);
    if (!task.open)
        return 1;
    ListView list;
    FlexGrid grid;
    TreeView tree;
    if (title) {
        mdlRuleBoringDATA_A::FillDetailGrid(&grid, id);
    } else {
        mdlRuleBoring::FillDocumentList(&list);
        mdlRuleBoring::FillDetailGrid(&grid, id);
    }
    // An empty grid is the sign that the ID matched nothing.
    if (grid.Rows() == 0)
        return Fail(QStringLiteral("no such item"));
    if (sub == QLatin1String("show")) {
        DvTool::PrintPreparedGrid(grid, [title](FlexGrid& g) {
            if (title)
                mdlRuleBoringDATA_A::PrepareCellEdit(&g);
            else
                mdlRuleBoring::PrepareCellEdit(&g);
        });
        return 0;
    }
    // ROW may be a zero-based index or the text in column 1. Anything that parses as an integer is
    // taken as an index, so a row whose label is itself a number can't be reached by that label.
    // If several rows have the same label, the last one wins.
    bool numeric = false;
    int row = a[3].toInt(&numeric);
    if (!numeric) {
        row = -1;
        for (int r = 0; r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, 1) == a[3])
                row = r;
    }
    // Catches both an index outside the grid and a label that was not found, which leaves row at
    // -1.
    if (row < 0 || row >= grid.Rows())
        return Fail(QStringLiteral("no such row: ") + a[3]);
    QString text = a[4];
    bool cancel = false;
    // The edit is closed before cancel is looked at, so a cancelled save does not leave it open.
    mdlDBAccess::BeginEdit();
    if (title)
        mdlRuleBoringDATA_A::SaveDetailCell(&grid, id, row, text, cancel);
    else
        mdlRuleBoring::SaveDetailCell(&grid, id, row, text, cancel);
    mdlDBAccess::EndEdit();
    if (cancel)
        return Fail(QStringLiteral("the save was cancelled"));
    // Prints the variable that was handed to the save, not the raw argument, so the output follows
    // any change made to it there.
    DvTool::Out(DvTool::Escape(text));
    return 0;
}

int BoringCommand(const QString& sub, QStringList a) {
    // The flags may stand anywhere. They are taken out first because the size checks and the fixed
    // positions a[2] to a[4] count only the real arguments.
    const bool withList = a.removeAll(QStringLiteral("--list")) > 0;
    const bool withTree = a.removeAll(QStringLiteral("--tree")) > 0;
    static const QStringList subs{QStringLiteral("add"), QStringLiteral("list"),   QStringLiteral("show"),
                                  QStringLiteral("set"), QStringLiteral("delete"), QStringLiteral("order"),
                                  QStringLiteral("file")};
    if (!subs.contains(sub)) {
        DvTool::Err(QStringLiteral("no such command for boring_data: ") + sub);
        return 2;
    }
    qint32 id = 0;
    QList<qint32> ids;
    if (sub == QLatin1String("add")) {
        if (a.size() > 3)
            return Usage();
    } else if (sub == QLatin1String("list")) {
        if (a.size() != 2)
            return Usage();
    } else if (sub == QLatin1String("order")) {
        for (const QString& text : a.mid(2)) {
            // IDs must be at least 1 because they later serve as indexes into the order vector.
            if (!DvTool::ToNumber(text, id) || id < 1)
                return Usage();
            ids << id;
        }
        // At least one ID is required; the order branch reads sorted.last(), which needs a
        // non-empty list.
        if (ids.isEmpty())
            return Usage();
    } else {
        // "set" and "file" take DIR, kind, ID, ROW and a value, which makes 5; "show" and "delete"
        // stop after the ID, which makes 3.
        const int count = sub == QLatin1String("set") || sub == QLatin1String("file") ? 5 : 3;
        if (a.size() != count || !DvTool::ToNumber(a[2], id))
            return Usage();
    }
    // Leaves before the task is opened below, since GridCommand opens it itself. The --list and
    // --tree flags have no effect on these two.
    if (sub == QLatin1String("show") || sub == QLatin1String("set"))
        return GridCommand(sub, a, id, false);

    DvTool::OpenTask task(a[0]);
    if (!task.open)
        return 1;
    ListView list;
    TreeView tree;
    if (sub == QLatin1String("list")) {
        mdlRuleBoring::FillDocumentList(&list);
        DvTool::PrintList(list, task);
        return 0;
    }
    if (withList)
        mdlRuleBoring::FillDocumentList(&list);
    if (withTree)
        BuildBoringTree(tree);
    // A null pointer tells the called function that there is no list or tree to keep up to date.
    ListView* passedList = withList ? &list : nullptr;
    TreeView* passedTree = withTree ? &tree : nullptr;
    // Prints the same list and tree objects that were passed to the call, so the output shows what
    // the call did to them rather than a fresh fill. It also runs when the call failed, ahead of
    // the error message.
    auto after = [&] {
        if (withList)
            DvTool::PrintList(list, task);
        if (withTree)
            PrintTree(tree);
    };
    if (sub == QLatin1String("add")) {
        mdlDBAccess::BeginEdit();
        // a.value(2) gives an empty string when NAME is left out, where a[2] would be out of
        // range.
        const qint32 added = mdlRuleBoring::AddNewItem(passedTree, passedList, a.value(2));
        mdlDBAccess::EndEdit();
        after();
        if (added == 0)
            return Fail(QStringLiteral("the item was not added"));
        DvTool::Out(QString::number(added));
        return 0;
    }
    if (sub == QLatin1String("delete")) {
        mdlDBAccess::BeginEdit();
        const bool done = mdlRuleBoring::DeleteItems(id, passedTree, passedList);
        mdlDBAccess::EndEdit();
        after();
        return done ? 0 : Fail(QStringLiteral("nothing was deleted"));
    }
    if (sub == QLatin1String("order")) {
        // The given IDs trade places among themselves: the slots are the same IDs in ascending
        // order, and order[old] holds the new one. For "5 2 9" the sorted list is 2 5 9, so
        // order[5]=2, order[2]=5 and order[9]=9. The vector has 10 entries, and the 0 left in the
        // others marks IDs that were not named.
        QList<qint32> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        QVector<qint32> order(sorted.last() + 1, 0);
        for (int i = 0; i < ids.size(); ++i)
            order[ids[i]] = sorted[i];
        mdlDBAccess::BeginEdit();
        mdlRuleBoring::ApplyItemOrder(order, passedList, passedTree);
        mdlDBAccess::EndEdit();
        after();
        return 0;
    }
    // file DIR boring_data ID ROW PATH
    qint32 row = 0;
    // ROW must be a number here, unlike in "set", and is checked before the edit begins.
    if (!DvTool::ToNumber(a[3], row))
        return Usage();
    FlexGrid grid;
    mdlRuleBoring::FillDetailGrid(&grid, id);
    mdlDBAccess::BeginEdit();
    // The path is made absolute against the current directory. This call takes the list and the
    // grid but no tree, so only the list is printed afterwards.
    const bool done =
        mdlRuleBoring::RegisterItemFile(tnBORING, id, QFileInfo(a[4]).absoluteFilePath(), row, passedList, &grid);
    mdlDBAccess::EndEdit();
    if (withList)
        DvTool::PrintList(list, task);
    if (!done)
        return Fail(QStringLiteral("the file was not registered"));
    QString folder, field;
    // Row 8 and row 10 have their own folder and field; any other row is looked up as PillarSFile.
    if (row == 8)
        folder = mdlDBAccess::GetBoringDataFolder(), field = QStringLiteral("boringFile");
    else if (row == 10)
        folder = mdlDBAccess::GetBoringLogFolder(), field = QStringLiteral("PillarFile");
    else
        folder = mdlDBAccess::GetBoringDraFolder(), field = QStringLiteral("PillarSFile");
    // The file name is read back from the boring's record, so the printed path shows what was
    // stored, not the PATH argument. If no record is found, nothing is printed and the result is
    // still 0.
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnBORING, field, QStringLiteral("boringid=?"), QString(), false, {id});
    if (rs && !rs.Eof())
        DvTool::Out(
            DvTool::Escape(task.Relative(folder + QLatin1Char('/') + mdlDBAccess::FieldToText(rs.Value(field)))));
    return 0;
}

int TitleCommand(const QString& sub, QStringList a, qint32 boring) {
    // Both flags are accepted but dropped, as the title grid is shown and saved without a list or
    // tree.
    a.removeAll(QStringLiteral("--list"));
    a.removeAll(QStringLiteral("--tree"));
    if (sub != QLatin1String("show") && sub != QLatin1String("set")) {
        DvTool::Err(QStringLiteral("no such command for ") + a.value(1) + QStringLiteral(": ") + sub);
        return 2;
    }
    qint32 id = 0;
    // The boring is already fixed by the number in the kind, so ID may only repeat it or be 0:
    // "show DIR brginfo12 0" and "show DIR brginfo12 12" do the same.
    if (a.size() != (sub == QLatin1String("show") ? 3 : 5) || !DvTool::ToNumber(a[2], id) || (id != 0 && id != boring))
        return Usage();
    return GridCommand(sub, a, boring, true);
}

// Constructing this object at program start registers the handler. It returns -1 for kinds it does
// not handle, which keeps them apart from the exit codes 0 to 2.
DvItemKindRegistrar boringKinds([](const QString& sub, const QStringList& args) -> int {
    if (args.size() < 2)
        return -1;
    const QString kind = args.at(1);
    if (kind == QLatin1String("boring_data"))
        return BoringCommand(sub, args);
    if (kind.startsWith(QLatin1String("brginfo"))) {
        bool ok = false;
        // Skips the 7 letters of "brginfo", so "brginfo12" gives 12. A missing, non-numeric or
        // non-positive number makes the kind unknown rather than a usage error.
        const qint32 boring = kind.mid(7).toInt(&ok);
        if (!ok || boring < 1)
            return -1;
        return TitleCommand(sub, args, boring);
    }
    return -1;
});

}  // namespace
