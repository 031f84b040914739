// The survey writers: the survey information file, the survey-result files and the survey documents.
#include "tests/export/ExportTestEnv.h"

#include "platform/dao/Dao.h"
#include "tests/support/TestSupport.h"
#include "xmltools/export/CExportSURVEYDOCFiles.h"
#include "xmltools/export/CExportXMLSURVEY_02.h"
#include "xmltools/export/CExportXMLSURV_02.h"

#include <QDir>
#include <QFile>

using namespace DvXMLD2;

namespace {

// Checks three writers that draw on the same survey tables: one for the survey information, one
// for the result files of a survey class and one for the survey documents. FillSurvey supplies a
// common set of rows, and the tests add the source files they need on disk. The result and
// document writers store delivered names in the database while they create their output, so the
// tests read the tables back through Column as well as looking at the XML and the file lists.
// Names that cannot be delivered come back empty, and the static naming functions are also tested
// directly at their limits.
QStringList Column(const QString& db, const QString& sql) {
    QStringList values;
    dao::Database d = dao::DBEngine::OpenDatabase(db, false, true);
    dao::Recordset rs = d.OpenRecordset(sql);
    for (; rs && !rs.Eof(); rs.MoveNext())
        values << rs.Value(0).toString();
    d.Close();
    return values;
}

// Three tests count on these rows, so a change here shifts their totals. There are only control
// point (KITEN) rows and none for levelling (SUIJUN), and result 2 has no entry in
// tSURV_RESULT_FILES. The checks on absent classes and on empty elements depend on these gaps.
void FillSurvey(const QString& db) {
    Exec(db, QStringLiteral("INSERT INTO tSURVEY_BASE (id, SupportNo, SpecName, vno) VALUES (1, 'S1', '仕様', 1)"));
    Exec(db, QStringLiteral("INSERT INTO tSURVEY_PLACE (ID, PlaceNo, PlaceName, PlaceDW, PlaceDE, PlaceDN, PlaceDS, "
                            "PlaceF, PlaceFW, PlaceFE, PlaceFN, PlaceFS, vno) VALUES "
                            "(1, '1', '区域', '1', '2', '3', '4', '9', '5', '6', '7', '8', 1), (2, '2', '区域2', '1', "
                            "'2', '3', '4', '9', '5', '6', '7', '8', 2)"));
    // Both rows are of the same class, so they share its other-data folder. The result path of the
    // second lies outside SURVEY and must not be written.
    Exec(db,
         QStringLiteral("INSERT INTO tSURVEY_INFO (ID, Class, class_s, RecordPath, ResultPath, PlaceNo, Grade, "
                        "MapLevel, picType, Resolution, ADClass, NMClass, Area, Distance, points, models, vno) VALUES "
                        "(1, '基準点測量', '3級', 'SURVEY/KITEN/WORK', 'SURVEY/KITEN/DATA/SUB', '1', '3', '500', 'a', "
                        "'b', 'c', 'd', 'e', 'f', 'g', 'h', 1), "
                        "(2, '基準点測量', '4級', 'SURVEY/KITEN/WORK', 'OTHER/KITEN', '1', '4', '500', 'a', 'b', 'c', "
                        "'d', 'e', 'f', 'g', 'h', 2)"));
    Exec(db, QStringLiteral(
                 "INSERT INTO tSURV_RESULT_INFO (InfoID, ClassPath, ResultClassPath, Class_S_Path, PathMark, "
                 "SurvResultName, FileType, Format, SoftwareName, SoftwareVersion, SoftMakerName, SoftMakerAddr, "
                 "SoftMakerTag, FileHeader1, FileHeader2, vno) VALUES "
                 "(1, 'KITEN', 'DATA', 'SUB', 'K', '成果', 'SIMA', 'F', 'Soft', '1', 'M', 'A', 'T', 'AB', 'CD', 1), "
                 "(2, 'KITEN', 'OTHRS', '', 'K', '他', 'TXT', '', '', '', '', '', '', 'AB', 'EF', 2)"));
    Exec(db, QStringLiteral("INSERT INTO tSURV_RESULT_FILES (ID, InfoID, FileName, FileSubTitle, vno) VALUES (1, 1, "
                            "'a.sim', '副題', 1), (2, 1, 'b.txt', '副題2', 2)"));
    Exec(db, QStringLiteral("INSERT INTO tSURV_RESULT (SurvResultID, compnote, vno) VALUES (1, '説明', 1)"));
    Exec(db, QStringLiteral("INSERT INTO tSURV_RESULT_RESERVE (ID, SurvResultID, Reserve, vno) VALUES (1, 1, 'R1', 1), "
                            "(2, 1, 'R2', 2)"));
    Exec(db, QStringLiteral("INSERT INTO tSURVEY (SurveyID, compnote, vno) VALUES (1, '測量説明', 1)"));
    Exec(db, QStringLiteral(
                 "INSERT INTO tSURVEY_RESERVE (ID, SurveyID, Reserve, vno) VALUES (1, 1, 'Y1', 1), (2, 1, 'Y2', 2)"));
    // Kinds 1 to 3 each have a name of their own and kind 7 has none. Row 2 has a known kind but
    // no file name, and it stands between two good rows to show whether it uses up a serial.
    Exec(db, QStringLiteral("INSERT INTO tSURVEY_DOC (id, FileName, SurveyDocType, vno) VALUES (1, 'plan.pdf', 1, 1), "
                            "(2, '', 1, 2), (3, 'plan2.doc', 1, 3), "
                            "(4, 'minutes.pdf', 2, 1), (5, 'report.pdf', 3, 1), (6, 'other.pdf', 7, 1)"));
}

}  // namespace

