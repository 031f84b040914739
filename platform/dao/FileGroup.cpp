// Multi-file commits. A level that changed several files commits each file on its own connection,
// so SQLite's own commit of one file cannot wait for the others. The layer's file system shim (a thin
// wrapper around SQLite's default one) makes the set atomic:
//
//  1. Each member file F gets "F-dvgroup", naming the group's commit mark G (which does not exist yet).
//     The committing process holds every member's reserved lock from before this step to the end.
//  2. Every member's write lock is taken, so no commit below meets another process's lock.
//  3. Each member commits. Where SQLite would end the commit by deleting (or zeroing) its rollback
//     journal, the shim keeps the journal as "F-dvjournal", and it keeps the file locked.
//  4. G is written (under a temporary name, then renamed, so it is never seen half-written): this is
//     the moment the whole set commits. G lists the members. Where the sync that makes G's name
//     lasting fails, the set holds the level but a crash may still undo it: the work stops there, as a
//     crash would stop it, and the commit's outcome is reported as unknown.
//  5. The kept journals go (made lasting before G goes), then G and the group notes; the locks go.
//
// What a crash leaves, and what the next process to take a member's shared lock makes of it (under
// the member's write lock, so no two processes repair one file at once):
//  - a note and no G: the level did not commit. A kept journal is put back as the member's journal,
//    and SQLite rolls the file back as it reads it; a member not yet committed has its own journal.
//  - a note and G: the level committed in every file; the kept journal is stale and goes. G goes
//    when no member's note names it any more: the last member repaired removes it, and the next
//    process to open the file G is named after removes one that no note names (a member renamed
//    away before its repair left its note behind, which went later with its folder).
// A note whose member is reserved by another process belongs to a commit still at work: that
// process has not written the member yet (it would hold its write lock), so reading it is safe.
// Repairing at the shared lock, not only when a file is opened, means that a process which had
// the file open before the crash never reads a member half-way either. A file the shim writes
// (a kept journal copied, the mark) is written under "<name>.new" and renamed, so a crash never
// leaves a part of one; the repair removes such leftovers.
//
// A commit that fails half-way (a member fails after others committed) leaves the state a crash at
// that point would: the notes and no G. The committing process then reads every member once, so
// that the same repair undoes the level in every file at once.
#include "platform/dao/DaoInternal.h"
#include "platform/dao/Workspace.h"
#include "platform/base/ErrObject.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

