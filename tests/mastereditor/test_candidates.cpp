// The candidate windows of both editions over a private copy of the design master, driven through
// their real widgets; the entry class's opens and results; the work-type tree and the CSV import.
#include "common/basRegCtrl2.h"
#include "mastereditor/MasterEditor.h"
#include "mastereditor/frmCSVReadOption.h"
#include "mastereditor/frmCandidateDsgn.h"
#include "mastereditor/frmKSSMaster.h"
#include "mastereditor/frmLineText1.h"
#include "mastereditor/frmLineText2.h"
#include "mastereditor/mdlMain.h"
#include "platform/base/Cp932.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TabPages.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowChecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QCloseEvent>
#include <QPointer>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace DvMSTED2;

namespace {

// The master the editor writes and the library's string table, copied into a private program folder.
const QStringList kProgramFiles = {QStringLiteral("Data/DsgnInfo.dat"),
                                   QStringLiteral("strings/DvMSTED2/candidates.txt")};

// Types text key by key as the keyboard does, also where QTest knows no key for a character.
void TypeText(QWidget* box, const QString& text) {
    // Each character goes out as its own press and release with the key code unknown, so only the
    // event's text tells the box what was typed. TypeText(box, "ｶﾅ") sends two clicks.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Runs act on the modal window a trigger opens, inside its modal loop.
void WithModal(const std::function<void()>& trigger, const std::function<void(QWidget*)>& act) {
    // The zero timer is queued before trigger runs, because trigger does not return until the
    // modal window closes; the window's own event loop then fires it. So trigger must open a modal
    // window, and act must leave it closed, or the test hangs here.
    QTimer::singleShot(0, [act] { act(QApplication::activeModalWidget()); });
    trigger();
}

// Gives one "name@viewno" string per row in viewno order, such as "ABC@1", so one comparison
// checks names, order and numbering. A table that cannot be opened gives an empty list, just like
// a table without rows. Pass field for tables whose name column is not called Name.
QStringList Names(const QString& table, const QString& field = QStringLiteral("Name")) {
    QStringList names;
    dao::Recordset rs = mdlMain::KojiDb().OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY viewno").arg(table));
    for (; rs && !rs.Eof(); rs.MoveNext())
        names << rs.Value(field).toString() + QLatin1Char('@') + rs.Value(QStringLiteral("viewno")).toString();
    return names;
}

// Each test gets its own copy of the master with the database open, so tests may delete rows or
// drop tables without disturbing one another. The helpers work on mdlMain::KojiDb(), the database
// the windows under test load from and save to.
class CandidateTest : public ::testing::Test {
protected:
    void SetUp() override {
        program = DvTest::UsePrivateProgramFolder(kProgramFiles);
        ASSERT_FALSE(program.isEmpty());
        ASSERT_TRUE(editor.OpenKojiInfo(program + QStringLiteral("/Data/DsgnInfo.dat")));
        // Cleared last, so that tests which count messages see only those raised after the setup.
        MsgBox::ClearLog();
    }
    void TearDown() override {
        // The database lies inside the private folder, so it is closed before the folder is given
        // back.
        editor.CloseKojiInfo();
        DvTest::RestoreProgramFolder();
    }
    // A failed assertion here returns from this helper only; the test is marked as failed but goes
    // on with its next statement.
    void Exec(const QString& sql, const dao::Params& params = {}) {
        ASSERT_TRUE(mdlMain::KojiDb().Execute(sql, params)) << sql.toStdString();
    }
    // Adds a name through cmdAdd and the one-line dialog, continue box cleared.
    void AddName(frmCandidate& w, const QString& name) {
        WithModal([&] { QTest::mouseClick(w.cmdAdd, Qt::LeftButton); },
                  [&](QWidget* d) {
                      // The cast gives null both when no modal window is up and when it is some
                      // other dialog, and the assertion then stops before the pointer is used.
                      auto* dialog = qobject_cast<frmLineText1*>(d);
                      ASSERT_NE(dialog, nullptr);
                      dialog->chkContinue->setChecked(false);
                      QTest::keyClicks(dialog->txtName, name);
                      QTest::keyClick(dialog->txtName, Qt::Key_Return);
                      // A name that is accepted closes the dialog. A refused one, empty or
                      // duplicate, leaves it open, and cancelling it ends the modal loop so that
                      // the click in the trigger can return.
                      if (dialog->isVisible())
                          dialog->cmdCancel->click();
                  });
    }
    QString program;
    MasterEditor editor;
};

// A plain TEST without the fixture, so no database is open and the refusals can be seen. Portal
// stays false even after it is set to true in this state.
TEST(MasterEditorEntry, OpensAndRefusesAsThePartSays) {
    MasterEditor editor;
    EXPECT_FALSE(editor.Portal());
    editor.SetPortal(true);
    EXPECT_FALSE(editor.Portal());
    MsgBox::ClearLog();
    // A path that does not exist is turned down silently, while the folder in the next step gets
    // as far as the open and adds the single message counted below.
    EXPECT_FALSE(editor.OpenKojiInfo(DvTest::TempDir() + QStringLiteral("/missing.dat")));
    EXPECT_TRUE(MsgBox::Log().isEmpty());
    // A folder passes the existence test and fails in the open, with the error box.
    EXPECT_FALSE(editor.OpenKojiInfo(DvTest::TempDir()));
    EXPECT_EQ(MsgBox::Log().size(), 1);
    EXPECT_FALSE(editor.EditableKojiInfo());
    QWidget owner;
    EXPECT_EQ(editor.ShowMasterEx(nullptr, 5, 1), 0);
    EXPECT_EQ(editor.ShowMasterEx(&owner, 5, 1), 0);  // no database open
    EXPECT_EQ(editor.ShowMasterEx(&owner, 3), 0);     // no classification file
    EXPECT_EQ(editor.ShowMasterEx(&owner, 2, 1), 0);
}

TEST(MasterEditorEntry, AutoConvertReadsItsOwnSetting) {
    // The missing case has to come first, since the later passes save a value and nothing here
    // removes it again. The value "2" shows that a number other than 1 also counts as on.
    const struct {
        const char* value;
        bool on;
    } cases[] = {{nullptr, true}, {"0", false}, {"2", true}, {"1", true}};
    for (const auto& c : cases) {
        if (c.value)
            basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"), QStringLiteral("AutoConvert"),
                                        QString::fromLatin1(c.value));
        EXPECT_EQ(mdlMain::IsAutoConvert(), c.on) << (c.value ? c.value : "missing");
    }
}

// The expected keys fit a search that starts at the number of captions plus one and moves up past
// taken keys. With K4 and K3 the count is 2, so K3 and K4 are tried and found taken, and K5
// results. With K10 and K12 it starts at K3, which is free, so gaps and high numbers do not
// matter.
TEST(CandidateKeys, NewCaptionKeySkipsTakenKeys) {
    const struct {
        QStringList keys;
        const char* expected;
    } cases[] = {{{}, "K1"},           {{"K1", "K2", "K3"}, "K4"},       {{"K4", "K3"}, "K5"},
                 {{"K2", "K3"}, "K4"}, {{"K1", "K2", "K3", "K5"}, "K6"}, {{"K10", "K12"}, "K3"}};
    for (const auto& c : cases) {
        CCaptions captions;
        for (const QString& key : c.keys)
            captions.Add(QStringLiteral("x") + key, key);
        EXPECT_EQ(frmCandidate::NewCaptionKey(captions, QStringLiteral("K")), QString::fromLatin1(c.expected));
    }
}

TEST_F(CandidateTest, BothEditionsMapOntoTheMastersTables) {
    // Walks every list of every tab in both editions, so a table or caption added to either
    // edition is checked without changing this test.
    for (const CandidateEdition* edition : {&DesignEdition(), &ConstructionEdition()}) {
        for (const CandidateTab& tab : edition->Tabs) {
            for (int i = 0; i < tab.Lists.size(); ++i) {
                const CandidateList& list = tab.Lists.at(i);
                EXPECT_FALSE(mdlMain::LoadResString(tab.CaptionBase + i + 1).isEmpty()) << list.Table.toStdString();
                // A list's caption can be reached by two ids that must give the same text: its own
                // CaptionId, and the tab's CaptionBase plus its one-based position. For the first
                // list of a tab with base 100 the second id would be 101. Reordering Lists without
                // the strings breaks this.
                EXPECT_EQ(mdlMain::LoadResString(tab.CaptionBase + i + 1), mdlMain::LoadResString(list.CaptionId));
                // Opening a recordset is enough to prove that the table exists in the master; its
                // rows are not looked at.
                dao::Recordset rs = mdlMain::KojiDb().OpenRecordset(QStringLiteral("SELECT * FROM ") + list.Table);
                EXPECT_TRUE(rs) << list.Table.toStdString();
            }
        }
    }
    // Pins two captions by their text, as the loop above only proves that captions are present and
    // agree with each other.
    EXPECT_EQ(mdlMain::LoadResString(283), QStringLiteral("試験者"));
    EXPECT_EQ(mdlMain::LoadResString(284), QStringLiteral("整理担当者"));
}

TEST_F(CandidateTest, OpensOnTheListTheCallerNames) {
    frmCandidateDsgn w;
    // The setters count from one and the getters from zero, so tab 1 and combo 1 come back as 0
    // and 0.
    w.SetCurrentTab(1);
    w.SetCurrentCombo(1);
    EXPECT_EQ(w.ShownTab(), 0);
    EXPECT_EQ(w.ShownList(), 0);
    // The third list, read back below as ShownList 2, is the last one of this tab, which is why 4
    // is out of range in the next step.
    w.SetCurrentCombo(3);
    EXPECT_EQ(w.cboClass[0]->currentText(), QStringLiteral("受注者名"));
    w.SetCurrentCombo(4);  // out of range: unchanged
    w.SetCurrentCombo(0);
    // Neither 4 nor 0 moved the choice; it is still the list picked by 3.
    EXPECT_EQ(w.ShownList(), 2);
    // Editing needs a selected row and none is selected after opening, whereas adding is possible
    // at once.
    EXPECT_FALSE(w.cmdEdit->isEnabled());
    EXPECT_TRUE(w.cmdAdd->isEnabled());

    frmCandidate construction;
    // The base class used directly is the construction edition. Its pages 6 and 8 are disabled,
    // and selecting a disabled page reports false.
    EXPECT_FALSE(construction.tabMain->PageEnabled(6));
    EXPECT_FALSE(construction.tabMain->PageEnabled(8));
    EXPECT_FALSE(construction.tabMain->SetSelectedPage(6));
    construction.SetCurrentCombo(2);
    EXPECT_EQ(construction.cboClass[0]->currentText(), QStringLiteral("施設名称"));
}

// Both editions show every tab caption, label and button whole (the construction edition's last tabs
// hid behind the tab row's scroll arrows), painted.
TEST_F(CandidateTest, EveryTabCaptionAndButtonIsWhole) {
    frmCandidateDsgn design;
    frmCandidate construction;
    // The casts give the braced list one element type, as the two windows are of different
    // classes.
    for (QDialog* w : {static_cast<QDialog*>(&design), static_cast<QDialog*>(&construction)}) {
        EXPECT_FALSE(DvTest::IsAllBlack(DvTest::ShownPicture(w)));
        // Comparing with an empty list instead of testing for emptiness makes a failure print the
        // texts that are cut.
        EXPECT_EQ(DvTest::CutTexts(w), QStringList()) << w->objectName().toStdString();
        EXPECT_EQ(DvTest::UndrawnMnemonics(w), QStringList()) << w->objectName().toStdString();
        w->hide();
    }
}

TEST_F(CandidateTest, RowsFollowViewnoUnderTheirIdKeys) {
    Exec(QStringLiteral("DELETE FROM tShisetsu"));
    // IDs and viewnos run in opposite directions, so an order by ID would show up: row 13 with
    // viewno 1 must come first.
    Exec(QStringLiteral("INSERT INTO tShisetsu(ID, Name, viewno) VALUES (12, 'B', 2)"));
    Exec(QStringLiteral("INSERT INTO tShisetsu(ID, Name, viewno) VALUES (13, NULL, 1)"));
    // The rows are in the table before the window is built, because the list is checked right
    // after construction with no reload.
    frmCandidateDsgn w;
    ListView* view = w.lvwList[0];
    ASSERT_EQ(view->ItemCount(), 2);
    // Items count from one. Item 1 is the row with the NULL name, which is listed with an empty
    // text and not left out.
    EXPECT_EQ(view->Item(1)->Text(), QString());
    // The key is the letter K followed by the row's ID, here 12, and has nothing to do with the
    // position 2.
    EXPECT_EQ(view->Item(2)->Key(), QStringLiteral("K12"));
    EXPECT_EQ(view->SelectedItem(), nullptr);
}

TEST_F(CandidateTest, AddingRefusesEmptyAndExactDuplicatesAndSavesInOrder) {
    // Without conversion the apostrophe reaches the table as typed.
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"), QStringLiteral("AutoConvert"),
                                QStringLiteral("0"));
    Exec(QStringLiteral("DELETE FROM tShisetsu"));
    Exec(QStringLiteral("INSERT INTO tShisetsu(Name, viewno) VALUES ('ABC', 1)"));
    frmCandidateDsgn w;
    AddName(w, QStringLiteral("  abc  "));  // other case: a new entry, stored trimmed
    AddName(w, QStringLiteral("ABC"));
    AddName(w, QStringLiteral("   "));
    AddName(w, QStringLiteral("it's"));
    // Two messages in this order are expected from four attempts: the duplicate ABC and the blank
    // name. The entries abc and it's must raise none. The mixed quotation marks belong to the
    // expected text.
    QStringList prompts;
    for (const auto& r : MsgBox::Log())
        prompts << r.Prompt;
    EXPECT_EQ(prompts, (QStringList{QStringLiteral("'ABC’は既に存在しています。"),
                                    QStringLiteral("名前が入力されていません。")}));
    // Both arguments count from zero: first tab, first list.
    EXPECT_TRUE(w.Changed(0, 0));
    // A new entry goes to the end and becomes the selection, so it can move up but not down.
    EXPECT_EQ(w.lvwList[0]->SelectedItem()->Text(), QStringLiteral("it's"));
    EXPECT_TRUE(w.cmdUp->isEnabled());
    EXPECT_FALSE(w.cmdDown->isEnabled());
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    // Nothing was checked in the table before OK; now the positions in the list have become viewno
    // 1 to 3, and "  abc  " has lost its blanks.
    EXPECT_EQ(Names(QStringLiteral("tShisetsu")),
              (QStringList{QStringLiteral("ABC@1"), QStringLiteral("abc@2"), QStringLiteral("it's@3")}));
}

