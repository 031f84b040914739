// Elements built from a table, and the dump of the test driver.
#include "platform/dao/Dao.h"
#include "platform/xml/DvXml.h"
#include "platform/xml/DvXmlTextFile.h"
#include "platform/base/ErrObject.h"
#include "tests/support/TestSupport.h"
#include "datacheck/engine/basDOMDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace DvDCD2;

namespace {

// Five rows make each part of the query visible in the result. Those with ID 1 go in as vno 3, 1,
// 2, 4, so insertion order differs from vno order, and two of them carry no text. The row with ID
// 2 shows up if the condition is not applied. Failures here are EXPECT, so a test goes on with
// whatever was built.
dao::Database makeDatabase() {
    dao::Database db =
        dao::DBEngine::DefaultWorkspace().CreateDatabase(DvTest::TempDir() + QStringLiteral("/design.dt"));
    EXPECT_TRUE(db.Execute(QStringLiteral("CREATE TABLE tREPORT_KEYWORD (ID INTEGER, vno INTEGER, "
                                          "Keyword TEXT(255) COLLATE NOCASE)")));
    const QVariantList rows[] = {
        {1, 3, QStringLiteral("護岸")},  {1, 1, QStringLiteral("A&B")}, {1, 2, QVariant()}, {1, 4, QString()},
        {2, 1, QStringLiteral("other")},
    };
    for (const QVariantList& r : rows)
        EXPECT_TRUE(db.Execute(QStringLiteral("INSERT INTO tREPORT_KEYWORD (ID, vno, Keyword) VALUES (?, ?, ?)"), r));
    return db;
}

// One "name=text" entry for each direct child, in child order, so a single comparison covers
// names, values, order and count.
QStringList texts(const DvXml::Node& parent) {
    QStringList out;
    for (const DvXml::Node& c : parent.childNodes())
        out << c.nodeName() + u'=' + c.text();
    return out;
}

}  // namespace

TEST(AppendElementsFromTable, RowsNullsWhereAndOrder) {
    dao::Database db = makeDatabase();
    DvXml::Document doc;
    DvXml::Node parent = doc.appendChild(doc.createElement(QStringLiteral("その他")));
    const QString name = QStringLiteral("キーワード");

    // Null and empty values add nothing; WHERE takes bound values; ORDER BY is applied.
    EXPECT_EQ(basDOMDocument::AppendElementsFromTable(doc, name, db, parent, QStringLiteral("tREPORT_KEYWORD"),
                                                      QStringLiteral("Keyword"), QStringLiteral("ID = ?"),
                                                      QStringLiteral("vno"), true, {1}),
              2);
    EXPECT_EQ(texts(parent), (QStringList{name + QStringLiteral("=A&B"), name + QStringLiteral("=護岸")}));

    // No row: one empty element when asked for, which is written as start and end tag.
    DvXml::Node empty = doc.createElement(QStringLiteral("空"));
    // No row has ID 9. With the flag false the result is 0 and the parent stays childless; the
    // same call with true adds one element and counts it in the result.
    EXPECT_EQ(basDOMDocument::AppendElementsFromTable(doc, name, db, empty, QStringLiteral("tREPORT_KEYWORD"),
                                                      QStringLiteral("Keyword"), QStringLiteral("ID = ?"), QString(),
                                                      false, {9}),
              0);
    EXPECT_FALSE(empty.hasChildNodes());
    EXPECT_EQ(basDOMDocument::AppendElementsFromTable(doc, name, db, empty, QStringLiteral("tREPORT_KEYWORD"),
                                                      QStringLiteral("Keyword"), QStringLiteral("ID = ?"), QString(),
                                                      true, {9}),
              1);
    // ASSERT rather than EXPECT, as the checks after it go down through firstChild().
    ASSERT_EQ(empty.childCount(), 1);
    ASSERT_EQ(empty.firstChild().childCount(), 1);
    // The added element is not childless: it holds one child whose value is empty.
    EXPECT_EQ(empty.firstChild().firstChild().nodeValue(), QString());
    const QString path = DvTest::TempDir() + QStringLiteral("/empty.xml");
    DvXml::TextFile out;
    ASSERT_TRUE(out.Open(path));
    basDOMDocument::WriteNodeXml(empty, out);
    // The file is closed before it is opened again for reading, so the check sees everything that
    // was written.
    ASSERT_TRUE(out.Close());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared as raw bytes, which pins the encoding of the name along with the pair of tags;
    // contains() leaves open what surrounds them.
    EXPECT_TRUE(
        f.readAll().contains("<\x83\x4c\x81\x5b\x83\x8f\x81\x5b\x83\x68></\x83\x4c\x81\x5b\x83\x8f\x81\x5b\x83\x68>"));

    // "SELECT *" reads the first column.
    DvXml::Node all = doc.createElement(QStringLiteral("all"));
    // Here "ID" is the name of the new elements, not a field; the field is left empty. Every row
    // has an ID, so all five count, also the ones whose Keyword is null or empty.
    EXPECT_EQ(basDOMDocument::AppendElementsFromTable(doc, QStringLiteral("ID"), db, all,
                                                      QStringLiteral("tREPORT_KEYWORD"), QString(), QString(),
                                                      QString(), false),
              5);
}

