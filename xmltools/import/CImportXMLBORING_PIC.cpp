#include "xmltools/import/CImportXMLBORING_PIC.h"

#include "platform/base/ErrObject.h"
#include "platform/xml/DvXml.h"

#include <QRegularExpression>

#include <cmath>

namespace DvXMLD2 {

QString GeologyListReader::EntryFile(const dao::Recordset& rs) const { return rs.Value(EntryFileField()).toString(); }

bool GeologyListReader::ImportXML() {
    const List& list = Layout();
    dao::Recordset soft;
    dao::Recordset entries;
    dao::Recordset comments;
    if (m_db) {
        soft = m_db.OpenRecordset(QStringLiteral("SELECT * FROM ") + QLatin1String(list.softTable));
        entries = m_db.OpenRecordset(QStringLiteral("SELECT * FROM ") + QLatin1String(list.entryTable));
        comments = m_db.OpenRecordset(QStringLiteral("SELECT * FROM ") + QLatin1String(list.commentTable));
    }
    if (!TablesOpen({&soft, &entries, &comments}))
        return false;
    const QString softElement = ImportText::Names(list.entryElement - 1, list.entryElement - 1).value(0);
    const QString entryElement = ImportText::Names(list.entryElement, list.entryElement).value(0);
    const QString commentElement = ImportText::Names(list.entryElement + 1, list.entryElement + 1).value(0);
    const QStringList fields = ImportText::Names(list.firstField, list.firstField + FieldCount() - 1);
    qint32 entry = 0;
    qint32 comment = 0;
    return ReadFile([&](const DvXml::Node& child) {
        const QString tag = child.nodeName();
        if (tag == commentElement) {
            ++comment;
            AddRow(comments, {{QStringLiteral("ID"), comment},
                              {QStringLiteral("vno"), comment},
                              {QStringLiteral("Comments"), CutValue(child)}});
            return true;
        }
        if (!child.hasChildNodes())
            return true;
        if (tag == softElement)
            return ReadSoftware(child, soft);
        if (tag == entryElement) {
            if (!entries || !entries.AddNew())
                return false;
            ++entry;
            ImportText::SetField(entries, QLatin1String(list.idField), entry);
            ImportText::SetField(entries, QStringLiteral("vno"), entry);
            for (const DvXml::Node& item : child.childNodes()) {
                const int k = fields.indexOf(item.nodeName());
                if (k >= 0 && item.hasChildNodes())
                    WriteField(entries, k, CutValue(item));
            }
            const QString folder = QLatin1String(list.folder);
            const QString listed = EntryFile(entries);
            const QString stored = ListFile(folder, folder, listed);
            if (stored != listed)
                ImportText::SetField(entries, EntryFileField(), stored);
            SaveRow(entries);
        }
        return true;
    });
}

qint16 CImportXMLBORING_PIC::PictureType(const QString& fileName) {
    return fileName.startsWith(QLatin1Char('R')) ? 2 : 1;
}

const GeologyListReader::List& CImportXMLBORING_PIC::Layout() const {
    static const List list{"tBORING_PIC_SOFT", "tBORING_PIC", "tBORING_PIC_COMMENTS", 55503, 55541,
                           "boringpicid",      "PIC"};
    return list;
}

void CImportXMLBORING_PIC::WriteField(dao::Recordset& rs, int k, const QString& value) {
    static const char* const fields[] = {nullptr,     "boringName", "boringNo",     "topdepth",   "bottomdepth",
                                         "ShootDate", "shoottime",  "shootWeather", "shootplace", "Comments"};
    switch (k) {
    case 0:
        ImportText::SetField(rs, QStringLiteral("PicFileName"), value);
        ImportText::SetField(rs, QStringLiteral("OutputFileName"), value);
        ImportText::SetField(rs, QStringLiteral("BoringPicType"), PictureType(value));
        break;
    case 2: {
        // The number at the start of the value, halves to the even neighbour.
        static const QRegularExpression lead(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
        const auto match = lead.match(value);
        const double number = match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0;
        ImportText::SetField(rs, QStringLiteral("boringNo"),
                             std::fabs(number) < 2147483647.5 ? QVariant(qint32(std::nearbyint(number))) : QVariant());
        break;
    }
    default: ImportText::SetField(rs, QLatin1String(fields[k]), value); break;
    }
}

QString CImportXMLBORING_PIC::EntryFileField() const { return QStringLiteral("PicFileName"); }

const GeologyListReader::List& CImportXMLBORING_OTHRS::Layout() const {
    static const List list{
        "tBORING_OTHRS_SOFT", "tBORING_OTHRS_ELECFILES", "tBORING_OTHRS_COMMENTS", 58003, 58041, "ID", "OTHRS"};
    return list;
}

void CImportXMLBORING_OTHRS::WriteField(dao::Recordset& rs, int k, const QString& value) {
    static const char* const fields[] = {"FileName",      "SoftwareName", "SoftwareVersion",
                                         "SoftMakerName", "Naiyo",        "Comments"};
    ImportText::SetField(rs, QLatin1String(fields[k]), value);
}

QString CImportXMLBORING_OTHRS::EntryFileField() const { return QStringLiteral("FileName"); }

}  // namespace DvXMLD2
