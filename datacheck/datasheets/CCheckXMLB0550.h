#pragma once
// The data sheet of JGS 0550, 土のねじりせん断試験用中空円筒供試体の作製・設置: data-sheet kind 27, findings under ErrTagID 121. Its
// test-information section holds the sample and any number of specimens with four sub-groups each.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLB0550 : public CCheckXMLDataSheet {
public:
    CCheckXMLB0550();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
