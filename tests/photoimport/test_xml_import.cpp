// The PHOTO.XML import: each target mode, the media found on disk or asked for, the file problems
// answered in the confirm dialog, cancels, a replace that fails leaving the old photographs, and
// names that leave the medium.
#include "common/ComponentFactory.h"
#include "common/FileSteps.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "platform/base/MsgBox.h"
#include "platform/xml/DvXml.h"
#include "taskdb/ImportJournal.h"
#include "tests/photoimport/PhotoTestEnv.h"
#include "tests/support/TestSupport.h"
#include "xmltools/face/DvXMLD2Library.h"
#include "xmltools/shared/frmConfirm.h"
#include "xmltools/photoimport/CImportPHOTOXML.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

using namespace PhotoTest;
using DvXMLD2::CImportPHOTOXML;
namespace AppCheck = DvDCD2::mdlAppCommon;

namespace {

// A photograph without its medium number: no such element.
constexpr int kNoMedium = -1;

QString Photo(int serial, const QString& file, int medium, const QString& folder1 = QStringLiteral("工事")) {
    return QStringLiteral(
               "<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>%2</写真ファイル名>"
               "%3</写真ファイル情報><撮影工種区分><写真-大分類>%4</写真-大分類>"
               "</撮影工種区分></写真情報>")
        .arg(serial)
        .arg(file)
        .arg(medium == kNoMedium ? QString() : QStringLiteral("<メディア番号>%1</メディア番号>").arg(medium))
        .arg(folder1);
}

class XmlImport : public PhotoImportTest {
protected:
    void SetUp() override {
        PhotoImportTest::SetUp();
        CImportPHOTOXML::SetDriveTypeProbe([](const QString&) { return 1; });  // removable: no disk mode
    }
    void TearDown() override {
        CImportPHOTOXML::SetDriveTypeProbe(nullptr);
        PhotoImportTest::TearDown();
    }
    bool Run(const QString& mediaDir, const QString& task, int readType, bool readKoji = false) {
        import = std::make_unique<CImportPHOTOXML>();
        import->SetOwner(&owner);
        import->SetMediaDir(mediaDir + QStringLiteral("/"));
        import->SetSaveFolder(task);
        import->SetReadType(readType);
        import->SetReadKoji(readKoji);
        return import->ImportXML();
    }
    // The task's one photograph before a replace, and a medium of one other photograph.
    static bool HoldsPhotograph99(const QString& task) {
        return Rows(task + QStringLiteral("/photo.dt"),
                    QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo) VALUES (99, '99') RETURNING PicInfoID"))
                   .size() == 1;
    }
    QString MediumOfPhotograph5() {
        return WriteXml(QStringLiteral("medium"), Photo(5, QStringLiteral("a.jpg"), 1), QStringLiteral("03"));
    }
    QStringList Log() const {
        QStringList out;
        for (qint32 i = 1; i <= import->ErrorLogs().Count(); ++i)
            out << import->ErrorLogs().Item(i)->ErrCustomMessage();
        return out;
    }
    FakeOwner owner;
    std::unique_ptr<CImportPHOTOXML> import;
    QList<AppCheck::ReplaceDiskRequest> prompts;
};

}  // namespace

TEST_F(XmlImport, ReplaceSwapsThePhotographsOnlyAfterTheCommit) {
    const QString task = NewTask();
    DvTest::WriteFile(QStringLiteral("task/PHOTO/PIC/P0000099.JPG"), "old picture");
    ASSERT_TRUE(HoldsPhotograph99(task));
    const QString medium = MediumOfPhotograph5();
    DvTest::WriteFile(QStringLiteral("medium/PIC/a.jpg"), "new picture");

    // A file the reader cannot parse, also one whose root names its edition: the run fails with the
    // parser's reason and line, and the old photographs stay.
    for (const char* broken : {"<photodata>", "<photodata DTD_version=\"03\">\n<写真情報>\n</photodata>\n"}) {
        SCOPED_TRACE(broken);
        const QString file = DvTest::WriteFile(QStringLiteral("broken/PHOTO.XML"), broken);
        EXPECT_FALSE(Run(DvTest::TempDir() + QStringLiteral("/broken"), task, 0));
        EXPECT_EQ(Scalar(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT COUNT(*) FROM tPicInfo")),
                  QStringLiteral("1"));
        EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/PHOTO/PIC/P0000099.JPG")));
        DvXml::Document doc;
        ASSERT_FALSE(doc.load(file));
        ASSERT_EQ(Log().size(), 1);
        EXPECT_EQ(Log()[0], QStringLiteral("写真属性情報ファイル 'PHOTO.XML' を読み込めませんでした。 (%1, %2 行目)")
                                .arg(doc.parseError().reason)
                                .arg(doc.parseError().line));
    }

    ASSERT_TRUE(Run(medium, task, 0)) << Log().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo")),
              QStringList{QStringLiteral("5|P0000005.jpg")});
    QFile copied(task + QStringLiteral("/PHOTO/PIC/P0000005.jpg"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("new picture"));
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/PHOTO/PIC/P0000099.JPG")))
        << "the old folder went to the trash";
    EXPECT_EQ(QDir(task).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("PHOTO")})
        << "no private folder stays behind";
    EXPECT_TRUE(Log().isEmpty());
    EXPECT_EQ(owner.progress.last(), 100);
}

// Without the reader of its edition nothing of the file would be read: the run fails, and a
// replace leaves the task's photographs.
TEST_F(XmlImport, AReaderThatCannotBeMadeFailsTheRun) {
    const QString task = NewTask();
    ASSERT_TRUE(HoldsPhotograph99(task));
    const QString medium = MediumOfPhotograph5();
    ComponentFactory::Unregister(QStringLiteral("DvXMLD2.CImportXMLPHOTO_03"));
    EXPECT_FALSE(Run(medium, task, 0));
    DvXMLD2::RegisterLibrary();
    ASSERT_EQ(Log().size(), 1);
    EXPECT_TRUE(Log()[0].startsWith(QStringLiteral("写真属性情報ファイル 'PHOTO.XML' を読み込めませんでした。 (")))
        << Log()[0].toStdString();
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID FROM tPicInfo")),
              QStringList{QStringLiteral("99")});
}

