// The other geology files: the element rule of a record, the named files in both modes, the
// prompt's answers and the content check.
#include "datacheck/engine/basXMLString.h"
#include "datacheck/geocheck/CCheckXMLOthrFls.h"
#include "tests/geocheck/GeoCheckTestUtil.h"

using namespace GeoTest;

namespace {

// The folder of this path is where the tests put the files that a record names, such as
// OTHR0001.XLS.
const QString kFile = QStringLiteral("medium/BORING/OTHRS/OTHRFLS.XML");

// Gives a record with the three required elements; extra is appended behind them, still inside the
// record. The file name is inserted without escaping, so it must not hold XML special characters
// by accident.
QString Record(const QString& fileName, const QString& extra = QString()) {
    return QStringLiteral("<その他電子情報><電子データファイル名>") + fileName +
           QStringLiteral("</電子データファイル名><電子データ用ソフトウェア名>表計算</電子データ用ソフトウェア名>"
                          "<電子データファイル内容>孔内試験の記録</電子データファイル内容>") +
           extra + QStringLiteral("</その他電子情報>");
}

// A new checker is made for each call, so records and the ignore-all answer of one run cannot
// reach the next one in the same test.
GeoRun RunOthrFls(const QString& body, RunOptions o = {}, const QString& version = QStringLiteral("1.00")) {
    return RunChecker(std::make_unique<CCheckXMLOthrFls>(), kFile, Managed(QStringLiteral("othrfls"), version, body),
                      o);
}

// The text of one character-rule bit. Such a finding carries the bit as its fourth number, as in
// "92/1/1/8", while findings with a text of their own carry 99.
QString Bit(qint32 bit) { return basXMLString::GetErrorMessage(bit); }

class OthrFls : public GeoFixture {};

TEST_F(OthrFls, CleanFileFillsOneRecordPerFile) {
    Touch("medium/BORING/OTHRS/OTHR0001.XLS");
    const GeoRun run = RunOthrFls(Record("OTHR0001.XLS") + QStringLiteral("<コメント>地質調査</コメント>"));
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.lines, QStringList());
    const auto infos = run.checker->OthrFlsInfoDts();
    ASSERT_EQ(infos->Count(), 1);
    const auto record = infos->Item(QStringLiteral("K1"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->OthrFlsID, 1);
    EXPECT_EQ(record->FileName, "OTHR0001.XLS");
    EXPECT_EQ(record->SoftName, "表計算");
    EXPECT_EQ(record->FileNaiyo, "孔内試験の記録");
}

TEST_F(OthrFls, ElementRuleFindingsInOrder) {
    // A text node among the elements is an undefined tag; a repeated optional element is a duplicate;
    // a missing required one is missing; a lower-case name breaks class 2.
    const QString body = QStringLiteral(
        "<その他電子情報>text<電子データファイル名>othr.xls</電子データファイル名><!-- note -->"
        "<その他コメント>a</その他コメント><その他コメント>b</その他コメント><未知>x</未知></その他電子情報>");
    // Undefined tags and character findings come out during the walk, in document order. Missing
    // and duplicate elements follow by item number (2, 5, 6) once the record has been read, and
    // the search for the named file comes last. The XML comment between the elements gives no
    // finding.
    const GeoRun run = RunOthrFls(body);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.lines, QStringList({"92/0/1/99 未定義なタグがあります。", "92/1/1/8 " + Bit(8),
                                      "92/0/1/99 未定義なタグがあります。",
                                      "92/2/1/99 '電子データ用ソフトウェア名' が見つかりません。",
                                      "92/5/1/99 '電子データファイル内容' が見つかりません。",
                                      "92/6/1/99 'その他コメント' タグが重複しています。",
                                      "17/0/0/99 電子データファイル[othr.xls]が見つかりません。"}));
}

