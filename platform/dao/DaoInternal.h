#pragma once
// Shared internals of the database layer: the per-file connection, statement helpers, value
// conversion and error reporting. Not for callers outside platform/dao.
#include "platform/dao/DaoTypes.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <time.h>
#include <vector>

namespace dao {

// How long a statement or commit waits for another process's lock on the file before the file counts
// as in use (3045): two writers on one task take turns rather than refuse each other.
constexpr int kBusyWaitMs = 5000;

// The collation of every text column the layer declares: Jet's Japanese comparison under a name of
// the layer's own, registered on each of its connections. (A stock SQLite tool does not know it and
// refuses to write such a file, instead of writing indexes in an order the layer does not share.)
#define DV_TEXT_COLLATION "DVJET"
// PRAGMA user_version of the files the layer makes; files of an older version are upgraded when
// first opened writable (1: text columns under NOCASE, row identities of deleted rows reused).
constexpr int kLayerFileVersion = 2;

struct WorkspaceImpl;
struct DatabaseImpl;
struct KeptSchemas;

// One SQLite connection per file and process. Database objects of every workspace that open the
// same file share it; the transaction levels of the workspaces are savepoints on it.
struct Connection : std::enable_shared_from_this<Connection> {
    sqlite3* db = nullptr;
    QString path;               // canonical path ("" for an in-memory copy)
    bool fileReadOnly = false;  // the connection itself can't write (write-protected file, foreign copy)
    bool exclusive = false;
    // The open transaction was begun by a level of the layer holding the file's write lock (valid
    // while SQLite is in a transaction).
    bool beganWithWriteLock = false;
    int users = 0;  // open Database objects
    // Savepoints held on this connection, innermost last: (workspace, level).
    std::vector<std::pair<WorkspaceImpl*, int>> savepoints;
    // Bumped on every rollback and schema change, so cached rows are read again.
    quint64 generation = 0;
    // Prepared statements kept by their text: those of Cached stay in it and are shared; those of
    // Statement::PrepareKept are taken out while in use and given back reset.
    QHash<QString, sqlite3_stmt*> statementCache;
    quint64 cacheEpoch = 1;  // moves whenever the cached statements are finalised
    // The generation and the file's schema version the kept statements were prepared under: when
    // either moves, they are finalised (a statement's columns, read before it is stepped, would
    // otherwise be those of the old schema). -1: the version was not read yet.
    quint64 cacheGeneration = 0;
    qint64 cacheSchemaVersion = -1;
    // Held while the file is open exclusively: tells other processes that the lock they meet is an
    // exclusive holder, not a writer at work (-1 without).
    int exclusiveMarker = -1;
    // When the file was last asked whether another process changed it (coarse steady clock, ms),
    // and the pager's data version then.
    qint64 lastOutsideCheck = 0;
    unsigned int dataVersion = 0;
    // Moves whenever one of the connection's transactions ends (commit or rollback, also one the engine
    // ended itself): what a recordset knows of the file from inside one transaction, such as the
    // identity its next row gets, holds only within it (another process may write in between).
    quint64 transactionsEnded = 0;
    void WatchTransactions();  // (made once, when the connection opens)
    // Lets statements prepared on db by handle alone find this connection's kept statements
    // (made once, when the connection opens; undone when it ends).
    void KnowHandle();
    void ForgetHandle();
    // The table definitions recordsets were opened on, kept while the schema stays as it was
    // (Schema::KeptTable); made on first use.
    std::shared_ptr<KeptSchemas> keptSchemas;

