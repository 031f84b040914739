// Names on a medium stay on the medium after symbolic links are resolved.
#include "common/PathRule.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

void ExpectLinksConfined() {
    const QString outside = DvTest::TempDir() + "/outside";
    const QString medium = DvTest::TempDir() + "/medium";
    DvTest::WriteFile("outside/secret.xml", "<x/>");
    DvTest::WriteFile("outside/files/a.pdf", "%PDF");
    DvTest::WriteFile("medium/REPORT/REPORT01.PDF", "%PDF");
    ASSERT_TRUE(QFile::link(outside + "/secret.xml", medium + "/INDEX_D.XML"));
    ASSERT_TRUE(QFile::link(outside + "/files", medium + "/DRAWING"));
    ASSERT_TRUE(QFile::link(medium + "/REPORT", medium + "/ALIAS"));  // a link within the medium is fine

    EXPECT_EQ(PathRule::JoinInside(medium, "INDEX_D.XML"), QString());
    EXPECT_EQ(PathRule::JoinInside(medium, "index_d.xml"), QString());
    EXPECT_EQ(PathRule::JoinInside(medium, "DRAWING\\a.pdf"), QString());
    EXPECT_EQ(PathRule::JoinInside(medium, "DRAWING"), QString());
    EXPECT_EQ(PathRule::JoinInside(medium, "REPORT\\REPORT01.PDF"), medium + "/REPORT/REPORT01.PDF");
    EXPECT_EQ(PathRule::JoinInside(medium, "ALIAS/REPORT01.PDF"), medium + "/ALIAS/REPORT01.PDF");
    EXPECT_EQ(PathRule::JoinInside(medium, "MISSING.PDF"), medium + "/MISSING.PDF");
    // Reached through a link itself, the medium is still the medium.
    ASSERT_TRUE(QFile::link(medium, DvTest::TempDir() + "/cdrom"));
    EXPECT_EQ(PathRule::JoinInside(DvTest::TempDir() + "/cdrom/", "REPORT/REPORT01.PDF"),
              DvTest::TempDir() + "/cdrom/REPORT/REPORT01.PDF");
}

}  // namespace

TEST(CheckPathLinks, LinksLeadingOutOfTheMediumAreNotItsFiles) { ExpectLinksConfined(); }

// Folders listed and resolved once give the same answers, and a folder that changes is read anew.
TEST(CheckPathLinks, AListingScopeAnswersAsTheDiskDoes) {
    {
        PathRule::ListingScope scope;
        ExpectLinksConfined();
    }
    PathRule::ListingScope scope;
    const QString medium = DvTest::TempDir() + "/medium2";
    DvTest::WriteFile("medium2/PHOTO/PIC/P0000001.JPG", "x");
    DvTest::WriteFile("medium2/PHOTO/PIC/p0000002.jpg", "x");
    EXPECT_EQ(PathRule::FindPath(medium + "/photo/pic/P0000002.JPG"), medium + "/PHOTO/PIC/p0000002.jpg");
    EXPECT_EQ(PathRule::FindPath(medium + "/PHOTO/PIC/P0000003.JPG"), QString());
    DvTest::WriteFile("medium2/PHOTO/PIC/p0000003.JPG", "x");
    EXPECT_EQ(PathRule::FindPath(medium + "/PHOTO/PIC/P0000003.JPG"), medium + "/PHOTO/PIC/p0000003.JPG");
    // An entry turned into a link out of the medium is no longer its file.
    ASSERT_TRUE(QFile::remove(medium + "/PHOTO/PIC/P0000001.JPG"));
    DvTest::WriteFile("outside2/P0000001.JPG", "x");
    ASSERT_TRUE(QFile::link(DvTest::TempDir() + "/outside2/P0000001.JPG", medium + "/PHOTO/PIC/P0000001.JPG"));
    EXPECT_EQ(PathRule::JoinInside(medium + "/PHOTO", "PIC/P0000001.JPG"), QString());
    EXPECT_EQ(PathRule::JoinInside(medium + "/PHOTO", "PIC/p0000002.JPG"), medium + "/PHOTO/PIC/p0000002.JPG");
}

