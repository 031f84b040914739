#include "platform/ui/ListView.h"

#include "platform/base/CaseFold.h"

#include "platform/ui/ImageList.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>
#include <vector>
#include <cmath>

namespace {

float TwipsX() { return KeyedItemView::TwipsX(); }

Qt::Alignment QtAlignment(int alignment) {
    switch (alignment) {
    case ListView::lvwColumnRight: return Qt::AlignRight | Qt::AlignVCenter;
    case ListView::lvwColumnCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The order of QStringView's operator< told inline: the first code units that differ decide, and a
// text that runs out first comes first. Pairs of surrogates are left to Qt's comparison. The rows'
// keys are short and share long beginnings, where the call into Qt's comparison costs more than the
// comparison itself.
bool KeyLess(QStringView a, QStringView b) {
    const char16_t* p = a.utf16();
    const char16_t* q = b.utf16();
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < common && p[i] == q[i])
        ++i;
    if (i == common)
        return a.size() < b.size();
    if (QChar::isSurrogate(p[i]) || QChar::isSurrogate(q[i]))
        return a < b;
    return p[i] < q[i];
}

// A row's place in a sort, with the first eight code units of its key packed into two words (the
// first unit highest, zero past the key's end), so that most comparisons are told by the words
// alone, without reading the keys. A key with a surrogate among those units is not packed.
struct SortEntry {
    quint64 high = 0;
    quint64 low = 0;
    bool packed = true;
    QStringView key;
    int row = 0;

    SortEntry(QStringView k, int r) : key(k), row(r) {
        const char16_t* units = k.utf16();
        const qsizetype n = std::min<qsizetype>(k.size(), 8);
        for (qsizetype i = 0; i < n; ++i) {
            if (QChar::isSurrogate(units[i]))
                packed = false;
            quint64& word = i < 4 ? high : low;
            word |= quint64(units[i]) << (16 * (3 - (i % 4)));
        }
    }
};

// KeyLess of the entries' keys.
bool EntryLess(const SortEntry& a, const SortEntry& b) {
    if (a.packed && b.packed) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
    }
    return KeyLess(a.key, b.key);
}

}  // namespace

// Paints what the rows' own data cannot say: column alignment, the selection rules of the list
// (full-row or first column only, hidden without focus), the drop highlight and dimmed rows.
class ListViewDelegate : public QStyledItemDelegate {
public:
    explicit ListViewDelegate(ListView* view) : QStyledItemDelegate(view), view_(view) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (ColumnHeader* column = view_->Column(index.column() + 1))
            option->displayAlignment = QtAlignment(column->Alignment());
        auto* item = static_cast<ListItem*>(view_->itemFromIndex(index));
        bool selected = option->state & QStyle::State_Selected;
        if (!view_->FullRowSelect() && index.column() > 0)
            selected = false;
        if (view_->HideSelection() && !view_->hasFocus())
            selected = false;
        if (item && item == view_->DropHighlight() && (view_->FullRowSelect() || index.column() == 0))
            selected = true;
        if (selected)
            option->state |= QStyle::State_Selected;
        else
            option->state &= ~QStyle::State_Selected;
        if (item && item->Ghosted())
            option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Disabled, QPalette::Text));
    }

private:
    ListView* view_;
};

// ---------------------------------------------------------------- ColumnHeader

QString ColumnHeader::Text() const {
    const int i = Index() - 1;
    return i >= 0 ? view_->headerItem()->text(i) : QString();
}

void ColumnHeader::SetText(const QString& text) {
    const int i = Index() - 1;
    if (i >= 0)
        view_->headerItem()->setText(i, text);
}

float ColumnHeader::Width() const {
    const int i = Index() - 1;
    if (i < 0 || view_->header()->isSectionHidden(i))
        return 0;
    return view_->header()->sectionSize(i) * TwipsX();
}

