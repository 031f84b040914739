#pragma once
// The element names of the survey and survey-result files, read from the library's string table by
// edition (the 2004 names for survey codes 2 and 3, the 2003 names for any other code).
#include <QString>

namespace DvXMLD2::SurveyNames {

enum Key : int {
    kBase = 1,
    kStandard,
    kSupportNo,
    kSpecName,
    kKitenFolder,
    kSuijunFolder,
    kChikeiFolder,
    kRosenFolder,
    kKasenFolder,
    kYouchiFolder,
    kDocFolder,
    kSoftware,
    kPlace,
    kPlaceNo,
    kPlaceName,
    kArea,
    kPlaceDW,
    kPlaceDE,
    kPlaceDN,
    kPlaceDS,
    kPlaceF,
    kPlaceFW,
    kPlaceFE,
    kPlaceFN,
    kPlaceFS,
    kSurvey,
    kClass,
    kClassS,
    kRecordPath,
    kResultPath,
    kOtherPath,
    kSurveyPlaceNo,
    kGradeSection,
    kGrade,
    kMapLevel,
    kPicType,
    kResolution,
    kADClass,
    kNMClass,
    kAreaSize,
    kDistance,
    kPoints,
    kModels,
    kOther,
    kCompNote,
    kReserve,
    kResult = 50,
    kClassPath,
    kResultClassPath,
    kClassSPath,
    kResultName,
    kFileType,
    kFormat,
    kResultSoftware,
    kResultSoftwareName,
    kResultSoftwareVersion,
    kResultSoftMakerName,
    kResultSoftMakerAddr,
    kResultSoftMakerTag,
    kResultFile,
    kResultFileName,
    kResultFileSubTitle,
};

// The names of one edition.
class Names {
public:
    void Load(qint32 surveyCode);
    QString operator[](Key key) const;

private:
    int m_base = -1;  // -1: not loaded, every name empty
};

}  // namespace DvXMLD2::SurveyNames
