// The geology readers on small hand-made files: the management file, the boring exchange file
// with its sections, the ground-test, core-photo, other-files and result-list readers.
#include "tests/import/GeologyTestEnv.h"

#include "tests/support/TestSupport.h"
#include "xmltools/import/CImportXMLBORING.h"
#include "xmltools/import/CImportXMLBORING_DATA.h"
#include "xmltools/import/CImportXMLBORING_GTST.h"
#include "xmltools/import/CImportXMLBORING_PIC.h"
#include "xmltools/import/CImportXMLBORING_ST.h"

#include <QFile>

using namespace DvXMLD2;

namespace {

// Flattens a reader's copy list into "target <- source" strings, so one comparison checks both
// names and the order in which the reader added them.
QStringList Entries(CFiles& files) {
    QStringList list;
    for (const auto& f : files)
        list << f->FileName + QStringLiteral(" <- ") + f->SrcFileName;
    return list;
}

}  // namespace

TEST(GeologyDegrees, DecimalDegreesAndParts) {
    const struct {
        QString text;
        int digits;
        QString expected;
    } cases[] = {
        {QStringLiteral("139.5"), 3, QStringLiteral("1393000.0000")},
        {QStringLiteral("35.6895"), 3, QStringLiteral("0354122.2000")},
        {QStringLiteral("0.00001"), 3, QStringLiteral("0000000.0360")},
        {QStringLiteral("139.75"), 3, QStringLiteral("1394500.0000")},
        {QStringLiteral("35.0000125"), 2, QStringLiteral("350000.0450")},
        // ten-thousandths that round to a whole second carry on, up to the degrees
        {QStringLiteral("35.99999999"), 2, QStringLiteral("360000.0000")},
        {QString(), 3, QString()},
        {QStringLiteral("east"), 3, QString()},
    };
    // The input is streamed into the failure message because the cases share one assertion line
    // and could not be told apart otherwise.
    for (const auto& c : cases)
        EXPECT_EQ(CImportXMLBORING::ConvDegreeText(c.text, c.digits), c.expected) << qPrintable(c.text);
    // The later edition gives the parts separately, so they are only padded and joined: 35, 9 and
    // 5.5 become 035, 09 and 05.5000.
    EXPECT_EQ(CImportXMLBORING::DegreeParts(QStringLiteral("35"), QStringLiteral("9"), QStringLiteral("5.5"), 3),
              QStringLiteral("0350905.5000"));
    EXPECT_EQ(CImportXMLBORING::DegreeParts(QStringLiteral("139"), QStringLiteral("5"), QStringLiteral("3.5"), 3),
              QStringLiteral("1390503.5000"));
    // Unlike ConvDegreeText, a part that is no number passes through as it stands and an empty
    // part adds nothing: "x", "" and "1" give x, then 01.0000.
    EXPECT_EQ(CImportXMLBORING::DegreeParts(QStringLiteral("x"), QString(), QStringLiteral("1"), 2),
              QStringLiteral("x01.0000"));
}

