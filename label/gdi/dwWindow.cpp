/*
 * Gives Qt widgets numeric window handles and carries out window operations on them through a
 * wrapper that stores just the number. HandleOf registers a widget and WidgetOf turns the number
 * back into a widget, or null once it has been destroyed, so methods test both for a missing
 * handle and for a vanished widget. The routines named after platform calls leave their errors for
 * the caller, while a second set, such as Show, Move and Scroll, calls them and then clears the
 * error. Attaching a widget also caches its frame position and size, which the placement setters
 * build on.
 */
#include "label/gdi/dwWindow.h"

#include "label/gdi/GdiHandles.h"
#include "label/gdi/dwDeviceContext.h"
#include "label/gdi/dwErrors.h"
#include "label/gdi/dwGraphicObjects.h"
#include "platform/base/ErrObject.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace DvLBL2 {

namespace {

// QPointer turns null when its widget is destroyed, so a stale handle yields null and not a
// dangling pointer. Entries are not removed, and numbers are not given out twice.
QHash<quint32, QPointer<QWidget>>& Windows() {
    static QHash<quint32, QPointer<QWidget>> windows;
    return windows;
}

const char* const kKeptImage = "dvKeptImage";

}  // namespace

// A widget keeps its first handle: the table is searched by pointer before a new number is drawn.
// Numbers start at 0x10001, because next is raised before use, and 0 stays reserved for no window.
quint32 dwWindow::HandleOf(QWidget* widget) {
    if (!widget)
        return 0;
    for (auto it = Windows().cbegin(); it != Windows().cend(); ++it)
        if (it.value() == widget)
            return it.key();
    static quint32 next = 0x10000;
    Windows().insert(++next, widget);
    return next;
}

QWidget* dwWindow::WidgetOf(quint32 handle) { return handle ? Windows().value(handle).data() : nullptr; }

// Only the image's address is stored, as a number in a dynamic property. The widget neither owns
// nor watches the image, so whoever owns it must set null here before it goes away.
void dwWindow::SetKeptImage(QWidget* widget, QImage* image) {
    if (widget)
        widget->setProperty(kKeptImage, QVariant::fromValue(reinterpret_cast<quintptr>(image)));
}

// A widget without the property gives 0, and therefore null.
QImage* dwWindow::KeptImageOf(QWidget* widget) {
    return widget ? reinterpret_cast<QImage*>(widget->property(kKeptImage).value<quintptr>()) : nullptr;
}

// Tests only that a handle is set. The widget behind it may be gone already, which callers check
// separately.
bool dwWindow::NeedHandle() const {
    if (hwnd_)
        return true;
    Raise(dwErrors::kUninitialized);
    return false;
}

void dwWindow::Raise(int code) const { dwErrors::RaiseError(code, QStringLiteral("dwWindow")); }

// Stores the outer frame, including title bar and borders. Without a widget the earlier values
// stay.
void dwWindow::CachePlacement() {
    QWidget* w = Widget();
    if (!w)
        return;
    const QRect frame = w->frameGeometry();
    left_ = frame.left();
    top_ = frame.top();
    width_ = frame.width();
    height_ = frame.height();
}

// Zero detaches without an error. A handle with no living widget is refused and the wrapper keeps
// its former window.
void dwWindow::SethWnd(quint32 handle) {
    if (handle == 0) {
        hwnd_ = 0;
        return;
    }
    if (!WidgetOf(handle))
        return Raise(dwErrors::kInvalidProperty);
    hwnd_ = handle;
    CachePlacement();
}

// The handle is cleared first, so a failed call leaves the wrapper detached. Qt knows only this
// application's active window; with another program in front there is none.
void dwWindow::AttachForeground() {
    hwnd_ = 0;
    QWidget* active = QApplication::activeWindow();
    if (!active)
        return Raise(dwErrors::kUninitialized);
    hwnd_ = HandleOf(active);
    CachePlacement();
}

// The pattern of the routines below: no handle raises the uninitialized error, a handle whose
// widget is gone raises the default one.
void dwWindow::BringWindowToTop() {
    if (!NeedHandle())
        return;
    if (QWidget* w = Widget())
        w->raise();
    else
        Raise();
}

void dwWindow::SetFocus() {
    if (!NeedHandle())
        return;
    if (QWidget* w = Widget())
        w->setFocus();
    else
        Raise();
}

// repaint draws before returning, whereas the invalidating methods use update, which only
// schedules the drawing.
void dwWindow::UpdateWindow() {
    if (!NeedHandle())
        return;
    if (QWidget* w = Widget())
        w->repaint();
    else
        Raise();
}

