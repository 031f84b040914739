// The cell button ("...") of every edit kind of the detail grid and of the geology data grid: clicked
// with the mouse in the open editor, its pop-up or dialog answered through its own widgets, then what
// the task stores and what the grid shows.
#include "tests/ui_walk/UiWalk.h"

#include "main/items/DrawCoordinateDialogs.h"
#include "main/items/InputPopup.h"
#include "main/items/frmDrawAddedZumenType.h"
#include "main/items/frmDrawFileName.h"
#include "main/items/frmDrawLayers.h"
#include "main/items/frmDrawTargetKoshus.h"
#include "main/mainwindow/NodeKeys.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PopupEditor.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace DvD20;
using namespace UiWalk;

namespace {

// The boxes of the open input pop-up filled in order, then its OK clicked.
void AnswerBoxes(const QStringList& values) {
    // The cast gives null both when no pop-up is open and when the open one is of another class,
    // so the assertion covers either. A failed ASSERT leaves this helper alone: Walk goes on and
    // waits for the pop-up to close.
    auto* popup = qobject_cast<InputPopup*>(OpenPopup());
    ASSERT_NE(popup, nullptr) << "no input pop-up opened";
    // Fewer values than boxes are accepted, and boxes past the last value are left as they stand;
    // more values than boxes would make Box(i) run past the end.
    ASSERT_LE(values.size(), popup->BoxCount());
    for (int i = 0; i < values.size(); ++i) {
        // A click before filling puts the focus in the box the value is meant for, so this path
        // does not depend on the pop-up moving on from a full box. TypeIntoBoxes is the one that
        // exercises that move.
        Click(popup->Box(i));
        Fill(popup->Box(i), values[i]);
    }
    Click(popup->cmdOK);
}

// Typed into the open input pop-up as a user types the value shown: from its first box, which has the
// focus with its text selected.
void TypeIntoBoxes(const QString& typed) {
    auto* popup = qobject_cast<InputPopup*>(OpenPopup());
    ASSERT_NE(popup, nullptr) << "no input pop-up opened";
    // Under a window manager the pop-up's window gets its activation, and the box its focus, when the
    // manager gives it, which on a loaded machine is a while after it shows; the box selects its text a
    // moment after its focus.
    ASSERT_TRUE(WaitUntilSelected(popup->Box(0)));
    // The whole string goes to the keyboard focus without naming a box, so the split into boxes is
    // the pop-up's own work. The pop-up is left open; the caller presses Return, after looking at
    // the boxes if it needs to.
    Type(typed);
}

// A modal record dialog of a drawing list: its fields filled, then OK; then the list's OK.
void AnswerList(QWidget* list, const std::function<void(QDialog*)>& fillRecord) {
    // Runs while the list dialog is itself modal, so the record dialog opened from it is a second
    // modal level. The class name in the message tells which dialog came up instead.
    auto* dialog = qobject_cast<DrawListDialog*>(list);
    ASSERT_NE(dialog, nullptr) << list->metaObject()->className();
    // The answer has to be in place before Add is clicked: the record dialog is modal, and nothing
    // after the click can be relied on to run until it closes. The callback keeps its own copy of
    // fillRecord.
    WhenModalOpens(
        [fillRecord](QWidget* record) {
            auto* d = qobject_cast<DrawRecordDialog*>(record);
            ASSERT_NE(d, nullptr) << record->metaObject()->className();
            fillRecord(d);
            Click(d->cmdOK);
            DvTest::WaitUntil([d] { return !d->isVisible(); }, "OK to take the record");
        },
        dialog);
    // Counted before Add, so that the wait looks for growth and not for a fixed number; a list
    // that already has records works too. OK on the list comes after the new row is seen, so the
    // record is in the list when it is accepted.
    const int rows = dialog->lvwList->ItemCount();
    Click(dialog->cmdAdd);
    DvTest::WaitUntil([&] { return dialog->lvwList->ItemCount() > rows; }, "the list to show the added record");
    Click(dialog->cmdOK);
}

// One row of the tables that Walk goes through. The node and document say where to go, the kind
// finds the cell, opens picks which of the two answers is used, and the query with stored and
// shown gives the expected result. It stays an aggregate so that the rows can be written as brace
// lists; a row that ends before grid means the detail grid.
struct Case {
    const char* name;
    const char* node;
    const char* document;  // "" for a node without a list
    // Unsigned because the kinds have the top bit set and do not fit a positive qint32. The grid
    // side works with qint32, hence the casts in ColumnOfKind and Walk.
    quint32 kind;
    // Popup: answers the pop-up after the click. Dialog: answers the modal dialog while it runs.
    // Nothing: the button runs its step at once (the file registration, answered by the file dialog).
    enum Opens {
        Popup,
        Dialog,
        Nothing
    } opens;
    // Must be set for a Popup case, since Walk calls it without a test and an empty std::function
    // throws. It runs after Walk has seen the pop-up open, so it may use OpenPopup() directly.
    std::function<void()> answerPopup;
    // Must be set for a Dialog case. It is handed to WhenModalOpens before the click and gets the
    // dialog as a plain widget, so each answer casts it to the class it expects and stops if that
    // fails.
    std::function<void(QWidget*)> answerDialog;
    // Has to yield a single value for the comparison with one string; where a cell fills several
    // columns, the query joins them with '|' so that a value in the wrong column shows up.
    const char* sql;
    // Functions and not plain strings, so that the date cases can capture the day worked out when
    // the test starts. Walk calls stored and shown more than once, so they must give the same
    // answer each time.
    std::function<QString()> stored;
    std::function<QString()> shown;
    // The detail grid saves each cell at once; the geology data grid holds its block in memory and
    // writes it when the grid is left.
    enum Grid {
        Detail,
        Geology
    } grid = Detail;
};

// The expected texts hold units and words outside Latin-1, such as "30.25 度", so they are read as
// UTF-8. The node and document keys are plain ASCII and go through fromLatin1.
QString Fixed(const char* text) { return QString::fromUtf8(text); }

}  // namespace

