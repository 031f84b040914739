#include "platform/xml/DvXml.h"
#include "platform/xml/DvXmlLimits.h"

#include "platform/base/Contract.h"
#include "platform/base/HelperPlacement.h"
#include "platform/base/Cp932.h"
#include "platform/base/MemoryPages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <libxml/SAX2.h>
#include <libxml/dict.h>
#include <libxml/encoding.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace DvXml {

// The nodes of one document. Each node is one record of `recs` (the document itself is record 0);
// the child and attribute lists of a record are runs of `lists`, and every text is a range of
// `pool`. Nothing is freed before the document: a run that outgrows its room moves to the end of
// `lists`, a value set anew is appended to `pool`, a detached node keeps its record. So a range of
// the pool is never written twice, and several records may share one (an entity's text).
// The table's invariant: a run lies inside `lists` and holds no more than its room (insertAt and
// removeAt check it, and give every node they move its new slot in `position`).
struct Tree {
    struct Run {
        qint32 begin = 0;
        qint32 count = 0;
        qint32 capacity = 0;
    };
    struct Rec {
        qsizetype value = 0;  // the value's first character in pool
        qint32 valueLength = 0;
        qint32 name = -1;      // in names; -1 for the fixed name of the type ("#text", ...)
        qint32 parent = -1;    // an attribute's parent is its element
        qint32 position = -1;  // in the parent's children or attributes; -1 for a PI's pseudo-attribute
        Run children;
        Run attrs;
        quint8 type = NODE_INVALID;
        bool moved = false;  // copied into another document: forwards holds where
    };

    std::vector<Rec> recs;
    std::vector<qint32> lists;
    QString pool;
    std::vector<QString> names;
    QHash<QString, qint32> nameIndex;
    std::vector<bool> elementNames;  // by name id: checked as an element's name
    std::unordered_map<qint32, Node> forwards;

    // The document's own fields.
    ParseError error;
    QString url;
    QString version;
    QString encoding;

    Tree() { recs.push_back(documentRec()); }

    static Rec documentRec() {
        Rec d;
        d.type = NODE_DOCUMENT;
        return d;
    }

    NodeType type(qint32 i) const { return NodeType(recs[size_t(i)].type); }
    QStringView value(const Rec& r) const { return QStringView(pool.constData() + r.value, r.valueLength); }
    QStringView value(qint32 i) const { return value(recs[size_t(i)]); }
    const qint32* begin(const Run& run) const { return lists.data() + run.begin; }

    qint32 intern(const QString& name) {
        auto it = nameIndex.constFind(name);
        if (it != nameIndex.constEnd())
            return it.value();
        names.push_back(name);
        return nameIndex.insert(name, qint32(names.size() - 1)).value();
    }

    // The id of name as a new element's name; -1 when it is no XML name. A writer makes thousands of
    // elements of a few dozen names: each name is checked once.
    qint32 elementName(const QString& name) {
        auto it = nameIndex.constFind(name);
        if (it != nameIndex.constEnd() && size_t(it.value()) < elementNames.size() && elementNames[size_t(it.value())])
            return it.value();
        if (name.isEmpty() || xmlValidateName(reinterpret_cast<const xmlChar*>(name.toUtf8().constData()), 0) != 0)
            return -1;
        const qint32 id = intern(name);
        if (elementNames.size() <= size_t(id))
            elementNames.resize(size_t(id) + 1);
        elementNames[size_t(id)] = true;
        return id;
    }

    // Room for n more characters at the end of the pool, grown in steps that double it.
    QChar* reservePool(qsizetype n) {
        const qsizetype size = pool.size();
        if (size + n > pool.capacity())
            pool.reserve(std::max(size + n, pool.capacity() * 2));
        pool.resize(size + n);
        return pool.data() + size;
    }

    void setValue(qint32 i, QStringView v) {
        Rec& r = recs[size_t(i)];
        r.value = pool.size();
        r.valueLength = qint32(v.size());
        if (!v.isEmpty())
            std::copy(v.begin(), v.end(), reservePool(v.size()));
    }

    // While a parse fills the table reserved for it (whose size is an upper bound), the pages of the
    // table are made a stretch ahead of the records at a time: one step instead of a fault a page,
    // no more memory than the records take, and no further ahead than the processor's cache holds,
    // so that a record is written to memory the making of its page has just brought in.
    const Rec* pagesAheadOf = nullptr;
    size_t pagesMadeUpTo = 0;
    void makePagesAhead() {
        constexpr size_t kStretch = (size_t(128) << 10) / sizeof(Rec);
        if (recs.data() != pagesAheadOf || recs.size() < pagesMadeUpTo)
            return;
        const size_t end = std::min(recs.capacity(), pagesMadeUpTo + kStretch);
        MemoryPages::MakeNow(recs.data() + pagesMadeUpTo, (end - pagesMadeUpTo) * sizeof(Rec));
        pagesMadeUpTo = end;
    }

    qint32 add(NodeType type, qint32 name, QStringView v = {}) {
        Rec r;
        r.type = quint8(type);
        r.name = name;
        if (pagesAheadOf)
            makePagesAhead();
        recs.push_back(r);
        const qint32 i = qint32(recs.size() - 1);
        if (!v.isEmpty())
            setValue(i, v);
        return i;
    }

    // A run of exactly n slots (a loaded node's list, which is rarely changed).
    Run allocate(qint32 n) {
        Run run{qint32(lists.size()), 0, n};
        lists.resize(lists.size() + size_t(n));
        return run;
    }

    bool runFits(const Run& run) const {
        return run.begin >= 0 && run.count >= 0 && run.count <= run.capacity &&
               size_t(run.begin) + size_t(run.capacity) <= lists.size();
    }

    void insertAt(Run& run, qint32 pos, qint32 i) {
        DV_ASSERT(runFits(run) && pos >= 0 && pos <= run.count, "an insert goes into a run of the list table");
        DV_ASSERT(i >= 0 && size_t(i) < recs.size(), "a listed node is a record of the table");
        if (run.count == run.capacity) {
            const Run grown = allocate(std::max<qint32>(4, run.capacity * 2));
            std::copy_n(lists.begin() + run.begin, run.count, lists.begin() + grown.begin);
            run.begin = grown.begin;
            run.capacity = grown.capacity;
        }
        qint32* s = lists.data() + run.begin;
        std::move_backward(s + pos, s + run.count, s + run.count + 1);
        s[pos] = i;
        ++run.count;
        for (qint32 k = pos; k < run.count; ++k)
            recs[size_t(s[k])].position = k;
        DV_ASSERT(runFits(run), "a run that grew still lies inside the list table");
    }

    void removeAt(Run& run, qint32 pos) {
        DV_ASSERT(runFits(run) && pos >= 0 && pos < run.count, "a removal takes a listed slot");
        qint32* s = lists.data() + run.begin;
        std::move(s + pos + 1, s + run.count, s + pos);
        --run.count;
        for (qint32 k = pos; k < run.count; ++k)
            recs[size_t(s[k])].position = k;
    }

    void appendChild(qint32 parent, qint32 child) {
        recs[size_t(child)].parent = parent;
        Run& run = recs[size_t(parent)].children;
        insertAt(run, run.count, child);
    }

    void appendAttribute(qint32 element, qint32 attribute) {
        recs[size_t(attribute)].parent = element;
        Run& run = recs[size_t(element)].attrs;
        insertAt(run, run.count, attribute);
    }

    // Takes a child node out of its parent's list.
    void detach(qint32 i) {
        Rec& r = recs[size_t(i)];
        if (r.parent >= 0 && r.type != NODE_ATTRIBUTE && r.position >= 0)
            removeAt(recs[size_t(r.parent)].children, r.position);
        recs[size_t(i)].parent = -1;
        recs[size_t(i)].position = -1;
    }

    // Every node but the document's own record dropped.
    void clearNodes() {
        recs.assign(1, documentRec());
        std::vector<qint32>().swap(lists);
        pool = QString();
        names.clear();
        nameIndex.clear();
        forwards.clear();
    }
};

