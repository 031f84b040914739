// The work record's load and save without windows: round trips of both editions, child rows
// renumbered, route lists, quotes, reserve lines, and what each editor keeps of the other's data.
#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/records/WorkRecord.h"
#include "platform/base/ErrObject.h"
#include "tests/manageinfo/MiTestEnv.h"
#include "tests/support/TestSupport.h"

using namespace DvMNINF2;

namespace {

// Loads and saves work records against a real task file and compares the result with the tables
// themselves. SetUp opens the task, Loaded fills a record for one edition, the test changes it and
// SaveWorkRecord writes it back. Table then reads the stored rows past the library, closing the
// task for the query and opening it again. Tests that alter the file by SQL do so before loading
// or close the task around the change.
class RecordTest : public MiTest {
protected:
    void SetUp() override {
        MiTest::SetUp();
        mdlDv1DB::InitDatabaseEngine();
        ASSERT_TRUE(mdlDv1DB::OpenTaskFile(TaskDb()));
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
    // load the test therefore goes on with an incomplete record.
    WorkRecord Loaded(WorkRecord::Edition edition) {
        WorkRecord record(edition);
        EXPECT_TRUE(LoadWorkRecord(record, 4));
        return record;
    }
    // Returns one string per row with the columns joined by "|". The task is open afterwards, even
    // if it was closed before the call.
    QStringList Table(const QString& sql) {
        mdlDv1DB::CloseTask();
        const QStringList rows = Rows(TaskDb(), sql);
        EXPECT_TRUE(mdlDv1DB::OpenTaskFile(TaskDb()));
        return rows;
    }
};

}  // namespace

TEST_F(RecordTest, ANewTaskShowsItsDefaultsAndOkAddsTheRow) {
    WorkRecord record = Loaded(WorkRecord::Edition::Newer);
    EXPECT_EQ(record.GyomuNo, "0");
    EXPECT_EQ(record.CompCode, "0");
    EXPECT_EQ(record.GyomuBegin, QDate::currentDate());
    EXPECT_EQ(record.GyomuNaiyo, 0);
    EXPECT_EQ(record.addresses.size(), kAddressRows);
    EXPECT_EQ(record.bunyaCodes.size(), kBunyaRows);
    EXPECT_TRUE(record.roads.isEmpty());
    record.GyomuNo.clear();
    record.CompCode.clear();
    ASSERT_TRUE(SaveWorkRecord(record));
    // The cleared number and company code are stored as 0, not as empty text, and the GyomuNaiyo
    // of 0 becomes 1 in the table.
    EXPECT_EQ(Table("SELECT GyomuNo, CompCode, GyomuNaiyo FROM tGYOMU"), QStringList{"0|0|1"});
}

TEST_F(RecordTest, TheNewerRecordRoundTrips) {
    WorkRecord record = Loaded(WorkRecord::Edition::Newer);
    record.TecrisVersion = "4.1";
    record.GyomuNo = "12345678901";
    record.GyomuName = "O'Hara's 業務";
    record.GyomuBegin = QDate(2004, 6, 1);
    record.GyomuEnd = QDate(2005, 3, 31);
    record.Land = "01";
    // The order is west, east, north, south. Parts are padded when stored: -5, 3, 7 becomes -005,
    // 03, 07 and so "-0050307", and 35, 40, 0 becomes "0354000". Four empty sides stay empty
    // instead of turning into zeros.
    record.boundary = {{"-5", "3", "7"}, {"9999", "99", "99"}, {"35", "40", "0"}, {"", "", ""}};
    record.OrderCode = "12345678";
    record.GyomuNaiyo = 2;
    // Rows that are empty or hold only blanks are not stored, and the others are numbered without
    // gaps: the second and fourth entries get ID and vno 1 and 2. An address with a code but no
    // name is kept.
    record.addresses = {{"", ""}, {"13101", "千代田区'"}, {"  ", "  "}, {"13102", ""}};
    RoadRecord first;
    first.RosenCode = "12003";
    first.Rosen = "利根川";
    first.RoadDivision = "1";
    first.KasenCodes = {"8100000001", "", "8100000002"};
    first.LRCodes = {"1", "02"};
    first.Sokuten = {{"12", "5", "13", ""}, {}};
    first.Kyorihyo = {{"1", "2", "3", "4"}};
    RoadRecord second;
    second.Rosen = "二本目";
    record.roads = {first, second};
    record.bunyaCodes = {"", "1234567", "", "7654321"};
    record.keywords = {"橋梁", "", "", "", "", "護岸"};
    record.reserve = "abc\r\nd\r\nefg";
    ASSERT_TRUE(SaveWorkRecord(record));

    // The first route's station and distance entries are also written to the place fields of
    // tGYOMU, padded there to 0012, 005, 0013 and 001, 004. The route's own child table keeps the
    // 12 as typed.
    EXPECT_EQ(Table("SELECT PlaceDW, PlaceDE, PlaceDN, PlaceDS, PlacePSn, PlacePSm, PlacePEn, PlacePEm, PlaceMSn, "
                    "PlaceMEm FROM tGYOMU"),
              QStringList{"-0050307|99999999|0354000||0012|005|0013||001|004"});
    EXPECT_EQ(Table("SELECT ID, AddrCode, Addr, vno FROM tGYOMU_ADDR ORDER BY vno"),
              (QStringList{"1|13101|千代田区'|1", "2|13102||2"}));
    EXPECT_EQ(Table("SELECT KasenCodeID, RosenID, KasenCode, vno FROM tGYOMU_ROSENINFO_KASENCODE ORDER BY KasenCodeID"),
              (QStringList{"1|1|8100000001|1", "2|1|8100000002|2"}));
    // Codes are padded to two digits, so the "1" entered is stored as 01.
    EXPECT_EQ(Table("SELECT LRCodeID, RosenID, LRCode, vno FROM tGYOMU_ROSENINFO_LRCODE"),
              (QStringList{"1|1|01|1", "2|1|02|2"}));
    EXPECT_EQ(Table("SELECT RosenID, PlacePSn, vno FROM tGYOMU_ROSENINFO_SOKUTEN"), QStringList{"1|12|1"});
    EXPECT_EQ(Table("SELECT ID, Reserve, vno FROM tGYOMU_RESERVE ORDER BY vno"),
              (QStringList{"1|abc|1", "2|d|2", "3|efg|3"}));

    WorkRecord back = Loaded(WorkRecord::Edition::Newer);
    EXPECT_EQ(back.TecrisVersion, "4.1");
    EXPECT_EQ(back.GyomuName, "O'Hara's 業務");
    EXPECT_EQ(back.GyomuBegin, QDate(2004, 6, 1));
    EXPECT_EQ(back.Land, "01");
    EXPECT_EQ(back.boundary.west, (EditorKit::Dms{"-005", "03", "07"}));
    EXPECT_EQ(back.boundary.east, (EditorKit::Dms{"9999", "99", "99"}));
    EXPECT_EQ(back.GyomuNaiyo, 2);
    EXPECT_EQ(back.addresses.size(), 4);  // two read, then the grid's two empty rows
    ASSERT_EQ(back.roads.size(), 2);
    EXPECT_EQ(back.roads[0].KasenCodes, (QStringList{"8100000001", "8100000002"}));
    EXPECT_EQ(back.roads[0].LRCodes, (QStringList{"01", "02"}));
    // The empty second entry was not stored, so one comes back.
    EXPECT_EQ(back.roads[0].Sokuten, (QList<StationEntry>{{"12", "5", "13", ""}}));
    EXPECT_EQ(back.roads[1].Rosen, "二本目");
    EXPECT_EQ(back.roads[1].KasenCodes, QStringList{QString()});  // nothing stored: one empty entry
    // Gaps close on the way through the tables, and the list is filled up with empty entries to
    // the length the grid shows: three here, five for the keywords.
    EXPECT_EQ(back.bunyaCodes, (QStringList{"1234567", "7654321", ""}));
    EXPECT_EQ(back.keywords, (QStringList{"橋梁", "護岸", "", "", ""}));
    // Each stored line gets a line end on loading, so the text comes back with one more than was
    // entered.
    EXPECT_EQ(back.reserve, "abc\r\nd\r\nefg\r\n");

    // A second save replaces the child rows: the ids stay 1, 2, ...
    back.reserve = "a\r\n\r\nb";
    ASSERT_TRUE(SaveWorkRecord(back));
    // The empty line in the middle is not stored, and the third row of the first save is gone.
    EXPECT_EQ(Table("SELECT ID, Reserve FROM tGYOMU_RESERVE ORDER BY vno"), (QStringList{"1|a", "2|b"}));
    EXPECT_EQ(Table("SELECT ID FROM tGYOMU_ADDR ORDER BY ID"), (QStringList{"1", "2"}));
}

TEST_F(RecordTest, TheOlderEditorKeepsWhatOnlyTheNewerShows) {
    Exec(TaskDb(), "INSERT INTO tGYOMU (ID, GyomuNo, PlaceDW, TecrisVersion, Land, GyomuBegin) "
                   "VALUES (0, '1', '-1393015', '4.0', '01', '2004ab01')");
    Exec(TaskDb(), "INSERT INTO tGYOMU_ROSEN (id, RosenCode, Rosen, RoadDivision, vno) VALUES "
                   "(1, 'A', '甲', '2', 1), (2, 'B', '乙', '3', 2)");
    Exec(TaskDb(), "INSERT INTO tGYOMU_BUNYACODE (ID, BunyaCode, vno) VALUES (1, 'c1', 1), (2, 'c2', 2), "
                   "(3, 'c3', 3), (4, 'c4', 4)");
    // The newer edition's values and a fourth code are in the file, but the older editor has no
    // place for them; its save must leave them as they are.
    WorkRecord older = Loaded(WorkRecord::Edition::Older);
    EXPECT_EQ(older.GyomuBegin, QDate::currentDate());  // no calendar date: today, no failure
    EXPECT_EQ(older.bunyaCodes, (QStringList{"c1", "c2", "c3"}));
    // "-1393015" is cut into 3, 2 and 2 characters, which leaves out the final 5. Writing the
    // boxes back would lose it, so an untouched boundary keeps its stored text.
    EXPECT_EQ(older.boundary.west, (EditorKit::Dms{"-13", "93", "01"}));
    older.routes[1].text = "乙'";
    ASSERT_TRUE(SaveWorkRecord(older));
    EXPECT_EQ(Table("SELECT TecrisVersion, Land, PlaceDW FROM tGYOMU"), QStringList{"4.0|01|-1393015"});
    // The untouched route keeps its RoadDivision of 2. The route whose text changed loses its 3,
    // since that belonged to the former route.
    EXPECT_EQ(Table("SELECT id, Rosen, RoadDivision FROM tGYOMU_ROSEN ORDER BY id"), (QStringList{"1|甲|2", "2|乙'|"}));
    EXPECT_EQ(Table("SELECT BunyaCode FROM tGYOMU_BUNYACODE ORDER BY vno"), (QStringList{"c1", "c2", "c3", "c4"}));
    // A changed boundary is written from the boxes.
    older.boundary.west = {"1", "2", ""};
    ASSERT_TRUE(SaveWorkRecord(older));
    // Padded from the boxes: 1 to 001, 2 to 02 and the empty seconds to 00.
    EXPECT_EQ(Table("SELECT PlaceDW FROM tGYOMU"), QStringList{"0010200"});
}

TEST_F(RecordTest, TheNewerEditorTakesTheOlderPlaceFieldsIntoItsFirstRoute) {
    Exec(TaskDb(), "INSERT INTO tGYOMU (ID, PlacePSn, PlacePSm, PlaceMSn) VALUES (0, '0012', '005', '001')");
    Exec(TaskDb(), "INSERT INTO tGYOMU_ROSEN (id, Rosen, vno) VALUES (1, '甲', 1)");
    WorkRecord newer = Loaded(WorkRecord::Edition::Newer);
    ASSERT_EQ(newer.roads.size(), 1);
    // The stored fields are taken over with their zeros, and missing parts become empty text.
    EXPECT_EQ(newer.roads[0].Sokuten.first(), (StationEntry{"0012", "005", "", ""}));
    EXPECT_EQ(newer.roads[0].Kyorihyo.first(), (StationEntry{"001", "", "", ""}));
    ASSERT_TRUE(SaveWorkRecord(newer));
    EXPECT_EQ(Table("SELECT PlacePSn, PlacePSm, PlaceMSn FROM tGYOMU"), QStringList{"0012|005|001"});
}

TEST_F(RecordTest, ASaveFailsWithoutATaskOrAfterAnIncompleteLoad) {
    WorkRecord record = Loaded(WorkRecord::Edition::Newer);
    mdlDv1DB::CloseTask();
    EXPECT_FALSE(SaveWorkRecord(record));
    ASSERT_TRUE(mdlDv1DB::OpenTaskFile(TaskDb()));
    // Closed so that the table can be renamed from outside; the following load then fails on the
    // keywords.
    mdlDv1DB::CloseTask();
    Exec(TaskDb(), "ALTER TABLE tGYOMU_KEYWORD RENAME TO tGYOMU_KEYWORD_GONE");
    ASSERT_TRUE(mdlDv1DB::OpenTaskFile(TaskDb()));
    WorkRecord half(WorkRecord::Edition::Newer);
    EXPECT_FALSE(LoadWorkRecord(half, 4));
    EXPECT_EQ(DvTest::ShownMessages().size(), 1);
    half.GyomuName = "x";
    // A save replaces the child rows, so writing a record that was only partly read could wipe out
    // rows it never saw. The refusal holds although a task is open.
    EXPECT_FALSE(SaveWorkRecord(half));
    EXPECT_TRUE(Table("SELECT * FROM tGYOMU").isEmpty());
}

TEST_F(RecordTest, AFailedStatementRollsTheWholeSaveBack) {
    WorkRecord record = Loaded(WorkRecord::Edition::Newer);
    record.GyomuName = "before";
    ASSERT_TRUE(SaveWorkRecord(record));
    mdlDv1DB::CloseTask();
    // Without this table the save fails at the reserve lines. The changed name and the new address
    // must then be undone along with it.
    Exec(TaskDb(), "DROP TABLE tGYOMU_RESERVE");
    ASSERT_TRUE(mdlDv1DB::OpenTaskFile(TaskDb()));
    record.GyomuName = "after";
    record.addresses = {{"1", "x"}};
    EXPECT_FALSE(SaveWorkRecord(record));
    EXPECT_EQ(Table("SELECT GyomuName FROM tGYOMU"), QStringList{"before"});
    EXPECT_TRUE(Table("SELECT * FROM tGYOMU_ADDR").isEmpty());
}
