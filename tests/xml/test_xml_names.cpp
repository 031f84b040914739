// Name tests, date helpers and the edition tables of delivery XML files.
#include "datacheck/engine/mdlChangeDate.h"
#include "xmltools/export/DeliveryXml.h"
#include "datacheck/engine/mdlXMLDateFormat.h"
#include "datacheck/engine/mdlXMLFileName.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace DvDCD2;
using namespace DvXMLD2;

namespace {

// Checks the delivery XML helpers without reading or writing a file: predicates over file names,
// standard numbers and dates, the compact-to-hyphen date conversion, and the lookup of writer, DTD
// and style sheet by part and code. Names are tested in two ways, by hand-written rows with a
// fixed answer and by near misses whose expected answer comes from a regular expression. Length
// limits, which those expressions do not cover, have a test of their own. The edition tests look
// up a part and code, then compare the result and the header lines built from it. The tests share
// no state and can run in any order.
struct NameCase {
    const char* test;
    // Held as std::function so that one table can mix predicates; a row names any callable that
    // takes a QString and gives a bool.
    std::function<bool(const QString&)> fn;
    // UTF-8, since some rows hold Japanese names and a full-width digit; it has to be decoded with
    // fromUtf8, not fromLatin1.
    const char* text;
    bool expected;
};

// Decodes before repeating, so with a one-character s the count n is in characters, not bytes:
// repeat("写", 125) is 125 UTF-16 units, which CP932 encodes in 250 bytes.
QString repeat(const char* s, int n) { return QString::fromUtf8(s).repeated(n); }

}  // namespace

