#pragma once
// The data sheet of JGS 0051, 地盤材料の工学的分類: data-sheet kind 15, findings under ErrTagID 109. Its test-information section
// holds the grading (粒度), the consistency (コンシステンシー特性), the classification (分類) and the name of the graph image, an
// item of its own.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLB0051 : public CCheckXMLDataSheet {
public:
    CCheckXMLB0051();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
