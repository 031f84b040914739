#pragma once
// The kind of one survey document (特記仕様書, 協議書 or 実施報告書), with buttons to open the file and show
// its properties. Modal; read Edit and SurveyDocType after it hides.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace DvD20 {

class frmSurveyDocFileInfo : public QDialog {
    Q_OBJECT

public:
    explicit frmSurveyDocFileInfo(QWidget* parent = nullptr);

    bool Edit() const { return m_edit; }
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& path);
    qint32 SurveyDocType() const { return m_docType; }
    // 1 to the number of kinds selects that kind; other values are ignored.
    void SetSurveyDocType(qint32 type);

    QLabel* lblFileTitle = nullptr;
    QLineEdit* txtFileTitle = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdProperties = nullptr;
    QLabel* lblSoftware = nullptr;
    QComboBox* cboDocType = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void OnOK();
    void OnCancel();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString m_fileName;
    qint32 m_docType = 2;
    bool m_edit = false;
};

}  // namespace DvD20
