#pragma once
// "DvXMLD2.PhotoImport": the photo import wizard as the main program makes it. ReadType 0 reads a
// delivery's PHOTO.XML, 1 the photo product's data file; CurrentEditDvFile is the open task's
// design.dt (empty or missing without a task). After StartWizard, ThisFile names the task folder the
// run wrote, or is empty when no run completed.
#include "common/IPhotoImport.h"

#include <QString>

namespace DvXMLD2 {

class PhotoImport : public IPhotoImport {
    Q_OBJECT
public:
    using IPhotoImport::IPhotoImport;

    bool OpenThisFile() const { return false; }
    QString ThisFile() const override { return m_thisFile; }
    QString CurrentEditDvFile() const override { return m_currentEditDvFile; }
    void SetCurrentEditDvFile(const QString& path) override { m_currentEditDvFile = path; }
    QString CurrentEditIVFile() const { return m_currentEditIVFile; }
    void SetCurrentEditIVFile(const QString& path) { m_currentEditIVFile = path; }
    qint32 ReadType() const override { return m_readType; }
    void SetReadType(qint32 type) override { m_readType = type; }
    void StartWizard(QWidget* owner) override;

private:
    void SetOpenThisFile(bool value) { m_openThisFile = value; }
    void SetThisFile(const QString& folder) { m_thisFile = folder; }

    bool m_openThisFile = false;
    QString m_thisFile;
    QString m_currentEditDvFile;
    QString m_currentEditIVFile;
    qint32 m_readType = 0;
};

}  // namespace DvXMLD2
