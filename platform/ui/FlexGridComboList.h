#pragma once
// The grammar of a grid cell's edit list, as the windows write it before an edit:
//   ""              plain text editor
//   "..."           text editor with a button that raises CellButtonClick
//   "a|b"           pick one entry only
//   "|a|b"          entries offered, typing allowed ("|" alone offers one empty entry)
//   "#01;01<TAB>x"  an entry whose stored value is "01"; TAB separates the shown columns.
// Without "#...;" an entry stores its first shown column.
#include <QString>
#include <QStringList>
#include <QVector>

struct FlexGridComboList {
    enum Kind {
        Plain,
        Button,
        PickOnly,
        Editable
    };
    struct Entry {
        QString Value;        // what goes into the cell
        QStringList Columns;  // what the drop-down shows, one text per column
    };
    Kind ListKind = Plain;
    QVector<Entry> Entries;

    static FlexGridComboList Parse(const QString& list);
    // Index of the entry whose value is exactly text; -1 when none.
    int IndexOfValue(const QString& text) const;
};
