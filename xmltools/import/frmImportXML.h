#pragma once
// "提出データ読み込みウィザード": six pages (welcome, index file, target folder, summary, the run,
// the result) over one tab control whose tabs are hidden, with Back, Next and Cancel below. The
// form is the run's owner: it shows progress and status and asks about cancelling. While the run
// works only the Cancel button and the close box react, the close box acting as Cancel.
#include "xmltools/import/DeliveryImportSteps.h"
#include "xmltools/import/ImportWizardForm.h"

class QLabel;
class QLineEdit;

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
    bool CheckIndexFile(const QString& path) { return CheckSource(path); }

    QLabel* lblInfo = nullptr;
    QLineEdit* txtIndexDXML = nullptr;
    QLabel* lblGyomuNoValue = nullptr;
    QLabel* lblGyomuCodeValue = nullptr;
    QLabel* lblGyomuNameValue = nullptr;
    QLabel* lblOrderNameValue = nullptr;
    QLabel* lblCompNameValue = nullptr;
    QLabel* lblMediaTypeValue = nullptr;
    QLabel* lblMediaFreeValue = nullptr;

protected:
    bool ReadSource(const QString& path) override { return m_steps.CheckIndexFile(path); }
    QStringList SourceValues() const override { return {m_steps.Labels.begin(), m_steps.Labels.end()}; }
    QString ProposeTarget() override { return m_steps.ProposeTarget(); }
    bool CheckTarget(const QString& folder) override;
    void ReadMediaInfo(const QString& folder, QString& kind, QString& space) const override {
        m_steps.MediaInfo(folder, kind, space);
    }
    QString TargetPrompt() const override;
    QString Summary() const override;
    void RunSteps() override;
    QString RunLog() const override { return m_steps.CreateLog; }

private:
    DeliveryImportSteps m_steps;
    QObject* m_ownerClass = nullptr;
};

}  // namespace DvXMLD2
