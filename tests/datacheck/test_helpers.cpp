/*
 * Checks the helpers of the data check: digit and code lookups, the prompt for a missing file,
 * small dialogs, image reading and bit operations. Dialogs are driven by clicking their buttons in
 * code, and questions to the user are answered by functions installed beforehand. Those functions
 * and the lead control outlast a single test, so a test that uses one takes it away at its end.
 * For JPEG headers Qt's own reader gives the expected result, and ImageControl has to agree with
 * it.
 */
#include "datacheck/engine/ImageControl.h"
#include "common/CSHBF.h"
#include "tests/datacheck/DataCheckTestUtil.h"
#include "datacheck/engine/basMacroWindef.h"
#include "datacheck/engine/basPxlCheck.h"
#include "datacheck/engine/frmFileNoMsg.h"
#include "datacheck/engine/frmReplaceDiskEx.h"
#include "datacheck/engine/frmSelectSave.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/engine/mdlMain.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace DvDCD2;

using namespace mdlAppCommon;

TEST(CheckHelpers, DigitCountersAndCodeLists) {
    // The count takes in every character before the last dot: "1.2.3" gives 3, for "1.2". Without
    // a dot the result is 0, not the length.
    EXPECT_EQ(CountIntegerDigits("12.345"), 2);
    EXPECT_EQ(CountIntegerDigits("123"), 0);
    EXPECT_EQ(CountIntegerDigits("1.2.3"), 3);
    EXPECT_EQ(CountDecimalPlaces("12.345"), 3);
    EXPECT_EQ(CountDecimalPlaces("123"), 0);
    EXPECT_EQ(CountDecimalPlaces("123."), 0);
    EXPECT_EQ(CountDecimalPlaces("1.2.3"), 1);
    EXPECT_EQ(CountDecimalPlaces(""), 0);
    EXPECT_TRUE(IsInCodeList("2", "1#2#3"));
    EXPECT_FALSE(IsInCodeList("4", "1#2#3"));
    EXPECT_FALSE(IsInCodeList(" 2", "1#2#3"));
    EXPECT_FALSE(IsInCodeList("", ""));
    // With a comma as separator the list holds "1" and "2#3"; the default separator # is then an
    // ordinary character.
    EXPECT_TRUE(IsInCodeList("2#3", "1,2#3", ","));
    EXPECT_FALSE(IsInCodeList("2", "1,2#3", ","));
}

TEST(CheckHelpers, TestCodesToDataSheetKinds) {
    // Kind 0 is an ordinary result (A1202), so failure is told by negative values. The two differ:
    // B0811 gives -1, while A9999, an empty code and the lower-case a1202 give -2.
    const struct {
        const char* code;
        qint32 kind;
    } cases[] = {{"B0523", 21}, {"B0122", 1},  {"A1202", 0}, {"A1211", 32}, {"B0811", -1},
                 {"99999", -1}, {"A9999", -2}, {"", -2},     {"a1202", -2}};
    for (const auto& c : cases)
        EXPECT_EQ(GetDataSheetKind(c.code), c.kind) << c.code;
    EXPECT_EQ(GetTestName("B0811"), QString());
    EXPECT_EQ(GetTestName("B0543"),
              QStringLiteral("土の変形特性を求めるための中空円筒供試体による繰返しねじりせん断試験"));
    EXPECT_EQ(DataSheetCheckerClass(26), QStringLiteral("CCheckXMLB0542"));
    for (qint32 kind : {-1, -2, 33})
        EXPECT_FALSE(CreateDataSheetChecker(kind)) << kind;
}

