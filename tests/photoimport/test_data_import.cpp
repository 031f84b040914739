// The photo product's data file: the check, the run per target (replace, add, new task), the folder
// merge, picture names and extensions, the work information and the applied standards of a new task,
// and one run on a writer-made Jet file.
#include "common/FileSteps.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "platform/base/MsgBox.h"
#include "platform/jet/JetFormat.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/TaskSettings.h"
#include "tests/photoimport/PhotoTestEnv.h"
#include "tests/support/JetWriter.h"
#include "tests/support/TestSupport.h"
#include "xmltools/photoimport/PhotoDataImport.h"
#include "xmltools/shared/frmConfirm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <cerrno>
#include <functional>

using namespace PhotoTest;
using DvXMLD2::PhotoDataImport;

namespace {

namespace AppCheck = DvDCD2::mdlAppCommon;

// A disc prompt's answer: 続行 with the folder typed into its box, 無視, キャンセル.
AppCheck::ReplaceDiskAnswer Prompted(AppCheck::ReplaceDiskAnswer::Choice choice, const QString& folder = QString()) {
    return {choice, folder};
}

class DataImport : public PhotoImportTest {
protected:
    // The file-confirm dialog answers from answers in order, then 無視(&I), and the disc prompt from
    // prompted, then 無視; what they asked is kept.
    void SetUp() override {
        PhotoImportTest::SetUp();
        DvXMLD2::frmConfirm::SetHeadlessAnswerer([this](const QString& message, qint32) {
            asked << message;
            return answers.isEmpty() ? 1 : answers.takeFirst();
        });
        AppCheck::SetReplaceDiskProvider([this](const AppCheck::ReplaceDiskRequest& request) {
            prompts << request.Message + QLatin1Char('|') + request.Path;
            return prompted.isEmpty() ? Prompted(AppCheck::ReplaceDiskAnswer::Ignore, request.Path)
                                      : prompted.takeFirst();
        });
    }
    // A data file (an SQLite Photo.ivg in the template's schema) with the statements run on it.
    QString DataFile(const QString& folder, const QStringList& statements) {
        const QString dir = DvTest::TempDir() + QLatin1Char('/') + folder;
        QDir().mkpath(dir + QStringLiteral("/PHOTO/PIC"));
        const QString path = dir + QStringLiteral("/Photo.ivg");
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(DvTest::ProgramDir() + QStringLiteral("/photo.tpl"), path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        for (const QString& s : statements)
            EXPECT_FALSE(Rows(path, s).value(0).startsWith(QStringLiteral("<error"))) << s.toStdString();
        return path;
    }
    bool Run(const QString& dataFile, int target, const QString& task, bool koji = false) {
        run = std::make_unique<PhotoDataImport>();
        run->SetOwner(&owner);
        run->SetDataFile(dataFile);
        run->SetTarget(target);
        run->SetCurrentKojiFile(task + QStringLiteral("/design.dt"));
        run->SetSaveTo(task);
        run->SetReadKoji(koji);
        return run->CreateTaskFromPhotoData();
    }
    QStringList LogLines() const {
        return owner.log.isEmpty() ? QStringList() : owner.log.split(QStringLiteral("\r\n"));
    }
    FakeOwner owner;
    std::unique_ptr<PhotoDataImport> run;
    QStringList asked;
    QList<qint32> answers;
    QStringList prompts;  // each prompt's message and its folder box, joined by "|"
    QList<AppCheck::ReplaceDiskAnswer> prompted;
};

QString Picture(int id, int folder, int viewNo, const QString& file, const QString& fig = QString()) {
    return QStringLiteral(
               "INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, FigFileName, PicFileTitle, "
               "FlagsXMLExport) VALUES (%1, '%1', %2, %3, '%4', '%5', 'title %1', 1)")
        .arg(id)
        .arg(folder)
        .arg(viewNo)
        .arg(file, fig);
}

QString Folder(int id, int parent, int level, const QString& name, int viewNo = 1) {
    return QStringLiteral(
               "INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) VALUES (%1, %2, %3, '%4', %5)")
        .arg(id)
        .arg(parent)
        .arg(level)
        .arg(name)
        .arg(viewNo);
}

}  // namespace

TEST_F(DataImport, CheckAcceptsOnlyTheProductsDataFile) {
    const QString good =
        DataFile(QStringLiteral("good"), {QStringLiteral("INSERT INTO tManageInfo (ID, KojiNo, KojiName, KojiBegin, "
                                                         "KojiEnd) VALUES (1, 'K1', '工事', '20230401', '20240331')")});
    PhotoDataImport::FileInfo info;
    ASSERT_TRUE(PhotoDataImport::CheckPhotoDataFile(good, QStringLiteral("t"), &info));
    EXPECT_EQ(info.values[0], QStringLiteral("K1"));
    EXPECT_EQ(info.values[1], QStringLiteral("工事"));
    EXPECT_EQ(info.values[2], QStringLiteral("2023年04月01日"));
    EXPECT_EQ(info.values[3], QStringLiteral("2024年03月31日"));

    const QString empty = DataFile(QStringLiteral("empty"), {});
    ASSERT_TRUE(PhotoDataImport::CheckPhotoDataFile(empty, QStringLiteral("t"), &info));
    EXPECT_TRUE(info.values[0].isEmpty() && info.values[1].isEmpty() && info.values[2].isEmpty());

    struct Case {
        QString path;
        QString message;  // "" none
    };
    const QString newer = DataFile(QStringLiteral("newer"), {QStringLiteral("UPDATE tSYSINFO SET minor = 1")});
    const QString wrongName = DvTest::WriteFile(QStringLiteral("x/photo.mdb"), "x");
    const QString notDb = DvTest::WriteFile(QStringLiteral("y/Photo.ivg"), "not a database");
    const Case cases[] = {
        {newer, QString()},
        {DvTest::TempDir() + QStringLiteral("/none/Photo.ivg"), QStringLiteral("ファイルが見つかりません。")},
        {wrongName, QStringLiteral("ファイルは Photo.ivg ではありません。\r\nPhoto.ivgを選択してください。")},
    };
    for (const Case& c : cases) {
        MsgBox::ClearLog();
        EXPECT_FALSE(PhotoDataImport::CheckPhotoDataFile(c.path, QStringLiteral("t"), &info)) << c.path.toStdString();
        EXPECT_EQ(MsgBox::Log().isEmpty() ? QString() : MsgBox::Log().first().Prompt, c.message);
    }
    MsgBox::ClearLog();
    EXPECT_FALSE(PhotoDataImport::CheckPhotoDataFile(notDb, QStringLiteral("t"), &info));
    EXPECT_EQ(MsgBox::Log().size(), 1) << "the shared error message";
}

TEST_F(DataImport, ReplaceWritesAConversionAndTheFilesExceptPicsAndPicm) {
    const QString task = NewTask();
    DvTest::WriteFile(QStringLiteral("task/PHOTO/PIC/OLD.JPG"), "old");
    Rows(task + QStringLiteral("/photo.dt"),
         QStringLiteral("INSERT INTO tPicInfo (PicInfoID) VALUES (77) RETURNING 1"));
    const QString data =
        DataFile(QStringLiteral("src"),
                 {Picture(3, 0, 1, QStringLiteral("P0000003.JPG")), Picture(9, -1, 1, QStringLiteral("x.JPG")),
                  QStringLiteral("CREATE TABLE tExtra (A INTEGER, B TEXT)"),
                  QStringLiteral("INSERT INTO tExtra VALUES (1, 'b')"),
                  QStringLiteral("ALTER TABLE tPicInfo ADD COLUMN Extra TEXT")});
    DvTest::WriteFile(QStringLiteral("src/PHOTO/PIC/P0000003.JPG"), "3");
    DvTest::WriteFile(QStringLiteral("src/PHOTO/PICS/small.JPG"), "s");
    DvTest::WriteFile(QStringLiteral("src/PHOTO/PICM/mid.JPG"), "m");
    DvTest::WriteFile(QStringLiteral("src/PHOTO/DRA/D0000001.PDF"), "d");

    ASSERT_TRUE(Run(data, DvXMLD2::kTargetReplace, task)) << owner.log.toStdString();
    // The data file names a picture its folder lacks: asked about, passed over (無視), that photograph
    // is not stored, and said so.
    EXPECT_TRUE(run->ErrorFlag());
    EXPECT_EQ(asked, QStringList{QStringLiteral("ファイル 'PHOTO/PIC/x.JPG' が見つかりません。")});
    EXPECT_EQ(LogLines(), (QStringList{QStringLiteral("ファイル PHOTO/PIC/x.JPG は見つかりませんでした。"),
                                       QStringLiteral("写真 9 は、写真ファイル PHOTO/PIC/x.JPG を読み込めなかったため、"
                                                      "登録しませんでした。")}));
    const QString db = task + QStringLiteral("/photo.dt");
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT PicInfoID, FolderID FROM tPicInfo ORDER BY 1")),
              QStringList{QStringLiteral("3|0")});
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT A, B FROM tExtra")), QStringList{QStringLiteral("1|b")});
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT useappname FROM tSYSINFO")),
              QStringList{QStringLiteral("Imvara")});
    EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/PHOTO/PIC/P0000003.JPG")));
    EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/PHOTO/DRA/D0000001.PDF")));
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/PHOTO/PICS")));
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/PHOTO/PICM")));
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/PHOTO/PIC/OLD.JPG")));
    EXPECT_EQ(QDir(task).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("PHOTO")});

    // A cancel during the copy leaves the task as it was.
    const QString again = NewTask(QStringLiteral("task2"));
    DvTest::WriteFile(QStringLiteral("task2/PHOTO/PIC/OLD.JPG"), "old");
    owner = FakeOwner();
    owner.cancelAt = 50;
    EXPECT_FALSE(Run(data, DvXMLD2::kTargetReplace, again));
    EXPECT_TRUE(run->ErrorFlag());
    EXPECT_TRUE(QFileInfo::exists(again + QStringLiteral("/PHOTO/PIC/OLD.JPG")));
    EXPECT_EQ(Scalar(again + QStringLiteral("/photo.dt"), QStringLiteral("SELECT COUNT(*) FROM tPicInfo")),
              QStringLiteral("0"));
}

