#pragma once
// Shared steps of the designer: copying items property by property (what paste, duplicate and undo
// put on the page), the size of a dropped tabbed text, the layout name test, the current item's kind
// and the tools it enables, the insert tool's reset, the rulers, and a new item of the insert kind.
#include "label/designer/DesignItem.h"

#include <QString>

class QImage;

namespace DvLBL2 {
class frmDesign;
}

namespace DvLBL2::basDesign {

// Every property but Selected; a picture item refers to the same picture object afterwards.
void CopyCLabelPrintStyle(CLabelPrintStyle& target, const CLabelPrintStyle& source);
void CopyCDataPrintStyle(CDataPrintStyle& target, const CDataPrintStyle& source);
void CopyCLinePrintStyle(CLinePrintStyle& target, const CLinePrintStyle& source);
void CopyCSquarePrintStyle(CSquarePrintStyle& target, const CSquarePrintStyle& source);
void CopyCPicPrintStyle(CPicPrintStyle& target, const CPicPrintStyle& source);
void CopyCCirPrintStyle(CCirPrintStyle& target, const CCirPrintStyle& source);
void CopyCFont(CFont& target, const CFont& source);

// Cols: the tab-separated fields of the first line (up to the first CR LF); Rows: the CR LF pairs.
void GetTableCount(const QString& aString, qint32& Cols, qint32& Rows);

// True when a layout of DesignSheets has that name (letter case ignored).
bool ExistSheetName(const QString& name);

// The current item kind from the current item; cut, copy and delete enabled when it is not 0.
void SetPrptDispType();
// Back to the select tool when an insert tool was chosen.
void CrearAddMode();

// The rulers at the zoom: a tick per millimetre, longer every 5 and 10, centimetres numbered.
// twipsPerPixel converts the rulers' twips to their pixels.
void fncDrawScale(QImage& horizontal, QImage& vertical, float zoom, float twipsPerPixel);

// A new item of the insert kind on the first page of the current layout, given its defaults from the
// dragged rectangle (a line: its two ends); none for another kind or a full collection ("これ以上追加
// できません").
ItemRef AddControl(frmDesign* form, qint32 left, qint32 top, qint32 right, qint32 bottom, qint16 page);
// The same for a given kind (a dropped table makes lines and data boxes whatever tool is chosen).
ItemRef AddItemOfKind(frmDesign* form, quint8 kind, qint32 left, qint32 top, qint32 right, qint32 bottom);

}  // namespace DvLBL2::basDesign
