#include "main/items/frmInputTime.h"

#include "main/items/mdlRuleCommon.h"
#include "platform/base/VbVal.h"

#include <QLineEdit>

namespace DvD20 {

frmInputTime::frmInputTime(QWidget* owner) : InputPopup(owner) {
    txtPalam1 = AddBox(QStringLiteral("Palam1"), 150, 345, 2);
    AddLabel(QStringLiteral("："), 540, 165);
    txtPalam2 = AddBox(QStringLiteral("Palam2"), 690, 345, 2);
    PlaceButtons(1440, 2505);
    SetSizeTwips(3960, 525);
}

// A first digit from 3 cannot start a two-digit hour, nor one from 7 two-digit minutes.
bool frmInputTime::AdvanceEarly(int box) const {
    const QString t = Box(box)->text();
    if (t.isEmpty())
        return false;
    return VbVal::Val(t) >= (box == 0 ? 3 : 7);
}

QString frmInputTime::Separator(int box) const { return box == 0 ? QStringLiteral(":") : QString(); }

void frmInputTime::LeaveBox(int box) {
    QLineEdit* b = Box(box);
    const int n = Length(b);
    if (b->text().isEmpty() || n <= 0)
        return;
    const QString converted = Conv(b->text(), 7, n);
    b->setText(box == 0 ? converted.right(n) : mdlRuleCommon::Pad(converted, n));
}

QStringList frmInputTime::BuildParts() {
    QStringList parts;
    for (int i = 0; i < 2; ++i) {
        QLineEdit* b = Box(i);
        const int n = Length(b);
        parts << ((!b->text().isEmpty() && n > 0) ? Conv(b->text(), 7, n).right(n) : QString());
    }
    return parts;
}

}  // namespace DvD20
