// A realistic task taken round the road, once per index edition, through the test driver as a user's
// runs would: exported to a medium, the medium imported into a new task, that task exported again
// and imported once more. The two media hold the same files, byte for byte, and the two imported
// tasks the same rows: nothing is lost or changed on the way (a blank item name, originals with
// four extension letters, a survey class of every kind, a boring with its coordinates and every
// judgement table, photographs).
#include "common/mdlAppCommon.h"
#include "platform/base/Cp932.h"
#include "platform/dao/Dao.h"
#include "tests/import/ImportTestEnv.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using DvTest::ToolRun;

// Runs one statement on a database file and closes it again, so that the tool finds the row when
// it opens the file next. ASSERT_TRUE leaves just this function: the caller goes on with its next
// statement, which is why the round trip asks HasFatalFailure() once the task is filled.
void TripExec(const QString& file, const QString& sql, const dao::Params& params = {}) {
    dao::Database db = dao::DBEngine::OpenDatabase(file, false, false);
    ASSERT_TRUE(db.Execute(sql, params)) << sql.toStdString();
    db.Close();
}

// Lets a test write a text with embedded NULs readably: "硬い|割れ目少" becomes 硬い, U+0000, 割れ目少. A
// QString carries its length, so the NUL does not end it. The result is passed as a bound
// parameter and not written into the statement text.
QString TripNul(const QString& bars) { return QString(bars).replace(QLatin1Char('|'), QChar(0)); }

