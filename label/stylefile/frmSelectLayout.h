#pragma once
// "レイアウトの選択": the layouts of the open style file, to edit, create, delete or preview one.
#include "label/stylefile/LayoutListDialog.h"

namespace DvLBL2 {

class frmSelectLayout : public LayoutListDialog {
    Q_OBJECT
public:
    explicit frmSelectLayout(QWidget* parent = nullptr);

    QPushButton* cmdNew;
    QPushButton* cmdEdit;
    QPushButton* cmdDel;
    QPushButton* cmdPrev;
    QPushButton* cmdCancel;

    // Asks, then removes the selected layout from DesignSheets and the list.
    void cmdDel_Click();

protected:
    void RowChosen() override { Choose(Choice::Edit); }

private:
    void EnableButtons(bool rows);
};

}  // namespace DvLBL2
