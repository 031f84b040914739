// The geology part of a task without borings: no BORING.XML, but other geology files and core
// photographs with lists of their own. Taken round the road through the test driver, in both geology
// editions: exported, imported as a whole delivery and as the geology part into a task, exported
// again. The media hold the same files, byte for byte, and the tasks the same rows. A file a list
// names but the medium lacks gets a finding of its own.
#include "platform/dao/Dao.h"
#include "tests/import/ImportTestEnv.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using DvTest::ToolRun;

struct ListsEdition {
    const char* name;
    const char* boring;  // the geology code
};

class GeologyLists : public ::testing::TestWithParam<ListsEdition> {
protected:
    void SetUp() override {
        if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
            GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
        DvTest::RestoreProgramFolder();
        temp = DvTest::TempDir();
    }

    // A task of the edition's codes; empty when it could not be made.
    QString NewTask(const QString& name) {
        const QString task = temp + QLatin1Char('/') + name;
        if (Tool({QStringLiteral("task"), QStringLiteral("create"), task}).code != 0 ||
            Tool({QStringLiteral("task"), QStringLiteral("standards"), task, QStringLiteral("4"), QStringLiteral("5"),
                  QStringLiteral("9"), QStringLiteral("3"), QLatin1String(GetParam().boring)})
                    .code != 0)
            return QString();
        return task;
    }

    // Other geology files with their comment, and a core photograph: no boring.
    void Fill(const QString& task) {
        dao::Database db = dao::DBEngine::OpenDatabase(task + QStringLiteral("/design.dt"), false, false);
        for (const char* sql :
             {"INSERT INTO tGYOMU (ID, GyomuNo, GyomuCode, GyomuName, GyomuBegin, GyomuEnd, TecrisVersion, Land) "
              "VALUES (1, 'G1', 'C1', '地質調査業務', '20040601', '20050331', '4.0', '01')",
              "INSERT INTO tBORING_OTHRS_ELECFILES (ID, FileName, SoftwareName, SoftwareVersion, SoftMakerName, Naiyo, "
              "Comments, vno) VALUES (1, 'survey-notes.csv', 'Calc', '1.0', 'Maker', '調査メモ', '備考', 1), "
              "(2, 'chishitsu.dat', 'Geo', NULL, NULL, '地質データ', NULL, 2)",
              "INSERT INTO tBORING_OTHRS_COMMENTS (ID, Comments, vno) VALUES (1, 'その他のコメント', 1)",
              "INSERT INTO tBORING_PIC (boringpicid, PicFileName, BoringPicType, boringName, boringNo, topdepth, "
              "bottomdepth, vno) VALUES (1, 'core1.jpg', 1, 'B-1', 1, '0.00', '5.00', 1)"})
            ASSERT_TRUE(db.Execute(QString::fromUtf8(sql))) << sql;
        db.Close();
        for (const char* name :
             {"BORING/OTHRS/survey-notes.csv", "BORING/OTHRS/chishitsu.dat", "BORING/PIC/core1.jpg"}) {
            QFile file(task + QLatin1Char('/') + QLatin1String(name));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()) && file.open(QIODevice::WriteOnly));
            file.write(QByteArray("bytes of ") + name);
        }
    }

    ToolRun Tool(const QStringList& args) {
        const ToolRun run = DvTest::RunDvtool(args);
        if (run.code != 0)
            ADD_FAILURE() << args.join(QLatin1Char(' ')).toStdString() << ": " << (run.out + run.err).toStdString();
        return run;
    }
    ToolRun Export(const QString& task, const QString& medium) {
        return Tool({QStringLiteral("export"), task, medium});
    }
    static QStringList Answers() {
        return {QStringLiteral("--prompt"), QStringLiteral("ignore"), QStringLiteral("--confirm"),
                QStringLiteral("ignoreall")};
    }
    ToolRun ImportDelivery(const QString& medium, const QString& task) {
        return Tool(QStringList{QStringLiteral("import"), QStringLiteral("delivery"),
                                medium + QStringLiteral("/INDEX_D.XML"), task} +
                    Answers());
    }
    // The geology part, chosen by its other-files list, into the task at task or a new one.
    ToolRun ImportGeology(const QString& medium, const QString& task, bool replace) {
        QStringList args{QStringLiteral("import"), QStringLiteral("boring"),
                         medium + QStringLiteral("/BORING/OTHRS/OTHRFLS.XML"), task};
        if (replace)
            args << QStringLiteral("--replace");
        return Tool(args + Answers());
    }

    static QMap<QString, QByteArray> Below(const QMap<QString, QByteArray>& files, const QString& folder) {
        QMap<QString, QByteArray> below;
        for (auto it = files.constBegin(); it != files.constEnd(); ++it)
            if (it.key().startsWith(folder))
                below.insert(it.key(), it.value());
        return below;
    }
    static QMap<QString, QStringList> GeologyRows(const QString& task) {
        QMap<QString, QStringList> rows = TaskRows(task + QStringLiteral("/design.dt"));
        for (auto it = rows.begin(); it != rows.end();)
            it = it.key().startsWith(QLatin1String("tBORING")) ? std::next(it) : rows.erase(it);
        return rows;
    }

    QString temp;
};