// The task: filled as the item controllers leave it, with its files in place.
void FillTripTask(const QString& task) {
    const QString design = task + QStringLiteral("/design.dt");
    const QString photo = task + QStringLiteral("/photo.dt");
    // Writes one file below the task. The folder is made first because QFile::open does not create
    // it, and the file is closed when f goes out of scope, so its bytes are on disk before the
    // tool runs. The ASSERT leaves the lambda alone, as in TripExec.
    const auto file = [&](const QString& relative, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(task + QLatin1Char('/') + relative).path());
        QFile f(task + QLatin1Char('/') + relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // The tables must be there already: the test runs "task create" before it calls this function,
    // which does nothing but add rows and files.
    TripExec(design,
             QStringLiteral("INSERT INTO tGYOMU (ID, GyomuNo, GyomuCode, GyomuName, GyomuBegin, GyomuEnd, "
                            "TecrisVersion, Land) VALUES (1, 'G1', 'C1', '道路設計業務', '20040601', '20050331', "
                            "'4.0', '01')"));
    // Reports: originals of today's office files, of four extension letters.
    TripExec(design, QStringLiteral("INSERT INTO tREPORT (reportid, ReportName, ReportSubTitle, ReportFileName, "
                                    "SoftwareName, vno) VALUES (1, '設計報告書', '本編', 'report.pdf', 'Writer', 1), "
                                    "(2, '数量計算書', NULL, 'amounts.pdf', 'Writer', 2)"));
    // Each original belongs to its report by reportid and is number 1 within it. The test later
    // looks for them on the medium as REP01_01.DOCX and REP02_01.XLSX, with the four-letter
    // extensions whole.
    TripExec(design, QStringLiteral("INSERT INTO tREPORT_ORGFILES (ID, reportid, FileName, SoftwareName, vno) VALUES "
                                    "(1, 1, 'report.docx', 'Word', 1), (2, 2, 'amounts.xlsx', 'Calc', 1)"));
    // The contents are no real documents, but they differ from file to file, so a report delivered
    // under another's name shows in the byte comparison.
    file(QStringLiteral("REPORT/report.pdf"), "%PDF report");
    file(QStringLiteral("REPORT/amounts.pdf"), "%PDF amounts");
    file(QStringLiteral("REPORT/ORG/report.docx"), "PK docx");
    file(QStringLiteral("REPORT/ORG/amounts.xlsx"), "PK xlsx");
    // A drawing.
    TripExec(design,
             QStringLiteral("INSERT INTO tDRAWING (zumenid, ZumenName, ZumenFileName, OutputFileName, "
                            "SoftwareName, vno) VALUES (1, '一般平面図', 'plan.p21', 'D0PL001Z.P21', 'CAD', 1)"));
    // The file lies under the row's ZumenFileName, plan.p21. The OutputFileName, D0PL001Z.P21, is
    // a second name in the same row, and no file is written under it here.
    file(QStringLiteral("DRAWING/plan.p21"), "ISO-10303-21;");
    // A survey information of every class, each with a result file.
    static const char* const kClasses[][3] = {{"基準点測量", "KITEN", "K"}, {"水準測量", "SUIJUN", "S"},
                                              {"地形測量", "CHIKEI", "C"},  {"路線測量", "ROSEN", "R"},
                                              {"河川測量", "KASEN", "A"},   {"用地測量", "YOUCHI", "Y"}};
    // One number ties the three tables together: i + 1 is the survey's ID, the InfoID of its
    // result and the ID of the result file. For i = 1 that gives survey 2, 水準測量, with its file at
    // SURVEY/SUIJUN/DATA/r1.sim.
    for (int i = 0; i < 6; ++i) {
        const QString path = QString::fromLatin1(kClasses[i][1]);
        TripExec(design,
                 QStringLiteral("INSERT INTO tSURVEY_INFO (ID, Class, class_s, RecordPath, vno) "
                                "VALUES (?, ?, '4級', ?, ?)"),
                 {i + 1, QString::fromUtf8(kClasses[i][0]), QStringLiteral("SURVEY/") + path + QStringLiteral("/DATA"),
                  i + 1});
        // ClassPath and ResultClassPath together name the folder below SURVEY, here SUIJUN and
        // DATA for the second class. They have to agree with the RecordPath above and with the
        // folder the file is written to below.
        TripExec(design,
                 QStringLiteral("INSERT INTO tSURV_RESULT_INFO (InfoID, ClassPath, ResultClassPath, PathMark, "
                                "SurvResultName, FileHeader1, FileHeader2, vno) VALUES (?, ?, 'DATA', ?, '成果', "
                                "'AB', 'CD', ?)"),
                 {i + 1, path, QString::fromLatin1(kClasses[i][2]), i + 1});
        TripExec(design,
                 QStringLiteral("INSERT INTO tSURV_RESULT_FILES (ID, InfoID, FileName, vno) VALUES (?, ?, ?, 1)"),
                 {i + 1, i + 1, QStringLiteral("r%1.sim").arg(i)});
        // The six files hold the same bytes, so in this test folder and name tell them apart. The
        // survey test further down gives its results contents of their own.
        file(QStringLiteral("SURVEY/%1/DATA/r%2.sim").arg(path).arg(i), "SIM");
    }
    // A boring with its coordinates, its log, data rows and every judgement table; one item name of
    // the rock-grade table left blank.
    TripExec(design,
             QStringLiteral("INSERT INTO tBORING (boringid, boringName, boringNo, Longitude, Latitude, Altitude, "
                            "Length, PillarClass, BoringFile, boringSoft, PillarFile, PillarSoft, Land, vno) "
                            "VALUES (1, 'B-1', '1', '1353045.1234', '0344512.5000', '10.5', '20', '1', "
                            "'BED0001.XML', 'Geo', 'log.pdf', 'Geo', '1', 1)"));
    // BED0001.XML is named here and in tBORING, but no such file is put into the task. The test
    // expects it on the medium under BORING/DATA, so the export has to write it from these rows.
    TripExec(design, QStringLiteral("INSERT INTO tBORING_DATA_A (dataid, boringNo, boringName, BoringFile, KojiName, "
                                    "vno) VALUES (1, '1', 'B-1', 'BED0001.XML', '道路設計業務', 1)"));
    // Two layers of the same boring, joined to the row above by dataid 1, with the bottom depth
    // growing from 1.50 to 4.00 in the order of vno.
    TripExec(design, QStringLiteral("INSERT INTO tBORING_DATA_B (id, dataid, bottomdepth, gclass1, gmark1, vno) VALUES "
                                    "(1, 1, '1.50', '砂', 'S', 1), (2, 1, '4.00', '粘土', 'C', 2)"));
    // The table name is put into the text with arg(), since SQL takes parameters for values and
    // not for table names. "G1S" gives tBORING_DATA_G1S.
    for (const char* table : {"G1S", "G2S", "G3S", "G4S", "G5S"})
        TripExec(design, QStringLiteral("INSERT INTO tBORING_DATA_%1 (id, dataid, code, mark, class, Exp, vno) VALUES "
                                        "(1, 1, '1', 'A', '硬', '説明', 1)")
                             .arg(QLatin1String(table)));
    // The second name is an empty string and not NULL. It must come out as an empty element in the
    // boring's XML and come back as a row; the test checks both.
    TripExec(design, QStringLiteral("INSERT INTO tBORING_DATA_T1S_NAME (komokuId, dataid, komokuname, vno) VALUES "
                                    "(1, 1, '硬さ', 1), (2, 1, '', 2)"));
    // Each Exp holds two parts parted by a NUL, as many as there are item names above. "中|" ends
    // in its separator, so its second part is empty: a step that trimmed the end would lose it.
    TripExec(design,
             QStringLiteral("INSERT INTO tBORING_DATA_T1S (rockrepid, dataid, code, mark, Exp, vno) VALUES "
                            "(1, 1, '1', 'CH', ?, 1), (2, 1, '2', 'CM', ?, 2)"),
             {TripNul(QStringLiteral("硬い|割れ目少")), TripNul(QStringLiteral("中|"))});
    // Stored under the PillarFile of the tBORING row. The medium is expected to carry it as
    // BORING/LOG/BRG0001.PDF, so the export's name is not the stored one.
    file(QStringLiteral("BORING/LOG/log.pdf"), "%PDF log");
    // Photographs in the folder of their classes.
    TripExec(photo, QStringLiteral("INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) VALUES "
                                   "(1, 0, 1, '工事', 1), (2, 1, 2, '施工状況写真', 1)"));
    // Both photographs lie in folder 2, a child of folder 1, and Folder1 and Folder2 repeat the
    // names of those two levels. Change the folder rows and these columns together.
    TripExec(photo, QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, "
                                   "Folder1, Folder2, FlagsXMLExport, PicFileTitle) VALUES "
                                   "(1, '1', 2, 1, 'P0000001.JPG', '工事', '施工状況写真', 1, '全景'), "
                                   "(2, '2', 2, 2, 'P0000002.JPG', '工事', '施工状況写真', 1, '近景')"));
    // The length is given because the bytes are not plain text: four opening bytes of a JPEG, four
    // for " one" and the literal's closing zero make 9. The blank after \xE0 also ends the hex
    // escape, which would otherwise take in a following letter that is a hex digit.
    file(QStringLiteral("PHOTO/PIC/P0000001.JPG"), QByteArray("\xFF\xD8\xFF\xE0 one", 9));
    file(QStringLiteral("PHOTO/PIC/P0000002.JPG"), QByteArray("\xFF\xD8\xFF\xE0 two", 9));
}

