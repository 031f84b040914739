// The survey common rules, the survey base information and the survey places.
#include "tests/geoitems/GeoTestEnv.h"

#include "main/items/mdlRuleSurveyBase.h"
#include "main/items/mdlRuleSurveyCommon.h"
#include "main/items/mdlRuleSurveyPlace.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/ListView.h"
#include "tests/support/TestSupport.h"

namespace {
// Returns one "key=PlaceNo" string per row, in list order. The number is trimmed because the list
// pads it with blanks, so the expected strings need not depend on how many places there are.
QStringList listKeys(ListView& list) {
    QStringList keys;
    for (ListItem* item : list.Items())
        keys << item->Key() + QLatin1Char('=') + item->SubItem(QStringLiteral("PlaceNo")).trimmed();
    return keys;
}
}  // namespace

TEST_F(GeoTest, SurveyCommonPathsAndClassNames) {
    using namespace mdlRuleSurveyCommon;
    // A zero argument adds no condition of its own, so (0, 2) tests the result path alone. With
    // (7, 0) neither argument names a class, 7 being past the last of the six, and the whole
    // condition is empty.
    EXPECT_EQ(GetSurveyClassPathWhere(0, 2), "ResultClassPath = 'DATA'");
    EXPECT_EQ(GetSurveyClassPathWhere(7, 0), "");
    struct Case {
        QString text;
        int cls;
        int result;
    };
    // Both folder names and Japanese class names are recognised, and a name counts wherever it
    // stands in the text: "XKASENX" gives class 5 and "DATA2" gives result class 2. Text that
    // holds no known name gives 0.
    const Case cases[] = {{"KITEN", 1, 0},   {"用地測量", 6, 0}, {"SUIJUN", 2, 0}, {"WORK", 0, 1}, {"OTHRS", 0, 3},
                          {"XKASENX", 5, 0}, {"DATA2", 0, 2},    {"", 0, 0},       {"none", 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetSurveyClassOfPath(c.text), c.cls) << c.text.toStdString();
        // The two lookups for the survey class have to agree on every text, and so do the two for
        // the result class below.
        EXPECT_EQ(GetSurveyClassNo(c.text), c.cls);
        EXPECT_EQ(GetSurveyResultClassOfPath(c.text), c.result) << c.text.toStdString();
        EXPECT_EQ(GetResultClassNo(c.text), c.result);
    }
    // The subclass folder is the fourth path segment, and the path mark is its last character:
    // "K4A" gives "A".
    EXPECT_EQ(GetSubclassFolderName("SURVEY/KITEN/WORK/K4A"), "K4A");
    EXPECT_EQ(GetPathMarkOfPath("SURVEY/KITEN/WORK/K4A"), "A");
    // The trailing slash leaves an empty fourth segment, so there is neither a folder name nor a
    // mark, and removing the mark takes away only the slash.
    EXPECT_EQ(GetSubclassFolderName("SURVEY/KITEN/WORK/"), "");
    EXPECT_EQ(GetFolderPathMark("SURVEY/KITEN/WORK/"), "");
    EXPECT_EQ(RemovePathMark("SURVEY/KITEN/WORK/"), "SURVEY/KITEN/WORK");
    EXPECT_EQ(RemoveFolderPathMark("SURVEY/KITEN/WORK/K4A"), "SURVEY/KITEN/WORK/K4");
    // With two segments there is no subclass folder, so the final "N" of KITEN must not be
    // mistaken for a mark and cut off.
    EXPECT_EQ(RemovePathMark("SURVEY/KITEN"), "SURVEY/KITEN");
    EXPECT_EQ(GetSubclassFolder("SURVEY/KITEN"), "");
}

