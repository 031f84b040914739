#include "tools/dvtool/DvCommand.h"

#include "platform/xml/DvXml.h"

namespace {

// depth, DOM node type, name, text; the document's own children are at depth 0.
void dumpNode(const DvXml::Node& node, int depth) {
    QString name = node.nodeName();
    QString text;
    switch (node.nodeType()) {
    case DvXml::NODE_ELEMENT: text = node.text(); break;
    case DvXml::NODE_DOCUMENT_TYPE: text = node.getAttribute(QStringLiteral("SYSTEM")); break;
    default: text = node.nodeValue(); break;
    }
    DvTool::Out(QString::number(depth) + u'\t' + QString::number(int(node.nodeType())) + u'\t' + DvTool::Escape(name) +
                u'\t' + DvTool::Escape(text));
    for (const DvXml::Node& child : node.childNodes())
        dumpNode(child, depth + 1);
}

}  // namespace

static DvCommandRegistrar
    xmlDumpCommand("xml-dump", "FILE   (one line per node: depth, node type, name, text)", [](const QStringList& args) {
        if (args.size() != 1) {
            DvTool::Err(QStringLiteral("usage: dvtool xml-dump FILE"));
            return 2;
        }
        DvXml::Init();
        DvXml::Document doc;
        if (!doc.load(args[0])) {
            const DvXml::ParseError& e = doc.parseError();
            DvTool::Err(QStringLiteral("%1\tline %2").arg(DvTool::Escape(e.reason)).arg(e.line));
            return 1;
        }
        for (const DvXml::Node& child : doc.childNodes())
            dumpNode(child, 0);
        return 0;
    });
