// The soil-test result list (both editions) and the ground-test list with its companion files.
#include "tests/geowriters/GeoTestEnv.h"

#include "tests/support/TestSupport.h"
#include "xmltools/export/GeologyWriters.h"

#include <QFile>
#include <QSet>

using namespace DvXMLD2;

namespace {

// Returns the nth element of that name, counted from zero, from its opening tag through the first
// closing tag after it. The opening tag must carry no attributes, and an element nested in one of
// the same name would end the result early. The result is null when the search ends without a hit.
QString Section(const QString& text, const QString& element, int nth = 0) {
    qsizetype at = -1;
    // Starting at -1 makes the first search begin at offset 0; each later one begins a character
    // past the previous hit, so the same tag is not found twice in a row.
    for (int i = 0; i <= nth; ++i)
        at = text.indexOf(QLatin1Char('<') + element + QLatin1Char('>'), at + 1);
    if (at < 0)
        return QString();
    const QString close = QStringLiteral("</") + element + QLatin1Char('>');
    // The closing tag is part of the result, so counts of closing tags include the section's own
    // and endsWith can test how a section finishes.
    return text.mid(at, text.indexOf(close, at) + close.size() - at);
}

}  // namespace

// Edition 1.00 writes the values of an information row into the row's own section and leaves the
// child tables out. The first information row holds nothing but its keys, which shows the elements
// written even when empty; the second adds a single value.
TEST_F(GeoTest, ResultListEditionOneIsFlat) {
    Exec(QStringLiteral("INSERT INTO tBORING_ST (INVName, FileName, vno) VALUES (NULL, 'list.pdf', 1)"));
    Exec(QStringLiteral("INSERT INTO tBORING_ST_INFO (id, vno) VALUES (1, 1)"));
    Exec(QStringLiteral("INSERT INTO tBORING_ST_INFO (id, Grain5, vno) VALUES (2, '30', 2)"));
    // The value 99 exists in this child table alone, so its absence from the text below proves
    // that edition 1.00 does not take up these rows.
    Exec(QStringLiteral("INSERT INTO tBORING_ST_INFOPRESS (infoid, TestValue, vno) VALUES (1, '99', 1)"));
    Exec(QStringLiteral("INSERT INTO tBORING_ST_COMMENTS (ID, Comments, vno) VALUES (1, '', 1), (2, 'c', 2)"));
    CExportXMLBORING_ST writer;
    const QString text = Write(writer, 1, QStringLiteral("STLIST.XML"));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(writer.xmlDocCount(), 4);
    EXPECT_EQ(writer.Files().Count(), 0);  // edition 1.00 delivers no result-list file
    // The output name stays empty although FileName is filled. QString compares null and empty as
    // equal, so this does not tell a NULL column from an empty one.
    EXPECT_EQ(Column(QStringLiteral("SELECT OutputFileName FROM tBORING_ST")), QStringList{QString()});
    // Elements stand on lines of their own, so the characters "></" meet only where an element has
    // no content. Counting them counts the empty elements of the section.
    EXPECT_EQ(Section(text, QStringLiteral("標題情報")).count(QStringLiteral("></")), 3);
    const QString first = Section(text, QStringLiteral("試験情報"));
    EXPECT_EQ(Section(first, QStringLiteral("地点情報")).count(QStringLiteral("></")), 9);
    EXPECT_EQ(Section(first, QStringLiteral("土質試験結果")).count(QStringLiteral("></")), 3);
    EXPECT_FALSE(text.contains(QStringLiteral("99")));
    // The lower depth is written although the row has none, and the grain value follows it
    // directly as the last element of the section. Values that are missing in between leave no
    // element behind.
    EXPECT_TRUE(
        Section(text, QStringLiteral("試験情報"), 1)
            .contains(QStringLiteral("<土質試験結果_下端深度></土質試験結果_下端深度>\r\n      "
                                     "<土質試験結果_粒度_粘土>30</土質試験結果_粒度_粘土>\r\n    </土質試験結果>")));
    // The comment of the second row is the last thing before the root closes, so the comments come
    // after all information sections.
    EXPECT_TRUE(text.contains(QStringLiteral("  <コメント>c</コメント>\r\n</SOILTESTLIST>")));
    ProveDtd(QStringLiteral("STLIST.XML"), QStringLiteral("ST0100.DTD"), QStringLiteral("1.00"),
             QStringLiteral("地点情報_標高"));
}

