// The geology import run: a new task and the replace mode, the nested transactions (a cancel or a
// failing reader leaves no row and, in the replace mode, the old BORING folder), the applied
// standards, the copy of the listed files and hostile names on the medium.
#include "tests/import/GeologyTestEnv.h"

#include "common/FileSteps.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/TaskSettings.h"
#include "tests/support/TestSupport.h"
#include "xmltools/import/CImportBORINGXML.h"
#include "xmltools/shared/frmConfirm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

using namespace DvXMLD2;
using DvDCD2::mdlAppCommon::ReplaceDiskAnswer;
using DvDCD2::mdlAppCommon::ReplaceDiskRequest;

namespace {

// The exchange-file element of an entry of BORING.XML naming file; empty for no file.
QString ExchangeEntry(const QString& file) {
    return file.isEmpty() ? QString()
                          : QStringLiteral("<ボーリング交換用データ><ボーリング交換用データファイル名>") + file +
                                QStringLiteral("</ボーリング交換用データファイル名></ボーリング交換用データ>");
}

class GeologyRun : public GeologyTest {
protected:
    void SetUp() override {
        GeologyTest::SetUp();
        db.Close();
        db = dao::Database();
    }
    // A medium m with one boring and its log, of the edition given.
    // One boring, New, with its log and, when given, its exchange file.
    void Medium(const QString& version = QStringLiteral("1.40"), const QString& log = QStringLiteral("L1.PDF"),
                const QString& exchange = QString()) {
        BoringXml(QStringLiteral("m/BORING/BORING.XML"), version,
                  QStringLiteral("<ボーリング情報><ボーリング名>New</ボーリング名><電子柱状図><電子柱状図ファイル名>%1"
                                 "</電子柱状図ファイル名></電子柱状図>%2</ボーリング情報>")
                      .arg(log, ExchangeEntry(exchange)));
        File(QStringLiteral("m/BORING/LOG/L1.PDF"), "log");
    }
    bool Run(const QString& target, qint32 readType, ImportOwner* owner = nullptr) {
        run = std::make_unique<CImportBORINGXML>();
        run->SetOwner(owner);
        run->SetMediaDir(temp + QStringLiteral("/m/BORING"));
        run->SetSaveFolder(target);
        run->SetReadType(readType);
        return run->ImportXML();
    }
    // The task at task with geology rows, its BORING folder and other data.
    void OldTask() {
        dao::Database d = dao::DBEngine::OpenDatabase(task + QStringLiteral("/design.dt"));
        d.Execute(QStringLiteral("INSERT INTO tBORING (boringid, boringName, vno) VALUES (1, 'Old', 1)"));
        d.Execute(QStringLiteral("INSERT INTO tREPORT (ReportID, Reportname, vno) VALUES (1, 'R', 1)"));
        DvD20::AppliedStandards s;
        s.IndexD = 4;
        s.Photo = 5;
        s.Boring = 1;
        d.Execute(QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource, Comments) VALUES (2, 2, ?, 'x')"),
                  {DvD20::TaskSettingsBytes::ToBytes(s)});
        d.Close();
        File(QStringLiteral("task/BORING/LOG/OLD.PDF"), "old");
    }
    DvD20::AppliedStandards Standards(const QString& folder) {
        dao::Database d = dao::DBEngine::OpenDatabase(folder + QStringLiteral("/design.dt"), false, true);
        return DvD20::TaskSettingsBytes::ToAppliedStandards(
            d.ScalarValue(QStringLiteral("SELECT DataSource FROM tSYSOPTION WHERE DataType = 2")).toByteArray());
    }
    QStringList Hidden(const QString& folder) {
        return QDir(folder)
            .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
            .filter(QRegularExpression(QStringLiteral("^\\.")));
    }

    std::unique_ptr<CImportBORINGXML> run;
};

}  // namespace

