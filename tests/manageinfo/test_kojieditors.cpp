// The two construction editors driven as a user drives them: keys typed into the real inputs, clicks
// on the buttons, OK through its timer; the focus table of each, the RuleTypeKoji let, the typing
// aids of the coordinate and station chains, the range warning, the route page and both modes.
#include "common/StringTable.h"
#include "common/mdlAppCommon.h"
#include "manageinfo/face/Info.h"
#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/kojieditors/KojiInfoEditor.h"
#include "manageinfo/pickers/OrdererAddressPickers.h"
#include "manageinfo/pickers/frmInputSokuten.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TabStrip.h"
#include "tests/manageinfo/MiTestEnv.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowChecks.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace DvMNINF2;

namespace {

class KojiEditorTest : public MiTest {
protected:
    void SetUp() override {
        MiTest::SetUp();
        // The private program folder holds no string tables: the build's own serves the help line.
        StringTable::UseFolder(QStringLiteral("DvMNINF2"), DvTest::ProgramDir() + QStringLiteral("/strings/DvMNINF2"));
        mdlDv1DB::InitDatabaseEngine();
        ASSERT_TRUE(mdlDv1DB::OpenTaskFile(TaskDb()));
    }
    void TearDown() override {
        editor.reset();
        StringTable::UseFolder(QStringLiteral("DvMNINF2"), QString());
        MiTest::TearDown();
    }
    // An editor made, loaded under rule and shown as the entry shows it (without its modal loop).
    template <typename Editor>
    Editor* Open(qint16 rule = 0, qint32 item = 0) {
        auto* made = new Editor;
        editor.reset(made);
        made->SetRuleTypeKoji(rule);
        made->SetFocusPos(item);
        made->show();
        made->activateWindow();
        EXPECT_TRUE(DvTest::WaitUntil([made] { return made->isActiveWindow(); }, "the editor to be active"));
        // The focus the item asks for is set at the activation; the show's own step and the selection
        // of the focused text come from zero timers.
        DvTest::RunQueuedEvents();
        return made;
    }
    // The focus given to input as a click would, and its entry step run (the help line, the text
    // selected).
    static void FocusOn(QWidget* input) {
        input->setFocus();
        DvTest::WaitUntil([input] { return input->hasFocus(); },
                          "the focus to reach " + input->objectName().toStdString());
        DvTest::RunQueuedEvents();
    }
    QWidget* Focused() const { return QApplication::focusWidget(); }
    // The index of the page of the editor's tabs that holds the input.
    static int PageIndexOf(KojiInfoEditor* form, QWidget* input) {
        for (int i = 0; i < form->tabMain->count(); ++i)
            if (form->tabMain->widget(i)->isAncestorOf(input))
                return i;
        return -1;
    }
    // Typed as keys, each into whatever holds the focus when it comes.
    void Type(const QString& text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, Focused(), Qt::Key_unknown, c, Qt::NoModifier);
    }
    // OK clicked and its step run.
    void PressOk() {
        RunOk([this] { QTest::mouseClick(editor->cmdOK, Qt::LeftButton); });
    }
    // OK's step runs from a timer the press starts and ends with the editor closed or with a box that
    // says why it stays (a notice still pending shows at the press itself).
    void RunOk(const std::function<void()>& press) {
        press();
        const qsizetype shown = DvTest::ShownMessages().size();
        DvTest::WaitUntil([&] { return !editor->isVisible() || DvTest::ShownMessages().size() > shown; },
                          "OK to close the editor or to say why it stays");
    }
    QStringList Table(const QString& sql) {
        mdlDv1DB::CloseTask();
        const QStringList rows = Rows(TaskDb(), sql);
        EXPECT_TRUE(mdlDv1DB::OpenTaskFile(TaskDb()));
        return rows;
    }
    std::unique_ptr<KojiInfoEditor> editor;
};

}  // namespace

TEST_F(KojiEditorTest, TheNewerEditorFocusesTheItemOfAFinding) {
    struct Case {
        qint32 item;
        int page;
        const char* control;  // "" for none
    };
    const Case cases[] = {{19, 1, "txtKojiName"},
                          {50, 3, "txtPlaceDWDo"},
                          {47, 3, "txtPlaceDWDo"},
                          {31, 1, ""},
                          {0, 1, ""},
                          {67, 5, "txtOrderCode"},
                          {70, 6, "txtKojiReserve"},
                          {34, 4, ""}};  // no route: the river grid is disabled
    for (const Case& c : cases) {
        auto* form = Open<frmKojiInfoC2>(0, c.item);
        EXPECT_EQ(form->tabMain->currentIndex() + 1, c.page) << c.item;
        const QString name = QLatin1String(c.control);
        if (name.isEmpty())
            EXPECT_FALSE(Focused() && Focused()->objectName().startsWith("txt")) << c.item;
        else
            EXPECT_EQ(Focused() ? Focused()->objectName() : QString(), name) << c.item;
    }
}

