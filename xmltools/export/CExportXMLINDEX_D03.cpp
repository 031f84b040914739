#include "xmltools/export/CExportXMLINDEX_D03.h"

#include "xmltools/shared/mdlDBAccess.h"

#include "platform/base/ErrObject.h"
#include "common/basFileExist.h"
#include "taskdb/mdlDBAccess.h"
#include "taskdb/TaskFiles.h"
#include "datacheck/engine/basDOMDocument.h"
#include "xmltools/export/CExportXMLBORING.h"
#include "xmltools/export/CExportXMLDRAWING_03.h"
#include "xmltools/export/CExportXMLPHOTO_03.h"
#include "xmltools/export/CExportXMLREPORT_03.h"
#include "xmltools/export/CExportXMLSURVEY_02.h"

namespace DvXMLD2 {

using DeliveryXml::Part;
using DvDCD2::basDOMDocument::AppendElementsFromTable;

namespace {

// The work record; a table that cannot be read is told among messages.
dao::Recordset FirstGyomu(dao::Database& db, CErrorLogs& messages) {
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tGYOMU"), {}, dao::dbOpenSnapshot);
    if (!DvXMLD2::mdlDBAccess::TableRead(rs, QStringLiteral("tGYOMU"), messages) || rs.Eof())
        return {};
    return rs;
}

}  // namespace

void CExportXMLINDEX_D03::SetMediaNo(qint32 v) {
    m_mediaNo = v;
    RewriteMediaElement(0, v);
}

void CExportXMLINDEX_D03::SetNeedMediaCount(qint32 v) {
    m_needMediaCount = v;
    RewriteMediaElement(1, v);
}

void CExportXMLINDEX_D03::RewriteMediaElement(int index, qint32 value) {
    if (m_doc.isNull())
        return;
    const DvXml::Node root = m_doc.documentElement();
    const DvXml::Node kiso = root.firstChild();
    if (kiso.isNull() || kiso.nodeName() != QStringLiteral("基礎情報"))
        return;
    DvXml::Node element = kiso.childAt(index);
    if (!element.isNull())
        element.setText(QString::number(value));
}

namespace {

// The folder elements of the first section: every element whose name ends with "フォルダ名".
QList<DvXml::Node> FolderElements(const DvXml::Document& doc) {
    QList<DvXml::Node> found;
    if (doc.isNull())
        return found;
    const DvXml::Node kiso = doc.documentElement().firstChild();
    if (kiso.isNull() || kiso.nodeName() != QStringLiteral("基礎情報"))
        return found;
    for (DvXml::Node n = kiso.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.nodeName().endsWith(QStringLiteral("フォルダ名")))
            found << n;
    return found;
}

}  // namespace

QStringList CExportXMLINDEX_D03::NamedFolders() const {
    QStringList folders;
    for (const DvXml::Node& n : FolderElements(m_doc))
        folders << n.text();
    return folders;
}

bool CExportXMLINDEX_D03::LeaveOutFolder(const QString& folder) {
    for (const DvXml::Node& n : FolderElements(m_doc)) {
        if (n.text() == folder) {
            n.parentNode().removeChild(n);
            return true;
        }
    }
    return false;
}

bool CExportXMLINDEX_D03::CreateXMLDoc() {
    if (!basFileExist::FileExists(m_databaseFile))
        return false;
    dao::Database db = OpenReadOnly(m_databaseFile);
    // A task without a photo database holds no photographs: the index names no photo folder.
    const QString photoPath = DvD20::TaskFiles::PhotoDatabaseIn(m_databaseFolder);
    const bool hasPhotoDb = basFileExist::FileExists(photoPath);
    dao::Database photoDb = hasPhotoDb ? OpenReadOnly(photoPath) : dao::Database();
    if (!db || (hasPhotoDb && !photoDb)) {
        ReleaseDatabases();
        return false;
    }
    DvXml::Document doc;
    m_doc = doc;
    const bool edition2004 = m_standardType == 4 || m_standardType == 5;
    DvXml::Node root = doc.createElement(QStringLiteral("gyomudata"));
    root.setAttribute(QStringLiteral("DTD_version"), edition2004 ? QStringLiteral("03") : QStringLiteral("02"));
    doc.appendChild(root);
    if (edition2004) {
        if (DvXml::Node n = BuildKiso(db, photoDb))
            root.appendChild(n);
    }
    for (DvXml::Node n :
         {BuildKenmei(db), BuildPlace(db), BuildShisetsu(db), BuildOrder(db), BuildComp(db), BuildGyomuInfo(db)})
        if (n)
            root.appendChild(n);
    AppendElementsFromTable(doc, QStringLiteral("予備"), db, root, QStringLiteral("tGYOMU_RESERVE"),
                            QStringLiteral("Reserve"), QString(), QStringLiteral("vno"), true);
    ReleaseDatabases();
    return true;
}

DvXml::Node CExportXMLINDEX_D03::BuildKiso(dao::Database& db, dao::Database& photoDb) {
    DvXml::Node kiso = m_doc.createElement(QStringLiteral("基礎情報"));
    Add(kiso, QStringLiteral("メディア番号"), QStringLiteral("1"), true);
    Add(kiso, QStringLiteral("メディア総枚数"), QStringLiteral("1"), true);
    Add(kiso, QStringLiteral("適用要領基準"),
        m_standardType == 5 ? QStringLiteral("電通200406-01") : QStringLiteral("土木200406-01"), true);
    auto has = [](dao::Database& d, const char* table) {
        const bool any = DvD20::mdlDBAccess::CountRecords(d, QString::fromLatin1(table), QString(), QString()) > 0;
        Err::Clear();  // a table that cannot be counted names no folder (the count leaves no error)
        return any;
    };
    if (m_exportReport && has(db, "tREPORT"))
        Add(kiso, QStringLiteral("報告書フォルダ名"), QStringLiteral("REPORT"), true);
    // The originals' folder is named when the report writer delivers an original, not for rows it
    // leaves out.
    if (m_exportReport && CExportXMLREPORT_03::DeliversOriginals(db))
        Add(kiso, QStringLiteral("報告書オリジナルファイルフォルダ名"), QStringLiteral("REPORT/ORG"), true);
    // As with the originals, each part's folder is named when its writer writes the part's management
    // file, by the writer's own rule: not for a drawing without a delivered name, a photo not marked for
    // export, a survey information without a result.
    if (m_exportDrawing && CExportXMLDRAWING_03::DeliversDrawings(db, m_drawingStandardType, m_dataCheck))
        Add(kiso, QStringLiteral("図面フォルダ名"), QStringLiteral("DRAWING"), true);
    if (m_exportPhoto && CExportXMLPHOTO_03::DeliversPhotos(photoDb))
        Add(kiso, QStringLiteral("写真フォルダ名"), QStringLiteral("PHOTO"), true);
    if (m_exportSurvey && CExportXMLSURVEY_02::DeliversWorks(db))
        Add(kiso, QStringLiteral("測量データフォルダ名"), QStringLiteral("SURVEY"), true);
    if (m_exportBoring && CExportXMLBORING::WritesManagementFile(db))
        Add(kiso, QStringLiteral("地質データフォルダ名"), QStringLiteral("BORING"), true);
    return kiso;
}

DvXml::Node CExportXMLINDEX_D03::BuildKenmei(dao::Database& db) {
    dao::Recordset rs = FirstGyomu(db, m_errorLogs);
    if (!rs)
        return {};
    DvXml::Node s = m_doc.createElement(QStringLiteral("業務件名等"));
    Add(s, QStringLiteral("業務実績システムバージョン番号"), Text(rs, QStringLiteral("TecrisVersion")), true);
    Add(s, QStringLiteral("業務実績システム登録番号"), Text(rs, QStringLiteral("GyomuNo")), true);
    Add(s, QStringLiteral("設計書コード"), Text(rs, QStringLiteral("GyomuCode")), true);
    Add(s, QStringLiteral("業務名称"), Text(rs, QStringLiteral("GyomuName")), false);
    // Address pairs: codes and addresses collected apart, paired when the counts agree.
    QStringList codes, addrs;
    dao::Recordset addr =
        db.OpenRecordset(QStringLiteral("SELECT * FROM tGYOMU_ADDR ORDER BY vno"), {}, dao::dbOpenSnapshot);
    TableRead(addr, QStringLiteral("tGYOMU_ADDR"));
    for (; addr && !addr.Eof(); addr.MoveNext()) {
        const QString code = Text(addr, QStringLiteral("AddrCode"), false);
        const QString name = Text(addr, QStringLiteral("Addr"), false);
        if (!code.isEmpty())
            codes << code;
        if (!name.isEmpty())
            addrs << name;
    }
    if (codes.isEmpty())
        codes << QString();
    if (addrs.isEmpty())
        addrs << QString();
    if (codes.size() == addrs.size()) {
        for (int i = 0; i < codes.size(); ++i) {
            DvXml::Node info = m_doc.createElement(QStringLiteral("住所情報"));
            Add(info, QStringLiteral("住所コード"), codes[i], true);
            Add(info, QStringLiteral("住所"), addrs[i], true);
            s.appendChild(info);
        }
    } else {
        DvXml::Node info = m_doc.createElement(QStringLiteral("住所情報"));
        for (const QString& c : codes)
            Add(info, QStringLiteral("住所コード"), c, true);
        for (const QString& a : addrs)
            Add(info, QStringLiteral("住所"), a, true);
        s.appendChild(info);
    }
    Add(s, QStringLiteral("履行期間-着手"), DeliveryDate(Text(rs, QStringLiteral("GyomuBegin"))), true);
    Add(s, QStringLiteral("履行期間-完了"), DeliveryDate(Text(rs, QStringLiteral("GyomuEnd"))), true);
    return s;
}

DvXml::Node CExportXMLINDEX_D03::BuildPlace(dao::Database& db) {
    dao::Recordset rs = FirstGyomu(db, m_errorLogs);
    if (!rs)
        return {};
    DvXml::Node s = m_doc.createElement(QStringLiteral("場所情報"));
    Add(s, QStringLiteral("測地系"), Text(rs, QStringLiteral("Land")), true);
    dao::Recordset rosen =
        db.OpenRecordset(QStringLiteral("SELECT * FROM tGYOMU_ROSEN ORDER BY vno"), {}, dao::dbOpenSnapshot);
    TableRead(rosen, QStringLiteral("tGYOMU_ROSEN"));
    for (; rosen && !rosen.Eof(); rosen.MoveNext()) {
        const qint32 id = DvD20::mdlDBAccess::FieldToLong(rosen.Value(QStringLiteral("ID")));
        DvXml::Node route = m_doc.createElement(QStringLiteral("水系-路線情報"));
        Add(route, QStringLiteral("対象水系路線コード"), Text(rosen, QStringLiteral("RosenCode"), false), false);
        Add(route, QStringLiteral("対象水系路線名"), Text(rosen, QStringLiteral("Rosen"), false), false);
        Add(route, QStringLiteral("現道-旧道区分"), Text(rosen, QStringLiteral("RoadDivision"), false), false);
        const dao::Params byRoute{id};
        AppendElementsFromTable(m_doc, QStringLiteral("対象河川コード"), db, route,
                                QStringLiteral("tGYOMU_ROSENINFO_KASENCODE"), QStringLiteral("KasenCode"),
                                QStringLiteral("RosenID=?"), QStringLiteral("vno"), false, byRoute);
        AppendElementsFromTable(m_doc, QStringLiteral("左右岸上下線コード"), db, route,
                                QStringLiteral("tGYOMU_ROSENINFO_LRCODE"), QStringLiteral("LRCode"),
                                QStringLiteral("RosenID=?"), QStringLiteral("vno"), false, byRoute);
        struct Group {
            const char* table;
            const char* element;
            const char* fields[4];
            const char* names[4];
        };
        const Group groups[] = {
            {"tGYOMU_ROSENINFO_SOKUTEN",
             "測点情報",
             {"PlacePSn", "PlacePSm", "PlacePEn", "PlacePEm"},
             {"起点側測点-n", "起点側測点-m", "終点側測点-n", "終点側測点-m"}},
            {"tGYOMU_ROSENINFO_KYORIHYO",
             "距離標情報",
             {"PlaceMSn", "PlaceMSm", "PlaceMEn", "PlaceMEm"},
             {"起点側距離標-n", "起点側距離標-m", "終点側距離標-n", "終点側距離標-m"}},
        };
        for (const Group& g : groups) {
            dao::Recordset rows = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + QLatin1String(g.table) +
                                                       QStringLiteral(" WHERE RosenID=? ORDER BY vno"),
                                                   byRoute, dao::dbOpenSnapshot);
            TableRead(rows, QLatin1String(g.table));
            for (; rows && !rows.Eof(); rows.MoveNext()) {
                QString values[4];
                bool any = false;
                for (int i = 0; i < 4; ++i) {
                    values[i] = Text(rows, QLatin1String(g.fields[i]), false);
                    any = any || !values[i].isEmpty();
                }
                if (!any)
                    continue;
                DvXml::Node group = m_doc.createElement(QString::fromUtf8(g.element));
                for (int i = 0; i < 4; ++i)
                    Add(group, QString::fromUtf8(g.names[i]), values[i], true);
                route.appendChild(group);
            }
        }
        if (route.hasChildNodes())
            s.appendChild(route);
    }
    DvXml::Node bounds = m_doc.createElement(QStringLiteral("境界座標情報"));
    Add(bounds, QStringLiteral("西側境界座標経度"), Text(rs, QStringLiteral("PlaceDW")), true);
    Add(bounds, QStringLiteral("東側境界座標経度"), Text(rs, QStringLiteral("PlaceDE")), true);
    Add(bounds, QStringLiteral("北側境界座標緯度"), Text(rs, QStringLiteral("PlaceDN")), true);
    Add(bounds, QStringLiteral("南側境界座標緯度"), Text(rs, QStringLiteral("PlaceDS")), true);
    s.appendChild(bounds);
    return s;
}

