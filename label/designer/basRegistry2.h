#pragma once
// The designer's options: how far one press of an arrow key moves the selection, alone, with Shift
// and with Ctrl (twips), kept under the sub-key Options of LabelEditor as decimal text with "." as
// the separator.
#include <QString>

namespace DvLBL2::basRegistry2 {

// The settings key of the designer: its options, its window's placement and its property window.
QString LabelEditorKey();

// Reads the three values ("283.5", "5.67", "5.67" when none are stored); a value that is no number
// leaves its option as it was.
void GetRegPalam();
// Writes the three values.
void SetRegPalam();

}  // namespace DvLBL2::basRegistry2