// Three entries go in and two rows come out: the empty element between the two named borings makes
// no row and uses up no id.
TEST_F(GeologyTest, ManagementFileRowsCommentsAndLogs) {
    // The two names sit on either side of the 255-character limit: 256 letters must lose one, 255
    // must stay whole. Both are put in by a single arg() call, so the placeholders are filled in
    // one pass.
    const QString file = BoringXml(
        QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("1.30"),
        QStringLiteral("<ソフトウェア情報><ソフトウェア名>S</ソフトウェア名></ソフトウェア情報>"
                       "<ボーリング情報><ボーリング名>%1</ボーリング名><経度>139.5</経度><緯度>35.6895</緯度>"
                       "<ボーリングコメント>it's</ボーリングコメント><ボーリングコメント>b</ボーリングコメント>"
                       "<ボーリングコメント>c</ボーリングコメント>"
                       "<電子柱状図><電子柱状図ファイル名>L1.PDF</電子柱状図ファイル名></電子柱状図>"
                       "<電子簡略柱状図><電子簡略柱状図ファイル名></電子簡略柱状図ファイル名></電子簡略柱状図>"
                       "</ボーリング情報><ボーリング情報/>"
                       "<ボーリング情報><ボーリング名>%2</ボーリング名><ボーリングコメント>d</ボーリングコメント>"
                       "</ボーリング情報><コメント/><コメント>g</コメント>")
            .arg(QString(256, QLatin1Char('n')), QString(255, QLatin1Char('m'))));
    CImportXMLBORING reader;
    // Even with this set the reader still looks for the governed files, as the four findings at
    // the end of the test show.
    reader.SetBoringOnly(true);
    ASSERT_TRUE(Read(reader, file));
    // Edition 1.30 counts as standard 1 and 1.40 as standard 2; later readers choose element names
    // and folders by this number.
    EXPECT_EQ(reader.StandardType(), 1);
    // Set by the 256-character name, the one value in the file that is over the limit.
    EXPECT_TRUE(reader.CutString());
    // Longitude and latitude are both written with three degree digits here, hence the leading
    // zero of 0354122.2000. The second boring has no coordinates and no log, and those columns
    // stay blank.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT boringid, vno, length(boringName), Longitude, Latitude, PillarFile "
                                        "FROM tBORING ORDER BY boringid")),
              (QStringList{QStringLiteral("1|1|255|1393000.0000|0354122.2000|L1.PDF"), QStringLiteral("2|2|255|||")}));
    // The numbering in vno starts again at 1 for each boring, while repeated comment elements of
    // one boring count on. The apostrophe checks that text reaches the table unharmed by SQL
    // quoting.
    EXPECT_EQ(
        Rows(task, QStringLiteral("SELECT Boringid, Comments, vno FROM tBORING_BRGCOMMENTS ORDER BY Boringid, vno")),
        (QStringList{QStringLiteral("1|it's|1"), QStringLiteral("1|b|2"), QStringLiteral("1|c|3"),
                     QStringLiteral("2|d|1")}));
    // An empty comment element of the file keeps its row and number, in contrast to an empty
    // boring entry, which is dropped.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT ID, Comments, vno FROM tBORING_COMMENTS ORDER BY ID")),
              (QStringList{QStringLiteral("1||1"), QStringLiteral("2|g|2")}));
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT SoftwareName FROM tBORING_SOFT")), QStringList{QStringLiteral("S")});
    // The log is listed; an empty name is not. The governed files were asked for and ignored.
    EXPECT_EQ(Entries(reader.Files()), QStringList{task + QStringLiteral("/BORING/LOG/L1.PDF <- /BORING/LOG/L1.PDF")});
    // A governed file the medium lacks is a finding and not a failure: Read returned true above.
    // The whole list is compared, so an additional finding or another order breaks the test.
    EXPECT_EQ(Texts(reader.ErrorLogs()),
              (QStringList{QStringLiteral("コア写真管理ファイル[COREPIC.XML]は見つかりませんでした。"),
                           QStringLiteral("土質試験及び地盤調査管理ファイル[GRNDTST.XML]は見つかりませんでした。"),
                           QStringLiteral("土質試験結果一覧表データファイル[STLIST.XML]は見つかりませんでした。"),
                           QStringLiteral("その他管理ファイル[OTHRFLS.XML]は見つかりませんでした。")}));
}

TEST_F(GeologyTest, ManagementFileFindsGovernedFilesOnTheMediaAndDrivesTheirReaders) {
    // Edition 1.40 nests degrees, minutes and seconds as elements of their own inside the
    // longitude, where 1.30 has one decimal number.
    const QString file =
        BoringXml(QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("1.40"),
                  QStringLiteral("<ボーリング情報><ボーリング名>B</ボーリング名><経度><経度_度>135</経度_度>"
                                 "<経度_分>30</経度_分><経度_秒>45.1234</経度_秒></経度></ボーリング情報>"));
    Xml(QStringLiteral("m/BORING/DATA/BED0002.XML"),
        QStringLiteral(
            "<ボーリング情報><標題情報><調査基本情報><ボーリング名>B2</ボーリング名></調査基本情報></標題情報>"
            "</ボーリング情報>"));
    Xml(QStringLiteral("m/BORING/DATA/bed0001.xml"),
        QStringLiteral(
            "<ボーリング情報><標題情報><調査基本情報><ボーリング名>B1</ボーリング名></調査基本情報></標題情報>"
            "</ボーリング情報>"));
    // Two digits where the other names have four. It is passed over without a finding, which is
    // why the findings below name two files and not three.
    Xml(QStringLiteral("m/BORING/DATA/BED01.XML"), QStringLiteral("<ボーリング情報/>"));
    // The management reader passes this file on to the core-photo reader and takes over its copy
    // list, so C1.JPG must turn up in reader.Files().
    Xml(QStringLiteral("m/BORING/PIC/COREPIC.XML"),
        QStringLiteral(
            "<COREPICTURE><デジタルコア写真情報><写真ファイル名>C1.JPG</写真ファイル名></デジタルコア写真情報>"
            "</COREPICTURE>"));
    // There is no STLIST.XML beside it; the document is listed for copying all the same.
    File(QStringLiteral("m/BORING/TEST/STLIST.PDF"));
    CImportXMLBORING reader;
    reader.SetBoringOnly(true);
    ASSERT_TRUE(Read(reader, file));
    EXPECT_EQ(reader.StandardType(), 2);
    // 135, 30 and 45.1234 are joined without any arithmetic.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT Longitude FROM tBORING")), QStringList{QStringLiteral("1353045.1234")});
    // BED files in name order, case ignored; the misnamed one is left. No entry names them: they are not
    // read, each with a finding, so that no title goes with boring B, nor with no boring at all.
    EXPECT_TRUE(Rows(task, QStringLiteral("SELECT * FROM tBORING_DATA_A")).isEmpty());
    // The filter leaves out the findings on other governed files that this medium does not have.
    EXPECT_EQ(
        Texts(reader.ErrorLogs()).filter(QStringLiteral("ボーリング交換用データファイル")),
        (QStringList{QStringLiteral("ボーリング交換用データファイル[BED0002.XML]は地質情報管理ファイルのどのボーリ"
                                    "ングにも記載されていないため、読み込みませんでした。"),
                     QStringLiteral("ボーリング交換用データファイル[bed0001.xml]は地質情報管理ファイルのどのボーリ"
                                    "ングにも記載されていないため、読み込みませんでした。")}));
    // C1.JPG was not created on the medium. The readers list a file by the name in the XML and do
    // not look whether it exists; a missing one comes to light when the import run copies.
    EXPECT_EQ(Entries(reader.Files()),
              (QStringList{task + QStringLiteral("/BORING/PIC/C1.JPG <- /BORING/PIC/C1.JPG"),
                           task + QStringLiteral("/BORING/TEST/STLIST.PDF <- /BORING/TEST/STLIST.PDF")}));
    // The folder above BORING, not BORING itself: the source names in the copy list begin with
    // /BORING and are meant to be appended to it.
    EXPECT_EQ(reader.MediaDirs(), QStringList{temp + QStringLiteral("/m")});
}

