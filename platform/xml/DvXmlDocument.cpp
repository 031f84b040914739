// A document's own calls besides its load: made empty or null, what its last load left (error, path,
// declaration), its element and document type, and the new nodes it makes.
#include "platform/xml/DvXmlTree.h"

namespace DvXml {

Document::Document() : Node(std::make_shared<Tree>(), 0) { Init(); }

Document Document::null() { return Document(TreePtr()); }

const ParseError& Document::parseError() const {
    static const ParseError none;
    return t ? t->error : none;
}

QString Document::url() const { return t ? t->url : QString(); }

Node Document::documentElement() const {
    const At a(*this);
    if (!a)
        return Node();
    const Tree::Run& run = a.rec().children;
    for (qint32 k = 0; k < run.count; ++k)
        if (a.t->type(a.t->lists[size_t(run.begin + k)]) == NODE_ELEMENT)
            return a.child(k);
    return Node();
}

Node Document::doctype() const {
    const At a(*this);
    if (!a)
        return Node();
    const Tree::Run& run = a.rec().children;
    for (qint32 k = 0; k < run.count; ++k)
        if (a.t->type(a.t->lists[size_t(run.begin + k)]) == NODE_DOCUMENT_TYPE)
            return a.child(k);
    return Node();
}

QString Document::xmlVersion() const { return t ? t->version : QString(); }

QString Document::xmlEncoding() const { return t ? t->encoding : QString(); }

Node Document::createElement(const QString& name) const {
    const qint32 id = t ? t->elementName(name) : -1;
    return id < 0 ? Node() : NodeAccess::node(t, t->add(NODE_ELEMENT, id));
}

Node Document::createTextNode(const QString& text) const {
    return t ? NodeAccess::node(t, t->add(NODE_TEXT, -1, text)) : Node();
}

Node Document::createComment(const QString& text) const {
    return t ? NodeAccess::node(t, t->add(NODE_COMMENT, -1, text)) : Node();
}

Node Document::createCDATASection(const QString& text) const {
    return t ? NodeAccess::node(t, t->add(NODE_CDATA_SECTION, -1, text)) : Node();
}

Node Document::createProcessingInstruction(const QString& target, const QString& data) const {
    if (!t || target.isEmpty())
        return Node();
    return NodeAccess::node(t, t->add(NODE_PROCESSING_INSTRUCTION, t->intern(target), data));
}

Node Document::createDocumentType(const QString& rootName, const QString& systemId, const QString& publicId) const {
    if (!t || rootName.isEmpty())
        return Node();
    const qint32 d = t->add(NODE_DOCUMENT_TYPE, t->intern(rootName));
    if (!systemId.isEmpty())
        t->appendAttribute(d, t->add(NODE_ATTRIBUTE, t->intern(QStringLiteral("SYSTEM")), systemId));
    if (!publicId.isEmpty())
        t->appendAttribute(d, t->add(NODE_ATTRIBUTE, t->intern(QStringLiteral("PUBLIC")), publicId));
    return NodeAccess::node(t, d);
}

Node Document::createAttribute(const QString& name, const QString& value) const {
    if (!t || name.isEmpty())
        return Node();
    return NodeAccess::node(t, t->add(NODE_ATTRIBUTE, t->intern(name), value));
}

}  // namespace DvXml
