#include "platform/xml/DvXml.h"

#include "platform/base/Cp932.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <libxml/encoding.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace DvXml {

struct NodeData {
    NodeType type = NODE_INVALID;
    QString name;
    QString value;
    std::weak_ptr<NodeData> parent;
    std::weak_ptr<NodeData> owner;
    std::vector<std::shared_ptr<NodeData>> children;
    std::vector<std::shared_ptr<NodeData>> attrs;
    // Document only, made when first set: the many other nodes of a tree carry no room for them.
    struct DocumentFields {
        ParseError error;
        QString url;
        QString version;
        QString encoding;
    };
    std::unique_ptr<DocumentFields> fields;
    DocumentFields& doc() {
        if (!fields)
            fields = std::make_unique<DocumentFields>();
        return *fields;
    }
    const DocumentFields& doc() const {
        static const DocumentFields none;
        return fields ? *fields : none;
    }
};

// Gives the implementation access to the handles' data.
struct NodeAccess {
    static const std::shared_ptr<NodeData>& data(const Node& n) { return n.d; }
    static Node node(std::shared_ptr<NodeData> d) { return Node(std::move(d)); }
    static Document document(std::shared_ptr<NodeData> d) { return Document(std::move(d)); }
};

namespace {

using DataPtr = std::shared_ptr<NodeData>;

void silentGenericError(void*, const char*, ...) {}

bool isXmlSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

QString trimXmlSpace(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isXmlSpace(s[b]))
        ++b;
    while (e > b && isXmlSpace(s[e - 1]))
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

QString fromXml(const xmlChar* s) { return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString(); }

DataPtr newData(NodeType type, const QString& name, const QString& value, const DataPtr& owner) {
    auto d = std::make_shared<NodeData>();
    d->type = type;
    d->name = name;
    d->value = value;
    d->owner = owner;
    return d;
}

bool canHoldChildren(NodeType t) { return t == NODE_ELEMENT || t == NODE_DOCUMENT || t == NODE_DOCUMENT_FRAGMENT; }

void setOwner(const DataPtr& d, const DataPtr& owner) {
    d->owner = owner;
    for (auto& a : d->attrs)
        a->owner = owner;
    for (auto& c : d->children)
        setOwner(c, owner);
}

void detach(const DataPtr& child) {
    if (auto p = child->parent.lock()) {
        auto& v = p->children;
        v.erase(std::remove(v.begin(), v.end(), child), v.end());
    }
    child->parent.reset();
}

void collectText(const NodeData& d, QString& out) {
    for (const auto& c : d.children) {
        if (c->type == NODE_TEXT || c->type == NODE_CDATA_SECTION)
            out += c->value;
        else if (c->type == NODE_ELEMENT || c->type == NODE_ENTITY_REFERENCE)
            collectText(*c, out);
    }
}

// Pseudo-attributes of a processing instruction's data: name="value" or name='value' pairs.
std::vector<std::pair<QString, QString>> pseudoAttributes(const QString& data) {
    static const QRegularExpression re(QStringLiteral(R"re(([^\s=]+)\s*=\s*(?:"([^"]*)"|'([^']*)'))re"));
    std::vector<std::pair<QString, QString>> out;
    auto it = re.globalMatch(data);
    while (it.hasNext()) {
        auto m = it.next();
        out.emplace_back(m.captured(1), m.capturedStart(2) >= 0 ? m.captured(2) : m.captured(3));
    }
    return out;
}

std::vector<DataPtr> attributeNodes(const DataPtr& d) {
    if (d->type == NODE_PROCESSING_INSTRUCTION) {
        std::vector<DataPtr> out;
        for (const auto& [n, v] : pseudoAttributes(d->value)) {
            auto a = newData(NODE_ATTRIBUTE, n, v, d->owner.lock());
            a->parent = d;
            out.push_back(a);
        }
        return out;
    }
    return d->attrs;
}

// ---- loading -------------------------------------------------------------------------------

// Limits no delivery file comes near. They are checked before libxml2 sees the bytes, so no file can
// hold a check before its first cancel point (libxml2 looks for duplicate attributes in time that
// grows with the square of their number).
constexpr qint64 kMaxDocumentBytes = 256LL * 1024 * 1024;
constexpr int kMaxAttributesPerElement = 1000;
constexpr qint64 kDefaultMaxMarkup = 2000000;
qint64 maxMarkup = kDefaultMaxMarkup;

// The line of the first element with more attributes than the limit allows; 0 when there is none.
// The bytes are ASCII-compatible here (UTF-8 or CP932, whose trail bytes never are '<', '>', '"',
// '\'' or '='); UTF-16 is scanned after conversion.
int lineOfOverfullElement(const QByteArray& bytes) {
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    int line = 1;
    auto skipTo = [&](qsizetype i, const char* end) {
        const qsizetype len = qsizetype(std::strlen(end));
        for (; i + len <= n; ++i) {
            if (p[i] == '\n')
                ++line;
            if (std::memcmp(p + i, end, size_t(len)) == 0)
                return i + len;
        }
        return n;
    };
    // Counts the line of c and follows the quotes of a markup; true when c stands outside them.
    auto unquoted = [&](char c, char& quote) {
        if (c == '\n')
            ++line;
        if (quote) {
            if (c == quote)
                quote = 0;
            return false;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            return false;
        }
        return true;
    };
    for (qsizetype i = 0; i < n;) {
        if (p[i] == '\n')
            ++line;
        if (p[i] != '<') {
            ++i;
            continue;
        }
        if (i + 4 <= n && std::memcmp(p + i, "<!--", 4) == 0) {
            i = skipTo(i + 4, "-->");
        } else if (i + 9 <= n && std::memcmp(p + i, "<![CDATA[", 9) == 0) {
            i = skipTo(i + 9, "]]>");
        } else if (i + 2 <= n && p[i + 1] == '?') {
            i = skipTo(i + 2, "?>");
        } else if (i + 2 <= n && p[i + 1] == '!') {
            // A document type: its internal subset may hold '<' and '>' of its own.
            int depth = 0;
            char quote = 0;
            for (++i; i < n; ++i) {
                const char c = p[i];
                if (!unquoted(c, quote))
                    continue;
                if (c == '[') {
                    ++depth;
                } else if (c == ']') {
                    --depth;
                } else if (c == '>' && depth <= 0) {
                    ++i;
                    break;
                }
            }
        } else {
            const int startLine = line;
            int attributes = 0;
            char quote = 0;
            for (++i; i < n; ++i) {
                const char c = p[i];
                if (!unquoted(c, quote))
                    continue;
                if (c == '=') {
                    if (++attributes > kMaxAttributesPerElement)
                        return startLine;
                } else if (c == '>') {
                    ++i;
                    break;
                }
            }
        }
    }
    return 0;
}

struct ErrorCollector {
    bool haveFatal = false;
    bool haveAny = false;
    ParseError first;
};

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

// While a document is built, its element and attribute names: libxml2 keeps each name once in its
// dictionary, so one text serves every node of that name.
thread_local QHash<const xmlChar*, QString>* namesBeingBuilt = nullptr;

QString qualifiedName(const xmlChar* name, xmlNsPtr ns) {
    if (ns && ns->prefix)
        return fromXml(ns->prefix) + u':' + fromXml(name);
    if (!namesBeingBuilt)
        return fromXml(name);
    auto it = namesBeingBuilt->constFind(name);
    if (it == namesBeingBuilt->constEnd())
        it = namesBeingBuilt->insert(name, fromXml(name));
    return it.value();
}

void convertChildren(xmlDocPtr doc, xmlNodePtr first, const DataPtr& parent, const DataPtr& owner);

// An attribute's value as written: an entity reference stays "&name;", as in element text (libxml2's
// own xmlNodeListGetString would substitute it, in time and memory that grow with the square of
// the nesting).
QString attributeValue(xmlAttrPtr a) {
    QString value;
    for (xmlNodePtr c = a->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE)
            value += fromXml(c->content);
        else if (c->type == XML_ENTITY_REF_NODE)
            value += u'&' + fromXml(c->name) + u';';
    }
    return value;
}

DataPtr convertNode(xmlDocPtr doc, xmlNodePtr n, const DataPtr& owner) {
    switch (n->type) {
    case XML_ELEMENT_NODE: {
        auto d = newData(NODE_ELEMENT, qualifiedName(n->name, n->ns), QString(), owner);
        for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next) {
            QString an = ns->prefix ? QStringLiteral("xmlns:") + fromXml(ns->prefix) : QStringLiteral("xmlns");
            auto a = newData(NODE_ATTRIBUTE, an, fromXml(ns->href), owner);
            a->parent = d;
            d->attrs.push_back(a);
        }
        for (xmlAttrPtr a = n->properties; a; a = a->next) {
            auto ad = newData(NODE_ATTRIBUTE, qualifiedName(a->name, a->ns), attributeValue(a), owner);
            ad->parent = d;
            d->attrs.push_back(ad);
        }
        convertChildren(doc, n->children, d, owner);
        return d;
    }
    case XML_TEXT_NODE: {
        QString t = trimXmlSpace(fromXml(n->content));
        if (t.isEmpty())
            return nullptr;
        return newData(NODE_TEXT, QStringLiteral("#text"), t, owner);
    }
    case XML_CDATA_SECTION_NODE:
        return newData(NODE_CDATA_SECTION, QStringLiteral("#cdata-section"), fromXml(n->content), owner);
    case XML_COMMENT_NODE:
        return newData(NODE_COMMENT, QStringLiteral("#comment"), UnescapeComment(fromXml(n->content)), owner);
    case XML_PI_NODE: return newData(NODE_PROCESSING_INSTRUCTION, fromXml(n->name), fromXml(n->content), owner);
    case XML_ENTITY_REF_NODE: {
        // An entity declared in the document's own subset reads as its text (its replacement text as
        // declared: references inside it are not expanded again, so no file can grow beyond itself).
        auto d = newData(NODE_ENTITY_REFERENCE, fromXml(n->name), QString(), owner);
        const xmlEntityPtr entity = xmlGetDocEntity(doc, n->name);
        if (entity && entity->etype == XML_INTERNAL_GENERAL_ENTITY && entity->content) {
            auto t = newData(NODE_TEXT, QStringLiteral("#text"), fromXml(entity->content), owner);
            t->parent = d;
            d->children.push_back(t);
        }
        return d;
    }
    case XML_DTD_NODE: {
        auto* dtd = reinterpret_cast<xmlDtdPtr>(n);
        auto d = newData(NODE_DOCUMENT_TYPE, fromXml(dtd->name), QString(), owner);
        if (dtd->SystemID) {
            auto a = newData(NODE_ATTRIBUTE, QStringLiteral("SYSTEM"), fromXml(dtd->SystemID), owner);
            a->parent = d;
            d->attrs.push_back(a);
        }
        if (dtd->ExternalID) {
            auto a = newData(NODE_ATTRIBUTE, QStringLiteral("PUBLIC"), fromXml(dtd->ExternalID), owner);
            a->parent = d;
            d->attrs.push_back(a);
        }
        return d;
    }
    default: return nullptr;
    }
}

void convertChildren(xmlDocPtr doc, xmlNodePtr first, const DataPtr& parent, const DataPtr& owner) {
    for (xmlNodePtr c = first; c; c = c->next) {
        if (DataPtr d = convertNode(doc, c, owner)) {
            d->parent = parent;
            parent->children.push_back(std::move(d));
        }
    }
}

// The XML declaration as written at the start of the file: its data (between "<?xml" and "?>").
// Null when the file has none.
QString declarationData(const QByteArray& bytes) {
    QString head;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        auto dec = QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        head = dec(bytes.mid(2, 400));
    } else {
        QByteArray b = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3, 200) : bytes.left(200);
        head = QString::fromLatin1(b);
    }
    if (!head.startsWith(QLatin1String("<?xml")) || head.size() < 6 || !isXmlSpace(head[5]))
        return QString();
    qsizetype end = head.indexOf(QLatin1String("?>"));
    if (end < 0)
        return QString();
    return head.mid(5, end - 5).trimmed();
}

