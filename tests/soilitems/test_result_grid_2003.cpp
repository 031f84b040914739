// The result list's data-row grid in the layouts after July 2002: sections and their start rows,
// entries of the repeated groups inserted, deleted and saved into (in the order "vno, id"), a failing
// step rolled back, and codes picked into the current row or the row above.
#include "tests/soilitems/ResultGridEnv.h"

#include "main/items/CodePickerDialog.h"
#include "main/items/ItemHost.h"
#include "main/items/frmSelectBrgListCode.h"
#include "main/items/frmSelectTestCode.h"

#include <QDialog>
#include <QPushButton>

using namespace DvD20;

namespace {

class ResultGrid2003 : public DvTest::ResultGridTest {
protected:
    void SetUp() override { OpenTask(2); }
    void FillGrid() { mdlRuleBoringTestListAny::FillDetailGrid(grid.get(), id); }
    // Column 4 is the value column of this layout. The calls that work on the current row have no
    // row parameter, so this must come before them.
    bool At(int row) {
        grid->Select(row, 4);
        return true;
    }
    QList<int> Starts() { return mdlRuleBoringTestListAny::SectionStartRows(); }
};

TEST_F(ResultGrid2003, NewDataRowHas82RowsInEightSections) {
    mdlRuleBoringTestListAny::LoadComboLists();
    FillGrid();
    ASSERT_EQ(grid->Rows(), 82);
    EXPECT_EQ(grid->FixedCols(), 4);
    EXPECT_EQ(grid->Cols(), 5);
    // The starts give section sizes of 53, 1, 1, 13, 5, 3, 3 and 3, which add up to the 82 rows. A
    // repeated group without stored entries still shows one blank entry.
    EXPECT_EQ(Starts(), (QList<int>{0, 53, 54, 55, 68, 73, 76, 79}));
    // Group rows: node rows, caption across the fixed columns from column 1, read-only.
    for (int row : {0, 20, 22, 29, 37, 41, 44, 52, 55, 62, 66, 68, 73, 76, 79}) {
        EXPECT_TRUE(grid->IsSubtotal(row)) << row;
        EXPECT_EQ(grid->CellData(row, 4), QStringLiteral("-1")) << row;
        EXPECT_EQ(grid->TextMatrix(row, 1), grid->TextMatrix(row, 3)) << row;
    }
    for (int row = 0; row < grid->Rows(); ++row)
        EXPECT_FALSE(grid->TextMatrix(row, 3).isEmpty()) << row;
    EXPECT_EQ(grid->TextMatrix(19, 3), QStringLiteral("下端深度"));
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("位置情報"));
    EXPECT_TRUE(grid->CellData(0, 0).startsWith(QStringLiteral("試験情報: 位置情報") + QChar(0)));
    // Only the closing note is compared; it marks a group whose entries can be repeated and names
    // the commands for adding and removing them.
    EXPECT_TRUE(grid->CellData(68, 0).endsWith(
        QStringLiteral("\n\n※複数記入可能です。追加する場合は [行追加]、削除する場合は [行削除] を行います。")));
    EXPECT_EQ(grid->TextMatrix(68, 3), QStringLiteral("CBR試験"));
    // Item rows: mark in column 1, caption in columns 2 and 3, value in column 4.
    EXPECT_FALSE(grid->IsSubtotal(1));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("◎"));
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("地点名"));
    EXPECT_EQ(grid->TextMatrix(1, 3), QStringLiteral("地点名"));
    EXPECT_EQ(grid->TextMatrix(1, 4), QStringLiteral("新しい地点1"));
    EXPECT_EQ(grid->CellData(1, 1), QStringLiteral("2026"));
    EXPECT_EQ(grid->CellData(5, 1), QStringLiteral("0"));
    EXPECT_EQ(grid->TextMatrix(53, 3), QStringLiteral("一軸圧縮強さ"));
    EXPECT_EQ(grid->TextMatrix(81, 3), QStringLiteral("試験値"));
    EXPECT_EQ(grid->CellData(3, 0), QStringLiteral("位置情報: 経度") + QChar(0) +
                                        QStringLiteral("試料採取地点の経度を入力します。\n\n例: 139 度 44 分 28.8869 "
                                                       "秒 (度 3 桁、分 2 桁、秒 2 桁と小数 4 桁)"));

    // Rows 1, 2 and 15 offer just an empty entry, because the task has no positions or borings to
    // draw candidates from.
    const QList<QPair<int, QString>> lists = {{1, "|"},    {2, "|"}, {15, "|"}, {3, "..."}, {53, "..."}, {69, "..."},
                                              {74, "..."}, {80, ""}, {0, ""},   {5, ""},    {45, ""}};
    for (const auto& [row, list] : lists) {
        At(row);
        mdlRuleBoringTestListAny::PrepareCellEdit(grid.get());
        EXPECT_EQ(grid->ComboList(), list) << row;
    }
    for (int row = 0; row < grid->Rows(); ++row) {
        At(row);
        // A code row and the name row below it are both picker rows, as with 45 and 46 or 56 and
        // 57.
        const bool picker = QList<int>{5, 6, 7, 17, 21, 45, 46, 56, 57}.contains(row);
        EXPECT_EQ(mdlRuleBoringTestListAny::IsCodePickerRow(grid.get()), picker) << row;
        // Insertion is possible in the repeated sections, 53, 54 and everything from 68, heading
        // rows included. The item sections starting at 0 and 55 refuse it.
        EXPECT_EQ(mdlRuleBoringTestListAny::CanInsertGridRow(grid.get()), row == 53 || row == 54 || row >= 68) << row;
        // Deletion is refused in every row here, since no group has more than one entry.
        EXPECT_FALSE(mdlRuleBoringTestListAny::CanDeleteGridRow(grid.get())) << row;
    }
    // A refill of a grid with rows puts the cursor on the first value.
    At(40);
    FillGrid();
    // Unlike the flat layout, which keeps its cursor row on a refill, this one goes back from row
    // 40 to row 0.
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(grid->Col(), 4);
    EXPECT_EQ(grid->Tag(), QStringLiteral("-1"));
    mdlRuleBoringTestListAny::FillDetailGrid(grid.get(), 7);
    EXPECT_EQ(grid->Rows(), 0);
}

