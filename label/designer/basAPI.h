#pragma once
// Two input helpers of the label library (nothing in the library calls them): the reading of the
// input method's last committed text, and half-width katakana widened.
#include <QString>

class QWidget;

namespace DvLBL2::basAPI {

// The reading of the window's last committed input-method result; the platform's input methods do
// not report readings, so this is the empty text, as for a window without an input context.
QString GetCompStr(QWidget* window);
// Half-width katakana written full-width, a following voiced or semi-voiced mark joined with its
// kana; every other character copied unchanged.
QString StrConv_KanaWide(const QString& text);

}  // namespace DvLBL2::basAPI
