#include "xmltools/export/CExportXMLSURVEY_02.h"

#include "platform/base/ErrObject.h"
#include "common/mdlStringConv.h"
#include "taskdb/mdlDBAccess.h"
#include "datacheck/engine/basDOMDocument.h"
#include "xmltools/export/SoftwareInfo.h"

namespace DvXMLD2 {

using namespace SurveyNames;

namespace {
const char* const kClassNames[6] = {"基準点測量", "水準測量", "地形測量", "路線測量", "河川測量", "用地測量"};
const char* const kClassFolders[6] = {"KITEN", "SUIJUN", "CHIKEI", "ROSEN", "KASEN", "YOUCHI"};

qint32 Count(dao::Database& db, const QString& table, const QString& where, const dao::Params& params) {
    const qint32 n = DvD20::mdlDBAccess::CountRecords(db, table, where, QString(), params);
    // A table that cannot be counted counts none (the count leaves no error); the walk that reads
    // it tells the failure.
    Err::Clear();
    return n;
}
}  // namespace

void CExportXMLSURVEY_02::SetStandardType(qint32 v) {
    m_standardType = v;
    m_names.Load(v);
}

DvXml::Node CExportXMLSURVEY_02::Element(Key key) { return m_doc.createElement(m_names[key]); }

void CExportXMLSURVEY_02::AddPath(DvXml::Node parent, Key key, const QString& path, bool always) {
    const QString shown = mdlStringConv::ConvertDefault(path);
    Add(parent, m_names[key], shown, always);
    const QString folder = shown.trimmed();
    if (!Edition2004() || folder.isEmpty())
        return;
    m_files.Add(QLatin1Char('/') + folder, 1, 2048, 0, QString(), 4);
    m_needSpace += 2048;
}

QString CExportXMLSURVEY_02::RegisteredResultPath(dao::Database& db, const QString& resultPath, int classIndex) {
    const QStringList parts = resultPath.split(QLatin1Char('/'));
    if (parts.value(0) != QLatin1String("SURVEY"))
        return QString();
    const QString classFolder = parts.value(1), resultFolder = parts.value(2), subFolder = parts.value(3);
    qint32 n = 0;
    if (classIndex == 2 && resultFolder == QLatin1String("DATA"))
        n = Count(db, QStringLiteral("tSURV_RESULT_INFO"), QStringLiteral("ClassPath = ? AND ResultClassPath = ?"),
                  {classFolder, resultFolder});
    else
        n = Count(db, QStringLiteral("tSURV_RESULT_INFO"),
                  QStringLiteral("ClassPath = ? AND ResultClassPath = ? AND Class_S_Path = ?"),
                  {classFolder, resultFolder, subFolder});
    return n > 0 ? resultPath : QString();
}

QString CExportXMLSURVEY_02::RegisteredOtherPath(dao::Database& db, const QString& className) {
    QString folder;
    for (int i = 0; i < 6; ++i)
        if (className == QString::fromUtf8(kClassNames[i]))
            folder = QLatin1String(kClassFolders[i]);
    if (Count(db, QStringLiteral("tSURV_RESULT_INFO"), QStringLiteral("ClassPath = ? AND ResultClassPath = ?"),
              {folder, QStringLiteral("OTHRS")}) <= 0)
        return QString();
    return QStringLiteral("SURVEY/") + folder + QStringLiteral("/OTHRS");
}

bool CExportXMLSURVEY_02::ClassDelivered(dao::Database& db, int classIndex) {
    return Count(db, QStringLiteral("tSURVEY_INFO"), QStringLiteral("class = ?"),
                 {QString::fromUtf8(kClassNames[classIndex])}) > 0 &&
           Count(db, QStringLiteral("tSURV_RESULT_INFO"), QStringLiteral("ClassPath = ?"),
                 {QLatin1String(kClassFolders[classIndex])}) > 0;
}

bool CExportXMLSURVEY_02::DeliversWorks(dao::Database& db) {
    for (int c = 0; c < 6; ++c)
        if (ClassDelivered(db, c))
            return true;
    return false;
}

bool CExportXMLSURVEY_02::CreateXMLDoc() {
    dao::Database db = OpenReadOnly(m_databaseFile);
    if (!db) {
        ReleaseDatabases();
        return false;
    }
    DvXml::Document doc;
    m_doc = doc;
    const bool e2004 = Edition2004();
    DvXml::Node root = doc.createElement(QStringLiteral("SURVEY"));
    root.setAttribute(QStringLiteral("DTD_version"), e2004 ? QStringLiteral("02") : QStringLiteral("01"));
    doc.appendChild(root);

    // Basic data.
    DvXml::Node base = Element(kBase);
    dao::Recordset first =
        db.OpenRecordset(QStringLiteral("SELECT * FROM tSURVEY_BASE ORDER BY id"), {}, dao::dbOpenSnapshot);
    TableRead(first, QStringLiteral("tSURVEY_BASE"));
    const bool hasBase = first && !first.Eof();
    auto baseText = [&](const char* field) { return hasBase ? Text(first, QLatin1String(field)) : QString(); };
    if (e2004)
        Add(base, m_names[kStandard], mdlStringConv::ConvertDefault(m_upperStandardName), true);
    Add(base, m_names[kSupportNo], baseText("SupportNo"), true);
    Add(base, m_names[kSpecName], baseText("SpecName"), true);
    for (int i = 0; i < 6; ++i) {
        if (!e2004 || ClassDelivered(db, i))
            Add(base, m_names[static_cast<Key>(kKitenFolder + i)], QLatin1String(kClassFolders[i]), true);
    }
    if (!e2004 || Count(db, QStringLiteral("tSURVEY_DOC"), QString(), {}) > 0)
        Add(base, m_names[kDocFolder], QStringLiteral("DOC"), true);
    root.appendChild(base);
    if (!e2004) {
        DvXml::Node soft = Element(kSoftware);
        AddSoftwareItems(soft, false);
        root.appendChild(soft);
    }

    // Places.
    dao::Recordset places =
        db.OpenRecordset(QStringLiteral("SELECT * FROM tSURVEY_PLACE ORDER BY ID"), {}, dao::dbOpenSnapshot);
    TableRead(places, QStringLiteral("tSURVEY_PLACE"));
    const char* const bounds[9] = {"PlaceDW", "PlaceDE", "PlaceDN", "PlaceDS", "PlaceF",
                                   "PlaceFW", "PlaceFE", "PlaceFN", "PlaceFS"};
    bool anyPlace = false;
    for (; places && !places.Eof(); places.MoveNext()) {
        anyPlace = true;
        DvXml::Node place = Element(kPlace);
        Add(place, m_names[kPlaceNo], Text(places, QStringLiteral("PlaceNo")), true);
        Add(place, m_names[kPlaceName], Text(places, QStringLiteral("PlaceName")), false);
        DvXml::Node area = Element(kArea);
        for (int i = 0; i < 9; ++i)
            Add(area, m_names[static_cast<Key>(kPlaceDW + i)], Text(places, QLatin1String(bounds[i])), false);
        place.appendChild(area);
        root.appendChild(place);
    }
    if (!anyPlace) {
        DvXml::Node place = Element(kPlace);
        Add(place, m_names[kPlaceNo], QString(), true);
        place.appendChild(Element(kArea));
        root.appendChild(place);
    }

    // Survey works, class by class.
    bool ok = true;
    bool written = false;
    for (int c = 0; c < 6 && ok; ++c) {
        dao::Recordset works =
            db.OpenRecordset(QStringLiteral("SELECT * FROM tSURVEY_INFO WHERE class = ? ORDER BY vno"),
                             {QString::fromUtf8(kClassNames[c])}, dao::dbOpenSnapshot);
        if (!TableRead(works, QStringLiteral("tSURVEY_INFO"))) {
            ok = false;
            break;
        }
        if (works.Eof())
            continue;
        dao::Recordset results =
            db.OpenRecordset(QStringLiteral("SELECT * FROM tSURV_RESULT_INFO WHERE ClassPath = ? ORDER BY vno"),
                             {QLatin1String(kClassFolders[c])}, dao::dbOpenSnapshot);
        if (!TableRead(results, QStringLiteral("tSURV_RESULT_INFO"))) {
            ok = false;
            break;
        }
        if (results.Eof())
            continue;
        for (; !works.Eof(); works.MoveNext()) {
            DvXml::Node work = Element(kSurvey);
            Add(work, m_names[kClass], Text(works, QStringLiteral("Class")), true);
            Add(work, m_names[kClassS], Text(works, QStringLiteral("class_s")), true);
            AddPath(work, kRecordPath, Text(works, QStringLiteral("RecordPath"), false), true);
            if (e2004) {
                const QString result = RegisteredResultPath(db, Text(works, QStringLiteral("ResultPath"), false), c);
                if (!result.isEmpty())
                    AddPath(work, kResultPath, result, false);
                const QString other = RegisteredOtherPath(db, Text(works, QStringLiteral("Class"), false));
                if (!other.isEmpty())
                    AddPath(work, kOtherPath, other, false);
            } else {
                Add(work, m_names[kResultPath], Text(works, QStringLiteral("ResultPath")), true);
            }
            Add(work, m_names[kSurveyPlaceNo], Text(works, QStringLiteral("PlaceNo")), true);
            DvXml::Node grade = Element(kGradeSection);
            Add(grade, m_names[kGrade], Text(works, QStringLiteral("Grade")), true);
            Add(grade, m_names[kMapLevel], Text(works, QStringLiteral("MapLevel")), true);
            work.appendChild(grade);
            const char* const extras[8] = {"picType", "Resolution", "ADClass", "NMClass",
                                           "Area",    "Distance",   "points",  "models"};
            for (int i = 0; i < 8; ++i)
                Add(work, m_names[static_cast<Key>(kPicType + i)], Text(works, QLatin1String(extras[i])), false);
            root.appendChild(work);
            written = true;
        }
    }

    // Notes.
    dao::Recordset survey =
        db.OpenRecordset(QStringLiteral("SELECT * FROM tSURVEY ORDER BY vno"), {}, dao::dbOpenSnapshot);
    TableRead(survey, QStringLiteral("tSURVEY"));
    if (survey && !survey.Eof()) {
        DvXml::Node other = Element(kOther);
        Add(other, m_names[kCompNote], Text(survey, QStringLiteral("compnote")), false);
        DvDCD2::basDOMDocument::AppendElementsFromTable(doc, m_names[kReserve], db, other,
                                                        QStringLiteral("tSURVEY_RESERVE"), QStringLiteral("Reserve"),
                                                        QString(), QStringLiteral("vno"), false);
        if (other.hasChildNodes())
            root.appendChild(other);
    }
    if (e2004)
        Add(root, QStringLiteral("ソフトメーカ用TAG"), SoftwareInfo::MakerTag(), true);
    ReleaseDatabases();
    if (!ok) {
        m_doc = DvXml::Document::null();
        return false;
    }
    m_exportXML = written;
    return true;
}

bool CExportXMLSURVEY_02::SaveXMLDoc(const QString& fileName) {
    if (m_doc.isNull())
        return false;
    return DeliveryXml::SaveDeliveryXml(
        m_doc, fileName, DeliveryXml::EditionFor(DeliveryXml::Part::Survey, m_standardType), m_exportStyleSheet);
}

}  // namespace DvXMLD2
