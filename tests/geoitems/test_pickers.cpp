// The geology code pickers on a small master written into the test's private Boring.dat, on an empty
// master, and on the task's judgement tables.
#include "tests/geoitems/GeoTestEnv.h"

#include "main/items/ItemHost.h"
#include "main/items/CodeLevelPickers.h"
#include "main/items/CodeListPickers.h"
#include "common/mdlAppCommon.h"
#include "main/items/CodePickers.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/ui/ListView.h"
#include "tests/support/TestSupport.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/qtestspontaneevent.h>

#include <memory>

namespace {

class PickerTest : public GeoTest {
protected:
    // Writes rows into the program folder's master.
    void Master(const QStringList& statements) {
        dao::Database db = mdlDBAccess::GetWorkspace().OpenDatabase(CodePickers::MasterPath(), false, false);
        ASSERT_TRUE(db);
        for (const QString& sql : statements)
            ASSERT_TRUE(db.Execute(sql)) << sql.toStdString();
        db.Close();
    }
    template <class T>
    std::unique_ptr<T> Picker(int kind, qint32 boring = 0) {
        std::unique_ptr<T> picker(new T);
        opened = CodePickers::OpenPicker(picker.get(), kind, CodePickers::MasterPath(), boring);
        return picker;
    }
    static QStringList Texts(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    static QStringList Rows(const ListView* view) {
        QStringList out;
        for (ListItem* item : view->Items()) {
            QStringList texts{item->Text()};
            for (int c = 1; c < view->ColumnCount(); ++c)
                texts << item->SubItem(c);
            out << texts.join(QLatin1Char('|'));
        }
        return out;
    }
    static QStringList Captions(const ListView* view) {
        QStringList out;
        for (int c = 1; c <= view->ColumnCount(); ++c)
            out << view->Column(c)->Text();
        return out;
    }
    bool opened = false;
};

}  // namespace

TEST_F(PickerTest, KindsMapToTheirPickers) {
    struct Case {
        int kind;
        CodePickers::PickerType type;
    };
    const Case cases[] = {{0, CodePickers::BrgData},    {11, CodePickers::BrgData},  {12, CodePickers::Harbor},
                          {14, CodePickers::GKindCode}, {15, CodePickers::NoPicker}, {22, CodePickers::BrgGCode},
                          {26, CodePickers::BrgGCode},  {30, CodePickers::AgeCode},  {31, CodePickers::NoPicker},
                          {40, CodePickers::BrgData},   {41, CodePickers::NoPicker}, {81, CodePickers::BrgT1Code}};
    for (const Case& c : cases)
        EXPECT_EQ(CodePickers::PickerOfKind(c.kind), c.type) << c.kind;
    frmSelectBrgData data;
    EXPECT_FALSE(data.OpenDatabase(CodePickers::MasterPath(), 15));
    frmSelectBrgGCode gcode;
    gcode.SetDBDesign(mdlDBAccess::GetTaskDatabase());
    EXPECT_FALSE(gcode.OpenDatabase(CodePickers::MasterPath(), 21));
    EXPECT_FALSE(data.OpenDatabase(DvTest::TempDir() + QStringLiteral("/none.dat"), 0));
}

TEST_F(PickerTest, OneLevelListShowsCaptionRowAsColumnsAndPresets) {
    Master({QStringLiteral("DELETE FROM tBoringINVPurpose"),
            QStringLiteral("INSERT INTO tBoringINVPurpose (code, Name, viewno) VALUES ('コード', '調査目的', 0)"),
            QStringLiteral("INSERT INTO tBoringINVPurpose (code, Name, viewno) VALUES ('2', '二番', 2)"),
            QStringLiteral("INSERT INTO tBoringINVPurpose (code, Name, viewno) VALUES ('1', '一番', 1)")});
    auto picker = Picker<frmSelectBrgData>(0);
    ASSERT_TRUE(opened);
    EXPECT_EQ(picker->windowTitle(), "調査目的コード選択");
    EXPECT_EQ(Captions(picker->lvwList), (QStringList{"コード", "調査目的"}));
    EXPECT_EQ(Rows(picker->lvwList), (QStringList{"1|一番", "2|二番"}));
    EXPECT_TRUE(picker->cmdAdd->isEnabled());
    picker->SetSelectCode(QStringLiteral("2"));
    EXPECT_EQ(picker->lvwList->SelectedItem()->Text(), "2");
    picker->SetSelectCode(QStringLiteral("9"));
    EXPECT_EQ(picker->lvwList->SelectedItem()->Text(), "1");
    picker->show();
    picker->cmdAdd->click();
    EXPECT_TRUE(picker->Selected());
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->SelectCode(), "1");
    EXPECT_EQ(picker->SelectName(), "一番");

