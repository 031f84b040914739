// The designer's window, its public class and its dialogs: menu states, the close and save
// question, the layout dialogs, the property window, the label data editor with its pickers, the
// options, help and e-mail, and `dvtool label design`.
#include "common/ComponentFactory.h"
#include "common/basShell.h"
#include "label/designer/DesignerState.h"
#include "label/designer/basMenuStatus.h"
#include "label/designer/frmOption.h"
#include "label/face/DvLBL2Library.h"
#include "label/state/LabelStrings.h"
#include "label/state/LibraryState.h"
#include "label/designer/basCtrlForm.h"
#include "label/designer/mdlHelpDvLBL2.h"
#include "label/labeldata/CodeListPickers.h"
#include "label/labeldata/frmKojiInfo.h"
#include "label/designer/PropertyEdits.h"
#include "label/designer/basAPI.h"
#include "label/print/frmPreviewSheet.h"
#include "label/designer/frmProperty.h"
#include "label/stylefile/basDesignFileIO.h"
#include "label/stylefile/frmCreateLayout.h"
#include "label/stylefile/frmSelectLayout.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StatusBarPanels.h"
#include "tests/label/DesignerTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QTabWidget>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using namespace DvLBL2;
using DesignerTest::AddLabel;
using DesignerTest::Designer;

// The editor is exercised here without a window. The edition and the class registration are
// process-wide, so what this test sets outlives its own LabelEditor object.
TEST(LabelEditorClass, FolderRulesAndTheRegisteredClass) {
    LabelEditor editor;
    // An editor whose folder has not been set answers a lone slash. A folder set without a
    // trailing slash is answered with one, "/tmp/task" as "/tmp/task/", so a file name can be
    // appended directly.
    EXPECT_EQ(editor.CurrentFolder(), QStringLiteral("/"));
    editor.SetCurrentFolder(QStringLiteral("/tmp/task"));
    EXPECT_EQ(editor.CurrentFolder(), QStringLiteral("/tmp/task/"));
    // SetShowType writes the global EditionCode. The label data editor reads the same global for
    // its captions, as the construction edition test below shows.
    editor.SetShowType(3);
    EXPECT_EQ(EditionCode, 3);
    EXPECT_FALSE(editor.AppBusy());
    // The registration comes before the creation by name, which is how a host gets the editor
    // without naming its class. The factory hands over a raw pointer, and the unique_ptr takes
    // ownership of it.
    DvLBL2::RegisterLibrary();
    std::unique_ptr<ILabelEditor> made(
        ComponentFactory::CreateAs<ILabelEditor>(QStringLiteral("DvLabel2.LabelEditor")));
    EXPECT_NE(made, nullptr);
    EXPECT_TRUE(ComponentFactory::IsLibraryKnown(QStringLiteral("DvLBL2.DLL")));
}

