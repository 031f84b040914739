// A file the delivery or geology import does not bring into the task (missing from the medium, or a
// copy that failed, passed over by the user) leaves no row naming it, and the run goes on: the
// file's name is taken out of the rows that named it, a photograph without its picture is not
// stored, and each file is said once with why and what was done. Each run goes through the test
// driver; the missing-file scan then lists each such slot without a name.
#include "tests/import/ImportTestEnv.h"

#include "common/FileSteps.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "tests/support/TestSupport.h"
#include "xmltools/import/ImportWizardForm.h"
#include "xmltools/import/LeftOutFiles.h"
#include "xmltools/import/frmImportBORING.h"
#include "xmltools/import/frmImportXML.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cerrno>

namespace {

const QString kTaken = QStringLiteral("このファイルの名前を業務データから除きました。");

QString Boring(int no, const QString& log, const QString& simpleLog) {
    return QStringLiteral("<ボーリング情報><ボーリング名>B%1</ボーリング名><ボーリング連番>%1</ボーリング連番>"
                          "<電子柱状図><電子柱状図ファイル名>%2</電子柱状図ファイル名></電子柱状図>"
                          "<電子簡略柱状図><電子簡略柱状図ファイル名>%3</電子簡略柱状図ファイル名></電子簡略柱状図>"
                          "</ボーリング情報>")
        .arg(no)
        .arg(log, simpleLog);
}

QString CorePicture(int no, const QString& file) {
    return QStringLiteral("<デジタルコア写真情報><写真ファイル名>%2</写真ファイル名><ボーリング名>B%1</ボーリング名>"
                          "<ボーリング連番>%1</ボーリング連番></デジタルコア写真情報>")
        .arg(no)
        .arg(file);
}

QString Photo(int serial, const QString& title, const QString& file, const QString& drawing) {
    return QStringLiteral(
               "<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>%3</写真ファイル名>"
               "<メディア番号>1</メディア番号></写真ファイル情報><撮影工種区分><写真-大分類>工事</写真-大分類>"
               "<写真タイトル>%2</写真タイトル></撮影工種区分><付加情報><参考図ファイル名>%4</参考図ファイル名>"
               "<参考図タイトル>図%1</参考図タイトル><付加情報予備>note%1</付加情報予備></付加情報>"
               "<撮影情報><撮影箇所>place%1</撮影箇所></撮影情報></写真情報>")
        .arg(serial)
        .arg(title, file, drawing);
}

class LeftOut : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        DvTest::RestoreProgramFolder();  // the tool reads the build's program folder
    }

    // A geology part below folder/BORING: two borings with their logs and core pictures, and two
    // other files; names given in without are not on the medium.
    void GeologyMedium(const QString& folder, const QStringList& without) {
        Xml(folder + QStringLiteral("/BORING/BORING.XML"),
            QStringLiteral("<BORING DTD_version=\"1.40\">%1%2</BORING>")
                .arg(Boring(1, QStringLiteral("L1.PDF"), QStringLiteral("S1.PDF")),
                     Boring(2, QStringLiteral("L2.PDF"), QStringLiteral("S2.PDF"))));
        Xml(folder + QStringLiteral("/BORING/PIC/COREPIC.XML"),
            QStringLiteral("<COREPICTURE>%1%2</COREPICTURE>")
                .arg(CorePicture(1, QStringLiteral("C1.JPG")), CorePicture(2, QStringLiteral("C2.JPG"))));
        Xml(folder + QStringLiteral("/BORING/OTHRS/OTHRFLS.XML"),
            QStringLiteral("<OTHERFILES><その他電子情報><電子データファイル名>A.CSV</電子データファイル名>"
                           "</その他電子情報><その他電子情報><電子データファイル名>B.CSV</電子データファイル名>"
                           "</その他電子情報></OTHERFILES>"));
        for (const char* file : {"LOG/L1.PDF", "LOG/L2.PDF", "DRA/S1.PDF", "DRA/S2.PDF", "PIC/C1.JPG", "PIC/C2.JPG",
                                 "OTHRS/A.CSV", "OTHRS/B.CSV"})
            if (!without.contains(QLatin1String(file)))
                File(folder + QStringLiteral("/BORING/") + QLatin1String(file), file);
    }

    // A delivery in folder with every kind of file the import copies; the files (below the medium)
    // given in without are not on it.
    void DeliveryMedium(const QString& folder, const QStringList& without) {
        Index03(folder);
        Xml(folder + QStringLiteral("/REPORT/REPORT.XML"),
            QStringLiteral("<reportdata DTD_version=\"03\">%1%2</reportdata>")
                .arg(QStringLiteral("<報告書ファイル情報><報告書名>R1</報告書名><報告書ファイル名>R1.PDF"
                                    "</報告書ファイル名><報告書オリジナルファイル情報><報告書オリジナルファイル名>"
                                    "R1.DOC</報告書オリジナルファイル名></報告書オリジナルファイル情報>"
                                    "</報告書ファイル情報>"),
                     QStringLiteral("<報告書ファイル情報><報告書名>R2</報告書名><報告書ファイル名>R2.PDF"
                                    "</報告書ファイル名><報告書オリジナルファイル情報><報告書オリジナルファイル名>"
                                    "R2.DOC</報告書オリジナルファイル名></報告書オリジナルファイル情報>"
                                    "</報告書ファイル情報>")));
        Xml(folder + QStringLiteral("/DRAWING/DRAWING.XML"),
            QStringLiteral("<drawingdata DTD_version=\"03\"><図面情報><図面名>D1</図面名><図面ファイル名>D1.DWG"
                           "</図面ファイル名></図面情報><図面情報><図面名>D2</図面名><図面ファイル名>D2.DWG"
                           "</図面ファイル名></図面情報></drawingdata>"));
        Xml(folder + QStringLiteral("/SURVEY/SURVEY.XML"),
            QStringLiteral("<SURVEY DTD_version=\"02\"><基礎情報><適用要領基準>土木200406-01</適用要領基準>"
                           "<基準点測量成果格納用フォルダ名>KITEN</基準点測量成果格納用フォルダ名></基礎情報>"
                           "</SURVEY>"));
        Xml(folder + QStringLiteral("/SURVEY/KITEN/SURV_KTN.XML"),
            QStringLiteral("<SURV_DATA DTD_version=\"02\"><測量成果情報><測量区分フォルダ名>KITEN</測量区分フォルダ名>"
                           "<測量成果区分フォルダ名>DATA</測量成果区分フォルダ名>"
                           "<測量細区分フォルダ名>KT1A</測量細区分フォルダ名><成果ファイル情報><測量成果ファイル名>"
                           "KT1AA001.PDF</測量成果ファイル名></成果ファイル情報><成果ファイル情報>"
                           "<測量成果ファイル名>KT1AA002.PDF</測量成果ファイル名></成果ファイル情報>"
                           "</測量成果情報></SURV_DATA>"));
        Xml(folder + QStringLiteral("/PHOTO/PHOTO.XML"),
            QStringLiteral("<photodata DTD_version=\"03\">%1%2%3</photodata>")
                .arg(Photo(1, QStringLiteral("kept"), QStringLiteral("A.JPG"), QStringLiteral("DA.PDF")),
                     Photo(2, QStringLiteral("lost"), QStringLiteral("B.JPG"), QStringLiteral("DB.PDF")),
                     Photo(3, QStringLiteral("drawing lost"), QStringLiteral("C.JPG"), QStringLiteral("DC.PDF"))));
        for (const char* file :
             {"REPORT/R1.PDF", "REPORT/R2.PDF", "REPORT/ORG/R1.DOC", "REPORT/ORG/R2.DOC", "DRAWING/D1.DWG",
              "DRAWING/D2.DWG", "SURVEY/KITEN/DATA/KT1A/KT1AA001.PDF", "SURVEY/KITEN/DATA/KT1A/KT1AA002.PDF",
              "SURVEY/DOC/SPECS001.PDF", "PHOTO/PIC/A.JPG", "PHOTO/PIC/B.JPG", "PHOTO/PIC/C.JPG", "PHOTO/DRA/DA.PDF",
              "PHOTO/DRA/DB.PDF", "PHOTO/DRA/DC.PDF"})
            if (!without.contains(QLatin1String(file)))
                File(folder + QLatin1Char('/') + QLatin1String(file), file);
        QStringList geology;
        for (const QString& file : without)
            if (file.startsWith(QLatin1String("BORING/")))
                geology << file.mid(7);
        GeologyMedium(folder, geology);
    }

    // The missing-file scan of a task: each slot as "kind|text", and the names it gives.
    void Missing(const QString& task, QStringList& gaps, QStringList& names) {
        const DvTest::ToolRun scan = DvTest::RunDvtool({QStringLiteral("missing"), task});
        ASSERT_EQ(scan.code, 0) << qPrintable(scan.err);
        gaps.clear();
        names.clear();
        for (const QString& line : scan.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            ASSERT_GE(fields.size(), 5) << qPrintable(line);
            gaps << fields[1] + QLatin1Char('|') + fields[3];
            if (!fields[4].isEmpty())
                names << fields[4];
        }
        gaps.sort();
    }

    // Every name the rows give lies in its folder of the task.
    void ExpectEveryNamedFileThere(const QString& task, const QString& database, const QString& folder,
                                   const QString& sql) {
        const DvTest::ToolRun rows =
            DvTest::RunDvtool({QStringLiteral("sql"), task + QLatin1Char('/') + database, sql});
        ASSERT_EQ(rows.code, 0) << qPrintable(rows.err);
        for (const QString& name : rows.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            EXPECT_TRUE(QFileInfo::exists(task + QLatin1Char('/') + folder + QLatin1Char('/') + name))
                << qPrintable(folder + QLatin1Char('/') + name);
    }

    QStringList Sql(const QString& file, const QString& sql) {
        const DvTest::ToolRun rows = DvTest::RunDvtool({QStringLiteral("sql"), file, sql});
        EXPECT_EQ(rows.code, 0) << qPrintable(rows.err);
        return rows.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static QStringList FindingsOf(const QString& out) {
        QStringList findings;
        for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (line.startsWith(QLatin1String("99\t")))
                findings << line.mid(3);
        return findings;
    }
};

// The geology gaps a run left out when C1.JPG, L1.PDF and A.CSV were missing (the other file's
// slot named by its file name, which it no longer has).
const QStringList kGeologySlots = {QStringLiteral("地質-その他の地質調査資料|"), QStringLiteral("地質-コア写真|B1"),
                                   QStringLiteral("地質-ボーリング柱状図|B1")};

}  // namespace

