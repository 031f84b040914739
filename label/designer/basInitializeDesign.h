#pragma once
// The defaults of an item placed with the mouse: fixed values, the dragged box (a line: its two
// ends), and for texts the font chosen in the tool bar.
#include "label/state/PrintStyles.h"

namespace DvLBL2 {
class frmDesign;
}

namespace DvLBL2::basInitializeDesign {

struct Box {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;
};

// number: the labels the page held before this one (the first label reads "ラベル0").
void InitClsLabel(CLabelPrintStyle& item, qint32 number, const Box& box, const frmDesign* form);
void InitClsData(CDataPrintStyle& item, const Box& box, const frmDesign* form);
void InitClsLine(CLinePrintStyle& item, const Box& box);
void InitClsSquare(CSquarePrintStyle& item, const Box& box);
void InitClsPic(CPicPrintStyle& item, const Box& box);
void InitClsCir(CCirPrintStyle& item, const Box& box, qint32 radius);
// The font of the tool bar's font fields; a value that cannot be read keeps the default.
void FontFromToolbar(CFont& font, const frmDesign* form);

}  // namespace DvLBL2::basInitializeDesign
