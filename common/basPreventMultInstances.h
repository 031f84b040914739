#pragma once
// One running instance per user and program. The first instance listens on a local socket named
// after the user and the program; a second start finds it there, asks it to bring its window to
// the front, and ends.
#include <QString>

class QWidget;

namespace basPreventMultInstances {

// Makes this process the instance that later starts find. program defaults to the application
// name (else the program file's name). False when another instance of the program already answers
// or the socket cannot be made.
bool StartInstanceGuard(const QString& program = QString());
void StopInstanceGuard();

// The window the guard brings to the front when another start asks; without one, the active window,
// else the first visible top-level window.
void SetMainWindow(QWidget* window);

// True when another instance of the program is listening (it may be too busy to answer).
bool IsPrevInstance(const QString& program = QString());

// The other running instance (its process id), 0 when none answers.
qint64 FindPrevInstanceWindow(const QString& program = QString());

// Brings a window of this process to the front: its last active pop-up (an open modal dialog), or
// the window itself; a minimised or maximised window is restored. False for no window.
bool ActivateWindow(QWidget* window);
// Asks the instance that FindPrevInstanceWindow found to bring its window to the front; True when
// it did.
bool ActivateWindow(qint64 instance, const QString& program = QString());

// FindPrevInstanceWindow, then ActivateWindow on it; False when no other instance runs.
bool ActivatePrevInstance(const QString& program = QString());

}  // namespace basPreventMultInstances
