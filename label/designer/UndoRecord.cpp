// The one-step undo: a seven-line record in Undo.und (action, offset x and y, rectangle) written by
// move, align, delete, cut, paste and duplicate, and what the last edit touched kept in memory, so
// that taking it back acts on exactly those items.
#include "label/designer/frmDesign.h"

#include "common/PointerHourglass.h"
#include "common/mdlAppCommon.h"
#include "label/designer/DesignerState.h"
#include "label/designer/basDesign.h"
#include "label/designer/basSelectControl.h"
#include "label/state/LibraryState.h"
#include "label/designer/basCtrlForm.h"
#include "platform/base/Cp932.h"
#include "platform/base/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace DvLBL2 {

QString frmDesign::UndoFilePath() { return mdlAppCommon::GetUserDataFolder() + QStringLiteral("/Undo.und"); }

void frmDesign::Save_UndoFile(const QString& action) {
    const QString path = UndoFilePath();
    if (QFile::exists(path) && !QFile::remove(path))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QStringList lines = {action,
                               QString::number(undoX_),
                               QString::number(undoY_),
                               QString::number(undoRect_.Left),
                               QString::number(undoRect_.Top),
                               QString::number(undoRect_.Right),
                               QString::number(undoRect_.Bottom)};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QByteArray bytes = Cp932::Encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    if (file.write(bytes) != bytes.size() || !file.commit())
        return;
    SetToolEnabled(QStringLiteral("IDM_MNUEDITUNDO"), true);
}

qint32 frmDesign::fncUndoCopy() {
    undoItems_ = SelectedItems();
    undoStored_.clear();
    for (const ItemRef& item : undoItems_)
        undoStored_ << item.GeometryCopy();
    return 0;
}

// Selects exactly these items of the page and removes them as a deletion does.
void frmDesign::RemoveItems(const QList<ItemRef>& items) {
    basSelectControl::ClearContolSelectAll(CurrentLayoutName, CurrentPage());
    for (const ItemRef& item : items)
        item.SetSelected(true);
    CalcSelCtrlRgn();
    DeleteSelectControl();
    currentHandle_.reset();
    DesignerState::CurrentItem = ItemRef();
    DesignerState::CurrentItemKind = 0;
}

qint32 frmDesign::fncUndo() {
    const QString path = UndoFilePath();
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return 0;
    const QStringList lines = Cp932::Decode(file.readAll()).split(QStringLiteral("\r\n"));
    file.close();
    QFile::remove(path);
    const QString action = lines.value(0);
    undoX_ = lines.value(1).toInt();
    undoY_ = lines.value(2).toInt();
    undoRect_.SetRect(lines.value(3).toInt(), lines.value(4).toInt(), lines.value(5).toInt(), lines.value(6).toInt());
    if (action == QLatin1String("cut") || action == QLatin1String("del")) {
        fncUndoPaste();
    } else if (action == QLatin1String("paste")) {
        RemoveItems(undoTouched_);
        undoTouched_.clear();
        Repaint();
    } else if (action == QLatin1String("move")) {
        basSelectControl::ClearContolSelectAll(CurrentLayoutName, CurrentPage());
        for (const ItemRef& item : undoTouched_)
            item.SetSelected(true);
        CalcSelCtrlRgn();
        MoveControl(selRgn_, -undoX_ * static_cast<double>(zoom_), -undoY_ * static_cast<double>(zoom_), Movexmax(),
                    Moveymax(), 0, 0);
        CalcSelCtrlRgn();
        Repaint();
    } else if (action == QLatin1String("pos")) {
        RemoveItems(undoTouched_);
        Repaint();
        fncUndoPaste2();
        Repaint();
    }
    SetToolEnabled(QStringLiteral("IDM_MNUEDITUNDO"), false);
    return 0;
}

void frmDesign::fncUndoPaste() {
    if (undoItems_.isEmpty())
        return;
    const qint32 w = std::abs(DesignerState::ClipRight - DesignerState::ClipLeft);
    const qint32 h = std::abs(DesignerState::ClipBottom - DesignerState::ClipTop);
    if (w * zoom_ > Movexmax() || h * zoom_ > Moveymax()) {
        MsgBox::Show(
            QStringLiteral("貼り付けるコントロールの選択範囲が、シートのサイズよりも大きいので貼り付けを実行できま"
                           "せん。"),
            MsgBox::vbExclamation, QString(), this);
        return;
    }
    PointerHourglass hourglass;
    basSelectControl::ClearContolSelectAll(CurrentLayoutName, CurrentPage());
    QList<ItemRef> made;
    AddToPageAndSelect(undoItems_, made);
    PlacedOnPage(made);
}

void frmDesign::fncUndoPaste2() {
    if (undoItems_.isEmpty())
        return;
    PointerHourglass hourglass;
    basSelectControl::ClearContolSelectAll(CurrentLayoutName, CurrentPage());
    QList<ItemRef> made;
    AddToPageAndSelect(undoItems_, made);
    for (int i = 0; i < made.size() && i < undoStored_.size(); ++i)
        made[i].SetGeometryFrom(undoStored_[i]);
    if (handles_)
        for (const auto& handle : handles_->Members())
            handle->SetGrabPos();
    PlacedOnPage(made);
}

// What follows putting items back: selection rectangle, flags, tools and the current item.
void frmDesign::PlacedOnPage(const QList<ItemRef>&) {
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
}

}  // namespace DvLBL2
