// The model's names and collections, the label data's dates and page count, arc sampling and dash
// patterns, the paper table, the print-position file, a whole-turn circle on a page, and the print
// run's sheets with copies, ranges and two-up pages.
#include "label/state/LibraryState.h"
#include "label/gdi/GdiHandles.h"
#include "label/labeldata/basGetData.h"
#include "label/state/CDesignSheet.h"
#include "label/state/CPrintPositions.h"
#include "label/gdi/PrintDlg.h"
#include "label/print/PrintRun.h"
#include "label/state/basGetPaperSize.h"
#include "label/print/basPrintPosition.h"
#include "label/render/basDrawRTF.h"
#include "label/render/basPrintSheet.h"
#include "label/render/mdlFigureDrawEx.h"
#include "label/stylefile/TaskStyleFile.h"
#include "label/stylefile/basDesignFileIO.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace DvLBL2;

namespace {

// Checks the label model and its drawing and printing against fixed results. SetUp resets the
// shared library state, so that what one test leaves there does not reach the next. Some tests
// work on local objects; others fill the shared DesignSheets, PrintPositions, LabelDataAll or
// CurrentLayoutName, call a function that reads them, and look at pixels, file bytes or the sheets
// reported. Tests that need a real layout load the seed style file first, since RenderSeed and the
// print run take item 1 of DesignSheets.
class Label : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLibraryState();
        EditionCode = 2;
    }
};

TEST_F(Label, CreateNameTakesTheFirstFreeNumberIgnoringCase) {
    CDesignSheets sheets;
    EXPECT_EQ(sheets.CreateName(), QStringLiteral("レイアウト1"));
    sheets.Add(0, QStringLiteral("レイアウト1"), QStringLiteral("レイアウト1"));
    sheets.Add(0, QStringLiteral("レイアウト3"), QStringLiteral("レイアウト3"));
    // 1 and 3 are taken, so the gap 2 is used rather than 4. Print positions try the bare name
    // first and add a number only when it is taken.
    EXPECT_EQ(sheets.CreateName(), QStringLiteral("レイアウト2"));

    CPrintPositions positions;
    EXPECT_EQ(positions.CreateName(), QStringLiteral("印刷位置"));
    positions.Add(0, QString(), QStringLiteral("印刷位置"));
    positions.Add(0, QString(), QStringLiteral("印刷位置1"));
    EXPECT_EQ(positions.CreateName(), QStringLiteral("印刷位置2"));
}

TEST_F(Label, NewLayoutDefaultsAndARefusedKeyLeaveTheCollection) {
    CDesignSheets sheets;
    auto first = sheets.Add(0, QStringLiteral("A"), QStringLiteral("A"));
    EXPECT_EQ(first->DPages->Count(), 1);
    // Paper 9 is A4: 210 and 297 mm at 56.7 twips to the millimetre give 11907 and 16840.
    EXPECT_EQ(first->SizeNo, 9);
    EXPECT_EQ(first->SIZE.cx, 11907);
    EXPECT_EQ(first->SIZE.cy, 16840);
    EXPECT_EQ(first->MaxPage, 1);
    EXPECT_EQ(first->PageRow, 1);
    // The keys differ only in case, so the layout is not taken in. An object still comes back,
    // therefore a non-null result does not prove that the collection holds it.
    auto again = sheets.Add(0, QStringLiteral("a"), QStringLiteral("other"));
    ASSERT_TRUE(again);
    EXPECT_EQ(sheets.Count(), 1);
    EXPECT_EQ(sheets.Item(QStringLiteral("A")), first);
}

