// The data-sheet item tables, the data-sheet settings dialog and the kind chooser.
#include "tests/checkset/CheckSetTestUtil.h"

#include "datacheck/settings/DataSheetItemTable.h"
#include "datacheck/settings/frmCheckDataSheetXML.h"
#include "datacheck/settings/frmSelectDataSheet.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"

#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <set>

using namespace DvDCD2;
using namespace CheckSetTest;

namespace {

// The store is bound before the kind is set, so that anything the dialog reads for the kind comes
// from memory. The caller's MemoryStore has to outlive the dialog.
std::unique_ptr<frmCheckDataSheetXML> Open(MemoryStore& memory, int kind) {
    auto dialog = std::make_unique<frmCheckDataSheetXML>();
    dialog->SetStore(memory.Bind());
    dialog->SetDataSheetType(kind);
    return dialog;
}

void Pick(frmCheckDataSheetXML* dialog, int group, int sub) {
    // The group goes first: the rows of lstSub belong to the group picked, so a sub row set
    // earlier would refer to the previous group's list.
    dialog->findChild<QListWidget*>("lstMain")->setCurrentRow(group);
    dialog->findChild<QListWidget*>("lstSub")->setCurrentRow(sub);
}

// Gives one "number caption" text for each setting box in use, in box order, such as "13
// 土粒子の密度が明確になっている". The number comes from the box's tag property, not from its index.
QStringList Shown(frmCheckDataSheetXML* dialog) {
    QStringList out;
    for (int i = 0; i < 16; ++i) {
        auto* box = Box(dialog, QStringLiteral("chkSetting(%1)").arg(i));
        // The tests never show the dialog, so isVisible would be false for each box. isVisibleTo
        // asks whether the box would appear if the dialog did.
        if (box->isVisibleTo(dialog))
            out << QString::number(box->property("tag").toInt()) + " " + box->text();
    }
    return out;
}

}  // namespace

TEST(DataSheetItems, EveryKindCoversItsItemsOnceInRunsOfAtMostSixteen) {
    for (int kind = 0; kind <= 32; ++kind) {
        const int n = DataSheetItemTable::ItemCount(kind);
        // The set holds one value more than the items: the comment flag, numbered right after the
        // last item. With 20 items they are 0 to 19 and the comment is 20.
        EXPECT_EQ(n + 1, mdlXMLCheckSetting::DataSheetSet(kind).size()) << kind;
        EXPECT_EQ(DataSheetItemTable::SheetCode(kind), mdlXMLCheckSetting::DataSheetCode(kind)) << kind;
        // A multiset keeps duplicates, so an item placed in two sub-entries is counted twice and
        // fails the check for exactly one.
        std::multiset<int> seen;
        for (const auto& group : DataSheetItemTable::Groups(kind))
            for (const auto& sub : group.SubEntries) {
                EXPECT_LE(sub.Boxes.size(), 16) << kind;
                EXPECT_FALSE(sub.Boxes.isEmpty()) << kind;
                for (const auto& box : sub.Boxes) {
                    seen.insert(box.Setting);
                    EXPECT_FALSE(box.Caption.isEmpty());
                }
            }
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(seen.count(i), 1u) << "kind " << kind << " item " << i;
        // Only kind 3 has a box beyond its items: its graph box on the comment flag's number.
        EXPECT_EQ(seen.size(), size_t(kind == 3 ? n + 1 : n)) << kind;
    }
    // Kinds run from 0 to 32; one step past either end gives an empty list.
    EXPECT_TRUE(DataSheetItemTable::Groups(33).isEmpty());
    EXPECT_TRUE(DataSheetItemTable::Groups(-1).isEmpty());
}

