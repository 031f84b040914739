#pragma once
// A lock that a run holds for its whole life on a file of its own (the lock file of a task, of a
// private temporary folder), so that the next open or run can tell a live run's files from a dead
// one's: a killed run's lock goes with its process, its files stay.
//
// The lock is an open-file-description lock (fcntl's OFD kind) on a descriptor the lock owns. Unlike
// a process's POSIX locks it is not dropped when some other descriptor of the file closes, and a
// second take in the same process conflicts with it as another process's does. The descriptor is
// closed on exec, so a program the run starts does not inherit the lock.
//
// A holder removes the file when it lets go (an exclusive holder always, a shared one when no other
// holds it), so a finished run leaves nothing behind. Whoever takes a lock checks afterwards that the
// file it locked is still the one under the name: a file removed between another's open and its lock
// is never taken for a live lock.
#include <QString>

class RunLock {
public:
    enum class Kind {
        Exclusive,  // one run alone
        Shared      // many runs at once, none beside an exclusive holder
    };

    RunLock() = default;
    ~RunLock();
    RunLock(RunLock&& other) noexcept;
    RunLock& operator=(RunLock&& other) noexcept;
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    // Takes the lock of the file at path, making the file when it is missing. A conflicting holder is
    // waited for up to waitMs milliseconds (0: not at all).
    static RunLock Take(const QString& path, Kind kind, int waitMs = 0);
    // Whether a live holder holds the file at path, without taking it.
    static bool HeldElsewhere(const QString& path);
    // What the holder of the file at path said of itself (Describe); empty when nothing.
    static QString Description(const QString& path);

    bool Held() const { return m_fd >= 0; }
    // Not taken because another holder has it. Neither held nor busy: the file could not be made or
    // opened (a folder this user may not write), so no run of this user holds it either.
    bool Busy() const { return m_busy; }
    // Says who holds the lock, for those who meet it. Shared holders write over each other: the
    // file names the last of them that described itself.
    void Describe(const QString& text);
    // The text a run of this process that does what describes itself with: the program, its process
    // and what.
    static QString ThisRun(const QString& what);
    // Lets go of the lock, removing its file when no other holds it.
    void Release();

private:
    QString m_path;
    Kind m_kind = Kind::Exclusive;
    int m_fd = -1;
    bool m_busy = false;
};