// Fixed answers written out by hand, independent of the patterns in the next test, so a mistake
// made in both a rule and its pattern can still show up here.
TEST(FileNameTests, TableOfNames) {
    using namespace mdlXMLFileName;
    // Rows for one predicate sit together, often an accepted name followed by names that break one
    // condition. REPORT0A.PDF passes because the two places after REPORT take digits or capitals,
    // REPORT1.PDF is one place short, and the row with a trailing space shows that the whole text
    // must fit, not just its start.
    const NameCase cases[] = {
        {"report", IsReportFileName, "REPORT01.PDF", true},
        {"report", IsReportFileName, "report01.pdf", false},
        {"report", IsReportFileName, "REPORT1.PDF", false},
        {"report", IsReportFileName, "REPORT0A.PDF", true},
        {"report", IsReportFileName, "REPORT01.PDF ", false},
        {"report org", IsReportOrgFileName, "REP01_0A.DOC", true},
        {"report org", IsReportOrgFileName, "REP01_0A.", false},
        {"report org", IsReportOrgFileName, "REP01-0A.DOC", false},
        {"drawing", IsDrawingFileName, "D0PL001Z.P21", true},
        {"drawing", IsDrawingFileName, "X0PL001Z.P21", false},
        {"drawing", IsDrawingFileName, "D0PL001Z", false},
        {"drawing", IsDrawingFileName, "M9AB123C.SFC", true},
        {"drawing", IsDrawingFileName, "D0pl001Z.P21", false},
        {"drawing p21", IsDrawingP21FileName, "A.P21", true},
        {"drawing p21", IsDrawingP21FileName, ".P21", false},
        {"drawing p21", IsDrawingP21FileName, "A.p21", false},
        {"surv", IsSurvFileName, "KTN0001A.SIM", true},
        {"surv", IsSurvFileName, "KT00001A.SIM", false},
        {"survey doc", IsSurveyDocFileName, "SPECS001.PDF", true},
        {"survey doc", IsSurveyDocFileName, "SPECS.PDF", true},
        {"survey doc", IsSurveyDocFileName, "MEETS012.PDF", true},
        {"survey doc", IsSurveyDocFileName, "MEETS.PDF", false},
        {"survey doc", IsSurveyDocFileName, "SUVRP001.DOC", true},
        {"survey doc", IsSurveyDocFileName, "SUVRP.X", true},
        {"survey doc", IsSurveyDocFileName, "SPECS01.PDF", false},
        {"photo", IsPhotoFileName, "P0000001.JPG", true},
        {"photo", IsPhotoFileName, "P000001.JPG", false},
        {"photo", IsPhotoFileName, "P0000001.jpg", false},
        {"photo drawing", IsPhotoDrawingFileName, "D0000001.TIF", true},
        {"photo drawing", IsPhotoDrawingFileName, "D0000001.PNG", false},
        {"photo jp", IsPhotoFileNameJP, "写真.JPG", true},
        {"photo jp", IsPhotoFileNameJP, ".JPG", false},
        {"photo drawing jp", IsPhotoDrawingFileNameJP, "参考図.TIF", true},
        {"photo jp short", IsPhotoFileNameJPShort, "写真.JPG", true},
        {"bed", IsBedFileName, "BED0001.XML", true},
        {"bed", IsBedFileName, "BED001.XML", false},
        {"xml", IsXmlFileName, "A.XML", true},
        {"xml", IsXmlFileName, "A.xml", false},
        {"boring base", IsBoringBaseName, "BRG0001", true},
        {"boring base", IsBoringBaseName, "BRG0001A", true},
        {"boring base", IsBoringBaseName, "SIT0001", true},
        {"boring base", IsBoringBaseName, "BRG0001.PDF", false},
        {"boring base", IsBoringBaseName, "SIT0001A", false},
        {"boring log", IsBoringLogFileName, "BRG0001.PDF", true},
        {"boring pdf", IsBoringPdfFileName, "x.PDF", true},
        {"boring p21", IsBoringP21FileName, "x.P21", true},
        {"data sheet", IsDataSheetFileName, "TS000001.XML", true},
        {"data sheet", IsDataSheetFileName, "TS00001.XML", false},
        {"data sheet pdf", IsDataSheetPdfFileName, "TS000001.PDF", true},
        {"data sheet xml", IsDataSheetXmlFileName, "TS000001.XML", true},
        {"jis", IsJisStandardNo, "JIS A 1202-1999", true},
        {"jis", IsJisStandardNo, "JIS A 1102-1999", false},
        {"jis", IsJisStandardNo, "JIS A1202-1999", false},
        {"jgs", IsJgsStandardNo, "JGS 0051-2000", true},
        {"jgs", IsJgsStandardNo, "JGS 0051-2009", false},
        {"specimen photo", IsSpecimenPhotoFileName, "S000001A.JPG", true},
        {"specimen photo", IsSpecimenPhotoFileName, "S000001a.JPG", false},
        {"specimen jpg", IsSpecimenPhotoJpgFileName, "S.JPG", true},
        {"graph", IsGraphFileName, "GR0001.PDF", true},
        {"sketch", IsSpecimenSketchFileName, "SK01.JPG", true},
        {"apparatus", IsApparatusSketchFileName, "SS01.JPG", true},
        {"rib", IsRibSketchFileName, "SR01.JPG", true},
        {"rib", IsRibSketchFileName, "SR1.JPG", false},
        {"exponent", IsExponentNumber, "1.23E+04", true},
        {"exponent", IsExponentNumber, "9.99E-99", true},
        {"exponent", IsExponentNumber, "0.12E+04", false},
        {"exponent", IsExponentNumber, "1.2E+04", false},
        {"exponent", IsExponentNumber, "1.23e+04", false},
        // Digits are ASCII only.
        {"photo", IsPhotoFileName, "P000000１.JPG", false},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch; label and text are
    // printed because the line number is the same for all rows.
    for (const NameCase& c : cases)
        EXPECT_EQ(c.fn(QString::fromUtf8(c.text)), c.expected) << c.test << ": " << c.text;
}

// The name and date rules are read by hand; each must answer as the pattern it stands for, on good names
// and on each kind of near miss (a character out of its class, one too few or too many, case, a
// full-width digit, a line break or a character outside the BMP in a free tail).
TEST(FileNameTests, RulesAnswerAsTheirPatterns) {
    using namespace mdlXMLFileName;
    // Ties a predicate to the expression that defines its answer and to one sample from which the
    // near misses are derived.
    struct Rule {
        std::function<bool(const QString&)> fn;
        // Written without anchors, which are added on compiling. Read as Latin-1, so a pattern
        // with Japanese text would need another conversion.
        const char* pattern;
        // Should be a text the pattern accepts: the variants are one edit away from it, so they
        // fall on both sides of the rule's boundary. Plain ASCII, as it is read as Latin-1.
        const char* good;
    };
    // A new rule needs only a row here. The Japanese photo names are left out because their limit
    // counts CP932 bytes, which a pattern over characters cannot express; they are tested
    // separately below.
    const Rule rules[] = {
        {IsDrawingFileName, R"([SDCM][0-9A-Z][A-Z]{2}[0-9]{3}[0-9A-Z]\..+)", "D0PL001Z.P21"},
        {IsReportFileName, R"(REPORT[0-9A-Z]{2}\.PDF)", "REPORT0A.PDF"},
        {IsReportOrgFileName, R"(REP[0-9A-Z]{2}_[0-9A-Z]{2}\..+)", "REP01_0A.DOC"},
        {IsSurvFileName, R"([A-Z]{3}[0-9A-Z]{5}\..+)", "KTN0001A.SIM"},
        {IsSurveyDocFileName, R"(SPECS[0-9]{3}\.PDF|SPECS\.PDF|MEETS[0-9]{3}\.PDF|SUVRP[0-9]{3}\..+|SUVRP\..+)",
         "SUVRP001.DOC"},
        {IsPhotoFileName, R"(P[0-9]{7}\.JPG)", "P0000001.JPG"},
        {IsPhotoDrawingFileName, R"(D[0-9]{7}\.(JPG|TIF))", "D0000001.TIF"},
        {IsBedFileName, R"(BED[0-9]{4}\..+)", "BED0001.XML"},
        {IsBoringBaseName, R"(BRG[0-9]{4}A?|SIT[0-9]{4})", "BRG0001A"},
        {IsBoringLogFileName, R"(BRG[0-9]{4}\..+)", "BRG0001.PDF"},
        {IsDataSheetFileName, R"(TS[0-9]{6}\..+)", "TS000001.XML"},
        {IsJisStandardNo, R"(JIS A 12[0-9]{2}-[0-9]{4})", "JIS A 1202-1999"},
        {IsJgsStandardNo, R"(JGS 0[0-9]{3}-2000)", "JGS 0051-2000"},
        {IsSpecimenPhotoFileName, R"(S[0-9]{6}[0-9A-Z]\..+)", "S000001A.JPG"},
        {IsGraphFileName, R"(GR[0-9]{4}\..+)", "GR0001.PDF"},
        {IsSpecimenSketchFileName, R"(SK[0-9]{2}\..+)", "SK01.JPG"},
        {IsApparatusSketchFileName, R"(SS[0-9]{2}\..+)", "SS01.JPG"},
        {IsRibSketchFileName, R"(SR[0-9]{2}\..+)", "SR01.JPG"},
        {IsExponentNumber, R"([1-9]\.[0-9]{2}E[+-][0-9]{2})", "1.23E+04"},
        {mdlXMLDateFormat::IsYear, "[12][0-9]{3}", "2004"},
        {mdlXMLDateFormat::IsCompactDate, "[12][0-9]{3}[01][0-9][0123][0-9]", "20040612"},
        {mdlXMLDateFormat::IsHyphenDate, "[12][0-9]{3}-[01][0-9]-[0123][0-9]", "2004-06-12"},
    };
    // Tried against every rule, so a text that is good for one is a near miss for another.
    // SIT0001A is here because only the BRG form may end in A. "SUVRP." has an empty tail and must
    // fail, while "SUVRP.\n" has a tail of one character, the line break, and must pass.
    const QStringList others = {
        QString(),
        QStringLiteral("."),
        QStringLiteral("SPECS.PDF"),
        QStringLiteral("SPECS001.PDF"),
        QStringLiteral("MEETS.PDF"),
        QStringLiteral("SUVRP."),
        QStringLiteral("SUVRP.\n"),
        QStringLiteral("SIT0001"),
        QStringLiteral("SIT0001A"),
        QStringLiteral("BRG0001"),
        QStringLiteral("D0000001.JPG"),
        QStringLiteral("D0000001.TIFF"),
        QStringLiteral("0.12E+04"),
        QStringLiteral("9.99E-99"),
        QStringLiteral("1.23E*04"),
        QStringLiteral("P000000１.JPG"),
        QStringLiteral("D0PL001Z.写真"),
        QStringLiteral("D0PL001Z.\U0001F600"),
        QStringLiteral("D0PL001Z.\r\n"),
    };
    // A sample of n characters gives 19 shared texts, 4 whole-text variants and 14 edits per
    // position, so SK01.JPG with its 8 characters is tried on 19 + 4 + 112 = 135 texts.
    for (const Rule& rule : rules) {
        // anchoredPattern wraps the expression in a group before anchoring it, so alternatives
        // such as SPECS\.PDF|MEETS... are each held to the whole text. It anchors at the very end,
        // so a final line break is not ignored as it would be with $. The dot option lets .+
        // accept line breaks; without it the pattern would refuse "SUVRP.\n".
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(QString::fromLatin1(rule.pattern)),
                                         QRegularExpression::DotMatchesEverythingOption);
        // A fresh copy for each rule, so the variants of one sample do not pile up in the list for
        // the next.
        QStringList texts = others;
        const QString good = QString::fromLatin1(rule.good);
        // The sample itself, then wrong case and a space at either end. For an all-digit sample
        // such as 2004 the lower-case form is the same text again, which does no harm.
        texts << good << good.toLower() << good + QLatin1Char(' ') << QLatin1Char(' ') + good;
        // Positions are UTF-16 units, which equal characters here because the samples are ASCII.
        for (qsizetype at = 0; at < good.size(); ++at) {
            // One character dropped and one doubled: at position 2, SK01.JPG becomes SK1.JPG and
            // SK001.JPG. remove, insert and replace edit in place, hence the temporary copies that
            // keep the sample intact.
            texts << QString(good).remove(at, 1) << QString(good).insert(at, good.at(at));
            // The ends of the digit and capital ranges, a lower-case letter, the separators, a
            // line break and full-width forms that a Unicode-aware digit or letter test would let
            // through. Some replacements leave a valid name, as 9 for the 0 in SK01.JPG does; that
            // is fine, since the pattern decides the expected answer.
            for (const char16_t c : {u'0', u'9', u'A', u'Z', u'a', u'.', u'_', u'-', u'+', u'\n', u'１', u'Ａ'})
                texts << QString(good).replace(at, 1, QChar(c));
        }
        // No answer is written down here: rule and pattern must agree, whether both accept or both
        // refuse.
        for (const QString& text : texts)
            EXPECT_EQ(rule.fn(text), pattern.match(text).hasMatch())
                << rule.pattern << " on '" << qPrintable(text) << "'";
    }
}