// Minimises the window; it neither closes nor deletes it.
void dwWindow::CloseWindow() {
    if (!NeedHandle())
        return;
    if (QWidget* w = Widget())
        w->showMinimized();
    else
        Raise();
}

// Deletion waits for the event loop, so the widget can still be found right after this call. Once
// it is deleted, the handle resolves to null.
void dwWindow::DestroyWindow() {
    if (!NeedHandle())
        return;
    if (QWidget* w = Widget())
        w->deleteLater();
    else
        Raise();
}

// An empty title counts as a failure just like a missing widget; GetWindowTextLength returns 0 in
// both cases without raising.
QString dwWindow::GetWindowText() {
    if (!NeedHandle())
        return QString();
    QWidget* w = Widget();
    if (!w || w->windowTitle().isEmpty()) {
        Raise();
        return QString();
    }
    return w->windowTitle();
}

qint32 dwWindow::GetWindowTextLength() {
    if (!NeedHandle())
        return 0;
    QWidget* w = Widget();
    return w ? static_cast<qint32>(w->windowTitle().size()) : 0;
}

void dwWindow::SetWindowText(const QString& text) {
    if (!NeedHandle())
        return;
    if (QWidget* w = Widget())
        w->setWindowTitle(text);
    else
        Raise();
}

QString dwWindow::GetClassName() {
    if (!NeedHandle())
        return QString();
    QWidget* w = Widget();
    return w ? QString::fromLatin1(w->metaObject()->className()) : QString();
}

std::unique_ptr<dwRECT> dwWindow::GetClientRect() {
    if (!NeedHandle())
        return nullptr;
    QWidget* w = Widget();
    if (!w) {
        Raise();
        return nullptr;
    }
    auto r = std::make_unique<dwRECT>();
    r->SetRect(0, 0, w->width(), w->height());
    return r;
}

std::unique_ptr<dwRECT> dwWindow::GetWindowRect() {
    if (!NeedHandle())
        return nullptr;
    QWidget* w = Widget();
    if (!w) {
        Raise();
        return nullptr;
    }
    const QRect f = w->frameGeometry();
    auto r = std::make_unique<dwRECT>();
    // Right and Bottom lie one past the last pixel, so they are summed from position and size:
    // left 100 and width 50 give 150, where QRect::right() would give 149.
    r->SetRect(f.left(), f.top(), f.left() + f.width(), f.top() + f.height());
    return r;
}

std::unique_ptr<dwDeviceContext> dwWindow::GetDC() {
    if (!NeedHandle())
        return nullptr;
    auto context = std::make_unique<dwDeviceContext>();
    context->GetDC(*this);
    return context;
}

// The result is never null. Without a parent widget the returned wrapper holds handle 0.
std::unique_ptr<dwWindow> dwWindow::GetParent() {
    auto parent = std::make_unique<dwWindow>();
    if (!NeedHandle())
        return parent;
    if (QWidget* w = Widget())
        parent->hwnd_ = HandleOf(w->parentWidget());
    parent->CachePlacement();
    return parent;
}

void dwWindow::MoveWindow(qint32 x, qint32 y, qint32 nWidth, qint32 nHeight, bool bRepaint) {
    if (!NeedHandle())
        return;
    QWidget* w = Widget();
    if (!w)
        return Raise();
    w->move(x, y);
    // Negative sizes are held at 0 instead of being passed to Qt.
    w->resize(std::max(0, nWidth), std::max(0, nHeight));
    if (bRepaint)
        w->update();
}

// Converts the point in place; on an error its coordinates stay as they were.
void dwWindow::ScreenToClient(dwPoint& point) {
    if (!NeedHandle())
        return;
    QWidget* w = Widget();
    if (!w)
        return Raise();
    const QPoint p = w->mapFromGlobal(QPoint(point.X, point.y));
    point.X = p.x();
    point.y = p.y();
}

void dwWindow::ClientToScreen(dwPoint& point) {
    if (!NeedHandle())
        return;
    QWidget* w = Widget();
    if (!w)
        return Raise();
    const QPoint p = w->mapToGlobal(QPoint(point.X, point.y));
    point.X = p.x();
    point.y = p.y();
}

void dwWindow::InvalidateRect(const dwRECT& rect, bool) {
    if (!NeedHandle())
        return;
    if (QWidget* w = Widget())
        w->update(rect.ToQRect());
    else
        Raise();
}

