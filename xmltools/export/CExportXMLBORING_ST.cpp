#include "xmltools/export/CExportXMLBORING_ST.h"

#include "platform/base/ErrObject.h"
#include "common/basFileIO.h"
#include "common/mdlStringConv.h"
#include "taskdb/mdlDBAccess.h"
#include "xmltools/export/DeliveredNames.h"

namespace DvXMLD2 {

QString CExportXMLBORING_ST::DocTypeLine() const {
    return m_standardType == 1 ? QStringLiteral("<!DOCTYPE SOILTESTLIST SYSTEM \"ST0100.DTD\">")
                               : QStringLiteral("<!DOCTYPE SOILTESTLIST SYSTEM \"ST0200.DTD\">");
}

QString CExportXMLBORING_ST::RootStartLine() const {
    return m_standardType == 1 ? QStringLiteral("<SOILTESTLIST DTD_version=\"1.00\">")
                               : QStringLiteral("<SOILTESTLIST DTD_version=\"2.00\">");
}

void CExportXMLBORING_ST::FillItems(DvXml::LegacyElement& group, const dao::Recordset& row,
                                    std::initializer_list<Column> columns) {
    for (const Column& c : columns)
        AppendItem(group, Name(c.id), Value(row, QString::fromLatin1(c.field)), c.always);
}

dao::Recordset CExportXMLBORING_ST::Children(const QString& table, qint32 infoId) {
    dao::Recordset rs = m_db.OpenRecordset(
        QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE infoid=? ORDER BY vno ;"), {infoId});
    TableRead(rs, table);
    return rs;
}

bool CExportXMLBORING_ST::CreateXMLDoc() {
    m_doc.reset();
    if (!OpenTask())
        return false;
    dao::Recordset headers = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tBORING_ST ORDER BY vno ;"));
    TableRead(headers, QStringLiteral("tBORING_ST"));
    dao::Recordset infos = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tBORING_ST_INFO ORDER BY vno ;"));
    TableRead(infos, QStringLiteral("tBORING_ST_INFO"));
    dao::Recordset comments = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tBORING_ST_COMMENTS ORDER BY vno ;"));
    TableRead(comments, QStringLiteral("tBORING_ST_COMMENTS"));
    if (!StartDocument())
        return false;
    DvXml::LegacyElement root = m_doc->Root();
    bool ok = true;
    for (; ok && headers && !headers.Eof(); headers.MoveNext()) {
        Yield();
        DvXml::LegacyElement section = Element(Name(57001));
        if (!section) {
            ok = false;
            break;
        }
        Yield();
        FillTitleInfo(section, headers);
        AppendIfFilled(root, section);
    }
    for (; ok && infos && !infos.Eof(); infos.MoveNext()) {
        DvXml::LegacyElement section = Element(Name(57002));
        if (!section) {
            ok = false;
            break;
        }
        Yield();
        const bool filled =
            m_standardType == 1
                ? FillTestInfo100(section, infos)
                : FillTestInfo200(section, infos, DvD20::mdlDBAccess::FieldToLong(infos.Value(QStringLiteral("id"))));
        Err::Clear();  // an id that cannot be read names no rows: the section has none
        if (!filled) {
            ok = false;
            break;
        }
        AppendIfFilled(root, section);
    }
    for (; ok && comments && !comments.Eof(); comments.MoveNext()) {
        DvXml::LegacyElement section = Element(Name(57003));
        if (!section) {
            ok = false;
            break;
        }
        Yield();
        FillComment(section, comments);
        if (!section.Children().isNull())
            root.addChild(section);
    }
    headers = dao::Recordset();
    infos = dao::Recordset();
    comments = dao::Recordset();
    CloseTask();
    if (!ok)
        m_doc.reset();
    return ok;
}

void CExportXMLBORING_ST::FillTitleInfo(DvXml::LegacyElement& section, dao::Recordset& row) {
    const bool second = m_standardType != 1;
    FillItems(section, row, {{57021, "INVName", true}, {57022, "ArrDate", true}, {57023, "ArrPerson", true}});
    if (second)
        FillItems(section, row, {{57024, "CompName", true}, {57025, "OrderName", true}});
    const QString stored = RawValue(row, QStringLiteral("FileName"));
    if (!second || stored.isEmpty())
        return;
    if (!stored.endsWith(QLatin1String("PDF")))
        Note(QStringLiteral("電子土質試験結果一覧表ファイル") + stored + QStringLiteral("はPDF形式ではありません。"));
    const QString extension = DeliveredNames::Extension(stored);
    if (extension.isEmpty()) {
        Store(row, QStringLiteral("OutputFileName"), QString());
        Note(QStringLiteral("電子土質試験結果一覧表ファイル") + stored +
             QStringLiteral("の提出データ用ファイル名を作成できませんでした。"));
        return;
    }
    const QString output = QStringLiteral("STLIST.") + extension;
    Store(row, QStringLiteral("OutputFileName"), output);
    const TaskFile source = FindTaskFile(QStringLiteral("BORING/TEST"), stored);
    if (!source.outside)
        ListFile(QStringLiteral("/BORING/TEST/") + output, source.path, 8);
}

void CExportXMLBORING_ST::FillComment(DvXml::LegacyElement& section, const dao::Recordset& row) {
    const QString text = Value(row, QStringLiteral("Comments"));
    if (!text.isEmpty())
        AppendText(section, text);
}

// ---- edition 1.00 ----

bool CExportXMLBORING_ST::FillTestInfo100(DvXml::LegacyElement& section, const dao::Recordset& info) {
    DvXml::LegacyElement point = Element(Name(57841));
    if (!point)
        return false;
    FillPointInfo100(point, info);
    AppendIfFilled(section, point);
    DvXml::LegacyElement result = Element(Name(57842));
    if (!result)
        return false;
    FillSoilTestResult100(result, info);
    AppendIfFilled(section, result);
    return true;
}

void CExportXMLBORING_ST::FillPointInfo100(DvXml::LegacyElement& group, const dao::Recordset& info) {
    FillItems(group, info,
              {{57861, "BRGPath", true},
               {57862, "PosName", true},
               {57863, "Longitude1", true},
               {57864, "Longitude2", true},
               {57865, "Longitude3", true},
               {57866, "Latitude1", true},
               {57867, "Latitude2", true},
               {57868, "Latitude3", true},
               {57869, "Altitude", true}});
}

void CExportXMLBORING_ST::FillSoilTestResult100(DvXml::LegacyElement& group, const dao::Recordset& info) {
    FillItems(group, info, {{57881, "SampleNo", true}, {57882, "topdepth", true}, {57883, "bottomdepth", true}});
    static const char* const fields[] = {
        "Density1",  "Density2",  "Density3",  "WaterRatio", "AirRatio",   "SatRatio",   "Grain1",      "Grain2",
        "Grain3",    "Grain4",    "Grain5",    "Grain6",     "Grain7",     "Limit1",     "Limit2",      "plaIndex",
        "FoundName", "FoundMark", "PressCode", "PressWay",   "PressIndex", "PressForce", "PressVolume", "PressCo",
        "PressArea", "APress1",   "APress2",   "APress3",    "APress4",    "Distor1",    "Distor2",     "Distor3",
        "Distor4",   "Cut1",      "Cut2",      "Cut3",       "Cut4",       "Cut5",       "Cut6",        "SampleState"};
    long id = 57884;
    for (const char* field : fields)
        AppendItem(group, Name(id++), Value(info, QString::fromLatin1(field)), false);
}

// ---- edition 2.00 ----

bool CExportXMLBORING_ST::FillTestInfo200(DvXml::LegacyElement& section, const dao::Recordset& info, qint32 infoId) {
    DvXml::LegacyElement position = Element(Name(57041));
    if (!position)
        return false;
    FillPositionInfo(position, info);
    AppendIfFilled(section, position);
    AppendItem(section, Name(57042), Value(info, QStringLiteral("SampleState")), false);

    using Filler = void (CExportXMLBORING_ST::*)(DvXml::LegacyElement&, const dao::Recordset&);
    const struct {
        long id;
        Filler fill;
    } before[] = {{57043, &CExportXMLBORING_ST::FillGeneral},
                  {57044, &CExportXMLBORING_ST::FillGrainSize},
                  {57045, &CExportXMLBORING_ST::FillConsistency},
                  {57046, &CExportXMLBORING_ST::FillClassification},
                  {57047, &CExportXMLBORING_ST::FillConsolidation}};
    for (const auto& g : before) {
        DvXml::LegacyElement group = Element(Name(g.id));
        if (!group)
            return false;
        (this->*g.fill)(group, info);
        AppendIfFilled(section, group);
    }
    DvXml::LegacyElement unconfined = Element(Name(57048));
    if (!unconfined)
        return false;
    FillUnconfinedCompression(unconfined, infoId);
    AppendIfFilled(section, unconfined);
    const struct {
        long id;
        Filler fill;
    } after[] = {{57049, &CExportXMLBORING_ST::FillShear}, {57050, &CExportXMLBORING_ST::FillCompaction}};
    for (const auto& g : after) {
        DvXml::LegacyElement group = Element(Name(g.id));
        if (!group)
            return false;
        (this->*g.fill)(group, info);
        AppendIfFilled(section, group);
    }
    DvXml::LegacyElement cbr = Element(Name(57051));
    if (!cbr)
        return false;
    FillCBR(cbr, info, infoId);
    AppendIfFilled(section, cbr);

    const struct {
        long id;
        const char* table;
        Filler fill;
    } repeated[] = {{57052, "tBORING_ST_INFOCORN", &CExportXMLBORING_ST::FillConeIndex},
                    {57053, "tBORING_ST_INFOOTHRS", &CExportXMLBORING_ST::FillOtherTest}};
    for (const auto& r : repeated) {
        dao::Recordset rows = Children(QString::fromLatin1(r.table), infoId);
        for (; rows && !rows.Eof(); rows.MoveNext()) {
            DvXml::LegacyElement group = Element(Name(r.id));
            if (!group)
                return false;
            (this->*r.fill)(group, rows);
            AppendIfFilled(section, group);
        }
    }
    return true;
}

bool CExportXMLBORING_ST::FillPositionInfo(DvXml::LegacyElement& group, const dao::Recordset& info) {
    FillItems(group, info, {{57061, "PosName", true}, {57062, "BRGPath", true}});
    DvXml::LegacyElement longitude = Element(Name(57063));
    if (!longitude)
        return false;
    FillLongitude(longitude, info);
    AppendIfFilled(group, longitude);
    DvXml::LegacyElement latitude = Element(Name(57064));
    if (!latitude)
        return false;
    FillLatitude(latitude, info);
    AppendIfFilled(group, latitude);
    FillItems(group, info,
              {{57065, "LocateMeasurement", true},
               {57066, "LocatePrecision", true},
               {57067, "Land", true},
               {57068, "Altitude", true}});
    DvXml::LegacyElement local = Element(Name(57069));
    if (!local)
        return false;
    FillLocalCoordinates(local, info);
    AppendIfFilled(group, local);
    FillItems(group, info,
              {{57070, "SampleNo", true},
               {57071, "SampleOrder", true},
               {57072, "SampleInfo", true},
               {57073, "topdepth", true},
               {57074, "bottomdepth", true}});
    return true;
}

void CExportXMLBORING_ST::FillLongitude(DvXml::LegacyElement& group, const dao::Recordset& info) {
    FillItems(group, info, {{57075, "Longitude1", true}, {57076, "Longitude2", true}, {57077, "Longitude3", true}});
}

void CExportXMLBORING_ST::FillLatitude(DvXml::LegacyElement& group, const dao::Recordset& info) {
    FillItems(group, info, {{57078, "Latitude1", true}, {57079, "Latitude2", true}, {57080, "Latitude3", true}});
}

void CExportXMLBORING_ST::FillLocalCoordinates(DvXml::LegacyElement& group, const dao::Recordset& info) {
    FillItems(group, info,
              {{57081, "XDIM", false},
               {57082, "X", false},
               {57083, "YDIM", false},
               {57084, "Y", false},
               {57085, "ZDIM", false},
               {57086, "Z", false}});
}

void CExportXMLBORING_ST::FillGeneral(DvXml::LegacyElement& group, const dao::Recordset& info) {
    FillItems(group, info,
              {{57091, "Density1", false},
               {57092, "Density2", false},
               {57093, "Density3", false},
               {57094, "WaterRatio", false},
               {57095, "AirRatio", false},
               {57096, "SatRatio", false}});
}

void CExportXMLBORING_ST::FillGrainSize(DvXml::LegacyElement& group, const dao::Recordset& info) {
    FillItems(group, info,
              {{57101, "Grain1", false},
               {57102, "Grain2", false},
               {57103, "Grain3", false},
               {57104, "Grain4", false},
               {57105, "Grain5", true},
               {57106, "Grain6", false},
               {57107, "Grain7", false}});
}

void CExportXMLBORING_ST::FillConsistency(DvXml::LegacyElement& group, const dao::Recordset& info) {
    FillItems(group, info, {{57111, "Limit1", false}, {57112, "Limit2", false}, {57113, "plaIndex", false}});
}

void CExportXMLBORING_ST::FillClassification(DvXml::LegacyElement& group, const dao::Recordset& info) {
    FillItems(group, info, {{57121, "FoundName", false}, {57122, "FoundMark", false}});
}

void CExportXMLBORING_ST::FillConsolidation(DvXml::LegacyElement& group, const dao::Recordset& info) {
    FillItems(group, info,
              {{57131, "PressCode", false},
               {57132, "PressWay", false},
               {57133, "PressIndex", false},
               {57134, "PressForce", false},
               {57135, "PressVolume", false},
               {57136, "PressCo", false},
               {57137, "PressArea", false}});
}

void CExportXMLBORING_ST::FillUnconfinedCompression(DvXml::LegacyElement& group, qint32 infoId) {
    // All strengths first, then all strains: the two lists are not paired.
    dao::Recordset press = Children(QStringLiteral("tBORING_ST_INFOPRESS"), infoId);
    for (; press && !press.Eof(); press.MoveNext())
        AppendItem(group, Name(57141), Value(press, QStringLiteral("TestValue")), false);
    dao::Recordset distor = Children(QStringLiteral("tBORING_ST_INFODISTOR"), infoId);
    for (; distor && !distor.Eof(); distor.MoveNext())
        AppendItem(group, Name(57142), Value(distor, QStringLiteral("TestValue")), false);
}

void CExportXMLBORING_ST::FillShear(DvXml::LegacyElement& group, const dao::Recordset& info) {
    FillItems(group, info,
              {{57151, "Cut1", false},
               {57152, "Cut2", false},
               {57153, "Cut3", false},
               {57154, "Cut4", false},
               {57155, "Cut5", false},
               {57156, "Cut6", false}});
}

void CExportXMLBORING_ST::FillCompaction(DvXml::LegacyElement& group, const dao::Recordset& info) {
    FillItems(
        group, info,
        {{57161, "DensityMeasurement", false}, {57162, "DensityValue", false}, {57163, "DensityWaterRatio", false}});
}

bool CExportXMLBORING_ST::FillCBR(DvXml::LegacyElement& group, const dao::Recordset& info, qint32 infoId) {
    FillItems(group, info, {{57171, "CBRMeasurement", false}});
    dao::Recordset tests = Children(QStringLiteral("tBORING_ST_INFOCBR"), infoId);
    for (; tests && !tests.Eof(); tests.MoveNext()) {
        DvXml::LegacyElement test = Element(Name(57172));
        if (!test)
            return false;
        FillCBRTest(test, tests);
        AppendIfFilled(group, test);
    }
    dao::Recordset fixes = Children(QStringLiteral("tBORING_ST_INFOCBRFIX"), infoId);
    for (; fixes && !fixes.Eof(); fixes.MoveNext()) {
        DvXml::LegacyElement test = Element(Name(57173));
        if (!test)
            return false;
        FillModifiedCBRTest(test, fixes);
        AppendIfFilled(group, test);
    }
    return true;
}

void CExportXMLBORING_ST::FillCBRTest(DvXml::LegacyElement& group, const dao::Recordset& row) {
    FillItems(group, row,
              {{57174, "HitCount", false},
               {57175, "ExpandRatio", false},
               {57176, "WaterRatio", false},
               {57177, "CBRAverage", false}});
}

void CExportXMLBORING_ST::FillModifiedCBRTest(DvXml::LegacyElement& group, const dao::Recordset& row) {
    FillItems(group, row, {{57178, "HitValue", false}, {57179, "CBRValue", false}});
}

void CExportXMLBORING_ST::FillConeIndex(DvXml::LegacyElement& group, const dao::Recordset& row) {
    FillItems(group, row, {{57181, "HitCount", false}, {57182, "CornValue", false}});
}

void CExportXMLBORING_ST::FillOtherTest(DvXml::LegacyElement& group, const dao::Recordset& row) {
    FillItems(group, row, {{57191, "TestTitle", false}, {57192, "TestValue", false}});
}

}  // namespace DvXMLD2
