/*
 * Settles which installed product to run, starts it as a detached process and hands that process
 * to the frmTimer watch. The choice comes from the search result, from the settings or from the
 * chooser dialog, in that order of effort. Start returns true only after the process has been
 * launched; a cancelled chooser, a missing file or a failed launch returns false and leaves busy_
 * as it was.
 */
#include "photolaunch/IVStart.h"

#include "common/CString.h"
#include "common/basFileExist.h"
#include "common/basRegCtrl2.h"
#include "photolaunch/basFileVersion.h"
#include "photolaunch/frmSelectEditor.h"
#include "photolaunch/frmTimer.h"
#include "photolaunch/mdlIVStart.h"
#include "platform/base/MsgBox.h"
#include "platform/base/VbVal.h"
#include "platform/ui/DialogHelpers.h"

#include <QFileInfo>
#include <QProcess>

#include <memory>

namespace DvIVED2 {

namespace {
const QString kCommon = QStringLiteral("Common");
const QString kIVAppExe = QStringLiteral("IVAppExe");
const QString kIVSelectAppExe = QStringLiteral("IVSelectAppExe");

QVariant Setting(const QString& name, const QVariant& defaultValue) {
    return basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, kCommon, name, defaultValue);
}
void Save(const QString& name, const QString& value) {
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, kCommon, name, value);
}
}  // namespace

QStringList IVStart::StartArguments() const {
    QStringList arguments{startType_ == 0 ? QStringLiteral("/CLC") : QStringLiteral("/CLD")};
    // The path is a list element of its own, so spaces in it need no quoting.
    if (!filePhotoPath_.isEmpty())
        arguments.append(filePhotoPath_);
    return arguments;
}

bool IVStart::Start() {
    QString exe;
    std::unique_ptr<CString> candidates(mdlIVStart::FindProductExes());
    if (candidates->Count() == 1) {
        exe = candidates->Item(1);
        // With a single product there is nothing to choose, and a choice remembered earlier is
        // cleared so that it cannot apply once a second one is installed.
        Save(kIVAppExe, QString());
    } else if (candidates->Count() >= 2) {
        const QString stored = Setting(kIVAppExe, QString()).toString();
        const int select = static_cast<int>(VbVal::Val(Setting(kIVSelectAppExe, 1).toString()));
        // The chooser is skipped only when the flag reads 0 and the stored file still exists. A
        // flag never saved counts as 1, and a remembered product since removed brings the chooser
        // back.
        if (select == 0 && basFileExist::FileExists(stored)) {
            exe = stored;
        } else {
            frmSelectEditor chooser;
            DialogHelpers::ShowModal(&chooser, nullptr);
            if (!chooser.Edit())
                return false;
            exe = chooser.AppExe();
            if (chooser.DefaultValue()) {
                // Path and flag are saved as a pair, since the test above needs both. Without the
                // check box only the path is cleared.
                Save(kIVAppExe, exe);
                Save(kIVSelectAppExe, QStringLiteral("0"));
            } else {
                Save(kIVAppExe, QString());
            }
            if (!basFileExist::FileExists(exe))
                return false;
        }
    }
    // Also catches the case of no product found, where exe is still empty.
    if (!basFileExist::FileExists(exe)) {
        MsgBox::Show(QStringLiteral("Imvara が見つかりませんでした。最新の Imvara をインストールして下さい。"),
                     MsgBox::vbInformation | MsgBox::vbOKOnly, QStringLiteral("Imvara インストールの確認"));
        return false;
    }
    VersionRecord version;
    // No version record can be read on this platform: the product is started without the check.
    basFileVersion::GetFileVersion(exe, version);

    qint64 pid = 0;
    const QString folder = QFileInfo(exe).absolutePath();
    if (!QProcess::startDetached(exe, StartArguments(), folder, &pid))
        return false;
    frmTimer* watch = frmTimer::Instance();
    // The watch gets this object and the process handle before its timer starts, so its first tick
    // finds both.
    watch->SetIVStart(this);
    watch->SetHIVProcess(OpenProcessHandle(pid));
    watch->tmrIVStart->start();
    busy_ = true;
    return true;
}

}  // namespace DvIVED2
