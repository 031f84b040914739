// The list-driven dialogs: boring exchange data, the result list, the title and graph sections.
#include "tests/checkset/CheckSetTestUtil.h"

#include "datacheck/settings/ListCheckDialogs.h"
#include "platform/ui/TabPages.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace DvDCD2;
using namespace CheckSetTest;

namespace {

template <typename T>
std::unique_ptr<T> Load(MemoryStore& memory, int standardType = 2) {
    auto dialog = std::make_unique<T>();
    if constexpr (std::is_same_v<T, frmCheckStlistXML>)
        dialog->SetStandardType(standardType);
    dialog->SetStore(memory.Bind());
    dialog->LoadCheckSetting();
    return dialog;
}

int ShownBoxes(ListCheckDialogBase* dialog) {
    int n = 0;
    for (int i = 0; i < 14; ++i)
        n += Box(dialog, QStringLiteral("chkSetting(%1)").arg(i))->isVisibleTo(dialog) ? 1 : 0;
    return n;
}

QString Caption(ListCheckDialogBase* dialog, int box) {
    return Box(dialog, QStringLiteral("chkSetting(%1)").arg(box))->text();
}

}  // namespace

TEST(ListDialogs, OkOnAnEmptyStoreWritesEveryValue) {
    MemoryStore bed, st1, st2, st0, ind, grp;
    auto b = Load<frmCheckBedXML>(bed);
    auto s1 = Load<frmCheckStlistXML>(st1, 1);
    auto s2 = Load<frmCheckStlistXML>(st2, 2);
    auto s0 = Load<frmCheckStlistXML>(st0, 0);
    auto i = Load<frmCheckINDXML>(ind);
    auto g = Load<frmCheckGRPXML>(grp);
    for (ListCheckDialogBase* d :
         {static_cast<ListCheckDialogBase*>(b.get()), static_cast<ListCheckDialogBase*>(s1.get()),
          static_cast<ListCheckDialogBase*>(s2.get()), static_cast<ListCheckDialogBase*>(s0.get()),
          static_cast<ListCheckDialogBase*>(i.get()), static_cast<ListCheckDialogBase*>(g.get())})
        Click(d, "cmdOK");
    EXPECT_EQ(bed.writes.size(), 249);
    EXPECT_EQ(st1.writes.size(), 58);
    EXPECT_EQ(st2.writes.size(), 75);
    EXPECT_EQ(st0.writes.size(), 0);
    EXPECT_EQ(ind.writes.size(), 30);
    EXPECT_EQ(grp.writes.size(), 97);
    EXPECT_EQ(ind.writes.last(), "xmlchkd|INDCheckDate=0");
    EXPECT_EQ(bed.Get("xmlchkd", "BEDHyoudaiInfo0"), "0");
    EXPECT_EQ(bed.Get("xmlchkd", "BEDCoreInfo187"), "0");
    EXPECT_EQ(st2.Get("xmlchkd", "STResult30"), "1");
    EXPECT_EQ(st1.Get("xmlchkd", "STFolderName"), "1");
    EXPECT_EQ(st2.Get("xmlchkd", "STFolderName"), "<none>");
}

TEST(ListDialogs, BoringExchangeGroupsAndTabs) {
    MemoryStore memory;
    auto bed = Load<frmCheckBedXML>(memory);
    EXPECT_EQ(bed->Tabs()->SelectedPage(), 1);
    EXPECT_EQ(bed->GroupList()->count(), 14);
    EXPECT_EQ(ShownBoxes(bed.get()), 7);
    EXPECT_EQ(Caption(bed.get(), 0), "事業工事名が明確になっている");
    EXPECT_EQ(Caption(bed.get(), 1), "調査名を必須記入にする");
    EXPECT_EQ(Box(bed.get(), "chkSetting(0)")->Value(), 0);

    Click(bed.get(), "chkSetting(0)");  // title entry 0 now 1
    bed->Tabs()->SetSelectedPage(2);
    EXPECT_EQ(bed->GroupList()->count(), 48);
    bed->SelectGroup(5);
    EXPECT_EQ(ShownBoxes(bed.get()), 14);
    bed->SelectGroup(39);
    EXPECT_EQ(Caption(bed.get(), 0), "岩級区分判定表_項目名が明確になっている");
    EXPECT_EQ(Caption(bed.get(), 1), "岩級区分判定表_コードを必須記入にする");
    bed->SelectGroup(47);
    EXPECT_EQ(ShownBoxes(bed.get()), 1);
    bed->Tabs()->SetSelectedPage(1);
    EXPECT_EQ(Box(bed.get(), "chkSetting(0)")->Value(), 1);
    Click(bed.get(), "cmdOK");
    EXPECT_EQ(memory.Get("xmlchkd", "BEDHyoudaiInfo0"), "1");
    EXPECT_EQ(memory.Get("xmlchkd", "BEDCoreInfo0"), "1");
}

