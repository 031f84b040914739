// The row writers: labels per edition and item, info rows from the records, row keys.
#include "tests/report/ReportFixture.h"

using namespace ReportTest;

namespace {

// Checks the text and row keys that the row writers produce for a finding. Two tables of cases
// each put one finding into a new collection, build a window for the case's editions, choose the
// node and compare the label, which stands in a column of its own in faReport1 and as a bracketed
// prefix of the message in faReport2. The remaining tests add info records and check that each
// cell comes from the record whose number the finding carries. The edition set goes in at Build,
// so every case needs its own window.
struct LabelCase {
    const char* Node;
    AppliedStandards Std;
    qint32 Category;
    qint32 Item;
    const char* Label;  // the label column of the findings list, or the "[label] " of the message column
};

}  // namespace

TEST_F(ReportWindowTest, WriterLabelsByNodeEditionAndItem) {
    // Two edition sets, so that the same node, category and item can be shown to differ: item 3 of
    // category 18 is 基礎情報 in the older and 適用要領基準 in the newer.
    const AppliedStandards older = Editions(1, 2, 2, 1, 1);
    const AppliedStandards newer = Editions(4, 9, 5, 3, 2);
    // Many cases sit at the end of an item range. There some nodes fall back to a section name, as
    // item 10 of survey40 does in the older set, while others leave the label empty, as item 20 of
    // index20 does.
    const LabelCase cases[] = {
        {"index18", older, 18, 3, "基礎情報"},
        {"index18", older, 18, 10, "基礎情報"},
        {"index18", newer, 18, 3, "適用要領基準"},
        {"index21", newer, 21, 14, "水系-路線情報"},
        {"index21", newer, 21, 28, "起点側測点-m"},
        {"index21", newer, 21, 35, ""},
        {"index20", newer, 20, 13, "業務実績システムバージョン番号"},
        {"index20", newer, 20, 11, "住所コード"},
        {"index20", older, 20, 9, "履行期間-着手"},
        {"index20", older, 20, 20, ""},
        {"index24", newer, 24, 2, "受注者コード"},
        {"index25", older, 25, 7, "業務情報"},
        {"report28", older, 28, 0, "ソフトウェア情報"},
        {"report28", older, 28, 3, "メーカ名"},
        {"report28", older, 28, 6, ""},
        {"survey40", newer, 40, 0, "基礎情報"},
        {"survey40", newer, 40, 10, "適用要領基準"},
        {"survey40", older, 40, 10, "基礎情報"},
        {"survey44", newer, 44, 3, ""},
        {"surveysub48", older, 48, 5, "基準点測量成果管理"},
        {"surveysub48", older, 48, 1, "受注者説明文"},
        {"boringsub951", newer, 87, 0, "標題情報"},
        {"boringsub951", newer, 87, 5, "発注機関名称"},
        {"boringsub951", older, 87, 3, "整理担当者"},
        {"boringsub951", older, 87, 4, ""},
        {"boringsub94", newer, 86, 7, "コメント"},
        {"boringsub953", older, 89, 0, "コメント"},
        {"boring4", newer, 73, 0, "コメント"},
        {"boringsub84", newer, 82, 0, "コメント"},
    };
    for (const LabelCase& c : cases) {
        // Starting from an empty collection leaves exactly one row to compare. Findings kept from
        // earlier cases could share the node and add rows.
        logs = std::make_shared<CErrorLogs>();
        Add(c.Category, c.Item, 0, QStringLiteral("m"));
        auto& w = Build(true, c.Std);
        // The wizard setting is used throughout because nodes such as report28 exist only in that
        // tree.
        ASSERT_TRUE(w.ChooseNode(QString::fromLatin1(c.Node))) << c.Node;
        // An empty label still keeps its column, so the expected row is then "|m".
        EXPECT_EQ(Rows(w.faReport1), QStringList{QString::fromUtf8(c.Label) + QStringLiteral("|m")})
            << c.Node << " item " << c.Item;
    }
}

