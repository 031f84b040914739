// The data-sheet reader on small sheets written into the test's folder.
#include "main/items/BoringDataSheet.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace DvD20;

namespace {

// The document type declaration goes between the XML declaration and the root element, so an empty
// doctype leaves a blank line and a sheet without one. The body is inserted unescaped, which lets
// callers pass markup, comments and CDATA sections as they stand.
QByteArray Sheet(const QByteArray& doctype, const QByteArray& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doctype + "\n<試験>" + body + "</試験>\n";
}

// RefFiles counts from 1, so the loop includes RefFilesCount itself. The order is kept, so
// comparing the result checks the order of the references as well as their names.
QStringList Listed(const BoringDataSheet& sheet) {
    QStringList list;
    for (int i = 1; i <= sheet.RefFilesCount(); ++i)
        list << sheet.RefFiles(i);
    return list;
}

}  // namespace

TEST(BoringDataSheet, ListsTheDtdItsCompanionsAndThePicturesInDocumentOrder) {
    const QString in = DvTest::TempDir() + QStringLiteral("/in");
    // Only the sheet is written, none of the files it names, so Parse lists names whether or not
    // they exist. s1.jpg, differing from S1.JPG only in case, gets no entry of its own. The
    // stylesheet, the empty element, the text after a comment, the CDATA text and the attribute
    // add nothing either.
    const QString path = DvTest::WriteFile(
        QStringLiteral("in/TS000001.XML"),
        Sheet("<!DOCTYPE 試験 SYSTEM \"A1204_01.DTD\">",
              "<?xml-stylesheet type=\"text/xsl\" href=\"a.xsl\"?>"
              "<供試体スケッチ>S1.JPG</供試体スケッチ><試験装置スケッチ>S2.JPG</試験装置スケッチ>"
              "<金属製リブスケッチ>s1.jpg</金属製リブスケッチ><イメージファイル名>sub\\P1.JPG</イメージファイル名>"
              "<イメージファイル名></イメージファイル名><イメージファイル名><!--c-->X.JPG</イメージファイル名>"
              "<イメージファイル名><![CDATA[Y.JPG]]></イメージファイル名><他 イメージファイル名=\"Z.JPG\"/>"));
    BoringDataSheet sheet;
    ASSERT_TRUE(sheet.Parse(path));
    // DTDs resolve against the sheet's folder, pictures against a subfolder named after the sheet,
    // with backslashes turned round: sub\P1.JPG in TS000001.XML becomes in/TS000001/sub/P1.JPG.
    EXPECT_EQ(Listed(sheet),
              (QStringList{in + "/A1204_01.DTD", in + "/T_IND_01.DTD", in + "/T_GRP_01.DTD", in + "/TS000001/S1.JPG",
                           in + "/TS000001/S2.JPG", in + "/TS000001/sub/P1.JPG"}));
    // The indexes just below and just above the 1-based range give an empty text rather than an
    // error.
    EXPECT_EQ(sheet.RefFiles(0), QString());
    EXPECT_EQ(sheet.RefFiles(sheet.RefFilesCount() + 1), QString());
    EXPECT_EQ(sheet.GetSheetFolder(), in);
    EXPECT_EQ(sheet.GetSheetBaseName(), QStringLiteral("TS000001"));
    EXPECT_EQ(sheet.GetSheetFileName(), QStringLiteral("TS000001.XML"));

    // A second parse adds to the list; the cached names follow the new file name.
    const QString other =
        DvTest::WriteFile(QStringLiteral("in/o/B.xml"), Sheet("", "<イメージファイル名>S1.JPG</イメージファイル名>"));
    ASSERT_TRUE(sheet.Parse(other));
    // Six entries from the first sheet plus one picture make 7; this sheet declares no DTD. S1.JPG
    // counts again because it now resolves under in/o/B, a different path.
    EXPECT_EQ(sheet.RefFilesCount(), 7);
    EXPECT_EQ(sheet.RefFiles(7), in + "/o/B/S1.JPG");
    EXPECT_EQ(sheet.GetSheetBaseName(), QStringLiteral("B"));
}

