// The report writers: delivered names and their write-back, the files to copy, the tree, the DTDs.
#include "tests/export/ExportTestEnv.h"

#include "platform/dao/Dao.h"
#include "tests/support/TestSupport.h"
#include "xmltools/export/CExportXMLREPORT_03.h"

#include <QDir>

using namespace DvXMLD2;

namespace {

// Runs the report writers on a task folder with real files and checks what they store in the
// database as well as what they write. CreateXMLDoc does both jobs: it builds the tree and writes
// the delivered names and file dates back to the tables, which Column then reads independently of
// the writer. ExportXML tells afterwards whether there was any data, which is a different matter
// from CreateXMLDoc failing. The order of the rows, the files' dates and their presence on disk
// all bear on the expected names and lists.
QStringList Column(const QString& db, const QString& sql) {
    QStringList values;
    dao::Database d = dao::DBEngine::OpenDatabase(db, false, true);
    dao::Recordset rs = d.OpenRecordset(sql);
    // A recordset that did not open ends the loop at once and gives an empty list. A NULL turns
    // into an empty string, and Qt compares null and empty strings as equal, so QString() in an
    // expected list stands for both.
    for (; rs && !rs.Eof(); rs.MoveNext())
        values << rs.Value(0).toString();
    d.Close();
    return values;
}

}  // namespace

