#pragma once
// Checker of the survey file of the June 2004 survey guideline (codes 2 and 3).
#include "datacheck/doccheck/SurveyChecker.h"

namespace DvDCD2 {

class CCheckXMLSURVEY_02 : public SurveyChecker {
public:
    CCheckXMLSURVEY_02() : SurveyChecker(true) {}
};

}  // namespace DvDCD2