TEST(DataSheetDialog, TheItemTablesAsTheDialogShowsThem) {
    MemoryStore memory;
    auto kind0 = Open(memory, 0);
    EXPECT_EQ(kind0->findChild<QLabel*>("lblTestName")->text(), "土粒子の密度試験");
    Pick(kind0.get(), 0, 9);
    EXPECT_EQ(Shown(kind0.get()), QStringList({"9 容器Noが明確になっている", "10 試料_容器質量が明確になっている",
                                               "11 容器質量が明確になっている", "12 炉乾燥質量msが明確になっている"}));
    Pick(kind0.get(), 0, 10);
    EXPECT_EQ(Shown(kind0.get()), QStringList({"13 土粒子の密度が明確になっている"}));

    auto kind16 = Open(memory, 16);
    auto* groups = kind16->findChild<QListWidget*>("lstMain");
    // The group is found by its text rather than by a fixed row. If no group matches, measure
    // stays -1, no group is selected and the comparison below fails.
    int measure = -1;
    for (int g = 0; g < groups->count(); ++g)
        if (groups->item(g)->text() == "測定")
            measure = g;
    Pick(kind16.get(), measure, 4);
    EXPECT_EQ(Shown(kind16.get()), QStringList({"45 定水位-hが明確になっている", "46 定水位-Qが明確になっている",
                                                "47 定水位-定水位_kTが明確になっている"}));

    auto kind21 = Open(memory, 21);
    Pick(kind21.get(), 1, 3);
    const QStringList initial = Shown(kind21.get());
    // ASSERT rather than EXPECT, because the lines below index into the list and must not run on a
    // shorter one. Sixteen is also the full number of boxes, so this sub-entry fills the dialog.
    ASSERT_EQ(initial.size(), 16);
    EXPECT_TRUE(initial[1].endsWith("を必須記入にする"));
    EXPECT_TRUE(initial[10].startsWith("25 初期状態_含水比-"));

    auto kind26 = Open(memory, 26);
    Pick(kind26.get(), 1, 0);
    auto* subs = kind26->findChild<QListWidget*>("lstSub");
    // Counted after the Pick above, as lstSub then holds the sub-entries of group 1.
    EXPECT_EQ(subs->count(), 14);
    EXPECT_EQ(subs->item(2)->text(), "試験装置１");
    EXPECT_EQ(subs->item(13)->text(), "載荷２");
    Pick(kind26.get(), 1, 13);
    EXPECT_TRUE(Shown(kind26.get()).first().startsWith("86 繰返し載荷-サイクル"));

    auto kind32 = Open(memory, 32);
    Pick(kind32.get(), 6, 4);
    const QStringList specimen = Shown(kind32.get());
    ASSERT_EQ(specimen.size(), 14);
    EXPECT_TRUE(specimen[4].startsWith("37 吸水膨張試験-測定-水浸時間"));
}

TEST(DataSheetDialog, OkWritesEveryValueAndTheCommentFromItsBox) {
    MemoryStore memory;
    auto kind4 = Open(memory, 4);
    Click(kind4.get(), "cmdOK");
    // 21 writes are 20 items and the comment flag. Untouched, item 17 is saved as 1 and the
    // comment, number 20, as 0.
    EXPECT_EQ(memory.writes.size(), 21);
    EXPECT_EQ(memory.Get("xmlchkd", "DataSheet_A1223_17"), "1");
    EXPECT_EQ(memory.Get("xmlchkd", "DataSheet_A1223_20"), "0");

    MemoryStore none;
    // Kind 33 is just past the last one: there is nothing to save, and OK must cope with that.
    auto outside = Open(none, 33);
    Click(outside.get(), "cmdOK");
    EXPECT_TRUE(none.writes.isEmpty());
}

TEST(DataSheetDialog, ChangesSurviveBrowsingAndInitialValuesComeBackOnlyOnScreen) {
    MemoryStore memory;
    auto dialog = Open(memory, 1);
    Pick(dialog.get(), 0, 0);
    Click(dialog.get(), "chkSetting(0)");
    // While group 1 is picked, chkSetting(0) stands for another item. The 1 seen on return must
    // therefore have been kept apart from the box itself.
    Pick(dialog.get(), 1, 0);
    Pick(dialog.get(), 0, 0);
    EXPECT_EQ(Box(dialog.get(), "chkSetting(0)")->Value(), 1);
    Click(dialog.get(), "chkComment(0)");
    // Answers are queued before the click, because the question is asked while the click is being
    // handled. 2 is Cancel and leaves the boxes alone; 1 is OK and brings the initial values back.
    DvTest::QueueMsgBoxAnswers({2});
    Click(dialog.get(), "cmdInit");
    EXPECT_EQ(Box(dialog.get(), "chkSetting(0)")->Value(), 1);
    DvTest::QueueMsgBoxAnswers({1});
    Click(dialog.get(), "cmdInit");
    EXPECT_EQ(Box(dialog.get(), "chkSetting(0)")->Value(), 0);
    EXPECT_EQ(Box(dialog.get(), "chkComment(0)")->Value(), 0);
    Click(dialog.get(), "cmdCancel");
    // Covers the whole sequence: neither the edits nor the return to initial values reached the
    // store on the way to Cancel.
    EXPECT_TRUE(memory.writes.isEmpty());
}

