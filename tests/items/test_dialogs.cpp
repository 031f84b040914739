// The drawing list dialogs and their record dialogs, driven as the user drives them: rows added,
// edited, moved and deleted, the list saved, and a failed save keeping the dialog open.
#include "tests/items/ItemsTestEnv.h"

#include "main/items/ItemHost.h"
#include "main/items/frmDrawAddedZumenType.h"
#include "main/items/DrawCoordinateDialogs.h"
#include "main/items/frmDrawLayers.h"
#include "main/items/frmDrawTargetKoshus.h"
#include "main/items/frmEditDrawFolders.h"
#include "main/items/frmEditFileProperty.h"
#include "main/items/OrgFileInfoReportDialogs.h"
#include "main/items/mdlRuleReport.h"
#include "main/items/mdlRuleReportFiles.h"
#include "common/CString.h"
#include "main/items/frmSetColTitle.h"
#include "common/basFileTime.h"
#include "main/items/mdlRuleDrawing.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/MsgBox.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {
// Runs the record dialogs through a function instead of a modal loop.
class ScriptHost : public IItemHost {
public:
    // An empty function makes RunDialog return at once. A driver stays in place until the next one
    // is assigned, so each test sets it before the press that opens a record dialog.
    std::function<void(QDialog*)> driver;
    QWidget* OwnerWindow() override { return nullptr; }
    void SetDBWatchEnabled(bool) override {}
    long ShowContextHelp(QWidget*, long) override { return 0; }
    long OpenWithLinkedApp(const QString&, QWidget*, const QString&, const QString&, bool) override { return 0; }
    // The call is synchronous and does not show the dialog. The driver itself must press OK or
    // Cancel, and the calling code then reads whatever state the driver left behind.
    void RunDialog(QDialog* dialog) override {
        if (driver)
            driver(dialog);
    }
};

// Fixture for tests that press buttons which open further dialogs. The host is registered for the
// length of one test, so those nested dialogs run through the test's driver instead of waiting for
// a user.
class DialogTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        ItemHost::SetHost(&host);
    }
    void TearDown() override {
        // ItemHost keeps a plain pointer to the member below, so it is cleared before the fixture
        // object, and the host with it, is destroyed.
        ItemHost::SetHost(nullptr);
        ItemsTest::TearDown();
    }
    ScriptHost host;
};

// ASSERT_TRUE needs a function returning void and leaves only this helper. After a failed
// statement the calling test carries on, with the failure recorded. The params fill the question
// marks in order.
void exec(const QString& sql, const QVariantList& params = {}) {
    ASSERT_TRUE(mdlDBAccess::GetTaskDatabase().Execute(sql, params)) << sql.toStdString();
}
}  // namespace

