#pragma once
// The data sheet of JIS A 1218, 土の透水試験: data-sheet kind 16, findings under ErrTagID 110. Its
// test-information section holds seven groups and four items, up to four levels deep: the sample,
// the stand pipe, the permeameter, the specimen's dimensions and state, the water contents before
// and after the test (each with any number of containers), any number of measurements (each with
// its constant-head or falling-head readings) and the representative coefficient 代表値k15. Names
// match with folded case at every level. The sheet has no graph.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLA1218 : public CCheckXMLDataSheet {
public:
    CCheckXMLA1218();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
