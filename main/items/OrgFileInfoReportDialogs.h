#pragma once
// The information of one original file of a report: the creating software (both editions) and, in the
// editions from 2004-06 on, its Japanese name. Modal; read Edit and the texts after it hides.
// frmEditOrgFileInfoReport1 shows the software only, frmEditOrgFileInfoReport2 the Japanese name too.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace DvD20 {

class OrgFileInfoReportDialogBase : public QDialog {
    Q_OBJECT

public:
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& path);
    QString Software() const;
    void SetSoftware(const QString& text);
    bool Edit() const { return m_edit; }
    void SetComboSoftware(const QString& list);

    QLabel* lblFileTitle = nullptr;
    QLineEdit* txtFileTitle = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdProperties = nullptr;
    QLabel* lblFileTitleJP = nullptr;
    QComboBox* cboFileTitleJP = nullptr;
    QLabel* lblSoftware = nullptr;
    QComboBox* cboSoftware = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer* tmrConvStringMessage = nullptr;

    void OnOK();
    void OnCancel();
    // The conversion a combo box gets when it is left.
    void LeaveSoftware();
    void LeaveFileTitleJP();

protected:
    OrgFileInfoReportDialogBase(bool withJapaneseName, QWidget* parent);
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    static void FillCombo(QComboBox* box, const QString& list);

private:
    QString m_fileName;
    bool m_edit = false;
    long m_helpId = 201;
};

class frmEditOrgFileInfoReport1 : public OrgFileInfoReportDialogBase {
    Q_OBJECT
public:
    explicit frmEditOrgFileInfoReport1(QWidget* parent = nullptr);
};

class frmEditOrgFileInfoReport2 : public OrgFileInfoReportDialogBase {
    Q_OBJECT
public:
    explicit frmEditOrgFileInfoReport2(QWidget* parent = nullptr);
    QString FileTitleJP() const;
    void SetFileTitleJP(const QString& text);
    void SetComboFileTitleJP(const QString& list);
};

}  // namespace DvD20
