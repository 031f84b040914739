#include "xmltools/export/DeliveryXml.h"

#include "datacheck/engine/basDOMDocument.h"

namespace DvXMLD2::DeliveryXml {
namespace {

Edition make(const char* writer, const char* xml, const char* dtd, const char* root, bool space, bool styleWriter,
             bool listed, const char* style = "", const char* source = "") {
    Edition e;
    e.writerClass = QString::fromLatin1(writer);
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
    case 4:
        return make("CExportXMLINDEX_D03", "INDEX_D.XML", "INDE_D03.DTD", "gyomudata", false, true, true,
                    "INDE_D03.XSL", "INDE_D03.XSL");
    case 5:
        return make("CExportXMLINDEX_D03", "INDEX_ED.XML", "IND_ED03.DTD", "gyomudata", false, true, true,
                    "INDEX_ED.XSL", "IND_ED03.XSL");
    default:
        return withHeaderFor(make("CExportXMLINDEX_D02", "INDEX_D.XML", "INDE_D02.DTD", "gyomudata", false, false,
                                  code == 1 || code == 2),
                             code == 1 || code == 2);
    }
}

Edition reportEdition(qint32 code) {
    switch (code) {
    case 4:
        return make("CExportXMLREPORT_03", "REPORT.XML", "REP03.DTD", "reportdata", true, true, true, "REP03.XSL",
                    "REP03.XSL");
    case 5:
        return make("CExportXMLREPORT_03", "REPORT.XML", "REP03.DTD", "reportdata", true, true, true, "REPORT.XSL",
                    "REP03E.XSL");
    default:
        return withHeaderFor(
            make("CExportXMLREPORT_02", "REPORT.XML", "REP02.DTD", "reportdata", true, false, code == 1 || code == 2),
            code == 1 || code == 2);
    }
}

Edition drawingEdition(qint32 code) {
    switch (code) {
    case 5:
        return make("CExportXMLDRAWING_03", "DRAWING.XML", "DRAW03.DTD", "drawingdata", true, true, true, "DRAW03.XSL",
                    "DRAW03.XSL");
    case 6:
        return make("CExportXMLDRAWING_03", "DRAWING.XML", "DRAW_E03.DTD", "drawingdata", true, true, true,
                    "DRAW03.XSL", "DRAW03E.XSL");
    default:
        // The 2003 writer also heads a code-1 file, though code 1 is not one of its editions.
        return withHeaderFor(make("CExportXMLDRAWING_02", "DRAWING.XML", "DRAW02.DTD", "drawingdata", true, false,
                                  code == 2 || code == 3),
                             code >= 1 && code <= 3);
    }
}

Edition photoEdition(qint32 code, const Options& options) {
    const char* source = options.exportStyleSheetEx ? "PHOTO03J.XSL" : "PHOTO03.XSL";
    if (code == 5)
        return make("CExportXMLPHOTO_03", "PHOTO.XML", "PHOTO03.DTD", "photodata", true, true, true, "PHOTO03.XSL",
                    source);
    if (code == 9) {
        if (options.exportPhoto04DTD)
            return make("CExportXMLPHOTO_03", "PHOTO.XML", "PHOTO04.DTD", "photodata", true, true, true, "PHOTO04.XSL",
                        source);
        return make("CExportXMLPHOTO_03", "PHOTO.XML", "PHOTO03.DTD", "photodata", true, true, true, "PHOTO03.XSL",
                    source);
    }
    if (code >= 1 && code <= 4)
        return make("CExportXMLPHOTO_02", "PHOTO.XML", "PHOTO02.DTD", "photodata", true, false, true);
    return withHeaderFor(make("CExportXMLPHOTO_02", "PHOTO.XML", "PHOTO04.DTD", "photodata", true, false, false),
                         false);
}

Edition surveyEdition(qint32 code) {
    if (code == 2 || code == 3)
        return make("CExportXMLSURVEY_02", "SURVEY.XML", "SURVEY02.DTD", "SURVEY", true, true, true, "SURVEY02.XSL",
                    "SURVEY02.XSL");
    return withHeaderFor(make("CExportXMLSURVEY_02", "SURVEY.XML", "SURVEY01.DTD", "SURVEY", true, true, code == 1),
                         code == 1);
}

Edition survResultEdition(qint32 code) {
    if (code == 2 || code == 3)
        return make("CExportXMLSURV_02", "", "SURV_D02.DTD", "SURV_DATA", true, true, true, "SURV_D02.XSL",
                    "SURV_D02.XSL");
    return withHeaderFor(make("CExportXMLSURV_02", "", "SURV_D01.DTD", "SURV_DATA", true, true, code == 1), code == 1);
}

Edition geologyEdition(Part part, qint32 code) {
    const bool first = code == 1;
    const bool listed = code == 1 || code == 2;
    switch (part) {
    case Part::Boring:
        return make("CExportXMLBORING", "BORING.XML", first ? "BRG0130.DTD" : "BRG0140.DTD", "BORING", false, false,
                    listed);
    case Part::BoringData:
        return make("CExportXMLBORING_DATA", "", first ? "BED0200.DTD" : "BED0201.DTD", "ボーリング情報", false, false,
                    listed);
    case Part::CorePic:
        return make("CExportXMLBORING_PIC", "COREPIC.XML", "CPIC0100.DTD", "COREPICTURE", false, false, true);
    case Part::GroundTest:
        return make("CExportXMLBORING_GTST", "GRNDTST.XML", first ? "GTST0100.DTD" : "GTST0110.DTD", "GRNDTEST", false,
                    false, listed);
    case Part::ResultList:
        return make("CExportXMLBORING_ST", "STLIST.XML", first ? "ST0100.DTD" : "ST0200.DTD", "SOILTESTLIST", false,
                    false, listed);
    case Part::OtherFiles:
    default:
        return make("CExportXMLBORING_OTHRS", "OTHRFLS.XML", first ? "OTHR0100.DTD" : "OTHR0101.DTD", "OTHERFILES",
                    false, false, listed);
    }
}

// Index guideline names by IndexD code 4, 5, 1, 2.
QString byIndexD(qint32 indexD, const char* c4, const char* c5, const char* c1, const char* c2) {
    switch (indexD) {
    case 4: return QString::fromUtf8(c4);
    case 5: return QString::fromUtf8(c5);
    case 1: return QString::fromUtf8(c1);
    case 2: return QString::fromUtf8(c2);
    default: return QString();
    }
}

QString editions2004(qint32 indexD) {
    return byIndexD(indexD, "土木200406-01", "電通200406-01", "土木200108-01", "電通200307-01");
}

}  // namespace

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
    case Part::Drawing: return (partCode == 5 || partCode == 6) ? editions2004(indexD) : QString();
    case Part::Photo:
        if (partCode == 5)
            return editions2004(indexD);
        if (partCode == 9)
            return byIndexD(indexD, "土木200601-01", "電通200601-01", "土木200108-01", "電通200307-01");
        return QString();
    case Part::Survey:
        if (partCode == 2)
            return editions2004(indexD);
        if (partCode == 3)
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
