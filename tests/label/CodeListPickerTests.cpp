// The label data editor's pickers on code lists of the test's own: the four orderer levels, the
// address results (a whole prefecture, a municipality, a regional area), codes that only bind, and the
// typed line for a code the lists lack.
#include "label/labeldata/CodeListPickers.h"
#include "platform/dao/Dao.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace DvLBL2;

namespace {

QString MakeDatabase(const QString& name, const QStringList& statements) {
    const QString path = DvTest::TempDir() + QLatin1Char('/') + name;
    dao::Workspace ws = dao::DBEngine::DefaultWorkspace();
    dao::Database db = ws.CreateDatabase(path);
    EXPECT_TRUE(bool(db));
    for (const QString& sql : statements)
        EXPECT_TRUE(db.Execute(sql)) << sql.toStdString();
    db.Close();
    return path;
}

const QStringList kOrderTables = {
    QStringLiteral("CREATE TABLE tOrder1 (Code1 TEXT, Order1 TEXT)"),
    QStringLiteral("CREATE TABLE tOrder2 (Code1 TEXT, Code2 TEXT, Order2 TEXT)"),
    QStringLiteral("CREATE TABLE tOrder3 (Code1 TEXT, Code2 TEXT, Code3 TEXT, order3 TEXT)"),
    QStringLiteral("CREATE TABLE tOrder4 (Code1 TEXT, Code2 TEXT, Code3 TEXT, Code4 TEXT, order4 TEXT, "
                   "OrderCodeCorins TEXT, OrderCodeTecris TEXT, OrderName TEXT)")};

QString OrderFile() {
    return MakeDatabase(
        QStringLiteral("Order.dat"),
        {QStringLiteral("CREATE TABLE tOrder1 (Code1 TEXT, Order1 TEXT)"),
         QStringLiteral("CREATE TABLE tOrder2 (Code1 TEXT, Code2 TEXT, Order2 TEXT)"),
         QStringLiteral("CREATE TABLE tOrder3 (Code1 TEXT, Code2 TEXT, Code3 TEXT, order3 TEXT)"),
         QStringLiteral("CREATE TABLE tOrder4 (Code1 TEXT, Code2 TEXT, Code3 TEXT, Code4 TEXT, order4 TEXT, "
                        "OrderCodeCorins TEXT, OrderCodeTecris TEXT, OrderName TEXT)"),
         QStringLiteral("INSERT INTO tOrder1 VALUES ('1', '国'), ('2', '県')"),
         QStringLiteral("INSERT INTO tOrder2 VALUES ('1', '01', '省'), ('2', '01', '県庁'), ('2', '02', '企業局')"),
         QStringLiteral("INSERT INTO tOrder3 VALUES ('1', '01', '01', '局')"),
         QStringLiteral("INSERT INTO tOrder4 VALUES ('1', '01', '01', '001', '事務所', '10101001', 'T1', '○○事務所'), "
                        "('1', '01', '01', '002', NULL, NULL, 'T2', NULL)")});
}

QString AddressFile() {
    return MakeDatabase(
        QStringLiteral("Address.dat"),
        {QStringLiteral("CREATE TABLE tAddress1 (code1 TEXT, Address1 TEXT)"),
         QStringLiteral("CREATE TABLE tAddress2 (Code1 TEXT, code2 TEXT, Address2 TEXT, c1 TEXT, c2 TEXT, c3 TEXT, "
                        "c4 TEXT, C5 TEXT, C6 TEXT, c7 TEXT, c8 TEXT, c9 TEXT)"),
         QStringLiteral("INSERT INTO tAddress1 VALUES ('13', '東京都'), ('51', '地方')"),
         QStringLiteral("INSERT INTO tAddress2 (Code1, code2, Address2) VALUES ('13', '000', '全域'), "
                        "('13', '101', '千代田区')"),
         QStringLiteral("INSERT INTO tAddress2 (Code1, code2, Address2, c1, c2, c3) VALUES "
                        "('51', '001', '関東地方整備局', '08', '09', '13')")});
}

// Types each code into the typed line and clicks 選択: a code of the list's form is taken, any other is
// refused with one message and the picker stays open.
struct TypedCase {
    const char* typed;
    bool taken;
};

template <class Picker>
void ExpectTypedCases(Picker& picker, std::initializer_list<TypedCase> cases) {
    for (const TypedCase& c : cases) {
        picker.txtCode->clear();
        QTest::keyClicks(picker.txtCode, QString::fromLatin1(c.typed));
        EXPECT_TRUE(picker.cmdSelect->isEnabled()) << c.typed;
        const qsizetype shown = DvTest::ShownMessages().size();
        QTest::mouseClick(picker.cmdSelect, Qt::LeftButton);
        EXPECT_EQ(picker.Selected(), c.taken) << c.typed;
        EXPECT_EQ(DvTest::ShownMessages().size() - shown, c.taken ? 0 : 1) << c.typed;
    }
}

}  // namespace