TEST_F(ResultGrid2003, EntriesLoadAndSaveInTheirNumberOrder) {
    // The numbers 3, 1 and 7 are out of order and have gaps, so the test can tell sorting by vno
    // from insertion order and see when the gaps are closed.
    Exec(QStringLiteral("INSERT INTO tBORING_ST_INFOPRESS (infoid, TestValue, vno) VALUES (1, '30', 3)"));
    Exec(QStringLiteral("INSERT INTO tBORING_ST_INFOPRESS (infoid, TestValue, vno) VALUES (1, '10', 1)"));
    Exec(QStringLiteral("INSERT INTO tBORING_ST_INFOPRESS (infoid, TestValue, vno) VALUES (1, '20', 7)"));
    // Belongs to another data row, so its 99 must not appear among the entries shown.
    Exec(QStringLiteral("INSERT INTO tBORING_ST_INFOPRESS (infoid, TestValue, vno) VALUES (2, '99', 1)"));
    FillGrid();
    // Three entries take the place of the single blank one, which adds two rows to the usual 82
    // and moves every later section by two.
    EXPECT_EQ(grid->Rows(), 84);
    EXPECT_EQ(Starts(), (QList<int>{0, 53, 56, 57, 70, 75, 78, 81}));
    EXPECT_EQ(grid->TextMatrix(53, 4) + grid->TextMatrix(54, 4) + grid->TextMatrix(55, 4),
              QStringLiteral("10 kN/㎡30 kN/㎡20 kN/㎡"));
    // Row 55 is the third entry, the one stored with vno 7. The unit is recognised without a space
    // before it and shown with one.
    EXPECT_EQ(Save(55, QStringLiteral("25kN/㎡")), QStringLiteral("25 kN/㎡"));
    // The save also closes the gaps: vno 1, 3 and 7 become 1, 2 and 3, and 25 replaces the former
    // 20.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TestValue, vno FROM tBORING_ST_INFOPRESS WHERE infoid=1 ORDER BY vno")),
              (QStringList{"10|1", "30|2", "25|3"}));
    FillGrid();
    EXPECT_EQ(grid->TextMatrix(55, 4), QStringLiteral("25 kN/㎡"));
}

