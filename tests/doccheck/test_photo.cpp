#include "datacheck/doccheck/CCheckXMLPhoto2.h"
#include "datacheck/doccheck/CCheckXMLPhoto3.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "tests/doccheck/DocCheckTestUtil.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace DocTest;

namespace {

const QString kBase3 =
    QStringLiteral("<基礎情報><写真フォルダ名>PHOTO/PIC</写真フォルダ名><参考図フォルダ名>PHOTO/DRA</参考図フォルダ名>"
                   "<適用要領基準>土木200406-01</適用要領基準></基礎情報>");

QString Record3(const QString& serial, const QString& file, const QString& extra = QString()) {
    return QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>") + serial +
           QStringLiteral("</シリアル番号><写真ファイル名>") + file +
           QStringLiteral(
               "</写真ファイル名><メディア番号>1</メディア番号></写真ファイル情報><撮影工種区分>"
               "<写真-大分類>工事</写真-大分類><写真区分>施工状況写真</写真区分><写真タイトル>施工状況</写真タイトル>"
               "</撮影工種区分>") +
           extra + QStringLiteral("</写真情報>");
}

void WriteImage(const QString& relative, int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::gray);
    const QString path = DvTest::TempDir() + "/" + relative;
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(image.save(path, format));
}

struct PhotoRun {
    bool result = false;
    QStringList lines;
    std::unique_ptr<CCheckXMLPhoto> checker;
};

PhotoRun RunPhoto(std::unique_ptr<CCheckXMLPhoto> checker, const QString& xml, qint32 code, bool wizard = false) {
    PhotoRun run;
    auto logs = std::make_shared<CErrorLogs>();
    checker->SetPhotoFile(Write("medium/PHOTO/PHOTO.XML", xml));
    checker->SetIgnoreAll(false);
    checker->SetErrorLogs(logs);
    checker->SetCheckWizard(wizard);
    checker->SetStandardType(code);
    run.result = checker->CheckXML();
    run.lines = Lines(*logs);
    run.checker = std::move(checker);
    return run;
}

class Photo : public ::testing::Test {
protected:
    void TearDown() override { mdlAppCommon::SetReplaceDiskProvider(nullptr); }
};

TEST_F(Photo, CleanFileOfThe03Edition) {
    WriteImage("medium/PHOTO/PIC/P0000001.JPG", 100, 80, "JPG");
    const PhotoRun run =
        RunPhoto(std::make_unique<CCheckXMLPhoto3>(), Xml("photodata", kBase3 + Record3("1", "P0000001.JPG"), "03"), 5);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.lines, QStringList());
    ASSERT_EQ(run.checker->PicInfoDt()->Count(), 1);
    EXPECT_EQ(run.checker->NeedMediaCount(), 1);
}

TEST_F(Photo, EditionTests) {
    const QString xml = Xml("photodata", kBase3 + Record3("1", "P0000001.JPG"), "03");
    PhotoRun run = RunPhoto(std::make_unique<CCheckXMLPhoto2>(), xml, 1);
    EXPECT_FALSE(run.result);
    EXPECT_TRUE(run.lines.isEmpty());
    run = RunPhoto(std::make_unique<CCheckXMLPhoto3>(), xml, 2);
    EXPECT_FALSE(run.result);
    EXPECT_TRUE(StartWith(run.lines, {"4/0/0/99 チェックが中断されました。"}));
    run =
        RunPhoto(std::make_unique<CCheckXMLPhoto3>(), Xml("photodata", kBase3 + Record3("1", "P0000001.JPG"), "04"), 9);
    EXPECT_TRUE(run.result);
    // An unreadable file ends the check with a finding that says so (besides the box).
    run = RunPhoto(std::make_unique<CCheckXMLPhoto2>(), "<photodata", 1);
    EXPECT_FALSE(run.result);
    EXPECT_TRUE(StartWith(run.lines, {"4/0/0/99 写真管理ファイル[PHOTO.XML]を読み込めませんでした。"}));
    run = RunPhoto(std::make_unique<CCheckXMLPhoto3>(), "<photodata", 5);
    EXPECT_TRUE(StartWith(run.lines, {"4/0/0/99 写真管理ファイル[PHOTO.XML]を読み込めませんでした。",
                                      "4/0/0/99 チェックが中断されました。"}));
}