// 写 takes two bytes in CP932, half-width ｶ one, and the extension four. The limits hold for the
// whole name including its extension.
TEST(FileNameTests, JapanesePhotoNamesCountCp932Bytes) {
    using namespace mdlXMLFileName;
    // Only 131 characters long, so a limit that counted characters would let it through.
    EXPECT_FALSE(IsPhotoFileNameJP(repeat("写", 127) + QStringLiteral(".JPG")));  // 258 bytes
    EXPECT_TRUE(IsPhotoFileNameJP(repeat("写", 125) + QStringLiteral(".JPG")));   // 254 bytes
    // One-byte characters place the limit exactly: 250 + 4 = 254 bytes pass and 251 + 4 = 255 do
    // not, a step that 写 with its two bytes cannot make.
    EXPECT_TRUE(IsPhotoDrawingFileNameJP(repeat("ｶ", 250) + QStringLiteral(".TIF")));
    EXPECT_FALSE(IsPhotoDrawingFileNameJP(repeat("ｶ", 251) + QStringLiteral(".TIF")));
    EXPECT_TRUE(IsPhotoFileNameJPShort(repeat("写", 38) + QStringLiteral(".JPG")));  // 80 bytes
    // 39 * 2 + 4 = 82 bytes, the next size after 80 that two-byte characters can reach.
    EXPECT_FALSE(IsPhotoFileNameJPShort(repeat("写", 39) + QStringLiteral(".JPG")));
}