TEST(ExportWriterNames, NumberCodes) {
    // NumberCode is static, so it can be called through this empty derived type without
    // constructing a writer.
    struct Probe : CExportXMLREPORT_03 {};
    // Up to 99 the code is two digits. From 100 on a letter replaces the tens: 110 is 10 past 100,
    // so 10 / 10 = 1 gives B and the remainder 0, "B0". 359 gives 25 and 9, "Z9", the last code;
    // 360 and 0 have none and yield an empty string.
    const struct {
        int n;
        const char* code;
    } cases[] = {{1, "01"}, {99, "99"}, {100, "A0"}, {109, "A9"}, {110, "B0"}, {359, "Z9"}, {360, ""}, {0, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(Probe::NumberCode(c.n), QLatin1String(c.code)) << c.n;
}

TEST_F(ExportTest, ReportWriterNamesStoresAndListsItsFiles) {
    const QString db = task + QStringLiteral("/design.dt");
    // Report 2 has a file name without an extension and report 3 has no file name at all. They
    // must be told apart: only the first is a naming error.
    Exec(db, QStringLiteral("INSERT INTO tREPORT (reportid, ReportName, ReportSubTitle, ReportFileName, "
                            "ReportFileNameJP, SoftwareName, "
                            "DesignItem, ResultItem, CompNote, vno) VALUES "
                            "(1, '報告書', '副題', 'Main.pdf', '本編', 'Soft', '設計', '成果', '説明', 1), "
                            "(2, '資料', NULL, 'memo', NULL, NULL, NULL, NULL, NULL, 2), "
                            "(3, '未登録', NULL, '', NULL, NULL, NULL, NULL, NULL, 3), "
                            "(4, '長い', NULL, 'long.docx', NULL, NULL, NULL, NULL, NULL, 4)"));
    // Rows 1 and 2 share vno 1, so something other than the number has to order them. Row 4 has a
    // full-width extension and row 5 leaves the folder; row 6 shows which number follows after
    // rows without a name.
    Exec(db,
         QStringLiteral("INSERT INTO tREPORT_ORGFILES (ID, reportid, FileName, FileNameJP, SoftwareName, vno) VALUES "
                        "(1, 1, 'b.doc', 'B', 'Word', 1), (2, 1, 'a.xls', NULL, 'Calc', 1), (3, 1, '', NULL, NULL, 2), "
                        "(4, 1, 'c.ｄｏｃ', NULL, NULL, 3), (5, 1, '../up.doc', NULL, NULL, 4), "
                        "(6, 1, 'd.xlsx', NULL, 'Calc', 5)"));
    Exec(db, QStringLiteral(
                 "INSERT INTO tREPORT_RESERVE (ID, reportid, Reserve, vno) VALUES (1, 1, 'R1', 1), (2, 1, 'R2', 2)"));
    TaskFile(QStringLiteral("REPORT/main.PDF"), 300);  // registered as Main.pdf: found without regard to case
    // memo and c.ｄｏｃ exist on disk, so it is their names and not missing files that cost them a
    // delivered name.
    TaskFile(QStringLiteral("REPORT/memo"), 10);
    TaskFile(QStringLiteral("REPORT/long.docx"), 10);
    TaskFile(QStringLiteral("REPORT/ORG/c.ｄｏｃ"), 10);
    TaskFile(QStringLiteral("REPORT/ORG/d.xlsx"), 40);
    const QString older = TaskFile(QStringLiteral("REPORT/ORG/a.xls"), 20);
    TaskFile(QStringLiteral("REPORT/ORG/b.doc"), 30);
    // a.xls is older than b.doc: with the same number they are named in date order.
    QFile f(older);
    // Qt can set a file time only on an open file, hence the open before setFileTime.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime(QDate(2004, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime);
    f.close();

    CExportXMLREPORT_03 writer;
    writer.SetStandardType(4);
    writer.SetDataCheck(true);
    writer.SetExportStyleSheet(true);
    writer.SetDatabaseFile(db);
    // The names are stored in the tables during this call; nothing has been saved as XML when
    // Column reads them.
    ASSERT_TRUE(writer.CreateXMLDoc());
    EXPECT_TRUE(writer.ExportXML());
    // A name the medium cannot carry (no extension, other characters, a climb out of the folder) gets
    // no delivered name and the naming message, never a name that differs on disk; an extension of
    // four letters is kept whole.
    EXPECT_EQ(Column(db, QStringLiteral("SELECT OutputFileName FROM tREPORT ORDER BY reportid")),
              (QStringList{QStringLiteral("REPORT01.PDF"), QString(), QString(), QStringLiteral("REPORT04.DOCX")}));
    // a.xls comes before b.doc by date although its ID is higher. Rows 3 to 5 use up no number, so
    // d.xlsx gets 03. Reports differ: the fourth keeps 04 although reports 2 and 3 have no
    // delivered name.
    EXPECT_EQ(Column(db, QStringLiteral("SELECT OutputFileName FROM tREPORT_ORGFILES ORDER BY ID")),
              (QStringList{QStringLiteral("REP01_02.DOC"), QStringLiteral("REP01_01.XLS"), QString(), QString(),
                           QString(), QStringLiteral("REP01_03.XLSX")}));
    QStringList messages;
    for (const auto& record : writer.ErrorLogs())
        messages << record->ShownMessage();
    // The three are memo, c.ｄｏｃ and ../up.doc. The two empty file names raise no such message.
    EXPECT_EQ(messages.filter(QStringLiteral("の提出データ用ファイル名を作成できませんでした。")).size(), 3)
        << messages.join(QLatin1Char('\n')).toStdString();
    QStringList listed;
    for (const auto& file : writer.Files())
        listed << file->FileName + QLatin1Char(' ') + QString::number(file->FileLen);
    // A report's own file comes first, then its original files in the order of their delivered
    // names, then the next report.
    EXPECT_EQ(listed, (QStringList{
                          QStringLiteral("/REPORT/REPORT01.PDF 300"), QStringLiteral("/REPORT/ORG/REP01_01.XLS 20"),
                          QStringLiteral("/REPORT/ORG/REP01_02.DOC 30"), QStringLiteral("/REPORT/ORG/REP01_03.XLSX 40"),
                          QStringLiteral("/REPORT/REPORT04.DOCX 10")}));
    // The plain sum of the lengths, 300 + 20 + 30 + 40 + 10, with no rounding to sectors.
    EXPECT_EQ(writer.NeedSpace(), 400);

    const QString folder = DvTest::TempDir() + QStringLiteral("/rep");
    QDir().mkpath(folder);
    ASSERT_TRUE(writer.SaveXMLDoc(folder + QStringLiteral("/REPORT.XML")));
    const QString text = ReadCp932File(folder + QStringLiteral("/REPORT.XML"));
    EXPECT_TRUE(text.contains(QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"REP03.XSL\"?>")));
    // The element holds the delivered name followed by the source path as an XML comment. The path
    // shows the name as it is on disk, main.PDF, not as it was registered.
    EXPECT_TRUE(text.contains(QStringLiteral("<報告書ファイル名>\r\n   REPORT01.PDF\r\n   <!--") + task +
                              QStringLiteral("/REPORT/main.PDF-->")))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("<報告書ファイル名></報告書ファイル名>"))) << "a report without a file";
    ProveDtd(folder, QStringLiteral("REPORT.XML"), QStringLiteral("REP03.DTD"), QStringLiteral("報告書名"),
             QStringLiteral("設計項目"), QStringLiteral("成果品項目"), QStringLiteral("03"));

    // The older edition on the same task.
    CExportXMLREPORT_02 old;
    old.SetStandardType(1);
    old.SetDatabaseFile(db);
    ASSERT_TRUE(old.CreateXMLDoc());
    const QString folder02 = DvTest::TempDir() + QStringLiteral("/rep02");
    QDir().mkpath(folder02);
    ASSERT_TRUE(old.SaveXMLDoc(folder02 + QStringLiteral("/REPORT.XML")));
    // 本編 is the Japanese file name of report 1, which the older edition does not write.
    EXPECT_FALSE(ReadCp932File(folder02 + QStringLiteral("/REPORT.XML")).contains(QStringLiteral("本編")));
    ProveDtd(folder02, QStringLiteral("REPORT.XML"), QStringLiteral("REP02.DTD"), QStringLiteral("報告書名"),
             QStringLiteral("ソフトウェア名"), QStringLiteral("バージョン情報"), QStringLiteral("02"));
}

