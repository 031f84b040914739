#pragma once
// The data sheet of JIS A 1224, 砂の最小密度・最大密度試験: data-sheet kind 9, findings
// under ErrTagID 103. Its test-information section holds the groups モールド, 最小密度, 最大密度 and 一般, each once.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLA1224 : public CCheckXMLDataSheet {
public:
    CCheckXMLA1224();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
