// Hostile files: entities in attribute values stay as written, too many attributes, too deep a
// nesting, too long an attribute value, more elements than the file's size allows or an undeclared
// prefix are parse errors with their line; an honest file of many records loads whatever its size.
#include "platform/xml/DvXml.h"
#include "platform/xml/DvXmlLimits.h"
#include "platform/base/Cp932.h"
#include "tests/support/TestSupport.h"

#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

TEST(XmlLimits, EntityInAttributeStaysAsWritten) {
    QByteArray xml =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY a \"" + QByteArray(50, 'A') + "\">\n<!ENTITY b \"";
    for (int i = 0; i < 50; ++i)
        xml += "&a;";
    xml += "\">\n]>\n<r x=\"1 &b; 2\">t</r>\n";
    DvXml::Document doc;
    ASSERT_TRUE(doc.loadBytes(xml)) << doc.parseError().reason.toStdString();
    EXPECT_EQ(doc.documentElement().getAttribute("x"), QStringLiteral("1 &b; 2"));
}

TEST(XmlLimits, TooManyAttributesIsAnErrorBeforeParsing) {
    QByteArray xml = "<?xml version=\"1.0\"?>\n<r>\n<e";
    for (int i = 0; i < 20000; ++i)
        xml += " a" + QByteArray::number(i) + "=\"1\"";
    xml += "/>\n</r>\n";
    // What the refusal costs is measured by xmllimits_bench.
    DvXml::Document doc;
    EXPECT_FALSE(doc.loadBytes(xml));
    EXPECT_EQ(doc.parseError().line, 3);
    EXPECT_TRUE(doc.parseError().reason.contains(QStringLiteral("属性が多すぎます")))
        << doc.parseError().reason.toStdString();

    // Attributes within the limit, '=' in values and comments, and a document type subset still read.
    DvXml::Document fine;
    EXPECT_TRUE(fine.loadBytes(
        "<!DOCTYPE r [<!ENTITY e \"<x a='1'>\">]>\n<!-- a=b=c -->\n<r a=\"x=y\" b='2'><![CDATA[<z q=1>]]></r>"))
        << fine.parseError().reason.toStdString();

    // More '=' than attributes allowed, '>', the other quote and lines inside values count for nothing
    // but their lines: the element after them is the one refused, on its own line.
    const QByteArray equals(DvXml::kMaxAttributesPerElement + 5, '=');
    const QByteArray values =
        "<?xml version=\"1.0\"?>\n<r>\n<p a=\"x" + equals + ">y'w\nq\" b='1\"=>\n2'>text\nmore</p>\n";
    DvXml::Document quoted;
    EXPECT_TRUE(quoted.loadBytes(values + "</r>\n")) << quoted.parseError().reason.toStdString();
    QStringList seen;
    for (const DvXml::Node& child : quoted.documentElement().childNodes())
        if (child.nodeType() == DvXml::NODE_ELEMENT)
            seen << child.getAttribute(QStringLiteral("a")).right(4) + QLatin1Char('|') +
                        child.getAttribute(QStringLiteral("b"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("'w q|1\"=> 2")});
    QByteArray overfull = "<e";
    for (int i = 0; i <= DvXml::kMaxAttributesPerElement; ++i)
        overfull += " a" + QByteArray::number(i) + "=\"1\"";
    EXPECT_FALSE(quoted.loadBytes(values + overfull + "/>\n</r>\n"));
    EXPECT_EQ(quoted.parseError().line, 7);
}

TEST(XmlLimits, UndeclaredPrefixIsAParseErrorWithItsLine) {
    DvXml::Document doc;
    EXPECT_FALSE(doc.loadBytes("<?xml version=\"1.0\"?>\n<r>\n  <x:a/>\n</r>\n"));
    EXPECT_EQ(doc.parseError().line, 3);
    EXPECT_FALSE(doc.parseError().reason.isEmpty());
}

