// The survey and survey-result readers of the delivery import on hand-made files: the rows of both
// editions, the numbering, the documents, the naming table empty and filled.
#include "tests/import/GeologyTestEnv.h"

#include "datacheck/engine/mdlAppCommon.h"
#include "tests/support/TestSupport.h"
#include "xmltools/export/DeliveryXml.h"
#include "xmltools/import/CImportXML.h"
#include "xmltools/import/CImportXMLSURVEY_02.h"
#include "xmltools/import/CImportXMLSURV_02.h"

#include <QFile>

using namespace DvXMLD2;

namespace {

// Feeds small XML files, written under the m folder, to the two readers and then checks what they
// left: rows read back by SQL from the task's design.dt, the list of files to copy, and the error
// log. A reader gets its source file, standard type and database path through setters before
// ImportXML runs, since that call takes no arguments. ReadSurv does this for the result reader,
// while the survey tests set up their reader by hand. Result and FileInfo build the repeated XML
// blocks, and NamingRows fills the naming table, which otherwise counts as missing. The last test
// needs no import and calls only the static edition functions.
class SurveyReaders : public GeologyTest {
protected:
    void SetUp() override {
        GeologyTest::SetUp();
        // Nothing in this class uses the base's db again. The readers are given design.dt by path,
        // so the handle is closed and replaced by an empty one.
        db.Close();
        db = dao::Database();
        // The tests get their own Survey.dat because NamingRows writes to it. QFile::copy does not
        // overwrite, so a file already at the target would fail the set-up here.
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(DV_PROGRAM_DIR_STR "/Survey.dat"), program + QStringLiteral("/Survey.dat")));
        // QFile::copy carries the source's permissions over, so a write-protected Survey.dat in
        // the build would give a copy that NamingRows could not insert into.
        QFile(program + QStringLiteral("/Survey.dat")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Two naming rows: class code "KT" with result "AA", and the three-character "ABC" with "BB".
    void NamingRows() {
        // Call this before ReadSurv, because the reader consults the table during ImportXML. The
        // ClassSNote text comes back as Class_B in the result row: a match on ABC and BB stores
        // note2.
        dao::Database master = dao::DBEngine::OpenDatabase(program + QStringLiteral("/Survey.dat"));
        master.Execute(QStringLiteral("INSERT INTO tSurveyResult (id, ClassSFile, ResultFile, ClassSNote) VALUES "
                                      "(901, 'KT', 'AA', 'note1'), (902, 'ABC', 'BB', 'note2')"));
        master.Close();
    }
    // k is the number stored as SurvResultType in the rows the reader writes, so a test that
    // passes 1 must expect 1 there. The tests pair standard 2 with DTD version 02, and 1 with 01.
    bool ReadSurv(CImportXMLSURV_02& reader, const QString& file, qint32 k = 0, qint32 standard = 2) {
        reader.SetSurvResultType(k);
        reader.SetSurvFile(file);
        reader.SetStandardType(standard);
        reader.SetDatabaseFile(task + QStringLiteral("/design.dt"));
        return reader.ImportXML();
    }
    // Note the order of the placeholders: %1 is resultClass and %2 is classS, the reverse of the
    // parameters. An empty classS still writes its element, which stands for a result without a
    // sub-class folder.
    QString Result(const QString& files, const QString& classS = QStringLiteral("KT1A"),
                   const QString& resultClass = QStringLiteral("DATA")) {
        return QStringLiteral(
                   "<測量成果情報><測量区分フォルダ名>KITEN</測量区分フォルダ名><測量成果区分フォルダ名>%1"
                   "</測量成果区分フォルダ名><測量細区分フォルダ名>%2</測量細区分フォルダ名>%3</測量成果情報>")
            .arg(resultClass, classS, files);
    }
    static QString FileInfo(const QString& name) {
        return QStringLiteral("<成果ファイル情報><測量成果ファイル名>%1</測量成果ファイル名></成果ファイル情報>")
            .arg(name);
    }
    // Puts target and source into one text, so that a single comparison checks both where a file
    // goes and where it comes from.
    static QStringList Entries(CFiles& files) {
        QStringList list;
        for (const auto& f : files)
            list << f->FileName + QStringLiteral(" <- ") + f->SrcFileName;
        return list;
    }
};

}  // namespace

