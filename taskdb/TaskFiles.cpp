#include "taskdb/TaskFiles.h"

#include "platform/dao/Dao.h"

namespace DvD20::TaskFiles {

bool IsSideFileOf(const QString& databaseName, const QString& name) {
    return dao::DBEngine::IsSideFile(databaseName, name);
}

bool IsOpenHere(const QString& path) { return dao::DBEngine::IsOpen(path); }

}  // namespace DvD20::TaskFiles
