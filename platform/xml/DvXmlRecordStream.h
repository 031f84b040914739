#pragma once
// A read in records as the tree builder feeds it: the document and its root element in one tree, each
// element below the root built in a tree of its own and handed out whole, to the handlers or, when the
// parse reads ahead, into the queue. Not for use outside platform/xml.
#include "platform/xml/DvXmlReadAhead.h"
#include "platform/xml/DvXmlTree.h"

#include <QHash>

#include <libxml/parser.h>

#include <functional>
#include <memory>
#include <vector>

namespace DvXml {

// A stream hands each element below the root out whole, in a tree of its own, and drops it.
struct RecordStream {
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
    bool sendBatch();
    // The tree of a record about to start: the last one emptied (its names kept), or a tree of its own
    // when a handle of the last record is still held.
    Tree* startRecord();
    // The root element n (record e of the root's tree) has started: it goes to the root's handler.
    void rootStarted(xmlNodePtr n, qint32 e);
    // The root's children are complete: an element among them is the record just built in `building`,
    // handed out as its tree's document element; the rest (white space, text, comments) is dropped.
    void handOutRecords(xmlNodePtr root, Tree* building);
    // A handler stopped the read: so is the parse.
    void stop();

private:
    bool handOutRoot(qint32 e);
};

}  // namespace DvXml
