/*
 * Drives the checker's settings dialogs and its wizard as a user would, by clicking their
 * controls, and then looks at what reached the store. Dialogs are made by kind and edition code
 * through SettingsDialogs, confirmed with Ok, and their results are counted or read under the
 * profile key xmlckwd. Several tests also require that the library's own section xmlchkd stays
 * empty, since the same dialog classes serve both. The exact counts hold only when a test starts
 * with an empty profile.
 */
#include "tests/checker/CheckerTestUtil.h"

#include "checker/SettingsDialogs.h"
#include "checker/basRegCtrl.h"
#include "checker/frmCheckXMLKir.h"
#include "datacheck/settings/DocumentCheckDialogs.h"
#include "datacheck/settings/CheckSettingDialog.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/TabPages.h"
#include "tests/support/WindowChecks.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <memory>

using namespace quelck3;
using DvDCD2::CheckSettingDialog;

namespace {

const QString kProfileKey = QStringLiteral("SOFTWARE\\Kirrow Corporation\\ruvorove\\2.0\\xmlckwd");

// Counts the values directly under one key; an empty subKey means the profile key itself, where
// the groups without an edition sub-key are stored.
int StoredCount(const QString& subKey) {
    return DvSettings::ValueNames(DvSettings::Hive::CurrentUser,
                                  subKey.isEmpty() ? kProfileKey : kProfileKey + "\\" + subKey)
        .size();
}

// A null result is passed on as an empty pointer, which is how an unknown kind shows itself to the
// tests.
std::unique_ptr<CheckSettingDialog> Make(int kind, qint32 code) {
    return std::unique_ptr<CheckSettingDialog>(SettingsDialogs::Make(kind, code, nullptr));
}

// The cast yields null if the form has no cmdOK, so the dialog must own a button of that name.
void Ok(CheckSettingDialog* dialog) { qobject_cast<QAbstractButton*>(dialog->Control("cmdOK"))->click(); }

}  // namespace

TEST(CheckerDialogs, EveryKindWritesTheProfileOnlyAndTheEditionItShows) {
    // In written, -1 stands for "some values, number not fixed". The survey results write 18 and
    // 14 values although their groups list 20 and 16, because the two values of the document page
    // are left out.
    struct Case {
        int kind;
        qint32 code;
        const char* form;
        const char* subKey;
        int written;
    } cases[] = {
        {0, 5, "frmCheckINDEX_D03", "INDEX_D03", 33},  {0, 1, "frmCheckINDEX_D02", "INDEX_D02", 28},
        {1, 4, "frmCheckREPORT_03", "REPORT03", 17},   {1, 1, "frmCheckREPORT_03", "REPORT02", 15},
        {2, 4, "frmCheckDRAWING_03", "DRAWING02", -1}, {2, 6, "frmCheckDRAWING_03", "DRAWING03", -1},
        {3, 5, "frmCheckPhotoXML", "PHOTO03", 16},     {4, 0, "frmCheckSURVEY_02", "SURVEY02", -1},
        {5, 0, "frmCheckSURV_02", "SURV01", 18},       {5, 3, "frmCheckSURV_02", "SURV02", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        EXPECT_EQ(SettingsDialogs::FormOfKind(c.kind, c.code), c.form);
        auto dialog = Make(c.kind, c.code);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->FormName(), c.form);
        Ok(dialog.get());
        if (c.written >= 0)
            EXPECT_EQ(StoredCount(c.subKey), c.written);
        else
            EXPECT_GT(StoredCount(c.subKey), 0);
    }
    // The title follows the code, not the sub-key: drawing code 4 is stored under DRAWING02
    // together with other codes but shows its own edition's name.
    auto index = Make(0, 5);
    EXPECT_EQ(qobject_cast<QLineEdit*>(index->findChild<QLineEdit*>("txtStandardTypeName"))->text(),
              "土木設計業務等の電子納品要領(案) 電気通信設備編 平成16年6月 国土交通省");
    auto drawing = Make(2, 4);
    EXPECT_EQ(drawing->findChild<QLineEdit*>("txtStandardTypeName")->text(), "CAD製図基準(案) 平成15年7月 国土交通省");
    // Nothing of the library's own settings was written.
    EXPECT_TRUE(CkTest::LibrarySettingsLines().isEmpty());
}

