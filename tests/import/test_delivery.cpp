// The delivery run over hand-made media: the parts and their editions, several media, prompts,
// copy boxes, hostile names and the undo of a failed run.
#include "tests/import/ImportTestEnv.h"

#include "common/ComponentFactory.h"
#include "platform/dao/Dao.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "platform/base/MsgBox.h"
#include "taskdb/TaskSettings.h"
#include "tests/support/TestSupport.h"
#include "xmltools/shared/frmConfirm.h"
#include "xmltools/import/CImportXML.h"
#include "xmltools/shared/ImportReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <cerrno>
#include <cstring>
#include <memory>
#include <tuple>

using namespace DvXMLD2;
using DvDCD2::mdlAppCommon::ReplaceDiskAnswer;
using DvDCD2::mdlAppCommon::ReplaceDiskRequest;

namespace {

// Takes one or more ReportBlock texts joined with +. Their own placeholders are filled before they
// get here, so the single arg() call meets just this one %1.
const QString kReport03 =
    QStringLiteral("<reportdata DTD_version=\"03\">%1<ソフトメーカ用TAG>T1</ソフトメーカ用TAG></reportdata>");

// Both values go in through one arg(name, file) call, which fills the two places together, so a
// "%2" inside a name is not replaced again. Nothing is escaped: the arguments must be valid text
// inside an XML element.
QString ReportBlock(const QString& name, const QString& file) {
    return QStringLiteral("<報告書ファイル情報><報告書名>%1</報告書名><報告書ファイル名>%2</報告書ファイル名></"
                          "報告書ファイル情報>")
        .arg(name, file);
}

// Prompts answered in order; each request is kept.
struct Prompts {
    // Taken from the front, one for each prompt. Once the queue is empty a prompt is answered with
    // AnswerIgnore, so a test that queues nothing passes over the discs it is asked for.
    QList<ReplaceDiskAnswer> answers;
    // Holds ignored requests too, since a request is stored before the queue is looked at; an
    // empty list therefore proves that no disc was asked for.
    QList<ReplaceDiskRequest> asked;
    // The provider keeps the address of this object, so it must not be moved or destroyed while a
    // run can still ask.
    void Install() {
        DvDCD2::mdlAppCommon::SetReplaceDiskProvider([this](const ReplaceDiskRequest& r) {
            asked << r;
            if (answers.isEmpty())
                return DvDCD2::mdlAppCommon::AnswerIgnore(r);
            return answers.takeFirst();
        });
    }
};

// The path need not be the root of a medium: a folder inside it, such as b/REPORT/, is accepted by
// the run and cut back to b.
ReplaceDiskAnswer Resume(const QString& path) {
    ReplaceDiskAnswer a;
    a.Answer = ReplaceDiskAnswer::Resume;
    a.Path = path;
    return a;
}

}  // namespace

// The members hold one run with its owner, its prompts and its target. Tests that compare several
// runs mostly build their own CImportXML, so that the findings and standards of one case do not
// mix with those of the next.
class DeliveryRun : public ImportTest {
protected:
    // The base set-up comes first because target is built from temp. The task folder is only named
    // here, not made: a test that calls CopyMediaFiles directly, without ImportXML, has to create
    // it with mkpath.
    void SetUp() override {
        ImportTest::SetUp();
        prompts.Install();
        target = temp + QStringLiteral("/task");
    }
    // The medium is a full path, while Xml, File and Index03 take paths relative to temp. Whatever
    // else a test sets (queued answers, cancelOn, the business name) must be in place before this
    // call, since the whole import happens inside it.
    bool Run(const QString& medium, const QString& indexName = QStringLiteral("INDEX_D.XML")) {
        run.SetOwner(&owner);
        run.SetINDEXDFileName(indexName);
        run.SetMediaDir(medium);
        run.SetSaveFolder(target);
        return run.ImportXML();
    }
    QStringList Findings() { return Texts(run.ErrorLogs()); }

    Prompts prompts;
    RecordingImportOwner owner;
    // Declared after owner and therefore destroyed before it, so the run never holds a pointer to
    // an owner that is gone.
    CImportXML run;
    QString target;
};

// Missing parts do not fail a run. Each gives one finding, in the order report, drawing,
// photograph, survey, geology, and the comparison of the whole list fixes that order as well as
// the texts.
TEST_F(DeliveryRun, MediumWithIndexOnlyRecordsEveryMissingPartAndItsEditions) {
    Index03(QStringLiteral("m"));
    ASSERT_TRUE(Run(temp + QStringLiteral("/m")));
    EXPECT_EQ(Findings(), (QStringList{QStringLiteral("報告書管理ファイル[REPORT.XML]は見つかりませんでした。"),
                                       QStringLiteral("図面管理ファイル[DRAWING.XML]は見つかりませんでした。"),
                                       QStringLiteral("写真属性情報ファイル[PHOTO.XML]は見つかりませんでした。"),
                                       QStringLiteral("測量情報管理ファイル[SURVEY.XML]は見つかりませんでした。"),
                                       QStringLiteral("地質情報管理ファイル[BORING.XML]は見つかりませんでした。")}));
    EXPECT_TRUE(prompts.asked.isEmpty()) << "the index names no part folder: no part is asked for";
    EXPECT_EQ(Rows(target, QStringLiteral("SELECT GyomuNo, GyomuCode, GyomuName FROM tGYOMU")),
              QStringList{QStringLiteral("123|C-1|業務A")});
    // Fields not set here keep their defaults, so the comparison also shows that no other part got
    // an edition. Boring is expected to be 2 although the medium has no BORING.XML.
    DvD20::AppliedStandards expected;
    expected.IndexD = 4;
    expected.Boring = 2;
    EXPECT_EQ(run.Standards(), expected);
    // The record as it is stored: eight little-endian Longs.
    const QStringList stored = Rows(target, QStringLiteral("SELECT hex(DataSource) FROM tSYSOPTION WHERE DataType=2"));
    // SQL's hex() writes capital letters and QByteArray::toHex() small ones, hence toUpper().
    // Eight Longs of four bytes each make a text of 64 digits.
    EXPECT_EQ(stored, QStringList{QString::fromLatin1(DvD20::TaskSettingsBytes::ToBytes(expected).toHex().toUpper())});
    // The medium has no survey part, yet its sub-folder is there: the folders of a new task do not
    // depend on which parts were found.
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/SURVEY/YOUCHI/OTHRS")).isDir());
}

// Two of the five missing parts have a folder name in the index, so two prompts are expected,
// report before geology. No answer is queued, so both are ignored and the run still succeeds.
TEST_F(DeliveryRun, OnlyThePartsTheIndexNamesAFolderForAreAskedFor) {
    Xml(QStringLiteral("m/INDEX_D.XML"),
        QStringLiteral("<gyomudata DTD_version=\"03\"><基礎情報><メディア番号>1</メディア番号>"
                       "<メディア総枚数>1</メディア総枚数><報告書フォルダ名>REPORT</報告書フォルダ名>"
                       "<地質データフォルダ名>BORING</地質データフォルダ名></基礎情報>"
                       "<業務件名等><業務名称>業務A</業務名称></業務件名等></gyomudata>"));
    ASSERT_TRUE(Run(temp + QStringLiteral("/m")));
    // An ASSERT, because the lines below index into the list and would read past its end if a
    // prompt were missing.
    ASSERT_EQ(prompts.asked.size(), 2);
    EXPECT_TRUE(prompts.asked[0].ImportLayout);
    EXPECT_TRUE(prompts.asked[0].Message.contains(QStringLiteral("REPORT/REPORT.XML")));
    EXPECT_TRUE(prompts.asked[1].Message.contains(QStringLiteral("BORING/BORING.XML")));
    // Every missing part is still named in the findings.
    EXPECT_EQ(Findings().size(), 5);
}