namespace dao {

namespace {

constexpr const char* kVfsName = "dv";

// ---- The group being committed (one at a time, on the thread that uses the layer) --------------

struct ShimFile;

struct GroupState {
    bool active = false;
    std::map<std::string, ShimFile*> members;  // database path -> its main file (null until seen)
    std::map<ShimFile*, int> deferredUnlock;   // lock level SQLite asked for while the group ran
    std::set<std::string> kept;                // members whose journal is kept already
};

GroupState& Group() {
    // Never destroyed: connections held by static objects close after static destruction began.
    static auto* state = new GroupState();
    return *state;
}

bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

std::string KeptJournal(const std::string& database) { return database + "-dvjournal"; }
std::string GroupNote(const std::string& database) { return database + "-dvgroup"; }
std::string OwnJournal(const std::string& database) { return database + "-journal"; }
// The commit mark of a group whose first member is database: this, then sixteen hexadecimal digits.
std::string CommitMarkPrefix(const std::string& database) { return database + "-dvcommit-"; }

bool SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool SyncFolderOf(const std::string& path) {
    return SyncFile(QFileInfo(QString::fromStdString(path)).absolutePath().toStdString());
}

void SyncFoldersOf(const std::vector<std::string>& paths) {
    std::set<QString> folders;
    for (const std::string& p : paths) {
        const QString folder = QFileInfo(QString::fromStdString(p)).absolutePath();
        if (folders.insert(folder).second)
            SyncFile(folder.toStdString());
    }
}

bool WriteSynced(const std::string& path, const QByteArray& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    SyncFolderOf(path);
    return ok;
}

// A file that exists only whole: a crash while it is written leaves "<path>.new", never a part of
// <path> (a half-written commit mark or kept journal would be taken for a whole one).
std::string PartName(const std::string& path) { return path + ".new"; }

// *lasting (when given) is false when the file stands but its folder's sync failed: a crash may still
// take it away.
bool WriteWhole(const std::string& path, const QByteArray& bytes, bool* lasting = nullptr) {
    const std::string part = PartName(path);
    if (!WriteSynced(part, bytes) || ::rename(part.c_str(), path.c_str()) != 0) {
        ::unlink(part.c_str());
        return false;
    }
    const bool synced = SyncFolderOf(path);
    if (lasting)
        *lasting = synced;
    return true;
}

QByteArray ReadAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

bool IsFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// ---- The shim ------------------------------------------------------------------------------------

struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
    std::string path;   // the file's own name
    std::string owner;  // for a journal: its database's name
    bool mainDb = false;
    bool journal = false;
    bool readOnly = false;
    bool written = false;  // a journal: written since the layer last asked (ForgetJournalWrites)
};

// A commit the layer watches (WatchCommit): whether its database's rollback journal ended (as SQLite
// ends one: its header zeroed, the file cut to nothing or deleted), which is the commit's point of no
// return, before any write, sync or delete of the database's files failed. A commit that fails after
// that point may stand; one that failed first is rolled back by SQLite (ending the journal only then).
enum class Watch {
    Watching,
    EndedFirst,
    FailedFirst
};

std::map<std::string, Watch>& Watches() {
    static auto* watches = new std::map<std::string, Watch>();  // never destroyed, as Group()
    return *watches;
}

void NoteWatched(const std::string& database, Watch what) {
    const auto found = Watches().find(database);
    if (found != Watches().end() && found->second == Watch::Watching)
        found->second = what;
}

void NoteJournalEnd(const std::string& database) { NoteWatched(database, Watch::EndedFirst); }

// rc as a file operation of the database gave it, noted when it failed.
int NoteResult(const std::string& database, int rc) {
    if (rc != SQLITE_OK)
        NoteWatched(database, Watch::FailedFirst);
    return rc;
}

// The database a file of the shim belongs to: its own name, or a journal's database.
const std::string& DatabaseOf(const ShimFile* f) { return f->journal ? f->owner : f->path; }

bool InGroup(const std::string& database) {
    const GroupState& g = Group();
    return g.active && g.members.count(database) != 0;
}

// Copies a journal that SQLite is about to zero or cut, as the member's kept journal.
int KeepJournalCopy(ShimFile* f) {
    sqlite3_int64 size = 0;
    int rc = f->real->pMethods->xFileSize(f->real, &size);
    if (rc != SQLITE_OK)
        return rc;
    QByteArray bytes(int(size), '\0');
    if (size > 0) {
        rc = f->real->pMethods->xRead(f->real, bytes.data(), int(size), 0);
        if (rc != SQLITE_OK)
            return rc;
    }
    if (!WriteWhole(KeptJournal(f->owner), bytes))
        return SQLITE_IOERR_WRITE;
    Group().kept.insert(f->owner);
    return SQLITE_OK;
}

bool Kept(const std::string& database) { return Group().kept.count(database) != 0; }

int ShimClose(sqlite3_file* file) {
    auto* f = reinterpret_cast<ShimFile*>(file);
    GroupState& g = Group();
    g.deferredUnlock.erase(f);
    for (auto& m : g.members)
        if (m.second == f)
            m.second = nullptr;
    const int rc = f->real->pMethods ? f->real->pMethods->xClose(f->real) : SQLITE_OK;
    f->path.~basic_string();
    f->owner.~basic_string();
    return rc;
}

int ShimRead(sqlite3_file* file, void* buf, int amount, sqlite3_int64 offset) {
    auto* f = reinterpret_cast<ShimFile*>(file);
    return f->real->pMethods->xRead(f->real, buf, amount, offset);
}

int ShimWrite(sqlite3_file* file, const void* buf, int amount, sqlite3_int64 offset) {
    auto* f = reinterpret_cast<ShimFile*>(file);
    f->written = f->written || f->journal;
    // A journal kept for the next transaction (exclusive locking) ends a commit by zeroing its header.
    static const char zeros[28] = {};
    if (f->journal && offset == 0 && amount <= int(sizeof zeros) && std::memcmp(buf, zeros, size_t(amount)) == 0) {
        NoteJournalEnd(f->owner);
        // In a group, the journal as it stood is the member's kept journal.
        if (InGroup(f->owner) && !Kept(f->owner)) {
            const int rc = KeepJournalCopy(f);
            if (rc != SQLITE_OK)
                return rc;
        }
    }
    return NoteResult(DatabaseOf(f), f->real->pMethods->xWrite(f->real, buf, amount, offset));
}

int ShimTruncate(sqlite3_file* file, sqlite3_int64 size) {
    auto* f = reinterpret_cast<ShimFile*>(file);
    if (f->journal && size == 0)
        NoteJournalEnd(f->owner);
    if (f->journal && size == 0 && InGroup(f->owner) && !Kept(f->owner)) {
        const int rc = KeepJournalCopy(f);
        if (rc != SQLITE_OK)
            return rc;
    }
    return NoteResult(DatabaseOf(f), f->real->pMethods->xTruncate(f->real, size));
}

int ShimSync(sqlite3_file* file, int flags) {
    auto* f = reinterpret_cast<ShimFile*>(file);
    return NoteResult(DatabaseOf(f), f->real->pMethods->xSync(f->real, flags));
}

int ShimFileSize(sqlite3_file* file, sqlite3_int64* size) {
    auto* f = reinterpret_cast<ShimFile*>(file);
    return f->real->pMethods->xFileSize(f->real, size);
}

// The commit mark a member's note names; "" when there is no note or it is not whole.
std::string MarkNamedBy(const std::string& database) {
    const QByteArray note = ReadAll(GroupNote(database));
    if (!note.endsWith('\n') || !note.contains(QByteArray::fromStdString(CommitMarkPrefix(""))))
        return {};
    return note.chopped(1).toStdString();
}

// Whether a member the mark lists still has a note naming it (its commit at work, or a member not
// finished yet). The notes are written before the mark and go after it, so no note naming it comes
// later.
bool NamedByAMember(const std::string& mark) {
    for (const QByteArray& member : ReadAll(mark).split('\n'))
        if (!member.isEmpty() && MarkNamedBy(member.toStdString()) == mark)
            return true;
    return false;
}

// Finishes (the mark exists) or undoes (it does not) the member's part of a group commit that a
// crash or a failure cut short. Runs under the member's write lock. False when the kept journal
// could not be put back: the note stays, and the file is not read until it can be.
bool FinishInterruptedGroup(const std::string& database) {
    const std::string mark = MarkNamedBy(database);
    const std::string kept = KeptJournal(database);
    ::unlink(PartName(kept).c_str());
    const bool committed = !mark.empty() && Exists(mark);
    if (committed)
        ::unlink(kept.c_str());
    else if (IsFile(kept) && ::rename(kept.c_str(), OwnJournal(database).c_str()) != 0)
        return false;        // SQLite rolls the file back as it reads it
    SyncFolderOf(database);  // the journal's fate is lasting before the note that decided it goes
    ::unlink(GroupNote(database).c_str());
    SyncFolderOf(database);
    if (mark.empty())
        return true;
    ::unlink(PartName(mark).c_str());
    if (!committed)
        return true;
    // The mark goes once no member's note names it: each member removes its own note before it
    // looks at the others', so the last one to finish sees no note and removes the mark.
    if (NamedByAMember(mark))
        return true;
    ::unlink(mark.c_str());
    SyncFolderOf(mark);
    return true;
}

// Called with the member's shared lock just taken, before SQLite looks for a hot journal.
int RepairBeforeRead(ShimFile* f) {
    if (!Exists(GroupNote(f->path)) || InGroup(f->path))
        return SQLITE_OK;
    const sqlite3_io_methods* io = f->real->pMethods;
    int reserved = 0;
    const int rc = io->xCheckReservedLock(f->real, &reserved);
    if (rc != SQLITE_OK) {
        io->xUnlock(f->real, SQLITE_LOCK_NONE);
        return rc;
    }
    // Another process holds the member reserved: its group commit is at work and has not written the
    // member yet (it would hold the write lock, and the shared lock could not have been had).
    if (reserved)
        return SQLITE_OK;
    if (io->xLock(f->real, SQLITE_LOCK_EXCLUSIVE) != SQLITE_OK) {
        // Other readers: let go, and SQLite's busy handler tries again, as for a hot journal.
        io->xUnlock(f->real, SQLITE_LOCK_NONE);
        return SQLITE_BUSY;
    }
    if (Exists(GroupNote(f->path)) && !FinishInterruptedGroup(f->path)) {
        io->xUnlock(f->real, SQLITE_LOCK_NONE);
        return SQLITE_IOERR_LOCK;
    }
    return io->xUnlock(f->real, SQLITE_LOCK_SHARED);
}

int ShimLock(sqlite3_file* file, int level) {
    auto* f = reinterpret_cast<ShimFile*>(file);
    const int rc = f->real->pMethods->xLock(f->real, level);
    if (rc != SQLITE_OK || level != SQLITE_LOCK_SHARED || !f->mainDb || f->readOnly)
        return rc;
    return RepairBeforeRead(f);
}

int ShimUnlock(sqlite3_file* file, int level) {
    auto* f = reinterpret_cast<ShimFile*>(file);
    if (f->mainDb && InGroup(f->path)) {
        // The member stays locked until the whole group has committed (or been undone).
        auto& deferred = Group().deferredUnlock;
        auto it = deferred.find(f);
        deferred[f] = it == deferred.end() ? level : std::min(it->second, level);
        return SQLITE_OK;
    }
    return f->real->pMethods->xUnlock(f->real, level);
}

int ShimCheckReservedLock(sqlite3_file* file, int* out) {
    auto* f = reinterpret_cast<ShimFile*>(file);
    return f->real->pMethods->xCheckReservedLock(f->real, out);
}

int ShimFileControl(sqlite3_file* file, int op, void* arg) {
    auto* f = reinterpret_cast<ShimFile*>(file);
    return f->real->pMethods->xFileControl(f->real, op, arg);
}

int ShimSectorSize(sqlite3_file* file) {
    auto* f = reinterpret_cast<ShimFile*>(file);
    return f->real->pMethods->xSectorSize(f->real);
}

int ShimDeviceCharacteristics(sqlite3_file* file) {
    auto* f = reinterpret_cast<ShimFile*>(file);
    return f->real->pMethods->xDeviceCharacteristics(f->real);
}

int ShimShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    auto* f = reinterpret_cast<ShimFile*>(file);
    return f->real->pMethods->xShmMap(f->real, page, size, extend, out);
}

