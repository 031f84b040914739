#pragma once
// Builds a document's records while libxml2 parses it, so that libxml2's own tree never holds more
// than the open elements and their latest children: an element's record is made at its start (its
// attributes then complete), and whenever an element's children so far are complete (a child
// element, a comment, an instruction or a reference has just ended) they become records and
// libxml2's nodes of them are freed. The characters of an element are kept here and become one text
// record where libxml2 would have ended its text node (libxml2 makes no node of them); CDATA
// sections, which libxml2 joins when adjacent, are left to it until they are complete. The records
// come out as a whole tree built from libxml2's would.
//
// libxml2's handlers around the ones that build its tree (setHandlers) feed the builder that is active
// on the thread (see ActiveParse). Not for use outside platform/xml.
#include "platform/xml/DvXmlTree.h"

#include <QHash>
#include <QStringDecoder>

#include <libxml/parser.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace DvXml {

struct RecordStream;

class TreeBuilder {
public:
    explicit TreeBuilder(Tree& tree) : tree_(&tree) {}
    // A builder of a read in records (the records go to the stream, each in a tree of its own).
    explicit TreeBuilder(RecordStream& stream);

    // Sets the handlers of a parser that build its tree through the builder active on the thread.
    static void setHandlers(xmlSAXHandler* sax);
    // Makes builder the thread's active one (null: none); returns the one that was.
    static TreeBuilder* activate(TreeBuilder* builder);

    // The record of a node of libxml2's that became one; -1 for one that did not (yet).
    static qint32 recordOf(xmlNodePtr n) {
        return n && n->_private ? qint32(reinterpret_cast<std::intptr_t>(n->_private) - 1) : -1;
    }

    // The document's own list: the XML declaration as the file has it (declData null without
    // one), then what libxml2 holds at document level.
    void finishDocument(xmlDocPtr doc, const QString& declData);

private:
    // libxml2's handlers, around the ones that build its tree. The steps below are theirs alone, so
    // the hot ones are inline in their one file.
    static void startElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                               int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                               const xmlChar** attributes);
    static void endElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri);
    static void characters(void* ctx, const xmlChar* ch, int length);
    static void cdataBlock(void* ctx, const xmlChar* value, int length);
    static void comment(void* ctx, const xmlChar* value);
    static void processingInstruction(void* ctx, const xmlChar* target, const xmlChar* data);
    static void reference(void* ctx, const xmlChar* name);
    static void takeAfter(void* ctx);
    static void textEnds();

    // An element libxml2 has just made. Those of an entity's replacement text, which libxml2 parses
    // on its own below a node of its own, stay libxml2's.
    void elementStarted(xmlNodePtr n);
    void startRecord();
    void takeAttributes(xmlNodePtr n, qint32 e);
    // An element of ours is about to end: its last children are taken, and its list is made.
    void elementEnding(xmlNodePtr n);
    void makeChildList(qint32 e);
    // The children so far of an element of ours, all complete, become records of its list.
    void takeChildren(xmlNodePtr parent);
    // Characters of an element of ours: kept as they come, and joined into one text record when
    // the text ends (at a child, a comment, an instruction, a reference, a CDATA section or the
    // element's end), as libxml2 joins them into one text node; white space alone makes none. False
    // for characters that are libxml2's to keep (those of an entity's replacement text).
    bool takeText(xmlNodePtr n, const xmlChar* ch, int length);
    // The text kept so far, as a record among its element's children.
    void flushText();
    qint32 nameOf(const xmlChar* name, xmlNsPtr ns);
    qint32 textRecord(const char* s, qsizetype length);
    void setUtf8(qint32 r, const char* text, qsizetype length);
    qint32 attribute(xmlAttrPtr a);
    qint32 convert(xmlNodePtr n, qint32 p);
    qint32 elementRecord(xmlNodePtr n);
    qint32 cdataRecord(xmlNodePtr n);
    qint32 entityReference(xmlNodePtr n);
    qint32 documentType(xmlDtdPtr dtd);

    Tree* tree_;
    QHash<const xmlChar*, qint32> ownNames_;
    QHash<const xmlChar*, qint32>* names_ = &ownNames_;  // the names of tree_, by libxml2's
    RecordStream* stream_ = nullptr;
    QHash<const void*, std::pair<qsizetype, qint32>> entityTexts_;
    QStringDecoder utf8_{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
    std::vector<qint32> taken_;        // the children taken so far of the open elements, innermost last
    std::vector<size_t> frames_;       // where each open element's children start in taken_
    xmlNodePtr pendingFor_ = nullptr;  // the element whose text is being read
    std::string pendingText_;          // that text so far, in UTF-8
};

}  // namespace DvXml
