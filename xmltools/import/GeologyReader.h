#pragma once
// The members through which the import runs drive the geology management file reader and it the
// other geology readers. They work on the database and workspace they are given, inside the
// transaction their caller holds, so only the outermost commit makes their rows lasting. Every
// member does nothing and returns its default unless a reader gives it a meaning.
#include "platform/dao/Dao.h"
#include "xmltools/shared/CErrorLogs.h"
#include "xmltools/shared/CFiles.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace DvXMLD2 {

class ImportOwner;

class GeologyReader : public QObject {
    Q_OBJECT
public:
    GeologyReader() = default;
    ~GeologyReader() override = default;

    virtual void SetWorkspace(const dao::Workspace&) {}
    virtual void SetDatabase(const dao::Database&) {}
    virtual void SetOwner(ImportOwner*) {}
    virtual QString XMLFile() const { return QString(); }
    virtual void SetXMLFile(const QString&) {}
    virtual QString SaveFolder() const { return QString(); }
    virtual void SetSaveFolder(const QString&) {}
    // The geology edition read (1 or 2; 0 before).
    virtual qint32 StandardType() const { return 0; }
    virtual void SetStandardType(qint32) {}
    // The geology import run reads the geology part alone: the medium root is then the folder two
    // levels above the management file.
    virtual void SetBoringOnly(bool) {}
    // The key the reader gives the record it reads (a boring exchange file's title takes the key of
    // the boring whose entry in the management file names the file); 0: the next free one.
    virtual void SetKey(qint32) {}
    // The media folders the run knows; the reader may add to them.
    virtual QStringList MediaDirs() const { return m_noDirs; }
    virtual void SetMediaDirs(const QStringList& dirs) { m_noDirs = dirs; }
    // Whether the run may read a folder the user gives in the disc prompt as a medium (one in a
    // folder the run writes may not be, and the test says so): asked before the reader takes it.
    using MediumTest = std::function<bool(const QString& folder)>;
    virtual void SetMediumTest(MediumTest) {}
    // A reader that only lists what a run would copy (the wizard's count of the space a run needs)
    // asks nothing and shows nothing: a file it cannot find is passed over, one it cannot read fails
    // it without a box.
    virtual void SetQuiet(bool) {}
    virtual bool ImportXML() { return false; }
    virtual bool CutString() const { return false; }
    virtual CFiles& Files() { return m_noFiles; }
    // A reader that lists files may be lent its caller's collection: it then appends there.
    virtual void SetFiles(CFiles*) {}
    virtual CErrorLogs& ErrorLogs() { return m_noLogs; }

private:
    QStringList m_noDirs;
    CFiles m_noFiles;
    CErrorLogs m_noLogs;
};

}  // namespace DvXMLD2
