// The character rules of the data check: rule bits per class, messages, correctors and small helpers.
#include "datacheck/engine/basXMLString.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace DvDCD2;

using namespace basXMLString;

namespace {
// Pins down the character rules in tables of input and expected result: what `CheckString` reports
// for each class, the message for each result bit, and what `CorrectString` makes of a text that
// breaks the rules. Results of the check are bit masks, 0 meaning that the text passes. The last
// test joins both halves by checking the corrected texts again. The replacement texts for line
// breaks are state kept between calls, so the test that sets them also resets them.
QString U(const char* text) { return QString::fromUtf8(text); }
}  // namespace

TEST(CheckString, EmptyTextAndInvalidClass) {
    // Classes 0 and 11 are not valid, yet an empty text is still reported as not entered:
    // emptiness is tested before the class.
    for (int cls : {0, 1, 4, 6, 9, 10, 11})
        EXPECT_EQ(CheckString(QString(), cls, 10, false), kNotEntered) << cls;
    EXPECT_EQ(CheckString(U("a"), 0, 10, false), kInvalidParameter);
    EXPECT_EQ(CheckString(U("a"), 11, 10, false), kInvalidParameter);
}

TEST(CheckString, RuleBitsPerClass) {
    struct Case {
        int cls;
        const char* text;
        // The limit counts CP932 bytes: 30 hiragana take 60 and fit, a 31st makes 62 and is too
        // long, while three half-width kana take just 3. Zero is a real limit here, so "abc" with
        // 0 is too long.
        qint32 maxBytes;
        // With `exact` the length must equal `maxBytes`. "2004-6-12" has 9 bytes and is merely of
        // wrong length; "2004-06-1234" has 12 and is too long as well.
        bool exact;
        // The whole mask is compared, so an extra bit fails as much as a missing one. "a<b\t" in
        // class 3 must give the general bit alone, whereas class 6 also names the tab or the
        // reserved character.
        qint32 mask;
    } cases[] = {
        // Simple classes stop at the first bad character and never set the finer bits.
        {1, "12.5", 4, false, 0},
        {1, "１２", 4, false, kForbiddenChar},
        {1, "1-2", 4, false, kForbiddenChar},
        {2, "AB-C/1 ", 10, false, 0},
        {2, "Ab", 10, false, kForbiddenChar},
        {3, "a:b", 10, false, 0},
        {3, "a<b\t", 10, false, kForbiddenChar},
        {3, "aｱ", 10, false, kForbiddenChar},
        {8, "AB_1.P21", 12, false, 0},
        {8, "ab", 12, false, kForbiddenChar},
        {9, "2004-06-12", 10, true, 0},
        {9, "2004-06-1234", 10, true, kTooLong | kWrongLength},
        {9, "2004/06/1234", 10, true, kTooLong | kWrongLength | kForbiddenChar},
        {9, "2004-6-12", 10, true, kWrongLength},
        {3, "abc", 0, false, kTooLong},
        // Full classes name every group met.
        {6, "ABC\tＡ", 20, false, kForbiddenChar | kTabCode | kFullLatin},
        {6, "①", 20, false, kForbiddenChar | kNecSpecial},
        {6, "ｱ", 20, false, kForbiddenChar | kHalfKana},
        {6, "abc 漢字", 20, false, 0},
        {6, "a&b\r\n", 20, false, kForbiddenChar | kXmlReserved | kLineBreak},
        {6, "（）ⅰ\xEE\x80\x80", 20, false, kForbiddenChar | kFullSymbol | kIbmExtension | kUserDefined},
        {5, "abc", 20, false, kForbiddenChar | kHalfLower},
        {5, "ABC１", 20, false, kForbiddenChar | kFullDigit},
        {4, "日本a1", 20, false, kNotFullWidth | kForbiddenChar | kHalfAscii | kHalfDigit},
        {4, "日本語", 20, false, 0},
        {4, "ａ", 20, false, kForbiddenChar | kFullLatin},
        {10, "“引用”", 20, false, kForbiddenChar | kTecrisForbidden},
        {10, "ＡＢＣ１２３（）", 20, false, 0},
        {10, "a①", 20, false, kNotFullWidth | kForbiddenChar | kHalfAscii | kNecSpecial},
        {7, "図面/1", 20, false, kNotFullWidth | kForbiddenChar | kFileNameChar},
        {7, "図面", 20, false, 0},
        // Lengths in CP932 bytes.
        {6, "あいうえおかきくけこあいうえおかきくけこあいうえおかきくけこ", 60, false, 0},
        {6, "あいうえおかきくけこあいうえおかきくけこあいうえおかきくけこさ", 60, false, kTooLong},
        {6, "ｱｲｳ", 3, false, kForbiddenChar | kHalfKana},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckString(U(c.text), c.cls, c.maxBytes, c.exact), c.mask) << "class " << c.cls << ": " << c.text;
}