// The case of the letters counts: with edition 03, INDEX_ED.XML gives 5 while index_ed.xml gives
// 4, the code that INDEX_D.XML of edition 03 also gets. Editions 02 and 01 of INDEX_D.XML share
// the code 1.
TEST_F(DeliveryRun, IndexEditionCodeFollowsTheExactFileName) {
    struct Case {
        const char* file;
        const char* version;
        qint32 indexD;
    } cases[] = {
        {"INDEX_ED.XML", "03", 5}, {"index_ed.xml", "03", 4}, {"INDEX_D.XML", "02", 1}, {"INDEX_D.XML", "01", 1}};
    int n = 0;
    for (const Case& c : cases) {
        const QString folder = QStringLiteral("e%1").arg(++n);
        // Each case has its own medium (e1 to e4) and its own task (t1 to t4). The two names that
        // differ only in case thus never meet in one folder, and no run finds its target filled by
        // the run before.
        Xml(folder + QLatin1Char('/') + QLatin1String(c.file),
            QStringLiteral("<gyomudata DTD_version=\"%1\"/>").arg(QLatin1String(c.version)));
        // No owner is set here, unlike in Run: an import must also work without anyone to report
        // to.
        CImportXML one;
        one.SetINDEXDFileName(QLatin1String(c.file));
        one.SetMediaDir(temp + QLatin1Char('/') + folder);
        one.SetSaveFolder(temp + QStringLiteral("/t") + QString::number(n));
        ASSERT_TRUE(one.ImportXML()) << c.file;
        EXPECT_EQ(one.Standards().IndexD, c.indexD) << c.file << " " << c.version;
    }
}

TEST_F(DeliveryRun, ReportAndDrawingPartsAreReadAndTheirFilesCopied) {
    const QString m = QStringLiteral("m");
    Index03(m);
    Xml(m + QStringLiteral("/REPORT/REPORT.XML"),
        kReport03.arg(ReportBlock(QStringLiteral("R1"), QStringLiteral("REP01.PDF"))));
    File(m + QStringLiteral("/REPORT/REP01.PDF"), "pdf");
    Xml(m + QStringLiteral("/DRAWING/DRAWING.XML"),
        QStringLiteral(
            "<drawingdata DTD_version=\"03\"><図面情報><図面名>D1</図面名><図面ファイル名>D0001.P21</図面ファイル名>"
            "<格納サブフォルダ>SUB</格納サブフォルダ></図面情報></drawingdata>"));
    File(m + QStringLiteral("/DRAWING/SUB/D0001.P21"), "p21");
    // No drawing row names this file. It is expected in the task because it shares the base name
    // D0001 and the sub-folder with the listed D0001.P21.
    File(m + QStringLiteral("/DRAWING/SUB/D0001.TIF"), "tif");
    ASSERT_TRUE(Run(temp + QLatin1Char('/') + m));
    EXPECT_EQ(Rows(target, QStringLiteral("SELECT ReportID, Reportname, reportfilename FROM tREPORT")),
              QStringList{QStringLiteral("1|R1|REP01.PDF")});
    EXPECT_EQ(Rows(target, QStringLiteral("SELECT zumenid, ZumenFileName, SubFolder FROM tDRAWING")),
              QStringList{QStringLiteral("1|D0001.P21|SUB")});
    const QStringList tree = Tree(target);
    EXPECT_TRUE(tree.contains(QStringLiteral("REPORT/REP01.PDF")));
    // The files lie in SUB on the medium but directly in DRAWING in the task; the sub-folder lives
    // on only in the SubFolder column of the row.
    EXPECT_TRUE(tree.contains(QStringLiteral("DRAWING/D0001.P21")));
    EXPECT_TRUE(tree.contains(QStringLiteral("DRAWING/D0001.TIF")));
    EXPECT_EQ(run.Standards().Drawing, 5);
}

TEST_F(DeliveryRun, AnUnreadablePartFailsTheRunWithAFindingAndLeavesNoTask) {
    // In the first case the wrong end tag stands on the third line, after the declaration and the
    // root, which is where the finding has to point. In the second the report is readable and the
    // drawing list fails after it, so the run must also undo a part it had already read.
    const struct {
        const char* report;
        const char* drawing;
        QString finding;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<reportdata>\n<a></b>\n", nullptr,
         QStringLiteral("報告書管理ファイル[REPORT.XML]を読み込めませんでした。(3行目: ")},
        {"<?xml version=\"1.0\"?>\n<reportdata DTD_version=\"03\"/>\n", "<drawingdata DTD_version=\"01\"/>",
         QStringLiteral("図面管理ファイル[DRAWING.XML]を読み込めませんでした。")},
    };
    for (const auto& c : cases) {
        QDir(temp + QStringLiteral("/m")).removeRecursively();
        Index03(QStringLiteral("m"));
        // Written with File and not Xml, because these texts bring their own declaration and Xml
        // would put a second one before it.
        File(QStringLiteral("m/REPORT/REPORT.XML"), c.report);
        if (c.drawing)
            Xml(QStringLiteral("m/DRAWING/DRAWING.XML"), QString::fromUtf8(c.drawing));
        EXPECT_FALSE(Run(temp + QStringLiteral("/m")));
        const QStringList findings = Findings();
        // The finding that ended the run is the last one. It is compared by its beginning because
        // the first case goes on with the parser's own wording after the line number.
        EXPECT_TRUE(!findings.isEmpty() && findings.last().startsWith(c.finding)) << qPrintable(findings.join('\n'));
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/design.dt")));
    }
}

