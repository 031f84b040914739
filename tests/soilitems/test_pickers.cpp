// The two code pickers on a private copy of Boring.dat with a few rows of our own.
#include "main/items/ItemHost.h"
#include "main/items/frmSelectBrgListCode.h"
#include "main/items/frmSelectTestCode.h"
#include "main/items/CodePickers.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/ListView.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>

using namespace DvD20;

namespace {

// Tests the two code pickers at three levels: the dialogs directly, dvtool's pick command in its
// own process, and CodePickers::Pick with a host that answers the dialog. The fixture switches to
// a private program folder, so rows can be added to its Boring.dat without touching the common
// one. Rows have to be in place before a picker reads them: frmSelectTestCode loads its list on
// construction, frmSelectBrgListCode in InitList.
class PickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copies just the named files. An empty result means that the folder could not be
        // prepared, and the test must not go on to change a Boring.dat elsewhere.
        program = DvTest::UsePrivateProgramFolder(
            {"design.tpl", "photo.tpl", "Boring.dat", "Data/DsgnInfo.dat", "Data/SoftInfo.dat"});
        ASSERT_FALSE(program.isEmpty());
        mdlDBAccess::InitDatabaseEngine(false);
        MsgBox::ClearLog();
    }
    void TearDown() override {
        // The task and the databases are closed while the private folder is still in place; only
        // then is the usual folder restored.
        mdlDBAccess::CloseTask();
        mdlDBAccess::ReleaseDatabases();
        DvTest::RestoreProgramFolder();
        Err::Clear();
    }
    // Uses a connection of its own and closes it before the pickers read. A failed ASSERT returns
    // from this helper alone, and the calling test goes on.
    void Fill(const QStringList& statements) {
        dao::Database db = mdlDBAccess::GetWorkspace().OpenDatabase(program + QStringLiteral("/Boring.dat"));
        ASSERT_TRUE(db);
        for (const QString& sql : statements)
            ASSERT_TRUE(db.Execute(sql)) << sql.toStdString();
        db.Close();
    }
    // The code is part of the folder name, so the cases of one test get separate tasks. The
    // standards are read, changed in one field and written back, which leaves the other fields as
    // they were.
    void OpenTaskWithGeologyCode(qint32 code) {
        const QString task = DvTest::TempDir() + QStringLiteral("/task") + QString::number(code);
        ASSERT_TRUE(mdlDBAccess::CreateTaskFolder(task));
        ASSERT_TRUE(mdlDBAccess::OpenTask(task));
        AppliedStandards s = mdlDBAccess::GetAppliedStandards();
        s.Boring = code;
        mdlDBAccess::SetAppliedStandards(s);
    }
    static QStringList Codes(const ListView* list) {
        QStringList codes;
        // The list counts its items from 1, unlike Qt containers.
        for (int i = 1; i <= list->ItemCount(); ++i)
            codes << list->Item(i)->Text();
        return codes;
    }
    QString program;
};

// B2 is inserted before A1 but has the higher viewno, so a list in the order A1, B2 shows sorting
// by viewno. Enabled is 1 for these two and 2 for C3, which separates the geology editions. A1 has
// no JGS, to test a NULL column.
const QStringList kTestRows = {
    "INSERT INTO tTestList (TestCode, TestType1, TestName, JIS, JGS, Enabled, viewno) "
    "VALUES ('B2', '物理', '試験B', 'JIS B', 'JGS B', 1, 2)",
    "INSERT INTO tTestList (TestCode, TestType1, TestName, JIS, JGS, Enabled, viewno) "
    "VALUES ('A1', '物理', '試験A', 'JIS A', NULL, 1, 1)",
    "INSERT INTO tTestList (TestCode, TestType1, TestName, JIS, JGS, Enabled, viewno) "
    "VALUES ('C3', '力学', '試験C', 'JIS C', 'JGS C', 2, 1)",
};

}  // namespace

