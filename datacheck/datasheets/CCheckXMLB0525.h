#pragma once
// The data sheet of JGS 0525, 土のK0圧密非排水三軸圧縮（K0CUbC）試験、土のK0圧密非排水三軸伸張（K0CUbE）試験: data-sheet kind 22, findings under
// ErrTagID 116. B0526 shares it. Its test-information section holds the sample, the conditions, any number of
// specimens, the strength constants and the graphs; the specimen sketches join the sketch list.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLB0525 : public CCheckXMLDataSheet {
public:
    CCheckXMLB0525();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