QString resolveWithoutCase(const QString& path) {
    if (QFileInfo::exists(path))
        return path;
    QString abs = QFileInfo(path).absoluteFilePath();
    QStringList parts = abs.split(u'/', Qt::SkipEmptyParts);
    QString cur = QStringLiteral("/");
    for (const QString& part : parts) {
        QString next = QDir(cur).filePath(part);
        if (!QFileInfo::exists(next)) {
            const QStringList entries =
                QDir(cur).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            auto it = std::find_if(entries.begin(), entries.end(),
                                   [&](const QString& e) { return e.compare(part, Qt::CaseInsensitive) == 0; });
            if (it == entries.end())
                return path;
            next = QDir(cur).filePath(*it);
        }
        cur = next;
    }
    return cur;
}

void resetDocument(NodeData& d) {
    for (auto& c : d.children)
        c->parent.reset();
    d.children.clear();
    d.doc().error = ParseError();
    d.doc().version.clear();
    d.doc().encoding.clear();
}

}  // namespace

// ---- init and escapes ----------------------------------------------------------------------------

void Init() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        // libxml2 upper-cases aliases, so each spelling of a name is covered by one entry.
        for (const char* alias : {"SHIFT_JIS", "SHIFT-JIS", "SJIS", "X-SJIS", "MS_KANJI", "CSSHIFTJIS", "WINDOWS-31J"})
            xmlAddEncodingAlias("CP932", alias);
    });
}

