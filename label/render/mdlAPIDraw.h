#pragma once
// The dash table of user pens (rebuilt before every page is drawn) and the twips-based pens and
// brushes of the toolkit.
#include <QVector>

namespace DvLBL2::mdlAPIDraw {

// Rebuilds the dash table: 0 solid; 1 {5,5}; 2 {1,1}; 3 {10,4,2,4}; 4 {10,4,2,4,2,4};
// 5 {10,4,2,4,2,4,2,4}.
void SetLineStyle();
QVector<qint32> DashTable(int index);
// A pen of the table: a positive width as it is, a negative by its absolute value, 0 as 1; a
// negative style a one-element pattern of its absolute value; 0 or beyond the table solid.
quint32 CreateUserPen(qint32 style, qint32 width, qint32 colour);
quint32 CreatePaintBrush(qint32 colour);

}  // namespace DvLBL2::mdlAPIDraw