TEST_F(GeologyRun, NewTaskGetsTheTreeTheRowsTheFilesAndTheEditions) {
    for (const auto& [version, boring] : {std::pair{QStringLiteral("1.30"), 1}, std::pair{QStringLiteral("1.40"), 2}}) {
        Medium(version);
        const QString target = temp + QStringLiteral("/new") + version;
        ASSERT_TRUE(Run(target, CImportBORINGXML::NewTask));
        EXPECT_TRUE(QFileInfo(target + QStringLiteral("/SURVEY/YOUCHI/OTHRS")).isDir());
        EXPECT_TRUE(QFileInfo(target + QStringLiteral("/BORING/TEST/TESTPIC")).isDir());
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/photo.dt")));
        EXPECT_EQ(Tree(target + QStringLiteral("/BORING")), QStringList{QStringLiteral("LOG/L1.PDF")});
        EXPECT_EQ(Rows(target, QStringLiteral("SELECT boringName FROM tBORING")), QStringList{QStringLiteral("New")});
        DvD20::AppliedStandards expected;
        expected.IndexD = 1;
        expected.Photo = 1;
        expected.Drawing = 1;
        expected.Survey = 1;
        expected.Boring = boring;
        EXPECT_EQ(Standards(target), expected) << qPrintable(version);
    }
}

// A boring whose exchange file the medium lacks is read without its data, and the run says so; one
// whose file is there (by another case of its name) is read and not named.
TEST_F(GeologyRun, AnExchangeFileTheMediumLacksIsAFinding) {
    BoringXml(
        QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("1.40"),
        QStringLiteral("<ボーリング情報><ボーリング名>B-1</ボーリング名><ボーリング交換用データ>"
                       "<ボーリング交換用データファイル名>BED0001.XML</ボーリング交換用データファイル名>"
                       "</ボーリング交換用データ></ボーリング情報><ボーリング情報><ボーリング名>B-2</ボーリング名>"
                       "<ボーリング交換用データ><ボーリング交換用データファイル名>BED0002.XML"
                       "</ボーリング交換用データファイル名></ボーリング交換用データ></ボーリング情報>"));
    Xml(QStringLiteral("m/BORING/DATA/bed0001.xml"),
        QStringLiteral("<ボーリング情報><標題情報><調査基本情報><調査名>a</調査名></調査基本情報></標題情報>"
                       "</ボーリング情報>"));
    ASSERT_TRUE(Run(temp + QStringLiteral("/new"), CImportBORINGXML::NewTask));
    const QStringList findings = Texts(run->ErrorLogs());
    EXPECT_TRUE(
        findings.contains(QStringLiteral("ボーリング交換用データファイル[BED0002.XML]は見つかりませんでした。")))
        << qPrintable(findings.join(QLatin1Char('\n')));
    EXPECT_FALSE(findings.join(QLatin1Char('\n')).contains(QStringLiteral("BED0001")));
    EXPECT_EQ(Rows(temp + QStringLiteral("/new"), QStringLiteral("SELECT COUNT(*) FROM tBORING_DATA_A")),
              QStringList{QStringLiteral("1")});
}

// An exchange file without the ボーリング連番 its DTD requires (調査基本情報) takes the one of the
// boring whose entry in the management file names the file, and says so; one whose entry has none
// keeps none, and the run says that too. (Before, both were read without a word.)
TEST_F(GeologyRun, AnExchangeFileWithoutItsSerialTakesTheOneOfTheEntryNamingIt) {
    BoringXml(QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("1.40"),
              QStringLiteral("<ボーリング情報><ボーリング名>B-7</ボーリング名><ボーリング連番>7</ボーリング連番>%1"
                             "</ボーリング情報><ボーリング情報><ボーリング名>B-9</ボーリング名>%2</ボーリング情報>")
                  .arg(ExchangeEntry(QStringLiteral("bed0007.xml")), ExchangeEntry(QStringLiteral("BED0009.XML"))));
    Xml(QStringLiteral("m/BORING/DATA/BED0007.XML"),
        QStringLiteral("<ボーリング情報><標題情報><調査基本情報><調査名>a</調査名></調査基本情報></標題情報>"
                       "</ボーリング情報>"));
    Xml(QStringLiteral("m/BORING/DATA/BED0009.XML"),
        QStringLiteral("<ボーリング情報><標題情報><調査基本情報><調査名>b</調査名><ボーリング連番></ボーリング連番>"
                       "</調査基本情報></標題情報></ボーリング情報>"));
    ASSERT_TRUE(Run(temp + QStringLiteral("/new"), CImportBORINGXML::NewTask));
    const QStringList findings = Texts(run->ErrorLogs());
    EXPECT_EQ(findings.filter(QStringLiteral("ボーリング連番")),
              (QStringList{QStringLiteral("ボーリング交換用データファイル[BED0007.XML]にはボーリング連番がないため、"
                                          "地質情報管理ファイルでこのファイルのボーリングのボーリング連番 7 を読み込み"
                                          "ました。"),
                           QStringLiteral("ボーリング交換用データファイル[BED0009.XML]にはボーリング連番がなく、"
                                          "地質情報管理ファイルにもこのファイルのボーリング連番がありません。")}))
        << qPrintable(findings.join(QLatin1Char('\n')));
    EXPECT_EQ(Rows(temp + QStringLiteral("/new"), QStringLiteral("SELECT BoringFile, boringNo FROM tBORING_DATA_A "
                                                                 "ORDER BY dataid")),
              (QStringList{QStringLiteral("BED0007.XML|7"), QStringLiteral("BED0009.XML|")}));
}

