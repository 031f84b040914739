#pragma once
// What the document writers share: the stored members, their own databases opened read-only in a
// workspace (the one handed in, else one of their own), the built document, value reading and the
// writers' date rule.
#include "platform/dao/Dao.h"
#include "platform/xml/DvXml.h"
#include "xmltools/export/DocumentWriter.h"
#include "xmltools/export/IStyleSheet.h"
#include "xmltools/export/DeliveryXml.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QString>

namespace DvXMLD2 {

class ExportWriterBase : public DocumentWriter, public IStyleSheet {
    Q_OBJECT
public:
    QString DatabaseFile() const override { return m_databaseFile; }
    void SetDatabaseFile(const QString& v) override;
    void SetTaskFolder(const QString& folder) override;
    void SetTaskDatabase(const QString& path) override { m_databaseFile = path; }
    void ShareTaskDatabase(const dao::Database& db) override { m_sharedTask = db; }
    bool DataCheck() const override { return m_dataCheck; }
    void SetDataCheck(bool v) override { m_dataCheck = v; }
    qint32 StandardType() const override { return m_standardType; }
    void SetStandardType(qint32 v) override { m_standardType = v; }
    bool AbortFlag() const override { return m_abort; }
    void Abort() override { m_abort = true; }
    CErrorLogs& ErrorLogs() override { return m_errorLogs; }
    dao::Workspace ReferWorkspace() const override { return m_referWorkspace; }
    void SetReferWorkspace(const dao::Workspace& v) override { m_referWorkspace = v; }
    void SetExportStyleSheet(bool v) override { m_exportStyleSheet = v; }
    bool ExportStyleSheet() const override { return m_exportStyleSheet; }
    QString UpperStandardName() const override { return m_upperStandardName; }
    void SetUpperStandardName(const QString& v) override { m_upperStandardName = v; }
    QString SaveFolder() const override { return m_saveFolder; }
    void SetSaveFolder(const QString& v) override { m_saveFolder = v; }
    bool MediaDivide() const override { return m_mediaDivide; }
    void SetMediaDivide(bool v) override { m_mediaDivide = v; }
    qint32 SectorSize() const override { return m_sectorSize; }
    void SetSectorSize(qint32 v) override { m_sectorSize = v; }
    qint32 FirstMediaNo() const override { return m_firstMediaNo; }
    void SetFirstMediaNo(qint32 v) override { m_firstMediaNo = v; }
    qint64 NeedSpace() const override { return m_needSpace; }
    const CFiles& Files() const override { return m_files; }
    bool ExportXML() const override { return m_exportXML; }

    // The two-character number code of delivered names: 01 to 99, then A0 to Z9 for 100 to 359;
    // empty for any other number.
    static QString NumberCode(qint32 n);

protected:
    // Opens a database read-only in the writer's workspace; nothing when it cannot be opened.
    dao::Database OpenReadOnly(const QString& path);
    // Opens a database for reading and writing (the writers store delivered names); nothing when it
    // cannot be opened or is write-protected.
    dao::Database OpenWritable(const QString& path);
    // The write-back of delivered names forms one transaction of the writer's workspace: one commit
    // for the whole part instead of one per row.
    bool BeginWrites();
    bool EndWrites(bool commit);
    // Releases the databases and the own workspace.
    void ReleaseDatabases();
    // Ends the write-backs (committed when ok) and releases the databases; after a failure the
    // document and its list of files are dropped. True when all went well.
    bool FinishWrites(bool ok);
    // A task file found without regard to case: the path of the existing file sub/name in the task
    // folder, or "" when there is none. Each folder is listed once.
    QString FindTaskFile(const QString& sub, const QString& name);
    // A file's details (kind, size, dates): read once for a file FindTaskFile found in a folder's
    // listing, afresh for any other path.
    QFileInfo TaskFileInfo(const QString& path) const;
    // The path sub/name in the task folder as registered (for comments and messages).
    QString TaskPath(const QString& sub, const QString& name) const;
    // Lists a file: FileName "/" + folder + "/" + delivered name, its size counted in NeedSpace.
    void ListFile(const QString& folder, const QString& deliveredName, const QString& source, qint32 category);
    // Sets Date of each row of the query whose file exists in sub to the file's last-write time.
    bool RefreshFileDates(dao::Database& db, const QString& sql, const dao::Params& params, const QString& sub);
    // Sets Date of the current row to a file's last-write time; a row that holds it already (dates
    // are kept to the second) is not written again. False when the row cannot be written.
    static bool StoreFileDate(dao::Recordset& rs, const QDateTime& written);
    // A text element with the source path as comment in data-check mode.
    void AddFileElement(DvXml::Node parent, const QString& name, const QString& text, const QString& source,
                        bool always);

    // A table read (opened as rs): one that could not be opened is told among the run's messages.
    bool TableRead(const dao::Recordset& rs, const QString& table);
    // A field of the current row as text (Null: empty), passed through the task's conversion when
    // converted is set.
    static QString Text(dao::Recordset& rs, const QString& field, bool converted = true);
    // Appends name with text to parent when always is set or the text is not empty.
    // An empty name (an edition without the element) writes nothing.
    void Add(DvXml::Node parent, const QString& name, const QString& text, bool always);
    // The items of a software section: name, version (the system's own when version is empty), maker,
    // the maker's contact and the maker's tag, each as Add writes it.
    void AddSoftwareItems(DvXml::Node soft, bool always, const QString& version = QString());
    // Eight digits: a calendar date with the carry of a date serial (00 carries backward), written
    // yyyy-mm-dd; anything else (a non-digit, a year below 100, another length) as it is.
    static QString DeliveryDate(const QString& text);

    QString m_databaseFile;
    QString m_databaseFolder;
    bool m_dataCheck = false;
    qint32 m_standardType = 0;
    bool m_abort = false;
    bool m_exportStyleSheet = false;
    CErrorLogs m_errorLogs;
    dao::Workspace m_referWorkspace;
    dao::Workspace m_ownWorkspace;
    QList<dao::Database> m_open;
    dao::Database m_sharedTask;  // the export's open of the task database, never closed here
    DvXml::Document m_doc = DvXml::Document::null();
    QString m_upperStandardName = QStringLiteral("土木200406-01");
    QString m_saveFolder;
    bool m_mediaDivide = false;
    qint32 m_sectorSize = 4096;
    qint32 m_firstMediaNo = 1;
    qint64 m_needSpace = 0;
    CFiles m_files;
    bool m_exportXML = false;

private:
    dao::Workspace WritingWorkspace() const { return m_referWorkspace ? m_referWorkspace : m_ownWorkspace; }
    bool m_writing = false;
    struct Listing {
        QHash<QString, QString> byFolded;  // folded name -> path
        QSet<QString> names;               // the names as they are, when the folder is as written
    };
    QHash<QString, Listing> m_listings;       // folder -> its files
    QHash<QString, QFileInfo> m_listedFiles;  // path -> the file as its folder's listing found it
    // Folders with their links resolved ("" for a missing one), each resolved once per walk.
    QString CanonicalFolder(const QString& folder);
    QHash<QString, QString> m_canonicalFolders;
};

}  // namespace DvXMLD2
