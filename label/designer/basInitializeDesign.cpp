#include "label/designer/basInitializeDesign.h"

#include "label/designer/frmDesign.h"

namespace DvLBL2::basInitializeDesign {

namespace {

void SetBox(BoxItem& item, const Box& box) {
    item.prt = 0;
    item.Left = box.Left;
    item.Top = box.Top;
    item.Right = box.Right;
    item.Bottom = box.Bottom;
}

}  // namespace

void FontFromToolbar(CFont& font, const frmDesign* form) {
    if (!form)
        return;
    const QString name = form->ToolText(QStringLiteral("IDM_FONT"));
    if (!name.isEmpty())
        font.Name = name;
    bool ok = false;
    const float size = form->ToolText(QStringLiteral("IDM_FONTSIZE")).trimmed().toFloat(&ok);
    if (ok && size > 0)
        font.SIZE = size;
    font.Bold = form->ToolState(QStringLiteral("IDM_BOLD")) == 1;
    font.Italic = form->ToolState(QStringLiteral("IDM_ITALIC")) == 1;
    font.Underline = form->ToolState(QStringLiteral("IDM_UNDERLINE")) == 1;
}

void InitClsLabel(CLabelPrintStyle& item, qint32 number, const Box& box, const frmDesign* form) {
    SetBox(item, box);
    item.Text = QStringLiteral("ラベル") + QString::number(number);
    FontFromToolbar(*item.Font, form);
}

void InitClsData(CDataPrintStyle& item, const Box& box, const frmDesign* form) {
    SetBox(item, box);
    item.StartRow = 1;
    FontFromToolbar(*item.Font, form);
}

void InitClsLine(CLinePrintStyle& item, const Box& box) {
    item.prt = 0;
    item.Move(box.Left, box.Top, box.Right, box.Bottom);
    item.BorderStyle = 0;
    item.BorderWidth = 1;
}

void InitClsSquare(CSquarePrintStyle& item, const Box& box) {
    SetBox(item, box);
    item.Shape = 0;
    item.BorderStyle = 0;
    item.BorderWidth = 1;
    item.Pattern = 1;
}

void InitClsPic(CPicPrintStyle& item, const Box& box) {
    SetBox(item, box);
    item.BorderStyle = 0;
    item.Pic.reset();
}

void InitClsCir(CCirPrintStyle& item, const Box& box, qint32 radius) {
    SetBox(item, box);
    item.rd = radius;
    item.StAn = 0;
    item.EdAn = 0;
    item.BorderStyle = 0;
    item.BorderWidth = 1;
}

}  // namespace DvLBL2::basInitializeDesign
