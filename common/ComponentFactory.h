#pragma once
// Public classes created by class identifier ("DvXMLD2.XMLExport", "DvCommonLib2.StringCtrl"), as
// the platform's object creation did. Each component library registers its creators under its
// library file name; a class whose creator is missing fails to be created, with error 429 pending,
// so "creation failed" stays a real path. basRegSvr re-registers a library's creators.
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace ComponentFactory {

using Creator = std::function<QObject*()>;

struct ClassEntry {
    QString ClassId;
    Creator Make;
};

// Registers (or replaces) the creator of one class identifier. Identifiers compare without regard
// to letter case.
void Register(const QString& classId, Creator creator);
void Unregister(const QString& classId);
bool IsRegistered(const QString& classId);

// A new object owned by the caller; nullptr when the class cannot be created, with error 429
// "ActiveX コンポーネントはオブジェクトを作成できません。" pending.
QObject* Create(const QString& classId);

// Create, cast to the wanted class; nullptr with error 13 pending when the object is of another kind.
template <typename T>
T* CreateAs(const QString& classId);

// A component library linked into this program: its file name (as the program folder held it,
// "DvCOMLIB.DLL") and its classes. Records the library and registers its classes.
void RegisterLibrary(const QString& libraryFileName, const QList<ClassEntry>& classes);
// True when a library of that file name (a path's last name counts) is linked into this program.
bool IsLibraryKnown(const QString& libraryPath);
// Registers (true) or removes (false) the creators of a known library; false when it is unknown.
bool RegisterLibraryClasses(const QString& libraryPath, bool doRegister);

// Sets error 13 (the object is not of the wanted kind); used by CreateAs.
void RaiseTypeMismatch(const QString& classId);

template <typename T>
T* CreateAs(const QString& classId) {
    QObject* object = Create(classId);
    if (!object)
        return nullptr;
    if (T* typed = qobject_cast<T*>(object))
        return typed;
    delete object;
    RaiseTypeMismatch(classId);
    return nullptr;
}

}  // namespace ComponentFactory