TEST_F(DataImport, NewTaskGetsStandardsAndWorkInformation) {
    const QString data = DataFile(
        QStringLiteral("src"),
        {QStringLiteral("INSERT INTO tManageInfo (ID, KojiName, PlaceDW, Land) VALUES (1, '%1', '-1234567', 'abc')")
             .arg(QString(200, QChar(u'名'))),
         QStringLiteral("INSERT INTO tManageAddr (ID, AddrCode, Addr, vno) VALUES (7, '13', 'Tokyo', 1)"),
         QStringLiteral("INSERT INTO tManageAddr (ID, AddrCode, Addr, vno) VALUES (9, '14', 'Kanagawa', 2)"),
         QStringLiteral("DROP TABLE tManageKasenCode")});
    const QString plain = DvTest::TempDir() + QStringLiteral("/new1");
    ASSERT_TRUE(Run(data, DvXMLD2::kTargetNewTask, plain, false)) << owner.log.toStdString();
    EXPECT_TRUE(QFileInfo(plain + QStringLiteral("/SURVEY/KASEN/WORK")).isDir());
    EXPECT_EQ(Rows(plain + QStringLiteral("/design.dt"), QStringLiteral("SELECT ID, GyomuName FROM tGYOMU")),
              QStringList{QStringLiteral("1|（業務名称なし）")});
    DvD20::AppliedStandards expected;
    expected.IndexD = 4;
    expected.Photo = 9;
    expected.Drawing = 5;
    expected.Survey = 3;
    expected.Boring = 2;
    EXPECT_EQ(Rows(plain + QStringLiteral("/design.dt"),
                   QStringLiteral("SELECT ID, hex(DataSource), Comments FROM tSYSOPTION WHERE DataType = 2")),
              QStringList{QStringLiteral("2|") +
                          QString::fromLatin1(DvD20::TaskSettingsBytes::ToBytes(expected).toHex().toUpper()) +
                          QStringLiteral("|適用要領・基準(案)設定")});

    const QString koji = DvTest::TempDir() + QStringLiteral("/new2");
    ASSERT_TRUE(Run(data, DvXMLD2::kTargetNewTask, koji, true));
    const QString design = koji + QStringLiteral("/design.dt");
    EXPECT_EQ(Rows(design, QStringLiteral("SELECT length(GyomuName), PlaceDW, Land FROM tGYOMU")),
              QStringList{QStringLiteral("127|-1234567|ab")});
    EXPECT_EQ(Rows(design, QStringLiteral("SELECT ID, AddrCode, Addr, vno FROM tGYOMU_ADDR ORDER BY ID")),
              (QStringList{QStringLiteral("1|13|Tokyo|1"), QStringLiteral("2|14|Kanagawa|2")}))
        << "copied rows numbered 1, 2, ... in the order read";
    EXPECT_EQ(Scalar(design, QStringLiteral("SELECT COUNT(*) FROM tGYOMU_ROSENINFO_KASENCODE")), QStringLiteral("0"));
}

