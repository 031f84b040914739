#pragma once
// A run's private temporary folder ("PREFIX-" and a random name in the temporary folder, for its
// user alone), held by a lock file beside it ("PREFIX-….lock", RunLock) for as long as the run lives.
// The lock is taken before the folder is made and let go after it is removed, so a folder without a
// held lock is a dead run's: RemoveDead removes those that a killed run left.
#include "common/RunLock.h"

#include <QString>

class RunTempFolder {
public:
    explicit RunTempFolder(const QString& prefix);
    ~RunTempFolder();
    RunTempFolder(const RunTempFolder&) = delete;
    RunTempFolder& operator=(const RunTempFolder&) = delete;

    bool IsValid() const { return !m_path.isEmpty(); }
    // Why the folder could not be made (the system's reason); empty when it was.
    QString Failure() const { return m_failure; }
    QString Path() const { return m_path; }
    QString FilePath(const QString& name) const { return m_path + QLatin1Char('/') + name; }
    // Removes the folder and lets go of its lock; true when nothing is left.
    bool Remove();

    // Removes the folders of prefix in the temporary folder whose runs are dead; how many.
    static int RemoveDead(const QString& prefix);

private:
    QString m_path;
    QString m_failure;
    RunLock m_lock;
};