TEST_F(XmlImport, AFailedNewTaskLeavesNothing) {
    DvTest::WriteFile(QStringLiteral("broken/PHOTO.XML"), "<photodata>");
    const QString made = DvTest::TempDir() + QStringLiteral("/fresh/task");
    EXPECT_FALSE(Run(DvTest::TempDir() + QStringLiteral("/broken"), made, 2));
    EXPECT_FALSE(QFileInfo::exists(made));
    // A folder the user chose empty stays, empty.
    const QString chosen = DvTest::TempDir() + QStringLiteral("/chosen");
    QDir().mkpath(chosen);
    EXPECT_FALSE(Run(DvTest::TempDir() + QStringLiteral("/broken"), chosen, 2));
    EXPECT_TRUE(QFileInfo(chosen).isDir());
    EXPECT_TRUE(QDir(chosen).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// A new task whose mark of an unfinished import cannot be removed fails with the reason and leaves
// nothing of the run's but that mark, which shows the folder as the unfinished task it is, instead of
// a finished task that looks unfinished.
TEST_F(XmlImport, ANewTaskWhoseMarkCannotBeRemovedFailsWithTheReason) {
    const QString medium = MediumOfPhotograph5();
    DvTest::WriteFile(QStringLiteral("medium/PIC/a.jpg"), "x");
    const QString made = DvTest::TempDir() + QStringLiteral("/fresh/task");
    {
        const DvTest::FileStepFault fault(
            [](const QString& step, const QString& path) {
                return step == "unlink" && QFileInfo(path).fileName() == DvD20::ImportJournal::IncompleteMarkerName();
            },
            EACCES);
        EXPECT_FALSE(Run(medium, made, 2));
    }
    ASSERT_FALSE(Log().isEmpty());
    EXPECT_TRUE(Log().last().endsWith(QStringLiteral(" (") + FileSteps::SystemReason(EACCES) + QLatin1Char(')')))
        << Log().last().toStdString();
    EXPECT_EQ(QDir(made).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{DvD20::ImportJournal::IncompleteMarkerName()});
}

TEST_F(XmlImport, AddKeepsWhatTheTaskHas) {
    const QString task = NewTask();
    Rows(task + QStringLiteral("/photo.dt"),
         QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo) VALUES (10, '10') RETURNING 1"));
    const QString medium =
        WriteXml(QStringLiteral("medium"), Photo(1, QStringLiteral("a.jpg"), 1), QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("medium/PIC/a.jpg"), "x");
    ASSERT_TRUE(Run(medium, task, 1));
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID FROM tPicInfo ORDER BY 1")),
              (QStringList{QStringLiteral("10"), QStringLiteral("11")}));
    EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/PHOTO/PIC/P0000011.jpg")));
}

TEST_F(XmlImport, NewTaskGetsItsFoldersAndAWorkRecord) {
    const QString body = QString::fromUtf8(
        "<工事情報><工事件名等><工事名称>新工事</工事名称><工期開始日>2006-04-01</工期開始日></工事件名等></工事情報>"
        "<写真情報><写真ファイル情報><シリアル番号>1</シリアル番号><写真ファイル名>a.jpg</写真ファイル名>"
        "</写真ファイル情報></写真情報>");
    const QString medium = WriteXml(QStringLiteral("medium"), body, QStringLiteral("02"));
    DvTest::WriteFile(QStringLiteral("medium/PIC/a.jpg"), "a");
    const QString first = DvTest::TempDir() + QStringLiteral("/new1/deep");
    ASSERT_TRUE(Run(medium, first, 2, false));
    EXPECT_TRUE(QFileInfo(first + QStringLiteral("/SURVEY/YOUCHI/OTHRS")).isDir());
    EXPECT_TRUE(QFileInfo(first + QStringLiteral("/BORING/TEST/ORG")).isDir());
    EXPECT_EQ(Rows(first + QStringLiteral("/design.dt"), QStringLiteral("SELECT ID, GyomuName FROM tGYOMU")),
              QStringList{QStringLiteral("1|（工事名称なし）")});

    const QString second = DvTest::TempDir() + QStringLiteral("/new2");
    ASSERT_TRUE(Run(medium, second, 2, true));
    EXPECT_EQ(
        Rows(second + QStringLiteral("/design.dt"), QStringLiteral("SELECT ID, GyomuName, GyomuBegin FROM tGYOMU")),
        QStringList{QString::fromUtf8("1|新工事|20060401")});
}

TEST_F(XmlImport, MediaCopiedToDiskAreFoundWithoutAPrompt) {
    CImportPHOTOXML::SetDriveTypeProbe([](const QString&) { return 2; });
    AppCheck::SetReplaceDiskProvider([this](const AppCheck::ReplaceDiskRequest& r) {
        prompts << r;
        return AppCheck::ReplaceDiskAnswer{AppCheck::ReplaceDiskAnswer::Ignore, r.Path};
    });
    const QString task = NewTask();
    const QString medium =
        WriteXml(QStringLiteral("E/DISK1/PHOTO"),
                 Photo(1, QStringLiteral("a.jpg"), 1) + Photo(2, QStringLiteral("b.jpg"), 2), QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("E/DISK1/PHOTO/PIC/a.jpg"), "a");
    DvTest::WriteFile(QStringLiteral("E/DISK2/PHOTO/PIC/b.jpg"), "b");
    ASSERT_TRUE(Run(medium, task, 1));
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/PHOTO/PIC/P0000001.jpg")));
    EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/PHOTO/PIC/P0000002.jpg")));
}

// A medium copied to disk whose sibling DISK2/PHOTO leads into the task's own photo folder: that
// folder is not taken for disc 2 (an add would copy the task's own pictures in again); the disc is
// asked for instead. (Before, it was read without a word.)
TEST_F(XmlImport, ADiskSiblingThatLeadsIntoTheTaskIsNoMedium) {
    CImportPHOTOXML::SetDriveTypeProbe([](const QString&) { return 2; });
    AppCheck::SetReplaceDiskProvider([this](const AppCheck::ReplaceDiskRequest& r) {
        prompts << r;
        return AppCheck::ReplaceDiskAnswer{AppCheck::ReplaceDiskAnswer::Ignore, r.Path};
    });
    const QString task = NewTask();
    DvTest::WriteFile(QStringLiteral("task/PHOTO/PIC/own.JPG"), "the task's");
    const QString medium =
        WriteXml(QStringLiteral("E/DISK1/PHOTO"),
                 Photo(1, QStringLiteral("a.jpg"), 1) + Photo(2, QStringLiteral("own.JPG"), 2), QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("E/DISK1/PHOTO/PIC/a.jpg"), "a");
    QDir().mkpath(DvTest::TempDir() + QStringLiteral("/E/DISK2"));
    ASSERT_TRUE(QFile::link(task + QStringLiteral("/PHOTO"), DvTest::TempDir() + QStringLiteral("/E/DISK2/PHOTO")));
    ASSERT_TRUE(Run(medium, task, 1)) << Log().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompts.size(), 1);
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo")),
              QStringList{QStringLiteral("1|P0000001.jpg")});
    EXPECT_EQ(QDir(task + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files).count(), 2);
}

