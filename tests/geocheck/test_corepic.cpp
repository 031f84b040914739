// The core photographs: the photo kind, the value rules of a record, and the photo files (format,
// pixel count, date) in both modes.
#include "datacheck/engine/basXMLString.h"
#include "datacheck/geocheck/CCheckXMLCorePic.h"
#include "tests/geocheck/GeoCheckTestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

using namespace GeoTest;

namespace {

// The tests put photo records into a management file, run the checker and compare its findings,
// which use the same line form of tag, sub number, record number and code. The image files are
// written beside this path under the names the records give, or under a task folder for a check
// copy. The first letter of a photo's name matters throughout, as it decides the kind of photo and
// with it the rules and the wording.
const QString kCorePicFile = QStringLiteral("medium/BORING/PIC/COREPIC.XML");

// The extra elements go in after the depths, so adding an element that is already there makes a
// repeat. The file name is inserted as raw XML, which lets a test append a path comment to it.
QString Photo(const QString& fileName, const QString& extra = QString()) {
    return QStringLiteral("<デジタルコア写真情報><写真ファイル名>") + fileName +
           QStringLiteral("</写真ファイル名><ボーリング名>No.1</ボーリング名><ボーリング連番>1</ボーリング連番>"
                          "<コア上端深度>0.00</コア上端深度><コア下端深度>5.00</コア下端深度>") +
           extra + QStringLiteral("</デジタルコア写真情報>");
}

GeoRun RunCorePic(const QString& body, RunOptions o = {}, const QString& version = QStringLiteral("1.00")) {
    return RunChecker(std::make_unique<CCheckXMLCorePic>(), kCorePicFile,
                      Managed(QStringLiteral("corepic"), version, body), o);
}

// The findings of the record's elements only (tag 81 with a sub number).
QStringList ElementLines(const GeoRun& run) {
    // Drops "81/0/..." lines, which concern the photo file or the record as a whole, and the
    // "14/..." lines of missing files. "81/4/1/99" is kept.
    QStringList out;
    for (const QString& line : run.lines)
        if (line.startsWith("81/") && !line.startsWith("81/0/"))
            out.append(line);
    return out;
}

class CorePic : public GeoFixture {};

TEST_F(CorePic, CleanFileAndRecord) {
    // The image is tiny, but the pixel count is checked only when its switch is set, as in
    // PhotoFormatAndPixels.
    WriteImage("medium/BORING/PIC/C0010001.JPG", 40, 30, "JPG");
    // The attribute section holds an element of no known name and still gives no finding, so its
    // contents are not checked.
    const GeoRun run =
        RunCorePic(QStringLiteral("<属性情報><x/></属性情報>") +
                   Photo("C0010001.JPG", "<撮影年月日>2004-07-01</撮影年月日><撮影時間>09:30</撮影時間>"));
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.lines, QStringList());
    const auto record = run.checker->CorePicInfoDts()->Item(QStringLiteral("K1"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->FileName, "C0010001.JPG");
    EXPECT_EQ(record->DownDepth, "5.00");
    EXPECT_EQ(record->ShootTime, "09:30");
}

TEST_F(CorePic, ValueRules) {
    Set("xmlchkd", "CPDateCheck", "1");
    RunOptions o;
    o.begin = 20040601;
    o.end = 20050331;
    struct Case {
        const char* element;
        const char* text;
        QStringList lines;  // beyond the string rule's, which the class decides
    };
    const QString depth = QStringLiteral("小数点以下が2桁で記入されていません。");
    // The dates sit on the edges of the period: 2004-06-01 is its first day and passes, 2005-04-01
    // is one day past its end. A day that does not exist, such as 2004-02-30, gets the same
    // finding as one outside the period. The time needs two digits for the hour, so 9:30 fails.
    const Case cases[] = {
        {"コア上端深度", "12.50", {}},
        {"コア上端深度", "5", {"81/4/1/99 " + depth}},
        {"コア上端深度", "5.0", {"81/4/1/99 " + depth}},
        {"撮影時間", "09:30", {}},
        {"撮影時間", "9:30", {"81/7/1/99 撮影時間の書式が不正です。"}},
        {"撮影時間", " 9:30", {"81/7/1/99 撮影時間の書式が不正です。"}},  // the layer trims the text
        {"撮影年月日", "2004-06-01", {}},
        {"撮影年月日", "2005-04-01", {"81/6/1/99 撮影年月日が履行期間内に収まっていません。"}},
        {"撮影年月日", "2004-02-30", {"81/6/1/99 撮影年月日が履行期間内に収まっていません。"}},
        {"撮影年月日", "yesterday", {"81/6/1/99 撮影年月日が履行期間内に収まっていません。"}},
    };
    for (const Case& c : cases) {
        const QString element = QString::fromUtf8(c.element);
        // The depth replaces the clean one; the other elements are added.
        QString body =
            Photo(QString(), QStringLiteral("<") + element + ">" + QString::fromUtf8(c.text) + "</" + element + ">");
        // The clean depth has to go, or the added one would be reported as a repeat. A case with
        // the text 0.00 would lose both elements here.
        if (element == QStringLiteral("コア上端深度"))
            body.replace(QStringLiteral("<コア上端深度>0.00</コア上端深度>"), QString());
        QStringList lines = ElementLines(RunCorePic(body, o));
        lines.removeIf([](const QString& l) { return !l.contains("/99 "); });
        // The record is built without a file name, so findings on sub number 1 come from that and
        // not from the case.
        lines.removeIf([](const QString& l) { return l.startsWith("81/1/"); });
        EXPECT_EQ(lines, c.lines) << c.element << " " << c.text;
    }
}

TEST_F(CorePic, AnEarlierDateDoesNotCoverALaterBadOne) {
    Set("xmlchkd", "CPDateCheck", "1");
    RunOptions o;
    o.begin = 20040601;
    o.end = 20050331;
    const GeoRun run =
        RunCorePic(Photo("C1.JPG", "<撮影年月日>2004-07-01</撮影年月日><撮影年月日>2004/13/01</撮影年月日>"), o);
    // Each date is judged as it is read, so the bad second one is reported although the first was
    // good. The repeat follows afterwards, from the count.
    EXPECT_EQ(Grep(run.lines, "撮影年月日"), QStringList({"81/6/1/99 撮影年月日が履行期間内に収まっていません。",
                                                          "81/6/1/99 '撮影年月日' タグが重複しています。"}));
}

TEST_F(CorePic, KindDecidesWhichShootingElementsAreRequired) {
    Set("xmlchkd", "CPShootDate", "1");
    Set("xmlchkd", "CPShootPlace", "1");
    const QString missing = QStringLiteral("81/6/1/99 '撮影年月日' が見つかりません。");
    // The capital C makes this a core photo, which has to give the date and the place of shooting
    // once their flags are set.
    EXPECT_EQ(Grep(RunCorePic(Photo("C0010001.JPG")).lines, "撮影"),
              QStringList({"81/6/1/99 '撮影年月日' が見つかりません。", "81/9/1/99 '撮影箇所' が見つかりません。"}));
    // A lower-case c, or no file name at all: an arranged result, whose shooting elements are free.
    EXPECT_EQ(Grep(RunCorePic(Photo("c0010001.JPG")).lines, "撮影"), QStringList());
    EXPECT_EQ(
        Grep(RunCorePic(QStringLiteral("<デジタルコア写真情報><ボーリング名>a</ボーリング名></デジタルコア写真情報>"))
                 .lines,
             "撮影"),
        QStringList());
    // An empty date of a core photo is "not entered" when required.
    EXPECT_EQ(Grep(RunCorePic(Photo("C0010001.JPG", "<撮影年月日/>")).lines, "/6/"),
              QStringList({"81/6/1/1 " + basXMLString::GetErrorMessage(1)}));
}

// 1600 by 1250 is 2,000,000 pixels and passes; 1600 by 1200 is 1,920,000 and is too few. The third
// file is PNG data under a JPG name, which shows that the format is read from the contents and not
// from the extension.
TEST_F(CorePic, PhotoFormatAndPixels) {
    Set("xmlchkd", "CPCpixelCheck", "1");
    WriteImage("medium/BORING/PIC/C0000001.JPG", 1600, 1250, "JPG");
    WriteImage("medium/BORING/PIC/C0000002.JPG", 1600, 1200, "JPG");
    WriteImage("medium/BORING/PIC/C0000003.JPG", 1600, 1250, "PNG");
    WriteImage("medium/BORING/PIC/R0000001.JPG", 10, 10, "JPG");  // arranged results: their own switch, off
    const GeoRun run =
        RunCorePic(Photo("C0000001.JPG") + Photo("C0000002.JPG") + Photo("C0000003.JPG") + Photo("R0000001.JPG"));
    EXPECT_EQ(run.lines, QStringList({"81/0/2/99 デジタルコア写真ファイル[C0000002.JPG]の画素数が足りていません。",
                                      "81/0/3/99 デジタルコア写真ファイル[C0000003.JPG]は PNG 形式 "
                                      "ファイルのため、基準案に準拠していません。"}));
}

TEST_F(CorePic, MissingPhotosInBothModes) {
    PromptScript prompt;
    // The first answer covers one file only, so the second file is asked about again. The second
    // answer covers the rest, and C2.JPG is reported without a prompt.
    prompt.answers = {mdlAppCommon::ReplaceDiskAnswer::Ignore, mdlAppCommon::ReplaceDiskAnswer::IgnoreAll};
    prompt.Install();
    GeoRun run = RunCorePic(Photo("C1.JPG") + Photo("R1.JPG") + Photo("C2.JPG"));
    EXPECT_EQ(prompt.asked, 2);
    EXPECT_EQ(run.lines, QStringList({"14/0/0/99 デジタルコア写真ファイル[C1.JPG]が見つかりません。",
                                      "14/0/0/99 デジタルコア写真整理結果ファイル[R1.JPG]が見つかりません。",
                                      "14/0/0/99 デジタルコア写真ファイル[C2.JPG]が見つかりません。"}));

    // A check copy: the comment's path is looked up as written, without a prompt; the kind is the
    // written name's, and the findings name the file as the medium does (not the copy's full path).
    WriteImage("task/BORING/PIC/C1.JPG", 40, 30, "PNG");
    const QString source = DvTest::TempDir() + "/task/BORING/PIC/C1.JPG";
    RunOptions o;
    o.wizard = false;
    prompt.asked = 0;
    // The three records are a path that exists, a path that does not, and no path at all. The last
    // one gives no finding, so in this mode a file without a path comment is not looked for.
    run = RunCorePic(Photo("C1.JPG<!--" + source + "-->") + Photo("C9.JPG<!--/nowhere/C9.JPG-->") + Photo("C8.JPG"), o);
    EXPECT_EQ(prompt.asked, 0);
    EXPECT_EQ(run.lines, QStringList({"81/0/1/99 デジタルコア写真ファイル[C1.JPG]は PNG 形式 "
                                      "ファイルのため、基準案に準拠していません。",
                                      "14/0/0/99 デジタルコア写真ファイル[C9.JPG]が見つかりません。"}));
}

TEST_F(CorePic, CancelledPromptStopsTheRun) {
    PromptScript prompt;
    prompt.answers = {mdlAppCommon::ReplaceDiskAnswer::Cancel};
    prompt.Install();
    const GeoRun run = RunCorePic(Photo("C1.JPG") + Photo("C2.JPG"));
    EXPECT_FALSE(run.result);
    // The second photo has no line, so the cancel ends the lookup at once. The note about stopping
    // is part of the same finding.
    EXPECT_EQ(run.lines,
              QStringList({"14/0/0/99 デジタルコア写真ファイル[C1.JPG]が見つかりません。読み込みを中止しました。"}));
}

}  // namespace
