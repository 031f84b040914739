// The two work editors driven as a user drives them: keys and clicks on the real widgets, the item
// focus, the coordinate boxes, OK with its range question and save, the route page with the station
// popup, the older editor's fixed grids and its registration-file import, and the entry opening the
// registered window.
#include "common/StringTable.h"
#include "common/ComponentFactory.h"
#include "common/IManageInfo.h"
#include "common/mdlAppCommon.h"
#include "manageinfo/face/Info.h"
#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/import/ConfirmRowsDialog.h"
#include "manageinfo/pickers/CodeListPickers.h"
#include "manageinfo/pickers/frmInputSokuten.h"
#include "manageinfo/workeditors/frmGyomuInfo.h"
#include "manageinfo/workeditors/frmGyomuInfo2.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TabPages.h"
#include "platform/ui/TabStrip.h"
#include "tests/manageinfo/MiTestEnv.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowChecks.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace DvMNINF2;

namespace {

void Activate(QWidget* window) {
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
}

// Typed as keys into whatever holds the focus.
void Type(const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, c, Qt::NoModifier);
}

// Runs the OK step the click armed.
void WaitOk(EditorFrame& editor) {
    DvTest::WaitUntil([&] { return !editor.Timer->isActive(); }, "the OK step to run");
    QCoreApplication::processEvents();
}

QString FocusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

template <typename Editor>
class EditorTest : public MiTest {
protected:
    void SetUp() override {
        MiTest::SetUp();
        // The private program folder holds no string tables: the build's own serves the help line.
        StringTable::UseFolder(QStringLiteral("DvMNINF2"), DvTest::ProgramDir() + QStringLiteral("/strings/DvMNINF2"));
    }
    void Open(qint32 indexD) {
        SetStandards(0, indexD);
        mdlDv1DB::InitDatabaseEngine();
        ASSERT_TRUE(mdlDv1DB::OpenTaskFile(TaskDb()));
        mdlDv1DB::OpenDesignMaster(true);
        mdlDv1DB::OpenTecrisMaster(true);
    }
    Editor& Make(qint32 focusItem = 0) {
        editor = std::make_unique<Editor>();
        editor->LoadForm();
        editor->SetFocusPos(focusItem);
        Activate(editor.get());
        return *editor;
    }
    // Leaves the focused input for the page's tab bar.
    void Leave() {
        editor->tabMain->tabBar()->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    void TypeInto(QWidget* input, const QString& text) {
        if (const int page = editor->PageOf(input))
            editor->tabMain->SetSelectedPage(page);
        input->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        Type(text);
    }
    void Ok() {
        QTest::mouseClick(editor->cmdOK, Qt::LeftButton);
        WaitOk(*editor);
    }
    void TearDown() override {
        editor.reset();
        FileDialogs::ClearAnswerer();
        ConfirmRowsDialog::SetAnswerer(nullptr);
        StringTable::UseFolder(QStringLiteral("DvMNINF2"), QString());
        MiTest::TearDown();
    }
    std::unique_ptr<Editor> editor;
};

using NewerEditor = EditorTest<frmGyomuInfo2>;
using OlderEditor = EditorTest<frmGyomuInfo>;

}  // namespace

TEST_F(NewerEditor, TheItemIdChoosesThePageAndTheFocus) {
    Open(4);
    struct Case {
        qint32 item;
        int page;
        const char* control;
    };
    const Case cases[] = {{13, 1, "txtGyomuName"},
                          {39, 2, "txtPlaceDWDo"},
                          {36, 2, "txtPlaceDWDo"},
                          {45, 2, "txtPlaceDNFun"},
                          {63, 6, "txtGyomuReserve"},
                          {19, 1, ""},
                          {55, 1, ""},
                          {0, 1, ""},
                          {23, 3, ""}};  // no route: the river-code grid is disabled
    for (const Case& c : cases) {
        frmGyomuInfo2& e = Make(c.item);
        EXPECT_EQ(e.SelectedPage(), c.page) << c.item;
        const QWidget* focused = e.FocusedItemControl();
        EXPECT_EQ(focused ? focused->objectName() : QString(), QLatin1String(c.control)) << c.item;
        if (*c.control) {
            EXPECT_EQ(FocusName(), QLatin1String(c.control)) << c.item;
        }
    }
}

TEST_F(NewerEditor, TheFocusedInputShowsItsHelp) {
    Open(4);
    frmGyomuInfo2& e = Make(13);
    EXPECT_EQ(e.HelpText(), "設計図書に記載されている、正式の業務名称を記入します。");
    Leave();
    EXPECT_EQ(e.HelpText(), "");
}

TEST_F(NewerEditor, CorinsRouteBecomesTheSelectedTab) {
    Open(4);
    frmGyomuInfo2& e = Make();
    QTest::mouseClick(e.cmdAddRosen, Qt::LeftButton);
    QStringList fields(60);
    fields[3] = "国道1号";
    const QString file = WriteLines("c.CFD", {"C,1,6.0", "t", fields.join(',')});
    FileDialogs::SetAnswerer([file](const FileDialogs::Request&, bool) { return QStringList{file}; });
    ConfirmRowsDialog::SetAnswerer([](ConfirmRowsDialog&) { return true; });
    QTest::mouseClick(e.cmdReadFileC, Qt::LeftButton);
    EXPECT_EQ(e.tabRosenInfo->TabCount(), 2);
    EXPECT_EQ(e.tabRosenInfo->SelectedIndex(), 2);
    EXPECT_EQ(e.txtGyomuRosen->text(), "国道1号");
    EXPECT_EQ(e.txtGyomuRosenCode->text(), "");
    EXPECT_TRUE(e.txtGyomuRosenCode->isEnabled());
    EXPECT_TRUE(e.cmdDelRosen->isEnabled());
}

