#include "tests/ui_walk/UiWalk.h"

#include "common/StringTable.h"
#include "main/items/mdlRuleBoring.h"
#include "main/items/mdlRuleBoringPic.h"
#include "main/items/mdlRuleBoringTestListAny.h"
#include "main/items/mdlRuleDrawing.h"
#include "main/items/mdlRuleReport.h"
#include "main/items/mdlRuleSurveyPlace.h"
#include "main/mainwindow/NodeKeys.h"
#include "platform/base/ErrObject.h"
#include "platform/dao/Dao.h"
#include "platform/ui/EntryFilter.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PopupEditor.h"
#include "platform/ui/TreeView.h"
#include "taskdb/TaskSettings.h"
#include "taskdb/mdlDBAccess.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <string>

using namespace DvD20;

namespace UiWalk {

namespace {
// What the window posted to itself so far (a box's selection on a zero-delay timer after its focus),
// handled as the event loop handles it before it reads the user's next key: typed at once, the key
// would overtake it on a loaded machine.
void HandlePosted() { QCoreApplication::sendPostedEvents(); }

bool WaitForFocus(QWidget* box) {
    return DvTest::WaitUntil([box] { return box->hasFocus(); },
                             std::string(box->metaObject()->className()) + " to get the focus");
}

// A timer armed this short a time ahead runs a step of the user's last action (the main window's
// one-millisecond ticks, a dialog's notice after its OK); a longer one (a repaint, a backup) does not.
constexpr int kShortTimerMs = 100;

QList<QPointer<QTimer>> ArmedShortTimers(const QSet<const QTimer*>& passed) {
    QList<QPointer<QTimer>> armed;
    for (QWidget* window : QApplication::topLevelWidgets())
        for (QTimer* timer : window->findChildren<QTimer*>())
            if (timer->isActive() && timer->interval() <= kShortTimerMs && !passed.contains(timer))
                armed << timer;
    return armed;
}
}  // namespace

void Settle() {
    DvTest::RunQueuedEvents();
    // Each armed timer is waited for once: one that repeats (a tick whose handler a test took away)
    // goes on after its step has run, and one its own step armed again is the next step's.
    QSet<const QTimer*> passed;
    for (QList<QPointer<QTimer>> armed = ArmedShortTimers(passed); !armed.isEmpty(); armed = ArmedShortTimers(passed)) {
        auto fired = std::make_shared<QSet<const QTimer*>>();
        for (const QPointer<QTimer>& timer : armed) {
            passed << timer.data();
            // Connected after the timer's own handler, so it is heard once that step has run.
            QObject::connect(
                timer.data(), &QTimer::timeout, timer.data(), [fired, t = timer.data()] { *fired << t; },
                Qt::SingleShotConnection);
        }
        DvTest::WaitUntil(
            [&] {
                return std::all_of(armed.begin(), armed.end(), [&](const QPointer<QTimer>& t) {
                    return !t || !t->isActive() || fired->contains(t.data());
                });
            },
            "the steps the windows' short timers are armed for");
        DvTest::RunQueuedEvents();
    }
}

void Key(int key, Qt::KeyboardModifiers modifiers) {
    HandlePosted();
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no widget has the focus";
    // A keyboard gives Ctrl with a letter as the control character (Ctrl+A as U+0001), never the letter,
    // which a box that takes digits only would refuse as typed.
    const bool control = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    if (control && key >= Qt::Key_A && key <= Qt::Key_Z)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key(key), QString(QChar(key - Qt::Key_A + 1)), modifiers);
    else
        QTest::keyClick(target, Qt::Key(key), modifiers);
    Settle();
}

void Type(const QString& text) {
    // Each character to whatever has the focus when it is typed.
    for (QChar c : text) {
        HandlePosted();
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no widget has the focus";
        DvTest::TypeText(target, QString(c));
    }
    Settle();
}

void Click(QWidget* widget, QPoint at) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.x() < 0 ? widget->rect().center() : at);
    Settle();
}

void DoubleClick(QWidget* widget, QPoint at) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    Settle();
}

namespace {
// The waits not answered yet, dropped at the end of each test.
QList<QPointer<QTimer>>& Waiting() {
    static QList<QPointer<QTimer>> waiting;
    return waiting;
}
}  // namespace

void StopWaiting() {
    for (const QPointer<QTimer>& timer : Waiting())
        delete timer.data();
    Waiting().clear();
}

void WhenModalOpens(const std::function<void(QWidget*)>& action, const QWidget* openAlready) {
    auto* timer = new QTimer();
    Waiting() << timer;
    timer->setInterval(10);
    // Under a window manager the dialog is shown before it is activated, and keys and a focus set in
    // it before then go elsewhere; the wait for the activation has a limit, so that a dialog never
    // activated fails the test instead of hanging it.
    auto activation = std::make_shared<QDeadlineTimer>(QDeadlineTimer::Forever);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action, openAlready, activation] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == openAlready)
            return;
        if (activation->isForever())
            activation->setRemainingTime(DvTest::kWaitCapMs);
        if (!modal->isActiveWindow()) {
            if (!activation->hasExpired())
                return;
            ADD_FAILURE() << "the dialog " << modal->metaObject()->className() << " was never activated";
        }
        timer->stop();
        action(modal);
        // Left for deletion only now: the waits inside the action run deferred deletions, which would
        // take the timer from under its own handler.
        timer->deleteLater();
    });
    timer->start();
}

