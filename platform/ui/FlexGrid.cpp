/*
 * Shows and edits a table whose texts, sizes and looks live in the grid's own row and column
 * records, with QTableView as the drawing surface. Setters write a record and then report the
 * change, which lays out or repaints at once, or waits for SetRedraw while drawing is off. A
 * layout copies sizes and merged blocks into the main view and into three overlay views that hold
 * the fixed rows and columns in place. Keys and mouse meet in moveCurrent, which commits an open
 * edit and asks a handler before the cursor moves. Editing uses one child widget over the current
 * cell, watched by the event filter.
 */
#include "platform/ui/FlexGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <algorithm>
#include <functional>

#include "platform/ui/VbKeys.h"
#include "platform/base/basScreen.h"

// ---------------------------------------------------------------------------------------------
// The model only presents the grid's own stores to the view.
class FlexGridModel : public QAbstractTableModel {
public:
    // The model keeps no copy of the data, so a changed record shows as soon as the view repaints;
    // what the view must be told about is a change of shape.
    explicit FlexGridModel(FlexGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // A table has no child rows, so a valid parent yields 0. The count is read live from the
        // records, which is why they may change only between a begin call and its matching end
        // call.
        return parent.isValid() ? 0 : int(m_grid->m_rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(m_grid->m_cols.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const int r = index.row(), c = index.column();
        // The Effective functions for colours index the records without a check of their own, so a
        // stale index from the view has to stop here.
        if (!m_grid->validCell(r, c))
            return QVariant();
        switch (role) {
        case Qt::DisplayRole: return m_grid->DisplayText(r, c);
        case Qt::BackgroundRole: return QBrush(m_grid->EffectiveBack(r, c));
        case Qt::ForegroundRole: return QBrush(m_grid->EffectiveFore(r, c));
        case Qt::TextAlignmentRole: return int(m_grid->EffectiveAlignment(r, c));
        case Qt::FontRole: return m_grid->EffectiveFont(r, c);
        default: return QVariant();
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // Neither selectable nor editable is reported: the selection is painted through the colour
        // roles and editing is started by startEdit, so Qt's own versions of both stay out of the
        // way.
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }
    // Used where rows or columns change places, which no insert or remove range describes. A reset
    // makes the view drop its current index; the layout that follows sets it again from m_row and
    // m_col.
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    // The four begin and end pairs open up protected functions of the Qt model to the grid. The
    // range is inclusive and must be announced before the records change: growing from 2 to 5 rows
    // is 2 to 4.
    void BeginInsertRows(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
    void EndInsertRows() { endInsertRows(); }
    void BeginRemoveRows(int first, int last) { beginRemoveRows(QModelIndex(), first, last); }
    void EndRemoveRows() { endRemoveRows(); }
    void BeginInsertColumns(int first, int last) { beginInsertColumns(QModelIndex(), first, last); }
    void EndInsertColumns() { endInsertColumns(); }
    void BeginRemoveColumns(int first, int last) { beginRemoveColumns(QModelIndex(), first, last); }
    void EndRemoveColumns() { endRemoveColumns(); }
    void Refresh() {
        // An empty grid has no last cell, and index(-1, -1) would give an invalid corner, so
        // nothing is reported then.
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

private:
    FlexGrid* m_grid;
};

namespace {

// Margins used when the grid measures text. AutoSize adds 2 * 3 + 1 = 7 pixels to the widest line,
// and a default row is 2 * 2 = 4 pixels taller than its font.
constexpr int kCellPaddingX = 3;
constexpr int kCellPaddingY = 2;

double TwipsPerPixel(bool horizontal) {
    const float t = horizontal ? basScreen::TwipsPerPixelX() : basScreen::TwipsPerPixelY();
    // Callers divide by this value, so a zero or negative screen answer must not get through. The
    // fallback of 15 is 1440 twips per inch at 96 pixels per inch.
    return t > 0 ? double(t) : 15.0;
}

bool IsPrintable(const QString& text) {
    // Tests the first character alone. Backspace (0x08), Tab, Return and Escape carry control
    // characters and Delete may carry 0x7F; they are turned away here so that the callers treat
    // them as keys and not as typing.
    return !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F;
}

// Number formats of the form "0", "0.00", "#,##0.0".
QString FormatNumber(const QString& text, const QString& format) {
    if (format.isEmpty())
        return text;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        return text;
    // Decimals are the run of 0 and # right after the point, both counted alike: "0.00" gives 2,
    // "#,##0.0" gives 1, and a format without a point gives 0. The scan ends at the first other
    // character.
    const int point = format.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (point >= 0)
        for (int i = point + 1; i < format.size() && (format[i] == QLatin1Char('0') || format[i] == QLatin1Char('#'));
             ++i)
            ++decimals;
    QString out = QString::number(value, 'f', decimals);
    if (format.contains(QLatin1Char(','))) {
        // The sign is taken off before grouping, or "-123" would be counted as four digits and
        // become "-,123".
        const bool negative = out.startsWith(QLatin1Char('-'));
        QString digits = negative ? out.mid(1) : out;
        int end = digits.indexOf(QLatin1Char('.'));
        if (end < 0)
            end = digits.size();
        // Commas go in from the right, so the positions still to come are not shifted by those
        // already inserted. For "1234567.5" the point is at 7: a comma at 4 gives "1234,567.5",
        // then one at 1 gives "1,234,567.5". With "123" the first position is 0 and nothing is
        // inserted.
        for (int i = end - 3; i > 0; i -= 3)
            digits.insert(i, QLatin1Char(','));
        out = negative ? QLatin1Char('-') + digits : digits;
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent) {
    m_model = new FlexGridModel(this);
    setModel(m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Without this the headers keep to the style's own minimum size, and narrow columns or rows
    // set by the program would come out wider than asked.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    // Fixed mode stops Qt's own dragging but still obeys resizeSection. Dragging is done by the
    // grid's mouse handlers, which raise the resize events.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    // Each layout sets the view's current index again. With automatic scrolling on, that alone
    // could move the view back to the cursor; scrolling is left to ShowCell and the scroll
    // setters.
    setAutoScroll(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setFocusPolicy(Qt::StrongFocus);

    const QPalette pal = palette();
    // The cell colour must be read from the Base role here, because SetBackColorBkg further down
    // puts the background colour into that same role.
    m_backColor = pal.color(QPalette::Base);
    m_foreColor = pal.color(QPalette::Text);
    m_backColorFixed = pal.color(QPalette::Button);
    m_foreColorFixed = pal.color(QPalette::ButtonText);
    m_backColorSel = pal.color(QPalette::Highlight);
    m_foreColorSel = pal.color(QPalette::HighlightedText);
    m_backColorBkg = pal.color(QPalette::Dark);
    m_gridColor = pal.color(QPalette::Mid);
    SetBackColorBkg(m_backColorBkg);
    SetGridColor(m_gridColor);

    // An overlay is a second view on the same model, so it needs no data of its own. It takes no
    // focus and lets the mouse through, which leaves clicks on fixed cells to the main view; the
    // mouse code therefore has to test for the fixed area itself.
    auto makeFrozen = [this] {
        auto* view = new QTableView(this);
        view->setModel(m_model);
        view->setFocusPolicy(Qt::NoFocus);
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        view->horizontalHeader()->setMinimumSectionSize(1);
        view->verticalHeader()->setMinimumSectionSize(1);
        view->setSelectionMode(QAbstractItemView::NoSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setFrameShape(QFrame::NoFrame);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->setPalette(palette());
        view->setFont(font());
        view->hide();
        return view;
    };
    m_frozenTop = makeFrozen();
    m_frozenLeft = makeFrozen();
    m_frozenCorner = makeFrozen();
    // The link runs one way: the top overlay follows sideways scrolling and the left one follows
    // vertical scrolling. The corner is linked to neither and stays at the start.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_frozenTop->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozenLeft->verticalScrollBar(), &QScrollBar::setValue);

    // The grid starts as 2 by 2. Each row record holds exactly one cell per column, and validCell
    // relies on that: it checks the column against m_cols and never looks at the row's own cell
    // count.
    m_cols.resize(2);
    m_rows.resize(2);
    for (RowRec& row : m_rows)
        row.Cells.resize(m_cols.size());
    // The records above were filled without begin and end calls, so the view learns of the new
    // shape through a reset. clampCurrent comes before the layout, which passes the cursor on to
    // the view.
    m_model->Reset();
    clampCurrent();
    structureChanged();
}

FlexGrid::~FlexGrid() {
    // With this set the event filter no longer counts the editor as the grid's own, so focus
    // events during destruction cannot start a commit.
    m_closingEditor = true;
    // The window's focus moves once more as the grid goes (QWidget's destructor clears it): no longer ours.
    if (m_watchedWindow)
        disconnect(m_watchedWindow, nullptr, this, nullptr);
}

double FlexGrid::twipsX() const { return TwipsPerPixel(true); }
double FlexGrid::twipsY() const { return TwipsPerPixel(false); }

bool FlexGrid::validCell(int row, int col) const {
    // The guard for direct access to the records. It accepts fixed cells as well; callers that
    // want data cells compare with FixedRows and FixedCols themselves.
    return row >= 0 && row < m_rows.size() && col >= 0 && col < m_cols.size();
}

FlexGrid::RowRec FlexGrid::makeRow() const {
    RowRec row;
    row.Cells.resize(m_cols.size());
    return row;
}

// Depends on the current font and is not stored: rows whose HeightPx is negative take up the new
// height at the next layout after a font change.
int FlexGrid::defaultRowHeightPx() const { return fontMetrics().height() + 2 * kCellPaddingY; }
int FlexGrid::defaultColWidthPx() const { return 64; }

// Rows, columns or sizes changed: the view is rebuilt (now, or when drawing is switched on).
void FlexGrid::structureChanged() {
    // The merge index has one slot per cell, at row * cols + col, so a changed row or column count
    // makes the old index unusable, not just out of date.
    m_mergesStale = true;
    layoutChanged();
}

// Only sizes changed: the merged blocks stay as they are.
void FlexGrid::layoutChanged() {
    // While drawing is off, many changes collapse into one flag. SetRedraw(true) settles it, or an
    // earlier call that needs real positions, such as ShowCell or startEdit.
    if (m_redraw)
        applyLayout();
    else
        m_layoutPending = true;
}

void FlexGrid::contentsChanged() {
    // Equal texts decide which cells merge, so a changed text makes the blocks stale even when the
    // drawing waits.
    m_mergesStale = true;
    if (!m_redraw) {
        m_layoutPending = true;
        return;
    }
    // With merging on, a new text can join or split blocks and needs a full layout. Without it the
    // model reads the records live, so repainting the main view and the visible overlays is
    // enough.
    if (m_mergeMode != flexMergeNever) {
        applyLayout();
    } else {
        viewport()->update();
        for (QTableView* view : {m_frozenTop, m_frozenLeft, m_frozenCorner})
            if (view && view->isVisible())
                view->viewport()->update();
    }
}

void FlexGrid::applyLayout() {
    m_layoutPending = false;
    // The order counts: sizes and spans go in before the editor is placed, because its rectangle
    // comes from visualRect, which reads both. The overlays come after the merges, as they copy
    // the same blocks.
    copySizesTo(this);
    computeMerges();
    copySpansTo(this);
    if (validCell(m_row, m_col))
        selectionModel()->setCurrentIndex(m_model->index(m_row, m_col), QItemSelectionModel::NoUpdate);
    m_model->Refresh();
    syncFrozen();
    viewport()->update();
    if (m_editor)
        placeEditor();
}

int FlexGrid::fixedHeightPx() const {
    // Sums the visible fixed rows as the view has them, so the result is right only after a
    // layout. Hidden rows are left out, since the overlay does not show them either.
    int h = 0;
    for (int r = 0; r < FixedRows(); ++r)
        if (!isRowHidden(r))
            h += rowHeight(r);
    return h;
}

int FlexGrid::fixedWidthPx() const {
    int w = 0;
    for (int c = 0; c < FixedCols(); ++c)
        if (!isColumnHidden(c))
            w += columnWidth(c);
    return w;
}

// Section sizes and hidden rows and columns from the grid's stores; only what differs is touched, so
// appending rows one by one stays cheap.
void FlexGrid::copySizesTo(QTableView* view) const {
    const int defaultHeight = defaultRowHeightPx();
    for (int r = 0; r < m_rows.size(); ++r) {
        // A negative height stands for the default and 0 for hidden. With a default of 20, the
        // values -1, 0 and 35 give a 20 pixel row, a hidden row and a 35 pixel row. Hiding is a
        // separate call because a section cannot be sized below the minimum of 1.
        const int h = m_rows[r].HeightPx < 0 ? defaultHeight : m_rows[r].HeightPx;
        if (view->isRowHidden(r) != (h == 0))
            view->setRowHidden(r, h == 0);
        if (h > 0 && view->verticalHeader()->sectionSize(r) != h)
            view->verticalHeader()->resizeSection(r, h);
    }
    for (int c = 0; c < m_cols.size(); ++c) {
        const int w = ColWidthPixels(c);
        if (view->isColumnHidden(c) != (w == 0))
            view->setColumnHidden(c, w == 0);
        if (w > 0 && view->horizontalHeader()->sectionSize(c) != w)
            view->horizontalHeader()->resizeSection(c, w);
    }
}

void FlexGrid::copySpansTo(QTableView* view) const {
    // The block list also holds single cells as 1 by 1 blocks, so only a block wider or taller
    // than that counts as a span.
    bool any = false;
    for (const QRect& m : m_merges)
        any = any || m.width() > 1 || m.height() > 1;
    // Each view remembers on itself whether it was given spans. When there were none and there are
    // none now, clearing and setting can be skipped; when there were some, they must be cleared
    // even if no new ones follow.
    const bool had = view->property("dvHasSpans").toBool();
    if (!any && !had)
        return;
    view->clearSpans();
    for (const QRect& m : m_merges)
        if (m.width() > 1 || m.height() > 1)
            view->setSpan(m.top(), m.left(), m.height(), m.width());
    view->setProperty("dvHasSpans", any);
}

void FlexGrid::syncFrozen() {
    const bool rowsFrozen = FixedRows() > 0, colsFrozen = FixedCols() > 0;
    for (QTableView* view : {m_frozenTop, m_frozenLeft, m_frozenCorner}) {
        // The corner is needed only when both rows and columns are fixed; otherwise one overlay
        // covers the whole fixed area by itself.
        const bool used = view == m_frozenTop    ? rowsFrozen
                          : view == m_frozenLeft ? colsFrozen
                                                 : rowsFrozen && colsFrozen;
        if (!used)
            continue;  // synced once it shows
        view->setShowGrid(showGrid());
        view->setWordWrap(wordWrap());
        copySizesTo(view);
        copySpansTo(view);
    }
    placeFrozen();
}

void FlexGrid::placeFrozen() {
    // Qt can ask for new geometry while the constructor is still setting up the view, before the
    // overlays exist.
    if (!m_frozenTop)
        return;
    const QRect area = viewport()->geometry();
    // The overlays are cut to the viewport: 200 pixels of fixed rows in a viewport 150 high give
    // an overlay of 150, so it does not run over the scroll bar or the frame.
    const int h = qMin(fixedHeightPx(), area.height()), w = qMin(fixedWidthPx(), area.width());
    m_frozenTop->setGeometry(area.left(), area.top(), area.width(), h);
    m_frozenLeft->setGeometry(area.left(), area.top(), w, area.height());
    m_frozenCorner->setGeometry(area.left(), area.top(), w, h);
    m_frozenTop->setVisible(h > 0);
    m_frozenLeft->setVisible(w > 0);
    m_frozenCorner->setVisible(h > 0 && w > 0);
    // The links made in the constructor pass on changes of value only. New sizes can change the
    // overlays' scroll ranges without one, so the positions are set again here.
    m_frozenTop->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    m_frozenLeft->verticalScrollBar()->setValue(verticalScrollBar()->value());
    // The corner is raised last because both other overlays cover its area too, each of them
    // scrolled in one direction.
    m_frozenTop->raise();
    m_frozenLeft->raise();
    m_frozenCorner->raise();
    m_frozenTop->viewport()->update();
    m_frozenLeft->viewport()->update();
    m_frozenCorner->viewport()->update();
}

void FlexGrid::updateGeometries() {
    QTableView::updateGeometries();
    placeFrozen();
}

// Scroll positions count visible rows (and columns) from the top: a data row is shown just below
// the fixed rows, never behind them.
void FlexGrid::scrollRowBelowFixed(int row) {
    // The scroll bar counts visible rows. With 2 fixed rows and none hidden, row 10 gives before =
    // 10 and fixedVisible = 2, so the value is 8: rows 8 and 9 lie behind the overlay and, with
    // equal heights, row 10 starts just below it.
    int before = 0, fixedVisible = 0;
    for (int r = 0; r < row; ++r)
        if (!isRowHidden(r)) {
            ++before;
            if (r < FixedRows())
                ++fixedVisible;
        }
    verticalScrollBar()->setValue(qMax(0, before - fixedVisible));
}

void FlexGrid::scrollColRightOfFixed(int col) {
    int before = 0, fixedVisible = 0;
    for (int c = 0; c < col; ++c)
        if (!isColumnHidden(c)) {
            ++before;
            if (c < FixedCols())
                ++fixedVisible;
        }
    horizontalScrollBar()->setValue(qMax(0, before - fixedVisible));
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTableView::scrollTo(index, hint);
    if (!index.isValid())
        return;
    // The base class counts a cell as visible once it is inside the viewport, even when an overlay
    // covers it. This second step moves such a cell clear. Fixed cells are left out because the
    // overlays show them at any scroll position.
    if (index.row() >= FixedRows() && rowViewportPosition(index.row()) < fixedHeightPx())
        scrollRowBelowFixed(index.row());
    if (index.column() >= FixedCols() && columnViewportPosition(index.column()) < fixedWidthPx())
        scrollColRightOfFixed(index.column());
}

// ---------------------------------------------------------------------------------------------
// Shape

int FlexGrid::Rows() const { return m_rows.size(); }

void FlexGrid::SetRows(int rows) {
    rows = qMax(0, rows);
    if (rows == m_rows.size())
        return;
    // The edit ends while its row still exists, so a handler of AfterEdit can still read the cell.
    // The text typed so far is dropped, as its cell is about to go.
    if (m_editor && m_editRow >= rows)
        CancelEdit();
    const int old = m_rows.size();
    if (rows < old) {
        m_model->BeginRemoveRows(rows, old - 1);
        m_rows.resize(rows);
        m_model->EndRemoveRows();
    } else {
        m_model->BeginInsertRows(old, rows - 1);
        while (m_rows.size() < rows)
            m_rows.append(makeRow());
        m_model->EndInsertRows();
    }
    // The cursor is corrected before the layout, which hands m_row and m_col to the view.
    clampCurrent();
    structureChanged();
}

int FlexGrid::Cols() const { return m_cols.size(); }

void FlexGrid::SetCols(int cols) {
    cols = qMax(0, cols);
    if (cols == m_cols.size())
        return;
    if (m_editor && m_editCol >= cols)
        CancelEdit();
    const int old = m_cols.size();
    if (cols < old)
        m_model->BeginRemoveColumns(cols, old - 1);
    else
        m_model->BeginInsertColumns(old, cols - 1);
    // The column records and the cells of each row must change together between begin and end;
    // code that saw one without the other would index past a row's cells.
    m_cols.resize(cols);
    for (RowRec& row : m_rows)
        row.Cells.resize(cols);
    if (cols < old)
        m_model->EndRemoveColumns();
    else
        m_model->EndInsertColumns();
    clampCurrent();
    structureChanged();
}

// The stored number is not cut, only the answer is. Asking for 3 fixed rows in a grid of 2 gives 2
// for now and 3 as soon as a third row is added, so the order of SetFixedRows and SetRows does not
// matter.
int FlexGrid::FixedRows() const { return qMin(m_fixedRows, int(m_rows.size())); }

void FlexGrid::SetFixedRows(int rows) {
    m_fixedRows = qMax(0, rows);
    clampCurrent();
    structureChanged();
}

int FlexGrid::FixedCols() const { return qMin(m_fixedCols, int(m_cols.size())); }

void FlexGrid::SetFixedCols(int cols) {
    m_fixedCols = qMax(0, cols);
    clampCurrent();
    structureChanged();
}

void FlexGrid::AddItem(const QString& tabText, int index) {
    RowRec row = makeRow();
    const QStringList parts = tabText.split(QLatin1Char('\t'));
    // Texts beyond the last column are dropped and columns without a text stay empty: "a\tb\tc" in
    // a grid of 2 columns fills a and b.
    for (int c = 0; c < parts.size() && c < m_cols.size(); ++c)
        row.Cells[c].Text = parts[c];
    // A negative index, or one at or past the end, appends the row.
    const int at = index < 0 || index >= m_rows.size() ? int(m_rows.size()) : index;
    m_model->BeginInsertRows(at, at);
    m_rows.insert(at, row);
    m_model->EndInsertRows();
    // True only when the row went in before the end, and then at equals index. The cursor, the far
    // corner of the selection and the open edit keep to their own rows: with the cursor on row 4,
    // inserting at 2 moves it to 5.
    if (at < m_rows.size() - 1) {
        if (m_row >= index && m_row >= 0)
            ++m_row;
        if (m_rowSel >= index && m_rowSel >= 0)
            ++m_rowSel;
        if (m_editor && m_editRow >= index)
            ++m_editRow;
    }
    clampCurrent();
    structureChanged();
}

void FlexGrid::RemoveItem(int row) {
    if (row < 0 || row >= m_rows.size())
        return;
    if (m_editor && m_editRow == row)
        CancelEdit();
    m_model->BeginRemoveRows(row, row);
    m_rows.removeAt(row);
    m_model->EndRemoveRows();
    // Rows below the removed one move up by one, and the numbers follow. If the cursor's own row
    // went, its number stays and now means the next row, or the last one after clampCurrent.
    if (m_row > row)
        --m_row;
    if (m_rowSel > row)
        --m_rowSel;
    if (m_editor && m_editRow > row)
        --m_editRow;
    clampCurrent();
    structureChanged();
}

void FlexGrid::SetRowPosition(int row, int position) {
    if (row < 0 || row >= m_rows.size() || position < 0 || position >= m_rows.size() || row == position)
        return;
    // The edit is dropped before the move, because m_editRow is a plain number and would
    // afterwards point to another row's cell.
    if (m_editor)
        CancelEdit();
    // The cursor keeps its row number, so it then stands on whichever row lands there. Moving 1 to
    // 3 shifts the rows 2 and 3 up by one.
    m_rows.move(row, position);
    m_model->Reset();
    structureChanged();
}

void FlexGrid::SetColPosition(int col, int position) {
    if (col < 0 || col >= m_cols.size() || position < 0 || position >= m_cols.size() || col == position)
        return;
    if (m_editor)
        CancelEdit();
    m_cols.move(col, position);
    // The cells of each row make the same move as the column records; width, format and alignment
    // would otherwise belong to another column's texts.
    for (RowRec& row : m_rows)
        row.Cells.move(col, position);
    m_model->Reset();
    structureChanged();
}

// The current cell stays inside the grid; with data cells present it is never left unset.
void FlexGrid::clampCurrent() {
    const int rows = m_rows.size(), cols = m_cols.size();
    const int fr = FixedRows(), fc = FixedCols();
    // Without a data cell there is no cursor: all four numbers become -1, and validCell(m_row,
    // m_col) is how other code notices.
    if (rows <= fr || cols <= fc) {
        m_row = m_col = m_rowSel = m_colSel = -1;
        return;
    }
    // An unset cursor starts at the first data cell with the selection reduced to it, for instance
    // when the first data row is added to a grid that held only headings.
    if (m_row < 0 || m_col < 0) {
        m_row = m_rowSel = fr;
        m_col = m_colSel = fc;
    }
    // The lower bound is 0 and not the fixed count, because SetRow and SetCol may place the cursor
    // on a fixed cell.
    m_row = qBound(0, m_row, rows - 1);
    m_col = qBound(0, m_col, cols - 1);
    m_rowSel = qBound(0, m_rowSel < 0 ? m_row : m_rowSel, rows - 1);
    m_colSel = qBound(0, m_colSel < 0 ? m_col : m_colSel, cols - 1);
}

// ---------------------------------------------------------------------------------------------
// Contents

QString FlexGrid::TextMatrix(int row, int col) const {
    return validCell(row, col) ? m_rows[row].Cells[col].Text : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
    if (!validCell(row, col))
        return;
    m_rows[row].Cells[col].Text = text;
    // With merging on, this is a full layout for a single text. Code that fills many cells should
    // switch drawing off with SetRedraw first, so that the layout runs once at the end.
    contentsChanged();
}

QString FlexGrid::CellData(int row, int col) const {
    return validCell(row, col) ? m_rows[row].Cells[col].Data : QString();
}

void FlexGrid::SetCellData(int row, int col, const QString& data) {
    // This string is kept beside the text and is not drawn, so no repaint follows.
    if (validCell(row, col))
        m_rows[row].Cells[col].Data = data;
}

QVariant FlexGrid::RowData(int row) const { return row >= 0 && row < m_rows.size() ? m_rows[row].Data : QVariant(); }

void FlexGrid::SetRowData(int row, const QVariant& data) {
    if (row >= 0 && row < m_rows.size())
        m_rows[row].Data = data;
}

QVariant FlexGrid::ColData(int col) const { return col >= 0 && col < m_cols.size() ? m_cols[col].Data : QVariant(); }

void FlexGrid::SetColData(int col, const QVariant& data) {
    if (col >= 0 && col < m_cols.size())
        m_cols[col].Data = data;
}

void FlexGrid::forEachCell(int row1, int col1, int row2, int col2, const std::function<void(Cell&)>& f) {
    // A negative second corner means the single row or column of the first one. The corners may
    // come in either order and are cut to the grid: (5,1) to (2,3) visits rows 2 to 5 and columns
    // 1 to 3, and a first corner of -1 without a second visits nothing.
    if (row2 < 0)
        row2 = row1;
    if (col2 < 0)
        col2 = col1;
    const int r1 = qMax(0, qMin(row1, row2)), r2 = qMin(int(m_rows.size()) - 1, qMax(row1, row2));
    const int c1 = qMax(0, qMin(col1, col2)), c2 = qMin(int(m_cols.size()) - 1, qMax(col1, col2));
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            f(m_rows[r].Cells[c]);
}

void FlexGrid::ClearRange(int row1, int col1, int row2, int col2) {
    // Only the text goes. The cell's data string, colours, font and alignment remain.
    forEachCell(row1, col1, row2, col2, [](Cell& cell) { cell.Text.clear(); });
    contentsChanged();
}

void FlexGrid::ClearSelectionText() {
    if (validCell(m_row, m_col))
        ClearRange(m_row, m_col, m_rowSel, m_colSel);
}

// ---------------------------------------------------------------------------------------------
// Sizes

int FlexGrid::ColWidth(int col) const { return qRound(ColWidthPixels(col) * twipsX()); }

// Twips are turned into pixels for storage: 1500 twips at 15 per pixel are 100 pixels. A negative
// width brings back the default and 0 hides the column. ColWidth converts back from whole pixels,
// so it may differ a little from what was set.
void FlexGrid::SetColWidth(int col, int twips) { SetColWidthPixels(col, twips < 0 ? -1 : qRound(twips / twipsX())); }

int FlexGrid::ColWidthPixels(int col) const {
    if (col < 0 || col >= m_cols.size())
        return 0;
    const int own = m_cols[col].WidthPx < 0 ? defaultColWidthPx() : m_cols[col].WidthPx;
    // A hidden last column stays hidden, even when the last column is meant to fill the grid.
    if (!m_extendLastCol || own == 0 || col != m_cols.size() - 1)
        return own;
    // The last column gets what the others leave, but not less than its own width: in a viewport
    // of 500 with 300 taken and an own width of 64 it becomes 200; with 480 taken it stays 64. The
    // widths come from the records, so the sum is right while a layout is still waiting.
    int others = 0;
    for (int c = 0; c < col; ++c)
        others += m_cols[c].WidthPx < 0 ? defaultColWidthPx() : m_cols[c].WidthPx;
    return qMax(own, viewport()->width() - others);
}

void FlexGrid::SetExtendLastCol(bool on) {
    if (m_extendLastCol == on)
        return;
    m_extendLastCol = on;
    if (m_redraw)
        applyLayout();
    else
        m_layoutPending = true;
}

void FlexGrid::SetColWidthPixels(int col, int pixels) {
    if (col < 0 || col >= m_cols.size())
        return;
    m_cols[col].WidthPx = pixels < 0 ? -1 : pixels;
    layoutChanged();
}

int FlexGrid::RowHeight(int row) const {
    if (row < 0 || row >= m_rows.size())
        return 0;
    const int px = m_rows[row].HeightPx < 0 ? defaultRowHeightPx() : m_rows[row].HeightPx;
    return qRound(px * twipsY());
}

void FlexGrid::SetRowHeight(int row, int twips) {
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].HeightPx = twips < 0 ? -1 : qRound(twips / twipsY());
    layoutChanged();
}

void FlexGrid::SetWordWrap(bool on) {
    // Row heights are not touched by this; AutoSize in its row height mode fits them to the
    // wrapped text.
    setWordWrap(on);
    viewport()->update();
}

void FlexGrid::AutoSize(int col1, int col2) {
    if (col2 < 0)
        col2 = col1;
    const int c1 = qMax(0, qMin(col1, col2)), c2 = qMin(int(m_cols.size()) - 1, qMax(col1, col2));
    if (c1 > c2)
        return;
    if (m_mergeMode != flexMergeNever)
        computeMerges();
    // A text that spreads over several columns would force its whole width on one of them, so
    // cells of such a block do not count when a column is measured. Blocks that run only downwards
    // do count.
    auto inWideMerge = [this](int r, int c) {
        const QRect m = MergedRange(r, c);
        return m.width() > 1;
    };
    if (m_autoSizeMode == flexAutoSizeColWidth) {
        for (int c = c1; c <= c2; ++c) {
            // A width of 0 means hidden. Measuring such a column would bring it back into view.
            if (m_cols[c].WidthPx == 0)
                continue;
            int width = 0;
            for (int r = 0; r < m_rows.size(); ++r) {
                if (inWideMerge(r, c))
                    continue;
                const QFontMetrics fm(EffectiveFont(r, c));
                // Lines are measured one by one, since the widest line decides and not the length
                // of the whole text. The font is taken per cell because size and boldness can
                // differ within a column.
                for (const QString& line : DisplayText(r, c).split(QLatin1Char('\n')))
                    width = qMax(width, fm.horizontalAdvance(line));
            }
            m_cols[c].WidthPx = width + 2 * kCellPaddingX + 1;
        }
    } else {
        // The limits are kept in twips, and 0 or less means no limit.
        const int minPx = m_rowHeightMin > 0 ? qRound(m_rowHeightMin / twipsY()) : 0;
        const int maxPx = m_rowHeightMax > 0 ? qRound(m_rowHeightMax / twipsY()) : 0;
        for (int r = 0; r < m_rows.size(); ++r) {
            if (m_rows[r].HeightPx == 0)
                continue;
            int height = 0;
            // Only the given columns are measured, yet the height is set for each visible row of
            // the grid, so a tall text in a column outside the range is not taken into account.
            for (int c = c1; c <= c2; ++c) {
                if (m_cols[c].WidthPx == 0)
                    continue;
                const QFontMetrics fm(EffectiveFont(r, c));
                const QString text = DisplayText(r, c);
                int h = fm.height();
                if (!text.isEmpty()) {
                    const int flags = wordWrap() ? int(Qt::TextWordWrap) : 0;
                    const int w = qMax(1, ColWidthPixels(c) - 2 * kCellPaddingX);
                    // The rectangle is made far taller than a row so that the width alone shapes
                    // the text. With word wrap the text breaks at the column's inner width; max(1,
                    // ...) above keeps that width positive for very narrow columns.
                    h = fm.boundingRect(QRect(0, 0, w, 100000), flags, text).height();
                }
                height = qMax(height, h);
            }
            height += 2 * kCellPaddingY;
            // The upper limit is applied after the lower one and therefore wins if the two
            // contradict each other.
            if (minPx > 0)
                height = qMax(height, minPx);
            if (maxPx > 0)
                height = qMin(height, maxPx);
            m_rows[r].HeightPx = height;
        }
    }
    layoutChanged();
}

// ---------------------------------------------------------------------------------------------
// Look

int FlexGrid::ColAlignment(int col) const {
    return col >= 0 && col < m_cols.size() ? m_cols[col].Alignment : flexAlignGeneral;
}

void FlexGrid::SetColAlignment(int col, int alignment) {
    if (col < 0 || col >= m_cols.size())
        return;
    m_cols[col].Alignment = alignment;
    contentsChanged();
}

QString FlexGrid::ColFormat(int col) const { return col >= 0 && col < m_cols.size() ? m_cols[col].Format : QString(); }

void FlexGrid::SetColFormat(int col, const QString& format) {
    if (col < 0 || col >= m_cols.size())
        return;
    m_cols[col].Format = format;
    contentsChanged();
}

int FlexGrid::CellAlignment(int row, int col) const {
    if (!validCell(row, col))
        return flexAlignGeneral;
    // A negative value in the cell means that it has no alignment of its own and follows its
    // column.
    const int own = m_rows[row].Cells[col].Look.Alignment;
    return own >= 0 ? own : m_cols[col].Alignment;
}

void FlexGrid::SetCellAlignment(int row1, int col1, int row2, int col2, int alignment) {
    forEachCell(row1, col1, row2, col2, [alignment](Cell& cell) { cell.Look.Alignment = alignment; });
    contentsChanged();
}

QColor FlexGrid::CellBackColor(int row, int col) const {
    // Gives the colour set on the cell itself, which is invalid when none was set. The colour
    // shown comes from EffectiveBack.
    return validCell(row, col) ? m_rows[row].Cells[col].Look.Back : QColor();
}

void FlexGrid::SetCellBackColor(int row1, int col1, int row2, int col2, const QColor& color) {
    forEachCell(row1, col1, row2, col2, [&color](Cell& cell) { cell.Look.Back = color; });
    contentsChanged();
}

QColor FlexGrid::CellForeColor(int row, int col) const {
    return validCell(row, col) ? m_rows[row].Cells[col].Look.Fore : QColor();
}

void FlexGrid::SetCellForeColor(int row1, int col1, int row2, int col2, const QColor& color) {
    forEachCell(row1, col1, row2, col2, [&color](Cell& cell) { cell.Look.Fore = color; });
    contentsChanged();
}

void FlexGrid::SetCellFontSize(int row1, int col1, int row2, int col2, double points) {
    forEachCell(row1, col1, row2, col2, [points](Cell& cell) { cell.Look.FontSize = points; });
    contentsChanged();
}

void FlexGrid::SetCellFontUnderline(int row1, int col1, int row2, int col2, bool underline) {
    forEachCell(row1, col1, row2, col2, [underline](Cell& cell) { cell.Look.Underline = underline ? 1 : 0; });
    contentsChanged();
}

void FlexGrid::SetCellFontBold(int row1, int col1, int row2, int col2, bool bold) {
    // 0 and 1 are both explicit choices, and a negative value means unset. The difference matters
    // in a subtotal row, which is bold by itself: false given here makes the cell plain there.
    forEachCell(row1, col1, row2, col2, [bold](Cell& cell) { cell.Look.Bold = bold ? 1 : 0; });
    contentsChanged();
}

void FlexGrid::SetBackColor(const QColor& c) {
    m_backColor = c;
    contentsChanged();
}
void FlexGrid::SetForeColor(const QColor& c) {
    m_foreColor = c;
    contentsChanged();
}
void FlexGrid::SetBackColorFixed(const QColor& c) {
    m_backColorFixed = c;
    contentsChanged();
}
void FlexGrid::SetForeColorFixed(const QColor& c) {
    m_foreColorFixed = c;
    contentsChanged();
}
void FlexGrid::SetBackColorSel(const QColor& c) {
    m_backColorSel = c;
    contentsChanged();
}
void FlexGrid::SetForeColorSel(const QColor& c) {
    m_foreColorSel = c;
    contentsChanged();
}

void FlexGrid::SetBackColorBkg(const QColor& c) {
    m_backColorBkg = c;
    QPalette pal = palette();
    // The view fills the area beyond the last row and column with the Base role, while cells paint
    // their own background over it. Setting the palette also reaches the overlays through
    // changeEvent.
    pal.setColor(QPalette::Base, c);
    setPalette(pal);
}

void FlexGrid::SetGridColor(const QColor& c) {
    m_gridColor = c;
    QPalette pal = palette();
    pal.setColor(QPalette::Mid, c);
    setPalette(pal);
}

void FlexGrid::SetGridLines(int style) {
    m_gridLines = style;
    // The view knows just grid lines on or off. The style number is kept, but styles other than
    // flexGridNone all turn the lines on here.
    setShowGrid(style != flexGridNone);
}

void FlexGrid::SetFontSize(double points) {
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
    contentsChanged();
}

QString FlexGrid::DisplayText(int row, int col) const {
    if (!validCell(row, col))
        return QString();
    QString text = m_rows[row].Cells[col].Text;
    // The pair has to be replaced before the single character; the other way round "\r\n" would
    // become two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Fixed cells are headings, so a number such as a year in one is not run through the column's
    // format. The stored text is left alone, and TextMatrix still returns it without the format.
    if (row >= FixedRows() && col >= FixedCols())
        text = FormatNumber(text, m_cols[col].Format);
    return text;
}

QColor FlexGrid::EffectiveBack(int row, int col) const {
    const bool fixed = row < FixedRows() || col < FixedCols();
    // The first match wins. For a data cell: the disabled colour, then the selection colour, then
    // the cell's own, then the fixed colour for a subtotal row, then the normal one. Fixed cells
    // skip the first two.
    if (!fixed) {
        if (!isEnabled())
            return palette().color(QPalette::Button);
        // The cursor cell keeps its normal colour inside a selection, which is how it stands out
        // from the rest of the range.
        if (IsSelected(row, col) && !(row == m_row && col == m_col))
            return m_backColorSel;
    }
    const QColor own = m_rows[row].Cells[col].Look.Back;
    if (own.isValid())
        return own;
    if (fixed || m_rows[row].Subtotal)
        return m_backColorFixed;
    return m_backColor;
}

QColor FlexGrid::EffectiveFore(int row, int col) const {
    const bool fixed = row < FixedRows() || col < FixedCols();
    // Follows the order of the background, except that a disabled grid keeps its text colours. The
    // caller must pass a valid cell.
    if (!fixed && isEnabled() && IsSelected(row, col) && !(row == m_row && col == m_col))
        return m_foreColorSel;
    const QColor own = m_rows[row].Cells[col].Look.Fore;
    if (own.isValid())
        return own;
    return fixed || m_rows[row].Subtotal ? m_foreColorFixed : m_foreColor;
}

Qt::Alignment FlexGrid::EffectiveAlignment(int row, int col) const {
    int code = CellAlignment(row, col);
    if (code < 0 || code > 8) {
        bool numeric = false;
        DisplayText(row, col).trimmed().toDouble(&numeric);
        code = numeric ? flexAlignRightCenter : flexAlignLeftCenter;
    }
    // The codes 0 to 8 run down the three vertical places within each horizontal one. 7 gives 7 /
    // 3 = 2, right, and 7 % 3 = 1, centred vertically; 0 is left and top.
    Qt::Alignment horizontal = code / 3 == 0 ? Qt::AlignLeft : code / 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    Qt::Alignment vertical = code % 3 == 0 ? Qt::AlignTop : code % 3 == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
    return horizontal | vertical;
}

QFont FlexGrid::EffectiveFont(int row, int col) const {
    QFont f = font();
    if (!validCell(row, col))
        return f;
    const CellLook& look = m_rows[row].Cells[col].Look;
    if (look.FontSize > 0)
        f.setPointSizeF(look.FontSize);
    if (look.Underline >= 0)
        f.setUnderline(look.Underline == 1);
    // The row's boldness applies only where the cell has made no choice of its own. Size and
    // underline likewise fall back to the grid's font when unset.
    if (look.Bold >= 0)
        f.setBold(look.Bold == 1);
    else if (m_rows[row].Subtotal)
        f.setBold(true);
    return f;
}

// ---------------------------------------------------------------------------------------------
// Merging

void FlexGrid::SetMergeCells(int mode) {
    m_mergeMode = mode;
    contentsChanged();
    // Needed when merging is switched off: contentsChanged then merely repaints, and the spans set
    // earlier would stay in the views. A layout clears them.
    if (m_redraw)
        applyLayout();
}

bool FlexGrid::MergeRow(int row) const { return row >= 0 && row < m_rows.size() && m_rows[row].Merge; }

void FlexGrid::SetMergeRow(int row, bool on) {
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].Merge = on;
    contentsChanged();
}

bool FlexGrid::MergeCol(int col) const { return col >= 0 && col < m_cols.size() && m_cols[col].Merge; }

void FlexGrid::SetMergeCol(int col, bool on) {
    if (col < 0 || col >= m_cols.size())
        return;
    m_cols[col].Merge = on;
    contentsChanged();
}

// Blocks are built in two steps: runs of equal cells across each merging row, then identical runs
// stacked down while every column of the run merges. Blocks are therefore always rectangles.
void FlexGrid::computeMerges() {
    const int rows = m_rows.size(), cols = m_cols.size();
    m_mergesStale = false;
    m_merges.clear();
    // The slot of a cell is row * cols + col and holds the number of its block in m_merges. It
    // stays -1 throughout when merging is off.
    m_mergeIndex.fill(-1, rows * cols);
    if (m_mergeMode == flexMergeNever || rows == 0 || cols == 0)
        return;
    const int fr = FixedRows(), fc = FixedCols();
    auto takesPart = [&](int r, int c) {
        // In this mode a cell takes part if it lies in a fixed row or a fixed column. Empty cells
        // never merge in any mode, so gaps do not flow together.
        if (m_mergeMode == flexMergeFixedOnly && r >= fr && c >= fc)
            return false;
        return !m_rows[r].Cells[c].Text.isEmpty();
    };
    auto sameText = [&](int r1, int c1, int r2, int c2) {
        return takesPart(r1, c1) && takesPart(r2, c2) && m_rows[r1].Cells[c1].Text == m_rows[r2].Cells[c2].Text;
    };
    // Horizontal runs per row: runStart[r][c] = first column of the run holding c.
    QVector<QVector<int>> runEnd(rows, QVector<int>(cols));
    // Afterwards runEnd[r][c] is the last column of the run that holds c. The texts A, A, B in a
    // merging row give 1, 1, 2; in a row that does not merge, each cell ends its own run.
    for (int r = 0; r < rows; ++r) {
        int c = 0;
        while (c < cols) {
            int end = c;
            if (m_rows[r].Merge) {
                while (end + 1 < cols && sameText(r, end, r, end + 1)) {
                    const bool restrictRows =
                        m_mergeMode == flexMergeRestrictRows || m_mergeMode == flexMergeRestrictAll;
                    // In the restricted modes a run may grow into the next column only if the row
                    // above has those two columns in one run too. Below a row A, B the texts X, X
                    // stay apart. The row above is already finished, because rows are handled from
                    // the top.
                    if (restrictRows && r > 0 && runEnd[r - 1][end] < end + 1)
                        break;
                    ++end;
                }
            }
            for (int k = c; k <= end; ++k)
                runEnd[r][k] = end;
            c = end + 1;
        }
    }
    QVector<bool> done(rows * cols, false);
    for (int r = 0; r < rows; ++r) {
        int c = 0;
        while (c < cols) {
            const int end = runEnd[r][c];
            // This cell belongs to a block begun higher up. Such a block was extended only over
            // runs with the same start and end, so jumping to the end of the run skips exactly its
            // columns.
            if (done[r * cols + c]) {
                c = end + 1;
                continue;
            }
            int bottom = r;
            bool columnsMerge = true;
            for (int k = c; k <= end; ++k)
                columnsMerge = columnsMerge && m_cols[k].Merge;
            while (columnsMerge && bottom + 1 < rows) {
                const int nr = bottom + 1;
                // The row below joins only if its run covers the same columns with the same text:
                // no run from the left reaches into c, it ends at the same column, and the texts
                // match. A run of columns 1 to 2 is not joined to one of 1 to 3, which keeps each
                // block a rectangle.
                if ((c > 0 && runEnd[nr][c - 1] >= c) || runEnd[nr][c] != end || !sameText(r, c, nr, c))
                    break;
                const bool restrictCols =
                    m_mergeMode == flexMergeRestrictColumns || m_mergeMode == flexMergeRestrictAll;
                if (restrictCols && c > 0) {
                    // In these modes a block may reach down only as far as the block to its left.
                    // With X, Y in the left column and 1, 1 beside it, the two 1s stay apart. The
                    // left block has its number by now, since each row is worked from left to
                    // right.
                    const int left = m_mergeIndex[bottom * cols + c - 1];
                    if (left < 0 || m_merges[left].bottom() < nr)
                        break;
                }
                ++bottom;
            }
            const int index = m_merges.size();
            // Built from two inclusive corners, so a single cell becomes a block of width and
            // height 1. Once the loops are done, each cell has a block number.
            m_merges.append(QRect(QPoint(c, r), QPoint(end, bottom)));
            for (int rr = r; rr <= bottom; ++rr)
                for (int k = c; k <= end; ++k) {
                    done[rr * cols + k] = true;
                    m_mergeIndex[rr * cols + k] = index;
                }
            c = end + 1;
        }
    }
}

QRect FlexGrid::MergedRange(int row, int col) const {
    if (!validCell(row, col))
        return QRect();
    const int cols = m_cols.size();
    if (m_mergeMode == flexMergeNever || m_mergesStale || m_mergeIndex.size() != m_rows.size() * cols) {
        // Blocks are worked out on demand when they are stale or the index no longer fits the
        // grid, so the answer is right even while drawing is off and the layout waits. The cast is
        // there because the result is a cache of the contents, not a change to them.
        if (m_mergeMode != flexMergeNever)
            const_cast<FlexGrid*>(this)->computeMerges();
        else
            return QRect(QPoint(col, row), QPoint(col, row));
    }
    const int index = m_mergeIndex.value(row * cols + col, -1);
    return index < 0 ? QRect(QPoint(col, row), QPoint(col, row)) : m_merges[index];
}

// ---------------------------------------------------------------------------------------------
// Outline rows

bool FlexGrid::IsSubtotal(int row) const { return row >= 0 && row < m_rows.size() && m_rows[row].Subtotal; }

void FlexGrid::SetIsSubtotal(int row, bool on) {
    if (row < 0 || row >= m_rows.size())
        return;
    // A subtotal row takes the fixed colours and bold type wherever its cells have nothing of
    // their own set.
    m_rows[row].Subtotal = on;
    contentsChanged();
}

int FlexGrid::RowOutlineLevel(int row) const { return row >= 0 && row < m_rows.size() ? m_rows[row].OutlineLevel : 0; }

void FlexGrid::SetRowOutlineLevel(int row, int level) {
    if (row >= 0 && row < m_rows.size())
        m_rows[row].OutlineLevel = level;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void FlexGrid::SetRedraw(bool on) {
    // The calls do not nest: after two calls with false a single true starts drawing again.
    if (on == m_redraw)
        return;
    m_redraw = on;
    viewport()->setUpdatesEnabled(on);
    for (QTableView* view : {m_frozenTop, m_frozenLeft, m_frozenCorner})
        view->viewport()->setUpdatesEnabled(on);
    if (on) {
        // The waiting layout runs before the repaint, so that the old sizes are not drawn first.
        if (m_layoutPending)
            applyLayout();
        viewport()->update();
    }
}

// ---------------------------------------------------------------------------------------------
// Current cell and selection

bool FlexGrid::moveCurrent(int row, int col, int rowSel, int colSel) {
    if (!validCell(row, col))
        return false;
    // A far corner outside the grid is pulled in, while a cursor cell outside refuses the whole
    // move.
    rowSel = qBound(0, rowSel, int(m_rows.size()) - 1);
    colSel = qBound(0, colSel, int(m_cols.size()) - 1);
    const int oldRow = m_row, oldCol = m_col;
    if (row != oldRow || col != oldCol) {
        // The edit belongs to the cell being left. If its validation refuses the text, the cursor
        // stays where it is and no change event is raised.
        if (m_editor && !CommitEdit())
            return false;
        bool cancel = false;
        // The handler is asked before anything is stored, so a refusal leaves cursor and selection
        // untouched.
        emit BeforeRowColChange(oldRow, oldCol, row, col, cancel);
        if (cancel)
            return false;
        // All four numbers are in place before the events go out, so a handler that reads the
        // selection sees the new one.
        m_row = row;
        m_col = col;
        m_rowSel = rowSel;
        m_colSel = colSel;
        selectionModel()->setCurrentIndex(m_model->index(row, col), QItemSelectionModel::NoUpdate);
        viewport()->update();
        emit AfterRowColChange(oldRow, oldCol, row, col);
        emit SelChange();
        return true;
    }
    // The cursor stays and only the far corner moves. This neither commits an open edit nor asks
    // BeforeRowColChange; it raises SelChange, and only if something differs.
    if (rowSel != m_rowSel || colSel != m_colSel) {
        m_rowSel = rowSel;
        m_colSel = colSel;
        viewport()->update();
        emit SelChange();
    }
    return true;
}

void FlexGrid::SetRow(int row) {
    // Moving the row also reduces the selection to one cell. An unset column becomes the first
    // data column.
    moveCurrent(row, m_col < 0 ? FixedCols() : m_col, row, m_col < 0 ? FixedCols() : m_col);
}
void FlexGrid::SetCol(int col) {
    moveCurrent(m_row < 0 ? FixedRows() : m_row, col, m_row < 0 ? FixedRows() : m_row, col);
}
void FlexGrid::SetRowSel(int row) {
    if (validCell(m_row, m_col))
        moveCurrent(m_row, m_col, row, m_colSel);
}
void FlexGrid::SetColSel(int col) {
    if (validCell(m_row, m_col))
        moveCurrent(m_row, m_col, m_rowSel, col);
}

void FlexGrid::Select(int row1, int col1, int row2, int col2) {
    // The cursor goes to the first corner, and the selection spans from there to the second.
    // Leaving the second corner negative selects one cell.
    moveCurrent(row1, col1, row2 < 0 ? row1 : row2, col2 < 0 ? col1 : col2);
}

bool FlexGrid::IsSelected(int row, int col) const {
    if (m_row < 0 || m_col < 0)
        return false;
    // The far corner may lie above or to the left of the cursor, so both directions are put in
    // order first. The cursor cell counts as selected too.
    return row >= qMin(m_row, m_rowSel) && row <= qMax(m_row, m_rowSel) && col >= qMin(m_col, m_colSel) &&
           col <= qMax(m_col, m_colSel);
}

int FlexGrid::TopRow() const {
    // Looks at the first pixel below the fixed rows. In empty space there is no row, and the first
    // row after the fixed ones is returned, which may be equal to Rows().
    const int r = rowAt(fixedHeightPx());
    return r < 0 ? FixedRows() : r;
}

void FlexGrid::SetTopRow(int row) {
    if (row < 0 || row >= m_rows.size())
        return;
    // The scroll range and hidden rows come from the view, so sizes that are still waiting must go
    // in before the position is set.
    if (m_layoutPending)
        applyLayout();
    scrollRowBelowFixed(qMax(row, FixedRows()));
}

int FlexGrid::LeftCol() const {
    const int c = columnAt(fixedWidthPx());
    return c < 0 ? FixedCols() : c;
}

void FlexGrid::SetLeftCol(int col) {
    if (col < 0 || col >= m_cols.size())
        return;
    if (m_layoutPending)
        applyLayout();
    scrollColRightOfFixed(qMax(col, FixedCols()));
}

void FlexGrid::ShowCell(int row, int col) {
    if (!validCell(row, col))
        return;
    if (m_layoutPending)
        applyLayout();
    scrollTo(m_model->index(row, col), QAbstractItemView::EnsureVisible);
}

QRect FlexGrid::CellRectTwips(int row, int col) {
    if (!validCell(row, col))
        return QRect();
    // The cell is scrolled into view first, because a cell out of sight has no useful position.
    // Asking for the rectangle can therefore move the grid.
    ShowCell(row, col);
    // visualRect counts from the viewport; adding the viewport's position makes it count from the
    // grid's own corner, frame included.
    const QRect r = visualRect(m_model->index(row, col)).translated(viewport()->pos());
    const double tx = twipsX(), ty = twipsY();
    return QRect(qRound(r.x() * tx), qRound(r.y() * ty), qRound(r.width() * tx), qRound(r.height() * ty));
}

QRect FlexGrid::ScreenRectPixels() const { return QRect(mapToGlobal(QPoint(0, 0)), size()); }

QRect FlexGrid::ScreenRectTwips() const {
    const QRect r = ScreenRectPixels();
    const double tx = twipsX(), ty = twipsY();
    return QRect(qRound(r.x() * tx), qRound(r.y() * ty), qRound(r.width() * tx), qRound(r.height() * ty));
}

QRect FlexGrid::CellScreenRectTwips(int row, int col) {
    const QRect cell = CellRectTwips(row, col);
    // The null rectangle of an invalid cell is passed on as it is. Shifted to the grid's corner it
    // would look like a real place.
    if (cell.isNull())
        return cell;
    return cell.translated(ScreenRectTwips().topLeft());
}

// ---------------------------------------------------------------------------------------------
// Keys and mouse

void FlexGrid::moveByKey(int keyCode, int shift) {
    if (!validCell(m_row, m_col))
        return;
    const bool extend = (shift & VbKeys::vbShiftMask) != 0;
    const bool ctrl = (shift & VbKeys::vbCtrlMask) != 0;
    // With Shift the far corner of the selection moves and the cursor stays, so the step starts
    // from that corner.
    int r = extend ? m_rowSel : m_row;
    int c = extend ? m_colSel : m_col;
    const int fr = FixedRows(), fc = FixedCols(), lastRow = m_rows.size() - 1, lastCol = m_cols.size() - 1;
    auto visibleRow = [this](int row) { return m_rows[row].HeightPx != 0; };
    auto visibleCol = [this](int col) { return m_cols[col].WidthPx != 0; };
    // Walks over hidden rows or columns to the next visible one. If none is left before the limit,
    // the value is not changed: Up on the first data row does nothing and does not enter the fixed
    // rows.
    auto step = [&](int& value, int delta, int low, int high, const std::function<bool(int)>& visible) {
        int v = value + delta;
        while (v >= low && v <= high && !visible(v))
            v += delta;
        if (v >= low && v <= high)
            value = v;
    };
    // A page is the number of default rows that fit, less one, so that a row of the old page stays
    // in sight: 210 pixels with rows of 21 give 10 - 1 = 9. It is at least 1, so a very low grid
    // still moves.
    const int page = qMax(1, viewport()->height() / qMax(1, defaultRowHeightPx()) - 1);
    switch (keyCode) {
    case VbKeys::vbKeyUp: step(r, -1, fr, lastRow, visibleRow); break;
    case VbKeys::vbKeyDown: step(r, 1, fr, lastRow, visibleRow); break;
    case VbKeys::vbKeyLeft: step(c, -1, fc, lastCol, visibleCol); break;
    case VbKeys::vbKeyRight: step(c, 1, fc, lastCol, visibleCol); break;
    case VbKeys::vbKeyHome:
        c = fc;
        if (ctrl)
            r = fr;
        break;
    case VbKeys::vbKeyEnd:
        c = lastCol;
        if (ctrl)
            r = lastRow;
        break;
    case VbKeys::vbKeyPageUp: r = qMax(fr, r - page); break;
    case VbKeys::vbKeyPageDown: r = qMin(lastRow, r + page); break;
    default: return;
    }
    if (extend)
        moveCurrent(m_row, m_col, r, c);
    else
        moveCurrent(r, c, r, c);
    ShowCell(extend ? m_rowSel : m_row, extend ? m_colSel : m_col);
}

// Tab steps through the visible non-fixed cells row by row; false at the last cell (the first for
// Shift+Tab), where the focus goes on to the next control.
bool FlexGrid::tabToCell(bool back) {
    if (!validCell(m_row, m_col))
        return false;
    const int fr = FixedRows(), fc = FixedCols(), rows = m_rows.size(), cols = m_cols.size();
    int r = m_row, c = m_col;
    for (;;) {
        // Running off a row goes on at the other end of the next or previous one: from the last
        // column of row 2, Tab goes to the first data column of row 3. The row number only moves
        // one way, so the loop ends even if the remaining cells are hidden.
        c += back ? -1 : 1;
        if (c >= cols) {
            c = fc;
            ++r;
        } else if (c < fc) {
            c = cols - 1;
            --r;
        }
        if (r < fr || r >= rows)
            return false;
        if (m_rows[r].HeightPx != 0 && m_cols[c].WidthPx != 0)
            break;
    }
    // The result is not looked at: if a handler refuses the move, the Tab still counts as used and
    // the focus stays in the grid.
    moveCurrent(r, c, r, c);
    ShowCell(r, c);
    return true;
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    // The key the grid is handing to its editor comes back when the editor leaves it: it ends here.
    if (m_forwardingKey) {
        event->accept();
        return;
    }
    int keyCode = VbKeys::KeyCode(event);
    const int shift = VbKeys::Shift(event);
    if (keyCode != 0) {
        // The handler gets the key code by reference and can swallow the key by setting it to 0.
        // What it leaves in keyCode also decides the action in the switch below.
        emit KeyDown(keyCode, shift);
        if (keyCode == 0) {
            event->accept();
            return;
        }
    }
    // A KeyDown handler that opened the editor gets the key typed there.
    if (m_editor) {
        forwardKey(event);
        event->accept();
        return;
    }
    // Combinations with Ctrl or Alt are commands and not typing, so they do not open the editor.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!command && IsPrintable(event->text())) {
        int keyAscii = event->text().at(0).unicode();
        // As with KeyDown, a handler that sets the value to 0 stops the key here. Otherwise the
        // key opens the editor and is typed into it.
        emit KeyPress(keyAscii);
        if (keyAscii != 0 && m_editable != flexEDNone)
            startEdit(event);
        event->accept();
        return;
    }
    switch (keyCode) {
    case VbKeys::vbKeyUp:
    case VbKeys::vbKeyDown:
    case VbKeys::vbKeyLeft:
    case VbKeys::vbKeyRight:
    case VbKeys::vbKeyHome:
    case VbKeys::vbKeyEnd:
    case VbKeys::vbKeyPageUp:
    case VbKeys::vbKeyPageDown:
        moveByKey(keyCode, shift);
        event->accept();
        return;
    case VbKeys::vbKeyF2:
        // Without a key to forward, the editor opens with the cell's text selected and unchanged.
        if (m_editable != flexEDNone)
            startEdit(nullptr);
        event->accept();
        return;
    case VbKeys::vbKeyTab:
        if (m_tabMovesCells && tabToCell((shift & VbKeys::vbShiftMask) != 0))
            event->accept();
        else
            event->ignore();  // the focus chain takes it
        return;
    default:
        event->accept();  // nothing else of Qt's own item-view keys
        return;
    }
}

// Tab and Shift+Tab reach KeyDown as they were typed: Qt's focus chain would otherwise take them
// first and hand the view a Tab without its Shift.
bool FlexGrid::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        // Ctrl+Tab and Alt+Tab are left to Qt and to the windows around the grid.
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            key->accept();
            keyPressEvent(key);
            if (!key->isAccepted()) {
                const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
                // The base widget's version is named on purpose: the item view's own turns a focus
                // step into another Tab key press for itself while Tab navigation is on.
                QWidget::focusNextPrevChild(!back);
                key->accept();  // handled here: the parents must not step the focus again
            }
            return true;
        }
    }
    return QTableView::event(event);
}

void FlexGrid::keyReleaseEvent(QKeyEvent* event) {
    int keyCode = VbKeys::KeyCode(event);
    if (keyCode != 0)
        emit KeyUp(keyCode, VbKeys::Shift(event));
    event->accept();
}

bool FlexGrid::hitResizeBorder(const QPoint& pos, int* row, int* col) const {
    // The border can be grabbed within 3 pixels on either side, a strip of 7. The first matching
    // column or row from the start wins.
    constexpr int kGrip = 3;
    const int fixedBottom = fixedHeightPx();
    const int fixedRight = fixedWidthPx();
    // Columns are resized in the fixed rows and rows in the fixed columns; without fixed rows
    // there is no place to drag a column. A column hit sets row to -1 and a row hit sets col to
    // -1, and the resize code tells them apart by that.
    if ((m_allowUserResizing & flexResizeColumns) && pos.y() < fixedBottom) {
        for (int c = 0; c < m_cols.size(); ++c) {
            if (isColumnHidden(c))
                continue;
            // A fixed column is measured in the corner overlay, which does not scroll. In the main
            // view the same column may already be scrolled out to the left.
            const int left = c < FixedCols() ? m_frozenCorner->columnViewportPosition(c) : columnViewportPosition(c);
            const int edge = left + columnWidth(c);
            if (qAbs(pos.x() - edge) <= kGrip) {
                *row = -1;
                *col = c;
                return true;
            }
        }
    }
    if ((m_allowUserResizing & flexResizeRows) && pos.x() < fixedRight) {
        for (int r = 0; r < m_rows.size(); ++r) {
            if (isRowHidden(r))
                continue;
            const int top = r < FixedRows() ? m_frozenCorner->rowViewportPosition(r) : rowViewportPosition(r);
            const int edge = top + rowHeight(r);
            if (qAbs(pos.y() - edge) <= kGrip) {
                *row = r;
                *col = -1;
                return true;
            }
        }
    }
    return false;
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Mouse positions arrive relative to the viewport, while the events report twips from the
    // grid's own corner.
    const QPoint inGrid = pos + viewport()->pos();
    const int shift = VbKeys::ShiftOf(event->modifiers());
    emit MouseDown(int(event->button()), shift, qRound(inGrid.x() * twipsX()), qRound(inGrid.y() * twipsY()));
    if (event->button() != Qt::LeftButton)
        return;
    int row = -1, col = -1;
    // Borders are tested before cells, and a press on one does not move the cursor even if the
    // handler refuses the resize.
    if (m_allowUserResizing != flexResizeNone && hitResizeBorder(pos, &row, &col)) {
        bool cancel = false;
        emit BeforeUserResize(row, col, cancel);
        if (!cancel) {
            m_resizing = true;
            m_resizeRow = row;
            m_resizeCol = col;
            m_resizeStart = row < 0 ? pos.x() : pos.y();
            // The start size and the mouse position at the press are kept, so each move can work
            // out the size from the start and rounding cannot add up.
            m_resizeOrigin = row < 0 ? ColWidthPixels(col) : rowHeight(row);
        }
        return;
    }
    const QModelIndex index = indexAt(pos);
    // indexAt finds the cell scrolled beneath the overlay, not the fixed cell the user sees there,
    // so the position has to be compared with the fixed area as well.
    if (!index.isValid() || pos.y() < fixedHeightPx() || pos.x() < fixedWidthPx())
        return;  // the fixed cells (shown over the scrolled ones) do not take the cursor
    const int r = index.row(), c = index.column();
    if (r < FixedRows() || c < FixedCols())
        return;
    if (shift & VbKeys::vbShiftMask)
        moveCurrent(m_row, m_col, r, c);
    else
        moveCurrent(r, c, r, c);
    m_mouseSelecting = true;
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_resizing) {
        const int delta = (m_resizeRow < 0 ? pos.x() : pos.y()) - m_resizeStart;
        // A column 64 wide, grabbed at 100 and dragged to 130, becomes 94. The size is held at 1
        // or more, because 0 would hide the column under the mouse.
        const int size = qMax(1, m_resizeOrigin + delta);
        if (m_resizeRow < 0)
            SetColWidthPixels(m_resizeCol, size);
        else {
            m_rows[m_resizeRow].HeightPx = size;
            applyLayout();
        }
        return;
    }
    if (m_mouseSelecting && (event->buttons() & Qt::LeftButton)) {
        const QModelIndex index = indexAt(pos);
        // While the mouse is over the fixed cells or outside the cells, the selection keeps its
        // last corner.
        if (index.isValid() && index.row() >= FixedRows() && index.column() >= FixedCols() &&
            pos.y() >= fixedHeightPx() && pos.x() >= fixedWidthPx())
            moveCurrent(m_row, m_col, index.row(), index.column());
    }
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint inGrid = event->position().toPoint() + viewport()->pos();
    if (m_resizing) {
        m_resizing = false;
        // After a drag the resize is reported first, then MouseUp and Click as for an ordinary
        // press.
        emit AfterUserResize(m_resizeRow, m_resizeCol);
    }
    m_mouseSelecting = false;
    emit MouseUp(int(event->button()), VbKeys::ShiftOf(event->modifiers()), qRound(inGrid.x() * twipsX()),
                 qRound(inGrid.y() * twipsY()));
    if (event->button() == Qt::LeftButton)
        emit Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    emit DblClick();
    // startEdit works on the current cell, which the first press of the double click has normally
    // set. The checks below keep a double click on a heading from opening it.
    if (m_editable != flexEDKbdMouse || event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (index.isValid() && index.row() >= FixedRows() && index.column() >= FixedCols() && pos.y() >= fixedHeightPx() &&
        pos.x() >= fixedWidthPx())
        startEdit(nullptr);
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // Done on focus and not in the constructor, because a widget has a window handle only after
    // its window has been created.
    WatchWindowFocus();
    // The grid and its editor count as one control: coming back from the editor finds the flag
    // still set and raises no second GotFocus.
    if (!m_focusInside) {
        m_focusInside = true;
        emit GotFocus();
    }
}

void FlexGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    QWidget* now = QApplication::focusWidget();
    // Focus going to the editor is not a loss. Opening a popup or switching to another window,
    // tested next, is not one either.
    if (now && isAncestorOf(now))
        return;
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    m_focusInside = false;
    emit LostFocus();
}

// While its window is inactive Qt moves the window's focus without focus events (a click the window
// manager hands on before it activates the window, a focus the program sets while another window is
// active); the window still says where its focus went, and leaving the grid that way ends the edit
// and reports the loss as a focus event would.
void FlexGrid::WatchWindowFocus() {
    QWindow* handle = window()->windowHandle();
    // Nothing to do while the same window is watched; a second connection would report a loss
    // twice. When the grid has moved to another window, the old one is let go first.
    if (!handle || handle == m_watchedWindow)
        return;
    if (m_watchedWindow)
        disconnect(m_watchedWindow, &QWindow::focusObjectChanged, this, &FlexGrid::WindowFocusMoved);
    m_watchedWindow = handle;
    connect(handle, &QWindow::focusObjectChanged, this, &FlexGrid::WindowFocusMoved);
}

void FlexGrid::WindowFocusMoved(QObject* now) {
    if (!m_focusInside || window()->isActiveWindow())
        return;  // an active window sends its focus events
    if (!window()->isVisible())
        return;  // a window closed or being destroyed: its owner may be gone already
    auto* widget = qobject_cast<QWidget*>(now);
    if (widget && (widget == this || isAncestorOf(widget)))
        return;
    // The loss is reported whether or not the commit is accepted, because the focus has already
    // gone elsewhere.
    CommitEdit();
    m_focusInside = false;
    emit LostFocus();
}

void FlexGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // A disabled grid paints its data cells in another colour, which EffectiveBack works out
    // during painting, so a repaint is needed.
    if (event->type() == QEvent::EnabledChange)
        viewport()->update();
    // The constructor sets the palette before it creates the overlays, hence the check. Later
    // changes are copied by hand to keep fixed cells in the same font and colours as the rest.
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) && m_frozenTop)
        for (QTableView* view : {m_frozenTop, m_frozenLeft, m_frozenCorner}) {
            view->setPalette(palette());
            view->setFont(font());
        }
    if (event->type() == QEvent::EnabledChange && m_frozenTop)
        for (QTableView* view : {m_frozenTop, m_frozenLeft, m_frozenCorner})
            view->viewport()->update();
}

bool FlexGrid::edit(const QModelIndex&, EditTrigger, QEvent*) {
    return false;  // editing is the grid's own (startEdit)
}

void FlexGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Put back over its cell after each scroll, so the editor stays with the cell being edited.
    if (m_editor)
        placeEditor();
}

