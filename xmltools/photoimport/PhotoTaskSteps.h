#pragma once
// The photo import's steps on a task (its workspace, folders, templates, work record and photographs),
// shared by its runs and readers. They work in the workspace of the task-database state current on
// this thread: the runs make the library's state current (DvXMLD2::mdlDBAccess::LibraryState()), so
// their transactions never cover the main program's task.
#include "platform/dao/Dao.h"

#include <QString>

namespace DvXMLD2 {
class ImportOwner;
class TargetFolder;
}  // namespace DvXMLD2

namespace DvXMLD2::PhotoTaskSteps {

// The workspace of the current state, created on first use.
dao::Workspace ImportWorkspace();

// The connect text the imports open a database with.
QString ConnectText(const QString& path);

// Makes a new task's sub-folders (REPORT ... BORING/OTHRS) in folder, the run's target, each recorded
// there as made; false, with reason, when one cannot be made.
bool CreateNewTaskFolders(TargetFolder& target, const QString& folder, QString* reason);

// Copies a template of the program folder (design.tpl, photo.tpl) to target unless target exists;
// the copy is writable, made new through folder (the run's target, which target lies in) and recorded
// there as made, or, without folder, through a target of its own at target's folder.
// False, with reason (when given) the system's, when it could not be copied.
bool CopyTemplateIfMissing(const QString& templateName, const QString& target, TargetFolder* folder = nullptr,
                           QString* reason = nullptr);

// The findings of a photograph (photo: how the import names it, "写真 5") not stored, of a drawing
// not stored and of a figure left out, because the file (named by its place on the medium) did not
// reach the task.
QString PhotographNotStored(const QString& photo, const QString& file);
QString DrawingNotStored(const QString& photo, const QString& file);
QString FigureNotStored(const QString& photo, const QString& file);

// After an add's commit whose outcome the engine could not give (dao::CommitOutcome::Unknown): whether
// the photographs the add numbered from firstId on are in the photo database at photoDb, read afresh
// (Committed when any is, NotCommitted when none is, Unknown when it cannot be read). line takes what
// the task now holds and what becomes of the add's copies, for the user: they stay unless none of its
// photographs is stored, since a file a stored row may name never goes.
dao::CommitOutcome AddedPhotographsStored(const QString& photoDb, qint32 firstId, QString& line);

// Why a photo import that reads source (a folder or file of the medium) refuses to write into the
// task folder: the run would write beside, or swap away, the very files it reads. A run writes the
// whole folder of a new task, and the photo folder of an existing task (its replace swaps that
// folder away). Refused when source lies within what the run writes, or a folder the run reads below
// it does (a medium's PIC and DRA; a data file's photo folder's PIC, DRA and FIG, any of which may be
// a link or a mount into the task), or, walked (source is a data file's photo folder, whose every
// file a replace reads), when what it writes lies within source. Folders are compared by their
// identity, so that a link to a folder, or a second mount of it, is that folder. Empty when they lie
// apart.
QString OwnSourceRefusal(const QString& source, const QString& taskFolder, bool newTask, bool walked);

// The disc prompt of a photo import (the import's form: 続行, 無視, キャンセル and a folder box that
// starts at *path) showing message. The owner's cancel mark is set as キャンセル sets it; 続行 and 無視
// leave the folder the user left in the box in *path.
enum class DiscAnswer {
    Resume,
    Ignore,
    Cancel
};
DiscAnswer AskForDisc(ImportOwner* owner, const QString& message, QString* path);

// Writes the work record's fields from the construction information (tManageInfo) into the current
// row of target (being edited or added): each source text that is not empty, cut to its length. The
// PHOTO.XML import writes all but the land and facility fields; a field that cannot be written is
// passed over.
void CopyWorkFields(dao::Recordset& target, const dao::Recordset& source, bool photoXmlImport);

}  // namespace DvXMLD2::PhotoTaskSteps
