// Hostile files: entities in attribute values stay as written, too many attributes or an undeclared
// prefix are parse errors with their line.
#include "platform/xml/DvXml.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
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
    QElapsedTimer timer;
    timer.start();
    DvXml::Document doc;
    EXPECT_FALSE(doc.loadBytes(xml));
    EXPECT_EQ(doc.parseError().line, 3);
    EXPECT_LT(timer.elapsed(), 2000);

    // Attributes within the limit, '=' in values and comments, and a document type subset still read.
    DvXml::Document fine;
    EXPECT_TRUE(fine.loadBytes(
        "<!DOCTYPE r [<!ENTITY e \"<x a='1'>\">]>\n<!-- a=b=c -->\n<r a=\"x=y\" b='2'><![CDATA[<z q=1>]]></r>"))
        << fine.parseError().reason.toStdString();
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