// Edition 2.00 groups the child rows under the information row their infoid names. Sections follow
// vno, so the row with id 5 and vno 1 comes before the one with id 2 and vno 2.
TEST_F(GeoTest, ResultListEditionTwoTakesChildRowsByTheirInformationRow) {
    Exec(QStringLiteral(
        "INSERT INTO tBORING_ST (INVName, ArrDate, ArrPerson, CompName, OrderName, FileName, vno) VALUES "
        "('調査', '2004-01-01', '担当', '会社', '発注', 'list.doc', 1)"));
    TaskFile(QStringLiteral("BORING/TEST/list.doc"), 64);
    // Ids with gaps: the children of the row with id 5 belong to the first section.
    Exec(QStringLiteral(
        "INSERT INTO tBORING_ST_INFO (id, PosName, CBRMeasurement, XDIM, vno) VALUES (5, '地点A', 'JIS', 'x', 1)"));
    Exec(QStringLiteral("INSERT INTO tBORING_ST_INFO (id, PosName, vno) VALUES (2, '地点B', 2)"));
    // Three strengths stand against two strains for the same row, so the expected text can show
    // that the two lists are written one after the other and not paired by vno.
    Exec(QStringLiteral("INSERT INTO tBORING_ST_INFOPRESS (infoid, TestValue, vno) VALUES (5, 'p1', 1), (5, 'p2', 2), "
                        "(5, 'p3', 3), (2, 'q', 1)"));
    Exec(
        QStringLiteral("INSERT INTO tBORING_ST_INFODISTOR (infoid, TestValue, vno) VALUES (5, 'd1', 1), (5, 'd2', 2)"));
    // The three rows cover a full one, one with only a value and one with neither. The last must
    // leave no group, which is why two groups are expected further down.
    Exec(QStringLiteral("INSERT INTO tBORING_ST_INFOCORN (infoid, HitCount, CornValue, vno) VALUES (5, '10', '1.2', "
                        "1), (5, NULL, '1.3', 2), (5, NULL, NULL, 3)"));
    Exec(QStringLiteral(
        "INSERT INTO tBORING_ST_INFOOTHRS (infoid, TestTitle, TestValue, vno) VALUES (5, NULL, '7', 1)"));
    CExportXMLBORING_ST writer;
    const QString text = Write(writer, 2, QStringLiteral("STLIST.XML"));
    ASSERT_FALSE(text.isEmpty());
    // The delivered name is fixed except for the extension, which comes from the stored name in
    // upper case: list.doc becomes STLIST.DOC.
    EXPECT_EQ(Column(QStringLiteral("SELECT OutputFileName FROM tBORING_ST")),
              QStringList{QStringLiteral("STLIST.DOC")});
    // A file that is not PDF is reported but not held back; the record checked next shows it is
    // still delivered.
    EXPECT_EQ(Notes(writer),
              QStringList{QStringLiteral("電子土質試験結果一覧表ファイルlist.docはPDF形式ではありません。")});
    // A record reads as destination, source and size. The 64 is the size TaskFile was given above.
    EXPECT_EQ(Records(writer), QStringList{QStringLiteral("/BORING/TEST/STLIST.DOC <- BORING/TEST/list.doc 64")});
    // Files() counts from 1, so this is the one record just checked.
    EXPECT_EQ(writer.Files().Item(1)->Category, 8);
    // Section includes its own closing tag, so six closing tags mean five elements inside the
    // title section.
    EXPECT_EQ(Section(text, QStringLiteral("標題情報")).count(QStringLiteral("</")), 6);
    const QString first = Section(text, QStringLiteral("試験情報"));
    // The folder name has no value in the row but keeps its place, empty, between the position
    // name and the longitude.
    EXPECT_TRUE(
        first.contains(QStringLiteral("<地点名>地点A</地点名>\r\n      <フォルダ名></フォルダ名>\r\n      <経度>")));
    // XDIM is the one local coordinate value stored, so the group holds one element. The second
    // row has none, and there the whole group is missing.
    EXPECT_TRUE(
        first.contains(QStringLiteral("<ローカル座標>\r\n        <X座標定義>x</X座標定義>\r\n      </ローカル座標>")));
    // All strengths come first in vno order, then all strains, inside a single group that takes
    // its rows from two tables.
    EXPECT_TRUE(first.contains(QStringLiteral(
        "<一軸圧縮>\r\n      <一軸圧縮強さ>p1</一軸圧縮強さ>\r\n      <一軸圧縮強さ>p2</一軸圧縮強さ>\r\n"
        "      <一軸圧縮強さ>p3</一軸圧縮強さ>\r\n      <破壊ひずみ>d1</破壊ひずみ>\r\n"
        "      <破壊ひずみ>d2</破壊ひずみ>\r\n    </一軸圧縮>")));
    EXPECT_TRUE(first.contains(
        QStringLiteral("<CBR>\r\n      <CBR試験方法>JIS</CBR試験方法>\r\n    </CBR>\r\n    <コーン指数>")));
    EXPECT_EQ(first.count(QStringLiteral("<コーン指数>")), 2);
    // The NULL title is left out instead of being written empty, and the group closes the section.
    EXPECT_TRUE(
        first.contains(QStringLiteral("<その他>\r\n      <試験値>7</試験値>\r\n    </その他>\r\n  </試験情報>")));
    const QString second = Section(text, QStringLiteral("試験情報"), 1);
    // The row with infoid 2 reaches the second section although its parent has the lower id, so
    // the link goes by id and not by the order of the ids.
    EXPECT_TRUE(second.contains(QStringLiteral("<一軸圧縮強さ>q</一軸圧縮強さ>")));
    EXPECT_FALSE(second.contains(QStringLiteral("ローカル座標")));
    // The grain group and its clay element are written even for a row without any grain value,
    // unlike the local coordinates above.
    EXPECT_TRUE(second.contains(QStringLiteral("<粒度>\r\n      <粘土分></粘土分>\r\n    </粒度>")));
    ProveDtd(QStringLiteral("STLIST.XML"), QStringLiteral("ST0200.DTD"), QStringLiteral("2.00"),
             QStringLiteral("粒度"));
    // Empty tables: no section.
    Exec(QStringLiteral("DELETE FROM tBORING_ST"));
    // The child rows with infoid 5 and 2 stay in their tables, so the zero count also shows that
    // rows without a parent start no section.
    Exec(QStringLiteral("DELETE FROM tBORING_ST_INFO"));
    CExportXMLBORING_ST empty;
    Write(empty, 2, QStringLiteral("empty.xml"));
    EXPECT_EQ(empty.xmlDocCount(), 0);
}

