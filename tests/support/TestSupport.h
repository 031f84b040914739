#pragma once
// Helpers every test program shares. The test main gives each test its own temporary folder, used
// as HOME, as the settings folder (XDG_CONFIG_HOME and DV_SETTINGS_DIR) and as the working folder.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

class QProcess;
class QTimer;
class QWidget;

namespace FileSteps {
class Replaced;
}

namespace DvTest {

// The current test's private temporary folder (no trailing "/").
QString TempDir();
// The program folder of the build tree (programs, master databases, templates).
QString ProgramDir();
// The source tree's test fixtures folder.
QString DataDir();
// A file of the shared reference folder (DV_REFDATA_DIR, or "shared/refdata" beside one of the source
// tree's parents) by its path there; "" when it is not at hand.
QString ReferenceFile(const QString& relative);
// Writes bytes to a file below TempDir (folders created); returns the full path.
QString WriteFile(const QString& relativePath, const QByteArray& bytes);
// Makes to a copy of the folder from, hidden entries included (what was at to before goes).
void CopyFolder(const QString& from, const QString& to);
// Types text into target, each character a key press and release carrying it (as an input method hands
// Japanese over; QTest's key clicks take ASCII only).
void TypeText(QWidget* target, const QString& text);
// Every entry below folder, hidden ones included, a line each with its size and time, sorted: equal
// snapshots say that nothing in the folder was touched.
QStringList Snapshot(const QString& folder);

// The longest a test waits for what it then checks. Long, since a loaded machine (a sanitized build
// beside other work) shows windows, fires timers and starts processes late; every wait ends as soon
// as its condition holds.
constexpr int kWaitCapMs = 60000;
// Runs events until done() holds, for at most capMs; when it never does, the current test fails
// saying what it waited for. Whether done() held.
bool WaitUntil(const std::function<bool()>& done, const std::string& what, int capMs = kWaitCapMs);
// The same without running events: for what another thread or process brings about while the caller
// is inside a step of its own (a probe called in the middle of a run).
bool PollUntil(const std::function<bool()>& done, const std::string& what, int capMs = kWaitCapMs);
// Runs the events queued so far and those they queue in turn (the zero timers a show, a click or a
// focus change queues): for a step whose effect nothing a test can look at shows.
void RunQueuedEvents();
// Runs the events queued so far, the steps the timers given are armed for (a window's short timers),
// and what those queue.
void RunQueuedSteps(std::initializer_list<const QTimer*> timers);

// Message boxes: answers given in order to the next boxes; when they run out, the default button.
void QueueMsgBoxAnswers(const QList<int>& answers);
// The prompts of the boxes shown during the current test, in order.
QStringList ShownMessages();
// The tests' own answerer of boxes (the test main's), put back after a test showed boxes as windows.
void InstallAnswerer();

}  // namespace DvTest

namespace DvTest {

// Copies the named files (relative paths) of the build's program folder into a private program folder
// below TempDir(), points the programs' lookup (DV_PROGRAM_DIR) there and returns its path; "" when a
// copy failed. Tests that write to master databases work on such a copy.
QString UsePrivateProgramFolder(const QStringList& files);
// Points the programs' lookup back at the build's program folder.
void RestoreProgramFolder();

// A run of the build's test driver (ProgramDir()/dvtool) with its exit code (-1 when it did not end
// within the time) and its two outputs.
struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};
ToolRun RunDvtool(const QStringList& args, int timeoutMs = 300000);
// The same with the disc answering its syncs as a failing one does (tests/support/SyncFault.c, preloaded):
// fault as DV_SYNC_FAULT takes it ("fdatasync:5:5": the fifth fdatasync fails with EIO; empty: none
// fails), and, with trace, a line "KIND N PATH" for each sync appended to that file.
ToolRun RunDvtoolWithSyncFault(const QStringList& args, const QString& fault, const QString& trace = QString(),
                               int timeoutMs = 300000);
// The same for any program of the build (its path), its standard input closed.
ToolRun RunWithSyncFault(const QString& program, const QStringList& args, const QString& fault,
                         const QString& trace = QString(), int timeoutMs = 300000);
// The syncs a run traced, a "KIND N PATH" line each, in order.
QStringList SyncTrace(const QString& traceFile);
// A run of the test driver (args) at each of its syncs failed in turn: first on a sound disc with its
// syncs listed, then once for each of them failing with EIO, fresh setting the run's ground up before
// each run. sound looks at the run on the sound disc (false: no further), failing at each failed one
// (fault as DV_SYNC_FAULT takes it). A failing run whose output holds undecided (it could not tell
// whether its commit stood) must exit 1 and say one of told; the first such sync fails once more with
// ENOSPC. That fault is returned ("" when no run said undecided).
QString FailEachSync(const QStringList& args, const std::function<void()>& fresh,
                     const std::function<bool(const ToolRun&)>& sound,
                     const std::function<void(const ToolRun&, const QString& fault)>& failing, const QString& undecided,
                     const QStringList& told);
// A fault as FailEachSync returns it ("fdatasync:5:28") widened to that sync and the next of its kind,
// both failing with EIO: the run's reading of what its commit left meets the failing disc again.
QString WithTheNextSync(const QString& fault);
// The same with folder on a file system mounted read-only, as on a disc: the run sees the folder
// through a read-only bind mount in a mount namespace of its own (a user namespace maps this user to
// its superuser, whom the mount refuses as it refuses everyone). Nothing outside the run sees the
// mount. ReadOnlyMountRefusal says why such a mount cannot be made here ("" when it can).
QString ReadOnlyMountRefusal(const QString& folder);
ToolRun RunDvtoolOverReadOnlyFolder(const QString& folder, const QStringList& args, int timeoutMs = 300000);

// A run of the build's test driver paused at one of its steps (DV_FAULT_PAUSE) until Finish: a live
// run to meet. Paused says whether it reached the step (within a minute).
class PausedRun {
public:
    PausedRun(const QStringList& args, const QString& step);
    ~PausedRun();
    PausedRun(const PausedRun&) = delete;
    PausedRun& operator=(const PausedRun&) = delete;

    bool Paused() const { return m_paused; }
    QString Pid() const { return m_pid; }
    // Lets the run go on; its exit code once it ended (-1 when it did not in time).
    int Finish();
    QString Output();

private:
    QString m_trace;
    QString m_resume;
    QString m_pid;
    std::unique_ptr<QProcess> m_run;
    bool m_paused = false;
};

// Puts the system's file steps (common/FileSteps.h) in force for its life, but that each step for which
// fails(step, path) answers true fails with error, as the system's call would: step is "sync",
// "rename" (path its target), "unlink", "syncfs", "create" or "write".
class FileStepFault {
public:
    FileStepFault(std::function<bool(const QString& step, const QString& path)> fails, int error);
    ~FileStepFault();
    FileStepFault(const FileStepFault&) = delete;
    FileStepFault& operator=(const FileStepFault&) = delete;
    // How many steps failed so far.
    int Failed() const;

private:
    std::unique_ptr<FileSteps::Replaced> m_replaced;
};

// While it lives, tries act from the event loop every few milliseconds until act says it has done
// its work: a dialog or menu a click opens is acted on once it shows, however slowly it opens (a
// timer fired once may find nothing yet and leave the dialog open for good).
class PollingAction {
public:
    explicit PollingAction(std::function<bool()> act);
    ~PollingAction();
    bool Done() const { return m_done; }

private:
    std::unique_ptr<QTimer> m_timer;
    bool m_done = false;
};

}  // namespace DvTest
