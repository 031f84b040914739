// Reading a file one record at a time: each element below the root comes out as the same tree a
// whole load makes of it, whatever the blocks the file is read in cut it at; the limits of a load
// hold on every block, with their lines; a fault after some records fails the read all the same.
// Each holds too when the file is parsed on a helper thread ahead of the handlers.
#include "platform/xml/DvXml.h"
#include "platform/xml/DvXmlLimits.h"
#include "platform/base/Cp932.h"
#include "tests/support/TestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

// A node and everything below it, as text to compare.
QString Describe(const DvXml::Node& node) {
    QString out =
        QString::number(node.nodeType()) + QLatin1Char(' ') + node.nodeName() + QLatin1Char('=') + node.nodeValue();
    for (const DvXml::Node& attribute : node.attributes())
        out +=
            QLatin1Char(' ') + attribute.nodeName() + QStringLiteral("=\"") + attribute.nodeValue() + QLatin1Char('"');
    out += QLatin1Char('{');
    for (const DvXml::Node& child : node.childNodes())
        out += Describe(child);
    return out + QLatin1Char('}');
}

struct Streamed {
    bool read = false;
    QString root;
    QStringList records;
    DvXml::ParseError error;
};

Streamed Stream(const QString& path, bool ahead) {
    Streamed s;
    DvXml::RecordReader reader;
    reader.readAheadFrom = ahead ? 0 : -1;
    reader.onRoot = [&](const DvXml::Node& root) {
        s.root = Describe(root);
        return true;
    };
    reader.onRecord = [&](const DvXml::Node& record) {
        s.records.append(Describe(record));
        return true;
    };
    s.read = reader.read(path);
    s.error = reader.parseError();
    return s;
}

// Records of every kind of content, with text, comments and an instruction between them: over a
// megabyte, so that the blocks of the read cut records, texts, tags and references.
QByteArray ManyRecords(int count) {
    QString body;
    for (int i = 1; i <= count; ++i) {
        body += QStringLiteral("<写真情報 番号=\"%1\" a='x&amp;y'>\r\n  <写真ファイル名>P%2.JPG</写真ファイル名>\r\n"
                               "  <説明>前&e;後 &#x41; <![CDATA[<生>]]><!-- %1 - --><?pi d?></説明>\r\n"
                               "  <空/>\r\n</写真情報>\r\n<!-- between -->\r\ntext %1\r\n<?between?>\r\n")
                    .arg(i)
                    .arg(i, 7, 10, QLatin1Char('0'));
    }
    return Cp932::Encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
                                        "<!DOCTYPE photodata [<!ENTITY e \"実体\">]>\r\n"
                                        "<photodata DTD_version=\"03\" b=\"2\">\r\n") +
                         body + QStringLiteral("</photodata>\r\n"));
}

}  // namespace

TEST(XmlStream, EachRecordIsTheTreeALoadMakesOfIt) {
    const QByteArray bytes = ManyRecords(5000);
    ASSERT_GT(bytes.size(), 1 << 20);
    const QString path = DvTest::WriteFile(QStringLiteral("stream/PHOTO.XML"), bytes);
    DvXml::Document doc;
    ASSERT_TRUE(doc.load(path)) << doc.parseError().reason.toStdString();
    QStringList loaded;
    for (const DvXml::Node& child : doc.documentElement().childNodes())
        if (child.nodeType() == DvXml::NODE_ELEMENT)
            loaded.append(Describe(child));
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "read ahead" : "read in turn");
        const Streamed s = Stream(path, ahead);
        ASSERT_TRUE(s.read) << s.error.reason.toStdString();
        ASSERT_EQ(s.records.size(), 5000);
        EXPECT_EQ(s.records, loaded);
        EXPECT_EQ(s.root, QStringLiteral("1 photodata= DTD_version=\"03\" b=\"2\"{}"));
        EXPECT_TRUE(s.records.first().contains(QStringLiteral("実体")));
    }
}

