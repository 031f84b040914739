// `dvtool item` for the detail grid of the result list's data rows (boring_list_result), in the layout
// of the task's geology edition: show, set, entry (insert or delete an entry of a repeated group) and
// pick (a code through the picker the row takes).
#include "tools/dvtool/DvCommand.h"
#include "tools/dvtool/ItemPrint.h"
#include "tools/dvtool/ItemKinds.h"

#include "main/items/ItemHost.h"
#include "main/items/frmSelectBrgListCode.h"
#include "main/items/frmSelectTestCode.h"
#include "main/items/mdlRuleBoringTestListAny.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/ui/FlexGrid.h"

#include <QDialog>
#include <QFileInfo>
#include <QPushButton>

#include <functional>

using namespace DvD20;

namespace {

// Shows and edits the detail grid of one result-list data row from the command line. The
// registrar's function checks the arguments, opens a Session, fills the grid and selects the row,
// then runs show, set, entry or pick. The selected grid row is shared state: the entry and pick
// calls get no row number and work on the current row. Session also installs PickHost, through
// which Pick answers the code pickers without a user.
const char* const kUsage =
    "usage: dvtool item show DIR boring_list_result ID | set DIR boring_list_result ID ROW TEXT | "
    "entry DIR boring_list_result ID ROW insert|delete | pick DIR boring_list_result ID ROW CODE";

// Runs the pickers through a script instead of a modal loop.
class PickHost : public IItemHost {
public:
    // Set by Pick for the length of one call. While it is empty, RunDialog returns at once and the
    // dialog is not run.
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

// Ties the open task and the installed host to one scope, so the many early returns of the command
// need no cleanup of their own.
struct Session {
    PickHost host;
    bool open = false;
    explicit Session(const QString& dir) {
        mdlDBAccess::InitDatabaseEngine(false);
        open = mdlDBAccess::OpenTask(QFileInfo(dir).absoluteFilePath());
        if (!open) {
            DvTool::Err(QStringLiteral("cannot open the task: ") + dir);
            // The destructor skips the closing when open is false, so the engine has to be
            // released here.
            mdlDBAccess::ReleaseDatabases();
            return;
        }
        ItemHost::SetHost(&host);
    }
    ~Session() {
        // The host is a member of this object, so the global pointer to it is cleared before the
        // object goes away.
        ItemHost::SetHost(nullptr);
        if (open) {
            mdlDBAccess::CloseTask();
            mdlDBAccess::ReleaseDatabases();
        }
    }
};

bool IsEdition2002() { return mdlDBAccess::GetAppliedStandards().Boring == 1; }

// The value column of the layout shown.
int ValueColumn(const FlexGrid& grid) { return grid.FixedCols(); }

// Fills the grid of data row id and makes ROW current; false (with the reason) when there is no such
// row or grid row.
bool FillAndSelect(FlexGrid& grid, qint32 id, const QString& rowText, int* row) {
    mdlRuleBoringTestListAny::FillDetailGrid(&grid, id);
    if (grid.Rows() == 0) {
        DvTool::Err(QStringLiteral("no such item"));
        return false;
    }
    // A null row means that the caller wants the whole grid, as show does; then no row is checked
    // or selected.
    if (row) {
        if (!DvTool::ToNumber(rowText, *row) || *row < 0 || *row >= grid.Rows()) {
            DvTool::Err(QStringLiteral("no such row: ") + rowText);
            return false;
        }
        // The later calls that take just the grid find their row through this selection.
        grid.Select(*row, ValueColumn(grid));
    }
    return true;
}

int Show(FlexGrid& grid) {
    const bool layout2002 = IsEdition2002();
    for (int row = 0; row < grid.Rows(); ++row) {
        // Selecting and preparing come first because ComboList, read below, belongs to the cell
        // being edited; without them it would not match this row.
        grid.Select(row, ValueColumn(grid));
        mdlRuleBoringTestListAny::PrepareCellEdit(&grid);
        QStringList line{QString::number(row)};
        // The two layouts keep their texts and code in different columns, but both branches add
        // four fields, so a line has seven fields in either edition: the row number, these four,
        // the data of column 1 and the combo list.
        if (layout2002) {
            line << grid.TextMatrix(row, 0) << grid.TextMatrix(row, 1) << grid.TextMatrix(row, 2)
                 << grid.CellData(row, 2);
        } else {
            // A subtotal row is a heading: its column 1 text is left blank and its code field is
            // printed as -1.
            const bool node = grid.IsSubtotal(row);
            line << (node ? QString() : grid.TextMatrix(row, 1)) << grid.TextMatrix(row, 3) << grid.TextMatrix(row, 4)
                 << (node ? QStringLiteral("-1") : grid.CellData(row, 4));
        }
        line << grid.CellData(row, 1) << grid.ComboList();
        for (QString& field : line)
            field = DvTool::Escape(field, true);
        DvTool::Out(line.join(QLatin1Char('\t')));
    }
    return 0;
}

int Pick(Session& session, FlexGrid& grid, qint32 id, const QString& code) {
    frmSelectTestCode testPicker;
    frmSelectBrgListCode listPicker;
    QWidget owner;
    // Starts as true so that the message about an unknown code appears only when a picker was
    // really searched and had no such row, not when no picker came up.
    bool found = true;
    session.host.driver = [&code, &found](QDialog* dialog) {
        auto* picker = qobject_cast<CodePickerDialog*>(dialog);
        if (!picker)
            return;
        // Presses the picker's own buttons, so the choice takes the same path as a click: add when
        // the code was found, close when it was not.
        found = picker->SelectRowByCode(code);
        if (found)
            picker->cmdAdd->click();
        else
            picker->cmdClose->click();
    };
    const bool picked = mdlRuleBoringTestListAny::PickCode(id, &owner, &grid, &testPicker, &listPicker);
    // The function holds references to locals of this call, so it must not stay in the host after
    // the call ends.
    session.host.driver = nullptr;
    if (!found)
        DvTool::Err(QStringLiteral("no row has the code ") + code);
    if (!picked)
        return 1;
    DvTool::Out(DvTool::Escape(grid.TextMatrix(grid.Row(), ValueColumn(grid))));
    return 0;
}

}  // namespace

static DvItemKindRegistrar resultListGrid([](const QString& sub, const QStringList& args) -> int {
    if (args.value(1) != QLatin1String("boring_list_result"))
        return -1;
    // The counts include DIR, the kind and the ID; set, entry and pick add ROW and one last
    // argument. 0 marks a command that is not handled here and leads to -1, which leaves add,
    // delete, order and list of this kind to the soil test commands.
    const int expected = sub == QLatin1String("show") ? 3
                         : sub == QLatin1String("set") || sub == QLatin1String("entry") || sub == QLatin1String("pick")
                             ? 5
                             : 0;
    if (expected == 0)
        return -1;
    qint32 id = 0;
    if (args.size() != expected || !DvTool::ToNumber(args[2], id) ||
        (sub == QLatin1String("entry") && args[4] != QLatin1String("insert") && args[4] != QLatin1String("delete"))) {
        DvTool::Err(QString::fromLatin1(kUsage));
        return 2;
    }
    Session session(args[0]);
    if (!session.open)
        return 1;
    // Tested after the session is open, because the edition belongs to the task.
    if (sub == QLatin1String("pick") && IsEdition2002()) {
        DvTool::Err(QStringLiteral("the July 2002 layout picks its codes in the main window"));
        return 1;
    }
    FlexGrid grid;
    int row = -1;
    if (!FillAndSelect(grid, id, args.value(3), sub == QLatin1String("show") ? nullptr : &row))
        return 1;
    if (sub == QLatin1String("show"))
        return Show(grid);
    if (sub == QLatin1String("set")) {
        QString text = args[4];
        bool cancel = false;
        mdlDBAccess::BeginEdit();
        mdlRuleBoringTestListAny::SaveDetailCell(&grid, id, row, text, cancel);
        mdlDBAccess::EndEdit();
        if (cancel) {
            DvTool::Err(QStringLiteral("the save was cancelled"));
            return 1;
        }
        DvTool::Out(DvTool::Escape(text));
        return 0;
    }
    if (sub == QLatin1String("entry")) {
        const bool insert = args[4] == QLatin1String("insert");
        if (insert ? !mdlRuleBoringTestListAny::CanInsertGridRow(&grid)
                   : !mdlRuleBoringTestListAny::CanDeleteGridRow(&grid)) {
            DvTool::Err(insert ? QStringLiteral("no entry can be added on this row")
                               : QStringLiteral("no entry can be removed on this row"));
            return 1;
        }
        // Success is judged by the row count: a grid that still has as many rows as before counts
        // as a failure, otherwise the new count is printed.
        const int before = grid.Rows();
        if (insert)
            mdlRuleBoringTestListAny::InsertGridRow(&grid, id);
        else
            mdlRuleBoringTestListAny::DeleteGridRow(&grid);
        if (grid.Rows() == before)
            return 1;
        DvTool::Out(QString::number(grid.Rows()));
        return 0;
    }
    return Pick(session, grid, id, args[4]);
});
