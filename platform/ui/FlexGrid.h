#pragma once
// The grid the windows are built on: a cell grid addressed by row and column from 0, with fixed
// rows and columns as ordinary cells, text and a data text per cell, a data value per row and per
// column (all three move with their row or column), widths and heights in twips, merging of equal
// neighbouring cells, colours, and an edit cycle with the windows' own events.
//
// Decisions the windows rely on:
// - Moves of the current cell made by code (SetRow, SetCol, Select) raise BeforeRowColChange and
//   AfterRowColChange just as user moves do; a cancelled BeforeRowColChange keeps the cell.
// - Empty cells never merge.
// - Qt's own item-view keys are off: every key goes first to KeyDown (which may consume it by setting
//   the code to 0); the grid itself only moves the cursor (arrows, Home/End, page keys), and starts an
//   edit on a typed character when Editable is set. Copy, F2, Enter and type-to-search are left to the
//   windows' key tables.
// - A key whose KeyDown handler starts an edit is passed on to the editor (it types there); a key
//   reaches the editor or the grid once, never both (the editor's unhandled keys rise to the grid).
// - The cell button ("...") ends the in-place edit without ValidateEdit (AfterEdit follows, as after
//   Esc) and raises CellButtonClick for the cell that was edited on the next turn of the event loop.
// - Row-height limits apply to AutoSize only; SetRowHeight sets exactly what it is given.
// - AutoSize leaves hidden rows (height 0) and hidden columns (width 0) hidden.
// - AfterEdit follows every close of the editor, also after Esc; ValidateEdit runs only on commit.
// - A BeforeEdit handler that moves the current cell refuses the edit (no editor opens).
#include <QColor>
#include <QPointer>
#include <QRect>
#include <QTableView>
#include <QVariant>
#include <QVector>

#include "platform/ui/FlexGridComboList.h"

class FlexGridModel;
class QLineEdit;
class QComboBox;
class QToolButton;
class QWindow;

class FlexGrid : public QTableView {
    Q_OBJECT

public:
    enum AutoSizeMode {
        flexAutoSizeColWidth = 0,
        flexAutoSizeRowHeight = 1
    };
    enum Alignment {
        flexAlignLeftTop = 0,
        flexAlignLeftCenter = 1,
        flexAlignLeftBottom = 2,
        flexAlignCenterTop = 3,
        flexAlignCenterCenter = 4,
        flexAlignCenterBottom = 5,
        flexAlignRightTop = 6,
        flexAlignRightCenter = 7,
        flexAlignRightBottom = 8,
        flexAlignGeneral = 9
    };
    enum MergeMode {
        flexMergeNever = 0,
        flexMergeFree = 1,
        flexMergeRestrictRows = 2,
        flexMergeRestrictColumns = 3,
        flexMergeRestrictAll = 4,
        flexMergeFixedOnly = 5
    };
    enum EditableMode {
        flexEDNone = 0,
        flexEDKbd = 1,
        flexEDKbdMouse = 2
    };
    enum GridLineStyle {
        flexGridNone = 0,
        flexGridFlat = 1,
        flexGridInset = 2
    };
    enum UserResizing {
        flexResizeNone = 0,
        flexResizeColumns = 1,
        flexResizeRows = 2,
        flexResizeBoth = 3
    };

    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // --- shape ---
    int Rows() const;
    void SetRows(int rows);
    int Cols() const;
    void SetCols(int cols);
    int FixedRows() const;
    void SetFixedRows(int rows);
    int FixedCols() const;
    void SetFixedCols(int cols);
    // Inserts a row from TAB-separated text (column 0 onwards) before index, or appends (-1).
    void AddItem(const QString& tabText, int index = -1);
    void RemoveItem(int row);
    // Moves a row or column to a new position; its text, data and look move with it.
    void SetRowPosition(int row, int position);
    void SetColPosition(int col, int position);

    // --- contents ---
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    QString CellData(int row, int col) const;  // the data text of a cell, kept exactly
    void SetCellData(int row, int col, const QString& data);
    QVariant RowData(int row) const;
    void SetRowData(int row, const QVariant& data);
    QVariant ColData(int col) const;
    void SetColData(int col, const QVariant& data);
    // Empties the text of the cells row1..row2 x col1..col2 (taken as min..max).
    void ClearRange(int row1, int col1, int row2, int col2);
    void ClearSelectionText();  // the selected range
    QString Tag() const { return m_tag; }
    void SetTag(const QString& tag) { m_tag = tag; }

