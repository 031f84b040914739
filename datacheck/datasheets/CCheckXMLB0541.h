#pragma once
// The data sheet of JGS 0541, 土の繰返し非排水三軸試験: data-sheet kind 25, findings under ErrTagID 119. Its test-information
// section holds the sample, the conditions, any number of specimens, the apparatus, the rubber sleeve and the graphs;
// the specimen sketches join the sketch list.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLB0541 : public CCheckXMLDataSheet {
public:
    CCheckXMLB0541();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
