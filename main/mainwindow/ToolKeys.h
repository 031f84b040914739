#pragma once
// The tool keys of the main window: every command of its menus, bars, pop-up menus and pane buttons
// is named by one of these keys, with its captions, shortcut and places.
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <vector>

namespace DvD20::ToolKeys {

struct ToolSpec {
    QString Key;
    QString Caption;  // menu caption with its "&" access key
    QKeySequence Shortcut;
    QString ButtonText;  // empty: the caption rule
    QString ToolTip;     // empty: the caption rule
};

struct MenuSpec {
    QString Key;
    QString Caption;
    QStringList Items;  // tool keys; "-" is a separator
};

// The command tools in the order they are created.
const std::vector<ToolSpec>& CommandTools();
// The menus and pop-up menus; a menu that holds a sub-menu comes after it.
const std::vector<MenuSpec>& Menus();
// The menus on the menu bar "メニュー", left to right (the four pop-up menus at the end).
QStringList MenuBarItems();
// The tool bars by name, with their tools.
struct BarSpec {
    QString Name;
    QStringList Items;
};
const std::vector<BarSpec>& Bars();

// The tools that act only on an open task.
const QStringList& TaskToolKeys();
// The tools whose shortcuts are taken away while a pane has the focus, with the shortcut they have
// otherwise.
const std::vector<std::pair<QString, QKeySequence>>& EditShortcuts();

// The tool behind each tool-backed pane button (empty for the grid buttons, which act at once).
QString FolderButtonTool(int index);
QString FileButtonTool(int index);

}  // namespace DvD20::ToolKeys