// 2 and 6 both minimise, and values without a case of their own simply show the window. A vanished
// widget is passed over without an error.
void dwWindow::ShowWindow(qint32 nCmdShow) {
    if (!NeedHandle())
        return;
    QWidget* w = Widget();
    if (!w)
        return;
    switch (nCmdShow) {
    case 0: w->hide(); break;
    case 2:
    case 6: w->showMinimized(); break;
    case 3: w->showMaximized(); break;
    default: w->show(); break;
    }
}

void dwWindow::EnableWindow(bool fEnable) {
    if (!NeedHandle())
        return;
    if (QWidget* w = Widget())
        w->setEnabled(fEnable);
}

// These five queries answer false for a missing handle or a destroyed widget and raise nothing, so
// they can be asked before other calls.
bool dwWindow::IsWindow() const { return Widget() != nullptr; }
bool dwWindow::IsWindowEnabled() const { return Widget() && Widget()->isEnabled(); }
bool dwWindow::IsWindowVisible() const { return Widget() && Widget()->isVisible(); }
bool dwWindow::IsIconic() const { return Widget() && Widget()->isMinimized(); }
bool dwWindow::IsZoomed() const { return Widget() && Widget()->isMaximized(); }

// Applies all four cached values, of which the calling setter has changed one; the other three
// date from the attachment or earlier setters. Err::Clear also wipes an error that was pending
// before the call.
void dwWindow::MoveToCache() {
    MoveWindow(left_, top_, width_, height_, true);
    Err::Clear();
}

void dwWindow::SetpLeft(qint32 v) {
    left_ = v;
    MoveToCache();
}
void dwWindow::SetTop(qint32 v) {
    top_ = v;
    MoveToCache();
}
void dwWindow::SetWidth(qint32 v) {
    width_ = v;
    MoveToCache();
}
void dwWindow::SetHeight(qint32 v) {
    height_ = v;
    MoveToCache();
}

// Omitted arguments are taken from the cached placement. The left edge is rounded with halves to
// even, so 10.5 becomes 10 and 11.5 becomes 12.
void dwWindow::Move(double left, std::optional<qint32> top, std::optional<qint32> width, std::optional<qint32> height) {
    MoveWindow(RoundToUnit(left), top.value_or(top_), width.value_or(width_), height.value_or(height_), true);
    Err::Clear();
}

void dwWindow::Invalidate() {
    if (QWidget* w = Widget())
        w->update();
}

void dwWindow::Show(qint32 mode) {
    ShowWindow(mode);
    Err::Clear();
}

void dwWindow::BringToTop() {
    BringWindowToTop();
    Err::Clear();
}

void dwWindow::Destroy() {
    DestroyWindow();
    Err::Clear();
}

std::unique_ptr<dwRECT> dwWindow::ClientRectangle() {
    auto r = GetClientRect();
    Err::Clear();
    return r;
}

QString dwWindow::classname() {
    const QString name = GetClassName();
    Err::Clear();
    return name;
}

// Joins both checks, raising the matching error, so a caller only has to test for null.
QWidget* dwWindow::Held() {
    if (!NeedHandle())
        return nullptr;
    QWidget* w = Widget();
    if (!w)
        Raise();
    return w;
}

// Wraps a widget, registering it if it has no handle yet. Null gives a wrapper with handle 0 and
// raises nothing, which the search methods use for an empty result.
std::unique_ptr<dwWindow> dwWindow::Holding(QWidget* widget) {
    auto window = std::make_unique<dwWindow>();
    if (widget) {
        window->hwnd_ = HandleOf(widget);
        window->CachePlacement();
    }
    return window;
}

// Takes the first visible top-level widget in Qt's list as the desktop; that list has no promised
// order.
void dwWindow::AttachDesktop() {
    hwnd_ = 0;
    QWidget* desktop = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) {
            desktop = w;
            break;
        }
    if (!desktop)
        return Raise(dwErrors::kUninitialized);
    hwnd_ = HandleOf(desktop);
    CachePlacement();
}

void dwWindow::AttachFromPoint(const dwPoint& point) {
    // The held widget must be fetched before hwnd_ is cleared, as the point is looked up among its
    // children in its own coordinates. If none is hit, the wrapper ends up detached.
    QWidget* parent = Widget();
    hwnd_ = 0;
    QWidget* child = parent ? parent->childAt(point.X, point.y) : nullptr;
    if (!child)
        return Raise(dwErrors::kUninitialized);
    hwnd_ = HandleOf(child);
    CachePlacement();
}

