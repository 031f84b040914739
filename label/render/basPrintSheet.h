#pragma once
// Draws one page of a layout onto a device context, in design mode (every item, design frames, a
// tinted item area) or output mode (printed items only, moved by the print position less the
// printer's unprintable margin; two logical pages on one sheet in the two-up modes). Item geometry
// is in twips; the page number changes only the data texts and, in two-up mode, the half of the sheet.
#include <QString>

class QObject;

namespace DvLBL2 {
class dwRECT;
}

namespace DvLBL2::basPrintSheet {

constexpr qint16 kDesignMode = -1;
constexpr qint16 kOutputMode = 0;

// The last logical page (the label data's page count); two-up drawing stops beyond it.
extern qint16 PrtMaxPage;

void DrawPage(quint32 hDC, QObject* target, const QString& layoutName, qint16 page, qint16 mode, float zoom);
void CalcZoom(float width, float height, float zoom);
void InitPrtPalam(quint32 hDC);
void PrintClsPic(quint32 hDC, qint16 page, qint16 mode, const QString& layoutName, int technology);
void PrintClsLabel(quint32 hDC, qint16 page, qint16 mode, const QString& layoutName, int technology);
void PrintClsData(quint32 hDC, qint16 page, qint16 mode, const QString& layoutName, int technology);
void PrintClsLine(quint32 hDC, qint16 page, qint16 mode, const QString& layoutName);
void PrintClsSquare(quint32 hDC, qint16 page, qint16 mode, const QString& layoutName);
void PrintClsCir(quint32 hDC, qint16 page, qint16 mode, const QString& layoutName);
// The text on one line, its characters' centres spread evenly from the first to the last.
void fncPrtEqual(quint32 hDC, const QString& text, const dwRECT& rect);
qint32 GetTxtFormat(quint8 align, qint16 wordWrap);
int LenMbcs(const QString& text);

}  // namespace DvLBL2::basPrintSheet
