#pragma once
// The data sheet of JIS A 1211, CBR試験: data-sheet kind 32, findings under ErrTagID 126. Its
// test-information section holds the test conditions, the sample preparation, the curing, the
// rammer, the mould, the penetration conditions (three code items among them), any number of CBR
// tests, any number of modified CBR results and any number of graphs. Names match with folded case.
//
// A CBR test (CBR試験) nests four levels deep: any number of specimens, each with its initial
// state, swelling test, penetration readings, water content after penetration and CBR values, and
// the averages. Its findings name CBR試験 and the immediate parent of what they concern only.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLA1211 : public CCheckXMLDataSheet {
public:
    CCheckXMLA1211();
    const SheetTree::Node& TestInfoTree() const override;

protected:
    void HandOff(qint32 index, const DvXml::LegacyElement& element) override;

private:
    // One CBR試験 element, walked where the section walk meets it.
    void CheckXMLDocCBRTest(const DvXml::LegacyElement& element);
};

}  // namespace DvDCD2
