#pragma once
// The report-style list view the windows are built on: rows addressed by key or by index (from 1),
// columns with keys, captions, widths in twips and alignment, and the events the windows handle.
//
// Decisions the windows rely on:
// - Keys are exact texts (letter case counts). A key that another row holds is refused quietly (Add
//   gives null, SetKey false); any number of rows may hold the empty key at once.
// - The focused row and the selection differ: SelectedItem is the focused row only while it is
//   selected, else the first selected row, else none.
// - Selecting, checking or adding rows by code raises no event; ItemClick and ItemCheck come from the
//   user alone (mouse or keyboard).
// - Sorting is one-shot: SetSorted(true) sorts the rows once by the text of column SortKey (0 = the
//   row text), without regard to case ("10" before "9"); rows added later stay where they are put.
// - KeyDown comes before the list acts; a handler that sets the key code to 0 consumes the key, and the
//   same for KeyPress and the character.
// - Mouse positions and hit tests are in twips from the top-left corner of the control's client area
//   (inside the border; the column header is part of the client area).
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include "platform/ui/ImageList.h"
#include "platform/ui/KeyedItemView.h"
class ListView;

class ColumnHeader {
public:
    ColumnHeader(ListView* view, const QString& key) : view_(view), key_(key) {}

    QString Key() const { return key_; }
    void SetKey(const QString& key) { key_ = key; }
    QString Text() const;
    void SetText(const QString& text);
    // Width in twips; 0 hides the column.
    float Width() const;
    void SetWidth(float twips);
    // 0 left, 1 right, 2 centre.
    int Alignment() const { return alignment_; }
    void SetAlignment(int alignment);
    // Position in the collection, from 1; the first column shows the row text, column n sub-item n - 1.
    int Index() const;
    int SubItemIndex() const { return Index() - 1; }
    // Display position from 1 (columns can be shown in another order than their index).
    int Position() const;
    void SetPosition(int position);
    QString Tag() const { return tag_; }
    void SetTag(const QString& tag) { tag_ = tag; }

private:
    ListView* view_;
    QString key_;
    QString tag_;
    int alignment_ = 0;
};

class ListItem : public QTreeWidgetItem {
public:
    ~ListItem() override;

    QString Key() const { return key_; }
    // Renames the row; false (and nothing changes) when another row holds that key.
    bool SetKey(const QString& key);
    QString Text() const { return text(0); }
    void SetText(const QString& text) { setText(0, text); }
    // Sub-items from 1 (column n + 1); by column key as well. An unknown column key reads "" and
    // writes nothing.
    QString SubItem(int index) const;
    void SetSubItem(int index, const QString& text);
    QString SubItem(const QString& columnKey) const;
    void SetSubItem(const QString& columnKey, const QString& text);
    // The row text and the sub-items in one step: texts[0] the row text, texts[n] sub-item n.
    void SetTexts(const QStringList& texts);
    QString Tag() const { return tag_; }
    void SetTag(const QString& tag) { tag_ = tag; }
    // Pictures by key of the list's image lists; false when the key is not there (nothing changes).
    QString SmallIcon() const { return smallIcon_; }
    bool SetSmallIcon(const QString& key);
    QString Icon() const { return icon_; }
    bool SetIcon(const QString& key);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    QColor ForeColor() const { return foreColor_; }
    void SetForeColor(const QColor& color);
    // Dimmed look (a row being cut, for instance).
    bool Ghosted() const { return ghosted_; }
    void SetGhosted(bool ghosted);
    QString ToolTipText() const { return toolTip_; }
    void SetToolTipText(const QString& text);
    // Position from 1.
    int Index() const;
    bool Selected() const { return isSelected(); }
    void SetSelected(bool selected);
    void EnsureVisible();
    ListView* View() const { return view_; }

    // While its list sorts: the rows' places in the new order; else as QTreeWidgetItem compares.
    bool operator<(const QTreeWidgetItem& other) const override;
    // As QTreeWidgetItem's; a change of the text a kept sort key was made of drops the key.
    void setData(int column, int role, const QVariant& value) override;

private:
    friend class ListView;
    // A new row with the storage of the list's row shape (see ListView::RowShape).
    ListItem(ListView* view, const QTreeWidgetItem& shape) : QTreeWidgetItem(shape), view_(view) {}
    // A row of the list's last clear made as a new row would be.
    void Renew(const QTreeWidgetItem& shape);
    void ApplyLook();
    // The text of column folded for sorting, made at the first sort by it and kept until the text
    // changes or another column is sorted.
    const QString& SortKey(int column);

    ListView* view_;
    QString sortKey_;
    int sortKeyColumn_ = -1;  // the column sortKey_ was made of; -1 for none
    int sortRank_ = 0;        // while the list sorts
    QString key_;
    QString tag_;
    QString smallIcon_;
    QString icon_;
    QString toolTip_;
    QColor foreColor_;
    bool checked_ = false;
    bool bold_ = false;
    bool ghosted_ = false;
};