TEST_F(SurveyReaders, SurveyFileOfEditionTwo) {
    // The attribute is spelled DTD_Version here and DTD_version in the other tests; the reader has
    // to accept both. The empty place, reserve and tag elements are there for the numbering checks
    // below.
    const QString survey =
        Xml(QStringLiteral("m/SURVEY/SURVEY.XML"),
            QStringLiteral(
                "<SURVEY DTD_Version=\"02\"><基礎情報><適用要領基準>土木200406-01</適用要領基準><助言番号>%1</助言番号>"
                "<製品仕様書名または作業規程名>Spec</製品仕様書名または作業規程名>"
                "<基準点測量成果格納用フォルダ名>KITEN</基準点測量成果格納用フォルダ名></基礎情報>"
                "<場所情報><測量区域番号>1</測量区域番号><測量区域名>%2</測量区域名><区域情報><平面直角座標系>9"
                "</平面直角座標系></区域情報></場所情報><場所情報/><場所情報/>"
                "<測量情報><測量区分>水準測量</測量区分><測量記録フォルダパス名>SUIJUN/WORK</測量記録フォルダパス名>"
                "<その他データフォルダパス名>x</その他データフォルダパス名></測量情報>"
                "<測量情報><測量区分>水準測量</測量区分><測量記録フォルダパス名>SUIJUN/WORKB</測量記録フォルダパス名>"
                "<等級精度><等級>1級</等級></等級精度></測量情報>"
                "<測量情報><測量区分>基準点測量</測量区分><測量記録フォルダパス名></測量記録フォルダパス名></測量情報>"
                "<その他><受注者説明文>note</受注者説明文><予備>r1</予備><予備/><予備>r3</予備></その他>"
                "<ソフトメーカ用TAG>a</ソフトメーカ用TAG><ソフトメーカ用TAG/><ソフトメーカ用TAG>b</ソフトメーカ用TAG>"
                "<ソフトメーカ用TAG>c</ソフトメーカ用TAG></SURVEY>")
                .arg(QString(300, QLatin1Char('s')), QString(300, QLatin1Char('p'))));
    for (const char* doc : {"MEETS001.PDF", "SPECS001.PDF", "SUVRP001.PDF", "README.TXT"})
        File(QStringLiteral("m/SURVEY/DOC/") + QLatin1String(doc));
    CImportXMLSURVEY_02 reader;
    reader.SetSurveyFile(survey);
    reader.SetStandardType(3);
    reader.SetDatabaseFile(task + QStringLiteral("/design.dt"));
    ASSERT_TRUE(reader.ImportXML());
    // CutString reports that a text was shortened: the two 300-character texts are stored with 255
    // characters.
    EXPECT_TRUE(reader.CutString());
    EXPECT_EQ(reader.DirKiten(), QStringLiteral("KITEN"));
    // The two texts the guideline leaves uncut are cut like every other, not lost.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT length(SupportNo), SpecName FROM tSURVEY_BASE")),
              QStringList{QStringLiteral("255|Spec")});
    // An empty place element still gets its row and its number. The length 0 shows that its name
    // is stored as empty text, since the length of a null would be null.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT ID, length(PlaceName), PlaceF FROM tSURVEY_PLACE ORDER BY ID")),
              (QStringList{QStringLiteral("1|255|9"), QStringLiteral("2|0|"), QStringLiteral("3|0|")}));
    // vno counts within one kind of survey: the two 水準測量 entries get 1 and 2, and 基準点測量 starts
    // again at 1. PathMark is what follows WORK in the folder path, so WORKB gives B. WORK alone
    // and an empty path give empty text, not null, which would show as a dash.
    EXPECT_EQ(
        Rows(task, QStringLiteral("SELECT ID, vno, coalesce(PathMark, '-'), Grade FROM tSURVEY_INFO ORDER BY ID")),
        (QStringList{QStringLiteral("1|1||"), QStringLiteral("2|2|B|1級"), QStringLiteral("3|1||")}));
    // Empty reserve elements are skipped before numbering, so r3, the third element, gets vno 2.
    // The software tags below follow the same rule.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT Reserve, vno FROM tSURVEY_RESERVE ORDER BY vno")),
              (QStringList{QStringLiteral("r1|1"), QStringLiteral("r3|2")}));
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT SoftMakerTag, vno FROM tSURVEY_SOFT ORDER BY vno")),
              (QStringList{QStringLiteral("a|1"), QStringLiteral("b|2"), QStringLiteral("c|3")}));
    // Documents are numbered in name order, not in the order the test made them, and vno runs on
    // across the types. The type follows from the file name: SPECS gives 1, MEETS 2, and the other
    // two names 3.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT id, FileName, SurveyDocType, vno FROM tSURVEY_DOC ORDER BY id")),
              (QStringList{QStringLiteral("1|MEETS001.PDF|2|1"), QStringLiteral("2|README.TXT|3|2"),
                           QStringLiteral("3|SPECS001.PDF|1|3"), QStringLiteral("4|SUVRP001.PDF|3|4")}));
    EXPECT_EQ(reader.Files().Count(), 4);
    // The six result files were asked for and ignored.
    EXPECT_EQ(Texts(reader.ErrorLogs()).filter(QStringLiteral("]は見つかりませんでした。")).size(), 6);
}