// A scope that looks once answers as the disk does, looks again at a folder that lacks a name, and
// at every folder when told to.
TEST(CheckPathLinks, AScopeThatLooksOnceLooksAgainWhenItMustOrIsTold) {
    using Looks = PathRule::ListingScope::Looks;
    {
        PathRule::ListingScope scope(Looks::Once);
        ExpectLinksConfined();
    }
    const QString photo = DvTest::TempDir() + "/medium4/PHOTO";
    DvTest::WriteFile("medium4/PHOTO/PIC/P1.JPG", "x");
    // Of names that differ only in case, the first in code order, in a scope or not.
    DvTest::WriteFile("medium4/PHOTO/PIC/p5.jpg", "x");
    DvTest::WriteFile("medium4/PHOTO/PIC/P5.JPG", "x");
    DvTest::WriteFile("medium4/PHOTO/PIC/p5.JPG", "x");
    EXPECT_EQ(PathRule::FindPath(photo + "/PIC/P5.jpg"), photo + "/PIC/P5.JPG");
    PathRule::ListingScope scope(Looks::Once);
    EXPECT_EQ(PathRule::FindPath(photo + "/PIC/P5.jpg"), photo + "/PIC/P5.JPG");
    QString found;
    EXPECT_EQ(PathRule::JoinInside(photo, "pic/p1.jpg", &found), photo + "/pic/p1.jpg");
    EXPECT_EQ(found, photo + "/PIC/P1.JPG");
    // Added after the folder was read.
    DvTest::WriteFile("medium4/PHOTO/PIC/p2.jpg", "x");
    EXPECT_EQ(PathRule::JoinInside(photo, "PIC/P2.JPG", &found), photo + "/PIC/P2.JPG");
    EXPECT_EQ(found, photo + "/PIC/p2.jpg");
    EXPECT_EQ(PathRule::FindPath(photo + "/PIC/P3.JPG"), QString());
    DvTest::WriteFile("medium4/PHOTO/PIC/p3.jpg", "x");
    EXPECT_EQ(PathRule::FindPath(photo + "/PIC/P3.JPG"), photo + "/PIC/p3.jpg");
    // An entry turned into a link out of the medium is taken as it was read until the scope is told
    // to look again.
    ASSERT_TRUE(QFile::remove(photo + "/PIC/P1.JPG"));
    DvTest::WriteFile("outside4/P1.JPG", "x");
    ASSERT_TRUE(QFile::link(DvTest::TempDir() + "/outside4/P1.JPG", photo + "/PIC/P1.JPG"));
    EXPECT_EQ(PathRule::JoinInside(photo, "PIC/P1.JPG"), photo + "/PIC/P1.JPG");
    PathRule::ListingScope::LookAgain();
    EXPECT_EQ(PathRule::JoinInside(photo, "PIC/P1.JPG"), QString());
    EXPECT_EQ(PathRule::JoinInside(photo, "PIC/P2.JPG", &found), photo + "/PIC/P2.JPG");
    EXPECT_EQ(found, photo + "/PIC/p2.jpg");
}

// A scope kept within one folder keeps the listings of that folder and of those below it only: any
// other folder (a task the run writes into beside the medium it reads) is looked at on the disk.
TEST(CheckPathLinks, AScopeWithinAFolderKeepsNoOtherFolder) {
    const QString photo = DvTest::TempDir() + "/medium5/PHOTO";
    const QString task = DvTest::TempDir() + "/task5/PHOTO";
    DvTest::WriteFile("medium5/PHOTO/PIC/P1.JPG", "x");
    DvTest::WriteFile("task5/PHOTO/PIC/P1.JPG", "x");
    PathRule::ListingScope scope(PathRule::ListingScope::Looks::Once, photo + "/");
    EXPECT_EQ(PathRule::FindPath(photo + "/pic/p1.jpg"), photo + "/PIC/P1.JPG");
    EXPECT_EQ(PathRule::FindPath(task + "/pic/p1.jpg"), task + "/PIC/P1.JPG");
    ASSERT_TRUE(QFile::remove(photo + "/PIC/P1.JPG"));
    ASSERT_TRUE(QFile::remove(task + "/PIC/P1.JPG"));
    EXPECT_EQ(PathRule::FindPath(photo + "/PIC/P1.JPG"), photo + "/PIC/P1.JPG") << "kept as it was read";
    EXPECT_EQ(PathRule::FindPath(task + "/PIC/P1.JPG"), QString()) << "the disk's answer";
}

