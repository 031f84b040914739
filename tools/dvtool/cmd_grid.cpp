// grid DIR KEY [--no] OP...: the geology data grid of data-block node KEY in an offscreen main window,
// edited as the user would; the block is then saved by leaving the grid, shown again and printed as
// `item show` prints a block.
//   edit:R:C:TEXT  paste:R:C:TEXT  date:R:C:yyyy-mm-dd  pick:R:C:CODE
//   addrows:R1:R2  insrows:R1:R2  delrows:R1:R2  addcol  inscols:C1:C2  delcols:C1:C2  titles:T1|T2|...
// Questions take OK (--no: Cancel).
#include "tools/dvtool/DataBlockPrint.h"
#include "tools/dvtool/DvCommand.h"

#include "main/items/CodePicker.h"
#include "main/items/ItemHost.h"
#include "main/items/frmSetColTitle.h"
#include "main/mainwindow/frmMain.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/PopupEditor.h"
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QEventLoop>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace DvD20;

namespace {

// Drives the main window's geology grid from a script of steps. The command opens the task in a
// real frmMain, clicks the node, then turns each step into a selection followed by a cell edit, a
// clipboard paste, a calendar signal or a ribbon button press. Dialogs raised on the way go to
// GridHost, and message boxes to the answerer installed at the start. The order is fixed:
// answerer, window, task, node, host, focus, steps, then focus away from the grid so that the
// block is saved. Once the window exists, each exit goes through finish, which takes everything
// down again.
const char* const kUsage =
    "DIR KEY [--no] OP...   (OP: edit|paste|date|pick:R:C:VALUE, addrows|insrows|delrows:R1:R2, addcol, "
    "inscols|delcols:C1:C2, titles:T1|T2|...)";

int usage() {
    DvTool::Err(QStringLiteral("usage: dvtool grid ") + QString::fromLatin1(kUsage));
    return 2;
}

// Keeps the first activation (and its start dialog) away from the shown window.
class NoActivation : public QObject {
public:
    using QObject::QObject;
    // Returning true stops the event before the window sees it. Every event type other than
    // ActivationChange passes through unchanged.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ActivationChange; }
};

// The main window's services, with the pickers and the column-title dialog answered as the user would.
class GridHost : public IItemHost {
public:
    // Holds the window without owning it, so the form must outlive any dialog the host answers.
    explicit GridHost(frmMain* form) : form_(form) {}
    QString pickCode;
    QStringList titles;
    // Set when a picker could not be used. The step itself still counts as done, so the run goes
    // on and prints the block, and the exit code becomes 1 at the end.
    bool failed = false;
    QWidget* OwnerWindow() override { return form_; }
    void SetDBWatchEnabled(bool on) override { form_->SetDBWatchEnabled(on); }
    long ShowContextHelp(QWidget*, long) override { return 0; }
    long OpenWithLinkedApp(const QString&, QWidget*, const QString&, const QString&, bool) override { return 0; }
    // Answers the dialog before returning, with no modal loop. A picker gets pickCode and a press
    // of its add button, the title dialog gets titles through its Click signal, and any other
    // dialog is rejected, so an unexpected one cannot block the run.
    void RunDialog(QDialog* dialog) override {
        if (auto* picker = qobject_cast<CodePicker*>(dialog)) {
            picker->SetSelectCode(pickCode);
            picker->show();
            // Clicking a disabled Qt button does nothing, so without this test a code that cannot
            // be chosen would pass unnoticed. The close button is pressed instead, to end the
            // dialog.
            if (!picker->cmdAdd->isEnabled()) {
                DvTool::Err(QStringLiteral("選択 is disabled"));
                failed = true;
                picker->cmdClose->click();
            } else {
                picker->cmdAdd->click();
            }
            if (picker->isVisible()) {
                DvTool::Err(QStringLiteral("the picker stayed open"));
                failed = true;
                picker->hide();
            }
            return;
        }
        if (auto* titleDialog = qobject_cast<frmSetColTitle*>(dialog)) {
            titleDialog->InitTrv(form_->vfaBRGDataDetailView);
            emit titleDialog->Click(titles);
            titleDialog->hide();
            return;
        }
        if (dialog)
            dialog->reject();
    }

private:
    frmMain* form_;
};

// Runs a nested event loop for about ms milliseconds, so that queued focus changes and short
// timers are handled before the caller looks at the window again.
void RunEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Calls the click handler and then the timer handler directly instead of waiting for the timer,
// because the caller reads PaneSet right after this returns.
void ClickNode(frmMain* form, TreeNode* node) {
    form->tvwFolderView->SetSelectedItem(node);
    node->SetSelected(true);
    form->tvwFolderView_NodeClick(node);
    form->tmrTreeClick_Timer();
}

}  // namespace

