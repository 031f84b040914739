// The construction record's load and save without windows, for both editors: round trips, routes
// renumbered with their child rows, what each editor keeps of the other's data, the mends, the input
// histories, and the CORINS and TECRIS imports with the file dialog and confirmation answered.
#include "common/mdlAppCommon.h"
#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/import/ConfirmRowsDialog.h"
#include "manageinfo/records/KojiImport.h"
#include "manageinfo/records/KojiRecord.h"
#include "platform/base/ErrObject.h"
#include "platform/ui/FileDialogs.h"
#include "tests/manageinfo/MiTestEnv.h"
#include "tests/support/TestSupport.h"

using namespace DvMNINF2;

namespace {

using Edition = KojiRecord::Edition;

// Fixture in which each test drives KojiRecord against a task database that SetUp has just opened.
// Tests seed tables with Exec, load or build a record, save or import, then read the tables back
// with Table. The two dialogs are replaced by static answerers, which outlive a test unless
// TearDown clears them.
class KojiRecordTest : public MiTest {
protected:
    void SetUp() override {
        MiTest::SetUp();
        SetStandards(6, 0);
        mdlDv1DB::InitDatabaseEngine();
        ASSERT_TRUE(mdlDv1DB::OpenTaskFile(TaskDb()));
    }
    // The confirmation answerer holds this, so it has to go before the fixture does; left in
    // place, the next dialog would write into a destroyed object's shown list.
    void TearDown() override {
        FileDialogs::ClearAnswerer();
        ConfirmRowsDialog::SetAnswerer(nullptr);
        MiTest::TearDown();
    }
    // km is the width to which the kilometre figure of the distance posts is zero-padded on save:
    // with 3 a "12" is stored in tKOJI as "012", with 4 a "1" becomes "0001".
    KojiRecord Loaded(Edition edition, int km = 3) {
        KojiRecord record(edition, km);
        EXPECT_TRUE(LoadKojiRecord(record));
        return record;
    }
    // Runs a query on the task file between a close and a reopen, so the read sees what was saved
    // and the test can go on using the open task. Columns come back joined with "|", an empty one
    // leaving nothing between the bars.
    QStringList Table(const QString& sql) {
        mdlDv1DB::CloseTask();
        const QStringList rows = Rows(TaskDb(), sql);
        EXPECT_TRUE(mdlDv1DB::OpenTaskFile(TaskDb()));
        return rows;
    }
    // The file dialog answers path; the confirmation keeps only rows (all when empty), or is cancelled.
    void Answer(const QString& path, const QList<int>& rows = {}, bool ok = true) {
        FileDialogs::SetAnswerer(
            [path](const FileDialogs::Request&, bool) { return path.isEmpty() ? QStringList() : QStringList{path}; });
        // The rows are copied to shown before KeepOnly drops any, so tests can check what was
        // offered as well as what was taken over. Clearing first means shown describes the latest
        // dialog.
        ConfirmRowsDialog::SetAnswerer([this, rows, ok](ConfirmRowsDialog& dialog) {
            shown.clear();
            for (int row = 0; row < dialog.RowCount(); ++row)
                shown << dialog.Data(row);
            if (!rows.isEmpty())
                dialog.KeepOnly(rows);
            return ok;
        });
    }
    // Row texts of the last confirmation, indexed by the kc constants.
    QStringList shown;
};

}  // namespace

