// How a document keeps its nodes: the tree taken over from the parser while it parses (every kind of
// child in its place, whatever ends the run of children before it), handles that follow a node into
// another document or survive a new load, and the bound on markup items.
#include "platform/xml/DvXml.h"

#include <functional>

#include <gtest/gtest.h>

using namespace DvXml;

namespace {

// One line per node below n: depth, type, name and value, so a whole tree compares at once.
QStringList Shape(const Node& n, int depth = 0) {
    QStringList out;
    for (const Node& c : n.childNodes()) {
        QString line = QString(depth, u' ') + QString::number(c.nodeType()) + u' ' + c.nodeName();
        if (!c.nodeValue().isEmpty())
            line += u'=' + c.nodeValue();
        for (const Node& a : c.attributes())
            line += u' ' + a.nodeName() + u'=' + a.nodeValue();
        out << line;
        out << Shape(c, depth + 1);
    }
    return out;
}

}  // namespace

// The parser's nodes are taken over when a child element, a comment, an instruction or a reference
// ends; text between them stays whole (also a text or CDATA section longer than the parser's chunks),
// and the elements of an entity's replacement text stay the entity's text.
TEST(XmlTree, EveryKindOfChildInItsPlace) {
    const QString longText = QStringLiteral("長い").repeated(3000);
    const QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<!-- before -->\n"
                                       "<!DOCTYPE r [<!ENTITY e \"E\"><!ENTITY m \"<b x='1'>in</b>\">]>\n"
                                       "<r xmlns:p=\"urn:p\" a=\"1\" p:b=\"&e;\">a<!--c-->b<x y=\"2\">y<z/>&e;</x>c&e;d"
                                       "<?pi q=\"1\"?>e<![CDATA[f<]]>g&amp;h&m;<p:w>%1</p:w><![CDATA[%1]]>"
                                       "<deep><d1><d2>v</d2><!--k--></d1>t</deep></r>\n<?after?>")
                            .arg(longText);
    Document doc;
    ASSERT_TRUE(doc.loadXML(xml)) << doc.parseError().reason.toStdString();
    const QStringList expected{
        "7 xml=version=\"1.0\" version=1.0",
        "8 #comment= before ",
        "10 r",
        "1 r xmlns:p=urn:p a=1 p:b=&e;",
        " 3 #text=a",
        " 8 #comment=c",
        " 3 #text=b",
        " 1 x y=2",
        "  3 #text=y",
        "  1 z",
        "  5 e",
        "   3 #text=E",
        " 3 #text=c",
        " 5 e",
        "  3 #text=E",
        " 3 #text=d",
        " 7 pi=q=\"1\" q=1",
        " 3 #text=e",
        " 4 #cdata-section=f<",
        " 3 #text=g&h",
        " 5 m",
        "  3 #text=<b x='1'>in</b>",
        " 1 p:w",
        "  3 #text=" + longText,
        " 4 #cdata-section=" + longText,
        " 1 deep",
        "  1 d1",
        "   1 d2",
        "    3 #text=v",
        "   8 #comment=k",
        "  3 #text=t",
        "7 after",
    };
    const QStringList shape = Shape(doc);
    EXPECT_EQ(shape, expected) << shape.join(u'\n').toStdString();
    EXPECT_EQ(doc.documentElement().childAt(3).text(), QStringLiteral("yE"));
    EXPECT_EQ(doc.documentElement().childAt(3).nextSibling().nodeValue(), QStringLiteral("c"));
    EXPECT_EQ(doc.documentElement().lastChild().previousSibling().nodeType(), NODE_CDATA_SECTION);
    // A child's text read through its parent is the child's own, for every kind of child.
    const std::function<void(const Node&)> childTexts = [&](const Node& n) {
        for (int i = -1; i <= n.childCount(); ++i)
            EXPECT_EQ(n.childText(i), n.childAt(i).text()) << n.nodeName().toStdString() << " " << i;
        for (const Node& c : n.childNodes())
            childTexts(c);
    };
    childTexts(doc);
    EXPECT_EQ(Node().childText(0), QString());
}

