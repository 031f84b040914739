// The rule-table grid fill, the survey information's detail grid and the geology comments.
#include "tests/geoitems/GeoTestEnv.h"

#include "main/items/RuleTableGrid.h"
#include "main/items/mdlRuleBoringComment.h"
#include "main/items/mdlRuleBoringDATA_Other.h"
#include "main/items/mdlRuleSurveyCommon.h"
#include "main/items/mdlRuleSurveyInfo.h"
#include "taskdb/mdlDBAccess.h"

TEST_F(GeoTest, SurveyInfoGridShowsFifteenRuleRowsAndEmptiesForMissingId) {
    ASSERT_TRUE(
        Exec(QStringLiteral("INSERT INTO tSURVEY_INFO (ID, vno, Class, class_s, RecordPath, PathMark, PlaceNo, "
                            "models) VALUES (3, 1, '基準点測量', '4級基準点測量', 'SURVEY/KITEN/WORK/K4A', 'A', '1', "
                            "'12')")));
    mdlRuleSurveyInfo::FillDetailGrid(grid.get(), 3);
    ASSERT_EQ(grid->Rows(), 15);
    EXPECT_EQ(grid->Cols(), 3);
    EXPECT_EQ(grid->FixedCols(), 2);
    EXPECT_EQ(grid->FixedRows(), 0);
    const QStringList values = Values();
    EXPECT_EQ(values.mid(0, 5), (QStringList{"基準点測量", "4級基準点測量", "SURVEY/KITEN/WORK/K4A", "", "1"}));
    EXPECT_EQ(values.at(14), "12");
    EXPECT_EQ(grid->TextMatrix(0, 1), "測量区分");
    EXPECT_EQ(grid->TextMatrix(14, 1), "モデル数");
    EXPECT_EQ(grid->TextMatrix(4, 0), "◎");
    EXPECT_EQ(grid->TextMatrix(3, 0), "○");
    // Row data is the rule id; cell data the help text, help id and edit kind.
    EXPECT_EQ(grid->RowData(4).toLongLong(), 6450);
    EXPECT_EQ(grid->CellData(4, 1), "1618");
    EXPECT_TRUE(grid->CellData(4, 0).startsWith(QStringLiteral("測量区域No") + QChar(0)));
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(grid->CellData(row, 2), "-1") << row;
    EXPECT_EQ(grid->CellData(4, 2), "0");
    EXPECT_EQ(grid->Tag(), "-1");
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(grid->Col(), 2);

    mdlRuleSurveyInfo::FillDetailGrid(grid.get(), 4);
    EXPECT_EQ(grid->Rows(), 0);
    EXPECT_EQ(grid->Cols(), 0);
    mdlRuleSurveyInfo::FillDetailGrid(nullptr, 3);
}

TEST_F(GeoTest, RuleTableFillKeepsCurrentRowWhenCountUnchanged) {
    RuleTableGrid::Fill(grid.get(), 6400, {"a"});
    grid->Select(5, 2);
    grid->SetTag(QStringLiteral("5"));
    RuleTableGrid::Fill(grid.get(), 6400, {"b"});
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(grid->Tag(), "5");
    EXPECT_EQ(grid->TextMatrix(0, 2), "b");
    EXPECT_EQ(grid->TextMatrix(1, 2), "");
}

TEST_F(GeoTest, CommentKindsShowTheirRowsFromTheirTables) {
    struct Case {
        int kind;
        QStringList captions;
        QStringList tables;
    };
    const Case cases[] = {
        {1, {"地質情報: コメント", "コア写真: コメント"}, {"tBORING_COMMENTS", "tBORING_PIC_COMMENTS"}},
        {2, {"土質試験及び地盤調査: コメント"}, {"tBORING_GTST_COMMENTS"}},
        {3, {"土質試験結果一覧表データ: コメント"}, {"tBORING_ST_COMMENTS"}},
        {4, {"その他管理ファイル: コメント"}, {"tBORING_OTHRS_COMMENTS"}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.tables.size(); ++i) {
            // Stored out of order: the grid reads them by vno.
            ASSERT_TRUE(
                Exec(QStringLiteral("INSERT INTO %1 (Comments, vno) VALUES ('second %2', 2)").arg(c.tables[i]).arg(i)));
            ASSERT_TRUE(
                Exec(QStringLiteral("INSERT INTO %1 (Comments, vno) VALUES ('first %2', 1)").arg(c.tables[i]).arg(i)));
        }
        grid->SetRows(0);
        mdlRuleBoringComment::FillDetailGrid(c.kind, grid.get());
        ASSERT_EQ(grid->Rows(), c.captions.size()) << c.kind;
        for (int i = 0; i < c.captions.size(); ++i) {
            EXPECT_EQ(grid->TextMatrix(i, 0), "△");
            EXPECT_EQ(grid->TextMatrix(i, 1), c.captions[i]);
            EXPECT_EQ(grid->TextMatrix(i, 2), QStringLiteral("first %1\r\nsecond %1").arg(i));
            EXPECT_EQ(grid->CellData(i, 2), "1");
        }
        EXPECT_EQ(grid->Row(), 0);
        EXPECT_EQ(grid->Col(), 2);
        EXPECT_EQ(grid->Tag(), "-1");
    }
    const int before = grid->Rows();
    mdlRuleBoringComment::FillDetailGrid(5, grid.get());
    EXPECT_EQ(grid->Rows(), before);
    mdlRuleBoringComment::FillDetailGrid(1, nullptr);
}