TEST_F(OthrFls, EmptySectionsAndFileLevelTests) {
    // An empty section gives one finding in place of a list of missing elements, and adds no
    // record. The empty comment passes here because the settings do not yet require one.
    GeoRun run = RunOthrFls(QStringLiteral("<その他電子情報/><コメント/>"));
    EXPECT_EQ(run.lines, QStringList({"92/0/0/99 その他電子情報はありません。"}));
    EXPECT_EQ(run.checker->OthrFlsInfoDts()->Count(), 0);

    // With none of the three elements required, an empty section passes without a finding, and in
    // the last run of this test even a body without any section does. The settings stay in force
    // for both runs below.
    for (const char* name : {"BTFileName", "BTSoftWareName", "BTFileNaiyo"})
        Set("xmlchkd", name, "0");
    Set("xmlchkd", "BTComment", "1");
    run = RunOthrFls(QStringLiteral("<その他電子情報/><ソフトウェア情報/><ソフトウェア情報/>"));
    EXPECT_EQ(run.lines, QStringList({"91/0/0/99 'ソフトウェア情報' タグが重複しています。",
                                      "93/0/0/99 'コメント' が見つかりません。"}));
    // A required comment that is present but empty gets another message than one that is absent.
    run = RunOthrFls(QStringLiteral("<コメント/>"));
    EXPECT_EQ(run.lines, QStringList({"93/0/0/99 コメントはありません。"}));
}

TEST_F(OthrFls, VersionByEdition) {
    struct Case {
        qint32 edition;
        const char* version;
        bool result;
        QStringList lines;
    };
    // Edition 1 goes with version 1.00 and edition 2 with 1.01; the crossed pairs end the run with
    // false and a single line. Edition 0 only reports the version as unknown and goes on, which
    // the finding about the missing section proves.
    const Case cases[] = {
        {1, "1.00", true, {}},
        {2, "1.01", true, {}},
        {1, "1.01", false, {"17/0/0/99 DTDファイルのバージョンが異なっています"}},
        {2, "1.00", false, {"17/0/0/99 DTDファイルのバージョンが異なっています"}},
        {0,
         "1.00",
         true,
         {"17/0/0/99 DTDファイルのバージョンが不明です", "92/0/0/99 'その他電子情報' が見つかりません。"}},
    };
    for (const Case& c : cases) {
        RunOptions o;
        o.standardType = c.edition;
        const GeoRun run =
            RunOthrFls(c.edition == 0 ? QString() : Record(QString()), o, QString::fromLatin1(c.version));
        EXPECT_EQ(run.result, c.result) << c.edition << c.version;
        QStringList lines = run.lines;
        // The records carry an empty file name so that no file is looked for; the findings this
        // causes on item 1 are beside the point and are dropped.
        lines.removeIf([](const QString& l) { return l.startsWith("92/1/"); });
        EXPECT_EQ(lines, c.lines) << c.edition << c.version;
    }
}

TEST_F(OthrFls, PromptAnswersInTheWizard) {
    const QString body = Record("A.XLS") + Record("B.XLS") + Record("C.XLS");
    PromptScript prompt;
    // One answer has to serve all three files: the question is asked for A.XLS only, yet B.XLS and
    // C.XLS still get their findings.
    prompt.answers = {mdlAppCommon::ReplaceDiskAnswer::IgnoreAll};
    prompt.Install();
    GeoRun run = RunOthrFls(body);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(prompt.asked, 1);
    EXPECT_TRUE(run.checker->IgnoreAll());
    EXPECT_EQ(run.lines, QStringList({"17/0/0/99 電子データファイル[A.XLS]が見つかりません。",
                                      "17/0/0/99 電子データファイル[B.XLS]が見つかりません。",
                                      "17/0/0/99 電子データファイル[C.XLS]が見つかりません。"}));

    prompt.asked = 0;
    // A.XLS is passed over, then B.XLS is cancelled. The owner's fourth answer, true, confirms the
    // cancel, so the run returns false, the stop is noted in the line of B.XLS, and C.XLS is not
    // reached.
    prompt.answers = {mdlAppCommon::ReplaceDiskAnswer::Ignore, mdlAppCommon::ReplaceDiskAnswer::Cancel};
    ScriptedOwner owner;
    owner.answers = {false, false, false, true};  // the root walk's three questions, then the prompt's
    RunOptions o;
    o.owner = &owner;
    run = RunOthrFls(body, o);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.lines,
              QStringList({"17/0/0/99 電子データファイル[A.XLS]が見つかりません。",
                           "17/0/0/99 電子データファイル[B.XLS]が見つかりません。読み込みを中止しました。"}));
}

