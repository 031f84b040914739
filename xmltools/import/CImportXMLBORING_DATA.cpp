/*
 * Turns one boring exchange file into rows: each title element that is read becomes a record of
 * tBORING_DATA_A, and the entries of the core element become rows of the tBORING_DATA_ tables. The
 * dataid ties the two together; the title settles it, so a title has to come before its core
 * unless the run supplied the key in m_key. Element names come from numbered strings and are
 * matched by position against the column tables below, so element lists and column lists must keep
 * the same order. Most sections go through one table-driven method; Z, T1S and V2 have their own
 * because their content does not map one element to one column.
 */
#include "xmltools/import/CImportXMLBORING_DATA.h"

#include "common/PathRule.h"
#include "platform/base/ErrObject.h"
#include "platform/xml/DvXml.h"
#include "xmltools/import/ImportText.h"

#include <QRegularExpression>

#include <iterator>

namespace DvXMLD2 {

namespace {

// The columns of the fourteen title groups of tBORING_DATA_A, in the order of their element names
// (54041 + 20 x group).
const char* const kTitleColumns[] = {
    "KojiName,INVName,INVPurpose,INVObject,boringName,boringSum,boringNo",
    "Longitude1,Longitude2,Longitude3,Latitude1,Latitude2,Latitude3,AcqCode,ReadCode,Land",
    "XDIM,X,YDIM,Y,ZDIM,Z",
    "INVAddr,Code1,Code2,Code3",
    "OrderName,OrderTECRIS",
    "BeginDate,EndDate",
    "CompName,CompTEL,CompReader,CompDairi,CompCore,CompBoring",
    "Altitude,TunnelLen,PillarType,TunnelAnger,TunnelDirect,Slope",
    "ConeName,ConeSpec,ConeMethod",
    "EngineName,EngineSpec,EngineUnit",
    "HammerCode,HammerName",
    "NRecCode,NRecName",
    "PumpName,PumpSpec,PumpUnit",
    "TowerCode,ConstName,Pref,Harbor,INVPerson",
};

// One core section and its target table. The entry's position in kSections also selects its
// section element name, and its columns run parallel to the field element names numbered from
// firstName on. A firstName of 0 means that the section has no field elements. The key column is
// named per table because a few tables do not call it id.
struct Section {
    const char* suffix;  // of tBORING_DATA_
    const char* key;
    long firstName;  // the string number of the first field element
    const char* columns;
};

// The core sections in their order (section elements 54321 + index).
const Section kSections[] = {
    {"B", "id", 54381, "bottomdepth,gclass1,gmark1,kindcode1,gclass2,gmark2,kindcode2"},
    {"C", "id", 54401, "bottomdepth,colorname"},
    {"D1", "id", 54421, "topdepth,bottomdepth,report"},
    {"D2", "id", 54441, "bottomdepth"},
    {"E1", "id", 54461, "begindepth,cnt010,ins010,cnt1020,ins1020,cnt2030,ins2030,cntsum,inssum,others"},
    {"E2", "id", 54481,
     "testNo,topdepth,bottomdepth,PressMngCode,PressMngWay,CompPipe,CompBacker,PressMAX,InsMax,PressBegin,InsBegin,"
     "RujionClass,RujionVal,LimitPress"},
    {"E3", "id", 54501, "testNo,InsPress,InsAmount"},
    {"F", "id", 54521, "bottomdepth,code1,state1,code2,state2"},
    {"G1S", "id", 54541, "code,mark,class,exp"},
    {"G1", "id", 54561, "bottomdepth,class"},
    {"G2S", "id", 54581, "code,mark,class,exp"},
    {"G2", "id", 54601, "bottomdepth,class"},
    {"G3S", "id", 54621, "code,mark,class,exp"},
    {"G3", "id", 54641, "bottomdepth,class"},
    {"G4S", "id", 54661, "code,mark,class,exp"},
    {"G4", "id", 54681, "bottomdepth,class"},
    {"G5S", "id", 54701, "code,mark,class,exp"},
    {"G5", "id", 54721, "bottomdepth,class"},
    {"H", "id", 54741, "testdepth,code,way,pattern,InitPress,SurPress,ModifyIndex,SElast,TElast"},
    {"I", "id", 54761, "topdepth,bottomdepth,code,way,wpass"},
    {"JP", "id", 54781, "topdepth,bottomdepth,shakesway,Speed"},
    {"JS", "id", 54801, "topdepth,bottomdepth,shakesway,Speed"},
    {"K", "id", 54821, "testName,topdepth,bottomdepth,testResult"},
    {"L", "sampid", 54841, "topdepth,bottomdepth,sampNo,code,way,testName"},
    {"N", "id", 54861, "bottomdepth,mark"},
    {"O1", "id", 54881, "topdepth,bottomdepth,code,AgeName"},
    {"O2", "id", 54901, "topdepth,bottomdepth,RockName"},
    {"P", "id", 54921, "MeasureDate,DiggCode,Digg,WLevel,LevelCode,LevelOthers"},
    {"Q1", "id", 54941, "MeasureDate,DiggDepth,bottomdepth"},
    {"Q2", "id", 54961, "bottomdepth,Diameter,code,way,reason"},
    {"Q3", "id", 54981, "bottomdepth,Speed"},
    {"Q4", "id", 55001, "bottomdepth,TubeName,BitName"},
    {"Q5", "id", 55021, "bottomdepth,Supply"},
    {"Q6", "id", 55041, "bottomdepth,Rotate"},
    {"Q7", "id", 55061, "bottomdepth,WSendP,WSendV,WDropV,WSendCode,WSendKind"},
    {"R", "id", 55081, "topdepth,bottomdepth,QualityCode,Quality,Others"},
    {"S1", "id", 55101, "bottomdepth,ExtRate"},
    {"S2", "id", 55121, "bottomdepth,Length"},
    {"S3", "id", 55141, "bottomdepth,RQD"},
    // item names, judgement, and the judgement's code, mark and description
    {"T1S", "rockrepid", 55161, "komokuname,judgement,code,mark,Exp"},
    {"T1", "id", 55201, "bottomdepth,Rock"},
    {"U1", "id", 55221, "bottomdepth,code,others"},
    {"U2", "id", 55241, "topdepth,bottomdepth,kind,others"},
    {"V1", "id", 55261, "testNo,topdepth,bottomdepth,DiggDepth,WLevel,TestCode,EConcent,MeasureTime"},
    {"V2", "gwchksubID", 55281, "testNo,MeasureDepth,Ratio"},
    {"V3", "id", 55301, "topdepth,bottomdepth,gwchk"},
    {"Y", "id", 55321, "title,topdepth,bottomdepth,naiyo"},
    {"Z", "id", 0, "free"},
};

// Also sets how many section names are loaded: 48 entries take the strings 54321 to 54368. The
// first field names start at 54381, which bounds how far the table can grow.
constexpr int kSectionCount = int(std::size(kSections));
// This and the next four constants are positions in kSections. An entry inserted or moved ahead of
// them shifts the positions, and the special handling would then hit the wrong section without any
// compile error.
constexpr int kSectionL = 23;
constexpr int kSectionT1S = 39;
constexpr int kSectionV1 = 43;
constexpr int kSectionV2 = 44;
constexpr int kSectionZ = 47;
// The field of V1 whose items name the measurements.
constexpr int kMeasureTimeField = 7;

QString Table(int section) { return QStringLiteral("tBORING_DATA_") + QLatin1String(kSections[section].suffix); }

// One value per item, each further value preceded by one NUL, so that n values give n slots.
QString NulJoined(const QStringList& values) { return values.join(QChar(0)); }

// Accepts an optional sign and plain decimals with blanks around them: "5", " 2.5", "3." and ".5"
// pass. An empty text, an exponent such as "1e3" or a number with a unit after it does not.
bool ReadsAsNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

}  // namespace

// Loads the element names once, so that the import only has to look up positions. m_groupFields
// and m_sectionFields get one list per table entry, even an empty one for Z, because both are
// later indexed by group or section number.
CImportXMLBORING_DATA::CImportXMLBORING_DATA() {
    const QStringList roots = ImportText::Names(54001, 54002);
    m_title = roots.value(0);
    m_core = roots.value(1);
    m_groups = ImportText::Names(54011, 54024);
    for (int g = 0; g < int(std::size(kTitleColumns)); ++g) {
        // Each group owns a block of 20 string numbers, so a group can hold at most 20 columns.
        // Group 1, for example, starts at 54061 and its nine columns use 54061 to 54069.
        const long first = 54041 + 20 * g;
        m_groupFields << ImportText::Names(first, first + ImportText::Columns(kTitleColumns[g]).size() - 1);
    }
    m_sections = ImportText::Names(54321, 54321 + kSectionCount - 1);
    for (const Section& s : kSections) {
        const int n = ImportText::Columns(s.columns).size();
        m_sectionFields << (s.firstName ? ImportText::Names(s.firstName, s.firstName + n - 1) : QStringList());
    }
}

// Builds the list from the same string range as the constructor, in kSections order, so an index
// into it is also a section index.
QStringList CImportXMLBORING_DATA::CoreSectionNames() { return ImportText::Names(54321, 54321 + kSectionCount - 1); }

// Keeps dataId as the last key given out, since ImportXMLDocData raises it before use. Without a
// key from the run it starts at the highest dataid in the table; with one it starts just below
// that key.
bool CImportXMLBORING_DATA::ImportXML() {
    dao::Recordset titles;
    qint32 dataId = 0;
    if (m_db) {
        titles = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tBORING_DATA_A ORDER BY dataid"));
        if (titles && !titles.Eof()) {
            // The recordset is sorted by dataid, so its last record holds the highest key. An
            // empty table leaves dataId at 0 and the first title gets 1.
            titles.MoveLast();
            dataId = ImportText::LeadingNumber(titles.Value(QStringLiteral("dataid")).toString());
        }
    }
    // A title the run gave its key takes it: the key of its boring, which the main window and the
    // export pair it with. The file is then that boring's alone: its core rows take the key too, and
    // a further title, which would go with no boring or with another's key, is not read.
    if (m_key > 0)
        dataId = m_key - 1;
    if (!TablesOpen({&titles}))
        return false;
    return ReadFile([&](const DvXml::Node& child) {
        const QString tag = child.nodeName();
        if (tag == m_title) {
            // With m_key 5, dataId starts at 4 and the first filled title raises it to 5; from
            // then on this test holds and further titles are turned away. An empty title uses up
            // no key, so a filled one after it is still read, and an empty surplus title is passed
            // over without a finding.
            if (m_key > 0 && dataId >= m_key) {
                if (child.hasChildNodes())
                    m_errorLogs.Add(0, 0, 0, kTextFinding,
                                    QStringLiteral("ボーリング交換用データファイル[") +
                                        PathRule::FileNameOf(m_xmlFile) +
                                        QStringLiteral("]の2つ目以降の標題情報は読み込みませんでした。"));
                return true;
            }
            return ImportXMLDocData(child, titles, dataId);
        }
        // Without a given key the core belongs to the title read last, whose key dataId still
        // holds. A given key is used directly, so the core rows get it even when no title preceded
        // them.
        if (tag == m_core)
            return ImportXMLDocCore(child, m_key > 0 ? m_key : dataId);
        return true;
    });
}

// Writes one title record and hands its key back through dataId. An empty title succeeds without a
// record and without using a key; a refused AddNew also leaves dataId unchanged, because the count
// is raised only afterwards.
bool CImportXMLBORING_DATA::ImportXMLDocData(const DvXml::Node& element, dao::Recordset& titleRow, qint32& dataId) {
    if (!element.hasChildNodes())
        return true;
    if (!titleRow || !titleRow.AddNew())
        return false;
    ++dataId;
    ImportText::SetField(titleRow, QStringLiteral("dataid"), dataId);
    ImportText::SetField(titleRow, QStringLiteral("vno"), dataId);
    ImportText::SetField(titleRow, QStringLiteral("BoringFile"), PathRule::FileNameOf(m_xmlFile));
    for (const DvXml::Node& child : element.childNodes()) {
        // Empty groups and unknown element names are skipped, so their columns keep what the new
        // record started with.
        if (!child.hasChildNodes())
            continue;
        const int g = m_groups.indexOf(child.nodeName());
        if (g >= 0)
            ImportXMLDocDataSub(child, titleRow, g);
    }
    if (!titleRow.Update()) {
        // Drops the pending new record, so that the shared recordset is not left in the middle of
        // an edit.
        titleRow.CancelUpdate();
        return false;
    }
    return true;
}

// Fills the columns of one title group in the record that ImportXMLDocData has open; nothing is
// stored until its Update. The third name of group 1, for example, sets Longitude3. If an element
// occurs twice, the later value replaces the earlier one.
void CImportXMLBORING_DATA::ImportXMLDocDataSub(const DvXml::Node& element, dao::Recordset& titleRow, int groupIndex) {
    const QStringList columns = ImportText::Columns(kTitleColumns[groupIndex]);
    const QStringList& names = m_groupFields.at(groupIndex);
    for (const DvXml::Node& child : element.childNodes()) {
        if (!child.hasChildNodes())
            continue;
        const QString value = CutValue(child);
        const int k = names.indexOf(child.nodeName());
        if (k >= 0)
            ImportText::SetField(titleRow, columns.at(k), value);
    }
}

// Sends each filled section element to its writer. rows holds one counter per section, so vno
// numbers the entries of each section from 1 in file order, however the sections are mixed. T1S
// gets no counter because it numbers its names and its judgements separately. The result is true
// even if a row was refused; such refusals are counted where the rows are inserted.
bool CImportXMLBORING_DATA::ImportXMLDocCore(const DvXml::Node& element, qint32 dataId) {
    qint32 rows[kSectionCount] = {};
    for (const DvXml::Node& child : element.childNodes()) {
        if (!child.hasChildNodes())
            continue;
        const int s = m_sections.indexOf(child.nodeName());
        switch (s) {
        case -1: break;
        case kSectionZ: ImportXMLDocCoreSub_Z(child, dataId, rows[s]); break;
        case kSectionT1S: ImportXMLDocCoreSub_T1S(child, dataId); break;
        case kSectionV2: ImportXMLDocCoreSub_V2(child, dataId, rows[s]); break;
        default: ImportXMLDocCoreSub(s, child, dataId, rows[s]); break;
        }
    }
    return true;
}

// Writes one row for a section entry whose child elements map straight to columns. The row is
// inserted even if none of its fields was found, and it still takes a vno.
void CImportXMLBORING_DATA::ImportXMLDocCoreSub(int section, const DvXml::Node& element, qint32 dataId,
                                                qint32& rowNumber) {
    const QStringList columns = ImportText::Columns(kSections[section].columns);
    const QStringList& names = m_sectionFields.at(section);
    QStringList values;
    // One slot per column from the start, so a missing field leaves an empty value in its place
    // and the later values do not slide into the wrong columns.
    for (int k = 0; k < columns.size(); ++k)
        values << QString();
    for (const DvXml::Node& child : element.childNodes()) {
        if (!child.hasChildNodes())
            continue;
        const QString value = CutValue(child);
        const int k = names.indexOf(child.nodeName());
        if (k < 0)
            continue;
        values[k] = value;
        // The measuring times of a V1 entry also supply item names for tBORING_DATA_V2_NAME, in
        // addition to being stored in the V1 row itself.
        if (section == kSectionV1 && k == kMeasureTimeField)
            AddMeasureNames(value, dataId);
    }
    ++rowNumber;
    const QString key = QLatin1String(kSections[section].key);
    // L is the one section handled here whose key is not called id, and it takes its number from
    // MaxKey, as T1S and V2 do in their own methods. The values in row must follow the column list
    // of the Insert below: key, dataid, the section's columns, vno.
    const qint32 id = section == kSectionL ? MaxKey(Table(section), key) : CountKey(Table(section));
    QVariantList row{id, dataId};
    for (const QString& v : values)
        row << v;
    row << rowNumber;
    Insert(Table(section), QStringList{key, QStringLiteral("dataid")} + columns + QStringList{QStringLiteral("vno")},
           row);
}

// The text stands directly in the section element, with no field elements inside, which is why Z
// has no field names in kSections.
void CImportXMLBORING_DATA::ImportXMLDocCoreSub_Z(const DvXml::Node& element, qint32 dataId, qint32& rowNumber) {
    const QString value = CutValue(element);
    ++rowNumber;
    Insert(Table(kSectionZ),
           {QStringLiteral("id"), QStringLiteral("dataid"), QStringLiteral("free"), QStringLiteral("vno")},
           {CountKey(Table(kSectionZ)), dataId, value, rowNumber});
}

// Splits one element over two tables: item names go to tBORING_DATA_T1S_NAME, one row each, and
// every filled judgement becomes a row of tBORING_DATA_T1S. The vno of a name is its place among
// the names, and the descriptions of a judgement are matched to the names by that same place.
void CImportXMLBORING_DATA::ImportXMLDocCoreSub_T1S(const DvXml::Node& element, qint32 dataId) {
    const QStringList& names = m_sectionFields.at(kSectionT1S);
    qint32 items = 0;
    qint32 judgements = 0;
    for (const DvXml::Node& child : element.childNodes()) {
        // An empty item name is a name all the same (a column whose title was left blank): skipped,
        // the explanations would no longer match the names, and a table of one such name were lost.
        if (child.nodeName() == names.value(0)) {
            const QString value = child.hasChildNodes() ? CutValue(child) : QString();
            ++items;
            const QString table = QStringLiteral("tBORING_DATA_T1S_NAME");
            Insert(table,
                   {QStringLiteral("komokuId"), QStringLiteral("dataid"), QStringLiteral("komokuname"),
                    QStringLiteral("vno")},
                   {CountKey(table), dataId, value, items});
        } else if (child.nodeName() == names.value(1) && child.hasChildNodes()) {
            ImportXMLDocCoreSub_T1S_EXP(child, dataId, judgements);
        }
    }
}

// Writes one judgement, with all its descriptions joined into the single column Exp.
void CImportXMLBORING_DATA::ImportXMLDocCoreSub_T1S_EXP(const DvXml::Node& element, qint32 dataId, qint32& rowNumber) {
    const QStringList& names = m_sectionFields.at(kSectionT1S);
    const QString table = Table(kSectionT1S);
    const qint32 key = MaxKey(table, QStringLiteral("rockrepid"));
    QString code;
    QString mark;
    QStringList exp;
    for (const DvXml::Node& child : element.childNodes()) {
        const QString tag = child.nodeName();
        if (!child.hasChildNodes()) {
            // A blank description still takes its slot. With the descriptions "a", blank and "c",
            // the third has to stay third to belong to the third item name. A blank code or mark
            // needs no such care and simply stays empty.
            if (tag == names.value(4))
                exp << QString();
            continue;
        }
        const QString value = CutValue(child);
        if (tag == names.value(2))
            code = value;
        else if (tag == names.value(3))
            mark = value;
        else if (tag == names.value(4))
            exp << value;
    }
    ++rowNumber;
    // The joined descriptions go in with the row: a refused write is then counted with it.
    Insert(table,
           {QStringLiteral("rockrepid"), QStringLiteral("dataid"), QStringLiteral("code"), QStringLiteral("mark"),
            QStringLiteral("vno"), QStringLiteral("Exp")},
           {key, dataId, code, mark, rowNumber, NulJoined(exp)});
}

// Writes one measurement depth with all its ratios in one column. Blank elements are not skipped
// here: a blank ratio adds an empty slot, so the ratios after it keep their positions.
void CImportXMLBORING_DATA::ImportXMLDocCoreSub_V2(const DvXml::Node& element, qint32 dataId, qint32& rowNumber) {
    const QStringList& names = m_sectionFields.at(kSectionV2);
    const QString table = Table(kSectionV2);
    const qint32 key = MaxKey(table, QStringLiteral("gwchksubID"));
    QString testNo;
    QString depth;
    QStringList ratios;
    for (const DvXml::Node& child : element.childNodes()) {
        const QString tag = child.nodeName();
        const QString value = child.hasChildNodes() ? CutValue(child) : QString();
        if (tag == names.value(0))
            testNo = value;
        else if (tag == names.value(1))
            depth = value;
        else if (tag == names.value(2))
            ratios << value;
    }
    ++rowNumber;
    // The joined ratios go in with the row: a refused write is then counted with it.
    Insert(table,
           {QStringLiteral("gwchksubID"), QStringLiteral("dataid"), QStringLiteral("testNo"),
            QStringLiteral("MeasureDepth"), QStringLiteral("vno"), QStringLiteral("Ratio")},
           {key, dataId, testNo, depth, rowNumber, NulJoined(ratios)});
}

// Adds the item names of one V1 entry to those the boring already has, without duplicates. For a
// boring with none, "1,2,5" gives 投入前, 投入後, 1分後, 2分後 and 5分後 with vno 1 to 5. A second entry
// "2,10" then adds only 10分後, with vno 6, because the numbering goes on from the rows already
// there.
void CImportXMLBORING_DATA::AddMeasureNames(const QString& times, qint32 dataId) {
    const QString table = QStringLiteral("tBORING_DATA_V2_NAME");
    qint32 count = 0;
    const QVariant counted = m_db.ScalarValue(
        QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE dataid = ?"), {dataId});
    // A table that cannot be counted cannot take the inserts below either: they are refused and counted.
    Err::Clear();
    count = counted.isValid() ? counted.toInt() : 0;
    QStringList names{QStringLiteral("投入前"), QStringLiteral("投入後")};
    names += times.split(QLatin1Char(','));
    for (int j = 0; j < names.size(); ++j) {
        QString name = names.at(j);
        // Only bare numbers get the unit; other text is kept as written. This has to happen before
        // the lookup below, since the table holds the names with their unit.
        if (j >= 2 && ReadsAsNumber(name))
            name += QStringLiteral("分後");
        const QVariant present = m_db.ScalarValue(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                                                      QStringLiteral(" WHERE dataid = ? AND komokuname = ?"),
                                                  {dataId, name});
        Err::Clear();  // as the count above
        // The lookup runs afresh for each name, so a time repeated within the same list is also
        // found once its first row is in. If the lookup itself fails, the name counts as absent
        // and the insert is tried.
        if (present.isValid() && present.toInt() > 0)
            continue;
        ++count;
        Insert(table, {QStringLiteral("dataid"), QStringLiteral("komokuname"), QStringLiteral("vno")},
               {dataId, name, count});
    }
}

}  // namespace DvXMLD2
