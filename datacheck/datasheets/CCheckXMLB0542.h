#pragma once
// The data sheet of JGS 0542, 地盤材料の変形特性を求めるための繰返し三軸試験、土の変形特性を求めるための中空円筒供試体による繰返しねじりせん断試験: data-sheet kind 26, findings
// under ErrTagID 120. B0543 shares it. Its test-information section holds the sample, any number of specimens (with
// their loading steps and cycles) and the graphs; the specimen, apparatus and metal-rib sketches join the sketch list.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLB0542 : public CCheckXMLDataSheet {
public:
    CCheckXMLB0542();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
