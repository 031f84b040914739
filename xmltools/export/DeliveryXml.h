#pragma once
// The outer form of every delivery XML file and the tables that choose, per part and guideline
// edition, the writer class, the XML file name, the DTD file and the style-sheet files.
//
// A delivery XML file is, line by line with CR LF, in code page 932:
//   <?xml version="1.0" encoding="shift_jis" ?>
//   <!DOCTYPE root SYSTEM "FILE.DTD">       (index and geology files)
//   <!DOCTYPE root SYSTEM "FILE.DTD" >      (report, drawing, photograph, survey, survey results)
//   <?xml-stylesheet type="text/xsl" href="FILE.XSL"?>   (only when asked and the edition has one)
//   the document tree as basDOMDocument::WriteNodeXml writes it, root element at column 0.
#include "platform/xml/DvXml.h"
#include "platform/xml/DvXmlTextFile.h"

#include <QString>
#include <QStringList>

namespace DvXMLD2::DeliveryXml {

enum class Part {
    Index,
    Report,
    Drawing,
    Photo,
    Survey,
    SurvResult,
    Boring,      // geology management file
    BoringData,  // boring exchange files
    CorePic,
    GroundTest,
    ResultList,
    OtherFiles,
};

// The writer classes, one for each part and edition. The orchestrator makes a writer by its kind and
// sets the members only some kinds have by kind.
enum class Writer {
    Index02,  // CExportXMLINDEX_D02, the 2001 and 2003 index
    Index03,  // CExportXMLINDEX_D03, the 2004 index
    Report02,
    Report03,
    Drawing02,
    Drawing03,
    Photo02,  // the 2002 photograph edition
    Photo03,  // the 2004 and 2006 photograph editions
    Survey02,
    SurvResult02,
    SurveyDocFiles,  // CExportSURVEYDOCFiles: the survey documents, no XML file
    Boring,
    BoringData,
    CorePic,
    GroundTest,
    ResultList,
    OtherFiles,
};

// The writer's class name, under which the library registers it ("CExportXMLINDEX_D03").
QString WriterClass(Writer writer);

// Options of the export run that change the choice.
struct Options {
    bool exportStyleSheetEx = false;  // extended photograph style sheet
    bool exportPhoto04DTD = false;    // the newer photograph DTD for photo code 9
};

struct Edition {
    Writer writer = Writer::Index02;
    QString writerClass;            // WriterClass(writer), e.g. "CExportXMLINDEX_D03"
    QString xmlFile;                // e.g. "INDEX_D.XML"; empty where each file is named per item
    QString dtdFile;                // e.g. "INDE_D03.DTD"
    QString rootName;               // the root element, as named in the DOCTYPE line
    QString styleSheet;             // delivered name of the style sheet; empty when the edition has none
    QString styleSheetSource;       // its source in the XSLD folder of the define folder
    bool spaceBeforeClose = false;  // DOCTYPE line ends with " >" rather than ">"
    bool styleSheetWriter = false;  // the writer class implements IStyleSheet
    bool listedCode = false;        // the code is named in the table (false: "any other code")
    // The writer puts the declaration and DOCTYPE lines at the top of the file. The writers of the
    // design documents leave both out for a code they do not know; the geology writers always
    // write them.
    bool writesHeader = true;
};

// The edition chosen for a part by its AppliedStandards code (index and report by IndexD, drawing
// by Drawing, photographs by Photo, survey and survey results by Survey, geology by Boring).
Edition EditionFor(Part part, qint32 code, const Options& options = {});

// The name of the index guideline handed to the drawing 03, photograph 03 and survey writers
// (UpperStandardName); empty when the writer keeps its own default.
QString UpperStandardName(Part part, qint32 partCode, qint32 indexD);

QString DeclarationLine();
QString DoctypeLine(const QString& rootName, const QString& dtdFile, bool spaceBeforeClose);
QString DoctypeLine(const Edition& edition);
QString StyleSheetLine(const QString& href);
// Declaration, DOCTYPE and, when exportStyleSheet is set and the edition has one, the style sheet;
// no line at all when the edition writes no header.
QStringList HeaderLines(const Edition& edition, bool exportStyleSheet);
void WriteHeader(DvXml::TextFile& out, const Edition& edition, bool exportStyleSheet);

// Writes a whole delivery XML file: the header lines, then the document tree. False when doc is
// null or the file cannot be written (an existing file then stays as it was).
bool SaveDeliveryXml(const DvXml::Document& doc, const QString& path, const Edition& edition, bool exportStyleSheet);

}  // namespace DvXMLD2::DeliveryXml