// A row names a file by its field joined to its folder, without regard to case: every row that
// names a file left out loses the name (two rows sharing it, said as such), and no row of another
// folder or class does; the soil-test result list's file is named by its list; a file no row names
// is only said. A figure's name goes, its photograph stays.
TEST_F(LeftOut, RowsAreMatchedToAFileByTheirFolderWithoutRegardToCase) {
    const QString task = temp + QStringLiteral("/t");
    QDir().mkpath(task);
    for (const char* name : {"design", "photo"}) {
        const QString db = task + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".dt");
        ASSERT_TRUE(QFile::copy(program + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".tpl"), db));
        QFile(db).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    dao::Database design = dao::DBEngine::OpenDatabase(task + QStringLiteral("/design.dt"), true, false);
    dao::Database photo = dao::DBEngine::OpenDatabase(task + QStringLiteral("/photo.dt"), true, false);
    ASSERT_TRUE(design && photo);
    for (const char* sql :
         {"INSERT INTO tREPORT (reportid, ReportName, ReportFileName) VALUES (1, 'R1', 'A.PDF'), (2, 'R2', 'a.pdf'), "
          "(3, 'R3', 'B.PDF')",
          "INSERT INTO tREPORT_ORGFILES (ID, reportid, FileName) VALUES (1, 3, 'A.PDF')",
          "INSERT INTO tBORING_ST (INVName, FileName, OutputFileName) VALUES ('I', 'stlist.pdf', 'STLIST.PDF')",
          "INSERT INTO tBORING_GTST_ANY (anyid, testid, TSFileName) VALUES (1, 1, 'TS1.XML')",
          "INSERT INTO tSURV_RESULT_INFO (InfoID, SurvResultType, ResultClassPath) VALUES (1, 0, 'DATA'), (2, 1, "
          "'DATA')",
          "INSERT INTO tSURV_RESULT_FILES (ID, InfoID, SurvResultType, FileName, OutputFileName) VALUES "
          "(1, 1, 0, 'K.PDF', 'K.PDF'), (2, 2, 1, 'K.PDF', 'K.PDF')"})
        ASSERT_TRUE(design.Execute(QString::fromUtf8(sql))) << sql;
    ASSERT_TRUE(photo.Execute(QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, PicFileName, PicFileTitle, "
                                             "FigFileName) VALUES (1, '1', 'P1.JPG', 't1', 'F1.JPG')")));
    const QList<DvXMLD2::LeftOutFiles::File> files = {{QStringLiteral("REPORT/A.PDF"), QStringLiteral("a.")},
                                                      {QStringLiteral("BORING/TEST/STLIST.PDF"), QStringLiteral("st.")},
                                                      {QStringLiteral("DRAWING/D1.JPG"), QStringLiteral("image.")},
                                                      {QStringLiteral("SURVEY/kiten/data/k.pdf"), QStringLiteral("k.")},
                                                      {QStringLiteral("PHOTO/FIG/f1.jpg"), QStringLiteral("fig.")}};
    DvXMLD2::LeftOutFiles::Outcome outcome;
    ASSERT_TRUE(DvXMLD2::LeftOutFiles::TakeOut(design, photo, files, outcome));
    EXPECT_EQ(outcome.findings,
              (QStringList{QStringLiteral("a.このファイルの名前を、これを指す業務データの 2 か所から除きました。"),
                           QStringLiteral("st.") + kTaken, QStringLiteral("image."), QStringLiteral("k.") + kTaken,
                           QStringLiteral("fig.") + kTaken}));
    EXPECT_TRUE(outcome.unnamed.isEmpty());
    design.Close();
    photo.Close();
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT ReportFileName FROM tREPORT ORDER BY reportid")),
              (QStringList{QStringLiteral("(null)"), QStringLiteral("(null)"), QStringLiteral("B.PDF")}));
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT FileName FROM tREPORT_ORGFILES")),
              QStringList{QStringLiteral("A.PDF")});
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT FileName, OutputFileName FROM tBORING_ST")),
              QStringList{QStringLiteral("(null)|(null)")});
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT TSFileName FROM tBORING_GTST_ANY")),
              QStringList{QStringLiteral("TS1.XML")});
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT FileName, OutputFileName FROM tSURV_RESULT_FILES ORDER BY ID")),
              (QStringList{QStringLiteral("(null)|(null)"), QStringLiteral("K.PDF|K.PDF")}));
    EXPECT_EQ(Sql(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicFileName, FigFileName FROM tPicInfo")),
              QStringList{QStringLiteral("P1.JPG\t<null>")});
}

