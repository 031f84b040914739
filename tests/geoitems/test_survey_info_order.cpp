// Survey informations: deleting and reordering re-mark the subclass and move the results filed under
// the renamed folders along.
#include "tests/geoitems/GeoTestEnv.h"

#include "main/items/mdlRuleSurveyInfo.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/ListView.h"
#include "tests/support/TestSupport.h"

namespace {

class SurveyInfoOrder : public GeoTest {
protected:
    void SetUp() override {
        GeoTest::SetUp();
        // Three informations of 甲 (marked A, B, C) between an information of another class and one of
        // another subclass; results filed under their folders.
        const QVariantList infos[] = {
            {1, 1, "基準点測量", "甲A", "SURVEY/KITEN/WORK/KOA", "SURVEY/KITEN/DATA/KOA", "A"},
            {2, 1, "水準測量", "乙", "SURVEY/SUIJUN/WORK/OT", "", "A"},
            {3, 2, "基準点測量", "甲B", "SURVEY/KITEN/WORK/KOB", "SURVEY/KITEN/DATA/KOB", "B"},
            {4, 3, "基準点測量", "甲C", "SURVEY/KITEN/WORK/KOC", "SURVEY/KITEN/DATA/KOC", "C"},
            {5, 4, "基準点測量", "丙", "SURVEY/KITEN/WORK/HE", "", "A"},
        };
        for (const QVariantList& row : infos)
            ASSERT_TRUE(
                Exec("INSERT INTO tSURVEY_INFO (id, vno, class, class_s, RecordPath, ResultPath, PathMark, flags1) "
                     "VALUES (?,?,?,?,?,?,?,0)",
                     row));
        const QVariantList results[] = {
            {1, "KITEN", "WORK", "KOC", "C"}, {2, "KITEN", "DATA", "KOC", "C"},  {3, "KITEN", "WORK", "KOA", "A"},
            {4, "KITEN", "OTHRS", "", ""},    {5, "SUIJUN", "WORK", "KOC", "C"},
        };
        for (const QVariantList& row : results)
            ASSERT_TRUE(
                Exec("INSERT INTO tSURV_RESULT_INFO (infoid, vno, ClassPath, ResultClassPath, Class_S_Path, PathMark, "
                     "flags1) VALUES (?,1,?,?,?,?,0)",
                     row));
        mdlRuleSurveyInfo::FillDocumentList(1, &list);
    }
    QStringList infos() {
        return Rows("SELECT id, vno, class_s, RecordPath, ResultPath, PathMark, flags1 FROM tSURVEY_INFO ORDER BY id");
    }
    QStringList results() {
        return Rows("SELECT infoid, Class_S_Path, PathMark, flags1 FROM tSURV_RESULT_INFO ORDER BY infoid");
    }
    QStringList keys() {
        QStringList out;
        for (ListItem* item : list.Items())
            out << item->Key() + QLatin1Char('=') + item->SubItem(QStringLiteral("class_s"));
        return out;
    }
    ListView list;
};

}  // namespace

TEST_F(SurveyInfoOrder, DeletingRemarksTheSubclassAndClosesTheIds) {
    // Results under 甲A's record folder keep it; the question answered No deletes nothing.
    EXPECT_FALSE(mdlRuleSurveyInfo::DeleteItems(1, &list));
    EXPECT_TRUE(DvTest::ShownMessages().last().startsWith(
        "この測量情報に関連付けられた測量記録／測量成果が登録されているため"));
    EXPECT_FALSE(mdlRuleSurveyInfo::DeleteItems(3, &list));
    EXPECT_EQ(DvTest::ShownMessages().last(), "選択された測量情報 '甲B' を削除してもよろしいですか?\r\n");
    EXPECT_FALSE(mdlRuleSurveyInfo::DeleteItems(0, &list));
    EXPECT_FALSE(mdlRuleSurveyInfo::DeleteItems(9, &list));
    EXPECT_EQ(infos().size(), 5);

    // 甲B goes: 甲C becomes 甲B in its name, its folders and the results filed there (not another
    // class's folder of the same name); the ids close up over the whole table.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    EXPECT_TRUE(mdlRuleSurveyInfo::DeleteItems(3, &list));
    EXPECT_EQ(
        infos(),
        (QStringList{"1|1|甲A|SURVEY/KITEN/WORK/KOA|SURVEY/KITEN/DATA/KOA|A|0", "2|1|乙|SURVEY/SUIJUN/WORK/OT||A|0",
                     "3|2|甲B|SURVEY/KITEN/WORK/KOB|SURVEY/KITEN/DATA/KOB|B|0", "4|3|丙|SURVEY/KITEN/WORK/HE||A|0"}));
    EXPECT_EQ(results(), (QStringList{"1|KOB|B|0", "2|KOB|B|0", "3|KOA|A|0", "4|||0", "5|KOC|C|0"}));
    EXPECT_EQ(keys(), (QStringList{"docsurveyinfo1=甲A", "docsurveyinfo3=甲B", "docsurveyinfo4=丙"}));

    // One of two goes: the other keeps the bare name, the mark A and folders ending in A.
    ASSERT_TRUE(Exec("DELETE FROM tSURV_RESULT_INFO WHERE infoid=3"));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    EXPECT_TRUE(mdlRuleSurveyInfo::DeleteItems(1, &list));
    EXPECT_EQ(infos(), (QStringList{"1|1|乙|SURVEY/SUIJUN/WORK/OT||A|0",
                                    "2|1|甲|SURVEY/KITEN/WORK/KOA|SURVEY/KITEN/DATA/KOA|A|0",
                                    "3|2|丙|SURVEY/KITEN/WORK/HE||A|0"}));
    EXPECT_EQ(results(), (QStringList{"1|KOA|A|0", "2|KOA|A|0", "4|||0", "5|KOC|C|0"}));
    EXPECT_EQ(keys(), (QStringList{"docsurveyinfo2=甲", "docsurveyinfo3=丙"}));

    // The only information of a subclass goes without renaming any other.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    EXPECT_TRUE(mdlRuleSurveyInfo::DeleteItems(3, &list));
    EXPECT_EQ(infos(), (QStringList{"1|1|乙|SURVEY/SUIJUN/WORK/OT||A|0",
                                    "2|1|甲|SURVEY/KITEN/WORK/KOA|SURVEY/KITEN/DATA/KOA|A|0"}));
}

