#pragma once
// Pop-up editor of a decimal number: integer part, fraction part and unit; the integer part may carry
// a sign.
#include "main/items/InputPopup.h"

class QCheckBox;

namespace DvD20 {

class frmInputDecimal : public InputPopup {
    Q_OBJECT
public:
    explicit frmInputDecimal(QWidget* owner = nullptr);
    QLineEdit* txtPalam1 = nullptr;
    QLineEdit* txtPalam2 = nullptr;
    QLabel* lblPalam = nullptr;
    QLabel* lblUnit = nullptr;
    bool Sign() const { return m_sign; }
    void SetSign(bool sign) { m_sign = sign; }
    void SetInput(const QString& name, const QString& value) override;
    QString Input(const QString& name) const override;
    void Resize() override;

protected:
    void FilterKey(int box, int& keyAscii) override;
    bool SpecialKey(int box, int key) override;
    QString Separator(int box) const override;
    void LeaveBox(int box) override;
    QStringList BuildParts() override;
    bool m_sign = false;
};

// The decimal editor with the mark of a test not performed ("-1").
class frmInputDecimalNP : public frmInputDecimal {
    Q_OBJECT
public:
    explicit frmInputDecimalNP(QWidget* owner = nullptr);
    QCheckBox* chkNP = nullptr;
    bool NP() const;
    void SetNP(bool on);
    void SetInput(const QString& name, const QString& value) override;
    QString Input(const QString& name) const override;

protected:
    QStringList BuildParts() override;
};

}  // namespace DvD20
