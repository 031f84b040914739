// The photograph writer of the 2004 and 2006 editions: folder order, the tree, the DTDs and the
// assignment of photographs to media.
#include "tests/export/ExportTestEnv.h"

#include "platform/dao/Dao.h"
#include "tests/support/TestSupport.h"
#include "xmltools/export/CExportXMLPHOTO_03.h"

#include <QDir>
#include <QFileInfo>

using namespace DvXMLD2;

// Fills a task database by SQL, runs the photograph writers on it and compares the saved XML, the
// file list and the error log with what the rows should give. Each test sets the standard type and
// the database before CreateXMLDoc, which builds the tree that SaveXMLDoc then writes.
// UpdateXMLMediaNo comes after CreateXMLDoc and spreads the files over media by the sizes set on
// the writer. When it changes a number, an XML file saved earlier no longer matches the tree and
// has to be saved again. The saved text is decoded from CP932 before it is searched.
TEST_F(ExportTest, PhotoWriterWalksTheFolderTreeAndProvesItsDtds) {
    const QString db = task + QStringLiteral("/photo.dt");
    // Two roots (viewno 2 and 1), a child of the second root, an orphan and a folder of level 11.
    Exec(db, QStringLiteral("INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) VALUES "
                            "(1, 0, 1, 'B', 2), (2, 0, 1, 'A', 1), (3, 2, 2, 'A1', 1), (4, 99, 2, 'orphan', 1), (5, 3, "
                            "11, 'deep', 1)"));
    // One photograph for each case: 10 has a date that does not exist, 11 a date already written
    // with hyphens, and 12 lies in a child folder. Photographs 13 and 14 are flagged for export,
    // so only their folders (the orphan and the level 11 one) can keep them out. Photograph 15 is
    // the reverse: a good folder, but an export flag of 0.
    Exec(db,
         QStringLiteral(
             "INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, Folder1, Folder2, "
             "PicFileTitle, Place, ShootDate, KeyFlags, ManagedVal, ContractorNote, FlagsXMLExport) VALUES "
             "(10, '1', 1, 1, 'P0000010.JPG', '工事', '着手前', 'B写真', '現場', '20040230', '1', '10mm', '説明', 1), "
             "(11, '2', 2, 1, 'P0000011.JPG', '工事', '', 'A写真', '', '2004-02-03', '', '', '', 1), "
             "(12, '3', 3, 1, 'P0000012.JPG', '工事', '', 'A1写真', '', '', '', '', '', 1), "
             "(13, '4', 4, 1, 'P0000013.JPG', '工事', '', '孤立', '', '', '', '', '', 1), "
             "(14, '5', 5, 1, 'P0000014.JPG', '工事', '', '深い', '', '', '', '', '', 1), "
             "(15, '6', 2, 2, 'P0000015.JPG', '工事', '', '対象外', '', '', '', '', '', 0)"));
    // The second drawing has neither file nor title. Its notes in the next insert, tied to it by
    // draviewno 2, are all it has to write.
    Exec(db, QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, ViewNo, DraFileName, DraFileTitle) VALUES (1, 10, "
                            "1, 'D0000001.JPG', '図1'), (2, 10, 2, '', '')"));
    Exec(db, QStringLiteral("INSERT INTO tPicInfoDraNote (ID, PicInfoID, draviewno, ViewNo, Note) VALUES (1, 10, 2, 1, "
                            "'注記'), (2, 10, 2, 2, '注記2')"));
    Exec(db,
         QStringLiteral(
             "INSERT INTO tPicInfoFolderNote (ID, PicInfoID, ViewNo, Note) VALUES (1, 10, 1, 'N1'), (2, 10, 2, 'N2')"));
    // Code 5 goes with PHOTO03.DTD and code 9, together with the PHOTO04 switch, with PHOTO04.DTD.
    // The rows are the same for both, so the checks on order, omissions and dates must hold in
    // either edition.
    for (const qint32 code : {5, 9}) {
        SCOPED_TRACE(code);
        CExportXMLPHOTO_03 writer;
        writer.SetStandardType(code);
        writer.SetExportPhoto04DTD(code == 9);
        writer.SetDatabaseFile(db);
        ASSERT_TRUE(writer.CreateXMLDoc());
        EXPECT_TRUE(writer.ExportXML());
        // Each edition gets a folder of its own, so the second pass does not overwrite the
        // PHOTO.XML that the first one proved.
        const QString folder = DvTest::TempDir() + QStringLiteral("/photo") + QString::number(code);
        QDir().mkpath(folder);
        ASSERT_TRUE(writer.SaveXMLDoc(folder + QStringLiteral("/PHOTO.XML")));
        const QString text = ReadCp932File(folder + QStringLiteral("/PHOTO.XML"));
        // "A写真" is not a part of "A1写真", so each search finds its own title. The roots were
        // inserted as B, then A, so a writer that followed FolderID would put B first and fail the
        // check below.
        const qsizetype a = text.indexOf(QStringLiteral("A写真")), a1 = text.indexOf(QStringLiteral("A1写真")),
                        b = text.indexOf(QStringLiteral("B写真"));
        // One test against 0 is enough: indexOf gives -1 for a title that is missing, and a
        // missing A1 or B then breaks the rising order.
        EXPECT_TRUE(a >= 0 && a < a1 && a1 < b) << "roots by viewno, each with its subtree first";
        // The orphan's parent, 99, is no row of the folder table, so a walk down from the roots
        // never reaches it, nor its photograph.
        EXPECT_FALSE(text.contains(QStringLiteral("孤立")));
        EXPECT_FALSE(text.contains(QStringLiteral("深い")));
        EXPECT_FALSE(text.contains(QStringLiteral("対象外")));
        // The stored 20040230 rolls over instead of being dropped: February 2004 has 29 days, so
        // day 30 becomes 1 March. The next check shows that a date with hyphens comes out
        // unchanged.
        EXPECT_TRUE(text.contains(QStringLiteral("<撮影年月日>2004-03-01</撮影年月日>")));
        EXPECT_TRUE(text.contains(QStringLiteral("<撮影年月日>2004-02-03</撮影年月日>")));
        EXPECT_EQ(text.count(QStringLiteral("<付加情報>")), 2) << "a drawing row with notes only";
        // The DTD name and the closing version argument have to change together with the code; the
        // three element names are common to both editions.
        ProveDtd(folder, QStringLiteral("PHOTO.XML"),
                 code == 9 ? QStringLiteral("PHOTO04.DTD") : QStringLiteral("PHOTO03.DTD"),
                 QStringLiteral("写真タイトル"), QStringLiteral("シリアル番号"), QStringLiteral("写真ファイル名"),
                 code == 9 ? QStringLiteral("04") : QStringLiteral("03"));
    }
}