// The states are checked in three steps: no layout open, a mask applied by hand, then a layout
// opened the usual way. The order matters, as each step starts from the menu the one before it
// left.
TEST_F(Designer, MenuStatesFollowTheMasks) {
    // The list was cancelled: a style file is read and no layout is open.
    EXPECT_TRUE(form->ToolEnabled(QStringLiteral("IDM_MNUFILENEW")));
    EXPECT_FALSE(form->ToolEnabled(QStringLiteral("IDM_MNUVIEWPRO")));
    EXPECT_FALSE(form->ToolEnabled(QStringLiteral("IDM_MNUFILEPREV")));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ラベル作成"));
    // The mask is applied directly, with no change to the data behind it. File New, enabled a
    // moment ago, is disabled by this call alone, while Exit and the window tiling stay usable.
    basMenuStatus::MenuStatus(form, basMenuStatus::kStateStarted);
    EXPECT_FALSE(form->ToolEnabled(QStringLiteral("IDM_MNUFILENEW")));
    EXPECT_TRUE(form->ToolEnabled(QStringLiteral("IDM_MNUFILEEXIT")));
    EXPECT_TRUE(form->ToolEnabled(QStringLiteral("IDM_MNUWINTILEH")));
    EXPECT_EQ(form->ssActTlb->Tool(QStringLiteral("IDM_MNUTOOLKOJI"))->Caption(), QStringLiteral("業務情報(&K)"));
    EXPECT_EQ(form->ToolText(QStringLiteral("IDM_FONT")), QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(form->ToolText(QStringLiteral("IDM_FONTSIZE")), QStringLiteral("14"));
    // Opening a layout sets the menu afresh, so nothing of the started mask applied above has to
    // be undone first.
    OpenLayout([](CDesignPage& p) { AddLabel(p, 1000, 1000, 2000, 1500); });
    EXPECT_TRUE(form->ToolEnabled(QStringLiteral("IDM_MNUFILEPREV")));
    EXPECT_FALSE(form->ToolEnabled(QStringLiteral("IDM_MNUFILESETPRI")));
    EXPECT_FALSE(form->ToolEnabled(QStringLiteral("IDM_MNUEDITUNDO")));
    // ToolState reads 1 for a switched-on tool. The format lock is on as soon as a layout opens,
    // which is why the first dvtool script at the end of these tests switches it off before it
    // drags.
    EXPECT_EQ(form->ToolState(QStringLiteral("IDM_MNUFMTROCK")), 1);
    EXPECT_EQ(form->ToolState(QStringLiteral("IDM_MNUINSCTRL0")), 1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ラベル作成 －［デザイン　－　T]"));
    EXPECT_EQ(form->stsBar->PanelText(1), QStringLiteral("1/1ページ"));
    // The menu switch and the small tool bar's button are one switch.
    Tool(QStringLiteral("IDM_MNUFMTLABEL"));
    EXPECT_TRUE(form->DirectLabelEdit());
    EXPECT_TRUE(form->TlbButton(QStringLiteral("labeledit"))->isChecked());
}

// With label editing switched on, the first click makes the label current and the second opens the
// text box over it. Both points must lie inside the label: 2000, 1200 is within 1000 to 3000
// across and 1000 to 1500 down.
TEST_F(Designer, SecondClickOnTheCurrentLabelEditsItsTextInPlace) {
    std::shared_ptr<CLabelPrintStyle> label;
    OpenLayout([&](CDesignPage& p) { label = AddLabel(p, 1000, 1000, 3000, 1500); });
    Tool(QStringLiteral("IDM_MNUFMTLABEL"));
    Click(2000, 1200);
    Click(2000, 1200);
    ASSERT_TRUE(form->txtLabelEdit->isVisible());
    // The typed text reaches the label while the text box is still open; it does not wait for the
    // closing Return.
    QTest::keyClicks(form->txtLabelEdit, QStringLiteral("ab"));
    EXPECT_EQ(label->Text, QStringLiteral("ab"));
    // Return with Ctrl puts a line break in the text, stored as CR LF, and the box stays open for
    // the "c" that follows. Return alone, sent further down, closes the box.
    QTest::keyClick(form->txtLabelEdit, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(form->txtLabelEdit, QStringLiteral("c"));
    EXPECT_EQ(label->Text, QStringLiteral("ab\r\nc"));
    QTest::keyClick(form->txtLabelEdit, Qt::Key_Return);
    EXPECT_FALSE(form->txtLabelEdit->isVisible());
    EXPECT_TRUE(LayoutChanged);
}

// The three answers are tried in the order No, Cancel, Yes. The last one closes the window, so
// nothing that needs an open designer can follow it.
TEST_F(Designer, NoToTheSaveQuestionDropsTheChangesWhileTheWindowStays) {
    OpenLayout([](CDesignPage& p) { AddLabel(p, 1000, 1000, 2000, 1500); });
    LayoutChanged = true;
    // The answer is queued before the command that asks, because the question comes up inside that
    // command and must find its answer waiting.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    form->TlbButton(QStringLiteral("close"))->trigger();
    // The layout closes through the event loop after the trigger has returned, so the state is
    // read when the wait is over.
    DvTest::WaitUntil([this] { return !form->LayoutOpen(); }, "the layout to close");
    EXPECT_FALSE(LayoutChanged);
    // "T" was built in memory and had not been saved, so a model read again from the style file
    // does not contain it.
    EXPECT_FALSE(DesignSheets->HasKey(QStringLiteral("T"))) << "the model is read again from the file";
    EXPECT_FALSE(form->LayoutOpen());
    // Cancel keeps the window and the layout.
    OpenLayout([](CDesignPage&) {});
    LayoutChanged = true;
    DvTest::QueueMsgBoxAnswers({MsgBox::vbCancel});
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->LayoutOpen());
    // Yes saves, then the window closes and the host hears of it.
    bool terminated = false;
    // The handler is connected before the close, because the signal comes during it. It reads
    // AppBusy at that moment, so the flag turns true only if the editor already counts as idle
    // when the host is told.
    QObject::connect(editor.get(), &ILabelEditor::AppTerminate, [&] { terminated = !editor->AppBusy(); });
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    form->close();
    EXPECT_TRUE(terminated);
    EXPECT_FALSE(LayoutChanged);
    StyleFileContents contents;
    // The saved layout is looked for in the file on disk. DesignSheets would not prove a save,
    // since it held "T" before the question was asked.
    ASSERT_TRUE(basDesignFileIO::ReadStyleFile(CurrentStyleFile, contents));
    EXPECT_TRUE(contents.Sheets->HasKey(QStringLiteral("T")));
}

TEST_F(Designer, ThePreviewHidesTheDesignerAndBringsTheListBackWithoutALayout) {
    // The name of the first layout is set without opening it. The preview then has a layout to
    // show while the designer still has none open, the case in which the list must return.
    CurrentLayoutName = DesignSheets->Item(1)->Name;
    form->mnuFilePreview_Click();
    frmPreviewSheet* preview = nullptr;
    DvTest::WaitUntil(
        [&] {
            // The preview is searched for among the application's top-level windows, and one that
            // is not visible yet does not count. The wait repeats the search until it finds one.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<frmPreviewSheet*>(w); p && p->isVisible())
                    preview = p;
            return preview != nullptr;
        },
        "the preview to show");
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(form->isVisible());
    preview->close();
    EXPECT_TRUE(form->isVisible());
    // Closing the preview shows the designer at once, but the list comes back through a timer. The
    // test checks that the timer is running and does not wait for the list itself.
    EXPECT_TRUE(form->tmrShowSelectLayout->isActive()) << "no layout is open: the list comes back";
}

TEST_F(Designer, NewLayoutsComeFromTheTemplateAndRefuseTakenNames) {
    frmCreateLayout dialog(form);
    EXPECT_EQ(dialog.txtLayout->text(), QStringLiteral("レイアウト1"));
    // The spaces around the name are ignored in the comparison, so this counts as the existing
    // "CD-Rラベル". After a refusal LayoutName stays empty, which tells the caller that no layout was
    // named.
    dialog.txtLayout->setText(QStringLiteral("  CD-Rラベル  "));
    dialog.cmdOK->click();
    EXPECT_TRUE(dialog.LayoutName().isEmpty());
    EXPECT_TRUE(
        DvTest::ShownMessages().last().endsWith(QStringLiteral("は既に存在します。違うレイアウト名にしてください")));
    dialog.txtLayout->setText(QString());
    dialog.cmdOK->click();
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("レイアウト名を入力してください。"));
    // The driver is registered before the command, as File New opens the dialog modally and
    // returns when it has closed. Without a driver the ModalCanceller would reject the dialog and
    // no layout would be made.
    modals->Expect("DvLBL2::frmCreateLayout", [](QWidget* w) {
        auto* d = static_cast<frmCreateLayout*>(w);
        d->txtLayout->setText(QStringLiteral("ケース"));
        // The combo box counts from 0, so index 3 chooses the fourth sheet kind. It is stored as
        // ShType 3, and the new layout takes its items from the template's fourth layout.
        d->cboSheet->setCurrentIndex(3);
        d->txtComment->setText(QStringLiteral("メモ"));
        d->cmdOK->click();
    });
    Tool(QStringLiteral("IDM_MNUFILENEW"));
    auto sheet = DesignSheets->Item(QStringLiteral("ケース"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->ShType, 3);
    EXPECT_EQ(sheet->Comment, QStringLiteral("メモ"));
    EXPECT_EQ(sheet->PosName, QStringLiteral("標準印刷位置"));
    EXPECT_GT(sheet->DPages->Item(1)->Labels.Count() + sheet->DPages->Item(1)->Datas.Count(), 0)
        << "the template's fourth layout";
    EXPECT_TRUE(form->LayoutOpen());
    EXPECT_EQ(CurrentLayoutName, QStringLiteral("ケース"));
}

// The dialog is used on its own, without the designer's command around it. Its deletions still act
// on the shared DesignSheets.
TEST_F(Designer, TheLayoutListDeletesAndSortsByHeaderClicks) {
    frmSelectLayout list(form);
    list.show();
    ASSERT_EQ(list.lvFile->ItemCount(), 4);
    EXPECT_TRUE(list.cmdEdit->isEnabled());
    QHeaderView* header = list.lvFile->header();
    // The point is in the coordinates of the header's viewport, the widget that receives mouse
    // events in a Qt view. The section position is added so that the click falls inside the name
    // column.
    const QPoint name(header->sectionViewportPosition(0) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, name);
    EXPECT_EQ(list.lvFile->Item(1)->Text(), QStringLiteral("ケースラベルシール")) << "first click: descending";
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, name);
    EXPECT_EQ(list.lvFile->Item(1)->Text(), QStringLiteral("CD-Rラベル"));
    // Each deletion asks its own question, so one answer is queued per click. The test does not
    // choose a row in between: after a deletion the list must have a current row again for the
    // next click to work on.
    for (int i = 0; i < 4; ++i) {
        DvTest::QueueMsgBoxAnswers({MsgBox::vbOK});
        list.cmdDel->click();
    }
    EXPECT_EQ(list.lvFile->ItemCount(), 0);
    EXPECT_EQ(DesignSheets->Count(), 0);
    EXPECT_FALSE(list.cmdEdit->isEnabled());
    EXPECT_FALSE(list.cmdPrev->isEnabled());
    EXPECT_TRUE(list.cmdNew->isEnabled());
    EXPECT_TRUE(LayoutChanged);
}

