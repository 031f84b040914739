// The document settings dialogs: editions, sub-keys, switched-off boxes and pages, reset, OK, Cancel.
#include "tests/checkset/CheckSetTestUtil.h"

#include "datacheck/settings/DocumentCheckDialogs.h"
#include "platform/ui/TabPages.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>

using namespace DvDCD2;
using namespace CheckSetTest;

namespace {

std::unique_ptr<DocumentCheckDialogBase> Make(const QString& form) {
    if (form == "INDEX_D02")
        return std::make_unique<frmCheckINDEX_D02>();
    if (form == "INDEX_D03")
        return std::make_unique<frmCheckINDEX_D03>();
    if (form == "REPORT")
        return std::make_unique<frmCheckREPORT_03>();
    if (form == "DRAWING")
        return std::make_unique<frmCheckDRAWING_03>();
    if (form == "SURVEY")
        return std::make_unique<frmCheckSURVEY_02>();
    // Takes "SURV" and any other name not matched above.
    return std::make_unique<frmCheckSURV_02>();
}

QString NameShown(DocumentCheckDialogBase* dialog) {
    return dialog->findChild<QLineEdit*>("txtStandardTypeName")->text();
}

}  // namespace

TEST(DocumentDialogs, OkOnAnEmptyStoreWritesEveryValueOfTheEdition) {
    // The code passed to the dialog decides which section is used and how many values are saved.
    // DRAWING 5 and 6 share DRAWING03, yet write 24 and 22 values.
    struct Case {
        const char* form;
        int code;
        const char* section;
        int writes;
    } cases[] = {
        {"INDEX_D02", 1, "xmlchkd\\INDEX_D02", 28}, {"INDEX_D03", 4, "xmlchkd\\INDEX_D03", 33},
        {"REPORT", 1, "xmlchkd\\REPORT02", 15},     {"REPORT", 5, "xmlchkd\\REPORT03", 17},
        {"DRAWING", 2, "xmlchkd\\DRAWING02", 34},   {"DRAWING", 5, "xmlchkd\\DRAWING03", 24},
        {"DRAWING", 6, "xmlchkd\\DRAWING03", 22},   {"SURVEY", 1, "xmlchkd\\SURVEY01", 29},
        {"SURVEY", 3, "xmlchkd\\SURVEY02", 30},     {"SURV", 1, "xmlchkd\\SURV01", 20},
        {"SURV", 2, "xmlchkd\\SURV02", 16},
    };
    for (const Case& c : cases) {
        // A fresh store for each case, so that the counts start from zero and the dialog meets no
        // stored values.
        MemoryStore memory;
        auto dialog = Make(c.form);
        dialog->SetStore(memory.Bind());
        dialog->LoadCheckSetting(c.code);
        Click(dialog.get(), "cmdOK");
        EXPECT_EQ(memory.writes.size(), c.writes) << c.form << " " << c.code;
        // The same number in total and in the section proves that nothing was written outside it,
        // not even to the root section "xmlchkd".
        EXPECT_EQ(memory.WritesIn(c.section).size(), c.writes) << c.form << " " << c.code;
        EXPECT_TRUE(dialog->Edit());
    }
}

TEST(DocumentDialogs, UnknownCodesFallBackAndOnlyTheSubKeyFollowsTheCode) {
    MemoryStore memory;
    auto drawing = Make("DRAWING");
    drawing->SetStore(memory.Bind());
    // Code 4 is not one the drawing dialog knows: it settles on type 2, and the sub-key and the
    // name shown follow that type.
    drawing->LoadCheckSetting(4);
    EXPECT_EQ(drawing->StandardType(), 2);
    EXPECT_EQ(drawing->SubKey(), "DRAWING02");
    EXPECT_EQ(NameShown(drawing.get()), "CAD製図基準(案) 平成15年7月 国土交通省");

    auto survey = Make("SURVEY"), surv = Make("SURV");
    // Each dialog has its own fallback: the same unknown code 7 leads to the newer key SURVEY02 in
    // one and to SURV01 in the other.
    survey->LoadCheckSetting(7);
    surv->LoadCheckSetting(7);
    EXPECT_EQ(survey->SubKey(), "SURVEY02");
    EXPECT_EQ(surv->SubKey(), "SURV01");
    EXPECT_EQ(NameShown(surv.get()), "測量成果電子納品要領(案) 平成15年3月 国土交通省");

    auto index02 = Make("INDEX_D02");
    // Code 4 brings up the 2004 name, but the sub-key remains INDEX_D02 and the boxes keep the
    // initial values of the 2001 edition. Code 1 on INDEX_D03 below shows the same from the other
    // side.
    index02->LoadCheckSetting(4);
    EXPECT_EQ(index02->SubKey(), "INDEX_D02");
    EXPECT_EQ(NameShown(index02.get()), "土木設計業務等の電子納品要領(案) 平成16年6月 国土交通省");
    // Boundary coordinates: not required in the 2001 edition, required in 2004.
    EXPECT_EQ(Box(index02.get(), "chkPlace(4)")->Value(), 0);
    auto index03 = Make("INDEX_D03");
    index03->LoadCheckSetting(1);
    EXPECT_EQ(Box(index03.get(), "chkPlace(10)")->Value(), 1);
}

