/*
 * Runs the label designer for the tests in a task folder of its own and deals with modal dialogs
 * so that none of them blocks a run. SetUp clears the shared state, starts the editor and waits
 * for the style file; OpenLayout then adds a layout named T, which Page() reads back, so it has to
 * come first. The mouse helpers turn sheet twips into canvas pixels and send events straight to
 * the canvas. Key and Tool also run the steps the form leaves to its timers. A polling watcher
 * hands each new modal to the next matching driver or cancels it.
 */
#include "tests/label/DesignerTestSupport.h"

#include "common/mdlAppCommon.h"
#include "label/designer/DesignerState.h"
#include "label/state/LibraryState.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/VbKeys.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMouseEvent>
#include <QTest>

using namespace DvLBL2;

namespace DesignerTest {

ModalCanceller::ModalCanceller() {
    // A modal dialog runs its own event loop, in which this timer goes on firing, so the dialog
    // can be closed while the code that opened it is still waiting.
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last_)
            return;
        // Noted before the driver runs, because a driver may open another dialog and this handler
        // is then entered again. The same dialog must not be handled twice.
        last_ = modal;
        // Just the first driver is compared. A dialog of another class is cancelled and the driver
        // stays in the list for a later one.
        if (!drivers_.isEmpty() && modal->inherits(drivers_.first().first.constData())) {
            auto drive = drivers_.takeFirst().second;
            drive(modal);
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    });
    timer_.start();
}

// The name must be the full class name with its namespace, as the meta-object reports it. Call
// this before the action that opens the dialog.
void ModalCanceller::Expect(const char* className, std::function<void(QWidget*)> drive) {
    drivers_.append({QByteArray(className), std::move(drive)});
}

void Designer::SetUp() {
    ResetLibraryState();
    DesignerState::Reset();
    mdlAppCommon::ResetCache();
    EditionCode = 2;
    task = DvTest::TempDir() + QStringLiteral("/task");
    QDir().mkpath(task);
    // The watcher exists before the editor is shown, since showing it can bring up a modal dialog.
    modals = std::make_unique<ModalCanceller>();
    editor = std::make_unique<LabelEditor>();
    editor->SetCurrentFolder(task);
    editor->Show();
    // The first activation opens the task's style file and offers the layout list (cancelled).
    DvTest::WaitUntil([] { return !CurrentStyleFile.isEmpty() && !QApplication::activeModalWidget(); },
                      "the designer to open the task's style file");
    form = editor->MainForm();
    ASSERT_NE(form, nullptr);
    ASSERT_FALSE(CurrentStyleFile.isEmpty()) << "the task's style file was not opened";
}

void Designer::TearDown() {
    if (form && form->isVisible()) {
        // Answers a question about unsaved changes, should closing the form ask one. The editor is
        // then destroyed before the watcher, so a dialog that comes up during the close is still
        // handled.
        DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
        form->close();
    }
    editor.reset();
    modals.reset();
    // What the closed windows queued (their deletion among it) runs before the next test.
    DvTest::RunQueuedEvents();
}

void Designer::OpenLayout(const std::function<void(CDesignPage&)>& fill) {
    auto sheet = DesignSheets->Add(0, QStringLiteral("T"), QStringLiteral("T"));
    // 11340 twips are 20 cm, so the sheet is 20 cm square.
    sheet->SIZE.cx = 11340;
    sheet->SIZE.cy = 11340;
    sheet->SizeNo = 42;
    sheet->ShType = 0;
    // The page is filled before OpenDesign, so the form opens with the items already in place.
    fill(*sheet->DPages->Item(1));
    CurrentLayoutName = QStringLiteral("T");
    form->OpenDesign();
    QApplication::setActiveWindow(form);
    form->picEdit->setFocus();
    DvTest::WaitUntil([this] { return form->LayoutOpen() && form->picEdit->hasFocus(); },
                      "the layout to open with the canvas focused");
    RunQueuedSteps();
}

namespace {

// The event is delivered before this returns. `button` is the one that changed and `buttons` those
// held afterwards: a move has no changed button but the left one held, and a release leaves none.
void Send(QWidget* target, QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons buttons,
          int shift) {
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, VbKeys::ModifiersOf(shift));
    QApplication::sendEvent(target, &event);
}

}  // namespace

void Designer::Press(double x, double y, int shift, Qt::MouseButton button) {
    const double f = form->ViewZoomFactor() / form->TwipsPerPixel();
    Send(form->picEdit, QEvent::MouseButtonPress, QPointF(x * f, y * f), button, button, shift);
}

void Designer::Move(double x, double y, int shift) {
    const double f = form->ViewZoomFactor() / form->TwipsPerPixel();
    Send(form->picEdit, QEvent::MouseMove, QPointF(x * f, y * f), Qt::NoButton, Qt::LeftButton, shift);
}

void Designer::Release(double x, double y, int shift, Qt::MouseButton button) {
    const double f = form->ViewZoomFactor() / form->TwipsPerPixel();
    Send(form->picEdit, QEvent::MouseButtonRelease, QPointF(x * f, y * f), button, Qt::NoButton, shift);
}

void Designer::Click(double x, double y, int shift) {
    Press(x, y, shift);
    Release(x, y, shift);
}

// Makes one jump from start to end, without points in between.
void Designer::Drag(double x1, double y1, double x2, double y2, int shift) {
    Press(x1, y1, shift);
    Move(x2, y2, shift);
    Release(x2, y2, shift);
    form->Timer1->stop();
}

void Designer::Key(int code, int shift) {
    form->picEdit->setFocus();
    VbKeys::SendKeyPress(form->picEdit, code, shift);
    RunQueuedSteps();
}

// A failed assertion leaves this function but not the calling test. The enabled check is needed
// because triggering a disabled action does nothing, silently.
void Designer::Tool(const QString& id) {
    CommandTool* tool = form->ssActTlb->Tool(id);
    ASSERT_NE(tool, nullptr) << id.toStdString();
    ASSERT_TRUE(tool->Enabled()) << id.toStdString();
    tool->Action()->trigger();
    RunQueuedSteps();
}

void Designer::RunQueuedSteps() {
    // An edit command runs from the window's edit timer, the layout list from its own.
    DvTest::RunQueuedSteps({form->TimerEdit, form->tmrShowSelectLayout});
}

// Looks the layout up by name on each call, so it works as long as the layout is still called T.
// Items are counted from 1.
CDesignPage& Designer::Page() { return *DesignSheets->Item(QStringLiteral("T"))->DPages->Item(1); }

QStringList Designer::SelectedKinds() const {
    QStringList kinds;
    for (const ItemRef& item : form->SelectedItems())
        kinds << item.KindWord();
    return kinds;
}

// Takes the four edges and not a size: 1500 to 3000 across makes a label 1500 wide.
std::shared_ptr<DvLBL2::CLabelPrintStyle> AddLabel(DvLBL2::CDesignPage& page, int l, int t, int r, int b) {
    auto label = page.Labels.Add();
    label->Left = l, label->Top = t, label->Right = r, label->Bottom = b;
    return label;
}

}  // namespace DesignerTest