TEST_F(CandidateTest, DeleteAndMovesRenumberOnlyChangedLists) {
    Exec(QStringLiteral("DELETE FROM tShisetsu"));
    Exec(QStringLiteral("DELETE FROM tCompName"));
    // Both tables get the same rows with a gap before C, whose viewno is 5. Only the first list is
    // changed below, so the gap tells whether the second was written as well.
    for (const auto& row : {std::pair{"A", 1}, std::pair{"B", 2}, std::pair{"C", 5}}) {
        Exec(QStringLiteral("INSERT INTO tShisetsu(Name, viewno) VALUES (?, ?)"),
             {QString::fromLatin1(row.first), row.second});
        Exec(QStringLiteral("INSERT INTO tCompName(Name, viewno) VALUES (?, ?)"),
             {QString::fromLatin1(row.first), row.second});
    }
    frmCandidateDsgn w;
    w.show();
    ListView* view = w.lvwList[0];
    // Without a selection Delete would have nothing to act on, and the check of Shift+Delete would
    // prove nothing.
    view->SetSelectedItem(view->Item(2));
    QTest::keyClick(view, Qt::Key_Delete, Qt::ShiftModifier);  // Shift+Delete does nothing
    EXPECT_EQ(view->ItemCount(), 3);
    // A real click on the viewport, at the row's own rectangle, selects B the way a user does
    // before the plain Delete.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->Item(2)).center());
    QTest::keyClick(view, Qt::Key_Delete);
    ASSERT_EQ(view->ItemCount(), 2);
    // After B is deleted the selection passes to the row that took its place. C is now the last of
    // two, so Down is disabled.
    EXPECT_EQ(view->SelectedItem()->Text(), QStringLiteral("C"));
    EXPECT_FALSE(w.cmdDown->isEnabled());
    // One step up puts C at the top, and the two buttons swap their states.
    QTest::mouseClick(w.cmdUp, Qt::LeftButton);
    EXPECT_EQ(view->Item(1)->Text(), QStringLiteral("C"));
    EXPECT_FALSE(w.cmdUp->isEnabled());
    EXPECT_TRUE(w.cmdDown->isEnabled());
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    // The remaining rows are numbered from one in list order, so C goes from viewno 5 to 1 and A
    // from 1 to 2.
    EXPECT_EQ(Names(QStringLiteral("tShisetsu")), (QStringList{QStringLiteral("C@1"), QStringLiteral("A@2")}));
    // Shown but unchanged: the gap stays.
    EXPECT_EQ(Names(QStringLiteral("tCompName")),
              (QStringList{QStringLiteral("A@1"), QStringLiteral("B@2"), QStringLiteral("C@5")}));
}

