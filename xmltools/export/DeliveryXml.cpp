#include "xmltools/export/DeliveryXml.h"

#include "datacheck/engine/basDOMDocument.h"
#include "taskdb/TaskSettings.h"

namespace DvXMLD2::DeliveryXml {
namespace {

using namespace DvD20::StandardCode;

Edition make(Writer writer, const char* xml, const char* dtd, const char* root, bool space, bool styleWriter,
             bool listed, const char* style = "", const char* source = "") {
    Edition e;
    e.writer = writer;
    e.writerClass = WriterClass(writer);
    e.xmlFile = QString::fromLatin1(xml);
    e.dtdFile = QString::fromLatin1(dtd);
    e.rootName = QString::fromUtf8(root);
    e.spaceBeforeClose = space;
    e.styleSheetWriter = styleWriter;
    e.listedCode = listed;
    e.styleSheet = QString::fromLatin1(style);
    e.styleSheetSource = QString::fromLatin1(source);
    return e;
}

// The design-document writers write no declaration and no DOCTYPE line for a code they do not
// know (the older writers also serve codes beyond their own editions).
Edition withHeaderFor(Edition e, bool writesHeader) {
    e.writesHeader = writesHeader;
    return e;
}

Edition indexEdition(qint32 code) {
    switch (code) {
    case IndexDesign2004:
        return make(Writer::Index03, "INDEX_D.XML", "INDE_D03.DTD", "gyomudata", false, true, true, "INDE_D03.XSL",
                    "INDE_D03.XSL");
    case IndexTelecom2004:
        return make(Writer::Index03, "INDEX_ED.XML", "IND_ED03.DTD", "gyomudata", false, true, true, "INDEX_ED.XSL",
                    "IND_ED03.XSL");
    default:
        return withHeaderFor(
            make(Writer::Index02, "INDEX_D.XML", "INDE_D02.DTD", "gyomudata", false, false, IsIndexBefore2004(code)),
            IsIndexBefore2004(code));
    }
}

Edition reportEdition(qint32 code) {
    switch (code) {
    case IndexDesign2004:
        return make(Writer::Report03, "REPORT.XML", "REP03.DTD", "reportdata", true, true, true, "REP03.XSL",
                    "REP03.XSL");
    case IndexTelecom2004:
        return make(Writer::Report03, "REPORT.XML", "REP03.DTD", "reportdata", true, true, true, "REPORT.XSL",
                    "REP03E.XSL");
    default:
        return withHeaderFor(
            make(Writer::Report02, "REPORT.XML", "REP02.DTD", "reportdata", true, false, IsIndexBefore2004(code)),
            IsIndexBefore2004(code));
    }
}

Edition drawingEdition(qint32 code) {
    switch (code) {
    case DrawingDesign2004:
        return make(Writer::Drawing03, "DRAWING.XML", "DRAW03.DTD", "drawingdata", true, true, true, "DRAW03.XSL",
                    "DRAW03.XSL");
    case DrawingTelecom2004:
        return make(Writer::Drawing03, "DRAWING.XML", "DRAW_E03.DTD", "drawingdata", true, true, true, "DRAW03.XSL",
                    "DRAW03E.XSL");
    default: {
        // The 2003 writer also heads a code-1 file, though code 1 is not one of its editions.
        const bool listed = code == DrawingDesign2003 || code == DrawingTelecom2003;
        return withHeaderFor(make(Writer::Drawing02, "DRAWING.XML", "DRAW02.DTD", "drawingdata", true, false, listed),
                             listed || code == 1);
    }
    }
}

Edition photoEdition(qint32 code, const Options& options) {
    const char* source = options.exportStyleSheetEx ? "PHOTO03J.XSL" : "PHOTO03.XSL";
    if (code == Photo2004)
        return make(Writer::Photo03, "PHOTO.XML", "PHOTO03.DTD", "photodata", true, true, true, "PHOTO03.XSL", source);
    if (code == Photo2006) {
        if (options.exportPhoto04DTD)
            return make(Writer::Photo03, "PHOTO.XML", "PHOTO04.DTD", "photodata", true, true, true, "PHOTO04.XSL",
                        source);
        return make(Writer::Photo03, "PHOTO.XML", "PHOTO03.DTD", "photodata", true, true, true, "PHOTO03.XSL", source);
    }
    // The 2002 writer serves the codes below the 2004 edition.
    if (code >= 1 && code < Photo2004)
        return make(Writer::Photo02, "PHOTO.XML", "PHOTO02.DTD", "photodata", true, false, true);
    return withHeaderFor(make(Writer::Photo02, "PHOTO.XML", "PHOTO04.DTD", "photodata", true, false, false), false);
}

Edition surveyEdition(qint32 code) {
    if (code == Survey2004 || code == Survey2006)
        return make(Writer::Survey02, "SURVEY.XML", "SURVEY02.DTD", "SURVEY", true, true, true, "SURVEY02.XSL",
                    "SURVEY02.XSL");
    return withHeaderFor(make(Writer::Survey02, "SURVEY.XML", "SURVEY01.DTD", "SURVEY", true, true, code == Survey2003),
                         code == Survey2003);
}

Edition survResultEdition(qint32 code) {
    if (code == Survey2004 || code == Survey2006)
        return make(Writer::SurvResult02, "", "SURV_D02.DTD", "SURV_DATA", true, true, true, "SURV_D02.XSL",
                    "SURV_D02.XSL");
    return withHeaderFor(make(Writer::SurvResult02, "", "SURV_D01.DTD", "SURV_DATA", true, true, code == Survey2003),
                         code == Survey2003);
}

Edition geologyEdition(Part part, qint32 code) {
    const bool first = code == Boring2002;
    const bool listed = code == Boring2002 || code == Boring2003;
    switch (part) {
    case Part::Boring:
        return make(Writer::Boring, "BORING.XML", first ? "BRG0130.DTD" : "BRG0140.DTD", "BORING", false, false,
                    listed);
    case Part::BoringData:
        return make(Writer::BoringData, "", first ? "BED0200.DTD" : "BED0201.DTD", "ボーリング情報", false, false,
                    listed);
    case Part::CorePic: return make(Writer::CorePic, "COREPIC.XML", "CPIC0100.DTD", "COREPICTURE", false, false, true);
    case Part::GroundTest:
        return make(Writer::GroundTest, "GRNDTST.XML", first ? "GTST0100.DTD" : "GTST0110.DTD", "GRNDTEST", false,
                    false, listed);
    case Part::ResultList:
        return make(Writer::ResultList, "STLIST.XML", first ? "ST0100.DTD" : "ST0200.DTD", "SOILTESTLIST", false, false,
                    listed);
    case Part::OtherFiles:
    default:
        return make(Writer::OtherFiles, "OTHRFLS.XML", first ? "OTHR0100.DTD" : "OTHR0101.DTD", "OTHERFILES", false,
                    false, listed);
    }
}

// Index guideline names by the IndexD code: design services 2004, telecommunications 2004, design
// services 2001, telecommunications 2003.
QString byIndexD(qint32 indexD, const char* design2004, const char* telecom2004, const char* design2001,
                 const char* telecom2003) {
    switch (indexD) {
    case IndexDesign2004: return QString::fromUtf8(design2004);
    case IndexTelecom2004: return QString::fromUtf8(telecom2004);
    case IndexDesign2001: return QString::fromUtf8(design2001);
    case IndexTelecom2003: return QString::fromUtf8(telecom2003);
    default: return QString();
    }
}

QString editions2004(qint32 indexD) {
    return byIndexD(indexD, "土木200406-01", "電通200406-01", "土木200108-01", "電通200307-01");
}

}  // namespace

QString WriterClass(Writer writer) {
    switch (writer) {
    case Writer::Index02: return QStringLiteral("CExportXMLINDEX_D02");
    case Writer::Index03: return QStringLiteral("CExportXMLINDEX_D03");
    case Writer::Report02: return QStringLiteral("CExportXMLREPORT_02");
    case Writer::Report03: return QStringLiteral("CExportXMLREPORT_03");
    case Writer::Drawing02: return QStringLiteral("CExportXMLDRAWING_02");
    case Writer::Drawing03: return QStringLiteral("CExportXMLDRAWING_03");
    case Writer::Photo02: return QStringLiteral("CExportXMLPHOTO_02");
    case Writer::Photo03: return QStringLiteral("CExportXMLPHOTO_03");
    case Writer::Survey02: return QStringLiteral("CExportXMLSURVEY_02");
    case Writer::SurvResult02: return QStringLiteral("CExportXMLSURV_02");
    case Writer::SurveyDocFiles: return QStringLiteral("CExportSURVEYDOCFiles");
    case Writer::Boring: return QStringLiteral("CExportXMLBORING");
    case Writer::BoringData: return QStringLiteral("CExportXMLBORING_DATA");
    case Writer::CorePic: return QStringLiteral("CExportXMLBORING_PIC");
    case Writer::GroundTest: return QStringLiteral("CExportXMLBORING_GTST");
    case Writer::ResultList: return QStringLiteral("CExportXMLBORING_ST");
    case Writer::OtherFiles: return QStringLiteral("CExportXMLBORING_OTHRS");
    }
    return QString();
}

Edition EditionFor(Part part, qint32 code, const Options& options) {
    switch (part) {
    case Part::Index: return indexEdition(code);
    case Part::Report: return reportEdition(code);
    case Part::Drawing: return drawingEdition(code);
    case Part::Photo: return photoEdition(code, options);
    case Part::Survey: return surveyEdition(code);
    case Part::SurvResult: return survResultEdition(code);
    default: return geologyEdition(part, code);
    }
}

QString UpperStandardName(Part part, qint32 partCode, qint32 indexD) {
    switch (part) {
    case Part::Drawing:
        return (partCode == DrawingDesign2004 || partCode == DrawingTelecom2004) ? editions2004(indexD) : QString();
    case Part::Photo:
        if (partCode == Photo2004)
            return editions2004(indexD);
        if (partCode == Photo2006)
            return byIndexD(indexD, "土木200601-01", "電通200601-01", "土木200108-01", "電通200307-01");
        return QString();
    case Part::Survey:
        if (partCode == Survey2004)
            return editions2004(indexD);
        if (partCode == Survey2006)
            return byIndexD(indexD, "土木200406-02", "電通200406-02", "土木200108-02", "電通200307-02");
        return QString();
    default: return QString();
    }
}

QString DeclarationLine() { return QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>"); }

QString DoctypeLine(const QString& rootName, const QString& dtdFile, bool spaceBeforeClose) {
    return QStringLiteral("<!DOCTYPE ") + rootName + QStringLiteral(" SYSTEM \"") + dtdFile +
           (spaceBeforeClose ? QStringLiteral("\" >") : QStringLiteral("\">"));
}

QString DoctypeLine(const Edition& edition) {
    return DoctypeLine(edition.rootName, edition.dtdFile, edition.spaceBeforeClose);
}

QString StyleSheetLine(const QString& href) {
    return QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"") + href + QStringLiteral("\"?>");
}

QStringList HeaderLines(const Edition& edition, bool exportStyleSheet) {
    if (!edition.writesHeader)
        return {};
    QStringList lines{DeclarationLine(), DoctypeLine(edition)};
    if (exportStyleSheet && !edition.styleSheet.isEmpty())
        lines << StyleSheetLine(edition.styleSheet);
    return lines;
}

void WriteHeader(DvXml::TextFile& out, const Edition& edition, bool exportStyleSheet) {
    for (const QString& line : HeaderLines(edition, exportStyleSheet))
        out.WriteLine(line);
}

bool SaveDeliveryXml(const DvXml::Document& doc, const QString& path, const Edition& edition, bool exportStyleSheet) {
    if (doc.isNull())
        return false;
    DvXml::TextFile out;
    if (!out.Open(path))
        return false;
    WriteHeader(out, edition, exportStyleSheet);
    DvDCD2::basDOMDocument::WriteNodeXml(doc, out);
    return out.Close();
}

}  // namespace DvXMLD2::DeliveryXml