TEST_F(ResultGrid2003, SavesBySection) {
    Exec(QStringLiteral("INSERT INTO tBORING_ST_INFOCBR (infoid, HitCount, vno) VALUES (1, '10', 1)"));
    Exec(QStringLiteral("INSERT INTO tBORING_ST_INFOCBR (infoid, HitCount, vno) VALUES (1, '20', 2)"));
    FillGrid();
    // Two CBR entries of five rows each fill rows 68 to 77, so the next section starts at 78
    // instead of 73.
    ASSERT_EQ(Starts(), (QList<int>{0, 53, 54, 55, 68, 78, 81, 84}));
    // The table lost its rows under the grid: the save into the second entry makes both again.
    Exec(QStringLiteral("DELETE FROM tBORING_ST_INFOCBR"));
    // The second entry has its heading in row 73, its HitCount in 74 and its ExpandRatio in 75.
    EXPECT_EQ(Save(75, QStringLiteral("5.5%")), QStringLiteral("5.5 %"));
    // Entry 1 is created as well, so that the value can land in entry 2. Only the number of
    // entries is restored; the deleted HitCount values do not come back.
    EXPECT_EQ(Rows(QStringLiteral("SELECT vno, ExpandRatio FROM tBORING_ST_INFOCBR WHERE infoid=1 ORDER BY vno")),
              (QStringList{"1|", "2|5.5"}));

    struct Case {
        int row;
        const char* typed;
        // A whole query, since the cases reach into several tables and not just the main one.
        const char* query;
        const char* stored;
        const char* shown;
    };
    // The second CBR entry moves the later sections down by five, so CornValue is in row 83, two
    // below the start at 81, and the last group's TestValue is in row 86, two below 84. That last
    // value is free text and keeps its percent sign, while Limit1 and DensityValue are stored
    // without their units.
    const Case cases[] = {
        {38, "-1", "SELECT Limit1 FROM tBORING_ST_INFO", "-1", "-1"},
        {38, "45", "SELECT Limit1 FROM tBORING_ST_INFO", "45", "45 %"},
        {1, "地点 5 m", "SELECT PosName FROM tBORING_ST_INFO", "地点 5 m", "地点 5 m"},
        {4, "353929.1572", "SELECT Latitude1 || '/' || Latitude2 || '/' || Latitude3 FROM tBORING_ST_INFO",
         "35/39/29.1572", "35 度 39 分 29.1572 秒"},
        {49, "0.000123", "SELECT PressVolume FROM tBORING_ST_INFO", "1.23E-04", "1.23E-04 ㎡/kN"},
        {64, "1.8 g/cm3", "SELECT DensityValue FROM tBORING_ST_INFO", "1.8", "1.8 g/cm3"},
        {56, "CUbar", "SELECT Cut1 FROM tBORING_ST_INFO", "CUbar", "CUbar"},
        {86, "12 %", "SELECT TestValue FROM tBORING_ST_INFOOTHRS", "12 %", "12 %"},
        {83, "3", "SELECT CornValue FROM tBORING_ST_INFOCORN", "3", "3"},
    };
    for (const Case& c : cases) {
        bool cancelled = true;
        EXPECT_EQ(Save(c.row, QString::fromUtf8(c.typed), &cancelled), QString::fromUtf8(c.shown)) << c.row;
        EXPECT_FALSE(cancelled) << c.row;
        EXPECT_EQ(Rows(QString::fromUtf8(c.query)), QStringList{QString::fromUtf8(c.stored)}) << c.row;
    }
    // Group rows hold no value.
    for (int row : {0, 73, 84}) {
        bool cancelled = false;
        Save(row, QStringLiteral("x"), &cancelled);
        EXPECT_TRUE(cancelled) << row;
    }
}

