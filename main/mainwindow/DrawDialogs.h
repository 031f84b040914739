#pragma once
// The drawing dialogs of the detail grid's cells (edit kinds &H80000007 to &H8000000B): made for each
// use, preset from the cell, shown modal through the controllers' host and read back after they close.
#include <QString>

class QWidget;

namespace DvD20::DrawDialogs {
// True when the user confirmed a change. value is the preset in and the dialog's value out: the target
// kinds' number (07); the added drawing type's mark and summary joined by a tab (08). The list dialogs
// (09 to 0B) store their rows themselves for the drawing drawingId.
bool Run(qint32 editKind, QWidget* owner, QString& value, qint32 drawingId);
}  // namespace DvD20::DrawDialogs
