#pragma once
// Checker of the drawing file of the 2004 editions (codes 5 and 6).
#include "datacheck/doccheck/DrawingChecker.h"

namespace DvDCD2 {

class CCheckXMLDRAWING_03 : public DrawingChecker {
public:
    CCheckXMLDRAWING_03() : DrawingChecker(true) {}
};

}  // namespace DvDCD2