TEST(DocumentDialogs, SwitchedOffBoxesAndPagesAreNeitherReadNorWritten) {
    MemoryStore memory;
    // Both are seeded with 1 so that reading them would show: chkZumen(7) must still be 0 after
    // loading.
    memory.Set("xmlchkd\\DRAWING03", "DRAddedZumenMark", "1");
    memory.Set("xmlchkd\\DRAWING03", "DRBasyoSS", "1");
    auto drawing = Make("DRAWING");
    drawing->SetStore(memory.Bind());
    drawing->LoadCheckSetting(6);
    // SetSelectedPage answers false when it refuses, here because code 6 switches page 2 off.
    EXPECT_FALSE(drawing->Tabs()->SetSelectedPage(2));
    EXPECT_FALSE(drawing->Tabs()->PageEnabled(2));
    EXPECT_FALSE(Box(drawing.get(), "chkZumen(7)")->isEnabled());
    EXPECT_EQ(Box(drawing.get(), "chkZumen(7)")->Value(), 0);
    Click(drawing.get(), "cmdOK");
    // Goes through the write log rather than the values, since the two seeded keys are in the map
    // whether or not OK wrote them. Matching on the start of the names covers their whole
    // families.
    for (const QString& w : memory.writes) {
        EXPECT_FALSE(w.contains("DRAddedZumen")) << w.toStdString();
        EXPECT_FALSE(w.contains("DRBasyo")) << w.toStdString();
    }

    MemoryStore report;
    // The older report edition has single boxes switched off instead of a page. That their values
    // are skipped shows in the key staying absent after OK.
    auto old = Make("REPORT");
    old->SetStore(report.Bind());
    old->LoadCheckSetting(1);
    EXPECT_FALSE(Box(old.get(), "chkReport(3)")->isEnabled());
    EXPECT_FALSE(Box(old.get(), "chkOrg(1)")->isEnabled());
    Click(old.get(), "cmdOK");
    EXPECT_EQ(report.Get("xmlchkd\\REPORT02", "REFileNameJP"), "<none>");

    // The survey document page is read but never written nor selectable.
    MemoryStore sv;
    sv.Set("xmlchkd\\SURVEY02", "SVDocDateCheck", "1");
    auto survey = Make("SURVEY");
    survey->SetStore(sv.Bind());
    survey->LoadCheckSetting(2);
    // The seeded 1 arrives in the box, which proves that the page is read.
    EXPECT_EQ(Box(survey.get(), "chkDOC(1)")->Value(), 1);
    EXPECT_FALSE(survey->Tabs()->SetSelectedPage(5));
    Click(survey.get(), "cmdOK");
    // Checks a key that was not seeded. SVDocDateCheck would be found in any case, because the
    // test itself put it there.
    EXPECT_EQ(sv.Get("xmlchkd\\SURVEY02", "SVDocCharacterCheck"), "<none>");
}

