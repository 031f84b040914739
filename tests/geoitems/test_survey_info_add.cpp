// Survey informations: the add dialog over a small survey master, adding with path marks, the list,
// the drop-down lists and the saving of cells.
#include "tests/geoitems/GeoTestEnv.h"

#include "main/items/ItemHost.h"
#include "main/items/frmAddSurveyInfo.h"
#include "main/items/mdlRuleSurveyInfo.h"
#include "common/basRegCtrl2.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/ListView.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Answers the add dialog as the test says.
class DialogHost : public IItemHost {
public:
    std::function<void(frmAddSurveyInfo*)> answer;
    int shown = 0;
    QWidget* OwnerWindow() override { return nullptr; }
    void SetDBWatchEnabled(bool) override {}
    long ShowContextHelp(QWidget*, long) override { return 0; }
    long OpenWithLinkedApp(const QString&, QWidget*, const QString&, const QString&, bool) override { return 0; }
    void RunDialog(QDialog* dialog) override {
        ++shown;
        if (auto* form = qobject_cast<frmAddSurveyInfo*>(dialog); form && answer)
            answer(form);
    }
};

class SurveyInfoAdd : public GeoTest {
protected:
    void SetUp() override {
        GeoTest::SetUp();
        // A small master: class, subclass, paths, add-mark flags, enabled, edition flag, vno.
        dao::Database master =
            mdlDBAccess::GetWorkspace().OpenDatabase(mdlDBAccess::GetSurveyMasterPath(), false, false);
        ASSERT_TRUE(master);
        ASSERT_TRUE(master.Execute("DELETE FROM tSurveyInfo"));
        const QVariantList rows[] = {
            {1, "基準点測量", "甲", "SURVEY/KITEN/WORK/KO", "SURVEY/KITEN/DATA/KO", true, true, 1, 0, 2},
            {2, "基準点測量", "乙", "SURVEY/KITEN/WORK/OT", "SURVEY/KITEN/DATA/OT", false, true, 1, 0, 1},
            {3, "基準点測量", "丙", "SURVEY/KITEN/WORK/HE", "", true, false, 0, 0, 3},
            {4, "基準点測量", "丁", "SURVEY/KITEN/WORK/TE", "", true, false, 1, 1, 4},
            {5, "地形測量", "戊", "SURVEY/CHIKEI/WORK/BO", "SURVEY/CHIKEI/DATA/BO", true, true, 1, 0, 1},
            {6, "水準測量", "", "SURVEY/SUIJUN/WORK/NN", "", true, false, 1, 0, 1},
        };
        for (const QVariantList& row : rows)
            ASSERT_TRUE(
                master.Execute("INSERT INTO tSurveyInfo (id, Class, ClassS, ClassSPath1, ClassSPath2, AddPathMark1, "
                               "AddPathMark2, Enabled, flags1, vno) VALUES (?,?,?,?,?,?,?,?,?,?)",
                               row));
        master.Close();
        ItemHost::SetHost(&host);
    }
    void TearDown() override {
        ItemHost::SetHost(nullptr);
        GeoTest::TearDown();
    }
    void setEdition(int survey) {
        AppliedStandards standards = mdlDBAccess::GetAppliedStandards();
        standards.Survey = survey;
        mdlDBAccess::SetAppliedStandards(standards);
    }
    // Adds an information of class 1 choosing subclass (by its text), the check box as given.
    qint32 add(const QString& subclass, bool withResult = true, ListView* list = nullptr, int surveyClass = 1) {
        host.answer = [=](frmAddSurveyInfo* form) {
            form->cboClassS->setCurrentIndex(form->cboClassS->findText(subclass));
            if (form->chkResultPath->isChecked() != withResult)
                form->chkResultPath->click();
            form->cmdOK->click();
        };
        return mdlRuleSurveyInfo::AddNewItem(surveyClass, nullptr, list, nullptr);
    }
    QStringList infos() {
        return Rows("SELECT id, vno, class_s, RecordPath, ResultPath, PathMark FROM tSURVEY_INFO ORDER BY id");
    }
    DialogHost host;
};

// The survey master as the program folder delivers it.
class DeliveredSurveyMaster : public GeoTest {
protected:
    void SetUp() override {
        GeoTest::SetUp();
        ItemHost::SetHost(&host);
    }
    void TearDown() override {
        ItemHost::SetHost(nullptr);
        GeoTest::TearDown();
    }
    DialogHost host;
};

QStringList comboTexts(QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

}  // namespace

