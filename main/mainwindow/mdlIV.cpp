#include "main/mainwindow/mdlIV.h"

#include "common/ComponentFactory.h"
#include "common/IIVStart.h"
#include "common/mdlAppCommon.h"
#include "main/mainwindow/AuxWindows.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"

#include <QPointer>

namespace DvD20::mdlIV {

namespace {
QPointer<IIVStart>& Launcher() {
    static QPointer<IIVStart> launcher;
    return launcher;
}
}  // namespace

void StartIVProduct(QWidget* owner) {
    if (!Launcher())
        Launcher() = ComponentFactory::CreateAs<IIVStart>(QStringLiteral("DvIVStart2.IVStart"));
    IIVStart* launcher = Launcher();
    if (!launcher) {
        Err::Clear();
        MsgBox::Show(QStringLiteral("写真管理機能がインストールされていません。"), MsgBox::vbExclamation,
                     mdlAppCommon::GetTitle(), owner);
        return;
    }
    if (launcher->Busy()) {
        MsgBox::Show(QStringLiteral("Imvara は既に起動しています。"), MsgBox::vbExclamation, mdlAppCommon::GetTitle(),
                     owner);
        return;
    }
    launcher->SetStartType(1);
    launcher->SetFilePhotoPath(mdlDBAccess::GetTaskFolder().isEmpty() ? QString()
                                                                      : mdlDBAccess::GetPhotoDatabasePath());
    launcher->Start();
}

void ReleaseLauncher() {
    delete Launcher().data();
    Launcher() = nullptr;
}

bool IsIVProductBusy() { return Launcher() && Launcher()->Busy(); }

}  // namespace DvD20::mdlIV
