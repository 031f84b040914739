/*
 * Raises the key, mouse and focus events of a tree widget as signals and decides how far the tree
 * itself acts on them. A pressed key goes to the KeyDown and KeyPress handlers first and reaches
 * the tree only if neither sets its code to 0. Mouse points pass from viewport to client pixels
 * and then to twips; MouseDown is left to a derived view, which calls EmitMouse from its press
 * handler.
 */
#include "platform/ui/KeyedItemView.h"

#include "platform/ui/VbKeys.h"
#include "platform/base/basScreen.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

int VbButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

}  // namespace

KeyedItemView::KeyedItemView(QWidget* parent) : QTreeWidget(parent) { SetBorderStyle(borderStyle_); }

float KeyedItemView::TwipsX() {
    const float t = basScreen::TwipsPerPixelX();
    // The result must stay above zero because ListView divides by it: at 15, 300 twips are pixel
    // 20.
    return t > 0 ? t : 15.0f;
}

float KeyedItemView::TwipsY() {
    const float t = basScreen::TwipsPerPixelY();
    return t > 0 ? t : 15.0f;
}

void KeyedItemView::SetBorderStyle(int style) {
    borderStyle_ = style;
    setFrameShape(style == 0 ? QFrame::NoFrame : QFrame::StyledPanel);
}

void KeyedItemView::SetAppearance(int appearance) {
    appearance_ = appearance;
    setFrameShadow(appearance == 0 ? QFrame::Plain : QFrame::Sunken);
}

QPoint KeyedItemView::ClientFromViewport(const QPoint& viewportPoint) const {
    // mapTo counts from the widget's outer corner. With a frame of 1 and a header 20 high,
    // viewport (0, 0) becomes (1, 21) and, less the frame, client (0, 20).
    return viewport()->mapTo(const_cast<KeyedItemView*>(this), viewportPoint) - QPoint(frameWidth(), frameWidth());
}

QPoint KeyedItemView::ViewportFromClient(const QPoint& clientPoint) const {
    return viewport()->mapFrom(const_cast<KeyedItemView*>(this), clientPoint + QPoint(frameWidth(), frameWidth()));
}

void KeyedItemView::keyPressEvent(QKeyEvent* event) {
    int keyCode = VbKeys::KeyCode(event);
    if (keyCode != 0) {
        emit KeyDown(keyCode, VbKeys::Shift(event));
        if (keyCode == 0) {
            event->accept();
            return;
        }
    }
    const QString text = event->text();
    if (!text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        int keyAscii = text.at(0).unicode();
        emit KeyPress(keyAscii);
        if (keyAscii == 0) {
            event->accept();
            return;
        }
    }
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    // A key that leaves the current row where it was, such as Up on the first row, raises no
    // click.
    if (currentItem() && currentItem() != before)
        CurrentMovedByKey(currentItem());
}

void KeyedItemView::keyReleaseEvent(QKeyEvent* event) {
    int keyCode = VbKeys::KeyCode(event);
    if (keyCode != 0)
        emit KeyUp(keyCode, VbKeys::Shift(event));
    QTreeWidget::keyReleaseEvent(event);
}

void KeyedItemView::EmitMouse(QMouseEvent* event, bool down) {
    const QPoint client = ClientFromViewport(event->position().toPoint());
    const int button = VbButton(event->button());
    const int shift = VbKeys::ShiftOf(event->modifiers());
    if (down)
        emit MouseDown(button, shift, client.x() * TwipsX(), client.y() * TwipsY());
    else
        emit MouseUp(button, shift, client.x() * TwipsX(), client.y() * TwipsY());
}

void KeyedItemView::mouseReleaseEvent(QMouseEvent* event) {
    // The right button's release is kept from the tree, just as ListView keeps the press from it;
    // MouseUp is raised all the same.
    if (event->button() != Qt::RightButton)
        QTreeWidget::mouseReleaseEvent(event);
    EmitMouse(event, false);
}

void KeyedItemView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    emit DblClick();
}

void KeyedItemView::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    // ListView's delegate hides the selection without focus when HideSelection is set, so a focus
    // change must repaint the rows.
    viewport()->update();
    emit GotFocus();
}

void KeyedItemView::focusOutEvent(QFocusEvent* event) {
    QTreeWidget::focusOutEvent(event);
    viewport()->update();
    emit LostFocus();
}