// Every page of both construction editors, reached by a click on its tab, is painted and shows its
// labels, buttons and tabs whole with their mnemonics drawn.
TEST_F(KojiEditorTest, EveryPageShowsItsTextsWhole) {
    for (int older = 0; older < 2; ++older) {
        KojiInfoEditor* form = older ? static_cast<KojiInfoEditor*>(Open<frmKojiInfoC>())
                                     : static_cast<KojiInfoEditor*>(Open<frmKojiInfoC2>());
        EXPECT_FALSE(DvTest::IsAllBlack(DvTest::ShownPicture(form))) << older;
        QTabBar* tabs = form->tabMain->tabBar();
        for (int page = 0; page < tabs->count(); ++page) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
            QCoreApplication::processEvents();
            ASSERT_EQ(form->tabMain->currentIndex(), page) << older;
            EXPECT_EQ(DvTest::CutTexts(form), QStringList()) << older << " page " << page + 1;
            EXPECT_EQ(DvTest::UndrawnMnemonics(form), QStringList()) << older << " page " << page + 1;
        }
    }
}

TEST_F(KojiEditorTest, TheOlderEditorFocusesTheItemOfAFinding) {
    struct Case {
        qint32 item;
        int page;
        const char* control;
    };
    const Case cases[] = {{23, 1, "txtKojiName"},
                          {44, 3, "txtPlaceDWDo"},
                          {41, 3, "txtPlaceDWDo"},
                          {37, 3, "txtPlaceMSn"},
                          {19, 1, ""},
                          {65, 1, ""},
                          {61, 4, "txtOrderCode"},
                          {22, 1, ""}};
    for (const Case& c : cases) {
        auto* form = Open<frmKojiInfoC>(0, c.item);
        EXPECT_EQ(form->tabMain->currentIndex() + 1, c.page) << c.item;
        const QString name = QLatin1String(c.control);
        if (c.item == 22)
            EXPECT_TRUE(Focused() == form->cboKojiRosen ||
                        (Focused() && Focused()->parentWidget() == form->cboKojiRosen));
        else if (name.isEmpty())
            EXPECT_FALSE(Focused() && Focused()->objectName().startsWith("txt")) << c.item;
        else
            EXPECT_EQ(Focused() ? Focused()->objectName() : QString(), name) << c.item;
    }
}

TEST_F(KojiEditorTest, TheRuleTypePadsTheLoadedKmPartsAndChoosesTheHelpTexts) {
    Exec(TaskDb(), "INSERT INTO tKOJI (ID, PlaceMSn, PlaceMEn) VALUES (1, '12', '7')");
    auto* four = Open<frmKojiInfoC>(1);
    EXPECT_EQ(four->txtPlaceMSn->text(), "0012");
    EXPECT_EQ(four->txtPlaceMEn->maxLength(), 4);
    EXPECT_EQ(four->KmDigits(), 4);
    EXPECT_TRUE(four->lblCompCode->styleSheet().contains("#800000"));
    FocusOn(four->txtKojiNo);
    EXPECT_EQ(four->HelpText(), "契約図書に記載されている契約番号を記入します。");
    auto* three = Open<frmKojiInfoC>(0);
    EXPECT_EQ(three->txtPlaceMSn->text(), "012");
    EXPECT_FALSE(three->lblCompCode->styleSheet().contains("#800000"));
    FocusOn(three->txtKojiNo);
    EXPECT_TRUE(three->HelpText().startsWith("発注者が定める工事番号を記入します。"));
    FocusOn(three->cboCompCode);
    EXPECT_EQ(three->HelpText(),
              "発注者が定める請負者コードを記入します。国土交通省では各地方整備局で請負者コードを整備しています。");
    auto* newer = Open<frmKojiInfoC2>(0);
    FocusOn(newer->txtKojiName);
    EXPECT_EQ(newer->HelpText(), "契約図書に記載されている正式の工事名称を記入します。");
    FocusOn(newer->txtKojiNo);
    EXPECT_TRUE(newer->HelpText().startsWith("地方整備局単位で設定している"));
}

