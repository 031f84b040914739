#pragma once
// Device fonts for label text. The stored Japanese face names ("ＭＳ 明朝", "ＭＳ ゴシック",
// "ＭＳ Ｐゴシック", "MS UI Gothic") are drawn with the installed Noto CJK JP faces; the names stay as
// stored. The height is the font's pixel size, held to what 1 to 400 points give at the device's
// resolution.
#include <QString>
#include <QStringList>

class QFont;

namespace DvLBL2 {
class CStdFont;
}

namespace DvLBL2::basLogicalFont {

// A font handle of the handle table (the caller owns it); 0 when none can be made.
quint32 CreateLogicalFont(const QString& faceName, double size, bool bold, bool italic, bool underline, bool strikeOut,
                          qint16 charset, qint32 weight);
quint32 CreateLogicalStdFontIndirect(const CStdFont* font);
// The face name as the device font takes it: at most 31 CP932 bytes.
QString FaceName(const QString& name);
// Registers the substitutes of the stored face names (done by the first font made).
void RegisterSubstitutes();
// The stored face names that have substitutes, in the order above.
QStringList SubstitutedNames();
// The font lists of the designer: the system's families, then the substituted names it lacks.
QStringList FontListNames();

}  // namespace DvLBL2::basLogicalFont
