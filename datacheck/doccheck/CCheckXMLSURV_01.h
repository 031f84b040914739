#pragma once
// Checker of the survey-result files of the March 2003 survey guideline (code 1), also used for survey codes it does not know.
#include "datacheck/doccheck/SurvChecker.h"

namespace DvDCD2 {

class CCheckXMLSURV_01 : public SurvChecker {
public:
    CCheckXMLSURV_01() : SurvChecker(false) {}
};

}  // namespace DvDCD2
