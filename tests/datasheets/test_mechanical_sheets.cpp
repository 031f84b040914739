// The sheets of the JIS mechanical tests: per kind a table of snippets with the whole finding
// sequence each gives (locations that skip or repeat a level above all), the code lists, the
// specimen sketches and where a graph's failure is reported. The complete sheet of each kind is
// checked with the others in test_sheets.cpp.
#include "tests/datasheets/SheetTestUtil.h"

#include "datacheck/datasheets/DataSheetDtd.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"

#include <QDir>
#include <QFile>

using namespace SheetTest;

namespace {

// A graph whose walk stops: its rotation angle is no number.
const QString kStoppingGraph = QStringLiteral(
    "<グラフ><軸><軸タイトル><軸タイトル_書式><軸タイトル_回転角>E</軸タイトル_回転角></軸タイトル_書式></軸タイトル></"
    "軸></グラフ>");

}  // namespace

TEST(SheetA1218, Snippets) {
    RunCases({
        // The guideline: the groups and items of the flags 9 to 54 that it asks for.
        {16,
         {},
         "<x/>",
         {"2:未定義なタグがあります。", "2:'試験用水' が見つかりません。", "2:'供試体作製方法' が見つかりません。",
          "2:'飽和方法' が見つかりません。", "2:'供試体寸法' が見つかりません。", "2:'供試体の状態' が見つかりません。",
          "2:'含水比' が見つかりません。", "2:'測定' が見つかりません。", "2:'代表値k15' が見つかりません。"}},
        // Measurements repeat, their readings do not; clock times are text, exponents numbers.
        {16,
         {"-"},
         "<測定><定水位/><定水位/><T1>12:30</T1><t2-t1>1.2E-05</t2-t1></測定><測定/><測定/>",
         {"2:'定水位' タグが重複しています。|測定"}},
        {16,
         {"-", "45"},
         "<測定><定水位><H>1</H><Q>x</Q></定水位><変水位/></測定><測定/>",
         {"2:半角数字以外の文字が使われています。|測定|定水位|q", "2:'定水位' が見つかりません。|測定"}},
        // Containers are located in 含水比 itself; the mean in its own level.
        {16,
         {"-", "33"},
         "<含水比><含水比_試験前><試験前_含水比><試験前_容器NO>A</試験前_容器NO><x/><試験前_W/></試験前_含水比>"
         "<試験前_含水比/><試験前_含水比/><試験前_平均含水比>1</試験前_平均含水比><試験前_平均含水比>1</"
         "試験前_平均含水比></含水比_試験前></含水比>",
         {"2:未定義なタグがあります。|含水比|試験前_含水比", "2:#1|含水比|試験前_含水比|試験前_w",
          "2:'試験前_w' が見つかりません。|含水比|試験前_含水比",
          "2:'試験前_w' が見つかりません。|含水比|試験前_含水比",
          "2:'試験前_平均含水比' タグが重複しています。|含水比|含水比_試験前"}},
        {16,
         {"-", "34"},
         "<含水比><含水比_試験前/></含水比>",
         {"2:'試験前_平均含水比' が見つかりません。|含水比|含水比_試験前"}},
        // The four items of the section name themselves twice and are checked even when empty.
        {16,
         {"-", "9", "54"},
         "<試験用水/><代表値K15>1.2×10</代表値K15><代表値k15>ｱ</代表値k15><飽和方法/>",
         {"2:#1|試験用水|試験用水", "2:半角数字以外の文字が使われています。|代表値k15|代表値k15",
          "2:半角数字以外の文字が使われています。|代表値k15|代表値k15", "2:#8|代表値k15|代表値k15",
          "2:#32768|代表値k15|代表値k15", "2:'代表値k15' タグが重複しています。"}},
        {16,
         {"-", "0"},
         "<試料><土質名称/><最大粒径>2mm</最大粒径></試料><試料/>"
         "<供試体の状態><供試体の状態_試験前><試験前_SR>1</試験前_SR><試験前_ΡT>a</試験前_ΡT></供試体の状態_試験前><y/"
         "></"
         "供試体の状態>",
         {"2:#1|試料|土質名称", "2:半角数字以外の文字が使われています。|試料|最大粒径",
          "2:'土質名称' が見つかりません。|試料",
          "2:半角数字以外の文字が使われています。|供試体の状態|供試体の状態_試験前|試験前_ρt",
          "2:未定義なタグがあります。|供試体の状態", "2:'試料' タグが重複しています。"}},
    });
}