TEST_F(KojiEditorTest, TheCoordinateChainAdvancesDropsADigitAndStepsBack) {
    auto* form = Open<frmKojiInfoC2>(0, 47);
    QLineEdit* west = form->txtPlaceDWDo;
    ASSERT_EQ(Focused(), west);
    QTest::keyClicks(west, "13");
    EXPECT_EQ(Focused(), west);
    QTest::keyClicks(west, "9");
    EXPECT_EQ(Focused(), form->txtPlaceDWFun);
    QTest::keyClicks(Focused(), "7");  // 7 minutes reach the threshold at once
    EXPECT_EQ(Focused(), form->txtPlaceDWByou);
    EXPECT_EQ(form->txtPlaceDWFun->text(), "07");  // padded when left
    // Backspace in the empty seconds box steps back and removes the last digit.
    QTest::keyClick(Focused(), Qt::Key_Backspace);
    EXPECT_EQ(Focused(), form->txtPlaceDWFun);
    EXPECT_EQ(form->txtPlaceDWFun->text(), "0");
    // 1 typed before 90 east makes 190 degrees: the first digit is dropped and the focus moves on.
    QLineEdit* east = form->txtPlaceD[1][0];
    FocusOn(east);
    east->setText("90");
    east->setCursorPosition(0);
    QTest::keyClicks(east, "1");
    EXPECT_EQ(Focused(), form->txtPlaceD[1][1]);
    EXPECT_EQ(east->text(), "090");
    // Four nines stay; a negative degree is padded after its sign; letters are not typed.
    form->txtPlaceD[2][0]->setFocus();
    QTest::keyClicks(form->txtPlaceD[2][0], "9999");
    EXPECT_EQ(form->txtPlaceD[2][0]->text(), "9999");
    form->txtPlaceD[3][0]->setFocus();
    QTest::keyClicks(form->txtPlaceD[3][0], "-a5");
    FocusOn(form->cboShisetsuName);
    EXPECT_EQ(form->txtPlaceD[3][0]->text(), "-005");
    EXPECT_EQ(form->txtPlaceD[2][0]->text(), "9999");
}

TEST_F(KojiEditorTest, TheOlderStationChainMovesOnlyWhenABoxIsFull) {
    for (qint16 rule : {0, 1}) {
        auto* form = Open<frmKojiInfoC>(rule, 37);
        ASSERT_EQ(Focused(), form->txtPlaceMSn);
        QTest::keyClicks(form->txtPlaceMSn, "123");
        EXPECT_EQ(Focused() == form->txtPlace[5], rule == 0) << rule;
        if (rule == 1) {
            QTest::keyClicks(form->txtPlaceMSn, "4");
            EXPECT_EQ(Focused(), form->txtPlace[5]);
        }
        // A decimal point after the full km belongs to it, never to the metres: it and the digit after it
        // are refused there. The "+" of the shown form moves on to the metres.
        Type(".5");
        EXPECT_EQ(Focused(), form->txtPlaceMSn) << rule;
        EXPECT_EQ(form->txtPlaceMSn->text(), rule == 0 ? "123" : "1234") << rule;
        EXPECT_EQ(form->txtPlace[5]->text(), "") << rule;
        Type("+5");
        EXPECT_EQ(Focused(), form->txtPlace[5]) << rule;
        FocusOn(form->txtPlace[2]);
        EXPECT_EQ(form->txtPlace[5]->text(), "005");
        // Backspace in the empty end station goes back to the start distance.
        QTest::keyClick(form->txtPlace[2], Qt::Key_Backspace);
        EXPECT_EQ(Focused(), form->txtPlace[1]);
    }
    auto* form = Open<frmKojiInfoC>(0, 40);
    QTest::keyClicks(form->txtPlace[7], "123");
    EXPECT_EQ(Focused(), form->txtPlaceDWDo);
    QTest::keyClick(form->txtPlaceDWDo, Qt::Key_Backspace);
    EXPECT_EQ(Focused(), form->txtPlace[7]);
    EXPECT_EQ(form->txtPlace[7]->text(), "12");
}