// The DTD's name decides its companions: A1204 and B0560 bring two, A1202 only T_IND_01.DTD, X9999
// and T_IND_01.DTD none. Case does not matter for the match, and the listed name keeps the sheet's
// spelling. A name with a folder part brings no companions, whichever slash it uses.
TEST(BoringDataSheet, DtdNamesAndTheirCompanions) {
    struct Case {
        const char* systemId;
        QStringList expected;  // relative to the sheet's folder
    } cases[] = {
        {"a1204_01.dtd", {"a1204_01.dtd", "T_IND_01.DTD", "T_GRP_01.DTD"}},
        {"A1202_01.DTD", {"A1202_01.DTD", "T_IND_01.DTD"}},
        {"B0560_01.DTD", {"B0560_01.DTD", "T_IND_01.DTD", "T_GRP_01.DTD"}},
        {"dtd/A1202_01.DTD", {"dtd/A1202_01.DTD"}},
        {"dtd\\A1202_01.DTD", {"dtd/A1202_01.DTD"}},
        {"X9999_01.DTD", {"X9999_01.DTD"}},
        {"T_IND_01.DTD", {"T_IND_01.DTD"}},
    };
    for (const Case& c : cases) {
        const QString path = DvTest::WriteFile(QStringLiteral("d/S.XML"),
                                               Sheet("<!DOCTYPE 試験 SYSTEM \"" + QByteArray(c.systemId) + "\">", ""));
        // Parse adds to the list it finds, so each case needs a fresh reader; a shared one would
        // still hold the earlier cases' DTDs.
        BoringDataSheet sheet;
        ASSERT_TRUE(sheet.Parse(path));
        QStringList expected;
        for (const QString& name : c.expected)
            expected << DvTest::TempDir() + QStringLiteral("/d/") + name;
        EXPECT_EQ(Listed(sheet), expected) << c.systemId;
    }
    // Without a document type declaration no DTD is listed.
    BoringDataSheet bare;
    ASSERT_TRUE(bare.Parse(DvTest::WriteFile(QStringLiteral("d/N.XML"), Sheet("", ""))));
    EXPECT_EQ(bare.RefFilesCount(), 0);
}

// True from Parse does not mean that the sheet was well formed. Nothing met before an error is
// kept: the first sheet names a DTD and a picture ahead of the missing end tag, and the list is
// still empty.
TEST(BoringDataSheet, SheetsTheLayerCannotReadListNothing) {
    // The names a0 to a1000 are all different, so this sheet is well-formed XML and only the
    // number of attributes can stop it. Its picture would otherwise be listed.
    QByteArray manyAttributes = "<試験";
    for (int i = 0; i < 1001; ++i)
        manyAttributes += " a" + QByteArray::number(i) + "=\"1\"";
    manyAttributes += "><イメージファイル名>P.JPG</イメージファイル名></試験>";
    // The bytes 0xFF and 0xFE never occur in UTF-8, so the second sheet contradicts its own
    // declaration. The last one is a file of zero bytes.
    const QByteArray sheets[] = {
        "<!DOCTYPE 試験 SYSTEM \"A1204_01.DTD\"><試験><イメージファイル名>P.JPG</イメージファイル名>",  // not closed
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><試験>\xff\xfe</試験>",                              // bad encoding
        manyAttributes,                                                                                 // over a limit
        "",
    };
    for (const QByteArray& bytes : sheets) {
        BoringDataSheet sheet;
        EXPECT_TRUE(sheet.Parse(DvTest::WriteFile(QStringLiteral("bad/S.XML"), bytes)));
        EXPECT_EQ(sheet.RefFilesCount(), 0) << bytes.left(40).constData();
    }
    // A missing sheet, a folder and no name at all give False.
    BoringDataSheet sheet;
    EXPECT_FALSE(sheet.Parse(DvTest::TempDir() + QStringLiteral("/none.XML")));
    EXPECT_FALSE(sheet.Parse(DvTest::TempDir()));
    EXPECT_FALSE(BoringDataSheet().Parse());
}

// RefFileInside turns an entry of the list into the path of an existing file, or an empty text.
// Case is ignored in the search and the spelling on disk is returned: P1.JPG gives in/S/p1.jpg.
TEST(BoringDataSheet, OnlyNamesInsideTheSheetsFolderResolve) {
    const QString root = DvTest::TempDir();
    DvTest::WriteFile(QStringLiteral("secret.JPG"), "x");
    DvTest::WriteFile(QStringLiteral("in/S/p1.jpg"), "x");
    DvTest::WriteFile(QStringLiteral("in/a1202_01.dtd"), "x");
    // Both links lie in the picture folder by their path but lead out of it, one directly to a
    // file and one through a folder. Names that go through them must come back empty.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/secret.JPG"), root + QStringLiteral("/in/S/LINK.JPG")));
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/in/S/up")));
    const QString path = DvTest::WriteFile(
        QStringLiteral("in/S.XML"),
        Sheet(
            "<!DOCTYPE 試験 SYSTEM \"A1202_01.DTD\">",
            "<イメージファイル名>P1.JPG</イメージファイル名><イメージファイル名>..\\..\\secret.JPG</イメージファイル名>"
            "<イメージファイル名>/etc/passwd</イメージファイル名><イメージファイル名>C:\\x.JPG</イメージファイル名>"
            "<イメージファイル名>LINK.JPG</イメージファイル名><イメージファイル名>up/secret.JPG</イメージファイル名>"
            "<イメージファイル名>none.JPG</イメージファイル名>"));
    BoringDataSheet sheet;
    ASSERT_TRUE(sheet.Parse(path));
    // One DTD, one companion and seven pictures make 9. Names that do not resolve stay in the
    // list, so an index means the same entry in RefFiles and RefFileInside.
    ASSERT_EQ(sheet.RefFilesCount(), 9);
    // Entry 2 is empty because T_IND_01.DTD was not written, and entry 9 because none.JPG does not
    // exist. Entries 4 to 8 lead out of the folder.
    const QString expected[] = {root + "/in/a1202_01.dtd", "", root + "/in/S/p1.jpg", "", "", "", "", "", ""};
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(sheet.RefFileInside(i), expected[i - 1]) << sheet.RefFiles(i).toStdString();
    EXPECT_EQ(sheet.RefFileInside(0), QString());
    EXPECT_EQ(sheet.RefFileInside(10), QString());
}

