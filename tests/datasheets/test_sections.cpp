// The frame (load, cancel, absent, duplicated and comment sections), the title section and the graph.
#include "tests/datasheets/SheetTestUtil.h"

#include "datacheck/datasheets/CCheckXMLIND.h"
#include "platform/xml/DvXmlLegacy.h"

using namespace SheetTest;

namespace {

// Says yes to the first cancel question and keeps count, so a test can tell that the check asked
// once and did not go on to ask again.
class CancelOwner : public ICheckOwner {
public:
    // The count goes up before the comparison: the first call makes asked 1, 1 >= 1 holds, and the
    // answer is already yes. A higher bound would let that many more questions pass first.
    bool QuestionCancel() override { return ++asked >= 1; }
    int asked = 0;
};

// The body goes in as it stands, without escaping, so a caller has to pass well-formed XML or
// plain text free of markup characters.
QString Title(const QString& body) { return QStringLiteral("<標題情報>") + body + QStringLiteral("</標題情報>"); }

// The title section alone (kind 1, whose test-information flags are all off without settings),
// every title flag off but those named.
QStringList TitleLines(const QString& body, const QList<int>& flagsOn = {}, const Options& o = Options()) {
    // Clearing comes before the loop below. In the other order the flags named in flagsOn would be
    // wiped again and no element would be required.
    SetFlags(QStringLiteral("TInd"), 0, 28, 0);
    for (int f : flagsOn)
        Set(QStringLiteral("TInd") + QString::number(f), QStringLiteral("1"));
    // Works on a copy so that a caller's work period is kept while the title check is forced on.
    // Without ind, an absent or empty title gives no finding at all.
    Options run = o;
    run.ind = true;
    return Check(1, Sheet(Title(body)), run).lines;
}

// A graph in the results of a liquid-limit sheet whose own flags are off.
Result Graph(const QString& body, bool grp = true) {
    // Clears the sheet's own flags, so that missing neighbours of the graph add no lines. The TGrp
    // flags are left as they are: a test that wants them off or on sets them before it calls this.
    SetFlags(QStringLiteral("DataSheet_A1205_"), 0, 15, 0);
    Options o;
    o.grp = grp;
    // The graph sits inside 試験結果, which is why a failed graph walk is reported with that name as
    // its path, while findings inside the graph carry a path that starts at グラフ情報 or below it.
    return Check(5, Sheet(Info(QStringLiteral("<試験結果><グラフ>") + body + QStringLiteral("</グラフ></試験結果>"))),
                 o);
}

// Number and title are enough for グラフ基本情報 to pass under the default flags, so a test can look at
// what else the graph lacks.
QString Basic() {
    return QStringLiteral(
        "<グラフ基本情報><グラフ番号>1</グラフ番号><グラフタイトル>t</グラフタイトル></グラフ基本情報>");
}

}  // namespace

TEST(SheetFrame, SheetThatDoesNotLoadShowsTheErrorAndFails) {
    // Neither element is closed, so the text is not well-formed XML and the load fails before any
    // section is looked at.
    const Result r = Check(0, QStringLiteral("<データシート交換用データ><試験情報>"));
    EXPECT_FALSE(r.ran);
    EXPECT_TRUE(r.lines.isEmpty());
    // Counted before the second load, so the one message belongs to the malformed sheet and not to
    // the file that does not exist.
    EXPECT_EQ(DvTest::ShownMessages().size(), 1);
    EXPECT_FALSE(CheckFile(0, DvTest::TempDir() + QStringLiteral("/none.XML")).ran);
}

TEST(SheetFrame, CancelStopsAfterTheCurrentSection) {
    CancelOwner owner;
    Options o;
    o.owner = &owner;
    Set(QStringLiteral("DataSheet_A1202_15"), QStringLiteral("1"));
    // <x/> gives one finding in the test information. The half-width kana in the comment would
    // give 4:#8 and 4:#32768, as in CommentSection, so their absence shows that the walk stopped
    // in between.
    const Result r = Check(0, Sheet(Info(QStringLiteral("<x/>")) + QStringLiteral("<コメント>ｱ</コメント>")), o);
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(owner.asked, 1);
    // Neither the comment nor the section findings (its missing comment) follow.
    EXPECT_EQ(r.lines, QStringList{QStringLiteral("2:未定義なタグがあります。")});
}