TEST_F(ExportTest, SurveyWriterBothEditions) {
    const QString db = task + QStringLiteral("/design.dt");
    FillSurvey(db);
    // Code 3 selects the newer edition with SURVEY02.DTD and code 1 the older one with
    // SURVEY01.DTD.
    for (const qint32 code : {3, 1}) {
        SCOPED_TRACE(code);
        CExportXMLSURVEY_02 writer;
        writer.SetStandardType(code);
        writer.SetUpperStandardName(QStringLiteral("土木200406-02"));
        writer.SetDatabaseFile(db);
        ASSERT_TRUE(writer.CreateXMLDoc());
        EXPECT_TRUE(writer.ExportXML());
        const QString folder = DvTest::TempDir() + QStringLiteral("/survey") + QString::number(code);
        QDir().mkpath(folder);
        ASSERT_TRUE(writer.SaveXMLDoc(folder + QStringLiteral("/SURVEY.XML")));
        const QString text = ReadCp932File(folder + QStringLiteral("/SURVEY.XML"));
        if (code == 3) {
            EXPECT_TRUE(text.contains(
                QStringLiteral("<基準点測量成果格納用フォルダ名>KITEN</基準点測量成果格納用フォルダ名>")));
            // The newer edition names a class folder only when the class has rows, and there are
            // none for levelling.
            EXPECT_FALSE(text.contains(QStringLiteral("水準測量成果格納用フォルダ名")));
            EXPECT_EQ(text.count(QStringLiteral("<測量成果フォルダパス名>")), 1)
                << "a result path that does not start with SURVEY";
            // Once for each of the two survey rows, both of class KITEN. The closing "<" makes
            // sure that nothing follows the folder name.
            EXPECT_EQ(text.count(QStringLiteral("<その他データフォルダパス名>SURVEY/KITEN/OTHRS<")), 2);
            // Record, result and other-data folders: 2 + 1 + 2 entries of 2048 bytes.
            EXPECT_EQ(writer.Files().Count(), 5);
            // The entries are folders and not files, so the space needed comes from the fixed 2048
            // bytes for each: 10240 in all.
            EXPECT_EQ(writer.NeedSpace(), 5 * 2048);
            ProveDtd(folder, QStringLiteral("SURVEY.XML"), QStringLiteral("SURVEY02.DTD"), QStringLiteral("助言番号"),
                     QStringLiteral("測量区分"), QStringLiteral("測量細区分"), QStringLiteral("02"));
        } else {
            // The older edition writes the levelling folder name although no survey row uses it,
            // the reverse of the check above.
            EXPECT_TRUE(
                text.contains(QStringLiteral("<水準測量成果格納用フォルダ名>SUIJUN</水準測量成果格納用フォルダ名>")));
            // Nor does it list any folders, so there is no file record at all.
            EXPECT_EQ(writer.Files().Count(), 0);
            ProveDtd(folder, QStringLiteral("SURVEY.XML"), QStringLiteral("SURVEY01.DTD"), QStringLiteral("助言番号"),
                     QStringLiteral("測量区分"), QStringLiteral("測量細区分"), QStringLiteral("01"));
        }
    }
}

