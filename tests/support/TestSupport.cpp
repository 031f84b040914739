/*
 * Gives tests a private folder to work in, scripted answers to message boxes, waits that fail the
 * test when they time out, and ways to run dvtool normally, with failing syncs, over a read-only
 * folder or paused at a step. The test main sets the temporary folder and calls InstallAnswerer
 * before each test; most helpers build their paths from that folder. Child runs are steered
 * through environment variables and files, and end in a ToolRun or an exit code. Faults inside the
 * test process instead go through a replaced table of file steps, which consults one shared fault.
 */
#include "tests/support/TestSupport.h"

#include "platform/base/MsgBox.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace DvTest {
namespace {
// Taken from the front by the answerer. InstallAnswerer empties it, so answers a test left unused
// do not reach the next one.
QList<int> queuedAnswers;
}

QString currentTempDir;  // set by the test main

QString TempDir() { return currentTempDir; }
QString ProgramDir() { return QStringLiteral(DV_PROGRAM_DIR_STR); }
QString DataDir() { return QStringLiteral(DV_TEST_DATA_DIR_STR); }

// When DV_REFDATA_DIR is set, only that folder is looked in, with no fallback to the search below.
// An empty string means the file was not found.
QString ReferenceFile(const QString& relative) {
    const QString root = qEnvironmentVariable("DV_REFDATA_DIR");
    if (!root.isEmpty())
        return QFileInfo(root + QLatin1Char('/') + relative).isFile() ? root + QLatin1Char('/') + relative : QString();
    // cdUp runs before the first look, so the search starts at the parent of the data folder and
    // ends when there is no folder above.
    for (QDir dir(DataDir()); dir.cdUp();) {
        const QString candidate = dir.absolutePath() + QStringLiteral("/shared/refdata/") + relative;
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

// The target is emptied first because QFile::copy does not overwrite. It must therefore not be the
// source or a folder that holds it.
void CopyFolder(const QString& from, const QString& to) {
    QDir(to).removeRecursively();
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QDir().mkpath(to);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

// One line per entry, such as "a/b.txt 12 1700000000000": relative path, size, modification time
// in milliseconds. Two equal snapshots mean that nothing was added, removed, resized or given a
// new time; a change that keeps both size and time does not show.
QStringList Snapshot(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries << QDir(folder).relativeFilePath(info.filePath()) + QLatin1Char(' ') + QString::number(info.size()) +
                       QLatin1Char(' ') + QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    // The iterator promises no order, and the lists are to be compared.
    entries.sort();
    return entries;
}

QString WriteFile(const QString& relativePath, const QByteArray& bytes) {
    const QString path = TempDir() + QLatin1Char('/') + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// The events go straight to target and are handled before sendEvent returns, so neither focus nor
// an event loop is needed.
void TypeText(QWidget* target, const QString& text) {
    for (QChar c : text) {
        // Qt's key codes for ASCII letters are those of the capitals: 'a' (0x61) gives 0x41,
        // Qt::Key_A. A character from 0x80 up has key 0 and is carried by the event's text alone.
        const int key = c.unicode() < 0x80 ? int(c.toUpper().unicode()) : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

// Events are processed during the wait, so done may depend on this process's own timers and queued
// calls. On a timeout the test is marked failed but goes on; the caller decides by the result.
bool WaitUntil(const std::function<bool()>& done, const std::string& what, int capMs) {
    if (QTest::qWaitFor(done, capMs))
        return true;
    ADD_FAILURE() << "waited " << capMs / 1000 << " s for " << what;
    return false;
}

// Unlike WaitUntil this only sleeps between tries and processes no events, so it suits conditions
// that come from outside this thread's event loop, such as a file another process writes.
bool PollUntil(const std::function<bool()>& done, const std::string& what, int capMs) {
    // done is asked before the deadline is looked at, so even a cap of 0 gives it one try.
    for (QDeadlineTimer deadline(capMs); !done();) {
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "waited " << capMs / 1000 << " s for " << what;
            return false;
        }
        QTest::qSleep(5);
    }
    return true;
}

void RunQueuedEvents() {
    // Events are delivered in the order they were queued: once a mark queued now has come, so have all
    // before it; a second mark queued then comes after everything those queued while they ran.
    for (int round = 0; round < 2; ++round) {
        // Shared with the queued call, which may still be delivered after WaitUntil has given up
        // and this frame is gone.
        const auto came = std::make_shared<bool>(false);
        QMetaObject::invokeMethod(
            qApp, [came] { *came = true; }, Qt::QueuedConnection);
        WaitUntil([came] { return *came; }, "the events queued before it");
    }
}

// The first pass lets events already queued arm the timers, the wait lets the timers run out, and
// the last pass delivers what their steps queued. A repeating timer has to be stopped by its own
// step, or the wait ends in a failure.
void RunQueuedSteps(std::initializer_list<const QTimer*> timers) {
    RunQueuedEvents();
    WaitUntil([&] { return std::none_of(timers.begin(), timers.end(), [](const QTimer* t) { return t->isActive(); }); },
              "the steps the timers are armed for");
    RunQueuedEvents();
}

void QueueMsgBoxAnswers(const QList<int>& answers) { queuedAnswers += answers; }

QStringList ShownMessages() {
    QStringList out;
    for (const MsgBox::Request& r : MsgBox::Log())
        out << r.Prompt;
    return out;
}

void InstallAnswerer() {
    queuedAnswers.clear();
    MsgBox::ClearLog();
    // Queued answers are used in order, one per box; once they run out, each box gets the default
    // for its buttons, so an unexpected box does not hang the test.
    MsgBox::SetAnswerer([](const MsgBox::Request& r) {
        if (!queuedAnswers.isEmpty())
            return queuedAnswers.takeFirst();
        return MsgBox::DefaultAnswer(r.Buttons);
    });
}

}  // namespace DvTest

#include "common/mdlAppCommon.h"

namespace DvTest {

// Copies the named files, keeping their subfolders, and points the program lookup at the copies.
// An empty string means a copy failed, as when the file is missing or was already copied in this
// test; the lookup is then unchanged. The test main does not reset DV_PROGRAM_DIR between tests,
// so RestoreProgramFolder has to follow.
QString UsePrivateProgramFolder(const QStringList& files) {
    const QString program = TempDir() + QStringLiteral("/program");
    for (const QString& name : files) {
        const QString target = program + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(ProgramDir() + QLatin1Char('/') + name, target))
            return QString();
    }
    // Changed before the cache is reset, so that whatever is looked up afresh comes from the new
    // folder.
    qputenv("DV_PROGRAM_DIR", program.toUtf8());
    mdlAppCommon::ResetCache();
    return program;
}

void RestoreProgramFolder() {
    qputenv("DV_PROGRAM_DIR", ProgramDir().toUtf8());
    mdlAppCommon::ResetCache();
}

}  // namespace DvTest

#include <QProcess>
#include <QTimer>

#include <cerrno>

namespace DvTest {

namespace {

// Only a program that ended has its exit code and output filled in. After a timeout the program
// may still be running; it is killed when the caller's QProcess is destroyed.
ToolRun Finish(QProcess& process, int timeoutMs) {
    ToolRun run;
    if (!process.waitForFinished(timeoutMs)) {
        // The reason in place of the output, so that the failing test says whether the program is
        // missing or did not end.
        run.err = process.error() == QProcess::FailedToStart
                      ? QStringLiteral("%1 did not start: %2").arg(process.program(), process.errorString())
                      : QStringLiteral("%1 did not end within %2 ms").arg(process.program()).arg(timeoutMs);
        return run;
    }
    run.code = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The program and its arguments, run in a mount namespace of its own (as the mapped superuser of a
// user namespace, so that no privilege is needed) in which folder is bound onto itself read-only.
void StartOverReadOnlyFolder(QProcess& process, const QString& folder, const QStringList& command) {
    // The bind comes first because read-only is set by remounting an existing mount. With exec the
    // command's exit code becomes the run's; if a mount fails, the command is not started and the
    // mount's code comes back.
    const QString script = QStringLiteral("f=\"$1\"; shift; mount --bind \"$f\" \"$f\" && "
                                          "mount -o remount,bind,ro \"$f\" && exec \"$@\"");
    // The second "sh" fills $0, so that folder is $1 and, after the shift, "$@" is exactly the
    // command.
    process.start(QStringLiteral("unshare"),
                  QStringList{QStringLiteral("--map-root-user"), QStringLiteral("--mount"), QStringLiteral("sh"),
                              QStringLiteral("-c"), script, QStringLiteral("sh"), folder} +
                      command);
}

}  // namespace

ToolRun RunDvtool(const QStringList& args, int timeoutMs) {
    QProcess process;
    process.start(ProgramDir() + QStringLiteral("/dvtool"), args);
    return Finish(process, timeoutMs);
}

ToolRun RunDvtoolWithSyncFault(const QStringList& args, const QString& fault, const QString& trace, int timeoutMs) {
    return RunWithSyncFault(ProgramDir() + QStringLiteral("/dvtool"), args, fault, trace, timeoutMs);
}

ToolRun RunWithSyncFault(const QString& program, const QStringList& args, const QString& fault, const QString& trace,
                         int timeoutMs) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // In front of whatever the tests preload (the no-op syncs), so that every sync is counted.
    const QString before = env.value(QStringLiteral("LD_PRELOAD"));
    env.insert(QStringLiteral("LD_PRELOAD"), QString::fromUtf8(DV_SYNC_FAULT_LIBRARY_STR) +
                                                 (before.isEmpty() ? QString() : QLatin1Char(':') + before));
    env.insert(QStringLiteral("DV_SYNC_FAULT"), fault);
    if (!trace.isEmpty())
        env.insert(QStringLiteral("DV_SYNC_TRACE"), trace);
    process.setProcessEnvironment(env);
    process.start(program, args);
    // A program that reads its standard input meets the end at once instead of waiting until the
    // timeout.
    process.closeWriteChannel();
    return Finish(process, timeoutMs);
}

// The fault library creates the file at the first sync it traces, so a file that is not there
// reads as an empty list.
QStringList SyncTrace(const QString& traceFile) {
    QFile file(traceFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A first run without a fault lists the syncs; then each is failed in a run of its own, from a
// state that fresh has rebuilt. This needs runs that sync in the same order each time. Returns the
// first fault whose output held undecided, with ENOSPC as its error, or an empty string when there
// was none or the first run was not sound.
QString FailEachSync(const QStringList& args, const std::function<void()>& fresh,
                     const std::function<bool(const ToolRun&)>& sound,
                     const std::function<void(const ToolRun&, const QString& fault)>& failing, const QString& undecided,
                     const QStringList& told) {
    const QString trace = TempDir() + QStringLiteral("/sync-trace.txt");
    QFile::remove(trace);
    fresh();
    if (!sound(RunDvtoolWithSyncFault(args, QString(), trace)))
        return QString();
    const QStringList syncs = SyncTrace(trace);
    EXPECT_FALSE(syncs.isEmpty()) << "the run made no sync";
    QString again;
    for (const QString& sync : syncs) {
        // "fdatasync 5 PATH": the fifth fdatasync of the run.
        const QString which =
            sync.section(QLatin1Char(' '), 0, 0) + QLatin1Char(':') + sync.section(QLatin1Char(' '), 1, 1);
        // EIO is tried on each sync, ENOSPC only on the one kept in again. On Linux, "fdatasync 5
        // PATH" runs as "fdatasync:5:5"; if that is undecided, again becomes "fdatasync:5:28" and
        // the second round runs too. For other syncs the second round is skipped.
        for (const int error : {EIO, ENOSPC}) {
            const QString fault = which + QLatin1Char(':') + QString::number(error);
            if (error == ENOSPC && fault.section(QLatin1Char(':'), 0, 1) != again.section(QLatin1Char(':'), 0, 1))
                continue;
            SCOPED_TRACE(qPrintable(fault));
            fresh();
            const ToolRun run = RunDvtoolWithSyncFault(args, fault);
            EXPECT_TRUE(run.code == 0 || run.code == 1) << qPrintable(run.out + run.err);
            if (run.out.contains(undecided)) {
                if (again.isEmpty())
                    again = which + QStringLiteral(":%1").arg(ENOSPC);
                EXPECT_EQ(run.code, 1) << "the disc's error is the run's";
                EXPECT_TRUE(
                    std::any_of(told.cbegin(), told.cend(), [&](const QString& t) { return run.out.contains(t); }))
                    << "what the task holds is said: " << qPrintable(run.out);
            }
            failing(run, fault);
        }
    }
    return again;
}

// Fails the given sync and the next of the same kind, both with EIO whatever error was given: on
// Linux "fdatasync:5:28" becomes "fdatasync:5:5,fdatasync:6:5".
QString WithTheNextSync(const QString& fault) {
    const QString kind = fault.section(QLatin1Char(':'), 0, 0);
    const int n = fault.section(QLatin1Char(':'), 1, 1).toInt();
    return QStringLiteral("%1:%2:%3,%1:%4:%3").arg(kind).arg(n).arg(EIO).arg(n + 1);
}

// Empty when the mount works here, else the reason it does not. The probe succeeds only if
// creating a file fails while the folder is still visible; here the folder is the inner shell's
// $0.
QString ReadOnlyMountRefusal(const QString& folder) {
    QProcess process;
    StartOverReadOnlyFolder(process, folder,
                            {QStringLiteral("sh"), QStringLiteral("-c"),
                             QStringLiteral("! touch \"$0/.probe\" 2>/dev/null && test -d \"$0\""), folder});
    const ToolRun probe = Finish(process, 30000);
    if (probe.code == 0)
        return QString();
    return QStringLiteral("no read-only bind mount in a namespace of this user's own (unshare --map-root-user "
                          "--mount): ") +
           (probe.err.isEmpty() ? QStringLiteral("exit ") + QString::number(probe.code) : probe.err.trimmed());
}

// A mount that fails also shows as a non-zero exit code, so ask ReadOnlyMountRefusal first to tell
// it from dvtool's own failure.
ToolRun RunDvtoolOverReadOnlyFolder(const QString& folder, const QStringList& args, int timeoutMs) {
    QProcess process;
    StartOverReadOnlyFolder(process, folder, QStringList{ProgramDir() + QStringLiteral("/dvtool")} + args);
    return Finish(process, timeoutMs);
}

// The object's address in both names keeps two paused runs of one test apart.
PausedRun::PausedRun(const QStringList& args, const QString& step)
    : m_trace(TempDir() + QStringLiteral("/paused-trace-%1.txt").arg(quintptr(this), 0, 16)),
      m_resume(TempDir() + QStringLiteral("/paused-resume-%1").arg(quintptr(this), 0, 16)),
      m_run(std::make_unique<QProcess>()) {
    // An address can be used again within a test; an old trace would look like a step reached, and
    // an old resume file like leave to go on.
    QFile::remove(m_trace);
    QFile::remove(m_resume);
    m_run->setWorkingDirectory(TempDir());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DV_FAULT_TRACE"), m_trace);
    env.insert(QStringLiteral("DV_FAULT_PAUSE"), step);
    env.insert(QStringLiteral("DV_FAULT_RESUME"), m_resume);
    m_run->setProcessEnvironment(env);
    m_run->start(ProgramDir() + QStringLiteral("/dvtool"), args);
    // Kept now, because processId gives 0 once the program has ended.
    m_pid = QString::number(m_run->processId());
    const auto reached = [&] {
        QFile file(m_trace);
        return file.open(QIODevice::ReadOnly) &&
               QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')).contains(step);
    };
    PollUntil([&] { return reached() || m_run->state() == QProcess::NotRunning; },
              "the run to pause at " + step.toStdString());
    // Read once more after the wait, so that m_paused tells whether the step was really reached.
    m_paused = reached();
}

PausedRun::~PausedRun() { Finish(); }

// Lets the run go on and returns its exit code, or -1 if it crashed or did not end within two
// minutes. Calling it again after the run has ended gives the same result, so the destructor may
// follow an explicit call.
int PausedRun::Finish() {
    if (m_run->state() != QProcess::NotRunning) {
        // Opening for writing creates the file, and it stays empty: its presence is the signal.
        QFile go(m_resume);
        go.open(QIODevice::WriteOnly);
        go.close();
        if (!m_run->waitForFinished(120000))
            return -1;
    }
    return m_run->exitStatus() == QProcess::NormalExit ? m_run->exitCode() : -1;
}

// Reading empties the buffer, so a second call returns only what came since.
QString PausedRun::Output() { return QString::fromUtf8(m_run->readAllStandardOutput()); }

}  // namespace DvTest

namespace DvTest {

// Tries act every 10 ms until it returns true. It runs from the event loop, so it can act while
// the test is blocked inside a nested loop, such as a modal dialog's.
PollingAction::PollingAction(std::function<bool()> act) : m_timer(std::make_unique<QTimer>()) {
    m_timer->setInterval(10);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this, act = std::move(act)] {
        // Stopped while act runs: act may run an event loop of its own.
        m_timer->stop();
        // The object is used again after act returns, so act must not destroy it.
        m_done = act();
        if (!m_done)
            m_timer->start();
    });
    m_timer->start();
}

// Destroying the timer ends its connection, so act is not called afterwards.
PollingAction::~PollingAction() = default;

}  // namespace DvTest

#include "common/FileSteps.h"

#include <cerrno>

namespace DvTest {

namespace {

// What fails, with which errno, and how many steps have failed so far. An empty fails lets each
// step through.
struct StepFault {
    std::function<bool(const QString&, const QString&)> fails;
    int error = 0;
    int failed = 0;
};

// The table's functions capture nothing, so they reach the fault through this one shared object;
// only one fault can be in force at a time.
StepFault& CurrentFault() {
    static StepFault fault;
    return fault;
}

// Whether the step fails; errno then holds the fault's error, as after the system's call.
bool Faulted(const char* step, const QString& path) {
    StepFault& fault = CurrentFault();
    if (!fault.fails || !fault.fails(QLatin1String(step), path))
        return false;
    ++fault.failed;
    errno = fault.error;
    return true;
}

// The entries go by position: sync, rename, unlink, syncAll, create, write. Each either fails
// without touching the disc or passes on to the system's step. The predicate knows syncAll as
// "syncfs".
const FileSteps::Table kFaultySteps = {
    [](const QString& path) { return !Faulted("sync", path) && FileSteps::SystemSteps().sync(path); },
    [](const QString& from, const QString& to) {
        // A rename is matched by its target path, not its source.
        return !Faulted("rename", to) && FileSteps::SystemSteps().rename(from, to);
    },
    [](const QString& path) { return !Faulted("unlink", path) && FileSteps::SystemSteps().unlink(path); },
    [](const QString& path) { return !Faulted("syncfs", path) && FileSteps::SystemSteps().syncAll(path); },
    [](const QString& path, QString* reason) {
        if (!Faulted("create", path))
            return FileSteps::SystemSteps().create(path, reason);
        if (reason)
            *reason = FileSteps::SystemReason(CurrentFault().error);
        return false;
    },
    [](const QString& path, const QByteArray& bytes, QString* reason) {
        if (!Faulted("write", path))
            return FileSteps::SystemSteps().write(path, bytes, reason);
        if (reason)
            *reason = FileSteps::SystemReason(CurrentFault().error);
        return false;
    },
};

}  // namespace

FileStepFault::FileStepFault(std::function<bool(const QString& step, const QString& path)> fails, int error)
    : m_replaced(std::make_unique<FileSteps::Replaced>(kFaultySteps)) {
    // Set after the table is in place; the count starts again at 0 for each fault.
    CurrentFault() = StepFault{std::move(fails), error, 0};
}

FileStepFault::~FileStepFault() {
    // The earlier steps come back before the predicate, and whatever it captured, is dropped.
    m_replaced.reset();
    CurrentFault() = StepFault();
}

int FileStepFault::Failed() const { return CurrentFault().failed; }

}  // namespace DvTest
