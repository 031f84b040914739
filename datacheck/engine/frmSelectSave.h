#pragma once
// Asks how the check results are saved: the findings shown, or all findings.
#include <QDialog>

class QPushButton;
class QRadioButton;

namespace DvDCD2 {

class frmSelectSave : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectSave(QWidget* parent = nullptr);

    bool Edit() const { return m_edit; }
    // 0 the findings shown, 1 all findings.
    qint32 SaveType() const { return m_saveType; }

    QRadioButton* optNowList = nullptr;
    QRadioButton* optAllList = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;

private:
    bool m_edit = false;
    qint32 m_saveType = 0;
};

}  // namespace DvDCD2
