// `dvtool item` for the soil tests: positions (boring_gtst_brg, boring_gtst_bra, boring_gtst_sit) and the tests of position N (dirbrgtstanyN): add, delete, order, list, and the two
// files of a test (`item file DIR dirbrgtstanyN ID ROW PATH`); a test's photographs (testpic).
#include "tools/dvtool/DvCommand.h"
#include "tools/dvtool/ItemPrint.h"
#include "tools/dvtool/ItemKinds.h"

#include "common/CString.h"

#include "main/items/ItemHost.h"
#include "main/items/frmBoringTestAnyPicInfo.h"
#include "main/items/mdlRuleBoringTestAny.h"
#include "main/items/mdlRuleBoringTestAnyPic.h"
#include "main/items/mdlRuleBoringTestList.h"
#include "main/items/mdlRuleBoringTestListAny.h"
#include "platform/ui/ImageList.h"
#include "main/items/mdlRuleBoringTest.h"
#include "platform/ui/ListView.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/dao/Dao.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QFileInfo>

#include <algorithm>

using namespace DvD20;

namespace {

// Handles the item commands for soil test positions, the tests of a position, their files and
// photographs, and the data rows and header file of the result list. The registrar's function at
// the end sorts calls by kind key and passes them to ItemCommand, FileCommand or PhotoCommand, or
// serves the result list itself. It returns -1 for a kind or command that it leaves to others; the
// helpers return 0 for success, 1 for failure and 2 for a wrong call, which the registrar's
// function turns into a usage line. New orders go through OrderMap, whose result is indexed by id.
bool IsTestsKind(const QString& kind) { return kind.startsWith(QLatin1String("dirbrgtstany")); }

// The position kind of a kind node (1 to 3); 0 for another kind.
qint32 PositionKind(const QString& kind) {
    if (kind == QLatin1String("boring_gtst_brg"))
        return 1;
    if (kind == QLatin1String("boring_gtst_bra"))
        return 2;
    if (kind == QLatin1String("boring_gtst_sit"))
        return 3;
    return 0;
}

// The number after a key's prefix; -1 when the text after it is no number.
qint32 KeyNumber(const QString& kind, const QString& prefix) {
    // The tail after the prefix must be a number as a whole: dirbrgtstany12 gives 12, while
    // dirbrgtstany and dirbrgtstany1x give -1.
    bool ok = false;
    const qint32 n = kind.mid(prefix.size()).toInt(&ok);
    return ok ? n : -1;
}

// The ids in their new display order: the ascending ids handed out in that order.
QList<qint32> OrderMap(const QList<qint32>& shown) {
    // For the order 9 4 6 the sorted ids are 4 6 9, so map[9] = 4, map[4] = 6 and map[6] = 9. The
    // map has 10 entries, and 0 marks an id that was not named. An empty input gives a single 0.
    QList<qint32> sorted = shown;
    std::sort(sorted.begin(), sorted.end());
    QList<qint32> map(sorted.isEmpty() ? 1 : sorted.last() + 1, 0);
    for (int i = 0; i < shown.size(); ++i)
        map[shown[i]] = sorted[i];
    return map;
}

// add, delete, order and list of positions (kind 1..3) and of the tests of position p.
int ItemCommand(const QString& sub, const QStringList& a, qint32 kind, qint32 position) {
    // A kind above 0 selects the positions of that kind and position is ignored; with kind 0 the
    // calls go to the tests of the given position.
    DvTool::OpenTask task(a[0]);
    if (!task.open)
        return 1;
    // The command and its argument count are tested together here and below, so a known command
    // with a wrong count falls through to the final return of 2.
    if (sub == QLatin1String("add") && a.size() == 2) {
        const qint32 id = kind > 0 ? mdlRuleBoringTest::AddNewItem(kind, nullptr, nullptr)
                                   : mdlRuleBoringTestAny::AddNewItem(position, nullptr, nullptr);
        if (id == 0)
            return 1;
        DvTool::Out(QString::number(id));
        return 0;
    }
    if (sub == QLatin1String("delete") && a.size() == 3) {
        const qint32 id = a[2].toInt();
        const bool done = kind > 0 ? mdlRuleBoringTest::DeleteItems(id, nullptr, nullptr)
                                   : mdlRuleBoringTestAny::DeleteItems(id, nullptr, nullptr);
        if (!done)
            DvTool::Err(QStringLiteral("nothing was deleted"));
        return done ? 0 : 1;
    }
    if (sub == QLatin1String("order") && a.size() >= 3) {
        QList<qint32> ids;
        for (const QString& text : a.mid(2)) {
            const qint32 id = text.toInt();
            // toInt gives 0 for text that is no number, so this one test refuses both such text
            // and ids below 1.
            if (id < 1)
                return 2;
            ids << id;
        }
        if (kind > 0)
            mdlRuleBoringTest::ApplyItemOrder(kind, OrderMap(ids), nullptr, nullptr);
        else
            mdlRuleBoringTestAny::ApplyItemOrder(OrderMap(ids), nullptr);
        return 0;
    }
    if (sub == QLatin1String("list") && a.size() == 2) {
        ListView list;
        if (kind > 0)
            mdlRuleBoringTest::FillDocumentList(kind, &list);
        else
            mdlRuleBoringTestAny::FillDocumentList(position, &list);
        DvTool::PrintList(list, task);
        return 0;
    }
    return 2;
}

// Prints the stored file of the row relative to the task folder, and for row 2 its references.
int FileCommand(const QStringList& a) {
    if (a.size() != 5)
        return 2;
    bool okId = false, okRow = false;
    const qint32 id = a[2].toInt(&okId);
    const int row = a[3].toInt(&okRow);
    // The two file rows of a test: row 0 keeps its name in TSFileName, row 2 in ORGFileName, each
    // with its own folder. Other rows have no file here.
    if (!okId || !okRow || (row != 0 && row != 2))
        return 2;
    // Made absolute once, because it serves both to open the task and as the base of the relative
    // paths printed below.
    const QString folder = QFileInfo(a[0]).absoluteFilePath();
    mdlDBAccess::InitDatabaseEngine(false);
    if (!mdlDBAccess::OpenTask(folder)) {
        DvTool::Err(QStringLiteral("cannot open the task: ") + folder);
        mdlDBAccess::ReleaseDatabases();
        return 1;
    }
    // Stays 1 unless the registration succeeds, so both outcomes can share the closing calls at
    // the end.
    int rc = 1;
    if (mdlRuleBoringTestAny::RegisterItemFile(id, row, QFileInfo(a[4]).absoluteFilePath(), nullptr, nullptr)) {
        const QDir task(folder);
        const QString target = row == 0 ? mdlDBAccess::GetBoringTestFolder() : mdlDBAccess::GetBoringTestOrgFolder();
        // Reads the record back after the registration, so the name printed is the stored one,
        // which need not be that of the source file.
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANY, QString(), QStringLiteral("anyid=?"),
                                                            QString(), false, {id});
        if (rs && !rs.Eof())
            DvTool::Out(
                task.relativeFilePath(target + QLatin1Char('/') +
                                      mdlDBAccess::FieldToText(rs.Value(row == 0 ? QStringLiteral("TSFileName")
                                                                                 : QStringLiteral("ORGFileName")))));
        dao::Recordset refs = mdlDBAccess::OpenTableRecordset(
            tnBORING_GTST_ANYORGREF, QString(), QStringLiteral("anyid=?"), QStringLiteral("id"), false, {id});
        // References belong to row 2 alone; for row 0 the loop ends before its first pass. Each
        // path is built from the target folder, the record's Path and its FileName, and the
        // records come in id order.
        while (row == 2 && refs && !refs.Eof()) {
            DvTool::Out(task.relativeFilePath(
                target + QLatin1Char('/') + mdlDBAccess::FieldToText(refs.Value(QStringLiteral("Path"))) +
                QLatin1Char('/') + mdlDBAccess::FieldToText(refs.Value(QStringLiteral("FileName")))));
            refs.MoveNext();
        }
        rc = 0;
    } else {
        DvTool::Err(QStringLiteral("the file was not registered"));
    }
    // The recordsets live in the block above and are gone by now, so none of them is still held
    // when the task is closed.
    mdlDBAccess::CloseTask();
    mdlDBAccess::ReleaseDatabases();
    return rc;
}

