// Adding survey results through their dialog, the detail grid of both rule blocks and the cell saves.
#include "tests/geoitems/GeoTestEnv.h"
#include "tests/geoitems/SurveyResultFixture.h"

#include "main/items/ItemHost.h"
#include "main/items/frmAddSurveyResult.h"
#include "main/items/mdlRuleSurveyResult.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/ListView.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {
// Runs the steps the dialog's timers queued.
void settle(frmAddSurveyResult* form) {
    DvTest::WaitUntil([form] { return !form->TicksPending(); }, "the dialog's queued steps to run");
}

QStringList items(QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Lets a test look at the dialog and answer it.
class AddHost : public IItemHost {
public:
    std::function<void(frmAddSurveyResult*)> answer;
    QWidget* OwnerWindow() override { return nullptr; }
    void SetDBWatchEnabled(bool) override {}
    long ShowContextHelp(QWidget*, long) override { return 0; }
    long OpenWithLinkedApp(const QString&, QWidget*, const QString&, const QString&, bool) override { return 0; }
    void RunDialog(QDialog* dialog) override {
        auto* form = qobject_cast<frmAddSurveyResult*>(dialog);
        ASSERT_NE(form, nullptr);
        settle(form);
        answer(form);
    }
};

void choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}

class SurveyResultAdd : public GeoTest {
protected:
    void SetUp() override {
        GeoTest::SetUp();
        ASSERT_TRUE(SurveyResultFixture::FillMaster());
        SurveyResultFixture::SetEditions(1, 1);
        // 基準点測量: subclass KS with a record path (its only information, mark A); OTHER without one.
        ASSERT_TRUE(Exec("INSERT INTO tSURVEY_INFO (id, class, class_s, RecordPath, ResultPath, PathMark, vno, flags1) "
                         "VALUES (1, '基準点測量', 'KS', 'SURVEY/KITEN/WORK/KIJUNA', '', 'A', 1, 0)"));
        ASSERT_TRUE(Exec("INSERT INTO tSURVEY_INFO (id, class, class_s, RecordPath, ResultPath, PathMark, vno, flags1) "
                         "VALUES (2, '基準点測量', 'OTHER', '', 'SURVEY/KITEN/DATA/OTHERFA', 'A', 2, 0)"));
        ItemHost::SetHost(&host);
    }
    void TearDown() override {
        ItemHost::SetHost(nullptr);
        GeoTest::TearDown();
    }
    AddHost host;
};
}  // namespace

TEST_F(SurveyResultAdd, RecordOffersOnlyItsSubclassesNamesAndStoresTheChoice) {
    ListView list;
    mdlRuleSurveyResult::FillDocumentList(1, 1, &list);
    host.answer = [](frmAddSurveyResult* form) {
        EXPECT_EQ(form->txtClass->text(), "基準点測量 <KITEN>");
        EXPECT_EQ(form->txtResultClass->text(), "測量記録 <WORK>");
        EXPECT_EQ(items(form->cboClassS), QStringList{"KS <SURVEY/KITEN/WORK/KIJUNA>"});
        EXPECT_EQ(items(form->cboClassB), (QStringList{"観測", "計算"}));
        // OTHER's name shares 観測 but not the subclass; disabled and edition-3 rows are not offered.
        EXPECT_EQ(items(form->cboResultName), QStringList{"観測手簿 <SHUBO>"});
        EXPECT_EQ(items(form->cboResultFileExt), (QStringList{"PDF", "TXT"}));
        EXPECT_TRUE(form->cmdOK->isEnabled());
        choose(form->cboClassB, 1);
        settle(form);
        EXPECT_EQ(items(form->cboResultName), QStringList{"計算簿 <KEISAN>"});
        form->cboResultFileExt->setEditText("DXF");
        form->cmdOK->click();
    };
    EXPECT_EQ(mdlRuleSurveyResult::AddNewItem(1, 1, nullptr, &list, nullptr), 1);
    EXPECT_EQ(Rows("SELECT infoid, vno, ClassPath, ResultClassPath, Class_S_Path, Class_B, SurvResultName, PathMark, "
                   "FileHeader1, FileHeader2, FileType, Format FROM tSURV_RESULT_INFO"),
              QStringList{"1|1|KITEN|WORK|KIJUNA|計算|計算簿|A|KJ|KEISAN|DXF|"});
    ASSERT_NE(list.Item("docsurveyresult1"), nullptr);
    EXPECT_TRUE(list.Item("docsurveyresult1")->Selected());
    EXPECT_EQ(list.Item("docsurveyresult1")->SubItem(QStringLiteral("filecount")), "  0");
    EXPECT_EQ(mdlDBAccess::GetTransactionDepth(), 0);

    // Edition 3 also offers the master's newer names.
    SurveyResultFixture::SetEditions(4, 3);
    host.answer = [](frmAddSurveyResult* form) {
        EXPECT_EQ(items(form->cboResultName), (QStringList{"観測手簿 <SHUBO>", "新しい手簿 <NEW>"}));
        form->cmdCancel->click();
    };
    EXPECT_EQ(mdlRuleSurveyResult::AddNewItem(1, 1, nullptr, &list, nullptr), 0);
    EXPECT_EQ(mdlRuleSurveyResult::GetItemCount(1, 1), 1);
    EXPECT_EQ(mdlDBAccess::GetTransactionDepth(), 0);
}

