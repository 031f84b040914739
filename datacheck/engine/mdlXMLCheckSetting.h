#pragma once
// The check settings store: which elements each checker treats as required and which extra checks
// it runs, per file kind and edition, kept under the "xmlchkd" key of the settings and its
// edition sub-keys.
//
// A data check runs some kinds "by the guideline": their standard values are put in place for the
// length of the run. They are laid over the stored settings in memory only (the overlay below), so
// the user's stored values are never written by a check and a crash in the middle loses nothing.
// Checkers therefore read their settings through GetCheckSetting, which sees the overlay first.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

namespace DvDCD2::mdlXMLCheckSetting {

// The sections (registry sub-keys below the application key).
inline const QString kSection = QStringLiteral("xmlchkd");
QString IndexDSection(qint32 standardTypeIndexD);    // INDEX_D03 for 4 and 5, else INDEX_D02
QString ReportSection(qint32 standardTypeIndexD);    // REPORT03 for 4 and 5, else REPORT02
QString DrawingSection(qint32 standardTypeDrawing);  // DRAWING03 for 5 and 6, else DRAWING02
QString SurveySection(qint32 standardTypeSurvey);    // SURVEY02 for 2 and 3, else SURVEY01
QString SurvSection(qint32 standardTypeSurvey);      // SURV02 for 2 and 3, else SURV01
QString PhotoSection(qint32 standardTypePhoto);      // PHOTO03 for 5 and 9, else PHOTO02

// One value of a set: its name, what a back-up takes when it is missing, and what the guideline
// asks for. A content check follows AllFileCheck instead of a constant; a value that is not
// written keeps the user's choice during a run.
struct SettingValue {
    QString Name;
    qint32 ReadDefault = 0;
    qint32 Standard = 0;
    bool FollowsAllFileCheck = false;
    bool Written = true;
};
using ValueSet = QList<SettingValue>;

// The value sets, in set order.
ValueSet IndexDSet(qint32 standardTypeIndexD);
ValueSet ReportSet(qint32 standardTypeIndexD);
ValueSet DrawingSet(qint32 standardTypeDrawing);
ValueSet PhotoSet(qint32 kojiNumberType = 3);
ValueSet SurveySet(qint32 standardTypeSurvey);
ValueSet SurvSet(qint32 standardTypeSurvey);
ValueSet BoringSet();
ValueSet BedHyoudaiSet();
ValueSet BedCoreSet();
ValueSet CorePicSet();
ValueSet GrndTstSet();
ValueSet StListSet();
ValueSet OthrFlsSet();
ValueSet DataSheetSet(qint32 dataSheetKind);  // empty outside 0 to 32
QString DataSheetCode(qint32 dataSheetKind);  // "A1202" ... ; empty outside 0 to 32
ValueSet IndSet();
ValueSet GrpSet();

// Reading a check setting as a checker sees it: the overlaid standard value during a run by the
// guideline, else the stored value, else the default.
QVariant GetCheckSetting(const QString& section, const QString& valueName, const QVariant& defaultValue);
// The same, as the leading number of the text (a text without a number counts as 0).
qint32 GetCheckLong(const QString& section, const QString& valueName, qint32 defaultValue);

// The overlay of the running check.
bool HasOverlay(const QString& section, const QString& valueName);
void ClearOverlay();
int OverlayCount();

// The profile layer: values a caller lays over the stored settings for one check (the standalone
// checker's method choices and its own profile). GetCheckSetting sees it after the overlay and
// before the stored values; it is never written to the store and stays until it is cleared.
void SetProfileValue(const QString& section, const QString& valueName, const QString& value);
bool HasProfileValue(const QString& section, const QString& valueName);
void RemoveProfileValue(const QString& section, const QString& valueName);
void ClearProfile();
int ProfileCount();

// The back-up array of a kind (tests and the settings dialogs look at it).
enum class Kind {
    IndexD,
    Report,
    Drawing,
    Photo,
    Survey,
    Surv,
    Boring,
    BedHyoudai,
    BedCore,
    CorePic,
    GrndTst,
    StList,
    OthrFls,
    DataSheet,
    Ind,
    Grp
};
QVector<qint32> BackupArray(Kind kind, qint32 dataSheetKind = 0);

// The routines of the bracket. Back up copies the stored values into the kind's array; write
// lays the standard values over them for the run; restore takes the standard values away again.
void BackupIndexDSetting(qint32 standardTypeIndexD);
void WriteDefaultIndexDSetting(qint32 standardTypeIndexD);
void RestoreIndexDSetting(qint32 standardTypeIndexD);
void BackupReportSetting(qint32 standardTypeIndexD);
void WriteDefaultReportSetting(qint32 standardTypeIndexD);
void RestoreReportSetting(qint32 standardTypeIndexD);
void BackupDrawingSetting(qint32 standardTypeDrawing);
void WriteDefaultDrawingSetting(qint32 standardTypeDrawing);
void RestoreDrawingSetting(qint32 standardTypeDrawing);
// The photo set reaches every place a photo checker may read it: "xmlchkd" and both edition
// sections (the edition of the medium is known only once the check has started).
void BackupPhotoSetting();
void WriteDefaultPhotoSetting(qint32 kojiNumberType);
void RestorePhotoSetting();
void BackupSurveySetting(qint32 standardTypeSurvey);
void WriteDefaultSurveySetting(qint32 standardTypeSurvey);
void RestoreSurveySetting(qint32 standardTypeSurvey);
void BackupSurvSetting(qint32 standardTypeSurvey);
void WriteDefaultSurvSetting(qint32 standardTypeSurvey);
void RestoreSurvSetting(qint32 standardTypeSurvey);
void BackupBoringSetting();
void WriteDefaultBoringSetting();
void RestoreBoringSetting();
void BackupBedHyoudaiSetting();
void WriteDefaultBedHyoudaiSetting();
void RestoreBedHyoudaiSetting();
void BackupBedCoreSetting();
void WriteDefaultBedCoreSetting();
void RestoreBedCoreSetting();
void BackupCorePicSetting();
void WriteDefaultCorePicSetting();
void RestoreCorePicSetting();
void BackupGrndTstSetting();
void WriteDefaultGrndTstSetting();
void RestoreGrndTstSetting();
void BackupStListSetting();
void WriteDefaultStListSetting();
void RestoreStListSetting();
void BackupOthrFlsSetting();
void WriteDefaultOthrFlsSetting();
void RestoreOthrFlsSetting();
void BackupDataSheetSetting(qint32 dataSheetKind);
void WriteDefaultDataSheetSetting(qint32 dataSheetKind);
void RestoreDataSheetSetting(qint32 dataSheetKind);
void BackupIndSetting();
void WriteDefaultIndSetting();
void RestoreIndSetting();
void BackupGrpSetting();
void WriteDefaultGrpSetting();
void RestoreGrpSetting();

}  // namespace DvDCD2::mdlXMLCheckSetting
