// The geology dialogs with fixed boxes and the pixel thresholds.
#include "tests/checkset/CheckSetTestUtil.h"

#include "datacheck/settings/GeologyCheckDialogs.h"
#include "platform/ui/TabPages.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace DvDCD2;
using namespace CheckSetTest;

namespace {

template <typename T>
std::unique_ptr<T> Load(MemoryStore& memory, int standardType = 2) {
    auto dialog = std::make_unique<T>();
    // The other dialogs are never asked for a standard type: the branch is dropped at compile time
    // for them. The type has to be set before loading.
    if constexpr (std::is_same_v<T, frmCheckGrndTstXML>)
        dialog->SetStandardType(standardType);
    dialog->SetStore(memory.Bind());
    dialog->LoadCheckSetting();
    return dialog;
}

QLineEdit* Text(CheckSettingDialog* dialog, const QString& name) {
    return qobject_cast<QLineEdit*>(dialog->Control(name));
}

// Enters text as a user would, one key press at a time, so that the box can refuse single
// characters. Entering and leaving the box are called directly, because no real focus change takes
// place here.
void Type(CheckSettingDialog* dialog, const QString& name, const QString& keys) {
    QLineEdit* box = Text(dialog, name);
    dialog->EnterTextBox(box);
    for (const QChar ch : keys) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(box, &press);
    }
    dialog->LeaveTextBox(box);
}

}  // namespace

TEST(GeologyDialogs, OkOnAnEmptyStoreWritesEveryValue) {
    struct Case {
        // A function per case, as the dialog class differs from row to row. The store is passed in
        // so that each case gets its own.
        std::function<std::unique_ptr<GeologyCheckDialogBase>(MemoryStore&)> make;
        int writes;
        const char* first;
    } cases[] = {
        {[](MemoryStore& m) { return Load<frmCheckBoringXML>(m); }, 23, "xmlchkd|BOName=1"},
        {[](MemoryStore& m) { return Load<frmCheckOthrFlsXML>(m); }, 10, "xmlchkd|BTFileName=1"},
        {[](MemoryStore& m) { return Load<frmCheckCorePicXML>(m); }, 19, "xmlchkd|CPFileName=1"},
        {[](MemoryStore& m) { return Load<frmCheckGrndTstXML>(m, 2); }, 35, "xmlchkd|TEFolderName=1"},
        {[](MemoryStore& m) { return Load<frmCheckGrndTstXML>(m, 1); }, 35, "xmlchkd|TEFolderName=1"},
    };
    for (const Case& c : cases) {
        MemoryStore memory;
        auto dialog = c.make(memory);
        Click(dialog.get(), "cmdOK");
        EXPECT_EQ(memory.writes.size(), c.writes) << dialog->FormName().toStdString();
        // The log keeps the order of writing, so this also pins down which value is saved first.
        EXPECT_EQ(memory.writes.value(0), c.first);
        EXPECT_EQ(dialog->GetAction(), 1);
    }
    MemoryStore memory;
    auto corePic = Load<frmCheckCorePicXML>(memory);
    Click(corePic.get(), "cmdOK");
    EXPECT_EQ(memory.writes.last(), "xmlchkd|CPRpicBorderPixel=200");
}

TEST(GeologyDialogs, InitialValuesAllFileCheckAndTheBoxesThatAreReadAgain) {
    MemoryStore memory;
    memory.Set("xmlchkd", "AllFileCheck", "1");
    // The two settings disagree on purpose: AllFileCheck wins on loading, and box 7 shows 1
    // although 0 is stored.
    memory.Set("xmlchkd", "BODaraFileCheck", "0");
    auto boring = Load<frmCheckBoringXML>(memory);
    EXPECT_EQ(Box(boring.get(), "chkFile(7)")->Value(), 1);
    EXPECT_EQ(Box(boring.get(), "chkFile(8)")->Value(), 1);
    // 2 declines the question, so the box keeps its tick; the 1 queued later accepts it.
    DvTest::QueueMsgBoxAnswers({2});
    Click(boring.get(), "cmdInit");
    EXPECT_EQ(Box(boring.get(), "chkFile(7)")->Value(), 1);
    DvTest::QueueMsgBoxAnswers({1});
    Click(boring.get(), "cmdInit");
    EXPECT_EQ(DvTest::ShownMessages().last(), "チェックの設定を初期の状態に戻します。よろしいですか?");
    EXPECT_EQ(Box(boring.get(), "chkFile(7)")->Value(), 0);
    EXPECT_EQ(Box(boring.get(), "chkFile(6)")->Value(), 0);
    // Returning to initial values touches the boxes alone. Saving is left to the OK that follows.
    EXPECT_TRUE(memory.writes.isEmpty());
    Click(boring.get(), "cmdOK");
    EXPECT_EQ(memory.Get("xmlchkd", "BODaraFileCheck"), "0");
    EXPECT_EQ(memory.Get("xmlchkd", "BOLogFileCheckCharacter"), "0");
}

