#include "common/basFileExist.h"

#include <QFile>

#include <sys/stat.h>

namespace basFileExist {

namespace {

// The path's attributes, like the platform's attribute query: false when they cannot be read.
// Symbolic links are followed, as the file system presents them to programs.
bool StatOf(const QString& path, struct stat* info) {
    // A NUL would cut the name short and test another path.
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    return ::stat(QFile::encodeName(path).constData(), info) == 0;
}

}  // namespace

bool PathExists(const QString& path) {
    if (path.trimmed().isEmpty())
        return false;
    struct stat info {};
    return StatOf(path, &info);
}

bool FileOrFolderExists(const QString& path) { return PathExists(path); }

bool FileExists(const QString& path) {
    struct stat info {};
    return StatOf(path, &info) && !S_ISDIR(info.st_mode);
}

bool FolderExists(const QString& path) {
    struct stat info {};
    return StatOf(path, &info) && S_ISDIR(info.st_mode);
}

bool IsReadOnly(const QString& path) {
    struct stat info {};
    return StatOf(path, &info) && (info.st_mode & S_IWUSR) == 0;
}

bool IsHidden(const QString& path) {
    struct stat info {};
    if (!StatOf(path, &info))
        return false;
    QString name = path;
    while (name.size() > 1 && name.endsWith(QLatin1Char('/')))
        name.chop(1);
    name = name.section(QLatin1Char('/'), -1);
    return name.startsWith(QLatin1Char('.')) && name != QLatin1String(".") && name != QLatin1String("..");
}

bool IsSystem(const QString& path) {
    struct stat info {};
    return StatOf(path, &info) && !S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode);
}

}  // namespace basFileExist