TEST_F(NewerEditor, RiverCodesAreStoredTrimmedAndTheLastRowStays) {
    Open(4);
    frmGyomuInfo2& e = Make();
    e.tabMain->SetSelectedPage(3);
    QTest::mouseClick(e.cmdAddRosen, Qt::LeftButton);
    QTest::mouseClick(e.cmdAddKasenCode, Qt::LeftButton);  // its editor opens on the new row
    EXPECT_EQ(e.vfaKasenCode->Rows(), 2);
    EXPECT_EQ(e.vfaKasenCode->TextMatrix(1, 0), "2 ");
    Type(" 12 ");
    e.vfaKasenCode->CommitEdit();
    Leave();
    EXPECT_EQ(e.CurrentRecord().roads[0].KasenCodes, (QStringList{"", "12"}));
    e.vfaKasenCode->setFocus();
    e.vfaKasenCode->Select(0, 1);
    QTest::keyClick(e.vfaKasenCode, Qt::Key_Delete);
    QTest::keyClick(e.vfaKasenCode, Qt::Key_Delete);
    EXPECT_EQ(e.vfaKasenCode->Rows(), 1);
    EXPECT_EQ(e.vfaKasenCode->TextMatrix(0, 1), "");
    EXPECT_FALSE(e.cmdDelKasenCode->isEnabled());
}

TEST_F(OlderEditor, TheItemIdChoosesThePageAndTheFocus) {
    Open(1);
    const QList<QPair<qint32, QPair<int, QString>>> cases = {{34, {3, "txtPlaceDWDo"}},
                                                             {58, {6, "txtGyomuReserve"}},
                                                             {20, {2, "vfaGyomuRosen"}},
                                                             {33, {1, ""}},
                                                             {50, {1, ""}},
                                                             {26, {3, "txtPlacePEm"}}};
    for (const auto& c : cases) {
        frmGyomuInfo& e = Make(c.first);
        EXPECT_EQ(e.SelectedPage(), c.second.first) << c.first;
        const QWidget* focused = e.FocusedItemControl();
        EXPECT_EQ(focused ? focused->objectName() : QString(), c.second.second) << c.first;
    }
}

TEST_F(NewerEditor, CoordinateBoxesAdvanceStepBackAndWarn) {
    Open(4);
    frmGyomuInfo2& e = Make(36);
    Type("139");
    EXPECT_EQ(FocusName(), "txtPlaceDWFun");
    Type("7");  // no second digit can follow a 7
    EXPECT_EQ(FocusName(), "txtPlaceDWByou");
    EXPECT_EQ(e.txtPlaceD[0][1]->text(), "07");
    // Backspace in the empty seconds box goes back and takes the last digit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(FocusName(), "txtPlaceDWFun");
    EXPECT_EQ(e.txtPlaceD[0][1]->text(), "0");
    TypeInto(e.txtPlaceD[1][0], "9999");
    EXPECT_EQ(FocusName(), "txtPlaceDEFun");  // only after the fourth digit
    EXPECT_EQ(e.txtPlaceD[1][0]->text(), "9999");

    // West 140 00 00 against east 139 00 00.
    const QStringList west{"140", "00", "00"}, east{"139", "00", "00"};
    for (int part = 0; part < 3; ++part) {
        e.txtPlaceD[0][part]->setText(west[part]);
        e.txtPlaceD[1][part]->setText(east[part]);
    }
    TypeInto(e.txtPlaceD[1][2], QString());
    Leave();
    EXPECT_TRUE(e.lblCaution->isVisibleTo(&e));
    EXPECT_EQ(e.lblCaution->text(), "※西側経度が東側経度より大きくなっています。");
    e.txtPlaceD[1][0]->setText("141");
    TypeInto(e.txtPlaceD[1][0], QString());
    Leave();
    EXPECT_FALSE(e.lblCaution->isVisibleTo(&e));
}

TEST_F(NewerEditor, OkAsksAboutRangesThenSavesWhatWasTyped) {
    Open(4);
    frmGyomuInfo2& e = Make(13);
    Type("A'B");
    // Typed, a 6 moves on at once: the box is given its text.
    e.txtPlaceD[0][1]->setText("61");
    DvTest::QueueMsgBoxAnswers({MsgBox::vbOK, MsgBox::vbCancel});
    Ok();
    EXPECT_TRUE(e.isVisible());
    EXPECT_FALSE(e.Edit());
    // The conversion of the name shows its notice first, then the question comes.
    const QStringList shown = DvTest::ShownMessages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith("要領・基準(案)に沿わない文字が入力されたため自動変換されました。"));
    EXPECT_TRUE(shown[1].startsWith("・西経(分)が 60 分を超えています。"));
    EXPECT_TRUE(shown[1].endsWith("このまま保存してよろしいですか?\r\n"));
    EXPECT_TRUE(Rows(TaskDb(), "SELECT GyomuName FROM tGYOMU").isEmpty());

    e.txtPlaceD[0][1]->setText("60");
    TypeInto(e.txtGyomuReserve, "a");
    QTest::keyClick(e.txtGyomuReserve, Qt::Key_Return);
    QTest::keyClick(e.txtGyomuReserve, Qt::Key_Return);
    Type("b");
    // OK right from the reserve box: its leave runs before the save reads it.
    Ok();
    EXPECT_FALSE(e.isVisible());
    EXPECT_TRUE(e.Edit());
    EXPECT_EQ(Rows(TaskDb(), "SELECT GyomuName, GyomuNo, CompCode FROM tGYOMU"), QStringList{"A’B|0|0"});
    // Only the empty line goes.
    EXPECT_EQ(Rows(TaskDb(), "SELECT Reserve, vno FROM tGYOMU_RESERVE ORDER BY vno"), (QStringList{"a|1", "b|2"}));
}

