#pragma once
// The data sheet of JIS A 1227, 土の定ひずみ速度載荷による圧密試験: data-sheet kind 18, findings
// under ErrTagID 112. Its test-information section holds six groups of plain items (the sample,
// the testing machine, the specimen, its initial state, the test conditions and the results) and
// any number of graphs. Names match with folded case.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLA1227 : public CCheckXMLDataSheet {
public:
    CCheckXMLA1227();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
