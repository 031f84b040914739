// The window half of the message-box service: the box as a QMessageBox, set into the service when a
// program that links the window controls starts (this file is always linked whole, see
// CMakeLists.txt), so that the service itself needs no window system.
#include "platform/base/MsgBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace MsgBox {
namespace {

QMessageBox::StandardButton qtButton(int result) {
    switch (result) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// Boxes show as windows only in a widget application on a platform with a screen, or on the
// offscreen platform when a test asks for them.
bool canShowWindow() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") && WindowsOffscreen())
        return true;
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

int showWindow(const Request& request, QWidget* owner) {
    QMessageBox box(owner);
    box.setWindowTitle(request.Title);
    box.setText(request.Prompt);
    switch (request.Buttons & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    const QList<int> all = ButtonsOf(request.Buttons);
    QMessageBox::StandardButtons set;
    for (int b : all)
        set |= qtButton(b);
    box.setStandardButtons(set);
    box.setDefaultButton(qtButton(DefaultAnswer(request.Buttons)));
    if (all.contains(vbCancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (all.size() == 1)
        box.setEscapeButton(qtButton(all.first()));
    const int clicked = box.exec();
    for (int b : all)
        if (clicked == qtButton(b))
            return b;
    return all.contains(vbCancel) ? vbCancel : all.last();
}

const bool windowBoxesSet = [] {
    SetWindowBoxes({&canShowWindow, &showWindow});
    return true;
}();

}  // namespace
}  // namespace MsgBox