// Checks the naming and conversion helpers by themselves, without a task database. They differ in
// how they refuse: some return an empty string, others return false and fill an output argument.
TEST(GeoGroundTest, NamesDegreesAndDtdNames) {
    // The name is TS, the test id in three digits, the running number in three digits and the
    // stored extension in upper case: 7 and 1 give TS, 007, 001.
    EXPECT_EQ(CExportXMLBORING_GTST::MakeSheetFileName(QStringLiteral("x.xls"), 7, 1), QStringLiteral("TS007001.XLS"));
    EXPECT_EQ(CExportXMLBORING_GTST::MakeSheetFileName(QString(), 1234, 2), QString());
    EXPECT_EQ(CExportXMLBORING_GTST::MakeSheetFileName(QStringLiteral("x.xlsx"), 7, 1),
              QStringLiteral("TS007001.XLSX"));
    // An extension with a character such as the underscore is refused, and the result is an empty
    // name, not a name without extension.
    EXPECT_EQ(CExportXMLBORING_GTST::MakeSheetFileName(QStringLiteral("x.x_s"), 7, 1), QString());
    QString name;
    // An empty stored name returns false here, while the photograph helper below returns true for
    // one and hands back an empty name. Callers cannot treat the two results alike.
    EXPECT_FALSE(CExportXMLBORING_GTST::MakeExchangeFileName(QString(), 1, 1, name));
    EXPECT_TRUE(CExportXMLBORING_GTST::MakeExchangeFileName(QStringLiteral("a.xml"), 1, 2, name));
    EXPECT_EQ(name, QStringLiteral("TS001002.XML"));
    // The last character before the extension is the photograph number as one digit or letter. 1
    // to 9 stand for themselves, 10 is A and 35 is Z, so S, 007, 002 and A make S007002A.
    const struct {
        int n;
        const char* result;
    } photos[] = {{1, "S0070021.JPG"}, {9, "S0070029.JPG"}, {10, "S007002A.JPG"}, {35, "S007002Z.JPG"}};
    for (const auto& p : photos) {
        ASSERT_TRUE(CExportXMLBORING_GTST::MakeSpecimenPhotoFileName(QStringLiteral("p.jpg"), 7, 2, p.n, name));
        EXPECT_EQ(name, QLatin1String(p.result));
    }
    // After Z there is no further single character, so number 36 is refused.
    EXPECT_FALSE(CExportXMLBORING_GTST::MakeSpecimenPhotoFileName(QStringLiteral("p.jpg"), 7, 2, 36, name));
    // No stored photograph is not an error: the call succeeds, and the name left over from the
    // loop above must be emptied.
    ASSERT_TRUE(CExportXMLBORING_GTST::MakeSpecimenPhotoFileName(QString(), 7, 2, 3, name));
    EXPECT_EQ(name, QString());
    // The text is degrees, two digits of minutes, then seconds. 353045.1234 is 35 + 30/60 +
    // 45.1234/3600 = 35.5125342777..., and the expected 35.512534277 shows that the ninth decimal
    // is cut off, not rounded. The bad texts have a letter in the degrees, the minutes or the
    // seconds, and each gives an empty result.
    const struct {
        const char* text;
        // How many leading digits are degrees: two for a latitude, three for a longitude. The text
        // has no separator, so the caller must say.
        int digits;
        const char* result;
    } degrees[] = {{"353045.1234", 2, "35.512534277"},
                   {"1350000.0000", 3, "135.000000000"},
                   {"", 2, ""},
                   {"3x3045.1234", 2, ""},
                   {"35xx45.1234", 2, ""},
                   {"353045.12ab", 2, ""}};
    for (const auto& d : degrees)
        EXPECT_EQ(CExportXMLBORING_GTST::ConvText(QString::fromLatin1(d.text), d.digits), QLatin1String(d.result))
            << d.text;
    // The result is the last path part of the system identifier in upper case, so sub/t_x_01.dtd
    // gives T_X_01.DTD. Where that part is "..", it is no file name and the result is empty.
    const struct {
        const char* content;
        const char* dtd;
    } dtds[] = {
        {"<?xml version=\"1.0\"?><!DOCTYPE a SYSTEM \"sub/t_x_01.dtd\"><a/>", "T_X_01.DTD"},
        {"<?xml version=\"1.0\"?><a/>", ""},
        {"<?xml version=\"1.0\"?><!DOCTYPE a SYSTEM \"x/..\"><a/>", ""},
        {"<a>", ""},
        // A document that would not load names no DTD, however well its prolog reads.
        {"<?xml version=\"1.0\"?><!DOCTYPE a SYSTEM \"t_x_01.dtd\"><a><b></a>", ""},
        // The document type after a byte-order mark, comments and processing instructions.
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- <!DOCTYPE b SYSTEM \"no.dtd\"> -->"
         "<?pi x?>\r\n<!DOCTYPE a PUBLIC \"-//p\" \"T_Y_01.dtd\"><a>\xE8\xA9\xA6</a>",
         "T_Y_01.DTD"},
        // A Shift_JIS document, and one cut short after its document type.
        {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE a SYSTEM \"t_s_01.dtd\">\r\n"
         "<a>\x8E\x8E\x8C\xB1</a>\r\n",
         "T_S_01.DTD"},
        {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE a SYSTEM \"t_s_01.dtd\">\r\n<a><b>1</b", ""},
        {"<?xml version=\"1.0\"?><!DOCTYPE a SYSTEM \"t_", ""}};
    for (const auto& d : dtds) {
        // Each round writes over the same file, so the name must be read before the next round
        // starts.
        const QString path = DvTest::WriteFile(QStringLiteral("e.xml"), QByteArray(d.content));
        EXPECT_EQ(CExportXMLBORING_GTST::GetDocTypeDtdName(path), QLatin1String(d.dtd)) << d.content;
    }
}