// A new task whose applied standards could not be written would open with every edition 0: the run
// fails and says so.
TEST_F(DataImport, ANewTaskWithoutItsStandardsRecordFails) {
    const QString data = DataFile(QStringLiteral("src"), {});
    // The new task's database comes from a template that refuses the record.
    const QString program =
        DvTest::UsePrivateProgramFolder({QStringLiteral("design.tpl"), QStringLiteral("photo.tpl")});
    ASSERT_FALSE(program.isEmpty());
    const QString design = program + QStringLiteral("/design.tpl");
    QFile(design).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(Rows(design, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tSYSOPTION "
                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"))
                    .isEmpty());
    const QString folder = DvTest::TempDir() + QStringLiteral("/new");
    EXPECT_FALSE(Run(data, DvXMLD2::kTargetNewTask, folder));
    DvTest::RestoreProgramFolder();
    EXPECT_TRUE(owner.log.contains(QStringLiteral("適用要領・基準を業務データに書き込めませんでした。 (")))
        << owner.log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// A new task whose mark of an unfinished import cannot be removed fails with the reason and leaves
// nothing of the run's but that mark, which shows the folder as the unfinished task it is, instead of
// a finished task that looks unfinished.
TEST_F(DataImport, ANewTaskWhoseMarkCannotBeRemovedFailsWithTheReason) {
    const QString data = DataFile(QStringLiteral("src"), {});
    const QString made = DvTest::TempDir() + QStringLiteral("/fresh/task");
    {
        const DvTest::FileStepFault fault(
            [](const QString& step, const QString& path) {
                return step == "unlink" && QFileInfo(path).fileName() == DvD20::ImportJournal::IncompleteMarkerName();
            },
            EACCES);
        EXPECT_FALSE(Run(data, DvXMLD2::kTargetNewTask, made));
    }
    ASSERT_FALSE(LogLines().isEmpty());
    EXPECT_TRUE(LogLines().last().endsWith(QStringLiteral(" (") + FileSteps::SystemReason(EACCES) + QLatin1Char(')')))
        << owner.log.toStdString();
    EXPECT_EQ(QDir(made).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{DvD20::ImportJournal::IncompleteMarkerName()});
}

TEST_F(DataImport, AddingTwiceMergesFoldersAndNamesFilesByWhatWasCopied) {
    QStringList statements = {
        Folder(1, 0, 1, QStringLiteral("A")),
        Folder(2, 1, 2, QStringLiteral("B")),
        Picture(5, 2, 1, QStringLiteral("jpgtif.JPG"), QStringLiteral("fig.JPG")),
        Picture(6, 2, 2, QStringLiteral("onlytif.JPG")),
        Picture(7, 0, 1, QStringLiteral("missing.JPG")),
        Picture(8, -1, 1, QStringLiteral("../../outside.JPG")),
        QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, DraFileName) VALUES (1, 5, 'd.TIF')"),
        QStringLiteral("INSERT INTO tPicInfoNote (ID, PicInfoID, ViewNo, Note) VALUES (1, 5, 1, 'n')"),
        QStringLiteral("INSERT INTO tManageAddr (ID, AddrCode, Addr, vno) VALUES (1, '13', 'x', 1)")};
    // Eleven levels below A: level 10 is copied, 11 with its picture is not.
    for (int level = 3; level <= 11; ++level)
        statements << Folder(level, level - 1, level, QStringLiteral("L%1").arg(level));
    statements << Picture(20, 10, 1, QStringLiteral("deep.JPG")) << Picture(21, 11, 1, QStringLiteral("deep.JPG"));
    const QString data = DataFile(QStringLiteral("src"), statements);
    DvTest::WriteFile(QStringLiteral("src/PHOTO/PIC/jpgtif.JPG"), "j");
    DvTest::WriteFile(QStringLiteral("src/PHOTO/PIC/jpgtif.TIF"), "t");
    DvTest::WriteFile(QStringLiteral("src/PHOTO/PIC/onlytif.tif"), "t");
    DvTest::WriteFile(QStringLiteral("src/PHOTO/PIC/deep.JPG"), "deep");
    DvTest::WriteFile(QStringLiteral("src/PHOTO/FIG/fig.JPG"), "f");
    DvTest::WriteFile(QStringLiteral("src/PHOTO/DRA/d.TIF"), "d");
    DvTest::WriteFile(QStringLiteral("outside.JPG"), "o");
    const QString task = NewTask();
    DvTest::WriteFile(QStringLiteral("task/PHOTO/DRA/D0000001.TIF"), "taken");

    ASSERT_TRUE(Run(data, DvXMLD2::kTargetAdd, task)) << owner.log.toStdString();
    EXPECT_TRUE(run->ErrorFlag()) << "a missing picture was logged";
    EXPECT_EQ(asked, (QStringList{QStringLiteral("ファイル 'PHOTO/PIC/missing.JPG' が見つかりません。"),
                                  QStringLiteral("ファイル 'PHOTO/PIC/../../outside.JPG' は提出データの外を指すため、"
                                                 "読み込めません。")}));
    // A photograph whose picture does not reach the task is not stored: the user passed over the
    // missing one, and the one outside the medium, which is never read.
    EXPECT_EQ(LogLines(),
              (QStringList{QStringLiteral("ファイル PHOTO/PIC/missing.JPG は見つかりませんでした。"),
                           QStringLiteral("ファイル 'PHOTO/PIC/../../outside.JPG' は提出データの外を指すため、"
                                          "読み込みませんでした。"),
                           QStringLiteral("写真 7 は、写真ファイル PHOTO/PIC/missing.JPG を読み込めなかったため、"
                                          "登録しませんでした。"),
                           QStringLiteral("写真 8 は、写真ファイル PHOTO/PIC/../../outside.JPG を読み込めなかったため、"
                                          "登録しませんでした。")}));
    const QString db = task + QStringLiteral("/photo.dt");
    EXPECT_EQ(
        Rows(db, QStringLiteral("SELECT PicInfoID, PicFileName, IFNULL(FigFileName, ''), FolderID, ViewNo, Folder1, "
                                "Folder2, PicFileTitle FROM tPicInfo ORDER BY 1")),
        (QStringList{QStringLiteral("1|P0000001.JPG|F0000001.JPG|2|1|A|B|title 5"),
                     QStringLiteral("2|P0000002.TIF||2|2|A|B|title 6"),
                     QStringLiteral("3|P0000003.JPG||10|1|A|B|title 20")}))
        << "a JPG and a TIF: both copied, the row names the JPG; a TIF alone: the TIF";
    EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/PHOTO/PIC/P0000001.TIF")));
    EXPECT_EQ(QDir(task + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files),
              (QStringList{QStringLiteral("P0000001.JPG"), QStringLiteral("P0000001.TIF"),
                           QStringLiteral("P0000002.TIF"), QStringLiteral("P0000003.JPG")}))
        << "no file of a photograph not stored";
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT Folder5 || '|' || Level FROM tPicInfo JOIN tPicInfoFolder "
                                        "ON tPicInfo.FolderID = tPicInfoFolder.FolderID WHERE PicInfoID = 3")),
              QStringLiteral("L5|10"))
        << "level 11 is left out";
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT DraFileName FROM tPicInfoDra")),
              QStringList{QStringLiteral("D0000002.TIF")})
        << "D0000001 is taken by a file of another extension";
    EXPECT_EQ(FileBytes(task + QStringLiteral("/PHOTO/DRA/D0000001.TIF")), QByteArray("taken"));
    EXPECT_TRUE(Scalar(db, QStringLiteral("SELECT Folder1RTF FROM tPicInfo WHERE PicInfoID = 1"))
                    .endsWith(QStringLiteral("\\cf1 A}")));
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM tPicInfoTable")), QStringLiteral("3"))
        << "a head for every photograph stored";

    ASSERT_TRUE(Run(data, DvXMLD2::kTargetAdd, task));
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM tPicInfo")), QStringLiteral("6"));
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM tPicInfoFolder")), QStringLiteral("10"))
        << "no folder twice";
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM tManageAddr")), QStringLiteral("2")) << "appended again";
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT ViewNo FROM tPicInfo WHERE FolderID = 2 ORDER BY ViewNo")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
}

// A name of the data file that leads out of its folder (a root, a drive, a link, or a link among the
// files of other extensions beside a picture) is asked about and, passed over, costs that file alone,
// with a finding naming it; the photograph's row stays without the name.
TEST_F(DataImport, AddCopiesNothingANameLeadsOutTo) {
    const QString outside = DvTest::WriteFile(QStringLiteral("elsewhere/secret.JPG"), "secret");
    const QString outsideTif = DvTest::WriteFile(QStringLiteral("elsewhere/secret.TIF"), "secret");
    const QString data =
        DataFile(QStringLiteral("src"),
                 {Picture(1, 0, 1, outside), Picture(2, 0, 2, QStringLiteral("a.JPG")),
                  Picture(3, 0, 3, QStringLiteral("linked.JPG")), Picture(4, 0, 4, QStringLiteral("C:\\x.JPG"))});
    const QString pic = DvTest::TempDir() + QStringLiteral("/src/PHOTO/PIC/");
    DvTest::WriteFile(QStringLiteral("src/PHOTO/PIC/a.JPG"), "a");
    ASSERT_TRUE(QFile::link(outsideTif, pic + QStringLiteral("a.TIF")));
    ASSERT_TRUE(QFile::link(outside, pic + QStringLiteral("linked.JPG")));
    const QString task = NewTask();
    ASSERT_TRUE(Run(data, DvXMLD2::kTargetAdd, task)) << owner.log.toStdString();
    const QString refused = QStringLiteral("' は提出データの外を指すため、読み込みませんでした。");
    const auto notStored = [](int id, const QString& name) {
        return QStringLiteral("写真 %1 は、写真ファイル PHOTO/PIC/%2 を読み込めなかったため、登録しませんでした。")
            .arg(id)
            .arg(name);
    };
    const QStringList names = {outside, QStringLiteral("a.TIF"), QStringLiteral("linked.JPG"),
                               QStringLiteral("C:\\x.JPG")};
    QStringList questions, findings;
    for (const QString& name : names) {
        questions << QStringLiteral("ファイル 'PHOTO/PIC/") + name +
                         QStringLiteral("' は提出データの外を指すため、読み込めません。");
        findings << QStringLiteral("ファイル 'PHOTO/PIC/") + name + refused;
    }
    EXPECT_EQ(asked, questions) << "each asked about before the task is touched";
    findings << notStored(1, outside) << notStored(3, QStringLiteral("linked.JPG"))
             << notStored(4, QStringLiteral("C:\\x.JPG"));
    EXPECT_EQ(LogLines(), findings);
    EXPECT_EQ(QDir(task + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files),
              QStringList{QStringLiteral("P0000001.JPG")});
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"),
                   QStringLiteral("SELECT PicInfoID, PicFileName, PicFileTitle FROM tPicInfo ORDER BY 1")),
              QStringList{QStringLiteral("1|P0000001.JPG|title 2")});
}