// Types TEXT into the photograph window, then "SAVE" and "CLOSE", as the user would.
class PhotoTextHost : public IItemHost {
public:
    explicit PhotoTextHost(const QString& text) : m_text(text) {}
    QWidget* OwnerWindow() override { return nullptr; }
    void SetDBWatchEnabled(bool) override {}
    long ShowContextHelp(QWidget*, long) override { return 0; }
    long OpenWithLinkedApp(const QString&, QWidget*, const QString&, const QString&, bool) override { return 0; }
    void RunDialog(QDialog* dialog) override {
        // Other dialogs are left alone: they return without input, as if nothing had been done in
        // them.
        if (auto* window = qobject_cast<frmBoringTestAnyPicInfo*>(dialog)) {
            // The text has to be in place before SAVE runs, and CLOSE comes last so that the saved
            // window is the one being closed.
            window->txtContents->setText(m_text);
            window->RunTool(QStringLiteral("SAVE"));
            window->RunTool(QStringLiteral("CLOSE"));
        }
    }

private:
    QString m_text;
};

// Photographs of a test: file ANYID PATH..., delete ID, order ANYID ID..., list ANYID.
int PhotoCommand(const QString& sub, const QStringList& a) {
    if (a.size() < 3)
        return 2;
    QList<qint32> numbers;
    // For these two commands a path or free text follows the id, so their arguments are not parsed
    // as numbers. For the others each argument after the kind must be a number.
    if (sub != QLatin1String("file") && sub != QLatin1String("fileinfo")) {
        for (const QString& text : a.mid(2)) {
            bool ok = false;
            numbers << text.toInt(&ok);
            if (!ok)
                return 2;
        }
    }
    DvTool::OpenTask task(a[0]);
    if (!task.open)
        return 1;
    ListView list;
    // The icons are attached before either command fills the list, so the rows find them in place.
    list.SetSmallIcons(ImageList::CreateFileTypeList(&list));
    const QDir dir(QFileInfo(a[0]).absoluteFilePath());
    if (sub == QLatin1String("file")) {
        const qint32 anyid = a[2].toInt();
        CString files;
        // Relative paths are resolved against the current directory here, before they reach the
        // registration.
        for (const QString& path : a.mid(3))
            files.Add(QFileInfo(path).absoluteFilePath());
        // The list is filled and its keys are noted before the registration, so the new
        // photographs can be told apart afterwards: with keys A and B before and A, B and C after,
        // only the path of C is printed.
        mdlRuleBoringTestAnyPic::FillFileList(anyid, &list);
        QStringList before;
        for (ListItem* item : list.Items())
            before << item->Key();
        const qint32 added = mdlRuleBoringTestAnyPic::RegisterItemFile(anyid, files, &list);
        for (ListItem* item : list.Items())
            if (!before.contains(item->Key()))
                DvTool::Out(DvTool::Escape(dir.relativeFilePath(item->Tag())));
        if (added == 0)
            DvTool::Err(QStringLiteral("no file was registered"));
        return added > 0 ? 0 : 1;
    }
    if (sub == QLatin1String("fileinfo") && a.size() == 4) {
        PhotoTextHost host(a[3]);
        // The host lives on this stack frame, so it is installed for this one call and taken out
        // before the block ends.
        ItemHost::SetHost(&host);
        const qint32 id = mdlRuleBoringTestAnyPic::EditFileInfo(a[2].toInt());
        ItemHost::SetHost(nullptr);
        DvTool::Out(QString::number(id));
        return id != 0 ? 0 : 1;
    }
    if (sub == QLatin1String("delete") && numbers.size() == 1) {
        const bool done = mdlRuleBoringTestAnyPic::DeleteItems(numbers[0], nullptr);
        if (!done)
            DvTool::Err(QStringLiteral("nothing was deleted"));
        return done ? 0 : 1;
    }
    if (sub == QLatin1String("order") && numbers.size() >= 2) {
        // The first number is the test and the rest are its photographs: 4 9 8 reorders test 4
        // with map[9] = 8 and map[8] = 9.
        mdlRuleBoringTestAnyPic::ApplyItemOrder(numbers[0], OrderMap(numbers.mid(1)), nullptr);
        return 0;
    }
    if (sub == QLatin1String("list") && numbers.size() == 1) {
        mdlRuleBoringTestAnyPic::FillFileList(numbers[0], &list);
        DvTool::PrintList(list, task);
        return 0;
    }
    return 2;
}

}  // namespace