TEST(BoringDataSheet, DvToolListsTheReferences) {
    const QString tool = DvTest::ProgramDir() + QStringLiteral("/dvtool");
    if (!QFileInfo::exists(tool))
        GTEST_SKIP() << "dvtool not built";
    // The output is kept untrimmed, unlike in SoilTaskEnv::RunTool, so the expected text must
    // include the line feed after the last path.
    auto run = [&](const QString& file, QString* out) {
        QProcess process;
        process.start(tool, {QStringLiteral("datasheet"), file});
        process.waitForFinished(60000);
        *out = QString::fromUtf8(process.readAllStandardOutput());
        return process.exitCode();
    };
    const QString in = DvTest::TempDir() + QStringLiteral("/in");
    QString out;
    EXPECT_EQ(
        run(DvTest::WriteFile(QStringLiteral("in/T.XML"), Sheet("<!DOCTYPE 試験 SYSTEM \"A1210_01.DTD\">",
                                                                "<イメージファイル名>P1.JPG</イメージファイル名>")),
            &out),
        0);
    EXPECT_EQ(out, in + "/A1210_01.DTD\n" + in + "/T_IND_01.DTD\n" + in + "/T_GRP_01.DTD\n" + in + "/T/P1.JPG\n");
    // The exit code follows Parse's result, not the length of the list: an unclosed sheet prints
    // nothing and exits with 0, a missing one with 1.
    EXPECT_EQ(run(DvTest::WriteFile(QStringLiteral("in/B.XML"), "<a>"), &out), 0);
    EXPECT_EQ(out, QString());
    EXPECT_EQ(run(in + QStringLiteral("/missing.XML"), &out), 1);
}

// Each command is a process of its own, so the task, its row and the registered file are handed on
// only through the task folder on disk.
TEST(BoringDataSheet, DvToolItemFileRegistersATestsExchangeData) {
    const QString tool = DvTest::ProgramDir() + QStringLiteral("/dvtool");
    if (!QFileInfo::exists(tool))
        GTEST_SKIP() << "dvtool not built";
    auto run = [&](const QStringList& args, QString* out, QString* err = nullptr) {
        QProcess process;
        process.start(tool, args);
        process.waitForFinished(60000);
        *out = QString::fromUtf8(process.readAllStandardOutput());
        if (err)
            *err = QString::fromUtf8(process.readAllStandardError());
        return process.exitCode();
    };
    const QString task = DvTest::TempDir() + QStringLiteral("/T");
    QString out, err;
    ASSERT_EQ(run({QStringLiteral("task"), QStringLiteral("create"), task}, &out), 0);
    ASSERT_EQ(run({QStringLiteral("sql"), task + QStringLiteral("/design.dt"),
                   QStringLiteral("INSERT INTO tBORING_GTST_ANY (anyid, testid, vno) VALUES (1, 1, 1)")},
                  &out),
              0);
    const QString sheet =
        DvTest::WriteFile(QStringLiteral("in/X.XML"), Sheet("<!DOCTYPE 試験 SYSTEM \"A1202_01.DTD\">",
                                                            "<イメージファイル名>P1.JPG</イメージファイル名>"));
    DvTest::WriteFile(QStringLiteral("in/A1202_01.DTD"), "d");
    // Pictures belong in the folder named after the sheet, here in/X, while the DTD lies beside
    // it. With both in place, T_IND_01.DTD is the only reference left to find.
    DvTest::WriteFile(QStringLiteral("in/X/P1.JPG"), "p");
    // The companion is missing: refused with the message, exit 1.
    EXPECT_EQ(run({QStringLiteral("item"), QStringLiteral("file"), task, QStringLiteral("dirbrgtstany1"),
                   QStringLiteral("1"), QStringLiteral("2"), sheet},
                  &out, &err),
              1);
    // The error output holds the message's title and text with a tab between them.
    EXPECT_TRUE(err.contains(
        QStringLiteral("ファイル取り込み\t取り込もうとしたファイルの関連ファイル 'T_IND_01.DTD' が見つかりません。")));
    DvTest::WriteFile(QStringLiteral("in/T_IND_01.DTD"), "i");
    EXPECT_EQ(run({QStringLiteral("item"), QStringLiteral("file"), task, QStringLiteral("dirbrgtstany1"),
                   QStringLiteral("1"), QStringLiteral("2"), sheet},
                  &out),
              0);
    // The sheet comes first, then its references in list order, all gathered in one folder named
    // after the stored sheet. The paths are relative to the task folder.
    EXPECT_EQ(out,
              QStringLiteral("BORING/TEST/ORG/X.XML\nBORING/TEST/ORG/X/A1202_01.DTD\nBORING/TEST/ORG/X/T_IND_01.DTD\n"
                             "BORING/TEST/ORG/X/P1.JPG\n"));
}