// Values are shown and typed in centimetres, with 567 twips to one. The label's left edge at 1000
// twips therefore reads 1000 / 567 = 1.764, and the sheet of 11340 twips is 20 wide.
TEST_F(Designer, ThePropertyWindowEditsOnTheSecondClickAndRefusesBadValues) {
    std::shared_ptr<CLabelPrintStyle> label;
    OpenLayout([&](CDesignPage& p) { label = AddLabel(p, 1000, 1000, 2701, 1500); });
    Click(1500, 1200);
    // The double click acts on the label that the click before it selected, and opens the property
    // window for that label.
    form->picEdit_DblClick();
    frmProperty* property = form->PropertyWindow();
    ASSERT_NE(property, nullptr);
    EXPECT_TRUE(DesignerState::PropertyWindowShown);
    EXPECT_EQ(property->windowTitle(), QStringLiteral("ラベルのプロパティ"));
    EXPECT_EQ(property->ValueOf(QStringLiteral("ID0103")), QStringLiteral("1.764"));
    EXPECT_EQ(property->ValueOf(QStringLiteral("ID0118")), QStringLiteral("0 - 黒"));
    FlexGrid* grid = property->faProperty;
    const int row = property->RowOf(QStringLiteral("ID0102"));
    const QPoint cell = grid->visualRect(grid->model()->index(row, frmProperty::kColValue)).center();
    const QPoint first = grid->visualRect(grid->model()->index(0, frmProperty::kColValue)).center();
    // Another row is clicked first so that the wanted row is not the current one. The next click
    // can then show that choosing a row does not open its editor, and the one after it that a
    // chosen row is opened.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, first);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    EXPECT_FALSE(grid->IsEditing()) << "the first click only chooses the row";
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    ASSERT_TRUE(grid->IsEditing());
    grid->SetEditText(QStringLiteral("新しい"));
    ASSERT_TRUE(grid->CommitEdit());
    // A successful CommitEdit does not mean that the label has changed yet. The value is applied
    // in a later step of the event loop, hence the wait.
    DvTest::WaitUntil([&] { return label->Text == QStringLiteral("新しい"); }, "the label to take the text");
    EXPECT_EQ(label->Text, QStringLiteral("新しい"));
    // The apply step itself, row by row.
    EXPECT_FALSE(PropertyEdits::Apply(form, ItemRef(label), QStringLiteral("ID0103"), QStringLiteral("19")));
    EXPECT_EQ(label->Left, 1000);
    // Apply answers true here although the colour stays 0. True therefore means that the value was
    // not refused, not that the item has changed.
    EXPECT_TRUE(PropertyEdits::Apply(form, ItemRef(label), QStringLiteral("ID0118"), QStringLiteral("8 - その他")));
    EXPECT_EQ(label->BorderColor, 0);
    EXPECT_TRUE(PropertyEdits::Apply(form, ItemRef(label), QStringLiteral("ID0117"), QStringLiteral("1 - 赤")));
    // Colours hold red in the lowest byte, so red is 0x0000FF and not 0xFF0000.
    EXPECT_EQ(label->Font->Color, 0x0000FF);
    EXPECT_FALSE(PropertyEdits::Apply(form, ItemRef(label), QStringLiteral("ID0113"), QStringLiteral("大")));
    // The font size is rounded to two decimals, 12.346 to 12.35. A text that is no number, as in
    // the line above, is refused.
    EXPECT_TRUE(PropertyEdits::Apply(form, ItemRef(label), QStringLiteral("ID0113"), QStringLiteral("12.346")));
    EXPECT_FLOAT_EQ(label->Font->SIZE, 12.35f);
    // Renaming refuses an empty or taken name and keeps the editor.
    EXPECT_FALSE(PropertyEdits::Apply(form, ItemRef(), QStringLiteral("ID0001"), QStringLiteral(" ")));
    EXPECT_FALSE(PropertyEdits::Apply(form, ItemRef(), QStringLiteral("ID0001"), QStringLiteral("cd-rラベル")));
    EXPECT_TRUE(PropertyEdits::Apply(form, ItemRef(), QStringLiteral("ID0001"), QStringLiteral("U")));
    // A rename has to reach three places together: the key in DesignSheets, CurrentLayoutName and
    // the form's tag. If one kept "T", later lookups by name would miss the layout.
    EXPECT_TRUE(DesignSheets->HasKey(QStringLiteral("U")));
    EXPECT_EQ(CurrentLayoutName, QStringLiteral("U"));
    EXPECT_EQ(form->Tag(), QStringLiteral("U"));
}

