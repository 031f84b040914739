// Every file of a medium lands under a stored name of its own, whatever the imports (delivery,
// geology, photographs) meet: names that differ only in case, one name in two sub-folders. Each case
// runs the import through the test driver, then its missing-file scan, and opens the file each row
// names: it must hold what the row's file held on the medium.
#include "tests/import/ImportTestEnv.h"

#include "platform/base/ErrObject.h"
#include "platform/dao/Dao.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <functional>

namespace {

// The exit code starts at -1, which stands for a run that did not end normally, so a check against
// 0 fails without a separate flag.
struct DriverRun {
    int exitCode = -1;
    QString out;
};

// Runs the tool and waits up to two minutes. waitForFinished is also false when the program could
// not be started; in both cases the result keeps exitCode -1 and an empty output. Standard error
// is not collected.
DriverRun Dvtool(const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(DvTest::TempDir());
    p.start(QStringLiteral(DV_PROGRAM_DIR_STR "/dvtool"), args);
    DriverRun r;
    if (!p.waitForFinished(120000))
        return r;
    // QProcess::exitCode() means something only after a normal exit, so a crash is turned into -1
    // here.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    return r;
}

// Rows of a file kind: the query gives each row's stored name and the content its medium file held;
// the stored files lie in folder (of the task), the query runs on database (of the task).
struct StoredFiles {
    const char* database;
    const char* folder;
    const char* sql;
};

// The second column works as expected content because the media below are written that way: the
// file of the report titled "upper" holds the text "upper". The title comes through the import,
// and so each row says what its file must contain.
const StoredFiles kReports{"design.dt", "REPORT", "SELECT reportfilename, Reportname FROM tREPORT"};
// An original has no title of its own, so the name of its report is joined in; the original is
// written with the same text as the report.
const StoredFiles kOriginals{"design.dt", "REPORT/ORG",
                             "SELECT o.FileName, r.Reportname FROM tREPORT_ORGFILES AS o "
                             "INNER JOIN tREPORT AS r ON o.ReportID = r.ReportID"};
const StoredFiles kDrawings{"design.dt", "DRAWING", "SELECT ZumenFileName, ZumenName FROM tDRAWING"};
// These documents get no title on the medium. Their files hold their own delivered name instead,
// to be compared with OutputFileName, while FileName is the stored name.
const StoredFiles kSurveyDocs{"design.dt", "SURVEY/DOC", "SELECT FileName, OutputFileName FROM tSURVEY_DOC"};
const StoredFiles kLogs{"design.dt", "BORING/LOG", "SELECT PillarFile, boringName FROM tBORING"};
const StoredFiles kSimpleLogs{"design.dt", "BORING/DRA", "SELECT PillarSFile, boringName FROM tBORING"};
const StoredFiles kCorePictures{"design.dt", "BORING/PIC", "SELECT PicFileName, boringName FROM tBORING_PIC"};
const StoredFiles kPhotos{"photo.dt", "PHOTO/PIC", "SELECT PicFileName, PicFileTitle FROM tPicInfo"};

// The file name is used twice: REPORT01.PDF also gives the original REPORT01.PDF.DOC. Two reports
// that differ in case thus have originals that do so too.
QString ReportWithOriginal(const QString& name, const QString& file) {
    return QStringLiteral(
               "<報告書ファイル情報><報告書名>%1</報告書名><報告書ファイル名>%2</報告書ファイル名>"
               "<報告書オリジナルファイル情報><報告書オリジナルファイル名>%2.DOC</報告書オリジナルファイル名>"
               "</報告書オリジナルファイル情報></報告書ファイル情報>")
        .arg(name, file);
}

QString Drawing(const QString& name, const QString& file, const QString& sub) {
    return QStringLiteral("<図面情報><図面名>%1</図面名><図面ファイル名>%2</図面ファイル名>"
                          "<格納サブフォルダ>%3</格納サブフォルダ></図面情報>")
        .arg(name, file, sub);
}

// The number is filled in first, because arg() replaces the lowest marker left. The strings then
// go together into %2 to %4, and in one call, so that a text containing a percent sign and a digit
// is not taken for a marker.
QString Boring(int no, const QString& name, const QString& log, const QString& simpleLog) {
    return QStringLiteral("<ボーリング情報><ボーリング名>%2</ボーリング名><ボーリング連番>%1</ボーリング連番>"
                          "<電子柱状図><電子柱状図ファイル名>%3</電子柱状図ファイル名></電子柱状図>"
                          "<電子簡略柱状図><電子簡略柱状図ファイル名>%4</電子簡略柱状図ファイル名></電子簡略柱状図>"
                          "</ボーリング情報>")
        .arg(no)
        .arg(name, log, simpleLog);
}

// The picture is tied to its boring by name and number, so both must match those given to
// Boring(). The markers do not follow the order of the parameters: file is %2 and boring %3.
QString CorePicture(int no, const QString& boring, const QString& file) {
    return QStringLiteral("<デジタルコア写真情報><写真ファイル名>%2</写真ファイル名><ボーリング名>%3</ボーリング名>"
                          "<ボーリング連番>%1</ボーリング連番></デジタルコア写真情報>")
        .arg(no)
        .arg(file, boring);
}

// The title is %2 and the file %3, although the file stands first in the XML. The title must equal
// the content written to the file, since kPhotos compares the two.
QString Photo(int serial, const QString& title, const QString& file) {
    return QStringLiteral(
               "<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>%3</写真ファイル名>"
               "<メディア番号>1</メディア番号></写真ファイル情報><撮影工種区分><写真タイトル>%2</写真タイトル>"
               "</撮影工種区分></写真情報>")
        .arg(serial)
        .arg(title, file);
}

// The functions that write a medium are public because the cases of the test call them from
// lambdas through a StoredNames pointer, which does not reach protected members. The check of the
// rows is called on the test object itself and can stay protected.
class StoredNames : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        DvTest::RestoreProgramFolder();  // the tool reads the build's program folder
    }

