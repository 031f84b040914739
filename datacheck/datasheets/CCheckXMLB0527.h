#pragma once
// The data sheet of JGS 0527, 不飽和土の三軸圧縮試験: data-sheet kind 23, findings under ErrTagID 117. Its test-information
// section holds the drainage condition, the sample, any number of specimens, the strength constants and the graphs; the
// specimen sketches join the sketch list.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLB0527 : public CCheckXMLDataSheet {
public:
    CCheckXMLB0527();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