TEST_F(ExportTest, PhotoWriterAssignsMedia) {
    const QString db = task + QStringLiteral("/photo.dt");
    Exec(db, QStringLiteral(
                 "INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) VALUES (1, 0, 1, 'F', 1)"));
    // The ViewNo order a, b, c is also the order in which the files fill the media, so the
    // expected numbers below depend on it.
    Exec(db, QStringLiteral(
                 "INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, FlagsXMLExport) VALUES "
                 "(1, '1', 1, 1, 'a.jpg', 1), (2, '2', 1, 2, 'b.jpg', 1), (3, '3', 1, 3, 'c.jpg', 1)"));
    // In sectors of 4096 bytes the three files take 8, 13 and 10 sectors: 32768, 53248 and 40960
    // bytes. The media sizes further down are chosen to fit these figures.
    TaskFile(QStringLiteral("PHOTO/PIC/a.jpg"), 30000);
    TaskFile(QStringLiteral("PHOTO/PIC/b.jpg"), 50000);
    TaskFile(QStringLiteral("PHOTO/PIC/c.jpg"), 40000);
    // Gives the three writers the same tree, so that they differ only in the sizes set afterwards.
    // The result of CreateXMLDoc is handed back for the caller to assert.
    const auto build = [&db](CExportXMLPHOTO_03& w) {
        w.SetStandardType(5);
        w.SetDatabaseFile(db);
        return w.CreateXMLDoc();
    };
    CExportXMLPHOTO_03 writer;
    ASSERT_TRUE(build(writer));
    // The document is saved once before any size is set, for two reasons: its length is needed for
    // the first medium, and the stale check needs a file from before the renumbering.
    const QString probe = DvTest::TempDir() + QStringLiteral("/probe.xml");
    ASSERT_TRUE(writer.SaveXMLDoc(probe));
    // Rounds the XML's length up to whole sectors: 5000 bytes would give 9095 / 4096 = 2 sectors,
    // 8192 bytes.
    const qint64 xml = (QFileInfo(probe).size() + 4095) / 4096 * 4096;
    // Allows for the XML on top of 60000 bytes for photographs, so the split does not hang on the
    // document's length. a.jpg (32768) fits, and b.jpg would bring the sum to 86016, so it moves
    // to medium 2. There b.jpg and c.jpg need 94208 of the 100000 bytes.
    writer.SetFirstMediaSize(60000 + xml);
    writer.SetMediaSize(100000);
    writer.SetSectorSize(4096);
    ASSERT_TRUE(writer.UpdateXMLMediaNo());
    EXPECT_FALSE(writer.IsSavedAs(probe)) << "renumbered: the saved file is stale";
    QStringList media;
    // Name and medium number are joined into one string, so a single list comparison checks the
    // order, the delivered folder and the assignment.
    for (const auto& f : writer.Files())
        media << f->FileName + QLatin1Char(' ') + QString::number(f->MediaNo);
    EXPECT_EQ(media, (QStringList{QStringLiteral("/PHOTO/PIC/a.jpg 1"), QStringLiteral("/PHOTO/PIC/b.jpg 2"),
                                  QStringLiteral("/PHOTO/PIC/c.jpg 2")}));
    EXPECT_EQ(writer.NeedMediaCount(), 2);
    // This is the rounded space of b.jpg and c.jpg, 53248 + 40960. The plain file lengths would
    // give 90000, so the check also proves the rounding to sectors.
    EXPECT_EQ(writer.UseSpace(), 94208);
    // Saving again brings the new numbers into the file; only then can medium number 2 be found in
    // its text.
    ASSERT_TRUE(writer.SaveXMLDoc(probe));
    EXPECT_TRUE(ReadCp932File(probe).contains(QStringLiteral("<メディア番号>2</メディア番号>")));

    // On one medium no number changes: the file saved before stays current.
    CExportXMLPHOTO_03 oneMedium;
    ASSERT_TRUE(build(oneMedium));
    const QString whole = DvTest::TempDir() + QStringLiteral("/whole.xml");
    // The save has to come before UpdateXMLMediaNo, otherwise IsSavedAs would say nothing about
    // whether the update left the tree alone.
    ASSERT_TRUE(oneMedium.SaveXMLDoc(whole));
    ASSERT_TRUE(oneMedium.UpdateXMLMediaNo());
    EXPECT_TRUE(oneMedium.IsSavedAs(whole));
    // The probe file was written by another writer, with other media numbers, so it must not pass
    // for this one's document.
    EXPECT_FALSE(oneMedium.IsSavedAs(probe));

    CExportXMLPHOTO_03 tooSmall;
    ASSERT_TRUE(build(tooSmall));
    // b.jpg has 50000 bytes and fits neither the first medium of 10000 nor a later one of 40000,
    // so no split can succeed and the writer has to give up.
    tooSmall.SetFirstMediaSize(10000);
    tooSmall.SetMediaSize(40000);
    // Must come before the update, which reports the failure in a message box; the text is read
    // back from ShownMessages afterwards.
    DvTest::QueueMsgBoxAnswers({});
    EXPECT_FALSE(tooSmall.UpdateXMLMediaNo());
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("ディスク容量が少な過ぎるため作成できません。"));
    EXPECT_TRUE(tooSmall.AbortFlag());
}

