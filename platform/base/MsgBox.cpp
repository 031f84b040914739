#include "platform/base/MsgBox.h"

#include <cstdio>

namespace MsgBox {
namespace {

MsgBox::Answerer& answerer() {
    static Answerer a;
    return a;
}

QList<Request>& log() {
    static QList<Request> l;
    return l;
}

bool& windowsOffscreen() {
    static bool shown = false;
    return shown;
}

WindowBoxes& windowBoxes() {
    static WindowBoxes boxes;
    return boxes;
}

}  // namespace

QList<int> ButtonsOf(int style) {
    switch (style & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int DefaultAnswer(int buttons) {
    QList<int> b = ButtonsOf(buttons);
    int index = (buttons & vbDefaultButton3) ? 2 : (buttons & vbDefaultButton2) ? 1 : 0;
    return b.value(index, b.first());
}

void SetAnswerer(Answerer a) { answerer() = std::move(a); }
void ClearAnswerer() { answerer() = nullptr; }

bool IsHeadless() {
    if (answerer())
        return true;
    return !windowBoxes().CanShow || !windowBoxes().Show || !windowBoxes().CanShow();
}

void SetWindowsOffscreen(bool shown) { windowsOffscreen() = shown; }
bool WindowsOffscreen() { return windowsOffscreen(); }

void SetWindowBoxes(const WindowBoxes& boxes) { windowBoxes() = boxes; }

const QList<Request>& Log() { return log(); }
void ClearLog() { log().clear(); }

int Show(const QString& prompt, int buttons, const QString& title, QWidget* owner, const QString& helpFile,
         long helpContext) {
    Request request{prompt, buttons, title, helpFile, helpContext};
    log().append(request);
    if (answerer())
        return answerer()(request);
    if (IsHeadless()) {
        std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(title), qUtf8Printable(prompt));
        return DefaultAnswer(buttons);
    }
    return windowBoxes().Show(request, owner);
}

}  // namespace MsgBox