// Without the management file no boring owns an exchange file: none is read, each with a finding.
// (Before, its title was kept under a key no boring had.)
TEST_F(GeologyTest, WithoutTheManagementFileNoExchangeFileIsRead) {
    Xml(QStringLiteral("m/BORING/DATA/BED0001.XML"),
        QStringLiteral(
            "<ボーリング情報><標題情報><調査基本情報><ボーリング名>B1</ボーリング名></調査基本情報></標題情報>"
            "</ボーリング情報>"));
    CImportXMLBORING reader;
    reader.SetBoringOnly(true);
    // This path was not written, yet the reader succeeds and goes on to the DATA folder. The
    // import run is stricter and stops when BORING.XML is missing.
    ASSERT_TRUE(Read(reader, temp + QStringLiteral("/m/BORING/BORING.XML")));
    EXPECT_TRUE(Rows(task, QStringLiteral("SELECT * FROM tBORING_DATA_A")).isEmpty());
    // Compared unfiltered: in this case the absent photo, test and other governed files are not
    // reported, unlike when the management file is there.
    EXPECT_EQ(Texts(reader.ErrorLogs()),
              QStringList{QStringLiteral("ボーリング交換用データファイル[BED0001.XML]は地質情報管理ファイル[BORING.XML]"
                                         "がないため、読み込みませんでした。")});
}

// An edition the reader does not know must not stop the import; it is taken as standard 2.
TEST_F(GeologyTest, AnUnknownEditionWarnsAndReadsAsTheLater) {
    const QString file = BoringXml(QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("9.99"), QString());
    CImportXMLBORING reader;
    reader.SetBoringOnly(true);
    ASSERT_TRUE(Read(reader, file));
    EXPECT_EQ(reader.StandardType(), 2);
    // The warning is shown to the user and not put in the error logs, so it is looked for among
    // the shown messages. They are joined because only part of the text is compared.
    EXPECT_TRUE(DvTest::ShownMessages()
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral("地質調査管理DTDファイルのバージョンが不明です。")));
}

