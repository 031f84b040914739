// The main window's task while an import wizard of its own is shown and after it: the task stays the
// window's, so another program's import is refused meanwhile, and when the wizard ends (cancelled or
// finished) the window shows what the task then holds, with the node that was selected still
// selected and the tree expanded as it was.
#include "tests/ui_walk/UiWalk.h"

#include "datacheck/engine/mdlAppCommon.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "tests/support/TestSupport.h"
#include "xmltools/face/DvXMLD2Library.h"
#include "xmltools/import/frmImportBORING.h"
#include "xmltools/photoimport/frmImportPHOTO.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

using namespace DvD20;
using namespace UiWalk;

namespace {

// The wizards and their boxes are windows for the length of a test, answered by its clicks; a
// missing file of the medium is passed over.
struct ShownWizards {
    ShownWizards() {
        DvXMLD2::RegisterLibrary();
        MsgBox::ClearAnswerer();
        MsgBox::SetWindowsOffscreen(true);
        DvDCD2::mdlAppCommon::SetReplaceDiskProvider(&DvDCD2::mdlAppCommon::AnswerIgnore);
    }
    ~ShownWizards() {
        DvDCD2::mdlAppCommon::SetReplaceDiskProvider({});
        FileDialogs::ClearAnswerer();
        MsgBox::SetWindowsOffscreen(false);
        DvTest::InstallAnswerer();
    }
};

// The tree as the user sees it: every node's key, its text and whether it is expanded, one a line.
std::string TreeShown(TreeView* tree) {
    QStringList lines;
    for (TreeNode* node : tree->Nodes())
        lines << node->Key() + QLatin1Char('\t') + node->Text() +
                     (node->Expanded() ? QStringLiteral("\t+") : QString());
    return lines.join(QLatin1Char('\n')).toStdString();
}

// The geology part of a medium with the one boring NEW.
QString GeologyMedium() {
    return DvTest::WriteFile(QStringLiteral("medium/BORING/BORING.XML"),
                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BORING DTD_version=\"1.40\">"
                             "<ボーリング情報><ボーリング名>NEW</ボーリング名><孔口標高>5.5</孔口標高>"
                             "</ボーリング情報></BORING>\n");
}

class TaskWizards : public UiWalkTest {
protected:
    // The task open with a boring selected (its node, or its row in the list of borings), one folder
    // collapsed that the tree opens expanded and one expanded that it opens collapsed.
    void OpenWithAView(bool inTheList = false) {
        OpenTask(5);
        DvTest::RestoreProgramFolder();  // the wizards and the test driver read the build's program folder
        ClickNode(QStringLiteral("boring_gtst"));
        form->tvwFolderView->Node(QStringLiteral("boring_gtst"))->SetExpanded(true);
        form->tvwFolderView->Node(QStringLiteral("survey"))->SetExpanded(false);
        if (inTheList) {
            ClickNode(QStringLiteral("boring_data"));
            ClickDocument(QStringLiteral("docboring1"));
        } else {
            ClickNode(QStringLiteral("dirboring1"));
        }
        Settle();
    }

    // The boring's name as the task holds it and as the tree, the list of borings (when shown) and the
    // detail grid show it.
    void ExpectBoringShownAsStored(const std::string& name) {
        EXPECT_EQ(Stored(QStringLiteral("SELECT boringName FROM tBORING WHERE boringid = 1")).toStdString(), name);
        EXPECT_EQ(form->tvwFolderView->Node(QStringLiteral("dirboring1"))->Text().toStdString(), name);
        if (form->SelectedNodeKey() == QLatin1String("boring_data")) {
            ListItem* row = form->lvwDocView->Item(QStringLiteral("docboring1"));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->Text().toStdString(), name);
        }
        const int nameRow = RowOfCaption(QStringLiteral("ボーリング名"));
        ASSERT_GE(nameRow, 0);
        EXPECT_EQ(form->vfaDetailView->TextMatrix(nameRow, 2).toStdString(), name);
    }
    // The boring's name and elevation as the task holds them.
    static std::string StoredBoring() {
        return Stored(QStringLiteral("SELECT boringName || ' ' || Altitude FROM tBORING WHERE boringid = 1"))
            .toStdString();
    }