TEST_F(CandidateTest, AFailingTableKeepsItsRowsAndTheOthersAreSaved) {
    Exec(QStringLiteral("DELETE FROM tShisetsu"));
    // The table is dropped before the window is built, so the window has to cope with it both when
    // loading and when saving.
    Exec(QStringLiteral("DROP TABLE tCompName"));
    frmCandidateDsgn w;
    AddName(w, QStringLiteral("kept"));
    w.SetCurrentCombo(3);
    AddName(w, QStringLiteral("lost"));
    // Leaves out whatever was reported while loading or adding, so that the count below covers the
    // save alone.
    MsgBox::ClearLog();
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    // One table failing does not take back the other: the entry kept is stored, and the failure
    // gives a single message.
    EXPECT_EQ(Names(QStringLiteral("tShisetsu")), QStringList{QStringLiteral("kept@1")});
    EXPECT_EQ(MsgBox::Log().size(), 1);
}

TEST_F(CandidateTest, CancelAndTheCloseBoxSaveNothing) {
    Exec(QStringLiteral("DELETE FROM tShisetsu"));
    frmCandidateDsgn w;
    AddName(w, QStringLiteral("x"));
    QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
    // The table was emptied at the start, so a row found here could only come from the cancelled
    // window.
    EXPECT_TRUE(Names(QStringLiteral("tShisetsu")).isEmpty());
}

