#include "xmltools/import/CImportXMLREPORT_03.h"

#include "common/PathRule.h"
#include "platform/base/ErrObject.h"

#include <QCoreApplication>

namespace DvXMLD2 {

namespace {

using ImportText::SaveRow;
using ImportText::SetField;
using ImportText::Value;

using ImportText::NextId;
}  // namespace

CImportXMLREPORT_02::CImportXMLREPORT_02(bool edition03) : m_03(edition03) {
    if (m_03) {
        m_rootNames = ImportText::Names(37001, 37002);
        m_fileNames = ImportText::Names(37021, 37029);
        m_orgNames = ImportText::Names(37041, 37043);
        m_otherNames = ImportText::Names(37061, 37062);
    } else {
        m_rootNames = ImportText::Names(27001, 27002);
        m_softNames = ImportText::Names(21041, 21045);
        m_fileNames = ImportText::Names(27021, 27028);
        m_orgNames = ImportText::Names(27041, 27042);
        m_otherNames = ImportText::Names(27061, 27062);
    }
}

bool CImportXMLREPORT_02::ImportXML() {
    m_db = ImportText::OpenTaskDatabase(DatabaseFile());
    if (!m_db)
        return false;
    if (!m_reportFile.isEmpty() && PathRule::PathExists(m_reportFile)) {
        DvXml::Document doc;
        if (doc.load(m_reportFile)) {
            for (const DvXml::Node& node : doc.childNodes()) {
                if (node.nodeType() == DvXml::NODE_ELEMENT && node.nodeName() == QLatin1String("reportdata"))
                    ImportXMLDocReportData(node);
            }
        }
    }
    m_db = dao::Database();
    // A report or another record the database refused would be missing from a task that looked
    // whole.
    const QString file = PathRule::FileNameOf(m_reportFile);
    if (m_reportsStored < m_reportsHeld) {
        ErrorLogs().Add(0, 0, 0, kTextFinding,
                        ImportText::RecordCountFinding(QStringLiteral("報告書管理ファイル"), file,
                                                       QStringLiteral("報告書"), m_reportsHeld, m_reportsStored));
        return false;
    }
    return RecordsStored(QStringLiteral("報告書管理ファイル"), file);
}

void CImportXMLREPORT_02::ImportXMLDocReportData(const DvXml::Node& root) {
    if (ImportText::AttributeNoCase(root, QStringLiteral("DTD_version")) !=
        (m_03 ? QLatin1String("03") : QLatin1String("02")))
        return;
    qint32 k = 0;
    QStringList tags;
    for (const DvXml::Node& child : root.childNodes()) {
        const QString name = child.nodeName();
        if (m_03) {
            if (name == m_rootNames.value(0)) {
                ImportXMLDocReportFile(child, ++k);
            } else if (name == m_rootNames.value(1)) {
                const QString tag = Value(child);
                if (!tag.isEmpty())
                    tags << Cut(tag);
            }
        } else if (name == m_rootNames.value(0)) {
            ImportXMLDocSoftInfo(child);
        } else if (name == m_rootNames.value(1)) {
            ImportXMLDocReportFile(child, ++k);
        }
        QCoreApplication::processEvents();
    }
    for (int i = 0; i < tags.size(); ++i) {
        dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tREPORT_SOFT ORDER BY id"));
        if (!NewRecordRow(rs))
            continue;
        SetField(rs, QStringLiteral("ID"), NextId(m_db, QStringLiteral("tREPORT_SOFT"), QStringLiteral("id")));
        SetField(rs, QStringLiteral("SoftMakerTag"), tags.at(i));
        SetField(rs, QStringLiteral("vno"), i + 1);
        SaveRecord(rs);
    }
}

dao::Recordset CImportXMLREPORT_02::NewRowSet(const QString& table) {
    return m_db.OpenRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1 = 0"));
}

qint32 CImportXMLREPORT_02::NextKey(const QString& table, const QString& field) {
    auto at = m_nextKeys.find(table);
    if (at == m_nextKeys.end())
        at = m_nextKeys.insert(table, NextId(m_db, table, field));
    return at.value()++;
}

void CImportXMLREPORT_02::ImportXMLDocSoftInfo(const DvXml::Node& block) {
    static const char* const kFields[] = {"SoftwareName", "SoftwareVersion", "SoftMakerName", "SoftMakerAddr",
                                          "SoftMakerTag"};
    dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tREPORT_SOFT ORDER BY id"));
    if (!NewRecordRow(rs))
        return;
    // The template's key is a plain Long: a second row needs a value of its own.
    SetField(rs, QStringLiteral("ID"), NextId(m_db, QStringLiteral("tREPORT_SOFT"), QStringLiteral("id")));
    for (const DvXml::Node& child : block.childNodes()) {
        const int at = m_softNames.indexOf(child.nodeName());
        if (at >= 0)
            SetField(rs, QLatin1String(kFields[at]), Cut(Value(child)));
    }
    SaveRecord(rs);
}

void CImportXMLREPORT_02::ImportXMLDocReportFile(const DvXml::Node& block, qint32 k) {
    // The plain values by their place in the block's name table.
    static const char* const k02[] = {"Reportname",   "reportsubtitle", "reportfilename",
                                      "SoftwareName", "designitem",     "resultitem"};
    static const char* const k03[] = {"Reportname",   "reportsubtitle", "reportfilename", "ReportfilenameJp",
                                      "SoftwareName", "designitem",     "resultitem"};
    const int plain = m_03 ? 7 : 6;
    ++m_reportsHeld;
    dao::Recordset rs = NewRowSet(QStringLiteral("tREPORT"));
    if (!rs || !rs.AddNew()) {
        Err::Clear();  // the report is counted as held and not stored: the reader fails with the finding
        return;
    }
    SetField(rs, QStringLiteral("ReportID"), k);
    SetField(rs, QStringLiteral("vno"), k);
    QString fileName;
    for (const DvXml::Node& child : block.childNodes()) {
        const int at = m_fileNames.indexOf(child.nodeName());
        if (at < 0)
            continue;
        if (at < plain) {
            const QString value = Cut(Value(child));
            const QString field = QLatin1String(m_03 ? k03[at] : k02[at]);
            SetField(rs, field, value);
            if (field == QLatin1String("reportfilename"))
                fileName = value;
        } else if (at == plain) {
            ImportXMLDocOrgFile(child, k);
        } else {
            ImportXMLDocOthers(child, rs, k);
        }
    }
    if (!fileName.isEmpty()) {
        const QString stored = ListStored(QStringLiteral("REPORT"), fileName, QStringLiteral("/REPORT/") + fileName);
        if (stored != fileName)
            SetField(rs, QStringLiteral("reportfilename"), stored);
    }
    if (SaveRow(rs))
        ++m_reportsStored;
}

void CImportXMLREPORT_02::ImportXMLDocOrgFile(const DvXml::Node& block, qint32 k) {
    static const char* const k02[] = {"FileName", "SoftwareName"};
    static const char* const k03[] = {"FileName", "FileNameJP", "SoftwareName"};
    QStringList values(m_orgNames.size());
    for (const DvXml::Node& child : block.childNodes()) {
        const int at = m_orgNames.indexOf(child.nodeName());
        if (at < 0)
            continue;
        const QString value = Cut(Value(child));
        if (!m_03 || !value.isEmpty())
            values[at] = value;
    }
    bool any = false;
    for (const QString& value : values)
        any = any || !value.isEmpty();
    const QString listed = values.value(0);
    if (!listed.isEmpty())
        values[0] = ListStored(QStringLiteral("REPORT/ORG"), listed, QStringLiteral("/REPORT/ORG/") + listed);
    if (any) {
        dao::Recordset rs = NewRowSet(QStringLiteral("tREPORT_ORGFILES"));
        if (NewRecordRow(rs)) {
            const qint32 id = NextKey(QStringLiteral("tREPORT_ORGFILES"), QStringLiteral("ID"));
            SetField(rs, QStringLiteral("ID"), id);
            SetField(rs, QStringLiteral("ReportID"), k);
            for (int i = 0; i < values.size(); ++i)
                SetField(rs, QLatin1String(m_03 ? k03[i] : k02[i]), values.at(i));
            SetField(rs, QStringLiteral("vno"), id);
            SaveRecord(rs);
        }
    }
}

void CImportXMLREPORT_02::ImportXMLDocOthers(const DvXml::Node& block, dao::Recordset& report, qint32 k) {
    QStringList reserves;
    for (const DvXml::Node& child : block.childNodes()) {
        const QString value = Value(child);
        if (child.nodeName() == m_otherNames.value(0)) {
            if (!value.isEmpty())
                SetField(report, QStringLiteral("compnote"), Cut(value));
        } else if (child.nodeName() == m_otherNames.value(1)) {
            if (!value.isEmpty())
                reserves << Cut(value);
        }
    }
    for (int i = 0; i < reserves.size(); ++i) {
        dao::Recordset rs = NewRowSet(QStringLiteral("tREPORT_RESERVE"));
        if (!NewRecordRow(rs))
            continue;
        SetField(rs, QStringLiteral("ID"), NextKey(QStringLiteral("tREPORT_RESERVE"), QStringLiteral("ID")));
        SetField(rs, QStringLiteral("ReportID"), k);
        SetField(rs, QStringLiteral("Reserve"), reserves.at(i));
        SetField(rs, QStringLiteral("vno"), i + 1);
        SaveRecord(rs);
    }
}

}  // namespace DvXMLD2
