#pragma once
// The dialog that adds a survey information: the subclass of the survey class is chosen from the
// survey master (Survey.dat), which gives its record and result folder paths and whether a path mark
// is put at their end. Modal; read Edit and the values after it hides.
#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace DvD20 {

class frmAddSurveyInfo : public QDialog {
    Q_OBJECT

public:
    explicit frmAddSurveyInfo(QWidget* parent = nullptr);

    // The survey class 1 to 6 (other values count as 1); a new class reloads the subclasses.
    int SurveyInfoType() const { return m_type; }
    void SetSurveyInfoType(int surveyClass);

    bool Edit() const { return m_edit; }
    QString Class() const { return m_class; }
    QString ClassS() const { return m_classS; }
    // The position of the chosen subclass from 1; 0 when none is chosen.
    int ClassSType() const { return m_classSType; }
    QString RecordPath() const { return m_recordPath; }
    // Empty while the check box is off.
    QString ResultPath() const { return m_resultPath; }
    bool RecordAddMark() const { return m_recordAddMark; }
    bool ResultAddMark() const { return m_resultAddMark; }

    QLineEdit* txtClass = nullptr;
    QComboBox* cboClassS = nullptr;
    QLineEdit* txtRecordPath = nullptr;
    QLineEdit* txtResultPath = nullptr;
    QCheckBox* chkResultPath = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void OnOK();
    void OnCancel();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Subclass {
        QString name;
        QString recordPath;
        QString resultPath;
        bool recordAddMark = false;
        bool resultAddMark = false;
    };
    void LoadSubclasses();
    void TakeChoice();

    QList<Subclass> m_subclasses;
    int m_type = 0;
    bool m_edit = false;
    QString m_class;
    QString m_classS;
    int m_classSType = 0;
    QString m_recordPath;
    QString m_resultPath;
    bool m_recordAddMark = false;
    bool m_resultAddMark = false;
};

}  // namespace DvD20
