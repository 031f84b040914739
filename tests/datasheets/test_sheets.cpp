// Each test's sheet: a table of snippets with the whole finding sequence each gives, and per kind a
// complete sheet that passes with every flag on and is valid beside its DTDs.
#include "tests/datasheets/SheetTestUtil.h"

#include "datacheck/datasheets/DataSheetDtd.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"

#include <QDir>
#include <QFile>

using namespace SheetTest;

TEST(SheetA1202, Snippets) {
    // A row holds the kind, the flags, the body and the findings. A leading "-" drops the default
    // requirements, so that only the flags after it apply. With flag 14 an empty 土粒子密度の平均値 passes
    // and an absent one is reported, but an empty body gives one finding for the whole section. A
    // flag on a nested element also asks for its parent: with 10, a サンプル without 炉乾燥質量 is
    // reported.
    RunCases({
        {0, {}, "<サンプル/><サンプル/><サンプル/><土粒子密度の平均値>2.65</土粒子密度の平均値>", {}},
        {0, {"13"}, "<サンプル/>", {"2:'土粒子の密度' が見つかりません。|サンプル"}},
        {0,
         {"-", "10"},
         "<サンプル><炉乾燥質量><容器No>1</容器No><q/></炉乾燥質量></サンプル><サンプル/>",
         {"2:未定義なタグがあります。|サンプル|炉乾燥質量", "2:'試料_容器質量' が見つかりません。|サンプル|炉乾燥質量",
          "2:'炉乾燥質量' が見つかりません。|サンプル"}},
        {0, {"-", "14"}, "<土粒子密度の平均値/>", {}},
        {0, {"-", "14"}, "", {"2:試験情報がみつかりません。"}},
        {0, {"-", "14"}, "<サンプル/>", {"2:'土粒子密度の平均値' が見つかりません。"}},
        {0,
         {"-"},
         "<土粒子密度の平均値>1</土粒子密度の平均値><土粒子密度の平均値>1</土粒子密度の平均値>",
         {"2:'土粒子密度の平均値' タグが重複しています。"}},
        {0,
         {"-", "0"},
         "<サンプル><温度Tにおける蒸留水の密度>0,99705</温度Tにおける蒸留水の密度><ピクノメーターNO/></サンプル>",
         {"2:半角数字以外の文字が使われています。|サンプル|温度tにおける蒸留水の密度",
          "2:#1|サンプル|ピクノメーターno"}},
    });
}

TEST(SheetA1203, SnippetsAndTheMeanByFallbackAndGuideline) {
    // Without settings the mean is not required, although the guideline asks for it.
    EXPECT_EQ(RunCase({1, {}, "<サンプル/>", {}}), QStringList());
    // With the default settings written out, the same sheet now has to hold the mean.
    mdlXMLCheckSetting::WriteDefaultDataSheetSetting(1);
    EXPECT_EQ(RunCase({1, {}, "<サンプル/>", {}}), QStringList{QStringLiteral("2:'平均値w' が見つかりません。")});
    // Has to come before the table: its second row has no 平均値w and would otherwise gain a
    // missing-element finding.
    mdlXMLCheckSetting::RestoreDataSheetSetting(1);
    // Latin letters match in either case, so 平均値W followed by 平均値w is a duplicate, as is w
    // followed by W.
    RunCases({
        {1,
         {},
         "<平均値W>x</平均値W><平均値w/>",
         {"2:半角数字以外の文字が使われています。|平均値w", "2:'平均値w' タグが重複しています。"}},
        {1,
         {},
         "<サンプル><MA>1</MA><容器NO>ｱ</容器NO><w>1</w><W>2</W></サンプル>",
         {"2:#8|サンプル|容器no", "2:#32768|サンプル|容器no", "2:'w' タグが重複しています。|サンプル"}},
    });
    // B0122 shares the checker, its flags and its tag.
    EXPECT_EQ(mdlAppCommon::GetDataSheetKind(QStringLiteral("B0122")), 1);
    EXPECT_EQ(Check(1, Sheet(Info(QStringLiteral("<x/>")))).logs->Item(1)->ErrTagID(), 95);
}