TEST_F(DeliveryRun, HostileNamesAreNeitherCopiedNorLookedForAndEachGivesOneFinding) {
    const QString m = QStringLiteral("m");
    Index03(m);
    File(QStringLiteral("secret.txt"), "secret");
    File(m + QStringLiteral("/REPORT/A.PDF"), "a");
    // LINK.PDF is a harmless name, so a check of the text alone would let it pass. Only following
    // the link shows that the file lies outside the medium.
    ASSERT_TRUE(QFile::link(temp + QStringLiteral("/secret.txt"), temp + QStringLiteral("/m/REPORT/LINK.PDF")));
    // Five rows and one file to copy: two names climb out with "..", one is the link, and A.PDF is
    // listed twice. Seen from the task's REPORT folder, ../design.dt would be the task's own
    // database.
    Xml(m + QStringLiteral("/REPORT/REPORT.XML"),
        kReport03.arg(ReportBlock(QStringLiteral("out"), QStringLiteral("../../secret.txt")) +
                      ReportBlock(QStringLiteral("link"), QStringLiteral("LINK.PDF")) +
                      ReportBlock(QStringLiteral("a"), QStringLiteral("A.PDF")) +
                      ReportBlock(QStringLiteral("again"), QStringLiteral("A.PDF")) +
                      ReportBlock(QStringLiteral("db"), QStringLiteral("../design.dt"))));
    // Two drawings of one name in two sub-folders: the second gets a stored name of its own.
    Xml(m + QStringLiteral("/DRAWING/DRAWING.XML"),
        QStringLiteral(
            "<drawingdata DTD_version=\"03\">"
            "<図面情報><図面ファイル名>X.DWG</図面ファイル名><格納サブフォルダ>S1</格納サブフォルダ></図面情報>"
            "<図面情報><図面ファイル名>X.DWG</図面ファイル名><格納サブフォルダ>S2</格納サブフォルダ></図面情報>"
            "</drawingdata>"));
    // The two drawings differ in content, so the test can later tell which of them was stored
    // under which name.
    File(m + QStringLiteral("/DRAWING/S1/X.DWG"), "one");
    File(m + QStringLiteral("/DRAWING/S2/X.DWG"), "two");
    // A photograph whose picture's name leads out of the medium is not stored; the other is whole.
    const QString photo =
        QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>%2</写真ファイル名>"
                       "<メディア番号>1</メディア番号></写真ファイル情報></写真情報>");
    // The inner texts are filled in steps: arg(1) replaces %1 with the serial number and the next
    // arg() the lowest place left, %2, with the file name. Only then does the joined text go into
    // the %1 of the root element.
    Xml(m + QStringLiteral("/PHOTO/PHOTO.XML"),
        QStringLiteral("<photodata DTD_version=\"04\">%1</photodata>")
            .arg(photo.arg(1).arg(QStringLiteral("../../secret.txt")) + photo.arg(2).arg(QStringLiteral("2.JPG"))));
    File(m + QStringLiteral("/PHOTO/PIC/2.JPG"), "picture");
    ASSERT_TRUE(Run(temp + QLatin1Char('/') + m));
    const QStringList findings = Findings();
    const QString outside =
        QStringLiteral("ファイル 'PHOTO/PIC/../../secret.txt' は提出データの外を指すため、コピーしませんでした。");
    // The first filter also catches the report's finding, which names a secret.txt too; the second
    // keeps the photograph's. The two parts differ in what they do: a photograph loses its whole
    // record, a report row stays without its file name.
    EXPECT_EQ(findings.filter(QStringLiteral("secret.txt")).filter(QStringLiteral("PHOTO/")),
              QStringList{outside + QStringLiteral("シリアル番号 1 の写真は読み込みませんでした。")})
        << findings.join(QLatin1Char('\n')).toStdString();
    {
        dao::Database db = dao::DBEngine::OpenDatabase(target + QStringLiteral("/photo.dt"), false, true);
        dao::Recordset rs =
            db.OpenRecordset(QStringLiteral("SELECT SerialNo, PicFileName FROM tPicInfo"), {}, dao::dbOpenSnapshot);
        ASSERT_TRUE(rs && !rs.Eof());
        // The medium's 2.JPG is stored as P0000002.JPG, and its serial number remains 2 although
        // photograph 1 was dropped: the records that are left are not numbered anew.
        EXPECT_EQ(rs.Value(0).toString() + QLatin1Char('|') + rs.Value(1).toString(), QStringLiteral("2|P0000002.JPG"));
        rs.MoveNext();
        EXPECT_TRUE(rs.Eof());
    }
    EXPECT_TRUE(findings.contains(QStringLiteral(
        "ファイル 'REPORT/../../secret.txt' "
        "は提出データの外を指すため、コピーしませんでした。このファイルの名前を業務データから除きました。")));
    EXPECT_TRUE(findings.contains(QStringLiteral(
        "ファイル 'REPORT/LINK.PDF' "
        "は提出データの外を指すため、コピーしませんでした。このファイルの名前を業務データから除きました。")));
    EXPECT_TRUE(findings.contains(QStringLiteral(
        "ファイル 'REPORT/../design.dt' "
        "は提出データの外を指すため、コピーしませんでした。このファイルの名前を業務データから除きました。")));
    // Two drawings of one name are no error and give no finding, since both are stored.
    EXPECT_EQ(findings.filter(QStringLiteral("X.DWG")), QStringList())
        << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(findings.filter(QStringLiteral("A.PDF")), QStringList());  // listed twice, copied once
    // The first drawing keeps its name and the second becomes X_2.DWG. Comparing the bytes shows
    // that the second neither replaced the first nor was taken for it.
    for (const auto& [stored, bytes] : {std::pair{"X.DWG", "one"}, std::pair{"X_2.DWG", "two"}}) {
        QFile copied(target + QStringLiteral("/DRAWING/") + QLatin1String(stored));
        ASSERT_TRUE(copied.open(QIODevice::ReadOnly)) << stored;
        EXPECT_EQ(copied.readAll(), QByteArray(bytes));
    }
    // ZumenFileName holds the name in the task and OutputFileName the name in the delivery, so the
    // second row is X_2.DWG in the one and still X.DWG in the other.
    EXPECT_EQ(Rows(target, QStringLiteral("SELECT ZumenFileName, OutputFileName FROM tDRAWING ORDER BY zumenid")),
              (QStringList{QStringLiteral("X.DWG|X.DWG"), QStringLiteral("X_2.DWG|X.DWG")}));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/REPORT/LINK.PDF")));
    // A name the run did not bring in is named by no row.
    EXPECT_EQ(Rows(target, QStringLiteral("SELECT reportname, reportfilename FROM tREPORT ORDER BY ReportID")),
              (QStringList{QStringLiteral("out|(null)"), QStringLiteral("link|(null)"), QStringLiteral("a|A.PDF"),
                           QStringLiteral("again|A.PDF"), QStringLiteral("db|(null)")}));
}