TEST(DataSheetDialog, TheGraphBoxOfKindThreeStaysInStepWithTheComment) {
    MemoryStore memory;
    auto dialog = Open(memory, 3);
    Pick(dialog.get(), 4, 0);
    EXPECT_EQ(Shown(dialog.get()), QStringList({"31 グラフが明確になっている"}));
    // First direction: ticking the graph box ticks the comment, and the value they share is saved
    // under the comment's number, 31.
    Click(dialog.get(), "chkSetting(0)");
    EXPECT_EQ(Box(dialog.get(), "chkComment(0)")->Value(), 1);
    Click(dialog.get(), "cmdOK");
    EXPECT_EQ(memory.Get("xmlchkd", "DataSheet_B0132_31"), "1");

    MemoryStore other;
    auto again = Open(other, 3);
    // Other direction: the comment is ticked before the graph's group has been picked, so the
    // graph box has to take the value over when it comes up.
    Click(again.get(), "chkComment(0)");
    Pick(again.get(), 4, 0);
    EXPECT_EQ(Box(again.get(), "chkSetting(0)")->Value(), 1);
}

TEST(DataSheetChooser, OpensTheKindOfTheSelectedItemAndStaysOpen) {
    QStringList opened;
    // The opener is set on the class, not on one chooser, and captures opened by reference. It has
    // to be taken off again before this test's locals go away, hence the reset to nullptr below.
    CheckSettingDialog::SetOpener([&](QDialog* dialog, const QString& form, const QString& code) {
        auto* sheet = qobject_cast<frmCheckDataSheetXML*>(dialog);
        opened << form + ":" + code + ":" + (sheet ? sheet->findChild<QLabel*>("lblTestName")->text() : "");
        // Ends the sheet dialog at once, so control returns to the chooser without a user.
        dialog->reject();
    });
    frmSelectDataSheet chooser;
    EXPECT_EQ(chooser.List()->topLevelItemCount(), 33);
    EXPECT_EQ(chooser.List()->topLevelItem(0)->text(0), "01： 土粒子の密度試験");
    // Nothing has been selected by the test yet, and OK opens kind 0. Row numbers are the kinds;
    // the captions count from 01, so row 32 is the 33rd entry.
    Click(&chooser, "cmdOK");
    chooser.List()->setCurrentItem(chooser.List()->topLevelItem(32));
    Click(&chooser, "cmdOK");
    CheckSettingDialog::SetOpener(nullptr);
    EXPECT_EQ(opened, QStringList({"frmCheckDataSheetXML:0:土粒子の密度試験", "frmCheckDataSheetXML:32:CBR試験"}));
    EXPECT_EQ(chooser.SelectedKind(), 32);
}

// The element names spell a prime and a fraction bar out; the dialog shows them as a sheet writes them.
TEST(DataSheetDialogNames, PrimesAndFractionBarsAreShownAsSuch) {
    EXPECT_EQ(DvDCD2::frmCheckDataSheetXML::ShownName(QStringLiteral("温度T_dashにおける蒸留水の密度")),
              QStringLiteral("温度T′における蒸留水の密度"));
    // "_div_" turns into "/" and "_dash" into the prime, while the underscore before "ac" stays.
    // An underscore is thus no sign of a replacement by itself, as the next name shows.
    EXPECT_EQ(DvDCD2::frmCheckDataSheetXML::ShownName(QStringLiteral("Su_div_σ_dash_ac")), QStringLiteral("Su/σ′_ac"));
    EXPECT_EQ(DvDCD2::frmCheckDataSheetXML::ShownName(QStringLiteral("試料_容器質量")),
              QStringLiteral("試料_容器質量"));
}
