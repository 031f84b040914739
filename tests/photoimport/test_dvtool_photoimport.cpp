// The test driver's photoimport commands and the read-only retry of dvtool sql on a Jet file.
#include "common/FileSteps.h"
#include "platform/base/Cp932.h"
#include "tests/photoimport/PhotoTestEnv.h"
#include "tests/support/JetWriter.h"
#include "tests/support/TestSupport.h"
#include "platform/xml/DvXml.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <csignal>
#include <functional>

using namespace PhotoTest;

namespace {

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

Result Dvtool(const QStringList& args) {
    QProcess p;
    p.start(DvTest::ProgramDir() + QStringLiteral("/dvtool"), args);
    Result r;
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Every entry below the folder (hidden ones too), a file with its bytes.
QMap<QString, QByteArray> FolderContents(const QString& folder) {
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        out.insert(path.mid(folder.size()), it.fileInfo().isDir()         ? QByteArray("<folder>")
                                            : f.open(QIODevice::ReadOnly) ? f.readAll()
                                                                          : QByteArray("<unreadable>"));
    }
    return out;
}

// A file refused before anything is written: the replace and the add of task end with the finding
// alone and leave it as it was (before), the new task fresh is not made, and the wizard's check
// refuses the file with the same text.
void ExpectRefused(const QString& file, const QString& task, const QMap<QString, QByteArray>& before,
                   const QString& finding, const QString& fresh) {
    for (const char* mode : {"--replace", "--add"}) {
        const Result r =
            Dvtool({QStringLiteral("photoimport"), QStringLiteral("xml"), file, task, QLatin1String(mode)});
        EXPECT_EQ(r.exitCode, 1) << mode;
        EXPECT_EQ(r.out, QStringLiteral("99\t") + finding + QLatin1Char('\n')) << mode;
        EXPECT_TRUE(FolderContents(task) == before) << mode << ": the task as it was";
    }
    Result r = Dvtool({QStringLiteral("photoimport"), QStringLiteral("xml"), file, fresh, QStringLiteral("--new")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QStringLiteral("99\t") + finding + QLatin1Char('\n'));
    EXPECT_FALSE(QFileInfo::exists(fresh));

    r = Dvtool({QStringLiteral("photoimport"), QStringLiteral("check"), file});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(finding)) << r.err.toStdString();
}

class DvtoolPhoto : public PhotoImportTest {};

}  // namespace