void ColumnHeader::SetWidth(float twips) {
    const int i = Index() - 1;
    if (i < 0)
        return;
    const int pixels = twips > 0 ? static_cast<int>(std::lround(twips / TwipsX())) : 0;
    if (pixels <= 0) {
        view_->header()->setSectionHidden(i, true);
        return;
    }
    view_->header()->setSectionHidden(i, false);
    view_->header()->resizeSection(i, pixels);
}

void ColumnHeader::SetAlignment(int alignment) {
    alignment_ = alignment;
    const int i = Index() - 1;
    if (i >= 0)
        view_->headerItem()->setTextAlignment(i, QtAlignment(alignment));
    view_->viewport()->update();
}

int ColumnHeader::Index() const { return view_->ColumnIndexOf(this); }

int ColumnHeader::Position() const {
    const int i = Index() - 1;
    return i >= 0 ? view_->header()->visualIndex(i) + 1 : 0;
}

void ColumnHeader::SetPosition(int position) {
    const int i = Index() - 1;
    if (i < 0 || position < 1 || position > view_->ColumnCount())
        return;
    view_->header()->moveSection(view_->header()->visualIndex(i), position - 1);
}

// ---------------------------------------------------------------- ListItem

ListItem::~ListItem() {
    if (view_)
        view_->ItemGone(this);
}

void ListItem::Renew(const QTreeWidgetItem& shape) {
    QTreeWidgetItem::operator=(shape);
    sortKey_.clear();
    sortKeyColumn_ = -1;
    sortRank_ = 0;
    key_.clear();
    tag_.clear();
    smallIcon_.clear();
    icon_.clear();
    toolTip_.clear();
    foreColor_ = QColor();
    checked_ = false;
    bold_ = false;
    ghosted_ = false;
}

bool ListItem::SetKey(const QString& key) { return view_ ? view_->RekeyItem(this, key) : false; }

QString ListItem::SubItem(int index) const { return index >= 1 ? text(index) : QString(); }

void ListItem::SetSubItem(int index, const QString& text) {
    if (index >= 1)
        setText(index, text);
}

QString ListItem::SubItem(const QString& columnKey) const {
    const ColumnHeader* column = view_ ? view_->Column(columnKey) : nullptr;
    return column ? text(column->Index() - 1) : QString();
}

void ListItem::SetSubItem(const QString& columnKey, const QString& text) {
    if (const ColumnHeader* column = view_ ? view_->Column(columnKey) : nullptr)
        setText(column->Index() - 1, text);
}

void ListItem::SetTexts(const QStringList& texts) {
    // The last first, so that the item's column storage is sized once for the whole row.
    for (qsizetype i = texts.size() - 1; i >= 0; --i)
        setText(static_cast<int>(i), texts[i]);
}

bool ListItem::SetSmallIcon(const QString& key) {
    if (key.isEmpty()) {
        smallIcon_.clear();
        setIcon(0, QIcon());
        return true;
    }
    ImageList* list = view_ ? view_->SmallIcons() : nullptr;
    if (!list || !list->Exists(key))
        return false;
    smallIcon_ = key;
    setIcon(0, list->Icon(key));
    return true;
}

bool ListItem::SetIcon(const QString& key) {
    if (key.isEmpty()) {
        icon_.clear();
        return true;
    }
    ImageList* list = view_ ? view_->Icons() : nullptr;
    if (!list || !list->Exists(key))
        return false;
    icon_ = key;  // the report view shows the small picture; the large one is kept for the row
    return true;
}

void ListItem::SetChecked(bool checked) {
    checked_ = checked;
    if (view_ && view_->Checkboxes()) {
        const bool was = view_->inCode_;
        view_->inCode_ = true;
        setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        view_->inCode_ = was;
    }
}

void ListItem::SetBold(bool bold) {
    bold_ = bold;
    ApplyLook();
}

void ListItem::SetForeColor(const QColor& color) {
    foreColor_ = color;
    ApplyLook();
}

void ListItem::SetGhosted(bool ghosted) {
    ghosted_ = ghosted;
    if (view_)
        view_->viewport()->update();
}

void ListItem::SetToolTipText(const QString& text) {
    toolTip_ = text;
    ApplyLook();
}

