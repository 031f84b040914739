// The drawing writers: the common section, the drawings, their files and reference images, the DTDs.
#include "tests/export/ExportTestEnv.h"

#include "platform/dao/Dao.h"
#include "tests/support/TestSupport.h"
#include "xmltools/export/CExportXMLDRAWING_03.h"

#include <QDir>

using namespace DvXMLD2;

namespace {

// Fills a task database with drawings and checks what the drawing writers make of them: the list
// of files for the medium, the messages, and the XML held against the DTD of its edition. Each
// test sets the standard code, then the database file, then calls CreateXMLDoc; the file list, the
// error log and SaveXMLDoc are used only after that call. The rows filled here serve the 03 and
// the 02 writer alike, so a changed row moves expected values in several places of the first test.
void FillDrawings(const QString& db) {
    // Row 1 has a value in each column, row 2 leaves the subfolder and the notes empty, and row 3
    // has no OutputFileName, which keeps it off the medium and gives the one expected message.
    // ZumenNo '12A' comes back as serial number 12 in the file list: the letter after the digits
    // is dropped.
    Exec(db,
         QStringLiteral("INSERT INTO tDRAWING (zumenid, ZumenName, ZumenFileName, OutputFileName, Maker, SoftwareName, "
                        "ZumenSyakudo, ZumenNo, "
                        "TargetKosyu, AddedZumenTypeMark, AddedZumenTypeNote, SubFolder, Land, compnote, ordernote, "
                        "storage, PlacePSn, DatumFNo, vno) VALUES "
                        "(1, '平面図', 'plan.p21', 'D0PL001Z.P21', '作成', 'CAD', '1:500', '12A', '101', 'ZZ', '追加', "
                        "'SUB', '01', '受', '発', '棚', '1', '9', 1), "
                        "(2, '縦断図', 'prof.p21', 'D0PF001Z.P21', '作成', 'CAD', '1:100', '3', '102', '', '', '', "
                        "'01', '', '', '', '', '', 2), "
                        "(3, '未設定', 'none.p21', '', '', '', '', '', '101', '', '', '', '', '', '', '', '', '', 3)"));
    Exec(db, QStringLiteral("INSERT INTO tDRAWING_KOSYU (AddKosyuID, AddKosyuValue, AddKosyuNote, vno) VALUES (1, "
                            "'900', '工種', 1), (2, '901', '', 2), (3, '902', '工種3', 3)"));
    // SUB2 is the folder with an empty note, and the one the expected file list lacks; SUB3 has a
    // note and is listed although no drawing lies in it.
    Exec(db, QStringLiteral("INSERT INTO tDRAWING_FOLDER (SubFolderID, SubFolderName, SubFolderNote, vno) VALUES (1, "
                            "'SUB', '追加', 1), (2, 'SUB2', '', 2), (3, 'SUB3', '三', 3)"));
    // LinkID 1 ties these rows to drawing 1. Row 2 has neither latitude nor longitude, so 3 rows
    // give 2 elements.
    Exec(db, QStringLiteral("INSERT INTO tDRAWING_COORDINATEBL (CoordinateBLID, LinkID, Latitude, Longitude, vno) "
                            "VALUES (1, 1, '35', '139', 1), (2, 1, '', '', 2), (3, 1, '36', '140', 3)"));
    Exec(db, QStringLiteral("INSERT INTO tDRAWING_COORDINATEXY (CoordinateXYID, LinkID, ZoneNo, X, Y, vno) VALUES (1, "
                            "1, '9', '1', '2', 1), (2, 1, '9', '3', '4', 2)"));
    Exec(db, QStringLiteral("INSERT INTO tDRAWING_LAYER (LayerID, LinkID, LayerName, LayerNote, vno) VALUES (1, 1, "
                            "'L1', 'N1', 1), (2, 1, 'L2', 'N2', 2)"));
    Exec(db, QStringLiteral(
                 "INSERT INTO tDRAWING_RESERVE (ID, zumenid, Reserve, vno) VALUES (1, 1, 'R1', 1), (2, 1, 'R2', 2)"));
}

}  // namespace

