// The XML layer: loading (encodings, white space, document type, comments, errors), safety of the
// parser settings, building, and the older element object model.
#include "platform/base/Cp932.h"
#include "platform/xml/DvXml.h"
#include "platform/xml/DvXmlLegacy.h"
#include "platform/base/ErrObject.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace DvXml;

namespace {

// Feeds documents to the XML layer as bytes, strings and files, and checks the trees, texts,
// comments and error records that come back. Shift_JIS inputs come from sjisFile, which puts an
// ASCII declaration ahead of a body encoded in CP932, and walk carries a check to the nodes of a
// loaded tree. Document, DocumentTypeOf and RecordReader are given the same files where their
// verdicts must agree. Trees are also built and rearranged through node handles, and the older
// element model is tried both for reading and for building.
QByteArray sjisFile(const QString& encodingName, const QString& body) {
    return "<?xml version=\"1.0\" encoding=\"" + encodingName.toLatin1() + "\" ?>\r\n" + Cp932::Encode(body);
}

// Calls fn on the node before its children, depth first, so nodes come in document order. Only
// what childNodes gives is followed.
void walk(const Node& n, const std::function<void(const Node&)>& fn) {
    fn(n);
    for (const Node& c : n.childNodes())
        walk(c, fn);
}

}  // namespace

TEST(XmlLoad, Cp932CharactersUnderEverySpellingOfShiftJis) {
    // ① (NEC special), half-width katakana, an IBM extension, a NEC-selected IBM extension, the
    // backslash at 0x5C and the CP932 wave dash.
    const QString value = QStringLiteral("①ｱｲｳﾞ ⅰ纊 C:\\data ～");
    // Only the declared name changes from round to round, so a spelling the loader did not map to
    // CP932 would fail by itself, under its own trace.
    for (const char* spelling : {"shift_jis", "Shift_JIS", "SHIFT_JIS", "sjis", "x-sjis", "windows-31j", "cp932"}) {
        SCOPED_TRACE(spelling);
        Document doc;
        const QByteArray bytes =
            sjisFile(QString::fromLatin1(spelling), QStringLiteral("<r><v>") + value + QStringLiteral("</v></r>"));
        ASSERT_TRUE(doc.loadBytes(bytes)) << doc.parseError().reason.toStdString();
        EXPECT_EQ(doc.documentElement().firstChild().text(), value);
        // The name is given back as the file spells it, not in one common form: x-sjis stays
        // x-sjis.
        EXPECT_EQ(doc.xmlEncoding(), QString::fromLatin1(spelling));
    }
    // The raw bytes of the NEC-selected row and the IBM row both decode.
    Document doc;
    // Written as raw bytes because an encoder picks one code for a character, while ED 40 and FA
    // 5C both stand for 纊. With 87 40 for ①, three pairs must read as three characters.
    ASSERT_TRUE(
        doc.loadBytes(QByteArray("<?xml version=\"1.0\" encoding=\"shift_jis\"?><r>\xED\x40\xFA\x5C\x87\x40</r>")));
    EXPECT_EQ(doc.documentElement().text(), QStringLiteral("纊纊①"));
}

