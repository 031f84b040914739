// The index writers: their element trees from the task's business record, the medium elements and
// the lines before the tree.
#include "tests/export/ExportTestEnv.h"

#include "platform/base/Cp932.h"
#include "platform/dao/Dao.h"
#include "tests/support/TestSupport.h"
#include "xmltools/export/CExportXMLBORING.h"
#include "xmltools/export/CExportXMLDRAWING_03.h"
#include "xmltools/export/CExportXMLINDEX_D03.h"
#include "xmltools/export/CExportXMLPHOTO_03.h"

#include <QFile>

#include <memory>

using namespace DvXMLD2;

namespace {

QString ReadCp932(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return Cp932::Decode(file.readAll());
}

}  // namespace

TEST_F(ExportTest, IndexOfAnEmptyTaskHoldsItsFirstSectionAndOneReserve) {
    CExportXMLINDEX_D03 writer;
    writer.SetStandardType(4);
    writer.SetDatabaseFile(task + QStringLiteral("/design.dt"));
    ASSERT_TRUE(writer.CreateXMLDoc());
    writer.SetNeedMediaCount(3);
    writer.SetMediaNo(2);
    const QString path = DvTest::TempDir() + QStringLiteral("/INDEX_D.XML");
    ASSERT_TRUE(writer.SaveXMLDoc(path));
    EXPECT_EQ(ReadCp932(path), QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n"
                                              "<!DOCTYPE gyomudata SYSTEM \"INDE_D03.DTD\">\r\n"
                                              "<gyomudata DTD_version=\"03\">\r\n"
                                              " <基礎情報>\r\n"
                                              "  <メディア番号>2</メディア番号>\r\n"
                                              "  <メディア総枚数>3</メディア総枚数>\r\n"
                                              "  <適用要領基準>土木200406-01</適用要領基準>\r\n"
                                              " </基礎情報>\r\n"
                                              " <予備></予備>\r\n"
                                              "</gyomudata>\r\n"));

    CExportXMLINDEX_D03 missing;
    missing.SetDatabaseFile(task + QStringLiteral("/nothing.dt"));
    EXPECT_FALSE(missing.CreateXMLDoc());
    EXPECT_FALSE(missing.SaveXMLDoc(path));
}

TEST_F(ExportTest, IndexWritesTheBusinessRecord) {
    const QString db = task + QStringLiteral("/design.dt");
    Exec(db,
         QStringLiteral("INSERT INTO tGYOMU (ID, GyomuNo, GyomuName, GyomuBegin, GyomuEnd, Land, OrderCode, CompName) "
                        "VALUES (1, 'G1', '業務<A>', '20040631', '2005-01-10', '01', 'O1', '会社')"));
    Exec(db, QStringLiteral("INSERT INTO tGYOMU_ADDR (ID, AddrCode, Addr, vno) VALUES (1, '13101', '', 1), (2, '', "
                            "'東京', 2), (3, '13102', '', 3)"));
    Exec(db, QStringLiteral(
                 "INSERT INTO tGYOMU_ROSEN (id, RosenCode, Rosen, vno) VALUES (7, '', '', 1), (8, 'R8', '', 2)"));
    Exec(db, QStringLiteral("INSERT INTO tGYOMU_ROSENINFO_SOKUTEN (PlacePID, RosenID, PlacePSn, vno) VALUES (1, 8, '', "
                            "1), (2, 8, '5', 2)"));
    Exec(db, QStringLiteral("INSERT INTO tREPORT (reportid, ReportName, vno) VALUES (1, 'R', 1)"));
    Exec(db, QStringLiteral("INSERT INTO tREPORT_ORGFILES (ID, reportid, FileName, vno) VALUES (1, 1, 'a.docx', 1)"));
    CExportXMLINDEX_D03 writer;
    writer.SetStandardType(5);
    writer.SetExportReport(true);
    writer.SetExportStyleSheet(true);
    writer.SetDatabaseFile(db);
    ASSERT_TRUE(writer.CreateXMLDoc());
    const QString path = DvTest::TempDir() + QStringLiteral("/INDEX_ED.XML");
    ASSERT_TRUE(writer.SaveXMLDoc(path));
    const QString text = ReadCp932(path);
    EXPECT_TRUE(text.contains(QStringLiteral("<!DOCTYPE gyomudata SYSTEM \"IND_ED03.DTD\">\r\n"
                                             "<?xml-stylesheet type=\"text/xsl\" href=\"INDEX_ED.XSL\"?>")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("<適用要領基準>電通200406-01</適用要領基準>\r\n"
                       "  <報告書フォルダ名>REPORT</報告書フォルダ名>\r\n"
                       "  <報告書オリジナルファイルフォルダ名>REPORT/ORG</報告書オリジナルファイルフォルダ名>\r\n"
                       " </基礎情報>")))
        << "an original of four extension letters is delivered";
    EXPECT_TRUE(text.contains(QStringLiteral("<業務名称>業務&lt;A&gt;</業務名称>")));
    // Codes in rows 1 and 3, one address in row 2: one group holding all of them.
    EXPECT_TRUE(text.contains(
        QStringLiteral("  <住所情報>\r\n   <住所コード>13101</住所コード>\r\n   <住所コード>13102</住所コード>\r\n"
                       "   <住所>東京</住所>\r\n  </住所情報>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<履行期間-着手>2004-07-01</履行期間-着手>")))
        << "the 31st of June carries";
    EXPECT_TRUE(text.contains(QStringLiteral("<履行期間-完了>2005-01-10</履行期間-完了>")));
    EXPECT_EQ(text.count(QStringLiteral("<水系-路線情報>")), 1) << "the empty route is left out";
    EXPECT_EQ(text.count(QStringLiteral("<測点情報>")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("<起点側測点-n>5</起点側測点-n>\r\n    <起点側測点-m></起点側測点-m>")));
}

