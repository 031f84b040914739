#pragma once
// "地質データ読み込みウィザード": six pages (welcome, BORING.XML, target, summary, the run, the
// result) over one tab control whose tabs are hidden, with Back, Next and Cancel below. The target
// is the open task, whose geology data the run replaces, or a new task folder. The form is the run's
// owner; while the run works only the Cancel button and the close box react, the close box acting
// as Cancel.
#include "xmltools/import/BoringImportSteps.h"
#include "xmltools/import/ImportWizardForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace DvXMLD2 {

class frmImportBORING : public ImportWizardForm {
    Q_OBJECT
public:
    explicit frmImportBORING(QWidget* parent = nullptr);

    QString CurrentKojiFile() const { return m_currentKojiFile; }
    // Selects the replace option when the path names a task database, else the new-task option.
    void SetCurrentKojiFile(const QString& path);
    QString MediaDir() const { return m_steps.MediaDir; }
    QString FolderSaveTo() const { return m_steps.FolderSaveTo; }
    bool Succeeded() const { return m_steps.Started && !m_steps.ImportFailed; }

    bool CheckBoringXML(const QString& path);

    QLineEdit* txtBoringXML = nullptr;
    QPushButton* cmdSelect = nullptr;
    QLabel* lblBoringNameValue = nullptr;
    QLabel* lblBoringCommentValue = nullptr;
    QLabel* lblSoftwareNameValue = nullptr;
    QLabel* lblCommentValue = nullptr;
    QRadioButton* optReplace = nullptr;
    QRadioButton* optNewTask = nullptr;
    QLineEdit* txtSaveTo = nullptr;
    QPushButton* cmdSaveTo = nullptr;
    QLabel* lblMediaTypeValue = nullptr;
    QLabel* lblMediaRequiredValue = nullptr;
    QPlainTextEdit* txtConfirm = nullptr;
    QPlainTextEdit* txtFinish = nullptr;
    QCheckBox* chkOpenThisFile = nullptr;

public slots:
    void cmdBack_Click();
    void cmdNext_Click();
    void cmdCancel_Click();
    void cmdSelect_Click();
    void cmdSaveTo_Click();

protected:
    void FileBoxEntered() override;
    void FolderBoxEntered() override;

private:
    void SelectPage(int page);
    void ShowLabels();
    void ShowMediaInfo(const QString& folder);
    void OptionChanged();
    void RunImport();

    BoringImportSteps m_steps;
    QString m_currentKojiFile;
};

}  // namespace DvXMLD2