// Saving replaces the rows of one drawing and numbers them after the highest LayerID in the whole
// table. Drawing 2 holds ID 7, so the three rows of drawing 1 become 8, 9 and 10, and its old ID 3
// is not used again.
TEST_F(DialogTest, LayerListIsRewrittenWithFreshIds) {
    mdlRuleDrawing::AddNewItem(nullptr, nullptr, QString(), QString());
    mdlRuleDrawing::AddNewItem(nullptr, nullptr, QString(), QString());
    exec(QStringLiteral(
        "INSERT INTO tDRAWING_LAYER (LayerID, LinkID, LayerName, LayerNote, vno) VALUES (7, 2, 'D-X', 'x', 1)"));
    // The name has four parts, while the record dialog keeps three. Opening the row and pressing
    // OK is enough to shorten it to D-BGD-LINE.
    exec(QStringLiteral("INSERT INTO tDRAWING_LAYER (LayerID, LinkID, LayerName, LayerNote, vno) VALUES (3, 1, "
                        "'D-BGD-LINE-X1', 'old', 1)"));
    frmDrawLayers dialog;
    dialog.SetFolderType(0);
    dialog.SetLinkID(1);
    // The row of drawing 2 must not be listed, because the list holds the layers of the linked
    // drawing alone.
    ASSERT_EQ(dialog.lvwList->ItemCount(), 1);
    dialog.lvwList->SetSelectedItem(dialog.lvwList->Item(1));
    host.driver = [](QDialog* d) {
        auto* layer = static_cast<frmDrawLayer*>(d);
        EXPECT_EQ(layer->cboConstituent->currentText(), QStringLiteral("LINE"));  // the fourth part is lost
        layer->PressOK();
    };
    dialog.PressEdit();
    for (const char* name : {"", "S-TTL"}) {
        host.driver = [name](QDialog* d) {
            auto* layer = static_cast<frmDrawLayer*>(d);
            layer->SetLayerName(QString::fromUtf8(name));
            // With the first part left empty, the object part still gets its leading hyphen, which
            // gives the name -BGD. The object is typed after SetLayerName so that setting the name
            // cannot overwrite it.
            if (*name == 0)
                layer->cboObject->setEditText(QStringLiteral("BGD"));
            layer->SetLayerNote(QStringLiteral("概要"));
            layer->LeaveFields();
            EXPECT_TRUE(layer->PressOK());
        };
        dialog.PressAdd();
    }
    // The row added last is the selected one, so no selection is needed before moving it. IDs
    // follow the final position: S-TTL was added after -BGD but is stored as 9, ahead of 10.
    dialog.PressUp();  // S-TTL before -BGD
    ASSERT_TRUE(dialog.PressOK());
    EXPECT_TRUE(dialog.Edit());
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT LayerID, LayerName, LayerNote, vno FROM tDRAWING_LAYER WHERE LinkID=1 ORDER BY vno")),
              (QStringList{QStringLiteral("8|D-BGD-LINE|old|1"), QStringLiteral("9|S-TTL|概要|2"),
                           QStringLiteral("10|-BGD|概要|3")}));
    // Three layers give two line breaks, so the text has no break after the last layer.
    EXPECT_EQ(mdlRuleDrawing::GetLayerText(0, 1).count(QStringLiteral("\r\n")), 2);
}

TEST_F(DialogTest, ListSaveFailureKeepsTheDialogOpen) {
    frmDrawLayers dialog;
    dialog.SetLinkID(1);
    // Closing the task after the dialog is set up takes the database away, so the save is the step
    // that fails.
    mdlDBAccess::CloseTask();
    // The log is emptied here so that the count below covers just the messages raised by PressOK.
    MsgBox::ClearLog();
    EXPECT_FALSE(dialog.PressOK());
    EXPECT_FALSE(dialog.Edit());
    EXPECT_EQ(MsgBox::Log().size(), 1);
}