void dwWindow::OpenIcon() {
    if (QWidget* w = Held())
        w->showNormal();
}

void dwWindow::SetActiveWindow() {
    if (QWidget* w = Held())
        w->activateWindow();
}

// Raising changes the stacking order and activating asks for keyboard input; neither implies the
// other on every desktop.
void dwWindow::SetForegroundWindow() {
    if (QWidget* w = Held()) {
        w->raise();
        w->activateWindow();
    }
}

void dwWindow::ArrangeIconicWindows() {
    // Minimised windows are placed by the desktop here; the routine has nothing to arrange.
    Held();
}

void dwWindow::SetCapture() {
    if (QWidget* w = NeedHandle() ? Widget() : nullptr)
        w->grabMouse();
}

// Releases whichever widget of the application holds the mouse, even if it is not this one.
void dwWindow::ReleaseCapture() {
    if (!NeedHandle())
        return;
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}

qint32 dwWindow::GetClassLong(qint32 nIndex) {
    if (!NeedHandle())
        return 0;
    // The class style (-26): every window here takes double clicks; other values are 0.
    return Widget() && nIndex == -26 ? 0x0008 : 0;
}

// Only index -16, the window style, is answered, and its bits are put together from the widget's
// current state. A visible, enabled child gives 0x10000000 + 0x40000000 = 0x50000000.
qint32 dwWindow::GetWindowLong(qint32 nIndex) {
    if (!NeedHandle())
        return 0;
    QWidget* w = Widget();
    if (!w || nIndex != -16)
        return 0;
    qint32 style = 0;
    if (w->isVisible())
        style |= 0x10000000;  // visible
    if (!w->isEnabled())
        style |= 0x08000000;  // disabled
    if (!w->isWindow())
        style |= 0x40000000;  // child
    if (w->isMinimized())
        style |= 0x20000000;
    if (w->isMaximized())
        style |= 0x01000000;
    return style;
}

void dwWindow::SetWindowWord(qint32, qint16) {
    // No window keeps extra words here, so every index is out of range for the routine.
    if (Held())
        Raise();
}

std::unique_ptr<dwWindow> dwWindow::GetTopWindow() {
    QWidget* w = Held();
    if (!w)
        return std::make_unique<dwWindow>();
    QWidget* top = nullptr;
    // Runs to the end on purpose so that the last match wins. Dialogs parented to this widget are
    // windows of their own and are skipped; with no child left the result holds handle 0.
    for (QObject* child : w->children())
        if (auto* c = qobject_cast<QWidget*>(child); c && !c->isWindow())
            top = c;  // the last child is the topmost in stacking order
    return Holding(top);
}

std::unique_ptr<dwWindow> dwWindow::GetWindow(qint32 wCmd) {
    QWidget* w = Held();
    if (!w)
        return std::make_unique<dwWindow>();
    QWidget* parent = w->parentWidget();
    QList<QWidget*> siblings;
    // A child is listed with its fellow children, a window with the application's top-level
    // widgets. The commands walk this list in its own order: for B in A, B, C, command 0 gives A,
    // 1 gives C, 2 gives C and 3 gives A.
    if (parent && !w->isWindow()) {
        for (QObject* o : parent->children())
            if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow())
                siblings << c;
    } else {
        siblings = QApplication::topLevelWidgets();
    }
    const qsizetype at = siblings.indexOf(w);
    switch (wCmd) {
    case 0: return Holding(siblings.value(0));
    case 1: return Holding(siblings.isEmpty() ? nullptr : siblings.last());
    // Without the test, an index of -1 for a widget not in the list would turn into 0 and return
    // the first entry. Past the end, value gives null and so an empty wrapper.
    case 2: return Holding(at >= 0 ? siblings.value(at + 1) : nullptr);
    case 3: return Holding(at > 0 ? siblings.value(at - 1) : nullptr);
    case 4: return Holding(w->isWindow() ? w->parentWidget() : nullptr);
    case 5:
        for (QObject* o : w->children())
            if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow())
                return Holding(c);
        return Holding(nullptr);
    default: Raise(); return std::make_unique<dwWindow>();
    }
}