TEST_F(GeoTest, SurveyResultFolderNeedsBothFixedNames) {
    // Row 1 has both names. Row 2 lacks the result name, row 3 has ".." where a fixed class name
    // is needed and would lead out of the survey folder, and id 9 has no row. The last three must
    // all give an empty path.
    ASSERT_TRUE(Exec("INSERT INTO tSURV_RESULT_INFO (infoid, ClassPath, ResultClassPath) VALUES (1, 'KITEN', 'DATA'), "
                     "(2, 'KITEN', ''), (3, '..', 'DATA')"));
    EXPECT_EQ(mdlRuleSurveyCommon::GetSurveyResultFolder(1), mdlDBAccess::GetSurveyFolder() + "/KITEN/DATA");
    EXPECT_EQ(mdlRuleSurveyCommon::GetResultFolder(2), "");
    EXPECT_EQ(mdlRuleSurveyCommon::GetResultFolder(3), "");
    EXPECT_EQ(mdlRuleSurveyCommon::GetResultFolder(9), "");
}

TEST_F(GeoTest, SurveyBaseShowsAndSavesItsRows) {
    mdlRuleSurveyBase::FillDetailGrid(grid.get());
    ASSERT_EQ(grid->Rows(), 11);
    // Rows 2 to 8 hold fixed folder names. Rows 0, 1, 9 and 10 are the ones filled from saved
    // data, and they start empty.
    EXPECT_EQ(Values(), (QStringList{"", "", "KITEN", "SUIJUN", "CHIKEI", "ROSEN", "KASEN", "YOUCHI", "DOC", "", ""}));
    EXPECT_EQ(grid->TextMatrix(1, 1), "製品仕様書名または作業規程名");
    EXPECT_EQ(grid->TextMatrix(10, 0), "△");
    EXPECT_EQ(grid->CellData(9, 1), "1629");
    EXPECT_EQ(grid->Tag(), "-1");

    struct Save {
        int row;
        QString in;
        QString out;
    };
    // Row 10 is split at its line breaks and blank lines are dropped, so "one", "", "two", ""
    // comes back as "one\r\ntwo". Row 3 is a fixed row: its edit is not cancelled, but nothing is
    // stored for it.
    const Save saves[] = {{0, "12345678", "12345678"},
                          {1, "作業規程A", "作業規程A"},
                          {9, "説明", "説明"},
                          {10, "one\r\n\r\ntwo\r\n", "one\r\ntwo"},
                          {3, "XXX", "XXX"}};
    for (const Save& s : saves) {
        // SaveDetailCell may rewrite the value it is given, so each case works on its own copy and
        // compares that with the expected text.
        QString value = s.in;
        bool cancel = false;
        mdlRuleSurveyBase::SaveDetailCell(grid.get(), s.row, value, cancel);
        EXPECT_FALSE(cancel) << s.row;
        EXPECT_EQ(value, s.out) << s.row;
    }
    // The rows of one grid go to three tables: rows 0 and 1 share a record here, row 9 goes to
    // tSURVEY, and row 10 becomes one numbered record per line.
    EXPECT_EQ(Rows("SELECT SupportNo, SpecName FROM tSURVEY_BASE"), QStringList{"12345678|作業規程A"});
    EXPECT_EQ(Rows("SELECT compnote FROM tSURVEY"), QStringList{"説明"});
    EXPECT_EQ(Rows("SELECT vno, Reserve FROM tSURVEY_RESERVE ORDER BY vno"), (QStringList{"1|one", "2|two"}));
    EXPECT_TRUE(mdlRuleSurveyBase::SpecNameList().contains("|作業規程A"));

    // Filling the grid again reads everything back from the database. Row 3 shows SUIJUN once
    // more, which proves that "XXX" was not kept.
    mdlRuleSurveyBase::FillDetailGrid(grid.get());
    EXPECT_EQ(Values().at(0), "12345678");
    EXPECT_EQ(Values().at(3), "SUIJUN");
    EXPECT_EQ(Values().at(10), "one\r\ntwo");
    // PrepareCellEdit takes no row argument and goes by the current cell, so the cell has to be
    // selected first.
    grid->Select(0, 2);
    mdlRuleSurveyBase::PrepareCellEdit(grid.get());
    EXPECT_EQ(grid->ComboList(), "|99999999");
    grid->Select(1, 2);
    mdlRuleSurveyBase::PrepareCellEdit(grid.get());
    EXPECT_EQ(grid->ComboList(), mdlRuleSurveyBase::SpecNameList());
    // A fixed row must clear the drop-down list, or the specification names set for row 1 would
    // still be offered here.
    grid->Select(2, 2);
    mdlRuleSurveyBase::PrepareCellEdit(grid.get());
    EXPECT_EQ(grid->ComboList(), "");
}