TEST_F(NewerEditor, OkAppendsTheNewNamesToTheHistory) {
    Open(4);
    frmGyomuInfo2& e = Make(58);
    Type(" Firm ");
    TypeInto(e.cboShisetsuName, "Bridge");
    Ok();
    ASSERT_TRUE(e.Edit());
    const QString copy = mdlAppCommon::ProgramFileForWriting(QStringLiteral("Data/DsgnInfo.dat"));
    mdlDv1DB::ReleaseDatabases();
    EXPECT_EQ(Rows(copy, "SELECT name FROM tCompName"), QStringList{"Firm"});
    EXPECT_EQ(Rows(copy, "SELECT name FROM tShisetsu"), QStringList{"Bridge"});
    EXPECT_EQ(Rows(copy, "SELECT name FROM tCompCode"), QStringList{"0"});
}

TEST_F(NewerEditor, NoAreaButtonStoresTheMarkWithoutAWarning) {
    Open(4);
    frmGyomuInfo2& e = Make();
    e.tabMain->SetSelectedPage(2);
    QTest::mouseClick(e.cmdResetKyokai, Qt::LeftButton);
    EXPECT_EQ(e.txtPlaceD[3][0]->text(), "9999");
    EXPECT_EQ(e.txtPlaceD[3][2]->text(), "99");
    const int shown = int(DvTest::ShownMessages().size());
    Ok();
    EXPECT_TRUE(e.Edit());
    EXPECT_EQ(DvTest::ShownMessages().size(), shown);
    EXPECT_EQ(Rows(TaskDb(), "SELECT PlaceDW, PlaceDS FROM tGYOMU"), QStringList{"99999999|99999999"});
}

TEST_F(NewerEditor, RoutesAreAddedShownAndDeleted) {
    Open(4);
    frmGyomuInfo2& e = Make();
    e.tabMain->SetSelectedPage(3);
    EXPECT_TRUE(e.lblRosenHint->isVisibleTo(&e));
    EXPECT_FALSE(e.txtGyomuRosenCode->isEnabled());
    for (const QString name : {"一", "二", "三"}) {
        QTest::mouseClick(e.cmdAddRosen, Qt::LeftButton);
        TypeInto(e.txtGyomuRosen, name);
        Leave();
    }
    EXPECT_EQ(e.tabRosenInfo->TabCount(), 3);
    EXPECT_FALSE(e.lblRosenHint->isVisibleTo(&e));
    EXPECT_EQ(e.vfaKasenCode->Rows(), 1);
    EXPECT_EQ(e.vfaKasenCode->TextMatrix(0, 0), "1 ");
    EXPECT_EQ(e.vfaPlaceSokuten->TextMatrix(0, 1), "起点側");
    e.tabRosenInfo->SetSelectedIndex(2);
    EXPECT_EQ(e.txtGyomuRosen->text(), "二");

    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    QTest::mouseClick(e.cmdDelRosen, Qt::LeftButton);
    EXPECT_EQ(e.tabRosenInfo->TabCount(), 3);
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    QTest::mouseClick(e.cmdDelRosen, Qt::LeftButton);
    EXPECT_EQ(e.tabRosenInfo->TabCount(), 2);
    EXPECT_EQ(e.txtGyomuRosen->text(), "一");  // route 1 is shown after a deletion
    e.tabRosenInfo->SetSelectedIndex(2);
    EXPECT_EQ(e.txtGyomuRosen->text(), "三");
    EXPECT_EQ(e.tabRosenInfo->Caption(2), "2");
}