int ShimShmLock(sqlite3_file* file, int offset, int n, int flags) {
    auto* f = reinterpret_cast<ShimFile*>(file);
    return f->real->pMethods->xShmLock(f->real, offset, n, flags);
}

void ShimShmBarrier(sqlite3_file* file) {
    auto* f = reinterpret_cast<ShimFile*>(file);
    f->real->pMethods->xShmBarrier(f->real);
}

int ShimShmUnmap(sqlite3_file* file, int deleteFlag) {
    auto* f = reinterpret_cast<ShimFile*>(file);
    return f->real->pMethods->xShmUnmap(f->real, deleteFlag);
}

int ShimFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    auto* f = reinterpret_cast<ShimFile*>(file);
    return f->real->pMethods->xFetch(f->real, offset, amount, out);
}

int ShimUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    auto* f = reinterpret_cast<ShimFile*>(file);
    return f->real->pMethods->xUnfetch(f->real, offset, page);
}

const sqlite3_io_methods kShimMethods = {
    3,
    ShimClose,
    ShimRead,
    ShimWrite,
    ShimTruncate,
    ShimSync,
    ShimFileSize,
    ShimLock,
    ShimUnlock,
    ShimCheckReservedLock,
    ShimFileControl,
    ShimSectorSize,
    ShimDeviceCharacteristics,
    ShimShmMap,
    ShimShmLock,
    ShimShmBarrier,
    ShimShmUnmap,
    ShimFetch,
    ShimUnfetch,
};

int VfsOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_vfs* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    auto* f = reinterpret_cast<ShimFile*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    new (&f->path) std::string(name ? name : "");
    new (&f->owner) std::string();
    f->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    f->journal = (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0;
    f->readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    f->written = false;
    if (f->journal && EndsWith(f->path, "-journal"))
        f->owner = f->path.substr(0, f->path.size() - 8);
    const int rc = real->xOpen(real, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK || !f->real->pMethods) {
        f->path.~basic_string();
        f->owner.~basic_string();
        file->pMethods = nullptr;
        return rc;
    }
    file->pMethods = &kShimMethods;
    if (outFlags && (*outFlags & SQLITE_OPEN_READONLY))
        f->readOnly = true;
    if (f->mainDb) {
        auto& members = Group().members;
        auto it = members.find(f->path);
        if (it != members.end())
            it->second = f;
    }
    return rc;
}

int VfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    sqlite3_vfs* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    const std::string path = name ? name : "";
    if (EndsWith(path, "-journal")) {
        const std::string database = path.substr(0, path.size() - 8);
        NoteJournalEnd(database);
        if (InGroup(database)) {
            // The commit's last step for this member: its journal is kept until the group commits.
            if (::rename(path.c_str(), KeptJournal(database).c_str()) != 0)
                return SQLITE_IOERR_DELETE;
            SyncFolderOf(path);
            Group().kept.insert(database);
            return SQLITE_OK;
        }
        return NoteResult(database, real->xDelete(real, name, syncDir));
    }
    return real->xDelete(real, name, syncDir);
}

int VfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    sqlite3_vfs* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return real->xAccess(real, name, flags, out);
}

int VfsFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    sqlite3_vfs* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return real->xFullPathname(real, name, size, out);
}

void* VfsDlOpen(sqlite3_vfs* vfs, const char* name) {
    sqlite3_vfs* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return real->xDlOpen(real, name);
}

void VfsDlError(sqlite3_vfs* vfs, int size, char* out) {
    sqlite3_vfs* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    real->xDlError(real, size, out);
}

void (*VfsDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    sqlite3_vfs* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return real->xDlSym(real, handle, symbol);
}

void VfsDlClose(sqlite3_vfs* vfs, void* handle) {
    sqlite3_vfs* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    real->xDlClose(real, handle);
}

int VfsRandomness(sqlite3_vfs* vfs, int size, char* out) {
    sqlite3_vfs* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return real->xRandomness(real, size, out);
}

int VfsSleep(sqlite3_vfs* vfs, int micro) {
    sqlite3_vfs* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return real->xSleep(real, micro);
}

int VfsCurrentTime(sqlite3_vfs* vfs, double* out) {
    sqlite3_vfs* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return real->xCurrentTime(real, out);
}

int VfsGetLastError(sqlite3_vfs* vfs, int size, char* out) {
    sqlite3_vfs* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return real->xGetLastError ? real->xGetLastError(real, size, out) : 0;
}

int VfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    sqlite3_vfs* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return real->xCurrentTimeInt64(real, out);
}

