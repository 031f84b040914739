// Keyed collections, sorting and splitting.
#include "common/CLong.h"
#include "common/CString.h"
#include "common/basMultiString.h"
#include "common/basSortArrayLong.h"

#include <QDate>

#include <gtest/gtest.h>

TEST(CStringTest, InsertionOrderPositionsAndCaseInsensitiveKeys) {
    CString set;
    EXPECT_TRUE(set.Add(QStringLiteral("a")));
    EXPECT_TRUE(set.Add(QStringLiteral("B"), 1));
    EXPECT_EQ(set.NewEnum(), (QStringList{QStringLiteral("B"), QStringLiteral("a")}));
    EXPECT_EQ(set.Item(QStringLiteral("A")), QStringLiteral("a"));
    EXPECT_FALSE(set.Add(QStringLiteral("A")));
    EXPECT_FALSE(set.Add(QString()));
    EXPECT_TRUE(set.FindKey(QStringLiteral("b")));
    EXPECT_FALSE(set.FindKey(QString()));

    EXPECT_TRUE(set.Add(QStringLiteral("end0"), 0));
    EXPECT_TRUE(set.Add(QStringLiteral("end99"), 99));
    EXPECT_FALSE(set.Add(QStringLiteral("x"), QStringLiteral("zz")));
    EXPECT_TRUE(set.Add(QStringLiteral("afterB"), QVariant(), QStringLiteral("b")));
    EXPECT_TRUE(set.Add(QStringLiteral("before2"), 2, QStringLiteral("end99")));  // before wins
    EXPECT_TRUE(set.Add(QStringLiteral("afterLast"), QString(), 6));              // an empty before counts as absent
    EXPECT_EQ(set.NewEnum(), (QStringList{QStringLiteral("B"), QStringLiteral("before2"), QStringLiteral("afterB"),
                                          QStringLiteral("a"), QStringLiteral("end0"), QStringLiteral("end99"),
                                          QStringLiteral("afterLast")}));
    EXPECT_EQ(set.Item(1), QStringLiteral("B"));
    EXPECT_EQ(set.Item(0), QString());
    EXPECT_EQ(set.Item(8), QString());
    QStringList walked;
    for (const QString& item : set)
        walked << item;
    EXPECT_EQ(walked, set.NewEnum());
}

TEST(CStringTest, AnExactSetTellsCaseApart) {
    CString exact(Qt::CaseSensitive);
    EXPECT_TRUE(exact.Add(QStringLiteral("a")));
    EXPECT_TRUE(exact.Add(QStringLiteral("A")));
    EXPECT_EQ(exact.Item(QStringLiteral("A")), QStringLiteral("A"));
    EXPECT_FALSE(exact.FindKey(QStringLiteral("b")));
}

TEST(CStringTest, EventsOnlyWhenSomethingChanged) {
    auto* set = new CString;
    int added = 0, removed = 0, cleared = 0;
    QObject::connect(set, &CString::Added, [&] { ++added; });
    QObject::connect(set, &CString::Removed, [&] { ++removed; });
    QObject::connect(set, &CString::Cleared, [&] { ++cleared; });
    set->Clear();
    set->Remove(QStringLiteral("none"));
    set->Remove(1);
    EXPECT_EQ(removed + cleared, 0);
    set->Add(QStringLiteral("a"));
    set->Add(QStringLiteral("a"));
    set->Add(QStringLiteral("b"));
    EXPECT_EQ(added, 2);
    set->Remove(QStringLiteral("A"));
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(set->Count(), 1);
    EXPECT_FALSE(set->FindKey(QStringLiteral("a")));
    EXPECT_TRUE(set->Add(QStringLiteral("a")));
    delete set;  // ending with elements clears them, once
    EXPECT_EQ(cleared, 1);
}

TEST(CLongTest, DefaultKeysPositionsAndLookups) {
    CLong list;
    EXPECT_FALSE(list.FindValue(5));
    EXPECT_TRUE(list.Add(5));
    EXPECT_FALSE(list.Add(5));
    EXPECT_TRUE(list.Add(5, QStringLiteral("x")));
    EXPECT_TRUE(list.Add(-3, QString(), 1));
    EXPECT_TRUE(list.FindKey(QStringLiteral("k-3")));
    EXPECT_TRUE(list.FindValue(-3));
    EXPECT_EQ(list.NewEnum(), (QList<qint32>{-3, 5, 5}));
    EXPECT_EQ(list.ItemValue(QStringLiteral("K5")), 5);
    EXPECT_EQ(list.ItemValue(1), -3);
    EXPECT_EQ(list.ItemValue(qint64(3)), 5);
    EXPECT_EQ(list.ItemValue(short(2)), 5);
    EXPECT_EQ(list.ItemValue(1.5), 0);
    EXPECT_EQ(list.ItemValue(1.0), 0);
    EXPECT_EQ(list.ItemValue(QDate(2000, 1, 1)), 0);
    EXPECT_EQ(list.ItemValue(), 0);
    EXPECT_EQ(list.ItemValue(QStringLiteral("nokey")), 0);
    EXPECT_EQ(list.ItemValue(4), 0);
    EXPECT_FALSE(list.Add(7, QString(), QStringLiteral("nokey")));
    list.Remove(QStringLiteral("X"));
    list.Remove(9);
    EXPECT_EQ(list.Count(), 2);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Add(5));
}

TEST(SortLongArray, RangesAndBounds) {
    QList<qint32> all{5, 3, 9, 3};
    basSortArrayLong::SortLongArray(all, -1, -1, 0);
    EXPECT_EQ(all, (QList<qint32>{3, 3, 5, 9}));
    QList<qint32> middle{5, 9, 3, 1};
    basSortArrayLong::SortLongArray(middle, 1, 2, 0);
    EXPECT_EQ(middle, (QList<qint32>{5, 3, 9, 1}));
    QList<qint32> clamped{4, 2, 8, 1};
    basSortArrayLong::SortLongArray(clamped, 2, 40, 1);
    EXPECT_EQ(clamped, (QList<qint32>{4, 2, 1, 8}));
    QList<qint32> empty;
    basSortArrayLong::SortLongArray(empty, -1, -1, 0);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(SplitText, PiecesBetweenDelimiters) {
    const QString crlf = QStringLiteral("\r\n");
    EXPECT_EQ(basMultiString::SplitText(QStringLiteral("a\r\nb\r\n"), crlf),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QString()}));
    EXPECT_EQ(basMultiString::SplitText(QStringLiteral("one line"), crlf), QStringList{QStringLiteral("one line")});
    EXPECT_EQ(basMultiString::SplitText(QString(), crlf), QStringList{QString()});
    EXPECT_EQ(basMultiString::SplitText(QStringLiteral("aXbxc"), QStringLiteral("x")),
              (QStringList{QStringLiteral("aXb"), QStringLiteral("c")}));
    EXPECT_EQ(basMultiString::SplitText(QStringLiteral(",,"), QStringLiteral(",")),
              (QStringList{QString(), QString(), QString()}));
}
