#include "datacheck/face/DataCheck.h"
#include "tests/datacheck/DataCheckTestUtil.h"
#include "tests/datacheck/FakeCheckers.h"
#include "platform/base/MsgBox.h"
#include "common/basRegCtrl2.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "common/PathRule.h"
#include "datacheck/engine/ImageControl.h"
#include "common/ComponentFactory.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"

#include <QProcess>
#include <QMainWindow>
#include <QWidget>

#include <gtest/gtest.h>

using namespace DvDCD2;

namespace {

const char* const kSwitches[] = {"IDDataCheck", "REDataCheck", "DRDataCheck",        "PHDataCheck",  "SVDataCheck",
                                 "SSDataCheck", "BODataCheck", "BEDataCheck",        "CPDataCheck",  "TEDataCheck",
                                 "STDataCheck", "BTDataCheck", "DATASHEETDataCheck", "INDDataCheck", "GRPDataCheck"};

void Store(const QString& section, const QString& name, const QString& value) {
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, section, name, value);
}

class EntryClass : public ::testing::Test {
protected:
    void TearDown() override {
        CheckerFactory::ClearRegistrations();
        DataCheck::SetReportWindowMaker(nullptr);
        mdlXMLCheckSetting::ClearOverlay();
    }
};

// A report window that records what it is handed.
class FakeReportWindow : public QWidget, public IDataCheckReportWindow {
    Q_OBJECT
public:
    explicit FakeReportWindow(QStringList* log) : m_log(log) {}
    ~FakeReportWindow() override { m_log->append("destroyed"); }
    QWidget* Window() override { return this; }
    void SetCheckWizard(bool w) override { m_log->append(QStringLiteral("wizard %1").arg(w)); }
    void SetAppliedStandards(const AppliedStandards& s) override {
        m_log->append(QStringLiteral("photo %1").arg(s.Photo));
    }
    void LoadWindow() override { m_log->append("load"); }
    void SetInfoCollections(const CheckInfoCollections&) override { m_log->append("infos"); }
    void SetIsCheckDataSheet(bool v) override { m_log->append(QStringLiteral("datasheet %1").arg(v)); }
    void SetErrorLogs(const std::shared_ptr<CErrorLogs>& logs) override {
        m_count = logs ? logs->Count() : 0;
        m_log->append(QStringLiteral("findings %1").arg(m_count));
    }
    bool HasFindings() const override { return m_count > 0; }
    void CreateLog() override { m_log->append("list"); }
    void UnloadWindow() override { m_log->append("unload"); }
    void RaiseJump() { emit Jump("1", "2", "3", "4", "5"); }

signals:
    void ListHide();
    void Jump(const QString&, const QString&, const QString&, const QString&, const QString&);

private:
    QStringList* m_log;
    int m_count = 0;
};

}  // namespace

TEST_F(EntryClass, NewObjectHasNoResultAndOffersToStart) {
    DataCheck check;
    EXPECT_FALSE(check.DataChecked());
    EXPECT_EQ(check.ErrorLogsCount(), 0);
    EXPECT_EQ(check.StandardTypeIndexD(), 4);
    EXPECT_EQ(check.StandardTypePhoto(), 9);
    int started = 0;
    QObject::connect(&check, &DataCheck::StartDataCheck, [&] { ++started; });
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo, MsgBox::vbYes});
    QWidget owner;
    EXPECT_EQ(check.ShowCheckList(&owner), 0);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(check.ShowCheckList(&owner), 0);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(DvTest::ShownMessages().first(),
              QStringLiteral("まだデータチェックが行われていません。データチェックを開始しますか?"));
}

TEST_F(EntryClass, SettingsPhaseWithoutGuidelineFlagsTouchesNothing) {
    for (const char* name : kSwitches)
        Store("xmlchkd", name, "0");
    Store("xmlchkd\\INDEX_D03", "IDBasyoWest", "0");
    const auto before = DcTest::SettingsSnapshot();
    DataCheck check;
    QList<float> progress;
    QObject::connect(&check, &DataCheck::UpdateProgress, [&](float p) { progress << p; });
    check.Start(DvTest::TempDir() + "/empty");
    EXPECT_EQ(progress.mid(0, 17), QList<float>({20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100}));
    EXPECT_EQ(DcTest::SettingsSnapshot(), before);
    EXPECT_TRUE(check.DataChecked());
    EXPECT_TRUE(check.LastRunCompleted());
    // The medium has no index file.
    ASSERT_GE(check.ErrorLogsCount(), 1);
    EXPECT_EQ(check.Result()->ErrorLogs()->Item(1)->ErrCustomMessage(),
              QStringLiteral("業務管理ファイル[INDEX_D.XML]は見つかりませんでした。"));
}