TEST_F(NewerEditor, BankCodesShowTheirNamesAndStationsComeFromThePopup) {
    Open(4);
    frmGyomuInfo2& e = Make();
    e.tabMain->SetSelectedPage(3);
    QTest::mouseClick(e.cmdAddRosen, Qt::LeftButton);

    // Typing a digit in the bank grid opens its editor with that digit.
    e.vfaLRCode->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(e.vfaLRCode, Qt::Key_0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
    e.vfaLRCode->CommitEdit();
    EXPECT_EQ(e.vfaLRCode->TextMatrix(0, 1), "03");
    EXPECT_EQ(e.vfaLRCode->TextMatrix(0, 2), "中州");
    e.vfaLRCode->Select(0, 1);
    QTest::keyClick(e.vfaLRCode, Qt::Key_5);
    e.vfaLRCode->CommitEdit();
    EXPECT_EQ(e.vfaLRCode->TextMatrix(0, 2), "");

    // "1" in the station grid opens the popup with that digit.
    e.vfaPlaceSokuten->setFocus();
    e.vfaPlaceSokuten->Select(1, 1);
    QTest::keyClick(e.vfaPlaceSokuten, Qt::Key_1);
    frmInputSokuten* popup = e.StationInput();
    ASSERT_TRUE(popup && popup->isVisible());
    EXPECT_EQ(popup->txtPalam1->text(), "1");
    Activate(popup);
    popup->txtPalam1->setFocus();
    popup->txtPalam1->setText("12");
    popup->txtPalam2->setFocus();
    QTest::keyClicks(popup->txtPalam2, "50");
    QTest::mouseClick(popup->cmdOK, Qt::LeftButton);
    DvTest::WaitUntil(
        [&] { return e.vfaPlaceSokuten->TextMatrix(1, 1) == "0012+050" && e.vfaPlaceSokuten->Col() == 2; },
        "the station to reach the grid");
    EXPECT_EQ(e.vfaPlaceSokuten->TextMatrix(1, 1), "0012+050");
    EXPECT_EQ(e.vfaPlaceSokuten->Col(), 2);
    // Delete in the end cell empties only the end.
    e.vfaPlaceSokuten->SetTextMatrix(1, 2, "0013+005");
    Activate(&e);
    e.vfaPlaceSokuten->setFocus();
    e.vfaPlaceSokuten->Select(1, 2);
    QTest::keyClick(e.vfaPlaceSokuten, Qt::Key_Delete);
    EXPECT_EQ(e.vfaPlaceSokuten->TextMatrix(1, 2), "");
    // Right in the end cell of the last row stays there.
    QTest::keyClick(e.vfaPlaceSokuten, Qt::Key_Right);
    EXPECT_EQ(e.vfaPlaceSokuten->Row(), 1);
    EXPECT_EQ(e.vfaPlaceSokuten->Col(), 2);

    Ok();
    ASSERT_TRUE(e.Edit());
    EXPECT_EQ(Rows(TaskDb(), "SELECT RosenID, PlacePSn, PlacePSm, PlacePEn, vno FROM tGYOMU_ROSENINFO_SOKUTEN"),
              QStringList{"1|0012|050||1"});
    EXPECT_EQ(Rows(TaskDb(), "SELECT LRCode FROM tGYOMU_ROSENINFO_LRCODE"), QStringList{"05"});
    EXPECT_EQ(Rows(TaskDb(), "SELECT PlacePSn, PlacePSm FROM tGYOMU"), QStringList{"0012|050"});
}

TEST_F(NewerEditor, GridsClearAndTypeAsTheConventionsSay) {
    Open(4);
    frmGyomuInfo2& e = Make();
    e.tabMain->SetSelectedPage(5);
    e.vfaBunyaCode->setFocus();
    e.vfaBunyaCode->Select(0, 0);
    QTest::keyClicks(e.vfaBunyaCode, "ab12");
    e.vfaBunyaCode->CommitEdit();
    EXPECT_EQ(e.vfaBunyaCode->TextMatrix(0, 0), "ab12");
    QTest::keyClick(e.vfaBunyaCode, Qt::Key_Delete);
    EXPECT_EQ(e.vfaBunyaCode->TextMatrix(0, 0), "");
    // 編集 beyond the data rows, 削除 keeps the minimum.
    e.vfaKeyword->Select(4, 0);
    QTest::mouseClick(e.cmdDelKeyword, Qt::LeftButton);
    EXPECT_EQ(e.vfaKeyword->Rows(), 5);
    Type(QString());
    Ok();
    EXPECT_TRUE(e.Edit());
}

namespace {

// The next picker a button opens, answered by answer once it is shown.
void AnswerPicker(std::function<void(CodePicker& picker)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        auto* picker = qobject_cast<CodePicker*>(QApplication::activeModalWidget());
        if (!picker)
            return;
        timer->stop();
        timer->deleteLater();
        answer(*picker);
    });
    timer->start();
}

}  // namespace