void ListItem::ApplyLook() {
    // A plain item holds no look of its own (the view's font and colours apply), so filling a long
    // list sets nothing per cell; setting a role to the value it has already changes nothing.
    const int columns = std::max(1, view_ ? view_->columnCount() : 1);
    for (int c = 0; c < columns; ++c) {
        if (bold_) {
            QFont f = view_ ? view_->font() : QFont();
            f.setBold(true);
            setFont(c, f);
        } else {
            setData(c, Qt::FontRole, QVariant());
        }
        setData(c, Qt::ForegroundRole, foreColor_.isValid() ? QVariant(QBrush(foreColor_)) : QVariant());
        setData(c, Qt::ToolTipRole, toolTip_.isEmpty() ? QVariant() : QVariant(toolTip_));
    }
}

int ListItem::Index() const { return view_ ? view_->indexOfTopLevelItem(const_cast<ListItem*>(this)) + 1 : 0; }

void ListItem::SetSelected(bool selected) { setSelected(selected); }

void ListItem::EnsureVisible() {
    if (view_)
        view_->scrollToItem(this);
}

// ---------------------------------------------------------------- ListView

ListView::ListView(QWidget* parent) : KeyedItemView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setColumnCount(0);
    header()->setSectionsMovable(true);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    setItemDelegate(new ListViewDelegate(this));
    connect(this, &QTreeWidget::itemChanged, this, &ListView::OnItemChanged);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int logical) {
        if (header()->sectionsClickable())
            if (ColumnHeader* column = Column(logical + 1))
                emit ColumnClick(column);
    });
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { viewport()->update(); });
}

ListView::~ListView() {
    destroying_ = true;
    disconnect(this, &QTreeWidget::itemChanged, this, &ListView::OnItemChanged);
    qDeleteAll(std::exchange(batch_, {}));
    FreeSpareRows();
    keys_.clear();
    dropHighlight_ = nullptr;
    // Emptied in silence: a selection change now would reach the view half destroyed (Qt warned of a
    // painter outside a paint event here).
    const QSignalBlocker quiet(this);
    if (selectionModel())
        selectionModel()->blockSignals(true);
    clear();
    qDeleteAll(columns_);
    columns_.clear();
}

ColumnHeader* ListView::AddColumn(const QString& key, const QString& text, float widthTwips, int alignment, int index) {
    auto* column = new ColumnHeader(this, key);
    const int count = ColumnCount();
    const int at = (index >= 1 && index <= count) ? index - 1 : count;
    // Later columns move one place right together with their texts.
    columns_.insert(at, column);
    setColumnCount(columns_.size());
    if (at < count) {
        QTreeWidgetItem* head = headerItem();
        for (int c = count; c > at; --c)
            head->setText(c, head->text(c - 1));
        for (int r = 0; r < topLevelItemCount(); ++r) {
            QTreeWidgetItem* row = topLevelItem(r);
            for (int c = count; c > at; --c)
                row->setText(c, row->text(c - 1));
            row->setText(at, QString());
        }
    }
    column->SetText(text);
    column->SetAlignment(alignment);
    if (widthTwips >= 0)
        column->SetWidth(widthTwips);
    for (ListItem* item : Items())
        item->ApplyLook();
    return column;
}

ColumnHeader* ListView::Column(int index) const {
    return index >= 1 && index <= ColumnCount() ? columns_[index - 1] : nullptr;
}

ColumnHeader* ListView::Column(const QString& key) const {
    if (key.isEmpty())
        return nullptr;
    for (ColumnHeader* column : columns_)
        if (column->Key() == key)
            return column;
    return nullptr;
}

int ListView::ColumnIndexOf(const ColumnHeader* column) const {
    return static_cast<int>(columns_.indexOf(const_cast<ColumnHeader*>(column))) + 1;
}

void ListView::ClearColumns() {
    // Displayed order back to the index order, so that the next columns start in place.
    for (int i = 0; i < header()->count(); ++i)
        header()->moveSection(header()->visualIndex(i), i);
    for (int i = 0; i < header()->count(); ++i)
        header()->setSectionHidden(i, false);
    qDeleteAll(columns_);
    columns_.clear();
    setColumnCount(0);
    headerItem()->setText(0, QString());
}

