#pragma once
// "提出データ読み込みウィザード": six pages (welcome, index file, target folder, summary, the run,
// the result) over one tab control whose tabs are hidden, with Back, Next and Cancel below. The
// form is the run's owner: it shows progress and status and asks about cancelling. While the run
// works only the Cancel button and the close box react, the close box acting as Cancel.
#include "xmltools/import/DeliveryImportSteps.h"
#include "xmltools/import/ImportWizardForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace DvXMLD2 {

class frmImportXML : public ImportWizardForm {
    Q_OBJECT
public:
    explicit frmImportXML(QWidget* parent = nullptr);

    QObject* OwnerClass() const { return m_ownerClass; }
    void SetOwnerClass(QObject* owner) { m_ownerClass = owner; }
    QString FileName() const { return m_steps.FileName; }
    QString PhotoFileName() const { return m_steps.PhotoFileName; }
    QString MediaDir() const { return m_steps.MediaDir; }
    QString FolderSaveTo() const { return m_steps.FolderSaveTo; }
    // True after a run that returned True.
    bool Succeeded() const { return m_steps.Started && !m_steps.ImportFailed; }

    // Checks an index file as Select does and shows its data (page 2).
    bool CheckIndexFile(const QString& path);

    QLabel* lblInfo = nullptr;
    QLineEdit* txtIndexDXML = nullptr;
    QPushButton* cmdSelect = nullptr;
    QLabel* lblGyomuNoValue = nullptr;
    QLabel* lblGyomuCodeValue = nullptr;
    QLabel* lblGyomuNameValue = nullptr;
    QLabel* lblOrderNameValue = nullptr;
    QLabel* lblCompNameValue = nullptr;
    QLineEdit* txtSaveTo = nullptr;
    QPushButton* cmdSaveTo = nullptr;
    QLabel* lblMediaTypeValue = nullptr;
    QLabel* lblMediaFreeValue = nullptr;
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
    void ShowMediaInfo(const QString& path);
    void RunImport();

    DeliveryImportSteps m_steps;
    QObject* m_ownerClass = nullptr;
};

}  // namespace DvXMLD2
