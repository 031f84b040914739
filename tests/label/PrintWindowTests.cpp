// The windows around printing driven as a user drives them: the print-position editor's grid and
// buttons, the page set-up's boxes, and the preview's paging, zoom and print position.
#include "label/state/LibraryState.h"
#include "label/state/CDesignSheet.h"
#include "label/state/CPrintPositions.h"
#include "label/gdi/PrintDlg.h"
#include "label/print/basPrintPosition.h"
#include "label/print/frmPageSet.h"
#include "label/print/frmPreviewSheet.h"
#include "label/print/frmPrtPos.h"
#include "label/designer/frmOption.h"
#include "label/labeldata/frmKojiInfo.h"
#include "label/stylefile/frmCreateLayout.h"
#include "label/stylefile/TaskStyleFile.h"
#include "label/stylefile/basDesignFileIO.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/StatusBarPanels.h"
#include "platform/ui/TabPages.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowChecks.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace DvLBL2;

namespace {

const QString kStandard = QStringLiteral("標準印刷位置");
const QString kDuplicate = QStringLiteral("登録名が重複しています。違う登録名に変更してください。");

// Replaces the global collection, so no earlier position can mix in, and fills it in the order
// given, which makes the first row Item 1. Offsets are twips, 567 to the centimetre. Call it
// before building a window, because the window loads its list from this collection.
void SetPositions(const QList<std::tuple<QString, int, int>>& rows) {
    PrintPositions = std::make_shared<CPrintPositions>();
    for (const auto& [name, x, y] : rows) {
        auto p = PrintPositions->Add(0, QString(), name);
        p->Margin->X = x;
        p->Margin->y = y;
    }
}

// Opens the editor on two positions. Grid row 0 is the heading, so the standard position is row 1
// and the freely editable one is row 2.
class PositionEditor : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLibraryState();
        SetPositions({{kStandard, 0, 0}, {QStringLiteral("印刷位置"), 113, -567}});
        form = std::make_unique<frmPrtPos>();
        form->show();
        // Qt gives the keyboard focus to a widget in the active window, so activation has to come
        // before setFocus.
        QApplication::setActiveWindow(form.get());
        form->vfaPos->setFocus();
    }
    // The point is in viewport coordinates, so mouse events using it must go to the grid's
    // viewport and not to the grid. Model rows count like grid rows, heading included.
    QPoint CellCentre(int row, int col) {
        auto* grid = form->vfaPos;
        return grid->visualRect(grid->model()->index(row, col)).center();
    }
    void Type(int row, int col, const QString& text) {
        form->vfaPos->Select(row, col);
        QTest::keyClicks(form->vfaPos, text);
        // A failed ASSERT leaves this helper but not the calling test; it keeps Return from being
        // sent when no edit is open.
        ASSERT_TRUE(form->vfaPos->IsEditing());
        QTest::keyClick(form->vfaPos->EditWindow(), Qt::Key_Return);
    }
    std::unique_ptr<frmPrtPos> form;
};

// Stored twips are shown as centimetres with three decimals: -567 / 567 gives -1.000, and 113 /
// 567 = 0.1993 gives 0.199.
TEST_F(PositionEditor, LoadsRowsInCentimetresAndSetsButtonsByRow) {
    auto* g = form->vfaPos;
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(2, frmPrtPos::kColTop), QStringLiteral("-1.000"));
    EXPECT_EQ(g->TextMatrix(2, frmPrtPos::kColLeft), QStringLiteral("0.199"));
    struct Case {
        int row;
        bool del, insert, up, down;
    };
    // The standard row can be neither deleted nor moved, and nothing may be inserted above it. Row
    // 2 can be deleted or pushed down by an insert, but it cannot pass the standard row, and as
    // the last row it cannot move down.
    for (const Case& c : {Case{1, false, false, false, false}, Case{2, true, true, false, false}}) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, CellCentre(c.row, 0));
        EXPECT_EQ(g->Row(), c.row);
        EXPECT_EQ(form->cmdDel->isEnabled(), c.del) << c.row;
        EXPECT_EQ(form->cmdInsert->isEnabled(), c.insert) << c.row;
        EXPECT_EQ(form->cmdUP->isEnabled(), c.up) << c.row;
        EXPECT_EQ(form->cmdDown->isEnabled(), c.down) << c.row;
    }
    form->cmdDel->click();
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_FALSE(form->cmdDel->isEnabled());
}