// The whole way through a Jet file made by the test writer.
TEST_F(DataImport, ReplaceFromAJetDataFile) {
    jet::RegisterJetFormat(DvTest::ProgramDir() + QStringLiteral("/dvjetread"));
    using namespace JetTest;
    Table sys{
        QStringLiteral("tSYSINFO"),
        {{QStringLiteral("major"), kLong}, {QStringLiteral("minor"), kLong}, {QStringLiteral("useappname"), kText, 50}},
        {{4, 0, QStringLiteral("Imvara")}}};
    Table manage{QStringLiteral("tManageInfo"),
                 {{QStringLiteral("ID"), kInteger}, {QStringLiteral("KojiName"), kText, 255}},
                 {{1, QStringLiteral("ジェット工事")}}};
    Table pictures{QStringLiteral("tPicInfo"),
                   {{QStringLiteral("PicInfoID"), kLong},
                    {QStringLiteral("FolderID"), kLong},
                    {QStringLiteral("PicFileName"), kText, 255},
                    {QStringLiteral("StateNote"), kMemo}},
                   {{1, 0, QStringLiteral("P0000001.JPG"), QString(9000, QChar(u'状'))}}};
    Table folders{QStringLiteral("tPicInfoFolder"),
                  {{QStringLiteral("FolderID"), kLong, 0, true}, {QStringLiteral("Namae"), kText, 255}},
                  {{12, QStringLiteral("F")}}};
    const QString dir = DvTest::TempDir() + QStringLiteral("/jet");
    QDir().mkpath(dir + QStringLiteral("/PHOTO/PIC"));
    QString error;
    ASSERT_TRUE(WriteJetFile(dir + QStringLiteral("/Photo.ivg"), {sys, manage, pictures, folders}, &error))
        << error.toStdString();
    DvTest::WriteFile(QStringLiteral("jet/PHOTO/PIC/P0000001.JPG"), "1");
    PhotoDataImport::FileInfo info;
    ASSERT_TRUE(PhotoDataImport::CheckPhotoDataFile(dir + QStringLiteral("/Photo.ivg"), QString(), &info));
    EXPECT_EQ(info.values[1], QStringLiteral("ジェット工事"));

    const QString task = NewTask();
    ASSERT_TRUE(Run(dir + QStringLiteral("/Photo.ivg"), DvXMLD2::kTargetReplace, task)) << owner.log.toStdString();
    const QString db = task + QStringLiteral("/photo.dt");
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT PicInfoID, PicFileName, length(StateNote) FROM tPicInfo")),
              QStringList{QStringLiteral("1|P0000001.JPG|9000")});
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT FolderID, Namae FROM tPicInfoFolder")),
              QStringList{QStringLiteral("12|F")});
    EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/PHOTO/PIC/P0000001.JPG")));
}

// The Jet reader runs in a process of its own: when it crashes on a damaged file, the check and the
// run fail with the shared error message, the program goes on, and the task the run was to replace
// keeps its photographs.
TEST_F(DataImport, AJetReaderThatCrashesFailsTheImportNotTheProgram) {
    const QString reader = DvTest::WriteFile(QStringLiteral("crash.sh"), "#!/bin/sh\nkill -SEGV $$\n");
    QFile::setPermissions(reader, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    jet::RegisterJetFormat(reader);
    const QString file =
        DvTest::WriteFile(QStringLiteral("crash/Photo.ivg"),
                          QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(4076, '\0'));
    MsgBox::ClearLog();
    PhotoDataImport::FileInfo info;
    EXPECT_FALSE(PhotoDataImport::CheckPhotoDataFile(file, QStringLiteral("t"), &info));
    ASSERT_EQ(MsgBox::Log().size(), 1);
    EXPECT_TRUE(MsgBox::Log().first().Prompt.contains(QStringLiteral("を認識できません。")))
        << MsgBox::Log().first().Prompt.toStdString();

    const QString task = NewTask();
    const QString db = task + QStringLiteral("/photo.dt");
    ASSERT_TRUE(Rows(db, Picture(1, 0, 1, QStringLiteral("KEEP.JPG"))).isEmpty());
    EXPECT_FALSE(Run(file, DvXMLD2::kTargetReplace, task));
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT PicFileName FROM tPicInfo")), QStringList{QStringLiteral("KEEP.JPG")});
    jet::RegisterJetFormat(DvTest::ProgramDir() + QStringLiteral("/dvjetread"));
}

// A data file the Jet reader refuses: the check's box and the run's finding say why, in words.
TEST_F(DataImport, ARefusedJetFileSaysWhy) {
    jet::RegisterJetFormat(DvTest::ProgramDir() + QStringLiteral("/dvjetread"));
    // A Jet 3 file: version 0 after the format name.
    const QString file =
        DvTest::WriteFile(QStringLiteral("jet3/Photo.ivg"),
                          QByteArray("\x00\x01\x00\x00Standard Jet DB\x00\x00", 21) + QByteArray(2048 * 3 - 21, '\0'));
    const QString reason = QStringLiteral("Jet 3 形式 (Access 97 以前) のデータベースは読み込めません。");
    MsgBox::ClearLog();
    PhotoDataImport::FileInfo info;
    EXPECT_FALSE(PhotoDataImport::CheckPhotoDataFile(file, QStringLiteral("t"), &info));
    ASSERT_EQ(MsgBox::Log().size(), 1);
    EXPECT_TRUE(MsgBox::Log().first().Prompt.contains(reason)) << MsgBox::Log().first().Prompt.toStdString();

    const QString task = NewTask();
    EXPECT_FALSE(Run(file, DvXMLD2::kTargetReplace, task));
    EXPECT_TRUE(owner.log.contains(reason)) << owner.log.toStdString();
}

// A data file whose photo folder lies where the run writes is refused before anything is touched:
// the data file of a folder imported into a new task made there, or the one beside a task's own photo
// folder added or replaced into it; so is a new task's folder that holds the user's picture. A data
// file elsewhere in the task folder is read.
TEST_F(DataImport, ARunThatWouldWriteOverItsSourceOrTheUsersFilesIsRefused) {
    const QString x = DvTest::TempDir() + QStringLiteral("/X");
    const QString inX = DataFile(QStringLiteral("X"), {Picture(1, 0, 1, QStringLiteral("P0000001.JPG"))});
    DvTest::WriteFile(QStringLiteral("X/PHOTO/PIC/P0000001.JPG"), "picture 1");
    const QString task = NewTask();
    const QString inTask = DataFile(QStringLiteral("task"), {Picture(1, 0, 1, QStringLiteral("P0000001.JPG"))});
    DvTest::WriteFile(QStringLiteral("task/PHOTO/PIC/P0000001.JPG"), "picture 1");
    const QString data = DataFile(QStringLiteral("src"), {Picture(1, 0, 1, QStringLiteral("a.JPG"))});
    DvTest::WriteFile(QStringLiteral("src/PHOTO/PIC/P0000001.JPG"), "medium's");
    DvTest::WriteFile(QStringLiteral("src/PHOTO/PIC/a.JPG"), "medium's");
    const QString users = DvTest::TempDir() + QStringLiteral("/users");
    DvTest::WriteFile(QStringLiteral("users/PHOTO/PIC/P0000001.JPG"), "mine");
    DvTest::WriteFile(QStringLiteral("users/notes/keep.txt"), "mine");

    const struct {
        const char* what;
        QString dataFile;
        QString target;
        int option;
        QString refusal;
    } cases[] = {
        {"a new task at its data file", inX, x, DvXMLD2::kTargetNewTask,
         QStringLiteral("読み込み元の '") + inX + QStringLiteral("' は保存先の '") + x},
        {"an add into the task beside it", inTask, task, DvXMLD2::kTargetAdd,
         QStringLiteral("読み込み元の '") + task + QStringLiteral("/PHOTO' は保存先の '") + task +
             QStringLiteral("/PHOTO'")},
        {"a replace", inTask, task, DvXMLD2::kTargetReplace,
         QStringLiteral("読み込み元の '") + task + QStringLiteral("/PHOTO' は保存先の '") + task +
             QStringLiteral("/PHOTO'")},
        {"a new task in a folder of the user's", data, users, DvXMLD2::kTargetNewTask,
         users + QStringLiteral(" にはフォルダが存在しています。空のフォルダを選択してください。\r\n(PHOTO/, notes/)")},
    };
    const QStringList before = DvTest::Snapshot(DvTest::TempDir());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        owner = FakeOwner();
        EXPECT_FALSE(Run(c.dataFile, c.option, c.target));
        EXPECT_TRUE(owner.log.startsWith(c.refusal)) << owner.log.toStdString();
        EXPECT_EQ(DvTest::Snapshot(DvTest::TempDir()), before) << "nothing touched";
    }

    const QString other = NewTask(QStringLiteral("other"));
    DvTest::CopyFolder(DvTest::TempDir() + QStringLiteral("/src"), other + QStringLiteral("/incoming"));
    owner = FakeOwner();
    EXPECT_TRUE(Run(other + QStringLiteral("/incoming/Photo.ivg"), DvXMLD2::kTargetAdd, other))
        << owner.log.toStdString();
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/PHOTO/PIC/P0000001.JPG")));
}