// Gives the implementation access to the handles' data.
struct NodeAccess {
    static const std::shared_ptr<Tree>& tree(const Node& n) { return n.t; }
    static qint32 index(const Node& n) { return n.i; }
    static Node node(std::shared_ptr<Tree> t, qint32 i) { return Node(std::move(t), i); }
    static Document document(std::shared_ptr<Tree> t) { return Document(std::move(t)); }
    // The handle a node's handle stands for: itself, or the copy the node became in another document
    // (or in its own again). A forward within one tree holds no tree, so that a tree never keeps itself
    // alive; following one writes the handle into storage.
    static const Node& live(const Node& n, Node& storage) {
        const Node* p = &n;
        while (p->t && p->t->recs[size_t(p->i)].moved) {
            const Node& next = p->t->forwards.find(p->i)->second;
            if (next.t) {
                p = &next;
            } else {
                storage = Node(p->t, next.i);
                p = &storage;
            }
        }
        return *p;
    }
};

namespace {

using TreePtr = std::shared_ptr<Tree>;

void silentGenericError(void*, const char*, ...) {}

bool isXmlSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

QString trimXmlSpace(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isXmlSpace(s[b]))
        ++b;
    while (e > b && isXmlSpace(s[e - 1]))
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

QString fromXml(const xmlChar* s) { return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString(); }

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

// Pseudo-attributes of a processing instruction's data: name="value" or name='value' pairs.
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

// Copies node si of src, with its attributes and everything below it, into dst as a detached node.
// With forward set, the copied records of src become forwards to their copies.
qint32 copyNode(Tree& src, qint32 si, const TreePtr& dst, bool forward) {
    const Tree::Rec s = src.recs[size_t(si)];
    Tree& d = *dst;
    const qint32 di = d.add(NodeType(s.type), s.name >= 0 ? d.intern(src.names[size_t(s.name)]) : -1, src.value(s));
    for (qint32 k = 0; k < s.attrs.count; ++k)
        d.appendAttribute(di, copyNode(src, src.lists[size_t(s.attrs.begin + k)], dst, forward));
    for (qint32 k = 0; k < s.children.count; ++k)
        d.appendChild(di, copyNode(src, src.lists[size_t(s.children.begin + k)], dst, forward));
    if (forward) {
        src.recs[size_t(si)].moved = true;
        src.forwards[si] = NodeAccess::node(dst, di);
    }
    return di;
}

// After nodes of source were copied into tree: the forwards of tree that lead into source are pointed
// at where they end. One that ends in tree itself holds no tree; one that ends at a node source has
// since dropped (a replaced text, a removed attribute) gets a copy of that node in tree. Without this,
// a node moved to another document, edited there and moved back would leave the two trees holding each
// other for good. (Forwards to nodes that stay in source are kept: they are what their handles reach.)
void shortenForwards(const TreePtr& tree, const Tree* source) {
    for (auto& [index, next] : tree->forwards) {
        if (NodeAccess::tree(next).get() != source)
            continue;
        Node storage;
        const Node end = NodeAccess::live(next, storage);
        const TreePtr& endTree = NodeAccess::tree(end);
        const qint32 endIndex = NodeAccess::index(end);
        if (endTree == tree)
            next = NodeAccess::node(nullptr, endIndex);
        else if (endTree.get() == source && source->recs[size_t(endIndex)].parent < 0)
            next = NodeAccess::node(nullptr, copyNode(*endTree, endIndex, tree, false));
        else
            next = end;
    }
}

// ---- loading -------------------------------------------------------------------------------

// The limits against hostile files (see SetMaxMarkup). They are checked before libxml2 sees the
// bytes, so no file can hold a check before its first cancel point (libxml2 looks for duplicate
// attributes in time that grows with the square of their number).
qint64 fixedMaxMarkup = 0;  // set by tests; 0: the rule by size

// The machine's memory: the bound of what a load may take (a file an eighth of it, the file and its
// tree a quarter of it).
qint64 MachineMemory() {
    static const qint64 bytes = [] {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long size = ::sysconf(_SC_PAGESIZE);
        return pages > 0 && size > 0 ? qint64(pages) * size : qint64(4) << 30;
    }();
    return bytes;
}

qint64 MaxDocumentBytes() { return MachineMemory() / 8; }

struct MarkupScan {
    qint64 items = 0;           // what the tree would hold records for, text aside (see SetMaxMarkup)
    qint64 records = 0;         // the records the tree will hold, text and an entity's text included, about
    int overfullLine = 0;       // the line of the first element with more attributes than allowed
    int deepLine = 0;           // the line of the first element opened deeper than allowed
    int longAttributeLine = 0;  // the line of the first element with an attribute value longer than allowed
    // Where a scan in pieces stands at the end of the last piece.
    int line = 1;
    int depth = 0;
    bool inText = false;  // text other than white space since the last markup
    bool Refused() const { return overfullLine || deepLine || longAttributeLine; }
};

// What the scan looks at in a byte: most bytes are none of these, and are passed over by one look
// at this table instead of a comparison with each.
enum ScanClass : unsigned char {
    kScanLine = 1,   // '\n'
    kScanOpen = 2,   // '<'
    kScanRef = 4,    // '&'
    kScanQuote = 8,  // '"' '\''
    kScanEq = 16,    // '='
    kScanClose = 32  // '>'
};
constexpr std::array<unsigned char, 256> kScanClasses = [] {
    std::array<unsigned char, 256> classes{};
    classes[size_t('\n')] = kScanLine;
    classes[size_t('<')] = kScanOpen;
    classes[size_t('&')] = kScanRef;
    classes[size_t('"')] = kScanQuote;
    classes[size_t('\'')] = kScanQuote;
    classes[size_t('=')] = kScanEq;
    classes[size_t('>')] = kScanClose;
    return classes;
}();
inline bool scanClassOf(char c, unsigned char classes) { return kScanClasses[static_cast<unsigned char>(c)] & classes; }

// The first place from i on where p holds one of the Stops, or n. Names, texts and values, most of
// a file, are passed over sixteen bytes at a time where the processor compares them so.
template <char... Stops>
qsizetype skipToStop(const char* p, qsizetype i, qsizetype n) {
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hits = (_mm_cmpeq_epi8(block, _mm_set1_epi8(Stops)) | ...);
        const int mask = _mm_movemask_epi8(hits);
        if (mask)
            return i + __builtin_ctz(unsigned(mask));
    }
#endif
    while (i < n && ((p[i] != Stops) && ...))
        ++i;
    return i;
}

