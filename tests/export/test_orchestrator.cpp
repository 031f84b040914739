// The export run with fake writers: parts, messages, placement and division, cancel and disc paths.
#include "tests/export/ExportTestEnv.h"

#include "platform/base/MsgBox.h"
#include "tests/support/TestSupport.h"
#include "taskdb/mdlDBAccess.h"
#include "xmltools/shared/frmConfirm.h"
#include "xmltools/face/DvXMLD2Library.h"
#include "xmltools/export/CExportXMLINDEX_D03.h"
#include "xmltools/shared/TargetFolder.h"
#include "common/ComponentFactory.h"
#include "common/FileSteps.h"
#include "platform/base/ErrObject.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <utility>

using namespace DvXMLD2;
using ExportFakes::Script;
using ExportFakes::Scripts;

namespace {

CFile Doc(const QString& src, const QString& name, qint64 size, qint32 category = 1) {
    CFile f;
    f.SrcFileName = src;
    f.FileName = name;
    f.FileLen = size;
    f.Category = category;
    f.MediaNo = 1;
    return f;
}

void OnlyReport(CExportXML& run) {
    run.SetExportDrawing(false);
    run.SetExportPhoto(false);
    run.SetExportSurvey(false);
    run.SetExportBoring(false);
}

QStringList TempLeftovers() {
    QStringList left;
    for (const QString& name : QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (name.contains(QStringLiteral("~tm")) || name.startsWith(QStringLiteral("CExportXML")) ||
            name.contains(QStringLiteral("export_tests")) || name.startsWith(QStringLiteral("DvExport")))
            left << name;
    return left;
}

}  // namespace

TEST_F(ExportTest, OnlyTheIndexPartWhenEveryPartIsOff) {
    CExportXML run;
    PrepareRun(run);
    run.SetExportReport(false);
    OnlyReport(run);
    run.SetExportStyleSheet(true);
    ASSERT_TRUE(run.ExportXML());
    EXPECT_EQ(Tree(out), (QStringList{QStringLiteral("INDEX_D.XML"), QStringLiteral("INDE_D03.DTD"),
                                      QStringLiteral("INDE_D03.XSL")}));
    QFile index(out + QStringLiteral("/INDEX_D.XML"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    EXPECT_TRUE(index.readAll().contains("media=\"1\" of=\"1\""));
    EXPECT_TRUE(ExportFakes::Calls().contains(QStringLiteral("CExportXMLINDEX_D03.StandardType=4")));
    EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/xmlDsgnFileList.log")));
    EXPECT_TRUE(TempLeftovers().isEmpty()) << TempLeftovers().join(QLatin1Char(' ')).toStdString();
}

// A part without data is left out with its message; a part the task holds that could not be made
// says so too, and ends the run before anything is written: a medium without it would look whole.
// (Before, the failing parts were left out and the export said it succeeded.)
TEST_F(ExportTest, PartsWithoutDataAreLeftOutAndAFailingPartEndsTheRunUnwritten) {
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].exportXml = false;
    Scripts()[QStringLiteral("CExportXMLDRAWING_03")].create = false;
    Script photo;
    photo.save = false;
    Scripts()[QStringLiteral("CExportXMLPHOTO_03")] = photo;
    Script survey;
    survey.messages = {QStringLiteral("writer says")};
    Scripts()[QStringLiteral("CExportXMLSURVEY_02")] = survey;
    Script result;
    result.exportXml = false;
    Scripts()[QStringLiteral("CExportXMLSURV_02")] = result;
    Script docs;
    docs.create = false;
    Scripts()[QStringLiteral("CExportSURVEYDOCFiles")] = docs;
    const QString reportFile = TaskFile(QStringLiteral("REPORT/a.pdf"), 300);
    Scripts()[QStringLiteral("CExportXMLSURVEY_02")].files = {Doc(reportFile, QStringLiteral("/SURVEY/a.pdf"), 300)};
    CExportXML run;
    PrepareRun(run);
    EXPECT_FALSE(run.ExportXML());
    const QStringList messages = Messages(run);
    EXPECT_EQ(
        messages.mid(0, 5),
        (QStringList{QStringLiteral("報告書のデータがないため、報告書の提出データは作成されませんでした。"),
                     QStringLiteral("図面の提出データを作成できませんでした。"),
                     QStringLiteral("写真管理の提出データを作成できませんでした。"), QStringLiteral("writer says"),
                     QStringLiteral("測量成果情報-基準点測量のデータがないため、測量成果情報-"
                                    "基準点測量の提出データは作成されませんでした。")}));
    EXPECT_EQ(messages.size(), 5 + 5 + 1 + 4 + 1);
    EXPECT_EQ(messages[10], QStringLiteral("測量のドキュメントファイルの提出データを作成できませんでした。"));
    // The geology parts of a task without geology data: one no-data line each, none for the
    // exchange files and the result list.
    EXPECT_EQ(
        messages.mid(11),
        (QStringList{
            QStringLiteral("地質情報のデータがないため、地質情報の提出データは作成されませんでした。"),
            QStringLiteral("コア写真のデータがないため、コア写真の提出データは作成されませんでした。"),
            QStringLiteral(
                "土質試験及び地盤調査のデータがないため、土質試験及び地盤調査の提出データは作成されませんでした。"),
            QStringLiteral(
                "その他の地質調査資料のデータがないため、その他の地質調査資料の提出データは作成されませんでした。"),
            QStringLiteral("作成できなかったデータがあるため、提出データの作成を中断します。")}));
    // Nothing is written, not the files copied ahead of the copy phase either.
    EXPECT_TRUE(Tree(out).isEmpty()) << Tree(out).join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/xmlDsgnFileList.log")));
    EXPECT_TRUE(TempLeftovers().isEmpty());
    EXPECT_TRUE(ExportFakes::Calls().contains(QStringLiteral("CExportXMLSURVEY_02.UpperStandardName=土木200406-02")));
}

// Photographs the media cannot hold (the writer cannot number their media) are a part that could not
// be made: the run ends unwritten. Before, the placement left the photographs out and the export said
// it succeeded.
TEST_F(ExportTest, PhotographsTheMediaCannotHoldEndTheRunUnwritten) {
    Script photo;
    photo.updateMediaNo = false;
    photo.messages = {QStringLiteral("writer says")};
    Scripts()[QStringLiteral("CExportXMLPHOTO_03")] = photo;
    CExportXML run;
    PrepareRun(run);
    run.SetExportReport(false);
    run.SetExportDrawing(false);
    run.SetExportSurvey(false);
    run.SetExportBoring(false);
    EXPECT_FALSE(run.ExportXML());
    EXPECT_EQ(Messages(run),
              (QStringList{QStringLiteral("writer says"), QStringLiteral("writer says"),
                           QStringLiteral("写真管理の提出データを作成できませんでした。"),
                           QStringLiteral("作成できなかったデータがあるため、提出データの作成を中断します。")}));
    EXPECT_TRUE(Tree(out).isEmpty()) << Tree(out).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(TempLeftovers().isEmpty());
}

// The index names no folder the medium lacks: the 2004 index names the report folder from the task's
// rows, and a report part that is not delivered (here its writer is missing) is taken out of it
// again. Before, the index named REPORT over a medium without one.
TEST_F(ExportTest, TheIndexNamesNoFolderTheMediumLacks) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(DV_PROGRAM_DIR_STR "/define/KKD/BRG0140.DTD"),
                            program + QStringLiteral("/define/KKD/BRG0140.DTD")));
    const QString design = task + QStringLiteral("/design.dt");
    Exec(design, QStringLiteral("INSERT INTO tREPORT (reportid, reportname, reportfilename) VALUES (1, 'r', 'r.pdf')"));
    Exec(design, QStringLiteral("INSERT INTO tBORING_COMMENTS (ID, Comments, vno) VALUES (1, 'c', 1), (2, 'd', 2)"));
    Scripts().remove(QStringLiteral("CExportXMLINDEX_D03"));
    CExportXML run;
    PrepareRun(run);
    const QString indexClass = QStringLiteral("DvXMLD2.CExportXMLINDEX_D03");
    ComponentFactory::Register(indexClass, [] { return new CExportXMLINDEX_D03; });
    const std::unique_ptr<void, std::function<void(void*)>> unregister(
        &owner, [indexClass](void*) { ComponentFactory::Unregister(indexClass); });
    ASSERT_TRUE(run.ExportXML()) << Messages(run).join(QLatin1Char('\n')).toStdString();
    const QString index = ReadCp932File(out + QStringLiteral("/INDEX_D.XML"));
    EXPECT_FALSE(index.contains(QStringLiteral("報告書フォルダ名"))) << qPrintable(index);
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/REPORT")));
    EXPECT_TRUE(index.contains(QStringLiteral("<地質データフォルダ名>BORING</地質データフォルダ名>")))
        << qPrintable(index);
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/BORING/BORING.XML")));
}