// Dates and seconds typed as both construction editors show them are what OK stores: "2026/04/01"
// gave 2026/12/01, and the "5" of seconds typed "15.5" went into the east degrees.
TEST_F(KojiEditorTest, TypedDatesAndSecondsAreStoredAsTyped) {
    struct Case {
        bool older;
        const char* begin;
        const char* end;
    } cases[] = {{false, "2026/04/01", "2027/5/20"}, {true, "2026-04-01", "20270520"}};
    for (const Case& c : cases) {
        KojiInfoEditor* form = c.older ? static_cast<KojiInfoEditor*>(Open<frmKojiInfoC>())
                                       : static_cast<KojiInfoEditor*>(Open<frmKojiInfoC2>());
        for (const auto& [picker, typed] : {std::pair{form->dtpKojiBegin, c.begin}, {form->dtpKojiEnd, c.end}}) {
            form->tabMain->setCurrentIndex(PageIndexOf(form, picker));
            picker->setFocus(Qt::TabFocusReason);
            Type(QString::fromLatin1(typed));
        }
        form->tabMain->setCurrentIndex(PageIndexOf(form, form->txtPlaceDWDo));
        form->txtPlaceDWDo->setFocus(Qt::TabFocusReason);
        Type("1393015.5");
        EXPECT_EQ(Focused(), form->txtPlaceDWByou) << c.older;
        QTest::keyClick(Focused(), Qt::Key_Tab);
        EXPECT_EQ(Focused(), form->txtPlaceD[1][0]) << c.older;  // Tab was swallowed by the digit filter
        Type("1400000");
        PressOk();
        ASSERT_TRUE(form->Edit()) << c.older;
        EXPECT_EQ(Table("SELECT KojiBegin, KojiEnd, PlaceDW, PlaceDE FROM tKOJI"),
                  QStringList{"20260401|20270520|1393015|1400000"})
            << c.older;
        mdlDv1DB::CloseTask();
        Exec(TaskDb(), "DELETE FROM tKOJI");
        ASSERT_TRUE(mdlDv1DB::OpenTaskFile(TaskDb()));
    }
}

TEST_F(KojiEditorTest, OkWarnsAboutRangesShowsAPendingNoticeAndSaves) {
    auto* form = Open<frmKojiInfoC2>();
    form->txtPlaceDWFun->setText("61");
    form->txtPlaceD[2][0]->setText("9999");
    QTest::mouseClick(form->txtKojiName, Qt::LeftButton);
    QTest::keyClicks(form->txtKojiName, "Hara");
    form->txtKojiName->insert("工事");  // what an input method commits
    DvTest::QueueMsgBoxAnswers({MsgBox::vbCancel});
    PressOk();
    ASSERT_EQ(DvTest::ShownMessages().size(), 1);
    EXPECT_TRUE(DvTest::ShownMessages().last().startsWith("・西経(分)が 60 分を超えています。"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->Edit());
    form->txtPlaceDWFun->setText("60");
    // A character the guidelines refuse, typed just before OK: the notice shows first, then the save.
    QTest::mouseClick(form->txtKojiName, Qt::LeftButton);
    form->txtKojiName->end(false);
    QTest::keyClicks(form->txtKojiName, "'");
    PressOk();
    ASSERT_EQ(DvTest::ShownMessages().size(), 2);
    EXPECT_TRUE(
        DvTest::ShownMessages().last().startsWith("要領・基準(案)に沿わない文字が入力されたため自動変換されました。"));
    EXPECT_TRUE(form->Edit());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Table("SELECT KojiName, KojiNendo FROM tKOJI"),
              QStringList{form->txtKojiName->text() + "|" + QString::number(QDate::currentDate().year())});
    EXPECT_NE(form->txtKojiName->text(), "Hara工事'");
}

TEST_F(KojiEditorTest, ASaveWithoutATaskFailsAndKeepsTheEditorOpen) {
    mdlDv1DB::CloseTask();
    auto* form = Open<frmKojiInfoC>();
    PressOk();
    ASSERT_FALSE(DvTest::ShownMessages().isEmpty());
    EXPECT_EQ(DvTest::ShownMessages().last(), "工事情報の保存に失敗しました。");
    EXPECT_TRUE(form->isVisible());
    // The close box is Cancel.
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Edit());
}