TEST_F(XmlImport, MissingMediumIsAskedForAndCanBeSkipped) {
    AppCheck::SetReplaceDiskProvider([this](const AppCheck::ReplaceDiskRequest& r) {
        prompts << r;
        return AppCheck::ReplaceDiskAnswer{AppCheck::ReplaceDiskAnswer::Ignore, r.Path};
    });
    const QString task = NewTask();
    const QString medium = WriteXml(QStringLiteral("m"),
                                    Photo(4, QStringLiteral("../../x.jpg"), 1) + Photo(1, QStringLiteral("a.jpg"), 1) +
                                        Photo(2, QStringLiteral("b.jpg"), 2) + Photo(3, QStringLiteral("c.jpg"), 4),
                                    QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("m/PIC/a.jpg"), "a");
    DvTest::WriteFile(QStringLiteral("m/PIC/c.jpg"), "c");
    QStringList asked;
    DvXMLD2::frmConfirm::SetHeadlessAnswerer([&](const QString& message, qint32) {
        asked << message;
        return 1;  // 無視(&I)
    });
    ASSERT_TRUE(Run(medium, task, 1));
    EXPECT_EQ(asked,
              QStringList{QStringLiteral("ファイル 'm/PIC/../../x.jpg' は提出データの外を指すため、読み込めません。")});
    // A hostile first name of medium 1 does not make the run ask for it. (The rows are numbered in
    // the file's order: the hostile one is 1.)
    ASSERT_EQ(prompts.size(), 1) << "medium 3 carries no file and is never asked for";
    EXPECT_EQ(prompts[0].Message, QStringLiteral("'2 枚目' のディスクを挿入し [続行] をクリックしてください。\r\n"
                                                 "読み込み元が異なる場合は場所を指定してください。"));
    EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/PHOTO/PIC/P0000002.jpg")));
    EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/PHOTO/PIC/P0000004.jpg")))
        << "medium 4 after a skipped medium 2";
    // The photographs whose pictures did not arrive are not stored, each named.
    EXPECT_EQ(
        Log(),
        (QStringList{QStringLiteral("ファイル 'm/PIC/../../x.jpg' は提出データの外を指すため、コピーしませんでした。"),
                     QStringLiteral("ファイル 'm/PIC/b.jpg' は見つかりませんでした。"),
                     QStringLiteral("写真 (シリアル番号 1) は、写真ファイル m/PIC/../../x.jpg を読み込めなかったため、"
                                    "登録しませんでした。"),
                     QStringLiteral("写真 (シリアル番号 3) は、写真ファイル m/PIC/b.jpg を読み込めなかったため、"
                                    "登録しませんでした。")}));
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo")),
              (QStringList{QStringLiteral("2|P0000002.jpg"), QStringLiteral("4|P0000004.jpg")}));
}

