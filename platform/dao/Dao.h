#pragma once
// The database layer: workspaces, databases, recordsets, fields and table/index definitions with the
// shapes DAO callers expect, over SQLite. Every failure returns the neutral value (false, a Nothing
// handle, QVariant()) and fills the pending-error record (Err::Number/Description) with Jet's number
// and Japanese text. Values reach SQL only as bound parameters.
//
// Typical use:
//
//   dao::Workspace ws = dao::DBEngine::DefaultWorkspace();
//   dao::Database db = ws.OpenDatabase(path);                 // shared, writable
//   if (!db) { /* Err::Number() says why (3024, 3051, ...) */ }
//
//   ws.BeginTrans();
//   if (!db.Execute("UPDATE tItem SET Title = ? WHERE ItemID = ?", {title, id}))
//       ws.Rollback();
//   else
//       ws.CommitTrans();
//
//   dao::Recordset rs = db.OpenRecordset("SELECT * FROM tItem WHERE ParentID = ? ORDER BY Seq", {parent});
//   for (; rs && !rs.Eof(); rs.MoveNext()) {
//       QString title = rs.Value("Title").toString();        // QVariant() is Null
//       rs.Edit();
//       rs.SetValue("Seq", ++seq);
//       rs.Update();
//   }
//
//   rs.AddNew();                                              // defaults and Counter filled now
//   long newId = rs.Value("ItemID").toInt();
//   rs.SetValue("Title", QStringLiteral("..."));
//   if (!rs.Update()) rs.CancelUpdate();
//
//   dao::TableDef td = db.CreateTableDef("tWord");
//   dao::Field f = td.CreateField("WordID", dao::dbLong);
//   f.SetAttributes(dao::dbFixedField | dao::dbAutoIncrField);  // Counter
//   td.Fields().Append(f);
//   dao::Field w = td.CreateField("Word", dao::dbText, 100);
//   w.SetRequired(true);
//   w.SetAllowZeroLength(false);
//   td.Fields().Append(w);
//   dao::Index pk = td.CreateIndex("PrimaryKey");
//   pk.SetPrimary(true);
//   pk.Fields().Append(pk.CreateField("WordID"));
//   td.Indexes().Append(pk);
//   db.TableDefs().Append(td);
//
// Booleans are stored as -1/0 (bind true/false, or compare with "<> 0": SQL's TRUE is 1). Dates are
// stored as "yyyy-MM-dd hh:mm:ss" text and sort by time; bind QDate/QDateTime to compare.
//
// Text columns are declared with the layer's own collation (DVJET), which compares as Jet's
// Japanese order did (case, width and hiragana/katakana folded); LIKE takes Jet's patterns
// (* ? # [a-z] [!x]), and Val(x) gives the leading number of a text. CREATE TABLE run through
// Execute makes tables as Jet's DDL did (TEXT(n) a Text(n) column, TEXT Text(255), MEMO a Memo,
// COUNTER a Counter). Files of the layer's earlier layout are upgraded when first opened writable.
//
// The contract:
// - Threads: the layer is used from one thread (the programs' main thread). Its objects, the pool of
//   connections and the pending-error record are not guarded for use from several threads.
// - Connections: one SQLite connection per file and process, shared by every Database object and
//   workspace of the process that opens the file. Workspaces see each other's uncommitted rows for
//   that reason; a write or definition through one workspace while another holds an open level on
//   the same file is refused with 3218, so no workspace's rollback can undo another's write.
// - Exclusive opens keep every other process out of the file (3356 for them) until the last
//   Database object of this process on it closes; objects of this process share the file. No
//   descriptor of an open file is opened and closed behind the connection (that would drop the
//   process's locks), so an exclusive open stays exclusive.
// - Levels: a commit or rollback that fails (another process holds a lock: 3045) keeps the level,
//   and may be tried again. A level that changed several files commits them as one: after a crash at
//   any moment every file has the level's changes or none has. The next process of the layer to read
//   such a file finishes or undoes the commit first, also one that had the file open before the
//   crash. Should a file fail after others had committed (an I/O error), every file's changes of
//   the level are undone and the failure says so. A commit that fails at or after its commit point
//   (a sync of the disc after the point of no return fails) has an outcome the engine cannot give:
//   its levels are gone, the failure says the outcome is not known (never that it was undone),
//   Workspace::LastCommitOutcome is Unknown, and the files read afresh tell what they hold. Outside that promise: a program reading the files
//   with SQLite alone after a crash, before the layer has read them (it may see one file rolled back
//   and the other not), and a file made write-protected after a crash (it is read as it stands).
// - Identities: row identities and Counter numbers are never handed out again, even after a delete;
//   the Counter value shown by AddNew is taken at once.
// - Values read are the values stored now: changes by this process at once, commits of other
//   processes within a few milliseconds (the file is asked at most once per tick of a coarse clock).
#include "platform/dao/DaoTypes.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Workspace.h"
