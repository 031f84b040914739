// A document's load: its file read whole (or a parse a share kept of it taken over), the limits
// checked on its text, the text parsed by libxml2 into the records of a tree built as it goes, and
// the version and encoding its declaration gives.
#include "platform/xml/DvXml.h"
#include "platform/xml/DvXmlFile.h"
#include "platform/xml/DvXmlLimits.h"
#include "platform/xml/DvXmlLoadShare.h"
#include "platform/xml/DvXmlMarkupScan.h"
#include "platform/xml/DvXmlParser.h"
#include "platform/xml/DvXmlTree.h"
#include "platform/xml/DvXmlTreeBuilder.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <utility>

namespace DvXml {

namespace {

// The data of the XML declaration as the file writes it; null without one.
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

// The limits checked on the bytes before libxml2 sees them, and room made in `loaded` for every
// record the scan counted; false with the error set in d when the text breaks a limit.
bool checkLimits(Tree& d, const QByteArray& bytes, Tree& loaded) {
    if (bytes.size() > MaxDocumentBytes()) {
        d.error = {kErrParse, QStringLiteral("ファイルが大きすぎます。"), 0, 0, d.url};
        return false;
    }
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
    return true;
}

// What libxml2 makes of the bytes with the parser, the builder building the records as it goes.
xmlDocPtr parseThrough(xmlParserCtxtPtr ctxt, const QByteArray& bytes, const QString& url, TreeBuilder* builder,
                       ErrorCollector* collector) {
    const QByteArray urlBytes = url.toUtf8();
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
    const ActiveParse active(builder, collector);
    return xmlCtxtReadIO(ctxt, read, nullptr, &reader, urlBytes.isEmpty() ? nullptr : urlBytes.constData(), nullptr,
                         kParseOptions);
}

// The version and encoding of the declaration (declData, null without one) into `loaded`.
void takeDeclaration(const QString& declData, xmlDocPtr doc, Tree& loaded) {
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
}

// Parses the bytes with libxml2 after the limits' checks into the records of `loaded`; false with
// the error set in d when the text is no well-formed XML or breaks a limit.
bool parseDocumentBytes(Tree& d, const QByteArray& bytes, Tree& loaded) {
    if (!checkLimits(d, bytes, loaded))
        return false;
    xmlParserCtxtPtr ctxt = NewParser(true);
    if (!ctxt) {
        d.error = {kErrParse, QStringLiteral("XML パーサを作成できません。"), 0, 0, d.url};
        return false;
    }
    ErrorCollector collector;
    TreeBuilder builder(loaded);
    xmlDocPtr doc = parseThrough(ctxt, bytes, d.url, &builder, &collector);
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
    takeDeclaration(declData, doc, loaded);
    builder.finishDocument(doc, declData);
    xmlFreeDoc(doc);
    return true;
}

}  // namespace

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

}  // namespace DvXml
