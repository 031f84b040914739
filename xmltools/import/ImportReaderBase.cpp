#include "xmltools/import/ImportReaderBase.h"

#include "platform/base/ErrObject.h"

namespace DvXMLD2 {

void ImportReaderBase::AddSoftwareRow(dao::Database& db, const QString& table, const DvXml::Node& element,
                                      const QList<QPair<QString, QVariant>>& extra) {
    static const char* const fields[] = {"SoftwareName", "SoftwareVersion", "SoftMakerName", "SoftMakerAddr",
                                         "SoftMakerTag"};
    const QStringList names = ImportText::Names(21041, 21045);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + table);
    if (rs && rs.AddNew()) {
        ImportText::SetField(rs, QStringLiteral("ID"), ImportText::NextId(db, table, QStringLiteral("[id]")));
        for (const auto& [field, value] : extra)
            ImportText::SetField(rs, field, value);
        for (const DvXml::Node& item : element.childNodes()) {
            const int k = names.indexOf(item.nodeName());
            if (k >= 0)
                ImportText::SetField(rs, QLatin1String(fields[k]), Cut(ImportText::Value(item)));
        }
        ImportText::SaveRow(rs);
    }
    Err::Clear();
}

}  // namespace DvXMLD2
