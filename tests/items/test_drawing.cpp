// The drawing controller: grid by edition, cell saves, files with reference images and delivery names,
// adding, deleting and renumbering with the child rows.
#include "tests/items/ItemsTestEnv.h"

#include "main/items/mdlRuleDrawing.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace D = DvD20::mdlRuleDrawing;

namespace {
// Saves a cell as the grid does after an edit. SaveDetailCell receives the text by reference and
// may rewrite it, so the returned string is the form the cell ends up showing. A caller interested
// in refusal passes a flag.
QString save(FlexGrid* grid, qint32 id, int row, const QString& text, bool* cancelled = nullptr) {
    QString value = text;
    bool cancel = false;
    D::SaveDetailCell(grid, id, row, value, cancel);
    if (cancelled)
        *cancelled = cancel;
    return value;
}
// A failed statement ends this helper but not the calling test.
void exec(const QString& sql, const QVariantList& params = {}) {
    ASSERT_TRUE(mdlDBAccess::GetTaskDatabase().Execute(sql, params)) << sql.toStdString();
}
}  // namespace

// The row count depends on the drawing standard, so the grid has to be filled again after each
// switch. Code 0 gives the same 17 rows as code 5.
TEST_F(ItemsTest, DrawingGridFollowsTheDrawingStandard) {
    ASSERT_EQ(D::AddNewItem(nullptr, nullptr, QString(), QString()), 1);
    for (auto [code, rows] :
         {std::pair{2, 30}, std::pair{3, 30}, std::pair{5, 17}, std::pair{6, 16}, std::pair{0, 17}}) {
        UseStandards(4, code);
        D::FillDetailGrid(1, grid.get());
        EXPECT_EQ(grid->Rows(), rows) << code;
    }
    UseStandards(4, 5);
    D::FillDetailGrid(1, grid.get());
    // A drawing added without a name gets a default one ending in its number, and its drawing
    // number starts at 1.
    EXPECT_EQ(grid->TextMatrix(0, 2), QStringLiteral("新しい図面1"));
    EXPECT_EQ(grid->TextMatrix(6, 2), QStringLiteral("1"));
    EXPECT_EQ(grid->CellData(7, 2), QStringLiteral("&H80000007"));
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("－"));
}

