#include "main/search/mdlSearchD.h"

#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "main/items/mdlRuleBoringTest.h"
#include "main/items/mdlRuleSurveyCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/dao/Dao.h"

#include <set>

namespace DvD20::mdlSearchD {

namespace {

Err::Record gFirstError;

QStringList Columns(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names)
        list << QString::fromLatin1(name);
    return list;
}

AppliedStandards Standards() {
    AppliedStandards standards;
    mdlDBAccess::GetAppliedStandards(standards);
    Err::Clear();  // without a task every code is 0 and the tables are skipped
    return standards;
}

enum class Form {
    PerTable,
    PerRow,
    Merged
};

// Opens "SELECT id FROM table WHERE condition ORDER BY id". Nothing when the condition is empty;
// a refusal is noted and gives nothing.
dao::Recordset QueryTable(int table, const QString& idColumn, const SearchCondition& condition) {
    if (condition.IsEmpty())
        return dao::Recordset();
    Err::Clear();
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(table, idColumn, condition.Text, idColumn, false, condition.Params);
    if (!rs)
        NoteQueryError();
    return rs;
}

// Runs one table query in the per-table or per-row form straight into the list, or gathers its ids
// for the merged form.
void RunQuery(SearchResults& list, std::set<qint32>* ids, Form form, int table, const QString& idColumn,
              const SearchCondition& condition) {
    dao::Recordset rs = QueryTable(table, idColumn, condition);
    if (!HasRows(rs))
        return;
    if (form == Form::PerTable) {
        list.Add(QString(), 0, 0, 0, 0)->SetID(1);
        return;
    }
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const qint32 id = mdlDBAccess::FieldToLong(rs.Value(idColumn));
        if (form == Form::PerRow)
            list.Add(QString(), 0, 0, 0, 0)->SetID(id);
        else if (ids)
            ids->insert(id);
    }
}

void EmitMerged(SearchResults& list, const std::set<qint32>& ids) {
    for (qint32 id : ids)
        if (id > 0)
            list.Add(QString(), 0, 0, 0, 0)->SetID(id);
}

SearchResultsRef NewList() { return std::make_shared<SearchResults>(); }

SearchCondition NumberEquals(const QString& column, qint32 value, const SearchCondition& condition) {
    return Restrict(QStringLiteral("([") + column + QStringLiteral("]=?)"), {value}, condition);
}

SearchCondition NumberOnly(const QString& column, qint32 value) {
    return {QStringLiteral("[") + column + QStringLiteral("]=?"), {value}};
}

// The lists of one boring: block code, table, searched columns.
struct BoringList {
    const char* Suffix;
    int Table;
    std::initializer_list<const char*> ColumnNames;
};