// A file of the medium that leads out of it through a link (a report file; the photo part's PIC
// folder, all its pictures) is asked about as a missing one is, before the run's task is whole: the
// file-confirmation box for the report, the disc prompt for the photographs. 中止 or キャンセル, then Yes,
// ends the run and leaves nothing of it; passed over, each is left out and named with why. (Before,
// nothing was asked.)
TEST_F(DeliveryRun, AFileThatLeadsOutOfTheMediumIsAskedAbout) {
    const QString m = temp + QStringLiteral("/m");
    Index03(QStringLiteral("m"));
    File(QStringLiteral("m/REPORT/A.PDF"), "a");
    // File returns the full path it wrote, which serves directly as the link's destination. The
    // folder mine lies beside m, not in it.
    ASSERT_TRUE(QFile::link(File(QStringLiteral("mine/R.PDF"), "mine"), m + QStringLiteral("/REPORT/LINK.PDF")));
    Xml(QStringLiteral("m/REPORT/REPORT.XML"),
        kReport03.arg(ReportBlock(QStringLiteral("a"), QStringLiteral("A.PDF")) +
                      ReportBlock(QStringLiteral("link"), QStringLiteral("LINK.PDF"))));
    Xml(QStringLiteral("m/PHOTO/PHOTO.XML"),
        QStringLiteral("<photodata DTD_version=\"04\"><写真情報><写真ファイル情報><シリアル番号>1</シリアル番号>"
                       "<写真ファイル名>1.JPG</写真ファイル名><メディア番号>1</メディア番号></写真ファイル情報>"
                       "</写真情報></photodata>"));
    File(QStringLiteral("mine/pic/1.JPG"), "one");
    // Here the folder is the link and 1.JPG inside it is an ordinary file, so looking at the
    // picture alone would not show that it lies outside the medium.
    ASSERT_TRUE(QFile::link(temp + QStringLiteral("/mine/pic"), m + QStringLiteral("/PHOTO/PIC")));
    QStringList asked;
    qint32 button = 3;  // 中止(&A)
    // The answerer holds button and asked by reference. Changing button between the runs is enough
    // to change the answer, without installing it again.
    frmConfirm::SetHeadlessAnswerer([&](const QString& message, qint32) {
        asked << message;
        return button;
    });
    const QString report = QStringLiteral("ファイル 'REPORT/LINK.PDF' は提出データの外を指すため、");
    // Hidden entries count too, so a leftover work file would be noticed. A target folder that
    // does not exist also gives an empty list and passes.
    const auto leftNothing = [&]() {
        return QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty();
    };
    // A run of its own each time.
    std::unique_ptr<CImportXML> one;
    const auto runOnce = [&]() {
        // The run is kept in one rather than in a local variable because its findings are read
        // after the call; the next call replaces it.
        one = std::make_unique<CImportXML>();
        one->SetOwner(&owner);
        one->SetINDEXDFileName(QStringLiteral("INDEX_D.XML"));
        one->SetMediaDir(m);
        one->SetSaveFolder(target);
        return one->ImportXML();
    };
    // The two ways of stopping are confirmed in different places: 中止 in the file box by a message
    // box, answered from this queue, and キャンセル at the disc prompt by the owner's cancel question,
    // answered from owner.answers.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    EXPECT_FALSE(runOnce());
    EXPECT_EQ(asked, QStringList{report + QStringLiteral("読み込めません。")});
    EXPECT_TRUE(leftNothing()) << "中止";

    // The report passed over, the photographs' disc cancelled.
    owner = RecordingImportOwner();
    button = 1;  // 無視(&I)
    ReplaceDiskAnswer cancel;
    cancel.Answer = ReplaceDiskAnswer::Cancel;
    prompts.answers = {cancel};
    owner.answers = {true};
    EXPECT_FALSE(runOnce());
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].Message.startsWith(QStringLiteral("'1 枚目' のディスクを挿入し")));
    EXPECT_TRUE(leftNothing()) << "キャンセル";

    // Both passed over: the rest is read.
    owner = RecordingImportOwner();
    // No new answers are needed: button is still 1, so the report is ignored, and the cancelled
    // run used up the only queued prompt answer, so the disc prompt falls back to AnswerIgnore.
    ASSERT_TRUE(runOnce()) << qPrintable(Texts(one->ErrorLogs()).join('\n'));
    const QStringList findings = Texts(one->ErrorLogs());
    EXPECT_TRUE(findings.contains(
        report + QStringLiteral("コピーしませんでした。このファイルの名前を業務データから除きました。")))
        << qPrintable(findings.join('\n'));
    EXPECT_TRUE(
        findings.contains(QStringLiteral("ファイル 'PHOTO/PIC/1.JPG' は提出データの外を指すため、コピーしませんで"
                                         "した。シリアル番号 1 の写真は読み込みませんでした。")))
        << qPrintable(findings.join('\n'));
    EXPECT_EQ(Rows(target, QStringLiteral("SELECT reportname, reportfilename FROM tREPORT ORDER BY ReportID")),
              (QStringList{QStringLiteral("a|A.PDF"), QStringLiteral("link|(null)")}));
}

TEST_F(DeliveryRun, ReportFilesWhoseNamesCollideGetStoredNamesOfTheirOwn) {
    const QString m = QStringLiteral("m");
    Index03(m);
    Xml(m + QStringLiteral("/REPORT/REPORT.XML"),
        kReport03.arg(ReportBlock(QStringLiteral("upper"), QStringLiteral("REPORT01.PDF")) +
                      ReportBlock(QStringLiteral("lower"), QStringLiteral("report01.pdf")) +
                      ReportBlock(QStringLiteral("again"), QStringLiteral("REPORT01.PDF"))));
    // These are two files only where the file system tells the cases apart; elsewhere the second
    // write would land in the first file. The task must keep them apart by name even so.
    File(m + QStringLiteral("/REPORT/REPORT01.PDF"), "upper");
    File(m + QStringLiteral("/REPORT/report01.pdf"), "lower");
    ASSERT_TRUE(Run(temp + QLatin1Char('/') + m));
    EXPECT_TRUE(Findings().filter(QStringLiteral("01")).isEmpty()) << qPrintable(Findings().join('\n'));
    const QStringList rows =
        Rows(target, QStringLiteral("SELECT Reportname, reportfilename FROM tREPORT ORDER BY ReportID"));
    ASSERT_EQ(rows.size(), 3);
    // Each row's stored file holds what its medium file held; rows naming one medium file share it.
    const QMap<QString, QByteArray> expected = {
        {QStringLiteral("upper"), "upper"}, {QStringLiteral("lower"), "lower"}, {QStringLiteral("again"), "upper"}};
    for (const QString& row : rows) {
        QFile stored(target + QStringLiteral("/REPORT/") + row.section(QLatin1Char('|'), 1));
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << qPrintable(row);
        EXPECT_EQ(stored.readAll(), expected.value(row.section(QLatin1Char('|'), 0, 0))) << qPrintable(row);
    }
    // Lower-cased before comparing: stored names that differ only in case would still be one file
    // on a file system that ignores case.
    EXPECT_NE(rows[0].section(QLatin1Char('|'), 1).toLower(), rows[1].section(QLatin1Char('|'), 1).toLower());
    // The first and third rows name the same medium file, so it is copied once and both rows carry
    // the same stored name.
    EXPECT_EQ(rows[0].section(QLatin1Char('|'), 1), rows[2].section(QLatin1Char('|'), 1));
}

// A management file of an edition no reader reads (a later guideline's) is refused naming the file,
// its edition and the last edition the program reads; the run fails and makes no task. (Before, it was
// refused with "…を読み込めませんでした。" and no reason.)
TEST_F(DeliveryRun, AManagementFileOfALaterEditionIsRefusedNamingItsEdition) {
    const struct {
        const char* file;
        const char* root;
        const char* said;
    } parts[] = {
        {"REPORT/REPORT.XML", "reportdata",
         "報告書管理ファイル[REPORT.XML]を読み込めませんでした。(DTD_version '04' の版は読み込めません。"
         "読み込める版は 03 までです)"},
        {"DRAWING/DRAWING.XML", "drawingdata",
         "図面管理ファイル[DRAWING.XML]を読み込めませんでした。(DTD_version '04' の版は読み込めません。"
         "読み込める版は 03 までです)"},
        {"SURVEY/SURVEY.XML", "SURVEY",
         "測量情報管理ファイル[SURVEY.XML]を読み込めませんでした。(DTD_version '04' の版は読み込めません。"
         "読み込める版は 02 までです)"},
    };
    int n = 0;
    for (const auto& p : parts) {
        SCOPED_TRACE(p.file);
        const QString medium = QStringLiteral("m%1").arg(++n);
        Index03(medium);
        Xml(medium + QLatin1Char('/') + QLatin1String(p.file),
            QStringLiteral("<%1 DTD_version=\"04\"/>").arg(QLatin1String(p.root)));
        CImportXML later;
        later.SetOwner(&owner);
        later.SetINDEXDFileName(QStringLiteral("INDEX_D.XML"));
        later.SetMediaDir(temp + QLatin1Char('/') + medium);
        // The cases share one target folder. That works because each run is refused and leaves no
        // design.dt behind for the next one to meet.
        later.SetSaveFolder(target);
        EXPECT_FALSE(later.ImportXML());
        // Looked up in the list, not compared with the whole of it: each medium holds a single
        // part, so the parts it lacks have findings as well.
        EXPECT_TRUE(Texts(later.ErrorLogs()).contains(QString::fromUtf8(p.said)))
            << qPrintable(Texts(later.ErrorLogs()).join(QLatin1Char('\n')));
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/design.dt")));
    }
}