class CellButtonTest : public UiWalkTest {
protected:
    // Walk calls this twice: first to reach the cell, then to leave the grid and have it filled
    // again from what was stored.
    void Open(const Case& c) {
        ClickNode(QString::fromLatin1(c.node));
        // Tests the first character, so "" skips the list click, as for "brginfo1". The pointer
        // itself must not be null.
        if (*c.document)
            ClickDocument(QString::fromLatin1(c.document));
    }

    // Looks through one row past the fixed columns and gives the first column whose cell carries
    // the kind, or -1. Cells without a readable kind are skipped. The kind comes back signed, so
    // 0x80000001 is read as -2147483647 and is cast back before comparing.
    static int ColumnOfKind(FlexGrid* grid, int row, quint32 kind) {
        for (int col = grid->FixedCols(); col < grid->Cols(); ++col) {
            qint32 each = 0;
            if (NodeKeys::ReadEditKind(grid->CellData(row, col), &each) && static_cast<quint32>(each) == kind)
                return col;
        }
        return -1;
    }

    // Takes one case from the click to the stored value: open the place, open the editor, click
    // its button, answer what comes up, compare, then go there again and compare once more. A
    // failed ASSERT ends this case alone; the loop in the test goes on with the next, and the
    // trace names the case that failed.
    void Walk(const Case& c) {
        SCOPED_TRACE(c.name);
        Open(c);
        const bool geology = c.grid == Case::Geology;
        FlexGrid* grid = geology ? form->vfaBRGDataDetailView : form->vfaDetailView;
        ASSERT_TRUE(grid->isVisible());
        // The two grids are laid out the other way round. In the detail grid the kind picks the
        // row and the value sits in the first column past the fixed ones; in the geology grid the
        // row comes first and the kind picks the column. Both are looked up after Open, as the
        // rows depend on the node shown.
        const int row = geology ? GeologyDataRow() : RowOfKind(static_cast<qint32>(c.kind));
        ASSERT_GE(row, 0) << "no cell of that kind";
        const int col = geology ? ColumnOfKind(grid, row, c.kind) : grid->FixedCols();
        ASSERT_GE(col, 0) << "no column of that kind";
        DoubleClickCell(grid, row, col);
        // Set before the button is clicked, because a modal dialog runs its own event loop inside
        // the click: the answer has to be given from within that loop. A pop-up is not modal, so
        // it is answered after the click returns.
        if (c.opens == Case::Dialog)
            WhenModalOpens(c.answerDialog);
        ClickCellButton(grid);
        if (c.opens == Case::Popup) {
            // Keys go to the pop-up once it is the active window, which a window manager makes it late.
            DvTest::WaitUntil([] { return OpenPopup() && OpenPopup()->isActiveWindow(); },
                              "the button to open its pop-up, active");
            // Stops here if the wait ended without a pop-up; the date answers call findChild on
            // OpenPopup() without a test of their own.
            ASSERT_NE(OpenPopup(), nullptr) << "the button opened no pop-up";
            // The form remembers which cell the pop-up was opened for. This is checked while the
            // pop-up is still open, since the row goes back to -1 once the value has been handed
            // over.
            EXPECT_EQ(form->PopupTargetRow, row);
            EXPECT_EQ(form->PopupTargetCol, col);
            c.answerPopup();
            // Both conditions are needed: the window can be gone before the target row is reset,
            // and reading the grid in between could find the old text.
            DvTest::WaitUntil([this] { return !OpenPopup() && form->PopupTargetRow == -1; },
                              "the pop-up to close and hand its value to the cell");
            EXPECT_EQ(OpenPopup(), nullptr);
            EXPECT_EQ(form->PopupTargetRow, -1);
        }
        EXPECT_FALSE(grid->IsEditing());
        EXPECT_EQ(grid->TextMatrix(row, col), c.shown());
        if (!geology) {
            EXPECT_EQ(Stored(QString::fromUtf8(c.sql)), c.stored());
        }
        // Leaving the grid for the tree stores a block; the value read back by a fresh fill shows the same.
        Open(c);
        EXPECT_EQ(Stored(QString::fromUtf8(c.sql)), c.stored());
        // The row number dates from the first fill, so it is checked against the grid as filled
        // again before it is used to read a cell.
        ASSERT_GT(grid->Rows(), row);
        EXPECT_EQ(grid->TextMatrix(row, col), c.shown());
    }
};

