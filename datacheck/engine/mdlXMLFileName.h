#pragma once
// Name tests of the delivery guidelines: one test per naming rule. A test matches the whole text,
// case-sensitively; it builds no names and does not depend on the guideline edition.
#include <QString>

namespace DvDCD2::mdlXMLFileName {

// Whole-text, case-sensitive match of a shape, one character of the text for each item of the
// shape: '#' an ASCII digit, '@' an ASCII capital, '%' either, "[..]" one of the characters listed
// (no ranges), '*' at the end one character or more, anything else itself. Read by hand: the names
// and dates of a medium's every record are looked at, and a pattern match costs far more.
bool MatchesShape(QStringView text, const char* shape);

bool IsDrawingFileName(const QString& name);           // [SDCM][0-9A-Z][A-Z][A-Z]###[0-9A-Z].?*
bool IsDrawingP21FileName(const QString& name);        // *?.P21
bool IsReportFileName(const QString& name);            // REPORT[0-9A-Z][0-9A-Z].PDF
bool IsReportOrgFileName(const QString& name);         // REP[0-9A-Z][0-9A-Z]_[0-9A-Z][0-9A-Z].?*
bool IsSurvFileName(const QString& name);              // [A-Z]x3 [0-9A-Z]x5 .?*
bool IsSurveyDocFileName(const QString& name);         // SPECS###.PDF SPECS.PDF MEETS###.PDF SUVRP###.?* SUVRP.?*
bool IsPhotoFileName(const QString& name);             // P#######.JPG
bool IsPhotoDrawingFileName(const QString& name);      // D#######.JPG or .TIF
bool IsPhotoFileNameJP(const QString& name);           // *?.JPG, at most 254 CP932 bytes
bool IsPhotoDrawingFileNameJP(const QString& name);    // *?.JPG or *?.TIF, at most 254 bytes
bool IsPhotoFileNameJPShort(const QString& name);      // *?.JPG, at most 80 bytes
bool IsBedFileName(const QString& name);               // BED####.?*
bool IsXmlFileName(const QString& name);               // *?.XML
bool IsBoringBaseName(const QString& name);            // BRG####, BRG####A or SIT####
bool IsBoringLogFileName(const QString& name);         // BRG####.?*
bool IsBoringPdfFileName(const QString& name);         // *?.PDF
bool IsBoringP21FileName(const QString& name);         // *?.P21
bool IsDataSheetFileName(const QString& name);         // TS######.?*
bool IsDataSheetPdfFileName(const QString& name);      // *?.PDF
bool IsDataSheetXmlFileName(const QString& name);      // *?.XML
bool IsJisStandardNo(const QString& text);             // JIS A 12##-####
bool IsJgsStandardNo(const QString& text);             // JGS 0###-2000
bool IsSpecimenPhotoFileName(const QString& name);     // S######[0-9A-Z].?*
bool IsSpecimenPhotoJpgFileName(const QString& name);  // *?.JPG
bool IsGraphFileName(const QString& name);             // GR####.?*
bool IsSpecimenSketchFileName(const QString& name);    // SK##.?*
bool IsApparatusSketchFileName(const QString& name);   // SS##.?*
bool IsRibSketchFileName(const QString& name);         // SR##.?*
bool IsExponentNumber(const QString& text);            // [1-9].##E[+-]##

}  // namespace DvDCD2::mdlXMLFileName
