#pragma once
// Clearing the selection of a layout's page.
#include <QString>

namespace DvLBL2::basSelectControl {

// Every item of the named layout's first page unselected (the designer edits page 1 only; the page
// argument is taken and not used).
void ClearContolSelectAll(const QString& layoutName, qint16 page);

}  // namespace DvLBL2::basSelectControl