// The predicates look at the form of a date, not at the calendar, and the conversion changes only
// text in the compact form.
TEST(DateHelpers, FormsAndConversion) {
    using namespace mdlXMLDateFormat;
    EXPECT_TRUE(IsYear(QStringLiteral("2004")));
    // The first digit of a year must be 1 or 2.
    EXPECT_FALSE(IsYear(QStringLiteral("3004")));
    EXPECT_FALSE(IsYear(QStringLiteral("200")));
    EXPECT_TRUE(IsCompactDate(QStringLiteral("20040612")));
    EXPECT_TRUE(IsCompactDate(QStringLiteral("20041939")));  // form only
    // Read as month 20: the tens digit of the month may only be 0 or 1, whereas 19 above passes.
    EXPECT_FALSE(IsCompactDate(QStringLiteral("20042012")));
    EXPECT_TRUE(IsHyphenDate(QStringLiteral("2004-06-12")));
    EXPECT_TRUE(IsHyphenDate(QStringLiteral("2004-19-39")));
    EXPECT_FALSE(IsHyphenDate(QStringLiteral("2004/06/12")));
    EXPECT_FALSE(IsHyphenDate(QStringLiteral("04-06-12")));
    // A line break at the end counts as an extra character.
    EXPECT_FALSE(IsHyphenDate(QStringLiteral("2004-06-12\n")));

    using mdlChangeDate::ToHyphenDate;
    // Hyphens go in after the fourth and sixth digits.
    EXPECT_EQ(ToHyphenDate(QStringLiteral("20040612")), QStringLiteral("2004-06-12"));
    // Text that is not eight ASCII digits comes back as it was, so converting twice is harmless
    // and a caller gets no sign that nothing was converted.
    EXPECT_EQ(ToHyphenDate(QStringLiteral("2004-06-12")), QStringLiteral("2004-06-12"));
    EXPECT_EQ(ToHyphenDate(QStringLiteral("2004061a")), QStringLiteral("2004061a"));
    // Full-width digits are not converted, though QChar::isDigit would call them digits.
    EXPECT_EQ(ToHyphenDate(QStringLiteral("２００４０６１２")), QStringLiteral("２００４０６１２"));
    // QString compares null and empty as equal, so this does not tell which of the two is
    // returned.
    EXPECT_EQ(ToHyphenDate(QString()), QString());
}