// A photo index of an edition its reader does not read: every photograph would be lost, and the run
// must not end as if it were whole. The reader names the edition.
TEST_F(DeliveryRun, ARunThatImportedFewerPhotographsThanTheFileHoldsFails) {
    Index03(QStringLiteral("m"));
    // The place %1 occurs twice and one arg() call fills both: arg(2) gives serial number 2 and
    // the picture 2.JPG.
    const QString photo = QStringLiteral(
        "<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>%1.JPG</写真ファイル名>"
        "<メディア番号>1</メディア番号></写真ファイル情報></写真情報>");
    Xml(QStringLiteral("m/PHOTO/PHOTO.XML"),
        QStringLiteral("<photodata DTD_version=\"05\">%1</photodata>").arg(photo.arg(1) + photo.arg(2)));
    // Both pictures are on the medium, so a missing file cannot be what fails the run: the edition
    // is the one thing wrong.
    File(QStringLiteral("m/PHOTO/PIC/1.JPG"));
    File(QStringLiteral("m/PHOTO/PIC/2.JPG"));
    EXPECT_FALSE(Run(temp + QStringLiteral("/m")));
    EXPECT_TRUE(Findings().contains(QStringLiteral(
        "写真属性情報ファイル 'PHOTO.XML' を読み込めませんでした。 (DTD_version '05' の版は読み込めません。"
        "読み込める版は 04 までです)")))
        << Findings().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/design.dt")));
}

// The photo file is read by the reader the photo import chooses: one without DTD_version by the
// edition-01 reader, whose records then import; records of another edition's layout are refused
// whole, naming the element that tells it. An element an edition does not name costs no photograph.
TEST_F(DeliveryRun, ThePhotoFileIsReadByTheReaderOfItsEditionAsThePhotoImportReadsIt) {
    // In this layout the fields stand directly below 写真情報, while grouped puts them into 写真ファイル情報.
    // That inner element is how the edition-01 reader recognises records that are not its own. The
    // three places %1 share one value: arg(2) gives 2, 2.JPG and the title t2.
    const QString flat =
        QStringLiteral("<写真情報><シリアル番号>%1</シリアル番号><写真ファイル名>%1.JPG</写真ファイル名>"
                       "<メディア番号>1</メディア番号><写真タイトル>t%1</写真タイトル></写真情報>");
    const QString grouped = QStringLiteral(
        "<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>%1.JPG</写真ファイル名>"
        "<メディア番号>1</メディア番号></写真ファイル情報><提出頻度写真>0</提出頻度写真></写真情報>");
    const struct {
        const char* what;
        QString root;
        QString photo;
        int code;         // the photo edition recorded; 0: the file is refused
        QString finding;  // the reader's finding
    } cases[] = {
        {"01 without DTD_version", QStringLiteral("<photodata>"), flat, 1, QString()},
        {"01 labelled", QStringLiteral("<photodata DTD_version=\"01\">"), flat, 1, QString()},
        {"04 with an element it does not name", QStringLiteral("<photodata DTD_version=\"04\">"), grouped, 9,
         QStringLiteral("要素 'photodata/写真情報/提出頻度写真' は版 04 の要素ではないため、読み込みませんでした。")},
        {"03-shaped records without DTD_version", QStringLiteral("<photodata>"), grouped, 0,
         QStringLiteral("写真属性情報ファイル 'PHOTO.XML' を読み込めませんでした。 "
                        "(要素 'photodata/写真情報[1]/写真ファイル情報' は版 01 の要素ではありません)")},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString medium = QStringLiteral("m%1").arg(++i);
        Index03(medium);
        Xml(medium + QStringLiteral("/PHOTO/PHOTO.XML"),
            c.root + c.photo.arg(1) + c.photo.arg(2) + QStringLiteral("</photodata>"));
        File(medium + QStringLiteral("/PHOTO/PIC/1.JPG"));
        File(medium + QStringLiteral("/PHOTO/PIC/2.JPG"));
        const QString task = temp + QStringLiteral("/task%1").arg(i);
        CImportXML one;
        one.SetOwner(&owner);
        one.SetINDEXDFileName(QStringLiteral("INDEX_D.XML"));
        one.SetMediaDir(temp + QLatin1Char('/') + medium);
        one.SetSaveFolder(task);
        // A code of 0 in the table stands for a refused file, so the same field says whether the
        // run has to succeed.
        EXPECT_EQ(one.ImportXML(), c.code != 0);
        const QStringList findings = Texts(one.ErrorLogs());
        if (!c.finding.isEmpty()) {
            // Both photographs carry the unknown element, but the finding comes once and not once
            // per photograph: a large file does not flood the list.
            EXPECT_EQ(findings.count(c.finding), 1) << findings.join(QLatin1Char('\n')).toStdString();
        }
        if (c.code == 0) {
            EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/photo.dt")));
            continue;
        }
        EXPECT_EQ(one.Standards().Photo, c.code);
        dao::Database db = dao::DBEngine::OpenDatabase(task + QStringLiteral("/photo.dt"), false, true);
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM tPicInfo"), {}, dao::dbOpenSnapshot);
        // A query that cannot be opened gives -1, which matches no valid count, so the check fails
        // plainly instead of reading from an empty record set.
        EXPECT_EQ(rs ? rs.Value(0).toInt() : -1, 2);
        EXPECT_TRUE(Tree(task).contains(QStringLiteral("PHOTO/PIC/P0000002.JPG")));
    }
}

TEST_F(DeliveryRun, TargetOutsideTheTaskFolderIsRefused) {
    Index03(QStringLiteral("m"));
    File(QStringLiteral("m/REPORT/x.pdf"));
    CFiles files;
    auto out = files.Add();
    out->SrcFileName = QStringLiteral("/REPORT/x.pdf");
    // The text begins with the task folder, so comparing beginnings would accept it. Resolved, the
    // two ".." undo REPORT and the task folder itself, which leaves elsewhere.pdf directly in
    // temp.
    out->FileName = target + QStringLiteral("/REPORT/../../elsewhere.pdf");
    run.SetSaveFolder(target);
    QDir().mkpath(target);
    run.SetMediaDir(temp + QStringLiteral("/m"));
    // A refused target does not end the copying: the call succeeds and the file counts as left
    // out. The finding is read only after TakeOutLeftOut, the step that states what was left out.
    ASSERT_TRUE(run.CopyMediaFiles(files, 0, 100));
    dao::Database none;
    // The list was built by hand and no rows belong to it, so both databases are passed unopened;
    // the findings must be given all the same.
    ASSERT_TRUE(run.TakeOutLeftOut(none, none));
    EXPECT_EQ(Findings(),
              QStringList{QStringLiteral("ファイル '") + out->FileName +
                          QStringLiteral("' は業務データのフォルダの外を指すため、コピーしませんでした。")});
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("/elsewhere.pdf")));
}

TEST_F(DeliveryRun, ConfirmedCancelRemovesWhatTheRunWroteAndKeepsWhatWasThere) {
    Index03(QStringLiteral("m"));
    Xml(QStringLiteral("m/REPORT/REPORT.XML"),
        kReport03.arg(ReportBlock(QStringLiteral("R"), QStringLiteral("R.PDF"))));
    File(QStringLiteral("m/REPORT/R.PDF"));
    File(QStringLiteral("task/PHOTO/keep.jpg"), "mine");
    owner.cancelOn = QStringLiteral("図面管理ファイル");
    owner.answers = {true};
    EXPECT_FALSE(Run(temp + QStringLiteral("/m")));
    EXPECT_EQ(Tree(target), QStringList{QStringLiteral("PHOTO/keep.jpg")});
    // Tree lists files and would not show an empty folder, so the folders left in the task are
    // checked as well.
    EXPECT_EQ(QDir(target).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("PHOTO")});
}