TEST_F(KojiRecordTest, ANewTaskShowsThisYearAndTodayAndOkAddsTheRow) {
    KojiRecord record = Loaded(Edition::Newer);
    EXPECT_EQ(record.KojiNendo, QString::number(QDate::currentDate().year()));
    EXPECT_EQ(record.KojiBegin, QDate::currentDate());
    EXPECT_EQ(record.kosyu.size(), kKosyuRows);
    EXPECT_EQ(record.addresses.size(), kKojiAddressRows);
    // The apostrophes check that the name reaches the SQL intact and does not end the string
    // literal early.
    record.KojiName = "O'Brien's 工事";
    ASSERT_TRUE(SaveKojiRecord(record));
    EXPECT_EQ(Table("SELECT KojiName, KojiRosen, PlacePSn FROM tKOJI"), QStringList{"O'Brien's 工事||"});
    // A record without routes must not leave a blank route row behind.
    EXPECT_EQ(Table("SELECT COUNT(*) FROM tKOJI_ROSENINFO"), QStringList{"0"});
}

TEST_F(KojiRecordTest, TheNewerRecordRoundTripsWithRoutesRenumbered) {
    // Coordinates are split from the right: two digits of seconds, two of minutes, and the rest,
    // sign included, is degrees. So "-0253000" gives "-025", "30", "00", and "99999999" gives four
    // digits of degrees without being rejected.
    Exec(TaskDb(), "INSERT INTO tKOJI (ID, KojiBegin, KojiEnd, PlaceDW, PlaceDE, PlaceDN, PlaceDS, CorinsVersion) "
                   "VALUES (1, '20040601', '2004ab01', '1353015', '-0253000', '99999999', '', '6.0')");
    // The ids 3 and 7 leave gaps on purpose. Saving renumbers the routes 1 and 2, and child rows
    // must follow: the LRCODE row of route 7 has to come back with RosenID 2, or it would hang on
    // a route that no longer exists.
    Exec(TaskDb(), "INSERT INTO tKOJI_ROSENINFO (id, Rosen, RoadDivision, vno) VALUES (3, '一', '1', 1), "
                   "(7, '二', '2', 2)");
    Exec(TaskDb(), "INSERT INTO tKOJI_ROSENINFO_LRCODE (LRCodeID, RosenID, LRCode, vno) VALUES (5, 7, '1', 1)");
    Exec(TaskDb(),
         "INSERT INTO tKOJI_ROSENINFO_KYORIHYO (PlaceMID, RosenID, PlaceMSn, PlaceMSm, PlaceMEn, PlaceMEm, "
         "vno) VALUES (1, 3, '12', '5', '', '', 1), (2, 3, '13', '', '', '', 2), (3, 3, '14', '', '', '', 3)");
    KojiRecord record = Loaded(Edition::Newer);
    EXPECT_EQ(record.KojiBegin, QDate(2004, 6, 1));
    EXPECT_EQ(record.KojiEnd, QDate::currentDate());  // not eight digits: today, no failure
    EXPECT_EQ(record.boundary.west, (EditorKit::Dms{"135", "30", "15"}));
    EXPECT_EQ(record.boundary.east, (EditorKit::Dms{"-025", "30", "00"}));
    EXPECT_EQ(record.boundary.north, (EditorKit::Dms{"9999", "99", "99"}));
    ASSERT_EQ(record.roads.size(), 2);
    EXPECT_EQ(record.roads[0].Kyorihyo.size(), 3);
    EXPECT_EQ(record.roads[1].LRCodes, QStringList{"01"});
    // A route with no stored river codes still loads with one blank entry, not an empty list.
    EXPECT_EQ(record.roads[1].KasenCodes, QStringList{QString()});
    // Blank or short parts are padded on save: degrees to three digits, minutes and seconds to
    // two, giving "0050300".
    record.boundary.south = {"5", "3", ""};
    // Row 0 is blank and row 3 holds just spaces, so both are dropped. Row 1 is trimmed and moves
    // up to id 1, vno 1.
    record.kosyu[1] = {"", " 工法 "};
    record.kosyu[3] = {"  ", " "};
    record.roads[0].Sokuten = {{"12", "5", "", ""}};
    record.reserve = "a\r\n\r\nb\r\n";
    ASSERT_TRUE(SaveKojiRecord(record));
    // KojiRosen and the Place columns of tKOJI are taken from the first route and its first rows,
    // padded: "12" and "5" become "0012" and "005". The unreadable end date is replaced in the
    // table by today's date, since the save writes what the load put in its place.
    EXPECT_EQ(Table("SELECT PlaceDW, PlaceDE, PlaceDN, PlaceDS, CorinsVersion, KojiRosen, PlacePSn, PlacePSm, "
                    "PlaceMSn, KojiEnd FROM tKOJI"),
              QStringList{"1353015|-0253000|99999999|0050300|6.0|一|0012|005|012|" +
                          QDate::currentDate().toString("yyyyMMdd")});
    EXPECT_EQ(Table("SELECT id, Rosen, vno FROM tKOJI_ROSENINFO ORDER BY vno"), (QStringList{"1|一|1", "2|二|2"}));
    EXPECT_EQ(Table("SELECT LRCodeID, RosenID, LRCode FROM tKOJI_ROSENINFO_LRCODE"), QStringList{"1|2|01"});
    // The child table keeps "12" as entered; the padding to "012" applies to the copy in tKOJI.
    EXPECT_EQ(Table("SELECT PlaceMID, RosenID, PlaceMSn, vno FROM tKOJI_ROSENINFO_KYORIHYO ORDER BY PlaceMID"),
              (QStringList{"1|1|12|1", "2|1|13|2", "3|1|14|3"}));
    EXPECT_EQ(Table("SELECT id, Kosyu, Koho, vno FROM tKOJI_KOSYU"), QStringList{"1||工法|1"});
    // Reserve text is stored one line per row and the empty line is skipped, so the reload gives
    // "a" and "b", each ended by CRLF.
    EXPECT_EQ(Table("SELECT id, Reserve FROM tKOJI_RESERVE ORDER BY vno"), (QStringList{"1|a", "2|b"}));
    KojiRecord back = Loaded(Edition::Newer);
    EXPECT_EQ(back.reserve, "a\r\nb\r\n");
    EXPECT_EQ(back.roads[0].ID, 1);
}