void SetMaxMarkup(qint64 count) { maxMarkup = count > 0 ? count : kDefaultMaxMarkup; }

QString EscapeComment(const QString& text) {
    QString out;
    out.reserve(text.size());
    auto percent = [&out](const QByteArray& bytes) {
        for (unsigned char b : bytes)
            out += QStringLiteral("%%1").arg(b, 2, 16, QChar(u'0')).toUpper();
    };
    for (qsizetype i = 0; i < text.size();) {
        char32_t cp = text[i].unicode();
        qsizetype len = 1;
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            len = 2;
        }
        const bool last = i + len >= text.size();
        if (cp == U'%') {
            out += QStringLiteral("%25");
        } else if (cp == U'-' && (last || text[i + 1] == u'-')) {
            out += QStringLiteral("%2D");
        } else if ((cp < 0x20 && cp != U'\t' && cp != U'\n') || !Cp932::CanEncode(cp)) {
            percent(text.mid(i, len).toUtf8());
        } else {
            out += text.mid(i, len);
        }
        i += len;
    }
    return out;
}

QString UnescapeComment(const QString& text) {
    if (!text.contains(u'%'))
        return text;
    auto hex = [](QChar c) -> int {
        if (c >= u'0' && c <= u'9')
            return c.unicode() - u'0';
        if (c >= u'A' && c <= u'F')
            return c.unicode() - u'A' + 10;
        if (c >= u'a' && c <= u'f')
            return c.unicode() - u'a' + 10;
        return -1;
    };
    auto isEscape = [&](qsizetype at) {
        return at + 2 < text.size() && text[at] == u'%' && hex(text[at + 1]) >= 0 && hex(text[at + 2]) >= 0;
    };
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isEscape(i)) {
            out += text[i];
            ++i;
            continue;
        }
        // A run of %XX escapes is one UTF-8 byte sequence.
        qsizetype start = i;
        QByteArray bytes;
        while (isEscape(i)) {
            bytes += char(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 3;
        }
        auto dec = QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString decoded = dec(bytes);
        if (dec.hasError())
            out += text.mid(start, i - start);
        else
            out += decoded;
    }
    return out;
}

