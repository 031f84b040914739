#pragma once
// The open designer window as the floors below the designer see it: the owner of their dialogs and
// the page to redraw after the label data changed. The designer (a floor above) registers the one
// answer when its first window is made; before that no designer is open.
#include <QString>

class QWidget;

namespace DvLBL2 {

class IActiveDesignerWindow {
public:
    virtual ~IActiveDesignerWindow() = default;
    // The active designer window; null when none is.
    virtual QWidget* Window() const = 0;
    // Redraws the active designer's page; nothing when no designer is active.
    virtual void RepaintPage() = 0;
};

namespace ActiveDesignerWindow {

// The designer's caption ("ラベル作成"), which also titles the boxes of its commands.
QString Caption();

void Register(IActiveDesignerWindow* answer);
// The active designer window; null when none is or none was registered.
QWidget* Window();
void RepaintPage();

}  // namespace ActiveDesignerWindow
}  // namespace DvLBL2
