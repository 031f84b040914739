#pragma once
// The data sheet of JGS 0530, 粗粒土の三軸試験の供試体作成・設置: data-sheet kind 24, findings under ErrTagID 118. Its test-information
// section holds two single items, the sample, the compaction, the classified sample and any number of specimens. Its
// walk requires nothing when the settings hold no value, whatever the guideline says, and a missing top-level member
// does not set the test-information mark.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLB0530 : public CCheckXMLDataSheet {
public:
    CCheckXMLB0530();
    const SheetTree::Node& TestInfoTree() const override;

protected:
    QVector<qint32> Fallbacks() const override;
};

}  // namespace DvDCD2