QString EscapeText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

QString EscapeAttribute(const QString& text) {
    QString out = EscapeText(text);
    out.replace(u'"', QStringLiteral("&quot;"));
    return out;
}

// ---- Node ----------------------------------------------------------------------------------------

NodeType Node::nodeType() const { return d ? d->type : NODE_INVALID; }

QString Node::nodeName() const { return d ? d->name : QString(); }

// The kinds of node that hold a value of their own.
static bool holdsValue(NodeType type) {
    switch (type) {
    case NODE_TEXT:
    case NODE_CDATA_SECTION:
    case NODE_COMMENT:
    case NODE_PROCESSING_INSTRUCTION:
    case NODE_ATTRIBUTE: return true;
    default: return false;
    }
}

QString Node::nodeValue() const { return d && holdsValue(d->type) ? d->value : QString(); }

void Node::setNodeValue(const QString& value) {
    if (d && holdsValue(d->type))
        d->value = value;
}

QString Node::text() const {
    if (!d)
        return QString();
    switch (d->type) {
    case NODE_ELEMENT:
    case NODE_ENTITY_REFERENCE:
    case NODE_DOCUMENT:
    case NODE_DOCUMENT_FRAGMENT: {
        QString out;
        collectText(*d, out);
        return trimXmlSpace(out);
    }
    case NODE_DOCUMENT_TYPE: return getAttribute(QStringLiteral("SYSTEM"));
    default: return nodeValue();
    }
}