TEST(PropertyIds, TextIdsAndNamesConvertBothWays) {
    EXPECT_EQ(PropertyIdOf(QStringLiteral("ID0103")), PropertyId::Left);
    EXPECT_EQ(PropertyIdOf(QStringLiteral("ID0001")), PropertyId::LayoutName);
    EXPECT_EQ(PropertyIdText(PropertyId::EndAngle), QStringLiteral("ID0903"));
    // A text id is a capital "ID" followed by exactly four digits. The list has too few and too
    // many characters, small letters, a letter O among the digits, a minus sign, and the
    // well-formed "ID0000", which belongs to no property.
    for (const char* other : {"", "ID103", "ID01030", "id0103", "ID01O3", "ID-103", "ID0000"})
        EXPECT_EQ(PropertyIdOf(QString::fromLatin1(other)), PropertyId::None) << other;
    // Every row of the property window's string runs converts to a name and back to its text id.
    int rows = 0;
    // The scan covers string numbers 2100 to 2599 and skips the texts that do not begin with "ID".
    // The first six characters of a row are its id. The row count guards against a pass in which
    // no string was read.
    for (int n = 2100; n < 2600; ++n) {
        const QString text = LabelStrings::Text(n);
        if (!text.startsWith(QLatin1String("ID")))
            continue;
        const PropertyId id = PropertyIdOf(text.left(6));
        EXPECT_NE(id, PropertyId::None) << text.toStdString();
        EXPECT_EQ(PropertyIdText(id), text.left(6));
        ++rows;
    }
    EXPECT_GT(rows, 0) << "the string table was read";
}