TEST(SheetA1217, Snippets) {
    RunCases({
        {17,
         {},
         "<試験機><最低室温>20</最低室温><最高室温>25</最高室温><最高室温>25</最高室温></試験機>",
         {"2:'最高室温' タグが重複しています。|試験機", "2:'供試体' が見つかりません。",
          "2:'初期状態' が見つかりません。", "2:'載荷' が見つかりません。", "2:'試験結果' が見つかりません。"}},
        // With the guideline a loading stage needs no settlement readings.
        {17,
         {},
         "<載荷><圧密圧力>1</圧密圧力><体積圧縮係数>1</体積圧縮係数><平均圧密圧力>1</平均圧密圧力><圧密係数>1</"
         "圧密係数></載荷><試験機><最低室温>1</最低室温><最高室温>1</最高室温></試験機>",
         {"2:'供試体' が見つかりません。", "2:'初期状態' が見つかりません。", "2:'試験結果' が見つかりません。"}},
        // Loading stages and their readings repeat; the date of a stage is numeric.
        {17,
         {"-"},
         "<載荷><圧密圧力>1</圧密圧力><圧密圧力>1</圧密圧力><圧密量測定/><圧密量測定/><T90>1</T90><試験日>2005-01-02</"
         "試験日></載荷><載荷><試験日>2005/01/02</試験日><圧密量測定><測定時刻>9:30</測定時刻></圧密量測定></載荷>"
         "<試験結果><圧密降伏応力>-1.2E3</圧密降伏応力></試験結果>",
         {"2:'圧密圧力' タグが重複しています。|載荷", "2:半角数字以外の文字が使われています。|載荷|試験日"}},
        {17,
         {"-", "28"},
         "<初期含水比><初期含水比_含水比><MA>1</MA></初期含水比_含水比><初期含水比_含水比/>"
         "<初期含水比_平均含水比>1</初期含水比_平均含水比></初期含水比>",
         {"2:'w' が見つかりません。|初期含水比|初期含水比_含水比",
          "2:'w' が見つかりません。|初期含水比|初期含水比_含水比"}},
        {17,
         {"-", "19", "14"},
         "<供試体><試験前><直径>1</直径><x/></試験前><実質高さ>1</実質高さ></供試体><初期状態><初期状態_含水比/>"
         "<初期状態_間隙比>0.5%</初期状態_間隙比></初期状態>",
         {"2:未定義なタグがあります。|供試体|試験前", "2:'炉乾燥後' が見つかりません。|供試体",
          "2:#1|初期状態|初期状態_含水比"}},
    });
}

TEST(SheetA1227, Snippets) {
    RunCases({
        {18,
         {},
         "<供試体><直径>6.0E1</直径><高さ>2</高さ></供試体>",
         {"2:'試験機' が見つかりません。", "2:'初期状態' が見つかりません。", "2:'試験条件' が見つかりません。",
          "2:'試験結果' が見つかりません。"}},
        {18,
         {"-", "20"},
         "<試験機><試験機NO>A-3</試験機NO></試験機><供試体/><供試体><直径>1E+1</直径></供試体>"
         "<試験条件><圧縮指数>1</圧縮指数></試験条件><初期状態><含水比>12%</含水比></初期状態>"
         "<試験結果><圧密降伏応力>-12.5</圧密降伏応力></試験結果>",
         {"2:半角数字以外の文字が使われています。|試験機|試験機no",
          "2:半角数字以外の文字が使われています。|供試体|直径", "2:未定義なタグがあります。|試験条件",
          "2:半角数字以外の文字が使われています。|初期状態|含水比", "2:'圧縮指数' が見つかりません。|試験結果",
          "2:'供試体' タグが重複しています。"}},
        {18, {"-"}, "", {}},
        {18, {"-", "22"}, "<試料情報/>", {"2:'グラフ' が見つかりません。"}},
    });
}