// Rows get their data id from the title read last before them, so the order of the elements in
// this file is part of the test.
TEST_F(GeologyTest, ExchangeFileTitleAndSections) {
    // Cases built in: a core section ahead of the title, a 300-character survey name, an unknown
    // element inside the title, an empty second title, and sections repeated with empty or unknown
    // children.
    const QString file =
        Xml(QStringLiteral("m/BORING/DATA/BED0007.XML"),
            QStringLiteral(
                "<ボーリング情報><コア情報><色調><色調_下端深度>0.5</色調_下端深度></色調></コア情報>"
                "<標題情報><調査基本情報><調査名>%1</調査名><ボーリング名/></調査基本情報><未知/></標題情報>"
                "<標題情報/>"
                "<コア情報><土質岩種区分><土質岩種区分_下端深度>1</土質岩種区分_下端深度></土質岩種区分>"
                "<土質岩種区分><x>1</x></土質岩種区分><土質岩種区分/>"
                "<観察記事><観察記事_記事>a\\nb 'q'</観察記事_記事></観察記事>"
                "<試料採取><試料採取_試料番号>S1</試料採取_試料番号></試料採取>"
                "<岩級区分判定表><岩級区分判定表_判定><岩級区分判定表_コード>1</岩級区分判定表_コード>"
                "<岩級区分判定表_説明/><岩級区分判定表_説明>B</岩級区分判定表_説明><岩級区分判定表_説明/>"
                "</岩級区分判定表_判定><岩級区分判定表_項目名>I1</岩級区分判定表_項目名>"
                "<岩級区分判定表_項目名>I2</岩級区分判定表_項目名><岩級区分判定表_判定><岩級区分判定表_記号>M</"
                "岩級区分判定表_記号>"
                "</岩級区分判定表_判定></岩級区分判定表>"
                "<地下水検層試験><地下水検層試験_測定時間>5,10</地下水検層試験_測定時間></地下水検層試験>"
                "<地下水検層試験><地下水検層試験_測定時間>5, 15,x</地下水検層試験_測定時間></地下水検層試験>"
                "<地下水検層試験詳細データ><地下水検層試験詳細データ_比抵抗値>1</地下水検層試験詳細データ_比抵抗値>"
                "<地下水検層試験詳細データ_比抵抗値/></地下水検層試験詳細データ>"
                "<フリー情報>free text</フリー情報></コア情報></ボーリング情報>")
                .arg(QString(300, QLatin1Char('t'))));
    // Gives the table a highest id of 4, so the new title must become 5 and a core section read
    // before that title has an existing id to fall back on.
    db.Execute(QStringLiteral("INSERT INTO tBORING_DATA_A (dataid, vno) VALUES (4, 4)"));
    CImportXMLBORING_DATA reader;
    ASSERT_TRUE(Read(reader, file));
    // Set by the survey name, cut from 300 characters to 255.
    EXPECT_TRUE(reader.CutString());
    // The title row takes the next data id; rows before it the previous one.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT dataid, vno, BoringFile, length(INVName), boringName FROM "
                                        "tBORING_DATA_A ORDER BY dataid")),
              (QStringList{QStringLiteral("4|4||0|"), QStringLiteral("5|5|BED0007.XML|255|")}));
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT id, dataid, bottomdepth, vno FROM tBORING_DATA_C")),
              QStringList{QStringLiteral("1|4|0.5|1")});
    // Three elements, two rows: one with only an unknown child still gets a row with a blank
    // depth, one with no child at all gets none.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT id, dataid, bottomdepth, vno FROM tBORING_DATA_B ORDER BY id")),
              (QStringList{QStringLiteral("1|5|1|1"), QStringLiteral("2|5||2")}));
    // The backslash and the n stay two characters; they are not turned into a line break on
    // import.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT report FROM tBORING_DATA_D1")),
              QStringList{QStringLiteral("a\\nb 'q'")});
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT sampid, sampNo FROM tBORING_DATA_L")),
              QStringList{QStringLiteral("1|S1")});
    // The names are numbered among themselves, although in the file one judgement stands before
    // them and one after.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT komokuId, komokuname, vno FROM tBORING_DATA_T1S_NAME ORDER BY vno")),
              (QStringList{QStringLiteral("1|I1|1"), QStringLiteral("2|I2|2")}));
    // Repeated explanations of one judgement share one column, joined by a NUL character. Empty
    // ones keep their place: "", "B", "" becomes NUL, B, NUL, so B is still the second. Skipping
    // empties would shift the explanations against the item names.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT rockrepid, code, mark, Exp, vno FROM "
                                        "tBORING_DATA_T1S ORDER BY vno")),
              (QStringList{QStringLiteral("1|1||") + QChar(0) + QStringLiteral("B") + QChar(0) + QStringLiteral("|1"),
                           QStringLiteral("2||M||2")}));
    // Two fixed names come first, then the times of both tests as one list. "5,10" gives 3 and 4;
    // of "5, 15,x" the repeated 5 is dropped, " 15" keeps its leading blank, and x, being no
    // number, is taken without the suffix.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT komokuname, vno FROM tBORING_DATA_V2_NAME ORDER BY vno")),
              (QStringList{QStringLiteral("投入前|1"), QStringLiteral("投入後|2"), QStringLiteral("5分後|3"),
                           QStringLiteral("10分後|4"), QStringLiteral(" 15分後|5"), QStringLiteral("x|6")}));
    // The measuring times are also kept as written, one row for each test, next to the names
    // derived from them.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT MeasureTime, vno FROM tBORING_DATA_V1 ORDER BY vno")),
              (QStringList{QStringLiteral("5,10|1"), QStringLiteral("5, 15,x|2")}));
    // Same joining as for the explanations: the values "1" and "" become 1 and a NUL, so the
    // trailing empty value is not lost.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT gwchksubID, Ratio FROM tBORING_DATA_V2")),
              QStringList{QStringLiteral("1|1") + QChar(0)});
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT free FROM tBORING_DATA_Z")), QStringList{QStringLiteral("free text")});
}

