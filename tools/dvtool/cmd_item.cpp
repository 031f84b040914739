// item ...: the report and drawing controllers, their dialogs and the pop-up editors, driven as the
// main window drives them, on offscreen controls and a host that answers the dialogs by script.
#include "tools/dvtool/DvCommand.h"
#include "tools/dvtool/GeoItemCommands.h"
#include "tools/dvtool/GridRow.h"
#include "tools/dvtool/ItemKinds.h"
#include "tools/dvtool/ItemPrint.h"

#include "common/CString.h"
#include "main/items/DrawListDialog.h"
#include "main/items/InputPopup.h"
#include "main/items/ItemHost.h"
#include "main/items/PopupEditors.h"
#include "main/items/DrawCoordinateDialogs.h"
#include "main/items/frmDrawFileName.h"
#include "main/items/frmDrawLayers.h"
#include "main/items/frmDrawTargetKoshus.h"
#include "main/items/frmEditDrawFolders.h"
#include "main/items/OrgFileInfoReportDialogs.h"
#include "main/items/frmInputCalender.h"
#include "main/items/PopupCells.h"
#include "main/items/mdlRuleCommon.h"
#include "main/items/mdlRuleDrawing.h"
#include "main/items/mdlRuleReport.h"
#include "main/items/mdlRuleReportFiles.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "taskdb/TaskFiles.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <memory>

using namespace DvD20;

