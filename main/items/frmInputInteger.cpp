#include "main/items/frmInputInteger.h"

#include "common/mdlStringConv.h"
#include "main/items/mdlRuleCommon.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace DvD20 {

frmInputInteger::frmInputInteger(QWidget* owner) : InputPopup(owner) {
    txtPalam = AddBox(QStringLiteral("Palam"), 150, 525, 5);
    lblUnit = AddLabel(QStringLiteral("m"), 750, 195);
    PlaceButtons(1440, 2505);
    SetSizeTwips(3960, 525);
    Resize();
}

void frmInputInteger::SetInput(const QString& name, const QString& value) {
    if (name == QLatin1String("Unit")) {
        lblUnit->setText(value);
        lblUnit->adjustSize();
    } else if (name == QLatin1String("PalamLen")) {
        SetLength(txtPalam, value.toInt());
    } else {
        InputPopup::SetInput(name, value);
    }
}

QString frmInputInteger::Input(const QString& name) const {
    if (name == QLatin1String("Unit"))
        return lblUnit->text();
    if (name == QLatin1String("PalamLen"))
        return QString::number(Length(txtPalam));
    return InputPopup::Input(name);
}

void frmInputInteger::Resize() {
    const int k = qBound(2, Length(txtPalam) + 2, 9);
    txtPalam->resize(k * 6, txtPalam->height());
    lblUnit->move(txtPalam->x() + txtPalam->width() + Pixels(135, true), lblUnit->y());
    cmdOK->move(lblUnit->x() + lblUnit->width() + Pixels(150, true), cmdOK->y());
    cmdCancel->move(cmdOK->x() + cmdOK->width() + Pixels(90, true), cmdCancel->y());
    setFixedWidth(cmdCancel->x() + cmdCancel->width() + Pixels(150, true));
}

void frmInputInteger::LeaveBox(int) {
    const int n = Length(txtPalam);
    if (!txtPalam->text().isEmpty() && n > 0)
        txtPalam->setText(Conv(txtPalam->text(), 7, n).right(n));
}

QStringList frmInputInteger::BuildParts() {
    const QString t = txtPalam->text();
    if (t.isEmpty())
        return {QString()};
    const int n = Length(txtPalam);
    const QString value = n > 0 ? mdlRuleCommon::Pad(Conv(t, 7, n), n) : QStringLiteral("0") + Conv(t, 7, 0);
    return {mdlStringConv::TrimLeadingZeros(value)};
}

}  // namespace DvD20
