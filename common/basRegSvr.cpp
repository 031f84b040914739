/*
 * Makes sure a component class can be created before its user relies on it. EnsureComponent tries
 * a creation, and on failure unregisters and registers the library's classes, then tries again;
 * the message appears only when that second try fails too.
 */
#include "common/basRegSvr.h"

#include "common/ComponentFactory.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/mdlAppCommon.h"

namespace basRegSvr {

namespace {

bool LibraryPresent(const QString& libraryPath) {
    return ComponentFactory::IsLibraryKnown(libraryPath) || basFileExist::FileExists(libraryPath);
}

// Creates and releases one object; the failure of a try is not the caller's error.
bool CanCreate(const QString& className) {
    // A real object is the test, so the class's constructor and destructor both run here.
    QObject* object = ComponentFactory::Create(className);
    if (!object) {
        Err::Clear();
        return false;
    }
    delete object;
    return true;
}

}  // namespace

bool RunRegSvr32(const QString& libraryPath, bool doRegister) {
    if (libraryPath.isEmpty() || !LibraryPresent(libraryPath))
        return false;
    ComponentFactory::RegisterLibraryClasses(libraryPath, doRegister);
    return true;
}

bool EnsureComponent(const QString& libraryPath, const QString& className) {
    if (CanCreate(className))
        return true;
    if (!LibraryPresent(libraryPath))
        return false;
    // The two results are not needed: creating the class below decides whether the repair worked.
    RunRegSvr32(libraryPath, false);
    RunRegSvr32(libraryPath, true);
    if (CanCreate(className))
        return true;
    MsgBox::Show(QStringLiteral("このアプリケーションを正常に動作させるために必要なファイル '") +
                     basFileIO::GetFileName(libraryPath) + QStringLiteral("' が見つからないか登録されていません。") +
                     QStringLiteral("\r\n") + QStringLiteral("アプリケーションを再インストールして下さい。"),
                 MsgBox::vbOKOnly | MsgBox::vbExclamation, mdlAppCommon::GetAppPath());
    return false;
}

}  // namespace basRegSvr