sqlite3_vfs* ShimVfs() {
    static sqlite3_vfs* vfs = [] {
        // The layer reads no memory statistics: without them SQLite takes no lock per allocation.
        // (Refused harmlessly when SQLite was already started.)
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        // Each page cache grows page by page instead of starting with a block of twenty: a statement
        // whose checks hold an IN list of three (a number column's type check) makes and drops a
        // small table for each list at every run, and a block made and dropped with each was most of
        // the time of a run that inserts row by row.
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        sqlite3_initialize();
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        auto* shim = new sqlite3_vfs();
        shim->iVersion = 2;
        shim->szOsFile = int(sizeof(ShimFile)) + real->szOsFile;
        shim->mxPathname = real->mxPathname;
        shim->zName = kVfsName;
        shim->pAppData = real;
        shim->xOpen = VfsOpen;
        shim->xDelete = VfsDelete;
        shim->xAccess = VfsAccess;
        shim->xFullPathname = VfsFullPathname;
        shim->xDlOpen = VfsDlOpen;
        shim->xDlError = VfsDlError;
        shim->xDlSym = VfsDlSym;
        shim->xDlClose = VfsDlClose;
        shim->xRandomness = VfsRandomness;
        shim->xSleep = VfsSleep;
        shim->xCurrentTime = VfsCurrentTime;
        shim->xGetLastError = VfsGetLastError;
        shim->xCurrentTimeInt64 = VfsCurrentTimeInt64;
        sqlite3_vfs_register(shim, 0);
        return shim;
    }();
    return vfs;
}

// ---- The group commit ---------------------------------------------------------------------------

std::string DatabasePath(sqlite3* db) {
    const char* name = sqlite3_db_filename(db, "main");
    return name ? std::string(name) : std::string();
}

// Takes the member's write lock ahead of its commit, waiting as SQLite's own commit would.
bool LockForCommit(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return false;
    for (int waited = 0;; waited += 10) {
        const int rc = file->pMethods->xLock(file, SQLITE_LOCK_EXCLUSIVE);
        if (rc == SQLITE_OK)
            return true;
        if ((rc & 0xFF) != SQLITE_BUSY || waited >= kBusyWaitMs)
            return false;
        QThread::msleep(10);
    }
}

// After a group commit failed half-way, the member is read once, so that its repair (above) puts
// its kept journal back and SQLite rolls it back at once. A connection that holds its file
// exclusively never takes the lock again: it lets go for one read (the file stays marked as held
// exclusively meanwhile), and takes the file again.
void ReadAgainAfterUndo(const std::shared_ptr<Connection>& conn) {
    KeepPendingError keep;
    const QString probe = QStringLiteral("SELECT count(*) FROM sqlite_master");
    if (!conn->exclusive) {
        Exec(conn->db, probe);
        return;
    }
    Exec(conn->db, QStringLiteral("PRAGMA locking_mode=NORMAL"));
    Exec(conn->db, probe);  // ends by letting the lock go
    Exec(conn->db, probe);  // takes it again: repaired and rolled back
    Exec(conn->db, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    if (Exec(conn->db, QStringLiteral("BEGIN EXCLUSIVE")))
        Exec(conn->db, QStringLiteral("COMMIT"));
}

void EndGroup() {
    GroupState& g = Group();
    g.active = false;
    const auto deferred = g.deferredUnlock;
    g.deferredUnlock.clear();
    g.members.clear();
    g.kept.clear();
    for (const auto& [file, level] : deferred)
        file->real->pMethods->xUnlock(file->real, level);
}

}  // namespace

const char* LayerVfsName() {
    ShimVfs();
    return kVfsName;
}

namespace {
// The connection's rollback journal as the shim opened it; null when it is not open (SQLite opens
// it at a transaction's first change) or not the shim's (in-memory files).
ShimFile* OpenJournal(sqlite3* db, bool* known) {
    sqlite3_file* journal = nullptr;
    *known = sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) == SQLITE_OK;
    if (!*known || !journal || !journal->pMethods)
        return nullptr;
    *known = journal->pMethods == &kShimMethods;
    return *known ? reinterpret_cast<ShimFile*>(journal) : nullptr;
}
}  // namespace

