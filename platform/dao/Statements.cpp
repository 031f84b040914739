// The per-file connection and its statement cache, the pool of open connections, prepared
// statements, binding values and reading columns.
#include "platform/dao/DaoInternal.h"
#include "platform/base/ErrObject.h"

#include <time.h>
#include <algorithm>
#include <limits>
#include <mutex>

namespace dao {

// ---- Connection --------------------------------------------------------------------------------

namespace {
qint64 CoarseTick() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
}  // namespace

void Connection::NoticeOutsideChanges() {
    // Outside a transaction the pager only looks at the file when a statement runs; values kept by
    // recordsets would then stay as they were however long the walk takes. Looking costs a lock and
    // unlock of the file, so it is done once per tick of the coarse clock (a few milliseconds) at
    // most: a walk over a hundred thousand cached rows stays fast, and no caller waits that long
    // between another process's commit and its next read.
    const qint64 tick = CoarseTick();
    if (tick == lastOutsideCheck)
        return;
    lastOutsideCheck = tick;
    // (The pragma's value moves only with other connections' commits; this connection's own writes
    // are counted by total_changes.)
    if (sqlite3_stmt* stmt = Cached(QStringLiteral("PRAGMA data_version"))) {
        BeforeStep(db, stmt);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            dataVersion = unsigned(sqlite3_column_int64(stmt, 0));
        sqlite3_reset(stmt);
    }
}

void Connection::WatchTransactions() {
    sqlite3_commit_hook(
        db,
        [](void* connection) {
            ++static_cast<Connection*>(connection)->transactionsEnded;
            return 0;  // (the commit goes on)
        },
        this);
    sqlite3_rollback_hook(
        db, [](void* connection) { ++static_cast<Connection*>(connection)->transactionsEnded; }, this);
}

sqlite3_stmt* Connection::Cached(const QString& sql) {
    auto it = statementCache.find(sql);
    if (it != statementCache.end()) {
        sqlite3_reset(it.value());
        sqlite3_clear_bindings(it.value());
        return it.value();
    }
    // Statements are kept per text; the set stays small (one per table and column choice), and is
    // started afresh should a caller make very many different ones.
    if (statementCache.size() >= 256)
        ClearCache();
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc =
        sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        RaiseEngine(db, rc, sql);
        return nullptr;
    }
    statementCache.insert(sql, stmt);
    return stmt;
}

void Connection::ClearCache() {
    for (sqlite3_stmt* stmt : std::as_const(statementCache))
        sqlite3_finalize(stmt);
    statementCache.clear();
    ++cacheEpoch;
}

namespace {
// The layer's open connections by handle (few at a time).
struct KnownHandle {
    sqlite3* db;
    Connection* connection;
};
std::mutex knownHandlesLock;
std::vector<KnownHandle>& KnownHandles() {
    static auto* handles = new std::vector<KnownHandle>();
    return *handles;
}
}  // namespace

std::shared_ptr<Connection> ConnectionOf(sqlite3* db) {
    std::lock_guard<std::mutex> hold(knownHandlesLock);
    for (const KnownHandle& known : KnownHandles())
        if (known.db == db)
            return known.connection->weak_from_this().lock();
    return nullptr;
}

void Connection::KnowHandle() {
    std::lock_guard<std::mutex> hold(knownHandlesLock);
    KnownHandles().push_back({db, this});
}

void Connection::ForgetHandle() {
    std::lock_guard<std::mutex> hold(knownHandlesLock);
    auto& handles = KnownHandles();
    handles.erase(std::remove_if(handles.begin(), handles.end(),
                                 [this](const KnownHandle& known) { return known.connection == this; }),
                  handles.end());
}

sqlite3_stmt* Connection::TakeKept(const QString& sql) {
    if (cacheGeneration != generation) {
        ClearCache();
        cacheGeneration = generation;
    }
    auto it = statementCache.find(sql);
    if (it == statementCache.end())
        return nullptr;
    sqlite3_stmt* stmt = it.value();
    statementCache.erase(it);
    // (One of Cached's is reset only when next fetched.)
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return stmt;
}