// A node appended to another document is copied there; the handles of it and of the nodes below it
// follow the copy, and the old document no longer holds it.
TEST(XmlTree, HandlesFollowANodeIntoAnotherDocument) {
    Document from;
    ASSERT_TRUE(from.loadXML(QStringLiteral("<r><moved a=\"1\"><leaf>v</leaf></moved><stays/></r>")));
    Node moved = from.documentElement().firstChild();
    Node leaf = moved.firstChild();

    Document to;
    Node root = to.appendChild(to.createElement(QStringLiteral("root")));
    const Node result = root.appendChild(moved);
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result, moved);
    EXPECT_EQ(from.documentElement().childCount(), 1);
    EXPECT_EQ(from.documentElement().firstChild().nodeName(), QStringLiteral("stays"));

    moved.setAttribute(QStringLiteral("a"), QStringLiteral("2"));
    leaf.setText(QStringLiteral("w"));
    EXPECT_EQ(root.firstChild().getAttribute(QStringLiteral("a")), QStringLiteral("2"));
    EXPECT_EQ(root.text(), QStringLiteral("w"));
    EXPECT_EQ(moved.ownerDocument(), to);
    EXPECT_EQ(leaf.parentNode().parentNode(), root);

    // And back again, before a node of the first document.
    Node stays = from.documentElement().firstChild();
    EXPECT_FALSE(from.documentElement().insertBefore(moved, stays).isNull());
    EXPECT_EQ(root.childCount(), 0);
    EXPECT_EQ(from.documentElement().firstChild().getAttribute(QStringLiteral("a")), QStringLiteral("2"));
    EXPECT_EQ(stays.previousSibling(), moved);
}

// A node moved to another document and back lives in its own document again: its old handles reach
// it once the other document is gone (which, with the sanitizers, also shows that neither tree
// keeps the other alive).
TEST(XmlTree, ANodeMovedAwayAndBackNeedsNoOtherDocument) {
    Document from;
    ASSERT_TRUE(from.loadXML(QStringLiteral("<r><moved a=\"1\"/></r>")));
    Node moved = from.documentElement().firstChild();
    {
        Document to;
        Node root = to.appendChild(to.createElement(QStringLiteral("root")));
        root.appendChild(moved);
        from.documentElement().appendChild(moved);
    }
    moved.setAttribute(QStringLiteral("a"), QStringLiteral("3"));
    EXPECT_EQ(moved.parentNode(), from.documentElement());
    EXPECT_EQ(from.documentElement().firstChild().getAttribute(QStringLiteral("a")), QStringLiteral("3"));
    EXPECT_EQ(moved.ownerDocument(), from);
}

// Loading again into a document whose nodes handles still name: the handles keep their (now
// detached) nodes, and the document shows only the new file, also to a copy of its handle.
TEST(XmlTree, LoadAgainWhileHandlesLive) {
    Document doc;
    ASSERT_TRUE(doc.loadXML(QStringLiteral("<old><a>1</a></old>")));
    const Node oldRoot = doc.documentElement();
    const Document copy = doc;
    ASSERT_TRUE(doc.loadXML(QStringLiteral("<new><b>2</b></new>")));
    EXPECT_EQ(oldRoot.nodeName(), QStringLiteral("old"));
    EXPECT_EQ(oldRoot.text(), QStringLiteral("1"));
    EXPECT_TRUE(oldRoot.parentNode().isNull());
    EXPECT_EQ(copy.documentElement().nodeName(), QStringLiteral("new"));
    EXPECT_EQ(copy.childCount(), 1);
    EXPECT_EQ(copy.documentElement().text(), QStringLiteral("2"));

    // A failed load leaves the document empty.
    EXPECT_FALSE(doc.loadXML(QStringLiteral("<broken>")));
    EXPECT_EQ(copy.childCount(), 0);
    EXPECT_EQ(oldRoot.text(), QStringLiteral("1"));
}

// The bound counts what a tree holds records for: elements, attributes, comments, instructions,
// CDATA sections, the document type and entity references; end tags and character references not.
TEST(XmlTree, MarkupBoundCountsItemsThatMakeNodes) {
    struct Case {
        const char* name;
        const char* xml;
        qint64 items;
    } cases[] = {
        {"elements, not end tags", "<r><a></a><b>t</b></r>", 3},
        {"attributes", "<r a='1' b=\"2\"><c d='x=y'/></r>", 5},
        {"comment, instruction, CDATA", "<r><!-- <x> --><?p <y>?><![CDATA[<z>&e;]]></r>", 4},
        {"document type", "<!DOCTYPE r [<!ENTITY e \"E\">]><r/>", 2},
        {"entity references, not character references", "<!DOCTYPE r [<!ENTITY e \"E\">]><r>&e;&#65;&e;</r>", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        SetMaxMarkup(c.items);
        EXPECT_TRUE(doc.loadXML(QString::fromUtf8(c.xml))) << doc.parseError().reason.toStdString();
        SetMaxMarkup(c.items - 1);
        EXPECT_FALSE(doc.loadXML(QString::fromUtf8(c.xml)));
        EXPECT_TRUE(doc.parseError().reason.contains(QStringLiteral("要素が多すぎます")))
            << doc.parseError().reason.toStdString();
        SetMaxMarkup(0);
    }
}
