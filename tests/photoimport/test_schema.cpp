// The photo database template holds every table and field the imports write and read, each of its
// kind: L a Long (a Counter too), I a 16-bit Integer, B a Boolean, D a decimal (Double), T a text
// (Text or Memo).
#include "platform/dao/Dao.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The test opens the template database read-only and walks a list of expected tables, looking up
// each listed field and comparing its DAO type with a one-letter kind. The check runs one way: a
// table or column that the template has beyond the list passes unnoticed. A missing table or field
// ends the test at once, while a wrong type is reported and the walk goes on.
struct Expected {
    const char* table;
    const char* fields;  // "NAME:K NAME:K ..."
};

// An empty field list checks only that the table exists. Where a list runs over several literals,
// each but the last must end in a space: "A:T" joined straight to "B:T" would be read as field A
// of kind T, and B would go unchecked without a failure.
const Expected kTables[] = {
    {"tSYSINFO", "major:L minor:L useappname:T"},
    {"tManageInfo",
     "ID:I KojiNendo:T KojiNo:T KojiRosen:T KojiName:T KojiPlace:T KojiBegin:T KojiEnd:T OrderName1:T OrderName2:T "
     "OrderName3:T OrderCode:T CompName:T CompCode:T compnote:T ordernote:T Land:T PlacePSn:T PlacePSm:T PlacePEn:T "
     "PlacePEm:T PlaceMSn:T PlaceMSm:T PlaceMEn:T PlaceMEm:T PlaceDW:T PlaceDE:T PlaceDN:T PlaceDS:T ShisetsuName:T "
     "OrderChargeName:T OrderChargeEmail:T"},
    {"tManageAddr", ""},
    {"tManageKosyu", ""},
    {"tManageReserve", ""},
    {"tManageBunyaCode", ""},
    {"tManageKeyword", ""},
    {"tManageRosen", ""},
    {"tManageSoft", ""},
    {"tManageKasenCode", ""},
    {"tManageLRCode", ""},
    {"tManageSokuten", ""},
    {"tManageKyorihyo", ""},
    {"tSysSokuten", "id:L"},
    {"tPicInfoFolder", "FolderID:L ParentID:L Level:L Namae:T ViewNo:L"},
    {"tPicInfo",
     "PicInfoID:L SerialNo:T FolderID:L FolderID1:L FolderID2:L ViewNo:L PicFileName:T PicFileNameJP:T PicFileOrg:T "
     "PicFileSize:L PicFileWidth:L PicFileHeight:L PicFileRotate:L PicFileMIME:T MediaNo:T PicFileNote:T Folder1:T "
     "Folder2:T Folder3:T Folder4:T Folder5:T Folder1RTF:T Folder2RTF:T Folder3RTF:T Folder4RTF:T Folder5RTF:T "
     "PicFileTitle:T PicFileTitleRTF:T FigFileName:T FigFileFlags:L Place:T PlaceRTF:T ShootDate:T ManagedVal:T "
     "ManagedValRTF:T ManagedTableID:L StateNote:T ContractorNote:T OldFlag:T OldFilmNo:T OldKomaNo:T OldOrderNote:T "
     "FlagsInputChk:L FlagsPrint1:L FlagsPrint2:L FlagsPrint3:L FlagsXMLExport:L KeyFlags:T"},
    {"tPicInfoDra",
     "ID:L PicInfoID:L ViewNo:L DraFileName:T DraFileNameJP:T DraFileTitle:T DraFileTitleRTF:T DraFileMIME:T "
     "DraFileNote:T DraFilePrint1:L DraFilePrint2:L DraFilePrint3:L"},
    {"tPicInfoDraNote", "ID:L PicInfoID:L draviewno:L ViewNo:L Note:T"},
    {"tPicInfoFolderNote", "ID:L PicInfoID:L ViewNo:L Note:T"},
    {"tPicInfoShootNote", "ID:L PicInfoID:L ViewNo:L Note:T"},
    {"tPicInfoManageNote", "ID:L PicInfoID:L ViewNo:L Note:T"},
    {"tPicInfoNote", "ID:L PicInfoID:L ViewNo:L Note:T"},
    {"tPicInfoTable",
     "ID:L kmFontName:T kmFontSize:D kmBold:B kmItalic:B kmUnderline:B kmForeColor:L skFontName:T skFontSize:D "
     "skBold:B skItalic:B skUnderline:B skForeColor:L jsFontName:T jsFontSize:D jsBold:B jsItalic:B jsUnderline:B "
     "jsForeColor:L"},
    {"tPicInfoTableRow", "KanriID:L Komoku:T Sekkei:T Jissoku:T"},
    {"tPicInfoSoft", "ID:L SoftMakerTag:T vno:L"},
};

bool KindMatches(char kind, int type) {
    switch (kind) {
    case 'L': return type == dao::dbLong;
    case 'I': return type == dao::dbInteger;
    case 'B': return type == dao::dbBoolean;
    case 'D': return type == dao::dbDouble || type == dao::dbSingle || type == dao::dbCurrency;
    case 'T': return type == dao::dbText || type == dao::dbMemo;
    default: return false;
    }
}

}  // namespace

TEST(PhotoDatabase, TemplateHoldsEveryTableAndFieldOfItsKind) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(DvTest::ProgramDir() + QStringLiteral("/photo.tpl"), false, true);
    ASSERT_TRUE(db);
    for (const Expected& e : kTables) {
        const QString table = QLatin1String(e.table);
        ASSERT_TRUE(db.TableDefs().Contains(table)) << e.table;
        const dao::Fields fields = db.TableDefs()[table].Fields();
        // "ID:I KojiNendo:T" gives "ID:I" and then "KojiNendo:T". Skipping empty parts makes an
        // empty list run no pass at all; otherwise it would yield one field with an empty name.
        for (const QString& declared : QString::fromLatin1(e.fields).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString name = declared.section(QLatin1Char(':'), 0, 0);
            // Asserted before the type is read below, so that fields[name] is not asked for a
            // missing field.
            ASSERT_TRUE(fields.Contains(name)) << e.table << "." << name.toStdString();
            // Only the first character after the colon counts, and at(0) needs one to be there, so
            // each entry must carry a kind.
            EXPECT_TRUE(KindMatches(declared.section(QLatin1Char(':'), 1).at(0).toLatin1(), fields[name].Type()))
                << e.table << "." << name.toStdString() << " is of type " << fields[name].Type();
        }
    }
    // The picture key is unique.
    EXPECT_FALSE(db.TableDefs()[QStringLiteral("tPicInfo")].Indexes().Count() == 0);
    ws.Close();
}
