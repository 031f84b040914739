#pragma once
// Combo boxes: drop-down width and rows, and the entry limit of the edit part.
class QComboBox;
class QWidget;

namespace basComboBox {

// Widens the drop-down list so that its longest entry shows (entry text width on the form + 120 twips),
// never narrower than the box and never wider than the form. Nothing for no combo, no form or no entries.
void FitDropDownWidth(QComboBox* combo, QWidget* form);
// Makes the drop-down list that many entries high.
void SetDropDownRows(QComboBox* combo, int rows);
// Limits the edit part to that many CP932 bytes (negative: no limit); false when there is no combo or it
// has no edit part.
bool LimitComboText(QWidget* combo, int length);
// Twips per screen pixel horizontally.
float TwipsPerPixelX();

}  // namespace basComboBox