// The records are checked as the file is read: a file found unreadable after thousands of faulty
// records (over several blocks of the read) still ends the check with that finding alone, as when the
// file was read whole first; so does one of another edition.
TEST_F(Photo, AFileUnreadableAtItsEndGivesThatFindingAlone) {
    QString body = kBase3;
    for (int i = 1; i <= 3000; ++i)
        body += Record3(QStringLiteral("0%1").arg(i % 100), QStringLiteral("p%1.jpg").arg(i));
    const QString broken = Xml("photodata", body + QStringLiteral("<写真情報>"), "03");
    const QStringList unreadable = {"4/0/0/99 写真管理ファイル[PHOTO.XML]を読み込めませんでした。",
                                    "4/0/0/99 チェックが中断されました。"};
    PhotoRun run = RunPhoto(std::make_unique<CCheckXMLPhoto3>(), broken, 5);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.lines.size(), 2);
    EXPECT_TRUE(StartWith(run.lines, unreadable)) << run.lines.join('\n').left(500).toStdString();
    EXPECT_FALSE(run.checker->PicInfoDt());
    EXPECT_EQ(run.checker->NeedMediaCount(), 0);
    run = RunPhoto(std::make_unique<CCheckXMLPhoto3>(),
                   QString(broken).replace("DTD_version=\"03\"", "DTD_version=\"02\""), 5);
    EXPECT_EQ(run.lines.size(), 2);
    EXPECT_TRUE(StartWith(run.lines, unreadable));
    // Whole, the same file gives its records' findings.
    run = RunPhoto(std::make_unique<CCheckXMLPhoto3>(), Xml("photodata", body, "03"), 5);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(Grep(run.lines, "シリアル番号の先頭に '0'").size(), 3000);
    EXPECT_EQ(run.checker->PicInfoDt()->Count(), 3000);
}

// A check made while the run still learns whether the file loads asks, read through or found
// unreadable, whether its edition stands, and tells what its read found; refused, it leaves nothing
// (no finding, no box, no records).
TEST_F(Photo, ACheckWhoseEditionDoesNotStandLeavesNothing) {
    WriteImage("medium/PHOTO/PIC/P0000001.JPG", 100, 80, "JPG");
    const QString whole = Xml("photodata", kBase3 + Record3("01", "P0000001.JPG"), "03");
    const QString broken = Xml("photodata", kBase3 + Record3("01", "P0000001.JPG") + "<写真情報>", "03");
    for (const QString& xml : {whole, broken}) {
        for (const bool stands : {false, true}) {
            auto checker = std::make_unique<CCheckXMLPhoto3>();
            int asked = 0;
            std::optional<bool> told;
            checker->SetEditionStands([&asked, &told, stands](std::optional<bool> loads) {
                ++asked;
                told = loads;
                return stands;
            });
            const qsizetype boxesBefore = DvTest::ShownMessages().size();
            const PhotoRun run = RunPhoto(std::move(checker), xml, 5);
            const PhotoRun plain = RunPhoto(std::make_unique<CCheckXMLPhoto3>(), xml, 5);
            const qsizetype boxes = DvTest::ShownMessages().size() - boxesBefore;
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(told, std::optional<bool>(xml == whole));  // what the read found
            EXPECT_EQ(run.checker->EditionRefused(), !stands);
            if (stands) {
                EXPECT_EQ(run.result, plain.result);
                EXPECT_EQ(run.lines, plain.lines);
                EXPECT_EQ(boxes, xml == broken ? 2 : 0);
            } else {
                EXPECT_FALSE(run.result);
                EXPECT_EQ(run.lines, QStringList());
                EXPECT_FALSE(run.checker->PicInfoDt());
                EXPECT_EQ(run.checker->NeedMediaCount(), 0);
                EXPECT_EQ(boxes, xml == broken ? 1 : 0);  // the plain run's alone
            }
        }
    }
}