const BoringList kBoringLists[kBoringListCount] = {
    {"A", 40, {"boringFile",  "KojiName",   "INVName",    "INVPurpose", "INVObject",  "boringName",  "boringSum",
               "boringNo",    "Longitude1", "Longitude2", "Longitude3", "Latitude1",  "Latitude2",   "Latitude3",
               "AcqCode",     "ReadCode",   "Land",       "XDIM",       "X",          "YDIM",        "Y",
               "ZDIM",        "Z",          "INVAddr",    "Code1",      "Code2",      "Code3",       "OrderName",
               "OrderTECRIS", "BeginDate",  "EndDate",    "CompName",   "CompTEL",    "CompReader",  "CompDairi",
               "CompCore",    "CompBoring", "Altitude",   "TunnelLen",  "PillarType", "TunnelAnger", "TunnelDirect",
               "Slope",       "ConeName",   "ConeSpec",   "ConeMethod", "EngineName", "EngineSpec",  "EngineUnit",
               "HammerCode",  "HammerName", "NRecCode",   "NRecName",   "PumpName",   "PumpSpec",    "PumpUnit",
               "TowerCode",   "ConstName",  "Pref",       "Harbor",     "INVPerson"}},
    {"B", 41, {"bottomdepth", "gclass1", "gmark1", "kindcode1", "gclass2", "gmark2", "kindcode2"}},
    {"C", 42, {"bottomdepth", "colorname"}},
    {"D1", 43, {"bottomdepth", "topdepth", "report"}},
    {"D2", 44, {"bottomdepth"}},
    {"E1",
     45,
     {"begindepth", "cnt010", "ins010", "cnt1020", "ins1020", "cnt2030", "ins2030", "cntsum", "inssum", "others"}},
    {"E2",
     46,
     {"testNo", "topdepth", "bottomdepth", "PressMngCode", "PressMngWay", "CompPipe", "CompBacker", "PressMAX",
      "InsMax", "PressBegin", "InsBegin", "RujionClass", "RujionVal", "LimitPress"}},
    {"E3", 47, {"testNo", "InsPress", "InsAmount"}},
    {"F", 48, {"bottomdepth", "code1", "state1", "code2", "state2"}},
    {"G1", 49, {"bottomdepth", "class"}},
    {"G1S", 50, {"code", "mark", "class", "exp"}},
    {"G2", 51, {"bottomdepth", "class"}},
    {"G2S", 52, {"code", "mark", "class", "exp"}},
    {"G3", 53, {"bottomdepth", "class"}},
    {"G3S", 54, {"code", "mark", "class", "exp"}},
    {"G4", 55, {"bottomdepth", "class"}},
    {"G4S", 56, {"code", "mark", "class", "exp"}},
    {"G5", 57, {"id", "dataid", "bottomdepth", "class"}},
    {"G5S", 58, {"code", "mark", "class", "exp"}},
    {"H", 59, {"testdepth", "code", "way", "pattern", "InitPress", "SurPress", "ModifyIndex", "SElast", "TElast"}},
    {"I", 60, {"topdepth", "bottomdepth", "code", "way", "wpass"}},
    {"JP", 61, {"topdepth", "bottomdepth", "shakesway", "Speed"}},
    {"JS", 62, {"topdepth", "bottomdepth", "shakesway", "Speed"}},
    {"K", 63, {"testName", "topdepth", "bottomdepth", "testResult"}},
    {"L", 64, {"topdepth", "bottomdepth", "sampNo", "code", "way", "testName"}},
    {"N", 65, {"bottomdepth", "mark"}},
    {"O1", 66, {"topdepth", "bottomdepth", "code", "AgeName"}},
    {"O2", 67, {"topdepth", "bottomdepth", "RockName"}},
    {"P", 68, {"MeasureDate", "DiggCode", "Digg", "WLevel", "LevelCode", "LevelOthers"}},
    {"Q1", 69, {"MeasureDate", "DiggDepth", "bottomdepth"}},
    {"Q2", 70, {"bottomdepth", "Diameter", "code", "way", "reason"}},
    {"Q3", 71, {"bottomdepth", "Speed"}},
    {"Q4", 72, {"bottomdepth", "TubeName", "BitName"}},
    {"Q5", 73, {"bottomdepth", "Supply"}},
    {"Q6", 74, {"bottomdepth", "Rotate"}},
    {"Q7", 75, {"bottomdepth", "WSendP", "WSendV", "WDropV", "WSendCode", "WSendKind"}},
    {"R", 76, {"topdepth", "bottomdepth", "QualityCode", "Quality", "Others"}},
    {"S1", 77, {"bottomdepth", "ExtRate"}},
    {"S2", 78, {"bottomdepth", "Length"}},
    {"S3", 79, {"bottomdepth", "RQD"}},
    {"T1", 80, {"bottomdepth", "Rock"}},
    {"T1S", 81, {"code", "mark", "exp"}},
    {"U1", 82, {"bottomdepth", "code", "others"}},
    {"U2", 83, {"topdepth", "bottomdepth", "kind", "others"}},
    {"V1", 84, {"testNo", "topdepth", "bottomdepth", "DiggDepth", "WLevel", "TestCode", "EConcent", "MeasureTime"}},
    {"V2", 85, {"testNo", "MeasureDepth", "Ratio"}},
    {"V3", 86, {"topdepth", "bottomdepth", "gwchk"}},
    {"Y", 87, {"title", "topdepth", "bottomdepth", "naiyo"}},
    {"Z", 88, {"free"}},
    {"Pic",
     94,
     {"PicFileName", "OutputFileName", "BoringPicType", "BoringName", "BoringNo", "topdepth", "bottomdepth",
      "shootdate", "shoottime", "shootWeather", "shootplace", "comments"}},
};

}  // namespace

