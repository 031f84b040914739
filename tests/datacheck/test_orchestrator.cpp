/*
 * Runs CCheckXML::CheckXML against a small medium built in a temporary folder and compares what
 * comes out: findings, progress values, cancel questions and the checkers that were called. A test
 * writes management files, registers fake checkers under the class names the engine looks up, and
 * then calls the fixture's Run with the switches it wants on. The fakes note their calls in a list
 * owned by the test, and the owner object notes progress, status texts and questions. Stored
 * settings, checker registrations and the disc prompt are shared beyond a single run, so they have
 * to be in place before Run is called.
 */
#include "datacheck/engine/CCheckXML.h"
#include "platform/base/Cp932.h"
#include "tests/datacheck/DataCheckTestUtil.h"
#include "tests/datacheck/FakeCheckers.h"
#include "common/basRegCtrl2.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"

#include <gtest/gtest.h>

using namespace DvDCD2;

using DcTest::WriteManagementFile;

namespace {

class Orchestrator : public ::testing::Test {
protected:
    // The media folder exists but is empty, so a switched-on check finds its file missing unless
    // the test writes one. The relative paths given to WriteManagementFile start with "media/" and
    // land in this same folder.
    void SetUp() override {
        media = DvTest::TempDir() + "/media";
        QDir().mkpath(media);
    }
    // These three are set through static calls and outlive the run object. The fake factories also
    // hold references to locals of the test that registered them, so a registration left behind
    // would point at dead variables when a later test made a checker.
    void TearDown() override {
        CheckerFactory::ClearRegistrations();
        mdlAppCommon::SetReplaceDiskProvider(nullptr);
        mdlXMLCheckSetting::ClearOverlay();
    }
    // A run with only the listed switches on.
    std::unique_ptr<CCheckXML> Run(const QStringList& switches, bool* result, bool wizard = false) {
        // The run is handed back alive because its error logs and edition numbers are read after
        // CheckXML has returned. It keeps a pointer to the fixture's owner, which outlives it.
        auto run = std::make_unique<CCheckXML>();
        run->SetOwner(&owner);
        // The slash is added on purpose: the first test expects MediaDir() to return the path
        // without it.
        run->SetMediaDir(media + "/");
        run->SetCheckWizard(wizard);
        // Every switch is set explicitly, so nothing depends on the defaults of CCheckXML. A word
        // in the list that matches none of these names is ignored silently, and a misspelt switch
        // just leaves its check off.
        run->SetIsCheckIndexD(switches.contains("index"));
        run->SetIsCheckReport(switches.contains("report"));
        run->SetIsCheckDrawing(switches.contains("drawing"));
        run->SetIsCheckSurvey(switches.contains("survey"));
        run->SetIsCheckSurv(switches.contains("surv"));
        run->SetIsCheckBoring(switches.contains("boring"));
        run->SetIsCheckStList(switches.contains("stlist"));
        run->SetIsCheckPhoto(switches.contains("photo"));
        *result = run->CheckXML();
        return run;
    }
    // Puts the tag number in front of the shown text, as in "2 報告書…", so that one string
    // comparison covers the step a finding belongs to, its wording and its place in the log.
    QStringList Messages(const CCheckXML& run) {
        QStringList out;
        for (const auto& log : *run.ErrorLogs())
            out << QString::number(log->ErrTagID()) + " " + log->ShownMessage();
        return out;
    }

    QString media;
    // Shared by all runs of a test, so its progress and status lists go on growing from one run to
    // the next. A test that looks at a second run's progress has to clear the list or assign a
    // fresh owner first.
    DcTest::RecordingOwner owner;
};

}  // namespace

TEST_F(Orchestrator, WithEverySwitchOffOnlyProgressAndCancelQuestions) {
    bool ok = false;
    auto run = Run({}, &ok);
    EXPECT_TRUE(ok);
    // The steps report their progress even when they are switched off. The value 25 is absent: it
    // belongs to the survey results and appears when there are categories to check, as the survey
    // test below shows.
    EXPECT_EQ(owner.progress, QList<float>({0, 5, 10, 15, 20, 30, 35, 40, 45, 50, 55, 100}));
    // Twelve progress values but eleven questions: the run does not ask about cancelling once for
    // every value it reports.
    EXPECT_EQ(owner.questions, 11);
    EXPECT_EQ(run->ErrorLogs()->Count(), 0);
    EXPECT_EQ(owner.status.first(), QStringLiteral("提出データチェックの準備をしています...| "));
    EXPECT_EQ(owner.status.last(), QStringLiteral("終了処理中です...| "));
    EXPECT_EQ(run->MediaDir(), media);
}