// An add writes no picture over another's file: a name the task's PHOTO/PIC holds already, of any
// extension and in any case (the user's, a copy a killed run left, a name an earlier add passed
// over), is passed over for the next free number, and that file stays byte for byte; each photograph
// is stored with the data file's own picture. (Before, the copy failed on the file in the way and the
// photograph was stored naming no file.)
TEST_F(DataImport, AnAddPassesOverTheNamesTheTaskHolds) {
    QStringList statements;
    for (int i = 1; i <= 4; ++i)
        statements << Picture(i, 0, i, QStringLiteral("s%1.JPG").arg(i));
    const QString data = DataFile(QStringLiteral("src"), statements);
    for (int i = 1; i <= 4; ++i)
        DvTest::WriteFile(QStringLiteral("src/PHOTO/PIC/s%1.JPG").arg(i), "source " + QByteArray::number(i));
    DvTest::WriteFile(QStringLiteral("src/PHOTO/PIC/s1.TIF"), "source 1 tif");
    const QString task = NewTask();
    const QMap<QString, QByteArray> users{{QStringLiteral("P0000001.tif"), "mine, tif"},
                                          {QStringLiteral("p0000002.jpg"), "mine, lower case"},
                                          {QStringLiteral("P0000004.JPG"), "mine"}};
    for (auto it = users.cbegin(); it != users.cend(); ++it)
        DvTest::WriteFile(QStringLiteral("task/PHOTO/PIC/") + it.key(), it.value());

    ASSERT_TRUE(Run(data, DvXMLD2::kTargetAdd, task)) << owner.log.toStdString();
    EXPECT_TRUE(owner.log.isEmpty()) << owner.log.toStdString();
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"),
                   QStringLiteral("SELECT PicInfoID, PicFileName, PicFileTitle FROM tPicInfo ORDER BY 1")),
              (QStringList{QStringLiteral("1|P0000003.JPG|title 1"), QStringLiteral("2|P0000005.JPG|title 2"),
                           QStringLiteral("3|P0000006.JPG|title 3"), QStringLiteral("4|P0000007.JPG|title 4")}));
    const QString pic = task + QStringLiteral("/PHOTO/PIC/");
    EXPECT_EQ(FileBytes(pic + QStringLiteral("P0000003.JPG")), QByteArray("source 1"));
    EXPECT_EQ(FileBytes(pic + QStringLiteral("P0000003.TIF")), QByteArray("source 1 tif"));
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(FileBytes(pic + QStringLiteral("P000000%1.JPG").arg(i + 3)), "source " + QByteArray::number(i));
    for (auto it = users.cbegin(); it != users.cend(); ++it)
        EXPECT_EQ(FileBytes(pic + it.key()), it.value()) << qPrintable(it.key());
}

namespace {

// A data file of three photographs, the last (b.JPG) the one whose copy meets a full disc, and the task
// it goes into.
struct FullDisc {
    QString data, task;
};

FullDisc FullDiscFixture(const std::function<QString(const QString&, const QStringList&)>& dataFile,
                         const QString& task) {
    FullDisc f;
    f.data = dataFile(QStringLiteral("src"),
                      {Picture(1, 0, 1, QStringLiteral("a.JPG"), QStringLiteral("fa.JPG")),
                       Picture(2, 0, 2, QStringLiteral("c.JPG")), Picture(3, 0, 3, QStringLiteral("b.JPG")),
                       QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, DraFileName) VALUES (1, 3, 'db.JPG')"),
                       QStringLiteral("INSERT INTO tPicInfoNote (ID, PicInfoID, ViewNo, Note) VALUES (1, 3, 1, 'n')")});
    for (const char* name : {"PIC/a.JPG", "PIC/b.JPG", "PIC/c.JPG", "FIG/fa.JPG", "DRA/db.JPG"})
        DvTest::WriteFile(QStringLiteral("src/PHOTO/") + QLatin1String(name), name);
    f.task = task;
    return f;
}

}  // namespace