// Each call spoils one argument and keeps the others usable. The flag is true throughout, so a
// result of 0 also shows that the empty element for "no row" is not added in these cases.
TEST(AppendElementsFromTable, MissingArgumentsAndFailingQuery) {
    dao::Database db = makeDatabase();
    DvXml::Document doc;
    DvXml::Node parent = doc.createElement(QStringLiteral("p"));
    const QString table = QStringLiteral("tREPORT_KEYWORD");
    const QString field = QStringLiteral("Keyword");
    EXPECT_EQ(basDOMDocument::AppendElementsFromTable(DvXml::Document::null(), QStringLiteral("k"), db, parent, table,
                                                      field, QString(), QString(), true),
              0);
    EXPECT_EQ(basDOMDocument::AppendElementsFromTable(doc, QStringLiteral("k"), dao::Database(), parent, table, field,
                                                      QString(), QString(), true),
              0);
    EXPECT_EQ(basDOMDocument::AppendElementsFromTable(doc, QStringLiteral("k"), db, DvXml::Node(), table, field,
                                                      QString(), QString(), true),
              0);
    EXPECT_EQ(
        basDOMDocument::AppendElementsFromTable(doc, QString(), db, parent, table, field, QString(), QString(), true),
        0);
    EXPECT_EQ(basDOMDocument::AppendElementsFromTable(doc, QStringLiteral("k"), db, parent, QString(), field, QString(),
                                                      QString(), true),
              0);
    // A query that fails ends with the count so far: no empty element either.
    EXPECT_EQ(basDOMDocument::AppendElementsFromTable(doc, QStringLiteral("k"), db, parent,
                                                      QStringLiteral("tNoSuchTable"), field, QString(), QString(),
                                                      true),
              0);
    EXPECT_EQ(basDOMDocument::AppendElementsFromTable(doc, QStringLiteral("k"), db, parent, table,
                                                      QStringLiteral("NoSuchField"), QString(), QString(), true),
              0);
    // The parent is shared by the calls above, so one check covers every call that was given it.
    EXPECT_FALSE(parent.hasChildNodes());
    // The failing queries must not leave an error number behind for the caller.
    EXPECT_EQ(Err::Number(), 0);
}

TEST(XmlDumpCommand, LinesAndParseError) {
    const QString dvtool = DvTest::ProgramDir() + QStringLiteral("/dvtool");
    if (!QFileInfo::exists(dvtool))
        GTEST_SKIP() << "dvtool is not built";
    const QString good = DvTest::WriteFile(
        QStringLiteral("d.xml"), "<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<!DOCTYPE r SYSTEM \"R.DTD\">\r\n"
                                 "<r>\r\n <a>x\\y\t</a>\r\n <!--c-->\r\n</r>\r\n");
    QProcess p;
    // Run as a separate process, so exit code, standard output and standard error are checked as a
    // caller of the tool gets them.
    p.start(dvtool, {QStringLiteral("xml-dump"), good});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    // The columns are depth, node type, name and value, split by tabs. A backslash is doubled, so
    // x\y comes out as x\\y; the tab after it in the source is gone, and white space between
    // elements gives no line. An element's value is the text below it: "r" shows the text of "a",
    // but not the comment.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()),
              QStringLiteral("0\t7\txml\tversion=\"1.0\" encoding=\"shift_jis\"\n"
                             "0\t10\tr\tR.DTD\n"
                             "0\t1\tr\tx\\\\y\n"
                             "1\t1\ta\tx\\\\y\n"
                             "2\t3\t#text\tx\\\\y\n"
                             "1\t8\t#comment\tc\n"));

    const QString bad = DvTest::WriteFile(QStringLiteral("bad.xml"), "<r>\n<a>\n</r>\n");
    // The process object is used again, which works only because the first run has finished; its
    // output was already read above.
    p.start(dvtool, {QStringLiteral("xml-dump"), bad});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_NE(p.exitCode(), 0);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("line 3"))) << err.toStdString();
    // Nothing is dumped for a file that fails to parse, not even the elements before the fault.
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
}