// An element's texts keep their places among its CDATA sections, comments, instructions, references
// and elements: adjacent characters make one text, adjacent sections one section, white space alone
// no text; the same in a load and in a read in records.
TEST(XmlStream, TextsKeepTheirPlacesAmongTheOtherChildren) {
    const QByteArray bytes =
        "<!DOCTYPE r [<!ENTITY e \"E\">]>\n<r>\n text \n<a>x<![CDATA[ c1 ]]>y<![CDATA[c2]]><![CDATA[c3]]> z </a>\n"
        "<b>p&e;q<!--c-->s<?i d?>t<k> u </k>  <![CDATA[ ]]>  </b>\n<c><![CDATA[x]]> <![CDATA[y]]></c>\n</r>";
    const QStringList expected = {
        "1 a={3 #text=x{}4 #cdata-section= c1 {}3 #text=y{}4 #cdata-section=c2c3{}3 #text=z{}}",
        "1 b={3 #text=p{}5 e={3 #text=E{}}3 #text=q{}8 #comment=c{}3 #text=s{}7 i=d{}3 #text=t{}1 k={3 #text=u{}}"
        "4 #cdata-section= {}}",
        "1 c={4 #cdata-section=x{}4 #cdata-section=y{}}",
    };
    const QString path = DvTest::WriteFile(QStringLiteral("stream/TEXTS.XML"), bytes);
    DvXml::Document doc;
    ASSERT_TRUE(doc.load(path)) << doc.parseError().reason.toStdString();
    QStringList loaded;
    for (const DvXml::Node& child : doc.documentElement().childNodes())
        loaded.append(Describe(child));
    EXPECT_EQ(loaded, QStringList{QStringLiteral("3 #text=text{}")} + expected);
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "read ahead" : "read in turn");
        const Streamed s = Stream(path, ahead);
        ASSERT_TRUE(s.read) << s.error.reason.toStdString();
        EXPECT_EQ(s.records, expected);
    }
}

// A handler stops the read; handles kept past their calls still name their records, also while the
// parse goes on ahead and fills the trees of the records no handler kept; a handler that throws ends
// the read, whose parse is stopped and waited for. A file below the size asked for is read in turn.
TEST(XmlStream, HandlersStopTheReadAndKeptHandlesStayValid) {
    const QString path = DvTest::WriteFile(QStringLiteral("stream/PHOTO.XML"), ManyRecords(2000));
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "read ahead" : "read in turn");
        DvXml::RecordReader reader;
        reader.readAheadFrom = ahead ? 0 : -1;
        QList<DvXml::Node> kept;
        int seen = 0;
        reader.onRecord = [&](const DvXml::Node& record) {
            if (++seen % 100 == 3)
                kept.append(record);
            return seen < 1000;
        };
        EXPECT_FALSE(reader.read(path));
        EXPECT_TRUE(reader.stopped());
        EXPECT_EQ(reader.parseError().errorCode, 0);
        EXPECT_EQ(seen, 1000);
        ASSERT_EQ(kept.size(), 10);
        for (int i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].getAttribute(QStringLiteral("番号")), QString::number(100 * i + 3));
            EXPECT_EQ(kept[i].firstChild().nodeName(), QStringLiteral("写真ファイル名"));
            EXPECT_EQ(kept[i].firstChild().text(), QStringLiteral("P%1.JPG").arg(100 * i + 3, 7, 10, QLatin1Char('0')));
        }

        reader.onRoot = [](const DvXml::Node&) { return false; };
        seen = 0;
        EXPECT_FALSE(reader.read(path));
        EXPECT_TRUE(reader.stopped());
        EXPECT_EQ(seen, 0);

        // The root alone is asked for: the records are read and dropped.
        reader.onRoot = [](const DvXml::Node& root) { return root.nodeName() == QStringLiteral("photodata"); };
        reader.onRecord = nullptr;
        EXPECT_TRUE(reader.read(path));

        reader.onRoot = nullptr;
        reader.onRecord = [&](const DvXml::Node&) -> bool {
            if (++seen == 5)
                throw std::runtime_error("handler");
            return true;
        };
        EXPECT_THROW(reader.read(path), std::runtime_error);
        EXPECT_EQ(seen, 5);
        reader.onRecord = [&](const DvXml::Node&) { return ++seen > 0; };
        seen = 0;
        EXPECT_TRUE(reader.read(path));
        EXPECT_EQ(seen, 2000);
    }
    // The handlers run on the reading thread, whatever the file's size.
    DvXml::RecordReader reader;
    const std::thread::id reading = std::this_thread::get_id();
    int elsewhere = 0;
    reader.onRoot = [&](const DvXml::Node&) { return std::this_thread::get_id() == reading || ++elsewhere < 0; };
    reader.onRecord = [&](const DvXml::Node&) { return std::this_thread::get_id() == reading || ++elsewhere < 0; };
    for (const qint64 from : {qint64(0), qint64(1) << 40}) {
        reader.readAheadFrom = from;
        EXPECT_TRUE(reader.read(path));
    }
    EXPECT_EQ(elsewhere, 0);
}

