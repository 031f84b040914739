// The scan for registered files that are missing from their folders of the task.
#include "main/search/mdlSearchD.h"

#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/dao/Dao.h"

namespace DvD20::mdlSearchD {

namespace {

// The position in this array plus one is the SubID of a kind 5 entry, so the order must stay in
// step with kClassNames and the rows of kSurveyFolders. "ROSEN" at index 3 gives SubID 4 and the
// folders of row 3.
const char* const kClassPaths[] = {"KITEN", "SUIJUN", "CHIKEI", "ROSEN", "KASEN", "YOUCHI"};
const char* const kClassNames[] = {"基準点測量", "水準測量", "地形測量", "路線測量", "河川測量", "用地測量"};
// Matched against ResultClassPath; index plus one becomes the entry's Field and must agree with
// kResultNames and the columns of kSurveyFolders.
const char* const kResultPaths[] = {"WORK", "DATA", "OTHRS"};
const char* const kResultNames[] = {"測量記録", "測量成果", "その他"};

using FolderGetter = QString (*)();
// Holds getters rather than folder texts, so the folder is asked for when a row is checked, not
// when the program loads.
const FolderGetter kSurveyFolders[6][3] = {
    {mdlDBAccess::GetSurveyKitenWorkFolder, mdlDBAccess::GetSurveyKitenDataFolder,
     mdlDBAccess::GetSurveyKitenOthrsFolder},
    {mdlDBAccess::GetSurveySuijunWorkFolder, mdlDBAccess::GetSurveySuijunDataFolder,
     mdlDBAccess::GetSurveySuijunOthrsFolder},
    {mdlDBAccess::GetSurveyChikeiWorkFolder, mdlDBAccess::GetSurveyChikeiDataFolder,
     mdlDBAccess::GetSurveyChikeiOthrsFolder},
    {mdlDBAccess::GetSurveyRosenWorkFolder, mdlDBAccess::GetSurveyRosenDataFolder,
     mdlDBAccess::GetSurveyRosenOthrsFolder},
    {mdlDBAccess::GetSurveyKasenWorkFolder, mdlDBAccess::GetSurveyKasenDataFolder,
     mdlDBAccess::GetSurveyKasenOthrsFolder},
    {mdlDBAccess::GetSurveyYouchiWorkFolder, mdlDBAccess::GetSurveyYouchiDataFolder,
     mdlDBAccess::GetSurveyYouchiOthrsFolder},
};

struct KindInfo {
    int RuleType;
    const char* Text;
    const char* JumpKey;  // "dir..." and "corepic" keys take the ID after them
    bool KeyTakesId;
};

// The RuleType values must match the numbers ScanMissingFiles passes to Check. Kind 5 has no row
// because its text and key are composed from SubID and Field.
const KindInfo kKinds[] = {
    {1, "報告書", "report", false},
    {2, "報告書オリジナルファイル", "dirreport", true},
    {3, "図面", "drawing", false},
    {6, "測量-ドキュメント", "survey_doc", false},
    {7, "地質-ボーリング柱状図", "dirboring", true},
    {8, "地質-ボーリング簡略柱状図", "dirboring", true},
    {9, "地質-コア写真", "corepic", true},
    {10, "地質-電子データシート", "dirbrgtest", true},
    {11, "地質-データシート交換用データ", "dirbrgtest", true},
    {12, "地質-その他の地質調査資料", "boring_othrs", false},
};

// Gives null for a number without a row, which the callers turn into an empty text.
const KindInfo* FindKind(int ruleType) {
    for (const KindInfo& kind : kKinds)
        if (kind.RuleType == ruleType)
            return &kind;
    return nullptr;
}

// Turns Null into an empty text. The left joins of the scan deliver Null file names for records
// without files.
QString TextOf(const QVariant& value) { return dao::IsNull(value) ? QString() : value.toString(); }

// A registered name is a plain file name: no folder part, no "." or "..", not empty.
bool IsPlainName(const QString& name) {
    // A name with a separator or ".." could point outside the registered folder, so it is refused
    // here and its slot is listed as missing even if such a file exists.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// Whether the named file lies in the folder (found without regard to case).
bool FileIsThere(const QString& folder, const QString& name) {
    // Without the check for an empty folder the path would become "/" + name and be looked up in
    // the root of the file system.
    if (folder.isEmpty() || !IsPlainName(name))
        return false;
    return basFileExist::FileExists(basFileIO::ResolvePathIgnoreCase(folder + QLatin1Char('/') + name));
}

// Adds an entry when the slot fails and leaves the list alone when the file is found. The name is
// trimmed first, so " a.pdf " is looked up and listed as "a.pdf"; an empty file name in an entry
// means that none was registered.
void Check(SearchResults& list, int ruleType, qint32 id, qint32 subId, qint32 field, const QString& text,
           const QVariant& fileValue, const QString& folder) {
    const QString name = TextOf(fileValue).trimmed();
    if (!name.isEmpty() && FileIsThere(folder, name))
        return;
    SearchResult* entry = list.Add(QString(), ruleType, id, subId, field);
    entry->SetText(text);
    entry->SetFileName(name);
}

dao::Recordset OpenTable(int table, const QString& orderBy) {
    // Clears an earlier error so that NoteQueryError cannot record it as the refusal of this
    // table.
    Err::Clear();
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(table, QString(), QString(), orderBy, false);
    if (!rs)
        NoteQueryError();
    return rs;
}

// For the joins that OpenTable cannot express. Without a task database the recordset stays
// unopened and takes the same path as a refused statement.
dao::Recordset OpenStatement(const QString& sql) {
    Err::Clear();
    dao::Database db = mdlDBAccess::GetTaskDatabase();
    dao::Recordset rs;
    if (db)
        rs = db.OpenRecordset(sql, {}, dao::dbOpenSnapshot);
    if (!rs) {
        // A missing database may leave no error behind; one is raised here so that NoteQueryError
        // has something to keep.
        if (Err::Number() == 0)
            Err::Raise(3420, QStringLiteral("オブジェクトが無効か、設定されていません。"));
        NoteQueryError();
    }
    return rs;
}

qint32 Long(const dao::Recordset& rs, const char* field) {
    return mdlDBAccess::FieldToLong(rs.Value(QString::fromLatin1(field)));
}
QString Text(const dao::Recordset& rs, const char* field) { return TextOf(rs.Value(QString::fromLatin1(field))); }

// Returns a position counted from 1, with 0 for no match. The comparison is exact, so "rosen" does
// not match "ROSEN".
int IndexOf(const char* const* names, int count, const QString& value) {
    for (int i = 0; i < count; ++i)
        if (value == QLatin1String(names[i]))
            return i + 1;
    return 0;
}

}  // namespace

// Runs one block per table or join and appends to one list, so the block order is the order of the
// result. A refused query skips its block and the scan goes on; the list returned is never null,
// but it may then be incomplete, which HasQueryError tells the caller.
SearchResultsRef ScanMissingFiles() {
    auto list = std::make_shared<SearchResults>();
    SearchResults& out = *list;

    dao::Recordset rs = OpenTable(tnREPORT, QStringLiteral("reportid"));
    // HasRows is asked once, before the loop; when it is false the short circuit keeps Eof from
    // being called on a recordset that did not open.
    for (bool any = HasRows(rs); any && !rs.Eof(); rs.MoveNext())
        Check(out, 1, Long(rs, "reportid"), 0, 0, Text(rs, "reportname"), rs.Value(QStringLiteral("reportfilename")),
              mdlDBAccess::GetReportFolder());

    // The left join keeps reports without original files: such a report gives one row with a Null
    // name and so one entry. A report with three files gives three rows, checked separately under
    // the same ID.
    rs = OpenStatement(
        QStringLiteral("SELECT tREPORT.reportid, tREPORT.reportname, tREPORT_ORGFILES.FileName, tREPORT_ORGFILES.vno "
                       "FROM tREPORT LEFT JOIN tREPORT_ORGFILES ON tREPORT.reportid = tREPORT_ORGFILES.reportid "
                       "ORDER BY tREPORT.reportid, tREPORT_ORGFILES.vno;"));
    for (bool any = HasRows(rs); any && !rs.Eof(); rs.MoveNext())
        Check(out, 2, Long(rs, "reportid"), 0, 0, Text(rs, "reportname"), rs.Value(QStringLiteral("FileName")),
              mdlDBAccess::GetReportOrgFolder());

    rs = OpenTable(tnDRAWING, QStringLiteral("zumenid"));
    for (bool any = HasRows(rs); any && !rs.Eof(); rs.MoveNext())
        Check(out, 3, Long(rs, "zumenid"), 0, 0, Text(rs, "ZumenName"), rs.Value(QStringLiteral("ZumenFileName")),
              mdlDBAccess::GetDrawingFolder());

    rs = OpenStatement(QStringLiteral(
        "SELECT tSURV_RESULT_INFO.infoid, tSURV_RESULT_INFO.ClassPath, tSURV_RESULT_INFO.ResultClassPath, "
        "tSURV_RESULT_INFO.SurvResultName, tSURV_RESULT_FILES.FileName, tSURV_RESULT_FILES.vno "
        "FROM tSURV_RESULT_INFO LEFT JOIN tSURV_RESULT_FILES ON tSURV_RESULT_INFO.infoid = tSURV_RESULT_FILES.infoid "
        "ORDER BY tSURV_RESULT_INFO.infoid, tSURV_RESULT_FILES.vno;"));
    for (bool any = HasRows(rs); any && !rs.Eof(); rs.MoveNext()) {
        const int subId = IndexOf(kClassPaths, 6, Text(rs, "ClassPath"));
        const int field = IndexOf(kResultPaths, 3, Text(rs, "ResultClassPath"));
        // Both positions must be found before they may index kSurveyFolders, since a 0 would
        // become index -1.
        const bool known = subId > 0 && field > 0;
        // An unknown pair has no folder: the slot counts as missing and keeps no file name.
        if (known) {
            // "KASEN" with "DATA" gives 5 and 2, hence kSurveyFolders[4][1], the getter
            // GetSurveyKasenDataFolder.
            Check(out, 5, Long(rs, "infoid"), subId, field, Text(rs, "SurvResultName"),
                  rs.Value(QStringLiteral("FileName")), kSurveyFolders[subId - 1][field - 1]());
        } else {
            // SubID and Field are both stored as 0, even if one of them was recognised;
            // MissingKindText then gives its general text and MissingJumpKey an empty key.
            SearchResult* entry = out.Add(QString(), 5, Long(rs, "infoid"), 0, 0);
            entry->SetText(Text(rs, "SurvResultName"));
        }
    }

    rs = OpenTable(tnSURVEY_DOC, QStringLiteral("id"));
    for (bool any = HasRows(rs); any && !rs.Eof(); rs.MoveNext())
        Check(out, 6, Long(rs, "id"), 0, 0, Text(rs, "FileName"), rs.Value(QStringLiteral("FileName")),
              mdlDBAccess::GetSurveyDocFolder());

    rs = OpenTable(tnBORING, QStringLiteral("boringid"));
    // Two slots per boring, checked in turn, so entries of kinds 7 and 8 alternate by boring
    // instead of forming two runs.
    for (bool any = HasRows(rs); any && !rs.Eof(); rs.MoveNext()) {
        const qint32 id = Long(rs, "boringid");
        const QString name = Text(rs, "boringName");
        Check(out, 7, id, 0, 0, name, rs.Value(QStringLiteral("PillarFile")), mdlDBAccess::GetBoringLogFolder());
        Check(out, 8, id, 0, 0, name, rs.Value(QStringLiteral("PillarSFile")), mdlDBAccess::GetBoringDraFolder());
    }

    // Borings by the value of their number, so that boring 10 follows boring 9.
    rs = OpenStatement(
        QStringLiteral("SELECT tBORING.BoringNo, tBORING.BoringName, tBORING_PIC.PicFileName, tBORING_PIC.vno "
                       "FROM tBORING LEFT JOIN tBORING_PIC ON tBORING.BoringNo = tBORING_PIC.BoringNo "
                       "ORDER BY Val(tBORING.BoringNo), tBORING_PIC.vno;"));
    // The entry's ID is the boring number here, not the boringid used for kinds 7 and 8, so the
    // "corepic" key ends in that number.
    for (bool any = HasRows(rs); any && !rs.Eof(); rs.MoveNext())
        Check(out, 9, Long(rs, "BoringNo"), 0, 0, Text(rs, "BoringName"), rs.Value(QStringLiteral("PicFileName")),
              mdlDBAccess::GetBoringPicFolder());

    rs = OpenTable(tnBORING_GTST_ANY, QStringLiteral("testid"));
    // The ID is testid and anyid goes to SubID. The jump key uses the ID alone, so both slots of a
    // row lead to the same "dirbrgtest" key.
    for (bool any = HasRows(rs); any && !rs.Eof(); rs.MoveNext()) {
        const qint32 id = Long(rs, "testid");
        const qint32 anyId = Long(rs, "anyid");
        const QString name = Text(rs, "TestName");
        Check(out, 10, id, anyId, 0, name, rs.Value(QStringLiteral("TSFileName")), mdlDBAccess::GetBoringTestFolder());
        Check(out, 11, id, anyId, 0, name, rs.Value(QStringLiteral("ORGFileName")),
              mdlDBAccess::GetBoringTestOrgFolder());
    }

    rs = OpenTable(tnBORING_OTHRS_ELECFILES, QStringLiteral("id"));
    for (bool any = HasRows(rs); any && !rs.Eof(); rs.MoveNext())
        Check(out, 12, Long(rs, "id"), 0, 0, Text(rs, "FileName"), rs.Value(QStringLiteral("FileName")),
              mdlDBAccess::GetBoringOthrsFolder());
    return list;
}

QString MissingKindText(const SearchResult& entry) {
    if (entry.RuleType() == 5) {
        const int c = entry.SubID();
        const int r = entry.Field();
        // Guards the two array accesses below and catches the 0, 0 pair the scan stores for
        // unknown paths.
        if (c < 1 || c > 6 || r < 1 || r > 3)
            return QStringLiteral("測量成果ファイル");
        // SubID 4 with Field 2 gives "路線測量-測量成果".
        return QString::fromUtf8(kClassNames[c - 1]) + QLatin1Char('-') + QString::fromUtf8(kResultNames[r - 1]);
    }
    const KindInfo* kind = FindKind(entry.RuleType());
    return kind ? QString::fromUtf8(kind->Text) : QString();
}

QString MissingJumpKey(const SearchResult& entry) {
    if (entry.RuleType() == 5) {
        const int c = entry.SubID();
        const int r = entry.Field();
        if (c < 1 || c > 6 || r < 1 || r > 3)
            return QString();
        // SubID 4 with Field 2 gives "survey_rosen_data"; the path constants are in capitals,
        // hence the lowering.
        return (QStringLiteral("survey_") + QLatin1String(kClassPaths[c - 1]) + QLatin1Char('_') +
                QLatin1String(kResultPaths[r - 1]))
            .toLower();
    }
    const KindInfo* kind = FindKind(entry.RuleType());
    if (!kind)
        return QString();
    // Kind 7 with ID 12 gives "dirboring12", while kind 3 gives "drawing" whatever the ID.
    QString key = QString::fromLatin1(kind->JumpKey);
    if (kind->KeyTakesId)
        key += QString::number(entry.ID());
    return key;
}

}  // namespace DvD20::mdlSearchD