// A picture copy that meets a full disc is asked about as the PHOTO.XML import asks. Answered 中止 and
// Yes, the add fails and leaves the task as it was: its databases unchanged, the copies it made gone.
// Answered 無視, every other photograph is stored whole and the one not read is named. (Before, the
// add asked nothing, succeeded, and stored the photograph naming a picture the task did not have.)
TEST_F(DataImport, AnAddOnAFullDiscAsksAndKeepsTheTaskWhole) {
    const FullDisc f = FullDiscFixture([this](const QString& d, const QStringList& s) { return DataFile(d, s); },
                                       TaskWithAPhotograph());
    const QString photoDb = f.task + QStringLiteral("/photo.dt"), designDb = f.task + QStringLiteral("/design.dt");
    const QStringList photoBefore = Dump(photoDb), designBefore = Dump(designDb);
    const QStringList filesBefore = Files(f.task);
    const QString failed =
        QStringLiteral("ファイル PHOTO/PIC/b.JPG のコピーに失敗しました。(PHOTO/PIC/P0000012.JPG: ") +
        FileSteps::SystemReason(ENOSPC) + QLatin1Char(')');
    {
        const CopyFault full(QStringLiteral("photoimport:file:PHOTO/PIC/P0000012.JPG"), ENOSPC);
        answers = {3};                                // 中止(&A)
        DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});  // the abort question
        EXPECT_FALSE(Run(f.data, DvXMLD2::kTargetAdd, f.task));
    }
    EXPECT_EQ(asked, QStringList{failed});
    ASSERT_FALSE(DvTest::ShownMessages().isEmpty());
    EXPECT_EQ(DvTest::ShownMessages().last(),
              QStringLiteral("ウィザードは完了していません。中断した場合は最初からやり直す必要があります。\r\n"
                             "データの読み込みを中断しますか?"));
    EXPECT_EQ(LogLines(),
              (QStringList{failed, QStringLiteral("ユーザーによりImvaraデータの読み込みが中断されました。")}));
    EXPECT_EQ(Dump(photoDb), photoBefore);
    EXPECT_EQ(Dump(designDb), designBefore);
    EXPECT_EQ(Files(f.task), filesBefore) << "the copies made are gone";

    // 無視(&I): the others are stored whole, with their figure, drawing and note; the one not read is
    // named, and none of its own.
    owner = FakeOwner();
    asked.clear();
    {
        const CopyFault full(QStringLiteral("photoimport:file:PHOTO/PIC/P0000012.JPG"), ENOSPC);
        answers = {1};
        ASSERT_TRUE(Run(f.data, DvXMLD2::kTargetAdd, f.task)) << owner.log.toStdString();
    }
    EXPECT_EQ(asked, QStringList{failed});
    EXPECT_EQ(LogLines(),
              (QStringList{failed, QStringLiteral("写真 3 は、写真ファイル PHOTO/PIC/b.JPG を読み込めなかった"
                                                  "ため、登録しませんでした。")}));
    EXPECT_EQ(Rows(photoDb, QStringLiteral("SELECT PicInfoID, PicFileName, IFNULL(FigFileName, ''), PicFileTitle "
                                           "FROM tPicInfo ORDER BY 1")),
              (QStringList{QStringLiteral("9|P0000009.JPG||"), QStringLiteral("10|P0000010.JPG|F0000001.JPG|title 1"),
                           QStringLiteral("11|P0000011.JPG||title 2")}));
    EXPECT_EQ(Scalar(photoDb, QStringLiteral("SELECT COUNT(*) FROM tPicInfoDra")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(photoDb, QStringLiteral("SELECT COUNT(*) FROM tPicInfoNote")), QStringLiteral("0"));
    EXPECT_EQ(
        QDir(f.task + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files),
        (QStringList{QStringLiteral("P0000009.JPG"), QStringLiteral("P0000010.JPG"), QStringLiteral("P0000011.JPG")}));
    EXPECT_EQ(QDir(f.task + QStringLiteral("/PHOTO/DRA")).entryList(QDir::Files), QStringList());
}

// A replace and a new task whose copy of the photo folder meets a full disc ask the same question;
// 中止 and Yes leave the task as it was (the swap not made) and no new task behind. Answered 無視,
// the photograph whose picture did not arrive is dropped with a finding before the commit.
TEST_F(DataImport, AReplaceOrNewTaskOnAFullDiscAsksAndLeavesNothingHalfDone) {
    const FullDisc f = FullDiscFixture([this](const QString& d, const QStringList& s) { return DataFile(d, s); },
                                       TaskWithAPhotograph());
    const QString failed = QStringLiteral("ファイル PHOTO/PIC/b.JPG のコピーに失敗しました。(PHOTO/PIC/b.JPG: ") +
                           FileSteps::SystemReason(ENOSPC) + QLatin1Char(')');
    const QString step = QStringLiteral("photoimport:file:PHOTO/PIC/b.JPG");
    const QStringList before = Dump(f.task + QStringLiteral("/photo.dt"));
    const QStringList filesBefore = Files(f.task);
    const QString fresh = DvTest::TempDir() + QStringLiteral("/fresh/new");
    for (const auto& [target, folder] :
         {std::pair{int(DvXMLD2::kTargetReplace), f.task}, std::pair{int(DvXMLD2::kTargetNewTask), fresh}}) {
        SCOPED_TRACE(target);
        owner = FakeOwner();
        asked.clear();
        {
            const CopyFault full(step, ENOSPC);
            answers = {3};
            DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
            EXPECT_FALSE(Run(f.data, target, folder));
        }
        EXPECT_EQ(asked, QStringList{failed});
        EXPECT_EQ(LogLines(),
                  (QStringList{failed, QStringLiteral("ユーザーによりImvaraデータの読み込みが中断されました。")}));
        EXPECT_FALSE(owner.log.contains(QStringLiteral(".dvswap"))) << "no message names the run's work folder";
    }
    EXPECT_EQ(Dump(f.task + QStringLiteral("/photo.dt")), before);
    EXPECT_EQ(Files(f.task), filesBefore) << "the swap not made, nothing left of the run";
    EXPECT_EQ(QDir(f.task).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("PHOTO")});
    EXPECT_FALSE(QFileInfo::exists(DvTest::TempDir() + QStringLiteral("/fresh")));

    owner = FakeOwner();
    {
        const CopyFault full(step, ENOSPC);
        answers = {1};
        ASSERT_TRUE(Run(f.data, DvXMLD2::kTargetReplace, f.task)) << owner.log.toStdString();
    }
    EXPECT_EQ(LogLines(),
              (QStringList{failed, QStringLiteral("写真 3 は、写真ファイル PHOTO/PIC/b.JPG を読み込めなかった"
                                                  "ため、登録しませんでした。")}));
    EXPECT_EQ(Rows(f.task + QStringLiteral("/photo.dt"),
                   QStringLiteral("SELECT PicInfoID, PicFileName, FigFileName FROM tPicInfo ORDER BY 1")),
              (QStringList{QStringLiteral("1|a.JPG|fa.JPG"), QStringLiteral("2|c.JPG|")}));
    EXPECT_EQ(Scalar(f.task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT COUNT(*) FROM tPicInfoDra")),
              QStringLiteral("0"));
}

// A replace whose data file names a figure or a drawing its folder lacks keeps the photograph without
// the figure and drops the drawing, each named.
TEST_F(DataImport, AReplaceDropsWhatItsFolderLacks) {
    const QString data = DataFile(
        QStringLiteral("src"),
        {Picture(1, 0, 1, QStringLiteral("a.JPG"), QStringLiteral("gone.JPG")),
         QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, ViewNo, DraFileName) VALUES (1, 1, 1, 'gone.JPG')"),
         QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, ViewNo, DraFileName) VALUES (2, 1, 2, 'd.JPG')"),
         QStringLiteral(
             "INSERT INTO tPicInfoDraNote (ID, PicInfoID, draviewno, ViewNo, Note) VALUES (1, 1, 1, 1, 'x')")});
    DvTest::WriteFile(QStringLiteral("src/PHOTO/PIC/a.JPG"), "a");
    DvTest::WriteFile(QStringLiteral("src/PHOTO/DRA/d.JPG"), "d");
    const QString task = NewTask();
    ASSERT_TRUE(Run(data, DvXMLD2::kTargetReplace, task)) << owner.log.toStdString();
    EXPECT_EQ(
        LogLines(),
        (QStringList{
            QStringLiteral("ファイル PHOTO/FIG/gone.JPG は見つかりませんでした。"),
            QStringLiteral("ファイル PHOTO/DRA/gone.JPG は見つかりませんでした。"),
            QStringLiteral("写真 1 の図は、ファイル PHOTO/FIG/gone.JPG を読み込めなかったため、登録しませんでした。"),
            QStringLiteral("写真 1 の参考図は、ファイル PHOTO/DRA/gone.JPG を読み込めなかったため、"
                           "登録しませんでした。")}));
    const QString db = task + QStringLiteral("/photo.dt");
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT PicFileName, IFNULL(FigFileName, '') FROM tPicInfo")),
              QStringList{QStringLiteral("a.JPG|")});
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT DraFileName FROM tPicInfoDra")), QStringList{QStringLiteral("d.JPG")});
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM tPicInfoDraNote")), QStringLiteral("0"));
}

