#include "common/ComponentFactory.h"

#include "platform/base/ErrObject.h"
#include "common/mdlAppCommon.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace ComponentFactory {

namespace {

struct Library {
    QString FileName;
    QList<ClassEntry> Classes;
};

// Libraries register from static initialisers of their own files, so the tables are made on first
// use rather than relying on the order in which files are initialised.
struct Tables {
    QMutex Mutex;
    QHash<QString, Creator> Creators;   // by folded class identifier
    QHash<QString, Library> Libraries;  // by folded file name
};

Tables& tables() {
    static Tables instance;
    return instance;
}

QString Fold(const QString& text) { return text.toCaseFolded(); }

QString FileNameOf(const QString& libraryPath) {
    const int cut = libraryPath.lastIndexOf(QLatin1Char('/'));
    return cut < 0 ? libraryPath : libraryPath.mid(cut + 1);
}

}  // namespace

void Register(const QString& classId, Creator creator) {
    if (classId.isEmpty() || !creator)
        return;
    QMutexLocker locker(&tables().Mutex);
    tables().Creators.insert(Fold(classId), std::move(creator));
}

void Unregister(const QString& classId) {
    QMutexLocker locker(&tables().Mutex);
    tables().Creators.remove(Fold(classId));
}

bool IsRegistered(const QString& classId) {
    QMutexLocker locker(&tables().Mutex);
    return tables().Creators.contains(Fold(classId));
}

QObject* Create(const QString& classId) {
    Creator creator;
    {
        QMutexLocker locker(&tables().Mutex);
        creator = tables().Creators.value(Fold(classId));
    }
    QObject* object = creator ? creator() : nullptr;
    if (!object) {
        Err::Raise(429, QStringLiteral("ActiveX コンポーネントはオブジェクトを作成できません。"),
                   mdlAppCommon::GetTitle());
    }
    return object;
}

void RaiseTypeMismatch(const QString& classId) {
    Q_UNUSED(classId);
    Err::Raise(13, QStringLiteral("型が一致しません。"), mdlAppCommon::GetTitle());
}

void RegisterLibrary(const QString& libraryFileName, const QList<ClassEntry>& classes) {
    const QString name = FileNameOf(libraryFileName);
    if (name.isEmpty())
        return;
    {
        QMutexLocker locker(&tables().Mutex);
        tables().Libraries.insert(Fold(name), Library{name, classes});
    }
    for (const ClassEntry& entry : classes)
        Register(entry.ClassId, entry.Make);
}

bool IsLibraryKnown(const QString& libraryPath) {
    QMutexLocker locker(&tables().Mutex);
    return tables().Libraries.contains(Fold(FileNameOf(libraryPath)));
}

bool RegisterLibraryClasses(const QString& libraryPath, bool doRegister) {
    Library library;
    {
        QMutexLocker locker(&tables().Mutex);
        auto it = tables().Libraries.constFind(Fold(FileNameOf(libraryPath)));
        if (it == tables().Libraries.constEnd())
            return false;
        library = it.value();
    }
    for (const ClassEntry& entry : library.Classes) {
        if (doRegister)
            Register(entry.ClassId, entry.Make);
        else
            Unregister(entry.ClassId);
    }
    return true;
}

}  // namespace ComponentFactory