TEST_F(DvtoolPhoto, XmlRunPrintsItsRecords) {
    const QString task = NewTask();
    // The medium is found by its first file; the second is missing and ignored in the confirm box.
    const QString photo = QStringLiteral(
        "<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>%2</"
        "写真ファイル名><メディア番号>1</"
        "メディア番号></写真ファイル情報><撮影工種区分><写真タイトル>%3</写真タイトル></撮影工種区分></写真情報>");
    const QString medium =
        WriteXml(QStringLiteral("m"),
                 photo.arg(QStringLiteral("1"), QStringLiteral("b.jpg"), QStringLiteral("t")) +
                     photo.arg(QStringLiteral("2"), QStringLiteral("a.jpg"), QString(300, QChar('t'))),
                 QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("m/PIC/b.jpg"), "b");
    const Result r =
        Dvtool({QStringLiteral("photoimport"), QStringLiteral("xml"), medium + QStringLiteral("/photo.xml"), task,
                QStringLiteral("--add"), QStringLiteral("--confirm"), QStringLiteral("ignore")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("99\tファイル m/PIC/a.jpg は見つかりませんでした。\n99\t写真 (シリアル番号 2) は、"
                                    "写真ファイル m/PIC/a.jpg を読み込めなかったため、登録しませんでした。\ncut\t1\n"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("progress\t100"))) << r.err.toStdString();

    EXPECT_EQ(
        Dvtool({QStringLiteral("photoimport"), QStringLiteral("xml"), medium + QStringLiteral("/PHOTO.XML"), task})
            .exitCode,
        2)
        << "no mode";
    EXPECT_EQ(Dvtool({QStringLiteral("photoimport"), QStringLiteral("xml"), medium + QStringLiteral("/PHOTO.XML"),
                      DvTest::TempDir() + QStringLiteral("/none"), QStringLiteral("--add")})
                  .exitCode,
              1)
        << "add needs the task's design.dt";
}

// A new task's folder that holds only what a run killed before it made anything left (its lock file,
// a mark and a journal that never got their names) is taken, as the geology import takes it, and
// cleared; one that holds a file besides is refused.
TEST_F(DvtoolPhoto, ANewTaskTakesAFolderHoldingOnlyADeadRunsRemains) {
    const QString medium =
        WriteXml(QStringLiteral("m"),
                 QStringLiteral(
                     "<写真情報><写真ファイル情報><シリアル番号>1</シリアル番号><写真ファイル名>a.jpg</写真ファイル名>"
                     "<メディア番号>1</メディア番号></写真ファイル情報><撮影工種区分><写真タイトル>t</写真タイトル>"
                     "</撮影工種区分></写真情報>"),
                 QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("m/PIC/a.jpg"), "a");
    const QString file = medium + QStringLiteral("/PHOTO.XML");
    for (const char* folder : {"left", "beside"}) {
        for (const char* remains : {"/.dvtask-lock", "/.import-incomplete.Ab12Cd", "/.dvswap-journal.Xy34Zw"})
            DvTest::WriteFile(QLatin1String(folder) + QLatin1String(remains), "");
    }
    DvTest::WriteFile(QStringLiteral("beside/notes.txt"), "mine");

    const QString left = DvTest::TempDir() + QStringLiteral("/left");
    Result r = Dvtool({QStringLiteral("photoimport"), QStringLiteral("xml"), file, left, QStringLiteral("--new")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Rows(left + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID FROM tPicInfo")),
              QStringList{QStringLiteral("1")});
    EXPECT_TRUE(
        QDir(left).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression(QStringLiteral("^\\."))).isEmpty())
        << qPrintable(QDir(left).entryList(QDir::Files | QDir::Hidden).join(' '));

    const QString beside = DvTest::TempDir() + QStringLiteral("/beside");
    const QMap<QString, QByteArray> before = FolderContents(beside);
    r = Dvtool({QStringLiteral("photoimport"), QStringLiteral("xml"), file, beside, QStringLiteral("--new")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("a new task folder must hold no file"))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("usage:"))) << r.err.toStdString();
    EXPECT_TRUE(FolderContents(beside) == before);
}

// A PHOTO.XML that is not of the edition its root names, or whose photographs lack what every one
// holds (a file name, a serial number that reads as one), stops the import as a replace, into a new
// task and in the wizard's check, before anything is written: the task keeps its photographs, its
// photo.dt and the trash stays empty.
TEST_F(DvtoolPhoto, AFileNotOfItsEditionIsRefusedAndTheTaskStaysAsItWas) {
    const QString task = TaskWithAPhotograph();
    const QMap<QString, QByteArray> before = FolderContents(task);

    auto photo03 = [](const QString& fileInfo) {
        return QStringLiteral(
                   "<写真情報><写真ファイル情報>%1<メディア番号>1</メディア番号></写真ファイル情報>"
                   "<撮影工種区分><写真-大分類>工事</写真-大分類><写真タイトル>t</写真タイトル></撮影工種区分>"
                   "</写真情報>")
            .arg(fileInfo);
    };
    const QString good =
        photo03(QStringLiteral("<シリアル番号>1</シリアル番号><写真ファイル名>a.jpg</写真ファイル名>"));
    const QString flat = QStringLiteral(
        "<写真情報><シリアル番号>1</シリアル番号><写真ファイル名>a.jpg</写真ファイル名><メディア番号>1</メディア番号>"
        "<写真タイトル>t</写真タイトル></写真情報>");
    struct Case {
        const char* what;
        QString version;
        QString body;
        QString reason;  // the finding's reason, between its parentheses
    };
    const Case cases[] = {
        {"edition 05", QStringLiteral("05"), good,
         QStringLiteral("DTD_version '05' の版は読み込めません。読み込める版は 04 までです")},
        {"edition 99", QStringLiteral("99"), good,
         QStringLiteral("DTD_version '99' の版は読み込めません。読み込める版は 04 までです")},
        {"edition abc", QStringLiteral("abc"), good,
         QStringLiteral("DTD_version 'abc' の版は読み込めません。読み込める版は 04 までです")},
        {"edition 2.0", QStringLiteral("2.0"), good,
         QStringLiteral("DTD_version '2.0' の版は読み込めません。読み込める版は 04 までです")},
        {"01 with the element set of 03", QStringLiteral("01"), good,
         QStringLiteral("要素 'photodata/写真情報[1]/写真ファイル情報' は版 01 の要素ではありません")},
        {"03 with the element set of 01", QStringLiteral("03"), flat,
         QStringLiteral("要素 'photodata/写真情報[1]/シリアル番号' は版 03 の要素ではありません")},
        {"records wrapped in an unknown element", QStringLiteral("03"),
         QStringLiteral("<写真一覧>") + good + QStringLiteral("</写真一覧>"),
         QStringLiteral("要素 'photodata/写真一覧[1]' は版 03 の要素ではありません")},
        {"a misspelt record", QStringLiteral("03"),
         good + QString(good).replace(QStringLiteral("写真情報>"), QStringLiteral("写真情報X>")),
         QStringLiteral("要素 'photodata/写真情報X[1]' は版 03 の要素ではありません")},
        {"a record without its serial number", QStringLiteral("03"),
         good + photo03(QStringLiteral("<写真ファイル名>b.jpg</写真ファイル名>")),
         QStringLiteral("要素 'photodata/写真情報[2]' にシリアル番号がありません")},
        {"a record whose serial number is no number", QStringLiteral("03"),
         good + photo03(QStringLiteral("<シリアル番号>abc</シリアル番号><写真ファイル名>b.jpg</写真ファイル名>")),
         QStringLiteral("要素 'photodata/写真情報[2]' のシリアル番号 'abc' を数値として読めません")},
        {"a serial number beyond a Long", QStringLiteral("03"),
         photo03(QStringLiteral("<シリアル番号>99999999999</シリアル番号><写真ファイル名>b.jpg</写真ファイル名>")),
         QStringLiteral("要素 'photodata/写真情報[1]' のシリアル番号 '99999999999' を数値として読めません")},
        {"a record without its file name", QStringLiteral("03"),
         good + photo03(QStringLiteral("<シリアル番号>2</シリアル番号><写真ファイル名></写真ファイル名>")),
         QStringLiteral("要素 'photodata/写真情報[2]' に写真ファイル名がありません")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString medium = WriteXml(QStringLiteral("m%1").arg(++n), c.body, c.version);
        DvTest::WriteFile(QStringLiteral("m%1/PIC/a.jpg").arg(n), "new picture");
        ExpectRefused(medium + QStringLiteral("/PHOTO.XML"), task, before,
                      QStringLiteral("写真属性情報ファイル 'PHOTO.XML' を読み込めませんでした。 (") + c.reason +
                          QLatin1Char(')'),
                      DvTest::TempDir() + QStringLiteral("/new%1").arg(n));
    }
    EXPECT_FALSE(QFileInfo::exists(DvTest::TempDir() + QStringLiteral("/home/.local/share/Trash/files")))
        << "nothing of the task went to the trash";

    // The same medium as it should be replaces the task's photographs.
    const QString medium = WriteXml(QStringLiteral("good"), good, QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("good/PIC/a.jpg"), "new picture");
    const Result r = Dvtool({QStringLiteral("photoimport"), QStringLiteral("xml"),
                             medium + QStringLiteral("/PHOTO.XML"), task, QStringLiteral("--replace")});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo")),
              QStringList{QStringLiteral("1|P0000001.jpg")});
}

// An element an edition does not name is passed over: its records import, and the run names each
// such element once by its path, in a finding that does not fail it.
TEST_F(DvtoolPhoto, AnElementItsEditionDoesNotNameIsPassedOverAndNamedOnce) {
    auto note = [](const QString& path, const char* edition) {
        return QStringLiteral("99\t要素 '%1' は版 %2 の要素ではないため、読み込みませんでした。\n")
            .arg(path, QLatin1String(edition));
    };
    const QString grouped = QStringLiteral(
        "<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>a%1.jpg</写真ファイル名>"
        "<メディア番号>1</メディア番号></写真ファイル情報><撮影工種区分><写真-大分類>工事</写真-大分類>%2"
        "</撮影工種区分><代表写真>0</代表写真>%3</写真情報>");
    const QString flat = QStringLiteral("<写真情報><シリアル番号>%1</シリアル番号><写真ファイル名>a%1.jpg</"
                                        "写真ファイル名><メディア番号>1</メディア番号>"
                                        "<撮影者>x</撮影者></写真情報>");
    struct Case {
        const char* what;
        QString version;
        QString body;
        QString notes;  // what the run prints
    };
    const QString tally = QStringLiteral("<提出頻度写真>0</提出頻度写真>");
    const Case cases[] = {
        {"04 records with an element of a later edition", QStringLiteral("04"),
         grouped.arg(QStringLiteral("1"), QString(), tally) + grouped.arg(QStringLiteral("2"), QString(), tally),
         note(QStringLiteral("photodata/写真情報/提出頻度写真"), "04")},
        {"03: the basic information, another edition's element below the root, a group", QStringLiteral("03"),
         QStringLiteral("<基礎情報><適用要領基準>土木200406-01</適用要領基準><媒体情報予備>m</媒体情報予備></基礎情報>"
                        "<工事情報><工事名称>n</工事名称></工事情報>") +
             grouped.arg(QStringLiteral("1"), QStringLiteral("<工種区分X>x</工種区分X>"), QString()) +
             grouped.arg(QStringLiteral("2"), QString(), QString()),
         note(QStringLiteral("photodata/基礎情報/媒体情報予備"), "03") +
             note(QStringLiteral("photodata/工事情報"), "03") +
             note(QStringLiteral("photodata/写真情報/撮影工種区分/工種区分X"), "03")},
        {"01 without DTD_version: the construction information and the records", QString(),
         QStringLiteral("<工事情報><工事名称>n</工事名称><担当者>y</担当者></工事情報>") + flat.arg(1) + flat.arg(2),
         note(QStringLiteral("photodata/工事情報/担当者"), "01") +
             note(QStringLiteral("photodata/写真情報/撮影者"), "01")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString medium = WriteXml(QStringLiteral("m%1").arg(++n), c.body, c.version);
        DvTest::WriteFile(QStringLiteral("m%1/PIC/a1.jpg").arg(n), "1");
        DvTest::WriteFile(QStringLiteral("m%1/PIC/a2.jpg").arg(n), "2");
        const QString file = medium + QStringLiteral("/PHOTO.XML");
        EXPECT_EQ(Dvtool({QStringLiteral("photoimport"), QStringLiteral("check"), file}).exitCode, 0);
        const QString fresh = DvTest::TempDir() + QStringLiteral("/new%1").arg(n);
        Result r = Dvtool({QStringLiteral("photoimport"), QStringLiteral("xml"), file, fresh, QStringLiteral("--new")});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, c.notes);
        EXPECT_EQ(Rows(fresh + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID FROM tPicInfo")),
                  (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        EXPECT_TRUE(QFileInfo(fresh + QStringLiteral("/PHOTO/PIC/P0000002.jpg")).isFile());
    }
    // The same file added to a task and replacing its photographs.
    const QString task = NewTask();
    const QString file = DvTest::TempDir() + QStringLiteral("/m1/PHOTO.XML");
    for (const char* mode : {"--add", "--replace", "--add"}) {
        SCOPED_TRACE(mode);
        const Result r =
            Dvtool({QStringLiteral("photoimport"), QStringLiteral("xml"), file, task, QLatin1String(mode)});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, cases[0].notes);
    }
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID FROM tPicInfo")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
}

// A file without any photograph replaces or adds nothing: each run ends with the check's finding and
// leaves the task as it was, and the wizard's check refuses it.
TEST_F(DvtoolPhoto, AFileWithoutPhotographsIsRefusedAndTheTaskStaysAsItWas) {
    const QString task = TaskWithAPhotograph();
    const QMap<QString, QByteArray> before = FolderContents(task);
    const struct {
        const char* what;
        QString version;
        QString body;
    } cases[] = {
        {"03, empty", QStringLiteral("03"), QString()},
        {"03, basic information and a tag", QStringLiteral("03"),
         QStringLiteral("<基礎情報><適用要領基準>土木200406-01</適用要領基準></基礎情報>"
                        "<ソフトメーカ用TAG>T</ソフトメーカ用TAG>")},
        {"01 without DTD_version, construction information alone", QString(),
         QStringLiteral("<工事情報><工事名称>n</工事名称></工事情報>")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        ExpectRefused(WriteXml(QStringLiteral("m%1").arg(n), c.body, c.version) + QStringLiteral("/PHOTO.XML"), task,
                      before, QStringLiteral("'写真情報' が見つかりません。"),
                      DvTest::TempDir() + QStringLiteral("/new%1").arg(n));
    }
    EXPECT_FALSE(QFileInfo::exists(DvTest::TempDir() + QStringLiteral("/home/.local/share/Trash/files")))
        << "nothing of the task went to the trash";
}

// The delivery of 2022 (64 photographs of the 03/04 element set and one element the editions do not
// name), labelled 04, with pictures made from the names it gives. Skipped without the reference
// folder.
TEST_F(DvtoolPhoto, TheDeliveryOf2022LabelledEdition04ImportsEveryPhotograph) {
    const QString source = DvTest::ReferenceFile(QStringLiteral("xml-examples/gyomu-nagano-2022/PHOTO.XML"));
    if (source.isEmpty())
        GTEST_SKIP() << "no reference data";
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray delivered = in.readAll();
    ASSERT_TRUE(delivered.contains("DTD_version=\"05\""));
    delivered.replace("DTD_version=\"05\"", "DTD_version=\"04\"");
    // As delivered, and without its medium numbers: the pictures beside the file come in either way.
    QByteArray unnumbered = delivered;
    const QByteArray number = Cp932::Encode(QStringLiteral("<メディア番号>1</メディア番号>"));
    ASSERT_EQ(unnumbered.count(number), 64);
    unnumbered.replace(number, QByteArray());
    int n = 0;
    for (const QByteArray& bytes : {delivered, unnumbered}) {
        SCOPED_TRACE(n == 0 ? "as delivered" : "without medium numbers");
        const QString folder = QStringLiteral("m%1").arg(++n);
        const QString file = DvTest::WriteFile(folder + QStringLiteral("/PHOTO.XML"), bytes);
        DvXml::Document doc;
        ASSERT_TRUE(doc.load(file));
        int pictures = 0;
        std::function<void(const DvXml::Node&)> walk = [&](const DvXml::Node& node) {
            for (const DvXml::Node& child : node.childNodes()) {
                if (child.nodeName() == QStringLiteral("写真ファイル名")) {
                    DvTest::WriteFile(folder + QStringLiteral("/PIC/") + child.text().trimmed(), "picture");
                    ++pictures;
                }
                walk(child);
            }
        };
        walk(doc.documentElement());
        ASSERT_EQ(pictures, 64);

        EXPECT_EQ(Dvtool({QStringLiteral("photoimport"), QStringLiteral("check"), file}).exitCode, 0);
        const QString fresh = DvTest::TempDir() + QStringLiteral("/new%1").arg(n);
        const Result r =
            Dvtool({QStringLiteral("photoimport"), QStringLiteral("xml"), file, fresh, QStringLiteral("--new")});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(
            r.out,
            QStringLiteral(
                "99\t要素 'photodata/写真情報/提出頻度写真' は版 04 の要素ではないため、読み込みませんでした。\n"));
        EXPECT_EQ(Scalar(fresh + QStringLiteral("/photo.dt"), QStringLiteral("SELECT COUNT(*) FROM tPicInfo")),
                  QStringLiteral("64"));
        EXPECT_EQ(QDir(fresh + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files).size(), 64);
    }
}

TEST_F(DvtoolPhoto, CheckAndIvg) {
    const QString medium =
        WriteXml(QStringLiteral("m"),
                 QStringLiteral(
                     "<写真情報><写真ファイル情報><シリアル番号>1</シリアル番号><写真ファイル名>a.jpg</写真ファイル名>"
                     "</写真ファイル情報></写真情報>"),
                 QStringLiteral("03"));
    Result r = Dvtool({QStringLiteral("photoimport"), QStringLiteral("check"), medium + QStringLiteral("/PHOTO.XML")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
              QStringLiteral(
                  "0\t（選択したファイルの適用基準には、工事情報は含まれていません。）\n1\t\n2\t\n3\t\nkoji\t0\n"));
    r = Dvtool(
        {QStringLiteral("photoimport"), QStringLiteral("check"), DvTest::TempDir() + QStringLiteral("/x/PHOTO.XML")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains(QStringLiteral("ファイルが見つかりません。")));

    // A data file of another version is refused without a message.
    const QString data = DvTest::TempDir() + QStringLiteral("/src/Photo.ivg");
    QDir().mkpath(DvTest::TempDir() + QStringLiteral("/src"));
    ASSERT_TRUE(QFile::copy(DvTest::ProgramDir() + QStringLiteral("/photo.tpl"), data));
    QFile(data).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Rows(data, QStringLiteral("UPDATE tSYSINFO SET minor = 1"));
    r = Dvtool({QStringLiteral("photoimport"), QStringLiteral("ivg"), data, DvTest::TempDir() + QStringLiteral("/new"),
                QStringLiteral("--new")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("not accepted")));
    Rows(data, QStringLiteral("UPDATE tSYSINFO SET minor = 0"));
    r = Dvtool({QStringLiteral("photoimport"), QStringLiteral("ivg"), data, DvTest::TempDir() + QStringLiteral("/new"),
                QStringLiteral("--new")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_EQ(
        Scalar(DvTest::TempDir() + QStringLiteral("/new/design.dt"), QStringLiteral("SELECT GyomuName FROM tGYOMU")),
        QStringLiteral("（業務名称なし）"));
}

TEST_F(DvtoolPhoto, SqlReadsAJetFileReadOnly) {
    using namespace JetTest;
    Table t{QStringLiteral("tOne"), {{QStringLiteral("A"), kLong}}, {{42}}};
    const QString path = DvTest::TempDir() + QStringLiteral("/one.mdb");
    ASSERT_TRUE(WriteJetFile(path, {t}));
    const Result r = Dvtool({QStringLiteral("sql"), path, QStringLiteral("SELECT A FROM tOne")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("42\n"));
}

// A folder holding only a delivery's photo folder, imported into a new task made right there: the
// planned copies are the medium's own pictures. Refused with one line, and every picture kept byte for
// byte; so is an add from the task's own photo folder, while the same medium beside the task is read.
TEST_F(DvtoolPhoto, AnImportWhoseTargetIsItsOwnSourceIsRefusedAndKeepsEveryPicture) {
    QString photos;
    for (int i = 1; i <= 3; ++i)
        photos += QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>"
                                 "P000000%1.JPG</写真ファイル名><メディア番号>1</メディア番号></写真ファイル情報>"
                                 "<撮影工種区分><写真タイトル>t</写真タイトル></撮影工種区分></写真情報>")
                      .arg(i);
    const QString task = TaskWithAPhotograph();
    for (const char* folder : {"X/PHOTO", "task/PHOTO", "beside/PHOTO"}) {
        WriteXml(QLatin1String(folder), photos, QStringLiteral("03"));
        for (int i = 1; i <= 3; ++i)
            DvTest::WriteFile(QLatin1String(folder) + QStringLiteral("/PIC/P000000%1.JPG").arg(i),
                              "picture " + QByteArray::number(i));
    }
    const QString x = DvTest::TempDir() + QStringLiteral("/X");
    for (const auto& [target, mode] :
         {std::pair{x, QStringLiteral("--new")}, std::pair{task, QStringLiteral("--add")}}) {
        SCOPED_TRACE(qPrintable(mode));
        const QMap<QString, QByteArray> before = FolderContents(target);
        const Result r = Dvtool({QStringLiteral("photoimport"), QStringLiteral("xml"),
                                 target + QStringLiteral("/PHOTO/PHOTO.XML"), target, mode});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.out.contains(QStringLiteral("の中にあるため、読み込めません。")) ||
                    r.err.contains(QStringLiteral("空のフォルダを選択してください。")))
            << qPrintable(r.out + r.err);
        EXPECT_EQ(r.out.count(QLatin1Char('\n')) + r.err.count(QStringLiteral("must hold no file")), 1)
            << qPrintable(r.out + r.err);
        EXPECT_TRUE(FolderContents(target) == before);
    }
    // A medium whose picture folder is a link into the task's own, which a replace would swap away.
    WriteXml(QStringLiteral("linked/PHOTO"), photos, QStringLiteral("03"));
    ASSERT_TRUE(
        QFile::link(task + QStringLiteral("/PHOTO/PIC"), DvTest::TempDir() + QStringLiteral("/linked/PHOTO/PIC")));
    for (const QString& mode : {QStringLiteral("--replace"), QStringLiteral("--add")}) {
        SCOPED_TRACE(qPrintable(mode));
        const QMap<QString, QByteArray> before = FolderContents(task);
        const Result linked = Dvtool({QStringLiteral("photoimport"), QStringLiteral("xml"),
                                      DvTest::TempDir() + QStringLiteral("/linked/PHOTO/PHOTO.XML"), task, mode});
        EXPECT_NE(linked.exitCode, 0);
        EXPECT_TRUE(linked.out.contains(QStringLiteral("/linked/PHOTO/PIC' は保存先の '") + task +
                                        QStringLiteral("/PHOTO' の中にあるため、読み込めません。")))
            << qPrintable(linked.out + linked.err);
        EXPECT_TRUE(FolderContents(task) == before);
    }
    const Result r =
        Dvtool({QStringLiteral("photoimport"), QStringLiteral("xml"),
                DvTest::TempDir() + QStringLiteral("/beside/PHOTO/PHOTO.XML"), task, QStringLiteral("--add")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.out + r.err);
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicFileName FROM tPicInfo ORDER BY 1")),
              (QStringList{QStringLiteral("P0000009.JPG"), QStringLiteral("P0000010.JPG"),
                           QStringLiteral("P0000011.JPG"), QStringLiteral("P0000012.JPG")}));
}

namespace {

// An environment entry for the runs of the tool started while it lives.
class Env {
public:
    Env(const char* name, const QString& value) : m_name(name) { qputenv(name, value.toUtf8()); }
    ~Env() { qunsetenv(m_name); }
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;

private:
    const char* m_name;
};

constexpr int kKilledExit = 86;  // the exit of a fault point

// The photo product's data file at folder/Photo.ivg: a folder, a photograph in it with a second
// picture file, a figure, a drawing, a note and a measurement table, and one outside any folder.
QString AddSource(const QString& folder) {
    const QString data = DvTest::TempDir() + QLatin1Char('/') + folder + QStringLiteral("/Photo.ivg");
    QDir().mkpath(QFileInfo(data).absolutePath());
    EXPECT_TRUE(QFile::copy(DvTest::ProgramDir() + QStringLiteral("/photo.tpl"), data));
    QFile(data).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    for (const char* sql :
         {"INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) VALUES (1, 0, 1, 'A', 1)",
          "INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, FigFileName, PicFileTitle, "
          "ManagedTableID) VALUES (1, '1', 1, 1, 'a.JPG', 'f.JPG', 'title a', 1)",
          "INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, PicFileTitle) VALUES "
          "(2, '2', 0, 1, 'b.JPG', 'title b')",
          "INSERT INTO tPicInfoDra (ID, PicInfoID, ViewNo, DraFileName) VALUES (1, 1, 1, 'd.JPG')",
          "INSERT INTO tPicInfoNote (ID, PicInfoID, ViewNo, Note) VALUES (1, 1, 1, 'note')",
          "INSERT INTO tPicInfoTable (ID, kmFontName) VALUES (1, 'f')",
          "INSERT INTO tPicInfoTableRow (ID, KanriID, Komoku) VALUES (1, 1, 'k')"})
        EXPECT_FALSE(PhotoImportTest::Rows(data, QLatin1String(sql)).value(0).startsWith(QStringLiteral("<error")))
            << sql;
    for (const char* name : {"PIC/a.JPG", "PIC/a.TIF", "PIC/b.JPG", "FIG/f.JPG", "DRA/d.JPG"})
        DvTest::WriteFile(folder + QStringLiteral("/PHOTO/") + QLatin1String(name), name);
    return data;
}

// What a task's photographs must hold whatever befell a run: every row names its picture, which is
// there, a title and a figure that is there when it names one; every drawing row its file; the
// task's own photograph and the user's file as they were. The photographs' count ("" when it holds).
QString Whole(const QString& task, int* count) {
    const QString db = task + QStringLiteral("/photo.dt");
    QStringList faults;
    const QStringList rows =
        PhotoImportTest::Rows(db, QStringLiteral("SELECT PicInfoID, IFNULL(PicFileName, ''), IFNULL(FigFileName, ''), "
                                                 "IFNULL(PicFileTitle, '') FROM tPicInfo ORDER BY 1"));
    for (const QString& row : rows) {
        const QStringList f = row.split(QLatin1Char('|'));
        if (f.value(1).isEmpty() || !QFileInfo(task + QStringLiteral("/PHOTO/PIC/") + f.value(1)).isFile())
            faults << QStringLiteral("no picture: ") + row;
        if (f.value(0) != QLatin1String("99") && f.value(3).isEmpty())
            faults << QStringLiteral("no title: ") + row;
        if (!f.value(2).isEmpty() && !QFileInfo(task + QStringLiteral("/PHOTO/FIG/") + f.value(2)).isFile())
            faults << QStringLiteral("no figure: ") + row;
    }
    for (const QString& name : PhotoImportTest::Rows(db, QStringLiteral("SELECT DraFileName FROM tPicInfoDra")))
        if (!QFileInfo(task + QStringLiteral("/PHOTO/DRA/") + name).isFile())
            faults << QStringLiteral("no drawing: ") + name;
    for (const auto& [name, bytes] :
         {std::pair{"P0000099.JPG", QByteArray("old picture")}, std::pair{"P0000100.JPG", QByteArray("mine")}}) {
        QFile file(task + QStringLiteral("/PHOTO/PIC/") + QLatin1String(name));
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes)
            faults << QStringLiteral("changed: ") + QLatin1String(name);
    }
    *count = int(rows.size());
    return faults.join(QStringLiteral("; "));
}

}  // namespace

// A data-file add killed at each of its steps leaves the task as it was or with whole photographs
// only (never a row without its picture or its values), the task opens, and the next add goes
// through whole, past the copies the killed one left. (Before, a row was inserted bare before its
// values, and a kill there left a photograph without file or title that the task opened with.)
TEST_F(DvtoolPhoto, ADataFileAddKilledAtEveryStepLeavesWholePhotographsAndTheNextAddGoes) {
    const QString data = AddSource(QStringLiteral("iv"));
    const QString base = DvTest::TempDir() + QStringLiteral("/base");
    ASSERT_EQ(Dvtool({QStringLiteral("task"), QStringLiteral("create"), base}).exitCode, 0);
    ASSERT_EQ(Rows(base + QStringLiteral("/photo.dt"),
                   QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, PicFileName) VALUES (99, '99', "
                                  "'P0000099.JPG') RETURNING 1")),
              QStringList{QStringLiteral("1")});
    DvTest::WriteFile(QStringLiteral("base/PHOTO/PIC/P0000099.JPG"), "old picture");
    DvTest::WriteFile(QStringLiteral("base/PHOTO/PIC/P0000100.JPG"), "mine");
    const auto add = [&](const QString& task) {
        return Dvtool({QStringLiteral("photoimport"), QStringLiteral("ivg"), data, task, QStringLiteral("--add")});
    };

    const QString whole = DvTest::TempDir() + QStringLiteral("/whole");
    DvTest::CopyFolder(base, whole);
    const QString trace = DvTest::TempDir() + QStringLiteral("/trace.txt");
    {
        const Env tracing("DV_FAULT_TRACE", trace);
        const Result r = add(whole);
        ASSERT_EQ(r.exitCode, 0) << qPrintable(r.out + r.err);
        EXPECT_TRUE(r.out.isEmpty()) << qPrintable(r.out);
    }
    int count = 0;
    EXPECT_EQ(Whole(whole, &count), QString());
    EXPECT_EQ(count, 3);
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList steps = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    steps.removeDuplicates();
    for (const char* step : {"photoimport:file:PHOTO/PIC/P0000101.JPG", "photoimport:file:PHOTO/PIC/P0000101.TIF",
                             "photoimport:file:PHOTO/FIG/F0000001.JPG", "photoimport:file:PHOTO/DRA/D0000001.JPG",
                             "photoimport:file:PHOTO/PIC/P0000102.JPG", "photoimport:copied", "photoimport:committed"})
        EXPECT_TRUE(steps.contains(QLatin1String(step))) << step << " not in " << qPrintable(steps.join(' '));

    const QString task = DvTest::TempDir() + QStringLiteral("/killed");
    for (const QString& step : std::as_const(steps)) {
        SCOPED_TRACE(qPrintable(step));
        DvTest::CopyFolder(base, task);
        {
            const Env kill("DV_FAULT_STEP", step);
            ASSERT_EQ(add(task).exitCode, kKilledExit);
        }
        EXPECT_EQ(Whole(task, &count), QString());
        EXPECT_EQ(count, step == QLatin1String("photoimport:committed") ? 3 : 1);
        const Result open = Dvtool({QStringLiteral("task"), QStringLiteral("open"), task});
        ASSERT_EQ(open.exitCode, 0) << qPrintable(open.out + open.err);
        const int before = count;
        const Result next = add(task);
        ASSERT_EQ(next.exitCode, 0) << qPrintable(next.out + next.err);
        EXPECT_EQ(Whole(task, &count), QString());
        EXPECT_EQ(count, before + 2);
    }
}

// The tool's data-file add answers the file-confirm dialog and the abort question from its options as
// its PHOTO.XML runs do: a copy that meets a full disc answered 中止 and Yes ends the run with exit 1
// and the task as it was; unanswered (無視), the photograph is named and left out, the rest stored.
// (Before, it asked nothing and exited 0, the photograph stored naming a picture the task lacked.)
TEST_F(DvtoolPhoto, ADataFileAddOnAFullDiscAsksAndAbortFails) {
    const QString data = AddSource(QStringLiteral("iv"));
    const QString task = TaskWithAPhotograph();
    const QMap<QString, QByteArray> before = FolderContents(task);
    const QString failed =
        QStringLiteral("ファイル PHOTO/PIC/b.JPG のコピーに失敗しました。(PHOTO/PIC/P0000011.JPG: ") +
        FileSteps::SystemReason(ENOSPC) + QLatin1Char(')');
    const Env full("DV_FAULT_ERRNO",
                   CopyFault::Entry(QStringLiteral("photoimport:file:PHOTO/PIC/P0000011.JPG"), ENOSPC));
    Result r = Dvtool({QStringLiteral("photoimport"), QStringLiteral("ivg"), data, task, QStringLiteral("--add"),
                       QStringLiteral("--confirm"), QStringLiteral("abort"), QStringLiteral("--question"),
                       QStringLiteral("yes")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("confirm\t") + failed)) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains(QStringLiteral("question\tウィザードは完了していません。"))) << qPrintable(r.err);
    EXPECT_EQ(r.out, failed + QStringLiteral("\nユーザーによりImvaraデータの読み込みが中断されました。\n"));
    EXPECT_TRUE(FolderContents(task) == before) << "the task as it was";

    r = Dvtool({QStringLiteral("photoimport"), QStringLiteral("ivg"), data, task, QStringLiteral("--add")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.out + r.err);
    EXPECT_EQ(r.out,
              failed + QStringLiteral("\n写真 2 は、写真ファイル PHOTO/PIC/b.JPG を読み込めなかったため、登録しま"
                                      "せんでした。\n"));
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo")),
              (QStringList{QStringLiteral("9|P0000009.JPG"), QStringLiteral("10|P0000010.JPG")}));
}

// The data-file run through the tool on a data file alone in its folder (its photo folder left
// behind): the replace asks for the folder with the disc prompt, and キャンセル with Yes ends it, exit 1,
// the task byte for byte and nothing of it in the trash; a new task leaves no folder. (Before, the
// replace asked nothing, exited 0 and sent the task's photographs and its photo.dt to the trash.)
TEST_F(DvtoolPhoto, ADataFileWithoutItsPhotoFolderAsksAndCancelKeepsTheTask) {
    const QString data = AddSource(QStringLiteral("E"));
    ASSERT_TRUE(QDir(DvTest::TempDir() + QStringLiteral("/E/PHOTO")).removeRecursively());
    const QString task = TaskWithAPhotograph();
    const QMap<QString, QByteArray> before = FolderContents(task);
    const QStringList answers = {QStringLiteral("--prompt"), QStringLiteral("cancel"),     QStringLiteral("--confirm"),
                                 QStringLiteral("abort"),    QStringLiteral("--question"), QStringLiteral("yes")};
    const QString fresh = DvTest::TempDir() + QStringLiteral("/fresh");
    for (const auto& [target, mode] :
         {std::pair{task, QStringLiteral("--replace")}, std::pair{fresh, QStringLiteral("--new")}}) {
        SCOPED_TRACE(qPrintable(mode));
        const Result r =
            Dvtool(QStringList{QStringLiteral("photoimport"), QStringLiteral("ivg"), data, target, mode} + answers);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("prompt\tImvaraデータの写真フォルダ 'PHOTO' のあるディスクを挿入し "
                                                  "[続行] をクリックしてください。")))
            << qPrintable(r.err);
        EXPECT_EQ(r.out, QStringLiteral("ユーザーによりImvaraデータの読み込みが中断されました。\n"));
    }
    EXPECT_TRUE(FolderContents(task) == before) << "the task as it was";
    EXPECT_FALSE(QFileInfo::exists(DvTest::TempDir() + QStringLiteral("/home/.local/share/Trash/files")));
    EXPECT_FALSE(QFileInfo::exists(fresh));
}

// A picture folder (PIC) that is a link to a folder outside the medium (a user's folder holding the same
// pictures) is never read, and is asked about before the task is touched, in both photo imports and
// every mode: the PHOTO.XML run asks for the disc whose names all lead out, the data-file run asks
// about each picture. キャンセル or 中止, then Yes, ends the run, exit 1, with the task byte for byte and
// nothing in the trash, and a new task leaves no folder; passed over, each picture is named with the
// reason and its photograph as not stored. (Before, every mode asked nothing and exited 0: a replace
// sent the task's photographs to the trash and stored none, an add stored nothing though told to stop.)
TEST_F(DvtoolPhoto, APictureFolderThatLeadsOutOfTheMediumIsAskedAboutAndStoppingKeepsTheTask) {
    const QString temp = DvTest::TempDir();
    const QString data = AddSource(QStringLiteral("iv"));
    DvTest::CopyFolder(temp + QStringLiteral("/iv/PHOTO/PIC"), temp + QStringLiteral("/mine/ivpic"));
    ASSERT_TRUE(QDir(temp + QStringLiteral("/iv/PHOTO/PIC")).removeRecursively());
    ASSERT_TRUE(QFile::link(temp + QStringLiteral("/mine/ivpic"), temp + QStringLiteral("/iv/PHOTO/PIC")));
    const QString xml = MediumWhosePicLeadsOut();
    ASSERT_FALSE(xml.isEmpty());
    const QString task = TaskWithAPhotograph();
    const QMap<QString, QByteArray> before = FolderContents(task);
    const QString fresh = temp + QStringLiteral("/fresh");
    const struct {
        const char* kind;
        QString source;
        QString asked;  // the first box or prompt, on standard error
        QStringList passedOver;
    } runs[] = {
        {"ivg",
         data,
         QStringLiteral("confirm\tファイル 'PHOTO/PIC/a.JPG' は提出データの外を指すため、読み込めません。"),
         {QStringLiteral("ファイル 'PHOTO/PIC/a.JPG' は提出データの外を指すため、読み込みませんでした。"),
          QStringLiteral("ファイル 'PHOTO/PIC/b.JPG' は提出データの外を指すため、読み込みませんでした。"),
          QStringLiteral("写真 1 は、写真ファイル PHOTO/PIC/a.JPG を読み込めなかったため、登録しませんでした。"),
          QStringLiteral("写真 2 は、写真ファイル PHOTO/PIC/b.JPG を読み込めなかったため、登録しませんでした。")}},
        {"xml",
         xml + QStringLiteral("/PHOTO.XML"),
         QStringLiteral("prompt\t'1 枚目' のディスクを挿入し [続行] をクリックしてください。"),
         {QStringLiteral("99\tファイル 'xm/PIC/a.jpg' は提出データの外を指すため、コピーしませんでした。"),
          QStringLiteral("99\t写真 (シリアル番号 10) は、写真ファイル xm/PIC/a.jpg を読み込めなかったため、"
                         "登録しませんでした。")}},
    };
    const QStringList stop = {QStringLiteral("--prompt"), QStringLiteral("cancel"),     QStringLiteral("--confirm"),
                              QStringLiteral("abort"),    QStringLiteral("--question"), QStringLiteral("yes")};
    for (const auto& run : runs) {
        for (const auto& [target, mode] :
             {std::pair{task, QStringLiteral("--replace")}, std::pair{task, QStringLiteral("--add")},
              std::pair{fresh, QStringLiteral("--new")}}) {
            SCOPED_TRACE(std::string(run.kind) + " " + mode.toStdString());
            const Result r = Dvtool(
                QStringList{QStringLiteral("photoimport"), QLatin1String(run.kind), run.source, target, mode} + stop);
            EXPECT_EQ(r.exitCode, 1) << qPrintable(r.out);
            EXPECT_TRUE(r.err.startsWith(run.asked) || r.err.contains(QLatin1Char('\n') + run.asked))
                << qPrintable(r.err);
            EXPECT_TRUE(FolderContents(task) == before) << "the task as it was";
            EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("/home/.local/share/Trash/files")));
            EXPECT_FALSE(QFileInfo::exists(fresh));
        }
        // Passed over: the run goes on without them, each named with why.
        SCOPED_TRACE(run.kind);
        const QString other = TaskWithAPhotograph(QStringLiteral("other-") + QLatin1String(run.kind));
        const Result r = Dvtool({QStringLiteral("photoimport"), QLatin1String(run.kind), run.source, other,
                                 QStringLiteral("--add"), QStringLiteral("--prompt"), QStringLiteral("ignore"),
                                 QStringLiteral("--confirm"), QStringLiteral("ignoreall")});
        EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
        EXPECT_EQ(r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), run.passedOver) << qPrintable(r.out);
        EXPECT_EQ(Rows(other + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID FROM tPicInfo")),
                  QStringList{QStringLiteral("9")});
    }
}

