// The tree builder's steps, and libxml2's handlers that feed it while it parses.
#include "platform/xml/DvXmlTreeBuilder.h"
#include "platform/xml/DvXmlRecordStream.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>

#include <cstring>

namespace DvXml {

namespace {

thread_local TreeBuilder* activeBuilder = nullptr;

// libxml2's nodes below parent are records now, or are dropped: libxml2 needs no more of them.
void freeChildren(xmlNodePtr parent) {
    xmlFreeNodeList(parent->children);
    parent->children = nullptr;
    parent->last = nullptr;
}

}  // namespace

TreeBuilder::TreeBuilder(RecordStream& stream)
    : tree_(stream.rootTree.get()), names_(&stream.rootNames), stream_(&stream) {}

void TreeBuilder::elementStarted(xmlNodePtr n) {
    if (!n->parent || (n->parent->type != XML_DOCUMENT_NODE && recordOf(n->parent) < 0))
        return;
    flushText();
    const bool startsRecord = stream_ && stream_->rootNode && n->parent == stream_->rootNode;
    if (startsRecord)
        startRecord();
    const qint32 e = tree_->add(NODE_ELEMENT, nameOf(n->name, n->ns));
    tree_->recs[size_t(e)].parent = n->parent->type == XML_DOCUMENT_NODE || startsRecord ? 0 : recordOf(n->parent);
    takeAttributes(n, e);
    n->_private = reinterpret_cast<void*>(std::intptr_t(e) + 1);
    frames_.push_back(taken_.size());
    if (stream_ && n->parent->type == XML_DOCUMENT_NODE && !stream_->rootNode)
        stream_->rootStarted(n, e);
}

// A record below the root of a stream: built in the tree the stream gives it.
inline void TreeBuilder::startRecord() {
    tree_ = stream_->startRecord();
    names_ = &stream_->recordNames;
    entityTexts_.clear();
}

// The attributes of element e, its namespace declarations first, as its list of attribute records.
inline void TreeBuilder::takeAttributes(xmlNodePtr n, qint32 e) {
    qint32 count = 0;
    for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next)
        ++count;
    for (xmlAttrPtr a = n->properties; a; a = a->next)
        ++count;
    if (!count)
        return;
    tree_->recs[size_t(e)].attrs = tree_->allocate(count);
    qint32 k = 0;
    auto put = [&](qint32 a) {
        Tree::Rec& r = tree_->recs[size_t(a)];
        r.parent = e;
        r.position = k;
        Tree::Run& run = tree_->recs[size_t(e)].attrs;
        tree_->lists[size_t(run.begin + k)] = a;
        run.count = ++k;
    };
    for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next) {
        const QString name = ns->prefix ? QStringLiteral("xmlns:") + fromXml(ns->prefix) : QStringLiteral("xmlns");
        put(tree_->add(NODE_ATTRIBUTE, tree_->intern(name), fromXml(ns->href)));
    }
    for (xmlAttrPtr a = n->properties; a; a = a->next)
        put(attribute(a));
    // Their values are read: libxml2 needs no more of them (the namespaces stay, for the
    // elements below).
    xmlFreePropList(n->properties);
    n->properties = nullptr;
}

inline void TreeBuilder::elementEnding(xmlNodePtr n) {
    const qint32 e = recordOf(n);
    if (e < 0 || frames_.empty())
        return;
    if (stream_ && n == stream_->rootNode) {
        tree_ = stream_->rootTree.get();
        names_ = &stream_->rootNames;
    }
    takeChildren(n);
    flushText();
    makeChildList(e);
}

// The children taken for element e, the innermost open one, as its list.
inline void TreeBuilder::makeChildList(qint32 e) {
    const size_t first = frames_.back();
    frames_.pop_back();
    const qint32 count = qint32(taken_.size() - first);
    Tree::Run run = tree_->allocate(count);
    for (qint32 k = 0; k < count; ++k) {
        const qint32 c = taken_[first + size_t(k)];
        tree_->lists[size_t(run.begin + k)] = c;
        tree_->recs[size_t(c)].position = k;
    }
    run.count = count;
    tree_->recs[size_t(e)].children = run;
    taken_.resize(first);
}

