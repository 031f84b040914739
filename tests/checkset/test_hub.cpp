// The settings hub: reading the switches, the row step, select-all, the file-content switch, OK,
// Cancel, the close box, the editions and the dialogs it opens.
#include "tests/checkset/CheckSetTestUtil.h"

#include "datacheck/face/DataCheck.h"
#include "datacheck/settings/frmCheckXML.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace DvDCD2;
using namespace CheckSetTest;

namespace {

struct Opened {
    QStringList log;
    Opened() {
        CheckSettingDialog::SetOpener([this](QDialog* dialog, const QString& form, const QString& code) {
            log << form + ":" + code;
            dialog->reject();
        });
    }
    ~Opened() { CheckSettingDialog::SetOpener(nullptr); }
};

}  // namespace

// The hub reads its switches when it is made, from the library's settings.
class Hub : public ::testing::Test {
protected:
    std::unique_ptr<frmCheckXML> Open(int boring) {
        auto hub = std::make_unique<frmCheckXML>();
        hub->SetStandardTypePhoto(9);
        hub->SetStandardTypeIndexD(4);
        hub->SetStandardTypeDrawing(5);
        hub->SetStandardTypeSurvey(3);
        hub->SetStandardTypeBoring(boring);
        return hub;
    }
    static QString Stored(const QString& name) { return Library().Get(QString(), name, "<none>").toString(); }
    static CheckSettingStore Library() { return CheckSettingStore::Library(); }
};