// Row numbers have a meaning only together with the standards in force. Here 2 is the delivery
// name, 6 the drawing number, 7 the kind, 8 the added type, 9 the sub-folder and 16 the reserve
// text.
TEST_F(ItemsTest, DrawingCellsOfTheNewerLayout) {
    D::AddNewItem(nullptr, nullptr, QStringLiteral("平面図"), QString());
    // The name consists of four leading characters, three digits for the number and one closing
    // character. Number 12 turns D1PL0011 into D1PL0121, and P21 is dropped because the drawing
    // has no file.
    exec(QStringLiteral("UPDATE tDRAWING SET OutputFileName='D1PL0011.P21'"));
    exec(QStringLiteral(
        "INSERT INTO tDRAWING_KOSYU (AddKosyuID, AddKosyuValue, AddKosyuNote, vno) VALUES (1, '120', '追加工', 1)"));
    D::FillDetailGrid(1, grid.get());
    EXPECT_EQ(save(grid.get(), 1, 6, QStringLiteral("12")), QStringLiteral("12"));
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("D1PL0121"));
    EXPECT_EQ(save(grid.get(), 1, 9, QStringLiteral("  SUB1  ")), QStringLiteral("SUB1"));
    // One cell fills two columns: the first two characters go to the mark and the text after the
    // blanks to the note.
    EXPECT_EQ(save(grid.get(), 1, 8, QStringLiteral("ZZ  追加の図面")), QStringLiteral("ZZ  追加の図面"));
    save(grid.get(), 1, 7, QStringLiteral("120"));
    // The blank line is dropped, and each remaining line becomes a row of its own in
    // tDRAWING_RESERVE, numbered by vno.
    EXPECT_EQ(save(grid.get(), 1, 16, QStringLiteral("a\r\n\r\nb")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ZumenNo, OutputFileName, SubFolder, AddedZumenTypeMark, AddedZumenTypeNote, "
                                  "TargetKosyu FROM tDRAWING")),
              QStringList{QStringLiteral("12|D1PL0121|SUB1|ZZ|追加の図面|120")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT Reserve, vno FROM tDRAWING_RESERVE ORDER BY vno")),
              (QStringList{QStringLiteral("a|1"), QStringLiteral("b|2")}));
    // Filling the grid again shows what was stored rather than what was typed. Kind 120 gains its
    // note from the added kinds, and the reserve rows are joined again.
    D::FillDetailGrid(1, grid.get());
    EXPECT_EQ(grid->TextMatrix(7, 2), QStringLiteral("120  追加工"));
    EXPECT_EQ(grid->TextMatrix(8, 2), QStringLiteral("ZZ  追加の図面"));
    EXPECT_EQ(grid->TextMatrix(16, 2), QStringLiteral("a\r\nb"));
    EXPECT_EQ(D::GetKoshuText(QStringLiteral("001")), QStringLiteral("001  道路"));
    EXPECT_EQ(D::GetKoshuTextTelecom(QStringLiteral("025")), QStringLiteral("025  地質"));
    // A number found neither in the built-in list nor among the added kinds gives an empty text.
    EXPECT_EQ(D::GetKoshuText(QStringLiteral("777")), QString());
    // The telecommunications block: row 8 is the sub-folder, row 9 the datum.
    UseStandards(5, 6);
    // The same row 8 that took the added type above now writes SubFolder, so a row number must not
    // be carried over from one layout to another.
    D::FillDetailGrid(1, grid.get());
    save(grid.get(), 1, 8, QStringLiteral("S2"));
    save(grid.get(), 1, 9, QStringLiteral("01"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT SubFolder, Land FROM tDRAWING")), QStringList{QStringLiteral("S2|01")});
}

TEST_F(ItemsTest, DrawingCellsOfTheOlderLayout) {
    UseStandards(1, 2);
    D::AddNewItem(nullptr, nullptr, QString(), QString());
    D::FillDetailGrid(1, grid.get());
    ASSERT_EQ(grid->Rows(), 30);
    // The cell is split over two columns. A bare 12 fills the first, padded to four digits, and
    // the missing second part becomes 000.
    EXPECT_EQ(save(grid.get(), 1, 7, QStringLiteral("12")), QStringLiteral("0012 + 000"));
    // The angle is shown with its units, but the column keeps the seven digits as typed.
    EXPECT_EQ(save(grid.get(), 1, 11, QStringLiteral("1353045")), QStringLiteral("135 度 30 分 45 秒"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT PlacePSn, PlacePSm, PlaceDW FROM tDRAWING")),
              QStringList{QStringLiteral("0012|000|1353045")});
    D::FillDetailGrid(1, grid.get());
    EXPECT_EQ(grid->TextMatrix(7, 2), QStringLiteral("0012 + 000"));
    EXPECT_EQ(grid->TextMatrix(11, 2), QStringLiteral("135 度 30 分 45 秒"));
    // PrepareCellEdit is given no row or column and works on the current cell, so the selection
    // has to come first. The choices start with a blank one.
    grid->Select(15, 2);
    D::PrepareCellEdit(grid.get());
    EXPECT_TRUE(grid->ComboList().startsWith(QStringLiteral("|01|02")));
}

// Characters five to seven of the old name are replaced by the number and the rest of the stem is
// kept. The number is padded to three digits, and a longer one keeps its last three: 1234 gives
// 234, hence D1PL2341. An empty extension leaves no dot, and an old stem shorter than eight
// characters gives an empty name.
TEST_F(ItemsTest, DeliveryNamesFollowNumberAndExtension) {
    EXPECT_EQ(D::MakeOutputFileName(QStringLiteral("D1PL0011.P21"), QStringLiteral("DWG"), QStringLiteral("12")),
              QStringLiteral("D1PL0121.DWG"));
    EXPECT_EQ(D::MakeOutputFileName(QStringLiteral("D1PL0011.P21"), QString(), QStringLiteral("1234")),
              QStringLiteral("D1PL2341"));
    EXPECT_EQ(D::MakeOutputFileName(QStringLiteral("D1PL0011"), QStringLiteral("SFC"), QStringLiteral("3")),
              QStringLiteral("D1PL0031.SFC"));
    EXPECT_EQ(D::MakeOutputFileName(QString(), QStringLiteral("SFC"), QStringLiteral("3")), QString());
    EXPECT_EQ(D::MakeOutputFileName(QStringLiteral("D1PL001"), QStringLiteral("SFC"), QStringLiteral("3")), QString());
}

TEST_F(ItemsTest, DrawingFilesTravelWithTheirReferenceImages) {
    D::AddNewItem(nullptr, nullptr, QString(), QString());
    D::AddNewItem(nullptr, nullptr, QString(), QString());
    // There is no WHERE clause, so both drawings get this delivery name.
    exec(QStringLiteral("UPDATE tDRAWING SET OutputFileName='D1PL0011.P21'"));
    D::FillDetailGrid(1, grid.get());
    save(grid.get(), 1, 6, QStringLiteral("3"));
    const QString source = Source(QStringLiteral("A.dwg"), "dwg");
    // The image is never passed to RegisterItemFile. It is found because it lies beside the
    // drawing file under the same base name.
    Source(QStringLiteral("A.TIF"), "tif");
    ASSERT_TRUE(D::RegisterItemFile(1, source, nullptr, grid.get()));
    const QString folder = task + QStringLiteral("/DRAWING");
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/A.dwg")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/A.TIF")));
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("D1PL0031.DWG"));
    EXPECT_EQ(D::GetDrawingFileExt(), QStringLiteral("DWG"));

    // Another drawing with a file of the same name: A-1.dwg with A-1.TIF.
    ASSERT_TRUE(D::RegisterItemFile(2, source, nullptr, nullptr));
    // A.dwg is already taken by drawing 1, so the second copy gets the suffix -1, and its image is
    // renamed along with it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ZumenFileName FROM tDRAWING ORDER BY zumenid")),
              (QStringList{QStringLiteral("A.dwg"), QStringLiteral("A-1.dwg")}));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/A-1.TIF")));

    // Replacing drawing 1's file by another A.dwg keeps the name A.dwg.
    const QString other = Source(QStringLiteral("new/A.dwg"), "new");
    // The replacement asks for confirmation, so the answer has to be queued before the call.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbOK});
    ASSERT_TRUE(D::RegisterItemFile(1, other, nullptr, nullptr));
    QFile placed(folder + QStringLiteral("/A.dwg"));
    // The name is the same before and after, so only the content proves that the file was
    // replaced.
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/A.TIF")));  // the old image went with the old file
    // Hidden entries and folders are listed too, so anything left behind by the replacement would
    // show up here.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("A-1.TIF"), QStringLiteral("A-1.dwg"), QStringLiteral("A.dwg")}));

    // Removing the file: the delivery name loses its extension.
    D::FillDetailGrid(1, grid.get());
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    bool cancel = false;
    // Emptying the file cell removes the file after a confirmation. The flag staying false means
    // the edit was accepted.
    save(grid.get(), 1, 1, QString(), &cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(Rows(QStringLiteral("SELECT ZumenFileName, OutputFileName FROM tDRAWING WHERE zumenid=1")),
              QStringList{QStringLiteral("|D1PL0031")});
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/A.dwg")));
}