TEST_F(KojiEditorTest, RoutesAreAddedTypedAndDeleted) {
    auto* form = Open<frmKojiInfoC2>(0, 32);
    EXPECT_FALSE(form->cboKojiRosen->isEnabled());
    QTest::mouseClick(form->cmdAddRosen, Qt::LeftButton);
    ASSERT_EQ(form->tabRosenInfo->TabCount(), 1);
    EXPECT_EQ(form->tabRosenInfo->Caption(1), "1");
    EXPECT_TRUE(form->cboKojiRosen->isEnabled());
    form->cboKojiRosen->setFocus();
    form->cboKojiRosen->lineEdit()->insert("一級河川");
    QTest::mouseClick(form->cmdAddRosen, Qt::LeftButton);
    EXPECT_EQ(form->Routes()[0].Rosen, "一級河川");
    EXPECT_EQ(form->CurrentRoute(), 1);
    EXPECT_EQ(form->cboKojiRosen->currentText(), QString());
    // The L/R code typed in the grid shows its name.
    form->vfaLRCode->setFocus();
    form->vfaLRCode->Select(0, 1);
    QTest::keyClicks(form->vfaLRCode, "03");
    QTest::keyClick(form->vfaLRCode->EditWindow() ? form->vfaLRCode->EditWindow() : form->vfaLRCode, Qt::Key_Return);
    EXPECT_EQ(form->vfaLRCode->TextMatrix(0, 1), "03");
    EXPECT_EQ(form->vfaLRCode->TextMatrix(0, 2), "中州");
    // A station from the popup, opened by Enter: 12 and 5 show 0012+005.
    form->vfaPlaceSokuten->setFocus();
    form->vfaPlaceSokuten->Select(1, 1);
    QTest::keyClick(form->vfaPlaceSokuten, Qt::Key_Return);
    frmInputSokuten* popup = form->findChild<frmInputSokuten*>();
    ASSERT_TRUE(popup && popup->isVisible());
    EXPECT_EQ(popup->Palam1Len(), 4);
    popup->SetPalam1("12");
    popup->SetPalam2("5");
    popup->PressOK();
    // A digit on the end cell opens the popup with that digit typed.
    form->vfaPlaceSokuten->setFocus();
    QTest::keyClick(form->vfaPlaceSokuten, Qt::Key_7);
    // The popup OK closed goes on the next turn of the event loop.
    DvTest::WaitUntil(
        [&] {
            popup = form->findChild<frmInputSokuten*>();
            return popup && popup->isVisible();
        },
        "the station popup to open");
    ASSERT_TRUE(popup && popup->isVisible());
    EXPECT_EQ(popup->Palam1(), "7");
    popup->ClosePopup();
    EXPECT_EQ(form->vfaPlaceSokuten->TextMatrix(1, 1), "0012+005");
    EXPECT_EQ(form->vfaPlaceSokuten->Col(), 2);
    // Deleting asks first; No keeps the route, Yes removes the last tab and shows route 1.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo, MsgBox::vbYes});
    QTest::mouseClick(form->cmdDelRosen, Qt::LeftButton);
    EXPECT_EQ(form->tabRosenInfo->TabCount(), 2);
    QTest::mouseClick(form->cmdDelRosen, Qt::LeftButton);
    EXPECT_EQ(form->tabRosenInfo->TabCount(), 1);
    EXPECT_EQ(form->cboKojiRosen->currentText(), "一級河川");
    PressOk();
    EXPECT_EQ(Table("SELECT id, Rosen FROM tKOJI_ROSENINFO"), QStringList{"1|一級河川"});
    EXPECT_EQ(Table("SELECT KojiRosen FROM tKOJI"), QStringList{"一級河川"});
}

TEST_F(KojiEditorTest, WorkKindRowsAreDeletedByKeyAndRefilled) {
    Exec(TaskDb(), "INSERT INTO tKOJI_KOSYU (id, Kosyu, Koho, vno) VALUES (1, 'A', 'a', 1), (2, 'B', 'b', 2)");
    auto* form = Open<frmKojiInfoC>();
    FlexGrid* grid = form->vfaKojiKosyu;
    EXPECT_EQ(grid->Rows(), 5);
    grid->setFocus();
    grid->Select(0, 0);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(grid->Rows(), 5);
    EXPECT_EQ(grid->TextMatrix(0, 0), "B");
    // Typing starts an edit of the current cell.
    grid->Select(1, 0);
    QTest::keyClicks(grid, "C");
    ASSERT_TRUE(grid->IsEditing());
    QTest::keyClick(grid->EditWindow(), Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 0), "C");
    PressOk();
    EXPECT_EQ(Table("SELECT id, Kosyu FROM tKOJI_KOSYU ORDER BY id"), (QStringList{"1|B", "2|C"}));
}

