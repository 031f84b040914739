#pragma once
// The typed line of the code pickers: the line a picker shows under its lists for a code the lists
// lack, and the form checks a typed code must pass before it is taken as a picked one would be.
#include <QString>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace TypedCode {

// The line's widgets: its label ("lblTyped") above its input ("txtCode", the label's buddy), so that the
// input keeps the dialog's width in the narrow pickers.
QVBoxLayout* MakeLine(QWidget* parent, const QString& text, QLabel*& label, QLineEdit*& edit);

// The line's text: the plain label ("一覧にない<what>(&T):"), or, over an empty list, one that says so
// and names the list as the user knows it: the caption of the picker that shows it.
QString LineText(const QString& typedLabel, bool listEmpty, const QString& listName);
// The message when text is not a code of `digits` half-width digits, or "".
QString DigitsMessage(const QString& text, int digits, const QString& what);
// The message when text is no orderer code (half-width digits, at most 10), or "".
QString OrdererMessage(const QString& text);

}  // namespace TypedCode