TEST_F(Hub, RowStepAndSelectAllCountTheRowsShown) {
    auto hub = Open(2);
    EXPECT_EQ(hub->SelectAllBox()->checkState(), Qt::Checked);
    EXPECT_FALSE(hub->UserSettingButton(0)->isEnabled());
    Click(hub.get(), "chkRule(0)");
    EXPECT_EQ(hub->SelectAllBox()->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(hub->UserSettingButton(0)->isEnabled());
    for (int i = 1; i < 15; ++i)
        if (i != 3)
            Click(hub.get(), QStringLiteral("chkRule(%1)").arg(i));
    EXPECT_EQ(hub->SelectAllBox()->checkState(), Qt::PartiallyChecked);  // the photo row counts

    // A click on a grayed select-all checks every row and switches their buttons off.
    Click(hub.get(), "chkSelectAll");
    EXPECT_EQ(hub->SelectAllBox()->checkState(), Qt::Checked);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(hub->RuleBox(i)->checkState(), i == 3 ? Qt::Unchecked : Qt::Checked) << i;
        EXPECT_FALSE(hub->UserSettingButton(i)->isEnabled()) << i;
    }
    Click(hub.get(), "chkSelectAll");
    EXPECT_EQ(hub->RuleBox(14)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(hub->UserSettingButton(14)->isEnabled());
    EXPECT_FALSE(hub->UserSettingButton(3)->isEnabled());
}

TEST_F(Hub, FirstGeologyEditionHidesTheDataSheetRows) {
    Library().Save(QString(), "DATASHEETDataCheck", "1");
    auto hub = Open(1);
    EXPECT_FALSE(hub->RuleBox(12)->isVisibleTo(hub.get()));
    Click(hub.get(), "chkRule(13)");  // hidden and disabled: the click does nothing
    // Select-all counts the rows shown only: with every shown row ticked it is checked.
    EXPECT_EQ(hub->SelectAllBox()->checkState(), Qt::Checked);
    Click(hub.get(), "chkSelectAll");
    EXPECT_EQ(hub->RuleBox(12)->checkState(), Qt::Unchecked);  // neither read nor set
    Click(hub.get(), "cmdOK");
    EXPECT_EQ(Stored("IDDataCheck"), "0");
    EXPECT_EQ(Stored("BTDataCheck"), "0");
    EXPECT_EQ(Stored("INDDataCheck"), "<none>");
}

TEST_F(Hub, OtherGeologyEditionsWriteTheDataSheetRows) {
    Library().Save(QString(), "GRPDataCheck", "0");
    Library().Save(QString(), "PHDataCheck", "1");
    auto hub = Open(3);
    EXPECT_EQ(hub->RuleBox(14)->checkState(), Qt::Unchecked);
    EXPECT_EQ(hub->SelectAllBox()->checkState(), Qt::PartiallyChecked);
    Click(hub.get(), "chkSelectAll");
    EXPECT_EQ(hub->RuleBox(14)->checkState(), Qt::Checked);
    Click(hub.get(), "cmdOK");
    EXPECT_EQ(Stored("GRPDataCheck"), "1");
    EXPECT_EQ(Stored("DATASHEETDataCheck"), "1");
    EXPECT_EQ(Stored("PHDataCheck"), "0");
}

TEST_F(Hub, SwitchReadingRules) {
    Library().Save(QString(), "IDDataCheck", "0abc");
    Library().Save(QString(), "REDataCheck", "xyz");
    Library().Save(QString(), "DRDataCheck", "99999999999");  // too large: the box keeps its state
    auto hub = Open(2);
    EXPECT_EQ(hub->RuleBox(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(hub->RuleBox(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(hub->RuleBox(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(hub->RuleBox(4)->checkState(), Qt::Checked);
}

TEST_F(Hub, FileContentSwitchIsWrittenAtTheClickAndPutBackByCancel) {
    auto hub = Open(2);
    Click(hub.get(), "chkFileCnt");
    EXPECT_EQ(Stored("AllFileCheck"), "1");
    Click(hub.get(), "chkRule(0)");
    hub->CloseBox();
    EXPECT_EQ(Stored("AllFileCheck"), "0");
    EXPECT_EQ(Stored("IDDataCheck"), "<none>");
}

TEST_F(Hub, SelectStandardKeepsCodesThatComeBackZero) {
    auto hub = Open(2);
    Click(hub.get(), "cmdStandardSelect");  // no handler: every code comes back 0
    EXPECT_EQ(hub->StandardTypeIndexD(), 4);
    EXPECT_EQ(hub->StandardTypeBoring(), 2);
    EXPECT_EQ(hub->findChild<QLabel*>("lblStandardTypeName(0)")->text(),
              "土木設計業務等の電子納品要領(案) 平成16年6月 国土交通省");
    QObject::connect(hub.get(), &frmCheckXML::SelectStandard,
                     [](qint32& i, qint32&, qint32&, qint32&, qint32& b) { i = 1, b = 1; });
    Click(hub.get(), "cmdStandardSelect");
    EXPECT_EQ(hub->StandardTypeIndexD(), 1);
    EXPECT_FALSE(hub->RowShown(12));
    Opened opened;
    Click(hub.get(), "chkRule(0)");
    Click(hub.get(), "cmdUserSetting(0)");
    EXPECT_EQ(opened.log, QStringList{"frmCheckINDEX_D02:1"});
}

TEST_F(Hub, EveryButtonOpensItsDialogWithWhatItPasses) {
    auto hub = Open(2);
    Click(hub.get(), "chkSelectAll");  // every row on at first: the click turns them off, every button on
    Opened opened;
    for (int i = 0; i < 15; ++i)
        if (i != 3)
            Click(hub.get(), QStringLiteral("cmdUserSetting(%1)").arg(i));
    EXPECT_EQ(opened.log,
              QStringList({"frmCheckINDEX_D03:4", "frmCheckREPORT_03:4", "frmCheckDRAWING_03:5", "frmCheckSURVEY_02:3",
                           "frmCheckSURV_02:3", "frmCheckBoringXML:", "frmCheckBedXML:", "frmCheckCorePicXML:",
                           "frmCheckGrndTstXML:2", "frmCheckStlistXML:2",
                           "frmCheckOthrFlsXML:", "frmSelectDataSheet:", "frmCheckINDXML:", "frmCheckGRPXML:"}));
}

TEST_F(Hub, TheDataCheckShowsItThroughItsSeamAndRelaysTheEditionQuestion) {
    DataCheck check;
    QObject::connect(&check, &DataCheck::SelectStandard,
                     [](qint32& i, qint32& d, qint32& p, qint32& s, qint32& b) { i = 5, d = 6, p = 2, s = 1, b = 1; });
    QStringList seen;
    CheckSettingDialog::SetOpener([&](QDialog* dialog, const QString& form, const QString&) {
        auto* hub = qobject_cast<frmCheckXML*>(dialog);
        ASSERT_TRUE(hub);
        Click(hub, "cmdStandardSelect");
        seen << form << QString::number(hub->StandardTypeIndexD()) << QString::number(hub->StandardTypeBoring())
             << QString::number(hub->RowShown(12));
        hub->CloseBox();
    });
    QWidget owner;
    EXPECT_EQ(check.ShowCheckSetting(&owner), 0);
    CheckSettingDialog::SetOpener(nullptr);
    EXPECT_EQ(seen, QStringList({"frmCheckXML", "5", "1", "0"}));
}

TEST_F(Hub, TheCheckerProfileBindsTheHubAndWhatItOpens) {
    CheckSetTest::MemoryStore memory;
    memory.Set("xmlckwd", "TEDataCheck", "0");
    frmCheckXML hub(memory.Bind("xmlckwd"));
    hub.SetStandardTypeBoring(2);
    QString root;
    CheckSettingDialog::SetOpener([&](QDialog* dialog, const QString&, const QString&) {
        root = static_cast<CheckSettingDialog*>(dialog)->Store().Root;
        dialog->reject();
    });
    Click(&hub, "cmdUserSetting(9)");
    CheckSettingDialog::SetOpener(nullptr);
    EXPECT_EQ(root, "xmlckwd");
    Click(&hub, "cmdOK");
    EXPECT_EQ(memory.Get("xmlckwd", "TEDataCheck"), "0");
    EXPECT_EQ(memory.WritesIn("xmlckwd").size(), 15);
}