static DvItemKindRegistrar soilTestKinds([](const QString& sub, const QStringList& args) -> int {
    if (args.size() < 2)
        return -1;
    // The grids (show, set) and the --tree and --list forms of these kinds are cmd_item_soilgrids.cpp's.
    const bool gridKind = PositionKind(args[1]) > 0 || args[1].startsWith(QLatin1String("dirbrgt")) ||
                          args[1] == QLatin1String("boring_list_title") || args[1] == QLatin1String("boring_list");
    // This check has to come before the kinds are handled below, or show and set would end there
    // as wrong calls instead of being passed on with -1.
    if (gridKind && (sub == QLatin1String("show") || sub == QLatin1String("set") ||
                     args.contains(QStringLiteral("--tree")) || args.contains(QStringLiteral("--list"))))
        return -1;
    if ((args[1] == QLatin1String("boring_list_title") || args[1] == QLatin1String("boring_list")) &&
        sub == QLatin1String("file")) {
        // item file DIR boring_list_title 0 5 PATH: the result-list file of the header.
        if (args.size() != 5 || args[2] != QLatin1String("0") || args[3].toInt() != 5) {
            DvTool::Err(QStringLiteral("usage: dvtool item file DIR boring_list_title 0 5 PATH"));
            return 2;
        }
        DvTool::OpenTask task(args[0]);
        if (!task.open)
            return 1;
        if (!mdlRuleBoringTestList::RegisterItemFile(5, QFileInfo(args[4]).absoluteFilePath(), nullptr)) {
            DvTool::Err(QStringLiteral("the file was not registered"));
            return 1;
        }
        // No filter is given: the first record by id is taken as the one that holds the file name.
        dao::Recordset rs =
            mdlDBAccess::OpenTableRecordset(tnBORING_ST, QString(), QString(), QStringLiteral("id"), false);
        if (rs && !rs.Eof())
            DvTool::Out(QDir(QFileInfo(args[0]).absoluteFilePath())
                            .relativeFilePath(mdlDBAccess::GetBoringTestFolder() + QLatin1Char('/') +
                                              mdlDBAccess::FieldToText(rs.Value(QStringLiteral("FileName")))));
        return 0;
    }
    // The remaining commands of this kind, such as show and pick, match nothing below and end in
    // -1, which leaves them to the result list grid commands.
    if (args[1] == QLatin1String("boring_list_result") &&
        (sub == QLatin1String("add") || sub == QLatin1String("delete") || sub == QLatin1String("order") ||
         sub == QLatin1String("list"))) {
        // The result list's data rows.
        QList<qint32> ids;
        // The ids are parsed before the task is opened, so a bad number ends the call without
        // touching it. How many there are then helps to pick the branch: none for add and list,
        // one for delete, at least one for order.
        for (const QString& text : args.mid(2)) {
            bool ok = false;
            ids << text.toInt(&ok);
            if (!ok || ids.last() < 1)
                return 2;
        }
        DvTool::OpenTask task(args[0]);
        if (!task.open)
            return 1;
        if (sub == QLatin1String("add") && ids.isEmpty()) {
            const qint32 id = mdlRuleBoringTestListAny::AddNewItem(nullptr, nullptr);
            if (id == 0)
                return 1;
            DvTool::Out(QString::number(id));
            return 0;
        }
        if (sub == QLatin1String("delete") && ids.size() == 1) {
            const bool done = mdlRuleBoringTestListAny::DeleteItems(ids[0], nullptr, nullptr);
            if (!done)
                DvTool::Err(QStringLiteral("nothing was deleted"));
            return done ? 0 : 1;
        }
        if (sub == QLatin1String("order") && !ids.isEmpty()) {
            mdlRuleBoringTestListAny::ApplyItemOrder(OrderMap(ids), nullptr);
            return 0;
        }
        if (sub == QLatin1String("list") && ids.isEmpty()) {
            ListView list;
            mdlRuleBoringTestListAny::FillDocumentList(&list);
            DvTool::PrintList(list, task);
            return 0;
        }
        return 2;
    }
    if (args[1] == QLatin1String("testpic")) {
        const int rc = PhotoCommand(sub, args);
        // The usage line is printed here once for the several places in PhotoCommand that return
        // 2.
        if (rc == 2)
            DvTool::Err(QStringLiteral(
                "usage: dvtool item file DIR testpic ANYID PATH... | delete DIR testpic ID | "
                "order DIR testpic ANYID ID... | list DIR testpic ANYID | fileinfo DIR testpic ID TEXT"));
        return rc;
    }
    const qint32 kind = PositionKind(args[1]);
    // Position kinds go this way even for file, which ItemCommand answers with 2 and so with the
    // usage line. The tests of a position branch off for file, because FileCommand opens the task
    // itself.
    if (kind > 0 || (IsTestsKind(args[1]) && sub != QLatin1String("file"))) {
        const qint32 position = IsTestsKind(args[1]) ? KeyNumber(args[1], QStringLiteral("dirbrgtstany")) : -1;
        // Stops keys such as dirbrgtstany0 or dirbrgtstanyx before a task is opened for them.
        if (IsTestsKind(args[1]) && position < 1)
            return 2;
        const int rc = ItemCommand(sub, args, kind, position);
        if (rc == 2)
            DvTool::Err(
                QStringLiteral("usage: dvtool item add|list DIR KIND | delete DIR KIND ID | order DIR KIND ID...   "
                               "(KIND boring_gtst_brg|boring_gtst_bra|boring_gtst_sit|dirbrgtstanyN)"));
        return rc;
    }
    if (!IsTestsKind(args[1]))
        return -1;
    if (sub == QLatin1String("file")) {
        const int rc = FileCommand(args);
        if (rc == 2)
            DvTool::Err(QStringLiteral("usage: dvtool item file DIR dirbrgtstanyN ID ROW PATH   (ROW 0 or 2)"));
        return rc;
    }
    return -1;
});