void WaitUntilActive(QWidget* window) {
    // The offscreen platform has no window manager and leaves the activation with the closed dialog:
    // there the test hands it back. A window manager gives it back, but one that saw a box and the
    // dialog under it close at once can leave no window focused, where a user clicks the window: the
    // test then asks for the activation as that click does.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        window->activateWindow();
    bool asked = false;
    DvTest::WaitUntil(
        [&] {
            if (!asked && !QApplication::activeWindow()) {
                window->activateWindow();
                asked = true;
            }
            return window->isActiveWindow();
        },
        std::string(window->metaObject()->className()) + " to get its activation back");
    Settle();
}

bool WaitUntilSelected(QWidget* box) {
    if (!box || !WaitForFocus(box))
        return false;
    const QLineEdit* line = EntryFilter::LineEditOf(box);
    return DvTest::WaitUntil(
        [line] {
            HandlePosted();
            return !line || line->selectedText() == line->text();
        },
        std::string(box->metaObject()->className()) + " to show its text selected");
}

void TypeOver(const QString& text) {
    HandlePosted();
    QWidget* box = QApplication::focusWidget();
    ASSERT_NE(box, nullptr) << "no widget has the focus";
    Key(Qt::Key_A, Qt::ControlModifier);
    if (WaitUntilSelected(box))
        Type(text);
}

void Fill(QWidget* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::MouseFocusReason);
    if (WaitForFocus(field))
        TypeOver(text);
}

QWidget* OpenPopup() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<PopupEditor*>(w))
            return w;
    return nullptr;
}

QString Stored(const QString& sql, const QList<QVariant>& params) {
    dao::Recordset rs = mdlDBAccess::GetTaskDatabase().OpenRecordset(sql, params);
    QString value;
    if (rs && !rs.Eof())
        value = rs.Value(0).toString();
    Err::Clear();
    return value;
}

}  // namespace UiWalk

namespace {
// Keeps the first activation (and its start dialog) away from the shown window.
class NoStartDialog : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        return watched == parent() && event->type() == QEvent::ActivationChange;
    }
};
}  // namespace

void UiWalkTest::SetUp() {
    ASSERT_FALSE(DvTest::UsePrivateProgramFolder({"design.tpl", "photo.tpl", "Boring.dat", "Data/DsgnInfo.dat",
                                                  "Data/SoftInfo.dat", "help/index.html"})
                     .isEmpty());
    StringTable::UseFolder(QStringLiteral("DvD20"), DvTest::ProgramDir() + QStringLiteral("/strings/DvD20"));
    mdlDBAccess::InitDatabaseEngine(false);
    Err::Clear();
}

void UiWalkTest::TearDown() {
    UiWalk::StopWaiting();
    form.reset();
    mdlDBAccess::CloseTask();
    mdlDBAccess::ReleaseDatabases();
    StringTable::UseFolder(QStringLiteral("DvD20"), QString());
    DvTest::RestoreProgramFolder();
    Err::Clear();
}

void UiWalkTest::OpenTask(int drawingEdition, int surveyEdition, int boringEdition) {
    task = DvTest::TempDir() + QStringLiteral("/tasks/walk");
    ASSERT_TRUE(mdlDBAccess::CreateTaskFolder(task));
    {
        dao::Database db = dao::DBEngine::OpenDatabase(task + QStringLiteral("/design.dt"));
        ASSERT_TRUE(static_cast<bool>(db));
        AppliedStandards standards;
        standards.IndexC = standards.IndexD = standards.Photo = 1;
        standards.Drawing = drawingEdition;
        standards.Survey = surveyEdition;
        standards.Boring = boringEdition;
        db.Execute(QStringLiteral("DELETE FROM tSYSOPTION WHERE DataType = 2"));
        ASSERT_TRUE(db.Execute(
            QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource, Comments) VALUES (2, 2, ?, ?)"),
            {TaskSettingsBytes::ToBytes(standards), QStringLiteral("適用要領・基準(案)設定")}));
        db.Close();
    }
    ASSERT_TRUE(mdlDBAccess::OpenTask(task));
    ASSERT_GT(mdlRuleReport::AddNewItem(nullptr, nullptr, QStringLiteral("報告A"), QString()), 0);
    ASSERT_GT(mdlRuleDrawing::AddNewItem(nullptr, nullptr, QStringLiteral("図面A"), QString()), 0);
    ASSERT_GT(mdlRuleBoring::AddNewItem(nullptr, nullptr, QStringLiteral("B-1")), 0);
    ASSERT_GT(mdlRuleBoringPic::AddNewItem(nullptr, nullptr, QStringLiteral("コア写真1"), QStringLiteral("B-1"),
                                           QStringLiteral("1")),
              0);
    ASSERT_GT(mdlRuleSurveyPlace::AddNewItem(nullptr, nullptr), 0);
    ASSERT_GT(mdlRuleBoringTestListAny::AddNewItem(nullptr, nullptr), 0);
    ASSERT_TRUE(mdlDBAccess::GetTaskDatabase().Execute(
        QStringLiteral("INSERT INTO tBORING_GTST (testid, TestType, PosName, vno) VALUES (1, 1, 'P-1', 1)")));
    mdlDBAccess::CloseTask();
    Err::Clear();

    form = std::make_unique<frmMain>();
    form->installEventFilter(new NoStartDialog(form.get()));
    form->resize(1200, 800);
    form->show();
    UiWalk::WaitUntilActive(form.get());
    form->OpenTaskFolder(task);
    ASSERT_TRUE(form->TaskShown());
    UiWalk::Settle();
}