// Item names left blank (empty, or a blank an older export wrote) are names all the same: the table
// keeps its columns, and one of a single blank name is not lost.
TEST_F(GeologyTest, BlankItemNamesOfTheRockGradeTableAreRead) {
    // The three names are empty, I2 and a single blank; the second judgement is an empty element.
    const QString file = Xml(QStringLiteral("m/BORING/DATA/BED0008.XML"),
                             QStringLiteral("<ボーリング情報><標題情報/><コア情報><岩級区分判定表>"
                                            "<岩級区分判定表_項目名/><岩級区分判定表_項目名>I2</岩級区分判定表_項目名>"
                                            "<岩級区分判定表_項目名> </岩級区分判定表_項目名>"
                                            "<岩級区分判定表_判定><岩級区分判定表_コード>1</岩級区分判定表_コード>"
                                            "<岩級区分判定表_説明>a</岩級区分判定表_説明><岩級区分判定表_説明/>"
                                            "<岩級区分判定表_説明>c</岩級区分判定表_説明></岩級区分判定表_判定>"
                                            "<岩級区分判定表_判定/></岩級区分判定表></コア情報></ボーリング情報>"));
    CImportXMLBORING_DATA reader;
    ASSERT_TRUE(Read(reader, file));
    // The single blank is stored as an empty name. Both blank names keep their numbers, so I2
    // stays at 2 and the explanations a, blank and c still line up with the names.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT komokuname, vno FROM tBORING_DATA_T1S_NAME ORDER BY vno")),
              (QStringList{QStringLiteral("|1"), QStringLiteral("I2|2"), QStringLiteral("|3")}));
    // The empty judgement makes no row, so blank names are kept while blank judgements are not.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT code, vno FROM tBORING_DATA_T1S")), QStringList{QStringLiteral("1|1")});
}

TEST_F(GeologyTest, ACancelledExchangeFileLeavesNoRow) {
    const QString file =
        Xml(QStringLiteral("m/BORING/DATA/BED0001.XML"),
            QStringLiteral("<ボーリング情報><標題情報><調査基本情報><調査名>a</調査名></調査基本情報>"
                           "</標題情報><コア情報><色調><色調_下端深度>1</色調_下端深度></色調></コア情報>"
                           "</ボーリング情報>"));
    // The owner reports a cancel and answers yes when asked to confirm it. Both are needed, since
    // the user may also decline and let the import go on.
    RecordingImportOwner owner;
    owner.canceled = true;
    owner.answers = {true};
    CImportXMLBORING_DATA reader;
    reader.SetOwner(&owner);
    EXPECT_FALSE(Read(reader, file));
    // The title and core tables must both be empty, whether the cancel was noticed before or after
    // their rows were written.
    EXPECT_TRUE(Rows(task, QStringLiteral("SELECT * FROM tBORING_DATA_A")).isEmpty());
    EXPECT_TRUE(Rows(task, QStringLiteral("SELECT * FROM tBORING_DATA_C")).isEmpty());
    // A file that is not well-formed fails alike.
    const QString broken = Xml(QStringLiteral("m/BORING/DATA/BED0002.XML"), QStringLiteral("<ボーリング情報>"));
    // A fresh reader without the cancelling owner, so that this failure can only come from the
    // unclosed element.
    CImportXMLBORING_DATA second;
    EXPECT_FALSE(Read(second, broken));
}