// A task the geology import made has no photo.dt: the data-file add makes it, as the PHOTO.XML add
// does, and stores the photographs; an add that is stopped removes the photo.dt it made. (Before, the
// add failed: "コピー先ファイルを開くことができませんでした。 (photo.dt: ファイル 'photo.dt' が見つかりません。)")
TEST_F(DvtoolPhoto, ADataFileAddIntoATaskTheGeologyImportMadeStoresItsPhotographs) {
    DvTest::WriteFile(QStringLiteral("m/BORING/BORING.XML"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BORING DTD_version=\"1.30\"><ボーリング情報>"
                      "<ボーリング名>B1</ボーリング名></ボーリング情報></BORING>\n");
    const QString task = DvTest::TempDir() + QStringLiteral("/geology");
    const Result made = Dvtool({QStringLiteral("import"), QStringLiteral("boring"),
                                DvTest::TempDir() + QStringLiteral("/m/BORING/BORING.XML"), task,
                                QStringLiteral("--question"), QStringLiteral("yes")});
    ASSERT_EQ(made.exitCode, 0) << qPrintable(made.out + made.err);
    ASSERT_FALSE(QFileInfo::exists(task + QStringLiteral("/photo.dt")));
    const QString data = AddSource(QStringLiteral("iv"));
    const QStringList add = {QStringLiteral("photoimport"), QStringLiteral("ivg"), data, task, QStringLiteral("--add")};
    const QMap<QString, QByteArray> before = FolderContents(task);
    {
        const Env full("DV_FAULT_ERRNO",
                       CopyFault::Entry(QStringLiteral("photoimport:file:PHOTO/PIC/P0000002.JPG"), ENOSPC));
        const Result stopped = Dvtool(add + QStringList{QStringLiteral("--confirm"), QStringLiteral("abort"),
                                                        QStringLiteral("--question"), QStringLiteral("yes")});
        EXPECT_EQ(stopped.exitCode, 1) << qPrintable(stopped.out);
    }
    EXPECT_TRUE(FolderContents(task) == before) << "the photo.dt the stopped add made is gone";
    const Result r = Dvtool(add);
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.isEmpty()) << qPrintable(r.out);
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"),
                   QStringLiteral("SELECT PicInfoID, PicFileName, PicFileTitle FROM tPicInfo ORDER BY 1")),
              (QStringList{QStringLiteral("1|P0000001.JPG|title a"), QStringLiteral("2|P0000002.JPG|title b")}));
    EXPECT_EQ(FileBytes(task + QStringLiteral("/PHOTO/PIC/P0000002.JPG")), QByteArray("PIC/b.JPG"));
}