// Follows one list from the tables to the text, the stored output names, the file records and the
// notes, in both editions. Position 7 is complete, position 8 has a folder name that is refused,
// and position 9 has no tests.
TEST_F(GeoTest, GroundTestListDeliversSheetsExchangeFilesAndPhotographs) {
    Exec(QStringLiteral("INSERT INTO tBORING_GTST (testid, Path, PosName, BEDFileName, Longitude, Latitude, Land, "
                        "Altitude, vno) VALUES "
                        "(7, 'BRG0001', '地点7', 'BED0001.XML', '1353045.1234', '353045.1234', '1', '12', 1), "
                        "(8, '../bad', '地点8', NULL, NULL, NULL, NULL, NULL, 2), "
                        "(9, 'BRG0009', '地点9', NULL, NULL, NULL, NULL, NULL, 3)"));
    Exec(QStringLiteral("INSERT INTO tBORING_GTST_POSCOMMENTS (testid, Comments, vno) VALUES (7, '位置', 1)"));
    // Test 1 has a sheet and an exchange file, test 2 a sheet that is not PDF, and test 3 hangs on
    // the position with the refused folder.
    Exec(QStringLiteral(
        "INSERT INTO tBORING_GTST_ANY (anyid, testid, TSFileName, TSSoftwareName, ORGFileName, TestCode, "
        "StandardNo, RuleNo, TestName, TestEnd, Tester, vno) VALUES "
        "(1, 7, 'sheet.pdf', 'S', 'org1.xml', 'T1', 'JIS', 'R1', '試験1', '2004-02-02', '者', 1), "
        "(2, 7, 'x.xls', NULL, NULL, NULL, NULL, NULL, '試験2', NULL, NULL, 2), "
        "(3, 8, 'bad.pdf', NULL, NULL, NULL, NULL, NULL, '試験3', NULL, NULL, 1)"));
    Exec(QStringLiteral("INSERT INTO tBORING_GTST_ANYPIC (id, anyid, FileName, Contents, vno) VALUES "
                        "(1, 1, 'p1.jpg', '供試体', 1), (2, 1, 'p2.jpg', NULL, 2)"));
    Exec(QStringLiteral("INSERT INTO tBORING_GTST_ANYCOMMENTS (anyid, Comments, vno) VALUES (1, '試験のコメント', 1)"));
    Exec(QStringLiteral("INSERT INTO tBORING_GTST_COMMENTS (ID, Comments, vno) VALUES (1, '一覧', 1)"));
    TaskFile(QStringLiteral("BORING/TEST/sheet.pdf"), 10);
    TaskFile(QStringLiteral("BORING/TEST/x.xls"), 20);
    // This file exists on purpose: when it is missing from the records, the reason is the refused
    // folder and not a missing source.
    TaskFile(QStringLiteral("BORING/TEST/bad.pdf"), 5);
    // TaskFile creates the file empty and returns its path; the real content is written over it,
    // because the writer must find a document type in it.
    const QString exchange = TaskFile(QStringLiteral("BORING/TEST/ORG/org1.xml"), 0);
    QFile f(exchange);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE t SYSTEM \"T_X_01.DTD\">\r\n<t/>\r\n");
    // Closing flushes the buffered bytes. The writer reads the document and records its size of
    // 84, so the content has to be on disk first.
    f.close();
    // The folder named after the exchange file holds the files that go with it. b.dat is created
    // before a.dat, yet the records expect a.dat first, so they are ordered by name.
    TaskFile(QStringLiteral("BORING/TEST/ORG/org1/b.dat"), 3);
    TaskFile(QStringLiteral("BORING/TEST/ORG/org1/a.dat"), 4);
    // Only the first photograph exists on disk. The second still gets an output name below but no
    // record.
    TaskFile(QStringLiteral("BORING/TEST/TESTPIC/p1.jpg"), 6);

    CExportXMLBORING_GTST writer;
    const QString text = Write(writer, 2, QStringLiteral("GRNDTST.XML"), true);
    ASSERT_FALSE(text.isEmpty());
    // Names are stored for all tests, also for the one at the refused position, so a stored output
    // name does not mean the file was delivered.
    EXPECT_EQ(
        Column(QStringLiteral("SELECT OutputTSFileName FROM tBORING_GTST_ANY ORDER BY anyid")),
        (QStringList{QStringLiteral("TS007001.PDF"), QStringLiteral("TS007002.XLS"), QStringLiteral("TS008001.PDF")}));
    EXPECT_EQ(Column(QStringLiteral("SELECT OutputORGFileName FROM tBORING_GTST_ANY ORDER BY anyid")),
              (QStringList{QStringLiteral("TS007001.XML"), QString(), QString()}));
    EXPECT_EQ(Column(QStringLiteral("SELECT OutputFileName FROM tBORING_GTST_ANYPIC ORDER BY id")),
              (QStringList{QStringLiteral("S0070011.JPG"), QStringLiteral("S0070012.JPG")}));
    // The order is part of the check: photographs of a test, its sheet, its exchange file, the DTD
    // that file names, and the files of its folder, which is renamed to TS007001. The two common
    // DTDs follow once, after the last test of the position. Positions 8 and 9 add nothing.
    EXPECT_EQ(Records(writer),
              (QStringList{QStringLiteral("/BORING/TEST/BRG0001/TESTPIC/S0070011.JPG <- BORING/TEST/TESTPIC/p1.jpg 6"),
                           QStringLiteral("/BORING/TEST/BRG0001/TS007001.PDF <- BORING/TEST/sheet.pdf 10"),
                           QStringLiteral("/BORING/TEST/BRG0001/TS007001.XML <- BORING/TEST/ORG/org1.xml 84"),
                           QStringLiteral("/BORING/TEST/BRG0001/T_X_01.DTD <- KKD/T_X_01.DTD 0"),
                           QStringLiteral("/BORING/TEST/BRG0001/TS007001/a.dat <- BORING/TEST/ORG/org1/a.dat 4"),
                           QStringLiteral("/BORING/TEST/BRG0001/TS007001/b.dat <- BORING/TEST/ORG/org1/b.dat 3"),
                           QStringLiteral("/BORING/TEST/BRG0001/TS007002.XLS <- BORING/TEST/x.xls 20"),
                           QStringLiteral("/BORING/TEST/BRG0001/T_IND_01.DTD <- KKD/T_IND_01.DTD 0"),
                           QStringLiteral("/BORING/TEST/BRG0001/T_GRP_01.DTD <- KKD/T_GRP_01.DTD 0")}));
    EXPECT_EQ(Notes(writer),
              (QStringList{
                  QStringLiteral("電子データシートのx.xlsはPDF形式ではありません。"),
                  QStringLiteral(
                      "'../bad' "
                      "は試験地点のフォルダ名に使えないため、その地点のファイルは提出データに含まれませんでした。")}));
    const QString position = Section(text, QStringLiteral("試験情報"));
    EXPECT_TRUE(position.contains(
        QStringLiteral("<地点名>地点7</地点名>\r\n    <フォルダ名>BRG0001</フォルダ名>\r\n"
                       "    <ボーリング交換用データファイル名>BED0001.XML</ボーリング交換用データファイル名>")));
    // Edition 1.10 splits 353045.1234 into 35, 30 and 45.1234, where edition 1.00 below writes one
    // decimal number.
    EXPECT_TRUE(position.contains(QStringLiteral(
        "<緯度_度>35</緯度_度>\r\n        <緯度_分>30</緯度_分>\r\n        <緯度_秒>45.1234</緯度_秒>")));
    // RuleNo goes into 規格番号 and StandardNo into 基準番号. The older edition keeps this assignment but
    // writes the two in the opposite order.
    EXPECT_TRUE(position.contains(QStringLiteral("<規格番号>R1</規格番号>\r\n      <基準番号>JIS</基準番号>")));
    // The second test has no exchange file, and its element is still written empty.
    EXPECT_TRUE(
        position.contains(QStringLiteral("<データシート交換用データファイル名></データシート交換用データファイル名>")));
    // The delivered name is followed by an XML comment with the full path of the source file.
    EXPECT_TRUE(position.contains(QStringLiteral("<デジタル試料供試体写真ファイル名>S0070011.JPG<!--") + task +
                                  QStringLiteral("/BORING/TEST/TESTPIC/p1.jpg--></デジタル試料供試体写真ファイル名>")));
    EXPECT_TRUE(position.contains(
        QStringLiteral("</試料供試体写真情報>\r\n      <各種試験コメント>試験のコメント</各種試験コメント>")));
    // The refused folder costs position 8 its files but not its section, so the text still has all
    // three positions.
    EXPECT_EQ(text.count(QStringLiteral("<試験情報>")), 3);
    EXPECT_TRUE(Section(text, QStringLiteral("試験情報"), 2).endsWith(QStringLiteral("</位置情報>\r\n  </試験情報>")));
    ProveDtd(QStringLiteral("GRNDTST.XML"), QStringLiteral("GTST0110.DTD"), QStringLiteral("1.10"),
             QStringLiteral("試験コード"));

    // A second writer runs the older edition over the same rows, so differences in the text and
    // the records come from the edition alone.
    CExportXMLBORING_GTST first;
    const QString older = Write(first, 1, QStringLiteral("GRNDTST1.XML"));
    EXPECT_TRUE(older.contains(QStringLiteral("<フォルダ名>BRG0001</フォルダ名>\r\n    <地点名>地点7</地点名>")));
    // The longitude has three digits of degrees: 1353045.1234 gives 135.512534277, with the same
    // fraction as the latitude.
    EXPECT_TRUE(older.contains(
        QStringLiteral("<経度>135.512534277</経度>\r\n      <緯度>35.512534277</緯度>\r\n      <標高>12</標高>")));
    EXPECT_TRUE(older.contains(QStringLiteral("<基準番号>JIS</基準番号>\r\n      <規格番号>R1</規格番号>")));
    EXPECT_FALSE(older.contains(QStringLiteral("試料供試体写真情報")));
    // In this edition the exchange file goes into a folder ORG below the position. The DTD it
    // names, the files of its folder and the photographs are not delivered.
    EXPECT_EQ(Records(first),
              (QStringList{QStringLiteral("/BORING/TEST/BRG0001/TS007001.PDF <- BORING/TEST/sheet.pdf 10"),
                           QStringLiteral("/BORING/TEST/BRG0001/ORG/TS007001.XML <- BORING/TEST/ORG/org1.xml 84"),
                           QStringLiteral("/BORING/TEST/BRG0001/TS007002.XLS <- BORING/TEST/x.xls 20"),
                           QStringLiteral("/BORING/TEST/BRG0001/T_IND_01.DTD <- KKD/T_IND_01.DTD 0"),
                           QStringLiteral("/BORING/TEST/BRG0001/T_GRP_01.DTD <- KKD/T_GRP_01.DTD 0")}));
    ProveDtd(QStringLiteral("GRNDTST1.XML"), QStringLiteral("GTST0100.DTD"), QStringLiteral("1.00"),
             QStringLiteral("試験者"));
}