TEST_F(Orchestrator, MissingFilesAreFindingsAndTheRunGoesOn) {
    WriteManagementFile("media/INDEX_D.XML", "gyomudata", "INDE_D03.DTD");
    QList<DcTest::DomCall> calls;
    DcTest::RegisterDom({"CCheckXMLINDEXD_03", "CCheckXMLDRAWING_03"}, &calls);
    WriteManagementFile("media/drawing/drawing.xml", "drawingdata", "DRAW03.DTD");  // found without regard to case
    bool ok = false;
    auto run = Run({"index", "report", "drawing", "photo"}, &ok);
    EXPECT_TRUE(ok);
    // The index and drawing files are present and go to the fakes, which add no findings. The two
    // missing files give one finding each, under tags 2 and 4, and do not turn the result to
    // false.
    EXPECT_EQ(Messages(*run), QStringList({"2 報告書管理ファイル[REPORT.XML]は見つかりませんでした。",
                                           "4 写真属性情報ファイル[PHOTO.XML]は見つかりませんでした。"}));
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].className, QStringLiteral("CCheckXMLINDEXD_03"));
    // INDE_D03.DTD leads to standard type 4 and DRAW03.DTD to 5. The numbers differ between kinds
    // of file although both DTD names end in 03.
    EXPECT_EQ(calls[0].standardType, 4);
    EXPECT_EQ(calls[1].className, QStringLiteral("CCheckXMLDRAWING_03"));
    EXPECT_EQ(calls[1].standardType, 5);
    EXPECT_EQ(calls[1].dateMin, 20040101);  // the work period the index checker found
    EXPECT_TRUE(calls[1].fileName.endsWith("/drawing/drawing.xml"));
}

// A management file of a later edition than the program knows is named in one finding and not read
// against another edition's rules.
TEST_F(Orchestrator, AnEditionTheProgramDoesNotKnowIsNamedNotMisread) {
    QList<DcTest::DomCall> calls;
    // The checkers of edition 03 are registered so that a fallback to them would show up in calls.
    DcTest::RegisterDom({"CCheckXMLINDEXD_03", "CCheckXMLDRAWING_03"}, &calls);
    WriteManagementFile("media/INDEX_D.XML", "gyomudata", "INDE_D04.DTD");
    bool ok = false;
    auto run = Run({"index", "report", "drawing", "photo"}, &ok);
    EXPECT_TRUE(ok);
    // Report, drawing and photo are switched on and their files are missing too, yet no finding
    // names them. An index of an unknown edition leaves this one finding, and the run still counts
    // as completed.
    EXPECT_EQ(Messages(*run),
              QStringList({"1 管理ファイル[INDEX_D.XML]の DTD 'INDE_D04.DTD' は、このプログラムがチェックできる"
                           "要領・基準の版ではありません。チェックを行いませんでした。"}));
    EXPECT_TRUE(calls.isEmpty());

    // Now the index is of a known edition and the drawing file is not. The index checker is
    // registered and switched on, but calls stays empty below, so the unknown drawing edition is
    // noticed before the index check would start.
    WriteManagementFile("media/INDEX_D.XML", "gyomudata", "INDE_D03.DTD");
    WriteManagementFile("media/DRAWING/DRAWING.XML", "drawingdata", "DRAW04.DTD");
    run = Run({"index", "drawing"}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Messages(*run),
              QStringList({"3 管理ファイル[DRAWING.XML]の DTD 'DRAW04.DTD' は、このプログラムがチェックできる"
                           "要領・基準の版ではありません。チェックを行いませんでした。"}));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(Orchestrator, ConstructionMediumHasNoDesignIndex) {
    WriteManagementFile("media/INDEX_C.XML", "constdata", "INDE_C03.DTD");
    WriteManagementFile("media/REPORT/REPORT.XML", "reportdata", "REP03.DTD");
    QList<DcTest::DomCall> calls;
    // Both report editions are registered to show which one is picked. The file names REP03.DTD,
    // but without a design index the expected checker is the 02 one, so the report's own DTD does
    // not decide here.
    DcTest::RegisterDom({"CCheckXMLREPORT_02", "CCheckXMLREPORT_03"}, &calls);
    bool ok = false;
    auto run = Run({"index", "report"}, &ok);
    EXPECT_TRUE(ok);
    // INDEX_C.XML does not stand in for the design index: INDEX_D.XML is still reported missing,
    // and the report check follows regardless.
    EXPECT_EQ(Messages(*run), QStringList({"1 業務管理ファイル[INDEX_D.XML]は見つかりませんでした。"}));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].className, QStringLiteral("CCheckXMLREPORT_02"));
}

