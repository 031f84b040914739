// The newer work editor's imports on its record: the list additions and the TECRIS and CORINS
// buttons with the file dialog and the confirmation answered without windows.
#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/import/ConfirmRowsDialog.h"
#include "manageinfo/records/WorkImport.h"
#include "platform/ui/FileDialogs.h"
#include "tests/manageinfo/MiTestEnv.h"
#include "tests/support/TestSupport.h"

using namespace DvMNINF2;

namespace {

const QStringList kNaiyo{"調査設計", "地質調査", "測量", "その他"};

class ImportTest : public MiTest {
protected:
    void SetUp() override {
        MiTest::SetUp();
        SetStandards(0, 4);
        mdlDv1DB::InitDatabaseEngine();
        ASSERT_TRUE(mdlDv1DB::OpenTaskFile(TaskDb()));
        mdlDv1DB::OpenTecrisMaster(true);
    }
    void TearDown() override {
        FileDialogs::ClearAnswerer();
        ConfirmRowsDialog::SetAnswerer(nullptr);
        MiTest::TearDown();
    }
    // The file dialog answers path; the confirmation keeps its ticks (rows empty) or only the rows.
    void Answer(const QString& path, const QList<int>& rows = {}, bool ok = true) {
        FileDialogs::SetAnswerer(
            [path](const FileDialogs::Request&, bool) { return path.isEmpty() ? QStringList() : QStringList{path}; });
        ConfirmRowsDialog::SetAnswerer([this, rows, ok](ConfirmRowsDialog& dialog) {
            ticked.clear();
            for (int row = 0; row < dialog.RowCount(); ++row)
                if (dialog.Check(row))
                    ticked << row;
            if (!rows.isEmpty())
                dialog.KeepOnly(rows);
            return ok;
        });
    }
    QList<int> ticked;
};

}  // namespace

TEST_F(ImportTest, ListAdditions) {
    WorkRecord r(WorkRecord::Edition::Newer);
    EXPECT_EQ(AddAddressRow(r, "13101", "千代田区"), 0);
    EXPECT_EQ(AddAddressRow(r, "13101", "丸の内"), 1);
    EXPECT_EQ(r.addresses[1], (CodeRow{"", "丸の内"}));  // the code repeats the last one above
    EXPECT_EQ(AddAddressRow(r, "13102", "中央区"), 2);
    EXPECT_EQ(AddBunyaCode(r, "1234567"), 0);
    EXPECT_EQ(AddBunyaCode(r, "1234567"), -1);
    AddBunyaCode(r, "2");
    AddBunyaCode(r, "3");
    EXPECT_EQ(AddBunyaCode(r, "4"), 3);
    EXPECT_EQ(AddKeyword(r, "橋梁"), 0);
    EXPECT_EQ(AddKeyword(r, "橋梁"), -1);
}

TEST_F(ImportTest, TecrisRowsWithValuesAreTickedAndTaken) {
    QStringList lines(54);
    lines[13] = "業務名";
    lines[29] = "20040601";
    lines[30] = "20050331";
    const QString file = WriteLines("KEIYAKU.FD", lines);
    Answer(file);
    WorkRecord r(WorkRecord::Edition::Newer);
    r.GyomuCode = "keep";
    ASSERT_TRUE(ImportTecrisFile(nullptr, r, kNaiyo));
    EXPECT_EQ(ticked, (QList<int>{2, 3, 4}));
    EXPECT_EQ(r.GyomuName, "業務名");
    EXPECT_EQ(r.GyomuBegin, QDate(2004, 6, 1));
    EXPECT_EQ(r.GyomuEnd, QDate(2005, 3, 31));
    EXPECT_EQ(r.GyomuCode, "keep");
    EXPECT_TRUE(r.roads.isEmpty());
}

TEST_F(ImportTest, TecrisListsRoutesWorkContentAndVersion) {
    QStringList lines(54);
    lines[9] = "0501";
    lines[31] = "13101";
    lines[32] = "千代田区";
    lines[33] = "12003";
    lines[34] = "利根川";
    lines[36] = "二本目";
    lines[41] = "1234567";
    lines[53] = "3";
    const QString file = WriteLines("HENKO.FD", lines);
    Answer(file);
    WorkRecord r(WorkRecord::Edition::Newer);
    r.bunyaCodes[0] = "1234567";
    ASSERT_TRUE(ImportTecrisFile(nullptr, r, kNaiyo));
    EXPECT_TRUE(ticked.contains(10));
    EXPECT_EQ(r.GyomuNaiyo, 2);           // 測量
    EXPECT_EQ(r.TecrisVersion, "5.0.1");  // not one of the offered entries, taken all the same
    EXPECT_EQ(r.addresses[0], (CodeRow{"13101", "千代田区"}));
    ASSERT_EQ(r.roads.size(), 2);
    EXPECT_EQ(r.roads[0].RosenCode, "12003");
    EXPECT_EQ(r.roads[1].Rosen, "二本目");
    EXPECT_EQ(r.bunyaCodes, (QStringList{"1234567", "", ""}));  // listed already
    // A second import adds the routes again.
    ASSERT_TRUE(ImportTecrisFile(nullptr, r, kNaiyo));
    EXPECT_EQ(r.roads.size(), 4);
}

