#include "xmltools/import/CImportXMLINDEX_D03.h"

#include "common/PathRule.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "common/basErrTrap.h"

#include <QCoreApplication>

namespace DvXMLD2 {

namespace {

using ImportText::NextId;
using ImportText::SetField;
using ImportText::Value;

const QString kCaption = QStringLiteral("提出データ読み込みエラー");

void Warn(const QString& text) { MsgBox::Show(text, MsgBox::vbExclamation | MsgBox::vbOKOnly, kCaption); }

QStringList IndexFields(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names)
        list << QLatin1String(name);
    return list;
}

const QStringList kStationFields = IndexFields({"PlacePSn", "PlacePSm", "PlacePEn", "PlacePEm"});
const QStringList kMarkerFields = IndexFields({"PlaceMSn", "PlaceMSm", "PlaceMEn", "PlaceMEm"});
const QStringList kBoundaryFields = IndexFields({"PlaceDW", "PlaceDE", "PlaceDN", "PlaceDS"});

bool AnyText(const QStringList& values) {
    for (const QString& value : values) {
        if (!value.isEmpty())
            return true;
    }
    return false;
}

}  // namespace

CImportXMLINDEX_D02::CImportXMLINDEX_D02(bool edition03) : m_03(edition03) {
    using ImportText::Names;
    if (m_03) {
        m_root = Names(36001, 36009);
        m_basic = Names(36021, 36029);
        m_title = Names(36041, 36047);
        m_address = Names(36061, 36062);
        m_place = Names(36081, 36083);
        m_route = Names(36101, 36107);
        m_station = Names(36121, 36124);
        m_marker = Names(36141, 36144);
        m_boundary = Names(36161, 36164);
        m_facility = Names(36181, 36181);
        m_orderer = Names(36201, 36202);
        m_contractor = Names(36221, 36222);
        m_work = Names(36241, 36244);
    } else {
        m_root = Names(26001, 26009);
        m_basic = Names(26021, 26028);
        m_soft = Names(21041, 21045);
        m_title = Names(26041, 26049);
        m_place = Names(26061, 26072);
        m_facility = Names(26091, 26091);
        m_orderer = Names(26111, 26112);
        m_contractor = Names(26131, 26132);
        m_work = Names(26151, 26154);
    }
}

bool CImportXMLINDEX_D02::ImportXML() {
    if (!PathRule::FileExists(DatabaseFile())) {
        Warn(QStringLiteral("データファイルが見つかりません。"));
        return false;
    }
    dao::Workspace ws = dao::DBEngine::DefaultWorkspace();
    m_db = ws.OpenDatabase(DatabaseFile(), true, false);
    if (!m_db) {
        Err::Clear();  // told in the box below, and the run ends
        Warn(QStringLiteral("データベースが開けません。読み込みを中止します。"));
        return false;
    }
    // Without the work table the work's values would be lost: both editions stop.
    dao::Recordset row = m_db.OpenRecordset(QStringLiteral("tGYOMU"));
    if (!row) {
        Err::Clear();  // told in the box below, and the run ends
        Warn(QStringLiteral("業務情報テーブルが開けません。読み込みを中止します。"));
        m_db = dao::Database();
        return false;
    }
    QCoreApplication::processEvents();
    if (m_abortFlag)
        return false;
    if (m_rootFile.isEmpty() || !PathRule::PathExists(m_rootFile)) {
        m_db = dao::Database();
        return true;
    }
    DvXml::Document doc;
    if (!doc.load(m_rootFile)) {
        Warn(QStringLiteral("データファイルが見つかりません。"));
        m_db = dao::Database();
        return true;
    }
    QCoreApplication::processEvents();
    if (m_abortFlag)
        return false;
    const bool begun = ws.BeginTrans();
    if (NewRecordRow(row)) {
        for (const DvXml::Node& node : doc.childNodes()) {
            if (node.nodeType() == DvXml::NODE_ELEMENT && node.nodeName() == QLatin1String("gyomudata"))
                ReadGyomuData(node, row);
        }
        SaveRecord(row);
    }
    row = dao::Recordset();
    // A record the database refused would be missing from a task that looked whole.
    bool ok = RecordsStored(QStringLiteral("業務管理ファイル"), PathRule::FileNameOf(m_rootFile));
    if (ok && begun && !ws.CommitTrans()) {
        basErrTrap::ShowErrorMessage();  // the commit's own error
        ok = false;
    }
    if (!ok && begun)
        ws.Rollback();
    m_db = dao::Database();
    return ok;
}

