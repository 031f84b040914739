#pragma once
// The data sheet of JGS 0151, 土の保水性試験: data-sheet kind 8, findings under ErrTagID 102. Its test-information section
// holds the sample, specimen and condition data, any number of specimens of the suction or pressure method and of the
// centrifuge method (six levels deep) and the results with the water-retention records and the graph.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLB0151 : public CCheckXMLDataSheet {
public:
    CCheckXMLB0151();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
