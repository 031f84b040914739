#include "common/basOptimizeForm.h"

#include "platform/base/basScreen.h"

#include <QWidget>

#include <cmath>

namespace basOptimizeForm {

namespace {

long StepLimit(float screenTwips, float twipsPerPixel) {
    return twipsPerPixel > 0 ? std::lround(screenTwips / twipsPerPixel) : 0;
}

// Grows one direction: first the outer size is set to the wanted size when smaller, then it grows a pixel
// at a time while the inner size is short of it, at most limit + 1 times.
void GrowDirection(QWidget* form, float wanted, float step, long limit, bool horizontal) {
    if (wanted <= 0 || step <= 0)
        return;
    auto outer = [&] { return (horizontal ? form->frameGeometry().width() : form->frameGeometry().height()) * step; };
    auto inner = [&] { return (horizontal ? form->width() : form->height()) * step; };
    auto growBy = [&](int pixels) {
        if (horizontal)
            form->resize(form->width() + pixels, form->height());
        else
            form->resize(form->width(), form->height() + pixels);
    };
    if (wanted > outer())
        growBy(static_cast<int>(std::lround((wanted - outer()) / step)));
    for (long i = 0; i <= limit && wanted > inner(); ++i) {
        const int before = horizontal ? form->width() : form->height();
        growBy(1);
        if ((horizontal ? form->width() : form->height()) == before)
            break;  // held by a maximum size: growing further cannot help
    }
}

}  // namespace

void FitClientSize(QWidget* form, float width, float height) {
    if (!form || (width < 0 && height < 0))
        return;
    const float tx = TwipsPerPixelX();
    const float ty = TwipsPerPixelY();
    GrowDirection(form, width, tx, StepLimit(basScreen::GetScreenWidth(), tx), true);
    GrowDirection(form, height, ty, StepLimit(basScreen::GetScreenHeight(), ty), false);
}

float TwipsPerPixelX() { return basScreen::TwipsPerPixelX(); }

float TwipsPerPixelY() { return basScreen::TwipsPerPixelY(); }

}  // namespace basOptimizeForm
