// An export of a task with geology data, per geology edition, and its check copy.
#include "tests/geowriters/GeoTestEnv.h"

#include "taskdb/mdlDBAccess.h"
#include "tests/support/TestSupport.h"
#include "xmltools/export/CExportXML.h"
#include "xmltools/face/DvXMLD2Library.h"
#include "xmltools/export/IExportOwner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

using namespace DvXMLD2;

namespace {

// Walks the folder with all its subfolders and returns paths relative to it, so a test compares
// names without the temporary prefix. A folder gets a trailing slash, which keeps "BORING/LOG/"
// apart from a file named LOG. The iterator promises no order, hence the sort.
QStringList Tree(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files << QDir(folder).relativeFilePath(it.filePath()) +
                     (it.fileInfo().isDir() ? QStringLiteral("/") : QString());
    }
    files.sort();
    return files;
}

// Runs whole exports on a small task. Each test first stores the applied standards with Standards,
// then adds rows and files with Fill, then exports through Run into a folder of its own below out.
// Run returns the logged messages, and the medium is judged afterwards through Tree, AllValid and
// the text of single files.
class GeoExportTest : public GeoTest {
protected:
    // The base goes first because the copies go into its program folder. QFile::copy neither
    // creates folders nor overwrites, so define/KKD must exist by then and must not yet hold these
    // two DTDs.
    void SetUp() override {
        GeoTest::SetUp();
        for (const char* name : {"INDE_D03.DTD", "INDE_D02.DTD"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(DV_PROGRAM_DIR_STR "/define/KKD/") + QLatin1String(name),
                                    program + QStringLiteral("/define/KKD/") + QLatin1String(name)));
        RegisterLibrary();
        // Fixed answers replace the questions about the target drive, so the result does not
        // depend on the machine that runs the test. The second one reports 2^40 bytes; the cast to
        // qint64 comes before the shift because an int is too narrow for it.
        CExportXML::SetDriveProbes({[](const QString&) { return 2; }, [](const QString&) { return qint64(1) << 40; },
                                    [](const QString&) { return true; }, [](const QString&) { return 4096; }});
    }
    // The probes are set on the class and not on one export object, so they would stay in force
    // for later tests in the same process if they were not reset here.
    void TearDown() override {
        CExportXML::ResetDriveProbes();
        GeoTest::TearDown();
    }
    // Stores the two edition numbers in the task's own database, where a later export finds them.
    // It has to run before Run. The database layer is opened and released again within this call,
    // under a State of its own, so nothing stays open when the export starts.
    void Standards(qint32 indexD, qint32 boring) {
        DvD20::mdlDBAccess::State state(false);
        DvD20::mdlDBAccess::StateScope scope(state);
        DvD20::mdlDBAccess::InitDatabaseEngine(false);
        ASSERT_TRUE(DvD20::mdlDBAccess::OpenTask(task));
        // The whole record is read, changed in two fields and written back, so the other standards
        // of the task keep their values.
        DvD20::AppliedStandards s = DvD20::mdlDBAccess::GetAppliedStandards();
        s.IndexD = indexD;
        s.Boring = boring;
        DvD20::mdlDBAccess::SetAppliedStandards(s);
        DvD20::mdlDBAccess::SaveAppliedStandards();
        DvD20::mdlDBAccess::CloseTask();
        DvD20::mdlDBAccess::ReleaseDatabases();
    }
    // Gives each geology part at least one row and, where the part delivers documents, the file
    // that the row names. The names in the rows and the paths given to TaskFile belong together:
    // PillarFile 'log.pdf' is BORING/LOG/log.pdf, PicFileName 'c.jpg' is BORING/PIC/c.jpg. Change
    // both sides at once, or the file drops out of the expected tree.
    void Fill() {
        Exec(
            QStringLiteral("INSERT INTO tBORING_DATA_A (dataid, boringNo, boringName, vno) VALUES (1, '1', 'B-1', 1)"));
        Exec(QStringLiteral(
            "INSERT INTO tBORING_DATA_C (id, dataid, bottomdepth, colorname, vno) VALUES (1, 1, '1', '灰', 1)"));
        // The published DTDs require one soil and rock classification at least in a core section.
        Exec(QStringLiteral(
            "INSERT INTO tBORING_DATA_B (id, dataid, bottomdepth, gclass1, vno) VALUES (1, 1, '1', '粘土', 1)"));
        // The coordinates are degrees, minutes and seconds run together: 1353045.1234 is 135
        // degrees, 30 minutes and 45.1234 seconds. The latitude has a leading zero here and none
        // in the ground test row below, so both spellings pass through the writers.
        Exec(QStringLiteral("INSERT INTO tBORING (boringid, boringName, boringNo, Longitude, Latitude, PillarFile, "
                            "PillarSFile, BoringFile, vno) VALUES "
                            "(1, 'B-1', '1', '1353045.1234', '0353045.1234', 'log.pdf', 'dra.pdf', 'BED0001.XML', 1)"));
        Exec(QStringLiteral("INSERT INTO tBORING_PIC (boringpicid, boringNo, BoringPicType, PicFileName, vno) VALUES "
                            "(1, 1, 1, 'c.jpg', 1)"));
        // Path becomes the folder of this test site on the medium, BORING/TEST/BRG0001. The row in
        // tBORING_GTST_ANY hangs on it through testid 1.
        Exec(QStringLiteral("INSERT INTO tBORING_GTST (testid, Path, PosName, Longitude, Latitude, vno) VALUES "
                            "(1, 'BRG0001', '地点', '1353045.1234', '353045.1234', 1)"));
        Exec(QStringLiteral("INSERT INTO tBORING_GTST_ANY (anyid, testid, TSFileName, TestName, vno) VALUES (1, 1, "
                            "'s.pdf', '試験', 1)"));
        Exec(QStringLiteral("INSERT INTO tBORING_ST (INVName, vno) VALUES ('調査', 1)"));
        Exec(QStringLiteral("INSERT INTO tBORING_OTHRS_ELECFILES (ID, FileName, SoftwareName, Naiyo, vno) VALUES (1, "
                            "'other.csv', 'Calc', '表', 1)"));
        // The number is the size of the file in bytes. Each file has a different one.
        TaskFile(QStringLiteral("BORING/LOG/log.pdf"), 10);
        TaskFile(QStringLiteral("BORING/DRA/dra.pdf"), 15);
        TaskFile(QStringLiteral("BORING/PIC/c.jpg"), 20);
        TaskFile(QStringLiteral("BORING/TEST/s.pdf"), 30);
        TaskFile(QStringLiteral("BORING/OTHRS/other.csv"), 40);
        // The common data-sheet DTDs of the program folder.
        for (const char* name : {"T_IND_01.DTD", "T_GRP_01.DTD"}) {
            // One element declaration is enough as content, since the tests look for these two
            // DTDs only by name in the tree. Each file is closed at the end of its turn of the
            // loop, so the bytes are on disk before an export copies them.
            QFile f(program + QStringLiteral("/define/KKD/") + QLatin1String(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("<!ELEMENT x (#PCDATA)>\r\n");
        }
    }
    // Exports the task into target with report, drawing, photo and survey switched off, so that a
    // message or file comes from the geology parts or the common frame of the export. The caller
    // says with done which result it expects. The owner lives only as long as this call; an export
    // object used again needs a new SetOwner first.
    QStringList Run(CExportXML& run, const QString& target, bool dataCheck = false, bool done = true) {
        IExportOwner owner;
        run.SetOwner(&owner);
        run.SetKojiFolder(task);
        run.SetSaveFolder(target);
        run.SetExportReport(false);
        run.SetExportDrawing(false);
        run.SetExportPhoto(false);
        run.SetExportSurvey(false);
        run.SetDataCheck(dataCheck);
        QDir().mkpath(target);
        // An EXPECT and not an ASSERT: the messages are still collected after a wrong result, and
        // they are what explains it.
        EXPECT_EQ(run.ExportXML(), done);
        QStringList messages;
        for (const auto& r : run.ErrorLogs())
            messages << r->ShownMessage();
        return messages;
    }
    // Every geology XML file of the medium is valid against the DTD beside it.
    void AllValid(const QString& target, const QStringList& files) {
        for (const QString& file : files) {
            QString why;
            // Goes on after an invalid file, so one run names each of them with its reason.
            EXPECT_TRUE(Valid(target + QLatin1Char('/') + file, &why)) << qPrintable(file) << "\n" << qPrintable(why);
        }
    }
};

}  // namespace

// With both standards at 1 the first set of DTDs is delivered, and source names turn into
// delivered ones: log.pdf becomes BRG0001.PDF, c.jpg of boring 1 and kind 1 becomes C0001001.JPG,
// and other.csv only changes to capitals.
TEST_F(GeoExportTest, EditionOneWithAnOldIndexPutsEveryGeologyPartOnTheMedium) {
    Standards(1, 1);
    Fill();
    CExportXML run;
    const QStringList messages = Run(run, out + QStringLiteral("/m1"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    const QStringList tree = Tree(out + QStringLiteral("/m1"));
    // The tree is checked for what it must contain, not for equality, so further files on the
    // medium do not break the test. On a miss the whole tree is printed.
    for (const char* expected :
         {"BORING/BORING.XML", "BORING/BRG0130.DTD", "BORING/DATA/BED0001.XML", "BORING/DATA/BED0200.DTD",
          "BORING/LOG/BRG0001.PDF", "BORING/DRA/BRG0001.PDF", "BORING/PIC/COREPIC.XML", "BORING/PIC/CPIC0100.DTD",
          "BORING/PIC/C0001001.JPG", "BORING/TEST/GRNDTST.XML", "BORING/TEST/GTST0100.DTD", "BORING/TEST/STLIST.XML",
          "BORING/TEST/ST0100.DTD", "BORING/TEST/BRG0001/TS001001.PDF", "BORING/TEST/BRG0001/T_IND_01.DTD",
          "BORING/TEST/BRG0001/T_GRP_01.DTD", "BORING/OTHRS/OTHRFLS.XML", "BORING/OTHRS/OTHR0100.DTD",
          "BORING/OTHRS/OTHER.CSV"})
        EXPECT_TRUE(tree.contains(QLatin1String(expected))) << expected << "\n"
                                                            << tree.join(QLatin1Char('\n')).toStdString();
    AllValid(out + QStringLiteral("/m1"),
             {QStringLiteral("BORING/BORING.XML"), QStringLiteral("BORING/DATA/BED0001.XML"),
              QStringLiteral("BORING/PIC/COREPIC.XML"), QStringLiteral("BORING/TEST/GRNDTST.XML"),
              QStringLiteral("BORING/TEST/STLIST.XML"), QStringLiteral("BORING/OTHRS/OTHRFLS.XML")});
    // 30 minutes are 0.5 degrees and 45.1234 / 3600 is 0.0125342777..., together 135.5125342777...
    // The expected text ends in 277, so the value is cut after nine decimals; rounding would give
    // 278.
    EXPECT_TRUE(ReadCp932(out + QStringLiteral("/m1/BORING/BORING.XML"))
                    .contains(QStringLiteral("<経度>135.512534277</経度>")));
}

// The same rows under standards 4 and 2 must pick other DTDs, for example BRG0140 in place of
// BRG0130. The core photograph list is not among the names checked here, since its DTD is CPIC0100
// in both editions. The same task is then exported a second time as a check copy.
TEST_F(GeoExportTest, EditionTwoAndItsCheckCopy) {
    Standards(4, 2);
    Fill();
    CExportXML run;
    const QStringList messages = Run(run, out + QStringLiteral("/m2"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    const QStringList tree = Tree(out + QStringLiteral("/m2"));
    for (const char* expected : {"BORING/BRG0140.DTD", "BORING/DATA/BED0201.DTD", "BORING/TEST/GTST0110.DTD",
                                 "BORING/TEST/ST0200.DTD", "BORING/OTHRS/OTHR0101.DTD"})
        EXPECT_TRUE(tree.contains(QLatin1String(expected))) << expected;
    AllValid(out + QStringLiteral("/m2"),
             {QStringLiteral("BORING/BORING.XML"), QStringLiteral("BORING/DATA/BED0001.XML"),
              QStringLiteral("BORING/PIC/COREPIC.XML"), QStringLiteral("BORING/TEST/GRNDTST.XML"),
              QStringLiteral("BORING/TEST/STLIST.XML"), QStringLiteral("BORING/OTHRS/OTHRFLS.XML")});

    // The check copy: XML files with the source paths as comments, no delivered documents.
    CExportXML check;
    const QStringList checked = Run(check, out + QStringLiteral("/check"), true);
    EXPECT_TRUE(checked.isEmpty()) << checked.join(QLatin1Char('\n')).toStdString();
    const QStringList copy = Tree(out + QStringLiteral("/check"));
    EXPECT_FALSE(copy.contains(QStringLiteral("BORING/LOG/BRG0001.PDF")));
    // The comment holds the full path in the task folder, not the path on the medium. For the
    // other files below this shows the source name other.csv, although the delivered one is
    // OTHER.CSV.
    EXPECT_TRUE(ReadCp932(out + QStringLiteral("/check/BORING/BORING.XML"))
                    .contains(QStringLiteral("<!--") + task + QStringLiteral("/BORING/DATA/BED0001.XML-->")));
    EXPECT_TRUE(ReadCp932(out + QStringLiteral("/check/BORING/OTHRS/OTHRFLS.XML"))
                    .contains(QStringLiteral("<!--") + task + QStringLiteral("/BORING/OTHRS/other.csv-->")));
}

// A geology writer that fails is reported, and the export ends before it writes anything: a medium
// without the part would look whole. (Before, the part was left out and the export said it succeeded.)
TEST_F(GeoExportTest, AFailingGeologyWriterIsReportedAndTheRunEndsUnwritten) {
    // Removing its template from the program folder makes the core photograph writer fail, while
    // the task itself is in order. The messages are compared as a whole list: first the part that
    // failed, then the stop of the export, and nothing about the other parts.
    Standards(4, 2);
    Fill();
    QFile::remove(program + QStringLiteral("/define/KKD/COREPIC.XML"));
    CExportXML run;
    const QStringList messages = Run(run, out + QStringLiteral("/m3"), false, false);
    EXPECT_EQ(messages,
              (QStringList{QStringLiteral("コア写真の提出データを作成できませんでした。"),
                           QStringLiteral("作成できなかったデータがあるため、提出データの作成を中断します。")}));
    // Run has already made the folder, so this shows that the export put neither a file nor a
    // subfolder into it.
    EXPECT_TRUE(QDir(out + QStringLiteral("/m3")).isEmpty());
}

// A list of delivered files that cannot be written is told, and no old one is left behind.
TEST_F(GeoExportTest, AFileListThatCannotBeWrittenIsTold) {
    Standards(4, 2);
    Fill();
    // A folder takes the place of the list file, so opening that path for writing fails whatever
    // rights the test runs with.
    ASSERT_TRUE(QDir().mkpath(task + QStringLiteral("/xmlDsgnFileList.log")));
    CExportXML run;
    // Run expects success here: a missing list is worth a message but does not stop the delivery,
    // and BORING.XML below proves that the medium was written.
    const QStringList messages = Run(run, out + QStringLiteral("/m4"));
    EXPECT_TRUE(messages.contains(QStringLiteral("提出ファイルの一覧 ") + task +
                                  QStringLiteral("/xmlDsgnFileList.log を書き込めませんでした。")))
        << qPrintable(messages.join(QLatin1Char('\n')));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/m4/BORING/BORING.XML")));
}
