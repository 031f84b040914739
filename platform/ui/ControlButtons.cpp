#include "platform/ui/ControlButtons.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

ToggleButtonGroup::ToggleButtonGroup(QObject* parent) : QObject(parent) {
    m_group.setExclusive(true);
    connect(&m_group, &QButtonGroup::idClicked, this, &ToggleButtonGroup::Click);
}

void ToggleButtonGroup::Add(QAbstractButton* button, int index) {
    button->setCheckable(true);
    m_group.addButton(button, index);
}

int ToggleButtonGroup::Value() const { return m_group.checkedId(); }

void ToggleButtonGroup::SetValue(int index) {
    if (QAbstractButton* button = m_group.button(index)) {
        const QSignalBlocker block(&m_group);
        button->setChecked(true);
    }
}

PaneButton::PaneButton(int index, QWidget* parent) : QToolButton(parent), m_index(index) {
    setCheckable(true);
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, this, [this](bool checked) { emit Click(m_index, checked); });
}

void PaneButton::SetPressed(bool pressed) {
    if (pressed == isChecked())
        return;
    setChecked(pressed);
    emit Click(m_index, pressed);
}

TextLinkPanel::TextLinkPanel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

void TextLinkPanel::SetHint(const QString& hint) {
    m_hint = hint;
    setToolTip(hint);
}

void TextLinkPanel::setHovered(bool on) {
    if (on == m_hovered)
        return;
    m_hovered = on;
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
    emit HoverChanged(on, m_hint);
}

void TextLinkPanel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    setHovered(true);
}

void TextLinkPanel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    setHovered(false);
}

void TextLinkPanel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

ThreeStateCheckBox::ThreeStateCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    setTristate(true);
}

int ThreeStateCheckBox::Value() const {
    switch (checkState()) {
    case Qt::Checked: return vbChecked;
    case Qt::PartiallyChecked: return vbGrayed;
    default: return vbUnchecked;
    }
}

void ThreeStateCheckBox::SetValue(int value) {
    setCheckState(value == vbChecked ? Qt::Checked : value == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

void ThreeStateCheckBox::nextCheckState() { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }

namespace ControlTag {

QString Tag(const QObject* control) { return control ? control->property("Tag").toString() : QString(); }

void SetTag(QObject* control, const QString& tag) {
    if (control)
        control->setProperty("Tag", tag);
}

}  // namespace ControlTag
