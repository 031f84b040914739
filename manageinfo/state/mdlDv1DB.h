#pragma once
// The library's whole database layer: one workspace (user "admin"), the task database with its two
// settings records, the four master databases an editor keeps open (the input histories KojiInfo.dat
// and DsgnInfo.dat, the code lists Corins.dat and Tecris.dat) and the paths of the code lists other
// parts open themselves (Address.dat, Order.dat, Order3.dat).
//
// The input histories are the user's copies of the program folder's files, read through
// mdlAppCommon::ProgramFileForReading and opened writable through ProgramFileForWriting, as the main
// program opens its design master, so that one history serves both. The code lists are only read.
//
// Every database is opened through the library's workspace, shared (never exclusive). Failures
// return the neutral value with the pending error set (Err::); the callers decide what to show.
#include "platform/dao/Dao.h"
#include "taskdb/TaskSettings.h"

#include <QString>

namespace DvMNINF2::mdlDv1DB {

// Error 60001: asked for a settings record without an open task database.
inline constexpr long kErrNotInitialized = 60001;

// ReleaseDatabases, then a new workspace (a second try from the program folder when the first fails).
void InitDatabaseEngine();
// Closes the masters and the task database (without writing the settings records back) and the
// workspace.
void ReleaseDatabases();
dao::Workspace GetWorkspace();

// OpenTask on the folder and file-name parts of the path.
bool OpenTaskFile(const QString& dataFile);
// Opens the first existing of fileName, "index.dt", "design.dt" in folder and loads its settings
// records; false (nothing opened) when there is none or the open fails (the error then shown).
bool OpenTask(const QString& folder, const QString& fileName);
// Holds the task as every open of it does, counted with the process's other opens, from the open to
// the close: a live import refuses the open (the error shown), and no import writes into the task
// while it is open. The task database opens read-only where it cannot be written, by the rule of
// every open (mdlDBAccess::IsWriteProtectedDatabase).
// Writes back a settings record the editor changed since the open (delete and add in one
// transaction), then closes.
void CloseTask();
dao::Database GetTaskDatabase();
// The opened path; "" while no task is open.
QString GetTaskDatabasePath();
bool IsTaskReadOnly();
// The in-memory records; error 60001 (and a zero record) without a task database.
DvD20::AppliedStandards GetAppliedStandards();
DvD20::TaskOptions GetTaskOptions();
// Replaces the in-memory record; CloseTask writes it back.
void SetAppliedStandards(const DvD20::AppliedStandards& standards);
// Options: AutoConvert (default 1) is non-zero and, with a task open, the task has not switched the
// conversion off.
bool IsAutoConvertOn();

// Masters: a missing file keeps the current handle; a writable open that fails falls back to a
// read-only one without a message.
void OpenKojiInfo(bool readOnly);
void OpenDesignMaster(bool readOnly);
void OpenCorinsMaster(bool readOnly);
void OpenTecrisMaster(bool readOnly);
void CloseKojiInfo();
void CloseDesignMaster();
void CloseCorinsMaster();
void CloseTecrisMaster();
// The master, opened read-only first when it is not open; a Nothing handle when the file is missing.
dao::Database GetKojiInfoDatabase();
dao::Database GetDesignMasterDatabase();
dao::Database GetCorinsDatabase();
dao::Database GetTecrisDatabase();
// The same two code lists under the names the record Parts use.
inline dao::Database GetCorinsCodeList() { return GetCorinsDatabase(); }
inline dao::Database GetTecrisCodeList() { return GetTecrisDatabase(); }
// True while the master is open (for whoever reports what an entry opened).
bool IsKojiInfoOpen();
bool IsDesignMasterOpen();
bool IsCorinsOpen();
bool IsTecrisOpen();

QString GetKojiInfoPath();
QString GetDesignMasterPath();
QString GetCorinsPath();
QString GetTecrisPath();
QString GetAddressPath();
QString GetOrderPath();
QString GetOrder3Path();
// The orderer list of the editors' orderer picker: Order3.dat.
QString GetOrderListPath();
inline QString GetOrderFilePath() { return GetOrderPath(); }
inline QString GetOrder3FilePath() { return GetOrder3Path(); }

// A code list opened read-only through the workspace as a handle of its own (the look-ups that need
// one once); Nothing when it cannot be opened.
dao::Database OpenCodeList(const QString& path);

// The largest value of field plus 1 (field may be bracketed); 1 for an empty table; 0 with the error
// pending when the query cannot be run.
qint32 GetNextId(dao::Database database, const QString& table, const QString& field);

// How a new input-history entry is numbered: after the last ViewNo, or after the row count (the
// older construction editor's rule).
enum class ViewNoRule {
    AfterLast,
    AfterCount
};
// Appends text to a one-column input history (tCompName, tCompCode, tShisetsu, tRosen) of the master
// unless it is empty or already listed. False when the row could not be written.
bool AppendHistory(dao::Database master, const QString& table, const QString& text,
                   ViewNoRule rule = ViewNoRule::AfterLast);

}  // namespace DvMNINF2::mdlDv1DB
