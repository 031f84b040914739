// The column rules of the boring data blocks, their code kinds and the number formats of the cells.
#include "tests/geoitems/GeoTestEnv.h"

#include "main/items/mdlRuleBoringDATA_Other.h"
#include "main/items/mdlRuleCommon.h"

using namespace DvD20;
namespace Other = DvD20::mdlRuleBoringDATA_Other;

// Checks what describes the columns of the data grid: the numbered rules of each block, the lookup
// from a code table name to its kind, and the formatting of cell text. A rule is a run of ten
// numbers, and each property is read by adding its fixed offset to the rule's own number. The
// first test walks the whole block table and checks the form of every rule, while the second
// compares chosen rules word for word.
TEST_F(GeoTest, EveryDataBlockHasItsRuleRowsWithWidthFieldHelpAndHelpId) {
    // Rule counts of the 48 blocks in table order (41 to 88).
    const int counts[] = {7, 2, 3, 1, 10, 14, 3, 5, 2, 4, 2, 4, 2, 4, 2, 4, 2, 4, 9, 5, 4, 4, 4, 6,
                          2, 4, 3, 6, 3,  5,  2, 3, 2, 2, 6, 5, 2, 2, 2, 2, 3, 3, 4, 8, 3, 3, 4, 1};
    // The id rises by one per block, so 48 blocks with one shared page end at 1817 + 48 - 1 =
    // 1864, the value checked after the loop.
    int helpId = 1817;
    for (int i = 0; i < Other::kDataFormCount; ++i) {
        const Other::DataForm& form = Other::DataForms()[i];
        const qint32 base = Other::GetColumnRuleBase(form.table);
        ASSERT_EQ(base, form.ruleBase) << form.keyWord;
        ASSERT_EQ(mdlRuleCommon::RuleRowCount(base), counts[i]) << form.keyWord;
        if (form.table == 62)
            --helpId;  // <JP> and <JS> share their help page
        for (int c = 1; c <= counts[i]; ++c) {
            // Rules start one step past the base: the first is base + 10, the second base + 20.
            const long r = base + 10L * c;
            SCOPED_TRACE(r);
            EXPECT_EQ(mdlRuleCommon::RuleText(r).split(QLatin1Char(',')).size(), 3);
            EXPECT_GT(mdlRuleCommon::RuleLong(r + 1), 0);
            EXPECT_FALSE(mdlRuleCommon::RuleText(r + 6).trimmed().isEmpty());
            EXPECT_EQ(mdlRuleCommon::RuleLong(r + 9), helpId);
            const QString help = mdlRuleCommon::RuleText(r + 8);
            EXPECT_TRUE(help.startsWith(QString::fromUtf8(form.caption) + QStringLiteral(": "))) << help.toStdString();
            // The help is the caption part, a NUL and the body. Without a NUL indexOf gives -1, so
            // the body would be the whole text, which starts with the caption and fails the next
            // check.
            const QString body = help.mid(help.indexOf(QChar(0)) + 1);
            EXPECT_TRUE(body.startsWith(QStringLiteral("※実数\n\n")) || body.startsWith(QStringLiteral("※整数\n\n")) ||
                        body.startsWith(QStringLiteral("※文字\n\n")) || body.startsWith(QStringLiteral("※コード\n\n")));
            // Every code table a rule names is a known code kind.
            const QString code = mdlRuleCommon::RuleText(r + 7).trimmed();
            qint32 kind = -1;
            int flag = -1;
            // A blank or "..." names no code table, and the lookup would refuse it.
            if (!code.isEmpty() && code != QLatin1String("..."))
                EXPECT_TRUE(Other::GetColumnCodeKind(code, kind, flag));
        }
        ++helpId;
    }
    EXPECT_EQ(helpId, 1864);
    // Nothing stands at the base of other numbers.
    EXPECT_EQ(Other::GetColumnRuleBase(40), 7200);
    // 40 and 89 lie just outside the block range 41 to 88 and share one fallback base.
    EXPECT_EQ(Other::GetColumnRuleBase(89), 7200);
    EXPECT_EQ(mdlRuleCommon::RuleRowCount(7200), 0);
}