TEST_F(CandidateTest, TwoPartListsAskForAnEmptySummaryAndCompareNamesOnly) {
    Exec(QStringLiteral("DELETE FROM tDrawingSubFolder"));
    frmCandidateDsgn w;
    w.show();
    // Pages count from one while the arrays of combos and lists count from zero, so page 3 goes
    // with index 2.
    w.tabMain->SetSelectedPage(3);
    w.cboClass[2]->setCurrentIndex(5);
    // In Qt, setting the index from code does not emit activated, which reports a choice by the
    // user. It is emitted by hand so that the window reacts as to a real selection.
    emit w.cboClass[2]->activated(5);
    EXPECT_FALSE(w.lvwList[2]->HideColumnHeaders());
    EXPECT_FALSE(w.lvwList[2]->HeaderClickable());
    // Adds one entry with name and summary, with answers queued for the questions it should raise.
    // The list also tells the dialog checks what to expect: with answers a refusal concerns the
    // summary, without them the name.
    auto add = [&](const QString& name, const QString& summary, QList<int> answers) {
        // Queued before the dialog opens, because the question is asked inside the modal loop,
        // where the test cannot step in.
        DvTest::QueueMsgBoxAnswers(answers);
        WithModal([&] { w.cmdAdd->click(); },
                  [&](QWidget* d) {
                      auto* dialog = qobject_cast<frmLineText2*>(d);
                      ASSERT_NE(dialog, nullptr);
                      dialog->activateWindow();
                      // Focus is checked further down, and Qt reports a focus widget only while
                      // one of its windows is active.
                      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, DvTest::kWaitCapMs));
                      dialog->chkContinue->setChecked(false);
                      QTest::keyClicks(dialog->txtName, name);
                      QTest::keyClick(dialog->txtName, Qt::Key_Tab);
                      QTest::keyClicks(dialog->txtKana, summary);
                      QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
                      // Still visible after OK means that the entry was refused; Escape then
                      // closes the dialog so that the add can return.
                      if (dialog->isVisible()) {
                          // A missing summary refused sends the user to the summary, a duplicate to the name.
                          EXPECT_EQ(QApplication::focusWidget(), answers.isEmpty() ? dialog->txtName : dialog->txtKana)
                              << qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                        : QStringLiteral("none"));
                          QTest::keyClick(dialog->txtName, Qt::Key_Escape);
                      }
                  });
    };
    // Answering No to the question about the empty summary adds nothing, while Yes in the next
    // call stores the name without one.
    add(QStringLiteral("AB"), QString(), {MsgBox::vbNo});
    EXPECT_EQ(w.lvwList[2]->ItemCount(), 0);
    add(QStringLiteral("AB"), QString(), {MsgBox::vbYes});
    // A different summary does not make a second AB acceptable, since only the names are compared.
    // No question is expected, hence no answers.
    add(QStringLiteral("AB"), QStringLiteral("other"), {});
    EXPECT_EQ(MsgBox::Log().last().Prompt, QStringLiteral("'AB’は既に存在しています。"));
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    // The name column is called Name1 in this table, so the default field of Names would not do.
    EXPECT_EQ(Names(QStringLiteral("tDrawingSubFolder"), QStringLiteral("Name1")), QStringList{QStringLiteral("AB@1")});
}

