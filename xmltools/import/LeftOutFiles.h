#pragma once
// The rows of a task that name files an import listed and did not bring into the task (missing from
// the medium, a copy that failed, a name leading out of the medium), the user having passed them
// over: a row that names a file is stored only with that file there.
//
// A row names a file when its field joined to its folder in the task names the file's place, without
// regard to case as the task's files are looked up. The name is taken out of each such row (with the
// name it is delivered under); a photograph whose picture is not there is not stored at all, and a
// reference drawing not there is taken out of its photograph. Several rows that name one file lose it
// all; a file no row names (a drawing's pictures, a data sheet's files) is only said.
#include "platform/dao/Dao.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace DvXMLD2::LeftOutFiles {

struct File {
    QString place;  // the file's place in the task from its root, as listed ("REPORT/R.PDF")
    QString why;    // why it is not there: the finding's first sentence
};

struct Outcome {
    // Each file's finding, in the order given: why, then what was done with the rows that named it.
    QStringList findings;
    // The places (from the task's root) of files that only rows now removed named: a photograph's
    // reference drawings.
    QStringList unnamed;
};

// Takes the files' names out of the rows of design (the task's database) and photo (its photo
// database; Nothing when the run has none). False, the engine's error pending, when a database
// refused a statement: outcome is then incomplete.
bool TakeOut(dao::Database& design, dao::Database& photo, const QList<File>& files, Outcome& outcome);

}  // namespace DvXMLD2::LeftOutFiles