DvXml::Node CExportXMLINDEX_D03::BuildShisetsu(dao::Database& db) {
    dao::Recordset rs = FirstGyomu(db, m_errorLogs);
    if (!rs)
        return {};
    DvXml::Node s = m_doc.createElement(QStringLiteral("施設情報"));
    Add(s, QStringLiteral("施設名称"), Text(rs, QStringLiteral("ShisetsuName")), false);
    return s;
}

DvXml::Node CExportXMLINDEX_D03::BuildOrder(dao::Database& db) {
    dao::Recordset rs = FirstGyomu(db, m_errorLogs);
    if (!rs)
        return {};
    DvXml::Node s = m_doc.createElement(QStringLiteral("発注者情報"));
    Add(s, QStringLiteral("発注者機関コード"), Text(rs, QStringLiteral("OrderCode")), true);
    Add(s, QStringLiteral("発注者機関事務所名"), Text(rs, QStringLiteral("OrderName")), true);
    return s;
}

DvXml::Node CExportXMLINDEX_D03::BuildComp(dao::Database& db) {
    dao::Recordset rs = FirstGyomu(db, m_errorLogs);
    if (!rs)
        return {};
    DvXml::Node s = m_doc.createElement(QStringLiteral("受注者情報"));
    Add(s, QStringLiteral("受注者名"), Text(rs, QStringLiteral("CompName")), true);
    Add(s, QStringLiteral("受注者コード"), Text(rs, QStringLiteral("CompCode")), true);
    return s;
}