    // --- sizes (twips) ---
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);  // 0 hides, -1 = default
    int ColWidthPixels(int col) const;
    void SetColWidthPixels(int col, int pixels);
    // With ExtendLastCol the last column reaches to the right edge of the grid when the others leave
    // room (its own width is then its least); its width follows the grid's size.
    bool ExtendLastCol() const { return m_extendLastCol; }
    void SetExtendLastCol(bool on);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);  // 0 hides, -1 = default
    int RowHeightMin() const { return m_rowHeightMin; }
    void SetRowHeightMin(int twips) { m_rowHeightMin = qMax(0, twips); }
    int RowHeightMax() const { return m_rowHeightMax; }
    void SetRowHeightMax(int twips) { m_rowHeightMax = qMax(0, twips); }
    int AutoSizeModeValue() const { return m_autoSizeMode; }
    void SetAutoSizeMode(int mode) { m_autoSizeMode = mode; }
    // Fits column widths or row heights (by the mode) to the texts of columns col1..col2.
    void AutoSize(int col1, int col2 = -1);
    bool WordWrap() const { return wordWrap(); }
    void SetWordWrap(bool on);

    // --- look ---
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    QString ColFormat(int col) const;
    void SetColFormat(int col, const QString& format);  // "0", "0.000", "#,##0"
    int CellAlignment(int row, int col) const;          // the cell's own, else the column's
    void SetCellAlignment(int row1, int col1, int row2, int col2, int alignment);
    QColor CellBackColor(int row, int col) const;  // invalid = none of its own
    void SetCellBackColor(int row1, int col1, int row2, int col2, const QColor& color);
    QColor CellForeColor(int row, int col) const;
    void SetCellForeColor(int row1, int col1, int row2, int col2, const QColor& color);
    void SetCellFontSize(int row1, int col1, int row2, int col2, double points);
    void SetCellFontUnderline(int row1, int col1, int row2, int col2, bool underline);
    void SetCellFontBold(int row1, int col1, int row2, int col2, bool bold);

    QColor BackColor() const { return m_backColor; }
    void SetBackColor(const QColor& c);
    QColor ForeColor() const { return m_foreColor; }
    void SetForeColor(const QColor& c);
    QColor BackColorFixed() const { return m_backColorFixed; }
    void SetBackColorFixed(const QColor& c);
    QColor ForeColorFixed() const { return m_foreColorFixed; }
    void SetForeColorFixed(const QColor& c);
    QColor BackColorSel() const { return m_backColorSel; }
    void SetBackColorSel(const QColor& c);
    QColor ForeColorSel() const { return m_foreColorSel; }
    void SetForeColorSel(const QColor& c);
    QColor BackColorBkg() const { return m_backColorBkg; }  // the area outside the cells
    void SetBackColorBkg(const QColor& c);
    QColor GridColor() const { return m_gridColor; }
    void SetGridColor(const QColor& c);
    int GridLines() const { return m_gridLines; }
    void SetGridLines(int style);
    void SetFontSize(double points);

    // --- merging ---
    int MergeCells() const { return m_mergeMode; }
    void SetMergeCells(int mode);
    bool MergeRow(int row) const;
    void SetMergeRow(int row, bool on);
    bool MergeCol(int col) const;
    void SetMergeCol(int col, bool on);
    // The merged block holding (row, col): its top-left and bottom-right cells.
    QRect MergedRange(int row, int col) const;

    // --- outline rows ---
    bool IsSubtotal(int row) const;
    void SetIsSubtotal(int row, bool on);
    int RowOutlineLevel(int row) const;
    void SetRowOutlineLevel(int row, int level);

    // --- drawing ---
    bool Redraw() const { return m_redraw; }
    void SetRedraw(bool on);

    // --- current cell, selection, scrolling ---
    int Row() const { return m_row; }
    void SetRow(int row);
    int Col() const { return m_col; }
    void SetCol(int col);
    int RowSel() const { return m_rowSel; }
    void SetRowSel(int row);
    int ColSel() const { return m_colSel; }
    void SetColSel(int col);
    // Current cell (row1, col1) and the selection's other end (row2, col2).
    void Select(int row1, int col1, int row2 = -1, int col2 = -1);
    bool IsSelected(int row, int col) const;
    int TopRow() const;
    void SetTopRow(int row);
    int LeftCol() const;
    void SetLeftCol(int col);
    void ShowCell(int row, int col);

    // --- cell geometry (twips, from the grid control's top-left corner; the cell is scrolled into view) ---
    QRect CellRectTwips(int row, int col);
    int CellLeft() { return CellRectTwips(m_row, m_col).left(); }
    int CellTop() { return CellRectTwips(m_row, m_col).top(); }
    int CellWidth() { return CellRectTwips(m_row, m_col).width(); }
    int CellHeight() { return CellRectTwips(m_row, m_col).height(); }
    // The grid control's rectangle on the screen, in pixels and in twips.
    QRect ScreenRectPixels() const;
    QRect ScreenRectTwips() const;
    // A cell's rectangle on the screen in twips (for pop-ups placed under it).
    QRect CellScreenRectTwips(int row, int col);

    // --- editing ---
    int Editable() const { return m_editable; }
    void SetEditable(int mode) { m_editable = mode; }
    QString ComboList() const { return m_comboList; }
    void SetComboList(const QString& list) { m_comboList = list; }
    // Set by a BeforeEdit handler: the editor shows the text and its cell button but takes no typing
    // (cells whose value only a dialog sets). Cleared before every BeforeEdit.
    bool EditReadOnly() const { return m_editReadOnly; }
    void SetEditReadOnly(bool on) { m_editReadOnly = on; }
    QString ColComboList(int col) const;
    void SetColComboList(int col, const QString& list);
    // Starts an edit of the current cell (BeforeEdit may refuse); true when the editor opened.
    bool EditCell();
    bool IsEditing() const { return m_editor != nullptr; }
    int EditRow() const { return m_editRow; }
    int EditCol() const { return m_editCol; }
    QString EditText() const;
    void SetEditText(const QString& text);
    QWidget* EditWindow() const { return m_editor; }
    // True when a key was pressed in the current (or last) editor.
    bool EditKeyPressed() const { return m_editKeyPressed; }
    // Ends the edit: commit runs ValidateEdit (which may keep the editor open; false then); cancel does not.
    bool CommitEdit();
    void CancelEdit();
    int AllowUserResizing() const { return m_allowUserResizing; }
    void SetAllowUserResizing(int mode) { m_allowUserResizing = mode; }
    // Tab and Shift+Tab step through the cells row by row; past the last (first) cell the focus moves on.
    bool TabMovesCells() const { return m_tabMovesCells; }
    void SetTabMovesCells(bool on) { m_tabMovesCells = on; }

    // Shared by the model and the painting.
    struct CellLook {
        QColor Back, Fore;
        int Alignment = -1;
        double FontSize = 0;
        int Underline = -1, Bold = -1;
    };
    QString DisplayText(int row, int col) const;
    QColor EffectiveBack(int row, int col) const;
    QColor EffectiveFore(int row, int col) const;
    Qt::Alignment EffectiveAlignment(int row, int col) const;
    QFont EffectiveFont(int row, int col) const;