// A PHOTO.XML that gives its photographs no medium number brings them in with their pictures and
// drawings from the medium the run was given (the folder of the file), in every mode, asking for no
// disc. (Before, no picture was looked for and every such photograph was left out: a replace
// emptied the task.)
TEST_F(XmlImport, PhotographsWithoutAMediumNumberComeFromTheMediumInHand) {
    AppCheck::SetReplaceDiskProvider([this](const AppCheck::ReplaceDiskRequest& r) {
        prompts << r;
        return AppCheck::ReplaceDiskAnswer{AppCheck::ReplaceDiskAnswer::Ignore, r.Path};
    });
    QStringList asked;
    DvXMLD2::frmConfirm::SetHeadlessAnswerer([&](const QString& message, qint32) {
        asked << message;
        return 1;  // 無視(&I)
    });
    const QString withDrawing = QStringLiteral(
        "<写真情報><写真ファイル情報><シリアル番号>2</シリアル番号><写真ファイル名>b.jpg</写真ファイル名>"
        "</写真ファイル情報><撮影工種区分><写真-大分類>工事</写真-大分類></撮影工種区分><付加情報>"
        "<参考図ファイル名>d.pdf</参考図ファイル名><参考図タイトル>図</参考図タイトル></付加情報></写真情報>");
    const QString medium =
        WriteXml(QStringLiteral("m"), Photo(1, QStringLiteral("a.jpg"), kNoMedium) + withDrawing, QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("m/PIC/a.jpg"), "a");
    DvTest::WriteFile(QStringLiteral("m/PIC/b.jpg"), "b");
    DvTest::WriteFile(QStringLiteral("m/DRA/d.pdf"), "d");
    const struct {
        const char* what;
        int mode;
        QString task;
        int first;  // the first photograph's id
        QStringList rows;
    } cases[] = {
        {"a replace",
         0,
         TaskWithAPhotograph(QStringLiteral("replaced")),
         1,
         {QStringLiteral("1|P0000001.jpg"), QStringLiteral("2|P0000002.jpg")}},
        {"an add",
         1,
         TaskWithAPhotograph(QStringLiteral("added")),
         10,
         {QStringLiteral("9|P0000009.JPG"), QStringLiteral("10|P0000010.jpg"), QStringLiteral("11|P0000011.jpg")}},
        {"a new task",
         2,
         DvTest::TempDir() + QStringLiteral("/new"),
         1,
         {QStringLiteral("1|P0000001.jpg"), QStringLiteral("2|P0000002.jpg")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Run(medium, c.task, c.mode)) << Log().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(Log().isEmpty()) << Log().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Rows(c.task + QStringLiteral("/photo.dt"),
                       QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo ORDER BY 1")),
                  c.rows);
        EXPECT_EQ(Rows(c.task + QStringLiteral("/photo.dt"),
                       QStringLiteral("SELECT PicInfoID, DraFileName FROM tPicInfoDra")),
                  QStringList{QStringLiteral("%1|D0000001.pdf").arg(c.first + 1)});
        const QString pic = c.task + QStringLiteral("/PHOTO/PIC/P%1.jpg");
        EXPECT_EQ(FileBytes(pic.arg(c.first, 7, 10, QLatin1Char('0'))), QByteArray("a"));
        EXPECT_EQ(FileBytes(pic.arg(c.first + 1, 7, 10, QLatin1Char('0'))), QByteArray("b"));
        EXPECT_EQ(FileBytes(c.task + QStringLiteral("/PHOTO/DRA/D0000001.pdf")), QByteArray("d"));
    }
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_TRUE(asked.isEmpty());
}

// A picture missing beside a photograph without a medium number is asked about as any missing file
// is: 無視 names it as not found and leaves its photograph out, the rest stored; 中止 (then Yes) ends
// a replace with the task as it was.
TEST_F(XmlImport, AMissingPictureOfAPhotographWithoutAMediumNumberIsAskedAbout) {
    const QString medium =
        WriteXml(QStringLiteral("m"),
                 Photo(1, QStringLiteral("a.jpg"), kNoMedium) + Photo(2, QStringLiteral("b.jpg"), kNoMedium),
                 QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("m/PIC/a.jpg"), "a");
    QStringList asked;
    DvXMLD2::frmConfirm::SetHeadlessAnswerer([&](const QString& message, qint32) {
        asked << message;
        return 1;  // 無視(&I)
    });
    const QString task = NewTask();
    ASSERT_TRUE(Run(medium, task, 1)) << Log().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(asked, QStringList{QStringLiteral("ファイル 'm/PIC/b.jpg' が見つかりません。")});
    EXPECT_EQ(Log(),
              (QStringList{QStringLiteral("ファイル m/PIC/b.jpg は見つかりませんでした。"),
                           QStringLiteral("写真 (シリアル番号 2) は、写真ファイル m/PIC/b.jpg を読み込めなかったため、"
                                          "登録しませんでした。")}));
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo")),
              QStringList{QStringLiteral("1|P0000001.jpg")});

    const QString kept = TaskWithAPhotograph(QStringLiteral("kept"));
    const QStringList rows = Dump(kept + QStringLiteral("/photo.dt"));
    const QStringList files = DvTest::Snapshot(kept);
    DvXMLD2::frmConfirm::SetHeadlessAnswerer([](const QString&, qint32) { return 3; });  // 中止(&A)
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    EXPECT_FALSE(Run(medium, kept, 0));
    EXPECT_TRUE(owner.canceled);
    EXPECT_EQ(Dump(kept + QStringLiteral("/photo.dt")), rows);
    EXPECT_EQ(DvTest::Snapshot(kept), files);
    EXPECT_EQ(FileBytes(kept + QStringLiteral("/PHOTO/PIC/P0000009.JPG")), QByteArray("old picture"));
}