namespace {

const QString kPhotoFolderPrompt =
    QStringLiteral("Imvaraデータの写真フォルダ 'PHOTO' のあるディスクを挿入し [続行] をクリックしてください。\r\n"
                   "読み込み元が異なる場合は場所を指定してください。");

}  // namespace

// A data file copied without its photo folder is asked for, before the task is touched, with the disc
// prompt; キャンセル (and Yes), or 中止 (and Yes) for a picture the folder given instead lacks, ends the
// run with the task byte for byte in each mode, and a new task leaves no folder. (Before, nothing was
// asked: the replace emptied the task and the new task was made without photographs, both a success.)
TEST_F(DataImport, ADataFileWithoutItsPhotoFolderIsAskedForAndStoppingKeepsTheTask) {
    const QString data = DataFile(QStringLiteral("alone"), {Picture(1, 0, 1, QStringLiteral("a.JPG")),
                                                            Picture(2, 0, 2, QStringLiteral("b.JPG"))});
    ASSERT_TRUE(QDir(DvTest::TempDir() + QStringLiteral("/alone/PHOTO")).removeRecursively());
    DvTest::WriteFile(QStringLiteral("elsewhere/PHOTO/PIC/a.JPG"), "a");
    const QString task = TaskWithAPhotograph();
    const QStringList filesBefore = Files(task);  // (its databases byte for byte among them)
    using Answer = AppCheck::ReplaceDiskAnswer;
    const struct {
        const char* what;
        QList<Answer> prompted;
        QList<qint32> confirms;
        QStringList asked;
    } stops[] = {
        {"キャンセル at the prompt", {Prompted(Answer::Cancel)}, {}, {}},
        {"another folder, then 中止 for the picture it lacks",
         {Prompted(Answer::Resume, DvTest::TempDir() + QStringLiteral("/elsewhere"))},
         {3},
         {QStringLiteral("ファイル 'PHOTO/PIC/b.JPG' が見つかりません。")}},
    };
    const QString fresh = DvTest::TempDir() + QStringLiteral("/fresh/new");
    for (const auto& stop : stops) {
        for (const auto& [target, folder] :
             {std::pair{int(DvXMLD2::kTargetReplace), task}, std::pair{int(DvXMLD2::kTargetAdd), task},
              std::pair{int(DvXMLD2::kTargetNewTask), fresh}}) {
            SCOPED_TRACE(std::string(stop.what) + ", mode " + std::to_string(target));
            owner = FakeOwner();
            asked.clear();
            prompts.clear();
            prompted = stop.prompted;
            answers = stop.confirms;
            DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});  // the abort question, where it comes
            EXPECT_FALSE(Run(data, target, folder));
            EXPECT_EQ(prompts, QStringList{kPhotoFolderPrompt + QLatin1Char('|') + DvTest::TempDir() +
                                           QStringLiteral("/alone")});
            EXPECT_EQ(asked, stop.asked);
            EXPECT_EQ(Files(task), filesBefore);
            EXPECT_FALSE(QFileInfo::exists(DvTest::TempDir() + QStringLiteral("/fresh"))) << "no new task's folder";
        }
    }
}

// Passed over at the prompt (無視), the run names each file and each photograph not stored and goes
// on; a folder given instead, the data file's photo folder's parent or the photo folder itself, is
// read, each file it lacks asked about.
TEST_F(DataImport, ADataFileWithoutItsPhotoFolderPassedOverOrFoundElsewhere) {
    const QString data = DataFile(QStringLiteral("alone"), {Picture(1, 0, 1, QStringLiteral("a.JPG")),
                                                            Picture(2, 0, 2, QStringLiteral("b.JPG"))});
    ASSERT_TRUE(QDir(DvTest::TempDir() + QStringLiteral("/alone/PHOTO")).removeRecursively());
    DvTest::WriteFile(QStringLiteral("elsewhere/PHOTO/PIC/a.JPG"), "a");
    const auto notStored = [](int id, const char* name) {
        return QStringLiteral("写真 %1 は、写真ファイル PHOTO/PIC/%2 を読み込めなかったため、登録しませんでした。")
            .arg(id)
            .arg(QLatin1String(name));
    };
    using Answer = AppCheck::ReplaceDiskAnswer;

    const QString task = TaskWithAPhotograph();
    ASSERT_TRUE(Run(data, DvXMLD2::kTargetReplace, task)) << owner.log.toStdString();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(LogLines(), (QStringList{QStringLiteral("ファイル 'PHOTO/PIC/a.JPG' は見つかりませんでした。"),
                                       QStringLiteral("ファイル 'PHOTO/PIC/b.JPG' は見つかりませんでした。"),
                                       notStored(1, "a.JPG"), notStored(2, "b.JPG")}));
    EXPECT_EQ(Scalar(task + QStringLiteral("/photo.dt"), QStringLiteral("SELECT COUNT(*) FROM tPicInfo")),
              QStringLiteral("0"));

    const QString givens[] = {QStringLiteral("/elsewhere"), QStringLiteral("/elsewhere/PHOTO")};
    for (const QString& given : givens) {
        SCOPED_TRACE(given.toStdString());
        const QString other = TaskWithAPhotograph(QStringLiteral("other%1").arg(&given - givens));
        owner = FakeOwner();
        asked.clear();
        prompted = {Prompted(Answer::Resume, DvTest::TempDir() + given)};
        ASSERT_TRUE(Run(data, DvXMLD2::kTargetAdd, other)) << owner.log.toStdString();
        EXPECT_EQ(asked, QStringList{QStringLiteral("ファイル 'PHOTO/PIC/b.JPG' が見つかりません。")});
        EXPECT_EQ(LogLines(), (QStringList{QStringLiteral("ファイル PHOTO/PIC/b.JPG は見つかりませんでした。"),
                                           notStored(2, "b.JPG")}));
        EXPECT_EQ(Rows(other + QStringLiteral("/photo.dt"),
                       QStringLiteral("SELECT PicInfoID, PicFileName, PicFileTitle FROM tPicInfo ORDER BY 1")),
                  (QStringList{QStringLiteral("9|P0000009.JPG|"), QStringLiteral("10|P0000010.JPG|title 1")}));
        EXPECT_EQ(FileBytes(other + QStringLiteral("/PHOTO/PIC/P0000010.JPG")), QByteArray("a"));
    }
}