// Follows angles and plane coordinates from the entry boxes through the list row to the table.
// Angles are stored as three digits of degrees and two each of minutes and seconds, with a minus
// sign in front when negative: -35, 30, 15 becomes -0353015.
TEST_F(DialogTest, CoordinatesAreStoredInTheAngleForm) {
    mdlRuleDrawing::AddNewItem(nullptr, nullptr, QString(), QString());
    frmDrawCoordinateBLs bl;
    bl.SetLinkID(1);
    host.driver = [](QDialog* d) {
        auto* point = static_cast<frmDrawCoordinateBL*>(d);
        point->txtBDegrees->setText(QStringLiteral("-35"));
        point->txtBMinutes->setText(QStringLiteral("30"));
        point->txtBSeconds->setText(QStringLiteral("15"));
        point->txtLDegrees->setText(QStringLiteral("139"));
        // Minutes of 61 are over the limit and come back as 60. The seconds box is left empty and
        // counts as 00, so the longitude is stored as 1396000.
        point->txtLMinutes->setText(QStringLiteral("61"));
        point->LeaveFields();
        EXPECT_TRUE(point->PressOK());
    };
    bl.PressAdd();
    EXPECT_EQ(bl.RowTexts(bl.lvwList->Item(1)),
              (QStringList{QStringLiteral("-35度30分15秒"), QStringLiteral("139度60分00秒")}));
    ASSERT_TRUE(bl.PressOK());
    EXPECT_EQ(Rows(QStringLiteral("SELECT Latitude, Longitude, vno FROM tDRAWING_COORDINATEBL")),
              QStringList{QStringLiteral("-0353015|1396000|1")});
    // Editing fills the boxes back from the stored form.
    frmDrawCoordinateBLs again;
    again.SetLinkID(1);
    again.lvwList->SetSelectedItem(again.lvwList->Item(1));
    // The earlier driver would type the point again, so it is replaced before PressEdit. This one
    // reads the boxes and cancels: the stored -0353015 must come back as -35 without the padding
    // zero, and be rebuilt in the same form.
    host.driver = [](QDialog* d) {
        auto* point = static_cast<frmDrawCoordinateBL*>(d);
        EXPECT_EQ(point->txtBDegrees->text(), QStringLiteral("-35"));
        EXPECT_EQ(point->CoordinateB(), QStringLiteral("-0353015"));
        point->cmdCancel->click();
    };
    again.PressEdit();

    frmDrawCoordinateXYs xy;
    xy.SetLinkID(1);
    host.driver = [](QDialog* d) {
        auto* point = static_cast<frmDrawCoordinateXY*>(d);
        point->SetZoneNo(QStringLiteral("1"));
        point->SetCoordinateX(QStringLiteral("12345.6789"));
        // An empty Y keeps OK disabled. Once Y is given, PressOK accepts the point without another
        // LeaveFields.
        point->SetCoordinateY(QString());
        point->LeaveFields();
        EXPECT_FALSE(point->cmdOK->isEnabled());
        point->SetCoordinateY(QStringLiteral("-0.50"));
        EXPECT_TRUE(point->PressOK());
    };
    xy.PressAdd();
    ASSERT_TRUE(xy.PressOK());
    // The zone is padded to two digits, X is rounded to three decimals and Y loses its trailing
    // zero.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ZoneNo, X, Y FROM tDRAWING_COORDINATEXY")),
              QStringList{QStringLiteral("01|12345.679|-0.5")});
    // Covers a fraction made of zeros, which goes together with its point, a lone minus sign,
    // which counts as zero, and a fourth decimal, which is rounded.
    for (auto [in, out] : {std::pair{"100.000", "100"}, std::pair{"-", "0"}, std::pair{"12345.6789", "12345.679"}})
        EXPECT_EQ(frmDrawCoordinateXY::CnvCoordinate(QString::fromUtf8(in)), QString::fromUtf8(out));
}

TEST_F(DialogTest, SubFoldersRefuseDuplicatesAndStoreByPosition) {
    frmEditDrawFolders dialog;
    // The third name repeats the first. Its PressOK is refused and the driver simply returns, so
    // the dialog ends without being accepted and no row is added. The result is not asserted
    // because it differs between the passes.
    for (const char* name : {"SUB1", "SUB2", "SUB1"}) {
        host.driver = [name](QDialog* d) {
            auto* folder = static_cast<frmEditDrawFolder*>(d);
            folder->SetSubFolderName(QString::fromUtf8(name));
            folder->SetSubFolderNote(QStringLiteral("説明"));
            folder->PressOK();
        };
        dialog.PressAdd();
    }
    EXPECT_EQ(dialog.lvwList->ItemCount(), 2);
    EXPECT_TRUE(MsgBox::Log().last().Prompt.contains(QStringLiteral("フォルダ名には重複しない内容")));
    // SUB2 is still selected after the refused add, so it moves above SUB1. The IDs are then given
    // by position: SUB2 gets 1 although it was entered second.
    dialog.PressUp();
    ASSERT_TRUE(dialog.PressOK());
    EXPECT_EQ(Rows(QStringLiteral("SELECT SubFolderID, SubFolderName, vno FROM tDRAWING_FOLDER ORDER BY vno")),
              (QStringList{QStringLiteral("1|SUB2|1"), QStringLiteral("2|SUB1|2")}));
    // The combo lists are read from the database on this call, so it has to follow the save. The
    // result starts with a blank choice, and the names come in saved order.
    mdlRuleDrawing::LoadComboLists();
    EXPECT_EQ(mdlRuleDrawing::SubFolderList(), QStringLiteral(" |SUB2|SUB1"));
}

