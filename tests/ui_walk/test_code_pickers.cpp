// The code pickers of the geology data grid, swept over every coded column of every data block: one
// click on a cell shows and enables the pane's code button and its menu item, a row picked in the
// picker (by a double-click, and by a click and 選択) is written into the cell, and the block stores it
// when the grid is left.
#include "tests/ui_walk/UiWalk.h"

#include "main/items/CodeListPickers.h"
#include "main/items/CodePickers.h"
#include "main/items/mdlRuleBoringDATA_Other.h"
#include "main/items/mdlRuleCommon.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <utility>

using namespace DvD20;
using namespace UiWalk;

namespace {

// A coded column of a data block: the block's node and the column's code table.
struct CodedColumn {
    QString node;
    int col = -1;
    QString table;
};

// How the picked row is confirmed.
enum class Confirm {
    DoubleClick,
    ChooseButton
};

}  // namespace

class CodePickerWalk : public UiWalkTest {
protected:
    // Every column of the boring's data blocks whose code table has a one-list picker (the two pickers of
    // several lists, soil classes and geological ages, write through the same steps).
    QList<CodedColumn> CodedColumns() {
        QList<CodedColumn> found;
        TreeNode* core = form->tvwFolderView->Node(QStringLiteral("coreinfo1"));
        EXPECT_NE(core, nullptr);
        if (!core)
            return found;
        for (int i = 0; i < core->childCount(); ++i) {
            const QString key = static_cast<TreeNode*>(core->child(i))->Key();
            ClickNode(key);
            FlexGrid* grid = form->vfaBRGDataDetailView;
            for (int col = grid->FixedCols(); col < grid->Cols(); ++col) {
                const QString table = grid->CellData(2, col).trimmed();
                int flag = 0;
                const auto picker = CodePickers::PickerOfKind(mdlRuleBoringDATA_Other::GetColumnCodeKind(table, &flag));
                if (flag == 1 && (picker == CodePickers::BrgData || picker == CodePickers::BrgGCode ||
                                  picker == CodePickers::BrgT1Code))
                    found << CodedColumn{key, col, table};
            }
        }
        return found;
    }

    // The Edit menu opened on the menu bar with the mouse: whether its code item is enabled.
    bool MenuItemEnabled() {
        CommandTool* edit = form->atbMain->Tool(QStringLiteral("MENU_EDIT"));
        QMenuBar* bar = form->menuBar();
        if (!edit || !bar)
            return false;
        Click(bar, bar->actionGeometry(edit->Action()).center());
        DvTest::WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }, "the Edit menu to open");
        const bool enabled = form->atbMain->Tool(QStringLiteral("DATA_SELCODE"))->Enabled();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        DvTest::WaitUntil([] { return !QApplication::activePopupWidget(); }, "the Edit menu to close");
        Settle();
        return enabled;
    }

    // Picks the last row of the open picker (a double-click) or its first (a click and 選択); the code.
    static QString Pick(QWidget* dialog, Confirm confirm) {
        auto* picker = qobject_cast<CodeListPicker*>(dialog);
        if (!picker) {
            ADD_FAILURE() << "no list picker opened: " << dialog->metaObject()->className();
            dialog->close();
            return QString();
        }
        ListView* list = picker->lvwList;
        if (list->ItemCount() == 0) {
            picker->cmdClose->click();
            return QString();
        }
        ListItem* item = list->Item(confirm == Confirm::DoubleClick ? list->ItemCount() : 1);
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        Click(list->viewport(), at);
        const QString code = item->Text();
        if (confirm == Confirm::DoubleClick)
            DoubleClick(list->viewport(), at);
        else
            Click(picker->cmdAdd);
        return code;
    }

    // What the task stores in the column for the boring's data row n (from 0).
    QString StoredCode(const CodedColumn& c, int n) const {
        const long rule = form->vfaBRGDataDetailView->ColData(c.col).toInt();
        const QString field = mdlRuleCommon::RuleText(rule + 6);
        // "core_g1" + the boring id 1: the block G1.
        const QString table = QStringLiteral("tBORING_DATA_") + c.node.mid(5).chopped(1).toUpper();
        return UiWalk::Stored(QStringLiteral("SELECT [%1] FROM [%2] WHERE dataid = 1 ORDER BY vno LIMIT 1 OFFSET %3")
                                  .arg(field, table)
                                  .arg(n));
    }
};

