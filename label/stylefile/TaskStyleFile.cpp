#include "label/stylefile/TaskStyleFile.h"

#include "common/PathRule.h"
#include "label/state/LibraryState.h"
#include "label/state/basErrTrap.h"
#include "label/render/basMain.h"
#include "label/labeldata/basDataFileIO.h"
#include "label/stylefile/basDesignFileIO.h"
#include "platform/base/ErrObject.h"

#include <QFile>
#include <QSaveFile>

namespace DvLBL2::TaskStyleFile {

namespace {

QString StyleFileName() { return EditionCode == 2 ? QStringLiteral("Glblstl.tld") : QStringLiteral("Klblstl.tld"); }

}  // namespace

QString SeedFile() {
    const QString seed = EditionCode == 2 ? QStringLiteral("GDefault.tld") : QStringLiteral("KDefault.tld");
    return PathRule::FindPath(basMain::Get_AppPath() + QStringLiteral("style/") + seed);
}

QString TemplateFile() { return PathRule::FindPath(basMain::Get_AppPath() + QStringLiteral("style/Tempstl.tld")); }

QString Target() {
    const QString folder = basDataFileIO::CheckPathName(WorkFolder);
    const QString wanted = folder + QStringLiteral("style/") + StyleFileName();
    const QString found = PathRule::FindPath(wanted);
    if (!found.isEmpty())
        return found;
    const QString styleFolder = PathRule::FindPath(folder + QStringLiteral("style"));
    if (!styleFolder.isEmpty())
        return styleFolder + QLatin1Char('/') + StyleFileName();
    return wanted;
}

bool CopySeed(const QString& path) {
    const QString seed = SeedFile();
    QFile source(seed);
    if (seed.isEmpty() || !source.open(QIODevice::ReadOnly)) {
        Err::Raise(53, QStringLiteral("ファイルが見つかりません。"), QStringLiteral("DvLBL2"));
        basErrTrap::Error_Trap();
        return false;
    }
    const QByteArray bytes = source.readAll();
    if (!basDataFileIO::CreateFolderReflexive(basDataFileIO::GetFilePath(path))) {
        Err::Raise(76, QStringLiteral("パスが見つかりません。"), QStringLiteral("DvLBL2"));
        basErrTrap::Error_Trap();
        return false;
    }
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.commit()) {
        Err::Raise(75, QStringLiteral("パス名が無効です。"), QStringLiteral("DvLBL2"));
        basErrTrap::Error_Trap();
        return false;
    }
    return true;
}

bool Open(bool& created) {
    created = false;
    const QString path = Target();
    if (!PathRule::FileExists(path)) {
        if (!CopySeed(path))
            return false;
        created = true;
    }
    if (!basDesignFileIO::CheckStyleFile(path))
        return false;
    if (!basDesignFileIO::Load_Style_File(path))
        return false;
    if (created) {
        basDataFileIO::InitDtAll();
        basDesignFileIO::Save_Style_File(path);
    }
    basDataFileIO::GetDBData();
    return true;
}

bool Save() {
    basDataFileIO::SetLinkDBData();
    if (!basDesignFileIO::Save_Style_File(CurrentStyleFile))
        return false;
    LayoutChanged = false;
    return true;
}

}  // namespace DvLBL2::TaskStyleFile
