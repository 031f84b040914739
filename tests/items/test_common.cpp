// The shared helpers of the item controllers: rule blocks, splitting and joining, units, unique names,
// keys, documents, the detail grid's empty state and the refresh router.
#include "tests/items/ItemsTestEnv.h"

#include "common/StringTable.h"
#include "main/items/Document.h"
#include "common/basFileIO.h"
#include "main/items/ItemFiles.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleCommon.h"
#include "main/items/mdlRuleReport.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/dao/Database.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QFile>

#include <optional>

using namespace DvD20::mdlRuleCommon;

TEST_F(ItemsTest, StringTableOfTheMainProgramIsSound) {
    // The text after << is evaluated when the check fails, so the second call of Problems costs
    // nothing in a passing run.
    EXPECT_TRUE(StringTable::Problems(QStringLiteral("DvD20")).isEmpty())
        << StringTable::Problems(QStringLiteral("DvD20")).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(RuleRowCount(5000), 8);
    EXPECT_EQ(RuleRowCount(18000), 9);
    // Numbers in a block run as base + 10 * row + offset: 5034 is offset 4 of row 3 in block 5000,
    // and 5018 below is offset 8 of row 1. The value has its top bit set, so it must come back as
    // the negative 32-bit number, not as 2147483654.
    EXPECT_EQ(RuleLong(5034), static_cast<qint32>(0x80000006));
    // The help text: title, NUL, body lines parted by LF.
    const QString help = RuleText(5018);
    EXPECT_EQ(help.section(QChar(0), 0, 0), QStringLiteral("報告書ファイル情報: 報告書名"));
    EXPECT_TRUE(help.section(QChar(0), 1).startsWith(QStringLiteral("※全角文字／半角英数字\n※64 文字以内")));
    EXPECT_EQ(RuleText(60000), QStringLiteral("14"));
    // A number the table lacks reads as empty text. QString's == treats null and empty alike, so
    // this check does not tell the two apart.
    EXPECT_EQ(RuleText(99999), QString());
}

TEST_F(ItemsTest, RuleNumbersReadHexAndLeadingNumbers) {
    // The prefix &H marks hexadecimal. Eight digits with the top bit set wrap to a negative qint32
    // instead of overflowing or being refused, and empty text reads as 0.
    EXPECT_EQ(TextToLong(QStringLiteral("&H80000006")), static_cast<qint32>(0x80000006));
    EXPECT_EQ(TextToLong(QStringLiteral("&H8000100C")), static_cast<qint32>(0x8000100C));
    EXPECT_EQ(TextToLong(QStringLiteral("12")), 12);
    EXPECT_EQ(TextToLong(QString()), 0);
}