TEST_F(GeoTest, SurveyPlacesAddDeleteAndNumbering) {
    ListView list;
    // The list is filled while there are no places yet, and each AddNewItem below then brings its
    // own row into it and returns the new id.
    mdlRuleSurveyPlace::FillDocumentList(&list);
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(mdlRuleSurveyPlace::AddNewItem(nullptr, &list), i);
    EXPECT_EQ(Rows("SELECT PlaceNo, PlaceName FROM tSURVEY_PLACE WHERE id = 11"), QStringList{"11|新しい測量区域"});
    EXPECT_EQ(mdlRuleSurveyPlace::GetItemCount(), 11);
    EXPECT_EQ(list.Items().size(), 11);
    // The list pads the number to the width of the count, two characters for 11 places, while the
    // database keeps it without blanks.
    EXPECT_EQ(list.Item("docsurveyplace1")->SubItem(QStringLiteral("PlaceNo")), " 1");

    // The answer must be queued before the call, because DeleteItems asks its question while it
    // runs. No returns false and leaves the table as it was.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    EXPECT_FALSE(mdlRuleSurveyPlace::DeleteItems(2, &list));
    EXPECT_EQ(mdlRuleSurveyPlace::GetItemCount(), 11);

    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    EXPECT_TRUE(mdlRuleSurveyPlace::DeleteItems(2, &list));
    EXPECT_TRUE(DvTest::ShownMessages().last().startsWith("選択された場所情報 '新しい測量区域' を削除"));
    // Deleting place 2 closes the gap: old 3 becomes 2 and so on up to old 11, which becomes 10.
    // Both id and PlaceNo move.
    EXPECT_EQ(Rows("SELECT id, PlaceNo FROM tSURVEY_PLACE WHERE id <= 3 ORDER BY id"),
              (QStringList{"1|1", "2|2", "3|3"}));
    EXPECT_EQ(mdlRuleSurveyPlace::GetItemCount(), 10);
    EXPECT_EQ(listKeys(list).mid(0, 3), (QStringList{"docsurveyplace1=1", "docsurveyplace2=2", "docsurveyplace3=3"}));
    // List keys carry the id, so after renumbering it is the highest key that disappears, not the
    // key of the deleted place.
    EXPECT_EQ(list.Item("docsurveyplace11"), nullptr);
    // Ten places are left, so the next id is 11 again. A null list is accepted and only the
    // database changes.
    EXPECT_EQ(mdlRuleSurveyPlace::AddNewItem(nullptr, nullptr), 11);

    // Deleting the last place renumbers nothing.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    EXPECT_TRUE(mdlRuleSurveyPlace::DeleteItems(11, nullptr));
    EXPECT_EQ(Rows("SELECT MAX(id), COUNT(*) FROM tSURVEY_PLACE"), QStringList{"10|10"});
}