TEST(LabelPickers, OrdererLevelsChooseSingleEntriesAndGiveTheCodes) {
    frmSelectOrder picker;
    ASSERT_TRUE(picker.OpenDatabase(OrderFile()));
    ASSERT_EQ(picker.lstOrder[0]->count(), 2);
    picker.ChooseRow(1, 0);
    // One entry on levels 2 and 3 is chosen at once; level 4 has two.
    EXPECT_EQ(picker.lstOrder[1]->currentRow(), 0);
    EXPECT_EQ(picker.lstOrder[2]->currentRow(), 0);
    ASSERT_EQ(picker.lstOrder[3]->count(), 2);
    EXPECT_EQ(picker.lstOrder[3]->item(1)->text(), QStringLiteral("(空白)"));
    EXPECT_FALSE(picker.cmdSelect->isEnabled());
    EXPECT_FALSE(picker.cmdSelect_Click());
    picker.ChooseRow(4, 0);
    EXPECT_TRUE(picker.cmdSelect->isEnabled());
    ASSERT_TRUE(picker.cmdSelect_Click());
    EXPECT_TRUE(picker.Selected());
    EXPECT_EQ(picker.SelectCode(), QStringLiteral("10101001"));
    EXPECT_EQ(picker.SelectCodeGyomu(), QStringLiteral("T1"));
    EXPECT_EQ(picker.SelectOrderName(), QStringLiteral("○○事務所"));
    EXPECT_EQ(picker.SelectOrder(), QStringLiteral("国省局事務所"));
    // Another first level empties the levels below.
    picker.ChooseRow(1, 1);
    EXPECT_EQ(picker.lstOrder[1]->count(), 2);
    EXPECT_EQ(picker.lstOrder[2]->count(), 0);
    EXPECT_FALSE(picker.cmdSelect->isEnabled());
    // A CORINS code is found with the fourth-level name chosen last; a TECRIS code alone.
    picker.SetSelectCode(QStringLiteral("10101001"));
    EXPECT_EQ(picker.lstOrder[3]->currentRow(), 0);
    picker.ChooseRow(1, 1);
    picker.SetSelectCodeGyomu(QStringLiteral("T2"));
    EXPECT_EQ(picker.lstOrder[0]->currentRow(), 0);
    EXPECT_EQ(picker.lstOrder[3]->currentRow(), 1);
    picker.cmdCancel_Click();
    EXPECT_FALSE(picker.Selected());
    EXPECT_TRUE(picker.SelectCode().isEmpty());
    EXPECT_EQ(picker.SelectCodeGyomu(), QStringLiteral("T2"));
}

