#include "xmltools/import/CImportXMLBORING_GTST.h"

#include "common/PathRule.h"
#include "platform/base/ErrObject.h"
#include "platform/xml/DvXml.h"
#include "xmltools/import/CImportXMLBORING.h"

#include <QDir>
#include <QFileInfo>

namespace DvXMLD2 {

namespace {

// Folders below BORING joined without empty parts.
QString Below(const QStringList& parts) {
    QStringList kept;
    for (const QString& p : parts) {
        if (!p.isEmpty())
            kept << p;
    }
    return kept.join(QLatin1Char('/'));
}

}  // namespace

void CImportXMLBORING_GTST::SetStandardType(qint32 type) {
    m_standardType = type;
    m_cutString = false;
    m_errorLogs = CErrorLogs();
}

qint16 CImportXMLBORING_GTST::TestType(const QString& folder) {
    if (!folder.startsWith(QLatin1String("BRG")))
        return 3;
    return folder.endsWith(QLatin1Char('A')) ? 2 : 1;
}

QString CImportXMLBORING_GTST::Name(long number) const { return ImportText::Names(number, number).value(0); }

bool CImportXMLBORING_GTST::ImportXML() {
    dao::Recordset soft;
    dao::Recordset positions;
    dao::Recordset comments;
    if (m_db) {
        soft = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tBORING_GTST_SOFT"));
        positions = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tBORING_GTST"));
        comments = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tBORING_GTST_COMMENTS"));
    }
    if (!TablesOpen({&soft, &positions, &comments}))
        return false;
    qint32 position = 0;
    qint32 test = 0;
    qint32 comment = 0;
    return ReadFile([&](const DvXml::Node& child) {
        const QString tag = child.nodeName();
        if (tag == Name(56004)) {
            ++comment;
            AddRow(comments, {{QStringLiteral("ID"), comment},
                              {QStringLiteral("vno"), comment},
                              {QStringLiteral("Comments"), CutValue(child)}});
        } else if (tag == Name(56003)) {
            return ImportXMLDocGtst(child, positions, position, test);
        } else if (tag == Name(56002) && child.hasChildNodes()) {
            return ReadSoftware(child, soft);
        }
        return true;
    });
}

bool CImportXMLBORING_GTST::ImportXMLDocGtst(const DvXml::Node& element, dao::Recordset& rs, qint32& position,
                                             qint32& test) {
    if (!element.hasChildNodes())
        return true;
    if (!rs || !rs.AddNew())
        return false;
    ++position;
    ImportText::SetField(rs, QStringLiteral("testid"), position);
    ImportText::SetField(rs, QStringLiteral("vno"), position);
    QString path;
    const QString bedName = Later() ? Name(56111) : Name(56043);
    for (const DvXml::Node& child : element.childNodes()) {
        if (!child.hasChildNodes())
            continue;
        const QString tag = child.nodeName();
        if (tag == Name(56041)) {
            path = CutValue(child);
            ImportText::SetField(rs, QStringLiteral("Path"), path);
            ImportText::SetField(rs, QStringLiteral("TestType"), TestType(path));
        } else if (tag == Name(56042)) {
            ImportText::SetField(rs, QStringLiteral("PosName"), CutValue(child));
        } else if (tag == bedName) {
            ImportText::SetField(rs, QStringLiteral("BEDFileName"), CutValue(child));
        } else if (tag == Name(56044)) {
            ImportXMLDocPos(child, rs, position);
        } else if (tag == Name(56045)) {
            if (!ImportXMLDocAny(child, position, test, path)) {
                rs.CancelUpdate();
                return false;
            }
        }
    }
    SaveRow(rs);
    return true;
}

void CImportXMLBORING_GTST::ImportXMLDocPos(const DvXml::Node& element, dao::Recordset& rs, qint32 position) {
    qint32 comment = 0;
    for (const DvXml::Node& child : element.childNodes()) {
        if (!child.hasChildNodes())
            continue;
        const QString tag = child.nodeName();
        const bool longitude = tag == Name(56061);
        if (longitude || tag == Name(56062)) {
            const int digits = longitude ? 3 : 2;
            QString value;
            if (!Later()) {
                value = CImportXMLBORING::ConvDegreeText(ImportText::Value(child), digits);
            } else {
                const long first = longitude ? 56113 : 56116;
                QString parts[3];
                for (const DvXml::Node& part : child.childNodes()) {
                    for (int k = 0; k < 3; ++k) {
                        if (part.nodeName() == Name(first + k))
                            parts[k] = ImportText::Value(part);
                    }
                }
                value = CImportXMLBORING::DegreeParts(parts[0], parts[1], parts[2], digits);
            }
            ImportText::SetField(rs, longitude ? QStringLiteral("Longitude") : QStringLiteral("Latitude"), value);
        } else if (tag == Name(56063)) {
            ImportText::SetField(rs, QStringLiteral("Altitude"), CutValue(child));
        } else if (Later() && tag == Name(56112)) {
            ImportText::SetField(rs, QStringLiteral("Land"), CutValue(child));
        } else if (tag == Name(56064)) {
            ++comment;
            Insert(QStringLiteral("tBORING_GTST_POSCOMMENTS"),
                   {QStringLiteral("testid"), QStringLiteral("Comments"), QStringLiteral("vno")},
                   {position, CutValue(child), comment});
        }
    }
}

bool CImportXMLBORING_GTST::ImportXMLDocAny(const DvXml::Node& element, qint32 position, qint32& test,
                                            const QString& path) {
    if (!element.hasChildNodes())
        return true;
    ++test;
    // The fifteen fields and the names that fill them in this edition.
    const QStringList columns = {
        QStringLiteral("TSFileName"),     QStringLiteral("ORGFileName"),     QStringLiteral("StandardNo"),
        QStringLiteral("RuleNo"),         QStringLiteral("TestName"),        QStringLiteral("TestNo"),
        QStringLiteral("Extract"),        QStringLiteral("topdepth"),        QStringLiteral("bottomdepth"),
        QStringLiteral("TestBegin"),      QStringLiteral("TestEnd"),         QStringLiteral("Tester"),
        QStringLiteral("TSSoftwareName"), QStringLiteral("ORGSoftwareName"), QStringLiteral("TestCode")};
    QStringList names = ImportText::Names(56081, 56092);
    if (Later()) {
        names[0] = Name(56119);
        names[1] = Name(56121);
        names << Name(56120) << Name(56122) << Name(56123);
    }
    QStringList values;
    for (int k = 0; k < columns.size(); ++k)
        values << QString();
    qint32 comment = 0;
    for (const DvXml::Node& child : element.childNodes()) {
        if (!child.hasChildNodes())
            continue;
        const QString tag = child.nodeName();
        const int k = names.indexOf(tag);
        if (k >= 0) {
            values[k] = CutValue(child);
        } else if (tag == Name(56093)) {
            ++comment;
            Insert(QStringLiteral("tBORING_GTST_ANYCOMMENTS"),
                   {QStringLiteral("anyid"), QStringLiteral("Comments"), QStringLiteral("vno")},
                   {test, CutValue(child), comment});
        } else if (Later() && tag == Name(56124)) {
            QString file;
            QString contents;
            for (const DvXml::Node& item : child.childNodes()) {
                if (!item.hasChildNodes())
                    continue;
                if (item.nodeName() == Name(56125))
                    file = CutValue(item);
                else if (item.nodeName() == Name(56126))
                    contents = CutValue(item);
            }
            const QString stored = ListFile(QStringLiteral("TEST/TESTPIC"),
                                            Below({QStringLiteral("TEST"), path, QStringLiteral("TESTPIC")}), file);
            // The key is no counter: each photograph takes the next free value.
            Insert(QStringLiteral("tBORING_GTST_ANYPIC"),
                   {QStringLiteral("id"), QStringLiteral("anyid"), QStringLiteral("FileName"),
                    QStringLiteral("Contents"), QStringLiteral("vno")},
                   {MaxKey(QStringLiteral("tBORING_GTST_ANYPIC"), QStringLiteral("id")), test, stored, contents, test});
        }
    }
    const QString sheet = values.at(0);
    const QString exchange = values.at(1);
    if (!sheet.isEmpty()) {
        values[0] = ListFile(QStringLiteral("TEST"), Below({QStringLiteral("TEST"), path}), sheet);
        if (!exchange.isEmpty())
            values[1] = ListFile(QStringLiteral("TEST/ORG"),
                                 Later() ? Below({QStringLiteral("TEST"), path})
                                         : Below({QStringLiteral("TEST"), path, QStringLiteral("ORG")}),
                                 exchange);
        // The files the sheet refers to lie in a folder named for the sheet; in the task, for the
        // name the sheet is stored under.
        if (Later() && sheet.size() > 4) {
            const QString base = sheet.left(sheet.size() - 4);
            const QString storedBase = values.at(0).left(values.at(0).size() - 4);
            const QString medium = PathRule::FolderOf(m_xmlFile);
            const QString joined = PathRule::JoinInside(medium, Below({path, base}));
            const QString folder = joined.isEmpty() ? QString() : PathRule::FindPath(joined);
            if (!folder.isEmpty() && QFileInfo(folder).isDir() && PathRule::IsInside(medium, folder)) {
                for (const QString& file : QDir(folder).entryList(QDir::Files, QDir::Name)) {
                    if (!file.startsWith(QLatin1Char('.')))
                        ListFile(QStringLiteral("TEST/ORG/") + storedBase, Below({QStringLiteral("TEST"), path, base}),
                                 file);
                }
            }
        }
    }
    QStringList allColumns = {QStringLiteral("anyid"), QStringLiteral("testid")};
    QVariantList row = {test, position};
    allColumns += columns;
    for (const QString& v : values)
        row << v;
    allColumns << QStringLiteral("vno");
    row << test;
    Insert(QStringLiteral("tBORING_GTST_ANY"), allColumns, row);
    return true;
}

}  // namespace DvXMLD2