DvXml::Node CExportXMLINDEX_D03::BuildGyomuInfo(dao::Database& db) {
    dao::Recordset rs = FirstGyomu(db, m_errorLogs);
    if (!rs)
        return {};
    DvXml::Node s = m_doc.createElement(QStringLiteral("業務情報"));
    Add(s, QStringLiteral("主な業務の内容"), Text(rs, QStringLiteral("GyomuNaiyo")), true);
    AppendElementsFromTable(m_doc, QStringLiteral("業務分野コード"), db, s, QStringLiteral("tGYOMU_BUNYACODE"),
                            QStringLiteral("BunyaCode"), QString(), QStringLiteral("vno"), true);
    AppendElementsFromTable(m_doc, QStringLiteral("業務キーワード"), db, s, QStringLiteral("tGYOMU_KEYWORD"),
                            QStringLiteral("Keyword"), QString(), QStringLiteral("vno"), true);
    Add(s, QStringLiteral("業務概要"), Text(rs, QStringLiteral("GyomuGaiyo")), true);
    return s;
}

bool CExportXMLINDEX_D03::SaveXMLDoc(const QString& fileName) {
    if (m_doc.isNull())
        return false;
    return DeliveryXml::SaveDeliveryXml(m_doc, fileName, DeliveryXml::EditionFor(Part::Index, m_standardType),
                                        m_exportStyleSheet);
}