TEST_F(Designer, LineAndArcRowsConvertAndRefuseAsTheirKindsSay) {
    std::shared_ptr<CLinePrintStyle> solid, dashed;
    std::shared_ptr<CCirPrintStyle> arc;
    OpenLayout([&](CDesignPage& p) {
        solid = p.Lines.Add();
        solid->Move(1000, 1000, 3000, 1000);
        dashed = p.Lines.Add();
        dashed->Move(1000, 2000, 3000, 2000);
        dashed->BorderStyle = 1;
        arc = p.Cirs.Add();
        arc->Left = 5000, arc->Top = 5000, arc->Right = 7000, arc->Bottom = 7000, arc->rd = 1000;
    });
    // All three items are selected, so an edit given for one of them could reach the others. Width
    // 5 given for the solid line must still leave the dashed one at 1.
    solid->Selected = dashed->Selected = arc->Selected = true;
    EXPECT_FALSE(PropertyEdits::Apply(form, ItemRef(dashed), QStringLiteral("ID0306"), QStringLiteral("5")));
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty()) << "a width for a dashed line is refused without a message";
    EXPECT_FALSE(PropertyEdits::Apply(form, ItemRef(solid), QStringLiteral("ID0306"), QStringLiteral("21")));
    EXPECT_TRUE(PropertyEdits::Apply(form, ItemRef(solid), QStringLiteral("ID0306"), QStringLiteral("5")));
    EXPECT_EQ(solid->BorderWidth, 5);
    EXPECT_EQ(dashed->BorderWidth, 1);
    EXPECT_TRUE(PropertyEdits::Apply(form, ItemRef(arc), QStringLiteral("ID0902"), QStringLiteral("90")));
    // Angles are typed in degrees and stored in radians with 3.14 for pi, so 90 becomes 1.57. An
    // expected value computed with a more exact pi would not match.
    EXPECT_FLOAT_EQ(arc->StAn, 90 * 3.14f / 180);
    EXPECT_FALSE(PropertyEdits::Apply(form, ItemRef(arc), QStringLiteral("ID0901"), QStringLiteral("6")));
    EXPECT_TRUE(PropertyEdits::Apply(form, ItemRef(arc), QStringLiteral("ID0901"), QStringLiteral("1")));
    // A radius of 1 cm is 567 twips, and the arc's bounds follow it: the width becomes twice the
    // radius, 1134.
    EXPECT_EQ(arc->rd, 567);
    EXPECT_EQ(arc->Width(), 1134);
    // A line turned from solid to dotted loses its width: the 5 set above falls back to 1, in
    // keeping with the refusal of a width for the dashed line.
    EXPECT_TRUE(PropertyEdits::Apply(form, ItemRef(solid), QStringLiteral("ID0305"), QStringLiteral("2 - 点線")));
    EXPECT_EQ(solid->BorderWidth, 1);
    // The sheet: shrinking past an item is refused; a height makes a user size.
    EXPECT_FALSE(PropertyEdits::Apply(form, ItemRef(), QStringLiteral("ID0011"), QStringLiteral("5")));
    // 15 cm is 15 x 567 = 8505 twips, still large enough for the items.
    EXPECT_TRUE(PropertyEdits::Apply(form, ItemRef(), QStringLiteral("ID0010"), QStringLiteral("15")));
    EXPECT_EQ(form->EditSheet()->SIZE.cy, 8505);
    EXPECT_EQ(form->EditSheet()->SizeNo, 42);
}

// The stored data holds a text that is no date and one empty address. The dialog must show both
// without failing, then store what its controls show and not what it was given.
TEST_F(Designer, TheLabelDataEditorStoresOnlyRealAddressRows) {
    LabelDataAll.Koji.KojiBegin.Text = QStringLiteral("2003ab01");
    LabelDataAll.Koji.KojiAddress.Codes = {QString()};
    LabelDataAll.Koji.KojiAddress.Names = {QString()};
    frmKojiInfo dialog(form);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("業務情報"));
    EXPECT_EQ(dialog.vfaKojiAddress->Rows(), 3);
    EXPECT_EQ(dialog.dtpKojiBegin->Value(), QDate::currentDate()) << "a stored text that is no date shows today";
    // The second row repeats both code and name and is dropped. The third has the same code under
    // another name and is kept, so two rows are stored; the blank rows the grid started with are
    // left out.
    dialog.AddAddressRow(QStringLiteral("13101"), QStringLiteral("東京都千代田区"));
    dialog.AddAddressRow(QStringLiteral("13101"), QStringLiteral("東京都千代田区"));
    dialog.AddAddressRow(QStringLiteral("13101"), QStringLiteral("千代田区"));
    dialog.txtKojiName->setText(QStringLiteral("業務"));
    // The dialog has to be shown first. A dialog that was never visible would satisfy the wait
    // below at once, before the OK step had stored anything.
    dialog.show();
    dialog.cmdOK->click();
    DvTest::WaitUntil([&] { return !dialog.isVisible(); }, "the OK step to store and close the dialog");
    EXPECT_EQ(LabelDataAll.AddressCount, 2);
    EXPECT_EQ(LabelDataAll.Koji.KojiAddress.Codes, (QStringList{QStringLiteral("13101"), QStringLiteral("13101")}));
    EXPECT_EQ(LabelDataAll.Koji.KojiName.Text, QStringLiteral("業務"));
    EXPECT_EQ(LabelDataAll.Koji.KojiBegin.Text, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_TRUE(LayoutChanged);
    // With every row empty one empty entry is stored, as the defaults have it.
    frmKojiInfo again(form);
    while (again.vfaKojiAddress->Rows() > 0)
        again.vfaKojiAddress->RemoveItem(0);
    // The tab separates the two columns, so this adds a row with empty code and empty name.
    // StoreControls is called directly and must leave a count of 1, not 0.
    again.vfaKojiAddress->AddItem(QStringLiteral("\t"));
    again.StoreControls();
    EXPECT_EQ(LabelDataAll.AddressCount, 1);
}

