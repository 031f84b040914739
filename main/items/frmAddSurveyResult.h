#pragma once
// Adding a survey result: the survey information it is filed under (records and results), the master's
// sub-classification, result name and file format. The dependent lists are refilled one event-loop turn
// after a choice, by three one-shot timers. Modal; read Addable before showing, Edit and the values after.
//
// A name the master lacks (it holds none for most classes) is typed into the line under the name list:
// a typed name is taken in place of the list's, filed under the chosen survey information's subclass
// folder, without the master's file naming codes. The typed name and format pass the character
// conversion of their grid rows when they are left and at OK.
#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace DvD20 {

class frmAddSurveyResult : public QDialog {
    Q_OBJECT

public:
    explicit frmAddSurveyResult(QWidget* parent = nullptr);

    // The survey class (1 to 6; another value counts as 1) and the result class (1 or 2; another value
    // counts as 3). A new value reloads the dialog.
    int SurveyInfoType() const { return m_class; }
    void SetSurveyInfoType(int value);
    int SurveyResultType() const { return m_resultClass; }
    void SetSurveyResultType(int value);

    bool Addable() const { return m_addable; }
    bool Edit() const { return m_edit; }
    QString Class() const { return m_classText; }
    QString ResultClass() const { return m_resultClassText; }
    QString ClassFolder() const { return m_classFolder; }
    QString ClassResultFolder() const { return m_resultFolder; }
    QString ClassS() const { return m_classS; }
    QString PathMark() const { return m_pathMark; }
    QString SurveyInfoID() const { return m_surveyInfoId; }
    QString ClassBunrui() const { return m_classBunrui; }
    QString ResultName() const { return m_resultName; }
    QString ClassSFolder() const { return m_classSFolder; }
    QString FileHeader1() const { return m_fileHeader1; }
    QString FileHeader2() const { return m_fileHeader2; }
    QString ResultFileExt() const { return m_resultFileExt; }
    // True while one of the timers waits for its tick.
    bool TicksPending() const;

    QLineEdit* txtClass = nullptr;
    QLineEdit* txtResultClass = nullptr;
    QComboBox* cboClassS = nullptr;
    QComboBox* cboClassB = nullptr;
    QComboBox* cboResultName = nullptr;
    QLabel* lblTyped = nullptr;
    QLineEdit* txtResultName = nullptr;
    QComboBox* cboResultFileExt = nullptr;
    QPlainTextEdit* txtContents = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer* tmrInitClassB = nullptr;
    QTimer* tmrInitResultName = nullptr;
    QTimer* tmrSelectResultName = nullptr;

    void OnOK();
    void OnCancel();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A survey information the result may be filed under.
    struct Info {
        qint32 id = 0;
        QString classS, path, pathMark;
    };
    // A row of the master's result names.
    struct MasterRow {
        QString classS, classSNote, resultName, classSFolder, classSFile, resultFile, note;
        QStringList formats;
    };

    void Reload();
    void ChooseClassS(int index);
    void InitClassB();
    void InitResultName();
    void SelectResultName();
    // The row of cboResultName offering the result name; -1 when none does.
    int OfferedRowOf(const QString& name) const;
    // The typed name, or "" when none is typed.
    QString TypedName() const;
    // The typed line's label (it says when the list is empty) and OK: a listed or a typed name.
    void UpdateTyped();
    // The typed name and the format converted as their grid rows convert them (the notice shown).
    void ConvertTyped();
    // The master's result names of the class and result class in this edition.
    QList<MasterRow> ReadMaster() const;
    static void SetLook(QWidget* control, bool enabled);

    int m_class = 0;
    int m_resultClass = 0;
    bool m_addable = false;
    bool m_edit = false;
    QList<Info> m_infos;
    QList<MasterRow> m_master;   // the rows read for the chosen subclass
    QList<MasterRow> m_offered;  // the rows behind cboResultName
    bool m_listed = false;       // a master row is chosen in cboResultName
    QTimer* m_convertNotice = nullptr;
    QString m_classText, m_resultClassText, m_classFolder, m_resultFolder;
    QString m_classS, m_pathMark, m_surveyInfoId, m_classBunrui;
    QString m_resultName, m_classSFolder, m_fileHeader1, m_fileHeader2, m_resultFileExt;
};

}  // namespace DvD20
