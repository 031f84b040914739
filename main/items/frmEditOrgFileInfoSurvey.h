#pragma once
// The subtitle of one survey result file, with buttons to open the file and show its properties.
// Modal; read Edit and Software after it hides.
#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace DvD20 {

class frmEditOrgFileInfoSurvey : public QDialog {
    Q_OBJECT

public:
    explicit frmEditOrgFileInfoSurvey(QWidget* parent = nullptr);

    bool Edit() const { return m_edit; }
    // The file's full path; its name shows in the dialog.
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& path);
    // The subtitle (the combo box's text).
    QString Software() const;
    void SetSoftware(const QString& text);
    // Replaces the candidates by the non-blank lines of list.
    void SetComboSoftware(const QString& list);

    QLabel* lblFileTitle = nullptr;
    QLineEdit* txtFileTitle = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdProperties = nullptr;
    QLabel* lblSoftware = nullptr;
    QComboBox* cboSoftware = nullptr;
    QFrame* Line3 = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer* tmrConvStringMessage = nullptr;

    void OnOK();
    void OnCancel();
    // The conversion the subtitle gets when its box is left.
    void LeaveSoftware();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_fileName;
    bool m_edit = false;
};

}  // namespace DvD20
