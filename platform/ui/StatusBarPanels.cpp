#include "platform/ui/StatusBarPanels.h"

#include <QLabel>

StatusBarPanels::StatusBarPanels(QWidget* parent) : QStatusBar(parent) { setSizeGripEnabled(false); }

int StatusBarPanels::AddPanel(int widthPixels, bool spring, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    if (!spring)
        label->setMinimumWidth(widthPixels);
    addWidget(label, spring ? 1 : 0);
    label->setVisible(m_style == sbrNormal);
    m_panels.append(label);
    return m_panels.size();
}

QString StatusBarPanels::PanelText(int number) const {
    return number >= 1 && number <= m_panels.size() ? m_panels[number - 1]->text() : QString();
}

void StatusBarPanels::SetPanelText(int number, const QString& text) {
    if (number >= 1 && number <= m_panels.size())
        m_panels[number - 1]->setText(text);
}

void StatusBarPanels::SetPanelStyle(int style) {
    m_style = style == sbrSimple ? sbrSimple : sbrNormal;
    for (QLabel* label : std::as_const(m_panels))
        label->setVisible(m_style == sbrNormal);
    if (m_style == sbrSimple)
        showMessage(m_simpleText);
    else
        clearMessage();
}

void StatusBarPanels::SetSimpleText(const QString& text) {
    m_simpleText = text;
    if (m_style == sbrSimple)
        showMessage(text);
}

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}