TEST_F(GeoTest, DataBlockRulesCarryTheirProfiles) {
    struct Case {
        long r;
        const char* headers;
        const char* bytes;
        const char* editKind;
        const char* format;
        const char* field;
        const char* code;
    };
    const Case cases[] = {
        {9240, "分類コード1,分類コード1,分類コード1", "5", "2,4", "00000", "kindcode1", "ttgiBoringGkindcode1"},
        {9380, "観察記事,観察記事,観察記事", " ", "1,1", " ", "report", " "},
        {9660, "損失水頭補正値,注水管,注水管", "8", "2,7", "0.00E+00", "CompPipe", " "},
        {9900, "相対稠度,状態,状態", "255", "2,1", " ", "state2", " "},
        {11560, "測定年月日,測定年月日,測定年月日", "10", "&H80000001,1", " ", "MeasureDate", "..."},
        {12430, "岩級区分判定, , ", "255", "1,1", " ", "exp", " "},
        {12780, "比抵抗値(Ω/cm),\u3000,\u3000", "5", "2,7", "####0", "Ratio", " "},
        {13010, "データ,データ,データ", " ", "1,1", " ", "free", " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        // For 9240 the reads go to 9240, 9242 and 9244 to 9247. The comparison is exact, so a
        // property without a value is a single blank here, not an empty string.
        EXPECT_EQ(mdlRuleCommon::RuleText(c.r), QString::fromUtf8(c.headers));
        EXPECT_EQ(mdlRuleCommon::RuleText(c.r + 2), QString::fromUtf8(c.bytes));
        EXPECT_EQ(mdlRuleCommon::RuleText(c.r + 4), QString::fromUtf8(c.editKind));
        EXPECT_EQ(mdlRuleCommon::RuleText(c.r + 5), QString::fromUtf8(c.format));
        EXPECT_EQ(mdlRuleCommon::RuleText(c.r + 6), QString::fromUtf8(c.field));
        EXPECT_EQ(mdlRuleCommon::RuleText(c.r + 7), QString::fromUtf8(c.code));
    }
}

TEST_F(GeoTest, ColumnCodeKindsAndPickerFlags) {
    struct Case {
        const char* name;
        qint32 kind;
        int flag;
    };
    const Case cases[] = {
        {"ttgiBoringINVPurpose", 0, 1},
        {"ttgiBoringGkindcode1", 14, 1},
        {"ttgiBoringGkindcode4", 17, 1},
        {"ttgiBoringHardSoft", 22, 1},
        {"ttgiBoringAbnormal", 26, 1},
        {"ttgiBoringAgeCode1", 30, 1},
        {"ttgiBoringGWaterTest", 40, 1},
        {"ttgiBoringDataColorname", 46, 0},
        {"ttgiBoringDataGWChk", 54, 0},
        {"ttDesignBoringDataT1S", 81, 1},
        {"...", -1, -1},
        {"", -1, -1},
        {"ttgiboringhardsoft", -1, -1},
        {" ttgiBoringHardSoft", -1, -1},
    };
    for (const Case& c : cases) {
        // No expected row holds 99, so a call that leaves an output unset fails.
        qint32 kind = 99;
        int flag = 99;
        // 0 is a valid kind, so success means kind >= 0, and a name that is not found gives -1 for
        // both outputs. Names match exactly: different case or a leading blank is refused.
        EXPECT_EQ(Other::GetColumnCodeKind(QString::fromUtf8(c.name), kind, flag), c.kind >= 0) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(flag, c.flag) << c.name;
        int shortFlag = 99;
        EXPECT_EQ(Other::GetColumnCodeKind(QString::fromUtf8(c.name), &shortFlag), c.kind) << c.name;
        EXPECT_EQ(shortFlag, c.flag) << c.name;
    }
}

TEST(DataBlockFormats, NumbersFollowTheirFormatsAndHalvesRoundAwayFromZero) {
    struct Case {
        const char* text;
        const char* format;
        const char* shown;
    };
    // Rounding must work on the decimal digits: the double nearest to 1.005 lies just below it and
    // would give 1.00 instead of 1.01. A carry can move the exponent, as 9.995 becomes 1.00E+01,
    // and a negative value that rounds to zero loses its sign. Extra integer digits are kept, and
    // text that is no number, or a blank format, returns the text unchanged.
    const Case cases[] = {
        {"1.2", "##0.00", "1.20"},
        {"7", "000", "007"},
        {"1234.5", "##0.00", "1234.50"},
        {"0.000123", "0.00E+00", "1.23E-04"},
        {"123456", "0.00E+00", "1.23E+05"},
        {"9.995", "0.00E+00", "1.00E+01"},
        {"0", "0.00E+00", "0.00E+00"},
        {"-0.000456", "0.00E+00", "-4.56E-04"},
        {"1.005", "##0.00", "1.01"},
        {"-1.005", "##0.00", "-1.01"},
        {"2.5", "##0", "3"},
        {"-2.5", "##0", "-3"},
        {"0.125", "#0.000", "0.125"},
        {"0.5", "#0.000", "0.500"},
        {"0.004", "##0.00", "0.00"},
        {"-0.004", "##0.00", "0.00"},
        {"1e2", "##0.0", "100.0"},
        {" 3 ", "0", "3"},
        {"12", "0000", "0012"},
        {"123456", "####0", "123456"},
        {".5", "##0.00", "0.50"},
        {"abc", "##0.00", "abc"},
        {"1.2.3", "##0.00", "1.2.3"},
        {"-", "##0", "-"},
        {"", "000", ""},
        {"12.345", " ", "12.345"},
        {"12.345", "", "12.345"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Other::FormatCellValue(QString::fromUtf8(c.text), QString::fromUtf8(c.format)),
                  QString::fromUtf8(c.shown))
            << c.text << " " << c.format;
}
