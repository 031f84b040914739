/*
 * Turns a cell's edit-list text into a kind and its entries, and finds an entry by stored value.
 * Parse settles the kind first, then hands each piece between bars to ParseEntry.
 */
#include "platform/ui/FlexGridComboList.h"

namespace {

// In "#01;01", a tab and "x", the semicolon is at 3, so Value is "01" and Columns are "01" and
// "x". "#01" without a semicolon stays whole, "#" included, as both value and column.
FlexGridComboList::Entry ParseEntry(const QString& item) {
    FlexGridComboList::Entry entry;
    QString shown = item;
    if (item.startsWith(QLatin1Char('#'))) {
        const int semicolon = item.indexOf(QLatin1Char(';'));
        if (semicolon > 0) {
            entry.Value = item.mid(1, semicolon - 1);
            shown = item.mid(semicolon + 1);
        }
    }
    entry.Columns = shown.split(QLatin1Char('\t'));
    if (!item.startsWith(QLatin1Char('#')) || item.indexOf(QLatin1Char(';')) <= 0)
        entry.Value = entry.Columns.value(0);
    return entry;
}

}  // namespace

FlexGridComboList FlexGridComboList::Parse(const QString& list) {
    FlexGridComboList result;
    if (list.isEmpty())
        return result;
    if (list == QLatin1String("...")) {
        result.ListKind = Button;
        return result;
    }
    QString body = list;
    if (list.startsWith(QLatin1Char('|'))) {
        result.ListKind = Editable;
        body = list.mid(1);
    } else {
        result.ListKind = PickOnly;
    }
    const QStringList items = body.split(QLatin1Char('|'));
    for (const QString& item : items)
        result.Entries.append(ParseEntry(item));
    return result;
}

// The comparison is case-sensitive, and among duplicate values the first wins.
int FlexGridComboList::IndexOfValue(const QString& text) const {
    for (int i = 0; i < Entries.size(); ++i)
        if (Entries[i].Value == text)
            return i;
    return -1;
}
