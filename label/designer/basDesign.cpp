#include "label/designer/basDesign.h"

#include "label/designer/DesignerState.h"
#include "label/designer/basInitializeDesign.h"
#include "label/designer/frmDesign.h"
#include "label/state/LibraryState.h"
#include "platform/base/MsgBox.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace DvLBL2::basDesign {

void CopyCFont(CFont& target, const CFont& source) {
    target.Name = source.Name;
    target.SIZE = source.SIZE;
    target.Bold = source.Bold;
    target.Italic = source.Italic;
    target.Underline = source.Underline;
    target.Color = source.Color;
}

namespace {

void CopyBox(BoxItem& target, const BoxItem& source) {
    target.prt = source.prt;
    target.Left = source.Left;
    target.Top = source.Top;
    target.Right = source.Right;
    target.Bottom = source.Bottom;
}

template <typename T>
void CopyText(T& target, const T& source) {
    CopyBox(target, source);
    target.Text = source.Text;
    target.Equal = source.Equal;
    target.Align = source.Align;
    target.WordWrap = source.WordWrap;
    target.RowHeight = source.RowHeight;
    target.BorderStyle = source.BorderStyle;
    target.BorderColor = source.BorderColor;
    if (!target.Font)
        target.Font = std::make_shared<CFont>();
    if (source.Font)
        CopyCFont(*target.Font, *source.Font);
}

}  // namespace

void CopyCLabelPrintStyle(CLabelPrintStyle& target, const CLabelPrintStyle& source) { CopyText(target, source); }

void CopyCDataPrintStyle(CDataPrintStyle& target, const CDataPrintStyle& source) {
    CopyText(target, source);
    target.shNo = source.shNo;
    target.dtNo = source.dtNo;
    target.StartRow = source.StartRow;
}

void CopyCLinePrintStyle(CLinePrintStyle& target, const CLinePrintStyle& source) {
    target.prt = source.prt;
    target.Move(source.x1(), source.y1(), source.x2(), source.y2());
    target.BorderStyle = source.BorderStyle;
    target.BorderWidth = source.BorderWidth;
    target.BorderColor = source.BorderColor;
}

void CopyCSquarePrintStyle(CSquarePrintStyle& target, const CSquarePrintStyle& source) {
    CopyBox(target, source);
    target.Shape = source.Shape;
    target.BorderStyle = source.BorderStyle;
    target.BorderWidth = source.BorderWidth;
    target.BorderColor = source.BorderColor;
    target.Pattern = source.Pattern;
}

void CopyCPicPrintStyle(CPicPrintStyle& target, const CPicPrintStyle& source) {
    CopyBox(target, source);
    target.Pic = source.Pic;
    target.PicZoom = source.PicZoom;
    target.BorderStyle = source.BorderStyle;
    target.BorderColor = source.BorderColor;
}

void CopyCCirPrintStyle(CCirPrintStyle& target, const CCirPrintStyle& source) {
    CopyBox(target, source);
    target.rd = source.rd;
    target.StAn = source.StAn;
    target.EdAn = source.EdAn;
    target.BorderWidth = source.BorderWidth;
    target.BorderStyle = source.BorderStyle;
    target.BorderColor = source.BorderColor;
    target.Pattern = source.Pattern;
}

void GetTableCount(const QString& aString, qint32& Cols, qint32& Rows) {
    const QString crlf = QStringLiteral("\r\n");
    const qsizetype end = aString.indexOf(crlf);
    const QString first = end < 0 ? aString : aString.left(end);
    Cols = static_cast<qint32>(first.count(QLatin1Char('\t'))) + 1;
    Rows = static_cast<qint32>(aString.count(crlf));
}

bool ExistSheetName(const QString& name) { return DesignSheets->HasName(name); }

void SetPrptDispType() {
    const quint8 kind = DesignerState::CurrentItem.Kind();
    if (kind != kKindNone)
        DesignerState::CurrentItemKind = kind;
    frmDesign* form = DesignerState::ActiveDesigner;
    if (DesignerState::CurrentItemKind != 0 && form) {
        form->ssActTlb->SetRedraw(false);
        for (const char* id : {"IDM_MNUEDITCUT", "IDM_MNUEDITCOPY", "IDM_MNUEDITDEL"})
            form->SetToolEnabled(QString::fromLatin1(id), true);
        form->ssActTlb->SetRedraw(true);
    }
}