TEST_F(SurveyReaders, AnotherEditionReadsNothing) {
    // The place and the document are there to be found, so the empty tables below prove that they
    // were skipped and not merely absent.
    const QString survey = Xml(QStringLiteral("m/SURVEY/SURVEY.XML"),
                               QStringLiteral("<SURVEY DTD_version=\"01\"><場所情報><測量区域番号>1</測量区域番号>"
                                              "</場所情報></SURVEY>"));
    File(QStringLiteral("m/SURVEY/DOC/SPECS001.PDF"));
    CImportXMLSURVEY_02 reader;
    reader.SetSurveyFile(survey);
    reader.SetStandardType(2);
    reader.SetDatabaseFile(task + QStringLiteral("/design.dt"));
    ASSERT_TRUE(reader.ImportXML());
    EXPECT_TRUE(Rows(task, QStringLiteral("SELECT * FROM tSURVEY_PLACE")).isEmpty());
    EXPECT_TRUE(Rows(task, QStringLiteral("SELECT * FROM tSURVEY_DOC")).isEmpty());
    // A file of another edition counts as success without a word: not even the missing result
    // files are reported.
    EXPECT_TRUE(reader.ErrorLogs().Count() == 0);
}

TEST_F(SurveyReaders, ResultFileWithoutANamingTableTakesEveryName) {
    const QString file =
        Xml(QStringLiteral("m/SURVEY/KITEN/SURV_KTN.XML"),
            QStringLiteral(
                "<SURV_DATA DTD_version=\"02\">%1%2%3<その他><受注者説明文></受注者説明文><予備>r</予備></その他>"
                "</SURV_DATA>")
                .arg(Result(FileInfo(QStringLiteral("KTAAA001.PDF")) + FileInfo(QStringLiteral("KT1AA001.PDF"))),
                     Result(FileInfo(QStringLiteral("X.PDF")) + FileInfo(QStringLiteral("A001.PDF")), QString(),
                            QStringLiteral("WORK")),
                     Result(QString(), QStringLiteral("Z"), QStringLiteral("DATA"))));
    // The first result's mark is A, from its folder KT1A. In KTAAA001 the third character is that
    // mark, so the class code is KT. In KT1AA001 it is 1, so the code is KT1. The row holds KT1,
    // the code of the later name. vno counts within a result class: the DATA results get 1 and 2,
    // and the WORK result between them gets 1.
    CImportXMLSURV_02 reader;
    ASSERT_TRUE(ReadSurv(reader, file));
    // The missing table is reported once for the whole file, not once for each name.
    EXPECT_EQ(Texts(reader.ErrorLogs()),
              QStringList{QStringLiteral(
                  "測量成果ファイルの命名規則の表がないため、測量成果ファイル名を確認せずに読み込みました。")});
    // The class code: two characters when the third is the result's mark, else three; a name shorter
    // than the places of the codes (the export's name of a result without codes: its mark and serial)
    // carries none, only the mark the medium names no sub-class folder for.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT InfoID, vno, SurvResultType, SurvResultID, PathMark, FileHeader1, "
                                        "FileHeader2, Class_B FROM tSURV_RESULT_INFO ORDER BY InfoID")),
              (QStringList{QStringLiteral("1|1|0|1|A|KT1|AA|"), QStringLiteral("2|1|0|1|A|||"),
                           QStringLiteral("3|2|0|1|Z|||")}));
    // File numbers start again at 1 in each result.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT InfoID, FileName, vno FROM tSURV_RESULT_FILES ORDER BY ID")),
              (QStringList{QStringLiteral("1|KTAAA001.PDF|1"), QStringLiteral("1|KT1AA001.PDF|2"),
                           QStringLiteral("2|X.PDF|1"), QStringLiteral("2|A001.PDF|2")}));
    // The sub-class folder KT1A is part of the source path only; in the task the file lies
    // directly in DATA.
    EXPECT_EQ(Entries(reader.Files()).first(),
              task + QStringLiteral("/SURVEY/KITEN/DATA/KTAAA001.PDF <- /SURVEY/KITEN/DATA/KT1A/KTAAA001.PDF"));
    // Index 2 is the first file of the second result. Its empty sub-class folder must not leave a
    // doubled slash in the source path.
    EXPECT_EQ(Entries(reader.Files()).at(2),
              task + QStringLiteral("/SURVEY/KITEN/WORK/X.PDF <- /SURVEY/KITEN/WORK/X.PDF"));
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT SurvResultID, vno, coalesce(compnote, '-') FROM tSURV_RESULT")),
              QStringList{QStringLiteral("1|1|")});
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT Reserve, SurvResultType FROM tSURV_RESULT_RESERVE")),
              QStringList{QStringLiteral("r|0")});
}