// A pipe named like a management file is reported as unreadable, never opened (opening it would wait
// for a writer for ever).
TEST(XmlLimits, APipeIsNeverRead) {
    const QString fifo = DvTest::TempDir() + QStringLiteral("/INDEX_D.XML");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    DvXml::Document doc;
    EXPECT_FALSE(doc.load(fifo));
    EXPECT_EQ(doc.parseError().errorCode, DvXml::kErrFileUnreadable);
}

// Each limit refused just past it with a message naming it, and met exactly still loaded.
TEST(XmlLimits, DepthAttributeValueAndElementFloodAreRefusedJustPastTheirLimits) {
    const auto nested = [](int depth) {
        return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
    };
    const auto valued = [](qint64 bytes) { return "<r>\n<e v=\"" + QByteArray(bytes, 'x') + "\"/></r>"; };
    // A flood of empty elements ("<a/>" spends four bytes on an item), from where its items pass what
    // the size rule allows.
    const auto flood = [](qint64 elements) { return "<r>" + QByteArray("<a/>").repeated(elements) + "</r>"; };
    qint64 floodLimit = DvXml::kLeastMarkup;
    while (floodLimit + 1 <= DvXml::MaxMarkupOf(4 * floodLimit + 7))
        floodLimit += 1000;
    struct Case {
        const char* name;
        QByteArray fine, refused;
        const char* reason;
        int line;
    } cases[] = {
        {"depth", nested(DvXml::kMaxDepth), nested(DvXml::kMaxDepth + 1), "入れ子が深すぎます", 1},
        {"attribute value", valued(DvXml::kMaxAttributeBytes), valued(DvXml::kMaxAttributeBytes + 1),
         "属性の値が長すぎます", 2},
        {"element flood", flood(floodLimit - 1000), flood(floodLimit), "要素が多すぎます", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DvXml::Document doc;
        EXPECT_TRUE(doc.loadBytes(c.fine)) << doc.parseError().reason.toStdString();
        EXPECT_FALSE(doc.loadBytes(c.refused));
        EXPECT_TRUE(doc.parseError().reason.contains(QString::fromUtf8(c.reason)))
            << doc.parseError().reason.toStdString();
        EXPECT_EQ(doc.parseError().line, c.line);
    }
}

// A photograph file as a delivery holds it, with more items than the least any file may hold (eleven
// elements a record): the size rule lets it load whole; a fixed bound below its items would not.
TEST(XmlLimits, HonestFileOfManyRecordsLoadsWhateverItsSize) {
    constexpr int kRecords = 20000;
    QString body;
    for (int i = 1; i <= kRecords; ++i)
        body += QStringLiteral("<写真情報>\r\n<写真ファイル情報>\r\n<シリアル番号>%1</シリアル番号>\r\n"
                               "<写真ファイル名>P%2.JPG</写真ファイル名>\r\n<メディア番号>1</メディア番号>\r\n"
                               "</写真ファイル情報>\r\n<撮影工種区分>\r\n<写真-大分類>工事</写真-大分類>\r\n"
                               "<写真区分>施工状況写真</写真区分>\r\n<写真タイトル>施工状況%1</写真タイトル>\r\n"
                               "</撮影工種区分>\r\n<撮影情報>\r\n<撮影年月日>2005-01-01</撮影年月日>\r\n</撮影情報>\r\n"
                               "</写真情報>\r\n")
                    .arg(i)
                    .arg(i, 7, 10, QLatin1Char('0'));
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<photodata DTD_version=\"03\">\r\n" +
                           Cp932::Encode(body) + "</photodata>\r\n";
    ASSERT_GT(11LL * kRecords, DvXml::kLeastMarkup);
    DvXml::Document doc;
    ASSERT_TRUE(doc.loadBytes(xml)) << doc.parseError().reason.toStdString();
    int records = 0;
    for (const DvXml::Node& child : doc.documentElement().childNodes())
        records += child.nodeName() == QStringLiteral("写真情報");
    EXPECT_EQ(records, kRecords);
    DvXml::SetMaxMarkup(11LL * kRecords);
    EXPECT_FALSE(doc.loadBytes(xml));
    DvXml::SetMaxMarkup(0);
}
