#include "label/render/basLogicalFont.h"

#include "label/gdi/GdiHandles.h"
#include "label/state/CFont.h"
#include "platform/base/Cp932.h"

#include <QFont>
#include <QFontDatabase>

#include <cmath>

namespace DvLBL2::basLogicalFont {

namespace {
// The largest pixel height made: 400 points at 1200 dots per inch.
constexpr int kMaxPixels = 400 * 1200 / 72;
}  // namespace

QStringList SubstitutedNames() {
    return {QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ Ｐゴシック"),
            QStringLiteral("MS UI Gothic")};
}

void RegisterSubstitutes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const QString& name : SubstitutedNames())
        QFont::insertSubstitution(name, name == QStringLiteral("ＭＳ 明朝") ? QStringLiteral("Noto Serif CJK JP")
                                                                            : QStringLiteral("Noto Sans CJK JP"));
}

QStringList FontListNames() {
    QStringList names = QFontDatabase::families();
    for (const QString& name : SubstitutedNames())
        if (!names.contains(name))
            names << name;
    return names;
}

QString FaceName(const QString& name) { return Cp932::LeftBytes(name, 31); }

quint32 CreateLogicalFont(const QString& faceName, double size, bool bold, bool italic, bool underline, bool strikeOut,
                          qint16 /*charset*/, qint32 weight) {
    RegisterSubstitutes();
    if (!std::isfinite(size))
        return 0;
    const int height = static_cast<int>(std::clamp(std::nearbyint(size), 1.0, double(kMaxPixels)));
    QFont font(FaceName(faceName));
    font.setPixelSize(height);
    const int w = weight != 0 ? weight : (bold ? 700 : 400);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(w, 1, 1000)));
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    Gdi::Object o;
    o.Type = Gdi::OBJ_FONT;
    o.Font = font;
    return Gdi::AddObject(o);
}

quint32 CreateLogicalStdFontIndirect(const CStdFont* font) {
    if (!font)
        return 0;
    return CreateLogicalFont(font->Name(), font->SIZE(), font->Bold(), font->Italic(), font->Underline(),
                             font->Strikethrough(), font->Charset(), font->Weight());
}

}  // namespace DvLBL2::basLogicalFont