TEST_F(ExportTest, FailingIndexWriterEndsTheRun) {
    Scripts()[QStringLiteral("CExportXMLINDEX_D03")].create = false;
    Scripts()[QStringLiteral("CExportXMLREPORT_03")] = {};
    CExportXML run;
    PrepareRun(run);
    EXPECT_FALSE(run.ExportXML());
    EXPECT_EQ(Messages(run), QStringList{QStringLiteral("業務管理ファイルの提出データを作成できませんでした。")});
    EXPECT_TRUE(Tree(out).isEmpty());
    EXPECT_TRUE(TempLeftovers().isEmpty());

    ExportFakes::UnregisterAll();
    Scripts().remove(QStringLiteral("CExportXMLINDEX_D03"));
    CExportXML absent;
    PrepareRun(absent);
    EXPECT_FALSE(absent.ExportXML()) << "no index writer at all";
}

// A private work file of the run that cannot be made (no room left, made to fail at each of them in
// turn) ends the run, which says which file and the system's reason; nothing is written. (Before,
// the run ended with no message at all.)
TEST_F(ExportTest, AWorkFileThatCannotBeMadeEndsTheRunNamingItAndWhy) {
    static int made = 0, failAt = 0;
    static const FileSteps::Table failing = {FileSteps::SystemSteps().sync,
                                             FileSteps::SystemSteps().rename,
                                             FileSteps::SystemSteps().unlink,
                                             FileSteps::SystemSteps().syncAll,
                                             [](const QString& path, QString* reason) {
                                                 if (++made != failAt)
                                                     return FileSteps::SystemSteps().create(path, reason);
                                                 *reason = FileSteps::SystemReason(ENOSPC);
                                                 return false;
                                             },
                                             FileSteps::SystemSteps().write};
    const FileSteps::Replaced injected(failing);
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].files = Reports(2, 100);
    {
        CExportXML counting;
        PrepareRun(counting);
        ASSERT_TRUE(counting.ExportXML());
        ASSERT_TRUE(QDir(out).removeRecursively() && QDir().mkpath(out));
    }
    const int count = made;
    ASSERT_EQ(count, 4) << "the index, the report, the soil-test result list and the index file of the medium";
    for (failAt = 1; failAt <= count; ++failAt) {
        SCOPED_TRACE(failAt);
        made = 0;
        CExportXML run;
        PrepareRun(run);
        EXPECT_FALSE(run.ExportXML());
        const QString said = Messages(run).join(QLatin1Char('\n'));
        const QRegularExpression named(QStringLiteral("作業用ファイル /\\S+/~tm%1\\.TMP を作成できなかったため、"
                                                      "提出データの作成を中断します。\\(")
                                           .arg(failAt) +
                                       QRegularExpression::escape(FileSteps::SystemReason(ENOSPC)) +
                                       QStringLiteral("\\)$"));
        EXPECT_TRUE(named.match(said).hasMatch()) << qPrintable(said);
        EXPECT_TRUE(Tree(out).isEmpty()) << qPrintable(Tree(out).join(QLatin1Char(' ')));
        EXPECT_TRUE(TempLeftovers().isEmpty());
    }
}

TEST_F(ExportTest, DeliveredFilesAreCopiedBehindTheirPartSet) {
    const QString a = TaskFile(QStringLiteral("REPORT/a.pdf"), 300);
    const QString b = TaskFile(QStringLiteral("REPORT/ORG/b.doc"), 200);
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].files = {Doc(a, QStringLiteral("/REPORT/REP001.PDF"), 300),
                                                              Doc(b, QStringLiteral("/REPORT/ORG/REP001_01.DOC"), 200)};
    CExportXML run;
    PrepareRun(run);
    OnlyReport(run);
    run.SetExportStyleSheet(true);
    ASSERT_TRUE(run.ExportXML()) << Messages(run).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Tree(out), (QStringList{QStringLiteral("INDEX_D.XML"), QStringLiteral("INDE_D03.DTD"),
                                      QStringLiteral("INDE_D03.XSL"), QStringLiteral("REPORT/"),
                                      QStringLiteral("REPORT/ORG/"), QStringLiteral("REPORT/ORG/REP001_01.DOC"),
                                      QStringLiteral("REPORT/REP001.PDF"), QStringLiteral("REPORT/REP03.DTD"),
                                      QStringLiteral("REPORT/REP03.XSL"), QStringLiteral("REPORT/REPORT.XML")}));
    EXPECT_EQ(QFileInfo(out + QStringLiteral("/REPORT/REP001.PDF")).size(), 300);
    // The part set stands first, the most recently listed first.
    EXPECT_EQ(run.DeliveryFiles().Item(1)->FileName, out + QStringLiteral("/REPORT/REP03.XSL"));
    EXPECT_EQ(run.DeliveryFiles().Item(3)->FileName, out + QStringLiteral("/REPORT/REP03.DTD"));
    EXPECT_EQ(run.DeliveryFiles().Item(4)->SrcFileName, a);
    EXPECT_EQ(run.MediaCount(), 1);
    EXPECT_GE(owner.progress.size(), 10);
    EXPECT_FLOAT_EQ(owner.progress.last(), 100.0f);
}

// The bar starts over once, when the copy phase begins; within the preparation and within the copy it
// never goes back (the geology step reported 50 and then 47, the index files 100 before the copies'
// first 20).
TEST_F(ExportTest, ProgressNeverGoesBackWithinAPhase) {
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].files = Reports(3, 100);
    CExportXML run;
    PrepareRun(run);
    ASSERT_TRUE(run.ExportXML()) << Messages(run).join(QLatin1Char('\n')).toStdString();
    QList<QList<float>> phases{{}};
    for (qsizetype i = 0; i < owner.progress.size(); ++i) {
        if (i > 0 && owner.progress[i] == 0.0f && owner.progress[i - 1] > 0.0f)
            phases.append(QList<float>());
        phases.last().append(owner.progress[i]);
    }
    ASSERT_EQ(phases.size(), 2) << "the preparation and the copy";
    for (const QList<float>& phase : phases) {
        QStringList shown;
        for (float p : phase)
            shown << QString::number(p);
        EXPECT_TRUE(std::is_sorted(phase.cbegin(), phase.cend())) << shown.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_FLOAT_EQ(owner.progress.last(), 100.0f);
}