TEST(SheetA1204, SubSections) {
    // Paths start at the part below ふるい分析 or ふるい通過分分析 and leave those two names out. Number rules
    // differ by element: +1 passes as 補正係数 but not as 粒径, and 1.2E-3 passes as a grain size where
    // 12.5% does not. NP is accepted for 塑性指数 here.
    RunCases({
        {2, {}, "", {"2:試験情報がみつかりません。"}},
        {2, {}, "<ふるい分析/>", {"2:'粒径加積曲線' が見つかりません。"}},
        {2, {"-", "0"}, "<ふるい分析/>", {"2:ふるい分析がみつかりません。"}},
        {2,
         {"-"},
         "<ふるい分析><全試料><全試料_含水比/><全試料_含水比/></全試料><残留分分析><残留分分析_ふるい>a</"
         "残留分分析_ふるい>"
         "<残留分分析_ふるい>1</残留分分析_ふるい><残留分分析_容器NO>abc</残留分分析_容器NO></残留分分析><残留分分析/>"
         "<全試料/></ふるい分析><ふるい分析/><x/>",
         {"2:半角数字以外の文字が使われています。|残留分分析|残留分分析_ふるい",
          "2:'残留分分析_ふるい' タグが重複しています。|残留分分析", "2:'全試料' タグが重複しています。",
          "2:未定義なタグがあります。", "2:'ふるい分析' タグが重複しています。"}},
        {2,
         {"-", "4", "10"},
         "<ふるい分析><全試料><全試料_含水比><全試料含水比_MA>1</全試料含水比_MA></全試料_含水比></全試料><全試料/></"
         "ふるい分析>",
         {"2:'全試料含水比_w' が見つかりません。|全試料|全試料_含水比",
          "2:'全試料_炉乾燥質量' が見つかりません。|全試料", "2:'全試料_含水比' が見つかりません。|全試料",
          "2:'全試料_炉乾燥質量' が見つかりません。|全試料", "2:'全試料' タグが重複しています。"}},
        {2,
         {"-"},
         "<ふるい通過分分析><通過分分析_沈降分析><補正係数>+1</補正係数><粒径>+1</粒径></通過分分析_沈降分析>"
         "<通過分分析_一般情報><m>x</m><塑性指数>NP</塑性指数></通過分分析_一般情報><通過分分析_一般情報/></"
         "ふるい通過分分析>",
         {"2:半角数字以外の文字が使われています。|通過分分析_沈降分析|粒径",
          "2:半角数字以外の文字が使われています。|通過分分析_一般情報|m",
          "2:'通過分分析_一般情報' タグが重複しています。"}},
        {2,
         {"-", "90"},
         "<粒径加積曲線><粒径加積曲線_粒径情報><粒径加積曲線_粗礫分/><粒径加積曲線_土粒子密度/>"
         "<粒径加積曲線_粒径60>1.2E-3</粒径加積曲線_粒径60><粒径加積曲線_粒径50>12.5%</粒径加積曲線_粒径50><グラフ/>"
         "</粒径加積曲線_粒径情報><粒径加積曲線_ふるい分析/><粒径加積曲線_ふるい分析/></粒径加積曲線>",
         {"2:#1|粒径加積曲線_粒径情報|粒径加積曲線_粗礫分",
          "2:半角数字以外の文字が使われています。|粒径加積曲線_粒径情報|粒径加積曲線_粒径50",
          "3:グラフ情報が見つかりません。"}},
    });
}

TEST(SheetA1223, Snippets) {
    // The missing w is reported once per サンプル, three times in the second row, since each sample is
    // judged on its own. Units are refused in ふるい残留_ふるい (0.075mm) but accepted in 試料の最大粒径 (75mm).
    RunCases({
        {4, {}, "<含水比/>", {"2:'試験結果' が見つかりません。"}},
        {4,
         {"4"},
         "<含水比><サンプル><MA>x</MA></サンプル><サンプル/><サンプル><平均含水比>1</平均含水比></サンプル></"
         "含水比><試験結果/>",
         {"2:半角数字以外の文字が使われています。|含水比|サンプル|ma", "2:'w' が見つかりません。|含水比|サンプル",
          "2:'w' が見つかりません。|含水比|サンプル", "2:未定義なタグがあります。|含水比|サンプル",
          "2:'w' が見つかりません。|含水比|サンプル", "2:'細粒分含有率' が見つかりません。|試験結果"}},
        {4,
         {"-"},
         "<ふるい残留分><ふるい><ふるい残留_ふるい>0.075mm</ふるい残留_ふるい></ふるい><ふるい/></ふるい残留分>"
         "<試料の炉乾燥質量><炉乾燥質量_容器No>1</炉乾燥質量_容器No><炉乾燥質量_容器No>2</炉乾燥質量_容器No></"
         "試料の炉乾燥質量>"
         "<試験結果><細粒分含有率>1</細粒分含有率><試料の最大粒径>75mm</試料の最大粒径></"
         "試験結果><試験結果><細粒分含有率>1</細粒分含有率></試験結果>",
         {"2:半角数字以外の文字が使われています。|ふるい残留分|ふるい|ふるい残留_ふるい",
          "2:'炉乾燥質量_容器No' タグが重複しています。|試料の炉乾燥質量", "2:'試験結果' タグが重複しています。"}},
    });
}