TEST_F(Orchestrator, SurveyResultsFollowTheCategoriesOfTheSurveyInformation) {
    WriteManagementFile("media/SURVEY/SURVEY.XML", "SURVEY", "SURVEY02.DTD");
    WriteManagementFile("media/SURVEY/KITEN/SURV_KTN.XML", "SURV_DATA", "SURV02.DTD");
    WriteManagementFile("media/SURVEY/ROSEN/SURV_RSN.XML", "SURV_DATA", "SURV02.DTD");
    QList<DcTest::DomCall> calls;
    // The fake survey checker hands over the folders from which the result categories are taken.
    // The category is the segment after "SURVEY/": "SURVEY/KITEN/A" gives KITEN and
    // "SURVEY/ROSEN/DATA" gives ROSEN, whether it stands in KirokuFolder or SeikaFolder.
    DcTest::RegisterDom({"CCheckXMLSURVEY_02"}, &calls, [](DcTest::FakeDom& checker) {
        checker.surveyInfo = std::make_shared<CSurveyInfos>();
        checker.surveyInfo->Add(1)->KirokuFolder = "SURVEY/ROSEN/DATA";
        checker.surveyInfo->Add(2)->SeikaFolder = "SURVEY/KITEN/A";
        checker.surveyInfo->Add(3)->SeikaFolder = "ROSEN";  // no category segment
        return true;
    });
    // SURV02.DTD has to pick the 02 checker. The 01 checker is registered as well so that a wrong
    // choice is recorded under its name.
    DcTest::RegisterDom({"CCheckXMLSURV_02", "CCheckXMLSURV_01"}, &calls);
    bool ok = false;
    auto run = Run({"survey", "surv"}, &ok);
    EXPECT_TRUE(ok);
    // One survey call and two result calls. ROSEN was added first but is checked last, so the
    // order follows the category numbers, 6 before 9, and not the order of the entries. The entry
    // "ROSEN" adds no call.
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[1].className, QStringLiteral("CCheckXMLSURV_02"));
    EXPECT_EQ(calls[1].survCategory, 6);
    EXPECT_TRUE(calls[1].fileName.endsWith("KITEN/SURV_KTN.XML"));
    EXPECT_EQ(calls[2].survCategory, 9);
    EXPECT_EQ(Messages(*run), QStringList());
    // The flag is set for a category that was checked, KITEN, and stays off for one that no entry
    // names.
    EXPECT_TRUE(run->SSKitenInfoDts());
    EXPECT_FALSE(run->SSSuijunInfoDts());
    EXPECT_TRUE(owner.progress.contains(25));
    EXPECT_TRUE(owner.status.contains(QStringLiteral("|路線測量成果管理ファイルの内容をチェックしています...")));

    // The same result files are still on the medium, but with the survey switch off no categories
    // are learned. No result file is checked and progress 25 is not reported.
    calls.clear();
    owner.progress.clear();
    auto alone = Run({"surv"}, &ok);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(owner.progress.contains(25));
}

TEST_F(Orchestrator, EditionDefaultsComeFromTheCommonSettings) {
    // Stored before the run because the run takes its default editions from here. The value comes
    // back as Boring() 3 below, while drawing and survey show 5 and 3 with nothing stored by this
    // test.
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, "Common", "DefRuleBoring", "3");
    // PHOTO.DTD carries no edition number. The expected outcome is the Photo3 checker and edition
    // number 9.
    WriteManagementFile("media/PHOTO/PHOTO.XML", "photodata", "PHOTO.DTD");
    QStringList photoCalls;
    for (const char* name : {"CCheckXMLPhoto2", "CCheckXMLPhoto3"})
        CheckerFactory::RegisterPhoto(
            name, [&photoCalls, name] { return std::make_unique<DcTest::FakePhoto>(name, &photoCalls); });
    bool ok = false;
    auto run = Run({"stlist", "photo"}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(photoCalls, QStringList({"CCheckXMLPhoto3 PHOTO/PHOTO.XML"}));
    EXPECT_EQ(run->GetStandardVersion()->Photo(), 9);
    EXPECT_EQ(run->GetStandardVersion()->Boring(), 3);
    EXPECT_EQ(run->GetStandardVersion()->Drawing(), 5);
    EXPECT_EQ(run->GetStandardVersion()->Survey(), 3);
    EXPECT_EQ(run->ErrorLogs()->Count(), 0);  // no result-list checker for edition 3: nothing recorded
}