// One indented file holds the cases together: a document type, padded text, a comment beside a
// text, an empty element and an instruction. White space kept as nodes would shift the counts and
// positions checked below.
TEST(XmlLoad, PrettyPrintedFileHasNoWhiteSpaceNodesAndTrimmedTexts) {
    const QString path = DvTest::WriteFile(
        QStringLiteral("pretty.xml"),
        sjisFile(QStringLiteral("shift_jis"), QStringLiteral("<!DOCTYPE reportdata SYSTEM \"REP03.DTD\" >\r\n"
                                                             "<reportdata DTD_version=\"03\">\r\n"
                                                             "  <名称>  全角　スペース  </名称>\r\n"
                                                             "  <ファイル名>\r\n"
                                                             "    REPORT01.PDF\r\n"
                                                             "    <!--/tmp/タスク/REPORT/REPORT01.PDF-->\r\n"
                                                             "  </ファイル名>\r\n"
                                                             "  <空/>\r\n"
                                                             "  <?pi data?>\r\n"
                                                             "</reportdata>\r\n")));
    Document doc;
    ASSERT_TRUE(doc.load(path)) << doc.parseError().reason.toStdString();
    // The assertion returns from the lambda only, so the walk goes on to the next node; within one
    // call it keeps front and back from being read on an empty string.
    walk(doc, [](const Node& n) {
        if (n.nodeType() == NODE_TEXT) {
            const QString v = n.nodeValue();
            ASSERT_FALSE(v.isEmpty());
            for (QChar c : {v.front(), v.back()})
                EXPECT_FALSE(c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') << v.toStdString();
        }
    });

    // Document level: the declaration, the document type, the root.
    const QList<Node> top = doc.childNodes();
    // Asserted because the three entries are read by index below. The declaration counts as a node
    // of its own, an instruction named xml, which answers getAttribute for its encoding.
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0].nodeType(), NODE_PROCESSING_INSTRUCTION);
    EXPECT_EQ(top[0].nodeName(), QStringLiteral("xml"));
    EXPECT_EQ(top[0].getAttribute(QStringLiteral("encoding")), QStringLiteral("shift_jis"));
    EXPECT_EQ(top[1].nodeType(), NODE_DOCUMENT_TYPE);
    EXPECT_EQ(top[1].nodeName(), QStringLiteral("reportdata"));
    // The system identifier is shown as an attribute of the document type node, with the keyword
    // SYSTEM as its name.
    ASSERT_EQ(top[1].attributeCount(), 1);
    EXPECT_EQ(top[1].attributes()[0].nodeName(), QStringLiteral("SYSTEM"));
    EXPECT_EQ(top[1].attributes()[0].nodeValue(), QStringLiteral("REP03.DTD"));

    const Node root = doc.documentElement();
    // The children are 名称, ファイル名, 空 and the instruction. The line breaks and indentation between
    // them must not be counted.
    ASSERT_EQ(root.childCount(), 4);
    // Full-width spaces are not XML white space and stay.
    EXPECT_EQ(root.childAt(0).text(), QStringLiteral("全角　スペース"));
    const Node file = root.childAt(1);
    // The line break and spaces around REPORT01.PDF are trimmed from its text node, and those
    // after the comment leave no node, so just the text and the comment remain.
    ASSERT_EQ(file.childCount(), 2);
    EXPECT_EQ(file.childAt(0).nodeValue(), QStringLiteral("REPORT01.PDF"));
    EXPECT_EQ(file.childAt(1).nodeType(), NODE_COMMENT);
    EXPECT_EQ(file.childAt(1).nodeValue(), QStringLiteral("/tmp/タスク/REPORT/REPORT01.PDF"));
    EXPECT_EQ(file.text(), QStringLiteral("REPORT01.PDF"));  // comments are not text
    EXPECT_FALSE(root.childAt(2).hasChildNodes());
    EXPECT_EQ(root.childAt(3).nodeType(), NODE_PROCESSING_INSTRUCTION);
    // The value is what follows the target, so pi is not part of it.
    EXPECT_EQ(root.childAt(3).nodeValue(), QStringLiteral("data"));
}

// The source writes the public identifier first, but the system one must come out first. Code that
// takes attribute 0 thus gets the DTD name for both forms of document type.
TEST(XmlLoad, DocumentTypeWithPublicIdentifierShowsTwoAttributes) {
    Document doc;
    ASSERT_TRUE(doc.loadXML(QStringLiteral("<!DOCTYPE photodata PUBLIC \"-//X//Y\" \"PHOTO03.DTD\"><photodata/>")));
    const QList<Node> attrs = doc.doctype().attributes();
    ASSERT_EQ(attrs.size(), 2);
    EXPECT_EQ(attrs[0].nodeName(), QStringLiteral("SYSTEM"));
    EXPECT_EQ(attrs[0].nodeValue(), QStringLiteral("PHOTO03.DTD"));
    EXPECT_EQ(attrs[1].nodeName(), QStringLiteral("PUBLIC"));
    EXPECT_EQ(attrs[1].nodeValue(), QStringLiteral("-//X//Y"));
}

