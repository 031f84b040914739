// The XML layer: a document loaded from bytes and from a file, its tree walked, and the document
// type read on its own, which must agree with the load on whether the file loads.
#include "platform/xml/DvXml.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

namespace {

int Walk(const DvXml::Node& node, int depth) {
    int count = 1;
    const QString name = node.nodeName();
    const QString value = node.nodeValue();
    (void)name;
    (void)value;
    for (DvXml::Node child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        count += Walk(child, depth + 1);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DvFuzz::FreshScratch();
    const QByteArray bytes = DvFuzz::Bytes(data, size);
    DvXml::Document fromBytes;
    if (fromBytes.loadBytes(bytes))
        Walk(fromBytes, 0);
    const QString path = DvFuzz::Write(QStringLiteral("INDEX_D.XML"), bytes);
    bool loads = false;
    const DvXml::Node doctype = DvXml::DocumentTypeOf(path, &loads);
    (void)doctype.text();
    DvXml::Document fromFile;
    const bool loaded = fromFile.load(path);
    if (loaded != loads)
        std::abort();  // the document type's reading promises the load's outcome
    if (loaded)
        (void)fromFile.text();
    return 0;
}