// The path found with the join is FindPath's, in a listing scope as outside one.
TEST(CheckPathLinks, TheFoundPathOfAJoinIsFindPaths) {
    const QString photo = DvTest::TempDir() + "/medium3/PHOTO";
    DvTest::WriteFile("medium3/PHOTO/PIC/P1.JPG", "x");
    DvTest::WriteFile("medium3/PHOTO/PIC/p2.jpg", "x");
    DvTest::WriteFile("outside3/P3.JPG", "x");
    ASSERT_TRUE(QFile::link(photo + "/PIC", photo + "/ALIAS"));
    ASSERT_TRUE(QFile::link(DvTest::TempDir() + "/outside3/P3.JPG", photo + "/PIC/P3.JPG"));
    const char* const names[] = {"PIC/P1.JPG",  "pic/p1.jpg",   "PIC/P2.JPG", "PIC\\p2.jpg",
                                 "PIC/P9.JPG",  "ALIAS/P1.JPG", "PIC/P3.JPG", "./PIC/P1.JPG",
                                 "PIC//P1.JPG", "PIC/P1.JPG/X", "NONE/P1.JPG"};
    struct Answer {
        QString joined;
        QString found;
    };
    auto answers = [&] {
        QList<Answer> list;
        for (const char* name : names) {
            Answer answer;
            answer.joined = PathRule::JoinInside(photo, name, &answer.found);
            list.append(answer);
        }
        return list;
    };
    const QList<Answer> plain = answers();
    for (int i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(plain[i].joined, PathRule::JoinInside(photo, names[i]));
        EXPECT_EQ(plain[i].found, plain[i].joined.isEmpty() ? QString() : PathRule::FindPath(plain[i].joined));
    }
    EXPECT_EQ(plain[1].found, photo + "/PIC/P1.JPG");
    EXPECT_EQ(plain[6].joined, QString());  // a link out of the medium

    PathRule::ListingScope scope;
    const QList<Answer> listed = answers();
    for (int i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(listed[i].joined, plain[i].joined);
        EXPECT_EQ(listed[i].found, plain[i].found);
    }
    // The folder the program stands in, as "." and as a name below it.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(DvTest::TempDir() + "/medium3"));
    for (const auto& [folder, name] : {std::pair{".", "photo/pic/p1.jpg"}, std::pair{"PHOTO", "pic/p1.jpg"}}) {
        QString here;
        const QString joined = PathRule::JoinInside(folder, name, &here);
        EXPECT_EQ(here, PathRule::FindPath(joined)) << folder;
        EXPECT_FALSE(here.isEmpty()) << folder;
    }
    ASSERT_TRUE(QDir::setCurrent(before));
    // A file added while the scope lives is found.
    DvTest::WriteFile("medium3/PHOTO/PIC/P9.JPG", "x");
    QString found;
    EXPECT_EQ(PathRule::JoinInside(photo, "PIC/p9.jpg", &found), photo + "/PIC/p9.jpg");
    EXPECT_EQ(found, photo + "/PIC/P9.JPG");
}

// Which names are files, and which of many names tried for one file are there, answered from a
// scope's listings as the disk answers them; a scope that looks once takes a name tried among many
// and missing from what it read as missing, without looking at the folder again.
TEST(CheckPathLinks, FilesAndNamesTriedAmongManyAreAnsweredAsTheDiskDoes) {
    const QString pic = DvTest::TempDir() + "/medium6/PHOTO/PIC";
    DvTest::WriteFile("medium6/PHOTO/PIC/P1.JPG", "x");
    DvTest::WriteFile("medium6/PHOTO/PIC/P2.TIF/inside", "x");  // a folder of a file's name
    DvTest::WriteFile("outside6/P3.JPG", "x");
    ASSERT_TRUE(QFile::link(DvTest::TempDir() + "/outside6/P3.JPG", pic + "/P3.JPG"));
    ASSERT_TRUE(QFile::link(pic + "/P2.TIF", pic + "/P4.JPG"));
    const char* const names[] = {"P1.JPG", "P2.TIF", "P3.JPG", "P4.JPG", "P5.JPG"};
    const auto expectAsTheDisk = [&](const char* where) {
        for (const char* name : names) {
            EXPECT_EQ(PathRule::IsFile(pic + "/" + name), QFileInfo(pic + "/" + name).isFile()) << name << where;
            EXPECT_EQ(PathRule::FindOneOfMany(pic + "/" + QString(name).toLower()),
                      PathRule::FindPath(pic + "/" + name))
                << name << where;
        }
    };
    expectAsTheDisk(" outside a scope");
    {
        PathRule::ListingScope scope;
        expectAsTheDisk(" in a scope");
    }
    PathRule::ListingScope scope(PathRule::ListingScope::Looks::Once);
    expectAsTheDisk(" in a scope that looks once");
    DvTest::WriteFile("medium6/PHOTO/PIC/P6.JPG", "x");
    EXPECT_EQ(PathRule::FindOneOfMany(pic + "/P6.JPG"), QString()) << "as the folder was read";
    EXPECT_TRUE(PathRule::IsFile(pic + "/P6.JPG")) << "the disk's answer for a name the listing lacks";
}