TEST(LabelPickers, AddressResultsForPrefecturesMunicipalitiesAndAreas) {
    frmSelectAddress picker;
    ASSERT_TRUE(picker.OpenDatabase(AddressFile()));
    EXPECT_EQ(picker.lstAddress1->item(1)->text(), QStringLiteral("--: 地方"));
    picker.SetSelectCode(QStringLiteral("13101"));
    EXPECT_EQ(picker.lstAddress2->currentItem()->text(), QStringLiteral("101: 千代田区"));
    ASSERT_TRUE(picker.cmdSelect_Click());
    EXPECT_EQ(picker.SelectCode(), QStringLiteral("13101"));
    EXPECT_EQ(picker.SelectName(), QStringLiteral("東京都千代田区"));
    picker.ChooseMunicipality(0);
    ASSERT_TRUE(picker.cmdSelect_Click());
    EXPECT_EQ(picker.SelectCode(), QStringLiteral("13000"));
    EXPECT_EQ(picker.SelectName(), QStringLiteral("東京都"));
    picker.ChoosePrefecture(1);
    EXPECT_EQ(picker.lstAddress2->currentRow(), 0) << "the one area is chosen at once";
    ASSERT_TRUE(picker.cmdSelect_Click());
    EXPECT_EQ(picker.SelectCode(), QStringLiteral("08,09,13"));
    EXPECT_EQ(picker.SelectName(), QStringLiteral("関東地方整備局管内"));
    picker.SetSelectCode(QStringLiteral("13' OR '1'='1"));
    EXPECT_EQ(picker.lstAddress1->currentRow(), 0) << "the prefecture of the first two characters only";
}

// Over an empty orderer list the picker says so in its typed line; a typed code is checked for its form
// (a wrong one is refused with a message, the picker stays open) and is taken for both registrations.
TEST(LabelPickers, AnEmptyOrdererListTakesATypedCodeOfItsForm) {
    frmSelectOrder picker;
    ASSERT_TRUE(picker.OpenDatabase(MakeDatabase(QStringLiteral("EmptyOrder.dat"), kOrderTables)));
    picker.show();
    EXPECT_EQ(picker.lblTyped->text(),
              QStringLiteral("一覧が空です（発注者選択）。発注者コードを入力してください(&T):"));
    EXPECT_FALSE(picker.cmdSelect->isEnabled());
    ExpectTypedCases(picker, {{"12a45", false}, {"12345678901", false}, {"21801101", true}});
    EXPECT_EQ(picker.SelectCode(), QStringLiteral("21801101"));
    EXPECT_EQ(picker.SelectCodeGyomu(), QStringLiteral("21801101"));
    EXPECT_TRUE(picker.CodeWasTyped());
    // Opened again the line is empty; a preset the lists lack stands in it.
    ASSERT_TRUE(picker.OpenDatabase(QString()));
    EXPECT_EQ(picker.txtCode->text(), QString());
    picker.SetSelectCode(QStringLiteral("21801101"));
    EXPECT_EQ(picker.txtCode->text(), QStringLiteral("21801101"));
}

// Over a filled list the line keeps its plain text; a listed preset leaves it empty, and a click in a
// list gives a typed code up for the choice.
TEST(LabelPickers, AClickInAFilledOrdererListGivesTheTypedCodeUp) {
    frmSelectOrder picker;
    ASSERT_TRUE(picker.OpenDatabase(OrderFile()));
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker, DvTest::kWaitCapMs));
    EXPECT_EQ(picker.lblTyped->text(), QStringLiteral("一覧にない発注者コード(&T):"));
    const auto click = [](QListWidget* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };
    click(picker.lstOrder[0], 0);
    QTest::keyClicks(picker.txtCode, QStringLiteral("999"));
    click(picker.lstOrder[3], 0);
    EXPECT_EQ(picker.txtCode->text(), QString());
    QTest::mouseClick(picker.cmdSelect, Qt::LeftButton);
    EXPECT_TRUE(picker.Selected());
    EXPECT_FALSE(picker.CodeWasTyped());
    EXPECT_EQ(picker.SelectCode(), QStringLiteral("10101001"));
    EXPECT_EQ(picker.SelectOrderName(), QStringLiteral("○○事務所"));
    picker.SetSelectCode(QStringLiteral("10101001"));
    EXPECT_EQ(picker.txtCode->text(), QString());
}