SearchCondition MakeSearchCondition(const QStringList& columns, const QString& text) {
    SearchCondition condition;
    QStringList terms;
    const QString pattern = QLatin1Char('*') + text + QLatin1Char('*');
    for (const QString& column : columns) {
        terms << QStringLiteral("( [") + column + QStringLiteral("] LIKE ? )");
        condition.Params << pattern;
    }
    condition.Text = terms.join(QStringLiteral(" OR "));
    return condition;
}

SearchCondition Restrict(const QString& restriction, const dao::Params& restrictionParams,
                         const SearchCondition& condition) {
    if (condition.IsEmpty())
        return condition;
    SearchCondition restricted;
    restricted.Text = restriction + QStringLiteral(" AND (") + condition.Text + QLatin1Char(')');
    restricted.Params = restrictionParams + condition.Params;
    return restricted;
}

void InitSearchResults(SearchResultsRef& list) {
    if (!list)
        list = std::make_shared<SearchResults>();
    else
        list->Clear();
}

void ReleaseSearchResults(SearchResultsRef& list) {
    if (!list)
        return;
    list->Clear();
    list.reset();
}

// ---- Builders ----

SearchCondition GetReportWhere(const QString& text) {
    const qint32 code = Standards().IndexD;
    if (code == 4 || code == 5)
        return MakeSearchCondition(Columns({"reportname", "reportsubtitle", "reportfilename", "reportfilenameJP",
                                            "SoftwareName", "designitem", "resultitem", "compnote"}),
                                   text);
    if (code == 1 || code == 2)
        return MakeSearchCondition(Columns({"reportname", "reportsubtitle", "reportfilename", "SoftwareName",
                                            "designitem", "resultitem", "compnote"}),
                                   text);
    return {};
}

SearchCondition GetReportOrgFilesWhere(const QString& text) {
    const qint32 code = Standards().IndexD;
    if (code == 4 || code == 5)
        return MakeSearchCondition(Columns({"FileName", "FileNameJP", "SoftwareName"}), text);
    if (code == 1 || code == 2)
        return MakeSearchCondition(Columns({"FileName", "SoftwareName"}), text);
    return {};
}

SearchCondition GetReserveWhere(const QString& text) { return MakeSearchCondition(Columns({"Reserve"}), text); }

SearchCondition GetDrawingWhere(const QString& text) {
    const qint32 code = Standards().Drawing;
    if (code == 5 || code == 6) {
        QStringList columns = Columns({"zumenid", "ZumenName", "ZumenFileName", "OutputFileName", "Maker",
                                       "SoftwareName", "ZumenSyakudo", "ZumenNo", "TargetKosyu"});
        if (code == 5)
            columns << Columns({"AddedZumenTypeMark", "AddedZumenTypeNote"});
        columns << Columns({"SubFolder", "Land", "compnote", "ordernote", "storage"});
        return MakeSearchCondition(columns, text);
    }
    if (code == 2 || code == 3)
        return MakeSearchCondition(
            Columns({"zumenid",      "ZumenName", "ZumenFileName", "OutputFileName", "Maker",    "SoftwareName",
                     "ZumenSyakudo", "ZumenNo",   "PlacePSn",      "PlacePSm",       "PlacePEn", "PlacePEm",
                     "PlaceMSn",     "PlaceMSm",  "PlaceMEn",      "PlaceMEm",       "PlaceF",   "PlaceAddr",
                     "DatumFNo",     "compnote",  "ordernote",     "storage"}),
            text);
    return {};
}

