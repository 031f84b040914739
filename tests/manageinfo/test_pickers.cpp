// The pickers on a small code list, driven by clicks: the cascade, a chain of single children, the
// presets, the keyword search, an empty list and the typed path, the orderer and address results, a
// prefecture alone; the station popup.
#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/pickers/CodeListPickers.h"
#include "manageinfo/pickers/OrdererAddressPickers.h"
#include "manageinfo/pickers/frmInputSokuten.h"
#include "tests/manageinfo/MiTestEnv.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowChecks.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace DvMNINF2;

namespace {

// Seeds a small code tree into Tecris.dat, then lets a test drive a picker as a user would: open
// the list file, preset, click or type, choose, and read the results back. Click and Items work
// through the picker's public lists, whose levels count from 1. A test that needs more rows
// inserts them before OpenDatabase, because opening is what fills level 1.
class PickerTest : public MiTest {
protected:
    void SetUp() override {
        MiTest::SetUp();
        mdlDv1DB::InitDatabaseEngine();
        const char* t = "Tecris.dat";
        Exec(t, "INSERT INTO tBunya1 (code1, bunya1) VALUES ('01', '河川'), ('02', '道路')");
        // Field 01 branches at level 2 while 02 has a single child, and the two inserts that
        // follow keep that shape. This is what separates a cascade that waits for a choice from
        // one that runs to its end alone.
        Exec(t, "INSERT INTO tBunya2 (code1, code2, bunya2) VALUES ('01', '1', '計画'), ('01', '2', '設計'), ('02', "
                "'1', '単一')");
        Exec(t, "INSERT INTO tBunya3 (code1, code2, code3, bunya3) VALUES ('01', '1', '001', '調査'), "
                "('01', '1', '002', '計画'), ('02', '1', '001', '一つ')");
        // The four parts are 2, 1, 3 and 1 characters wide and join to a seven-digit code: 01, 1,
        // 001, 2 is 0110012, and 02, 1, 001, 5 is 0210015. Several tests expect exactly these
        // codes.
        Exec(t, "INSERT INTO tBunya4 (code1, code2, code3, code4, bunya4) VALUES ('01', '1', '001', '1', '対象A'), "
                "('01', '1', '001', '2', '対象B'), ('01', '1', '002', '1', 'x'), ('02', '1', '001', '5', '一つだけ')");
        Exec(t, "INSERT INTO tKeyword1 (code1, keyword1) VALUES ('01', '構造'), ('02', '河川')");
        // Here code2 already carries its group's digits, so a chosen keyword's code is 0201 as
        // stored, not 02 and 0201 joined as the work field levels are.
        Exec(
            t,
            "INSERT INTO tKeyword2 (code1, code2, keyword2) VALUES ('01', '0101', '橋梁'), ('01', '0102', 'トンネル'), "
            "('02', '0201', '護岸')");
    }
    // The text must match a whole item, code and name together, and match it once. The function
    // returns void because ASSERT_EQ needs that; a failed match therefore leaves only this helper
    // and the calling test runs on. The click goes to the viewport, since that is the widget of an
    // item view that takes mouse events and the one visualItemRect measures in.
    static void Click(CodePicker& picker, int level, const QString& text) {
        QListWidget* list = picker.List(level);
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
    }
    // The texts come back in display order, so comparing them also checks how the list is sorted.
    static QStringList Items(const CodePicker& picker, int level) {
        QStringList texts;
        for (int row = 0; row < picker.List(level)->count(); ++row)
            texts << picker.List(level)->item(row)->text();
        return texts;
    }
    QString TecrisPath() const { return program + QStringLiteral("/Tecris.dat"); }
};

}  // namespace

// Clicks down the branching field 01 first, to see the picker wait at each level, and then
// switches to 02, whose single children need no further click.
TEST_F(PickerTest, TheWorkFieldListsCascadeAndASingleChildChainSelectsItself) {
    frmSelectBunya picker;
    ASSERT_TRUE(picker.OpenDatabase(TecrisPath()));
    picker.show();
    EXPECT_EQ(Items(picker, 1), (QStringList{"01: 河川", "02: 道路"}));
    Click(picker, 1, "01: 河川");
    EXPECT_EQ(Items(picker, 2), (QStringList{"1: 計画", "2: 設計"}));
    // Field 01 has two children, so nothing is selected at level 2 and the choice is still
    // incomplete.
    EXPECT_FALSE(picker.cmdSelect->isEnabled());
    Click(picker, 2, "1: 計画");
    EXPECT_EQ(Items(picker, 3), (QStringList{"001: 調査", "002: 計画"}));
    // Enter with the choice incomplete does nothing.
    QTest::keyClick(&picker, Qt::Key_Return);
    EXPECT_FALSE(picker.Selected());
    // Level 1 is clicked while levels 2 and 3 still show children of 01. The lower lists must be
    // replaced, and as 02 has one row at each level below it, the selection runs through to level
    // 4 and enables the button.
    Click(picker, 1, "02: 道路");
    EXPECT_EQ(Items(picker, 4), QStringList{"5: 一つだけ"});
    EXPECT_TRUE(picker.cmdSelect->isEnabled());
    QTest::mouseClick(picker.cmdSelect, Qt::LeftButton);
    EXPECT_TRUE(picker.Selected());
    EXPECT_FALSE(picker.isVisible());
    // The code is 02, 1, 001 and 5 joined. The name joins the four level names in the same order,
    // without a separator.
    EXPECT_EQ(picker.SelectCode(), "0210015");
    EXPECT_EQ(picker.SelectBunya(), "道路単一一つ一つだけ");
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
}

