// A delivery or geology import never reads from a folder it writes: a geology replace whose medium
// is the task's own BORING folder (or reached through a link to the task, or lies in a work folder of
// a swap) is refused by the test driver, the wizard and the run alike before anything is touched, and
// so is a folder the user gives in the disc prompt inside the folder the run writes. A file that
// stands in the way of a copy ends the run, which leaves the file as it is and nothing of its own.
#include "tests/import/GeologyTestEnv.h"

#include "datacheck/engine/mdlAppCommon.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FileDialogs.h"
#include "tests/support/TestSupport.h"
#include "xmltools/import/CImportBORINGXML.h"
#include "xmltools/import/frmImportBORING.h"
#include "xmltools/import/frmImportXML.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace DvXMLD2;
using DvDCD2::mdlAppCommon::ReplaceDiskAnswer;
using DvDCD2::mdlAppCommon::ReplaceDiskRequest;

namespace {

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString InTheWayReason() { return QString::fromLocal8Bit(std::strerror(EEXIST)); }

// The refusal of a source inside the folder written, as it names the two.
QString Inside(const QString& source, const QString& written) {
    return QStringLiteral("読み込み元の '") + source + QStringLiteral("' は保存先の '") + written +
           QStringLiteral("' の中にあるため、読み込めません。読み込み元を保存先の外に移してから読み込んでください。");
}

class OwnSource : public GeologyTest {
protected:
    void SetUp() override {
        GeologyTest::SetUp();
        CloseTaskDatabase();
        DvTest::RestoreProgramFolder();  // the tool reads the build's program folder
    }
    // A delivered geology part in folder (relative to TempDir): BORING.XML naming one boring with its
    // exchange file and log, both there.
    void GeologyPart(const QString& folder) {
        BoringXml(folder + QStringLiteral("/BORING.XML"), QStringLiteral("1.40"),
                  QStringLiteral("<ボーリング情報><ボーリング名>B</ボーリング名><ボーリング交換用データ><ボーリング"
                                 "交換用データファイル名>BED0001.XML</ボーリング交換用データファイル名></ボーリング交"
                                 "換用データ><電子柱状図><電子柱状図ファイル名>L1.PDF</電子柱状図ファイル名></電子柱"
                                 "状図></ボーリング情報>"));
        Xml(folder + QStringLiteral("/DATA/BED0001.XML"),
            QStringLiteral("<ボーリング情報><標題情報><調査基本情報><ボーリング名>B</ボーリング名></調査基本情報>"
                           "</標題情報></ボーリング情報>"));
        File(folder + QStringLiteral("/LOG/L1.PDF"), "log");
    }
};

}  // namespace

// The task's BORING folder holds a delivered geology part the user copied in, and a note of theirs.
// A replace from it would move the medium to the trash with the folder it replaces: the test driver,
// the run itself and the wizard refuse it, naming both folders, and every byte of the task stays.
// So does a replace from it reached through a link to the task, into the task through a link, and
// from a medium in a work folder a dead swap left (which the next run would remove).
TEST_F(OwnSource, AGeologyReplaceFromTheTasksOwnBoringFolderIsRefusedAndKeepsEveryByte) {
    GeologyPart(QStringLiteral("task/BORING"));
    File(QStringLiteral("task/BORING/note.txt"), "the user's note");
    ASSERT_TRUE(QFile::link(task, temp + QStringLiteral("/link")));
    const QStringList before = DvTest::Snapshot(task);
    const QString boring = task + QStringLiteral("/BORING");
    const QString refusal = Inside(boring, boring);
    for (const auto& [source, target] : {std::pair{QStringLiteral("task/BORING/BORING.XML"), QStringLiteral("task")},
                                         std::pair{QStringLiteral("link/BORING/BORING.XML"), QStringLiteral("task")},
                                         std::pair{QStringLiteral("task/BORING/BORING.XML"), QStringLiteral("link")}}) {
        SCOPED_TRACE(qPrintable(source + QStringLiteral(" into ") + target));
        const DvTest::ToolRun run = DvTest::RunDvtool(
            {QStringLiteral("import"), QStringLiteral("boring"), source, target, QStringLiteral("--replace")});
        EXPECT_EQ(run.code, 1) << qPrintable(run.out + run.err);
        EXPECT_TRUE(run.err.contains(QStringLiteral("' は保存先の '"))) << qPrintable(run.err);
        EXPECT_EQ(DvTest::Snapshot(task), before);
    }

    CImportBORINGXML run;
    run.SetMediaDir(temp + QStringLiteral("/link/BORING"));
    run.SetSaveFolder(task);
    run.SetReadType(CImportBORINGXML::Replace);
    EXPECT_FALSE(run.ImportXML());
    EXPECT_EQ(Texts(run.ErrorLogs()), QStringList{Inside(temp + QStringLiteral("/link/BORING"), boring)});
    EXPECT_EQ(DvTest::Snapshot(task), before);

    frmImportBORING form;
    form.SetCurrentKojiFile(task + QStringLiteral("/design.dt"));
    form.show();
    const QString path = boring + QStringLiteral("/BORING.XML");
    ChooseSource(form, path);
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    ASSERT_EQ(form.Page(), 3);
    EXPECT_TRUE(form.optReplace->isChecked());
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    EXPECT_EQ(form.Page(), 3);
    EXPECT_EQ(DvTest::ShownMessages().last(), refusal);
    EXPECT_EQ(DvTest::Snapshot(task), before);

    // A medium in a dead swap's work folder.
    GeologyPart(QStringLiteral("task/.dvswap-dead/new/BORING"));
    const QStringList withDead = DvTest::Snapshot(task);
    const DvTest::ToolRun dead = DvTest::RunDvtool({QStringLiteral("import"), QStringLiteral("boring"),
                                                    QStringLiteral("task/.dvswap-dead/new/BORING/BORING.XML"),
                                                    QStringLiteral("task"), QStringLiteral("--replace")});
    EXPECT_EQ(dead.code, 1) << qPrintable(dead.out + dead.err);
    EXPECT_EQ(DvTest::Snapshot(task), withDead);
}