class ListView : public KeyedItemView {
    Q_OBJECT

public:
    enum ViewMode {
        lvwIcon = 0,
        lvwSmallIcon = 1,
        lvwList = 2,
        lvwReport = 3
    };
    enum ColumnAlignment {
        lvwColumnLeft = 0,
        lvwColumnRight = 1,
        lvwColumnCenter = 2
    };
    enum SortOrderKind {
        lvwAscending = 0,
        lvwDescending = 1
    };

    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    // --- columns ---
    // Adds a column at index (from 1; 0 or beyond the end appends). A negative width leaves Qt's default.
    ColumnHeader* AddColumn(const QString& key, const QString& text, float widthTwips = -1, int alignment = 0,
                            int index = 0);
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    ColumnHeader* Column(int index) const;           // from 1; null when out of range
    ColumnHeader* Column(const QString& key) const;  // first with that key; null when none
    void ClearColumns();

    // --- rows ---
    // Adds a row at index (from 1; 0 appends). Null when the key is taken or the index is out of range.
    ListItem* AddItem(const QString& key = QString(), const QString& text = QString(), const QString& icon = QString(),
                      const QString& smallIcon = QString(), int index = 0);
    int ItemCount() const { return topLevelItemCount(); }
    ListItem* Item(int index) const;           // from 1
    ListItem* Item(const QString& key) const;  // exact; null for "" and for no such row
    QList<ListItem*> Items() const;
    bool RemoveItem(ListItem* item);
    bool RemoveItem(int index);
    bool RemoveItem(const QString& key);
    void ClearItems();
    // Rows and columns both.
    void ClearAll();
    // Rows appended between BeginBatch and EndBatch are built whole outside the list and join it in
    // one insertion at EndBatch, so that a long fill raises no model change per cell or per row.
    // Their keys are taken at once (Item(key) finds them); the counts, indexes and selection see
    // them only after EndBatch. Adding at an index, removing or clearing ends the batch first.
    // expectedRows, when known, makes room for that many rows at once.
    void BeginBatch(int expectedRows = 0);
    void EndBatch();

    // --- selection ---
    ListItem* SelectedItem() const;
    void SetSelectedItem(ListItem* item);
    ListItem* FocusedItem() const;
    QList<ListItem*> SelectedItems() const;
    bool MultiSelect() const;
    void SetMultiSelect(bool multi);

    // --- sorting ---
    int SortKey() const { return sortKey_; }
    void SetSortKey(int column) { sortKey_ = column; }
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);

    // --- look ---
    int View() const { return view_; }
    void SetView(int view) { view_ = view; }
    bool HideColumnHeaders() const;
    void SetHideColumnHeaders(bool hide);
    // Flat headers do not act as buttons (no ColumnClick).
    bool HeaderClickable() const;
    void SetHeaderClickable(bool clickable);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool hide);
    bool FullRowSelect() const { return fullRowSelect_; }
    void SetFullRowSelect(bool full);
    bool GridLines() const { return gridLines_; }
    void SetGridLines(bool on);
    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool on);
    ImageList* SmallIcons() const { return smallIcons_; }
    void SetSmallIcons(ImageList* list) { smallIcons_ = list; }
    ImageList* Icons() const { return icons_; }
    void SetIcons(ImageList* list) { icons_ = list; }
    QString Tag() const { return tag_; }
    void SetTag(const QString& tag) { tag_ = tag; }

    // --- positions ---
    ListItem* HitTest(float xTwips, float yTwips) const;
    // The row drawn as a drop target (a context menu's row, for instance); null for none.
    ListItem* DropHighlight() const { return dropHighlight_; }
    void SetDropHighlight(ListItem* item);

    // Used by ColumnHeader and ListItem.
    int ColumnIndexOf(const ColumnHeader* column) const;
    bool RekeyItem(ListItem* item, const QString& key);

signals:
    void ItemClick(ListItem* item);
    void ItemCheck(ListItem* item);
    void ColumnClick(ColumnHeader* column);

protected:
    void CurrentMovedByKey(QTreeWidgetItem* current) override;
    void mousePressEvent(QMouseEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    friend class ListItem;
    friend class ListViewDelegate;
    bool sortingByKeys_ = false;
    void ItemGone(ListItem* item);
    QList<int> SelectedRows() const;  // in order, from 0
    void OnItemChanged(QTreeWidgetItem* item, int column);
    // A row with an empty place in every column, which new rows are copied from: a row's column
    // storage is then made once in its final size, shared with the shape until the row first
    // writes a text.
    const QTreeWidgetItem& RowShape();
    void SyncColumnCount();

    QList<ColumnHeader*> columns_;
    QHash<QString, ListItem*> keys_;
    QList<QTreeWidgetItem*> batch_;  // rows built whole, waiting for EndBatch
    // The rows of the last clear, out of the tree, taken again by the rows added next: a list filled
    // anew keeps its rows' storage instead of freeing it all and making it again. Those left when
    // a batch ends or the list is cleared again are freed.
    QList<ListItem*> spare_;
    qsizetype nextSpare_ = 0;
    ListItem* NewRow();
    void FreeSpareRows();
    QTreeWidgetItem rowShape_;
    bool batching_ = false;
    ListItem* dropHighlight_ = nullptr;
    QPointer<ImageList> smallIcons_;
    QPointer<ImageList> icons_;
    QString tag_;
    int view_ = lvwReport;
    int sortKey_ = 0;
    int sortOrder_ = lvwAscending;
    bool sorted_ = false;
    bool hideSelection_ = true;
    bool fullRowSelect_ = false;
    bool gridLines_ = false;
    bool checkboxes_ = false;
    bool inCode_ = false;  // check changes made by code raise no ItemCheck
    bool destroying_ = false;
};