// Each position takes its own comments and tests, and each test its own photographs and comments, in
// vno order, however the rows of several parents lie in their tables.
TEST_F(GeoTest, GroundTestRowsOfSeveralParentsGoToTheirOwnParents) {
    // The position with the higher testid has the lower vno, so P2 has to come first. The rows
    // below are mixed in the same way, which makes reading by id or by table order fail.
    Exec(QStringLiteral("INSERT INTO tBORING_GTST (testid, Path, PosName, vno) VALUES (1, 'BRG0001', 'P1', 2), "
                        "(2, 'BRG0002', 'P2', 1)"));
    Exec(QStringLiteral("INSERT INTO tBORING_GTST_POSCOMMENTS (testid, Comments, vno) VALUES (1, 'p1-b', 2), "
                        "(2, 'p2-a', 1), (1, 'p1-a', 1), (2, 'p2-b', 2)"));
    Exec(QStringLiteral("INSERT INTO tBORING_GTST_ANY (anyid, testid, TSFileName, TestName, vno) VALUES "
                        "(10, 1, 'b.pdf', 't1-b', 2), (11, 2, 'c.pdf', 't2-a', 1), (12, 1, 'a.pdf', 't1-a', 1)"));
    Exec(QStringLiteral("INSERT INTO tBORING_GTST_ANYCOMMENTS (anyid, Comments, vno) VALUES (12, 'c12-b', 2), "
                        "(10, 'c10', 1), (12, 'c12-a', 1)"));
    Exec(QStringLiteral("INSERT INTO tBORING_GTST_ANYPIC (id, anyid, FileName, vno) VALUES (1, 10, 'q.jpg', 1), "
                        "(2, 12, 'r.jpg', 1), (3, 12, 's.jpg', 2)"));
    CExportXMLBORING_GTST writer;
    const QString text = Write(writer, 2, QStringLiteral("GRNDTST.XML"));
    ASSERT_FALSE(text.isEmpty());
    // The contents in the order the text must have them. A position brings its comments, then its
    // tests; a test brings its photographs before its comments.
    const QStringList order{
        QStringLiteral("P2"),           QStringLiteral("p2-a"),         QStringLiteral("p2-b"),
        QStringLiteral("t2-a"),         QStringLiteral("P1"),           QStringLiteral("p1-a"),
        QStringLiteral("p1-b"),         QStringLiteral("t1-a"),         QStringLiteral("S0010011.JPG"),
        QStringLiteral("S0010012.JPG"), QStringLiteral("c12-a"),        QStringLiteral("c12-b"),
        QStringLiteral("t1-b"),         QStringLiteral("S0010021.JPG"), QStringLiteral("c10")};
    qsizetype at = 0;
    for (const QString& item : order) {
        // The angle brackets make the whole content match, so P1 is not found inside a longer
        // value. Searching from the last hit is what checks the order.
        const qsizetype found = text.indexOf(QLatin1Char('>') + item + QLatin1Char('<'), at);
        EXPECT_GE(found, at) << qPrintable(item);
        // A missing item gives -1; keeping the last good place lets the remaining items still be
        // checked from there.
        at = std::max(found, at);
    }
    // The order check would pass over extra copies. With the exact counts, no row can also appear
    // under another parent.
    EXPECT_EQ(text.count(QStringLiteral("<試料供試体写真情報>")), 3);
    EXPECT_EQ(text.count(QStringLiteral("<各種試験コメント>")), 3);
    // The result is listed by anyid, while the number in the name follows vno within the position:
    // anyid 10 is second at position 1 and gets 002, anyid 12 is first and gets 001.
    EXPECT_EQ(
        Column(QStringLiteral("SELECT OutputTSFileName FROM tBORING_GTST_ANY ORDER BY anyid")),
        (QStringList{QStringLiteral("TS001002.PDF"), QStringLiteral("TS002001.PDF"), QStringLiteral("TS001001.PDF")}));
    EXPECT_EQ(
        Column(QStringLiteral("SELECT OutputFileName FROM tBORING_GTST_ANYPIC ORDER BY id")),
        (QStringList{QStringLiteral("S0010021.JPG"), QStringLiteral("S0010011.JPG"), QStringLiteral("S0010012.JPG")}));
}