// Whether a file loads and the type it shows are the same whether asked of a load or of
// DocumentTypeOf, which parses without keeping the tree; a read in records that no handler stops
// (in turn or ahead) succeeds on the same files, as the photo check's edition relies on it.
TEST(XmlLoad, DocumentTypeOfAgreesWithALoad) {
    // A row states no expected result: what Document::load makes of the file is the measure for
    // the other readers. Good and malformed inputs can therefore be added alike.
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"system", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE s SYSTEM \"A1202_01.DTD\">\r\n<s>"
                   "<row><d>1</d></row><!-- c --><?pi x?></s>"},
        {"public", "<!DOCTYPE p PUBLIC \"-//X//Y\" \"dir/P03.DTD\"><p/>"},
        {"internal subset and entities",
         "<!DOCTYPE r SYSTEM \"R.DTD\" [<!ENTITY big \"BIG\"><!ENTITY two \"&big;&big;\">]><r a=\"&amp;\">&two;</r>"},
        {"no type", "<?xml version=\"1.0\"?><r><a/></r>"},
        {"comment before the type", "<!-- x --><!DOCTYPE r SYSTEM \"R.DTD\"><r/>"},
        {"undefined entity", "<!DOCTYPE r SYSTEM \"R.DTD\"><r>&nope;</r>"},
        {"undefined entity without a type", "<r>&nope;</r>"},
        {"mismatched tag", "<!DOCTYPE r SYSTEM \"R.DTD\"><r><a></b></r>"},
        {"undeclared prefix", "<!DOCTYPE r SYSTEM \"R.DTD\"><r><x:a/></r>"},
        {"declared prefix", "<!DOCTYPE r SYSTEM \"R.DTD\"><r xmlns:x=\"urn:x\"><x:a x:b=\"1\"/></r>"},
        {"two roots", "<!DOCTYPE r SYSTEM \"R.DTD\"><r/><s/>"},
        {"undefined CP932 byte pair", "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\n<!DOCTYPE r SYSTEM \"R.DTD\">"
                                      "<r>\x85\x40</r>"},
        {"UTF-16",
         [] {
             const QString text = QStringLiteral("<!DOCTYPE r SYSTEM \"U.DTD\"><r>\u3042</r>");
             // FF FE marks the units that follow as little-endian UTF-16, in place of an encoding
             // declaration. The size is doubled because QString counts 16-bit units, not bytes.
             return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
         }()},
        {"too many attributes", "<!DOCTYPE r SYSTEM \"R.DTD\"><r " +
                                    [] {
                                        QByteArray attributes;
                                        // The names run from a0 to a1099 and are all different, so
                                        // a repeated attribute cannot be what decides the outcome.
                                        for (int i = 0; i < 1100; ++i)
                                            attributes += "a" + QByteArray::number(i) + "=\"1\" ";
                                        return attributes;
                                    }() +
                                    "/>"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = DvTest::WriteFile(QStringLiteral("type.xml"), c.bytes);
        Document doc;
        const bool loaded = doc.load(path);
        // Set to the opposite of the expected answer, so a call that never writes the flag fails
        // the comparison. The second call below starts its flag the same way.
        bool loads = !loaded;
        const Node type = DocumentTypeOf(path, &loads);
        EXPECT_EQ(loads, loaded);
        bool loadsUnkept = !loaded;
        DocumentTypeOf(path, &loadsUnkept, false);
        EXPECT_EQ(loadsUnkept, loaded);
        // Minus one has the records read in turn and zero has them read ahead, as the failure
        // message names them. Both ways must reach the verdict of the load.
        for (const qint64 from : {qint64(-1), qint64(0)}) {
            RecordReader reader;
            reader.readAheadFrom = from;
            // Both handlers return true and so never stop the read, which leaves the file itself
            // as the only cause for a failure.
            reader.onRoot = [](const Node&) { return true; };
            reader.onRecord = [](const Node&) { return true; };
            EXPECT_EQ(reader.read(path), loaded) << (from < 0 ? "in turn" : "ahead");
        }
        if (!loaded) {
            // A file that does not load shows no type, even if its document type was well formed
            // and the fault came later, as in the row with the mismatched tag.
            EXPECT_TRUE(type.isNull());
            continue;
        }
        const Node expected = doc.doctype();
        // Two null types agree as well: a file without a document type can load and have none to
        // show. The comparisons further down need a type, so such a row ends here.
        ASSERT_EQ(type.isNull(), expected.isNull());
        if (expected.isNull())
            continue;
        EXPECT_EQ(type.nodeType(), NODE_DOCUMENT_TYPE);
        EXPECT_EQ(type.nodeName(), expected.nodeName());
        EXPECT_EQ(type.text(), expected.text());
        // Joined as name=value in order, so a difference in number, order or content of the
        // attributes shows in one message.
        QStringList got, want;
        for (const Node& a : type.attributes())
            got << a.nodeName() + QLatin1Char('=') + a.nodeValue();
        for (const Node& a : expected.attributes())
            want << a.nodeName() + QLatin1Char('=') + a.nodeValue();
        EXPECT_EQ(got, want);
    }
    // Starts as true, so the call must clear it for the missing file.
    bool loads = true;
    EXPECT_TRUE(DocumentTypeOf(DvTest::TempDir() + QStringLiteral("/missing.xml"), &loads).isNull());
    EXPECT_FALSE(loads);
}