public:
    // A geology medium below folder/BORING: two borings whose logs differ in case only, and two core
    // photographs likewise.
    void GeologyMedium(const QString& folder) {
        Xml(folder + QStringLiteral("/BORING/BORING.XML"),
            QStringLiteral("<BORING DTD_version=\"1.40\">%1</BORING>")
                .arg(Boring(1, QStringLiteral("upper"), QStringLiteral("L1.PDF"), QStringLiteral("S1.PDF")) +
                     Boring(2, QStringLiteral("lower"), QStringLiteral("l1.pdf"), QStringLiteral("s1.pdf"))));
        // The pairs L1.PDF and l1.pdf need a file system that tells case apart; on another one the
        // second write would replace the first, and the medium would not hold what its XML says.
        File(folder + QStringLiteral("/BORING/LOG/L1.PDF"), "upper");
        File(folder + QStringLiteral("/BORING/LOG/l1.pdf"), "lower");
        File(folder + QStringLiteral("/BORING/DRA/S1.PDF"), "upper");
        File(folder + QStringLiteral("/BORING/DRA/s1.pdf"), "lower");
        Xml(folder + QStringLiteral("/BORING/PIC/COREPIC.XML"),
            QStringLiteral("<COREPICTURE>%1</COREPICTURE>")
                .arg(CorePicture(1, QStringLiteral("upper"), QStringLiteral("C1.JPG")) +
                     CorePicture(2, QStringLiteral("lower"), QStringLiteral("c1.jpg"))));
        File(folder + QStringLiteral("/BORING/PIC/C1.JPG"), "upper");
        File(folder + QStringLiteral("/BORING/PIC/c1.jpg"), "lower");
    }

    // A delivery medium with names that collide in every kind the import copies.
    void DeliveryMedium(const QString& folder) {
        Index03(folder);
        Xml(folder + QStringLiteral("/REPORT/REPORT.XML"),
            QStringLiteral("<reportdata DTD_version=\"03\">%1</reportdata>")
                .arg(ReportWithOriginal(QStringLiteral("upper"), QStringLiteral("REPORT01.PDF")) +
                     ReportWithOriginal(QStringLiteral("lower"), QStringLiteral("report01.pdf"))));
        File(folder + QStringLiteral("/REPORT/REPORT01.PDF"), "upper");
        File(folder + QStringLiteral("/REPORT/report01.pdf"), "lower");
        File(folder + QStringLiteral("/REPORT/ORG/REPORT01.PDF.DOC"), "upper");
        File(folder + QStringLiteral("/REPORT/ORG/report01.pdf.DOC"), "lower");
        // Two kinds of collision in three drawings: one and two have the same name in different
        // sub-folders, two and three differ in case within S2. All three are later looked for
        // directly by their stored name below the task's DRAWING folder.
        Xml(folder + QStringLiteral("/DRAWING/DRAWING.XML"),
            QStringLiteral("<drawingdata DTD_version=\"03\">%1</drawingdata>")
                .arg(Drawing(QStringLiteral("one"), QStringLiteral("X.DWG"), QStringLiteral("S1")) +
                     Drawing(QStringLiteral("two"), QStringLiteral("X.DWG"), QStringLiteral("S2")) +
                     Drawing(QStringLiteral("three"), QStringLiteral("x.dwg"), QStringLiteral("S2"))));
        File(folder + QStringLiteral("/DRAWING/S1/X.DWG"), "one");
        File(folder + QStringLiteral("/DRAWING/S2/X.DWG"), "two");
        File(folder + QStringLiteral("/DRAWING/S2/x.dwg"), "three");
        // The management file does not list the documents in DOC; they are there as files alone,
        // which is why their content is their own name.
        Xml(folder + QStringLiteral("/SURVEY/SURVEY.XML"),
            QStringLiteral("<SURVEY DTD_version=\"02\"><基礎情報><適用要領基準>土木200406-01</適用要領基準>"
                           "</基礎情報></SURVEY>"));
        File(folder + QStringLiteral("/SURVEY/DOC/SPECS001.PDF"), "SPECS001.PDF");
        File(folder + QStringLiteral("/SURVEY/DOC/specs001.pdf"), "specs001.pdf");
        // The same helpers serve the cases for geology and photographs, so all three kinds of
        // import meet the same collisions. PhotoMedium takes the photo folder itself, whereas
        // GeologyMedium adds /BORING to the folder it is given.
        PhotoMedium(folder + QStringLiteral("/PHOTO"));
        GeologyMedium(folder);
    }

    // A photo medium in folder: two photographs whose names differ in case only.
    void PhotoMedium(const QString& folder) {
        Xml(folder + QStringLiteral("/PHOTO.XML"),
            QStringLiteral("<photodata DTD_version=\"03\">%1</photodata>")
                .arg(Photo(1, QStringLiteral("upper"), QStringLiteral("A.JPG")) +
                     Photo(2, QStringLiteral("lower"), QStringLiteral("a.jpg"))));
        File(folder + QStringLiteral("/PIC/A.JPG"), "upper");
        File(folder + QStringLiteral("/PIC/a.jpg"), "lower");
    }