SearchCondition GetSurveyBaseWhere(const QString& text) {
    return MakeSearchCondition(Columns({"SupportNo", "SpecName"}), text);
}

SearchCondition GetCompNoteWhere(const QString& text) { return MakeSearchCondition(Columns({"compnote"}), text); }

SearchCondition GetSurveyPlaceWhere(const QString& text) {
    return MakeSearchCondition(Columns({"PlaceNo", "PlaceName"}), text);
}

SearchCondition GetSurveyInfoWhere(const QString& text) {
    return MakeSearchCondition(
        Columns({"class", "class_s", "RecordPath", "ResultPath", "PathMark", "PlaceNo", "Grade", "Maplevel", "picType",
                 "Resolution", "ADClass", "NMClass", "Area", "Distance", "points", "models"}),
        text);
}

SearchCondition GetSurveyDocWhere(const QString& text) { return MakeSearchCondition(Columns({"FileName"}), text); }

SearchCondition GetSurveyResultInfoWhere(const QString& text) {
    const qint32 code = Standards().Survey;
    QStringList columns = Columns({"ClassPath", "ResultClassPath", "Class_S_Path", "Class_B", "SurvResultName",
                                   "FileType", "Format", "SoftwareName"});
    if (code == 1)
        columns << Columns({"SoftwareVersion", "SoftMakerName", "SoftMakerAddr", "SoftMakerTag"});
    else if (code != 2 && code != 3)
        return {};
    return MakeSearchCondition(columns, text);
}

SearchCondition GetBoringWhere(const QString& text) {
    QStringList columns =
        Columns({"boringName", "boringNo", "Longitude", "Latitude", "Altitude", "length", "PillarClass", "boringFile",
                 "boringSoft", "PillarFile", "PillarSoft", "PillarSFile", "PillarSSoft"});
    if (Standards().Boring == 2)
        columns << QStringLiteral("Land");
    return MakeSearchCondition(columns, text);
}

SearchCondition GetCommentsWhere(const QString& text) { return MakeSearchCondition(Columns({"Comments"}), text); }

SearchCondition GetSoilTestPositionWhere(const QString& text) {
    return MakeSearchCondition(Columns({"path", "posname", "BEDFileName", "Longitude", "Latitude", "Altitude"}), text);
}

SearchCondition GetSoilTestWhere(const QString& text) {
    return MakeSearchCondition(Columns({"TSFileName", "ORGFileName", "StandardNo", "RuleNo", "TestNo", "Extract",
                                        "topdepth", "bottomdepth", "TestBegin", "TestEnd", "Tester"}),
                               text);
}

SearchCondition GetTestResultListWhere(const QString& text) {
    return MakeSearchCondition(Columns({"INVName", "ArrDate", "ArrPerson"}), text);
}

SearchCondition GetTestResultListDataWhere(const QString& text) {
    QStringList columns = Columns({"BRGPath", "PosName", "Longitude1", "Longitude2", "Longitude3", "Latitude1",
                                   "Latitude2", "Latitude3", "Altitude", "SampleNo", "topdepth", "bottomdepth",
                                   "Density1", "Density2", "Density3", "WaterRatio", "AirRatio", "SatRatio"});
    for (int i = 1; i <= 7; ++i)
        columns << QStringLiteral("Grain%1").arg(i);
    columns << Columns({"Limit1", "Limit2", "plaIndex", "FoundName", "FoundMark", "PressCode", "PressWay", "PressIndex",
                        "PressForce", "PressVolume", "PressCo", "PressArea"});
    for (int i = 1; i <= 4; ++i)
        columns << QStringLiteral("Apress%1").arg(i);
    for (int i = 1; i <= 4; ++i)
        columns << QStringLiteral("Distor%1").arg(i);
    for (int i = 1; i <= 6; ++i)
        columns << QStringLiteral("Cut%1").arg(i);
    columns << QStringLiteral("SampleState");
    return MakeSearchCondition(columns, text);
}

