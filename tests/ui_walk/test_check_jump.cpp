// The data check run from the main window, its report window, and the jump from a finding back to
// the item it concerns: the notice the jump shows, its keys, and the item it marks.
#include "tests/ui_walk/UiWalk.h"

#include "common/basRegCtrl2.h"
#include "datacheck/face/DataCheck.h"
#include "datacheck/report/frmDataCheckReportTree.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowChecks.h"
#include "xmltools/face/DvXMLD2Library.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace DvD20;
using namespace UiWalk;

namespace {

// The report window the check showed.
DvDCD2::frmDataCheckReportTree* ShownReport() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* report = qobject_cast<DvDCD2::frmDataCheckReportTree*>(w); report && report->isVisible())
            return report;
    return nullptr;
}

// The button of a tool on a window's bars.
QToolButton* ToolButton(QWidget* window, CommandBars* bars, const QString& id) {
    QAction* action = bars->Tool(id)->Action();
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            return button;
    return nullptr;
}

}  // namespace

// 結果一覧 → a drawing's finding → ジャンプ: the notice opened owned by the main window, under the report
// window that stays above it (black in its window picture, its last line cut, unseen while Return or
// Escape closed it). It now opens over the report window, painted and read whole; Escape closes it
// alone, and so does Return; then the drawing is marked in the list and the report window goes, as the
// notice says.
TEST_F(UiWalkTest, TheJumpNoticeOpensOverTheReportAndTheJumpMarksTheItem) {
    OpenTask(5);
    DvXMLD2::RegisterLibrary();
    DvDCD2::DataCheck::RegisterClass();
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("xmlchk"), QStringLiteral("UnvisibleMessage"),
                                QVariant::fromValue<qlonglong>(0));
    ClickNode(QStringLiteral("report"));
    DvTest::RestoreProgramFolder();  // the check writes the delivery's files with their DTDs
    form->RunDataCheck();
    DvTest::WaitUntil([] { return ShownReport() != nullptr; }, "the check to show its report window");
    DvDCD2::frmDataCheckReportTree* report = ShownReport();
    ASSERT_NE(report, nullptr);

    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Escape" : "Return");
        if (!report->isVisible())
            Click(ToolButton(form.get(), form->atbMain, QStringLiteral("TOOL_CHKLIST")));  // 結果一覧
        DvTest::WaitUntil([report] { return report->isVisible(); }, "結果一覧 to show the report window");
        ASSERT_TRUE(report->isVisible());
        ClickNode(QStringLiteral("report"));
        // The drawings' node of the report tree, then the finding's row.
        TreeView* tree = report->tvwMain;
        TreeNode* node = report->FindNodeByKey(QStringLiteral("drawing33"));
        ASSERT_NE(node, nullptr);
        for (TreeNode* up = node; up; up = static_cast<TreeNode*>(up->parent()))
            up->setExpanded(true);
        tree->scrollToItem(node);
        const QRect rect = tree->visualItemRect(node);
        Click(tree->viewport(), QPoint(qMin(rect.center().x(), tree->viewport()->width() / 2), rect.center().y()));
        FlexGrid* list = report->faReport2;
        ASSERT_TRUE(list->isVisible());
        int row = -1;
        for (int r = list->FixedRows(); r < list->Rows() && row < 0; ++r)
            if (list->TextMatrix(r, 1).startsWith(QStringLiteral("[作成者名]")))
                row = r;
        ASSERT_GE(row, 0);
        list->ShowCell(row, 1);
        Settle();
        Click(list->viewport(), list->visualRect(list->model()->index(row, 1)).center());
        QToolButton* jump = ToolButton(report, report->atbMain, QStringLiteral("IDM_JUMP"));
        ASSERT_NE(jump, nullptr);

        QPointer<QWidget> notice;
        QWidget* owner = nullptr;
        bool shown = false;
        bool black = true;
        QStringList cut{QStringLiteral("not shown")}, undrawn{QStringLiteral("not shown")};
        bool reportStayedForTheKey = false;
        WhenModalOpens([&, key](QWidget* modal) {
            notice = modal;
            shown = true;
            owner = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
            black = DvTest::IsAllBlack(DvTest::ShownPicture(modal));
            cut = DvTest::CutTexts(modal);
            undrawn = DvTest::UndrawnMnemonics(modal);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : modal, key);
            reportStayedForTheKey = report->isVisible();
        });
        Click(jump);
        DvTest::WaitUntil([&] { return shown && (!notice || !notice->isVisible()); },
                          "the jump's notice to be shown and closed");
        Settle();
        ASSERT_TRUE(shown) << "the jump showed no notice";
        EXPECT_EQ(owner, report) << "the notice opens over the window that asked for the jump";
        EXPECT_FALSE(black);
        EXPECT_EQ(cut, QStringList());
        EXPECT_EQ(undrawn, QStringList());
        EXPECT_TRUE(reportStayedForTheKey) << "the key closes the notice alone";
        EXPECT_TRUE(!notice || !notice->isVisible());

        // The jump itself: the drawing marked in the list, the report window gone as the notice said.
        ASSERT_NE(form->lvwDocView->SelectedItem(), nullptr);
        EXPECT_EQ(form->lvwDocView->SelectedItem()->Key(), QStringLiteral("docdrawing1"));
        EXPECT_TRUE(form->lvwDocView->Item(QStringLiteral("docdrawing1"))->Selected());
        EXPECT_EQ(form->SelectedNodeKey(), QStringLiteral("drawing"));
        EXPECT_FALSE(report->isVisible());
        // The jump itself activates the main window; a window manager does it a moment later.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get(), DvTest::kWaitCapMs));
    }
}