std::unique_ptr<dwWindow> dwWindow::FindWindowEx(quint32 hWndChildAfter, const QString& lpClassName,
                                                 const QString& lpWindowName) {
    QWidget* w = Held();
    if (!w)
        return std::make_unique<dwWindow>();
    // With 0 the search starts at the first child; otherwise children are skipped up to and
    // including the given one, so passing the last hit continues the search. If that child is not
    // found, nothing matches.
    bool started = hWndChildAfter == 0;
    for (QObject* o : w->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (!c)
            continue;
        if (!started) {
            started = HandleOf(c) == hWndChildAfter;
            continue;
        }
        // An empty class or window name matches any child. No match returns a wrapper with handle
        // 0 and raises no error.
        if ((lpClassName.isEmpty() || QString::fromLatin1(c->metaObject()->className()) == lpClassName) &&
            (lpWindowName.isEmpty() || c->windowTitle() == lpWindowName))
            return Holding(c);
    }
    return std::make_unique<dwWindow>();
}

// Looks through the whole application at a screen position. The held window only has to have a
// handle; it does not limit the search.
std::unique_ptr<dwWindow> dwWindow::WindowFromPoint(const dwPoint& point) {
    if (!NeedHandle())
        return std::make_unique<dwWindow>();
    QWidget* at = QApplication::widgetAt(point.X, point.y);
    if (!at)
        Raise();
    return Holding(at);
}

std::unique_ptr<dwWindow> dwWindow::ChildWindowFromPoint(const dwPoint& point) {
    return ChildWindowFromPointEx(point, 0);
}

std::unique_ptr<dwWindow> dwWindow::ChildWindowFromPointEx(const dwPoint& point, qint32 uFlags) {
    QWidget* w = Held();
    if (!w)
        return std::make_unique<dwWindow>();
    const QPoint p(point.X, point.y);
    if (!w->rect().contains(p)) {
        Raise();
        return std::make_unique<dwWindow>();
    }
    // The direct child under the point, else the window itself.
    const QList<QObject*> children = w->children();
    // Walks backwards because later children lie on top, so the first hit is the topmost one.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* c = qobject_cast<QWidget*>(*it);
        if (!c || c->isWindow() || !c->geometry().contains(p))
            continue;
        // Bit 1 skips hidden children and bit 2 disabled ones; with 3 both are passed over and the
        // next child below gets its turn. With 0 even a hidden child can be returned.
        if (((uFlags & 1) && !c->isVisible()) || ((uFlags & 2) && !c->isEnabled()))
            continue;
        return Holding(c);
    }
    return Holding(w);
}

// The region's handle must name a region in the table; a wrapper that never created one raises an
// error.
void dwWindow::InvalidateRgn(const dwRegion& region, bool) {
    QWidget* w = Held();
    if (!w)
        return;
    const Gdi::Object* r = Gdi::ObjectOf(region.hRegion());
    if (!r || r->Type != Gdi::OBJ_REGION)
        return Raise();
    w->update(r->Region);
}

void dwWindow::ValidateRect(const dwRECT&) {
    // Windows here repaint whole from what they keep; nothing waits to be validated.
    Held();
}

void dwWindow::ValidateWindow() { Held(); }

void dwWindow::LockWindowUpdate(qint32 Locking) {
    // Only -1 locks drawing; any other value, including 0, allows it again.
    if (QWidget* w = Held())
        w->setUpdatesEnabled(Locking != -1);
}

void dwWindow::ScrollWindow(qint32 XAmount, qint32 YAmount, const dwRECT* rect, const dwRECT* clip) {
    ScrollWindowEx(XAmount, YAmount, rect, clip);
}

void dwWindow::ScrollWindowEx(qint32 dx, qint32 dy, const dwRECT* lprcScroll, const dwRECT* lprcClip, const dwRegion*,
                              const dwRECT*, qint32) {
    QWidget* w = Held();
    if (!w)
        return;
    // No scroll rectangle means the whole widget, and the clip can only narrow it: columns 0 to
    // 100 clipped to 50 to 200 leave 50 to 100. With an area given, Qt moves the pixels but not
    // the child widgets.
    QRect area = lprcScroll ? lprcScroll->ToQRect() : w->rect();
    if (lprcClip)
        area = area.intersected(lprcClip->ToQRect());
    w->scroll(dx, dy, area);
}

void dwWindow::SetParent(const dwWindow& parent) {
    QWidget* w = Held();
    if (!w)
        return;
    QWidget* p = parent.Widget();
    // A wrapper without a handle is a valid argument and turns the widget into a top-level window;
    // one whose widget is gone is an error.
    if (parent.hWnd() && !p)
        return Raise();
    // Qt hides a widget when its parent changes, so the caller has to show it again.
    w->setParent(p, p ? Qt::Widget : Qt::Window);
}