// Tells two texts apart: the name in quotes means the element is absent, the name without quotes
// means it is there but empty.
TEST(SheetFrame, AbsentAndDuplicatedSections) {
    // Liquid and plastic limits: the results are required by default, so is most of the title.
    Set(QStringLiteral("DataSheet_A1205_15"), QStringLiteral("1"));
    Options withTitle;
    withTitle.ind = true;
    // 標題情報X does not count as the title, since names are matched whole, and neither it nor the XML
    // comment is reported as an undefined tag at this level. The findings come in section order 1,
    // 2, 4.
    EXPECT_EQ(Check(5, Sheet(QStringLiteral("<!-- a comment --><標題情報X/>")), withTitle).lines,
              (QStringList{QStringLiteral("1:'標題情報' が見つかりません。"),
                           QStringLiteral("2:'試験情報' が見つかりません。"),
                           QStringLiteral("4:'コメント' が見つかりません。")}));
    EXPECT_EQ(Check(5, Sheet(QString())).lines, (QStringList{QStringLiteral("2:'試験情報' が見つかりません。"),
                                                             QStringLiteral("4:'コメント' が見つかりません。")}));

    // Both sections of a kind are walked, then the duplicate; two titles count only when checked.
    const QString twice =
        Sheet(Title(QString()) + Title(QString()) + Info(QStringLiteral("<x/>")) + Info(QStringLiteral("<y/>")) +
              QStringLiteral("<コメント>a</コメント><コメント>b</コメント>"));
    // Findings inside the sections come first, once per section, so each 試験情報 reports its own
    // undefined tag and its own missing 試験結果. The duplicates follow at the end. The second コメント
    // brings no finding.
    EXPECT_EQ(
        Check(5, twice, withTitle).lines,
        (QStringList{QStringLiteral("1:標題情報が見つかりません。"), QStringLiteral("1:標題情報が見つかりません。"),
                     QStringLiteral("2:未定義なタグがあります。"), QStringLiteral("2:'試験結果' が見つかりません。"),
                     QStringLiteral("2:未定義なタグがあります。"), QStringLiteral("2:'試験結果' が見つかりません。"),
                     QStringLiteral("1:'標題情報' タグが重複しています。"),
                     QStringLiteral("2:'試験情報' タグが重複しています。")}));
    EXPECT_EQ(Check(5, twice).lines.filter(QStringLiteral("標題情報")), QStringList());
}

// An empty comment passes until flag 15 requires one. The two kana characters ｱｲ give the pair #8
// and #32768 once for the whole text, not once per character.
TEST(SheetFrame, CommentSection) {
    const QString info = Info(QStringLiteral("<サンプル/>"));
    EXPECT_EQ(Check(0, Sheet(info + QStringLiteral("<コメント/>"))).lines, QStringList());
    EXPECT_EQ(Check(0, Sheet(info + QStringLiteral("<コメント>ｱｲ</コメント>"))).lines,
              (QStringList{QStringLiteral("4:#8"), QStringLiteral("4:#32768")}));
    // Set only now, because the first check above expects an empty comment to pass.
    Set(QStringLiteral("DataSheet_A1202_15"), QStringLiteral("1"));
    EXPECT_EQ(Check(0, Sheet(info + QStringLiteral("<コメント/>"))).lines,
              QStringList{QStringLiteral("4:コメントが見つかりません。")});
}

TEST(SheetFrame, EveryFindingCarriesTheSheetTagAndTestId) {
    Options o;
    o.testId = 42;
    // The sheet mixes findings from a nested value with one from an undefined tag at the top of
    // the test information, so the loop below covers both ways of logging. The path shows
    // ピクノメーターNO with its Latin letters in lower case.
    const Result r =
        Check(0, Sheet(Info(QStringLiteral("<サンプル><ピクノメーターNO>ｱ</ピクノメーターNO></サンプル><z/>"))), o);
    EXPECT_EQ(r.lines, (QStringList{QStringLiteral("2:#8|サンプル|ピクノメーターno"),
                                    QStringLiteral("2:#32768|サンプル|ピクノメーターno"),
                                    QStringLiteral("2:未定義なタグがあります。")}));
    for (const auto& log : *r.logs) {
        // 94 goes with kind 0; the A1203 test finds 95 for kind 1.
        EXPECT_EQ(log->ErrTagID(), 94);
        EXPECT_EQ(log->ErrInfoID(), 42);
    }
}

