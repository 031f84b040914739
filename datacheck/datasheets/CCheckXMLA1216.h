#pragma once
// The data sheet of JIS A 1216, 土の一軸圧縮試験: data-sheet kind 19, findings under ErrTagID 113.
// Its test-information section holds the sample, any number of specimens and the graph. A specimen
// holds its number, its test conditions, its initial state (with any number of water-content
// determinations, located as if they stood in the specimen), any number of compression readings,
// its results and the name of its sketch image. Names match with folded case.
//
// The sketch names the sheet accepts are collected for SketchFile; the ground-test checker looks
// each up in the sheet's sketch folder, so a name with a folder part or a "#" is refused.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLA1216 : public CCheckXMLDataSheet {
public:
    CCheckXMLA1216();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