// Every title the import keeps is a boring's: an exchange file no entry names is not read, a second
// entry naming a file gets none of it (the file is read once, for the first), and a second title in a
// file is not read; each is said, naming the file. The file's core rows all go with its boring.
// (Before, the file no entry named and the second title were kept under keys no boring had, which the
// user could not reach and which blocked the export and the next new boring; the second entry kept
// the name of the first's file.)
TEST_F(GeologyRun, EveryTitleTheImportKeepsIsABoringsAndWhatIsLeftIsSaid) {
    BoringXml(QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("1.40"),
              QStringLiteral("<ボーリング情報><ボーリング名>B-1</ボーリング名>%1</ボーリング情報>"
                             "<ボーリング情報><ボーリング名>B-2</ボーリング名>%2</ボーリング情報>"
                             "<ボーリング情報>%3</ボーリング情報>")
                  .arg(ExchangeEntry(QStringLiteral("BED0001.XML")), ExchangeEntry(QStringLiteral("bed0001.xml")),
                       ExchangeEntry(QStringLiteral("BED0003.XML"))));
    const auto title = [](const char* name) {
        return QStringLiteral("<標題情報><調査基本情報><ボーリング名>%1</ボーリング名></調査基本情報></標題情報>")
            .arg(QLatin1String(name));
    };
    const QString colour = QStringLiteral("<コア情報><色調><色調_下端深度>1</色調_下端深度></色調></コア情報>");
    Xml(QStringLiteral("m/BORING/DATA/BED0001.XML"),
        QStringLiteral("<ボーリング情報>") + title("a") + QStringLiteral("</ボーリング情報>"));
    Xml(QStringLiteral("m/BORING/DATA/BED0002.XML"),
        QStringLiteral("<ボーリング情報>") + title("b") + QStringLiteral("</ボーリング情報>"));
    Xml(QStringLiteral("m/BORING/DATA/BED0003.XML"), QStringLiteral("<ボーリング情報>") + colour + title("c") + colour +
                                                         title("d") + colour + QStringLiteral("</ボーリング情報>"));
    const QString target = temp + QStringLiteral("/new");
    ASSERT_TRUE(Run(target, CImportBORINGXML::NewTask));
    EXPECT_EQ(
        Texts(run->ErrorLogs()).filter(QStringLiteral("読み込")),
        (QStringList{QStringLiteral("ボーリング交換用データファイル[bed0001.xml]は地質情報管理ファイルのボーリング"
                                    " 'B-1' とボーリング 'B-2' に記載されているため、ボーリング 'B-1' のデータと"
                                    "してのみ読み込みました。"),
                     QStringLiteral("ボーリング交換用データファイル[BED0002.XML]は地質情報管理ファイルのどのボーリ"
                                    "ングにも記載されていないため、読み込みませんでした。"),
                     QStringLiteral("ボーリング交換用データファイル[BED0003.XML]の2つ目以降の標題情報は読み込みま"
                                    "せんでした。")}))
        << qPrintable(Texts(run->ErrorLogs()).join(QLatin1Char('\n')));
    EXPECT_EQ(
        Rows(target, QStringLiteral("SELECT boringid, BoringFile FROM tBORING ORDER BY boringid")),
        (QStringList{QStringLiteral("1|BED0001.XML"), QStringLiteral("2|(null)"), QStringLiteral("3|BED0003.XML")}));
    EXPECT_EQ(Rows(target, QStringLiteral("SELECT dataid, boringName FROM tBORING_DATA_A ORDER BY dataid")),
              (QStringList{QStringLiteral("1|a"), QStringLiteral("3|c")}));
    EXPECT_EQ(Rows(target, QStringLiteral("SELECT dataid, COUNT(*) FROM tBORING_DATA_C GROUP BY dataid")),
              QStringList{QStringLiteral("3|3")});
}

