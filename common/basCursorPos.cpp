#include "common/basCursorPos.h"

#include "platform/base/basScreen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

namespace basCursorPos {

namespace {

CursorPosition RelativeTo(const QPoint& origin) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    const QPoint cursor = QCursor::pos();
    return {(cursor.x() - origin.x()) * TwipsPerPixelX(), (cursor.y() - origin.y()) * TwipsPerPixelY()};
}

}  // namespace

CursorPosition GetCursorPosTwips() { return RelativeTo(QPoint(0, 0)); }

CursorPosition GetCursorPosInWindow(const QWidget* window) {
    if (!window)
        return GetCursorPosTwips();
    const QWidget* topLevel = window->isWindow() ? window : nullptr;
    // A child widget has no frame of its own: its outer rectangle is its own rectangle on the screen.
    const QPoint origin = topLevel ? topLevel->frameGeometry().topLeft() : window->mapToGlobal(QPoint(0, 0));
    return RelativeTo(origin);
}

CursorPosition GetCursorPosInClient(const QWidget* window) {
    if (!window)
        return GetCursorPosTwips();
    return RelativeTo(window->mapToGlobal(QPoint(0, 0)));
}

bool MoveCursorTo(float, float) { return false; }

CursorClipRect GetCursorClipRect() { return {}; }

bool ClipCursorToRect(float, float, float, float) { return false; }

bool ReleaseCursorClip() { return false; }

float TwipsPerPixelX() { return basScreen::TwipsPerPixelX(); }

float TwipsPerPixelY() { return basScreen::TwipsPerPixelY(); }

}  // namespace basCursorPos
