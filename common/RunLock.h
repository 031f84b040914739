#pragma once
// A lock that a run holds for its whole life on a file of its own (the lock file of a task, of a
// private temporary folder), so that the next open or run can tell a live run's files from a dead
// one's: a killed run's lock goes with its process, its files stay.
//
// The lock is an open-file-description lock (fcntl's OFD kind) on a descriptor the lock owns. Unlike
// a process's POSIX locks it is not dropped when some other descriptor of the file closes, and a
// second take in the same process conflicts with it as another process's does. The descriptor is
// closed on exec, so a program the run starts does not inherit the lock. Turning a held lock from
// shared to exclusive or back changes it in place: the system checks the change against the other
// holders before it changes anything, so a refused change leaves the lock as it was, and there is no
// moment in which it is not held.
//
// The lock covers the file's first byte. A holder may also show marks (a shared lock on a byte of
// its own each), which others can see without taking anything: what kind of run holds the lock.
//
// A holder removes the file when it lets go (an exclusive holder always, a shared one when no other
// holds it), so a finished run leaves nothing behind. Whoever takes a lock checks afterwards that the
// file it locked is still the one under the name: a file removed between another's open and its lock
// is never taken for a live lock.
//
// The lock file is only ever opened without waiting, and only a regular file is taken for one: a
// pipe, a folder or a link under its name holds no lock and never makes a taker or a prober wait.
//
// Every lock a holder sets, changes or clears goes through one step (ByteStep), so that a test can make
// one fail as the system may (ENOLCK: no room for one more lock) and see what its caller does then.
#include <QString>
#include <QtGlobal>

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
    // waited for up to waitMs milliseconds (0: not at all). A shared take of a file this user may only
    // read (another user's, in a folder they share) holds it all the same, without describing itself
    // and without turning exclusive.
    static RunLock Take(const QString& path, Kind kind, int waitMs = 0);
    enum class Holder {
        None,
        Shared,    // one or more shared holders
        Exclusive  // one exclusive holder
    };
    // Who holds the file at path, without taking it (None for anything but a regular file).
    static Holder HolderOf(const QString& path);
    // Whether a live holder holds the file at path, without taking it.
    static bool HeldElsewhere(const QString& path) { return HolderOf(path) != Holder::None; }
    // Whether something that is not a regular file (a folder, a link, a pipe) takes the name.
    static bool NotAFile(const QString& path);
    // What a live holder of the file at path said of itself (Describe), another process's where one
    // described itself; empty when nothing.
    static QString Description(const QString& path);

    bool Held() const { return m_fd >= 0; }
    // Not taken because another holder has it. Neither held nor busy: the file could not be made or
    // opened (a folder this user may not write), so no run of this user holds it either.
    bool Busy() const { return m_busy; }
    // Not taken because the name is taken by something that is not a regular file: no run holds it,
    // and none can until it is removed.
    bool Foreign() const { return m_foreign; }
    // The system's error number (errno) when the file could not be made or opened; 0 otherwise.
    int OpenError() const { return m_openError; }
    // Turns a held exclusive lock into a shared one, without a moment in which it is not held.
    bool Share();
    // Turns a held shared lock into an exclusive one, without waiting: refused, the lock left shared,
    // while another holder has it too (StepError then says EAGAIN).
    bool MakeExclusive();
    // Marks, numbered from 0 (a few): shown while held, dropped with the lock.
    bool SetMark(int mark);
    bool ClearMark(int mark);
    // The system's error number (errno) of the last change of this holder's locks that was refused
    // (the take, Share, MakeExclusive, SetMark, ClearMark); 0 when none was.
    int StepError() const { return m_stepError; }
    // Whether a refused change met another holder, as opposed to the system refusing it.
    static bool IsConflict(int error);
    // Whether another holder (another descriptor, of this process or another) shows the mark.
    bool MarkedElsewhere(int mark) const;
    // Whether a holder of the file at path shows the mark, without taking anything.
    static bool Marked(const QString& path, int mark);
    // Says who holds the lock, for those who meet it: one line a holder, so that a shared holder
    // that meets another can name it. Only ever read for a message: one that could not be written,
    // or is met half written, says less.
    void Describe(const QString& text);
    // Whether the held file holds nothing but what holders write into it (Describe's lines: a
    // process number, a tab, a line of text), or nothing at all, as a holder killed before it described
    // itself leaves it. A file of the lock's name that is no lock's holds something else.
    bool InOwnForm() const;
    // The text a run of this process that does what describes itself with: the program, its process
    // and what.
    static QString ThisRun(const QString& what);
    // Lets go of the lock, removing its file when no other holds it.
    void Release();
    // Lets go of the lock and leaves its file as it is: a dead holder's file, taken over by a run that
    // then gave up, stays what the dead holder left for the next taker to find.
    void LetGo();

    // Sets, changes or clears (type F_RDLCK, F_WRLCK or F_UNLCK) the lock of the descriptor fd on the
    // byte at, without waiting, as fcntl's F_OFD_SETLK does: 0 when done, else the system's error
    // number.
    using ByteStep = int (*)(int fd, short type, qint64 at);
    static int SystemByteStep(int fd, short type, qint64 at);
    // Puts a step in force for its life (tests), the one before it back afterwards.
    class StepReplaced {
    public:
        explicit StepReplaced(ByteStep step);
        ~StepReplaced();
        StepReplaced(const StepReplaced&) = delete;
        StepReplaced& operator=(const StepReplaced&) = delete;

    private:
        ByteStep m_before;
    };

private:
    // The step's answer kept for StepError; whether it was done.
    bool Step(short type, qint64 at);

    QString m_path;
    Kind m_kind = Kind::Exclusive;
    int m_fd = -1;
    bool m_busy = false;
    bool m_foreign = false;
    int m_openError = 0;
    int m_stepError = 0;
};