void Connection::GiveBack(const QString& sql, sqlite3_stmt* stmt, quint64 epoch) {
    // Reset at once: a statement left stepping would hold the file's read lock.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (epoch != cacheEpoch || cacheGeneration != generation || statementCache.contains(sql)) {
        sqlite3_finalize(stmt);
        return;
    }
    if (statementCache.size() >= 256)
        ClearCache();
    statementCache.insert(sql, stmt);
}

void Connection::SchemaVersionSeen(qint64 version) {
    if (version == cacheSchemaVersion)
        return;
    const bool moved = cacheSchemaVersion >= 0;
    cacheSchemaVersion = version;
    if (!moved)
        return;
    ClearCache();
    // SQLite reads a schema another process changed only when a statement that uses the schema
    // runs; until then a statement prepared anew would still see the old columns.
    Statement verify;
    KeepPendingError keep;
    if (verify.Prepare(db, QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1")))
        verify.Step(true);
}

qint64 Connection::ReadSchemaVersion() {
    qint64 version = -1;
    if (sqlite3_stmt* stmt = Cached(QStringLiteral("PRAGMA schema_version"))) {
        if (sqlite3_step(stmt) == SQLITE_ROW)
            version = sqlite3_column_int64(stmt, 0);
        sqlite3_reset(stmt);
    }
    if (version >= 0)
        SchemaVersionSeen(version);
    return version;
}

namespace {
QHash<QString, std::weak_ptr<Connection>>& Pool() {
    static QHash<QString, std::weak_ptr<Connection>> pool;
    return pool;
}
}  // namespace

std::shared_ptr<Connection> FindConnection(const QString& canonicalPath) {
    auto it = Pool().find(canonicalPath);
    if (it == Pool().end())
        return nullptr;
    auto conn = it.value().lock();
    if (!conn)
        Pool().erase(it);
    return conn;
}

void AddConnection(const std::shared_ptr<Connection>& connection) {
    if (!connection->path.isEmpty())
        Pool().insert(connection->path, connection);
}

void RemoveConnection(Connection* connection) {
    auto it = Pool().find(connection->path);
    if (it != Pool().end()) {
        auto held = it.value().lock();
        if (!held || held.get() == connection)
            Pool().erase(it);
    }
}

// ---- Triggers switched off for a run of new rows ----------------------------------------------

namespace {
// The connections whose triggers are off (few, usually none), each with the number of its switch.
struct SuspendedTriggers {
    sqlite3* db;
    quint64 serial;
};
std::vector<SuspendedTriggers>& Suspended() {
    static auto* connections = new std::vector<SuspendedTriggers>();
    return *connections;
}
std::vector<SuspendedTriggers>::iterator FindSuspended(sqlite3* db) {
    auto& suspended = Suspended();
    return std::find_if(suspended.begin(), suspended.end(), [db](const SuspendedTriggers& s) { return s.db == db; });
}
}  // namespace

quint64 TriggersSuspendedSince(sqlite3* db) {
    if (Suspended().empty())
        return 0;
    const auto it = FindSuspended(db);
    return it == Suspended().end() ? 0 : it->serial;
}

bool SuspendTriggers(sqlite3* db) {
    if (TriggersSuspendedSince(db))
        return true;
    int enabled = 1;
    if (sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &enabled) != SQLITE_OK || enabled != 0)
        return false;
    static quint64 serial = 0;
    Suspended().push_back({db, ++serial});
    return true;
}

void ResumeTriggers(sqlite3* db) {
    if (Suspended().empty())
        return;
    const auto it = FindSuspended(db);
    if (it == Suspended().end())
        return;
    Suspended().erase(it);
    int enabled = 0;
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, &enabled);
}

void BeforeStep(sqlite3* db, sqlite3_stmt* stmt, bool needsNoTriggers) {
    if (!TriggersSuspendedSince(db))
        return;
    // Once the transaction has ended, nothing is known of the next one (another process may have
    // changed the tables in between).
    if (sqlite3_get_autocommit(db)) {
        ResumeTriggers(db);
        return;
    }
    if (sqlite3_stmt_readonly(stmt))
        return;
    if (needsNoTriggers && sqlite3_txn_state(db, "main") == SQLITE_TXN_WRITE)
        return;
    ResumeTriggers(db);
}