// One combination of editions to run the round trip under. The codes stand in the order in which
// "task standards" takes them, so their places matter as much as their values. The name serves as
// the folder of the run and as the suffix of the test's name, and must therefore differ between
// entries.
struct TripEdition {
    const char* name;
    const char* codes[5];  // INDEXD DRAWING PHOTO SURVEY BORING
    // The index file at the root of the medium, which the import is pointed at. It depends on the
    // edition: telecom2004 has INDEX_ED.XML, the others INDEX_D.XML.
    const char* index;
};

// Holds no state of its own; the edition comes from GetParam(), and the list of editions stands at
// the end of the file.
class RoundTrip : public ::testing::TestWithParam<TripEdition> {};

// The chain is task, medium1, task2, medium2, task3, and each link is made by a run of the tool.
// Files are compared between the two media and rows between the two imported tasks. The rows of
// the first task are not compared, since they were filled in by hand and not by an import.
TEST_P(RoundTrip, ExportImportExportKeepsEveryFileAndRow) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    // A test may change the masters the tool reads, as the levelling test below does with
    // Survey.dat, so each test starts by restoring the program folder and does not depend on the
    // order of the tests.
    DvTest::RestoreProgramFolder();
    const TripEdition& e = GetParam();
    // A folder for each edition, so that the runs do not find one another's tasks and media.
    const QString temp = DvTest::TempDir() + QLatin1Char('/') + QLatin1String(e.name);
    const QString task = temp + QStringLiteral("/task");
    ASSERT_EQ(DvTest::RunDvtool({QStringLiteral("task"), QStringLiteral("create"), task}).code, 0);
    QStringList standards{QStringLiteral("task"), QStringLiteral("standards"), task};
    // For civil2004 the command becomes: task standards, the task's path, 4 5 9 3 2.
    for (const char* code : e.codes)
        standards << QLatin1String(code);
    // The output is kept for the end of the test, where the imported task must report the same
    // editions. The comparison there uses section(' ', 1), which drops everything up to the first
    // blank.
    const ToolRun set = DvTest::RunDvtool(standards);
    ASSERT_EQ(set.code, 0) << set.err.toStdString();
    FillTripTask(task);
    // The assertions inside FillTripTask do not stop this test by themselves. Without this check a
    // task missing a row would still be exported, and the failure would show up far from its
    // cause.
    if (HasFatalFailure())
        return;

    // Each export's messages are its own report; the second must give the same.
    QString first, second;
    // Returns an empty string when the tool ends with code 0 and its output otherwise, so that
    // ASSERT_EQ against QString() prints the reason. The lambda cannot assert for itself, because
    // ASSERT macros need a function returning void. The messages are handed out separately for the
    // comparison between exports.
    const auto exportTo = [](const QString& from, const QString& medium, QString& messages) {
        const ToolRun run = DvTest::RunDvtool({QStringLiteral("export"), from, medium});
        messages = run.out;
        return run.code == 0 ? QString() : run.out + run.err;
    };
    // Imports through the index file of the edition under test and reports like exportTo. The
    // answers to prompts and confirmations go along as options, since nobody is there to give
    // them.
    const auto importFrom = [&](const QString& medium, const QString& into) {
        const ToolRun run =
            DvTest::RunDvtool({QStringLiteral("import"), QStringLiteral("delivery"),
                               medium + QLatin1Char('/') + QLatin1String(e.index), into, QStringLiteral("--prompt"),
                               QStringLiteral("ignore"), QStringLiteral("--confirm"), QStringLiteral("ignoreall")});
        return run.code == 0 ? QString() : run.out + run.err;
    };
    const QString medium1 = temp + QStringLiteral("/medium1"), medium2 = temp + QStringLiteral("/medium2");
    const QString task2 = temp + QStringLiteral("/task2"), task3 = temp + QStringLiteral("/task3");
    // Each step reads what the step before wrote, so a failure ends the test here; comparing
    // half-made media would only bury the first error.
    ASSERT_EQ(exportTo(task, medium1, first), QString());
    ASSERT_EQ(importFrom(medium1, task2), QString());
    ASSERT_EQ(exportTo(task2, medium2, second), QString());
    ASSERT_EQ(importFrom(medium2, task3), QString());
    // The last task exported too, so that both imported tasks hold the names an export writes back.
    QString third;
    ASSERT_EQ(exportTo(task3, temp + QStringLiteral("/medium3"), third), QString());
    EXPECT_EQ(third, second);

    EXPECT_EQ(second, first);
    // Both maps are sorted by path, so comparing the key lists compares the sets of files, and a
    // file too many on the second medium is found as well as one too few.
    const QMap<QString, QByteArray> files1 = MediumFiles(medium1), files2 = MediumFiles(medium2);
    EXPECT_EQ(files2.keys(), files1.keys());
    // value() gives an empty array for a path the second medium lacks, so a lost file with content
    // fails here under its own name; a lost empty file is caught by the key lists above.
    for (auto it = files1.constBegin(); it != files1.constEnd(); ++it)
        EXPECT_EQ(files2.value(it.key()), it.value()) << it.key().toStdString();
    // Two media that lack the same file would still be equal. These names make sure that the
    // originals, a photograph and the boring's data and log were delivered at all.
    for (const char* must : {"REPORT/ORG/REP01_01.DOCX", "REPORT/ORG/REP02_01.XLSX", "PHOTO/PIC/P0000002.JPG",
                             "BORING/DATA/BED0001.XML", "BORING/LOG/BRG0001.PDF"})
        EXPECT_TRUE(files1.contains(QLatin1String(must))) << must;
    // The file is decoded from CP932 before the search, as its bytes are not those of the UTF-8
    // literal. The opening tag must be followed at once by the closing one: the blank item name is
    // written as an empty element and not left out.
    EXPECT_TRUE(Cp932::Decode(files1.value(QStringLiteral("BORING/DATA/BED0001.XML")))
                    .contains(QStringLiteral("<岩級区分判定表_項目名></岩級区分判定表_項目名>")));

    // This has to stay below the third export. An export writes names back into its task, and
    // task2 has been through one; task3 is comparable only after its own.
    for (const QString& db : {QStringLiteral("/design.dt"), QStringLiteral("/photo.dt")}) {
        const QMap<QString, QStringList> rows2 = TaskRows(task2 + db), rows3 = TaskRows(task3 + db);
        EXPECT_EQ(rows3.keys(), rows2.keys());
        // Compared table by table, so that a failure names the database and the table. A table
        // that task3 lacks comes back as an empty list.
        for (auto it = rows2.constBegin(); it != rows2.constEnd(); ++it)
            EXPECT_EQ(rows3.value(it.key()), it.value()) << (db + QLatin1Char(' ') + it.key()).toStdString();
    }
    // The imported task keeps the editions it was written under, and the table with its blank name.
    EXPECT_EQ(
        DvTest::RunDvtool({QStringLiteral("task"), QStringLiteral("standards"), task2}).out.trimmed().section(' ', 1),
        set.out.trimmed().section(' ', 1));
    // Equal rows in task2 and task3 do not prove that the blank name survived, since the first
    // import could have dropped it before both. Two rows are expected: 硬さ and the blank one.
    EXPECT_EQ(TaskRows(task2 + QStringLiteral("/design.dt")).value(QStringLiteral("tBORING_DATA_T1S_NAME")).size(), 2);
}