TEST(SheetA1216, SnippetsAndSketches) {
    RunCases({
        {19,
         {},
         "<供試体><供試体No>No.3</供試体No><初期状態><直径>1</直径><直径>2</直径><高さ>1</高さ><高さ>1</高さ>"
         "<平均直径>1</平均直径><平均直径>1</平均直径><平均高さ>1</平均高さ><質量>1</質量><含水比/><含水比/>"
         "<含水比平均値>1</含水比平均値></初期状態><試験結果><一軸圧縮強さ>1</一軸圧縮強さ><破壊ひずみ>1</破壊ひずみ></"
         "試験結果><供試体スケッチ>SK01.JPG</供試体スケッチ></供試体><供試体><供試体スケッチ>SK02.BMP</"
         "供試体スケッチ></"
         "供試体>",
         {"2:'平均直径' タグが重複しています。|供試体|初期状態", "2:'初期状態' が見つかりません。|供試体",
          "2:'試験結果' が見つかりません。|供試体"}},
        // A water content inside the initial state is located as if it stood in the specimen.
        {19,
         {"-", "25"},
         "<供試体><初期状態><含水比><MA>1</MA><ma>1</ma><水温>1</水温></含水比><直径>1mm</直径></初期状態>"
         "<軸圧縮過程/></供試体>",
         {"2:未定義なタグがあります。|供試体|含水比", "2:'ma' タグが重複しています。|供試体|含水比",
          "2:半角数字以外の文字が使われています。|供試体|初期状態|直径",
          "2:'圧縮力' が見つかりません。|供試体|軸圧縮過程"}},
        {19, {"-"}, "<試料情報/><試料情報/>", {"2:'試料情報' タグが重複しています。"}},
    });

    // Names that are no single sketch file are reported and not collected.
    SetFlags(QStringLiteral("DataSheet_A1216_"), 0, 32, 0);
    Set(QStringLiteral("DataSheet_A1216_31"), QStringLiteral("1"));
    QString info = QStringLiteral("<供試体>");
    const QStringList refused{QStringLiteral("SK1.JPG"),       QStringLiteral("SK01."),
                              QStringLiteral("SKA1.JPG"),      QStringLiteral("SK01.x/../../etc"),
                              QStringLiteral("SK01.A#SK02.B"), QStringLiteral("SK03.a\\b"),
                              QStringLiteral("sk04.jpg")};
    QStringList expected;
    for (const QString& name : refused) {
        info += QStringLiteral("<供試体スケッチ>") + name + QStringLiteral("</供試体スケッチ>");
        expected.append(QStringLiteral("2:供試体スケッチイメージファイル名[") + name +
                        QStringLiteral("]はファイル名命名規則に準拠していません。|供試体|供試体スケッチ"));
    }
    info += QStringLiteral("<供試体スケッチ/><供試体スケッチ>SK09.png</供試体スケッチ></供試体>"
                           "<供試体><供試体スケッチ>SK01.JPG</供試体スケッチ></供試体>");
    expected += QStringList{QStringLiteral("2:#1|供試体|供試体スケッチ"),
                            QStringLiteral("2:'供試体スケッチ' タグが重複しています。|供試体")};
    const Result r = Check(19, Sheet(Info(info)));
    EXPECT_EQ(r.lines, expected);
    EXPECT_EQ(r.sketch, QStringLiteral("SK09.png#SK01.JPG"));
    EXPECT_EQ(Check(19, Sheet(Info(QStringLiteral("<供試体/>")))).sketch, QString());
}

