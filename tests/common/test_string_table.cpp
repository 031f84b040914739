// The string tables: escapes, missing numbers, numbers written twice, and the shipped tables.
#include "common/StringTable.h"
#include "common/mdlAppCommon.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class StringTableTest : public ::testing::Test {
protected:
    void TearDown() override { StringTable::UseFolder(QString(), QString()); }
};

}  // namespace

TEST_F(StringTableTest, TextsByNumberWithTheirEscapes) {
    const QString folder = DvTest::TempDir() + QStringLiteral("/strings/Test");
    WriteFile(folder + QStringLiteral("/a.txt"),
              "# comment\n10\tplain\n11\ttab\\there\\nnext\\\\\r\n12\ttitle\\0body\n13\t\n");
    WriteFile(folder + QStringLiteral("/b.txt"), "10\tplain\n");
    // The text of 11 again, its tab written as it is.
    WriteFile(folder + QStringLiteral("/c.txt"), "11\ttab\there\\nnext\\\\\n");
    StringTable::UseFolder(QStringLiteral("Test"), folder);
    EXPECT_EQ(StringTable::Text(QStringLiteral("Test"), 10), QStringLiteral("plain"));
    EXPECT_EQ(StringTable::Text(QStringLiteral("Test"), 11), QStringLiteral("tab\there\nnext\\"));
    EXPECT_EQ(StringTable::Text(QStringLiteral("Test"), 12), QString(QStringLiteral("title")) + QChar(0) + "body");
    EXPECT_EQ(StringTable::Text(QStringLiteral("Test"), 13), QString());
    EXPECT_EQ(StringTable::Text(QStringLiteral("Test"), 99), QString()) << "a missing number reads as empty";
    EXPECT_TRUE(StringTable::Problems(QStringLiteral("Test")).isEmpty()) << "the same text twice is sound";
}

TEST_F(StringTableTest, ANumberWithTwoTextsAndABadLineAreProblems) {
    const QString folder = DvTest::TempDir() + QStringLiteral("/strings/Test");
    // Blank lines count in the places; a last line needs no line feed.
    WriteFile(folder + QStringLiteral("/a.txt"), "10\tone\n\nnot a line\n");
    WriteFile(folder + QStringLiteral("/b.txt"), "10\tother");
    WriteFile(folder + QStringLiteral("/c.txt"), "20\tlast");
    StringTable::UseFolder(QStringLiteral("Test"), folder);
    EXPECT_EQ(StringTable::Text(QStringLiteral("Test"), 10), QStringLiteral("one"));
    EXPECT_EQ(StringTable::Text(QStringLiteral("Test"), 20), QStringLiteral("last"));
    const QStringList problems = StringTable::Problems(QStringLiteral("Test"));
    ASSERT_EQ(problems.size(), 2) << qPrintable(problems.join(QLatin1Char('\n')));
    EXPECT_TRUE(problems[0].startsWith(QStringLiteral("a.txt:3:"))) << qPrintable(problems[0]);
    EXPECT_EQ(problems[1], QStringLiteral("b.txt:1: number 10 has another text at a.txt:1"));
}

// A number field is read as a number text reads: a sign, blanks at its ends and leading zeros are
// taken; a field beyond a long or with other characters is a problem.
TEST_F(StringTableTest, NumberFieldsReadAsNumberTexts) {
    const QString folder = DvTest::TempDir() + QStringLiteral("/strings/Test");
    WriteFile(folder + QStringLiteral("/a.txt"),
              "+7\tplus\n 8\tspace\n9 \ttrail\n0010\tzeros\n-3\tminus\n99999999999999999999\tbig\n12x\tx\n");
    StringTable::UseFolder(QStringLiteral("Test"), folder);
    const std::pair<long, const char*> texts[] = {
        {7, "plus"}, {8, "space"}, {9, "trail"}, {10, "zeros"}, {-3, "minus"}};
    for (const auto& [number, text] : texts)
        EXPECT_EQ(StringTable::Text(QStringLiteral("Test"), number), QString::fromUtf8(text)) << number;
    const QStringList problems = StringTable::Problems(QStringLiteral("Test"));
    ASSERT_EQ(problems.size(), 2) << qPrintable(problems.join(QLatin1Char('\n')));
    EXPECT_TRUE(problems[0].startsWith(QStringLiteral("a.txt:6:")));
    EXPECT_TRUE(problems[1].startsWith(QStringLiteral("a.txt:7:")));
}

// Every table the program folder ships gives each number one text.
TEST_F(StringTableTest, ShippedTablesAreSound) {
    const QString root = mdlAppCommon::GetAppPath() + QStringLiteral("/strings");
    for (const QString& deliverable : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(StringTable::Problems(deliverable).isEmpty())
            << qPrintable(deliverable + QLatin1Char('\n') + StringTable::Problems(deliverable).join(QLatin1Char('\n')));
}