TEST_F(ResultGrid2003, EntriesAreInsertedAndDeleted) {
    FillGrid();
    At(53);
    EXPECT_EQ(mdlRuleBoringTestListAny::InsertGridRow(grid.get(), id), 0);
    EXPECT_EQ(grid->Rows(), 83);
    EXPECT_EQ(Starts(), (QList<int>{0, 53, 55, 56, 69, 74, 77, 80}));
    // The table was empty and now has two rows: the blank entry that was only shown is stored as
    // vno 1 before the new one gets vno 2.
    EXPECT_EQ(Rows(QStringLiteral("SELECT infoid, vno FROM tBORING_ST_INFOPRESS ORDER BY vno")),
              (QStringList{"1|1", "1|2"}));
    // The new entry takes row 54 and pushes the next section's row, 破壊ひずみ, down to 55.
    EXPECT_EQ(grid->TextMatrix(54, 3), QStringLiteral("一軸圧縮強さ"));
    EXPECT_EQ(grid->TextMatrix(55, 3), QStringLiteral("破壊ひずみ"));
    EXPECT_EQ(mdlRuleBoringTestListAny::InsertGridRow(grid.get(), id + 1), 0);  // not the row shown
    EXPECT_EQ(grid->Rows(), 83);

    // With the cursor on the first CBR entry, each new entry goes to the end of the section.
    for (int n = 0; n < 2; ++n) {
        At(70);
        mdlRuleBoringTestListAny::InsertGridRow(grid.get(), id);
    }
    // Two insertions of five rows each bring 83 rows to 93. The CBR entries now start at 69, 74
    // and 79, and the next section at 84.
    ASSERT_EQ(grid->Rows(), 93);
    EXPECT_EQ(Starts(), (QList<int>{0, 53, 55, 56, 69, 84, 87, 90}));
    for (int entry = 0; entry < 3; ++entry) {
        EXPECT_TRUE(grid->IsSubtotal(69 + 5 * entry));
        // The values go to rows 70, 75 and 80, one HitCount per entry, so each entry can be
        // recognised by its number after the deletion.
        EXPECT_EQ(Save(70 + 5 * entry, QString::number(entry + 1)),
                  QString::number(entry + 1) + QStringLiteral(" 回/層"));
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT HitCount, vno FROM tBORING_ST_INFOCBR ORDER BY vno")),
              (QStringList{"1|1", "2|2", "3|3"}));

    // Deleting the second entry from its third row.
    At(76);
    // Row 76 lies in the entry of rows 74 to 78. Deletion is possible from here because the group
    // has more than one entry.
    ASSERT_TRUE(mdlRuleBoringTestListAny::CanDeleteGridRow(grid.get()));
    EXPECT_EQ(mdlRuleBoringTestListAny::DeleteGridRow(grid.get()), 0);
    EXPECT_EQ(grid->Rows(), 88);
    EXPECT_EQ(Starts(), (QList<int>{0, 53, 55, 56, 69, 79, 82, 85}));
    // Entry 3 moves up: its vno becomes 2 and its value goes from row 80 to row 75.
    EXPECT_EQ(Rows(QStringLiteral("SELECT HitCount, vno FROM tBORING_ST_INFOCBR ORDER BY vno")),
              (QStringList{"1|1", "3|2"}));
    EXPECT_EQ(grid->TextMatrix(75, 4), QStringLiteral("3 回/層"));
    EXPECT_EQ(grid->TextMatrix(79, 3), QStringLiteral("修正CBR試験"));

    At(74);
    // Row 74 is the heading of the second entry, so an entry can be deleted from its heading too.
    mdlRuleBoringTestListAny::DeleteGridRow(grid.get());
    At(70);
    // The last remaining entry of a group cannot be deleted, and the call in the next line leaves
    // it in both table and grid.
    EXPECT_FALSE(mdlRuleBoringTestListAny::CanDeleteGridRow(grid.get()));
    EXPECT_EQ(mdlRuleBoringTestListAny::DeleteGridRow(grid.get()), 0);
    EXPECT_EQ(grid->Rows(), 83);
    EXPECT_EQ(Rows(QStringLiteral("SELECT HitCount, vno FROM tBORING_ST_INFOCBR")), QStringList{"1|1"});

    // The last group appends its entry after the grid's last row; a refill shows what was stored.
    At(80);
    mdlRuleBoringTestListAny::InsertGridRow(grid.get(), id);
    // The last group occupied rows 80 to 82, so the new entry takes 83 to 85 and no later section
    // has to move.
    EXPECT_EQ(grid->Rows(), 86);
    EXPECT_EQ(grid->TextMatrix(83, 3), QStringLiteral("その他"));
    // Builds the rows from the tables again; an equal count shows that the inserted entry was
    // stored and not just drawn.
    FillGrid();
    EXPECT_EQ(grid->Rows(), 86);
    EXPECT_EQ(Starts(), (QList<int>{0, 53, 55, 56, 69, 74, 77, 80}));
}

