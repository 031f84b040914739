#include "xmltools/export/CExportXMLREPORT_03.h"

#include "platform/base/ErrObject.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/mdlStringConv.h"
#include "taskdb/mdlDBAccess.h"
#include "datacheck/engine/basDOMDocument.h"
#include "xmltools/export/DeliveredNames.h"
#include "xmltools/export/SoftwareInfo.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace DvXMLD2 {

namespace {

bool Store(dao::Recordset& rs, const QString& value) {
    if (!rs.Edit())
        return false;
    if (!rs.SetValue(QStringLiteral("OutputFileName"), value) || !rs.Update()) {
        rs.CancelUpdate();
        return false;
    }
    return true;
}

qint32 OrgReport(dao::Recordset& rs) { return DvD20::mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("reportid"))); }

// The delivered names are stored after the walk, table by table: a write to one table makes the
// other table's walk read its rows again, so writes made row by row in turn would read both tables
// many times over. Inside the writer's transaction the order of the writes changes nothing; a write
// that fails takes back the messages the walk gave after it, as if the walk had stopped there.
// Without a transaction each name is stored at once.
class StoredNames {
public:
    StoredNames(CErrorLogs& logs, bool deferred) : m_logs(logs), m_deferred(deferred) {}

    bool Store(dao::Recordset& rs, const QString& value) {
        if (!m_deferred)
            return DvXMLD2::Store(rs, value);
        m_pending.append({&rs, rs.GetBookmark(), value, m_logs.Count()});
        return true;
    }

    bool Flush() {
        qint32 failedAt = -1;  // the messages the walk had given before the first failed write
        QList<dao::Recordset*> tables;
        for (const Pending& p : m_pending)
            if (!tables.contains(p.rs))
                tables.append(p.rs);
        for (dao::Recordset* table : tables) {
            for (const Pending& p : m_pending) {
                if (p.rs != table)
                    continue;
                if (!table->SetBookmark(p.row) || !DvXMLD2::Store(*table, p.value)) {
                    if (failedAt < 0 || p.messages < failedAt)
                        failedAt = p.messages;
                    break;
                }
            }
        }
        m_pending.clear();
        if (failedAt < 0)
            return true;
        while (m_logs.Count() > failedAt)
            m_logs.Remove(m_logs.Count());
        return false;
    }

private:
    struct Pending {
        dao::Recordset* rs;
        dao::Bookmark row;
        QString value;
        qint32 messages;
    };
    CErrorLogs& m_logs;
    bool m_deferred;
    QList<Pending> m_pending;
};

}  // namespace

// Sets Date of every original file of the reports to the file's last-write time.
bool CExportXMLREPORT_03::RefreshOrgDates(dao::Database& db, const QSet<qint32>& reportIds) {
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT reportid, FileName, Date FROM tREPORT_ORGFILES"), {},
                                         dao::dbOpenDynaset);
    if (!rs)
        return false;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (!reportIds.contains(OrgReport(rs)))
            continue;
        const QString file = FindTaskFile(QStringLiteral("REPORT/ORG"), Text(rs, QStringLiteral("FileName"), false));
        if (file.isEmpty())
            continue;
        const QDateTime written = TaskFileInfo(file).lastModified();
        if (written.isValid() && !StoreFileDate(rs, written))
            return false;
    }
    return true;
}

bool CExportXMLREPORT_03::DeliversOriginals(dao::Database& db) {
    QSet<qint32> coded;
    qint32 n = 0;
    for (dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT reportid FROM tREPORT ORDER BY reportid, vno"), {},
                                              dao::dbOpenSnapshot);
         rs && !rs.Eof(); rs.MoveNext())
        if (!NumberCode(++n).isEmpty())
            coded.insert(DvD20::mdlDBAccess::FieldToLong(rs.Value(0)));
    bool any = false;
    for (dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT reportid, FileName FROM tREPORT_ORGFILES"), {},
                                              dao::dbOpenSnapshot);
         !any && rs && !rs.Eof(); rs.MoveNext())
        any = coded.contains(OrgReport(rs)) &&
              !DeliveredNames::Extension(Text(rs, QStringLiteral("FileName"), false)).isEmpty();
    Err::Clear();  // only whether the index names the folder: the report writer's own walk tells a failure
    return any;
}

