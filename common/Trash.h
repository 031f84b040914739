#pragma once
// The desktop's trash (the freedesktop one, through Qt): what the system deletes or replaces goes
// there, so that the user can put it back. The trash keeps, beside each entry, the place it came
// from; a trash tool puts the entry back there.
#include <QString>

namespace Trash {

// Moves the file or folder at path to the trash. origin, when given, is the place the trash puts it
// back to, where that is not path: an entry a run set aside before it trashed it (a replace's old
// folder, moved out of the task for the new one) goes back to its place in the task, not to the run's
// work folder. False when the trash refuses the entry (none on its file system, none of the user's to
// be made): it stays where it is. An origin that cannot be written leaves the entry in the trash with
// path as its origin.
bool MoveToTrash(const QString& path, const QString& origin = QString());

}  // namespace Trash