SearchCondition GetBoringOtherFilesWhere(const QString& text) {
    return MakeSearchCondition(Columns({"FileName", "OutputFileName", "SoftwareName", "SoftwareVersion",
                                        "SoftMakerName", "Naiyo", "Comments"}),
                               text);
}

// ---- Executors ----

SearchResultsRef SearchReports(const QString& text) {
    SearchResultsRef list = NewList();
    std::set<qint32> ids;
    RunQuery(*list, &ids, Form::Merged, tnREPORT, QStringLiteral("reportid"), GetReportWhere(text));
    RunQuery(*list, &ids, Form::Merged, tnREPORT_RESERVE, QStringLiteral("reportid"), GetReserveWhere(text));
    RunQuery(*list, &ids, Form::Merged, tnREPORT_ORGFILES, QStringLiteral("reportid"), GetReportOrgFilesWhere(text));
    EmitMerged(*list, ids);
    return list;
}

SearchResultsRef SearchDrawings(const QString& text) {
    SearchResultsRef list = NewList();
    std::set<qint32> ids;
    RunQuery(*list, &ids, Form::Merged, tnDRAWING, QStringLiteral("zumenid"), GetDrawingWhere(text));
    EmitMerged(*list, ids);
    return list;
}

SearchResultsRef SearchSurveyBase(const QString& text) {
    SearchResultsRef list = NewList();
    RunQuery(*list, nullptr, Form::PerTable, tnSURVEY_BASE, QStringLiteral("id"), GetSurveyBaseWhere(text));
    RunQuery(*list, nullptr, Form::PerTable, tnSURVEY, QStringLiteral("surveyid"), GetCompNoteWhere(text));
    RunQuery(*list, nullptr, Form::PerTable, tnSURVEY_RESERVE, QStringLiteral("surveyid"), GetReserveWhere(text));
    return list;
}

SearchResultsRef SearchSurveyPlaces(const QString& text) {
    SearchResultsRef list = NewList();
    RunQuery(*list, nullptr, Form::PerRow, tnSURVEY_PLACE, QStringLiteral("id"), GetSurveyPlaceWhere(text));
    return list;
}

SearchResultsRef SearchSurveyInfos(int surveyClass, const QString& text) {
    SearchResultsRef list = NewList();
    const QString restriction = mdlRuleSurveyCommon::GetSurveyClassWhere(surveyClass);
    if (restriction.isEmpty())
        return list;
    RunQuery(*list, nullptr, Form::PerRow, tnSURVEY_INFO, QStringLiteral("id"),
             Restrict(restriction, {}, GetSurveyInfoWhere(text)));
    return list;
}

SearchResultsRef SearchSurveyResultInfos(int surveyClass, int resultClass, const QString& text) {
    SearchResultsRef list = NewList();
    const QString restriction = mdlRuleSurveyCommon::GetSurveyClassPathWhere(surveyClass, resultClass);
    if (restriction.isEmpty())
        return list;
    RunQuery(*list, nullptr, Form::PerRow, tnSURV_RESULT_INFO, QStringLiteral("infoID"),
             Restrict(restriction, {}, GetSurveyResultInfoWhere(text)));
    return list;
}

SearchResultsRef SearchSurveyResult(int surveyClass, const QString& text) {
    SearchResultsRef list = NewList();
    const QString restriction = mdlRuleSurveyCommon::GetSurveyResultIdWhere(surveyClass);
    if (restriction.isEmpty())
        return list;
    RunQuery(*list, nullptr, Form::PerTable, tnSURV_RESULT, QStringLiteral("SurvResultID"),
             Restrict(restriction, {}, GetCompNoteWhere(text)));
    RunQuery(*list, nullptr, Form::PerTable, tnSURV_RESULT_RESERVE, QStringLiteral("id"),
             Restrict(restriction, {}, GetReserveWhere(text)));
    return list;
}

