// The detail grid of a soil-test position: its fill, the candidate lists of its rows and the saves
// of each row kind, the longitude and latitude among them.
#include "main/items/mdlRuleBoringTest.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "tests/soilitems/SoilGridTest.h"

using namespace DvD20;

namespace {

// Exercises the detail grid of a position from three sides: what a fill shows, what a save stores
// and shows back, and which candidates a row offers for editing. SetUp stores position 1 with its
// coordinates as packed digits plus two comment lines. Save hands a fill and a save of one cell to
// the base fixture, so the stored row is the starting point of each save. List and tree are not
// touched by a cell save; they catch up through their own refresh calls.
class PositionGridTest : public SoilGridTest {
protected:
    void SetUp() override {
        SoilGridTest::SetUp();
        Exec("INSERT INTO tBORING_GTST (testid, TestType, path, posname, Longitude, Latitude, Altitude, vno) "
             "VALUES (1, 1, 'BRG0001', 'B-0', '1353045.1234', '354512.5000', '12.34', 1)");
        // The lines go in with vno 2 before vno 1, so the text "first, second" expected from the
        // fill depends on sorting by vno.
        Exec("INSERT INTO tBORING_GTST_POSCOMMENTS (testid, Comments, vno) VALUES (1, 'second', 2), (1, 'first', 1)");
    }
    // Saves text into row of position 1 through a freshly filled grid; the text the cell shows.
    QString Save(int row, const QString& text, bool* cancelled = nullptr) {
        // The value and the cancel flag are passed by reference, which lets SaveDetailCell rewrite
        // the text to its display form or refuse it.
        return SaveThroughGrid(
            [this] { mdlRuleBoringTest::FillDetailGrid(grid.get(), 1); },
            [&](QString& value, bool& cancel) { mdlRuleBoringTest::SaveDetailCell(grid.get(), 1, row, value, cancel); },
            text, cancelled);
    }
};

}  // namespace

TEST_F(PositionGridTest, FillShowsTheRuleRowsWithStoredValuesAndAMissingPositionEmptiesTheGrid) {
    mdlRuleBoringTest::FillDetailGrid(grid.get(), 1);
    ASSERT_EQ(grid->Rows(), 8);
    // Longitude splits after three and two digits: 1353045.1234 becomes 135, 30 and 45.1234.
    // Latitude has two degree digits, so 354512.5000 becomes 35, 45 and 12.5000. Columns without a
    // stored value give empty cells.
    EXPECT_EQ(Values(), (QStringList{"BRG0001", "B-0", "", "135 度 30 分 45.1234 秒", "35 度 45 分 12.5000 秒", "",
                                     "12.34 m", "first\r\nsecond"}));
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("フォルダ名"));
    EXPECT_EQ(grid->TextMatrix(7, 0), QStringLiteral("△"));
    EXPECT_EQ(grid->RowData(3).toLongLong(), 14040);
    EXPECT_EQ(grid->CellData(3, 2), QStringLiteral("&H80001015"));
    EXPECT_EQ(grid->CellData(5, 1), QStringLiteral("2306"));
    // The cell data holds a title, a zero character and then more text; only the part up to the
    // separator is compared.
    EXPECT_TRUE(grid->CellData(0, 0).startsWith(QStringLiteral("試験情報: フォルダ名") + QChar(0)));
    EXPECT_EQ(grid->Tag(), QStringLiteral("-1"));

    // No position 9 is stored, and the fill then removes the columns as well as the rows.
    mdlRuleBoringTest::FillDetailGrid(grid.get(), 9);
    EXPECT_EQ(grid->Rows(), 0);
    EXPECT_EQ(grid->Cols(), 0);
}

TEST_F(PositionGridTest, EachRowKindIsStoredAndShownBack) {
    // Each case gives the row, the typed text, the text shown afterwards, a query and its expected
    // result. The unit is display only: an altitude of 8.5 is stored as "8.5" and shown as "8.5
    // m". Results of several rows are joined by line breaks, as in the comment case.
    ExpectSaves(
        {
            {1, "B-1", "B-1", "SELECT posname FROM tBORING_GTST WHERE testid=1", "B-1"},
            {2, "BED0001.XML", "BED0001.XML", "SELECT BEDFileName FROM tBORING_GTST WHERE testid=1", "BED0001.XML"},
            {5, "1", "1", "SELECT Land FROM tBORING_GTST WHERE testid=1", "1"},
            // Seven digits, a point and one decimal: the decimals are padded to four.
            {3, "1393001.5", "139 度 30 分 01.5000 秒", "SELECT Longitude FROM tBORING_GTST WHERE testid=1",
             "1393001.5000"},
            {4, "360102.25", "36 度 01 分 02.2500 秒", "SELECT Latitude FROM tBORING_GTST WHERE testid=1",
             "360102.2500"},
            {6, "8.5", "8.5 m", "SELECT Altitude FROM tBORING_GTST WHERE testid=1", "8.5"},
            // Comment lines: empty ones dropped, vno counts the kept lines.
            {7, "a\r\n\r\nb", "a\r\nb",
             "SELECT Comments || '@' || vno FROM tBORING_GTST_POSCOMMENTS WHERE testid=1 ORDER BY vno", "a@1\nb@2"},
        },
        [this](int row, const QString& text, bool* cancelled) { return Save(row, text, cancelled); });
}

