#pragma once
// Chooses the guideline editions the open task follows; remembers the choice as the default for new
// tasks.
#include "taskdb/TaskSettings.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace DvD20 {

class StandardChooser;

class frmSelectStandardD : public QDialog {
    Q_OBJECT

public:
    explicit frmSelectStandardD(QWidget* parent = nullptr);

    // True after OK stored the choice.
    bool Edit() const { return edit_; }

    bool AllStandardsChosen() const;
    void SyncPresetBox();
    StandardChooser* Chooser() const { return chooser_; }

    QComboBox* cboSetting = nullptr;
    QComboBox* cboIndex = nullptr;
    QComboBox* cboDrawing = nullptr;
    QComboBox* cboPhoto = nullptr;
    QComboBox* cboSurvey = nullptr;
    QComboBox* cboBoring = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    StandardChooser* chooser_ = nullptr;
    bool edit_ = false;
};

}  // namespace DvD20