TEST_F(ReportWindowTest, InfoRowLabelsByNodeEditionAndItem) {
    const AppliedStandards older = Editions(1, 2, 2, 1, 1);
    const AppliedStandards newer = Editions(4, 9, 5, 3, 2);
    // The drawing33 case with its own edition set differs from the newer one only in the third
    // argument, 6 for 5. The label ending in a space is meant literally, since the comparison is
    // exact.
    const LabelCase cases[] = {
        {"photo38", older, 38, 24, "状況説明予備"},
        {"photo38", newer, 38, 40, "請負者説明文"},
        {"photo38", newer, 38, 5, "写真情報"},
        {"drawing33", newer, 33, 49, "図面情報"},
        {"drawing33", newer, 33, 37, "対象工種-数値"},
        {"drawing33", Editions(4, 9, 6, 3, 2), 33, 38, "図面情報"},
        {"drawing33", older, 33, 22, "平面直角座標系"},
        {"report29", newer, 29, 13, "報告書ファイル日本語名"},
        {"report29", newer, 29, 4, "報告書ファイル作成ソフトウェア名"},
        {"surveysub47", older, 47, 11, "測量成果作成ソフトウェアメーカ名"},
        {"surveysub47", newer, 47, 11, "測量成果情報"},
        {"survey43", older, 43, 7, "等級"},
        {"survey43", older, 43, 9, "画像種別"},
        {"boring5", newer, 76, 2003, "観察記事"},
        {"boring5", newer, 76, 500, "コア情報"},
        {"boring5", newer, 76, 4, "土質岩種区分_土質岩種区分2 "},
        {"boring5", newer, 75, 1001, "調査基本情報"},
        {"boring5", newer, 75, 60, "標題情報"},
        {"boringsub952", older, 88, 12, "土質試験結果_試料番号"},
        {"boringsub952", older, 88, 60, "試験情報"},
        {"boringsub952", newer, 88, 12, "その他"},
        {"boringsub952", newer, 88, 13, ""},
        {"boringsub952", newer, 88, 0, "位置情報"},
        {"boringsub952", newer, 88, 90, "コメント"},
        {"boringsub93", newer, 85, 23, "測地系"},
        {"boringsub93", newer, 85, 36, "試験情報"},
        {"boring3", newer, 72, 20, "経度_分"},
        {"boringsub83", newer, 81, 10, "コア写真コメント"},
        {"boringsub103", newer, 92, 9, "その他電子情報"},
    };
    for (const LabelCase& c : cases) {
        logs = std::make_shared<CErrorLogs>();
        // The finding points to record 1, but no info records exist, so the label has to come from
        // category, item and edition alone.
        Add(c.Category, c.Item, 1, QStringLiteral("m"));
        auto& w = Build(true, c.Std);
        ASSERT_TRUE(w.ChooseNode(QString::fromLatin1(c.Node))) << c.Node;
        ASSERT_EQ(w.ViewMode(), 1) << c.Node;
        const QString label = QString::fromUtf8(c.Label);
        // Without a label the message stands alone, with neither brackets nor a leading space: "m"
        // against "[コア情報] m".
        const QString expected =
            label.isEmpty() ? QStringLiteral("m") : QLatin1Char('[') + label + QStringLiteral("] m");
        // Found by its column id, 0, and not by position, since columns can be reordered. Column 0
        // of the grid is left out, and a value still at -1 stops the test before any cell is read.
        int messageColumn = -1;
        for (int col = 1; col < w.faReport2->Cols(); ++col) {
            if (w.faReport2->ColData(col).toInt() == 0)
                messageColumn = col;
        }
        ASSERT_GT(messageColumn, 0) << c.Node;
        // The header row is counted, so 2 means exactly one finding.
        ASSERT_EQ(w.faReport2->Rows(), 2) << c.Node << " item " << c.Item;
        EXPECT_EQ(w.faReport2->TextMatrix(1, messageColumn), expected) << c.Node << " item " << c.Item;
    }
}