TEST_F(GeologyRun, ReplaceKeepsTheRestOfTheTaskAndRenewsBoring) {
    OldTask();
    Medium();
    ASSERT_TRUE(Run(task, CImportBORINGXML::Replace));
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT boringName FROM tBORING")), QStringList{QStringLiteral("New")});
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT Reportname FROM tREPORT")), QStringList{QStringLiteral("R")});
    EXPECT_EQ(Tree(task + QStringLiteral("/BORING")), QStringList{QStringLiteral("LOG/L1.PDF")});
    const DvD20::AppliedStandards s = Standards(task);
    EXPECT_EQ(s.IndexD, 4);
    EXPECT_EQ(s.Photo, 5);
    EXPECT_EQ(s.Boring, 2);
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT flags1 FROM tSYSOPTION WHERE DataType = 2")),
              QStringList{QStringLiteral("2")});
    // The old folder went to the trash, or stays aside with a finding when the trash refused it.
    const QStringList aside = Hidden(task);
    EXPECT_TRUE(aside.isEmpty() ||
                Texts(run->ErrorLogs()).contains(QStringLiteral("既存ファイルまたはフォルダの削除に失敗しました。")));
}

TEST_F(GeologyRun, AFailingReaderOrACancelLeavesTheOldDataAndFolder) {
    OldTask();
    Medium(QStringLiteral("1.40"), QStringLiteral("L1.PDF"), QStringLiteral("BED0001.XML"));
    Xml(QStringLiteral("m/BORING/DATA/BED0001.XML"), QStringLiteral("<ボーリング情報>"));
    EXPECT_FALSE(Run(task, CImportBORINGXML::Replace));
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT boringName FROM tBORING")), QStringList{QStringLiteral("Old")});
    EXPECT_EQ(Tree(task + QStringLiteral("/BORING")), QStringList{QStringLiteral("LOG/OLD.PDF")});
    EXPECT_TRUE(Hidden(task).isEmpty());
    EXPECT_EQ(Standards(task).Boring, 1);

    // A cancel confirmed while the files are copied.
    QFile::remove(temp + QStringLiteral("/m/BORING/DATA/BED0001.XML"));
    RecordingImportOwner owner;
    owner.cancelOn = QStringLiteral("ファイルをコピーしています...");
    owner.answers = {true};
    EXPECT_FALSE(Run(task, CImportBORINGXML::Replace, &owner));
    EXPECT_EQ(owner.questions, 1);
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT boringName FROM tBORING")), QStringList{QStringLiteral("Old")});
    EXPECT_EQ(Tree(task + QStringLiteral("/BORING")), QStringList{QStringLiteral("LOG/OLD.PDF")});
    EXPECT_TRUE(Hidden(task).isEmpty());

    // A failed new task leaves nothing behind.
    Xml(QStringLiteral("m/BORING/DATA/BED0001.XML"), QStringLiteral("<ボーリング情報>"));
    EXPECT_FALSE(Run(temp + QStringLiteral("/fresh2/t"), CImportBORINGXML::NewTask));
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("/fresh2")));
}

