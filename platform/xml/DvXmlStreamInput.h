#pragma once
// A file parsed a block at a time, each block's limits checked before libxml2 sees it: the parse of
// a read in records, and of a file whose type alone is wanted. Not for use outside platform/xml.
#include "platform/xml/DvXml.h"

#include <QString>

#include <libxml/parser.h>

namespace DvXml {

class TreeBuilder;

// What a parse in blocks came to.
struct BlockParse {
    ParseError error;         // errorCode 0 when the file was read whole and is well-formed
    xmlDocPtr doc = nullptr;  // what libxml2 made of it, for the caller to free
};

// Parses the file a block at a time with the parser (which it frees) and, when given, the builder.
BlockParse ParseInBlocks(const QString& path, xmlParserCtxtPtr ctxt, TreeBuilder* builder);

}  // namespace DvXml