TEST_F(SurveyInfoAdd, DialogOffersTheEnabledSubclassesOfTheClassAndEdition) {
    setEdition(2);
    frmAddSurveyInfo form;
    EXPECT_EQ(form.windowTitle(), "測量情報の追加");
    EXPECT_EQ(form.SurveyInfoType(), 1);
    EXPECT_EQ(comboTexts(form.cboClassS), (QStringList{"乙", "甲"}));  // vno order, 丙 disabled, 丁 edition 3 only
    EXPECT_EQ(form.Class(), "基準点測量");
    EXPECT_EQ(form.ClassS(), "乙");
    EXPECT_EQ(form.ClassSType(), 1);
    EXPECT_TRUE(form.chkResultPath->isChecked());
    EXPECT_EQ(form.ResultPath(), "SURVEY/KITEN/DATA/OT");
    EXPECT_FALSE(form.RecordAddMark());
    EXPECT_TRUE(form.ResultAddMark());
    EXPECT_TRUE(form.cmdOK->isEnabled());

    // The check box empties the result path and its flag, and gives them back.
    form.chkResultPath->click();
    EXPECT_EQ(form.ResultPath(), "");
    EXPECT_FALSE(form.ResultAddMark());
    EXPECT_EQ(form.txtResultPath->text(), "");
    form.chkResultPath->click();
    EXPECT_EQ(form.ResultPath(), "SURVEY/KITEN/DATA/OT");

    // 地形測量 opens with the box cleared; 0 and 7 count as 基準点測量.
    form.SetSurveyInfoType(3);
    EXPECT_FALSE(form.chkResultPath->isChecked());
    EXPECT_EQ(form.ClassS(), "戊");
    EXPECT_EQ(form.RecordPath(), "SURVEY/CHIKEI/WORK/BO");
    EXPECT_EQ(form.ResultPath(), "");
    form.SetSurveyInfoType(7);
    EXPECT_EQ(form.SurveyInfoType(), 1);
    EXPECT_EQ(form.Class(), "基準点測量");

    // A class without rows (用地測量) and a row without a subclass name (水準測量) offer nothing to confirm.
    form.SetSurveyInfoType(6);
    EXPECT_EQ(form.cboClassS->count(), 0);
    EXPECT_EQ(form.ClassSType(), 0);
    EXPECT_EQ(form.RecordPath(), "");
    EXPECT_FALSE(form.cmdOK->isEnabled());
    form.SetSurveyInfoType(2);
    EXPECT_EQ(form.ClassS(), "");
    EXPECT_FALSE(form.cmdOK->isEnabled());

    setEdition(3);
    frmAddSurveyInfo later;
    EXPECT_EQ(comboTexts(later.cboClassS), (QStringList{"乙", "甲", "丁"}));
    later.cmdCancel->click();
    EXPECT_FALSE(later.Edit());
    EXPECT_EQ(later.Class(), "");
    EXPECT_EQ(later.RecordPath(), "");
}

TEST_F(SurveyInfoAdd, PathMarksFollowTheCountOfTheSubclass) {
    ListView list;
    mdlRuleSurveyInfo::FillDocumentList(1, &list);
    EXPECT_EQ(add("甲", true, &list), 1);
    EXPECT_EQ(infos(), (QStringList{"1|1|甲|SURVEY/KITEN/WORK/KOA|SURVEY/KITEN/DATA/KOA|A"}));
    // Another subclass and the record path without a mark (its master flag is off).
    EXPECT_EQ(add("乙", false, &list), 2);
    // The second of 甲: the first takes the mark in its name, its folders stay.
    EXPECT_EQ(add("甲", true, &list), 3);
    EXPECT_EQ(infos(),
              (QStringList{"1|1|甲A|SURVEY/KITEN/WORK/KOA|SURVEY/KITEN/DATA/KOA|A", "2|2|乙|SURVEY/KITEN/WORK/OT||A",
                           "3|3|甲B|SURVEY/KITEN/WORK/KOB|SURVEY/KITEN/DATA/KOB|B"}));
    // The re-marked first one is the selected row; the list shows the names.
    ASSERT_NE(list.SelectedItem(), nullptr);
    EXPECT_EQ(list.SelectedItem()->Key(), "docsurveyinfo1");
    EXPECT_EQ(list.Item("docsurveyinfo1")->SubItem("class_s"), "甲A");
    EXPECT_EQ(list.Item("docsurveyinfo3")->SubItem("vno"), "  3");
    EXPECT_EQ(list.SelectedItems().size(), 1);

    // Ids run over every class, vno within the class.
    host.answer = [](frmAddSurveyInfo* form) { form->cmdOK->click(); };
    EXPECT_EQ(mdlRuleSurveyInfo::AddNewItem(3, nullptr, nullptr, nullptr), 4);
    EXPECT_EQ(Rows("SELECT vno, class, class_s, ResultPath FROM tSURVEY_INFO WHERE id=4"),
              (QStringList{"1|地形測量|戊|"}));
    EXPECT_EQ(mdlRuleSurveyInfo::GetItemCount(1), 3);
    EXPECT_EQ(mdlRuleSurveyInfo::GetItemCount(3), 1);
}