TEST_F(CodePickerWalk, EveryCodedColumnTakesThePickedCodeAfterOneClick) {
    OpenTask(5, 2, 2);
    // The boring's own rock-class table, which the rock-class column offers.
    ASSERT_TRUE(mdlDBAccess::GetTaskDatabase().Execute(
        QStringLiteral("INSERT INTO tBORING_DATA_T1S (dataid, vno, code, Mark, Exp) VALUES (1, 1, '101', 'CH', '')")));
    const QList<CodedColumn> columns = CodedColumns();
    QStringList tables;
    for (const CodedColumn& c : columns)
        tables << c.table;
    for (const char* judgement :
         {"ttgiBoringHardSoft", "ttgiBoringCore", "ttgiBoringCrack", "ttgiBoringWeather", "ttgiBoringAbnormal"})
        EXPECT_TRUE(tables.contains(QLatin1String(judgement))) << judgement;

    FlexGrid* grid = form->vfaBRGDataDetailView;
    QToolButton* button = form->rbnFile[13];
    for (const CodedColumn& c : columns) {
        SCOPED_TRACE((c.node + QLatin1Char(' ') + c.table).toStdString());
        ClickNode(c.node);
        const int first = GeologyDataRow();
        ASSERT_GE(first, 0);
        AddGeologyRow();  // a second data row
        QString picked[2];
        for (int i = 0; i < 2; ++i) {
            const int row = first + i;
            ClickCell(grid, row, c.col);
            EXPECT_FALSE(grid->IsEditing());
            EXPECT_TRUE(button->isVisible());
            EXPECT_FALSE(button->icon().isNull()) << "the button shows a picture";
            EXPECT_TRUE(button->isEnabled()) << "one click on a coded cell enables the code button";
            EXPECT_TRUE(MenuItemEnabled()) << "and its menu item";
            ClickCell(grid, row, c.col);
            const Confirm confirm = i == 0 ? Confirm::DoubleClick : Confirm::ChooseButton;
            WhenModalOpens([&picked, i, confirm](QWidget* dialog) { picked[i] = Pick(dialog, confirm); });
            Click(button);
            StopWaiting();
            WaitUntilActive(form.get());
            if (picked[i].isEmpty())
                continue;  // an empty master list: nothing to pick
            EXPECT_EQ(grid->TextMatrix(row, c.col), picked[i]);
        }
        // Leaving the grid stores the block.
        ClickNode(c.node);
        for (int i = 0; i < 2; ++i) {
            if (picked[i].isEmpty())
                continue;
            EXPECT_EQ(grid->TextMatrix(first + i, c.col), picked[i]);
            EXPECT_EQ(StoredCode(c, i), picked[i]);
        }
    }
}

// The menu path after a double-click: the in-place editor is open when the picker runs; the picked code
// is what the cell shows and the task stores, not the editor's text written over it as it closes.
TEST_F(CodePickerWalk, ThePickWinsOverAnOpenEditor) {
    OpenTask(5, 2, 2);
    struct Case {
        const char* node;
        bool geology;
        const char* sql;
    };
    const Case cases[] = {
        {"core_g11", true, "SELECT class FROM tBORING_DATA_G1 WHERE dataid = 1"},
        {"brginfo1", false, "SELECT INVPurpose FROM tBORING_DATA_A WHERE dataid = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        ClickNode(QString::fromLatin1(c.node));
        FlexGrid* grid = c.geology ? form->vfaBRGDataDetailView : form->vfaDetailView;
        const int row = c.geology ? GeologyDataRow() : RowOfCaption(QStringLiteral("調査目的"));
        ASSERT_GE(row, 0);
        const int col = grid->Cols() - 1;
        DoubleClickCell(grid, row, col);
        ASSERT_TRUE(grid->IsEditing());
        QString picked;
        WhenModalOpens([&picked](QWidget* dialog) { picked = Pick(dialog, Confirm::DoubleClick); });
        form->HandleToolClick(QStringLiteral("DATA_SELCODE"));
        Settle();
        WaitUntilActive(form.get());
        ASSERT_FALSE(picked.isEmpty());
        EXPECT_FALSE(grid->IsEditing());
        EXPECT_EQ(grid->TextMatrix(row, col), picked);
        ClickNode(QString::fromLatin1(c.node));
        EXPECT_EQ(UiWalk::Stored(QString::fromLatin1(c.sql)), picked);
    }
}

// Another window of the program active (the check's result list, a pop-up editor) while the geology
// grid holds a picked code: a click into the main window that comes before the window manager has
// activated it, or a jump from the result list to another block, moves the focus without a focus
// event. The grid is left all the same: its block is written under its own node, nothing under the
// node chosen.
TEST_F(CodePickerWalk, ABlockLeftWhileTheWindowIsInactiveIsStored) {
    OpenTask(5, 2, 2);
    FlexGrid* grid = form->vfaBRGDataDetailView;
    QWidget other;  // the program's other window
    other.resize(240, 120);
    const QString g2 = QStringLiteral("core_g21");
    const std::pair<const char*, std::function<void()>> leaves[] = {
        {"a click on the tree", [this, &g2] { ClickNode(g2); }},
        {"a jump from the result list", [this, &g2] { form->mDataCheck_Jump(g2, QString(), {}, {}, {}); }},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(leaves[i].first);
        ClickNode(QStringLiteral("core_g11"));
        const int row = GeologyDataRow();
        ASSERT_GE(row, 0);
        const int col = grid->Cols() - 1;
        ClickCell(grid, row, col);
        QString picked;
        const Confirm confirm = i == 0 ? Confirm::DoubleClick : Confirm::ChooseButton;
        WhenModalOpens([&picked, confirm](QWidget* dialog) { picked = Pick(dialog, confirm); });
        Click(form->rbnFile[13]);
        StopWaiting();
        WaitUntilActive(form.get());
        ASSERT_FALSE(picked.isEmpty());
        ASSERT_EQ(grid->TextMatrix(row, col), picked);

        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other, DvTest::kWaitCapMs));
        leaves[i].second();
        Settle();
        EXPECT_EQ(form->SelectedNodeKey(), g2);
        EXPECT_EQ(UiWalk::Stored(QStringLiteral("SELECT class FROM tBORING_DATA_G1 WHERE dataid = 1")), picked);
        EXPECT_EQ(UiWalk::Stored(QStringLiteral("SELECT COUNT(*) FROM tBORING_DATA_G2 WHERE dataid = 1")),
                  QStringLiteral("0"));
        other.hide();
        WaitUntilActive(form.get());
    }
}