// "Done" means on the disk: every file and folder of each medium is synced before its index file is
// written, the index file and its folder before the run reports success, and a sync that fails fails
// the run like a copy that fails.
TEST_F(ExportTest, TheMediumIsSyncedBeforeItsIndexAndBeforeSuccess) {
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].files = Reports(5, 4000, QStringLiteral("/REPORT/ORG/"));
    std::mutex mutex;
    QStringList synced;
    QString failing;
    CExportXML::DriveProbes probes;
    probes.Sync = [&](const QString& written) {
        std::lock_guard<std::mutex> lock(mutex);
        // The index file is synced under the name it is written by, before it takes its own.
        const QString path = written.endsWith(QLatin1String("/.dvexport-index"))
                                 ? QFileInfo(written).path() + QStringLiteral("/INDEX_D.XML")
                                 : written;
        // Nothing of a medium is synced once its index file stands, but the index file and its folder.
        const QString disk = path.section(QStringLiteral("/DISK"), 1).section(QLatin1Char('/'), 0, 0);
        const QString index = out + QStringLiteral("/DISK") + disk + QStringLiteral("/INDEX_D.XML");
        if (!path.endsWith(QLatin1String("/INDEX_D.XML")) && path != QFileInfo(index).path()) {
            EXPECT_FALSE(QFileInfo::exists(index)) << path.toStdString();
        }
        synced << path;
        return path != failing;
    };
    CExportXML::SetDriveProbes(probes);
    CExportXML run;
    PrepareRun(run);
    OnlyReport(run);
    owner.divide = true;
    owner.diskSize = 10000;
    ASSERT_TRUE(run.ExportXML()) << Messages(run).join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(run.MediaCount(), 3);
    QStringList written;
    for (const QString& name : Tree(out))
        written << out + QLatin1Char('/') + (name.endsWith(QLatin1Char('/')) ? name.chopped(1) : name);
    written << out;
    QStringList once = synced;
    once.removeDuplicates();
    std::sort(written.begin(), written.end());
    std::sort(once.begin(), once.end());
    EXPECT_EQ(once, written) << "every file and folder written, and the folder that holds the media";
    for (int m = 1; m <= 3; ++m) {
        const QString disk = out + QStringLiteral("/DISK%1").arg(m);
        EXPECT_EQ(synced.indexOf(disk + QStringLiteral("/INDEX_D.XML")) + 1, synced.lastIndexOf(disk)) << m;
    }
    const QStringList dtds = QDir(out + QStringLiteral("/DISK1")).entryList({QStringLiteral("*.DTD")}, QDir::Files);
    ASSERT_EQ(dtds.size(), 1);

    // A folder that cannot be synced: the medium is left without its index file, and the run fails
    // (and then takes away what it wrote: the folder is as it was found).
    ASSERT_TRUE(QDir(out).removeRecursively() && QDir().mkpath(out));
    synced.clear();
    failing = out + QStringLiteral("/DISK2/REPORT/ORG");
    CExportXML second;
    PrepareRun(second);
    OnlyReport(second);
    EXPECT_FALSE(second.ExportXML());
    EXPECT_TRUE(Messages(second).contains(QStringLiteral("ファイル") + failing +
                                          QStringLiteral("のコピーに失敗しました。(") + FileSteps::SystemReason(EIO) +
                                          QLatin1Char(')')))
        << Messages(second).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(synced.contains(out + QStringLiteral("/DISK1/INDEX_D.XML")));
    EXPECT_FALSE(synced.contains(out + QStringLiteral("/DISK2/INDEX_D.XML")));
    EXPECT_TRUE(Tree(out).isEmpty()) << Tree(out).join(QLatin1Char(' ')).toStdString();

    // So does the index file's DTD, copied beside the medium's other files: its failure is said first.
    synced.clear();
    failing = out + QStringLiteral("/DISK2/") + dtds[0];
    CExportXML third;
    PrepareRun(third);
    OnlyReport(third);
    EXPECT_FALSE(third.ExportXML());
    EXPECT_EQ(Messages(third).filter(QStringLiteral("のコピーに失敗しました。")),
              QStringList{QStringLiteral("ファイル") + failing + QStringLiteral("のコピーに失敗しました。(") +
                          FileSteps::SystemReason(EIO) + QLatin1Char(')')});
    EXPECT_TRUE(synced.contains(failing));
    EXPECT_TRUE(synced.contains(out + QStringLiteral("/DISK3/INDEX_D.XML")));
    EXPECT_FALSE(synced.contains(out + QStringLiteral("/DISK2/INDEX_D.XML")));
    EXPECT_TRUE(Tree(out).isEmpty()) << Tree(out).join(QLatin1Char(' ')).toStdString();
}

// An export is a medium of its own: a target that holds files is refused, and a copy that fails fails
// the run and leaves the medium without its index file, so that it never looks complete.
TEST_F(ExportTest, AnExportIsItsOwnMediumAndSaysWhenItFailed) {
    const QString a = TaskFile(QStringLiteral("REPORT/a.pdf"), 300);
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].files = {Doc(a, QStringLiteral("/REPORT/REP001.PDF"), 300)};
    const auto failsSaying = [this](const QString& message) {
        CExportXML run;
        PrepareRun(run);
        OnlyReport(run);
        EXPECT_FALSE(run.ExportXML());
        const QString messages = Messages(run).join(QLatin1Char('\n'));
        EXPECT_TRUE(messages.contains(message)) << messages.toStdString();
    };
    {
        ASSERT_TRUE(QDir().mkpath(out + QStringLiteral("/REPORT")));
        QFile old(out + QStringLiteral("/REPORT/OLD.PDF"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        failsSaying(QStringLiteral("フォルダの中は空でないといけません。"));
        EXPECT_EQ(Tree(out), (QStringList{QStringLiteral("REPORT/"), QStringLiteral("REPORT/OLD.PDF")}));
    }
    // A source that cannot be copied (here a folder where a file was registered): the medium in the
    // folder that was there gets no index file.
    ASSERT_TRUE(QDir(out).removeRecursively() && QDir().mkpath(out));
    const QString folder = task + QStringLiteral("/REPORT/b.pdf");
    ASSERT_TRUE(QDir().mkpath(folder));
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].files = {Doc(a, QStringLiteral("/REPORT/REP001.PDF"), 300),
                                                              Doc(folder, QStringLiteral("/REPORT/REP002.PDF"), 10)};
    failsSaying(QStringLiteral("のコピーに失敗しました。"));
    // The folder that was there is left as it was found: what the run wrote there goes. (Before, the
    // files it copied stayed, and the retry into the folder was refused.)
    EXPECT_TRUE(QFileInfo(out).isDir());
    EXPECT_TRUE(Tree(out).isEmpty()) << Tree(out).join(QLatin1Char(' ')).toStdString();
    // A folder the run made goes again with what it wrote there, the folders above it the run made
    // too; one that was there stays. (Before, the failed run left the folders it made.)
    ASSERT_TRUE(QDir(out).removeRecursively());
    failsSaying(QStringLiteral("のコピーに失敗しました。"));
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_TRUE(QFileInfo(DvTest::TempDir()).isDir());
    // What a user puts into it meanwhile stays, and so does the folder that holds it.
    struct PuttingOwner : RecordingOwner {
        QString put;
        void UpdateStatus(const QString& a, const QString& b) override {
            RecordingOwner::UpdateStatus(a, b);
            QFile file(put);
            if (QFileInfo(QFileInfo(put).path()).isDir() && !file.exists() && file.open(QIODevice::WriteOnly))
                file.write("the user's");
        }
    } putting;
    putting.put = out + QStringLiteral("/notes.txt");
    CExportXML run;
    PrepareRun(run);
    OnlyReport(run);
    run.SetOwner(&putting);
    EXPECT_FALSE(run.ExportXML());
    EXPECT_EQ(Tree(out), QStringList{QStringLiteral("notes.txt")});
}

