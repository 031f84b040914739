// The start dialog: listing a place, summaries, views, Open and Delete.
#include "tests/mainprog/MainProgTestEnv.h"

#include "platform/ui/ListView.h"
#include "platform/base/MsgBox.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowChecks.h"
#include "main/startup/frmSelectTask.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/mdlDBAccess.h"
#include "taskdb/mdlRecent.h"
#include "taskdb/TaskRemoval.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace DvD20;

using namespace MainProgTools;

namespace {
QString TasksDir() { return DvTest::TempDir() + QStringLiteral("/tasks"); }

// Sorting makes the comparison independent of the order in the list, but expected lists must then
// be written in code unit order: "(" comes before "<", and both come before the kanji. The
// new-task entry is included.
QStringList ListedNames(const ListView* list) {
    QStringList names;
    for (ListItem* item : list->Items())
        names << item->Text();
    names.sort();
    return names;
}
}  // namespace

TEST_F(MainProgTest, TaskListShowsOnlyReadableTasks) {
    NewTask(QStringLiteral("a"), QStringLiteral("業務A"));
    // A task without a name is still readable and is listed under a placeholder, unlike the folder
    // without design.dt and the task whose tSYSINFO is emptied below.
    NewTask(QStringLiteral("b"));                          // empty tGYOMU
    QDir().mkpath(TasksDir() + QStringLiteral("/plain"));  // no design.dt
    const QString emptyInfo = NewTask(QStringLiteral("c"), QStringLiteral("業務C"));
    {
        dao::Database db = dao::DBEngine::OpenDatabase(emptyInfo + QStringLiteral("/design.dt"));
        ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM tSYSINFO")));
        // The database is closed before the dialog is built, because the dialog reads the same
        // file.
        db.Close();
    }
    // The place and the view have to be stored before the dialog is constructed; the checks that
    // follow rely on what it picks up then.
    mdlRecent::AddRecentFolder(TasksDir());
    SaveSetting(QStringLiteral("Common"), QStringLiteral("RecentTask"), QStringLiteral("2"));

    frmSelectTask dialog;
    EXPECT_EQ(dialog.SelectMode(), 2);
    // The place was registered without a trailing slash, and the dialog reports it with one.
    EXPECT_EQ(dialog.ListedFolder(), TasksDir() + QStringLiteral("/"));
    EXPECT_EQ(ListedNames(dialog.lvwList),
              (QStringList{QStringLiteral("(業務名称なし)"), QStringLiteral("< 新規作成 >"), QStringLiteral("業務A")}));
    // A real task is preselected rather than the new-task entry, so Open works without a click in
    // the list.
    ASSERT_NE(dialog.lvwList->SelectedItem(), nullptr);
    EXPECT_NE(dialog.lvwList->SelectedItem()->Key(), QStringLiteral("NEW"));

    frmSelectTask::TaskSummary summary;
    // ReadTaskSummary is static and takes the path of design.dt itself, not of the task folder.
    // The dates come from what NewTask writes, since this test passes just a name.
    ASSERT_TRUE(frmSelectTask::ReadTaskSummary(TasksDir() + QStringLiteral("/a/design.dt"), summary));
    EXPECT_EQ(summary.GyomuName, QStringLiteral("業務A"));
    EXPECT_EQ(summary.BeginText, QStringLiteral("2024年04月01日"));
    EXPECT_EQ(summary.EndText, QStringLiteral("2025年03月31日"));
    // An empty date keeps the year, month and day signs with no digits between them.
    EXPECT_EQ(frmSelectTask::DateText(QString()), QStringLiteral("年月日"));
}

// The start dialog painted on each of its views as the user clicks them, and again when shown a
// second time (it stayed black under a window manager), with its mnemonics drawn.
TEST_F(MainProgTest, TheStartDialogIsPaintedOnEachViewAndEachShowing) {
    NewTask(QStringLiteral("a"), QStringLiteral("業務A"));
    mdlRecent::AddRecentFolder(TasksDir());
    frmSelectTask dialog;
    // The same dialog object is used for both rounds, so the second one tests showing it again,
    // not building it again.
    for (int showing = 0; showing < 2; ++showing) {
        EXPECT_FALSE(DvTest::IsAllBlack(DvTest::ShownPicture(&dialog))) << showing;
        for (QToolButton* view : dialog.rbnView) {
            // A hidden button cannot be clicked by a user, so its view is passed over.
            if (!view || !view->isVisible())
                continue;
            QTest::mouseClick(view, Qt::LeftButton);
            EXPECT_FALSE(DvTest::IsAllBlack(DvTest::ShownPicture(&dialog))) << view->text().toStdString();
            // Both helpers return the offenders as a list, so comparing with an empty list names
            // them when the check fails.
            EXPECT_EQ(DvTest::UndrawnMnemonics(&dialog), QStringList()) << view->text().toStdString();
            EXPECT_EQ(DvTest::CutTexts(&dialog), QStringList()) << view->text().toStdString();
        }
        dialog.hide();
        // Lets the pending events of hiding run before the next round shows the dialog again.
        QCoreApplication::processEvents();
    }
}