// The originals' folder is named only when the report writer delivers an original: rows it leaves out
// (no report, a name the medium cannot carry) name nothing.
TEST_F(ExportTest, IndexNamesTheOriginalsFolderOnlyForADeliveredOriginal) {
    const QString db = task + QStringLiteral("/design.dt");
    const struct {
        const char* name;
        const char* originals;  // rows of tREPORT_ORGFILES (ID, reportid, FileName, vno); report 1 exists
        bool named;
    } cases[] = {
        {"no original", "", false},
        {"an original of no report", "(1, 9, 'a.docx', 1)", false},
        {"names the medium cannot carry", "(1, 1, 'memo', 1), (2, 1, '../a.doc', 2), (3, 1, '', 3)", false},
        {"one of four extension letters among them", "(1, 1, 'memo', 1), (2, 1, 'b.xlsx', 2)", true},
    };
    Exec(db, QStringLiteral("INSERT INTO tREPORT (reportid, ReportName, vno) VALUES (1, 'R', 1)"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(db, QStringLiteral("DELETE FROM tREPORT_ORGFILES"));
        if (*c.originals)
            Exec(db, QStringLiteral("INSERT INTO tREPORT_ORGFILES (ID, reportid, FileName, vno) VALUES ") +
                         QString::fromUtf8(c.originals));
        CExportXMLINDEX_D03 writer;
        writer.SetStandardType(4);
        writer.SetExportReport(true);
        writer.SetDatabaseFile(db);
        ASSERT_TRUE(writer.CreateXMLDoc());
        const QString path = DvTest::TempDir() + QStringLiteral("/INDEX_D.XML");
        ASSERT_TRUE(writer.SaveXMLDoc(path));
        EXPECT_EQ(ReadCp932(path).contains(QStringLiteral("<報告書オリジナルファイルフォルダ名>")), c.named);
    }
}

// The survey folder is named only when the survey writer writes SURVEY.XML: a class with both a survey
// information and a result. A survey information without a result (or with a result of another class)
// names nothing the medium holds. Both 2004 editions; the older ones name every folder by their DTD.
TEST_F(ExportTest, IndexNamesTheSurveyFolderOnlyWhenSurveyXmlIsWritten) {
    const QString db = task + QStringLiteral("/design.dt");
    const struct {
        const char* name;
        const char* results;  // ClassPath of the rows of tSURV_RESULT_INFO; the survey is of 基準点測量
        bool named;
    } cases[] = {
        {"no result", "", false},
        {"a result of another class", "'SUIJUN'", false},
        {"a result of its class", "'KITEN'", true},
    };
    Exec(db, QStringLiteral("INSERT INTO tSURVEY_INFO (ID, Class, class_s, vno) VALUES (1, '基準点測量', '4級', 1)"));
    for (const qint32 code : {4, 5}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(code));
            Exec(db, QStringLiteral("DELETE FROM tSURV_RESULT_INFO"));
            if (*c.results)
                Exec(db, QStringLiteral("INSERT INTO tSURV_RESULT_INFO (InfoID, ClassPath, ResultClassPath, vno) "
                                        "VALUES (1, %1, 'DATA', 1)")
                             .arg(QLatin1String(c.results)));
            CExportXMLINDEX_D03 writer;
            writer.SetStandardType(code);
            writer.SetExportSurvey(true);
            writer.SetDatabaseFile(db);
            ASSERT_TRUE(writer.CreateXMLDoc());
            const QString path = DvTest::TempDir() + QStringLiteral("/INDEX.XML");
            ASSERT_TRUE(writer.SaveXMLDoc(path));
            EXPECT_EQ(ReadCp932(path).contains(QStringLiteral("<測量データフォルダ名>SURVEY</測量データフォルダ名>")),
                      c.named);
        }
    }
}