TEST_F(ExportTest, PhotoWriterOf2002WithConstructionBlockAndMimeTypes) {
    const QString db = task + QStringLiteral("/photo.dt");
    // OrderCode and GyomuOrderCode hold different values, O1 and G1, so the check on the client
    // code shows which column the writer read.
    Exec(db, QStringLiteral(
                 "INSERT INTO tManageInfo (ID, DataType, KojiNendo, KojiNo, KojiName, KojiPlace, KojiBegin, KojiEnd, "
                 "OrderName1, OrderCode, GyomuOrderCode, CompName) "
                 "VALUES (1, '1', '2004', 'K1', '工事', '場所', '20040401', '20050331', '国', 'O1', 'G1', '会社')"));
    Exec(db, QStringLiteral(
                 "INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) VALUES (1, 0, 1, 'F', 1)"));
    // The two names differ in case and in the length of the extension (.tif and .TIFF), both of
    // which the choice of a MIME type has to cope with.
    Exec(db, QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, Folder1, "
                            "PicFileTitle, StateNote, ContractorNote, FlagsXMLExport) VALUES "
                            "(1, '1', 1, 1, 'img001.tif', '工事', 'T1', '状況', '説明', 1), (2, '2', 1, 2, "
                            "'IMG002.TIFF', '工事', 'T2', '', '', 1)"));
    Exec(db, QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, ViewNo, DraFileName, DraFileTitle) VALUES (1, 1, "
                            "1, 'd.jpg', 'D')"));
    // The middle note is empty on purpose, to show whether joining the notes keeps or skips it.
    Exec(db, QStringLiteral("INSERT INTO tPicInfoDraNote (ID, PicInfoID, draviewno, ViewNo, Note) VALUES (1, 1, 1, 1, "
                            "'A'), (2, 1, 1, 2, ''), (3, 1, 1, 3, 'B')"));
    Exec(db,
         QStringLiteral(
             "INSERT INTO tPicInfoShootNote (ID, PicInfoID, ViewNo, Note) VALUES (1, 1, 1, 'S1'), (2, 1, 2, 'S2')"));
    Exec(db,
         QStringLiteral(
             "INSERT INTO tPicInfoManageNote (ID, PicInfoID, ViewNo, Note) VALUES (1, 1, 1, 'M1'), (2, 1, 2, 'M2')"));
    Exec(db, QStringLiteral(
                 "INSERT INTO tPicInfoNote (ID, PicInfoID, ViewNo, Note) VALUES (1, 1, 1, 'N1'), (2, 1, 2, 'N2')"));
    CExportXMLPHOTO_02 writer;
    writer.SetStandardType(2);
    writer.SetMediaInfo(QStringLiteral("媒体"));
    writer.SetDatabaseFile(db);
    ASSERT_TRUE(writer.CreateXMLDoc());
    const QString folder = DvTest::TempDir() + QStringLiteral("/photo02");
    QDir().mkpath(folder);
    ASSERT_TRUE(writer.SaveXMLDoc(folder + QStringLiteral("/PHOTO.XML")));
    const QString text = ReadCp932File(folder + QStringLiteral("/PHOTO.XML"));
    EXPECT_TRUE(text.contains(QStringLiteral("<発注者コード>O1</発注者コード>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<写真MIME>image/tiff</写真MIME>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<写真MIME>image/jpeg</写真MIME>")));
    // The drawing's notes are joined with CR LF in ViewNo order, and the empty one keeps its
    // place: A, a blank line, B.
    EXPECT_TRUE(text.contains(QStringLiteral("<付加情報予備>A\r\n\r\nB</付加情報予備>")));
    ProveDtd(folder, QStringLiteral("PHOTO.XML"), QStringLiteral("PHOTO02.DTD"), QStringLiteral("写真タイトル"),
             QStringLiteral("シリアル番号"), QStringLiteral("写真ファイル名"), QStringLiteral("02"));

    // The switch is set after a document was built, so CreateXMLDoc has to run again before it
    // shows in the tree. The construction row is still in the database, so its block can only be
    // absent because of the switch. The save overwrites the file that ProveDtd has already used.
    writer.SetPortal(true);
    ASSERT_TRUE(writer.CreateXMLDoc());
    ASSERT_TRUE(writer.SaveXMLDoc(folder + QStringLiteral("/PHOTO.XML")));
    EXPECT_FALSE(ReadCp932File(folder + QStringLiteral("/PHOTO.XML")).contains(QStringLiteral("工事情報")));
}