// Added kinds are numbered by position from 100, and drawings refer to them by that number. Moving
// or deleting a kind therefore has to rewrite TargetKosyu in the drawings, while built-in kinds
// such as 012 stay as they are.
TEST_F(DialogTest, TargetKindsPreselectRenumberAndPick) {
    for (int i = 1; i <= 3; ++i)
        mdlRuleDrawing::AddNewItem(nullptr, nullptr, QString(), QString());
    exec(QStringLiteral("INSERT INTO tDRAWING_KOSYU (AddKosyuID, AddKosyuValue, AddKosyuNote, vno) VALUES "
                        "(100, '100', 'A', 1), (101, '101', 'B', 2), (102, '102', 'C', 3)"));
    exec(QStringLiteral("UPDATE tDRAWING SET TargetKosyu='102' WHERE zumenid=1"));
    exec(QStringLiteral("UPDATE tDRAWING SET TargetKosyu='100' WHERE zumenid=2"));
    exec(QStringLiteral("UPDATE tDRAWING SET TargetKosyu='012' WHERE zumenid=3"));
    frmDrawTargetKoshus dialog;
    // A built-in number selects the first option and its row in the default list. An added number,
    // as in the next call, selects the second option and its row in the added list.
    dialog.SetKoshuNumber(QStringLiteral("012"));
    EXPECT_TRUE(dialog.optList[0]->isChecked());
    EXPECT_EQ(dialog.lvwDefault->SelectedItem()->Index(), 12);
    dialog.SetKoshuNumber(QStringLiteral("102"));
    EXPECT_TRUE(dialog.optList[1]->isChecked());
    dialog.PressUp();
    dialog.PressUp();  // C first
    host.driver = [](QDialog* d) {
        auto* kind = static_cast<frmDrawTargetKoshu*>(d);
        kind->SetKoshuSummary(QStringLiteral(" A "));  // a duplicate once trimmed
        EXPECT_FALSE(kind->PressOK());
        kind->SetKoshuSummary(QStringLiteral("D"));
        EXPECT_TRUE(kind->PressOK());
    };
    dialog.PressAdd();
    ASSERT_TRUE(dialog.PressOK());
    EXPECT_EQ(dialog.KoshuNumber(), QStringLiteral("103"));  // the added row is selected
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT AddKosyuID, AddKosyuValue, AddKosyuNote, vno FROM tDRAWING_KOSYU ORDER BY vno")),
        (QStringList{QStringLiteral("100|100|C|1"), QStringLiteral("101|101|A|2"), QStringLiteral("102|102|B|3"),
                     QStringLiteral("103|103|D|4")}));
    // Both moves must start from the old numbers: C goes from 102 to 100 and A from 100 to 101.
    // Applied one after the other to the same column, drawing 1 would go on from 100 to 101.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TargetKosyu FROM tDRAWING ORDER BY zumenid")),
              (QStringList{QStringLiteral("100"), QStringLiteral("101"), QStringLiteral("012")}));

    // A deleted added kind leaves its drawings without a kind.
    frmDrawTargetKoshus maintain;
    maintain.SetEditMode(1);
    // Row 1 is C, number 100, which drawing 1 uses. With it gone A moves from 101 to 100, so
    // drawing 2 follows while drawing 1 ends up empty.
    maintain.lvwList->SetSelectedItem(maintain.lvwList->Item(1));
    maintain.PressDelete();
    maintain.lvwList->SetSelectedItem(maintain.lvwList->Item(1));
    ASSERT_TRUE(maintain.PressOK());
    EXPECT_EQ(Rows(QStringLiteral("SELECT TargetKosyu FROM tDRAWING ORDER BY zumenid")),
              (QStringList{QString(), QStringLiteral("100"), QStringLiteral("012")}));

    UseStandards(5, 6);
    frmDrawTargetKoshus telecom;
    // The count is read with no setter called first, so the dialog has to be constructed after the
    // standards are switched.
    EXPECT_EQ(telecom.lvwDefault->ItemCount(), 25);
}