namespace {

// Performs one operation on a task's reports, drawings or their files per call, through the same
// rule modules and dialogs the window uses. The handler at the end strips the answer flags,
// installs the message answers and offers the subcommand to two other command groups before its
// own. A command checks its arguments, opens the task through a Session, fills the Panes the rule
// modules work on, runs the operation and prints the result. Session closes the task on every
// return path. The exit code is 2 for wrong usage, 1 for a refused or failed operation and 0 for
// success.
const char* const kUsage =
    "add DIR report|drawing [NAME [SOFTWARE]] | set DIR report|drawing ID ROW TEXT | file DIR report|drawing ID PATH | "
    "file DIR orgfile REPORTID PATH... | fileinfo DIR FILEID SOFTWARE [JPNAME] | delete DIR report|drawing|orgfile ID "
    "| "
    "order DIR report|drawing ID... | order DIR orgfile REPORTID FILEID... | rows DIR FORM [ID] [ROW...] | "
    "list DIR report|drawing | list DIR orgfile REPORTID | show DIR report|drawing ID | popup EDITKIND CELLTEXT "
    "[NAME=VALUE...]"
    "   [--yes|--no] [--list: the document list after add, delete, order or file]";

// Runs the controllers' dialogs through a script instead of a modal loop.
class ScriptHost : public IItemHost {
public:
    // Stays empty unless a command sets it, and must be set before the call that raises the
    // dialog. With no driver RunDialog returns at once and leaves the dialog untouched.
    std::function<void(QDialog*)> driver;
    QWidget* OwnerWindow() override { return nullptr; }
    void SetDBWatchEnabled(bool) override {}
    long ShowContextHelp(QWidget*, long) override { return 0; }
    long OpenWithLinkedApp(const QString&, QWidget*, const QString&, const QString&, bool) override { return 0; }
    void RunDialog(QDialog* dialog) override {
        if (driver)
            driver(dialog);
    }
};

// Ties the open task to a scope, so a command can return anywhere after openTask. ItemHost holds
// the address of the host member, so the object must stay in place while the task is open, and the
// destructor unhooks the host before closing the task. The flag open is set only after a
// successful open, which keeps a command that stopped earlier from closing a task it never had.
struct Session {
    ScriptHost host;
    QString folder;
    bool open = false;
    ~Session() {
        ItemHost::SetHost(nullptr);
        MsgBox::ClearAnswerer();
        if (open) {
            mdlDBAccess::CloseTask();
            mdlDBAccess::ReleaseDatabases();
        }
    }
};

int usage() {
    DvTool::Err(QStringLiteral("usage: dvtool item ") + QString::fromLatin1(kUsage));
    return 2;
}

int fail(const QString& reason) {
    DvTool::Err(reason);
    return 1;
}

// On text that is not a number, id becomes 0 and the result is false. Zero and negative numbers
// are accepted here, so a caller that needs a positive id must test for it.
bool toId(const QString& text, qint32& id) {
    bool ok = false;
    id = text.toInt(&ok);
    return ok;
}

// Stores the absolute folder first, because relative needs it later. On failure the databases are
// released here, since the Session destructor does that only for a task that was opened. The host
// is hooked up last, once there is a task to work on.
bool openTask(Session& session, const QString& dir) {
    session.folder = QFileInfo(dir).absoluteFilePath();
    mdlDBAccess::InitDatabaseEngine(false);
    if (!mdlDBAccess::OpenTask(session.folder)) {
        DvTool::Err(QStringLiteral("cannot open the task: ") + session.folder);
        mdlDBAccess::ReleaseDatabases();
        return false;
    }
    session.open = true;
    ItemHost::SetHost(&session.host);
    return true;
}

// Makes printed paths independent of where the task lies: with the folder /t/a, the path
// /t/a/x/y.pdf prints as x/y.pdf. An empty path stays empty, so an item without a file gives an
// empty field.
QString relative(const Session& session, const QString& path) {
    if (path.isEmpty())
        return QString();
    return QDir(session.folder).relativeFilePath(path);
}

// The panes of the main window, offscreen.
struct Panes {
    FlexGrid grid;
    ListView docs;
    ListView files;
    Panes() {
        files.SetSmallIcons(ImageList::CreateFileTypeList(&files));
        docs.SetSmallIcons(ImageList::CreateFileTypeList(&docs));
    }
};

// Fills the document list (which loads the candidate lists) and the item's grid, as when it is selected.
void selectItem(Panes& panes, const QString& kind, qint32 id) {
    if (kind == QLatin1String("report")) {
        mdlRuleReport::FillDocumentList(&panes.docs);
        mdlRuleReport::FillDetailGrid(&panes.grid, id);
        // The file list belongs to reports only; for a drawing the files view stays empty.
        mdlRuleReportFiles::FillFileList(id, &panes.files);
    } else {
        mdlRuleDrawing::FillDocumentList(&panes.docs);
        mdlRuleDrawing::FillDetailGrid(id, &panes.grid);
    }
}

// ---- the commands ----

void printList(const Session& session, ListView& list);

// --list: the document list of the kind, filled as the main window shows it, is handed to the operation
// (which keeps it up to date as in the window) and printed after it. Null without the flag.
ListView* takeList(QStringList& a, Panes& panes) {
    // Removes the flag as well as testing for it, so it must run before the command counts its
    // arguments or reads them by position. The result points into panes, which must live as long
    // as the list is used.
    if (a.removeAll(QStringLiteral("--list")) == 0)
        return nullptr;
    return &panes.docs;
}

// Must run after openTask and before the operation, so that the operation finds the list as the
// window would have it. A null list is left alone, and for the kind orgfile neither branch applies
// and the list stays empty.
void fillList(ListView* list, const QString& kind) {
    if (!list)
        return;
    if (kind == QLatin1String("report"))
        mdlRuleReport::FillDocumentList(list);
    else if (kind == QLatin1String("drawing"))
        mdlRuleDrawing::FillDocumentList(list);
}

int cmdAdd(const QStringList& args) {
    QStringList a = args;
    Panes panes;
    ListView* list = takeList(a, panes);
    if (a.size() < 2 || a.size() > 4)
        return usage();
    const QString kind = a[1];
    if (kind != QLatin1String("report") && kind != QLatin1String("drawing"))
        return usage();
    Session session;
    if (!openTask(session, a[0]))
        return 1;
    fillList(list, kind);
    // value() gives an empty string for an argument that is not there, so NAME and SOFTWARE can be
    // left out without a separate case.
    const QString name = a.value(2), software = a.value(3);
    const qint32 id = kind == QLatin1String("report") ? mdlRuleReport::AddNewItem(nullptr, list, name, software)
                                                      : mdlRuleDrawing::AddNewItem(nullptr, list, name, software);
    // Zero is the mark for an item that was not added; any other value is the new id and is
    // printed.
    if (id == 0)
        return fail(QStringLiteral("the item was not added"));
    DvTool::Out(QString::number(id));
    if (list)
        printList(session, *list);
    return 0;
}

// Writes one cell of an item's detail grid. The grid has to be filled for the item first, because
// the row is looked up in it and the save works on the grid together with the row number.
int cmdSet(const QStringList& a) {
    if (a.size() != 5)
        return usage();
    const QString kind = a[1];
    qint32 id = 0;
    if ((kind != QLatin1String("report") && kind != QLatin1String("drawing")) || !toId(a[2], id))
        return usage();
    Session session;
    if (!openTask(session, a[0]))
        return 1;
    Panes panes;
    selectItem(panes, kind, id);
    const int row = DvTool::GridRowOf(panes.grid, a[3]);
    if (row < 0)
        return fail(QStringLiteral("no such row: ") + a[3]);
    QString text = a[4];
    bool cancel = false;
    // The database watch is switched off and an edit is opened around the save, and both are
    // undone before cancel is tested. A cancelled save therefore also ends the edit and turns the
    // watch back on.
    ItemHost::SetDBWatchEnabled(false);
    mdlDBAccess::BeginEdit();
    if (kind == QLatin1String("report"))
        mdlRuleReport::SaveDetailCell(&panes.grid, id, row, text, cancel);
    else
        mdlRuleDrawing::SaveDetailCell(&panes.grid, id, row, text, cancel, 0);
    mdlDBAccess::EndEdit();
    ItemHost::SetDBWatchEnabled(true);
    if (cancel)
        return fail(QStringLiteral("the save was cancelled"));
    DvTool::Out(DvTool::Escape(text));
    return 0;
}

// Registers files in two ways. For orgfile, any number of paths is handed over in one call and the
// newly listed files are printed. For a report or drawing exactly one path is taken, and the
// stored file name is read back from its record.
int cmdFile(const QStringList& args) {
    QStringList a = args;
    // This set of panes serves only the --list output. The item's own grid and lists are filled in
    // a second set below, so the two do not overwrite each other.
    Panes listed;
    ListView* list = takeList(a, listed);
    if (a.size() < 4)
        return usage();
    const QString kind = a[1];
    qint32 id = 0;
    if (!toId(a[2], id))
        return usage();
    Session session;
    if (kind == QLatin1String("orgfile")) {
        if (!openTask(session, a[0]))
            return 1;
        CString sources;
        // The paths are made absolute against the current directory, because the user gives them
        // relative to that and not to the task.
        for (const QString& path : a.mid(3))
            sources.Add(QFileInfo(path).absoluteFilePath());
        Panes panes;
        mdlRuleReportFiles::FillFileList(id, &panes.files);
        // The keys listed before the call tell the new files apart afterwards: with A and B before
        // and A, B and C after, only the path of C is printed.
        QStringList before;
        for (ListItem* item : panes.files.Items())
            before << item->Key();
        const qint32 count = mdlRuleReportFiles::RegisterItemFile(id, sources, &panes.files);
        for (ListItem* item : panes.files.Items())
            if (!before.contains(item->Key()))
                DvTool::Out(DvTool::Escape(relative(session, item->Tag())));
        return count > 0 ? 0 : fail(QStringLiteral("no file was registered"));
    }
    if ((kind != QLatin1String("report") && kind != QLatin1String("drawing")) || a.size() != 4)
        return usage();
    if (!openTask(session, a[0]))
        return 1;
    Panes panes;
    // selectItem goes first because it also loads the candidate lists, then fillList fills the
    // separate list for --list, if one was asked for.
    selectItem(panes, kind, id);
    fillList(list, kind);
    const QString source = QFileInfo(a[3]).absoluteFilePath();
    bool done;
    QString stored;
    if (kind == QLatin1String("report")) {
        done = mdlRuleReport::RegisterItemFile(id, source, list, &panes.grid);
        // The name is read from the record after the registration instead of being taken from the
        // source path, so the output shows what the task holds. With no record or an empty result,
        // stored stays empty.
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT, QStringLiteral("ReportFileName"),
                                                            QStringLiteral("reportid=?"), QString(), false, {id});
        if (rs && !rs.Eof())
            stored = mdlDBAccess::GetReportFolder() + QLatin1Char('/') +
                     mdlDBAccess::FieldToText(rs.Value(QStringLiteral("ReportFileName")));
    } else {
        done = mdlRuleDrawing::RegisterItemFile(id, source, list, &panes.grid);
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnDRAWING, QStringLiteral("ZumenFileName"),
                                                            QStringLiteral("zumenid=?"), QString(), false, {id});
        if (rs && !rs.Eof())
            stored =
                mdlRuleDrawing::DrawingFilePath(mdlDBAccess::FieldToText(rs.Value(QStringLiteral("ZumenFileName"))));
    }
    if (!done)
        return fail(QStringLiteral("the file was not registered"));
    DvTool::Out(DvTool::Escape(relative(session, stored)));
    if (list)
        printList(session, *list);
    return 0;
}