TEST_F(KojiEditorTest, TheModesLockTheInputs) {
    auto* form = Open<frmKojiInfoC2>();
    form->txtKojiName->setText("名");
    form->SetReadOnly(true);
    EXPECT_FALSE(form->txtKojiName->isEnabled());
    EXPECT_EQ(form->txtKojiName->toolTip(), "名");
    EXPECT_FALSE(form->cmdOK->isEnabled());
    EXPECT_FALSE(form->txtOrderChargeName->isEnabled());
    EXPECT_TRUE(form->cmdCancel->isEnabled());
    EXPECT_EQ(form->vfaKojiKosyu->BackColorSel(), form->vfaKojiKosyu->BackColor());
    form->SetReadOnly(false);
    EXPECT_NE(form->vfaKojiKosyu->BackColorSel(), form->vfaKojiKosyu->BackColor());
    auto* portal = Open<frmKojiInfoC>();
    portal->SetIsPortal(true);
    EXPECT_TRUE(portal->cmdOK->isEnabled());
    EXPECT_TRUE(portal->txtOrderChargeEmail->isEnabled());
    EXPECT_FALSE(portal->cmdReadFileC->isEnabled());
    EXPECT_FALSE(portal->cmdReadFileT->isEnabled());
    QTest::mouseClick(portal->txtOrderChargeName, Qt::LeftButton);
    portal->txtOrderChargeName->insert("担当");
    PressOk();
    EXPECT_TRUE(portal->Edit());
    EXPECT_EQ(Table("SELECT OrderChargeName FROM tKOJI"), QStringList{"担当"});
}

TEST_F(KojiEditorTest, TheEntryOpensTheConstructionEditorsWithTheirRule) {
    struct Case {
        qint32 indexC, photo;
        const char* form;
        int rule;
    };
    const Case cases[] = {{6, 0, "frmKojiInfoC2", 0}, {1, 0, "frmKojiInfoC", 0}, {3, 3, "frmKojiInfoC", 1}};
    for (const Case& c : cases) {
        mdlDv1DB::CloseTask();
        SetStandards(c.indexC, 0, c.photo);
        QString shown;
        qint16 rule = -1;
        Info::SetShownHook([&](ManagementEditor& e) {
            shown = e.FormName();
            rule = e.RuleTypeKoji();
            e.reject();
        });
        Info info;
        info.SetDataFile(TaskDb());
        info.Show(nullptr, 19);
        Info::SetShownHook(nullptr);
        EXPECT_EQ(shown, QLatin1String(c.form));
        EXPECT_EQ(rule, c.rule);
    }
    mdlDv1DB::InitDatabaseEngine();
    ASSERT_TRUE(mdlDv1DB::OpenTaskFile(TaskDb()));
}

TEST_F(KojiEditorTest, TheOrderYearsFollowTheClockAndANewRecordShowsToday) {
    EditorKit::SetToday(QDate(2030, 5, 1));
    auto* form = Open<frmKojiInfoC2>();
    EditorKit::SetToday(QDate());
    QStringList years;
    for (int i = 0; i < form->cboKojiNendo->count(); ++i)
        years << form->cboKojiNendo->itemText(i);
    EXPECT_EQ(years, (QStringList{"2027", "2028", "2029", "2030", "2031", "2032", "2033"}));
    EXPECT_EQ(form->cboKojiNendo->currentText(), "2030");
    EXPECT_EQ(KojiInfoEditor::InputText(form->dtpKojiBegin), "2030/05/01");
}

TEST_F(KojiEditorTest, AFindingOnARouteSelectsItAndTheCautionFollowsTheBoxes) {
    Exec(TaskDb(), "INSERT INTO tKOJI (ID, PlaceDW, PlaceDE) VALUES (1, '1400000', '1395959')");
    Exec(TaskDb(), "INSERT INTO tKOJI_ROSENINFO (id, Rosen, RoadDivision, vno) VALUES (1, '一', '1', 1), "
                   "(2, '二', '2', 2)");
    auto* form = Open<frmKojiInfoC2>();
    EXPECT_FALSE(form->lblCaution->isHidden());
    EXPECT_EQ(form->lblCaution->text(), "※西側経度が東側経度より大きくなっています。");
    qint32 item = 33;
    form->SetFocusPosRoute(item, 2);
    DvTest::WaitUntil([form] { return form->tabMain->currentIndex() == 3 && form->CurrentRoute() == 1; },
                      "route 2 of page 4 to be shown");
    EXPECT_EQ(form->tabMain->currentIndex() + 1, 4);
    EXPECT_EQ(form->CurrentRoute(), 1);
    EXPECT_EQ(form->cboDivision->currentText(), "2");
    // No-area values hide the caution.
    form->tabMain->setCurrentIndex(2);
    QTest::mouseClick(form->cmdResetKyokai, Qt::LeftButton);
    EXPECT_TRUE(form->lblCaution->isHidden());
    EXPECT_EQ(form->txtPlaceD[3][0]->text(), "9999");
}

