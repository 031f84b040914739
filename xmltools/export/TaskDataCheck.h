#pragma once
// The export wizard's check of the chosen task before an export, part by part: rows without a file
// name, registered files missing from the task folder, parts without a single row. Each finding is
// put to the user in the confirmation box: stop (the check fails), ignore it, or ignore all (the check
// ends there and passes). A table that cannot be read fails the check.
#include "platform/dao/Dao.h"
#include "xmltools/shared/frmConfirm.h"

#include <QString>

#include <initializer_list>

class QWidget;

namespace DvXMLD2 {

class TaskDataCheck {
public:
    // db: the task's database, open; folder: the task folder; owner: the box's owner.
    TaskDataCheck(QWidget* owner, dao::Database& db, const QString& folder);

    // Each part's check; false when the check ended in it (stopped, passed by ignoring all, or a
    // table not read).
    bool Drawings();
    bool Reports();
    bool Survey();
    bool Geology();
    // photo: the task's photo database, nothing when it does not open.
    bool Photographs(dao::Database& photo);

    // After a check that ended early: whether the user passed it and every table was read.
    bool PassedEarly() const { return passed_ && !failed_; }

private:
    enum Answer {
        Stop,
        IgnoreAll,
        Ignore
    };
    Answer Ask(const QString& message);
    // A finding put to the user: true when the check goes on after it.
    bool GoesOn(Answer answer);
    bool Finding(const QString& message) { return GoesOn(Ask(message)); }
    bool Missing(const QString& sub, const QString& name) const;
    dao::Recordset Open(const QString& sql);

    // A table of rows with file names, checked for no rows, a row without a name, then a missing
    // file.
    struct FileCheck {
        const char* sql;
        const char* field;   // nullptr: the rows are only counted
        const char* folder;  // nullptr: no file test
        const char* noRows;  // nullptr: no test for an empty table
        const char* emptyName;
        const char* missingFile;
    };
    bool RunChecks(std::initializer_list<FileCheck> checks);
    bool DrawingRows(const QList<QPair<QString, QString>>& rows);
    bool BoringLogs();
    bool GroundTestFiles();

    dao::Database& db_;
    QString folder_;
    frmConfirm confirm_;
    bool failed_ = false;  // a table could not be read
    bool passed_ = false;  // the user ignored all
};

}  // namespace DvXMLD2