// ---- The 2001 and 2003 editions ----------------------------------------------------------------------

bool CExportXMLINDEX_D02::CreateXMLDoc() {
    if (!basFileExist::FileExists(m_databaseFile))
        return false;
    dao::Database db = OpenReadOnly(m_databaseFile);
    if (!db) {
        ReleaseDatabases();
        return false;
    }
    DvXml::Document doc;
    m_doc = doc;
    DvXml::Node root = doc.createElement(QStringLiteral("gyomudata"));
    root.setAttribute(QStringLiteral("DTD_version"), QStringLiteral("02"));
    doc.appendChild(root);

    DvXml::Node kiso = doc.createElement(QStringLiteral("基礎情報"));
    Add(kiso, QStringLiteral("メディア番号"), QStringLiteral("1"), true);
    Add(kiso, QStringLiteral("メディア総枚数"), QStringLiteral("1"), true);
    Add(kiso, QStringLiteral("報告書フォルダ名"), QStringLiteral("REPORT"), true);
    Add(kiso, QStringLiteral("報告書オリジナルファイルフォルダ名"), QStringLiteral("REPORT/ORG"), true);
    Add(kiso, QStringLiteral("図面フォルダ名"), QStringLiteral("DRAWING"), true);
    Add(kiso, QStringLiteral("写真フォルダ名"), QStringLiteral("PHOTO"), true);
    Add(kiso, QStringLiteral("測量データフォルダ名"), QStringLiteral("SURVEY"), true);
    Add(kiso, QStringLiteral("地質データフォルダ名"), QStringLiteral("BORING"), true);
    root.appendChild(kiso);

    DvXml::Node soft = doc.createElement(QStringLiteral("ソフトウェア情報"));
    AddSoftwareItems(soft, true);
    root.appendChild(soft);

    if (dao::Recordset rs = FirstGyomu(db, m_errorLogs)) {
        DvXml::Node s = doc.createElement(QStringLiteral("業務件名等"));
        Add(s, QStringLiteral("TECRIS登録番号"), Text(rs, QStringLiteral("GyomuNo")), true);
        Add(s, QStringLiteral("設計書コード"), Text(rs, QStringLiteral("GyomuCode")), true);
        Add(s, QStringLiteral("業務名称"), Text(rs, QStringLiteral("GyomuName")), false);
        AppendElementsFromTable(doc, QStringLiteral("住所コード"), db, s, QStringLiteral("tGYOMU_ADDR"),
                                QStringLiteral("AddrCode"), QString(), QStringLiteral("vno"), true);
        AppendElementsFromTable(doc, QStringLiteral("住所"), db, s, QStringLiteral("tGYOMU_ADDR"),
                                QStringLiteral("Addr"), QString(), QStringLiteral("vno"), true);
        AppendElementsFromTable(doc, QStringLiteral("業務対象水系路線等コード"), db, s, QStringLiteral("tGYOMU_ROSEN"),
                                QStringLiteral("RosenCode"), QString(), QStringLiteral("vno"), true);
        AppendElementsFromTable(doc, QStringLiteral("業務対象水系路線名"), db, s, QStringLiteral("tGYOMU_ROSEN"),
                                QStringLiteral("Rosen"), QString(), QStringLiteral("vno"), true);
        Add(s, QStringLiteral("履行期間-着手"), DeliveryDate(Text(rs, QStringLiteral("GyomuBegin"))), true);
        Add(s, QStringLiteral("履行期間-完了"), DeliveryDate(Text(rs, QStringLiteral("GyomuEnd"))), true);
        root.appendChild(s);

        DvXml::Node place = doc.createElement(QStringLiteral("場所情報"));
        const char* const fields[12] = {"PlacePSn", "PlacePSm", "PlacePEn", "PlacePEm", "PlaceMSn", "PlaceMSm",
                                        "PlaceMEn", "PlaceMEm", "PlaceDW",  "PlaceDE",  "PlaceDN",  "PlaceDS"};
        const char* const names[12] = {"起点側測点-n",     "起点側測点-m",     "終点側測点-n",     "終点側測点-m",
                                       "起点側距離標-n",   "起点側距離標-m",   "終点側距離標-n",   "終点側距離標-m",
                                       "西側境界座標経度", "東側境界座標経度", "北側境界座標緯度", "南側境界座標緯度"};
        for (int i = 0; i < 12; ++i)
            Add(place, QString::fromUtf8(names[i]), Text(rs, QLatin1String(fields[i])), false);
        root.appendChild(place);
    }
    for (DvXml::Node n : {BuildShisetsu(db), BuildOrder(db), BuildComp(db), BuildGyomuInfo(db)})
        if (n)
            root.appendChild(n);
    ReleaseDatabases();
    return true;
}

bool CExportXMLINDEX_D02::SaveXMLDoc(const QString& fileName) {
    if (m_doc.isNull())
        return false;
    return DeliveryXml::SaveDeliveryXml(m_doc, fileName, DeliveryXml::EditionFor(Part::Index, m_standardType), false);
}

}  // namespace DvXMLD2
