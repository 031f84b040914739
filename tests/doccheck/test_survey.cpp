#include "datacheck/doccheck/CCheckXMLSURVEY_01.h"
#include "datacheck/doccheck/CCheckXMLSURVEY_02.h"
#include "datacheck/doccheck/CCheckXMLSURV_01.h"
#include "datacheck/doccheck/CCheckXMLSURV_02.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "tests/doccheck/DocCheckTestUtil.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

using namespace DocTest;

namespace {

const QString kBase2 = QStringLiteral(
    "<基礎情報><適用要領基準>測量成果電子納品要領(案)平成16年6月</適用要領基準><助言番号>9999999</助言番号>"
    "<製品仕様書名または作業規程名>作業規程</製品仕様書名または作業規程名></基礎情報>");
const QString kPlace =
    QStringLiteral("<場所情報><測量区域番号>1</測量区域番号><区域情報><西側境界座標経度>1390000</西側境界座標経度>"
                   "<東側境界座標経度>1400000</東側境界座標経度><北側境界座標緯度>0360000</北側境界座標緯度>"
                   "<南側境界座標緯度>0350000</南側境界座標緯度></区域情報></場所情報>");
const QString kSurveyInfo =
    QStringLiteral("<測量情報><測量区分>基準点測量</測量区分><測量細区分>4級基準点測量</測量細区分>"
                   "<測量記録フォルダパス名>KITEN/KIROKU</測量記録フォルダパス名><測量区域No>1</測量区域No>"
                   "<等級精度><等級>4</等級></等級精度></測量情報>");

DomRun RunSurvey(std::unique_ptr<ICheckXMLDom> checker, const QString& body, qint32 code, const QString& version) {
    return RunDom(std::move(checker), Write("medium/SURVEY/SURVEY.XML", Xml("SURVEY", body, version)), code);
}

TEST(Survey, CleanAndTypicalFaults2004) {
    DomRun run = RunSurvey(std::make_unique<CCheckXMLSURVEY_02>(), kBase2 + kPlace + kSurveyInfo, 2, "02");
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.lines, QStringList());
    ASSERT_EQ(run.checker->SurveyInfoDt()->Count(), 1);
    EXPECT_EQ(run.checker->SurveyInfoDt()->Item(1)->KirokuFolder, QStringLiteral("KITEN/KIROKU"));
    EXPECT_EQ(run.checker->PlaceInfoDt()->Item(1)->West, QStringLiteral("1390000"));

    QString place = kPlace;
    place.replace("<南側境界座標緯度>0350000</南側境界座標緯度>", "");
    QString info = kSurveyInfo + kSurveyInfo;
    info.replace("<等級精度><等級>4</等級></等級精度></測量情報>", "<等級精度/></測量情報>");
    QString base = kBase2;
    base.replace("<助言番号>9999999</助言番号>",
                 "<基準点測量成果格納用フォルダ名>kiten</基準点測量成果格納用フォルダ名>");
    run = RunSurvey(std::make_unique<CCheckXMLSURVEY_02>(),
                    base + place + info + "<その他/><その他/><ソフトメーカ用TAG>a\tb</ソフトメーカ用TAG>", 2, "02");
    EXPECT_TRUE(StartWith(
        run.lines, {"40/1/0/99 助言番号を記入して下さい。助言番号が該当しない場合は「9999999(8桁)」を記入します。",
                    "40/3/0/4 ", "40/3/0/99 基準点測量成果格納用フォルダ名には 'KITEN'(固定) を記入します。",
                    "42/3/1/99 緯度･経度、又は平面直角座標関連事項のどちらか片方は全項目必須記入となります。",
                    "43/6/1/99 等級と地図情報レベルのどちらか片方は必須記入となります。",
                    "43/6/2/99 等級と地図情報レベルのどちらか片方は必須記入となります。",
                    "5/0/2/99 その他が複数記入されています。", "5/0/2/4 ", "5/0/2/11 "}));
    EXPECT_EQ(run.checker->SurveyInfoDt()->Count(), 2);
}

TEST(Survey, Edition2003AndLoadFailure) {
    const QString base1 = QStringLiteral("<基礎情報><適用要領基準>x</適用要領基準><助言番号>1</"
                                         "助言番号><製品仕様書名または作業規程名>a</製品仕様書名または作業規程名>"
                                         "</基礎情報>");
    DomRun run = RunSurvey(std::make_unique<CCheckXMLSURVEY_01>(), base1 + kPlace + kSurveyInfo, 1, "01");
    EXPECT_EQ(Grep(run.lines, "不明なタグ"), QStringList{"5/0/0/99 '適用要領基準' は不明なタグ名です。"});
    EXPECT_EQ(Grep(run.lines, "を記入して下さい。").size(), 7 + 1);  // seven folders, the software section
    EXPECT_EQ(Grep(run.lines, "41/0/1/99"), QStringList{"41/0/1/99 ソフトウェア情報を記入して下さい。"});

    run = RunDom(std::make_unique<CCheckXMLSURVEY_01>(), DvTest::TempDir() + "/none.XML", 1);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.lines,
              (QStringList{"5/0/0/99 ファイルが見つかりません。",
                           "5/0/0/99 チェックが中断されました。検出されていないエラーが残っている可能性があります。"}));
}