TEST(EditionTables, WriterFileDtdAndStyleSheetByCode) {
    using DeliveryXml::Part;
    // One lookup and its expected result. Codes are counted per part: code 3 gives DRAW02.DTD for
    // Drawing but SURVEY02.DTD for Survey.
    struct Case {
        Part part;
        int code;
        // Options that matter in the Photo rows: ex goes with the source PHOTO03J.XSL, and photo04
        // turns code 9 from PHOTO03.DTD and PHOTO03.XSL into PHOTO04.DTD and PHOTO04.XSL.
        bool ex, photo04;
        // style and source may differ: Report 5 refers to REPORT.XSL but has REP03E.XSL as its
        // source. The doctype is compared to the character, including the space before the closing
        // bracket, which the Index rows and those from Boring onward lack.
        const char *writer, *xml, *dtd, *style, *source, *doctype;
    } cases[] = {
        {Part::Index, 1, false, false, "CExportXMLINDEX_D02", "INDEX_D.XML", "INDE_D02.DTD", "", "",
         "<!DOCTYPE gyomudata SYSTEM \"INDE_D02.DTD\">"},
        {Part::Index, 4, false, false, "CExportXMLINDEX_D03", "INDEX_D.XML", "INDE_D03.DTD", "INDE_D03.XSL",
         "INDE_D03.XSL", "<!DOCTYPE gyomudata SYSTEM \"INDE_D03.DTD\">"},
        {Part::Index, 5, false, false, "CExportXMLINDEX_D03", "INDEX_ED.XML", "IND_ED03.DTD", "INDEX_ED.XSL",
         "IND_ED03.XSL", "<!DOCTYPE gyomudata SYSTEM \"IND_ED03.DTD\">"},
        {Part::Index, 7, false, false, "CExportXMLINDEX_D02", "INDEX_D.XML", "INDE_D02.DTD", "", "",
         "<!DOCTYPE gyomudata SYSTEM \"INDE_D02.DTD\">"},
        {Part::Report, 2, false, false, "CExportXMLREPORT_02", "REPORT.XML", "REP02.DTD", "", "",
         "<!DOCTYPE reportdata SYSTEM \"REP02.DTD\" >"},
        {Part::Report, 4, false, false, "CExportXMLREPORT_03", "REPORT.XML", "REP03.DTD", "REP03.XSL", "REP03.XSL",
         "<!DOCTYPE reportdata SYSTEM \"REP03.DTD\" >"},
        {Part::Report, 5, false, false, "CExportXMLREPORT_03", "REPORT.XML", "REP03.DTD", "REPORT.XSL", "REP03E.XSL",
         "<!DOCTYPE reportdata SYSTEM \"REP03.DTD\" >"},
        {Part::Drawing, 3, false, false, "CExportXMLDRAWING_02", "DRAWING.XML", "DRAW02.DTD", "", "",
         "<!DOCTYPE drawingdata SYSTEM \"DRAW02.DTD\" >"},
        {Part::Drawing, 5, false, false, "CExportXMLDRAWING_03", "DRAWING.XML", "DRAW03.DTD", "DRAW03.XSL",
         "DRAW03.XSL", "<!DOCTYPE drawingdata SYSTEM \"DRAW03.DTD\" >"},
        {Part::Drawing, 6, false, false, "CExportXMLDRAWING_03", "DRAWING.XML", "DRAW_E03.DTD", "DRAW03.XSL",
         "DRAW03E.XSL", "<!DOCTYPE drawingdata SYSTEM \"DRAW_E03.DTD\" >"},
        {Part::Photo, 2, false, false, "CExportXMLPHOTO_02", "PHOTO.XML", "PHOTO02.DTD", "", "",
         "<!DOCTYPE photodata SYSTEM \"PHOTO02.DTD\" >"},
        {Part::Photo, 5, true, false, "CExportXMLPHOTO_03", "PHOTO.XML", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03J.XSL",
         "<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\" >"},
        {Part::Photo, 9, false, true, "CExportXMLPHOTO_03", "PHOTO.XML", "PHOTO04.DTD", "PHOTO04.XSL", "PHOTO03.XSL",
         "<!DOCTYPE photodata SYSTEM \"PHOTO04.DTD\" >"},
        {Part::Photo, 9, false, false, "CExportXMLPHOTO_03", "PHOTO.XML", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03.XSL",
         "<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\" >"},
        {Part::Photo, 0, false, false, "CExportXMLPHOTO_02", "PHOTO.XML", "PHOTO04.DTD", "", "",
         "<!DOCTYPE photodata SYSTEM \"PHOTO04.DTD\" >"},
        {Part::Survey, 1, false, false, "CExportXMLSURVEY_02", "SURVEY.XML", "SURVEY01.DTD", "", "",
         "<!DOCTYPE SURVEY SYSTEM \"SURVEY01.DTD\" >"},
        {Part::Survey, 3, false, false, "CExportXMLSURVEY_02", "SURVEY.XML", "SURVEY02.DTD", "SURVEY02.XSL",
         "SURVEY02.XSL", "<!DOCTYPE SURVEY SYSTEM \"SURVEY02.DTD\" >"},
        {Part::SurvResult, 2, false, false, "CExportXMLSURV_02", "", "SURV_D02.DTD", "SURV_D02.XSL", "SURV_D02.XSL",
         "<!DOCTYPE SURV_DATA SYSTEM \"SURV_D02.DTD\" >"},
        {Part::SurvResult, 1, false, false, "CExportXMLSURV_02", "", "SURV_D01.DTD", "", "",
         "<!DOCTYPE SURV_DATA SYSTEM \"SURV_D01.DTD\" >"},
        {Part::Boring, 1, false, false, "CExportXMLBORING", "BORING.XML", "BRG0130.DTD", "", "",
         "<!DOCTYPE BORING SYSTEM \"BRG0130.DTD\">"},
        {Part::BoringData, 2, false, false, "CExportXMLBORING_DATA", "", "BED0201.DTD", "", "",
         "<!DOCTYPE ボーリング情報 SYSTEM \"BED0201.DTD\">"},
        {Part::CorePic, 2, false, false, "CExportXMLBORING_PIC", "COREPIC.XML", "CPIC0100.DTD", "", "",
         "<!DOCTYPE COREPICTURE SYSTEM \"CPIC0100.DTD\">"},
        {Part::GroundTest, 2, false, false, "CExportXMLBORING_GTST", "GRNDTST.XML", "GTST0110.DTD", "", "",
         "<!DOCTYPE GRNDTEST SYSTEM \"GTST0110.DTD\">"},
        {Part::ResultList, 1, false, false, "CExportXMLBORING_ST", "STLIST.XML", "ST0100.DTD", "", "",
         "<!DOCTYPE SOILTESTLIST SYSTEM \"ST0100.DTD\">"},
        {Part::OtherFiles, 2, false, false, "CExportXMLBORING_OTHRS", "OTHRFLS.XML", "OTHR0101.DTD", "", "",
         "<!DOCTYPE OTHERFILES SYSTEM \"OTHR0101.DTD\">"},
    };
    for (const Case& c : cases) {
        // The code is added because several rows share a writer. The two Photo 9 rows still get
        // the same trace; they differ only in photo04.
        SCOPED_TRACE(std::string(c.writer) + " code " + std::to_string(c.code));
        // The braces fill the options by position; both are bools, so swapping them would compile
        // without complaint.
        const auto e = DeliveryXml::EditionFor(c.part, c.code, {c.ex, c.photo04});
        EXPECT_EQ(e.writerClass, QString::fromLatin1(c.writer));
        EXPECT_EQ(e.xmlFile, QString::fromLatin1(c.xml));
        EXPECT_EQ(e.dtdFile, QString::fromLatin1(c.dtd));
        EXPECT_EQ(e.styleSheet, QString::fromLatin1(c.style));
        EXPECT_EQ(e.styleSheetSource, QString::fromLatin1(c.source));
        // fromUtf8 here, unlike the names above, because the root element of the BoringData
        // doctype is Japanese.
        EXPECT_EQ(DeliveryXml::DoctypeLine(e), QString::fromUtf8(c.doctype));
        // The style-sheet line only when asked for and the edition has one. A code the writer
        // does not know gets no header at all (checked in test_review.cpp).
        if (!e.writesHeader)
            continue;
        // Passing true only permits the style-sheet line; an edition without a style sheet still
        // gets two lines.
        const QStringList withStyle = DeliveryXml::HeaderLines(e, true);
        EXPECT_EQ(withStyle.size(), e.styleSheet.isEmpty() ? 2 : 3);
        // With false the line is dropped even for an edition that has a style sheet.
        EXPECT_EQ(DeliveryXml::HeaderLines(e, false).size(), 2);
        EXPECT_EQ(withStyle[0], QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>"));
        if (!e.styleSheet.isEmpty()) {
            // The style-sheet line comes last and carries styleSheet, not styleSheetSource, so for
            // Report 5 the href is REPORT.XSL.
            EXPECT_EQ(withStyle[2],
                      QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"%1\"?>").arg(e.styleSheet));
        }
    }
}