TEST_F(KojiRecordTest, TheOlderEditorKeepsWhatOnlyTheNewerShows) {
    Exec(TaskDb(), "INSERT INTO tKOJI (ID, KojiRosen, CorinsVersion, Land, PlaceMSn) VALUES (1, '一', '5.0', '01', "
                   "'12')");
    Exec(TaskDb(), "INSERT INTO tKOJI_ROSENINFO (id, Rosen, RoadDivision, vno) VALUES (1, '一', '3', 1), "
                   "(2, '二', '2', 2)");
    Exec(TaskDb(), "INSERT INTO tKOJI_ROSENINFO_SOKUTEN (PlacePID, RosenID, PlacePSn, PlacePSm, PlacePEn, PlacePEm, "
                   "vno) VALUES (1, 1, '0001', '001', '', '', 1), (2, 1, '0002', '', '', '', 2), "
                   "(3, 2, '0003', '', '', '', 1)");
    KojiRecord older = Loaded(Edition::Older, 4);
    EXPECT_EQ(older.KojiRosen, "一");
    EXPECT_EQ(older.places[4], "12");
    older.KojiRosen = "新";
    // Eight flat values: 0 and 1 go to PlacePSn and PlacePSm, 4 and 5 to PlaceMSn and PlaceMSm.
    older.places = {"7", "8", "", "", "1", "2", "", ""};
    ASSERT_TRUE(SaveKojiRecord(older));
    EXPECT_EQ(Table("SELECT KojiRosen, CorinsVersion, Land, PlacePSn, PlacePSm, PlaceMSn FROM tKOJI"),
              QStringList{"新|5.0|01|0007|008|0001"});
    // The older editor edits one route, the first. Its name changes while its RoadDivision stays
    // 3, and route 2 is left as it was.
    EXPECT_EQ(Table("SELECT id, Rosen, RoadDivision FROM tKOJI_ROSENINFO ORDER BY vno"),
              (QStringList{"1|新|3", "2|二|2"}));
    // The first row of route 1 is overwritten in place; its second row and the row of route 2 keep
    // their ids and values.
    EXPECT_EQ(Table("SELECT PlacePID, RosenID, PlacePSn, PlacePSm, vno FROM tKOJI_ROSENINFO_SOKUTEN ORDER BY PlacePID"),
              (QStringList{"1|1|0007|008|1", "2|1|0002||2", "3|2|0003||1"}));
    // A task without routes gets route 1 with the next free ids.
    EXPECT_EQ(Table("SELECT PlaceMID, RosenID, PlaceMSn, PlaceMSm, vno FROM tKOJI_ROSENINFO_KYORIHYO"),
              QStringList{"1|1|0001|002|1"});
}

