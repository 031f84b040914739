#pragma once
// Window services of the label library: the property window brought up to date, and the closing of
// the library's other windows after the question whether to save a changed style file. The library's
// windows carry a text tag (LibraryWindowTag): the designer its layout's name or "DESIGN".
#include <QString>

class QWidget;

namespace DvLBL2::basCtrlForm {

// Marks a top-level window as one of the library's, with its tag.
void SetLibraryWindowTag(QWidget* window, const QString& tag);
QString LibraryWindowTag(const QWidget* window);
bool IsLibraryWindow(const QWidget* window);

// Shows the property window of the active designer (made when it is not shown) and has it show the
// current selection; PropertyWindowShown is set.
void ShowPropertyForm();
// flags bit 2 with keepDesigner: asks whether to save a changed file (Yes saves, Cancel returns with
// LayoutChanged still set). Then closes every library window but those tagged "DESIGN", the current
// layout's name, "SPREAD" and, with keepDesigner, "MAIN". Returns the answer to the question (0 when
// none was asked), so that a caller whose window stays open can drop the refused changes.
int CloseFormAll(bool keepDesigner, qint16 flags);

}  // namespace DvLBL2::basCtrlForm