// A parse made for a share on another thread is the one the share's next load of the unchanged file
// takes: a file rewritten with the same size and time is still read as it was parsed. Without a share
// it is dropped, and a file that does not load has no parse to keep.
TEST(XmlLoad, ParseForAShareIsTakenByItsNextLoad) {
    const QString path = DvTest::WriteFile("shared.xml", "<!DOCTYPE r SYSTEM \"R.DTD\"><r>old</r>");
    // Taken before the rewrite and put back after it. The texts old and new have the same length,
    // so neither size nor time tells the two contents apart, and reading old can only mean that
    // the kept parse was used.
    const QDateTime modified = QFileInfo(path).lastModified();
    SharedParse parsed;
    // The join comes before parsed is read: it ends the thread that writes to this local by
    // reference and makes its result visible here.
    std::thread([&] { parsed = ParseForShare(path); }).join();
    EXPECT_TRUE(parsed.loads);
    EXPECT_EQ(parsed.doctype.nodeName(), QStringLiteral("r"));
    DvTest::WriteFile("shared.xml", "<!DOCTYPE r SYSTEM \"R.DTD\"><r>new</r>");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The time is set on the open file after the new content is written, since the write itself
    // changes it.
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    // A copy is spent on the call without a share, so that parsed still has its parse to give to
    // the share below.
    SharedParse dropped = parsed;
    KeepInShare(dropped);  // no share on this thread
    {
        // Created on the thread that loads, although the parse was made on another. The block
        // bounds its life, and both loads must happen inside it.
        LoadShare share;
        KeepInShare(parsed);
        // Keeping moves the parse out of the argument, so the caller no longer holds it and cannot
        // hand it in a second time.
        EXPECT_FALSE(parsed.parse);
        Document kept;
        ASSERT_TRUE(kept.load(path));
        EXPECT_EQ(kept.documentElement().text(), QStringLiteral("old"));
        Document again;  // taken once: the next load reads the file
        ASSERT_TRUE(again.load(path));
        EXPECT_EQ(again.documentElement().text(), QStringLiteral("new"));
    }
    // The element a is still open when r is closed, so the file is malformed; loads must say so
    // and parse must stay empty.
    const SharedParse broken = ParseForShare(DvTest::WriteFile("broken.xml", "<r><a></r>"));
    EXPECT_FALSE(broken.loads);
    EXPECT_FALSE(broken.parse);
}

TEST(XmlLoad, MalformedInputGivesReasonAndLine) {
    struct Case {
        const char* name;
        QByteArray bytes;
        long line;
    } cases[] = {
        {"mismatched tag", "<?xml version=\"1.0\"?>\n<r>\n <a>\n </b>\n</r>\n", 4},
        {"unclosed root", "<r>\n<a>x</a>\n", 3},
        {"bad attribute", "<r>\n<a x=1/>\n</r>", 2},
        {"two roots", "<r/>\n<s/>", 2},
        {"empty file", "", 1},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"no-such-encoding\"?>\n<r/>", 1},
        {"undefined CP932 byte pair", "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\n<r>\n\x85\x40</r>", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        EXPECT_FALSE(doc.loadBytes(c.bytes));
        EXPECT_NE(doc.parseError().errorCode, 0);
        EXPECT_FALSE(doc.parseError().reason.isEmpty());
        EXPECT_EQ(doc.parseError().line, c.line);
        // A failed load leaves no partial tree: in the first row r and a were read before the
        // error, yet the document must be empty afterwards.
        EXPECT_FALSE(doc.hasChildNodes());
        EXPECT_TRUE(doc.documentElement().isNull());
    }
}

// One Document serves all the loads, so each error code has to replace the one before, and the
// success at the end has to set it back to 0.
TEST(XmlLoad, FileFailuresAndCaseInsensitiveLookup) {
    Document doc;
    EXPECT_FALSE(doc.load(DvTest::TempDir() + QStringLiteral("/missing.xml")));
    EXPECT_EQ(doc.parseError().errorCode, kErrFileNotFound);
    // A folder exists at this path, so the answer differs from that for a missing file: found, but
    // not readable as one.
    EXPECT_FALSE(doc.load(DvTest::TempDir()));
    EXPECT_EQ(doc.parseError().errorCode, kErrFileUnreadable);
    EXPECT_FALSE(doc.load(QStringLiteral("http://example.invalid/INDEX_D.XML")));
    EXPECT_EQ(doc.parseError().errorCode, kErrNotLocal);

    DvTest::WriteFile(QStringLiteral("Media/report/Report.xml"), "<reportdata/>");
    // Both the folders and the file name differ in case from what was written, so the lookup has
    // to match each part of the path below the temporary folder by itself where the file system
    // tells cases apart.
    ASSERT_TRUE(doc.load(DvTest::TempDir() + QStringLiteral("/MEDIA/REPORT/REPORT.XML")));
    EXPECT_EQ(doc.documentElement().nodeName(), QStringLiteral("reportdata"));
    EXPECT_EQ(doc.parseError().errorCode, 0);
}