void Node::setText(const QString& text) {
    if (!d)
        return;
    if (d->type == NODE_ELEMENT) {
        for (auto& c : d->children)
            c->parent.reset();
        d->children.clear();
        if (!text.isEmpty()) {
            auto t = newData(NODE_TEXT, QStringLiteral("#text"), text, d->owner.lock());
            t->parent = d;
            d->children.push_back(t);
        }
        return;
    }
    setNodeValue(text);
}

Node Node::parentNode() const { return d ? NodeAccess::node(d->parent.lock()) : Node(); }

Document Node::ownerDocument() const {
    if (!d)
        return Document::null();
    auto o = d->owner.lock();
    return NodeAccess::document(o);
}

bool Node::hasChildNodes() const { return d && !d->children.empty(); }

int Node::childCount() const { return d ? int(d->children.size()) : 0; }

Node Node::childAt(int index) const {
    if (!d || index < 0 || index >= int(d->children.size()))
        return Node();
    return NodeAccess::node(d->children[size_t(index)]);
}

QList<Node> Node::childNodes() const {
    QList<Node> out;
    if (d) {
        out.reserve(qsizetype(d->children.size()));
        for (const auto& c : d->children)
            out.append(NodeAccess::node(c));
    }
    return out;
}

Node Node::firstChild() const { return childAt(0); }

Node Node::lastChild() const { return d ? childAt(int(d->children.size()) - 1) : Node(); }

static int indexInParent(const std::shared_ptr<NodeData>& d, std::shared_ptr<NodeData>* parentOut) {
    auto p = d->parent.lock();
    if (!p)
        return -1;
    *parentOut = p;
    auto it = std::find(p->children.begin(), p->children.end(), d);
    return it == p->children.end() ? -1 : int(it - p->children.begin());
}

Node Node::nextSibling() const {
    if (!d)
        return Node();
    std::shared_ptr<NodeData> p;
    int i = indexInParent(d, &p);
    return i < 0 ? Node() : NodeAccess::node(p).childAt(i + 1);
}

Node Node::previousSibling() const {
    if (!d)
        return Node();
    std::shared_ptr<NodeData> p;
    int i = indexInParent(d, &p);
    return i <= 0 ? Node() : NodeAccess::node(p).childAt(i - 1);
}

Node Node::appendChild(const Node& child) { return insertBefore(child, Node()); }

Node Node::insertBefore(const Node& child, const Node& reference) {
    const DataPtr& c = NodeAccess::data(child);
    if (!d || !c || !canHoldChildren(d->type))
        return Node();
    if (c->type == NODE_ATTRIBUTE || c->type == NODE_DOCUMENT || c->type == NODE_INVALID)
        return Node();
    for (DataPtr a = d; a; a = a->parent.lock())
        if (a == c)
            return Node();
    const DataPtr& ref = NodeAccess::data(reference);
    if (ref && ref->parent.lock() != d)
        return Node();
    if (ref == c)
        return child;
    detach(c);
    auto pos = ref ? std::find(d->children.begin(), d->children.end(), ref) : d->children.end();
    d->children.insert(pos, c);
    c->parent = d;
    DataPtr owner = d->type == NODE_DOCUMENT ? d : d->owner.lock();
    if (c->owner.lock() != owner)
        setOwner(c, owner);
    return child;
}

Node Node::removeChild(const Node& child) {
    const DataPtr& c = NodeAccess::data(child);
    if (!d || !c || c->parent.lock() != d)
        return Node();
    detach(c);
    return child;
}

QList<Node> Node::attributes() const {
    QList<Node> out;
    if (!d)
        return out;
    for (const auto& a : attributeNodes(d))
        out.append(NodeAccess::node(a));
    return out;
}

int Node::attributeCount() const {
    if (!d)
        return 0;
    if (d->type == NODE_PROCESSING_INSTRUCTION)
        return int(pseudoAttributes(d->value).size());
    return int(d->attrs.size());
}

bool Node::hasAttribute(const QString& name) const {
    if (!d)
        return false;
    for (const auto& a : attributeNodes(d))
        if (a->name == name)
            return true;
    return false;
}

QString Node::getAttribute(const QString& name) const {
    if (!d)
        return QString();
    for (const auto& a : attributeNodes(d))
        if (a->name == name)
            return a->value;
    return QString();
}