void UiWalkTest::ClickNode(const QString& key) {
    TreeView* tree = form->tvwFolderView;
    TreeNode* node = tree->Node(key);
    ASSERT_NE(node, nullptr) << key.toStdString();
    for (TreeNode* up = node; up; up = static_cast<TreeNode*>(up->parent()))
        up->setExpanded(true);
    tree->scrollToItem(node);
    const QRect rect = tree->visualItemRect(node);
    UiWalk::Click(tree->viewport(), QPoint(qMin(rect.center().x(), tree->viewport()->width() / 2), rect.center().y()));
    DvTest::WaitUntil([&] { return form->SelectedNodeKey() == key && !form->tmrTreeClick->isActive(); },
                      "the click on the node " + key.toStdString() + " to be handled");
    ASSERT_EQ(form->SelectedNodeKey(), key);
}

void UiWalkTest::ClickDocument(const QString& key) {
    ListView* list = form->lvwDocView;
    ListItem* item = list->Item(key);
    ASSERT_NE(item, nullptr) << key.toStdString();
    list->scrollToItem(item);
    UiWalk::Settle();
    // The row is wider than the list when its columns are: its left part is what shows.
    const QRect rect = list->visualItemRect(item);
    UiWalk::Click(list->viewport(), QPoint(qMin(rect.center().x(), list->viewport()->width() / 2), rect.center().y()));
    DvTest::WaitUntil([&] { return form->SelectedDocKey() == key; },
                      "the click on the row " + key.toStdString() + " to be handled");
    ASSERT_EQ(form->SelectedDocKey(), key);
}

int UiWalkTest::RowOfKind(qint32 editKind) const {
    FlexGrid* g = form->vfaDetailView;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        qint32 kind = 0;
        if (NodeKeys::ReadEditKind(g->CellData(r, g->FixedCols()), &kind) && kind == editKind)
            return r;
    }
    return -1;
}

int UiWalkTest::RowOfCaption(const QString& caption) const {
    FlexGrid* g = form->vfaDetailView;
    for (int r = 0; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 1) == caption)
            return r;
    return -1;
}

int UiWalkTest::GeologyDataRow() {
    FlexGrid* grid = form->vfaBRGDataDetailView;
    if (grid->Rows() <= grid->FixedRows())
        AddGeologyRow();
    return grid->Rows() > grid->FixedRows() ? grid->FixedRows() : -1;
}

void UiWalkTest::AddGeologyRow() {
    FlexGrid* grid = form->vfaBRGDataDetailView;
    grid->setFocus();
    DvTest::WaitUntil([&] { return form->IsActiveControl(grid); }, "the geology grid to take the focus");
    const int rows = grid->Rows();
    form->AddGridRows();
    DvTest::WaitUntil([&] { return grid->Rows() > rows; }, "the row command to add a row");
    UiWalk::Settle();
}

void UiWalkTest::ClickCell(FlexGrid* grid, int row, int col) {
    ASSERT_GE(row, 0);
    grid->ShowCell(row, col);
    UiWalk::Settle();
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    UiWalk::Click(grid->viewport(), cell.center());
    ASSERT_EQ(grid->Row(), row);
    ASSERT_EQ(grid->Col(), col);
}

void UiWalkTest::DoubleClickCell(FlexGrid* grid, int row, int col) {
    ClickCell(grid, row, col);
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    UiWalk::DoubleClick(grid->viewport(), cell.center());
}

void UiWalkTest::ClickCellButton(FlexGrid* grid) {
    ASSERT_TRUE(grid->IsEditing());
    auto* button = grid->EditWindow()->findChild<QToolButton*>(QStringLiteral("flexGridCellButton"));
    ASSERT_NE(button, nullptr) << "the cell has no button";
    UiWalk::Click(button);
}