// A CORINS code typed into the line that the list holds is taken as its pick, with the orderer's levels
// and name; one it lacks is taken as typed, whatever orderer the lists showed before.
TEST(LabelPickers, ATypedOrdererCodeOfTheListIsTakenAsItsPick) {
    frmSelectOrder picker;
    ASSERT_TRUE(picker.OpenDatabase(OrderFile()));
    const struct {
        const char* typed;
        bool typedKept;
        const char* code;
        const char* gyomu;
        const char* name;
        const char* order;
    } cases[] = {{"10101001", false, "10101001", "T1", "○○事務所", "国省局事務所"},
                 {"20202002", true, "20202002", "20202002", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        picker.SetSelectCode(QString());
        picker.show();
        picker.ChooseRow(1, 0);  // an orderer of the lists shown before the typing
        picker.ChooseRow(4, 1);
        QTest::keyClicks(picker.txtCode, QString::fromLatin1(c.typed));
        QTest::mouseClick(picker.cmdSelect, Qt::LeftButton);
        ASSERT_TRUE(picker.Selected());
        EXPECT_EQ(picker.CodeWasTyped(), c.typedKept);
        EXPECT_EQ(picker.SelectCode(), QString::fromUtf8(c.code));
        EXPECT_EQ(picker.SelectCodeGyomu(), QString::fromUtf8(c.gyomu));
        if (!c.typedKept) {
            EXPECT_EQ(picker.SelectOrderName(), QString::fromUtf8(c.name));
            EXPECT_EQ(picker.SelectOrder(), QString::fromUtf8(c.order));
        }
    }
}

// The address picker takes a typed five-digit code the list lacks with its prefecture's name, one it holds
// as its pick, and a prefecture the list has no municipalities of as the whole prefecture; that prefecture shows none of the previous one's.
TEST(LabelPickers, TheAddressPickerTakesATypedCodeAndAPrefectureAlone) {
    frmSelectAddress picker;
    ASSERT_TRUE(picker.OpenDatabase(MakeDatabase(
        QStringLiteral("Address2.dat"),
        {QStringLiteral("CREATE TABLE tAddress1 (code1 TEXT, Address1 TEXT)"),
         QStringLiteral("CREATE TABLE tAddress2 (Code1 TEXT, code2 TEXT, Address2 TEXT)"),
         QStringLiteral("INSERT INTO tAddress1 VALUES ('13', '東京都'), ('18', '福井県')"),
         QStringLiteral("INSERT INTO tAddress2 VALUES ('13', '101', '千代田区'), ('13', '102', '中央区')")})));
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker, DvTest::kWaitCapMs));
    EXPECT_EQ(picker.lblTyped->text(), QStringLiteral("一覧にない住所コード(&T):"));
    ExpectTypedCases(picker, {{"1310", false}, {"13 01", false}, {"131015", false}, {"13999", true}});
    EXPECT_EQ(picker.SelectCode(), QStringLiteral("13999"));
    EXPECT_EQ(picker.SelectName(), QStringLiteral("東京都"));
    // A typed code the list holds is taken as its pick, with its municipality's name.
    picker.show();
    ExpectTypedCases(picker, {{"13102", true}});
    EXPECT_EQ(picker.SelectCode(), QStringLiteral("13102"));
    EXPECT_EQ(picker.SelectName(), QStringLiteral("東京都中央区"));

    picker.show();
    picker.SetSelectCode(QStringLiteral("13999"));
    EXPECT_EQ(picker.txtCode->text(), QStringLiteral("13999"));
    EXPECT_EQ(picker.lstAddress2->count(), 2);
    EXPECT_FALSE(picker.lstAddress2->currentItem());
    QListWidget* prefectures = picker.lstAddress1;
    QTest::mouseClick(prefectures->viewport(), Qt::LeftButton, {},
                      prefectures->visualItemRect(prefectures->item(1)).center());
    EXPECT_EQ(picker.txtCode->text(), QString());
    EXPECT_EQ(picker.lstAddress2->count(), 0);
    EXPECT_TRUE(picker.cmdSelect->isEnabled());
    QTest::mouseClick(picker.cmdSelect, Qt::LeftButton);
    EXPECT_TRUE(picker.Selected());
    EXPECT_EQ(picker.SelectCode(), QStringLiteral("18000"));
    EXPECT_EQ(picker.SelectName(), QStringLiteral("福井県"));
}
