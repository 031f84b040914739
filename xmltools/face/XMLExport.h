#pragma once
// The export of the XML library as the main program creates it ("DvXMLD2.XMLExport"): the paths of
// the open task's databases, then the export wizard, modal over the owner.
#include "common/IXMLExport.h"

namespace DvXMLD2 {

class XMLExport : public IXMLExport {
    Q_OBJECT
public:
    QString CurrentEditDvFile() const override { return m_dvFile; }
    void SetCurrentEditDvFile(const QString& path) override { m_dvFile = path; }
    QString CurrentEditIVFile() const override { return m_ivFile; }
    void SetCurrentEditIVFile(const QString& path) override { m_ivFile = path; }
    qint32 Portal() const { return m_portal; }
    void SetPortal(qint32 v) { m_portal = v; }
    void StartWizard(QWidget* owner = nullptr) override;

private:
    QString m_dvFile;
    QString m_ivFile;
    qint32 m_portal = 0;
};

}  // namespace DvXMLD2