TEST_F(PositionEditor, StandardNameCannotBeEditedButOthersCan) {
    auto* g = form->vfaPos;
    const QString warning = kStandard + QStringLiteral("の登録名は編集できません。");
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, CellCentre(1, 0));
    EXPECT_FALSE(g->IsEditing());
    g->Select(1, 0);
    QTest::keyClick(g, Qt::Key_Delete);
    QTest::keyClick(g, Qt::Key_A);
    EXPECT_EQ(DvTest::ShownMessages(), QStringList({warning, warning, warning}));
    EXPECT_EQ(g->TextMatrix(1, 0), kStandard);
    // Copying it is allowed; pasting onto another name works.
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    g->Select(2, 0);
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->TextMatrix(2, 0), kStandard);
    // The lock belongs to the row and not to the text: row 2 now reads the standard name, yet a
    // double click still opens its edit.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, CellCentre(2, 0));
    EXPECT_TRUE(g->IsEditing());
}

// Committing an edit holds the offset between -300 and 300 cm and turns text that is no number
// into zero. The cases share one cell, so typing must also replace the previous value.
TEST_F(PositionEditor, NumberCellsAreLimitedAndFormatted) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    for (const Case& c :
         {Case{"500", "300.000"}, Case{"-1000", "-300.000"}, Case{"abc", "0.000"}, Case{"0.2", "0.200"}}) {
        Type(2, frmPrtPos::kColLeft, QString::fromLatin1(c.typed));
        EXPECT_EQ(form->vfaPos->TextMatrix(2, frmPrtPos::kColLeft), QString::fromLatin1(c.shown)) << c.typed;
    }
}

// A new name is the base name plus the first free number. The base name is already in row 2, so
// the two additions get 1 and 2. An added row goes to the end and becomes current, and the
// selection follows a row that is moved.
TEST_F(PositionEditor, AddTakesTheFirstFreeNameAndMovesKeepTheFirstRow) {
    auto* g = form->vfaPos;
    form->cmdAdd->click();
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("印刷位置1"));
    form->cmdAdd->click();
    EXPECT_EQ(g->TextMatrix(4, 0), QStringLiteral("印刷位置2"));
    EXPECT_EQ(g->Row(), 4);
    form->cmdUP->click();
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("印刷位置2"));
    EXPECT_EQ(g->Row(), 3);
    g->Select(2, 0);
    EXPECT_FALSE(form->cmdUP->isEnabled());
    // The new row takes the current row's place and pushes it down. Numbers 1 and 2 are in use, so
    // it gets 3.
    form->cmdInsert->click();
    EXPECT_EQ(g->TextMatrix(2, 0), QStringLiteral("印刷位置3"));
    EXPECT_EQ(g->TextMatrix(2, 1), QStringLiteral("0.000"));
}

// OK selects the first row of the clashing pair that the user is able to rename. If rows 2 and 3
// agree, that is row 2; if rows 1 and 3 agree, it is row 3, because the standard name in row 1 is
// fixed.
TEST_F(PositionEditor, DuplicateNamesAreRefusedAtTheRightRow) {
    auto* g = form->vfaPos;
    form->cmdAdd->click();
    g->SetTextMatrix(3, 0, QStringLiteral("印刷位置"));
    form->cmdOK->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(DvTest::ShownMessages(), QStringList{kDuplicate});
    EXPECT_EQ(g->Row(), 2);
    g->SetTextMatrix(3, 0, kStandard);
    form->cmdOK->click();
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(PrintPositions->Item(2)->Margin->X, 113);  // untouched until OK succeeds
}

// OK converts the typed centimetres to whole twips: 0.2 * 567 = 113.4 becomes 113, and -1 becomes
// -567. The file holds these twips in quotation marks, not the centimetres shown in the grid.
TEST_F(PositionEditor, OkReplacesThePositionsAndWritesTheFile) {
    Type(2, frmPrtPos::kColLeft, QStringLiteral("0.2"));
    Type(2, frmPrtPos::kColTop, QStringLiteral("-1"));
    form->cmdOK->click();
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(PrintPositions->Count(), 2);
    EXPECT_EQ(PrintPositions->Item(2)->Margin->X, 113);
    EXPECT_EQ(PrintPositions->Item(2)->Margin->y, -567);
    QFile file(basPrintPosition::PrtPosFileForWriting());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.endsWith("\"113\",\"-567\"\r\n")) << bytes.toStdString();
}

