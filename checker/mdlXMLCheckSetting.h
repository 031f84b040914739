#pragma once
// The wizard check profile: the checker's own check settings under "xmlckwd", with the same value
// names and defaults as the check library's settings under "xmlchkd". For one check, the profile of
// each kind the user checks by its own settings is read into the module's slots and laid over the
// library's settings in memory (the library's profile layer); the stored "xmlchkd" values are never
// written, and clearing the layer ends the swap.
#include "datacheck/engine/SettingKinds.h"

#include <QList>
#include <QString>
#include <QVector>

namespace quelck3::mdlXMLCheckSetting {

inline const QString kProfileSection = QStringLiteral("xmlckwd");
inline const QString kLibrarySection = QStringLiteral("xmlchkd");

// The sixteen groups of the profile: the library's kinds.
using Group = DvDCD2::mdlXMLCheckSetting::Kind;

struct ProfileValue {
    QString Name;
    qint32 Default = 0;
};

// The group's values for the code (edition code, or sheet kind for the data sheets), in walk order.
QList<ProfileValue> GroupValues(Group group, qint32 code = 0);
// The edition sub-key the code selects ("INDEX_D03", ...; "" for groups kept directly in the section).
QString EditionSubkey(Group group, qint32 code = 0);
// "xmlckwd" or "xmlchkd" with the edition sub-key.
QString ProfileSectionOf(Group group, qint32 code = 0);
QString LibrarySectionOf(Group group, qint32 code = 0);
// The profile slots of a group (of a sheet kind for the data sheets).
QVector<qint32> ProfileSlots(Group group, qint32 dataSheetKind = 0);
// The PHOTO backup slots.
QVector<qint32> PhotoBackupSlots();

// Reading one group's profile into its slots / laying the slots over the library's settings.
void ReadWizardSetting(Group group, qint32 code = 0);
void ApplyWizardSetting(Group group, qint32 code = 0);

void ReadWizardIndexDSetting(qint32 standardTypeIndexD);
void ApplyWizardIndexDSetting(qint32 standardTypeIndexD);
void ReadWizardReportSetting(qint32 standardTypeIndexD);
void ApplyWizardReportSetting(qint32 standardTypeIndexD);
void ReadWizardDrawingSetting(qint32 standardTypeDrawing);
void ApplyWizardDrawingSetting(qint32 standardTypeDrawing);
void ReadWizardPhotoSetting(qint32 standardTypePhoto);
void ApplyWizardPhotoSetting(qint32 standardTypePhoto);
void ReadWizardSurveySetting(qint32 standardTypeSurvey);
void ApplyWizardSurveySetting(qint32 standardTypeSurvey);
void ReadWizardSurvSetting(qint32 standardTypeSurvey);
void ApplyWizardSurvSetting(qint32 standardTypeSurvey);
void ReadWizardBoringSetting();
void ApplyWizardBoringSetting();
void ReadWizardBedHyoudaiSetting();
void ApplyWizardBedHyoudaiSetting();
void ReadWizardBedCoreSetting();
void ApplyWizardBedCoreSetting();
void ReadWizardCorePicSetting();
void ApplyWizardCorePicSetting();
void ReadWizardGrndTstSetting();
void ApplyWizardGrndTstSetting();
void ReadWizardStListSetting();
void ApplyWizardStListSetting();
void ReadWizardDataSheetSetting(qint32 dataSheetKind);
void ApplyWizardDataSheetSetting(qint32 dataSheetKind);
void ReadWizardIndSetting();
void ApplyWizardIndSetting();
void ReadWizardGrpSetting();
void ApplyWizardGrpSetting();
void ReadWizardOthrFlsSetting();
void ApplyWizardOthrFlsSetting();

// The checker's save of the library's PHOTO values of an edition into the backup slots, and the
// end of the swap of that group: what was laid over the edition's section is taken away again.
void BackupPhotoEditionSetting(qint32 standardTypePhoto);
void RestorePhotoEditionSetting(qint32 standardTypePhoto);

// Lays one value over the library's settings ("xmlchkd" or one of its sub-keys) for the check.
void LayOverLibrary(const QString& librarySection, const QString& valueName, const QString& value);
// Takes everything laid over the library's settings away.
void ClearLibraryLayer();

}  // namespace quelck3::mdlXMLCheckSetting
