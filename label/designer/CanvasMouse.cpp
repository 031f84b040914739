// Mouse editing on the canvas: click to select (Shift toggles), a band on empty canvas selects or,
// with an insert tool, draws a new item; a drag moves the selection (Ctrl duplicates it), a grab mark
// resizes an item or moves a line end, a second click on the current label edits its text, the
// right button shows the pop-up menu, a double click the property window.
#include "label/designer/frmDesign.h"

#include "label/designer/DesignUnits.h"
#include "label/state/DesignerPictures.h"
#include "label/designer/DesignerState.h"
#include "label/designer/basDesign.h"
#include "label/designer/basSelectControl.h"
#include "label/state/LibraryState.h"
#include "label/designer/basCtrlForm.h"

#include <QApplication>
#include <QScrollArea>
#include <QTimer>

#include <cmath>

namespace DvLBL2 {

// x and y are canvas twips; Q and press_ are the same point divided by the zoom, in sheet
// coordinates. The grab marks are tried first, then the items, and only a miss on both starts a
// band. This sets at most one of resizing_, moving_ and rubberBand_, which the move and release
// handlers then follow.
void frmDesign::picEdit_MouseDown(Qt::MouseButton button, int shift, double x, double y) {
    if (button != Qt::LeftButton || !layoutOpen_ || !(zoom_ > 0))
        return;
    DesignerState::ActiveDesigner = this;
    CurrentLayoutName = tag_;
    press_.X = Whole(x / zoom_);
    press_.y = Whole(y / zoom_);
    const QPointF Q(x / zoom_, y / zoom_);
    lastQ_ = Q;
    pressed_ = true;
    // The mark test takes the canvas point and GetHandle below takes the sheet point, matching the
    // coordinates each is kept in.
    if (auto grab = InGrab(x, y)) {
        currentHandle_ = grab;
        resizing_ = true;
        // The stretch runs once at the press itself, so the outline already holds this item's
        // geometry if the button is released without a move. The release applies whatever outline
        // it finds.
        if (grab->source().Kind() == kKindLine)
            LineStretching(shift, Q.x(), Q.y());
        else
            RgnStretching(Q.x(), Q.y());
        DesignerState::CurrentItem = grab->source();
        basDesign::SetPrptDispType();
        if (DesignerState::PropertyWindowShown)
            basCtrlForm::ShowPropertyForm();
        if (DesignerState::CurrentItemKind == kKindLabel || DesignerState::CurrentItemKind == kKindData)
            SetTlbFont();
        SetTlbXYWidthHeight();
        basDesign::CrearAddMode();
        return;
    }
    const auto h = GetHandle(Q.x(), Q.y());
    if (currentHandle_) {
        if (!h || !directLabelEdit_) {
            // A press on the label whose handle is already current starts text editing, however
            // long ago the first click was. No drag flag is set, and pressed_ is cleared so that
            // the release does not end a band.
            currentHandle_.reset();
        } else if (h == currentHandle_ && h->source().Kind() == kKindLabel) {
            pressed_ = false;
            BeginEditLabel(h->source().As<CLabelPrintStyle>());
            return;
        } else {
            currentHandle_.reset();
        }
    }
    currentHandle_ = h;
    if (!h) {
        // With Shift or Ctrl held the selection survives a press on empty canvas, so a band can
        // add to it.
        if (shift == 0) {
            basSelectControl::ClearContolSelectAll(CurrentLayoutName, CurrentPage());
            Repaint();
        }
        DesignerState::CurrentItemKind = 0;
        if (DesignerState::PropertyWindowShown)
            basCtrlForm::ShowPropertyForm();
        InitSelCtrlRgn();
        SetTlbXYWidthHeight();
        rubberBand_ = true;
        return;
    }
    const ItemRef item = h->source();
    const bool s = item.Selected();
    // A plain press on an already selected item keeps the whole selection, so that several items
    // can be dragged together. Ctrl alone changes nothing here, which leaves the selection ready
    // to be duplicated.
    if (shift == 0) {
        if (!s) {
            basSelectControl::ClearContolSelectAll(CurrentLayoutName, CurrentPage());
            item.SetSelected(true);
        }
    } else if (shift & 1) {
        item.SetSelected(!s);
    }
    // The outline gets its size here. During the drag only its position is changed, so without
    // this step a wrong or old size would be moved about.
    if (CalcSelCtrlRgn()) {
        picEdit->shSelect = DesignCanvas::Outline::Solid;
        picEdit->shSelectRect = QRectF(selRgn_.Left * zoom_, selRgn_.Top * zoom_,
                                       (selRgn_.Right - selRgn_.Left) * zoom_, (selRgn_.Bottom - selRgn_.Top) * zoom_);
        picEdit->update();
    }
    // The lock only stops the drag; selecting still works.
    if (!DesignerState::ControlLock)
        moving_ = true;
    if (item.Selected()) {
        DesignerState::CurrentItem = item;
        basDesign::SetPrptDispType();
    } else {
        // Shift has just taken the item out of the selection, or Ctrl was pressed on an unselected
        // one. The first handle still selected becomes current, if there is one.
        DesignerState::CurrentItemKind = 0;
        currentHandle_ = GetSelHandleFirst();
        if (currentHandle_) {
            DesignerState::CurrentItem = currentHandle_->source();
            basDesign::SetPrptDispType();
        }
    }
    if (DesignerState::PropertyWindowShown)
        basCtrlForm::ShowPropertyForm();
    if (DesignerState::CurrentItemKind == kKindLabel || DesignerState::CurrentItemKind == kKindData)
        SetTlbFont();
    SetTlbXYWidthHeight();
    basDesign::CrearAddMode();
    Repaint();
    MnuTlbSts();
}

void frmDesign::picEdit_MouseMove(Qt::MouseButtons buttons, int shift, double x, double y) {
    if (closing_ || !layoutOpen_ || !(zoom_ > 0))
        return;
    const QPointF Q(x / zoom_, y / zoom_);
    lastQ_ = Q;
    if (buttons & Qt::LeftButton) {
        const double sx = ScrollX(), sy = ScrollY(), vw = ViewWidth(), vh = ViewHeight();
        // Scrolling starts 500 twips before the right edge but only beyond the other three. With a
        // view from 0 to 6000, x = 5600 gives a horizontal step of 100. Back inside, the steps are
        // 0 while the timer may still run; it is stopped by the release or by a move without the
        // left button.
        autoScrollX_ = 0;
        autoScrollY_ = 0;
        if (x + 500 >= sx + vw)
            autoScrollX_ = static_cast<float>(x + 500 - (sx + vw));
        else if (x < sx)
            autoScrollX_ = static_cast<float>(x - sx);
        if (y > sy + vh)
            autoScrollY_ = static_cast<float>(y - (sy + vh));
        else if (y < sy)
            autoScrollY_ = static_cast<float>(y - sy);
        if (autoScrollX_ != 0 || autoScrollY_ != 0)
            Timer1->start();
    } else {
        Timer1->stop();
    }
    const double cw = CW(), ch = CH(), z = zoom_;
    if (resizing_) {
        if (currentHandle_ && currentHandle_->source().Kind() == kKindLine)
            LineStretching(shift, Q.x(), Q.y());
        else
            RgnStretching(Q.x(), Q.y());
        return;
    }
    if (moving_) {
        // selRgn_ stays as it was at the press, so every move is worked out from the start and
        // rounding does not add up.
        const double l = selRgn_.Left, t = selRgn_.Top, r = selRgn_.Right, b = selRgn_.Bottom;
        double NL = l + Q.x() - press_.X, NT = t + Q.y() - press_.y;
        NL = std::max(NL, 90.0);
        NT = std::max(NT, 90.0);
        // The selection keeps 90 from the sheet's edges. For a 2000 wide selection on a 10000 wide
        // sheet, a wanted left of 9000 becomes 10000 - 90 - 2000 = 7910. This limit comes after
        // the lower one and wins when the selection is too large for both.
        if (NL + (r - l) > cw - 90)
            NL = cw - 90 - (r - l);
        if (NT + (b - t) > ch - 90)
            NT = ch - 90 - (b - t);
        // Shift keeps the axis with the larger shift and puts the other back to its start. The
        // shifts are compared after the limits above, so an axis held at the edge counts with what
        // it really moved.
        if (shift & 1) {
            if (std::abs(NL - l) > std::abs(NT - t))
                NT = t;
            else
                NL = l;
        }
        picEdit->shSelect = DesignCanvas::Outline::Solid;
        picEdit->shSelectRect.moveTo(NL * z, NT * z);
        picEdit->update();
        return;
    }
    if (rubberBand_) {
        // A new item must stay 90 inside the sheet, while a selection band may reach its edge. The
        // inner std::max keeps the upper bound from falling below the lower one on a tiny sheet,
        // which std::clamp does not allow.
        const double m = DesignerState::InsertKind != 0 ? 90 : 0;
        const double gx = std::clamp(Q.x(), m, std::max(m, cw - m)), gy = std::clamp(Q.y(), m, std::max(m, ch - m));
        const double px = press_.X, py = press_.y;
        const double left = Q.x() < px ? gx : px, top = Q.y() < py ? gy : py;
        const double X = std::abs(gx - px), Y = std::abs(gy - py);
        switch (DesignerState::InsertKind) {
        case kKindLine: {
            double ex = gx, ey = gy;
            if (shift & 1) {
                if (std::abs(gx - px) > std::abs(gy - py))
                    ey = py;
                else
                    ex = px;
            }
            picEdit->linSelectFrom = QPointF(px * z, py * z);
            picEdit->linSelectTo = QPointF(ex * z, ey * z);
            picEdit->linSelectShown = true;
            break;
        }
        case kKindCir: {
            auto sheet = EditSheet();
            const double W = sheet ? sheet->SIZE.cx : cw, H = sheet ? sheet->SIZE.cy : ch;
            picEdit->linSelectFrom = QPointF(px * z, py * z);
            picEdit->linSelectTo = QPointF(gx * z, gy * z);
            picEdit->linSelectShown = true;
            double r = std::nearbyint(std::hypot(gx - px, gy - py));
            // The press point is the centre, and the radius is cut to the nearest margin. On a
            // 10000 by 8000 sheet, dragging 3000 from (1000, 2000) gives 910, the room on the
            // left. A press inside the margin can make a term negative, hence the floor of 0
            // below.
            r = std::min({r, std::abs(py - m), H - py - m, std::abs(px - m), W - px - m});
            r = std::max(r, 0.0);
            picEdit->shSelect = DesignCanvas::Outline::Circle;
            picEdit->shSelectRect = QRectF((px - r) * z, (py - r) * z, 2 * r * z, 2 * r * z);
            DesignerState::DrawnRadius = static_cast<qint32>(r);
            break;
        }
        case 0:
            picEdit->shSelect = DesignCanvas::Outline::Dotted;
            picEdit->shSelectRect = QRectF(left * z, top * z, X * z, Y * z);
            break;
        default:
            picEdit->shSelect = DesignCanvas::Outline::Solid;
            // The shown box is at least 100 by 100, however short the drag.
            picEdit->shSelectRect = QRectF(left * z, top * z, std::max(X, 100.0) * z, std::max(Y, 100.0) * z);
            break;
        }
        picEdit->update();
        return;
    }
    if (hoverGuard_)
        return;
    // processEvents can deliver another mouse move and enter this method again; the guard makes
    // such nested calls return before the hover test.
    hoverGuard_ = true;
    QCoreApplication::processEvents();
    // Over a grab mark the cursor is left alone here.
    if (!InGrab(x, y)) {
        if (GetHandle(Q.x(), Q.y()))
            picEdit->setCursor(DesignerState::ControlLock ? DesignerPictures::Pointer(QStringLiteral("MOVE_LOCK"))
                                                          : QCursor(Qt::SizeAllCursor));
        else
            picEdit->unsetCursor();
    }
    hoverGuard_ = false;
}

void frmDesign::picEdit_MouseUp(Qt::MouseButton button, int shift, double x, double y) {
    Timer1->stop();
    if (!layoutOpen_ || !(zoom_ > 0))
        return;
    if (button == Qt::RightButton) {
        CalcSelCtrlRgn();
        ssActTlb->PopupMenu(QStringLiteral("IDM_MNUPOPUP1"));
        return;
    }
    if (button != Qt::LeftButton)
        return;
    const bool wasPressed = pressed_;
    pressed_ = false;
    const QPointF Q(x / zoom_, y / zoom_);
    const double z = zoom_;
    // The outline state is copied before it is hidden, because the branches below still need to
    // know what the drag showed and where.
    const DesignCanvas::Outline outline = picEdit->shSelect;
    const QRectF outlineRect = picEdit->shSelectRect;
    const bool lineShown = picEdit->linSelectShown;
    const QPointF lineFrom = picEdit->linSelectFrom, lineTo = picEdit->linSelectTo;
    picEdit->shSelect = DesignCanvas::Outline::Hidden;
    picEdit->linSelectShown = false;
    picEdit->update();
    if (resizing_) {
        resizing_ = false;
        if (!currentHandle_) {
            MnuTlbSts();
            return;
        }
        if (currentHandle_->source().Kind() == kKindLine) {
            // LinStAfterStretch takes the new ends from these canvas fields and not from
            // arguments; RgnAfterStretch does the same with shSelectRect.
            picEdit->linSelectShown = lineShown;
            picEdit->linSelectFrom = lineFrom;
            picEdit->linSelectTo = lineTo;
            LinStAfterStretch();
        } else {
            picEdit->shSelectRect = outlineRect;
            RgnAfterStretch();
        }
        SetTlbXYWidthHeight();
        LayoutChanged = true;
        return;
    }
    if (moving_) {
        moving_ = false;
        if (shift & 2) {
            // The copy's offset comes from the pointer itself, not from the outline held inside
            // the margins. Shift with Ctrl keeps only the larger direction.
            double ox = Q.x() - press_.X, oy = Q.y() - press_.y;
            if (shift == 3) {
                if (std::abs(ox) > std::abs(oy))
                    oy = 0;
                else
                    ox = 0;
            }
            fncCopy();
            fncFukusha(static_cast<float>(ox), static_cast<float>(oy));
        } else if (outline != DesignCanvas::Outline::Hidden) {
            // The move is in canvas twips, the outline's position less the scaled old region. It
            // has to be taken before CalcSelCtrlRgn renews selRgn_. The undo values are divided by
            // the zoom again: at zoom 2, a move of 600 is noted as 300.
            const double xMove = outlineRect.left() - selRgn_.Left * z, yMove = outlineRect.top() - selRgn_.Top * z;
            QList<ItemRef> moved;
            const bool done = MoveControl(selRgn_, xMove, yMove, Movexmax(), Moveymax(), 0, 0, &moved);
            undoX_ = done ? Whole(xMove / z) : 0;
            undoY_ = done ? Whole(yMove / z) : 0;
            // The undo fields, undoRect_ with the region after the move among them, are filled
            // before Save_UndoFile is called.
            undoTouched_ = moved;
            CalcSelCtrlRgn();
            undoRect_.CopyRect(selRgn_);
            Save_UndoFile(QStringLiteral("move"));
            Repaint();
            LayoutChanged = true;
            if (DesignerState::PropertyWindowShown)
                basCtrlForm::ShowPropertyForm();
        }
        SetTlbXYWidthHeight();
        return;
    }
    if (!rubberBand_ || !wasPressed)
        return;
    rubberBand_ = false;
    dwRECT R;
    if (DesignerState::InsertKind == kKindLine) {
        // A line keeps its direction, so Right may be less than Left here.
        R.SetRect(Whole(lineFrom.x() / z), Whole(lineFrom.y() / z), Whole(lineTo.x() / z), Whole(lineTo.y() / z));
    } else if (outline != DesignCanvas::Outline::Hidden) {
        const qint32 left = Whole(outlineRect.left() / z), top = Whole(outlineRect.top() / z);
        R.SetRect(left, top, Whole(left + outlineRect.width() / z), Whole(top + outlineRect.height() / z));
    } else {
        // No drag: the band runs from the press point to the release point.
        R.SetRect(press_.X, press_.y, Whole(Q.x()), Whole(Q.y()));
    }
    if (DesignerState::InsertKind != 0) {
        const bool tooSmall = std::abs(R.Right - R.Left) <= 99 && std::abs(R.Bottom - R.Top) <= 99;
        // The shown box is never under 100, so a short drag is recognised by the pointer's travel.
        // Both directions must be short in either test, which lets a long horizontal line pass
        // with no height.
        const bool tooClose = std::abs(press_.X - Q.x()) < 100 && std::abs(press_.y - Q.y()) < 100;
        // Without any drag no outline was shown, and the line ends may be left from an earlier
        // one; nothing is inserted then.
        if (tooSmall || tooClose || (!lineShown && outline == DesignCanvas::Outline::Hidden)) {
            MnuTlbSts();
            return;
        }
        const ItemRef item = basDesign::AddControl(this, R.Left, R.Top, R.Right, R.Bottom, 1);
        if (item) {
            item.SetSelected(true);
            currentHandle_ = AddHandle(item, true);
            DesignerState::CurrentItem = item;
            DesignerState::CurrentItemKind = static_cast<quint8>(DesignerState::InsertKind);
            LayoutChanged = true;
            if (DesignerState::PropertyWindowShown)
                basCtrlForm::ShowPropertyForm();
            SetTlbXYWidthHeight();
        }
    } else {
        dwRECT band;
        // After a click without a drag the release point may lie left of or above the press point,
        // so the edges are put in order.
        band.SetRect(std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
                     std::max(R.Top, R.Bottom));
        // With Ctrl held, alone or with Shift, the band leaves the selection as it is.
        if (shift == 0)
            SelectInside(band, false, false);
        else if (shift == 1)
            SelectInside(band, true, false);
    }
    Repaint();
    MnuTlbSts();
}

void frmDesign::picEdit_DblClick() {
    if (layoutOpen_)
        basCtrlForm::ShowPropertyForm();
}

// Shows the line as it would become, without touching the item. The moving end goes into
// linSelectFrom and the fixed one into linSelectTo, and LinStAfterStretch later reads them back.
void frmDesign::LineStretching(int shift, double x, double y) {
    if (!currentHandle_)
        return;
    auto line = currentHandle_->source().Line();
    if (!line)
        return;
    x = std::clamp(x, 90.0, std::max(90.0, CW() - 90));
    y = std::clamp(y, 90.0, std::max(90.0, CH() - 90));
    // Mark 0 drags the first end, so the second stays fixed; for mark 1 it is the other way round.
    const double fx = grabNo_ != 0 ? line->x1() : line->x2();
    const double fy = grabNo_ != 0 ? line->y1() : line->y2();
    // Any modifier key straightens the line, not just Shift. With the fixed end at (1000, 1000), a
    // pointer at (4000, 1500) gives a horizontal line to (4000, 1000).
    if (shift != 0) {
        if (std::abs(x - fx) > std::abs(y - fy))
            y = fy;
        else
            x = fx;
    }
    picEdit->linSelectFrom = QPointF(x * zoom_, y * zoom_);
    picEdit->linSelectTo = QPointF(fx * zoom_, fy * zoom_);
    picEdit->linSelectShown = true;
    picEdit->update();
}

void frmDesign::LinStAfterStretch() {
    picEdit->linSelectShown = false;
    if (!currentHandle_)
        return;
    auto line = currentHandle_->source().Line();
    if (!line || !(zoom_ > 0))
        return;
    // The dragged end is passed first and the fixed end second, whichever mark was used. The marks
    // are computed from the line, so they are renewed only after this.
    line->Move(Whole(picEdit->linSelectFrom.x() / zoom_), Whole(picEdit->linSelectFrom.y() / zoom_),
               Whole(picEdit->linSelectTo.x() / zoom_), Whole(picEdit->linSelectTo.y() / zoom_));
    currentHandle_->SetGrabPos();
    CalcSelCtrlRgn();
    if (DesignerState::PropertyWindowShown)
        basCtrlForm::ShowPropertyForm();
    Repaint();
}

// Works out the new box from the item's unchanged box and the distance from the press point, and
// only shows it. Corner marks fall into two of the four groups below and so change both
// directions; middle marks change one.
void frmDesign::RgnStretching(double x, double y) {
    if (!currentHandle_)
        return;
    const ItemRef item = currentHandle_->source();
    const BoxItem* box = item.Box();
    if (!box)
        return;
    const double L = box->Left, T = box->Top, R = box->Right, B = box->Bottom;
    const double dx = x - press_.X, dy = y - press_.y;
    const int g = grabNo_;
    double left = L, top = T, width = R - L, height = B - T;
    if (g == 0 || g == 1 || g == 2) {
        left = std::max(L + dx, 90.0);
        width = R - left;
        // The opposite edge stays put when the minimum of 100 applies. With edges 1000 and 2000
        // and dx 950, the left would be 1950, so it is set to 1900.
        if (width < 100) {
            width = 100;
            left = R - 100;
        }
    }
    if (g == 0 || g == 3 || g == 5) {
        top = std::max(T + dy, 90.0);
        height = B - top;
        if (height < 100) {
            height = 100;
            top = B - 100;
        }
    }
    if (g == 5 || g == 6 || g == 7) {
        double N = (R - L) + dx;
        // In the last stretch before the margin the edge snaps to it: on a 10000 wide sheet, a
        // right edge dragged to 9830 passes 9820 and becomes 9910. The minimum of 100 is applied
        // afterwards and goes before the margin.
        if (L + N > CW() - 180)
            N = CW() - 90 - L;
        width = std::max(N, 100.0);
    }
    if (g == 2 || g == 4 || g == 7) {
        double M = (B - T) + dy;
        if (T + M > CH() - 180)
            M = CH() - 90 - T;
        height = std::max(M, 100.0);
    }
    picEdit->shSelect = DesignCanvas::Outline::Solid;
    picEdit->shSelectRect = QRectF(left * zoom_, top * zoom_, width * zoom_, height * zoom_);
    picEdit->update();
}

void frmDesign::RgnAfterStretch() {
    picEdit->shSelect = DesignCanvas::Outline::Hidden;
    if (!currentHandle_ || !(zoom_ > 0))
        return;
    const ItemRef item = currentHandle_->source();
    BoxItem* box = item.Box();
    if (!box)
        return;
    // Hiding the outline does not clear its rectangle, which still holds the result of the last
    // RgnStretching.
    const QRectF& o = picEdit->shSelectRect;
    const double z = zoom_;
    if (item.Kind() == kKindCir) {
        auto sheet = EditSheet();
        const double W = sheet ? sheet->SIZE.cx : CW(), H = sheet ? sheet->SIZE.cy : CH();
        box->Left = Whole(o.left() / z);
        box->Top = Whole(o.top() / z);
        double a = o.height() / z, b = o.width() / z;
        const double dr = W - box->Left - 90, dl = std::abs(box->Left - 90.0);
        const double db = H - box->Top - 90, du = std::abs(box->Top - 90.0);
        b = std::min(b, std::max(dr, dl));
        a = std::min(a, std::max(db, du));
        double diameter;
        // The larger side of the outline becomes the diameter, so 3000 by 2000 gives 3000 if there
        // is room. The other axis then limits it: with the top at 8000 on a 10000 high sheet it is
        // cut to 10000 - 117 - 8000 = 1883.
        if (b > a) {
            b = std::min(b, std::max(db, du));
            if (box->Top + b > H - 117)
                b = H - 117 - box->Top;
            diameter = b;
        } else {
            a = std::min(a, std::max(dr, dl));
            if (box->Left + a > W - 117)
                a = W - 117 - box->Left;
            diameter = a;
        }
        auto cir = item.As<CCirPrintStyle>();
        // rd and the box must change together: CHandle tests the circle by rd but places its marks
        // by the box. The halving drops the remainder, so a diameter of 1883 gives 941.
        cir->rd = Whole(diameter) / 2;
        box->SetWidth(Whole(diameter));
        box->SetHeight(Whole(diameter));
    } else {
        box->Left = Whole(o.left() / z);
        box->Top = Whole(o.top() / z);
        box->SetWidth(Whole(o.width() / z));
        box->SetHeight(Whole(o.height() / z));
    }
    currentHandle_->SetGrabPos();
    CalcSelCtrlRgn();
    if (DesignerState::PropertyWindowShown)
        basCtrlForm::ShowPropertyForm();
    Repaint();
}

}  // namespace DvLBL2
