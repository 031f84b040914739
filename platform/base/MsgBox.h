#pragma once
// The one message-box service of the system. Programs show a dialog; tests and the test driver
// answer without a window: a scripted answer, or else the default button, with the text written
// to standard error. Buttons, icons and results use the run-time's familiar numbers.
#include <QList>
#include <QStringList>
#include <QString>

#include <functional>

class QWidget;

namespace MsgBox {

enum Style : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbApplicationModal = 0,
    vbSystemModal = 4096
};

enum Result : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7
};

struct Request {
    QString Prompt;
    int Buttons = vbOKOnly;
    QString Title;
    QString HelpFile;
    long HelpContext = 0;
};

// Shows a message box and returns the button chosen.
int Show(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString(), QWidget* owner = nullptr,
         const QString& helpFile = QString(), long helpContext = 0);

// The button a box of this style answers by default (Enter): the first, or the one vbDefaultButtonN names.
int DefaultAnswer(int buttons);

// Headless answering. With an answerer set, no window is shown: the answerer returns the result.
using Answerer = std::function<int(const Request&)>;
void SetAnswerer(Answerer answerer);
void ClearAnswerer();
// True when boxes are answered without a window (an answerer is set, the program has no window
// half, no widget application runs, or the platform is offscreen/minimal).
bool IsHeadless();
// Boxes shown as windows even on the offscreen platform (while no answerer is set), for tests that
// drive a box through its own buttons.
void SetWindowsOffscreen(bool shown);

// Whether SetWindowsOffscreen asked for windows on the offscreen platform.
bool WindowsOffscreen();
// The buttons a style shows, in order (vbOK for vbOKOnly).
QList<int> ButtonsOf(int style);

// The window half of the service, set at start by the window library (platform/ui): whether a box
// can be shown as a window now, and the box itself. Without it every box is answered without a
// window, so that a program of the core libraries alone loads no window system.
struct WindowBoxes {
    bool (*CanShow)() = nullptr;
    int (*Show)(const Request& request, QWidget* owner) = nullptr;
};
void SetWindowBoxes(const WindowBoxes& boxes);

// The caption of the window whose work shows boxes now (an import or export wizard, for its life): a
// box shown without a title of its own takes it, and so does the shared error box (basErrTrap) in
// place of the error's source, a library's name. Scopes nest; the innermost holds. caption is asked
// when a box is shown, so a window whose caption changes is named as it stands.
class CaptionScope {
public:
    explicit CaptionScope(std::function<QString()> caption);
    ~CaptionScope();
    CaptionScope(const CaptionScope&) = delete;
    CaptionScope& operator=(const CaptionScope&) = delete;
};
// The caption of the innermost scope ("" outside any).
QString ScopeCaption();

// Every box shown since the last ClearLog (tests read it).
const QList<Request>& Log();
void ClearLog();

}  // namespace MsgBox
