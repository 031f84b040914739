#include "common/basDeviceBits.h"

#include <QGuiApplication>
#include <QScreen>

namespace basDeviceBits {

namespace {
int cachedDepth = 0;
}

int GetColorDepth() {
    if (cachedDepth < 1 && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            cachedDepth = screen->depth();
    }
    return cachedDepth;
}

}  // namespace basDeviceBits
