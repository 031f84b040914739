// The detail grid driven by keys and the mouse: in-place edits of candidate cells, typed angles and
// the list cells of a drawing.
#include "tests/ui_walk/UiWalk.h"

#include "platform/base/MsgBox.h"
#include "platform/ui/FlexGrid.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <functional>

using namespace DvD20;
using namespace UiWalk;

namespace {

enum class Start {
    DoubleClick,
    F2,
    Letter
};

}  // namespace

// Cells with candidates open an editable list; every way in takes the keys once, Ctrl+A selects the
// text, Enter stores what was typed and Escape keeps what was stored.
TEST_F(UiWalkTest, CandidateCellsTakeEveryKeyOnceAndStoreWhatWasTyped) {
    OpenTask(5);
    struct Cell {
        const char* node;
        const char* document;
        const char* caption;
        const char* sql;
    };
    const Cell cells[] = {
        {"report", "docreport1", "報告書名", "SELECT ReportName FROM tREPORT WHERE reportid = 1"},
        {"drawing", "docdrawing1", "図面名", "SELECT ZumenName FROM tDRAWING WHERE zumenid = 1"},
        {"drawing", "docdrawing1", "作成者名", "SELECT Maker FROM tDRAWING WHERE zumenid = 1"},
    };
    FlexGrid* grid = form->vfaDetailView;
    int round = 0;
    for (const Cell& cell : cells) {
        ClickNode(QString::fromLatin1(cell.node));
        ClickDocument(QString::fromLatin1(cell.document));
        const int row = RowOfCaption(QString::fromUtf8(cell.caption));
        ASSERT_GE(row, 0) << cell.caption;
        for (Start start : {Start::DoubleClick, Start::F2, Start::Letter}) {
            SCOPED_TRACE(std::string(cell.caption) + " start " + std::to_string(int(start)));
            const QString value = QStringLiteral("名前") + QString::number(++round);
            if (start == Start::DoubleClick) {
                DoubleClickCell(grid, row, 2);
            } else {
                ClickCell(grid, row, 2);
                Key(start == Start::F2 ? Qt::Key_F2 : Qt::Key_Q);
            }
            ASSERT_TRUE(grid->IsEditing());
            ASSERT_NE(qobject_cast<QComboBox*>(grid->EditWindow()), nullptr) << "a candidates cell opens a list";
            TypeOver(value);
            EXPECT_EQ(grid->EditText(), value);
            Key(Qt::Key_Return);
            EXPECT_FALSE(grid->IsEditing());
            EXPECT_EQ(Stored(QString::fromLatin1(cell.sql)), value);
            EXPECT_EQ(grid->TextMatrix(row, 2), value);
            EXPECT_EQ(grid->Row(), row + 1) << "a stored value moves one row down";
        }
        // Escape leaves what was stored.
        const QString before = grid->TextMatrix(row, 2);
        ClickCell(grid, row, 2);
        Key(Qt::Key_F2);
        Type(QStringLiteral("捨てる"));
        Key(Qt::Key_Escape);
        EXPECT_FALSE(grid->IsEditing());
        EXPECT_EQ(grid->TextMatrix(row, 2), before);
        EXPECT_EQ(Stored(QString::fromLatin1(cell.sql)), before);
    }
}

// A coordinate typed in place is read as its pop-up reads it: blanks between degrees, minutes and
// seconds, the shown form with its markers, or the packed form; anything else is refused with a
// message and nothing is stored.
TEST_F(UiWalkTest, TypedCoordinatesAreStoredAsThePopupWouldOrRefused) {
    OpenTask(5);
    ClickNode(QStringLiteral("boring_data"));
    ClickDocument(QStringLiteral("docboring1"));
    FlexGrid* grid = form->vfaDetailView;
    const int row = RowOfCaption(QStringLiteral("緯度"));
    ASSERT_GE(row, 0);
    const QString sql = QStringLiteral("SELECT Latitude FROM tBORING WHERE boringid = 1");
    struct Case {
        const char* typed;
        const char* stored;  // nullptr: refused
    };
    const Case cases[] = {
        {"36 20 15.2", "0362015.2000"}, {"36 度 21 分 5 秒", "0362105.0000"},
        {"0362016.25", "0362016.2500"}, {"３６　２０　１５．２", "0362015.2000"},
        {"362015.2", nullptr},  // packed without the third degree digit: which digits are degrees?
        {"36 20 15.2.1", nullptr},      {"北 36 20", nullptr},
        {"36 200 15", nullptr},
    };
    QString stored;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString shown = grid->TextMatrix(row, 2);
        DvTest::QueueMsgBoxAnswers({MsgBox::vbOK});
        const int messages = DvTest::ShownMessages().size();
        DoubleClickCell(grid, row, 2);
        TypeOver(QString::fromUtf8(c.typed));
        Key(Qt::Key_Return);
        if (c.stored) {
            stored = QString::fromLatin1(c.stored);
            EXPECT_EQ(DvTest::ShownMessages().size(), messages);
            EXPECT_EQ(Stored(sql), stored);
            EXPECT_EQ(grid->TextMatrix(row, 2), stored.left(3) + QStringLiteral(" 度 ") + stored.mid(3, 2) +
                                                    QStringLiteral(" 分 ") + stored.mid(5) + QStringLiteral(" 秒"));
        } else {
            ASSERT_EQ(DvTest::ShownMessages().size(), messages + 1);
            EXPECT_TRUE(DvTest::ShownMessages().last().contains(QStringLiteral("度分秒")));
            EXPECT_EQ(Stored(sql), stored);
            EXPECT_EQ(grid->TextMatrix(row, 2), shown);
        }
    }
}