TEST(SheetA1210, SnippetsAndCodes) {
    RunCases({
        {30,
         {},
         "<測定><含水比><容器NO>A-1</容器NO><MA>1</MA><ma>2</ma></含水比><含水比/><含水比/></測定><測定/>",
         {"2:半角数字以外の文字が使われています。|測定|含水比|容器no", "2:'ma' タグが重複しています。|測定|含水比",
          "2:'試料準備' が見つかりません。", "2:'試験結果' が見つかりません。"}},
        // A code outside 1#2 is reported without a closing full stop; a non-number gets both.
        {30,
         {"-", "4"},
         "<試料準備><試料の準備方法>1</試料の準備方法><試料の使用方法>3</試料の使用方法><試料の使用方法>1.0</"
         "試料の使用方法><試料の使用方法>A</試料の使用方法></試料準備><試料準備><試料の準備方法/></試料準備>",
         {"2:試料の使用方法コードが正しくありません|試料準備|試料の使用方法",
          "2:試料の使用方法コードが正しくありません|試料準備|試料の使用方法",
          "2:半角数字以外の文字が使われています。|試料準備|試料の使用方法",
          "2:試料の使用方法コードが正しくありません|試料準備|試料の使用方法",
          "2:'試料の使用方法' タグが重複しています。|試料準備", "2:#1|試料準備|試料の準備方法",
          "2:'試料準備' タグが重複しています。"}},
        // A graph in the section itself is no member of it and goes to no graph checker.
        {30,
         {"-", "22"},
         "<測定><測定NO>1</測定NO></測定><ランマー/><ランマー/><グラフ/>",
         {"2:'含水比' が見つかりません。|測定", "2:未定義なタグがあります。", "2:'ランマー' タグが重複しています。"}},
        {30, {"-", "3"}, "<試料準備/>", {"2:'試験方法' が見つかりません。|試料準備"}},
        {30, {"-", "28"}, "<試験結果/>", {"2:'グラフ' が見つかりません。|試験結果"}},
    });
}

TEST(SheetA1228, Snippets) {
    RunCases({
        // Three items of a compaction name themselves after it; the others do not.
        {31,
         {},
         "<突固め><突固め回数>25回</突固め回数><平均含水比>12%</平均含水比><供試体><湿潤密度>1</湿潤密度></供試体>"
         "<供試体><湿潤密度>1</湿潤密度></供試体><貫入抵抗力N/><貫入抵抗力N/><含水比/><含水比/><コーン指数>1</"
         "コーン指数></突固め><突固め><コーン指数>1</コーン指数></突固め>",
         {"2:半角数字以外の文字が使われています。|突固め|突固め回数",
          "2:半角数字以外の文字が使われています。|突固め|平均含水比|平均含水比",
          "2:'供試体' タグが重複しています。|突固め", "2:'突固め回数' が見つかりません。|突固め",
          "2:'平均含水比' が見つかりません。|突固め", "2:'供試体' が見つかりません。|突固め"}},
        {31,
         {"-", "2"},
         "<試料情報><コーンの底面積>1</コーンの底面積></試料情報>",
         {"2:未定義なタグがあります。|試料情報", "2:'コーンの底面積' が見つかりません。"}},
        {31,
         {"-", "2"},
         "<コーンの底面積/><コーンの底面積>1cm2</コーンの底面積><モールド/><モールド/>",
         {"2:#1|コーンの底面積|コーンの底面積", "2:半角数字以外の文字が使われています。|コーンの底面積|コーンの底面積",
          "2:'コーンの底面積' タグが重複しています。", "2:'モールド' タグが重複しています。"}},
        {31,
         {"-"},
         "<突固め><含水比><MA>x</MA><W>1</W><W>1</W></含水比><貫入抵抗力N><q/></貫入抵抗力N></突固め>",
         {"2:半角数字以外の文字が使われています。|突固め|含水比|ma", "2:'w' タグが重複しています。|突固め|含水比",
          "2:未定義なタグがあります。|突固め|貫入抵抗力N"}},
    });
}