// A file the records name twice, in letters of another case (ASCII or full-width), is listed and
// looked for once; names that differ otherwise are each looked for.
TEST_F(Photo, AFileNamedTwiceInAnotherCaseIsLookedForOnce) {
    const QString body = kBase3 + Record3("1", "missing.jpg") + Record3("2", "MISSING.JPG") +
                         Record3("3", "写真Ａ.JPG") + Record3("4", "写真ａ.jpg") + Record3("5", "x1.jpg") +
                         Record3("6", "x2.jpg");
    const PhotoRun run = RunPhoto(std::make_unique<CCheckXMLPhoto3>(), Xml("photodata", body, "03"), 5);
    EXPECT_EQ(Grep(run.lines, "が見つかりません"), QStringList({"4/0/1/99 写真ファイル[missing.jpg]が見つかりません。",
                                                                "4/0/3/99 写真ファイル[写真Ａ.JPG]が見つかりません。",
                                                                "4/0/5/99 写真ファイル[x1.jpg]が見つかりません。",
                                                                "4/0/6/99 写真ファイル[x2.jpg]が見つかりません。"}));
}

TEST_F(Photo, RecordFaults) {
    WriteImage("medium/PHOTO/PIC/P0000001.JPG", 10, 10, "JPG");
    WriteImage("medium/PHOTO/PIC/P0000002.JPG", 10, 10, "JPG");
    QString base = kBase3;
    base.replace("PHOTO/PIC", "PHOTO\\PIC");
    const QString body =
        base + Record3("1", "P0000001.JPG") +
        Record3("01", "P0000002.JPG", "<撮影情報><撮影年月日>2004/6/1</撮影年月日></撮影情報><撮影情報/>") +
        Record3("1", "P0000001.JPG");
    QString xml = Xml("photodata", body, "03");
    xml.replace(QStringLiteral("<写真区分>施工状況写真</写真区分>"),
                QStringLiteral("<写真区分>施工状況写真</写真区分><工種>x</工種>"));
    xml.replace(QStringLiteral("施工状況写真"), QStringLiteral("着手前及び完成写真"));
    const PhotoRun run = RunPhoto(std::make_unique<CCheckXMLPhoto3>(), xml, 5);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(Grep(run.lines, "35/1/0/99"),
              QStringList{"35/1/0/99 'PHOTO\\PIC'は写真フォルダ名として正しくありません。"});
    EXPECT_EQ(Grep(run.lines, "'0'"), QStringList{"38/1/2/99 シリアル番号の先頭に '0' を付けてはいけません。"});
    EXPECT_EQ(Grep(run.lines, "シリアル番号が重複"), QStringList{"38/1/3/99 シリアル番号が重複しています。"});
    EXPECT_EQ(Grep(run.lines, "記入不要").size(), 3);
    EXPECT_EQ(Grep(run.lines, "38/20/2/99"), QStringList{"38/20/2/99 撮影年月日の書式が正しくありません。"});
    EXPECT_EQ(Grep(run.lines, "の内容がありません"), QStringList{"38/0/2/99 '撮影情報' の内容がありません。"});
    EXPECT_EQ(Grep(run.lines, "タグが重複"), QStringList{"38/34/2/99 '撮影情報' タグが重複しています。"});
    // A photo listed twice is checked once.
    EXPECT_EQ(run.checker->PicInfoDt()->Count(), 3);
}

