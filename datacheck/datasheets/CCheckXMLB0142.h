#pragma once
// The data sheet of JGS 0142, フォールコーンを用いた土の液性限界試験: data-sheet kind 6, findings under ErrTagID 100. Its test-information
// section holds any number of measurements (液性限界試験) and the results with the graph.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLB0142 : public CCheckXMLDataSheet {
public:
    CCheckXMLB0142();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