TEST_F(PositionGridTest, AnEmptyLongitudeOrLatitudeKeepsTheStoredValueAndShowsIt) {
    // Empty input in these two rows counts as no change, so the cell goes back to the stored value
    // in its display form.
    EXPECT_EQ(Save(3, QString()), QStringLiteral("135 度 30 分 45.1234 秒"));
    EXPECT_EQ(Save(4, QString()), QStringLiteral("35 度 45 分 12.5000 秒"));
    EXPECT_EQ(Rows("SELECT Longitude, Latitude FROM tBORING_GTST"), QStringList{"1353045.1234|354512.5000"});
    // Nothing stored: the cell stays empty.
    Exec("UPDATE tBORING_GTST SET Latitude=NULL");
    EXPECT_EQ(Save(4, QString()), QString());
    // COALESCE makes NULL visible as a word, so the check can tell an untouched column from one
    // overwritten with an empty string.
    EXPECT_EQ(Rows("SELECT COALESCE(Latitude, 'null') FROM tBORING_GTST"), QStringList{"null"});
}

TEST_F(PositionGridTest, SavingANewPositionsCellAppendsItsRowAndTheNameReachesListAndTree) {
    ListView list;
    list.show();
    TreeView tree;
    tree.AddNode(QString(), TreeView::tvwLast, QStringLiteral("boring_gtst_brg"), QStringLiteral("k"));
    // RefreshTreeText has to find the node by this key, built from the position's id.
    tree.AddNode(QStringLiteral("boring_gtst_brg"), TreeView::tvwChild, QStringLiteral("dirbrgtest1"),
                 QStringLiteral("B-0"));
    // The list is filled before the save, so it still holds B-0 until RefreshListRow updates the
    // row.
    mdlRuleBoringTest::FillDocumentList(1, &list);
    EXPECT_EQ(Save(1, QStringLiteral("B-1")), QStringLiteral("B-1"));
    mdlRuleBoringTest::RefreshListRow(1, &list);
    mdlRuleBoringTest::RefreshTreeText(1, &tree);
    EXPECT_EQ(list.Item(QStringLiteral("docbrgtestinfo1"))->Text(), QStringLiteral("B-1"));
    EXPECT_EQ(tree.Node(QStringLiteral("dirbrgtest1"))->text(0), QStringLiteral("B-1"));

    // A cell of a position without row creates it.
    QString value = QStringLiteral("SIT0002");
    bool cancel = false;
    // Called directly instead of through Save, because the cell belongs to position 2, for which
    // nothing is stored yet.
    mdlRuleBoringTest::SaveDetailCell(grid.get(), 2, 0, value, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(Rows("SELECT testid, path FROM tBORING_GTST WHERE testid=2"), QStringList{"2|SIT0002"});
    // The result is optional: position 1 has a row and gives a document, position 7 has none and
    // gives an empty result.
    const auto document = mdlRuleBoringTest::GetTreeDocument(1);
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->Key(), QStringLiteral("dirbrgtest1"));
    EXPECT_FALSE(mdlRuleBoringTest::GetTreeDocument(7).has_value());
}

TEST_F(PositionGridTest, RowsOfferTheBoringCandidatesButtonsOrTheDatumCodes) {
    auto prepare = [](FlexGrid* g) { mdlRuleBoringTest::PrepareCellEdit(g); };
    ListView list;
    // No borings: one empty entry each.
    mdlRuleBoringTest::FillDocumentList(1, &list);
    mdlRuleBoringTest::FillDetailGrid(grid.get(), 1);
    EXPECT_EQ(ListOfRow(0, prepare), QStringLiteral("|"));
    EXPECT_EQ(ListOfRow(1, prepare), QStringLiteral("|"));
    Exec("INSERT INTO tBORING (boringid, boringNo, BoringFile) VALUES (2, '12', 'BED0012.XML'), (1, '3', "
         "'BED0003.XML')");
    // The names are not offered in dataid order: dataid 1 is No.2, yet No.1 comes first in the
    // expected list.
    Exec("INSERT INTO tBORING_DATA_A (dataid, boringNo, boringName) VALUES (1, '2', 'No.2'), (2, '1', 'No.1')");
    // The lists follow the borings only when the list is filled again.
    EXPECT_EQ(ListOfRow(2, prepare), QStringLiteral("|"));
    mdlRuleBoringTest::FillDocumentList(1, &list);
    // One entry per grid row. The boring numbered 3 appears as folder BRG0003 in row 0 and as file
    // BED0003.XML in row 2; "..." stands for a button, here in both coordinate rows.
    const QString expected[] = {
        "|BRG0003|BRG0012", "|No.1|No.2", "|BED0003.XML|BED0012.XML", "...", "...", "|0|1", "...", ""};
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(ListOfRow(row, prepare), expected[row]) << row;
}
