// A whole run over a small medium: the index file's work period reaches the later checkers, in
// the wizard setting and through the test driver; the photo file checked ahead of its turn gives what
// its turn gives.
#include "datacheck/engine/CCheckXML.h"
#include "datacheck/engine/ICheckOwner.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "platform/base/MsgBox.h"
#include "tests/doccheck/DocCheckTestUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

using namespace DocTest;

namespace {

class QuietOwner : public ICheckOwner {
public:
    void UpdateProgress(float) override {}
    void UpdateStatus(const QString&, const QString&) override {}
    bool QuestionCancel() override { return false; }
};

// Keeps what the run reports, in order; unattended, it lets the run check the photo file ahead.
class RecordingOwner : public ICheckOwner {
public:
    explicit RecordingOwner(bool unattended, float cancelAt = -1) : m_unattended(unattended), m_cancelAt(cancelAt) {}
    void UpdateProgress(float percentage) override {
        m_last = percentage;
        reports << QStringLiteral("progress %1").arg(percentage);
    }
    void UpdateStatus(const QString& first, const QString& second) override {
        // A file's own status comes when a tenth of a second has passed: not the same from run to run.
        if (!second.contains(QLatin1String(".JPG")))
            reports << QStringLiteral("status %1|%2").arg(first, second);
    }
    bool QuestionCancel() override { return m_cancelAt >= 0 && m_last >= m_cancelAt; }
    bool Unattended() const override { return m_unattended; }
    QStringList reports;

private:
    bool m_unattended;
    float m_cancelAt;
    float m_last = 0;
};

QByteArray Managed(const char* root, const char* dtd, const QString& body, const char* version) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ") + root + " SYSTEM \"" + dtd + "\">\n<" +
           root + " DTD_version=\"" + version + "\">" + body.toUtf8() + "</" + root + ">\n";
}

void WriteMedium(const QString& photoEdition, const QString& folder = QStringLiteral("medium")) {
    DvTest::WriteFile(
        folder + "/INDEX_D.XML",
        Managed("gyomudata", "INDE_D03.DTD",
                QStringLiteral(
                    "<基礎情報><メディア番号>1</メディア番号><メディア総枚数>1</メディア総枚数>"
                    "<適用要領基準>x</適用要領基準></基礎情報><業務件名等><業務名称>設計</業務名称>"
                    "<履行期間-着手>2004-06-01</履行期間-着手><履行期間-完了>2005-03-31</履行期間-完了></業務件名等>"),
                "03"));
    DvTest::WriteFile(
        folder + "/REPORT/REPORT.XML",
        Managed("reportdata", "REP03.DTD",
                QStringLiteral(
                    "<報告書ファイル情報><報告書名>a</報告書名><報告書ファイル名>REPORT01.PDF</報告書ファイル名>"
                    "<報告書ファイル作成ソフトウェア名>a</報告書ファイル作成ソフトウェア名></報告書ファイル情報>"),
                "03"));
    DvTest::WriteFile(folder + "/REPORT/REPORT01.PDF", "%PDF");
    QFile report(DvTest::TempDir() + "/" + folder + "/REPORT/REPORT01.PDF");
    report.open(QIODevice::ReadWrite);
    report.setFileTime(QDateTime(QDate(2005, 4, 2), QTime(9, 0)), QFileDevice::FileModificationTime);
    report.close();
    const bool edition03 = photoEdition == QLatin1String("03");
    DvTest::WriteFile(
        folder + "/PHOTO/PHOTO.XML",
        Managed("photodata", edition03 ? "PHOTO03.DTD" : "PHOTO02.DTD",
                QStringLiteral(
                    "<基礎情報><写真フォルダ名>PHOTO/PIC</写真フォルダ名><参考図フォルダ名>PHOTO/DRA</参考図フォルダ名>"
                    "<適用要領基準>土木200406-01</適用要領基準></基礎情報>"
                    "<写真情報><写真ファイル情報><シリアル番号>1</シリアル番号><写真ファイル名>P0000001.JPG</"
                    "写真ファイル名>"
                    "<メディア番号>1</メディア番号></写真ファイル情報><撮影工種区分><写真-大分類>工事</写真-大分類>"
                    "<写真区分>施工状況写真</写真区分><写真タイトル>t</写真タイトル></撮影工種区分>"
                    "<撮影情報><撮影箇所>p</撮影箇所><撮影年月日>2003-05-01</撮影年月日></撮影情報></写真情報>"),
                edition03 ? "03" : "02"));
}

