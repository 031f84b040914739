#pragma once
// Repairs a missing component registration: when a class cannot be created by its identifier, the
// creators of its library are registered again and creation is tried once more. The component
// libraries are linked into the program; "registering" a library (re)registers its creators with
// ComponentFactory.
#include <QString>

namespace basRegSvr {

// Registers (true) or unregisters (false) the classes of a library. False when the library is
// neither linked into this program nor a file on disk; else True (as the registration tool's run
// did, whatever it achieved).
bool RunRegSvr32(const QString& libraryPath, bool doRegister);

// True when an object of className can be created, re-registering libraryPath when necessary. A
// missing library gives False without a message; a registration that does not help gives the
// warning that the file is missing or not registered, and False.
bool EnsureComponent(const QString& libraryPath, const QString& className);

}  // namespace basRegSvr
