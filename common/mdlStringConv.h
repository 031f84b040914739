#pragma once
// Character conversion of typed values: every item value passes the string converter (StringCtrl)
// with the item's character class and byte limit, unless the user switched automatic conversion
// off and the caller does not force it. A later notice tells the user that something was changed.
#include <QString>

#include <functional>

class StringCtrl;

namespace mdlStringConv {

// Creates the converter afresh (dropping the current one).
void InitStringCtrl();
// Drops the converter (main window closing); the next conversion creates it again.
void ReleaseStringCtrl();
// The converter in use, or nullptr before the first conversion and after ReleaseStringCtrl.
StringCtrl* CurrentStringCtrl();

// text converted for the character class (0 = none) and cut to maxLength CP932 bytes (0 = none).
// When automatic conversion is off and force is false, the class is taken as 0 (the byte limit
// still applies). mode is passed on unchanged.
QString ConvertString(const QString& text, qint32 charClass, qint32 maxLength, qint32 mode, bool force);
// ConvertString(text, 0, 0, 1, false).
QString ConvertDefault(const QString& text);
// The converter's LastResult / LastDescription; 0 and "" without a converter.
qint32 GetLastResult();
QString GetLastDescription();

// The pending conversion notice: writers set it after a conversion that changed something; the
// main window clears it before a grid commit and shows the notice afterwards when it is set.
void SetConvertNoticePending(bool pending);
bool IsConvertNoticePending();
// Shows "文字の自動変換" with what the last conversion changed; nothing when it changed nothing.
void ShowConvertNotice();

// "007" -> "7", "00.5" -> "0.5", "0" stays "0".
QString TrimLeadingZeros(const QString& text);
// "1.500" -> "1.5", "100" -> "1", "0" -> "" (callers apply it to the fraction digits only).
QString TrimTrailingZeros(const QString& text);

// Whether automatic conversion is on. The default reads AutoConvert under Options (default 1);
// the main program sets the open task's own test (task settings) here. An empty hook restores the
// default.
using AutoConvertHook = std::function<bool()>;
void SetAutoConvertHook(AutoConvertHook hook);
bool IsAutoConvertOn();

}  // namespace mdlStringConv
