#include "label/gdi/dwWindow.h"

#include "label/gdi/dwDeviceContext.h"
#include "label/gdi/dwErrors.h"
#include "platform/base/ErrObject.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace DvLBL2 {

namespace {

QHash<quint32, QPointer<QWidget>>& Windows() {
    static QHash<quint32, QPointer<QWidget>> windows;
    return windows;
}

const char* const kKeptImage = "dvKeptImage";

}  // namespace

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

void dwWindow::SetKeptImage(QWidget* widget, QImage* image) {
    if (widget)
        widget->setProperty(kKeptImage, QVariant::fromValue(reinterpret_cast<quintptr>(image)));
}

QImage* dwWindow::KeptImageOf(QWidget* widget) {
    return widget ? reinterpret_cast<QImage*>(widget->property(kKeptImage).value<quintptr>()) : nullptr;
}

bool dwWindow::NeedHandle() const {
    if (hwnd_)
        return true;
    Raise(dwErrors::kUninitialized);
    return false;
}

void dwWindow::Raise(int code) const { dwErrors::RaiseError(code, QStringLiteral("dwWindow")); }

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

void dwWindow::AttachForeground() {
    hwnd_ = 0;
    QWidget* active = QApplication::activeWindow();
    if (!active)
        return Raise(dwErrors::kUninitialized);
    hwnd_ = HandleOf(active);
    CachePlacement();
}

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

void dwWindow::UpdateWindow() {
    if (!NeedHandle())
        return;
    if (QWidget* w = Widget())
        w->repaint();
    else
        Raise();
}

void dwWindow::CloseWindow() {
    if (!NeedHandle())
        return;
    if (QWidget* w = Widget())
        w->showMinimized();
    else
        Raise();
}

void dwWindow::DestroyWindow() {
    if (!NeedHandle())
        return;
    if (QWidget* w = Widget())
        w->deleteLater();
    else
        Raise();
}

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
    w->resize(std::max(0, nWidth), std::max(0, nHeight));
    if (bRepaint)
        w->update();
}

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

bool dwWindow::IsWindow() const { return Widget() != nullptr; }
bool dwWindow::IsWindowEnabled() const { return Widget() && Widget()->isEnabled(); }
bool dwWindow::IsWindowVisible() const { return Widget() && Widget()->isVisible(); }
bool dwWindow::IsIconic() const { return Widget() && Widget()->isMinimized(); }
bool dwWindow::IsZoomed() const { return Widget() && Widget()->isMaximized(); }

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

}  // namespace DvLBL2
