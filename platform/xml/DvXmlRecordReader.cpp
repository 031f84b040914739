// A read in records: the stream that hands out each element below the root in a tree of its own, and
// the reader that runs it on the reading thread or, for a large file, parses ahead on a helper.
#include "platform/xml/DvXml.h"
#include "platform/xml/DvXmlParser.h"
#include "platform/xml/DvXmlReadAhead.h"
#include "platform/xml/DvXmlRecordStream.h"
#include "platform/xml/DvXmlStreamInput.h"
#include "platform/xml/DvXmlTreeBuilder.h"

#include <QFileInfo>

#include <utility>

namespace DvXml {

namespace {

// A record tree taken again: its records go, its names stay.
void emptyForRecord(Tree& t) {
    t.recs.resize(1);
    t.recs[0] = Tree::documentRec();
    t.lists.clear();
    t.pool.resize(0);
    t.forwards.clear();
}

}  // namespace

bool RecordStream::sendBatch() {
    if (batch.empty())
        return true;
    AheadQueue::Batch full;
    full.reserve(AheadQueue::kBatchItems);
    full.swap(batch);
    return ahead->push(std::move(full), &spareTrees);
}

Tree* RecordStream::startRecord() {
    TreePtr& t = recordTree;
    if (ahead) {
        // A tree the reader gave back is emptied as below; it holds the names it had.
        if (spareTrees.empty()) {
            t = std::make_shared<Tree>();
        } else {
            t = std::move(spareTrees.back());
            spareTrees.pop_back();
            emptyForRecord(*t);
        }
        if (t->names.size() != aheadNames.size()) {
            t->names = aheadNames;
            t->nameIndex = aheadNameIndex;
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
    return t.get();
}

void RecordStream::rootStarted(xmlNodePtr n, qint32 e) {
    rootNode = n;
    if (*onRoot && !handOutRoot(e))
        stop();
}

// The root element, with its attributes, to the root's handler. A parse on a helper thread hands
// out a copy of it at once, as it still adds to the root's tree at the file's end.
bool RecordStream::handOutRoot(qint32 e) {
    if (!ahead)
        return (*onRoot)(NodeAccess::node(rootTree, e));
    const TreePtr copy = std::make_shared<Tree>();
    const qint32 root = copyNode(*rootTree, e, copy, false);
    copy->appendChild(0, root);
    batch.push_back({NodeAccess::node(copy, root), true});
    return sendBatch();
}

void RecordStream::handOutRecords(xmlNodePtr root, Tree* building) {
    for (xmlNodePtr c = root->children; c; c = c->next) {
        const qint32 r = c->type == XML_ELEMENT_NODE ? TreeBuilder::recordOf(c) : -1;
        if (r < 0 || stopped || building != recordTree.get())
            continue;
        building->recs[0].children = building->allocate(1);
        building->appendChild(0, r);
        if (ahead && building->names.size() != aheadNames.size()) {
            aheadNames = building->names;
            aheadNameIndex = building->nameIndex;
        }
        if (!*onRecord)
            continue;
        if (!ahead) {
            if (!(*onRecord)(NodeAccess::node(recordTree, r)))
                stop();
            continue;
        }
        batch.push_back({NodeAccess::node(std::move(recordTree), r), false});
        if (batch.size() >= AheadQueue::kBatchItems && !sendBatch())
            stop();
    }
}

void RecordStream::stop() {
    stopped = true;
    xmlStopParser(ctxt);
}

bool RecordReader::read(const QString& path) {
    Init();
    error_ = ParseError();
    stopped_ = false;
    RecordStream stream;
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

}  // namespace DvXml