void TreeBuilder::takeChildren(xmlNodePtr parent) {
    const qint32 p = recordOf(parent);
    if (p < 0 || !parent->children)
        return;
    if (stream_ && parent == stream_->rootNode) {
        stream_->handOutRecords(parent, tree_);
        freeChildren(parent);
        return;
    }
    for (xmlNodePtr c = parent->children; c; c = c->next) {
        const qint32 r = convert(c, p);
        if (r >= 0)
            taken_.push_back(r);
    }
    freeChildren(parent);
}

inline bool TreeBuilder::takeText(xmlNodePtr n, const xmlChar* ch, int length) {
    if (!n || recordOf(n) < 0 || frames_.empty())
        return false;
    // Between the records of a stream the root's text is dropped, as its other children are.
    if (stream_ && n == stream_->rootNode)
        return true;
    if (pendingFor_ != n) {
        flushText();
        // What libxml2 keeps of the element so far (a CDATA section) comes before this text.
        takeChildren(n);
        pendingFor_ = n;
    }
    pendingText_.append(reinterpret_cast<const char*>(ch), size_t(length));
    return true;
}

void TreeBuilder::flushText() {
    if (!pendingFor_)
        return;
    const xmlNodePtr n = std::exchange(pendingFor_, nullptr);
    const qint32 r = textRecord(pendingText_.data(), qsizetype(pendingText_.size()));
    if (r >= 0) {
        tree_->recs[size_t(r)].parent = recordOf(n);
        taken_.push_back(r);
    }
    pendingText_.clear();
}

void TreeBuilder::finishDocument(xmlDocPtr doc, const QString& declData) {
    std::vector<qint32> top;
    if (!declData.isNull())
        top.push_back(tree_->add(NODE_PROCESSING_INSTRUCTION, tree_->intern(QStringLiteral("xml")), declData));
    for (xmlNodePtr c = doc->children; c; c = c->next) {
        const qint32 r = convert(c, 0);
        if (r >= 0)
            top.push_back(r);
    }
    tree_->recs[0].children = tree_->allocate(qint32(top.size()));
    for (qint32 r : top)
        tree_->appendChild(0, r);
}

qint32 TreeBuilder::nameOf(const xmlChar* name, xmlNsPtr ns) {
    if (ns && ns->prefix)
        return tree_->intern(fromXml(ns->prefix) + u':' + fromXml(name));
    // Element and attribute names come from libxml2's dictionary, which keeps each name once, so
    // its address finds it again.
    auto it = names_->constFind(name);
    if (it != names_->constEnd())
        return it.value();
    const qint32 i = tree_->intern(fromXml(name));
    names_->insert(name, i);
    return i;
}

// The record of a text, trimmed of white space at both ends; -1 for white space alone.
inline qint32 TreeBuilder::textRecord(const char* s, qsizetype length) {
    qsizetype b = 0, e = length;
    while (b < e && isXmlSpace(s[b]))
        ++b;
    while (e > b && isXmlSpace(s[e - 1]))
        --e;
    if (b == e)
        return -1;
    const qint32 r = tree_->add(NODE_TEXT, -1);
    setUtf8(r, s + b, e - b);
    return r;
}

// Appends the UTF-8 text to the pool as the value of record r.
void TreeBuilder::setUtf8(qint32 r, const char* text, qsizetype length) {
    Tree::Rec& rec = tree_->recs[size_t(r)];
    rec.value = tree_->pool.size();
    QChar* out = tree_->reservePool(length);
    // Names, numbers, dates and codes are ASCII: their characters are widened as they stand. Any
    // other text goes to the decoder whole (it reads each as a text of its own, from its start).
    qsizetype ascii = 0;
    while (ascii < length && static_cast<unsigned char>(text[ascii]) < 0x80) {
        out[ascii] = QChar(char16_t(text[ascii]));
        ++ascii;
    }
    QChar* end = ascii == length ? out + length : utf8_.appendToBuffer(out, QByteArrayView(text, length));
    tree_->pool.resize(tree_->pool.size() - length + (end - out));
    rec.valueLength = qint32(end - out);
}

