// The frame the six geology writers share: the file's layout, the template, the string table.
#include "tests/geowriters/GeoTestEnv.h"

#include "platform/base/Cp932.h"
#include "platform/xml/DvXml.h"
#include "common/StringTable.h"
#include "tests/support/TestSupport.h"
#include "xmltools/export/GeologyWriters.h"

#include <QFile>

using namespace DvXMLD2;

namespace {

// The smallest possible geology writer. The four text overrides supply the template name and the
// fixed lines around the content, and CreateXMLDoc builds one element for each case the shared
// frame has to handle: empty text, characters to escape, a source comment, a group without
// children and a childless element added directly.
class FrameProbe : public GeologyWriterBase {
public:
    QString TemplateName() const override { return QStringLiteral("PROBE.XML"); }
    QString DocTypeLine() const override { return QStringLiteral("<!DOCTYPE P SYSTEM \"P.DTD\">"); }
    QString RootStartLine() const override { return QStringLiteral("<P DTD_version=\"1\">"); }
    QString RootEndLine() const override { return QStringLiteral("</P>"); }
    bool CreateXMLDoc() override {
        // The document must exist before NewDocument can fill it. On failure it is taken away
        // again, so that a later SaveXMLDoc finds no document and refuses instead of writing a
        // half-made one.
        m_doc.emplace();
        if (!NewDocument(*m_doc)) {
            m_doc.reset();
            return false;
        }
        DvXml::LegacyElement root = m_doc->Root();
        DvXml::LegacyElement group = Element(QStringLiteral("組"));
        // An empty text still gives an element with a start and end tag. That makes the group
        // count as filled, too.
        AppendTextElement(group, QStringLiteral("空"), QString());
        AppendTextElement(group, QStringLiteral("値"), QStringLiteral("a&b<c>d"));
        // XML allows neither a double hyphen inside a comment nor a hyphen at its end, so this
        // path has both.
        AppendTextElement(group, QStringLiteral("注"), QStringLiteral("x"), QStringLiteral("/t/a--b-"), true);
        AppendIfFilled(root, group);
        AppendIfFilled(root, Element(QStringLiteral("落")));  // no child: dropped
        // Added without AppendIfFilled, so it stays although it is empty. The expected layout puts
        // its end tag on a line of its own, without indent.
        root.addChild(Element(QStringLiteral("子なし")));
        return true;
    }
};

// Replaces the template the probe reads. The file is opened without text mode, so the line ends
// arrive as given, and it is closed on return, before the writer opens it.
void Template(const QString& program, const QByteArray& bytes) {
    QFile f(program + QStringLiteral("/define/KKD/PROBE.XML"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}  // namespace

// Compares the complete output line by line. Only the XML declaration comes from the template: its
// root element Q does not appear, because the probe's own root lines are written instead.
TEST_F(GeoTest, FrameWritesTheLayoutOfEveryGeologyFile) {
    // The declaration takes version and encoding as the template spells them.
    Template(program, "<?xml version=\"1.1\" encoding=\"SHIFT_JIS\"?>\r\n<Q></Q>\r\n");
    FrameProbe probe;
    EXPECT_FALSE(probe.SaveXMLDoc(out + QStringLiteral("/none.xml")));  // no document yet
    EXPECT_EQ(probe.xmlDocCount(), 0);
    const QString text = Write(probe, 1, QStringLiteral("p.xml"));
    EXPECT_EQ(Lines(text),
              (QStringList{QStringLiteral("<?xml version=\"1.1\" encoding=\"SHIFT_JIS\" ?>"),
                           QStringLiteral("<!DOCTYPE P SYSTEM \"P.DTD\">"), QStringLiteral("<P DTD_version=\"1\">"),
                           QStringLiteral("  <組>"), QStringLiteral("    <空></空>"),
                           QStringLiteral("    <値>a&amp;b&lt;c&gt;d</値>"),
                           QStringLiteral("    <注>x<!--/t/a%2D-b%2D--></注>"), QStringLiteral("  </組>"),
                           QStringLiteral("  <子なし>"), QStringLiteral("</子なし>"), QStringLiteral("</P>")}));
    // The escaped path must lead back to the source path: a%2D-b%2D becomes a--b- again.
    EXPECT_EQ(DvXml::UnescapeComment(QStringLiteral("/t/a%2D-b%2D")), QStringLiteral("/t/a--b-"));
    // Counts the children of the root: the filled group and the childless element. The dropped
    // group is not among them.
    EXPECT_EQ(probe.xmlDocCount(), 2);
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
}

// A template that is absent and one that does not load, here for want of the end tag of Q, end
// alike: no text, no document and the same message box.
TEST_F(GeoTest, FrameRefusesAMissingOrBrokenTemplateWithItsBox) {
    const QString box =
        QStringLiteral("XML ドキュメントを作成できませんでした。作成に必要なファイルが見つかりません。");
    FrameProbe missing;
    EXPECT_EQ(Write(missing, 1, QStringLiteral("m.xml")), QString());
    EXPECT_EQ(missing.xmlDocCount(), 0);
    Template(program, "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<Q>");  // does not load
    FrameProbe broken;
    EXPECT_EQ(Write(broken, 1, QStringLiteral("b.xml")), QString());
    EXPECT_FALSE(broken.SaveXMLDoc(out + QStringLiteral("/b.xml")));
    // Two boxes, one for each attempt to create a document. The SaveXMLDoc call in between returns
    // false without a box of its own.
    EXPECT_EQ(DvTest::ShownMessages(), (QStringList{box, box}));
}

// Looks up each listed id in the string table of the program folder. This is a plain TEST without
// the fixture, so it has to choose the table folder itself. An element name added to a writer
// needs its id in this list.
TEST(GeoStrings, EveryElementNameOfTheGeologyFilesIsInTheTable) {
    StringTable::UseFolder(QStringLiteral("DvXMLD2"), QStringLiteral(DV_PROGRAM_DIR_STR "/strings/DvXMLD2"));
    // Checked first, because a damaged table would otherwise show up only as a long row of empty
    // names.
    EXPECT_TRUE(StringTable::Problems(QStringLiteral("DvXMLD2")).isEmpty())
        << StringTable::Problems(QStringLiteral("DvXMLD2")).join(QLatin1Char('\n')).toStdString();
    QList<long> ids = {21041, 21042, 21043, 21044, 21045, 55502, 55503, 55504, 56002, 56003, 56004,
                       56111, 56112, 57001, 57002, 57003, 57841, 57842, 58002, 58003, 58004};
    // The ranges include both ends, so this one adds ten ids. Numbers between the ranges, such as
    // 57087 to 57090, are left out on purpose of the check.
    for (long id = 55541; id <= 55550; ++id)
        ids << id;
    for (long id : {56041, 56042, 56043, 56044, 56045, 56061, 56062, 56063, 56064})
        ids << id;
    for (long id = 56081; id <= 56093; ++id)
        ids << id;
    for (long id = 56113; id <= 56126; ++id)
        ids << id;
    for (long id = 57021; id <= 57025; ++id)
        ids << id;
    for (long id = 57041; id <= 57053; ++id)
        ids << id;
    for (long id = 57061; id <= 57086; ++id)
        ids << id;
    for (long id : {57091, 57092, 57093, 57094, 57095, 57096, 57101, 57102, 57103, 57104, 57105, 57106, 57107,
                    57111, 57112, 57113, 57121, 57122, 57131, 57132, 57133, 57134, 57135, 57136, 57137, 57141,
                    57142, 57151, 57152, 57153, 57154, 57155, 57156, 57161, 57162, 57163, 57171, 57172, 57173,
                    57174, 57175, 57176, 57177, 57178, 57179, 57181, 57182, 57191, 57192})
        ids << id;
    for (long id = 57861; id <= 57869; ++id)
        ids << id;
    for (long id = 57881; id <= 57923; ++id)
        ids << id;
    for (long id = 58041; id <= 58046; ++id)
        ids << id;
    for (long id : ids)
        EXPECT_FALSE(GeologyWriterBase::Name(id).isEmpty()) << id;
    // A name that is not empty may still be the wrong one. These two are the last ids of their
    // ranges, where a table shifted by one entry would show.
    EXPECT_EQ(GeologyWriterBase::Name(57923), QStringLiteral("土質試験結果_試料状態"));
    EXPECT_EQ(GeologyWriterBase::Name(56126), QStringLiteral("写真内容"));
    StringTable::UseFolder(QStringLiteral("DvXMLD2"), QString());
}