namespace {

// The files the task's photographs name that it lacks: a picture, a figure or a drawing, a line each.
QStringList RowsWithoutTheirFiles(const QString& task) {
    const QString db = task + QStringLiteral("/photo.dt");
    QStringList lacking;
    const struct {
        const char* sql;
        const char* folder;
    } named[] = {{"SELECT IFNULL(PicFileName, '') FROM tPicInfo", "PIC"},
                 {"SELECT FigFileName FROM tPicInfo WHERE FigFileName <> ''", "FIG"},
                 {"SELECT DraFileName FROM tPicInfoDra WHERE DraFileName <> ''", "DRA"}};
    for (const auto& [sql, folder] : named) {
        for (const QString& name : PhotoImportTest::Rows(db, QLatin1String(sql))) {
            const QString path = task + QStringLiteral("/PHOTO/") + QLatin1String(folder) + QLatin1Char('/') + name;
            if (name.isEmpty() || name.startsWith(QLatin1Char('<')) || !QFileInfo(path).isFile())
                lacking << QLatin1String(folder) + QLatin1Char('/') + name;
        }
    }
    return lacking;
}

// What a commit over the task's two databases left beside them: its mark, or a member's note or kept
// journal.
QStringList CommitMarks(const QString& task) {
    return QDir(task).entryList(
        {QStringLiteral("*-dvcommit-*"), QStringLiteral("*-dvgroup*"), QStringLiteral("*-dvjournal*")},
        QDir::AllEntries | QDir::Hidden | QDir::System);
}

QString Photographs(const QString& task) {
    return PhotoImportTest::Rows(task + QStringLiteral("/photo.dt"),
                                 QStringLiteral("SELECT PicInfoID || ':' || IFNULL(PicFileName, '') FROM tPicInfo "
                                                "ORDER BY PicInfoID"))
        .join(QLatin1Char(','));
}

}  // namespace

