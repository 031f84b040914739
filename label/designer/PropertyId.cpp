#include "label/designer/PropertyId.h"

namespace DvLBL2 {

namespace {

const QLatin1String kIdPrefix("ID");
constexpr int kIdDigits = 4;

}  // namespace

bool IsLayoutRow(PropertyId id) {
    switch (id) {
    case PropertyId::LayoutName:
    case PropertyId::PaperSize:
    case PropertyId::Orientation:
    case PropertyId::PageCount:
    case PropertyId::SheetHeight:
    case PropertyId::SheetWidth:
    case PropertyId::LayoutComment: return true;
    default: return false;
    }
}

PropertyId PropertyIdOf(const QString& text) {
    if (text.size() != kIdPrefix.size() + kIdDigits || !text.startsWith(kIdPrefix))
        return PropertyId::None;
    int value = 0;
    for (const QChar c : text.mid(kIdPrefix.size())) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return PropertyId::None;
        value = value * 10 + (c.unicode() - '0');
    }
    return static_cast<PropertyId>(value);
}

QString PropertyIdText(PropertyId id) {
    return kIdPrefix + QStringLiteral("%1").arg(static_cast<int>(id), kIdDigits, 10, QLatin1Char('0'));
}

}  // namespace DvLBL2
