#pragma once
// Pop-up editor of a station or a distance mark: two digit groups around a plus sign.
#include "main/items/InputPopup.h"

namespace DvD20 {

class frmInputSokuten : public InputPopup {
    Q_OBJECT
public:
    explicit frmInputSokuten(QWidget* owner = nullptr);
    QLineEdit* txtPalam1 = nullptr;
    QLineEdit* txtPalam2 = nullptr;

protected:
    bool SpecialKey(int box, int key) override;
    QString Separator(int box) const override;
    void LeaveBox(int box) override;
    QStringList BuildParts() override;
};

}  // namespace DvD20