TEST(ListDialogs, EveryGroupItemHasItsText) {
    MemoryStore memory;
    auto bed = Load<frmCheckBedXML>(memory);
    for (int page : {1, 2}) {
        bed->Tabs()->SetSelectedPage(page);
        for (int g = 0; g < bed->GroupList()->count(); ++g) {
            bed->SelectGroup(g);
            EXPECT_FALSE(bed->GroupList()->item(g)->text().isEmpty()) << page << " " << g;
            for (int i = 0; i < ShownBoxes(bed.get()); ++i)
                EXPECT_FALSE(Caption(bed.get(), i).startsWith("が") || Caption(bed.get(), i).startsWith("を"))
                    << page << " " << g << " " << i;
        }
    }
    auto grp = Load<frmCheckGRPXML>(memory);
    auto st = Load<frmCheckStlistXML>(memory, 2);
    for (ListCheckDialogBase* d :
         {static_cast<ListCheckDialogBase*>(grp.get()), static_cast<ListCheckDialogBase*>(st.get())})
        for (int g = 0; g < d->GroupList()->count(); ++g) {
            d->SelectGroup(g);
            for (int i = 0; i < ShownBoxes(d); ++i)
                EXPECT_FALSE(Caption(d, i).startsWith("が") || Caption(d, i).startsWith("を") ||
                             Caption(d, i).contains("--"))
                    << d->FormName().toStdString() << " " << g << " " << i;
        }
}

TEST(ListDialogs, ResultListByEdition) {
    MemoryStore memory;
    memory.Set("xmlchkd", "STResult3", "1");
    auto st1 = Load<frmCheckStlistXML>(memory, 1);
    EXPECT_EQ(st1->GroupList()->count(), 43);
    EXPECT_EQ(st1->GroupList()->item(0)->text(), "試料番号");
    EXPECT_EQ(Caption(st1.get(), 0), "土質試験結果_試料番号を必須記入にする");
    st1->SelectGroup(3);
    EXPECT_EQ(Caption(st1.get(), 0), "土質試験結果_湿潤密度が明確になっている");
    EXPECT_EQ(Box(st1.get(), "chkSetting(0)")->Value(), 1);
    EXPECT_TRUE(Box(st1.get(), "chkHyoudai(4)")->isHidden());

    auto st2 = Load<frmCheckStlistXML>(memory, 2);
    EXPECT_FALSE(st2->Tabs()->PageEnabled(2));
    st2->Tabs()->SetSelectedPage(3);
    st2->SelectGroup(1);
    EXPECT_EQ(ShownBoxes(st2.get()), 11);
    EXPECT_EQ(Caption(st2.get(), 0), "ローカル座標-X座標定義が明確になっている");
    EXPECT_EQ(Caption(st2.get(), 6), "試料番号を必須記入にする");
    st2->SelectGroup(0);
    EXPECT_EQ(Caption(st2.get(), 3), "緯度を必須記入にする");
    EXPECT_EQ(Box(st2.get(), "chkSetting(3)")->Value(), 1);
    st2->SelectGroup(2);
    EXPECT_EQ(ShownBoxes(st2.get()), 1);
    st2->SelectGroup(4);
    EXPECT_EQ(Box(st2.get(), "chkSetting(4)")->Value(), 1);  // 粘土分
    EXPECT_EQ(Box(st2.get(), "chkSetting(3)")->Value(), 0);
    st2->SelectGroup(11);
    EXPECT_EQ(Caption(st2.get(), 6), "修正CBR試験-修正CBRが明確になっている");

    auto st0 = Load<frmCheckStlistXML>(memory, 0);
    EXPECT_EQ(st0->GroupList()->count(), 0);
    DvTest::QueueMsgBoxAnswers({1});
    Click(st0.get(), "cmdInit");
    Click(st0.get(), "cmdOK");
    EXPECT_TRUE(memory.writes.isEmpty());
}

TEST(ListDialogs, TitleSectionInitialValuesAndDate) {
    MemoryStore memory;
    memory.Set("xmlchkd", "INDCheckDate", "1");
    auto ind = Load<frmCheckINDXML>(memory);
    EXPECT_EQ(ind->GroupList()->count(), 12);
    ind->SelectGroup(11);
    EXPECT_EQ(ShownBoxes(ind.get()), 11);
    EXPECT_EQ(Caption(ind.get(), 0), "ローカル座標-X座標定義が明確になっている");
    EXPECT_EQ(Caption(ind.get(), 10), "下端深度を必須記入にする");
    EXPECT_EQ(Box(ind.get(), "chkDate")->Value(), 1);
    Click(ind.get(), "chkSetting(10)");
    DvTest::QueueMsgBoxAnswers({1});
    Click(ind.get(), "cmdInit");
    EXPECT_EQ(Box(ind.get(), "chkDate")->Value(), 0);
    EXPECT_EQ(Box(ind.get(), "chkSetting(10)")->Value(), 1);
    Click(ind.get(), "cmdCancel");
    EXPECT_TRUE(memory.writes.isEmpty());

    auto grp = Load<frmCheckGRPXML>(memory);
    grp->SelectGroup(5);
    Click(grp.get(), "chkSetting(0)");
    grp->SelectGroup(8);
    grp->SelectGroup(5);
    EXPECT_EQ(Box(grp.get(), "chkSetting(0)")->Value(), 0);
    EXPECT_EQ(Caption(grp.get(), 3), "軸の書式-軸_線種が明確になっている");
    Click(grp.get(), "cmdOK");
    EXPECT_EQ(memory.Get("xmlchkd", "TGrp26"), "0");
}
