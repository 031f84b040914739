// The string converter: what each class code makes of awkward input, the byte limit and what it reports.
#include "platform/base/Cp932.h"
#include "common/StringCtrl.h"

#include <gtest/gtest.h>

namespace {

// Everything one conversion yields, copied out so that it outlives the control that made it.
struct Converted {
    QString text;
    qint32 result;
    QString description;
};

// Uses a new control for each call, so the result and description belong to this conversion alone.
// The output starts as "stale" so that a converter that leaves it unwritten fails the comparison.
Converted Convert(const QString& text, qint32 code, qint32 maxLength = 0) {
    StringCtrl ctrl;
    QString result = QStringLiteral("stale");
    QString source = text;
    qint32 mode = 0;
    ctrl.ConvertString(result, source, code, maxLength, mode);
    return {result, ctrl.LastResult(), ctrl.LastDescription()};
}

}  // namespace

TEST(StringCtrl, ConvertsEachCodeToItsPermittedForm) {
    // Some rows show rules that are easy to break. In codes 1 and 16 a minus survives only at the
    // front, so "1-2" gives "12" but "-1.50 m" gives "-1.50". Code 4 widens the hyphen and the
    // space yet drops letters and digits. Code 6 joins a voiced mark to its kana, even when the
    // kana is already full-width.
    struct Case {
        qint32 code;
        const char* in;
        const char* out;
    } cases[] = {
        {0, "ｱ①<&\t", "ｱ①<&\t"},
        {1, "１２．５０ｍ", "12.50"},
        {1, "-1.50 m", "-1.50"},
        {1, "1-2", "12"},
        {1, "139 度 45 分 30.1200 秒", "1394530.1200"},
        {1, "⑫", "12"},
        {2, "ab-c/1", "AB-C/1"},
        {2, "a<b>'\"", "AB"},
        {3, "１：５００", "1:500"},
        {3, "a&b ｶ", "ab "},
        {4, "ｱｲ ABC-1", "アイ　－"},
        {4, "㍉㈱①", "ミリ株"},
        {6, "ｶﾞｷﾞﾊﾟ", "ガギパ"},
        {6, "ｳﾞｫ", "ヴォ"},
        {6, "カﾞ", "ガ"},
        {6, "①ａｂ<x>", "(1)abx"},
        {6, "A&B\t'C'\r\n", "AB’C’"},
        {6, "ＡＢＣ１２３（注）", "ABC123(注)"},
        {6, "〝引用〟㈱", "引用(株)"},
        {6, "\xF0\x9F\x98\x80ok", "ok"},
        {6, "漢字 abc ～", "漢字 abc ～"},
        {7, "0012 + 000", "0012000"},
        {7, "１２ａ", "12a"},
        {8, "ｐ-l", "PL"},
        {10, "z", "Z"},
        {11, "s_bmk", "SBMK"},
        {12, "d0pl001z.p21", "D0PL001Z.P21"},
        {12, "a-b_c.dwg", "AB_C.DWG"},
        {14, "2004/06/12", "2004-06-12"},
        {14, "２００４－０６－１２", "2004-06-12"},
        {15, "ABC 1&2", "ＡＢＣ　１＆２"},
        {15, "“引用”①", "引用（１）"},
        {16, "-135度", "-135"},
        {16, "1-2", "12"},
        {16, "－５", "-5"},
        {17, "-12.5x", "-12.5"},
    };
    for (const Case& c : cases) {
        const QString in = QString::fromUtf8(c.in);
        const Converted r = Convert(in, c.code);
        EXPECT_EQ(r.text, QString::fromUtf8(c.out)) << "code " << c.code << ": " << c.in;
        // The description is empty exactly when nothing changed.
        EXPECT_EQ(r.description.isEmpty(), r.text == in) << "code " << c.code << ": " << c.in;
        // Holds for this table because each code in it has a rule. An unknown code reports a
        // nonzero result for an unchanged text, as a later test shows.
        EXPECT_EQ(r.result == 0, r.text == in) << "code " << c.code << ": " << c.in;
    }
}

TEST(StringCtrl, CutsToTheByteLimitWithoutSplittingACharacter) {
    // Each of these characters takes two bytes, so a limit of 5 leaves room for two of them (4
    // bytes). The fifth byte stays unused rather than holding half a character.
    Converted r = Convert(QStringLiteral("あいう"), 6, 5);
    EXPECT_EQ(r.text, QStringLiteral("あい"));
    EXPECT_EQ(r.result, StringCtrl::kCut);
    EXPECT_TRUE(r.description.contains(QStringLiteral("5 バイト"))) << r.description.toStdString();

    // The cut applies with no class too (automatic conversion off still keeps the limit).
    r = Convert(QStringLiteral("ｱ①<"), 0, 2);
    EXPECT_EQ(r.text, QStringLiteral("ｱ"));

    // Conversion first, then the cut: ｶﾞ becomes one two-byte ガ.
    r = Convert(QStringLiteral("ｶﾞｶﾞ"), 6, 3);
    EXPECT_EQ(r.text, QStringLiteral("ガ"));
    EXPECT_EQ(r.result, StringCtrl::kKanaWidened | StringCtrl::kCut);

    // A text of exactly the limit is not cut, and nothing is reported.
    const QString fits = QStringLiteral("abcd");
    r = Convert(fits, 3, 4);
    EXPECT_EQ(r.text, fits);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.description.isEmpty());
}

TEST(StringCtrl, DescribesEveryKindOfChangeOnItsOwnLine) {
    // One character for each kind of change: ｱ is widened, ① is spelt out, Ａ is narrowed and the
    // tab is dropped. The result combines the four flags.
    const Converted r = Convert(QStringLiteral("ｱ①Ａ\t"), 6);
    EXPECT_EQ(r.text, QStringLiteral("ア(1)A"));
    EXPECT_EQ(r.result,
              StringCtrl::kKanaWidened | StringCtrl::kMachineReplaced | StringCtrl::kNarrowed | StringCtrl::kDropped);
    // The lines are ordered by kind and not by place in the text: ① is the second character but is
    // named on the third line. The tab appears as [TAB] because it could not be seen otherwise.
    const QStringList lines = r.description.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4) << r.description.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("ｱ")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("①")));
    EXPECT_TRUE(lines[3].contains(QStringLiteral("[TAB]")));
}

TEST(StringCtrl, UnknownCodeOnlyCutsAndSaysSo) {
    Converted r = Convert(QStringLiteral("ｱ①"), 5);
    EXPECT_EQ(r.text, QStringLiteral("ｱ①"));
    EXPECT_EQ(r.result, StringCtrl::kUnknownClass);
    EXPECT_TRUE(r.description.isEmpty());
    // ｱ takes one byte and ① two, so a limit of 1 keeps only ｱ. The cut is described even though
    // the class is unknown.
    r = Convert(QStringLiteral("ｱ①"), 99, 1);
    EXPECT_EQ(r.text, QStringLiteral("ｱ"));
    EXPECT_FALSE(r.description.isEmpty());
}

// RuleOf returns null for a code without a rule. A code newly used by callers belongs in this list
// as well.
TEST(StringCtrl, EveryCodeTheCallersUseHasARule) {
    for (qint32 code : {0, 1, 2, 3, 4, 6, 7, 8, 10, 11, 12, 14, 15, 16, 17})
        EXPECT_NE(StringCtrl::RuleOf(code), nullptr) << code;
}
