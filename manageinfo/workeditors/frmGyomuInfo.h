#pragma once
// "業務情報" of the older design-services editions: the work record with its routes as one grid, the
// station and distance-marker boxes on the place page, three-digit boundary degrees without a no-area
// mark, and at most three work-field codes and five keywords, each picked into the chosen row.
#include "manageinfo/workeditors/WorkEditorWindow.h"

namespace DvMNINF2 {

class frmGyomuInfo : public WorkEditorWindow {
    Q_OBJECT
public:
    explicit frmGyomuInfo(QWidget* owner = nullptr);

    FlexGrid* vfaGyomuRosen = nullptr;
    QPushButton* cmdAddRosen = nullptr;
    QPushButton* cmdEditRosen = nullptr;
    QPushButton* cmdDelRosen = nullptr;
    // PSn, PSm, PEn, PEm, MSn, MSm, MEn, MEm.
    std::array<QLineEdit*, 8> txtPlace{};
    QPushButton* cmdBunyaCode = nullptr;
    QPushButton* cmdKeyword = nullptr;

protected:
    void InitEditionControls() override;
    void ShowEditionRecord() override;
    void ReadEditionRecord() override;
    QList<QWidget*> EditionInputs() const override;
    QList<QWidget*> EditionButtons() const override;
    QList<QWidget*> InputOrder() const override;
    QList<FlexGrid*> GridOrder() const override;

private:
    void BuildPages();
    void OnAddRosen();
    void OnEditRosen();
    void OnDelRosen();
    void OnBunyaCode();
    void OnKeyword();
};

}  // namespace DvMNINF2