void WatchCommit(sqlite3* db) { Watches()[DatabasePath(db)] = Watch::Watching; }

bool CommitPointPassed(sqlite3* db) {
    const auto found = Watches().find(DatabasePath(db));
    if (found == Watches().end())
        return false;
    const bool passed = found->second == Watch::EndedFirst;
    Watches().erase(found);
    return passed;
}

void RemoveSpentMarks(sqlite3* db) {
    // Named as the members' notes name the mark: after the file's name as SQLite has it.
    const std::string path = DatabasePath(db);
    const size_t slash = path.rfind('/');
    if (path.empty() || slash == std::string::npos)
        return;
    const std::string folder = path.substr(0, slash + 1);
    const QString fileName = QFile::decodeName(path.substr(slash + 1).c_str());
    const std::string prefix = CommitMarkPrefix(path.substr(slash + 1));
    std::vector<std::string> spent;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0 ||
                !DBEngine::IsSideFile(fileName, QFile::decodeName(entry->d_name)))
                continue;
            const std::string mark = folder + entry->d_name;
            // A mark half written is a commit's at work while the file's note names the mark (the
            // notes come first); a whole one, while any member's note does.
            const bool part = EndsWith(mark, ".new");
            if (part ? MarkNamedBy(path) != mark.substr(0, mark.size() - 4) : !NamedByAMember(mark))
                spent.push_back(mark);
        }
        ::closedir(dir);
    }
    for (const std::string& mark : spent)
        ::unlink(mark.c_str());
    if (!spent.empty())
        SyncFolderOf(path);
}

bool JournalWritten(sqlite3* db) {
    bool known = false;
    const ShimFile* journal = OpenJournal(db, &known);
    return !known || (journal && journal->written);
}

void ForgetJournalWrites(sqlite3* db) {
    bool known = false;
    if (ShimFile* journal = OpenJournal(db, &known))
        journal->written = false;
}

