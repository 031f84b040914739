// The geology data grid of one block: its fill from the rules and records, the cell check and the
// block's save, the variable item columns of <T1S> and <V2>, and added rows and columns.
#include "tests/geoitems/GeoTestEnv.h"

#include "common/mdlStringConv.h"
#include "main/items/mdlRuleBoringDATA_Other.h"
#include "taskdb/mdlDBAccess.h"

using namespace DvD20;
namespace Other = DvD20::mdlRuleBoringDATA_Other;

namespace {
// NUL-joined values shown with "|".
QStringList Bars(QStringList rows) {
    for (QString& row : rows)
        row.replace(QChar(0), QLatin1Char('|'));
    return rows;
}

QStringList Column(FlexGrid* g, int col) {
    QStringList out;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        out << g->TextMatrix(r, col);
    return out;
}
}  // namespace

TEST_F(GeoTest, BlockFillShowsHeadersRuleDataAndRecordsInVnoOrder) {
    // Stored out of order, two records sharing vno 2: they keep their stored order.
    ASSERT_TRUE(Exec(QStringLiteral("INSERT INTO tBORING_DATA_B (dataid, vno, bottomdepth, gclass1) VALUES "
                                    "(1, 3, '9.00', 'c'), (1, 2, '2.00', 'b1'), (2, 1, '7.00', 'other'), "
                                    "(1, 2, '3.00', 'b2'), (1, 1, '1.00', 'a')")));
    Other::FillDetailGrid(grid.get(), 1, tnBORING_DATA_B);
    FlexGrid* g = grid.get();
    ASSERT_EQ(g->Cols(), 8);
    ASSERT_EQ(g->Rows(), 13);
    EXPECT_EQ(g->FixedRows(), 3);
    EXPECT_EQ(g->FixedCols(), 1);
    EXPECT_EQ(g->ColWidth(0), 240);
    EXPECT_EQ(Column(g, 1).mid(0, 5), (QStringList{"1.00", "2.00", "3.00", "9.00", ""}));
    EXPECT_EQ(Column(g, 2).mid(0, 4), (QStringList{"a", "b1", "b2", "c"}));
    // Three header levels; the column's rule, help, format and code table; edit kinds of data cells.
    EXPECT_EQ(g->TextMatrix(0, 2), QStringLiteral("土質・岩種"));
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("区分1"));
    EXPECT_EQ(g->ColData(4).toLongLong(), 9240);
    EXPECT_EQ(g->ColWidth(4), 1200);
    EXPECT_TRUE(g->CellData(0, 4).startsWith(QStringLiteral("土質・岩種区分 <B>: 分類コード1") + QChar(0)));
    EXPECT_EQ(g->CellData(1, 4), QStringLiteral("00000"));
    EXPECT_EQ(g->CellData(2, 4), QStringLiteral("ttgiBoringGkindcode1"));
    EXPECT_EQ(g->CellData(12, 4), QStringLiteral("2"));
    EXPECT_EQ(g->CellData(3, 2), QStringLiteral("1"));
    EXPECT_EQ(g->ColAlignment(1), FlexGrid::flexAlignRightCenter);
    EXPECT_EQ(g->ColAlignment(4), FlexGrid::flexAlignCenterCenter);
    EXPECT_EQ(g->ColAlignment(2), FlexGrid::flexAlignLeftCenter);
    // The equal group captions of the header merge; data rows never do.
    EXPECT_EQ(g->MergedRange(0, 2), QRect(QPoint(2, 0), QPoint(3, 0)));
    EXPECT_EQ(g->MergedRange(0, 1), QRect(QPoint(1, 0), QPoint(1, 2)));
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->Tag(), QStringLiteral("-1"));
    EXPECT_EQ(Other::CurrentDataTable(), tnBORING_DATA_B);

    // A number of no block: a grid without data columns.
    Other::FillDetailGrid(g, 1, 40);
    EXPECT_EQ(g->Cols(), 1);
    EXPECT_EQ(g->Rows(), 13);
}