// The photographs and drawings that did not arrive are dropped however many the file holds: past a
// thousand, each named once, in the order of the photographs, and only those.
TEST_F(XmlImport, WhatDidNotArriveIsDroppedPastAThousandPhotographs) {
    const auto drawing = [](int serial) {
        return QStringLiteral(
                   "<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>p%1.jpg</写真ファイル名>"
                   "<メディア番号>1</メディア番号></写真ファイル情報><撮影工種区分><写真-大分類>工事</写真-大分類>"
                   "</撮影工種区分><付加情報><参考図ファイル名>d%1.pdf</参考図ファイル名></付加情報></写真情報>")
            .arg(serial);
    };
    QString body;
    for (int serial = 1; serial <= 1002; ++serial) {
        body += serial == 1000 || serial == 1002 ? drawing(serial)
                                                 : Photo(serial, QStringLiteral("p%1.jpg").arg(serial), 1);
        if (serial != 2 && serial != 1001)
            DvTest::WriteFile(QStringLiteral("m/PIC/p%1.jpg").arg(serial), "p");
    }
    DvTest::WriteFile(QStringLiteral("m/DRA/d1000.pdf"), "d");
    const QString medium = WriteXml(QStringLiteral("m"), body, QStringLiteral("03"));
    DvXMLD2::frmConfirm::SetHeadlessAnswerer([](const QString&, qint32) { return 0; });  // すべて無視(&Y)
    const QString task = NewTask();
    ASSERT_TRUE(Run(medium, task, 0)) << Log().join(QLatin1Char('\n')).toStdString();
    const QString notRead = QStringLiteral(" を読み込めなかったため、登録しませんでした。");
    EXPECT_EQ(Log(),
              (QStringList{QStringLiteral("ファイル m/PIC/p2.jpg は見つかりませんでした。"),
                           QStringLiteral("ファイル 'm/PIC/p1001.jpg' は見つかりませんでした。"),
                           QStringLiteral("ファイル 'm/DRA/d1002.pdf' は見つかりませんでした。"),
                           QStringLiteral("写真 (シリアル番号 2) は、写真ファイル m/PIC/p2.jpg") + notRead,
                           QStringLiteral("写真 (シリアル番号 1001) は、写真ファイル m/PIC/p1001.jpg") + notRead,
                           QStringLiteral("写真 (シリアル番号 1002) の参考図は、ファイル m/DRA/d1002.pdf") + notRead}));
    EXPECT_EQ(Scalar(task + QStringLiteral("/photo.dt"),
                     QStringLiteral("SELECT COUNT(*) FROM tPicInfo WHERE PicInfoID NOT IN (2, 1001)")),
              QStringLiteral("1000"));
    EXPECT_EQ(Scalar(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT COUNT(*) FROM tPicInfo")),
              QStringLiteral("1000"));
    EXPECT_EQ(
        Rows(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID, DraFileName FROM tPicInfoDra")),
        QStringList{QStringLiteral("1000|D0000001.pdf")});
}

// A medium mixing numbered photographs with unnumbered ones: on disk, divided as DISK1 and DISK2, each
// numbered picture is found by its disc and each unnumbered one on the medium the run was given,
// with no prompt; from a removable disc whose second disc is passed over, the unnumbered ones are
// still brought in.
TEST_F(XmlImport, AMediumMixingNumberedAndUnnumberedPhotographs) {
    AppCheck::SetReplaceDiskProvider([this](const AppCheck::ReplaceDiskRequest& r) {
        prompts << r;
        return AppCheck::ReplaceDiskAnswer{AppCheck::ReplaceDiskAnswer::Ignore, r.Path};
    });
    DvXMLD2::frmConfirm::SetHeadlessAnswerer([](const QString&, qint32) { return 1; });
    const QString medium = WriteXml(QStringLiteral("E/DISK1/PHOTO"),
                                    Photo(1, QStringLiteral("a.jpg"), 1) + Photo(2, QStringLiteral("b.jpg"), 2) +
                                        Photo(3, QStringLiteral("c.jpg"), kNoMedium),
                                    QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("E/DISK1/PHOTO/PIC/a.jpg"), "a");
    DvTest::WriteFile(QStringLiteral("E/DISK1/PHOTO/PIC/c.jpg"), "c");
    DvTest::WriteFile(QStringLiteral("E/DISK2/PHOTO/PIC/b.jpg"), "b");
    const struct {
        const char* what;
        int driveType;
        int prompts;
        QStringList rows;
    } cases[] = {
        {"on disk",
         2,
         0,
         {QStringLiteral("1|P0000001.jpg"), QStringLiteral("2|P0000002.jpg"), QStringLiteral("3|P0000003.jpg")}},
        {"a removable disc", 1, 1, {QStringLiteral("1|P0000001.jpg"), QStringLiteral("3|P0000003.jpg")}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CImportPHOTOXML::SetDriveTypeProbe([&c](const QString&) { return c.driveType; });
        prompts.clear();
        const QString task = NewTask(QStringLiteral("task%1").arg(++n));
        ASSERT_TRUE(Run(medium, task, 1)) << Log().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(prompts.size(), c.prompts);
        EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"),
                       QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo ORDER BY 1")),
                  c.rows);
        EXPECT_EQ(FileBytes(task + QStringLiteral("/PHOTO/PIC/P0000003.jpg")), QByteArray("c"));
    }
}

// A folder given in the disc prompt that leads into the task's photo folder is refused with a box
// naming both, and the disc is asked for again: an add would copy the task's own pictures in again, a
// replace read the folder it swaps away. (Before, the folder was read.)
TEST_F(XmlImport, AFolderGivenInTheDiscPromptThatLeadsIntoTheTaskIsRefused) {
    const QString task = NewTask();
    DvTest::WriteFile(QStringLiteral("task/PHOTO/PIC/own.JPG"), "the task's");
    const QString medium =
        WriteXml(QStringLiteral("m"), Photo(1, QStringLiteral("a.jpg"), 1) + Photo(2, QStringLiteral("own.JPG"), 2),
                 QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("m/PIC/a.jpg"), "a");
    QList<AppCheck::ReplaceDiskAnswer> answers = {{AppCheck::ReplaceDiskAnswer::Resume, task},
                                                  {AppCheck::ReplaceDiskAnswer::Ignore, task}};
    AppCheck::SetReplaceDiskProvider([&](const AppCheck::ReplaceDiskRequest& r) {
        prompts << r;
        return answers.takeFirst();
    });
    MsgBox::ClearLog();
    ASSERT_TRUE(Run(medium, task, 1)) << Log().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompts.size(), 2);
    EXPECT_EQ(DvTest::ShownMessages(),
              QStringList{QStringLiteral("読み込み元の '") + task + QStringLiteral("/PHOTO' は保存先の '") + task +
                          QStringLiteral("/PHOTO' の中にあるため、読み込めません。読み込み元を保存先の外に移してから"
                                         "読み込んでください。")});
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo")),
              QStringList{QStringLiteral("1|P0000001.jpg")});
    EXPECT_EQ(QDir(task + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files).count(), 2);
    EXPECT_EQ(FileBytes(task + QStringLiteral("/PHOTO/PIC/own.JPG")), QByteArray("the task's"));
}