TEST(CheckHelpers, PromptReplaceDiskAsksUntilAnswered) {
    DvTest::WriteFile("disc2/INDEX_D.XML", "x");
    const QString moved = DvTest::TempDir() + "/disc2";
    QList<ReplaceDiskRequest> asked;
    QList<ReplaceDiskAnswer> answers;
    // Answers are used up from the front and takeFirst needs a non-empty list, so each case has to
    // queue as many answers as the prompt will ask for.
    SetReplaceDiskProvider([&](const ReplaceDiskRequest& r) {
        asked.append(r);
        return answers.takeFirst();
    });

    // A folder chosen in the dialog is completed with the file name.
    QString path = DvTest::TempDir() + "/disc1/INDEX_D.XML";
    // The first folder does not hold the file, so the prompt comes back; the second does, and path
    // is rewritten to the full name there. Hence two requests for one call.
    answers = {{ReplaceDiskAnswer::Resume, DvTest::TempDir() + "/nowhere"}, {ReplaceDiskAnswer::Resume, moved}};
    EXPECT_EQ(PromptReplaceDisk(path, nullptr, false), 1);
    EXPECT_EQ(path, moved + "/INDEX_D.XML");
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(
        asked[0].Message,
        QStringLiteral("が見つかりませんでした。\r\nこのファイルがあるフォルダを指定して「続行」を選択して下さい。"
                       "\r\n\r\n「無視」を選択するとこのファイルの読み込みを行いません。"));
    EXPECT_FALSE(asked[0].UseIgnoreAll);

    path = DvTest::TempDir() + "/x/A.PDF";
    answers = {{ReplaceDiskAnswer::Ignore, {}}};
    // The result tells the caller what was chosen: 1 for a file found, 2 to skip this file, 3 to
    // skip all, 0 for a cancel.
    EXPECT_EQ(PromptReplaceDisk(path, nullptr, true), 2);
    answers = {{ReplaceDiskAnswer::IgnoreAll, {}}};
    EXPECT_EQ(PromptReplaceDisk(path, nullptr, true), 3);

    // A cancel asks the owner; "go on" brings the prompt back.
    DcTest::RecordingOwner owner;
    // Question 1 is answered with false, which brings the prompt back, and question 2 with true,
    // which lets the cancel stand: two cancels queued, two questions asked, result 0.
    owner.answer = [](int n) { return n == 2; };
    answers = {{ReplaceDiskAnswer::Cancel, {}}, {ReplaceDiskAnswer::Cancel, {}}};
    EXPECT_EQ(PromptReplaceDisk(path, &owner, true), 0);
    EXPECT_EQ(owner.questions, 2);
    // The provider holds references to asked and answers, so it has to go before they do.
    SetReplaceDiskProvider(nullptr);
}

TEST(CheckHelpers, CancelPressesTheOwnersCancelButton) {
    struct FormOwner : DcTest::RecordingOwner {
        QWidget form;
        QWidget* OwnerForm() override { return &form; }
    } owner;
    auto* cancel = new QPushButton(&owner.form);
    cancel->setObjectName("cmdCancel");
    int pressed = 0;
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++pressed; });
    owner.answer = [](int) { return true; };
    SetReplaceDiskProvider([](const ReplaceDiskRequest& r) {
        // EXPECT is needed here: ASSERT returns without a value and would not compile in a lambda
        // that returns an answer.
        EXPECT_NE(r.Owner, nullptr);
        return ReplaceDiskAnswer{ReplaceDiskAnswer::Cancel, {}};
    });
    QString path = DvTest::TempDir() + "/gone.xml";
    EXPECT_EQ(PromptReplaceDisk(path, &owner, false), 0);
    EXPECT_EQ(pressed, 1);
    SetReplaceDiskProvider(nullptr);
}

