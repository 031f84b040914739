/*
 * Finds the folder proposed for new tasks and the program's define folder. The stored DataPath
 * wins while it exists; otherwise the user's documents folder is used, with a sub-folder for tasks
 * when the caller allows creating one. The existence test is repeated at the end, so a failed
 * creation falls back to the documents folder itself.
 */
#include "taskdb/mdlAppDataFolder.h"

#include "common/PathRule.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/ShellFolders.h"
#include "common/basRegCtrl2.h"
#include "common/mdlAppCommon.h"

#include <QDir>

namespace DvD20::mdlAppDataFolder {
namespace {

// The user's documents folder: the XDG documents folder, else ~/Documents, else the home folder. The
// program folder is never taken: it is not writable once installed.
QString DocumentsFolder() {
    const QString documents =
        PathRule::RemoveTrailingSeparators(basGetSpecialFolder::GetSpecialFolder(basGetSpecialFolder::CSIDL_PERSONAL));
    if (!documents.isEmpty() && basFileExist::FolderExists(documents))
        return documents;
    const QString home = PathRule::RemoveTrailingSeparators(QDir::homePath());
    if (basFileExist::FolderExists(home + QStringLiteral("/Documents")))
        return home + QStringLiteral("/Documents");
    return home;
}

}  // namespace

QString GetDataFolder(bool create) {
    QString folder = basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Common"),
                                                QStringLiteral("DataPath"), QString())
                         .toString();
    // A stored path that no longer exists is treated like one never set.
    if (folder.isEmpty() || !basFileExist::PathExists(folder)) {
        folder = DocumentsFolder();
        if (create) {
            folder += QStringLiteral("/業務データ");
            basFileIO::CreateFolderTree(folder);
        }
    }
    if (folder.isEmpty() || !basFileExist::PathExists(folder)) {
        folder = DocumentsFolder();
    }
    return folder;
}

QString GetDefineFolder() {
    // An unknown program folder gives an empty text, not "/define" at the root of the file system.
    const QString app = mdlAppCommon::GetAppPath();
    return app.isEmpty() ? QString() : app + QStringLiteral("/define");
}

}  // namespace DvD20::mdlAppDataFolder