// A new task whose mark of an unfinished import cannot be removed fails with the reason and leaves
// nothing of the run's but that mark, which shows the folder as the unfinished task it is, instead of
// a finished task that looks unfinished.
TEST_F(GeologyRun, ANewTaskWhoseMarkCannotBeRemovedFailsWithTheReason) {
    Medium();
    {
        const DvTest::FileStepFault fault(
            [](const QString& step, const QString& path) {
                return step == "unlink" && QFileInfo(path).fileName() == DvD20::ImportJournal::IncompleteMarkerName();
            },
            EACCES);
        EXPECT_FALSE(Run(temp + QStringLiteral("/fresh/t"), CImportBORINGXML::NewTask));
    }
    const QStringList findings = Texts(run->ErrorLogs());
    ASSERT_FALSE(findings.isEmpty());
    EXPECT_TRUE(findings.last().endsWith(QStringLiteral(" (") + FileSteps::SystemReason(EACCES) + QLatin1Char(')')))
        << qPrintable(findings.join(QLatin1Char('\n')));
    EXPECT_EQ(QDir(temp + QStringLiteral("/fresh/t")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{DvD20::ImportJournal::IncompleteMarkerName()});
}

TEST_F(GeologyRun, MissingManagementFileFails) {
    EXPECT_FALSE(Run(task, CImportBORINGXML::Replace));
    EXPECT_EQ(Texts(run->ErrorLogs()),
              QStringList{
                  QStringLiteral("地質情報管理ファイル[BORING.XML]は見つかりませんでした。読み込みを中止しました。")});
}

TEST_F(GeologyRun, HostileNamesAreNotCopied) {
    BoringXml(
        QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("1.40"),
        QStringLiteral("<ボーリング情報><電子柱状図><電子柱状図ファイル名>../../../outside.pdf</電子柱状図ファイル名>"
                       "</電子柱状図><電子簡略柱状図><電子簡略柱状図ファイル名>../../x.pdf</電子簡略柱状図ファイル名>"
                       "</電子簡略柱状図></ボーリング情報>"));
    File(QStringLiteral("outside.pdf"));
    File(QStringLiteral("m/x.pdf"));
    // Each asked about as a missing file is, and passed over.
    QStringList asked;
    DvXMLD2::frmConfirm::SetHeadlessAnswerer([&](const QString& message, qint32) {
        asked << message;
        return 1;  // 無視(&I)
    });
    ASSERT_TRUE(Run(task, CImportBORINGXML::Replace));
    EXPECT_EQ(asked,
              (QStringList{QStringLiteral("ファイル 'BORING/LOG/../../../outside.pdf' は提出データの外を指すため、"
                                          "読み込めません。"),
                           QStringLiteral("ファイル 'BORING/DRA/../../x.pdf' は提出データの外を指すため、"
                                          "読み込めません。")}));
    const QStringList texts = Texts(run->ErrorLogs());
    EXPECT_TRUE(texts.contains(
        QStringLiteral("ファイル 'BORING/LOG/../../../outside.pdf' は提出データの外を指すため、コピーしませんでした。"
                       "このファイルの名前を業務データから除きました。")))
        << qPrintable(texts.join(QLatin1Char('\n')));
    EXPECT_EQ(texts.filter(QStringLiteral("' は提出データの外を指すため、コピーしませんでした。")).size(), 2);
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/x.pdf")));
    EXPECT_TRUE(Tree(task + QStringLiteral("/BORING")).isEmpty());
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT PillarFile, PillarSFile FROM tBORING")),
              QStringList{QStringLiteral("(null)|(null)")});
}

TEST_F(GeologyRun, APromptedFolderIsCutBackToTheMediumRoot) {
    Medium();
    QDir().rename(temp + QStringLiteral("/m/BORING/LOG"), temp + QStringLiteral("/LOGS"));
    File(QStringLiteral("disk2/BORING/LOG/L1.PDF"), "log2");
    QStringList asked;
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider([&](const ReplaceDiskRequest& request) {
        ReplaceDiskAnswer answer;
        answer.Answer = ReplaceDiskAnswer::Ignore;
        if (!request.Message.contains(QStringLiteral("L1.PDF")))
            return answer;
        asked << request.Path;
        answer.Answer = ReplaceDiskAnswer::Resume;
        answer.Path = temp + QStringLiteral("/disk2/BORING/LOG/");
        return answer;
    });
    ASSERT_TRUE(Run(task, CImportBORINGXML::Replace));
    EXPECT_EQ(asked, QStringList{temp + QStringLiteral("/m/BORING")});
    QFile copied(task + QStringLiteral("/BORING/LOG/L1.PDF"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("log2"));
}

// A missing file is asked for and, passed over, named in the findings by its path on the medium:
// not by the folder the medium was read from, and without a leading separator.
TEST_F(GeologyRun, AMissingFileIsNamedByItsPathOnTheMedium) {
    Medium();
    QFile::remove(temp + QStringLiteral("/m/BORING/LOG/L1.PDF"));
    QStringList messages;
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider([&](const ReplaceDiskRequest& request) {
        messages << request.Message.section(QStringLiteral("\r\n"), 0, 0);
        ReplaceDiskAnswer answer;
        answer.Answer = ReplaceDiskAnswer::Ignore;
        return answer;
    });
    ASSERT_TRUE(Run(task, CImportBORINGXML::Replace));
    EXPECT_TRUE(messages.contains(QStringLiteral("ファイル 'BORING/LOG/L1.PDF' が見つかりません。")))
        << qPrintable(messages.join(QLatin1Char('\n')));
    EXPECT_EQ(Texts(run->ErrorLogs()).filter(QStringLiteral("L1.PDF")),
              QStringList{QStringLiteral("ファイル 'BORING/LOG/L1.PDF' のコピーに失敗しました。(") + temp +
                          QStringLiteral("/m/BORING/LOG/L1.PDF: ") + FileSteps::SystemReason(ENOENT) +
                          QStringLiteral(")このファイルの名前を業務データから除きました。")});
}
