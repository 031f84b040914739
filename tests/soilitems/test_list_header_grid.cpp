// The result list's header grid: its fill, the candidate lists of the work records and word lists,
// and the saves.
#include "main/items/mdlRuleBoringTestList.h"
#include "tests/soilitems/SoilGridTest.h"

#include <QFileInfo>

using namespace DvD20;

namespace {

// Reduces the fill, the edit preparation and the save of the result list's header grid to one call
// per row. Save passes a fill and a save callback to SaveThroughGrid and returns the text for the
// cell; ListOf returns the candidates set up for a row. The tests then compare the grid with the
// tBORING_ST row, so that display and storage are checked together. Both helpers work on the
// fixture's shared grid, which a test fills before it asks for lists.
class HeaderGridTest : public SoilGridTest {
protected:
    // A caller that passes cancelled learns whether the save was refused; the others leave it
    // null.
    QString Save(int row, const QString& text, bool* cancelled = nullptr) {
        return SaveThroughGrid([this] { mdlRuleBoringTestList::FillDetailGrid(grid.get()); },
                               [&](QString& value, bool& cancel) {
                                   mdlRuleBoringTestList::SaveDetailCell(grid.get(), row, value, cancel);
                               },
                               text, cancelled);
    }
    // The result is a "|"-separated list, "..." or an empty text when the row has no drop-down.
    QString ListOf(int row) {
        return ListOfRow(row, [](FlexGrid* g) { mdlRuleBoringTestList::PrepareCellEdit(g); });
    }
};

}  // namespace

TEST_F(HeaderGridTest, WithoutHeaderRowTheSixRowsShowEmptyAndTheCursorStartsOnTheFirstValue) {
    mdlRuleBoringTestList::FillDetailGrid(grid.get());
    ASSERT_EQ(grid->Rows(), 6);
    EXPECT_EQ(Values(), QStringList(6, QString()));
    EXPECT_EQ(grid->TextMatrix(5, 1), QStringLiteral("電子土質試験結果一覧表ファイル"));
    EXPECT_EQ(grid->CellData(5, 1), QStringLiteral("0"));
    EXPECT_EQ(grid->CellData(3, 1), QStringLiteral("2331"));
    // Even when the row count stays, a refill puts the cursor back on the first value.
    grid->Select(4, 2);
    // A tag left over from row 4. The refill has to reset it to -1 together with the cursor.
    grid->SetTag(QStringLiteral("4"));
    mdlRuleBoringTestList::FillDetailGrid(grid.get());
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Tag(), QStringLiteral("-1"));
    // No work record: one empty entry for work names and orderers, no drop-down for companies.
    EXPECT_EQ(ListOf(0), QStringLiteral("|"));
    EXPECT_EQ(ListOf(3), QString());
    EXPECT_EQ(ListOf(4), QStringLiteral("|"));
    // Rows 1 and 5 give "..." although there is no work record, so this does not depend on tGYOMU.
    EXPECT_EQ(ListOf(1), QStringLiteral("..."));
    EXPECT_EQ(ListOf(5), QStringLiteral("..."));
}

TEST_F(HeaderGridTest, TheFirstSaveCreatesTheHeaderAndLaterSavesEditIt) {
    // Starts as true, so the check below passes only if the save itself writes false.
    bool cancelled = true;
    EXPECT_EQ(Save(0, QStringLiteral("調査A"), &cancelled), QStringLiteral("調査A"));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(Save(4, QStringLiteral("発注者"), &cancelled), QStringLiteral("発注者"));
    EXPECT_EQ(Save(1, QStringLiteral("2003-07-31"), &cancelled), QStringLiteral("2003-07-31"));
    // A single result row shows that the three saves went into the same header record. The fields
    // of a row are joined by "|".
    EXPECT_EQ(Rows("SELECT INVName, ArrDate, OrderName FROM tBORING_ST"), QStringList{"調査A|2003-07-31|発注者"});
    mdlRuleBoringTestList::FillDetailGrid(grid.get());
    EXPECT_EQ(Values().mid(0, 2), (QStringList{"調査A", "2003-07-31"}));
}

TEST_F(HeaderGridTest, CandidatesComeFromTheWorkRecordsAndANewCompanyIsOfferedAtOnce) {
    // Record 2 is inserted before record 1, so the order A, B in the list cannot come from the
    // order of insertion. Its blank company and NULL orderer test the values to leave out, and the
    // spaces around 会社A test the trimming.
    Exec("INSERT INTO tGYOMU (ID, GyomuName, CompName, OrderName) VALUES (2, '業務B', '  ', NULL), (1, '業務A', ' "
         "会社A ', '発注A')");
    mdlRuleBoringTestList::FillDetailGrid(grid.get());
    EXPECT_EQ(ListOf(0), QStringLiteral("|業務A|業務B"));
    // The NULL orderer of record 2 adds no entry.
    EXPECT_EQ(ListOf(4), QStringLiteral("|発注A"));
    EXPECT_TRUE(ListOf(3).startsWith(QStringLiteral("|会社A")));
    // Must be absent before the save, or finding it afterwards would prove nothing.
    EXPECT_FALSE(ListOf(3).contains(QStringLiteral("会社Z")));
    Save(3, QStringLiteral("会社Z"));
    EXPECT_TRUE(ListOf(3).contains(QStringLiteral("|会社Z")));
    // Saved again, the word is not added twice.
    Save(3, QStringLiteral("会社Z"));
    // Counting with the leading "|" matches whole entry starts; a second insertion would give 2.
    EXPECT_EQ(ListOf(3).count(QStringLiteral("|会社Z")), 1);
    Save(2, QStringLiteral("担当X"));
    EXPECT_TRUE(ListOf(2).contains(QStringLiteral("|担当X")));
}

TEST_F(HeaderGridTest, TheFileRowKeepsItsRegisteredNameAndClearingItAsksFirst) {
    Save(0, QStringLiteral("調査A"));
    const QString source = DvTest::WriteFile(QStringLiteral("src/LIST.PDF"), "x");
    // Registration is the way a file name gets into row 5; ASSERT, as the rest of the test needs
    // LIST.PDF in place.
    ASSERT_TRUE(mdlRuleBoringTestList::RegisterItemFile(5, source, grid.get()));
    bool cancelled = false;
    // Typed text is not stored: the cell shows the registered file.
    EXPECT_EQ(Save(5, QStringLiteral("OTHER.PDF"), &cancelled), QStringLiteral("LIST.PDF"));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(Rows("SELECT FileName FROM tBORING_ST"), QStringList{"LIST.PDF"});
    // The answer is queued before the save that asks. No cancels the clearing, and the file stays
    // in the folder.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    Save(5, QString(), &cancelled);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(QFileInfo::exists(mdlDBAccess::GetBoringTestFolder() + QStringLiteral("/LIST.PDF")));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    Save(5, QString(), &cancelled);
    EXPECT_FALSE(cancelled);
    // One empty entry, not an empty list: the header record remains and just its file name is
    // gone.
    EXPECT_EQ(Rows("SELECT FileName FROM tBORING_ST"), QStringList{""});
}