// The information frame holds its fields at any length of the texts shown, picked by a click on the
// task's row: a name or outline wraps inside the frame, one past two lines ends in "…" and shows whole
// as the field's tool tip. Run again at QT_SCALE_FACTOR=1.25.
TEST_F(MainProgTest, TheStartDialogShowsATasksSummaryWholeInsideItsFrame) {
    const QString work = QStringLiteral("一般国道123号線道路詳細設計業務");
    struct Case {
        const char* folder;
        QString name;
        QString outline;
        bool nameShortened;
        bool outlineShortened;
    };
    // The long name is 17 characters six times over, 102 in all. The long outline is 260
    // characters without a single space, so wrapping cannot count on finding one. The CR LF in the
    // middle row tests a break that the text brings along itself.
    const Case cases[] = {
        {"short", QStringLiteral("業務A"), QStringLiteral("概要"), false, false},
        {"two", work + QStringLiteral("(その2)"), QStringLiteral("路線測量\r\n予備設計"), false, false},
        {"long", work.repeated(6), QStringLiteral("ROUTE-DESIGN-").repeated(20), true, true},
    };
    for (const Case& c : cases) {
        const QString folder = NewTask(QString::fromLatin1(c.folder), c.name);
        dao::Database db = dao::DBEngine::OpenDatabase(folder + QStringLiteral("/design.dt"));
        // NewTask takes just the name, so the outline is written afterwards. Binding it as a
        // parameter stores the CR LF as it is, without quoting.
        ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE tGYOMU SET GyomuGaiyo = ?"), {c.outline}));
        db.Close();
    }
    mdlRecent::AddRecentFolder(TasksDir());
    frmSelectTask dialog;
    // Shows the dialog first, because the mouse clicks that follow need widgets that are laid out
    // and visible.
    DvTest::ShownPicture(&dialog);
    // Switches to the view with the task list, whatever view the dialog started on.
    QTest::mouseClick(dialog.rbnView[1], Qt::LeftButton);
    for (const Case& c : cases) {
        ListItem* row = nullptr;
        for (ListItem* item : dialog.lvwList->Items())
            if (item->Text() == c.name)
                row = item;
        ASSERT_NE(row, nullptr) << c.folder;
        // visualItemRect gives viewport coordinates that can lie outside the visible part, so the
        // row is scrolled into view before the click is aimed at its centre.
        dialog.lvwList->scrollToItem(row);
        QTest::mouseClick(dialog.lvwList->viewport(), Qt::LeftButton, {}, dialog.lvwList->visualItemRect(row).center());
        EXPECT_FALSE(DvTest::IsAllBlack(DvTest::ShownPicture(&dialog))) << c.folder;
        EXPECT_EQ(DvTest::CutTexts(&dialog), QStringList()) << c.folder;
        // Pairs each label with its full text and whether that should be shortened. The outline is
        // shown in lblKojiPlace, despite the name.
        const std::pair<QLabel*, std::pair<QString, bool>> fields[] = {
            {dialog.lblKojiName, {c.name, c.nameShortened}}, {dialog.lblKojiPlace, {c.outline, c.outlineShortened}}};
        for (const auto& [label, expected] : fields) {
            const auto& [text, shortened] = expected;
            // The label's text carries its line breaks as explicit newlines, so the number of
            // pieces is the number of lines shown.
            const QStringList lines = label->text().split(QLatin1Char('\n'));
            EXPECT_LE(lines.size(), 2) << c.folder;
            // geometry() is relative to the label's parent, so this comparison holds as long as
            // the labels sit directly in fraInfo.
            EXPECT_TRUE(dialog.fraInfo->rect().contains(label->geometry())) << c.folder;
            if (shortened) {
                EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << c.folder;
                EXPECT_EQ(label->toolTip(), text) << c.folder;
            } else {
                // remove() changes the string in place, hence the copy. Joining the lines without
                // a separator must give back the text minus its own breaks, which proves that
                // wrapping neither lost nor added a character.
                QString plain = text;
                EXPECT_EQ(lines.join(QString()), plain.remove(QStringLiteral("\r\n"))) << c.folder;
                EXPECT_EQ(label->toolTip(), QString()) << c.folder;
            }
        }
        EXPECT_EQ(dialog.lblKojiBDate->text(), QStringLiteral("2024年04月01日"));
    }
    // The list keeps room for its rows above the grown frame.
    EXPECT_GE(dialog.lvwList->height(), 100);
}

