#pragma once
// The data sheet of JIS A 1205, 土の液性限界・塑性限界試験: data-sheet kind 5, findings
// under ErrTagID 99. Its test-information section holds any number of liquid-limit and plastic-limit trials and one results group holding the graph.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLA1205 : public CCheckXMLDataSheet {
public:
    CCheckXMLA1205();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