void Node::setAttribute(const QString& name, const QString& value) {
    if (!d || d->type != NODE_ELEMENT || name.isEmpty())
        return;
    for (auto& a : d->attrs) {
        if (a->name == name) {
            a->value = value;
            return;
        }
    }
    auto a = newData(NODE_ATTRIBUTE, name, value, d->owner.lock());
    a->parent = d;
    d->attrs.push_back(a);
}

void Node::removeAttribute(const QString& name) {
    if (!d || d->type != NODE_ELEMENT)
        return;
    auto& v = d->attrs;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const DataPtr& a) { return a->name == name; }), v.end());
}

// ---- Document ------------------------------------------------------------------------------------

Document::Document() : Node(std::make_shared<NodeData>()) {
    Init();
    d->type = NODE_DOCUMENT;
    d->name = QStringLiteral("#document");
    d->owner = d;
}

Document Document::null() { return Document(std::shared_ptr<NodeData>()); }

const ParseError& Document::parseError() const {
    static const ParseError none;
    return d ? d->doc().error : none;
}

QString Document::url() const { return d ? d->doc().url : QString(); }

namespace {

// A parse a LoadShare keeps for the next load of the same unchanged file.
struct KeptParse {
    QString local;  // the file as found, absolute
    qint64 size = 0;
    qint64 modified = 0;
    xmlDocPtr doc = nullptr;
    QString declaration;  // the XML declaration's data; null without one
};

}  // namespace

struct LoadShareState {
    std::vector<KeptParse> kept;
};

namespace {

thread_local LoadShareState* activeShare = nullptr;

qint64 ModifiedOf(const QFileInfo& info) { return info.lastModified().toMSecsSinceEpoch(); }

// Reads the file a load names into bytes; false with the error set in d when it cannot.
bool readDocumentFile(NodeData& d, const QString& path, QString* found, QFileInfo* info) {
    QString local = path;
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
    if (scheme.match(path).hasMatch()) {
        QUrl u(path);
        if (!u.isLocalFile()) {
            d.doc().error = {kErrNotLocal, QStringLiteral("ローカルのファイルではありません。"), 0, 0, path};
            return false;
        }
        local = u.toLocalFile();
    }
    local = resolveWithoutCase(local);
    *info = QFileInfo(local);
    if (!info->exists()) {
        d.doc().error = {kErrFileNotFound, QStringLiteral("指定されたファイルが見つかりません。"), 0, 0, path};
        return false;
    }
    *found = local;
    return true;
}

bool readDocumentBytes(NodeData& d, const QString& path, const QString& local, const QFileInfo& info,
                       QByteArray* bytes) {
    QFile f(local);
    // Only a plain file is opened: a pipe or a device named like a file would block the load or never end.
    if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
        d.doc().error = {kErrFileUnreadable, QStringLiteral("ファイルを読み込めません。"), 0, 0, path};
        return false;
    }
    if (info.size() > kMaxDocumentBytes) {
        d.doc().error = {kErrParse, QStringLiteral("ファイルが大きすぎます。"), 0, 0, path};
        return false;
    }
    *bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        d.doc().error = {kErrFileUnreadable, QStringLiteral("ファイルを読み込めません。"), 0, 0, path};
        return false;
    }
    return true;
}

