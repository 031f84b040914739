#pragma once
// What the six geology writers share: their members, the task database opened while a document is
// built, the document loaded from a template of the define folder's KKD, leaf elements and text,
// the file writer with its fixed first and last lines, and the lookup of a stored file name in its
// task folder.
#include "platform/dao/Dao.h"
#include "platform/xml/DvXmlLegacy.h"
#include "platform/xml/DvXmlTextFile.h"
#include "common/PathRule.h"
#include "xmltools/export/DocumentWriter.h"

#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace DvXMLD2 {

class GeologyWriterBase : public GeologyWriter {
    Q_OBJECT
public:
    GeologyWriterBase() = default;

    QObject* Owner() const { return m_owner; }
    void SetOwner(QObject* v) { m_owner = v; }
    bool DataCheck() const { return m_dataCheck; }
    void SetDataCheck(bool v) override { m_dataCheck = v; }
    QString KojiFile() const override { return m_kojiFile; }
    // Also keeps the task folder (the text before the last separator).
    void SetKojiFile(const QString& v) override;
    void SetTaskFolder(const QString& folder) override;
    void SetTaskDatabase(const QString& path) override { m_kojiFile = path; }
    void SetExchangeFolder(const QString& folder, const QString& checkedAt) override {
        m_exchangeFolder = folder;
        m_checkedExchangeFolder = checkedAt;
    }
    CErrorLogs& ErrorLogs() override { return m_errorLogs; }
    const CFiles& Files() const override { return m_files; }
    void SetFiles(const CFiles& v) { m_files = v; }
    QString SaveFolder() const override { return m_saveFolder; }
    void SetSaveFolder(const QString& v) override { m_saveFolder = v; }
    qint64 FirstMediaSize() const { return m_firstMediaSize; }
    void SetFirstMediaSize(qint64 v) { m_firstMediaSize = v > 0 ? v : 0; }
    qint64 MediaSize() const { return m_mediaSize; }
    void SetMediaSize(qint64 v) { m_mediaSize = v > 0 ? v : 0; }
    qint32 SectorSize() const { return m_sectorSize; }
    void SetSectorSize(qint32 v) { m_sectorSize = v; }
    qint32 MediaNo() const { return m_mediaNo; }
    void SetMediaNo(qint32 v) { m_mediaNo = v; }
    qint64 NeedSpace() const override { return m_needSpace; }
    void AddNeedSpace(qint64 v) { m_needSpace += v; }
    qint32 NeedMediaCount() const { return m_needMediaCount; }
    void SetNeedMediaCount(qint32 v) { m_needMediaCount = v; }
    // The number of children of the document's root; 0 without document, root or child.
    qint32 xmlDocCount() const override;
    qint32 StandardType() const override { return m_standardType; }
    void SetStandardType(qint32 v) override { m_standardType = v; }
    // Writes the kept document: declaration, DOCTYPE and root lines of the writer, the root's children.
    // False without a document or when the file cannot be written (the old file then stays).
    bool SaveXMLDoc(const QString& fileName) override;

    // The writer's fixed lines (StandardType decides the edition).
    virtual QString TemplateName() const = 0;
    virtual QString DocTypeLine() const = 0;
    virtual QString RootStartLine() const = 0;
    virtual QString RootEndLine() const = 0;

    // Element names of the geology files, by number from the library's string table.
    static QString Name(long id);
    // The software section's five items, always written.
    static const long kSoftwareIds[5];

protected:
    // Steps 1 and 2 of every build: the task database exists and opens for writing. The build's
    // reads and write-backs then run in one transaction of the writer's workspace, which CloseTask
    // commits: the file is locked and looked at once for the whole walk instead of once a statement,
    // and the delivered names stored on the way are written back in one commit.
    bool OpenTask();
    void CloseTask();
    // Steps 4 and 5: a new document from the writer's template, its root taken. A missing template or
    // one that does not load shows the warning box and gives False.
    bool NewDocument(DvXml::LegacyDocument& doc);
    // Steps 4 and 5 for the one document of a list writer: m_doc becomes it; when it cannot, the task
    // closes and m_doc stays empty.
    bool StartDocument();
    // An element; null for an empty name.
    DvXml::LegacyElement Element(const QString& name) const;
    // The leaf element name = value, appended to parent (a comment after the text when withComment).
    void AppendTextElement(DvXml::LegacyElement& parent, const QString& name, const QString& value,
                           const QString& comment = QString(), bool withComment = false);
    // AppendTextElement when always is set or the value is not empty.
    void AppendItem(DvXml::LegacyElement& parent, const QString& name, const QString& value, bool always);
    // A text node directly under parent.
    void AppendText(DvXml::LegacyElement& parent, const QString& text);
    // The software section of the list writers (ids 21041 to 21045).
    void FillSoftwareInfo(DvXml::LegacyElement& parent);
    // The software section, as the element name, appended to root; false when it could not be made.
    bool AppendSoftwareInfo(DvXml::LegacyElement& root, const QString& name);
    // One comment section per row of table whose converted Comments is not empty.
    bool AppendComments(DvXml::LegacyElement& root, const QString& table, const QString& name);
    // Appends child to parent when it has children.
    static void AppendIfFilled(DvXml::LegacyElement& parent, const DvXml::LegacyElement& child);

    // A field as text: Null and read failures empty; converted by the task's default conversion.
    static QString Value(const dao::Recordset& rs, const QString& field);
    static QString RawValue(const dao::Recordset& rs, const QString& field);
    // Writes value into field of the current row; False when the row cannot be written. A delivered
    // name that could not be stored, or a write-back whose commit failed, is told once among the
    // run's messages when the task is closed.
    bool Store(dao::Recordset& rs, const QString& field, const QString& value);
    // A delivered name that could not be stored otherwise than by Store.
    void StoreFailed() { m_storeFailed = true; }
    // A table read (opened as rs): one that could not be opened is told among the run's messages.
    bool TableRead(const dao::Recordset& rs, const QString& table);
    static void Yield();

