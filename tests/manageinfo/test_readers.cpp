// The TECRIS and CORINS readers on small files: lines and fields, versions and generations, dates,
// codes turned into names, the edition's orderer code, hostile input.
#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/import/ConfirmRowsDialog.h"
#include "manageinfo/import/CorinsFile.h"
#include "manageinfo/import/RegistrationFile.h"
#include "manageinfo/import/TecrisFile.h"
#include "platform/base/Cp932.h"
#include "tests/manageinfo/MiTestEnv.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QFile>

using namespace DvMNINF2;

namespace {

// Writes small registration files, runs the TECRIS and CORINS readers over them and checks the
// records they collect. SetUp seeds the code lists, OpenTask then picks the edition and opens the
// task, and a test passes a file built by TecrisFileOf or CorinsFileOf to ReadFile and looks at
// Kartes(). The order matters for the orderer code: resolving it needs an open task, so a test
// that reads a usable code opens one first, unless it expects the failure. The last test feeds the
// confirmation dialogs directly, with no file.
class ReaderTest : public MiTest {
protected:
    void SetUp() override {
        MiTest::SetUp();
        // Emptied first, so that the row added next is the sole prefecture and the expected region
        // name cannot come from another one.
        Exec("Address.dat", "DELETE FROM tAddress1");
        Exec("Address.dat", "INSERT INTO tAddress1 (code1, Address1) VALUES ('13', '東京都')");
        Exec("Address.dat", "INSERT INTO tAddress2 (Code1, code2, Address2) VALUES ('13', '101', '千代田区')");
        // A route code is stored here in three parts: the file's "12003" must be cut into 1, 2 and
        // 003 to find this row.
        Exec("Tecris.dat", "INSERT INTO tRosen3 (code1, code2, code3, rosen3) VALUES ('1', '2', '003', '利根川')");
        Exec("Tecris.dat", "INSERT INTO tKeyword2 (code1, code2, keyword2) VALUES ('01', '0105', '橋梁')");
        const char* order3 = "Order3.dat";
        Exec(order3, "INSERT INTO tOrder1 (Code1, Order1) VALUES ('1', '国')");
        Exec(order3, "INSERT INTO tOrder2 (Code1, Code2, Order2) VALUES ('1', '02', '省')");
        Exec(order3, "INSERT INTO tOrder3 (Code1, Code2, Code3, order3) VALUES ('1', '02', '03', '局')");
        // Both rows carry the CORINS code 10203004, so a lookup by it has to choose. The row of
        // class 0 is inserted last but comes first in code order, which tells the two orders
        // apart. The first row's TECRIS code has ten characters, more than the eight an orderer
        // code is cut to.
        Exec(order3, "INSERT INTO tOrder4 (Code1, Code2, Code3, Code4, order4, OrderCodeCorins, OrderCodeTecris) "
                     "VALUES ('1', '02', '03', '004', '事務所', '10203004', '8765432199'),"
                     " ('0', '01', '01', '001', '先', '10203004', '11111111')");
        // Order.dat has no code column for CORINS here: its rows are reached only through the
        // parts, 2, 01, 02 and 003 for the code 20102003. Levels 2 and 3 are not seeded.
        Exec("Order.dat", "INSERT INTO tOrder1 (Code1, Order1) VALUES ('2', '県')");
        Exec("Order.dat",
             "INSERT INTO tOrder4 (Code1, Code2, Code3, Code4, order4) VALUES ('2', '01', '02', '003', '土木')");
    }
    // The standards are set before the file is opened, because the edition the readers follow is
    // that of the open task. The tests use (0, 4) for a work edition and (3, 0) for a construction
    // edition. A failed ASSERT leaves only this helper, and the calling test runs on.
    void OpenTask(qint32 indexC, qint32 indexD) {
        SetStandards(indexC, indexD);
        mdlDv1DB::InitDatabaseEngine();
        ASSERT_TRUE(mdlDv1DB::OpenTaskFile(TaskDb()));
    }
    // 54 lines, the given ones (numbered from 1) set.
    static QString TecrisFileOf(const QMap<int, QString>& values, int count = 54) {
        // Starts with count empty lines, so the keys must lie between 1 and count; a larger key
        // would index past the list.
        QStringList lines(count);
        for (auto it = values.begin(); it != values.end(); ++it)
            lines[it.key() - 1] = it.value();
        return WriteLines(QStringLiteral("t.FD"), lines);
    }
    // A CORINS file: header, titles, then records of 60 fields with the given ones set.
    static QString CorinsFileOf(const QString& header, const QList<QMap<int, QString>>& records) {
        // The second line holds commas and quotes on purpose: it must be passed over as a whole
        // and never turn up as a record.
        QStringList lines{header, QStringLiteral("titles,\"with\",commas")};
        for (const auto& record : records) {
            QStringList fields(60);
            for (auto it = record.begin(); it != record.end(); ++it)
                fields[it.key() - 1] = it.value();
            // Fields are joined without quoting, so a value with a comma in it would shift the
            // fields behind it.
            lines << fields.join(QLatin1Char(','));
        }
        return WriteLines(QStringLiteral("c.CFD"), lines);
    }
};

}  // namespace