TEST_F(EntryClass, GuidelineValuesHoldDuringTheRunAndTheStoreIsUnchangedAfterIt) {
    // No switch stored: every group follows the guideline.
    Store("xmlchkd\\INDEX_D03", "IDBasyoWest", "0");
    Store("xmlchkd\\SURVEY02", "SVRankLevel", "4");
    Store("xmlchkd", "BODaraFileCheck", "0");
    DcTest::WriteManagementFile("m/INDEX_D.XML", "gyomudata", "INDE_D03.DTD");
    const auto before = DcTest::SettingsSnapshot();

    DvTest::WriteFile("m/BORING/BORING.XML", "<BORING/>");

    using mdlXMLCheckSetting::GetCheckLong;
    QStringList seen;
    QList<DcTest::DomCall> calls;
    DcTest::RegisterDom({"CCheckXMLINDEXD_03"}, &calls, [&](DcTest::FakeDom&) {
        seen << QString::number(GetCheckLong("xmlchkd\\INDEX_D03", "IDBasyoWest", 0))
             << QString::number(GetCheckLong("xmlchkd\\SURVEY02", "SVRankLevel", 0))
             << QString::number(GetCheckLong("xmlchkd\\PHOTO03", "PHPhotoPixelsData", 0));
        return true;
    });
    // The geology kinds hold from the first geology file on.
    class Geology : public ICheckXMLGeology {
    public:
        explicit Geology(QStringList* seen) : m_seen(seen) {}
        void SetXMLFile(const QString&) override {}
        void SetErrorLogs(const std::shared_ptr<CErrorLogs>&) override {}
        bool CheckXML() override {
            *m_seen << QString::number(GetCheckLong("xmlchkd", "BODaraFileCheck", 1))
                    << QString::number(GetCheckLong("xmlchkd", "DataSheet_A1211_68", 9))
                    << QString::number(GetCheckLong("xmlchkd", "TGrp96", 9));
            return true;
        }

    private:
        QStringList* m_seen;
    };
    CheckerFactory::RegisterGeology("CCheckXMLBoring", [&seen] { return std::make_unique<Geology>(&seen); });
    DataCheck check;
    check.SetStandardTypeSurvey(3);
    check.Start(DvTest::TempDir() + "/m");
    EXPECT_EQ(seen, QStringList({"1", "1", "80", "0", "0", "0"}));
    EXPECT_EQ(mdlXMLCheckSetting::OverlayCount(), 0);
    EXPECT_EQ(DcTest::SettingsSnapshot(), before);
    EXPECT_EQ(mdlXMLCheckSetting::GetCheckLong("xmlchkd\\SURVEY02", "SVRankLevel", 0), 4);
}

TEST_F(EntryClass, ACancelIsACancel) {
    DataCheck check;
    QObject::connect(&check, &DataCheck::QuestionCancel, [](bool& cancel) { cancel = true; });
    check.Start(DvTest::TempDir());
    EXPECT_TRUE(check.DataChecked());
    EXPECT_FALSE(check.LastRunCompleted());
    EXPECT_EQ(mdlXMLCheckSetting::OverlayCount(), 0);
}

TEST_F(EntryClass, WizardModeStaysForLaterRuns) {
    DcTest::RecordingOwner owner;
    mdlAppCommon::SetReplaceDiskProvider(&mdlAppCommon::AnswerIgnore);
    DataCheck check;
    int ownEvents = 0;
    QObject::connect(&check, &DataCheck::QuestionCancel, [&](bool&) { ++ownEvents; });
    check.StartonChkWizard(&owner, DvTest::TempDir());
    const int first = owner.questions;
    EXPECT_GT(first, 0);
    check.Start(DvTest::TempDir());
    EXPECT_EQ(owner.questions, 2 * first);
    EXPECT_EQ(ownEvents, 0);
    EXPECT_TRUE(check.IsWizard());
    mdlAppCommon::SetReplaceDiskProvider(nullptr);
}

