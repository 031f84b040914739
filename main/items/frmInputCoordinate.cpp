#include "main/items/frmInputCoordinate.h"

#include "common/basStandardCtrl.h"
#include "main/items/mdlRuleCommon.h"
#include "platform/base/VbVal.h"
#include "platform/ui/AutoAdvance.h"

#include <QLineEdit>

#include <cmath>

namespace DvD20 {

namespace {
// The leading whole number of a degrees text ("-" alone is 0).
qint64 wholeDegrees(const QString& text) { return static_cast<qint64>(std::trunc(VbVal::Val(text))); }
}  // namespace

frmInputCoordinate::frmInputCoordinate(QWidget* owner) : InputPopup(owner) {
    txtDegrees = AddBox(QStringLiteral("Degrees"), 150, 480, 3);
    AddLabel(QStringLiteral("度"), 660, 165);
    txtMinutes = AddBox(QStringLiteral("Minutes"), 1035, 345, 2);
    AddLabel(QStringLiteral("分"), 1410, 165);
    txtSeconds = AddBox(QStringLiteral("Seconds"), 1785, 345, 2);
    AddLabel(QStringLiteral("秒"), 2160, 165);
    PlaceButtons(2520, 3585);
    SetSizeTwips(4710, 525);
    // Whole degrees, minutes and seconds: decimals typed after them stay in their box.
    for (QLineEdit* box : {txtDegrees, txtMinutes, txtSeconds})
        AutoAdvance::KeepDecimalsIn(box);
}

void frmInputCoordinate::SetDegreesLen(int length) {
    m_degreesLen = length;
    SetLength(txtDegrees, length);
}

void frmInputCoordinate::SetInput(const QString& name, const QString& value) {
    if (name == QLatin1String("DegreesLen"))
        SetDegreesLen(value.toInt());
    else
        InputPopup::SetInput(name, value);
}

QString frmInputCoordinate::Input(const QString& name) const {
    if (name == QLatin1String("DegreesLen"))
        return QString::number(m_degreesLen);
    return InputPopup::Input(name);
}

void frmInputCoordinate::FilterKey(int box, int& keyAscii) {
    if (box == 0 && m_degreesLen == 4)
        basStandardCtrl::FilterSignedIntegerKey(Box(0), keyAscii);
    else
        basStandardCtrl::FilterDigitKey(Box(box), keyAscii);
}

bool frmInputCoordinate::AdvanceEarly(int box) const {
    const QLineEdit* b = Box(box);
    if (b->text().isEmpty())
        return false;
    if (box == 0)
        return std::fabs(VbVal::Val(b->text())) >= 18;
    const int outside = static_cast<int>(b->text().size() - b->selectedText().size());
    return (outside >= 2 && b->cursorPosition() >= 2) || VbVal::Val(b->text()) >= 6;
}

void frmInputCoordinate::LeaveBox(int box) {
    QLineEdit* b = Box(box);
    if (b->text().isEmpty())
        return;
    if (box == 0) {
        const qint64 d = wholeDegrees(b->text());
        const QString digits = mdlRuleCommon::Pad(Conv(QString::number(std::llabs(d)), 7, 3), 3);
        b->setText(d < 0 ? QStringLiteral("-") + digits : digits);
    } else {
        b->setText(mdlRuleCommon::Pad(Conv(b->text(), 7, 2), 2));
    }
}

QStringList frmInputCoordinate::BuildParts() {
    QStringList parts;
    if (txtDegrees->text().isEmpty())
        parts << QString();
    else {
        const qint64 d = wholeDegrees(txtDegrees->text());
        const QString digits = mdlRuleCommon::Pad(Conv(QString::number(std::llabs(d)), 16, 3), 3);
        parts << ((d < 0 && m_degreesLen == 4) ? QStringLiteral("-") + digits : digits);
    }
    for (QLineEdit* b : {txtMinutes, txtSeconds})
        parts << (b->text().isEmpty() ? QString() : mdlRuleCommon::Pad(Conv(b->text(), 7, 2), 2));
    return parts;
}

frmInputCoordinate2::frmInputCoordinate2(QWidget* owner) : InputPopup(owner) {
    txtDegrees = AddBox(QStringLiteral("Degrees"), 150, 435, 3);
    AddLabel(QStringLiteral("度"), 615, 165);
    txtMinutes = AddBox(QStringLiteral("Minutes"), 990, 345, 2);
    AddLabel(QStringLiteral("分"), 1365, 165);
    txtSeconds = AddBox(QStringLiteral("Seconds"), 1740, 340, 2);
    AddLabel(QStringLiteral("．"), 2085, 225);
    txtSecondsDec = AddBox(QStringLiteral("SecondsDec"), 2190, 525, 4);
    AddLabel(QStringLiteral("秒"), 2745, 165);
    PlaceButtons(3135, 4200);
    SetSizeTwips(5400, 525);
    // The seconds take their decimals in the box after the point; degrees and minutes are whole.
    for (QLineEdit* box : {txtDegrees, txtMinutes})
        AutoAdvance::KeepDecimalsIn(box);
}

QString frmInputCoordinate2::Separator(int box) const { return box == 2 ? QStringLiteral(".") : QString(); }

bool frmInputCoordinate2::AdvanceEarly(int box) const {
    const QLineEdit* b = Box(box);
    if (b->text().isEmpty() || box == 3)
        return false;
    return VbVal::Val(b->text()) >= (box == 0 ? 18 : 6);
}

void frmInputCoordinate2::LeaveBox(int box) {
    QLineEdit* b = Box(box);
    const int n = Length(b);
    if (b->text().isEmpty() || n <= 0)
        return;
    if (box == 3)
        b->setText((Conv(b->text(), 7, n) + QString(n, QLatin1Char('0'))).left(n));
    else
        b->setText(mdlRuleCommon::Pad(Conv(b->text(), 7, n), n));
}

QStringList frmInputCoordinate2::BuildParts() {
    QStringList parts;
    for (int i = 0; i < 3; ++i) {
        QLineEdit* b = Box(i);
        const int n = Length(b);
        parts << (b->text().isEmpty() ? QString() : mdlRuleCommon::Pad(Conv(b->text(), 7, n), n));
    }
    parts << (txtSecondsDec->text().isEmpty() ? QString()
                                              : (Conv(txtSecondsDec->text(), 7, 4) + QStringLiteral("0000")).left(4));
    return parts;
}

}  // namespace DvD20
