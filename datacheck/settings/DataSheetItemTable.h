#pragma once
// The item trees of the data-sheet kinds 0 to 32 for the data-sheet settings dialog: groups,
// sub-entries, and per sub-entry the boxes with the setting number each edits and its caption text.
#include <QString>
#include <QVector>

namespace DvDCD2::DataSheetItemTable {

struct Row {
    char Type;  // 'K' kind (Number = item count, Text = sheet code), 'G' group, 'S' sub-entry, 'B' box
    short Number;
    const char* Text;
};
extern const Row kRows[];
extern const int kRowCount;

struct Box {
    int Setting;
    QString Caption;  // without the suffix
};
struct SubEntry {
    QString Text;
    QVector<Box> Boxes;
};
struct Group {
    QString Text;
    QVector<SubEntry> SubEntries;
};

// The tree of a kind; empty outside 0 to 32.
QVector<Group> Groups(int kind);
// N, the item count of a kind (its comment flag has number N); 0 outside 0 to 32.
int ItemCount(int kind);
QString SheetCode(int kind);

}  // namespace DvDCD2::DataSheetItemTable