// The data file's photo folder, or its PIC, DRA or FIG, that leads into the task (a link; a mount
// alike) is refused before anything is touched, as a replace would swap away and an add copy again
// the task's own files; so is a folder given in the disc prompt that leads there, which is asked for
// again. (Before, the replace sent the task's pictures to the trash and the add added them again.)
TEST_F(DataImport, APhotoFolderThatLeadsIntoTheTaskIsRefused) {
    const QString task = TaskWithAPhotograph();
    DvTest::WriteFile(QStringLiteral("task/PHOTO/DRA/D0000001.JPG"), "the task's drawing");
    DvTest::WriteFile(QStringLiteral("task/PHOTO/FIG/F0000001.JPG"), "the task's figure");
    const QStringList filesBefore = Files(task);  // (its databases byte for byte among them)
    const QStringList rows = {Picture(1, 0, 1, QStringLiteral("P0000009.JPG"), QStringLiteral("F0000001.JPG")),
                              QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, DraFileName) VALUES "
                                             "(1, 1, 'D0000001.JPG')")};
    for (const char* sub : {"PIC", "DRA", "FIG"}) {
        const QString folder = QStringLiteral("link") + QLatin1String(sub);
        const QString data = DataFile(folder, rows);
        const QString photo = DvTest::TempDir() + QLatin1Char('/') + folder + QStringLiteral("/PHOTO");
        for (const char* real : {"PIC", "DRA", "FIG"}) {
            if (qstrcmp(real, sub) != 0)
                DvTest::CopyFolder(task + QStringLiteral("/PHOTO/") + QLatin1String(real),
                                   photo + QLatin1Char('/') + QLatin1String(real));
        }
        QDir(photo + QLatin1Char('/') + QLatin1String(sub)).removeRecursively();
        ASSERT_TRUE(QFile::link(task + QStringLiteral("/PHOTO/") + QLatin1String(sub),
                                photo + QLatin1Char('/') + QLatin1String(sub)));
        for (int target : {int(DvXMLD2::kTargetReplace), int(DvXMLD2::kTargetAdd)}) {
            SCOPED_TRACE(std::string(sub) + ", mode " + std::to_string(target));
            owner = FakeOwner();
            EXPECT_FALSE(Run(data, target, task));
            EXPECT_TRUE(owner.log.startsWith(QStringLiteral("読み込み元の '") + photo + QLatin1Char('/') +
                                             QLatin1String(sub) + QStringLiteral("' は保存先の '") + task +
                                             QStringLiteral("/PHOTO' の中にあるため、読み込めません。")))
                << owner.log.toStdString();
            EXPECT_EQ(Files(task), filesBefore);
        }
    }

    // The disc prompt's folder: refused with a box naming both, and asked for again.
    const QString alone = DataFile(QStringLiteral("alone"), rows);
    ASSERT_TRUE(QDir(DvTest::TempDir() + QStringLiteral("/alone/PHOTO")).removeRecursively());
    using Answer = AppCheck::ReplaceDiskAnswer;
    for (int target : {int(DvXMLD2::kTargetReplace), int(DvXMLD2::kTargetAdd)}) {
        SCOPED_TRACE(target);
        owner = FakeOwner();
        prompts.clear();
        prompted = {Prompted(Answer::Resume, task), Prompted(Answer::Cancel)};
        MsgBox::ClearLog();
        EXPECT_FALSE(Run(alone, target, task));
        EXPECT_EQ(prompts.size(), 2);
        EXPECT_EQ(DvTest::ShownMessages().value(0),
                  QStringLiteral("読み込み元の '") + task + QStringLiteral("/PHOTO' は保存先の '") + task +
                      QStringLiteral("/PHOTO' の中にあるため、読み込めません。読み込み元を保存先の外に移してから"
                                     "読み込んでください。"));
        EXPECT_EQ(Files(task), filesBefore);
    }
}

// One link rule in every mode: a link below the data file's photo folder is followed while it stays
// inside that folder, and one that leads out of it (a picture, a FIG folder) is not: it is asked about
// as a missing file is and, passed over, its photograph or figure is not stored, each named. (Before,
// the add followed a folder's link out of the medium and the replace and new task passed over every
// link, even one that stays inside; then none that led out was asked about.)
TEST_F(DataImport, NoModeFollowsALinkOutOfThePhotoFolder) {
    const QString data = DataFile(QStringLiteral("links"),
                                  {Picture(1, 0, 1, QStringLiteral("a.JPG")), Picture(2, 0, 2, QStringLiteral("b.JPG")),
                                   Picture(3, 0, 3, QStringLiteral("c.JPG"), QStringLiteral("f.JPG"))});
    const QString photo = DvTest::TempDir() + QStringLiteral("/links/PHOTO");
    const QString outside = DvTest::WriteFile(QStringLiteral("elsewhere/a.JPG"), "outside");
    DvTest::WriteFile(QStringLiteral("elsewhere/figs/f.JPG"), "outside figure");
    DvTest::WriteFile(QStringLiteral("links/PHOTO/DRA/real-b.JPG"), "b");
    DvTest::WriteFile(QStringLiteral("links/PHOTO/PIC/c.JPG"), "c");
    ASSERT_TRUE(QFile::link(outside, photo + QStringLiteral("/PIC/a.JPG")));
    ASSERT_TRUE(QFile::link(QStringLiteral("../DRA/real-b.JPG"), photo + QStringLiteral("/PIC/b.JPG")));
    ASSERT_TRUE(QFile::link(DvTest::TempDir() + QStringLiteral("/elsewhere/figs"), photo + QStringLiteral("/FIG")));
    const QStringList questions = {
        QStringLiteral("ファイル 'PHOTO/PIC/a.JPG' は提出データの外を指すため、読み込めません。"),
        QStringLiteral("ファイル 'PHOTO/FIG/f.JPG' は提出データの外を指すため、読み込めません。")};
    const QStringList findings = {
        QStringLiteral("ファイル 'PHOTO/PIC/a.JPG' は提出データの外を指すため、読み込みませんでした。"),
        QStringLiteral("ファイル 'PHOTO/FIG/f.JPG' は提出データの外を指すため、読み込みませんでした。"),
        QStringLiteral("写真 1 は、写真ファイル PHOTO/PIC/a.JPG を読み込めなかったため、登録しませんでした。"),
        QStringLiteral("写真 3 の図は、ファイル PHOTO/FIG/f.JPG を読み込めなかったため、登録しませんでした。")};
    const QString fresh = DvTest::TempDir() + QStringLiteral("/fresh");
    for (const auto& [target, folder] : {std::pair{int(DvXMLD2::kTargetReplace), NewTask(QStringLiteral("r"))},
                                         std::pair{int(DvXMLD2::kTargetAdd), NewTask(QStringLiteral("a"))},
                                         std::pair{int(DvXMLD2::kTargetNewTask), fresh}}) {
        SCOPED_TRACE(target);
        owner = FakeOwner();
        asked.clear();
        ASSERT_TRUE(Run(data, target, folder)) << owner.log.toStdString();
        EXPECT_EQ(asked, questions);
        EXPECT_EQ(LogLines(), findings);
        const QStringList stored =
            Rows(folder + QStringLiteral("/photo.dt"),
                 QStringLiteral("SELECT PicFileName, IFNULL(FigFileName, '') FROM tPicInfo ORDER BY PicInfoID"));
        ASSERT_EQ(stored.size(), 2) << qPrintable(stored.join(QLatin1Char(' ')));
        const QString b = folder + QStringLiteral("/PHOTO/PIC/") + stored[0].section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(FileBytes(b), QByteArray("b")) << "a link inside the photo folder is followed";
        EXPECT_FALSE(QFileInfo(b).isSymLink());
        EXPECT_EQ(stored[1].section(QLatin1Char('|'), 1), QString()) << "no figure";
        EXPECT_EQ(QDir(folder + QStringLiteral("/PHOTO/FIG")).entryList(QDir::Files), QStringList());
    }
}