void CImportXMLINDEX_D02::ReadGyomuData(const DvXml::Node& gyomu, dao::Recordset& row) {
    // The group readers by their place in the root table of each edition.
    QStringList reserves;
    QStringList tags;
    for (const DvXml::Node& child : gyomu.childNodes()) {
        const int at = m_root.indexOf(child.nodeName());
        const int group = at < 0 ? -1 : (m_03 ? QList<int>{0, 2, 3, 4, 5, 6, 7, 8, 9}.at(at) : at);
        switch (group) {
        case 0: ReadBasicInfo(child); break;
        case 1: ReadSoftwareInfo(child); break;
        case 2: ReadWorkTitle(child, row); break;
        case 3: ReadPlaceInfo(child, row); break;
        case 4: ReadFields(child, m_facility, IndexFields({"ShisetsuName"}), row); break;
        case 5: ReadFields(child, m_orderer, IndexFields({"OrderCode", "OrderName"}), row); break;
        case 6: ReadFields(child, m_contractor, IndexFields({"CompName", "CompCode"}), row); break;
        case 7: ReadWorkInfo(child, row); break;
        case 8:
            if (!Value(child).isEmpty())
                reserves << Cut(Value(child));
            break;
        case 9:
            if (!Value(child).isEmpty())
                tags << Cut(Value(child));
            break;
        default: break;
        }
        QCoreApplication::processEvents();
        if (m_abortFlag)
            return;
    }
    WriteValues(QStringLiteral("tGYOMU_RESERVE"), QStringLiteral("Reserve"), reserves);
    WriteValues(QStringLiteral("tGYOMU_SOFT"), QStringLiteral("SoftMakerTag"), tags);
}

void CImportXMLINDEX_D02::ReadBasicInfo(const DvXml::Node& block) {
    const int dirsFrom = m_03 ? 3 : 2;
    for (const DvXml::Node& child : block.childNodes()) {
        const int at = m_basic.indexOf(child.nodeName());
        if (at == 0)
            m_mediaNo = ImportText::LeadingNumber(Value(child));
        else if (at == 1)
            m_mediaCnt = ImportText::LeadingNumber(Value(child));
        else if (m_03 && at == 2)
            m_standardTypeName = Value(child);
        else if (at >= dirsFrom)
            m_dirs[at - dirsFrom] = Value(child);
    }
}

void CImportXMLINDEX_D02::ReadSoftwareInfo(const DvXml::Node& block) {
    static const QStringList kFields =
        IndexFields({"SoftwareName", "SoftwareVersion", "SoftMakerName", "SoftMakerAddr", "SoftMakerTag"});
    QStringList values(5);
    for (const DvXml::Node& child : block.childNodes()) {
        const int at = m_soft.indexOf(child.nodeName());
        if (at >= 0)
            values[at] = Cut(Value(child));
    }
    if (!AnyText(values))
        return;
    dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("tGYOMU_SOFT"));
    if (!NewRecordRow(rs))
        return;
    SetField(rs, QStringLiteral("ID"), NextId(m_db, QStringLiteral("tGYOMU_SOFT"), QStringLiteral("ID")));
    for (int i = 0; i < 5; ++i)
        SetField(rs, kFields.at(i), values.at(i));
    SetField(rs, QStringLiteral("vno"), 1);
    SaveRecord(rs);
}

