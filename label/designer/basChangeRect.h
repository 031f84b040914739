#pragma once
// Geometry typed into the tool fields or the property window, applied to the selected items of the
// active designer's page. Each returns false and changes nothing when the value would bring an item
// closer than 50 twips to the paper's edge (the rectangle steps check every selected item first);
// the rectangle steps touch no line and the line steps no other item.
#include <QtGlobal>

namespace DvLBL2::basChangeRect {

bool ChangeData_Left(qint32 left);
bool ChangeData_Top(qint32 top);
bool ChangeData_Right(qint32 width);
bool ChangeData_Bottom(qint32 height);
bool ChangeData_PosX1(float x);
bool ChangeData_PosY1(float y);
bool ChangeData_PosX2(float x);
bool ChangeData_PosY2(float y);

}  // namespace DvLBL2::basChangeRect

namespace DvLBL2::basChangeFont {

// On every selected label and data box of the active designer's page.
void ChangeData_FontName(const QString& name);
// Rounded to two decimals, then held to 1 ... 400.
void ChangeData_FontSize(float size);
void ChangeData_FontBold(bool flag);
void ChangeData_FontItalic(bool flag);
void ChangeData_FontUnderLine(bool flag);
// The size rule alone: two decimals, 1 ... 400.
float FontSizeOf(double size);

}  // namespace DvLBL2::basChangeFont