QString Result(const QString& fileElement) {
    return QStringLiteral(
               "<測量成果情報><測量区分フォルダ名>KITEN</測量区分フォルダ名><測量成果区分フォルダ名>SEIKA</"
               "測量成果区分フォルダ名>"
               "<測量成果名称>成果</測量成果名称><測量成果ファイル形式>SIMA</測量成果ファイル形式><成果ファイル情報>") +
           fileElement + QStringLiteral("</成果ファイル情報></測量成果情報>");
}

DomRun RunSurv(std::unique_ptr<ICheckXMLDom> checker, const QString& body, qint32 code, const QString& version,
               bool wizard = false, qint32 dateMin = -99999999, qint32 dateMax = 99999999) {
    checker->SetSurvCategory(6);
    return RunDom(std::move(checker), Write("medium/SURVEY/KITEN/SURV_KTN.XML", Xml("SURV_DATA", body, version)), code,
                  wizard, dateMin, dateMax);
}

TEST(SurveyResult, CheckCopyAndFaults2004) {
    const QString source = DvTest::WriteFile("task/ABC12345.SIM", "x");
    DomRun run = RunSurv(std::make_unique<CCheckXMLSURV_02>(),
                         Result("<測量成果ファイル名>ABC12345.SIM<!--" + source + "--></測量成果ファイル名>"), 2, "02");
    EXPECT_EQ(run.lines, QStringList());
    ASSERT_EQ(run.checker->SurvInfoDt()->Count(), 1);
    EXPECT_EQ(run.checker->SurvInfoDt()->Item(1)->SeikaFolder, QStringLiteral("SEIKA"));

    // No comment: no source, so not found; a name against the rule; a missing result name.
    QString body = Result("<測量成果ファイル名>AB123456.SIM</測量成果ファイル名>");
    body.replace("<測量成果名称>成果</測量成果名称>", "");
    run = RunSurv(std::make_unique<CCheckXMLSURV_02>(), body, 2, "02");
    EXPECT_TRUE(StartWith(
        run.lines,
        {"47/14/1/99 測量成果オリジナルファイル[AB123456.SIM]はファイル名命名規則に準拠していません。",
         "47/14/1/99 ファイル 'AB123456.SIM' が見つかりません。", "47/4/1/99 測量成果名称を記入して下さい。"}));
}

TEST(SurveyResult, WizardDatesAndConfinement) {
    DvTest::WriteFile("medium/SURVEY/KITEN/SEIKA/ABC12345.SIM", "x");
    QFile file(DvTest::TempDir() + "/medium/SURVEY/KITEN/SEIKA/ABC12345.SIM");
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime(QDate(2005, 4, 1), QTime(10, 0)), QFileDevice::FileModificationTime);
    file.close();
    Set("xmlchkd\\SURV02", "SSFileDateCheck", "1");
    mdlAppCommon::SetReplaceDiskProvider(&mdlAppCommon::AnswerIgnore);
    const QString body = Result("<測量成果ファイル名>ABC12345.SIM</測量成果ファイル名>") +
                         Result("<測量成果ファイル名>../../../../ABC99999.SIM</測量成果ファイル名>");
    DomRun run = RunSurv(std::make_unique<CCheckXMLSURV_02>(), body, 2, "02", true, 20040601, 20050331);
    EXPECT_TRUE(StartWith(
        run.lines, {"47/14/2/2 ", "47/14/2/4 ", "47/14/2/99 測量成果オリジナルファイル[../../../../ABC99999.SIM]",
                    "47/14/2/99 ファイル '../../../../ABC99999.SIM' が見つかりません。",
                    "47/0/1/99 測量成果ファイル[" + DvTest::TempDir() +
                        "/medium/SURVEY/KITEN/SEIKA/ABC12345.SIM]の最終更新日が履行期間内に収まっていません。"}));
    // No work period known: no date finding.
    run = RunSurv(std::make_unique<CCheckXMLSURV_02>(), Result("<測量成果ファイル名>ABC12345.SIM</測量成果ファイル名>"),
                  2, "02", true, 0, 0);
    EXPECT_EQ(run.lines, QStringList());
    mdlAppCommon::SetReplaceDiskProvider(nullptr);
}

TEST(SurveyResult, Edition2003) {
    const QString source = DvTest::WriteFile("task/ABC12345.SIM", "x");
    QString body = Result("<測量成果ファイル名>ABC12345.SIM<!--" + source + "--></測量成果ファイル名>");
    body.replace("</測量成果情報>", "<測量成果作成ソフトウェア情報/><測量成果作成ソフトウェア情報/></測量成果情報>");
    const DomRun run = RunSurv(std::make_unique<CCheckXMLSURV_01>(), body + "<ソフトメーカ用TAG/>", 1, "01");
    EXPECT_EQ(Grep(run.lines, "46/0/"), QStringList{"46/0/1/99 ソフトウェア情報を記入して下さい。"});
    EXPECT_EQ(Grep(run.lines, "47/0/1/99"),
              QStringList{"47/0/1/99 測量成果作成ソフトウェア情報が複数記入されています。"});
    EXPECT_EQ(Grep(run.lines, "不明なタグ"), QStringList{"6/0/0/99 'ソフトメーカ用TAG' は不明なタグ名です。"});
}

}  // namespace