TEST(SmallDialogs, ReplaceDiskButtonsAndFlags) {
    frmReplaceDiskEx dialog;
    EXPECT_FALSE(dialog.Cancel());
    EXPECT_FALSE(dialog.Ignore());
    EXPECT_FALSE(dialog.IgnoreAll());
    dialog.SetUseIgnoreAll(false);
    // isVisibleTo asks whether the button would appear if the dialog were shown; isVisible would
    // be false before show() whatever the setting.
    EXPECT_FALSE(dialog.cmdIgnoreAll->isVisibleTo(&dialog));
    const float tpp = ImageControl::TwipsPerPixel(true);
    // Positions are stated in twips while x() is in whole pixels, so the tolerance is one pixel.
    // The buttons stand 1290 twips apart (4920, 6210, 7500); with the ignore-all button shown,
    // Resume moves one such step left to 3630.
    EXPECT_NEAR(dialog.cmdResume->x() * tpp, 4920, tpp);
    EXPECT_NEAR(dialog.cmdIgnore->x() * tpp, 6210, tpp);
    EXPECT_NEAR(dialog.cmdCancel->x() * tpp, 7500, tpp);
    dialog.SetUseIgnoreAll(true);
    EXPECT_TRUE(dialog.cmdIgnoreAll->isVisibleTo(&dialog));
    EXPECT_NEAR(dialog.cmdResume->x() * tpp, 3630, tpp);

    dialog.SetPath("/media/cd/INDEX_D.XML");
    EXPECT_EQ(dialog.txtFileMsg->text(), QStringLiteral("/media/cd/INDEX_D.XML"));
    dialog.txtPath->clear();
    dialog.cmdResume->click();
    EXPECT_EQ(dialog.Path(), QString());
    EXPECT_FALSE(dialog.Cancel());
    dialog.cmdCancel->click();
    EXPECT_TRUE(dialog.Cancel());
    EXPECT_FALSE(dialog.Ignore());
    // The last button pressed decides: its flag is set and the one from the press before is
    // cleared.
    dialog.cmdIgnoreAll->click();
    EXPECT_TRUE(dialog.IgnoreAll());
    EXPECT_FALSE(dialog.Cancel());

    dialog.show();
    dialog.SetCancel(false);
    dialog.close();  // a close by the program goes through and is no cancel
    EXPECT_FALSE(dialog.Cancel());
    EXPECT_FALSE(dialog.isVisible());

    CSHBF::SetAnswerer([](const CSHBF::Request&) { return QString(); });
    dialog.txtPath->setText("/keep");
    dialog.cmdFolder->click();
    EXPECT_EQ(dialog.Path(), QStringLiteral("/keep"));
    // Adding to StartPath shows that the folder dialog starts at the path typed in the box: /keep
    // becomes /keep/sub.
    CSHBF::SetAnswerer([](const CSHBF::Request& r) { return r.StartPath + "/sub"; });
    dialog.cmdFolder->click();
    EXPECT_EQ(dialog.Path(), QStringLiteral("/keep/sub"));
    EXPECT_EQ(CSHBF::Log().last().Flags, 65);
    EXPECT_TRUE(CSHBF::Log().last().Option);
    CSHBF::ClearAnswerer();
}

TEST(SmallDialogs, SelectSaveAndRetryPrompt) {
    frmSelectSave save;
    save.optAllList->setChecked(true);
    save.cmdOK->click();
    EXPECT_TRUE(save.Edit());
    EXPECT_EQ(save.SaveType(), 1);
    // Edit tells whether the dialog was confirmed, so a cancel turns it back to false even after
    // an earlier OK.
    save.cmdCancel->click();
    EXPECT_FALSE(save.Edit());

    frmFileNoMsg retry;
    EXPECT_FALSE(retry.pbIgnore());
    retry.cmdIgnoreAll->click();
    EXPECT_TRUE(retry.pbIgnoreAll());
    EXPECT_FALSE(retry.pbIgnore());
    retry.cmdRetry->click();
    EXPECT_FALSE(retry.pbIgnoreAll());
    EXPECT_EQ(retry.windowTitle(), QStringLiteral("提出データ チェック ウィザード"));
}

