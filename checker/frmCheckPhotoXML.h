#pragma once
// The checker's photo settings dialog: which items of the photograph management file a check by
// the wizard's own settings requires, and the photographs' pixel threshold, for the photo edition
// of the medium. It edits the PHOTO group of the wizard profile ("xmlckwd\PHOTO02" or "\PHOTO03").
#include "datacheck/settings/CheckSettingDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TabPages;
class UpDown;

namespace quelck3 {

// Built on the check library's settings-dialog base, so the checker's dialogs share one shape (and
// the test driver drives them all alike).
class frmCheckPhotoXML : public DvDCD2::CheckSettingDialog {
    Q_OBJECT

public:
    explicit frmCheckPhotoXML(QWidget* parent = nullptr);

    void LoadCheckSetting(qint32 type);
    qint32 StandardType() const { return m_standardType; }
    void SetStandardType(qint32 type) { LoadCheckSetting(type); }
    bool Edit() const { return m_edit; }
    void SaveCheckSetting();
    // The section the dialog reads and writes ("xmlckwd\PHOTO03", ...).
    QString Section() const { return m_section; }
    // The name of the guideline edition shown for a code (any code but 2 and 5 counts as 9).
    static QString StandardTypeName(qint32 type);

    QPushButton* ResetButton() const override { return cmdReset; }
    void EnterTextBox(QLineEdit* box) override;
    void LeaveTextBox(QLineEdit* box) override;
    void CloseBox() override;

    using CheckSettingDialog::cmdCancel;
    using CheckSettingDialog::cmdHelp;
    using CheckSettingDialog::cmdOK;
    using CheckSettingDialog::tabMain;
    QLineEdit* txtStandardTypeName = nullptr;
    DvDCD2::SettingCheckBox* chkContents = nullptr;
    DvDCD2::SettingCheckBox* chkPhoto[13] = {};
    DvDCD2::SettingCheckBox* chkFileType = nullptr;
    QLineEdit* txtCount = nullptr;
    UpDown* udCount = nullptr;
    QLabel* lblCount = nullptr;
    QPushButton* cmdReset = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyRule(int index);
    void ValidateCount();
    void OnReset();
    void OnOK();
    void OnCancel();

    qint32 m_standardType = 9;
    QString m_section;
    bool m_edit = false;
};

}  // namespace quelck3
