#include "main/mainwindow/TaskLentOut.h"

#include "common/PathRule.h"
#include "taskdb/mdlDBAccess.h"

#include <QFileInfo>

namespace DvD20 {

namespace {
QString SameFolderKey(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(PathRule::RemoveTrailingSeparators(folder)).absoluteFilePath() : canonical;
}
}  // namespace

TaskLentOut::TaskLentOut() : m_folder(mdlDBAccess::GetTaskFolder()) {
    if (!m_folder.isEmpty())
        m_hold = mdlDBAccess::CloseTaskKeepingHold();
}

TaskLentOut::~TaskLentOut() { m_hold.Release(); }

bool TaskLentOut::IsLentTask(const QString& folder) const {
    return !m_folder.isEmpty() && !folder.isEmpty() && SameFolderKey(folder) == SameFolderKey(m_folder);
}

bool TaskLentOut::Reopen() { return !m_folder.isEmpty() && mdlDBAccess::OpenTask(m_folder); }

}  // namespace DvD20
