// libxml2 as this layer runs it: its set-up once a process (CP932 read from the code page's own
// table), a parser with this layer's handlers, and the errors of a parse.
#include "platform/xml/DvXmlParser.h"
#include "platform/xml/DvXmlTreeBuilder.h"

#include "platform/base/Cp932.h"

#include <libxml/SAX2.h>
#include <libxml/encoding.h>
#include <libxml/xmlerror.h>

#include <mutex>

namespace DvXml {

namespace {

void silentGenericError(void*, const char*, ...) {}

thread_local ErrorCollector* activeCollector = nullptr;

void collectError(void*, xmlErrorPtr err) {
    ErrorCollector* c = activeCollector;
    if (!c || !err || err->level < XML_ERR_ERROR)
        return;
    const bool fatal = err->level == XML_ERR_FATAL;
    if (c->haveFatal || (c->haveAny && !fatal)) {
        // An encoding failure carries no place; the parser's error that follows it does.
        if (c->first.line == 0 && err->line > 0) {
            c->first.line = err->line;
            c->first.linepos = err->int2;
        }
        return;
    }
    c->haveAny = true;
    c->haveFatal = fatal;
    c->first.errorCode = err->code;
    c->first.reason = QString::fromUtf8(err->message ? err->message : "").trimmed();
    c->first.line = err->line;
    c->first.linepos = err->int2;
}

// libxml2's reading of CP932 from the code page's own table instead of the C library's converter,
// which is opened and set up for every file. It ends where the converter ends, with the same
// answers: -2 before an undefined byte or pair (libxml2 names the bytes there), -3 before a lead
// byte that is the last of the input (the rest comes with the next block), -1 when the output is
// full; 0 when every byte is read.
int Cp932ToUtf8(unsigned char* out, int* outLength, const unsigned char* in, int* inLength) {
    const Cp932::Utf8Run run = Cp932::DecodeToUtf8(in, *inLength, out, *outLength);
    *inLength = run.read;
    *outLength = run.written;
    switch (run.end) {
    case Cp932::RunEnd::Done: return 0;
    case Cp932::RunEnd::OutputFull: return -1;
    case Cp932::RunEnd::Incomplete: return -3;
    case Cp932::RunEnd::Undefined: return -2;
    }
    return -2;
}

// Without content a parser's handlers make nothing of the elements and what lies inside them.
void DropContentHandlers(xmlSAXHandler* sax) {
    sax->startElementNs = nullptr;
    sax->endElementNs = nullptr;
    sax->comment = nullptr;
    sax->processingInstruction = nullptr;
    sax->reference = nullptr;
    sax->characters = nullptr;
    sax->ignorableWhitespace = nullptr;
    sax->cdataBlock = nullptr;
}

}  // namespace

void Init() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        // A handler registered under the name is found before the C library's converter. Files are
        // only read through libxml2, never written, so the handler has no output side.
        xmlNewCharEncodingHandler("CP932", Cp932ToUtf8, nullptr);
        // libxml2 upper-cases aliases, so each spelling of a name is covered by one entry.
        for (const char* alias : {"SHIFT_JIS", "SHIFT-JIS", "SJIS", "X-SJIS", "MS_KANJI", "CSSHIFTJIS", "WINDOWS-31J"})
            xmlAddEncodingAlias("CP932", alias);
    });
}

xmlParserCtxtPtr NewParser(bool content) {
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        return nullptr;
    ctxt->sax->serror = collectError;
    if (content)
        TreeBuilder::setHandlers(ctxt->sax);
    else
        DropContentHandlers(ctxt->sax);
    ctxt->vctxt.error = silentGenericError;
    ctxt->vctxt.warning = silentGenericError;
    return ctxt;
}

ActiveParse::ActiveParse(TreeBuilder* builder, ErrorCollector* collector)
    : outerBuilder_(TreeBuilder::activate(builder)), outerCollector_(activeCollector) {
    activeCollector = collector;
    xmlSetGenericErrorFunc(nullptr, silentGenericError);
    xmlSetStructuredErrorFunc(nullptr, collectError);
}

ActiveParse::~ActiveParse() {
    TreeBuilder::activate(outerBuilder_);
    activeCollector = outerCollector_;
    xmlSetStructuredErrorFunc(nullptr, outerCollector_ ? collectError : nullptr);
}

ParseError FaultOf(const ErrorCollector& collector, const QString& url) {
    ParseError e = collector.first;
    if (e.reason.isEmpty())
        e.reason = QStringLiteral("XML として読み込めません。");
    if (e.errorCode == 0)
        e.errorCode = kErrParse;
    e.url = url;
    return e;
}

}  // namespace DvXml