SearchResultsRef SearchSurveyDocs(const QString& text) {
    SearchResultsRef list = NewList();
    RunQuery(*list, nullptr, Form::PerRow, tnSURVEY_DOC, QStringLiteral("id"), GetSurveyDocWhere(text));
    return list;
}

SearchResultsRef SearchBorings(const QString& text) {
    SearchResultsRef list = NewList();
    std::set<qint32> ids;
    RunQuery(*list, &ids, Form::Merged, tnBORING, QStringLiteral("boringid"), GetBoringWhere(text));
    RunQuery(*list, &ids, Form::Merged, tnBORING_BRGCOMMENTS, QStringLiteral("boringid"), GetCommentsWhere(text));
    EmitMerged(*list, ids);
    return list;
}

SearchResultsRef SearchGeologyComments(const QString& text) {
    SearchResultsRef list = NewList();
    RunQuery(*list, nullptr, Form::PerTable, tnBORING_COMMENTS, QStringLiteral("id"), GetCommentsWhere(text));
    RunQuery(*list, nullptr, Form::PerTable, tnBORING_PIC_COMMENTS, QStringLiteral("id"), GetCommentsWhere(text));
    return list;
}

SearchResultsRef SearchSoilTestPositions(int testType, const QString& text) {
    SearchResultsRef list = NewList();
    const QString typeWhere = mdlRuleBoringTest::GetTestTypeWhere(testType);
    if (typeWhere.isEmpty())
        return list;
    std::set<qint32> hits, positions, tests, commented;
    const QString testid = QStringLiteral("testid");
    const QString anyid = QStringLiteral("anyid");
    RunQuery(*list, &hits, Form::Merged, tnBORING_GTST, testid,
             Restrict(typeWhere, {}, GetSoilTestPositionWhere(text)));
    RunQuery(*list, &positions, Form::Merged, tnBORING_GTST, testid, SearchCondition{typeWhere, {}});
    for (qint32 p : positions)
        RunQuery(*list, &hits, Form::Merged, tnBORING_GTST_ANY, testid,
                 NumberEquals(testid, p, GetSoilTestWhere(text)));
    for (qint32 p : positions)
        RunQuery(*list, &tests, Form::Merged, tnBORING_GTST_ANY, anyid, NumberOnly(testid, p));
    for (qint32 a : tests)
        RunQuery(*list, &commented, Form::Merged, tnBORING_GTST_ANYCOMMENTS, anyid,
                 NumberEquals(anyid, a, GetCommentsWhere(text)));
    for (qint32 a : commented)
        RunQuery(*list, &hits, Form::Merged, tnBORING_GTST_ANY, testid, NumberOnly(anyid, a));
    EmitMerged(*list, hits);
    return list;
}

SearchResultsRef SearchSoilTestComments(const QString& text) {
    SearchResultsRef list = NewList();
    RunQuery(*list, nullptr, Form::PerTable, tnBORING_GTST_COMMENTS, QStringLiteral("id"), GetCommentsWhere(text));
    return list;
}

SearchResultsRef SearchTestResultList(const QString& text) {
    SearchResultsRef list = NewList();
    RunQuery(*list, nullptr, Form::PerTable, tnBORING_ST, QStringLiteral("id"), GetTestResultListWhere(text));
    return list;
}

SearchResultsRef SearchTestResultListData(const QString& text) {
    SearchResultsRef list = NewList();
    RunQuery(*list, nullptr, Form::PerRow, tnBORING_ST_INFO, QStringLiteral("id"), GetTestResultListDataWhere(text));
    return list;
}

SearchResultsRef SearchTestResultListComments(const QString& text) {
    SearchResultsRef list = NewList();
    RunQuery(*list, nullptr, Form::PerTable, tnBORING_ST_COMMENTS, QStringLiteral("id"), GetCommentsWhere(text));
    return list;
}