TEST_F(KojiEditorTest, APickerWithoutItsCodeListSaysSoAndChangesNothing) {
    ASSERT_TRUE(QFile::remove(mdlDv1DB::GetCorinsPath()));
    auto* form = Open<frmKojiInfoC2>();
    QTest::mouseClick(form->cmdAddKosyu, Qt::LeftButton);
    ASSERT_FALSE(DvTest::ShownMessages().isEmpty());
    EXPECT_EQ(DvTest::ShownMessages().last(),
              "ファイルが開けませんでした。ファイルが見つからないかまたは壊れています。");
    EXPECT_EQ(form->vfaKojiKosyu->TextMatrix(0, 0), QString());
}

TEST_F(KojiEditorTest, OkCommitsACellStillBeingEditedAndLeavesTheRoutesAlone) {
    Exec(TaskDb(), "INSERT INTO tKOJI_ROSENINFO (id, Rosen, RoadDivision, vno) VALUES (1, '一', '1', 1)");
    Exec(TaskDb(), "INSERT INTO tKOJI_ROSENINFO_KYORIHYO (PlaceMID, RosenID, PlaceMSn, PlaceMSm, PlaceMEn, PlaceMEm, "
                   "vno) VALUES (1, 1, '001', '002', '', '', 1)");
    auto* form = Open<frmKojiInfoC2>(0, 23);
    FlexGrid* grid = form->vfaKojiKosyu;
    grid->Select(0, 0);
    QTest::keyClicks(grid, "K");
    ASSERT_TRUE(grid->IsEditing());
    RunOk([form] { form->cmdOK->click(); });  // the focus stays in the cell
    EXPECT_TRUE(form->Edit());
    EXPECT_EQ(Table("SELECT Kosyu FROM tKOJI_KOSYU"), QStringList{"K"});
    EXPECT_EQ(Table("SELECT PlaceMSn, PlaceMSm FROM tKOJI_ROSENINFO_KYORIHYO"), QStringList{"001|002"});
}

TEST_F(KojiEditorTest, TheHelpTablesHoldEveryNumberOfBothEditors) {
    EXPECT_TRUE(StringTable::Problems(QStringLiteral("DvMNINF2")).isEmpty());
    const auto text = [](long n) { return StringTable::Text(QStringLiteral("DvMNINF2"), n); };
    for (long n = 1; n <= 44; ++n)
        for (long base : {17000L, 16500L, 16000L})
            EXPECT_FALSE(text(base + n).isEmpty()) << base + n;
    EXPECT_EQ(text(17005), "工事の施工場所を記入します。原則として契約図書に記載されている工事箇所を記入します。");
    EXPECT_EQ(text(17040),
              "請負者名の正式名称を記入します。JV の場合には、JV の正式名称及び代表会社名を続けて記入します。\r\n"
              "(例)「○○建設・△△組共同企業体(代表:○○建設株式会社)」");
    EXPECT_EQ(text(16544), "工事内容等に関する予備欄です。　発注者側で特筆すべき予備項目がある場合は記入します。");
    EXPECT_EQ(text(16044), "工事内容等に関する予備欄です。発注者側で特筆すべき予備項目がある場合は記入します。");
    EXPECT_EQ(text(16013), text(16514));
    EXPECT_TRUE(text(16502).startsWith("発注者が定める工事番号"));
}

TEST_F(KojiEditorTest, OkAppendsTheTypedNamesToTheHistories) {
    const QString copy = mdlAppCommon::ProgramFileForWriting(QStringLiteral("Data/KojiInfo.dat"));
    Exec(copy, "INSERT INTO tCompName (Name, ViewNo) VALUES ('ABC', 1)");
    mdlDv1DB::OpenKojiInfo(true);
    auto* form = Open<frmKojiInfoC>(0, 62);
    EXPECT_EQ(form->cboCompName->count(), 1);  // the history offered
    form->cboCompName->setEditText("abc");     // listed in another letter case: not added again
    form->cboShisetsuName->setEditText("施設");
    form->cboKojiRosen->setEditText("路線");
    PressOk();
    ASSERT_TRUE(form->Edit());
    mdlDv1DB::CloseKojiInfo();
    EXPECT_EQ(Rows(copy, "SELECT Name FROM tCompName"), QStringList{"ABC"});
    EXPECT_EQ(Rows(copy, "SELECT Name, ViewNo FROM tShisetsu"), QStringList{"施設|1"});
    EXPECT_EQ(Rows(copy, "SELECT Name, ViewNo FROM tRosen"), QStringList{"路線|1"});
}