// Each photo run (the add and the replace, from a data file and from a PHOTO.XML) on a disc that fails
// one of its syncs, each in turn (EIO, and ENOSPC at one past the commit point): no photograph of the
// task names a picture, figure or drawing it lacks; the task holds its photographs as before the run
// or as the run made them, the latter when the run exits 0; a run that could not tell whether its
// commit stood reports the disc's error and says what the task now holds; and the next open leaves
// the same photographs with their files, no work folder and no mark of a commit over its databases.
// (Before, a failed sync after the commit point of an add said "トランザクションは取り消されました", exit
// 1, and removed the pictures its committed rows named; a failed sync of the folder that holds a
// replace's commit mark left the mark in the task for good, though no database's note named it.)
TEST_F(DvtoolPhoto, EachFailedSyncOfAPhotoRunLeavesNoPhotographWithoutItsFiles) {
    const QString data = AddSource(QStringLiteral("iv"));
    const QString xml =
        WriteXml(QStringLiteral("pm"),
                 QStringLiteral(
                     "<写真情報><写真ファイル情報><シリアル番号>1</シリアル番号><写真ファイル名>a.jpg</"
                     "写真ファイル名><メディア番号>1</メディア番号></写真ファイル情報><付加情報><参考図ファイル名>"
                     "d.pdf</参考図ファイル名></付加情報></写真情報><写真情報><写真ファイル情報><シリアル番号>2</"
                     "シリアル番号><写真ファイル名>b.jpg</写真ファイル名><メディア番号>1</メディア番号></"
                     "写真ファイル情報></写真情報>"),
                 QStringLiteral("03")) +
        QStringLiteral("/PHOTO.XML");
    for (const char* name : {"pm/PIC/a.jpg", "pm/PIC/b.jpg", "pm/DRA/d.pdf"})
        DvTest::WriteFile(QLatin1String(name), name);
    const QString base = TaskWithAPhotograph(QStringLiteral("base"));
    const QString before = Photographs(base);
    const QString task = DvTest::TempDir() + QStringLiteral("/task");
    const struct {
        const char* kind;
        const char* mode;
        QString source;
    } runs[] = {{"ivg", "--add", data}, {"xml", "--add", xml}, {"ivg", "--replace", data}, {"xml", "--replace", xml}};
    for (const auto& [kind, mode, source] : runs) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(kind), QLatin1String(mode)).toStdString());
        QString after;
        const QString again = DvTest::FailEachSync(
            {QStringLiteral("photoimport"), QLatin1String(kind), source, task, QLatin1String(mode)},
            [&] { DvTest::CopyFolder(base, task); },
            [&](const DvTest::ToolRun& run) {
                EXPECT_EQ(run.code, 0) << qPrintable(run.out + run.err);
                after = Photographs(task);
                EXPECT_NE(after, before);
                return run.code == 0;
            },
            [&](const DvTest::ToolRun& run, const QString&) {
                EXPECT_EQ(RowsWithoutTheirFiles(task), QStringList()) << qPrintable(run.out);
                const QString held = Photographs(task);
                EXPECT_TRUE(held == (run.code == 0 ? after : held) && (held == before || held == after))
                    << qPrintable(held + QStringLiteral(" after: ") + run.out);
                const DvTest::ToolRun open = DvTest::RunDvtool({QStringLiteral("task"), QStringLiteral("open"), task});
                EXPECT_EQ(open.code, 0) << qPrintable(open.out + open.err);
                EXPECT_EQ(Photographs(task), held);
                EXPECT_EQ(RowsWithoutTheirFiles(task), QStringList());
                EXPECT_TRUE(
                    QDir(task).entryList({QStringLiteral(".dvswap*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
                EXPECT_EQ(CommitMarks(task), QStringList()) << qPrintable(run.out);
            },
            QStringLiteral("書き込まれたかどうかを業務データを読み直して確かめます"),
            {QStringLiteral("業務データを読み直したところ、"), QStringLiteral("確かめられませんでした")});
        ASSERT_FALSE(again.isEmpty()) << "a sync past the commit point";
        if (QLatin1String(kind) != QLatin1String("ivg") || QLatin1String(mode) != QLatin1String("--add"))
            continue;
        // The photo database unreadable after it as well (the data-file add reads its photographs
        // through the connection its commit left, whose first read syncs the journal again): the add's
        // copies stay, said.
        DvTest::CopyFolder(base, task);
        const DvTest::ToolRun run = DvTest::RunDvtoolWithSyncFault(
            {QStringLiteral("photoimport"), QLatin1String(kind), source, task, QLatin1String(mode)},
            DvTest::WithTheNextSync(again));
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.out.contains(QStringLiteral("コピーした写真ファイルは残しました。"))) << qPrintable(run.out);
        EXPECT_EQ(RowsWithoutTheirFiles(task), QStringList());
        const DvTest::ToolRun open = DvTest::RunDvtool({QStringLiteral("task"), QStringLiteral("open"), task});
        EXPECT_EQ(open.code, 0) << qPrintable(open.out + open.err);
        EXPECT_EQ(RowsWithoutTheirFiles(task), QStringList());
    }
}

namespace {

// An add of one of the photo imports, from its source.
struct AddRun {
    const char* kind;  // "ivg", "xml"
    QString source;
};

DvTest::ToolRun Add(const AddRun& run, const QString& task) {
    return DvTest::RunDvtool(
        {QStringLiteral("photoimport"), QLatin1String(run.kind), run.source, task, QStringLiteral("--add")});
}

// What is wrong with the task's PHOTO folder after an add: a file it did not hold before (before: its
// contents then) that no photograph, figure or drawing names (a picture's files of other extensions go
// with its name before the extension), a file it held that changed or went, a row naming a file that
// is not there, and the add's record left in the task folder; "" when none is.
QString LeftBehind(const QString& task, const QMap<QString, QByteArray>& before) {
    const QString db = task + QStringLiteral("/photo.dt");
    QHash<QString, QSet<QString>> named;
    for (const auto& [sql, folder] : {std::pair{"SELECT PicFileName FROM tPicInfo", "PIC"},
                                      std::pair{"SELECT FigFileName FROM tPicInfo WHERE FigFileName <> ''", "FIG"},
                                      std::pair{"SELECT DraFileName FROM tPicInfoDra", "DRA"}}) {
        for (const QString& name : PhotoImportTest::Rows(db, QLatin1String(sql)))
            named[QLatin1String(folder)].insert(name.section(QLatin1Char('.'), 0, 0).toUpper());
    }
    QStringList faults = RowsWithoutTheirFiles(task);
    const QMap<QString, QByteArray> now = FolderContents(task + QStringLiteral("/PHOTO"));
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const QString folder = it.key().section(QLatin1Char('/'), 1, 1);
        const QString stem = it.key().section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toUpper();
        if (it.value() != "<folder>" && !before.contains(it.key()) && !named.value(folder).contains(stem))
            faults << QStringLiteral("named by no row: ") + it.key();
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (now.value(it.key()) != it.value())
            faults << QStringLiteral("not as it was: ") + it.key();
    }
    if (QFileInfo::exists(task + QStringLiteral("/.dvadd-journal")))
        faults << QStringLiteral("the add's record stays");
    return faults.join(QStringLiteral("; "));
}

class KilledAdds : public PhotoImportTest {
protected:
    // The adds of both photo imports, each bringing several files: from the data file two photographs
    // (one with a second picture file, a figure and a drawing), from a PHOTO.XML two, one with a
    // drawing.
    QList<AddRun> AddsOfBothImports() {
        const QString xml =
            WriteXml(QStringLiteral("pm"),
                     QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>1</シリアル番号><写真ファイル名>a.jpg</"
                                    "写真ファイル名><メディア番号>1</メディア番号></写真ファイル情報><付加情報>"
                                    "<参考図ファイル名>d.pdf</参考図ファイル名></付加情報></写真情報><写真情報>"
                                    "<写真ファイル情報><シリアル番号>2</シリアル番号><写真ファイル名>b.jpg</"
                                    "写真ファイル名><メディア番号>1</メディア番号></写真ファイル情報></写真情報>"),
                     QStringLiteral("03"));
        for (const char* name : {"pm/PIC/a.jpg", "pm/PIC/b.jpg", "pm/DRA/d.pdf"})
            DvTest::WriteFile(QLatin1String(name), name);
        return {{"ivg", AddSource(QStringLiteral("iv"))}, {"xml", xml + QStringLiteral("/PHOTO.XML")}};
    }
    // A task with a photograph and a file of the user's that no photograph names
    // (PHOTO/PIC/P0000100.JPG).
    QString TaskWithAUsersFile() {
        const QString base = TaskWithAPhotograph(QStringLiteral("base"));
        DvTest::WriteFile(QStringLiteral("base/PHOTO/PIC/P0000100.JPG"), "mine");
        return base;
    }
};

}  // namespace

