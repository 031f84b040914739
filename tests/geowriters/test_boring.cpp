// The geology management file: positions, log names and their write-back, the files it lists.
#include "tests/geowriters/GeoTestEnv.h"

#include "tests/support/TestSupport.h"
#include "xmltools/export/GeologyWriters.h"

using namespace DvXMLD2;

// Degrees, minutes and seconds stand in one run of digits, and the second argument is the width of
// the degrees. For 1353045.1234 that is 135 + 30/60 + 45.1234/3600 = 135.5125342777..., expected
// as 135.512534277: the nine decimals are cut off, not rounded.
TEST(GeoBoring, DecimalDegreesAndTheirParts) {
    const struct {
        const char* text;
        int digits;
        const char* result;
    } cases[] = {{"1353045.1234", 3, "135.512534277"}, {"1350000.0000", 3, "135.000000000"}, {"", 3, ""},
                 {"1353045.12ab", 3, "1353045.12ab"},  // fractional seconds not a number: as stored
                 {"0895960.0000", 3, "90.000000000"},  // minutes carry into a new degree digit: still nine decimals
                 {"xxx3045.1234", 3, "0.512534277"},   // degrees not a number count as 0
                 {"353045.1234", 2, "35.512534277"}};
    for (const auto& c : cases)
        EXPECT_EQ(CExportXMLBORING::ConvText(QString::fromLatin1(c.text), c.digits), QLatin1String(c.result)) << c.text;
    // The split drops leading zeros and gives the seconds four decimals, so 0350545.5 becomes 35,
    // 5 and 45.5000. Missing digits leave their part empty, and the list still has three parts.
    const struct {
        const char* stored;
        QStringList parts;
    } splits[] = {{"1353045.1234", {"135", "30", "45.1234"}},
                  {"0350545.5", {"35", "5", "45.5000"}},
                  {"0000012", {"0", "0", "12.0000"}},
                  {"13530", {"135", "30", ""}},
                  {"", {"", "", ""}}};
    for (const auto& s : splits)
        EXPECT_EQ(CExportXMLBORING::SplitDegrees(QString::fromLatin1(s.stored)), s.parts) << s.stored;
    // The number is padded to four digits, or cut to its last four (12345 gives 2345), and the
    // extension is put in upper case.
    EXPECT_EQ(CExportXMLBORING::LogFileName(QStringLiteral("log.pdf"), QStringLiteral("12")),
              QStringLiteral("BRG0012.PDF"));
    EXPECT_EQ(CExportXMLBORING::LogFileName(QStringLiteral("x.tif"), QStringLiteral("12345")),
              QStringLiteral("BRG2345.TIF"));
    // A name the medium cannot carry as listed gets no delivered name (the naming message).
    for (const char* name : {"noext", "log.p f", "../x.pdf", "a\\b.pdf", "log.ｐｄｆ"})
        EXPECT_EQ(CExportXMLBORING::LogFileName(QString::fromLatin1(name), QStringLiteral("1")), QString()) << name;
    EXPECT_EQ(CExportXMLBORING::LogFileName(QString(), QStringLiteral("1")), QString());
    // The extension keeps its length.
    EXPECT_EQ(CExportXMLBORING::LogFileName(QStringLiteral("log.tiff"), QStringLiteral("1")),
              QStringLiteral("BRG0001.TIFF"));
}