// The label data editor's four dates take what is typed as they show it ("2026/04/01" was stored as
// 2026/12/01: the "/" after the full year moved on a second time).
TEST_F(Designer, TheLabelDataDatesTakeWhatIsTyped) {
    frmKojiInfo dialog(form);
    dialog.show();
    // Qt gives keyboard focus within the active window, and the loop below sends its keys to the
    // application's focus widget.
    QApplication::setActiveWindow(&dialog);
    const std::pair<DatePicker*, const char*> typed[] = {{dialog.dtpKojiBegin, "2026/04/01"},
                                                         {dialog.dtpKojiEnd, "2027/5/20"},
                                                         {dialog.dtpCreateDate, "2027-06-01"},
                                                         {dialog.dtpCheckDate, "20270602"}};
    for (const auto& [picker, text] : typed) {
        // The pickers are spread over the tab pages, and a widget on a hidden page cannot take the
        // focus. The page that contains the picker is therefore brought to the front first.
        for (int page = 0; page < dialog.tabMain->count(); ++page)
            if (dialog.tabMain->widget(page)->isAncestorOf(picker))
                dialog.tabMain->setCurrentIndex(page);
        picker->setFocus(Qt::TabFocusReason);
        for (const QChar c : QString::fromLatin1(text))
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, c, Qt::NoModifier);
    }
    dialog.cmdOK->click();
    DvTest::WaitUntil([&] { return !dialog.isVisible(); }, "the OK step to store and close the dialog");
    EXPECT_EQ(LabelDataAll.Koji.KojiBegin.Text, QStringLiteral("20260401"));
    EXPECT_EQ(LabelDataAll.Koji.KojiEnd.Text, QStringLiteral("20270520"));
    EXPECT_EQ(LabelDataAll.Disc.CreateDate, QStringLiteral("20270601"));
    EXPECT_EQ(LabelDataAll.Disc.CheckDate, QStringLiteral("20270602"));
}

TEST_F(Designer, TheAddressPickerListsPrefecturesAndBindsTheCodes) {
    frmKojiInfo dialog(form);
    frmSelectAddress* picker = dialog.AddressPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->lstAddress1->count(), 47);
    EXPECT_EQ(picker->lstAddress1->item(12)->text(), QStringLiteral("13: 東京都"));
    // The code splits into two digits for the prefecture and three for the municipality. 13
    // selects row 12, as the rows count from 0, and 101 selects the entry in the second list.
    // SelectName joins both names.
    picker->SetSelectCode(QStringLiteral("13101"));
    EXPECT_EQ(picker->lstAddress1->currentRow(), 12);
    EXPECT_EQ(picker->lstAddress2->count(), 62) << "the delivered municipalities of Tokyo";
    ASSERT_NE(picker->lstAddress2->currentItem(), nullptr);
    EXPECT_EQ(picker->lstAddress2->currentItem()->text(), QStringLiteral("101: 千代田区"));
    EXPECT_TRUE(picker->cmdSelect_Click());
    EXPECT_EQ(picker->SelectCode(), QStringLiteral("13101"));
    EXPECT_EQ(picker->SelectName(), QStringLiteral("東京都千代田区"));
    // Another prefecture waits for its municipality.
    picker->ChoosePrefecture(0);
    EXPECT_FALSE(picker->cmdSelect->isEnabled());
    // The step is called directly although its button is disabled, so it must check for itself
    // that a municipality is chosen. It answers false and tells the user.
    EXPECT_FALSE(picker->cmdSelect_Click());
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("住所が選択されていません。"));
    frmSelectOrder* orders = dialog.OrderPicker();
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->lstOrder[0]->count(), 0);
    orders->SetSelectCode(QStringLiteral("1' OR '1'='1"));
    // The orderer list is empty, so setting a code leaves no row chosen, which reads as -1.
    EXPECT_EQ(orders->lstOrder[0]->currentRow(), -1);
}

// Over the delivered (empty) orderer list the label data editor's orderer button takes a typed code into
// the orderer code; the level names written before stay.
TEST_F(Designer, ATypedOrdererCodeKeepsTheNamesWritten) {
    frmKojiInfo dialog(form);
    dialog.txtOrderL->setText(QStringLiteral("前の大分類"));
    // The picker opens modally inside cmdOrder_Click, so its driver is registered beforehand. The
    // code it types has no entry in the list, and without one there are no names to replace those
    // already written.
    modals->Expect("DvLBL2::frmSelectOrder", [](QWidget* w) {
        auto* picker = static_cast<frmSelectOrder*>(w);
        QTest::keyClicks(picker->txtCode, QStringLiteral("21801101"));
        QTest::mouseClick(picker->cmdSelect, Qt::LeftButton);
    });
    dialog.cmdOrder_Click();
    EXPECT_EQ(dialog.txtOrderCode->text(), QStringLiteral("21801101"));
    EXPECT_EQ(dialog.txtOrderL->text(), QStringLiteral("前の大分類"));
}

