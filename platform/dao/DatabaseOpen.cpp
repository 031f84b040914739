// Opening database files: the checks before SQLite sees a file, the connection set-up, exclusive
// opens, foreign formats, new files and compaction.
//
// No descriptor of a database file is opened and closed while a connection of this process holds
// the file: closing any descriptor drops every POSIX lock the process holds on it, SQLite's included,
// and another process could then write beside a holder that believes itself alone. The file's first
// bytes are therefore read before SQLite opens it, and compaction refuses a file that is open.
#include "platform/dao/Workspace.h"

#include "platform/dao/DaoInternal.h"
#include "platform/base/ErrObject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace dao {

namespace {

// A byte beyond the ones SQLite locks (from 0x40000000 on, 512 bytes): an exclusive holder keeps a
// write lock on it through a descriptor of its own for as long as it holds the file.
constexpr off_t kExclusiveMarkerByte = 0x40000000 + 1024;

std::vector<ForeignFormat>& ForeignFormats() {
    static std::vector<ForeignFormat> formats;
    return formats;
}

bool WriteProtected(const QFileInfo& fi) { return !fi.isWritable() || !(fi.permissions() & QFileDevice::WriteOwner); }

// The file named by a connect string ("...;DATABASE=path;pwd="), used only when no path is given: a
// path may hold ";" and is never cut out of the connect text.
QString PathFromConnect(const QString& connect) {
    static const QRegularExpression databasePart(QStringLiteral("(?:^|;)\\s*DATABASE=([^;]*)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const auto m = databasePart.match(connect);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// What is known of a file before SQLite opens it: its first bytes, and whether another process
// holds it exclusively. The descriptor is closed again before any connection holds the file.
struct FileHead {
    QByteArray bytes;
    bool exclusiveElsewhere = false;
};

bool MarkerHeldElsewhere(int fd) {
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = kExclusiveMarkerByte;
    probe.l_len = 1;
    return fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

FileHead ReadHead(const QString& path) {
    FileHead head;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return head;
    char buffer[100];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n > 0)
        head.bytes = QByteArray(buffer, int(n));
    head.exclusiveElsewhere = MarkerHeldElsewhere(fd);
    ::close(fd);
    return head;
}

// Takes the exclusive marker through a descriptor that stays open until the connection has closed.
int TakeExclusiveMarker(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct flock lock = {};
    lock.l_type = F_RDLCK;  // a read lock is enough to be seen, and needs no write access
    lock.l_whence = SEEK_SET;
    lock.l_start = kExclusiveMarkerByte;
    lock.l_len = 1;
    if (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::shared_ptr<Connection> OpenForeignCopy(const QString& path, const QByteArray& head, bool* recognised) {
    *recognised = false;
    for (const ForeignFormat& format : ForeignFormats()) {
        if (!format.recognises || !format.recognises(head) || !format.load)
            continue;
        *recognised = true;
        auto conn = std::make_shared<Connection>();
        if (sqlite3_open_v2(":memory:", &conn->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            return nullptr;
        RegisterFunctions(conn->db);
        conn->WatchTransactions();
        conn->KnowHandle();
        auto impl = std::make_shared<DatabaseImpl>();
        impl->conn = conn;
        impl->name = path;
        impl->open = true;
        conn->users = 1;
        Database target(impl);
        Err::Clear();
        if (!format.load(path, target)) {
            // A reader that tells why (3343 with its reason as the description) has the reason
            // follow the layer's text.
            const QString reason = Err::Number() == errUnrecognisedFormat ? Err::Description() : QString();
            if (Err::Number() == 0 || !reason.isEmpty())
                Raise(errUnrecognisedFormat, path);
            if (!reason.isEmpty())
                Err::Raise(errUnrecognisedFormat, Err::Description() + reason, Err::Source());
            return nullptr;
        }
        target.Close();
        conn->fileReadOnly = true;
        return conn;
    }
    return nullptr;
}

// Opens an SQLite file; null with the error raised.
std::shared_ptr<Connection> OpenSqliteFile(const QString& path, const QString& canonical, bool protectedFile,
                                           bool exclusive) {
    auto conn = std::make_shared<Connection>();
    conn->path = canonical;
    conn->fileReadOnly = protectedFile;
    const int flags = (protectedFile ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    const QByteArray native = QFile::encodeName(canonical);
    int rc = sqlite3_open_v2(native.constData(), &conn->db, flags, LayerVfsName());
    if (rc != SQLITE_OK) {
        RaiseEngine(conn->db, rc);
        if (Err::Number() == errFileNotFound || Err::Number() == errDiskIo)
            Raise(errCannotOpen, path);
        return nullptr;
    }
    sqlite3_extended_result_codes(conn->db, 1);
    sqlite3_busy_timeout(conn->db, kBusyWaitMs);
    RegisterFunctions(conn->db);
    conn->WatchTransactions();
    conn->KnowHandle();

    // A lock met here is another process at work on the file, or one that holds it exclusively.
    auto lockedOut = [&](int code) {
        const int primary = code & 0xFF;
        if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED)
            return false;
        sqlite3_close_v2(conn->db);  // holds no lock of its own now: the probe below may close a descriptor
        conn->db = nullptr;
        Raise(ReadHead(canonical).exclusiveElsewhere ? errExclusiveByOther : errFileInUse, path);
        return true;
    };
    Statement probe;
    if (!probe.Prepare(conn->db, QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const long n = Err::Number();
        if (n == errFileInUse)
            lockedOut(SQLITE_BUSY);
        else if (n == errUnrecognisedFormat || n == errDiskIo || n == errDamaged)
            Raise(errUnrecognisedFormat, path);
        return nullptr;
    }
    rc = probe.Step(true);
    if (rc != SQLITE_ROW) {
        if (!lockedOut(rc))
            Raise(errUnrecognisedFormat, path);
        return nullptr;
    }
    probe.Step(true);
    if (!protectedFile)
        RemoveSpentMarks(conn->db);  // the read above finished what a note named
    conn->lastOutsideCheck = 0;
    conn->NoticeOutsideChanges();
    if (!protectedFile) {
        // Files stay single files: a rollback journal, never WAL.
        KeepPendingError keep;
        Exec(conn->db, QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    if (exclusive) {
        // Holding the lock keeps other processes out; this process shares the connection.
        Exec(conn->db, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        const bool locked = protectedFile ? Exec(conn->db, QStringLiteral("SELECT count(*) FROM sqlite_master"))
                                          : (Exec(conn->db, QStringLiteral("BEGIN EXCLUSIVE")) &&
                                             Exec(conn->db, QStringLiteral("COMMIT")));
        if (!locked) {
            Raise(errFileInUse, path);
            return nullptr;
        }
        conn->exclusive = true;
        conn->exclusiveMarker = TakeExclusiveMarker(canonical);
    }
    if (!protectedFile && !UpgradeFile(conn))
        return nullptr;
    return conn;
}

}  // namespace

// ---- DatabaseImpl ------------------------------------------------------------------------------

DatabaseImpl::~DatabaseImpl() { CloseNow(); }

bool DatabaseImpl::CheckOpen() const {
    if (!open || !conn) {
        Raise(errObjectInvalid);
        return false;
    }
    return true;
}

void DatabaseImpl::CloseNow() {
    if (!open)
        return;
    open = false;
    // The pool holds connections weakly: the last user (or the workspace levels holding it) closes it.
    if (conn)
        --conn->users;
    conn.reset();
}

Connection::~Connection() {
    ForgetHandle();
    if (db)
        ResumeTriggers(db);
    ClearCache();
    if (db)
        sqlite3_close_v2(db);
    // Only once SQLite has let go of the file: closing this descriptor drops the process's locks.
    if (exclusiveMarker >= 0)
        ::close(exclusiveMarker);
}

// ---- Opening -----------------------------------------------------------------------------------

Database Workspace::OpenDatabase(const QString& pathIn, bool exclusive, bool readOnly, const QString& connect) {
    if (IsNothing()) {
        Raise(errObjectInvalid);
        return Database();
    }
    const QString path = pathIn.isEmpty() ? PathFromConnect(connect) : pathIn;
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists() || fi.isDir()) {
        if (!path.isEmpty() && !fi.absoluteDir().exists())
            Raise(errPathNotFound, path);
        else
            Raise(errFileNotFound, path);
        return Database();
    }
    const QString canonical = fi.canonicalFilePath();
    const bool protectedFile = WriteProtected(fi);
    if (!readOnly && protectedFile) {
        Raise(errCannotOpen, path);
        return Database();
    }

    std::shared_ptr<Connection> conn = FindConnection(canonical);
    if (conn && !readOnly && conn->fileReadOnly) {
        Raise(errCannotOpen, path);
        return Database();
    }
    if (!conn) {
        const FileHead head = ReadHead(canonical);
        if (head.exclusiveElsewhere) {
            Raise(errExclusiveByOther, path);
            return Database();
        }
        if (!head.bytes.startsWith(QByteArrayLiteral("SQLite format 3"))) {
            bool recognised = false;
            conn = OpenForeignCopy(path, head.bytes, &recognised);
            if (!conn) {
                if (!recognised)
                    Raise(errUnrecognisedFormat, path);
                return Database();
            }
            if (!readOnly) {
                Raise(errReadOnly);
                return Database();
            }
        } else {
            conn = OpenSqliteFile(path, canonical, protectedFile, exclusive);
            if (!conn)
                return Database();
            AddConnection(conn);
        }
    }

    auto impl = std::make_shared<DatabaseImpl>();
    impl->conn = conn;
    impl->workspace = d;
    impl->name = path;
    impl->readOnly = readOnly || conn->fileReadOnly;
    impl->exclusive = exclusive;
    impl->open = true;
    ++conn->users;
    if (!JoinLevels(d.get(), conn, !impl->readOnly)) {
        impl->CloseNow();
        return Database();
    }
    d->databases.erase(std::remove_if(d->databases.begin(), d->databases.end(),
                                      [](const std::weak_ptr<DatabaseImpl>& w) {
                                          auto db = w.lock();
                                          return !db || !db->open;
                                      }),
                       d->databases.end());
    d->databases.push_back(impl);
    return Database(impl);
}

Database Workspace::CreateDatabase(const QString& path) {
    if (IsNothing()) {
        Raise(errObjectInvalid);
        return Database();
    }
    const QFileInfo fi(path);
    if (fi.exists()) {
        Raise(errDatabaseExists);
        return Database();
    }
    if (!fi.absoluteDir().exists()) {
        Raise(errPathNotFound, path);
        return Database();
    }
    sqlite3* raw = nullptr;
    const QByteArray native = QFile::encodeName(fi.absoluteFilePath());
    int rc = sqlite3_open_v2(native.constData(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE, nullptr);
    bool ok = rc == SQLITE_OK;
    if (ok) {
        // Writes the header page, so that the new file is a database (not an empty file) at once;
        // the version says the file needs no upgrade.
        ok = Exec(raw, QStringLiteral("PRAGMA journal_mode=DELETE")) &&
             Exec(raw, QStringLiteral("PRAGMA user_version=%1").arg(kLayerFileVersion));
    } else {
        RaiseEngine(raw, rc);
    }
    sqlite3_close_v2(raw);
    if (!ok) {
        QFile::remove(fi.absoluteFilePath());
        return Database();
    }
    return OpenDatabase(path, false, false);
}

namespace DBEngine {

bool IsWriteProtected(const QString& path) { return WriteProtected(QFileInfo(path)); }

bool CompactDatabase(const QString& source, const QString& destination) {
    const QFileInfo src(source);
    if (!src.exists()) {
        Raise(src.absoluteDir().exists() ? errFileNotFound : errPathNotFound, source);
        return false;
    }
    if (QFileInfo::exists(destination)) {
        Raise(errDatabaseExists);
        return false;
    }
    if (!QFileInfo(destination).absoluteDir().exists()) {
        Raise(errPathNotFound, destination);
        return false;
    }
    // A file open in this process is refused: the copy's own descriptor would drop its locks.
    if (FindConnection(src.canonicalFilePath())) {
        Raise(errExclusiveByOther, source);
        return false;
    }
    sqlite3* raw = nullptr;
    const QByteArray native = QFile::encodeName(src.canonicalFilePath());
    int rc = sqlite3_open_v2(native.constData(), &raw, SQLITE_OPEN_READWRITE, LayerVfsName());
    if (rc != SQLITE_OK) {
        RaiseEngine(raw, rc);
        sqlite3_close_v2(raw);
        return false;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyWaitMs);
    RegisterFunctions(raw);
    bool ok = Exec(raw, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (!ok && Err::Number() != errFileInUse)
        Raise(errUnrecognisedFormat, source);
    ok = ok && Exec(raw, QStringLiteral("VACUUM INTO ?"), {QFileInfo(destination).absoluteFilePath()});
    sqlite3_close_v2(raw);
    if (!ok) {
        QFile::remove(destination);
        return false;
    }
    // As Jet's compaction did, counters start again just above the highest number kept.
    const QByteArray target = QFile::encodeName(QFileInfo(destination).absoluteFilePath());
    if (sqlite3_open_v2(target.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(raw, "DELETE FROM dv_counters", nullptr, nullptr, nullptr);  // fails harmlessly without counters
    sqlite3_close_v2(raw);
    return true;
}

void RegisterForeignFormat(const ForeignFormat& format) { ForeignFormats().push_back(format); }

bool IsOpen(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && FindConnection(canonical) != nullptr;
}

}  // namespace DBEngine

}  // namespace dao
