#pragma once
// Workspaces, the engine, and the room for foreign (read-only) file formats.
#include "platform/dao/Database.h"
#include "platform/dao/DaoTypes.h"

#include <QString>
#include <functional>
#include <memory>

namespace dao {

struct WorkspaceImpl;

// A session: the databases opened in it and its nested transaction levels. Handles are
// reference-counted; releasing a handle is not closing, Close() is.
class Workspace {
public:
    Workspace();
    bool IsNothing() const;
    explicit operator bool() const { return !IsNothing(); }
    QString Name() const;
    QString UserName() const;

    // Opens a database file. connect may be "" or a connect string ("...;DATABASE=path;pwd=");
    // its DATABASE part, when present, names the file. Fails with 3024/3044 (missing file or
    // folder), 3051 (writable open of a write-protected file), 3045/3356 (locked by another
    // process), 3343 (not a database).
    Database OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false,
                          const QString& connect = QString());
    // Creates a new, empty database file (3204 when the file exists) and opens it.
    Database CreateDatabase(const QString& path);

    // Nested levels covering every database open in the workspace (also ones opened while a level
    // is open). Commit and rollback act on the innermost level; an outer rollback undoes what inner
    // levels committed. Without an open level, commit and rollback raise 3034 and fail.
    bool BeginTrans();
    bool CommitTrans();
    bool Rollback();
    int TransactionLevel() const;
    // How the workspace's last CommitTrans ended: Committed when it returned true; NotCommitted when
    // it failed with the level's changes in no file (the level kept for a retry, or undone with every
    // level around it); Unknown when the engine failed at or after the commit point of the files it
    // wrote. The levels are gone then, the failure's description says the outcome is not known, and
    // the caller reads the files afresh to learn what they hold. NotCommitted before any commit.
    CommitOutcome LastCommitOutcome() const;

    // Rolls back open levels and closes every database opened in the workspace.
    bool Close();

    std::shared_ptr<WorkspaceImpl> impl() const { return d; }
    explicit Workspace(std::shared_ptr<WorkspaceImpl> impl);

private:
    std::shared_ptr<WorkspaceImpl> d;
};

// A reader for a foreign file format (the Jet reader comes later). It recognises a file from its
// first bytes and fills the given, empty and writable database with the file's tables through the
// usual definitions and recordsets; the layer then opens that copy read-only in place of the file.
// A load that fails makes the open fail with 3343; a reader that raises 3343 itself with the reason
// as its description has that reason follow the layer's text.
struct ForeignFormat {
    QString name;
    std::function<bool(const QByteArray& head)> recognises;
    std::function<bool(const QString& path, Database& target)> load;
};

namespace DBEngine {

// The process-wide default workspace (the engine's first), created on first use.
Workspace DefaultWorkspace();
// A new workspace (name, user and password as DAO took them; the password is not used).
Workspace CreateWorkspace(const QString& name = QString(), const QString& user = QStringLiteral("admin"),
                          const QString& password = QString());
// Opens in the default workspace.
Database OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false,
                      const QString& connect = QString());
// Writes a compacted copy of source into destination. Fails when destination exists (3204) or
// source is open in this process (3356) or missing (3024); the caller renames the files.
bool CompactDatabase(const QString& source, const QString& destination);
// Registers a reader for a foreign format (tried when a file is not an SQLite database).
void RegisterForeignFormat(const ForeignFormat& format);
// Whether a writable open of the file is refused: its mode forbids writing, or this user may not
// write it (a file system mounted read-only refuses even the superuser, whom mode bits never stop).
bool IsWriteProtected(const QString& path);
// Whether a connection of this process has the database file at path open.
bool IsOpen(const QString& path);
// Finishes what a commit over several files left in the database file at path when it failed or a
// crash cut it short (done, or undone), as the next read of the file does, so that the file may be
// renamed away from the files it committed with, or their folder removed: until then the commit's
// mark and the other files' notes may be needed to tell how it ended. False when some of it is left
// (the file is in use).
bool FinishCommit(const QString& path);
// Whether name, an entry of the folder that holds the database file named databaseName, is one the
// engine writes beside that file while it commits: its rollback journal, the kept journal and the
// note of a commit over several files, a commit mark (named after its first file), or one of these
// half written. Such a file is the database's: one a failed commit left goes with it.
bool IsSideFile(const QString& databaseName, const QString& name);

}  // namespace DBEngine

}  // namespace dao