// A character CP932 cannot hold (one outside the first plane, a lone surrogate) is checked as its "?".
TEST(CheckString, CharactersOutsideCp932AreCheckedAsTheirQuestionMark) {
    // The emoji occupies two UTF-16 units but is one character; the lone surrogate below is one
    // unit without its partner.
    const QString emoji = QString::fromUcs4(U"\U0001F600", 1);
    const QString lone(QChar(0xD83D));
    struct Case {
        int cls;
        QString text;
        // The "?" is half-width ASCII, which classes 3 and 6 accept. Class 4 reports it as not
        // full-width, and in class 5 it passes, so the bits there come from the "x" alone.
        qint32 mask;
    } cases[] = {
        {3, emoji, 0},
        {1, emoji, kForbiddenChar},
        {1, U("1") + lone, kForbiddenChar},
        {6, U("あ") + emoji + lone, 0},
        {4, U("あ") + lone, kHalfAscii | kForbiddenChar | kNotFullWidth},
        {4, emoji + U("あ"), kHalfAscii | kForbiddenChar | kNotFullWidth},
        {5, lone + U("x"), kHalfLower | kForbiddenChar},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckString(c.text, c.cls, 10, false), c.mask) << c.cls << " " << c.text.size();
}

TEST(CheckString, MessagesOfEveryBit) {
    EXPECT_EQ(GetErrorMessage(0), U("エラーはありません。"));
    // The function expects a single bit. The value 3 has two bits set and yields no text.
    EXPECT_EQ(GetErrorMessage(3), QString());
    // This is bit 25, one past the last bit that has a message.
    EXPECT_EQ(GetErrorMessage(0x2000000), QString());
    EXPECT_EQ(GetErrorMessage(kTecrisForbidden), U("TECRIS 使用禁止文字が使用されています。"));
    EXPECT_EQ(GetErrorMessage(kXmlReserved), U("XML 予約文字([\"] [&] ['] [<] [>])が使用されています。"));
    EXPECT_EQ(GetErrorMessage(kFileNameChar),
              U("Windows ファイル名の禁止文字([\\] [/] [:] [,] [;] [*] [?] [\"] [<] [>] [|]))が使用されています。"));
    QStringList seen;
    for (int bit = 0; bit <= 24; ++bit) {
        const QString message = GetErrorMessage(1 << bit);
        EXPECT_FALSE(message.isEmpty()) << bit;
        // Every bit from 0 to 24 needs a message of its own, so a text used twice fails.
        EXPECT_FALSE(seen.contains(message)) << bit;
        seen << message;
    }
}