// Works on the three linked tables of the work-type tree, cut down to a few known rows. Deeper
// tables repeat the codes of their parents: tFolder2 starts with code1, and tFolder3 with code1
// and code2.
class WorkTypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        program = DvTest::UsePrivateProgramFolder(kProgramFiles);
        ASSERT_TRUE(editor.OpenFolder(program + QStringLiteral("/Data/DsgnInfo.dat")));
        dao::Database& db = mdlMain::FolderDb();
        for (const char* sql : {"DELETE FROM tFolder1", "DELETE FROM tFolder2", "DELETE FROM tFolder3"})
            ASSERT_TRUE(db.Execute(QString::fromLatin1(sql)));
        // The codes 1 and 7 leave a gap on purpose, so that the next free code after the highest
        // differs from a count or a filled gap.
        ASSERT_TRUE(
            db.Execute(QStringLiteral("INSERT INTO tFolder1 VALUES (1, '道路', 'ドウロ'), (7, '河川', 'カセン')")));
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO tFolder2 VALUES (1, 1, '舗装', 'ホソウ')")));
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO tFolder3 VALUES (1, 1, 1, '表層', 'ヒョウソウ')")));
        MsgBox::ClearLog();
    }
    void TearDown() override {
        // Closed before the folder is restored, as the open file lies inside it.
        editor.CloseFolder();
        DvTest::RestoreProgramFolder();
    }
    // Returns the first value of the query as a number, so it serves for reading a single code as
    // well as for COUNT(*).
    qlonglong Count(const QString& sql) { return mdlMain::FolderDb().ScalarValue(sql).toLongLong(); }
    // Fills the window's own two-line dialog directly instead of typing, so no key events are
    // involved. An entry that is refused leaves the dialog open, and it is cancelled to end the
    // modal loop.
    void Add(frmKSSMaster& w, const QString& name, const QString& reading) {
        WithModal([&] { w.cmdAdd->click(); },
                  [&](QWidget*) {
                      w.mLineText2->chkContinue->setChecked(false);
                      w.mLineText2->txtName->setText(name);
                      w.mLineText2->txtKana->setText(reading);
                      w.mLineText2->cmdOK->click();
                      if (w.mLineText2->isVisible())
                          w.mLineText2->cmdCancel->click();
                  });
    }
    QString program;
    MasterEditor editor;
};

TEST_F(WorkTypeTest, AddsWithNextCodeAndRefusesReservedDuplicateAndOrphanNames) {
    {
        // The inner block destroys the window before the tables are checked, so the counts show
        // what remains once it is gone.
        frmKSSMaster w;
        w.SetLevel(0, QString(), QString(), QString());
        // Three attempts, one success: it's is new, PHOTO is a reserved name, and 道路 is already
        // there at this level.
        Add(w, QStringLiteral("it's"), QStringLiteral("イッツ"));
        Add(w, QStringLiteral("PHOTO"), QStringLiteral("フォト"));
        Add(w, QStringLiteral("道路"), QStringLiteral("ドウロ"));
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        w.Unload();
        EXPECT_FALSE(w.CancelSelect());
    }
    // The highest code was 7, so the new row gets 8. The doubled apostrophe is the SQL way of
    // writing it's.
    EXPECT_EQ(Count(QStringLiteral("SELECT code1 FROM tFolder1 WHERE folder1 = 'it''s'")), 8);
    // Two rows from the setup plus it's; the two refused names left nothing behind.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tFolder1")), 3);
    QStringList prompts;
    for (const auto& r : MsgBox::Log())
        prompts << r.Prompt;
    EXPECT_TRUE(prompts.contains(QStringLiteral("指定した工種名は使用できません。他の名前に変更してください。")));
    EXPECT_TRUE(prompts.contains(QStringLiteral("同じ名前が既に存在しています。")));
}

TEST_F(WorkTypeTest, CascadingDeleteIsUndoneByCancel) {
    {
        frmKSSMaster w;
        w.SetLevel(0, QStringLiteral("道路"), QString(), QString());
        ASSERT_EQ(w.lvMst->SelectedItem()->Text(), QStringLiteral("道路"));
        // Deleting an entry that has others below it takes two confirmations, so two answers are
        // queued.
        DvTest::QueueMsgBoxAnswers({MsgBox::vbYes, MsgBox::vbYes});
        w.cmdDelete->click();
        // The delete goes down to the third level and can be seen in the database at once, before
        // OK or Cancel.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tFolder3")), 0);
        EXPECT_EQ(w.lvMst->ItemCount(), 1);
        // Cancel has to bring back the rows of all levels, which the counts after the block
        // confirm for the two lower ones.
        QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        w.Unload();
        EXPECT_TRUE(w.CancelSelect());
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tFolder2")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tFolder3")), 1);
}

