// `dvtool item` for the core photographs of boring N (corepicN) and the other geology files (boring_othrs):
// add, show, set, list, delete, order and file, with --list where the main window passes its list.
#include "tools/dvtool/DvCommand.h"
#include "tools/dvtool/GridRow.h"
#include "tools/dvtool/ItemPrint.h"
#include "tools/dvtool/ItemKinds.h"

#include "main/items/mdlRuleBoringOthrs.h"
#include "main/items/mdlRuleBoringPic.h"
#include "main/items/ItemHost.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/dao/Dao.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace DvD20;

namespace {

// Runs the item commands for a boring's core photographs and for the other geology files through
// one shared code path. The registrar's function turns the kind key into a Kind, whose methods
// choose between the two rule modules, and passes it to run. There the arguments are checked
// before the task is opened, then one command is carried out and its result printed. A list view
// goes along to the modules when --list is given, and is printed after the change.
const char* const kUsage =
    "usage: dvtool item add DIR corepicN NAME N | add DIR boring_othrs | show DIR KIND ID | set DIR KIND ID ROW TEXT | "
    "list DIR KIND | delete DIR KIND ID | order DIR KIND ID... | file DIR KIND ID PATH   [--list]   "
    "(KIND corepicN or boring_othrs)";

int usage() {
    DvTool::Err(QString::fromLatin1(kUsage));
    return 2;
}

int fail(const QString& reason) {
    DvTool::Err(reason);
    return 1;
}

// One controller: the photographs of one boring (boring > 0) or the other geology files (boring 0).
struct Kind {
    // Doubles as the selector: a value above 0 is the boring whose photographs are meant, while
    // the default 0 stands for the other geology files.
    qint32 boring = 0;
    bool pic() const { return boring > 0; }
    void FillList(ListView* list) const {
        if (pic())
            mdlRuleBoringPic::FillDocumentList(boring, list);
        else
            mdlRuleBoringOthrs::FillDocumentList(list);
    }
    void FillGrid(FlexGrid* grid, qint32 id) const {
        if (pic())
            mdlRuleBoringPic::FillDetailGrid(grid, id);
        else
            mdlRuleBoringOthrs::FillDetailGrid(grid, id);
    }
    void Prepare(FlexGrid* grid) const {
        if (pic())
            mdlRuleBoringPic::PrepareCellEdit(grid);
        else
            mdlRuleBoringOthrs::PrepareCellEdit(grid);
    }
    // The stored file of an item, "" without one.
    QString StoredFile(qint32 id) const {
        const qint32 table = pic() ? tnBORING_PIC : tnBORING_OTHRS_ELECFILES;
        const QString field = pic() ? QStringLiteral("PicFileName") : QStringLiteral("FileName");
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(
            table, field, pic() ? QStringLiteral("boringpicid=?") : QStringLiteral("ID=?"), QString(), false, {id});
        // A missing record and a record with an empty file name both end in an empty string, so
        // the folder is never returned on its own as if it were a file.
        if (!rs || rs.Eof())
            return QString();
        const QString name = mdlDBAccess::FieldToText(rs.Value(field));
        if (name.isEmpty())
            return QString();
        return (pic() ? mdlDBAccess::GetBoringPicFolder() : mdlDBAccess::GetBoringOthrsFolder()) + QLatin1Char('/') +
               name;
    }
};

// Returns 0 on success, 1 when the task or the change failed and 2 for a wrong call. The arguments
// are taken by value because the --list switch is removed from them.
int run(const QString& sub, QStringList a, const Kind& kind) {
    // Removed before the counts are checked, so the switch may stand anywhere without shifting the
    // positions: DIR corepic3 7 --list becomes the three arguments that show and delete expect.
    const bool withList = a.removeAll(QStringLiteral("--list")) > 0;
    static const QStringList subs{QStringLiteral("add"),  QStringLiteral("show"),   QStringLiteral("set"),
                                  QStringLiteral("list"), QStringLiteral("delete"), QStringLiteral("order"),
                                  QStringLiteral("file")};
    if (!subs.contains(sub)) {
        DvTool::Err(QStringLiteral("no such command for ") + a.value(1));
        return 2;
    }
    qint32 id = 0;
    QList<qint32> ids;
    // A new photograph needs its NAME and N after DIR and the kind, which makes 4 arguments; the
    // other files are added with DIR and the kind alone.
    if (sub == QLatin1String("add") && a.size() != (kind.pic() ? 4 : 2))
        return usage();
    if (sub == QLatin1String("list") && a.size() != 2)
        return usage();
    if ((sub == QLatin1String("show") || sub == QLatin1String("delete")) &&
        (a.size() != 3 || !DvTool::ToNumber(a[2], id)))
        return usage();
    if (sub == QLatin1String("set") && (a.size() != 5 || !DvTool::ToNumber(a[2], id)))
        return usage();
    if (sub == QLatin1String("file") && (a.size() != 4 || !DvTool::ToNumber(a[2], id)))
        return usage();
    if (sub == QLatin1String("order")) {
        for (const QString& text : a.mid(2)) {
            // The ids serve as indexes into the order vector further down, so zero and negative
            // numbers are refused here.
            if (!DvTool::ToNumber(text, id) || id < 1)
                return usage();
            ids << id;
        }
        // An order without ids must stop here, since the vector below is sized from the last
        // sorted id.
        if (ids.isEmpty())
            return usage();
    }
    DvTool::OpenTask task(a[0]);
    if (!task.open)
        return 1;
    ListView list;
    FlexGrid grid;
    if (sub == QLatin1String("list")) {
        kind.FillList(&list);
        DvTool::PrintList(list, task);
        return 0;
    }
    if (sub == QLatin1String("show") || sub == QLatin1String("set")) {
        kind.FillList(&list);  // the item's node was chosen first: its candidate lists are loaded
        kind.FillGrid(&grid, id);
        // A grid left without rows is how an unknown id shows itself.
        if (grid.Rows() == 0)
            return fail(QStringLiteral("no such item"));
        if (sub == QLatin1String("show")) {
            DvTool::PrintPreparedGrid(grid, [&kind](FlexGrid& g) { kind.Prepare(&g); });
            return 0;
        }
        const int row = DvTool::GridRowOf(grid, a[3]);
        if (row < 0)
            return fail(QStringLiteral("no such row: ") + a[3]);
        QString text = a[4];
        bool cancel = false;
        // The watch is off for the whole edit and comes back after EndEdit. The cancel flag is
        // looked at only after both, so a cancelled save also leaves the edit ended and the watch
        // on.
        ItemHost::SetDBWatchEnabled(false);
        mdlDBAccess::BeginEdit();
        if (kind.pic())
            mdlRuleBoringPic::SaveDetailCell(&grid, id, row, text, cancel);
        else
            mdlRuleBoringOthrs::SaveDetailCell(&grid, id, row, text, cancel);
        mdlDBAccess::EndEdit();
        ItemHost::SetDBWatchEnabled(true);
        if (cancel)
            return fail(QStringLiteral("the save was cancelled"));
        DvTool::Out(DvTool::Escape(text));
        return 0;
    }
    if (withList)
        kind.FillList(&list);
    // Null tells the calls below that there is no list to keep up to date; otherwise they get the
    // list that was just filled.
    ListView* passed = withList ? &list : nullptr;
    int rc = 0;
    if (sub == QLatin1String("add")) {
        const qint32 added = kind.pic() ? mdlRuleBoringPic::AddNewItem(nullptr, passed, QString(), a[2], a[3])
                                        : mdlRuleBoringOthrs::AddNewItem(nullptr, passed);
        // Printed before the result is checked, so the list also appears after a failed add, and
        // the new id follows it as the last line.
        if (withList)
            DvTool::PrintList(list, task);
        if (added == 0)
            return fail(QStringLiteral("the item was not added"));
        DvTool::Out(QString::number(added));
        return 0;
    }
    if (sub == QLatin1String("delete")) {
        const bool done = kind.pic() ? mdlRuleBoringPic::DeleteItems(id, passed)
                                     : mdlRuleBoringOthrs::DeleteItems(id, nullptr, passed);
        if (!done)
            rc = fail(QStringLiteral("nothing was deleted"));
    } else if (sub == QLatin1String("order")) {
        // Hands out the same ids in ascending order along the order given. For 7 3 5 the sorted
        // ids are 3 5 7, so order[7] = 3, order[3] = 5 and order[5] = 7; the vector has 8 entries
        // and the unnamed ones stay 0.
        QList<qint32> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        QVector<qint32> order(sorted.last() + 1, 0);
        for (int i = 0; i < ids.size(); ++i)
            order[ids[i]] = sorted[i];
        if (kind.pic())
            mdlRuleBoringPic::ApplyItemOrder(order, passed);
        else
            mdlRuleBoringOthrs::ApplyItemOrder(order, passed);
    } else {
        // The item is selected first: its grid is filled, and the registration writes into it.
        kind.FillGrid(&grid, id);
        const QString source = QFileInfo(a[3]).absoluteFilePath();
        const bool done = kind.pic() ? mdlRuleBoringPic::RegisterItemFile(id, source, passed, &grid)
                                     : mdlRuleBoringOthrs::RegisterItemFile(id, source, passed, &grid);
        if (done) {
            if (kind.pic())
                mdlRuleBoringPic::RefreshListRowOf(id, passed);
            else
                mdlRuleBoringOthrs::RefreshListRowOf(id, passed);
        }
        if (withList)
            DvTool::PrintList(list, task);
        if (!done)
            return fail(QStringLiteral("the file was not registered"));
        // The path comes from the record after the registration, so it shows the file name as
        // stored in the task and not the source path that was passed in.
        DvTool::Out(DvTool::Escape(task.Relative(kind.StoredFile(id))));
        return 0;
    }
    // Reached by delete and order only; the other commands have returned by now.
    if (withList)
        DvTool::PrintList(list, task);
    return rc;
}

}  // namespace

static DvItemKindRegistrar geologyFileKinds([](const QString& sub, const QStringList& args) -> int {
    if (args.size() < 2)
        return -1;
    const QString& key = args[1];
    Kind kind;
    if (key.startsWith(QLatin1String("corepic"))) {
        bool ok = false;
        // 7 is the length of the prefix, so corepic12 gives boring 12. A bare corepic, corepic0 or
        // a tail that is no number returns -1, the same answer as for a foreign kind.
        kind.boring = key.mid(7).toInt(&ok);
        if (!ok || kind.boring < 1)
            return -1;
    } else if (key != QLatin1String("boring_othrs")) {
        return -1;
    }
    return run(sub, args, kind);
});
