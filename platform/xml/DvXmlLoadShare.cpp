// The parse share of a thread: what it keeps, the type of a file learnt by a parse it keeps for the
// file's load, the same parse made on a thread without one and handed to the share of another.
#include "platform/xml/DvXmlLoadShare.h"
#include "platform/xml/DvXmlFile.h"
#include "platform/xml/DvXmlParser.h"
#include "platform/xml/DvXmlStreamInput.h"
#include "platform/xml/DvXmlTree.h"
#include "platform/xml/DvXmlTreeBuilder.h"

#include <QDateTime>
#include <QDir>

#include <utility>
#include <vector>

namespace DvXml {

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

}  // namespace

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

LoadShare::LoadShare() : previous_(activeShare) { activeShare = new LoadShareState; }

LoadShare::~LoadShare() {
    delete activeShare;
    activeShare = previous_;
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

}  // namespace DvXml
