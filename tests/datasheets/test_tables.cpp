// The walker's readings, the string texts the trees name, and the DTDs of the program folder.
#include "tests/datasheets/SheetTestUtil.h"

#include "common/StringTable.h"
#include "datacheck/datasheets/CCheckXMLGRP.h"
#include "datacheck/datasheets/CCheckXMLIND.h"
#include "datacheck/datasheets/DataSheetDtd.h"

#include <QDir>
#include <QFile>

// Halves go to the even neighbour, so 60.5 gives 60 and 61.5 gives 62, while 12e-1 is 1.2 and
// gives 1. The text 2147483648 is one above the qint32 maximum and is refused. The minimum is
// spelled -2147483647 - 1 because C++ reads a minus sign and then the literal, and 2147483648 does
// not fit an int.
TEST(SheetWalker, ReadsWholeNumbersRoundingHalfToEven) {
    const struct {
        const char* text;
        bool reads;
        qint32 value;
    } cases[] = {
        {"180", true, 180}, {"60.5", true, 60},       {"61.5", true, 62},
        {"-0.4", true, 0},  {"+3", true, 3},          {"1.2E2", true, 120},
        {"12e-1", true, 1}, {".5", true, 0},          {"12a", false, 0},
        {"E", false, 0},    {"1.2.3", false, 0},      {"", false, 0},
        {"1E", false, 0},   {"2147483648", false, 0}, {"-2147483648", true, -2147483647 - 1},
        {"1,5", false, 0},
    };
    for (const auto& c : cases) {
        qint32 value = 0;
        EXPECT_EQ(ReadWholeNumber(QString::fromUtf8(c.text), value), c.reads) << c.text;
        // After a refused text the content of value is left open; the test asks for no particular
        // number there.
        if (c.reads) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// The capital rho and the ASCII letters turn to lower case, but the full-width ＳＲ must stay as it
// is.
TEST(SheetWalker, FoldsLatinAndGreekOnly) {
    EXPECT_EQ(FoldName(QStringLiteral("平均値ΡT")), QStringLiteral("平均値ρt"));
    EXPECT_EQ(FoldName(QStringLiteral("容器NO")), QStringLiteral("容器no"));
    EXPECT_EQ(FoldName(QStringLiteral("平均値ＳＲ")), QStringLiteral("平均値ＳＲ"));
}

TEST(SheetTables, EveryNameHasItsTextAndTheTableIsSound) {
    EXPECT_TRUE(StringTable::Problems(QStringLiteral("DvDCD2")).isEmpty())
        << StringTable::Problems(QStringLiteral("DvDCD2")).join(QLatin1Char('\n')).toStdString();
    // These two trees go in before the loop, so they share the text check below but not the
    // comparison with FlagCount; their highest flags are pinned at the end instead.
    QVector<SheetTree::Node> trees{CCheckXMLIND::Tree(), CCheckXMLGRP::Tree()};
    for (const QString& name : DataSheetClasses()) {
        const auto sheet = MakeDataSheet(name);
        trees.append(sheet->TestInfoTree());
        // The flags of the tree are those its walk reads: 0 to N - 1 (B0132: its comment flag too).
        EXPECT_EQ(SheetTree::MaxFlag(sheet->TestInfoTree()) + 1, sheet->FlagCount()) << name.toStdString();
    }
    for (const auto& tree : trees) {
        for (qint32 id : SheetTree::NameIds(tree))
            EXPECT_FALSE(StringTable::Text(QStringLiteral("DvDCD2"), id).isEmpty()) << id;
    }
    EXPECT_EQ(SheetTree::MaxFlag(CCheckXMLIND::Tree()), 28);
    EXPECT_EQ(SheetTree::MaxFlag(CCheckXMLGRP::Tree()), 96);
}

// The DTDs of the program folder are written from the trees. With DV_WRITE_SHEET_DTDS naming a
// folder the test writes them there (after a change of a tree, into data/define/KKD).
TEST(SheetTables, ProgramFolderHoldsTheDtdsOfTheTrees) {
    const QString target = qEnvironmentVariable("DV_WRITE_SHEET_DTDS");
    // An unset or empty variable gives an empty list, so an ordinary run writes nothing and only
    // compares.
    for (const QString& name : target.isEmpty() ? QStringList() : DataSheetDtd::FileNames()) {
        QFile out(QDir(target).filePath(name));
        // QFile creates no folders, so the target must exist already. Each file is closed when out
        // leaves scope, before the comparison below starts.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(DataSheetDtd::FileBytes(name));
    }
    for (const QString& name : DataSheetDtd::FileNames()) {
        const QByteArray bytes = DataSheetDtd::FileBytes(name);
        ASSERT_FALSE(bytes.isEmpty()) << name.toStdString();
        EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"shift_jis\"?>\r\n"));
        QFile in(DvTest::ProgramDir() + QStringLiteral("/define/KKD/") + name);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing in the program folder: " << name.toStdString();
        // Both sides are raw bytes, opened without the Text flag, so a changed line ending or
        // encoding fails here too.
        EXPECT_EQ(in.readAll(), bytes) << name.toStdString();
    }
    EXPECT_EQ(
        DataSheetDtd::FileNames().mid(0, 3),
        (QStringList{QStringLiteral("T_IND_01.DTD"), QStringLiteral("T_GRP_01.DTD"), QStringLiteral("A1202_01.DTD")}));
}
