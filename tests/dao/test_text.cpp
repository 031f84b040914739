// Jet's text comparison and LIKE, directly and through SQL on a layer connection.
#include "tests/dao/DaoTestUtil.h"
#include "platform/dao/JetText.h"

#include <gtest/gtest.h>

TEST(JetTextCompare, FoldsCaseWidthAndKana) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Ａ", "A", 0},
        {"A", "a", 0},
        {"Ａ", "a", 0},
        {"ｱ", "ア", 0},
        {"ア", "あ", 0},
        {"ｱ", "あ", 0},
        {"ｶﾞ", "ガ", 0},
        {"ｶﾞ", "が", 0},
        {"ﾊﾟ", "パ", 0},
        {"１", "1", 0},
        {"ＡＢＣ１２", "abc12", 0},
        {"Ä", "ä", 0},
        {"Ω", "ω", 0},
        {"か", "が", -1},
        {"が", "き", -1},
        {"あ", "い", -1},
        {"ン", "あ", 1},
        {"ｶ", "ガ", -1},
        {"a", "b", -1},
        {"ab", "a", 1},
        {"", "a", -1},
        {"1", "a", -1},
        {"z", "あ", -1},
        {"あ", "亜", -1},
    };
    for (const Case& c : cases) {
        const int r = JetText::Compare(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        const int back = JetText::Compare(QString::fromUtf8(c.b), QString::fromUtf8(c.a));
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

TEST(JetTextCompare, EveryCharacterCountsIncludingNul) {
    const QString a = QStringLiteral("ab") + QChar(0) + QStringLiteral("x");
    const QString b = QStringLiteral("ab") + QChar(0) + QStringLiteral("y");
    EXPECT_LT(JetText::Compare(a, b), 0);
    EXPECT_GT(JetText::Compare(a, QStringLiteral("ab")), 0);
}

TEST(JetTextLike, Patterns) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"abc", "a*", true},    {"abc", "*c", true},    {"abc", "a?c", true},   {"abc", "a?", false},
        {"a1c", "a#c", true},   {"abc", "a#c", false},  {"b", "[a-c]", true},   {"d", "[a-c]", false},
        {"d", "[!a-c]", true},  {"b", "[!a-c]", false}, {"a*c", "a[*]c", true}, {"abc", "a[*]c", false},
        {"a%", "a%", true},     {"ab", "a%", false},    {"a_", "a_", true},     {"ab", "a_", false},
        {"ABC", "a*", true},    {"ｶﾞｽ", "ガ*", true},   {"がす", "ガス", true}, {"Ａ１", "a#", true},
        {"a?b", "a[?]b", true}, {"a#b", "a[#]b", true}, {"", "*", true},        {"", "?", false},
        {"B", "[a-c]", true},   {"x", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JetText::Like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match)
            << c.text << " LIKE " << c.pattern;
}

TEST(JetTextLike, MatchAfterNul) {
    const QString text = QStringLiteral("head") + QChar(0) + QStringLiteral("needle");
    EXPECT_TRUE(JetText::Like(text, QStringLiteral("*needle")));
    EXPECT_FALSE(JetText::Like(text, QStringLiteral("head")));
}

TEST(JetTextSql, ComparisonsSortingAndLikeUseJetRules) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = DaoTest::NewDatabase(ws);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db.Execute("CREATE TABLE w (k VARCHAR(20) COLLATE NOCASE, n LONG)"));
    const QStringList words{QStringLiteral("ガス"), QStringLiteral("ｶﾞｽ"),    QStringLiteral("かす"),
                            QStringLiteral("ABC"),  QStringLiteral("ａｂｃ"), QStringLiteral("あい")};
    for (int i = 0; i < words.size(); ++i)
        ASSERT_TRUE(db.Execute("INSERT INTO w VALUES (?, ?)", {words[i], i}));

    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM w WHERE k = ?", {QStringLiteral("が す").remove(' ')}).toInt(), 2);
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM w WHERE k = 'abc'").toInt(), 2);
    EXPECT_EQ(db.ScalarValue("SELECT count(DISTINCT k) FROM w").toInt(), 4);
    EXPECT_EQ(db.ScalarValue("SELECT min(k) FROM w").toString(), QStringLiteral("ABC"));
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM w WHERE k LIKE 'ｶ*'").toInt(), 1);
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM w WHERE k LIKE 'ガ*'").toInt(), 2);
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM w WHERE n LIKE '#'").toInt(), 6);  // numbers match as text
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM w WHERE NULL LIKE '*'").toInt(), 0);

    // Sorted in syllabary order with the folded forms together.
    dao::Recordset rs = db.OpenRecordset("SELECT k FROM w ORDER BY k, n");
    QStringList order;
    for (; !rs.Eof(); rs.MoveNext())
        order << rs.Value("k").toString();
    EXPECT_EQ(order.mid(0, 2), (QStringList{QStringLiteral("ABC"), QStringLiteral("ａｂｃ")}));
    EXPECT_EQ(order[2], QStringLiteral("あい"));
    EXPECT_EQ(order[3], QStringLiteral("かす"));

    // A unique index sees folded values as the same key.
    EXPECT_TRUE(db.Execute("CREATE TABLE u (k VARCHAR(5) COLLATE NOCASE UNIQUE)"));
    EXPECT_TRUE(db.Execute("INSERT INTO u VALUES ('ア')"));
    EXPECT_FALSE(db.Execute("INSERT INTO u VALUES ('あ')"));
    EXPECT_EQ(Err::Number(), 3022);
}

TEST(JetTextSql, NulInsideTextIsKeptAndSearched) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = DaoTest::NewDatabase(ws);
    ASSERT_TRUE(db.Execute("CREATE TABLE n (t VARCHAR(20) COLLATE NOCASE)"));
    const QString value = QStringLiteral("a") + QChar(0) + QStringLiteral("tail");
    ASSERT_TRUE(db.Execute("INSERT INTO n VALUES (?)", {value}));
    EXPECT_EQ(db.ScalarValue("SELECT t FROM n").toString(), value);
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM n WHERE t LIKE '*tail'").toInt(), 1);
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM n WHERE t = 'a'").toInt(), 0);
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM n WHERE t = ?", {value}).toInt(), 1);
}

TEST(JetTextSql, LeadingNumberFunction) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = DaoTest::NewDatabase(ws);
    EXPECT_EQ(db.ScalarValue("SELECT Val('12abc')").toInt(), 12);
    EXPECT_DOUBLE_EQ(db.ScalarValue("SELECT Val(' -3.5e2x')").toDouble(), -350.0);
    EXPECT_EQ(db.ScalarValue("SELECT Val('abc')").toInt(), 0);
    EXPECT_TRUE(dao::IsNull(db.ScalarValue("SELECT Val(NULL)")));
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM (SELECT '10' AS v UNION SELECT '9') WHERE Val(v) > 9").toInt(), 1);
}