// A name that leaves the medium by its text alone (a root, a drive) costs its photograph's file: it
// is never looked for, so never taken for another disc, and every other photograph of the disc is
// copied.
TEST_F(XmlImport, AnAbsoluteNameCostsItsPhotographAlone) {
    AppCheck::SetReplaceDiskProvider([this](const AppCheck::ReplaceDiskRequest& r) {
        prompts << r;
        return AppCheck::ReplaceDiskAnswer{AppCheck::ReplaceDiskAnswer::Ignore, r.Path};
    });
    const QString task = NewTask();
    const QString outside = DvTest::WriteFile(QStringLiteral("elsewhere/x.jpg"), "outside");
    const QString medium = WriteXml(QStringLiteral("m"),
                                    Photo(1, outside, 1) + Photo(2, QStringLiteral("P0000002.JPG"), 1) +
                                        Photo(3, QStringLiteral("C:\\x.jpg"), 1),
                                    QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("m/PIC/P0000002.JPG"), "good");
    QStringList asked;
    DvXMLD2::frmConfirm::SetHeadlessAnswerer([&](const QString& message, qint32) {
        asked << message;
        return 1;  // 無視(&I)
    });
    ASSERT_TRUE(Run(medium, task, 0)) << Log().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(prompts.isEmpty()) << "no disc asked for";
    asked.sort();
    EXPECT_EQ(asked,
              (QStringList{QStringLiteral("ファイル 'm/PIC/") + outside +
                               QStringLiteral("' は提出データの外を指すため、読み込めません。"),
                           QStringLiteral("ファイル 'm/PIC/C:\\x.jpg' は提出データの外を指すため、読み込めません。")}));
    QFile copied(task + QStringLiteral("/PHOTO/PIC/P0000002.JPG"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("good"));
    EXPECT_EQ(QDir(task + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files),
              QStringList{QStringLiteral("P0000002.JPG")});
    const QString notStored = QStringLiteral(" を読み込めなかったため、登録しませんでした。");
    EXPECT_EQ(
        Log(),
        (QStringList{QStringLiteral("ファイル 'm/PIC/") + outside +
                         QStringLiteral("' は提出データの外を指すため、コピーしませんでした。"),
                     QStringLiteral("ファイル 'm/PIC/C:\\x.jpg' は提出データの外を指すため、コピーしませんでした。"),
                     QStringLiteral("写真 (シリアル番号 1) は、写真ファイル m/PIC/") + outside + notStored,
                     QStringLiteral("写真 (シリアル番号 3) は、写真ファイル m/PIC/C:\\x.jpg") + notStored}));
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo")),
              QStringList{QStringLiteral("2|P0000002.JPG")})
        << "no photograph stands without its picture";
}

// A picture that is a link out of the medium is asked about as a missing one is, before anything of
// the task changes: 中止 then Yes ends a replace or an add with every file of the task as it was (a new
// task leaves no folder); 無視 stores the rest and names the photograph with why. (Before, nothing was
// asked: the photograph was left out and the run went on.)
TEST_F(XmlImport, APictureThatLeadsOutOfTheMediumIsAskedAbout) {
    const QString task = TaskWithAPhotograph();
    const QStringList filesBefore = Files(task);  // (its databases byte for byte among them)
    const QString medium =
        WriteXml(QStringLiteral("m"), Photo(1, QStringLiteral("a.jpg"), 1) + Photo(2, QStringLiteral("b.jpg"), 1),
                 QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("m/PIC/b.jpg"), "b");
    ASSERT_TRUE(
        QFile::link(DvTest::WriteFile(QStringLiteral("mine/a.jpg"), "mine"), medium + QStringLiteral("/PIC/a.jpg")));
    QStringList asked;
    qint32 answer = 3;  // 中止(&A)
    DvXMLD2::frmConfirm::SetHeadlessAnswerer([&](const QString& message, qint32) {
        asked << message;
        return answer;
    });
    const QStringList question = {
        QStringLiteral("ファイル 'm/PIC/a.jpg' は提出データの外を指すため、読み込めません。")};
    const QString fresh = DvTest::TempDir() + QStringLiteral("/fresh");
    for (const auto& [readType, folder] : {std::pair{0, task}, std::pair{1, task}, std::pair{2, fresh}}) {
        SCOPED_TRACE(readType);
        owner = FakeOwner();
        asked.clear();
        DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
        EXPECT_FALSE(Run(medium, folder, readType));
        EXPECT_EQ(asked, question) << Log().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Files(task), filesBefore);
        EXPECT_FALSE(QFileInfo::exists(fresh)) << "no new task's folder";
    }
    owner = FakeOwner();
    asked.clear();
    answer = 1;  // 無視(&I)
    ASSERT_TRUE(Run(medium, task, 0)) << Log().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(asked, question);
    EXPECT_EQ(Log(),
              (QStringList{QStringLiteral("ファイル 'm/PIC/a.jpg' は提出データの外を指すため、コピーしませんでした。"),
                           QStringLiteral("写真 (シリアル番号 1) は、写真ファイル m/PIC/a.jpg を読み込めなかったため、"
                                          "登録しませんでした。")}));
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo")),
              QStringList{QStringLiteral("2|P0000002.jpg")});
    EXPECT_EQ(FileBytes(task + QStringLiteral("/PHOTO/PIC/P0000002.jpg")), QByteArray("b"));
}

TEST_F(XmlImport, FileProblemsAnsweredInTheConfirmDialog) {
    const QString task = NewTask();
    const QString medium = WriteXml(QStringLiteral("m"),
                                    Photo(1, QStringLiteral("a.jpg"), 1) + Photo(2, QStringLiteral("b.jpg"), 1) +
                                        Photo(3, QStringLiteral("c.jpg"), 1),
                                    QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("m/PIC/a.jpg"), "a");
    QStringList asked;
    DvXMLD2::frmConfirm::SetHeadlessAnswerer([&](const QString& message, qint32) {
        asked << message;
        return 0;  // すべて無視(&Y)
    });
    ASSERT_TRUE(Run(medium, task, 1));
    // Named by their path below the photo folder's name, not by where the medium was read from.
    EXPECT_EQ(asked, QStringList{QStringLiteral("ファイル 'm/PIC/b.jpg' が見つかりません。")});
    EXPECT_EQ(Log(),
              (QStringList{QStringLiteral("ファイル m/PIC/b.jpg は見つかりませんでした。"),
                           QStringLiteral("ファイル 'm/PIC/c.jpg' は見つかりませんでした。"),
                           QStringLiteral("写真 (シリアル番号 2) は、写真ファイル m/PIC/b.jpg を読み込めなかったため、"
                                          "登録しませんでした。"),
                           QStringLiteral("写真 (シリアル番号 3) は、写真ファイル m/PIC/c.jpg を読み込めなかったため、"
                                          "登録しませんでした。")}));
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID FROM tPicInfo")),
              QStringList{QStringLiteral("1")});

    // 中止(&A), then Yes to the abort question: the run ends, rolled back, the owner told.
    const QString task2 = NewTask(QStringLiteral("task2"));
    DvXMLD2::frmConfirm::SetHeadlessAnswerer([](const QString&, qint32) { return 3; });
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    EXPECT_FALSE(Run(medium, task2, 1));
    EXPECT_TRUE(owner.canceled);
    EXPECT_EQ(owner.log, QStringLiteral("ユーザーにより提出データの読み込みが中断されました。"));
    EXPECT_EQ(Scalar(task2 + QStringLiteral("/photo.dt"), QStringLiteral("SELECT COUNT(*) FROM tPicInfo")),
              QStringLiteral("0"));
}