TEST(SheetTitle, ValueRules) {
    // The rows pin the limits. A longitude of 181 degrees is refused, 60 minutes pass and 60.6
    // seconds do not. For heights and depths -1.50 passes, while 12.3 and 2 fail for want of two
    // decimals. Kind 1 takes the codes A1203 and B0122 but not B0102.
    const struct {
        const char* body;
        // Numbers of the TInd flags to turn on; an empty list requires nothing. With flag 0 an
        // empty 試験コード gives #1, and a title without content is reported as a whole.
        QList<int> flags;
        // Compared as a full sequence, so order counts. Within a level, value and undefined-tag
        // findings come as the walk meets them, then missing elements, then duplicates. x座標 and
        // X座標 count as one element, hence the duplicate in the ローカル座標 row.
        QStringList lines;
    } cases[] = {
        {"<試験コード>A1203</試験コード><試験コード>B0122</試験コード>", {}, {"1:'試験コード' タグが重複しています。"}},
        {"<試験コード>B0102</試験コード>", {}, {"1:試験コードが正しくありません。|試験コード"}},
        {"<試験コード></試験コード>", {0}, {"1:#1|試験コード"}},
        {"<基準番号>JGS 0111-2000</基準番号><規格番号>JIS A 1302-1999</規格番号>",
         {},
         {"1:規格番号[JIS A 1302-1999]は正しくありません。|規格番号"}},
        {"<基準番号>JGS 0111-2009</基準番号>", {}, {"1:基準番号[JGS 0111-2009]は正しくありません。|基準番号"}},
        {"<位置情報><経度><経度_度>181</経度_度><経度_分>60</経度_分><経度_秒>60.6</経度_秒></経度>"
         "<緯度><緯度_度>120</緯度_度><緯度_分>x</緯度_分></緯度></位置情報>",
         {},
         {"1:経度_度の数値が異常です。|位置情報|経度|経度_度", "1:経度_秒の数値が異常です。|位置情報|経度|経度_秒",
          "1:半角数字以外の文字が使われています。|位置情報|緯度|緯度_分"}},
        {"<位置情報><標高>12.3</標高><上端深度>-1.50</上端深度><下端深度>2</下端深度></位置情報>",
         {},
         {"1:小数点以下が2桁で記入されていません。|位置情報|標高",
          "1:小数点以下が2桁で記入されていません。|位置情報|下端深度"}},
        {"<位置情報><経緯度取得方法>1</経緯度取得方法><測地系>2</測地系><試料採取情報>0</試料採取情報>"
         "<経緯度読取精度>a</経緯度読取精度></位置情報>",
         {},
         {"1:経緯度取得方法コードが正しくありません。|位置情報|経緯度取得方法",
          "1:測地系コードが正しくありません。|位置情報|測地系",
          "1:半角数字以外の文字が使われています。|位置情報|経緯度読取精度",
          "1:経緯度読取精度コードが正しくありません。|位置情報|経緯度読取精度"}},
        {"<位置情報><経度><経度_度>1</経度_度><経度_分>1</経度_分><x/></経度><緯度><y/></緯度></位置情報>",
         {12},
         {"1:未定義なタグがあります。", "1:'経度_秒' が見つかりません。|位置情報|経度",
          "1:未定義なタグがあります。|位置情報|緯度"}},
        {"<位置情報><ローカル座標><x座標>ｱ</x座標><X座標>1</X座標><w/></ローカル座標><z/></位置情報><foo/>",
         {19, 20},
         {"1:#8|位置情報|ローカル座標|x座標", "1:#32768|位置情報|ローカル座標|x座標",
          "1:未定義なタグがあります。|位置情報|ローカル座標", "1:'Y座標定義' が見つかりません。|位置情報|ローカル座標",
          "1:'X座標' タグが重複しています。|位置情報|ローカル座標", "1:未定義なタグがあります。",
          "1:未定義なタグがあります。"}},
        {"", {0}, {"1:標題情報が見つかりません。"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TitleLines(QString::fromUtf8(c.body), c.flags), c.lines) << c.body;
}

TEST(SheetTitle, MissingElementsByTheGuidelineAndTheRequiredMark) {
    Options o;
    o.ind = true;
    // Calls Check directly, because TitleLines would clear the TInd flags and with them the
    // default requirements this test is about. 試験コード is present, so it is not among the names
    // expected below.
    const Result r = Check(1, Sheet(Title(QStringLiteral("<試験コード>A1203</試験コード>"))), o);
    QStringList expected;
    for (const char* name : {"試験名称", "調査件名", "試験開始年月日", "試験終了年月日", "試験者", "調査業者名",
                             "発注機関名称", "位置情報"})
        expected.append(QStringLiteral("1:'") + QString::fromUtf8(name) + QStringLiteral("' が見つかりません。"));
    EXPECT_EQ(r.lines, expected);

    DvXml::LegacyDocument doc;
    ASSERT_TRUE(doc.SetURL(DvTest::WriteFile(QStringLiteral("t.xml"), "<標題情報/>")));
    CCheckXMLIND ind;
    // The checker runs here without the frame, so the test hands it a log itself.
    ind.SetErrorLogs(std::make_shared<CErrorLogs>());
    EXPECT_TRUE(ind.CheckXMLDocHyodai(doc.Root()));
    // CheckXMLDocHyodai returns true for both documents, so its result says nothing about the
    // mark; MustInput has to be read after the call. It is false for an empty title and true once
    // 試験者 has a value.
    EXPECT_FALSE(ind.MustInput());
    ASSERT_TRUE(doc.SetURL(DvTest::WriteFile(QStringLiteral("t.xml"), "<標題情報><試験者>a</試験者></標題情報>")));
    EXPECT_TRUE(ind.CheckXMLDocHyodai(doc.Root()));
    EXPECT_TRUE(ind.MustInput());
}

TEST(SheetTitle, TestDatesInTheWorkPeriod) {
    Options period;
    // Bounds are whole numbers in year, month, day order, so 1 April 2005 is 20050401.
    period.begin = 20050401;
    period.end = 20060331;
    const QString dates =
        QStringLiteral("<試験開始年月日>2006/04/01</試験開始年月日><試験終了年月日>2006-3-31</試験終了年月日>");
    // Without INDCheckDate, or without a work period, nothing is compared.
    EXPECT_EQ(TitleLines(dates, {}, period), QStringList());
    // TitleLines resets TInd flags only, so this setting stays on for the calls that follow.
    Set(QStringLiteral("INDCheckDate"), QStringLiteral("1"));
    EXPECT_EQ(TitleLines(dates, {}, Options()), QStringList());
    // 2006/04/01 becomes 20060401, past the end 20060331, and is reported. 2006-3-31 equals the
    // end and passes, so the last day belongs to the period, and dashes and a month without a
    // leading zero are accepted.
    EXPECT_EQ(TitleLines(dates, {}, period),
              QStringList{QStringLiteral("1:試験開始年月日が履行期間内に収まっていません。|試験開始年月日")});
    // A text that is no date ends the title check: nothing of it follows, the frame says it failed.
    EXPECT_EQ(TitleLines(QStringLiteral("<試験名称>ｱ</試験名称><試験終了年月日>2006/02/30</試験終了年月日><foo/>"), {},
                         period),
              (QStringList{QStringLiteral("1:#8|試験名称"), QStringLiteral("1:#32768|試験名称"),
                           QStringLiteral("1:標題情報のチェックに失敗しました。")}));
}

TEST(SheetGraph, LevelsCodesAndOccurrence) {
    EXPECT_EQ(Graph(QString()).lines, QStringList{QStringLiteral("3:グラフ情報が見つかりません。")});
    // What the default flags require beside グラフ基本情報, which Basic supplies. Elements missing at the
    // top of the graph carry the path グラフ情報.
    QStringList missing;
    for (const char* name : {"グラフの位置", "データ系列", "軸", "点", "線", "四角形", "円弧", "文字"})
        missing.append(QStringLiteral("3:'") + QString::fromUtf8(name) +
                       QStringLiteral("' が見つかりません。|グラフ情報"));
    EXPECT_EQ(Graph(Basic()).lines, missing);

    // With these flags off, a row lists only faults in what its body holds and not the many
    // elements it leaves out. Graph does not touch them, so one reset serves the whole table.
    SetFlags(QStringLiteral("TGrp"), 0, 96, 0);
    // Some elements may repeat, such as データ系列, XY値 and 線_XY. For others, one duplicate line is
    // given however often they occur: four イメージファイル名 give one. GR0001.png fits the naming rule,
    // GR001.png and GR0001. do not. A rotation of 400 or -1 is refused, while a start angle of 720
    // on an arc passes.
    const struct {
        const char* body;
        QStringList lines;
    } cases[] = {
        {"<グラフ基本情報/><グラフ基本情報/><データ系列/><データ系列/><データ系列/><q/>",
         {"3:未定義なタグがあります。|グラフ情報", "3:'グラフ基本情報' タグが重複しています。|グラフ情報"}},
        {"<データ系列><XY値>1,2</XY値><XY値>1</XY値><XY値>2</XY値><データ番号>1</データ番号><データ番号>2</データ番号>"
         "<データ系列_線の書式><データ系列_線_線色>1</データ系列_線_線色><データ系列_線_線色>a</データ系列_線_線色></"
         "データ系列_線の書式>"
         "<x項目名>ｱ</x項目名><軸番号>1</軸番号></データ系列>",
         {"3:半角数字以外の文字が使われています。|データ系列|データ系列_線の書式|データ系列_線_線色",
          "3:'データ系列_線_線色' タグが重複しています。|データ系列|データ系列_線の書式", "3:#8|データ系列|x項目名",
          "3:#32768|データ系列|x項目名", "3:未定義なタグがあります。|データ系列",
          "3:'データ番号' タグが重複しています。|データ系列"}},
        {"<イメージファイル名>GR0001.png</イメージファイル名><イメージファイル名>GR001.png</イメージファイル名>"
         "<イメージファイル名>GR0001.</イメージファイル名><イメージファイル名/>",
         {"3:イメージファイル[GR001.png]はファイル名命名規則に準拠していません。|イメージファイル名",
          "3:イメージファイル[GR0001.]はファイル名命名規則に準拠していません。|イメージファイル名",
          "3:'イメージファイル名' タグが重複しています。|グラフ情報"}},
        {"<グラフ基本情報><グラフの向き>00</グラフの向き></グラフ基本情報><外枠線の書式><外枠線の書式_線種>a</"
         "外枠線の書式_線種>"
         "<外枠線の書式_線色>255,0,0</外枠線の書式_線色><外枠線の書式_線の太さ>1,5</外枠線の書式_線の太さ></"
         "外枠線の書式>"
         "<グラフの位置><横方向長さ>abc</横方向長さ><縦方向長さ>abc</縦方向長さ></グラフの位置>",
         {"3:グラフの向きコードが正しくありません。|グラフ基本情報|グラフの向き",
          "3:半角数字以外の文字が使われています。|外枠線の書式|外枠線の書式_線種",
          "3:線種コードが正しくありません。|外枠線の書式|外枠線の書式_線種",
          "3:半角数字以外の文字が使われています。|外枠線の書式|外枠線の書式_線の太さ",
          "3:半角数字以外の文字が使われています。|グラフの位置|縦方向長さ"}},
        {"<軸><軸の位置>05</軸の位置><軸タイトル><水平方向オフセット>1</水平方向オフセット><水平方向オフセット>1</"
         "水平方向オフセット>"
         "<軸タイトル_書式><軸タイトル_回転角>400</軸タイトル_回転角><軸タイトル_色>255,0,0</軸タイトル_色><r/></"
         "軸タイトル_書式></軸タイトル>"
         "<目盛ラベル><ラベル指定>1</ラベル指定><ラベル指定>2</ラベル指定><表示>00,01</"
         "表示><目盛ラベル_横書き縦書き>1</目盛ラベル_横書き縦書き>"
         "</目盛ラベル><目盛><軸反転>1</軸反転><使用する目盛>03</使用する目盛></目盛><目盛書式><目盛_種類>4</"
         "目盛_種類></目盛書式></軸>",
         {"3:位置コードが正しくありません。|軸|軸の位置",
          "3:回転角の数値が正しくありません。|軸|軸タイトル|軸タイトル_回転角",
          "3:未定義なタグがあります。|軸|軸タイトル_書式",
          "3:'水平方向オフセット' タグが重複しています。|軸|軸タイトル",
          "3:表示コードが正しくありません。|軸|目盛ラベル|表示", "3:未定義なタグがあります。|軸|目盛ラベル",
          "3:軸反転コードが正しくありません。|軸|目盛|軸反転",
          "3:使用する目盛りコードが正しくありません。|軸|目盛|使用する目盛",
          "3:目盛種類コードが正しくありません。|軸|目盛書式|目盛_種類"}},
        {"<点><点_書式><点_スタイル>12</点_スタイル><s/></点_書式></点><線>"
         "<線_XY>1</線_XY><線_XY>2</線_XY><線_XY>3</線_XY><線_書式/><線_書式/></線><四角形><四角形_X方向長さ>10,5</"
         "四角形_X方向長さ>"
         "<四角形_塗りつぶしの書式><四角形_塗りつぶし>02</四角形_塗りつぶし></四角形_塗りつぶしの書式></四角形>"
         "<円弧><円弧_開始角度>720</円弧_開始角度><円弧_半径>10,5</円弧_半径></円弧>"
         "<文字><文字_書式><文字_横書き縦書き>01</文字_横書き縦書き><文字_回転角>-1</文字_回転角></文字_書式></文字>",
         {"3:スタイルコードが正しくありません。|点|点_書式|点_スタイル", "3:未定義なタグがあります。|点",
          "3:'線_書式' タグが重複しています。|線",
          "3:塗りつぶしコードが正しくありません。|四角形|四角形_塗りつぶしの書式|四角形_塗りつぶし",
          "3:半角数字以外の文字が使われています。|円弧|円弧_半径",
          "3:横書き縦書きコードが正しくありません。|文字|文字_書式|文字_横書き縦書き",
          "3:回転角の数値が正しくありません。|文字|文字_書式|文字_回転角"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Graph(QString::fromUtf8(c.body)).lines, c.lines) << c.body;
}

TEST(SheetGraph, RequiredMembersByFlag) {
    SetFlags(QStringLiteral("TGrp"), 0, 96, 0);
    // Four flags lead to five missing-element findings, because the axis is reported at two
    // levels: the first 軸 lacks 軸タイトル itself, the second has it but lacks タイトル名. The sixth line,
    // style code 12, is a value fault and needs no flag.
    for (int f : {17, 32, 66, 93})
        Set(QStringLiteral("TGrp") + QString::number(f), QStringLiteral("1"));
    EXPECT_EQ(
        Graph(QStringLiteral(
                  "<データ系列/><軸/><軸><軸タイトル/></軸><点><点_書式><点_スタイル>12</点_スタイル></点_書式></点>"
                  "<点/><文字/>"))
            .lines,
        (QStringList{QStringLiteral("3:'XY値' が見つかりません。|データ系列"),
                     QStringLiteral("3:'軸タイトル' が見つかりません。|軸"),
                     QStringLiteral("3:'タイトル名' が見つかりません。|軸|軸タイトル"),
                     QStringLiteral("3:スタイルコードが正しくありません。|点|点_書式|点_スタイル"),
                     QStringLiteral("3:'点_書式' が見つかりません。|点"),
                     QStringLiteral("3:'文字_書式' が見つかりません。|文字")}));
}

TEST(SheetGraph, AngleThatDoesNotConvertEndsTheWalk) {
    SetFlags(QStringLiteral("TGrp"), 0, 96, 0);
    // Requires グラフ基本情報, which the body lacks, so a walk that reached its end would have to report
    // it.
    Set(QStringLiteral("TGrp0"), QStringLiteral("1"));
    // Three ways to fail: 12a holds a letter the character check reports, E passes that check but
    // is no number, and 99999999999 is all digits but beyond 2147483647, the largest signed 32-bit
    // value.
    for (const char* angle : {"12a", "E", "99999999999"}) {
        // <x/> and <q/> stand after the angle at two levels, so a walk that went on in either
        // would add an undefined-tag line.
        const QString body = QStringLiteral("<軸><軸タイトル><軸タイトル_書式><軸タイトル_回転角>") +
                             QString::fromUtf8(angle) +
                             QStringLiteral("</軸タイトル_回転角></軸タイトル_書式><x/></軸タイトル></軸><q/>");
        QStringList expected;
        // QByteArray compares the contents; == on two const char pointers would compare addresses.
        if (QByteArray(angle) == "12a")
            expected.append(QStringLiteral("3:半角数字以外の文字が使われています。|軸|軸タイトル|軸タイトル_回転角"));
        // No undefined tag, no missing グラフ基本情報: the walk stopped.
        expected.append(QStringLiteral("2:グラフ情報のチェックに失敗しました。|試験結果"));
        const Result r = Graph(body);
        // Unlike a cancel or a failed load, a graph that cannot be walked to its end is logged as
        // a finding and the sheet check still counts as run.
        EXPECT_TRUE(r.ran);
        EXPECT_EQ(r.lines, expected) << angle;
    }
    // Not looked at without the graph check.
    EXPECT_EQ(Graph(QStringLiteral("<軸><目盛ラベル><目盛ラベル_書式><目盛ラベル_回転角>x</目盛ラベル_回転角></"
                                   "目盛ラベル_書式></目盛ラベル></軸>"),
                    false)
                  .lines,
              QStringList());
}
