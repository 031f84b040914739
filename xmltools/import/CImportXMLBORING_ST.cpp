#include "xmltools/import/CImportXMLBORING_ST.h"

#include "common/PathRule.h"
#include "platform/base/ErrObject.h"
#include "platform/xml/DvXml.h"

#include <QDir>

namespace DvXMLD2 {

QStringList CImportXMLBORING_ST::HeaderColumns() const { return ImportText::Columns("INVName,ArrDate,ArrPerson"); }

QStringList CImportXMLBORING_ST2::HeaderColumns() const {
    return ImportText::Columns("INVName,ArrDate,ArrPerson,CompName,OrderName");
}

void CImportXMLBORING_ST::ReadGroup(const DvXml::Node& element, dao::Recordset& rs, long firstName,
                                    const QStringList& columns) {
    const QStringList names = ImportText::Names(firstName, firstName + columns.size() - 1);
    for (const DvXml::Node& child : element.childNodes()) {
        const int k = names.indexOf(child.nodeName());
        if (k >= 0 && child.hasChildNodes())
            ImportText::SetField(rs, columns.at(k), CutValue(child));
    }
}

bool CImportXMLBORING_ST::ImportXML() {
    dao::Recordset header;
    dao::Recordset infos;
    dao::Recordset comments;
    if (m_db) {
        header = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tBORING_ST"));
        infos = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tBORING_ST_INFO"));
        comments = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tBORING_ST_COMMENTS"));
    }
    if (!TablesOpen({&header, &infos, &comments}))
        return false;
    const QStringList roots = ImportText::Names(RootNames(), RootNames() + 2);
    qint32 info = 0;
    qint32 comment = 0;
    return ReadFile([&](const DvXml::Node& child) {
        const QString tag = child.nodeName();
        if (tag == roots.value(0)) {
            if (!child.hasChildNodes())
                return true;
            if (!header || !header.AddNew())
                return false;
            ReadGroup(child, header, HeaderNames(), HeaderColumns());
            CompleteHeader(header);
            SaveRow(header);
        } else if (tag == roots.value(1)) {
            return ImportXMLDocInfo(child, infos, info);
        } else if (tag == roots.value(2)) {
            ++comment;
            AddRow(comments, {{QStringLiteral("ID"), comment},
                              {QStringLiteral("vno"), comment},
                              {QStringLiteral("Comments"), CutValue(child)}});
        }
        return true;
    });
}

bool CImportXMLBORING_ST::ImportXMLDocInfo(const DvXml::Node& element, dao::Recordset& rs, qint32& id) {
    if (!element.hasChildNodes())
        return true;
    if (!rs || !rs.AddNew())
        return false;
    ++id;
    ImportText::SetField(rs, QStringLiteral("ID"), id);
    ImportText::SetField(rs, QStringLiteral("vno"), id);
    for (const DvXml::Node& child : element.childNodes()) {
        if (child.hasChildNodes() && !ImportXMLDocInfoPart(child, rs, id)) {
            rs.CancelUpdate();
            return false;
        }
    }
    SaveRow(rs);
    return true;
}

bool CImportXMLBORING_ST::ImportXMLDocInfoPart(const DvXml::Node& element, dao::Recordset& rs, qint32) {
    const QStringList parts = ImportText::Names(57841, 57842);
    if (element.nodeName() == parts.value(0))
        ReadGroup(element, rs, 57861,
                  ImportText::Columns(
                      "BRGPath,PosName,Longitude1,Longitude2,Longitude3,Latitude1,Latitude2,Latitude3,Altitude"));
    else if (element.nodeName() == parts.value(1))
        ReadGroup(element, rs, 57881,
                  ImportText::Columns(
                      "SampleNo,topdepth,bottomdepth,Density1,Density2,Density3,WaterRatio,AirRatio,SatRatio,"
                      "Grain1,Grain2,Grain3,Grain4,Grain5,Grain6,Grain7,Limit1,Limit2,plaIndex,FoundName,"
                      "FoundMark,PressCode,PressWay,PressIndex,PressForce,PressVolume,PressCo,PressArea,APress1,"
                      "APress2,APress3,APress4,Distor1,Distor2,Distor3,Distor4,Cut1,Cut2,Cut3,Cut4,Cut5,Cut6,"
                      "SampleState"));
    return true;
}

namespace {

// The groups of a 2.00 test record that write columns of the record itself.
struct Group {
    int index;  // its place among the record's children (57041 + index)
    long firstName;
    const char* columns;
};

const Group kRecordGroups[] = {
    {2, 57091, "Density1,Density2,Density3,WaterRatio,AirRatio,SatRatio"},
    {3, 57101, "Grain1,Grain2,Grain3,Grain4,Grain5,Grain6,Grain7"},
    {4, 57111, "Limit1,Limit2,plaIndex"},
    {5, 57121, "FoundName,FoundMark"},
    {6, 57131, "PressCode,PressWay,PressIndex,PressForce,PressVolume,PressCo,PressArea"},
    {8, 57151, "Cut1,Cut2,Cut3,Cut4,Cut5,Cut6"},
    {9, 57161, "DensityMeasurement,DensityValue,DensityWaterRatio"},
};

enum RecordChild {
    Position = 0,
    SampleState = 1,
    Unconfined = 7,
    Cbr = 10,
    Cone = 11,
    Others = 12
};

}  // namespace

bool CImportXMLBORING_ST2::ImportXMLDocInfoPart(const DvXml::Node& element, dao::Recordset& rs, qint32 infoId) {
    const QStringList names = ImportText::Names(57041, 57053);
    const int index = names.indexOf(element.nodeName());
    switch (index) {
    case Position: ImportXMLDocICHI(element, rs); break;
    case SampleState: ImportText::SetField(rs, QStringLiteral("SampleState"), CutValue(element)); break;
    case Unconfined: ImportXMLDocICHIJIKU(element, infoId); break;
    case Cbr: ImportXMLDocCBR(element, rs, infoId); break;
    case Cone:
        AddValueRow(QStringLiteral("tBORING_ST_INFOCORN"), element, 57181, ImportText::Columns("HitCount,CornValue"),
                    infoId, ++m_corn, true);
        break;
    case Others:
        AddValueRow(QStringLiteral("tBORING_ST_INFOOTHRS"), element, 57191, ImportText::Columns("TestTitle,TestValue"),
                    infoId, ++m_others);
        break;
    default:
        for (const Group& g : kRecordGroups) {
            if (g.index == index)
                ReadGroup(element, rs, g.firstName, ImportText::Columns(g.columns));
        }
        break;
    }
    return true;
}

void CImportXMLBORING_ST2::ImportXMLDocICHI(const DvXml::Node& element, dao::Recordset& rs) {
    const QStringList columns =
        ImportText::Columns("PosName,BRGPath,,,LocateMeasurement,LocatePrecision,Land,Altitude,,SampleNo,"
                            "SampleOrder,SampleInfo,topdepth,bottomdepth");
    const QStringList names = ImportText::Names(57061, 57074);
    // 経度, 緯度 and ローカル座標 hold their parts one level deeper.
    const struct {
        int index;
        long firstName;
        const char* columns;
    } nested[] = {{2, 57075, "Longitude1,Longitude2,Longitude3"},
                  {3, 57078, "Latitude1,Latitude2,Latitude3"},
                  {8, 57081, "XDIM,X,YDIM,Y,ZDIM,Z"}};
    for (const DvXml::Node& child : element.childNodes()) {
        if (!child.hasChildNodes())
            continue;
        const int k = names.indexOf(child.nodeName());
        if (k < 0)
            continue;
        bool deeper = false;
        for (const auto& n : nested) {
            if (n.index != k)
                continue;
            deeper = true;
            const QStringList partColumns = ImportText::Columns(n.columns);
            const QStringList partNames = ImportText::Names(n.firstName, n.firstName + partColumns.size() - 1);
            for (const DvXml::Node& part : child.childNodes()) {
                const int p = partNames.indexOf(part.nodeName());
                if (p >= 0)
                    ImportText::SetField(rs, partColumns.at(p), CutValue(part));
            }
        }
        if (!deeper)
            ImportText::SetField(rs, columns.at(k), CutValue(child));
    }
}

void CImportXMLBORING_ST2::AddValueRow(const QString& table, const DvXml::Node& element, long firstName,
                                       const QStringList& columns, qint32 infoId, qint32 vno, bool lowerNames) {
    dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM ") + table);
    if (!rs || !rs.AddNew()) {
        Err::Clear();  // counted: the file fails with the count finding
        m_rows.Count(false);
        return;
    }
    ImportText::SetField(rs, QStringLiteral("infoid"), infoId);
    ImportText::SetField(rs, QStringLiteral("vno"), vno);
    const QStringList names = ImportText::Names(firstName, firstName + columns.size() - 1);
    for (const DvXml::Node& child : element.childNodes()) {
        const QString tag = lowerNames ? child.nodeName().toLower() : child.nodeName();
        const int k = names.indexOf(tag);
        if (k >= 0 && child.hasChildNodes())
            ImportText::SetField(rs, columns.at(k), CutValue(child));
    }
    SaveRow(rs);
}

void CImportXMLBORING_ST2::ImportXMLDocICHIJIKU(const DvXml::Node& element, qint32 infoId) {
    const QStringList names = ImportText::Names(57141, 57142);
    qint32 strengths = 0;
    qint32 strains = 0;
    for (const DvXml::Node& child : element.childNodes()) {
        if (!child.hasChildNodes())
            continue;
        const int k = names.indexOf(child.nodeName());
        if (k < 0)
            continue;
        const QString table = k == 0 ? QStringLiteral("tBORING_ST_INFOPRESS") : QStringLiteral("tBORING_ST_INFODISTOR");
        const qint32 vno = k == 0 ? ++strengths : ++strains;
        dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM ") + table);
        AddRow(rs, {{QStringLiteral("infoid"), infoId},
                    {QStringLiteral("vno"), vno},
                    {QStringLiteral("TestValue"), CutValue(child)}});
    }
}

void CImportXMLBORING_ST2::ImportXMLDocCBR(const DvXml::Node& element, dao::Recordset& rs, qint32 infoId) {
    const QStringList names = ImportText::Names(57171, 57173);
    for (const DvXml::Node& child : element.childNodes()) {
        if (!child.hasChildNodes())
            continue;
        const int k = names.indexOf(child.nodeName());
        if (k == 0)
            ImportText::SetField(rs, QStringLiteral("CBRMeasurement"), CutValue(child));
        else if (k == 1)
            AddValueRow(QStringLiteral("tBORING_ST_INFOCBR"), child, 57174,
                        ImportText::Columns("HitCount,ExpandRatio,WaterRatio,CBRAverage"), infoId, ++m_cbr);
        else if (k == 2)
            AddValueRow(QStringLiteral("tBORING_ST_INFOCBRFIX"), child, 57178, ImportText::Columns("HitValue,CBRValue"),
                        infoId, ++m_cbrFix);
    }
}

void CImportXMLBORING_ST2::CompleteHeader(dao::Recordset& rs) {
    const QString folder = PathRule::FolderOf(m_xmlFile);
    const QStringList names = QDir(folder).entryList({QStringLiteral("STLIST.*")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        if (name.startsWith(QLatin1Char('.')) || name.right(3) == QLatin1String("XML"))
            continue;
        ImportText::SetField(rs, QStringLiteral("FileName"), name);
        return;
    }
}

}  // namespace DvXMLD2