// The drawing, photo and geology folders are named, as the survey folder is, only when their writer
// writes the part's management file: not for a drawing without a delivered name the medium can carry, a
// photo not marked for export or outside the folder tree, a geology list of fewer than two sections. Each
// case is held against the part's writer itself. Both 2004 editions.
TEST_F(ExportTest, IndexNamesAPartsFolderOnlyWhenItsWriterWritesTheManagementFile) {
    enum PartKind {
        Drawing,
        Photo,
        Boring
    };
    struct Case {
        const char* name;
        PartKind part;
        const char* rows;  // INSERT statements, ";"-separated, into the part's database
        qint32 drawingCode = 5;
        bool dataCheck = false;
        bool named = false;
    };
    const char* drawing = "INSERT INTO tDRAWING (zumenid, ZumenName, ZumenFileName, OutputFileName, SubFolder, vno) ";
    const char* folder =
        "INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) VALUES (1, 0, 1, 'F', 1)";
    const char* photo = "INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, FlagsXMLExport) ";
    const Case cases[] = {
        {"a drawing without a delivered name", Drawing, "VALUES (1, '図1', 'a.sfc', '', '', 1)"},
        {"a delivered name without extension", Drawing, "VALUES (1, '図1', 'a.sfc', 'D0GE001Z', '', 1)"},
        {"a sub-folder the medium cannot carry", Drawing, "VALUES (1, '図1', 'a.sfc', 'D0GE001Z.SFC', '../x', 1)"},
        {"the same in the 2003 drawing edition, which has no sub-folders", Drawing,
         "VALUES (1, '図1', 'a.sfc', 'D0GE001Z.SFC', '../x', 1)", 2, false, true},
        {"a drawing without a delivered name in a data check", Drawing, "VALUES (1, '図1', 'a.sfc', '', '', 1)", 5,
         true, true},
        {"a delivered drawing after one without a name", Drawing,
         "VALUES (1, '図1', 'a.sfc', '', '', 1), (2, '図2', 'b.sfc', 'D0GE002Z.SFC', '', 2)", 6, false, true},
        {"a photo not marked for export", Photo, "VALUES (1, '1', 1, 1, 'P0000001.JPG', 0)"},
        {"a marked photo in a folder outside the tree", Photo, "VALUES (1, '1', 9, 1, 'P0000001.JPG', 1)"},
        {"a marked photo", Photo, "VALUES (1, '1', 1, 1, 'P0000001.JPG', 1)", 5, false, true},
        {"one geology comment", Boring, "INSERT INTO tBORING_COMMENTS (ID, Comments, vno) VALUES (1, 'c', 1)"},
        {"two geology comments, one empty", Boring,
         "INSERT INTO tBORING_COMMENTS (ID, Comments, vno) VALUES (1, 'c', 1), (2, '', 2)"},
        {"two geology comments without a boring", Boring,
         "INSERT INTO tBORING_COMMENTS (ID, Comments, vno) VALUES (1, 'c', 1), (2, 'd', 2)", 5, false, true},
        {"a boring", Boring, "INSERT INTO tBORING (boringid, boringName, boringNo, vno) VALUES (1, 'B-1', '1', 1)", 5,
         false, true},
    };
    const QString design = task + QStringLiteral("/design.dt"), photos = task + QStringLiteral("/photo.dt");
    const struct {
        const char* element;
        const char* folder;
    } elements[] = {{"図面フォルダ名", "DRAWING"}, {"写真フォルダ名", "PHOTO"}, {"地質データフォルダ名", "BORING"}};
    for (const qint32 code : {4, 5}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(code));
            for (const char* table : {"tDRAWING", "tBORING", "tBORING_COMMENTS"})
                Exec(design, QStringLiteral("DELETE FROM ") + QLatin1String(table));
            for (const char* table : {"tPicInfo", "tPicInfoFolder"})
                Exec(photos, QStringLiteral("DELETE FROM ") + QLatin1String(table));
            if (c.part == Photo)
                Exec(photos, QLatin1String(folder));
            for (const QString& sql : QString::fromUtf8(c.rows).split(QLatin1Char(';')))
                Exec(c.part == Photo ? photos : design, c.part == Drawing ? QLatin1String(drawing) + sql
                                                        : c.part == Photo ? QLatin1String(photo) + sql
                                                                          : sql);
            // What the part's writer does with the same rows.
            bool written = false;
            if (c.part == Drawing) {
                std::unique_ptr<CExportXMLDRAWING_03> w(c.drawingCode == 2 ? new CExportXMLDRAWING_02
                                                                           : new CExportXMLDRAWING_03);
                w->SetStandardType(c.drawingCode);
                w->SetDataCheck(c.dataCheck);
                w->SetDatabaseFile(design);
                ASSERT_TRUE(w->CreateXMLDoc());
                written = w->ExportXML();
            } else if (c.part == Photo) {
                CExportXMLPHOTO_03 w;
                w.SetStandardType(5);
                w.SetDatabaseFile(photos);
                ASSERT_TRUE(w.CreateXMLDoc());
                written = w.ExportXML();
            } else {
                CExportXMLBORING w;
                w.SetStandardType(2);
                w.SetKojiFile(design);
                ASSERT_TRUE(w.CreateXMLDoc());
                written = w.xmlDocCount() >= GeologyWriter::kWrittenListSections;
            }
            EXPECT_EQ(written, c.named) << "the writer";

            CExportXMLINDEX_D03 writer;
            writer.SetStandardType(code);
            writer.SetDataCheck(c.dataCheck);
            writer.SetExportDrawing(true);
            writer.SetDrawingStandardType(c.drawingCode);
            writer.SetExportPhoto(true);
            writer.SetExportBoring(true);
            writer.SetDatabaseFile(design);
            ASSERT_TRUE(writer.CreateXMLDoc());
            const QString path = DvTest::TempDir() + QStringLiteral("/INDEX.XML");
            ASSERT_TRUE(writer.SaveXMLDoc(path));
            const QString text = ReadCp932(path);
            for (int part = Drawing; part <= Boring; ++part) {
                const QString element =
                    QStringLiteral("<%1>%2</%1>")
                        .arg(QString::fromUtf8(elements[part].element), QLatin1String(elements[part].folder));
                EXPECT_EQ(text.contains(element), part == c.part && c.named) << elements[part].folder;
            }
        }
    }
}

