#pragma once
// Checker of the survey file of the March 2003 survey guideline (code 1), also used for survey codes it does not know.
#include "datacheck/doccheck/SurveyChecker.h"

namespace DvDCD2 {

class CCheckXMLSURVEY_01 : public SurveyChecker {
public:
    CCheckXMLSURVEY_01() : SurveyChecker(false) {}
};

}  // namespace DvDCD2
