// A node handle's calls: its kind, name, value and text, its place among its parent's children, the
// changes of its children and its attributes.
#include "platform/xml/DvXmlTree.h"

#include <QRegularExpression>

namespace DvXml {

namespace {

QString trimXmlSpace(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isXmlSpace(s[b]))
        ++b;
    while (e > b && isXmlSpace(s[e - 1]))
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

bool canHoldChildren(NodeType t) { return t == NODE_ELEMENT || t == NODE_DOCUMENT || t == NODE_DOCUMENT_FRAGMENT; }

QString fixedName(NodeType type) {
    switch (type) {
    case NODE_TEXT: return QStringLiteral("#text");
    case NODE_CDATA_SECTION: return QStringLiteral("#cdata-section");
    case NODE_COMMENT: return QStringLiteral("#comment");
    case NODE_DOCUMENT: return QStringLiteral("#document");
    case NODE_DOCUMENT_FRAGMENT: return QStringLiteral("#document-fragment");
    default: return QString();
    }
}

void collectText(const Tree& t, qint32 i, QString& out) {
    const Tree::Run& run = t.recs[size_t(i)].children;
    for (const qint32* c = t.begin(run); c != t.begin(run) + run.count; ++c) {
        const NodeType type = t.type(*c);
        if (type == NODE_TEXT || type == NODE_CDATA_SECTION)
            out += t.value(*c);
        else if (type == NODE_ELEMENT || type == NODE_ENTITY_REFERENCE)
            collectText(t, *c, out);
    }
}

// The kinds of node that hold a value of their own.
bool holdsValue(NodeType type) {
    switch (type) {
    case NODE_TEXT:
    case NODE_CDATA_SECTION:
    case NODE_COMMENT:
    case NODE_PROCESSING_INSTRUCTION:
    case NODE_ATTRIBUTE: return true;
    default: return false;
    }
}

// The record of the attribute of that name; -1 when there is none.
qint32 findAttribute(const At& a, const QString& name) {
    const Tree::Run& run = a.rec().attrs;
    for (const qint32* k = a.t->begin(run); k != a.t->begin(run) + run.count; ++k) {
        const qint32 n = a.t->recs[size_t(*k)].name;
        if (n >= 0 && a.t->names[size_t(n)] == name)
            return *k;
    }
    return -1;
}

}  // namespace

std::vector<std::pair<QString, QString>> pseudoAttributes(QStringView data) {
    static const QRegularExpression re(QStringLiteral(R"re(([^\s=]+)\s*=\s*(?:"([^"]*)"|'([^']*)'))re"));
    std::vector<std::pair<QString, QString>> out;
    auto it = re.globalMatch(data);
    while (it.hasNext()) {
        auto m = it.next();
        out.emplace_back(m.captured(1), m.capturedStart(2) >= 0 ? m.captured(2) : m.captured(3));
    }
    return out;
}

bool Node::operator==(const Node& other) const {
    Node storageA, storageB;
    const Node& a = NodeAccess::live(*this, storageA);
    const Node& b = NodeAccess::live(other, storageB);
    return a.t == b.t && (!a.t || a.i == b.i);
}

NodeType Node::nodeType() const {
    const At a(*this);
    return a ? a.type() : NODE_INVALID;
}

QString Node::nodeName() const {
    const At a(*this);
    if (!a)
        return QString();
    const qint32 name = a.rec().name;
    return name >= 0 ? a.t->names[size_t(name)] : fixedName(a.type());
}

QString Node::nodeValue() const {
    const At a(*this);
    return a && holdsValue(a.type()) ? a.t->value(a.i).toString() : QString();
}

void Node::setNodeValue(const QString& value) {
    const At a(*this);
    if (a && holdsValue(a.type()))
        a.t->setValue(a.i, value);
}

QString Node::text() const {
    const At a(*this);
    if (!a)
        return QString();
    switch (a.type()) {
    case NODE_ELEMENT:
    case NODE_ENTITY_REFERENCE:
    case NODE_DOCUMENT:
    case NODE_DOCUMENT_FRAGMENT: {
        // An element of no text or of one text (nearly every element a check reads) is read without
        // a string grown piece by piece; the result is the one the general way gives.
        const Tree::Run& run = a.t->recs[size_t(a.i)].children;
        if (run.count == 0)
            return QString();
        if (run.count == 1) {
            const qint32 only = *a.t->begin(run);
            const NodeType type = a.t->type(only);
            if (type == NODE_TEXT || type == NODE_CDATA_SECTION) {
                const QStringView whole = a.t->value(only);
                if (whole.isEmpty())
                    return QString();
                return trimXmlSpace(whole.toString());
            }
        }
        QString out;
        collectText(*a.t, a.i, out);
        return trimXmlSpace(out);
    }
    case NODE_DOCUMENT_TYPE: return getAttribute(QStringLiteral("SYSTEM"));
    default: return nodeValue();
    }
}

void Node::setText(const QString& text) {
    const At a(*this);
    if (!a)
        return;
    if (a.type() != NODE_ELEMENT) {
        setNodeValue(text);
        return;
    }
    Tree& t = *a.t;
    Tree::Run& run = a.rec().children;
    for (qint32 k = 0; k < run.count; ++k) {
        Tree::Rec& c = t.recs[size_t(t.lists[size_t(run.begin + k)])];
        c.parent = -1;
        c.position = -1;
    }
    run.count = 0;
    if (!text.isEmpty())
        t.appendChild(a.i, t.add(NODE_TEXT, -1, text));
}

Node Node::parentNode() const {
    const At a(*this);
    return a && a.rec().parent >= 0 ? a.handle(a.rec().parent) : Node();
}

Document Node::ownerDocument() const {
    const At a(*this);
    return NodeAccess::document(a ? NodeAccess::tree(a.node) : TreePtr());
}

QString Node::childText(int index) const {
    const At a(*this);
    if (!a)
        return QString();
    const Tree::Run& run = a.rec().children;
    if (index < 0 || index >= run.count)
        return QString();
    const qint32 c = a.t->lists[size_t(run.begin + index)];
    const NodeType type = a.t->type(c);
    switch (type) {
    case NODE_ELEMENT:
    case NODE_ENTITY_REFERENCE:
    case NODE_DOCUMENT:
    case NODE_DOCUMENT_FRAGMENT: {
        QString out;
        collectText(*a.t, c, out);
        return trimXmlSpace(out);
    }
    case NODE_DOCUMENT_TYPE: return a.child(index).text();
    default: return holdsValue(type) ? a.t->value(c).toString() : QString();
    }
}

bool Node::hasChildNodes() const {
    const At a(*this);
    return a && a.rec().children.count > 0;
}

int Node::childCount() const {
    const At a(*this);
    return a ? a.rec().children.count : 0;
}

Node Node::childAt(int index) const {
    const At a(*this);
    return a ? a.child(index) : Node();
}

QList<Node> Node::childNodes() const {
    QList<Node> out;
    const At a(*this);
    if (a) {
        const Tree::Run& run = a.rec().children;
        out.reserve(run.count);
        for (qint32 k = 0; k < run.count; ++k)
            out.append(a.handle(a.t->lists[size_t(run.begin + k)]));
    }
    return out;
}

Node Node::firstChild() const { return childAt(0); }

Node Node::lastChild() const { return childAt(childCount() - 1); }

Node Node::nextSibling() const {
    const At a(*this);
    if (!a || a.type() == NODE_ATTRIBUTE || a.rec().parent < 0)
        return Node();
    const qint32 position = a.rec().position;
    return At(a.handle(a.rec().parent)).child(position + 1);
}

Node Node::previousSibling() const {
    const At a(*this);
    if (!a || a.type() == NODE_ATTRIBUTE || a.rec().parent < 0 || a.rec().position <= 0)
        return Node();
    const qint32 position = a.rec().position;
    return At(a.handle(a.rec().parent)).child(position - 1);
}

Node Node::appendChild(const Node& child) { return insertBefore(child, Node()); }

Node Node::insertBefore(const Node& child, const Node& reference) {
    const At a(*this);
    const At c(child);
    if (!a || !c || !canHoldChildren(a.type()))
        return Node();
    if (c.type() == NODE_ATTRIBUTE || c.type() == NODE_DOCUMENT || c.type() == NODE_INVALID)
        return Node();
    if (c.t == a.t)
        for (qint32 up = a.i; up >= 0; up = a.t->recs[size_t(up)].parent)
            if (up == c.i)
                return Node();
    const At r(reference);
    if (r && (r.t != a.t || r.type() == NODE_ATTRIBUTE || r.rec().parent != a.i))
        return Node();
    if (r && r.t == c.t && r.i == c.i)
        return child;
    Tree& t = *a.t;
    qint32 moved = c.i;
    Node result = child;
    if (c.t == a.t) {
        t.detach(c.i);
    } else {
        // A node of another document is copied here; its handles follow the copy.
        const TreePtr source = NodeAccess::tree(c.node);
        source->detach(c.i);
        moved = copyNode(*source, c.i, NodeAccess::tree(a.node), true);
        if (!t.forwards.empty())
            shortenForwards(NodeAccess::tree(a.node), source.get());
        result = a.handle(moved);
    }
    Tree::Run& run = t.recs[size_t(a.i)].children;
    t.recs[size_t(moved)].parent = a.i;
    t.insertAt(run, r ? t.recs[size_t(r.i)].position : run.count, moved);
    return result;
}

Node Node::removeChild(const Node& child) {
    const At a(*this);
    const At c(child);
    if (!a || !c || c.t != a.t || c.type() == NODE_ATTRIBUTE || c.rec().parent != a.i)
        return Node();
    a.t->detach(c.i);
    return child;
}

QList<Node> Node::attributes() const {
    QList<Node> out;
    const At a(*this);
    if (!a)
        return out;
    if (a.type() == NODE_PROCESSING_INSTRUCTION) {
        // Read from the data each time, as the data may change.
        for (const auto& [n, v] : pseudoAttributes(a.t->value(a.i))) {
            const qint32 k = a.t->add(NODE_ATTRIBUTE, a.t->intern(n), v);
            a.t->recs[size_t(k)].parent = a.i;
            out.append(a.handle(k));
        }
        return out;
    }
    const Tree::Run& run = a.rec().attrs;
    for (qint32 k = 0; k < run.count; ++k)
        out.append(a.handle(a.t->lists[size_t(run.begin + k)]));
    return out;
}

int Node::attributeCount() const {
    const At a(*this);
    if (!a)
        return 0;
    if (a.type() == NODE_PROCESSING_INSTRUCTION)
        return int(pseudoAttributes(a.t->value(a.i)).size());
    return a.rec().attrs.count;
}

bool Node::hasAttribute(const QString& name) const {
    const At a(*this);
    if (!a)
        return false;
    if (a.type() == NODE_PROCESSING_INSTRUCTION) {
        for (const auto& [n, v] : pseudoAttributes(a.t->value(a.i)))
            if (n == name)
                return true;
        return false;
    }
    return findAttribute(a, name) >= 0;
}

QString Node::getAttribute(const QString& name) const {
    const At a(*this);
    if (!a)
        return QString();
    if (a.type() == NODE_PROCESSING_INSTRUCTION) {
        for (const auto& [n, v] : pseudoAttributes(a.t->value(a.i)))
            if (n == name)
                return v;
        return QString();
    }
    const qint32 k = findAttribute(a, name);
    return k >= 0 ? a.t->value(k).toString() : QString();
}

void Node::setAttribute(const QString& name, const QString& value) {
    const At a(*this);
    if (!a || a.type() != NODE_ELEMENT || name.isEmpty())
        return;
    const qint32 k = findAttribute(a, name);
    if (k >= 0)
        a.t->setValue(k, value);
    else
        a.t->appendAttribute(a.i, a.t->add(NODE_ATTRIBUTE, a.t->intern(name), value));
}

void Node::removeAttribute(const QString& name) {
    const At a(*this);
    if (!a || a.type() != NODE_ELEMENT)
        return;
    for (qint32 k = findAttribute(a, name); k >= 0; k = findAttribute(a, name)) {
        Tree::Rec& r = a.t->recs[size_t(k)];
        const qint32 position = r.position;
        r.parent = -1;
        r.position = -1;
        a.t->removeAt(a.rec().attrs, position);
    }
}

}  // namespace DvXml
