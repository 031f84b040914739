// What the converter writes for an item passes the character rule the data check applies to that item.
#include "common/StringCtrl.h"
#include "datacheck/engine/basXMLString.h"

#include <gtest/gtest.h>

using namespace DvDCD2;

namespace {

// Runs texts through the converter, `StringCtrl`, and hands the result to the data check,
// `basXMLString::CheckString`, so that the two sides cannot drift apart. The link between them is
// the rule table: each rule pairs an item code, which steers the conversion, with the string class
// used for checking. `Convert` wraps the converter with a fresh object and mode 0. One test feeds
// awkward inputs through the rules, the others look at plain numbers and at texts that need no
// change.
QString Convert(const QString& text, qint32 code, qint32 maxLength) {
    StringCtrl ctrl;
    QString result;
    QString source = text;
    qint32 mode = 0;
    ctrl.ConvertString(result, source, code, maxLength, mode);
    return result;
}

QStringList AwkwardInputs() {
    QStringList inputs;
    for (const char* text :
         {"ｶﾞｷﾞｳﾞﾊﾟｰﾄﾞﾟ", "ｶﾞ", "ﾞﾟｱ", "①⑳Ⅳ㍉㎡㈱№〝〟", "ＡＢＣ１２３ａｂｃ",
          "（）［］｛｝＋－＝／￥＄％＃＆＊＠“”＜＞", "a&b<c>'d\"e", "tab\there\r\nnext\x01\x7F", "日本語テキスト",
          "-12.50 m", "－１２．５", "2004/06/12", "ⅰ髙\xEE\x80\x80\xF0\x9F\x98\x80", " 空白　全角 ", "~`^|\\:;,*?",
          "¥‾〜", "abc.DEF_0-9", ""}) {
        inputs << QString::fromUtf8(text);
    }
    // Forty repeats of eight characters give 320, more than the largest limit tried, 254, so
    // cutting is exercised at every non-zero limit.
    QString longText;
    for (int i = 0; i < 40; ++i)
        longText += QString::fromUtf8("ｱあＡa1①<\t");
    inputs << longText;
    return inputs;
}

}  // namespace

TEST(ConverterAgreesWithRules, EveryCodeOutputPassesItsStringClass) {
    const QStringList inputs = AwkwardInputs();
    for (const StringCtrl::ClassRule& rule : StringCtrl::Rules()) {
        // Class 0 is no valid class for `CheckString`, so such a code has nothing to be checked
        // against.
        if (rule.stringClass == 0)
            continue;
        for (qint32 limit : {0, 1, 7, 12, 254}) {
            for (const QString& in : inputs) {
                const QString out = Convert(in, rule.code, limit);
                if (out.isEmpty())
                    continue;  // nothing of the input fits the class; "not entered" is the checkers' matter
                // A limit of 0 means unlimited to the converter, but the check would take it as
                // zero bytes and call any text too long. A large number stands in for it.
                const qint32 checkLimit = limit > 0 ? limit : 100000;
                EXPECT_EQ(basXMLString::CheckString(out, rule.stringClass, checkLimit, false), 0)
                    << "code " << rule.code << " limit " << limit << ": " << in.toStdString() << " -> "
                    << out.toStdString();
            }
        }
    }
}

TEST(ConverterAgreesWithRules, UnsignedNumbersAlsoPassTheDecimalClass) {
    for (const char* in : {"１２．５０ｍ", "139 度 45 分 30.1200 秒", "⑫", "12.5"}) {
        const QString out = Convert(QString::fromUtf8(in), StringCtrl::kDigits, 0);
        // Empty results are not skipped here: they would be reported as not entered and fail the
        // test, so each input must yield some digits.
        EXPECT_EQ(basXMLString::CheckString(out, 1, 100, false), 0) << in;
    }
}

TEST(ConverterAgreesWithRules, PermittedTextComesBackUnchanged) {
    // A text that already passes its class is left alone, so no notice is raised for it.
    struct Case {
        // This is the converter's item code, not the string class; the class is looked up through
        // `RuleOf`.
        qint32 code;
        const char* text;
    } cases[] = {
        {6, "報告書 No.1 (改訂版)"},
        {3, "1:500"},
        {2, "SURVEY/KITEN"},
        {4, "全角のみ　テキスト"},
        {8, "PL"},
        {12, "D0PL001Z.P21"},
        {14, "2004-06-12"},
        {15, "業務名称（第１工区）"},
        {16, "-1353045"},
        {17, "-12345.678"},
        {7, "0012000"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const StringCtrl::ClassRule* rule = StringCtrl::RuleOf(c.code);
        // The rule is dereferenced next, so an unknown code has to end the test here.
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(basXMLString::CheckString(text, rule->stringClass, 254, false), 0) << c.text;
        // The comparison is exact: leading zeros as in "0012000", signs and full-width spaces must
        // survive.
        EXPECT_EQ(Convert(text, c.code, 254), text) << c.text;
    }
}