// P.PNG has the base name of P.dwg and would pass for its reference image, but it is drawing 2's
// own file. Deleting drawing 1 must therefore leave it in place.
TEST_F(ItemsTest, TheSweepLeavesAnImageAnotherDrawingRegisters) {
    D::AddNewItem(nullptr, nullptr, QString(), QString());
    D::AddNewItem(nullptr, nullptr, QString(), QString());
    ASSERT_TRUE(D::RegisterItemFile(1, Source(QStringLiteral("P.dwg")), nullptr, nullptr));
    // The PNG is created only after P.dwg is registered. Had it existed earlier, it would have
    // been copied in as the image of drawing 1.
    ASSERT_TRUE(D::RegisterItemFile(2, Source(QStringLiteral("P.PNG")), nullptr, nullptr));
    const QString folder = task + QStringLiteral("/DRAWING");
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/P.PNG")));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    ASSERT_TRUE(D::DeleteItems(1, nullptr));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/P.dwg")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/P.PNG")));
}

TEST_F(ItemsTest, DrawingsAreAddedDeletedAndRenumberedWithTheirRows) {
    for (int i = 1; i <= 4; ++i)
        D::AddNewItem(nullptr, nullptr, QStringLiteral("Z%1").arg(i), QString());
    // The next drawing number is one above the highest numeric one. The text abc is passed over,
    // so 12 leads to 13 for the fifth drawing.
    exec(QStringLiteral("UPDATE tDRAWING SET ZumenNo='abc' WHERE zumenid=2"));
    exec(QStringLiteral("UPDATE tDRAWING SET ZumenNo='12' WHERE zumenid=3"));
    EXPECT_EQ(D::AddNewItem(nullptr, list.get(), QString(), QString()), 5);
    EXPECT_EQ(Rows(QStringLiteral("SELECT ZumenNo, ZumenName FROM tDRAWING WHERE zumenid=5")),
              QStringList{QStringLiteral("13|新しい図面5")});
    // Each drawing gets a layer and a reserve row named after its number, so the checks below can
    // tell whose rows moved where.
    for (int id = 1; id <= 5; ++id) {
        exec(QStringLiteral("INSERT INTO tDRAWING_LAYER (LayerID, LinkID, LayerName, vno) VALUES (?, ?, ?, 1)"),
             {id, id, QStringLiteral("L%1").arg(id)});
        exec(QStringLiteral("INSERT INTO tDRAWING_RESERVE (zumenid, Reserve, vno) VALUES (?, ?, 1)"),
             {id, QStringLiteral("r%1").arg(id)});
    }
    D::FillDocumentList(list.get());
    EXPECT_EQ(list->Item(QStringLiteral("docdrawing1"))->SubItem(QStringLiteral("vno")), QStringLiteral(" 1"));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    // Drawings 3, 4 and 5 move down to 2, 3 and 4 and take their child rows with them, while L2
    // and r2 disappear.
    ASSERT_TRUE(D::DeleteItems(2, list.get()));
    EXPECT_EQ(Rows(QStringLiteral("SELECT zumenid, ZumenName, vno FROM tDRAWING ORDER BY zumenid")),
              (QStringList{QStringLiteral("1|Z1|1"), QStringLiteral("2|Z3|2"), QStringLiteral("3|Z4|3"),
                           QStringLiteral("4|新しい図面5|4")}));
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT LinkID, LayerName FROM tDRAWING_LAYER ORDER BY LinkID")),
        (QStringList{QStringLiteral("1|L1"), QStringLiteral("2|L3"), QStringLiteral("3|L4"), QStringLiteral("4|L5")}));
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT zumenid, Reserve FROM tDRAWING_RESERVE ORDER BY zumenid")),
        (QStringList{QStringLiteral("1|r1"), QStringLiteral("2|r3"), QStringLiteral("3|r4"), QStringLiteral("4|r5")}));
    EXPECT_EQ(list->Item(QStringLiteral("docdrawing2"))->Text(), QStringLiteral("Z3"));
    // The list keys are renumbered as well, so the last key no longer exists.
    EXPECT_EQ(list->Item(QStringLiteral("docdrawing5")), nullptr);

    // The index is the old number and the value the new one, with index 0 unused: 1 goes to 2, 2
    // to 3 and 3 to 1. The numbers overlap, yet no row may be lost or moved twice. Drawing 4 lies
    // beyond the end of the vector.
    QVector<qint32> order{0, 2, 3, 1};  // shown as 3, 1, 2; drawing 4 stays
    D::ApplyItemOrder(order, list.get());
    // Besides the new order, flags1 must be 0 in all rows once the renumbering is done.
    EXPECT_EQ(Rows(QStringLiteral("SELECT zumenid, ZumenName, vno, flags1 FROM tDRAWING ORDER BY zumenid")),
              (QStringList{QStringLiteral("1|Z4|1|0"), QStringLiteral("2|Z1|2|0"), QStringLiteral("3|Z3|3|0"),
                           QStringLiteral("4|新しい図面5|4|0")}));
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT LinkID, LayerName FROM tDRAWING_LAYER ORDER BY LinkID")),
        (QStringList{QStringLiteral("1|L4"), QStringLiteral("2|L1"), QStringLiteral("3|L3"), QStringLiteral("4|L5")}));
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT zumenid, Reserve FROM tDRAWING_RESERVE ORDER BY zumenid")),
        (QStringList{QStringLiteral("1|r4"), QStringLiteral("2|r1"), QStringLiteral("3|r3"), QStringLiteral("4|r5")}));
    EXPECT_EQ(list->Item(QStringLiteral("docdrawing1"))->Text(), QStringLiteral("Z4"));
}

TEST_F(ItemsTest, DrawingSummariesOfChildRows) {
    D::AddNewItem(nullptr, nullptr, QString(), QString());
    exec(QStringLiteral("INSERT INTO tDRAWING_COORDINATEBL (CoordinateBLID, LinkID, Latitude, Longitude, vno) "
                        "VALUES (1, 1, '0353045', '1353045', 1)"));
    exec(QStringLiteral("INSERT INTO tDRAWING_COORDINATEXY (CoordinateXYID, LinkID, ZoneNo, X, Y, vno) "
                        "VALUES (1, 1, '09', '100.5', '-20', 1)"));
    // The stored 0353045 is read as three, two and two digits, and the padding zero of the degrees
    // is not shown.
    EXPECT_EQ(D::GetCoordinateBLText(0, 1), QStringLiteral("緯度: 35度30分45秒,  経度: 135度30分45秒"));
    EXPECT_EQ(D::GetCoordinateXYText(0, 1), QStringLiteral("系番号: 09, X 座標: 100.5, Y 座標: -20"));
    // A drawing without layer rows gives an empty text, not a heading.
    EXPECT_EQ(D::GetLayerText(0, 1), QString());
}
