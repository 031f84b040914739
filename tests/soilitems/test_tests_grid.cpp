// The detail grid of a soil test: its fill, the candidate lists and the saves of each row kind.
#include "main/items/mdlRuleBoringTestAny.h"
#include "platform/ui/ListView.h"
#include "tests/soilitems/SoilGridTest.h"

#include <QDir>
#include <QFileInfo>

using namespace DvD20;

namespace {

// Exercises the sixteen-row detail grid of one soil test: how it is filled, which choices a cell
// offers when editing starts, and how an edited cell is stored. The fixture inserts one position
// with one test and two comment lines. `Save` sends a text through the same path as a grid edit,
// by handing the fill and the save function of the module to the shared `SaveThroughGrid`. The
// tests then compare the grid with the database.
class TestGridTest : public SoilGridTest {
protected:
    void SetUp() override {
        SoilGridTest::SetUp();
        Exec("INSERT INTO tBORING_GTST (testid, TestType, posname, vno) VALUES (1, 1, 'P', 1)");
        Exec("INSERT INTO tBORING_GTST_ANY (anyid, testid, TestName, topdepth, TestCode, vno) VALUES (1, 1, 'T', "
             "'3.5', '0111', 1)");
        Exec("INSERT INTO tBORING_GTST_ANYCOMMENTS (anyid, Comments, vno) VALUES (1, 'x', 1), (1, 'y', 2)");
    }
    // Both callbacks use test id 1. The save function takes text and cancel flag by reference, so
    // it can replace what was typed, for example "12.5" by "12.5 m", or reject the edit.
    QString Save(int row, const QString& text, bool* cancelled = nullptr) {
        return SaveThroughGrid([this] { mdlRuleBoringTestAny::FillDetailGrid(grid.get(), 1); },
                               [&](QString& value, bool& cancel) {
                                   mdlRuleBoringTestAny::SaveDetailCell(grid.get(), 1, row, value, cancel);
                               },
                               text, cancelled);
    }
};

}  // namespace

TEST_F(TestGridTest, FillShowsSixteenRowsWithDepthsInMetresAndTheCommentLines) {
    mdlRuleBoringTestAny::FillDetailGrid(grid.get(), 1);
    ASSERT_EQ(grid->Rows(), 16);
    const QStringList values = Values();
    EXPECT_EQ(values.at(4), QStringLiteral("0111"));
    EXPECT_EQ(values.at(7), QStringLiteral("T"));
    // The stored depth is plain "3.5"; the unit is added for display. The unset depth in the next
    // row stays empty and gets no unit.
    EXPECT_EQ(values.at(10), QStringLiteral("3.5 m"));
    EXPECT_EQ(values.at(11), QString());
    // The two comment rows are joined in `vno` order with a line break between them.
    EXPECT_EQ(values.at(15), QStringLiteral("x\r\ny"));
    EXPECT_EQ(grid->CellData(12, 2), QStringLiteral("&H80000001"));
    EXPECT_EQ(grid->CellData(4, 1), QStringLiteral("2313"));
    // The null character ends the title part of the cell data, so including it here checks the
    // title to its last character.
    EXPECT_TRUE(grid->CellData(15, 0).startsWith(QStringLiteral("各種試験情報: 各種試験コメント") + QChar(0)));
    // There is no test 5; the grid must be emptied rather than keep the rows of test 1.
    mdlRuleBoringTestAny::FillDetailGrid(grid.get(), 5);
    EXPECT_EQ(grid->Rows(), 0);
}

TEST_F(TestGridTest, EachRowKindIsStoredAndShownBack) {
    // Each entry gives the row, the typed text, the text shown afterwards, a query and its
    // expected result. In the comment row the blank line is dropped: "a", "", "b" is stored as a
    // and b with `vno` 1 and 2, and is shown without the gap.
    ExpectSaves(
        {
            {4, "0112", "0112", "SELECT TestCode FROM tBORING_GTST_ANY", "0112"},
            {10, "12.5", "12.5 m", "SELECT topdepth FROM tBORING_GTST_ANY", "12.5"},
            {10, "", "", "SELECT topdepth FROM tBORING_GTST_ANY", ""},
            {12, "2003-07-01", "2003-07-01", "SELECT TestBegin FROM tBORING_GTST_ANY", "2003-07-01"},
            {15, "a\r\n\r\nb", "a\r\nb", "SELECT Comments || '@' || vno FROM tBORING_GTST_ANYCOMMENTS ORDER BY vno",
             "a@1\nb@2"},
        },
        [this](int row, const QString& text, bool* cancelled) { return Save(row, text, cancelled); });
}

