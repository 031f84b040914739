#include "platform/base/MsgBox.h"

#include <QPair>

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

// The captions of the scopes in force by their scope, the innermost last (boxes are shown by the
// window thread).
QList<QPair<const CaptionScope*, std::function<QString()>>>& captions() {
    static QList<QPair<const CaptionScope*, std::function<QString()>>> c;
    return c;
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

CaptionScope::CaptionScope(std::function<QString()> caption) { captions().append({this, std::move(caption)}); }

CaptionScope::~CaptionScope() {
    captions().removeIf([this](const auto& scope) { return scope.first == this; });
}

QString ScopeCaption() { return captions().isEmpty() ? QString() : captions().last().second(); }

int Show(const QString& prompt, int buttons, const QString& given, QWidget* owner, const QString& helpFile,
         long helpContext) {
    const QString title = given.isEmpty() ? ScopeCaption() : given;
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