    // Reused for an empty list: nothing of the previous kind stays, 選択 is disabled.
    ASSERT_TRUE(CodePickers::OpenPicker(picker.get(), 13, CodePickers::MasterPath()));
    EXPECT_EQ(picker->windowTitle(), "調査者選択");
    EXPECT_EQ(picker->lvwList->ItemCount(), 0);
    EXPECT_EQ(picker->lvwList->ColumnCount(), 0);
    EXPECT_FALSE(picker->cmdAdd->isEnabled());
    picker->Choose();
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());

    // The close box cancels and keeps the dialog.
    picker->show();
    picker->SetSelectCode(QStringLiteral("2"));
    QCloseEvent close;
    close.setAccepted(true);
    QSpontaneKeyEvent::setSpontaneous(&close);
    static_cast<QObject*>(picker.get())->event(&close);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_FALSE(picker->Selected());
    EXPECT_TRUE(picker->SelectCode().isEmpty());
    EXPECT_TRUE(picker->SelectName().isEmpty());
}

// The master the user may change is read from the user's copy, as the rest of the program reads it.
TEST_F(PickerTest, PickersReadTheUsersCopyOfTheMaster) {
    const QByteArray before = qgetenv("DV_USER_DATA_DIR");
    qputenv("DV_USER_DATA_DIR", (DvTest::TempDir() + QStringLiteral("/userdata")).toUtf8());
    const QString own = mdlAppCommon::ProgramFileForWriting(QStringLiteral("Boring.dat"));
    ASSERT_FALSE(own.isEmpty());
    {
        dao::Database db = mdlDBAccess::GetWorkspace().OpenDatabase(own, false, false);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM tBoringINVPurpose")));
        ASSERT_TRUE(db.Execute(
            QStringLiteral("INSERT INTO tBoringINVPurpose (code, Name, viewno) VALUES ('コード', '調査目的', 0)")));
        ASSERT_TRUE(db.Execute(
            QStringLiteral("INSERT INTO tBoringINVPurpose (code, Name, viewno) VALUES ('7', '利用者の行', 1)")));
        db.Close();
    }
    EXPECT_EQ(CodePickers::MasterPath(), own);
    auto picker = Picker<frmSelectBrgData>(0);
    EXPECT_TRUE(opened);
    const QStringList rows = Rows(picker->lvwList);
    picker.reset();
    if (before.isNull())
        qunsetenv("DV_USER_DATA_DIR");
    else
        qputenv("DV_USER_DATA_DIR", before);
    EXPECT_EQ(rows, QStringList{"7|利用者の行"});
}

TEST_F(PickerTest, PrefecturesEndWithOthersAndHarbourPresetSelectsBoth) {
    Master({QStringLiteral("INSERT INTO tBoringHarbor (Code1, code2, Name) VALUES ('01', '101', '第一港')"),
            QStringLiteral("INSERT INTO tBoringHarbor (Code1, code2, Name) VALUES ('01', '102', '第二港')"),
            QStringLiteral("INSERT INTO tBoringHarbor (Code1, code2, Name) VALUES ('13', '301', '都港')")});
    auto picker = Picker<frmSelectHarbor>(12);
    ASSERT_TRUE(opened);
    const QStringList prefs = Texts(picker->lstData1);
    ASSERT_EQ(prefs.size(), 48);
    EXPECT_EQ(prefs.first(), "01: 北海道");
    EXPECT_EQ(prefs.at(12), "13: 東京都");
    EXPECT_EQ(prefs.last(), "99: その他");
    EXPECT_FALSE(picker->cmdAdd->isEnabled());
    picker->SetSelectCode(QStringLiteral("01102"));
    EXPECT_EQ(picker->SelectCode(), "102");
    EXPECT_EQ(Texts(picker->lstData2), (QStringList{"101: 第一港", "102: 第二港"}));
    EXPECT_EQ(picker->lstData2->currentRow(), 1);
    EXPECT_TRUE(picker->cmdAdd->isEnabled());
    picker->show();
    picker->cmdAdd->click();
    EXPECT_TRUE(picker->Selected());
    EXPECT_EQ(picker->SelectCode(), "102");
    EXPECT_EQ(picker->SelectName(), "第二港");
    EXPECT_EQ(picker->lblHint->text(), "");
    // A prefecture without harbours: nothing to choose, and the line under the lists says so.
    picker->lstData1->setCurrentRow(1);
    EXPECT_EQ(picker->lstData2->count(), 0);
    EXPECT_FALSE(picker->cmdAdd->isEnabled());
    EXPECT_EQ(picker->lblHint->text(),
              "この都道府県の港は一覧にありません（tBoringHarbor）。コードはセルに直接入力してください。");
}

