#include "checker/mdlXMLCheckSetting.h"

#include "checker/basRegCtrl.h"
#include "datacheck/engine/SettingKinds.h"

namespace quelck3::mdlXMLCheckSetting {

namespace lib = DvDCD2::mdlXMLCheckSetting;

namespace {

// The library's value sets hold the same names and read defaults as the profile; they are the one
// table both walk.
QList<ProfileValue> FromSet(const lib::ValueSet& set) {
    QList<ProfileValue> values;
    values.reserve(set.size());
    for (const lib::SettingValue& v : set)
        values.append({v.Name, v.ReadDefault});
    return values;
}

// The profile's slots, and the PHOTO values of the library saved while the profile is laid over them.
struct SlotTables {
    lib::SlotTable profile;
    lib::SlotTable photoBackup;
};
SlotTables& Tables() {
    static SlotTables tables;
    return tables;
}
lib::SlotTable& Profile() { return Tables().profile; }
lib::SlotTable& PhotoBackup() { return Tables().photoBackup; }

bool ValidSheetKind(Group group, qint32 code) { return group != Group::DataSheet || (code >= 0 && code <= 32); }

// Reads the numbers a section holds for the values into the slots (a missing value gives its default).
void ReadInto(QVector<qint32>& slotArray, const QString& section, const lib::ValueSet& values) {
    lib::ReadNumbers(slotArray, values, [&section](const lib::SettingValue& v) {
        return basRegCtrl::Read(section, v.Name, QString::number(v.ReadDefault));
    });
}

}  // namespace

QList<ProfileValue> GroupValues(Group group, qint32 code) { return FromSet(lib::SetOf(group, code)); }

QString EditionSubkey(Group group, qint32 code) { return lib::SubkeyOf(group, code); }

QString ProfileSectionOf(Group group, qint32 code) { return lib::SectionOf(kProfileSection, group, code); }

QString LibrarySectionOf(Group group, qint32 code) { return lib::SectionOf(kLibrarySection, group, code); }

QVector<qint32> ProfileSlots(Group group, qint32 dataSheetKind) {
    if (!ValidSheetKind(group, dataSheetKind))
        return {};
    return Profile().Of(group, dataSheetKind);
}

QVector<qint32> PhotoBackupSlots() { return PhotoBackup().Of(Group::Photo); }

void ReadWizardSetting(Group group, qint32 code) {
    if (!ValidSheetKind(group, code))
        return;
    ReadInto(Profile().Of(group, code), ProfileSectionOf(group, code), lib::SetOf(group, code));
}

void ApplyWizardSetting(Group group, qint32 code) {
    if (!ValidSheetKind(group, code))
        return;
    const QString section = LibrarySectionOf(group, code);
    const QList<ProfileValue> values = GroupValues(group, code);
    const QVector<qint32>& slotArray = Profile().Of(group, code);
    for (int i = 0; i < values.size() && i < slotArray.size(); ++i)
        LayOverLibrary(section, values[i].Name, QString::number(slotArray[i]));
    if (group == Group::Survey)
        LayOverLibrary(section, QStringLiteral("SVRankLevel"), QStringLiteral("0"));
}

void ReadWizardIndexDSetting(qint32 code) { ReadWizardSetting(Group::IndexD, code); }
void ApplyWizardIndexDSetting(qint32 code) { ApplyWizardSetting(Group::IndexD, code); }
void ReadWizardReportSetting(qint32 code) { ReadWizardSetting(Group::Report, code); }
void ApplyWizardReportSetting(qint32 code) { ApplyWizardSetting(Group::Report, code); }
void ReadWizardDrawingSetting(qint32 code) { ReadWizardSetting(Group::Drawing, code); }
void ApplyWizardDrawingSetting(qint32 code) { ApplyWizardSetting(Group::Drawing, code); }
void ReadWizardPhotoSetting(qint32 code) { ReadWizardSetting(Group::Photo, code); }
void ApplyWizardPhotoSetting(qint32 code) { ApplyWizardSetting(Group::Photo, code); }
void ReadWizardSurveySetting(qint32 code) { ReadWizardSetting(Group::Survey, code); }
void ApplyWizardSurveySetting(qint32 code) { ApplyWizardSetting(Group::Survey, code); }
void ReadWizardSurvSetting(qint32 code) { ReadWizardSetting(Group::Surv, code); }
void ApplyWizardSurvSetting(qint32 code) { ApplyWizardSetting(Group::Surv, code); }
void ReadWizardBoringSetting() { ReadWizardSetting(Group::Boring); }
void ApplyWizardBoringSetting() { ApplyWizardSetting(Group::Boring); }
void ReadWizardBedHyoudaiSetting() { ReadWizardSetting(Group::BedHyoudai); }
void ApplyWizardBedHyoudaiSetting() { ApplyWizardSetting(Group::BedHyoudai); }
void ReadWizardBedCoreSetting() { ReadWizardSetting(Group::BedCore); }
void ApplyWizardBedCoreSetting() { ApplyWizardSetting(Group::BedCore); }
void ReadWizardCorePicSetting() { ReadWizardSetting(Group::CorePic); }
void ApplyWizardCorePicSetting() { ApplyWizardSetting(Group::CorePic); }
void ReadWizardGrndTstSetting() { ReadWizardSetting(Group::GrndTst); }
void ApplyWizardGrndTstSetting() { ApplyWizardSetting(Group::GrndTst); }
void ReadWizardStListSetting() { ReadWizardSetting(Group::StList); }
void ApplyWizardStListSetting() { ApplyWizardSetting(Group::StList); }
void ReadWizardDataSheetSetting(qint32 kind) { ReadWizardSetting(Group::DataSheet, kind); }
void ApplyWizardDataSheetSetting(qint32 kind) { ApplyWizardSetting(Group::DataSheet, kind); }
void ReadWizardIndSetting() { ReadWizardSetting(Group::Ind); }
void ApplyWizardIndSetting() { ApplyWizardSetting(Group::Ind); }
void ReadWizardGrpSetting() { ReadWizardSetting(Group::Grp); }
void ApplyWizardGrpSetting() { ApplyWizardSetting(Group::Grp); }
void ReadWizardOthrFlsSetting() { ReadWizardSetting(Group::OthrFls); }
void ApplyWizardOthrFlsSetting() { ApplyWizardSetting(Group::OthrFls); }

void BackupPhotoEditionSetting(qint32 code) {
    // The stored values of the edition, as the library keeps them.
    ReadInto(PhotoBackup().Of(Group::Photo), LibrarySectionOf(Group::Photo, code), lib::SetOf(Group::Photo, code));
}

void RestorePhotoEditionSetting(qint32 code) {
    const QString section = LibrarySectionOf(Group::Photo, code);
    for (const ProfileValue& v : GroupValues(Group::Photo, code))
        lib::RemoveProfileValue(section, v.Name);
}

void LayOverLibrary(const QString& librarySection, const QString& valueName, const QString& value) {
    lib::SetProfileValue(librarySection, valueName, value);
}

void ClearLibraryLayer() { lib::ClearProfile(); }

}  // namespace quelck3::mdlXMLCheckSetting
