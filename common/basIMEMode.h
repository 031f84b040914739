#pragma once
// The input-method state of a window (see InputMethod for what Qt can express).
class QWidget;

namespace basIMEMode {

// 1 open, 2 and 3 closed, 4 hiragana, 5 full-width katakana, 6 half-width katakana, 7 full-width
// alphanumeric, 8 half-width alphanumeric; any other mode changes nothing. Nonzero on success, 0 for
// no window.
long SetIMEMode(QWidget* window, int mode);
// 1 when the input method of the window is open, 2 when it is closed or cannot be read.
int GetIMEStatus(const QWidget* window);

}  // namespace basIMEMode