TEST(Medium, WizardRunCarriesTheWorkPeriod) {
    WriteMedium("03");
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QDir().mkpath(DvTest::TempDir() + "/medium/PHOTO/PIC");
    ASSERT_TRUE(image.save(DvTest::TempDir() + "/medium/PHOTO/PIC/P0000001.JPG", "JPG"));
    Set("xmlchkd\\REPORT03", "REDateCheck", "1");
    mdlAppCommon::SetReplaceDiskProvider(&mdlAppCommon::AnswerIgnore);
    QuietOwner owner;
    CCheckXML run;
    run.SetOwner(&owner);
    run.SetMediaDir(DvTest::TempDir() + "/medium/");
    run.SetCheckWizard(true);
    run.SetIsCheckIndexD(true);
    run.SetIsCheckReport(true);
    run.SetIsCheckPhoto(true);
    EXPECT_TRUE(run.CheckXML());
    mdlAppCommon::SetReplaceDiskProvider(nullptr);
    const QStringList lines = Lines(*run.ErrorLogs());
    EXPECT_EQ(Grep(lines, "履行期間内"),
              QStringList{"29/0/1/99 報告書ファイル[" + DvTest::TempDir() +
                          "/medium/REPORT/REPORT01.PDF]の最終更新日が履行期間内に収まっていません。"});
    EXPECT_TRUE(Grep(lines, "38/").isEmpty()) << lines.join("\n").toStdString();
    ASSERT_TRUE(run.PicInfoDts());
    EXPECT_EQ(run.PicInfoDts()->Count(), 1);
    ASSERT_TRUE(run.ReportInfoDts());
    EXPECT_EQ(run.ReportInfoDts()->Count(), 1);
}