TEST(PageSetup, MarginBoxesAndOrientation) {
    ResetLibraryState();
    frmPageSet form;
    form.show();
    QApplication::setActiveWindow(&form);
    EXPECT_FALSE(form.cboBin->isEnabled());
    EXPECT_EQ(form.cboPapar->currentData().toInt(), DesignerPrintDlg().PrinterSettings().PaperSize);
    form.atbMain->setCurrentIndex(1);
    form.txtMarginT->setFocus();
    QTest::keyClicks(form.txtMarginT, QStringLiteral("ab"));
    QTest::keyClick(form.txtMarginT, Qt::Key_Tab);
    EXPECT_EQ(form.txtMarginT->text(), QStringLiteral("12.7"));
    form.txtMarginL->setFocus();
    QTest::keyClicks(form.txtMarginL, QStringLiteral("150"));
    // Called directly, without leaving the box. 150 lies above the upper bound of 100 mm, so the
    // result is false and the user is told the range.
    EXPECT_FALSE(form.ValidateMargin(form.txtMarginL));
    EXPECT_EQ(DvTest::ShownMessages(), QStringList{QStringLiteral("余白の位置は 0 ～ 100 mm の範囲にしてください。")});
    // The reset asks for confirmation during the click, so the answer has to be queued before it.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    form.cmdMarginReset->click();
    EXPECT_EQ(form.txtMarginL->text(), QStringLiteral("12.7"));

    form.optOrientation[1]->click();
    form.cmdOK->click();
    EXPECT_TRUE(form.Edit());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(DesignerPrintDlg().PrinterSettings().Orientation, 2);
    // Edit tells how the latest showing ended: closing without OK must take back the true left by
    // the first showing of the same form.
    form.show();
    form.close();
    EXPECT_FALSE(form.Edit());
}

// The library's dialogs show every caption's mnemonic drawn, on each of their pages: a caption without
// a buddy shows its "&" (the page set-up's margin captions did).
TEST(LabelDialogs, EveryCaptionsMnemonicIsDrawn) {
    ResetLibraryState();
    const QList<std::function<QWidget*()>> makers = {[] { return new frmPageSet; }, [] { return new frmPrtPos; },
                                                     [] { return new frmKojiInfo; }, [] { return new frmOption; },
                                                     [] { return new frmCreateLayout; }};
    for (const auto& make : makers) {
        std::unique_ptr<QWidget> dialog(make());
        const std::string name = dialog->metaObject()->className();
        dialog->show();
        QCoreApplication::processEvents();
        QList<TabPages*> tabs = dialog->findChildren<TabPages*>();
        // Starts at 1 so that a dialog without tabs is still checked once.
        int pages = 1;
        for (TabPages* tab : tabs)
            pages = std::max(pages, tab->count());
        // The tab groups of a dialog turn together, and a shorter one stays on its last page. With
        // groups of 3 and 2 pages there are three passes, the last showing page 2 of one and page
        // 1 of the other, counted from 0.
        for (int page = 0; page < pages; ++page) {
            for (TabPages* tab : tabs)
                if (page < tab->count())
                    tab->setCurrentIndex(page);
            QCoreApplication::processEvents();
            EXPECT_EQ(DvTest::UndrawnMnemonics(dialog.get()), QStringList()) << name << " page " << page;
        }
    }
}

// Loads the seed style file and makes its first layout current. The layout is kept in sheet, so a
// test can prepare it before Open and read afterwards what the window wrote to it.
class Preview : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLibraryState();
        EditionCode = 2;
        ASSERT_TRUE(basDesignFileIO::Load_Style_File(TaskStyleFile::SeedFile()));
        SetPositions({{kStandard, 0, 0}, {QStringLiteral("右へ"), 567, 0}});
        sheet = DesignSheets->Item(1);
        CurrentLayoutName = sheet->Name;
    }
    std::unique_ptr<frmPreviewSheet> Open() {
        auto form = std::make_unique<frmPreviewSheet>();
        form->show();
        // Its first tick sets the page buttons by the number of sheets (one sheet keeps them off).
        DvTest::WaitUntil(
            [&] {
                const bool more = form->SheetCount() > 1;
                return form->Button(QStringLiteral("page2"))->isEnabled() == more &&
                       form->Button(QStringLiteral("page3"))->isEnabled() == more;
            },
            "the preview's first tick to set the page buttons");
        return form;
    }
    std::shared_ptr<CDesignSheet> sheet;
};

TEST_F(Preview, OneSheetDisablesEveryPageButton) {
    auto form = Open();
    for (const char* key : {"page0", "page1", "page2", "page3"})
        EXPECT_FALSE(form->Button(QString::fromLatin1(key))->isEnabled()) << key;
    EXPECT_TRUE(PreviewOpen);
    form->ClickButton(QStringLiteral("close"));
    EXPECT_FALSE(PreviewOpen);
}

