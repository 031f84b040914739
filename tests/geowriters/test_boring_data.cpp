// The boring exchange files: names, write-back, title and core sections, DTDs (ours and, where the
// reference material is at hand, the published ones).
#include "tests/geowriters/GeoTestEnv.h"

#include "tests/support/TestSupport.h"
#include "common/FileSteps.h"
#include "xmltools/export/GeologyWriters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QStringDecoder>
#include <QRegularExpression>

#include <cerrno>

using namespace DvXMLD2;

namespace {

QString Nul(const char* utf8) {
    QString s = QString::fromUtf8(utf8);
    s.replace(QLatin1Char('|'), QChar(0));
    return s;
}

}  // namespace

TEST(GeoBoringData, ExchangeFileNames) {
    const struct {
        qint32 no;
        const char* name;
    } cases[] = {{7, "BED0007.XML"}, {123, "BED0123.XML"}, {9999, "BED9999.XML"}, {0, ""}, {10000, ""}, {-3, ""}};
    for (const auto& c : cases) {
        QString name = QStringLiteral("unchanged");
        EXPECT_EQ(CExportXMLBORING_DATA::GetBEDOutputFileName(name, c.no), *c.name != 0) << c.no;
        if (*c.name) {
            EXPECT_EQ(name, QLatin1String(c.name));
        }
    }
}

