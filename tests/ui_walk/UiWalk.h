#pragma once
// A small task opened in the main window, shown offscreen, and the user's hands: clicks on tree nodes,
// list rows and grid cells, keys typed into whatever has the focus, and the pop-ups and dialogs the
// grid opens, answered through their own widgets.
#include "main/mainwindow/frmMain.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

class FlexGrid;
class QWidget;

namespace UiWalk {

// Runs what the user's last step queued: the events posted so far and those they post in turn, and
// the steps the shown windows' short timers are armed for (the main window's tick after a click, a
// dialog's notice after its OK), each once, however long a loaded machine takes to run them.
void Settle();
// A key typed by the user: it goes where the focus is, after what the window posted to itself before
// it (a box selecting its text a moment after it took the focus), as the event loop handles that
// before it reads the next key. Each of these hands settles what its events queued.
void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Type(const QString& text);
// The mouse on a widget at a point (its centre by default).
void Click(QWidget* widget, QPoint at = QPoint(-1, -1));
void DoubleClick(QWidget* widget, QPoint at);
// Runs action on the next modal dialog once it has opened and is the active window, as a user meets
// it (for a dialog the grid shows and waits on); a dialog already open (the one that opens the next)
// is passed over.
void WhenModalOpens(const std::function<void(QWidget*)>& action, const QWidget* openAlready = nullptr);
// Waits until the window is the active one again, as a window manager makes it once the dialog over
// it has closed, or as a user's click does where the manager left no window active (fails the test
// when it never is).
void WaitUntilActive(QWidget* window);
// Drops the waits of WhenModalOpens that no dialog answered.
void StopWaiting();
// Waits, as a user waits before typing over a box, until the box has the focus and shows its whole
// text selected; false, and the test failed, when it never does. A box of a window
// the window manager has not activated yet gets its focus late, and one that selects its text on its
// focus does it a moment after.
bool WaitUntilSelected(QWidget* box);
// The text of the box that has the focus selected with Ctrl+A, seen selected, then typed over.
void TypeOver(const QString& text);
// Types into a field of a dialog: focused first, its text selected and replaced.
void Fill(QWidget* field, const QString& text);
// The visible pop-up editor window, or null.
QWidget* OpenPopup();
// One value of the open task's database ("" for none or Null).
QString Stored(const QString& sql, const QList<QVariant>& params = {});

}  // namespace UiWalk

class UiWalkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A task with a report, a drawing, a boring with its title block and a core photograph, a soil-test
    // position and a test result list, under the given drawing, survey and geology editions; opened
    // in the main window, which is shown.
    void OpenTask(int drawingEdition, int surveyEdition = 2, int boringEdition = 2);
    // The tree node clicked with the mouse (its deferred handling run); a document-list row clicked.
    void ClickNode(const QString& key);
    void ClickDocument(const QString& key);
    // The first row of the detail grid whose value cell has that edit kind; -1 for none.
    int RowOfKind(qint32 editKind) const;
    int RowOfCaption(const QString& caption) const;
    // The first data row of the geology grid, added with the pane's row command when the block is empty.
    int GeologyDataRow();
    // One more row of the geology grid, added with the pane's row command on the focused grid.
    void AddGeologyRow();
    // A cell clicked, then the in-place editor opened by a double-click on it.
    void ClickCell(FlexGrid* grid, int row, int col);
    void DoubleClickCell(FlexGrid* grid, int row, int col);
    // The "..." button of the open in-place editor clicked.
    void ClickCellButton(FlexGrid* grid);

    std::unique_ptr<DvD20::frmMain> form;
    QString task;
};