// Edits a file's information through its dialog. The driver fills in the fields and presses OK
// from inside EditFileInfo, so the whole exchange is over when that call returns, and a result of
// 0 means nothing was saved.
int cmdFileInfo(const QStringList& a) {
    if (a.size() < 3 || a.size() > 4)
        return usage();
    qint32 fileId = 0;
    if (!toId(a[1], fileId))
        return usage();
    Session session;
    if (!openTask(session, a[0]))
        return 1;
    // Under the codes 1 and 2 the dialog has no field for a Japanese name, so a given JPNAME is
    // refused with a message instead of being dropped silently.
    const qint32 code = mdlDBAccess::GetStandardIndexD();
    const bool simple = code == 1 || code == 2;
    if (simple && a.size() == 4) {
        DvTool::Err(QStringLiteral("frmEditOrgFileInfoReport1 has no Japanese name"));
        return 2;
    }
    const QString software = a[2], jpName = a.value(3);
    const bool withJp = a.size() == 4;
    session.host.driver = [&](QDialog* d) {
        // The static cast relies on EditFileInfo raising only dialogs derived from this base;
        // another kind of dialog would need its own case here.
        auto* dialog = static_cast<OrgFileInfoReportDialogBase*>(d);
        dialog->cboSoftware->setEditText(software);
        // Setting the text from code moves no focus, so the step that normally follows leaving the
        // field is called by hand. The Japanese title below needs the same, and its box can be
        // null.
        dialog->LeaveSoftware();
        if (withJp && dialog->cboFileTitleJP) {
            dialog->cboFileTitleJP->setEditText(jpName);
            dialog->LeaveFileTitleJP();
        }
        dialog->cmdOK->click();
    };
    const qint32 saved = mdlRuleReportFiles::EditFileInfo(fileId);
    if (saved == 0)
        return fail(QStringLiteral("the file information was not saved"));
    DvTool::Out(QString::number(saved));
    return 0;
}