TEST_F(KojiRecordTest, SavesFailWithoutATaskAndAfterAFailedLoad) {
    KojiRecord record(Edition::Newer);
    // Set by hand so that the closed task is the one reason left for the save to fail.
    record.loadComplete = true;
    mdlDv1DB::CloseTask();
    EXPECT_FALSE(SaveKojiRecord(record));
    ASSERT_TRUE(mdlDv1DB::OpenTaskFile(TaskDb()));
    Exec(TaskDb(), "INSERT INTO tKOJI_ADDR (id, AddrCode, Addr, vno) VALUES (1, '13101', '千代田区', 1)");
    KojiRecord failed(Edition::Newer);
    // A record whose load failed has empty grids; saving it would replace stored rows with
    // nothing. The address row must therefore survive the refused save.
    failed.loadComplete = false;
    EXPECT_FALSE(SaveKojiRecord(failed));
    EXPECT_EQ(Table("SELECT Addr FROM tKOJI_ADDR"), QStringList{"千代田区"});
    // Eight digits are not enough: month 13 makes no date, so today is returned.
    EXPECT_EQ(StoredKojiDate("20041301"), QDate::currentDate());
    EXPECT_EQ(StoredKojiDate("2004/6/1"), QDate::currentDate());
}

TEST_F(KojiRecordTest, GridRowsAreAddedOnce) {
    QList<CodeRow> kosyu(5);
    // Returns the index of the row filled, or -1 when the same pair is already there. Both columns
    // count, so "A" with "y" is a new row.
    EXPECT_EQ(AddKosyuRow(kosyu, "A", "x"), 0);
    EXPECT_EQ(AddKosyuRow(kosyu, "A", "x"), -1);
    EXPECT_EQ(AddKosyuRow(kosyu, "A", "y"), 1);
    // Rows below move up and the list is filled again to its fixed size.
    RemoveGridRow(kosyu, 0, kKosyuRows);
    EXPECT_EQ(kosyu.size(), 5);
    EXPECT_EQ(kosyu[0], (CodeRow{"A", "y"}));
    QList<CodeRow> addresses(2);
    EXPECT_EQ(AddAddressRow(addresses, "13101", "a"), 0);
    // A code already in the grid is not repeated: the second "13101" leaves its code column blank
    // but keeps the address. The third row finds both rows taken and extends the list.
    EXPECT_EQ(AddAddressRow(addresses, "13101", "b"), 1);
    EXPECT_EQ(AddAddressRow(addresses, "13102", "c"), 2);
    EXPECT_EQ(addresses, (QList<CodeRow>{{"13101", "a"}, {"", "b"}, {"13102", "c"}}));
}

