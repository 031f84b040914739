#pragma once
// The construction editors seen from outside: what `mi show` prints of a shown frmKojiInfoC2 or
// frmKojiInfoC, and the steps `mi edit` drives it through.
#include <QStringList>

namespace DvMNINF2 {
class ManagementEditor;
}

namespace KojiEditorDriver {

// True when the editor is a construction editor (and was printed): its page and focused input, its
// inputs in the order of the editor's input table ("input NAME TEXT"), the two grids' rows, the newer
// editor's routes with their lists, and the caution line.
bool Print(DvMNINF2::ManagementEditor& editor);
// Lets the shown window settle (its first focus), then sets the display-only modes.
void SetModes(DvMNINF2::ManagementEditor& editor, bool readOnly, bool portal);
// Runs the steps on a shown construction editor: NAME=VALUE (typed into the input, then left),
// import=corins:FILE[:ROWS] and import=tecris:FILE[:ROWS] (the button with the file given and the
// rows ROWS, comma-separated, kept ticked; all rows without ROWS), route=add, route=N (select), ok (the
// OK button and its timer). False with a reason on standard error for a step it does not know.
bool Step(DvMNINF2::ManagementEditor& editor, const QStringList& steps);

}  // namespace KojiEditorDriver
