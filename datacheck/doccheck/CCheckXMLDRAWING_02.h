#pragma once
// Checker of the drawing file of the 2003 editions (codes 2 and 3), also used for drawing codes it does not know.
#include "datacheck/doccheck/DrawingChecker.h"

namespace DvDCD2 {

class CCheckXMLDRAWING_02 : public DrawingChecker {
public:
    CCheckXMLDRAWING_02() : DrawingChecker(false) {}
};

}  // namespace DvDCD2