TEST_F(ItemsTest, SplitAndJoinTable) {
    // One row of the table: the text given, the two parts expected from it, and the joined form
    // expected back in the same variable.
    struct Case {
        const char* in;
        const char* a;
        const char* b;
        const char* joined;
    };
    // The parts are four and three digits wide. The short "12" goes to the first part, padded on
    // the left, and the second becomes "000"; "0012345" is cut after its fourth digit. Empty text
    // stays empty in all three places and gets no " + ".
    for (const Case& c : {Case{"12", "0012", "000", "0012 + 000"}, Case{"0012345", "0012", "345", "0012 + 345"},
                          Case{"", "", "", ""}}) {
        QString text = QString::fromUtf8(c.in), a, b;
        // The text is both input and output: the call replaces it with the joined form, so a
        // caller who still needs the raw digits has to copy them first.
        SplitStation(text, a, b);
        EXPECT_EQ(a, QString::fromUtf8(c.a));
        EXPECT_EQ(b, QString::fromUtf8(c.b));
        EXPECT_EQ(text, QString::fromUtf8(c.joined));
    }
    QString mark = QStringLiteral("12345"), a, b;
    // Here the first part has three digits, not four: "12345" falls into 123 and 45, and the 45 is
    // padded on the left to 045.
    SplitDistanceMark(mark, a, b);
    EXPECT_EQ(mark, QStringLiteral("123 + 045"));
    EXPECT_EQ(JoinStation(QString(), QString()), QString());
    // With one part filled the separator is kept, trailing blank included; two empty parts give no
    // separator at all.
    EXPECT_EQ(JoinStation(QStringLiteral("0012"), QString()), QStringLiteral("0012 + "));

    QString dms = QStringLiteral("-1353045"), d, m, s, f;
    // The sign stays with the degrees and takes no digit's place: -1353045 comes apart as -135, 30
    // and 45. As with the stations, the text is rewritten in place.
    SplitDegMinSec(dms, d, m, s);
    EXPECT_EQ(d, QStringLiteral("-135"));
    EXPECT_EQ(m, QStringLiteral("30"));
    EXPECT_EQ(s, QStringLiteral("45"));
    EXPECT_EQ(dms, QStringLiteral("-135 度 30 分 45 秒"));
    QString lon = QStringLiteral("1353045.12");
    // The fraction is padded on the right to four digits, since .12 equals .1200; padding on the
    // left would change its value.
    SplitLongitude(lon, d, m, s, f);
    EXPECT_EQ(f, QStringLiteral("1200"));
    EXPECT_EQ(lon, QStringLiteral("135 度 30 分 45.1200 秒"));
    QString lat = QStringLiteral("353045.5");
    // A latitude has two digits of degrees where the longitude above has three, so 353045.5 reads
    // as 35, 30, 45 and 5000.
    SplitLatitude(lat, d, m, s, f);
    EXPECT_EQ(lat, QStringLiteral("35 度 30 分 45.5000 秒"));

    // Seven digits are needed, three of them degrees, with a sign allowed in front. Leading zeros
    // of the degrees are dropped, so 035 shows as 35, while the six digits of 353045 do not fit
    // the form and come back unchanged.
    EXPECT_EQ(FormatCoordinateText(QStringLiteral("0353045")), QStringLiteral("35度30分45秒"));
    EXPECT_EQ(FormatCoordinateText(QStringLiteral("-0353045")), QStringLiteral("-35度30分45秒"));
    EXPECT_EQ(FormatCoordinateText(QStringLiteral("353045")), QStringLiteral("353045"));
    // Brings digits to the width of seven that FormatCoordinateText expects. The sign is set aside
    // and not counted, so -5 becomes -0000005; of nine digits the last seven stay, which drops the
    // leading 12. Empty text stays empty rather than turning into zeros.
    EXPECT_EQ(NormalizeCoordinate(QStringLiteral("-5")), QStringLiteral("-0000005"));
    EXPECT_EQ(NormalizeCoordinate(QStringLiteral("123456789")), QStringLiteral("3456789"));
    EXPECT_EQ(NormalizeCoordinate(QString()), QString());
}

TEST_F(ItemsTest, UnitsAreAddedAndRemoved) {
    // The unit goes but the blank before it stays, so a caller who wants the bare number has to
    // trim. An ending that is no known unit, such as x, leaves the text as it was.
    EXPECT_EQ(RemoveUnit(QStringLiteral("12.5 mm")), QStringLiteral("12.5 "));
    EXPECT_EQ(RemoveUnit(QStringLiteral("5 km")), QStringLiteral("5 "));
    EXPECT_EQ(RemoveUnit(QStringLiteral("7 x")), QStringLiteral("7 x"));
    // This unit also reshapes the number: 0.000123 is 1.23 times ten to the power -4, written with
    // two decimals and a two-digit exponent. An empty value gets no unit, as the next check shows,
    // so a blank field does not turn into a lone unit.
    EXPECT_EQ(AddUnitM2kN(QStringLiteral("0.000123")), QStringLiteral("1.23E-04 ㎡/kN"));
    EXPECT_EQ(AddUnitM(QString()), QString());
    EXPECT_EQ(AddUnitPerLayer(QStringLiteral("3")), QStringLiteral("3 回/層"));
}