TEST_F(GeologyTest, GroundTestsOfBothEditions) {
    // The type is read from the folder name alone: BRG with a number is 1, the same with a letter
    // after it is 2, and other names are 3. The comparison minds case, so brg0001 falls to 3.
    EXPECT_EQ(CImportXMLBORING_GTST::TestType(QStringLiteral("BRG0001")), 1);
    EXPECT_EQ(CImportXMLBORING_GTST::TestType(QStringLiteral("BRG0001A")), 2);
    EXPECT_EQ(CImportXMLBORING_GTST::TestType(QStringLiteral("SIT0001")), 3);
    EXPECT_EQ(CImportXMLBORING_GTST::TestType(QStringLiteral("brg0001")), 3);

    // The first test has a data sheet, an exchange file, a comment and two photographs, one of
    // them without a file name. The second has just an exchange file.
    const QString later = Xml(
        QStringLiteral("m/BORING/TEST/GRNDTST.XML"),
        QStringLiteral("<GRNDTEST><試験情報><フォルダ名>BRG0001</フォルダ名><位置情報><経度><経度_度>139</経度_度>"
                       "<経度_分>5</経度_分><経度_秒>3.5</経度_秒></経度><位置情報コメント>p1</位置情報コメント>"
                       "<位置情報コメント>p2</位置情報コメント><測地系>01</測地系></位置情報>"
                       "<各種試験情報><電子データシートファイル名>TS000001.XML</電子データシートファイル名>"
                       "<データシート交換用データファイル名>O1.XML</データシート交換用データファイル名>"
                       "<各種試験コメント>it's</各種試験コメント>"
                       "<試料供試体写真情報><デジタル試料供試体写真ファイル名>P1.JPG</デジタル試料供試体写真ファイル名>"
                       "</試料供試体写真情報><試料供試体写真情報><写真内容>c</写真内容></試料供試体写真情報>"
                       "</各種試験情報><各種試験情報><データシート交換用データファイル名>O2.XML"
                       "</データシート交換用データファイル名></各種試験情報></試験情報><コメント/></GRNDTEST>"));
    // A folder named like the data sheet without its extension. Its files belong to that sheet and
    // are listed under ORG in a folder of the same name; the hidden file next to this one is left
    // out.
    File(QStringLiteral("m/BORING/TEST/BRG0001/TS000001/G1.PNG"));
    File(QStringLiteral("m/BORING/TEST/BRG0001/TS000001/.hidden"));
    CImportXMLBORING_GTST reader;
    // The caller must give the edition before Read. Element names, coordinate form and source
    // folders depend on it, and the root element is the same in both editions.
    reader.SetStandardType(2);
    ASSERT_TRUE(Read(reader, later));
    // The longitude is joined from 139, 5 and 3.5. Land is filled for this edition; the 1.00 case
    // below has the same element and leaves the column blank.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT testid, Path, TestType, Longitude, Land FROM tBORING_GTST")),
              QStringList{QStringLiteral("1|BRG0001|1|1390503.5000|01")});
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT Comments, vno FROM tBORING_GTST_POSCOMMENTS ORDER BY vno")),
              (QStringList{QStringLiteral("p1|1"), QStringLiteral("p2|2")}));
    // A test without a data sheet still gets its row, with that name blank.
    EXPECT_EQ(
        Rows(task, QStringLiteral("SELECT anyid, TSFileName, ORGFileName, vno FROM tBORING_GTST_ANY ORDER BY anyid")),
        (QStringList{QStringLiteral("1|TS000001.XML|O1.XML|1"), QStringLiteral("2||O2.XML|2")}));
    // Each specimen photograph gets a key of its own.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT id, anyid, FileName, Contents FROM tBORING_GTST_ANYPIC ORDER BY id")),
              (QStringList{QStringLiteral("1|1|P1.JPG|"), QStringLiteral("2|1||c")}));
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT Comments FROM tBORING_GTST_ANYCOMMENTS")),
              QStringList{QStringLiteral("it's")});
    // The targets drop the test folder: BRG0001/TS000001.XML goes straight below TEST and exchange
    // data goes below ORG. Nothing is listed for the second test, which names O2.XML but no data
    // sheet, nor for the photograph without a file name.
    EXPECT_EQ(Entries(reader.Files()),
              (QStringList{
                  task + QStringLiteral("/BORING/TEST/TESTPIC/P1.JPG <- /BORING/TEST/BRG0001/TESTPIC/P1.JPG"),
                  task + QStringLiteral("/BORING/TEST/TS000001.XML <- /BORING/TEST/BRG0001/TS000001.XML"),
                  task + QStringLiteral("/BORING/TEST/ORG/O1.XML <- /BORING/TEST/BRG0001/O1.XML"),
                  task + QStringLiteral("/BORING/TEST/ORG/TS000001/G1.PNG <- /BORING/TEST/BRG0001/TS000001/G1.PNG")}));

    // 1.00: decimal degrees, the exchange data below ORG, no photographs.
    // A geology import starts from empty geology tables (a test row left with its key would be refused).
    for (const char* table : {"tBORING_GTST", "tBORING_GTST_ANY", "tBORING_GTST_ANYPIC", "tBORING_GTST_POSCOMMENTS",
                              "tBORING_GTST_ANYCOMMENTS"})
        db.Execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    // Edition 1.00 uses slightly different element names for the two files and gives the
    // coordinates as decimal degrees.
    const QString older =
        Xml(QStringLiteral("n/BORING/TEST/GRNDTST.XML"),
            QStringLiteral(
                "<GRNDTEST><試験情報><フォルダ名>SIT01</フォルダ名><位置情報><経度>139.75</経度><緯度>35.0000125</緯度>"
                "<測地系>01</測地系></位置情報><各種試験情報><電子データシートのファイル名>TS1.XML"
                "</電子データシートのファイル名><データシート交換用データのファイル名>O.XML"
                "</データシート交換用データのファイル名><試料供試体写真情報><デジタル試料供試体写真ファイル名>P.JPG"
                "</デジタル試料供試体写真ファイル名></試料供試体写真情報></各種試験情報></試験情報></GRNDTEST>"));
    CImportXMLBORING_GTST first;
    first.SetStandardType(1);
    ASSERT_TRUE(Read(first, older));
    // 139.75 is 139 degrees 45 minutes. The fraction of 35.0000125 is 0.045 seconds, and the
    // latitude has two degree digits here, where the management file's has three.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT TestType, Longitude, Latitude, Land FROM tBORING_GTST")),
              QStringList{QStringLiteral("3|1394500.0000|350000.0450|")});
    // In this edition the exchange file already lies below ORG on the medium, so source and target
    // differ only by the test folder. P.JPG is named in the XML but not listed.
    EXPECT_EQ(Entries(first.Files()),
              (QStringList{task + QStringLiteral("/BORING/TEST/TS1.XML <- /BORING/TEST/SIT01/TS1.XML"),
                           task + QStringLiteral("/BORING/TEST/ORG/O.XML <- /BORING/TEST/SIT01/ORG/O.XML")}));
}