TEST_F(EntryClass, ReportWindowIsBuiltOnceAndClosedByTheNextStart) {
    DataCheck check;
    check.Start(DvTest::TempDir());
    DvTest::QueueMsgBoxAnswers({MsgBox::vbOK, MsgBox::vbOK});
    EXPECT_EQ(check.ShowCheckList(nullptr), 0);
    QObject notAForm;
    EXPECT_EQ(check.ShowCheckList(&notAForm), 0);
    EXPECT_EQ(DvTest::ShownMessages(),
              QStringList({"オーナーフォームが指定されていません。", "オーナーフォームの型が違います。"}));

    QWidget owner;
    EXPECT_EQ(check.ShowCheckList(&owner), -1);  // the library's own report window
    EXPECT_NE(owner.findChild<QMainWindow*>(), nullptr);
    check.Start(DvTest::TempDir());
    EXPECT_EQ(owner.findChild<QMainWindow*>(), nullptr) << "the next Start closes it";

    QStringList log;
    FakeReportWindow* made = nullptr;
    DataCheck::SetReportWindowMaker([&]() -> IDataCheckReportWindow* { return made = new FakeReportWindow(&log); });
    EXPECT_EQ(check.ShowCheckList(&owner), -1);
    EXPECT_EQ(log, QStringList({"wizard 0", "photo 9", "load", "infos", "datasheet 1",
                                QStringLiteral("findings %1").arg(check.ErrorLogsCount()), "list"}));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->isVisible());
    QStringList jumps;
    QObject::connect(
        &check, &DataCheck::Jump,
        [&](const QString& a, const QString&, const QString&, const QString&, const QString& e) { jumps << a + e; });
    made->RaiseJump();
    EXPECT_EQ(jumps, QStringList({"15"}));
    log.clear();
    EXPECT_EQ(check.ShowCheckList(&owner), -1);
    EXPECT_TRUE(log.isEmpty());
    check.HideCheckList();
    EXPECT_FALSE(made->isVisible());

    check.Start(DvTest::TempDir());
    EXPECT_EQ(log, QStringList({"unload", "destroyed"}));
}

namespace {
class FakeHub : public QWidget, public ICheckSettingHub {
    Q_OBJECT
public:
    QStringList* log;
    explicit FakeHub(QStringList* l) : log(l) {}
    QWidget* Window() override { return this; }
    void SetStandardTypePhoto(qint32 c) override { log->append(QStringLiteral("photo %1").arg(c)); }
    void SetStandardTypeIndexD(qint32 c) override { log->append(QStringLiteral("index %1").arg(c)); }
    void SetStandardTypeDrawing(qint32 c) override { log->append(QStringLiteral("drawing %1").arg(c)); }
    void SetStandardTypeSurvey(qint32 c) override { log->append(QStringLiteral("survey %1").arg(c)); }
    void SetStandardTypeBoring(qint32 c) override { log->append(QStringLiteral("boring %1").arg(c)); }
    void SetOwner(QObject* owner) override { log->append(owner ? "owner" : "no owner"); }
    void ShowModal() override {
        qint32 a = 0, b = 0, c = 0, d = 0, e = 0;
        emit SelectStandard(a, b, c, d, e);
        log->append(QStringLiteral("answered %1 %2 %3 %4 %5").arg(a).arg(b).arg(c).arg(d).arg(e));
    }
signals:
    void SelectStandard(qint32&, qint32&, qint32&, qint32&, qint32&);
};
}  // namespace

TEST_F(EntryClass, SettingsHubIsShownWithTheEditionsAndItsQuestionRelayed) {
    DataCheck check;
    QWidget owner;
    EXPECT_EQ(check.ShowCheckSetting(&owner), 0);  // the hub closes at once when no one answers it: nothing happens
    QStringList log;
    DataCheck::SetSettingHubMaker([&]() -> ICheckSettingHub* { return new FakeHub(&log); });
    QObject::connect(&check, &DataCheck::SelectStandard,
                     [](qint32& i, qint32& d, qint32& p, qint32& s, qint32& b) { i = 5, d = 6, p = 9, s = 2, b = 1; });
    check.SetStandardTypeBoring(1);
    EXPECT_EQ(check.ShowCheckSetting(&owner), 0);
    EXPECT_EQ(log,
              QStringList({"photo 9", "index 4", "drawing 5", "survey 3", "boring 1", "owner", "answered 5 6 9 2 1"}));
    DataCheck::SetSettingHubMaker(nullptr);
}

