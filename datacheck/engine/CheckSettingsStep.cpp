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

// Backs up the stored values of a kind and lays the guideline's over them.
void Lay(int kind, const CheckSettingsStep::Editions& e) {
    switch (kind) {
    case 0:
        BackupIndexDSetting(e.IndexD);
        WriteDefaultIndexDSetting(e.IndexD);
        break;
    case 1:
        BackupReportSetting(e.IndexD);
        WriteDefaultReportSetting(e.IndexD);
        break;
    case 2:
        BackupDrawingSetting(e.Drawing);
        WriteDefaultDrawingSetting(e.Drawing);
        break;
    case 3:
        BackupPhotoSetting();
        WriteDefaultPhotoSetting(kGuidelineKojiNumberType);
        break;
    case 4:
        BackupSurveySetting(e.Survey);
        WriteDefaultSurveySetting(e.Survey);
        break;
    case 5:
        BackupSurvSetting(e.Survey);
        WriteDefaultSurvSetting(e.Survey);
        break;
    // The geology and data-sheet kinds, some 2,000 values that only a medium with such files reads:
    // each is laid when first read.
    case 6: LayWhenRead(mdlXMLCheckSetting::Kind::Boring); break;
    case 7:
        LayWhenRead(mdlXMLCheckSetting::Kind::BedHyoudai);
        LayWhenRead(mdlXMLCheckSetting::Kind::BedCore);
        break;
    case 8: LayWhenRead(mdlXMLCheckSetting::Kind::CorePic); break;
    case 9: LayWhenRead(mdlXMLCheckSetting::Kind::GrndTst); break;
    case 10: LayWhenRead(mdlXMLCheckSetting::Kind::StList); break;
    case 11: LayWhenRead(mdlXMLCheckSetting::Kind::OthrFls); break;
    case 12: LayWhenRead(mdlXMLCheckSetting::Kind::DataSheet); break;
    case 13: LayWhenRead(mdlXMLCheckSetting::Kind::Ind); break;
    case 14: LayWhenRead(mdlXMLCheckSetting::Kind::Grp); break;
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

void CheckSettingsStep::Open(const std::function<void(int kind)>& beforeKind) {
    for (int kind = 0; kind < kKinds; ++kind) {
        if (beforeKind)
            beforeKind(kind);
        if (m_follow[kind] && !m_opened[kind]) {
            m_opened[kind] = true;
            Lay(kind, m_editions);
        }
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