// Nothing is fetched: an external entity and one of a DTD file read as nothing. An entity declared in
// the document itself reads as its text, as declared (references inside it are not expanded again).
TEST(XmlLoad, NoEntitySubstitutionAndNoDtdLoading) {
    // The file must exist with a known content. If it were missing, a parser that does follow the
    // external entity would also read nothing, and the checks could not tell.
    const QString secret = DvTest::WriteFile(QStringLiteral("secret.txt"), "TOPSECRET");
    const QString dtd = DvTest::WriteFile(QStringLiteral("R.DTD"), "<!ENTITY fromdtd \"FROMDTD\">");
    // Both paths go in through one arg call, which replaces the markers in a single pass, so a
    // percent sequence within the first path is not taken for the second marker.
    const QString xml = QStringLiteral("<!DOCTYPE r SYSTEM \"%1\" [<!ENTITY ext SYSTEM \"file://%2\">"
                                       "<!ENTITY big \"BIGBIG\"><!ENTITY two \"&big;&big;\">]>"
                                       "<r a=\"&amp;\"><x>&ext;</x><y>&big;</y><z>&fromdtd;</z><w>a &two; b</w></r>")
                            .arg(dtd, secret);
    Document doc;
    // The load succeeds although fromdtd is declared only in the DTD file, which is not read; the
    // reference to it is left without text.
    ASSERT_TRUE(doc.loadXML(xml)) << doc.parseError().reason.toStdString();
    const Node root = doc.documentElement();
    EXPECT_FALSE(root.text().contains(QStringLiteral("TOPSECRET")));
    EXPECT_FALSE(root.text().contains(QStringLiteral("FROMDTD")));
    EXPECT_EQ(root.childAt(0).text(), QString());
    EXPECT_EQ(root.childAt(1).text(), QStringLiteral("BIGBIG"));
    EXPECT_EQ(root.childAt(1).firstChild().text(), QStringLiteral("BIGBIG")) << "the leaf value the checks take";
    // The entity two is declared as two references to big, and these come out as characters. The
    // spaces go because the texts on either side of the reference are trimmed one by one: "a "
    // gives a and " b" gives b.
    EXPECT_EQ(root.childAt(3).text(), QStringLiteral("a&big;&big;b"));
    // The reference stays in the tree as a node of its own, though the text it gives is empty.
    EXPECT_EQ(root.childAt(0).firstChild().nodeType(), NODE_ENTITY_REFERENCE);
    // References that XML itself defines are still resolved, here in an attribute value.
    EXPECT_EQ(root.getAttribute(QStringLiteral("a")), QStringLiteral("&"));
}

TEST(XmlComments, EscapeIsReversibleAndAlwaysAValidComment) {
    // The rows hold what a comment may not contain (a double hyphen, a hyphen at the end), percent
    // signs, characters CP932 lacks (é and 𠮷), and a carriage return, which a parser would turn
    // into a line feed. The text "%2D literal" must not come back as a hyphen, so a percent sign
    // in the source has to be escaped too.
    const QString cases[] = {
        QStringLiteral("/home/user/タスク/REPORT/REPORT01.PDF"),
        QStringLiteral("a--b"),
        QStringLiteral("ends-"),
        QStringLiteral("-"),
        QStringLiteral("---"),
        QStringLiteral("100%"),
        QStringLiteral("%2D literal"),
        QStringLiteral("/home/josé/𠮷野家.pdf"),
        QStringLiteral("tab\tand\rcr"),
        QString(),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        const QString escaped = EscapeComment(text);
        EXPECT_FALSE(escaped.contains(QStringLiteral("--")));
        EXPECT_FALSE(escaped.endsWith(u'-'));
        // Starts as false, so Encode must set it. The escaped form has to fit CP932 without loss,
        // or é and 𠮷 could not come back from a Shift_JIS file.
        bool lossless = false;
        Cp932::Encode(escaped, &lossless);
        EXPECT_TRUE(lossless);
        EXPECT_EQ(UnescapeComment(escaped), text);
        // Through a parsed document as well.
        Document doc;
        ASSERT_TRUE(doc.loadBytes("<?xml version=\"1.0\" encoding=\"shift_jis\"?><r><!--" + Cp932::Encode(escaped) +
                                  "--></r>"));
        // The escaped text goes into the file and the plain text comes out: nodeValue of a loaded
        // comment is already unescaped, so a caller must not unescape it again.
        EXPECT_EQ(doc.documentElement().firstChild().nodeValue(), text);
    }
    // A foreign comment with a stray percent sign reads as written.
    EXPECT_EQ(UnescapeComment(QStringLiteral("50% off %zz %4")), QStringLiteral("50% off %zz %4"));
}