    // A child table read once for the whole build: its rows in vno order, and the places among them
    // of each parent's rows (by the whole number in keyField), in that order: the rows and the order
    // "WHERE keyField = ? ORDER BY vno" gives for one parent. Opened for writing when the walk
    // stores into its rows.
    struct ChildTable {
        dao::Recordset rows;
        QHash<qint64, QList<int>> places;
    };
    ChildTable& ChildRows(const QString& table, const QString& keyField, bool writable = false);
    // Walks the rows of one parent in a child table: on each, rows stands on the row. False as soon
    // as visit gives False. ForEachChildRowToStore walks a table opened for writing.
    template <typename Visit>
    bool ForEachChildRow(const QString& table, const QString& keyField, qint64 key, Visit visit) {
        return WalkChildRows(ChildRows(table, keyField), key, visit);
    }
    template <typename Visit>
    bool ForEachChildRowToStore(const QString& table, const QString& keyField, qint64 key, Visit visit) {
        return WalkChildRows(ChildRows(table, keyField, true), key, visit);
    }
    // The parent key a field's value names: a whole number, as an equality with one matches it.
    static std::optional<qint64> WholeNumber(const QVariant& value);
    // A stored file name of the task folder's sub folder. path: the file as found (case ignored), or
    // as registered when it does not exist; exists: it is a file; outside: the name is not a single
    // name of that folder or leads outside the task folder (the note has been added then).
    struct TaskFile {
        QString path;
        bool exists = false;
        bool outside = false;
    };
    TaskFile FindTaskFile(const QString& sub, const QString& name, bool note = true);
    // Adds a file record (medium 1) and counts its size in NeedSpace.
    void ListFile(const QString& fileName, const QString& source, qint32 category, qint32 serialNo = 0);
    // The file-name leaf: its value, with the source path as comment in a data-check run when the
    // file is inside the task folder.
    void AppendFileElement(DvXml::LegacyElement& parent, const QString& name, const QString& value,
                           const TaskFile& source);
    // True when path, its links resolved (a path that is not there: its longest existing head),
    // lies below the task folder.
    bool InsideTaskFolder(const QString& path);
    void Note(const QString& text);
    // The box of a file that could not be written.
    static void ShowWriteFailure();
    // A document's text as SaveXMLDoc writes it, encoded. Made from the document and the lines given
    // alone, so that a helper thread can make it (without letting the events in: yields false)
    // while the writer goes on with the next document.
    struct Rendered {
        QByteArray bytes;
        bool lossless = true;
    };
    static Rendered Render(const DvXml::LegacyDocument& doc, const QString& docTypeLine, const QString& rootStartLine,
                           const QString& rootEndLine, bool yields);
    // Writes such a text as SaveXMLDoc writes its own (into m_syncBatch when set); the box and False
    // when it cannot be written, the system's reason then in m_writeFailure.
    bool WriteRendered(const QString& fileName, const Rendered& text);
    QString TaskFolder() const { return m_taskFolder; }
    static QString KKDFolder();

    QObject* m_owner = nullptr;
    bool m_dataCheck = false;
    QString m_kojiFile;
    QString m_taskFolder;
    CErrorLogs m_errorLogs;
    CFiles m_files;
    QString m_saveFolder;
    // The boring exchange files' folder when it is not the task's BORING/DATA, and where a data
    // check's copy holds them (SetExchangeFolder).
    QString m_exchangeFolder;
    QString m_checkedExchangeFolder;
    qint64 m_firstMediaSize = 0;
    qint64 m_mediaSize = 0;
    qint32 m_sectorSize = 0;
    qint32 m_mediaNo = 0;
    qint64 m_needSpace = 0;
    qint32 m_needMediaCount = 0;
    qint32 m_standardType = 0;
    std::optional<DvXml::LegacyDocument> m_doc;
    // When set, SaveXMLDoc's files are put in place by its Commit.
    DvXml::SyncBatch* m_syncBatch = nullptr;
    QString m_writeFailure;  // why the last file could not be written
    dao::Workspace m_workspace;
    dao::Database m_db;

private:
    bool m_inTransaction = false;
    bool m_storeFailed = false;
    QPair<QString, QString> m_canonicalTaskFolder;  // the task folder and its resolved path
    QHash<QString, QString> m_canonicalFolders;     // folders of looked-up files, resolved
    std::unique_ptr<PathRule::ListingScope> m_listings;
    QHash<QString, QFileInfo> m_foundFiles;  // files FindTaskFile found this build, as it read them
    // By table (and whether written): the child tables read this build; a map, as a walk holds its
    // table while another is read.
    std::map<QString, ChildTable> m_childTables;
    // Moves the table's rows to the place; false (the error cleared) when the row is gone.
    static bool StandOn(ChildTable& child, int place);
    template <typename Visit>
    static bool WalkChildRows(ChildTable& child, qint64 key, Visit& visit) {
        const auto found = child.places.constFind(key);
        if (found == child.places.constEnd())
            return true;
        for (const int place : *found)
            if (StandOn(child, place) && !visit(child.rows))
                return false;
        return true;
    }
    // Appends a node and its children to out, the events let in every 300 nodes when it yields.
    struct NodeWriter {
        QString& out;
        bool yields;
        qint32 count = 0;
        void Write(const DvXml::LegacyElement& node, int depth);
    };
};

}  // namespace DvXMLD2