TEST_F(GeoTest, ManagementFileListsBoringsWithTheirFilesAndStoresLogNames) {
    // Each row brings its own cases. B-12 has an exchange file and a log but an empty PillarSFile;
    // B-3 has a log that is no PDF and a PillarSFile; B-4 has no exchange file name and a log name
    // that leads out of its folder.
    Exec(QStringLiteral(
        "INSERT INTO tBORING (boringid, boringName, boringNo, Longitude, Latitude, Land, Altitude, Length, "
        "PillarClass, BoringFile, boringSoft, PillarFile, PillarSoft, PillarSFile, PillarSSoft, vno) VALUES "
        "(1, 'B-12', '12', '1353045.1234', '', '1', '10.5', '20', '1', 'BED0012.XML', 'S', 'log.pdf', 'P', '', NULL, "
        "1), "
        "(2, 'B-3', '3', NULL, NULL, NULL, NULL, NULL, NULL, 'BED0003.XML', NULL, 'a.tif', NULL, 's.pdf', 'Q', 2), "
        "(3, 'B-4', '4', NULL, NULL, NULL, NULL, NULL, NULL, '', NULL, '../x.pdf', NULL, NULL, NULL, 3)"));
    // Only boring 1 has a title, and its file name differs in case from the one in tBORING. The
    // file is listed all the same, so the case of the name must not matter.
    Exec(QStringLiteral(
        "INSERT INTO tBORING_DATA_A (dataid, boringNo, BoringFile, vno) VALUES (1, '12', 'bed0012.xml', 1)"));
    // The rows are added out of boring order and one is blank, so the checks below can tell
    // matching by Boringid from matching by position.
    Exec(QStringLiteral("INSERT INTO tBORING_BRGCOMMENTS (Boringid, Comments, vno) VALUES (3, '三', 1), (1, "
                        "'孔のコメント', 1), (1, '', 2)"));
    Exec(QStringLiteral("INSERT INTO tBORING_COMMENTS (ID, Comments, vno) VALUES (1, '全体のコメント', 1)"));
    TaskFile(QStringLiteral("BORING/DATA/BED0012.XML"), 100);
    TaskFile(QStringLiteral("BORING/DATA/BED0003.XML"), 100);  // an earlier run's file
    // The table says log.pdf. The writer has to find the file despite the case and record the name
    // as the disk spells it.
    TaskFile(QStringLiteral("BORING/LOG/LOG.pdf"), 200);
    TaskFile(QStringLiteral("BORING/LOG/a.tif"), 300);
    TaskFile(QStringLiteral("BORING/DRA/s.pdf"), 400);
    // This is where ../x.pdf leads from BORING/LOG. The file exists, so B-4's log is refused for
    // its name and not because the file is missing.
    TaskFile(QStringLiteral("BORING/x.pdf"), 50);

    CExportXMLBORING writer;
    const QString text = Write(writer, 1, QStringLiteral("BORING.XML"), true);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(writer.xmlDocCount(), 5);
    // The delivered names go back to the table: B-3's TIF gets one although a message says it is
    // no PDF, while the refused name of B-4 leaves the column empty.
    EXPECT_EQ(Column(QStringLiteral("SELECT OutputPillarFile FROM tBORING ORDER BY vno")),
              (QStringList{QStringLiteral("BRG0012.PDF"), QStringLiteral("BRG0003.TIF"), QString()}));
    EXPECT_EQ(Column(QStringLiteral("SELECT outputPillarSFile FROM tBORING ORDER BY vno")),
              (QStringList{QString(), QStringLiteral("BRG0003.PDF"), QString()}));
    // Messages follow the borings in vno order and, within a boring, run from exchange file to log
    // to simplified log.
    EXPECT_EQ(
        Notes(writer),
        (QStringList{
            QStringLiteral("ボーリング名 'B-12' の電子簡略柱状図ファイル名が登録されていないため、提出データに含まれま"
                           "せんでした。"),
            QStringLiteral(
                "'BED0003.XML' はボーリング交換用データとして作成されなかったため、提出データに含まれませんでした。"),
            QStringLiteral("電子柱状図のa.tifはPDF形式ではありません。"),
            QStringLiteral(
                "'BED0004.XML' はボーリング交換用データとして作成されなかったため、提出データに含まれませんでした。"),
            QStringLiteral("電子柱状図の../x.pdfの提出データ用ファイル名を作成できませんでした。"),
            QStringLiteral("ボーリング名 'B-4' の電子簡略柱状図ファイル名が登録されていないため、提出データに含まれま"
                           "せんでした。")}));
    // The BED0003.XML on disk is not listed, since its boring has no title. BRG0003 occurs twice
    // without a clash, as the two files differ in folder and extension.
    EXPECT_EQ(Records(writer), (QStringList{QStringLiteral("/BORING/DATA/BED0012.XML <- BORING/DATA/BED0012.XML 100"),
                                            QStringLiteral("/BORING/LOG/BRG0012.PDF <- BORING/LOG/LOG.pdf 200"),
                                            QStringLiteral("/BORING/LOG/BRG0003.TIF <- BORING/LOG/a.tif 300"),
                                            QStringLiteral("/BORING/DRA/BRG0003.PDF <- BORING/DRA/s.pdf 400")}));
    // The sizes of the four listed files: 100 + 200 + 300 + 400.
    EXPECT_EQ(writer.NeedSpace(), 1000);
    EXPECT_TRUE(text.contains(QStringLiteral("    <経度>135.512534277</経度>\r\n")));
    // With standard type 1 an empty latitude is left out whole; the second writer below writes its
    // three parts empty instead.
    EXPECT_FALSE(text.contains(QStringLiteral("<緯度>")));
    EXPECT_FALSE(text.contains(QStringLiteral("<測地系>")));
    // In a data check the source's full path follows the name as an XML comment. The next check
    // shows that a name without a delivered file gets no such comment.
    EXPECT_TRUE(text.contains(QStringLiteral("<ボーリング交換用データファイル名>BED0012.XML<!--") + task +
                              QStringLiteral("/BORING/DATA/BED0012.XML--></ボーリング交換用データファイル名>")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("<ボーリング交換用データファイル名>BED0003.XML</ボーリング交換用データファイル名>")));
    EXPECT_FALSE(text.contains(QStringLiteral("BRG0004")));
    // A boring that keeps no name for its exchange file is named by its number, as the exchange writer
    // names the file.
    EXPECT_TRUE(text.contains(
        QStringLiteral("<ボーリング交換用データファイル名>BED0004.XML</ボーリング交換用データファイル名>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<電子柱状図ファイル名>BRG0012.PDF<!--") + task +
                              QStringLiteral("/BORING/LOG/LOG.pdf-->")));
    EXPECT_EQ(text.count(QStringLiteral("<電子簡略柱状図>")), 1);
    EXPECT_TRUE(text.contains(
        QStringLiteral("    <ボーリングコメント>孔のコメント</ボーリングコメント>\r\n  </ボーリング情報>")));
    EXPECT_TRUE(text.contains(QStringLiteral("  <コメント>全体のコメント</コメント>\r\n</BORING>")));
    // Each boring takes its own comments only.
    EXPECT_EQ(text.count(QStringLiteral("<ボーリングコメント>")), 2);
    // The comment added first belongs to boring 3, so it has to come after that boring's name.
    EXPECT_GT(text.indexOf(QStringLiteral("<ボーリングコメント>三<")), text.indexOf(QStringLiteral(">B-4<")));
    ProveDtd(QStringLiteral("BORING.XML"), QStringLiteral("BRG0130.DTD"), QStringLiteral("1.30"),
             QStringLiteral("ボーリング交換用データ"));

    // Runs on the same task, whose table already holds the names stored by the first run. Standard
    // type 2 splits the angles into elements and adds 測地系; without the data check no paths are
    // written.
    CExportXMLBORING second;
    const QString newer = Write(second, 2, QStringLiteral("BORING2.XML"));
    EXPECT_TRUE(
        newer.contains(QStringLiteral("    <経度>\r\n      <経度_度>135</経度_度>\r\n      <経度_分>30</経度_分>\r\n"
                                      "      <経度_秒>45.1234</経度_秒>\r\n    </経度>\r\n")));
    EXPECT_TRUE(newer.contains(QStringLiteral(
        "<緯度>\r\n      <緯度_度></緯度_度>\r\n      <緯度_分></緯度_分>\r\n      <緯度_秒></緯度_秒>")));
    EXPECT_TRUE(newer.contains(QStringLiteral("<測地系>1</測地系>")));
    EXPECT_FALSE(newer.contains(QStringLiteral("<!--")));
    ProveDtd(QStringLiteral("BORING2.XML"), QStringLiteral("BRG0140.DTD"), QStringLiteral("1.40"),
             QStringLiteral("測地系"));
}