TEST_F(ResultGrid2003, AFailingStepLeavesTableGridAndSectionsAsTheyWere) {
    // Lets vno 1 through and stops vno 2, so an insertion into the empty group fails halfway.
    Exec(QStringLiteral("CREATE TRIGGER stopcbr BEFORE INSERT ON tBORING_ST_INFOCBR WHEN NEW.vno = 2 "
                        "BEGIN SELECT RAISE(ABORT, 'stopped'); END"));
    FillGrid();
    At(69);
    mdlRuleBoringTestListAny::InsertGridRow(grid.get(), id);
    EXPECT_EQ(grid->Rows(), 82);
    EXPECT_EQ(Starts(), (QList<int>{0, 53, 54, 55, 68, 73, 76, 79}));
    // The blank entry goes in as vno 1 before the new one fails at vno 2. A count of 0 therefore
    // shows that the first step was rolled back as well.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM tBORING_ST_INFOCBR")), QStringList{"0"});
    EXPECT_EQ(MsgBox::Log().size(), 1);  // the shared error message

    // Two entries are needed, since a group with a single one refuses deletion before it ever
    // reaches the trigger.
    Exec(QStringLiteral("INSERT INTO tBORING_ST_INFOPRESS (infoid, TestValue, vno) VALUES (1, '10', 1)"));
    Exec(QStringLiteral("INSERT INTO tBORING_ST_INFOPRESS (infoid, TestValue, vno) VALUES (1, '20', 2)"));
    Exec(QStringLiteral(
        "CREATE TRIGGER stoppress BEFORE DELETE ON tBORING_ST_INFOPRESS BEGIN SELECT RAISE(ABORT, 'stopped'); END"));
    FillGrid();
    At(53);
    mdlRuleBoringTestListAny::DeleteGridRow(grid.get());
    // The log accumulates over the test, so 2 means one further message.
    EXPECT_EQ(MsgBox::Log().size(), 2);
    EXPECT_EQ(grid->Rows(), 83);
    EXPECT_EQ(grid->TextMatrix(53, 4), QStringLiteral("10 kN/㎡"));
    // These are the starts for two entries, unchanged by the attempt: 54 moved to 55 and
    // everything after it by one.
    EXPECT_EQ(Starts(), (QList<int>{0, 53, 55, 56, 69, 74, 77, 80}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM tBORING_ST_INFOPRESS")), QStringList{"2"});
}

// Chooses the row with the code in whichever picker is shown.
class PickingHost : public IItemHost {
public:
    // Set before each pick; RunDialog looks this code up in the picker it is given.
    QString code;
    // Title of the last dialog run, which tells a test which of the pickers was used.
    QString shown;
    QWidget* OwnerWindow() override { return nullptr; }
    void SetDBWatchEnabled(bool) override {}
    long ShowContextHelp(QWidget*, long) override { return 0; }
    long OpenWithLinkedApp(const QString&, QWidget*, const QString&, const QString&, bool) override { return 0; }
    void RunDialog(QDialog* dialog) override {
        // Stands in for a modal dialog: the buttons are clicked in code, Add when the code is
        // found and Close when it is not, so an unknown code ends like a cancelled choice. For a
        // dialog of another type the cast gives null and nothing is clicked.
        auto* picker = qobject_cast<CodePickerDialog*>(dialog);
        shown = dialog->windowTitle();
        if (picker && picker->SelectRowByCode(code))
            picker->cmdAdd->click();
        else if (picker)
            picker->cmdClose->click();
    }
};

TEST_F(ResultGrid2003, CodesArePickedIntoTheirRows) {
    Fill({"INSERT INTO tTestList (TestCode, TestType1, TestName, JIS, JGS, Enabled, viewno) VALUES ('0521', '圧密', "
          "'段階載荷', 'A 1217', 'JGS 0411', 2, 1)",
          "INSERT INTO tTestList (TestCode, TestType1, TestName, JIS, JGS, Enabled, viewno) VALUES ('99999', '', "
          "'その他', NULL, NULL, 2, 2)",
          "INSERT INTO tTestLand (code, Name, viewno) VALUES ('1', '世界測地系', 1)"});
    PickingHost host;
    // The pickers are run through this host, so it has to be set before the first pick.
    ItemHost::SetHost(&host);
    QWidget owner;
    frmSelectTestCode testPicker;
    frmSelectBrgListCode listPicker;
    // Sets the cursor and the wanted code before PickCode, which receives neither the row nor the
    // code as a parameter. Both pickers are handed over each time, and the row decides which is
    // used.
    auto pick = [&](int row, const char* code) {
        At(row);
        host.code = QString::fromLatin1(code);
        return mdlRuleBoringTestListAny::PickCode(id, &owner, grid.get(), &testPicker, &listPicker);
    };
    FillGrid();
    EXPECT_EQ(Save(46, QStringLiteral("手書きの名称")), QStringLiteral("手書きの名称"));
    // Puts the name into the cell as well, so that grid and table agree before the code is picked.
    grid->SetTextMatrix(46, 4, QStringLiteral("手書きの名称"));

    // On the name row the code goes into the row above; the name stays.
    EXPECT_TRUE(pick(46, "0521"));
    // Row 46 holds PressWay and row 45 PressCode: the pick fills the code and leaves the
    // handwritten name, although the list has its own name for 0521.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PressCode, PressWay FROM tBORING_ST_INFO")),
              QStringList{"0521|手書きの名称"});
    EXPECT_EQ(grid->TextMatrix(45, 4), QStringLiteral("0521"));
    EXPECT_EQ(grid->TextMatrix(46, 4), QStringLiteral("手書きの名称"));
    // A test outside the list empties the name.
    EXPECT_TRUE(pick(45, "99999"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT PressCode, PressWay FROM tBORING_ST_INFO")), QStringList{"99999|"});
    EXPECT_EQ(grid->TextMatrix(46, 4), QString());
    // The shear condition of section 3, picked on its name row.
    EXPECT_TRUE(pick(57, "0521"));
    // Picked on row 57 but stored as Cut1, the value of row 56 above it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Cut1 FROM tBORING_ST_INFO")), QStringList{"0521"});
    EXPECT_EQ(grid->TextMatrix(56, 4), QStringLiteral("0521"));

    EXPECT_TRUE(pick(7, "1"));
    // The title shows that this row opened the code list and not the test picker.
    EXPECT_EQ(host.shown, QStringLiteral("測地系コードの選択"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Land FROM tBORING_ST_INFO")), QStringList{"1"});
    EXPECT_EQ(grid->TextMatrix(7, 4), QStringLiteral("1"));

    // Only code 1 was put into tTestLand, so 9 is not found and the picker closes without a
    // choice.
    EXPECT_FALSE(pick(7, "9"));  // nothing chosen
    EXPECT_FALSE(pick(8, "1"));  // no picker row
    At(7);
    // Row 7 is a picker row, so the two refusals that follow come from the missing owner and the
    // missing list picker alone.
    EXPECT_FALSE(mdlRuleBoringTestListAny::PickCode(id, nullptr, grid.get(), &testPicker, &listPicker));
    EXPECT_FALSE(mdlRuleBoringTestListAny::PickCode(id, &owner, grid.get(), &testPicker, nullptr));
    // The host is a local object, so the pointer is withdrawn before it goes out of scope. The
    // body uses only EXPECT checks, so a failed one does not skip this line.
    ItemHost::SetHost(nullptr);
}

}  // namespace