TEST_F(PickerTest, APresetCodeSelectsEveryLevelAndCancelClearsTheResults) {
    frmSelectBunya picker;
    ASSERT_TRUE(picker.OpenDatabase(TecrisPath()));
    // The preset is cut by the level widths into 01, 1, 001 and 2. Levels 1 to 4 of this branch
    // have two rows each, so the selection at level 4 comes from the preset and not from the
    // single-child rule.
    picker.SetSelectCode("0110012");
    EXPECT_EQ(picker.SelectedText(4), "2: 対象B");
    EXPECT_TRUE(picker.cmdSelect->isEnabled());
    picker.show();
    // Mouse positions are taken from the item rectangle next, so the window has to be laid out and
    // on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker, DvTest::kWaitCapMs));
    QListWidget* last = picker.List(4);
    const QPoint at = last->visualItemRect(last->currentItem()).center();
    QTest::mouseClick(last->viewport(), Qt::LeftButton, {}, at);
    // A double click on the last level chooses by itself; the select button is not pressed in this
    // part.
    QTest::mouseDClick(last->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(picker.Selected());
    EXPECT_EQ(picker.SelectCode(), "0110012");
    // Opened again with another file: the first database stays and level 1 is filled again.
    ASSERT_TRUE(picker.OpenDatabase(program + QStringLiteral("/none.dat")));
    // Opening again also empties the lower levels, so the branch chosen before does not show
    // through.
    EXPECT_EQ(picker.List(2)->count(), 0);
    picker.show();
    QTest::mouseClick(picker.cmdCancel, Qt::LeftButton);
    // The picker still held 0110012 from the double click. Cancel has to clear both the flag and
    // the code, or a caller would read the earlier choice as a new one.
    EXPECT_FALSE(picker.Selected());
    EXPECT_EQ(picker.SelectCode(), QString());
    // An empty preset selects only a code that is numerically 0.
    picker.SetSelectCode(QString());
    // The seeded codes are 01 and 02, neither of them numerically 0, so the empty preset leaves
    // level 1 without a selection.
    EXPECT_EQ(picker.SelectedText(1), QString());
}

TEST_F(PickerTest, TheKeywordSearchGoesGroupByGroup) {
    frmSelectKeyword picker;
    ASSERT_TRUE(picker.OpenDatabase(TecrisPath()));
    // The keyword stands in the second group. The search has to pass over group 01 and leave 02
    // selected as the group that holds the match.
    picker.SetSelectKeyword("護岸");
    EXPECT_EQ(picker.SelectedText(1), "02: 河川");
    EXPECT_EQ(picker.SelectedText(2), "0201: 護岸");
    // Choose is called directly, so the picker does not have to be shown for its results to be
    // read.
    picker.Choose();
    EXPECT_EQ(picker.SelectKeywordCode(), "0201");
    EXPECT_EQ(picker.SelectKeyword(), "護岸");
    frmSelectKeyword unknown;
    ASSERT_TRUE(unknown.OpenDatabase(TecrisPath()));
    unknown.SetSelectKeyword("none");
    // When no group holds the keyword, the lists rest on the first group with nothing selected at
    // level 2.
    EXPECT_EQ(unknown.SelectedText(1), "01: 構造");
    EXPECT_EQ(unknown.SelectedText(2), QString());
    // A keyword the lists lack stands in the typed line and is taken as it is.
    EXPECT_EQ(unknown.txtCode->text(), "none");
    EXPECT_TRUE(unknown.cmdSelect->isEnabled());
    unknown.Choose();
    EXPECT_TRUE(unknown.Selected());
    EXPECT_EQ(unknown.SelectKeyword(), "none");
    // A keyword taken from the typed line has no row behind it, so its text is returned and its
    // code stays empty.
    EXPECT_EQ(unknown.SelectKeywordCode(), QString());
}

// Over an empty list a picker says so in one line and takes a typed code of the list's form; a code of
// another form is refused with a message and the picker stays open.
TEST_F(PickerTest, AnEmptyListSaysSoAndTakesATypedCodeOfItsForm) {
    frmSelectRosen rosen;
    ASSERT_TRUE(rosen.OpenDatabase(TecrisPath()));
    rosen.show();
    EXPECT_EQ(rosen.List(1)->count(), 0);
    EXPECT_EQ(rosen.lblTyped->text(), "一覧が空です（対象水系路線の選択）。水系・路線コードを入力してください(&T):");
    EXPECT_FALSE(rosen.cmdSelect->isEnabled());
    // A route code is five ASCII digits. The refused cases are a letter, one digit too few, one
    // too many, and a full-width digit that looks right but is another character. The accepted
    // case comes last, because the checks after the loop read its result.
    const struct {
        const char* typed;
        bool taken;
    } cases[] = {{"12a45", false}, {"1234", false}, {"123456", false}, {"１2345", false}, {"12345", true}};
    for (const auto& c : cases) {
        rosen.txtCode->clear();
        // The two encodings compared below agree only for ASCII text. The full-width digit turns
        // into a question mark in Latin-1 but into three bytes in UTF-8, so that case goes through
        // insert().
        const QString typed = QString::fromUtf8(c.typed);
        // Key clicks carry Latin-1 text; wider characters come in as an input method would give them.
        if (typed.toLatin1() == typed.toUtf8())
            QTest::keyClicks(rosen.txtCode, typed);
        else
            rosen.txtCode->insert(typed);
        // The button is enabled for a code of the wrong form too. The form is checked when the
        // button is pressed, which is where the message comes from.
        EXPECT_TRUE(rosen.cmdSelect->isEnabled()) << c.typed;
        // Shown messages add up over the test, so each case counts only the difference from here.
        const qsizetype shown = DvTest::ShownMessages().size();
        QTest::mouseClick(rosen.cmdSelect, Qt::LeftButton);
        EXPECT_EQ(rosen.Selected(), c.taken) << c.typed;
        EXPECT_EQ(DvTest::ShownMessages().size() - shown, c.taken ? 0 : 1) << c.typed;
    }
    EXPECT_EQ(rosen.SelectRosenCode(), "12345");
    // With no row in the list there is no name to give, and the code comes back alone.
    EXPECT_EQ(rosen.SelectRosen(), QString());
    // Opened again, the line is empty; a preset the lists lack stands in it.
    ASSERT_TRUE(rosen.OpenDatabase(TecrisPath()));
    EXPECT_EQ(rosen.txtCode->text(), QString());
    rosen.SetSelectRosenCode("54321");
    EXPECT_EQ(rosen.txtCode->text(), "54321");

    // A filled list keeps the plain line; a click in a list gives the typed code up.
    frmSelectBunya bunya;
    ASSERT_TRUE(bunya.OpenDatabase(TecrisPath()));
    bunya.show();
    EXPECT_EQ(bunya.lblTyped->text(), "一覧にない業務分野コード(&T):");
    // The hint is found among the picker's labels by its ending. Comparing the whole list of
    // matches also proves that there is exactly one such label, and its text names the four levels
    // in order.
    QStringList hints;
    for (const QLabel* label : bunya.findChildren<QLabel*>())
        if (label->text().endsWith(QStringLiteral("を順に選択してください。")))
            hints << label->text();
    EXPECT_EQ(hints, QStringList{"部門、詳細部門、業務段階・内容、業務対象を順に選択してください。"});
    // This code has the right form and would be taken if it stayed in the line. The result 0210015
    // below therefore shows that the click on the list won.
    QTest::keyClicks(bunya.txtCode, "0999999");
    Click(bunya, 1, "02: 道路");
    EXPECT_EQ(bunya.txtCode->text(), QString());
    QTest::mouseClick(bunya.cmdSelect, Qt::LeftButton);
    EXPECT_EQ(bunya.SelectCode(), "0210015");

    // A work kind over the empty CORINS list is taken by its name.
    frmSelectKosyu kosyu;
    ASSERT_TRUE(kosyu.OpenDatabase(program + QStringLiteral("/Corins.dat")));
    kosyu.show();
    // For work kinds the typed line takes a name, so the digit form of the other pickers does not
    // apply, and the second name stays empty.
    kosyu.txtCode->insert(QStringLiteral("河川土工"));
    QTest::mouseClick(kosyu.cmdSelect, Qt::LeftButton);
    EXPECT_TRUE(kosyu.Selected());
    EXPECT_EQ(kosyu.SelectKosyu1(), "河川土工");
    EXPECT_EQ(kosyu.SelectKosyu2(), QString());

    // An orderer code the list lacks is taken for both registrations.
    frmSelectOrder order;
    ASSERT_TRUE(order.OpenDatabase(mdlDv1DB::GetOrderListPath()));
    order.show();
    // The name set beforehand must survive: a typed code without a row brings no name of its own,
    // so the picker hands this one back.
    order.SetSelectOrderName("前の名前");
    QTest::keyClicks(order.txtCode, "21801101");
    QTest::mouseClick(order.cmdSelect, Qt::LeftButton);
    EXPECT_EQ(order.SelectCodeGyomu(), "21801101");
    EXPECT_EQ(order.SelectCode(), "21801101");
    EXPECT_EQ(order.SelectOrderName(), "前の名前");
}

// A code typed into the line that the lists hold gives what its pick gives: the names with the code,
// whatever the lists showed before; a code they lack stays as typed, without a name. Each picker typed
// into and chosen from as a user does.
TEST_F(PickerTest, ATypedCodeTheListsHoldIsTakenAsItsPick) {
    // The rows give the route codes 12001 and 21005, from parts of 1, 1 and 3 digits. Both
    // branches are single chains, so one click on level 1 fills and selects the levels below.
    Exec("Tecris.dat", "INSERT INTO tRosen1 (code1, rosen1) VALUES ('1', '道路'), ('2', '河川')");
    Exec("Tecris.dat", "INSERT INTO tRosen2 (code1, code2, rosen2) VALUES ('1', '2', '一般国道'), ('2', '1', '一級')");
    Exec("Tecris.dat", "INSERT INTO tRosen3 (code1, code2, code3, rosen3) VALUES ('1', '2', '001', '1号'), "
                       "('2', '1', '005', '利根川')");
    // A keyword in Latin letters is needed to test matching without regard to case. The seeded
    // keywords have no upper and lower case.
    Exec("Tecris.dat", "INSERT INTO tKeyword2 (code1, code2, keyword2) VALUES ('02', '0202', 'GIS')");
    Exec("Corins.dat", "INSERT INTO tKoshu (code1, Koshu1) VALUES ('01', '河川土工')");
    Exec("Corins.dat", "INSERT INTO tKoho (code1, code2, Koshu2) VALUES ('01', '001', '掘削工')");
    Exec("Order3.dat", "INSERT INTO tOrder1 (Code1, Order1) VALUES ('1', '国'), ('2', '県')");
    Exec("Order3.dat", "INSERT INTO tOrder2 (Code1, Code2, Order2) VALUES ('1', '02', '省'), ('2', '01', '部')");
    Exec("Order3.dat", "INSERT INTO tOrder3 (Code1, Code2, Code3, order3) VALUES ('1', '02', '03', '局'), "
                       "('2', '01', '01', '課')");
    // The code 10203004 is used twice on purpose: as the CORINS code of the first row and as the
    // TECRIS code of the second. The same typed text must lead to different orderers, depending on
    // which code the picker was preset for.
    Exec("Order3.dat", "INSERT INTO tOrder4 (Code1, Code2, Code3, Code4, order4, OrderCodeCorins, OrderCodeTecris, "
                       "OrderName) VALUES ('1', '02', '03', '004', '事務所', '10203004', '87654321', '正式名'), "
                       "('2', '01', '01', '001', '係', '20101001', '10203004', '県の係')");
    frmSelectBunya bunya;
    frmSelectRosen rosen;
    frmSelectKeyword keyword;
    frmSelectKosyu kosyu;
    frmSelectOrder work, construction;
    using Results = std::function<QStringList()>;
    // Each row is one visit to a picker. The lambdas hold the pickers by reference and run later
    // in the loop, so the pickers are declared before the table and the results are read after the
    // choice. Pickers shared by several rows also carry their state from one visit to the next,
    // which must not affect the outcome.
    const struct {
        const char* name;
        CodePicker* picker;
        QString list;
        std::function<void()> preset;  // what the editor sets before it shows the picker
        const char* click;             // an item of the first list clicked before the typing, or nullptr
        const char* typed;
        Results results;
        QStringList expected;
    } cases[] = {
        {"a work field",
         &bunya,
         TecrisPath(),
         [&] { bunya.SetSelectCode(QString()); },
         nullptr,
         "0110012",
         [&] {
             return QStringList{bunya.SelectCode(), bunya.SelectBunya()};
         },
         {"0110012", "河川計画調査対象B"}},
        {"a work field after another was shown",
         &bunya,
         TecrisPath(),
         [&] { bunya.SetSelectCode(QString()); },
         "01: 河川",
         "0210015",
         [&] {
             return QStringList{bunya.SelectCode(), bunya.SelectBunya()};
         },
         {"0210015", "道路単一一つ一つだけ"}},
        {"a work field the lists lack, whose last level another shows",
         &bunya,
         TecrisPath(),
         [&] { bunya.SetSelectCode(QString()); },
         "02: 道路",
         "0310015",
         [&] {
             // The click has run the chain of 02 down to 1, 001 and 5, the same lower parts as in
             // 0310015. Only the first part differs, so comparing the last level alone would
             // wrongly give the names of 02.
             return QStringList{bunya.SelectCode(), bunya.SelectBunya()};
         },
         {"0310015", ""}},
        {"a route",
         &rosen,
         TecrisPath(),
         [&] { rosen.SetSelectRosenCode(QString()); },
         nullptr,
         "21005",
         [&] {
             return QStringList{rosen.SelectRosenCode(), rosen.SelectRosen()};
         },
         {"21005", "河川一級利根川"}},
        {"a route the lists lack",
         &rosen,
         TecrisPath(),
         [&] { rosen.SetSelectRosenCode(QString()); },
         "1: 道路",
         "12002",
         [&] {
             // The click leaves 1, 2 and 001 selected. The typed 12002 differs in the last part
             // only, so the names of the upper levels must not be returned for it.
             return QStringList{rosen.SelectRosenCode(), rosen.SelectRosen()};
         },
         {"12002", ""}},
        {"a keyword in another case",
         &keyword,
         TecrisPath(),
         [&] { keyword.SetSelectKeyword(QString()); },
         nullptr,
         "gis",
         [&] {
             return QStringList{keyword.SelectKeywordCode(), keyword.SelectKeyword()};
         },
         {"0202", "GIS"}},
        {"an orderer by the work editor's TECRIS code",
         &work,
         mdlDv1DB::GetOrderListPath(),
         [&] { work.SetSelectCodeGyomu(QString()); },
         nullptr,
         "10203004",
         [&] {
             // Preset through SetSelectCodeGyomu, the picker looks for 10203004 among the TECRIS
             // codes. It finds the second orderer, whose CORINS code is 20101001.
             return QStringList{work.SelectCodeGyomu(), work.SelectCode(), work.SelectOrderName(), work.SelectOrder()};
         },
         {"10203004", "20101001", "県の係", "県部課係"}},
        {"an orderer by the construction editor's CORINS code",
         &construction,
         mdlDv1DB::GetOrderListPath(),
         [&] {
             // The level index of SetSelectOrderN counts from 0, so 3 is the fourth level, while
             // List and SelectedText count from 1. With SetSelectCode the typed code is looked up
             // among the CORINS codes, which gives the first orderer and its TECRIS code 87654321.
             construction.SetSelectOrderN(3, QString());
             construction.SetSelectCode(QString());
         },
         nullptr,
         "10203004",
         [&] {
             return QStringList{construction.SelectCode(), construction.SelectCodeGyomu(),
                                construction.SelectOrderName(), construction.SelectOrder()};
         },
         {"10203004", "87654321", "正式名", "国省局事務所"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The order of steps matters: opening resets the lists and the typed line, the preset
        // needs an open list, and showing comes before any click or key.
        ASSERT_TRUE(c.picker->OpenDatabase(c.list));
        c.preset();
        c.picker->show();
        // The click has to come before the typing, because a click in a list empties the typed
        // line.
        if (c.click)
            Click(*c.picker, 1, QString::fromUtf8(c.click));
        QTest::keyClicks(c.picker->txtCode, QString::fromLatin1(c.typed));
        QTest::mouseClick(c.picker->cmdSelect, Qt::LeftButton);
        EXPECT_TRUE(c.picker->Selected());
        EXPECT_EQ(c.results(), c.expected) << c.results().join(QLatin1Char('|')).toStdString();
    }
    // A work kind typed by its name takes its only method, as a click on it does.
    ASSERT_TRUE(kosyu.OpenDatabase(program + QStringLiteral("/Corins.dat")));
    kosyu.SetSelectKosyu1(QString());
    kosyu.show();
    kosyu.txtCode->insert(QStringLiteral("河川土工"));
    QTest::mouseClick(kosyu.cmdSelect, Qt::LeftButton);
    // Work kind 01 has one method, so the typed name brings it along as the second result.
    EXPECT_EQ((QStringList{kosyu.SelectKosyu1(), kosyu.SelectKosyu2()}), (QStringList{"河川土工", "掘削工"}));
    // The codes the lists lack pass without a message as well: a message is for a wrong form, not
    // for an unknown code.
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
}

// The delivered address list offers each prefecture's municipalities; a prefecture the list has none of
// (here Fukui's taken out) is a choice by itself.
TEST_F(PickerTest, APrefectureWithoutMunicipalitiesIsAChoice) {
    Exec("Address.dat", "DELETE FROM tAddress2 WHERE Code1 = '18'");
    frmSelectAddress picker;
    ASSERT_TRUE(picker.OpenDatabase(mdlDv1DB::GetAddressPath()));
    picker.show();
    ASSERT_EQ(picker.List(1)->count(), 47);
    EXPECT_EQ(picker.List(2)->count(), 0);
    EXPECT_FALSE(picker.cmdSelect->isEnabled());
    Click(picker, 1, "01: 北海道");
    EXPECT_FALSE(picker.cmdSelect->isEnabled()) << "a prefecture with municipalities waits for one";
    Click(picker, 2, "101: 札幌市中央区");
    QTest::mouseClick(picker.cmdSelect, Qt::LeftButton);
    // The code is the prefecture's 01 followed by the municipality's 101, and the name joins the
    // two in the same way.
    EXPECT_EQ(picker.SelectCode(), "01101");
    EXPECT_EQ(picker.SelectName(), "北海道札幌市中央区");
    ASSERT_TRUE(picker.OpenDatabase(mdlDv1DB::GetAddressPath()));
    picker.show();
    Click(picker, 1, "18: 福井県");
    EXPECT_TRUE(picker.cmdSelect->isEnabled());
    QTest::mouseClick(picker.cmdSelect, Qt::LeftButton);
    EXPECT_TRUE(picker.Selected());
    // A prefecture chosen alone is filled up to five digits with 000, so its code has the same
    // length as a municipality's.
    EXPECT_EQ(picker.SelectCode(), "18000");
    EXPECT_EQ(picker.SelectName(), "福井県");
    // A typed municipality code takes its prefecture's name; the preset of a whole prefecture selects it.
    ASSERT_TRUE(picker.OpenDatabase(mdlDv1DB::GetAddressPath()));
    picker.show();
    QTest::keyClicks(picker.txtCode, "18201");
    QTest::mouseClick(picker.cmdSelect, Qt::LeftButton);
    EXPECT_EQ(picker.SelectCode(), "18201");
    EXPECT_EQ(picker.SelectName(), "福井県");
    // A code of the list is taken as its pick.
    ASSERT_TRUE(picker.OpenDatabase(mdlDv1DB::GetAddressPath()));
    picker.show();
    QTest::keyClicks(picker.txtCode, "01101");
    QTest::mouseClick(picker.cmdSelect, Qt::LeftButton);
    EXPECT_EQ(picker.SelectCode(), "01101");
    EXPECT_EQ(picker.SelectName(), "北海道札幌市中央区");
    // The municipalities a click showed never answer for a code of a prefecture the list lacks.
    ASSERT_TRUE(picker.OpenDatabase(mdlDv1DB::GetAddressPath()));
    picker.show();
    Click(picker, 1, "01: 北海道");
    // The level 2 list still shows Hokkaido's 101 when 48101 is typed. The last three digits match
    // a visible row, but the prefecture does not, so the name must stay empty.
    QTest::keyClicks(picker.txtCode, "48101");
    QTest::mouseClick(picker.cmdSelect, Qt::LeftButton);
    EXPECT_EQ(picker.SelectCode(), "48101");
    EXPECT_EQ(picker.SelectName(), QString());
    // The digits 000 stand for the whole prefecture, so 18000 can be shown as a selection at level
    // 1 and the typed line stays empty. The code 18201 has no row here and therefore goes into the
    // line instead.
    picker.SetSelectCode("18000");
    EXPECT_EQ(picker.SelectedText(1), "18: 福井県");
    EXPECT_EQ(picker.txtCode->text(), QString());
    picker.SetSelectCode("18201");
    EXPECT_EQ(picker.txtCode->text(), "18201");
}

TEST_F(PickerTest, AnEmptyListOffersNothingAndAMissingOneCannotBeOpened) {
    frmSelectKosyu kosyu;
    // An existing file with empty tables opens normally. Only a path without a file makes the
    // first OpenDatabase of a picker return false.
    EXPECT_TRUE(kosyu.OpenDatabase(program + QStringLiteral("/Corins.dat")));
    EXPECT_EQ(kosyu.List(1)->count(), 0);
    EXPECT_FALSE(kosyu.cmdSelect->isEnabled());
    frmSelectRosen rosen;
    EXPECT_FALSE(rosen.OpenDatabase(program + QStringLiteral("/none.dat")));
}

TEST_F(PickerTest, WorkKindsMatchTheirNamesExactly) {
    Exec("Corins.dat", "INSERT INTO tKoshu (code1, Koshu1) VALUES ('01', '河川土工'), ('02', '舗装工')");
    Exec("Corins.dat",
         "INSERT INTO tKoho (code1, code2, Koshu2) VALUES ('01', '001', '掘削工'), ('01', '002', '盛土工')");
    frmSelectKosyu picker;
    ASSERT_TRUE(picker.OpenDatabase(program + QStringLiteral("/Corins.dat")));
    // The trailing space is part of the comparison: names are not trimmed, so this preset selects
    // nothing.
    picker.SetSelectKosyu1("河川土工 ");
    EXPECT_EQ(picker.SelectedText(1), QString());
    picker.SetSelectKosyu1("河川土工");
    // The work kind has to be set first, since level 2 lists the methods of the selected kind.
    // That kind has two methods here, so the selection of the second one comes from the preset and
    // not from the single-child rule.
    picker.SetSelectKosyu2("盛土工");
    EXPECT_EQ(picker.SelectedText(2), "002: 盛土工");
    picker.Choose();
    EXPECT_EQ(picker.SelectKosyu1(), "河川土工");
    EXPECT_EQ(picker.SelectKosyu2(), "盛土工");
}

TEST_F(PickerTest, TheOrdererPickerReturnsBothCodesAndTheBlankName) {
    const char* o = "Order3.dat";
    Exec(o, "INSERT INTO tOrder1 (Code1, Order1) VALUES ('1', '国')");
    // The NULL name checks that a level without a name still takes part in the chain and is shown
    // as kBlank.
    Exec(o, "INSERT INTO tOrder2 (Code1, Code2, Order2) VALUES ('1', '02', NULL)");
    Exec(o, "INSERT INTO tOrder3 (Code1, Code2, Code3, order3) VALUES ('1', '02', '03', '局')");
    Exec(o, "INSERT INTO tOrder4 (Code1, Code2, Code3, Code4, order4, OrderCodeCorins, OrderCodeTecris, OrderName) "
            "VALUES ('1', '02', '03', '004', '事務所', '10203004', '87654321', '正式名'), "
            "('1', '02', '03', '005', NULL, '10203005', '11111111', NULL)");
    frmSelectOrder picker;
    ASSERT_TRUE(picker.OpenDatabase(mdlDv1DB::GetOrderListPath()));
    picker.SetSelectCodeGyomu("87654321");
    // This list shows the name without its code, unlike the lists of the other pickers with their
    // "code: name" items.
    EXPECT_EQ(picker.SelectedText(4), "事務所");
    picker.Choose();
    EXPECT_TRUE(picker.Selected());
    EXPECT_EQ(picker.SelectCode(), "10203004");
    EXPECT_EQ(picker.SelectCodeGyomu(), "87654321");
    EXPECT_EQ(picker.SelectOrderName(), "正式名");
    // Index 1 is the second level, because SelectOrderN counts from 0. The blank marker is also
    // kept in the joined name, where it stands between the first and third names.
    EXPECT_EQ(picker.SelectOrderN(1), frmSelectOrder::kBlank);
    EXPECT_EQ(picker.SelectOrder(), "国(空白)局事務所");
    // The CORINS preset with a blank name finds the row without one.
    frmSelectOrder corins;
    ASSERT_TRUE(corins.OpenDatabase(mdlDv1DB::GetOrderListPath()));
    // The name is set before the code: index 3 is the fourth level, whose name is NULL in the row
    // with CORINS code 10203005.
    corins.SetSelectOrderN(3, frmSelectOrder::kBlank);
    corins.SetSelectCode("10203005");
    EXPECT_EQ(corins.SelectedText(4), frmSelectOrder::kBlank);
}

TEST_F(PickerTest, TheAddressPickerJoinsNamesAndListsAnAreasCodes) {
    // The delivered addresses are replaced by three rows, so that the lists and joined names can
    // be checked in full.
    Exec("Address.dat", "DELETE FROM tAddress1");
    Exec("Address.dat", "DELETE FROM tAddress2");
    Exec("Address.dat", "INSERT INTO tAddress1 (code1, Address1) VALUES ('13', '東京都'), ('51', '地域')");
    // The row 13 with 000 and an empty name stands for the whole prefecture. The row under 51 is
    // an area: its codes are in c1 and c2, and these are returned in place of 51001.
    Exec("Address.dat", "INSERT INTO tAddress2 (Code1, code2, Address2, c1, c2) VALUES ('13', '000', '', NULL, NULL), "
                        "('13', '101', '千代田区', NULL, NULL), ('51', '001', '関東', '13101', '13102')");
    frmSelectAddress picker;
    ASSERT_TRUE(picker.OpenDatabase(mdlDv1DB::GetAddressPath()));
    // The area group shows dashes in place of its code 51.
    EXPECT_EQ(Items(picker, 1), (QStringList{"13: 東京都", "--: 地域"}));
    picker.SetSelectCode("13101");
    picker.Choose();
    EXPECT_EQ(picker.SelectCode(), "13101");
    EXPECT_EQ(picker.SelectName(), "東京都千代田区");
    picker.SetSelectCode("13000");
    picker.Choose();
    EXPECT_EQ(picker.SelectName(), "東京都");
    picker.show();
    Click(picker, 1, "--: 地域");
    // The area group has one row, which selects itself after the click on level 1. The result
    // lists the codes of c1 and c2 with a comma, and the name is the area's own with a suffix,
    // without the group's name.
    picker.Choose();
    EXPECT_EQ(picker.SelectCode(), "13101,13102");
    EXPECT_EQ(picker.SelectName(), "関東管内");
}

// Each picker as the editors show it: painted (the window system's buffer is not black), its mnemonics
// drawn and its texts whole. A picker is made once and shown again: the second showing paints too.
TEST_F(PickerTest, EveryPickerPaintsItsWindowEachTimeItIsShown) {
    Exec("Address.dat", "INSERT INTO tAddress2 (Code1, code2, Address2, c1, c2) VALUES ('13', '101', '千代田区', "
                        "NULL, NULL)");
    frmSelectBunya bunya;
    frmSelectRosen rosen;
    frmSelectKosyu kosyu;
    frmSelectKeyword keyword;
    frmSelectOrder order;
    frmSelectAddress address;
    // Each picker is paired with the file that holds its tables, so one loop can check them all.
    const QList<QPair<CodePicker*, QString>> pickers = {{&bunya, TecrisPath()},
                                                        {&rosen, TecrisPath()},
                                                        {&kosyu, program + QStringLiteral("/Corins.dat")},
                                                        {&keyword, TecrisPath()},
                                                        {&order, mdlDv1DB::GetOrderListPath()},
                                                        {&address, mdlDv1DB::GetAddressPath()}};
    for (const auto& [picker, path] : pickers) {
        const QString name = QString::fromLatin1(picker->metaObject()->className());
        ASSERT_TRUE(picker->OpenDatabase(path)) << name.toStdString();
        // Two rounds are needed because a window may paint when first shown and stay black later.
        // Between them the picker is hidden, pending events are handled and the list is opened
        // again, as happens when a picker is reused.
        for (int showing = 0; showing < 2; ++showing) {
            EXPECT_FALSE(DvTest::IsAllBlack(DvTest::ShownPicture(picker))) << name.toStdString() << " " << showing;
            picker->hide();
            QCoreApplication::processEvents();
            ASSERT_TRUE(picker->OpenDatabase(path));
        }
        picker->show();
        EXPECT_EQ(DvTest::UndrawnMnemonics(picker), QStringList()) << name.toStdString();
        EXPECT_EQ(DvTest::CutTexts(picker), QStringList()) << name.toStdString();
        picker->hide();
    }
}

// Follows one popup from the opening key to OK and a second one to Cancel. Both are held by
// QPointer because a closed popup deletes itself, and the pointer turning null is how the test
// sees that.
TEST(StationPopup, TypedPartsComeBackPaddedAndCancelOnlyHides) {
    QWidget owner;
    owner.show();
    QPointer<frmInputSokuten> popup = new frmInputSokuten(&owner);
    QSignalSpy clicks(popup.data(), &frmInputSokuten::Click);
    QSignalSpy hides(popup.data(), &frmInputSokuten::Hide);
    popup->SetInfoNo(0);
    // The key that opened the popup becomes the first character of the first box, so the 2 typed
    // below is appended and gives 12.
    popup->SetOpeningKey("1");
    popup->ShowAt(QPoint(0, 0));
    ASSERT_TRUE(DvTest::WaitUntil([&] { return popup->isActiveWindow() && popup->txtPalam1->hasFocus(); },
                                  "the popup to take the focus"));
    QTest::keyClicks(popup->txtPalam1, "2");
    EXPECT_EQ(popup->txtPalam1->text(), "12");
    // Leaving the first box pads it with zeros to four digits.
    QTest::keyClick(popup->txtPalam1, Qt::Key_Tab);
    EXPECT_EQ(popup->txtPalam1->text(), "0012");
    QTest::keyClicks(popup->txtPalam2, "-5");
    // OK is pressed while the second box still has the focus, so its text has not been padded by a
    // move out of it. It must still arrive as three characters, the minus sign included: -5
    // becomes -05.
    popup->PressOK();
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][1].toString(), "0012");
    EXPECT_EQ(clicks[0][2].toString(), "-05");
    EXPECT_EQ(hides.size(), 1);
    EXPECT_TRUE(DvTest::WaitUntil([&] { return popup.isNull(); }, "the closed popup to go"));

    QPointer<frmInputSokuten> second = new frmInputSokuten(&owner);
    QSignalSpy none(second.data(), &frmInputSokuten::Click);
    second->ShowAt(QPoint(0, 0));
    QTest::keyClicks(second->txtPalam1, "1234");
    EXPECT_EQ(second->focusWidget(), second->txtPalam2);  // a full box moves on
    // Backspace in the empty second box goes back to the first and deletes there, which turns 1234
    // into 123.
    QTest::keyClick(second->txtPalam2, Qt::Key_Backspace);
    EXPECT_EQ(second->txtPalam1->text(), "123");
    QTest::mouseClick(second->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(none.size(), 0);
}

// A station typed as the grid shows it, then Enter: the "+" moves on from a number not yet full, is
// the move after a full one, and Enter is OK ("12+5" gave 0125 and nothing, and Enter did nothing).
TEST(StationPopup, StationsTypedAsShownAndEnter) {
    QWidget owner;
    owner.show();
    // In 12+5 the plus ends a short number, which is padded to 0012. In 0012+345 the fourth digit
    // has already moved the focus, so the plus must not move it again or end up in the second box.
    // In 12+5.5 the point and the digit after it are dropped: taking that digit would give 055.
    struct Case {
        const char* typed;
        const char* first;
        const char* second;
    } cases[] = {{"12+5", "0012", "005"}, {"0012+345", "0012", "345"}, {"12+5.5", "0012", "005"}};
    for (const Case& c : cases) {
        QPointer<frmInputSokuten> popup = new frmInputSokuten(&owner);
        QSignalSpy clicks(popup.data(), &frmInputSokuten::Click);
        popup->ShowAt(QPoint(0, 0));
        popup->activateWindow();
        ASSERT_TRUE(DvTest::WaitUntil([&] { return popup->isActiveWindow(); }, "the popup to be active"));
        // With the tab reason a line edit selects its whole text on focus, as when a user tabs
        // into it.
        popup->txtPalam1->setFocus(Qt::TabFocusReason);
        // The focus widget is asked for again at each character, because the focus moves from the
        // first box to the second partway through the text.
        for (const QChar ch : QString::fromLatin1(c.typed))
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, ch, Qt::NoModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(clicks.size(), 1) << c.typed;
        EXPECT_EQ(clicks[0][1].toString(), QLatin1String(c.first)) << c.typed;
        EXPECT_EQ(clicks[0][2].toString(), QLatin1String(c.second)) << c.typed;
        EXPECT_TRUE(DvTest::WaitUntil([&] { return popup.isNull(); }, "the closed popup to go")) << c.typed;
    }
}
