#pragma once
// Library-wide pieces: the shared imaging control, the bit clearing after a character check, and
// the work name that the index checkers fill and the report tree shows as its root.
#include <QString>

namespace DvDCD2 {

class ImageControl;

namespace mdlMain {

// The shared imaging control, made on the first call.
ImageControl* GetLeadControl();
// Drops the shared imaging control (the end of the library or of its entry object).
void UnloadLeadForm();
// Clears bits in value when any of them is set.
void ClearBit(qint32& value, qint32 bits);

// The work name read from the index file ("" before a check has found one).
QString ReportWorkName();
void SetReportWorkName(const QString& name);
// The same text under the name the document checkers know it by.
inline QString CheckedWorkTitle() { return ReportWorkName(); }
inline void SetCheckedWorkTitle(const QString& name) { SetReportWorkName(name); }

}  // namespace mdlMain

}  // namespace DvDCD2
