// The result list's data-row grid in the July 2002 layout: one row per item, save forms with units,
// the non-plastic "-1" and the exponent form, the picker rows and the cursor across fills.
#include "tests/soilitems/ResultGridEnv.h"

using namespace DvD20;

namespace {

// Checks the flat result grid, with one row per item, two fixed columns and the value in column 2.
// OpenTask(1) prepares the task, and the tests then write to the data row by SQL or through Save
// and compare the display text with the stored columns. Insertion and deletion of rows are refused
// throughout this layout. The last test fills the same grid object with the longer layout first,
// to see which state survives a change of layout and which survives a plain refill.
class ResultGrid2002 : public DvTest::ResultGridTest {
protected:
    void SetUp() override { OpenTask(1); }
};

TEST_F(ResultGrid2002, FillShowsEveryItemInItsDisplayForm) {
    // Written straight to the table, so every display form checked below has to come from the fill
    // itself.
    Exec(QStringLiteral(
        "UPDATE tBORING_ST_INFO SET Longitude1='135', Longitude2='30', Longitude3='15.1234', WaterRatio='12.3', "
        "Limit1='-1', Limit2='20', PressVolume='1.23E-04', Cut4='30' WHERE id=1"));
    mdlRuleBoringTestListAny::FillDetailGrid(grid.get(), id);
    ASSERT_EQ(grid->Rows(), 48);
    EXPECT_EQ(grid->FixedCols(), 2);
    for (int row = 0; row < 48; ++row)
        EXPECT_FALSE(grid->TextMatrix(row, 1).isEmpty()) << row;
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("フォルダ名"));
    EXPECT_EQ(grid->TextMatrix(0, 0), QStringLiteral("◎"));
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("新しい地点1"));
    // One cell joins three columns: 135, 30 and 15.1234.
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("135 度 30 分 15.1234 秒"));
    EXPECT_EQ(grid->TextMatrix(11, 2), QStringLiteral("12.3 %"));
    // Limit1 carries a percent unit like Limit2 in the next row, except for -1, which is shown
    // bare.
    EXPECT_EQ(grid->TextMatrix(21, 2), QStringLiteral("-1"));
    EXPECT_EQ(grid->TextMatrix(22, 2), QStringLiteral("20 %"));
    EXPECT_EQ(grid->TextMatrix(30, 2), QStringLiteral("1.23E-04 ㎡/kN"));
    EXPECT_EQ(grid->TextMatrix(44, 2), QStringLiteral("30 度"));
    EXPECT_EQ(grid->TextMatrix(47, 1), QStringLiteral("試料状態"));
    EXPECT_EQ(grid->CellData(26, 1), QStringLiteral("2051"));
    EXPECT_EQ(grid->CellData(27, 1), QStringLiteral("2051"));
    EXPECT_EQ(grid->CellData(2, 2), QStringLiteral("&H80001015"));
    EXPECT_TRUE(grid->CellData(30, 0).startsWith(QStringLiteral("土質試験結果: 体積圧縮係数") + QChar(0) +
                                                 QStringLiteral("体積圧縮係数を入力します。")));

    // No data row has id 99, so the grid loses its rows and columns.
    mdlRuleBoringTestListAny::FillDetailGrid(grid.get(), 99);
    EXPECT_EQ(grid->Rows(), 0);
    EXPECT_EQ(grid->Cols(), 0);
}

TEST_F(ResultGrid2002, SaveFormsByRow) {
    struct Case {
        int row;
        const char* typed;
        // An SQL expression rather than just a column name, so that the longitude case can join
        // its three columns with slashes.
        const char* field;
        const char* stored;
        const char* shown;
    };
    // The cases run in order on the same data row, so an empty text after a number shows that the
    // stored value is really cleared. Units are removed before storing, "25.5 %" giving 25.5, and
    // PressVolume turns 0.000123 into 1.23E-04. The packed 1353015.1234 is split into 135, 30 and
    // 15.1234.
    const Case cases[] = {
        {11, "25.5 %", "WaterRatio", "25.5", "25.5 %"},
        {11, "", "WaterRatio", "", ""},
        {21, "-1", "Limit1", "-1", "-1"},
        {21, "40.1", "Limit1", "40.1", "40.1 %"},
        {30, "0.000123", "PressVolume", "1.23E-04", "1.23E-04 ㎡/kN"},
        {30, "", "PressVolume", "", ""},
        {29, "120 kN/㎡", "PressForce", "120", "120 kN/㎡"},
        {2, "1353015.1234", "Longitude1 || '/' || Longitude2 || '/' || Longitude3", "135/30/15.1234",
         "135 度 30 分 15.1234 秒"},
        // The free-text rows keep what looks like a unit.
        {1, "地点 5 m", "PosName", "地点 5 m", "地点 5 m"},
        {42, "CU 条件 %", "Cut2", "CU 条件 %", "CU 条件 %"},
    };
    mdlRuleBoringTestListAny::FillDetailGrid(grid.get(), id);
    for (const Case& c : cases) {
        // Starts as true, so the check below passes only if the save resets the flag.
        bool cancelled = true;
        EXPECT_EQ(Save(c.row, QString::fromUtf8(c.typed), &cancelled), QString::fromUtf8(c.shown)) << c.row << c.typed;
        EXPECT_FALSE(cancelled);
        EXPECT_EQ(Rows(QStringLiteral("SELECT ") + QLatin1String(c.field) +
                       QStringLiteral(" FROM tBORING_ST_INFO WHERE id=1")),
                  QStringList{QString::fromUtf8(c.stored)})
            << c.row << c.typed;
    }
    // A row outside the items stores nothing and is no failure.
    bool cancelled = false;
    // Rows run from 0 to 47, so 60 lies beyond the last item.
    Save(60, QStringLiteral("x"), &cancelled);
    EXPECT_FALSE(cancelled);
}