// Counts the markup items of the text p[0..n), up to one past the limit, and finds the first element
// that breaks a limit of its own, going on from where *scan stands. The bytes are ASCII-compatible
// here (UTF-8 or CP932, whose trail bytes never are '<', '>', '"', '\'', '=' or '&'); UTF-16 is
// scanned after conversion. A text read in pieces is scanned a piece at a time: unless last, a
// piece's scan stops before an item the piece does not hold whole, and the place returned is where
// the next piece goes on (the rest is to come again, in front of it). An attribute value longer than
// allowed is refused as soon as it is seen, whole or not.
qsizetype scanMarkup(const char* p, qsizetype n, qint64 limit, MarkupScan& scan, bool last) {
    int line = scan.line;
    int depth = scan.depth;
    bool incomplete = false;  // the item at the piece's end is not whole
    auto skipTo = [&](qsizetype i, const char* end) {
        const qsizetype len = qsizetype(std::strlen(end));
        for (; i + len <= n; ++i) {
            if (p[i] == '\n')
                ++line;
            if (std::memcmp(p + i, end, size_t(len)) == 0)
                return i + len;
        }
        incomplete = true;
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
    bool inText = scan.inText;
    auto endText = [&] {
        scan.records += inText;
        inText = false;
    };
    qsizetype i = 0;
    while (i < n && scan.items <= limit && !scan.Refused()) {
        const char c = p[i];
        if (!scanClassOf(c, kScanLine | kScanOpen | kScanRef)) {
            // Text: once it holds more than white space, the rest of its run up to the next line,
            // markup or reference changes nothing.
            inText = inText || !isXmlSpace(c);
            ++i;
            if (inText)
                i = skipToStop<'\n', '<', '&'>(p, i, n);
            continue;
        }
        if (c == '&' && i + 1 == n && !last)
            break;  // what follows tells a reference from a character reference
        if (c == '\n')
            ++line;
        if (c == '&' && i + 1 < n && p[i + 1] != '#') {
            // An entity reference is a node of its own, with its text below it; a character
            // reference joins its text.
            endText();
            ++scan.items;
            scan.records += 2;
            ++i;
            continue;
        }
        if (c != '<') {
            inText = inText || !isXmlSpace(c);
            ++i;
            continue;
        }
        // The item starts here: a piece that does not hold it whole gives it back from here.
        const MarkupScan before = scan;
        const int lineBefore = line;
        const int depthBefore = depth;
        const bool inTextBefore = inText;
        const qsizetype start = i;
        endText();
        if (i + 1 < n && p[i + 1] == '/') {
            depth = std::max(0, depth - 1);
            i += 2;
            continue;
        }
        ++scan.items;
        ++scan.records;
        if (i + 4 <= n && std::memcmp(p + i, "<!--", 4) == 0) {
            i = skipTo(i + 4, "-->");
        } else if (i + 9 <= n && std::memcmp(p + i, "<![CDATA[", 9) == 0) {
            i = skipTo(i + 9, "]]>");
        } else if (i + 2 <= n && p[i + 1] == '?') {
            i = skipTo(i + 2, "?>");
        } else if (i + 2 <= n && p[i + 1] == '!') {
            // A document type: its internal subset may hold '<' and '>' of its own.
            int brackets = 0;
            char quote = 0;
            incomplete = true;
            for (++i; i < n; ++i) {
                const char d = p[i];
                if (!unquoted(d, quote))
                    continue;
                if (d == '[') {
                    ++brackets;
                } else if (d == ']') {
                    --brackets;
                } else if (d == '>' && brackets <= 0) {
                    ++i;
                    incomplete = false;
                    break;
                }
            }
        } else {
            const int startLine = line;
            int attributes = 0;
            char quote = 0;
            qsizetype valueStart = 0;
            bool closed = false;
            incomplete = true;
            // A byte that is no line, quote, '=' or '>' changes nothing here.
            const auto nextStop = [p, n](qsizetype from) { return skipToStop<'\n', '"', '\'', '=', '>'>(p, from, n); };
            for (i = nextStop(i + 1); i < n; i = nextStop(i + 1)) {
                const char d = p[i];
                const bool inValue = quote != 0;
                if (!unquoted(d, quote)) {
                    if (!inValue)
                        valueStart = i + 1;
                    else if (!quote && i - valueStart > kMaxAttributeBytes && !scan.longAttributeLine)
                        scan.longAttributeLine = startLine;
                    continue;
                }
                if (d == '=') {
                    ++scan.items;
                    ++scan.records;
                    if (++attributes > kMaxAttributesPerElement && !scan.overfullLine)
                        scan.overfullLine = startLine;
                } else if (d == '>') {
                    closed = p[i - 1] == '/';
                    ++i;
                    incomplete = false;
                    break;
                }
            }
            // A value the text ends in counts as far as it goes.
            if (quote && n - valueStart > kMaxAttributeBytes && !scan.longAttributeLine)
                scan.longAttributeLine = startLine;
            if (!incomplete && !closed && ++depth > kMaxDepth && !scan.deepLine)
                scan.deepLine = startLine;
        }
        if (incomplete && !last && !scan.Refused()) {
            scan = before;
            line = lineBefore;
            depth = depthBefore;
            inText = inTextBefore;
            i = start;
            break;
        }
        incomplete = false;
    }
    if (last)
        endText();
    scan.line = line;
    scan.depth = depth;
    scan.inText = inText;
    return i;
}

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;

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

// Builds a document's records while libxml2 parses it, so that libxml2's own tree never holds more
// than the open elements and their latest children: an element's record is made at its start (its
// attributes then complete), and whenever an element's children so far are complete (a child
// element, a comment, an instruction or a reference has just ended) they become records and
// libxml2's nodes of them are freed. The characters of an element are kept here and become one text
// record where libxml2 would have ended its text node (libxml2 makes no node of them); CDATA
// sections, which libxml2 joins when adjacent, are left to it until they are complete. The records
// come out as a whole tree built from libxml2's would.
// The records a parse on a helper thread has made and the reader's thread has not yet handed to its
// handlers, in the file's order. They pass in batches, so that the two threads meet once a batch, and
// a bounded number of batches wait, so that the memory stays what the records of a few blocks take.
class AheadQueue {
public:
    struct Item {
        Node node;
        bool root = false;
    };
    using Batch = std::vector<Item>;
    static constexpr size_t kBatchItems = 64;

    // Waits while the queue is full; false once the reader stopped taking records. The trees the reader
    // gave back since come with the answer.
    bool push(Batch batch, std::vector<std::shared_ptr<Tree>>* spares) {
        std::unique_lock<std::mutex> lock(mutex_);
        taken_.wait(lock, [this] { return stopped_ || batches_.size() < kMostWaiting; });
        if (stopped_)
            return false;
        batches_.push_back(std::move(batch));
        if (batches_.size() == 1)
            waiting_.notify_one();
        std::move(givenBack_.begin(), givenBack_.end(), std::back_inserter(*spares));
        givenBack_.clear();
        return true;
    }
    // The parse ended: the reader takes what waits, then hears of the end.
    void close() {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        waiting_.notify_one();
    }
    // The next batch; false once the parse ended and nothing waits. The trees of records no handler
    // kept go back to the parse, which fills them anew.
    bool pop(Batch* batch, std::vector<std::shared_ptr<Tree>>* done) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (givenBack_.size() < kMostSpares)
            std::move(done->begin(), done->end(), std::back_inserter(givenBack_));
        done->clear();
        waiting_.wait(lock, [this] { return closed_ || !batches_.empty(); });
        if (batches_.empty())
            return false;
        *batch = std::move(batches_.front());
        batches_.pop_front();
        taken_.notify_one();
        return true;
    }
    // The reader takes no more: the parse is told at its next batch, and what waits is dropped.
    void stop() {
        std::deque<Batch> dropped;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
            dropped.swap(batches_);
        }
        taken_.notify_one();
    }

private:
    static constexpr size_t kMostWaiting = 4;
    static constexpr size_t kMostSpares = 2 * kMostWaiting * kBatchItems;
    std::mutex mutex_;
    std::condition_variable waiting_;  // the reader, for a batch
    std::condition_variable taken_;    // the parse, for room
    std::deque<Batch> batches_;
    std::vector<std::shared_ptr<Tree>> givenBack_;
    bool closed_ = false;
    bool stopped_ = false;
};

class TreeBuilder {
public:
    explicit TreeBuilder(Tree& tree) : tree_(&tree) {}

    // A stream hands each element below the root out whole, in a tree of its own, and drops it.
    struct Stream {
        xmlParserCtxtPtr ctxt = nullptr;
        const std::function<bool(const Node&)>* onRoot = nullptr;
        const std::function<bool(const Node&)>* onRecord = nullptr;
        TreePtr rootTree = std::make_shared<Tree>();  // the document and its root element
        TreePtr recordTree;                           // the record being read
        QHash<const xmlChar*, qint32> rootNames;
        QHash<const xmlChar*, qint32> recordNames;
        xmlNodePtr rootNode = nullptr;
        bool stopped = false;  // a handler stopped the read
        // With a queue the parse runs on a helper thread and its records go into the queue. A tree
        // handed out is the reader's from then on: the names of the next record's tree are copied
        // from what the parse kept of them.
        AheadQueue* ahead = nullptr;
        AheadQueue::Batch batch;
        std::vector<TreePtr> spareTrees;  // given back by the reader, to be filled anew
        std::vector<QString> aheadNames;
        QHash<QString, qint32> aheadNameIndex;

