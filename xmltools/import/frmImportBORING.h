#pragma once
// "地質データ読み込みウィザード": six pages (welcome, BORING.XML, target, summary, the run, the
// result) over one tab control whose tabs are hidden, with Back, Next and Cancel below. The target
// is the open task, whose geology data the run replaces, or a new task folder. The form is the run's
// owner; while the run works only the Cancel button and the close box react, the close box acting
// as Cancel.
#include "xmltools/import/BoringImportSteps.h"
#include "xmltools/import/ImportOwner.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace DvXMLD2 {

class frmImportBORING : public QDialog, public ImportOwner {
    Q_OBJECT
public:
    explicit frmImportBORING(QWidget* parent = nullptr);

    QString CurrentKojiFile() const { return m_currentKojiFile; }
    // Selects the replace option when the path names a task database, else the new-task option.
    void SetCurrentKojiFile(const QString& path);
    QString MediaDir() const { return m_steps.MediaDir; }
    QString FolderSaveTo() const { return m_steps.FolderSaveTo; }
    bool Succeeded() const { return m_steps.Started && !m_steps.ImportFailed; }

    // ImportOwner
    void UpdateProgress(double percentage) override;
    void UpdateStatus(const QString& status1, const QString& status2) override;
    bool QuestionCancel() override;
    bool Canceled() const override { return m_canceled; }
    void SetCanceled(bool value) override { m_canceled = value; }
    QString CreateLog() const override { return m_createLog; }
    void SetCreateLog(const QString& text) override { m_createLog = text; }
    void PressCancel() override;
    QWidget* OwnerForm() const override { return const_cast<frmImportBORING*>(this); }

    int Page() const;
    bool CheckBoringXML(const QString& path);

    QTabWidget* tabWizard = nullptr;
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
    QLabel* lblStatus1 = nullptr;
    QLabel* lblStatus2 = nullptr;
    QProgressBar* pbrStatus = nullptr;
    QPlainTextEdit* txtFinish = nullptr;
    QCheckBox* chkOpenThisFile = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdBack_Click();
    void cmdNext_Click();
    void cmdCancel_Click();
    void cmdSelect_Click();
    void cmdSaveTo_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectPage(int page);
    void ShowLabels();
    void ShowMediaInfo(const QString& folder);
    void OptionChanged();
    void RunImport();

    BoringImportSteps m_steps;
    QString m_currentKojiFile;
    bool m_canceled = false;
    bool m_running = false;
    bool m_finished = false;
    QString m_createLog;
    QString m_lastDir;
};

}  // namespace DvXMLD2