// A medium whose log folder is a link into the task's BORING folder leads into the folder the
// replace swaps: refused as well. The same medium with a folder of its own is read.
TEST_F(OwnSource, AMediumLeadingIntoTheReplacedFolderThroughALinkIsRefused) {
    GeologyPart(QStringLiteral("m/BORING"));
    File(QStringLiteral("task/BORING/LOG/L1.PDF"), "the task's log");
    ASSERT_TRUE(QDir(temp + QStringLiteral("/m/BORING/LOG")).removeRecursively());
    ASSERT_TRUE(QFile::link(task + QStringLiteral("/BORING/LOG"), temp + QStringLiteral("/m/BORING/LOG")));
    const QStringList before = DvTest::Snapshot(task);
    const DvTest::ToolRun run =
        DvTest::RunDvtool({QStringLiteral("import"), QStringLiteral("boring"), QStringLiteral("m/BORING/BORING.XML"),
                           QStringLiteral("task"), QStringLiteral("--replace")});
    EXPECT_EQ(run.code, 1) << qPrintable(run.out + run.err);
    EXPECT_TRUE(run.err.contains(Inside(temp + QStringLiteral("/m/BORING/LOG"), task + QStringLiteral("/BORING"))))
        << qPrintable(run.err);
    EXPECT_EQ(DvTest::Snapshot(task), before);

    ASSERT_TRUE(QFile::remove(temp + QStringLiteral("/m/BORING/LOG")));
    File(QStringLiteral("m/BORING/LOG/L1.PDF"), "log");
    const DvTest::ToolRun read =
        DvTest::RunDvtool({QStringLiteral("import"), QStringLiteral("boring"), QStringLiteral("m/BORING/BORING.XML"),
                           QStringLiteral("task"), QStringLiteral("--replace")});
    EXPECT_EQ(read.code, 0) << qPrintable(read.out + read.err);
    EXPECT_EQ(FileBytes(task + QStringLiteral("/BORING/LOG/L1.PDF")), QByteArray("log"));
}

// The disc prompt asks for the log the medium lacks; the user points at the task's own BORING folder,
// which the replace swaps: the folder is refused with a box naming both, the prompt comes again and
// the log passed over is said.
TEST_F(OwnSource, AFolderGivenInTheDiscPromptInsideTheReplacedFolderIsNotTaken) {
    GeologyPart(QStringLiteral("m/BORING"));
    QFile::remove(temp + QStringLiteral("/m/BORING/LOG/L1.PDF"));
    File(QStringLiteral("task/BORING/LOG/L1.PDF"), "the task's log");
    int prompts = 0;
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider([&](const ReplaceDiskRequest& request) {
        ReplaceDiskAnswer answer;
        answer.Answer = ReplaceDiskAnswer::Ignore;
        if (request.Message.contains(QStringLiteral("L1.PDF")) && prompts++ == 0) {
            answer.Answer = ReplaceDiskAnswer::Resume;
            answer.Path = task + QStringLiteral("/BORING/LOG");
        }
        return answer;
    });
    CImportBORINGXML run;
    run.SetMediaDir(temp + QStringLiteral("/m/BORING"));
    run.SetSaveFolder(task);
    run.SetReadType(CImportBORINGXML::Replace);
    EXPECT_TRUE(run.ImportXML());
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider({});
    EXPECT_EQ(prompts, 2);
    EXPECT_TRUE(
        DvTest::ShownMessages().contains(Inside(task + QStringLiteral("/BORING"), task + QStringLiteral("/BORING"))))
        << qPrintable(DvTest::ShownMessages().join(QLatin1Char('\n')));
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/BORING/LOG/L1.PDF")));
}