TEST(CheckerDialogs, SurveyResultsWithoutTheirDocumentPage) {
    // The all-files switch is set so that the loop can show it ticking the box chkFile(2) while
    // the box on the disabled document page stays clear.
    basRegCtrl::Write("xmlckwd", "AllFileCheck", "1");
    for (qint32 code : {1, 2}) {
        auto dialog = Make(5, code);
        EXPECT_FALSE(dialog->Tabs()->PageEnabled(5));
        // A disabled page also refuses selection from code, so its boxes cannot be reached that
        // way either.
        EXPECT_FALSE(dialog->Tabs()->SetSelectedPage(5));
        EXPECT_EQ(qobject_cast<QCheckBox*>(dialog->Control("chkFile(2)"))->checkState(), Qt::Checked);
        EXPECT_EQ(qobject_cast<QCheckBox*>(dialog->Control("chkDOC(0)"))->checkState(), Qt::Unchecked);
        Ok(dialog.get());
    }
    // Code 1 saves to SURV01 and code 2 to SURV02; neither may receive a value for boxes the user
    // could not reach.
    for (const char* sub : {"SURV01", "SURV02"}) {
        const QStringList names = DvSettings::ValueNames(DvSettings::Hive::CurrentUser, kProfileKey + "\\" + sub);
        EXPECT_FALSE(names.contains("SSDocCharacterCheck", Qt::CaseInsensitive)) << sub;
        EXPECT_FALSE(names.contains("SSDocDateCheck", Qt::CaseInsensitive)) << sub;
    }
    // The library's own dialog keeps its document page.
    DvDCD2::frmCheckSURV_02 library;
    // Built directly instead of through SettingsDialogs::Make, so the page lock is shown to come
    // from the checker's side and not from the shared form.
    library.LoadCheckSetting(1);
    EXPECT_TRUE(library.Tabs()->PageEnabled(5));
}

TEST(CheckerDialogs, ReportTakesTheProfilesFileContentSwitch) {
    // The two stored values disagree on purpose: the general switch says 1, the report's own value
    // says 0. The general one wins on loading, and OK then writes the 1 over the stored 0.
    basRegCtrl::Write("xmlckwd", "AllFileCheck", "1");
    basRegCtrl::Write("xmlckwd\\REPORT03", "REFileCharacterCheck", "0");
    auto dialog = Make(1, 4);
    EXPECT_EQ(qobject_cast<QCheckBox*>(dialog->Control("chkReport(7)"))->checkState(), Qt::Checked);
    EXPECT_EQ(qobject_cast<QCheckBox*>(dialog->Control("chkOrg(3)"))->checkState(), Qt::Checked);
    Ok(dialog.get());
    EXPECT_EQ(basRegCtrl::Read("xmlckwd\\REPORT03", "REFileCharacterCheck", ""), "1");
}

TEST(CheckerDialogs, GeologyAtTheNewestEdition) {
    auto boring = Make(6, 0);
    EXPECT_FALSE(boring->Control("chkBoring(4)")->isHidden());
    auto ground = Make(11, 0);
    // Controls on page 0 may be hidden; those on later pages must all be visible at this edition.
    for (const auto& shown : ground->Controls())
        EXPECT_FALSE(shown.Widget->isHidden() && shown.Page > 0) << shown.Widget->objectName().toStdString();
    EXPECT_EQ(ground->Owner(), nullptr);
    auto list = Make(9, 0);
    ASSERT_TRUE(list->Tabs());
    EXPECT_FALSE(list->Tabs()->PageEnabled(2));  // no location page at the newest edition
    Ok(ground.get());
    EXPECT_EQ(basRegCtrl::Read("xmlckwd", "TEPicBorderPixel", ""), "200");
    EXPECT_EQ(basRegCtrl::Read("xmlckwd", "TEPicFileTypeCheck", ""), "1");
    // Together with the kinds made above and in the first test, these cover 0 to 14; 15 lies past
    // the end and gives no dialog.
    for (int kind : {7, 8, 10, 12, 13, 14})
        EXPECT_TRUE(Make(kind, 0)) << kind;
    EXPECT_FALSE(Make(15, 0));
    EXPECT_TRUE(CkTest::LibrarySettingsLines().isEmpty());
}