// One small tree is changed step by step, so each check rests on the moves before it; a step put
// in between can change the counts and parents expected further down.
TEST(XmlBuild, TreeOperations) {
    Document doc;
    Node root = doc.createElement(QStringLiteral("root"));
    ASSERT_FALSE(doc.appendChild(root).isNull());
    Node a = root.appendChild(doc.createElement(QStringLiteral("a")));
    Node b = root.appendChild(doc.createElement(QStringLiteral("b")));
    // Gives the order a, comment, b, which the next lines confirm by position and from both
    // neighbours.
    root.insertBefore(doc.createComment(QStringLiteral("c")), b);
    EXPECT_EQ(root.childAt(1).nodeType(), NODE_COMMENT);
    EXPECT_EQ(a.nextSibling().nodeType(), NODE_COMMENT);
    EXPECT_EQ(b.previousSibling().nodeValue(), QStringLiteral("c"));

    // Moving a node detaches it from its old place; a node never goes below itself.
    EXPECT_FALSE(b.appendChild(a).isNull());
    // With a moved below b, the comment and b are what root still holds.
    EXPECT_EQ(root.childCount(), 2);
    // By now root holds b and b holds a, so this append would close a ring and a walk over the
    // tree would never end. It is refused with a null node, as is a node appended to itself.
    EXPECT_TRUE(a.appendChild(root).isNull());
    EXPECT_TRUE(a.appendChild(a).isNull());
    EXPECT_EQ(a.parentNode(), b);
    EXPECT_TRUE(root.removeChild(a).isNull());  // not a child of root
    // Removing detaches the node and returns it; the handle stays usable and merely has no parent.
    EXPECT_EQ(b.removeChild(a), a);
    EXPECT_TRUE(a.parentNode().isNull());

    // Text cannot hold children; invalid names give no element.
    Node t = doc.createTextNode(QStringLiteral("x"));
    // A refused append or an invalid name shows only as a null result, so callers have to look at
    // what they get back.
    EXPECT_TRUE(t.appendChild(doc.createElement(QStringLiteral("y"))).isNull());
    EXPECT_TRUE(doc.createElement(QStringLiteral("has space")).isNull());
    EXPECT_TRUE(doc.createElement(QString()).isNull());
    EXPECT_FALSE(doc.createElement(QStringLiteral("ボーリング情報")).isNull());
    // A name is judged the same the second time, and one the document holds already from a node that
    // does not judge it (an instruction's target) is still judged as an element's name.
    EXPECT_FALSE(doc.createElement(QStringLiteral("ボーリング情報")).isNull());
    EXPECT_TRUE(doc.createElement(QStringLiteral("has space")).isNull());
    EXPECT_FALSE(doc.createProcessingInstruction(QStringLiteral("two words"), QString()).isNull());
    EXPECT_TRUE(doc.createElement(QStringLiteral("two words")).isNull());

    root.setAttribute(QStringLiteral("DTD_version"), QStringLiteral("1"));
    // Setting a name that exists replaces its value instead of adding a second attribute, so the
    // count stays at 1.
    root.setAttribute(QStringLiteral("DTD_version"), QStringLiteral("2"));
    EXPECT_EQ(root.attributeCount(), 1);
    EXPECT_EQ(root.getAttribute(QStringLiteral("DTD_version")), QStringLiteral("2"));
    root.removeAttribute(QStringLiteral("DTD_version"));
    EXPECT_FALSE(root.hasAttribute(QStringLiteral("DTD_version")));

    // Null handles answer neutral values.
    Node none;
    // Calls on a null handle give zero, an empty text or another null, so a chain of calls can be
    // checked once at its end.
    EXPECT_EQ(none.childCount(), 0);
    EXPECT_TRUE(none.text().isEmpty());
    EXPECT_TRUE(none.appendChild(root).isNull());
    EXPECT_TRUE(Document::null().createElement(QStringLiteral("x")).isNull());
}

