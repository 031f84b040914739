#pragma once
// The data sheet of JIS A 1202, 土粒子の密度試験: data-sheet kind 0, findings
// under ErrTagID 94. Its test-information section holds any number of samples (サンプル, each with its oven-dried mass 炉乾燥質量) and the mean particle density.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLA1202 : public CCheckXMLDataSheet {
public:
    CCheckXMLA1202();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