// An add of either photo import killed at each step of its run (each copy, the copies made, the
// commit) leaves, after the next open of the task, no file in PHOTO that no photograph names, and every
// photograph's files there; what the task held (the user's file among it) stays as it was. (Before,
// the copies a killed add had made stayed, named by no row, and the next add numbered past them.)
TEST_F(KilledAdds, AnAddKilledAtEachStepLeavesNoFileNoPhotographNamesAfterTheNextOpen) {
    const QList<AddRun> runs = AddsOfBothImports();
    const QString base = TaskWithAUsersFile();
    const QMap<QString, QByteArray> before = FolderContents(base + QStringLiteral("/PHOTO"));
    const QString task = DvTest::TempDir() + QStringLiteral("/task");
    for (const AddRun& run : runs) {
        SCOPED_TRACE(run.kind);
        const QString trace = DvTest::TempDir() + QStringLiteral("/trace-") + QLatin1String(run.kind);
        DvTest::CopyFolder(base, task);
        {
            const Env tracing("DV_FAULT_TRACE", trace);
            const DvTest::ToolRun whole = Add(run, task);
            ASSERT_EQ(whole.code, 0) << qPrintable(whole.out + whole.err);
        }
        EXPECT_EQ(LeftBehind(task, before), QString());
        QFile file(trace);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList steps = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        steps.removeDuplicates();
        EXPECT_GE(steps.filter(QStringLiteral("photoimport:file:PHOTO/")).size(), 3) << qPrintable(steps.join(' '));
        for (const QString& step : std::as_const(steps)) {
            SCOPED_TRACE(qPrintable(step));
            DvTest::CopyFolder(base, task);
            {
                const Env kill("DV_FAULT_STEP", step);
                ASSERT_EQ(Add(run, task).code, kKilledExit);
            }
            const DvTest::ToolRun open = DvTest::RunDvtool({QStringLiteral("task"), QStringLiteral("open"), task});
            ASSERT_EQ(open.code, 0) << qPrintable(open.out + open.err);
            EXPECT_EQ(LeftBehind(task, before), QString()) << qPrintable(open.out);
        }
    }
}

