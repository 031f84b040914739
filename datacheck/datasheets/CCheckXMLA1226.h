#pragma once
// The data sheet of JIS A 1226, 土の強熱減量試験: data-sheet kind 12, findings
// under ErrTagID 106. Its test-information section holds any number of samples (サンプル) and the single items 平均値Li and 強熱時間; top-level names match with folded case.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLA1226 : public CCheckXMLDataSheet {
public:
    CCheckXMLA1226();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