void CrearAddMode() {
    if (DesignerState::InsertKind <= 0)
        return;
    DesignerState::InsertKind = 0;
    if (frmDesign* form = DesignerState::ActiveDesigner)
        form->ChooseInsertKind(kKindNone);
}

void fncDrawScale(QImage& horizontal, QImage& vertical, float zoom, float twipsPerPixel) {
    if (!(twipsPerPixel > 0))
        return;
    QPainter h(&horizontal);
    QPainter v(&vertical);
    const QColor fore(85, 85, 85);
    h.setPen(fore);
    v.setPen(fore);
    QFont font = h.font();
    font.setPixelSize(std::max(6, horizontal.height() / 3));
    h.setFont(font);
    v.setFont(font);
    const double hh = horizontal.height(), vw = vertical.width();
    for (int f = 0; f <= 500; ++f) {
        const double p = 56.7 * f * zoom / twipsPerPixel;
        if (p > horizontal.width() && p > vertical.height())
            break;
        const double part = f % 10 == 0 ? 0.5 : f % 5 == 0 ? 0.4 : 0.3;
        h.drawLine(QPointF(p, hh), QPointF(p, hh - hh * part));
        v.drawLine(QPointF(vw, p), QPointF(vw - vw * part, p));
        if (f % 10 == 0) {
            const QString number = QString::number(f / 10);
            h.drawText(QPointF(p + 1, hh / 10 + font.pixelSize()), number);
            v.drawText(QPointF(vw / 10, p + font.pixelSize()), number);
        }
    }
}

ItemRef AddItemOfKind(frmDesign* form, quint8 kind, qint32 left, qint32 top, qint32 right, qint32 bottom) {
    auto sheet = DesignSheets->Item(CurrentLayoutName);
    auto page = sheet ? sheet->DPages->Item(1) : nullptr;
    if (!page)
        return ItemRef();
    if (ItemCount(*page, kind) >= kMaxItemsPerKind && kind != kKindNone) {
        MsgBox::Show(QStringLiteral("これ以上追加できません"), MsgBox::vbExclamation, QString(), form);
        return ItemRef();
    }
    const basInitializeDesign::Box box{left, top, right, bottom};
    switch (kind) {
    case kKindLabel: {
        const qint32 number = page->Labels.Count();
        auto item = page->Labels.Add();
        basInitializeDesign::InitClsLabel(*item, number, box, form);
        return ItemRef(item);
    }
    case kKindData: {
        auto item = page->Datas.Add();
        basInitializeDesign::InitClsData(*item, box, form);
        return ItemRef(item);
    }
    case kKindLine: {
        auto item = page->Lines.Add();
        basInitializeDesign::InitClsLine(*item, box);
        return ItemRef(item);
    }
    case kKindSquare: {
        auto item = page->Squares.Add();
        basInitializeDesign::InitClsSquare(*item, box);
        return ItemRef(item);
    }
    case kKindPic: {
        auto item = page->Pics.Add();
        if (!item)
            return ItemRef();
        basInitializeDesign::InitClsPic(*item, box);
        return ItemRef(item);
    }
    case kKindCir: {
        auto item = page->Cirs.Add();
        if (!item)
            return ItemRef();
        basInitializeDesign::InitClsCir(*item, box, DesignerState::DrawnRadius);
        return ItemRef(item);
    }
    default:
        if (form && DesignerState::PropertyWindowShown)
            form->UnloadPropertyWindow();
        return ItemRef();
    }
}

ItemRef AddControl(frmDesign* form, qint32 left, qint32 top, qint32 right, qint32 bottom, qint16) {
    return AddItemOfKind(form, static_cast<quint8>(DesignerState::InsertKind), left, top, right, bottom);
}

}  // namespace DvLBL2::basDesign