// Faults and limits met after the first blocks: the records before come out, the read fails with the
// reason and the line a load gives.
TEST(XmlStream, FaultsAndLimitsPastTheFirstBlocksFailTheRead) {
    const QByteArray head = ManyRecords(3000);
    const QByteArray records = head.left(head.lastIndexOf("</photodata>"));
    const int line = records.count('\n') + 1;
    struct Case {
        const char* name;
        QByteArray tail;
        const char* reason;  // empty: libxml2's own
        int line;
    } cases[] = {
        {"mismatched tag", "<a></b>", "", line},
        {"depth", QByteArray("<a>").repeated(DvXml::kMaxDepth) + QByteArray("</a>").repeated(DvXml::kMaxDepth),
         "入れ子が深すぎます", line},
        {"attribute value", "<e v=\"" + QByteArray(DvXml::kMaxAttributeBytes + 1, 'x') + "\"/>", "属性の値が長すぎます",
         line},
        {"attributes",
         [] {
             QByteArray e = "<e";
             for (int i = 0; i <= DvXml::kMaxAttributesPerElement; ++i)
                 e += " a" + QByteArray::number(i) + "=\"1\"";
             return e + "/>";
         }(),
         "属性が多すぎます", line},
        {"element flood", QByteArray("<a/>").repeated(DvXml::MaxMarkupOf(8 << 20)), "要素が多すぎます", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = records + c.tail + "\n</photodata>\n";
        const QString path = DvTest::WriteFile(QStringLiteral("stream/PHOTO.XML"), bytes);
        DvXml::Document doc;
        EXPECT_FALSE(doc.load(path));
        bool loads = true;
        DvXml::DocumentTypeOf(path, &loads, false);
        EXPECT_FALSE(loads);
        for (const bool ahead : {false, true}) {
            SCOPED_TRACE(ahead ? "read ahead" : "read in turn");
            const Streamed s = Stream(path, ahead);
            EXPECT_FALSE(s.read);
            EXPECT_GE(s.records.size(), 2000);
            EXPECT_EQ(s.error.reason, doc.parseError().reason);
            EXPECT_EQ(s.error.line, doc.parseError().line);
            EXPECT_EQ(s.error.line, c.line);
            if (*c.reason) {
                EXPECT_TRUE(s.error.reason.contains(QString::fromUtf8(c.reason))) << s.error.reason.toStdString();
            }
        }
    }
    // The limits met exactly still read.
    const QByteArray fine = records + QByteArray("<a>").repeated(DvXml::kMaxDepth - 1) +
                            QByteArray("</a>").repeated(DvXml::kMaxDepth - 1) + "<e v=\"" +
                            QByteArray(DvXml::kMaxAttributeBytes, 'x') + "\"/></photodata>";
    const QString finePath = DvTest::WriteFile(QStringLiteral("stream/PHOTO.XML"), fine);
    const Streamed s = Stream(finePath, true);
    EXPECT_TRUE(s.read) << s.error.reason.toStdString();
    EXPECT_EQ(s.records.size(), 3002);
    bool loads = false;
    DvXml::DocumentTypeOf(finePath, &loads, false);
    EXPECT_TRUE(loads);
}

TEST(XmlStream, MissingFileAndUtf16File) {
    DvXml::RecordReader reader;
    for (const qint64 from : {qint64(-1), qint64(0)}) {
        reader.readAheadFrom = from;
        EXPECT_FALSE(reader.read(DvTest::TempDir() + QStringLiteral("/none/PHOTO.XML")));
        EXPECT_EQ(reader.parseError().errorCode, DvXml::kErrFileNotFound);
    }

    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r><a>写真</a><b/></r>");
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const Streamed s = Stream(DvTest::WriteFile(QStringLiteral("stream/U16.XML"), bytes), true);
    EXPECT_TRUE(s.read) << s.error.reason.toStdString();
    EXPECT_EQ(s.records, (QStringList{QStringLiteral("1 a={3 #text=写真{}}"), QStringLiteral("1 b={}")}));
}
