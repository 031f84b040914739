// The missing-file scan: one slot of each kind, names with blanks, folders, unknown survey pairs.
#include "tests/commands/CommandsTestEnv.h"

#include "main/search/mdlSearchD.h"

using namespace DvD20;

namespace {
// Turns each result into one line: rule type, kind, id, text, file name and the key of the tree
// node to jump to. The last three go in through a single arg call, so that a percent sign with a
// digit in one of them is not taken for a place marker.
QStringList Lines(const SearchResultsRef& list) {
    QStringList lines;
    for (const auto& e : *list)
        lines << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(e->RuleType())
                     .arg(mdlSearchD::MissingKindText(*e))
                     .arg(e->ID())
                     .arg(e->Text(), e->FileName(), mdlSearchD::MissingJumpKey(*e));
    return lines;
}
}  // namespace

TEST_F(TaskTest, OneMissingFileOfEachKindInScanOrder) {
    // The blanks around the name are cut in the result. Report 1 also has no original file row,
    // which is reported as a second entry with an empty file name, while report 2 has both its
    // files and gives nothing.
    Exec(QStringLiteral("INSERT INTO tREPORT (reportid, reportname, reportfilename) VALUES (1, '報告', ' rep.pdf ')"));
    Exec(QStringLiteral("INSERT INTO tREPORT (reportid, reportname, reportfilename) VALUES (2, '報告2', 'here.pdf')"));
    Touch(QStringLiteral("REPORT/HERE.PDF"));  // found without regard to case
    Exec(QStringLiteral("INSERT INTO tREPORT_ORGFILES (ID, reportid, FileName, vno) VALUES (1, 2, 'org.doc', 1)"));
    Touch(QStringLiteral("REPORT/ORG/org.doc"));
    Exec(QStringLiteral("INSERT INTO tDRAWING (zumenid, ZumenName, ZumenFileName) VALUES (3, '図', 'sub')"));
    Touch(QStringLiteral("DRAWING/sub/x"));  // a folder of that name is no file
    // SUIJUN with DATA is a known pair, so the entry gets its own kind text and the key
    // survey_suijun_data.
    Exec(QStringLiteral("INSERT INTO tSURV_RESULT_INFO (InfoID, ClassPath, ResultClassPath, SurvResultName) "
                        "VALUES (4, 'SUIJUN', 'DATA', '成果')"));
    Exec(QStringLiteral("INSERT INTO tSURV_RESULT_FILES (ID, InfoID, FileName, vno) VALUES (1, 4, 's.dat', 1)"));
    // The lower-case kiten is not recognised as a survey class, so the entry falls back to the
    // general kind text and has no key to jump to. It has no file rows either, hence the empty
    // file name.
    Exec(QStringLiteral("INSERT INTO tSURV_RESULT_INFO (InfoID, ClassPath, ResultClassPath, SurvResultName) "
                        "VALUES (5, 'kiten', 'WORK', '小文字')"));
    // The row has no title, so the file name also serves as the text.
    Exec(QStringLiteral("INSERT INTO tSURVEY_DOC (id, FileName) VALUES (6, '../doc.pdf')"));
    // Of the three holes the first lacks only its PillarSFile, the second only its PillarFile, and
    // the third lacks neither and must not appear.
    Exec(QStringLiteral("INSERT INTO tBORING (boringid, boringNo, boringName, PillarFile, PillarSFile) "
                        "VALUES (1, '1', 'B-1', 'log.pdf', 'dra.pdf')"));
    Exec(QStringLiteral("INSERT INTO tBORING (boringid, boringNo, boringName, PillarFile, PillarSFile) "
                        "VALUES (2, '10', 'B-10', 'log2.pdf', 'dra2.pdf')"));
    Exec(QStringLiteral("INSERT INTO tBORING (boringid, boringNo, boringName, PillarFile, PillarSFile) "
                        "VALUES (3, '9', 'B-9', 'log3.pdf', 'dra3.pdf')"));
    for (const char* f : {"BORING/LOG/log.pdf", "BORING/DRA/dra2.pdf", "BORING/LOG/log3.pdf", "BORING/DRA/dra3.pdf",
                          "BORING/PIC/p1.jpg", "BORING/PIC/p9.jpg"})
        Touch(QString::fromLatin1(f));
    Exec(
        QStringLiteral("INSERT INTO tBORING_PIC (boringpicid, boringNo, PicFileName, vno) VALUES (1, 1, 'p1.jpg', 1)"));
    Exec(
        QStringLiteral("INSERT INTO tBORING_PIC (boringpicid, boringNo, PicFileName, vno) VALUES (2, 9, 'p9.jpg', 1)"));
    // Photos belong to a hole by boringNo. This one is reported with 10, the hole's number, and
    // not with its boringid 2 or the photo's own id 3.
    Exec(QStringLiteral(
        "INSERT INTO tBORING_PIC (boringpicid, boringNo, PicFileName, vno) VALUES (3, 10, 'p10.jpg', 1)"));
    // Test 2 has its data sheet but not the exchange file under ORG, and test 3 the other way
    // round. The entries carry testid, not anyid.
    Exec(QStringLiteral("INSERT INTO tBORING_GTST_ANY (anyid, testid, TestName, TSFileName, ORGFileName) "
                        "VALUES (7, 2, '試験', 'TS000001.pdf', 'TS000001.XML')"));
    Touch(QStringLiteral("BORING/TEST/TS000001.pdf"));
    Exec(QStringLiteral("INSERT INTO tBORING_GTST_ANY (anyid, testid, TestName, TSFileName, ORGFileName) "
                        "VALUES (8, 3, '試験2', 'TS000002.pdf', 'TS000002.XML')"));
    Touch(QStringLiteral("BORING/TEST/ORG/TS000002.XML"));
    Exec(QStringLiteral("INSERT INTO tBORING_OTHRS_ELECFILES (ID, FileName) VALUES (8, 'o.xls')"));

    // The whole list is compared, so order and count matter as well. Holes and tests are gone
    // through row by row, which puts type 8 before 7 and type 11 before 10. The core photo line is
    // written with 10 and turned into 9 by the replace call, so it is type 9 that is expected.
    EXPECT_EQ(Lines(mdlSearchD::ScanMissingFiles()),
              (QStringList{
                  QStringLiteral("1|報告書|1|報告|rep.pdf|report"),
                  QStringLiteral("2|報告書オリジナルファイル|1|報告||dirreport1"),
                  QStringLiteral("3|図面|3|図|sub|drawing"),
                  QStringLiteral("5|水準測量-測量成果|4|成果|s.dat|survey_suijun_data"),
                  QStringLiteral("5|測量成果ファイル|5|小文字||"),
                  QStringLiteral("6|測量-ドキュメント|6|../doc.pdf|../doc.pdf|survey_doc"),
                  QStringLiteral("8|地質-ボーリング簡略柱状図|1|B-1|dra.pdf|dirboring1"),
                  QStringLiteral("7|地質-ボーリング柱状図|2|B-10|log2.pdf|dirboring2"),
                  QStringLiteral("10|地質-コア写真|10|B-10|p10.jpg|corepic10")
                      .replace(QStringLiteral("10|地質-コア"), QStringLiteral("9|地質-コア")),
                  QStringLiteral("11|地質-データシート交換用データ|2|試験|TS000001.XML|dirbrgtest2"),
                  QStringLiteral("10|地質-電子データシート|3|試験2|TS000002.pdf|dirbrgtest3"),
                  QStringLiteral("12|地質-その他の地質調査資料|8|o.xls|o.xls|boring_othrs"),
              }));
}

TEST_F(TaskTest, NothingMissingGivesAnEmptyListAndARefusedTableIsKept) {
    // The error state is kept between scans, so it is cleared first and what is read later belongs
    // to the scans of this test.
    mdlSearchD::ResetQueryErrors();
    EXPECT_EQ(mdlSearchD::ScanMissingFiles()->Count(), 0);
    EXPECT_FALSE(mdlSearchD::HasQueryError());
    Exec(QStringLiteral("INSERT INTO tSURVEY_DOC (id, FileName) VALUES (1, 'a.pdf')"));
    // Without its table the drawing step fails in the middle of the scan, after the reports and
    // before the survey documents.
    Exec(QStringLiteral("DROP TABLE tDRAWING"));
    const SearchResultsRef list = mdlSearchD::ScanMissingFiles();
    EXPECT_EQ(list->Count(), 1);  // the scan goes on past the table it cannot read
    EXPECT_TRUE(mdlSearchD::HasQueryError());
}