TEST_F(TestGridTest, ANewSoftwareNameOrTesterIsOfferedAtTheNextEdit) {
    auto prepare = [](FlexGrid* g) { mdlRuleBoringTestAny::PrepareCellEdit(g); };
    ListView list;
    mdlRuleBoringTestAny::FillDocumentList(1, &list);
    for (int row : {1, 3, 14}) {
        const QString word = QStringLiteral("W%1").arg(row);
        EXPECT_FALSE(Save(row, word).isEmpty());
        // Splitting at the separator makes this a match of a whole choice, not of a part of one.
        EXPECT_TRUE(ListOfRow(row, prepare).split(QLatin1Char('|')).contains(word)) << row;
    }
    // Each list keeps to its own row.
    EXPECT_FALSE(ListOfRow(1, prepare).contains(QStringLiteral("W14")));
    EXPECT_EQ(ListOfRow(0, prepare), QStringLiteral("..."));
    EXPECT_EQ(ListOfRow(13, prepare), QStringLiteral("..."));
    EXPECT_EQ(ListOfRow(4, prepare), QString());
}

TEST_F(TestGridTest, SampleNumbersComeFromTheBoringLogsAsTheyAreOnceTheListIsFilledAgain) {
    auto prepare = [](FlexGrid* g) { mdlRuleBoringTestAny::PrepareCellEdit(g); };
    ListView list;
    mdlRuleBoringTestAny::FillDocumentList(1, &list);
    mdlRuleBoringTestAny::FillDetailGrid(grid.get(), 1);
    EXPECT_EQ(ListOfRow(8, prepare), QStringLiteral("|"));
    Exec("INSERT INTO tBORING_DATA_L (dataid, vno, sampid, sampNo) VALUES (2, 1, 1, 'S-9'), (1, 2, 2, ' S-2'), "
         "(1, 1, 4, ''), (1, 1, 3, 'S-1'), (1, 3, 5, 'S-1')");
    // The new samples are in the database, but the choices were read when the document list was
    // filled and stay as they were until the next fill.
    EXPECT_EQ(ListOfRow(8, prepare), QStringLiteral("|"));
    mdlRuleBoringTestAny::FillDocumentList(1, &list);
    // The choices are ordered by `dataid`, `vno` and `sampid`: S-1 (1, 1, 3), the empty one (1, 1,
    // 4), " S-2" (1, 2, 2), S-1 (1, 3, 5) and S-9 (2, 1, 1). Duplicates, empty numbers and leading
    // spaces are kept.
    EXPECT_EQ(ListOfRow(8, prepare), QStringLiteral("|S-1|| S-2|S-1|S-9"));
}

TEST_F(TestGridTest, ClearingAFileCellRemovesTheFileOnlyAfterYes) {
    const QString folder = mdlDBAccess::GetBoringTestFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString sheet = DvTest::WriteFile(QStringLiteral("task/BORING/TEST/TS000001.XLS"), "x");
    // If the written file lay outside the folder the module uses, the existence checks below would
    // prove nothing.
    ASSERT_EQ(QFileInfo(sheet).absolutePath(), QFileInfo(folder).absoluteFilePath());
    Exec("UPDATE tBORING_GTST_ANY SET TSFileName='TS000001.XLS'");
    bool cancelled = false;
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    Save(0, QString(), &cancelled);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(QFileInfo::exists(sheet));
    EXPECT_EQ(Rows("SELECT TSFileName FROM tBORING_GTST_ANY"), QStringList{"TS000001.XLS"});
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    // `cancelled` is still true from the refused save, so the next check also shows that the flag
    // is set anew.
    Save(0, QString(), &cancelled);
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(QFileInfo::exists(sheet));
    // The cleared field may hold null or an empty text; both are accepted.
    EXPECT_EQ(Rows("SELECT COALESCE(TSFileName, '') FROM tBORING_GTST_ANY"), QStringList{""});
}
