#pragma once
// Creation of the outside components this library uses, re-registering a component's library once
// when its class cannot be created. The components are linked into the program and registered with
// ComponentFactory; "registering" a library file registers its creators again (basRegSvr).
#include <QObject>
#include <QString>

namespace DvMNINF2::mdlCreateObject {

// The string converter "DvCommonLib2.StringCtrl" of the program folder's DvCOMLIB.DLL; nullptr when
// it cannot be created.
QObject* CreateStringCtrl();
// The component, re-registering dllPath once when the first creation fails; nullptr when it fails
// again. The caller owns the object.
QObject* CreateObjectEx(const QString& progId, const QString& dllPath);
// True when the class can be created, after a re-registration when needed. A missing library file
// gives False without a message; a registration that does not help shows the reinstall warning.
bool RegisterComponent(const QString& progId, const QString& dllPath);
// Registers or unregisters the classes of one library file; False when it is no library we know.
bool RunRegSvr32(const QString& dllPath, bool doRegister);

}  // namespace DvMNINF2::mdlCreateObject
