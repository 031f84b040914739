// Writing delivery XML files: the node writer's layout, escapes, the outer form of each writer
// against golden files, and what xmllint makes of the result.
#include "platform/base/Cp932.h"
#include "platform/xml/DvXml.h"
#include "platform/xml/DvXmlTextFile.h"
#include "tests/support/TestSupport.h"
#include "datacheck/engine/basDOMDocument.h"
#include "xmltools/export/DeliveryXml.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace DvDCD2;
using namespace DvXMLD2;

using namespace DvXml;

namespace {

// An unreadable file and an empty one both come back as an empty array, so a caller that needs the
// file to exist has to check for that separately.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds the expected bytes of a written file. Every line ends in CR LF, the last one too, and the
// whole is encoded in CP932, so a comparison also covers line ends and encoding.
QByteArray lines(std::initializer_list<const char*> utf8Lines) {
    QString text;
    for (const char* l : utf8Lines)
        text += QString::fromUtf8(l) + QStringLiteral("\r\n");
    return Cp932::Encode(text);
}

// The body shared by the golden files: every layout rule once.
Document goldenBody(const QString& rootName) {
    Document doc;
    Node root = doc.appendChild(doc.createElement(rootName));
    root.setAttribute(QStringLiteral("DTD_version"), QStringLiteral("03"));
    Node basic = root.appendChild(doc.createElement(QStringLiteral("基礎情報")));
    basic.appendChild(basDOMDocument::CreateTextElement(doc, QStringLiteral("フォルダ名"), QStringLiteral("REPORT"),
                                                        QString(), false));
    // Two ways to an element without content: one made with an empty text, the next made with no
    // child at all.
    basic.appendChild(basDOMDocument::CreateTextElement(doc, QStringLiteral("空欄"), QString(), QString(), false));
    basic.appendChild(doc.createElement(QStringLiteral("予備")));
    Node file = root.appendChild(doc.createElement(QStringLiteral("ファイル情報")));
    // The value holds an ampersand, both angle brackets and a double quote, so it survives a write
    // and a load only if the writer escapes it for a quoted attribute.
    file.setAttribute(QStringLiteral("番号"), QStringLiteral("1&<2>\""));
    // The text mixes half-width kana, characters that CP932 has beyond plain JIS, a backslash and
    // markup characters. Its last character lies outside CP932 and is written as a question mark,
    // which the read-back test expects.
    file.appendChild(basDOMDocument::CreateTextElement(
        doc, QStringLiteral("名称"), QStringLiteral("護岸①詳細設計 ｶﾅ ⅰ纊\\ & <tag> 𠮷"), QString(), false));
    // With true as the last argument the path becomes a second child after the text. It contains a
    // double hyphen and ends in a hyphen, neither of which XML allows inside a comment.
    file.appendChild(basDOMDocument::CreateTextElement(doc, QStringLiteral("ファイル名"),
                                                       QStringLiteral("REPORT01.PDF"),
                                                       QStringLiteral("/tmp/task/REPORT/a--b%.pdf-"), true));
    Node group = file.appendChild(doc.createElement(QStringLiteral("グループ")));
    group.appendChild(
        basDOMDocument::CreateTextElement(doc, QStringLiteral("項目"), QStringLiteral("A"), QString(), false));
    group.appendChild(
        basDOMDocument::CreateTextElement(doc, QStringLiteral("項目"), QStringLiteral("B"), QString(), false));
    return doc;
}

}  // namespace

