// Workspaces with their nested transaction levels, and the engine's workspaces.
//
// A level is a savepoint on every connection the workspace uses. Committing the outermost level
// commits the files: one file on its own, several through the multi-file commit (FileGroup.cpp) so a
// crash leaves all of them changed or none. A commit or rollback that fails keeps the level: SQLite's
// transaction is still open then, and the caller may try again or roll back. A commit the engine ends
// itself ends the levels. One that fails after the commit point (a file's journal ended, a group's
// mark written) ends them whatever the engine says of its transaction: the files may hold the level,
// and the outcome is reported as unknown.
#include "platform/dao/Workspace.h"

#include "platform/dao/DaoInternal.h"
#include "platform/base/Contract.h"
#include "platform/base/ErrObject.h"

#include <algorithm>

namespace dao {

namespace {

int nextWorkspaceId = 1;

// What a failure past a commit's point of no return adds to the engine's reason: never that the
// transaction was undone, since the file may hold it.
QString UndecidedNote() { return QStringLiteral(" (コミットが完了したかどうかを確認できませんでした。)"); }

bool HasSavepoint(const Connection& conn, WorkspaceImpl* ws, int level) {
    for (const auto& sp : conn.savepoints)
        if (sp.first == ws && sp.second == level)
            return true;
    return false;
}

// Drops a savepoint and every one above it from the connection's record.
void ForgetSavepoint(Connection& conn, WorkspaceImpl* ws, int level) {
    for (size_t i = 0; i < conn.savepoints.size(); ++i) {
        if (conn.savepoints[i].first == ws && conn.savepoints[i].second == level) {
            conn.savepoints.resize(i);
            return;
        }
    }
}

// The level is the innermost savepoint of the connection. SQLite's savepoints are one stack a
// connection: ending one ends every savepoint above it, another workspace's included, behind that
// workspace's back.
bool IsInnermost(const Connection& conn, WorkspaceImpl* ws, int level) {
    return !conn.savepoints.empty() && conn.savepoints.back().first == ws && conn.savepoints.back().second == level;
}

// The workspace's record of its levels: never below none; on every connection under them, its
// savepoints are levels 1, 2, … in that order and none above its count.
bool LevelsInOrder(const WorkspaceImpl& ws) {
    if (ws.level < 0)
        return false;
    for (const auto& conn : ws.connections) {
        int next = 1;
        for (const auto& savepoint : conn->savepoints) {
            if (savepoint.first != &ws)
                continue;
            if (savepoint.second != next)
                return false;
            ++next;
        }
        if (next - 1 > ws.level)
            return false;
    }
    return true;
}

// True when releasing the savepoint ends SQLite's transaction (it is the connection's first).
bool IsOutermost(const Connection& conn, WorkspaceImpl* ws, int level) {
    return !conn.savepoints.empty() && conn.savepoints.front().first == ws && conn.savepoints.front().second == level;
}

// The level began the connection's transaction, holding the file's write lock: the transaction
// ends with COMMIT or ROLLBACK, not with its savepoint.
bool BeganHere(const Connection& conn, WorkspaceImpl* ws, int level) {
    return conn.beganWithWriteLock && IsOutermost(conn, ws, level) && !sqlite3_get_autocommit(conn.db);
}

// The transaction changed the file (one begun holding the write lock holds it from the start).
bool HoldsWrites(const Connection& conn) {
    return sqlite3_txn_state(conn.db, "main") == SQLITE_TXN_WRITE &&
           (!conn.beganWithWriteLock || JournalWritten(conn.db));
}

// The workspace may write through the connection: a writable database of it is open there.
bool WritesThrough(const WorkspaceImpl& ws, const Connection& conn) {
    if (conn.fileReadOnly)
        return false;
    for (const auto& weak : ws.databases) {
        const auto db = weak.lock();
        if (db && db->open && db->conn.get() == &conn && !db->readOnly)
            return true;
    }
    return false;
}

// Opens the level's savepoint on the connection; the first one begins its transaction, with the
// file's write lock where the workspace writes through it.
bool OpenLevel(WorkspaceImpl* ws, Connection& conn, int level, bool writes) {
    const bool first = sqlite3_get_autocommit(conn.db) != 0;
    bool began = false;
    if (!OpenSavepoint(conn.db, ws->SavepointName(level), writes, &began))
        return false;
    if (first)
        conn.beganWithWriteLock = began;
    conn.savepoints.push_back({ws, level});
    return true;
}

// Opens the level's savepoint again on connections where it was ended, after a later connection
// refused to end it: the level goes on covering all of them.
void Reopen(WorkspaceImpl* ws, int level, const std::vector<std::shared_ptr<Connection>>& ended) {
    KeepPendingError keep;
    for (const auto& conn : ended)
        OpenLevel(ws, *conn, level, conn->beganWithWriteLock);
}

// The workspace's open levels on a connection where they began without the file's write lock (the
// workspace only read the file then) take it now that it may write there: its first write would
// otherwise have to turn a read lock into a write lock, which SQLite refuses at once while another
// process waits to write (each would wait for the other), instead of waiting its turn. Nothing was
// written yet, so the reading transaction ends and one holding the lock begins, with the levels'
// savepoints opened again. False (the levels reading as before) when the lock could not be had.
bool TakeWriteLock(WorkspaceImpl* ws, Connection& conn) {
    if (conn.fileReadOnly || conn.beganWithWriteLock || sqlite3_get_autocommit(conn.db) ||
        sqlite3_txn_state(conn.db, "main") == SQLITE_TXN_WRITE)
        return true;
    for (const auto& savepoint : conn.savepoints)
        if (savepoint.first != ws)
            return true;  // another workspace's levels share the transaction: it stays as it is
    if (!Exec(conn.db, QStringLiteral("ROLLBACK")))
        return false;
    conn.savepoints.clear();
    for (int lvl = 1; lvl <= ws->level; ++lvl) {
        if (OpenLevel(ws, conn, lvl, lvl == 1))
            continue;
        KeepPendingError keep;
        if (lvl > 1) {
            Exec(conn.db, QStringLiteral("ROLLBACK"));
            conn.savepoints.clear();
        }
        for (int again = 1; again <= ws->level; ++again)
            OpenLevel(ws, conn, again, false);
        return false;
    }
    return true;
}

}  // namespace

// ---- Transactions shared with the other files of the layer ------------------------------------

bool JoinLevels(WorkspaceImpl* ws, const std::shared_ptr<Connection>& conn, bool writes) {
    if (!ws || ws->level == 0)
        return true;
    for (const auto& c : ws->connections)
        if (c == conn)
            return !writes || TakeWriteLock(ws, *conn);
    for (int lvl = 1; lvl <= ws->level; ++lvl) {
        if (HasSavepoint(*conn, ws, lvl))
            continue;
        if (!OpenLevel(ws, *conn, lvl, writes && !conn->fileReadOnly))
            return false;
    }
    ws->connections.push_back(conn);
    return true;
}

void CheckTransactionLost(const std::shared_ptr<Connection>& conn, bool pastCommitPoint) {
    if (!conn || conn->savepoints.empty() || !(pastCommitPoint || sqlite3_get_autocommit(conn->db)))
        return;
    // The engine ended the transaction on its own (I/O error, disk full): every level of the
    // workspaces involved is gone; roll back their other connections so no level count drifts. (Past
    // a commit's point of no return the file may hold the transaction all the same: it is not said
    // to be undone.)
    const Err::Record pending = Err::Current();
    if (!sqlite3_get_autocommit(conn->db)) {
        // Past the commit point the transaction is over whatever SQLite says of it: a RELEASE that
        // fails there leaves its transaction flag set. The ROLLBACK only ends that flag (the journal
        // that could undo anything has ended).
        Exec(conn->db, QStringLiteral("ROLLBACK"));
    }
    std::vector<WorkspaceImpl*> affected;
    for (const auto& sp : conn->savepoints)
        if (std::find(affected.begin(), affected.end(), sp.first) == affected.end())
            affected.push_back(sp.first);
    conn->savepoints.clear();
    ++conn->generation;
    for (WorkspaceImpl* ws : affected)
        ws->RollbackAll();
    Err::Raise(pending.Number,
               pending.Description +
                   (pastCommitPoint ? UndecidedNote() : QStringLiteral(" (トランザクションは取り消されました。)")),
               pending.Source);
}

bool LockedByOtherWorkspace(const DatabaseImpl& database) {
    if (!database.conn)
        return false;
    for (const auto& savepoint : database.conn->savepoints)
        if (savepoint.first != database.workspace.get()) {
            Raise(errLocked);
            return true;
        }
    return false;
}

// Undoes the innermost level on one connection. Returns false (level kept there) when SQLite
// refused.
static bool RollbackOn(const std::shared_ptr<Connection>& conn, WorkspaceImpl* ws, int level) {
    if (sqlite3_get_autocommit(conn->db)) {  // the engine already ended it
        conn->savepoints.clear();
        ++conn->generation;
        return true;
    }
    const QString sp = ws->SavepointName(level);
    if (IsOutermost(*conn, ws, level) && (conn->savepoints.size() == 1 || BeganHere(*conn, ws, level))) {
        // The whole transaction: ROLLBACK needs no lock, where ROLLBACK TO followed by RELEASE would
        // have to commit the (now empty) transaction and can meet another process's lock.
        if (!Exec(conn->db, QStringLiteral("ROLLBACK")))
            return false;
    } else {
        if (!Exec(conn->db, QStringLiteral("ROLLBACK TO ") + sp))
            return false;
        if (!Exec(conn->db, QStringLiteral("RELEASE ") + sp)) {
            ++conn->generation;
            return false;
        }
    }
    ForgetSavepoint(*conn, ws, level);
    ++conn->generation;
    return true;
}

bool WorkspaceImpl::RollbackAll() {
    DV_ASSERT(level >= 0, "a workspace never has fewer than no levels");
    bool ok = true;
    while (level > 0) {
        for (const auto& conn : connections) {
            if (!HasSavepoint(*conn, this, level))
                continue;
            if (!RollbackOn(conn, this, level)) {
                // Nothing else undoes it: end SQLite's transaction outright.
                ok = false;
                KeepPendingError keep;
                Exec(conn->db, QStringLiteral("ROLLBACK"));
                conn->savepoints.clear();
                ++conn->generation;
            }
        }
        --level;
    }
    DropIdleConnections();
    return ok;
}

void WorkspaceImpl::DropIdleConnections() {
    if (level > 0)
        return;
    connections.clear();
}

WorkspaceImpl::~WorkspaceImpl() {
    RollbackAll();
    for (auto& weak : databases)
        if (auto db = weak.lock())
            db->CloseNow();
}

// ---- Workspace ---------------------------------------------------------------------------------

Workspace::Workspace() = default;
Workspace::Workspace(std::shared_ptr<WorkspaceImpl> impl) : d(std::move(impl)) {}
bool Workspace::IsNothing() const { return !d || d->closed; }
QString Workspace::Name() const { return d ? d->name : QString(); }
QString Workspace::UserName() const { return d ? d->user : QString(); }
int Workspace::TransactionLevel() const { return d ? d->level : 0; }
CommitOutcome Workspace::LastCommitOutcome() const { return d ? d->lastCommit : CommitOutcome::NotCommitted; }

bool Workspace::BeginTrans() {
    if (IsNothing()) {
        Raise(errObjectInvalid);
        return false;
    }
    const int lvl = d->level + 1;
    // Every connection with an open database of this workspace takes part.
    for (auto& weak : d->databases) {
        auto db = weak.lock();
        if (!db || !db->open)
            continue;
        bool present = false;
        for (const auto& c : d->connections)
            present = present || c == db->conn;
        if (!present)
            d->connections.push_back(db->conn);
    }
    // Files are locked in one order, by name: two processes beginning levels over the same files
    // never each hold a file the other waits for.
    std::vector<std::shared_ptr<Connection>> order = d->connections;
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a->path < b->path; });
    std::vector<std::shared_ptr<Connection>> done;
    for (const auto& conn : order) {
        if (!OpenLevel(d.get(), *conn, lvl, WritesThrough(*d, *conn))) {
            KeepPendingError keep;
            for (const auto& undo : done) {
                UndoSavepoint(undo->db, d->SavepointName(lvl), BeganHere(*undo, d.get(), lvl));
                ForgetSavepoint(*undo, d.get(), lvl);
            }
            d->DropIdleConnections();
            return false;
        }
        done.push_back(conn);
    }
    d->level = lvl;
    // Every file under the workspace is inside the engine's transaction, the new level innermost.
    DV_ASSERT(std::all_of(d->connections.cbegin(), d->connections.cend(),
                          [&](const auto& conn) {
                              return IsInnermost(*conn, d.get(), lvl) && !sqlite3_get_autocommit(conn->db);
                          }),
              "a level begun is the innermost savepoint of every file of its workspace, inside a transaction");
    DV_ASSERT(LevelsInOrder(*d), "a workspace's levels are savepoints 1 to its count on each of its files");
    return true;
}