// An attribute's value as written: an entity reference stays "&name;", as in element text
// (libxml2's own xmlNodeListGetString would substitute it, in time and memory that grow with
// the square of the nesting).
qint32 TreeBuilder::attribute(xmlAttrPtr a) {
    const qint32 r = tree_->add(NODE_ATTRIBUTE, nameOf(a->name, a->ns));
    if (a->children && !a->children->next && a->children->type == XML_TEXT_NODE && a->children->content) {
        const char* text = reinterpret_cast<const char*>(a->children->content);
        setUtf8(r, text, qsizetype(std::strlen(text)));
        return r;
    }
    QString value;
    for (xmlNodePtr c = a->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE)
            value += fromXml(c->content);
        else if (c->type == XML_ENTITY_REF_NODE)
            value += u'&' + fromXml(c->name) + u';';
    }
    tree_->setValue(r, value);
    return r;
}

// The record of a complete node of libxml2's below parent p; -1 for one that is no node here
// (white space).
qint32 TreeBuilder::convert(xmlNodePtr n, qint32 p) {
    qint32 r = -1;
    switch (n->type) {
    case XML_ELEMENT_NODE: r = elementRecord(n); break;
    case XML_TEXT_NODE: {
        const char* s = reinterpret_cast<const char*>(n->content);
        if (!s || (r = textRecord(s, qsizetype(std::strlen(s)))) < 0)
            return -1;
        break;
    }
    case XML_CDATA_SECTION_NODE: r = cdataRecord(n); break;
    case XML_COMMENT_NODE: r = tree_->add(NODE_COMMENT, -1, UnescapeComment(fromXml(n->content))); break;
    case XML_PI_NODE:
        r = tree_->add(NODE_PROCESSING_INSTRUCTION, tree_->intern(fromXml(n->name)), fromXml(n->content));
        break;
    case XML_ENTITY_REF_NODE: r = entityReference(n); break;
    case XML_DTD_NODE: r = documentType(reinterpret_cast<xmlDtdPtr>(n)); break;
    default: return -1;
    }
    tree_->recs[size_t(r)].parent = p;
    return r;
}

// An element's record: made at its start, or, for one not met at its start (no parse makes one),
// taken over whole.
inline qint32 TreeBuilder::elementRecord(xmlNodePtr n) {
    qint32 r = recordOf(n);
    if (r >= 0)
        return r;
    r = tree_->add(NODE_ELEMENT, nameOf(n->name, n->ns));
    for (xmlAttrPtr a = n->properties; a; a = a->next)
        tree_->appendAttribute(r, attribute(a));
    for (xmlNodePtr c = n->children; c; c = c->next) {
        const qint32 k = convert(c, r);
        if (k >= 0)
            tree_->appendChild(r, k);
    }
    return r;
}

inline qint32 TreeBuilder::cdataRecord(xmlNodePtr n) {
    const qint32 r = tree_->add(NODE_CDATA_SECTION, -1);
    if (n->content)
        setUtf8(r, reinterpret_cast<const char*>(n->content),
                qsizetype(std::strlen(reinterpret_cast<const char*>(n->content))));
    return r;
}

// An entity declared in the document's own subset reads as its text (its replacement text as
// declared: references inside it are not expanded again, so no file can grow beyond itself). Its
// references share one copy of that text.
inline qint32 TreeBuilder::entityReference(xmlNodePtr n) {
    const qint32 r = tree_->add(NODE_ENTITY_REFERENCE, tree_->intern(fromXml(n->name)));
    const xmlEntityPtr entity = xmlGetDocEntity(n->doc, n->name);
    if (entity && entity->etype == XML_INTERNAL_GENERAL_ENTITY && entity->content) {
        const qint32 t = tree_->add(NODE_TEXT, -1);
        auto it = entityTexts_.constFind(entity);
        if (it == entityTexts_.constEnd()) {
            const char* s = reinterpret_cast<const char*>(entity->content);
            setUtf8(t, s, qsizetype(std::strlen(s)));
            const Tree::Rec& text = tree_->recs[size_t(t)];
            it = entityTexts_.insert(entity, {text.value, text.valueLength});
        }
        tree_->recs[size_t(t)].value = it->first;
        tree_->recs[size_t(t)].valueLength = it->second;
        tree_->appendChild(r, t);
    }
    return r;
}