TEST(NodeWriter, OuterFormsMatchGoldenFiles) {
    using DeliveryXml::Part;
    struct Case {
        const char* golden;
        Part part;
        int code;
        bool styleSheet;
    } cases[] = {
        {"index_d02.xml", Part::Index, 1, true},  // the 2001 index has no style sheet to write
        {"index_ed03_xsl.xml", Part::Index, 5, true},
        {"report03_xsl.xml", Part::Report, 5, true},
        {"drawing02.xml", Part::Drawing, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // The edition also supplies the root name, so one shared body fits the index, report and
        // drawing files alike.
        const DeliveryXml::Edition e = DeliveryXml::EditionFor(c.part, c.code);
        const QString path = DvTest::TempDir() + QStringLiteral("/") + QString::fromLatin1(c.golden);
        ASSERT_TRUE(DeliveryXml::SaveDeliveryXml(goldenBody(e.rootName), path, e, c.styleSheet));
        const QByteArray expected =
            readAll(DvTest::DataDir() + QStringLiteral("/xml/") + QString::fromLatin1(c.golden));
        // A missing golden file reads as empty. Stopping here reports that directly instead of as
        // a difference in content.
        ASSERT_FALSE(expected.isEmpty());
        const QByteArray actual = readAll(path);
        // The decoded comparison comes first to give a readable difference. The byte comparison
        // after it catches what decoding could hide, such as two byte sequences that decode to the
        // same character.
        EXPECT_EQ(Cp932::Decode(actual).toStdString(), Cp932::Decode(expected).toStdString());
        EXPECT_EQ(actual, expected);
    }
}

TEST(NodeWriter, WrittenFileReadsBackTheValues) {
    const DeliveryXml::Edition e = DeliveryXml::EditionFor(DeliveryXml::Part::Report, 4);
    const QString path = DvTest::TempDir() + QStringLiteral("/REPORT.XML");
    ASSERT_TRUE(DeliveryXml::SaveDeliveryXml(goldenBody(e.rootName), path, e, false));
    Document doc;
    ASSERT_TRUE(doc.load(path)) << doc.parseError().reason.toStdString();
    // Child 0 of the root is the basic information element, child 1 the file information element
    // that carries the escaped attribute.
    const Node file = doc.documentElement().childAt(1);
    EXPECT_EQ(file.getAttribute(QStringLiteral("番号")), QStringLiteral("1&<2>\""));
    // Everything CP932 can hold comes back unchanged; only the final character, which it cannot
    // hold, has turned into a question mark.
    EXPECT_EQ(file.childAt(0).text(), QStringLiteral("護岸①詳細設計 ｶﾅ ⅰ纊\\ & <tag> ?"));
    const Node name = file.childAt(1);
    // The count is asserted before the children are read by index: the text is child 0 and the
    // path child 1.
    ASSERT_EQ(name.childCount(), 2);
    EXPECT_EQ(name.childAt(0).nodeValue(), QStringLiteral("REPORT01.PDF"));
    EXPECT_EQ(name.childAt(1).nodeValue(), QStringLiteral("/tmp/task/REPORT/a--b%.pdf-"));
    EXPECT_EQ(doc.doctype().getAttribute(QStringLiteral("SYSTEM")), QStringLiteral("REP03.DTD"));
}

TEST(NodeWriter, NodesOutsideTheUsualShapes) {
    // A document type and a processing instruction held as nodes, a text after another node, a
    // CDATA section (not written) and an element written on its own.
    Document doc;
    // The declaration and the document type are nodes of the tree here, so SaveXmlFile has to
    // write them from there; no edition is passed to it.
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"shift_jis\"")));
    doc.appendChild(doc.createDocumentType(QStringLiteral("SURVEY"), QStringLiteral("SURVEY02.DTD")));
    Node root = doc.appendChild(doc.createElement(QStringLiteral("SURVEY")));
    Node mixed = root.appendChild(doc.createElement(QStringLiteral("m")));
    mixed.appendChild(doc.createComment(QStringLiteral("c")));
    mixed.appendChild(doc.createTextNode(QStringLiteral("t")));
    mixed.appendChild(doc.createCDATASection(QStringLiteral("dropped")));
    const QString path = DvTest::TempDir() + QStringLiteral("/s.xml");
    ASSERT_TRUE(basDOMDocument::SaveXmlFile(doc, path));
    // Each level indents by one space: the root by none, its child by one, the comment and the
    // text by two. The text gets a line of its own because it follows another node, and the CDATA
    // section leaves no line.
    EXPECT_EQ(readAll(path),
              lines({"<?xml version=\"1.0\" encoding=\"shift_jis\" ?>", "<!DOCTYPE SURVEY SYSTEM \"SURVEY02.DTD\">",
                     "<SURVEY>", " <m>", "  <!--c-->", "  t", " </m>", "</SURVEY>"}));

    TextFile out;
    ASSERT_TRUE(out.Open(path));
    // Written on its own, the element has no indentation at any level, unlike the same element
    // inside the whole document above.
    basDOMDocument::WriteNodeXml(mixed, out);
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(readAll(path), lines({"<m>", "<!--c-->", "t", "</m>"}));

    // A loaded document with a public identifier and a free-form instruction writes back as XML.
    Document loaded;
    // The instruction's data is not in name="value" form, so it has to be carried over as plain
    // text. The writer puts a space before the closing mark, as it does for the declaration.
    ASSERT_TRUE(loaded.loadXML(QStringLiteral("<!DOCTYPE p PUBLIC \"-//X\" \"P.DTD\"><?app free text?><p/>")));
    ASSERT_TRUE(basDOMDocument::SaveXmlFile(loaded, path));
    EXPECT_EQ(readAll(path), lines({"<!DOCTYPE p PUBLIC \"-//X\" \"P.DTD\">", "<?app free text ?>", "<p/>"}));
    Document again;
    EXPECT_TRUE(again.load(path)) << again.parseError().reason.toStdString();
}