TEST_F(ExportTest, DrawingWriterListsDrawingsImagesAndFolders) {
    const QString db = task + QStringLiteral("/design.dt");
    FillDrawings(db);
    // The database says plan.p21 and the disk holds PLAN.P21: the length 100 in the list shows
    // that the file is found whatever the case of its name. prof.p21 is not created, so drawing 2
    // is listed with length 0.
    TaskFile(QStringLiteral("DRAWING/PLAN.P21"), 100);
    // Images go by the base name of the drawing's file and take over its delivered name and serial
    // number: plan.tif with 7 bytes becomes D0PL001Z.TIF 7 12.
    TaskFile(QStringLiteral("DRAWING/plan.tif"), 7);
    TaskFile(QStringLiteral("DRAWING/plan.png"), 5);
    CExportXMLDRAWING_03 writer;
    writer.SetStandardType(5);
    writer.SetDatabaseFile(db);
    ASSERT_TRUE(writer.CreateXMLDoc());
    EXPECT_TRUE(writer.ExportXML());
    QStringList listed;
    for (const auto& f : writer.Files())
        listed << f->FileName + QLatin1Char(' ') + QString::number(f->FileLen) + QLatin1Char(' ') +
                      QString::number(f->SerialNo);
    // The order counts too: the folder records with length 2048 and serial number 0, then each
    // drawing followed by its images.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("/DRAWING/SUB 2048 0"), QStringLiteral("/DRAWING/SUB3 2048 0"),
                                   QStringLiteral("/DRAWING/SUB/D0PL001Z.P21 100 12"),
                                   QStringLiteral("/DRAWING/SUB/D0PL001Z.TIF 7 12"),
                                   QStringLiteral("/DRAWING/SUB/D0PL001Z.PNG 5 12"),
                                   QStringLiteral("/DRAWING/D0PF001Z.P21 0 3")}));
    // The sum is 100 for PLAN.P21 and 0 for the absent prof.p21; the 12 bytes of images and the
    // 2048 of each folder record are not in it.
    EXPECT_EQ(writer.NeedSpace(), 100);
    ASSERT_EQ(writer.ErrorLogs().Count(), 1);
    EXPECT_EQ(
        writer.ErrorLogs().Item(1)->ErrCustomMessage(),
        QStringLiteral("図面名 '未設定' の図面ファイル名が設定されていないため、提出データに含まれませんでした。"));

    // Both codes save a DRAWING.XML, so each gets a folder of its own and a fresh writer. The
    // database is the same, so the added drawing type missing under code 6 comes from the code,
    // not from the data.
    for (const qint32 code : {5, 6}) {
        CExportXMLDRAWING_03 w;
        w.SetStandardType(code);
        w.SetDatabaseFile(db);
        ASSERT_TRUE(w.CreateXMLDoc());
        const QString folder = DvTest::TempDir() + QStringLiteral("/draw") + QString::number(code);
        QDir().mkpath(folder);
        ASSERT_TRUE(w.SaveXMLDoc(folder + QStringLiteral("/DRAWING.XML")));
        const QString text = ReadCp932File(folder + QStringLiteral("/DRAWING.XML"));
        EXPECT_EQ(text.contains(QStringLiteral("追加図面種類")), code == 5);
        EXPECT_EQ(text.count(QStringLiteral("<緯度経度>")), 2) << "an empty row gives no element";
        ProveDtd(folder, QStringLiteral("DRAWING.XML"),
                 code == 5 ? QStringLiteral("DRAW03.DTD") : QStringLiteral("DRAW_E03.DTD"),
                 QStringLiteral("適用要領基準"), QStringLiteral("作成者名"), QStringLiteral("縮尺"),
                 QStringLiteral("03"));
    }

    CExportXMLDRAWING_02 old;
    old.SetStandardType(2);
    old.SetDatabaseFile(db);
    ASSERT_TRUE(old.CreateXMLDoc());
    EXPECT_EQ(old.Files().Count(), 4) << "no folder records: two drawings and two images";
    const QString folder = DvTest::TempDir() + QStringLiteral("/draw02");
    QDir().mkpath(folder);
    ASSERT_TRUE(old.SaveXMLDoc(folder + QStringLiteral("/DRAWING.XML")));
    // The 02 edition calls the scale 図面尺度 where the 03 edition has 縮尺, so the element names handed
    // over must fit the edition.
    ProveDtd(folder, QStringLiteral("DRAWING.XML"), QStringLiteral("DRAW02.DTD"), QStringLiteral("図面名"),
             QStringLiteral("作成者名"), QStringLiteral("図面尺度"), QStringLiteral("02"));
}

