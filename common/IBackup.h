#pragma once
// The backup component as the main window reaches it by class identifier ("DvBackup2.Backup").
#include <QObject>
#include <QString>

class QWidget;

class IBackup : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Results of Execute.
    enum Result : qint32 {
        Done = 0,
        Cancelled = 1,
        Failed = 2
    };
    // Modes: 1 a backup by hand, 2 an automatic backup, 0 the clean-up after an automatic backup.
    virtual qint32 Execute(const QString& taskFolder, const QString& backupFolder, qint32 mode, QWidget* owner) = 0;
    virtual void Cancel() = 0;
    virtual bool Busy() const = 0;
};