// A file put in the way of a copy of a new task's import while the run waits before it: the run ends
// (no box offers to pass over it), names the file and the file in its way, leaves the file byte for
// byte and removes all it made. Before, "ignore" went on and the task's row named the user's file.
TEST_F(OwnSource, AFileInTheWayOfANewTasksCopyEndsTheRunAndStaysTheUsers) {
    Index03(QStringLiteral("m"));
    Xml(QStringLiteral("m/REPORT/REPORT.XML"),
        QStringLiteral(
            "<reportdata DTD_version=\"03\"><報告書ファイル情報><報告書名>R</報告書名><報告書ファイル名>R.PDF"
            "</報告書ファイル名></報告書ファイル情報><ソフトメーカ用TAG>T</ソフトメーカ用TAG></reportdata>"));
    File(QStringLiteral("m/REPORT/R.PDF"), "medium");
    GeologyPart(QStringLiteral("m/BORING"));
    const struct {
        const char* name;
        QStringList args;
        const char* step;
        const char* file;
    } runs[] = {
        {"delivery",
         {QStringLiteral("import"), QStringLiteral("delivery"), QStringLiteral("m/INDEX_D.XML")},
         "import:file:REPORT/R.PDF",
         "REPORT/R.PDF"},
        {"geology",
         {QStringLiteral("import"), QStringLiteral("boring"), QStringLiteral("m/BORING/BORING.XML")},
         "import:file:BORING/LOG/L1.PDF",
         "BORING/LOG/L1.PDF"},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        const QString into = QStringLiteral("into-") + QLatin1String(r.name);
        const QString target = temp + QLatin1Char('/') + into;
        DvTest::PausedRun run(r.args + QStringList{target, QStringLiteral("--confirm"), QStringLiteral("ignore"),
                                                   QStringLiteral("--question"), QStringLiteral("yes")},
                              QLatin1String(r.step));
        ASSERT_TRUE(run.Paused()) << "the run did not pause";
        const QString users = File(into + QLatin1Char('/') + QLatin1String(r.file), "the user's");
        EXPECT_EQ(run.Finish(), 1) << qPrintable(run.Output());
        const QString file = QLatin1String(r.file);
        EXPECT_TRUE(run.Output().contains(QStringLiteral("ファイル ") + file + QStringLiteral(" のコピー先 ") + file +
                                          QStringLiteral(" には別のファイルがあるため、読み込みを中止しました。(") +
                                          InTheWayReason() + QLatin1Char(')')))
            << qPrintable(run.Output());
        EXPECT_FALSE(run.Output().contains(QStringLiteral("confirm\t"))) << qPrintable(run.Output());
        EXPECT_EQ(FileBytes(users), QByteArray("the user's"));
        // A failed run, not a cut-off one: no mark stays beside the user's file.
        EXPECT_EQ(Tree(target), QStringList{file});
    }
}