TEST_F(ReaderTest, TecrisLinesGoToTheirFieldsAndCodesToNames) {
    OpenTask(0, 4);
    TecrisFile file;
    ASSERT_TRUE(file.ReadFile(TecrisFileOf({{8, "  1234567  "},
                                            {10, "0501"},
                                            {14, "業務"},
                                            {15, "DC-1"},
                                            {17, "12345678"},
                                            {18, "事務所"},
                                            {30, "20040601"},
                                            {31, "20040631"},
                                            {32, "13101"},
                                            {34, "12003"},
                                            {36, "12999"},
                                            {37, "自前の名"},
                                            {42, "1"},
                                            {44, "3"},
                                            {45, "0105"},
                                            {46, "9999"},
                                            {47, "0105'"},
                                            {50, "概要"},
                                            {54, "2"}})));
    EXPECT_TRUE(file.Initialized());
    EXPECT_EQ(file.SystemVersion(), QStringLiteral("5.0.1"));
    ASSERT_EQ(file.Kartes().Count(), 1);
    const TecrisKarte& k = *file.Kartes().Item(1);
    EXPECT_EQ(k.Ji_entryno, QStringLiteral("1234567"));
    EXPECT_EQ(k.Ji_name, QStringLiteral("業務"));
    EXPECT_EQ(k.Ji_code, QStringLiteral("DC-1"));
    EXPECT_EQ(k.Ji_hacode, QStringLiteral("12345678"));  // a work edition keeps the TECRIS code
    EXPECT_EQ(k.Ji_haorder4, QString());
    EXPECT_EQ(k.Ji_haname, QStringLiteral("事務所"));
    EXPECT_EQ(k.Ji_koki_s, QStringLiteral("2004/06/01"));
    EXPECT_EQ(k.Ji_koki_e, QString());  // the 31st of June is no date
    EXPECT_EQ(k.Ji_chiiki_code, QStringLiteral("13101"));
    EXPECT_EQ(k.Ji_chiiki_name, QStringLiteral("東京都千代田区"));
    EXPECT_EQ(k.Ji_rosenname1, QStringLiteral("利根川"));
    EXPECT_EQ(k.Ji_rosenname2, QStringLiteral("自前の名"));
    EXPECT_EQ(k.Ji_gyomubunya1, QStringLiteral("1"));
    EXPECT_EQ(k.Ji_gyomubunya2, QString());
    EXPECT_EQ(k.Ji_gyomubunya3, QStringLiteral("3"));
    EXPECT_EQ(k.Ji_gyomukeyword1, QStringLiteral("橋梁"));
    EXPECT_EQ(k.Ji_gyomukeyword2, QString());  // not listed
    EXPECT_EQ(k.Ji_gyomukeyword3, QString());  // a quote finds nothing
    EXPECT_EQ(k.Ji_gyomugaiyo, QStringLiteral("概要"));
    EXPECT_EQ(k.Ji_gyomunaiyo, QStringLiteral("2"));
    // Codes that are not found and the impossible date leave their fields empty without telling
    // the user.
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
}