TEST(SheetA1211, SnippetsAndCodes) {
    RunCases({
        // CBR tests and modified CBR results repeat, the other groups do not.
        {32,
         {},
         "<cbr試験/><CBR試験/><修正CBR試験/><修正cbr試験/><試験条件/><試験条件/>"
         "<試料準備><試料の準備方法>0</試料の準備方法><最適含水比>1</最適含水比></試料準備>",
         {"2:'供試体' が見つかりません。|CBR試験", "2:'平均値' が見つかりません。|CBR試験",
          "2:'供試体' が見つかりません。|CBR試験", "2:'平均値' が見つかりません。|CBR試験",
          "2:'締固め度' が見つかりません。|修正CBR試験", "2:'修正CBR' が見つかりません。|修正CBR試験",
          "2:'締固め度' が見つかりません。|修正CBR試験", "2:'修正CBR' が見つかりません。|修正CBR試験",
          "2:試料の準備方法コードが正しくありません。|試料準備|試料の準備方法", "2:'試験条件' タグが重複しています。"}},
        {32,
         {"-", "0"},
         "<試験条件><試験方法>1</試験方法><試験方法>3</試験方法><試験方法>1.0</試験方法><試験方法>1a</試験方法>"
         "<試験方法/><試験条件_試験条件>x</試験条件_試験条件></試験条件>",
         {"2:試験方法コードが正しくありません。|試験条件|試験方法",
          "2:試験方法コードが正しくありません。|試験条件|試験方法",
          "2:半角数字以外の文字が使われています。|試験条件|試験方法",
          "2:試験方法コードが正しくありません。|試験条件|試験方法", "2:#1|試験条件|試験方法",
          "2:半角数字以外の文字が使われています。|試験条件|試験条件_試験条件",
          "2:試験条件コードが正しくありません。|試験条件|試験条件_試験条件",
          "2:'試験方法' タグが重複しています。|試験条件"}},
        // Below CBR試験 a finding names CBR試験 and the immediate parent alone.
        {32,
         {"-", "36", "43", "49"},
         "<CBR試験><荷重計><荷重計NO>ｱ</荷重計NO></荷重計><供試体><供試体No>1</供試体No>"
         "<初期状態><初期状態_含水比/><初期状態_含水比/><初期状態_平均含水比>12.3%</初期状態_平均含水比>"
         "<初期状態_密度><初期状態_乾燥密度>1</初期状態_乾燥密度></初期状態_密度><初期状態_密度><初期状態_乾燥密度>1</"
         "初期状態_乾燥密度></初期状態_密度></初期状態>"
         "<吸水膨張試験><測定><年月日>2005/1/2</年月日><時刻>12:30</時刻><水浸時間>24h</水浸時間></測定><吸水膨張後/></"
         "吸水膨張試験><貫入試験/><貫入試験/><貫入量_読み1>1</貫入量_読み1></供試体>"
         "<供試体><初期状態><初期状態_平均含水比>1</初期状態_平均含水比></初期状態></供試体></CBR試験>",
         {"2:#8|CBR試験|荷重計|荷重計no", "2:#32768|CBR試験|荷重計|荷重計no",
          "2:半角数字以外の文字が使われています。|CBR試験|初期状態|初期状態_平均含水比",
          "2:'初期状態_密度' タグが重複しています。|CBR試験|初期状態",
          "2:半角数字以外の文字が使われています。|CBR試験|測定|水浸時間",
          "2:'吸水膨張後_膨張比' が見つかりません。|CBR試験|吸水膨張後",
          "2:'貫入量_平均' が見つかりません。|CBR試験|貫入試験", "2:'貫入量_平均' が見つかりません。|CBR試験|貫入試験",
          "2:未定義なタグがあります。|CBR試験|供試体", "2:'初期状態_密度' が見つかりません。|CBR試験|初期状態",
          "2:'吸水膨張試験' が見つかりません。|CBR試験|供試体", "2:'貫入試験' が見つかりません。|CBR試験|供試体"}},
        {32,
         {"-", "59"},
         "<CBR試験><供試体><CBR><貫入量2.5mmにおけるCBR>1</貫入量2.5mmにおけるCBR><貫入量2.5MMにおけるcbr>1</"
         "貫入量2.5MMにおけるcbr></CBR></供試体><供試体/><x/></CBR試験>",
         {"2:'貫入量2.5mmにおけるCBR' タグが重複しています。|CBR試験|CBR", "2:'CBR' が見つかりません。|CBR試験|供試体",
          "2:未定義なタグがあります。|CBR試験"}},
        {32, {"-"}, "", {}},
    });
}