TEST_F(KojiRecordTest, HistoriesNumberByEitherRule) {
    // The editors append to the user's copy of the master.
    const QString copy = mdlAppCommon::ProgramFileForWriting(QStringLiteral("Data/KojiInfo.dat"));
    Exec(copy, "INSERT INTO tCompName (Name, ViewNo) VALUES ('甲', 1), ('乙', 2), ('丙', 5)");
    mdlDv1DB::OpenKojiInfo(true);
    // The older rule numbers by row count plus one: three rows give 4, though 5 is in use. The
    // newer rule takes the highest number plus one, giving 6. " 甲 " is trimmed, found present and
    // not added.
    AppendKojiHistory(Edition::Older, "", "新社", "", "");
    AppendKojiHistory(Edition::Newer, "", "次社", "", "");
    AppendKojiHistory(Edition::Newer, "", " 甲 ", "", "");
    mdlDv1DB::CloseKojiInfo();
    EXPECT_EQ(Rows(copy, "SELECT Name, ViewNo FROM tCompName ORDER BY ViewNo, Name"),
              (QStringList{"甲|1", "乙|2", "新社|4", "丙|5", "次社|6"}));
}

TEST_F(KojiRecordTest, CorinsRowsAndCopiesIntoBothEditors) {
    Exec("Corins.dat", "INSERT INTO tBunya (ID, Name, ViewNo) VALUES (11, '河川', 1)");
    // M1 leads through K1 to a work kind and a method, "工種一 工法一". K9 has no tKoshu row, so M2
    // yields the method alone.
    Exec("Corins.dat",
         "INSERT INTO tKoho (code1, code2, Koshu2) VALUES ('K1', 'M1', '工法一'), ('K9', 'M2', '工法二')");
    Exec("Corins.dat", "INSERT INTO tKoshu (code1, Koshu1) VALUES ('K1', '工種一')");
    QStringList fields(60);
    fields[2] = "工事名";
    fields[3] = "国道1号";
    fields[21] = "11";
    fields[23] = "99";
    fields[25] = "M1";
    fields[26] = "M2";
    fields[30] = "13101";
    fields[31] = "千代田区 丸の内";
    fields[57] = "20040601";
    // The version offered comes from the third field of the header line; the record itself is the
    // third line.
    const QString file = WriteLines("c.CFD", {"C,1,6.0", "t", fields.join(',')});
    mdlDv1DB::OpenCorinsMaster(true);

    KojiRecord newer(Edition::Newer);
    Answer(file);
    // Starts at -2, which no expected result uses, so a route index the import failed to set would
    // show up.
    int route = -2;
    ASSERT_TRUE(ImportCorinsFile(nullptr, newer, &route));
    EXPECT_EQ(shown.mid(0, 6), (QStringList{"国道1号", "工事名", "河川", "", "工種一 工法一", "工法二"}));
    EXPECT_EQ(shown[kcPlaceStart], "13101 千代田区 丸の内");
    EXPECT_EQ(shown[kcVersion], "6.0");
    EXPECT_EQ(route, 0);
    ASSERT_EQ(newer.roads.size(), 1);
    EXPECT_EQ(newer.roads[0].Rosen, "国道1号");
    EXPECT_EQ(newer.KojiBunya, "河川");
    EXPECT_EQ(newer.KojiGyoshu, QString());  // never given a value: not ticked
    EXPECT_EQ(newer.CorinsVersion, "6.0");
    EXPECT_EQ(newer.KojiBegin, QDate(2004, 6, 1));
    // The part after the first blank, without it; a value without a blank adds nothing.
    EXPECT_EQ(newer.kosyu[0], (CodeRow{"工種一", "工法一"}));
    EXPECT_EQ(newer.kosyu[1], CodeRow());
    // The split is at the first blank, so the one inside the address stays.
    EXPECT_EQ(newer.addresses[0], (CodeRow{"13101", "千代田区 丸の内"}));
    // A second import adds another route but not the same work kind again.
    ASSERT_TRUE(ImportCorinsFile(nullptr, newer, &route));
    EXPECT_EQ(route, 1);
    EXPECT_EQ(newer.kosyu[1], CodeRow());

    KojiRecord older(Edition::Older);
    older.CorinsVersion = "5.0";
    // The version row is kept, yet the older editor is offered it blank, so the stored "5.0" must
    // not be wiped. KojiName is not kept and stays empty. Route is -1 because the name goes to
    // KojiRosen and no route is added.
    Answer(file, {kcRosen, kcVersion, kcOrderCode});
    ASSERT_TRUE(ImportCorinsFile(nullptr, older, &route));
    EXPECT_EQ(shown[kcVersion], QString());
    EXPECT_EQ(route, -1);
    EXPECT_EQ(older.KojiRosen, "国道1号");
    EXPECT_EQ(older.CorinsVersion, "5.0");
    EXPECT_EQ(older.KojiName, QString());

    // Cancelling the confirmation returns false and leaves the record without routes. The route
    // argument may be omitted.
    Answer(file, {}, false);
    KojiRecord cancelled(Edition::Newer);
    EXPECT_TRUE(!ImportCorinsFile(nullptr, cancelled) && cancelled.roads.isEmpty());
}

