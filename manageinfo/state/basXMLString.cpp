/*
 * Puts the library's own settings and one special spelling in front of the data check's string
 * rules; everything else is passed on to them.
 */
#include "manageinfo/state/basXMLString.h"

#include "common/basRegCtrl2.h"
#include "datacheck/engine/basXMLString.h"
#include "platform/base/Cp932.h"
#include "platform/base/VbVal.h"

namespace DvMNINF2::basXMLString {

namespace {

// As a signed 16-bit value this is -30845, the form in which callers pass codes.
constexpr qint16 kKabushikiKaisha = qint16(0x8783);

QString KabushikiKaisha() { return Cp932::Decode(QByteArray("\x87\x83", 2)); }

bool AutoConvertOn() {
    const QVariant setting =
        basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"), QStringLiteral("AutoConvert"), 1);
    // The default 1 counts as on; a value that reads as 0 switches the conversion off.
    return VbVal::ValOf(setting) != 0;
}

}  // namespace

QString CorrectString(const QString& text, int stringClass, qint32 maxBytes) {
    if (!AutoConvertOn())
        return maxBytes != 0 ? Cp932::LeftBytes(text, maxBytes) : text;
    // Replaced before the shared corrector runs, so that it never meets the ligature and its byte
    // limit counts the 4 bytes of "K.K." instead of 2.
    QString source = text;
    // Classes 5 and 6 replace machine-dependent characters; ours spells the one ligature apart.
    if (stringClass == 5 || stringClass == 6)
        source.replace(KabushikiKaisha(), GetReplaceString(kKabushikiKaisha));
    return DvDCD2::basXMLString::CorrectString(source, stringClass, maxBytes);
}

QString GetReplaceString(qint16 code) {
    if (code == kKabushikiKaisha)
        return QStringLiteral("K.K.");
    return DvDCD2::basXMLString::GetReplaceString(code);
}

}  // namespace DvMNINF2::basXMLString