// Parses the bytes with libxml2 after the limits' checks; null with the error set in d when the
// text is no well-formed XML or breaks a limit.
xmlDocPtr parseDocumentBytes(NodeData& d, const QByteArray& bytes) {
    if (bytes.size() > kMaxDocumentBytes) {
        d.doc().error = {kErrParse, QStringLiteral("ファイルが大きすぎます。"), 0, 0, d.doc().url};
        return nullptr;
    }
    {
        QByteArray scanned = bytes;
        if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
            auto utf16 =
                QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
            scanned = QString(utf16(bytes.mid(2))).toUtf8();
        }
        // Every element, comment and instruction opens with "<", so their count is at most this.
        if (scanned.count('<') > maxMarkup) {
            d.doc().error = {kErrParse, QStringLiteral("要素が多すぎます (%1 を超えています)。").arg(maxMarkup), 0, 0,
                             d.doc().url};
            return nullptr;
        }
        if (const int line = lineOfOverfullElement(scanned)) {
            d.doc().error = {
                kErrParse, QStringLiteral("要素の属性が多すぎます (%1 を超えています)。").arg(kMaxAttributesPerElement),
                line, 0, d.doc().url};
            return nullptr;
        }
    }

    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        d.doc().error = {kErrParse, QStringLiteral("XML パーサを作成できません。"), 0, 0, d.doc().url};
        return nullptr;
    }
    ErrorCollector collector;
    activeCollector = &collector;
    ctxt->sax->serror = collectError;
    ctxt->vctxt.error = silentGenericError;
    ctxt->vctxt.warning = silentGenericError;
    xmlSetGenericErrorFunc(nullptr, silentGenericError);
    xmlSetStructuredErrorFunc(nullptr, collectError);

    const int options = XML_PARSE_NONET | XML_PARSE_NOWARNING;
    const QByteArray urlBytes = d.doc().url.toUtf8();
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()),
                                      urlBytes.isEmpty() ? nullptr : urlBytes.constData(), nullptr, options);
    activeCollector = nullptr;
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    // A prefix without its namespace declaration is an error too (libxml2 only notes it).
    const bool wellFormed = doc && ctxt->wellFormed && ctxt->nsWellFormed;
    xmlFreeParserCtxt(ctxt);
    if (!wellFormed) {
        ParseError e = collector.first;
        if (e.reason.isEmpty())
            e.reason = QStringLiteral("XML として読み込めません。");
        if (e.errorCode == 0)
            e.errorCode = kErrParse;
        e.url = d.doc().url;
        d.doc().error = e;
        if (doc)
            xmlFreeDoc(doc);
        return nullptr;
    }
    return doc;
}

// Builds the document's nodes from libxml2's tree, which it frees.
void fillDocument(const DataPtr& d, xmlDocPtr doc, const QString& declData) {
    if (!declData.isNull()) {
        for (const auto& [n, v] : pseudoAttributes(declData)) {
            if (n == u"version")
                d->doc().version = v;
            else if (n == u"encoding")
                d->doc().encoding = v;
        }
        auto pi = newData(NODE_PROCESSING_INSTRUCTION, QStringLiteral("xml"), declData, d);
        pi->parent = d;
        d->children.push_back(pi);
    } else if (doc->encoding) {
        // A declaration this reader could not see (UTF-16 without a byte-order mark).
        d->doc().version = fromXml(doc->version);
        d->doc().encoding = fromXml(doc->encoding);
    }
    QHash<const xmlChar*, QString> names;
    namesBeingBuilt = doc->dict ? &names : nullptr;
    convertChildren(doc, doc->children, d, d);
    namesBeingBuilt = nullptr;
    xmlFreeDoc(doc);
}

// The parse the active share keeps of the file, taken out of the share; null when there is none or
// the file changed since.
xmlDocPtr takeKeptParse(const QFileInfo& info, QString* declaration) {
    if (!activeShare)
        return nullptr;
    auto& kept = activeShare->kept;
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->local != QDir::cleanPath(info.absoluteFilePath()))
            continue;
        xmlDocPtr doc = it->doc;
        const bool same = it->size == info.size() && it->modified == ModifiedOf(info);
        *declaration = it->declaration;
        kept.erase(it);
        if (same)
            return doc;
        xmlFreeDoc(doc);
        return nullptr;
    }
    return nullptr;
}

}  // namespace

LoadShare::LoadShare() : previous_(activeShare) { activeShare = new LoadShareState; }

LoadShare::~LoadShare() {
    for (const KeptParse& k : activeShare->kept)
        xmlFreeDoc(k.doc);
    delete activeShare;
    activeShare = previous_;
}

bool Document::load(const QString& path) {
    if (!d)
        return false;
    Init();
    resetDocument(*d);
    d->doc().url = path;
    QString local;
    QFileInfo info;
    if (!readDocumentFile(*d, path, &local, &info))
        return false;
    QString declaration;
    if (xmlDocPtr doc = takeKeptParse(info, &declaration)) {
        fillDocument(d, doc, declaration);
        return true;
    }
    QByteArray bytes;
    if (!readDocumentBytes(*d, path, local, info, &bytes))
        return false;
    return loadBytes(bytes, path);
}