TEST_F(SurveyResultAdd, NoInformationRefusesAndOthersNeedNone) {
    host.answer = [](frmAddSurveyResult*) { ADD_FAILURE() << "the dialog must not show"; };
    EXPECT_EQ(mdlRuleSurveyResult::AddNewItem(2, 1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(DvTest::ShownMessages().last(),
              "測量成果情報を追加できる測量情報がないため、標題を追加できません。予め測量情報を追加してください。");
    EXPECT_EQ(mdlDBAccess::GetTransactionDepth(), 0);

    // Results of OTHER: its information has a result path; no master name of that subclass, so OK stays off.
    host.answer = [](frmAddSurveyResult* form) {
        EXPECT_EQ(items(form->cboClassS), QStringList{"OTHER <SURVEY/KITEN/DATA/OTHERFA>"});
        EXPECT_EQ(form->cboClassB->count(), 0);
        EXPECT_EQ(form->cboResultName->count(), 0);
        EXPECT_FALSE(form->cmdOK->isEnabled());
        form->close();
    };
    EXPECT_EQ(mdlRuleSurveyResult::AddNewItem(1, 2, nullptr, nullptr, nullptr), 0);

    // "その他": no information; a master row without a subclass folder gives none, not the mark alone.
    host.answer = [](frmAddSurveyResult* form) {
        EXPECT_FALSE(form->cboClassS->isEnabled());
        EXPECT_EQ(items(form->cboResultName), QStringList{"その他資料 <ETC>"});
        form->cmdOK->click();
    };
    EXPECT_EQ(mdlRuleSurveyResult::AddNewItem(1, 3, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(Rows("SELECT ClassPath, ResultClassPath, Class_S_Path, PathMark, SurvResultName FROM tSURV_RESULT_INFO"),
              QStringList{"KITEN|OTHRS|||その他資料"});
}

TEST_F(SurveyResultAdd, GridFollowsTheEditionAndSavesTheEditableRows) {
    ASSERT_TRUE(
        Exec("INSERT INTO tSURV_RESULT_INFO (infoid, vno, ClassPath, ResultClassPath, Class_S_Path, SurvResultName, "
             "SoftMakerTag, flags1) VALUES (1, 1, 'CHIKEI', 'DATA', 'DM', '数値地形図', 'T', 0)"));
    mdlRuleSurveyResult::FillDetailGrid(grid.get(), 1, "survey_chikei_work");
    ASSERT_EQ(grid->Rows(), 12);
    EXPECT_EQ(Values().mid(0, 5), (QStringList{"CHIKEI", "DATA", "DM", "", "数値地形図"}));
    EXPECT_EQ(Values().last(), "T");
    mdlRuleSurveyResult::FillDetailGrid(grid.get(), 1, "survey_chikei_data");
    EXPECT_EQ(Values().at(2), "");
    SurveyResultFixture::SetEditions(4, 3);
    mdlRuleSurveyResult::FillDetailGrid(grid.get(), 1, "survey_chikei_data");
    EXPECT_EQ(grid->Rows(), 8);
    mdlRuleSurveyResult::FillDetailGrid(grid.get(), 9, "survey_chikei_data");
    EXPECT_EQ(grid->Rows(), 0);

    mdlRuleSurveyResult::FillDetailGrid(grid.get(), 1, "survey_chikei_data");
    QString value = "ＳＩＭＡ";
    bool cancel = false;
    mdlRuleSurveyResult::SaveDetailCell(grid.get(), 1, 5, value, cancel);
    EXPECT_FALSE(cancel);
    const QString format = value;
    EXPECT_FALSE(format.isEmpty());
    // The name row is read-only: nothing is stored.
    value = "名前";
    mdlRuleSurveyResult::SaveDetailCell(grid.get(), 1, 4, value, cancel);
    EXPECT_EQ(Rows("SELECT FileType, SurvResultName FROM tSURV_RESULT_INFO"), QStringList{format + "|数値地形図"});
    // The saved format is offered in the format row from now on.
    grid->Select(5, 2);
    mdlRuleSurveyResult::PrepareCellEdit(grid.get());
    EXPECT_TRUE(grid->ComboList().contains("|" + format));
    grid->Select(4, 2);
    mdlRuleSurveyResult::PrepareCellEdit(grid.get());
    EXPECT_EQ(grid->ComboList(), "");

    ListView list;
    mdlRuleSurveyResult::FillDocumentList(3, 2, &list);
    EXPECT_EQ(list.Item("docsurveyresult1")->SubItem(QStringLiteral("Class_S_Path")), "");
    EXPECT_EQ(list.Item("docsurveyresult1")->SubItem(QStringLiteral("vno")), " 1");
}

// A name the master lacks, typed into the line under the name list as the user types it: over an empty
// list it is the only way to a result; over a list it is taken in place of the list's name. The name
// and the format pass the conversion of their grid rows (here their byte limits).
TEST_F(SurveyResultAdd, ANameTheListLacksIsTypedAndStored) {
    const QString longName(70, QChar(u'測'));  // 140 bytes; the name row takes 128
    host.answer = [&longName](frmAddSurveyResult* form) {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form, DvTest::kWaitCapMs));
        EXPECT_EQ(form->cboResultName->count(), 0);
        EXPECT_EQ(form->lblTyped->text(), "一覧が空です。測量成果名称を入力してください(&T):");
        EXPECT_TRUE(form->txtResultName->isEnabled());
        EXPECT_TRUE(form->cboResultFileExt->isEnabled());
        EXPECT_FALSE(form->cmdOK->isEnabled());
        QTest::mouseClick(form->txtResultName, Qt::LeftButton);
        QTest::keyClicks(form->txtResultName, "  ");
        EXPECT_FALSE(form->cmdOK->isEnabled()) << "blanks are no name";
        QTest::keyClick(form->txtResultName, Qt::Key_A, Qt::ControlModifier);
        DvTest::TypeText(form->txtResultName, longName);
        EXPECT_TRUE(form->cmdOK->isEnabled());
        QTest::mouseClick(form->cboResultFileExt->lineEdit(), Qt::LeftButton);
        QTest::keyClicks(form->cboResultFileExt->lineEdit(), "ABCDEFGHIJKLMNO");
        QTest::mouseClick(form->cmdOK, Qt::LeftButton);
    };
    EXPECT_EQ(mdlRuleSurveyResult::AddNewItem(1, 2, nullptr, nullptr, nullptr), 1);
    // Filed under the information's subclass folder (with its mark); no file naming codes of the master.
    EXPECT_EQ(Rows("SELECT ClassPath, ResultClassPath, Class_S_Path, Class_B, SurvResultName, PathMark, FileHeader1, "
                   "FileHeader2, FileType FROM tSURV_RESULT_INFO"),
              QStringList{"KITEN|DATA|OTHERFA||" + longName.left(64) + "|A|||ABCDEFGHIJKL"});

    host.answer = [](frmAddSurveyResult* form) {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form, DvTest::kWaitCapMs));
        EXPECT_EQ(items(form->cboResultName), QStringList{"観測手簿 <SHUBO>"});
        EXPECT_EQ(form->lblTyped->text(), "一覧にない測量成果名称(&T):");
        QTest::mouseClick(form->txtResultName, Qt::LeftButton);
        DvTest::TypeText(form->txtResultName, QStringLiteral("自前の手簿"));
        QTest::mouseClick(form->cmdOK, Qt::LeftButton);
    };
    EXPECT_EQ(mdlRuleSurveyResult::AddNewItem(1, 1, nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(Rows("SELECT Class_S_Path, Class_B, SurvResultName, FileHeader1, FileHeader2, FileType FROM "
                   "tSURV_RESULT_INFO WHERE infoid = 2"),
              QStringList{"KIJUNA|観測|自前の手簿|||PDF"});
    EXPECT_EQ(mdlDBAccess::GetTransactionDepth(), 0);
}

// A name typed into the line that the list holds is taken as its pick: with the master's folder and file
// naming codes, which name its delivered files; a format typed of the user's own stays.
TEST_F(SurveyResultAdd, ATypedNameTheListHoldsIsTakenAsItsPick) {
    host.answer = [](frmAddSurveyResult* form) {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form, DvTest::kWaitCapMs));
        QTest::mouseClick(form->txtResultName, Qt::LeftButton);
        DvTest::TypeText(form->txtResultName, QStringLiteral("観測手簿"));
        form->cboResultFileExt->setEditText(QStringLiteral("DXF"));
        QTest::mouseClick(form->cmdOK, Qt::LeftButton);
    };
    EXPECT_EQ(mdlRuleSurveyResult::AddNewItem(1, 1, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(Rows("SELECT Class_S_Path, Class_B, SurvResultName, FileHeader1, FileHeader2, FileType FROM "
                   "tSURV_RESULT_INFO"),
              QStringList{"KIJUNA|観測|観測手簿|KJ|SHUBO|DXF"});
}
