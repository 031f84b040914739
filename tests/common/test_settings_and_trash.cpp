// Settings values and the trash: cases the other tests leave open.
#include "tests/support/TestSupport.h"
#include "common/basRegCtrl2.h"
#include "common/basShell.h"
#include "common/mdlRegConst.h"

#include <QFileInfo>

#include <gtest/gtest.h>

// Tries file names that look like patterns and settings values that are easy to store or look up
// wrongly. The two tests are independent: one checks which files remain on disc, the other writes
// settings and reads them back.
TEST(ReviewShell, ANameHoldingAWildcardThatExistsIsDeletedAlone) {
    const QString star = DvTest::WriteFile(QStringLiteral("home/task/a*.pdf"), "1");
    const QString neighbour = DvTest::WriteFile(QStringLiteral("home/task/ab.pdf"), "2");
    const QString question = DvTest::WriteFile(QStringLiteral("home/task/b?.txt"), "3");
    const QString other = DvTest::WriteFile(QStringLiteral("home/task/bc.txt"), "4");
    // A null character ends each name in the list. Read as patterns, a*.pdf would also match
    // ab.pdf and b?.txt would match bc.txt, so the two neighbours tell a literal delete from an
    // expanded one.
    EXPECT_EQ(basShell::DeleteFiles(star + QChar(0) + question + QChar(0), 0x54, nullptr, QString()), 0);
    EXPECT_FALSE(QFileInfo::exists(star));
    EXPECT_FALSE(QFileInfo::exists(question));
    EXPECT_TRUE(QFileInfo::exists(neighbour));
    EXPECT_TRUE(QFileInfo::exists(other));
}

TEST(ReviewSettings, SinglesNestedSectionsAndStatusByReference) {
    using namespace basRegCtrl2;
    // As a double this float is 4680.3330078125. The text expected below, 4680.333, holds only the
    // digits a single carries.
    SaveRegSetting(kAppKey, QStringLiteral("Window"), QStringLiteral("Left"), 4680.333f);  // a twips position
    SaveRegSetting(kAppKey, QStringLiteral("Window"), QStringLiteral("Ratio"), 0.1);
    // The default is the number 0, yet the stored value comes back as a string.
    EXPECT_EQ(GetRegSetting(kAppKey, QStringLiteral("Window"), QStringLiteral("Left"), 0),
              QVariant(QStringLiteral("4680.333")));
    EXPECT_EQ(GetRegSetting(kAppKey, QStringLiteral("Window"), QStringLiteral("Ratio"), 0),
              QVariant(QStringLiteral("0.1")));

    // The data check keeps its settings in sub-keys of a section.
    SaveRegSetting(kAppKey, QStringLiteral("xmlchkd\\INDEX_D03"), QStringLiteral("Level"), 200);
    EXPECT_EQ(mdlRegConst::GetConstLong(QStringLiteral("xmlchkd\\INDEX_D03"), QStringLiteral("Level"), 5), 200);
    // A value in a sub-key is not seen from its parent section, so the invalid default is
    // returned.
    EXPECT_FALSE(GetRegSetting(kAppKey, QStringLiteral("xmlchkd"), QStringLiteral("Level"), QVariant()).isValid());

    // Starts at a value neither query is expected to give, so both 2 and 0 must have been written
    // by the calls.
    long status = -1;
    EXPECT_FALSE(
        QueryRegValue(HKEY_CURRENT_USER, kBaseKey + kAppKey + QStringLiteral("\\none"), QStringLiteral("x"), status)
            .isValid());
    EXPECT_EQ(status, 2);
    EXPECT_EQ(QueryRegValue(HKEY_CURRENT_USER, kBaseKey + kAppKey + QStringLiteral("\\Window"), QStringLiteral("Ratio"),
                            status),
              QVariant(QStringLiteral("0.1")));
    EXPECT_EQ(status, 0);
}