// The document type: named after the root element, its SYSTEM and PUBLIC identifiers as attributes.
inline qint32 TreeBuilder::documentType(xmlDtdPtr dtd) {
    const qint32 r = tree_->add(NODE_DOCUMENT_TYPE, tree_->intern(fromXml(dtd->name)));
    if (dtd->SystemID)
        tree_->appendAttribute(
            r, tree_->add(NODE_ATTRIBUTE, tree_->intern(QStringLiteral("SYSTEM")), fromXml(dtd->SystemID)));
    if (dtd->ExternalID)
        tree_->appendAttribute(
            r, tree_->add(NODE_ATTRIBUTE, tree_->intern(QStringLiteral("PUBLIC")), fromXml(dtd->ExternalID)));
    return r;
}

// ---- libxml2's handlers, around the ones that build its tree ------------------------------------

void TreeBuilder::startElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                                 int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                                 const xmlChar** attributes) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    xmlNodePtr before = ctxt->node;
    xmlSAX2StartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted, attributes);
    if (activeBuilder && ctxt->node && ctxt->node != before && ctxt->node->type == XML_ELEMENT_NODE)
        activeBuilder->elementStarted(ctxt->node);
}

void TreeBuilder::endElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    xmlNodePtr n = ctxt->node;
    const bool ours = activeBuilder && recordOf(n) >= 0;
    if (ours)
        activeBuilder->elementEnding(n);
    xmlSAX2EndElementNs(ctx, localname, prefix, uri);
    if (ours && n->parent && n->parent->type == XML_ELEMENT_NODE)
        activeBuilder->takeChildren(n->parent);
}

inline void TreeBuilder::takeAfter(void* ctx) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    if (activeBuilder && ctxt->node && !ctxt->inSubset)
        activeBuilder->takeChildren(ctxt->node);
}

// The text of an element of ours is kept by the builder; the rest is libxml2's.
void TreeBuilder::characters(void* ctx, const xmlChar* ch, int length) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    if (!activeBuilder || !activeBuilder->takeText(ctxt->node, ch, length))
        xmlSAX2Characters(ctx, ch, length);
}

// What ends a text: the text kept so far goes before it.
inline void TreeBuilder::textEnds() {
    if (activeBuilder)
        activeBuilder->flushText();
}

void TreeBuilder::cdataBlock(void* ctx, const xmlChar* value, int length) {
    textEnds();
    xmlSAX2CDataBlock(ctx, value, length);
}

void TreeBuilder::comment(void* ctx, const xmlChar* value) {
    textEnds();
    xmlSAX2Comment(ctx, value);
    takeAfter(ctx);
}

void TreeBuilder::processingInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
    textEnds();
    xmlSAX2ProcessingInstruction(ctx, target, data);
    takeAfter(ctx);
}

void TreeBuilder::reference(void* ctx, const xmlChar* name) {
    textEnds();
    xmlSAX2Reference(ctx, name);
    takeAfter(ctx);
}

void TreeBuilder::setHandlers(xmlSAXHandler* sax) {
    sax->startElementNs = startElementNs;
    sax->endElementNs = endElementNs;
    sax->comment = comment;
    sax->processingInstruction = processingInstruction;
    sax->reference = reference;
    sax->characters = characters;
    if (sax->ignorableWhitespace == xmlSAX2Characters)
        sax->ignorableWhitespace = characters;
    sax->cdataBlock = cdataBlock;
}

TreeBuilder* TreeBuilder::activate(TreeBuilder* builder) { return std::exchange(activeBuilder, builder); }

}  // namespace DvXml