// The photo check starts under the edition the photo file's head names while the parse started
// ahead still learns whether the file loads. A file that does not load gets what the edition that
// stands gives, as if the run had waited: the 02 edition's finding alone, one box.
TEST_F(Orchestrator, APhotoFileThatDoesNotLoadIsCheckedUnderTheEditionThatStands) {
    // Makes 2 the edition that stands, different from the 9 that PHOTO04.DTD in the file's head
    // leads to, so the result shows which of the two was used.
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, "Common", "DefRulePhoto", "2");
    // The declaration and DOCTYPE are complete, so the edition can be read from the head, but the
    // two open elements are not closed and parsing the whole file fails.
    const QByteArray broken = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
                              "<!DOCTYPE photodata SYSTEM \"PHOTO04.DTD\">\r\n<photodata DTD_version=\"04\"><a>";
    DvTest::WriteFile("media/PHOTO/PHOTO.XML", broken);
    bool ok = true;
    // No fake photo checker is registered yet, so this run goes through the engine's own one. An
    // unreadable photo file makes the result false, unlike a missing one.
    auto run = Run({"photo"}, &ok);
    EXPECT_FALSE(ok);
    const QStringList messages = Messages(*run);
    ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages[0].startsWith("4 写真管理ファイル[PHOTO.XML]を読み込めませんでした。"));
    // One box, although two editions were involved: the attempt under the head's edition must not
    // show its own message.
    EXPECT_EQ(DvTest::ShownMessages().size(), 1);
    EXPECT_EQ(run->GetStandardVersion()->Photo(), 2);

    // With fake checkers: the checker of the edition the head names, then the one that stands; a
    // user's stop keeps nothing found under the head's edition unless the file loads.
    const struct {
        // Whether the photo file written for the row is well formed or the broken text above.
        bool fileLoads;
        // Whether the fake checker ends as if the user had stopped it.
        bool stops;
        // The expected result of CheckXML: false in the two rows with a stop, true otherwise, even
        // when the first checker was refused.
        bool completed;
        QStringList calls;
        QStringList messages;
    } cases[] = {
        {false, false, true, {"CCheckXMLPhoto3 PHOTO/PHOTO.XML refused", "CCheckXMLPhoto2 PHOTO/PHOTO.XML"}, {}},
        {true, false, true, {"CCheckXMLPhoto3 PHOTO/PHOTO.XML"}, {}},
        {false, true, false, {"CCheckXMLPhoto3 PHOTO/PHOTO.XML stopped"}, {}},
        {true, true, false, {"CCheckXMLPhoto3 PHOTO/PHOTO.XML stopped"}, {"4 CCheckXMLPhoto3 finding"}},
    };
    // Row one: the head says 04, Photo3 starts, asks for its edition and is refused because the
    // file does not load, then Photo2 runs. Row three: Photo3 is stopped before that, so Photo2
    // does not run and the finding is dropped. Row four has the same stop but a file that loads,
    // so the finding stays.
    for (const auto& c : cases) {
        QStringList calls;
        // Registered anew in every turn because the factories hold references to this turn's calls
        // list and row. Those of the turn before point at a list that is gone.
        for (const char* name : {"CCheckXMLPhoto2", "CCheckXMLPhoto3"})
            CheckerFactory::RegisterPhoto(name, [&calls, name, &c] {
                auto fake = std::make_unique<DcTest::FakePhoto>(name, &calls);
                // Makes the fake ask whether its edition holds, which is the moment a file that
                // does not load is noticed and "refused" is recorded.
                fake->askEdition = true;
                fake->stops = c.stops;
                return fake;
            });
        if (c.fileLoads)
            WriteManagementFile("media/PHOTO/PHOTO.XML", "photodata", "PHOTO04.DTD");
        else
            DvTest::WriteFile("media/PHOTO/PHOTO.XML", broken);
        run = Run({"photo"}, &ok);
        EXPECT_EQ(ok, c.completed) << c.calls.join(", ").toStdString();
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(Messages(*run), c.messages) << c.calls.join(", ").toStdString();
        EXPECT_EQ(run->GetStandardVersion()->Photo(), c.fileLoads ? 9 : 2);
    }
}