TEST_P(GeologyLists, ExportImportExportKeepsTheFilesAndRowsWithoutBoringXml) {
    const QString task = NewTask(QStringLiteral("task"));
    ASSERT_FALSE(task.isEmpty());
    Fill(task);
    if (HasFatalFailure())
        return;
    const QString medium1 = temp + QStringLiteral("/medium1"), medium2 = temp + QStringLiteral("/medium2");
    ASSERT_EQ(Export(task, medium1).code, 0);
    const QMap<QString, QByteArray> files1 = MediumFiles(medium1);
    EXPECT_FALSE(files1.contains(QStringLiteral("BORING/BORING.XML")));
    for (const char* must : {"BORING/OTHRS/OTHRFLS.XML", "BORING/OTHRS/SURVEY-N.CSV", "BORING/OTHRS/CHISHITS.DAT",
                             "BORING/PIC/COREPIC.XML", "BORING/PIC/C0001001.JPG"})
        EXPECT_TRUE(files1.contains(QLatin1String(must))) << must;

    // The whole delivery into a new task, twice round.
    const QString task2 = temp + QStringLiteral("/task2"), task3 = temp + QStringLiteral("/task3");
    ASSERT_EQ(ImportDelivery(medium1, task2).code, 0);
    ASSERT_EQ(Export(task2, medium2).code, 0);
    ASSERT_EQ(ImportDelivery(medium2, task3).code, 0);
    // The last task exported too, so that both imported tasks hold the names an export writes back.
    ASSERT_EQ(Export(task3, temp + QStringLiteral("/medium3")).code, 0);
    const QMap<QString, QByteArray> files2 = MediumFiles(medium2);
    EXPECT_EQ(files2.keys(), files1.keys());
    for (auto it = files1.constBegin(); it != files1.constEnd(); ++it)
        EXPECT_EQ(files2.value(it.key()), it.value()) << it.key().toStdString();
    const QMap<QString, QStringList> rows2 = GeologyRows(task2);
    EXPECT_EQ(rows2.value(QStringLiteral("tBORING_OTHRS_ELECFILES")).size(), 2);
    EXPECT_EQ(rows2.value(QStringLiteral("tBORING_PIC")).size(), 1);
    const QMap<QString, QStringList> rows3 = GeologyRows(task3);
    for (auto it = rows2.constBegin(); it != rows2.constEnd(); ++it)
        EXPECT_EQ(rows3.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(Tool({QStringLiteral("task"), QStringLiteral("standards"), task2}).out.trimmed().section(' ', -1),
              QLatin1String(GetParam().boring));

    // The geology part alone, chosen by its list, into a task of the same editions.
    const QString task4 = NewTask(QStringLiteral("task4"));
    ASSERT_FALSE(task4.isEmpty());
    ASSERT_EQ(ImportGeology(medium1, task4, true).code, 0);
    const QString medium4 = temp + QStringLiteral("/medium4");
    ASSERT_EQ(Export(task4, medium4).code, 0);
    const QMap<QString, QByteArray> boring1 = Below(files1, QStringLiteral("BORING/"));
    const QMap<QString, QByteArray> boring4 = Below(MediumFiles(medium4), QStringLiteral("BORING/"));
    EXPECT_EQ(boring4.keys(), boring1.keys());
    for (auto it = boring1.constBegin(); it != boring1.constEnd(); ++it)
        EXPECT_EQ(boring4.value(it.key()), it.value()) << it.key().toStdString();
    const QMap<QString, QStringList> rows4 = GeologyRows(task4);
    for (auto it = rows2.constBegin(); it != rows2.constEnd(); ++it)
        EXPECT_EQ(rows4.value(it.key()), it.value()) << it.key().toStdString();
}

TEST_P(GeologyLists, AFileTheListNamesButTheMediumLacksIsAFinding) {
    const QString task = NewTask(QStringLiteral("task"));
    ASSERT_FALSE(task.isEmpty());
    Fill(task);
    if (HasFatalFailure())
        return;
    const QString medium = temp + QStringLiteral("/medium");
    ASSERT_EQ(Export(task, medium).code, 0);
    ASSERT_TRUE(QFile::remove(medium + QStringLiteral("/BORING/OTHRS/CHISHITS.DAT")));
    const QString lost = QStringLiteral("99\tファイル 'BORING/OTHRS/CHISHITS.DAT' のコピーに失敗しました。");
    for (const bool delivery : {true, false}) {
        const QString target = temp + (delivery ? QStringLiteral("/whole") : QStringLiteral("/geology"));
        const ToolRun run = delivery ? ImportDelivery(medium, target) : ImportGeology(medium, target, false);
        ASSERT_EQ(run.code, 0);
        EXPECT_TRUE(run.out.contains(lost)) << run.out.toStdString();
        EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/BORING/OTHRS/SURVEY-N.CSV")));
        EXPECT_EQ(GeologyRows(target).value(QStringLiteral("tBORING_OTHRS_ELECFILES")).size(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(GeologyEditions, GeologyLists,
                         ::testing::Values(ListsEdition{"edition1", "1"}, ListsEdition{"edition2", "2"}),
                         [](const ::testing::TestParamInfo<ListsEdition>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
