#pragma once
// Checker of the report file of the 2001 design-services edition and its 2003
// telecommunications-equipment edition, also used for index codes it does not know.
#include "datacheck/doccheck/ReportChecker.h"

namespace DvDCD2 {

class CCheckXMLREPORT_02 : public ReportChecker {
public:
    CCheckXMLREPORT_02() : ReportChecker(false) {}
};

}  // namespace DvDCD2