// ---- Statements --------------------------------------------------------------------------------

Statement::~Statement() { Release(); }

void Statement::Release() {
    if (!stmt)
        return;
    if (keptBy)
        keptBy->GiveBack(sql, stmt, keptEpoch);
    else
        sqlite3_finalize(stmt);
    stmt = nullptr;
    keptBy.reset();
}

bool Statement::CheckPrepared(int rc, const char* tail) {
    if (rc != SQLITE_OK) {
        RaiseEngine(db, rc, sql);
        return false;
    }
    if (!stmt) {  // only white space or a comment
        Raise(errSyntaxInExpression, sql, QStringLiteral("空のステートメントです。"));
        return false;
    }
    if (tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";") {
        Raise(errSyntaxInExpression, sql, QStringLiteral("ステートメントの後に文字があります。"));
        return false;
    }
    return true;
}

bool Statement::Prepare(sqlite3* connection, const QString& text) {
    Release();
    db = connection;
    sql = text;
    const QByteArray utf8 = text.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, &tail);
    return CheckPrepared(rc, tail);
}

bool Statement::PrepareKept(sqlite3* handle, const QString& text) {
    if (const std::shared_ptr<Connection> connection = ConnectionOf(handle))
        return PrepareKept(connection, text);
    return Prepare(handle, text);
}

bool Statement::PrepareKept(const std::shared_ptr<Connection>& connection, const QString& text) {
    Release();
    db = connection->db;
    sql = text;
    if (sqlite3_stmt* kept = connection->TakeKept(text)) {
        stmt = kept;
    } else {
        const QByteArray utf8 = text.toUtf8();
        const char* tail = nullptr;
        const int rc =
            sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
        if (!CheckPrepared(rc, tail))
            return false;  // (stmt, if any, is finalised as an unkept one)
    }
    keptBy = connection;
    keptEpoch = connection->cacheEpoch;
    return true;
}

bool Statement::Bind(const Params& params) { return BindParams(stmt, params); }

int Statement::Step(bool quiet) {
    BeforeStep(db, stmt);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE && !quiet)
        RaiseEngine(db, rc, sql);
    return rc;
}

QVariant Statement::Column(int index) const { return ReadColumn(stmt, index); }

namespace {
// The values a row is mostly made of, bound as they are (nothing to convert for storage); false when
// the value is of another kind.
bool BindPlain(sqlite3_stmt* stmt, int index, const QVariant& value, int* rc) {
    if (value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Int:
        *rc = sqlite3_bind_int64(stmt, index, *static_cast<const int*>(value.constData()));
        return true;
    case QMetaType::LongLong:
        *rc = sqlite3_bind_int64(stmt, index, *static_cast<const qlonglong*>(value.constData()));
        return true;
    case QMetaType::QString: {
        const QByteArray utf8 = static_cast<const QString*>(value.constData())->toUtf8();
        *rc = sqlite3_bind_text64(stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                  SQLITE_UTF8);
        return true;
    }
    default: return false;
    }
}

// Binds any other value in its stored form (Booleans as -1/0, dates as text).
int BindStored(sqlite3_stmt* stmt, int index, const QVariant& raw) {
    const QVariant value = ValueForStorage(raw);
    if (IsNull(value))
        return sqlite3_bind_null(stmt, index);
    if (IsWholeNumberType(value.typeId()))
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        return sqlite3_bind_text64(stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    }
}

}  // namespace

bool BindValue(sqlite3_stmt* stmt, int index, const QVariant& raw) {
    int rc = SQLITE_OK;
    if (!BindPlain(stmt, index, raw, &rc))
        rc = BindStored(stmt, index, raw);
    if (rc != SQLITE_OK) {
        RaiseEngine(sqlite3_db_handle(stmt), rc);
        return false;
    }
    return true;
}