TEST(CheckString, MachineDependentAndNumericHelpers) {
    EXPECT_EQ(CheckMachineDependentChar(QString()), kNotEntered);
    EXPECT_EQ(CheckMachineDependentChar(U("abc＜漢字＞")), 0);
    // Each of the four characters adds its own bit, and the general bit is set once for all of
    // them.
    EXPECT_EQ(CheckMachineDependentChar(U("ｱ①ⅰ\xEE\x80\x80")),
              kForbiddenChar | kHalfKana | kNecSpecial | kIbmExtension | kUserDefined);

    struct Case {
        const char* text;
        const char* extra1;
        // Both extra texts are sets of additional permitted characters; ",x" allows the comma just
        // as "," does.
        const char* extra2;
        // The test looks at the characters and not at the number they form. "1-.E" and the empty
        // text therefore pass, while "1e5" fails because just the capital E is permitted.
        bool numeric;
    } cases[] = {
        {"1.5E-3", "", "", true}, {"1,000", "", "", false}, {"1,000", ",", "", true}, {"1,000", "", ",x", true},
        {"1e5", "", "", false},   {"", "", "", true},       {"1-.E", "", "", true},   {"１", "", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNumericText(U(c.text), U(c.extra1), U(c.extra2)), c.numeric) << c.text;

    EXPECT_EQ(ToHyphenDate(U("20040612")), U("2004-06-12"));
    // Anything other than eight characters comes back as it is; here there are seven.
    EXPECT_EQ(ToHyphenDate(U("2004061")), U("2004061"));
}

TEST(CorrectString, ReplacementTable) {
    // The function takes a signed 16-bit code, so codes from 0x8000 up become negative: 0x8740 is
    // 34624 and is passed as -30912.
    auto code = [](int unsignedCode) { return qint16(quint16(unsignedCode)); };
    EXPECT_EQ(GetReplaceString(code(0x8740)), U("(1)"));
    // The circled numbers follow one another: 0x8753 lies 19 places after 0x8740, which makes it
    // the twentieth.
    EXPECT_EQ(GetReplaceString(code(0x8753)), U("(20)"));
    EXPECT_EQ(GetReplaceString(code(0x8757)), U("IV"));
    EXPECT_EQ(GetReplaceString(code(0x8762)), U("メートル"));
    EXPECT_EQ(GetReplaceString(code(0x8775)), U("m2"));
    EXPECT_EQ(GetReplaceString(code(0x877E)), U("平成"));
    EXPECT_EQ(GetReplaceString(code(0x8780)), U("“"));
    EXPECT_EQ(GetReplaceString(code(0x8783)), U("KK"));
    EXPECT_EQ(GetReplaceString(code(0x878A)), U("(株)"));
    EXPECT_EQ(GetReplaceString(code(0x878F)), U("昭和"));
    // An empty result means that there is no replacement. This code directly follows the last one
    // of the block that has an entry.
    EXPECT_EQ(GetReplaceString(code(0x8790)), QString());
    EXPECT_EQ(GetReplaceString(code(0x8150)), U("~"));
    EXPECT_EQ(GetReplaceString(code(0x818F)), U("\\"));
    EXPECT_EQ(GetReplaceString(code(0x8169)), U("("));
    EXPECT_EQ(GetReplaceString(code(0x8167)), QString());
    EXPECT_EQ(GetReplaceString(code(0x8195)), QString());
    EXPECT_EQ(GetReplaceString(code(0x22)), QString());
    EXPECT_EQ(GetReplaceString(code(0x889F)), QString());
}

TEST(CorrectString, CorrectorsPerClass) {
    struct Case {
        int cls;
        const char* in;
        // Zero means no limit here, unlike in `CheckString`.
        qint32 maxBytes;
        // Cutting never splits a character: "あいう" needs 6 bytes, and a limit of 5 leaves two
        // characters. It happens after widening, so "ｶﾞｶﾞ" with 3 becomes two characters of 2
        // bytes and keeps one. It comes before trimming: " ab/c " with 2 is cut to " a" and ends
        // as "a".
        const char* out;
    } cases[] = {
        {1, "１２．５ａ", 0, "12.5"},
        {1, "12345", 2, "12"},
        {2, "ab-c<", 0, "AB-C"},
        {3, "ａｂ&c", 0, "abc"},
        {8, "d0-pl.p21", 0, "D0PL.P21"},
        {6, "ｶﾞｷﾞﾊﾟ", 0, "ガギパ"},
        {6, "ｳﾞ", 0, "ウ゛"},
        {6, "ﾟ", 0, "゜"},
        {6, "①ａｂ<x>", 0, "(1)abx"},
        {6, "'a'\t", 0, "’a’"},
        {6, "〝x〟", 0, "x"},     // the spelt-out quote is itself forbidden
        {5, "ａb㎜", 0, "ABMM"},  // narrowed and spelt-out letters follow the class's upper-case rule
        {7, "①", 0, ""},
        {7, " ab/c ", 0, "abc"},
        {7, " ab/c ", 2, "a"},
        {7, "Ａ／Ｂ", 0, "AB"},  // no file-name character comes back in
        {4, "あいう", 5, "あい"},
        {4, "ｱa１（", 0, "ア"},
        {6, "ｶﾞｶﾞ", 3, "ガ"},
        {9, "123", 0, ""},
        {10, "あ", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CorrectString(U(c.in), c.cls, c.maxBytes), U(c.out)) << "class " << c.cls << ": " << c.in;
}

TEST(CorrectString, LineBreakReplacementTexts) {
    // Both replacement texts are empty at the start, so a line break simply disappears.
    EXPECT_EQ(GetCrString(), QString());
    EXPECT_EQ(CorrectString(U("a\r\nb"), 6, 0), U("ab"));
    SetCrString(U(""));
    SetLfString(U(" / "));
    EXPECT_EQ(GetLfString(), U(" / "));
    // CR and LF are replaced separately. With CR empty and LF set, the pair yields the separator
    // once.
    EXPECT_EQ(CorrectString(U("a\r\nb"), 6, 0), U("a / b"));
    // The other rules of the class still apply around the inserted text: class 5 raises the
    // letters, and class 4 below drops the letters and the half-width separator alike.
    EXPECT_EQ(CorrectString(U("a\r\nb"), 5, 0), U("A / B"));
    EXPECT_EQ(CorrectString(U("a\r\nb"), 4, 0), QString());
    // The setting outlives this test and would otherwise appear in later corrections of texts with
    // line breaks.
    SetLfString(QString());
}

TEST(CorrectString, OutputPassesItsClass) {
    const char* inputs[] = {"ｶﾞｷﾞｳﾞﾊﾟ",        "①Ⅻ㈱〝〟", "ＡＢＣ１２３／＋", "a&b<c>'d\"", "tab\there\r\nline",
                            "ⅰ髙\xEE\x80\x80", "¥‾"};
    for (int cls : {1, 2, 3, 4, 5, 6, 8}) {
        for (const char* in : inputs) {
            const QString out = CorrectString(U(in), cls, 20);
            // An empty text would be reported as not entered, which says nothing about the
            // characters.
            if (out.isEmpty())
                continue;
            // The same limit of 20 bytes is used for correcting and checking, so the two ways of
            // counting length must agree as well.
            EXPECT_EQ(CheckString(out, cls, 20, false), 0)
                << "class " << cls << ": " << in << " -> " << out.toStdString();
        }
    }
}