TEST_F(GeoTest, GroundTestPhotographBeyondTheThirtyFifthGetsNoName) {
    Exec(QStringLiteral("INSERT INTO tBORING_GTST (testid, Path, vno) VALUES (3, '', 1)"));
    Exec(QStringLiteral("INSERT INTO tBORING_GTST_ANY (anyid, testid, TSFileName, vno) VALUES (1, 3, 'a.pdf', 1)"));
    QStringList values;
    // arg replaces every %1 at once, so 36 gives (36, 1, 'p36.jpg', 36).
    for (int i = 1; i <= 36; ++i)
        values << QStringLiteral("(%1, 1, 'p%1.jpg', %1)").arg(i);
    Exec(QStringLiteral("INSERT INTO tBORING_GTST_ANYPIC (id, anyid, FileName, vno) VALUES ") +
         values.join(QLatin1Char(',')));
    TaskFile(QStringLiteral("BORING/TEST/a.pdf"), 8);
    // Only the photograph that cannot be named exists on disk, so its absence from the records
    // comes from the failed name.
    TaskFile(QStringLiteral("BORING/TEST/TESTPIC/p36.jpg"), 8);
    CExportXMLBORING_GTST writer;
    const QString text = Write(writer, 2, QStringLiteral("GRNDTST.XML"));
    EXPECT_EQ(Column(QStringLiteral("SELECT OutputFileName FROM tBORING_GTST_ANYPIC WHERE vno >= 35 ORDER BY vno")),
              (QStringList{QStringLiteral("S003001Z.JPG"), QString()}));
    EXPECT_EQ(Notes(writer),
              QStringList{QStringLiteral(
                  "デジタル試料供試体写真ファイルp36.jpgの提出データ用ファイル名を作成できませんでした。")});
    // The photograph without a name gets no element in the text either, so 36 rows leave 35.
    EXPECT_EQ(text.count(QStringLiteral("<試料供試体写真情報>")), 35);
    // A position without a folder name delivers into BORING/TEST itself.
    EXPECT_EQ(Records(writer), (QStringList{QStringLiteral("/BORING/TEST/TS003001.PDF <- BORING/TEST/a.pdf 8"),
                                            QStringLiteral("/BORING/TEST/T_IND_01.DTD <- KKD/T_IND_01.DTD 0"),
                                            QStringLiteral("/BORING/TEST/T_GRP_01.DTD <- KKD/T_GRP_01.DTD 0")}));
}

