#include "datacheck/engine/mdlMain.h"

#include "datacheck/engine/frmLEAD.h"

#include <QCoreApplication>

#include <memory>

namespace DvDCD2::mdlMain {

namespace {
std::unique_ptr<frmLEAD>& LeadForm() {
    static std::unique_ptr<frmLEAD> form;
    return form;
}
QString& WorkName() {
    static QString name;
    return name;
}
}  // namespace

ImageControl* GetLeadControl() {
    if (!LeadForm()) {
        LeadForm() = std::make_unique<frmLEAD>();
        // The hidden window must go before the application object does.
        static bool registered = false;
        if (!registered) {
            qAddPostRoutine(&UnloadLeadForm);
            registered = true;
        }
    }
    return &LeadForm()->LEAD1;
}

void UnloadLeadForm() { LeadForm().reset(); }

void ClearBit(qint32& value, qint32 bits) {
    if (value & bits)
        value &= ~bits;
}

QString ReportWorkName() { return WorkName(); }

void SetReportWorkName(const QString& name) { WorkName() = name; }

}  // namespace DvDCD2::mdlMain