TEST(PictureChecks, FormatNameAndPixelCountFromTheImage) {
    // 1600 x 1200 is 1,920,000 pixels; GetPixelCount answers in units of ten thousand, hence 192.
    QImage image(1600, 1200, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString jpeg = DvTest::TempDir() + "/P0000001.JPG";
    ASSERT_TRUE(image.save(jpeg, "JPEG"));
    const QString png = DvTest::TempDir() + "/named.jpg";  // a PNG under a JPEG name
    ASSERT_TRUE(image.save(png, "PNG"));

    ImageControl* control = mdlMain::GetLeadControl();
    EXPECT_EQ(control, mdlMain::GetLeadControl());
    EXPECT_EQ(basPxlCheck::GetPixelCount(control), 0);
    ASSERT_TRUE(control->Load(jpeg));
    EXPECT_DOUBLE_EQ(basPxlCheck::GetPixelCount(control), 192);
    EXPECT_EQ(basPxlCheck::GetImageFormatName(control->InfoFormat()), QStringLiteral("JPEG 形式"));
    // In twips mode the size has to be converted back to pixels, which may leave a rounding error;
    // hence NEAR instead of an exact comparison.
    control->SetScaleMode(ImageControl::ScaleTwips);
    EXPECT_NEAR(basPxlCheck::GetPixelCount(control), 192, 0.01);
    // This mode gives no count at all, so pixel mode is put back before the next load.
    control->SetScaleMode(2);
    EXPECT_EQ(basPxlCheck::GetPixelCount(control), 0);
    control->SetScaleMode(ImageControl::ScalePixels);
    ASSERT_TRUE(control->Load(png));
    EXPECT_EQ(basPxlCheck::GetImageFormatName(control->InfoFormat()), QStringLiteral("PNG 形式"));
    control->SetBitmap(0);
    EXPECT_EQ(basPxlCheck::GetPixelCount(control), 0);
    DvTest::WriteFile("bad.jpg", "not an image");
    EXPECT_FALSE(control->Load(DvTest::TempDir() + "/bad.jpg"));
    EXPECT_EQ(basPxlCheck::GetImageFormatName(4), QString());
    EXPECT_EQ(basPxlCheck::GetImageFormatName(17), QStringLiteral("TIFF 形式 (LZW 圧縮)"));
    mdlMain::UnloadLeadForm();
}

namespace {

QByteArray JpegBytes(QImage::Format format, bool progressive, const QString& comment = QString()) {
    QImage image(40, 30, format);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    if (!comment.isEmpty())
        writer.setText(QStringLiteral("Description"), comment);
    writer.write(image);
    return bytes;
}

// The offset of a marker's first byte; -1 when the bytes hold none.
qsizetype MarkerAt(const QByteArray& bytes, uchar marker) {
    // The first match counts. Compressed scan data cannot give a false one, since JPEG writes a
    // 0x00 after each 0xFF data byte there.
    return bytes.indexOf(QByteArray("\xFF", 1) + char(marker));
}

}  // namespace

// The size read from a JPEG's header is the image reader's for every header, well-formed or not.
TEST(PictureChecks, JpegSizeFromItsHeaderAsTheReaderSeesIt) {
    const QByteArray color = JpegBytes(QImage::Format_RGB32, false);
    const qsizetype sof = MarkerAt(color, 0xC0);
    const qsizetype sos = MarkerAt(color, 0xDA);
    const qsizetype dqt = MarkerAt(color, 0xDB);
    const qsizetype dht = MarkerAt(color, 0xC4);
    // A marker not found gives -1, and the edits below would then hit the wrong bytes or fall
    // outside the array.
    ASSERT_GT(sof, 0);
    ASSERT_GT(sos, sof);
    ASSERT_GT(dqt, 0);
    ASSERT_GT(dht, 0);
    auto changed = [&](qsizetype at, char value) {
        QByteArray bytes = color;
        bytes[at] = value;
        return bytes;
    };
    auto inserted = [&](qsizetype at, const QByteArray& more) { return QByteArray(color).insert(at, more); };
    // Offsets run from the marker's 0xFF; bytes 2 and 3 hold the segment length. In the frame,
    // byte 4 is the sample depth, 5 and 6 the height, 7 and 8 the width, 11 the first component's
    // sampling factors, where 0x01 makes the horizontal one 0. Byte 4 of a table segment carries
    // the table number, at most 3, and byte 5 of the scan names its first component. A colour scan
    // header takes 14 bytes: marker 2, length 2, count 1, three components of 2, and 3 closing
    // bytes.
    const struct {
        const char* name;
        QByteArray bytes;
        bool readable;
    } cases[] = {
        {"baseline colour", color, true},
        {"grey", JpegBytes(QImage::Format_Grayscale8, false), true},
        {"progressive", JpegBytes(QImage::Format_RGB32, true), true},
        {"with a comment", JpegBytes(QImage::Format_RGB32, false, QStringLiteral("写真")), true},
        {"width 65535", changed(sof + 7, char(0xFF)).replace(sof + 8, 1, "\xFF"), false},
        {"bytes between segments", inserted(sos, QByteArray("\x00\x00", 2)), true},
        {"fill bytes before a marker", inserted(sos, QByteArray("\xFF\xFF", 2)), true},
        {"restart interval", inserted(sos, QByteArray("\xFF\xDD\x00\x04\x00\x10", 6)), true},
        {"cut before the scan", color.left(sos), false},
        {"cut inside the frame", color.left(sof + 6), false},
        {"height 0", changed(sof + 5, 0).replace(sof + 6, 1, QByteArray(1, 0)), false},
        {"12-bit samples", changed(sof + 4, 12), false},
        {"frame length wrong", changed(sof + 3, char(color[sof + 3] + 1)), false},
        {"sampling factor 0", changed(sof + 11, 0x01), false},
        {"quantization table 5", changed(dqt + 4, 0x05), false},
        {"Huffman table 7", changed(dht + 4, 0x07), false},
        {"scan of an unknown component", changed(sos + 5, 0x7F), false},
        {"scan before the frame", inserted(sof, color.mid(sos, 14)), false},
        {"second frame", inserted(sos, color.mid(sof, 2 + ((uchar(color[sof + 2]) << 8) | uchar(color[sof + 3])))),
         false},
        {"no start of image", changed(1, 0), false},
    };
    ImageControl control;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = DvTest::WriteFile(QStringLiteral("header.jpg"), c.bytes);
        QImageReader reader(path, "jpeg");
        // A reader that cannot take the file leaves a default QSize, which is invalid and here
        // means that Load must fail too.
        const QSize expected = reader.canRead() ? reader.size() : QSize();
        // The table reaches both answers of the reader.
        EXPECT_EQ(expected.isValid(), c.readable);
        const bool loaded = control.Load(path);
        EXPECT_EQ(loaded, expected.isValid());
        if (loaded) {
            EXPECT_EQ(control.BitmapWidth(), expected.width());
            EXPECT_EQ(control.BitmapHeight(), expected.height());
            EXPECT_EQ(control.InfoFormat(), ImageControl::FormatCodeOf("jpeg"));
        }
    }
}