// A stored name that differs in case from the file on disk finds the file (and the exchange file's
// folder of referenced files); the file is delivered from the name it has on disk.
TEST_F(GeoTest, GroundTestListFindsFilesWhoseNamesDifferInCase) {
    Exec(QStringLiteral("INSERT INTO tBORING_GTST (testid, Path, PosName, vno) VALUES (1, 'BRG0001', 'P', 1)"));
    // The second test names files that do not exist. It must add no record and must not stop the
    // list.
    Exec(QStringLiteral("INSERT INTO tBORING_GTST_ANY (anyid, testid, TSFileName, ORGFileName, vno) VALUES "
                        "(1, 1, 'SHEET.PDF', 'ORG1.XML', 1), (2, 1, 'gone.pdf', 'GONE.XML', 2)"));
    TaskFile(QStringLiteral("BORING/TEST/sheet.pdf"), 10);
    QFile f(TaskFile(QStringLiteral("BORING/TEST/ORG/org1.xml"), 0));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\"?>\r\n<!DOCTYPE t SYSTEM \"T_X_01.DTD\">\r\n<t/>\r\n");
    f.close();
    TaskFile(QStringLiteral("BORING/TEST/ORG/org1/a.dat"), 4);
    CExportXMLBORING_GTST writer;
    ASSERT_FALSE(Write(writer, 2, QStringLiteral("GRNDTST.XML")).isEmpty());
    // The right side shows the names as they are on disk, not as stored. ORG1.XML also leads to
    // the folder org1, and neither missing file appears.
    EXPECT_EQ(Records(writer),
              (QStringList{QStringLiteral("/BORING/TEST/BRG0001/TS001001.PDF <- BORING/TEST/sheet.pdf 10"),
                           QStringLiteral("/BORING/TEST/BRG0001/TS001001.XML <- BORING/TEST/ORG/org1.xml 63"),
                           QStringLiteral("/BORING/TEST/BRG0001/T_X_01.DTD <- KKD/T_X_01.DTD 0"),
                           QStringLiteral("/BORING/TEST/BRG0001/TS001001/a.dat <- BORING/TEST/ORG/org1/a.dat 4"),
                           QStringLiteral("/BORING/TEST/BRG0001/T_IND_01.DTD <- KKD/T_IND_01.DTD 0"),
                           QStringLiteral("/BORING/TEST/BRG0001/T_GRP_01.DTD <- KKD/T_GRP_01.DTD 0")}));
}