// The viewport changes size with the grid and when a scroll bar comes or goes: an extended last
// column follows it.
bool FlexGrid::viewportEvent(QEvent* event) {
    // The viewport never has the focus: a key reaching it rises from the open editor, which had it
    // already. It stops here instead of reaching the grid a second time.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && m_editor) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::Resize && m_extendLastCol && !m_cols.isEmpty()) {
        if (m_redraw) {
            // Only the width of the last column depends on the viewport, so the sizes are copied
            // again without working out the merged blocks.
            copySizesTo(this);
            syncFrozen();
        } else {
            m_layoutPending = true;
        }
    }
    return QTableView::viewportEvent(event);
}

void FlexGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    if (m_editor)
        placeEditor();
}

// ---------------------------------------------------------------------------------------------
// Editing

QString FlexGrid::ColComboList(int col) const {
    return col >= 0 && col < m_cols.size() ? m_cols[col].ComboList : QString();
}

void FlexGrid::SetColComboList(int col, const QString& list) {
    if (col >= 0 && col < m_cols.size())
        m_cols[col].ComboList = list;
}

bool FlexGrid::EditCell() { return startEdit(nullptr); }

bool FlexGrid::startEdit(QKeyEvent* startKey) {
    // Counts as success: the caller wants an open editor and there is one. BeforeEdit is not
    // raised again.
    if (m_editor)
        return true;
    if (!validCell(m_row, m_col) || m_row < FixedRows() || m_col < FixedCols())
        return false;
    const int row = m_row, col = m_col;
    bool cancel = false;
    m_editReadOnly = false;  // a BeforeEdit handler sets it again for this edit
    emit BeforeEdit(row, col, cancel);
    // A handler that moved the current cell has refused this edit: the editor never opens off it.
    if (cancel || !validCell(row, col) || m_row != row || m_col != col)
        return false;
    // The editor is placed over the cell's rectangle, so waiting sizes have to be in the view
    // first.
    if (m_layoutPending)
        applyLayout();
    m_editRow = row;
    m_editCol = col;
    m_editKeyPressed = false;
    // A list set for the whole grid goes before the column's own. It is read after BeforeEdit, so
    // the handler can still choose the list for this cell.
    const QString list = !m_comboList.isEmpty() ? m_comboList : m_cols[col].ComboList;
    m_editList = FlexGridComboList::Parse(list);
    // Read after BeforeEdit as well; a text the handler puts into the cell is the one the editor
    // starts with.
    const QString text = m_rows[row].Cells[col].Text;

    QWidget* focusTarget = nullptr;
    if (m_editList.ListKind == FlexGridComboList::Plain || m_editList.ListKind == FlexGridComboList::Button) {
        // Created without a parent because its place is not known yet: the box with the button
        // takes it through the layout, or else the viewport does.
        auto* line = new QLineEdit(text);
        line->setFrame(false);
        m_editLine = line;
        focusTarget = line;
        connect(line, &QLineEdit::textEdited, this, [this] { emit ChangeEdit(); });
        if (m_editList.ListKind == FlexGridComboList::Button) {
            auto* box = new QWidget(viewport());
            auto* layout = new QHBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            auto* button = new QToolButton(box);
            button->setText(QStringLiteral("..."));
            button->setFocusPolicy(Qt::NoFocus);
            button->setObjectName(QStringLiteral("flexGridCellButton"));
            layout->addWidget(line, 1);
            layout->addWidget(button);
            connect(button, &QToolButton::clicked, this, &FlexGrid::clickCellButton);
            // A click on the button looks for a widget to focus from the button upwards: the box hands
            // it to its line, which has it already, so the grid never takes the focus (which would
            // commit the edit and swallow the click).
            box->setFocusProxy(line);
            m_editor = box;
        } else {
            line->setParent(viewport());
            m_editor = line;
        }
        line->setReadOnly(m_editReadOnly);
        line->selectAll();
    } else {
        auto* combo = new QComboBox(viewport());
        const bool editable = m_editList.ListKind == FlexGridComboList::Editable;
        combo->setEditable(editable);
        combo->setInsertPolicy(QComboBox::NoInsert);
        int columns = 1;
        // The entry with the most columns decides the width of the list; value(k) gives shorter
        // entries an empty text, so the model stays rectangular.
        for (const auto& entry : m_editList.Entries)
            columns = qMax(columns, int(entry.Columns.size()));
        auto* items = new QStandardItemModel(0, columns, combo);
        for (const auto& entry : m_editList.Entries) {
            QList<QStandardItem*> cells;
            for (int k = 0; k < columns; ++k)
                cells.append(new QStandardItem(entry.Columns.value(k)));
            cells[0]->setData(entry.Value, Qt::UserRole);
            items->appendRow(cells);
        }
        combo->setModel(items);
        if (columns > 1) {
            auto* view = new QTreeView(combo);
            view->setHeaderHidden(true);
            view->setRootIsDecorated(false);
            view->setItemsExpandable(false);
            combo->setView(view);
            view->resizeColumnToContents(0);
        }
        combo->setCurrentIndex(m_editList.IndexOfValue(text));
        if (editable) {
            // The field shows the cell's text even when it is not in the list, and the user can
            // type on from there.
            combo->setEditText(text);
            combo->lineEdit()->selectAll();
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this] { emit ChangeEdit(); });
        }
        // Raised by a choice of the user, not by setCurrentIndex. A pure list commits on the
        // choice; an editable one takes over the value and stays open for more typing. An earlier
        // handler may have closed the editor, so the combo is tested first.
        connect(combo, qOverload<int>(&QComboBox::activated), this, [this, editable](int index) {
            if (!m_editCombo || index < 0 || index >= m_editList.Entries.size())
                return;
            if (editable)
                m_editCombo->setEditText(m_editList.Entries[index].Value);
            emit ChangeEdit();
            emit ComboCloseUp(m_editRow, m_editCol);
            if (!editable)
                CommitEdit();
        });
        m_editCombo = combo;
        m_editor = combo;
        focusTarget = combo;
    }
    // The filter is in place before the editor gets the focus, so no key or focus event of the
    // edit is missed.
    focusTarget->installEventFilter(this);
    placeEditor();
    m_editor->show();
    focusTarget->setFocus(Qt::OtherFocusReason);
    emit StartEdit(row, col);
    // A StartEdit handler may already have ended the edit. The editor is tested again here, and
    // the return value says whether it is still open.
    if (startKey && m_editor)
        forwardKey(startKey);
    return m_editor != nullptr;
}