// A killed add's copies are removed only by an open that has the task alone, and only those that are
// still the files the add made: an open beside the live add is refused and touches nothing; a file
// the user put at the name of one of the add's copies after the kill stays, byte for byte, and the
// open says how many it removed. (Before, every copy stayed.)
TEST_F(KilledAdds, AKilledAddsCopiesGoOnlyWithAnOpenThatHasTheTaskAloneAndAUsersFileStays) {
    const QList<AddRun> runs = AddsOfBothImports();
    const QString base = TaskWithAUsersFile();
    const QMap<QString, QByteArray> before = FolderContents(base + QStringLiteral("/PHOTO"));
    const QString task = DvTest::TempDir() + QStringLiteral("/task");
    for (const AddRun& run : runs) {
        SCOPED_TRACE(run.kind);
        DvTest::CopyFolder(base, task);
        QStringList copies;
        {
            DvTest::PausedRun add(
                {QStringLiteral("photoimport"), QLatin1String(run.kind), run.source, task, QStringLiteral("--add")},
                QStringLiteral("photoimport:copied"));
            ASSERT_TRUE(add.Paused());
            for (const QString& entry : FolderContents(task + QStringLiteral("/PHOTO")).keys())
                if (!before.contains(entry) && QFileInfo(task + QStringLiteral("/PHOTO") + entry).isFile())
                    copies << entry;
            ASSERT_GE(copies.size(), 3) << qPrintable(copies.join(' '));
            const DvTest::ToolRun beside = DvTest::RunDvtool({QStringLiteral("task"), QStringLiteral("open"), task});
            EXPECT_EQ(beside.code, 1) << qPrintable(beside.out + beside.err);
            for (const QString& copy : std::as_const(copies))
                EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/PHOTO") + copy)) << qPrintable(copy);
            ASSERT_EQ(::kill(add.Pid().toInt(), SIGKILL), 0);
            add.Finish();
        }
        // The user's file at a copy's name: the copy went, another file took its place.
        ASSERT_TRUE(QFile::remove(task + QStringLiteral("/PHOTO") + copies.first()));
        DvTest::WriteFile(QStringLiteral("task/PHOTO") + copies.first(), "the user's own");
        const DvTest::ToolRun open = DvTest::RunDvtool({QStringLiteral("task"), QStringLiteral("open"), task});
        ASSERT_EQ(open.code, 0) << qPrintable(open.out + open.err);
        EXPECT_TRUE(open.out.contains(QStringLiteral("repaired\t中断された写真の追加がコピーした、"
                                                     "どの写真にも使われていないファイルを削除しました: ") +
                                      QString::number(copies.size() - 1)))
            << qPrintable(open.out);
        QMap<QString, QByteArray> kept = before;
        kept.insert(copies.first(), "the user's own");
        EXPECT_EQ(LeftBehind(task, kept), QString());
    }
}