// The files of a medium are copied side by side: every good file arrives whole, each failure is said
// once, with its reason, in the order of the list, and the medium is left without its index file.
TEST_F(ExportTest, FailedCopiesAmongManyAreSaidInTheirOrder) {
    QList<CFile> files;
    QStringList expected;
    for (int i = 1; i <= 24; ++i) {
        const QString name = QStringLiteral("/REPORT/REP%1.PDF").arg(i, 3, 10, QLatin1Char('0'));
        QString src;
        if (i == 5 || i == 17) {  // a folder where a file was registered, and a source that is gone
            src = task + QStringLiteral("/REPORT/gone%1.pdf").arg(i);
            if (i == 5) {
                ASSERT_TRUE(QDir().mkpath(src));
            }
            // Each names its source, which failed, with the system's reason. (Before, without the
            // reason; then naming the target with the source's reason.)
            expected << QStringLiteral("ファイル") + src + QStringLiteral("のコピーに失敗しました。(") +
                            FileSteps::SystemReason(i == 5 ? EISDIR : ENOENT) + QLatin1Char(')');
        } else {
            src = TaskFile(QStringLiteral("REPORT/f%1.pdf").arg(i), 70000 + i, static_cast<char>('a' + i));
        }
        files << Doc(src, name, 70000 + i);
    }
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].files = files;
    // Each copy is read as it is synced, before the failed run takes it away again.
    std::mutex mutex;
    QHash<QString, QByteArray> copied;
    CExportXML::DriveProbes probes;
    probes.Sync = [&](const QString& path) {
        QFile copy(path);
        if (path.endsWith(QLatin1String(".PDF")) && copy.open(QIODevice::ReadOnly)) {
            std::lock_guard<std::mutex> lock(mutex);
            copied.insert(path, copy.readAll());
        }
        return true;
    };
    CExportXML::SetDriveProbes(probes);
    CExportXML run;
    PrepareRun(run);
    OnlyReport(run);
    EXPECT_FALSE(run.ExportXML());
    EXPECT_EQ(Messages(run).filter(QStringLiteral("のコピーに失敗しました。")), expected);
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/INDEX_D.XML")));
    for (int i = 1; i <= 24; ++i) {
        const QString target = out + QStringLiteral("/REPORT/REP%1.PDF").arg(i, 3, 10, QLatin1Char('0'));
        if (i == 5 || i == 17)
            EXPECT_FALSE(copied.contains(target)) << i;
        else
            EXPECT_EQ(copied.value(target), QByteArray(70000 + i, static_cast<char>('a' + i))) << i;
    }
    EXPECT_TRUE(Tree(out).isEmpty()) << Tree(out).join(QLatin1Char(' ')).toStdString();
}

// A cancel in the middle of the copy phase stops it: the copies under way end whole, the medium gets
// no index file, the task keeps the list of delivered files it had and the folder is left as found.
TEST_F(ExportTest, CancelInTheCopyPhaseStopsIt) {
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].files = Reports(40, 50000);
    int copyStart = 0;
    {
        CExportXML probe;
        PrepareRun(probe);
        OnlyReport(probe);
        ASSERT_TRUE(probe.ExportXML());
        copyStart = owner.questions - 40;  // a question before each file and one after the last
        ASSERT_TRUE(QDir(out).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(out));
    }
    const QString log = DvTest::WriteFile(QStringLiteral("task/xmlDsgnFileList.log"), "earlier run");
    owner = RecordingOwner();
    owner.cancelAt = copyStart + 10;
    // Each copy is measured as it is synced, before the stopped run takes it away again.
    std::mutex mutex;
    QHash<QString, qint64> copied;
    CExportXML::DriveProbes probes;
    bool indexWritten = false;
    probes.Sync = [&](const QString& path) {
        std::lock_guard<std::mutex> lock(mutex);
        if (path.endsWith(QLatin1String(".PDF")))
            copied.insert(path, QFileInfo(path).size());
        indexWritten = indexWritten || path.endsWith(QLatin1String("/INDEX_D.XML"));
        return true;
    };
    CExportXML::SetDriveProbes(probes);
    CExportXML run;
    PrepareRun(run);
    OnlyReport(run);
    EXPECT_FALSE(run.ExportXML());
    QFile earlier(log);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier run")) << "a stopped run leaves the list of the last one";
    // The copies made ahead of the copy phase may all be done by then; the medium is not made.
    EXPECT_GE(copied.size(), 8);
    EXPECT_FALSE(indexWritten);
    for (auto it = copied.cbegin(); it != copied.cend(); ++it)
        EXPECT_EQ(*it, 50000) << it.key().toStdString();
    EXPECT_TRUE(Tree(out).isEmpty()) << "the folder is left as it was found";
}

TEST_F(ExportTest, DivisionSpreadsAPartOverDiskFoldersEachWithItsSet) {
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].files = Reports(5, 4000);
    CExportXML run;
    PrepareRun(run);
    OnlyReport(run);
    owner.divide = true;
    owner.diskSize = 10000;
    ASSERT_TRUE(run.ExportXML()) << Messages(run).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(run.MediaCount(), 3);
    for (int m = 1; m <= 3; ++m) {
        const QString disk = out + QStringLiteral("/DISK%1").arg(m);
        EXPECT_TRUE(QFileInfo::exists(disk + QStringLiteral("/REPORT/REPORT.XML"))) << m;
        EXPECT_TRUE(QFileInfo::exists(disk + QStringLiteral("/REPORT/REP03.DTD"))) << m;
        QFile index(disk + QStringLiteral("/INDEX_D.XML"));
        ASSERT_TRUE(index.open(QIODevice::ReadOnly)) << m;
        EXPECT_TRUE(index.readAll().contains(QStringLiteral("media=\"%1\" of=\"3\"").arg(m).toUtf8())) << m;
    }
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/DISK1/REPORT/REP002.PDF")));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/DISK2/REPORT/REP003.PDF")));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/DISK3/REPORT/REP005.PDF")));
}

TEST_F(ExportTest, APartThatDoesNotFitStartsOnANewMedium) {
    const QString a = TaskFile(QStringLiteral("REPORT/a.pdf"), 6000);
    const QString b = TaskFile(QStringLiteral("DRAWING/b.p21"), 6000);
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].files = {Doc(a, QStringLiteral("/REPORT/REP001.PDF"), 6000)};
    Scripts()[QStringLiteral("CExportXMLDRAWING_03")].files = {Doc(b, QStringLiteral("/DRAWING/D0001.P21"), 6000, 2)};
    CExportXML run;
    PrepareRun(run);
    run.SetExportPhoto(false);
    run.SetExportSurvey(false);
    owner.divide = true;
    owner.diskSize = 10000;
    ASSERT_TRUE(run.ExportXML());
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/DISK1/REPORT/REP001.PDF")));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/DISK2/DRAWING/D0001.P21")));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/DISK1/DRAWING")));
}

