#include "platform/base/basScreen.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>

namespace basScreen {

namespace {

constexpr float kTwipsPerInch = 1440.0f;

QScreen* Screen() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}

float TwipsPerPixel(double dotsPerInch) {
    return dotsPerInch > 0 ? static_cast<float>(kTwipsPerInch / dotsPerInch) : 0.0f;
}

}  // namespace

float GetScreenWidth() {
    QScreen* screen = Screen();
    return screen ? GetScreenPixelWidth() * TwipsPerPixel(screen->logicalDotsPerInchX()) : 0.0f;
}

float GetScreenHeight() {
    QScreen* screen = Screen();
    return screen ? GetScreenPixelHeight() * TwipsPerPixel(screen->logicalDotsPerInchY()) : 0.0f;
}

int GetScreenPixelWidth() {
    QScreen* screen = Screen();
    return screen ? screen->geometry().width() : 0;
}

int GetScreenPixelHeight() {
    QScreen* screen = Screen();
    return screen ? screen->geometry().height() : 0;
}

float TwipsPerPixelX() {
    QScreen* screen = Screen();
    return screen ? TwipsPerPixel(screen->logicalDotsPerInchX()) : 0.0f;
}

float TwipsPerPixelY() {
    QScreen* screen = Screen();
    return screen ? TwipsPerPixel(screen->logicalDotsPerInchY()) : 0.0f;
}

float TwipsPerPixelXOfDC(const QPaintDevice* device) { return device ? TwipsPerPixel(device->logicalDpiX()) : 0.0f; }

float TwipsPerPixelYOfDC(const QPaintDevice* device) { return device ? TwipsPerPixel(device->logicalDpiY()) : 0.0f; }

float GetDpiScaleX(const QPaintDevice* device) {
    if (device)
        return device->logicalDpiX() / 96.0f;
    QScreen* screen = Screen();
    return screen ? static_cast<float>(screen->logicalDotsPerInchX() / 96.0) : 0.0f;
}

float GetDpiScaleY(const QPaintDevice* device) {
    if (device)
        return device->logicalDpiY() / 96.0f;
    QScreen* screen = Screen();
    return screen ? static_cast<float>(screen->logicalDotsPerInchY() / 96.0) : 0.0f;
}

}  // namespace basScreen