TEST_F(KojiRecordTest, TecrisRowsAndFailures) {
    // TECRIS files hold one value per line, found by position: 13 the name, 31 and 32 the address
    // code and text, 34 and 36 two route names. With 34 blank the other name stands alone, without
    // a comma.
    QStringList lines(54);
    lines[13] = "名称";
    lines[29] = "20040601";
    lines[31] = "13101";
    lines[32] = "千代田区";
    lines[34] = "";
    lines[36] = "二号線";
    KojiRecord record(Edition::Older);
    Answer(WriteLines("KANRYO.FD", lines));
    int route = -2;
    ASSERT_TRUE(ImportTecrisFile(nullptr, record, &route));
    EXPECT_EQ(shown[kcRosen], "二号線");
    EXPECT_EQ(shown[kcBunya], QString());
    EXPECT_EQ(record.KojiRosen, "二号線");
    EXPECT_EQ(record.KojiName, "名称");
    EXPECT_EQ(record.addresses[0], (CodeRow{"13101", "千代田区"}));

    Answer(WriteLines("bad.FD", {"x"}));
    QStringList bad(54);
    bad[29] = "2004/6/1";
    Answer(WriteLines("bad.FD", bad));
    EXPECT_FALSE(ImportTecrisFile(nullptr, record));
    ASSERT_FALSE(DvTest::ShownMessages().isEmpty());
    EXPECT_EQ(DvTest::ShownMessages().last(), "TECRIS ファイルからデータの読み込みに失敗しました。\r\n"
                                              "(読み込みができるファイル名はKEIYAKU,HENKO,KANRYOの3種類です。\r\n"
                                              "TECRIS.FDファイルは読込めません。)");
    // An empty path acts as a file dialog closed without a choice, and the import returns false.
    Answer(QString());
    EXPECT_FALSE(ImportCorinsFile(nullptr, record));
}

TEST_F(KojiRecordTest, TecrisIntoTheNewerEditorAddsARouteOfBothNames) {
    QStringList lines(54);
    lines[13] = "名称";
    lines[34] = "一号線";
    lines[36] = "二号線";
    KojiRecord record(Edition::Newer);
    Answer(WriteLines("KEIYAKU.FD", lines));
    int route = -2;
    ASSERT_TRUE(ImportTecrisFile(nullptr, record, &route));
    // Both names are joined with a comma into a single route, not split into two.
    EXPECT_EQ(shown[kcRosen], "一号線,二号線");
    EXPECT_EQ(route, 0);
    ASSERT_EQ(record.roads.size(), 1);
    EXPECT_EQ(record.roads[0].Rosen, "一号線,二号線");
    // An imported route gets the same single blank river code as a loaded one.
    EXPECT_EQ(record.roads[0].KasenCodes, QStringList{QString()});
    EXPECT_EQ(record.KojiName, "名称");
    EXPECT_EQ(record.CorinsVersion, QString());
}