ListItem* ListView::AddItem(const QString& key, const QString& text, const QString& icon, const QString& smallIcon,
                            int index) {
    if (index != 0)
        EndBatch();
    if (index < 0 || (index > 0 && index > ItemCount() + 1))
        return nullptr;
    // The key is looked up and taken in one step (a long fill adds thousands of keys).
    ListItem** slot = nullptr;
    if (!key.isEmpty()) {
        const qsizetype held = keys_.size();
        slot = &keys_[key];
        if (keys_.size() == held)
            return nullptr;
    }
    ListItem* item = NewRow();
    item->key_ = key;
    if (slot)
        *slot = item;
    item->setText(0, text);
    if (checkboxes_)
        item->setCheckState(0, Qt::Unchecked);
    const bool was = inCode_;
    inCode_ = true;
    if (batching_)
        batch_.append(item);
    else if (index == 0)
        addTopLevelItem(item);
    else
        insertTopLevelItem(index - 1, item);
    inCode_ = was;
    item->SetIcon(icon);
    item->SetSmallIcon(smallIcon);
    return item;
}

ListItem* ListView::Item(int index) const {
    return index >= 1 && index <= ItemCount() ? static_cast<ListItem*>(topLevelItem(index - 1)) : nullptr;
}

ListItem* ListView::Item(const QString& key) const { return key.isEmpty() ? nullptr : keys_.value(key, nullptr); }

QList<ListItem*> ListView::Items() const {
    QList<ListItem*> items;
    items.reserve(ItemCount());
    for (int i = 0; i < ItemCount(); ++i)
        items.append(static_cast<ListItem*>(topLevelItem(i)));
    return items;
}

void ListView::BeginBatch(int expectedRows) {
    batching_ = true;
    if (expectedRows > 0) {
        keys_.reserve(keys_.size() + expectedRows);
        batch_.reserve(batch_.size() + expectedRows);
    }
}

ListItem* ListView::NewRow() {
    if (nextSpare_ < spare_.size()) {
        ListItem* row = std::exchange(spare_[nextSpare_++], nullptr);
        row->Renew(RowShape());
        return row;
    }
    return new ListItem(this, RowShape());
}

void ListView::FreeSpareRows() {
    for (qsizetype i = nextSpare_; i < spare_.size(); ++i) {
        spare_[i]->view_ = nullptr;  // its key and look are gone with the clear
        delete spare_[i];
    }
    spare_.clear();
    nextSpare_ = 0;
}

const QTreeWidgetItem& ListView::RowShape() {
    const int columns = std::max(1, ColumnCount());
    if (rowShape_.columnCount() != columns) {
        rowShape_ = QTreeWidgetItem();
        rowShape_.setData(columns - 1, Qt::DisplayRole, QVariant());
    }
    return rowShape_;
}

void ListView::EndBatch() {
    batching_ = false;
    FreeSpareRows();
    if (batch_.isEmpty())
        return;
    const QList<QTreeWidgetItem*> rows = std::exchange(batch_, {});
    const bool was = inCode_;
    inCode_ = true;
    addTopLevelItems(rows);
    inCode_ = was;
}

bool ListView::RemoveItem(ListItem* item) {
    EndBatch();
    const int index = item && item->view_ == this ? indexOfTopLevelItem(item) : -1;
    if (index < 0)
        return false;
    // Taken out of the tree first: removing a row repaints the rows around it and may move the
    // current row, which must see the item whole, not half destroyed.
    takeTopLevelItem(index);
    delete item;
    return true;
}

bool ListView::RemoveItem(int index) { return RemoveItem(Item(index)); }

bool ListView::RemoveItem(const QString& key) { return RemoveItem(Item(key)); }