TEST_F(ExportTest, TooLargeWithoutDivisionEndsBeforeAnyCopy) {
    const QString a = TaskFile(QStringLiteral("REPORT/a.pdf"), 10);
    Script report;
    report.files = {Doc(a, QStringLiteral("/REPORT/REP001.PDF"), 10)};
    report.needSpace = 1000000000000LL;
    Scripts()[QStringLiteral("CExportXMLREPORT_03")] = report;
    CExportXML run;
    PrepareRun(run);
    OnlyReport(run);
    EXPECT_FALSE(run.ExportXML());
    EXPECT_EQ(Messages(run),
              QStringList{QStringLiteral("保存先にデータが収まらないため、提出データの作成を中断します。")});
    EXPECT_TRUE(Tree(out).isEmpty());

    // A file larger than one medium of a division: one message per file after the size test.
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].needSpace = -1;
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].files = {Doc(a, QStringLiteral("/REPORT/REP001.PDF"), 20000)};
    CExportXML divided;
    PrepareRun(divided);
    OnlyReport(divided);
    owner.divide = true;
    owner.diskSize = 10000;
    EXPECT_FALSE(divided.ExportXML());
    EXPECT_EQ(Messages(divided),
              QStringList{QStringLiteral("’a.pdf' のファイルサイズが分割メディアサイズを超えています。")});
}

TEST_F(ExportTest, UnsafeOrCollidingNamesAreNotPlaced) {
    const QString a = TaskFile(QStringLiteral("REPORT/a.pdf"), 10);
    const QString b = TaskFile(QStringLiteral("REPORT/b.pdf"), 10);
    const QString outside = DvTest::WriteFile(QStringLiteral("elsewhere/secret.txt"), QByteArray("s"));
    // (The target must be empty, so no link can wait inside it.)
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].files = {
        Doc(a, QStringLiteral("/REPORT/REP001.PDF"), 10),
        Doc(b, QStringLiteral("/REPORT/rep001.pdf"), 10),       // same target without regard to case
        Doc(a, QStringLiteral("/REPORT/REP001.PDF"), 10),       // the same source again: no collision
        Doc(b, QStringLiteral("/../escape.pdf"), 10),           // outside the medium
        Doc(outside, QStringLiteral("/REPORT/REP009.PDF"), 1),  // source outside the task
    };
    CExportXML run;
    PrepareRun(run);
    OnlyReport(run);
    ASSERT_TRUE(run.ExportXML());
    EXPECT_EQ(
        Messages(run),
        (QStringList{QStringLiteral("ファイル '") + b +
                         QStringLiteral("' の提出データ用ファイル名 'REPORT/rep001.pdf' "
                                        "が他のファイルと重複しているため、提出データに含まれませんでした。"),
                     QStringLiteral("'../escape.pdf' は提出先の外を指すため、提出データに含まれませんでした。"),
                     QStringLiteral("'") + outside +
                         QStringLiteral("' は業務データのフォルダの外にあるため、提出データに含まれませんでした。")}));
    EXPECT_FALSE(QFileInfo::exists(DvTest::TempDir() + QStringLiteral("/escape.pdf")));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/REPORT/REP009.PDF")));

    // The task folder as the target, where a delivered name is one of the run's sources: refused, as
    // every folder that holds files, and the source is untouched.
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].files = {Doc(a, QStringLiteral("/REPORT/b.pdf"), 10),
                                                              Doc(b, QStringLiteral("/REPORT/X.PDF"), 10)};
    CExportXML into;
    PrepareRun(into);
    OnlyReport(into);
    into.SetSaveFolder(task);
    EXPECT_FALSE(into.ExportXML());
    EXPECT_EQ(Messages(into).size(), 1);
    EXPECT_EQ(QFileInfo(b).size(), 10);
    QFile original(b);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), QByteArray(10, 'x'));
}

TEST_F(ExportTest, CancelAtTheFirstPointEndsWithoutLeftovers) {
    Scripts()[QStringLiteral("CExportXMLREPORT_03")] = {};
    CExportXML run;
    PrepareRun(run);
    owner.cancelAt = 1;
    EXPECT_FALSE(run.ExportXML());
    EXPECT_TRUE(Tree(out).isEmpty());
    EXPECT_TRUE(TempLeftovers().isEmpty());
    EXPECT_FALSE(owner.canceled) << "the orchestrator sets Canceled only for prompts";
}

TEST_F(ExportTest, DiscModeRefusesADiscWithAnIndexAndStopsOnCancel) {
    CExportXML::SetDriveProbes({[](const QString&) { return 1; }, {}, {}, {}});
    DvTest::WriteFile(QStringLiteral("out/index_d.xml"), QByteArray("old"));
    CExportXML run;
    PrepareRun(run);
    run.SetExportReport(false);
    OnlyReport(run);
    // OK (refused: an index is there), then Cancel; the owner's question then answers True.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbOK, MsgBox::vbOK, MsgBox::vbCancel});
    owner.answerFlag = true;  // like the wizard: True once a prompt was cancelled
    EXPECT_FALSE(run.ExportXML());
    const QStringList shown = DvTest::ShownMessages();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("'1 枚目' のディスクを挿入して下さい。")));
    EXPECT_EQ(shown[1], QStringLiteral("ディスクには既にインデックスファイルが書き込まれています。"));
    EXPECT_TRUE(owner.canceled);

    // A data check never enters disc mode.
    QFile::remove(out + QStringLiteral("/index_d.xml"));
    CExportXML check;
    PrepareRun(check);
    check.SetDataCheck(true);
    owner.canceled = false;
    ASSERT_TRUE(check.ExportXML());
    EXPECT_EQ(DvTest::ShownMessages().size(), 3);
}

TEST_F(ExportTest, DiscModeWritesEachMediumAfterItsPrompt) {
    qint64 freeBytes = 1 << 20;
    CExportXML::SetDriveProbes({[](const QString&) { return 1; }, [&](const QString&) { return freeBytes; }, {}, {}});
    const QString a = TaskFile(QStringLiteral("REPORT/a.pdf"), 500000);
    const QString b = TaskFile(QStringLiteral("REPORT/b.pdf"), 500000);
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].files = {Doc(a, QStringLiteral("/REPORT/A.PDF"), 500000),
                                                              Doc(b, QStringLiteral("/REPORT/B.PDF"), 500000)};
    CExportXML run;
    PrepareRun(run);
    OnlyReport(run);
    owner.divide = true;
    // First disc OK; on the second prompt the same folder still holds medium 1: refused, then the test
    // "inserts" a fresh disc by emptying the folder before answering.
    MsgBox::SetAnswerer([&](const MsgBox::Request& r) {
        if (r.Prompt.startsWith(QStringLiteral("ディスクには既にインデックスファイルが存在しています。"))) {
            QDir(out).removeRecursively();
            QDir().mkpath(out);
        }
        return int(MsgBox::vbOK);
    });
    const bool ok = run.ExportXML();
    MsgBox::ClearAnswerer();
    ASSERT_TRUE(ok) << Messages(run).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(run.MediaCount(), 2);
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/DISK1"))) << "discs use the folder itself";
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/REPORT/B.PDF")));
}