bool Workspace::CommitTrans() {
    if (IsNothing()) {
        Raise(errObjectInvalid);
        return false;
    }
    d->lastCommit = CommitOutcome::NotCommitted;
    if (d->level <= 0) {
        Raise(errNoTransaction);
        return false;
    }
    const int lvl = d->level;
    const QString sp = d->SavepointName(lvl);
    DV_ASSERT(std::all_of(d->connections.cbegin(), d->connections.cend(),
                          [&](const auto& conn) {
                              return !HasSavepoint(*conn, d.get(), lvl) || IsInnermost(*conn, d.get(), lvl);
                          }),
              "a level is committed only as the innermost savepoint of its files (last in, first out)");
    // The files whose changes this commit makes lasting, and the rest (inner levels, unchanged files).
    std::vector<std::shared_ptr<Connection>> writers, others;
    for (const auto& conn : d->connections) {
        if (!HasSavepoint(*conn, d.get(), lvl))
            continue;
        if (sqlite3_get_autocommit(conn->db)) {
            conn->savepoints.clear();  // ended by the engine; reported when it happened
            continue;
        }
        (IsOutermost(*conn, d.get(), lvl) && HoldsWrites(*conn) ? writers : others).push_back(conn);
    }
    if (writers.size() > 1) {
        bool undone = false, undecided = false;
        if (!CommitFileGroup(writers, sp, &undone, &undecided)) {
            if (undone || undecided) {
                // The files' transactions are over, the level's changes gone from every file or held
                // by every file for as long as the disc keeps them: the levels around it end too.
                const Err::Record pending = Err::Current();
                for (const auto& conn : writers) {
                    conn->savepoints.clear();
                    ++conn->generation;  // rows kept from the level are read again
                }
                d->RollbackAll();
                Err::Raise(pending.Number, pending.Description + (undecided ? UndecidedNote() : QString()),
                           pending.Source);
                if (undecided)
                    d->lastCommit = CommitOutcome::Unknown;
            }
            return false;
        }
        for (const auto& conn : writers) {
            ForgetSavepoint(*conn, d.get(), lvl);
            ++conn->generation;
        }
    } else if (writers.size() == 1) {
        const auto& conn = writers.front();
        WatchCommit(conn->db);
        const bool kept = KeepSavepoint(conn->db, sp, BeganHere(*conn, d.get(), lvl));
        const bool pastCommitPoint = CommitPointPassed(conn->db);
        if (!kept) {
            // Another process holds the file: SQLite keeps the transaction open, and so does the level.
            // Failed once the journal had ended (the commit point), the commit may stand whatever the
            // engine says of the transaction (COMMIT ends it, RELEASE leaves it open): it is over.
            if (pastCommitPoint || sqlite3_get_autocommit(conn->db))
                CheckTransactionLost(conn, pastCommitPoint);
            if (pastCommitPoint)
                d->lastCommit = CommitOutcome::Unknown;
            return false;
        }
        ForgetSavepoint(*conn, d.get(), lvl);
    }
    std::vector<std::shared_ptr<Connection>> ended;
    for (const auto& conn : others) {
        if (!KeepSavepoint(conn->db, sp, BeganHere(*conn, d.get(), lvl))) {
            if (sqlite3_get_autocommit(conn->db)) {
                CheckTransactionLost(conn);
                return false;
            }
            Reopen(d.get(), lvl, ended);
            return false;
        }
        ForgetSavepoint(*conn, d.get(), lvl);
        ended.push_back(conn);
    }
    --d->level;
    d->lastCommit = CommitOutcome::Committed;
    DV_ASSERT(std::none_of(d->connections.cbegin(), d->connections.cend(),
                           [&](const auto& conn) { return HasSavepoint(*conn, d.get(), lvl); }),
              "a committed level is gone from every file");
    DV_ASSERT(LevelsInOrder(*d), "a workspace's levels are savepoints 1 to its count on each of its files");
    d->DropIdleConnections();
    return true;
}