void ListView::ClearItems() {
    EndBatch();
    keys_.clear();
    dropHighlight_ = nullptr;
    // As clear() does, the selection first; then the rows are taken out whole for the next rows.
    if (selectionModel())
        selectionModel()->clear();
    const QList<QTreeWidgetItem*> rows = invisibleRootItem()->takeChildren();
    spare_.reserve(rows.size());
    for (QTreeWidgetItem* row : rows)
        spare_.append(static_cast<ListItem*>(row));
    clear();
}

void ListView::ClearAll() {
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    ClearItems();
    ClearColumns();
    setUpdatesEnabled(updates);
}

void ListView::ItemGone(ListItem* item) {
    if (destroying_)
        return;
    if (!item->key_.isEmpty() && keys_.value(item->key_) == item)
        keys_.remove(item->key_);
    if (dropHighlight_ == item)
        dropHighlight_ = nullptr;
}

bool ListView::RekeyItem(ListItem* item, const QString& key) {
    if (item->key_ == key)
        return true;
    if (!key.isEmpty() && keys_.contains(key))
        return false;
    if (!item->key_.isEmpty() && keys_.value(item->key_) == item)
        keys_.remove(item->key_);
    item->key_ = key;
    if (!key.isEmpty())
        keys_.insert(key, item);
    return true;
}

// The selection is read from the selection model's ranges, not row by row: the windows ask for it
// after every command, and a long list would be walked each time.
QList<int> ListView::SelectedRows() const {
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        if (range.isValid() && !range.parent().isValid() && range.left() == 0)
            for (int row = range.top(); row <= range.bottom(); ++row)
                rows.append(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

ListItem* ListView::SelectedItem() const {
    auto* focused = static_cast<ListItem*>(currentItem());
    if (focused && focused->isSelected())
        return focused;
    const QList<int> rows = SelectedRows();
    return rows.isEmpty() ? nullptr : static_cast<ListItem*>(topLevelItem(rows.first()));
}

void ListView::SetSelectedItem(ListItem* item) {
    if (!item) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    if (item->view_ != this)
        return;
    const auto flags = MultiSelect() ? QItemSelectionModel::Select | QItemSelectionModel::Current
                                     : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current;
    setCurrentItem(item, 0, flags | QItemSelectionModel::Rows);
}

ListItem* ListView::FocusedItem() const { return static_cast<ListItem*>(currentItem()); }

QList<ListItem*> ListView::SelectedItems() const {
    QList<ListItem*> items;
    for (int row : SelectedRows())
        if (auto* item = static_cast<ListItem*>(topLevelItem(row)))
            items.append(item);
    return items;
}

bool ListView::MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }

void ListView::SetMultiSelect(bool multi) {
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ListView::SetSorted(bool sorted) {
    sorted_ = sorted;
    if (!sorted || ItemCount() < 2)
        return;
    const int column = std::max(0, sortKey_);
    const bool descending = sortOrder_ == lvwDescending;
    // The folded texts compare as they are, which orders as a comparison without regard to case
    // does; each row's is kept until its text changes. They are sorted here, stably (equal keys keep
    // their order), and the model's sort then only places each row by its rank, in one layout change
    // (focus and selection stay with their rows).
    const QList<ListItem*> items = Items();
    std::vector<SortEntry> keyed;
    keyed.reserve(size_t(items.size()));
    for (int row = 0; row < items.size(); ++row)
        keyed.emplace_back(items[row]->SortKey(column), row);
    if (descending)
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return EntryLess(b, a); });
    else
        std::stable_sort(keyed.begin(), keyed.end(), EntryLess);
    bool moves = false;
    for (int rank = 0; rank < int(keyed.size()); ++rank) {
        items[keyed[size_t(rank)].row]->sortRank_ = rank;
        moves = moves || keyed[size_t(rank)].row != rank;
    }
    if (!moves)
        return;
    const bool was = inCode_;
    inCode_ = true;
    const bool blocked = blockSignals(true);
    sortingByKeys_ = true;
    // The rows of a list have no children: the top level alone is sorted (the view's own sort
    // would visit every row's children too), and the header's sort indicator is left as it is.
    if (column < columnCount())
        invisibleRootItem()->sortChildren(column, Qt::AscendingOrder);
    sortingByKeys_ = false;
    blockSignals(blocked);
    inCode_ = was;
    viewport()->update();
}