TEST_F(Photo, FilesFormatPixelsAndConfinement) {
    WriteImage("medium/PHOTO/PIC/P0000001.JPG", 1000, 800, "JPG");
    WriteImage("medium/PHOTO/PIC/P0000002.JPG", 1000, 799, "PNG");
    WriteImage("secret.JPG", 10, 10, "JPG");
    Set("xmlchkd\\PHOTO03", "PHPhotoPixels", "1");
    const QString body = kBase3 + Record3("1", "P0000001.JPG") + Record3("2", "P0000002.JPG") +
                         Record3("3", "../../../secret.JPG") + Record3("4", "P0000004.JPG");
    const PhotoRun run = RunPhoto(std::make_unique<CCheckXMLPhoto3>(), Xml("photodata", body, "03"), 5);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(Grep(run.lines, "38/0/"),
              (QStringList{"38/0/2/99 写真[P0000002.JPG]は PNG 形式 ファイルのため、基準案に準拠していません。",
                           "38/0/2/99 写真[P0000002.JPG]の画素数が足りていません。"}))
        << run.lines.join("\n").toStdString();
    EXPECT_EQ(Grep(run.lines, "4/0/"), (QStringList{"4/0/3/99 写真ファイル[../../../secret.JPG]が見つかりません。",
                                                    "4/0/4/99 写真ファイル[P0000004.JPG]が見つかりません。"}));
}

TEST_F(Photo, The02EditionStopsAtTheFirstMissingPhotoOutsideTheWizard) {
    const QString base2 = QStringLiteral("<基礎情報><写真フォルダ名>PHOTO/PIC</写真フォルダ名><参考図フォルダ名>PHOTO/"
                                         "DRA</参考図フォルダ名></基礎情報>");
    QString records = Record3("1", "P0000001.JPG") + Record3("2", "P0000002.JPG");
    records.replace("</メディア番号>", "</メディア番号><写真MIME>image/jpeg</写真MIME>");
    const QString xml = Xml("photodata", base2 + records + "<工事情報/><工事情報/>", "02");
    PhotoRun run = RunPhoto(std::make_unique<CCheckXMLPhoto2>(), xml, 1);
    EXPECT_FALSE(run.result);
    EXPECT_TRUE(
        StartWith(run.lines, {"37/0/0/99 電子納品対象工事については記入しません",
                              "4/0/1/99 写真ファイル[P0000001.JPG]が見つかりません。読み込みを中止しました。"}));

    // In the wizard, ignore-all at the first prompt reports the rest without a prompt.
    int prompts = 0;
    mdlAppCommon::SetReplaceDiskProvider([&](const mdlAppCommon::ReplaceDiskRequest&) {
        ++prompts;
        mdlAppCommon::ReplaceDiskAnswer answer;
        answer.Answer = mdlAppCommon::ReplaceDiskAnswer::IgnoreAll;
        return answer;
    });
    run = RunPhoto(std::make_unique<CCheckXMLPhoto2>(), xml, 1, true);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(Grep(run.lines, "4/0/").size(), 2);
    EXPECT_TRUE(run.checker->IgnoreAll());
}

// A TIFF of one strip whose directory follows the data, as writers commonly lay it out: the byte
// order, the compression tag and, for group 3, the two-dimensional option.
QByteArray Tiff(bool little, int compression, int t4Options = -1) {
    QByteArray bytes;
    const auto put16 = [&](int v) {
        bytes.append(char(little ? v & 0xFF : (v >> 8) & 0xFF)).append(char(little ? (v >> 8) & 0xFF : v & 0xFF));
    };
    const auto put32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes.append(char((v >> (little ? 8 * i : 24 - 8 * i)) & 0xFF));
    };
    bytes.append(little ? "II" : "MM");
    put16(42);
    put32(24);
    bytes.append(QByteArray(16, '\0'));  // the strip
    struct Entry {
        int tag, type;
        quint32 value;
    };
    QList<Entry> entries = {{256, 3, 40}, {257, 3, 30}, {258, 3, 1},  {259, 3, quint32(compression)},
                            {262, 3, 0},  {273, 4, 8},  {278, 3, 30}, {279, 4, 16}};
    if (t4Options >= 0)
        entries.append({292, 4, quint32(t4Options)});
    put16(int(entries.size()));
    for (const Entry& e : entries) {
        put16(e.tag);
        put16(e.type);
        put32(1);
        if (e.type == 3) {
            put16(int(e.value));
            put16(0);
        } else {
            put32(e.value);
        }
    }
    put32(0);
    return bytes;
}

