#pragma once
// Text boxes: selecting the whole text, key filters for number entry and the entry limit.
// Key filters take the typed character's code (a UTF-16 code) and set it to 0 to drop the key, with
// a beep. A text box is a QLineEdit, an editable QComboBox or a multi-line text edit.
class QWidget;

namespace basStandardCtrl {

// Selects the whole text (selection start 0, length = the text's length).
void SelectAllText(QWidget* textBox);
// Lets "0"-"9" and Backspace through; drops any other key.
void FilterDigitKey(QWidget* textBox, int& keyAscii);
// The character is narrowed to half width; digits and Backspace pass as narrowed; "-" passes only when
// the box holds no "-" or every "-" of the box lies inside the selection; any other key is dropped.
void FilterSignedIntegerKey(QWidget* textBox, int& keyAscii);
// The character is narrowed; "." passes under the one-only rule; another key above 32, or 8, 9, 10 or
// 13, passes only as a digit or Backspace; the remaining codes up to 32 (control keys such as copy and
// paste, and the space) pass unchanged.
void FilterDecimalKey(QWidget* textBox, int& keyAscii);
// The character is narrowed; "." and "-" each pass under the one-only rule; digits and Backspace pass;
// any other key is dropped.
void FilterSignedDecimalKey(QWidget* textBox, int& keyAscii);
// Limits the box to that many bytes of CP932 text (typed, pasted or dropped); a negative length is
// taken as 0, no limit. False when there is no box or it takes no single-line text.
bool LimitTextLength(QWidget* textBox, int length);

}  // namespace basStandardCtrl