// A TECRIS file is one record, so even a file of no bytes reads successfully and adds one record
// with empty fields.
TEST_F(ReaderTest, TecrisShortAndEmptyFiles) {
    TecrisFile empty;
    ASSERT_TRUE(empty.ReadFile(DvTest::WriteFile(QStringLiteral("e.FD"), QByteArray())));
    ASSERT_EQ(empty.Kartes().Count(), 1);
    EXPECT_EQ(empty.Kartes().Item(1)->Ji_name, QString());

    // 20 lines: the region and route names after them are never looked up.
    TecrisFile shortFile;
    ASSERT_TRUE(shortFile.ReadFile(TecrisFileOf({{8, "E"}, {14, "N"}, {19, "x"}}, 20)));
    EXPECT_EQ(shortFile.Kartes().Item(1)->Ji_entryno, QStringLiteral("E"));
    EXPECT_EQ(shortFile.Kartes().Item(1)->Ji_chiiki_name, QString());
    // A second read appends a second record.
    ASSERT_TRUE(shortFile.ReadFile(TecrisFileOf({{14, "M"}})));
    EXPECT_EQ(shortFile.Kartes().Count(), 2);
    EXPECT_EQ(shortFile.Kartes().Item(2)->Ji_name, QStringLiteral("M"));
}

TEST_F(ReaderTest, TecrisOnlyCrLfEndsALine) {
    QByteArray bytes;
    for (int n = 1; n <= 15; ++n) {
        if (n == 14)
            bytes += "a\nb\rc";
        if (n == 15)
            bytes += "code";
        bytes += "\r\n";
    }
    bytes += "\xff\xfe";  // bytes CP932 does not define decode, never fail
    TecrisFile file;
    ASSERT_TRUE(file.ReadFile(DvTest::WriteFile(QStringLiteral("lf.FD"), bytes)));
    EXPECT_EQ(file.Kartes().Item(1)->Ji_name, QStringLiteral("a\nb\rc"));
    EXPECT_EQ(file.Kartes().Item(1)->Ji_code, QStringLiteral("code"));
}

// Each of the four failing reads must show exactly one message, because the texts are checked
// below by their place in the list.
TEST_F(ReaderTest, TecrisFailures) {
    // A date part that is no number, a missing file, an orderer code without a task, an oversized file.
    TecrisFile badDate;
    // "2004/6/1" also has eight characters, but cutting it as year, month and day gives "/6" for
    // the month, which is no number. That fails the read, unlike 20040631, whose parts are numbers
    // and which only leaves the date empty.
    EXPECT_FALSE(badDate.ReadFile(TecrisFileOf({{30, "2004/6/1"}})));
    EXPECT_FALSE(badDate.Initialized());
    // The record is added before its fields are complete, so a failed read leaves it in the list.
    // Callers must go by the result of ReadFile, not by the count.
    EXPECT_EQ(badDate.Kartes().Count(), 1);
    TecrisFile missing;
    EXPECT_FALSE(missing.ReadFile(DvTest::TempDir() + QStringLiteral("/none.FD")));
    TecrisFile noTask;
    // No task is open anywhere in this test, so the edition that decides how to treat the orderer
    // code cannot be found out.
    EXPECT_FALSE(noTask.ReadFile(TecrisFileOf({{17, "12345678"}})));
    const QString big = DvTest::TempDir() + QStringLiteral("/big.FD");
    {
        // The inner block closes the file before it is read. resize gives it one byte more than
        // the limit without the test having to build the content in memory.
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(RegistrationFile::kMaxBytes + 1));
    }
    TecrisFile oversize;
    EXPECT_FALSE(oversize.ReadFile(big));
    const QStringList shown = DvTest::ShownMessages();
    // ASSERT, because the indexes used next would run past a shorter list.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_TRUE(shown[1].contains(QStringLiteral("ファイルが見つかりません")));
    EXPECT_TRUE(shown[2].contains(QStringLiteral("データベースが初期化されていません。")));
    EXPECT_TRUE(shown[3].contains(QStringLiteral("メモリ")));
}