// Many exchange files at one position: each lists the DTD its own document names, once per name,
// after the file that first names it; one that does not load names none.
TEST_F(GeoTest, GroundTestListNamesTheDtdOfEveryExchangeFile) {
    Exec(QStringLiteral("INSERT INTO tBORING_GTST (testid, Path, PosName, vno) VALUES (1, 'BRG0001', 'P', 1)"));
    // The empty entry marks a document that does not load, and T_A_01.DTD comes twice, at 1 and 4,
    // so that the second time adds no record.
    const char* const dtds[] = {"T_A_01.DTD", "T_B_01.DTD", "",           "T_A_01.DTD", "T_C_01.DTD",
                                "T_D_01.DTD", "T_E_01.DTD", "T_F_01.DTD", "T_G_01.DTD", "T_H_01.DTD"};
    QStringList expected;
    QSet<QString> listed;
    for (int k = 1; k <= int(std::size(dtds)); ++k) {
        const QString name = QStringLiteral("x%1.xml").arg(k);
        Exec(QStringLiteral("INSERT INTO tBORING_GTST_ANY (anyid, testid, ORGFileName, vno) VALUES (?, 1, ?, ?)"),
             {k, name, k});
        const QByteArray dtd(dtds[k - 1]);
        // The document for the empty entry does name T_Z_01.DTD, but its element u is never
        // closed. If the name were taken from the prolog alone, that DTD would turn up in the
        // records and the comparison would fail.
        const QByteArray body = "<?xml version=\"1.0\"?>\r\n<!DOCTYPE t SYSTEM \"" +
                                (dtd.isEmpty() ? "T_Z_01.DTD" : dtd) + "\">\r\n" +
                                (dtd.isEmpty() ? "<t><u></t>" : "<t/>") + "\r\n";
        QFile f(TaskFile(QStringLiteral("BORING/TEST/ORG/") + name, 0));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
        f.close();
        // The number is padded to three digits, so k = 10 gives TS001010.XML, and the size is that
        // of the body just written.
        expected << QStringLiteral("/BORING/TEST/BRG0001/TS001%1.XML <- BORING/TEST/ORG/%2 %3")
                        .arg(k, 3, 10, QLatin1Char('0'))
                        .arg(name)
                        .arg(body.size());
        // Mirrors the rule under test: a DTD is expected right after the first file that names it
        // and not again at that position.
        if (!dtd.isEmpty() && !listed.contains(QString::fromLatin1(dtd))) {
            listed.insert(QString::fromLatin1(dtd));
            expected << QStringLiteral("/BORING/TEST/BRG0001/%1 <- KKD/%1 0").arg(QString::fromLatin1(dtd));
        }
    }
    expected << QStringLiteral("/BORING/TEST/BRG0001/T_IND_01.DTD <- KKD/T_IND_01.DTD 0")
             << QStringLiteral("/BORING/TEST/BRG0001/T_GRP_01.DTD <- KKD/T_GRP_01.DTD 0");
    CExportXMLBORING_GTST writer;
    ASSERT_FALSE(Write(writer, 2, QStringLiteral("GRNDTST.XML")).isEmpty());
    EXPECT_EQ(Records(writer), expected);
}
