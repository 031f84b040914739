#include "platform/ui/CursorGuard.h"

#include <QGuiApplication>

#include <optional>

namespace ScreenPointer {

namespace {

int current = vbDefault;
bool overrideActive = false;          // whether one override cursor of ours is on Qt's stack
std::optional<QCursor> customCursor;  // made on first use: a cursor needs the GUI application

bool HaveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

int Current() { return current; }

QCursor CursorOf(int pointer) {
    switch (pointer) {
    case vbCrosshair: return QCursor(Qt::CrossCursor);
    case vbIbeam: return QCursor(Qt::IBeamCursor);
    case vbSizePointer:
    case vbSizeAll: return QCursor(Qt::SizeAllCursor);
    case vbSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case vbSizeNS: return QCursor(Qt::SizeVerCursor);
    case vbSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case vbSizeWE: return QCursor(Qt::SizeHorCursor);
    case vbUpArrow: return QCursor(Qt::UpArrowCursor);
    case vbHourglass: return QCursor(Qt::WaitCursor);
    case vbNoDrop: return QCursor(Qt::ForbiddenCursor);
    case vbArrowHourglass: return QCursor(Qt::BusyCursor);
    case vbArrowQuestion: return QCursor(Qt::WhatsThisCursor);
    case vbCustom: return customCursor ? *customCursor : QCursor(Qt::ArrowCursor);
    default: return QCursor(Qt::ArrowCursor);
    }
}

void Set(int pointer) {
    current = pointer;
    if (!HaveGui())
        return;
    // Only our own entry on Qt's override stack is touched, so a drag's cursor stays intact.
    if (pointer == vbDefault) {
        if (overrideActive) {
            QGuiApplication::restoreOverrideCursor();
            overrideActive = false;
        }
        return;
    }
    if (overrideActive) {
        QGuiApplication::changeOverrideCursor(CursorOf(pointer));
    } else {
        QGuiApplication::setOverrideCursor(CursorOf(pointer));
        overrideActive = true;
    }
}

void SetCustomCursor(const QCursor& cursor) {
    customCursor = cursor;
    if (current == vbCustom)
        Set(vbCustom);
}

}  // namespace ScreenPointer

CursorGuard::CursorGuard(int pointer) : saved_(ScreenPointer::Current()) { ScreenPointer::Set(pointer); }

CursorGuard::~CursorGuard() { ScreenPointer::Set(saved_); }