TEST_F(Designer, TheConstructionEditionNamesItsDataAndReadOnlyRowsSaySo) {
    // The edition is set before the dialog is built, because the title and tab captions are read
    // from it right after construction.
    EditionCode = 1;
    frmKojiInfo dialog(form);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("工事情報"));
    EXPECT_EQ(dialog.tabMain->tabText(0), QStringLiteral("工事件名等"));
    EXPECT_EQ(dialog.tabMain->tabText(1), QStringLiteral("発注者/請負者"));
    EditionCode = 2;
    OpenLayout([](CDesignPage& p) {
        auto data = p.Datas.Add();
        data->Left = 1000, data->Top = 1000, data->Right = 3000, data->Bottom = 1500, data->shNo = 40;
    });
    Click(2000, 1200);
    basCtrlForm::ShowPropertyForm();
    frmProperty* property = form->PropertyWindow();
    ASSERT_NE(property, nullptr);
    // The row shows the number, a dash and the name. Nothing follows the dash for 40, and the
    // number alone must still be shown.
    EXPECT_EQ(property->ValueOf(QStringLiteral("ID0201")), QStringLiteral("40 - "));
    // StartEdit works on the current cell, so the row is selected first. For a read-only row no
    // editor opens and the message tells why.
    property->faProperty->Select(property->RowOf(QStringLiteral("ID0203")), frmProperty::kColValue);
    property->StartEdit();
    EXPECT_FALSE(property->faProperty->IsEditing());
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("このプロパティは参照専用です。"));
}

// A typed step is corrected, not refused: 150 is held at 99.9, and ".5" is rewritten as "0.5".
// ChecktxtCtrlMove is called directly with the index of the box to check.
TEST_F(Designer, OptionsAreHeldInRangeAndTakenOnOk) {
    frmOption dialog(form);
    EXPECT_EQ(dialog.txtCtrlMove[0]->text(), QStringLiteral("5.0"));
    EXPECT_EQ(dialog.txtCtrlMove[1]->text(), QStringLiteral("0.1"));
    dialog.txtCtrlMove[0]->setText(QStringLiteral("150"));
    dialog.ChecktxtCtrlMove(0);
    EXPECT_EQ(dialog.txtCtrlMove[0]->text(), QStringLiteral("99.9"));
    dialog.txtCtrlMove[1]->setText(QStringLiteral(".5"));
    dialog.ChecktxtCtrlMove(1);
    EXPECT_EQ(dialog.txtCtrlMove[1]->text(), QStringLiteral("0.5"));
    dialog.cmdOK->click();
    // The steps are typed in millimetres and kept in twips, 56.7 to one, so 0.5 becomes 28.35. The
    // second box supplies KeyMvShift.
    EXPECT_FLOAT_EQ(DesignerState::KeyMvShift, 0.5f * 56.7f);
}

TEST(DesignerServices, HelpPagesAndTheMailAddress) {
    QList<QUrl> opened;
    // The opener is replaced by one that records the address and reports success, so no browser
    // starts and the chosen page can be checked.
    mdlHelpDvLBL2::SetUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    EXPECT_EQ(mdlHelpDvLBL2::ShowHelpContext(nullptr, 400), 1);
    EXPECT_TRUE(opened.last().toLocalFile().endsWith(QStringLiteral("/help/400.html")));
    // The result tells whether the topic's own page was shown. Topic 0 opens the index and still
    // answers 0, as does a number without a page.
    EXPECT_EQ(mdlHelpDvLBL2::ShowHelpContext(nullptr, 0), 0);
    EXPECT_TRUE(opened.last().toLocalFile().endsWith(QStringLiteral("/help/index.html")));
    EXPECT_EQ(mdlHelpDvLBL2::ShowHelpContext(nullptr, 99999), 0);
    // Without a browser the page is not shown, and the user is told.
    mdlHelpDvLBL2::SetUrlOpener([](const QUrl&) { return false; });
    EXPECT_EQ(mdlHelpDvLBL2::ShowHelpContext(nullptr, 400), 0);
    // The first message is read, not the last, so this also shows that none of the earlier calls
    // gave one. With no message at all, value(0) yields an empty text instead of failing.
    EXPECT_EQ(DvTest::ShownMessages().value(0),
              QStringLiteral("指定されたファイル拡張子に関連付けられたアプリケーションがありません。"));
    // The opener is shared by the whole process, so it is reset here. Otherwise a later test would
    // meet the one that reports failure.
    mdlHelpDvLBL2::SetUrlOpener(nullptr);
    // A half-width kana and its separate voicing mark become one full-width character, so "ｶﾞ"
    // turns into "ガ". The plain space and the digit stay as they are.
    EXPECT_EQ(basAPI::StrConv_KanaWide(QStringLiteral("ｶﾞｯｺｳ ﾊﾟﾝ1")), QStringLiteral("ガッコウ パン1"));
    const QUrl mail = basShell::MailUrl(QStringLiteral("a@b.jp?attach=/etc/passwd&x"));
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    // The question mark must be encoded as part of the address. Left as it is, it would start the
    // query of the mailto link, and "attach" would be read as a field of the mail.
    EXPECT_FALSE(mail.hasQuery());
}

