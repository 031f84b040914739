#include "label/state/CFont.h"

#include <cmath>

namespace DvLBL2 {

void CStdFont::SetBold(bool value) {
    if (bold_ == value)
        return;
    bold_ = value;
    weight_ = GetWeight(value);
    emit FontChanged(QStringLiteral("Bold"));
}

void CStdFont::SetCharset(qint16 value) {
    if (charset_ == value)
        return;
    charset_ = value;
    emit FontChanged(QStringLiteral("Charset"));
}

void CStdFont::SetItalic(bool value) {
    if (italic_ == value)
        return;
    italic_ = value;
    emit FontChanged(QStringLiteral("Italic"));
}

void CStdFont::SetName(const QString& value) {
    if (name_ == value)
        return;
    name_ = value;
    emit FontChanged(QStringLiteral("Name"));
}

void CStdFont::SetSIZE(double points) {
    if (!std::isfinite(points))
        return;
    const qint64 fixed = std::llround(points * 10000.0);
    if (size_ == fixed)
        return;
    size_ = fixed;
    emit FontChanged(QStringLiteral("Size"));
}

void CStdFont::SetStrikethrough(bool value) {
    if (strikethrough_ == value)
        return;
    strikethrough_ = value;
    emit FontChanged(QStringLiteral("Strikethrough"));
}

void CStdFont::SetUnderline(bool value) {
    if (underline_ == value)
        return;
    underline_ = value;
    emit FontChanged(QStringLiteral("Underline"));
}

void CStdFont::SetWeight(qint16 value) {
    if (weight_ == value)
        return;
    weight_ = value;
    bold_ = value > 550;
    emit FontChanged(QStringLiteral("Weight"));
}

}  // namespace DvLBL2
