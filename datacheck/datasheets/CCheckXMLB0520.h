#pragma once
// The data sheet of JGS 0520, 土の三軸試験の供試体作成・設置: data-sheet kind 20, findings under ErrTagID 114. Its test-information
// section holds two single items, the sample and any number of specimens; a missing top-level member does not set the
// test-information mark.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLB0520 : public CCheckXMLDataSheet {
public:
    CCheckXMLB0520();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
