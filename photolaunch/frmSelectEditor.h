#pragma once
// The chooser of the photo product to start, when several versions are installed: one row per exe found
// (its version's name, the full path as tag), the first row selected, and a box that stops the chooser
// from being shown again.
#include <QDialog>

class ImageList;
class ListView;
class QCheckBox;
class QLabel;
class QPushButton;

namespace DvIVED2 {

class frmSelectEditor : public QDialog {
    Q_OBJECT

public:
    explicit frmSelectEditor(QWidget* parent = nullptr);

    // The full path of the selected row; "" when none is selected.
    QString AppExe() const;
    bool DefaultValue() const;
    // True when closed with OK.
    bool Edit() const { return edit_; }

    QLabel* imgIcon = nullptr;
    QLabel* lblInfo1 = nullptr;
    ListView* lvwAppList = nullptr;
    QCheckBox* chkDefaultValue = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    ImageList* ilstIcon = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { cmdCancel_Click(); }

private:
    void cmdOK_Click();
    void cmdCancel_Click();
    bool edit_ = false;
};

}  // namespace DvIVED2
