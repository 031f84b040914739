#pragma once
// Combo and list boxes as the windows use them: item data, drop-down size, entry limits in CP932
// bytes, and entries of the form "code<TAB>name" shown in two aligned columns.
#include <QStyledItemDelegate>

class QAbstractItemView;
class QComboBox;
class QWidget;

// Draws entries "code<TAB>name" with the name at a tab stop. The stop is fixed (pixels) or, when 0,
// just after the widest code of the list.
class TabColumnsDelegate : public QStyledItemDelegate {
public:
    TabColumnsDelegate(QAbstractItemView* view, int tabStopPixels);

    int TabStop() const;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QAbstractItemView* view_;
    int tabStop_;
};

namespace ComboHelpers {

// A 32-bit number kept with an entry (0 when none or out of range).
void SetItemData(QComboBox* combo, int index, long data);
long ItemData(const QComboBox* combo, int index);
// Adds an entry with its number; returns its index.
int AddItem(QComboBox* combo, const QString& text, long data = 0);
// The index of the first entry holding that number, -1 when none.
int FindItemData(const QComboBox* combo, long data);

// Pick-only (false) or free text (true).
void SetEditable(QComboBox* combo, bool editable);
// Width of the drop-down list in pixels (never narrower than the box).
void SetDropDownWidth(QComboBox* combo, int pixels);
int DropDownWidth(const QComboBox* combo);
// Entries shown at once in the drop-down list.
void SetDropDownRows(QComboBox* combo, int rows);

// The longest text of a box in CP932 bytes (0 or less: no limit); false when the box takes no text.
bool LimitBytes(QWidget* box, int bytes);

// Shows "code<TAB>name" entries of a list or a combo box's drop-down list in two aligned columns.
void AlignTabColumns(QAbstractItemView* view, int tabStopPixels = 0);
void AlignTabColumns(QComboBox* combo, int tabStopPixels = 0);

}  // namespace ComboHelpers
