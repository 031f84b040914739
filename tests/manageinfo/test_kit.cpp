// The editors' kit as tables: boundaries split and joined, padding, the coordinate boxes' typing aids,
// the caution and range texts, reserve lines, key filters and station parts.
#include "manageinfo/editorkit/EditorKit.h"

#include <gtest/gtest.h>

using namespace DvMNINF2::EditorKit;

// A stored boundary is degrees, minutes and seconds run together without separators, so the split
// depends on how many digits the degrees take: three after any sign, or four when they are the
// nines of the newer form.
TEST(EditorKit, SplitAndJoinBoundaries) {
    struct Case {
        const char* stored;
        bool newer;
        Dms boxes;
    };
    // Seven nines still give 9999, 99 and 99 in the newer form, though only three digits are left
    // for the last two boxes. The older form cuts 99999999 at 999, 99 and 99 and drops the eighth
    // digit. A short value fills the boxes from the left and leaves the rest empty.
    const Case splits[] = {
        {"1393015", true, {"139", "30", "15"}},
        {"99999999", true, {"9999", "99", "99"}},
        {"9999999", true, {"9999", "99", "99"}},
        {"-1393015", true, {"-139", "30", "15"}},
        {"-13", true, {"-13", "", ""}},
        {"-13930", true, {"-139", "30", ""}},
        {"13", true, {"13", "", ""}},
        {"13930", true, {"139", "30", ""}},
        {"99999999", false, {"999", "99", "99"}},
        {"", true, {"", "", ""}},
    };
    for (const Case& c : splits)
        EXPECT_EQ(SplitDms(QString::fromUtf8(c.stored), c.newer), c.boxes) << c.stored << " " << c.newer;

    struct Join {
        Dms boxes;
        bool newer;
        const char* stored;
    };
    // One filled box is enough to store a value, with the empty ones as zeros: 1, 2 and nothing
    // give 0010200. Three empty boxes store an empty text. Degrees keep their last three digits,
    // so 1234 becomes 234, but 9999 stays whole in the newer form.
    const Join joins[] = {
        {{"1", "2", ""}, false, "0010200"},
        {{"", "", ""}, false, ""},
        {{"", "", ""}, true, ""},
        {{"-5", "3", "7"}, true, "-0050307"},
        {{"9999", "99", "99"}, true, "99999999"},
        {{"139", "30", "15"}, true, "1393015"},
        {{"1234", "5", "6"}, true, "2340506"},
    };
    for (const Join& j : joins)
        EXPECT_EQ(JoinDms(j.boxes, j.newer), QString::fromUtf8(j.stored)) << j.stored;
}

TEST(EditorKit, PaddingAndBoxFormats) {
    EXPECT_EQ(ZeroPad("12", 4), "0012");
    // Too long a text loses its leading digits here, while FormatSignedPart below keeps the
    // leading ones: 12345 at width 4 gives 2345 here and 1234 there.
    EXPECT_EQ(ZeroPad("12345", 4), "2345");
    EXPECT_EQ(ZeroPad("", 4), "");
    EXPECT_EQ(FormatDegreeBox("139"), "139");
    EXPECT_EQ(FormatDegreeBox("5"), "005");
    EXPECT_EQ(FormatDegreeBox("-5"), "-005");
    EXPECT_EQ(FormatDegreeBox("9999"), "9999");
    EXPECT_EQ(FormatDegreeBox("1234"), "234");
    EXPECT_EQ(FormatMinuteBox("7"), "07");
    EXPECT_EQ(FormatMinuteBox(""), "");
    EXPECT_EQ(TwoDigits("1"), "01");
    EXPECT_EQ(TwoDigits("ab"), "ab");
    struct Part {
        const char* text;
        int n;
        const char* part;
    };
    // The sign counts within the width, so -5 at width 4 is -005. Minus zero loses its sign, and
    // text that is no number becomes zeros, but an empty text stays empty.
    const Part parts[] = {{"12", 4, "0012"}, {"-5", 4, "-005"}, {"0", 4, "0000"},   {"-0", 4, "0000"},
                          {"", 4, ""},       {"x", 3, "000"},   {"-12", 4, "-012"}, {"12345", 4, "1234"}};
    for (const Part& p : parts)
        EXPECT_EQ(FormatSignedPart(p.text, p.n), QString::fromUtf8(p.part)) << p.text;
}

TEST(EditorKit, CoordinateBoxesAdvanceAndDropADigitTooMany) {
    struct Case {
        const char* text;
        bool degree;
        int caret;
        bool complete;
        const char* kept;
    };
    // A box is complete once no further digit could fit: 35 degrees is, 13 is not, since 139 may
    // follow. Nines wait, because 99 may still grow to 9999 in degrees and 9 to 99 in minutes. A
    // value too large loses its first digit and keeps its sign: 65 minutes leaves 5, -1899 leaves
    // -899.
    const Case cases[] = {
        {"1", true, 1, false, "1"},      {"13", true, 2, false, "13"},     {"139", true, 3, true, "139"},
        {"-139", true, 4, true, "-139"}, {"35", true, 2, true, "35"},      {"99", true, 2, false, "99"},
        {"999", true, 3, false, "999"},  {"9999", true, 4, true, "9999"},  {"7", false, 1, true, "7"},
        {"9", false, 1, false, "9"},     {"99", false, 2, true, "99"},     {"05", false, 2, true, "05"},
        {"65", false, 2, true, "5"},     {"-1899", true, 5, true, "-899"},
    };
    for (const Case& c : cases) {
        const int threshold = c.degree ? kDegreeThreshold : kMinuteThreshold;
        const Advance advance =
            AdvanceCoordinateBox(QString::fromUtf8(c.text), c.degree, threshold, c.degree ? 4 : 2, c.caret, 0);
        EXPECT_EQ(advance.complete, c.complete) << c.text;
        EXPECT_EQ(advance.text, QString::fromUtf8(c.kept)) << c.text;
    }
}