// A new-task delivery with a file of every kind missing from the medium, each passed over at the
// prompt: the run ends with exit 0, every other file and row is there, and no row names a missing
// file; the photograph whose picture is missing is not stored, with its drawing and notes, and one
// whose drawing is missing is stored without it. (Before, the rows kept naming the files the task
// lacked, and a photograph was stored without its picture.)
TEST_F(LeftOut, ADeliveryGoesOnWithoutWhatItLacksAndNoRowNamesIt) {
    const QStringList missing = {
        QStringLiteral("REPORT/R2.PDF"),     QStringLiteral("REPORT/ORG/R2.DOC"),
        QStringLiteral("DRAWING/D2.DWG"),    QStringLiteral("SURVEY/KITEN/DATA/KT1A/KT1AA002.PDF"),
        QStringLiteral("PHOTO/PIC/B.JPG"),   QStringLiteral("PHOTO/DRA/DC.PDF"),
        QStringLiteral("BORING/LOG/L1.PDF"), QStringLiteral("BORING/PIC/C1.JPG"),
        QStringLiteral("BORING/OTHRS/A.CSV")};
    DeliveryMedium(QStringLiteral("m"), missing);
    const QString task = temp + QStringLiteral("/t");
    const DvTest::ToolRun run = DvTest::RunDvtool({QStringLiteral("import"), QStringLiteral("delivery"),
                                                   temp + QStringLiteral("/m/INDEX_D.XML"), task,
                                                   QStringLiteral("--prompt"), QStringLiteral("ignore")});
    ASSERT_EQ(run.code, 0) << qPrintable(run.out + run.err);
    const QStringList findings = FindingsOf(run.out);
    // Each file said once, with why and what was done: a missing file's name is taken out of its
    // rows; a photograph without its picture is not read, a drawing is taken out of its photograph.
    QMap<QString, QString> said = {
        {QStringLiteral("PHOTO/PIC/B.JPG"),
         QStringLiteral("ファイル PHOTO/PIC/B.JPG は見つかりませんでした。写真 'lost' は読み込みませんでした。")},
        {QStringLiteral("PHOTO/DRA/DC.PDF"),
         QStringLiteral(
             "ファイル PHOTO/DRA/DC.PDF は見つかりませんでした。写真 'drawing lost' の参考図から除きました。")}};
    for (const QString& file : missing)
        if (!said.contains(file))
            said.insert(file, QStringLiteral("ファイル '") + file + QStringLiteral("' のコピーに失敗しました。(") +
                                  temp + QStringLiteral("/m/") + file + QStringLiteral(": ") +
                                  FileSteps::SystemReason(ENOENT) + QLatin1Char(')') + kTaken);
    for (auto it = said.cbegin(); it != said.cend(); ++it)
        EXPECT_EQ(findings.filter(it.key()), QStringList{it.value()}) << qPrintable(findings.join('\n'));

    QStringList gaps;
    QStringList names;
    Missing(task, gaps, names);
    EXPECT_TRUE(names.isEmpty()) << qPrintable(names.join(' '));
    QStringList expected = {QStringLiteral("報告書|R2"), QStringLiteral("報告書オリジナルファイル|R2"),
                            QStringLiteral("図面|D2"), QStringLiteral("基準点測量-測量成果|")};
    expected += kGeologySlots;
    expected.sort();
    EXPECT_EQ(gaps, expected);

    // Every other file and row is there.
    const QStringList tree = Tree(task);
    for (const char* file : {"REPORT/R1.PDF", "REPORT/ORG/R1.DOC", "DRAWING/D1.DWG", "SURVEY/KITEN/DATA/KT1AA001.PDF",
                             "SURVEY/DOC/SPECS001.PDF", "BORING/LOG/L2.PDF", "BORING/DRA/S1.PDF", "BORING/DRA/S2.PDF",
                             "BORING/PIC/C2.JPG", "BORING/OTHRS/B.CSV"})
        EXPECT_TRUE(tree.contains(QLatin1String(file))) << file;
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT ReportName, ReportFileName FROM tREPORT ORDER BY ReportID")),
              (QStringList{QStringLiteral("R1|R1.PDF"), QStringLiteral("R2|(null)")}));
    EXPECT_EQ(
        Rows(task, QStringLiteral("SELECT ZumenName, ZumenFileName, OutputFileName FROM tDRAWING ORDER BY zumenid")),
        (QStringList{QStringLiteral("D1|D1.DWG|D1.DWG"), QStringLiteral("D2|(null)|(null)")}));
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT FileName, OutputFileName FROM tSURV_RESULT_FILES ORDER BY ID")),
              (QStringList{QStringLiteral("KT1AA001.PDF|KT1AA001.PDF"), QStringLiteral("(null)|(null)")}));
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT boringName, PillarFile, PillarSFile FROM tBORING ORDER BY boringid")),
              (QStringList{QStringLiteral("B1|(null)|S1.PDF"), QStringLiteral("B2|L2.PDF|S2.PDF")}));
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT boringName, PicFileName, OutputFileName FROM tBORING_PIC "
                                        "ORDER BY boringpicid")),
              (QStringList{QStringLiteral("B1|(null)|(null)"), QStringLiteral("B2|C2.JPG|C2.JPG")}));

    // The photographs: the one without its picture is not stored, nor its drawing, notes or drawing
    // file; the one without its drawing is stored without it.
    const QString photoDt = task + QStringLiteral("/photo.dt");
    EXPECT_EQ(Sql(photoDt, QStringLiteral("SELECT PicFileTitle FROM tPicInfo ORDER BY PicInfoID")),
              (QStringList{QStringLiteral("kept"), QStringLiteral("drawing lost")}));
    EXPECT_EQ(Sql(photoDt, QStringLiteral("SELECT i.PicFileTitle, d.DraFileTitle FROM tPicInfoDra d JOIN tPicInfo i "
                                          "ON i.PicInfoID = d.PicInfoID")),
              QStringList{QStringLiteral("kept\t図1")});
    EXPECT_EQ(Sql(photoDt, QStringLiteral("SELECT Note FROM tPicInfoDraNote ORDER BY ID")),
              QStringList{QStringLiteral("note1")});
    EXPECT_EQ(Sql(photoDt, QStringLiteral("SELECT COUNT(*) FROM tPicInfoShootNote WHERE PicInfoID NOT IN "
                                          "(SELECT PicInfoID FROM tPicInfo)")),
              QStringList{QStringLiteral("0")});
    ExpectEveryNamedFileThere(task, QStringLiteral("photo.dt"), QStringLiteral("PHOTO/PIC"),
                              QStringLiteral("SELECT PicFileName FROM tPicInfo"));
    ExpectEveryNamedFileThere(task, QStringLiteral("photo.dt"), QStringLiteral("PHOTO/DRA"),
                              QStringLiteral("SELECT DraFileName FROM tPicInfoDra"));
    EXPECT_EQ(QDir(task + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(QDir(task + QStringLiteral("/PHOTO/DRA")).entryList(QDir::Files).size(), 1) << "the lost one's goes";
    EXPECT_EQ(DvTest::RunDvtool({QStringLiteral("task"), QStringLiteral("open"), task}).code, 0);
}

// The geology import, into a new task and replacing a task's geology, with a log, a core picture and
// another file missing, each passed over: exit 0, every other file and row there, no row naming a
// missing file. (Before, a core picture's row kept naming it.)
TEST_F(LeftOut, AGeologyImportGoesOnWithoutWhatItLacksInEachMode) {
    GeologyMedium(QStringLiteral("m"),
                  {QStringLiteral("LOG/L1.PDF"), QStringLiteral("PIC/C1.JPG"), QStringLiteral("OTHRS/A.CSV")});
    const QString created = temp + QStringLiteral("/replaced");
    ASSERT_EQ(DvTest::RunDvtool({QStringLiteral("task"), QStringLiteral("create"), created}).code, 0);
    const struct {
        const char* what;
        QString task;
        QStringList mode;
    } cases[] = {{"new task", temp + QStringLiteral("/new"), {}}, {"replace", created, {QStringLiteral("--replace")}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DvTest::ToolRun run =
            DvTest::RunDvtool(QStringList{QStringLiteral("import"), QStringLiteral("boring"),
                                          temp + QStringLiteral("/m/BORING/BORING.XML"), c.task,
                                          QStringLiteral("--prompt"), QStringLiteral("ignore")} +
                              c.mode);
        ASSERT_EQ(run.code, 0) << qPrintable(run.out + run.err);
        const QStringList findings = FindingsOf(run.out);
        for (const char* file : {"BORING/LOG/L1.PDF", "BORING/PIC/C1.JPG", "BORING/OTHRS/A.CSV"}) {
            const QStringList one = findings.filter(QLatin1String(file));
            ASSERT_EQ(one.size(), 1) << qPrintable(findings.join('\n'));
            EXPECT_TRUE(one[0].endsWith(FileSteps::SystemReason(ENOENT) + QLatin1Char(')') + kTaken))
                << qPrintable(one[0]);
        }
        EXPECT_TRUE(findings.filter(QStringLiteral(".dvswap")).isEmpty()) << qPrintable(findings.join('\n'));
        QStringList gaps;
        QStringList names;
        Missing(c.task, gaps, names);
        EXPECT_TRUE(names.isEmpty()) << qPrintable(names.join(' '));
        EXPECT_EQ(gaps, kGeologySlots);
        EXPECT_EQ(
            Rows(c.task, QStringLiteral("SELECT boringName, PillarFile, PillarSFile FROM tBORING ORDER BY boringid")),
            (QStringList{QStringLiteral("B1|(null)|S1.PDF"), QStringLiteral("B2|L2.PDF|S2.PDF")}));
        EXPECT_EQ(Rows(c.task, QStringLiteral("SELECT PicFileName, OutputFileName FROM tBORING_PIC ORDER BY vno")),
                  (QStringList{QStringLiteral("(null)|(null)"), QStringLiteral("C2.JPG|C2.JPG")}));
        EXPECT_EQ(Rows(c.task, QStringLiteral("SELECT FileName FROM tBORING_OTHRS_ELECFILES ORDER BY ID")),
                  (QStringList{QStringLiteral("(null)"), QStringLiteral("B.CSV")}));
        EXPECT_EQ(Tree(c.task + QStringLiteral("/BORING")),
                  (QStringList{QStringLiteral("DRA/S1.PDF"), QStringLiteral("DRA/S2.PDF"), QStringLiteral("LOG/L2.PDF"),
                               QStringLiteral("OTHRS/B.CSV"), QStringLiteral("PIC/C2.JPG")}));
        EXPECT_EQ(DvTest::RunDvtool({QStringLiteral("task"), QStringLiteral("open"), c.task}).code, 0);
    }
}

// A copy that fails on a full disc, answered Ignore in its box and at the prompt, is left out: the
// run goes on to exit 0 and no row names the file. The task lies on a small file system of its own
// (a tmpfs in a private mount namespace). (Before, the run ended.)
TEST_F(LeftOut, ACopyThatMeetsAFullDiscIsLeftOutAndTheRunGoesOn) {
    const QString full = temp + QStringLiteral("/full");
    QDir().mkpath(full);
    QProcess probe;
    probe.start(QStringLiteral("unshare"),
                {QStringLiteral("--map-root-user"), QStringLiteral("--mount"), QStringLiteral("sh"),
                 QStringLiteral("-c"), QStringLiteral("mount -t tmpfs -o size=1m tmpfs \"$0\""), full});
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "no tmpfs in a mount namespace of this user's own (unshare --map-root-user --mount): "
                     << qPrintable(QString::fromLocal8Bit(probe.readAllStandardError()).trimmed());
    DeliveryMedium(QStringLiteral("m"), {});
    // Larger than the whole file system: its copy fails, and the space comes back with its removal.
    File(QStringLiteral("m/REPORT/R2.PDF"), QByteArray(24 << 20, 'r'));
    const QString out = temp + QStringLiteral("/out.txt");
    const QString task = temp + QStringLiteral("/t");
    // The run, and then a copy of what it made, in the namespace that sees the file system.
    QProcess run;
    run.start(QStringLiteral("unshare"),
              {QStringLiteral("--map-root-user"), QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"),
               QStringLiteral("mount -t tmpfs -o size=12m tmpfs \"$1\" && \"$2\" import delivery \"$3\" \"$1/t\" "
                              "--confirm ignore --prompt ignore >\"$4\" 2>&1; echo \"exit $?\" >>\"$4\"; "
                              "cp -a \"$1/t\" \"$5\""),
               QStringLiteral("sh"), full, DvTest::ProgramDir() + QStringLiteral("/dvtool"),
               temp + QStringLiteral("/m/INDEX_D.XML"), out, task});
    ASSERT_TRUE(run.waitForFinished(300000));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString output = QString::fromUtf8(file.readAll());
    ASSERT_TRUE(output.endsWith(QStringLiteral("exit 0\n"))) << qPrintable(output);
    EXPECT_TRUE(output.contains(QStringLiteral("confirm\tファイル 'REPORT/R2.PDF' のコピーに失敗しました。")))
        << qPrintable(output);
    const QStringList findings = FindingsOf(output).filter(QStringLiteral("R2.PDF"));
    ASSERT_EQ(findings.size(), 1) << qPrintable(output);
    EXPECT_TRUE(findings[0].startsWith(QStringLiteral("ファイル 'REPORT/R2.PDF' のコピーに失敗しました。(")))
        << qPrintable(findings[0]);
    EXPECT_TRUE(findings[0].endsWith(FileSteps::SystemReason(ENOSPC) + QLatin1Char(')') + kTaken))
        << qPrintable(findings[0]);
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT ReportName, ReportFileName FROM tREPORT ORDER BY ReportID")),
              (QStringList{QStringLiteral("R1|R1.PDF"), QStringLiteral("R2|(null)")}));
    QStringList gaps;
    QStringList names;
    Missing(task, gaps, names);
    EXPECT_TRUE(names.isEmpty()) << qPrintable(names.join(' '));
    EXPECT_EQ(gaps, QStringList{QStringLiteral("報告書|R2")});
    const QStringList tree = Tree(task);
    EXPECT_FALSE(tree.contains(QStringLiteral("REPORT/R2.PDF")));
    for (const char* kept : {"REPORT/R1.PDF", "REPORT/ORG/R2.DOC", "BORING/PIC/C1.JPG", "BORING/LOG/L1.PDF"})
        EXPECT_TRUE(tree.contains(QLatin1String(kept))) << kept;
}

// The real 2022 geology delivery, whose logs, core pictures and other files are not on hand (only
// its lists, with real boring exchange files): every run of it, by the test driver (a delivery, a
// geology import into a new task, a replace of that task's geology) and by both wizards, takes it
// with exit 0 and leaves no row naming a file the task lacks.
TEST_F(LeftOut, TheReferenceDeliveryLeavesNoRowNamingAFileTheTaskLacks) {
    const QString laid = LayOutReferenceDelivery(temp + QStringLiteral("/r"));
    if (laid.isEmpty())
        GTEST_SKIP() << "the shared reference folder is not here";
    ASSERT_EQ(laid, QStringLiteral("laid out"));
    const auto expectNoNames = [&](const QString& task) {
        SCOPED_TRACE(qPrintable(task));
        QStringList gaps;
        QStringList names;
        Missing(task, gaps, names);
        EXPECT_TRUE(names.isEmpty()) << qPrintable(names.join(' '));
        // The two logs, simplified logs and the other file at least.
        EXPECT_GE(gaps.size(), 5) << qPrintable(gaps.join(' '));
    };
    const QString index = temp + QStringLiteral("/r/INDEX_D.XML");
    const QString boringXml = temp + QStringLiteral("/r/BORING/BORING.XML");
    const QList<QStringList> runs = {
        {QStringLiteral("import"), QStringLiteral("delivery"), index, temp + QStringLiteral("/t-delivery")},
        {QStringLiteral("import"), QStringLiteral("boring"), boringXml, temp + QStringLiteral("/t-geology")},
        {QStringLiteral("import"), QStringLiteral("boring"), boringXml, temp + QStringLiteral("/t-delivery"),
         QStringLiteral("--replace")}};
    for (const QStringList& args : runs) {
        const DvTest::ToolRun run = DvTest::RunDvtool(args);
        ASSERT_EQ(run.code, 0) << qPrintable(args.join(' ') + QLatin1Char('\n') + run.out + run.err);
        expectNoNames(args.at(3));
    }

    // The wizards, into new tasks.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes, MsgBox::vbYes});  // create the target folders
    DvXMLD2::frmImportBORING geology;
    geology.SetCurrentKojiFile(QString());
    DvXMLD2::frmImportXML delivery;
    const struct {
        DvXMLD2::ImportWizardForm* form;
        QString source;
        QString task;
    } wizards[] = {{&geology, boringXml, temp + QStringLiteral("/w-geology")},
                   {&delivery, index, temp + QStringLiteral("/w-delivery")}};
    for (const auto& w : wizards) {
        SCOPED_TRACE(qPrintable(w.task));
        w.form->show();
        ChooseSource(*w.form, w.source);
        QTest::mouseClick(w.form->cmdNext, Qt::LeftButton);
        w.form->txtSaveTo->setText(w.task);
        QTest::mouseClick(w.form->cmdNext, Qt::LeftButton);
        ASSERT_EQ(w.form->Page(), 4);
        QTest::mouseClick(w.form->cmdNext, Qt::LeftButton);
        ASSERT_EQ(w.form->Page(), 6);
        EXPECT_TRUE(w.form->txtFinish->toPlainText().contains(kTaken)) << qPrintable(w.form->txtFinish->toPlainText());
        w.form->close();
        expectNoNames(w.task);
    }
}