TEST_F(XmlImport, CancelAtNinetyOrAHundredRollsBack) {
    const QString medium = WriteXml(QStringLiteral("m"), Photo(1, QStringLiteral("a.jpg"), 0), QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("m/PIC/a.jpg"), "a");
    for (double at : {90.0, 100.0}) {
        const QString task = NewTask(QStringLiteral("t%1").arg(at));
        owner = FakeOwner();
        owner.cancelAt = at;
        EXPECT_FALSE(Run(medium, task, 1)) << at;
        EXPECT_EQ(owner.questions, 1);
        EXPECT_EQ(Scalar(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT COUNT(*) FROM tPicInfo")),
                  QStringLiteral("0"));
    }
    // Without PHOTO.XML: logged, nothing written.
    const QString task = NewTask(QStringLiteral("none"));
    owner = FakeOwner();
    EXPECT_FALSE(Run(DvTest::TempDir(), task, 1));
    EXPECT_EQ(Log(), QStringList{QStringLiteral(
                         "写真属性情報ファイル 'PHOTO.XML' は見つかりませんでした。読み込みを中止しました。")});
}

// A medium that lies where the run writes is refused before anything is touched: a delivery's photo
// folder imported into a new task made right above it (its planned copies are its own pictures), or
// into the task whose photo folder holds it, as an add or a replace, also through a link to that
// folder. A new task's folder that holds the user's files is refused by the run itself, not only by
// the wizard's page.
TEST_F(XmlImport, ARunThatWouldWriteOverItsSourceOrTheUsersFilesIsRefused) {
    const QString body = Photo(1, QStringLiteral("P0000001.JPG"), 1) + Photo(2, QStringLiteral("P0000002.JPG"), 1) +
                         Photo(3, QStringLiteral("P0000003.JPG"), 1);
    const QString x = DvTest::TempDir() + QStringLiteral("/X");
    WriteXml(QStringLiteral("X/PHOTO"), body, QStringLiteral("03"));
    const QString task = NewTask();
    WriteXml(QStringLiteral("task/PHOTO"), body, QStringLiteral("03"));
    for (int i = 1; i <= 3; ++i) {
        const QByteArray picture = "picture " + QByteArray::number(i);
        DvTest::WriteFile(QStringLiteral("X/PHOTO/PIC/P000000%1.JPG").arg(i), picture);
        DvTest::WriteFile(QStringLiteral("task/PHOTO/PIC/P000000%1.JPG").arg(i), picture);
    }
    const QString linked = DvTest::TempDir() + QStringLiteral("/linked");
    ASSERT_TRUE(QFile::link(task + QStringLiteral("/PHOTO"), linked));
    // The user's picture and notes in the folder of a new task.
    const QString users = DvTest::TempDir() + QStringLiteral("/users");
    DvTest::WriteFile(QStringLiteral("users/PHOTO/PIC/P0000001.JPG"), "mine");
    DvTest::WriteFile(QStringLiteral("users/notes/keep.txt"), "mine");
    const QString medium =
        WriteXml(QStringLiteral("medium"), Photo(1, QStringLiteral("a.JPG"), 1), QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("medium/PIC/a.JPG"), "medium's");

    // (Answered, so that a run that asks about a copy ends.)
    DvXMLD2::frmConfirm::SetHeadlessAnswerer([](const QString&, qint32) { return 0; });
    const QString within = QStringLiteral("' の中にあるため、読み込めません。");
    const struct {
        const char* what;
        QString medium;
        QString target;
        int mode;
        QString refusal;
    } cases[] = {
        {"a new task above its medium", x + QStringLiteral("/PHOTO"), x, 2,
         QStringLiteral("読み込み元の '") + x + QStringLiteral("/PHOTO' は保存先の '") + x + within},
        {"an add from the task's photo folder", task + QStringLiteral("/PHOTO"), task, 1,
         QStringLiteral("読み込み元の '") + task + QStringLiteral("/PHOTO' は保存先の '") + task +
             QStringLiteral("/PHOTO") + within},
        {"a replace from it", task + QStringLiteral("/PHOTO"), task, 0,
         QStringLiteral("読み込み元の '") + task + QStringLiteral("/PHOTO' は保存先の '") + task +
             QStringLiteral("/PHOTO") + within},
        {"an add through a link to it", linked, task, 1,
         QStringLiteral("読み込み元の '") + linked + QStringLiteral("' は保存先の '") + task +
             QStringLiteral("/PHOTO") + within},
        {"a new task in a folder of the user's", medium, users, 2,
         users + QStringLiteral(" にはフォルダが存在しています。空のフォルダを選択してください。\r\n(PHOTO/, notes/)")},
    };
    const QStringList before = DvTest::Snapshot(DvTest::TempDir());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Run(c.medium, c.target, c.mode));
        ASSERT_EQ(Log().size(), 1);
        EXPECT_TRUE(Log()[0].startsWith(c.refusal)) << Log()[0].toStdString();
        EXPECT_EQ(DvTest::Snapshot(DvTest::TempDir()), before) << "nothing touched";
    }
    QFile picture(x + QStringLiteral("/PHOTO/PIC/P0000002.JPG"));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_EQ(picture.readAll(), QByteArray("picture 2"));

    // A medium elsewhere in the task folder is no part of what the run writes.
    const QString other = NewTask(QStringLiteral("other"));
    DvTest::CopyFolder(medium, other + QStringLiteral("/incoming/PHOTO"));
    EXPECT_TRUE(Run(other + QStringLiteral("/incoming/PHOTO"), other, 1)) << Log().join(' ').toStdString();
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/PHOTO/PIC/P0000001.JPG")));
}

