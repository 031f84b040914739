#pragma once
// Pop-up editor of a time: hours and minutes.
#include "main/items/InputPopup.h"

namespace DvD20 {

class frmInputTime : public InputPopup {
    Q_OBJECT
public:
    explicit frmInputTime(QWidget* owner = nullptr);
    QLineEdit* txtPalam1 = nullptr;
    QLineEdit* txtPalam2 = nullptr;

protected:
    bool AdvanceEarly(int box) const override;
    QString Separator(int box) const override;
    void LeaveBox(int box) override;
    QStringList BuildParts() override;
};

}  // namespace DvD20
