#pragma once
// The categories of the findings (ErrTagID): every checker files a finding under one, and the report
// window hangs one tree node on each. The numbers are stored in saved reports and findings files, so
// they never change. Each file kind has a "general" category (1 to 5, 12 to 17) and its sections
// (18 to 93); the data sheets have one category per sheet kind, 94 + kind.
#include <QtGlobal>

namespace DvDCD2::CheckErrTag {

// The index file (INDEX_D.XML).
constexpr qint32 IndexGeneral = 1;
constexpr qint32 IndexBase = 18;
constexpr qint32 IndexSoftware = 19;
constexpr qint32 IndexWorkTitle = 20;
constexpr qint32 IndexPlace = 21;
constexpr qint32 IndexFacility = 22;
constexpr qint32 IndexOrderer = 23;
constexpr qint32 IndexContractor = 24;
constexpr qint32 IndexWork = 25;
constexpr qint32 IndexReserve = 26;
constexpr qint32 IndexMakerTag = 27;

// The report management file (REPORT.XML).
constexpr qint32 ReportGeneral = 2;
constexpr qint32 ReportSoftware = 28;
constexpr qint32 ReportFile = 29;
constexpr qint32 ReportMakerTag = 30;

// The drawing management file (DRAWING.XML).
constexpr qint32 DrawingGeneral = 3;
constexpr qint32 DrawingCommon = 31;
constexpr qint32 DrawingSoftware = 32;
constexpr qint32 DrawingFile = 33;
constexpr qint32 DrawingMakerTag = 34;

// The photo management file (PHOTO.XML).
constexpr qint32 PhotoGeneral = 4;
constexpr qint32 PhotoBase = 35;
constexpr qint32 PhotoSoftware = 36;
constexpr qint32 PhotoWork = 37;
constexpr qint32 PhotoFile = 38;
constexpr qint32 PhotoMakerTag = 39;

// The survey management file (SURVEY.XML) and its document folder.
constexpr qint32 SurveyGeneral = 5;
constexpr qint32 SurveyBase = 40;
constexpr qint32 SurveySoftware = 41;
constexpr qint32 SurveyPlace = 42;
constexpr qint32 SurveyInfo = 43;
constexpr qint32 SurveyOther = 44;
constexpr qint32 SurveyMakerTag = 45;
constexpr qint32 SurveyDocuments = 12;

// The six survey-result files, kind k = 6 (基準点測量) to 11 (用地測量): their general category is k
// itself, their four sections follow from 46 on, four per kind.
constexpr qint32 SurveyResultFirstKind = 6;
constexpr qint32 SurveyResultLastKind = 11;
constexpr qint32 SurveyResultSoftware(qint32 kind) { return 46 + 4 * (kind - 6); }
constexpr qint32 SurveyResultInfo(qint32 kind) { return 47 + 4 * (kind - 6); }
constexpr qint32 SurveyResultOther(qint32 kind) { return 48 + 4 * (kind - 6); }
constexpr qint32 SurveyResultMakerTag(qint32 kind) { return 49 + 4 * (kind - 6); }
constexpr qint32 SurveyResultSectionsFirst = 46;
constexpr qint32 SurveyResultSectionsLast = 69;
// The kind of a survey-result section category (46 to 69).
constexpr qint32 SurveyResultKindOf(qint32 tag) { return 6 + (tag - 46) / 4; }

// The geology management file (BORING.XML) and the boring files it lists. The "counted" categories
// are counted in the totals but have no node of their own.
constexpr qint32 BoringGeneral = 13;
constexpr qint32 BoringCounted = 70;
constexpr qint32 BoringSoftware = 71;
constexpr qint32 BoringInfo = 72;
constexpr qint32 BoringComment = 73;
constexpr qint32 BoringExchangeFirst = 74;  // the boring exchange data files, 74 to 76: one node
constexpr qint32 BoringExchangeLast = 76;
constexpr qint32 BoringLog = 77;
constexpr qint32 BoringSimpleLog = 78;

// The core photograph management file.
constexpr qint32 CorePicGeneral = 14;
constexpr qint32 CorePicCounted = 79;
constexpr qint32 CorePicSoftware = 80;
constexpr qint32 CorePicInfo = 81;
constexpr qint32 CorePicComment = 82;

// The ground-test management file.
constexpr qint32 GrndTstGeneral = 15;
constexpr qint32 GrndTstCounted = 83;
constexpr qint32 GrndTstSoftware = 84;
constexpr qint32 GrndTstInfo = 85;
constexpr qint32 GrndTstComment = 86;

// The soil-test result list.
constexpr qint32 StListGeneral = 16;
constexpr qint32 StListTitle = 87;
constexpr qint32 StListTest = 88;
constexpr qint32 StListComment = 89;

// The other geology files' management file.
constexpr qint32 OthrFlsGeneral = 17;
constexpr qint32 OthrFlsCounted = 90;
constexpr qint32 OthrFlsSoftware = 91;
constexpr qint32 OthrFlsInfo = 92;
constexpr qint32 OthrFlsComment = 93;

// The data sheets: 94 + the sheet kind (0 to 32); ErrSubTagID is the section, ErrInfoID the ground
// test's id.
constexpr qint32 DataSheetFirst = 94;
constexpr qint32 DataSheetLast = 126;
constexpr qint32 DataSheet(qint32 kind) { return DataSheetFirst + kind; }
constexpr qint32 DataSheetTitleSection = 1;
constexpr qint32 DataSheetTestSection = 2;
constexpr qint32 DataSheetGraphSection = 3;
constexpr qint32 DataSheetCommentSection = 4;

// The groups of categories that one list of the report shows: a file kind's general category with
// its sections, each survey-result kind, the boring files by their kind, the data sheets.
enum class Group {
    None,
    Index,
    Report,
    Drawing,
    Photo,
    Survey,
    SurveyResult,
    SurveyDocuments,
    Boring,
    BoringExchange,
    BoringLog,
    BoringSimpleLog,
    CorePic,
    GrndTst,
    StList,
    OthrFls,
    DataSheet,
};

constexpr Group GroupOf(qint32 tag) {
    if (tag == IndexGeneral || (tag >= IndexBase && tag <= IndexMakerTag))
        return Group::Index;
    if (tag == ReportGeneral || (tag >= ReportSoftware && tag <= ReportMakerTag))
        return Group::Report;
    if (tag == DrawingGeneral || (tag >= DrawingCommon && tag <= DrawingMakerTag))
        return Group::Drawing;
    if (tag == PhotoGeneral || (tag >= PhotoBase && tag <= PhotoMakerTag))
        return Group::Photo;
    if (tag == SurveyGeneral || (tag >= SurveyBase && tag <= SurveyMakerTag))
        return Group::Survey;
    if ((tag >= SurveyResultFirstKind && tag <= SurveyResultLastKind) ||
        (tag >= SurveyResultSectionsFirst && tag <= SurveyResultSectionsLast))
        return Group::SurveyResult;
    if (tag == SurveyDocuments)
        return Group::SurveyDocuments;
    if (tag == BoringGeneral || (tag >= BoringCounted && tag <= BoringComment))
        return Group::Boring;
    if (tag >= BoringExchangeFirst && tag <= BoringExchangeLast)
        return Group::BoringExchange;
    if (tag == BoringLog)
        return Group::BoringLog;
    if (tag == BoringSimpleLog)
        return Group::BoringSimpleLog;
    if (tag == CorePicGeneral || (tag >= CorePicCounted && tag <= CorePicComment))
        return Group::CorePic;
    if (tag == GrndTstGeneral || (tag >= GrndTstCounted && tag <= GrndTstComment))
        return Group::GrndTst;
    if (tag == StListGeneral || (tag >= StListTitle && tag <= StListComment))
        return Group::StList;
    if (tag == OthrFlsGeneral || (tag >= OthrFlsCounted && tag <= OthrFlsComment))
        return Group::OthrFls;
    if (tag >= DataSheetFirst && tag <= DataSheetLast)
        return Group::DataSheet;
    return Group::None;
}

// The survey-result kind (6 to 11) of a category of the survey-result group.
constexpr qint32 SurveyResultKindOfTag(qint32 tag) {
    return tag <= SurveyResultLastKind ? tag : SurveyResultKindOf(tag);
}

// The categories listed only in the wizard setting (the software sections and the makers' tags).
constexpr bool IsWizardOnly(qint32 tag) {
    switch (tag) {
    case IndexSoftware:
    case IndexMakerTag:
    case ReportSoftware:
    case ReportMakerTag:
    case DrawingSoftware:
    case DrawingMakerTag:
    case PhotoSoftware:
    case PhotoMakerTag:
    case SurveySoftware:
    case SurveyMakerTag:
    case BoringSoftware:
    case CorePicSoftware:
    case GrndTstSoftware:
    case OthrFlsSoftware: return true;
    default: break;
    }
    if (tag >= SurveyResultSectionsFirst && tag <= SurveyResultSectionsLast) {
        const qint32 kind = SurveyResultKindOf(tag);
        return tag == SurveyResultSoftware(kind) || tag == SurveyResultMakerTag(kind);
    }
    return false;
}

}  // namespace DvDCD2::CheckErrTag