TEST(DocumentDialogs, StoredValuesAllFileCheckAndReset) {
    MemoryStore memory;
    // AllFileCheck lives in the root section and is shared, while the other values sit under the
    // edition's sub-key.
    memory.Set("xmlchkd", "AllFileCheck", "1");
    memory.Set("xmlchkd\\DRAWING03", "DRZumenLayer", "0");
    memory.Set("xmlchkd\\DRAWING03", "DRZumenName", "2");  // grayed, kept
    memory.Set("xmlchkd\\DRAWING03", "DRZumenFile", "7");  // any other number: unticked
    memory.Set("xmlchkd\\DRAWING03", "DRMaker", "abc");    // no number: left as designed
    auto drawing = Make("DRAWING");
    drawing->SetStore(memory.Bind());
    drawing->LoadCheckSetting(5);
    // AllFileCheck is 1, so the content box is ticked on loading.
    EXPECT_EQ(Box(drawing.get(), "chkZumen(10)")->Value(), 1);
    EXPECT_EQ(Box(drawing.get(), "chkZumen(0)")->Value(), 2);
    EXPECT_EQ(Box(drawing.get(), "chkZumen(1)")->Value(), 0);
    EXPECT_EQ(Box(drawing.get(), "chkZumen(2)")->Value(), 0);
    EXPECT_TRUE(Box(drawing.get(), "chkContents")->isVisibleTo(drawing.get()));

    // A reset answered Cancel changes nothing; answered OK it clears the content box of page 1 only.
    DvTest::QueueMsgBoxAnswers({2});
    Click(drawing.get(), "cmdReset");
    EXPECT_EQ(Box(drawing.get(), "chkZumen(10)")->Value(), 1);
    // Value() does not use Qt's numbers: a ticked box gives 1 and a grayed one 2, whereas
    // Qt::Checked is 2 and Qt::PartiallyChecked is 1.
    Box(drawing.get(), "chkBase(0)")->setCheckState(Qt::Checked);
    DvTest::QueueMsgBoxAnswers({1});
    Click(drawing.get(), "cmdReset");
    // The message names the page on show, which is the page the reset works on.
    EXPECT_EQ(DvTest::ShownMessages().last(), "'図面情報' の設定をリセットします。");
    EXPECT_EQ(Box(drawing.get(), "chkZumen(10)")->Value(), 0);
    // The box was loaded as 2. Reset takes it to its initial 1, not back to the stored value.
    EXPECT_EQ(Box(drawing.get(), "chkZumen(0)")->Value(), 1);
    EXPECT_EQ(Box(drawing.get(), "chkBase(0)")->Value(), 1);  // another page keeps what it shows
    EXPECT_TRUE(memory.writes.isEmpty());
    // The reset changed the screen alone; it is OK that saves what the boxes show now, including
    // the tick on the page that was not reset.
    Click(drawing.get(), "cmdOK");
    EXPECT_EQ(memory.Get("xmlchkd\\DRAWING03", "DRZumenLayer"), "0");
    EXPECT_EQ(memory.Get("xmlchkd\\DRAWING03", "DRBasePointLatitude"), "1");

    // A text that is no number turns AllFileCheck on; missing or 0 leaves it off.
    for (const auto& [stored, expected] : {std::pair<QString, int>{"abc", 1}, {"0", 0}, {"<missing>", 0}}) {
        MemoryStore m;
        // "<missing>" is a marker of this loop and is never stored; it leaves the key out. Note
        // that "abc" switches AllFileCheck on, whereas for an ordinary value above it leaves the
        // box as designed.
        if (stored != "<missing>")
            m.Set("xmlchkd", "AllFileCheck", stored);
        auto surv = Make("SURV");
        surv->SetStore(m.Bind());
        surv->LoadCheckSetting(1);
        EXPECT_EQ(Box(surv.get(), "chkFile(2)")->Value(), expected) << stored.toStdString();
    }
}

TEST(DocumentDialogs, CancelAndTheCloseBoxWriteNothing) {
    for (bool closeBox : {false, true}) {
        MemoryStore memory;
        auto report = Make("REPORT");
        report->SetStore(memory.Bind());
        report->LoadCheckSetting(4);
        // Changes a box first, so that there is something the dialog could wrongly save on either
        // way out.
        Box(report.get(), "chkReport(1)")->click();
        if (closeBox)
            report->CloseBox();
        else
            Click(report.get(), "cmdCancel");
        EXPECT_TRUE(memory.writes.isEmpty());
        EXPECT_FALSE(report->Edit());
    }
}

TEST(DocumentDialogs, TheCheckerProfileIsAnotherRoot) {
    MemoryStore memory;
    auto report = Make("REPORT");
    report->SetStore(memory.Bind("xmlckwd"));
    report->LoadCheckSetting(4);
    Click(report.get(), "cmdOK");
    // 17 is also what REPORT code 5 writes under "xmlchkd" above. The root replaces the first part
    // of the section, and the sub-key stays REPORT03.
    EXPECT_EQ(memory.WritesIn("xmlckwd\\REPORT03").size(), 17);
}