TEST_F(DeliveryRun, CancelAnsweredNoGoesOn) {
    Index03(QStringLiteral("m"));
    // The owner sets its cancel mark when this status appears and clears cancelOn with it, so the
    // mark is set once even if later statuses hold the same text.
    owner.cancelOn = QStringLiteral("図面管理ファイル");
    owner.answers = {false};
    EXPECT_TRUE(Run(temp + QStringLiteral("/m")));
    EXPECT_EQ(owner.questions, 1);
    // QuestionCancel clears the mark before it looks at the answer. After a No the run therefore
    // goes on without being stopped or asked again for the same press.
    EXPECT_FALSE(owner.canceled);
}

TEST_F(DeliveryRun, DiskFoldersOnAFixedDiskAreFoundWithoutAPromptAndOnlyThoseThatExist) {
    // The index announces a billion media: one listing of the parent finds the two that exist.
    Index03(QStringLiteral("d/DISK1"), 1, 1000000000);
    // Written in small letters beside DISK1 in capitals: the folders of the other media are
    // matched without regard to case.
    Index03(QStringLiteral("d/disk2"), 2, 1000000000);
    Xml(QStringLiteral("d/DISK1/REPORT/REPORT.XML"),
        kReport03.arg(ReportBlock(QStringLiteral("1"), QStringLiteral("ONE.PDF")) +
                      ReportBlock(QStringLiteral("2"), QStringLiteral("TWO.PDF"))));
    File(QStringLiteral("d/DISK1/REPORT/ONE.PDF"));
    File(QStringLiteral("d/disk2/REPORT/TWO.PDF"));
    // Starts like the folder of a third medium but has a letter after the number, so it must not
    // be counted; the count stays at 2.
    QDir().mkpath(temp + QStringLiteral("/d/DISK3x"));
    ASSERT_TRUE(Run(temp + QStringLiteral("/d/DISK1")));
    EXPECT_EQ(run.MediaDirCount(), 2);
    // Media are addressed by their number, from 1, so item 2 is the second medium. Its path keeps
    // the spelling found on disk.
    EXPECT_EQ(run.MediaDirItem(2), temp + QStringLiteral("/d/disk2"));
    const QStringList tree = Tree(target);
    EXPECT_TRUE(tree.contains(QStringLiteral("REPORT/ONE.PDF")));
    EXPECT_TRUE(tree.contains(QStringLiteral("REPORT/TWO.PDF")));
    // Other prompts would not matter here. What counts is that TWO.PDF, which lies on the second
    // medium only, was found without asking.
    for (const auto& r : prompts.asked)
        EXPECT_FALSE(r.Message.contains(QStringLiteral("REPORT/TWO.PDF")));
}

TEST_F(DeliveryRun, RemovableMediaPromptAndTheChosenFolderIsCutBackToTheMedium) {
    // Set on the class and not on one run, so it holds for each CImportXML that asks for a drive
    // type until another probe is set.
    CImportXML::SetDriveTypeProbe([](const QString&) { return 1; });
    Index03(QStringLiteral("a"), 1, 2);
    Index03(QStringLiteral("b"), 2, 2);
    Xml(QStringLiteral("a/REPORT/REPORT.XML"),
        kReport03.arg(ReportBlock(QStringLiteral("2"), QStringLiteral("TWO.PDF"))));
    File(QStringLiteral("b/REPORT/TWO.PDF"), "two");
    // The report part is found on a; its file is asked for, and the user points at b's REPORT.
    prompts.answers = {Resume(temp + QStringLiteral("/b/REPORT/"))};
    // This is the name the index of a newly chosen medium is compared with. Medium b carries the
    // default name of Index03, 業務A, so it fits and the run goes on with it.
    run.SetGyomuName(QStringLiteral("業務A"));
    ASSERT_TRUE(Run(temp + QStringLiteral("/a")));
    ASSERT_FALSE(prompts.asked.isEmpty());
    EXPECT_EQ(prompts.asked.first().Message,
              QStringLiteral("ファイル 'REPORT/TWO.PDF' が見つかりません。\r\nメディアを交換するかまたは場所を指定し "
                             "[続行] を選択して下さい。\r\n"
                             "このファイルを読み込まない場合は [無視] を選択してください。"));
    EXPECT_TRUE(Tree(target).contains(QStringLiteral("REPORT/TWO.PDF")));
    // The number follows the medium in hand: after the change it is the 2 from the index of b, not
    // the 1 the run started with.
    EXPECT_EQ(run.MediaNo(), QStringLiteral("2"));
}

TEST_F(DeliveryRun, AnotherBusinessOnTheChosenMediumAsksAndYesUsesItAnyway) {
    CImportXML::SetDriveTypeProbe([](const QString&) { return 4; });
    Index03(QStringLiteral("a"), 1, 2);
    // The only difference from a fitting second medium is the business name, so it alone must
    // bring up the question.
    Index03(QStringLiteral("b"), 2, 2, QStringLiteral("別の業務"));
    Xml(QStringLiteral("a/REPORT/REPORT.XML"),
        kReport03.arg(ReportBlock(QStringLiteral("2"), QStringLiteral("TWO.PDF"))));
    File(QStringLiteral("b/REPORT/TWO.PDF"));
    prompts.answers = {Resume(temp + QStringLiteral("/b"))};
    run.SetGyomuName(QStringLiteral("業務A"));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    ASSERT_TRUE(Run(temp + QStringLiteral("/a")));
    // Asked exactly once: after Yes the medium is used and not questioned again about the same
    // difference.
    EXPECT_TRUE(
        DvTest::ShownMessages().filter(QStringLiteral("の内容が現在読み込み中のデータと一致していません。")).size() ==
        1);
    EXPECT_TRUE(Tree(target).contains(QStringLiteral("REPORT/TWO.PDF")));
}

// A copy that fails for another reason than a file in its way (here a file where its folder is to
// be) and that the user passes over is left out: the run goes on, and once the part's rows are dealt
// with each file is said once, with the file that failed and the system's reason, whether its box
// was answered or "ignore all" had been given. (Before, the run ended.)
TEST_F(DeliveryRun, AFailedCopyPassedOverIsLeftOutAndTheRunGoesOn) {
    QDir().mkpath(target);
    // Both copies need task/blocked as a folder. As it is a file, the folder cannot be made, and
    // the system reports ENOTDIR for A and B alike.
    File(QStringLiteral("task/blocked"), "a file where a folder is needed");
    File(QStringLiteral("m/A"));
    File(QStringLiteral("m/B"));
    run.SetSaveFolder(target);
    run.SetMediaDir(temp + QStringLiteral("/m"));
    CFiles files;
    for (const char* name : {"A", "B"}) {
        auto f = files.Add();
        f->SrcFileName = QStringLiteral("/") + QLatin1String(name);
        f->FileName = target + QStringLiteral("/blocked/") + QLatin1String(name);
    }
    int boxes = 0;
    frmConfirm::SetHeadlessAnswerer([&](const QString&, qint32) {
        ++boxes;
        return 0;  // すべて無視(&Y)
    });
    EXPECT_TRUE(run.CopyMediaFiles(files, 0, 100));
    // Two copies fail but one box is shown: the answer 0 to the first, ignore all, also decides
    // the second.
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(Findings().isEmpty()) << "said with what was done with the rows";
    dao::Database none;
    ASSERT_TRUE(run.TakeOutLeftOut(none, none));
    // The reason is taken from strerror, so the test does not depend on the system's wording or
    // language. The path in it is the obstacle, task/blocked, not the file that was to be copied.
    const QString blocked = QStringLiteral("のコピーに失敗しました。(") + target + QStringLiteral("/blocked: ") +
                            QString::fromLocal8Bit(std::strerror(ENOTDIR)) + QLatin1Char(')');
    EXPECT_EQ(Findings(),
              (QStringList{QStringLiteral("ファイル 'A' ") + blocked, QStringLiteral("ファイル 'B' ") + blocked}));
}

