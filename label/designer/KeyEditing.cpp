// Keys of the designer: the arrows move the selection in three step sizes, Delete deletes, Ctrl
// shows the copy pointer over a movable item; and the inline box that edits a label's text.
#include "label/designer/frmDesign.h"

#include "label/state/DesignerPictures.h"
#include "label/designer/DesignerState.h"
#include "label/state/LibraryState.h"
#include "label/designer/basCtrlForm.h"
#include "platform/ui/VbKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace DvLBL2 {

void frmDesign::Form_KeyDown(int& keyCode, int shift) {
    if (txtLabelEdit->isVisible())
        return;
    // Keys typed into the tool bar's fields are theirs.
    if (QWidget* focus = QApplication::focusWidget())
        if (ssActTlb->Exists(focus->objectName()) ||
            (focus->parentWidget() && ssActTlb->Exists(focus->parentWidget()->objectName())))
            return;
    float s = 0;
    if (shift == 0)
        s = DesignerState::KeyMvNoShift;
    else if (shift == VbKeys::vbShiftMask)
        s = DesignerState::KeyMvShift;
    else if (shift == VbKeys::vbCtrlMask)
        s = DesignerState::KeyMvCtrl;
    const double step = s * static_cast<double>(zoom_);
    switch (keyCode) {
    case VbKeys::vbKeyControl:
        if (picEdit->cursor().shape() == Qt::SizeAllCursor)
            picEdit->setCursor(DesignerPictures::Pointer(QStringLiteral("MOVE_COPY")));
        return;
    case VbKeys::vbKeyLeft:
    case VbKeys::vbKeyUp:
    case VbKeys::vbKeyRight:
    case VbKeys::vbKeyDown: {
        if (!layoutOpen_)
            return;
        const int direction = keyCode - VbKeys::vbKeyLeft + 1;  // 1 left, 2 up, 3 right, 4 down
        const double xMove = direction == 1 ? -step : direction == 3 ? step : 0;
        const double yMove = direction == 2 ? -step : direction == 4 ? step : 0;
        QList<ItemRef> moved;
        const bool done = MoveControl(selRgn_, xMove, yMove, Movexmax(), Moveymax(), 1, direction, &moved);
        CalcSelCtrlRgn();
        keyCode = 0;
        undoX_ = done && zoom_ > 0 ? static_cast<qint32>(std::nearbyint(xMove / zoom_)) : 0;
        undoY_ = done && zoom_ > 0 ? static_cast<qint32>(std::nearbyint(yMove / zoom_)) : 0;
        undoRect_.CopyRect(selRgn_);
        undoTouched_ = moved;
        Save_UndoFile(QStringLiteral("move"));
        LayoutChanged = true;
        Repaint();
        CalcSelCtrlRgn();
        ScrollIntoView();
        if (DesignerState::PropertyWindowShown)
            basCtrlForm::ShowPropertyForm();
        return;
    }
    case VbKeys::vbKeyDelete:
        if (layoutOpen_) {
            keyCode = 0;
            DeleteCommand();
        }
        return;
    default: return;
    }
}

void frmDesign::ScrollIntoView() {
    const double z = zoom_;
    const double sx = ScrollX(), sy = ScrollY(), vw = ViewWidth(), vh = ViewHeight();
    const double l = selRgn_.Left * z, r = selRgn_.Right * z, t = selRgn_.Top * z, b = selRgn_.Bottom * z;
    const double tpp = TwipsPerPixel();
    QScrollBar* hs = vpBack->horizontalScrollBar();
    QScrollBar* vs = vpBack->verticalScrollBar();
    if (r - l < vw) {
        if (r > sx + vw)
            hs->setValue(hs->value() + static_cast<int>(std::lround((r - (sx + vw)) / tpp)));
        else if (l < sx)
            hs->setValue(hs->value() - static_cast<int>(std::lround((sx - l) / tpp)));
    }
    if (b - t < vh) {
        if (b > sy + vh)
            vs->setValue(vs->value() + static_cast<int>(std::lround((b - (sy + vh)) / tpp)));
        else if (t < sy)
            vs->setValue(vs->value() - static_cast<int>(std::lround((sy - t) / tpp)));
    }
}

void frmDesign::Form_KeyUp(int& keyCode, int) {
    if (keyCode == VbKeys::vbKeyControl && picEdit->cursor().shape() == Qt::BitmapCursor)
        picEdit->setCursor(Qt::SizeAllCursor);
}

void frmDesign::Form_KeyPress(int& keyAscii) {
    // The inline box handles its own Enter (see eventFilter); a character typed there marks that an
    // Enter released next may only have committed an input-method conversion.
    if (txtLabelEdit->hasFocus() && keyAscii != 13)
        imeGuard_ = true;
}

void frmDesign::BeginEditLabel(const std::shared_ptr<CLabelPrintStyle>& label) {
    if (!label)
        return;
    txtLabelEdit->move(0, 0);
    Repaint();
    QFont font;
    font.setFamily(label->Font->Name);
    font.setPointSizeF(std::max(1.0, static_cast<double>(label->Font->SIZE) * zoom_));
    font.setBold(label->Font->Bold);
    font.setItalic(label->Font->Italic);
    font.setUnderline(label->Font->Underline);
    txtLabelEdit->setFont(font);
    // The box lies inside the canvas, which the view port scrolls itself: canvas coordinates.
    const double tpp = TwipsPerPixel();
    txtLabelEdit->setGeometry(static_cast<int>(std::lround(label->Left * zoom_ / tpp)),
                              static_cast<int>(std::lround(label->Top * zoom_ / tpp)),
                              std::max(1, static_cast<int>(std::lround(label->Width() * zoom_ / tpp))),
                              std::max(1, static_cast<int>(std::lround(label->Height() * zoom_ / tpp))));
    txtLabelEdit->blockSignals(true);
    txtLabelEdit->setPlainText(label->Text);
    txtLabelEdit->blockSignals(false);
    imeGuard_ = false;
    txtLabelEdit->show();
    txtLabelEdit->setFocus();
    txtLabelEdit->selectAll();
}

void frmDesign::AfterEditLabel() {
    picEdit->setFocus();
    txtLabelEdit->hide();
    Repaint();
    if (DesignerState::PropertyWindowShown)
        basCtrlForm::ShowPropertyForm();
}

void frmDesign::txtLabelEdit_Change() {
    if (!currentHandle_ || currentHandle_->source().Kind() != kKindLabel)
        return;
    QString text = txtLabelEdit->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    currentHandle_->source().As<CLabelPrintStyle>()->Text = text;
    LayoutChanged = true;
}

bool frmDesign::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtLabelEdit) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (enter && (key->modifiers() & Qt::ControlModifier)) {
                txtLabelEdit->insertPlainText(QStringLiteral("\n"));
                return true;
            }
            if (enter) {
                // An Enter press that reaches the box ends the editing; the input method keeps the
                // Enter that commits a conversion.
                imeGuard_ = false;
                AfterEditLabel();
                return true;
            }
            if (!key->text().isEmpty())
                imeGuard_ = true;
        } else if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (!enter || (key->modifiers() & Qt::ControlModifier))
                imeGuard_ = false;
        } else if (event->type() == QEvent::FocusOut && txtLabelEdit->isVisible()) {
            txtLabelEdit->hide();
            Repaint();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace DvLBL2