TEST(SheetA1205, Snippets) {
    // Here NP is refused for 液性限界. Letter case is ignored but width is not: the full-width
    // 液性限界試験_容器Ｎｏ is an undefined tag and no second 液性限界試験_容器NO. 液性限界試験 itself may repeat.
    RunCases({
        {5, {}, "<液性限界試験/><塑性限界試験/>", {"2:'試験結果' が見つかりません。"}},
        {5,
         {"5"},
         "<試験結果><液性限界>NP</液性限界><塑性限界>1</塑性限界><塑性指数>1</塑性指数></"
         "試験結果><液性限界試験><液性限界試験_w>1</液性限界試験_w>"
         "</液性限界試験><液性限界試験><液性限界試験_容器NO>A-1</液性限界試験_容器NO><落下回数>25回</落下回数>"
         "<液性限界試験_容器Ｎｏ>1</液性限界試験_容器Ｎｏ></液性限界試験>",
         {"2:半角数字以外の文字が使われています。|試験結果|液性限界",
          "2:半角数字以外の文字が使われています。|液性限界試験|落下回数", "2:未定義なタグがあります。|液性限界試験",
          "2:'液性限界試験_w' が見つかりません。|液性限界試験"}},
        {5,
         {"-", "14"},
         "<試験結果><液性限界>1</液性限界><塑性限界>1</塑性限界><塑性指数>1</塑性指数></試験結果>",
         {"2:'グラフ' が見つかりません。|試験結果"}},
    });
}

TEST(SheetA1209, Snippets) {
    // An empty second 湿潤試料体積 still counts as a duplicate. The half-width ｻﾝﾌﾟﾙ is not taken for
    // サンプル, so it is undefined.
    RunCases({
        {7,
         {"15"},
         "<サンプル><湿潤試料体積><水温>20℃</水温></湿潤試料体積><湿潤試料体積/><測定NO>a</測定NO></サンプル>"
         "<平均値><収縮限界の平均値>1</収縮限界の平均値></平均値>",
         {"2:半角数字以外の文字が使われています。|サンプル|湿潤試料体積|水温", "2:'含水比' が見つかりません。|サンプル",
          "2:'湿潤試料体積' タグが重複しています。|サンプル", "2:'収縮比の平均値' が見つかりません。|平均値"}},
        {7, {"-", "22"}, "<ｻﾝﾌﾟﾙ/>", {"2:未定義なタグがあります。", "2:'平均値' が見つかりません。"}},
    });
}

TEST(SheetA1224, Snippets) {
    // Ignoring case extends to Greek letters: 最小密度_平均値ΡDMIN with a capital rho is accepted. An
    // empty 最大密度_平均値ρdmax gives #1, which is a different finding from an absent element.
    RunCases({
        {9,
         {},
         "<最大密度><最大密度_平均値ρdmax/></最大密度>",
         {"2:#1|最大密度|最大密度_平均値ρdmax", "2:'最小密度' が見つかりません。"}},
        {9,
         {"5"},
         "<一般><間隙比>1</間隙比><間隙比>1</間隙比><相対密度>50%</相対密度></一般><モールド><モールドNO>M-1</"
         "モールドNO></モールド><モールド/>"
         "<最小密度><最小密度_サンプル/><最小密度_平均値ΡDMIN>1</最小密度_平均値ΡDMIN></最小密度>"
         "<最大密度><最大密度_平均値ρdmax>1</最大密度_平均値ρdmax></最大密度>",
         {"2:半角数字以外の文字が使われています。|一般|相対密度", "2:'間隙比' タグが重複しています。|一般",
          "2:'最小密度_乾燥密度' が見つかりません。|最小密度|最小密度_サンプル",
          "2:'モールド' タグが重複しています。"}},
    });
}

TEST(SheetA1225, Snippets) {
    // Single measurements such as 上部直径 and 高さ may repeat, their mean 平均直径 may not. 含水比 may repeat
    // too, and in the second row the empty one is reported although the one before it has its w.
    RunCases({
        {10,
         {},
         "<供試体><供試体体積ノギス法><上部直径>1</上部直径><上部直径>1</上部直径><高さ>1</高さ><高さ>1</"
         "高さ><平均直径>1</平均直径>"
         "<平均直径>1</平均直径><平均高さ>1</平均高さ></供試体体積ノギス法><含水比/><含水比/><試験結果/><試験結果/></"
         "供試体>"
         "<平均値><平均値SR>5%</平均値SR><平均値ｓｒ>1</平均値ｓｒ><平均値ΡT>1</平均値ΡT><平均値w>1</"
         "平均値w><土粒子の密度>abc</土粒子の密度></平均値>",
         {"2:'平均直径' タグが重複しています。|供試体|供試体体積ノギス法",
          "2:'供試体体積パラフィン法' が見つかりません。|供試体", "2:'試験結果' タグが重複しています。|供試体",
          "2:半角数字以外の文字が使われています。|平均値|平均値sr", "2:未定義なタグがあります。|平均値"}},
        {10,
         {"20"},
         "<供試体><含水比><w>1</w></含水比><含水比/></供試体>",
         {"2:'w' が見つかりません。|供試体|含水比", "2:'供試体体積ノギス法' が見つかりません。|供試体",
          "2:'供試体体積パラフィン法' が見つかりません。|供試体", "2:'平均値' が見つかりません。"}},
    });
}

