// The core-photograph and other-files lists: delivered names, write-back, entries, files, DTDs.
#include "tests/geowriters/GeoTestEnv.h"

#include "tests/support/TestSupport.h"
#include "xmltools/export/GeologyWriters.h"

#include <QDir>
#include <QFile>

using namespace DvXMLD2;

// The delivered name is a letter for the kind (1 gives C, 2 gives R), the boring number in four
// digits, the serial in three and the extension in capitals. A longer boring number keeps its last
// four digits: 12345 with serial 999 gives C2345999.JPG. The result is empty for a name without an
// extension, for an empty name and for a serial above 999.
TEST(GeoCorePic, DeliveredNames) {
    const struct {
        const char* name;
        int kind;
        const char* no;
        int serial;
        const char* result;
    } cases[] = {{"core3.jpg", 1, "12", 3, "C0012003.JPG"},
                 {"r.Png", 2, "1", 1, "R0001001.PNG"},
                 {"core1", 1, "1", 1, ""},
                 {"", 1, "1", 1, ""},
                 {"a.jpg", 1, "12345", 999, "C2345999.JPG"},
                 {"a.jpg", 1, "1", 1000, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CExportXMLBORING_PIC::MakeCorePicFileName(QString::fromLatin1(c.name), c.kind,
                                                            QString::fromLatin1(c.no), c.serial),
                  QLatin1String(c.result))
            << c.name << " " << c.serial;
}

// Follows six photographs through the numbering, the write-back to OutputFileName, the list and
// the file records. The rows are stored out of order on purpose: of boring 1 and kind 1, row 4 has
// vno 1 and row 3 has vno 2, so they get C0001001 and C0001002. The serial starts again for each
// pair of boring and kind.
TEST_F(GeoTest, CorePictureListNamesEachPhotographBySerialOfBoringAndKind) {
    Exec(QStringLiteral(
        "INSERT INTO tBORING_PIC (boringpicid, boringNo, BoringPicType, PicFileName, boringName, topdepth, "
        "bottomdepth, ShootDate, shoottime, shootWeather, shootplace, Comments, vno) VALUES "
        "(1, 2, 1, 'c.jpg', 'B2', '0', '1', NULL, NULL, NULL, NULL, NULL, 1), "
        "(2, 1, 2, 'r.jpg', 'B1', '0', '5', '2004-01-02', '10:00', '晴', '現場', 'コメ', 1), "
        "(3, 1, 1, 'b.jpg', 'B1', '1', '2', NULL, NULL, NULL, NULL, NULL, 2), "
        "(4, 1, 1, 'a.jpg', 'B1', '0', '1', NULL, NULL, NULL, NULL, NULL, 1), "
        "(5, 2, 1, '', 'B2', '1', '2', NULL, NULL, NULL, NULL, NULL, 2)"));
    Exec(QStringLiteral("INSERT INTO tBORING_PIC_COMMENTS (ID, Comments, vno) VALUES (1, 'リスト', 1)"));
    // A link that leads out of the task folder is neither listed nor commented.
    Exec(QStringLiteral("INSERT INTO tBORING_PIC (boringpicid, boringNo, BoringPicType, PicFileName, vno) VALUES (6, "
                        "3, 1, 'link.jpg', 1)"));
    // Nine bytes that must not be delivered. If the link were followed, NeedSpace below would be
    // 42 instead of 33.
    const QString outside = DvTest::WriteFile(QStringLiteral("elsewhere/x.jpg"), QByteArray(9, 'o'));
    // QFile::link creates no folders, so the one for the link has to be there first.
    QDir().mkpath(task + QStringLiteral("/BORING/PIC"));
    ASSERT_TRUE(QFile::link(outside, task + QStringLiteral("/BORING/PIC/link.jpg")));
    // The table says a.jpg and the disk says A.JPG: the file is found without regard to case, and
    // records and comments show the name as it is on disk.
    TaskFile(QStringLiteral("BORING/PIC/A.JPG"), 11);
    TaskFile(QStringLiteral("BORING/PIC/r.jpg"), 22);
    CExportXMLBORING_PIC writer;
    const QString text = Write(writer, 2, QStringLiteral("COREPIC.XML"), true);
    ASSERT_FALSE(text.isEmpty());
    // Row 5 has no file name and so gets no delivered name. The linked photograph does get one,
    // although its file stays behind.
    EXPECT_EQ(
        Column(QStringLiteral("SELECT OutputFileName FROM tBORING_PIC ORDER BY boringpicid")),
        (QStringList{QStringLiteral("C0002001.JPG"), QStringLiteral("R0001001.JPG"), QStringLiteral("C0001002.JPG"),
                     QStringLiteral("C0001001.JPG"), QString(), QStringLiteral("C0003001.JPG")}));
    EXPECT_EQ(Notes(writer),
              QStringList{
                  QStringLiteral("'") + task +
                  QStringLiteral(
                      "/BORING/PIC/link.jpg' は業務データのフォルダの外にあるため、提出データに含まれませんでした。")});
    // The link keeps its entry in the list; only its file and the comment with its path are left
    // out.
    EXPECT_TRUE(text.contains(QStringLiteral("<写真ファイル名>C0003001.JPG</写真ファイル名>")));
    // Only two of the photographs are in the task folder. b.jpg and c.jpg are absent from the
    // disk: they keep their names and entries but have no record, and the notes above do not
    // mention them.
    EXPECT_EQ(Records(writer), (QStringList{QStringLiteral("/BORING/PIC/C0001001.JPG <- BORING/PIC/A.JPG 11"),
                                            QStringLiteral("/BORING/PIC/R0001001.JPG <- BORING/PIC/r.jpg 22")}));
    EXPECT_EQ(writer.Files().Item(1)->SerialNo, 1);
    EXPECT_EQ(writer.Files().Item(1)->Category, 7);
    // The sizes of the recorded files, 11 + 22.
    EXPECT_EQ(writer.NeedSpace(), 33);
    // Six of these are the photographs and one is the remark from tBORING_PIC_COMMENTS. The test
    // with 1000 photographs has no remark and counts 1001.
    EXPECT_EQ(writer.xmlDocCount(), 1 + 6 + 1);
    // Entries in boring, kind, vno order; an entry without its optional items has five.
    EXPECT_TRUE(text.indexOf(QStringLiteral("C0001001")) < text.indexOf(QStringLiteral("C0001002")));
    EXPECT_TRUE(text.indexOf(QStringLiteral("C0001002")) < text.indexOf(QStringLiteral("R0001001")));
    EXPECT_TRUE(text.indexOf(QStringLiteral("R0001001")) < text.indexOf(QStringLiteral("C0002001")));
    // The entry of row 5: its file name element is empty and has no comment behind it, and the
    // boring name follows directly.
    EXPECT_TRUE(
        text.contains(QStringLiteral("<写真ファイル名></写真ファイル名>\r\n    <ボーリング名>B2</ボーリング名>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<写真ファイル名>C0001001.JPG<!--") + task +
                              QStringLiteral("/BORING/PIC/A.JPG-->")));
    EXPECT_TRUE(text.contains(QStringLiteral("<撮影日天候>晴</撮影日天候>")));
    ProveDtd(QStringLiteral("COREPIC.XML"), QStringLiteral("CPIC0100.DTD"), QStringLiteral("1.00"),
             QStringLiteral("コア上端深度"));
}

// All 1000 rows share one boring and one kind, so the serial runs up to 1000 and no longer fits
// into three digits.
TEST_F(GeoTest, CorePictureBeyondTheThousandthKeepsItsEntryWithoutAName) {
    QStringList values;
    // arg replaces each %1 in the text, so the id, the file name and vno all get the same number.
    for (int i = 1; i <= 1000; ++i)
        values << QStringLiteral("(%1, 3, 1, 'p%1.jpg', %1)").arg(i);
    Exec(QStringLiteral("INSERT INTO tBORING_PIC (boringpicid, boringNo, BoringPicType, PicFileName, vno) VALUES ") +
         values.join(QLatin1Char(',')));
    CExportXMLBORING_PIC writer;
    const QString text = Write(writer, 2, QStringLiteral("COREPIC.XML"));
    EXPECT_EQ(writer.xmlDocCount(), 1001);
    // The last two rows show the border: 999 still gives C0003999.JPG, 1000 gives nothing.
    EXPECT_EQ(Column(QStringLiteral("SELECT OutputFileName FROM tBORING_PIC WHERE vno >= 999 ORDER BY vno")),
              (QStringList{QStringLiteral("C0003999.JPG"), QString()}));
    EXPECT_EQ(Notes(writer),
              QStringList{QStringLiteral("コア写真p1000.jpgの提出データ用ファイル名を作成できませんでした。")});
    EXPECT_EQ(text.count(QStringLiteral("<写真ファイル名></写真ファイル名>")), 1);
}

// Delivered names have at most eight characters before the extension, in capitals, and must differ
// from each other. boring-logs-2003 is cut to BORING-L; BORING-LOGS-2004 would be cut to the same,
// so its last character becomes a number: BORING-1. The extension may be longer than three
// characters, as with XLSX. README has no extension and sub/x.dat has a folder in it, so neither
// gets a name.
TEST_F(GeoTest, OtherFilesListGivesUniqueDeliveredNames) {
    Exec(QStringLiteral(
        "INSERT INTO tBORING_OTHRS_ELECFILES (ID, FileName, SoftwareName, SoftwareVersion, SoftMakerName, "
        "Naiyo, Comments, vno) VALUES "
        "(1, 'boring-logs-2003.csv', 'Calc', '1.0', 'Maker', '記録', 'c', 1), "
        "(2, 'BORING-LOGS-2004.csv', 'Calc', NULL, NULL, '記録2', NULL, 2), "
        "(3, '', 'x', NULL, NULL, NULL, NULL, 3), "
        "(4, 'README', NULL, NULL, NULL, NULL, NULL, 4), "
        "(5, 'chishitsu.dat', NULL, NULL, NULL, NULL, NULL, 5), "
        "(6, 'sub/x.dat', NULL, NULL, NULL, NULL, NULL, 6), "
        "(7, 'kekka-2004.xlsx', NULL, NULL, NULL, NULL, NULL, 7)"));
    TaskFile(QStringLiteral("BORING/OTHRS/boring-logs-2003.csv"), 5);
    TaskFile(QStringLiteral("BORING/OTHRS/Chishitsu.DAT"), 7);
    CExportXMLBORING_OTHRS writer;
    const QString text = Write(writer, 1, QStringLiteral("OTHRFLS.XML"), true);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(Column(QStringLiteral("SELECT OutputFileName FROM tBORING_OTHRS_ELECFILES ORDER BY vno")),
              (QStringList{QStringLiteral("BORING-L.CSV"), QStringLiteral("BORING-1.CSV"), QString(), QString(),
                           QStringLiteral("CHISHITS.DAT"), QString(), QStringLiteral("KEKKA-20.XLSX")}));
    // One note for each of the three rows without a delivered name. The files of rows 2 and 7 are
    // not on disk, yet no note tells of that.
    EXPECT_EQ(
        Notes(writer),
        (QStringList{QStringLiteral("電子データファイル名が登録されていないため、提出データに含まれませんでした。"),
                     QStringLiteral("電子データファイルのREADMEの提出データ用ファイル名を作成できませんでした。"),
                     QStringLiteral("電子データファイルのsub/x.datの提出データ用ファイル名を作成できませんでした。")}));
    EXPECT_EQ(Records(writer),
              (QStringList{QStringLiteral("/BORING/OTHRS/BORING-L.CSV <- BORING/OTHRS/boring-logs-2003.csv 5"),
                           QStringLiteral("/BORING/OTHRS/CHISHITS.DAT <- BORING/OTHRS/Chishitsu.DAT 7")}));
    EXPECT_EQ(writer.Files().Item(1)->Category, 9);
    // Unlike a photograph, a file without a delivered name gets no entry: seven rows less three
    // leave four.
    EXPECT_EQ(text.count(QStringLiteral("<その他電子情報>")), 4);
    EXPECT_FALSE(text.contains(QStringLiteral("X.DAT")));
    // Row 2 has neither version nor maker, and NULL items leave no empty elements behind, so the
    // content follows the software name directly.
    EXPECT_TRUE(text.contains(QStringLiteral("<電子データ用ソフトウェア名>Calc</電子データ用ソフトウェア名>\r\n    "
                                             "<電子データファイル内容>記録2</電子データファイル内容>")));
    ProveDtd(QStringLiteral("OTHRFLS.XML"), QStringLiteral("OTHR0100.DTD"), QStringLiteral("1.00"),
             QStringLiteral("電子データファイル内容"));
    CExportXMLBORING_OTHRS second;
    const QString newer = Write(second, 2, QStringLiteral("OTHRFLS2.XML"));
    CExportXMLBORING_OTHRS third;
    // The first three lines are the declaration, the DOCTYPE and the root start, which differ by
    // edition; from the fourth on both editions must agree. The first text cannot serve for this,
    // since it was written with source paths as comments. It also shows that a new run over names
    // already stored in the table gives the same names again.
    EXPECT_EQ(Lines(newer).mid(3), Lines(Write(third, 1, QStringLiteral("x.xml"))).mid(3));
    ProveDtd(QStringLiteral("OTHRFLS2.XML"), QStringLiteral("OTHR0101.DTD"), QStringLiteral("1.01"),
             QStringLiteral("ソフトウェア情報"));
    // No files and no comments: nothing to deliver.
    Exec(QStringLiteral("DELETE FROM tBORING_OTHRS_ELECFILES"));
    CExportXMLBORING_OTHRS empty;
    Write(empty, 1, QStringLiteral("empty.xml"));
    EXPECT_EQ(empty.xmlDocCount(), 0);
}

// A table the writer cannot read and a delivered name it cannot store back are told among the
// messages; the list is written all the same. A table the task does not hold has no rows: nothing to
// tell.
TEST_F(GeoTest, AnUnreadableTableAndANameNotStoredAreTold) {
    Exec(QStringLiteral("INSERT INTO tBORING_OTHRS_ELECFILES (ID, FileName, SoftwareName, Naiyo, vno) VALUES "
                        "(1, 'other.csv', 'Calc', '表', 1)"));
    TaskFile(QStringLiteral("BORING/OTHRS/other.csv"), 5);
    // The trigger aborts each UPDATE of the table, so reading the row works and only storing
    // OutputFileName fails.
    Exec(QStringLiteral("CREATE TRIGGER refuse_name BEFORE UPDATE ON tBORING_OTHRS_ELECFILES BEGIN "
                        "SELECT RAISE(ABORT, 'no'); END"));
    // The table is still there but lacks a column, so its query fails. That is a different case
    // from a table that does not exist, which is tried further down.
    Exec(QStringLiteral("ALTER TABLE tBORING_OTHRS_COMMENTS DROP COLUMN vno"));
    CExportXMLBORING_OTHRS writer;
    const QString text = Write(writer, 1, QStringLiteral("OTHRFLS.XML"));
    // The name in the list does not depend on the write-back, so it is there although it could not
    // be stored.
    EXPECT_TRUE(text.contains(QStringLiteral("<電子データファイル名>OTHER.CSV</電子データファイル名>")));
    const QStringList notes = Notes(writer);
    ASSERT_EQ(notes.size(), 2) << qPrintable(notes.join(QLatin1Char('\n')));
    // Only the fixed wording up to the bracket is compared; what follows it is left open.
    EXPECT_TRUE(notes.at(0).startsWith(QStringLiteral(
        "業務データの表 tBORING_OTHRS_COMMENTS を読み込めなかったため、その内容は提出データに含まれていません。(")));
    EXPECT_EQ(notes.at(1), QStringLiteral("提出データ用ファイル名を業務データに記録できませんでした。"));

    Exec(QStringLiteral("DROP TRIGGER refuse_name"));
    Exec(QStringLiteral("DROP TABLE tBORING_OTHRS_COMMENTS"));
    CExportXMLBORING_OTHRS without;
    Write(without, 1, QStringLiteral("OTHRFLS2.XML"));
    EXPECT_TRUE(Notes(without).isEmpty()) << qPrintable(Notes(without).join(QLatin1Char('\n')));
    // The one file entry makes this 2 and not 1, as in the other lists without a remark.
    EXPECT_EQ(without.xmlDocCount(), 2);
}

// A file is judged by where its folder leads: through a folder that links out of the task folder
// it is noted and left out (also when it is not there), through one that links to another folder
// of the task it is delivered from there.
TEST_F(GeoTest, OtherFilesThroughFolderLinksStayInsideTheTask) {
    Exec(QStringLiteral("INSERT INTO tBORING_OTHRS_ELECFILES (ID, FileName, vno) VALUES "
                        "(1, 'a.csv', 1), (2, 'missing.csv', 2)"));
    const QString outside = DvTest::WriteFile(QStringLiteral("elsewhere-folder/a.csv"), QByteArray(3, 'o'));
    // Only BORING is made, because the name OTHRS has to be free for the link.
    QDir().mkpath(task + QStringLiteral("/BORING"));
    ASSERT_TRUE(QFile::link(QFileInfo(outside).path(), task + QStringLiteral("/BORING/OTHRS")));
    CExportXMLBORING_OTHRS out;
    ASSERT_FALSE(Write(out, 2, QStringLiteral("OUT.XML")).isEmpty());
    EXPECT_TRUE(Records(out).isEmpty());
    const QString note = QStringLiteral("' は業務データのフォルダの外にあるため、提出データに含まれませんでした。");
    EXPECT_EQ(Notes(out),
              (QStringList{QStringLiteral("'") + task + QStringLiteral("/BORING/OTHRS/a.csv") + note,
                           QStringLiteral("'") + task + QStringLiteral("/BORING/OTHRS/missing.csv") + note}));

    // Removes the link itself; the folder it leads to and the file in it stay.
    ASSERT_TRUE(QFile::remove(task + QStringLiteral("/BORING/OTHRS")));
    TaskFile(QStringLiteral("SHARED/a.csv"), 4);
    ASSERT_TRUE(QFile::link(task + QStringLiteral("/SHARED"), task + QStringLiteral("/BORING/OTHRS")));
    CExportXMLBORING_OTHRS in;
    ASSERT_FALSE(Write(in, 2, QStringLiteral("IN.XML")).isEmpty());
    // The record keeps the path through the link, not SHARED/a.csv. The size of 4 bytes tells this
    // file from the one outside, which has 3.
    EXPECT_EQ(Records(in), QStringList{QStringLiteral("/BORING/OTHRS/A.CSV <- BORING/OTHRS/a.csv 4")});
    // missing.csv is still absent, but its folder now lies inside the task, so there is nothing to
    // tell.
    EXPECT_TRUE(Notes(in).isEmpty());
}