TEST_F(ItemsTest, UniqueFileNames) {
    const QString folder = DvTest::TempDir() + QStringLiteral("/u");
    QDir().mkpath(folder);
    EXPECT_EQ(GetUniqueFileName(folder + QStringLiteral("/a.pdf")), folder + QStringLiteral("/a.pdf"));
    // With a.pdf on disk the number goes between base and extension, counting from 1, which gives
    // a-1.pdf.
    DvTest::WriteFile(QStringLiteral("u/a.pdf"), "x");
    EXPECT_EQ(GetUniqueFileName(folder + QStringLiteral("/a.pdf")), folder + QStringLiteral("/a-1.pdf"));
    QDir().mkpath(folder + QStringLiteral("/a-1"));  // a folder of the candidate's base name counts as taken
    EXPECT_EQ(GetUniqueFileName(folder + QStringLiteral("/a.pdf")), folder + QStringLiteral("/a-2.pdf"));
    // The base is the name before its last ".", a name without "." tries base-n.
    DvTest::WriteFile(QStringLiteral("u/b.v2.txt"), "x");
    EXPECT_EQ(GetUniqueFileName(folder + QStringLiteral("/b.v2.txt")), folder + QStringLiteral("/b.v2-1.txt"));
    DvTest::WriteFile(QStringLiteral("u/README"), "x");
    EXPECT_EQ(GetUniqueFileName(folder + QStringLiteral("/README")), folder + QStringLiteral("/README-1"));
}

TEST_F(ItemsTest, UniqueFileNameFailsWhenAllNumbersAreTaken) {
    const QString folder = DvTest::TempDir() + QStringLiteral("/full");
    QDir().mkpath(folder);
    DvTest::WriteFile(QStringLiteral("full/x.pdf"), "x");
    // Takes x-1.pdf up to x-10000.pdf. Each temporary QFile closes at the end of its statement, so
    // the loop does not pile up ten thousand open handles.
    for (int n = 1; n <= 10000; ++n)
        QFile(folder + QStringLiteral("/x-%1.pdf").arg(n)).open(QIODevice::WriteOnly);
    // The search has an upper bound and answers with an empty name once it is reached, so callers
    // must check for that before they copy to the result.
    EXPECT_EQ(GetUniqueFileName(folder + QStringLiteral("/x.pdf")), QString());
}

TEST_F(ItemsTest, KeysAndStoredNames) {
    // The id is the number after the prefix. 0 stands for no id, be it that the rest is not a
    // number or that the prefix is empty.
    EXPECT_EQ(GetKeyId(QStringLiteral("docreport12"), QStringLiteral("docreport")), 12);
    EXPECT_EQ(GetKeyId(QStringLiteral("docreportx"), QStringLiteral("docreport")), 0);
    EXPECT_EQ(GetKeyId(QStringLiteral("docreport12"), QString()), 0);
    EXPECT_TRUE(StartsWith(QStringLiteral("dirreport3"), QStringLiteral("dirreport")));
    EXPECT_FALSE(StartsWith(QStringLiteral("DirReport3"), QStringLiteral("dirreport")));
    // An empty prefix matches nothing here, unlike QString::startsWith, which would say true.
    EXPECT_FALSE(StartsWith(QStringLiteral("x"), QString()));
    // A stored name has to be a single entry of its folder. Empty names, the folder itself, its
    // parent and names with either kind of slash are refused with an empty path, so a name from
    // the database cannot lead elsewhere.
    for (const char* bad : {"", ".", "..", "../x.pdf", "a/b.pdf", "a\\b.pdf"})
        EXPECT_EQ(ItemFiles::StoredPath(QStringLiteral("/t"), QString::fromUtf8(bad)), QString()) << bad;
    EXPECT_EQ(ItemFiles::StoredPath(QStringLiteral("/t"), QStringLiteral("a.pdf")), QStringLiteral("/t/a.pdf"));
}

