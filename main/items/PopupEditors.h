#pragma once
// Making a pop-up editor of an edit kind and setting its inputs by name, for the main window and the
// test driver.
#include "main/items/PopupCells.h"

class QWidget;

namespace DvD20::PopupEditors {

// A new editor window of that kind (owned by owner); null for Editor::None.
QWidget* Create(PopupCells::Editor editor, QWidget* owner);
// Sets the inputs on the editor in order (the decimal editors are laid out again afterwards).
void Apply(QWidget* editor, const PopupCells::Inputs& inputs);
// The value of an input property as text ("" when the editor has none of that name).
QString Read(QWidget* editor, const QString& name);

}  // namespace DvD20::PopupEditors
