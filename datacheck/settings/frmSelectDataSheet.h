#pragma once
// The chooser between the hub and the data-sheet settings dialog: the user picks one of the 33 tests
// and "設定" opens its settings; the chooser stays open until "閉じる".
#include "datacheck/settings/CheckSettingDialog.h"

class QTreeWidget;

namespace DvDCD2 {

class frmSelectDataSheet : public CheckSettingDialog {
    Q_OBJECT
public:
    explicit frmSelectDataSheet(QWidget* parent = nullptr);
    QTreeWidget* List() const { return lvwSelect; }
    // The kind of the selected item (-1 when none).
    qint32 SelectedKind() const;
    void CloseBox() override;

private:
    void OpenSettings();
    QTreeWidget* lvwSelect = nullptr;
};

}  // namespace DvDCD2