SearchResultsRef SearchBoringOtherFiles(const QString& text) {
    SearchResultsRef list = NewList();
    RunQuery(*list, nullptr, Form::PerRow, tnBORING_OTHRS_ELECFILES, QStringLiteral("id"),
             GetBoringOtherFilesWhere(text));
    return list;
}

SearchResultsRef SearchBoringOtherFilesComments(const QString& text) {
    SearchResultsRef list = NewList();
    RunQuery(*list, nullptr, Form::PerTable, tnBORING_OTHRS_COMMENTS, QStringLiteral("id"), GetCommentsWhere(text));
    return list;
}

// ---- The lists of one boring ----

QString BoringListSuffix(int list) {
    return list >= 0 && list < kBoringListCount ? QString::fromLatin1(kBoringLists[list].Suffix) : QString();
}

int BoringListTable(int list) { return list >= 0 && list < kBoringListCount ? kBoringLists[list].Table : 0; }

QStringList BoringListColumns(int list) {
    if (list < 0 || list >= kBoringListCount)
        return {};
    return Columns(kBoringLists[list].ColumnNames);
}

QStringList BoringNameTableColumns(int table) {
    return table == tnBORING_DATA_T1S_NAME || table == tnBORING_DATA_V2_NAME ? QStringList{QStringLiteral("komokuname")}
                                                                             : QStringList();
}

SearchCondition GetBoringDataWhere(int list, const QString& text) {
    return MakeSearchCondition(BoringListColumns(list), text);
}

SearchCondition GetBoringDataNameWhere(int table, const QString& text) {
    return MakeSearchCondition(BoringNameTableColumns(table), text);
}

SearchCondition GetBoringPicWhere(const QString& text) { return GetBoringDataWhere(kBoringListCount - 1, text); }

SearchResultsRef SearchBoringList(int list, const QString& boringNo, const QString& text) {
    if (list == kBoringListCount - 1)
        return SearchBoringPic(boringNo, text);
    SearchResultsRef results = NewList();
    if (list < 0 || list >= kBoringListCount)
        return results;
    const qint32 n = boringNo.trimmed().toInt();
    const QString dataid = QStringLiteral("dataid");
    RunQuery(*results, nullptr, Form::PerTable, BoringListTable(list), dataid,
             NumberEquals(dataid, n, GetBoringDataWhere(list, text)));
    const int nameTable = BoringListTable(list) == tnBORING_DATA_T1S  ? int(tnBORING_DATA_T1S_NAME)
                          : BoringListTable(list) == tnBORING_DATA_V2 ? int(tnBORING_DATA_V2_NAME)
                                                                      : 0;
    if (nameTable)
        RunQuery(*results, nullptr, Form::PerTable, nameTable, dataid,
                 NumberEquals(dataid, n, GetBoringDataNameWhere(nameTable, text)));
    return results;
}

SearchResultsRef SearchBoringPic(const QString& boringNo, const QString& text) {
    SearchResultsRef results = NewList();
    RunQuery(*results, nullptr, Form::PerRow, tnBORING_PIC, QStringLiteral("boringpicid"),
             NumberEquals(QStringLiteral("BoringNo"), boringNo.trimmed().toInt(), GetBoringPicWhere(text)));
    return results;
}

// ---- Refused queries ----

void ResetQueryErrors() { gFirstError = Err::Record(); }
void NoteQueryError() {
    const Err::Record record = Err::Take();
    if (record.Number != 0 && gFirstError.Number == 0)
        gFirstError = record;
}
bool HasQueryError() { return gFirstError.Number != 0; }
Err::Record TakeFirstQueryError() {
    const Err::Record record = gFirstError;
    gFirstError = Err::Record();
    return record;
}

bool HasRows(const dao::Recordset& rs) { return rs && !(rs.Eof() && rs.Bof()); }

}  // namespace DvD20::mdlSearchD
