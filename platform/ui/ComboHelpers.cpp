#include "platform/ui/ComboHelpers.h"

#include "platform/ui/EntryFilter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kColumnGap = 8;

}  // namespace

TabColumnsDelegate::TabColumnsDelegate(QAbstractItemView* view, int tabStopPixels)
    : QStyledItemDelegate(view), view_(view), tabStop_(tabStopPixels) {}

int TabColumnsDelegate::TabStop() const {
    if (tabStop_ > 0)
        return tabStop_;
    int widest = 0;
    const QFontMetrics metrics(view_->font());
    const QAbstractItemModel* model = view_->model();
    if (!model)
        return 0;
    for (int row = 0; row < model->rowCount(view_->rootIndex()); ++row) {
        const QString text = model->index(row, 0, view_->rootIndex()).data().toString();
        const qsizetype tab = text.indexOf(u'\t');
        if (tab >= 0)
            widest = std::max(widest, metrics.horizontalAdvance(text.left(tab)));
    }
    return widest + kColumnGap;
}

void TabColumnsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    const qsizetype tab = text.indexOf(u'\t');
    if (tab < 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Background and selection by the style, the two columns by hand.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const int stop = TabStop();
    QRect code = textRect;
    code.setWidth(std::max(0, stop - kColumnGap / 2));
    painter->drawText(code, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text.left(tab));
    QRect name = textRect;
    name.setLeft(textRect.left() + stop);
    painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      text.mid(tab + 1).replace(u'\t', u' '));
    painter->restore();
}

QSize TabColumnsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString text = index.data().toString();
    const qsizetype tab = text.indexOf(u'\t');
    if (tab >= 0)
        size.setWidth(std::max(size.width(),
                               TabStop() + option.fontMetrics.horizontalAdvance(text.mid(tab + 1)) + 2 * kColumnGap));
    return size;
}

namespace ComboHelpers {

void SetItemData(QComboBox* combo, int index, long data) {
    if (combo && index >= 0 && index < combo->count())
        combo->setItemData(index, QVariant::fromValue<qlonglong>(data));
}

long ItemData(const QComboBox* combo, int index) {
    if (!combo || index < 0 || index >= combo->count())
        return 0;
    return static_cast<long>(combo->itemData(index).toLongLong());
}

int AddItem(QComboBox* combo, const QString& text, long data) {
    if (!combo)
        return -1;
    combo->addItem(text, QVariant::fromValue<qlonglong>(data));
    return combo->count() - 1;
}

int FindItemData(const QComboBox* combo, long data) {
    if (!combo)
        return -1;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).isValid() && combo->itemData(i).toLongLong() == data)
            return i;
    return -1;
}

void SetEditable(QComboBox* combo, bool editable) {
    if (!combo)
        return;
    const int limit = EntryFilter::Of(combo) ? EntryFilter::Of(combo)->ByteLimit() : 0;
    combo->setEditable(editable);
    if (editable && limit > 0)
        EntryFilter::LimitBytes(combo, limit);
}

void SetDropDownWidth(QComboBox* combo, int pixels) {
    if (combo && combo->view())
        combo->view()->setMinimumWidth(std::max(pixels, combo->width()));
}

int DropDownWidth(const QComboBox* combo) {
    if (!combo || !combo->view())
        return 0;
    return std::max(combo->view()->minimumWidth(), combo->width());
}

void SetDropDownRows(QComboBox* combo, int rows) {
    if (combo && rows > 0)
        combo->setMaxVisibleItems(rows);
}

bool LimitBytes(QWidget* box, int bytes) { return EntryFilter::LimitBytes(box, bytes); }

void AlignTabColumns(QAbstractItemView* view, int tabStopPixels) {
    if (view)
        view->setItemDelegate(new TabColumnsDelegate(view, tabStopPixels));
}

void AlignTabColumns(QComboBox* combo, int tabStopPixels) {
    if (combo)
        AlignTabColumns(combo->view(), tabStopPixels);
}

}  // namespace ComboHelpers
