#pragma once
// The data sheet of JIS A 1228, 締固めた土のコーン指数試験: data-sheet kind 31, findings under
// ErrTagID 125. Its test-information section holds the sample, the cone's base area (an item
// standing in the section), the mould, the load gauge, any number of compacted specimens (each with
// any number of water-content determinations, its specimen and any number of penetration readings)
// and the graph. Names match with folded case.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLA1228 : public CCheckXMLDataSheet {
public:
    CCheckXMLA1228();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