// Deletes one item, where the id is a file id for orgfile. The kind and id are checked before the
// task is opened, so a mistyped command never touches it.
int cmdDelete(const QStringList& args) {
    QStringList a = args;
    Panes panes;
    ListView* list = takeList(a, panes);
    if (a.size() != 3)
        return usage();
    qint32 id = 0;
    if (!toId(a[2], id))
        return usage();
    const QString kind = a[1];
    if (kind != QLatin1String("report") && kind != QLatin1String("drawing") && kind != QLatin1String("orgfile"))
        return usage();
    Session session;
    if (!openTask(session, a[0]))
        return 1;
    fillList(list, kind);
    bool done;
    if (kind == QLatin1String("report"))
        done = mdlRuleReport::DeleteItems(id, nullptr, list);
    else if (kind == QLatin1String("drawing"))
        done = mdlRuleDrawing::DeleteItems(id, list);
    else
        done = mdlRuleReportFiles::DeleteItems(id, nullptr);
    if (!done)
        return fail(QStringLiteral("nothing was deleted"));
    // The list is the document list, which is not filled for orgfile, so there is nothing to print
    // for that kind even with --list.
    if (list && kind != QLatin1String("orgfile"))
        printList(session, *list);
    return 0;
}

// The ids in their new display order: the ascending ids handed out in that order.
QVector<qint32> orderArray(const QList<qint32>& shown) {
    // The result is indexed by the old id and holds the new one. Shown as 5, 2, 9, the ids sort to
    // 2, 5, 9, giving order[5]=2, order[2]=5 and order[9]=9 in an array of 10. Entries of ids that
    // were not given stay 0.
    QList<qint32> sorted = shown;
    std::sort(sorted.begin(), sorted.end());
    const qint32 highest = sorted.isEmpty() ? 0 : sorted.last();
    // One element more than the highest id, so that this id is itself a valid index. Without ids
    // the array still has its single entry 0.
    QVector<qint32> order(highest + 1, 0);
    for (int i = 0; i < shown.size(); ++i)
        if (shown[i] >= 1)
            order[shown[i]] = sorted[i];
    return order;
}

int cmdOrder(const QStringList& args) {
    QStringList a = args;
    Panes panes;
    ListView* list = takeList(a, panes);
    if (a.size() < 3)
        return usage();
    const QString kind = a[1];
    QList<qint32> ids;
    // For orgfile the third argument is the report id, so the file ids start one place later than
    // the ids of reports and drawings.
    const int first = kind == QLatin1String("orgfile") ? 3 : 2;
    qint32 reportId = 0;
    if (kind == QLatin1String("orgfile") && !toId(a[2], reportId))
        return usage();
    for (const QString& text : a.mid(first)) {
        qint32 id = 0;
        // Ids index the array built by orderArray, so zero and negative ones are refused before
        // they get there.
        if (!toId(text, id) || id < 1)
            return usage();
        ids << id;
    }
    if (kind != QLatin1String("report") && kind != QLatin1String("drawing") && kind != QLatin1String("orgfile"))
        return usage();
    Session session;
    if (!openTask(session, a[0]))
        return 1;
    fillList(list, kind);
    QVector<qint32> order = orderArray(ids);
    if (kind == QLatin1String("report"))
        mdlRuleReport::ApplyItemOrder(order, list, nullptr);
    else if (kind == QLatin1String("drawing"))
        mdlRuleDrawing::ApplyItemOrder(order, list);
    else
        mdlRuleReportFiles::ApplyItemOrder(reportId, order, nullptr);
    if (list && kind != QLatin1String("orgfile"))
        printList(session, *list);
    return 0;
}

// Passes a callback that turns the path in a row's tag into one relative to the task folder. It is
// used only during the call, so capturing the session by reference is enough.
void printList(const Session& session, ListView& list) {
    DvTool::PrintList(list, [&session](const QString& tag) { return relative(session, tag); });
}

// Only orgfile takes a third argument, the report id; for the other two kinds an extra argument is
// an error. The list is filled from the task and printed without any change to it.
int cmdList(const QStringList& a) {
    if (a.size() < 2)
        return usage();
    const QString kind = a[1];
    Session session;
    Panes panes;
    if (kind == QLatin1String("orgfile")) {
        qint32 reportId = 0;
        if (a.size() != 3 || !toId(a[2], reportId))
            return usage();
        if (!openTask(session, a[0]))
            return 1;
        mdlRuleReportFiles::FillFileList(reportId, &panes.files);
        printList(session, panes.files);
        return 0;
    }
    if (a.size() != 2 || (kind != QLatin1String("report") && kind != QLatin1String("drawing")))
        return usage();
    if (!openTask(session, a[0]))
        return 1;
    if (kind == QLatin1String("report"))
        mdlRuleReport::FillDocumentList(&panes.docs);
    else
        mdlRuleDrawing::FillDocumentList(&panes.docs);
    printList(session, panes.docs);
    return 0;
}