TEST_F(ExportTest, PhotoWriterWritesTheTableTextForABlankManagementValue) {
    const QString db = task + QStringLiteral("/photo.dt");
    Exec(db, QStringLiteral(
                 "INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) VALUES (1, 0, 1, 'F', 1)"));
    // One value is a line feed and the other a space: neither is empty, yet neither has visible
    // text. Both photographs point to table 7.
    Exec(db, QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, ManagedVal, "
                            "ManagedTableID, FlagsXMLExport) VALUES "
                            "(1, '1', 1, 1, 'a.jpg', char(10), 7, 1), (2, '2', 1, 2, 'b.jpg', ' ', 7, 1)"));
    // KanriID 7 ties both rows to the photographs' ManagedTableID.
    Exec(db, QStringLiteral("INSERT INTO tPicInfoTableRow (ID, KanriID, Komoku, Sekkei, Jissoku) VALUES (1, 7, '幅', "
                            "'1', '1.02'), (2, 7, '高さ', '2.5', '2.48')"));
    CExportXMLPHOTO_03 writer;
    writer.SetStandardType(5);
    writer.SetDatabaseFile(db);
    ASSERT_TRUE(writer.CreateXMLDoc());
    const QString path = DvTest::TempDir() + QStringLiteral("/PHOTO.XML");
    ASSERT_TRUE(writer.SaveXMLDoc(path));
    const QString text = ReadCp932File(path);
    // Each table row becomes one line, with the measured value (Jissoku) first and the design
    // value (Sekkei) in brackets, both to three decimals: 1.02 and 1 give 1.020(1.000). The names
    // are padded to the widest one, a full-width character counting as two columns, so 幅 gets two
    // spaces more than 高さ.
    EXPECT_TRUE(text.contains(QStringLiteral("<施工管理値>幅   = 1.020(1.000)\r\n高さ = 2.480(2.500)</施工管理値>")))
        << qPrintable(text);
    EXPECT_EQ(text.count(QStringLiteral("<施工管理値>")), 2) << "a blank is a value of its own";
}

