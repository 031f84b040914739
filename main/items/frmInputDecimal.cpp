#include "main/items/frmInputDecimal.h"

#include "common/basStandardCtrl.h"
#include "common/mdlStringConv.h"
#include "main/items/mdlRuleCommon.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace DvD20 {

frmInputDecimal::frmInputDecimal(QWidget* owner) : InputPopup(owner) {
    txtPalam1 = AddBox(QStringLiteral("Palam1"), 150, 525, 4);
    lblPalam = AddLabel(QStringLiteral("．"), 735, 225);
    txtPalam2 = AddBox(QStringLiteral("Palam2"), 930, 525, 2);
    lblUnit = AddLabel(QStringLiteral("m"), 1600, 195);
    PlaceButtons(1800, 2865);
    SetSizeTwips(3960, 525);
    Resize();
}

void frmInputDecimal::SetInput(const QString& name, const QString& value) {
    if (name == QLatin1String("Unit")) {
        lblUnit->setText(value);
        lblUnit->adjustSize();
    } else if (name == QLatin1String("Sign")) {
        m_sign = value == QLatin1String("1");
    } else {
        InputPopup::SetInput(name, value);
    }
}

QString frmInputDecimal::Input(const QString& name) const {
    if (name == QLatin1String("Unit"))
        return lblUnit->text();
    if (name == QLatin1String("Sign"))
        return m_sign ? QStringLiteral("1") : QStringLiteral("0");
    return InputPopup::Input(name);
}

void frmInputDecimal::Resize() {
    auto widthOf = [](QLineEdit* box) { return qBound(2, Length(box) + 2, 8) * 6; };
    txtPalam1->resize(widthOf(txtPalam1), txtPalam1->height());
    lblPalam->move(txtPalam1->x() + txtPalam1->width() + Pixels(60, true), lblPalam->y());
    txtPalam2->setGeometry(lblPalam->x() + lblPalam->width(), txtPalam2->y(), widthOf(txtPalam2), txtPalam2->height());
    lblUnit->move(txtPalam2->x() + txtPalam2->width() + Pixels(135, true), lblUnit->y());
    cmdOK->move(lblUnit->x() + lblUnit->width() + Pixels(150, true), cmdOK->y());
    cmdCancel->move(cmdOK->x() + cmdOK->width() + Pixels(90, true), cmdCancel->y());
    setFixedWidth(cmdCancel->x() + cmdCancel->width() + Pixels(150, true));
}

void frmInputDecimal::FilterKey(int box, int& keyAscii) {
    if (box == 0 && m_sign)
        basStandardCtrl::FilterSignedIntegerKey(Box(0), keyAscii);
    else
        basStandardCtrl::FilterDigitKey(Box(box), keyAscii);
}

QString frmInputDecimal::Separator(int box) const { return box == 0 ? QStringLiteral(".") : QString(); }

bool frmInputDecimal::SpecialKey(int box, int key) {
    if (box == 1 && key == Qt::Key_Backspace && txtPalam2->text().isEmpty()) {
        StepBack(0);
        return true;
    }
    return false;
}

void frmInputDecimal::LeaveBox(int box) {
    QLineEdit* b = Box(box);
    const int n = Length(b);
    if (b->text().isEmpty() || n <= 0)
        return;
    if (box == 0)
        b->setText(Conv(b->text(), m_sign ? 16 : 7, n).right(n));
    else
        b->setText((Conv(b->text(), 7, n) + QString(n, QLatin1Char('0'))).left(n));
}

QStringList frmInputDecimal::BuildParts() {
    const QString t1 = txtPalam1->text();
    const QString t2 = txtPalam2->text();
    if (t1.isEmpty() && t2.isEmpty())
        return {QString(), QString()};
    const int n = Length(txtPalam1);
    const int m = Length(txtPalam2);
    QString integer;
    if (m_sign && n > 1) {
        QString rest = t1;
        const bool negative = rest.startsWith(QLatin1Char('-'));
        if (negative)
            rest = rest.mid(1);
        integer = mdlStringConv::TrimLeadingZeros(mdlRuleCommon::Pad(Conv(rest, 7, n - 1), n - 1));
        if (negative)
            integer.prepend(QLatin1Char('-'));
    } else if (n > 0) {
        integer = mdlStringConv::TrimLeadingZeros(mdlRuleCommon::Pad(Conv(t1, 7, n), n));
    } else {
        integer = mdlStringConv::TrimLeadingZeros(QStringLiteral("0") + Conv(t1, 7, 0));
    }
    const QString fraction = m > 0 ? (Conv(t2, 7, m) + QString(m, QLatin1Char('0'))).left(m)
                                   : mdlStringConv::TrimTrailingZeros(Conv(t2, 7, 0) + QStringLiteral("0"));
    return {integer, fraction};
}

frmInputDecimalNP::frmInputDecimalNP(QWidget* owner) : frmInputDecimal(owner) {
    chkNP = new QCheckBox(QStringLiteral("&NP ( -1 を記入)"), this);
    chkNP->move(Pixels(165, true), Pixels(480, false));
    chkNP->adjustSize();
    setFixedHeight(Pixels(750, false));
    SetInput(QStringLiteral("Palam2Len"), QStringLiteral("1"));
    connect(chkNP, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget* w : {static_cast<QWidget*>(txtPalam1), static_cast<QWidget*>(txtPalam2),
                           static_cast<QWidget*>(lblPalam), static_cast<QWidget*>(lblUnit)})
            w->setEnabled(!on);
        const QString look = on ? QStringLiteral("QLineEdit { background: palette(button); }") : QString();
        txtPalam1->setStyleSheet(look);
        txtPalam2->setStyleSheet(look);
    });
    Resize();
}

bool frmInputDecimalNP::NP() const { return chkNP->isChecked(); }
void frmInputDecimalNP::SetNP(bool on) { chkNP->setChecked(on); }

void frmInputDecimalNP::SetInput(const QString& name, const QString& value) {
    if (name == QLatin1String("NP"))
        SetNP(value == QLatin1String("1"));
    else if (name != QLatin1String("Sign"))
        frmInputDecimal::SetInput(name, value);
}

QString frmInputDecimalNP::Input(const QString& name) const {
    if (name == QLatin1String("NP"))
        return NP() ? QStringLiteral("1") : QStringLiteral("0");
    return frmInputDecimal::Input(name);
}

QStringList frmInputDecimalNP::BuildParts() {
    if (NP())
        return {QStringLiteral("-1"), QString()};
    return frmInputDecimal::BuildParts();
}

}  // namespace DvD20
