#pragma once
// What the item controllers and their dialogs need of the main window: its window as the owner of
// dialogs and trash operations, its database watch, context help and opening a file with its linked
// program. The main window installs itself as the host; without one there is no owner, the watch calls
// do nothing, help opens the help page without owner and no file opens.
#include <QString>

class QDialog;
class QWidget;

namespace DvD20 {

class IItemHost {
public:
    virtual ~IItemHost() = default;
    // The main window, owner of the controllers' dialogs and trash operations; null without one.
    virtual QWidget* OwnerWindow() = 0;
    // Switches the main window's database watch off (false) and on again (true).
    virtual void SetDBWatchEnabled(bool on) = 0;
    // Opens the help topic of contextId; 0 when nothing opened.
    virtual long ShowContextHelp(QWidget* owner, long contextId) = 0;
    // Opens a file with the program linked to its extension; 0 when nothing opened.
    virtual long OpenWithLinkedApp(const QString& path, QWidget* owner, const QString& parameters,
                                   const QString& folder, bool showErrors) = 0;
    // Shows a modal dialog of the controllers and returns when it is hidden; a test host drives it.
    virtual void RunDialog(QDialog* dialog) = 0;
};

namespace ItemHost {
// The host in use: the one installed, else the neutral host.
IItemHost& Host();
// Installs a host (null restores the neutral one). The host is not owned.
void SetHost(IItemHost* host);
// Shortcuts.
QWidget* OwnerWindow();
void SetDBWatchEnabled(bool on);
long ShowContextHelp(long contextId);
void RunDialog(QDialog* dialog);
// Opens a file with the program its extension is linked to, through the host (the main window's
// application links); 0 when nothing opened.
long OpenWithLinkedApp(const QString& path, QWidget* owner, const QString& parameters, const QString& folder,
                       bool showErrors);
}  // namespace ItemHost

}  // namespace DvD20