// A disc that lacks the target folder gets it made by the run, as the run's own: a run that fails
// removes it again, and the folders above it that it made. (Before, they stayed on the disc.)
TEST_F(ExportTest, DiscModeRemovesTheFolderItMadeOnTheDiscWhenItFails) {
    CExportXML::SetDriveProbes({[](const QString&) { return 1; },
                                [](const QString&) { return qint64(1000); },
                                [](const QString&) { return true; },
                                {}});
    const QString a = TaskFile(QStringLiteral("REPORT/a.pdf"), 5000);
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].files = {Doc(a, QStringLiteral("/REPORT/A.PDF"), 5000)};
    DvTest::QueueMsgBoxAnswers({MsgBox::vbOK});
    CExportXML run;
    PrepareRun(run);
    OnlyReport(run);
    run.SetSaveFolder(out + QStringLiteral("/disc/medium"));
    EXPECT_FALSE(run.ExportXML()) << "the file is larger than the disc";
    EXPECT_TRUE(Messages(run).join(QLatin1Char('\n')).contains(QStringLiteral("分割メディアサイズを超えています")))
        << qPrintable(Messages(run).join(QLatin1Char('\n')));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/disc")));
    EXPECT_TRUE(QFileInfo(out).isDir()) << "the folder that was there stays";
}

TEST_F(ExportTest, TooLittleSpaceAskedThenAborted) {
    CExportXML::SetDriveProbes({{}, [](const QString&) { return qint64(10); }, {}, {}});
    Scripts()[QStringLiteral("CExportXMLREPORT_03")] = {};
    CExportXML run;
    PrepareRun(run);
    OnlyReport(run);
    QStringList asked;
    frmConfirm::SetHeadlessAnswerer([&](const QString& message, qint32 type) {
        asked << message + QString::number(type);
        return 1;  // 中止(&A)
    });
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo, MsgBox::vbYes});
    EXPECT_FALSE(run.ExportXML());
    frmConfirm::SetHeadlessAnswerer({});
    EXPECT_EQ(asked, (QStringList{QStringLiteral("ディスクの空き容量が足りません。1"),
                                  QStringLiteral("ディスクの空き容量が足りません。1")}));
    EXPECT_TRUE(owner.canceled);
    EXPECT_TRUE(Tree(out).isEmpty());
}

// The bytes of the files below folder.
qint64 BytesBelow(const QString& folder) {
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

// Into a folder, a part's files are copied while the next parts are prepared. A run that ends before
// its copy phase leaves the folder as it found it: empty, or not there at all.
TEST_F(ExportTest, CopiesMadeAheadGoWhenTheRunEndsBeforeItsCopyPhase) {
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].files = Reports(3, 5000);
    for (const QString& folder : {out, out + QStringLiteral("/new/medium")}) {
        SCOPED_TRACE(folder.toStdString());
        int calls = 0;  // the first look at the free space finds plenty, the copy phase's finds none
        CExportXML::SetDriveProbes({[](const QString&) { return 2; },
                                    [&](const QString&) { return ++calls == 1 ? qint64(1) << 40 : qint64(10); },
                                    {},
                                    {}});
        QStringList madeBeforeAsked;
        frmConfirm::SetHeadlessAnswerer([&](const QString&, qint32) {
            madeBeforeAsked = Tree(folder);
            return 1;  // 中止(&A)
        });
        DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
        CExportXML run;
        PrepareRun(run);
        OnlyReport(run);
        run.SetSaveFolder(folder);
        EXPECT_FALSE(run.ExportXML());
        frmConfirm::SetHeadlessAnswerer({});
        EXPECT_EQ(
            madeBeforeAsked,
            (QStringList{TargetFolder::ClaimName(), QStringLiteral("REPORT/"), QStringLiteral("REPORT/REP001.PDF"),
                         QStringLiteral("REPORT/REP002.PDF"), QStringLiteral("REPORT/REP003.PDF")}))
            << "copied ahead, before the copy phase";
        EXPECT_TRUE(owner.canceled);
        if (folder == out) {
            EXPECT_TRUE(QFileInfo(out).isDir());
            EXPECT_TRUE(QDir(out).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        } else {
            EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/new")));
        }
        owner = RecordingOwner();
    }
}

// The room the copy phase asks for counts what the copies made ahead took of it: a folder that holds
// the medium with little to spare is written without a question.
TEST_F(ExportTest, TheRoomTestCountsWhatWasCopiedAhead) {
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].files = Reports(5, 4000);
    {
        CExportXML whole;
        PrepareRun(whole);
        OnlyReport(whole);
        ASSERT_TRUE(whole.ExportXML());
    }
    const qint64 medium = BytesBelow(out);
    const QString tight = out + QStringLiteral("2");
    ASSERT_TRUE(QDir().mkpath(tight));
    // Half the free space holds two of the files: the copy phase looks once they are written.
    int looks = 0;
    CExportXML::SetDriveProbes({[](const QString&) { return 2; },
                                [&](const QString&) {
                                    if (++looks > 1)
                                        DvTest::PollUntil([&] { return BytesBelow(tight) >= 2 * 4000; },
                                                          "two files to be copied ahead");
                                    return medium + 1000 - BytesBelow(tight);
                                },
                                {},
                                {}});
    QStringList asked;
    frmConfirm::SetHeadlessAnswerer([&](const QString& message, qint32) {
        asked << message;
        return 1;
    });
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    CExportXML run;
    PrepareRun(run);
    OnlyReport(run);
    run.SetSaveFolder(tight);
    const bool ok = run.ExportXML();
    frmConfirm::SetHeadlessAnswerer({});
    EXPECT_TRUE(ok) << Messages(run).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(Tree(tight), Tree(out));
}

// A file copied ahead that the placement then refuses (its name is a source of a later part) is not
// left on the medium, and the messages are the placement's own.
TEST_F(ExportTest, AFileCopiedAheadThatThePlacementRefusesIsRemoved) {
    const QString a = TaskFile(QStringLiteral("REPORT/a.pdf"), 3000);
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].files = {Doc(a, QStringLiteral("/REPORT/REP001.PDF"), 3000)};
    const QString named = out + QStringLiteral("/REPORT/REP001.PDF");
    Scripts()[QStringLiteral("CExportXMLDRAWING_03")].files = {
        Doc(named, QStringLiteral("/DRAWING/D0001.P21"), 3000, 2)};
    CExportXML run;
    PrepareRun(run);
    run.SetExportPhoto(false);
    run.SetExportSurvey(false);
    run.SetExportBoring(false);
    ASSERT_TRUE(run.ExportXML()) << Messages(run).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(
        Messages(run),
        (QStringList{QStringLiteral("ファイル '") + a +
                         QStringLiteral("' の提出データ用ファイル名 'REPORT/REP001.PDF' "
                                        "が他のファイルと重複しているため、提出データに含まれませんでした。"),
                     QStringLiteral("'") + named +
                         QStringLiteral("' は業務データのフォルダの外にあるため、提出データに含まれませんでした。")}));
    EXPECT_FALSE(QFileInfo::exists(named));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/INDEX_D.XML")));
}

TEST_F(ExportTest, DataCheckCopiesNoDocumentsAndWritesNoLog) {
    const QString a = TaskFile(QStringLiteral("REPORT/a.pdf"), 30);
    Scripts()[QStringLiteral("CExportXMLREPORT_03")].files = {Doc(a, QStringLiteral("/REPORT/REP001.PDF"), 30)};
    Scripts()[QStringLiteral("CExportXMLDRAWING_03")].exportXml = false;
    CExportXML run;
    PrepareRun(run);
    run.SetDataCheck(true);
    run.SetExportPhoto(false);
    run.SetExportSurvey(false);
    ASSERT_TRUE(run.ExportXML());
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/REPORT/REPORT.XML")));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/REPORT/REP001.PDF")));
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/xmlDsgnFileList.log")));
    EXPECT_TRUE(ExportFakes::Calls().contains(QStringLiteral("CExportXMLREPORT_03.Create DataCheck=1")));
}