// Each run stores an original file's last-write time, to the second: a row that already holds it is
// left as it is, and one that holds another time (later or earlier) is rewritten.
TEST_F(ExportTest, ReportWriterStoresTheOriginalFilesDates) {
    const QString db = task + QStringLiteral("/design.dt");
    Exec(db,
         QStringLiteral("INSERT INTO tREPORT (reportid, ReportName, ReportFileName, vno) VALUES (1, 'R', 'r.pdf', 1)"));
    Exec(db, QStringLiteral("INSERT INTO tREPORT_ORGFILES (ID, reportid, FileName, vno) VALUES (1, 1, 'o.doc', 1)"));
    TaskFile(QStringLiteral("REPORT/r.pdf"), 10);
    const QString original = TaskFile(QStringLiteral("REPORT/ORG/o.doc"), 10);
    const QDate day(2004, 1, 1);
    // The runs build on one another through the stored row, so their order matters. 0.700 s is cut
    // to second 0, and 0.100 s lies in the same second and needs no change. 1.200 s is later and 0
    // s is earlier again, so a writer that only accepted newer times would fail the last run.
    const struct {
        QTime written;
        const char* stored;
    } runs[] = {{QTime(0, 0, 0, 700), "2004-01-01T00:00:00.000"},
                {QTime(0, 0, 0, 100), "2004-01-01T00:00:00.000"},
                {QTime(0, 0, 1, 200), "2004-01-01T00:00:01.000"},
                {QTime(0, 0, 0), "2004-01-01T00:00:00.000"}};
    for (const auto& run : runs) {
        QFile f(original);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(day, run.written), QFileDevice::FileModificationTime));
        // The file is closed before the writer looks at it, so that the time just set is the one
        // it reads.
        f.close();
        // A new writer for each run means that only the database carries anything over.
        CExportXMLREPORT_03 writer;
        writer.SetStandardType(4);
        writer.SetDatabaseFile(db);
        ASSERT_TRUE(writer.CreateXMLDoc());
        EXPECT_EQ(Column(db, QStringLiteral("SELECT Date FROM tREPORT_ORGFILES")),
                  QStringList{QLatin1String(run.stored)})
            << qPrintable(run.written.toString());
    }
}

TEST_F(ExportTest, ReportWriterWithoutRowsOrDatabase) {
    CExportXMLREPORT_03 writer;
    writer.SetStandardType(4);
    writer.SetDatabaseFile(task + QStringLiteral("/design.dt"));
    // Empty tables are not an error: creation succeeds, and only ExportXML reports that there is
    // nothing to deliver.
    ASSERT_TRUE(writer.CreateXMLDoc());
    EXPECT_FALSE(writer.ExportXML()) << "no rows: no data";
    EXPECT_EQ(writer.Files().Count(), 0);

    // Creating the document includes writing to the database, so a file that can only be read must
    // make it fail.
    QFile::setPermissions(task + QStringLiteral("/design.dt"), QFile::ReadOwner);
    CExportXMLREPORT_03 readOnly;
    readOnly.SetDatabaseFile(task + QStringLiteral("/design.dt"));
    EXPECT_FALSE(readOnly.CreateXMLDoc()) << "the names cannot be stored: a failure";
    // Write permission is given back so that the database is not left read-only behind the test.
    QFile::setPermissions(task + QStringLiteral("/design.dt"), QFile::ReadOwner | QFile::WriteOwner);
}