TEST(CheckerDialogs, TheWizardsButtonsOpenTheirDialogsWithTheirCodes) {
    QStringList opened;
    // Takes the place of showing the dialog: records form, code and whether it has a parent, then
    // rejects it so that no window waits for input.
    CheckSettingDialog::SetOpener([&](QDialog* dialog, const QString& form, const QString& code) {
        opened << form + "/" + code + "/" + (dialog->parentWidget() ? "owned" : "free");
        dialog->reject();
    });
    CkTest::WriteXml("media/DRAWING/DRAWING.XML", "drawingdata", "02");
    frmCheckXMLKir w(CkTest::WriteIndexFile("media/INDEX_ED.XML", CkTest::MediaBody()));
    // Next must move the wizard on at each click, otherwise the loop does not end.
    while (w.tabWizard->SelectedPage() < 6)
        w.cmdNext->click();
    // click() does nothing on a disabled button, so a kind whose button is not enabled would be
    // missing from the recorded list.
    w.cmdSelectAll[1]->click();
    for (int kind : {0, 1, 2, 3, 4, 5, 9, 11, 12})
        w.cmdSetting[kind]->click();
    // The opener holds a reference to the local list opened and must be taken out before the test
    // returns.
    CheckSettingDialog::SetOpener(nullptr);
    // The order is that of the clicks. The last three forms are opened with an empty code, hence
    // the two slashes in a row.
    EXPECT_EQ(opened,
              (QStringList{"frmCheckINDEX_D03/5/owned", "frmCheckREPORT_03/5/owned", "frmCheckDRAWING_03/3/owned",
                           "frmCheckPhotoXML/5/owned", "frmCheckSURVEY_02/3/owned", "frmCheckSURV_02/3/owned",
                           "frmCheckStlistXML//owned", "frmCheckGrndTstXML//owned", "frmSelectDataSheet//owned"}));
}

// Every page of the wizard as the user reaches it with Next: painted, its mnemonics drawn and its
// texts whole (the setting buttons of the method pages were cut).
TEST(CheckerDialogs, EveryWizardPageShowsItsTextsWhole) {
    CkTest::WriteXml("media/DRAWING/DRAWING.XML", "drawingdata", "02");
    frmCheckXMLKir w(CkTest::WriteIndexFile("media/INDEX_ED.XML", CkTest::MediaBody()));
    for (int page = w.tabWizard->SelectedPage(); page < 9; page = w.tabWizard->SelectedPage()) {
        EXPECT_FALSE(DvTest::IsAllBlack(DvTest::ShownPicture(&w))) << "page " << page;
        EXPECT_EQ(DvTest::CutTexts(&w).join(QStringLiteral(" | ")).toStdString(), "") << "page " << page;
        EXPECT_EQ(DvTest::UndrawnMnemonics(&w), QStringList()) << "page " << page;
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        // Stops when Next is refused, so that the loop ends and the check after it reports the
        // page that was not passed.
        if (w.tabWizard->SelectedPage() == page)
            break;
    }
    EXPECT_GE(w.tabWizard->SelectedPage(), 9);
}

// Every settings button names its kind whole, as the box beside it does ("土質試験及び地盤調査管理ファイル"
// read as a caption cut short of its "の設定").
TEST(CheckerDialogs, EverySettingsButtonNamesItsKindWhole) {
    frmCheckXMLKir w;
    for (int kind = 0; kind < frmCheckXMLKir::kKindCount; ++kind) {
        QString name = w.chkFileSetting[kind]->text();
        // Keeps the part before the first bracket, so a box "X[Y]" asks for a button "Xの設定". A
        // caption without a bracket gives -1, which truncates to an empty name and fails the
        // comparison.
        name.truncate(name.indexOf(QRegularExpression(QStringLiteral("[\\[（]"))));
        EXPECT_EQ(w.cmdSetting[kind]->text().toStdString(), (name + QStringLiteral("の設定")).toStdString());
    }
}

TEST(CheckerDialogs, DataSheetTitleAndGraphValuesGoToTheProfile) {
    std::unique_ptr<CheckSettingDialog> sheet(SettingsDialogs::MakeForm("frmCheckDataSheetXML", 4, nullptr));
    Ok(sheet.get());
    EXPECT_EQ(basRegCtrl::Read("xmlckwd", "DataSheet_A1223_17", ""), "1");
    EXPECT_EQ(basRegCtrl::Read("xmlckwd", "DataSheet_A1223_20", ""), "0");
    // These forms have no edition sub-key and share the profile key itself, so the counts add up:
    // 21 for the sheet, 118 after the graph values, 148 after the last 30.
    EXPECT_EQ(StoredCount(QString()), 21);
    // The temporary pointer lives until the end of the full statement, so the dialog still exists
    // while Ok clicks it.
    Ok(Make(14, 0).get());
    EXPECT_EQ(StoredCount(QString()), 21 + 97);
    Ok(Make(13, 0).get());
    EXPECT_EQ(StoredCount(QString()), 21 + 97 + 30);
    EXPECT_EQ(basRegCtrl::Read("xmlckwd", "TInd2", ""), "0");
    EXPECT_TRUE(CkTest::LibrarySettingsLines().isEmpty());
}