signals:
    void BeforeRowColChange(int oldRow, int oldCol, int newRow, int newCol, bool& cancel);
    void AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void SelChange();
    void BeforeEdit(int row, int col, bool& cancel);
    void StartEdit(int row, int col);
    void ValidateEdit(int row, int col, bool& cancel);
    void AfterEdit(int row, int col);
    void ChangeEdit();
    void KeyDownEdit(int row, int col, int& keyCode, int shift);
    void KeyPressEdit(int row, int col, int& keyAscii);
    void CellButtonClick(int row, int col);
    void ComboCloseUp(int row, int col);
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void KeyUp(int& keyCode, int shift);
    void Click();
    void DblClick();
    void MouseDown(int button, int shift, int xTwips, int yTwips);
    void MouseUp(int button, int shift, int xTwips, int yTwips);
    void GotFocus();
    void LostFocus();
    // row < 0: a column is resized; col < 0: a row.
    void BeforeUserResize(int row, int col, bool& cancel);
    void AfterUserResize(int row, int col);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void WatchWindowFocus();
    void WindowFocusMoved(QObject* now);
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;
    // The view's own slot stays callable beside the grid's closeEditor() below.
    using QTableView::closeEditor;

private:
    friend class FlexGridModel;
    struct Cell {
        QString Text;
        QString Data;
        CellLook Look;
    };
    struct RowRec {
        QVector<Cell> Cells;
        QVariant Data;
        int HeightPx = -1;
        bool Merge = false;
        bool Subtotal = false;
        int OutlineLevel = 0;
    };
    struct ColRec {
        QVariant Data;
        int WidthPx = -1;
        int Alignment = flexAlignGeneral;
        QString Format;
        QString ComboList;
        bool Merge = false;
    };

    bool validCell(int row, int col) const;
    RowRec makeRow() const;
    void structureChanged();
    void layoutChanged();
    void contentsChanged();
    void applyLayout();
    void computeMerges();
    int defaultRowHeightPx() const;
    int defaultColWidthPx() const;
    bool moveCurrent(int row, int col, int rowSel, int colSel);
    void clampCurrent();
    void moveByKey(int keyCode, int shift);
    void forEachCell(int row1, int col1, int row2, int col2, const std::function<void(Cell&)>& f);
    bool startEdit(QKeyEvent* startKey);
    void closeEditor();
    void forwardKey(QKeyEvent* event);
    bool tabToCell(bool back);
    void clickCellButton();
    void placeEditor();
    bool hitResizeBorder(const QPoint& pos, int* row, int* col) const;
    // Fixed rows and columns stay in place while the rest scrolls: views over the same model paint
    // them above the scrolling cells.
    void syncFrozen();
    void copySizesTo(QTableView* view) const;
    void copySpansTo(QTableView* view) const;
    void placeFrozen();
    int fixedHeightPx() const;
    int fixedWidthPx() const;
    void scrollRowBelowFixed(int row);
    void scrollColRightOfFixed(int col);
    double twipsX() const;
    double twipsY() const;

    FlexGridModel* m_model = nullptr;
    QVector<RowRec> m_rows;
    QVector<ColRec> m_cols;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_row = -1, m_col = -1, m_rowSel = -1, m_colSel = -1;
    QString m_tag;
    bool m_redraw = true;
    bool m_layoutPending = false;
    int m_autoSizeMode = flexAutoSizeColWidth;
    bool m_extendLastCol = false;
    int m_rowHeightMin = 0, m_rowHeightMax = 0;
    int m_mergeMode = flexMergeNever;
    QVector<QRect> m_merges;
    QVector<int> m_mergeIndex;   // per cell: index into m_merges, or -1
    bool m_mergesStale = false;  // texts or shape changed since the blocks were last built
    int m_editable = flexEDNone;
    int m_allowUserResizing = flexResizeNone;
    bool m_tabMovesCells = false;
    int m_gridLines = flexGridFlat;
    QColor m_backColor, m_foreColor, m_backColorFixed, m_foreColorFixed, m_backColorSel, m_foreColorSel, m_backColorBkg,
        m_gridColor;

    // edit state
    QString m_comboList;
    QPointer<QWidget> m_editor;
    QLineEdit* m_editLine = nullptr;
    QComboBox* m_editCombo = nullptr;
    FlexGridComboList m_editList;
    int m_editRow = -1, m_editCol = -1;
    bool m_editKeyPressed = false;
    bool m_closingEditor = false;
    bool m_forwardingKey = false;
    bool m_editReadOnly = false;

    // user resize
    int m_resizeRow = -1, m_resizeCol = -1, m_resizeStart = 0, m_resizeOrigin = 0;
    bool m_resizing = false;
    bool m_mouseSelecting = false;
    bool m_focusInside = false;
    QPointer<QWindow> m_watchedWindow;
    QTableView* m_frozenTop = nullptr;
    QTableView* m_frozenLeft = nullptr;
    QTableView* m_frozenCorner = nullptr;
};