TEST_F(NewerEditor, TheKeywordButtonsAddEditAndDeleteThroughThePicker) {
    Exec("Tecris.dat", "INSERT INTO tKeyword1 (code1, keyword1) VALUES ('01', '構造')");
    Exec("Tecris.dat", "INSERT INTO tKeyword2 (code1, code2, keyword2) VALUES ('01', '0101', '橋梁'), "
                       "('01', '0102', 'トンネル'), ('01', '0103', '護岸')");
    Open(4);
    frmGyomuInfo2& e = Make();
    e.tabMain->SetSelectedPage(5);
    // Each answer notes what the picker was opened on, then chooses keyword (nullptr: cancels).
    QString preset = "x";
    const auto answer = [&preset](const char* keyword) {
        AnswerPicker([&preset, keyword](CodePicker& picker) {
            auto& keywords = static_cast<frmSelectKeyword&>(picker);
            preset = keywords.SelectKeyword();
            if (!keyword) {
                picker.Cancel();
                return;
            }
            keywords.SetSelectKeyword(QString::fromUtf8(keyword));
            picker.Choose();
        });
    };
    // Add opens on nothing and fills the first empty row, which becomes current.
    answer("トンネル");
    QTest::mouseClick(e.cmdAddKeyword, Qt::LeftButton);
    EXPECT_EQ(preset, "");
    answer("橋梁");
    QTest::mouseClick(e.cmdAddKeyword, Qt::LeftButton);
    EXPECT_EQ(preset, "");
    EXPECT_EQ(e.vfaKeyword->TextMatrix(0, 0), "トンネル");
    EXPECT_EQ(e.vfaKeyword->TextMatrix(1, 0), "橋梁");
    EXPECT_EQ(e.vfaKeyword->Row(), 1);
    // Edit opens on the current row's text; a cancel leaves the row, a choice replaces it.
    e.vfaKeyword->Select(0, 0);
    answer(nullptr);
    QTest::mouseClick(e.cmdEditKeyword, Qt::LeftButton);
    EXPECT_EQ(preset, "トンネル");
    EXPECT_EQ(e.vfaKeyword->TextMatrix(0, 0), "トンネル");
    answer("護岸");
    QTest::mouseClick(e.cmdEditKeyword, Qt::LeftButton);
    EXPECT_EQ(preset, "トンネル");
    EXPECT_EQ(e.vfaKeyword->TextMatrix(0, 0), "護岸");
    // Delete removes the current row; the grid keeps its five rows.
    e.vfaKeyword->Select(0, 0);
    QTest::mouseClick(e.cmdDelKeyword, Qt::LeftButton);
    EXPECT_EQ(e.vfaKeyword->TextMatrix(0, 0), "橋梁");
    EXPECT_EQ(e.vfaKeyword->Rows(), 5);
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
    Ok();
    ASSERT_TRUE(e.Edit());
    EXPECT_EQ(Rows(TaskDb(), "SELECT id, Keyword, vno FROM tGYOMU_KEYWORD"), QStringList{"1|橋梁|1"});
}

// An address code typed into the picker's line that the list holds is taken as its pick: the grid row,
// the stored address and so the index carry the municipality's name with the prefecture's, not the
// prefecture's alone.
TEST_F(NewerEditor, ATypedAddressCodeOfTheListKeepsItsMunicipality) {
    Open(4);
    frmGyomuInfo2& e = Make();
    e.tabMain->SetSelectedPage(1);
    const struct {
        const char* typed;
        const char* address;
    } cases[] = {{"13101", "東京都千代田区"}, {"13999", "東京都"}};
    for (const auto& c : cases) {
        AnswerPicker([&c](CodePicker& picker) {
            QTest::keyClicks(picker.txtCode, QString::fromLatin1(c.typed));
            QTest::mouseClick(picker.cmdSelect, Qt::LeftButton);
        });
        QTest::mouseClick(e.cmdAddAddress, Qt::LeftButton);
    }
    EXPECT_EQ(e.vfaGyomuAddress->TextMatrix(0, 0), "13101");
    EXPECT_EQ(e.vfaGyomuAddress->TextMatrix(0, 1), "東京都千代田区");
    EXPECT_EQ(e.vfaGyomuAddress->TextMatrix(1, 1), "東京都") << "a code the list lacks names its prefecture";
    Ok();
    ASSERT_TRUE(e.Edit());
    EXPECT_EQ(Rows(TaskDb(), "SELECT AddrCode, Addr FROM tGYOMU_ADDR ORDER BY vno"),
              (QStringList{"13101|東京都千代田区", "13999|東京都"}));
}

// An orderer code typed into the picker's line that the list holds brings the orderer's name, as its
// pick does, and the record stores both.
TEST_F(NewerEditor, ATypedOrdererCodeOfTheListBringsItsName) {
    Exec("Order3.dat", "INSERT INTO tOrder1 (Code1, Order1) VALUES ('1', '国')");
    Exec("Order3.dat", "INSERT INTO tOrder2 (Code1, Code2, Order2) VALUES ('1', '02', '省')");
    Exec("Order3.dat", "INSERT INTO tOrder3 (Code1, Code2, Code3, order3) VALUES ('1', '02', '03', '局')");
    Exec("Order3.dat", "INSERT INTO tOrder4 (Code1, Code2, Code3, Code4, order4, OrderCodeCorins, OrderCodeTecris, "
                       "OrderName) VALUES ('1', '02', '03', '004', '事務所', '10203004', '87654321', '正式名')");
    Open(4);
    frmGyomuInfo2& e = Make();
    e.tabMain->SetSelectedPage(e.PageOf(e.cmdOrder));
    AnswerPicker([](CodePicker& picker) {
        QTest::keyClicks(picker.txtCode, QStringLiteral("87654321"));
        QTest::mouseClick(picker.cmdSelect, Qt::LeftButton);
    });
    QTest::mouseClick(e.cmdOrder, Qt::LeftButton);
    EXPECT_EQ(e.txtOrderCode->text(), "87654321");
    EXPECT_EQ(e.txtOrderName->text(), "正式名");
    Ok();
    ASSERT_TRUE(e.Edit());
    EXPECT_EQ(Rows(TaskDb(), "SELECT OrderCode, OrderName FROM tGYOMU"), QStringList{"87654321|正式名"});
}