int cmdShow(const QStringList& a) {
    if (a.size() != 3)
        return usage();
    const QString kind = a[1];
    qint32 id = 0;
    if ((kind != QLatin1String("report") && kind != QLatin1String("drawing")) || !toId(a[2], id))
        return usage();
    Session session;
    if (!openTask(session, a[0]))
        return 1;
    Panes panes;
    selectItem(panes, kind, id);
    // An id that matches nothing shows up as a grid without rows, as there is no other return
    // value to test.
    if (panes.grid.Rows() == 0)
        return fail(QStringLiteral("no such item"));
    for (int row = 0; row < panes.grid.Rows(); ++row) {
        // PrepareCellEdit receives only the grid, so the cell must be selected first. The combo
        // list printed below is read after it, and it has to be prepared anew for each row.
        panes.grid.Select(row, 2);
        if (kind == QLatin1String("report"))
            mdlRuleReport::PrepareCellEdit(&panes.grid);
        else
            mdlRuleDrawing::PrepareCellEdit(&panes.grid);
        // The output columns are the row number, the texts of columns 0, 1 and 2, the cell data of
        // column 2, then that of column 1, and the combo list. The data of column 2 comes before
        // that of column 1.
        QStringList line{QString::number(row),          panes.grid.TextMatrix(row, 0), panes.grid.TextMatrix(row, 1),
                         panes.grid.TextMatrix(row, 2), panes.grid.CellData(row, 2),   panes.grid.CellData(row, 1),
                         panes.grid.ComboList()};
        for (QString& field : line)
            field = DvTool::Escape(field, true);
        DvTool::Out(line.join(QLatin1Char('\t')));
    }
    return 0;
}