        // The batch so far into the queue; false once the reader stopped taking records.
        bool sendBatch() {
            if (batch.empty())
                return true;
            AheadQueue::Batch full;
            full.reserve(AheadQueue::kBatchItems);
            full.swap(batch);
            return ahead->push(std::move(full), &spareTrees);
        }
    };
    explicit TreeBuilder(Stream& stream) : tree_(stream.rootTree.get()), names_(&stream.rootNames), stream_(&stream) {}

    static qint32 recordOf(xmlNodePtr n) {
        return n && n->_private ? qint32(reinterpret_cast<std::intptr_t>(n->_private) - 1) : -1;
    }

    // An element libxml2 has just made. Those of an entity's replacement text, which libxml2 parses
    // on its own below a node of its own, stay libxml2's.
    void elementStarted(xmlNodePtr n) {
        if (!n->parent || (n->parent->type != XML_DOCUMENT_NODE && recordOf(n->parent) < 0))
            return;
        flushText();
        const bool startsRecord = stream_ && stream_->rootNode && n->parent == stream_->rootNode;
        if (startsRecord)
            startRecord();
        const qint32 e = tree_->add(NODE_ELEMENT, nameOf(n->name, n->ns));
        tree_->recs[size_t(e)].parent = n->parent->type == XML_DOCUMENT_NODE || startsRecord ? 0 : recordOf(n->parent);
        qint32 count = 0;
        for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next)
            ++count;
        for (xmlAttrPtr a = n->properties; a; a = a->next)
            ++count;
        if (count) {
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
                const QString name =
                    ns->prefix ? QStringLiteral("xmlns:") + fromXml(ns->prefix) : QStringLiteral("xmlns");
                put(tree_->add(NODE_ATTRIBUTE, tree_->intern(name), fromXml(ns->href)));
            }
            for (xmlAttrPtr a = n->properties; a; a = a->next)
                put(attribute(a));
            // Their values are read: libxml2 needs no more of them (the namespaces stay, for the
            // elements below).
            xmlFreePropList(n->properties);
            n->properties = nullptr;
        }
        n->_private = reinterpret_cast<void*>(std::intptr_t(e) + 1);
        frames_.push_back(taken_.size());
        if (stream_ && n->parent->type == XML_DOCUMENT_NODE && !stream_->rootNode) {
            stream_->rootNode = n;
            if (*stream_->onRoot && !handOutRoot(e))
                stop();
        }
    }

    // An element of ours is about to end: its last children are taken, and its list is made.
    void elementEnding(xmlNodePtr n) {
        const qint32 e = recordOf(n);
        if (e < 0 || frames_.empty())
            return;
        if (stream_ && n == stream_->rootNode) {
            tree_ = stream_->rootTree.get();
            names_ = &stream_->rootNames;
        }
        takeChildren(n);
        flushText();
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

    // The children so far of an element of ours, all complete, become records of its list.
    void takeChildren(xmlNodePtr parent) {
        const qint32 p = recordOf(parent);
        if (p < 0 || !parent->children)
            return;
        if (stream_ && parent == stream_->rootNode) {
            handOutRecords(parent);
            return;
        }
        for (xmlNodePtr c = parent->children; c; c = c->next) {
            const qint32 r = convert(c, p);
            if (r >= 0)
                taken_.push_back(r);
        }
        xmlFreeNodeList(parent->children);
        parent->children = nullptr;
        parent->last = nullptr;
    }

    // Characters of an element of ours: kept as they come, and joined into one text record when
    // the text ends (at a child, a comment, an instruction, a reference, a CDATA section or the
    // element's end), as libxml2 joins them into one text node; white space alone makes none. False
    // for characters that are libxml2's to keep (those of an entity's replacement text).
    bool takeText(xmlNodePtr n, const xmlChar* ch, int length) {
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

    // The text kept so far, as a record among its element's children.
    void flushText() {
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

    // The document's own list: the XML declaration as the file has it (declData null without
    // one), then what libxml2 holds at document level.
    void finishDocument(xmlDocPtr doc, const QString& declData) {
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

private:
    // A new record's tree: the last one emptied (its names kept), or a tree of its own when a handle
    // of the last record is still held.
    void startRecord() {
        TreePtr& t = stream_->recordTree;
        if (stream_->ahead) {
            // A tree the reader gave back is emptied as below; it holds the names it had.
            if (stream_->spareTrees.empty()) {
                t = std::make_shared<Tree>();
            } else {
                t = std::move(stream_->spareTrees.back());
                stream_->spareTrees.pop_back();
                emptyForRecord(*t);
            }
            if (t->names.size() != stream_->aheadNames.size()) {
                t->names = stream_->aheadNames;
                t->nameIndex = stream_->aheadNameIndex;
            }
        } else if (!t || t.use_count() > 1) {
            auto fresh = std::make_shared<Tree>();
            if (t) {
                fresh->names = t->names;
                fresh->nameIndex = t->nameIndex;
            }
            t = std::move(fresh);
        } else {
            emptyForRecord(*t);
        }
        tree_ = t.get();
        names_ = &stream_->recordNames;
        entityTexts_.clear();
    }

    // A record tree taken again: its records go, its names stay.
    static void emptyForRecord(Tree& t) {
        t.recs.resize(1);
        t.recs[0] = Tree::documentRec();
        t.lists.clear();
        t.pool.resize(0);
        t.forwards.clear();
    }

    void stop() {
        stream_->stopped = true;
        xmlStopParser(stream_->ctxt);
    }

    // The root element, with its attributes, to the root's handler. A parse on a helper thread hands
    // out a copy of it at once, as it still adds to the root's tree at the file's end.
    bool handOutRoot(qint32 e) {
        if (!stream_->ahead)
            return (*stream_->onRoot)(NodeAccess::node(stream_->rootTree, e));
        const TreePtr copy = std::make_shared<Tree>();
        const qint32 root = copyNode(*stream_->rootTree, e, copy, false);
        copy->appendChild(0, root);
        stream_->batch.push_back({NodeAccess::node(copy, root), true});
        return stream_->sendBatch();
    }

    // The root's children are complete: an element among them is the record just read, handed out
    // as its tree's document element; the rest (white space, text, comments) is dropped.
    void handOutRecords(xmlNodePtr root) {
        for (xmlNodePtr c = root->children; c; c = c->next) {
            const qint32 r = c->type == XML_ELEMENT_NODE ? recordOf(c) : -1;
            if (r < 0 || stream_->stopped || tree_ != stream_->recordTree.get())
                continue;
            tree_->recs[0].children = tree_->allocate(1);
            tree_->appendChild(0, r);
            if (stream_->ahead && tree_->names.size() != stream_->aheadNames.size()) {
                stream_->aheadNames = tree_->names;
                stream_->aheadNameIndex = tree_->nameIndex;
            }
            if (!*stream_->onRecord)
                continue;
            if (!stream_->ahead) {
                if (!(*stream_->onRecord)(NodeAccess::node(stream_->recordTree, r)))
                    stop();
                continue;
            }
            stream_->batch.push_back({NodeAccess::node(std::move(stream_->recordTree), r), false});
            if (stream_->batch.size() >= AheadQueue::kBatchItems && !stream_->sendBatch())
                stop();
        }
        xmlFreeNodeList(root->children);
        root->children = nullptr;
        root->last = nullptr;
    }

    qint32 nameOf(const xmlChar* name, xmlNsPtr ns) {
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
    qint32 textRecord(const char* s, qsizetype length) {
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
    void setUtf8(qint32 r, const char* text, qsizetype length) {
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
    qint32 attribute(xmlAttrPtr a) {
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
    qint32 convert(xmlNodePtr n, qint32 p) {
        qint32 r = -1;
        switch (n->type) {
        case XML_ELEMENT_NODE: {
            r = recordOf(n);
            if (r < 0) {
                // Not met at its start (no parse makes one): taken over whole.
                r = tree_->add(NODE_ELEMENT, nameOf(n->name, n->ns));
                for (xmlAttrPtr a = n->properties; a; a = a->next)
                    tree_->appendAttribute(r, attribute(a));
                for (xmlNodePtr c = n->children; c; c = c->next) {
                    const qint32 k = convert(c, r);
                    if (k >= 0)
                        tree_->appendChild(r, k);
                }
            }
            break;
        }
        case XML_TEXT_NODE: {
            const char* s = reinterpret_cast<const char*>(n->content);
            if (!s || (r = textRecord(s, qsizetype(std::strlen(s)))) < 0)
                return -1;
            break;
        }
        case XML_CDATA_SECTION_NODE:
            r = tree_->add(NODE_CDATA_SECTION, -1);
            if (n->content)
                setUtf8(r, reinterpret_cast<const char*>(n->content),
                        qsizetype(std::strlen(reinterpret_cast<const char*>(n->content))));
            break;
        case XML_COMMENT_NODE: r = tree_->add(NODE_COMMENT, -1, UnescapeComment(fromXml(n->content))); break;
        case XML_PI_NODE:
            r = tree_->add(NODE_PROCESSING_INSTRUCTION, tree_->intern(fromXml(n->name)), fromXml(n->content));
            break;
        case XML_ENTITY_REF_NODE: {
            // An entity declared in the document's own subset reads as its text (its replacement
            // text as declared: references inside it are not expanded again, so no file can grow
            // beyond itself). Its references share one copy of that text.
            r = tree_->add(NODE_ENTITY_REFERENCE, tree_->intern(fromXml(n->name)));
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
            break;
        }
        case XML_DTD_NODE: {
            auto* dtd = reinterpret_cast<xmlDtdPtr>(n);
            r = tree_->add(NODE_DOCUMENT_TYPE, tree_->intern(fromXml(dtd->name)));
            if (dtd->SystemID)
                tree_->appendAttribute(
                    r, tree_->add(NODE_ATTRIBUTE, tree_->intern(QStringLiteral("SYSTEM")), fromXml(dtd->SystemID)));
            if (dtd->ExternalID)
                tree_->appendAttribute(
                    r, tree_->add(NODE_ATTRIBUTE, tree_->intern(QStringLiteral("PUBLIC")), fromXml(dtd->ExternalID)));
            break;
        }
        default: return -1;
        }
        tree_->recs[size_t(r)].parent = p;
        return r;
    }

    Tree* tree_;
    QHash<const xmlChar*, qint32> ownNames_;
    QHash<const xmlChar*, qint32>* names_ = &ownNames_;  // the names of tree_, by libxml2's
    Stream* stream_ = nullptr;
    QHash<const void*, std::pair<qsizetype, qint32>> entityTexts_;
    QStringDecoder utf8_{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
    std::vector<qint32> taken_;        // the children taken so far of the open elements, innermost last
    std::vector<size_t> frames_;       // where each open element's children start in taken_
    xmlNodePtr pendingFor_ = nullptr;  // the element whose text is being read
    std::string pendingText_;          // that text so far, in UTF-8
};

thread_local TreeBuilder* activeBuilder = nullptr;

// libxml2's handlers, around the ones that build its tree.
void startElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri, int nbNamespaces,
                    const xmlChar** namespaces, int nbAttributes, int nbDefaulted, const xmlChar** attributes) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    xmlNodePtr before = ctxt->node;
    xmlSAX2StartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted, attributes);
    if (activeBuilder && ctxt->node && ctxt->node != before && ctxt->node->type == XML_ELEMENT_NODE)
        activeBuilder->elementStarted(ctxt->node);
}

void endElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    xmlNodePtr n = ctxt->node;
    const bool ours = activeBuilder && TreeBuilder::recordOf(n) >= 0;
    if (ours)
        activeBuilder->elementEnding(n);
    xmlSAX2EndElementNs(ctx, localname, prefix, uri);
    if (ours && n->parent && n->parent->type == XML_ELEMENT_NODE)
        activeBuilder->takeChildren(n->parent);
}

void takeAfter(void* ctx) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    if (activeBuilder && ctxt->node && !ctxt->inSubset)
        activeBuilder->takeChildren(ctxt->node);
}

// The text of an element of ours is kept by the builder; the rest is libxml2's.
void characters(void* ctx, const xmlChar* ch, int length) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    if (!activeBuilder || !activeBuilder->takeText(ctxt->node, ch, length))
        xmlSAX2Characters(ctx, ch, length);
}

// What ends a text: the text kept so far goes before it.
void textEnds() {
    if (activeBuilder)
        activeBuilder->flushText();
}

void cdataBlock(void* ctx, const xmlChar* value, int length) {
    textEnds();
    xmlSAX2CDataBlock(ctx, value, length);
}

void comment(void* ctx, const xmlChar* value) {
    textEnds();
    xmlSAX2Comment(ctx, value);
    takeAfter(ctx);
}

void processingInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
    textEnds();
    xmlSAX2ProcessingInstruction(ctx, target, data);
    takeAfter(ctx);
}

void reference(void* ctx, const xmlChar* name) {
    textEnds();
    xmlSAX2Reference(ctx, name);
    takeAfter(ctx);
}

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

// Empties the document before a load. Nodes that handles still name stay, detached, so the handles
// keep working; otherwise every record goes.
void resetDocument(const TreePtr& t) {
    if (t.use_count() == 1) {
        t->clearNodes();
    } else {
        Tree::Run& top = t->recs[0].children;
        for (qint32 k = 0; k < top.count; ++k) {
            Tree::Rec& r = t->recs[size_t(t->lists[size_t(top.begin + k)])];
            r.parent = -1;
            r.position = -1;
        }
        top = Tree::Run();
    }
    t->error = ParseError();
    t->version.clear();
    t->encoding.clear();
}

// Makes the nodes of a freshly loaded tree the document's own (after resetDocument).
void adoptLoaded(const TreePtr& t, Tree&& loaded) {
    t->version = loaded.version;
    t->encoding = loaded.encoding;
    if (t.use_count() == 1) {
        t->recs = std::move(loaded.recs);
        t->lists = std::move(loaded.lists);
        t->pool = std::move(loaded.pool);
        t->names = std::move(loaded.names);
        t->nameIndex = std::move(loaded.nameIndex);
        return;
    }
    const Tree::Run top = loaded.recs[0].children;
    for (qint32 k = 0; k < top.count; ++k)
        t->appendChild(0, copyNode(loaded, loaded.lists[size_t(top.begin + k)], t, false));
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

}  // namespace

// ---- init and escapes ----------------------------------------------------------------------------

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

void SetMaxMarkup(qint64 count) { fixedMaxMarkup = std::max<qint64>(count, 0); }

qint64 MaxMarkupOf(qint64 bytes) {
    return fixedMaxMarkup > 0 ? fixedMaxMarkup : kLeastMarkup + bytes / kLeastBytesPerItem;
}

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

namespace {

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

// A live handle's tree and record, for the calls below.
struct At {
    explicit At(const Node& n)
        : node(NodeAccess::live(n, forwarded)), t(NodeAccess::tree(node).get()), i(NodeAccess::index(node)) {}
    Node forwarded;  // holds the live handle when a forward within one tree led to it
    const Node& node;
    Tree* t;
    qint32 i;
    explicit operator bool() const { return t != nullptr; }
    Tree::Rec& rec() const { return t->recs[size_t(i)]; }
    NodeType type() const { return NodeType(rec().type); }
    Node handle(qint32 k) const { return NodeAccess::node(NodeAccess::tree(node), k); }
    Node child(qint32 index) const {
        const Tree::Run& run = rec().children;
        return index < 0 || index >= run.count ? Node() : handle(t->lists[size_t(run.begin + index)]);
    }
};

}  // namespace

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

namespace {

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

// ---- Document ------------------------------------------------------------------------------------

Document::Document() : Node(std::make_shared<Tree>(), 0) { Init(); }

Document Document::null() { return Document(TreePtr()); }

const ParseError& Document::parseError() const {
    static const ParseError none;
    return t ? t->error : none;
}

QString Document::url() const { return t ? t->url : QString(); }

struct LoadShareState {
    // A load kept for the next load of the same unchanged file.
    struct KeptLoad {
        QString local;  // the file as found, absolute
        qint64 size = 0;
        qint64 modified = 0;
        Document document;
    };
    std::vector<KeptLoad> kept;
};

namespace {

thread_local LoadShareState* activeShare = nullptr;

qint64 ModifiedOf(const QFileInfo& info) { return info.lastModified().toMSecsSinceEpoch(); }

// True when the path begins with a URL scheme and "://" (a letter, then one or more letters, digits,
// '+', '.' or '-'). Read by hand: a pattern would be compiled in every run for one look at a name.
bool hasUrlScheme(QStringView path) {
    auto letter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    if (path.isEmpty() || !letter(path[0]))
        return false;
    qsizetype at = 1;
    while (at < path.size() && (letter(path[at]) || (path[at] >= u'0' && path[at] <= u'9') || path[at] == u'+' ||
                                path[at] == u'.' || path[at] == u'-'))
        ++at;
    return at >= 2 && path.mid(at).startsWith(QLatin1String("://"));
}

// Finds the file a load names; false with the error set when it cannot.
bool readDocumentFile(Tree& d, const QString& path, QString* found, QFileInfo* info) {
    QString local = path;
    if (hasUrlScheme(path)) {
        QUrl u(path);
        if (!u.isLocalFile()) {
            d.error = {kErrNotLocal, QStringLiteral("ローカルのファイルではありません。"), 0, 0, path};
            return false;
        }
        local = u.toLocalFile();
    }
    local = resolveWithoutCase(local);
    *info = QFileInfo(local);
    if (!info->exists()) {
        d.error = {kErrFileNotFound, QStringLiteral("指定されたファイルが見つかりません。"), 0, 0, path};
        return false;
    }
    *found = local;
    return true;
}

bool readDocumentBytes(Tree& d, const QString& path, const QString& local, const QFileInfo& info, QByteArray* bytes) {
    QFile f(local);
    // Only a plain file is opened: a pipe or a device named like a file would block the load or never end.
    if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
        d.error = {kErrFileUnreadable, QStringLiteral("ファイルを読み込めません。"), 0, 0, path};
        return false;
    }
    if (info.size() > MaxDocumentBytes()) {
        d.error = {kErrParse, QStringLiteral("ファイルが大きすぎます。"), 0, 0, path};
        return false;
    }
    // Read into room made at the file's size, its pages made at once, instead of a buffer that grows
    // a fault at a time; a file that changed size meanwhile is read to its end all the same.
    QByteArray read(qsizetype(info.size()), Qt::Uninitialized);
    MemoryPages::MakeNow(read.data(), size_t(read.size()));
    qint64 got = 0;
    while (got < read.size()) {
        const qint64 n = f.read(read.data() + got, read.size() - got);
        if (n <= 0)
            break;
        got += n;
    }
    read.truncate(qsizetype(got));
    if (got == info.size() && f.error() == QFileDevice::NoError)
        read += f.readAll();
    *bytes = std::move(read);
    if (f.error() != QFileDevice::NoError) {
        d.error = {kErrFileUnreadable, QStringLiteral("ファイルを読み込めません。"), 0, 0, path};
        return false;
    }
    return true;
}

// True with the error set when the scan of a text of that many bytes found it breaking a limit.
bool Refuse(const MarkupScan& scan, qint64 maxMarkup, qint64 bytes, const QString& url, ParseError* error) {
    if (scan.items > maxMarkup) {
        const QString reason = fixedMaxMarkup > 0
                                   ? QStringLiteral("要素が多すぎます (%1 を超えています)。").arg(maxMarkup)
                                   : QStringLiteral("要素が多すぎます (%1 バイトのファイルに %2 を超えています)。")
                                         .arg(bytes)
                                         .arg(maxMarkup);
        *error = {kErrParse, reason, 0, 0, url};
        return true;
    }
    if (scan.overfullLine) {
        *error = {kErrParse,
                  QStringLiteral("要素の属性が多すぎます (%1 を超えています)。").arg(kMaxAttributesPerElement),
                  scan.overfullLine, 0, url};
        return true;
    }
    if (scan.deepLine) {
        *error = {kErrParse, QStringLiteral("要素の入れ子が深すぎます (%1 段を超えています)。").arg(kMaxDepth),
                  scan.deepLine, 0, url};
        return true;
    }
    if (scan.longAttributeLine) {
        *error = {kErrParse, QStringLiteral("属性の値が長すぎます (%1 バイトを超えています)。").arg(kMaxAttributeBytes),
                  scan.longAttributeLine, 0, url};
        return true;
    }
    return false;
}

// A parser with this module's handlers: without content the elements and what lies inside them are
// parsed and checked but kept nowhere. Null when none can be made.
xmlParserCtxtPtr NewParser(bool content) {
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        return nullptr;
    ctxt->sax->serror = collectError;
    ctxt->sax->startElementNs = content ? startElementNs : nullptr;
    ctxt->sax->endElementNs = content ? endElementNs : nullptr;
    ctxt->sax->comment = content ? comment : nullptr;
    ctxt->sax->processingInstruction = content ? processingInstruction : nullptr;
    ctxt->sax->reference = content ? reference : nullptr;
    if (content) {
        ctxt->sax->characters = characters;
        if (ctxt->sax->ignorableWhitespace == xmlSAX2Characters)
            ctxt->sax->ignorableWhitespace = characters;
        ctxt->sax->cdataBlock = cdataBlock;
    } else {
        ctxt->sax->characters = nullptr;
        ctxt->sax->ignorableWhitespace = nullptr;
        ctxt->sax->cdataBlock = nullptr;
    }
    ctxt->vctxt.error = silentGenericError;
    ctxt->vctxt.warning = silentGenericError;
    return ctxt;
}

// While a parse runs, its builder and error collector are the thread's; a parse started inside one
// of its handlers (an event loop run from a record's handler may load a file) has its own and gives
// the outer ones back.
class ActiveParse {
public:
    ActiveParse(TreeBuilder* builder, ErrorCollector* collector)
        : outerBuilder_(activeBuilder), outerCollector_(activeCollector) {
        activeBuilder = builder;
        activeCollector = collector;
        xmlSetGenericErrorFunc(nullptr, silentGenericError);
        xmlSetStructuredErrorFunc(nullptr, collectError);
    }
    ~ActiveParse() {
        activeBuilder = outerBuilder_;
        activeCollector = outerCollector_;
        xmlSetStructuredErrorFunc(nullptr, outerCollector_ ? collectError : nullptr);
    }
    ActiveParse(const ActiveParse&) = delete;
    ActiveParse& operator=(const ActiveParse&) = delete;

private:
    TreeBuilder* outerBuilder_;
    ErrorCollector* outerCollector_;
};

// The error of a parse libxml2 found faulty.
ParseError FaultOf(const ErrorCollector& collector, const QString& url) {
    ParseError e = collector.first;
    if (e.reason.isEmpty())
        e.reason = QStringLiteral("XML として読み込めません。");
    if (e.errorCode == 0)
        e.errorCode = kErrParse;
    e.url = url;
    return e;
}

bool IsUtf16(const QByteArray& bytes) { return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"); }

// The text the limits are checked on: the bytes, or UTF-16 converted to UTF-8.
QByteArray ScannableOf(const QByteArray& bytes) {
    if (!IsUtf16(bytes))
        return bytes;
    auto utf16 = QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return QString(utf16(bytes.mid(2))).toUtf8();
}

// Parses the bytes with libxml2 after the limits' checks into the records of `loaded`; false with
// the error set in d when the text is no well-formed XML or breaks a limit.
bool parseDocumentBytes(Tree& d, const QByteArray& bytes, Tree& loaded) {
    if (bytes.size() > MaxDocumentBytes()) {
        d.error = {kErrParse, QStringLiteral("ファイルが大きすぎます。"), 0, 0, d.url};
        return false;
    }
    {
        const QByteArray scanned = ScannableOf(bytes);
        const qint64 maxMarkup = MaxMarkupOf(scanned.size());
        MarkupScan scan;
        scanMarkup(scanned.constData(), scanned.size(), maxMarkup, scan, true);
        if (Refuse(scan, maxMarkup, scanned.size(), d.url, &d.error))
            return false;
        // The file and its tree (its records, their lists and the texts, held as UTF-16) must fit.
        const qint64 treeBytes = scan.records * qint64(sizeof(Tree::Rec) + sizeof(qint32)) + 2 * qint64(scanned.size());
        if (bytes.size() + treeBytes > MachineMemory() / 4) {
            d.error = {kErrParse, QStringLiteral("ファイルが大きすぎます (読み込むためのメモリが足りません)。"), 0, 0,
                       d.url};
            return false;
        }
        // Room for every record at once: a table grown as it fills would for a while hold its old
        // and its new copy.
        loaded.recs.reserve(size_t(scan.records) + 2);
        loaded.lists.reserve(size_t(scan.records) + 2);
        loaded.pagesAheadOf = loaded.recs.data();
        loaded.pagesMadeUpTo = loaded.recs.size();
    }

    xmlParserCtxtPtr ctxt = NewParser(true);
    if (!ctxt) {
        d.error = {kErrParse, QStringLiteral("XML パーサを作成できません。"), 0, 0, d.url};
        return false;
    }
    ErrorCollector collector;
    TreeBuilder builder(loaded);
    const QByteArray urlBytes = d.url.toUtf8();
    // The parser reads the bytes a block at a time, as from a file: it then keeps neither a copy of
    // the whole text nor the whole of it converted to UTF-8, only the part it is reading.
    struct Reader {
        const QByteArray& bytes;
        qsizetype at = 0;
    } reader{bytes};
    const auto read = [](void* context, char* buffer, int length) -> int {
        Reader& r = *static_cast<Reader*>(context);
        const int n = int(std::min<qsizetype>(length, r.bytes.size() - r.at));
        std::memcpy(buffer, r.bytes.constData() + r.at, size_t(n));
        r.at += n;
        return n;
    };
    xmlDocPtr doc = nullptr;
    {
        const ActiveParse active(&builder, &collector);
        doc = xmlCtxtReadIO(ctxt, read, nullptr, &reader, urlBytes.isEmpty() ? nullptr : urlBytes.constData(), nullptr,
                            kParseOptions);
    }
    loaded.pagesAheadOf = nullptr;
    // A prefix without its namespace declaration is an error too (libxml2 only notes it).
    const bool wellFormed = doc && ctxt->wellFormed && ctxt->nsWellFormed;
    xmlFreeParserCtxt(ctxt);
    if (!wellFormed) {
        d.error = FaultOf(collector, d.url);
        if (doc)
            xmlFreeDoc(doc);
        return false;
    }

    const QString declData = declarationData(bytes);
    if (!declData.isNull()) {
        for (const auto& [n, v] : pseudoAttributes(declData)) {
            if (n == u"version")
                loaded.version = v;
            else if (n == u"encoding")
                loaded.encoding = v;
        }
    } else if (doc->encoding) {
        // A declaration this reader could not see (UTF-16 without a byte-order mark).
        loaded.version = fromXml(doc->version);
        loaded.encoding = fromXml(doc->encoding);
    }
    builder.finishDocument(doc, declData);
    xmlFreeDoc(doc);
    return true;
}

// The load the active share keeps of the file, taken out of the share; null when there is none or
// the file changed since.
Document takeKeptLoad(const QFileInfo& info) {
    if (!activeShare)
        return Document::null();
    auto& kept = activeShare->kept;
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->local != QDir::cleanPath(info.absoluteFilePath()))
            continue;
        const bool same = it->size == info.size() && it->modified == ModifiedOf(info);
        Document document = same ? it->document : Document::null();
        kept.erase(it);
        return document;
    }
    return Document::null();
}

// The input of a read in records: the file a block at a time, each block's limits checked before the
// parser sees it. Only what was checked is handed on; an item a block holds only in part waits for
// the next block, which is made larger while no item completes, so that a long one is not scanned
// again block after block.
class StreamInput {
public:
    StreamInput(QFile& file, const QString& url) : file_(file), url_(url), maxMarkup_(MaxMarkupOf(file.size())) {}

    // A UTF-16 file is read whole: its limits are checked on its text converted.
    bool readWhole() {
        if (!file_.seek(0))
            return false;
        buffer_ = file_.readAll();
        if (file_.error() != QFileDevice::NoError)
            return Unreadable();
        const QByteArray scanned = ScannableOf(buffer_);
        scanMarkup(scanned.constData(), scanned.size(), MaxMarkupOf(scanned.size()), scan_, true);
        if (Refuse(scan_, MaxMarkupOf(scanned.size()), scanned.size(), url_, &error_))
            return false;
        checked_ = buffer_.size();
        end_ = true;
        return true;
    }

    // libxml2's read: the next checked bytes; 0 at the end, -1 on a failure (error()).
    static int Read(void* context, char* out, int length) {
        auto& in = *static_cast<StreamInput*>(context);
        while (in.at_ == in.checked_) {
            if (in.end_)
                return 0;
            if (!in.fill())
                return -1;
        }
        const int n = int(std::min<qsizetype>(length, in.checked_ - in.at_));
        std::memcpy(out, in.buffer_.constData() + in.at_, size_t(n));
        in.at_ += n;
        return n;
    }

    // Set when the input failed: the file broke a limit or could not be read.
    const ParseError& error() const { return error_; }

private:
    // Read a block at a time: the input holds about a block and the item it waits in, beside a check
    // that runs on another thread.
    static constexpr qsizetype kBlock = qsizetype(64) << 10;

    bool Unreadable() {
        error_ = {kErrFileUnreadable, QStringLiteral("ファイルを読み込めません。"), 0, 0, url_};
        return false;
    }

    bool fill() {
        buffer_.remove(0, at_);
        checked_ -= at_;
        at_ = 0;
        // Without progress the last time, the waiting item is longer than the block: twice the room.
        const qsizetype room = std::max(kBlock, stalled_ ? 2 * (buffer_.size() - checked_) : kBlock);
        const qsizetype before = buffer_.size();
        buffer_.resize(before + room);
        const qint64 got = file_.read(buffer_.data() + before, room);
        if (got < 0)
            return Unreadable();
        buffer_.resize(before + qsizetype(got));
        const bool last = got == 0;
        const qsizetype done =
            scanMarkup(buffer_.constData() + checked_, buffer_.size() - checked_, maxMarkup_, scan_, last);
        if (Refuse(scan_, maxMarkup_, file_.size(), url_, &error_))
            return false;
        stalled_ = done == 0 && !last;
        checked_ += done;
        end_ = last;
        return true;
    }

    QFile& file_;
    const QString url_;
    const qint64 maxMarkup_;
    MarkupScan scan_;
    QByteArray buffer_;
    qsizetype at_ = 0;       // the next byte to hand on
    qsizetype checked_ = 0;  // the end of the checked bytes
    bool end_ = false;       // the file is read to its end and checked
    bool stalled_ = false;   // the last block completed no item
    ParseError error_;
};

struct BlockParse {
    ParseError error;         // errorCode 0 when the file was read whole and is well-formed
    xmlDocPtr doc = nullptr;  // what libxml2 made of it, for the caller to free
};

// Parses the file a block at a time with the parser (which it frees) and, when given, the builder.
BlockParse ParseInBlocks(const QString& path, xmlParserCtxtPtr ctxt, TreeBuilder* builder) {
    BlockParse parse;
    if (!ctxt) {
        parse.error = {kErrParse, QStringLiteral("XML パーサを作成できません。"), 0, 0, path};
        return parse;
    }
    // A handler that throws unwinds through the parse: the document it left half made goes too.
    const auto freeParser = [](xmlParserCtxtPtr c) {
        if (c->myDoc)
            xmlFreeDoc(std::exchange(c->myDoc, nullptr));
        xmlFreeParserCtxt(c);
    };
    const std::unique_ptr<xmlParserCtxt, decltype(freeParser)> owned(ctxt, freeParser);
    Tree d;
    d.url = path;
    QString local;
    QFileInfo info;
    if (!readDocumentFile(d, path, &local, &info)) {
        parse.error = d.error;
        return parse;
    }
    QFile file(local);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        parse.error = {kErrFileUnreadable, QStringLiteral("ファイルを読み込めません。"), 0, 0, path};
        return parse;
    }
    StreamInput input(file, path);
    if (IsUtf16(file.peek(2)) && !input.readWhole()) {
        parse.error = input.error();
        return parse;
    }
    ErrorCollector collector;
    const QByteArray urlBytes = path.toUtf8();
    {
        const ActiveParse active(builder, &collector);
        parse.doc =
            xmlCtxtReadIO(ctxt, StreamInput::Read, nullptr, &input, urlBytes.constData(), nullptr, kParseOptions);
    }
    const bool wellFormed = parse.doc && ctxt->wellFormed && ctxt->nsWellFormed;
    if (input.error().errorCode != 0)
        parse.error = input.error();
    else if (!wellFormed)
        parse.error = FaultOf(collector, path);
    return parse;
}

