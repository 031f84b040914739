#pragma once
// The data sheet of JIS A 1209, 土の収縮定数試験: data-sheet kind 7, findings
// under ErrTagID 101. Its test-information section holds any number of samples (サンプル, with three sub-groups) and one group of averages.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLA1209 : public CCheckXMLDataSheet {
public:
    CCheckXMLA1209();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