TEST_F(DialogTest, AddedDrawingTypeTakesTwoCharacters) {
    frmDrawAddedZumenType dialog;
    // With no cell text the mark is taken from the third and fourth characters of the delivery
    // name, here PL.
    dialog.PresetFromCell(QString(), QStringLiteral("D0PL001Z.P21"));
    EXPECT_EQ(dialog.AddedZumenTypeMark(), QStringLiteral("PL"));
    // Cell text holds the two-character mark, two blanks and then the summary.
    dialog.PresetFromCell(QStringLiteral("XY  説明"), QString());
    EXPECT_EQ(dialog.AddedZumenTypeSummary(), QStringLiteral("説明"));
    dialog.SetAddedZumenTypeMark(QStringLiteral("A"));
    // A single character is padded with a blank, which keeps the mark two characters wide.
    EXPECT_EQ(dialog.AddedZumenTypeMark(), QStringLiteral("A "));
    dialog.SetAddedZumenTypeSummary(QStringLiteral("  "));
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    EXPECT_TRUE(dialog.PressOK());
    EXPECT_TRUE(dialog.Edit());
}

TEST_F(DialogTest, FilePropertiesShowSizesAndLockCreation) {
    // The size is deliberately no multiple of 1024: 1212018 / 1024 is about 1183.6, shown as 1,184
    // KB beside the exact byte count.
    const QString path = DvTest::WriteFile(QStringLiteral("p/big.bin"), QByteArray(1212018, 'x'));
    frmEditFileProperty dialog;
    dialog.SetFileName(path);
    EXPECT_EQ(dialog.txtFileSize->text(), QStringLiteral("1,184 KB (1,212,018 バイト)"));
    EXPECT_FALSE(dialog.chkChange(0)->isEnabled());
    // The first index picks the time, with 2 being the access time as the last check shows. The
    // second picks the part: 0 year, 1 month, 2 day.
    dialog.chkChange(2)->setChecked(true);
    dialog.Field(2, 1)->setText(QStringLiteral("13"));
    EXPECT_FALSE(dialog.ValidateField(2, 1));
    dialog.Field(2, 0)->setText(QStringLiteral("2004"));
    dialog.ValidateField(2, 0);
    dialog.Field(2, 1)->setText(QStringLiteral("2"));
    dialog.ValidateField(2, 1);
    // February 2004 has 29 days, so day 31 is two days too many and the stored date rolls over to
    // 2 March.
    dialog.Field(2, 2)->setText(QStringLiteral("31"));
    dialog.ValidateField(2, 2);
    dialog.cmdOK->click();
    EXPECT_TRUE(dialog.Edit());
    QDateTime created, accessed, written;
    basFileTime::GetFileTimes(path, created, accessed, written);
    EXPECT_EQ(accessed.date(), QDate(2004, 3, 2));
}

// The titles come from row 2 of the grid, and the first three columns are left out. Eight columns
// therefore give the five titles T3 to T7.
TEST_F(DialogTest, ColumnTitlesAreListedRenamedAndReturned) {
    FlexGrid data;
    data.SetRows(5);
    data.SetCols(8);
    for (int col = 0; col < 8; ++col)
        data.SetTextMatrix(2, col, QStringLiteral("T%1").arg(col));
    frmSetColTitle dialog;
    dialog.InitTrv(&data);
    ASSERT_EQ(dialog.Titles(), (QStringList{QStringLiteral("T3"), QStringLiteral("T4"), QStringLiteral("T5"),
                                            QStringLiteral("T6"), QStringLiteral("T7")}));
    TreeNode* first = dialog.tvwList->FirstRoot();
    EXPECT_FALSE(dialog.RenameNode(first, QStringLiteral("T5")));  // another column's title
    EXPECT_FALSE(dialog.RenameNode(first, QStringLiteral("T3")));  // its own
    EXPECT_FALSE(dialog.RenameNode(first, QString()));
    EXPECT_TRUE(dialog.RenameNode(first, QStringLiteral("t5")));  // the comparison is exact
    QStringList returned;
    // A function connected without a context object runs inside the emit, so the list is already
    // filled when PressOK returns.
    QObject::connect(&dialog, &frmSetColTitle::Click, [&returned](const QStringList& t) { returned = t; });
    dialog.PressOK();
    EXPECT_EQ(returned.first(), QStringLiteral("t5"));
    // Three columns are just the ones left out, so there is no title to rename and the edit button
    // is disabled.
    FlexGrid narrow;
    narrow.SetCols(3);
    dialog.InitTrv(&narrow);
    EXPECT_FALSE(dialog.cmdEdit->isEnabled());
}