// Parses the file on a helper thread while the stream's handlers take its records here, in the file's
// order; false when no thread could be had (nothing was read). *handlerStopped: a handler stopped the read.
bool ParseAhead(const QString& path, TreeBuilder::Stream& stream, BlockParse* parse, bool* handlerStopped) {
    AheadQueue queue;
    stream.ahead = &queue;
    std::exception_ptr parseFailure;
    std::thread parser;
    try {
        parser = HelperPlacement::StartOffCaller([&] {
            // What the parse throws (it may run out of memory) is thrown again on the reading thread.
            try {
                TreeBuilder builder(stream);
                *parse = ParseInBlocks(path, stream.ctxt, &builder);
                if (parse->doc)
                    xmlFreeDoc(std::exchange(parse->doc, nullptr));
                if (!stream.stopped)
                    stream.sendBatch();
            } catch (...) {
                parseFailure = std::current_exception();
            }
            queue.close();
        });
    } catch (const std::system_error&) {
        stream.ahead = nullptr;
        return false;
    }
    {
        // However the handlers end (one may throw), the parse is stopped and waited for first.
        struct EndParse {
            AheadQueue& queue;
            std::thread& parser;
            ~EndParse() {
                queue.stop();
                parser.join();
            }
        } endParse{queue, parser};
        AheadQueue::Batch batch;
        std::vector<std::shared_ptr<Tree>> done;
        while (!*handlerStopped && queue.pop(&batch, &done)) {
            for (AheadQueue::Item& item : batch) {
                const bool root = item.root;
                *handlerStopped = !(root ? (*stream.onRoot)(item.node) : (*stream.onRecord)(item.node));
                // A record's tree no handler kept goes back to the parse.
                std::shared_ptr<Tree> tree = NodeAccess::tree(item.node);
                item = AheadQueue::Item();
                if (!root && tree.use_count() == 1)
                    done.push_back(std::move(tree));
                if (*handlerStopped)
                    break;
            }
            batch.clear();
        }
    }
    if (parseFailure)
        std::rethrow_exception(parseFailure);
    return true;
}

}  // namespace

