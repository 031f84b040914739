// The node table's whole-tree steps: the forwards a moved node's handles follow, a node copied into
// another document, the emptying of a document before a load and the taking over of a loaded table.
#include "platform/xml/DvXmlTree.h"

namespace DvXml {

const Node& NodeAccess::followForwards(const Node& n, Node& storage) {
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

}  // namespace DvXml