    // Types the elevation into the selected boring's detail grid.
    void TypeElevation(const QString& value) {
        FlexGrid* grid = form->vfaDetailView;
        const int row = RowOfCaption(QStringLiteral("孔口標高"));
        ASSERT_GE(row, 0);
        DoubleClickCell(grid, row, 2);
        ASSERT_TRUE(grid->IsEditing());
        TypeOver(value);
        Key(Qt::Key_Return);
        ASSERT_FALSE(grid->IsEditing());
    }

    ShownWizards wizards;
};

// A box over the wizard while its run works is a failure of the run: the test says what it said and
// closes it.
void FailOnBoxOver(const QWidget* wizard) {
    WhenModalOpens(
        [](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ADD_FAILURE() << "unexpected " << modal->metaObject()->className() << ": "
                          << (box ? box->text().toStdString() : std::string());
            modal->close();
        },
        wizard);
}

// Clicks the button of the next message box, once it opens over the wizard.
void ClickWhenBoxOpens(QMessageBox::StandardButton button, const QWidget* over) {
    WhenModalOpens(
        [button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr) << modal->metaObject()->className();
            Click(box->button(button));
        },
        over);
}

}  // namespace

// While the wizard is shown another program's replace of the geology is refused, naming the window's
// program; after the cancel the window shows the task as it holds it, and what is typed lands in the
// boring shown.
TEST_F(TaskWizards, GeologyWizardCancelledKeepsTheTaskAndItsView) {
    OpenWithAView();
    const QString medium = GeologyMedium();
    const std::string treeBefore = TreeShown(form->tvwFolderView);
    DvTest::ToolRun beside;
    bool shown = false;
    WhenModalOpens([&](QWidget* modal) {
        auto* wizard = qobject_cast<DvXMLD2::frmImportBORING*>(modal);
        ASSERT_NE(wizard, nullptr) << modal->metaObject()->className();
        shown = true;
        beside = DvTest::RunDvtool(
            {QStringLiteral("import"), QStringLiteral("boring"), medium, task, QStringLiteral("--replace")});
        ClickWhenBoxOpens(QMessageBox::Yes, wizard);  // "cancel the import?"
        Click(wizard->cmdCancel);
    });
    form->RunBoringImport();
    WaitUntilActive(form.get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(beside.code, 1) << qPrintable(beside.err);
    EXPECT_TRUE(beside.err.contains(QStringLiteral("別のプログラムで開かれている"))) << qPrintable(beside.err);
    ASSERT_TRUE(form->TaskShown());
    EXPECT_EQ(form->SelectedNodeKey().toStdString(), "dirboring1");
    ExpectBoringShownAsStored("B-1");
    EXPECT_EQ(TreeShown(form->tvwFolderView), treeBefore);
    TypeElevation(QStringLiteral("123.4"));
    EXPECT_EQ(StoredBoring(), "B-1 123.4");
}

// The wizard replaces the open task's geology: the window shows the new boring where the old one
// was, selected in the list of borings as before, the tree expanded as before, and what is typed
// lands in the boring shown.
TEST_F(TaskWizards, GeologyWizardFinishedShowsTheNewGeologyInTheSameView) {
    OpenWithAView(true);
    const QString medium = GeologyMedium();
    const std::string treeBefore = TreeShown(form->tvwFolderView);
    FileDialogs::SetAnswerer([medium](const FileDialogs::Request&, bool) { return QStringList{medium}; });
    QString finish;
    WhenModalOpens([&](QWidget* modal) {
        auto* wizard = qobject_cast<DvXMLD2::frmImportBORING*>(modal);
        ASSERT_NE(wizard, nullptr) << modal->metaObject()->className();
        Click(wizard->cmdNext);
        ASSERT_EQ(wizard->Page(), 2);
        Click(wizard->cmdSelect);
        Click(wizard->cmdNext);
        ASSERT_EQ(wizard->Page(), 3);
        EXPECT_TRUE(wizard->optReplace->isChecked());
        Click(wizard->cmdNext);
        ASSERT_EQ(wizard->Page(), 4);
        FailOnBoxOver(wizard);
        Click(wizard->cmdNext);
        ASSERT_EQ(wizard->Page(), 6);
        finish = wizard->txtFinish->toPlainText();
        EXPECT_TRUE(wizard->chkOpenThisFile->isChecked());
        Click(wizard->cmdCancel);  // "完了"
    });
    form->RunBoringImport();
    WaitUntilActive(form.get());
    EXPECT_TRUE(finish.startsWith(QStringLiteral("データの読み込みを終了しました。"))) << qPrintable(finish);
    ASSERT_TRUE(form->TaskShown());
    EXPECT_EQ(form->SelectedNodeKey().toStdString(), "boring_data");
    EXPECT_EQ(form->SelectedDocKey().toStdString(), "docboring1");
    ExpectBoringShownAsStored("NEW");
    // The boring renamed, the soil-test position of the geology replaced gone, nothing else changed.
    QString expected = QString::fromStdString(treeBefore);
    expected.replace(QStringLiteral("dirboring1\tB-1"), QStringLiteral("dirboring1\tNEW"));
    expected.remove(QStringLiteral("dirbrgtest1\tP-1\n"));
    expected.remove(QStringLiteral("dirbrgtstany1\t各種試験情報\n"));
    EXPECT_EQ(TreeShown(form->tvwFolderView), expected.toStdString());
    TypeElevation(QStringLiteral("123.4"));
    EXPECT_EQ(StoredBoring(), "NEW 123.4");
}

// Photographs put into the open task, replacing its photographs and added to them: the tree stays as
// it was, with the same node selected.
TEST_F(TaskWizards, PhotoWizardLeavesTheTreeAsItWas) {
    OpenWithAView();
    const QString medium =
        DvTest::WriteFile(QStringLiteral("photos/PHOTO.XML"),
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<photodata DTD_version=\"03\"><写真情報><写真ファイル情報><シリアル番号>1</シリアル番号>"
                          "<写真ファイル名>a.jpg</写真ファイル名><メディア番号>1</メディア番号></写真ファイル情報>"
                          "</写真情報></photodata>\n");
    DvTest::WriteFile(QStringLiteral("photos/PIC/a.jpg"), "a");
    const std::string treeBefore = TreeShown(form->tvwFolderView);
    FileDialogs::SetAnswerer([medium](const FileDialogs::Request&, bool) { return QStringList{medium}; });
    struct Case {
        const char* name;
        int option;  // of the target page
        const char* photograph;
    };
    const Case cases[] = {{"replace", 0, "/PHOTO/PIC/P0000001.jpg"}, {"add", 1, "/PHOTO/PIC/P0000002.jpg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString finish;
        WhenModalOpens([&](QWidget* modal) {
            auto* wizard = qobject_cast<DvXMLD2::frmImportPHOTO*>(modal);
            ASSERT_NE(wizard, nullptr) << modal->metaObject()->className();
            Click(wizard->cmdNext);
            ASSERT_EQ(wizard->CurrentPage(), 2);
            Click(wizard->cmdSelect);
            Click(wizard->cmdNext);
            ASSERT_EQ(wizard->CurrentPage(), 3);
            Click(wizard->optKoji[c.option]);
            Click(wizard->cmdNext);
            ASSERT_EQ(wizard->CurrentPage(), 4);
            FailOnBoxOver(wizard);
            Click(wizard->cmdNext);
            ASSERT_EQ(wizard->CurrentPage(), 6);
            finish = wizard->txtFinish->toPlainText();
            EXPECT_TRUE(wizard->chkOpenThisFile->isChecked());
            Click(wizard->cmdCancel);  // "完了"
        });
        form->RunPhotoXmlImport();
        WaitUntilActive(form.get());
        StopWaiting();
        EXPECT_EQ(finish.toStdString(), "データの読み込みは正常に終了しました。\n");
        ASSERT_TRUE(form->TaskShown());
        EXPECT_EQ(form->SelectedNodeKey().toStdString(), "dirboring1");
        EXPECT_EQ(TreeShown(form->tvwFolderView), treeBefore);
        EXPECT_TRUE(QFileInfo::exists(task + QLatin1String(c.photograph))) << c.photograph;
    }
}
