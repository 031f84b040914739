// Clean files of the older editions give no finding.
#include "datacheck/doccheck/CCheckXMLDRAWING_02.h"
#include "datacheck/doccheck/CCheckXMLREPORT_02.h"
#include "datacheck/doccheck/CCheckXMLSURVEY_01.h"
#include "datacheck/doccheck/CCheckXMLSURV_01.h"
#include "tests/doccheck/DocCheckTestUtil.h"

#include <gtest/gtest.h>

using namespace DocTest;

namespace {

// Software section shared by the four documents below.
const QString kSoftware = QStringLiteral("<ソフトウェア情報><ソフトウェア名>x</ソフトウェア名></ソフトウェア情報>");

// The XML is written to the folder old while the files it names lie in task. The checkers reach
// them through the full path in the XML comment behind each file name, so without that comment the
// files would not be found beside the XML.
TEST(OlderEditions, CleanFilesGiveNoFinding) {
    const QString report = DvTest::WriteFile("task/REPORT01.PDF", "x");
    const QString org = DvTest::WriteFile("task/REP01_01.DOC", "x");
    const QString drawing = DvTest::WriteFile("task/D0ST001Z.P21", "ISO-10303-21;");
    const QString result = DvTest::WriteFile("task/ABC12345.SIM", "x");
    // A case holds a factory and not a checker, because RunDom takes ownership and a unique_ptr
    // could not be moved out of the const array.
    struct Case {
        std::function<std::unique_ptr<ICheckXMLDom>()> make;
        const char* root;
        const char* version;
        qint32 code;
        QString body;
    };
    // Each row joins a checker class with the root element, DTD version and standard type under
    // which its body is clean. Values that are compared with each other have to stay in order: in
    // the SURVEY row west 1390000 lies below east 1400000, and north 0360000 above south 0350000.
    const Case cases[] = {
        {[] { return std::make_unique<CCheckXMLREPORT_02>(); }, "reportdata", "02", 1,
         kSoftware + "<報告書ファイル情報><報告書名>a</報告書名><報告書ファイル名>REPORT01.PDF<!--" + report +
             "--></報告書ファイル名><報告書ファイル作成ソフトウェア名>a</報告書ファイル作成ソフトウェア名>"
             "<報告書オリジナルファイル情報><報告書オリジナルファイル名>REP01_01.DOC<!--" +
             org + "--></報告書オリジナルファイル名></報告書オリジナルファイル情報></報告書ファイル情報>"},
        {[] { return std::make_unique<CCheckXMLDRAWING_02>(); }, "drawingdata", "02", 2,
         kSoftware + "<図面情報><図面名>a</図面名><図面ファイル名>D0ST001Z.P21<!--" + drawing +
             "--></図面ファイル名><作成者名>a</作成者名><図面ファイル作成ソフトウェア名>a</"
             "図面ファイル作成ソフトウェア名>"
             "<図面尺度>1:100</図面尺度><図面番号>1</図面番号></図面情報>"},
        {[] { return std::make_unique<CCheckXMLSURVEY_01>(); }, "SURVEY", "01", 1,
         QStringLiteral("<基礎情報><助言番号>1</助言番号><製品仕様書名または作業規程名>a</製品仕様書名または作業規程名>"
                        "<基準点測量成果格納用フォルダ名>KITEN</基準点測量成果格納用フォルダ名>"
                        "<水準測量成果格納用フォルダ名>SUIJUN</水準測量成果格納用フォルダ名>"
                        "<地形測量成果格納用フォルダ名>CHIKEI</地形測量成果格納用フォルダ名>"
                        "<路線測量成果格納用フォルダ名>ROSEN</路線測量成果格納用フォルダ名>"
                        "<河川測量成果格納用フォルダ名>KASEN</河川測量成果格納用フォルダ名>"
                        "<用地測量成果格納用フォルダ名>YOUCHI</用地測量成果格納用フォルダ名>"
                        "<ドキュメント格納用フォルダ名>DOC</ドキュメント格納用フォルダ名></基礎情報>") +
             kSoftware +
             "<場所情報><測量区域番号>1</測量区域番号><区域情報><西側境界座標経度>1390000</西側境界座標経度>"
             "<東側境界座標経度>1400000</東側境界座標経度><北側境界座標緯度>0360000</北側境界座標緯度>"
             "<南側境界座標緯度>0350000</南側境界座標緯度></区域情報></場所情報><測量情報><測量区分>a</測量区分>"
             "<測量細区分>b</測量細区分><測量記録フォルダパス名>KITEN</測量記録フォルダパス名><測量区域No>1</"
             "測量区域No>"
             "<等級精度><地図情報レベル>500</地図情報レベル></等級精度></測量情報>"},
        {[] { return std::make_unique<CCheckXMLSURV_01>(); }, "SURV_DATA", "01", 1,
         kSoftware +
             "<測量成果情報><測量区分フォルダ名>KITEN</測量区分フォルダ名><測量成果区分フォルダ名>SEIKA</"
             "測量成果区分フォルダ名>"
             "<測量成果名称>a</測量成果名称><測量成果ファイル形式>SIMA</測量成果ファイル形式><成果ファイル情報>"
             "<測量成果ファイル名>ABC12345.SIM<!--" +
             result + "--></測量成果ファイル名></成果ファイル情報></測量成果情報>"},
    };
    for (const Case& c : cases) {
        auto checker = c.make();
        // Set before the checker is handed over, since RunDom has no parameter for it; the
        // checkers of the other documents get it too.
        checker->SetSurvCategory(6);
        // The cases share one path, so each document replaces the one before it, whose run has
        // ended by then. The local checker is empty after the move.
        const DomRun run = RunDom(std::move(checker), Write("old/FILE.XML", Xml(c.root, c.body, c.version)), c.code);
        // Both checks are needed: Check can return true and still leave findings, so the result
        // alone does not show a clean file.
        EXPECT_TRUE(run.result) << c.root;
        EXPECT_EQ(run.lines, QStringList()) << c.root;
    }
}

}  // namespace