bool RecordReader::read(const QString& path) {
    Init();
    error_ = ParseError();
    stopped_ = false;
    TreeBuilder::Stream stream;
    stream.onRoot = &onRoot;
    stream.onRecord = &onRecord;
    stream.ctxt = NewParser(true);
    BlockParse parse;
    bool handlerStopped = false;
    const bool ahead = readAheadFrom >= 0 && QFileInfo(path).size() >= readAheadFrom &&
                       ParseAhead(path, stream, &parse, &handlerStopped);
    if (!ahead) {
        TreeBuilder builder(stream);
        parse = ParseInBlocks(path, stream.ctxt, &builder);
    }
    if (parse.doc)
        xmlFreeDoc(parse.doc);
    stopped_ = stream.stopped || handlerStopped;
    if (!stopped_)
        error_ = parse.error;
    return parse.error.errorCode == 0 && !stopped_;
}

LoadShare::LoadShare() : previous_(activeShare) { activeShare = new LoadShareState; }

LoadShare::~LoadShare() {
    delete activeShare;
    activeShare = previous_;
}

bool Document::load(const QString& path) {
    if (!t)
        return false;
    Init();
    resetDocument(t);
    t->url = path;
    QString local;
    QFileInfo info;
    if (!readDocumentFile(*t, path, &local, &info))
        return false;
    if (Document kept = takeKeptLoad(info)) {
        Tree& loaded = *NodeAccess::tree(kept);
        // The kept document's records become this one's; its own handle lets them go.
        adoptLoaded(t, std::move(loaded));
        return true;
    }
    QByteArray bytes;
    if (!readDocumentBytes(*t, path, local, info, &bytes))
        return false;
    return loadBytes(bytes, path);
}

