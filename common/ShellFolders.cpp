#include "common/ShellFolders.h"
#include "common/PathRule.h"

#include <QDir>
#include <QStandardPaths>

namespace basGetSpecialFolder {

namespace {
QString Writable(QStandardPaths::StandardLocation location) { return QStandardPaths::writableLocation(location); }
}  // namespace

QString GetSpecialFolder(int folderId) {
    QString folder;
    switch (folderId) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: folder = Writable(QStandardPaths::DesktopLocation); break;
    case CSIDL_PERSONAL:
    case CSIDL_MYDOCUMENTS: folder = Writable(QStandardPaths::DocumentsLocation); break;
    case CSIDL_MYMUSIC: folder = Writable(QStandardPaths::MusicLocation); break;
    case CSIDL_MYVIDEO: folder = Writable(QStandardPaths::MoviesLocation); break;
    case CSIDL_MYPICTURES: folder = Writable(QStandardPaths::PicturesLocation); break;
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA: folder = Writable(QStandardPaths::GenericDataLocation); break;
    case CSIDL_INTERNET_CACHE: folder = Writable(QStandardPaths::GenericCacheLocation); break;
    case CSIDL_PROFILE: folder = QDir::homePath(); break;
    case CSIDL_COMMON_APPDATA: folder = QStringLiteral("/usr/share"); break;
    case CSIDL_WINDOWS: folder = QStringLiteral("/usr"); break;
    case CSIDL_SYSTEM: folder = QStringLiteral("/usr/bin"); break;
    case CSIDL_PROGRAM_FILES:
        folder = QDir(QStringLiteral("/opt")).exists() ? QStringLiteral("/opt") : QStringLiteral("/usr/local");
        break;
    default: return QString();
    }
    folder = PathRule::RemoveTrailingSeparators(folder);
    return folder;
}

}  // namespace basGetSpecialFolder