TEST_F(SurveyInfoAdd, LimitsCancelAndADisabledOk) {
    // 26 informations of 甲: the 27th gets "1"; with 35 a 36th is refused after the dialog.
    for (int i = 1; i <= 26; ++i)
        ASSERT_TRUE(
            Exec("INSERT INTO tSURVEY_INFO (id, vno, class, class_s, PathMark) VALUES (?, ?, '基準点測量', ?, ?)",
                 {i, i, QStringLiteral("甲") + QChar('A' + i - 1), QString(QChar('A' + i - 1))}));
    EXPECT_EQ(add("甲"), 27);
    EXPECT_EQ(Rows("SELECT class_s, RecordPath, PathMark FROM tSURVEY_INFO WHERE id=27"),
              (QStringList{"甲1|SURVEY/KITEN/WORK/KO1|1"}));
    for (int i = 28; i <= 35; ++i)
        ASSERT_EQ(add("甲"), i);
    EXPECT_EQ(Rows("SELECT class_s FROM tSURVEY_INFO WHERE id=35"), (QStringList{"甲9"}));
    EXPECT_EQ(add("甲"), 0);
    EXPECT_EQ(DvTest::ShownMessages().last(), "要領(案)の制限上、ひとつの測量細区分は 35 個までしか追加できません。");
    EXPECT_EQ(mdlRuleSurveyInfo::GetItemCount(1), 35);

    // Cancel adds nothing; an OK that is disabled (no subclass of 用地測量) cannot confirm.
    host.answer = [](frmAddSurveyInfo* form) { form->cmdCancel->click(); };
    EXPECT_EQ(mdlRuleSurveyInfo::AddNewItem(1, nullptr, nullptr, nullptr), 0);
    host.answer = [](frmAddSurveyInfo* form) { form->cmdOK->click(); };
    EXPECT_EQ(mdlRuleSurveyInfo::AddNewItem(6, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(mdlRuleSurveyInfo::GetItemCount(6), 0);

    // 99 informations in a class: refused before the dialog.
    for (int i = 36; i <= 99; ++i)
        ASSERT_TRUE(
            Exec("INSERT INTO tSURVEY_INFO (id, vno, class, class_s) VALUES (?, ?, '基準点測量', '乙')", {i, i}));
    const int shownBefore = host.shown;
    EXPECT_EQ(add("乙"), 0);
    EXPECT_EQ(host.shown, shownBefore);
    EXPECT_EQ(DvTest::ShownMessages().last(), "要領(案)の制限上、測量情報は 99 個までしか追加できません。");
}

TEST_F(SurveyInfoAdd, ListGridDropDownsAndSavedCells) {
    ASSERT_TRUE(Exec("INSERT INTO tSURVEY_PLACE (id, PlaceNo) VALUES (1, '1'), (2, '2')"));
    for (int i = 1; i <= 9; ++i)
        ASSERT_TRUE(Exec("INSERT INTO tSURVEY_INFO (id, vno, class, class_s, Grade) VALUES (?, ?, ?, '甲', '21')",
                         {i, i, i == 5 ? QStringLiteral("水準測量") : QStringLiteral("基準点測量")}));
    ListView list;
    mdlRuleSurveyInfo::FillDocumentList(1, &list);
    ASSERT_EQ(list.ItemCount(), 8);
    EXPECT_EQ(list.Column(QStringLiteral("vno"))->Position(), 1);
    EXPECT_EQ(list.Item("docsurveyinfo9")->SubItem("vno"), " 9");  // 9 informations: two characters
    EXPECT_EQ(list.Item("docsurveyinfo9")->SubItem("Grade"), "21");
    EXPECT_EQ(mdlRuleSurveyInfo::PlaceNoList(), "|1|2");

    mdlRuleSurveyInfo::FillDetailGrid(grid.get(), 2);
    ASSERT_EQ(grid->Rows(), 15);
    struct DropDown {
        int row;
        QString list;
    };
    for (const DropDown& d : {DropDown{0, ""}, DropDown{4, "|1|2"}, DropDown{5, "|10|11|12|13|14|21|22|23|24|25"},
                              DropDown{7, "|1|2"}, DropDown{9, "|1|2"}, DropDown{10, "|1|2|3"}, DropDown{14, ""}}) {
        grid->Select(d.row, 2);
        mdlRuleSurveyInfo::PrepareCellEdit(grid.get());
        EXPECT_EQ(grid->ComboList(), d.list) << d.row;
    }

    // Row 4 is converted even with automatic conversion off; rows 0 to 3 store nothing.
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"), QStringLiteral("AutoConvert"),
                                QStringLiteral("0"));
    struct Save {
        int row;
        QString in;
        QString out;
        QString field;
    };
    for (const Save& s :
         {Save{4, "１", "1", "PlaceNo"}, Save{13, "12", "12", "points"}, Save{1, "乙", "乙", "class_s"}}) {
        QString value = s.in;
        bool cancel = false;
        mdlRuleSurveyInfo::SaveDetailCell(grid.get(), 2, s.row, value, cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(value, s.out);
        EXPECT_EQ(Rows("SELECT " + s.field + " FROM tSURVEY_INFO WHERE id=2"),
                  (QStringList{s.row == 1 ? QStringLiteral("甲") : s.out}));
    }
    mdlRuleSurveyInfo::RefreshListRow(2, &list);
    EXPECT_EQ(list.Item("docsurveyinfo2")->SubItem("PlaceNo"), "1");

    mdlRuleSurveyInfo::FillDetailGrid(grid.get(), 42);
    EXPECT_EQ(grid->Rows(), 0);
    EXPECT_EQ(grid->Cols(), 0);
}

// Every class offers its subclasses from the delivered master: an information of each is added through
// the dialog, confirmed by a click on OK, with the first subclass's folders (and the path mark where the
// master asks for it).
TEST_F(DeliveredSurveyMaster, AnInformationOfEachClassIsAddedThroughTheDialog) {
    QStringList offered;
    host.answer = [&](frmAddSurveyInfo* form) {
        offered << form->Class() + ":" + QString::number(form->cboClassS->count()) + ":" + form->cboClassS->itemText(0);
        form->show();
        QTest::mouseClick(form->cmdOK, Qt::LeftButton);
    };
    for (int surveyClass = 1; surveyClass <= 6; ++surveyClass)
        EXPECT_EQ(mdlRuleSurveyInfo::AddNewItem(surveyClass, nullptr, nullptr, nullptr), surveyClass);
    EXPECT_EQ(offered, (QStringList{"基準点測量:4:1級基準点測量", "水準測量:5:1級水準測量", "地形測量:7:平板測量",
                                    "路線測量:6:中心線測量", "河川測量:7:距離標設置測量", "用地測量:7:資料調査"}));
    EXPECT_EQ(Rows("SELECT class, class_s, RecordPath, ResultPath, PathMark FROM tSURVEY_INFO ORDER BY id"),
              (QStringList{"基準点測量|1級基準点測量|SURVEY/KITEN/WORK|SURVEY/KITEN/DATA|A",
                           "水準測量|1級水準測量|SURVEY/SUIJUN/WORK|SURVEY/SUIJUN/DATA|A",
                           "地形測量|平板測量|SURVEY/CHIKEI/WORK/HETS_A||A",
                           "路線測量|中心線測量|SURVEY/ROSEN/WORK|SURVEY/ROSEN/DATA|A",
                           "河川測量|距離標設置測量|SURVEY/KASEN/WORK|SURVEY/KASEN/DATA|A",
                           "用地測量|資料調査|SURVEY/YOUCHI/WORK|SURVEY/YOUCHI/DATA|A"}));
    // A second 平板測量 with its result folder: the first takes the mark in its name, the folders theirs.
    host.answer = [](frmAddSurveyInfo* form) {
        form->show();
        QTest::mouseClick(form->chkResultPath, Qt::LeftButton);
        QTest::mouseClick(form->cmdOK, Qt::LeftButton);
    };
    EXPECT_EQ(mdlRuleSurveyInfo::AddNewItem(3, nullptr, nullptr, nullptr), 7);
    EXPECT_EQ(Rows("SELECT class_s, RecordPath, ResultPath FROM tSURVEY_INFO WHERE class='地形測量' ORDER BY id"),
              (QStringList{"平板測量A|SURVEY/CHIKEI/WORK/HETS_A|",
                           "平板測量B|SURVEY/CHIKEI/WORK/HETS_B|SURVEY/CHIKEI/DATA/HETS_B"}));
}
