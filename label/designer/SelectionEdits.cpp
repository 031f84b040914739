// The designer's edits of the selection: handles and hit tests, selecting, moving, the enable rules
// of the selection tools and the tool fields, align, order and delete.
#include "label/designer/frmDesign.h"

#include "label/designer/DesignUnits.h"
#include "common/PointerHourglass.h"
#include "label/designer/DesignerState.h"
#include "label/designer/basDesign.h"
#include "label/designer/basSelectControl.h"
#include "label/state/LibraryState.h"
#include "label/designer/basCtrlForm.h"

#include <QScrollArea>

#include <cmath>

namespace DvLBL2 {

namespace {

// Every item of the page in the order the handles are built: labels, data boxes, lines,
// rectangles, pictures, arcs.
QList<ItemRef> PageItems(const CDesignPage& page) {
    QList<ItemRef> items;
    for (const auto& i : page.Labels.Members())
        items << ItemRef(i);
    for (const auto& i : page.Datas.Members())
        items << ItemRef(i);
    for (const auto& i : page.Lines.Members())
        items << ItemRef(i);
    for (const auto& i : page.Squares.Members())
        items << ItemRef(i);
    for (const auto& i : page.Pics.Members())
        items << ItemRef(i);
    for (const auto& i : page.Cirs.Members())
        items << ItemRef(i);
    return items;
}

}  // namespace

std::shared_ptr<CHandle> frmDesign::AddHandle(const ItemRef& item, bool atFront) {
    if (!handles_)
        return nullptr;
    return handles_->Add(nullptr, atFront ? 1 : 0, QString(), item);
}

void frmDesign::UnloadHandleAll() {
    if (!handles_)
        return;
    while (handles_->Count() > 0)
        handles_->Remove(1);
}

void frmDesign::LoadAllDesignControl() {
    auto sheet = DesignSheets->Item(tag_);
    if (!sheet || !handles_)
        return;
    auto page = sheet->DPages->Item(CurrentPage());
    if (!page)
        return;
    for (const ItemRef& item : PageItems(*page))
        AddHandle(item, false);
}

void frmDesign::SetGrabPos() {
    if (!handles_)
        return;
    for (const auto& h : handles_->Members())
        if (h->source().Selected())
            h->SetGrabPos();
}

void frmDesign::InitSelCtrlRgn() { selRgn_.SetRect(0, 0, 10, 10); }

bool frmDesign::CalcSelCtrlRgn() {
    InitSelCtrlRgn();
    if (!handles_)
        return false;
    bool any = false;
    dwRECT all;
    for (const auto& h : handles_->Members()) {
        const ItemRef item = h->source();
        if (!item || !item.Selected())
            continue;
        dwRECT box;
        box.SetRect(item.Left(), item.Top(), item.Left() + item.Width(), item.Top() + item.Height());
        if (!any)
            all.CopyRect(box);
        else {
            const dwRECT before = all;
            all.UnionRect(before, box);
        }
        any = true;
    }
    if (any)
        selRgn_.CopyRect(all);
    return any;
}

std::shared_ptr<CHandle> frmDesign::InGrab(double x, double y) {
    if (!handles_)
        return nullptr;
    for (const auto& h : handles_->Members()) {
        qint16 grab = 0;
        if (!h->InGrab(grab, x, y))
            continue;
        grabNo_ = grab;
        if (h->source().Kind() == kKindLine) {
            picEdit->setCursor(Qt::CrossCursor);
        } else {
            switch (grab) {
            case 0:
            case 7: picEdit->setCursor(Qt::SizeFDiagCursor); break;
            case 1:
            case 6: picEdit->setCursor(Qt::SizeHorCursor); break;
            case 2:
            case 5: picEdit->setCursor(Qt::SizeBDiagCursor); break;
            default: picEdit->setCursor(Qt::SizeVerCursor); break;
            }
        }
        return h;
    }
    return nullptr;
}

std::shared_ptr<CHandle> frmDesign::GetHandle(double x, double y) const {
    if (!handles_)
        return nullptr;
    for (const auto& h : handles_->Members())
        if (h->InHandle(x, y))
            return h;
    return nullptr;
}

std::shared_ptr<CHandle> frmDesign::GetSelHandleFirst() const {
    if (!handles_)
        return nullptr;
    for (const auto& h : handles_->Members())
        if (h->source().Selected())
            return h;
    return nullptr;
}

QList<ItemRef> frmDesign::SelectedItems() const {
    QList<ItemRef> items;
    if (handles_)
        for (const auto& h : handles_->Members())
            if (h->source().Selected())
                items << h->source();
    return items;
}

void frmDesign::SelectControl(const dwRECT& rect, bool add) { SelectInside(rect, add, true); }

void frmDesign::SelectInside(const dwRECT& rect, bool add, bool pointMeansAll) {
    if (!add)
        basSelectControl::ClearContolSelectAll(CurrentLayoutName, CurrentPage());
    InitSelCtrlRgn();
    dwRECT r = rect;
    if (r.Left == r.Right && r.Top == r.Bottom) {
        if (!pointMeansAll) {
            CalcSelCtrlRgn();
            return;
        }
        r.SetRect(-1000, -1000, Whole(CW() + 1000), Whole(CH() + 1000));
    }
    std::shared_ptr<CHandle> first;
    if (handles_)
        for (const auto& h : handles_->Members()) {
            const ItemRef item = h->source();
            if (item.Left() >= r.Left && item.Top() >= r.Top && item.Left() + item.Width() <= r.Right &&
                item.Top() + item.Height() <= r.Bottom) {
                item.SetSelected(true);
                if (!first)
                    first = h;
            }
        }
    if (first) {
        currentHandle_ = first;
        DesignerState::CurrentItem = first->source();
        basDesign::SetPrptDispType();
        if (DesignerState::PropertyWindowShown)
            basCtrlForm::ShowPropertyForm();
        if (DesignerState::CurrentItemKind == kKindLabel || DesignerState::CurrentItemKind == kKindData)
            SetTlbFont();
    }
    CalcSelCtrlRgn();
}

void frmDesign::SelectAll() {
    dwRECT none;
    SelectControl(none, false);
    Repaint();
    MnuTlbSts();
}

bool frmDesign::MoveControl(const dwRECT& cRgn, double xMove, double yMove, double xMovemax, double yMovemax,
                            qint16 KybdFlg, qint32 lDirect, QList<ItemRef>* moved) {
    const double z = zoom_;
    const double l = cRgn.Left * z, t = cRgn.Top * z, r = cRgn.Right * z, b = cRgn.Bottom * z;
    const double m = 90 * z;
    if (KybdFlg == 0) {
        if (l + xMove < m || r + xMove > xMovemax - m || t + yMove < m || b + yMove > yMovemax - m)
            return false;
    } else {
        switch (lDirect) {
        case 1:
            if (l + xMove < m)
                return false;
            break;
        case 2:
            if (t + yMove < m)
                return false;
            break;
        case 3:
            if (r + xMove + m > xMovemax - m)
                return false;
            break;
        case 4:
            if (b + yMove + m > yMovemax - m)
                return false;
            break;
        default: return false;
        }
    }
    if (!(z > 0) || !handles_)
        return false;
    // Whole twips, the same for every item: items at odd and even places would round a half step apart,
    // and the undo, which moves back by the rounded step, would not bring them back where they were.
    const double dx = std::nearbyint(xMove / z), dy = std::nearbyint(yMove / z);
    for (const auto& h : handles_->Members()) {
        const ItemRef item = h->source();
        if (!item.Selected())
            continue;
        if (auto line = item.Line()) {
            line->Move(Whole(line->x1() + dx), Whole(line->y1() + dy), Whole(line->x2() + dx), Whole(line->y2() + dy));
        } else if (BoxItem* box = item.Box()) {
            const qint32 w = box->Width(), hgt = box->Height();
            box->Move(Whole(box->Left + dx), Whole(box->Top + dy), w, hgt);
            box->SetWidth(w);
            box->SetHeight(hgt);
        }
        h->SetGrabPos();
        if (moved)
            moved->append(item);
    }
    return true;
}

void frmDesign::MnuTlbSts() {
    ssActTlb->SetRedraw(false);
    SetToolEnabled(QStringLiteral("IDM_MNUEDITALL"), handles_ && handles_->Count() > 0);
    static const QStringList selectionTools = {
        QStringLiteral("IDM_MNUORDERFRONT"), QStringLiteral("IDM_MNUORDERBACK"), QStringLiteral("IDM_MNUEDITCUT"),
        QStringLiteral("IDM_MNUEDITCOPY"),   QStringLiteral("IDM_MNUEDITDEL"),   QStringLiteral("IDM_MNUEDITFUKUSHA"),
        QStringLiteral("IDM_MNUPOPCUT"),     QStringLiteral("IDM_MNUPOPCOPY"),   QStringLiteral("IDM_MNUPOPDEL")};
    static const QStringList alignTools = {QStringLiteral("IDM_MNUALIGNL"), QStringLiteral("IDM_MNUALIGNR"),
                                           QStringLiteral("IDM_MNUALIGNT"), QStringLiteral("IDM_MNUALIGNB")};
    if (itemCount_ <= 0) {
        for (const QString& id : alignTools + selectionTools)
            SetToolEnabled(id, false);
        const bool paste = !DesignerState::Clipboard.isEmpty();
        SetToolEnabled(QStringLiteral("IDM_MNUEDITPASTE"), paste);
        SetToolEnabled(QStringLiteral("IDM_MNUPOPPASTE"), paste);
    } else {
        for (const QString& id : selectionTools)
            SetToolEnabled(id, true);
        if (itemCount_ > 1)
            for (const QString& id : alignTools)
                SetToolEnabled(id, true);
    }
    ssActTlb->SetRedraw(true);
}

void frmDesign::SetTlbXYWidthHeight() {
    static const QStringList fields = {QStringLiteral("IDM_MNUCTRLX"), QStringLiteral("IDM_MNUCTRLY"),
                                       QStringLiteral("IDM_MNUCTRLW"), QStringLiteral("IDM_MNUCTRLH")};
    ssActTlb->SetRedraw(false);
    const bool on = DesignerState::CurrentItemKind != 0;
    for (const QString& id : fields)
        SetToolEnabled(id, on);
    const ItemRef item = DesignerState::CurrentItem;
    if (on && item) {
        QStringList captions, values;
        if (auto line = item.Line()) {
            captions = {QStringLiteral("X1(cm)"), QStringLiteral("Y1(cm)"), QStringLiteral("X2(cm)"),
                        QStringLiteral("Y2(cm)")};
            values = {Centimetres(line->x1()), Centimetres(line->y1()), Centimetres(line->x2()),
                      Centimetres(line->y2())};
        } else {
            captions = {QStringLiteral("X(cm)"), QStringLiteral("Y(cm)"), QStringLiteral("幅(cm)"),
                        QStringLiteral("高さ(cm)")};
            values = {Centimetres(item.Left()), Centimetres(item.Top()), Centimetres(item.Width()),
                      Centimetres(item.Height())};
        }
        for (int i = 0; i < 4; ++i)
            if (CommandTool* tool = ssActTlb->Tool(fields[i])) {
                tool->SetCaption(captions[i]);
                tool->SetText(values[i]);
            }
    }
    ssActTlb->SetRedraw(true);
}

void frmDesign::SetTlbFont() {
    const ItemRef item = DesignerState::CurrentItem;
    std::shared_ptr<CFont> font;
    if (item.Kind() == kKindLabel)
        font = item.As<CLabelPrintStyle>()->Font;
    else if (item.Kind() == kKindData)
        font = item.As<CDataPrintStyle>()->Font;
    if (!font)
        return;
    ssActTlb->SetRedraw(false);
    toolbarFill_ = true;
    if (CommandTool* size = ssActTlb->Tool(QStringLiteral("IDM_FONTSIZE")))
        size->SetText(QString::number(static_cast<double>(font->SIZE)));
    if (CommandTool* name = ssActTlb->Tool(QStringLiteral("IDM_FONT")))
        for (int i = 0; i < name->ListCount(); ++i)
            if (name->List(i) == font->Name) {
                name->SetListIndex(i);
                break;
            }
    SetToolState(QStringLiteral("IDM_BOLD"), font->Bold ? 1 : 0);
    SetToolState(QStringLiteral("IDM_ITALIC"), font->Italic ? 1 : 0);
    SetToolState(QStringLiteral("IDM_UNDERLINE"), font->Underline ? 1 : 0);
    toolbarFill_ = false;
    ssActTlb->SetRedraw(true);
}

// ---------------------------------------------------------------------------------------------
// Align, order, delete.

void frmDesign::AlignSelection(int edge) {
    fncUndoCopy();
    CalcSelCtrlRgn();
    const qint32 E = edge == 0 ? selRgn_.Left : edge == 1 ? selRgn_.Right : edge == 2 ? selRgn_.Top : selRgn_.Bottom;
    undoTouched_.clear();
    if (handles_)
        for (const auto& h : handles_->Members()) {
            const ItemRef item = h->source();
            if (!item.Selected())
                continue;
            if (auto line = item.Line()) {
                qint32 d = 0;
                switch (edge) {
                case 0: d = E - line->Left(); break;
                case 1: d = E - std::max(line->x1(), line->x2()); break;
                case 2: d = E - line->Top(); break;
                default: d = E - std::max(line->y1(), line->y2()); break;
                }
                if (edge < 2)
                    line->Move(line->x1() + d, line->y1(), line->x2() + d, line->y2());
                else
                    line->Move(line->x1(), line->y1() + d, line->x2(), line->y2() + d);
            } else if (BoxItem* box = item.Box()) {
                const qint32 w = box->Width(), hgt = box->Height();
                switch (edge) {
                case 0: box->Left = E; break;
                case 1: box->Left = E - w; break;
                case 2: box->Top = E; break;
                default: box->Top = E - hgt; break;
                }
                box->SetWidth(w);
                box->SetHeight(hgt);
            }
            h->SetGrabPos();
            undoTouched_ << item;
        }
    CalcSelCtrlRgn();
    Repaint();
    undoRect_.CopyRect(selRgn_);
    Save_UndoFile(QStringLiteral("pos"));
    if (DesignerState::PropertyWindowShown)
        basCtrlForm::ShowPropertyForm();
}

void frmDesign::fncAlignLeft() { AlignSelection(0); }
void frmDesign::fncAlignRight() { AlignSelection(1); }
void frmDesign::fncAlignTop() { AlignSelection(2); }
void frmDesign::fncAlignBottom() { AlignSelection(3); }

void frmDesign::ChangeZOrder(qint16 order) {
    if (!handles_ || handles_->Count() == 0 || !currentHandle_)
        return;
    const int count = handles_->Count();
    for (int i = 1; i <= count; ++i) {
        if (handles_->Item(i) != currentHandle_)
            continue;
        const ItemRef item = currentHandle_->source();
        handles_->Remove(i);
        // The current handle follows its item to the new place.
        currentHandle_ = AddHandle(item, order == 0);
        return;
    }
}

void frmDesign::DeleteSelectControl() {
    UnloadHandleAll();
    if (auto page = EditPage()) {
        for (const ItemRef& item : PageItems(*page))
            if (item.Selected())
                item.RemoveFrom(*page);
    }
    LoadAllDesignControl();
    Save_UndoFile(QStringLiteral("del"));
}

void frmDesign::DeleteCommand() {
    {
        PointerHourglass hourglass;
        fncUndoCopy();
        DeleteSelectControl();
    }
    currentHandle_.reset();
    LayoutChanged = true;
    Repaint();
    InitSelCtrlRgn();
    DesignerState::CurrentItemKind = 0;
    DesignerState::CurrentItem = ItemRef();
    if (DesignerState::PropertyWindowShown)
        basCtrlForm::ShowPropertyForm();
    MnuTlbSts();
    SetTlbXYWidthHeight();
}

}  // namespace DvLBL2
