#include "common/RunTempFolder.h"
#include "common/FileSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

const QString kLockSuffix = QStringLiteral(".lock");

}  // namespace

RunTempFolder::RunTempFolder(const QString& prefix) {
    const QString base = QDir::tempPath() + QLatin1Char('/') + prefix + QLatin1Char('-');
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path =
            base + QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
        RunLock lock = RunLock::Take(path + kLockSuffix, RunLock::Kind::Exclusive);
        if (!lock.Held()) {
            if (const int error = lock.OpenError() != 0 ? lock.OpenError() : lock.StepError(); error != 0)
                m_failure = FileSteps::SystemReason(error);
            continue;
        }
        if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0) {
            m_path = path;
            m_failure.clear();
            m_lock = std::move(lock);
            return;
        }
        m_failure = FileSteps::SystemReason(errno);
    }
}

RunTempFolder::~RunTempFolder() { Remove(); }

bool RunTempFolder::Remove() {
    if (m_path.isEmpty())
        return true;
    const bool removed = QDir(m_path).removeRecursively();
    // A folder that would not go stays held by nothing: the next RemoveDead tries again.
    m_lock.Release();
    m_path.clear();
    return removed;
}

int RunTempFolder::RemoveDead(const QString& prefix) {
    const QDir temp(QDir::tempPath());
    int removed = 0;
    const QFileInfoList locks = temp.entryInfoList({prefix + QStringLiteral("-*") + kLockSuffix},
                                                   QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
    for (const QFileInfo& entry : locks) {
        const QString lockPath = entry.absoluteFilePath();
        RunLock lock = RunLock::Take(lockPath, RunLock::Kind::Exclusive);
        if (!lock.Held())
            continue;  // a live run's, or another user's
        const QString folder = lockPath.chopped(kLockSuffix.size());
        const QFileInfo info(folder);
        if (info.isDir() && !info.isSymLink() && info.ownerId() == ::getuid() && QDir(folder).removeRecursively())
            ++removed;
        lock.Release();
    }
    return removed;
}
