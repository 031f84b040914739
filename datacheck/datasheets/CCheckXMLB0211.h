#pragma once
// The data sheet of JGS 0211, 土懸濁液のpH試験、土懸濁液の電気伝導率試験: data-sheet kind 11, findings under ErrTagID 105. B0212 shares it.
// Its test-information section holds any number of standard solutions, samples and water contents and three single
// means.
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

namespace DvDCD2 {

class CCheckXMLB0211 : public CCheckXMLDataSheet {
public:
    CCheckXMLB0211();
    const SheetTree::Node& TestInfoTree() const override;
};

}  // namespace DvDCD2