// The key that opened the editor types there. An editor that leaves it unhandled hands it up its
// parents, back to the grid: it ends there, once.
void FlexGrid::forwardKey(QKeyEvent* event) {
    QWidget* target = m_editCombo ? static_cast<QWidget*>(m_editCombo) : m_editLine;
    if (!target || m_forwardingKey)
        return;
    m_forwardingKey = true;
    // A copy is sent at once to the editor and passes the event filter on its way, so the key that
    // opens the edit raises KeyDownEdit and KeyPressEdit too. As the old text is selected, the
    // typed character replaces it.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   ushort(event->count()));
    QCoreApplication::sendEvent(target, &copy);
    m_forwardingKey = false;
}

// The cell button ends the in-place edit without saving it (its editor reads the cell) and then raises
// the event for the cell that was edited. The event comes on the next turn of the event loop: its
// handler may run a modal dialog, whose loop would delete the button while its own click is still
// under way.
void FlexGrid::clickCellButton() {
    if (!m_editor || m_closingEditor)
        return;
    // Taken before CancelEdit, which sets both numbers to -1. Passing the grid as context to the
    // timer drops the call if the grid is destroyed first.
    const int row = m_editRow, col = m_editCol;
    CancelEdit();
    QTimer::singleShot(0, this, [this, row, col] { emit CellButtonClick(row, col); });
}

