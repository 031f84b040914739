#include "label/state/ActiveDesignerWindow.h"

namespace DvLBL2::ActiveDesignerWindow {

namespace {
IActiveDesignerWindow* registered = nullptr;
}

QString Caption() { return QStringLiteral("ラベル作成"); }

void Register(IActiveDesignerWindow* answer) { registered = answer; }

QWidget* Window() { return registered ? registered->Window() : nullptr; }

void RepaintPage() {
    if (registered)
        registered->RepaintPage();
}

}  // namespace DvLBL2::ActiveDesignerWindow
