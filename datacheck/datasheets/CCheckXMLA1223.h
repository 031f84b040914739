#pragma once
// The data sheet of JIS A 1223, 土の細粒分含有率試験: data-sheet kind 4, findings
// under ErrTagID 98. Its test-information section holds the groups 含水比, 試料の炉乾燥質量, ふるい残留分 and 試験結果, each once.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLA1223 : public CCheckXMLDataSheet {
public:
    CCheckXMLA1223();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