TEST(ExportWriterDates, EightDigitsCarryOthersStay) {
    struct Probe : CExportXMLINDEX_D03 {
        using ExportWriterBase::DeliveryDate;
    };
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"20040631", "2004-07-01"},   {"20040100", "2003-12-31"},
                 {"20041300", "2004-12-31"},   {"20040001", "2003-12-01"},
                 {"2004a631", "2004a631"},     {"00990101", "00990101"},
                 {"2004-06-30", "2004-06-30"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(Probe::DeliveryDate(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST_F(ExportTest, OlderIndexEditionHasFixedFoldersAndTheSoftwareBlock) {
    const QString db = task + QStringLiteral("/design.dt");
    Exec(db, QStringLiteral("INSERT INTO tGYOMU (ID, GyomuNo) VALUES (1, 'G1')"));
    CExportXMLINDEX_D02 writer;
    writer.SetStandardType(1);
    writer.SetDatabaseFile(db);
    ASSERT_TRUE(writer.CreateXMLDoc());
    const QString path = DvTest::TempDir() + QStringLiteral("/INDEX_D.XML");
    ASSERT_TRUE(writer.SaveXMLDoc(path));
    const QString text = ReadCp932(path);
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n"
                       "<!DOCTYPE gyomudata SYSTEM \"INDE_D02.DTD\">\r\n<gyomudata DTD_version=\"02\">")));
    EXPECT_TRUE(text.contains(QStringLiteral("<ソフトウェア名>Tallora Delvane</ソフトウェア名>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<業務対象水系路線名></業務対象水系路線名>")));
    EXPECT_FALSE(text.contains(QStringLiteral("予備")));

    writer.SetStandardType(7);
    ASSERT_TRUE(writer.SaveXMLDoc(path));
    EXPECT_TRUE(ReadCp932(path).startsWith(QStringLiteral("<gyomudata DTD_version=\"02\">")));
}