TEST_F(DeliveryRun, ReadOnlySourceGivesAWritableCopyWithItsModificationTime) {
    Index03(QStringLiteral("m"));
    const QString source = File(QStringLiteral("m/REPORT/R.PDF"), "r");
    // A copy that took over the permissions of its source could not be written to in the task, as
    // happens with files from a write-protected medium.
    QFile(source).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    Xml(QStringLiteral("m/REPORT/REPORT.XML"),
        kReport03.arg(ReportBlock(QStringLiteral("R"), QStringLiteral("R.PDF"))));
    ASSERT_TRUE(Run(temp + QStringLiteral("/m")));
    const QFileInfo copied(target + QStringLiteral("/REPORT/R.PDF"));
    EXPECT_TRUE(copied.permissions() & QFileDevice::WriteOwner);
    EXPECT_EQ(copied.lastModified(), QFileInfo(source).lastModified());
}

namespace {

// A photograph reader standing in for the photo import's: it lists what the test gives it.
class FakePhotoReader : public ImportReader {
    Q_OBJECT
public:
    // The factory creates the reader inside the run, so a test has no object to hand its list to
    // and leaves it here instead. The list lives as long as the program: a test has to clear it
    // before filling it.
    static CFiles& Listed() {
        static CFiles files;
        return files;
    }
    bool ImportXML() override {
        // Entries are copied one by one into the reader's own list, so whatever the run does to
        // that list leaves the test's entries as they were.
        for (const auto& f : Listed())
            m_files.Add()->operator=(*f);
        return true;
    }
    CFiles& Files() override { return m_files; }
    qint32 StartMediaNo() const override { return 1; }
    qint32 EndMediaNo() const override { return 2; }

private:
    CFiles m_files;
};

}  // namespace

TEST_F(DeliveryRun, PhotographsOfMediumTwoAreFoundThroughTheDiskRule) {
    // The DTD_version 03 in the photograph file below is what makes the run ask the factory for
    // this name and so get the fake reader.
    ComponentFactory::Register(QStringLiteral("DvXMLD2.CImportXMLPHOTO_03"), [] { return new FakePhotoReader; });
    Index03(QStringLiteral("d/DISK1"), 1, 2);
    Xml(QStringLiteral("d/DISK1/PHOTO/PHOTO.XML"), QStringLiteral("<photodata DTD_version=\"03\"/>"));
    File(QStringLiteral("d/DISK1/PHOTO/PIC/P1.JPG"), "1");
    // DISK2 holds nothing but this picture, not even an index: its name beside DISK1 is enough for
    // it to be taken as the second medium.
    File(QStringLiteral("d/DISK2/PHOTO/PIC/P2.JPG"), "2");
    FakePhotoReader::Listed().Clear();
    // P3.JPG is listed for medium 1 and missing there: the box and the finding name it by its path on the medium.
    for (const auto& [name, medium] : {std::pair{"P1.JPG", 1}, std::pair{"P2.JPG", 2}, std::pair{"P3.JPG", 1}}) {
        auto f = FakePhotoReader::Listed().Add();
        // The source path starts below the PHOTO folder of the medium, so /PIC/P2.JPG of medium 2
        // is d/DISK2/PHOTO/PIC/P2.JPG.
        f->SrcFileName = QStringLiteral("/PIC/") + QLatin1String(name);
        f->FileName = QStringLiteral("/PHOTO/PIC/") + QLatin1String(name);  // below the photo database's folder
        f->MediaNo = medium;
    }
    QStringList boxes;
    frmConfirm::SetHeadlessAnswerer([&](const QString& message, qint32) {
        boxes << message;
        return 1;  // 無視(&I)
    });
    const bool ok = Run(temp + QStringLiteral("/d/DISK1"));
    // One box for three photographs: P1.JPG is on the first medium, P2.JPG is found on DISK2
    // unasked, and only P3.JPG is missing.
    EXPECT_EQ(boxes, QStringList{QStringLiteral("ファイル 'PHOTO/PIC/P3.JPG' が見つかりません。")});
    EXPECT_EQ(Findings().filter(QStringLiteral("P3.JPG")),
              QStringList{QStringLiteral("ファイル PHOTO/PIC/P3.JPG は見つかりませんでした。")});
    // Comes before ASSERT_TRUE(ok), which leaves the test at once when it fails; the fake would
    // then stay registered for the tests that follow.
    ComponentFactory::Unregister(QStringLiteral("DvXMLD2.CImportXMLPHOTO_03"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(run.Standards().Photo, 5);
    const QStringList tree = Tree(target);
    EXPECT_TRUE(tree.contains(QStringLiteral("PHOTO/PIC/P1.JPG")));
    EXPECT_TRUE(tree.contains(QStringLiteral("PHOTO/PIC/P2.JPG")));
}

// On disk, a sibling DISK2 whose PHOTO leads into the new task's own photo folder is not taken for the
// second disc: the run would read back the pictures it has just copied. The disc is asked for
// instead, and passed over its photograph is left out. (Before, the task's own picture was copied in
// again as the second disc's.)
TEST_F(DeliveryRun, ADiskSiblingThatLeadsIntoTheTaskIsNoMedium) {
    ComponentFactory::Register(QStringLiteral("DvXMLD2.CImportXMLPHOTO_03"), [] { return new FakePhotoReader; });
    Index03(QStringLiteral("d/DISK1"), 1, 2);
    Xml(QStringLiteral("d/DISK1/PHOTO/PHOTO.XML"), QStringLiteral("<photodata DTD_version=\"03\"/>"));
    File(QStringLiteral("d/DISK1/PHOTO/PIC/P1.JPG"), "1");
    QDir().mkpath(temp + QStringLiteral("/d/DISK2"));
    // At this point the run has not yet made the task's PHOTO folder, so the link leads nowhere.
    // It comes to life during the run, when the first medium's picture is copied.
    ASSERT_TRUE(QFile::link(target + QStringLiteral("/PHOTO"), temp + QStringLiteral("/d/DISK2/PHOTO")));
    FakePhotoReader::Listed().Clear();
    // The first disc's picture is stored as Q.JPG, the name the second disc's picture has.
    for (const auto& [source, stored, medium] : {std::tuple{"P1.JPG", "Q.JPG", 1}, std::tuple{"Q.JPG", "P9.JPG", 2}}) {
        // After the first medium, Q.JPG lies in the task. Through the link it would also appear as
        // DISK2/PHOTO/PIC/Q.JPG, just what the second entry looks for, and taking it would create
        // P9.JPG.
        auto f = FakePhotoReader::Listed().Add();
        f->SrcFileName = QStringLiteral("/PIC/") + QLatin1String(source);
        f->FileName = QStringLiteral("/PHOTO/PIC/") + QLatin1String(stored);
        f->MediaNo = medium;
    }
    const bool ok = Run(temp + QStringLiteral("/d/DISK1"));
    ComponentFactory::Unregister(QStringLiteral("DvXMLD2.CImportXMLPHOTO_03"));
    ASSERT_TRUE(ok) << Findings().join(QLatin1Char('\n')).toStdString();
    // The prompt finds no queued answer and is ignored, so P9.JPG is left out while the run still
    // succeeds.
    EXPECT_EQ(prompts.asked.size(), 1);
    const QStringList tree = Tree(target);
    EXPECT_TRUE(tree.contains(QStringLiteral("PHOTO/PIC/Q.JPG")));
    EXPECT_FALSE(tree.contains(QStringLiteral("PHOTO/PIC/P9.JPG")));
}

// A delivery's photographs without a medium number are brought in from the medium the run read the
// photograph file from: on a divided delivery on disk beside those of the second disc, with no
// prompt; a picture missing there is asked about, and on 無視 its photograph is left out, named.
// (Before, each such photograph was left out without a look.)
TEST_F(DeliveryRun, PhotographsWithoutAMediumNumberComeFromTheMediumInHand) {
    Index03(QStringLiteral("d/DISK1"), 1, 2);
    const QString photo =
        QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>%2</写真ファイル名>"
                       "%3</写真ファイル情報></写真情報>");
    const QString second = QStringLiteral("<メディア番号>2</メディア番号>");
    // The last place, %3, takes the medium number element or an empty text. Photographs 1 and 3
    // thus have none, and photograph 2 names medium 2.
    Xml(QStringLiteral("d/DISK1/PHOTO/PHOTO.XML"), QStringLiteral("<photodata DTD_version=\"04\">%1</photodata>")
                                                       .arg(photo.arg(1).arg(QStringLiteral("A.JPG"), QString()) +
                                                            photo.arg(2).arg(QStringLiteral("B.JPG"), second) +
                                                            photo.arg(3).arg(QStringLiteral("C.JPG"), QString())));
    // A.JPG is on the first medium and B.JPG on the second; C.JPG is on neither, so it is the one
    // picture that has to be asked about.
    File(QStringLiteral("d/DISK1/PHOTO/PIC/A.JPG"), "a");
    File(QStringLiteral("d/DISK2/PHOTO/PIC/B.JPG"), "b");
    QStringList boxes;
    frmConfirm::SetHeadlessAnswerer([&](const QString& message, qint32) {
        boxes << message;
        return 1;  // 無視(&I)
    });
    ASSERT_TRUE(Run(temp + QStringLiteral("/d/DISK1"))) << Findings().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_EQ(boxes, QStringList{QStringLiteral("ファイル 'PHOTO/PIC/C.JPG' が見つかりません。")});
    EXPECT_EQ(Findings().filter(QStringLiteral(".JPG")),
              QStringList{QStringLiteral("ファイル PHOTO/PIC/C.JPG は見つかりませんでした。"
                                         "シリアル番号 3 の写真は読み込みませんでした。")});
    QStringList rows;
    {
        dao::Database db = dao::DBEngine::OpenDatabase(target + QStringLiteral("/photo.dt"), false, true);
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT SerialNo, PicFileName FROM tPicInfo ORDER BY 1"),
                                             {}, dao::dbOpenSnapshot);
        // If the query cannot be opened the loop does not start, rows stays empty and the
        // comparison below fails.
        for (; rs && !rs.Eof(); rs.MoveNext())
            rows << rs.Value(0).toString() + QLatin1Char('|') + rs.Value(1).toString();
    }
    // Picture names follow the serial numbers, so A.JPG becomes P0000001.JPG and B.JPG
    // P0000002.JPG. Photograph 3 has no row and, as checked below, no file either.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1|P0000001.JPG"), QStringLiteral("2|P0000002.JPG")}));
    const QStringList tree = Tree(target);
    EXPECT_TRUE(tree.contains(QStringLiteral("PHOTO/PIC/P0000001.JPG")));
    EXPECT_TRUE(tree.contains(QStringLiteral("PHOTO/PIC/P0000002.JPG")));
    EXPECT_FALSE(tree.contains(QStringLiteral("PHOTO/PIC/P0000003.JPG")));
}