// Drawings of the 2004 editions, survey places of the later survey edition, geology of the later
// edition: every kind whose editor those items use, and the calendar of the geology data grid (the
// only kind with a button there).
TEST_F(CellButtonTest, EveryKindOfTheLaterEditions) {
    // One task serves all the cases below, so their order counts: a cell walked twice opens the
    // second time on what the first case stored. The two longitude cases rely on different
    // decimals (.5000, then .2500) to show that the second value was really written.
    OpenTask(5, 2, 2);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    // Must exist before the registration case runs. Its name is what that case expects in the
    // cell, and the last check of the test looks for it in the task's DRAWING folder.
    const QString source = DvTest::WriteFile(QStringLiteral("in/plan.pdf"), "%PDF-1.4");
    // A decimal cell of the soil-test result list, answered with both parts.
    const auto resultDecimal = [](const char* name, quint32 kind, const char* part1, const char* part2, const char* sql,
                                  const char* stored, const char* shown) {
        return Case{name,
                    "boring_list_result",
                    "docbrglstany1",
                    kind,
                    Case::Popup,
                    [part1, part2] {
                        AnswerBoxes({QString::fromLatin1(part1), QString::fromLatin1(part2)});
                    },
                    {},
                    sql,
                    [stored] { return Fixed(stored); },
                    [shown] { return Fixed(shown); }};
    };
    const Case cases[] = {
        resultDecimal("1001 altitude", 0x80001001u, "123", "45", "SELECT Altitude FROM tBORING_ST_INFO WHERE id = 1",
                      "123.45", "123.45 m"),
        resultDecimal("1002 depth", 0x80001002u, "12", "34", "SELECT topdepth FROM tBORING_ST_INFO WHERE id = 1",
                      "12.34", "12.34 m"),
        resultDecimal("1004 grain size", 0x80001004u, "75", "123", "SELECT Grain6 FROM tBORING_ST_INFO WHERE id = 1",
                      "75.123", "75.123 mm"),
        resultDecimal("1006 angle", 0x80001006u, "30", "25", "SELECT Cut4 FROM tBORING_ST_INFO WHERE id = 1", "30.25",
                      "30.25 度"),
        resultDecimal("1007 density", 0x80001007u, "1", "850", "SELECT Density1 FROM tBORING_ST_INFO WHERE id = 1",
                      "1.850", "1.850 g/cm3"),
        resultDecimal("1008 percent", 0x80001008u, "45", "6", "SELECT WaterRatio FROM tBORING_ST_INFO WHERE id = 1",
                      "45.6", "45.6 %"),
        resultDecimal("1009 void ratio", 0x80001009u, "1", "234", "SELECT AirRatio FROM tBORING_ST_INFO WHERE id = 1",
                      "1.234", "1.234"),
        resultDecimal("100A uniformity", 0x8000100Au, "12", "5", "SELECT Grain7 FROM tBORING_ST_INFO WHERE id = 1",
                      "12.5", "12.5"),
        resultDecimal("100B cone index", 0x8000100Bu, "1200", "5",
                      "SELECT CornValue FROM tBORING_ST_INFOCORN WHERE infoid = 1", "1200.5", "1200.5"),
        // The pop-up offers four decimals, the item holds five characters: three decimals are kept.
        resultDecimal("100C compression index", 0x8000100Cu, "0", "345",
                      "SELECT PressIndex FROM tBORING_ST_INFO WHERE id = 1", "0.345", "0.345"),
        resultDecimal("100D stress", 0x8000100Du, "250", "5", "SELECT PressForce FROM tBORING_ST_INFO WHERE id = 1",
                      "250.5", "250.5 kN/㎡"),
        {"1005 angle of the title block",
         "brginfo1",
         "",
         0x80001005u,
         Case::Popup,
         [] {
             AnswerBoxes({QStringLiteral("45"), QStringLiteral("30")});
         },
         {},
         "SELECT TunnelAnger FROM tBORING_DATA_A WHERE dataid = 1",
         [] { return Fixed("45.30"); },
         [] { return Fixed("45.30 度"); }},
        {"05 file name",
         "drawing",
         "docdrawing1",
         0x80000005u,
         Case::Popup,
         [] {
             auto* popup = qobject_cast<frmDrawFileName*>(OpenPopup());
             ASSERT_NE(popup, nullptr);
             // Nothing is typed, so D10010 is a name the program supplies by itself.
             Click(popup->cmdOK);
         },
         {},
         "SELECT OutputFileName FROM tDRAWING WHERE zumenid = 1",
         [] { return Fixed("D10010"); },
         [] { return Fixed("D10010"); }},
        {"06 file registration",
         "drawing",
         "docdrawing1",
         0x80000006u,
         Case::Nothing,  // the file dialog is answered by the headless answerer below
         {},
         {},
         "SELECT ZumenFileName FROM tDRAWING WHERE zumenid = 1",
         [] { return Fixed("plan.pdf"); },
         [] { return Fixed("plan.pdf"); }},
        {"07 target kinds",
         "drawing",
         "docdrawing1",
         0x80000007u,
         Case::Dialog,
         {},
         [](QWidget* w) {
             auto* d = qobject_cast<frmDrawTargetKoshus*>(w);
             ASSERT_NE(d, nullptr) << w->metaObject()->className();
             ListItem* item = nullptr;
             // Found by the start of its text, since the code is followed by a name. The database
             // keeps the code "002" alone, while the grid shows "002  歩道".
             for (ListItem* each : d->lvwDefault->Items())
                 if (each->Text().startsWith(QStringLiteral("002")))
                     item = each;
             ASSERT_NE(item, nullptr);
             // An item view takes its mouse events on the viewport, and visualItemRect is given in
             // the viewport's coordinates.
             Click(d->lvwDefault->viewport(), d->lvwDefault->visualItemRect(item).center());
             Click(d->cmdOK);
         },
         "SELECT TargetKosyu FROM tDRAWING WHERE zumenid = 1",
         [] { return Fixed("002"); },
         [] { return Fixed("002  歩道"); }},
        {"08 added drawing type",
         "drawing",
         "docdrawing1",
         0x80000008u,
         Case::Dialog,
         {},
         [](QWidget* w) {
             auto* d = qobject_cast<frmDrawAddedZumenType*>(w);
             ASSERT_NE(d, nullptr) << w->metaObject()->className();
             // Mark and summary go to two columns; the grid shows them in one cell with two blanks
             // between.
             Fill(d->cboMark, QStringLiteral("ZZ"));
             Fill(d->cboSummary, QStringLiteral("追加図"));
             Click(d->cmdOK);
             DvTest::WaitUntil([d] { return !d->isVisible(); }, "OK to take the drawing type");
         },
         "SELECT AddedZumenTypeMark || '|' || AddedZumenTypeNote FROM tDRAWING WHERE zumenid = 1",
         [] { return Fixed("ZZ|追加図"); },
         [] { return Fixed("ZZ  追加図"); }},
        {"09 latitude and longitude",
         "drawing",
         "docdrawing1",
         0x80000009u,
         Case::Dialog,
         {},
         [](QWidget* w) {
             // Degrees are stored with three digits, minutes and seconds with two: 35, 30, 15
             // become 0353015, and 139, 45, 0 become 1394500. The grid drops the leading zero of
             // the degrees (35度) but keeps both digits of the seconds (00秒).
             AnswerList(w, [](QDialog* r) {
                 auto* d = qobject_cast<frmDrawCoordinateBL*>(r);
                 ASSERT_NE(d, nullptr);
                 Fill(d->txtBDegrees, QStringLiteral("35"));
                 Fill(d->txtBMinutes, QStringLiteral("30"));
                 Fill(d->txtBSeconds, QStringLiteral("15"));
                 Fill(d->txtLDegrees, QStringLiteral("139"));
                 Fill(d->txtLMinutes, QStringLiteral("45"));
                 Fill(d->txtLSeconds, QStringLiteral("0"));
             });
         },
         "SELECT Latitude || '|' || Longitude FROM tDRAWING_COORDINATEBL WHERE LinkID = 1",
         [] { return Fixed("0353015|1394500"); },
         [] { return Fixed("緯度: 35度30分15秒,  経度: 139度45分00秒"); }},
        {"0A plane coordinates",
         "drawing",
         "docdrawing1",
         0x8000000Au,
         Case::Dialog,
         {},
         [](QWidget* w) {
             // The zone number is filled up to two digits, 9 to 09, while the coordinates keep
             // their sign and decimals as typed.
             AnswerList(w, [](QDialog* r) {
                 auto* d = qobject_cast<frmDrawCoordinateXY*>(r);
                 ASSERT_NE(d, nullptr);
                 Fill(d->cboZoneNo, QStringLiteral("9"));
                 Fill(d->txtX, QStringLiteral("-1234.5"));
                 Fill(d->txtY, QStringLiteral("678.25"));
             });
         },
         "SELECT ZoneNo || '|' || X || '|' || Y FROM tDRAWING_COORDINATEXY WHERE LinkID = 1",
         [] { return Fixed("09|-1234.5|678.25"); },
         [] { return Fixed("系番号: 09, X 座標: -1234.5, Y 座標: 678.25"); }},
        {"0B new layers",
         "drawing",
         "docdrawing1",
         0x8000000Bu,
         Case::Dialog,
         {},
         [](QWidget* w) {
             // The three parts are joined with hyphens into one layer name, D-BGD-LINE; the note
             // is kept in a column of its own.
             AnswerList(w, [](QDialog* r) {
                 auto* d = qobject_cast<frmDrawLayer*>(r);
                 ASSERT_NE(d, nullptr);
                 Fill(d->cboLifeCycle, QStringLiteral("D"));
                 Fill(d->cboObject, QStringLiteral("BGD"));
                 Fill(d->cboConstituent, QStringLiteral("LINE"));
                 Fill(d->cboNote, QStringLiteral("背景線"));
             });
         },
         "SELECT LayerName || '|' || LayerNote FROM tDRAWING_LAYER WHERE LinkID = 1",
         [] { return Fixed("D-BGD-LINE|背景線"); },
         [] { return Fixed("レイヤ名: D-BGD-LINE, 概要: 背景線"); }},
        {"0C signed degrees",
         "survey_place",
         "docsurveyplace1",
         0x8000000Cu,
         Case::Popup,
         [] {
             // The sign stands ahead of the padded digits: -12, 3, 4 become -0120304, three digits
             // of degrees and two each for minutes and seconds.
             AnswerBoxes({QStringLiteral("-12"), QStringLiteral("3"), QStringLiteral("4")});
         },
         {},
         "SELECT PlaceDW FROM tSURVEY_PLACE WHERE id = 1",
         [] { return Fixed("-0120304"); },
         [] { return Fixed("-012 度 03 分 04 秒"); }},
        {"15 longitude",
         "boring_data",
         "docboring1",
         0x80001015u,
         Case::Popup,
         [] {
             // The fourth box holds the decimals of the seconds, which are filled up on the right:
             // 5 becomes .5000, not .0005.
             AnswerBoxes({QStringLiteral("139"), QStringLiteral("45"), QStringLiteral("30"), QStringLiteral("5")});
         },
         {},
         "SELECT Longitude FROM tBORING WHERE boringid = 1",
         [] { return Fixed("1394530.5000"); },
         [] { return Fixed("139 度 45 分 30.5000 秒"); }},
        {"16 latitude",
         "dirbrgtest1",
         "",
         0x80001016u,
         Case::Popup,
         [] {
             // Latitude takes two digits of degrees where longitude takes three. The 7 and 8 are
             // filled up on the left and the 25 on the right, giving 350708.2500.
             AnswerBoxes({QStringLiteral("35"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("25")});
         },
         {},
         "SELECT Latitude FROM tBORING_GTST WHERE testid = 1",
         [] { return Fixed("350708.2500"); },
         [] { return Fixed("35 度 07 分 08.2500 秒"); }},
        {"1003 decimal",
         "boring_data",
         "docboring1",
         0x80001003u,
         Case::Popup,
         [] {
             // Here the decimals are filled up to two places, 12.50; the uniformity cell of the
             // result list keeps the same input as 12.5.
             AnswerBoxes({QStringLiteral("12"), QStringLiteral("5")});
         },
         {},
         "SELECT Altitude FROM tBORING WHERE boringid = 1",
         [] { return Fixed("12.50"); },
         [] { return Fixed("12.50 m"); }},
        {"01 date",
         "corepic1",
         "doccorepic1",
         0x80000001u,
         Case::Popup,
         [] {
             auto* calendar = OpenPopup()->findChild<QCalendarWidget*>();
             ASSERT_NE(calendar, nullptr);
             // Return takes the day the calendar opened on, so the expected value is today.
             Key(Qt::Key_Return);
         },
         {},
         "SELECT ShootDate FROM tBORING_PIC WHERE boringpicid = 1",
         [today] { return today; },
         [today] { return today; }},
        {"01 date of the geology grid",
         "core_p1",
         "",
         0x80000001u,
         Case::Popup,
         [] {
             auto* calendar = OpenPopup()->findChild<QCalendarWidget*>();
             ASSERT_NE(calendar, nullptr);
             EXPECT_EQ(calendar->selectedDate(), QDate::currentDate()) << "an empty cell opens on today";
             // One step to the right gives tomorrow, a value that accepting the opening day could
             // not produce, so the arrow key must have reached the calendar.
             Key(Qt::Key_Right);
             Key(Qt::Key_Return);
         },
         {},
         "SELECT MeasureDate FROM tBORING_DATA_P WHERE dataid = 1",
         [tomorrow] { return tomorrow; },
         [tomorrow] { return tomorrow; },
         Case::Geology},
        {"17 time",
         "corepic1",
         "doccorepic1",
         0x80001017u,
         Case::Popup,
         [] {
             AnswerBoxes({QStringLiteral("9"), QStringLiteral("5")});
         },
         {},
         "SELECT shootTime FROM tBORING_PIC WHERE boringpicid = 1",
         [] { return Fixed("09:05"); },
         [] { return Fixed("09:05"); }},
        // Typed as shown: the ":" moves on from hours not yet full ("1:5" took 15 hours and no minutes).
        {"17 time typed as shown",
         "corepic1",
         "doccorepic1",
         0x80001017u,
         Case::Popup,
         [] {
             TypeIntoBoxes(QStringLiteral("1:5"));
             // Return stands in for the OK button here, so the case is worked by keyboard alone
             // once the pop-up is open.
             Key(Qt::Key_Return);
         },
         {},
         "SELECT shootTime FROM tBORING_PIC WHERE boringpicid = 1",
         [] { return Fixed("01:05"); },
         [] { return Fixed("01:05"); }},
        // The "." after seconds that moved on by itself is that move: the decimals follow.
        {"15 longitude typed as shown",
         "boring_data",
         "docboring1",
         0x80001015u,
         Case::Popup,
         [] {
             TypeIntoBoxes(QStringLiteral("1394530.25"));
             Key(Qt::Key_Return);
         },
         {},
         "SELECT Longitude FROM tBORING WHERE boringid = 1",
         [] { return Fixed("1394530.2500"); },
         [] { return Fixed("139 度 45 分 30.2500 秒"); }},
        {"100F not measurable",
         "boring_list_result",
         "docbrglstany1",
         0x8000100Fu,
         Case::Popup,
         [] {
             // The query counts the record and does not read the value; the value is checked by
             // the text the grid shows after it has been filled again.
             AnswerBoxes({QStringLiteral("45"), QStringLiteral("3")});
         },
         {},
         "SELECT COUNT(*) FROM tBORING_ST_INFO WHERE id = 1",
         [] { return Fixed("1"); },
         [] { return Fixed("45.3 %"); }},
        {"1011 integer",
         "boring_list_result",
         "docbrglstany1",
         0x80001011u,
         Case::Popup,
         [] { AnswerBoxes({QStringLiteral("120")}); },
         {},
         "SELECT COUNT(*) FROM tBORING_ST_INFO WHERE id = 1",
         [] { return Fixed("1"); },
         [] { return Fixed("120 cm2/d"); }},
        {"1010 not measurable, no unit",
         "boring_list_result",
         "docbrglstany1",
         0x80001010u,
         Case::Popup,
         [] {
             AnswerBoxes({QStringLiteral("12"), QStringLiteral("5")});
         },
         {},
         "SELECT plaIndex FROM tBORING_ST_INFO WHERE id = 1",
         [] { return Fixed("12.5"); },
         [] { return Fixed("12.5"); }},
        {"100E signed decimal",
         "boring_list_result",
         "docbrglstany1",
         0x8000100Eu,
         Case::Popup,
         [] {
             // The sign stays with the whole part and the decimals are filled up to three places:
             // -5 and 25 give -5.250.
             AnswerBoxes({QStringLiteral("-5"), QStringLiteral("25")});
         },
         {},
         "SELECT ExpandRatio FROM tBORING_ST_INFOCBR WHERE infoid = 1",
         [] { return Fixed("-5.250"); },
         [] { return Fixed("-5.250 %"); }},
        {"1012 blows per layer",
         "boring_list_result",
         "docbrglstany1",
         0x80001012u,
         Case::Popup,
         [] { AnswerBoxes({QStringLiteral("25")}); },
         {},
         "SELECT HitCount FROM tBORING_ST_INFOCBR WHERE infoid = 1",
         [] { return Fixed("25"); },
         [] { return Fixed("25 回/層"); }},
        {"1013 degree of compaction",
         "boring_list_result",
         "docbrglstany1",
         0x80001013u,
         Case::Popup,
         [] { AnswerBoxes({QStringLiteral("95")}); },
         {},
         "SELECT HitValue FROM tBORING_ST_INFOCBRFIX WHERE infoid = 1",
         [] { return Fixed("95"); },
         [] { return Fixed("95 %"); }},  // the pop-up's unit is full width, the list shows " %"
    };
    // Stands in for the file dialog and gives the same path to any request. The path is captured
    // by value.
    FileDialogs::SetAnswerer([source](const FileDialogs::Request&, bool) { return QStringList{source}; });
    for (const Case& c : cases)
        Walk(c);
    // The answerer is set outside the fixture, so it is taken away before other tests run. A
    // failed ASSERT inside Walk does not skip this line, as it returns from Walk only.
    FileDialogs::ClearAnswerer();
    // The stored name alone would not show that the file was brought into the task; this does.
    EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/DRAWING/plan.pdf")));
}

// The older drawing edition: stations, distance marks and degrees.
TEST_F(CellButtonTest, StationsAndDegreesOfTheOlderDrawingEdition) {
    OpenTask(2, 1, 1);
    const Case cases[] = {
        {"02 station",
         "drawing",
         "docdrawing1",
         0x80000002u,
         Case::Popup,
         [] {
             // Both numbers are filled up on the left, to four and three digits: 5 becomes 005,
             // not 500 as a decimal part would.
             AnswerBoxes({QStringLiteral("12"), QStringLiteral("5")});
         },
         {},
         "SELECT PlacePSn || '|' || PlacePSm FROM tDRAWING WHERE zumenid = 1",
         [] { return Fixed("0012|005"); },
         [] { return Fixed("0012 + 005"); }},
        {"03 distance mark",
         "drawing",
         "docdrawing1",
         0x80000003u,
         Case::Popup,
         [] {
             // The number of a distance mark has three digits where a station has four: 7 becomes
             // 007.
             AnswerBoxes({QStringLiteral("7"), QStringLiteral("250")});
         },
         {},
         "SELECT PlaceMSn || '|' || PlaceMSm FROM tDRAWING WHERE zumenid = 1",
         [] { return Fixed("007|250"); },
         [] { return Fixed("007 + 250"); }},
        // Typed as shown: the "+" moves on from a number not yet full ("12+5" took 0125 and nothing).
        {"02 station typed as shown",
         "drawing",
         "docdrawing1",
         0x80000002u,
         Case::Popup,
         [] {
             TypeIntoBoxes(QStringLiteral("12+5"));
             Key(Qt::Key_Return);
         },
         {},
         "SELECT PlacePSn || '|' || PlacePSm FROM tDRAWING WHERE zumenid = 1",
         [] { return Fixed("0012|005"); },
         [] { return Fixed("0012 + 005"); }},
        // Whole seconds typed with a decimal: the point and its digit stay with the seconds, refused.
        {"04 degrees typed with decimal seconds",
         "drawing",
         "docdrawing1",
         0x80000004u,
         Case::Popup,
         [] {
             TypeIntoBoxes(QStringLiteral("1394530.5"));
             // Looked at before Return, which closes the pop-up. 139, 45 and 30 fill the three
             // boxes in turn, so the focus must still be in the third, index 2, with "30"
             // unchanged after ".5".
             auto* popup = qobject_cast<InputPopup*>(OpenPopup());
             ASSERT_NE(popup, nullptr);
             EXPECT_EQ(QApplication::focusWidget(), popup->Box(2));
             EXPECT_EQ(popup->Box(2)->text(), QStringLiteral("30"));
             Key(Qt::Key_Return);
         },
         {},
         "SELECT PlaceDW FROM tDRAWING WHERE zumenid = 1",
         [] { return Fixed("1394530"); },
         [] { return Fixed("139 度 45 分 30 秒"); }},
        {"04 degrees",
         "drawing",
         "docdrawing1",
         0x80000004u,
         Case::Popup,
         [] {
             AnswerBoxes({QStringLiteral("139"), QStringLiteral("45"), QStringLiteral("30")});
         },
         {},
         "SELECT PlaceDW FROM tDRAWING WHERE zumenid = 1",
         [] { return Fixed("1394530"); },
         [] { return Fixed("139 度 45 分 30 秒"); }},
    };
    for (const Case& c : cases)
        Walk(c);
}

// The geology data grid: Tab steps through the cells and keeps the typing in the grid.
TEST_F(UiWalkTest, GeologyGridTabKeepsTheTypingInTheGrid) {
    OpenTask(5, 2, 2);
    ClickNode(QStringLiteral("core_b1"));
    FlexGrid* grid = form->vfaBRGDataDetailView;
    ASSERT_TRUE(grid->isVisible());
    ASSERT_GE(grid->Rows(), grid->FixedRows());
    // A data row to type in.
    AddGeologyRow();
    // The first row below the headings. The check before AddGeologyRow lets the grid start with no
    // data rows; the one after makes sure there is now a row to type in.
    const int row = grid->FixedRows();
    ASSERT_LT(row, grid->Rows());
    ClickCell(grid, row, 1);
    Key(Qt::Key_1);
    Key(Qt::Key_Tab);
    // While a cell is being edited the focus is in its editor and not in the grid itself, so
    // either state counts as staying.
    EXPECT_TRUE(grid->hasFocus() || grid->IsEditing()) << "Tab stays in the grid";
    EXPECT_EQ(grid->Row(), row);
    EXPECT_EQ(grid->Col(), 2);
    // Only the first character is compared, so decimals or a unit that the cell adds after the
    // digit do not matter.
    EXPECT_TRUE(grid->TextMatrix(row, 1).startsWith(QLatin1Char('1'))) << grid->TextMatrix(row, 1).toStdString();
    // The next typing lands in the next cell.
    Key(Qt::Key_2);
    Key(Qt::Key_Return);
    EXPECT_TRUE(grid->TextMatrix(row, 2).startsWith(QLatin1Char('2'))) << grid->TextMatrix(row, 2).toStdString();
}
