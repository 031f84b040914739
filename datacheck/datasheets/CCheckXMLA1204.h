#pragma once
// The data sheet of JIS A 1204, 土の粒度試験: data-sheet kind 2, findings
// under ErrTagID 96. Its test-information section holds three sub-sections: the sieve analysis (ふるい分析), the analysis of the passing fraction (ふるい通過分分析) and the grading curve (粒径加積曲線) with its graph.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLA1204 : public CCheckXMLDataSheet {
public:
    CCheckXMLA1204();
    const SheetTree::Node& TestInfoTree() const override;

    // The three sub-sections, each walked for every element of its name the section holds.
    void CheckXMLDocSieveAnalysis(const DvXml::LegacyElement& element);
    void CheckXMLDocPassingAnalysis(const DvXml::LegacyElement& element);
    void CheckXMLDocGradingCurve(const DvXml::LegacyElement& element);

protected:
    void HandOff(qint32 index, const DvXml::LegacyElement& element) override;
};

}  // namespace DvDCD2