// The file holds no photograph, so none can be lost and the run succeeds. The edition is still
// recorded and the photograph database still made.
TEST_F(DeliveryRun, PhotographPartWithoutAReaderIsSkippedButItsEditionRecorded) {
    Index03(QStringLiteral("m"));
    Xml(QStringLiteral("m/PHOTO/PHOTO.XML"), QStringLiteral("<photodata DTD_version=\"04\"/>"));
    ASSERT_TRUE(Run(temp + QStringLiteral("/m")));
    EXPECT_EQ(run.Standards().Photo, 9);
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/photo.dt")).isFile());
}

// The photograph file is looked at a record at a time before its reader runs (it may hold a
// million photographs): its edition and guideline, and for a file that does not read the finding
// with the parser's reason and line, all as a load of the whole file gives them.
TEST_F(DeliveryRun, ThePhotographFileIsLookedAtAsALoadWouldSeeIt) {
    // The first two cases have the same DTD_version and differ in the guideline: 200601-01 gives 9
    // and 200406-01 gives 5. The second has two 基礎情報 blocks and expects 5, so the first block
    // decides. In the third, the root is closed while 基礎情報 is still open.
    const struct {
        const char* body;
        int photo;  // the edition recorded; 0: the file does not read
    } cases[] = {
        {"<photodata DTD_version=\"03\"><基礎情報><適用要領基準>土木200601-01</適用要領基準></基礎情報></photodata>",
         9},
        {"<photodata DTD_version=\"03\"><ソフトメーカ用TAG/><基礎情報><適用要領基準>土木200406-01</適用要領基準>"
         "</基礎情報>"
         "<基礎情報><適用要領基準>土木200601-01</適用要領基準></基礎情報></photodata>",
         5},
        {"<photodata DTD_version=\"03\">\n<基礎情報>\n</photodata>\n", 0},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const QString medium = temp + QStringLiteral("/m%1").arg(++i);
        Index03(QStringLiteral("m%1").arg(i));
        const QString file = Xml(QStringLiteral("m%1/PHOTO/PHOTO.XML").arg(i), QString::fromUtf8(c.body));
        CImportXML one;
        one.SetOwner(&owner);
        one.SetINDEXDFileName(QStringLiteral("INDEX_D.XML"));
        one.SetMediaDir(medium);
        one.SetSaveFolder(temp + QStringLiteral("/task%1").arg(i));
        EXPECT_EQ(one.ImportXML(), c.photo != 0);
        if (c.photo != 0) {
            EXPECT_EQ(one.Standards().Photo, c.photo);
            continue;
        }
        DvXml::Document doc;
        // Loading the whole file is the yardstick: it has to fail as well, and its line and reason
        // form the expected finding. The parser's wording is therefore not written into the test.
        ASSERT_FALSE(doc.load(file));
        const QStringList findings = Texts(one.ErrorLogs());
        ASSERT_FALSE(findings.isEmpty());
        EXPECT_EQ(findings.last(), QStringLiteral("写真属性情報ファイル[PHOTO.XML]を読み込めませんでした。(%1行目: %2)")
                                       .arg(doc.parseError().line)
                                       .arg(doc.parseError().reason));
    }
}

#include "test_delivery.moc"