TEST_F(ExportTest, SurveyResultWriterNamesItsFiles) {
    const QString db = task + QStringLiteral("/design.dt");
    FillSurvey(db);
    // The file lies in DATA, not in the SUB folder it is delivered to, and is registered as a.sim:
    // it must be found without regard to case. The other registered file, b.txt, is left off the
    // disk.
    TaskFile(QStringLiteral("SURVEY/KITEN/DATA/A.SIM"), 40);
    for (const qint32 code : {3, 1}) {
        SCOPED_TRACE(code);
        CExportXMLSURV_02 writer;
        writer.SetStandardType(code);
        // Type 0 picks the KITEN results; the tests further down use type 1 for SUIJUN.
        writer.SetSurvResultType(0);
        writer.SetDataCheck(true);
        writer.SetDatabaseFile(db);
        ASSERT_TRUE(writer.CreateXMLDoc());
        EXPECT_TRUE(writer.ExportXML());
        // A name is made of FileHeader1, PathMark, FileHeader2, a serial of three digits and the
        // extension in capitals: AB + K + CD + 001 + .SIM. b.txt gets its name although its source
        // is missing. The second pass meets the names stored by the first and must arrive at the
        // same ones, not count on.
        EXPECT_EQ(Column(db, QStringLiteral("SELECT OutputFileName FROM tSURV_RESULT_FILES ORDER BY ID")),
                  (QStringList{QStringLiteral("ABKCD001.SIM"), QStringLiteral("ABKCD002.TXT")}));
        ASSERT_EQ(writer.Files().Count(), 1) << "a missing source gets its element, no record";
        // Item counts from 1. The path shows the sub-class folder SUB added for delivery.
        EXPECT_EQ(writer.Files().Item(1)->FileName, QStringLiteral("/SURVEY/KITEN/DATA/SUB/ABKCD001.SIM"));
        const QString folder = DvTest::TempDir() + QStringLiteral("/surv") + QString::number(code);
        QDir().mkpath(folder);
        ASSERT_TRUE(writer.SaveXMLDoc(folder + QStringLiteral("/SURV_KTN.XML")));
        const QString text = ReadCp932File(folder + QStringLiteral("/SURV_KTN.XML"));
        EXPECT_TRUE(text.contains(QStringLiteral("<測量成果ファイル名></測量成果ファイル名>")))
            << "a result without files";
        if (code == 3)
            ProveDtd(folder, QStringLiteral("SURV_KTN.XML"), QStringLiteral("SURV_D02.DTD"),
                     QStringLiteral("測量成果名称"), QStringLiteral("測量区分フォルダ名"),
                     QStringLiteral("測量成果区分フォルダ名"), QStringLiteral("02"));
        else
            ProveDtd(folder, QStringLiteral("SURV_KTN.XML"), QStringLiteral("SURV_D01.DTD"),
                     QStringLiteral("測量成果名称"), QStringLiteral("測量区分フォルダ名"),
                     QStringLiteral("測量成果区分フォルダ名"), QStringLiteral("01"));
    }

    CExportXMLSURV_02 empty;
    empty.SetStandardType(3);
    empty.SetSurvResultType(1);
    empty.SetDatabaseFile(db);
    EXPECT_TRUE(empty.CreateXMLDoc()) << "a class without results has no data, no failure";
    EXPECT_FALSE(empty.ExportXML());

    // After 999 a letter replaces the hundreds: 3599 is 2599 past 1000, so 25 gives Z and 99
    // remains, "Z99". 3600 has no code left and gives an empty name. The second header is passed
    // as CDE and only its first two characters are used.
    const struct {
        int n;
        const char* name;
    } cases[] = {
        {1, "ABKCD001.SIM"}, {999, "ABKCD999.SIM"}, {1000, "ABKCDA00.SIM"}, {3599, "ABKCDZ99.SIM"}, {3600, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CExportXMLSURV_02::MakeOutputFileName(QStringLiteral("x.sim"), QStringLiteral("K"),
                                                        QStringLiteral("AB"), QStringLiteral("CDE"), c.n),
                  QLatin1String(c.name));
}

// Results whose codes do not set them apart share their folder's serials; a folder of their own (the
// record folder, a sub-class folder) or codes of their own start again at 001.
TEST_F(ExportTest, SurveyResultsSharingAFolderNameEachFileApart) {
    const QString db = task + QStringLiteral("/design.dt");
    // Results 1 and 2 have the same folder, mark and empty headers, so their names can only differ
    // by serial. Results 3 and 4 are the same case with headers. 5 and 6 repeat the codes of 1 in
    // other folders, where equal names do no harm.
    Exec(db,
         QStringLiteral("INSERT INTO tSURV_RESULT_INFO (InfoID, ClassPath, ResultClassPath, Class_S_Path, PathMark, "
                        "SurvResultName, FileHeader1, FileHeader2, vno) VALUES "
                        "(1, 'SUIJUN', 'DATA', '', 'A', '観測成果表', '', '', 1), "
                        "(2, 'SUIJUN', 'DATA', '', 'A', '点の記', '', '', 2), "
                        "(3, 'SUIJUN', 'DATA', '', 'A', '平均成果表', 'KT', 'AA', 3), "
                        "(4, 'SUIJUN', 'DATA', '', 'A', '平均成果表', 'KT', 'AA', 4), "
                        "(5, 'SUIJUN', 'WORK', '', 'A', '観測手簿', '', '', 1), "
                        "(6, 'SUIJUN', 'DATA', 'SUB', 'A', '品質評価表', '', '', 5)"));
    // Each pair is an InfoID and a file name; the position in the list, counted from 1, becomes
    // both ID and vno.
    const char* const files[][2] = {{"1", "a.pdf"}, {"1", "b.txt"}, {"2", "c.pdf"}, {"3", "d.pdf"},
                                    {"4", "e.pdf"}, {"5", "f.pdf"}, {"6", "g.pdf"}};
    for (int i = 0; i < 7; ++i) {
        // The first arg fills both places of %1. The second call passes its two strings together,
        // so they are put in for %2 and %3 in one step.
        Exec(db, QStringLiteral("INSERT INTO tSURV_RESULT_FILES (ID, InfoID, FileName, vno) VALUES (%1, %2, '%3', %1)")
                     .arg(i + 1)
                     .arg(QLatin1String(files[i][0]), QLatin1String(files[i][1])));
        // Index 5 is f.pdf of result 5, the one in the record folder. g.pdf belongs to the SUB
        // result, but its source lies in DATA like the others.
        TaskFile(QStringLiteral("SURVEY/SUIJUN/%1/%2")
                     .arg(QLatin1String(i == 5 ? "WORK" : "DATA"), QLatin1String(files[i][1])),
                 10);
    }
    CExportXMLSURV_02 writer;
    writer.SetStandardType(3);
    writer.SetSurvResultType(1);
    writer.SetDatabaseFile(db);
    ASSERT_TRUE(writer.CreateXMLDoc());
    // The serial runs on across results 1 and 2 and also across extensions: A001.PDF, A002.TXT,
    // A003.PDF. Results 3 and 4 share a count of their own, KT + A + AA + 001 and 002. f.pdf and
    // g.pdf both start again at A001.
    EXPECT_EQ(Column(db, QStringLiteral("SELECT OutputFileName FROM tSURV_RESULT_FILES ORDER BY ID")),
              (QStringList{QStringLiteral("A001.PDF"), QStringLiteral("A002.TXT"), QStringLiteral("A003.PDF"),
                           QStringLiteral("KTAAA001.PDF"), QStringLiteral("KTAAA002.PDF"), QStringLiteral("A001.PDF"),
                           QStringLiteral("A001.PDF")}));
    QStringList listed;
    for (const auto& file : writer.Files())
        listed << file->FileName;
    // Sorted because the check is about the set of paths, not their order. A001.PDF occurs three
    // times, each time in another folder, so no file lands on another.
    listed.sort();
    EXPECT_EQ(listed,
              (QStringList{
                  QStringLiteral("/SURVEY/SUIJUN/DATA/A001.PDF"), QStringLiteral("/SURVEY/SUIJUN/DATA/A002.TXT"),
                  QStringLiteral("/SURVEY/SUIJUN/DATA/A003.PDF"), QStringLiteral("/SURVEY/SUIJUN/DATA/KTAAA001.PDF"),
                  QStringLiteral("/SURVEY/SUIJUN/DATA/KTAAA002.PDF"),
                  QStringLiteral("/SURVEY/SUIJUN/DATA/SUB/A001.PDF"), QStringLiteral("/SURVEY/SUIJUN/WORK/A001.PDF")}));
}

TEST_F(ExportTest, SurveyDocumentsAreNamedByKind) {
    const QString db = task + QStringLiteral("/design.dt");
    FillSurvey(db);
    // Only plan.pdf is put on disk; the other registered documents have no source.
    TaskFile(QStringLiteral("SURVEY/DOC/plan.pdf"), 9);
    CExportSURVEYDOCFiles docs;
    docs.SetDataCheck(true);
    // The list of documents read back below is written under this folder, so it has to be set
    // before CreateDOCFiles.
    docs.SetSaveFolder(out);
    docs.SetDatabaseFile(db);
    ASSERT_TRUE(docs.CreateDOCFiles());
    // Serials run separately for each kind. The row without a file name uses none, so plan2.doc is
    // SPECS002, and a kind outside the known three gets no name.
    EXPECT_EQ(Column(db, QStringLiteral("SELECT OutputFileName FROM tSURVEY_DOC ORDER BY id")),
              (QStringList{QStringLiteral("SPECS001.PDF"), QString(), QStringLiteral("SPECS002.DOC"),
                           QStringLiteral("MEETS001.PDF"), QStringLiteral("SUVRP001.PDF"), QString()}));
    EXPECT_EQ(docs.ErrorLogs().Count(), 2);
    // Every document with a delivered name has a record here, even when its source is missing,
    // unlike the survey-result writer. Only plan.pdf adds to the space, which is why 9 bytes are
    // needed for four files.
    EXPECT_EQ(docs.Files().Count(), 4);
    EXPECT_EQ(docs.NeedSpace(), 9);
    QFile list(out + QStringLiteral("/SURVEY/DOC/xmlDocFileList.log"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // Each line of the list joins the source path and the delivered name with a tab; the lines are
    // UTF-8 and end in CR LF.
    EXPECT_EQ(QString::fromUtf8(list.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).first(),
              task + QStringLiteral("/SURVEY/DOC/plan.pdf\tSPECS001.PDF"));
    // The serial ends at 999 here. The survey-result names go on with A00 instead, so the two
    // naming functions cannot stand in for each other.
    EXPECT_EQ(CExportSURVEYDOCFiles::MakeOutputFileName(QStringLiteral("a.pdf"), 1000, 1), QString())
        << "no restart at 000";
}

TEST(SurveyNames, NamesTheMediumCannotCarryGetNone) {
    // No extension, other characters or a folder part: no delivered name, so the writer gives its
    // naming message instead of a name that differs between disc and list.
    for (const char* name : {"plan", "plan.p-f", "../plan.pdf", "sub/plan.pdf", "sub\\plan.pdf"}) {
        EXPECT_EQ(CExportSURVEYDOCFiles::MakeOutputFileName(QString::fromLatin1(name), 1, 1), QString()) << name;
        EXPECT_EQ(CExportXMLSURV_02::MakeOutputFileName(QString::fromLatin1(name), QStringLiteral("K"),
                                                        QStringLiteral("AB"), QStringLiteral("CDE"), 1),
                  QString())
            << name;
    }
    // The counterpart to the loop: with the same serial and kind a plain name is accepted, so the
    // empty results above come from the names alone.
    EXPECT_EQ(CExportSURVEYDOCFiles::MakeOutputFileName(QStringLiteral("plan.pdf"), 1, 1),
              QStringLiteral("SPECS001.PDF"));
    // An extension of four letters is neither refused nor cut to three.
    EXPECT_EQ(CExportSURVEYDOCFiles::MakeOutputFileName(QStringLiteral("plan.docx"), 1, 1),
              QStringLiteral("SPECS001.DOCX"));
}