TEST_F(ExportTest, DrawingWriterWithoutDrawings) {
    CExportXMLDRAWING_03 writer;
    writer.SetStandardType(5);
    writer.SetDatabaseFile(task + QStringLiteral("/design.dt"));
    ASSERT_TRUE(writer.CreateXMLDoc());
    // A task without drawings does not fail CreateXMLDoc; ExportXML is the call that returns
    // false, and the document can still be saved.
    EXPECT_FALSE(writer.ExportXML());
    const QString path = DvTest::TempDir() + QStringLiteral("/DRAWING.XML");
    ASSERT_TRUE(writer.SaveXMLDoc(path));
    EXPECT_TRUE(ReadCp932File(path).contains(QStringLiteral("<対象工種-数値></対象工種-数値>")));
}

TEST_F(ExportTest, DrawingWriterLeavesOutNamesTheMediumCannotCarry) {
    const QString db = task + QStringLiteral("/design.dt");
    // One reason for refusal per row: a path in the file name, a hyphen in the extension, no
    // extension, a subfolder that climbs out of the medium. Row 5 is the one that passes.
    Exec(db, QStringLiteral("INSERT INTO tDRAWING (zumenid, ZumenName, ZumenFileName, OutputFileName, SubFolder, vno) "
                            "VALUES (1, '上', 'a.p21', '../D0PL001Z.P21', '', 1), "
                            "(2, '拡張子', 'b.p21', 'D0PL002Z.P2-1', '', 2), "
                            "(3, 'なし', 'c.p21', 'D0PL003Z', '', 3), "
                            "(4, '副', 'd.p21', 'D0PL004Z.P21', '../..', 4), "
                            "(5, '良', 'e.p21', 'D0PL005Z.P21', 'SUB', 5)"));
    CExportXMLDRAWING_03 writer;
    writer.SetStandardType(5);
    writer.SetDatabaseFile(db);
    ASSERT_TRUE(writer.CreateXMLDoc());
    QStringList listed;
    // The suffix keeps folder records out of the comparison. Rows 2 and 3 do not end in .P21
    // anyway, so the messages below are what covers them.
    for (const auto& f : writer.Files())
        if (f->FileName.endsWith(QLatin1String(".P21")))
            listed << f->FileName;
    EXPECT_EQ(listed, QStringList{QStringLiteral("/DRAWING/SUB/D0PL005Z.P21")});
    QStringList messages;
    for (qint32 i = 1; i <= writer.ErrorLogs().Count(); ++i)
        messages << writer.ErrorLogs().Item(i)->ErrCustomMessage();
    // Exactly four messages: row 5 gives none, although no e.p21 was put into the task.
    EXPECT_EQ(messages, (QStringList{QStringLiteral("図面名 '上' の提出データ用ファイル名を作成できませんでした。"),
                                     QStringLiteral("図面名 '拡張子' の提出データ用ファイル名を作成できませんでした。"),
                                     QStringLiteral("図面名 'なし' の提出データ用ファイル名を作成できませんでした。"),
                                     QStringLiteral("図面名 '副' の提出データ用ファイル名を作成できませんでした。")}));
}