// A construction edition translates the other way: 8765432199 is looked up as a TECRIS code and
// replaced by the CORINS code of its row, 10203004. The four names are those of the classes 1, 02,
// 03 and 004 of that same row, not of the other row that shares the CORINS code.
TEST_F(ReaderTest, TecrisInAConstructionEditionTakesTheCorinsCodeAndItsClasses) {
    OpenTask(3, 0);
    TecrisFile file;
    ASSERT_TRUE(file.ReadFile(TecrisFileOf({{17, "8765432199"}})));
    const TecrisKarte& k = *file.Kartes().Item(1);
    EXPECT_EQ(k.Ji_hacode, QStringLiteral("10203004"));
    EXPECT_EQ((QStringList{k.Ji_haorder1, k.Ji_haorder2, k.Ji_haorder3, k.Ji_haorder4}),
              (QStringList{"国", "省", "局", "事務所"}));
    TecrisFile unknown;
    // An unknown code is no failure: the read succeeds, but the code is dropped rather than kept
    // untranslated.
    ASSERT_TRUE(unknown.ReadFile(TecrisFileOf({{17, "00000000"}})));
    EXPECT_EQ(unknown.Kartes().Item(1)->Ji_hacode, QString());
    EXPECT_EQ(unknown.Kartes().Item(1)->Ji_haorder1, QString());
}

TEST_F(ReaderTest, CorinsHeaderVersionsAndGenerations) {
    struct Case {
        const char* header;
        bool ok;
        const char* version;
        int generation;
    };
    // The version starts after the second comma and may keep a later one, as "4.0,Z" shows.
    // Versions beginning with 4 and 5 give generations 4 and 5; the others here, 3.00 and 7.0
    // included, give 6, which is also the value after a failed read. An entirely empty header is
    // accepted, while "X,Y" is not.
    const Case cases[] = {
        {"CORINS,1,5.01", true, "5.01", 5},
        {"CORINS,1,3.00", true, "3.00", 6},
        {"CORINS,1,7.0", true, "7.0", 6},
        {"X,Y,4.0,Z", true, "4.0,Z", 4},
        {"X,Y,,Z", true, "", 6},
        {"X,Y,", false, "", 6},
        {"X,Y", false, "", 6},
        {"X,Y,45", false, "45", 6},
        {"", true, "", 6},
    };
    for (const Case& c : cases) {
        CorinsFile file;
        EXPECT_EQ(file.ReadFile(CorinsFileOf(QString::fromUtf8(c.header), {})), c.ok) << c.header;
        EXPECT_EQ(file.SystemVersion(), QString::fromUtf8(c.version)) << c.header;
        EXPECT_EQ(file.Generation(), c.generation) << c.header;
        // Unlike a TECRIS file, a CORINS file with only its two leading lines yields no record,
        // even when the read succeeds.
        EXPECT_EQ(file.Kartes().Count(), 0);
    }
    CorinsFile named;
    ASSERT_TRUE(named.ReadFile(CorinsFileOf(QStringLiteral("CORINS,TYPE,6.0"), {})));
    EXPECT_EQ(named.SystemName(), QStringLiteral("CORINS"));
    EXPECT_EQ(named.SystemFileType(), QStringLiteral("TYPE"));
}

