// The run lock as another process meets it: a holder's change between shared and exclusive leaves no
// moment in which the lock is free, a change refused beside another holder leaves the lock as it was,
// marks are seen without taking anything, and the holder named is the other process's; a lock the
// system refuses is said with its reason.
#include "tests/support/TestSupport.h"
#include "common/FileSteps.h"
#include "common/RunLock.h"
#include "common/RunTempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A child process that runs body and exits with its answer (0 or 1); the parent goes on at once.
pid_t Child(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    return child;
}

int ExitOf(pid_t child) {
    int status = -1;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits until the file at path says what (the child has got that far).
bool SaysSoon(const QString& path, const QString& what) {
    return DvTest::PollUntil([&] { return RunLock::Description(path) == what; },
                             "the lock to say " + what.toStdString());
}

}  // namespace

TEST(RunLockHolders, AChangeOfKindLeavesNoMomentFree) {
    const QString path = DvTest::TempDir() + QStringLiteral("/.lock");
    RunLock lock = RunLock::Take(path, RunLock::Kind::Shared);
    ASSERT_TRUE(lock.Held());
    // Another process tries the lock without pause while this one changes its kind back and forth:
    // it never has it, alone or beside this one while exclusive.
    const QString done = DvTest::TempDir() + QStringLiteral("/done");
    const pid_t prober = Child([&] {
        while (!QFile::exists(done)) {
            if (RunLock::Take(path, RunLock::Kind::Exclusive).Held())
                return 1;
        }
        return 0;
    });
    for (int round = 0; round < 20000; ++round) {
        ASSERT_TRUE(lock.MakeExclusive());
        ASSERT_TRUE(lock.Share());
    }
    DvTest::WriteFile(QStringLiteral("done"), "");
    EXPECT_EQ(ExitOf(prober), 0) << "the other process had the lock while this one changed its kind";
}

TEST(RunLockHolders, BesideAnotherHolderTheChangeIsRefusedAndTheOtherIsNamed) {
    const QString path = DvTest::TempDir() + QStringLiteral("/.lock");
    const QString release = DvTest::TempDir() + QStringLiteral("/release");
    RunLock mine = RunLock::Take(path, RunLock::Kind::Shared);
    ASSERT_TRUE(mine.Held());
    mine.Describe(QStringLiteral("this one"));
    const pid_t other = Child([&] {
        RunLock theirs = RunLock::Take(path, RunLock::Kind::Shared);
        if (!theirs.Held() || !theirs.SetMark(2))
            return 1;
        theirs.Describe(QStringLiteral("the other"));
        while (!QFile::exists(release))
            ::usleep(5000);
        return 0;
    });
    ASSERT_TRUE(SaysSoon(path, QStringLiteral("the other")));
    // Described after it: the other is still the one named, to this process and to any.
    mine.Describe(QStringLiteral("this one again"));
    EXPECT_EQ(RunLock::Description(path), QStringLiteral("the other"));
    EXPECT_FALSE(mine.MakeExclusive());
    EXPECT_EQ(RunLock::HolderOf(path), RunLock::Holder::Shared);
    EXPECT_TRUE(RunLock::Marked(path, 2));
    EXPECT_TRUE(mine.MarkedElsewhere(2));
    EXPECT_FALSE(mine.MarkedElsewhere(1));
    EXPECT_TRUE(mine.SetMark(1));
    EXPECT_FALSE(mine.MarkedElsewhere(1)) << "a holder's own mark is not another's";
    EXPECT_TRUE(RunLock::Marked(path, 1));
    DvTest::WriteFile(QStringLiteral("release"), "");
    EXPECT_EQ(ExitOf(other), 0);
    // The other let go: this one names itself, and has the lock alone now.
    EXPECT_EQ(RunLock::Description(path), QStringLiteral("this one again"));
    EXPECT_FALSE(mine.MarkedElsewhere(2));
    EXPECT_TRUE(mine.MakeExclusive());
    mine.Release();
    EXPECT_FALSE(QFile::exists(path));
}

// Another user's lock file in a folder both share, which this user may only read: a shared take
// holds it beside the owner's hold, an exclusive one is refused as busy. The superuser may open any
// file: the other user's take runs in a child process as an ordinary user.
TEST(RunLockHolders, AnotherUsersLockFileIsHeldShared) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser to take a second user's part";
    const QString folder = DvTest::TempDir() + QStringLiteral("/shared");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/.lock");
    RunLock mine = RunLock::Take(path, RunLock::Kind::Shared);
    ASSERT_TRUE(mine.Held());
    ::chmod(QFile::encodeName(path).constData(), 0644);
    for (QString level = folder; level != QDir::rootPath(); level = QFileInfo(level).path())
        ::chmod(QFile::encodeName(level).constData(), 0755);
    const pid_t other = Child([&] {
        constexpr uid_t kNobody = 65534;
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            return 2;
        const RunLock exclusive = RunLock::Take(path, RunLock::Kind::Exclusive);
        const RunLock shared = RunLock::Take(path, RunLock::Kind::Shared);
        return !exclusive.Held() && exclusive.Busy() && shared.Held() ? 0 : 1;
    });
    EXPECT_EQ(ExitOf(other), 0);
    EXPECT_TRUE(mine.MakeExclusive()) << "the other user's hold went with its process";
}

// Shared holders that let go at the same moment each meet the other's read lock; the file must still
// go with the last of them, so that a finished run leaves nothing behind.
TEST(RunLockHolders, SharedHoldersThatLetGoTogetherLeaveNoFile) {
    const QString path = DvTest::TempDir() + QStringLiteral("/.lock");
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        int go[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        // Taken after the fork, so that the child holds no copy of this one's descriptor.
        const pid_t other = Child([&] {
            RunLock second = RunLock::Take(path, RunLock::Kind::Shared);
            char byte = second.Held() ? '1' : '0';
            if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1)
                return 1;
            second.Release();
            return 0;
        });
        // Both let go as close together as two processes can: the child on this one's word.
        RunLock first = RunLock::Take(path, RunLock::Kind::Shared);
        ASSERT_TRUE(first.Held());
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        EXPECT_EQ(byte, '1');
        ASSERT_EQ(::write(go[1], &byte, 1), 1);
        first.Release();
        EXPECT_EQ(ExitOf(other), 0);
        for (int fd : {ready[0], ready[1], go[0], go[1]})
            ::close(fd);
        ASSERT_FALSE(QFileInfo::exists(path));
    }
}

namespace {

// Every lock refused by the system, as when it has no room for one more.
int NoRoomForALock(int, short, qint64) { return ENOLCK; }

}  // namespace

// A private temporary folder whose lock the system refuses is not made, and says why.
TEST(RunLockHolders, ATempFolderWhoseLockIsRefusedSaysWhy) {
    const QString prefix = QStringLiteral("DvLockTest%1").arg(::getpid());
    {
        const RunLock::StepReplaced refusing(&NoRoomForALock);
        const RunTempFolder folder(prefix);
        EXPECT_FALSE(folder.IsValid());
        EXPECT_EQ(folder.Failure(), FileSteps::SystemReason(ENOLCK));
    }
    RunTempFolder::RemoveDead(prefix);  // the lock files the refused takes made
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({prefix + QStringLiteral("*")}, QDir::AllEntries).isEmpty());
}
