#pragma once
// The column-header style of the drawing lists of the candidate windows.
class ListView;

namespace DvMSTED2::ListHeaderStyle {

// Inverts the header's button style: a clickable header becomes flat (drawn flat, no ColumnClick) and
// a flat one clickable again. True when the style was written; false for no list view.
bool ToggleHeaderButtons(ListView* listView);

}  // namespace DvMSTED2::ListHeaderStyle
