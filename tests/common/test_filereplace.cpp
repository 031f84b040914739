// Replacing a file in place: the old file stays until the new one is whole, and no temporary name is
// shared between runs.
#include "common/FileReplace.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

TEST(FileReplace, CopyOverReplacesAndLeavesNothingBeside) {
    const QString source = DvTest::WriteFile(QStringLiteral("tpl/LABEL.TLD"), "new design");
    const QString target = DvTest::WriteFile(QStringLiteral("task/Style/GLBLSTL.TLD"), "old design");
    const QString folder = QFileInfo(target).absolutePath();
    // A temporary name an earlier run left behind (here one that cannot be removed) is not in the way.
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral(".tmp/busy")));
    ASSERT_TRUE(FileReplace::CopyOver(source, target));
    EXPECT_EQ(Read(target), "new design");
    EXPECT_EQ(Entries(folder), (QStringList{"GLBLSTL.TLD", "GLBLSTL.TLD.tmp"}));
}

TEST(FileReplace, FailedCopyKeepsTheOldFile) {
    const QString target = DvTest::WriteFile(QStringLiteral("task/Style/GLBLSTL.TLD"), "old design");
    const QString folder = QFileInfo(target).absolutePath();
    EXPECT_FALSE(FileReplace::CopyOver(DvTest::TempDir() + QStringLiteral("/none.TLD"), target));
    // A source that is a folder cannot be read as a file either.
    EXPECT_FALSE(FileReplace::CopyOver(DvTest::TempDir(), target));
    EXPECT_EQ(Read(target), "old design");
    EXPECT_EQ(Entries(folder), QStringList{"GLBLSTL.TLD"});
}

TEST(FileReplace, RenameOverReplacesAnExistingFile) {
    const QString from = DvTest::WriteFile(QStringLiteral("a/new.txt"), "new");
    const QString to = DvTest::WriteFile(QStringLiteral("a/old.txt"), "old");
    ASSERT_TRUE(FileReplace::RenameOver(from, to));
    EXPECT_EQ(Read(to), "new");
    EXPECT_FALSE(QFile::exists(from));
    EXPECT_FALSE(FileReplace::RenameOver(from, to)) << "nothing left to rename";
    EXPECT_EQ(Read(to), "new");
}
