// A settings file written back keeps what it did not change: damaged lines and sections, comments,
// text that is not UTF-8.
#include "platform/settings/SettingsStore.h"
#include "tests/support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

// Puts a hand-made settings file in place of the store's own, changes one value through the store
// and compares the whole file byte for byte. The first write is needed so that the file exists at
// the path FilePathOf gives.
TEST(SettingsRewrite, OnlyTheValueSetChanges) {
    const QString key = QStringLiteral("SOFTWARE\\Rewrite\\Common");
    ASSERT_TRUE(
        DvSettings::WriteText(DvSettings::Hive::CurrentUser, key, QStringLiteral("Title"), QStringLiteral("one")));
    const QString file = DvSettings::FilePathOf(DvSettings::Hive::CurrentUser, key);
    // Mixes both line endings and holds bytes that are not valid UTF-8, so decoding and
    // re-encoding the file or unifying its line ends would show up as a difference.
    const QByteArray before = "; settings store (registry key tree)\n"
                              "garbage line\r\n"
                              "[Common]\r\n"
                              "; a comment\n"
                              "Broken=zz:1\n"
                              "Title=sz:one\n"
                              "Bytes=sz:caf\xe9 \xff\n"
                              "[unclosed\n"
                              "Other=sz:x\n";
    {
        // The inner block closes the file, which flushes the bytes before the store reads them.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(before);
    }
    ASSERT_TRUE(
        DvSettings::WriteText(DvSettings::Hive::CurrentUser, key, QStringLiteral("Title"), QStringLiteral("two")));
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray expected = before;
    expected.replace("Title=sz:one", "Title=sz:two");
    // Compared as hex so that a mismatch in line ends or odd bytes can be read in the failure
    // message.
    EXPECT_EQ(in.readAll().toHex(' ').toStdString(), expected.toHex(' ').toStdString());
    QString other;
    // "[unclosed" starts no new section: Other, which follows it, is still found under Common.
    EXPECT_TRUE(DvSettings::ReadText(DvSettings::Hive::CurrentUser, key, QStringLiteral("Other"), &other));
    EXPECT_EQ(other, QStringLiteral("x"));
}