// Survey results registered as a user does, through the result dialog with a typed name (the shipped
// masters give no naming codes), two in every result folder of every class: every result file is
// delivered, and keeps the name the first export gave it through the import and the next export.
TEST(SurveyRoundTrip, ResultNamesWithoutNamingCodesStayAsDelivered) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    DvTest::RestoreProgramFolder();
    const QString temp = DvTest::TempDir() + QStringLiteral("/survey");
    const QString task = temp + QStringLiteral("/task");
    // Returns the tool's output without the line end, so that an id printed by "item add" can be
    // passed straight to the next command. A failure comes back as text beginning with "failed",
    // which callers must test for before they use the value.
    const auto tool = [](const QStringList& args) {
        const ToolRun run = DvTest::RunDvtool(args);
        return run.code == 0
                   ? run.out.trimmed()
                   : QStringLiteral("failed: ") + args.join(QLatin1Char(' ')) + QLatin1Char('\n') + run.out + run.err;
    };
    const QString created = tool({QStringLiteral("task"), QStringLiteral("create"), task});
    ASSERT_FALSE(created.startsWith(QLatin1String("failed"))) << created.toStdString();
    // Counts the results and also numbers the source folders and contents, from 0 to 35. It may
    // grow only after a file has been registered, or two results would share a content.
    int results = 0;
    for (const char* surveyClass : {"kiten", "suijun", "chikei", "rosen", "kasen", "youchi"}) {
        const QString word = QLatin1String(surveyClass);
        // The survey itself comes first; its results are added afterwards under item kinds that
        // begin with the same word, such as survey_kiten_work after survey_kiten.
        const QString info = tool({QStringLiteral("item"), QStringLiteral("add"), task,
                                   QStringLiteral("survey_") + word, QString(), QStringLiteral("--result")});
        ASSERT_FALSE(info.startsWith(QLatin1String("failed"))) << info.toStdString();
        for (const char* resultClass : {"work", "data", "othrs"}) {
            // Two names in one folder, so that the export has to find two different file names
            // where no naming code helps it.
            for (const char* name : {"成果", "成果2"}) {
                // The empty strings hold the places of arguments that are not given, so that the
                // typed name and PDF land in theirs.
                const QString id = tool({QStringLiteral("item"), QStringLiteral("add"), task,
                                         QStringLiteral("survey_%1_%2").arg(word, QLatin1String(resultClass)),
                                         QString(), QString(), QString::fromUtf8(name), QStringLiteral("PDF")});
                ASSERT_FALSE(id.startsWith(QLatin1String("failed"))) << id.toStdString();
                // A file of its own for each result, so that a file delivered for another shows.
                const QString source = DvTest::WriteFile(QStringLiteral("survey/in/%1/result.pdf").arg(results),
                                                         "%PDF result " + QByteArray::number(results));
                // Every source is called result.pdf, so its own name cannot tell the results apart
                // on the medium. The id printed by the step before says which result gets the
                // file.
                const QString stored = tool(
                    {QStringLiteral("item"), QStringLiteral("file"), task, QStringLiteral("resultfile"), id, source});
                ASSERT_FALSE(stored.startsWith(QLatin1String("failed"))) << stored.toStdString();
                ++results;
            }
        }
    }
    // Six classes, three result folders and two names make 36. The count of delivered files below
    // rests on this number.
    ASSERT_EQ(results, 36);

    const QString medium1 = temp + QStringLiteral("/medium1"), medium2 = temp + QStringLiteral("/medium2");
    const QString task2 = temp + QStringLiteral("/task2");
    const auto exportTo = [](const QString& from, const QString& medium) {
        const ToolRun run = DvTest::RunDvtool({QStringLiteral("export"), from, medium});
        return run.code == 0 ? QString() : run.out + run.err;
    };
    ASSERT_EQ(exportTo(task, medium1), QString());
    const ToolRun imported =
        DvTest::RunDvtool({QStringLiteral("import"), QStringLiteral("delivery"),
                           medium1 + QStringLiteral("/INDEX_D.XML"), task2, QStringLiteral("--prompt"),
                           QStringLiteral("ignore"), QStringLiteral("--confirm"), QStringLiteral("ignoreall")});
    ASSERT_EQ(imported.code, 0) << qPrintable(imported.out + imported.err);
    ASSERT_EQ(exportTo(task2, medium2), QString());

    // The survey part of both media, byte for byte: the result files under the same names, and the
    // management files that name them.
    const auto surveyPart = [](const QString& medium) {
        QMap<QString, QByteArray> files = MediumFiles(medium);
        // The loop header has no step: the body moves on either with std::next or with the
        // iterator that erase() returns. Stepping past an erased entry with ++ would use an
        // invalid iterator.
        for (auto it = files.begin(); it != files.end();)
            it = it.key().startsWith(QLatin1String("SURVEY/")) ? std::next(it) : files.erase(it);
        return files;
    };
    const QMap<QString, QByteArray> first = surveyPart(medium1), second = surveyPart(medium2);
    // A set of contents and not of names: if one result's file were delivered in place of
    // another's, two entries would fall together and 35 would remain. The filter on .PDF leaves
    // out the management files.
    QSet<QByteArray> delivered;
    for (auto it = first.constBegin(); it != first.constEnd(); ++it) {
        if (it.key().endsWith(QLatin1String(".PDF")))
            delivered.insert(it.value());
    }
    EXPECT_EQ(delivered.size(), 36) << first.keys().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(second.keys(), first.keys());
    for (auto it = first.constBegin(); it != first.constEnd(); ++it)
        EXPECT_EQ(second.value(it.key()), it.value()) << it.key().toStdString();
}