TEST_F(DialogTest, OriginalFileInformationIsEditedThroughItsDialog) {
    mdlRuleReport::AddNewItem(nullptr, nullptr, QStringLiteral("R"), QString());
    CString sources;
    sources.Add(DvTest::WriteFile(QStringLiteral("src/o.doc"), "o"));
    ASSERT_EQ(mdlRuleReportFiles::RegisterItemFile(1, sources, files.get()), 1);
    // The standards in force decide which dialog class is opened, and the cast checks that choice.
    // A failed ASSERT_NE leaves the lambda alone, not the test.
    host.driver = [](QDialog* d) {
        auto* dialog = dynamic_cast<frmEditOrgFileInfoReport2*>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->txtFileTitle->text(), QStringLiteral("o.doc"));
        dialog->cboFileTitleJP->setEditText(QStringLiteral("原稿"));
        dialog->cboSoftware->setEditText(QStringLiteral("Writer 2"));
        dialog->cmdOK->click();
    };
    // The result is 1 when the dialog was accepted and 0 when it was cancelled, as the second half
    // shows.
    EXPECT_EQ(mdlRuleReportFiles::EditFileInfo(1), 1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT FileNameJP, SoftwareName FROM tREPORT_ORGFILES")),
              QStringList{QStringLiteral("原稿|Writer 2")});
    // The 2001 editions show the software only; Cancel saves nothing.
    UseStandards(1, 5);
    host.driver = [](QDialog* d) {
        auto* dialog = dynamic_cast<frmEditOrgFileInfoReport1*>(d);
        ASSERT_NE(dialog, nullptr);
        dialog->cboSoftware->setEditText(QStringLiteral("X"));
        dialog->cmdCancel->click();
    };
    EXPECT_EQ(mdlRuleReportFiles::EditFileInfo(1), 0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT SoftwareName FROM tREPORT_ORGFILES")),
              QStringList{QStringLiteral("Writer 2")});
}

// The description frame of each record dialog holds every field's description whole: each field
// focused in turn, its description fits the label.
TEST_F(DialogTest, RecordDialogsShowEveryDescriptionWhole) {
    frmDrawTargetKoshu koshu;
    frmDrawLayer layer;
    frmDrawCoordinateBL latitude;
    frmDrawCoordinateXY plane;
    for (DrawRecordDialog* dialog : std::initializer_list<DrawRecordDialog*>{&koshu, &layer, &latitude, &plane}) {
        SCOPED_TRACE(dialog->metaObject()->className());
        // Children count as visible only once the dialog is shown, and the layout has to settle
        // before the label's width and height can be measured.
        dialog->show();
        QApplication::processEvents();
        QLabel* label = dialog->lblDescription;
        int seen = 0;
        for (QWidget* field : dialog->findChildren<QWidget*>()) {
            if (!field->isVisible() || !field->isEnabled() || field->focusPolicy() == Qt::NoFocus ||
                qobject_cast<QPushButton*>(field))
                continue;
            field->setFocus();
            // Lets the events caused by the focus change run before the description is read.
            QApplication::processEvents();
            if (label->text().isEmpty())
                continue;
            ++seen;
            // Compares the height the text needs when wrapped to the label's present width with
            // the height the label has.
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
        }
        // Without this count the test would pass even if no field had set a description.
        EXPECT_GT(seen, 0);
        dialog->hide();
    }
}
