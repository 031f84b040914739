#include "common/basComboBox.h"

#include "platform/ui/ComboHelpers.h"
#include "platform/ui/EntryFilter.h"
#include "platform/base/basScreen.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace basComboBox {

namespace {
constexpr float kEntryMarginTwips = 120;
}

void FitDropDownWidth(QComboBox* combo, QWidget* form) {
    if (!combo || !form || combo->count() == 0)
        return;
    const float tx = TwipsPerPixelX();
    if (tx <= 0)
        return;
    const QFontMetrics metrics(form->font());
    const int margin = static_cast<int>(std::lround(kEntryMarginTwips / tx));
    int width = combo->width();
    for (int i = 0; i < combo->count(); ++i)
        width = std::max(width, metrics.horizontalAdvance(combo->itemText(i)) + margin);
    width = std::min(width, form->width());
    ComboHelpers::SetDropDownWidth(combo, width);
}

void SetDropDownRows(QComboBox* combo, int rows) { ComboHelpers::SetDropDownRows(combo, rows); }

bool LimitComboText(QWidget* combo, int length) {
    if (!qobject_cast<QComboBox*>(combo))
        return false;
    return EntryFilter::LimitBytes(combo, length < 0 ? 0 : length);
}

float TwipsPerPixelX() { return basScreen::TwipsPerPixelX(); }

}  // namespace basComboBox