// An add writes no file over another: a photograph's name the task's PHOTO/PIC holds already (the
// user's file, or the copy a killed add left, which no row names) is passed over for the next free
// number, and that file stays as it was. A run the user cancels takes away what it made and nothing else.
TEST_F(XmlImport, AnAddRemovesOnlyWhatItMadeWhenItEnds) {
    const QString medium = WriteXml(QStringLiteral("m"),
                                    Photo(1, QStringLiteral("a.jpg"), 1) + Photo(2, QStringLiteral("b.jpg"), 1) +
                                        Photo(3, QStringLiteral("c.jpg"), 1),
                                    QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("m/PIC/a.jpg"), "a");
    DvTest::WriteFile(QStringLiteral("m/PIC/b.jpg"), "b");
    const QString task = NewTask();
    DvTest::WriteFile(QStringLiteral("task/PHOTO/PIC/P0000002.jpg"), "mine");
    DvXMLD2::frmConfirm::SetHeadlessAnswerer([](const QString&, qint32) { return 0; });  // c.jpg: ignore all
    EXPECT_TRUE(Run(medium, task, 1)) << Log().join(' ').toStdString();
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo")),
              (QStringList{QStringLiteral("1|P0000001.jpg"), QStringLiteral("2|P0000003.jpg")}))
        << "c.jpg, passed over, names no photograph";
    EXPECT_EQ(
        QDir(task + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files),
        (QStringList{QStringLiteral("P0000001.jpg"), QStringLiteral("P0000002.jpg"), QStringLiteral("P0000003.jpg")}));
    QFile mine(task + QStringLiteral("/PHOTO/PIC/P0000002.jpg"));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("mine"));

    // Cancelled at the missing c.jpg (中止, then Yes): the copies of a and b go.
    const QString task2 = NewTask(QStringLiteral("task2"));
    DvXMLD2::frmConfirm::SetHeadlessAnswerer([](const QString&, qint32) { return 3; });
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    EXPECT_FALSE(Run(medium, task2, 1));
    EXPECT_TRUE(owner.canceled);
    EXPECT_EQ(QDir(task2 + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files), QStringList());
}

// A copy that meets a full disc, answered 無視, costs its photograph: no row names the picture the
// task does not have, and a finding names it; the other photographs are stored. (Before, the row
// stayed, naming a file that was never copied.)
TEST_F(XmlImport, AnAddWhoseCopyFailedStoresNoPhotographWithoutItsPicture) {
    const QString medium = WriteXml(QStringLiteral("m"),
                                    Photo(1, QStringLiteral("a.jpg"), 1) + Photo(2, QStringLiteral("b.jpg"), 1) +
                                        Photo(3, QStringLiteral("c.jpg"), 1),
                                    QStringLiteral("03"));
    for (const char* name : {"a", "b", "c"})
        DvTest::WriteFile(QStringLiteral("m/PIC/%1.jpg").arg(QLatin1String(name)), name);
    const QString task = NewTask();
    QStringList asked;
    DvXMLD2::frmConfirm::SetHeadlessAnswerer([&](const QString& message, qint32) {
        asked << message;
        return 1;  // 無視(&I)
    });
    const QString failed = QStringLiteral("ファイル m/PIC/b.jpg のコピーに失敗しました。(PHOTO/PIC/P0000002.jpg: ") +
                           FileSteps::SystemReason(ENOSPC) + QLatin1Char(')');
    {
        const CopyFault full(QStringLiteral("photoimport:file:PHOTO/PIC/P0000002.jpg"), ENOSPC);
        ASSERT_TRUE(Run(medium, task, 1)) << Log().join(' ').toStdString();
    }
    EXPECT_EQ(asked, QStringList{failed});
    EXPECT_EQ(Log(), (QStringList{failed, QStringLiteral("写真 (シリアル番号 2) は、写真ファイル m/PIC/b.jpg を読み込め"
                                                         "なかったため、登録しませんでした。")}));
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo")),
              (QStringList{QStringLiteral("1|P0000001.jpg"), QStringLiteral("3|P0000003.jpg")}));
    EXPECT_EQ(QDir(task + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files),
              (QStringList{QStringLiteral("P0000001.jpg"), QStringLiteral("P0000003.jpg")}));
}

// A work database that cannot be opened is named, by its place in the task, with the engine's reason;
// a replace's photo.dt, made in the run's work folder, never by that folder.
TEST_F(XmlImport, AWorkDatabaseThatCannotBeOpenedIsNamedWithTheReason) {
    const QString medium = MediumOfPhotograph5();
    DvTest::WriteFile(QStringLiteral("medium/PIC/a.jpg"), "a");
    const QString head = QStringLiteral("作業データベースが開けません(%1)。読み込みを中止します。 (%2: ");
    const struct {
        const char* what;
        const char* spoilt;  // the task's file that is no database
        QString step;        // the copy that fails
        int mode;
        QString says;
    } cases[] = {
        {"an add into a task whose photo.dt is none", "photo.dt", QString(), 1, head.arg(2).arg("photo.dt")},
        {"a replace whose photo.dt from the template cannot be made", nullptr,
         QStringLiteral("photoimport:file:photo.dt"), 0,
         head.arg(2).arg("photo.dt") + FileSteps::SystemReason(EIO) + QLatin1Char(')')},
        {"an add into a task whose design.dt is none", "design.dt", QString(), 1, head.arg(1).arg("design.dt")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString task = NewTask(QStringLiteral("task%1").arg(++n));
        if (c.spoilt)
            DvTest::WriteFile(QStringLiteral("task%1/").arg(n) + QLatin1String(c.spoilt), "no database");
        {
            const CopyFault fault(c.step, EIO);
            EXPECT_FALSE(Run(medium, task, c.mode));
        }
        ASSERT_EQ(Log().size(), 1);
        EXPECT_TRUE(Log()[0].startsWith(c.says)) << Log()[0].toStdString();
        EXPECT_GT(Log()[0].size(), head.size() + 2) << "the reason is given";
        EXPECT_FALSE(Log()[0].contains(QStringLiteral(".dvswap"))) << Log()[0].toStdString();
    }
}
