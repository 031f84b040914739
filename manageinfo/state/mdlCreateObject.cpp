/*
 * Creates components by their program id and, when that fails, registers the component's library
 * and tries once more. Success is judged by whether an object can really be created, not by what
 * the registration reports.
 */
#include "manageinfo/state/mdlCreateObject.h"

#include "common/basRegSvr.h"
#include "common/ComponentFactory.h"
#include "manageinfo/state/mdlIV5App.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "common/PathRule.h"

namespace DvMNINF2::mdlCreateObject {

namespace {

// One try: the failure of a try is no error of the caller's.
QObject* TryCreate(const QString& progId) {
    // The caller owns the object returned.
    QObject* object = ComponentFactory::Create(progId);
    if (!object)
        Err::Clear();
    return object;
}

}  // namespace

QObject* CreateStringCtrl() {
    return CreateObjectEx(QStringLiteral("DvCommonLib2.StringCtrl"),
                          mdlIV5App::GetAppPath() + QStringLiteral("/DvCOMLIB.DLL"));
}

QObject* CreateObjectEx(const QString& progId, const QString& dllPath) {
    if (QObject* object = TryCreate(progId))
        return object;
    // Registration only proves that creation works and deletes its trial object, so a new one is
    // made afterwards.
    if (!RegisterComponent(progId, dllPath))
        return nullptr;
    return TryCreate(progId);
}

bool RegisterComponent(const QString& progId, const QString& dllPath) {
    // A component that can already be created needs no registration.
    if (QObject* object = TryCreate(progId)) {
        delete object;
        return true;
    }
    // An unknown library ends here without a message; the message below appears only after a
    // registration that did not help.
    if (!ComponentFactory::IsLibraryKnown(dllPath))
        return false;
    // Unregisters first, so that the registration starts without the old entries. Neither result
    // is checked, as the trial creation below decides.
    RunRegSvr32(dllPath, false);
    RunRegSvr32(dllPath, true);
    if (QObject* object = TryCreate(progId)) {
        delete object;
        return true;
    }
    MsgBox::Show(QStringLiteral("このアプリケーションを正常に動作させるために必要なファイル '") +
                     PathRule::FileNameOf(dllPath) + QStringLiteral("' が見つからないか登録されていません。") +
                     QStringLiteral("\r\n") + QStringLiteral("アプリケーションを再インストールして下さい。"),
                 MsgBox::vbOKOnly | MsgBox::vbExclamation, mdlIV5App::GetTitle());
    return false;
}

bool RunRegSvr32(const QString& dllPath, bool doRegister) { return basRegSvr::RunRegSvr32(dllPath, doRegister); }

}  // namespace DvMNINF2::mdlCreateObject
