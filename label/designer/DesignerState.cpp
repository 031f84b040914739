#include "label/designer/DesignerState.h"

#include "label/designer/frmDesign.h"
#include "label/state/ActiveDesignerWindow.h"

namespace DvLBL2::DesignerState {

QPointer<frmDesign> ActiveDesigner;
bool ControlLock = false;
qint16 InsertKind = 0;
ItemRef CurrentItem;
quint8 CurrentItemKind = 0;
qint32 DrawnRadius = 0;
QList<ItemRef> Clipboard;
qint32 ClipLeft = 0, ClipTop = 0, ClipRight = 0, ClipBottom = 0;
float KeyMvNoShift = 0;
float KeyMvShift = 0;
float KeyMvCtrl = 0;
bool PropertyWindowShown = false;
bool MovePaletteShown = false;

float ZoomOfText(const QString& text) {
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const double value = text.left(text.size() - 1).trimmed().toDouble(&ok);
    return ok ? static_cast<float>(value / 100.0) : 0;
}

float ZoomFieldFactor() {
    if (!ActiveDesigner)
        return 0;
    return ZoomOfText(ActiveDesigner->ToolText(QStringLiteral("IDM_MNUFMTZOOM")));
}

void Reset() {
    ActiveDesigner = nullptr;
    ControlLock = false;
    InsertKind = 0;
    CurrentItem = ItemRef();
    CurrentItemKind = 0;
    DrawnRadius = 0;
    Clipboard.clear();
    ClipLeft = ClipTop = ClipRight = ClipBottom = 0;
    PropertyWindowShown = false;
    MovePaletteShown = false;
}

namespace {

class ActiveWindowAnswer : public IActiveDesignerWindow {
public:
    QWidget* Window() const override { return ActiveDesigner.data(); }
    void RepaintPage() override {
        if (frmDesign* designer = ActiveDesigner)
            designer->Repaint();
    }
};

}  // namespace

void RegisterActiveWindow() {
    static ActiveWindowAnswer answer;
    ActiveDesignerWindow::Register(&answer);
}

}  // namespace DvLBL2::DesignerState