TEST(NodeWriter, FailuresLeaveTheOldFile) {
    const QString path = DvTest::WriteFile(QStringLiteral("old.xml"), "OLD");
    // A null document must be refused before the target is touched; the check on the old content
    // below covers both savers.
    EXPECT_FALSE(basDOMDocument::SaveXmlFile(Document::null(), path));
    EXPECT_FALSE(DeliveryXml::SaveDeliveryXml(Document::null(), path,
                                              DeliveryXml::EditionFor(DeliveryXml::Part::Index, 4), false));
    EXPECT_EQ(readAll(path), QByteArray("OLD"));
    // The parent folder does not exist, and saving reports that as false instead of creating the
    // folder.
    EXPECT_FALSE(basDOMDocument::SaveXmlFile(goldenBody(QStringLiteral("r")),
                                             DvTest::TempDir() + QStringLiteral("/no/such/folder/x.xml")));
    {
        // Open and WriteLine alone do not change the target; the new content replaces the old only
        // at Close.
        TextFile out;
        ASSERT_TRUE(out.Open(path));
        out.WriteLine(QStringLiteral("NEW"));
        // Dropped without Close: the write is abandoned.
    }
    EXPECT_EQ(readAll(path), QByteArray("OLD"));
}

// Below a scratch folder a file is written in place; one dropped unfinished is gone. The folder's
// mark ends with its scope and covers nothing beside it.
TEST(NodeWriter, ScratchFilesAreWrittenInPlace) {
    const QString scratchFolder = DvTest::TempDir() + QStringLiteral("/scratch");
    ASSERT_TRUE(QDir().mkpath(scratchFolder));
    // The name begins with the scratch folder's own name, so a test of the bare path prefix,
    // without the separator after the folder, would wrongly count this file as inside.
    const QString kept = DvTest::WriteFile(QStringLiteral("scratch-sibling.xml"), "OLD");
    const QString path = scratchFolder + QStringLiteral("/a.xml");
    {
        ScratchFolder scope(scratchFolder);
        EXPECT_TRUE(ScratchFolder::Holds(path));
        EXPECT_FALSE(ScratchFolder::Holds(kept));
        TextFile out;
        ASSERT_TRUE(out.Open(path));
        out.WriteLine(QStringLiteral("一行"));
        // While the file is still open, the folder lists just its final name, so no temporary file
        // stands beside it.
        EXPECT_EQ(QDir(scratchFolder).entryList(QDir::Files), QStringList{QStringLiteral("a.xml")});
        ASSERT_TRUE(out.Close());
        EXPECT_EQ(readAll(path), Cp932::Encode(QStringLiteral("一行\r\n")));
        {
            // Opening the finished file again and dropping it removes it altogether. Outside a
            // scratch folder the same steps would have kept the earlier content.
            TextFile dropped;
            ASSERT_TRUE(dropped.Open(path));
            dropped.WriteLine(QStringLiteral("NEW"));
        }
        EXPECT_FALSE(QFile::exists(path));
    }
    EXPECT_FALSE(ScratchFolder::Holds(path));
    {
        // An empty folder name must mark nothing. Taken as a path prefix it would match every
        // file.
        ScratchFolder none{QString()};
        EXPECT_FALSE(ScratchFolder::Holds(kept));
    }
}

