#include "taskdb/WriteProtection.h"

#include "common/basFileExist.h"
#include "platform/dao/Dao.h"

#include <QFileInfo>

namespace DvD20::WriteProtection {

bool IsWriteProtectedDatabase(const QString& path) {
    // The mode alone misses a file system mounted read-only and a file of another user, where a
    // writable open fails though a read-only one works; and a database in a folder that cannot be
    // written takes no write, for the engine keeps its journal beside it.
    return basFileExist::IsReadOnly(path) || dao::DBEngine::IsWriteProtected(path) ||
           !QFileInfo(QFileInfo(path).absolutePath()).isWritable();
}

}  // namespace DvD20::WriteProtection