TEST_F(ResultGrid2002, DropDownsPickerRowsAndNoEntries) {
    Exec(QStringLiteral(
        "INSERT INTO tBORING_GTST (testid, TestType, posname, path, vno) VALUES (1, 1, 'A', 'BRG0001', 1)"));
    // Loaded after the position was inserted, so that its folder and name are among the candidates
    // of rows 0 and 1.
    mdlRuleBoringTestListAny::LoadComboLists();
    mdlRuleBoringTestListAny::FillDetailGrid(grid.get(), id);
    const QList<QPair<int, QString>> lists = {{0, "|BRG0001"}, {1, "|A"}, {5, "|"}, {4, "..."},
                                              {24, ""},        {30, ""},  {47, ""}};
    for (const auto& [row, list] : lists) {
        // PrepareCellEdit receives only the grid and takes the row from the cursor, so the
        // selection has to come first.
        grid->Select(row, 2);
        mdlRuleBoringTestListAny::PrepareCellEdit(grid.get());
        EXPECT_EQ(grid->ComboList(), list) << row;
    }
    for (int row = 0; row < 48; ++row) {
        grid->Select(row, 2);
        // These five rows are the complete set, since the loop visits all 48.
        EXPECT_EQ(mdlRuleBoringTestListAny::IsCodePickerRow(grid.get()),
                  row == 26 || row == 27 || row == 41 || row == 42 || row == 47)
            << row;
        EXPECT_FALSE(mdlRuleBoringTestListAny::CanInsertGridRow(grid.get()));
        EXPECT_FALSE(mdlRuleBoringTestListAny::CanDeleteGridRow(grid.get()));
    }
    // Rows 26 and 27 are both picker rows on their own, but a selection spanning the two counts as
    // none.
    grid->Select(26, 2, 27, 2);
    EXPECT_FALSE(mdlRuleBoringTestListAny::IsCodePickerRow(grid.get()));
    EXPECT_FALSE(mdlRuleBoringTestListAny::IsCodePickerRow(nullptr));
    // The refused insertion returns 0 and leaves the row count alone.
    EXPECT_EQ(mdlRuleBoringTestListAny::InsertGridRow(grid.get(), id), 0);
    EXPECT_EQ(grid->Rows(), 48);
}

TEST_F(ResultGrid2002, CursorStaysOnARefillAndResetsAfterTheOtherLayout) {
    mdlRuleBoringTestListAny::FillDetailGrid2003(grid.get(), id);
    ASSERT_EQ(grid->Rows(), 82);
    // Row 70 and column 4 do not exist in the 48-row layout, so the next fill has to move the
    // cursor to the first value, row 0 and column 2.
    grid->Select(70, 4);
    mdlRuleBoringTestListAny::FillDetailGrid(grid.get(), id);
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Tag(), QStringLiteral("-1"));
    // The longer layout marks group rows as subtotals; none of these marks may remain on the item
    // rows.
    for (int row = 0; row < grid->Rows(); ++row)
        ASSERT_FALSE(grid->IsSubtotal(row)) << row;
    // A refill within the same layout keeps the cursor row and the tag, where the change of layout
    // reset them to 0 and "-1".
    grid->Select(12, 2);
    grid->SetTag(QStringLiteral("12"));
    mdlRuleBoringTestListAny::FillDetailGrid(grid.get(), id);
    EXPECT_EQ(grid->Row(), 12);
    EXPECT_EQ(grid->Tag(), QStringLiteral("12"));
}

}  // namespace