void CImportXMLINDEX_D02::ReadWorkTitle(const DvXml::Node& block, dao::Recordset& row) {
    // Plain fields by place in the group table; the lists gathered for the end of the group.
    const QStringList fields =
        m_03 ? IndexFields({"TecrisVersion", "GyomuNo", "GyomuCode", "GyomuName", "", "GyomuBegin", "GyomuEnd"})
             : IndexFields({"GyomuNo", "GyomuCode", "GyomuName", "", "", "", "", "GyomuBegin", "GyomuEnd"});
    QStringList addrCodes, addrs, routeCodes, routes;
    for (const DvXml::Node& child : block.childNodes()) {
        const int at = m_title.indexOf(child.nodeName());
        if (at < 0)
            continue;
        QString value = Value(child);
        if (m_03 && at == 4) {
            ReadAddressInfo(child);
            continue;
        }
        if (!m_03 && at >= 3 && at <= 6) {
            if (value.isEmpty())
                continue;
            QStringList* lists[] = {&addrCodes, &addrs, &routeCodes, &routes};
            *lists[at - 3] << Cut(value);
            continue;
        }
        if (fields.at(at) == QLatin1String("GyomuBegin") || fields.at(at) == QLatin1String("GyomuEnd"))
            value = ImportText::DateText(value);
        if (row)
            SetField(row, fields.at(at), Cut(value));
    }
    if (!m_03) {
        WritePairs(QStringLiteral("tGYOMU_ADDR"), QStringLiteral("AddrCode"), QStringLiteral("Addr"), addrCodes, addrs);
        WritePairs(QStringLiteral("tGYOMU_ROSEN"), QStringLiteral("RosenCode"), QStringLiteral("Rosen"), routeCodes,
                   routes);
    }
}

void CImportXMLINDEX_D02::ReadAddressInfo(const DvXml::Node& block) {
    QStringList codes, addrs;
    for (const DvXml::Node& child : block.childNodes()) {
        const int at = m_address.indexOf(child.nodeName());
        const QString value = Value(child);
        if (at < 0 || value.isEmpty())
            continue;
        (at == 0 ? codes : addrs) << Cut(value);
    }
    WritePairs(QStringLiteral("tGYOMU_ADDR"), QStringLiteral("AddrCode"), QStringLiteral("Addr"), codes, addrs);
}

