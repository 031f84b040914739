#pragma once
// Labels whose text names a mnemonic ("&L") must have a buddy: without one the label draws the "&"
// itself and its key reaches nothing. The tests' window checks and the test driver's walk of every
// window ask the same question here.
#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

namespace LabelMnemonics {

// True when text marks a mnemonic: a single "&" before a character ("&&" is a drawn ampersand).
bool HasMnemonic(const QString& text);
// The text as a label with a buddy draws it: each mnemonic "&" dropped, "&&" drawn as "&".
QString WithoutMnemonic(QString text);
// A label that shows its text as it stands (no rich text).
bool IsPlainLabel(const QLabel* label);
// The texts of the plain labels below root that carry a mnemonic but have no buddy: the visible ones,
// or with hiddenToo every one (those of a wizard's other pages, say).
QStringList UndrawnMnemonics(QWidget* root, bool hiddenToo = false);

}  // namespace LabelMnemonics
