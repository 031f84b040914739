#pragma once
// The data sheet of JIS A 1210, 突固めによる土の締固め試験: data-sheet kind 30, findings under
// ErrTagID 124. Its test-information section holds the sample, its preparation (two of whose items
// are codes), the rammer, the mould, any number of measurements (each with any number of
// water-content determinations) and the results with the graph. Names match with folded case.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLA1210 : public CCheckXMLDataSheet {
public:
    CCheckXMLA1210();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