bool CExportXMLREPORT_03::CreateXMLDoc() {
    m_exportXML = false;
    m_files.Clear();
    m_needSpace = 0;
    dao::Database db = OpenWritable(m_databaseFile);
    if (!db) {
        ReleaseDatabases();
        return false;
    }
    DvXml::Document doc;
    m_doc = doc;
    DvXml::Node root = doc.createElement(QStringLiteral("reportdata"));
    root.setAttribute(QStringLiteral("DTD_version"), Older() ? QStringLiteral("02") : QStringLiteral("03"));
    doc.appendChild(root);
    if (Older()) {
        DvXml::Node soft = doc.createElement(QStringLiteral("ソフトウェア情報"));
        AddSoftwareItems(soft, false);
        root.appendChild(soft);
    }

    StoredNames names(m_errorLogs, BeginWrites());
    bool ok = true;
    dao::Recordset reports =
        db.OpenRecordset(QStringLiteral("SELECT * FROM tREPORT ORDER BY reportid, vno"), {}, dao::dbOpenDynaset);
    if (!TableRead(reports, QStringLiteral("tREPORT")))
        ok = false;
    // The original files and reserve values of all reports in one walk each, report by report: their
    // dates first, then their names in date order within a number.
    QSet<qint32> reportIds;
    for (dao::Recordset ids = db.OpenRecordset(QStringLiteral("SELECT reportid FROM tREPORT"), {}, dao::dbOpenSnapshot);
         ids && !ids.Eof(); ids.MoveNext())
        reportIds.insert(DvD20::mdlDBAccess::FieldToLong(ids.Value(0)));
    if (ok)
        ok = RefreshOrgDates(db, reportIds);
    dao::Recordset orgs;
    if (ok) {
        orgs = db.OpenRecordset(QStringLiteral("SELECT * FROM tREPORT_ORGFILES ORDER BY reportid, vno, Date"), {},
                                dao::dbOpenDynaset);
        ok = TableRead(orgs, QStringLiteral("tREPORT_ORGFILES"));
    }
    QHash<qint32, QStringList> reserves;
    dao::Recordset reserveRows =
        db.OpenRecordset(QStringLiteral("SELECT reportid, Reserve FROM tREPORT_RESERVE ORDER BY reportid, vno"), {},
                         dao::dbOpenSnapshot);
    TableRead(reserveRows, QStringLiteral("tREPORT_RESERVE"));
    for (; reserveRows && !reserveRows.Eof(); reserveRows.MoveNext()) {
        const QString reserve = Text(reserveRows, QStringLiteral("Reserve"));
        if (!reserve.isEmpty())
            reserves[DvD20::mdlDBAccess::FieldToLong(reserveRows.Value(0))] << reserve;
    }
    reserveRows = dao::Recordset();
    Err::Clear();  // a key that cannot be read links to no report
    qint32 n = 0;
    bool any = false;
    for (; ok && !reports.Eof(); reports.MoveNext()) {
        ++n;
        any = true;
        const qint32 reportId = DvD20::mdlDBAccess::FieldToLong(reports.Value(QStringLiteral("reportid")));
        const QString code = NumberCode(n);
        DvXml::Node entry = doc.createElement(QStringLiteral("報告書ファイル情報"));
        Add(entry, QStringLiteral("報告書名"), Text(reports, QStringLiteral("ReportName")), true);
        Add(entry, QStringLiteral("報告書副題"), Text(reports, QStringLiteral("ReportSubTitle")), false);

        const QString registered = Text(reports, QStringLiteral("ReportFileName"), false);
        const QString extension = DeliveredNames::Extension(registered);
        QString delivered;
        if (!extension.isEmpty() && !code.isEmpty())
            delivered = QStringLiteral("REPORT") + code + QLatin1Char('.') + extension;
        if (!names.Store(reports, delivered)) {
            ok = false;
            break;
        }
        QString shown = delivered;
        if (!registered.isEmpty() && delivered.isEmpty()) {
            // The report by its subtitle, or by its file when it has none.
            const QString subtitle = Text(reports, QStringLiteral("ReportSubTitle"), false);
            m_errorLogs.Add(0, 0, 0, kTextFinding,
                            DeliveredNames::NameNotMade(QStringLiteral("報告書ファイル"),
                                                        subtitle.isEmpty() ? registered : subtitle));
            shown = registered;
        }
        const QString reportSource = FindTaskFile(QStringLiteral("REPORT"), registered);
        AddFileElement(entry, QStringLiteral("報告書ファイル名"), mdlStringConv::ConvertDefault(shown),
                       reportSource.isEmpty() && !registered.isEmpty() ? TaskPath(QStringLiteral("REPORT"), registered)
                                                                       : reportSource,
                       true);
        if (!Older())
            Add(entry, QStringLiteral("報告書ファイル日本語名"), Text(reports, QStringLiteral("ReportFileNameJP")),
                false);
        Add(entry, QStringLiteral("報告書ファイル作成ソフトウェア名"), Text(reports, QStringLiteral("SoftwareName")),
            true);
        Add(entry, QStringLiteral("設計項目"), Text(reports, QStringLiteral("DesignItem")), false);
        Add(entry, QStringLiteral("成果品項目"), Text(reports, QStringLiteral("ResultItem")), false);

        qint32 named = 0;
        QList<QPair<QString, QString>> orgFiles;  // delivered name, source
        while (orgs && !orgs.Eof() && OrgReport(orgs) < reportId)
            orgs.MoveNext();
        for (; orgs && !orgs.Eof() && OrgReport(orgs) == reportId; orgs.MoveNext()) {
            const QString fileName = Text(orgs, QStringLiteral("FileName"), false);
            const QString m = NumberCode(named + 1);
            QString orgName;
            const QString orgExtension = DeliveredNames::Extension(fileName);
            if (!orgExtension.isEmpty() && !code.isEmpty() && !m.isEmpty())
                orgName = QStringLiteral("REP") + code + QLatin1Char('_') + m + QLatin1Char('.') + orgExtension;
            if (!names.Store(orgs, orgName)) {
                ok = false;
                break;
            }
            if (orgName.isEmpty()) {
                if (!fileName.isEmpty())
                    m_errorLogs.Add(0, 0, 0, kTextFinding,
                                    QStringLiteral("報告書オリジナルファイルの") + fileName +
                                        QStringLiteral("の提出データ用ファイル名を作成できませんでした。"));
                continue;
            }
            ++named;
            const QString orgSource = FindTaskFile(QStringLiteral("REPORT/ORG"), fileName);
            DvXml::Node org = doc.createElement(QStringLiteral("報告書オリジナルファイル情報"));
            AddFileElement(org, QStringLiteral("報告書オリジナルファイル名"), mdlStringConv::ConvertDefault(orgName),
                           orgSource.isEmpty() ? TaskPath(QStringLiteral("REPORT/ORG"), fileName) : orgSource, false);
            if (!Older())
                Add(org, QStringLiteral("報告書オリジナルファイル日本語名"), Text(orgs, QStringLiteral("FileNameJP")),
                    false);
            Add(org, QStringLiteral("報告書オリジナルファイル作成ソフトウェア名"),
                Text(orgs, QStringLiteral("SoftwareName")), false);
            if (org.hasChildNodes())
                entry.appendChild(org);
            if (!orgSource.isEmpty())
                orgFiles.append({orgName, orgSource});
        }
        if (!ok)
            break;

        DvXml::Node other = doc.createElement(QStringLiteral("その他"));
        Add(other, QStringLiteral("受注者説明文"), Text(reports, QStringLiteral("CompNote")), false);
        for (const QString& reserve : reserves.value(reportId))
            Add(other, QStringLiteral("予備"), reserve, true);
        entry.appendChild(other);
        root.appendChild(entry);
        // The report file first, then its originals; a report without a name lists nothing.
        if (!delivered.isEmpty() && !reportSource.isEmpty())
            ListFile(QStringLiteral("REPORT"), delivered, reportSource, 1);
        for (const auto& org : orgFiles)
            ListFile(QStringLiteral("REPORT/ORG"), org.first, org.second, 1);
    }
    if (ok)
        ok = names.Flush();
    if (!Older() && ok)
        Add(root, QStringLiteral("ソフトメーカ用TAG"), SoftwareInfo::MakerTag(), true);
    reports = dao::Recordset();
    orgs = dao::Recordset();
    // A failed walk or write-back is a failure, never "no data".
    if (!FinishWrites(ok))
        return false;
    m_exportXML = any;
    return true;
}

bool CExportXMLREPORT_03::SaveXMLDoc(const QString& fileName) {
    if (m_doc.isNull())
        return false;
    return DeliveryXml::SaveDeliveryXml(
        m_doc, fileName, DeliveryXml::EditionFor(DeliveryXml::Part::Report, m_standardType), m_exportStyleSheet);
}

}  // namespace DvXMLD2
