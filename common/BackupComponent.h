#pragma once
// DvBackup2.Backup: copies a task folder whole into a new folder of the backup folder, and keeps
// only the newest ten automatic backups of a task.
//
// Modes 1 and 2 copy into "<folder name>_<yyyyMMdd_HHmmss>" (mode 2: "<folder name>_auto_<...>"; a
// taken name gets "-2", "-3" ...), under a temporary name renamed when complete, yielding to the
// event loop between files. Mode 0 removes the automatic backups of the task beyond the newest ten.
#include "common/IBackup.h"

#include <QDateTime>

class BackupComponent : public IBackup {
    Q_OBJECT
public:
    static constexpr const char* kClassId = "DvBackup2.Backup";
    static constexpr const char* kLibraryFile = "DvBackup2.DLL";
    // Registers the class with the factory (called at the program's start).
    static void RegisterClass();

    using IBackup::IBackup;
    qint32 Execute(const QString& taskFolder, const QString& backupFolder, qint32 mode, QWidget* owner) override;
    void Cancel() override { cancelRequested_ = true; }
    bool Busy() const override { return busy_; }

    // The folder the last backup made ("" when none).
    QString LastBackupFolder() const { return lastFolder_; }
    // The clock the names are made from (tests set it).
    void SetClock(const QDateTime& now) { clock_ = now; }

private:
    qint32 Copy(const QString& taskFolder, const QString& backupFolder, bool automatic, QWidget* owner);
    qint32 Prune(const QString& taskFolder, const QString& backupFolder);
    qint32 Fail(const QString& reason, QWidget* owner);

    bool busy_ = false;
    bool cancelRequested_ = false;
    QString lastFolder_;
    QDateTime clock_;
};