void FlexGrid::placeEditor() {
    if (!m_editor || !validCell(m_editRow, m_editCol))
        return;
    m_editor->setGeometry(visualRect(m_model->index(m_editRow, m_editCol)));
}

QString FlexGrid::EditText() const {
    if (m_editLine)
        return m_editLine->text();
    if (m_editCombo) {
        if (m_editCombo->isEditable())
            return m_editCombo->currentText();
        // A list that shows no entry returns the cell's present text, so committing without a
        // choice leaves the cell as it was.
        const int index = m_editCombo->currentIndex();
        if (index >= 0 && index < m_editList.Entries.size())
            return m_editList.Entries[index].Value;
        return TextMatrix(m_editRow, m_editCol);
    }
    return QString();
}

void FlexGrid::SetEditText(const QString& text) {
    if (m_editLine)
        m_editLine->setText(text);
    else if (m_editCombo) {
        if (m_editCombo->isEditable())
            m_editCombo->setEditText(text);
        else
            m_editCombo->setCurrentIndex(m_editList.IndexOfValue(text));
    }
}

bool FlexGrid::CommitEdit() {
    // Without an edit there is nothing to refuse, so callers can ask for a commit before each move
    // without checking first.
    if (!m_editor)
        return true;
    const int row = m_editRow, col = m_editCol;
    bool cancel = false;
    // The editor is still open here, so the handler can read EditText and correct it with
    // SetEditText; the text is fetched only afterwards.
    emit ValidateEdit(row, col, cancel);
    if (cancel) {
        if (m_editor && !m_closingEditor) {
            // After a refusal the editor stays open with its text and takes the focus back, so
            // that the user can correct it.
            QWidget* target = m_editCombo ? static_cast<QWidget*>(m_editCombo) : m_editLine;
            if (target && isVisible())
                target->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    // The handler may have ended the edit itself. There is then nothing left to save.
    if (!m_editor)
        return true;
    // Has to come before closeEditor, which clears the pointers the text is read through.
    const QString text = EditText();
    closeEditor();
    if (validCell(row, col)) {
        m_rows[row].Cells[col].Text = text;
        contentsChanged();
    }
    // The cell already holds the new text when the event goes out, and the edit position is
    // cleared only after its handlers have run.
    emit AfterEdit(row, col);
    m_editRow = m_editCol = -1;
    return true;
}

void FlexGrid::CancelEdit() {
    if (!m_editor)
        return;
    const int row = m_editRow, col = m_editCol;
    closeEditor();
    // A cancelled edit raises AfterEdit as well, with the cell's text unchanged. Handlers cannot
    // take the event alone as a sign that something was saved.
    emit AfterEdit(row, col);
    m_editRow = m_editCol = -1;
}

void FlexGrid::closeEditor() {
    // Moving the focus and hiding the editor send it a FocusOut. With this flag set the event
    // filter ignores it; otherwise it would start a commit in the middle of closing.
    m_closingEditor = true;
    QWidget* editor = m_editor;
    const bool hadFocus = editor && editor->isAncestorOf(QApplication::focusWidget());
    const bool hadFocusSelf = editor && QApplication::focusWidget() == editor;
    m_editor = nullptr;
    m_editLine = nullptr;
    m_editCombo = nullptr;
    // The grid takes the focus only if the editor had it. When the edit ends because the user went
    // to another control, the focus stays there.
    if (hadFocus || hadFocusSelf)
        setFocus(Qt::OtherFocusReason);
    if (editor) {
        editor->hide();
        // Deleted later because this can run inside one of the editor's own events, such as its
        // Return key.
        editor->deleteLater();
    }
    m_closingEditor = false;
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* event) {
    QWidget* watchedWidget = qobject_cast<QWidget*>(watched);
    const bool ours = m_editor && !m_closingEditor && watchedWidget &&
                      (watchedWidget == m_editor || m_editor->isAncestorOf(watchedWidget));
    if (!ours)
        return QTableView::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        m_editKeyPressed = true;
        int keyCode = VbKeys::KeyCode(key);
        const int shift = VbKeys::Shift(key);
        if (keyCode != 0) {
            emit KeyDownEdit(m_editRow, m_editCol, keyCode, shift);
            // A handler that clears the code swallows the key, and the editor does not see it.
            if (keyCode == 0)
                return true;
        }
        // While the list is dropped down, Escape and Return belong to it and close it or choose
        // from it; the edit itself goes on.
        const bool popupOpen = m_editCombo && m_editCombo->view() && m_editCombo->view()->isVisible();
        switch (keyCode) {
        case VbKeys::vbKeyEscape:
            if (popupOpen)
                return false;
            CancelEdit();
            return true;
        case VbKeys::vbKeyReturn:
            if (popupOpen)
                return false;
            CommitEdit();
            return true;
        case VbKeys::vbKeyTab:
            // If the text is refused, the focus stays in the editor. Otherwise Tab goes to the
            // next cell or, at the last one, on to the next control.
            if (CommitEdit()) {
                const bool back = (shift & VbKeys::vbShiftMask) != 0;
                // The focus chain itself: the view's own step would send the grid a second Tab.
                if (!m_tabMovesCells || !tabToCell(back))
                    QWidget::focusNextPrevChild(!back);
            }
            return true;
        case VbKeys::vbKeyUp:
        case VbKeys::vbKeyDown:
            if (m_editCombo || (shift & VbKeys::vbAltMask))
                return false;  // the list moves
            // In a plain text field Up and Down save and move one cell on, which lets a column be
            // filled from the keyboard. The shift state is passed as 0, so the move does not
            // extend the selection.
            if (CommitEdit())
                moveByKey(keyCode, 0);
            return true;
        default: break;
        }
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (!command && IsPrintable(key->text()) && m_editLine && m_editLine->isReadOnly()) {
            QApplication::beep();  // its value is set through the cell button only
            return true;
        }
        if (!command && IsPrintable(key->text())) {
            int keyAscii = key->text().at(0).unicode();
            const int typed = keyAscii;
            emit KeyPressEdit(m_editRow, m_editCol, keyAscii);
            if (keyAscii == 0)
                return true;
            // The handler replaced the character, for instance a by A: the new one is inserted
            // directly and the original key is stopped, so that it is not typed as well.
            if (keyAscii != typed) {
                QLineEdit* line = m_editLine ? m_editLine : (m_editCombo ? m_editCombo->lineEdit() : nullptr);
                if (line)
                    line->insert(QString(QChar(keyAscii)));
                return true;
            }
        }
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        auto* focus = static_cast<QFocusEvent*>(event);
        if (focus->reason() == Qt::PopupFocusReason || focus->reason() == Qt::ActiveWindowFocusReason)
            return false;
        QWidget* now = QApplication::focusWidget();
        // Focus moving about within the editor, or into its dropped list as tested next, does not
        // end the edit.
        if (now && m_editor && (m_editor == now || m_editor->isAncestorOf(now)))
            return false;
        if (now && m_editCombo && m_editCombo->view() && m_editCombo->view()->isAncestorOf(now))
            return false;
        CommitEdit();
        // The grid had no focus of its own to lose, so it gets no focus event and the loss is
        // reported from here. After a refused commit the editor is still open and nothing is
        // reported.
        if (!m_editor && now && now != this && !isAncestorOf(now)) {
            m_focusInside = false;
            emit LostFocus();
        }
        return false;
    }
    return QTableView::eventFilter(watched, event);
}
