#pragma once
// The rows of the property window by what they show. A row's text id, "ID" and four digits, stands
// in the string table before its caption and in the window's hidden first column; a name's value
// here is those four digits, so a text id and its name convert both ways without a table of their
// own. A row that shows the same property for several kinds has one id for all of them.
#include <QString>

namespace DvLBL2 {

enum class PropertyId : int {
    None = 0,  // a text that is no text id
    // The layout.
    LayoutName = 1,
    PaperSize = 4,
    Orientation = 5,
    PageCount = 7,  // shown only
    SheetHeight = 10,
    SheetWidth = 11,
    LayoutComment = 50,
    // Every kind of item: printed or not, the box, the border's or line's colour.
    Print = 101,
    Left = 103,
    Top = 104,
    Width = 105,
    Height = 106,
    BorderColour = 118,
    // Labels and data boxes.
    LabelText = 102,  // labels alone
    EvenSpacing = 107,
    TextPlacement = 108,
    TextBorder = 109,
    WordWrap = 110,
    FontName = 112,
    FontSize = 113,
    FontBold = 114,
    FontItalic = 115,
    FontUnderline = 116,
    FontColour = 117,
    // Data boxes.
    DataGroup = 201,
    DataItem = 202,
    DataText = 203,  // shown only
    DataStartRow = 204,
    // Lines (their two ends), rectangles and arcs.
    X1 = 301,
    Y1 = 302,
    X2 = 303,
    Y2 = 304,
    LineStyle = 305,
    LineWidth = 306,
    PictureBorder = 307,
    FillPattern = 308,
    Shape = 401,
    // Pictures.
    Picture = 701,
    PictureScale = 702,
    // Arcs.
    Radius = 901,
    StartAngle = 902,
    EndAngle = 903,
};

// True for the rows of the layout itself, as against those of its items.
bool IsLayoutRow(PropertyId id);
// The name of a text id ("ID0103" gives Left); None for a text of another form.
PropertyId PropertyIdOf(const QString& text);
// The text id of a name ("ID0103" for Left).
QString PropertyIdText(PropertyId id);

}  // namespace DvLBL2