    ~Connection();
    // The value to compare a cached row's stamp with: changes by any statement of this connection,
    // rollback or DDL, and commits of other processes as far as the connection has seen them.
    quint64 Stamp() const {
        return (generation * 1000003ULL + quint64(sqlite3_total_changes64(db))) * 65599ULL + dataVersion;
    }
    // Lets the connection look at the file for changes by other processes when it last did so more
    // than a moment ago (a walk over cached rows would otherwise never see them).
    void NoticeOutsideChanges();
    // True while the coarse clock has not ticked since the file was last asked (nothing to ask yet).
    bool AskedThisTick() const {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000 == lastOutsideCheck;
    }
    sqlite3_stmt* Cached(const QString& sql);  // prepared once, reset before reuse; null on error
    void ClearCache();
    // Statement::PrepareKept's side: a kept statement of that text taken out of the cache (reset,
    // no bindings), null when there is none; and one given back when its user is done.
    sqlite3_stmt* TakeKept(const QString& sql);
    void GiveBack(const QString& sql, sqlite3_stmt* stmt, quint64 epoch);
    // The file's schema version as just read: the kept statements go when it moved.
    void SchemaVersionSeen(qint64 version);
    // Reads the file's schema version (through SchemaVersionSeen); -1 when it cannot be read.
    qint64 ReadSchemaVersion();
};

// The file's triggers on a connection. A long run of rows that AddNew adds, which the layer knows the
// triggers would leave as they are, is written with the file's triggers switched off for the
// connection (its statements compiled without them), and only inside the write transaction that run
// is in: before any other statement that writes, and before any statement once that transaction has
// ended, they are switched on again. Switching either way makes SQLite compile the connection's
// statements anew at their next use, so it is done only for runs.
//
// TriggersSuspendedSince: the number of the switch that turned the connection's triggers off (each
// switch has its own), 0 while they are on.
quint64 TriggersSuspendedSince(sqlite3* db);
// Switches the triggers off; false (and nothing changed) when SQLite refused.
bool SuspendTriggers(sqlite3* db);
void ResumeTriggers(sqlite3* db);
// Every statement of a layer connection passes here before it is stepped: switches the triggers on
// again unless the statement writes nothing, or is a write the caller knows the triggers would leave
// as it is (needsNoTriggers) inside the transaction the triggers were switched off in.
void BeforeStep(sqlite3* db, sqlite3_stmt* stmt, bool needsNoTriggers = false);

// A prepared statement that finalises itself.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();
    // Prepares; on failure raises the Jet error for the SQL and returns false.
    bool Prepare(sqlite3* db, const QString& sql);
    // Prepares as Prepare does, through the connection's kept statements: one of the same text is
    // reused (its bindings cleared) and given back when this statement ends, so that a statement run
    // again and again is compiled once. Not for statements that change the schema.
    bool PrepareKept(const std::shared_ptr<Connection>& connection, const QString& sql);
    // The same on a handle: through its layer connection's kept statements, or as Prepare for a
    // connection of another kind (a scratch database).
    bool PrepareKept(sqlite3* db, const QString& sql);
    bool Bind(const Params& params);
    // SQLITE_ROW, SQLITE_DONE or an error code (the error is raised unless quiet).
    int Step(bool quiet = false);
    int ColumnCount() const { return sqlite3_column_count(stmt); }
    QVariant Column(int index) const;
    sqlite3_stmt* stmt = nullptr;
    sqlite3* db = nullptr;
    QString sql;

private:
    bool CheckPrepared(int rc, const char* tail);
    void Release();
    std::shared_ptr<Connection> keptBy;  // set while stmt is a kept one
    quint64 keptEpoch = 0;
};

// Binds params to a prepared statement (positional "?" in order). Raises 3061 when too few.
bool BindParams(sqlite3_stmt* stmt, const Params& params);
bool BindValue(sqlite3_stmt* stmt, int index, const QVariant& value);
// Binds as BindValue does, a text through kept: its UTF-8 is written there and SQLite reads it in
// place, so kept must stay as it is until the parameter is bound anew or the bindings are cleared.
bool BindValueKept(sqlite3_stmt* stmt, int index, const QVariant& value, std::string* kept);
// Reads a column with its natural SQLite type (text with its full length, U+0000 included).
QVariant ReadColumn(sqlite3_stmt* stmt, int index);
QVariant ReadValue(sqlite3_value* value);

// Errors: raise Jet's number and Japanese text in the pending-error record.
void Raise(long number, const QString& arg = QString(), const QString& arg2 = QString());
QString Description(long number, const QString& arg = QString(), const QString& arg2 = QString());
// Maps the connection's last error (after a failed step/prepare) to Jet's number and raises it.
// Returns the number.
long RaiseEngine(sqlite3* db, int code, const QString& sql = QString());

// Restores the pending error as it was when created: for tries whose failure is expected.
struct KeepPendingError {
    KeepPendingError();
    ~KeepPendingError();
    long number;
    QString description;
    QString source;
};

// Runs SQL without results; raises on failure.
bool Exec(sqlite3* db, const QString& sql, const Params& params = {});

// Savepoints of the layer. One opened outside a transaction on a connection that will write begins
// the transaction holding the file's write lock (BEGIN IMMEDIATE), waiting for another process's
// writer as long as a statement would: a transaction that has read and then asks to write while
// another process writes is refused at once by SQLite (each would wait for the other), so two
// writers would refuse each other instead of taking turns. *began tells whether it did so; the
// savepoint is then ended by COMMIT or ROLLBACK of the whole transaction.
bool OpenSavepoint(sqlite3* db, const QString& name, bool writes, bool* began);
// Ends the savepoint keeping its changes (one that began the transaction commits it; a COMMIT that
// fails keeps the transaction and its savepoints).
bool KeepSavepoint(sqlite3* db, const QString& name, bool began);
// Undoes and ends the savepoint (one that began the transaction rolls it back whole).
bool UndoSavepoint(sqlite3* db, const QString& name, bool began);

// Identifier quoting for SQL built by the layer.
QString Quote(const QString& name);

// The Jet type of a declared column type ("VARCHAR(50)" -> dbText, 50); counter when COUNTER.
struct ColumnType {
    int type = dbText;
    int size = 0;
    bool counter = false;
    bool known = false;  // declared by the layer's own names
};
ColumnType ParseDeclaredType(const QString& declared);
QString DeclaredType(int type, int size, bool counter);
int DefaultSize(int type);
int DefaultAttributes(int type, bool counter);