// The delivered master: the five judgement tables whole, each one-level list led by its caption row, the
// classification still empty (its picker says so).
TEST_F(PickerTest, TheDeliveredMasterHoldsTheJudgementTables) {
    dao::Database db = mdlDBAccess::GetWorkspace().OpenDatabase(CodePickers::MasterPath(), false, true);
    ASSERT_TRUE(db);
    auto codes = [&](const QString& table) {
        QStringList out;
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT code FROM ") + table + " ORDER BY viewno");
        for (; rs && !rs.Eof(); rs.MoveNext())
            out << mdlDBAccess::FieldToText(rs.Value(QStringLiteral("code")));
        return out;
    };
    EXPECT_EQ(codes("tBoringHardSoft"), (QStringList{"011", "012", "013", "014", "015"}));
    EXPECT_EQ(codes("tBoringCore"), (QStringList{"011", "012", "013", "014", "015", "016", "017", "018"}));
    EXPECT_EQ(codes("tBoringCrack"), (QStringList{"011", "012", "013", "014"}));
    EXPECT_EQ(codes("tBoringAbnormal"), (QStringList{"011", "012", "013", "014"}));
    const QStringList weather = codes("tBoringWeather");
    EXPECT_EQ(weather.size(), 21);
    EXPECT_EQ(weather.mid(0, 5), (QStringList{"011", "012", "013", "014", "015"}));
    EXPECT_EQ(weather.last(), "056");
    dao::Recordset grade = db.OpenRecordset(QStringLiteral("SELECT Class FROM tBoringWeather WHERE code = '054'"));
    ASSERT_TRUE(grade && !grade.Eof());
    EXPECT_EQ(mdlDBAccess::FieldToText(grade.Value(0)), "非常に風化した");
    grade.Close();
    for (const char* table : {"tBoringINVPurpose", "tBoringINVObject", "tBoringLevelCode", "tBoringChodo"})
        EXPECT_EQ(codes(QLatin1String(table)).value(0), "コード") << table;
    db.Close();

    auto picker = Picker<frmSelectBrgGCode>(22);
    ASSERT_TRUE(opened);
    EXPECT_EQ(Rows(picker->lvwList).value(0), "011|A|極硬|ハンマーで容易に割れない。");
    auto classification = Picker<frmSelectGKindCode>(14);
    ASSERT_TRUE(opened);
    EXPECT_EQ(classification->lstData1->count(), 0);
    EXPECT_EQ(classification->lblHint->text(),
              "一覧が空です（Boring.dat の tBoringGkindcode1）。コードはセルに直接入力してください。");
}

TEST_F(PickerTest, AgeCodeNamesOnlyTheUnknownAge) {
    Master({QStringLiteral("INSERT INTO tBoringAgeCode1 (code1, name1, viewno) VALUES ('110', '第四紀', 0)"),
            QStringLiteral("INSERT INTO tBoringAgeCode2 (code2, name2, viewno) VALUES ('1', '前期', 0)")});
    auto picker = Picker<frmSelectAgeCode>(30);
    ASSERT_TRUE(opened);
    EXPECT_EQ(Texts(picker->lstData1), (QStringList{"110: 第四紀", "999: 地質時代不明"}));
    picker->SetSelectCode(QStringLiteral("99999"));
    picker->show();
    picker->cmdAdd->click();
    EXPECT_EQ(picker->SelectCode(), "99999");
    EXPECT_EQ(picker->SelectName(), "地質時代不明");
    picker->SetSelectCode(QStringLiteral("11019"));
    picker->show();
    picker->cmdAdd->click();
    EXPECT_EQ(picker->SelectCode(), "11019");
    EXPECT_EQ(picker->SelectName(), "");
    // A part not chosen: warned, the dialog stays.
    picker->lstData3->clearSelection();
    picker->show();
    picker->cmdAdd->click();
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(DvTest::ShownMessages().value(0).contains(QStringLiteral("地質時代コードが選択されていません。")), true);
}

