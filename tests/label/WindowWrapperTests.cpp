// The window wrapper: attaching, the placement cache, relations and the routine-named members over
// widgets, with the error convention of the drawing wrappers.
#include "label/gdi/dwErrors.h"
#include "label/gdi/dwGraphicObjects.h"
#include "label/gdi/dwWindow.h"
#include "platform/base/ErrObject.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

using namespace DvLBL2;

namespace {

dwPoint WrapperPoint(qint32 x, qint32 y) {
    dwPoint p;
    p.X = x;
    p.y = y;
    return p;
}

// The wrapper throws nothing: a failed call leaves its number and source in Err. The test clears
// Err after each expected error, so that the next check sees only its own. Asking an unattached
// wrapper whether it is a window is no error, but giving it the focus is.
TEST(WindowWrapper, AttachPlacementAndErrors) {
    Err::Clear();
    dwWindow empty;
    EXPECT_FALSE(empty.IsWindow());
    EXPECT_EQ(Err::Number(), 0);
    empty.SetFocus();
    EXPECT_EQ(Err::Number(), dwErrors::NumberOf(dwErrors::kUninitialized));
    EXPECT_EQ(Err::Source(), QStringLiteral("dwWindow"));
    Err::Clear();

    QWidget top;
    top.setGeometry(100, 50, 300, 200);
    dwWindow w;
    w.Attach(dwWindow::HandleOf(&top));
    const qint32 width = w.Width();
    EXPECT_GT(width, 0);
    // A handle that is no window: 380, the previous handle and placement kept.
    auto* gone = new QWidget;
    const quint32 stale = dwWindow::HandleOf(gone);
    delete gone;
    w.SethWnd(stale);
    EXPECT_EQ(Err::Number(), dwErrors::NumberOf(dwErrors::kInvalidProperty));
    Err::Clear();
    EXPECT_EQ(w.Widget(), &top);
    EXPECT_EQ(w.Width(), width);

    w.Move(10.5);
    EXPECT_EQ(top.pos().x(), 10) << "halves to the even neighbour";
    EXPECT_EQ(w.pLeft(), 100) << "the cache is not changed by a move";
    // A top-level window still yields a wrapper for its parent, one with handle 0, and this is no
    // error.
    EXPECT_EQ(w.GetParent()->hWnd(), 0u);
    EXPECT_EQ(Err::Number(), 0);
    w.GetWindowText();
    EXPECT_EQ(Err::Number(), dwErrors::NumberOf(dwErrors::kApiResult)) << "a window without text";
    Err::Clear();
    w.SetWindowText(QStringLiteral("ラベル"));
    // The message answers with the length of the text in characters, 3, not in bytes.
    EXPECT_EQ(w.SendMessage(0x0E, 0, 0), 3);
}

TEST(WindowWrapper, RelationsAndChildrenAtPoints) {
    QWidget top;
    top.resize(200, 100);
    auto* first = new QLabel(QStringLiteral("一"), &top);
    first->setGeometry(0, 0, 50, 50);
    auto* second = new QPushButton(QStringLiteral("二"), &top);
    second->setGeometry(100, 0, 50, 50);
    second->setEnabled(false);
    dwWindow w;
    w.Attach(dwWindow::HandleOf(&top));

    // The second child covers x from 100 to 149 and is disabled. The point (70, 70) meets no child
    // and gives the window itself, while (500, 500) lies outside its 200 by 100 area.
    EXPECT_EQ(w.ChildWindowFromPoint(WrapperPoint(110, 10))->Widget(), second);
    EXPECT_EQ(w.ChildWindowFromPointEx(WrapperPoint(110, 10), 2)->Widget(), &top) << "disabled children skipped";
    EXPECT_EQ(w.ChildWindowFromPoint(WrapperPoint(70, 70))->Widget(), &top);
    EXPECT_EQ(w.ChildFromPoint(WrapperPoint(500, 500)), nullptr) << "outside: nothing, the error absorbed";
    EXPECT_EQ(Err::Number(), 0);

    // Relation 5 gives the first child, 2 the next sibling and 3 the previous one. With no such
    // sibling the result is a wrapper with handle 0.
    EXPECT_EQ(w.GetWindow(5)->Widget(), first);
    dwWindow child;
    child.Attach(dwWindow::HandleOf(first));
    EXPECT_EQ(child.GetWindow(2)->Widget(), second);
    EXPECT_EQ(child.GetWindow(3)->hWnd(), 0u);
    EXPECT_TRUE(w.IsChild(child));
    EXPECT_FALSE(child.IsChild(w));
    EXPECT_EQ(w.FindWindowEx(0, QStringLiteral("QPushButton"), QString())->Widget(), second);
    EXPECT_EQ(w.FindWindowEx(dwWindow::HandleOf(second), QString(), QString())->hWnd(), 0u);
    // The child created last lies on top, so this differs from relation 5 above.
    EXPECT_EQ(w.GetTopWindow()->Widget(), second);

    child.SetWindowPos(nullptr, 10, 20, 30, 40, 4);
    EXPECT_EQ(first->geometry(), QRect(10, 20, 30, 40));
    // The flags 1 and 2 keep size and position, so the zeros are ignored, and 0x80 hides the
    // child.
    child.SetWindowPos(nullptr, 0, 0, 0, 0, 1 | 2 | 4 | 0x80);
    // The parent was never shown, so isVisible would be false in any case; isVisibleTo tells
    // whether the child itself was hidden.
    EXPECT_FALSE(first->isVisibleTo(&top));
    EXPECT_NE(child.GetWindowLong(-16) & 0x40000000, 0) << "a child window";
    Err::Clear();
    w.LockWindowUpdate(-1);
    EXPECT_FALSE(top.updatesEnabled());
    w.LockWindowUpdate(0);
    EXPECT_TRUE(top.updatesEnabled());
    dwRegion region;
    region.CreateRectRgn(dwRECT());
    w.InvalidateRgn(region, true);
    EXPECT_EQ(Err::Number(), 0);
    w.SetWindowWord(0, 1);
    EXPECT_EQ(Err::Number(), dwErrors::NumberOf(dwErrors::kApiResult));
    Err::Clear();
}

}  // namespace
