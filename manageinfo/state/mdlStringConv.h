#pragma once
// The library's character conversion: the shared converter, with the automatic-conversion test taken
// from this library's task (mdlDv1DB::IsAutoConvertOn) instead of the shared hook, which this library
// never sets.
#include <QString>

namespace DvMNINF2::mdlStringConv {

// Creates the shared converter afresh.
void InitStringCtrl();
void ReleaseStringCtrl();
// text converted for charClass and cut to maxLength CP932 bytes; charClass is taken as 0 when the
// automatic conversion is off and force is false. The text comes back unchanged without a converter.
QString ConvertString(const QString& text, qint32 charClass, qint32 maxLength, qint32 mode = 1, bool force = false);
// What the last conversion changed; "" when nothing.
QString GetLastDescription();
// The notice "文字の自動変換" with the last conversion's description; nothing when it is empty.
void ShowConvertNotice();
// The same notice for a description kept from an earlier conversion.
void ShowConvertNotice(const QString& description);

}  // namespace DvMNINF2::mdlStringConv
