// The refusal of an element with too many attributes against the load of the same attributes spread
// over elements within the limit: the refusal comes from the scan before the parse, so it costs no
// more than reading its bytes (a parser's check of each attribute against the others before it would
// take seconds on it).
// Usage: xmllimits_bench [ATTRIBUTES]   (20000 by default)
#include "platform/xml/DvXml.h"
#include "platform/xml/DvXmlLimits.h"

#include "benchmarks/BenchRatio.h"
#include "benchmarks/BenchSettings.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// count attributes a0="1" ... on elements of at most perElement each, one element a line from line 3.
QByteArray Attributes(int count, int perElement) {
    QByteArray xml = "<?xml version=\"1.0\"?>\n<r>\n";
    for (int first = 0; first < count; first += perElement) {
        xml += "<e";
        for (int i = first; i < std::min(count, first + perElement); ++i)
            xml += " a" + QByteArray::number(i) + "=\"1\"";
        xml += "/>\n";
    }
    return xml + "</r>\n";
}

}  // namespace

int main(int argc, char** argv) {
    BenchSettings::UseOwnFolders("xmllimits_bench");
    const int count = argc > 1 ? std::max(DvXml::kMaxAttributesPerElement + 1, atoi(argv[1])) : 20000;
    const QByteArray name = "xml_refuse_attributes_" +
                            (count % 1000 == 0 ? QByteArray::number(count / 1000) + 'k' : QByteArray::number(count));
    const QByteArray overfull = Attributes(count, count);
    const QByteArray spread = Attributes(count, DvXml::kMaxAttributesPerElement);
    std::printf("one element of %d attributes: %lld bytes; the same over elements of %d: %lld bytes\n", count,
                static_cast<long long>(overfull.size()), DvXml::kMaxAttributesPerElement,
                static_cast<long long>(spread.size()));
    // A round counts only when the refusal names the element's line and the load holds every attribute.
    BenchRatio::Records refused{1}, loaded{count};
    BenchRatio::Figure figure = BenchRatio::Interleaved(
        5,
        [&] {
            DvXml::Document doc;
            bool ok = true;
            const double ms = BenchRatio::TimeMs([&] { ok = doc.loadBytes(overfull); });
            const bool named = !ok && doc.parseError().line == 3;
            refused.Take(named ? 1 : 0);
            return named ? std::max(ms, 1e-6) : -1;
        },
        [&] {
            DvXml::Document doc;
            bool ok = false;
            const double ms = BenchRatio::TimeMs([&] { ok = doc.loadBytes(spread); });
            qint64 attributes = 0;
            if (ok)
                for (const DvXml::Node& child : doc.documentElement().childNodes())
                    if (child.nodeType() == DvXml::NODE_ELEMENT)
                        attributes += child.attributes().size();
            loaded.Take(attributes);
            return ok ? std::max(ms, 1e-6) : -1;
        });
    figure.records = refused;
    figure.anchorRecords = loaded;
    BenchRatio::Print(name, figure, 1);
    return BenchRatio::ExitCode();
}
