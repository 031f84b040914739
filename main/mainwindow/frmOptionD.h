#pragma once
// The options dialog: general input and display, automatic backup, virus check and e-mail settings
// of the user, and the two switches of the open task. Nothing is written before OK.
#include "taskdb/TaskSettings.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class UpDown;

namespace DvD20 {

class frmOptionD : public QDialog {
    Q_OBJECT
public:
    explicit frmOptionD(QWidget* owner = nullptr);

    bool DataOpen() const { return dataOpen_; }
    bool Edit() const { return edit_; }
    QString SelectedTabKey() const;
    void SetSelectedTabKey(const QString& key);

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdReset_Click();
    void cmdHelp_Click();
    void cmdStartBackup_Click();
    void cmdSelectBackupPlace_Click();
    void cmdVirusCheckCommand_Click();
    void cmdVirusCheckPath_Click();
    // The enabling rules of the pages.
    void ApplyEnabling();

    QTabWidget* tabOption = nullptr;
    QCheckBox *chkAutoConvert = nullptr, *chkAutoConvertCurrentOff = nullptr, *chkShowFirstOpen = nullptr,
              *chkSelectPhotoEditor = nullptr;
    QCheckBox* chkBackup = nullptr;
    QLineEdit* txtBackupInterval = nullptr;
    UpDown* udBackupInterval = nullptr;
    QLabel* lblBackupIntervalUnit = nullptr;
    QCheckBox* chkBackupCurrentOff = nullptr;
    QLineEdit* txtBackupPlace = nullptr;
    QPushButton *cmdSelectBackupPlace = nullptr, *cmdStartBackup = nullptr;
    QLineEdit *txtVirusCheckCommand = nullptr, *txtVirusCheckOption = nullptr, *txtVirusCheckPath = nullptr;
    QPushButton *cmdVirusCheckCommand = nullptr, *cmdVirusCheckPath = nullptr;
    QCheckBox* chkAttachmentSize = nullptr;
    QLineEdit* txtAttachmentSize = nullptr;
    UpDown* udAttachmentSize = nullptr;
    QLabel* lblAttachmentSizeUnit = nullptr;
    QCheckBox* chkStandardMailTo = nullptr;
    QPushButton *cmdReset = nullptr, *cmdHelp = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr;

signals:
    void StartBackup();

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load();
    void BrowseFolder(QLineEdit* box);
    bool dataOpen_ = false;
    bool edit_ = false;
    TaskOptions taskOptions_;
};

}  // namespace DvD20
