#pragma once
// The data sheet of JGS 0521, 土の三軸圧縮試験[UU, CU, CUb, CD]: data-sheet kind 21, findings under ErrTagID 115. B0522 to
// B0524 share it. Its test-information section holds the sample, any number of specimens (with their consolidation and
// compression records), the strength constants and the graphs; the specimen sketches join the sketch list.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLB0521 : public CCheckXMLDataSheet {
public:
    CCheckXMLB0521();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