TEST_F(ItemsTest, DocumentsKeepKeysUnique) {
    Documents docs;
    // The test keeps this pointer while more documents are added and compares it later, so the
    // collection must not move its documents when it grows.
    Document* first = docs.Add(QStringLiteral("dirreport1"), QStringLiteral("A"));
    ASSERT_NE(first, nullptr);
    // A key in use is refused with nullptr and nothing is added: the count below is 3, not 4, and
    // the first document keeps its text "A".
    EXPECT_EQ(docs.Add(QStringLiteral("dirreport1"), QStringLiteral("B")), nullptr);
    ASSERT_NE(docs.Add(), nullptr);
    ASSERT_NE(docs.Add(), nullptr);  // any number of empty keys
    EXPECT_EQ(docs.Count(), 3);
    EXPECT_EQ(docs.Item(QStringLiteral("dirreport1"))->Text(), QStringLiteral("A"));
    // Positions count from 1, so 3 is the last one here and 4 answers nullptr.
    EXPECT_EQ(docs.Item(4), nullptr);

    // Keys set after adding are found; a key given up is found on the next holder in order.
    Document* second = docs.Item(2);
    // The key is set on the document, not through the collection, so the look-up has to notice
    // changes made behind its back, both for Item and for the duplicate check in Add.
    second->SetKey(QStringLiteral("dirreport2"));
    EXPECT_EQ(docs.Item(QStringLiteral("dirreport2")), second);
    EXPECT_EQ(docs.Add(QStringLiteral("dirreport2"), QStringLiteral("C")), nullptr);
    docs.Item(3)->SetKey(QStringLiteral("dirreport1"));  // shared: the earlier one answers
    EXPECT_EQ(docs.Item(QStringLiteral("dirreport1")), first);
    // Giving up a shared key must not remove it from the look-up altogether: document 3 still
    // holds dirreport1 and has to answer for it now.
    first->SetKey(QStringLiteral("dirreport9"));
    EXPECT_EQ(docs.Item(QStringLiteral("dirreport1")), docs.Item(3));
    EXPECT_EQ(docs.Item(QStringLiteral("dirreport9")), first);
    // Later documents move up by one: the holder of dirreport2 is now at position 1 and that of
    // dirreport1 at position 2, which the checks below count on.
    ASSERT_TRUE(docs.Remove(1));
    EXPECT_EQ(docs.Item(QStringLiteral("dirreport9")), nullptr);

    // A copy keeps its own look-up; a moved collection keeps answering.
    Documents copy = docs;
    // Position 1 of the copy held dirreport2 until now. The rename must reach the copy's documents
    // alone, so docs still finds dirreport2 and copy no longer does.
    copy.Item(1)->SetKey(QStringLiteral("dirreport5"));
    EXPECT_EQ(docs.Item(QStringLiteral("dirreport2")), docs.Item(1));
    EXPECT_EQ(copy.Item(QStringLiteral("dirreport2")), nullptr);
    Documents moved = std::move(copy);
    // Changing a key after the move shows that the documents now report to the new collection and
    // not to the one they were moved out of.
    moved.Item(2)->SetKey(QStringLiteral("dirreport6"));
    EXPECT_EQ(moved.Item(QStringLiteral("dirreport6")), moved.Item(2));
    EXPECT_EQ(moved.Item(QStringLiteral("dirreport5")), moved.Item(1));
}

TEST_F(ItemsTest, InitDetailGridEmptiesTheGrid) {
    // Rows and columns are set first so that there is something to empty; a fresh grid could pass
    // without the call doing anything.
    grid->SetCols(3);
    grid->SetRows(4);
    InitDetailGrid(grid.get());
    EXPECT_EQ(grid->Rows(), 0);
    EXPECT_EQ(grid->Cols(), 0);
    // Painting must be on again at the end, otherwise the emptied grid would not show later
    // changes.
    EXPECT_TRUE(grid->Redraw());
}

