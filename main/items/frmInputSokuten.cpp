#include "main/items/frmInputSokuten.h"

#include "main/items/mdlRuleCommon.h"
#include "platform/ui/AutoAdvance.h"

#include <QLineEdit>

namespace DvD20 {

frmInputSokuten::frmInputSokuten(QWidget* owner) : InputPopup(owner) {
    txtPalam1 = AddBox(QStringLiteral("Palam1"), 150, 690, 4);
    AddLabel(QStringLiteral("＋"), 900, 165);
    txtPalam2 = AddBox(QStringLiteral("Palam2"), 1200, 690, 3);
    PlaceButtons(2190, 3255);
    SetSizeTwips(4395, 525);
    // Whole numbers: decimals typed after them stay in their box.
    for (QLineEdit* box : {txtPalam1, txtPalam2})
        AutoAdvance::KeepDecimalsIn(box);
}

QString frmInputSokuten::Separator(int box) const { return box == 0 ? QStringLiteral("+") : QString(); }

bool frmInputSokuten::SpecialKey(int box, int key) {
    if (box == 1 && key == Qt::Key_Backspace && txtPalam2->text().isEmpty()) {
        StepBack(0);
        return true;
    }
    return false;
}

void frmInputSokuten::LeaveBox(int box) {
    QLineEdit* b = Box(box);
    const int n = Length(b);
    if (!b->text().isEmpty() && n > 0)
        b->setText(mdlRuleCommon::Pad(Conv(b->text(), 7, n), n));
}

QStringList frmInputSokuten::BuildParts() {
    QStringList parts;
    for (int i = 0; i < 2; ++i) {
        QLineEdit* b = Box(i);
        const int n = Length(b);
        parts << ((!b->text().isEmpty() && n > 0) ? mdlRuleCommon::Pad(Conv(b->text(), 7, n), n) : QString());
    }
    return parts;
}

}  // namespace DvD20
