#pragma once
// A committed row of the property window applied to the model: the editor text converted to the
// property's value and written to the layout or to every selected item of the kinds that have the
// property, on the page the designer shows. A refusal (a value that would leave an item outside the
// sheet, out of range, or not convertible) shows its message and changes nothing.
#include "label/designer/DesignItem.h"
#include "label/designer/PropertyId.h"

#include <QString>

namespace DvLBL2 {

class frmDesign;

namespace PropertyEdits {

// The value of the longest leading numeric part (blanks ignored), 0 when none; a list entry
// ("3 - 黒") gives its index.
double Number(const QString& text);
// The colour of a list index (1 red ... 7 white); every other index is black.
qint32 ColourOf(int index);
// The list index of a colour; a colour of none of the seven gives 0.
int IndexOfColour(qint32 colour);

// Applies the row; shown is the item the window shows (none for the layout). True on success; a row
// no item or layout has changes nothing and succeeds.
bool Apply(frmDesign* designer, const ItemRef& shown, PropertyId id, const QString& text);
// The same for a row's text id ("ID0103").
bool Apply(frmDesign* designer, const ItemRef& shown, const QString& id, const QString& text);

// The picture button: a chosen picture file of an accepted kind given to every selected picture.
bool LoadPicture(frmDesign* designer);

}  // namespace PropertyEdits
}  // namespace DvLBL2
