#include "xmltools/export/CExportXMLSURV_02.h"

#include "platform/base/ErrObject.h"
#include "common/mdlStringConv.h"
#include "taskdb/mdlDBAccess.h"
#include "datacheck/engine/basDOMDocument.h"
#include "xmltools/export/SoftwareInfo.h"
#include "xmltools/export/DeliveredNames.h"

#include <QFileInfo>
#include <QHash>

namespace DvXMLD2 {

using namespace SurveyNames;

namespace {
const char* const kSurveyClassFolders[6] = {"KITEN", "SUIJUN", "CHIKEI", "ROSEN", "KASEN", "YOUCHI"};
}

void CExportXMLSURV_02::SetStandardType(qint32 v) {
    m_standardType = v;
    m_names.Load(v);
}

QString CExportXMLSURV_02::MakeOutputFileName(const QString& name, const QString& pathMark, const QString& header1,
                                              const QString& header2, qint32 n) {
    const QString extension = DeliveredNames::Extension(name);
    if (n < 1 || n >= 3600 || extension.isEmpty())
        return QString();
    const QString serial =
        n < 1000 ? QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'))
                 : QString(QChar(u'A' + (n - 1000) / 100)) + QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0'));
    return NamePrefix(pathMark, header1, header2) + serial + QLatin1Char('.') + extension;
}

QString CExportXMLSURV_02::NamePrefix(const QString& pathMark, const QString& header1, const QString& header2) {
    return (header1 + pathMark).left(3) + header2.left(2);
}

bool CExportXMLSURV_02::CreateXMLDoc() {
    m_exportXML = false;
    dao::Database db = OpenWritable(m_databaseFile);
    if (!db) {
        ReleaseDatabases();
        return false;
    }
    const QString classFolder = (m_survResultType >= 0 && m_survResultType < 6)
                                    ? QLatin1String(kSurveyClassFolders[m_survResultType])
                                    : QString();
    const qint32 rows = DvD20::mdlDBAccess::CountRecords(db, QStringLiteral("tSURV_RESULT_INFO"),
                                                         QStringLiteral("ClassPath = ?"), QString(), {classFolder});
    Err::Clear();  // a table that cannot be counted counts none (the count leaves no error)
    if (rows <= 0) {
        // A class without results has no data; that is no failure.
        ReleaseDatabases();
        return true;
    }
    const bool e2004 = Edition2004();
    DvXml::Document doc;
    m_doc = doc;
    DvXml::Node root = doc.createElement(QStringLiteral("SURV_DATA"));
    root.setAttribute(QStringLiteral("DTD_version"), e2004 ? QStringLiteral("02") : QStringLiteral("01"));
    doc.appendChild(root);
    if (!e2004) {
        DvXml::Node soft = doc.createElement(m_names[kSoftware]);
        AddSoftwareItems(soft, false);
        root.appendChild(soft);
    }

    BeginWrites();
    bool ok = true;
    // The last serial given in each delivered folder to each name prefix. Results whose codes give
    // the same prefix (every result of a master without naming codes) go on with the serial the
    // results before them in that folder reached, so that no two files of a folder get one name.
    QHash<QString, qint32> lastSerials;
    for (const char* resultFolder : {"WORK", "DATA", "OTHRS"}) {
        dao::Recordset results = db.OpenRecordset(
            QStringLiteral("SELECT * FROM tSURV_RESULT_INFO WHERE ClassPath = ? AND ResultClassPath = ? ORDER BY vno"),
            {classFolder, QLatin1String(resultFolder)}, dao::dbOpenSnapshot);
        if (!TableRead(results, QStringLiteral("tSURV_RESULT_INFO"))) {
            ok = false;
            break;
        }
        for (; ok && !results.Eof(); results.MoveNext()) {
            const QString classPath = Text(results, QStringLiteral("ClassPath"), false);
            const QString resultClassPath = Text(results, QStringLiteral("ResultClassPath"), false);
            const bool terrainData = m_survResultType == 2 && resultClassPath == QLatin1String("DATA");
            QString sub = terrainData ? QString() : Text(results, QStringLiteral("Class_S_Path"), false);
            DvXml::Node result = doc.createElement(m_names[kResult]);
            Add(result, m_names[kClassPath], mdlStringConv::ConvertDefault(classPath), true);
            Add(result, m_names[kResultClassPath], mdlStringConv::ConvertDefault(resultClassPath), true);
            if (!terrainData)
                Add(result, m_names[kClassSPath], Text(results, QStringLiteral("Class_S_Path")), false);
            Add(result, m_names[kResultName], Text(results, QStringLiteral("SurvResultName")), true);
            Add(result, m_names[kFileType], Text(results, QStringLiteral("FileType")), true);
            Add(result, m_names[kFormat], Text(results, QStringLiteral("Format")), false);
            if (e2004) {
                Add(result, m_names[kResultSoftwareName], Text(results, QStringLiteral("SoftwareName")), false);
            } else {
                DvXml::Node soft = doc.createElement(m_names[kResultSoftware]);
                const char* const fields[5] = {"SoftwareName", "SoftwareVersion", "SoftMakerName", "SoftMakerAddr",
                                               "SoftMakerTag"};
                for (int i = 0; i < 5; ++i)
                    Add(soft, m_names[static_cast<Key>(kResultSoftwareName + i)],
                        Text(results, QLatin1String(fields[i])), false);
                result.appendChild(soft);
            }

            // The result's files, named in vno order.
            const qint32 infoId = DvD20::mdlDBAccess::FieldToLong(results.Value(QStringLiteral("InfoID")));
            dao::Recordset files =
                db.OpenRecordset(QStringLiteral("SELECT * FROM tSURV_RESULT_FILES WHERE InfoID = ? ORDER BY vno"),
                                 {infoId}, dao::dbOpenDynaset);
            if (!TableRead(files, QStringLiteral("tSURV_RESULT_FILES"))) {
                ok = false;
                break;
            }
            QString folderText;
            if (!classPath.isEmpty())
                folderText += classPath + QLatin1Char('/');
            if (!resultClassPath.isEmpty())
                folderText += resultClassPath + QLatin1Char('/');
            if (!sub.isEmpty() && !sub.endsWith(QLatin1Char('/')))
                sub += QLatin1Char('/');
            const QString pathMark = Text(results, QStringLiteral("PathMark"), false);
            const QString header1 = Text(results, QStringLiteral("FileHeader1"), false);
            const QString header2 = Text(results, QStringLiteral("FileHeader2"), false);
            // Folded as the medium's names are compared.
            qint32& serial = lastSerials[(folderText + sub).toCaseFolded() + QLatin1Char('|') +
                                         NamePrefix(pathMark, header1, header2).toCaseFolded()];
            qint32 n = 0;  // files of this result that got a name
            for (; !files.Eof(); files.MoveNext()) {
                const QString fileName = Text(files, QStringLiteral("FileName"), false);
                const QString delivered = fileName.isEmpty()
                                              ? QString()
                                              : MakeOutputFileName(fileName, pathMark, header1, header2, serial + 1);
                if (!files.Edit() || !files.SetValue(QStringLiteral("OutputFileName"), delivered) || !files.Update()) {
                    files.CancelUpdate();
                    ok = false;
                    break;
                }
                if (delivered.isEmpty()) {
                    m_errorLogs.Add(0, 0, 0, kTextFinding,
                                    DeliveredNames::NameNotMade(QStringLiteral("測量成果ファイル"), fileName));
                    continue;
                }
                ++n;
                ++serial;
                if (folderText.isEmpty() && sub.isEmpty()) {
                    m_errorLogs.Add(0, 0, 0, kTextFinding,
                                    QStringLiteral("測量成果ファイルの") + fileName +
                                        QStringLiteral("の保存先フォルダを取得できませんでした。"));
                    continue;
                }
                const QString sourceSub = QStringLiteral("SURVEY/") + classPath + QLatin1Char('/') + resultClassPath;
                const QString found = FindTaskFile(sourceSub, fileName);
                DvXml::Node file = doc.createElement(m_names[kResultFile]);
                AddFileElement(file, m_names[kResultFileName], mdlStringConv::ConvertDefault(delivered),
                               found.isEmpty() ? TaskPath(sourceSub, fileName) : found, true);
                Add(file, m_names[kResultFileSubTitle], Text(files, QStringLiteral("FileSubTitle")), false);
                result.appendChild(file);
                if (!found.isEmpty()) {
                    const qint64 size = TaskFileInfo(found).size();
                    m_files.Add(QStringLiteral("/SURVEY/") + folderText + sub + delivered, 1, size, 0, found, 5);
                    m_needSpace += size;
                }
            }
            if (!ok)
                break;
            if (n == 0) {
                DvXml::Node file = doc.createElement(m_names[kResultFile]);
                Add(file, m_names[kResultFileName], QString(), true);
                result.appendChild(file);
            }
            root.appendChild(result);
        }
        if (!ok)
            break;
    }

    // Notes of the class, always written.
    DvXml::Node other = doc.createElement(m_names[kOther]);
    const dao::Params byClass{m_survResultType + 1};
    dao::Recordset notes = db.OpenRecordset(
        QStringLiteral("SELECT * FROM tSURV_RESULT WHERE SurvResultID = ? ORDER BY vno"), byClass, dao::dbOpenSnapshot);
    TableRead(notes, QStringLiteral("tSURV_RESULT"));
    if (notes && !notes.Eof())
        Add(other, m_names[kCompNote], Text(notes, QStringLiteral("compnote")), false);
    DvDCD2::basDOMDocument::AppendElementsFromTable(
        doc, m_names[kReserve], db, other, QStringLiteral("tSURV_RESULT_RESERVE"), QStringLiteral("Reserve"),
        QStringLiteral("SurvResultID = ?"), QStringLiteral("vno"), false, byClass);
    root.appendChild(other);
    if (e2004)
        Add(root, QStringLiteral("ソフトメーカ用TAG"), SoftwareInfo::MakerTag(), true);
    if (!FinishWrites(ok))
        return false;
    m_exportXML = true;
    return true;
}

bool CExportXMLSURV_02::SaveXMLDoc(const QString& fileName) {
    if (m_doc.isNull())
        return false;
    return DeliveryXml::SaveDeliveryXml(
        m_doc, fileName, DeliveryXml::EditionFor(DeliveryXml::Part::SurvResult, m_standardType), m_exportStyleSheet);
}

}  // namespace DvXMLD2
