#pragma once
// The data sheet of JGS 0560, 土の圧密定体積一面せん断試験、土の圧密定圧一面せん断試験: data-sheet kind 29, findings under ErrTagID 123. B0561
// shares it. Its test-information section holds the sample, the machine, any number of specimens, the strength
// constants and the graphs.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLB0560 : public CCheckXMLDataSheet {
public:
    CCheckXMLB0560();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