TEST(EditorKit, CautionAndRangeTexts) {
    Boundary b{{"140", "00", "00"}, {"139", "00", "00"}, {"", "", ""}, {"", "", ""}};
    EXPECT_EQ(CoordinateOrderCaution(b), QStringLiteral("※西側経度が東側経度より大きくなっています。"));
    b.east.degrees = "141";
    EXPECT_EQ(CoordinateOrderCaution(b), QString());
    // West 179 with east -179 crosses the 180th meridian and draws no longitude caution, so only
    // the latitudes are named here.
    b = {{"179", "0", "0"}, {"-179", "0", "0"}, {"35", "0", "0"}, {"36", "0", "0"}};
    EXPECT_EQ(CoordinateOrderCaution(b), QStringLiteral("※南側緯度が北側緯度より大きくなっています。"));
    b.west.degrees = "180";
    b.east.degrees = "170";
    EXPECT_EQ(CoordinateOrderCaution(b),
              QStringLiteral("※西側経度が東側経度より、南側緯度が北側緯度より大きくなっています。"));

    Boundary ok{{"9999", "99", "99"}, {"9999", "99", "99"}, {"9999", "99", "99"}, {"9999", "99", "99"}};
    EXPECT_EQ(CoordinateRangeWarning(ok), QString());
    // The limits themselves pass: 60 seconds and 90 degrees are not listed, 61 is. The sign is
    // ignored, so -91 exceeds 90, and abc counts as no excess. Lines come in the order west, east,
    // north, south.
    Boundary over{{"139", "61", "60"}, {"181", "0", "0"}, {"-91", "abc", "0"}, {"90", "0", "61"}};
    EXPECT_EQ(CoordinateRangeWarning(over), QStringLiteral("・西経(分)が 60 分を超えています。\r\n"
                                                           "・東経(度)が 180 度を超えています。\r\n"
                                                           "・北緯(度)が 90 度を超えています。\r\n"
                                                           "・南緯(秒)が 60 秒を超えています。\r\n"
                                                           "\r\nこのまま保存してよろしいですか?\r\n"));
    EXPECT_EQ(IsOverLimit("abc", 60, 99), 0);
    EXPECT_EQ(IsOverLimit(" 61 ", 60, 99), 2);
    EXPECT_EQ(AbsNumberText("-91"), "91");
    EXPECT_EQ(AbsNumberText("1-1"), "");
}

TEST(EditorKit, ReserveLinesDropOnlyTheEmptyLines) {
    EXPECT_EQ(ReserveLines("abc\r\nd\r\nefg"), (QStringList{"abc", "d", "efg"}));
    EXPECT_EQ(ReserveLines("a\r\n\r\nb"), (QStringList{"a", "b"}));
    EXPECT_EQ(ReserveLines("a\r\nb\r\n"), (QStringList{"a", "b"}));
    // Only a carriage return with line feed separates lines; a lone line feed stays inside its
    // line.
    EXPECT_EQ(ReserveLines("a\nb"), QStringList{"a\nb"});
    EXPECT_EQ(ReserveLines(""), QStringList());
    EXPECT_EQ(JoinReserveLines({"a", "b"}), "a\r\nb\r\n");
}

TEST(EditorKit, KeyFilters) {
    struct Case {
        int key;
        int kept;
    };
    // The filter changes the key in place, and 0 means the key is discarded. Enter (13) and
    // Backspace (8) must pass, or the box could not be left or corrected by them.
    for (const Case c : {Case{'5', '5'}, Case{13, 13}, Case{8, 8}, Case{'.', 0}, Case{'-', 0}}) {
        int key = c.key;
        AcceptDigitKey(key);
        EXPECT_EQ(key, c.kept) << c.key;
    }
    int key = '1';
    LimitKeyBytes("12", 2, key);
    EXPECT_EQ(key, 0);
    // Backspace passes even when the text is full, otherwise nothing could be deleted from it.
    key = 8;
    LimitKeyBytes("12", 2, key);
    EXPECT_EQ(key, 8);
    key = 0x3042;  // one full-width character takes two bytes
    LimitKeyBytes("1", 2, key);
    EXPECT_EQ(key, 0);
}

TEST(EditorKit, StationCellsAndBankNames) {
    EXPECT_EQ(StationCellText("12", "50", 4), "0012+050");
    // Each sign takes one of its part's places, four before the plus and three after it.
    EXPECT_EQ(StationCellText("-5", "-3", 4), "-005+-03");
    EXPECT_EQ(StationCellText("1", "", 3), "001+000");
    EXPECT_EQ(StationCellText("", "", 4), "");
    QString number, plus;
    ASSERT_TRUE(ParseStationCell("0012+050", 4, number, plus));
    EXPECT_EQ(number, "0012");
    EXPECT_EQ(plus, "050");
    ASSERT_TRUE(ParseStationCell("001+002", 3, number, plus));
    EXPECT_EQ(number, "001");
    // Parsing accepts only the padded form that StationCellText writes, so 12+50 is refused at
    // width 4.
    EXPECT_FALSE(ParseStationCell("12+50", 4, number, plus));
    EXPECT_EQ(LRCodeName("03"), "中州");
    EXPECT_EQ(LRCodeName("1"), "左岸");
    EXPECT_EQ(LRCodeName("5"), "");
}