// A boring without an exchange file of its own names no file another boring delivers (borings that
// keep one name, as an older import left them): its number's name instead, or none, said. (Before,
// BORING.XML named the other boring's file for it too.)
TEST_F(GeoTest, ABoringWithoutItsExchangeFileNamesNoOtherBoringsFile) {
    // All three hold one file name, differing at most in case. Boring 1 falls back on its number
    // and gets BED0001.XML. Boring 3 has number 2, so its fallback would again be BED0002.XML,
    // which boring 2 delivers, and its element stays empty.
    Exec(QStringLiteral("INSERT INTO tBORING (boringid, boringName, boringNo, BoringFile, vno) VALUES "
                        "(1, 'B-1', '1', 'BED0002.XML', 1), (2, 'B-2', '2', 'BED0002.XML', 2), "
                        "(3, 'B-3', '2', 'bed0002.xml', 3)"));
    // The title's dataid, 2, makes boring 2 the owner of the file, though boring 1 comes first
    // with the same name.
    Exec(QStringLiteral(
        "INSERT INTO tBORING_DATA_A (dataid, boringNo, BoringFile, vno) VALUES (2, '2', 'BED0002.XML', 2)"));
    TaskFile(QStringLiteral("BORING/DATA/BED0002.XML"), 100);
    CExportXMLBORING writer;
    const QString text = Write(writer, 2, QStringLiteral("BORING.XML"));
    QStringList named;
    for (const QString& line : Lines(text))
        if (line.contains(QStringLiteral("<ボーリング交換用データファイル名>")))
            named << line.trimmed();
    EXPECT_EQ(
        named,
        (QStringList{QStringLiteral("<ボーリング交換用データファイル名>BED0001.XML</ボーリング交換用データファイル名>"),
                     QStringLiteral("<ボーリング交換用データファイル名>BED0002.XML</ボーリング交換用データファイル名>"),
                     QStringLiteral("<ボーリング交換用データファイル名></ボーリング交換用データファイル名>")}));
    // The filter keeps only the messages on exchange files, so those about logs do not matter
    // here.
    EXPECT_EQ(Notes(writer).filter(QStringLiteral("ボーリング交換用データ")),
              (QStringList{
                  QStringLiteral("'BED0001.XML' はボーリング交換用データとして作成されなかったため、提出データに含まれ"
                                 "ませんでした。"),
                  QStringLiteral("ボーリング名 'B-3' のボーリング交換用データファイル名は他のボーリングのファイルの名前"
                                 "になるため、記入しませんでした。")}));
    // The shared file is listed once, for its owner, and not once for each boring that holds its
    // name.
    EXPECT_EQ(Records(writer).filter(QStringLiteral("DATA")).size(), 1);
}

TEST_F(GeoTest, ManagementFileWithoutBoringsHoldsOnlyItsComments) {
    Exec(QStringLiteral("INSERT INTO tBORING_COMMENTS (ID, Comments, vno) VALUES (1, 'a', 1), (2, '', 2)"));
    CExportXMLBORING writer;
    const QString text = Write(writer, 2, QStringLiteral("BORING.XML"));
    EXPECT_EQ(writer.xmlDocCount(), 1);
    EXPECT_FALSE(text.contains(QStringLiteral("ソフトウェア情報")));
    // No element is named as required, so ProveDtd skips the dropped copy and tries only the
    // changed version and the undeclared element.
    ProveDtd(QStringLiteral("BORING.XML"), QStringLiteral("BRG0140.DTD"), QStringLiteral("1.40"), QString());
}
