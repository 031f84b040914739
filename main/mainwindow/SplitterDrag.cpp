#include "main/mainwindow/SplitterDrag.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

#include "main/mainwindow/USplitterControl.h"

namespace DvD20 {

bool SplitterDrag::Limit(Bar bar, const Frame& f, double p, double* position) {
    const double SW = f.InnerWidth, SH = f.InnerHeight, SB = f.StatusBarHeight, FH = f.FolderViewHeight;
    switch (bar) {
    case uvsCenter:
        if (SW / 2 < 75)
            return false;
        *position = p > SW - 75 ? SW - 75 : p < 3000 ? 3000 : p;
        return true;
    case uhsCenter: {
        if ((SH - 60 - SB) / 2 < 75)
            return false;
        const double upper = SH - 60 - SB - 630 - 60;
        const double lower = 2 * f.DocViewHeight;
        *position = p > upper ? upper : p < lower ? lower : p;
        return true;
    }
    case uhsBottom: {
        const double upper = std::max(SH - SB - 60 - 1020, 0.0);
        const double lower = std::min((SH - SB) / 2, upper);
        *position = p > upper ? upper : p < lower ? lower : p;
        return true;
    }
    case uhsFolder:
        if (FH / 2 < 1020)
            return false;
        *position = p > FH - 1020 ? FH - 1020 : p < 1020 ? 1020 : p;
        return true;
    }
    return false;
}

double SplitterDrag::StoredSize(Bar bar, const Frame& f, double position) {
    const double SW = f.InnerWidth, SH = f.InnerHeight, SB = f.StatusBarHeight, FH = f.FolderViewHeight;
    switch (bar) {
    case uvsCenter: return std::max(std::min(position, std::max(SW - 60, 0.0)), 0.0);
    case uhsCenter: return std::max(std::min(position, std::max(SH - 60 - SB, 0.0)), 0.0);
    case uhsBottom: {
        const double C = SH - SB;
        const double d = std::max(C - 60 - 75, 0.0);
        const double e = std::min(C / 2, d);
        const double b = std::min(position, d);
        return std::max(C - std::max(e, b), 0.0);
    }
    case uhsFolder: {
        double size = FH - position;
        if (size > FH - 1020)
            size = FH - 1020;
        if (size < 1020)
            size = 1020;
        return size;
    }
    }
    return 0;
}

double SplitterDrag::BarPosition(Bar bar, const USplitterControl* control) {
    if (!control)
        return 0;
    const double t = control->TwipsPerPixel();
    return bar == uvsCenter ? control->x() * t : control->y() * t;
}

void SplitterDrag::SetBarPosition(Bar bar, USplitterControl* control, double position) {
    const double t = control ? control->TwipsPerPixel() : 0;
    if (t <= 0)
        return;  // carry on without moving
    const int pixels = int(std::lround(position / t));
    if (bar == uvsCenter)
        control->move(pixels, control->y());
    else
        control->move(control->x(), pixels);
}

void SplitterDrag::Press(Bar bar, USplitterControl* control, double pointer, const Frame& frame) {
    m_grabOffset = pointer;
    if (control)
        control->raise();
    m_dragging = true;
    if (control && bar != uhsFolder)
        control->SetLineVisible(true);
    Move(bar, control, pointer, frame);
}

void SplitterDrag::Move(Bar bar, USplitterControl* control, double pointer, const Frame& frame) {
    if (!m_dragging || !control)
        return;
    const double wanted = pointer + BarPosition(bar, control) - m_grabOffset;
    double position = 0;
    if (!Limit(bar, frame, wanted, &position))
        return;
    SetBarPosition(bar, control, position);
    if (QWidget* window = control->window())
        window->update();
}

bool SplitterDrag::Release(Bar bar, USplitterControl* control, const Frame& frame, double* storedSize) {
    if (bar == uhsBottom && !m_dragging)
        return false;
    *storedSize = StoredSize(bar, frame, BarPosition(bar, control));
    if (control && bar != uhsFolder)
        control->SetLineVisible(false);
    m_dragging = false;
    return true;
}

}  // namespace DvD20