TEST_F(GeologyTest, CorePhotographsAndOtherFiles) {
    // A capital R at the start gives 2; C and a small r both give 1, so the check minds case.
    EXPECT_EQ(CImportXMLBORING_PIC::PictureType(QStringLiteral("C0001.JPG")), 1);
    EXPECT_EQ(CImportXMLBORING_PIC::PictureType(QStringLiteral("R0001.JPG")), 2);
    EXPECT_EQ(CImportXMLBORING_PIC::PictureType(QStringLiteral("r0001.JPG")), 1);
    QString entries;
    // Serials chosen for the conversion to a whole number: a plain one, two halves, one with
    // trailing text and one that is no number. Each also goes into the file name, so a row can be
    // traced to its input.
    for (const char* no : {"12", "3.5", "2.5", "7a", "x"})
        entries += QStringLiteral("<デジタルコア写真情報><写真ファイル名>R%1.JPG</写真ファイル名><ボーリング連番>%1"
                                  "</ボーリング連番></デジタルコア写真情報>")
                       .arg(QLatin1String(no));
    // The empty photograph entry at the end must make no row, while the empty comment must.
    const QString pics = Xml(QStringLiteral("m/BORING/PIC/COREPIC.XML"),
                             QStringLiteral("<COREPICTURE>%1<デジタルコア写真情報/><コメント>a</コメント><コメント/>"
                                            "</COREPICTURE>")
                                 .arg(entries));
    CImportXMLBORING_PIC reader;
    ASSERT_TRUE(Read(reader, pics));
    // Halves round to the even neighbour: 3.5 becomes 4, but 2.5 becomes 2. 7a keeps its leading
    // 7, and x becomes 0 without the row being dropped.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT boringpicid, vno, boringNo, BoringPicType, OutputFileName FROM "
                                        "tBORING_PIC ORDER BY boringpicid")),
              (QStringList{QStringLiteral("1|1|12|2|R12.JPG"), QStringLiteral("2|2|4|2|R3.5.JPG"),
                           QStringLiteral("3|3|2|2|R2.5.JPG"), QStringLiteral("4|4|7|2|R7a.JPG"),
                           QStringLiteral("5|5|0|2|Rx.JPG")}));
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT ID, Comments FROM tBORING_PIC_COMMENTS ORDER BY ID")),
              (QStringList{QStringLiteral("1|a"), QStringLiteral("2|")}));
    // One entry for each named photograph, although none of these files exists on the medium.
    EXPECT_EQ(reader.Files().Count(), 5);

    const QString others =
        Xml(QStringLiteral("m/BORING/OTHRS/OTHRFLS.XML"),
            QStringLiteral("<OTHERFILES><その他電子情報><電子データファイル名>A.CSV</電子データファイル名>"
                           "<電子データファイル内容>表</電子データファイル内容></その他電子情報>"
                           "<その他電子情報><その他コメント>no file</その他コメント></その他電子情報>"
                           "</OTHERFILES>"));
    CImportXMLBORING_OTHRS other;
    ASSERT_TRUE(Read(other, others));
    // The entry with only a comment still gets a row.
    EXPECT_EQ(
        Rows(task, QStringLiteral("SELECT ID, FileName, Naiyo, Comments FROM tBORING_OTHRS_ELECFILES ORDER BY ID")),
        (QStringList{QStringLiteral("1|A.CSV|表|"), QStringLiteral("2|||no file")}));
    // An entry without a file name lists nothing.
    EXPECT_EQ(Entries(other.Files()), QStringList{task + QStringLiteral("/BORING/OTHRS/A.CSV <- /BORING/OTHRS/A.CSV")});
}