protected:
    // Each row's stored file holds what its medium file held; no two rows share one.
    void ExpectEachRowItsOwnFile(const QString& task, const StoredFiles& kind, int rowCount) {
        SCOPED_TRACE(kind.folder);
        QStringList rows;
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        dao::Database db = ws.OpenDatabase(task + QLatin1Char('/') + QLatin1String(kind.database), false, true);
        ASSERT_TRUE(db);
        dao::Recordset rs = db.OpenRecordset(QString::fromUtf8(kind.sql), {}, dao::dbOpenSnapshot);
        ASSERT_TRUE(rs) << Err::Description().toStdString();
        QStringList stored;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString name = rs.Value(0).toString();
            const QByteArray expected = rs.Value(1).toString().toUtf8();
            QFile file(task + QLatin1Char('/') + QLatin1String(kind.folder) + QLatin1Char('/') + name);
            // EXPECT and not ASSERT, so that the remaining rows are checked too. A file that does
            // not open reads as empty and fails the comparison as well.
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            EXPECT_EQ(file.readAll(), expected) << name.toStdString();
            // Lower case makes names that differ in case count as one: A.JPG and a.jpg stored side
            // by side would leave one entry of two and fail below. Stored names must stay distinct
            // even where the file system ignores case.
            stored << name.toLower();
        }
        // The count is taken before and after duplicates are removed, so that a row lost by the
        // import is told apart from two rows sharing a file.
        EXPECT_EQ(stored.size(), rowCount);
        stored.removeDuplicates();
        EXPECT_EQ(stored.size(), rowCount) << "rows share a stored file";
    }
};

}  // namespace

