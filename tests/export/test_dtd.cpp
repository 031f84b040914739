// The DTD of each edition accepts what its writer writes from a task that fills every element (the
// repeatable ones twice) and refuses the same file with an always-written element dropped, two
// siblings swapped or another DTD_version.
#include "tests/export/ExportTestEnv.h"

#include "platform/base/Cp932.h"
#include "platform/dao/Dao.h"
#include "tests/support/TestSupport.h"
#include "xmltools/export/CExportXMLINDEX_D03.h"

#include <QFile>
#include <QDir>
#include <QProcess>

using namespace DvXMLD2;

namespace {

// A business record that fills every element of the index files, lists twice.
void FillGyomu(const QString& db) {
    // The single work record; the lists that hang on it are in tables of their own, filled below.
    Exec(db, QStringLiteral(
                 "INSERT INTO tGYOMU (ID, GyomuNo, GyomuCode, GyomuName, GyomuBegin, GyomuEnd, TecrisVersion, Land, "
                 "PlacePSn, PlacePSm, PlacePEn, PlacePEm, PlaceMSn, PlaceMSm, PlaceMEn, PlaceMEm, PlaceDW, PlaceDE, "
                 "PlaceDN, PlaceDS, ShisetsuName, OrderCode, OrderName, CompName, CompCode, GyomuNaiyo, GyomuGaiyo) "
                 "VALUES (1, 'G1', 'C1', '名称', '20040601', '20050331', '1', '01', '1', '2', '3', '4', '5', '6', "
                 "'7', '8', '1390000', '1400000', '350000', '340000', '施設', '1', '発注', '受注', '2', '1', '概要')"));
    Exec(db, QStringLiteral("INSERT INTO tGYOMU_ADDR (ID, AddrCode, Addr, vno) VALUES (1, '13101', '東京', 1), (2, "
                            "'13102', '大阪', 2)"));
    // Two routes, but the detail rows below all carry RosenID 1: the first route has its nested
    // lists twice and the second has none, so the DTD meets both forms.
    Exec(db, QStringLiteral(
                 "INSERT INTO tGYOMU_ROSEN (id, RosenCode, Rosen, RoadDivision, vno) VALUES (1, 'R1', '路線', '1', 1), "
                 "(2, 'R2', '路線2', '2', 2)"));
    // Each string is the rest of a statement, from the table name on, and gets its INSERT INTO in
    // the loop. The last five rows hold a key and nothing else: they only make their tables
    // non-empty.
    for (const char* t :
         {"tGYOMU_ROSENINFO_KASENCODE (KasenCodeID, RosenID, KasenCode, vno) VALUES (1, 1, 'K1', 1), (2, 1, 'K2', 2)",
          "tGYOMU_ROSENINFO_LRCODE (LRCodeID, RosenID, LRCode, vno) VALUES (1, 1, '1', 1), (2, 1, '2', 2)",
          "tGYOMU_ROSENINFO_SOKUTEN (PlacePID, RosenID, PlacePSn, PlacePSm, PlacePEn, PlacePEm, vno) VALUES "
          "(1, 1, '1', '2', '3', '4', 1), (2, 1, '1', '2', '3', '4', 2)",
          "tGYOMU_ROSENINFO_KYORIHYO (PlaceMID, RosenID, PlaceMSn, PlaceMSm, PlaceMEn, PlaceMEm, vno) VALUES "
          "(1, 1, '1', '2', '3', '4', 1), (2, 1, '1', '2', '3', '4', 2)",
          "tGYOMU_BUNYACODE (ID, BunyaCode, vno) VALUES (1, 'B1', 1), (2, 'B2', 2)",
          "tGYOMU_KEYWORD (ID, Keyword, vno) VALUES (1, 'W1', 1), (2, 'W2', 2)",
          "tGYOMU_RESERVE (ID, Reserve, vno) VALUES (1, 'Y1', 1), (2, 'Y2', 2)", "tREPORT (reportid) VALUES (1)",
          "tREPORT_ORGFILES (ID) VALUES (1)", "tDRAWING (zumenid) VALUES (1)", "tSURVEY_INFO (ID) VALUES (1)",
          "tBORING (boringid) VALUES (1)"})
        Exec(db, QStringLiteral("INSERT INTO ") + QLatin1String(t));
}

}  // namespace

TEST_F(ExportTest, IndexDtdsProveTheirWriters) {
    const QString db = task + QStringLiteral("/design.dt");
    FillGyomu(db);
    struct Case {
        qint32 code;
        const char* file;
        const char* dtd;
        bool older;
    };
    // The code picks the edition and the file name, and older picks the writer class. Code 1 and
    // code 4 both write INDEX_D.XML, but against different DTDs.
    for (const Case& c : {Case{4, "INDEX_D.XML", "INDE_D03.DTD", false}, Case{5, "INDEX_ED.XML", "IND_ED03.DTD", false},
                          Case{1, "INDEX_D.XML", "INDE_D02.DTD", true}}) {
        SCOPED_TRACE(c.dtd);
        // The code is part of the folder name because two cases save a file of the same name,
        // which would otherwise land in one place.
        const QString folder = DvTest::TempDir() + QStringLiteral("/dtd") + QString::number(c.code);
        QDir().mkpath(folder);
        // The 02 writer is held and deleted through a pointer to the 03 class, so it must stay
        // derived from it, and the base needs a virtual destructor.
        std::unique_ptr<CExportXMLINDEX_D03> writer(c.older ? new CExportXMLINDEX_D02 : new CExportXMLINDEX_D03);
        writer->SetStandardType(c.code);
        // The setters are called through member pointers in one braced list, which compiles only
        // while all five have the same signature. They run before CreateXMLDoc, so that the index
        // is built with these parts switched on. get() is needed because unique_ptr has no ->*
        // operator.
        for (auto set :
             {&DocumentWriter::SetExportReport, &DocumentWriter::SetExportDrawing, &DocumentWriter::SetExportPhoto,
              &DocumentWriter::SetExportSurvey, &DocumentWriter::SetExportBoring})
            (writer.get()->*set)(true);
        writer->SetDatabaseFile(db);
        ASSERT_TRUE(writer->CreateXMLDoc());
        ASSERT_TRUE(writer->SaveXMLDoc(folder + QLatin1Char('/') + QLatin1String(c.file)));
        // The element names differ between the editions, so each branch hands over names its own
        // index file holds, with the DTD_version that belongs to them: 02 for the older writer, 03
        // for the other two cases.
        if (c.older)
            ProveDtd(folder, QLatin1String(c.file), QLatin1String(c.dtd), QStringLiteral("設計書コード"),
                     QStringLiteral("ソフトウェア名"), QStringLiteral("バージョン情報"), QStringLiteral("02"));
        else
            ProveDtd(folder, QLatin1String(c.file), QLatin1String(c.dtd), QStringLiteral("適用要領基準"),
                     QStringLiteral("発注者機関コード"), QStringLiteral("発注者機関事務所名"), QStringLiteral("03"));
    }
}
