#pragma once
// The data sheet of JGS 0231, 土の有機炭素含有量試験: data-sheet kind 13, findings under ErrTagID 107. Its test-information
// section holds the indirect and the direct method, each with any number of samples.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLB0231 : public CCheckXMLDataSheet {
public:
    CCheckXMLB0231();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
