#include "common/FileHandles.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>

namespace FileHandles {

namespace {
struct Registry {
    QMutex Mutex;
    QList<QPointer<QFileDevice>> Files;
};

Registry& registry() {
    static Registry instance;
    return instance;
}
}  // namespace

void Register(QFileDevice* file) {
    if (!file)
        return;
    QMutexLocker locker(&registry().Mutex);
    for (const QPointer<QFileDevice>& known : registry().Files) {
        if (known == file)
            return;
    }
    registry().Files.append(file);
}

void Unregister(QFileDevice* file) {
    QMutexLocker locker(&registry().Mutex);
    registry().Files.removeIf([file](const QPointer<QFileDevice>& known) { return known.isNull() || known == file; });
}

void CloseAll() {
    QList<QPointer<QFileDevice>> open;
    {
        QMutexLocker locker(&registry().Mutex);
        open.swap(registry().Files);
    }
    for (const QPointer<QFileDevice>& file : open) {
        if (file && file->isOpen())
            file->close();
    }
}

int Count() {
    QMutexLocker locker(&registry().Mutex);
    registry().Files.removeIf([](const QPointer<QFileDevice>& known) { return known.isNull(); });
    return static_cast<int>(registry().Files.size());
}

}  // namespace FileHandles