TEST_F(ItemsTest, StagedFilesGoBackOnRestoreAndToTheTrashOnDiscard) {
    const QString a = DvTest::WriteFile(QStringLiteral("s/a.pdf"), "old");
    {
        // The inner block ends the Staging before the file is checked, so the outcome has to hold
        // after its destructor has run as well.
        ItemFiles::Staging staging;
        ASSERT_TRUE(staging.SetAside(a));
        EXPECT_FALSE(QFile::exists(a));
        staging.Restore();
    }
    EXPECT_TRUE(QFile::exists(a));
    {
        // The same file is staged a second time, which works because Restore has put it back in
        // its place.
        ItemFiles::Staging staging;
        ASSERT_TRUE(staging.SetAside(a));
        staging.Discard();
    }
    EXPECT_FALSE(QFile::exists(a));
    // Nothing private is left beside the file.
    EXPECT_EQ(QDir(DvTest::TempDir() + QStringLiteral("/s"))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

TEST_F(ItemsTest, EveryHelpIdHasAPage) {
    QList<long> ids{100, 101, 102, 103, 104, 105, 106, 200, 201, 202, 205};
    // Adds the help ids of the rule blocks to the fixed ones. The id of a row is at offset 9, so
    // row 1 of block 5000 is read from 5019; a value of 0 or less means the row has no page.
    for (long base : {5000L, 18000L, 31000L, 32000L, 33000L})
        for (int i = 1; i <= RuleRowCount(base); ++i)
            if (const long id = RuleLong(base + 10L * i + 9); id > 0)
                ids << id;
    for (long id : ids)
        EXPECT_TRUE(QFile::exists(DvTest::ProgramDir() + QStringLiteral("/help/%1.html").arg(id))) << id;
}

// A size column's text: kilobytes rounded up, grouped by threes as the English locale groups them;
// padded to the longest text of the column, the rows already that long left as they are.
TEST_F(ItemsTest, SizeTextsAreGroupedAndPaddedToTheLongest) {
    const QLocale english(QLocale::English);
    // The sizes sit on the edges of rounding and grouping: 1024 bytes are 1 KB and 1025 are 2 KB,
    // while 999 KB and 1,000 KB lie on either side of the first comma. Zero needs its own branch,
    // because (0 - 1) / 1024 + 1 is 1 in C++, where division cuts toward zero. The last size is
    // far beyond 32 bits.
    for (const qint64 bytes : {qint64(0), qint64(1), qint64(1024), qint64(1025), qint64(999) * 1024,
                               qint64(1000) * 1024, qint64(123456) * 1024 + 1, qint64(1) << 50})
        EXPECT_EQ(FileSizeText(bytes, true), english.toString(bytes <= 0 ? 0 : (bytes - 1) / 1024 + 1) + " KB")
            << bytes;
    // With the second argument false the byte count is ignored and a dash is shown.
    EXPECT_EQ(FileSizeText(5, false), QStringLiteral("- KB"));

    ListView list;
    list.AddColumn(QStringLiteral("name"), QString());
    list.AddColumn(QStringLiteral("FileSize"), QString());
    const QStringList sizes{"1 KB", "1,000 KB", "- KB", "12 KB", "9,999 KB"};
    for (const QString& size : sizes)
        list.AddItem(QString())->SetSubItem(1, size);
    int changed = 0;
    // Connected after the rows are filled, so the counter sees the changes made by PadColumn
    // alone.
    QObject::connect(list.model(), &QAbstractItemModel::dataChanged, [&changed] { ++changed; });
    PadColumn(&list, QStringLiteral("FileSize"));
    QStringList padded;
    for (ListItem* item : list.Items())
        padded << item->SubItem(1);
    EXPECT_EQ(padded, QStringList({"    1 KB", "1,000 KB", "    - KB", "   12 KB", "9,999 KB"}));
    // The longest texts have eight characters. The two rows of that length are not written again,
    // which leaves one change for each of the three shorter rows.
    EXPECT_EQ(changed, 3);
}

TEST_F(ItemsTest, ListRowsLookAtTheirFileOnceAndLinksStayInside) {
    const QString folder = DvTest::TempDir() + QStringLiteral("/rows");
    QDir().mkpath(folder + QStringLiteral("/sub"));
    DvTest::WriteFile(QStringLiteral("rows/a.pdf"), QByteArray(1500, 'x'));
    DvTest::WriteFile(QStringLiteral("outside.pdf"), "x");
    QFile::link(folder + QStringLiteral("/a.pdf"), folder + QStringLiteral("/in.pdf"));
    QFile::link(DvTest::TempDir() + QStringLiteral("/outside.pdf"), folder + QStringLiteral("/out.pdf"));
    // The target gone.pdf is never created, so this link points inside the folder but to nothing.
    QFile::link(folder + QStringLiteral("/gone.pdf"), folder + QStringLiteral("/dangling.pdf"));
    const auto stored = [&](const char* name) { return ItemFiles::StoredPath(folder, QString::fromUtf8(name)); };
    // A link that leads out of the folder is refused like an unsound name. The names in the loop
    // below all get a path, even the missing and the dangling one: a path says where an entry
    // belongs, not that it exists.
    EXPECT_EQ(stored("out.pdf"), QString());
    for (const char* name : {"a.pdf", "in.pdf", "dangling.pdf", "missing.pdf", "sub"})
        EXPECT_EQ(stored(name), folder + QLatin1Char('/') + QString::fromUtf8(name)) << name;

    // Each file column of a row as the texts of the file's own look at it.
    LocalTimeScope times;
    for (const char* name : {"a.pdf", "in.pdf", "dangling.pdf", "missing.pdf", "sub"}) {
        const QString path = stored(name);
        const QFileInfo info(path);
        // QFileInfo follows links, so the dangling link counts as missing. The folder sub is on
        // disk but is no file, so it shows the same texts as a missing one.
        const bool exists = info.exists() && !info.isDir();
        const ItemSteps::RowFile row(path);
        EXPECT_EQ(row.exists, exists) << name;
        // The look StoredPath took at the entry stands for the row's own (a link's target is looked at anew).
        // So does the look through an open folder, and a folder scope of another folder changes nothing.
        for (const QString& opened : {QString(), folder, folder + QStringLiteral("/sub")}) {
            // The optional opens a scope just for the rounds that name a folder, and closes it at
            // the end of each round. Stored is not handed the scope; it has to find the open one
            // by itself.
            std::optional<ItemFiles::FolderScope> scope;
            if (!opened.isEmpty())
                scope.emplace(opened);
            const auto stored = ItemSteps::RowFile::Stored(folder, QString::fromUtf8(name));
            EXPECT_EQ(stored.path, path) << name;
            EXPECT_EQ(stored.exists, row.exists) << name;
            EXPECT_EQ(stored.size, row.size) << name;
            EXPECT_EQ(stored.modifiedMs, row.modifiedMs) << name;
        }
        QString size, type, date;
        ASSERT_TRUE(ItemSteps::FileColumnText(QStringLiteral("FileSize"), row, size));
        ASSERT_TRUE(ItemSteps::FileColumnText(QStringLiteral("FileType"), row, type));
        ASSERT_TRUE(ItemSteps::FileColumnText(QStringLiteral("Date"), row, date));
        EXPECT_EQ(size, FileSizeText(info, exists)) << name;
        EXPECT_EQ(date, FileDateText(info, exists)) << name;
        EXPECT_EQ(type, exists ? basFileIO::GetFileTypeName(info, true) : QStringLiteral("( ! ) リンク切れ")) << name;
    }
    QString size;
    ItemSteps::FileColumnText(QStringLiteral("FileSize"), ItemSteps::RowFile(stored("in.pdf")), size);
    // The size is that of the link's target: 1500 bytes round up to 2 KB.
    EXPECT_EQ(size, QStringLiteral("2 KB"));
    for (const QString& opened : {QString(), folder}) {
        std::optional<ItemFiles::FolderScope> scope;
        if (!opened.isEmpty())
            scope.emplace(opened);
        // Refusals must hold with the folder open as well as without, so that looking through a
        // scope is no way round the check of the name.
        EXPECT_EQ(ItemSteps::RowFile::Stored(folder, QStringLiteral("out.pdf")).path, QString());
        EXPECT_FALSE(ItemSteps::RowFile::Stored(folder, QStringLiteral("../outside.pdf")).exists);
    }
}

// A long list's entries looked at ahead on helper threads answer as looks made in turn: files,
// folders, missing names, links inside and out, unsound names; names asked for out of the given
// order are looked at in turn.
TEST_F(ItemsTest, LooksMadeAheadAnswerAsLooksMadeInTurn) {
    const QString folder = DvTest::TempDir() + QStringLiteral("/ahead");
    QDir().mkpath(folder);
    DvTest::WriteFile(QStringLiteral("outside.pdf"), "x");
    // These three names are refused for their form; the loop adds 400 single names, which makes
    // 403 in all.
    QStringList names{QStringLiteral("../outside.pdf"), QStringLiteral("a/b.pdf"), QString()};
    for (int i = 0; i < 400; ++i) {
        const QString name = QStringLiteral("f%1.pdf").arg(i);
        const QString path = folder + QLatin1Char('/') + name;
        switch (i % 5) {
        case 0: break;  // missing
        // Each file has i bytes, so f1.pdf and f6.pdf differ in size and an answer given for the
        // wrong name would show.
        case 1: DvTest::WriteFile(QStringLiteral("ahead/") + name, QByteArray(i, 'x')); break;
        case 2: QFile::link(folder + QStringLiteral("/f1.pdf"), path); break;
        case 3: QFile::link(DvTest::TempDir() + QStringLiteral("/outside.pdf"), path); break;
        case 4: QDir().mkpath(path); break;
        }
        names << name;
    }
    struct Answer {
        QString path;
        ItemFiles::EntryLook look;
    };
    const auto answer = [&](const QString& name) {
        Answer a;
        a.path = ItemFiles::StoredPath(folder, name, &a.look);
        return a;
    };
    const auto expectSame = [](const Answer& got, const Answer& expected, const QString& name) {
        EXPECT_EQ(got.path, expected.path) << name.toStdString();
        EXPECT_EQ(got.look.seen, expected.look.seen) << name.toStdString();
        EXPECT_EQ(got.look.isFile, expected.look.isFile) << name.toStdString();
        EXPECT_EQ(got.look.size, expected.look.size) << name.toStdString();
        EXPECT_EQ(got.look.modifiedMs, expected.look.modifiedMs) << name.toStdString();
    };
    // Collected before a FolderScope is opened, so these answers come from direct looks and serve
    // as the measure for the rest.
    QList<Answer> inTurn;
    for (const QString& name : names)
        inTurn << answer(name);
    {
        ItemFiles::FolderScope scope(folder);
        scope.LookAhead(names);
        // The helpers look at the 400 single names first (the others are never looked at), so that the
        // answers are theirs.
        DvTest::WaitUntil([&] { return scope.LookedAhead() == 400; }, "the helpers to look at every name");
        for (qsizetype i = 0; i < names.size(); ++i)
            expectSame(answer(names[i]), inTurn[i], names[i]);
    }
    {
        // Every third name skipped, and a name not given asked for between.
        ItemFiles::FolderScope scope(folder);
        scope.LookAhead(names);
        // There is no wait here, so the questions overlap with the helpers' work; the answers must
        // be the same whether a look is finished, under way or not begun.
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (i % 3 == 0)
                continue;
            expectSame(answer(names[i]), inTurn[i], names[i]);
            // 100 is not a multiple of 3, so this point is reached. f1.pdf is at index 4 and was
            // asked for long before, which makes the order run backwards for one question.
            if (i == 100)
                expectSame(answer(QStringLiteral("f1.pdf")), inTurn[names.indexOf(QStringLiteral("f1.pdf"))],
                           QStringLiteral("f1.pdf"));
        }
    }
    // A scope that goes while its helpers look leaves nothing behind.
    ItemFiles::FolderScope(folder).LookAhead(names);
}

TEST_F(ItemsTest, AFillsColumnsFindTheirFieldsAsALookUpByNameDoes) {
    ListView view;
    for (const char* key : {"reportname", "FileSize", "REPORTID", "nosuch", "Date"})
        view.AddColumn(QString::fromLatin1(key), QString());
    // A report is added first so that the recordset stands on a row and its fields have values to
    // read.
    ASSERT_EQ(mdlRuleReport::AddNewItem(nullptr, nullptr, QStringLiteral("報告"), QString()), 1);
    dao::Recordset rs =
        mdlDBAccess::GetTaskDatabase().OpenRecordset(QStringLiteral("SELECT reportid, ReportName FROM tREPORT"));
    ASSERT_TRUE(rs && !rs.Eof());
    // The query gives reportid as field 0 and ReportName as field 1, the reverse of their order in
    // the view, so columns matched by position instead of by name would fail.
    const QVector<ItemSteps::ListColumn> columns = ItemSteps::ListColumns(&view, rs);
    ASSERT_EQ(columns.size(), 5);
    // The field of the name, case ignored; file columns by their keys; -1 for no field.
    EXPECT_EQ(columns[0].field, 1);
    EXPECT_EQ(columns[1].file, ItemSteps::FileColumn::Size);
    EXPECT_EQ(columns[2].field, 0);
    EXPECT_EQ(columns[2].file, ItemSteps::FileColumn::None);
    EXPECT_EQ(columns[3].field, -1);
    EXPECT_EQ(columns[4].file, ItemSteps::FileColumn::Date);
    for (const ItemSteps::ListColumn& column : {columns[0], columns[2]}) {
        Err::Clear();
        EXPECT_EQ(ItemSteps::FieldText(rs, column), mdlDBAccess::FieldToText(rs.Value(column.key)))
            << column.key.toStdString();
        EXPECT_EQ(Err::Number(), 0);
    }
    // An unknown field reads "" and leaves the error of a look-up by name.
    Err::Clear();
    EXPECT_EQ(ItemSteps::FieldText(rs, columns[3]), QString());
    // The number is kept before Err is cleared, because the look-up by name below writes to the
    // same place.
    const int unknown = Err::Number();
    Err::Clear();
    // The value is dropped; the call is made for the error it leaves behind.
    rs.Value(QStringLiteral("nosuch"));
    EXPECT_NE(unknown, 0);
    EXPECT_EQ(unknown, Err::Number());
    Err::Clear();
}

TEST_F(ItemsTest, PadLeftBlanksKeepsTheLastCharacters) {
    struct Case {
        const char* text;
        int n;
        const char* padded;
    };
    // A width below the length cuts from the left, so 12345 at 3 gives 345 and a width of 0 gives
    // nothing. A negative width returns the text whole, as QString::right does.
    for (const Case& c : {Case{"7", 3, "  7"}, Case{"", 3, "   "}, Case{"123", 3, "123"}, Case{"12345", 3, "345"},
                          Case{"12", 0, ""}, Case{"12", -1, "12"}})
        EXPECT_EQ(PadLeftBlanks(QString::fromUtf8(c.text), c.n), QString::fromUtf8(c.padded)) << c.text << c.n;
}

TEST_F(ItemsTest, FileDatesOfAFillFollowTheZonesChanges) {
    // The zone belongs to the whole process, so it is saved here and put back at the end. The
    // checks in between are EXPECTs, which do not leave the test early and skip that step.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // Minutes around the spring and autumn changes of 2026 (01:00 UTC), and moments about the epoch.
    QList<qint64> moments{0, -1, 59999, -900001};
    for (const QDate day : {QDate(2026, 3, 29), QDate(2026, 10, 25)}) {
        // Steps of 7 minutes from 00:30 to 01:26 UTC fall on both sides of the change at 01:00: 28
        // gives 00:58 and 35 gives 01:05. The added 1234 ms keep the moments off whole minutes.
        const qint64 start = QDateTime(day, QTime(0, 30), Qt::UTC).toMSecsSinceEpoch();
        for (int minute = 0; minute < 60; minute += 7)
            moments << start + minute * 60000 + 1234;
    }
    // These texts are made with no LocalTimeScope open and are what the scope's answers are
    // measured against. Some moments lie before the epoch, where plain division misleads: -1 /
    // 60000 is 0 in C++, though -1 belongs to the minute before.
    QStringList texts;
    for (qint64 ms : moments)
        texts << FileDateText(ms);
    {
        LocalTimeScope times;
        // The second round asks for the same moments again, so an answer the scope may have kept
        // is checked as well as a new one.
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < moments.size(); ++i)
                EXPECT_EQ(FileDateText(moments[i]), texts[i]) << moments[i];
        const qint64 spring = QDateTime(QDate(2026, 3, 29), QTime(1, 0), Qt::UTC).toMSecsSinceEpoch();
        // One millisecond before the change it is 01:59:59.999 local time, and at the change it is
        // 03:00; the hour 2 does not occur on that day.
        EXPECT_EQ(LocalTime(spring - 1).time().hour(), 1);
        EXPECT_EQ(LocalTime(spring).time().hour(), 3);
    }
    // A null array means the variable was not set, which differs from set but empty, so it is
    // removed rather than written back as empty text.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
}