// The levelling results 観測成果表 and 点の記 in DATA, picked from the shipped master's list with a file
// each, under both survey editions: both files are delivered, each result names its own, and the
// medium comes back the same through an import, also under a user's naming table with codes that
// knows neither name.
TEST(SurveyRoundTrip, LevellingResultsInOneFolderEachDeliverTheirFile) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    DvTest::RestoreProgramFolder();
    const QString temp = DvTest::TempDir() + QStringLiteral("/levelling");
    const auto tool = [](const QStringList& args) {
        const ToolRun run = DvTest::RunDvtool(args);
        return run.code == 0
                   ? run.out.trimmed()
                   : QStringLiteral("failed: ") + args.join(QLatin1Char(' ')) + QLatin1Char('\n') + run.out + run.err;
    };
    const auto exportTo = [](const QString& from, const QString& medium) {
        const ToolRun run = DvTest::RunDvtool({QStringLiteral("export"), from, medium});
        return run.code == 0 ? QString() : run.out + run.err;
    };
    const auto surveyPart = [](const QString& medium) {
        QMap<QString, QByteArray> files = MediumFiles(medium);
        for (auto it = files.begin(); it != files.end();)
            it = it.key().startsWith(QLatin1String("SURVEY/")) ? std::next(it) : files.erase(it);
        return files;
    };
    // Each file's content names its result, so the bytes found as A001.PDF or A002.PDF tell which
    // result they came from.
    const QString seika = DvTest::WriteFile(QStringLiteral("levelling/in/seika.pdf"), "%PDF 観測成果表");
    const QString tennoki = DvTest::WriteFile(QStringLiteral("levelling/in/tennoki.pdf"), "%PDF 点の記");
    const QStringList editions{QStringLiteral("3"), QStringLiteral("1")};
    for (const QString& edition : editions) {
        SCOPED_TRACE("survey edition " + edition.toStdString());
        const QString task = temp + QStringLiteral("/task") + edition;
        // The order matters. The files are attached to results "1" and "2", which are the ids only
        // because the two results are the first ones added to a new task, 観測成果表 before 点の記. The
        // edition under test stands in the fourth place of the codes, that of the survey.
        const QStringList steps[] = {
            {QStringLiteral("task"), QStringLiteral("create"), task},
            {QStringLiteral("task"), QStringLiteral("standards"), task, QStringLiteral("4"), QStringLiteral("5"),
             QStringLiteral("9"), edition, QStringLiteral("2")},
            {QStringLiteral("item"), QStringLiteral("add"), task, QStringLiteral("survey_suijun"),
             QStringLiteral("1級水準測量"), QStringLiteral("--result")},
            {QStringLiteral("item"), QStringLiteral("add"), task, QStringLiteral("survey_suijun_data"), QString(),
             QString(), QStringLiteral("観測成果表")},
            {QStringLiteral("item"), QStringLiteral("add"), task, QStringLiteral("survey_suijun_data"), QString(),
             QString(), QStringLiteral("点の記")},
            {QStringLiteral("item"), QStringLiteral("file"), task, QStringLiteral("resultfile"), QStringLiteral("1"),
             seika},
            {QStringLiteral("item"), QStringLiteral("file"), task, QStringLiteral("resultfile"), QStringLiteral("2"),
             tennoki}};
        for (const QStringList& step : steps) {
            const QString done = tool(step);
            ASSERT_FALSE(done.startsWith(QLatin1String("failed"))) << done.toStdString();
        }
        // The second part of the test imports this medium again and builds the same path, so the
        // two must be changed together.
        const QString medium = temp + QStringLiteral("/medium") + edition;
        ASSERT_EQ(exportTo(task, medium), QString());
        const QMap<QString, QByteArray> first = surveyPart(medium);
        EXPECT_EQ(first.value(QStringLiteral("SURVEY/SUIJUN/DATA/A001.PDF")), QByteArray("%PDF 観測成果表"));
        EXPECT_EQ(first.value(QStringLiteral("SURVEY/SUIJUN/DATA/A002.PDF")), QByteArray("%PDF 点の記"));
        // Each result names its own file in the management file.
        const QString index = Cp932::Decode(first.value(QStringLiteral("SURVEY/SUIJUN/SURV_SJN.XML")));
        const qsizetype second = index.indexOf(QStringLiteral("<測量成果名称>点の記<"));
        // indexOf gives -1 when the name is missing, and the comparisons of position below would
        // then mean nothing.
        ASSERT_GT(second, 0) << index.toStdString();
        // The position of 点の記 divides the file: A001.PDF must be named once and before it,
        // A002.PDF after it. The count comes first because a missing A001.PDF would give -1 and
        // pass the "before" check; a missing A002.PDF fails the "after" check by itself.
        EXPECT_EQ(index.count(QStringLiteral("<測量成果ファイル名>A001.PDF<")), 1);
        EXPECT_LT(index.indexOf(QStringLiteral("<測量成果ファイル名>A001.PDF<")), second);
        EXPECT_GT(index.indexOf(QStringLiteral("<測量成果ファイル名>A002.PDF<")), second);
    }

    // Export, import, export: the same medium, under the shipped naming table and under a user's
    // table whose one coded row knows neither name.
    for (const bool coded : {false, true}) {
        if (coded) {
            const QString master = mdlAppCommon::ProgramFileForWriting(QStringLiteral("Survey.dat"));
            ASSERT_FALSE(master.isEmpty());
            // The row is for the same survey class, 水準測量, but for 平均成果表, a result this test does
            // not use. It gives the table a row with codes while both names under test remain
            // unknown to it.
            TripExec(master,
                     QStringLiteral("INSERT INTO tSurveyResult (id, ClassType, ResultClassType, Enabled, flags1, "
                                    "ClassSNote, ResultName, ClassSFile, ResultFile) VALUES "
                                    "(901, 2, 2, 1, 0, '水準測量', '平均成果表', 'SJ', 'HE')"));
        }
        for (const QString& edition : editions) {
            // Gives shipped3, shipped1, coded3 and coded1, so each of the four rounds has a task
            // and a medium of its own. The hyphen in the paths keeps them apart from the media of
            // the first part.
            const QString leg = (coded ? QStringLiteral("coded") : QStringLiteral("shipped")) + edition;
            SCOPED_TRACE(leg.toStdString());
            const QString medium = temp + QStringLiteral("/medium") + edition;
            const QString task2 = temp + QStringLiteral("/task-") + leg;
            const ToolRun imported =
                DvTest::RunDvtool({QStringLiteral("import"), QStringLiteral("delivery"),
                                   medium + QStringLiteral("/INDEX_D.XML"), task2, QStringLiteral("--prompt"),
                                   QStringLiteral("ignore"), QStringLiteral("--confirm"), QStringLiteral("ignoreall")});
            ASSERT_EQ(imported.code, 0) << qPrintable(imported.out + imported.err);
            // The import can end with code 0 and still report something it did not read in, so its
            // messages are searched as well.
            EXPECT_FALSE((imported.out + imported.err).contains(QStringLiteral("読み込みませんでした")))
                << qPrintable(imported.out + imported.err);
            // The import must store the files under the names they were delivered with; the next
            // export starts from these.
            for (const char* name : {"A001.PDF", "A002.PDF"})
                EXPECT_TRUE(QFileInfo::exists(task2 + QStringLiteral("/SURVEY/SUIJUN/DATA/") + QLatin1String(name)))
                    << name;
            const QString medium2 = temp + QStringLiteral("/medium-") + leg;
            ASSERT_EQ(exportTo(task2, medium2), QString());
            const QMap<QString, QByteArray> first = surveyPart(medium), again = surveyPart(medium2);
            EXPECT_EQ(again.keys(), first.keys());
            for (auto it = first.constBegin(); it != first.constEnd(); ++it)
                EXPECT_EQ(again.value(it.key()), it.value()) << it.key().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(IndexEditions, RoundTrip,
                         ::testing::Values(TripEdition{"civil2004", {"4", "5", "9", "3", "2"}, "INDEX_D.XML"},
                                           TripEdition{"telecom2004", {"5", "6", "9", "3", "2"}, "INDEX_ED.XML"},
                                           TripEdition{"civil2001", {"1", "2", "2", "2", "2"}, "INDEX_D.XML"},
                                           TripEdition{"telecom2003", {"2", "3", "2", "2", "2"}, "INDEX_D.XML"}),
                         [](const ::testing::TestParamInfo<TripEdition>& info) {
                             // Names the runs by edition instead of by number. GoogleTest accepts
                             // letters, digits and underscores here, and no name twice.
                             return std::string(info.param.name);
                         });

}  // namespace