Node DocumentTypeOf(const QString& path, bool* loads) {
    Init();
    *loads = false;
    NodeData scratch;
    scratch.doc().url = path;
    QString local;
    QFileInfo info;
    QByteArray bytes;
    if (!readDocumentFile(scratch, path, &local, &info) || !readDocumentBytes(scratch, path, local, info, &bytes))
        return Node();
    xmlDocPtr doc = parseDocumentBytes(scratch, bytes);
    if (!doc)
        return Node();
    *loads = true;
    Document holder;
    Node doctype;
    for (xmlNodePtr n = doc->children; n; n = n->next) {
        if (n->type == XML_DTD_NODE) {
            doctype = holder.appendChild(NodeAccess::node(convertNode(doc, n, NodeAccess::data(holder))));
            break;
        }
    }
    if (activeShare)
        activeShare->kept.push_back(
            {QDir::cleanPath(info.absoluteFilePath()), info.size(), ModifiedOf(info), doc, declarationData(bytes)});
    else
        xmlFreeDoc(doc);
    return doctype;
}

bool Document::loadXML(const QString& xml) {
    QString text = xml;
    // The text is already decoded: drop an encoding declaration so that the UTF-8 bytes are read
    // as such.
    static const QRegularExpression decl(
        QStringLiteral(R"re(^(\s*<\?xml[^?]*?)\s+encoding\s*=\s*("[^"]*"|'[^']*'))re"));
    text.replace(decl, QStringLiteral("\\1"));
    return loadBytes(text.toUtf8());
}

bool Document::loadBytes(const QByteArray& bytes, const QString& url) {
    if (!d)
        return false;
    Init();
    resetDocument(*d);
    if (!url.isEmpty())
        d->doc().url = url;
    xmlDocPtr doc = parseDocumentBytes(*d, bytes);
    if (!doc)
        return false;
    fillDocument(d, doc, declarationData(bytes));
    return true;
}

Node Document::documentElement() const {
    if (!d)
        return Node();
    for (const auto& c : d->children)
        if (c->type == NODE_ELEMENT)
            return NodeAccess::node(c);
    return Node();
}

Node Document::doctype() const {
    if (!d)
        return Node();
    for (const auto& c : d->children)
        if (c->type == NODE_DOCUMENT_TYPE)
            return NodeAccess::node(c);
    return Node();
}

QString Document::xmlVersion() const { return d ? d->doc().version : QString(); }

QString Document::xmlEncoding() const { return d ? d->doc().encoding : QString(); }

Node Document::createElement(const QString& name) const {
    if (!d)
        return Node();
    const QByteArray utf8 = name.toUtf8();
    if (name.isEmpty() || xmlValidateName(reinterpret_cast<const xmlChar*>(utf8.constData()), 0) != 0)
        return Node();
    return NodeAccess::node(newData(NODE_ELEMENT, name, QString(), d));
}

Node Document::createTextNode(const QString& text) const {
    return d ? NodeAccess::node(newData(NODE_TEXT, QStringLiteral("#text"), text, d)) : Node();
}

Node Document::createComment(const QString& text) const {
    return d ? NodeAccess::node(newData(NODE_COMMENT, QStringLiteral("#comment"), text, d)) : Node();
}

Node Document::createCDATASection(const QString& text) const {
    return d ? NodeAccess::node(newData(NODE_CDATA_SECTION, QStringLiteral("#cdata-section"), text, d)) : Node();
}

Node Document::createProcessingInstruction(const QString& target, const QString& data) const {
    if (!d || target.isEmpty())
        return Node();
    return NodeAccess::node(newData(NODE_PROCESSING_INSTRUCTION, target, data, d));
}

Node Document::createDocumentType(const QString& rootName, const QString& systemId, const QString& publicId) const {
    if (!d || rootName.isEmpty())
        return Node();
    auto t = newData(NODE_DOCUMENT_TYPE, rootName, QString(), d);
    auto add = [&](const QString& n, const QString& v) {
        auto a = newData(NODE_ATTRIBUTE, n, v, d);
        a->parent = t;
        t->attrs.push_back(a);
    };
    if (!systemId.isEmpty())
        add(QStringLiteral("SYSTEM"), systemId);
    if (!publicId.isEmpty())
        add(QStringLiteral("PUBLIC"), publicId);
    return NodeAccess::node(t);
}

Node Document::createAttribute(const QString& name, const QString& value) const {
    if (!d || name.isEmpty())
        return Node();
    return NodeAccess::node(newData(NODE_ATTRIBUTE, name, value, d));
}

}  // namespace DvXml
