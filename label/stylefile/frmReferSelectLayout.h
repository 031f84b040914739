#pragma once
// "レイアウトの選択" of another style file: the layouts read into ReferSheets, one to be read in.
#include "label/stylefile/LayoutListDialog.h"

namespace DvLBL2 {

class frmReferSelectLayout : public LayoutListDialog {
    Q_OBJECT
public:
    explicit frmReferSelectLayout(QWidget* parent = nullptr);

    QPushButton* cmdSelect;
    QPushButton* cmdCancel;

    // Moves the layout named chosen out of ReferSheets into DesignSheets under newName, with the
    // comment and kind given; everything else stays as read. False when there is no such layout or the
    // name is taken.
    static bool TakeLayout(const QString& chosen, const QString& newName, const QString& comment, qint32 sheetType);

protected:
    void RowChosen() override { Choose(Choice::Edit); }
};

}  // namespace DvLBL2