// No task is opened here. That works because the orderer codes have seven and nine characters:
// only one of eight is looked up, and the others leave Ji_hacode empty.
TEST_F(ReaderTest, CorinsRecordsTakeTheirFieldsByPosition) {
    QList<QMap<int, QString>> records = {
        {{3, "工事\"名\""},
         {4, "国道1号"},
         {6, "1234567"},
         {18, "請負"},
         {22, "01"},
         {24, "02"},
         {26, "A 1"},
         {30, "E 5"},
         {31, "13101"},
         {32, "始点"},
         {33, "13102"},
         {34, "終点"},
         {58, "20040601"},
         {59, "20041301"}},
        {{34, "終点だけ"}, {58, "2004061"}, {6, "123456789"}},
    };
    const QString path = CorinsFileOf(QStringLiteral("CORINS,1,6.0"), records);
    // An empty line makes no record, a line of one character an empty one.
    {
        // Closed at the end of the block, so that the added lines are on disk before the reader
        // opens the file.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("\r\n\r\nx\r\n");
    }
    CorinsFile file;
    ASSERT_TRUE(file.ReadFile(path));
    ASSERT_EQ(file.Kartes().Count(), 3);
    const CorinsKarte& a = *file.Kartes().Item(1);
    // Quotes inside a record are ordinary characters and stay in the text.
    EXPECT_EQ(a.Ji_name, QStringLiteral("工事\"名\""));
    EXPECT_EQ(a.Ji_rosen, QStringLiteral("国道1号"));
    EXPECT_EQ(a.Ji_hacode, QString());  // seven characters
    EXPECT_EQ(a.Ji_gy_name, QStringLiteral("請負"));
    EXPECT_EQ(a.Ji_kojibunya, QStringLiteral("01"));
    EXPECT_EQ(a.Ji_kojiGyousyu, QStringLiteral("02"));
    EXPECT_EQ(a.Ji_kojino1, QStringLiteral("A 1"));
    EXPECT_EQ(a.Ji_kojino5, QStringLiteral("E 5"));
    EXPECT_EQ(a.Ji_basho_code_s, QStringLiteral("13101"));
    EXPECT_EQ(a.Ji_basho_code_e, QStringLiteral("13102"));
    // Start and end place are joined with a comma and a space; the second record has only an end
    // place and gets no separator.
    EXPECT_EQ(a.Ji_basho_name, QStringLiteral("始点, 終点"));
    EXPECT_EQ(a.Ji_koki_s, QStringLiteral("2004/06/01"));
    EXPECT_EQ(a.Ji_koki_e, QString());  // month 13 is no date
    const CorinsKarte& b = *file.Kartes().Item(2);
    EXPECT_EQ(b.Ji_basho_name, QStringLiteral("終点だけ"));
    // Seven characters are too short for a date, so the field stays empty and the read still
    // succeeds.
    EXPECT_EQ(b.Ji_koki_s, QString());
    EXPECT_EQ(b.Ji_hacode, QString());
    EXPECT_EQ(file.Kartes().Item(3)->Ji_name, QString());

    // 30 commas: no place and no dates; a date of eight characters that are not digits fails.
    CorinsFile shortLine;
    // 30 commas make 31 fields, so positions 32 to 34, 58 and 59 do not exist and must not be
    // touched.
    ASSERT_TRUE(shortLine.ReadFile(
        WriteLines(QStringLiteral("s.CFD"), {QStringLiteral("C,1,6.0"), QString(), QString(30, QLatin1Char(','))})));
    EXPECT_EQ(shortLine.Kartes().Count(), 1);
    CorinsFile badDate;
    EXPECT_FALSE(badDate.ReadFile(CorinsFileOf(QStringLiteral("C,1,6.0"), {{{58, "2004/6/1"}}})));
    EXPECT_EQ(badDate.Kartes().Count(), 1);
}

