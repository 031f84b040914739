#include "datacheck/engine/CCheckXML.h"
#include "tests/datacheck/DataCheckTestUtil.h"
#include "tests/datacheck/FakeCheckers.h"
#include "common/basRegCtrl2.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"

#include <gtest/gtest.h>

using namespace DvDCD2;

namespace {

// The survey documents of a medium: a design index (work period 2004) and a survey file whose
// checker names no result category, so that only the document check runs after it.
class SurveyDocuments : public ::testing::Test {
protected:
    void SetUp() override {
        media = DvTest::TempDir() + "/media";
        DcTest::RegisterDom({"CCheckXMLINDEXD_03"}, &calls);
        DcTest::RegisterDom({"CCheckXMLSURVEY_02"}, &calls, [](DcTest::FakeDom& c) {
            c.surveyInfo = std::make_shared<CSurveyInfos>();
            return true;
        });
        DcTest::WriteManagementFile("media/INDEX_D.XML", "gyomudata", "INDE_D03.DTD");
        DcTest::WriteManagementFile("media/SURVEY/SURVEY.XML", "SURVEY", "SURVEY02.DTD");
    }
    void TearDown() override {
        CheckerFactory::ClearRegistrations();
        mdlAppCommon::SetReplaceDiskProvider(nullptr);
        mdlXMLCheckSetting::ClearOverlay();
    }
    QStringList Run(bool wizard, bool* ok) {
        CCheckXML run;
        run.SetOwner(&owner);
        run.SetMediaDir(media);
        run.SetCheckWizard(wizard);
        run.SetIsCheckIndexD(true);
        run.SetIsCheckSurvey(true);
        run.SetIsCheckSurv(true);
        *ok = run.CheckXML();
        QStringList out;
        for (const auto& log : *run.ErrorLogs())
            out << QString::number(log->ErrTagID()) + " " + log->ShownMessage();
        return out;
    }

    QString media;
    QList<DcTest::DomCall> calls;
    DcTest::RecordingOwner owner;
};

}  // namespace

// A listed document that is gone has no last-modified date: the document check fails with the
// error shown, instead of reporting a date outside the work period that was never read.
TEST_F(SurveyDocuments, ListedDocumentThatIsGoneFailsTheDocumentCheck) {
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, "xmlchkd\\SURV02", "SSDocDateCheck", "1");
    const QString gone = DvTest::TempDir() + "/task/SUVRP001.PDF";
    DvTest::WriteFile("media/SURVEY/DOC/xmlDocFileList.log", (gone + "\tSUVRP001.PDF\r\n").toUtf8());
    bool ok = false;
    const QStringList findings = Run(false, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(findings, QStringList({"12 ドキュメントサブフォルダ内のファイルチェックに失敗しました。"}));
    ASSERT_EQ(DvTest::ShownMessages().size(), 1);
    EXPECT_EQ(DvTest::ShownMessages().first(), QStringLiteral("ファイルが見つかりません。"));
}

// On a finished medium the document folder is listed as the medium shows it: hidden files are
// not documents of the delivery and get no naming finding.
TEST_F(SurveyDocuments, WizardListingLeavesHiddenFilesOut) {
    DvTest::WriteFile("media/SURVEY/DOC/SPECS001.PDF", "%PDF-1.4");
    DvTest::WriteFile("media/SURVEY/DOC/.SPECS001.PDF", "resource fork");
    DvTest::WriteFile("media/SURVEY/DOC/memo.rtf", "{\\rtf1}");
    mdlAppCommon::SetReplaceDiskProvider(&mdlAppCommon::AnswerIgnore);
    bool ok = false;
    const QStringList findings = Run(true, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(findings,
              QStringList({"12 測量成果ドキュメントファイル[memo.rtf]はファイル名命名規則に準拠していません。"}));
}
