#pragma once
// The node table of a document, as the files of this layer share it: the table itself, the handles'
// access to it, a live handle's record, the table's whole-tree steps (a copy between documents, the
// emptying before a load and the taking over of a loaded table) and the small text helpers every
// step of a load uses. Not for use outside platform/xml.
#include "platform/xml/DvXml.h"

#include "platform/base/Contract.h"
#include "platform/base/MemoryPages.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <libxml/tree.h>

#include <algorithm>
#include <memory>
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
        // Nearly every handle names a node that stayed where it was made: that is told here, inline.
        if (!n.t || !n.t->recs[size_t(n.i)].moved)
            return n;
        return followForwards(n, storage);
    }
    static const Node& followForwards(const Node& n, Node& storage);
};

using TreePtr = std::shared_ptr<Tree>;

// A live handle's tree and record, for the calls of a handle.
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

inline bool isXmlSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
inline bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

inline QString fromXml(const xmlChar* s) { return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString(); }

// Pseudo-attributes of a processing instruction's data: name="value" or name='value' pairs.
std::vector<std::pair<QString, QString>> pseudoAttributes(QStringView data);

// Copies node si of src, with its attributes and everything below it, into dst as a detached node.
// With forward set, the copied records of src become forwards to their copies.
qint32 copyNode(Tree& src, qint32 si, const TreePtr& dst, bool forward);

// After nodes of source were copied into tree: the forwards of tree that lead into source are pointed
// at where they end. One that ends in tree itself holds no tree; one that ends at a node source has
// since dropped (a replaced text, a removed attribute) gets a copy of that node in tree. Without this,
// a node moved to another document, edited there and moved back would leave the two trees holding each
// other for good. (Forwards to nodes that stay in source are kept: they are what their handles reach.)
void shortenForwards(const TreePtr& tree, const Tree* source);

// Empties the document before a load. Nodes that handles still name stay, detached, so the handles
// keep working; otherwise every record goes.
void resetDocument(const TreePtr& t);

// Makes the nodes of a freshly loaded tree the document's own (after resetDocument).
void adoptLoaded(const TreePtr& t, Tree&& loaded);

}  // namespace DvXml