TEST_F(PickerTest, TestCodesFollowTheGeologyEdition) {
    Fill(kTestRows);
    // Without a task, and with code 1, the rows with Enabled 1 are offered. Codes 2 and 0 both
    // lead to the rows with Enabled 2.
    struct Case {
        qint32 code;  // -1: no task open
        QStringList codes;
    } cases[] = {{-1, {"A1", "B2"}}, {1, {"A1", "B2"}}, {2, {"C3"}}, {0, {"C3"}}};
    for (const Case& c : cases) {
        if (c.code >= 0)
            OpenTaskWithGeologyCode(c.code);
        // A new dialog for each case, because the edition is looked up while its list is loaded.
        frmSelectTestCode dialog;
        EXPECT_EQ(Codes(dialog.lvwList), c.codes) << c.code;
        // Closed again, so that the dialog after the loop sees no task and offers A1 and B2.
        mdlDBAccess::CloseTask();
    }

    frmSelectTestCode dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("試験コード一覧"));
    EXPECT_FALSE(dialog.Selected());
    // "0" is the code that stands for no choice; it returns after a cancel.
    EXPECT_EQ(dialog.SelectCode(), QStringLiteral("0"));
    // Nothing chosen: the dialog says so and stays open.
    dialog.show();
    dialog.cmdAdd->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(MsgBox::Log().size(), 1);
    EXPECT_EQ(MsgBox::Log().at(0).Prompt, QStringLiteral("コードが選択されていません。"));
    EXPECT_EQ(MsgBox::Log().at(0).Title, QStringLiteral("試験コード一覧"));
    // A double click picks as the select button does.
    ASSERT_TRUE(dialog.SelectRowByCode(QStringLiteral("A1")));
    // The signal is emitted directly, without simulating mouse events. Item 1 is A1, the row
    // selected just before.
    emit dialog.lvwList->itemDoubleClicked(dialog.lvwList->Item(1), 0);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.Selected());
    EXPECT_EQ(dialog.SelectCode(), QStringLiteral("A1"));
    EXPECT_EQ(dialog.SelectName(), QStringLiteral("試験A"));
    EXPECT_EQ(dialog.SelectJIS(), QStringLiteral("JIS A"));
    // The NULL in the JGS column arrives as an empty text.
    EXPECT_EQ(dialog.SelectJGS(), QString());
    // Cancel, also from the title bar, resets the results and keeps the dialog.
    dialog.show();
    // close() takes the same way as the title bar. The results of the earlier pick, A1 and JIS A,
    // must not survive it.
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Selected());
    EXPECT_EQ(dialog.SelectCode(), QStringLiteral("0"));
    EXPECT_EQ(dialog.SelectJIS(), QString());
    EXPECT_FALSE(dialog.SelectRowByCode(QStringLiteral("Z9")));
}

