#include "xmltools/export/CExportXMLBORING_OTHRS.h"

#include "platform/base/ErrObject.h"
#include "common/basFileIO.h"
#include "common/mdlStringConv.h"
#include "xmltools/export/DeliveredNames.h"

namespace DvXMLD2 {

QString CExportXMLBORING_OTHRS::DocTypeLine() const {
    return m_standardType == 1 ? QStringLiteral("<!DOCTYPE OTHERFILES SYSTEM \"OTHR0100.DTD\">")
                               : QStringLiteral("<!DOCTYPE OTHERFILES SYSTEM \"OTHR0101.DTD\">");
}

QString CExportXMLBORING_OTHRS::RootStartLine() const {
    return m_standardType == 1 ? QStringLiteral("<OTHERFILES DTD_version=\"1.00\">")
                               : QStringLiteral("<OTHERFILES DTD_version=\"1.01\">");
}

bool CExportXMLBORING_OTHRS::MakeOtherFileName(const QString& name, QString& result) {
    if (DeliveredNames::Extension(name).isEmpty())
        return false;
    const QString base = basFileIO::GetBaseName(basFileIO::GetShortPath(name)).toUpper().left(8);
    const QString extension = QLatin1Char('.') + DeliveredNames::Extension(name);
    result = base + extension;
    for (qint32 n = 1; m_given.contains(result.toCaseFolded()); ++n) {
        const QString digits = QString::number(n);
        result = base.left(8 - digits.size()) + digits + extension;
    }
    m_given.insert(result.toCaseFolded());
    return true;
}

bool CExportXMLBORING_OTHRS::CreateXMLDoc() {
    m_doc.reset();
    if (!OpenTask())
        return false;
    dao::Recordset files = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tBORING_OTHRS_ELECFILES ORDER BY vno;"));
    TableRead(files, QStringLiteral("tBORING_OTHRS_ELECFILES"));
    if (!StartDocument())
        return false;
    DvXml::LegacyElement root = m_doc->Root();
    bool ok = true;
    if (files && !files.Eof()) {
        ok = AppendSoftwareInfo(root, Name(58002));
        for (; ok && !files.Eof(); files.MoveNext()) {
            Yield();
            DvXml::LegacyElement entry = Element(Name(58003));
            if (!entry) {
                ok = false;
                break;
            }
            Yield();
            const QString stored = RawValue(files, QStringLiteral("FileName"));
            QString output;
            if (!MakeOtherFileName(stored, output)) {
                Store(files, QStringLiteral("OutputFileName"), QString());
                Note(DeliveredNames::NameNotMade(QStringLiteral("電子データファイル"), stored));
                continue;
            }
            Store(files, QStringLiteral("OutputFileName"), output);
            FillOtherFileInfo(entry, files, output, FindTaskFile(QStringLiteral("BORING/OTHRS"), stored));
            AppendIfFilled(root, entry);
        }
    }
    if (ok)
        ok = AppendComments(root, QStringLiteral("tBORING_OTHRS_COMMENTS"), Name(58004));
    files = dao::Recordset();
    CloseTask();
    if (!ok)
        m_doc.reset();
    return ok;
}

void CExportXMLBORING_OTHRS::FillOtherFileInfo(DvXml::LegacyElement& entry, const dao::Recordset& row,
                                               const QString& outputName, const TaskFile& source) {
    AppendFileElement(entry, Name(58041), mdlStringConv::ConvertDefault(outputName), source);
    AppendItem(entry, Name(58042), Value(row, QStringLiteral("SoftwareName")), true);
    AppendItem(entry, Name(58043), Value(row, QStringLiteral("SoftwareVersion")), false);
    AppendItem(entry, Name(58044), Value(row, QStringLiteral("SoftMakerName")), false);
    AppendItem(entry, Name(58045), Value(row, QStringLiteral("Naiyo")), true);
    AppendItem(entry, Name(58046), Value(row, QStringLiteral("Comments")), false);
    if (source.exists)
        ListFile(QStringLiteral("/BORING/OTHRS/") + outputName, source.path, 9);
}

}  // namespace DvXMLD2