// The one conversion of a value for a column of the given type: text into numbers, numbers into
// text, Booleans to -1/0, dates to text. Returns false with 3421 (conversion), 3163 (too long) or
// 3349 (overflow) raised. fieldName only goes into messages.
bool ConvertForColumn(const QVariant& in, int type, int size, QVariant* out, const QString& fieldName);
// A whole number as its digits, any other number in its shortest form ("12", "0.1").
QString NumberText(double value);
// A stored value as the caller sees it for that type (bool for Boolean, QDateTime for Date, ...).
QVariant ValueFromStorage(const QVariant& stored, int type);
// The value as stored and bound (dates as text, Booleans as -1/0).
QVariant ValueForStorage(const QVariant& value);
// True for the whole-number types of QVariant (int, long long, short, char, their unsigned forms).
bool IsWholeNumberType(int typeId);

// Connection set-up (collation, LIKE, Val) for every connection the layer opens.
void RegisterFunctions(sqlite3* db);

// The layer's connection on a handle (null for a scratch database of its own or one ending).
std::shared_ptr<Connection> ConnectionOf(sqlite3* db);

// The pool of open connections, keyed by canonical path.
std::shared_ptr<Connection> FindConnection(const QString& canonicalPath);
void AddConnection(const std::shared_ptr<Connection>& connection);
void RemoveConnection(Connection* connection);

// Transactions: brings a connection newly used by a workspace up to its open levels.
// writes: the database opened through it is writable.
bool JoinLevels(WorkspaceImpl* workspace, const std::shared_ptr<Connection>& connection, bool writes);
// After a failed statement: when the engine ended the transaction itself (I/O, disk full), rolls
// back every open level of the workspaces on that connection and reports it. pastCommitPoint: the
// statement was a commit that failed at or after its commit point; the transaction and the levels are
// over then whatever SQLite says of it, and the report says that whether the file holds them is not
// known.
void CheckTransactionLost(const std::shared_ptr<Connection>& connection, bool pastCommitPoint = false);

// Another workspace holds open levels on the connection: a write from this one would be undone by
// that workspace's rollback, so it is refused as locked (3218) as Jet's separate sessions did.
bool LockedByOtherWorkspace(const DatabaseImpl& database);

struct WorkspaceImpl : std::enable_shared_from_this<WorkspaceImpl> {
    QString name;
    QString user;
    int id = 0;
    int level = 0;
    bool closed = false;
    CommitOutcome lastCommit = CommitOutcome::NotCommitted;
    std::vector<std::weak_ptr<DatabaseImpl>> databases;
    // Connections under the open levels; kept alive until the levels end, so that a database closed
    // and opened again inside a level keeps its changes under that level.
    std::vector<std::shared_ptr<Connection>> connections;

    QString SavepointName(int lvl) const { return QStringLiteral("dv_w%1_%2").arg(id).arg(lvl); }
    void DropIdleConnections();
    bool RollbackAll();
    ~WorkspaceImpl();
};

// Opening files: the layer's own file system shim. It lets a level that wrote several files commit
// them as one, and repairs a multi-file commit a crash interrupted before any process reads a
// member of it.
const char* LayerVfsName();
// Whether SQLite wrote the connection's rollback journal since ForgetJournalWrites: a transaction
// that holds the write lock from its start has changed the file only then. True when unknown.
bool JournalWritten(sqlite3* db);
void ForgetJournalWrites(sqlite3* db);
// Removes the commit marks named after the connection's file (beside it) that no member's note names
// any more. A member's repair removes a mark once no note names it; a member renamed away before its
// repair (a swap's database put in its task) leaves its note behind, and the mark outlives the note
// when that goes with its folder. No live commit's mark goes: its notes name it until it is gone.
void RemoveSpentMarks(sqlite3* db);
// Watches the commit about to run on the connection: CommitPointPassed, after it, says whether its
// rollback journal ended (its point of no return) before any operation on the file or journal failed,
// and ends the watch. A commit that failed then failed at or after its commit point.
void WatchCommit(sqlite3* db);
bool CommitPointPassed(sqlite3* db);
// Commits the outermost level (savepoint sp) of several connections that each hold changes, so that
// after a crash at any moment every file has the changes or none has. On failure nothing is
// committed and the level stays (the usual case: another process holds a lock), or, when a file
// failed after others had committed, every file's changes of the level are undone and *undone is
// set, or, when the disc failed to make the commit's mark lasting, every file holds the changes but
// a crash may undo them all and *undecided is set (the connections' transactions are ended); the
// error is raised in every case.
bool CommitFileGroup(const std::vector<std::shared_ptr<Connection>>& members, const QString& sp, bool* undone,
                     bool* undecided);

// Brings a file written by an older version of the layer up to the current one (collation of its
// text columns, row identities that are never handed out again). Writable connections only.
bool UpgradeFile(const std::shared_ptr<Connection>& connection);

struct DatabaseImpl {
    std::shared_ptr<Connection> conn;
    std::shared_ptr<WorkspaceImpl> workspace;  // a database keeps its workspace alive
    QString name;
    bool readOnly = false;
    bool exclusive = false;
    bool open = false;
    long recordsAffected = 0;
    ~DatabaseImpl();
    bool CheckOpen() const;  // raises 3420 when closed
    void CloseNow();
};

}  // namespace dao