TEST_F(Orchestrator, CancelAndFailingCheckersStopTheRun) {
    // The answer function gets the number of the question, and true means cancel. The third
    // question follows progress 15, which is therefore the last value recorded.
    owner.answer = [](int n) { return n == 3; };
    bool ok = true;
    auto run = Run({"report"}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(owner.progress, QList<float>({0, 5, 10, 15}));
    EXPECT_EQ(run->ErrorLogs()->Count(), 1);  // the findings so far stay

    // A fresh owner empties the progress list and drops the cancelling answer. The object stays at
    // the same address, so Run can go on passing &owner.
    owner = DcTest::RecordingOwner();
    WriteManagementFile("media/INDEX_D.XML", "gyomudata", "INDE_D02.DTD");
    QList<DcTest::DomCall> calls;
    // A checker that returns false ends the run inside the index step: progress stays at 0, and
    // the missing report is not recorded.
    DcTest::RegisterDom({"CCheckXMLINDEXD_02"}, &calls, [](DcTest::FakeDom&) { return false; });
    run = Run({"index", "report"}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(run->ErrorLogs()->Count(), 0);
    EXPECT_TRUE(owner.progress == QList<float>({0}));
}

TEST_F(Orchestrator, WizardAsksForMissingFiles) {
    QStringList asked;
    // In wizard mode a missing file is first asked for. Ignore records the index as missing and
    // the run goes on. Cancel on the report leads to the owner's question, and confirming it ends
    // the run with the "チェックを中止しました" finding instead of the plain one.
    mdlAppCommon::SetReplaceDiskProvider([&](const mdlAppCommon::ReplaceDiskRequest& r) {
        // Keeps the file name alone, so the comparison does not depend on the temporary folder.
        asked << r.Path.section('/', -1);
        return mdlAppCommon::ReplaceDiskAnswer{r.Path.endsWith("INDEX_D.XML") ? mdlAppCommon::ReplaceDiskAnswer::Ignore
                                                                              : mdlAppCommon::ReplaceDiskAnswer::Cancel,
                                               {}};
    });
    owner.answer = [](int n) { return n == 2; };  // 1: after the index step; 2: the cancelled prompt
    bool ok = true;
    auto run = Run({"index", "report"}, &ok, true);
    EXPECT_FALSE(ok);
    EXPECT_EQ(asked, QStringList({"INDEX_D.XML", "REPORT.XML"}));
    EXPECT_EQ(Messages(*run),
              QStringList({"1 業務管理ファイル[INDEX_D.XML]は見つかりませんでした。",
                           "2 報告書管理ファイル[REPORT.XML]が見つかりません。チェックを中止しました。"}));
}

TEST_F(Orchestrator, SurveyDocumentsAreCheckedFromTheFileList) {
    QList<DcTest::DomCall> calls;
    DcTest::RegisterDom({"CCheckXMLSURVEY_01"}, &calls, [](DcTest::FakeDom& c) {
        c.surveyInfo = std::make_shared<CSurveyInfos>();
        return true;
    });
    WriteManagementFile("media/SURVEY/SURVEY.XML", "SURVEY", "SURVEY01.DTD");
    bool ok = false;
    auto run = Run({"survey", "surv"}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(run->ErrorLogs()->Count(), 0);  // no file list: nothing to check

    // The section has to match the edition of the survey file: SURVEY01.DTD is checked with the
    // settings of SURV01.
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, "xmlchkd\\SURV01", "SSDocCharacterCheck", "1");
    // The document lies in a task folder outside the medium, and the file list leads to it: real
    // path, a tab, then the name shown in findings. It is written in code page 932 with "①", one
    // of the characters the check forbids.
    const QString doc = DvTest::WriteFile("task/SPECS001.TXT", Cp932::Encode(QStringLiteral("仕様①")));
    // The second line has no tab and yields no finding, so it is skipped without stopping the
    // check.
    DvTest::WriteFile("media/SURVEY/DOC/xmlDocFileList.log", (doc + "\tSPECS001.TXT\nno tab line\n").toUtf8());
    run = Run({"survey", "surv"}, &ok);
    EXPECT_EQ(Messages(*run),
              QStringList({"12 測量成果ドキュメントファイル[SPECS001.TXT]内で利用禁止文字「①」が使用されています。"}));

    // On a finished medium every file of the folder is checked, its name too.
    DvTest::WriteFile("media/SURVEY/DOC/memo.rtf", "{\\rtf1}");
    mdlAppCommon::SetReplaceDiskProvider(&mdlAppCommon::AnswerIgnore);
    run = Run({"survey", "surv"}, &ok, true);
    const QStringList wizard = Messages(*run);
    EXPECT_TRUE(wizard.contains("12 測量成果ドキュメントファイル[memo.rtf]はファイル名命名規則に準拠していません。"));
    EXPECT_TRUE(
        wizard.contains("12 測量成果ドキュメントファイル[memo.rtf]のファイル内容のチェックは行いませんでした。"));
}

TEST_F(Orchestrator, SurveyDocumentsOutsideTheWorkPeriodAreFindings) {
    QList<DcTest::DomCall> calls;
    DcTest::RegisterDom({"CCheckXMLINDEXD_03"}, &calls);  // work period 2004-01-01 to 2004-12-31
    DcTest::RegisterDom({"CCheckXMLSURVEY_02"}, &calls, [](DcTest::FakeDom& c) {
        c.surveyInfo = std::make_shared<CSurveyInfos>();
        return true;
    });
    WriteManagementFile("media/INDEX_D.XML", "gyomudata", "INDE_D03.DTD");
    WriteManagementFile("media/SURVEY/SURVEY.XML", "SURVEY", "SURVEY02.DTD");
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, "xmlchkd\\SURV02", "SSDocDateCheck", "1");
    // Written just now, so its last-modified date lies after the work period of 2004.
    const QString doc = DvTest::WriteFile("task/SUVRP001.PDF", "%PDF-1.4");
    DvTest::WriteFile("media/SURVEY/DOC/xmlDocFileList.log", (doc + "\tSUVRP001.PDF\r\n").toUtf8());
    bool ok = false;
    // The index switch is needed here because the work period comes from the index checker; the
    // survey file supplies none.
    auto run = Run({"index", "survey", "surv"}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(
        Messages(*run),
        QStringList({"12 測量成果ドキュメントファイル[SUVRP001.PDF]の最終更新日が履行期間内に収まっていません。"}));
}

// On a finished medium, management files and folders that symbolic links lead off the medium are
// missing: nothing outside is read, and no disc is asked for.
TEST_F(Orchestrator, WizardTakesFilesLinkedOffTheMediumForMissing) {
    QList<DcTest::DomCall> calls;
    DcTest::RegisterDom({"CCheckXMLINDEXD_03", "CCheckXMLREPORT_03"}, &calls);
    WriteManagementFile("outside/INDEX_D.XML", "INDEX", "INDE_D03.DTD");
    WriteManagementFile("outside/REPORT/REPORT.XML", "REPORT", "REP03.DTD");
    DvTest::WriteFile("outside/DOC/memo.rtf", "{\\rtf1}");
    const QString outside = DvTest::TempDir() + "/outside";
    // QFile::link takes the target first and the link's name second. The three links cover a
    // linked file, a linked folder with a management file in it, and a linked document folder.
    ASSERT_TRUE(QFile::link(outside + "/INDEX_D.XML", media + "/INDEX_D.XML"));
    ASSERT_TRUE(QFile::link(outside + "/REPORT", media + "/REPORT"));
    // SURVEY itself is a real folder, so DOC is the first part of that path that leads off the
    // medium. It has to exist before the link can be made inside it.
    QDir().mkpath(media + "/SURVEY");
    ASSERT_TRUE(QFile::link(outside + "/DOC", media + "/SURVEY/DOC"));
    QStringList asked;
    mdlAppCommon::SetReplaceDiskProvider([&](const mdlAppCommon::ReplaceDiskRequest& r) {
        asked << r.Path;
        return mdlAppCommon::ReplaceDiskAnswer{mdlAppCommon::ReplaceDiskAnswer::Ignore, {}};
    });
    bool ok = false;
    auto run = Run({"index", "report", "survey", "surv"}, &ok, true);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(calls.isEmpty()) << "no checker read a file off the medium";
    for (const QString& path : asked)  // only the survey file, which is simply not there, is asked for
        EXPECT_TRUE(path.endsWith("SURVEY/SURVEY.XML")) << qPrintable(path);
    const QStringList messages = Messages(*run);
    EXPECT_TRUE(messages.contains("1 業務管理ファイル[INDEX_D.XML]は見つかりませんでした。"))
        << qPrintable(messages.join('\n'));
    EXPECT_TRUE(messages.contains("2 報告書管理ファイル[REPORT.XML]は見つかりませんでした。"));
    // A memo.rtf that lies on the medium gets a naming finding, so its name in any message would
    // mean the linked folder had been listed.
    for (const QString& m : messages)
        EXPECT_FALSE(m.contains("memo.rtf")) << qPrintable(m);
}
