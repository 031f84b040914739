#pragma once
// What the delivery-file readers keep alike: the owner, the database and the collections, the cut
// flag and the abort mark. Each reader adds its file and its reading.
#include "xmltools/shared/ImportReader.h"
#include "xmltools/import/ImportText.h"

#include "platform/dao/Dao.h"
#include "platform/xml/DvXml.h"

namespace DvXMLD2 {

class ImportReaderBase : public ImportReader {
    Q_OBJECT
public:
    ImportOwner* Owner() const override { return m_owner; }
    void SetOwner(ImportOwner* owner) override { m_owner = owner; }
    QString DatabaseFile() const override { return m_databaseFile; }
    void SetDatabaseFile(const QString& path) override { m_databaseFile = path; }
    bool CutString() const override { return m_cutString; }
    CFiles& Files() override { return m_files ? *m_files : m_ownFiles; }
    void SetFiles(CFiles* files) override { m_files = files; }
    CErrorLogs& ErrorLogs() override { return m_errorLogs; }
    bool AbortFlag() const override { return m_abortFlag; }
    void Abort() override { m_abortFlag = true; }

protected:
    // The cut rule: the leftmost max characters; a longer text sets CutString.
    QString Cut(const QString& text, int max = 255) { return ImportText::CutText(text, m_cutString, max); }
    // The task folder: the folder of the database.
    QString TaskFolder() const { return ImportText::FolderOf(m_databaseFile); }
    // Lists the medium's file source to be stored under name in folder (of the task) and returns the
    // name it is stored under: a numbered one when another file took that name (CFiles::AddStored).
    QString ListStored(const QString& folder, const QString& name, const QString& source) {
        return Files().AddStored(TaskFolder() + QLatin1Char('/') + folder, name, source);
    }

    // One software record of a software section (ソフトウェア名 ... ソフトメーカ用TAG) in table, with
    // the key ID the next free value and the extra fields given; counted as SaveRecord counts.
    void AddSoftwareRow(dao::Database& db, const QString& table, const DvXml::Node& element,
                        const QList<QPair<QString, QVariant>>& extra = {});

    // The records of the file besides those a reader counts by their kind (its reports, drawings,
    // places): software, original-file, reserve, address, route rows. Each is counted against the
    // rows the database took, so that one it refused fails the reader (RecordsStored) instead of
    // missing from a task that looks whole.
    // Saves the pending row of such a record.
    bool SaveRecord(dao::Recordset& rs);
    // Runs the insert of such a record.
    bool InsertRecord(dao::Database& db, const QString& sql, const dao::Params& values);
    // Begins the row of such a record on rs (opened on its table); false, the record counted as
    // refused, when the table could not be opened or takes no new row.
    bool NewRecordRow(dao::Recordset& rs);
    // A record whose table could not be opened.
    void RecordRefused() { m_records.Count(false); }
    // Rows of table (ID, SoftMakerTag, vno), one record per tag, ID the next free value, vno 1, 2, ...
    void InsertTags(dao::Database& db, const QString& table, const QStringList& tags);
    // Numbers rows in their order as ImportText::Renumber does; a failure is shown and counted as a
    // refused record (false).
    bool Renumber(dao::Database& db, const QString& table, const QString& key, const QString& select,
                  const QVariantList& params);
    // False, with the count finding for the file (kind[file]), when a record was refused.
    bool RecordsStored(const QString& kind, const QString& file);

    bool m_cutString = false;
    bool m_abortFlag = false;
    RecordCount m_records;

private:
    ImportOwner* m_owner = nullptr;
    QString m_databaseFile;
    CFiles m_ownFiles;
    CFiles* m_files = nullptr;
    CErrorLogs m_errorLogs;
};

}  // namespace DvXMLD2