TEST_F(NewerEditor, DisplayOnlyModes) {
    Open(4);
    frmGyomuInfo2& e = Make();
    e.txtGyomuName->setText("名");
    e.SetReadOnly(true);
    EXPECT_TRUE(e.ReadOnly());
    EXPECT_FALSE(e.txtGyomuName->isEnabled());
    EXPECT_EQ(e.txtGyomuName->toolTip(), "名");
    EXPECT_FALSE(e.cmdOK->isEnabled());
    EXPECT_FALSE(e.txtOrderChargeEmail->isEnabled());
    EXPECT_TRUE(e.cmdAddRosen->isEnabled());  // the route buttons and Cancel keep their state
    EXPECT_TRUE(e.cmdCancel->isEnabled());
    e.SetReadOnly(false);
    EXPECT_FALSE(e.txtGyomuName->isEnabled());  // let False enables nothing

    frmGyomuInfo2& portal = Make();
    portal.SetIsPortal(true);
    EXPECT_FALSE(portal.txtGyomuName->isEnabled());
    EXPECT_TRUE(portal.txtOrderChargeName->isEnabled());
    EXPECT_TRUE(portal.txtOrderChargeEmail->isEnabled());
    EXPECT_TRUE(portal.cmdOK->isEnabled());
    EXPECT_FALSE(portal.cmdReadFileT->isEnabled());
}

TEST_F(NewerEditor, EscapeCancelsWithoutWriting) {
    Open(4);
    frmGyomuInfo2& e = Make(13);
    Type("x");
    QTest::keyClick(&e, Qt::Key_Escape);
    EXPECT_FALSE(e.isVisible());
    EXPECT_FALSE(e.Edit());
    EXPECT_TRUE(Rows(TaskDb(), "SELECT * FROM tGYOMU").isEmpty());
}

TEST_F(OlderEditor, BoxesRoutesAndFixedGrids) {
    Open(1);
    frmGyomuInfo& e = Make(23);
    Type("12");
    Leave();
    EXPECT_EQ(e.txtPlace[0]->text(), "0012");
    // Degrees: 2 then 0 moves on (20 >= 18); a 5 in the minutes waits for a second digit.
    TypeInto(e.txtPlaceD[0][0], "20");
    EXPECT_EQ(FocusName(), "txtPlaceDWFun");
    Type("5");
    EXPECT_EQ(FocusName(), "txtPlaceDWFun");
    Type("9");
    EXPECT_EQ(FocusName(), "txtPlaceDWByou");
    // Backspace in an empty east degree box takes the west seconds' last character.
    e.txtPlaceD[0][2]->setText("12");
    TypeInto(e.txtPlaceD[1][0], QString());
    QTest::keyClick(e.txtPlaceD[1][0], Qt::Key_Backspace);
    EXPECT_EQ(FocusName(), "txtPlaceDWByou");
    EXPECT_EQ(e.txtPlaceD[0][2]->text(), "1");

    // The route grid: Delete removes the row but five rows stay.
    e.tabMain->SetSelectedPage(2);
    e.vfaGyomuRosen->SetTextMatrix(0, 0, "10001");
    e.vfaGyomuRosen->SetTextMatrix(0, 1, "国道");
    e.vfaGyomuRosen->setFocus();
    e.vfaGyomuRosen->Select(0, 0);
    QTest::keyClick(e.vfaGyomuRosen, Qt::Key_Delete);
    EXPECT_EQ(e.vfaGyomuRosen->Rows(), 5);
    EXPECT_EQ(e.vfaGyomuRosen->TextMatrix(0, 1), "");

    // A degree below 0 is reported by the older check.
    e.txtPlaceD[2][0]->setText("-5");
    DvTest::QueueMsgBoxAnswers({MsgBox::vbOK});
    Ok();
    ASSERT_FALSE(DvTest::ShownMessages().isEmpty());
    EXPECT_TRUE(DvTest::ShownMessages().last().contains("・北緯(度)が 0 度を下回っています。"));
    EXPECT_TRUE(e.Edit());
    EXPECT_EQ(Rows(TaskDb(), "SELECT PlacePSn, PlaceDW FROM tGYOMU"), QStringList{"0012|0205901"});
    EXPECT_TRUE(Rows(TaskDb(), "SELECT * FROM tGYOMU_ROSEN").isEmpty());
}

TEST_F(OlderEditor, TypingRulesOfTheSingleInputs) {
    Open(1);
    frmGyomuInfo& e = Make(15);
    Type("12ab3");
    EXPECT_EQ(e.txtGyomuCode->text(), "123");  // digits only in this edition
    TypeInto(e.txtGyomuName, QString(46, QChar(0x3042)));
    EXPECT_EQ(e.txtGyomuName->text(), QString(45, QChar(0x3042)));  // 90 bytes
    e.txtGyomuNo->clear();
    TypeInto(e.txtGyomuNo, QString());
    Leave();
    EXPECT_EQ(e.txtGyomuNo->text(), "0");
    e.cboCompCode->setCurrentText(QString());
    TypeInto(e.cboCompCode, QString());
    Leave();
    EXPECT_EQ(e.cboCompCode->currentText(), "0");
    // The summary takes no line break.
    TypeInto(e.txtGyomuGaiyo, "ab");
    QTest::keyClick(e.txtGyomuGaiyo, Qt::Key_Return);
    Type("c");
    EXPECT_EQ(e.txtGyomuGaiyo->toPlainText(), "abc");
}