TEST_F(PickerTest, ClassificationCodeIsAssembledFromItsLevels) {
    Master({QStringLiteral("INSERT INTO tBoringGkindcode1 (code1, name1) VALUES ('1', '土質')"),
            QStringLiteral("INSERT INTO tBoringGkindcode2 (Code1, code2, name2) VALUES ('1', '1200', '砂質土')"),
            QStringLiteral("INSERT INTO tBoringGkindcode3 (Code1, code3, name3) VALUES ('1', '34', '混り')"),
            QStringLiteral("INSERT INTO tBoringGkindcode4 (Code1, code4, name4) VALUES ('1', '5', '有機')")});
    auto picker = Picker<frmSelectGKindCode>(14);
    ASSERT_TRUE(opened);
    EXPECT_FALSE(picker->cmdAdd->isEnabled());
    picker->lstData1->setCurrentRow(0);
    EXPECT_FALSE(picker->cmdAdd->isEnabled());
    picker->lstData2->setCurrentRow(0);
    ASSERT_TRUE(picker->cmdAdd->isEnabled());
    picker->show();
    picker->cmdAdd->click();
    EXPECT_EQ(picker->SelectCode(), "11200");
    EXPECT_EQ(picker->SelectName(), "砂質土");
    picker->lstData3->setCurrentRow(0);
    picker->show();
    picker->cmdAdd->click();
    EXPECT_EQ(picker->SelectCode(), "11234");
    EXPECT_EQ(picker->SelectName(), "砂質土混り");
    picker->lstData4->setCurrentRow(0);
    picker->show();
    picker->cmdAdd->click();
    EXPECT_EQ(picker->SelectCode(), "11235");
    EXPECT_EQ(picker->SelectName(), "砂質土混り有機");
    // The preset walks the levels down.
    ASSERT_TRUE(CodePickers::OpenPicker(picker.get(), 14, CodePickers::MasterPath()));
    picker->SetSelectCode(QStringLiteral("11200"));
    EXPECT_EQ(picker->lstData2->currentRow(), 0);
    EXPECT_EQ(picker->lstData3->count(), 1);
    EXPECT_EQ(picker->lstData3->currentRow(), -1);
    // Only level 1: warned.
    picker->lstData1->setCurrentRow(-1);
    ASSERT_TRUE(CodePickers::OpenPicker(picker.get(), 14, CodePickers::MasterPath()));
    picker->lstData1->setCurrentRow(0);
    picker->cmdAdd->setEnabled(true);
    picker->show();
    picker->cmdAdd->click();
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(DvTest::ShownMessages().join(QString()).contains(QStringLiteral("土質・岩種が選択されていません。")));
}

TEST_F(PickerTest, JudgementPickerListsMasterThenEveryBoringsRows) {
    Master(
        {QStringLiteral("DELETE FROM tBoringHardSoft"),
         QStringLiteral(
             "INSERT INTO tBoringHardSoft (code, Mark, Class, Exp, viewno) VALUES ('011', 'A', '極硬', '説明', 1)")});
    ASSERT_TRUE(Exec(QStringLiteral("INSERT INTO tBORING_DATA_G1S (id, dataid, code, mark, class, exp, vno) VALUES "
                                    "(1, 2, '902', 'Y', 'b2', 'x', 2)")));
    ASSERT_TRUE(Exec(QStringLiteral("INSERT INTO tBORING_DATA_G1S (id, dataid, code, mark, class, exp, vno) VALUES "
                                    "(2, 1, '901', 'X', 'b1', 'y', 1)")));
    auto picker = Picker<frmSelectBrgGCode>(22);
    ASSERT_TRUE(opened);
    EXPECT_EQ(picker->windowTitle(), "硬軟区分選択");
    EXPECT_EQ(Captions(picker->lvwList), (QStringList{"コード", "記号", "区分", "説明"}));
    EXPECT_EQ(Rows(picker->lvwList), (QStringList{"011|A|極硬|説明", "901|X|b1|y", "902|Y|b2|x"}));
    picker->SetSelectCode(QStringLiteral("901"));
    picker->show();
    picker->cmdAdd->click();
    EXPECT_EQ(picker->SelectCode(), "901");
    EXPECT_EQ(picker->SelectName(), "X");
}