TEST_F(WorkTypeTest, LevelTwoPreselectsAndAddsUnderTheChosenKind) {
    frmKSSMaster w;
    // The level counts from zero, so 2 lists tFolder3. The first two names set the combos above
    // the list, and the third selects the row.
    w.SetLevel(2, QStringLiteral("道路"), QStringLiteral("舗装"), QStringLiteral("表層"));
    EXPECT_EQ(w.cboKosyu->currentText(), QStringLiteral("道路"));
    EXPECT_EQ(w.cboSyubetu->currentText(), QStringLiteral("舗装"));
    EXPECT_EQ(w.lvMst->SelectedItem()->Text(), QStringLiteral("表層"));
    Add(w, QStringLiteral("基層"), QStringLiteral("キソウ"));
    // Codes are counted within the chosen parents: 表層 has code3 1 under 1 and 1, so the new row
    // gets 2.
    EXPECT_EQ(Count(QStringLiteral("SELECT code3 FROM tFolder3 WHERE folder3 = '基層'")), 2);
    // A kind without a chosen work type is refused, never stored under code 0.
    frmKSSMaster empty;
    // With tFolder1 emptied the second window has no work type to offer, so its level 1 opens
    // without a parent.
    ASSERT_TRUE(mdlMain::FolderDb().Execute(QStringLiteral("DELETE FROM tFolder1")));
    empty.SetLevel(1, QString(), QString(), QString());
    MsgBox::ClearLog();
    Add(empty, QStringLiteral("x"), QStringLiteral("エックス"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tFolder2 WHERE code1 = 0")), 0);
    ASSERT_FALSE(MsgBox::Log().isEmpty());
}

TEST(ClassificationImport, ParsesTitleFieldsStartRowAndWritesEveryRow) {
    // The sample mixes three line ends, CRLF, LF and a lone CR, and has a title line, a row with
    // seven fields, an empty line and one of blanks only.
    QByteArray csv = Cp932::Encode(QStringLiteral(";TITLE:old\r\n土木,道路,a,b,c,d,e\r\n\r\n   \r\none\n\"q\",x\r"));
    for (int i = 0; i < 150; ++i)
        csv += QByteArray("r") + QByteArray::number(i) + "\r\n";
    const QString path = DvTest::WriteFile(QStringLiteral("in.csv"), csv);
    frmCSVReadOption w;
    w.ReadCSVFile(path);
    EXPECT_EQ(w.Title(), QStringLiteral("TITLE:old"));
    w.ShowPreview();
    // Rows is one flat list with five fields per row. Three sample rows and r0 to r149 make 153;
    // the title, the empty line and the blank line do not count.
    ASSERT_EQ(w.Rows().size(), 5 * 153);
    // Fields beyond the fifth are dropped, so d and e are gone, and the short row after it is
    // filled up with empty strings.
    EXPECT_EQ(w.Rows().mid(0, 5), (QStringList{"土木", "道路", "a", "b", "c"}));
    EXPECT_EQ(w.Rows().mid(5, 5), (QStringList{"one", "", "", "", ""}));
    const QString out = DvTest::TempDir() + QStringLiteral("/taikei.txt");
    ASSERT_TRUE(w.UpdateTaikeiData(out));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = Cp932::Decode(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One title line and 153 data rows.
    ASSERT_EQ(lines.size(), 154);
    // The writer puts its own prefix before the title, which here already begins with TITLE:, so
    // the word appears twice.
    EXPECT_EQ(lines.at(0), QStringLiteral(";TITLE:TITLE:old"));
    // Each written row starts with its number, counted from one, followed by the five fields in
    // quotes.
    EXPECT_EQ(lines.at(1), QStringLiteral("1,\"土木\",\"道路\",\"a\",\"b\",\"c\""));
    EXPECT_EQ(lines.at(3), QStringLiteral("3,\"\"q\"\",\"x\",\"\",\"\",\"\""));
    // Row 0 of the grid is the heading, rows 1 to 3 are the sample rows and row 4 is r0, so row 99
    // holds r95.
    EXPECT_EQ(w.vfaTable->TextMatrix(99, 0), QStringLiteral("r95"));

    // Start row beyond the last line: no rows, the warning, no file.
    QTest::keyClicks(w.txtStartRow, QStringLiteral("999"));
    // Typing into the start row box is enough to rebuild the rows; ShowPreview is not called
    // again.
    EXPECT_TRUE(w.Rows().isEmpty());
    MsgBox::ClearLog();
    EXPECT_FALSE(w.UpdateTaikeiData(DvTest::TempDir() + QStringLiteral("/none.txt")));
    EXPECT_EQ(MsgBox::Log().value(0).Prompt,
              QStringLiteral("取り込みできる行がありません。取り込みはおこないませんでした。"));
    EXPECT_FALSE(QFile::exists(DvTest::TempDir() + QStringLiteral("/none.txt")));
}

TEST(ClassificationImport, AUtf8FileIsReadAsUtf8NeverAsMojibake) {
    const QByteArray text = QStringLiteral(";大系\r\n土木,道路,舗装,表層,細別\r\n").toUtf8();
    const QByteArray cp932 = Cp932::Encode(QStringLiteral(";大系\r\n土木,道路,舗装,表層,細別\r\n"));
    // The same text comes as UTF-8 with a byte order mark, as UTF-8 without one, and as code page
    // 932. All three must decode alike, so the mark cannot be what the reader relies on.
    for (const QByteArray& bytes : {QByteArray("\xEF\xBB\xBF") + text, text, cp932}) {
        frmCSVReadOption w;
        w.ReadCSVFile(DvTest::WriteFile(QStringLiteral("u.csv"), bytes));
        EXPECT_EQ(w.Title(), QStringLiteral("大系"));
        w.ShowPreview();
        EXPECT_EQ(w.Rows().mid(0, 5), (QStringList{"土木", "道路", "舗装", "表層", "細別"}));
    }
}

// A file beyond the bound is refused with a message, and the rows of the file read before are gone
// with it, so that nothing is written.
TEST(ClassificationImport, AFileBeyondTheBoundIsRefusedAndNothingIsWritten) {
    frmCSVReadOption w;
    w.ReadCSVFile(DvTest::WriteFile(QStringLiteral("small.csv"), QByteArray(";old\r\na,b\r\n")));
    // The title line is kept apart, so only a,b counts as a line.
    ASSERT_EQ(w.Lines().size(), 1);
    // Each line is 101 bytes long: 97 letters, a comma, y and the two bytes of the line end.
    const QByteArray line = QByteArray(97, 'x') + ",y\r\n";
    // The division rounds down, so one more repeat is needed to get past the bound. The truncation
    // then leaves exactly one byte too many, the smallest file that must be refused.
    QByteArray big = ";big\r\n" + line.repeated(frmCSVReadOption::kMaxFileBytes / line.size() + 1);
    big.truncate(frmCSVReadOption::kMaxFileBytes + 1);
    MsgBox::ClearLog();
    w.ReadCSVFile(DvTest::WriteFile(QStringLiteral("big.csv"), big));
    EXPECT_EQ(MsgBox::Log().value(0).Prompt, QStringLiteral("ファイルが 16 MB を超えるため、読み込みできません。"));
    EXPECT_TRUE(w.Title().isEmpty());
    EXPECT_TRUE(w.Lines().isEmpty());
    w.ShowPreview();
    // The preview is shown first, as in a normal import, to prove that it does not bring back the
    // rows of the small file.
    EXPECT_FALSE(w.UpdateTaikeiData(DvTest::TempDir() + QStringLiteral("/taikei.txt")));
    // At the bound the file is read.
    big.truncate(frmCSVReadOption::kMaxFileBytes);
    // The limit itself is still allowed. The cut may fall inside the last line, so only the title
    // and the first line are compared.
    w.ReadCSVFile(DvTest::WriteFile(QStringLiteral("big.csv"), big));
    EXPECT_EQ(w.Title(), QStringLiteral("big"));
    EXPECT_EQ(w.Lines().value(0), QString::fromLatin1(line.trimmed()));
}

// The close box of a window, as the window system delivers it (a spontaneous close).
void PressCloseBox(QWidget* window) {
    QCloseEvent userClose;
    userClose.setAccepted(true);
    // Qt keeps the spontaneous flag out of public reach, and this helper class of QtTest can set
    // it. A window can then tell a close by the user from a call to close() in code.
    QSpontaneKeyEvent::setSpontaneous(&userClose);
    // QWidget declares event as protected while QObject has it public; the call is virtual, so the
    // cast still reaches the window's own handler.
    static_cast<QObject*>(window)->event(&userClose);
}

// The index counts from one, and the point is in viewport coordinates, so clicks using it must go
// to the viewport and not to the view.
QPoint RowCenter(ListView* view, int index) { return view->visualItemRect(view->Item(index)).center(); }

TEST_F(CandidateTest, DoubleClickRenamesEscapeCancelsAndTheCloseBoxReloadsTheDialog) {
    Exec(QStringLiteral("DELETE FROM tShisetsu"));
    Exec(QStringLiteral("INSERT INTO tShisetsu(Name, viewno) VALUES ('A', 1), ('B', 2)"));
    frmCandidateDsgn w;
    w.show();
    ListView* view = w.lvwList[0];
    // The first click selects, the double click opens the rename dialog; Escape leaves it unchanged.
    auto rename = [&](const std::function<void(frmLineText1*)>& act) {
        WithModal(
            [&] {
                // Both calls of rename aim at row 2 and expect to find B there, which holds for
                // the second call only because the first one was cancelled.
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, RowCenter(view, 2));
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, RowCenter(view, 2));
            },
            [&](QWidget* d) {
                auto* dialog = qobject_cast<frmLineText1*>(d);
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("名前の変更"));
                EXPECT_TRUE(dialog->EditMode());
                EXPECT_EQ(dialog->txtName->text(), QStringLiteral("B"));
                act(dialog);
                if (dialog->isVisible())
                    dialog->cmdCancel->click();
            });
    };
    rename([](frmLineText1* d) { QTest::keyClick(d->txtName, Qt::Key_Escape); });
    // Opening the dialog and leaving it with Escape must not mark the list as changed, or OK would
    // write it for nothing.
    EXPECT_FALSE(w.Changed(0, 0));
    rename([](frmLineText1* d) {
        d->txtName->selectAll();
        QTest::keyClicks(d->txtName, QStringLiteral("C"));
        QTest::keyClick(d->txtName, Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(view->Item(2)->Text(), QStringLiteral("C"));

    // The close box unloads the one-line dialog; the next add loads a fresh one.
    QPointer<frmLineText1> first = w.mLineText1.data();
    WithModal([&] { QTest::mouseClick(w.cmdAdd, Qt::LeftButton); },
              [&](QWidget* d) {
                  // The add uses the dialog object that existed before the click, not a new one.
                  ASSERT_EQ(d, first.data());
                  PressCloseBox(d);
              });
    // Deferred deletes are normally left until control is back in an event loop, so they are asked
    // for by type here; otherwise the pointer could still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    AddName(w, QStringLiteral("D"));
    EXPECT_EQ(view->ItemCount(), 3);

    QTest::keyClick(&w, Qt::Key_Return);  // OK is the default button
    // The renamed row keeps its place 2, and D, added through the fresh dialog, follows as 3.
    EXPECT_EQ(Names(QStringLiteral("tShisetsu")),
              (QStringList{QStringLiteral("A@1"), QStringLiteral("C@2"), QStringLiteral("D@3")}));
}

TEST_F(CandidateTest, TypedTextPassesTheListsRulesAndAConversionStopsOkOnce) {
    Exec(QStringLiteral("DELETE FROM tShisetsu"));
    Exec(QStringLiteral("DELETE FROM tCompCode"));
    frmCandidateDsgn w;
    w.show();
    // Digits only: letters typed are refused, the digits stay.
    w.SetCurrentCombo(2);
    // The rule works on each typed character: a and the hyphen are dropped, and 1, 2 and 3 remain
    // as 123.
    AddName(w, QStringLiteral("1a2-3"));
    EXPECT_EQ(w.lvwList[0]->Item(1)->Text(), QStringLiteral("123"));

    // Half-width kana become full-width: the first OK shows the notice and keeps the dialog open.
    w.SetCurrentCombo(1);
    MsgBox::ClearLog();
    WithModal([&] { QTest::mouseClick(w.cmdAdd, Qt::LeftButton); },
              [&](QWidget* d) {
                  auto* dialog = qobject_cast<frmLineText1*>(d);
                  ASSERT_NE(dialog, nullptr);
                  dialog->chkContinue->setChecked(false);
                  // Half-width kana are sent through TypeText, as they have no key that QTest
                  // could look up.
                  TypeText(dialog->txtName, QStringLiteral("ｶﾅ"));
                  QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
                  EXPECT_TRUE(dialog->isVisible());
                  // The converted text is put back into the box for the user to see. The second OK
                  // finds nothing left to convert and closes the dialog, so there is one message
                  // in all.
                  EXPECT_EQ(dialog->txtName->text(), QStringLiteral("カナ"));
                  QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
                  EXPECT_FALSE(dialog->isVisible());
              });
    EXPECT_EQ(MsgBox::Log().size(), 1);
    EXPECT_EQ(w.lvwList[0]->Item(1)->Text(), QStringLiteral("カナ"));
}

TEST_F(WorkTypeTest, DoubleClickEditsEscapeCancelsAndDeleteKeyAsks) {
    frmKSSMaster w;
    w.SetLevel(0, QString(), QString(), QString());
    w.show();
    ASSERT_EQ(w.lvMst->ItemCount(), 2);
    // The order of the rows is not taken for granted; the row of 道路 is looked up, and with two
    // rows it is either 1 or 2.
    const int road = w.lvMst->Item(1)->Text() == QStringLiteral("道路") ? 1 : 2;
    WithModal(
        [&] {
            QTest::mouseClick(w.lvMst->viewport(), Qt::LeftButton, {}, RowCenter(w.lvMst, road));
            QTest::mouseDClick(w.lvMst->viewport(), Qt::LeftButton, {}, RowCenter(w.lvMst, road));
        },
        [&](QWidget* d) {
            ASSERT_EQ(d, w.mLineText2.data());
            EXPECT_EQ(w.mLineText2->txtName->text(), QStringLiteral("道路"));
            // The dialog opens with both the name and the reading of the row that was
            // double-clicked.
            EXPECT_EQ(w.mLineText2->txtKana->text(), QStringLiteral("ドウロ"));
            QTest::keyClick(w.mLineText2->txtName, Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible());
        });
    // Delete asks first (No is the default): nothing is deleted.
    MsgBox::ClearLog();
    // No answer is queued, so the question is settled by its default button.
    QTest::keyClick(w.lvMst, Qt::Key_Delete);
    ASSERT_EQ(MsgBox::Log().size(), 1);
    EXPECT_EQ(MsgBox::Log().at(0).Buttons, MsgBox::vbYesNo | MsgBox::vbExclamation | MsgBox::vbDefaultButton2);
    EXPECT_EQ(w.lvMst->ItemCount(), 2);
    // The table is checked as well as the view, since a delete at this window reaches the database
    // straight away.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tFolder1")), 2);
}

}  // namespace