TEST(SheetA1226, Snippets) {
    // The duplicate lines come last and keep the spelling 平均値Li, while the value finding shows li
    // in lower case. The empty second 強熱時間 counts as a repeat.
    RunCases({
        {12, {}, "<サンプル/>", {"2:'平均値Li' が見つかりません。", "2:'強熱時間' が見つかりません。"}},
        {12,
         {"5"},
         "<強熱時間>4h</強熱時間><強熱時間/><平均値LI>1</平均値LI><平均値Li>1</平均値Li><サンプル><MB1H>1</MB1H><LI>x</"
         "LI></サンプル>",
         {"2:半角数字以外の文字が使われています。|強熱時間", "2:半角数字以外の文字が使われています。|サンプル|li",
          "2:'mb4h' が見つかりません。|サンプル", "2:'平均値Li' タグが重複しています。",
          "2:'強熱時間' タグが重複しています。"}},
    });
}

// Per kind: a sheet with every element of its trees passes with every flag on and is valid beside
// its DTDs; one element in a wrong parent is an undefined tag and makes it invalid.
TEST(SheetKinds, CompleteSheetsPassAndAreValid) {
    const QString folder = DvTest::TempDir() + QStringLiteral("/sheets");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Copied once for all kinds, next to where the sheets are written, because the DOCTYPE names
    // its DTD by a relative file name. QFile::copy does not overwrite, so a file left in the
    // folder from before would fail the assertion.
    for (const QString& name : DataSheetDtd::FileNames())
        ASSERT_TRUE(
            QFile::copy(DvTest::ProgramDir() + QStringLiteral("/define/KKD/") + name, folder + QLatin1Char('/') + name))
            << name.toStdString();
    Options o;
    o.ind = true;
    o.begin = 20050401;
    o.end = 20060331;
    for (const QString& className : DataSheetClasses()) {
        // Supplies the kind for the flags and the complete sheet, and further down the element
        // tree from which the misplaced tag is taken.
        const auto sheet = MakeDataSheet(className);
        const qint32 kind = sheet->ClassKind();
        const QString code = mdlXMLCheckSetting::DataSheetCode(kind);
        // Adds the sheet code to any failure inside this round of the loop, which otherwise would
        // not show the kind concerned.
        SCOPED_TRACE(code.toStdString());
        AllFlagsOn(kind);
        const QString doctype =
            QStringLiteral("<!DOCTYPE ") + kRoot + QStringLiteral(" SYSTEM \"") + code + QStringLiteral("_01.DTD\">\n");
        // One file name serves all kinds and both variants, so each write below is preceded by a
        // remove.
        const QString path = folder + QStringLiteral("/TS000001.XML");

        QFile::remove(path);
        QFile good(path);
        ASSERT_TRUE(good.open(QIODevice::WriteOnly));
        good.write(CompleteSheet(kind, doctype).toUtf8());
        // Closing writes out buffered data; the checker and the validator open the file by its
        // path and could otherwise read a shortened sheet.
        good.close();
        const Result passed = CheckFile(kind, path, o);
        EXPECT_TRUE(passed.ran);
        EXPECT_EQ(passed.lines, QStringList());
        QString lint;
        // Two separate judgements of the same file: the checker's empty list above and the
        // validator's exit value 0 here. The validator's output is shown on failure.
        EXPECT_EQ(XmlLintValid(path, &lint), 0) << lint.toStdString();

        const QString misplaced = NestedItem(sheet->TestInfoTree(), 0);
        // An empty name would produce <>1</>, which is not well-formed, and the sheet would fail
        // to load instead of showing an undefined tag.
        ASSERT_FALSE(misplaced.isEmpty());
        QFile::remove(path);
        QFile bad(path);
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        // The same complete sheet with one element added where it does not belong, so any
        // difference in the results comes from that element.
        bad.write(CompleteSheet(kind, doctype,
                                QLatin1Char('<') + misplaced + QStringLiteral(">1</") + misplaced + QLatin1Char('>'))
                      .toUtf8());
        bad.close();
        // The finding has no path, so the tag was met directly under the test information, and the
        // rest of the sheet still passes.
        EXPECT_EQ(CheckFile(kind, path, o).lines, QStringList{QStringLiteral("2:未定義なタグがあります。")});
        EXPECT_NE(XmlLintValid(path, &lint), 0);
    }
}