// Runs one pop-up editor without a task: it prints the values the editor starts with, applies the
// NAME=VALUE pairs, confirms, and prints what the editor raised and the cell text made from it. An
// unknown name ends in the usage message.
int cmdPopup(const QStringList& a) {
    if (a.size() < 2)
        return usage();
    const QString code = a[0];
    bool ok = false;
    qint32 kind = 0;
    // Takes the edit kind in the &H notation too, so &H10 is 16. The digits are read as unsigned
    // and then cast, so a value with the top bit set is accepted: &HFFFFFFFF becomes -1, where a
    // signed conversion would fail.
    if (code.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        kind = static_cast<qint32>(code.mid(2).toUInt(&ok, 16));
    else
        kind = code.toInt(&ok);
    const PopupCells::Editor editor = PopupCells::SettingsFor(kind).editor;
    if (!ok || editor == PopupCells::Editor::None) {
        DvTool::Err(QStringLiteral("no pop-up editor for the edit kind ") + code);
        return 2;
    }
    QList<QPair<QString, QString>> pairs;
    for (const QString& arg : a.mid(2)) {
        const int eq = static_cast<int>(arg.indexOf(QLatin1Char('=')));
        // Refuses an argument with no equals sign or with nothing before it. The split is at the
        // first sign, so A=b=c sets A to b=c.
        if (eq <= 0)
            return usage();
        pairs.append({arg.left(eq), arg.mid(eq + 1)});
    }
    QString fileExt, number;
    // FileExt and Number are inputs to the file name editor and not boxes in it, so they are taken
    // out before the loop that pastes into boxes. erase returns the next element, and the iterator
    // must not be advanced as well in that case.
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (editor == PopupCells::Editor::FileName &&
            (it->first == QLatin1String("FileExt") || it->first == QLatin1String("Number"))) {
            (it->first == QLatin1String("FileExt") ? fileExt : number) = it->second;
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
    // Created without a parent, so the unique_ptr is the sole owner and no parent widget deletes
    // the editor a second time.
    std::unique_ptr<QWidget> window(PopupEditors::Create(editor, nullptr));
    const PopupCells::Inputs inputs = PopupCells::PrepareInputs(kind, a[1], fileExt, number);
    PopupEditors::Apply(window.get(), inputs);
    QStringList line{QStringLiteral("inputs")};
    // For the file name editor the four boxes are read back after the inputs were applied, so the
    // line shows what the editor made of them. The other editors print the prepared inputs
    // themselves.
    if (editor == PopupCells::Editor::FileName) {
        for (const char* box : {"cboLifeCycle", "cboReference", "cboType", "cboRevision"})
            line << QString::fromLatin1(box) + QLatin1Char('=') +
                        DvTool::Escape(PopupEditors::Read(window.get(), QString::fromLatin1(box)));
    } else {
        for (const auto& [name, value] : inputs)
            line << name + QLatin1Char('=') + DvTool::Escape(value);
    }
    DvTool::Out(line.join(QLatin1Char('\t')));

    QStringList parts;
    // Tells an editor that raised nothing from one that raised an empty value. The handlers below
    // are connected before the press, and they run during it, so parts is filled by the time the
    // press returns.
    bool clicked = false;
    if (auto* calendar = qobject_cast<frmInputCalender*>(window.get())) {
        QObject::connect(calendar, &MonthViewPopup::DateClick, [&](const QDate& d) {
            parts = {d.toString(QStringLiteral("yyyy-MM-dd"))};
            clicked = true;
        });
        // Starts from the date the editor already shows, so without a Value pair that date is
        // confirmed unchanged.
        QDate day = calendar->Value();
        for (const auto& [name, value] : pairs) {
            if (name != QLatin1String("Value"))
                return usage();
            day = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
            if (!day.isValid())
                return usage();
            calendar->SetValue(day);
        }
        // Emits the signal of the inner calendar widget rather than DateClick, so the pop-up has
        // to pass the day on itself. If it does not, clicked stays false and the command fails.
        emit calendar->MonthView()->clicked(calendar->Value());
    } else if (auto* fileName = qobject_cast<frmDrawFileName*>(window.get())) {
        QObject::connect(fileName, &frmDrawFileName::Click, [&](const QString& name) {
            parts = {name};
            clicked = true;
        });
        for (const auto& [name, value] : pairs)
            if (!fileName->PasteInto(name, value))
                return usage();
        fileName->PressOK();
    } else if (auto* popup = qobject_cast<InputPopup*>(window.get())) {
        QObject::connect(popup, &InputPopup::Click, [&](const QStringList& p) {
            parts = p;
            clicked = true;
        });
        for (const auto& [name, value] : pairs) {
            // NP is a switch and not a text box, so it is set directly: the value 1 turns it on
            // and any other text counts as 0. For other editors the name is looked up like any
            // box.
            if (name == QLatin1String("NP") && editor == PopupCells::Editor::DecimalNP) {
                popup->SetInput(name, value == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
                continue;
            }
            const int box = popup->BoxOf(name);
            if (box < 0)
                return usage();
            popup->PasteInto(box, value);
        }
        popup->PressOK();
    }
    // An editor that refuses its input raises no signal, so a refusal ends here with exit code 1
    // and no click line.
    if (!clicked)
        return fail(QStringLiteral("the editor raised no value"));
    QStringList clickLine{QStringLiteral("click")};
    for (const QString& p : parts)
        clickLine << DvTool::Escape(p);
    DvTool::Out(clickLine.join(QLatin1Char('\t')));
    DvTool::Out(QStringLiteral("cell\t") + DvTool::Escape(PopupCells::JoinParts(kind, parts)));
    return 0;
}

// ---- rows of the list dialogs ----

// Fills a record dialog from one ROW (TAB-separated) and confirms it; false when it was refused.
bool fillRecord(const QString& form, QDialog* d, const QStringList& f) {
    // The form name decides which dialog class d is cast to, so it must be the list dialog that
    // raised this one. The last branch takes every remaining name, and a new form needs its own
    // branch before it.
    if (form == QLatin1String("frmDrawTargetKoshus")) {
        auto* r = static_cast<frmDrawTargetKoshu*>(d);
        // A row is either a summary alone or a number, a TAB and a summary; last() finds the
        // summary in both.
        r->SetKoshuSummary(f.last());
    } else if (form == QLatin1String("frmEditDrawFolders")) {
        auto* r = static_cast<frmEditDrawFolder*>(d);
        r->SetSubFolderName(f.value(0));
        r->SetSubFolderNote(f.value(1));
    } else if (form == QLatin1String("frmDrawLayers")) {
        auto* r = static_cast<frmDrawLayer*>(d);
        r->SetLayerName(f.value(0));
        r->SetLayerNote(f.value(1));
    } else if (form == QLatin1String("frmDrawCoordinateBLs")) {
        auto* r = static_cast<frmDrawCoordinateBL*>(d);
        r->SetCoordinateB(f.value(0));
        r->SetCoordinateL(f.value(1));
    } else {
        auto* r = static_cast<frmDrawCoordinateXY*>(d);
        r->SetZoneNo(f.value(0));
        r->SetCoordinateX(f.value(1));
        r->SetCoordinateY(f.value(2));
    }
    auto* record = static_cast<DrawRecordDialog*>(d);
    // The fields were set from code, so the checks that follow leaving a field are run by hand
    // before OK. When OK is refused, the dialog is closed with its cancel button.
    record->LeaveFields();
    if (record->PressOK())
        return true;
    record->cmdCancel->click();
    return false;
}

// Makes a list dialog hold just the given rows, in the given order, by pressing its own buttons:
// Delete for stored rows not kept, Edit or Add for each given row, Up for the order, then OK. A
// refusal on the way leads to Cancel.
int cmdRows(const QStringList& a) {
    if (a.size() < 2)
        return usage();
    const QString form = a[1];
    const QStringList forms{QStringLiteral("frmDrawTargetKoshus"), QStringLiteral("frmEditDrawFolders"),
                            QStringLiteral("frmDrawLayers"), QStringLiteral("frmDrawCoordinateBLs"),
                            QStringLiteral("frmDrawCoordinateXYs")};
    if (!forms.contains(form)) {
        DvTool::Err(QStringLiteral("unknown form: ") + form);
        return 2;
    }
    // Depends on the order of the names above: from the third on, a form belongs to an item and
    // takes its id. For frmDrawLayers the rows start at the fourth argument, for
    // frmEditDrawFolders at the third.
    const bool linked = forms.indexOf(form) >= 2;
    qint32 linkId = 0;
    if (linked && (a.size() < 3 || !toId(a[2], linkId)))
        return usage();
    const QStringList rows = a.mid(linked ? 3 : 2);
    Session session;
    if (!openTask(session, a[0]))
        return 1;

    // Declared after session, so it is destroyed first, while the task is still open and the host
    // still hooked up.
    std::unique_ptr<DrawListDialog> dialog;
    if (form == QLatin1String("frmDrawTargetKoshus")) {
        auto* d = new frmDrawTargetKoshus();
        d->SetFolderType(0);
        d->SetEditMode(1);
        dialog.reset(d);
    } else if (form == QLatin1String("frmEditDrawFolders")) {
        dialog.reset(new frmEditDrawFolders());
        dialog->SetFolderType(0);
    } else {
        if (form == QLatin1String("frmDrawLayers"))
            dialog.reset(new frmDrawLayers());
        else if (form == QLatin1String("frmDrawCoordinateBLs"))
            dialog.reset(new frmDrawCoordinateBLs());
        else
            dialog.reset(new frmDrawCoordinateXYs());
        dialog->SetFolderType(0);
        dialog->SetLinkID(linkId);
    }
    ListView* list = dialog->lvwList;
    const bool kinds = form == QLatin1String("frmDrawTargetKoshus");
    // Rows named by number (target kinds) keep their stored kind; every other stored row goes.
    QList<ListItem*> stored = list->Items();
    // Only rows with a TAB name a stored kind: the row 3, TAB, text puts 3 in this list, while a
    // row without a TAB is a new kind.
    QStringList named;
    for (const QString& row : rows)
        if (kinds && row.contains(QLatin1Char('\t')))
            named << row.section(QLatin1Char('\t'), 0, 0);
    // Clearing the keys makes an empty key mean a stored row that no given row has claimed yet,
    // and keeps the old keys from clashing with the dv keys set below.
    for (ListItem* item : stored)
        item->SetKey(QString());
    // Goes from the end to the start, because a deletion moves the later rows up and a forward
    // loop would skip some.
    for (int i = list->ItemCount(); i >= 1; --i) {
        ListItem* item = list->Item(i);
        if (named.contains(item->Text()))
            continue;
        list->SetSelectedItem(item);
        dialog->PressDelete();
    }
    bool refused = false;
    for (int i = 0; i < rows.size() && !refused; ++i) {
        const QStringList fields = rows[i].split(QLatin1Char('\t'));
        const QString key = QStringLiteral("dv%1").arg(i);
        // Looks for a stored row with the given number that is still unclaimed. A claimed row has
        // a dv key, so two given rows with the same number take two different stored rows.
        ListItem* existing = nullptr;
        if (kinds && fields.size() > 1)
            for (ListItem* item : list->Items())
                if (item->Text() == fields.first() && item->Key().isEmpty())
                    existing = item;
        if (kinds && fields.size() > 1 && !existing) {
            DvTool::Err(QStringLiteral("no stored kind numbered ") + fields.first());
            refused = true;
            break;
        }
        // Set again for each row, because it fills the record dialog with this row's fields. A
        // refused record sets the flag, which ends the loop after this row.
        session.host.driver = [&](QDialog* d) {
            if (!fillRecord(form, d, fields))
                refused = true;
        };
        if (existing) {
            // Edit is pressed only when the text really changes; an equal row is just claimed.
            if (existing->SubItem(1) != fields.last()) {
                list->SetSelectedItem(existing);
                dialog->PressEdit();
            }
            existing->SetKey(key);
        } else {
            // A successful Add is recognised by the list having grown by one, with the new row at
            // the end. Any other count means the record was not taken.
            const int before = list->ItemCount();
            dialog->PressAdd();
            if (list->ItemCount() == before + 1)
                list->Item(list->ItemCount())->SetKey(key);
            else
                refused = true;
        }
    }
    if (!refused) {
        // Put the rows in order with Up.
        for (int i = 0; i < rows.size(); ++i) {
            const QString key = QStringLiteral("dv%1").arg(i);
            ListItem* item = list->Item(key);
            if (!item)
                continue;
            list->SetSelectedItem(item);
            // Rows before i are already in place, so row i has to rise to position i + 1, counted
            // from 1. A row at position 3 with i = 0 goes up twice, to 2 and then to 1, and is
            // selected again after each press, since Up moves the selected row.
            for (int pos = item->Index(); pos > i + 1; --pos) {
                dialog->PressUp();
                list->SetSelectedItem(list->Item(pos - 1));
            }
        }
        if (ListItem* first = list->Item(1))
            list->SetSelectedItem(first);
        dialog->UpdateButtons();
        if (dialog->PressOK())
            return 0;
    }
    dialog->PressCancel();
    return fail(QStringLiteral("the dialog was cancelled"));
}

}  // namespace

// task standards DIR [INDEXD DRAWING PHOTO SURVEY BORING]: stores the five codes in the task's
// applied-standards record, keeps the other three, and prints the eight codes as task open does.
// Without codes it only prints the stored record: the task is not opened, since the open itself
// writes the default codes over codes it does not know (a zero).
int TaskStandardsCommand(const QStringList& args) {
    // The first argument is the word standards itself, so two arguments mean DIR alone and seven
    // mean DIR with all five codes. Nothing in between is accepted.
    if (args.size() != 2 && args.size() != 7) {
        DvTool::Err(QStringLiteral("usage: dvtool task standards DIR [INDEXD DRAWING PHOTO SURVEY BORING]"));
        return 2;
    }
    // One list for each code in the order of the command line, so args[i] is checked against
    // allowed[i - 2]. The code 9, for example, passes only as PHOTO. All codes are checked before
    // the task is opened.
    const QList<QList<qint32>> allowed{{1, 4, 2, 5}, {2, 5, 3, 6}, {2, 5, 9}, {1, 2, 3}, {1, 2}};
    QList<qint32> codes;
    for (int i = 2; i < args.size(); ++i) {
        bool ok = false;
        const qint32 code = args[i].toInt(&ok);
        if (!ok || !allowed[i - 2].contains(code)) {
            DvTool::Err(QStringLiteral("not a code of its list: ") + args[i]);
            return 2;
        }
        codes << code;
    }
    const QString folder = QFileInfo(args[1]).absoluteFilePath();
    const auto print = [](const AppliedStandards& s) {
        QStringList out;
        // The printed order differs from that of the arguments: Photo comes before Drawing, and
        // IndexC, DrawingS and DrawingF are included.
        for (qint32 code : {s.IndexC, s.IndexD, s.Photo, s.Drawing, s.DrawingS, s.DrawingF, s.Survey, s.Boring})
            out << QString::number(code);
        DvTool::Out(out.join(QLatin1Char(' ')));
    };
    mdlDBAccess::InitDatabaseEngine(false);
    if (codes.isEmpty()) {
        // No task is opened on this path, so a folder without a database is caught here by looking
        // for the file.
        if (!QFileInfo(TaskFiles::DatabaseIn(folder)).isFile()) {
            DvTool::Err(QStringLiteral("cannot open the task: ") + folder);
            return 1;
        }
        print(mdlDBAccess::ReadTaskStandards(folder));
        mdlDBAccess::ReleaseDatabases();
        return 0;
    }
    if (!mdlDBAccess::OpenTask(folder)) {
        DvTool::Err(QStringLiteral("cannot open the task: ") + folder);
        mdlDBAccess::ReleaseDatabases();
        return 1;
    }
    // Starts from the stored record and replaces five members, which is how IndexC, DrawingS and
    // DrawingF keep their values.
    AppliedStandards s = mdlDBAccess::GetAppliedStandards();
    s.IndexD = codes[0];
    s.Drawing = codes[1];
    s.Photo = codes[2];
    s.Survey = codes[3];
    s.Boring = codes[4];
    mdlDBAccess::SetAppliedStandards(s);
    // Reads the standards again instead of printing s, so the line shows what was taken over.
    print(mdlDBAccess::GetAppliedStandards());
    mdlDBAccess::CloseTask();
    mdlDBAccess::ReleaseDatabases();
    return 0;
}

static DvCommandRegistrar itemCommand("item", kUsage, [](const QStringList& all) {
    QStringList args;
    // 1 stands for --yes, -1 for --no and 0 for neither; if both are given, the last one counts.
    // The flags are taken out wherever they stand, so the commands see only their own arguments.
    int answers = 0;
    for (const QString& arg : all) {
        if (arg == QLatin1String("--yes"))
            answers = 1;
        else if (arg == QLatin1String("--no"))
            answers = -1;
        else
            args << arg;
    }
    if (args.isEmpty())
        return usage();
    // Must come before any subcommand runs, since their questions are answered through it.
    DvTool::InstallAnswers(answers);
    const QString sub = args.takeFirst();
    int geoResult = 0;
    // Returns true when the subcommand was one of its own, with the exit code in geoResult. It is
    // asked first, so a name it takes would hide an equal one below.
    if (GeoItemCommand(sub, args, geoResult))
        return geoResult;
    // Here -1 means the subcommand is not known to that group, and any other value is the exit
    // code, so a command in it must not return -1 as its result.
    if (const int rc = DvTool::RunItemKind(sub, args); rc != -1)
        return rc;
    if (sub == QLatin1String("add"))
        return cmdAdd(args);
    if (sub == QLatin1String("set"))
        return cmdSet(args);
    if (sub == QLatin1String("file"))
        return cmdFile(args);
    if (sub == QLatin1String("fileinfo"))
        return cmdFileInfo(args);
    if (sub == QLatin1String("delete"))
        return cmdDelete(args);
    if (sub == QLatin1String("order"))
        return cmdOrder(args);
    if (sub == QLatin1String("rows"))
        return cmdRows(args);
    if (sub == QLatin1String("list"))
        return cmdList(args);
    if (sub == QLatin1String("show"))
        return cmdShow(args);
    if (sub == QLatin1String("popup"))
        return cmdPopup(args);
    return usage();
});