// A date typed in place in any form a date field takes is stored as the calendar writes it, in the
// detail grid and in the geology data grid; a text that is no date is refused with a message and the
// cell keeps its value ("2026/4/1" was stored as typed, and the delivery carried it).
TEST_F(UiWalkTest, TypedDatesAreStoredAsTheCalendarWritesThemOrRefused) {
    OpenTask(5);
    struct Case {
        const char* typed;
        const char* stored;  // nullptr: refused
    };
    const Case cases[] = {
        {"2026/4/1", "2026-04-01"},
        {"20270520", "2027-05-20"},
        {"2026-04-02", "2026-04-02"},
        {"２０２６／０４／０３", "2026-04-03"},
        {"2026/13/01", nullptr},
        {"2026/02/30", nullptr},
        {"4/1", nullptr},
    };
    const auto walk = [&](FlexGrid* grid, int row, int col, const std::function<QString()>& stored) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            const QString shown = grid->TextMatrix(row, col);
            const int messages = DvTest::ShownMessages().size();
            DoubleClickCell(grid, row, col);
            TypeOver(QString::fromUtf8(c.typed));
            Key(Qt::Key_Return);
            if (c.stored) {
                EXPECT_EQ(DvTest::ShownMessages().size(), messages);
                EXPECT_EQ(grid->TextMatrix(row, col), QString::fromLatin1(c.stored));
                EXPECT_EQ(stored(), QString::fromLatin1(c.stored));
            } else {
                ASSERT_EQ(DvTest::ShownMessages().size(), messages + 1);
                EXPECT_TRUE(DvTest::ShownMessages().last().startsWith(
                    QStringLiteral("「%1」は日付になりません。").arg(QString::fromUtf8(c.typed))));
                EXPECT_EQ(grid->TextMatrix(row, col), shown);
            }
        }
    };
    ClickNode(QStringLiteral("corepic1"));
    ClickDocument(QStringLiteral("doccorepic1"));
    const int row = RowOfCaption(QStringLiteral("撮影年月日"));
    ASSERT_GE(row, 0);
    walk(form->vfaDetailView, row, 2,
         [] { return Stored(QStringLiteral("SELECT ShootDate FROM tBORING_PIC WHERE boringpicid = 1")); });

    // The geology data grid keeps its block until the grid is left: the cell is what it will store.
    ClickNode(QStringLiteral("core_p1"));
    FlexGrid* data = form->vfaBRGDataDetailView;
    ASSERT_TRUE(data->isVisible());
    if (data->Rows() <= data->FixedRows())
        AddGeologyRow();
    int col = -1;
    for (int c = data->FixedCols(); c < data->Cols() && col < 0; ++c)
        if (data->CellData(data->FixedRows(), c).startsWith(QStringLiteral("&H80000001")))
            col = c;
    ASSERT_GE(col, 0);
    walk(data, data->FixedRows(), col, [&] { return data->TextMatrix(data->FixedRows(), col); });
    ClickNode(QStringLiteral("corepic1"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT MeasureDate FROM tBORING_DATA_P WHERE dataid = 1")),
              QStringLiteral("2026-04-03"));
}

// The list cells of a drawing show the rows their dialogs keep: typing there changes nothing, the
// button still works.
TEST_F(UiWalkTest, ListCellsOfADrawingTakeNoTyping) {
    OpenTask(5);
    ClickNode(QStringLiteral("drawing"));
    ClickDocument(QStringLiteral("docdrawing1"));
    FlexGrid* grid = form->vfaDetailView;
    for (quint32 kind : {0x80000009u, 0x8000000Au, 0x8000000Bu}) {
        SCOPED_TRACE(kind);
        const int row = RowOfKind(static_cast<qint32>(kind));
        ASSERT_GE(row, 0);
        DoubleClickCell(grid, row, 2);
        ASSERT_TRUE(grid->IsEditing());
        Type(QStringLiteral("abc"));
        Key(Qt::Key_X);
        EXPECT_EQ(grid->EditText(), QString());
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->TextMatrix(row, 2), QString());
    }
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM tDRAWING_LAYER")), QStringLiteral("0"));
}
