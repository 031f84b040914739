#include "common/mdlAppCommon.h"

#include "common/basRegCtrl2.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

namespace mdlAppCommon {

namespace {

struct Cache {
    QString AppPath;
    QString Title;
    QString TitleNoVer;
    QString FormalTitle;
    QString FormalTitleNoVer;
};

QMutex cacheMutex;
Cache cache;

QString ReadCommon(const QString& valueName, const QString& defaultValue) {
    return basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Common"), valueName, defaultValue)
        .toString();
}

// Returns the kept value, loading it first while it is empty (an empty stored value is read again
// at every call, as its cache stays empty).
QString Cached(QString Cache::*member, void (*loader)()) {
    {
        QMutexLocker locker(&cacheMutex);
        if (!(cache.*member).isEmpty())
            return cache.*member;
    }
    loader();
    QMutexLocker locker(&cacheMutex);
    return cache.*member;
}

void Store(QString Cache::*member, const QString& value) {
    QMutexLocker locker(&cacheMutex);
    cache.*member = value;
}

}  // namespace

QString RunningProgramFolder() {
    QString folder = qEnvironmentVariable("DV_PROGRAM_DIR");
    if (folder.isEmpty()) {
        folder = QCoreApplication::instance()
                     ? QCoreApplication::applicationDirPath()
                     : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    }
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString GetUserDataFolder() {
    QString folder = qEnvironmentVariable("DV_USER_DATA_DIR");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Delvane");
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString ProgramFileForReading(const QString& relative) {
    const QString own = GetUserDataFolder() + QLatin1Char('/') + relative;
    if (QFileInfo(own).isFile())
        return own;
    return GetAppPath() + QLatin1Char('/') + relative;
}

QString ProgramFileForWriting(const QString& relative) {
    const QString own = GetUserDataFolder() + QLatin1Char('/') + relative;
    if (QFileInfo(own).isFile())
        return own;
    const QString original = GetAppPath() + QLatin1Char('/') + relative;
    const QString folder = QFileInfo(own).absolutePath();
    if (!QDir().mkpath(folder))
        return QString();
    if (!QFileInfo(original).isFile())
        return own;
    // Copied under a temporary name first, so that a half-written copy is never taken for the file.
    const QString partial = own + QStringLiteral(".partial");
    QFile::remove(partial);
    if (!QFile::copy(original, partial))
        return QString();
    QFile(partial).setPermissions(QFile(partial).permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    if (!QFile::rename(partial, own)) {
        QFile::remove(partial);
        return QFileInfo(own).isFile() ? own : QString();
    }
    return own;
}

void LoadAppPath() {
    QString path = ReadCommon(QStringLiteral("Path"), RunningProgramFolder());
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    Store(&Cache::AppPath, path);
}

QString GetAppPath() { return Cached(&Cache::AppPath, &LoadAppPath); }
QString AppPath() { return GetAppPath(); }
QString GetDataPath() { return GetAppPath() + QStringLiteral("/Data"); }

void LoadTitle() { Store(&Cache::Title, ReadCommon(QStringLiteral("Title"), QStringLiteral("Delvane 2.0"))); }
void LoadTitleNoVer() {
    Store(&Cache::TitleNoVer, ReadCommon(QStringLiteral("TitleNoVer"), QStringLiteral("Delvane")));
}
void LoadFormalTitle() {
    Store(&Cache::FormalTitle, ReadCommon(QStringLiteral("FormalTitle"), QStringLiteral("Tallora Delvane 2.0")));
}
void LoadFormalTitleNoVer() {
    Store(&Cache::FormalTitleNoVer, ReadCommon(QStringLiteral("FormalTitleNoVer"), QStringLiteral("Tallora Delvane")));
}

QString GetTitle() { return Cached(&Cache::Title, &LoadTitle); }
QString GetTitleNoVer() { return Cached(&Cache::TitleNoVer, &LoadTitleNoVer); }
QString GetFormalTitle() { return Cached(&Cache::FormalTitle, &LoadFormalTitle); }
QString GetFormalTitleNoVer() { return Cached(&Cache::FormalTitleNoVer, &LoadFormalTitleNoVer); }

void ResetCache() {
    QMutexLocker locker(&cacheMutex);
    cache = Cache();
}

}  // namespace mdlAppCommon
