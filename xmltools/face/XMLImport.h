#pragma once
// The delivery import wizard as the main program creates it ("DvXMLD2.XMLImport"). ThisFile names
// the task folder only after a run that returned True.
#include "common/IXMLImport.h"

namespace DvXMLD2 {

class XMLImport : public IXMLImport {
    Q_OBJECT
public:
    using IXMLImport::IXMLImport;
    bool OpenThisFile() const { return false; }
    QString ThisFile() const override { return m_thisFile; }
    void StartWizard(QWidget* owner = nullptr) override;

private:
    QString m_thisFile;
};

}  // namespace DvXMLD2