// Every kind of picture as a photo and as a reference drawing, with the findings the format check
// gives: the same whether the files' heads were read ahead (a plain run) or each file is loaded in
// line (a run in the wizard after the user was asked for a disc).
TEST_F(Photo, EveryPictureKindGivesItsFindingWithHeadsReadAheadOrInLine) {
    const QByteArray jpeg = ImageBytes(40, 30, "JPG");
    const struct {
        const char* extension;
        QByteArray bytes;
        const char* format;  // the format the finding names; empty: no finding for a drawing
        bool photoPasses;
    } kinds[] = {
        {"JPG", jpeg, "", true},
        {"JPG", ImageBytes(40, 30, "PNG"), "PNG 形式", false},
        {"TIF", Tiff(true, 1), "TIFF 形式", false},
        {"TIF", Tiff(true, 5), "TIFF 形式 (LZW 圧縮)", false},
        {"TIF", Tiff(false, 32773), "TIFF 形式 (PackBits 圧縮)", false},
        {"TIF", Tiff(true, 3, 0), "TIFF (G3-1) 形式", false},
        {"TIF", Tiff(false, 3, 1), "TIFF (G3-2) 形式", false},
        {"TIF", Tiff(true, 4), "", false},  // G4: the drawing format
        {"JPG", jpeg.left(20), "", true},   // truncated: no picture to judge
        {"TIF", Tiff(true, 4).left(30), "", true},
    };
    QString records;
    QStringList expected;
    for (int k = 0; k < int(std::size(kinds)); ++k) {
        const auto& kind = kinds[k];
        const QString photo = QStringLiteral("P%1.%2").arg(k + 1, 7, 10, QLatin1Char('0')).arg(kind.extension);
        const QString drawing = QStringLiteral("D%1.%2").arg(k + 1, 7, 10, QLatin1Char('0')).arg(kind.extension);
        DvTest::WriteFile("medium/PHOTO/PIC/" + photo, kind.bytes);
        DvTest::WriteFile("medium/PHOTO/DRA/" + drawing, kind.bytes);
        records += Record3(QString::number(k + 1), photo,
                           "<付加情報><参考図ファイル名>" + drawing +
                               "</参考図ファイル名><参考図タイトル>図</参考図タイトル></付加情報>");
        const QString format = QString::fromUtf8(kind.format);
        const bool g4 = k == 7;
        if (!kind.photoPasses)
            expected << "写真[" + photo + "]は " + (g4 ? QStringLiteral("TIFF (G4) 形式") : format) +
                            " ファイルのため、基準案に準拠していません。";
        if (format.startsWith("TIFF"))
            expected << "参考図[" + drawing + "]は " + format + " ファイルです。TIFF (G4) 形式ではありません。";
        else if (!format.isEmpty())
            expected << "参考図[" + drawing + "]は " + format + " ファイルのため、基準案に準拠していません。";
    }
    const auto formatFindings = [](const QStringList& lines) {
        QStringList messages;
        for (const QString& line : Grep(lines, "38/0/"))
            messages << line.section(QLatin1Char(' '), 1);
        return messages;
    };
    const PhotoRun ahead = RunPhoto(std::make_unique<CCheckXMLPhoto3>(), Xml("photodata", kBase3 + records, "03"), 5);
    EXPECT_TRUE(ahead.result);
    EXPECT_EQ(formatFindings(ahead.lines), expected) << ahead.lines.join("\n").toStdString();

    mdlAppCommon::SetReplaceDiskProvider([](const mdlAppCommon::ReplaceDiskRequest&) {
        mdlAppCommon::ReplaceDiskAnswer answer;
        answer.Answer = mdlAppCommon::ReplaceDiskAnswer::IgnoreAll;
        return answer;
    });
    const PhotoRun inLine = RunPhoto(std::make_unique<CCheckXMLPhoto3>(),
                                     Xml("photodata", kBase3 + Record3("99", "P0000099.JPG") + records, "03"), 5, true);
    EXPECT_TRUE(inLine.result);
    EXPECT_EQ(Grep(inLine.lines, "4/0/"), QStringList{"4/0/1/99 写真ファイル[P0000099.JPG]が見つかりません。"});
    EXPECT_EQ(formatFindings(inLine.lines), expected) << inLine.lines.join("\n").toStdString();
}