TEST_F(ReportWindowTest, DrawingInfoRowTakesItsRecordAndRowKey) {
    infos.DRInfoDts = std::make_shared<CDrawingInfos>();
    // Number 7 is what the finding below refers to by its third argument, and it returns in the
    // row key as K7.
    auto drawing = infos.DRInfoDts->Add(7);
    drawing->ZumenName = QStringLiteral("平面図");
    drawing->ZumenFileName = QStringLiteral("D0PL001Z.P21");
    drawing->TargetKosyu = QStringLiteral("1");
    Add(33, 2, 7, QStringLiteral("rule"), 5);
    Add(32, 1, 7);  // another category: no row
    auto& w = Build();
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("drawing33")));
    EXPECT_EQ(Headers(w.faReport2),
              (QStringList{"エラーメッセージ", "図面名", "図面ファイル名", "作成者名", "図面ファイル作成ソフトウェア名",
                           "縮尺", "図面番号", "対象工種-数値"}));
    EXPECT_EQ(Rows(w.faReport2), QStringList{QStringLiteral("[図面ファイル名] rule|平面図|D0PL001Z.P21|||||1")});
    EXPECT_EQ(w.faReport2->RowData(1).toString(), QStringLiteral("K7"));

    // Only the records are cleared; the findings stay. The row must therefore still appear with
    // its label, with the info cells empty.
    infos = CheckInfoCollections();
    auto& bare = Build(true);
    ASSERT_TRUE(bare.ChooseNode(QStringLiteral("drawing33")));
    EXPECT_EQ(Rows(bare.faReport2), QStringList{QStringLiteral("[図面ファイル名] rule|||||||")});
    EXPECT_FALSE(bare.faReport2->RowData(1).isValid()) << "the wizard setting keeps no row keys";
}

TEST_F(ReportWindowTest, GeologyColumnsShowTheFieldTheirHeaderNames) {
    infos.BoringInfoDts = std::make_shared<CBoringInfos>();
    auto b = infos.BoringInfoDts->Add(4);
    b->BoringName = QStringLiteral("B-1");
    // The record holds the longitude both as one value and as three parts, with differing values,
    // so the cell shows which of the two was read.
    b->Longitude = QStringLiteral("139.5");
    b->LongitudeDO = QStringLiteral("139");
    b->LongitudeFUN = QStringLiteral("45");
    b->LongitudeBYO = QStringLiteral("30.5");
    b->Altitude = QStringLiteral("12.5");
    infos.GrndTstInfoDts = std::make_shared<CGrndTstInfos>();
    auto g = infos.GrndTstInfoDts->Add(2);
    g->FolderName = QStringLiteral("F1");
    g->PointName = QStringLiteral("P1");
    g->Altitude = QStringLiteral("3.0");
    g->PlaceInfoComment = QStringLiteral("note");
    Add(72, 20, 4, QStringLiteral("m"));
    Add(85, 1, 2, QStringLiteral("g"));
    auto& w = Build(false, Editions(4, 9, 5, 3, 2));
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("boring3")));
    ASSERT_EQ(w.faReport2->Rows(), 2);
    EXPECT_EQ(w.faReport2->TextMatrix(1, 2), QStringLiteral("B-1"));
    // Geology edition 2 joins the three parts to 139度45分30.5秒; edition 1, at the end of this test,
    // shows the single value 139.5.
    EXPECT_EQ(w.faReport2->TextMatrix(1, 4), QStringLiteral("139度45分30.5秒"));
    // Header and cell are checked together, so a value shifted by one column would be noticed.
    EXPECT_EQ(w.faReport2->TextMatrix(0, 6), QStringLiteral("孔口標高"));
    EXPECT_EQ(w.faReport2->TextMatrix(1, 6), QStringLiteral("12.5"));
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("boringsub93")));
    // This record has no coordinates, yet the units are still written, which gives 度分秒 with no
    // numbers.
    EXPECT_EQ(Rows(w.faReport2), QStringList{QStringLiteral("[フォルダ名] g|F1|P1||度分秒|度分秒|3.0|note")});

    auto& one = Build(false, Editions(4, 9, 5, 3, 1));
    ASSERT_TRUE(one.ChooseNode(QStringLiteral("boring3")));
    EXPECT_EQ(one.faReport2->TextMatrix(1, 4), QStringLiteral("139.5"));
}

TEST_F(ReportWindowTest, IndexRowsCarryTheItemNumberOutsideTheWizard) {
    Add(21, 1, 12, QStringLiteral("a"));
    Add(21, 1, 0, QStringLiteral("b"));
    auto& w = Build();
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("index21")));
    // Outside the wizard the row keeps the finding's item, here 12. Item 0 stores nothing, so the
    // second row's data is invalid and not the number 0.
    EXPECT_EQ(w.faReport1->RowData(1).toInt(), 12);
    EXPECT_FALSE(w.faReport1->RowData(2).isValid());
}
