#pragma once
// What the `dvtool item` kinds share: the task a command works in, reading a number, and printing a
// document list or a detail grid.
#include "tools/dvtool/DvCommand.h"

#include "taskdb/mdlDBAccess.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace DvTool {

// The task folder, open while the object lives; open is false (after the message) when it cannot be.
struct OpenTask {
    QString folder;
    bool open = false;
    explicit OpenTask(const QString& dir) : folder(QFileInfo(dir).absoluteFilePath()) {
        DvD20::mdlDBAccess::InitDatabaseEngine(false);
        open = DvD20::mdlDBAccess::OpenTask(folder);
        if (!open) {
            Err(QStringLiteral("cannot open the task: ") + dir);
            DvD20::mdlDBAccess::ReleaseDatabases();
        }
    }
    ~OpenTask() {
        if (open) {
            DvD20::mdlDBAccess::CloseTask();
            DvD20::mdlDBAccess::ReleaseDatabases();
        }
    }
    OpenTask(const OpenTask&) = delete;
    OpenTask& operator=(const OpenTask&) = delete;
    QString Relative(const QString& path) const {
        return path.isEmpty() ? QString() : QDir(folder).relativeFilePath(path);
    }
};

inline bool ToNumber(const QString& text, qint32& number) {
    bool ok = false;
    number = text.toInt(&ok);
    return ok;
}

// The list in display order: a line of the captions after "key" and "tag", then a line per row; a
// row's tag is printed as tagText gives it (as it stands without one).
inline void PrintList(ListView& list, const std::function<QString(const QString&)>& tagText = {}) {
    QList<ColumnHeader*> columns;
    for (int i = 1; i <= list.ColumnCount(); ++i)
        columns << list.Column(i);
    std::sort(columns.begin(), columns.end(),
              [](ColumnHeader* x, ColumnHeader* y) { return x->Position() < y->Position(); });
    QStringList header{QStringLiteral("key"), QStringLiteral("tag")};
    for (ColumnHeader* c : columns)
        header << Escape(c->Text());
    Out(header.join(QLatin1Char('\t')));
    for (ListItem* item : list.Items()) {
        QStringList line{Escape(item->Key()), Escape(tagText ? tagText(item->Tag()) : item->Tag())};
        for (ColumnHeader* c : columns)
            line << Escape(c->SubItemIndex() == 0 ? item->Text() : item->SubItem(c->SubItemIndex()));
        Out(line.join(QLatin1Char('\t')));
    }
}

// The same, with each tag printed relative to the task's folder.
inline void PrintList(ListView& list, const OpenTask& task) {
    PrintList(list, [&task](const QString& tag) { return task.Relative(tag); });
}

// One detail grid row: number, mark, caption, value, edit kind, help id and the drop-down list.
inline void PrintGridRow(FlexGrid& grid, int row) {
    QStringList line{QString::number(row),  grid.TextMatrix(row, 0), grid.TextMatrix(row, 1), grid.TextMatrix(row, 2),
                     grid.CellData(row, 2), grid.CellData(row, 1),   grid.ComboList()};
    for (QString& field : line)
        field = Escape(field, true);
    Out(line.join(QLatin1Char('\t')));
}

// Every row, each with its value cell chosen and prepare run first, as before an edit in the main
// window (so the drop-down list is the row's own).
inline void PrintPreparedGrid(FlexGrid& grid, const std::function<void(FlexGrid&)>& prepare) {
    for (int row = 0; row < grid.Rows(); ++row) {
        grid.Select(row, 2);
        if (prepare)
            prepare(grid);
        PrintGridRow(grid, row);
    }
}

}  // namespace DvTool
