#pragma once
// libxml2 as this layer runs it: its options, the collection of its errors, a parser with this layer's
// handlers, and the parse under way on a thread. Not for use outside platform/xml.
#include "platform/xml/DvXml.h"

#include <libxml/parser.h>

namespace DvXml {

class TreeBuilder;

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;

// The error a parse is reported by: its first fatal error, else its first error (a later error lends
// it its place when it had none).
struct ErrorCollector {
    bool haveFatal = false;
    bool haveAny = false;
    ParseError first;
};

// A parser with this layer's handlers: without content the elements and what lies inside them are
// parsed and checked but kept nowhere. Null when none can be made.
xmlParserCtxtPtr NewParser(bool content);

// While a parse runs, its builder and error collector are the thread's; a parse started inside one
// of its handlers (an event loop run from a record's handler may load a file) has its own and gives
// the outer ones back.
class ActiveParse {
public:
    ActiveParse(TreeBuilder* builder, ErrorCollector* collector);
    ~ActiveParse();
    ActiveParse(const ActiveParse&) = delete;
    ActiveParse& operator=(const ActiveParse&) = delete;

private:
    TreeBuilder* outerBuilder_;
    ErrorCollector* outerCollector_;
};

// The error of a parse libxml2 found faulty.
ParseError FaultOf(const ErrorCollector& collector, const QString& url);

}  // namespace DvXml