// Files saved in a batch reach their targets only at the commit, whole and with the permissions a
// saved file gets; a target that cannot take its file is reported and keeps its old content, the
// others are still put in place; a batch dropped uncommitted leaves the targets and no stray file.
TEST(NodeWriter, BatchedFilesArePutInPlaceTogetherAtTheCommit) {
    const QString folder = DvTest::TempDir() + QStringLiteral("/batch");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString kept = DvTest::WriteFile(QStringLiteral("batch/kept.xml"), "OLD");
    // Sets permissions of its own on the old file, so that the check after the commit can tell
    // whether replacing the content kept them.
    ASSERT_TRUE(QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString fresh = folder + QStringLiteral("/fresh.xml");
    const QString blocked = folder + QStringLiteral("/blocked.xml");
    // Gives false when Open refuses the path; otherwise writes one line and gives the result of
    // Close. With a batch, a successful Close leaves the target as it was until Commit.
    auto save = [](SyncBatch& batch, const QString& path, const QString& text) {
        TextFile out;
        return out.Open(path, &batch) && (out.WriteLine(text), out.Close());
    };
    {
        SyncBatch batch;
        ASSERT_TRUE(save(batch, kept, QStringLiteral("新")));
        ASSERT_TRUE(save(batch, fresh, QStringLiteral("fresh")));
        ASSERT_TRUE(save(batch, blocked, QStringLiteral("blocked")));
        EXPECT_EQ(readAll(kept), QByteArray("OLD"));
        EXPECT_FALSE(QFile::exists(fresh));
        // The path was free when the file was opened, so only the commit can find the obstacle.
        // The inner folder keeps the new folder from being empty, so it cannot simply be replaced
        // by a file.
        ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));  // the target turned into a folder
        // Commit returns the targets it could not fill. A second call returns an empty list, so a
        // failed target is not tried again.
        EXPECT_EQ(batch.Commit(), QStringList{blocked});
        EXPECT_TRUE(batch.Commit().isEmpty());  // nothing left
    }
    EXPECT_EQ(readAll(kept), Cp932::Encode(QStringLiteral("新\r\n")));
    // The owner and group bits are those set before the save. Qt reports the current user's rights
    // as separate flags, hence the two User values.
    EXPECT_EQ(QFile::permissions(kept),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    EXPECT_EQ(readAll(fresh), QByteArray("fresh\r\n"));
    // Folders are listed too, because blocked.xml is now one. The exact list also shows that no
    // temporary file remains, not even the one for the failed target.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("blocked.xml"), QStringLiteral("fresh.xml"), QStringLiteral("kept.xml")}));

    {
        SyncBatch batch;
        ASSERT_TRUE(save(batch, kept, QStringLiteral("dropped")));
        // Declared after the batch, so it is destroyed first and the batch it was opened with is
        // still alive at that moment.
        TextFile unfinished;
        ASSERT_TRUE(unfinished.Open(fresh, &batch));
        unfinished.WriteLine(QStringLiteral("unfinished"));
        // A folder is no target; neither is a missing folder.
        TextFile refused;
        // Here the folder already exists, so Open itself refuses; the earlier case passed Open and
        // failed at the commit.
        EXPECT_FALSE(refused.Open(blocked, &batch));
        EXPECT_FALSE(refused.Open(folder + QStringLiteral("/no/such.xml"), &batch));
    }
    EXPECT_EQ(readAll(kept), Cp932::Encode(QStringLiteral("新\r\n")));
    EXPECT_EQ(readAll(fresh), QByteArray("fresh\r\n"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(), 3);
}

TEST(NodeWriter, XmllintAcceptsTheOutput) {
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // A missing xmllint fails the test instead of skipping it, so the check cannot drop out
    // unnoticed.
    if (xmllint.isEmpty())
        GTEST_FAIL() << "xmllint is not installed (scripts/install-deps.sh installs libxml2-utils)";
    // xmllint's own Shift_JIS does not know the characters only CP932 has: plain JIS text here.
    Document doc;
    Node root = doc.appendChild(doc.createElement(QStringLiteral("reportdata")));
    root.setAttribute(QStringLiteral("DTD_version"), QStringLiteral("\"03\" & <x>"));
    root.appendChild(basDOMDocument::CreateTextElement(
        doc, QStringLiteral("報告書名"), QStringLiteral("護岸 ｶﾅ & <> \"'"), QStringLiteral("/a--b-"), true));
    root.appendChild(basDOMDocument::CreateTextElement(doc, QStringLiteral("空"), QString(), QString(), false));
    root.appendChild(doc.createElement(QStringLiteral("子なし")));
    // The same document is saved once for each edition, so saving must not leave anything in it
    // that would spoil the next file.
    for (int code : {1, 4, 5}) {
        const DeliveryXml::Edition e = DeliveryXml::EditionFor(DeliveryXml::Part::Report, code);
        const QString path = DvTest::TempDir() + QStringLiteral("/lint%1.xml").arg(code);
        ASSERT_TRUE(DeliveryXml::SaveDeliveryXml(doc, path, e, true));
        QProcess p;
        // Without an option for validation, xmllint checks that the file is well formed, not that
        // it follows its DTD; --nonet keeps it from fetching anything over the network.
        p.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--nonet"), path});
        // Also false when the program could not be started or ran past the time cap, so the exit
        // code below is read only after a finished run.
        ASSERT_TRUE(p.waitForFinished(DvTest::kWaitCapMs));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
}