TEST_F(GeoTest, ExchangeFilesCarryTitleAndCoreAndTheirNamesGoBack) {
    Exec(QStringLiteral(
        "INSERT INTO tBORING_DATA_A (dataid, boringNo, boringName, Longitude1, X, BoringFile, vno) VALUES "
        "(1, '7', 'B-7', '135', '12.5', 'old', 1), (2, '7', 'B-7bis', NULL, NULL, 'BED0007.XML', 2), "
        "(3, 'x', 'B-x', NULL, NULL, 'old', 3), (4, '12', NULL, NULL, NULL, NULL, 4)"));
    BoringsOfTitles();
    Exec(QStringLiteral("INSERT INTO tBORING_DATA_C (id, dataid, bottomdepth, colorname, vno) VALUES "
                        "(1, 1, '2.0', '灰', 2), (2, 1, '1.0', '茶', 1), (3, 1, NULL, NULL, 3)"));
    Exec(QStringLiteral("INSERT INTO tBORING_DATA_B (id, dataid, vno) VALUES (1, 1, 1)"));
    Exec(QStringLiteral("INSERT INTO tBORING_DATA_D1 (id, dataid, topdepth, bottomdepth, report, vno) VALUES (1, 1, "
                        "'0', '1', ?, 1)"),
         {QStringLiteral("一行目\\n二行目")});
    Exec(QStringLiteral(
        "INSERT INTO tBORING_DATA_E1 (id, dataid, begindepth, cntsum, vno) VALUES (1, 1, '1.15', '12', 1)"));
    Exec(QStringLiteral(
        "INSERT INTO tBORING_DATA_O1 (id, dataid, topdepth, bottomdepth, code, vno) VALUES (1, 1, '0', '5', 'Q', 1)"));
    Exec(QStringLiteral("INSERT INTO tBORING_DATA_T1S_NAME (komokuId, dataid, komokuname, vno) VALUES "
                        "(1, 1, '硬さ', 1), (2, 1, ' ', 2), (3, 1, '風化', 3)"));
    Exec(QStringLiteral("INSERT INTO tBORING_DATA_T1S (rockrepid, dataid, code, mark, Exp, vno) VALUES "
                        "(1, 1, 'A', 'CH', ?, 1), (2, 1, NULL, NULL, ?, 2), (3, 1, 'B', NULL, ?, 3)"),
         {Nul("説明1|説明2|説明3"), Nul("||"), Nul("||")});
    Exec(QStringLiteral("INSERT INTO tBORING_DATA_V2 (gwchksubID, dataid, testNo, MeasureDepth, Ratio, vno) VALUES "
                        "(1, 1, '1', '3.0', ?, 1), (2, 1, NULL, NULL, ?, 2), (3, 1, '1', '4.0', '', 3)"),
         {Nul("|"), Nul("|||")});
    Exec(QStringLiteral("INSERT INTO tBORING_DATA_Z (id, dataid, free, vno) VALUES (1, 1, '', 1), (2, 1, '自由', 2)"));
    // Core rows of another boring and of the boring without data stay out of this file.
    Exec(QStringLiteral(
        "INSERT INTO tBORING_DATA_C (id, dataid, bottomdepth, colorname, vno) VALUES (9, 99, '9', '黒', 1)"));

    CExportXMLBORING_DATA writer;
    writer.SetKojiFile(task + QStringLiteral("/design.dt"));
    writer.SetStandardType(2);
    ASSERT_TRUE(writer.CreateXMLDoc());
    EXPECT_EQ(Column(QStringLiteral("SELECT BoringFile FROM tBORING_DATA_A ORDER BY vno")),
              (QStringList{QStringLiteral("BED0007.XML"), QString(), QString(), QStringLiteral("BED0012.XML")}));
    // Each boring that gets no file is named, with why, and counted as left out.
    EXPECT_EQ(
        Notes(writer),
        (QStringList{QStringLiteral("ボーリング交換用データファイルのB-7bisの提出データ用ファイル名を作成できません"
                                    "でした。(ボーリング連番 '7' のボーリングが他にあります)"),
                     QStringLiteral("ボーリング交換用データファイルのB-xの提出データ用ファイル名を作成できません"
                                    "でした。(ボーリング連番 'x' からは作成できません)")}));
    EXPECT_EQ(writer.LeftOut(), 2);
    EXPECT_EQ(writer.Files().Count(), 0);
    EXPECT_EQ(writer.NeedSpace(), 0);

    const QString text = ReadCp932(task + QStringLiteral("/BORING/DATA/BED0007.XML"));
    const QStringList lines = Lines(text);
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines.mid(0, 5), (QStringList{QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>"),
                                            QStringLiteral("<!DOCTYPE ボーリング情報 SYSTEM \"BED0201.DTD\">"),
                                            QStringLiteral("<ボーリング情報 DTD_version=\"2.01\">"),
                                            QStringLiteral("  <標題情報>"), QStringLiteral("    <調査基本情報>")}));
    EXPECT_TRUE(lines.contains(QStringLiteral("      <事業工事名></事業工事名>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("      <X座標>12.5</X座標>")));
    EXPECT_FALSE(text.contains(QStringLiteral("X座標定義")));
    EXPECT_FALSE(text.contains(QStringLiteral("港湾局指定コード")));
    EXPECT_FALSE(text.contains(QStringLiteral("試錐機_能力")));
    EXPECT_TRUE(text.contains(QStringLiteral("<観察記事_記事>一行目\\n二行目</観察記事_記事>")));
    EXPECT_FALSE(text.contains(QStringLiteral("黒")));
    // Groups of one kind together in vno order, kinds in the section's order.
    const qsizetype brown = text.indexOf(QStringLiteral("茶")), grey = text.indexOf(QStringLiteral("灰"));
    EXPECT_TRUE(text.indexOf(QStringLiteral("<土質岩種区分>")) < brown && brown < grey);
    EXPECT_EQ(text.count(QStringLiteral("<色調>")), 2);
    EXPECT_EQ(text.count(QStringLiteral("></土質岩種区分_")), 7);  // seven empty items
    const QString e1 =
        text.mid(text.indexOf(QStringLiteral("<標準貫入試験>")),
                 text.indexOf(QStringLiteral("</標準貫入試験>")) - text.indexOf(QStringLiteral("<標準貫入試験>")));
    EXPECT_EQ(e1.count(QStringLiteral("</標準貫入試験_")), 4) << qPrintable(e1);
    EXPECT_EQ(text.count(QStringLiteral("</地質時代_")), 3);
    // The rock-grade table: one element, pieces in order, a row of NULs alone dropped.
    EXPECT_EQ(text.count(QStringLiteral("<岩級区分判定表>")), 1);
    EXPECT_EQ(text.count(QStringLiteral("<岩級区分判定表_項目名>")), 3);
    EXPECT_TRUE(text.contains(QStringLiteral("<岩級区分判定表_項目名></岩級区分判定表_項目名>")))
        << "a blank name is written, empty, so that its column comes back";
    EXPECT_EQ(text.count(QStringLiteral("<岩級区分判定表_判定>")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("<岩級区分判定表_説明>説明1</岩級区分判定表_説明>\r\n        "
                                             "<岩級区分判定表_説明>説明2</岩級区分判定表_説明>\r\n        "
                                             "<岩級区分判定表_説明>説明3</岩級区分判定表_説明>")));
    EXPECT_EQ(text.count(QStringLiteral("<岩級区分判定表_説明></岩級区分判定表_説明>")), 3);
    // Groundwater logging details: one NUL gives two values; an empty Ratio none.
    EXPECT_EQ(text.count(QStringLiteral("<地下水検層試験詳細データ>")), 2);
    EXPECT_EQ(text.count(QStringLiteral("<地下水検層試験詳細データ_比抵抗値></地下水検層試験詳細データ_比抵抗値>")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("    <フリー情報>自由</フリー情報>")));
    EXPECT_EQ(text.count(QStringLiteral("<フリー情報>")), 1);

    // A boring without core rows has no core section.
    const QString bare = ReadCp932(task + QStringLiteral("/BORING/DATA/BED0012.XML"));
    EXPECT_FALSE(bare.contains(QStringLiteral("コア情報")));
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/BORING/DATA/BED0000.XML")));

    // Both editions are valid against their DTDs and differ only in the two lines.
    QFile::copy(task + QStringLiteral("/BORING/DATA/BED0007.XML"), out + QStringLiteral("/BED0201.XML"));
    QFile::copy(task + QStringLiteral("/BORING/DATA/BED0012.XML"), out + QStringLiteral("/BARE.XML"));
    ProveDtd(QStringLiteral("BED0201.XML"), QStringLiteral("BED0201.DTD"), QStringLiteral("2.01"),
             QStringLiteral("調査期間"));
    // A boring without core rows has no core section, which the published DTD requires: the file is not
    // valid against it (the data check says "コア情報はありません。" where the core items are required).
    EXPECT_FALSE(Valid(out + QStringLiteral("/BARE.XML")));
    CExportXMLBORING_DATA first;
    first.SetKojiFile(task + QStringLiteral("/design.dt"));
    first.SetStandardType(1);
    ASSERT_TRUE(first.CreateXMLDoc());
    const QString older = ReadCp932(task + QStringLiteral("/BORING/DATA/BED0007.XML"));
    QFile::copy(task + QStringLiteral("/BORING/DATA/BED0007.XML"), out + QStringLiteral("/BED0200.XML"));
    ProveDtd(QStringLiteral("BED0200.XML"), QStringLiteral("BED0200.DTD"), QStringLiteral("2.00"),
             QStringLiteral("標題情報"));
    QStringList a = Lines(older), b = lines;
    // Edition 2.00 writes the given local coordinates whole, its DTD requiring every member.
    for (const QString& member : {QStringLiteral("X座標定義"), QStringLiteral("Y座標定義"), QStringLiteral("Y座標"),
                                  QStringLiteral("Z座標定義"), QStringLiteral("Z座標")})
        EXPECT_EQ(a.removeAll(QStringLiteral("      <%1></%1>").arg(member)), 1) << qPrintable(member);
    ASSERT_EQ(a.size(), b.size());
    int differ = 0;
    for (int i = 0; i < a.size(); ++i)
        differ += a[i] != b[i];
    EXPECT_EQ(differ, 2);
}

// Each exchange file takes the name and the number BORING.XML gives its boring (a title's dataid is
// its boring's boringid), whatever number the title holds: one name for the boring's file. A title
// that holds another number, or none, is said. A title of no boring (an older import kept such) gets
// no file, is said, and fails nothing. (Before, the title's 1234 made BED1234.XML while BORING.XML
// named BED0002.XML; a title of no boring went by its own number, and one whose number was a
// boring's failed the export.) Handed a folder of its
// own, the writer writes there and the task's BORING/DATA is left alone; the management file's
// writer lists the files from there and, for a data check, names them where the check's copy holds
// them.
TEST_F(GeoTest, ExchangeFilesTakeTheNameAndNumberOfTheirBoring) {
    Exec(QStringLiteral("INSERT INTO tBORING (boringid, boringName, boringNo, BoringFile, vno) VALUES "
                        "(1, 'B-1', '1', 'BED0001.XML', 1), (2, 'B-2', '2', 'BED0002.XML', 2), "
                        "(3, 'B-3', '3', 'bed0003.xml', 3), (4, 'B-4', '4', NULL, 4)"));
    Exec(QStringLiteral("INSERT INTO tBORING_DATA_A (dataid, boringNo, boringName, vno) VALUES "
                        "(1, '1', 'B-1', 1), (2, '1234', 'B-2', 2), (3, NULL, 'B-3', 3), (4, '04', 'B-4', 4), "
                        "(9, '3', 'Z', 5), (10, NULL, NULL, 6)"));
    CExportXMLBORING_DATA writer;
    writer.SetKojiFile(task + QStringLiteral("/design.dt"));
    writer.SetStandardType(2);
    const QString own = out + QStringLiteral("/private/BORING/DATA");
    writer.SetExchangeFolder(own, QString());
    ASSERT_TRUE(writer.CreateXMLDoc());
    EXPECT_EQ(writer.LeftOut(), 0);
    const QStringList names{QStringLiteral("BED0001.XML"), QStringLiteral("BED0002.XML"), QStringLiteral("BED0003.XML"),
                            QStringLiteral("BED0004.XML")};
    EXPECT_EQ(Column(QStringLiteral("SELECT BoringFile FROM tBORING_DATA_A ORDER BY vno")),
              (names + QStringList{QString(), QString()}));
    EXPECT_EQ(QDir(own).entryList(QDir::Files, QDir::Name), names);
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/BORING/DATA")));
    EXPECT_EQ(
        Notes(writer),
        (QStringList{QStringLiteral("ボーリング 'B-2' の標題情報のボーリング連番 '1234' はボーリング柱状図のボーリ"
                                    "ング連番 '2' と異なるため、BED0002.XML にはボーリング連番 '2' を記入しました。"),
                     QStringLiteral("ボーリング 'B-3' の標題情報にボーリング連番がないため、BED0003.XML にはボー"
                                    "リング連番 '3' を記入しました。"),
                     QStringLiteral("標題情報 'Z' (ボーリング連番 '3') はどのボーリングのものでもないため、提出データに"
                                    "含まれませんでした。"),
                     QStringLiteral("6 番目の標題情報はどのボーリングのものでもないため、提出データに含まれませんで"
                                    "した。")}));
    const auto serial = [&](const QString& file) {
        for (const QString& line : Lines(ReadCp932(own + QLatin1Char('/') + file)))
            if (line.contains(QStringLiteral("<ボーリング連番>")))
                return line.trimmed();
        return QString();
    };
    EXPECT_EQ(serial(QStringLiteral("BED0002.XML")), QStringLiteral("<ボーリング連番>2</ボーリング連番>"));
    EXPECT_EQ(serial(QStringLiteral("BED0003.XML")), QStringLiteral("<ボーリング連番>3</ボーリング連番>"));

    CExportXMLBORING management;
    management.SetExchangeFolder(own, QStringLiteral("/check/BORING/DATA"));
    const QString text = Write(management, 2, QStringLiteral("BORING.XML"), true);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(text.contains(QStringLiteral("<ボーリング交換用データファイル名>") + names[i] +
                                  QStringLiteral("<!--/check/BORING/DATA/") + names[i] + QStringLiteral("-->")))
            << qPrintable(names[i]);
        EXPECT_EQ(management.Files().Item(i + 1)->SrcFileName, own + QLatin1Char('/') + names[i]);
    }
    EXPECT_EQ(management.Files().Count(), 4);
    EXPECT_TRUE(Notes(management).filter(QStringLiteral("BED")).isEmpty()) << qPrintable(Notes(management).join(' '));
}

// Several borings: each file holds its own core rows in the order of vno (rows of one vno in the
// order they were added), whatever lies between them in the table. The files are put in place
// together at the end: a file that cannot be put in place then has its name taken back with the
// write failure's box, the others keep theirs.
TEST_F(GeoTest, ExchangeFilesOfSeveralBoringsAndOneThatCannotBePutInPlace) {
    Exec(QStringLiteral("INSERT INTO tBORING_DATA_A (dataid, boringNo, boringName, vno) VALUES "
                        "(1, '1', 'B1', 1), (2, '2', 'B2', 2), (3, '3', 'B3', 3)"));
    BoringsOfTitles();
    Exec(QStringLiteral("INSERT INTO tBORING_DATA_C (id, dataid, colorname, vno) VALUES "
                        "(1, 2, 'b-two', 2), (2, 1, 'a-two', 2), (3, 2, 'b-one', 1), (4, 1, 'a-tie1', 1), "
                        "(5, 3, 'c-one', 1), (6, 1, 'a-tie2', 1), (7, 2, 'b-three', 3)"));
    // Once the second boring's file stands under its temporary name, its target becomes a folder.
    const QString dataFolder = task + QStringLiteral("/BORING/DATA");
    QTimer blocker;
    QObject::connect(&blocker, &QTimer::timeout, [&] {
        if (!QDir(dataFolder).entryList({QStringLiteral("BED0002.XML.*")}, QDir::Files).isEmpty())
            QDir().mkpath(dataFolder + QStringLiteral("/BED0002.XML/inside"));
    });
    blocker.start(0);
    CExportXMLBORING_DATA writer;
    writer.SetKojiFile(task + QStringLiteral("/design.dt"));
    writer.SetStandardType(2);
    ASSERT_TRUE(writer.CreateXMLDoc());
    blocker.stop();
    ASSERT_TRUE(QFileInfo(dataFolder + QStringLiteral("/BED0002.XML")).isDir());
    EXPECT_EQ(DvTest::ShownMessages().size(), 1);
    // The file and the system's reason. (Before, the file alone.)
    EXPECT_TRUE(Notes(writer).contains(QStringLiteral("ボーリング交換用データファイル ") + dataFolder +
                                       QStringLiteral("/BED0002.XML を書き込めませんでした。(") +
                                       FileSteps::SystemReason(EISDIR) + QLatin1Char(')')))
        << qPrintable(Notes(writer).join(QLatin1Char('\n')));
    EXPECT_EQ(Column(QStringLiteral("SELECT BoringFile FROM tBORING_DATA_A ORDER BY vno")),
              (QStringList{QStringLiteral("BED0001.XML"), QString(), QStringLiteral("BED0003.XML")}));
    auto colours = [&](const QString& file) {
        QStringList found;
        for (const QString& line : Lines(ReadCp932(dataFolder + QLatin1Char('/') + file)))
            if (line.contains(QStringLiteral("<色調_色調名>")))
                found << line.section(QLatin1Char('>'), 1).section(QLatin1Char('<'), 0, 0);
        return found;
    };
    EXPECT_EQ(colours(QStringLiteral("BED0001.XML")),
              (QStringList{QStringLiteral("a-tie1"), QStringLiteral("a-tie2"), QStringLiteral("a-two")}));
    EXPECT_EQ(colours(QStringLiteral("BED0003.XML")), QStringList{QStringLiteral("c-one")});
    EXPECT_EQ(QDir(dataFolder).entryList(QDir::Files),
              (QStringList{QStringLiteral("BED0001.XML"), QStringLiteral("BED0003.XML")}));
}

// A file that cannot even be started (its target is a folder) has its name taken back too, and
// the borings after it are written all the same: the texts are made on helper threads while the
// next borings are read, and written in order.
TEST_F(GeoTest, ExchangeFileThatCannotBeStartedTakesOnlyItsOwnNameBack) {
    for (int i = 1; i <= 12; ++i)
        Exec(QStringLiteral("INSERT INTO tBORING_DATA_A (dataid, boringNo, boringName, vno) VALUES (?, ?, ?, ?)"),
             {i, QString::number(i), QStringLiteral("B%1").arg(i), i});
    BoringsOfTitles();
    const QString dataFolder = task + QStringLiteral("/BORING/DATA");
    QDir().mkpath(dataFolder + QStringLiteral("/BED0005.XML/inside"));
    CExportXMLBORING_DATA writer;
    writer.SetKojiFile(task + QStringLiteral("/design.dt"));
    writer.SetStandardType(2);
    ASSERT_TRUE(writer.CreateXMLDoc());
    EXPECT_EQ(DvTest::ShownMessages().size(), 1);
    EXPECT_TRUE(Notes(writer).contains(QStringLiteral("ボーリング交換用データファイル ") + dataFolder +
                                       QStringLiteral("/BED0005.XML を書き込めませんでした。(") +
                                       FileSteps::SystemReason(EISDIR) + QLatin1Char(')')))
        << qPrintable(Notes(writer).join(QLatin1Char('\n')));
    QStringList expected, files;
    for (int i = 1; i <= 12; ++i) {
        QString name;
        ASSERT_TRUE(CExportXMLBORING_DATA::GetBEDOutputFileName(name, i));
        expected << (i == 5 ? QString() : name);
        if (i != 5)
            files << name;
    }
    EXPECT_EQ(Column(QStringLiteral("SELECT BoringFile FROM tBORING_DATA_A ORDER BY vno")), expected);
    EXPECT_EQ(QDir(dataFolder).entryList(QDir::Files, QDir::Name), files);
    for (const QString& file : std::as_const(files))
        EXPECT_TRUE(ReadCp932(dataFolder + QLatin1Char('/') + file).contains(QStringLiteral("</ボーリング情報>")))
            << qPrintable(file);
}

TEST_F(GeoTest, ExchangeRunThatStopsLeavesNoStaleNames) {
    Exec(QStringLiteral("INSERT INTO tBORING_DATA_A (dataid, boringNo, boringName, BoringFile, vno) VALUES "
                        "(1, '1', 'B1', 'BED0001.XML', 1), (2, '2', 'B2', 'BED0002.XML', 2)"));
    BoringsOfTitles();
    QFile::remove(program + QStringLiteral("/define/KKD/BED0001.XML"));
    CExportXMLBORING_DATA writer;
    writer.SetKojiFile(task + QStringLiteral("/design.dt"));
    writer.SetStandardType(2);
    EXPECT_FALSE(writer.CreateXMLDoc());
    EXPECT_EQ(DvTest::ShownMessages().size(), 1);
    EXPECT_EQ(Column(QStringLiteral("SELECT BoringFile FROM tBORING_DATA_A ORDER BY vno")),
              (QStringList{QString(), QString()}));
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/BORING/DATA/BED0001.XML")));

    // No task database: False without a box; no boring: True and no file.
    CExportXMLBORING_DATA none;
    none.SetKojiFile(task + QStringLiteral("/missing.dt"));
    EXPECT_FALSE(none.CreateXMLDoc());
    Exec(QStringLiteral("DELETE FROM tBORING_DATA_A"));
    CExportXMLBORING_DATA empty;
    empty.SetKojiFile(task + QStringLiteral("/design.dt"));
    EXPECT_TRUE(empty.CreateXMLDoc());
    EXPECT_EQ(DvTest::ShownMessages().size(), 1);
}

namespace {

// The reference material of others (see the README), when it is at hand: DV_REFDATA, else a
// "shared/refdata" folder in a folder above the source tree.
QString ReferenceData() {
    const QString set = qEnvironmentVariable("DV_REFDATA");
    if (!set.isEmpty())
        return set;
    for (QDir up(DvTest::DataDir()); up.cdUp();)
        if (QFileInfo::exists(up.filePath(QStringLiteral("shared/refdata"))))
            return up.filePath(QStringLiteral("shared/refdata"));
    return QString();
}

// The element and attribute-list declarations of a DTD, comments left out, white space removed.
QStringList Declarations(const QString& dtd) {
    QString text = dtd;
    text.remove(QRegularExpression(QStringLiteral("<!--.*?-->"), QRegularExpression::DotMatchesEverythingOption));
    QStringList found;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("<!(?:ELEMENT|ATTLIST)[^>]*>")).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured().remove(QRegularExpression(QStringLiteral("\\s")));
    return found;
}

}  // namespace