// The stricter check takes every run of the reference media that is the user's to make: the 2022
// delivery with its geology part and the real boring exchange files, into a new task by the test
// driver and the wizards, and a geology replace into a task made each way (by a delivery import, a
// geology import, `task create`, a photo import), from a medium outside the task and from one the
// user keeps in the task's folder beside its BORING.
TEST_F(OwnSource, NoRunOfTheReferenceMediaIsRefused) {
    const QString laid = LayOutReferenceDelivery(temp + QStringLiteral("/r"));
    if (laid.isEmpty())
        GTEST_SKIP() << "the shared reference folder is not here";
    ASSERT_EQ(laid, QStringLiteral("laid out"));
    const QString refused = QStringLiteral("' は保存先の '");
    const auto tool = [&](const QStringList& args) {
        const DvTest::ToolRun run =
            DvTest::RunDvtool(args + QStringList{QStringLiteral("--question"), QStringLiteral("yes")});
        EXPECT_EQ(run.code, 0) << qPrintable(args.join(' ') + QLatin1Char('\n') + run.out + run.err);
        EXPECT_FALSE((run.out + run.err).contains(refused)) << qPrintable(args.join(' '));
    };
    tool({QStringLiteral("import"), QStringLiteral("delivery"), QStringLiteral("r/INDEX_D.XML"),
          QStringLiteral("t-delivery")});
    tool({QStringLiteral("import"), QStringLiteral("boring"), QStringLiteral("r/BORING/BORING.XML"),
          QStringLiteral("t-geology")});
    ASSERT_EQ(DvTest::RunDvtool({QStringLiteral("task"), QStringLiteral("create"), QStringLiteral("t-created")}).code,
              0);
    // The reference photographs are of an edition the photo import does not read: a photograph of
    // one it does.
    Xml(QStringLiteral("pm/PHOTO.XML"),
        QStringLiteral("<photodata DTD_version=\"03\"><写真情報><写真ファイル情報><シリアル番号>5</シリアル番号>"
                       "<写真ファイル名>a.jpg</写真ファイル名><メディア番号>1</メディア番号></写真ファイル情報>"
                       "<撮影工種区分><写真-大分類>工事</写真-大分類></撮影工種区分></写真情報></photodata>"));
    File(QStringLiteral("pm/PIC/a.jpg"), "picture");
    tool({QStringLiteral("photoimport"), QStringLiteral("xml"), QStringLiteral("pm/PHOTO.XML"),
          QStringLiteral("t-photo"), QStringLiteral("--new")});
    for (const char* t : {"t-delivery", "t-geology", "t-created", "t-photo"}) {
        SCOPED_TRACE(t);
        const QString made = QLatin1String(t);
        ASSERT_TRUE(QFileInfo::exists(temp + QLatin1Char('/') + made + QStringLiteral("/design.dt")));
        tool({QStringLiteral("import"), QStringLiteral("boring"), QStringLiteral("r/BORING/BORING.XML"), made,
              QStringLiteral("--replace")});
        // The medium kept in the task's folder, beside its BORING.
        DvTest::CopyFolder(temp + QStringLiteral("/r/BORING"),
                           temp + QLatin1Char('/') + made + QStringLiteral("/kept/BORING"));
        tool({QStringLiteral("import"), QStringLiteral("boring"), made + QStringLiteral("/kept/BORING/BORING.XML"),
              made, QStringLiteral("--replace")});
        // The wizard's target page takes the replace.
        frmImportBORING form;
        form.SetCurrentKojiFile(temp + QLatin1Char('/') + made + QStringLiteral("/design.dt"));
        form.show();
        const QString path = temp + QStringLiteral("/r/BORING/BORING.XML");
        ChooseSource(form, path);
        QTest::mouseClick(form.cmdNext, Qt::LeftButton);
        QTest::mouseClick(form.cmdNext, Qt::LeftButton);
        EXPECT_EQ(form.Page(), 4);
    }
    // The wizards' target pages take a new task beside the medium.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes, MsgBox::vbYes});  // create the target folders
    frmImportBORING geology;
    geology.SetCurrentKojiFile(QString());
    geology.show();
    const QString boringXml = temp + QStringLiteral("/r/BORING/BORING.XML");
    ChooseSource(geology, boringXml);
    QTest::mouseClick(geology.cmdNext, Qt::LeftButton);
    geology.txtSaveTo->setText(temp + QStringLiteral("/w-geology"));
    QTest::mouseClick(geology.cmdNext, Qt::LeftButton);
    EXPECT_EQ(geology.Page(), 4);
    QTest::mouseClick(geology.cmdNext, Qt::LeftButton);
    EXPECT_EQ(geology.Page(), 6);
    EXPECT_FALSE(geology.txtFinish->toPlainText().contains(refused));
    frmImportXML delivery;
    delivery.show();
    const QString index = temp + QStringLiteral("/r/INDEX_D.XML");
    ChooseSource(delivery, index);
    QTest::mouseClick(delivery.cmdNext, Qt::LeftButton);
    delivery.txtSaveTo->setText(temp + QStringLiteral("/w-delivery"));
    QTest::mouseClick(delivery.cmdNext, Qt::LeftButton);
    EXPECT_EQ(delivery.Page(), 4);
    QTest::mouseClick(delivery.cmdNext, Qt::LeftButton);
    EXPECT_EQ(delivery.Page(), 6);
    EXPECT_FALSE(delivery.txtFinish->toPlainText().contains(refused));
    EXPECT_TRUE(QFileInfo::exists(temp + QStringLiteral("/w-delivery/design.dt")));
}
