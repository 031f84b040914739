#pragma once
// The members through which the orchestrator drives the writers of the index, report, drawing,
// photograph and survey files and the survey documents. Every member does nothing and returns its
// default unless a writer gives it a meaning, so a writer that lacks a member ignores the call.
#include "platform/dao/Dao.h"
#include "xmltools/shared/CErrorLogs.h"
#include "xmltools/shared/CFiles.h"
#include "taskdb/TaskFiles.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace DvXMLD2 {

class DocumentWriter : public QObject {
    Q_OBJECT
public:
    DocumentWriter() = default;
    ~DocumentWriter() override = default;

    virtual QString DatabaseFile() const { return QString(); }
    virtual void SetDatabaseFile(const QString&) {}
    // The task folder as the export carries it: the task database is its design.dt. A writer of the
    // task database reads through the export's own open of it when one is shared.
    virtual void SetTaskFolder(const QString& folder) { SetDatabaseFile(DvD20::TaskFiles::DatabaseIn(folder)); }
    // The database the writer reads and writes back into when it is not the task folder's own (the
    // copy an export of a write-protected task works on); the task's files stay in the task folder.
    // Set after the task folder.
    virtual void SetTaskDatabase(const QString& path) { SetDatabaseFile(path); }
    virtual void ShareTaskDatabase(const dao::Database&) {}
    virtual bool DataCheck() const { return false; }
    virtual void SetDataCheck(bool) {}
    virtual qint32 StandardType() const { return 0; }
    virtual void SetStandardType(qint32) {}
    virtual qint32 SurvResultType() const { return 0; }
    virtual void SetSurvResultType(qint32) {}
    virtual QString UpperStandardName() const { return QString(); }
    virtual void SetUpperStandardName(const QString&) {}
    virtual bool AbortFlag() const { return false; }
    virtual void Abort() {}
    // The writer's messages; never null.
    virtual CErrorLogs& ErrorLogs() { return m_noLogs; }
    virtual dao::Workspace ReferWorkspace() const { return {}; }
    virtual void SetReferWorkspace(const dao::Workspace&) {}
    virtual qint32 MediaNo() const { return 0; }
    virtual void SetMediaNo(qint32) {}
    virtual qint32 NeedMediaCount() const { return 0; }
    virtual void SetNeedMediaCount(qint32) {}
    virtual bool ExportReport() const { return false; }
    virtual void SetExportReport(bool) {}
    virtual bool ExportDrawing() const { return false; }
    virtual void SetExportDrawing(bool) {}
    virtual bool ExportPhoto() const { return false; }
    virtual void SetExportPhoto(bool) {}
    virtual bool ExportSurvey() const { return false; }
    virtual void SetExportSurvey(bool) {}
    virtual bool ExportBoring() const { return false; }
    virtual void SetExportBoring(bool) {}
    // The drawing edition, to the index writer: whether the drawing writer writes its file depends on it.
    virtual void SetDrawingStandardType(qint32) {}
    // The index writers: the part folders the index names ("REPORT", "REPORT/ORG", ...), and the
    // name of one taken out of it; false when the edition names the folder whatever the medium holds.
    virtual QStringList NamedFolders() const { return {}; }
    virtual bool LeaveOutFolder(const QString&) { return false; }
    virtual QString SaveFolder() const { return QString(); }
    virtual void SetSaveFolder(const QString&) {}
    virtual bool MediaDivide() const { return false; }
    virtual void SetMediaDivide(bool) {}
    virtual qint64 FirstMediaSize() const { return 0; }
    virtual void SetFirstMediaSize(qint64) {}
    virtual qint64 MediaSize() const { return 0; }
    virtual void SetMediaSize(qint64) {}
    virtual qint64 UseSpace() const { return 0; }
    virtual qint32 SectorSize() const { return 0; }
    virtual void SetSectorSize(qint32) {}
    virtual qint32 FirstMediaNo() const { return 0; }
    virtual void SetFirstMediaNo(qint32) {}
    virtual qint64 NeedSpace() const { return 0; }
    // The part's delivered files; never null.
    virtual const CFiles& Files() const { return m_noFiles; }
    virtual bool ExportXML() const { return false; }
    virtual QString MediaInfo() const { return QString(); }
    virtual void SetMediaInfo(const QString&) {}
    virtual bool Portal() const { return false; }
    virtual void SetPortal(bool) {}
    virtual bool ExportPhoto04DTD() const { return false; }
    virtual void SetExportPhoto04DTD(bool) {}
    // False only for a failure (database not opened, query or write-back failed); a part without
    // data returns True and answers ExportXML False.
    virtual bool CreateXMLDoc() { return false; }
    virtual bool CreateDOCFiles() { return false; }
    virtual bool SaveXMLDoc(const QString&) { return false; }
    // Whether the file holds what SaveXMLDoc would write there now (the writer's last save, the
    // document unchanged since): such a file need not be written again.
    virtual bool IsSavedAs(const QString&) const { return false; }
    virtual bool UpdateXMLMediaNo() { return false; }

private:
    CErrorLogs m_noLogs;
    CFiles m_noFiles;
};

// The members of the six geology writers.
class GeologyWriter : public QObject {
    Q_OBJECT
public:
    GeologyWriter() = default;
    ~GeologyWriter() override = default;

    // The export writes a list only when the root of its document holds at least this many sections
    // (xmlDocCount); the soil-test result list is written with one.
    static constexpr qint32 kWrittenListSections = 2;

    virtual void SetDataCheck(bool) {}
    virtual QString KojiFile() const { return QString(); }
    virtual void SetKojiFile(const QString&) {}
    // The task folder as the export carries it. The geology writers write each delivered file name
    // back into the task database, so they open their own writable handle (the layer shares one
    // connection per file) and leave the export's read-only open alone, as the report writer does.
    virtual void SetTaskFolder(const QString& folder) { SetKojiFile(DvD20::TaskFiles::DatabaseIn(folder)); }
    // As DocumentWriter's: the database written back into, the task's files staying in its folder.
    virtual void SetTaskDatabase(const QString& path) { SetKojiFile(path); }
    virtual void ShareTaskDatabase(const dao::Database&) {}
    // The folder the boring exchange files are written into and delivered from when the task's own
    // BORING/DATA cannot take them (a task folder that cannot be written): the run's private folder.
    // checkedAt: the folder a data check's copy holds them in, where its management file names them
    // for the check (empty when the run is no data check). Only the two boring writers use it.
    virtual void SetExchangeFolder(const QString& /*folder*/, const QString& /*checkedAt*/) {}
    virtual CErrorLogs& ErrorLogs() { return m_noLogs; }
    virtual const CFiles& Files() const { return m_noFiles; }
    virtual QString SaveFolder() const { return QString(); }
    virtual void SetSaveFolder(const QString&) {}
    virtual qint64 NeedSpace() const { return 0; }
    virtual qint32 xmlDocCount() const { return 0; }
    // How many items the task holds that the last build could not deliver (a boring whose exchange
    // file cannot be named or written): the part is not whole, and the export must not say it is.
    virtual qint32 LeftOut() const { return 0; }
    virtual qint32 StandardType() const { return 0; }
    virtual void SetStandardType(qint32) {}
    virtual bool CreateXMLDoc() { return false; }
    virtual bool SaveXMLDoc(const QString&) { return false; }

private:
    CErrorLogs m_noLogs;
    CFiles m_noFiles;
};

}  // namespace DvXMLD2