TEST_F(SurveyInfoOrder, ReorderingRemarksInTheNewOrderAndMovesEachResultOnce) {
    // The list order 甲C, 甲A, 甲B, 丙 hands out the ids 1, 3, 4, 5.
    QVector<qint32> order(6, 0);
    order[4] = 1;
    order[1] = 3;
    order[3] = 4;
    order[5] = 5;
    mdlRuleSurveyInfo::ApplyItemOrder(1, order, &list);
    EXPECT_EQ(
        infos(),
        (QStringList{"1|1|甲A|SURVEY/KITEN/WORK/KOA|SURVEY/KITEN/DATA/KOA|A|0", "2|1|乙|SURVEY/SUIJUN/WORK/OT||A|0",
                     "3|2|甲B|SURVEY/KITEN/WORK/KOB|SURVEY/KITEN/DATA/KOB|B|0",
                     "4|3|甲C|SURVEY/KITEN/WORK/KOC|SURVEY/KITEN/DATA/KOC|C|0", "5|4|丙|SURVEY/KITEN/WORK/HE||A|0"}));
    // The old 甲C (now 甲A) took its results along, the old 甲A's went to 甲B; none moved twice.
    EXPECT_EQ(results(), (QStringList{"1|KOA|A|0", "2|KOA|A|0", "3|KOB|B|0", "4|||0", "5|KOC|C|0"}));
    EXPECT_EQ(keys(),
              (QStringList{"docsurveyinfo3=甲B", "docsurveyinfo4=甲C", "docsurveyinfo1=甲A", "docsurveyinfo5=丙"}));

    // A map that is no permutation of the class's ids (another class's id 2, a missing 9) changes nothing.
    const QStringList before = infos();
    QVector<qint32> foreign{0, 2, 1, 0, 0, 0};
    mdlRuleSurveyInfo::ApplyItemOrder(1, foreign, &list);
    EXPECT_EQ(infos(), before);
    QVector<qint32> missing(10, 0);
    missing[1] = 9;
    missing[9] = 1;
    mdlRuleSurveyInfo::ApplyItemOrder(1, missing, &list);
    EXPECT_EQ(infos(), before);

    // An order that changes nothing leaves every row as it is.
    QVector<qint32> same{0, 1, 0, 3, 4, 5};
    mdlRuleSurveyInfo::ApplyItemOrder(1, same, &list);
    EXPECT_EQ(infos(), before);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM tSURVEY_INFO WHERE flags1<>0"), (QStringList{"0"}));
}

TEST_F(SurveyInfoOrder, FoldersWithoutMarksKeepTheirNames) {
    // Two informations of 丁 whose master asks for no mark: they share the record folder TE.
    ASSERT_TRUE(
        Exec("INSERT INTO tSURVEY_INFO (id, vno, class, class_s, RecordPath, ResultPath, PathMark, flags1) VALUES "
             "(6, 5, '基準点測量', '丁A', 'SURVEY/KITEN/WORK/TE', '', 'A', 0), "
             "(7, 6, '基準点測量', '丁B', 'SURVEY/KITEN/WORK/TE', '', 'B', 0)"));
    ASSERT_TRUE(
        Exec("INSERT INTO tSURV_RESULT_INFO (infoid, vno, ClassPath, ResultClassPath, Class_S_Path, PathMark, flags1) "
             "VALUES (6, 2, 'KITEN', 'WORK', 'TE', 'E', 0)"));
    QVector<qint32> order(8, 0);
    order[7] = 6;
    order[6] = 7;
    mdlRuleSurveyInfo::ApplyItemOrder(1, order, &list);
    EXPECT_EQ(Rows("SELECT id, class_s, RecordPath, PathMark FROM tSURVEY_INFO WHERE id>5 ORDER BY id"),
              (QStringList{"6|丁A|SURVEY/KITEN/WORK/TE|A", "7|丁B|SURVEY/KITEN/WORK/TE|B"}));
    EXPECT_EQ(results().last(), "6|TE|E|0");

    // The shared folder holds a result, so neither can go; without it one goes and the other keeps TE.
    EXPECT_FALSE(mdlRuleSurveyInfo::DeleteItems(6, &list));
    ASSERT_TRUE(Exec("DELETE FROM tSURV_RESULT_INFO WHERE infoid=6"));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    EXPECT_TRUE(mdlRuleSurveyInfo::DeleteItems(6, &list));
    EXPECT_EQ(Rows("SELECT id, class_s, RecordPath, PathMark FROM tSURVEY_INFO WHERE id>5 ORDER BY id"),
              (QStringList{"6|丁|SURVEY/KITEN/WORK/TE|A"}));
}