TEST_F(ImportTest, FailuresAndCancels) {
    WorkRecord r(WorkRecord::Edition::Newer);
    Answer(QString());
    EXPECT_FALSE(ImportTecrisFile(nullptr, r, kNaiyo));
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
    // A file the dialog refuses (it must exist) is a cancel; one the reader refuses gets both messages.
    Answer(DvTest::TempDir() + "/none.FD");
    EXPECT_FALSE(ImportTecrisFile(nullptr, r, kNaiyo));
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
    QStringList bad(54);
    bad[29] = "2004/6/1";
    Answer(WriteLines("bad.FD", bad));
    EXPECT_FALSE(ImportTecrisFile(nullptr, r, kNaiyo));
    ASSERT_EQ(DvTest::ShownMessages().size(), 2);
    EXPECT_TRUE(DvTest::ShownMessages().last().startsWith("TECRIS ファイルからデータの読み込みに失敗しました。"));
    QStringList lines(54);
    lines[13] = "名";
    Answer(WriteLines("KANRYO.FD", lines), {}, false);
    EXPECT_FALSE(ImportTecrisFile(nullptr, r, kNaiyo));
    EXPECT_EQ(r.GyomuName, QString());
    Answer(WriteLines("c.CFD", {"C,1,6.0", "t"}));
    EXPECT_FALSE(ImportCorinsFile(nullptr, r));
    ASSERT_FALSE(DvTest::ShownMessages().isEmpty());
    EXPECT_EQ(DvTest::ShownMessages().last(), "CORINS ファイルからデータの読み込みに失敗しました。");
}

TEST_F(ImportTest, CorinsRowsGoToTheWorkRecord) {
    QStringList fields(60);
    fields[2] = "工事名";
    fields[3] = "国道1号";
    fields[31] = "";  // no start place: its row is empty
    fields[57] = "20040601";
    Answer(WriteLines("c.CFD", {"C,1,6.0", "t", fields.join(',')}), {5, 6});
    WorkRecord r(WorkRecord::Edition::Newer);
    ASSERT_TRUE(ImportCorinsFile(nullptr, r));
    EXPECT_EQ(ticked, (QList<int>{2, 3, 6}));
    EXPECT_EQ(r.GyomuName, QString());  // unticked by the answer
    ASSERT_EQ(r.roads.size(), 1);
    EXPECT_EQ(r.roads[0].RosenCode, QString());
    EXPECT_EQ(r.roads[0].Rosen, "国道1号");
    EXPECT_EQ(r.addresses, (QList<CodeRow>{{}, {}}));
}

TEST_F(ImportTest, TheOlderEditionFillsItsFixedGridsAndKeepsLongAddresses) {
    QStringList lines(54);
    lines[31] = "13101";
    lines[32] = QString(50, QChar(0x3042));  // 100 bytes: within the address's 128, beyond the route's 40
    lines[33] = "12003";
    lines[34] = "利根川";
    lines[41] = "1234567";
    Answer(WriteLines("KANRYO.FD", lines));
    WorkRecord r(WorkRecord::Edition::Older);
    r.bunyaCodes = QStringList{"a", "b", "c"};
    for (int pass = 0; pass < 2; ++pass)
        ASSERT_TRUE(ImportTecrisFile(nullptr, r, kNaiyo));
    EXPECT_EQ(r.addresses[0], (CodeRow{"13101", lines[32]}));
    EXPECT_EQ(r.addresses[1], (CodeRow{"", lines[32]}));  // added again, its code left empty
    EXPECT_EQ(r.routes[0], (CodeRow{"12003", "利根川"}));
    EXPECT_EQ(r.routes[1], CodeRow());  // the same route once
    EXPECT_TRUE(r.roads.isEmpty());
    EXPECT_EQ(r.bunyaCodes, (QStringList{"a", "b", "c"}));  // no empty row: the code is dropped
}