TEST_F(PickerTest, ListCodesPerListNumberAndTheEmptyListMessage) {
    // State 2 is inserted before state 1, so the expected order 1, 2 comes from viewno.
    Fill({"INSERT INTO tTestSampleState (code, Name, viewno) VALUES ('2', '乱した', 2)",
          "INSERT INTO tTestSampleState (code, Name, viewno) VALUES ('1', '乱さない', 1)",
          "INSERT INTO tTestConsolidation (code, TestName, viewno) VALUES ('9', '段階載荷', 1)"});
    // Before InitList the dialog belongs to no list, and its title is just "*".
    frmSelectBrgListCode dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("*"));
    dialog.InitList(44);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("供試体状態コードの選択"));
    EXPECT_EQ(Codes(dialog.lvwList), (QStringList{"1", "2"}));
    EXPECT_EQ(dialog.lvwList->Column(2)->Text(), QStringLiteral("状態"));
    // A lower bound, since the column may be wider than this.
    EXPECT_GE(dialog.lvwList->Column(2)->Width(), 1590.0f);
    // Numbers outside 43..49 change nothing.
    dialog.InitList(42);
    dialog.InitList(50);
    // Title and rows are still those of list 44, so a number out of range does not even clear the
    // list.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("供試体状態コードの選択"));
    EXPECT_EQ(dialog.lvwList->ItemCount(), 2);
    // The same dialog is loaded again: the rows of list 44 are replaced, not added to.
    dialog.InitList(43);
    EXPECT_EQ(Codes(dialog.lvwList), QStringList{"9"});
    ASSERT_TRUE(dialog.SelectRowByCode(QStringLiteral("9")));
    dialog.show();
    dialog.cmdAdd->click();
    EXPECT_TRUE(dialog.Selected());
    EXPECT_EQ(dialog.SelectCode(), QStringLiteral("9"));
    EXPECT_EQ(dialog.SelectName(), QStringLiteral("段階載荷"));

    // An empty list names the table it lacks; the dialog stays open.
    dialog.InitList(48);
    // No row was put into tTestAcqCode, the table behind list 48.
    EXPECT_EQ(dialog.lvwList->ItemCount(), 0);
    dialog.show();
    dialog.cmdAdd->click();
    EXPECT_TRUE(dialog.isVisible());
    // ASSERT, because last() must not be called on an empty log.
    ASSERT_FALSE(MsgBox::Log().isEmpty());
    EXPECT_EQ(MsgBox::Log().last().Prompt,
              QStringLiteral("選択できるコードがありません。\r\nBoring.dat の tTestAcqCode が見つからないか空です。"));
    EXPECT_EQ(MsgBox::Log().last().Title, QStringLiteral("経度・緯度取得方法コードの選択"));
    dialog.cmdClose->click();
    // The 9 picked earlier from list 43 is gone as well: cancelling resets the results, whatever
    // list they came from.
    EXPECT_FALSE(dialog.Selected());
    EXPECT_EQ(dialog.SelectCode(), QStringLiteral("0"));
}

TEST_F(PickerTest, DvToolPickChoosesFromTheSoilTestLists) {
    const QString tool = DvTest::ProgramDir() + QStringLiteral("/dvtool");
    if (!QFileInfo::exists(tool))
        GTEST_SKIP() << "dvtool not built";
    // Written and closed before the tool starts, since it reads the rows from its own process.
    Fill(kTestRows);
    // Runs dvtool with "pick" in front of the arguments and returns its exit code. Standard output
    // is trimmed, which also removes a tab at its very end; standard error is kept as it is.
    auto run = [&](const QStringList& args, QString* out, QString* err) {
        QProcess process;
        process.start(tool, QStringList{QStringLiteral("pick")} + args);
        process.waitForFinished(60000);
        *out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        *err = QString::fromUtf8(process.readAllStandardError());
        return process.exitCode();
    };
    QString out, err;
    EXPECT_EQ(run({QStringLiteral("test"), QStringLiteral("--choose"), QStringLiteral("B2")}, &out, &err), 0);
    // The output gives the caption, one line per list row and then the result values. A1's line
    // ends in a tab because its JGS is empty.
    EXPECT_EQ(
        out,
        QStringLiteral(
            "caption\t試験コード一覧\nlvwList\t0\tA1\t物理\t試験A\tJIS A\t\nlvwList\t0\tB2\t物理\t試験B\tJIS B\tJGS B\n"
            "result\nSelected\t1\nSelectCode\tB2\nSelectName\t試験B\nSelectJIS\tJIS B\nSelectJGS\tJGS B"));
    // No task is open, so C3 with Enabled 2 is not in the list and cannot be chosen: exit code 1.
    EXPECT_EQ(run({QStringLiteral("test"), QStringLiteral("--choose"), QStringLiteral("C3")}, &out, &err), 1);
    EXPECT_EQ(run({QStringLiteral("test"), QStringLiteral("--preset"), QStringLiteral("A1")}, &out, &err), 2);
    // An empty list: the message on standard error, exit 1.
    EXPECT_EQ(run({QStringLiteral("list47"), QStringLiteral("--ok")}, &out, &err), 1);
    // On standard error the line break of the message is written as the characters \r\n, so the
    // text stays on one line.
    EXPECT_TRUE(err.contains(
        QStringLiteral("選択できるコードがありません。\\r\\nBoring.dat の tTestReadCode が見つからないか空です。")))
        << err.toStdString();
    // Cancelling is a regular outcome with exit code 0, even for an empty list.
    EXPECT_EQ(run({QStringLiteral("list47"), QStringLiteral("--cancel")}, &out, &err), 0);
    // The empty name leaves nothing after SelectName, as trimming removed the tab.
    EXPECT_TRUE(out.endsWith(QStringLiteral("Selected\t0\nSelectCode\t0\nSelectName")));
}

