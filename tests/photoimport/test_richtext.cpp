// The captions' print fonts and their RTF: the default when nothing is stored, a stored setting, a
// setting that cannot be read, and the escaping of names and texts.
#include "common/basRegCtrl2.h"
#include "xmltools/photoimport/mdlRichText.h"

#include <gtest/gtest.h>

using namespace DvXMLD2;

namespace {

// Each test writes a comma-separated setting (name, size, bold, italic, underline, colour) to the
// registry store and reads it back, as a PrintFont through GetRegFontSetting or as whole RTF
// through a RichTextBox. The key joins id and kind, such as "31PrtFontB". The tests use different
// ids, so a setting left by one cannot alter another, and id 7 must stay unstored.
void StoreFont(int id, const char* kind, const QString& value) {
    basRegCtrl2::SaveRegSetting(QStringLiteral("Imvara\\4.0"), QStringLiteral("Print"),
                                QString::number(id) + QLatin1String(kind), value);
}

QString CaptionRtf(int id, const QString& text) {
    RichTextBox box;
    ChangeRichProperty(&box, id, kPrintFontTypeB, text);
    return mdlRichText::GetRichText(&box);
}

// The braces stay open on purpose: a test appends its escaped text and the closing "}". The font
// name stands as CP932 bytes, and \fs20 is 10 points in half-points.
const QString kDefaultHead = QStringLiteral("{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 "
                                            "\\'82\\'6c\\'82\\'72 \\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}}"
                                            "{\\colortbl ;\\red0\\green0\\blue0;}\\pard\\f0\\fs20\\cf1 ");

}  // namespace

TEST(PrintFonts, DefaultFontWhenNothingIsStored) {
    PrintFont font;
    // Starts at 1 so that the 0 expected below must have been written by the call.
    quint32 colour = 1;
    ASSERT_TRUE(GetRegFontSetting(&font, &colour, 7, 1));
    EXPECT_EQ(font.name, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(font.size, 10);
    EXPECT_FALSE(font.bold || font.italic || font.underline);
    EXPECT_EQ(colour, 0u);
    EXPECT_FALSE(GetRegFontSetting(&font, &colour, 7, 2));
    EXPECT_EQ(CaptionRtf(7, QString()), kDefaultHead + QStringLiteral("}")) << "an empty caption in the level's font";
}

// The colour holds red in its low byte, so 255 becomes \red255, and 12 points become \fs24.
TEST(PrintFonts, StoredSettingGivesItsFontStylesAndColour) {
    StoreFont(31, "PrtFontB", QStringLiteral("Arial,12,-1,0,1,255"));
    PrintFont font;
    quint32 colour = 0;
    ASSERT_TRUE(GetRegFontSetting(&font, &colour, 31, 1));
    EXPECT_EQ(font.name, QStringLiteral("Arial"));
    EXPECT_EQ(font.size, 12);
    EXPECT_TRUE(font.bold);
    EXPECT_FALSE(font.italic);
    EXPECT_TRUE(font.underline);
    EXPECT_EQ(colour, 255u);
    EXPECT_EQ(CaptionRtf(31, QStringLiteral("a")),
              QStringLiteral("{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 Arial;}}"
                             "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\f0\\fs24\\b\\ul\\cf1 a}"));
    // The A setting of the same id is another value.
    ASSERT_TRUE(GetRegFontSetting(&font, &colour, 31, 0));
    EXPECT_EQ(font.name, QStringLiteral("ＭＳ ゴシック"));
}

// Setting 8 fails at its size, "big". The box first takes the green italic Times of setting 9, so
// any style left over would show in the RTF.
TEST(PrintFonts, UnreadableSettingGivesTheDefaultNotThePreviousCaption) {
    StoreFont(8, "PrtFontB", QStringLiteral("Arial,big,0,0,0,0"));
    StoreFont(9, "PrtFontB", QStringLiteral("Times,10.5,0,1,0,65280"));
    PrintFont font;
    quint32 colour = 0;
    EXPECT_FALSE(GetRegFontSetting(&font, &colour, 8, 1));
    EXPECT_EQ(font.name, QStringLiteral("Arial")) << "the parts read before the failing one stay";
    RichTextBox box;
    ChangeRichProperty(&box, 9, kPrintFontTypeB, QStringLiteral("x"));
    ChangeRichProperty(&box, 8, kPrintFontTypeB, QStringLiteral("y"));
    EXPECT_EQ(mdlRichText::GetRichText(&box), kDefaultHead + QStringLiteral("y}"));
    EXPECT_EQ(mdlRichText::GetRichText(nullptr), QString());
    ChangeRichProperty(nullptr, 8, 1, QStringLiteral("nothing happens"));
}

// The emoji is the surrogate pair D83D DE00; less 65536 each, these give -10179 and -8704.
TEST(PrintFonts, TextEscapes) {
    StoreFont(10, "PrtFontB", QStringLiteral("A{b}\\c,9.75,0,1,0,16711680"));
    EXPECT_EQ(CaptionRtf(10, QStringLiteral("x{y}\\z\r\n漢ｱ\U0001F600")),
              QStringLiteral("{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 A\\{b\\}\\\\c;}}"
                             "{\\colortbl ;\\red0\\green0\\blue255;}\\pard\\f0\\fs20\\i\\cf1 "
                             "x\\{y\\}\\\\z\\par \\'8a\\'bf\\'b1\\u-10179?\\u-8704?}"))
        << "9.75 points round to 20 half-points; a character CP932 lacks as its signed code units";
}