bool BindValueKept(sqlite3_stmt* stmt, int index, const QVariant& value, std::string* kept) {
    const int type = value.typeId();
    if (type == QMetaType::Int || type == QMetaType::LongLong) {
        const qint64 n = type == QMetaType::Int ? *static_cast<const int*>(value.constData())
                                                : *static_cast<const qlonglong*>(value.constData());
        const int rc = sqlite3_bind_int64(stmt, index, n);
        if (rc != SQLITE_OK) {
            RaiseEngine(sqlite3_db_handle(stmt), rc);
            return false;
        }
        return true;
    }
    if (type != QMetaType::QString || value.isNull())
        return BindValue(stmt, index, value);
    const QString& text = *static_cast<const QString*>(value.constData());
    // Plain ASCII is copied as it is; anything else goes through Qt's own conversion, so that the
    // bytes stay exactly those of a text bound by BindValue.
    const qsizetype n = text.size();
    kept->resize(size_t(n));
    const QChar* from = text.constData();
    char* to = kept->data();
    for (qsizetype i = 0; i < n; ++i) {
        if (from[i].unicode() >= 0x80) {
            const QByteArray utf8 = text.toUtf8();
            kept->assign(utf8.constData(), size_t(utf8.size()));
            break;
        }
        to[i] = char(from[i].unicode());
    }
    const int rc =
        sqlite3_bind_text64(stmt, index, kept->data(), sqlite3_uint64(kept->size()), SQLITE_STATIC, SQLITE_UTF8);
    if (rc != SQLITE_OK) {
        RaiseEngine(sqlite3_db_handle(stmt), rc);
        return false;
    }
    return true;
}

bool BindParams(sqlite3_stmt* stmt, const Params& params) {
    const int count = sqlite3_bind_parameter_count(stmt);
    if (params.size() < count) {
        Raise(errTooFewParameters, QString::number(count));
        return false;
    }
    for (int i = 0; i < count; ++i)
        if (!BindValue(stmt, i + 1, params[i]))
            return false;
    return true;
}

QVariant ReadValue(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: {
        const qint64 n = sqlite3_value_int64(v);
        if (n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max())
            return QVariant(int(n));
        return QVariant(qlonglong(n));
    }
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QVariant(QString::fromUtf8(p, sqlite3_value_bytes(v)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
        return QVariant(QByteArray(p, sqlite3_value_bytes(v)));
    }
    default: return QVariant();
    }
}

QVariant ReadColumn(sqlite3_stmt* stmt, int index) {
    // Through the column's value: one sqlite3_column_* call instead of three.
    return ReadValue(sqlite3_column_value(stmt, index));
}

bool Exec(sqlite3* db, const QString& sql, const Params& params) {
    Statement st;
    if (!st.Prepare(db, sql) || !st.Bind(params))
        return false;
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE;
}

bool OpenSavepoint(sqlite3* db, const QString& name, bool writes, bool* began) {
    *began = false;
    const QString open = QStringLiteral("SAVEPOINT ") + name;
    if (!writes || !sqlite3_get_autocommit(db) || sqlite3_db_readonly(db, "main") != 0)
        return Exec(db, open);
    if (!Exec(db, QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    if (!Exec(db, open)) {
        KeepPendingError keep;
        Exec(db, QStringLiteral("ROLLBACK"));
        return false;
    }
    // (Taking the lock may have rolled back a journal another process left: that was not this
    // transaction's change.)
    ForgetJournalWrites(db);
    *began = true;
    return true;
}

bool KeepSavepoint(sqlite3* db, const QString& name, bool began) {
    return Exec(db, began ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + name);
}

bool UndoSavepoint(sqlite3* db, const QString& name, bool began) {
    if (began)
        return Exec(db, QStringLiteral("ROLLBACK"));
    const bool undone = Exec(db, QStringLiteral("ROLLBACK TO ") + name);
    const bool ended = Exec(db, QStringLiteral("RELEASE ") + name);
    return undone && ended;
}

QString Quote(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

}  // namespace dao