TEST(GeologyDialogs, EditionsArrangeTheRowsButKeepTheirValues) {
    MemoryStore memory;
    // Built by hand instead of with Load, because the version must be set between creating the
    // dialog and loading it.
    auto boring = std::make_unique<frmCheckBoringXML>();
    boring->SetStore(memory.Bind());
    boring->SetBoringVersion(1);
    boring->LoadCheckSetting();
    EXPECT_FALSE(Box(boring.get(), "chkBoring(4)")->isVisibleTo(boring.get()));
    Click(boring.get(), "cmdOK");
    // Hiding rows for an edition does not take values out of saving: BOSokutikei is still written
    // with its initial 1.
    EXPECT_EQ(memory.Get("xmlchkd", "BOSokutikei"), "1");

    MemoryStore m2;
    auto test1 = Load<frmCheckGrndTstXML>(m2, 1);
    // isHidden looks at the box's own state; isVisibleTo also takes in parents that are hidden.
    EXPECT_TRUE(Box(test1.get(), "chkTestInfo(16)")->isHidden());
    EXPECT_FALSE(Text(test1.get(), "txtCount(0)")->isVisibleTo(test1.get()));
}

TEST(GeologyDialogs, ThresholdEntryRules) {
    // Thresholds run from 10 to 999. Letters are refused, so 200 stays; 5 is raised to 10 on
    // leaving; 12345 stops after three digits; and typing nothing keeps the 200.
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {{"abc", "200"}, {"5", "10"}, {"12345", "123"}, {"999", "999"}, {"", "200"}};
    for (const Case& c : cases) {
        MemoryStore memory;
        // Ticks the box that belongs to txtCount(0), since the row is disabled without it.
        memory.Set("xmlchkd", "CPCpixelCheck", "1");
        auto corePic = Load<frmCheckCorePicXML>(memory);
        Type(corePic.get(), "txtCount(0)", c.typed);
        EXPECT_EQ(Text(corePic.get(), "txtCount(0)")->text(), c.shown) << c.typed;
    }
    // An emptied box takes the up-down's position: 80 until the arrows are used.
    MemoryStore memory;
    auto corePic = Load<frmCheckCorePicXML>(memory);
    QLineEdit* box = Text(corePic.get(), "txtCount(1)");
    box->clear();
    corePic->LeaveTextBox(box);
    EXPECT_EQ(box->text(), "80");
    box->setText("995");
    // A step is 10, held within the limits: 995 + 10 would be 1005 and ends at 999. The step down
    // from there gives 989, not 985.
    corePic->UpDownOf(1)->Step(1);
    EXPECT_EQ(box->text(), "999");
    corePic->UpDownOf(1)->Step(-1);
    EXPECT_EQ(box->text(), "989");
    box->clear();
    corePic->LeaveTextBox(box);
    // The up-down has moved along with the steps, so the emptied box now takes 989 instead of the
    // first 80.
    EXPECT_EQ(box->text(), "989");
    // The threshold rows follow their boxes.
    EXPECT_FALSE(Text(corePic.get(), "txtCount(0)")->isEnabled());
    Click(corePic.get(), "chkPhoto(12)");
    EXPECT_TRUE(Text(corePic.get(), "txtCount(0)")->isEnabled());
}

TEST(GeologyDialogs, InitialValuesOfTheThresholds) {
    MemoryStore memory;
    memory.Set("xmlchkd", "CPCpicBorderPixel", "300");
    memory.Set("xmlchkd", "TEPicBorderPixel", "300");
    auto corePic = Load<frmCheckCorePicXML>(memory);
    auto test = Load<frmCheckGrndTstXML>(memory);
    Text(corePic.get(), "txtCount(0)")->setText("50");
    // One answer for each of the two dialogs, used up in the order of the clicks.
    DvTest::QueueMsgBoxAnswers({1, 1});
    Click(corePic.get(), "cmdInit");
    Click(test.get(), "cmdInit");
    // The two dialogs differ here: this one goes back to the stored 300 and drops the unsaved 50,
    // while the ground-test dialog ignores its stored 300 and shows 200.
    EXPECT_EQ(Text(corePic.get(), "txtCount(0)")->text(), "300");
    EXPECT_EQ(Text(test.get(), "txtCount(0)")->text(), "200");
    // The ground-test box takes the same entry rules; OK writes a whole number.
    Type(test.get(), "txtCount(0)", "x7");
    // The x is refused, and the remaining 7 is raised to 10.
    EXPECT_EQ(Text(test.get(), "txtCount(0)")->text(), "10");
}

TEST(GeologyDialogs, CancelAndTheCloseBoxWriteNothing) {
    MemoryStore memory;
    auto others = Load<frmCheckOthrFlsXML>(memory);
    Click(others.get(), "chkOthrs(2)");
    // Both ways out are tried on the same dialog, after a change that could have been saved.
    others->CloseBox();
    Click(others.get(), "cmdCancel");
    EXPECT_TRUE(memory.writes.isEmpty());
}
