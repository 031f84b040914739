#pragma once
// "地質データ読み込みウィザード": six pages (welcome, BORING.XML, target, summary, the run, the
// result) over one tab control whose tabs are hidden, with Back, Next and Cancel below. The target
// is the open task, whose geology data the run replaces, or a new task folder. The form is the run's
// owner; while the run works only the Cancel button and the close box react, the close box acting
// as Cancel.
#include "xmltools/import/BoringImportSteps.h"
#include "xmltools/import/ImportWizardForm.h"

class QLabel;
class QLineEdit;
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

    bool CheckBoringXML(const QString& path) { return CheckSource(path); }

    QLineEdit* txtBoringXML = nullptr;
    QLabel* lblBoringNameValue = nullptr;
    QLabel* lblBoringCommentValue = nullptr;
    QLabel* lblSoftwareNameValue = nullptr;
    QLabel* lblCommentValue = nullptr;
    QRadioButton* optReplace = nullptr;
    QRadioButton* optNewTask = nullptr;
    QLabel* lblMediaTypeValue = nullptr;
    QLabel* lblMediaRequiredValue = nullptr;

protected:
    bool ReadSource(const QString& path) override { return m_steps.CheckBoringXML(path); }
    QStringList SourceValues() const override { return {m_steps.Labels.begin(), m_steps.Labels.end()}; }
    QString ProposeTarget() override { return m_steps.ProposeTarget(); }
    // Only a new task has a folder of its own to check.
    bool TargetIsNewFolder() const override;
    bool CheckTarget(const QString& folder) override;
    void ReadMediaInfo(const QString& folder, QString& kind, QString& space) const override;
    QString TargetPrompt() const override;
    QString Summary() const override;
    void RunSteps() override;
    QString RunLog() const override { return m_steps.CreateLog; }

private:
    void OptionChanged();

    BoringImportSteps m_steps;
    QString m_currentKojiFile;
};

}  // namespace DvXMLD2
