#pragma once
// The data sheet of JGS 0241, 土の水溶性成分試験: data-sheet kind 14, findings under ErrTagID 108. Its test-information section
// holds any number of water contents and samples (six components each), the mean water content, the extract and the
// means.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLB0241 : public CCheckXMLDataSheet {
public:
    CCheckXMLB0241();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
