// Names on a medium stay on the medium after symbolic links are resolved.
#include "common/PathRule.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(CheckPathLinks, LinksLeadingOutOfTheMediumAreNotItsFiles) {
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
