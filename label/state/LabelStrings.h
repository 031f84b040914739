#pragma once
// The label library's string table (strings/DvLBL2 of the program folder).
#include "common/StringTable.h"

namespace DvLBL2::LabelStrings {

inline QString Text(long number) { return StringTable::Text(QStringLiteral("DvLBL2"), number); }

}  // namespace DvLBL2::LabelStrings
