#pragma once
// The error convention of the drawing wrappers. A member named after a platform routine that finds
// no handle raises 30001, one whose routine fails raises 30000; members with descriptive names call
// them and absorb the error. Codes from 30000 are raised as 0x80040000 + code with a description of
// their own; lower codes as the run time's own errors. "Raising" sets the pending-error record.
#include <QString>

namespace DvLBL2::dwErrors {

enum Code : int {
    kApiResult = 30000,
    kUninitialized = 30001,
    kDcUnavailable = 30002,
    kIsMetafile = 30003,
    kNotMetafile = 30004,
    kNo16Bit = 30005,
    kInvalidParameter = 30006,
    kCountMismatch = 30007,
};
constexpr long kInvalidCall = 5;
constexpr long kInvalidProperty = 380;

void RaiseError(int code, const QString& source);
// The description of a wrapper code; empty for other codes from 30000 up and for lower codes.
QString GetErrorDesc(int code);
// The number a code is raised as.
long NumberOf(int code);

}  // namespace DvLBL2::dwErrors
