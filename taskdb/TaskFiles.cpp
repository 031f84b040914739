/*
 * Holds the list of a task folder's own entries and passes questions about side files and open
 * databases on to the database engine.
 */
#include "taskdb/TaskFiles.h"

#include "platform/dao/Dao.h"

namespace DvD20::TaskFiles {

const QList<OwnEntry>& OwnEntries() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<OwnEntry> entries = {
        {DatabaseName(), true},
        {QStringLiteral("REPORT"), false},
        {QStringLiteral("DRAWING"), false},
        {PhotoDatabaseName(), true},
        {QStringLiteral("PHOTO"), false},
        {QStringLiteral("SURVEY"), false},
        {QStringLiteral("BORING"), false},
        {QStringLiteral("Style"), false},
        {QStringLiteral("業務納品書.xls"), true},
        {QStringLiteral("業務納品書.xlsx"), true},
    };
    return entries;
}

bool IsSideFileOf(const QString& databaseName, const QString& name) {
    return dao::DBEngine::IsSideFile(databaseName, name);
}

bool IsOpenHere(const QString& path) { return dao::DBEngine::IsOpen(path); }

}  // namespace DvD20::TaskFiles