// Two labels share a sheet, so 3 pages need 2 sheets, the second one half filled. On the last
// sheet the way forward is off and the way back is on.
TEST_F(Preview, TwoUpModePagesBySheets) {
    sheet->PrtMode = 1;
    LabelDataAll.Disc.PageCount = QStringLiteral("3");
    auto form = Open();
    EXPECT_EQ(form->SheetCount(), 2);
    EXPECT_TRUE(form->Button(QStringLiteral("page2"))->isEnabled());
    form->Button(QStringLiteral("page2"))->trigger();
    EXPECT_EQ(form->mintCurpage, 2);
    EXPECT_EQ(form->stsBar->PanelText(1), QStringLiteral("2/2ページ"));
    EXPECT_FALSE(form->Button(QStringLiteral("page3"))->isEnabled());
    EXPECT_TRUE(form->Button(QStringLiteral("page0"))->isEnabled());
}

// The zoom moves in steps of 20 percent from 100. Four steps give 180 and the fifth reaches the
// upper limit of 200; nine steps down then give 200 - 180 = 20, the lower limit. At a limit the
// button goes off.
TEST_F(Preview, ZoomStopsAtItsLimits) {
    auto form = Open();
    const int width = form->picPrev->width();
    for (int i = 0; i < 4; ++i)
        form->Button(QStringLiteral("zoom0"))->trigger();
    EXPECT_EQ(form->msngPrevZoom, 180);
    EXPECT_NEAR(form->picPrev->width(), width * 1.8, 2);
    form->Button(QStringLiteral("zoom0"))->trigger();
    EXPECT_EQ(form->msngPrevZoom, 200);
    EXPECT_FALSE(form->Button(QStringLiteral("zoom0"))->isEnabled());
    for (int i = 0; i < 9; ++i)
        form->Button(QStringLiteral("zoom1"))->trigger();
    EXPECT_EQ(form->msngPrevZoom, 20);
    EXPECT_FALSE(form->Button(QStringLiteral("zoom1"))->isEnabled());
    EXPECT_EQ(form->stsBar->PanelText(2), QStringLiteral("ズーム20%"));
}

TEST_F(Preview, PositionListAndBoxesSetTheLayoutsPosition) {
    // No position has this name, so the preview falls back to the standard one and writes that
    // name into the layout as well.
    sheet->PosName = QStringLiteral("どこにもない");
    auto form = Open();
    EXPECT_EQ(form->cboPrtposi->currentText(), kStandard);
    EXPECT_EQ(sheet->PosName, kStandard);
    // The list counts from 0 and the collection from 1, so index 1 selects Item 2.
    form->cboPrtposi->setCurrentIndex(1);
    EXPECT_EQ(form->txtMargin[1]->text(), QStringLiteral("1.000"));
    EXPECT_EQ(sheet->Margin->X, 567);

    // A typed offset counts when a toolbar button is clicked while the box has the focus.
    QApplication::setActiveWindow(form.get());
    form->txtMargin[1]->setFocus();
    form->txtMargin[1]->selectAll();
    QTest::keyClicks(form->txtMargin[1], QStringLiteral("1.5"));
    // This function answers for the print dialog during the click. The dialog object is shared, so
    // the answer is removed afterwards; left in place, it could reach later uses.
    DesignerPrintDlg().SetAnswer([](PrintDlg&) { return 0; });
    form->ClickButton(QStringLiteral("print"));
    DesignerPrintDlg().SetAnswer(nullptr);
    EXPECT_EQ(form->txtMargin[1]->text(), QStringLiteral("1.500"));
    EXPECT_EQ(sheet->Margin->X, 850);  // 850.5 rounds to even
    // The layout's 850 now differs from the 567 stored under the chosen name, so there is
    // something to store.
    EXPECT_TRUE(form->cmdSetPosi->isEnabled());

    DvTest::QueueMsgBoxAnswers({MsgBox::vbOK});
    form->cmdSetPosi->click();
    EXPECT_EQ(PrintPositions->Item(2)->Margin->X, 850);
    EXPECT_FALSE(form->cmdSetPosi->isEnabled());
    // Storing from the preview changes the collection in memory but writes no file, unlike OK in
    // the editor.
    EXPECT_FALSE(QFile::exists(basPrintPosition::PrtPosFileForWriting()));
}

TEST_F(Preview, LandscapePageSetupResizesThePictureAtFullZoom) {
    auto form = Open();
    form->Button(QStringLiteral("zoom0"))->trigger();
    const QSize portrait = form->picPrev->size();
    DesignerPrintDlg().SetOrientation(2);
    form->SetPic();
    EXPECT_EQ(form->msngPrevZoom, 100);
    EXPECT_GT(form->picPrev->width(), form->picPrev->height());
    // The paper's long side was drawn at 120 percent and is now drawn at 100, so it must be
    // shorter. Had the zoom stayed, the landscape width would be about the old portrait height.
    EXPECT_LT(form->picPrev->width(), portrait.height());
}

}  // namespace
