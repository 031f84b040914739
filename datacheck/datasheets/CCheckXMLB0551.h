#pragma once
// The data sheet of JGS 0551, 土の中空円筒供試体によるねじりせん断試験: data-sheet kind 28, findings under ErrTagID 122. Its
// test-information section holds the test standard, the sample, any number of specimens, the apparatus, the strength
// constants and the graphs; the specimen, apparatus and metal-rib sketches join the sketch list.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLB0551 : public CCheckXMLDataSheet {
public:
    CCheckXMLB0551();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
