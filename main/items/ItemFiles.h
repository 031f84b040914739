#pragma once
// The file side of registering, replacing and deleting items' files, done so that nothing is lost:
// stored names stay inside their folder, copies go to a private temporary name first, replaced files
// wait in a private folder beside them until the database change has committed, and only then go to
// the trash; a rollback puts every file back.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <sys/stat.h>

#include <memory>

class QTemporaryDir;

namespace DvD20::ItemFiles {

// True when a stored name is one plain name inside its folder (no folder part, not "." or "..").
bool IsSingleName(const QString& name);
// folder/name for a sound stored name, else "" (a missing file: never opened, trashed or overwritten);
// a name whose link leads out of the folder is not sound.
QString StoredPath(const QString& folder, const QString& name);
// What StoredPath saw of the entry while it looked for a link, so that a caller need not look again:
// for a name that is no link, the entry itself (a file when it is there and is no folder); for a link
// or a name it did not look at, nothing (seen false).
struct EntryLook {
    bool seen = false;
    bool isFile = false;
    qint64 size = 0;
    qint64 modifiedMs = 0;  // since the epoch, UTC
};
QString StoredPath(const QString& folder, const QString& name, EntryLook* look);
// While one lives on a thread, StoredPath looks at the entries of its folder through a handle of the
// folder opened once, instead of walking the folder's whole path again for every name. For a fill of
// a list of one folder's files.
class FolderScope {
public:
    explicit FolderScope(const QString& folder);
    ~FolderScope();  // stops the looks ahead and waits for them
    FolderScope(const FolderScope&) = delete;
    FolderScope& operator=(const FolderScope&) = delete;

    // The names the caller will ask StoredPath for next, in that order: a long list's entries are
    // looked at on helper threads meanwhile, and a look made by the time its name is asked for is
    // taken instead of looking again. A name asked for out of that order is looked at as without.
    void LookAhead(const QStringList& names);
    // How many of those names have been looked at ahead so far.
    qsizetype LookedAhead() const;

private:
    friend QString StoredPath(const QString& folder, const QString& name, EntryLook* look);
    struct Ahead;
    // The look made ahead of name when it is the name expected next and its look is made: the
    // entry's stat and its result (0, or -1 for an entry not there).
    bool TakeLookAhead(const QString& name, struct stat& entry, int& looked) const;
    QString folder_;
    int handle_ = -1;  // the open folder; -1 when it could not be opened
    FolderScope* previous_;
    std::unique_ptr<Ahead> ahead_;
};
// True when both paths name the same existing file.
bool SameFile(const QString& a, const QString& b);
// Moves the existing paths to the trash in one operation (the main window as owner); true when all went.
bool TrashFiles(const QStringList& paths);
// Copies source to a new private name in folder; the copy's path, "" on failure.
QString CopyToPrivateName(const QString& source, const QString& folder);

// Files set aside while a database change is open.
class Staging {
public:
    Staging();
    ~Staging();  // an open staging puts its files back
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    // Moves an existing file into a private folder beside it; false when it could not be moved.
    bool SetAside(const QString& path);
    // Puts every file set aside back under its name (after a rollback).
    void Restore();
    // Trashes every file set aside (after the commit), under its own name; the private folders go.
    void Discard();
    int Count() const;

private:
    struct Entry {
        QString original;
        QString staged;
        std::shared_ptr<QTemporaryDir> folder;
    };
    QList<Entry> m_entries;
};

}  // namespace DvD20::ItemFiles