// The same code, 10203004, gives different results depending on the edition of the task and the
// generation in the file's header.
TEST_F(ReaderTest, CorinsOrdererCodesByEditionAndGeneration) {
    const QList<QMap<int, QString>> record = {{{6, "10203004"}}};
    // A work edition: the TECRIS code of the first row in code order, cut to eight characters.
    OpenTask(0, 4);
    CorinsFile work;
    ASSERT_TRUE(work.ReadFile(CorinsFileOf(QStringLiteral("C,1,5.0"), record)));
    // Class 0 sorts before class 1, so its TECRIS code wins over the 8765432199 of the other row.
    EXPECT_EQ(work.Kartes().Item(1)->Ji_hacode, QStringLiteral("11111111"));
    EXPECT_EQ(work.Kartes().Item(1)->Ji_haorder1, QString());
    // The task is closed before the standards change; the next OpenTask opens it under the new
    // edition.
    mdlDv1DB::CloseTask();
    // A construction edition of generation 5: the names from Order3.dat.
    OpenTask(3, 0);
    CorinsFile five;
    ASSERT_TRUE(five.ReadFile(CorinsFileOf(QStringLiteral("C,1,5.0"), record)));
    const CorinsKarte& k = *five.Kartes().Item(1);
    EXPECT_EQ(k.Ji_hacode, QStringLiteral("10203004"));
    // The row of class 0 wins here too. Only its fourth level has a name in the seeded lists, so
    // the first three stay empty.
    EXPECT_EQ((QStringList{k.Ji_haorder1, k.Ji_haorder2, k.Ji_haorder3, k.Ji_haorder4}),
              (QStringList{"", "", "", "先"}));
    // Generation 4: the code cut into its parts and looked up in Order.dat.
    CorinsFile four;
    // 20102003 is cut into 2, 01, 02 and 003, which leads to the names of level 1 and level 4.
    ASSERT_TRUE(four.ReadFile(CorinsFileOf(QStringLiteral("C,1,4.0"), {{{6, "20102003"}}})));
    EXPECT_EQ(four.Kartes().Item(1)->Ji_haorder1, QStringLiteral("県"));
    EXPECT_EQ(four.Kartes().Item(1)->Ji_haorder4, QStringLiteral("土木"));
    // Without Order.dat the names stay empty and the read goes on.
    ASSERT_TRUE(QFile::remove(program + QStringLiteral("/Order.dat")));
    CorinsFile noList;
    ASSERT_TRUE(noList.ReadFile(CorinsFileOf(QStringLiteral("C,1,4.0"), {{{6, "20102003"}, {3, "名"}}})));
    // The name shows that the rest of the record is still read after the lookup found no file.
    EXPECT_EQ(noList.Kartes().Item(1)->Ji_name, QStringLiteral("名"));
    EXPECT_EQ(noList.Kartes().Item(1)->Ji_haorder1, QString());
    mdlDv1DB::CloseTask();
    // No task: the orderer code asks for the edition and the read fails.
    CorinsFile noTask;
    EXPECT_FALSE(noTask.ReadFile(CorinsFileOf(QStringLiteral("C,1,5.0"), record)));
}

// Text of blanks only counts as nothing read: the row is unticked, its box is disabled and the
// data comes back empty. Markup is returned exactly as given.
TEST_F(ReaderTest, ConfirmationRowsTickWhatWasRead) {
    frmTecris dialog;
    dialog.SetData(3, QStringLiteral("   "));
    dialog.SetData(2, QStringLiteral("<b>名</b>"));
    EXPECT_EQ(dialog.Check(3), 0);
    EXPECT_FALSE(dialog.CheckBoxOf(3)->isEnabled());
    EXPECT_EQ(dialog.Data(3), QString());
    EXPECT_EQ(dialog.Check(2), 1);
    EXPECT_EQ(dialog.Data(2), QStringLiteral("<b>名</b>"));
    EXPECT_FALSE(dialog.Edit());
    frmCorinsC corins;
    corins.SetSystemName(QString());
    corins.SetData(19, QStringLiteral("6.0"));
    EXPECT_EQ(corins.SystemName(), QString());
    EXPECT_EQ(corins.Check(19), 1);
}
