/*
 * Keeps one imaging control and one work name for the whole process in function-local statics,
 * made on first use. A pointer from GetLeadControl is valid only until UnloadLeadForm; the next
 * call then makes a new control.
 */
#include "datacheck/engine/mdlMain.h"

#include "datacheck/engine/ImageControl.h"

#include <QCoreApplication>

#include <memory>

namespace DvDCD2::mdlMain {

namespace {
std::unique_ptr<ImageControl>& LeadForm() {
    static std::unique_ptr<ImageControl> control;
    return control;
}
QString& WorkName() {
    static QString name;
    return name;
}
}  // namespace

ImageControl* GetLeadControl() {
    if (!LeadForm())
        LeadForm() = std::make_unique<ImageControl>();
    return LeadForm().get();
}

void UnloadLeadForm() { LeadForm().reset(); }

void ClearBit(qint32& value, qint32 bits) {
    if (value & bits)
        value &= ~bits;
}

QString ReportWorkName() { return WorkName(); }

void SetReportWorkName(const QString& name) { WorkName() = name; }

}  // namespace DvDCD2::mdlMain