TEST_F(GeoTest, SurveyPlaceReorderRenumbersRowsAndKeys) {
    ASSERT_TRUE(Exec("INSERT INTO tSURVEY_PLACE (id, PlaceNo, PlaceName, flags1) VALUES (1, '1', 'a', 0), "
                     "(2, '2', 'b', 0), (3, '3', 'c', 0)"));
    ListView list;
    mdlRuleSurveyPlace::FillDocumentList(&list);
    // Element 0 is a filler because ids start at 1. The identity order must leave every row where
    // it is.
    QVector<qint32> same{0, 1, 2, 3};
    mdlRuleSurveyPlace::ApplyItemOrder(same, &list);
    EXPECT_EQ(Rows("SELECT id, PlaceName FROM tSURVEY_PLACE ORDER BY id"), (QStringList{"1|a", "2|b", "3|c"}));

    // The index is the old id and the element is the new one: order[1] = 3 sends "a" to 3,
    // order[2] = 1 brings "b" to the front, and "c" becomes 2. Read the other way round, "c" would
    // come first.
    QVector<qint32> order{0, 3, 1, 2};
    mdlRuleSurveyPlace::ApplyItemOrder(order, &list);
    // PlaceNo is rewritten to match the new id, and flags1 must be 0 again once the reorder is
    // done.
    EXPECT_EQ(Rows("SELECT id, PlaceNo, PlaceName, flags1 FROM tSURVEY_PLACE ORDER BY id"),
              (QStringList{"1|1|b|0", "2|2|c|0", "3|3|a|0"}));
    EXPECT_EQ(list.Item("docsurveyplace3")->SubItem(QStringLiteral("PlaceName")), "a");
    EXPECT_EQ(list.Item("docsurveyplace3")->SubItem(QStringLiteral("PlaceNo")), "3");
}

TEST_F(GeoTest, SurveyPlaceGridShowsAndSavesAngles) {
    ASSERT_TRUE(Exec("INSERT INTO tSURVEY_PLACE (id, PlaceNo, PlaceName, PlaceDW, flags1) VALUES "
                     "(1, '1', 'a', '1350000', 0), (2, '2', 'b', '', 0)"));
    mdlRuleSurveyPlace::FillDetailGrid(grid.get(), 1);
    ASSERT_EQ(grid->Rows(), 11);
    // An angle is stored as seven digits, three for degrees and two each for minutes and seconds,
    // so 1350000 shows as 135, 00 and 00.
    EXPECT_EQ(Values().mid(0, 3), (QStringList{"1", "a", "135 度 00 分 00 秒"}));
    EXPECT_EQ(grid->TextMatrix(6, 1), "平面直角座標系");
    // Moving between places keeps the current row.
    grid->Select(6, 2);
    mdlRuleSurveyPlace::PrepareCellEdit(grid.get());
    EXPECT_EQ(grid->ComboList(), "|01|02|03|04|05|06|07|08|09|10|11|12|13|14|15|16|17|18|19");
    mdlRuleSurveyPlace::FillDetailGrid(grid.get(), 2);
    EXPECT_EQ(grid->Row(), 6);
    // An empty angle stays blank and is not shown as zero degrees.
    EXPECT_EQ(Values().at(2), "");
    grid->Select(3, 2);
    mdlRuleSurveyPlace::PrepareCellEdit(grid.get());
    EXPECT_EQ(grid->ComboList(), "...");

    struct Save {
        int row;
        QString in;
        QString out;
        QString field;
        QString stored;
    };
    // The cell gets the formatted text while the database keeps the plain digits. A leading minus
    // is kept apart from the digits: "-0123045" splits into -012, 30 and 45.
    const Save saves[] = {{2, "-0123045", "-012 度 30 分 45 秒", "PlaceDW", "-0123045"},
                          {4, "0350000", "035 度 00 分 00 秒", "PlaceDN", "0350000"},
                          {6, "09", "09", "PlaceF", "09"},
                          {1, "区域", "区域", "PlaceName", "区域"}};
    for (const Save& s : saves) {
        QString value = s.in;
        bool cancel = false;
        mdlRuleSurveyPlace::SaveDetailCell(grid.get(), 2, s.row, value, cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(value, s.out) << s.row;
        // The column name is joined into the statement because SQL parameters can stand for values
        // only, not for column names.
        EXPECT_EQ(Rows("SELECT " + s.field + " FROM tSURVEY_PLACE WHERE id = 2"), QStringList{s.stored}) << s.row;
    }
    // An id without a row empties the grid, so the values of the place shown before do not remain.
    mdlRuleSurveyPlace::FillDetailGrid(grid.get(), 9);
    EXPECT_EQ(grid->Rows(), 0);
}