// The boring exchange DTDs of editions 2.00 and 2.01 we put on a medium are the published ones,
// declaration for declaration, in the medium's encoding.
TEST_F(GeoTest, TheBoringExchangeDtdsAreThePublishedOnes) {
    const QString published = ReferenceData() + QStringLiteral("/xml-examples/dtd-bed");
    if (ReferenceData().isEmpty() || !QFileInfo::exists(published))
        GTEST_SKIP() << "no reference material at " << qPrintable(published);
    for (const QString& name : {QStringLiteral("BED0200.DTD"), QStringLiteral("BED0201.DTD")}) {
        QFile theirs(published + QLatin1Char('/') + name);
        ASSERT_TRUE(theirs.open(QIODevice::ReadOnly)) << qPrintable(name);
        const QByteArray bytes = theirs.readAll();
        const QString theirText =
            QStringDecoder(QStringDecoder::Utf16LE)(bytes.startsWith("\xff\xfe") ? bytes.mid(2) : bytes);
        const QString ours = ReadCp932(program + QStringLiteral("/define/KKD/") + name);
        EXPECT_TRUE(ours.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\"?>")))
            << qPrintable(name);
        const QStringList expected = Declarations(theirText);
        EXPECT_EQ(expected.size(), 314) << qPrintable(name);
        EXPECT_EQ(Declarations(ours), expected) << qPrintable(name);
    }
}