TEST_F(Label, DatesInEveryFormAndTheImpossibleOnes) {
    using basGetData::DateForm;
    struct Case {
        const char* stored;
        DateForm form;
        const char* text;
    };
    // The era forms change on exact days: 7 January 1989 is still year 64 and the 8th begins year
    // 1 of the next era, which makes 2003 year 2003 - 1988 = 15. The day in 1867 has no era text
    // but does have a western one. Month 13, 30 February, seven digits, letters and an empty text
    // all give an empty result.
    const Case cases[] = {
        {"20030101", DateForm::EraDay, "平成15年1月1日"},
        {"20030101", DateForm::EraMonth, "平成15年1月"},
        {"20030901", DateForm::WesternDay, "2003年9月1日"},
        {"20030901", DateForm::WesternMonth, "2003年9月"},
        {"20030901", DateForm::SlashDay, "2003/9/1"},
        {"20030901", DateForm::SlashMonth, "2003/9"},
        {"19890107", DateForm::EraDay, "昭和64年1月7日"},
        {"19890108", DateForm::EraDay, "平成1年1月8日"},
        {"20190501", DateForm::EraMonth, "令和1年5月"},
        {"19120729", DateForm::EraDay, "明治45年7月29日"},
        {"19120730", DateForm::EraDay, "大正1年7月30日"},
        {"18671231", DateForm::EraDay, ""},
        {"18671231", DateForm::WesternDay, "1867年12月31日"},
        {"20031301", DateForm::SlashDay, ""},
        {"20030230", DateForm::SlashDay, ""},
        {"2003010", DateForm::SlashDay, ""},
        {"", DateForm::EraMonth, ""},
        {"2003ab01", DateForm::WesternDay, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(basGetData::FormatDate(QString::fromLatin1(c.stored), c.form), QString::fromUtf8(c.text))
            << c.stored << " " << int(c.form);
}

TEST_F(Label, PageCountIsCappedAndFallsBackToOne) {
    // 32767 is the largest qint16; zero, negative and unreadable counts become 1.
    const std::pair<const char*, qint16> cases[] = {{"3", 3}, {"40000", 32767}, {"0", 1}, {"-2", 1}, {"x", 1}, {"", 1}};
    for (const auto& [text, count] : cases) {
        LabelDataAll.Disc.PageCount = QString::fromLatin1(text);
        EXPECT_EQ(basPrintSheet::GetPrintMaxPage(), count) << text;
    }
}

TEST_F(Label, ArcSamplingOnScreenAndPrinter) {
    QImage image(200, 200, QImage::Format_RGB32);
    const quint32 screen = Gdi::CreateDC(&image, Gdi::DT_RASDISPLAY);
    QVector<double> x, y;
    int count = 0;
    // Start and end are exchanged with direction 0; a quarter is 18 steps of 5 degrees.
    mdlFigureDrawEx::GetCurvePointEllipse(screen, x, y, count, 100, 100, 50, 50, 0, -90, 0, 0);
    EXPECT_EQ(count, 19);
    EXPECT_NEAR(x.first(), 150, 1e-9);
    EXPECT_NEAR(y.first(), 100, 1e-9);
    EXPECT_NEAR(x.last(), 100, 1e-9);
    EXPECT_NEAR(y.last(), 50, 1e-9);  // the stored angle grows towards the top of the page
    mdlFigureDrawEx::GetCurvePointEllipse(screen, x, y, count, 100, 100, 50, 50, 0, 0, 0, 0);
    EXPECT_EQ(count, 73);  // equal angles: the whole ellipse
    // A printer's step follows the radius; a huge radius is held to the point limit.
    const quint32 printer = Gdi::CreateDC(&image, Gdi::DT_RASPRINTER);
    mdlFigureDrawEx::GetCurvePointEllipse(printer, x, y, count, 100, 100, 50, 50, 0, -90, 0, 0);
    // v is the number of printer dots in 0.125 mm and w the angle whose tangent is half of v over
    // the radius 50. A larger radius gives a smaller w and so more points.
    const double v = 0.125 * Gdi::GetDeviceCaps(printer, Gdi::LOGPIXELSX) / 25.4;
    const double w = std::atan(0.5 / (50 / v));
    EXPECT_EQ(count, int(std::nearbyint((3.14159265358979 / 2) / w + 2)));
    mdlFigureDrawEx::GetCurvePointEllipse(printer, x, y, count, 0, 0, 1e12, 1e12, 0, 0, 0, 0);
    EXPECT_EQ(count, mdlFigureDrawEx::kMaxArcPoints);
    Gdi::DeleteDC(printer);
    Gdi::DeleteDC(screen);
}

TEST_F(Label, DashPatternsInUnitsOfTwiceTheScale) {
    using V = QVector<qint32>;
    EXPECT_EQ(mdlFigureDrawEx::DashPattern(0, 1), V{});
    // Each length is its units * 2 * scale. Style 3 at 0.5 shows the bare units 15, 8, 4, 8, while
    // style 2 at 0.01 gives 4 * 0.02 = 0.08, which rounds to 0. Styles 0 and 5 have no pattern.
    EXPECT_EQ(mdlFigureDrawEx::DashPattern(1, 1), V({50, 16}));
    EXPECT_EQ(mdlFigureDrawEx::DashPattern(2, 1), V({8, 8}));
    EXPECT_EQ(mdlFigureDrawEx::DashPattern(3, 0.5), V({15, 8, 4, 8}));
    EXPECT_EQ(mdlFigureDrawEx::DashPattern(4, 1), V({30, 12, 12, 12, 12, 12}));
    EXPECT_EQ(mdlFigureDrawEx::DashPattern(2, 0.01), V({1, 1}));  // 0 becomes 1
    EXPECT_EQ(mdlFigureDrawEx::DashPattern(5, 1), V{});
}

TEST_F(Label, PaperTable) {
    struct Case {
        qint16 code, orientation;
        qint32 cx, cy;
    };
    // Sizes are in twips. Orientation 1 exchanges the sides of paper 9; the codes 0, 42 and 43
    // have no size and give 0 x 0.
    for (const Case& c : {Case{9, 0, 11907, 16840}, Case{9, 1, 16840, 11907}, Case{4, 0, 15840, 24480},
                          Case{28, 0, 18371, 25969}, Case{30, 0, 9185, 12984}, Case{42, 0, 0, 0},
                          Case{24, 0, 24480, 31680}, Case{26, 2, 63360, 48960}, Case{0, 0, 0, 0}, Case{43, 0, 0, 0}}) {
        CSize size;
        basGetPaperSize::GetPaperSize(size, c.code, c.orientation);
        EXPECT_EQ(size.cx, c.cx) << c.code;
        EXPECT_EQ(size.cy, c.cy) << c.code;
    }
    // The blank at the end belongs to the name.
    EXPECT_EQ(basGetPaperSize::PaperName(9), QStringLiteral("A4、210 x 297 mm "));
}

TEST_F(Label, PrintPositionFile) {
    // No file: the standard position alone, nothing written.
    EXPECT_TRUE(basPrintPosition::OpenPrtPosFile().isEmpty());
    ASSERT_EQ(PrintPositions->Count(), 1);
    EXPECT_EQ(PrintPositions->Item(1)->Name, QStringLiteral("標準印刷位置"));
    EXPECT_FALSE(QFile::exists(basPrintPosition::PrtPosFileForWriting()));

    // A quote in a name is written doubled and read back as one; offsets are whole twips.
    auto p = PrintPositions->Add(0, QString(), QStringLiteral("右\"寄せ"));
    p->Margin->X = 113;
    p->Margin->y = -567;
    ASSERT_TRUE(basPrintPosition::SavePrtPosFile());
    QFile file(basPrintPosition::PrtPosFileForWriting());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    EXPECT_TRUE(bytes.startsWith("\"\x93\x6f\x98\x5e\x96\xbc\",")) << bytes.left(12).toHex().toStdString();
    EXPECT_TRUE(bytes.endsWith("\"\"\x8a\xf1\x82\xb9\",\"113\",\"-567\"\r\n")) << bytes.toStdString();
    basPrintPosition::OpenPrtPosFile();
    // Reading replaces the list. The standard position comes from the file this time, as the
    // header-only file further down leaves none.
    ASSERT_EQ(PrintPositions->Count(), 2);
    EXPECT_EQ(PrintPositions->Item(2)->Name, QStringLiteral("右\"寄せ"));
    EXPECT_EQ(PrintPositions->Item(2)->Margin->y, -567);

    // The header alone is an empty list; a bad number stops the reading with the error shown.
    DvTest::WriteFile(QStringLiteral("h.dat"), "\"h\",\"a\",\"b\"\r\n");
    // QFile::copy does not overwrite, so the old file has to go first.
    QFile::remove(basPrintPosition::PrtPosFileForWriting());
    QFile::copy(DvTest::TempDir() + QStringLiteral("/h.dat"), basPrintPosition::PrtPosFileForWriting());
    basPrintPosition::OpenPrtPosFile();
    EXPECT_EQ(PrintPositions->Count(), 0);
    QFile::remove(basPrintPosition::PrtPosFileForWriting());
    DvTest::WriteFile(QStringLiteral("b.dat"),
                      "\"h\",\"a\",\"b\"\r\n\"A\",\"1\",\"2\"\r\n\"B\",\"x\",\"3\"\r\n\"C\",\"1\",\"1\"\r\n");
    QFile::copy(DvTest::TempDir() + QStringLiteral("/b.dat"), basPrintPosition::PrtPosFileForWriting());
    basPrintPosition::OpenPrtPosFile();
    // These are A and B: B stays in the list although its x stops the reading, and C is not
    // reached.
    EXPECT_EQ(PrintPositions->Count(), 2);
    EXPECT_EQ(DvTest::ShownMessages().size(), 1);
}

// The seed's first layout, its first page drawn into a white image at 96 dpi.
QImage RenderSeed(qint16 mode) {
    // A4 in pixels: 11907 / 15 = 793.8 and 16840 / 15 = 1122.7, rounded up. Each call draws into a
    // new image, so two renderings do not mix.
    QImage image(794, 1123, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    const quint32 hdc = Gdi::CreateDC(&image, Gdi::DT_RASDISPLAY);
    basPrintSheet::DrawPage(hdc, nullptr, DesignSheets->Item(1)->Name, 1, mode, 1);
    Gdi::DeleteDC(hdc);
    return image;
}

// Searches a square of 5 x 5 pixels by default, which allows for rounding. The point must lie at
// least that margin inside the image, as pixel() needs valid coordinates.
bool Dark(const QImage& image, int x, int y, int around = 2) {
    for (int dx = -around; dx <= around; ++dx)
        for (int dy = -around; dy <= around; ++dy)
            if (qGray(image.pixel(x + dx, y + dy)) < 128)
                return true;
    return false;
}

TEST_F(Label, WholeTurnCircleIsDrawnAndThePrintPositionMovesIt) {
    ASSERT_TRUE(basDesignFileIO::Load_Style_File(TaskStyleFile::SeedFile()));
    auto sheet = DesignSheets->Item(1);
    auto circle = sheet->DPages->Item(1)->Cirs.Item(1);
    ASSERT_TRUE(circle);
    circle->StAn = 0;
    // The angles are in radians: 0 and 2 pi point the same way, yet must give a full circle and
    // not an arc of no length.
    circle->EdAn = float(2 * 3.14159265358979);
    // The circle's leftmost point, in pixels at 96 dpi (15 twips a pixel).
    const int x = int(std::lround(circle->Left / 15.0));
    const int y = int(std::lround((circle->Top + circle->rd) / 15.0));
    EXPECT_TRUE(Dark(RenderSeed(basPrintSheet::kOutputMode), x, y));
    sheet->Margin->X = 1500;  // 100 pixels to the right on the output only
    EXPECT_FALSE(Dark(RenderSeed(basPrintSheet::kOutputMode), x, y));
    EXPECT_TRUE(Dark(RenderSeed(basPrintSheet::kOutputMode), x + 100, y));
    EXPECT_TRUE(Dark(RenderSeed(basPrintSheet::kDesignMode), x, y));
}

TEST_F(Label, PrintRunSendsSheetsWithCopiesRangesAndTwoUpPages) {
    ASSERT_TRUE(basDesignFileIO::Load_Style_File(TaskStyleFile::SeedFile()));
    auto sheet = DesignSheets->Item(1);
    CurrentLayoutName = sheet->Name;
    LabelDataAll.Disc.PageCount = QStringLiteral("3");
    // A from or to of 0 leaves the dialog's own value; sent lists the sheets as number, copy and
    // pages.
    struct Case {
        qint32 mode, from, to, copies;
        QStringList sent;
    };
    // Mode 0 puts one page on a sheet and mode 1 two, so 3 pages need 2 sheets and the second
    // holds page 3 alone. With copies, a sheet is repeated before the next one follows, and the
    // range 2 to 3 keeps the sheet numbers 2 and 3.
    const Case cases[] = {
        {0, 0, 0, 1, {"1 1 1", "2 1 2", "3 1 3"}},
        {0, 2, 3, 2, {"2 1 2", "2 2 2", "3 1 3", "3 2 3"}},
        {1, 0, 0, 1, {"1 1 1,2", "2 1 3"}},
    };
    PrintDlg& dlg = DesignerPrintDlg();
    for (const Case& c : cases) {
        sheet->PrtMode = c.mode;
        dlg.Initialize();
        dlg.SetPrinterName(PrintDlg::PdfPrinterName());
        const QString out = DvTest::TempDir() + QStringLiteral("/run.pdf");
        // Removed beforehand, so that the size check below proves this run wrote the file.
        QFile::remove(out);
        dlg.SetOutputFileName(out);
        // Answers in the user's place: it sets the range and the copies and returns 1 to accept.
        dlg.SetAnswer([&c](PrintDlg& d) {
            if (c.from)
                d.FromPage = c.from;
            if (c.to)
                d.ToPage = c.to;
            d.PrinterSettings().Copies = static_cast<qint16>(c.copies);
            return 1;
        });
        QStringList sent;
        basPrintSheet::SetSheetObserver([&sent](qint32 s, qint32 copy, const QList<qint32>& pages) {
            QStringList numbers;
            for (qint32 p : pages)
                numbers << QString::number(p);
            sent << QStringLiteral("%1 %2 %3").arg(s).arg(copy).arg(numbers.join(QLatin1Char(',')));
        });
        basPrintSheet::PrintSheet();
        // The observer writes to sent, which ends with this pass of the loop, so it must be taken
        // out before that.
        basPrintSheet::SetSheetObserver(nullptr);
        dlg.SetAnswer(nullptr);
        EXPECT_EQ(sent, c.sent) << c.mode << " " << c.from << " " << c.copies;
        EXPECT_GT(QFile(out).size(), 0);
        EXPECT_EQ(dlg.PrinterSettings().Copies, 1);  // the run makes the copies itself
    }
}

}  // namespace

namespace {

// The Part's own breaking: shorten the candidate one character at a time.
QStringList BreakOneByOne(const QString& text, int width, const QFontMetrics& metrics) {
    // The list begins with an empty entry, so the first real line has index 1.
    QStringList lines{QString()};
    QString rest = text;
    while (!rest.isEmpty()) {
        // Takes the longest beginning that is no wider than the limit. If not even one character
        // fits, the loop ends and the rest is dropped; without that break nothing would be removed
        // from the rest and the loop would never end.
        QString candidate = rest;
        while (!candidate.isEmpty() && metrics.horizontalAdvance(candidate) > width)
            candidate.chop(1);
        if (candidate.isEmpty())
            break;
        lines << candidate;
        rest.remove(0, candidate.size());
    }
    return lines;
}

TEST_F(Label, WrappedLinesAreThoseOfTheOneByOneBreaking) {
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(20);
    const QFontMetrics metrics(font);
    const QString text = QStringLiteral("電子納品 ABC あいうえおかきくけこ1234567890");
    // The widths include 0 and values just below, at and just above the 20-pixel font size, where
    // a full-width character stops or starts to fit.
    for (int width : {0, 5, 19, 20, 21, 45, 60, 137, 1000}) {
        EXPECT_EQ(basDrawRTF::BreakLines(text, width, metrics), BreakOneByOne(text, width, metrics)) << width;
    }
    EXPECT_EQ(basDrawRTF::BreakLines(QString(), 100, metrics), QStringList{QString()});
}

TEST_F(Label, StdFontRaisesOneEventPerChange) {
    CStdFont font;
    QStringList events;
    QObject::connect(&font, &CStdFont::FontChanged, [&events](const QString& name) { events << name; });
    font.SetName(QStringLiteral("ＭＳ 明朝"));
    // The same name again is no change and sends nothing, nor does Italic, which is false already.
    font.SetName(QStringLiteral("ＭＳ 明朝"));
    font.SetSIZE(10.5);
    font.SetBold(true);
    font.SetItalic(false);
    EXPECT_EQ(events, QStringList({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Bold")}));
    EXPECT_EQ(font.Weight(), 700);
    events.clear();
    // Bold follows the weight: 600 already counts as bold, but only Weight is reported.
    // SetBold(false) then sets 400 and reports only Bold.
    font.SetWeight(600);
    EXPECT_TRUE(font.Bold());
    font.SetBold(false);
    EXPECT_EQ(font.Weight(), 400);
    EXPECT_EQ(events, QStringList({QStringLiteral("Weight"), QStringLiteral("Bold")}));
}

TEST_F(Label, LineBoundsLieOneTwipOutsideTheSmallerEnd) {
    CLinePrintStyle line;
    // The arguments are x and y of one end, then of the other. Left is 100 - 1 = 99 and the width
    // 400 + 1 = 401, so the right edge is 500, the larger end itself.
    line.Move(500, 300, 100, 900);
    EXPECT_EQ(line.Left(), 99);
    EXPECT_EQ(line.Top(), 299);
    EXPECT_EQ(line.Width(), 401);
    EXPECT_EQ(line.Height(), 601);
}

}  // namespace
