#pragma once
// Checker of the report file of the 2004 editions.
#include "datacheck/doccheck/ReportChecker.h"

namespace DvDCD2 {

class CCheckXMLREPORT_03 : public ReportChecker {
public:
    CCheckXMLREPORT_03() : ReportChecker(true) {}
};

}  // namespace DvDCD2