TEST_F(GeoTest, CommentSaveKeepsNonEmptyLinesAndShowsThemBack) {
    for (int kind = 1; kind <= 4; ++kind) {
        mdlRuleBoringComment::FillDetailGrid(kind, grid.get());
        const int row = grid->Rows() - 1;
        QString text = QStringLiteral("一行目\r\n\r\n二行目\r\n三行目\r\n");
        bool cancel = false;
        mdlRuleBoringComment::SaveDetailCell(kind, grid.get(), row, text, cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(text, "一行目\r\n二行目\r\n三行目");
        const QString table = mdlDBAccess::GetTaskTableName(mdlRuleBoringComment::CommentTable(kind, row));
        EXPECT_EQ(Rows(QStringLiteral("SELECT vno, Comments FROM %1 ORDER BY vno").arg(table)),
                  (QStringList{"1|一行目", "2|二行目", "3|三行目"}));
        mdlRuleBoringComment::FillDetailGrid(kind, grid.get());
        EXPECT_EQ(grid->TextMatrix(row, 2), "一行目\r\n二行目\r\n三行目");
        // Saving again replaces, emptying removes every line.
        text = QString();
        mdlRuleBoringComment::SaveDetailCell(kind, grid.get(), row, text, cancel);
        EXPECT_FALSE(cancel);
        EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM %1").arg(table)).isEmpty()) << kind;
    }
    // The borings' node keeps its two comments apart.
    mdlRuleBoringComment::FillDetailGrid(1, grid.get());
    QString a = QStringLiteral("地質"), b = QStringLiteral("コア");
    bool cancel = false;
    mdlRuleBoringComment::SaveDetailCell(1, grid.get(), 0, a, cancel);
    mdlRuleBoringComment::SaveDetailCell(1, grid.get(), 1, b, cancel);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Comments FROM tBORING_COMMENTS")), QStringList{"地質"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT Comments FROM tBORING_PIC_COMMENTS")), QStringList{"コア"});
    // A row of no comment is refused.
    QString c = QStringLiteral("x");
    mdlRuleBoringComment::SaveDetailCell(2, grid.get(), 1, c, cancel);
    EXPECT_TRUE(cancel);
}

TEST_F(GeoTest, PathMarksRunFromAToZThenOneToNine) {
    const std::pair<int, const char*> cases[] = {{0, ""},   {1, "A"},  {2, "B"}, {26, "Z"},
                                                 {27, "1"}, {35, "9"}, {36, ""}, {-1, ""}};
    for (const auto& [k, mark] : cases)
        EXPECT_EQ(mdlRuleSurveyCommon::GetPathMark(k), QString::fromLatin1(mark)) << k;
}

TEST_F(GeoTest, DataBlockKeysGiveBoringAndTable) {
    struct Case {
        const char* key;
        qint32 boring;
        int table;
    };
    const Case cases[] = {{"core_b1", 1, tnBORING_DATA_B},
                          {"core_g112", 12, tnBORING_DATA_G1},
                          {"core_g1s3", 3, tnBORING_DATA_G1S},
                          {"core_t1s9999", 9999, tnBORING_DATA_T1S},
                          {"core_t17", 7, tnBORING_DATA_T1},
                          {"core_jp2", 2, tnBORING_DATA_JP},
                          {"core_z5", 5, tnBORING_DATA_Z},
                          {"coreinfo5", -1, -1},
                          {"brginfo5", -1, -1},
                          {"", -1, -1}};
    for (const Case& c : cases) {
        qint32 boring = -1;
        int table = -1;
        mdlRuleBoringDATA_Other::GetDataTableFromKey(QString::fromLatin1(c.key), boring, table);
        EXPECT_EQ(boring, c.boring) << c.key;
        EXPECT_EQ(table, c.table) << c.key;
    }
    EXPECT_STREQ(mdlRuleBoringDATA_Other::DataForms()[0].caption, "土質・岩種区分 <B>");
    EXPECT_EQ(mdlRuleBoringDATA_Other::DataForms()[mdlRuleBoringDATA_Other::kDataFormCount - 1].table, tnBORING_DATA_Z);
}

TEST_F(GeoTest, MainWindowFormsOfTheCallsAnswerAlike) {
    qint32 boring = 0, table = 0;
    EXPECT_TRUE(mdlRuleBoringDATA_Other::GetDataTableFromKey(QStringLiteral("core_v23"), &boring, &table));
    EXPECT_EQ(boring, 3);
    EXPECT_EQ(table, tnBORING_DATA_V2);
    EXPECT_FALSE(mdlRuleBoringDATA_Other::GetDataTableFromKey(QStringLiteral("coreinfo3"), &boring, &table));
    EXPECT_EQ(table, tnBORING_DATA_V2);
    mdlRuleSurveyInfo::FillDetailGrid(1, grid.get(), 99);
    EXPECT_EQ(grid->Rows(), 0);
}