static DvCommandRegistrar gridCommand("grid", kUsage, [](const QStringList& input) {
    QStringList args = input;
    const bool answerNo = args.removeAll(QStringLiteral("--no")) > 0;
    if (args.size() < 2)
        return usage();
    const QString dir = QFileInfo(args.at(0)).absoluteFilePath();
    const QString key = args.at(1);
    const QStringList ops = args.mid(2);

    bool failed = false;
    QString firstMessage;
    // The lambda refers to locals of this command, so finish must clear it before they go. The
    // first prompt is kept because it explains best why a task did not open.
    MsgBox::SetAnswerer([&](const MsgBox::Request& request) {
        if (firstMessage.isEmpty())
            firstMessage = request.Prompt;
        // The low three bits hold the button set and 0x70 masks the icon. A value of 0x31 is
        // OK/Cancel (1) with an exclamation icon (0x30): it is answered here and never reaches the
        // warning test below.
        const int buttons = request.Buttons & 7;
        if (buttons == MsgBox::vbOKCancel)
            return answerNo ? int(MsgBox::vbCancel) : int(MsgBox::vbOK);
        if (buttons == MsgBox::vbYesNo || buttons == MsgBox::vbYesNoCancel)
            return answerNo ? int(MsgBox::vbNo) : int(MsgBox::vbYes);
        DvTool::Err(DvTool::Escape(request.Title) + QLatin1Char('\t') + DvTool::Escape(request.Prompt));
        // A warning is a refused save; the conversion notice is only information.
        if ((request.Buttons & 0x70) == MsgBox::vbExclamation || (request.Buttons & 0x70) == MsgBox::vbCritical)
            failed = true;
        return MsgBox::DefaultAnswer(request.Buttons);
    });
    mdlDBAccess::InitDatabaseEngine(false);
    auto form = std::make_unique<frmMain>();
    // The filter is a child of the form and is deleted with it. It must be installed before show,
    // which can already activate the window.
    form->installEventFilter(new NoActivation(form.get()));
    form->show();
    form->OpenTaskFolder(dir);
    // Unhooks the host before the form it points to is destroyed, and closes the task only after
    // the window is gone. The answerer goes last, so a message raised during the teardown still
    // gets an answer.
    auto finish = [&form](int rc) {
        ItemHost::SetHost(nullptr);
        form.reset();
        mdlDBAccess::CloseTask();
        mdlDBAccess::ReleaseDatabases();
        MsgBox::ClearAnswerer();
        return rc;
    };
    if (!form->TaskShown()) {
        DvTool::Err(firstMessage.isEmpty() ? QStringLiteral("cannot open the task: ") + args.at(0)
                                           : DvTool::Escape(firstMessage));
        return finish(1);
    }
    // Warnings raised while the task opened do not count against the steps.
    failed = false;
    if (form->tmrTreeClick->isActive())
        form->tmrTreeClick_Timer();
    TreeNode* node = form->tvwFolderView->Node(key);
    if (!node) {
        DvTool::Err(QStringLiteral("no such node: ") + key);
        return finish(1);
    }
    ClickNode(form.get(), node);
    if (!(form->PaneSet() & 8)) {
        DvTool::Err(QStringLiteral("not a data block: ") + key);
        return finish(1);
    }
    GridHost host(form.get());
    ItemHost::SetHost(&host);
    FlexGrid* g = form->vfaBRGDataDetailView;
    RunEvents(5);
    g->setFocus();
    RunEvents(5);
    // The save at the end is triggered by leaving the grid, so a grid that never had the focus
    // would not save its edits.
    if (!form->IsActiveControl(g)) {
        DvTool::Err(QStringLiteral("the data grid cannot take the focus"));
        return finish(1);
    }

    // Accepts only cells outside the fixed headers: with 2 fixed rows out of 10, rows 2 to 9 pass.
    auto dataCell = [g](int r, int c) {
        return r >= g->FixedRows() && r < g->Rows() && c >= g->FixedCols() && c < g->Cols();
    };
    // The button states are refreshed first, since they depend on the selection the step has just
    // made. A disabled button makes the step fail.
    auto pressButton = [&](int index) {
        form->RefreshCommandStates();
        if (!form->rbnFile[index]->isEnabled()) {
            DvTool::Err(QStringLiteral("the button is disabled"));
            return false;
        }
        form->rbnFile[index]->click();
        return true;
    };
    for (const QString& op : ops) {
        const QStringList parts = op.split(QLatin1Char(':'));
        const QString name = parts.at(0);
        // A missing part reads as an empty string, which fails the conversion and leaves ok false,
        // so short steps need no separate test here.
        auto number = [&parts](int i, bool* ok) { return parts.value(i).toInt(ok); };
        bool ok1 = false, ok2 = false;
        const int a = number(1, &ok1), b = number(2, &ok2);
        // Joins the remaining parts again so that the text may contain colons: edit:2:3:10:30
        // gives row 2, column 3 and the text 10:30.
        const QString rest = parts.mid(3).join(QLatin1Char(':'));
        bool done = true;
        if (name == QLatin1String("edit") || name == QLatin1String("paste") || name == QLatin1String("date") ||
            name == QLatin1String("pick")) {
            // Bad syntax in a later step is found only after the earlier ones have run, so the
            // exit goes through finish to close the window and the task.
            if (parts.size() < 4 || !ok1 || !ok2)
                return finish(usage());
            if (!dataCell(a, b)) {
                DvTool::Err(QStringLiteral("no such data cell: ") + op);
                return finish(1);
            }
            g->Select(a, b);
            if (name == QLatin1String("edit")) {
                done = g->EditCell();
                if (done) {
                    g->SetEditText(rest);
                    g->CommitEdit();
                }
            } else if (name == QLatin1String("paste")) {
                QApplication::clipboard()->setText(rest);
                form->PasteCells();
            } else if (name == QLatin1String("date")) {
                const QDate date = QDate::fromString(rest, QStringLiteral("yyyy-MM-dd"));
                form->vfaBRGDataDetailView_CellButtonClick(a, b);
                // The cast gives null when there is no calendar or it is of another type. That, a
                // hidden calendar or an invalid date makes the step fail.
                auto* calendar = qobject_cast<MonthViewPopup*>(form->mCalender2.data());
                done = date.isValid() && calendar && calendar->isVisible();
                if (done) {
                    emit calendar->DateClick(date);
                    calendar->hide();
                }
            } else {
                // The code must be in the host before the press, because RunDialog reads it when
                // the picker comes up.
                host.pickCode = rest;
                done = pressButton(13);
            }
        } else if (name == QLatin1String("addrows") || name == QLatin1String("insrows") ||
                   name == QLatin1String("delrows")) {
            if (parts.size() != 3 || !ok1 || !ok2)
                return finish(usage());
            // The current column is kept but moved right past the fixed columns if needed, so the
            // row range is selected on data cells.
            g->Select(a, std::max(g->Col(), g->FixedCols()), b, std::max(g->Col(), g->FixedCols()));
            done = pressButton(name == QLatin1String("addrows") ? 7 : name == QLatin1String("insrows") ? 8 : 9);
        } else if (name == QLatin1String("addcol")) {
            if (parts.size() != 1)
                return finish(usage());
            done = pressButton(10);
        } else if (name == QLatin1String("inscols") || name == QLatin1String("delcols")) {
            if (parts.size() != 3 || !ok1 || !ok2)
                return finish(usage());
            g->Select(std::max(g->Row(), g->FixedRows()), a, std::max(g->Row(), g->FixedRows()), b);
            done = pressButton(name == QLatin1String("inscols") ? 11 : 12);
        } else if (name == QLatin1String("titles")) {
            // Cuts off the seven characters of "titles:" from the whole step rather than using
            // parts, so a title may contain a colon: titles:A|B:C gives A and B:C.
            host.titles = op.mid(7).split(QLatin1Char('|'));
            done = pressButton(14);
        } else {
            return finish(usage());
        }
        if (!done) {
            DvTool::Err(QStringLiteral("the step failed: ") + op);
            return finish(1);
        }
        // A picker or the calendar took the window's activation: the user comes back to the grid.
        form->activateWindow();
        RunEvents(5);
        if (!form->IsActiveControl(g))
            g->setFocus();
        RunEvents(5);
    }

    // Leaving the grid saves the block; then the deferred ticks run and the node is shown again.
    form->tvwFolderView->setFocus();
    RunEvents(20);
    if (form->tmrTools->isActive())
        form->tmrTools_Timer();
    if (form->tmrTreeClick->isActive())
        form->tmrTreeClick_Timer();
    // The node is looked up again by its key, since the earlier pointer would be stale if the tree
    // had been rebuilt. Showing it again makes the printed grid the reloaded block and not the
    // edited cells.
    ClickNode(form.get(), form->tvwFolderView->Node(key));
    DvTool::PrintDataBlock(g);
    return finish(failed || host.failed ? 1 : 0);
});