// Where each kind's graph stands, and where the failure of its check is reported.
TEST(MechanicalSheets, GraphsGoToTheGraphCheckWhereTheyStand) {
    SetFlags(QStringLiteral("TGrp"), 0, 96, 0);
    const struct {
        qint32 kind;
        QString info;
        QString place;
    } cases[] = {
        {17, kStoppingGraph + kStoppingGraph, QStringLiteral("グラフ")},
        {18, kStoppingGraph, QStringLiteral("グラフ")},
        {19, kStoppingGraph, QStringLiteral("グラフ")},
        {30, QStringLiteral("<試験結果>") + kStoppingGraph + QStringLiteral("</試験結果>"), QStringLiteral("試験結果")},
        {31, kStoppingGraph, QStringLiteral("グラフ")},
        {32, kStoppingGraph + kStoppingGraph, QStringLiteral("グラフ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        SetFlags(QStringLiteral("DataSheet_") + mdlXMLCheckSetting::DataSheetCode(c.kind) + QLatin1Char('_'), 0, 69, 0);
        const QString failed = QStringLiteral("2:グラフ情報のチェックに失敗しました。|") + c.place;
        // Every graph element is handed over by itself.
        const Result checked = Check(c.kind, Sheet(Info(c.info)));
        EXPECT_EQ(checked.lines, QStringList(c.info.count(QStringLiteral("<グラフ>")), failed));
        ASSERT_FALSE(checked.logs->Count() == 0);
        EXPECT_EQ(checked.logs->Item(1)->ErrTagID(), c.kind + 94);
        Options quiet;
        quiet.grp = false;
        EXPECT_EQ(Check(c.kind, Sheet(Info(c.info)), quiet).lines, QStringList());
    }
    // The kinds with one graph report a second; those with any number do not.
    Options quiet;
    quiet.grp = false;
    EXPECT_EQ(Check(19, Sheet(Info(QStringLiteral("<グラフ/><グラフ/>"))), quiet).lines,
              QStringList{QStringLiteral("2:'グラフ' タグが重複しています。")});
    EXPECT_EQ(Check(31, Sheet(Info(QStringLiteral("<グラフ/><グラフ/>"))), quiet).lines,
              QStringList{QStringLiteral("2:'グラフ' タグが重複しています。")});
    EXPECT_EQ(Check(17, Sheet(Info(QStringLiteral("<グラフ/><グラフ/>"))), quiet).lines, QStringList());
}

// The sheet without a graph pulls in the title's DTD alone: a complete one is valid beside these two.
TEST(MechanicalSheets, DtdsPullInTheirCompanions) {
    const QString folder = DvTest::TempDir() + QStringLiteral("/permeability");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& name : {QStringLiteral("T_IND_01.DTD"), QStringLiteral("A1218_01.DTD")})
        ASSERT_TRUE(QFile::copy(DvTest::ProgramDir() + QStringLiteral("/define/KKD/") + name,
                                folder + QLatin1Char('/') + name));
    const QString doctype = QStringLiteral("<!DOCTYPE ") + kRoot + QStringLiteral(" SYSTEM \"A1218_01.DTD\">\n");
    QFile sheet(folder + QStringLiteral("/TS000001.XML"));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write(CompleteSheet(16, doctype).toUtf8());
    sheet.close();
    QString lint;
    EXPECT_EQ(XmlLintValid(sheet.fileName(), &lint), 0) << lint.toStdString();

    for (const QString& code :
         {QStringLiteral("A1210"), QStringLiteral("A1211"), QStringLiteral("A1216"), QStringLiteral("A1217"),
          QStringLiteral("A1218"), QStringLiteral("A1227"), QStringLiteral("A1228")}) {
        const QByteArray dtd = DataSheetDtd::FileBytes(code + QStringLiteral("_01.DTD"));
        ASSERT_FALSE(dtd.isEmpty()) << code.toStdString();
        EXPECT_TRUE(dtd.contains("T_IND_01.DTD")) << code.toStdString();
        EXPECT_EQ(dtd.contains("T_GRP_01.DTD"), code != QLatin1String("A1218")) << code.toStdString();
    }
}