TEST_F(OlderEditor, TecrisImportFillsEmptyRowsOnly) {
    Open(1);
    Exec(TaskDb(), "INSERT INTO tGYOMU_KEYWORD (id, Keyword, vno) VALUES (1, 'k1', 1)");
    frmGyomuInfo& e = Make();
    QStringList lines(54);
    lines[13] = "業務";
    lines[33] = "10001";
    lines[34] = "国道";
    lines[41] = "1234567";
    const QString file = WriteLines("KEIYAKU.FD", lines);
    FileDialogs::SetAnswerer([file](const FileDialogs::Request&, bool) { return QStringList{file}; });
    ConfirmRowsDialog::SetAnswerer([](ConfirmRowsDialog&) { return true; });
    e.vfaBunyaCode->SetTextMatrix(0, 0, "1111111");
    e.vfaBunyaCode->SetTextMatrix(2, 0, "3333333");
    for (int pass = 0; pass < 2; ++pass)
        QTest::mouseClick(e.cmdReadFileT, Qt::LeftButton);
    EXPECT_EQ(e.txtGyomuName->text(), "業務");
    EXPECT_EQ(e.vfaKeyword->TextMatrix(0, 0), "k1");
    // The code goes into the one empty row, once; the grid never grows.
    EXPECT_EQ(e.vfaBunyaCode->Rows(), 3);
    EXPECT_EQ(e.vfaBunyaCode->TextMatrix(1, 0), "1234567");
    // The same route twice is one row.
    EXPECT_EQ(e.vfaGyomuRosen->TextMatrix(0, 1), "国道");
    EXPECT_EQ(e.vfaGyomuRosen->TextMatrix(1, 1), "");
}

TEST_F(NewerEditor, TheEntryOpensTheRegisteredWindow) {
    SetStandards(0, 5);
    std::unique_ptr<IManageInfo> info(ComponentFactory::CreateAs<IManageInfo>(QStringLiteral("DvManageInfo2.Info")));
    ASSERT_TRUE(info);
    QString shown;
    Info::SetShownHook([&shown](ManagementEditor& editor) {
        shown = editor.FormName();
        editor.reject();
    });
    info->SetDataFile(TaskDb());
    info->Show(nullptr, 13);
    Info::SetShownHook(nullptr);
    EXPECT_EQ(shown, "frmGyomuInfo2");
    SetStandards(0, 2);
    Info::SetShownHook([&shown](ManagementEditor& editor) {
        shown = editor.FormName();
        editor.reject();
    });
    info->Show(nullptr, 0);
    Info::SetShownHook(nullptr);
    EXPECT_EQ(shown, "frmGyomuInfo");
}

// A year, a month and a day typed over the shown date with the caret at the start of a part, not on a
// selection (the spin box alone refused the digits there); Up still steps the part the caret is in.
TEST_F(NewerEditor, TheDatesTakeTypedYearsMonthsAndDays) {
    Open(4);
    frmGyomuInfo2& e = Make();
    DatePicker* end = e.dtpGyomuEnd;
    end->SetValue(QDate(2024, 12, 15));
    if (const int page = e.PageOf(end))
        e.tabMain->SetSelectedPage(page);
    end->setFocus(Qt::MouseFocusReason);
    end->setCurrentSection(QDateTimeEdit::YearSection);
    QCoreApplication::processEvents();
    Type("2031");
    EXPECT_EQ(end->Value(), QDate(2031, 12, 15)) << "the year typed over the old one";
    Type("04");
    Type("09");
    EXPECT_EQ(end->Value(), QDate(2031, 4, 9));
    EXPECT_EQ(end->StoredValue(), "20310409");
    // A second day typed into the full day starts it afresh.
    Type("21");
    EXPECT_EQ(end->Value(), QDate(2031, 4, 21));
    end->setCurrentSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(end, Qt::Key_Up);
    EXPECT_EQ(end->Value(), QDate(2031, 5, 21));
}

