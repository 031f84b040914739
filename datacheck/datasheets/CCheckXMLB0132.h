#pragma once
// The data sheet of JGS 0132, 石分を含む地盤材料の粒度試験: data-sheet kind 3, findings under ErrTagID 97. Its test-information
// section holds the general data, any number of water contents with their containers, of stone-fraction sieve analyses
// and of combined results, and the graph. Its walk reads flag 31, which is also the comment flag, as the graph's.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLB0132 : public CCheckXMLDataSheet {
public:
    CCheckXMLB0132();
    const SheetTree::Node& TestInfoTree() const override;
    qint32 FlagCount() const override { return ItemCount() + 1; }
};

}  // namespace DvDCD2
