#pragma once
// The main program's database layer: the shared workspace and the master databases, the task folder
// and its getters, the task tables by number with their statement builders, opening and closing a
// task with its settings records, and the candidate word lists of the design master.
//
// Paths use "/"; the task folder is kept without a trailing "/". Failures return the neutral value
// and leave the pending-error record (Err) as the database layer filled it.
#include "platform/dao/Dao.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/TaskSettings.h"
#include "taskdb/WriteProtection.h"

#include <QString>
#include <QVariant>

namespace DvD20 {

// The task tables by number; 5 to 9 and numbers above 118 name no table.
enum TaskTableNo : qint32 {
    tnSYSINFO = 1,
    tnSYSLOGS = 2,
    tnSYSUSERS = 3,
    tnSYSOPTION = 4,
    tnGYOMU_SOFT = 10,
    tnGYOMU = 11,
    tnGYOMU_ADDR = 12,
    tnGYOMU_ROSEN = 13,
    tnGYOMU_BUNYACODE = 14,
    tnGYOMU_KEYWORD = 15,
    tnGYOMU_RESERVE = 16,
    tnREPORT_SOFT = 17,
    tnREPORT = 18,
    tnREPORT_ORGFILES = 19,
    tnREPORT_RESERVE = 20,
    tnDRAWING_SOFT = 21,
    tnDRAWING = 22,
    tnDRAWING_RESERVE = 23,
    tnSURVEY_BASE = 24,
    tnSURVEY_SOFT = 25,
    tnSURVEY = 26,
    tnSURVEY_PLACE = 27,
    tnSURVEY_INFO = 28,
    tnSURVEY_RESERVE = 29,
    tnSURVEY_DOC = 30,
    tnSURV_RESULT_SOFT = 31,
    tnSURV_RESULT_INFO = 32,
    tnSURV_RESULT_FILES = 33,
    tnSURV_RESULT = 34,
    tnSURV_RESULT_RESERVE = 35,
    tnBORING_SOFT = 36,
    tnBORING = 37,
    tnBORING_BRGCOMMENTS = 38,
    tnBORING_COMMENTS = 39,
    tnBORING_DATA_A = 40,
    tnBORING_DATA_B = 41,
    tnBORING_DATA_C = 42,
    tnBORING_DATA_D1 = 43,
    tnBORING_DATA_D2 = 44,
    tnBORING_DATA_E1 = 45,
    tnBORING_DATA_E2 = 46,
    tnBORING_DATA_E3 = 47,
    tnBORING_DATA_F = 48,
    tnBORING_DATA_G1 = 49,
    tnBORING_DATA_G1S = 50,
    tnBORING_DATA_G2 = 51,
    tnBORING_DATA_G2S = 52,
    tnBORING_DATA_G3 = 53,
    tnBORING_DATA_G3S = 54,
    tnBORING_DATA_G4 = 55,
    tnBORING_DATA_G4S = 56,
    tnBORING_DATA_G5 = 57,
    tnBORING_DATA_G5S = 58,
    tnBORING_DATA_H = 59,
    tnBORING_DATA_I = 60,
    tnBORING_DATA_JP = 61,
    tnBORING_DATA_JS = 62,
    tnBORING_DATA_K = 63,
    tnBORING_DATA_L = 64,
    tnBORING_DATA_N = 65,
    tnBORING_DATA_O1 = 66,
    tnBORING_DATA_O2 = 67,
    tnBORING_DATA_P = 68,
    tnBORING_DATA_Q1 = 69,
    tnBORING_DATA_Q2 = 70,
    tnBORING_DATA_Q3 = 71,
    tnBORING_DATA_Q4 = 72,
    tnBORING_DATA_Q5 = 73,
    tnBORING_DATA_Q6 = 74,
    tnBORING_DATA_Q7 = 75,
    tnBORING_DATA_R = 76,
    tnBORING_DATA_S1 = 77,
    tnBORING_DATA_S2 = 78,
    tnBORING_DATA_S3 = 79,
    tnBORING_DATA_T1 = 80,
    tnBORING_DATA_T1S = 81,
    tnBORING_DATA_U1 = 82,
    tnBORING_DATA_U2 = 83,
    tnBORING_DATA_V1 = 84,
    tnBORING_DATA_V2 = 85,
    tnBORING_DATA_V3 = 86,
    tnBORING_DATA_Y = 87,
    tnBORING_DATA_Z = 88,
    tnBORING_DATA_T1S_NAME = 89,
    tnBORING_DATA_V2_NAME = 90,
    tnBORING_DATA_L_NAME = 91,
    tnBORING_DATA_T1S_EXP = 92,
    tnBORING_DATA_V2_RATIO = 93,
    tnBORING_PIC = 94,
    tnBORING_PIC_COMMENTS = 95,
    tnBORING_GTST_SOFT = 96,
    tnBORING_GTST = 97,
    tnBORING_GTST_POSCOMMENTS = 98,
    tnBORING_GTST_ANY = 99,
    tnBORING_GTST_ANYPIC = 100,
    tnBORING_GTST_ANYCOMMENTS = 101,
    tnBORING_GTST_ANYORGREF = 102,
    tnBORING_GTST_COMMENTS = 103,
    tnBORING_ST = 104,
    tnBORING_ST_COMMENTS = 105,
    tnBORING_ST_INFO = 106,
    tnBORING_ST_INFOPRESS = 107,
    tnBORING_ST_INFODISTOR = 108,
    tnBORING_ST_INFOCBR = 109,
    tnBORING_ST_INFOCBRFIX = 110,
    tnBORING_ST_INFOCORN = 111,
    tnBORING_ST_INFOOTHRS = 112,
    tnBORING_OTHRS_SOFT = 113,
    tnBORING_OTHRS_ELECFILES = 114,
    tnBORING_OTHRS_COMMENTS = 115,
    tnDRAWING_COORDINATEBL = 116,
    tnDRAWING_COORDINATEXY = 117,
    tnDRAWING_LAYER = 118
};

// The word lists of the design master by number (58 and 59 are pair lists).
enum WordListNo : qint32 {
    wlReportName = 0,
    wlReportSubtitle = 1,
    wlReportSoftwareName = 2,
    wlReportDsgnitem = 3,
    wlReportResultitem = 4,
    wlReportOrgSoftwareName = 5,
    wlDrawingZumenName = 6,
    wlDrawingMaker = 7,
    wlDrawingSoftwareName = 8,
    wlDrawingZumenSyakudo = 9,
    wlDrawingPlaceAddr = 10,
    wlDrawingStorage = 11,
    wlSurveySpecName = 12,
    wlSurveyResultName = 13,
    wlSurveyFileType = 14,
    wlSurveyFormat = 15,
    wlSurveySoftwareName = 16,
    wlSurveySoftwareVersion = 17,
    wlSurveySoftMakerName = 18,
    wlSurveySoftMakerAddr = 19,
    wlSurveyFileSubtitle = 20,
    wlBoringSoft = 21,
    wlBoringPillarSoft = 22,
    wlBoringPillarSSoft = 23,
    wlBoringCompName = 24,
    wlBoringCompTEL = 25,
    wlBoringCompReader = 26,
    wlBoringCompDairi = 27,
    wlBoringCompCore = 28,
    wlBoringCompBoring = 29,
    wlBoringConeName = 30,
    wlBoringEngineName = 31,
    wlBoringHammerName = 32,
    wlBoringNRecName = 33,
    wlBoringPumpName = 34,
    wlBoringPicWeather = 35,
    wlBoringPicPlace = 36,
    wlBoringGtstTSSoftwareName = 37,
    wlBoringGtstORGSoftwareName = 38,
    wlBoringGtstTester = 39,
    wlBoringTsArrPerson = 40,
    wlBoringTsCompName = 41,
    wlBoringOthrsSoftwareName = 42,
    wlBoringOthrsSoftwareVersion = 43,
    wlBoringOthrsSoftMakerName = 44,
    wlBoringOthrsNaiyo = 45,
    wlBoringDataColorname = 46,
    wlBoringDataLoadPattern = 47,
    wlBoringDataShakesway = 48,
    wlBoringDataTestName = 49,
    wlBoringDataRockName = 50,
    wlBoringDataTubeName = 51,
    wlBoringDataBitName = 52,
    wlBoringDataMeasureInstr = 53,
    wlBoringDataGWChk = 54,
    wlReportFileNameJP = 55,
    wlReportOrgFileNameJP = 56,
    wlDrawingUserKoshuNote = 57,
    wlDrawingSubFolder = 58,
    wlDrawingUserZumenType = 59,
    wlDrawingLayer = 60
};

namespace mdlDBAccess {

// ---- The layer's state ------------------------------------------------------------------------------
// Everything the layer keeps between calls: its workspace, the masters, the open task with its settings
// records and the transaction depth. The main program has one instance; a library that reads tasks
// beside it (the XML export) has its own, so that its releases never close the user's task. The free
// functions below work on the current instance of the calling thread (the main program's unless a
// StateScope is in force).
struct State {
    // A state that owns the masters opens them when its engine starts and closes them when it is
    // released; the library states leave them alone and never touch the conversion hook.
    explicit State(bool ownsMasters = true) : ownsMasters(ownsMasters) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    bool ownsMasters = true;
    dao::Workspace workspace;
    dao::Database designMaster;
    bool designReadOnly = false;
    bool designPending = false;  // found at the engine's start, opened at its first use
    dao::Database boringMaster;
    bool boringReadOnly = false;
    bool boringPending = false;
    dao::Database softInfo;
    QString taskFolder;
    dao::Database taskDb;
    bool taskReadOnly = false;
    qint32 depth = 0;
    bool commandLineRead = false;
    bool wordTableGuard = false;
    TaskOptions options;
    AppliedStandards standards;
    WorkSettings work;
    // The records as the task held them when this state last read or wrote them: a save writes only
    // a record this state changed since, so that one another run wrote meanwhile is never undone.
    TaskOptions optionsStored;
    AppliedStandards standardsStored;
    WorkSettings workStored;
    // The task's run lock, shared with the process's other opens of the task, from the open to the close.
    ImportJournal::OpenHold taskLock;
};

// The main program's instance.
State& MainState();
// The instance the free functions use on this thread.
State& CurrentState();

// Makes a state current for its lifetime and restores the one before it.
class StateScope {
public:
    explicit StateScope(State& state);
    ~StateScope();
    StateScope(const StateScope&) = delete;
    StateScope& operator=(const StateScope&) = delete;

private:
    State* m_previous;
};

// ---- Engine and masters --------------------------------------------------------------------------
// When a state that owns the masters opens them. Opening the design master reads its whole schema (a
// tenth of the program's start): the main program has them opened when first asked for, so that its
// window and start dialog do not wait for them.
enum class MasterOpening {
    Now,
    WhenFirstUsed
};
// Creates the shared workspace (user "admin") and opens the design and geology masters read-only (a
// missing master is reported at once either way).
void InitDatabaseEngine(bool readCommandLine, MasterOpening masters = MasterOpening::Now);
// The main program takes no arguments: the text is only stripped of quotes and blanks.
void ParseCommandLine(const QString& text);
dao::Workspace GetWorkspace();
// Open the masters; a writable open that fails falls back to read-only. A missing file shows a warning
// and keeps what was open.
void OpenDesignMaster(bool readOnly);
void OpenBoringMaster(bool readOnly);
void CloseDesignMaster();
void CloseBoringMaster();
// The master getters (and the word lists) open a master still waiting for its first use; the pending
// error of the caller stays as it was.
dao::Database GetDesignMasterDatabase();
dao::Database GetBoringMasterDatabase();
bool IsDesignMasterReadOnly();
// Opens the masters still waiting for their first use (none when the engine opened them at once).
void OpenPendingMasters();
bool AreMastersPending();
QString GetDesignMasterPath();
QString GetBoringMasterPath();
QString GetSurveyMasterPath();
// Closes the masters and the software table, releases the task database and the workspace.
void ReleaseDatabases();

// ---- Nested transactions on the shared workspace, counted --------------------------------------
bool BeginTransaction();
bool CommitTransaction();
bool RollbackTransaction();
qint32 GetTransactionDepth();

// ---- Software table of Data/SoftInfo.dat --------------------------------------------------------
enum SoftwareParts : qint32 {
    spMaker = 1,
    spName = 2,
    spVersion = 4,
    spAll = -1
};
QString GetSoftwareText(const QString& extension, qint32 parts);
// The software text of a registered file: the user's link of its extension, else the text of the
// delivery's own kind (FileKindSoftware), else the desktop's description of the kind unless the file's
// content shows another kind ("" then).
QString GetFileSoftwareName(const QString& path, qint32 parts);
QString GetLinkedApplication(const QString& extension);
void CloseSoftInfoDatabase();

// ---- Task folder ---------------------------------------------------------------------------------
bool CreateTaskFolder(const QString& folder);
QString GetTaskFolder();
QString GetTaskDatabasePath();
QString GetPhotoDatabasePath();
QString GetPhotoFolder();
QString GetPhotoPicFolder();
QString GetPhotoDraFolder();
QString GetPhotoFigFolder();
QString GetReportFolder();
QString GetReportOrgFolder();
QString GetDrawingFolder();
QString GetSurveyFolder();
QString GetSurveyDocFolder();
QString GetSurveyKitenFolder();
QString GetSurveyKitenWorkFolder();
QString GetSurveyKitenDataFolder();
QString GetSurveyKitenOthrsFolder();
QString GetSurveySuijunFolder();
QString GetSurveySuijunWorkFolder();
QString GetSurveySuijunDataFolder();
QString GetSurveySuijunOthrsFolder();
QString GetSurveyChikeiFolder();
QString GetSurveyChikeiWorkFolder();
QString GetSurveyChikeiDataFolder();
QString GetSurveyChikeiOthrsFolder();
QString GetSurveyRosenFolder();
QString GetSurveyRosenWorkFolder();
QString GetSurveyRosenDataFolder();
QString GetSurveyRosenOthrsFolder();
QString GetSurveyKasenFolder();
QString GetSurveyKasenWorkFolder();
QString GetSurveyKasenDataFolder();
QString GetSurveyKasenOthrsFolder();
QString GetSurveyYouchiFolder();
QString GetSurveyYouchiWorkFolder();
QString GetSurveyYouchiDataFolder();
QString GetSurveyYouchiOthrsFolder();
QString GetBoringFolder();
QString GetBoringDataFolder();
QString GetBoringLogFolder();
QString GetBoringDraFolder();
QString GetBoringPicFolder();
QString GetBoringTestFolder();
QString GetBoringTestOrgFolder();
QString GetBoringTestPicFolder();
QString GetBoringOthrsFolder();

// ---- Task tables by number -----------------------------------------------------------------------
// The table's name, "" for a number that names no table.
QString GetTaskTableName(qint32 table);
dao::Database GetTaskDatabase();
bool IsTaskReadOnly();
// "SELECT * FROM t" or "SELECT fields FROM t", then " WHERE where" and " ORDER BY orderBy" when given.
// Values belong in params ("?" in where). Nothing for a number that names no table.
dao::Recordset OpenTableRecordset(qint32 table, const QString& fields, const QString& where, const QString& orderBy,
                                  bool seeChanges, const dao::Params& params = {});
// "DELETE FROM t" (+ " WHERE where"). what is kept for the callers' sake; SQLite deletes whole rows.
bool DeleteTableRows(qint32 table, const QString& what, const QString& where, const dao::Params& params = {});
// The number of rows; 0 on any failure.
qint32 CountRecords(dao::Database database, const QString& tableName, const QString& where, const QString& orderBy,
                    const dao::Params& params = {});
// The largest value of fieldName plus 1; 1 for an empty table.
qint32 GetNextId(dao::Database database, const QString& tableName, const QString& fieldName);
int BeginEdit();
int EndEdit();
QString UnbracketName(const QString& name);
QString FieldToText(const QVariant& value);
qint32 FieldToLong(const QVariant& value);

// ---- Opening and closing a task; its settings records ------------------------------------------
// Opens the task beside other opens of it (in this process or another); a live run that writes
// into it, a lock entry that is no file or an import into a new task that never ended refuses it:
// RefusedAtOpen then says why, for the user, until the next open ("" after an open that was not
// refused, or that failed with its own message shown).
bool OpenTask(const QString& folder);
QString RefusedAtOpen();
void CloseTask();
// Opens the task read-only when its database is write-protected (IsTaskReadOnly then).
bool OpenTaskDatabase();
// Whether a task database can only be read (the rule, kept below this layer for the imports too).
using WriteProtection::IsWriteProtectedDatabase;
// The six accessors raise 60001 when no task is open (and then return a zero record).
TaskOptions GetTaskOptions();
void SetTaskOptions(const TaskOptions& options);
AppliedStandards GetAppliedStandards();
// The same into out: the open task's record, or all zero (with error 60001 pending) without a task.
void GetAppliedStandards(AppliedStandards& out);
void SetAppliedStandards(const AppliedStandards& standards);
WorkSettings GetWorkSettings();
void SetWorkSettings(const WorkSettings& settings);
TaskOptions ReadTaskOptions();
AppliedStandards ReadAppliedStandards();
WorkSettings ReadWorkSettings();
// Each writes its in-memory record when it differs from the record as this state last read or wrote
// it (not as the file now holds it: what another run wrote meanwhile stays).
void SaveTaskOptions();
void SaveAppliedStandards();
void SaveWorkSettings();
bool NormalizeAppliedStandards();
qint32 GetStandardIndexD();
qint32 GetStandardPhoto();
qint32 GetStandardDrawing();
qint32 GetStandardSurvey();
qint32 GetStandardBoring();
qint32 GetStandardDrawingS();
qint32 GetStandardDrawingF();
void GetStandardIndexC();
bool IsAutoConvertOn();
// The applied standards of another, closed task (read in a workspace of its own), or of a task
// database the caller holds open; a failure to read them is shown.
AppliedStandards ReadTaskStandards(const QString& folder);
AppliedStandards ReadTaskStandards(dao::Database& db);
// Closes the open task as CloseTask does, but hands its hold to the caller instead of letting it go:
// for a run of this process that may rename the task's files, behind which no database may stay open.
// No other program takes the task meanwhile; the run takes it over from the hold. The caller opens the
// task again while it still keeps the hold, so that the task is held throughout, and then lets it go.
ImportJournal::OpenHold CloseTaskKeepingHold();

// ---- Word lists of the design master ----------------------------------------------------------------
// The list's table, "" for a number that names no list.
QString GetWordListTableName(qint32 list);
QString GetWordList(qint32 list, const QString& separator);
bool AddWordListItem(qint32 list, const QString& word);
bool AddWordListPair(qint32 list, const QString& name1, const QString& name2, qint16 update);

}  // namespace mdlDBAccess

}  // namespace DvD20