TEST_F(MainProgTest, MissingPlaceLeavesOnlyTheNewEntry) {
    frmSelectTask dialog;
    // Setting the text alone is not relied on to read the place; FillTaskList is called
    // explicitly.
    dialog.cboRecentFolder->setEditText(DvTest::TempDir() + QStringLiteral("/nowhere"));
    dialog.FillTaskList();
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("指定されたパスが見つかりません。"));
    // Stops the test if the count is wrong, since the next line uses the selected entry without a
    // null check.
    ASSERT_EQ(dialog.lvwList->ItemCount(), 1);
    EXPECT_EQ(dialog.lvwList->SelectedItem()->Key(), QStringLiteral("NEW"));
}

// Each dialog lives in its own block because destroying it stores the view. The first leaves 2
// behind, so the second starts on the task list again without the setting being rewritten.
TEST_F(MainProgTest, OpenGivesTheChoiceOfTheView) {
    NewTask(QStringLiteral("a"), QStringLiteral("業務A"));
    mdlRecent::AddRecentFolder(TasksDir());
    SaveSetting(QStringLiteral("Common"), QStringLiteral("RecentTask"), QStringLiteral("2"));
    {
        frmSelectTask dialog;
        dialog.lvwList->SetSelectedItem(dialog.lvwList->Item(QStringLiteral("NEW")));
        dialog.scmdOpen_Click();
        // A SelTask of 1 means a new task and carries no path; 2 means an existing task and gives
        // its folder with a trailing slash.
        EXPECT_EQ(dialog.SelTask(), 1);
        EXPECT_TRUE(dialog.SelPathName().isEmpty());
    }
    {
        frmSelectTask dialog;
        dialog.scmdOpen_Click();
        EXPECT_EQ(dialog.SelTask(), 2);
        EXPECT_EQ(dialog.SelPathName(), TasksDir() + QStringLiteral("/a/"));
    }
    {
        frmSelectTask dialog;
        dialog.SetSelectMode(4);
        dialog.scmdOpen_Click();
        EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("作業が選択されていません。"));
        // Refusing leaves SelTask at 0, and the same dialog must still accept a choice afterwards.
        EXPECT_EQ(dialog.SelTask(), 0);
        dialog.pnlTask_Click(2);
        EXPECT_EQ(dialog.SelTask(), 6);
    }
    // Unloading remembered the import view.
    EXPECT_EQ(ReadSetting(QStringLiteral("Common"), QStringLiteral("RecentTask")), QStringLiteral("4"));
}

TEST_F(MainProgTest, StoredViewOutOfRangeShowsNoView) {
    // 0 and 6 are numbers that match no view, and "abc" is not a number at all; all three must end
    // with nothing selected instead of some fallback view.
    for (const char* value : {"0", "6", "abc"}) {
        SaveSetting(QStringLiteral("Common"), QStringLiteral("RecentTask"), QString::fromLatin1(value));
        frmSelectTask dialog;
        for (QToolButton* button : dialog.rbnView)
            EXPECT_FALSE(button->isChecked()) << value;
        EXPECT_FALSE(dialog.lvwList->isVisibleTo(&dialog));
    }
}

TEST_F(MainProgTest, OwnEntriesAreRecognised) {
    const QString folder = NewTask(QStringLiteral("own"), QStringLiteral("業務"));
    DvTest::WriteFile(QStringLiteral("tasks/own/業務納品書.xlsx"), "x");
    // Checked before memo.txt is written: the spreadsheet counts as belonging to the task although
    // NewTask did not put it there. NotTheTasks gives names relative to the folder.
    EXPECT_EQ(TaskRemoval::NotTheTasks(folder), QStringList());
    DvTest::WriteFile(QStringLiteral("tasks/own/memo.txt"), "x");
    EXPECT_EQ(TaskRemoval::NotTheTasks(folder), QStringList{QStringLiteral("memo.txt")});
}