// A head read before (on any thread) loads as the file does alone.
TEST(PictureChecks, HeadsReadBeforeLoadAsEachFileDoes) {
    const QByteArray jpeg = JpegBytes(QImage::Format_RGB32, false);
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::gray);
    ASSERT_TRUE(image.save(DvTest::TempDir() + "/png.jpg", "PNG"));
    DvTest::WriteFile("ok.jpg", jpeg);
    // Bytes between segments: the reader takes the file, the header walk leaves it to the reader.
    DvTest::WriteFile("gap.jpg", QByteArray(jpeg).insert(MarkerAt(jpeg, 0xDA), QByteArray(2, 0)));
    DvTest::WriteFile("text.jpg", "not an image");
    DvTest::WriteFile("folder.jpg/x", "x");
    // A pipe without a writer: a plain open for reading would block, so ReadHead and Load both
    // have to turn it away without waiting.
    ASSERT_EQ(::mkfifo(QFile::encodeName(DvTest::TempDir() + "/pipe.jpg").constData(), 0600), 0);
    // The order matters: the first three load and the rest do not, which the index check in the
    // loop below relies on. folder.jpg is a directory, and none.jpg is never created.
    const QStringList kinds = {"ok.jpg", "png.jpg", "gap.jpg", "text.jpg", "folder.jpg", "pipe.jpg", "none.jpg"};
    QStringList paths;
    QList<ImageHead> heads;
    for (const QString& kind : kinds) {
        paths.append(DvTest::TempDir() + "/" + kind);
        heads.append(ImageControl::ReadHead(paths.last()));
    }
    for (int i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        ImageControl alone;
        ImageControl fromHead;
        const bool loaded = alone.Load(paths[i]);
        // Files that fail are compared as well: their heads have to lead to the same refusal,
        // format and size as loading by path alone.
        ASSERT_EQ(fromHead.Load(paths[i], heads[i]), loaded);
        EXPECT_EQ(loaded, i % kinds.size() <= 2);
        EXPECT_EQ(fromHead.InfoFormat(), alone.InfoFormat());
        EXPECT_EQ(fromHead.BitmapWidth(), alone.BitmapWidth());
        EXPECT_EQ(fromHead.BitmapHeight(), alone.BitmapHeight());
    }
}

TEST(SmallRoutines, BitsAndWords) {
    qint32 value = 9;
    // The second argument is a mask: 9 is 1001 in binary and loses its lowest bit. A second call
    // changes nothing, where a toggle would give 9 back.
    mdlMain::ClearBit(value, 1);
    EXPECT_EQ(value, 8);
    mdlMain::ClearBit(value, 1);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(basMacroWindef::HiWord(0x12345678), 0x1234);
    // The low word is read as a signed 16-bit number, so 0x8000 becomes -32768.
    EXPECT_EQ(basMacroWindef::LoWord(0x00018000), -32768);
    EXPECT_EQ(basMacroWindef::MakeWord(0x34, 0x12), 0x1234);
    // The low word comes first. -1 is cut to 0xFFFF, so its sign does not spill over the high word
    // 1.
    EXPECT_EQ(basMacroWindef::MakeLong(-1, 1), 0x0001FFFF);
    EXPECT_EQ(basMacroWindef::HiByte(0x1234), 0x12);
    EXPECT_EQ(basMacroWindef::LoByte(0x1234), 0x34);
}