bool Workspace::Rollback() {
    if (IsNothing()) {
        Raise(errObjectInvalid);
        return false;
    }
    if (d->level <= 0) {
        Raise(errNoTransaction);
        return false;
    }
    const int lvl = d->level;
    DV_ASSERT(std::all_of(d->connections.cbegin(), d->connections.cend(),
                          [&](const auto& conn) {
                              return !HasSavepoint(*conn, d.get(), lvl) || IsInnermost(*conn, d.get(), lvl);
                          }),
              "a level is rolled back only as the innermost savepoint of its files (last in, first out)");
    bool ok = true;
    for (const auto& conn : d->connections) {
        if (!HasSavepoint(*conn, d.get(), lvl))
            continue;
        if (!RollbackOn(conn, d.get(), lvl))
            ok = false;  // stays under the level for a retry
    }
    if (!ok) {
        // Connections already rolled back go on under the level, so it still covers every file.
        const Err::Record pending = Err::Current();
        std::vector<std::shared_ptr<Connection>> ended;
        for (const auto& conn : d->connections)
            if (!HasSavepoint(*conn, d.get(), lvl) && !sqlite3_get_autocommit(conn->db))
                ended.push_back(conn);
        Reopen(d.get(), lvl, ended);
        Err::Raise(pending.Number, pending.Description, pending.Source);
        return false;
    }
    --d->level;
    DV_ASSERT(std::none_of(d->connections.cbegin(), d->connections.cend(),
                           [&](const auto& conn) { return HasSavepoint(*conn, d.get(), lvl); }),
              "a level rolled back is gone from every file");
    DV_ASSERT(LevelsInOrder(*d), "a workspace's levels are savepoints 1 to its count on each of its files");
    d->DropIdleConnections();
    return true;
}