bool CommitFileGroup(const std::vector<std::shared_ptr<Connection>>& members, const QString& sp, bool* undone,
                     bool* undecided) {
    *undone = false;
    *undecided = false;
    std::vector<std::string> paths;
    for (const auto& conn : members)
        paths.push_back(DatabasePath(conn->db));
    const std::string mark =
        CommitMarkPrefix(paths.front()) +
        QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')).toStdString();

    // 1. The notes that tie each member to the mark (every member is reserved: it holds writes).
    QByteArray list;
    for (const std::string& p : paths)
        list += QByteArray::fromStdString(p) + '\n';
    auto removeNotes = [&] {
        for (const std::string& p : paths)
            ::unlink(GroupNote(p).c_str());
    };
    for (const std::string& p : paths) {
        if (!WriteSynced(GroupNote(p), QByteArray::fromStdString(mark) + '\n')) {
            removeNotes();
            Raise(errDiskIo);
            return false;
        }
    }
    // 2. Every write lock first: until all are held, nothing is committed and the level stays.
    for (size_t i = 0; i < members.size(); ++i) {
        if (!LockForCommit(members[i]->db)) {
            removeNotes();
            Raise(errFileInUse, QString::fromStdString(paths[i]));
            return false;
        }
    }
    // Undoes the level in every file after a failure at or after the first member's commit. The
    // notes stay and no mark is written, so this is the state a crash at this point would leave:
    // the members not committed roll back, and each member's repair puts a kept journal back as its
    // journal, for SQLite to roll the file back. Every member is read once so this happens now; a
    // member another process holds is repaired by the next process to read it. False when a member
    // is not repaired yet.
    GroupState& g = Group();
    auto undoAll = [&](size_t firstNotCommitted) {
        EndGroup();
        for (size_t i = firstNotCommitted; i < members.size(); ++i) {
            KeepPendingError keep;
            Exec(members[i]->db, QStringLiteral("ROLLBACK"));
        }
        for (const auto& conn : members)
            ReadAgainAfterUndo(conn);
        *undone = true;
        for (const std::string& p : paths)
            if (Exists(GroupNote(p)))
                return false;
        return true;
    };
    auto halfWayNote = [](bool whole) {
        return whole
                   ? QStringLiteral(
                         " (複数のファイルへのコミットが途中で失敗したため、すべてのファイルの変更を取り消しました。)")
                   : QStringLiteral(" ("
                                    "複数のファイルへのコミットが途中で失敗しました。変更をまだ取り消せていないファイル"
                                    "は、次に読み込まれるときに取り消されます。)");
    };
    // 3. Each member commits, keeping its journal and its lock.
    g.active = true;
    for (const std::string& p : paths)
        g.members[p] = nullptr;
    size_t committed = 0;
    for (; committed < members.size(); ++committed)
        if (!KeepSavepoint(members[committed]->db, sp, members[committed]->beganWithWriteLock))
            break;
    if (committed < members.size()) {
        const Err::Record failure = Err::Current();
        // (Asked of the file: a RELEASE that fails leaves SQLite's transaction flag set though it rolled
        // the transaction back.)
        if (committed == 0 && !Kept(paths[0]) && sqlite3_txn_state(members[0]->db, "main") == SQLITE_TXN_WRITE) {
            removeNotes();
            EndGroup();
            Err::Raise(failure.Number, failure.Description, failure.Source);
            return false;
        }
        const bool whole = undoAll(committed);
        Err::Raise(failure.Number, failure.Description + halfWayNote(whole), failure.Source);
        return false;
    }
    // 4. The moment of commit: the mark appears whole, or not at all.
    bool markLasts = true;
    if (!WriteWhole(mark, list, &markLasts)) {
        const bool whole = undoAll(members.size());
        Raise(errDiskIo);
        Err::Raise(Err::Number(), Err::Description() + halfWayNote(whole), Err::Source());
        return false;
    }
    if (!markLasts) {
        // Every file holds the level now, but whether the mark would outlast a crash the disc did not
        // say: nothing is tidied, as after a crash here, so that the files stay one whichever way the
        // mark goes (the next process to read a member finishes the work).
        EndGroup();
        *undecided = true;
        Raise(errDiskIo);
        return false;
    }
    // 5. Tidying up. The kept journals are gone for good before the mark goes (a member whose
    // journal outlived the mark would be rolled back alone); a crash here leaves notes, and the next
    // reader of each member finishes the work.
    for (const std::string& p : paths)
        ::unlink(KeptJournal(p).c_str());
    SyncFoldersOf(paths);
    ::unlink(mark.c_str());
    removeNotes();
    EndGroup();
    return true;
}

namespace DBEngine {

bool FinishCommit(const QString& path) {
    // Named as the commit named the note: after the file's canonical name, as the layer opens it.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const std::string note = GroupNote(QFile::encodeName(canonical.isEmpty() ? path : canonical).toStdString());
    if (!Exists(note))
        return true;
    // A connection of its own takes the file's lock afresh, and with it the repair (a connection this
    // process holds open already may hold the lock from before the note was left).
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(canonical).constData(), &db, SQLITE_OPEN_READWRITE, LayerVfsName()) ==
        SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyWaitMs);
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return !Exists(note);
}

bool IsSideFile(const QString& databaseName, const QString& name) {
    if (databaseName.isEmpty())
        return false;
    const std::string database = databaseName.toStdString(), entry = name.toStdString();
    for (const std::string& side : {OwnJournal(database), KeptJournal(database), GroupNote(database)})
        if (entry == side || entry == PartName(side))
            return true;
    const std::string prefix = CommitMarkPrefix(database);
    if (entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::string digits = entry.substr(prefix.size());
    if (EndsWith(digits, ".new"))
        digits.resize(digits.size() - 4);
    return digits.size() == 16 && digits.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace DBEngine

}  // namespace dao