namespace {

// Chooses the row of a code in whatever picker the controllers show.
class ChoosingHost : public IItemHost {
public:
    // Set by the test before each Pick.
    QString code;
    QWidget* OwnerWindow() override { return nullptr; }
    void SetDBWatchEnabled(bool) override {}
    long ShowContextHelp(QWidget*, long) override { return 0; }
    long OpenWithLinkedApp(const QString&, QWidget*, const QString&, const QString&, bool) override { return 0; }
    // Takes the place of the user: shows the dialog and clicks a button at once, with no event
    // loop. The caller then reads the choice from the dialog, as after a modal run. An unknown
    // code leads to the close button, which counts as cancelling.
    void RunDialog(QDialog* dialog) override {
        auto* picker = qobject_cast<CodePickerDialog*>(dialog);
        // Stops here for a dialog that is no picker, before the pointer is used.
        ASSERT_NE(picker, nullptr);
        dialog->show();
        if (picker->SelectRowByCode(code))
            picker->cmdAdd->click();
        else
            picker->cmdClose->click();
    }
};

}  // namespace

TEST_F(PickerTest, TheMainWindowsPickUsesTheSoilTestPickers) {
    Fill(kTestRows);
    Fill({"INSERT INTO tTestLand (code, Name, viewno) VALUES ('1', '世界測地系', 1)"});
    ChoosingHost host;
    // The host is a local object registered by address, so it has to be removed before the test
    // ends.
    ItemHost::SetHost(&host);
    QString code, name;
    QStringList extra;
    bool opened = false;
    host.code = QStringLiteral("A1");
    EXPECT_TRUE(CodePickers::Pick(QStringLiteral("frmSelectTestCode"), nullptr, QString(), 0, QString(), &opened, &code,
                                  &name, &extra));
    // Joining code and name checks both in one comparison.
    EXPECT_EQ(code + name, QStringLiteral("A1試験A"));
    // The extra values are JIS and JGS, in this order; A1 has no JGS.
    EXPECT_EQ(extra, (QStringList{"JIS A", ""}));
    host.code = QStringLiteral("1");
    // 46 is the list number and selects tTestLand, filled above.
    EXPECT_TRUE(CodePickers::Pick(QStringLiteral("frmSelectBrgListCode"), nullptr, QString(), 46, QString(), &opened,
                                  &code, &name, &extra));
    EXPECT_EQ(code + name, QStringLiteral("1世界測地系"));
    host.code = QStringLiteral("none");
    // List 47 has no rows, so the host finds no match and closes the dialog, and Pick returns
    // false.
    EXPECT_FALSE(CodePickers::Pick(QStringLiteral("frmSelectBrgListCode"), nullptr, QString(), 47, QString(), &opened,
                                   &code, &name, &extra));
    // Unregisters the host while it still exists; otherwise a pointer to a destroyed object would
    // remain for later tests.
    ItemHost::SetHost(nullptr);
}