Node DocumentTypeOf(const QString& path, bool* loads, bool loadedAfter) {
    Init();
    *loads = false;
    if (!activeShare || !loadedAfter) {
        // No load will take the parse: only whether the file loads and its type are kept, the file
        // read a block at a time.
        Document document;
        NodeAccess::tree(document)->url = path;
        Tree top;
        TreeBuilder builder(top);
        const BlockParse parse = ParseInBlocks(path, NewParser(false), nullptr);
        if (parse.error.errorCode != 0) {
            if (parse.doc)
                xmlFreeDoc(parse.doc);
            return Node();
        }
        builder.finishDocument(parse.doc, QString());
        xmlFreeDoc(parse.doc);
        *loads = true;
        adoptLoaded(NodeAccess::tree(document), std::move(top));
        return document.doctype();
    }
    SharedParse parsed = ParseForShare(path);
    *loads = parsed.loads;
    KeepInShare(parsed);
    return parsed.doctype;
}

struct KeptParse {
    LoadShareState::KeptLoad load;
};

SharedParse ParseForShare(const QString& path) {
    Init();
    SharedParse parsed;
    Document document;
    Tree& t = *NodeAccess::tree(document);
    t.url = path;
    QString local;
    QFileInfo info;
    QByteArray bytes;
    if (!readDocumentFile(t, path, &local, &info) || !readDocumentBytes(t, path, local, info, &bytes))
        return parsed;
    if (!document.loadBytes(bytes, path))
        return parsed;
    parsed.loads = true;
    if (const Node found = document.doctype()) {
        // A copy of its own, so that the kept document can give its records away whole.
        Document holder;
        const TreePtr& into = NodeAccess::tree(holder);
        into->appendChild(0, copyNode(t, NodeAccess::index(found), into, false));
        parsed.doctype = holder.firstChild();
    }
    parsed.parse = std::make_shared<KeptParse>(
        KeptParse{{QDir::cleanPath(info.absoluteFilePath()), info.size(), ModifiedOf(info), std::move(document)}});
    return parsed;
}

void KeepInShare(SharedParse& parsed) {
    if (activeShare && parsed.parse)
        activeShare->kept.push_back(std::move(parsed.parse->load));
    parsed.parse.reset();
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
    if (!t)
        return false;
    Init();
    resetDocument(t);
    if (!url.isEmpty())
        t->url = url;
    Tree loaded;
    if (!parseDocumentBytes(*t, bytes, loaded))
        return false;
    adoptLoaded(t, std::move(loaded));
    return true;
}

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
