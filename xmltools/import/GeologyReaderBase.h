#pragma once
// What the geology readers keep alike: the workspace and database they are lent, the owner, the
// file, the cut flag, the findings and the shared list of files to copy; and the one skeleton by
// which each reads its file inside a transaction of its own, nested in its caller's, so that a
// failure or a cancel leaves nothing of the file in the database.
#include "xmltools/import/GeologyReader.h"
#include "xmltools/import/ImportText.h"

#include <functional>

namespace DvXMLD2 {

class GeologyReaderBase : public GeologyReader {
    Q_OBJECT
public:
    void SetWorkspace(const dao::Workspace& ws) override { m_ws = ws; }
    void SetDatabase(const dao::Database& db) override { m_db = db; }
    void SetOwner(ImportOwner* owner) override { m_owner = owner; }
    QString XMLFile() const override { return m_xmlFile; }
    void SetXMLFile(const QString& path) override { m_xmlFile = path; }
    bool CutString() const override { return m_cutString; }
    CErrorLogs& ErrorLogs() override { return m_errorLogs; }
    void SetQuiet(bool quiet) override { m_quiet = quiet; }

protected:
    // The pending error shown, or for a quiet reader dropped.
    void ShowPendingError();
    // The cut rule: the first 255 characters; a longer text sets CutString.
    QString Cut(const QString& text) { return ImportText::CutText(text, m_cutString); }
    // The value of an element by the cut rule.
    QString CutValue(const DvXml::Node& element) { return Cut(ImportText::Value(element)); }
    // Reads XMLFile: each root child, in document order, goes to child; after each the owner is
    // asked whether to stop; then after runs, when given. True when the file was read to its end and
    // committed; False after a failing step, a cancel, a file that cannot be read (the error shown)
    // or a row the database refused (the count finding), rolled back. The database and workspace
    // are released in every case. Without child no file is read: after alone runs in the transaction.
    bool ReadFile(const std::function<bool(const DvXml::Node&)>& child, const std::function<bool()>& after = {});
    // The tables a reader writes, opened before it reads: one that cannot be opened would lose the
    // file's records, so the reader then fails at once, the engine's error shown and the database and
    // workspace released (false).
    bool TablesOpen(std::initializer_list<const dao::Recordset*> tables);
    // Asks the owner whether the user wants to stop (after yielding to the event loop).
    bool Cancelled();
    // The next key of a table whose keys run densely from 1: its row count plus one.
    qint32 CountKey(const QString& table);
    // The next key of a table: its largest key plus one (1 for an empty table).
    qint32 MaxKey(const QString& table, const QString& field);
    // Saves the pending row of a record of the file; a refused row is counted and fails the file.
    bool SaveRow(dao::Recordset& rs);
    // Runs the insert of a record of the file, counted as SaveRow counts.
    void Insert(const QString& table, const QStringList& columns, const QVariantList& values);
    // One software record from a software section (ソフトウェア名 ... ソフトメーカ用TAG); False when no
    // row can be added.
    bool ReadSoftware(const DvXml::Node& element, dao::Recordset& rs);
    // Adds one row to an open recordset from (field, value) pairs and stores it, counted.
    void AddRow(dao::Recordset& rs, const QList<QPair<QString, QVariant>>& values);

    dao::Workspace m_ws;
    dao::Database m_db;
    ImportOwner* m_owner = nullptr;
    QString m_xmlFile;
    bool m_cutString = false;
    bool m_quiet = false;
    CErrorLogs m_errorLogs;
    RecordCount m_rows;  // rows of the file's records against those the database took
};

// The readers that list files to copy into the task folder's BORING.
class GeologyFileReaderBase : public GeologyReaderBase {
    Q_OBJECT
public:
    QString SaveFolder() const override { return m_saveFolder; }
    void SetSaveFolder(const QString& folder) override { m_saveFolder = folder; }
    CFiles& Files() override { return m_files ? *m_files : m_ownFiles; }
    void SetFiles(CFiles* files) override { m_files = files; }

protected:
    // Lists name for copying from the medium's /BORING/<sourceFolder> into the task folder's
    // BORING/<targetFolder> (medium 1) and returns the name it is stored under: a numbered one when
    // another file took that name (CFiles::AddStored). An empty name is not listed.
    QString ListFile(const QString& targetFolder, const QString& sourceFolder, const QString& name);

    QString m_saveFolder;

private:
    CFiles m_ownFiles;
    CFiles* m_files = nullptr;
};

}  // namespace DvXMLD2
