#include "checker/mdlXMLCheckSetting.h"

#include "checker/basRegCtrl.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"

#include <QHash>

#include <cmath>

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

QString SlotKey(Group group, qint32 dataSheetKind) {
    return QString::number(static_cast<int>(group)) + QLatin1Char('/') +
           (group == Group::DataSheet ? QString::number(dataSheetKind) : QString());
}

// A group with two editions has one array, sized for the longer list.
int SlotCount(Group group, qint32 dataSheetKind) {
    switch (group) {
    case Group::IndexD: return 33;
    case Group::Report: return 17;
    case Group::Drawing: return 32;
    case Group::Survey: return 30;
    case Group::Surv: return 20;
    case Group::DataSheet: return GroupValues(group, dataSheetKind).size();
    default: return GroupValues(group).size();
    }
}

QVector<qint32>& SlotsOf(QHash<QString, QVector<qint32>>& table, Group group, qint32 dataSheetKind) {
    QVector<qint32>& slotArray = table[SlotKey(group, dataSheetKind)];
    const int size = SlotCount(group, dataSheetKind);
    if (slotArray.size() < size)
        slotArray.resize(size);
    return slotArray;
}

QHash<QString, QVector<qint32>>& Profile() {
    static QHash<QString, QVector<qint32>> slotArray;
    return slotArray;
}

QHash<QString, QVector<qint32>>& PhotoBackup() {
    static QHash<QString, QVector<qint32>> slotArray;
    return slotArray;
}

// A stored text as a 32-bit number, a fraction rounded half to even; false when it is no number or
// out of range.
bool ToLong(const QString& stored, qint32* out) {
    const QString text = stored.trimmed();
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok) {
        if (whole < INT32_MIN || whole > INT32_MAX)
            return false;
        *out = static_cast<qint32>(whole);
        return true;
    }
    const double real = text.toDouble(&ok);
    if (!ok || !std::isfinite(real))
        return false;
    const double rounded = std::nearbyint(real);  // the default rounding mode: halves to even
    if (rounded < INT32_MIN || rounded > INT32_MAX)
        return false;
    *out = static_cast<qint32>(rounded);
    return true;
}

bool ValidSheetKind(Group group, qint32 code) { return group != Group::DataSheet || (code >= 0 && code <= 32); }

void ReadInto(QVector<qint32>& slotArray, const QString& section, const QList<ProfileValue>& values) {
    for (int i = 0; i < values.size() && i < slotArray.size(); ++i) {
        qint32 number = 0;
        if (ToLong(basRegCtrl::Read(section, values[i].Name, QString::number(values[i].Default)), &number))
            slotArray[i] = number;
    }
}

}  // namespace

QList<ProfileValue> GroupValues(Group group, qint32 code) {
    switch (group) {
    case Group::IndexD: return FromSet(lib::IndexDSet(code));
    case Group::Report: return FromSet(lib::ReportSet(code));
    case Group::Drawing: return FromSet(lib::DrawingSet(code));
    case Group::Photo: return FromSet(lib::PhotoSet());
    case Group::Survey: return FromSet(lib::SurveySet(code));
    case Group::Surv: return FromSet(lib::SurvSet(code));
    case Group::Boring: return FromSet(lib::BoringSet());
    case Group::BedHyoudai: return FromSet(lib::BedHyoudaiSet());
    case Group::BedCore: return FromSet(lib::BedCoreSet());
    case Group::CorePic: return FromSet(lib::CorePicSet());
    case Group::GrndTst: return FromSet(lib::GrndTstSet());
    case Group::StList: return FromSet(lib::StListSet());
    case Group::DataSheet: return FromSet(lib::DataSheetSet(code));
    case Group::Ind: return FromSet(lib::IndSet());
    case Group::Grp: return FromSet(lib::GrpSet());
    case Group::OthrFls: return FromSet(lib::OthrFlsSet());
    }
    return {};
}

QString EditionSubkey(Group group, qint32 code) {
    switch (group) {
    case Group::IndexD: return (code == 4 || code == 5) ? QStringLiteral("INDEX_D03") : QStringLiteral("INDEX_D02");
    case Group::Report: return (code == 4 || code == 5) ? QStringLiteral("REPORT03") : QStringLiteral("REPORT02");
    case Group::Drawing: return (code == 5 || code == 6) ? QStringLiteral("DRAWING03") : QStringLiteral("DRAWING02");
    case Group::Photo: return (code == 5 || code == 9) ? QStringLiteral("PHOTO03") : QStringLiteral("PHOTO02");
    case Group::Survey: return (code == 2 || code == 3) ? QStringLiteral("SURVEY02") : QStringLiteral("SURVEY01");
    case Group::Surv: return (code == 2 || code == 3) ? QStringLiteral("SURV02") : QStringLiteral("SURV01");
    default: return QString();
    }
}

QString ProfileSectionOf(Group group, qint32 code) {
    const QString subkey = EditionSubkey(group, code);
    return subkey.isEmpty() ? kProfileSection : kProfileSection + QLatin1Char('\\') + subkey;
}

QString LibrarySectionOf(Group group, qint32 code) {
    const QString subkey = EditionSubkey(group, code);
    return subkey.isEmpty() ? kLibrarySection : kLibrarySection + QLatin1Char('\\') + subkey;
}

QVector<qint32> ProfileSlots(Group group, qint32 dataSheetKind) {
    if (!ValidSheetKind(group, dataSheetKind))
        return {};
    return SlotsOf(Profile(), group, dataSheetKind);
}

QVector<qint32> PhotoBackupSlots() { return SlotsOf(PhotoBackup(), Group::Photo, 0); }

void ReadWizardSetting(Group group, qint32 code) {
    if (!ValidSheetKind(group, code))
        return;
    ReadInto(SlotsOf(Profile(), group, code), ProfileSectionOf(group, code), GroupValues(group, code));
}

void ApplyWizardSetting(Group group, qint32 code) {
    if (!ValidSheetKind(group, code))
        return;
    const QString section = LibrarySectionOf(group, code);
    const QList<ProfileValue> values = GroupValues(group, code);
    const QVector<qint32>& slotArray = SlotsOf(Profile(), group, code);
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
    QVector<qint32>& slotArray = SlotsOf(PhotoBackup(), Group::Photo, 0);
    const QString section = LibrarySectionOf(Group::Photo, code);
    const QList<ProfileValue> values = GroupValues(Group::Photo, code);
    for (int i = 0; i < values.size() && i < slotArray.size(); ++i) {
        qint32 number = 0;
        const QString stored = basRegCtrl::Read(section, values[i].Name, QString::number(values[i].Default));
        if (ToLong(stored, &number))
            slotArray[i] = number;
    }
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