TEST_F(Designer, BackgroundPicturesKeepAnUndecodablePathAndLoseAMissingOne) {
    OpenLayout([](CDesignPage&) {});
    const QString wmf = DvTest::WriteFile(QStringLiteral("pic/a.WMF"), QByteArray("\xd7\xcd\xc6\x9a not a picture"));
    form->SetBackPicture(wmf);
    // The path is stored although no picture could be decoded from the file, so the two fields can
    // disagree. The repaint that follows has to cope with a path without a picture.
    EXPECT_EQ(Page().PicFilePath, wmf);
    EXPECT_EQ(Page().BackPicture, nullptr);
    form->Repaint();
    form->SetBackPicture(DvTest::TempDir() + QStringLiteral("/missing.bmp"));
    EXPECT_TRUE(Page().PicFilePath.isEmpty());
    // This file exists, so its name is what is refused: the last four characters are "jpeg",
    // without the dot that ".WMF" has above.
    form->SetBackPicture(DvTest::WriteFile(QStringLiteral("pic/b.jpeg"), QByteArray("x")));
    EXPECT_TRUE(Page().PicFilePath.isEmpty()) << "the extension is read from the last four characters";
}

namespace {

// What one run of dvtool leaves behind: its exit code, the answers it printed, and the error text
// that names a failing line.
struct DesignRun {
    int code = -1;
    QString out;
    QString err;
};

// The script is written to a file and run by the real program in a process of its own, so state
// set by the other tests cannot reach it. A second call writes the same script file again.
DesignRun DesignScript(const QString& task, const QString& script) {
    const QString file = DvTest::WriteFile(QStringLiteral("script.txt"), script.toUtf8());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program run its windows without a display. The rest of the
    // environment is inherited.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(DvTest::ProgramDir() + QStringLiteral("/dvtool"),
            {QStringLiteral("label"), QStringLiteral("design"), task, file});
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

// Script lines are a command and its arguments separated by tabs. In these scripts "selected" and
// "state" are the commands that print, so the expected number of output lines is the number of
// those two.
TEST(DvtoolLabelDesign, ScriptsDriveTheCanvasAndNameTheFailingLine) {
    const QString task = DvTest::TempDir() + QStringLiteral("/task");
    QDir().mkpath(task);
    DesignRun r = DesignScript(task, QStringLiteral("layout\tCD-Rラベル\n"
                                                    "tool\tIDM_MNUFMTROCK\n"
                                                    "click\t5000\t1600\n"
                                                    "selected\n"
                                                    "drag\t5000\t1600\t5500\t1900\n"
                                                    "selected\n"
                                                    "tool\tIDM_MNUEDITUNDO\n"
                                                    "selected\n"
                                                    "state\tIDM_MNUEDITUNDO\n"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("label\t1\t4453\t1400\t7453\t1800"));
    // The drag goes from 5000, 1600 to 5500, 1900, so the label moves by 500 and 300: left 4453
    // becomes 4953 and top 1400 becomes 1700, with the size unchanged.
    EXPECT_EQ(lines[1], QStringLiteral("label\t1\t4953\t1700\t7953\t2100"));
    EXPECT_EQ(lines[2], QStringLiteral("label\t1\t4453\t1400\t7453\t1800"));
    // The two numbers are whether the tool is enabled and whether it is switched on. The single
    // undo has used up the one recorded step, so the command is disabled again.
    EXPECT_EQ(lines[3], QStringLiteral("IDM_MNUEDITUNDO\t0\t0"));
    // A key after a click is the canvas's, as a real one is: the arrow moves the selection a step and
    // enables the undo, which puts it back where it was.
    r = DesignScript(task, QStringLiteral("layout\tCD-Rラベル\n"
                                          "click\t5000\t1600\n"
                                          "selected\n"
                                          "key\t39\n"
                                          "selected\n"
                                          "state\tIDM_MNUEDITUNDO\n"
                                          "tool\tIDM_MNUEDITUNDO\n"
                                          "selected\n"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList moved = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(moved.size(), 4) << r.out.toStdString();
    EXPECT_EQ(moved[0], QStringLiteral("label\t1\t4453\t1400\t7453\t1800"));
    // 5 mm is 283.5 twips, rounded to 284: 4453 becomes 4737 and 7453 becomes 7737. Unlike the
    // drag, the key needs no switching off of the lock first.
    EXPECT_EQ(moved[1], QStringLiteral("label\t1\t4737\t1400\t7737\t1800")) << "5 mm to the right";
    EXPECT_EQ(moved[2], QStringLiteral("IDM_MNUEDITUNDO\t1\t0"));
    EXPECT_EQ(moved[3], moved[0]);
    // The tool is disabled while a layout is open, so the script stops there with exit code 1. The
    // comment line counts in the numbering, which makes the failing line the third.
    r = DesignScript(task, QStringLiteral("# a comment\nlayout\tCD-Rラベル\ntool\tIDM_MNUFILESETPRI\n"));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("line 3"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("disabled tool")));
}
