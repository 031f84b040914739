// The designer's clipboard (references to items, read when pasting), paste at the press point,
// duplicate at an offset, and a dropped tabbed text laid out as a ruled table of data boxes.
#include "label/designer/frmDesign.h"

#include "label/designer/DesignUnits.h"
#include "common/PointerHourglass.h"
#include "label/designer/DesignerState.h"
#include "label/designer/basDesign.h"
#include "label/designer/basSelectControl.h"
#include "label/state/LibraryState.h"
#include "label/designer/basCtrlForm.h"
#include "platform/base/MsgBox.h"

#include <QTimer>

#include <cmath>

namespace DvLBL2 {

namespace {

const QString kBlockTooLarge =
    QStringLiteral("貼り付けるコントロールの選択範囲が、シートのサイズよりも大きいので貼り付けを実行できません。");

}  // namespace

qint32 frmDesign::fncCopy() {
    DesignerState::Clipboard = SelectedItems();
    DesignerState::ClipLeft = selRgn_.Left;
    DesignerState::ClipTop = selRgn_.Top;
    DesignerState::ClipRight = selRgn_.Right;
    DesignerState::ClipBottom = selRgn_.Bottom;
    if (!DesignerState::Clipboard.isEmpty()) {
        SetToolEnabled(QStringLiteral("IDM_MNUEDITPASTE"), true);
        SetToolEnabled(QStringLiteral("IDM_MNUPOPPASTE"), true);
    }
    return 0;
}

qint32 frmDesign::fncCut() {
    fncCopy();
    // The delete runs once this command has returned, as the Delete key would.
    QTimer::singleShot(0, this, [this] { DeleteCommand(); });
    MnuTlbSts();
    Save_UndoFile(QStringLiteral("cut"));
    return 0;
}

void frmDesign::AddToPageAndSelect(const QList<ItemRef>& sources, QList<ItemRef>& made) {
    auto page = EditPage();
    if (!page)
        return;
    for (const ItemRef& source : sources) {
        const ItemRef copy = source.CopyInto(*page);
        if (!copy)
            continue;
        copy.SetSelected(true);
        AddHandle(copy, true);
        made << copy;
    }
}

// Copies of the clipboard items moved so that their block's corner lies at (X, Y); the undo record
// then names exactly these copies.
qint32 frmDesign::PlaceBlock(const QList<ItemRef>& sources, qint32 X, qint32 Y) {
    const qint32 w = std::abs(DesignerState::ClipRight - DesignerState::ClipLeft);
    const qint32 h = std::abs(DesignerState::ClipBottom - DesignerState::ClipTop);
    QList<ItemRef> made;
    AddToPageAndSelect(sources, made);
    CalcSelCtrlRgn();
    MoveControl(selRgn_, (X - selRgn_.Left) * static_cast<double>(zoom_),
                (Y - selRgn_.Top) * static_cast<double>(zoom_), Movexmax(), Moveymax(), 0, 0);
    undoRect_.SetRect(X, Y, X + w, Y + h);
    undoTouched_ = made;
    CalcSelCtrlRgn();
    LayoutChanged = true;
    Repaint();
    MnuTlbSts();
    currentHandle_ = GetSelHandleFirst();
    if (currentHandle_)
        DesignerState::CurrentItem = currentHandle_->source();
    basDesign::SetPrptDispType();
    if (DesignerState::PropertyWindowShown)
        basCtrlForm::ShowPropertyForm();
    return 0;
}

qint32 frmDesign::fncPaste() {
    if (DesignerState::Clipboard.isEmpty())
        return 0;
    const qint32 w = std::abs(DesignerState::ClipRight - DesignerState::ClipLeft);
    const qint32 h = std::abs(DesignerState::ClipBottom - DesignerState::ClipTop);
    if (w * zoom_ > Movexmax() || h * zoom_ > Moveymax()) {
        MsgBox::Show(kBlockTooLarge, MsgBox::vbExclamation, QString(), this);
        return 0;
    }
    auto sheet = EditSheet();
    if (!sheet)
        return 0;
    {
        PointerHourglass hourglass;
        basSelectControl::ClearContolSelectAll(CurrentLayoutName, CurrentPage());
        qint32 X = press_.X, Y = press_.y;
        if (X + w + 90 > sheet->SIZE.cx)
            X = sheet->SIZE.cx - w - 90;
        if (Y + h + 90 > sheet->SIZE.cy)
            Y = sheet->SIZE.cy - h - 90;
        PlaceBlock(DesignerState::Clipboard, X, Y);
    }
    Save_UndoFile(QStringLiteral("paste"));
    return 0;
}

qint32 frmDesign::fncFukusha(float fx, float fy) {
    if ((fx == 0 && fy == 0) || DesignerState::Clipboard.isEmpty())
        return 0;
    const qint32 w = std::abs(DesignerState::ClipRight - DesignerState::ClipLeft);
    const qint32 h = std::abs(DesignerState::ClipBottom - DesignerState::ClipTop);
    if (w * zoom_ > Movexmax() || h * zoom_ > Moveymax()) {
        MsgBox::Show(kBlockTooLarge, MsgBox::vbExclamation, QString(), this);
        return 0;
    }
    auto sheet = EditSheet();
    if (!sheet)
        return 0;
    {
        PointerHourglass hourglass;
        basSelectControl::ClearContolSelectAll(CurrentLayoutName, CurrentPage());
        qint32 X = std::max(0, Whole(DesignerState::ClipLeft + static_cast<double>(fx)));
        if (X + w + 90 > sheet->SIZE.cx)
            X = sheet->SIZE.cx - w - 90;
        qint32 Y = std::max(0, Whole(DesignerState::ClipTop + static_cast<double>(fy)));
        if (Y + h + 90 > sheet->SIZE.cy)
            Y = sheet->SIZE.cy - h - 90;
        PlaceBlock(DesignerState::Clipboard, X, Y);
    }
    Save_UndoFile(QStringLiteral("paste"));
    return 0;
}

void frmDesign::DropText(const QString& text, double x, double y) {
    auto sheet = EditSheet();
    if (!sheet || !(zoom_ > 0))
        return;
    qint32 C = 0, R = 0;
    basDesign::GetTableCount(text, C, R);
    const double dx = x / zoom_, dy = y / zoom_;
    const double cw = CW(), ch = CH();
    QList<ItemRef> made;
    auto place = [&](quint8 kind, double l, double t, double r, double b) {
        const ItemRef item = basDesign::AddItemOfKind(this, kind, Whole(l), Whole(t), Whole(r), Whole(b));
        if (!item)
            return item;
        item.SetSelected(true);
        currentHandle_ = AddHandle(item, true);
        made << item;
        return item;
    };
    for (int b = 0; b <= C + 1; ++b) {
        double bottom = dy + 300.0 * R;
        if (bottom > ch)
            bottom = ch - 50;
        place(kKindLine, dx + 1200.0 * b, dy, dx + 1200.0 * b, bottom);
    }
    for (int e = 0; e <= R; ++e) {
        const double at = dy + 300.0 * e;
        if (at > ch)
            break;
        double right = dx + 1200.0 * (C + 1);
        if (right > cw)
            right = cw - 50;
        place(kKindLine, dx, at, right, at);
    }
    for (int e = 0; e < R; ++e)
        for (int b = 0; b <= C; ++b) {
            const double l = dx + 1200.0 * b + 50, t = dy + 300.0 * e + 50;
            if (l + 1100 > cw || t + 200 > ch)
                break;
            const ItemRef cell = place(kKindData, l, t, l + 1100, t + 200);
            if (cell)
                cell.As<CDataPrintStyle>()->shNo = 40;
        }
    DesignerState::InsertKind = 0;
    LayoutChanged = true;
    Repaint();
}

}  // namespace DvLBL2
