#pragma once
// The print fonts of the photo product's captions and the shared rich-text box that formats a
// caption with one of them. A print-font setting is a value of the photo product's own settings key
// (Imvara\4.0, section Print) named by an item id and "PrtFontA" (type 0) or "PrtFontB" (type 1),
// holding "name,size,bold,italic,underline,colour" (styles as numbers, 0 False; the colour with red
// in its low byte); a missing value reads as the default below.
#include "xmltools/photoimport/RichTextBox.h"

#include <QString>

namespace DvXMLD2 {

// Item ids of the captions the import formats (all of type 1): folder levels 1 to 5 are 7 to 11,
// the three columns of a picture's table (item, design value, measured value) 30, 31 and 32.
constexpr int kFolderFontId1 = 7;
constexpr int kTableItemFontId = 30;
constexpr int kTableDesignFontId = 31;
constexpr int kTableMeasuredFontId = 32;
constexpr int kPrintFontTypeB = 1;

// The default of every print-font setting.
inline const QString kDefaultPrintFont = QStringLiteral("ＭＳ ゴシック,10,0,0,0,0");

// Reads the setting of id and type (0 or 1) into font and colour. False for another type or a text
// that cannot be split and converted; the parts filled before the failing one stay filled.
bool GetRegFontSetting(PrintFont* font, quint32* colour, int id, int type);

// Puts text into box in the print font of id and type; a setting that cannot be read gives the
// default font, so a caption never keeps the previous caption's look. Nothing without a box.
void ChangeRichProperty(RichTextBox* box, int id, int type, const QString& text);

namespace mdlRichText {

// The library's one shared rich-text box, made on first use.
RichTextBox* GetRichTextBox();
// The RTF text of the whole content of box (through the shared box); empty without a box.
QString GetRichText(RichTextBox* box);

}  // namespace mdlRichText

}  // namespace DvXMLD2