// A file large enough to be parsed ahead of its checks gives the findings of the same file read in
// turn, in the same order: faults of the records, missing photographs, drawings of the wrong format.
TEST_F(Photo, ALargeFileParsedAheadGivesTheFindingsOfOneReadInTurn) {
    DvTest::WriteFile("medium/PHOTO/DRA/D0000001.TIF", Tiff(true, 1));
    QString records;
    for (int i = 1; i <= 7000; ++i) {
        const QString serial = QString::number(i % 97 == 0 ? i - 1 : i);
        QString extra = QStringLiteral("<撮影情報><撮影年月日>") +
                        (i % 53 == 0 ? QStringLiteral("2004-02-30") : QStringLiteral("2005-01-01")) +
                        QStringLiteral("</撮影年月日></撮影情報>");
        if (i % 10 == 0)
            extra += QStringLiteral("<付加情報><参考図ファイル名>D0000001.TIF</参考図ファイル名>"
                                    "<参考図タイトル>図</参考図タイトル></付加情報>");
        if (i % 31 == 0)
            extra += QStringLiteral("<未知>x</未知>");
        records += Record3(i % 89 == 0 ? QStringLiteral("0") + serial : serial,
                           QStringLiteral("P%1.JPG").arg(i, 7, 10, QLatin1Char('0')), extra);
    }
    const QString xml = Xml("photodata", kBase3 + records, "03");
    ASSERT_GE(xml.toUtf8().size(), CCheckXMLPhoto::kReadAheadBytes);
    mdlAppCommon::SetReplaceDiskProvider([](const mdlAppCommon::ReplaceDiskRequest&) {
        mdlAppCommon::ReplaceDiskAnswer answer;
        answer.Answer = mdlAppCommon::ReplaceDiskAnswer::IgnoreAll;
        return answer;
    });
    auto aheadChecker = std::make_unique<CCheckXMLPhoto3>();
    aheadChecker->SetReadAheadFrom(CCheckXMLPhoto::kReadAheadBytes);
    const PhotoRun ahead = RunPhoto(std::move(aheadChecker), xml, 5, true);
    auto inTurnChecker = std::make_unique<CCheckXMLPhoto3>();
    inTurnChecker->SetReadAheadFrom(-1);
    const PhotoRun inTurn = RunPhoto(std::move(inTurnChecker), xml, 5, true);
    EXPECT_TRUE(ahead.result);
    EXPECT_EQ(ahead.lines, inTurn.lines);
    EXPECT_EQ(Grep(ahead.lines, "が見つかりません").size(), 7000);
    EXPECT_EQ(Grep(ahead.lines, "シリアル番号が重複").size(), 7000 / 97);
    EXPECT_FALSE(Grep(ahead.lines, "撮影年月日").isEmpty());
    EXPECT_FALSE(Grep(ahead.lines, "TIFF 形式").isEmpty());
    EXPECT_EQ(ahead.checker->PicInfoDt()->Count(), inTurn.checker->PicInfoDt()->Count());
}

}  // namespace

#include "common/StringTable.h"

TEST(PhotoStrings, TheLibraryTableHoldsTheNamesTheCheckersUse) {
    EXPECT_TRUE(StringTable::Problems("DvDCD2").isEmpty()) << StringTable::Problems("DvDCD2").join("\n").toStdString();
    EXPECT_EQ(StringTable::Text("DvDCD2", 20004), QStringLiteral("写真情報"));
    EXPECT_EQ(StringTable::Text("DvDCD2", 20166), QStringLiteral("状況説明予備"));
    EXPECT_EQ(StringTable::Text("DvDCD2", 30047), QStringLiteral("請負者説明文"));
    EXPECT_EQ(StringTable::Text("DvDCD2", 30122), QStringLiteral("撮影年月日"));
    EXPECT_EQ(StringTable::Text("DvDCD2", 5307), QStringLiteral("その他"));
    EXPECT_EQ(StringTable::Text("DvDCD2", 5328), QStringLiteral("その他"));
}