// A folder of the target that is a link leading out of it takes no file: the failure is said with the
// link, fails the run, and the run takes away what it wrote beside it.
TEST_F(ExportTest, NothingIsWrittenThroughALinkLeadingOutOfTheTarget) {
    Scripts()[QStringLiteral("CExportXMLREPORT_03")] = {};
    Scripts()[QStringLiteral("CExportXMLDRAWING_03")] = {};
    const QString elsewhere = DvTest::TempDir() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(out));
    ASSERT_TRUE(QFile::link(elsewhere, out + QStringLiteral("/REPORT")));
    CExportXML run;
    PrepareRun(run);
    run.SetDataCheck(true);
    run.SetExportPhoto(false);
    run.SetExportSurvey(false);
    run.SetExportBoring(false);
    EXPECT_FALSE(run.ExportXML());
    EXPECT_TRUE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(Messages(run).contains(QStringLiteral("ファイル") + out +
                                       QStringLiteral("/REPORT/REPORT.XMLのコピーに失敗しました。(") + out +
                                       QStringLiteral("/REPORT はリンクのため、書き込みません)")))
        << Messages(run).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Tree(out), QStringList{QStringLiteral("REPORT/")}) << "the folder is left as it was found";
}

TEST_F(ExportTest, TheUsersTaskStaysOpenThroughAnExport) {
    DvD20::mdlDBAccess::InitDatabaseEngine(false);
    ASSERT_TRUE(DvD20::mdlDBAccess::OpenTask(task));
    CExportXML run;
    PrepareRun(run);
    OnlyReport(run);
    ASSERT_TRUE(run.ExportXML());
    EXPECT_EQ(DvD20::mdlDBAccess::GetTaskFolder(), task);
    ASSERT_TRUE(DvD20::mdlDBAccess::GetTaskDatabase());
    EXPECT_TRUE(DvD20::mdlDBAccess::OpenTableRecordset(DvD20::tnSYSOPTION, QString(), QString(), QString(), false));
    EXPECT_TRUE(DvD20::mdlDBAccess::GetDesignMasterDatabase());
}

TEST(ExportHelpers, NextNodeWalksDepthFirst) {
    using namespace mdlXMLExport;
    TreeNode root;
    TreeNode* a = root.AddChild(QStringLiteral("a"));
    TreeNode* a1 = a->AddChild(QStringLiteral("a1"));
    TreeNode* a2 = a1->AddChild(QStringLiteral("a2"));
    TreeNode* b = root.AddChild(QStringLiteral("b"));
    EXPECT_EQ(NextNode(&root), a);
    EXPECT_EQ(NextNode(a), a1);
    EXPECT_EQ(NextNode(a2), b) << "a leaf climbs to the next sibling of an ancestor";
    EXPECT_EQ(NextNode(b), nullptr);
    EXPECT_EQ(NextNode(nullptr), nullptr);
    EXPECT_EQ(NextNodeUp(&root), nullptr);
}

// Below its target a run makes only new files, through folders it opens level by level without
// following a link: what is in the way is left as it is and named with the system's reason. Its
// removal takes exactly what it made, never what took the place of what it made.
TEST(ExportHelpers, TheTargetMakesOnlyNewFilesAndRemovesOnlyWhatItMade) {
    const QString base = DvTest::TempDir() + QStringLiteral("/base"), root = base + QStringLiteral("/new/OUT");
    const QString source = DvTest::WriteFile(QStringLiteral("source.pdf"), "new");
    const QString outside = DvTest::WriteFile(QStringLiteral("outside/kept.pdf"), "outside");
    ASSERT_TRUE(QDir().mkpath(base));
    const auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    TargetFolder target;
    QString reason;
    ASSERT_TRUE(target.Open(root, {}, &reason)) << qPrintable(reason);
    ASSERT_TRUE(target.MakeFolder(root + QStringLiteral("/A/B"), &reason)) << qPrintable(reason);
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/U")));
    DvTest::WriteFile(QStringLiteral("base/new/OUT/A/file.pdf"), "old");
    ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("/A/link.pdf")));
    ASSERT_TRUE(QFile::link(QFileInfo(outside).path(), root + QStringLiteral("/L")));
    const struct {
        const char* name;
        const QString from;
        bool copied;
        const char* reasonHas;
    } cases[] = {
        {"A/B/new.pdf", source, true, ""},
        {"U/found.pdf", source, true, ""},  // a folder found in the target
        {"A/file.pdf", source, false, "File exists"},
        {"A/link.pdf", source, false, "File exists"},
        {"L/kept.pdf", source, false, "はリンクのため"},
        {"A/B/folder.pdf", DvTest::TempDir(), false, "directory"},
        {"A/B/unreadable.pdf", QStringLiteral("/proc/self/mem"), false, ""},
        {"A/missing/x.pdf", source, false, "No such file"},
        {"../escape.pdf", source, false, ""},
    };
    for (const auto& c : cases) {
        const QString file = root + QLatin1Char('/') + QLatin1String(c.name);
        reason.clear();
        EXPECT_EQ(target.Copy(c.from, file, &reason), c.copied) << c.name;
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reasonHas))) << c.name << ": " << qPrintable(reason);
        EXPECT_EQ(c.copied, reason.isEmpty()) << c.name;
        if (c.copied) {
            EXPECT_EQ(QFile::permissions(file) & 0x7777, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                             QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther)
                << c.name;
        }
    }
    EXPECT_EQ(read(root + QStringLiteral("/A/file.pdf")), QByteArray("old"));
    EXPECT_EQ(read(outside), QByteArray("outside")) << "the link's file is left alone";
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/A/link.pdf")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/escape.pdf")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/A/B/folder.pdf")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/A/B/unreadable.pdf")));

    // A failed copy names its source when that could not be read.
    QString failed;
    EXPECT_FALSE(
        target.Copy(root + QStringLiteral("/gone.pdf"), root + QStringLiteral("/A/B/gone.pdf"), &reason, &failed));
    EXPECT_EQ(failed, root + QStringLiteral("/gone.pdf"));
    EXPECT_FALSE(target.Copy(source, root + QStringLiteral("/A/file.pdf"), &reason, &failed));
    EXPECT_EQ(failed, root + QStringLiteral("/A/file.pdf"));
    // What the run wrote is synced through the target, never through a link.
    EXPECT_TRUE(target.Sync(root + QStringLiteral("/A/B/new.pdf"), &reason)) << qPrintable(reason);
    EXPECT_TRUE(target.Sync(root + QStringLiteral("/A/B"), &reason)) << qPrintable(reason);
    EXPECT_FALSE(target.Sync(root + QStringLiteral("/L/kept.pdf"), &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("はリンクのため"))) << qPrintable(reason);
    EXPECT_FALSE(target.Sync(root + QStringLiteral("/A/link.pdf"), &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("はリンクのため"))) << qPrintable(reason);
    // A file the run made takes a name only where nothing is, and stays the run's under it (the
    // removal below takes it).
    ASSERT_TRUE(target.Write(root + QStringLiteral("/A/pending"), "index", &reason)) << qPrintable(reason);
    EXPECT_FALSE(target.Place(root + QStringLiteral("/A/pending"), root + QStringLiteral("/A/file.pdf"), &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("File exists"))) << qPrintable(reason);
    EXPECT_EQ(read(root + QStringLiteral("/A/file.pdf")), QByteArray("old"));
    ASSERT_TRUE(target.Place(root + QStringLiteral("/A/pending"), root + QStringLiteral("/A/INDEX.XML"), &reason))
        << qPrintable(reason);
    EXPECT_EQ(read(root + QStringLiteral("/A/INDEX.XML")), QByteArray("index"));

    // A file the run made, taken away and put back by another under its name, is not the run's.
    ASSERT_TRUE(target.Write(root + QStringLiteral("/A/B/replaced.pdf"), "run's", &reason)) << qPrintable(reason);
    QFile::remove(root + QStringLiteral("/A/B/replaced.pdf"));
    DvTest::WriteFile(QStringLiteral("base/new/OUT/A/B/replaced.pdf"), "user's");
    target.RemoveMade();
    EXPECT_EQ(read(root + QStringLiteral("/A/B/replaced.pdf")), QByteArray("user's"));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/A/B/new.pdf")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/U/found.pdf")));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/U")).isDir()) << "a folder the run found stays";
    EXPECT_EQ(read(root + QStringLiteral("/A/file.pdf")), QByteArray("old"));
    EXPECT_TRUE(QFileInfo(base).isDir());

    // Without what others put there, nothing of the run is left: the target and the folder above it
    // that the run made go too.
    for (const char* name : {"A/B/replaced.pdf", "A/file.pdf", "A/link.pdf", "L"})
        QFile::remove(root + QLatin1Char('/') + QLatin1String(name));
    QDir(root + QStringLiteral("/U")).removeRecursively();
    target.RemoveMade();
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/new")));
    EXPECT_TRUE(QFileInfo(base).isDir());
}

