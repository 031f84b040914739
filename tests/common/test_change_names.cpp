// Rename lists.
#include "common/ChangeNames.h"

#include <gtest/gtest.h>

TEST(ChangeNamesTest, KeyedAndUnkeyedEntriesInOrder) {
    ChangeNames list;
    ChangeName* first =
        list.Add(QStringLiteral("SURVEY/KITEN1"), QStringLiteral("SURVEY/KITEN2"), QStringLiteral("SURVEY/KITEN1"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->NewName, QStringLiteral("SURVEY/KITEN2"));
    EXPECT_EQ(first->SrcName, QStringLiteral("SURVEY/KITEN1"));
    ASSERT_NE(list.Add(QString(), QStringLiteral("new"), QStringLiteral("old")), nullptr);
    ASSERT_NE(list.Add(QString(), QStringLiteral("new2"), QStringLiteral("old2")), nullptr);  // many without key

    // A key already held (any letter case) adds nothing.
    EXPECT_EQ(list.Add(QStringLiteral("survey/kiten1"), QStringLiteral("x"), QStringLiteral("y")), nullptr);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(QStringLiteral("Survey/Kiten1")), first);
    EXPECT_EQ(list.Item(QStringLiteral("SURVEY/KITEN1"))->NewName, QStringLiteral("SURVEY/KITEN2"));

    EXPECT_TRUE(list.FindKey(QStringLiteral("survey/KITEN1")));
    EXPECT_FALSE(list.FindKey(QString()));  // unkeyed entries are never found by key
    EXPECT_EQ(list.Item(QString()), nullptr);
    EXPECT_EQ(list.Item(2)->SrcName, QStringLiteral("old"));
    EXPECT_EQ(list.Item(0), nullptr);
    EXPECT_EQ(list.Item(4), nullptr);

    list.Remove(QStringLiteral("missing"));
    list.Remove(9);
    EXPECT_EQ(list.Count(), 3);
    list.Remove(QStringLiteral("SURVEY/KITEN1"));
    ASSERT_EQ(list.NewEnum().size(), 2);
    EXPECT_EQ(list.NewEnum().first()->NewName, QStringLiteral("new"));
    // The freed key can be used again.
    EXPECT_NE(list.Add(QStringLiteral("SURVEY/KITEN1"), QStringLiteral("a"), QStringLiteral("b")), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}