TEST_F(ExportTest, PhotoWriterLeavesOutNamesTheMediumCannotCarry) {
    const QString db = task + QStringLiteral("/photo.dt");
    Exec(db, QStringLiteral(
                 "INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) VALUES (1, 0, 1, 'F', 1)"));
    // Row 2 climbs out of the picture folder and row 4 has a hyphen in its extension. Rows 1 and 3
    // are the ones that must pass.
    Exec(db, QStringLiteral(
                 "INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, FlagsXMLExport) VALUES "
                 "(1, '1', 1, 1, 'P0000001.JPG', 1), (2, '2', 1, 2, '../P0000002.JPG', 1), "
                 "(3, '3', 1, 3, 'P0000003.JPEG', 1), (4, '4', 1, 4, 'P0000004.JP-G', 1)"));
    // All four sources exist, the second one where its "../" leads, so a missing file cannot be
    // the reason for leaving a photograph out.
    TaskFile(QStringLiteral("PHOTO/PIC/P0000001.JPG"), 10);
    TaskFile(QStringLiteral("PHOTO/P0000002.JPG"), 10);
    TaskFile(QStringLiteral("PHOTO/PIC/P0000003.JPEG"), 10);
    TaskFile(QStringLiteral("PHOTO/PIC/P0000004.JP-G"), 10);
    CExportXMLPHOTO_03 writer;
    writer.SetStandardType(5);
    writer.SetDatabaseFile(db);
    ASSERT_TRUE(writer.CreateXMLDoc());
    // A medium of 1048576 bytes holds these tiny files many times over, so lack of space cannot
    // shorten the list either.
    writer.SetFirstMediaSize(1 << 20);
    writer.SetMediaSize(1 << 20);
    writer.SetSectorSize(4096);
    ASSERT_TRUE(writer.UpdateXMLMediaNo());
    QStringList listed;
    for (const auto& f : writer.Files())
        listed << f->FileName;
    // An extension of four letters is carried as it is.
    EXPECT_EQ(listed,
              (QStringList{QStringLiteral("/PHOTO/PIC/P0000001.JPG"), QStringLiteral("/PHOTO/PIC/P0000003.JPEG")}));
    QStringList messages;
    // ErrorLogs counts from 1, hence the loop from 1 up to and including Count().
    for (qint32 i = 1; i <= writer.ErrorLogs().Count(); ++i)
        messages << writer.ErrorLogs().Item(i)->ErrCustomMessage();
    // The whole list is compared, so the two names must be reported in photograph order and
    // nothing else may be logged.
    EXPECT_EQ(
        messages,
        (QStringList{QStringLiteral("写真ファイル '../P0000002.JPG' の提出データ用ファイル名を作成できませんでした。"),
                     QStringLiteral("写真ファイル 'P0000004.JP-G' の提出データ用ファイル名を作成できませんでした。")}));
}
