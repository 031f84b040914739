#pragma once
// The file-system steps of a sequence that must survive a power cut in order (a journal written, then
// entries renamed, then the journal removed). A rename or a removal lasts only once its folder is
// synced, and a file's bytes only once the file is; a file system may otherwise keep a later step
// and lose an earlier one. The steps go through one table, so that a test can record their order, or
// make one fail. A step that fails leaves the system's error number in errno, as the call it stands
// for does (a test's failing step sets one).
#include <QByteArray>
#include <QString>

namespace FileSteps {

struct Table {
    bool (*sync)(const QString& path);                       // a file's bytes or a folder's entries
    bool (*rename)(const QString& from, const QString& to);  // rename(2): replaces a file at to
    bool (*unlink)(const QString& path);                     // a file
    bool (*syncAll)(const QString& path);                    // all of the file system that holds path
    // A new empty file at path, private to its user (one there is emptied); reason takes the system's
    // when it cannot be made.
    bool (*create)(const QString& path, QString* reason);
    // The bytes written as the file at path (made, or emptied first, without a sync); reason takes
    // the system's when they cannot be.
    bool (*write)(const QString& path, const QByteArray& bytes, QString* reason);
};

// The system's own steps.
const Table& SystemSteps();
// The steps in force: the system's, unless a Replaced is alive.
const Table& Steps();

// Puts a table in force for its life (tests), the one before it back afterwards.
class Replaced {
public:
    explicit Replaced(const Table& table);
    ~Replaced();
    Replaced(const Replaced&) = delete;
    Replaced& operator=(const Replaced&) = delete;

private:
    const Table* m_before;
};

inline bool Sync(const QString& path) { return Steps().sync(path); }
inline bool Rename(const QString& from, const QString& to) { return Steps().rename(from, to); }
inline bool Unlink(const QString& path) { return Steps().unlink(path); }
inline bool SyncFileSystem(const QString& path) { return Steps().syncAll(path); }
inline bool Create(const QString& path, QString* reason) { return Steps().create(path, reason); }
inline bool Write(const QString& path, const QByteArray& bytes, QString* reason) {
    return Steps().write(path, bytes, reason);
}
// Writes all of bytes to the open descriptor fd (a write cut short goes on, one interrupted is made
// again): 0, or the system's error number.
int WriteBytes(int fd, const QByteArray& bytes);
// The system's text for an error number (errno), as the steps give it as their reason.
QString SystemReason(int error);
// The folder that holds path.
bool SyncFolderOf(const QString& path);
// The file written whole: under a name of its own beside it, synced, renamed into place, and its
// folder synced, so that it is never seen half-written and stays once this returns true.
bool WriteWhole(const QString& path, const QByteArray& bytes);
// The file removed and its folder synced; reason takes the system's when either fails.
bool UnlinkSynced(const QString& path, QString* reason = nullptr);

}  // namespace FileSteps