TEST(Medium, CheckCommandWithThePhotoOption) {
    const QString tool = DvTest::ProgramDir() + "/dvtool";
    if (!QFileInfo::exists(tool))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    // The 02 photo check outside the wizard stops at the first missing photo: the run stopped.
    WriteMedium("02");
    QProcess process;
    process.start(tool, {"--photo", "check", DvTest::TempDir() + "/medium"});
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 2);  // the option belongs after the command
    process.start(tool, {"check", "--photo", DvTest::TempDir() + "/medium"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(out.endsWith("4\t0\t1\t99\t写真ファイル[P0000001.JPG]が見つかりません。読み込みを中止しました。\n"))
        << out.toStdString();
    // Without the option the photo file is not looked at.
    process.start(tool, {"check", DvTest::TempDir() + "/medium"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_FALSE(QString::fromUtf8(process.readAllStandardOutput()).contains("写真ファイル["));
}

// Editions learnt before the run (the test driver's run starts the drawing file's parse before its
// settings step) are the run's own when they were learnt for its folder; learnt for another, the run
// learns its own.
TEST(Medium, EditionsLearntBeforeTheRunServeThatFolderOnly) {
    mdlAppCommon::SetReplaceDiskProvider(&mdlAppCommon::AnswerIgnore);
    WriteMedium("02", "other");
    WriteMedium("03");
    const auto findings = [](const QString& learnt, const QString& folder) {
        QuietOwner owner;
        CCheckXML run;
        run.SetOwner(&owner);
        run.SetCheckWizard(true);
        run.SetIsCheckIndexD(true);
        run.SetIsCheckPhoto(true);
        if (!learnt.isEmpty()) {
            run.SetMediaDir(DvTest::TempDir() + "/" + learnt);
            run.LearnEditions();
        }
        run.SetMediaDir(DvTest::TempDir() + "/" + folder);
        run.CheckXML();
        return Lines(*run.ErrorLogs());
    };
    const QStringList own = findings(QString(), QStringLiteral("medium"));
    ASSERT_NE(findings(QString(), QStringLiteral("other")), own);  // the editions tell them apart
    EXPECT_EQ(findings(QStringLiteral("medium"), QStringLiteral("medium")), own);
    EXPECT_EQ(findings(QStringLiteral("other"), QStringLiteral("medium")), own);
    mdlAppCommon::SetReplaceDiskProvider(nullptr);
}

struct AheadRun {
    bool completed = false;
    bool ahead = false;
    QStringList findings, reports, messages;
    qsizetype pictures = -1;
    qint32 photoEdition = 0;
};

AheadRun RunMedium(bool unattended, bool wizard, float cancelAt = -1, const QString& folder = "medium/") {
    RecordingOwner owner(unattended, cancelAt);
    MsgBox::ClearLog();
    CCheckXML run;
    run.SetPhotoMayGoAhead(true);  // whatever the machine's CPUs
    run.SetOwner(&owner);
    run.SetMediaDir(DvTest::TempDir() + "/" + folder);
    run.SetCheckWizard(wizard);
    run.SetIsCheckIndexD(true);
    run.SetIsCheckReport(true);
    run.SetIsCheckPhoto(true);
    AheadRun result;
    result.completed = run.CheckXML();
    result.ahead = run.PhotoCheckedAhead();
    result.findings = Lines(*run.ErrorLogs());
    result.reports = owner.reports;
    for (const MsgBox::Request& request : MsgBox::Log())
        result.messages << request.Prompt;
    result.pictures = run.PicInfoDts() ? run.PicInfoDts()->Count() : -1;
    result.photoEdition = run.GetStandardVersion()->Photo();
    return result;
}

TEST(Medium, PhotoFileCheckedAheadGivesWhatItsTurnGives) {
    mdlAppCommon::SetReplaceDiskProvider(&mdlAppCommon::AnswerIgnore);
    struct Case {
        const char* name;
        const char* edition;
        bool wizard;
        QByteArray photoFile;  // empty: as WriteMedium writes it
        bool ahead;            // the findings come from the check made ahead
        QString folder = QStringLiteral("medium/");
    };
    // The check made ahead starts before the index file's check gives the work period, and waits for
    // it where it first needs it: a shot outside the period is a finding there too.
    const char* const photoSections[] = {"xmlchkd\\PHOTO02", "xmlckwd\\PHOTO02", "xmlchkd\\PHOTO03",
                                         "xmlckwd\\PHOTO03"};
    for (const char* section : photoSections)
        Set(QString::fromLatin1(section), "PHPhotoDateData", "1");
    QDir().mkpath(DvTest::TempDir() + "/aside");
    const Case cases[] = {
        {"03, wizard", "03", true, {}, true},
        {"02 outside the wizard, stopped at the missing photo", "02", false, {}, true},
        // Found unreadable ahead, the file is checked again in its turn: its finding and its message once.
        {"unreadable", "03", true, "<?xml version=\"1.0\"?>\n<photodata><写真情報>\n", false},
        // Its head read under the edition it names, which then does not stand.
        {"unreadable, its edition named", "03", true,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\">\n"
         "<photodata DTD_version=\"03\"><基礎情報>",
         false},
        // The index file's check takes the medium's folder as it found that file there: the check made
        // ahead from the folder as given is stopped while it waits for the period, and made again.
        {"03, wizard, the medium's folder named by a way round", "03", true, {}, true, "aside/../medium/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteMedium(QString::fromLatin1(c.edition));
        if (!c.photoFile.isEmpty())
            DvTest::WriteFile("medium/PHOTO/PHOTO.XML", c.photoFile);
        const AheadRun inTurn = RunMedium(false, c.wizard, -1, c.folder);
        const AheadRun ahead = RunMedium(true, c.wizard, -1, c.folder);
        EXPECT_FALSE(inTurn.ahead);
        EXPECT_EQ(ahead.ahead, c.ahead);
        EXPECT_EQ(ahead.completed, inTurn.completed);
        EXPECT_EQ(ahead.findings, inTurn.findings);
        EXPECT_EQ(ahead.reports, inTurn.reports);
        EXPECT_EQ(ahead.messages, inTurn.messages);
        EXPECT_EQ(ahead.pictures, inTurn.pictures);
        // Learnt from the check's own read ahead, from a parse of the file's own in turn.
        EXPECT_EQ(ahead.photoEdition, inTurn.photoEdition);
        EXPECT_FALSE(Grep(inTurn.findings, "4/").isEmpty()) << inTurn.findings.join("\n").toStdString();
        if (c.ahead) {
            EXPECT_EQ(Grep(ahead.findings, "工期内").size(), 1) << ahead.findings.join("\n").toStdString();
        }
    }
    // Stopped before the photo file's turn, the run ends without its findings, the check made ahead
    // stopped with it.
    WriteMedium("03");
    // Stopped at the index file, before the period is known, the same.
    for (float cancelAt : {10.0f, 5.0f}) {
        const AheadRun stopped = RunMedium(true, true, cancelAt);
        EXPECT_FALSE(stopped.completed);
        EXPECT_TRUE(Grep(stopped.findings, "4/").isEmpty()) << stopped.findings.join("\n").toStdString();
        EXPECT_EQ(stopped.pictures, -1);
    }
    // A prompt that someone answers keeps the photo file to its turn.
    mdlAppCommon::SetReplaceDiskProvider([](const mdlAppCommon::ReplaceDiskRequest&) {
        mdlAppCommon::ReplaceDiskAnswer answer;
        answer.Answer = mdlAppCommon::ReplaceDiskAnswer::Ignore;
        return answer;
    });
    EXPECT_FALSE(RunMedium(true, true).ahead);
    mdlAppCommon::SetReplaceDiskProvider(nullptr);
    for (const char* section : photoSections)
        Set(QString::fromLatin1(section), "PHPhotoDateData", "0");
}

}  // namespace
