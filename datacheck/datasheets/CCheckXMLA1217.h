#pragma once
// The data sheet of JIS A 1217, 土の段階載荷による圧密試験: data-sheet kind 17, findings under
// ErrTagID 111. Its test-information section holds eight groups, up to three levels deep: the
// sample, the testing machine, the specimen (before the test and after oven drying), its initial
// state, the initial water content (any number of containers), any number of loading stages (each
// with any number of settlement readings), the results and any number of graphs. The top-level
// names match exactly, the names below them with folded case.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLA1217 : public CCheckXMLDataSheet {
public:
    CCheckXMLA1217();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