// Here the two editions have a reader class each, where the ground-test reader is told the edition
// by SetStandardType.
TEST_F(GeologyTest, ResultListsOfBothEditions) {
    // The empty test entry comes first, so the entry with point P must still get id 1. In the
    // compression section a strain stands between the strengths, to check that the two are
    // numbered apart.
    const QString later =
        Xml(QStringLiteral("m/BORING/TEST/STLIST.XML"),
            QStringLiteral(
                "<SOILTESTLIST><標題情報><調査名>I</調査名><発注機関名称>O</発注機関名称></標題情報>"
                "<試験情報/><試験情報><位置情報><地点名>P</地点名><フォルダ名>BRG0001</フォルダ名>"
                "<経度><経度_度>139</経度_度></経度><ローカル座標><X座標>1.5</X座標></ローカル座標></位置情報>"
                "<試料の状態>乱さない</試料の状態><一般><湿潤密度>1.8</湿潤密度></一般>"
                "<一軸圧縮><一軸圧縮強さ>1</一軸圧縮強さ><一軸圧縮強さ>2</一軸圧縮強さ><破壊ひずみ>3</破壊ひずみ>"
                "<一軸圧縮強さ>4</一軸圧縮強さ></一軸圧縮>"
                "<CBR><CBR試験方法>m</CBR試験方法><CBR試験><平均CBR>9</平均CBR></CBR試験></CBR>"
                "<コーン指数><コーン指数QC>7</コーン指数QC></コーン指数></試験情報>"
                "<試験情報><CBR><CBR試験><膨張比>1</膨張比></CBR試験></CBR></試験情報><コメント/></SOILTESTLIST>"));
    File(QStringLiteral("m/BORING/TEST/STLIST.PDF"));
    CImportXMLBORING_ST2 reader;
    ASSERT_TRUE(Read(reader, later));
    // No element names STLIST.PDF; the reader fills FileName because the document lies beside the
    // XML file.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT INVName, OrderName, FileName FROM tBORING_ST")),
              QStringList{QStringLiteral("I|O|STLIST.PDF")});
    // Longitude1 holds the degree part by itself, not the joined form the other readers store. The
    // second entry has only CBR data and leaves the other columns blank.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT ID, vno, PosName, BRGPath, Longitude1, X, SampleState, Density1, "
                                        "CBRMeasurement FROM tBORING_ST_INFO ORDER BY ID")),
              (QStringList{QStringLiteral("1|1|P|BRG0001|139|1.5|乱さない|1.8|m"), QStringLiteral("2|2|||||||")}));
    // The strengths 1, 2 and 4 are numbered 1 to 3; the strain of 3 goes to its own table and
    // leaves no gap.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT infoid, TestValue, vno FROM tBORING_ST_INFOPRESS ORDER BY vno")),
              (QStringList{QStringLiteral("1|1|1"), QStringLiteral("1|2|2"), QStringLiteral("1|4|3")}));
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT infoid, TestValue, vno FROM tBORING_ST_INFODISTOR")),
              QStringList{QStringLiteral("1|3|1")});
    // Here vno runs on over the whole file: the first CBR row of entry 2 gets 2, not 1. Code that
    // expects numbering by entry would misread this table.
    EXPECT_EQ(
        Rows(task, QStringLiteral("SELECT infoid, CBRAverage, ExpandRatio, vno FROM tBORING_ST_INFOCBR ORDER BY vno")),
        (QStringList{QStringLiteral("1|9||1"), QStringLiteral("2||1|2")}));
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT CornValue FROM tBORING_ST_INFOCORN")),
              QStringList{QStringLiteral("7")});

    // 1.00 into an emptied list: its own names, no document file.
    for (const char* t : {"tBORING_ST", "tBORING_ST_INFO"})
        db.Execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    const QString older =
        Xml(QStringLiteral("n/BORING/TEST/STLIST.XML"),
            QStringLiteral(
                "<SOILTESTLIST><標題情報><調査名>I</調査名><発注機関名称>O</発注機関名称></標題情報>"
                "<試験情報><地点情報><地点情報_地点名>P</地点情報_地点名></地点情報><土質試験結果>"
                "<土質試験結果_一軸圧縮強さ2>5</土質試験結果_一軸圧縮強さ2></土質試験結果></試験情報></SOILTESTLIST>"));
    File(QStringLiteral("n/BORING/TEST/STLIST.PDF"));
    CImportXMLBORING_ST first;
    ASSERT_TRUE(Read(first, older));
    // The file has an ordering body and a STLIST.PDF beside it, yet for 1.00 both columns stay
    // blank.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT INVName, OrderName, FileName FROM tBORING_ST")),
              QStringList{QStringLiteral("I||")});
    // In this edition the second strength has a column of its own in the entry's row, where the
    // later one writes a row for each strength.
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT PosName, APress2 FROM tBORING_ST_INFO")),
              QStringList{QStringLiteral("P|5")});
}

// The link targets really exist and hold well-formed files, so only the check on where a folder
// leads can make them count as missing.
TEST_F(GeologyTest, FoldersThatLeadOffTheMediumCountAsMissing) {
    const QString file = BoringXml(QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("1.40"), QString());
    Xml(QStringLiteral("elsewhere/DATA/BED0001.XML"),
        QStringLiteral(
            "<ボーリング情報><標題情報><調査基本情報><調査名>x</調査名></調査基本情報></標題情報></ボーリング情報>"));
    // Asserted, because without the link the folder would simply be absent and the test would pass
    // without trying anything.
    ASSERT_TRUE(QFile::link(temp + QStringLiteral("/elsewhere/DATA"), temp + QStringLiteral("/m/BORING/DATA")));
    Xml(QStringLiteral("elsewhere/PIC/COREPIC.XML"),
        QStringLiteral(
            "<COREPICTURE><デジタルコア写真情報><写真ファイル名>C.JPG</写真ファイル名></デジタルコア写真情報>"
            "</COREPICTURE>"));
    ASSERT_TRUE(QFile::link(temp + QStringLiteral("/elsewhere/PIC"), temp + QStringLiteral("/m/BORING/PIC")));
    CImportXMLBORING reader;
    reader.SetBoringOnly(true);
    ASSERT_TRUE(Read(reader, file));
    EXPECT_TRUE(Rows(task, QStringLiteral("SELECT * FROM tBORING_DATA_A")).isEmpty());
    EXPECT_TRUE(Rows(task, QStringLiteral("SELECT * FROM tBORING_PIC")).isEmpty());
    // The message is the same as for a file that is not there, although COREPIC.XML could be
    // opened through the link.
    EXPECT_TRUE(Texts(reader.ErrorLogs())
                    .contains(QStringLiteral("コア写真管理ファイル[COREPIC.XML]は見つかりませんでした。")));
}