// One task shares its folder with a user's file and the other is the open one. The task has to be
// opened through mdlDBAccess before Delete is pressed, as the refusal depends on it.
TEST_F(MainProgTest, DeletingKeepsTheUsersOwnFilesAndRefusesTheOpenTask) {
    const QString mixed = NewTask(QStringLiteral("mixed"), QStringLiteral("混在"));
    DvTest::WriteFile(QStringLiteral("tasks/mixed/memo.txt"), "keep");
    const QString open = NewTask(QStringLiteral("open"), QStringLiteral("開いている"));
    mdlRecent::AddRecentFolder(TasksDir());
    SaveSetting(QStringLiteral("Common"), QStringLiteral("RecentTask"), QStringLiteral("2"));
    ASSERT_TRUE(mdlDBAccess::OpenTask(open));

    frmSelectTask dialog;
    // If no row has the name, the selection silently stays as it was.
    auto select = [&dialog](const QString& name) {
        for (ListItem* item : dialog.lvwList->Items())
            if (item->Text() == name)
                dialog.lvwList->SetSelectedItem(item);
    };
    // Refused before the question, with no question asked. (Before, it asked first and refused after Yes.)
    select(QStringLiteral("開いている"));
    // Remembers how many messages there were, so that mid() below yields just those caused by this
    // click. Exactly one entry means the refusal came alone.
    const qsizetype shown = DvTest::ShownMessages().size();
    dialog.scmdDelete_Click();
    EXPECT_EQ(DvTest::ShownMessages().mid(shown),
              QStringList{QStringLiteral("開いている業務を削除することはできません。")});
    EXPECT_TRUE(QFile::exists(open + QStringLiteral("/design.dt")));

    select(QStringLiteral("混在"));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    dialog.scmdDelete_Click();
    EXPECT_TRUE(QFile::exists(mixed + QStringLiteral("/design.dt")));

    select(QStringLiteral("混在"));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    dialog.scmdDelete_Click();
    // The task's files and its REPORT folder go, while memo.txt keeps the folder alive. The row
    // must still vanish, since without design.dt the folder is no longer a task.
    EXPECT_FALSE(QFile::exists(mixed + QStringLiteral("/design.dt")));
    EXPECT_FALSE(QFileInfo::exists(mixed + QStringLiteral("/REPORT")));
    EXPECT_TRUE(QFile::exists(mixed + QStringLiteral("/memo.txt")));
    EXPECT_FALSE(ListedNames(dialog.lvwList).contains(QStringLiteral("混在")));
}

TEST_F(MainProgTest, RecentTasksThatLookAlikeShowTheirWholeFolder) {
    // The same work imported into another place: same name, same folder name.
    const QString first = NewTask(QStringLiteral("a"), QStringLiteral("業務A"));
    const QString other = NewTask(QStringLiteral("b"), QStringLiteral("業務B"));
    const QString copyPlace = DvTest::TempDir() + QStringLiteral("/elsewhere");
    QDir().mkpath(copyPlace + QStringLiteral("/a"));
    // Copying the database gives a second task that matches the first in both work name and folder
    // name, so nothing but the whole path tells them apart.
    QFile::copy(first + QStringLiteral("/design.dt"), copyPlace + QStringLiteral("/a/design.dt"));
    for (const QString& folder : {first, other, copyPlace + QStringLiteral("/a")})
        mdlRecent::AddRecentTask(folder);
    frmSelectTask dialog;
    QStringList rows;
    for (ListItem* item : dialog.lvwRecent->Items()) {
        // Joins name and folder column to compare a row as one string. The unique task shows the
        // bare folder name "b", while the two alike show full paths.
        rows << item->Text() + QLatin1Char('|') + item->SubItem(1);
        // The Tag holds the folder with a trailing slash even though the tasks were added without
        // one; the tool tip omits it.
        EXPECT_EQ(item->ToolTipText() + QLatin1Char('/'), item->Tag()) << "the whole folder as tool tip";
    }
    rows.sort();
    // The rows were sorted, so the copy under elsewhere comes before the one under tasks, and both
    // come before 業務B.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("業務A|") + copyPlace + QStringLiteral("/a"),
                                 QStringLiteral("業務A|") + QDir::cleanPath(first), QStringLiteral("業務B|b")}));
}

// A task an import was cut off in is listed as such, and one an import still writes as that. (Before,
// both were listed as "（読み込み未完了）".)
TEST_F(MainProgTest, TheTaskListSaysWhereAnImportWasCutOff) {
    for (const char* name : {"cut", "live"}) {
        const QString task = NewTask(QLatin1String(name), QStringLiteral("業務A"));
        // Both tasks get the same mark, so the marker alone cannot account for the different texts
        // expected below.
        ASSERT_TRUE(ImportJournal::MarkIncomplete(task));
    }
    mdlRecent::AddRecentFolder(TasksDir());
    // Stands for an import still at work on this task. It has to be a named object that outlives
    // the dialog's listing, because a temporary would end the run at once and the task would count
    // as cut off.
    const ImportJournal::InPlaceRun live(TasksDir() + QStringLiteral("/live"), QStringLiteral("読み込み"));
    ASSERT_TRUE(live.IsValid()) << qPrintable(live.Failure());
    frmSelectTask dialog;
    // The cut-off text sorts before the running one: they first differ at 断 against the full-width
    // closing bracket, which has the higher code.
    EXPECT_EQ(ListedNames(dialog.lvwList),
              (QStringList{QStringLiteral("< 新規作成 >"), QStringLiteral("業務A（読み込み中断）"),
                           QStringLiteral("業務A（読み込み中）")}));
}
