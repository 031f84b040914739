#pragma once
// Paths on a delivery medium. A file is looked up without regard to case, as on the platform the
// media were made for; a name read from a medium must stay inside the folder it belongs to.
#include <QString>

#include <functional>

namespace PathRule {

// The path as it exists on disk, found segment by segment without regard to case (of entries whose
// names differ only in case, the first in code order); empty when nothing matches.
QString FindPath(const QString& path);
// FindPath for one of many names tried for one file (a picture's other extensions), where a missing
// name is the rule: inside a scope that looks once, a folder it has listed answers from its listing,
// a name missing from it too, without looking at the folder again.
QString FindOneOfMany(const QString& path);
// True when the path names an existing file (not a folder).
bool FileExists(const QString& path);
// True when path (as found) is a file, links followed, as QFileInfo::isFile says; inside a scope, an
// entry that is no link of a folder it keeps is answered from the folder's listing.
bool IsFile(const QString& path);
// True when the path names an existing file or folder.
bool PathExists(const QString& path);
// True when a name read from outside is a relative name ("\\" or "/" separated): not empty, no root,
// no drive, no ".." part. The text alone decides; JoinInside also looks at the disk.
bool IsRelativeName(const QString& name);
// The folder joined with a relative name read from outside ("\" or "/" separated); empty when
// the name is absolute, has a drive, climbs out of the folder with "..", or names something that
// symbolic links lead outside the folder. Callers report an empty result as a missing file.
QString JoinInside(const QString& folder, const QString& relativeName);
// The text JoinInside gives for a name it accepts, made again without looking at the disk (the name
// "\" or "/" separated, blank parts dropped).
QString JoinedName(const QString& folder, const QString& relativeName);
// The same, and in *found the path as FindPath finds it when the name is there and stays inside
// (empty otherwise), for a caller that looks the file up next.
QString JoinInside(const QString& folder, const QString& relativeName, QString* found);
// True when path, after symbolic links are resolved, is the folder or lies inside it (also resolved).
// Both must exist.
bool IsInside(const QString& folder, const QString& path);
// The path with its symbolic links resolved, also for a path that does not exist yet: its longest
// existing head through the canonical path, the rest as written.
QString Resolved(const QString& path);
// True when a resolved path lies below a resolved folder (compared as text; every path lies below "/").
bool IsInsideResolved(const QString& resolvedPath, const QString& resolvedFolder);
// True when path, existing or not, would stay inside folder: its nearest existing ancestor (the
// path itself when it exists) lies inside the folder after links are resolved, and the parts below
// that ancestor hold no "..". For targets about to be written.
bool StaysInside(const QString& folder, const QString& path);
// Each entry of the folder but "." and "..", in the order the folder gives them, with whether it is
// a symbolic link, from one read of the folder. False when the folder cannot be read.
bool ReadFolderEntries(const QString& folder, const std::function<void(const QString& name, bool link)>& visit);

// While one lives on a thread, FindPath and IsInside (and so JoinInside) read each folder once: its
// entries and its path with links resolved are kept. A scope that looks at each use checks the
// folder's own status (device, inode, change and modification times) before each use of what it
// keeps, so that a folder that changed, or another disc in the drive, is read anew: for a list
// filled over the many files of one folder. A scope that looks once trusts what it keeps until a
// name is missing from a kept folder (that folder is then looked at again) or LookAgain is called:
// for a run that reads one medium as it stands at its start, where only the user's change of disc
// is expected to change it. A scope given a folder (within) keeps only that folder and the folders
// below it: every other path is looked up on the disk as outside a scope, so that a run may keep its
// medium's listings while it writes elsewhere (into a task it changes as it goes).
struct FolderListings;
class ListingScope {
public:
    enum class Looks {
        EachUse,
        Once
    };
    explicit ListingScope(Looks looks = Looks::EachUse, const QString& within = QString());
    ~ListingScope();
    ListingScope(const ListingScope&) = delete;
    ListingScope& operator=(const ListingScope&) = delete;
    // The kept folders of the thread's scope are looked at again at their next use (after the user
    // was asked for another disc). Nothing outside a scope.
    static void LookAgain();

private:
    FolderListings* previous_;
};

// The text after the last "/" or "\" (the whole text when there is none).
QString FileNameOf(const QString& path);
// The text before the last "/" or "\" (the whole text when there is none).
QString FolderOf(const QString& path);
// Every trailing "/" and "\" removed (a lone root "/" stays).
QString RemoveTrailingSeparators(const QString& path);

}  // namespace PathRule