TEST_F(KojiEditorTest, TheOrdererPickerFillsTheBlockAndTheHiddenTecrisCode) {
    const char* o = "Order3.dat";
    Exec(o, "INSERT INTO tOrder1 (Code1, Order1) VALUES ('1', '国')");
    Exec(o, "INSERT INTO tOrder2 (Code1, Code2, Order2) VALUES ('1', '02', '地方')");
    Exec(o, "INSERT INTO tOrder3 (Code1, Code2, Code3, order3) VALUES ('1', '02', '03', '局')");
    Exec(o, "INSERT INTO tOrder4 (Code1, Code2, Code3, Code4, order4, OrderCodeCorins, OrderCodeTecris, OrderName) "
            "VALUES ('1', '02', '03', '004', '事務所', '10203004', '87654321', '正式名')");
    auto* form = Open<frmKojiInfoC2>(0, 67);
    form->txtOrderS->setText("事務所' OR 1=1");  // a preset is a value, never SQL
    form->txtOrderCode->setText("10203004");
    // The picker settles on the preset's row after it shows: choose once it has.
    DvTest::PollingAction choose([] {
        auto* picker = qobject_cast<frmSelectOrder*>(QApplication::activeModalWidget());
        if (!picker || !picker->cmdSelect->isEnabled())
            return false;
        picker->Choose();
        return true;
    });
    QTest::mouseClick(form->cmdOrder, Qt::LeftButton);
    EXPECT_TRUE(choose.Done());
    EXPECT_EQ(form->txtOrderCode->text(), "10203004");
    EXPECT_EQ(form->txtOrderCodeGyomu->text(), "87654321");
    EXPECT_EQ(form->txtOrderL->text(), "地方");
    EXPECT_EQ(form->txtOrderS->text(), "事務所");
    EXPECT_EQ(form->txtOrderName->text(), "正式名");
    PressOk();
    EXPECT_EQ(Table("SELECT OrderCode, GyomuOrderCode, OrderName1, OrderName3, GyomuOrderName FROM tKOJI"),
              QStringList{"10203004|87654321|地方|事務所|正式名"});
}

TEST_F(KojiEditorTest, ARegionOfSeveralCitiesAddsOneAddressRowPerCode) {
    Exec("Address.dat", "DELETE FROM tAddress1");
    Exec("Address.dat", "INSERT INTO tAddress1 (code1, Address1) VALUES ('51', '地域')");
    Exec("Address.dat", "INSERT INTO tAddress2 (Code1, code2, Address2, c1, c2) VALUES "
                        "('51', '001', '関東', '13101', '13102')");
    auto* form = Open<frmKojiInfoC>(0, 28);
    DvTest::PollingAction choose([] {
        auto* picker = qobject_cast<frmSelectAddress*>(QApplication::activeModalWidget());
        if (!picker)
            return false;
        const QList<QListWidgetItem*> found = picker->List(1)->findItems("--: 地域", Qt::MatchExactly);
        if (found.isEmpty())
            return false;  // not filled yet
        picker->SelectRow(1, picker->List(1)->row(found.first()));
        picker->Choose();
        return true;
    });
    QTest::mouseClick(form->cmdAddAddress, Qt::LeftButton);
    EXPECT_TRUE(choose.Done());
    EXPECT_EQ(form->vfaKojiAddress->TextMatrix(0, 0), "13101");
    EXPECT_EQ(form->vfaKojiAddress->TextMatrix(0, 1), "関東管内");
    EXPECT_EQ(form->vfaKojiAddress->TextMatrix(1, 0), "13102");
    EXPECT_EQ(form->vfaKojiAddress->TextMatrix(1, 1), QString());
    // Delete empties the selected cells and keeps the rows.
    form->vfaKojiAddress->setFocus();
    form->vfaKojiAddress->Select(0, 1);
    QTest::keyClick(form->vfaKojiAddress, Qt::Key_Delete);
    EXPECT_EQ(form->vfaKojiAddress->TextMatrix(0, 1), QString());
    EXPECT_EQ(form->vfaKojiAddress->Rows(), 2);
}
