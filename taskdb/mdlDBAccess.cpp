/*
 * Keeps one task open at a time per State: its database, folder, run lock, settings records and
 * transaction depth, beside the master databases and the software list. InitDatabaseEngine must
 * come first, for it makes the workspace in which the task and master databases open; OpenTask
 * then recovers, opens and upgrades the task, and CloseTask commits, saves and lets go. The
 * functions work on CurrentState, which is the main state unless a StateScope put another in its
 * place on this thread. Settings records are written only where they differ from the copy last
 * read or stored.
 */
#include "taskdb/mdlDBAccess.h"

#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/base/VbVal.h"
#include "common/PathRule.h"
#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/basFileTime.h"
#include "common/basRegCtrl2.h"
#include "common/mdlAppCommon.h"
#include "taskdb/FileKindSoftware.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/mdlDBConvDesign.h"
#include "taskdb/mdlDBConvMaster.h"
#include "common/mdlStringConv.h"
#include "taskdb/TaskFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <deque>
#include <mutex>

namespace DvD20::mdlDBAccess {
namespace {

// The state a StateScope put in place on this thread; null means the main state. Being
// thread-local, it starts as null on a new thread, so a worker that needs its own state must set
// up a StateScope itself.
thread_local State* tCurrent = nullptr;

State& S() { return CurrentState(); }

// The schema texts of task databases the upgrade found current in this run of the program: a few,
// the oldest dropped first (a task database's text is some hundred kilobytes).
class SchemaMemo {
public:
    // Compares the whole text, not a digest, so two schemas that differ in a single character are
    // told apart.
    bool Holds(const QByteArray& schema) {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::find(texts_.begin(), texts_.end(), schema) != texts_.end();
    }
    // The text is looked up again under the lock: two threads may both have missed it in Holds and
    // upgraded tasks of the same schema, and it should take up one place only.
    void Add(const QByteArray& schema) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (std::find(texts_.begin(), texts_.end(), schema) != texts_.end())
            return;
        // Four texts at most: adding a fifth drops the one added first, however often it was found
        // since. A dropped schema only costs one more pass of the upgrade.
        if (texts_.size() >= 4)
            texts_.pop_front();
        texts_.push_back(schema);
    }

private:
    std::mutex mutex_;
    std::deque<QByteArray> texts_;
};

// One memo for the whole process, shared by the states of all threads, which is why its methods
// lock.
SchemaMemo& CurrentSchemas() {
    static SchemaMemo memo;
    return memo;
}

const QString kNoDatabase = QStringLiteral("データベースが初期化されていません。");
const qint32 kErrNoDatabase = 60001;

// Pairs a number callers use with a table name. The names are plain ASCII, as FindName reads them
// as Latin-1.
struct NumberedName {
    qint32 number;
    const char* name;
};

// Task tables by the number callers pass. The lookup goes by the number and not by the position,
// so the gap between 4 and 10 does no harm; a changed number would send its callers to another
// table.
const NumberedName kTaskTables[] = {
    {1, "tSYSINFO"},
    {2, "tSYSLOGS"},
    {3, "tSYSUSERS"},
    {4, "tSYSOPTION"},
    {10, "tGYOMU_SOFT"},
    {11, "tGYOMU"},
    {12, "tGYOMU_ADDR"},
    {13, "tGYOMU_ROSEN"},
    {14, "tGYOMU_BUNYACODE"},
    {15, "tGYOMU_KEYWORD"},
    {16, "tGYOMU_RESERVE"},
    {17, "tREPORT_SOFT"},
    {18, "tREPORT"},
    {19, "tREPORT_ORGFILES"},
    {20, "tREPORT_RESERVE"},
    {21, "tDRAWING_SOFT"},
    {22, "tDRAWING"},
    {23, "tDRAWING_RESERVE"},
    {24, "tSURVEY_BASE"},
    {25, "tSURVEY_SOFT"},
    {26, "tSURVEY"},
    {27, "tSURVEY_PLACE"},
    {28, "tSURVEY_INFO"},
    {29, "tSURVEY_RESERVE"},
    {30, "tSURVEY_DOC"},
    {31, "tSURV_RESULT_SOFT"},
    {32, "tSURV_RESULT_INFO"},
    {33, "tSURV_RESULT_FILES"},
    {34, "tSURV_RESULT"},
    {35, "tSURV_RESULT_RESERVE"},
    {36, "tBORING_SOFT"},
    {37, "tBORING"},
    {38, "tBORING_BRGCOMMENTS"},
    {39, "tBORING_COMMENTS"},
    {40, "tBORING_DATA_A"},
    {41, "tBORING_DATA_B"},
    {42, "tBORING_DATA_C"},
    {43, "tBORING_DATA_D1"},
    {44, "tBORING_DATA_D2"},
    {45, "tBORING_DATA_E1"},
    {46, "tBORING_DATA_E2"},
    {47, "tBORING_DATA_E3"},
    {48, "tBORING_DATA_F"},
    {49, "tBORING_DATA_G1"},
    {50, "tBORING_DATA_G1S"},
    {51, "tBORING_DATA_G2"},
    {52, "tBORING_DATA_G2S"},
    {53, "tBORING_DATA_G3"},
    {54, "tBORING_DATA_G3S"},
    {55, "tBORING_DATA_G4"},
    {56, "tBORING_DATA_G4S"},
    {57, "tBORING_DATA_G5"},
    {58, "tBORING_DATA_G5S"},
    {59, "tBORING_DATA_H"},
    {60, "tBORING_DATA_I"},
    {61, "tBORING_DATA_JP"},
    {62, "tBORING_DATA_JS"},
    {63, "tBORING_DATA_K"},
    {64, "tBORING_DATA_L"},
    {65, "tBORING_DATA_N"},
    {66, "tBORING_DATA_O1"},
    {67, "tBORING_DATA_O2"},
    {68, "tBORING_DATA_P"},
    {69, "tBORING_DATA_Q1"},
    {70, "tBORING_DATA_Q2"},
    {71, "tBORING_DATA_Q3"},
    {72, "tBORING_DATA_Q4"},
    {73, "tBORING_DATA_Q5"},
    {74, "tBORING_DATA_Q6"},
    {75, "tBORING_DATA_Q7"},
    {76, "tBORING_DATA_R"},
    {77, "tBORING_DATA_S1"},
    {78, "tBORING_DATA_S2"},
    {79, "tBORING_DATA_S3"},
    {80, "tBORING_DATA_T1"},
    {81, "tBORING_DATA_T1S"},
    {82, "tBORING_DATA_U1"},
    {83, "tBORING_DATA_U2"},
    {84, "tBORING_DATA_V1"},
    {85, "tBORING_DATA_V2"},
    {86, "tBORING_DATA_V3"},
    {87, "tBORING_DATA_Y"},
    {88, "tBORING_DATA_Z"},
    {89, "tBORING_DATA_T1S_NAME"},
    {90, "tBORING_DATA_V2_NAME"},
    {91, "tBORING_DATA_L_NAME"},
    {92, "tBORING_DATA_T1S_EXP"},
    {93, "tBORING_DATA_V2_RATIO"},
    {94, "tBORING_PIC"},
    {95, "tBORING_PIC_COMMENTS"},
    {96, "tBORING_GTST_SOFT"},
    {97, "tBORING_GTST"},
    {98, "tBORING_GTST_POSCOMMENTS"},
    {99, "tBORING_GTST_ANY"},
    {100, "tBORING_GTST_ANYPIC"},
    {101, "tBORING_GTST_ANYCOMMENTS"},
    {102, "tBORING_GTST_ANYORGREF"},
    {103, "tBORING_GTST_COMMENTS"},
    {104, "tBORING_ST"},
    {105, "tBORING_ST_COMMENTS"},
    {106, "tBORING_ST_INFO"},
    {107, "tBORING_ST_INFOPRESS"},
    {108, "tBORING_ST_INFODISTOR"},
    {109, "tBORING_ST_INFOCBR"},
    {110, "tBORING_ST_INFOCBRFIX"},
    {111, "tBORING_ST_INFOCORN"},
    {112, "tBORING_ST_INFOOTHRS"},
    {113, "tBORING_OTHRS_SOFT"},
    {114, "tBORING_OTHRS_ELECFILES"},
    {115, "tBORING_OTHRS_COMMENTS"},
    {116, "tDRAWING_COORDINATEBL"},
    {117, "tDRAWING_COORDINATEXY"},
    {118, "tDRAWING_LAYER"},
};

// Word list tables of the design master by list number, starting at 0. Two of the lists hold pairs
// in name1 and name2 instead of a single name, and the single-word functions turn those away.
const NumberedName kWordLists[] = {
    {0, "tReportName"},
    {1, "tReportSubtitle"},
    {2, "tReportSoftwareName"},
    {3, "tReportDsgnitem"},
    {4, "tReportResultitem"},
    {5, "tReportOrgSoftwareName"},
    {6, "tDrawingZumenName"},
    {7, "tDrawingMaker"},
    {8, "tDrawingSoftwareName"},
    {9, "tDrawingZumenSyakudo"},
    {10, "tDrawingPlaceAddr"},
    {11, "tDrawingStorage"},
    {12, "tSurveySpecName"},
    {13, "tSurveyResultName"},
    {14, "tSurveyFileType"},
    {15, "tSurveyFormat"},
    {16, "tSurveySoftwareName"},
    {17, "tSurveySoftwareVersion"},
    {18, "tSurveySoftMakerName"},
    {19, "tSurveySoftMakerAddr"},
    {20, "tSurveyFileSubtitle"},
    {21, "tBoringSoft"},
    {22, "tBoringPillarSoft"},
    {23, "tBoringPillarSSoft"},
    {24, "tBoringCompName"},
    {25, "tBoringCompTEL"},
    {26, "tBoringCompReader"},
    {27, "tBoringCompDairi"},
    {28, "tBoringCompCore"},
    {29, "tBoringCompBoring"},
    {30, "tBoringConeName"},
    {31, "tBoringEngineName"},
    {32, "tBoringHammerName"},
    {33, "tBoringNRecName"},
    {34, "tBoringPumpName"},
    {35, "tBoringPicWeather"},
    {36, "tBoringPicPlace"},
    {37, "tBoringGtstTSSoftwareName"},
    {38, "tBoringGtstORGSoftwareName"},
    {39, "tBoringGtstTester"},
    {40, "tBoringTsArrPerson"},
    {41, "tBoringTsCompName"},
    {42, "tBoringOthrsSoftwareName"},
    {43, "tBoringOthrsSoftwareVersion"},
    {44, "tBoringOthrsSoftMakerName"},
    {45, "tBoringOthrsNaiyo"},
    {46, "tBoringDataColorname"},
    {47, "tBoringDataLoadPattern"},
    {48, "tBoringDataShakesway"},
    {49, "tBoringDataTestName"},
    {50, "tBoringDataRockName"},
    {51, "tBoringDataTubeName"},
    {52, "tBoringDataBitName"},
    {53, "tBoringDataMeasureInstr"},
    {54, "tBoringDataGWChk"},
    {55, "tReportFileNameJP"},
    {56, "tReportOrgFileNameJP"},
    {57, "tDrawingUserKoshuNote"},
    {58, "tDrawingSubFolder"},
    {59, "tDrawingUserZumenType"},
    {60, "tDrawingLayer"},
};

QString ConnectString(const QString& path) {
    return QStringLiteral("MS Access;DATABASE=") + basFileIO::GetShortPath(path) + QStringLiteral(";pwd=");
}

// Without a workspace the result is an empty handle and no error is raised, so a caller that wants
// to report this case has to raise one itself, as OpenTaskDatabase does.
dao::Database OpenInWorkspace(dao::Workspace workspace, const QString& path, bool readOnly) {
    if (!workspace)
        return {};
    const QString shortPath = basFileIO::GetShortPath(path);
    return workspace.OpenDatabase(shortPath, false, readOnly, ConnectString(path));
}

// The handle is replaced by an empty one after the close, so that later tests of it see that
// nothing is open. Calling it on an empty handle is harmless.
void Release(dao::Database& db) {
    if (db)
        db.Close();
    db = dao::Database();
}

// Makes a workspace for the caller, who also closes it. The second try moves the current folder of
// the whole process, so relative paths are resolved from the program folder after it. The result
// can still be empty.
dao::Workspace CreateOwnWorkspace() {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
    if (!ws) {
        // The engine looks for its files in the current folder: try once more from the program folder.
        QDir::setCurrent(mdlAppCommon::GetAppPath());
        ws = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
    }
    return ws;
}

void ShowWarning(const QString& text) { MsgBox::Show(text, MsgBox::vbExclamation, mdlAppCommon::GetTitle()); }

// One master: missing file -> warning and nothing changes; a writable open that fails falls back.
const QString kDesignMasterMissing = QStringLiteral("業務情報マスタファイルが見つかりません。");
const QString kBoringMasterMissing = QStringLiteral("ボーリング情報マスターファイルが見つかりません。");

// Warns the user when the file is not there. The deferred start calls this alone, so a missing
// master is reported at once without opening anything.
bool MasterFileFound(const QString& path, const QString& missingText) {
    if (basFileExist::PathExists(basFileIO::GetShortPath(path)))
        return true;
    ShowWarning(missingText);
    return false;
}

// True says only that the file was found: the handle may still be empty when neither way of
// opening worked. readOnlyFlag tells how the master was opened in the end, so a writable request
// that fell back comes out as read-only.
bool OpenMaster(const QString& path, bool readOnly, dao::Database& master, bool& readOnlyFlag,
                const QString& missingText) {
    // Tested before the old handle is released, so a missing file leaves a master that is already
    // open, and its flag, as they were.
    if (!MasterFileFound(path, missingText))
        return false;
    Release(master);
    master = OpenInWorkspace(S().workspace, path, readOnly);
    if (!readOnly && !master) {
        // The writable open may be refused (a write-protected file): the master is then opened read-only.
        Err::Clear();
        master = OpenInWorkspace(S().workspace, path, true);
        readOnlyFlag = true;
    } else {
        readOnlyFlag = readOnly;
    }
    // A master that is there but opens in neither way leaves the handle empty: each reader of a
    // master tests it and reads nothing from it, as the start does of a master it could not open.
    if (!master)
        Err::Clear();
    return true;
}

// An empty result stands for no open task. Without the test, "PHOTO" would become "/PHOTO", a
// folder at the root of the file system.
QString TaskSub(const char* subPath) {
    if (S().taskFolder.isEmpty())
        return QString();
    return S().taskFolder + QLatin1Char('/') + QLatin1String(subPath);
}

// Gives the name of the first entry with this number, or an empty text. Callers test for the empty
// text before they build a statement with the name.
QString FindName(const NumberedName* table, size_t count, qint32 number) {
    for (size_t i = 0; i < count; ++i)
        if (table[i].number == number)
            return QString::fromLatin1(table[i].name);
    return QString();
}

// Blanks only, as the words are typed: other white space is part of the word.
QString TrimBlanks(const QString& text) {
    // Both ends move inward over blanks: for two blanks, "a b" and one blank, begin stops at 2 and
    // end at 5, which leaves "a b" with its inner blank. A text of blanks only moves begin to the
    // end and comes out empty.
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// Only sets the pending error and shows nothing; the settings getters then return defaults and the
// setters change nothing.
void RaiseNoDatabase() { Err::Raise(kErrNoDatabase, kNoDatabase, mdlAppCommon::GetTitle()); }

// ---- settings records ----
const QString kRecordComments[] = {QString(), QStringLiteral("オプション設定"),
                                   QStringLiteral("適用要領・基準(案)設定"), QStringLiteral("作業設定")};

// Gives an empty array when no task is open, the record is absent or the read fails. The decoders
// turn that into a record of zeros, so callers need no case of their own for a missing record.
QByteArray ReadRecordBytes(qint32 kind) {
    if (!S().taskDb)
        return QByteArray();
    dao::Recordset rs =
        OpenTableRecordset(tnSYSOPTION, QString(), QStringLiteral("DataType=%1").arg(kind), QString(), false);
    QByteArray bytes;
    if (rs && !rs.Eof())
        bytes = rs.Value(QStringLiteral("DataSource")).toByteArray();
    // A record that cannot be read reads as the defaults, as a task without it does.
    Err::Clear();
    return bytes;
}

// Replaces the stored record of a kind. The delete and the write form one level, so a refused write
// never leaves the task without its record.
bool SaveRecordBytes(qint32 kind, const QByteArray& bytes) {
    // The kind also picks the comment text from kRecordComments, so it must be 1, 2 or 3.
    State& s = S();
    if (!s.taskDb || !s.workspace)
        return false;
    // The level is opened on the workspace itself and not through BeginTransaction: it stays out
    // of the depth that CloseTask commits, and a refusal shows no message. It may lie inside a
    // level the caller has open.
    if (!s.workspace.BeginTrans()) {
        // Without a level nothing is written: the stored record stays whole (see below).
        Err::Clear();
        return false;
    }
    const QString where = QStringLiteral("DataType=%1").arg(kind);
    bool ok = DeleteTableRows(tnSYSOPTION, QString(), where);
    dao::Recordset rs;
    if (ok)
        rs = OpenTableRecordset(tnSYSOPTION, QString(), where, QString(), false);
    ok = ok && rs;
    // After the delete the recordset is normally at its end and a row is added; a row that is
    // still there is edited instead, so the kind does not get a second one.
    if (ok)
        ok = rs.Eof() ? rs.AddNew() : rs.Edit();
    if (ok) {
        // The steps are chained, so the first refused value ends the write before Update; the edit
        // begun is then cancelled and the level rolled back.
        ok = rs.SetValue(QStringLiteral("DataSource"), bytes) && rs.SetValue(QStringLiteral("ID"), kind) &&
             rs.SetValue(QStringLiteral("DataType"), kind) &&
             rs.SetValue(QStringLiteral("Comments"), kRecordComments[kind]) && rs.Update();
        if (!ok)
            rs.CancelUpdate();
    }
    if (rs)
        rs.Close();
    if (ok)
        ok = s.workspace.CommitTrans();
    // Also reached when the commit itself was refused, so that the level does not stay open under
    // the caller's.
    if (!ok)
        s.workspace.Rollback();
    // The delete and the write are one level: a refused write leaves the stored record whole, and a
    // read-only task is never written (its open said so). The caller's next save tries again.
    Err::Clear();
    return ok;
}

}  // namespace

// ---- The layer's state -------------------------------------------------------------------------------

State& MainState() {
    // Made on first use and kept for the whole run. Threads without a StateScope share this one
    // object, and nothing here locks it.
    static State state;
    return state;
}

// Looked up on each call, so a State reference taken before a StateScope begins still means the
// earlier state.
State& CurrentState() { return tCurrent ? *tCurrent : MainState(); }

// Remembers the state in force before, so scopes can be nested. The given state is only pointed to
// and must outlive the scope.
StateScope::StateScope(State& state) : m_previous(tCurrent) { tCurrent = &state; }

// Puts the earlier state back; nested scopes must therefore end in reverse order and on the thread
// that made them.
StateScope::~StateScope() { tCurrent = m_previous; }

// ---- Engine and masters --------------------------------------------------------------------------

void InitDatabaseEngine(bool readCommandLine, MasterOpening masters) {
    // Whatever this state had open is dropped first, so the function can be called again. A task
    // still open is released without its settings being saved; a caller that wants them kept calls
    // CloseTask before.
    ReleaseDatabases();
    State& s = S();
    s.workspace = CreateOwnWorkspace();
    // A state that does not own its masters leaves both closed and nothing pending, so the master
    // getters return whatever handle the state already holds.
    if (s.ownsMasters) {
        if (masters == MasterOpening::Now) {
            OpenDesignMaster(true);
            OpenBoringMaster(true);
        } else {
            // A missing master is reported now, as an open would; the others wait for their first use.
            s.designPending = MasterFileFound(GetDesignMasterPath(), kDesignMasterMissing);
            s.boringPending = MasterFileFound(GetBoringMasterPath(), kBoringMasterMissing);
        }
    }
    // The flag lives in the state and ReleaseDatabases does not reset it, so a second start of the
    // engine does not read the arguments again.
    if (readCommandLine && !S().commandLineRead) {
        S().commandLineRead = true;
        ParseCommandLine(QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')));
    }
}

void ParseCommandLine(const QString& text) {
    // The main program takes no arguments.
    (void)basFileIO::StripQuotes(text);
}

dao::Workspace GetWorkspace() { return S().workspace; }

// Opens the design master of the current state. For writing, the user's own copy is asked for;
// where there is none, the path falls back to the one used for reading, and OpenMaster settles
// whether it opens writable.
void OpenDesignMaster(bool readOnly) {
    State& s = S();
    // Cleared before the open, so a master that fails to open is not tried again at each later
    // use, and a getter called during the open does not start it anew.
    s.designPending = false;
    QString path = readOnly ? QString() : mdlAppCommon::ProgramFileForWriting(QStringLiteral("Data/DsgnInfo.dat"));
    if (path.isEmpty())
        path = GetDesignMasterPath();  // no copy of its own: the original, read-only
    if (!OpenMaster(path, readOnly, s.designMaster, s.designReadOnly, kDesignMasterMissing))
        return;
    // Opening the master leads to AddMasterWordTables. Should that open the design master in turn,
    // the nested call finds the guard set and skips this step, so the calls do not go round in a
    // circle.
    if (!s.wordTableGuard) {
        s.wordTableGuard = true;
        mdlDBConvMaster::AddMasterWordTables();
        s.wordTableGuard = false;
    }
}

// Works like OpenDesignMaster, but has no word tables to add and so needs no guard.
void OpenBoringMaster(bool readOnly) {
    State& s = S();
    s.boringPending = false;
    QString path = readOnly ? QString() : mdlAppCommon::ProgramFileForWriting(QStringLiteral("Boring.dat"));
    if (path.isEmpty())
        path = GetBoringMasterPath();
    OpenMaster(path, readOnly, s.boringMaster, s.boringReadOnly, kBoringMasterMissing);
}

// Also withdraws a pending open: a master closed before its first use stays closed until it is
// opened explicitly, and the getters return an empty handle.
void CloseDesignMaster() {
    State& s = S();
    s.designPending = false;
    Release(s.designMaster);
    s.designReadOnly = false;
}

void CloseBoringMaster() {
    State& s = S();
    s.boringPending = false;
    Release(s.boringMaster);
    s.boringReadOnly = false;
}

// The first use of a deferred master opens it here, read-only. The handle may be empty, so callers
// test it before use.
dao::Database GetDesignMasterDatabase() {
    OpenPendingMasters();
    return S().designMaster;
}

dao::Database GetBoringMasterDatabase() {
    OpenPendingMasters();
    return S().boringMaster;
}

// The flag is set by the open, so a deferred master has to be opened before the flag means
// anything.
bool IsDesignMasterReadOnly() {
    OpenPendingMasters();
    return S().designReadOnly;
}

// Opens the masters that InitDatabaseEngine only checked for. Each open clears its own pending
// flag whatever comes of it, so the work is done once and later calls return at the first test.
void OpenPendingMasters() {
    State& s = S();
    if (!s.designPending && !s.boringPending)
        return;
    // The caller asked for a master, not for the outcome of opening it: its pending error stays.
    const Err::Record pending = Err::Take();
    if (s.designPending)
        OpenDesignMaster(true);
    if (s.boringPending)
        OpenBoringMaster(true);
    // What opening the pending masters met is told by their own opens; the caller's pending error is
    // put back below.
    Err::Clear();
    // Raised again only when there was an error before the call; otherwise the caller finds none
    // pending.
    if (pending.Number)
        Err::Raise(pending.Number, pending.Description, pending.Source, pending.HelpFile, pending.HelpContext);
}

// Lets a caller learn whether a master still waits for its first use without causing the open,
// which the getters would.
bool AreMastersPending() { return S().designPending || S().boringPending; }

// The masters are read from the user's copy once one was written (the program folder is only read).
QString GetDesignMasterPath() { return mdlAppCommon::ProgramFileForReading(QStringLiteral("Data/DsgnInfo.dat")); }
QString GetBoringMasterPath() { return mdlAppCommon::ProgramFileForReading(QStringLiteral("Boring.dat")); }
QString GetSurveyMasterPath() { return mdlAppCommon::ProgramFileForReading(QStringLiteral("Survey.dat")); }

// Drops everything the state holds without committing levels or saving settings, unlike CloseTask.
// The task database is closed before its run lock is let go, so no import can take the folder
// while the file is still open here. The masters and the conversion hook are touched only by the
// state that owns them.
void ReleaseDatabases() {
    State& s = S();
    if (s.ownsMasters) {
        CloseDesignMaster();
        CloseBoringMaster();
    }
    Release(s.taskDb);
    s.taskLock.Release();
    if (s.workspace)
        s.workspace.Close();
    s.workspace = dao::Workspace();
    s.taskFolder.clear();
    s.taskReadOnly = false;
    s.depth = 0;
    CloseSoftInfoDatabase();
    if (s.ownsMasters)
        mdlStringConv::SetAutoConvertHook({});
}

// ---- Transactions ------------------------------------------------------------------------------------

bool BeginTransaction() {
    State& s = S();
    if (!s.workspace)
        return false;
    if (!s.workspace.BeginTrans()) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    // Counts the levels opened through this function; CloseTask commits that many. A failed begin
    // is not counted, so the depth matches the levels really open.
    ++s.depth;
    return true;
}

// Commits the innermost counted level. Without one it returns false and shows nothing.
bool CommitTransaction() {
    State& s = S();
    if (!s.workspace || s.depth <= 0)
        return false;
    // A refused commit leaves the depth as it was: the level still counts as open and the caller
    // can roll it back, as EndMasterWrite does.
    if (!s.workspace.CommitTrans()) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    --s.depth;
    return true;
}

// Undoes the innermost counted level only; levels around it stay open. As with the commit, a
// refusal shows the error and leaves the depth unchanged.
bool RollbackTransaction() {
    State& s = S();
    if (!s.workspace || s.depth <= 0)
        return false;
    if (!s.workspace.Rollback()) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    --s.depth;
    return true;
}

qint32 GetTransactionDepth() { return S().depth; }

// ---- Software table ----------------------------------------------------------------------------------

namespace {

// Opens the software list on first use and keeps it until CloseSoftInfoDatabase. A list that is
// missing or does not open is looked for again at the next call. It works before
// InitDatabaseEngine too, through the engine's default workspace.
bool OpenSoftInfo() {
    State& s = S();
    if (s.softInfo)
        return true;
    const QString path = mdlAppCommon::ProgramFileForReading(QStringLiteral("Data/SoftInfo.dat"));
    if (!basFileExist::FileExists(path))
        return false;
    dao::Workspace ws = s.workspace ? s.workspace : dao::DBEngine::DefaultWorkspace();
    s.softInfo = OpenInWorkspace(ws, path, true);
    // A link list that cannot be opened is as one not installed: the links are optional.
    if (!s.softInfo)
        Err::Clear();
    return bool(s.softInfo);
}

}  // namespace

// Builds the text from the parts the bit mask asks for, in the order maker, name, version. With
// maker "A", name "B", version "1" and a blank as separator the result is "A B 1"; with
// ReplaceSpace on and the default replacement it is "A_B_1". An extension without an entry gives
// an empty text.
QString GetSoftwareText(const QString& extension, qint32 parts) {
    if (!OpenSoftInfo())
        return QString();
    QStringList fields;
    if (parts & spMaker)
        fields << QStringLiteral("[SoftwareMaker]");
    if (parts & spName)
        fields << QStringLiteral("[SoftwareName]");
    if (parts & spVersion)
        fields << QStringLiteral("[SoftwareVersion]");
    // With no part asked for, "*" keeps the statement valid; no field is read then and the text
    // comes out empty.
    const QString list = fields.isEmpty() ? QStringLiteral("*") : fields.join(QLatin1Char(','));
    // Of several enabled entries for the extension, the one with the lowest id counts. The
    // extension is bound in upper case, without its dot.
    dao::Recordset rs = S().softInfo.OpenRecordset(
        QStringLiteral("SELECT %1 FROM tSoftwareInfo WHERE [Enabled] <> 0 AND [FileExt] = ? ORDER BY [id] LIMIT 1")
            .arg(list),
        {extension.toUpper()}, dao::dbOpenSnapshot);
    QString maker, name, version;
    if (rs && !rs.Eof()) {
        if (parts & spMaker)
            maker = FieldToText(rs.Value(QStringLiteral("SoftwareMaker")));
        if (parts & spName)
            name = FieldToText(rs.Value(QStringLiteral("SoftwareName")));
        if (parts & spVersion)
            version = FieldToText(rs.Value(QStringLiteral("SoftwareVersion")));
    }
    // No readable link list means no name from it: the table of file kinds and the desktop are asked next.
    Err::Clear();
    const QString key = basRegCtrl2::kAppKey;
    const QString section = QStringLiteral("SoftInfo");
    const QString separator =
        basRegCtrl2::GetRegSetting(key, section, QStringLiteral("Separator"), QStringLiteral(" ")).toString();
    const bool replaceSpace =
        VbVal::ValOf(basRegCtrl2::GetRegSetting(key, section, QStringLiteral("ReplaceSpace"), 0)) != 0;
    QString text = maker;
    // Empty parts are skipped together with their separator, so a missing name gives "A 1" and not
    // two separators in a row.
    for (const QString& part : {name, version}) {
        if (part.isEmpty())
            continue;
        if (!text.isEmpty())
            text += separator;
        text += part;
    }
    // Done after the parts are joined, so blanks used as the separator are replaced as well as
    // those inside a name.
    if (replaceSpace) {
        const QString replacement =
            basRegCtrl2::GetRegSetting(key, section, QStringLiteral("ReplaceText"), QStringLiteral("_")).toString();
        text.replace(QLatin1Char(' '), replacement);
    }
    return TrimBlanks(text);
}

// Asks three sources in turn and takes the first that is not empty: the software list, the
// built-in table of file kinds, then the desktop's description of the file.
QString GetFileSoftwareName(const QString& path, qint32 parts) {
    if (path.isEmpty())
        return QString();
    const QString name = basFileIO::GetFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only what follows the last dot counts: "plan.v2.dwg" gives "dwg". A name without a dot gives
    // an empty extension.
    const QString extension = dot >= 0 ? name.mid(dot + 1) : QString();
    const QString text = GetSoftwareText(extension, parts);
    if (!text.isEmpty())
        return text;
    const QString kind = FileKindSoftware::TextOf(extension);
    if (!kind.isEmpty())
        return kind;
    // A desktop description of another kind of file is never taken: the text stays empty instead.
    return TrimBlanks(basFileIO::GetFileKindName(path));
}

// Goes through the enabled entries in id order and returns the first program that is present on
// this machine, so an entry for a program that is not installed does not hide a later one.
QString GetLinkedApplication(const QString& extension) {
    if (!OpenSoftInfo())
        return QString();
    dao::Recordset rs = S().softInfo.OpenRecordset(
        QStringLiteral("SELECT [FileName] FROM tSoftwareInfo WHERE [Enabled] <> 0 AND [FileExt] = ? ORDER BY [id]"),
        {extension.toUpper()}, dao::dbOpenSnapshot);
    QString found;
    for (; rs && !rs.Eof(); rs.MoveNext()) {
        const QString program = FieldToText(rs.Value(QStringLiteral("FileName"))).trimmed();
        if (basFileExist::FileExists(program)) {
            found = program;
            break;
        }
    }
    // No readable link list means no linked program: the caller then opens the file through the desktop.
    Err::Clear();
    return found;
}

void CloseSoftInfoDatabase() { Release(S().softInfo); }

// ---- Task folder -------------------------------------------------------------------------------------

bool CreateTaskFolder(const QString& folder) {
    // Raises the error and shows it at once, then gives the false that the function returns.
    auto fail = [](long number, const QString& text) {
        Err::Raise(number, text, mdlAppCommon::GetTitle());
        basErrTrap::ShowErrorMessage();
        return false;
    };
    const QString root = PathRule::RemoveTrailingSeparators(folder);
    // A false from CreateFolderTree alone is no failure: it is enough that the folder is there
    // afterwards.
    if (!basFileIO::CreateFolderTree(root) && !basFileExist::FolderExists(root))
        return fail(76, QStringLiteral("パスが見つかりません。"));
    // Parents stand before their children because mkdir makes only one level: "REPORT/ORG" needs
    // "REPORT" first.
    static const char* const kSubFolders[] = {"REPORT",    "REPORT/ORG", "DRAWING",  "PHOTO",
                                              "PHOTO/PIC", "PHOTO/DRA",  "PHOTO/FIG"};
    for (const char* sub : kSubFolders) {
        // mkdir also returns false for a folder that exists, so a target that already holds one of
        // these sub-folders is refused and not mixed with the new task.
        if (!QDir(root).mkdir(QLatin1String(sub)))
            return fail(75, QStringLiteral("指定されたファイルを上書きできません。\r\n"
                                           "他のアプリケーションで使われているか、読み取り専用です。"));
    }
    const QString appPath = mdlAppCommon::GetAppPath();
    const QString copies[][2] = {{QStringLiteral("design.tpl"), TaskFiles::DatabaseName()},
                                 {QStringLiteral("photo.tpl"), TaskFiles::PhotoDatabaseName()}};
    // A missing template ends the work with error 53, a target that is already there with error
    // 75, since QFile::copy does not overwrite.
    for (const auto& copy : copies) {
        const QString source = appPath + QLatin1Char('/') + copy[0];
        const QString target = root + QLatin1Char('/') + copy[1];
        if (!basFileExist::FileExists(source))
            return fail(53, QStringLiteral("ファイルが見つかりません。"));
        // Never over an existing file: the folder may hold a task whose empty sub-folders were removed.
        if (!QFile::copy(source, target))
            return fail(75, QStringLiteral("指定されたファイルを上書きできません。\r\n"
                                           "他のアプリケーションで使われているか、読み取り専用です。"));
        // The copies carry the moment of creation, not the template's date.
        QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
        const QDateTime now = QDateTime::currentDateTime();
        basFileTime::SetFileTimes(target, now, now, now);
    }
    return true;
}

QString GetTaskFolder() { return S().taskFolder; }

// Checks that the folder is there, not the file in it: the path can name a database that does not
// exist. Without a task, or once its folder is gone, the text is empty.
QString GetTaskDatabasePath() {
    const QString folder = S().taskFolder;
    if (folder.isEmpty() || !basFileExist::FolderExists(folder))
        return QString();
    return TaskFiles::DatabaseIn(folder);
}

QString GetPhotoDatabasePath() {
    const QString folder = S().taskFolder;
    if (folder.isEmpty() || !basFileExist::FolderExists(folder))
        return QString();
    return TaskFiles::PhotoDatabaseIn(folder);
}

// These getters only join names to the task folder: they neither create the sub-folder nor check
// for it, and give an empty text while no task is open.
QString GetPhotoFolder() { return TaskSub("PHOTO"); }
QString GetPhotoPicFolder() { return TaskSub("PHOTO/PIC"); }
QString GetPhotoDraFolder() { return TaskSub("PHOTO/DRA"); }
QString GetPhotoFigFolder() { return TaskSub("PHOTO/FIG"); }
QString GetReportFolder() { return TaskSub("REPORT"); }
QString GetReportOrgFolder() { return TaskSub("REPORT/ORG"); }
QString GetDrawingFolder() { return TaskSub("DRAWING"); }
QString GetSurveyFolder() { return TaskSub("SURVEY"); }
QString GetSurveyDocFolder() { return TaskSub("SURVEY/DOC"); }
QString GetSurveyKitenFolder() { return TaskSub("SURVEY/KITEN"); }
QString GetSurveyKitenWorkFolder() { return TaskSub("SURVEY/KITEN/WORK"); }
QString GetSurveyKitenDataFolder() { return TaskSub("SURVEY/KITEN/DATA"); }
QString GetSurveyKitenOthrsFolder() { return TaskSub("SURVEY/KITEN/OTHRS"); }
QString GetSurveySuijunFolder() { return TaskSub("SURVEY/SUIJUN"); }
QString GetSurveySuijunWorkFolder() { return TaskSub("SURVEY/SUIJUN/WORK"); }
QString GetSurveySuijunDataFolder() { return TaskSub("SURVEY/SUIJUN/DATA"); }
QString GetSurveySuijunOthrsFolder() { return TaskSub("SURVEY/SUIJUN/OTHRS"); }
QString GetSurveyChikeiFolder() { return TaskSub("SURVEY/CHIKEI"); }
QString GetSurveyChikeiWorkFolder() { return TaskSub("SURVEY/CHIKEI/WORK"); }
QString GetSurveyChikeiDataFolder() { return TaskSub("SURVEY/CHIKEI/DATA"); }
QString GetSurveyChikeiOthrsFolder() { return TaskSub("SURVEY/CHIKEI/OTHRS"); }
QString GetSurveyRosenFolder() { return TaskSub("SURVEY/ROSEN"); }
QString GetSurveyRosenWorkFolder() { return TaskSub("SURVEY/ROSEN/WORK"); }
QString GetSurveyRosenDataFolder() { return TaskSub("SURVEY/ROSEN/DATA"); }
QString GetSurveyRosenOthrsFolder() { return TaskSub("SURVEY/ROSEN/OTHRS"); }
QString GetSurveyKasenFolder() { return TaskSub("SURVEY/KASEN"); }
QString GetSurveyKasenWorkFolder() { return TaskSub("SURVEY/KASEN/WORK"); }
QString GetSurveyKasenDataFolder() { return TaskSub("SURVEY/KASEN/DATA"); }
QString GetSurveyKasenOthrsFolder() { return TaskSub("SURVEY/KASEN/OTHRS"); }
QString GetSurveyYouchiFolder() { return TaskSub("SURVEY/YOUCHI"); }
QString GetSurveyYouchiWorkFolder() { return TaskSub("SURVEY/YOUCHI/WORK"); }
QString GetSurveyYouchiDataFolder() { return TaskSub("SURVEY/YOUCHI/DATA"); }
QString GetSurveyYouchiOthrsFolder() { return TaskSub("SURVEY/YOUCHI/OTHRS"); }
QString GetBoringFolder() { return TaskSub("BORING"); }
QString GetBoringDataFolder() { return TaskSub("BORING/DATA"); }
QString GetBoringLogFolder() { return TaskSub("BORING/LOG"); }
QString GetBoringDraFolder() { return TaskSub("BORING/DRA"); }
QString GetBoringPicFolder() { return TaskSub("BORING/PIC"); }
QString GetBoringTestFolder() { return TaskSub("BORING/TEST"); }
QString GetBoringTestOrgFolder() { return TaskSub("BORING/TEST/ORG"); }
QString GetBoringTestPicFolder() { return TaskSub("BORING/TEST/TESTPIC"); }
QString GetBoringOthrsFolder() { return TaskSub("BORING/OTHRS"); }

// ---- Task tables by number -------------------------------------------------------------------------

QString GetTaskTableName(qint32 table) { return FindName(kTaskTables, std::size(kTaskTables), table); }

dao::Database GetTaskDatabase() { return S().taskDb; }
bool IsTaskReadOnly() { return S().taskReadOnly; }

// Builds a SELECT over a numbered task table. The fields, condition and order go into the
// statement as SQL text, so values belong in params, bound to the question marks of the condition.
// An unknown number gives an empty recordset with no error raised, while a missing task database
// raises error 91.
dao::Recordset OpenTableRecordset(qint32 table, const QString& fields, const QString& where, const QString& orderBy,
                                  bool seeChanges, const dao::Params& params) {
    const QString name = GetTaskTableName(table);
    if (name.isEmpty())
        return {};
    QString sql = fields.isEmpty() ? QStringLiteral("SELECT * FROM ") + name
                                   : QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM ") + name;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    dao::Database db = S().taskDb;
    if (!db) {
        Err::Raise(91, QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"),
                   mdlAppCommon::GetTitle());
        return {};
    }
    return db.OpenRecordset(sql, params, dao::dbOpenDynaset, seeChanges ? dao::dbSeeChanges : 0);
}

// An empty condition deletes all rows of the table. An unknown table number counts as success,
// since there is nothing to delete; a missing task database raises error 91 and returns false.
bool DeleteTableRows(qint32 table, const QString& what, const QString& where, const dao::Params& params) {
    (void)what;  // whole rows are deleted whatever the field list says
    const QString name = GetTaskTableName(table);
    if (name.isEmpty())
        return true;
    QString sql = QStringLiteral("DELETE FROM ") + name;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    dao::Database db = S().taskDb;
    if (!db) {
        Err::Raise(91, QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"),
                   mdlAppCommon::GetTitle());
        return false;
    }
    return db.Execute(sql, params, 0);
}

qint32 CountRecords(dao::Database database, const QString& tableName, const QString& where, const QString& orderBy,
                    const dao::Params& params) {
    if (!database)
        return 0;
    // The alias is the name the count is read back by below, so the two must stay the same. The
    // table name and the condition go in as SQL text.
    QString sql = QStringLiteral("SELECT COUNT(*) AS [poipoipoi] FROM ") + tableName;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    dao::Recordset rs = database.OpenRecordset(sql, params, dao::dbOpenSnapshot);
    qint32 count = 0;
    if (rs && !rs.Eof())
        count = FieldToLong(rs.Value(QStringLiteral("poipoipoi")));
    // A table that cannot be counted counts 0, as an empty one; callers that must tell the two apart
    // open it themselves.
    Err::Clear();
    return count;
}

// Gives the highest value of the field plus one: 7 gives 8, and an empty table 1. Nothing is
// reserved, so the row has to be written before the next call or the same number comes again, and
// the number of a deleted last row is given out anew.
qint32 GetNextId(dao::Database database, const QString& tableName, const QString& fieldName) {
    if (!database)
        return 1;
    dao::Recordset rs =
        database.OpenRecordset(QStringLiteral(" SELECT %1 FROM %2 ORDER BY %1 DESC LIMIT 1;").arg(fieldName, tableName),
                               {}, dao::dbOpenSnapshot);
    if (!rs || rs.Eof())
        return 1;
    // The statement may need the name in brackets, but the recordset knows the column without
    // them: "[ID]" is read back as "ID".
    return FieldToLong(rs.Value(UnbracketName(fieldName))) + 1;
}

int BeginEdit() { return 0; }
int EndEdit() { return 0; }

// Takes off one pair of brackets and the blanks around and inside it: " [ ID ] " gives "ID". A
// name without brackets, or just "[]", comes back exactly as it was given, blanks included.
QString UnbracketName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.size() > 2 && trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')))
        return trimmed.mid(1, trimmed.size() - 2).trimmed();
    return name;
}

QString FieldToText(const QVariant& value) {
    if (dao::IsNull(value))
        return QString();
    // Handled apart because QVariant would write "true" and "false" in lower case.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

// Turns a field's value into a 32-bit number without ever failing: null, a type not listed here, a
// value that is not finite and one out of range all give 0. A caller that must tell these from a
// real 0 has to look at the value itself.
qint32 FieldToLong(const QVariant& value) {
    if (dao::IsNull(value))
        return 0;
    double number = 0;
    switch (value.typeId()) {
    // True becomes -1, as in Visual Basic, so test the result against 0 and not against 1.
    case QMetaType::Bool: return value.toBool() ? -1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar: number = value.toDouble(); break;
    case QMetaType::QString: number = VbVal::Val(value.toString()); break;
    default: return 0;
    }
    if (!std::isfinite(number))
        return 0;
    const double rounded = std::nearbyint(number);  // the default rounding mode rounds half to even
    // Tested after the rounding, since the rounded value is what must fit: 2147483647.4 still
    // passes, 2147483647.6 gives 0. A cast of a value out of range would be undefined. Halves go
    // to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    if (rounded < -2147483648.0 || rounded > 2147483647.0)
        return 0;
    return static_cast<qint32>(rounded);
}

// ---- Opening and closing a task ----------------------------------------------------------------

namespace {
// One text for the whole process, not one per state: the next OpenTask of another state clears or
// replaces it, so it is read right after the open that failed.
QString& OpenRefusalText() {
    static QString text;
    return text;
}
}  // namespace

QString RefusedAtOpen() { return OpenRefusalText(); }

// Opens a task in fixed steps: the old task is closed, an unfinished import is refused, a
// broken-off replace is recovered, the database is opened and upgraded, and the settings are
// loaded last. A false return leaves no task open in this state. Where the task was refused
// because of a run, RefusedAtOpen has the text for the user; the other failures leave that text
// empty.
bool OpenTask(const QString& folder) {
    CloseTask();
    OpenRefusalText().clear();
    State& s = S();
    const QString root = PathRule::RemoveTrailingSeparators(folder);
    if (!basFileExist::FolderExists(root) || !basFileExist::FileExists(TaskFiles::DatabaseIn(root)))
        return false;
    // An import into a new task that never ended left a task that only looks whole.
    if (ImportJournal::IsIncomplete(root)) {
        OpenRefusalText() = ImportJournal::IncompleteTaskMessage();
        return false;
    }
    // A replace that died is finished or rolled back before anything reads the task, by an open that
    // has the task alone; a task a live import holds is not opened (the refusal names the run). The
    // hold taken here lasts until the close, so that no import writes into the task meanwhile; it
    // goes with a failed open.
    ImportJournal::OpenHold held;
    if (!ImportJournal::RecoverAtOpen(root, held)) {
        OpenRefusalText() = ImportJournal::RefusedAtOpen();
        return false;
    }
    // Set before the open because OpenTaskDatabase takes its path from it. The settings go back to
    // defaults here, so nothing of the previous task shows through.
    s.taskFolder = root;
    s.options = TaskOptions();
    s.standards = AppliedStandards();
    s.work = WorkSettings();
    s.workStored = WorkSettings();
    if (!OpenTaskDatabase()) {
        CloseTask();
        // CloseTask returns at once when no database is open, so the folder has to be cleared here
        // as well.
        s.taskFolder.clear();
        return false;
    }
    // The upgrade is all or nothing: a failed step rolls every step back and the task stays closed.
    // Every step decides by the schema alone, so a schema the upgrade once left as it was is current:
    // it is not looked through again while the program runs.
    const QByteArray schema = s.taskDb.SchemaText();
    // An empty schema text is never looked up nor remembered, so in that case the upgrade runs.
    bool upgraded = !schema.isEmpty() && CurrentSchemas().Holds(schema);
    if (!upgraded) {
        upgraded = BeginTransaction();
        if (upgraded) {
            upgraded = mdlDBConvDesign::ConvertDesignDatabase(s.taskDb);
            if (upgraded)
                upgraded = CommitTransaction();
            else
                RollbackTransaction();
        }
        // Remembered only when the upgrade changed nothing. A task that was really upgraded has
        // another text now, and that text enters the memo at a later open that finds nothing left
        // to do.
        if (upgraded && !schema.isEmpty() && s.taskDb.SchemaText() == schema)
            CurrentSchemas().Add(schema);
    }
    if (!upgraded) {
        Err::Clear();  // the upgrade's engine error is said by the warning below, in the user's terms
        ShowWarning(QStringLiteral("業務データファイルを現在の形式に更新できませんでした。\r\n"
                                   "業務データを開くことができません。"));
        // Nothing of this task was loaded: release it without saving any record.
        s.depth = 0;
        s.taskFolder.clear();
        Release(s.taskDb);
        return false;
    }
    // Until here the hold is a local, so the failed returns above give it up by themselves; from
    // now on the state keeps it.
    s.taskLock = std::move(held);
    // Both copies get the value just read, so a later save writes nothing until the options really
    // change.
    s.options = s.optionsStored = ReadTaskOptions();
    s.standards = s.standardsStored = ReadAppliedStandards();
    // Writes the record at once when a code had to be replaced. If the write is refused, as for a
    // read-only task, the corrected codes still hold in memory and the save is tried again at the
    // close.
    NormalizeAppliedStandards();
    if (s.ownsMasters)
        mdlStringConv::SetAutoConvertHook(&IsAutoConvertOn);
    return true;
}

// Ends the task in the order its parts need: commit, save the settings, close the database, let go
// of the run lock. Does nothing when no task database is open.
void CloseTask() {
    State& s = S();
    if (!s.taskDb)
        return;
    // The number is copied because CommitTransaction lowers the depth while the loop runs. The
    // copy also bounds the loop when a commit is refused and the depth stays where it is.
    const qint32 open = s.depth;
    for (qint32 i = 0; i < open; ++i)
        CommitTransaction();
    // Must come before the database is released, since the saves write through it, and after the
    // commits, so that the settings do not fall into a level left open.
    SaveTaskOptions();
    SaveAppliedStandards();
    s.depth = 0;
    s.taskFolder.clear();
    Release(s.taskDb);
    // Let go only after the database is closed, so that an import waiting for the folder finds no
    // open file of this task.
    s.taskLock.Release();
    if (s.ownsMasters)
        mdlStringConv::SetAutoConvertHook({});
}

// Opens the database of the folder in s.taskFolder, which must be set before. A failure is shown
// to the user here, so callers only need to clean up.
bool OpenTaskDatabase() {
    State& s = S();
    const QString path = basFileIO::GetShortPath(TaskFiles::DatabaseIn(s.taskFolder));
    if (!basFileExist::FileExists(path)) {
        ShowWarning(QStringLiteral("業務データファイルが見つかりません。"));
        basErrTrap::ShowErrorMessage();
        return false;
    }
    Release(s.taskDb);
    // Decided before the open: the answer picks the way of opening, and IsTaskReadOnly reports it
    // afterwards.
    s.taskReadOnly = IsWriteProtectedDatabase(path);
    s.taskDb = OpenInWorkspace(s.workspace, path, s.taskReadOnly);
    if (!s.taskDb) {
        // With no workspace nothing has raised an error yet, so one is raised here to give the
        // message below its text.
        if (!s.workspace)
            Err::Raise(91, QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"),
                       mdlAppCommon::GetTitle());
        basErrTrap::ShowErrorMessage();
        return false;
    }
    return true;
}

TaskOptions GetTaskOptions() {
    if (!S().taskDb) {
        RaiseNoDatabase();
        return {};
    }
    return S().options;
}

// Changes the options in memory only; they reach the file through SaveTaskOptions, at the latest
// when CloseTask calls it.
void SetTaskOptions(const TaskOptions& options) {
    if (!S().taskDb) {
        RaiseNoDatabase();
        return;
    }
    S().options = options;
}

AppliedStandards GetAppliedStandards() {
    if (!S().taskDb) {
        RaiseNoDatabase();
        return {};
    }
    return S().standards;
}

void GetAppliedStandards(AppliedStandards& out) { out = GetAppliedStandards(); }

// Unlike the task options, the standards are written at once. They are stored as given; the codes
// are checked against their lists only when a task is opened.
void SetAppliedStandards(const AppliedStandards& standards) {
    if (!S().taskDb) {
        RaiseNoDatabase();
        return;
    }
    S().standards = standards;
    SaveAppliedStandards();
}

WorkSettings GetWorkSettings() {
    if (!S().taskDb) {
        RaiseNoDatabase();
        return {};
    }
    return S().work;
}

// Writes at once, and only when the values differ from those this state last wrote.
void SetWorkSettings(const WorkSettings& settings) {
    if (!S().taskDb) {
        RaiseNoDatabase();
        return;
    }
    S().work = settings;
    SaveWorkSettings();
}

// The numbers 1 to 3 are the DataType under which each record lies in tSYSOPTION; the Save
// functions below must use the same ones.
TaskOptions ReadTaskOptions() { return TaskSettingsBytes::ToTaskOptions(ReadRecordBytes(1)); }
AppliedStandards ReadAppliedStandards() { return TaskSettingsBytes::ToAppliedStandards(ReadRecordBytes(2)); }
WorkSettings ReadWorkSettings() { return TaskSettingsBytes::ToWorkSettings(ReadRecordBytes(3)); }

namespace {

// A record written only when this state changed it since it last read or wrote it; the file is not
// looked at, so a record another run wrote meanwhile stays unless this one changed it too.
template <typename Record>
void SaveChanged(qint32 kind, const Record& record, Record& stored) {
    // The stored copy is brought up to date only after a successful write, so a refused record
    // still counts as changed and the next save tries it again.
    if (S().taskDb && !(record == stored) && SaveRecordBytes(kind, TaskSettingsBytes::ToBytes(record)))
        stored = record;
}

}  // namespace

void SaveTaskOptions() { SaveChanged(1, S().options, S().optionsStored); }

void SaveAppliedStandards() { SaveChanged(2, S().standards, S().standardsStored); }

void SaveWorkSettings() { SaveChanged(3, S().work, S().workStored); }

// Brings codes outside their lists to a known edition and saves only when something changed, so
// opening a sound task writes nothing. A task without a record starts from zeros and gets a full
// set here. The result is true even when the save was refused.
bool NormalizeAppliedStandards() {
    AppliedStandards& a = S().standards;
    const AppliedStandards before = a;
    a = StandardCode::Normalized(a);
    if (!(a == before))
        SaveAppliedStandards();
    return true;
}

// These single getters give 0 when no task is open and raise no error, whereas GetAppliedStandards
// raises one. Zero is no code of any edition.
qint32 GetStandardIndexD() { return S().taskDb ? S().standards.IndexD : 0; }
qint32 GetStandardPhoto() { return S().taskDb ? S().standards.Photo : 0; }
qint32 GetStandardDrawing() { return S().taskDb ? S().standards.Drawing : 0; }
qint32 GetStandardSurvey() { return S().taskDb ? S().standards.Survey : 0; }
qint32 GetStandardBoring() { return S().taskDb ? S().standards.Boring : 0; }
qint32 GetStandardDrawingS() { return 0; }
qint32 GetStandardDrawingF() { return 0; }
void GetStandardIndexC() {}

// The program's setting comes first: 0 there turns the conversion off for all tasks. When it is
// on, the open task's own switch can still turn it off, but a task cannot turn it on against the
// program's setting.
bool IsAutoConvertOn() {
    const QVariant setting =
        basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"), QStringLiteral("AutoConvert"), 1);
    if (VbVal::ValOf(setting) == 0)
        return false;
    if (S().taskDb)
        return S().options.AutoConvertCurrentOff == 0;
    return true;
}

namespace {

// The applied standards the task database holds; the engine's error, when the reading fails, is left
// pending.
AppliedStandards StandardsIn(dao::Database& db) {
    // Stays all zeros when the record is missing or cannot be read. The codes come back as stored,
    // without being normalised.
    AppliedStandards result;
    dao::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT * FROM tSYSOPTION WHERE DataType=2"), {}, dao::dbOpenSnapshot);
    if (rs && !rs.Eof())
        result = TaskSettingsBytes::ToAppliedStandards(rs.Value(QStringLiteral("DataSource")).toByteArray());
    if (rs)
        rs.Close();
    return result;
}

}  // namespace

// Reads the standards of a task that need not be the open one. It works in a workspace of its own
// and opens read-only, so the current state, its transactions and the file stay untouched. A
// failure is shown and gives zeros.
AppliedStandards ReadTaskStandards(const QString& folder) {
    AppliedStandards result;
    dao::Workspace ws = CreateOwnWorkspace();
    if (!ws) {
        basErrTrap::ShowErrorMessage();
        return result;
    }
    const QString path = TaskFiles::DatabaseIn(PathRule::RemoveTrailingSeparators(folder));
    dao::Database db = OpenInWorkspace(ws, path, true);
    if (db) {
        result = StandardsIn(db);
        db.Close();
    }
    // Tested after the close, so an error from the open and one from the reading are both shown
    // here.
    if (Err::Number())
        basErrTrap::ShowErrorMessage();
    ws.Close();
    return result;
}

// Reads from a database the caller already has open and leaves it open. An error already pending
// before the call would be shown here as well.
AppliedStandards ReadTaskStandards(dao::Database& db) {
    const AppliedStandards result = StandardsIn(db);
    if (Err::Number())
        basErrTrap::ShowErrorMessage();
    return result;
}

ImportJournal::OpenHold CloseTaskKeepingHold() {
    // Taken out of the state first: CloseTask then has nothing to release, and the folder stays
    // held without a gap until the caller drops the returned hold.
    ImportJournal::OpenHold hold = std::move(S().taskLock);
    CloseTask();
    return hold;
}

// ---- Word lists --------------------------------------------------------------------------------------

QString GetWordListTableName(qint32 list) { return FindName(kWordLists, std::size(kWordLists), list); }

// Puts the separator before each word, not between them: "A" and "B" with "|" give "|A|B". An
// empty list gives the separator alone, while an empty text means the list could not be read or is
// one of the two pair lists.
QString GetWordList(qint32 list, const QString& separator) {
    if (list == wlDrawingSubFolder || list == wlDrawingUserZumenType)
        return QString();
    const QString table = GetWordListTableName(list);
    dao::Database db = GetDesignMasterDatabase();
    if (table.isEmpty() || !db)
        return QString();
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT [Name] FROM %1 ORDER BY [viewno];").arg(table), {},
                                         dao::dbOpenSnapshot);
    if (!rs) {
        basErrTrap::ShowErrorMessage();
        return QString();
    }
    QString text;
    for (; !rs.Eof(); rs.MoveNext())
        text += separator + FieldToText(rs.Value(QStringLiteral("Name")));
    return rs.RecordCount() == 0 ? separator : text;
}

namespace {

// True when the list holds the word in column (the layer's text comparison folds case and width).
bool ListHolds(const QString& table, const QString& column, const QString& word) {
    // The table and column names go into the statement as text, so they come from the program's
    // own lists; only the word is bound as a value.
    dao::Database db = GetDesignMasterDatabase();
    if (!db)
        return false;
    const QVariant count =
        db.ScalarValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [%2] = ?").arg(table, column), {word});
    // A list that cannot be read holds no word: the caller then offers to add it, as to an empty list.
    Err::Clear();
    return FieldToLong(count) > 0;
}

// Reopens the design master writable and opens a counted level for one write.
bool BeginMasterWrite() {
    // The handle is replaced here, so writers use S().designMaster afterwards and not a handle
    // fetched earlier. A master that only opens read-only does not stop the call; the refused
    // write then ends in EndMasterWrite. Each successful begin needs one EndMasterWrite.
    CloseDesignMaster();
    OpenDesignMaster(false);
    return BeginTransaction();
}

// Commits and returns to the read-only master; on failure rolls back and shows the error, and the
// master stays open as it was reopened.
bool EndMasterWrite(bool ok) {
    if (ok && CommitTransaction()) {
        CloseDesignMaster();
        OpenDesignMaster(true);
        return true;
    }
    // The write's error is set aside before the rollback, which could replace it, and raised again
    // so that the user is told the reason of the failed write.
    const Err::Record pending = Err::Take();
    RollbackTransaction();
    if (pending.Number)
        Err::Raise(pending.Number, pending.Description, pending.Source, pending.HelpFile, pending.HelpContext);
    basErrTrap::ShowErrorMessage();
    return false;
}

}  // namespace

// Adds a word at the end of a single-word list of the design master. False covers both a word that
// was not needed (blank or already there) and a write that failed; only the failure shows a
// message.
bool AddWordListItem(qint32 list, const QString& word) {
    const QString trimmed = TrimBlanks(word);
    if (trimmed.isEmpty())
        return false;
    if (list == wlDrawingSubFolder || list == wlDrawingUserZumenType)
        return false;
    const QString table = GetWordListTableName(list);
    if (table.isEmpty() || !GetDesignMasterDatabase())
        return false;
    // Checked on the master as it stands, before it is reopened for writing, so a known word costs
    // no reopening.
    if (ListHolds(table, QStringLiteral("name"), trimmed))
        return false;
    if (!BeginMasterWrite())
        return false;
    dao::Recordset rs =
        S().designMaster.OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY [viewno];").arg(table));
    bool ok = bool(rs);
    if (ok) {
        // The count is taken before AddNew, so in a list numbered from 1 without gaps the word
        // goes last: after 12 words it gets 13.
        const long count = rs.RecordCount();
        ok = rs.AddNew() && rs.SetValue(QStringLiteral("name"), trimmed) &&
             rs.SetValue(QStringLiteral("viewno"), qint32(count + 1)) && rs.Update();
        if (!ok)
            rs.CancelUpdate();
        rs.Close();
    }
    return EndMasterWrite(ok);
}

// Adds a pair to one of the two pair lists, or gives an existing name1 a new name2 when update is
// 1; with another value an existing pair stays and the result is false. Blanks are trimmed from
// name1, the key, but name2 is stored as given.
bool AddWordListPair(qint32 list, const QString& name1, const QString& name2, qint16 update) {
    const QString first = TrimBlanks(name1);
    if (list != wlDrawingSubFolder && list != wlDrawingUserZumenType)
        return false;
    const QString table = GetWordListTableName(list);
    if (!GetDesignMasterDatabase())
        return false;
    const bool found = ListHolds(table, QStringLiteral("name1"), first);
    if (found && update != 1)
        return false;
    if (!BeginMasterWrite())
        return false;
    bool ok = false;
    if (!found) {
        dao::Recordset rs =
            S().designMaster.OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY [viewno];").arg(table));
        if (rs) {
            const long count = rs.RecordCount();
            ok = rs.AddNew() && rs.SetValue(QStringLiteral("name1"), first) &&
                 rs.SetValue(QStringLiteral("name2"), name2) &&
                 rs.SetValue(QStringLiteral("viewno"), qint32(count + 1)) && rs.Update();
            if (!ok)
                rs.CancelUpdate();
            rs.Close();
        }
    } else {
        // Only the first matching row in view order is changed, and its place in the list stays.
        dao::Recordset rs = S().designMaster.OpenRecordset(
            QStringLiteral("SELECT * FROM %1 WHERE [name1] = ? ORDER BY [viewno];").arg(table), {first});
        // No row or no recordset leaves ok false, so EndMasterWrite rolls the level back.
        if (rs && !rs.Eof()) {
            ok = rs.Edit() && rs.SetValue(QStringLiteral("name2"), name2) && rs.Update();
            if (!ok)
                rs.CancelUpdate();
        }
        if (rs)
            rs.Close();
    }
    return EndMasterWrite(ok);
}

}  // namespace DvD20::mdlDBAccess