bool ListItem::operator<(const QTreeWidgetItem& other) const {
    if (view_ && view_->sortingByKeys_)
        return sortRank_ < static_cast<const ListItem&>(other).sortRank_;
    return QTreeWidgetItem::operator<(other);
}

void ListItem::setData(int column, int role, const QVariant& value) {
    if (column == sortKeyColumn_ && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        sortKeyColumn_ = -1;
        sortKey_.clear();
    }
    QTreeWidgetItem::setData(column, role, value);
}

const QString& ListItem::SortKey(int column) {
    if (column != sortKeyColumn_) {
        sortKey_ = CaseFold::Folded(text(column));
        sortKeyColumn_ = column;
    }
    return sortKey_;
}

bool ListView::HideColumnHeaders() const { return header()->isHidden(); }

void ListView::SetHideColumnHeaders(bool hide) { header()->setHidden(hide); }

bool ListView::HeaderClickable() const { return header()->sectionsClickable(); }

void ListView::SetHeaderClickable(bool clickable) { header()->setSectionsClickable(clickable); }

void ListView::SetHideSelection(bool hide) {
    hideSelection_ = hide;
    viewport()->update();
}

void ListView::SetFullRowSelect(bool full) {
    fullRowSelect_ = full;
    viewport()->update();
}

void ListView::SetGridLines(bool on) {
    gridLines_ = on;
    viewport()->update();
}

void ListView::SetCheckboxes(bool on) {
    checkboxes_ = on;
    const bool was = inCode_;
    inCode_ = true;
    for (ListItem* item : Items()) {
        if (on)
            item->setCheckState(0, item->checked_ ? Qt::Checked : Qt::Unchecked);
        else
            item->setData(0, Qt::CheckStateRole, QVariant());
    }
    inCode_ = was;
}

ListItem* ListView::HitTest(float xTwips, float yTwips) const {
    const QPoint client(static_cast<int>(std::floor(xTwips / TwipsX())),
                        static_cast<int>(std::floor(yTwips / TwipsY())));
    const QPoint point = ViewportFromClient(client);
    if (!viewport()->rect().contains(point))
        return nullptr;
    return static_cast<ListItem*>(itemAt(point));
}

void ListView::SetDropHighlight(ListItem* item) {
    dropHighlight_ = (item && item->view_ == this) ? item : nullptr;
    viewport()->update();
}

void ListView::OnItemChanged(QTreeWidgetItem* changed, int column) {
    if (column != 0 || !checkboxes_)
        return;
    auto* item = static_cast<ListItem*>(changed);
    const bool now = item->checkState(0) == Qt::Checked;
    if (now == item->checked_)
        return;
    item->checked_ = now;
    if (!inCode_)
        emit ItemCheck(item);
}

void ListView::CurrentMovedByKey(QTreeWidgetItem* current) { emit ItemClick(static_cast<ListItem*>(current)); }

void ListView::mousePressEvent(QMouseEvent* event) {
    EmitMouse(event, true);
    // The right button selects nothing: a context menu finds its row by a hit test and marks it with
    // the drop highlight.
    if (event->button() == Qt::RightButton) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        if (auto* item = static_cast<ListItem*>(itemAt(event->position().toPoint())))
            emit ItemClick(item);
}

void ListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QTreeWidget::drawRow(painter, option, index);
    if (!gridLines_)
        return;
    painter->save();
    painter->setPen(palette().color(QPalette::Mid));
    const QRect row = option.rect;
    painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    for (int visual = 0; visual < header()->count(); ++visual) {
        const int logical = header()->logicalIndex(visual);
        if (header()->isSectionHidden(logical))
            continue;
        const int x = header()->sectionViewportPosition(logical) + header()->sectionSize(logical) - 1;
        painter->drawLine(x, row.top(), x, row.bottom());
    }
    painter->restore();
}
