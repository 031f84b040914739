#include "datacheck/engine/CheckSettingsStep.h"

#include "datacheck/engine/mdlXMLCheckSetting.h"
#include "platform/base/VbVal.h"

namespace DvDCD2 {

using namespace mdlXMLCheckSetting;

const char* const CheckSettingsStep::kSwitches[kKinds] = {
    "IDDataCheck", "REDataCheck", "DRDataCheck",        "PHDataCheck",  "SVDataCheck",
    "SSDataCheck", "BODataCheck", "BEDataCheck",        "CPDataCheck",  "TEDataCheck",
    "STDataCheck", "BTDataCheck", "DATASHEETDataCheck", "INDDataCheck", "GRPDataCheck",
};

namespace {

// The photo set's koji number type while a check follows the guideline.
constexpr qint32 kGuidelineKojiNumberType = 3;
// The data-sheet kinds, 0 to this.
constexpr qint32 kLastDataSheetKind = 32;

// Lays the guideline's values of a kind over the stored ones. They are laid in memory only and the
// stored values stay as they are, so none is backed up first (reading them back cost the check's
// start about half a millisecond).
void Lay(int kind, const CheckSettingsStep::Editions& e) {
    switch (kind) {
    case 0: WriteDefaultIndexDSetting(e.IndexD); break;
    case 1: WriteDefaultReportSetting(e.IndexD); break;
    case 2: WriteDefaultDrawingSetting(e.Drawing); break;
    case 3: WriteDefaultPhotoSetting(kGuidelineKojiNumberType); break;
    case 4: WriteDefaultSurveySetting(e.Survey); break;
    case 5: WriteDefaultSurvSetting(e.Survey); break;
    case 6: WriteDefaultBoringSetting(); break;
    case 7:
        WriteDefaultBedHyoudaiSetting();
        WriteDefaultBedCoreSetting();
        break;
    case 8: WriteDefaultCorePicSetting(); break;
    case 9: WriteDefaultGrndTstSetting(); break;
    case 10: WriteDefaultStListSetting(); break;
    case 11: WriteDefaultOthrFlsSetting(); break;
    case 12:
        for (qint32 sheet = 0; sheet <= kLastDataSheetKind; ++sheet)
            WriteDefaultDataSheetSetting(sheet);
        break;
    case 13: WriteDefaultIndSetting(); break;
    case 14: WriteDefaultGrpSetting(); break;
    }
}

}  // namespace

CheckSettingsStep::CheckSettingsStep(const Editions& editions) : m_editions(editions) {
    for (int kind = 0; kind < kKinds; ++kind) {
        const QVariant stored = GetCheckSetting(kSection, SwitchName(kind), 1);
        m_follow[kind] = VbVal::Val(stored.toString()) != 0;
    }
}

CheckSettingsStep::~CheckSettingsStep() { Close(); }

void CheckSettingsStep::Open(const std::function<void(int kind)>& beforeKind, Geology geology) {
    for (int kind = 0; kind < kKinds; ++kind) {
        if (beforeKind)
            beforeKind(kind);
        if (kind < kFirstGeologyKind || geology == Geology::AtOpen)
            LayKind(kind);
    }
}

void CheckSettingsStep::LayGeology() {
    for (int kind = kFirstGeologyKind; kind < kKinds; ++kind)
        LayKind(kind);
}

void CheckSettingsStep::LayKind(int kind) {
    if (m_follow[kind] && !m_opened[kind]) {
        m_opened[kind] = true;
        Lay(kind, m_editions);
    }
}

void CheckSettingsStep::Close() {
    // Every laid value lives in the overlay alone, so clearing it takes them all away at once
    // (value by value it took a check about a millisecond).
    for (int kind = 0; kind < kKinds; ++kind)
        m_opened[kind] = false;
    ClearOverlay();
}

}  // namespace DvDCD2
