#pragma once
// The geology import wizard as the main program creates it ("DvXMLD2.BoringImport"). ThisFile
// names the task folder only after a run that returned True.
#include "common/IBoringImport.h"

namespace DvXMLD2 {

class BoringImport : public IBoringImport {
    Q_OBJECT
public:
    using IBoringImport::IBoringImport;
    bool OpenThisFile() const { return false; }
    QString ThisFile() const override { return m_thisFile; }
    QString CurrentKojiFile() const override { return m_currentKojiFile; }
    void SetCurrentKojiFile(const QString& path) override { m_currentKojiFile = path; }
    // Accepted; has no effect.
    void SetReadType(qint32) {}
    // Runs the wizard once per object.
    void StartWizard(QWidget* owner = nullptr) override;

private:
    QString m_thisFile;
    QString m_currentKojiFile;
    bool m_started = false;
};

}  // namespace DvXMLD2