// The arguments are the part, the part's own code and the code of the index file. Both codes
// count, and a pair without a name gives an empty string.
TEST(EditionTables, UpperStandardNames) {
    using DeliveryXml::Part;
    using DeliveryXml::UpperStandardName;
    EXPECT_EQ(UpperStandardName(Part::Drawing, 5, 4), QStringLiteral("土木200406-01"));
    EXPECT_EQ(UpperStandardName(Part::Drawing, 6, 2), QStringLiteral("電通200307-01"));
    // Same index code as the first Drawing line, but part code 2 has no name.
    EXPECT_EQ(UpperStandardName(Part::Drawing, 2, 4), QString());
    EXPECT_EQ(UpperStandardName(Part::Photo, 5, 5), QStringLiteral("電通200406-01"));
    EXPECT_EQ(UpperStandardName(Part::Photo, 9, 4), QStringLiteral("土木200601-01"));
    // Same part and code as the line above; the index code alone changes the name.
    EXPECT_EQ(UpperStandardName(Part::Photo, 9, 1), QStringLiteral("土木200108-01"));
    EXPECT_EQ(UpperStandardName(Part::Survey, 2, 1), QStringLiteral("土木200108-01"));
    EXPECT_EQ(UpperStandardName(Part::Survey, 3, 5), QStringLiteral("電通200406-02"));
    EXPECT_EQ(UpperStandardName(Part::Survey, 3, 3), QString());  // unknown IndexD: writer's default
    // Report gives an empty name here even with index code 4, which yields one for Drawing and
    // Photo.
    EXPECT_EQ(UpperStandardName(Part::Report, 4, 4), QString());
}
