#pragma once
// Building delivery XML documents and writing them as indented CP932 text with CR LF line ends.
// The export's document writers build every delivery XML file with these helpers, so the layout
// of the delivered files is the one made here:
// - the root element at column 0, each level below one blank deeper;
// - an element without children as "<name/>", one holding a single text on one line (an empty
//   text gives "<name></name>"), any other element with its children on lines of their own (a
//   leading text, as before the comment of a file-name element, on its own line too);
// - text and attribute values escaped, comments through DvXml::EscapeComment;
// - processing instructions as "<?name attributes ?>", the document type as
//   "<!DOCTYPE root SYSTEM "file">"; CDATA sections and entity references are not written.
#include "platform/dao/Dao.h"
#include "platform/xml/DvXml.h"
#include "platform/xml/DvXmlTextFile.h"

#include <QString>

namespace DvDCD2::basDOMDocument {

// A new element holding one text node with text (also when empty) and, when withComment is set,
// a comment with commentText after it. Not attached anywhere; null when the name is not valid.
DvXml::Node CreateTextElement(const DvXml::Document& doc, const QString& elementName, const QString& text,
                              const QString& commentText, bool withComment);

// Runs "SELECT field FROM table [WHERE where] [ORDER BY orderBy]" ("SELECT *" when field is empty,
// then the first column is read) with params bound to the "?" marks of where, and appends to parent
// one element elementName per row whose value, passed through mdlStringConv::ConvertDefault, is
// not empty. When none was appended and addEmptyWhenNone is set, appends one element with an empty
// text. Returns the number appended; 0 when doc, db or parent is missing or elementName or table is
// empty; a failing query or read ends with the count reached so far.
qint32 AppendElementsFromTable(const DvXml::Document& doc, const QString& elementName, const dao::Database& db,
                               DvXml::Node parent, const QString& table, const QString& field, const QString& where,
                               const QString& orderBy, bool addEmptyWhenNone, const dao::Params& params = {});

// Writes the document (without declaration lines) to path, replacing it. False when doc is null or
// the file cannot be written (the old file then stays).
bool SaveXmlFile(const DvXml::Document& doc, const QString& path);

// Writes node and everything under it to the open file.
void WriteNodeXml(const DvXml::Node& node, DvXml::TextFile& out);

}  // namespace DvDCD2::basDOMDocument
