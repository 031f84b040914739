#include "datacheck/engine/mdlXMLFileName.h"

#include "platform/base/Cp932.h"

#include <initializer_list>

namespace DvDCD2::mdlXMLFileName {

bool MatchesShape(QStringView text, const char* shape) {
    qsizetype at = 0;
    for (const char* s = shape; *s; ++s) {
        if (*s == '*')
            return at < text.size() && text.mid(at).isValidUtf16();
        if (at >= text.size())
            return false;
        const char16_t c = text[at++].unicode();
        const bool digit = c >= u'0' && c <= u'9';
        const bool capital = c >= u'A' && c <= u'Z';
        switch (*s) {
        case '#':
            if (!digit)
                return false;
            break;
        case '@':
            if (!capital)
                return false;
            break;
        case '%':
            if (!digit && !capital)
                return false;
            break;
        case '[': {
            bool listed = false;
            for (++s; *s != ']'; ++s)
                listed = listed || c == char16_t(uchar(*s));
            if (!listed)
                return false;
            break;
        }
        default:
            if (c != char16_t(uchar(*s)))
                return false;
            break;
        }
    }
    return at == text.size();
}

namespace {

// True when the text has any of the shapes.
bool matchesAny(QStringView text, std::initializer_list<const char*> shapes) {
    for (const char* shape : shapes)
        if (MatchesShape(text, shape))
            return true;
    return false;
}

// "*?" + extension: at least one character before the extension.
bool hasExtension(const QString& name, const char* ext) {
    return name.size() > qsizetype(qstrlen(ext)) && name.endsWith(QLatin1String(ext), Qt::CaseSensitive);
}

}  // namespace

bool IsDrawingFileName(const QString& name) { return MatchesShape(name, "[SDCM]%@@###%.*"); }

bool IsDrawingP21FileName(const QString& name) { return hasExtension(name, ".P21"); }

bool IsReportFileName(const QString& name) { return MatchesShape(name, "REPORT%%.PDF"); }

bool IsReportOrgFileName(const QString& name) { return MatchesShape(name, "REP%%_%%.*"); }

bool IsSurvFileName(const QString& name) { return MatchesShape(name, "@@@%%%%%.*"); }

bool IsSurveyDocFileName(const QString& name) {
    return matchesAny(name, {"SPECS###.PDF", "SPECS.PDF", "MEETS###.PDF", "SUVRP###.*", "SUVRP.*"});
}

bool IsPhotoFileName(const QString& name) { return MatchesShape(name, "P#######.JPG"); }

bool IsPhotoDrawingFileName(const QString& name) { return matchesAny(name, {"D#######.JPG", "D#######.TIF"}); }

bool IsPhotoFileNameJP(const QString& name) { return hasExtension(name, ".JPG") && Cp932::ByteLength(name) <= 254; }

bool IsPhotoDrawingFileNameJP(const QString& name) {
    return (hasExtension(name, ".JPG") || hasExtension(name, ".TIF")) && Cp932::ByteLength(name) <= 254;
}

bool IsPhotoFileNameJPShort(const QString& name) { return hasExtension(name, ".JPG") && Cp932::ByteLength(name) <= 80; }

bool IsBedFileName(const QString& name) { return MatchesShape(name, "BED####.*"); }

bool IsXmlFileName(const QString& name) { return hasExtension(name, ".XML"); }

bool IsBoringBaseName(const QString& name) { return matchesAny(name, {"BRG####", "BRG####A", "SIT####"}); }

bool IsBoringLogFileName(const QString& name) { return MatchesShape(name, "BRG####.*"); }

bool IsBoringPdfFileName(const QString& name) { return hasExtension(name, ".PDF"); }

bool IsBoringP21FileName(const QString& name) { return hasExtension(name, ".P21"); }

bool IsDataSheetFileName(const QString& name) { return MatchesShape(name, "TS######.*"); }

bool IsDataSheetPdfFileName(const QString& name) { return hasExtension(name, ".PDF"); }

bool IsDataSheetXmlFileName(const QString& name) { return hasExtension(name, ".XML"); }

bool IsJisStandardNo(const QString& text) { return MatchesShape(text, "JIS A 12##-####"); }

bool IsJgsStandardNo(const QString& text) { return MatchesShape(text, "JGS 0###-2000"); }

bool IsSpecimenPhotoFileName(const QString& name) { return MatchesShape(name, "S######%.*"); }

bool IsSpecimenPhotoJpgFileName(const QString& name) { return hasExtension(name, ".JPG"); }

bool IsGraphFileName(const QString& name) { return MatchesShape(name, "GR####.*"); }

bool IsSpecimenSketchFileName(const QString& name) { return MatchesShape(name, "SK##.*"); }

bool IsApparatusSketchFileName(const QString& name) { return MatchesShape(name, "SS##.*"); }

bool IsRibSketchFileName(const QString& name) { return MatchesShape(name, "SR##.*"); }

bool IsExponentNumber(const QString& text) { return MatchesShape(text, "[123456789].##E[+-]##"); }

}  // namespace DvDCD2::mdlXMLFileName
