#include "datacheck/engine/mdlXMLFileName.h"

#include "platform/base/Cp932.h"

#include <QHash>
#include <QRegularExpression>

namespace DvDCD2::mdlXMLFileName {
namespace {

// Whole-text, case-sensitive match. "." in a pattern below stands for any one character; the
// literal dot of an extension is written "\.". Digits and letters are ASCII only, as in the rules.
bool matches(const QString& text, const char* pattern) {
    thread_local QHash<const char*, QRegularExpression> compiled;
    auto it = compiled.find(pattern);
    if (it == compiled.end())
        it = compiled.insert(pattern,
                             QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)),
                                                QRegularExpression::DotMatchesEverythingOption));
    return it->match(text).hasMatch();
}

// "*?" + extension: at least one character before the extension.
bool hasExtension(const QString& name, const char* ext) {
    return name.size() > qsizetype(qstrlen(ext)) && name.endsWith(QLatin1String(ext), Qt::CaseSensitive);
}

}  // namespace

bool IsDrawingFileName(const QString& name) { return matches(name, R"([SDCM][0-9A-Z][A-Z]{2}[0-9]{3}[0-9A-Z]\..+)"); }

bool IsDrawingP21FileName(const QString& name) { return hasExtension(name, ".P21"); }

bool IsReportFileName(const QString& name) { return matches(name, R"(REPORT[0-9A-Z]{2}\.PDF)"); }

bool IsReportOrgFileName(const QString& name) { return matches(name, R"(REP[0-9A-Z]{2}_[0-9A-Z]{2}\..+)"); }

bool IsSurvFileName(const QString& name) { return matches(name, R"([A-Z]{3}[0-9A-Z]{5}\..+)"); }

bool IsSurveyDocFileName(const QString& name) {
    return matches(name, R"(SPECS[0-9]{3}\.PDF|SPECS\.PDF|MEETS[0-9]{3}\.PDF|SUVRP[0-9]{3}\..+|SUVRP\..+)");
}

bool IsPhotoFileName(const QString& name) { return matches(name, R"(P[0-9]{7}\.JPG)"); }

bool IsPhotoDrawingFileName(const QString& name) { return matches(name, R"(D[0-9]{7}\.(JPG|TIF))"); }

bool IsPhotoFileNameJP(const QString& name) { return hasExtension(name, ".JPG") && Cp932::ByteLength(name) <= 254; }

bool IsPhotoDrawingFileNameJP(const QString& name) {
    return (hasExtension(name, ".JPG") || hasExtension(name, ".TIF")) && Cp932::ByteLength(name) <= 254;
}

bool IsPhotoFileNameJPShort(const QString& name) { return hasExtension(name, ".JPG") && Cp932::ByteLength(name) <= 80; }

bool IsBedFileName(const QString& name) { return matches(name, R"(BED[0-9]{4}\..+)"); }

bool IsXmlFileName(const QString& name) { return hasExtension(name, ".XML"); }

bool IsBoringBaseName(const QString& name) { return matches(name, R"(BRG[0-9]{4}A?|SIT[0-9]{4})"); }

bool IsBoringLogFileName(const QString& name) { return matches(name, R"(BRG[0-9]{4}\..+)"); }

bool IsBoringPdfFileName(const QString& name) { return hasExtension(name, ".PDF"); }

bool IsBoringP21FileName(const QString& name) { return hasExtension(name, ".P21"); }

bool IsDataSheetFileName(const QString& name) { return matches(name, R"(TS[0-9]{6}\..+)"); }

bool IsDataSheetPdfFileName(const QString& name) { return hasExtension(name, ".PDF"); }

bool IsDataSheetXmlFileName(const QString& name) { return hasExtension(name, ".XML"); }

bool IsJisStandardNo(const QString& text) { return matches(text, R"(JIS A 12[0-9]{2}-[0-9]{4})"); }

bool IsJgsStandardNo(const QString& text) { return matches(text, R"(JGS 0[0-9]{3}-2000)"); }

bool IsSpecimenPhotoFileName(const QString& name) { return matches(name, R"(S[0-9]{6}[0-9A-Z]\..+)"); }

bool IsSpecimenPhotoJpgFileName(const QString& name) { return hasExtension(name, ".JPG"); }

bool IsGraphFileName(const QString& name) { return matches(name, R"(GR[0-9]{4}\..+)"); }

bool IsSpecimenSketchFileName(const QString& name) { return matches(name, R"(SK[0-9]{2}\..+)"); }

bool IsApparatusSketchFileName(const QString& name) { return matches(name, R"(SS[0-9]{2}\..+)"); }

bool IsRibSketchFileName(const QString& name) { return matches(name, R"(SR[0-9]{2}\..+)"); }

bool IsExponentNumber(const QString& text) { return matches(text, R"([1-9]\.[0-9]{2}E[+-][0-9]{2})"); }

}  // namespace DvDCD2::mdlXMLFileName
