#include "xmltools/export/CExportXMLBORING_PIC.h"

#include "platform/base/ErrObject.h"
#include "common/basFileIO.h"
#include "common/mdlStringConv.h"
#include "xmltools/export/DeliveredNames.h"

namespace DvXMLD2 {

QString CExportXMLBORING_PIC::MakeCorePicFileName(const QString& name, qint32 kind, const QString& boringNo,
                                                  qint32 serial) {
    const QString extension = DeliveredNames::Extension(name);
    if (extension.isEmpty() || serial < 1 || serial > 999)
        return QString();
    return (kind == 2 ? QStringLiteral("R") : QStringLiteral("C")) + (QStringLiteral("0000") + boringNo).right(4) +
           (QStringLiteral("000") + QString::number(serial)).right(3) + QLatin1Char('.') + extension;
}

bool CExportXMLBORING_PIC::CreateXMLDoc() {
    m_doc.reset();
    if (!OpenTask())
        return false;
    dao::Recordset pictures =
        m_db.OpenRecordset(QStringLiteral("SELECT * FROM tBORING_PIC ORDER BY boringNo,BoringPicType,vno ;"));
    TableRead(pictures, QStringLiteral("tBORING_PIC"));
    if (!StartDocument())
        return false;
    DvXml::LegacyElement root = m_doc->Root();
    bool ok = true;
    if (pictures && !pictures.Eof()) {
        ok = AppendSoftwareInfo(root, Name(55502));
        qint32 serial = 0;
        QString previousNo;
        qint32 previousKind = 0;
        for (; ok && !pictures.Eof(); pictures.MoveNext()) {
            Yield();
            DvXml::LegacyElement entry = Element(Name(55503));
            if (!entry) {
                ok = false;
                break;
            }
            Yield();
            const QString boringNo = RawValue(pictures, QStringLiteral("boringNo"));
            bool kindRead = false;
            const qint32 kind = RawValue(pictures, QStringLiteral("BoringPicType")).toInt(&kindRead);
            if (boringNo.isEmpty() || !kindRead || boringNo != previousNo || kind != previousKind)
                serial = 1;
            else
                ++serial;
            const QString stored = RawValue(pictures, QStringLiteral("PicFileName"));
            const QString output = MakeCorePicFileName(stored, kind, boringNo, serial);
            if (!stored.isEmpty() && output.isEmpty())
                Note(QStringLiteral("コア写真") + stored +
                     QStringLiteral("の提出データ用ファイル名を作成できませんでした。"));
            Store(pictures, QStringLiteral("OutputFileName"), output);
            const TaskFile source = FindTaskFile(QStringLiteral("BORING/PIC"), stored);
            FillCorePicInfo(entry, pictures, output, source);
            AppendIfFilled(root, entry);
            previousNo = boringNo;
            previousKind = kind;
        }
    }
    if (ok)
        ok = AppendComments(root, QStringLiteral("tBORING_PIC_COMMENTS"), Name(55504));
    pictures = dao::Recordset();
    CloseTask();
    if (!ok)
        m_doc.reset();
    return ok;
}

void CExportXMLBORING_PIC::FillCorePicInfo(DvXml::LegacyElement& entry, const dao::Recordset& row,
                                           const QString& outputName, const TaskFile& source) {
    AppendFileElement(entry, Name(55541), mdlStringConv::ConvertDefault(outputName), source);
    const struct {
        long id;
        const char* field;
        bool always;
    } items[] = {{55542, "boringName", true},    {55543, "boringNo", true},    {55544, "topdepth", true},
                 {55545, "bottomdepth", true},   {55546, "ShootDate", false},  {55547, "shoottime", false},
                 {55548, "shootWeather", false}, {55549, "shootplace", false}, {55550, "Comments", false}};
    for (const auto& item : items)
        AppendItem(entry, Name(item.id), Value(row, QString::fromLatin1(item.field)), item.always);
    if (!outputName.isEmpty() && source.exists)
        ListFile(QStringLiteral("/BORING/PIC/") + outputName, source.path, 7, 1);
}

}  // namespace DvXMLD2