TEST_F(GeoTest, BlockSaveWritesEveryGridRowInOrderAndTwelveRecordsStayTwelve) {
    FlexGrid* g = grid.get();
    // An empty block shows ten empty rows; its first save stores ten records.
    Other::FillDetailGrid(g, 4, tnBORING_DATA_S1);
    g->SetTextMatrix(4, 2, QStringLiteral("５０"));
    bool failed = false;
    Other::SaveDetailCell(g, 4, tnBORING_DATA_S1, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(Rows(QStringLiteral("SELECT vno, ExtRate FROM tBORING_DATA_S1 WHERE dataid = 4 ORDER BY vno")),
              (QStringList{"1|", "2|50", "3|", "4|", "5|", "6|", "7|", "8|", "9|", "10|"}));

    for (int i = 1; i <= 12; ++i)
        ASSERT_TRUE(Exec(QStringLiteral("INSERT INTO tBORING_DATA_S2 (dataid, vno, bottomdepth) VALUES (5, ?, ?)"),
                         {i, QString::number(i)}));
    ASSERT_TRUE(Exec(QStringLiteral("INSERT INTO tBORING_DATA_S2 (dataid, vno, bottomdepth) VALUES (6, 1, 'kept')")));
    Other::FillDetailGrid(g, 5, tnBORING_DATA_S2);
    EXPECT_EQ(g->Rows(), 15);
    EXPECT_EQ(g->TextMatrix(14, 1), QStringLiteral("12"));
    EXPECT_EQ(g->CellData(14, 2), QStringLiteral("2"));
    Other::SaveDetailCell(g, 5, tnBORING_DATA_S2, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*), MIN(vno), MAX(vno) FROM tBORING_DATA_S2 WHERE dataid = 5")),
              QStringList{"12|1|12"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT bottomdepth FROM tBORING_DATA_S2 WHERE dataid = 6")), QStringList{"kept"});

    // No grid: the save reports the failure and writes nothing.
    failed = false;
    Other::SaveDetailCell(nullptr, 5, tnBORING_DATA_S2, failed);
    EXPECT_TRUE(failed);
}

TEST_F(GeoTest, ObservationLinesAreStoredWithBackslashNAndFreeTextStaysOneText) {
    ASSERT_TRUE(Exec(QStringLiteral("INSERT INTO tBORING_DATA_D1 (dataid, vno, report) VALUES (1, 1, 'a\\nb')")));
    FlexGrid* g = grid.get();
    Other::FillDetailGrid(g, 1, tnBORING_DATA_D1);
    EXPECT_EQ(g->TextMatrix(3, 3), QStringLiteral("a\r\nb"));
    QString text = QStringLiteral("x\r\n\r\ny");
    bool cancel = false;
    Other::ValidateDataCellEdit(g, 3, 3, text, cancel);
    EXPECT_EQ(text, QStringLiteral("x\r\ny"));
    g->SetTextMatrix(3, 3, QStringLiteral("x\r\n\r\ny"));
    bool failed = false;
    Other::SaveDetailCell(g, 1, tnBORING_DATA_D1, failed);
    EXPECT_EQ(Rows(QStringLiteral("SELECT report FROM tBORING_DATA_D1 WHERE vno = 1")), QStringList{"x\\ny"});

    Other::FillDetailGrid(g, 1, tnBORING_DATA_Z);
    text = QStringLiteral("x\r\n\r\ny");
    Other::ValidateDataCellEdit(g, 3, 1, text, cancel);
    EXPECT_EQ(text, QStringLiteral("x\r\n\r\ny"));
    EXPECT_FALSE(cancel);
}

TEST_F(GeoTest, CellCheckConvertsFormatsAndAddsNewWordsToTheColumnList) {
    FlexGrid* g = grid.get();
    Other::FillDetailGrid(g, 1, tnBORING_DATA_B);
    struct Case {
        int col;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {1, "1.2", "1.20"}, {1, "１２．３４５", "12.35"}, {4, "7", "00007"}, {2, "粘土", "粘土"}, {1, "", ""},
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.typed);
        bool cancel = false;
        Other::ValidateDataCellEdit(g, 3, c.col, text, cancel);
        EXPECT_EQ(text, QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_FALSE(cancel);
    }
    // A column without rule data: no limit, no class, no format.
    g->SetColData(2, QVariant());
    QString plain = QStringLiteral("ａｂｃ");
    bool cancel = false;
    Other::ValidateDataCellEdit(g, 3, 2, plain, cancel);
    EXPECT_EQ(plain, QStringLiteral("ａｂｃ"));
    Other::ValidateDataCellEdit(nullptr, 3, 2, plain, cancel);
    EXPECT_TRUE(cancel);

    // <C>: a colour name the list does not hold joins it once and is offered at the next edit.
    Other::FillDetailGrid(g, 1, tnBORING_DATA_C);
    const QString before = Other::ColumnEditLists().value(2);
    QString colour = QStringLiteral("暗灰色");
    cancel = false;
    Other::ValidateDataCellEdit(g, 3, 2, colour, cancel);
    const QString after = Other::ColumnEditLists().value(2);
    EXPECT_TRUE(after.endsWith(QStringLiteral("|暗灰色"))) << after.toStdString();
    EXPECT_NE(before, after);
    Other::ValidateDataCellEdit(g, 4, 2, colour, cancel);
    EXPECT_EQ(Other::ColumnEditLists().value(2), after);
    g->Select(5, 2);
    Other::PrepareCellEdit(g);
    EXPECT_EQ(g->ComboList(), after);
    g->Select(5, 1);
    Other::PrepareCellEdit(g);
    EXPECT_EQ(g->ComboList(), QString());

    // A date column offers the ellipsis button.
    Other::FillDetailGrid(g, 1, tnBORING_DATA_P);
    EXPECT_EQ(Other::ColumnEditLists().value(1), QStringLiteral("..."));
    EXPECT_EQ(g->CellData(3, 1), QStringLiteral("&H80000001"));
}

TEST_F(GeoTest, VariableColumnsOfV2AndT1SFollowTheirItemNames) {
    ASSERT_TRUE(Exec(QStringLiteral("INSERT INTO tBORING_DATA_V2_NAME (dataid, vno, komokuname) VALUES "
                                    "(2, 1, '投入前'), (2, 2, '投入直後')")));
    ASSERT_TRUE(
        Exec(QStringLiteral("INSERT INTO tBORING_DATA_V2 (dataid, vno, testNo, Ratio) VALUES (2, 1, '0001', ?)"),
             {QStringLiteral("12") + QChar(0) + QStringLiteral("34") + QChar(0) + QStringLiteral("dropped")}));
    FlexGrid* g = grid.get();
    Other::FillDetailGrid(g, 2, tnBORING_DATA_V2);
    ASSERT_EQ(g->Cols(), 5);
    EXPECT_EQ(g->TextMatrix(0, 3), QStringLiteral("比抵抗値(Ω/cm)"));
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("投入前"));
    EXPECT_EQ(g->TextMatrix(2, 4), QStringLiteral("投入直後"));
    EXPECT_EQ(g->ColData(4).toLongLong(), 12780);
    EXPECT_EQ(g->TextMatrix(3, 3), QStringLiteral("12"));
    EXPECT_EQ(g->TextMatrix(3, 4), QStringLiteral("34"));
    g->SetTextMatrix(4, 4, QStringLiteral("56"));
    bool failed = false;
    Other::SaveDetailCell(g, 2, tnBORING_DATA_V2, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(
        Bars(Rows(QStringLiteral("SELECT Ratio FROM tBORING_DATA_V2 WHERE dataid = 2 AND vno <= 2 ORDER BY vno"))),
        (QStringList{"12|34", "|56"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT vno, komokuname FROM tBORING_DATA_V2_NAME WHERE dataid = 2 ORDER BY vno")),
              (QStringList{"1|投入前", "2|投入直後"}));

    // A <T1S> block without item names has one item column with the rule's own header; its save
    // writes that column's name.
    Other::FillDetailGrid(g, 3, tnBORING_DATA_T1S);
    ASSERT_EQ(g->Cols(), 4);
    EXPECT_EQ(g->TextMatrix(0, 3), QStringLiteral("岩級区分判定"));
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral(" "));
    // Rows and columns added in the grid take the third rule.
    g->SetCols(6);
    Other::SetupDataColumns(g, 4, 5);
    EXPECT_EQ(g->ColData(5).toLongLong(), 12430);
    EXPECT_NEAR(g->ColWidth(5), 2000, 15);
    EXPECT_EQ(Other::ColumnEditLists().size(), 6);
    EXPECT_EQ(g->TextMatrix(1, 4), QStringLiteral(" "));
    g->SetTextMatrix(1, 5, QStringLiteral("判定B"));
    g->SetRows(15);
    Other::ApplyDataColumnAlignment(g, 12, 14);
    EXPECT_EQ(g->CellData(14, 1), QStringLiteral("2"));
    for (int c = 2; c <= 5; ++c)
        EXPECT_EQ(g->CellData(14, c), QStringLiteral("1")) << c;
    EXPECT_EQ(g->ColAlignment(5), FlexGrid::flexAlignLeftCenter);
    EXPECT_EQ(g->ColAlignment(1), FlexGrid::flexAlignCenterCenter);
    // Header rows are never given edit kinds.
    Other::ApplyDataColumnAlignment(g, 0, 3);
    EXPECT_EQ(g->CellData(2, 3), QStringLiteral(" "));
    g->SetTextMatrix(14, 5, QStringLiteral("x"));
    Other::SaveDetailCell(g, 3, tnBORING_DATA_T1S, failed);
    EXPECT_FALSE(failed);
    // Titles left blank are stored empty, not as the blank the new column shows.
    EXPECT_EQ(Rows(QStringLiteral("SELECT vno, komokuname FROM tBORING_DATA_T1S_NAME WHERE dataid = 3 ORDER BY vno")),
              (QStringList{"1|", "2|", "3|判定B"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM tBORING_DATA_T1S WHERE dataid = 3")), QStringList{"12"});
    EXPECT_EQ(Bars(Rows(QStringLiteral("SELECT Exp FROM tBORING_DATA_T1S WHERE dataid = 3 AND vno = 12"))),
              QStringList{"||x"});
}