// An element's text: its texts and those of the elements below it, joined, trimmed of white space;
// null where it holds none, as for an element of one text or of several.
TEST(XmlLoad, ElementTextIsItsTextsJoinedAndTrimmed) {
    // The rows keep two kinds of empty apart. A CDATA section of spaces is a text that trimming
    // empties, so the result is empty but not null; an empty CDATA section, a comment alone or no
    // content at all gives null.
    const struct {
        const char* xml;
        const char* text;  // null: a null text
    } cases[] = {
        {"<a/>", nullptr},
        {"<a></a>", nullptr},
        {"<a>x</a>", "x"},
        {"<a>  x y  </a>", "x y"},
        {"<a><![CDATA[  y ]]></a>", "y"},
        {"<a><![CDATA[   ]]></a>", ""},
        {"<a><![CDATA[]]></a>", nullptr},
        {"<a><!-- c --></a>", nullptr},
        {"<a>x<!-- c -->z</a>", "xz"},
        {"<a>x<b> y </b>z</a>", "xyz"},
        {"<a><b>y</b></a>", "y"},
        {"<a><![CDATA[ p ]]>q</a>", "p q"},
        {"<a>P0000001.JPG</a>", "P0000001.JPG"},
        {"<a>x\xEF\xBB\xBFy \xE5\x86\x99</a>", "x\xEF\xBB\xBFy \xE5\x86\x99"},  // U+FEFF within a text stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        Document doc;
        ASSERT_TRUE(doc.loadXML(QString::fromUtf8(c.xml)));
        const QString text = doc.documentElement().text();
        // QString compares a null and an empty text as equal, so this line is what tells them
        // apart. For a null pointer fromUtf8 gives a null string, which lets the comparison below
        // run for those rows too.
        EXPECT_EQ(text.isNull(), c.text == nullptr);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
    // A text set through the model is trimmed as it is read.
    Document doc;
    ASSERT_TRUE(doc.loadXML(QStringLiteral("<a>x</a>")));
    doc.documentElement().firstChild().setNodeValue(QStringLiteral(" set "));
    EXPECT_EQ(doc.documentElement().text(), QStringLiteral("set"));
}

// Goes down from the root through child lists by index and tells texts, comments and elements
// apart by Type. The indentation must leave no entries, or the positions used here would point
// elsewhere.
TEST(XmlLegacyModel, WalkAsTheCheckersDo) {
    const QString path =
        DvTest::WriteFile(QStringLiteral("BORING.XML"),
                          sjisFile(QStringLiteral("Shift_JIS"),
                                   QStringLiteral("<!DOCTYPE BORING SYSTEM \"BRG0140.DTD\">\r\n"
                                                  "<BORING DTD_version=\"1.40\" x=\"y\">\r\n"
                                                  "  <ボーリング情報>\r\n"
                                                  "    <ボーリング名>No.1</ボーリング名>\r\n"
                                                  "    "
                                                  "<ボーリング交換用データファイル名>BED0001.XML<!--/t/BORING/DATA/"
                                                  "BED0001.XML--></ボーリング交換用データファイル名>\r\n"
                                                  "    <空欄></空欄>\r\n"
                                                  "  </ボーリング情報>\r\n"
                                                  "  <コメント>  一行目  </コメント>\r\n"
                                                  "</BORING>\r\n")));
    LegacyDocument doc;
    ASSERT_TRUE(doc.SetURL(path));
    EXPECT_EQ(doc.URL(), path);
    EXPECT_EQ(doc.Version(), QStringLiteral("1.0"));
    EXPECT_EQ(doc.Charset(), QStringLiteral("Shift_JIS"));
    const LegacyElement root = doc.Root();
    EXPECT_EQ(root.tagName(), QStringLiteral("BORING"));
    const LegacyAttributes attrs = root.Attributes();
    ASSERT_EQ(attrs.Length(), 2);
    EXPECT_EQ(attrs.Item(0).Name(), QStringLiteral("DTD_version"));
    EXPECT_EQ(attrs.Item(0).Value(), QStringLiteral("1.40"));
    // Index 2 lies just past the two attributes and gives a null item, not an error.
    EXPECT_TRUE(attrs.Item(2).isNull());

    const LegacyChildren sections = root.Children();
    ASSERT_FALSE(sections.isNull());
    ASSERT_EQ(sections.Length(), 2);
    const LegacyElement info = sections.Item(0);
    EXPECT_EQ(info.Type(), XMLELEMTYPE_ELEMENT);
    const LegacyChildren items = info.Children();
    ASSERT_EQ(items.Length(), 3);
    // An element's text is reached here as a child of its own: the item, its child list, then the
    // text node at place 0.
    EXPECT_EQ(items.Item(0).Children().Item(0).Text(), QStringLiteral("No.1"));
    const LegacyChildren file = items.Item(1).Children();
    // The file name and the comment after it are separate entries, so a reader of the name takes
    // entry 0 and does not get the path in the comment.
    ASSERT_EQ(file.Length(), 2);
    EXPECT_EQ(file.Item(0).Type(), XMLELEMTYPE_TEXT);
    EXPECT_EQ(file.Item(0).Text(), QStringLiteral("BED0001.XML"));
    EXPECT_EQ(file.Item(1).Type(), XMLELEMTYPE_COMMENT);
    EXPECT_EQ(file.Item(1).Text(), QStringLiteral("/t/BORING/DATA/BED0001.XML"));
    EXPECT_TRUE(items.Item(2).Children().isNull());  // no child nodes: no child list
    EXPECT_EQ(items.Item(2).Text(), QString());
    EXPECT_EQ(sections.Item(1).Text(), QStringLiteral("一行目"));
    EXPECT_TRUE(sections.Item(5).isNull());
    // A null element answers with a null child list, so going past the end does no harm further
    // along the chain.
    EXPECT_TRUE(sections.Item(5).Children().isNull());
}

TEST(XmlLegacyModel, FailedLoadRaisesThePendingError) {
    // The error state is not part of the document, so a number left from earlier would let the
    // check below pass without an error from this load. It is cleared again at the end to leave
    // nothing for later tests.
    Err::Clear();
    LegacyDocument doc;
    const QString path = DvTest::WriteFile(QStringLiteral("bad.xml"), "<BORING>\n<a>\n</BORING>");
    EXPECT_FALSE(doc.SetURL(path));
    EXPECT_NE(Err::Number(), 0);
    // The description may hold more than the parser's reason, so it is only searched for it.
    EXPECT_TRUE(Err::Description().contains(doc.parseError().reason));
    EXPECT_EQ(doc.parseError().line, 3);
    EXPECT_TRUE(doc.Root().isNull());
    EXPECT_TRUE(doc.Root().Children().isNull());
    EXPECT_TRUE(doc.Root().Attributes().isNull());
    Err::Clear();
}

TEST(XmlLegacyModel, BuildWithCreateElementAndAddChild) {
    LegacyDocument doc;
    // Both models work on one document here: the root is made through the tree's handle, and
    // elements made by the older model are then added below it.
    Document dom = doc.document();
    Node root = dom.appendChild(dom.createElement(QStringLiteral("COREPICTURE")));
    // Wraps the existing node, so children added through r become children of root.
    LegacyElement r(root);
    LegacyElement item = doc.createElement(XMLELEMTYPE_ELEMENT, QStringLiteral("写真ファイル名"));
    LegacyElement text = doc.createElement(XMLELEMTYPE_TEXT);
    text.SetText(QStringLiteral("C0001.JPG"));
    LegacyElement comment = doc.createElement(XMLELEMTYPE_COMMENT);
    comment.SetText(QStringLiteral("/path"));
    // An index of -1 appends: the text added first and the comment added second are read back
    // below at places 0 and 1.
    ASSERT_TRUE(item.addChild(text, -1, -1));
    ASSERT_TRUE(item.addChild(comment, -1, -1));
    ASSERT_TRUE(r.addChild(item, -1, -1));
    LegacyElement first = doc.createElement(XMLELEMTYPE_ELEMENT, QStringLiteral("先頭"));
    // Index 0 puts the new element in front, so the item added earlier moves to place 1.
    ASSERT_TRUE(r.addChild(first, 0, -1));
    EXPECT_EQ(r.Children().Item(0).tagName(), QStringLiteral("先頭"));
    EXPECT_EQ(r.Children().Item(1).Children().Item(0).Text(), QStringLiteral("C0001.JPG"));
    EXPECT_EQ(r.Children().Item(1).Children().Item(1).Text(), QStringLiteral("/path"));
    // Of the kinds tried here, element, text and comment can be created; an instruction is refused
    // with a null element.
    EXPECT_TRUE(doc.createElement(XMLELEMTYPE_PI, QStringLiteral("x")).isNull());
    // Adding a null element is refused with false.
    EXPECT_FALSE(r.addChild(LegacyElement(), -1, -1));
}