// A name the table does not know is no reason to lose its file: it is kept without codes, and
// leaves the codes a known name of its result gave as they are.
TEST_F(SurveyReaders, ResultFileWithANamingTable) {
    NamingRows();
    // Unknown names stand both before and after the two known ones. A009.PDF comes last, so it
    // would show if an unknown name wiped the codes already found.
    const QString file =
        Xml(QStringLiteral("m/SURVEY/SUIJUN/SURV_SJN.XML"),
            QStringLiteral("<SURV_DATA DTD_version=\"01\"><ソフトウェア情報><ソフトウェア名>S</ソフトウェア名>"
                           "</ソフトウェア情報>%1%2</SURV_DATA>")
                .arg(Result(FileInfo(QStringLiteral("NO_NAME1.PDF")) + FileInfo(QStringLiteral("KT1AA001.PDF")) +
                            FileInfo(QStringLiteral("ABCBB002.PDF")) + FileInfo(QStringLiteral("A009.PDF"))),
                     Result(FileInfo(QStringLiteral("B001.PDF")), QString())));
    CImportXMLSURV_02 reader;
    ASSERT_TRUE(ReadSurv(reader, file, 1, 1));
    QStringList notes;
    for (const char* name : {"NO_NAME1.PDF", "A009.PDF", "B001.PDF"})
        notes << QStringLiteral("測量成果データのファイル名 \"") + QLatin1String(name) +
                     QStringLiteral(
                         "\" は、測量成果電子納品要領（案）の命名規則に従っていないため、命名規則のコードなしで"
                         "読み込みました。");
    // The lists must be equal, so this also proves that the two known names cause no message and
    // that a filled table is not reported as missing.
    EXPECT_EQ(Texts(reader.ErrorLogs()), notes);
    // Unknown names take their place in the numbering like the others, 1 to 4 in the first result.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT FileName, vno, SurvResultType FROM tSURV_RESULT_FILES ORDER BY ID")),
              (QStringList{QStringLiteral("NO_NAME1.PDF|1|1"), QStringLiteral("KT1AA001.PDF|2|1"),
                           QStringLiteral("ABCBB002.PDF|3|1"), QStringLiteral("A009.PDF|4|1"),
                           QStringLiteral("B001.PDF|1|1")}));
    // The last recognised name decides the naming columns; a result with none has no codes and the
    // mark its names carry.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT FileHeader1, FileHeader2, Class_B, PathMark FROM tSURV_RESULT_INFO "
                                        "ORDER BY InfoID")),
              (QStringList{QStringLiteral("ABC|BB|note2|A"), QStringLiteral("|||B")}));
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT SoftwareName, SurvResultType FROM tSURV_RESULT_SOFT")),
              QStringList{QStringLiteral("S|1")});
    EXPECT_EQ(reader.Files().Count(), 5);
}