TEST_F(OthrFls, NameOutsideTheFolderIsNeverLookedFor) {
    // The file does exist where "../SECRET.XLS" leads from the OTHRS folder, so the not-found line
    // below shows that the name was refused and not that the search failed.
    Touch("medium/BORING/SECRET.XLS");
    PromptScript prompt;
    prompt.Install();
    const GeoRun run = RunOthrFls(Record("../SECRET.XLS"));
    EXPECT_EQ(prompt.asked, 0);
    EXPECT_EQ(Grep(run.lines, "SECRET"),
              QStringList({"17/0/0/99 電子データファイル[../SECRET.XLS]が見つかりません。"}));
}

TEST_F(OthrFls, CheckCopyTakesThePathOfItsComment) {
    // DATA.TXT is written under task/ only, and the returned path is put into an XML comment
    // beside the name. The finding about its half-width kana can therefore arise only if the
    // content was read through that path.
    const QString source = DvTest::WriteFile("task/BORING/OTHRS/DATA.TXT", QStringLiteral("ｱ").toUtf8());
    Set("xmlchkd", "BTFileCheckCharacter", "1");
    RunOptions o;
    o.wizard = false;
    const GeoRun run = RunOthrFls(
        QStringLiteral("<その他電子情報><電子データファイル名>DATA.TXT<!--") + source +
            QStringLiteral("--></電子データファイル名><電子データ用ソフトウェア名>a</電子データ用ソフトウェア名>"
                           "<電子データファイル内容>a</電子データファイル内容></その他電子情報>") +
            Record("NOPATH.XLS"),
        o);
    EXPECT_TRUE(run.result);
    // The records and the findings name the files as the medium does; a name without a path beside
    // it is a file the copy could not take, never looked for.
    EXPECT_EQ(run.checker->OthrFlsInfoDts()->Item(QStringLiteral("K1"))->FileName, "DATA.TXT");
    // The second record is kept although its file has no path. It adds no line to the findings, so
    // outside the wizard a missing copy is not reported here.
    EXPECT_EQ(run.checker->OthrFlsInfoDts()->Item(QStringLiteral("K2"))->FileName, "NOPATH.XLS");
    EXPECT_EQ(run.lines,
              QStringList({"92/0/1/99 電子データファイル[DATA.TXT]内で利用禁止文字「ｱ」が使用されています。"}));
}

TEST_F(OthrFls, FileDateAndContentFindings) {
    // One day after the end of the period is too late, while the last day itself, 2005-03-31,
    // still counts as inside. The period is given as year, month and day in one integer, 20050331.
    Touch("medium/BORING/OTHRS/LATE.DAT", "x", QDate(2005, 4, 1));
    Touch("medium/BORING/OTHRS/LAST.DAT", "x", QDate(2005, 3, 31));
    RunOptions o;
    o.begin = 20040601;
    o.end = 20050331;
    Set("xmlchkd", "BTFileDateCheck", "1");
    Set("xmlchkd", "BTFileCheckCharacter", "1");
    GeoRun run = RunOthrFls(Record("LATE.DAT") + Record("LAST.DAT"), o);
    // The content check does not read files of the .DAT kind and says so with a finding for each,
    // whatever the date test found.
    EXPECT_EQ(run.lines,
              QStringList({"92/0/1/99 電子データファイル[LATE.DAT]の最終更新日が履行期間内に収まっていません。",
                           "92/0/1/99 電子データファイル[LATE.DAT]のファイル内容のチェックは行いませんでした。",
                           "92/0/2/99 電子データファイル[LAST.DAT]のファイル内容のチェックは行いませんでした。"}));
    // Without a work period there is no date test.
    o.end = 0;
    // The content check goes off as well, since its own line for LATE.DAT would otherwise hide
    // that the date test was skipped.
    Set("xmlchkd", "BTFileCheckCharacter", "0");
    run = RunOthrFls(Record("LATE.DAT"), o);
    EXPECT_EQ(run.lines, QStringList());
}

}  // namespace