TEST_F(PickerTest, RockClassPickerShowsOneBoringsItemNames) {
    const QString nul(QChar(0));
    ASSERT_TRUE(Exec(
        QStringLiteral(
            "INSERT INTO tBORING_DATA_T1S (rockrepid, dataid, code, mark, Exp, vno) VALUES (1, 1, 'CH', 'A', ?, 1)"),
        {QStringLiteral("a1") + nul + QStringLiteral("a2") + nul + QStringLiteral("a3")}));
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(Exec(
            QStringLiteral("INSERT INTO tBORING_DATA_T1S_NAME (komokuId, dataid, komokuname, vno) VALUES (?, 1, ?, ?)"),
            {i, QStringLiteral("名%1").arg(i), i}));
    ASSERT_TRUE(Exec(QStringLiteral(
        "INSERT INTO tBORING_DATA_T1S_NAME (komokuId, dataid, komokuname, vno) VALUES (9, 2, 'other', 1)")));
    ASSERT_TRUE(Exec(QStringLiteral(
        "INSERT INTO tBORING_DATA_T1S (rockrepid, dataid, code, mark, Exp, vno) VALUES (2, 1, 'CM', 'B', 'b', 2)")));
    auto picker = Picker<frmSelectBrgT1Code>(81, 1);
    ASSERT_TRUE(opened);
    EXPECT_EQ(picker->windowTitle(), "");
    EXPECT_EQ(Captions(picker->lvwList), (QStringList{"コード", "区分", "名1", "名2", "名3"}));
    EXPECT_EQ(Rows(picker->lvwList), (QStringList{"CH|A|a1|a2|a3", "CM|B|b||"}));
    // The preset selects the row of its code, else the first row.
    picker->SetSelectCode(QStringLiteral("CM"));
    ASSERT_NE(picker->lvwList->SelectedItem(), nullptr);
    EXPECT_EQ(picker->lvwList->SelectedItem()->Text(), "CM");
    picker->SetSelectCode(QStringLiteral("XX"));
    ASSERT_NE(picker->lvwList->SelectedItem(), nullptr);
    EXPECT_EQ(picker->lvwList->SelectedItem()->Text(), "CH");
    // A boring without rows after one with rows: an empty list, and 選択 warns.
    ASSERT_TRUE(CodePickers::OpenPicker(picker.get(), 81, CodePickers::MasterPath(), 2));
    EXPECT_EQ(picker->lvwList->ItemCount(), 0);
    ASSERT_TRUE(picker->cmdAdd->isEnabled());
    picker->show();
    picker->cmdAdd->click();
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(DvTest::ShownMessages().join(QString()).contains(QStringLiteral("コードが選択されていません。")));
}

namespace {
// Presses 選択 (or キャンセル) of the dialog the controllers show.
class PressingHost : public IItemHost {
public:
    bool choose = true;
    int shown = 0;
    QWidget* OwnerWindow() override { return nullptr; }
    void SetDBWatchEnabled(bool) override {}
    long ShowContextHelp(QWidget*, long) override { return 0; }
    long OpenWithLinkedApp(const QString&, QWidget*, const QString&, const QString&, bool) override { return 0; }
    void RunDialog(QDialog* dialog) override {
        ++shown;
        auto* picker = qobject_cast<CodePicker*>(dialog);
        ASSERT_NE(picker, nullptr);
        picker->show();
        (choose ? picker->cmdAdd : picker->cmdClose)->click();
    }
};
}  // namespace

TEST_F(PickerTest, MainWindowPickOpensPresetsAndReturnsTheChoice) {
    PressingHost host;
    ItemHost::SetHost(&host);
    // The pickers are kept between uses as children of their owner: the owner's end takes them, as
    // the main window's does.
    QWidget owner;
    bool opened = false;
    QString code, name;
    EXPECT_TRUE(CodePickers::Pick(QStringLiteral("frmSelectBrgData"), &owner, CodePickers::MasterPath(), 11,
                                  QStringLiteral("47"), &opened, &code, &name, nullptr));
    EXPECT_TRUE(opened);
    EXPECT_EQ(code, "47");
    EXPECT_EQ(name, "沖縄県");
    host.choose = false;
    EXPECT_FALSE(CodePickers::Pick(QStringLiteral("frmSelectBrgData"), &owner, CodePickers::MasterPath(), 11,
                                   QStringLiteral("47"), &opened, &code, &name, nullptr));
    EXPECT_TRUE(opened);
    // An unreadable master: not opened, not shown.
    EXPECT_FALSE(CodePickers::Pick(QStringLiteral("frmSelectAgeCode"), &owner,
                                   QStringLiteral("/nonexistent/Boring.dat"), 30, QString(), &opened, &code, &name,
                                   nullptr));
    EXPECT_FALSE(opened);
    EXPECT_EQ(host.shown, 2);
    // The soil-test pickers are tested with the soil-test items.
    ItemHost::SetHost(nullptr);
}