TEST_F(SurveyReaders, ACancelAtTheDiscPromptStopsTheSurveyPart) {
    // The first two result files exist and CHIKEI's does not, so the run gets through two result
    // types before it has to ask for a disc.
    const QString survey = Xml(QStringLiteral("m/SURVEY/SURVEY.XML"), QStringLiteral("<SURVEY DTD_version=\"02\"/>"));
    for (const char* file : {"KITEN/SURV_KTN.XML", "SUIJUN/SURV_SJN.XML"})
        Xml(QStringLiteral("m/SURVEY/") + QLatin1String(file),
            QStringLiteral("<SURV_DATA DTD_version=\"02\">%1</SURV_DATA>").arg(Result(QString())));
    File(QStringLiteral("m/SURVEY/DOC/SPECS001.PDF"));
    int prompts = 0;
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider([&](const DvDCD2::mdlAppCommon::ReplaceDiskRequest& request) {
        ++prompts;
        EXPECT_TRUE(request.Message.startsWith(QStringLiteral("ファイル 'SURV_CHI.XML' が見つかりません。")));
        EXPECT_EQ(request.Path, temp + QStringLiteral("/m/SURVEY/CHIKEI"));
        return DvDCD2::mdlAppCommon::ReplaceDiskAnswer{DvDCD2::mdlAppCommon::ReplaceDiskAnswer::Cancel, QString()};
    });
    RecordingImportOwner owner;
    // One yes is supplied for the one question the run may ask; the count checked below shows that
    // there was no second.
    owner.answers = {true};
    CImportXMLSURVEY_02 reader;
    reader.SetOwner(&owner);
    reader.SetSurveyFile(survey);
    reader.SetStandardType(2);
    reader.SetDatabaseFile(task + QStringLiteral("/design.dt"));
    EXPECT_FALSE(reader.ImportXML());
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(owner.questions, 1);
    // The cancel does not roll back: results of types 0 and 1, read before the prompt, stay in the
    // database.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT SurvResultType FROM tSURV_RESULT_INFO ORDER BY InfoID")),
              (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
    // SPECS001.PDF is on the medium, yet it has no row: the cancel ends the run before the
    // documents are recorded.
    EXPECT_TRUE(Rows(task, QStringLiteral("SELECT * FROM tSURVEY_DOC")).isEmpty());
    EXPECT_EQ(Texts(reader.ErrorLogs()).last(),
              QStringLiteral("測量成果管理ファイル[SURV_CHI.XML]は見つかりませんでした。読み込みを中止しました。"));
}

TEST_F(SurveyReaders, TheSurveyEditionOfTheDeliveryComesFromTheAppliedGuideline) {
    const QString survey = Xml(QStringLiteral("m/SURVEY/SURVEY.XML"),
                               QStringLiteral("<SURVEY DTD_version=\"02\"><基礎情報><適用要領基準>土木200406-01"
                                              "</適用要領基準></基礎情報></SURVEY>"));
    EXPECT_EQ(CImportXML::GetStdVersionString(survey), QStringLiteral("土木200406-01"));
    EXPECT_EQ(CImportXML::GetDTDVersionString(survey), QStringLiteral("02"));
    // Every text the export writes comes back as the code it was written for, under every index edition.
    for (const qint32 indexD : {1, 2, 4, 5})
        for (const qint32 code : {2, 3}) {
            // A round trip over four index editions and two survey codes. A change to the wording
            // in UpperStandardName must be matched in SurveyEditionOf, or this fails.
            const QString text =
                DvXMLD2::DeliveryXml::UpperStandardName(DvXMLD2::DeliveryXml::Part::Survey, code, indexD);
            EXPECT_EQ(CImportXML::SurveyEditionOf(text), code) << text.toStdString();
        }
    // A delivery that names no guideline is read as edition 3.
    EXPECT_EQ(CImportXML::SurveyEditionOf(QString()), 3);
    // So do the photo editions of the 2004 index editions written as version 03.
    for (const qint32 indexD : {4, 5})
        for (const qint32 code : {5, 9}) {
            // Codes 5 and 9 are both written as version 03 here, so only the guideline text can
            // tell them apart.
            const QString text =
                DvXMLD2::DeliveryXml::UpperStandardName(DvXMLD2::DeliveryXml::Part::Photo, code, indexD);
            EXPECT_EQ(CImportXML::PhotoEditionOf(QStringLiteral("03"), text), code) << text.toStdString();
        }
    // With version 04 the number is enough, and an empty text still gives 9.
    EXPECT_EQ(CImportXML::PhotoEditionOf(QStringLiteral("04"), QString()), 9);
}