// Dates and angles typed as the editor shows them are what OK stores: the "/" typed after the full
// year moved on a second time (2026/04/01 was stored as 2026/12/01), and the "5" of seconds typed as
// "15.5" went into the east degrees as 005.
TEST_F(NewerEditor, TypedDatesAndSecondsAreStoredAsTyped) {
    Open(4);
    frmGyomuInfo2& e = Make();
    TypeInto(e.dtpGyomuBegin, "2026/04/01");
    TypeInto(e.dtpGyomuEnd, "2027/5/20");
    EXPECT_EQ(e.dtpGyomuBegin->Value(), QDate(2026, 4, 1));

    // The seconds keep a decimal point and the digits after it: refused there, never passed on.
    struct Case {
        const char* typed;
        const char* seconds;  // once left
    } cases[] = {{"15.5", "15"}, {"7.5", "07"}, {"1.5", "01"}, {"15．5", "15"}};
    for (const Case& c : cases) {
        for (QLineEdit* box : {e.txtPlaceD[0][2], e.txtPlaceD[1][0]})
            box->clear();
        TypeInto(e.txtPlaceD[0][2], QString::fromUtf8(c.typed));
        EXPECT_EQ(FocusName(), "txtPlaceDWByou") << c.typed;
        EXPECT_EQ(e.txtPlaceD[1][0]->text(), "") << c.typed;
        Leave();
        EXPECT_EQ(e.txtPlaceD[0][2]->text(), c.seconds) << c.typed;
    }
    // A user's own Tab after the refused decimals moves on as always.
    TypeInto(e.txtPlaceD[0][0], "13930");
    Type("15.5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(FocusName(), "txtPlaceDEDo");
    Type("1400000");
    Ok();
    ASSERT_TRUE(e.Edit());
    EXPECT_EQ(Rows(TaskDb(), "SELECT GyomuBegin, GyomuEnd, PlaceDW, PlaceDE FROM tGYOMU"),
              QStringList{"20260401|20270520|1393015|1400000"});
}

// The older editor's stations are typed as shown, "12+5", and its dates with "-" as well as "/".
TEST_F(OlderEditor, TypedStationsAndDatesAreStoredAsTyped) {
    Open(1);
    frmGyomuInfo& e = Make(23);
    Type("12+5");
    EXPECT_EQ(FocusName(), "txtPlacePSm");
    Type("0");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Type("0012");
    EXPECT_EQ(FocusName(), "txtPlacePEm");
    Type("+345");  // the "+" after a full number was that box's own move
    EXPECT_EQ(FocusName(), "txtPlaceMSn");
    Type("12.5");  // whole km: the point and its digit stay in the box
    EXPECT_EQ(FocusName(), "txtPlaceMSn");
    EXPECT_EQ(e.txtPlace[3]->text(), "345");
    EXPECT_EQ(e.txtPlace[4]->text(), "12");
    TypeInto(e.dtpGyomuBegin, "2026-04-01");
    TypeInto(e.dtpGyomuEnd, "20270520");
    Ok();
    ASSERT_TRUE(e.Edit());
    EXPECT_EQ(
        Rows(TaskDb(), "SELECT PlacePSn, PlacePSm, PlacePEn, PlacePEm, PlaceMSn, GyomuBegin, GyomuEnd FROM tGYOMU"),
        QStringList{"0012|050|0012|345|012|20260401|20270520"});
}

// A full box moves the caret on; the Tab a user presses out of habit then does not skip the next box,
// while a Tab of their own (or Shift+Tab) moves as always.
TEST_F(NewerEditor, ATabAfterAFullBoxNeverSkipsAField) {
    Open(4);
    frmGyomuInfo2& e = Make(36);
    const auto tab = [](Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        QCoreApplication::processEvents();
    };
    Type("139");
    EXPECT_EQ(FocusName(), "txtPlaceDWFun");
    tab();
    EXPECT_EQ(FocusName(), "txtPlaceDWFun") << "the advance was the Tab";
    Type("30");
    EXPECT_EQ(FocusName(), "txtPlaceDWByou");
    tab();
    Type("15");
    EXPECT_EQ(FocusName(), "txtPlaceDEDo");
    EXPECT_EQ(e.txtPlaceD[0][1]->text(), "30");
    EXPECT_EQ(e.txtPlaceD[0][2]->text(), "15");
    // Only the first key after the advance: a digit, then Tab, moves on.
    Type("1");
    tab();
    EXPECT_EQ(FocusName(), "txtPlaceDEFun");
    tab();
    EXPECT_EQ(FocusName(), "txtPlaceDEByou") << "a Tab without an advance before it moves";
    Type("00");
    tab(Qt::ShiftModifier);
    EXPECT_NE(FocusName(), "txtPlaceDNDo") << "Shift+Tab is never taken for the advance";
}

// The address and keyword pickers the editor's buttons open: painted while they are up (they opened
// as black rectangles), with their mnemonics drawn.
TEST_F(NewerEditor, ThePickersTheButtonsOpenArePainted) {
    Open(4);
    frmGyomuInfo2& e = Make();
    for (QPushButton* button : {e.cmdAddAddress, e.cmdAddKeyword, e.cmdAddAddress}) {
        if (const int page = e.PageOf(button))
            e.tabMain->SetSelectedPage(page);
        bool painted = false;
        QStringList mnemonics{QStringLiteral("not shown")};
        AnswerPicker([&](CodePicker& picker) {
            painted = !DvTest::IsAllBlack(DvTest::ShownPicture(&picker));
            mnemonics = DvTest::UndrawnMnemonics(&picker);
            QTest::mouseClick(picker.cmdCancel, Qt::LeftButton);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(painted) << button->objectName().toStdString();
        EXPECT_EQ(mnemonics, QStringList()) << button->objectName().toStdString();
    }
}

// Every page of both work editors shows its labels, buttons and tabs whole and its mnemonics drawn.
TEST_F(NewerEditor, EveryPageShowsItsTextsWhole) {
    Open(4);
    frmGyomuInfo2& e = Make();
    EXPECT_FALSE(DvTest::IsAllBlack(DvTest::ShownPicture(&e)));
    for (int page = 1; page <= e.tabMain->PageCount(); ++page) {
        ASSERT_TRUE(e.tabMain->SetSelectedPage(page));
        QCoreApplication::processEvents();
        EXPECT_EQ(DvTest::CutTexts(&e), QStringList()) << "page " << page;
        EXPECT_EQ(DvTest::UndrawnMnemonics(&e), QStringList()) << "page " << page;
    }
}

TEST_F(OlderEditor, EveryPageDrawsItsMnemonics) {
    Open(1);
    frmGyomuInfo& e = Make();
    for (int page = 1; page <= e.tabMain->PageCount(); ++page) {
        ASSERT_TRUE(e.tabMain->SetSelectedPage(page));
        QCoreApplication::processEvents();
        EXPECT_EQ(DvTest::UndrawnMnemonics(&e), QStringList()) << "page " << page;
    }
}