bool Workspace::Close() {
    if (IsNothing()) {
        Raise(errObjectInvalid);
        return false;
    }
    d->RollbackAll();
    for (auto& weak : d->databases)
        if (auto db = weak.lock())
            db->CloseNow();
    d->databases.clear();
    d->closed = true;
    return true;
}

// ---- Engine ------------------------------------------------------------------------------------

namespace DBEngine {

Workspace DefaultWorkspace() {
    static std::shared_ptr<WorkspaceImpl> first = [] {
        auto ws = std::make_shared<WorkspaceImpl>();
        ws->name = QStringLiteral("#Default Workspace#");
        ws->user = QStringLiteral("admin");
        ws->id = nextWorkspaceId++;
        return ws;
    }();
    if (first->closed)
        first->closed = false;  // the engine's first workspace always exists
    return Workspace(first);
}

Workspace CreateWorkspace(const QString& name, const QString& user, const QString&) {
    auto ws = std::make_shared<WorkspaceImpl>();
    ws->name = name;
    ws->user = user;
    ws->id = nextWorkspaceId++;
    return Workspace(ws);
}

Database OpenDatabase(const QString& path, bool exclusive, bool readOnly, const QString& connect) {
    return DefaultWorkspace().OpenDatabase(path, exclusive, readOnly, connect);
}

}  // namespace DBEngine

}  // namespace dao