TEST_F(StoredNames, AfterEveryImportEachRowHasItsOwnFileAndNothingIsMissing) {
    // Each case writes its medium, names the command and lists the kinds of file with the number
    // of rows expected. The medium is written by a function and not in the table, because it has
    // to be done inside the loop, after the folder is cleared.
    const struct Case {
        const char* what;
        std::function<void(StoredNames*)> medium;
        QStringList args;  // MEDIUM and TASK stand for their folders
        QList<std::pair<StoredFiles, int>> kinds;
    } cases[] = {
        {"delivery",
         [](StoredNames* t) { t->DeliveryMedium(QStringLiteral("m")); },
         {QStringLiteral("import"), QStringLiteral("delivery"), QStringLiteral("MEDIUM/INDEX_D.XML"),
          QStringLiteral("TASK")},
         {{kReports, 2},
          {kOriginals, 2},
          {kDrawings, 3},
          {kSurveyDocs, 2},
          {kLogs, 2},
          {kSimpleLogs, 2},
          {kCorePictures, 2},
          {kPhotos, 2}}},
        {"geology into a new task",
         [](StoredNames* t) { t->GeologyMedium(QStringLiteral("m")); },
         {QStringLiteral("import"), QStringLiteral("boring"), QStringLiteral("MEDIUM/BORING/BORING.XML"),
          QStringLiteral("TASK")},
         {{kLogs, 2}, {kSimpleLogs, 2}, {kCorePictures, 2}}},
        {"photographs into a new task",
         [](StoredNames* t) { t->PhotoMedium(QStringLiteral("m")); },
         {QStringLiteral("photoimport"), QStringLiteral("xml"), QStringLiteral("MEDIUM/PHOTO.XML"),
          QStringLiteral("TASK"), QStringLiteral("--new")},
         {{kPhotos, 2}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString medium = temp + QStringLiteral("/m");
        const QString task = temp + QStringLiteral("/task") + QString::number(++n);
        // The cases share the folder m, which must be the one their lambdas name. Without clearing
        // it, files left by the delivery case, which also has borings and photographs, could stand
        // in for ones a later case lacks.
        QDir(medium).removeRecursively();
        c.medium(this);
        QStringList args = c.args;
        // Works on a copy, since the case is const, and replaces inside the strings:
        // MEDIUM/INDEX_D.XML becomes the path of the index in this run's folder.
        args.replaceInStrings(QStringLiteral("MEDIUM"), medium);
        args.replaceInStrings(QStringLiteral("TASK"), task);
        const DriverRun import = Dvtool(args);
        ASSERT_EQ(import.exitCode, 0) << import.out.toStdString();
        // The import can report a file it did not copy and still end with code 0, so the message
        // is looked for by itself.
        EXPECT_FALSE(import.out.contains(QStringLiteral("コピーしませんでした"))) << import.out.toStdString();
        const DriverRun missing = Dvtool({QStringLiteral("missing"), task});
        EXPECT_EQ(missing.exitCode, 0);
        // The scan must print nothing at all: a single missing file would appear as output.
        EXPECT_EQ(missing.out, QString());
        for (const auto& [kind, rows] : c.kinds)
            ExpectEachRowItsOwnFile(task, kind, rows);
    }
}
