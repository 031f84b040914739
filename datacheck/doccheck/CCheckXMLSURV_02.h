#pragma once
// Checker of the survey-result files of the June 2004 survey guideline (codes 2 and 3).
#include "datacheck/doccheck/SurvChecker.h"

namespace DvDCD2 {

class CCheckXMLSURV_02 : public SurvChecker {
public:
    CCheckXMLSURV_02() : SurvChecker(true) {}
};

}  // namespace DvDCD2
