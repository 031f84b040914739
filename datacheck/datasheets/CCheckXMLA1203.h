#pragma once
// The data sheet of JIS A 1203, 土の含水比試験 and 電子レンジを用いた土の含水試験 (test codes A1203 and B0122): data-sheet kind 1, findings
// under ErrTagID 95. Its test-information section holds any number of samples (サンプル) and the mean water content 平均値w; top-level names match with folded case.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLA1203 : public CCheckXMLDataSheet {
public:
    CCheckXMLA1203();
    const SheetTree::Node& TestInfoTree() const override;

protected:
    // Every flag falls back to off, the mean water content's included.
    QVector<qint32> Fallbacks() const override;
};

}  // namespace DvDCD2
