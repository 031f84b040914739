// Awkward inputs for the converter and the character rules: kana with voiced marks, look-alike
// dashes and tildes, machine-dependent characters, characters outside CP932 and byte limits that
// fall inside a two-byte character.
#include "platform/base/Cp932.h"
#include "common/StringCtrl.h"
#include "datacheck/engine/basXMLString.h"

#include <gtest/gtest.h>

using namespace DvDCD2;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

QString Convert(const QString& text, qint32 code, qint32 maxLength, StringCtrl* ctrl = nullptr) {
    StringCtrl own;
    StringCtrl& c = ctrl ? *ctrl : own;
    QString result;
    QString source = text;
    qint32 mode = 0;
    c.ConvertString(result, source, code, maxLength, mode);
    return result;
}

}  // namespace

TEST(ConverterReview, ExpectedOutputsForAwkwardInputs) {
    struct Case {
        qint32 code;
        const char* in;
        qint32 limit;
        const char* out;
    } cases[] = {
        {StringCtrl::kText, "ﾊﾟｰｸｳﾞｪ", 0, "パークヴェ"},
        {StringCtrl::kFullWidth, "ﾊﾟｰｸ ｳﾞ", 0, "パーク　ヴ"},
        {StringCtrl::kTecrisText, "ﾎﾟﾝﾌﾟ1", 0, "ポンプ１"},
        {StringCtrl::kText, "①㈱Ⅰ㍉", 0, "(1)(株)Iミリ"},
        {StringCtrl::kFullWidth, "①㈱Ⅰ㍉", 0, "株ミリ"},
        {StringCtrl::kText, "あい", 3, "あ"},
        {StringCtrl::kNone, "あい", 3, "あ"},
        {StringCtrl::kFullWidth, "あい", 1, ""},
        {StringCtrl::kDigits, "－１２．５", 0, "-12.5"},
        {StringCtrl::kDrawingType, "ｐｌ-01", 0, "PL01"},
        {StringCtrl::kDate, "2004/06/12", 0, "2004-06-12"},
        {StringCtrl::kText, "", 10, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Convert(U(c.in), c.code, c.limit), U(c.out)) << c.code << " " << c.in;
}

TEST(CharacterRulesReview, CorrectorOutputPassesItsClass) {
    // Class 7 keeps half-width letters and digits by design (a file name may hold them), so its
    // output is not all two-byte; the other correctors promise a text their own class accepts.
    const QStringList inputs = {
        U("ｶﾞｷﾞｳﾞﾊﾟｰﾄﾞﾟ"),
        U("ﾞﾟ"),
        U("①⑳Ⅳ㍉㎡㈱№〝〟"),
        U("ＡＢＣ１２３ａｂｃ"),
        U("（）［］｛｝＋－＝／￥＄％＃＆＊＠“”＜＞￣"),
        U("a&b<c>'d\"e\tf\r\ng"),
        U("～〜‐−―"),
        U("¥\\‾~"),
        U("ⅰ髙\xEE\x80\x80\xF0\x9F\x98\x80"),
        U(" 空白　全角 "),
        U("abc.DEF_0-9"),
    };
    for (int stringClass : {1, 2, 3, 4, 5, 6, 8}) {
        for (qint32 limit : {0, 1, 3, 9}) {
            for (const QString& in : inputs) {
                const QString out = basXMLString::CorrectString(in, stringClass, limit);
                if (limit > 0) {
                    EXPECT_LE(Cp932::ByteLength(out), limit) << stringClass << " " << in.toStdString();
                }
                if (out.isEmpty())
                    continue;
                EXPECT_EQ(basXMLString::CheckString(out, stringClass, limit > 0 ? limit : 1000, false), 0)
                    << "class " << stringClass << " limit " << limit << ": " << in.toStdString() << " -> "
                    << out.toStdString();
            }
        }
    }
}

TEST(CharacterRulesReview, VoicedMarksAndSpeltOutCharacters) {
    struct Case {
        int stringClass;
        const char* in;
        qint32 limit;
        const char* out;
    } cases[] = {
        {6, "ｶﾞｷﾞﾊﾟ", 0, "ガギパ"},   {6, "ｳﾞﾎﾟﾝ", 0, "ウ゛ポン"}, {4, "カﾞﾁﾞﾊﾟｱﾟ", 0, "ガヂパア゜"},
        {7, "ﾊﾟｰﾂ", 2, "パー"},  // a joined mark takes no place of its own
        {6, "①ａｂ<x>", 0, "(1)abx"}, {4, "あいう", 5, "あい"},    {6, "", 4, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(basXMLString::CorrectString(U(c.in), c.stringClass, c.limit), U(c.out)) << c.in;
}

TEST(ConverterReview, DescriptionNamesWhatHappenedToTheYenSign) {
    // ¥ is the one-byte backslash in CP932: the description must say what became of the ¥ the user
    // typed (kept, widened or dropped), not claim a narrowing that was followed by a deletion.
    struct Case {
        qint32 code;
        const char* out;
        qint32 kinds;
    } cases[] = {
        {StringCtrl::kText, "\\", StringCtrl::kNarrowed},
        {StringCtrl::kFullWidth, "＼", StringCtrl::kWidened},
        {StringCtrl::kDigits, "", StringCtrl::kDropped},
    };
    for (const Case& c : cases) {
        StringCtrl ctrl;
        EXPECT_EQ(Convert(U("¥"), c.code, 0, &ctrl), U(c.out)) << c.code;
        EXPECT_EQ(ctrl.LastResult(), c.kinds) << c.code;
        EXPECT_TRUE(ctrl.LastDescription().contains(U("¥"))) << c.code;
        EXPECT_FALSE(ctrl.LastDescription().contains(u'\\')) << c.code;
    }
}