// A target is one run's: a second claim of it is refused while the first holds it and names the first;
// the mark goes when the run lets go, and a mark a killed run left is taken over.
TEST(ExportHelpers, ATargetIsClaimedByOneRunAtATime) {
    const QString root = DvTest::TempDir() + QStringLiteral("/OUT");
    TargetFolder first, second;
    QString detail;
    ASSERT_TRUE(first.Open(root, {}, &detail)) << qPrintable(detail);
    ASSERT_EQ(first.TakeClaim(QStringLiteral("the first run"), &detail), TargetFolder::Claim::Taken);
    ASSERT_TRUE(second.Open(root, {}, &detail)) << qPrintable(detail);
    EXPECT_EQ(second.TakeClaim(QStringLiteral("the second run"), &detail), TargetFolder::Claim::Busy);
    EXPECT_TRUE(detail.contains(QStringLiteral("the first run"))) << qPrintable(detail);
    second.RemoveMade();
    EXPECT_TRUE(QFileInfo(root).isDir()) << "the second run made nothing there";
    first.Close();
    EXPECT_FALSE(QFileInfo::exists(root + QLatin1Char('/') + TargetFolder::ClaimName()));
    // A dead run's mark (no holder) is taken over, as a run leaves it: described, or empty (killed
    // before it described itself). A run that gives up leaves the mark in place, with its own line in
    // it, for the next run to learn that a run was cut off there; one that finishes its medium removes it.
    for (const QByteArray& left : {QByteArray("12345\tdead run\n"), QByteArray()}) {
        for (const bool finished : {false, true}) {
            SCOPED_TRACE(left.isEmpty() ? "empty" : "described");
            DvTest::WriteFile(QStringLiteral("OUT/") + TargetFolder::ClaimName(), left);
            ASSERT_TRUE(second.Open(root, {}, &detail));
            EXPECT_EQ(second.TakeClaim(QStringLiteral("the second run"), &detail), TargetFolder::Claim::Taken);
            EXPECT_TRUE(second.ClaimTakenOver());
            if (finished)
                second.ReleaseClaim();
            second.Close();
            EXPECT_EQ(QFileInfo::exists(root + QLatin1Char('/') + TargetFolder::ClaimName()), !finished);
        }
    }
    EXPECT_TRUE(QDir(root).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // A file of the mark's name that holds anything else is not taken, and stays byte for byte.
    for (const QByteArray& users : {QByteArray("notes"), QByteArray("12345\tno line end"), QByteArray("run\t12345\n"),
                                    QByteArray("12345\tone\ttwo\n"), QByteArray("\x00\x00\x00\n", 4)}) {
        SCOPED_TRACE(users.toStdString());
        DvTest::WriteFile(QStringLiteral("OUT/") + TargetFolder::ClaimName(), users);
        ASSERT_TRUE(second.Open(root, {}, &detail));
        EXPECT_EQ(second.TakeClaim(QStringLiteral("the second run"), &detail), TargetFolder::Claim::NotAMark);
        EXPECT_FALSE(second.ClaimTakenOver());
        second.RemoveMade();
        second.Close();
        QFile kept(root + QLatin1Char('/') + TargetFolder::ClaimName());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), users);
    }
}

// The run makes each writer by its kind: every kind names a class the library registers, of the
// member set the run drives it through, and every edition the table chooses names its kind's class.
TEST(ExportHelpers, EveryWriterKindNamesAWriterTheLibraryMakes) {
    using DeliveryXml::Writer;
    RegisterLibrary();
    const Writer geology[] = {Writer::Boring,     Writer::BoringData, Writer::CorePic,
                              Writer::GroundTest, Writer::ResultList, Writer::OtherFiles};
    for (int k = int(Writer::Index02); k <= int(Writer::OtherFiles); ++k) {
        const Writer kind = Writer(k);
        const QString id = QStringLiteral("DvXMLD2.") + DeliveryXml::WriterClass(kind);
        std::unique_ptr<QObject> writer(ComponentFactory::Create(id));
        ASSERT_TRUE(writer) << qPrintable(id);
        const bool isGeology = std::find(std::begin(geology), std::end(geology), kind) != std::end(geology);
        EXPECT_EQ(qobject_cast<GeologyWriter*>(writer.get()) != nullptr, isGeology) << qPrintable(id);
        EXPECT_EQ(qobject_cast<DocumentWriter*>(writer.get()) != nullptr, !isGeology) << qPrintable(id);
    }
    using DeliveryXml::Part;
    for (int part = int(Part::Index); part <= int(Part::OtherFiles); ++part)
        for (qint32 code = 0; code <= 10; ++code) {
            const DeliveryXml::Edition e = DeliveryXml::EditionFor(Part(part), code);
            EXPECT_EQ(e.writerClass, DeliveryXml::WriterClass(e.writer)) << part << " " << code;
        }
    ExportFakes::UnregisterAll();
    Err::Clear();
}

TEST(ExportHelpers, DivisionOnlyOnRemovableFixedAndNetworkDrives) {
    for (int type = 0; type <= 5; ++type) {
        CExportXML::SetDriveProbes({[type](const QString&) { return type; }, {}, {}, {}});
        EXPECT_EQ(mdlXMLExport::IsDivideMedia(true, QStringLiteral("/x")), type >= 1 && type <= 3) << type;
        EXPECT_FALSE(mdlXMLExport::IsDivideMedia(false, QStringLiteral("/x")));
        EXPECT_FALSE(mdlXMLExport::IsDivideMedia(true, QString()));
    }
    CExportXML::ResetDriveProbes();
}

// One run of an export object at a time: a run begun from inside another, through the owner's calls,
// would rebuild the lists the outer run walks.
TEST_F(ExportTest, ARunIsNotBegunInsideAnother) {
    class Reentering : public RecordingOwner {
    public:
        void UpdateProgress(float p) override {
            RecordingOwner::UpdateProgress(p);
            if (CExportXML* again = std::exchange(run, nullptr))
                again->ExportXML();
        }
        CExportXML* run = nullptr;
    };
    EXPECT_DEATH(
        {
            CExportXML run;
            PrepareRun(run);
            OnlyReport(run);
            Reentering reentering;
            reentering.run = &run;
            run.SetOwner(&reentering);
            run.ExportXML();
        },
        "one run of an export object at a time");
}