TEST_F(EntryClass, CreatedByItsClassIdentifier) {
    DataCheck::RegisterClass();
    std::unique_ptr<DataCheck> made(ComponentFactory::CreateAs<DataCheck>("DvDCD2.DataCheck"));
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->DataChecked());
}

TEST_F(EntryClass, OwnerMembersReachTheEntryObject) {
    DataCheck check;
    ICheckOwner* owner = check.AsOwner();
    owner->SetCanceled(true);
    EXPECT_TRUE(check.Canceled());
    owner->SetpblnUserCancel(false);
    EXPECT_FALSE(owner->Canceled());
    ImageControl* lead = owner->ldLoad();
    ASSERT_TRUE(lead);
    EXPECT_EQ(owner->ldLoad(), lead);
    QStringList seen;
    QObject::connect(&check, &DataCheck::UpdateStatus, [&](const QString& a, const QString& b) { seen << a + b; });
    owner->UpdateStatus("a", "b");
    EXPECT_EQ(seen, QStringList({"ab"}));
}

TEST(MediumPaths, NamesFromAMediumStayInsideIt) {
    EXPECT_EQ(PathRule::JoinInside("/m/", "REPORT\\REPORT01.PDF"), QStringLiteral("/m/REPORT/REPORT01.PDF"));
    EXPECT_EQ(PathRule::JoinInside("/m", "../etc/passwd"), QString());
    EXPECT_EQ(PathRule::JoinInside("/m", "/etc/passwd"), QString());
    EXPECT_EQ(PathRule::JoinInside("/m", "C:\\x.pdf"), QString());
    EXPECT_EQ(PathRule::JoinInside("/m", ""), QString());
    DvTest::WriteFile("Med/Report/A.pdf", "x");
    EXPECT_TRUE(PathRule::FileExists(DvTest::TempDir() + "/med/REPORT/a.PDF"));
    EXPECT_FALSE(PathRule::FileExists(DvTest::TempDir() + "/med/REPORT"));
    EXPECT_TRUE(PathRule::PathExists(DvTest::TempDir() + "/med/REPORT"));
}

TEST(CheckCommand, PrintsEveryFindingOfAMedium) {
    const QString tool = DvTest::ProgramDir() + "/dvtool";
    ASSERT_TRUE(QFileInfo::exists(tool)) << "dvtool is not built: " << tool.toStdString();
    QDir().mkpath(DvTest::TempDir() + "/medium");
    QProcess process;
    process.start(tool, {"check", DvTest::TempDir() + "/medium"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("1\t0\t0\t99\t業務管理ファイル[INDEX_D.XML]は見つかりませんでした。"));
    // Said once: without --wizard the folder is read as an export's check copy.
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(err.contains("progress\t100"));
    EXPECT_EQ(err.count(QStringLiteral("export's check copy")), 1) << err.toStdString();

    QProcess wizard;
    wizard.start(tool, {"check", DvTest::DataDir() + "/datacheck/medium_d03", "--wizard"});
    ASSERT_TRUE(wizard.waitForFinished(60000));
    EXPECT_EQ(wizard.exitCode(), 0);
    const QString out = QString::fromUtf8(wizard.readAllStandardOutput());
    EXPECT_FALSE(out.contains("INDEX_D.XML"));
    EXPECT_TRUE(out.contains("2\t0\t0\t99\t報告書管理ファイル[REPORT.XML]は見つかりませんでした。\n"));
    EXPECT_FALSE(QString::fromUtf8(wizard.readAllStandardError()).contains(QStringLiteral("check copy")));

    QProcess bad;
    bad.start(tool, {"check", DvTest::TempDir() + "/no-such-folder"});
    ASSERT_TRUE(bad.waitForFinished(60000));
    EXPECT_NE(bad.exitCode(), 0);
}

#include "test_datacheck.moc"