void CImportXMLINDEX_D02::WritePairs(const QString& table, const QString& codeField, const QString& nameField,
                                     const QStringList& codes, const QStringList& names) {
    const qint32 rows = std::max(codes.size(), names.size());
    // vno goes on from the rows the table already holds.
    qint32 vno = NextId(m_db, table, QStringLiteral("ID"));
    for (qint32 i = 0; i < rows; ++i) {
        const QString code = codes.value(i);
        const QString name = names.value(i);
        if (code.isEmpty() && name.isEmpty())
            continue;
        InsertRecord(m_db,
                     QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (ID, ") + codeField +
                         QStringLiteral(", ") + nameField + QStringLiteral(", vno) VALUES (?, ?, ?, ?)"),
                     {NextId(m_db, table, QStringLiteral("ID")), code, name, vno++});
    }
}

void CImportXMLINDEX_D02::WriteValues(const QString& table, const QString& field, const QStringList& values) {
    for (int i = 0; i < values.size(); ++i) {
        InsertRecord(m_db,
                     QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (ID, ") + field +
                         QStringLiteral(", vno) VALUES (?, ?, ?)"),
                     {NextId(m_db, table, QStringLiteral("ID")), values.at(i), i + 1});
    }
}

void CImportXMLINDEX_D02::ReadFields(const DvXml::Node& block, const QStringList& names, const QStringList& fields,
                                     dao::Recordset& row) {
    for (const DvXml::Node& child : block.childNodes()) {
        const int at = names.indexOf(child.nodeName());
        if (at >= 0 && row)
            SetField(row, fields.at(at), Cut(Value(child)));
    }
}

void CImportXMLINDEX_D02::ReadWorkInfo(const DvXml::Node& block, dao::Recordset& row) {
    QStringList codes, keywords;
    for (const DvXml::Node& child : block.childNodes()) {
        const int at = m_work.indexOf(child.nodeName());
        const QString value = Value(child);
        if (at == 0 && row)
            SetField(row, QStringLiteral("GyomuNaiyo"), Cut(value));
        else if (at == 1 && !value.isEmpty())
            codes << Cut(value);
        else if (at == 2 && !value.isEmpty())
            keywords << Cut(value);
        else if (at == 3 && row)
            SetField(row, QStringLiteral("GyomuGaiyo"), Cut(value, 300));
    }
    WriteValues(QStringLiteral("tGYOMU_BUNYACODE"), QStringLiteral("BunyaCode"), codes);
    WriteValues(QStringLiteral("tGYOMU_KEYWORD"), QStringLiteral("Keyword"), keywords);
}

void CImportXMLINDEX_D02::ReadPlaceInfo(const DvXml::Node& block, dao::Recordset& row) {
    if (m_03) {
        qint32 r = 0;
        for (const DvXml::Node& child : block.childNodes()) {
            const int at = m_place.indexOf(child.nodeName());
            if (at == 0 && row)
                SetField(row, QStringLiteral("Land"), Cut(Value(child)));
            else if (at == 1)
                ReadRouteInfo(child, ++r, row);
            else if (at == 2)
                ReadFields(child, m_boundary, kBoundaryFields, row);
        }
        return;
    }
    const QStringList fields = kStationFields + kMarkerFields + kBoundaryFields;
    QStringList values(12);
    for (const DvXml::Node& child : block.childNodes()) {
        const int at = m_place.indexOf(child.nodeName());
        if (at < 0)
            continue;
        values[at] = Cut(Value(child));
        if (row)
            SetField(row, fields.at(at), values.at(at));
    }
    // One range row each when any of its four values is set (route 1).
    for (int part = 0; part < 2; ++part) {
        const QStringList four = values.mid(part * 4, 4);
        if (!AnyText(four))
            continue;
        const QString table =
            part == 0 ? QStringLiteral("tGYOMU_ROSENINFO_SOKUTEN") : QStringLiteral("tGYOMU_ROSENINFO_KYORIHYO");
        const QString key = part == 0 ? QStringLiteral("PlacePID") : QStringLiteral("PlaceMID");
        const qint32 id = NextId(m_db, table, key);
        InsertRecord(m_db,
                     QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + key +
                         QStringLiteral(", RosenID, ") +
                         (part == 0 ? kStationFields : kMarkerFields).join(QStringLiteral(", ")) +
                         QStringLiteral(", vno) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {id, id, four.at(0), four.at(1), four.at(2), four.at(3), id});
    }
}

void CImportXMLINDEX_D02::ReadRouteInfo(const DvXml::Node& block, qint32 r, dao::Recordset& row) {
    QStringList codes, names, divisions, rivers, lanes;
    qint32 stations = 0;
    qint32 markers = 0;
    for (const DvXml::Node& child : block.childNodes()) {
        const int at = m_route.indexOf(child.nodeName());
        const QString value = Value(child);
        if (at >= 0 && at <= 4) {
            if (value.isEmpty())
                continue;
            QStringList* lists[] = {&codes, &names, &divisions, &rivers, &lanes};
            *lists[at] << Cut(value);
        } else if (at == 5) {
            ReadRange(child, r, ++stations, true, row);
        } else if (at == 6) {
            ReadRange(child, r, ++markers, false, row);
        }
    }
    const qint32 entries = std::max({codes.size(), names.size(), divisions.size()});
    for (qint32 k = 1; k <= entries; ++k) {
        if (k > 1) {
            // The route's key is its number: a second entry of one route has no row to go to.
            ErrorLogs().Add(0, 0, 0, kTextFinding,
                            QStringLiteral("業務管理ファイルの水系-路線情報(") + QString::number(r) +
                                QStringLiteral(")にある") + QString::number(k) +
                                QStringLiteral("番目の路線は読み込みませんでした。"));
            continue;
        }
        InsertRecord(
            m_db,
            QStringLiteral("INSERT INTO tGYOMU_ROSEN (ID, RosenCode, Rosen, RoadDivision, vno) VALUES (?, ?, ?, ?, ?)"),
            {r, codes.value(0), names.value(0), divisions.value(0), 1});
    }
    for (int i = 0; i < rivers.size(); ++i) {
        InsertRecord(
            m_db,
            QStringLiteral(
                "INSERT INTO tGYOMU_ROSENINFO_KASENCODE (KasenCodeID, RosenID, KasenCode, vno) VALUES (?, ?, ?, ?)"),
            {NextId(m_db, QStringLiteral("tGYOMU_ROSENINFO_KASENCODE"), QStringLiteral("KasenCodeID")), r, rivers.at(i),
             i + 1});
    }
    for (int i = 0; i < lanes.size(); ++i) {
        InsertRecord(
            m_db,
            QStringLiteral("INSERT INTO tGYOMU_ROSENINFO_LRCODE (LRCodeID, RosenID, LRCode, vno) VALUES (?, ?, ?, ?)"),
            {NextId(m_db, QStringLiteral("tGYOMU_ROSENINFO_LRCODE"), QStringLiteral("LRCodeID")), r, lanes.at(i),
             i + 1});
    }
}

void CImportXMLINDEX_D02::ReadRange(const DvXml::Node& block, qint32 r, qint32 k, bool stations, dao::Recordset& row) {
    // Stations keep the place of an empty element; kilometre markers pass it over.
    const QStringList& names = stations ? m_station : m_marker;
    QList<QStringList> lists(4);
    for (const DvXml::Node& child : block.childNodes()) {
        const int at = names.indexOf(child.nodeName());
        if (at < 0)
            continue;
        const QString value = Value(child);
        if (!stations && value.isEmpty())
            continue;
        lists[at] << Cut(value);
    }
    qint32 ranges = 0;
    for (const QStringList& list : lists)
        ranges = std::max(ranges, static_cast<qint32>(list.size()));
    const QStringList& fields = stations ? kStationFields : kMarkerFields;
    const QString table =
        stations ? QStringLiteral("tGYOMU_ROSENINFO_SOKUTEN") : QStringLiteral("tGYOMU_ROSENINFO_KYORIHYO");
    const QString key = stations ? QStringLiteral("PlacePID") : QStringLiteral("PlaceMID");
    for (qint32 j = 0; j < ranges; ++j) {
        const QStringList four = {lists[0].value(j), lists[1].value(j), lists[2].value(j), lists[3].value(j)};
        if (!AnyText(four))
            continue;
        if (r == 1 && k == 1 && j == 0 && row) {
            for (int f = 0; f < 4; ++f)
                SetField(row, fields.at(f), four.at(f));
        }
        dao::Recordset rs = m_db.OpenRecordset(table);
        if (!NewRecordRow(rs))
            continue;
        SetField(rs, key, NextId(m_db, table, key));
        SetField(rs, QStringLiteral("RosenID"), r);
        for (int f = 0; f < 4; ++f)
            SetField(rs, fields.at(f), four.at(f));
        SetField(rs, QStringLiteral("vno"), k);
        SaveRecord(rs);
    }
}

bool CImportXMLINDEX_D02::ReadMediaInfo(const DvXml::Node& gyomu) {
    for (const DvXml::Node& child : gyomu.childNodes()) {
        const int at = m_root.indexOf(child.nodeName());
        if (at == 0) {
            ReadBasicInfo(child);
        } else if (at == (m_03 ? 1 : 2)) {
            for (const DvXml::Node& item : child.childNodes()) {
                if (item.nodeName() == m_title.value(m_03 ? 3 : 2))
                    m_gyomuName = Value(item);
            }
        }
    }
    return true;
}

bool CImportXMLINDEX_D02::GetMediaInfo() {
    if (m_rootFile.isEmpty() || !PathRule::PathExists(m_rootFile))
        return true;
    DvXml::Document doc;
    if (!doc.load(m_rootFile)) {
        Warn(QStringLiteral("データファイルが見つかりません。"));
        return true;
    }
    for (const DvXml::Node& node : doc.childNodes()) {
        if (node.nodeType() == DvXml::NODE_ELEMENT && node.nodeName() == QLatin1String("gyomudata"))
            ReadMediaInfo(node);
    }
    return true;
}

}  // namespace DvXMLD2
