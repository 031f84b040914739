#pragma once
// The data sheet of JIS A 1225, 土の湿潤密度試験: data-sheet kind 10, findings
// under ErrTagID 104. Its test-information section holds any number of specimens (供試体, with four sub-groups) and one group of averages.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLA1225 : public CCheckXMLDataSheet {
public:
    CCheckXMLA1225();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
