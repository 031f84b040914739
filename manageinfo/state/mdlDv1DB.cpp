#include "manageinfo/state/mdlDv1DB.h"

#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basRegCtrl2.h"
#include "common/mdlAppCommon.h"
#include "common/PathRule.h"
#include "manageinfo/state/mdlIV5App.h"
#include "platform/base/ErrObject.h"
#include "platform/base/VbVal.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/TaskFiles.h"
#include "taskdb/mdlDBAccess.h"

#include <QDir>
#include <QFileInfo>

namespace DvMNINF2::mdlDv1DB {

namespace {

struct Master {
    dao::Database db;
};

struct State {
    dao::Workspace workspace;
    dao::Database taskDb;
    QString taskFolder;
    QString taskPath;
    bool taskReadOnly = false;
    DvD20::TaskOptions options;
    DvD20::AppliedStandards standards;
    // The records as read at the open: the close writes back only what the editor changed, never
    // over what another run wrote meanwhile.
    DvD20::TaskOptions optionsRead;
    DvD20::AppliedStandards standardsRead;
    // The task's run lock, shared with the process's other opens of the task, while the task is
    // open: no import writes into it meanwhile.
    DvD20::ImportJournal::OpenHold taskLock;
    Master kojiInfo, designMaster, corins, tecris;
};

State& S() {
    static State state;
    return state;
}

void Release(dao::Database& db) {
    if (db)
        db.Close();
    db = dao::Database();
}

dao::Database OpenIn(const QString& path, bool readOnly) {
    if (!S().workspace)
        return {};
    return S().workspace.OpenDatabase(path, false, readOnly,
                                      QStringLiteral("MS Access;DATABASE=") + path + QStringLiteral(";pwd="));
}

// The settings record of a kind as stored: the bytes of DataSource in the first row of its kind.
QByteArray ReadRecordBytes(qint32 kind) {
    if (!S().taskDb)
        return {};
    dao::Recordset rs = S().taskDb.OpenRecordset(QStringLiteral("SELECT * FROM tSYSOPTION WHERE DataType=?;"), {kind});
    QByteArray bytes;
    if (rs && !rs.Eof())
        bytes = rs.Value(QStringLiteral("DataSource")).toByteArray();
    if (rs)
        rs.Close();
    Err::Clear();
    return bytes;
}

// Replaces a kind's record; the delete and the new row form one level, so a refused write never
// leaves the task without its record.
void WriteRecordBytes(qint32 kind, const QByteArray& bytes, const QString& comments) {
    State& s = S();
    if (!s.taskDb || !s.workspace || s.taskReadOnly)
        return;
    if (!s.workspace.BeginTrans()) {
        Err::Clear();
        return;
    }
    bool ok = s.taskDb.Execute(QStringLiteral("DELETE FROM tSYSOPTION WHERE DataType=?;"), {kind});
    dao::Recordset rs;
    if (ok)
        rs = s.taskDb.OpenRecordset(QStringLiteral("SELECT * FROM tSYSOPTION WHERE DataType=?;"), {kind});
    ok = ok && rs && rs.AddNew() && rs.SetValue(QStringLiteral("ID"), kind) &&
         rs.SetValue(QStringLiteral("DataType"), kind) && rs.SetValue(QStringLiteral("DataSource"), bytes) &&
         rs.SetValue(QStringLiteral("Comments"), comments) && rs.Update();
    if (rs) {
        if (!ok)
            rs.CancelUpdate();
        rs.Close();
    }
    if (ok)
        ok = s.workspace.CommitTrans();
    if (!ok)
        s.workspace.Rollback();
    Err::Clear();
}

bool OpenTaskDatabase() {
    State& s = S();
    if (!QFileInfo(s.taskPath).isFile()) {
        Err::Raise(53, QStringLiteral("ファイルが見つかりません。"), mdlIV5App::GetTitle());
        basErrTrap::ShowErrorMessage();
        return false;
    }
    Release(s.taskDb);
    // Judged as every open of the task judges it.
    s.taskReadOnly = DvD20::mdlDBAccess::IsWriteProtectedDatabase(s.taskPath);
    s.taskDb = OpenIn(s.taskPath, s.taskReadOnly);
    if (!s.taskDb) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    return true;
}

void OpenMaster(Master& master, const QString& readPath, const QString& relativeForWriting, bool readOnly) {
    QString path = readPath;
    if (!readOnly && !relativeForWriting.isEmpty()) {
        const QString own = mdlAppCommon::ProgramFileForWriting(relativeForWriting);
        if (!own.isEmpty() && QFileInfo(own).isFile())
            path = own;
    }
    if (!basFileExist::PathExists(path))
        return;
    Release(master.db);
    master.db = OpenIn(path, readOnly);
    if (!master.db && !readOnly) {
        Err::Clear();
        master.db = OpenIn(path, true);
    }
    if (!master.db)
        Err::Clear();
}

dao::Database Get(Master& master, void (*open)(bool)) {
    if (!master.db)
        open(true);
    return master.db;
}

QString ProgramFolderFile(const char* name) { return mdlIV5App::GetAppPath() + QLatin1Char('/') + QLatin1String(name); }

}  // namespace

void InitDatabaseEngine() {
    ReleaseDatabases();
    dao::Workspace ws = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
    if (!ws) {
        // The engine looks for its files in the current folder: try once more from the program folder.
        QDir::setCurrent(mdlIV5App::GetAppPath());
        ws = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
    }
    S().workspace = ws;
}

void ReleaseDatabases() {
    State& s = S();
    CloseKojiInfo();
    CloseDesignMaster();
    CloseCorinsMaster();
    CloseTecrisMaster();
    Release(s.taskDb);
    s.taskLock.Release();
    if (s.workspace)
        s.workspace.Close();
    s.workspace = dao::Workspace();
    s.taskFolder.clear();
    s.taskPath.clear();
    s.taskReadOnly = false;
    s.options = {};
    s.standards = {};
}

dao::Workspace GetWorkspace() { return S().workspace; }

bool OpenTaskFile(const QString& dataFile) {
    return OpenTask(PathRule::FolderOf(dataFile), PathRule::FileNameOf(dataFile));
}

bool OpenTask(const QString& folder, const QString& fileName) {
    CloseTask();
    const QString base = PathRule::RemoveTrailingSeparators(folder);
    if (base.isEmpty())
        return false;
    QString candidate;
    for (const QString& name : {fileName, QStringLiteral("index.dt"), DvD20::TaskFiles::DatabaseName()}) {
        if (name.isEmpty())
            continue;
        const QString path = base + QLatin1Char('/') + name;
        if (basFileExist::FileExists(path)) {
            candidate = path;
            break;
        }
    }
    if (candidate.isEmpty())
        return false;
    State& s = S();
    if (!DvD20::ImportJournal::RecoverAtOpen(base, s.taskLock)) {
        Err::Raise(70, DvD20::ImportJournal::RefusedAtOpen(), mdlIV5App::GetTitle());
        basErrTrap::ShowErrorMessage();
        return false;
    }
    s.taskFolder = base;
    s.taskPath = candidate;
    const bool opened = OpenTaskDatabase();
    if (!opened)
        CloseTask();
    s.options = s.optionsRead = DvD20::TaskSettingsBytes::ToTaskOptions(ReadRecordBytes(1));
    s.standards = s.standardsRead = DvD20::TaskSettingsBytes::ToAppliedStandards(ReadRecordBytes(2));
    return opened;
}

void CloseTask() {
    State& s = S();
    if (s.taskDb) {
        if (!(s.optionsRead == s.options))
            WriteRecordBytes(1, DvD20::TaskSettingsBytes::ToBytes(s.options), QStringLiteral("オプション設定"));
        if (!(s.standardsRead == s.standards))
            WriteRecordBytes(2, DvD20::TaskSettingsBytes::ToBytes(s.standards),
                             QStringLiteral("適用要領・基準(案)設定"));
    }
    s.taskFolder.clear();
    s.taskPath.clear();
    Release(s.taskDb);
    s.taskLock.Release();
    s.taskReadOnly = false;
    s.options = {};
    s.standards = {};
}

dao::Database GetTaskDatabase() { return S().taskDb; }

QString GetTaskDatabasePath() { return S().taskFolder.isEmpty() ? QString() : S().taskPath; }

bool IsTaskReadOnly() { return S().taskReadOnly; }

DvD20::AppliedStandards GetAppliedStandards() {
    if (!S().taskDb) {
        Err::Raise(kErrNotInitialized, QStringLiteral("データベースが初期化されていません。"), mdlIV5App::GetTitle());
        return {};
    }
    return S().standards;
}

DvD20::TaskOptions GetTaskOptions() {
    if (!S().taskDb) {
        Err::Raise(kErrNotInitialized, QStringLiteral("データベースが初期化されていません。"), mdlIV5App::GetTitle());
        return {};
    }
    return S().options;
}

void SetAppliedStandards(const DvD20::AppliedStandards& standards) { S().standards = standards; }

bool IsAutoConvertOn() {
    const QVariant setting =
        basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"), QStringLiteral("AutoConvert"), 1);
    if (VbVal::ValOf(setting) == 0)
        return false;
    if (S().taskDb)
        return S().options.AutoConvertCurrentOff == 0;
    return true;
}

void OpenKojiInfo(bool readOnly) {
    OpenMaster(S().kojiInfo, GetKojiInfoPath(), QStringLiteral("Data/KojiInfo.dat"), readOnly);
}
void OpenDesignMaster(bool readOnly) {
    OpenMaster(S().designMaster, GetDesignMasterPath(), QStringLiteral("Data/DsgnInfo.dat"), readOnly);
}
void OpenCorinsMaster(bool readOnly) { OpenMaster(S().corins, GetCorinsPath(), QString(), readOnly); }
void OpenTecrisMaster(bool readOnly) { OpenMaster(S().tecris, GetTecrisPath(), QString(), readOnly); }

void CloseKojiInfo() { Release(S().kojiInfo.db); }
void CloseDesignMaster() { Release(S().designMaster.db); }
void CloseCorinsMaster() { Release(S().corins.db); }
void CloseTecrisMaster() { Release(S().tecris.db); }

dao::Database GetKojiInfoDatabase() { return Get(S().kojiInfo, &OpenKojiInfo); }
dao::Database GetDesignMasterDatabase() { return Get(S().designMaster, &OpenDesignMaster); }
dao::Database GetCorinsDatabase() { return Get(S().corins, &OpenCorinsMaster); }
dao::Database GetTecrisDatabase() { return Get(S().tecris, &OpenTecrisMaster); }

bool IsKojiInfoOpen() { return bool(S().kojiInfo.db); }
bool IsDesignMasterOpen() { return bool(S().designMaster.db); }
bool IsCorinsOpen() { return bool(S().corins.db); }
bool IsTecrisOpen() { return bool(S().tecris.db); }

QString GetKojiInfoPath() { return mdlAppCommon::ProgramFileForReading(QStringLiteral("Data/KojiInfo.dat")); }
QString GetDesignMasterPath() { return mdlAppCommon::ProgramFileForReading(QStringLiteral("Data/DsgnInfo.dat")); }
QString GetCorinsPath() { return ProgramFolderFile("Corins.dat"); }
QString GetTecrisPath() { return ProgramFolderFile("Tecris.dat"); }
QString GetAddressPath() { return ProgramFolderFile("Address.dat"); }
QString GetOrderPath() { return ProgramFolderFile("Order.dat"); }
QString GetOrder3Path() { return ProgramFolderFile("Order3.dat"); }
QString GetOrderListPath() { return GetOrder3Path(); }

dao::Database OpenCodeList(const QString& path) {
    if (!QFileInfo(path).isFile())
        return {};
    dao::Database db = OpenIn(path, true);
    if (!db)
        Err::Clear();
    return db;
}

qint32 GetNextId(dao::Database database, const QString& table, const QString& field) {
    if (!database)
        return 0;
    QString column = field.trimmed();
    if (column.size() > 2 && column.startsWith(QLatin1Char('[')) && column.endsWith(QLatin1Char(']')))
        column = column.mid(1, column.size() - 2).trimmed();
    dao::Recordset rs = database.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 DESC LIMIT 1;")
                                                   .arg(QLatin1Char('[') + column + QLatin1Char(']'), table));
    if (!rs)
        return 0;
    qint32 next = 1;
    if (!rs.Eof())
        next = rs.Value(column).toInt() + 1;
    rs.Close();
    return next;
}

bool AppendHistory(dao::Database master, const QString& table, const QString& text, ViewNoRule rule) {
    const QString word = text.trimmed();
    if (word.isEmpty() || !master)
        return true;
    const QVariant found =
        master.ScalarValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE name = ?;").arg(table), {word});
    if (found.isValid() && found.toInt() > 0)
        return true;
    const QVariant last = master.ScalarValue(
        QString::fromLatin1(rule == ViewNoRule::AfterLast ? "SELECT MAX(viewno) FROM %1;" : "SELECT COUNT(*) FROM %1;")
            .arg(table));
    return master.Execute(QStringLiteral("INSERT INTO %1 (name, viewno) VALUES (?, ?);").arg(table),
                          {word, (last.isValid() && !last.isNull() ? last.toInt() : 0) + 1});
}

}  // namespace DvMNINF2::mdlDv1DB
