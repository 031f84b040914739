#include "mdlAppDataFolder.h"

#include "basFileExist.h"
#include "basFileIO.h"
#include "basGetSpecialFolder.h"
#include "basRegCtrl2.h"
#include "mdlAppCommon.h"


namespace mdlAppDataFolder {
namespace {

QString DocumentsFolder() {
    return basFileIO::RemoveTrailingBackslash(basGetSpecialFolder::GetSpecialFolder(basGetSpecialFolder::CSIDL_PERSONAL));
}

QString ProgramFolder() { return basFileIO::RemoveTrailingBackslash(mdlAppCommon::GetAppPath()); }

}  // namespace

QString GetDataFolder(bool create) {
    QString folder = basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Common"),
                                                QStringLiteral("DataPath"), QString())
                         .toString();
    if (folder.isEmpty() || !basFileExist::PathExists(folder)) {
        folder = DocumentsFolder();
        if (folder.isEmpty() || !basFileExist::FolderExists(folder)) folder = ProgramFolder();
        if (create) {
            folder += QStringLiteral("/業務データ");
            basFileIO::CreateFolderTree(folder);
        }
    }
    if (folder.isEmpty() || !basFileExist::PathExists(folder)) {
        folder = DocumentsFolder();
        if (!basFileExist::FolderExists(folder)) folder = ProgramFolder();
    }
    return folder;
}

QString GetDefineFolder() {
    const QString app = mdlAppCommon::GetAppPath();
    return app.isEmpty() ? QString() : app + QStringLiteral("/define");
}

}  // namespace mdlAppDataFolder
