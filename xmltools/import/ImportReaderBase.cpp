#include "xmltools/import/ImportReaderBase.h"

#include "common/basErrTrap.h"
#include "platform/base/ErrObject.h"

namespace DvXMLD2 {

void ImportReaderBase::AddSoftwareRow(dao::Database& db, const QString& table, const DvXml::Node& element,
                                      const QList<QPair<QString, QVariant>>& extra) {
    static const char* const fields[] = {"SoftwareName", "SoftwareVersion", "SoftMakerName", "SoftMakerAddr",
                                         "SoftMakerTag"};
    const QStringList names = ImportText::Names(21041, 21045);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + table);
    if (!NewRecordRow(rs))
        return;
    ImportText::SetField(rs, QStringLiteral("ID"), ImportText::NextId(db, table, QStringLiteral("[id]")));
    for (const auto& [field, value] : extra)
        ImportText::SetField(rs, field, value);
    for (const DvXml::Node& item : element.childNodes()) {
        const int k = names.indexOf(item.nodeName());
        if (k >= 0)
            ImportText::SetField(rs, QLatin1String(fields[k]), Cut(ImportText::Value(item)));
    }
    SaveRecord(rs);
}

bool ImportReaderBase::NewRecordRow(dao::Recordset& rs) {
    if (rs && rs.AddNew())
        return true;
    Err::Clear();  // counted: the reader fails with the count finding
    RecordRefused();
    return false;
}

bool ImportReaderBase::SaveRecord(dao::Recordset& rs) {
    const bool saved = ImportText::SaveRow(rs);
    m_records.Count(saved);
    return saved;
}

bool ImportReaderBase::InsertRecord(dao::Database& db, const QString& sql, const dao::Params& values) {
    const bool stored = db.Execute(sql, values);
    if (!stored)
        Err::Clear();  // counted: the reader fails with the count finding
    m_records.Count(stored);
    return stored;
}

void ImportReaderBase::InsertTags(dao::Database& db, const QString& table, const QStringList& tags) {
    for (int i = 0; i < tags.size(); ++i)
        InsertRecord(
            db, QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (ID, SoftMakerTag, vno) VALUES (?, ?, ?)"),
            {ImportText::NextId(db, table, QStringLiteral("[id]")), tags.at(i), i + 1});
}

bool ImportReaderBase::Renumber(dao::Database& db, const QString& table, const QString& key, const QString& select,
                                const QVariantList& params) {
    if (ImportText::Renumber(db, table, key, select, params))
        return true;
    basErrTrap::ShowErrorMessage();
    RecordRefused();
    return false;
}

bool ImportReaderBase::RecordsStored(const QString& kind, const QString& file) {
    if (!m_records.Short())
        return true;
    m_errorLogs.Add(0, 0, 0, kTextFinding, RecordCountFinding(kind, file, QStringLiteral("レコード"), m_records));
    return false;
}

}  // namespace DvXMLD2