// Bits 1, 2 and 4 switch off resizing, moving and restacking, while 0x40 shows and 0x80 hides.
// Flags 0x43 thus only restack and show. With both of the last two set the window ends up hidden,
// because hiding comes last.
void dwWindow::SetWindowPos(const dwWindow* hWndInsertAfter, qint32 x, qint32 y, qint32 cx, qint32 cy, qint32 wFlags) {
    QWidget* w = Held();
    if (!w)
        return;
    if (!(wFlags & 2))
        w->move(x, y);
    if (!(wFlags & 1))
        w->resize(std::max(0, cx), std::max(0, cy));
    if (!(wFlags & 4)) {
        // Without a window to go behind, or when that one is gone, the widget is raised to the
        // top.
        if (QWidget* after = hWndInsertAfter ? hWndInsertAfter->Widget() : nullptr)
            w->stackUnder(after);
        else
            w->raise();
    }
    if (wFlags & 0x40)
        w->show();
    if (wFlags & 0x80)
        w->hide();
}

// Runs at once, not later. The check through Held makes a vanished widget an error here, which
// ShowWindow alone would ignore.
void dwWindow::ShowWindowAsync(qint32 nCmdShow) {
    if (!Held())
        return;
    ShowWindow(nCmdShow);
}

void dwWindow::ShowOwnedPopups(bool fshow) {
    QWidget* w = Held();
    if (!w)
        return;
    // Qt::Popup includes the plain window bit, so the whole value is compared; a test for any
    // common bit would match ordinary top-level windows too.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != w && top->parentWidget() == w && (top->windowFlags() & Qt::Popup) == Qt::Popup)
            top->setVisible(fshow);
}

bool dwWindow::FlashWindow(bool bInvert) {
    QWidget* w = NeedHandle() ? Widget() : nullptr;
    if (!w)
        return false;
    // Read before the alert, since the result tells whether the window was active beforehand. With
    // bInvert false nothing else happens.
    const bool wasActive = w->isActiveWindow();
    if (bInvert)
        QApplication::alert(w);
    return wasActive;
}

// Nothing is queued or delivered; two messages are answered directly. 0x10 closes the window and
// returns 0, or 1 if the widget refused; 0x0E returns the title length; the rest give 0.
qint32 dwWindow::SendMessage(qint16 nMsg, qint32, qint32) {
    QWidget* w = NeedHandle() ? Widget() : nullptr;
    if (!w)
        return 0;
    switch (nMsg) {
    case 0x10: return w->close() ? 0 : 1;
    case 0x0E: return static_cast<qint32>(w->windowTitle().size());
    default: return 0;
    }
}

void dwWindow::DragAcceptFiles(bool accept) {
    if (QWidget* w = NeedHandle() ? Widget() : nullptr)
        w->setAcceptDrops(accept);
}

// A window is not its own child, but deeper descendants count. Qt's isAncestorOf stays within one
// window, so a dialog parented to this widget does not count.
bool dwWindow::IsChild(const dwWindow& other) const {
    QWidget* w = Widget();
    QWidget* o = other.Widget();
    return w && o && o != w && w->isAncestorOf(o);
}

bool dwWindow::IsWindowUnicode() const { return Widget() != nullptr; }

// This and the following methods run the routine of similar name and drop its error, so callers
// see no trace of a failure.
void dwWindow::InvalidateRectangle(const dwRECT& rect, bool bErase) {
    InvalidateRect(rect, bErase);
    Err::Clear();
}

void dwWindow::InvalidateRegion(const dwRegion& region, bool bErase) {
    InvalidateRgn(region, bErase);
    Err::Clear();
}

void dwWindow::Scroll(qint32 XAmount, qint32 YAmount, const dwRECT* rect, const dwRECT* clip) {
    ScrollWindow(XAmount, YAmount, rect, clip);
    Err::Clear();
}

void dwWindow::ShowPopups() {
    ShowOwnedPopups(true);
    Err::Clear();
}

bool dwWindow::Flash(bool invert) {
    const bool result = FlashWindow(invert);
    Err::Clear();
    return result;
}

std::unique_ptr<dwWindow> dwWindow::ChildFromPoint(const dwPoint& point) {
    auto child = ChildWindowFromPoint(point);
    // The number must be read before Err::Clear resets it. A failure, such as a point at -1, -1
    // outside the window, gives null here, not the empty wrapper of ChildWindowFromPoint.
    const bool failed = Err::Number() != 0;
    Err::Clear();
    return failed ? nullptr : std::move(child);
}

}  // namespace DvLBL2
