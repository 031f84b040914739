// The test driver's export command, run as a separate process on the build tree's program folder.
#include "platform/base/Cp932.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

#include <unistd.h>

namespace {

// faultStep: the step at which the run ends as if killed; trace: the file that lists the steps it passes.
int RunTool(const QStringList& args, QString* out = nullptr, const QString& faultStep = QString(),
            const QString& trace = QString()) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!faultStep.isEmpty())
        env.insert(QStringLiteral("DV_FAULT_STEP"), faultStep);
    if (!trace.isEmpty())
        env.insert(QStringLiteral("DV_FAULT_TRACE"), trace);
    process.setProcessEnvironment(env);
    process.start(DvTest::ProgramDir() + QStringLiteral("/dvtool"), args);
    if (!process.waitForFinished(120000))
        return -1;
    if (out)
        *out = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitCode();
}

// Each statement on the task's database file ("design.dt|SQL" or "photo.dt|SQL") through the driver.
void RunSql(const QString& task, const QList<const char*>& rows) {
    for (const char* row : rows) {
        const QStringList split = QString::fromUtf8(row).split(QLatin1Char('|'));
        ASSERT_EQ(RunTool({QStringLiteral("sql"), task + QLatin1Char('/') + split[0], split[1]}), 0) << row;
    }
}

}  // namespace

TEST(DvToolExport, ExportsCheckCopiesAndRefusesBadArguments) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/T1");
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}), 0);
    const QString out = DvTest::TempDir() + QStringLiteral("/deep/OUT");
    QString messages;
    // --stylesheet first: the application object must not take the next word for itself.
    EXPECT_EQ(RunTool({QStringLiteral("export"), task, out, QStringLiteral("--stylesheet"), QStringLiteral("--divide"),
                       QStringLiteral("10"), QStringLiteral("--no-boring")},
                      &messages),
              0);
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/DISK1/INDEX_D.XML")));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/DISK1/INDE_D03.XSL")));
    EXPECT_TRUE(
        messages.contains(QStringLiteral("99\t報告書のデータがないため、報告書の提出データは作成されませんでした。")));

    const QString copy = DvTest::TempDir() + QStringLiteral("/COPY");
    EXPECT_EQ(RunTool({QStringLiteral("export"), task, copy, QStringLiteral("--check-copy")}), 0);
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/xmlDsgnFileList.log")) &&
                 QFileInfo(task + QStringLiteral("/xmlDsgnFileList.log")).lastModified() >
                     QFileInfo(copy + QStringLiteral("/INDEX_D.XML")).lastModified());

    EXPECT_EQ(RunTool({QStringLiteral("export"), task}), 2);
    EXPECT_EQ(
        RunTool({QStringLiteral("export"), task, copy, QStringLiteral("--check-copy"), QStringLiteral("--stylesheet")}),
        2);
    EXPECT_EQ(RunTool({QStringLiteral("export"), task, copy, QStringLiteral("--divide"), QStringLiteral("5000")}), 2);
    // Refusals of what the command names, not mistyped commands.
    EXPECT_EQ(RunTool({QStringLiteral("export"), DvTest::TempDir(), copy}), 1) << "no design.dt";
    const QString file = DvTest::WriteFile(QStringLiteral("afile"), QByteArray("x"));
    EXPECT_EQ(RunTool({QStringLiteral("export"), task, file}), 1) << "OUT is a file";
}

// An export killed while its list of delivered files is half written leaves that list beside its
// place and its private temporary folder; the next open, or the next export, removes both.
TEST(DvToolExport, WhatAKilledExportLeftGoesAtTheNextOpenOrExport) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/T1");
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}), 0);
    // The temporary folder is the test's own (TMPDIR), handed down to the tool.
    const QDir temp(QDir::tempPath());
    const auto left = [&] {
        QStringList names = QDir(task).entryList({QStringLiteral("xmlDsgnFileList.log.*"), QStringLiteral(".dv*")},
                                                 QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names += temp.entryList({QStringLiteral("DvExport-*"), QStringLiteral("dvtool*")},
                                QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        return names;
    };
    for (const QString& next : {QStringLiteral("open"), QStringLiteral("export")}) {
        SCOPED_TRACE(qPrintable(next));
        const QString out = DvTest::TempDir() + QStringLiteral("/OUT-") + next;
        ASSERT_EQ(RunTool({QStringLiteral("export"), task, out, QStringLiteral("--no-boring")}, nullptr,
                          QStringLiteral("export:file-list")),
                  86);
        ASSERT_FALSE(left().isEmpty()) << "the kill leaves the run's files";
        if (next == QLatin1String("open"))
            ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("open"), task}), 0);
        else
            ASSERT_EQ(RunTool({QStringLiteral("export"), task, out + QStringLiteral("-again"),
                               QStringLiteral("--no-boring")}),
                      0);
        EXPECT_TRUE(left().isEmpty()) << qPrintable(left().join(QLatin1Char(' ')));
    }
}

// A survey information without a result: the export writes no SURVEY.XML, so the index of either 2004
// edition names no survey folder, and the import of the medium asks for no SURVEY.XML (before, it asked
// the user for the medium holding it).
TEST(DvToolExport, ASurveyWithoutResultsLeavesTheSurveyFolderUnnamed) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const struct {
        const char* codes[5];
        const char* index;
    } editions[] = {{{"4", "5", "9", "3", "2"}, "INDEX_D.XML"}, {{"5", "6", "9", "3", "2"}, "INDEX_ED.XML"}};
    for (const auto& e : editions) {
        SCOPED_TRACE(e.index);
        const QString folder = DvTest::TempDir() + QLatin1Char('/') + QLatin1String(e.index);
        const QString task = folder + QStringLiteral("/task"), medium = folder + QStringLiteral("/medium");
        ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}), 0);
        QStringList standards{QStringLiteral("task"), QStringLiteral("standards"), task};
        for (const char* code : e.codes)
            standards << QLatin1String(code);
        ASSERT_EQ(RunTool(standards), 0);
        ASSERT_EQ(RunTool({QStringLiteral("sql"), task + QStringLiteral("/design.dt"),
                           QStringLiteral("INSERT INTO tSURVEY_INFO (ID, Class, class_s, RecordPath, vno) VALUES "
                                          "(1, '基準点測量', '4級', 'SURVEY/KITEN/DATA', 1)")}),
                  0);
        ASSERT_EQ(RunTool({QStringLiteral("export"), task, medium}), 0);
        EXPECT_FALSE(QFileInfo::exists(medium + QStringLiteral("/SURVEY/SURVEY.XML")));
        QFile index(medium + QLatin1Char('/') + QLatin1String(e.index));
        ASSERT_TRUE(index.open(QIODevice::ReadOnly));
        EXPECT_FALSE(Cp932::Decode(index.readAll()).contains(QStringLiteral("測量データフォルダ名")));

        const DvTest::ToolRun import =
            DvTest::RunDvtool({QStringLiteral("import"), QStringLiteral("delivery"),
                               medium + QLatin1Char('/') + QLatin1String(e.index), folder + QStringLiteral("/imported"),
                               QStringLiteral("--prompt"), QStringLiteral("cancel"), QStringLiteral("--confirm"),
                               QStringLiteral("ignoreall"), QStringLiteral("--question"), QStringLiteral("yes")});
        EXPECT_EQ(import.code, 0) << import.err.toStdString();
        EXPECT_FALSE(import.err.contains(QStringLiteral("SURVEY/SURVEY.XML"))) << import.err.toStdString();
    }
}

// A replace of the photographs killed after its commit leaves its new photo database for the next
// open to put in place. The export's own open does so before the export reads the photographs: they
// come from the new database (before, the export read the old file it had opened first, and
// delivered no photograph).
TEST(DvToolExport, TheExportReadsThePhotographsOfAReplaceItsOpenFinished) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/T1");
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}), 0);
    ASSERT_EQ(RunTool({QStringLiteral("sql"), task + QStringLiteral("/photo.dt"),
                       QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo) VALUES (99, '99')")}),
              0);
    DvTest::WriteFile(QStringLiteral("T1/PHOTO/PIC/P0000099.JPG"), "old picture");
    const QString photoXml = DvTest::WriteFile(
        QStringLiteral("pm/PHOTO.XML"),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<photodata DTD_version=\"03\"><写真情報>"
                       "<写真ファイル情報><シリアル番号>5</シリアル番号><写真ファイル名>a.jpg</写真ファイル名>"
                       "<メディア番号>1</メディア番号></写真ファイル情報><撮影工種区分><写真-大分類>工事"
                       "</写真-大分類></撮影工種区分></写真情報></photodata>")
            .toUtf8());
    DvTest::WriteFile(QStringLiteral("pm/PIC/a.jpg"), "new picture");
    ASSERT_EQ(
        RunTool({QStringLiteral("photoimport"), QStringLiteral("xml"), photoXml, task, QStringLiteral("--replace")},
                nullptr, QStringLiteral("committed")),
        86);
    ASSERT_TRUE(QFileInfo::exists(task + QStringLiteral("/.dvswap-journal"))) << "the replace is left to the open";

    const QString out = DvTest::TempDir() + QStringLiteral("/OUT");
    QString messages;
    ASSERT_EQ(RunTool({QStringLiteral("export"), task, out, QStringLiteral("--no-report"),
                       QStringLiteral("--no-drawing"), QStringLiteral("--no-survey"), QStringLiteral("--no-boring")},
                      &messages),
              0);
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/.dvswap-journal"))) << "the export's open finished it";
    EXPECT_FALSE(messages.contains(QStringLiteral("写真データがないため"))) << qPrintable(messages);
    QFile photo(out + QStringLiteral("/PHOTO/PHOTO.XML"));
    ASSERT_TRUE(photo.open(QIODevice::ReadOnly)) << qPrintable(messages);
    EXPECT_TRUE(Cp932::Decode(photo.readAll()).contains(QStringLiteral("<シリアル番号>5</シリアル番号>")));
}

// Every folder the index of either 2004 edition names holds its management file, and the finished
// medium's check misses none of them: a task whose parts deliver nothing (a drawing without a delivered
// name, a photo not marked for export, a survey information without a result) names none of their
// folders, one whose parts deliver names each. Two geology comments make a BORING.XML of their own,
// which the index then names.
TEST(DvToolExport, EveryFolderTheIndexNamesHoldsItsManagementFile) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const struct {
        const char* folder;
        const char* file;
        const char* missing;  // the check's finding of a missing management file
    } parts[] = {{"REPORT", "REPORT/REPORT.XML", "報告書管理ファイル[REPORT.XML]"},
                 {"DRAWING", "DRAWING/DRAWING.XML", "図面管理ファイル[DRAWING.XML]"},
                 {"PHOTO", "PHOTO/PHOTO.XML", "写真属性情報ファイル[PHOTO.XML]"},
                 {"SURVEY", "SURVEY/SURVEY.XML", "測量管理ファイル[SURVEY.XML]"},
                 {"BORING", "BORING/BORING.XML", "地質情報管理ファイル[BORING.XML]"}};
    const char* undelivered[] = {
        "design.dt|INSERT INTO tDRAWING (zumenid, ZumenName, ZumenFileName, vno) VALUES (1, '図1', 'a.sfc', 1)",
        "photo.dt|INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) VALUES (1, 0, 1, 'F', 1)",
        "photo.dt|INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, FlagsXMLExport) VALUES "
        "(1, '1', 1, 1, 'P0000001.JPG', 0)",
        "design.dt|INSERT INTO tSURVEY_INFO (ID, Class, class_s, RecordPath, vno) VALUES (1, '基準点測量', '4級', "
        "'SURVEY/KITEN/WORK', 1)",
        "design.dt|INSERT INTO tBORING_COMMENTS (ID, Comments, vno) VALUES (1, 'c', 1), (2, 'd', 2)"};
    const char* delivered[] = {"design.dt|UPDATE tDRAWING SET OutputFileName = 'D0GE001Z.SFC'",
                               "photo.dt|UPDATE tPicInfo SET FlagsXMLExport = 1",
                               ("design.dt|INSERT INTO tSURV_RESULT_INFO (InfoID, ClassPath, ResultClassPath, vno) "
                                "VALUES (1, 'KITEN', 'WORK', 1)")};
    const struct {
        const char* codes[5];
        const char* index;
    } editions[] = {{{"4", "5", "9", "3", "2"}, "INDEX_D.XML"}, {{"5", "6", "9", "3", "2"}, "INDEX_ED.XML"}};
    for (const auto& e : editions) {
        const QString folder = DvTest::TempDir() + QLatin1Char('/') + QLatin1String(e.index);
        const QString task = folder + QStringLiteral("/task");
        ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}), 0);
        QStringList standards{QStringLiteral("task"), QStringLiteral("standards"), task};
        for (const char* code : e.codes)
            standards << QLatin1String(code);
        ASSERT_EQ(RunTool(standards), 0);
        for (const QString& name : {QStringLiteral("DRAWING/a.sfc"), QStringLiteral("PHOTO/PIC/P0000001.JPG")})
            DvTest::WriteFile(QLatin1String(e.index) + QStringLiteral("/task/") + name, QByteArray("bytes"));
        for (const bool deliver : {false, true}) {
            SCOPED_TRACE(std::string(e.index) + (deliver ? " delivered" : " undelivered"));
            RunSql(task, deliver ? QList<const char*>(std::begin(delivered), std::end(delivered))
                                 : QList<const char*>(std::begin(undelivered), std::end(undelivered)));
            if (HasFatalFailure())
                return;
            const QString medium = folder + (deliver ? QStringLiteral("/delivered") : QStringLiteral("/undelivered"));
            // A drawing without its delivered name is a finding of the check before the export: the
            // export goes on without it as the wizard's answer "無視" lets it.
            QStringList exportArgs{QStringLiteral("export"), task, medium};
            if (!deliver)
                exportArgs << QStringLiteral("--go-on");
            ASSERT_EQ(RunTool(exportArgs), 0);
            QFile index(medium + QLatin1Char('/') + QLatin1String(e.index));
            ASSERT_TRUE(index.open(QIODevice::ReadOnly));
            const QString indexText = Cp932::Decode(index.readAll());
            QString findings;
            RunTool({QStringLiteral("check"), medium, QStringLiteral("--wizard"), QStringLiteral("--photo")},
                    &findings);
            QStringList named;
            for (const auto& p : parts) {
                const bool isNamed = indexText.contains(QStringLiteral(">%1</").arg(QLatin1String(p.folder)));
                if (isNamed)
                    named << QLatin1String(p.folder);
                EXPECT_EQ(isNamed, QFileInfo::exists(medium + QLatin1Char('/') + QLatin1String(p.file))) << p.file;
                if (isNamed) {
                    EXPECT_FALSE(findings.contains(QString::fromUtf8(p.missing))) << p.missing;
                }
            }
            EXPECT_EQ(named, deliver ? QStringList({"DRAWING", "PHOTO", "SURVEY", "BORING"}) : QStringList{"BORING"});
        }
    }
}

namespace {

// A task with a report and its file, and two geology comments that make a BORING.XML of their own:
// the report and geology writers store what they deliver back into the task database.
void MakeTaskWithReports(const QString& task) {
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}), 0);
    for (const char* sql :
         {"INSERT INTO tREPORT (reportid, reportname, reportfilename) VALUES (1, '橋梁報告', 'r.pdf')",
          "INSERT INTO tBORING_COMMENTS (ID, Comments, vno) VALUES (1, 'c', 1), (2, 'd', 2)"})
        ASSERT_EQ(RunTool({QStringLiteral("sql"), task + QStringLiteral("/design.dt"), QString::fromUtf8(sql)}), 0)
            << sql;
    QFile report(task + QStringLiteral("/REPORT/r.pdf"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write("%PDF report");
}

QStringList MediumTree(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QFileDevice::Permissions kReadOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
const QFileDevice::Permissions kWritable = kReadOnly | QFileDevice::WriteOwner;

}  // namespace

// A read-only copy of a task with reports (its database files 0444, as after a copy off a disc) is
// exported whole, as its writable twin is: what the export writes back into the task database goes
// into a copy of it that goes with the run, and the task's databases stay as they were. Before, every
// part that writes back failed: the medium held the index file and its DTD alone, the index still
// named REPORT, and the export exited 0.
TEST(DvToolExport, AReadOnlyCopyOfATaskWithReportsIsExportedWhole) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString writable = DvTest::TempDir() + QStringLiteral("/writable"),
                  readOnly = DvTest::TempDir() + QStringLiteral("/readonly");
    MakeTaskWithReports(writable);
    MakeTaskWithReports(readOnly);
    QString messages;
    ASSERT_EQ(RunTool({QStringLiteral("export"), writable, DvTest::TempDir() + QStringLiteral("/M1")}, &messages), 0)
        << qPrintable(messages);
    const QStringList whole = MediumTree(DvTest::TempDir() + QStringLiteral("/M1"));
    ASSERT_TRUE(whole.contains(QStringLiteral("REPORT/REPORT.XML"))) << qPrintable(whole.join(QLatin1Char(' ')));
    ASSERT_TRUE(whole.contains(QStringLiteral("BORING/BORING.XML"))) << qPrintable(whole.join(QLatin1Char(' ')));

    const QStringList databases{readOnly + QStringLiteral("/design.dt"), readOnly + QStringLiteral("/photo.dt")};
    for (const QString& db : databases)
        ASSERT_TRUE(QFile::setPermissions(db, kReadOnly));
    const QByteArray design = Bytes(databases[0]), photo = Bytes(databases[1]);
    const QString medium = DvTest::TempDir() + QStringLiteral("/M2");
    const int code = RunTool({QStringLiteral("export"), readOnly, medium}, &messages);
    EXPECT_EQ(code, 0) << qPrintable(messages);
    EXPECT_EQ(MediumTree(medium), whole);
    EXPECT_FALSE(messages.contains(QStringLiteral("作成できませんでした"))) << qPrintable(messages);
    EXPECT_EQ(Bytes(databases[0]), design);
    EXPECT_EQ(Bytes(databases[1]), photo);
    // The task folder itself can be written: the list of delivered files is there for the main program.
    EXPECT_TRUE(QFileInfo::exists(readOnly + QStringLiteral("/xmlDsgnFileList.log")));
    // The data check's copy of it too.
    const QString copy = DvTest::TempDir() + QStringLiteral("/CHECK");
    EXPECT_EQ(RunTool({QStringLiteral("export"), readOnly, copy, QStringLiteral("--check-copy")}, &messages), 0)
        << qPrintable(messages);
    EXPECT_TRUE(QFileInfo::exists(copy + QStringLiteral("/REPORT/REPORT.XML")));
    EXPECT_TRUE(QFileInfo::exists(copy + QStringLiteral("/BORING/BORING.XML")));
    EXPECT_EQ(Bytes(databases[0]), design);
    for (const QString& db : databases)
        QFile::setPermissions(db, kWritable);
}

// The same task on a file system mounted read-only (its files 0644): `task open` opens it read-only
// instead of refusing it as used by another, and the export writes the whole medium with the list of
// delivered files kept with the run. Before, the open refused the task and the export wrote the index
// file alone.
TEST(DvToolExport, ATaskOnAReadOnlyFileSystemOpensAndExportsWhole) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/disc");
    MakeTaskWithReports(task);
    if (const QString refusal = DvTest::ReadOnlyMountRefusal(task); !refusal.isEmpty())
        GTEST_SKIP() << qPrintable(refusal);
    ASSERT_EQ(RunTool({QStringLiteral("export"), task, DvTest::TempDir() + QStringLiteral("/M1")}), 0);
    const QStringList whole = MediumTree(DvTest::TempDir() + QStringLiteral("/M1"));
    QFile::remove(task + QStringLiteral("/xmlDsgnFileList.log"));
    const QStringList before = DvTest::Snapshot(task);

    const DvTest::ToolRun open =
        DvTest::RunDvtoolOverReadOnlyFolder(task, {QStringLiteral("task"), QStringLiteral("open"), task});
    EXPECT_EQ(open.code, 0) << qPrintable(open.err);
    EXPECT_EQ(open.out.split(QLatin1Char('\n')).value(0).split(QLatin1Char(' ')).size(), 8) << qPrintable(open.out);

    const QString medium = DvTest::TempDir() + QStringLiteral("/M2");
    const DvTest::ToolRun exported =
        DvTest::RunDvtoolOverReadOnlyFolder(task, {QStringLiteral("export"), task, medium});
    EXPECT_EQ(exported.code, 0) << qPrintable(exported.out) << qPrintable(exported.err);
    EXPECT_EQ(MediumTree(medium), whole);
    EXPECT_FALSE(exported.out.contains(QStringLiteral("できませんでした"))) << qPrintable(exported.out);
    EXPECT_EQ(DvTest::Snapshot(task), before);
}

// A task whose folder cannot be written (its database can) is exported whole as well: the database
// engine could not keep its journal beside the database, so the export writes back into its copy.
// Before, every part that writes back failed.
TEST(DvToolExport, ATaskInAFolderThatCannotBeWrittenIsExportedWhole) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into a folder whatever its mode (the read-only file system's test "
                        "covers the superuser)";
    const QString writable = DvTest::TempDir() + QStringLiteral("/T0"),
                  task = DvTest::TempDir() + QStringLiteral("/T1");
    MakeTaskWithReports(writable);
    MakeTaskWithReports(task);
    ASSERT_EQ(RunTool({QStringLiteral("export"), writable, DvTest::TempDir() + QStringLiteral("/M1")}), 0);
    const QStringList whole = MediumTree(DvTest::TempDir() + QStringLiteral("/M1"));
    ASSERT_TRUE(QFile::setPermissions(task, kReadOnly | QFileDevice::ExeOwner));
    QString messages;
    const QString medium = DvTest::TempDir() + QStringLiteral("/M2");
    EXPECT_EQ(RunTool({QStringLiteral("export"), task, medium}, &messages), 0) << qPrintable(messages);
    EXPECT_EQ(MediumTree(medium), whole);
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/xmlDsgnFileList.log")));
    QFile::setPermissions(task, kWritable | QFileDevice::ExeOwner);
}

// Every folder the index of the 2001 edition names (it names them all, whatever is delivered) is on
// the medium, empty for a part not exported. Before, REPORT and SURVEY were missing when those parts
// were not exported.
TEST(DvToolExport, EveryFolderThe2001IndexNamesIsOnTheMedium) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/T1"), medium = DvTest::TempDir() + QStringLiteral("/M");
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}), 0);
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("standards"), task, QStringLiteral("1"),
                       QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2")}),
              0);
    QString messages;
    ASSERT_EQ(RunTool({QStringLiteral("export"), task, medium, QStringLiteral("--no-report"),
                       QStringLiteral("--no-survey"), QStringLiteral("--no-boring")},
                      &messages),
              0)
        << qPrintable(messages);
    QFile index(medium + QStringLiteral("/INDEX_D.XML"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString text = Cp932::Decode(index.readAll());
    static const QRegularExpression folderElement(QStringLiteral("<[^/<>]*フォルダ名>([^<]*)</"));
    QStringList named;
    for (auto it = folderElement.globalMatch(text); it.hasNext();)
        named << it.next().captured(1);
    EXPECT_EQ(named.size(), 6) << qPrintable(text);
    for (const QString& folder : std::as_const(named))
        EXPECT_TRUE(QFileInfo(medium + QLatin1Char('/') + folder).isDir()) << qPrintable(folder);
}

namespace {

// A task with every part and the files it registers: the report and geology comments of
// MakeTaskWithReports, a drawing, a photograph, a survey result and a boring with its data block.
void MakeTaskOfEveryPart(const QString& task) {
    MakeTaskWithReports(task);
    RunSql(
        task,
        {"design.dt|INSERT INTO tDRAWING (zumenid, ZumenName, ZumenFileName, OutputFileName, vno) VALUES "
         "(1, '平面図', 'plan.p21', 'D0PL001Z.P21', 1)",
         "photo.dt|INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) VALUES (1, 0, 1, '工事', 1)",
         "photo.dt|INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, Folder1, "
         "FlagsXMLExport, PicFileTitle) VALUES (1, '1', 1, 1, 'P0000001.JPG', '工事', 1, '全景')",
         "design.dt|INSERT INTO tSURVEY_INFO (ID, Class, class_s, RecordPath, vno) VALUES "
         "(1, '水準測量', '4級', 'SURVEY/SUIJUN/DATA', 1)",
         "design.dt|INSERT INTO tSURV_RESULT_INFO (InfoID, ClassPath, ResultClassPath, PathMark, SurvResultName, "
         "FileHeader1, FileHeader2, vno) VALUES (1, 'SUIJUN', 'DATA', 'S', '成果', 'AB', 'CD', 1)",
         "design.dt|INSERT INTO tSURV_RESULT_FILES (ID, InfoID, FileName, vno) VALUES (1, 1, 'r1.sim', 1)",
         "design.dt|INSERT INTO tBORING (boringid, boringName, boringNo, BoringFile, PillarFile, PillarSFile, vno) "
         "VALUES (1, 'B-1', '1', 'BED0001.XML', 'log.pdf', 'slog.pdf', 1)",
         "design.dt|INSERT INTO tBORING_DATA_A (dataid, boringNo, boringName, BoringFile, vno) VALUES "
         "(1, '1', 'B-1', 'BED0001.XML', 1)",
         "design.dt|INSERT INTO tBORING_DATA_B (id, dataid, bottomdepth, gclass1, vno) VALUES (1, 1, '1.50', '砂', "
         "1)"});
    for (const char* file : {"DRAWING/plan.p21", "PHOTO/PIC/P0000001.JPG", "SURVEY/SUIJUN/DATA/r1.sim",
                             "BORING/LOG/log.pdf", "BORING/DRA/slog.pdf"}) {
        QDir().mkpath(QFileInfo(task + QLatin1Char('/') + QLatin1String(file)).path());
        QFile f(task + QLatin1Char('/') + QLatin1String(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file;
        f.write(QByteArray("bytes of ") + file);
    }
}

}  // namespace

// Every kind of task the program makes exports whole, each part it does not hold with that part's
// own notice: a task created, one the new-task wizard makes in the older editions, the geology import
// into a new task (which makes no photo database), the delivery import of a medium that lacks a
// part, the photo import into a new task, and a task of an older layout that the export's open brings
// up to date. Before, every task without a photo database failed ("写真管理の提出データを作成できませ
// んでした。", exit 1, nothing written).
TEST(DvToolExport, EveryKindOfTaskTheProgramMakesExportsWhole) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString temp = DvTest::TempDir();
    MakeTaskOfEveryPart(temp + QStringLiteral("/full"));
    if (HasFatalFailure())
        return;
    const QString medium = temp + QStringLiteral("/medium");
    QString messages;
    ASSERT_EQ(RunTool({QStringLiteral("export"), temp + QStringLiteral("/full"), medium}, &messages), 0)
        << qPrintable(messages);
    const QStringList whole = MediumTree(medium);
    for (const char* file : {"REPORT/REPORT.XML", "DRAWING/DRAWING.XML", "PHOTO/PHOTO.XML", "SURVEY/SURVEY.XML",
                             "BORING/BORING.XML", "BORING/DATA/BED0001.XML"})
        ASSERT_TRUE(whole.contains(QLatin1String(file))) << file << qPrintable(messages);
    const auto mediumWithout = [&](const QString& part) {
        const QString copy = temp + QStringLiteral("/without-") + part;
        DvTest::CopyFolder(medium, copy);
        EXPECT_TRUE(QDir(copy + QLatin1Char('/') + part).removeRecursively());
        return copy + QStringLiteral("/INDEX_D.XML");
    };
    const QString referenceBoring = DvTest::ReferenceFile(QStringLiteral("xml-examples/gyomu-nagano-2022/BORING.XML"));

    const struct Kind {
        const char* name;
        QStringList make;  // the driver's command that makes the task (its folder appended), or
                           // empty for a task created and changed by the statements
        QList<const char*> statements;
        QStringList holds;  // what the medium of its export holds
    } kinds[] = {
        {"created", {}, {}, {QStringLiteral("INDEX_D.XML")}},
        {"new-task wizard, 2001 editions",
         {},
         {"design.dt|INSERT INTO tGYOMU (ID, GyomuName, GyomuBegin, GyomuEnd) VALUES (1, '業務', '20240401', "
          "'20250331')"},
         {QStringLiteral("INDEX_D.XML"), QStringLiteral("INDE_D02.DTD")}},
        {"geology import",
         {QStringLiteral("import"), QStringLiteral("boring"), medium + QStringLiteral("/BORING/BORING.XML")},
         {},
         {QStringLiteral("BORING/BORING.XML"), QStringLiteral("BORING/DATA/BED0001.XML"),
          QStringLiteral("BORING/LOG/BRG0001.PDF")}},
        {"delivery import without REPORT",
         {QStringLiteral("import"), QStringLiteral("delivery"), mediumWithout(QStringLiteral("REPORT"))},
         {},
         {QStringLiteral("DRAWING/DRAWING.XML"), QStringLiteral("PHOTO/PHOTO.XML"),
          QStringLiteral("BORING/BORING.XML")}},
        {"delivery import without DRAWING",
         {QStringLiteral("import"), QStringLiteral("delivery"), mediumWithout(QStringLiteral("DRAWING"))},
         {},
         {QStringLiteral("REPORT/REPORT.XML"), QStringLiteral("PHOTO/PHOTO.XML")}},
        {"delivery import without PHOTO",
         {QStringLiteral("import"), QStringLiteral("delivery"), mediumWithout(QStringLiteral("PHOTO"))},
         {},
         {QStringLiteral("REPORT/REPORT.XML"), QStringLiteral("SURVEY/SURVEY.XML")}},
        {"delivery import without SURVEY",
         {QStringLiteral("import"), QStringLiteral("delivery"), mediumWithout(QStringLiteral("SURVEY"))},
         {},
         {QStringLiteral("REPORT/REPORT.XML"), QStringLiteral("BORING/BORING.XML")}},
        {"delivery import without BORING",
         {QStringLiteral("import"), QStringLiteral("delivery"), mediumWithout(QStringLiteral("BORING"))},
         {},
         {QStringLiteral("REPORT/REPORT.XML"), QStringLiteral("PHOTO/PHOTO.XML")}},
        {"photo import into a new task",
         {QStringLiteral("photoimport"), QStringLiteral("xml"), medium + QStringLiteral("/PHOTO/PHOTO.XML")},
         {},
         {QStringLiteral("PHOTO/PHOTO.XML"), QStringLiteral("PHOTO/PIC/P0000001.JPG")}},
        {"older layout",
         {},
         {"design.dt|DROP TABLE tGYOMU_ROSENINFO_KASENCODE", "design.dt|DROP TABLE tDRAWING_LAYER",
          "design.dt|DROP TABLE tBORING_GTST_ANYORGREF", "design.dt|DROP TABLE tBORING_ST_INFOCBR",
          "design.dt|ALTER TABLE tDRAWING DROP COLUMN LinkID",
          "design.dt|ALTER TABLE tREPORT DROP COLUMN ReportFileNameJP",
          "design.dt|ALTER TABLE tBORING_ST DROP COLUMN FileName"},
         {QStringLiteral("INDEX_D.XML")}},
        {"geology import of a real medium",
         {QStringLiteral("import"), QStringLiteral("boring"), referenceBoring},
         {},
         {QStringLiteral("BORING/BORING.XML")}},
    };
    int n = 0;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        if (QLatin1String(kind.name).contains(QLatin1String("real")) && referenceBoring.isEmpty())
            continue;  // the shared reference folder is not here
        const QString task = temp + QStringLiteral("/task%1").arg(++n);
        QStringList make =
            kind.make.isEmpty() ? QStringList{QStringLiteral("task"), QStringLiteral("create")} : kind.make;
        make << task;
        if (make.first() == QLatin1String("import"))
            make << QStringLiteral("--prompt") << QStringLiteral("ignore") << QStringLiteral("--confirm")
                 << QStringLiteral("ignoreall");
        if (make.first() == QLatin1String("photoimport"))
            make << QStringLiteral("--new");
        ASSERT_EQ(RunTool(make, &messages), 0) << qPrintable(messages);
        RunSql(task, kind.statements);
        if (HasFatalFailure())
            return;
        if (QLatin1String(kind.name).contains(QLatin1String("2001"))) {
            ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("standards"), task, QStringLiteral("1"),
                               QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2")}),
                      0);
        }
        const QString out = temp + QStringLiteral("/out%1").arg(n);
        QStringList exportArgs{QStringLiteral("export"), task, out};
        // The real medium's management file alone is at hand, not the logs and exchange files it names:
        // the check before the export finds them missing, and the export goes on as the wizard's "無視"
        // lets it.
        if (QLatin1String(kind.name).contains(QLatin1String("real")))
            exportArgs << QStringLiteral("--go-on");
        EXPECT_EQ(RunTool(exportArgs, &messages), 0) << qPrintable(messages);
        for (const QString& line : messages.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            EXPECT_TRUE(line.contains(QStringLiteral("データがない")) ||
                        line.contains(QStringLiteral("含まれませんでした")) ||
                        line.contains(QStringLiteral("登録されているファイルが見つかりません")) ||
                        line.contains(QStringLiteral("ボーリング交換用データ(標題情報)がない")))
                << qPrintable(line);
        const QStringList written = MediumTree(out);
        for (const QString& file : kind.holds)
            EXPECT_TRUE(written.contains(file))
                << qPrintable(file) << ": " << qPrintable(written.join(QLatin1Char(' ')));
        // The export wizard takes it as well: past its task page.
        const DvTest::ToolRun grab =
            DvTest::RunDvtool({QStringLiteral("grab"), QStringLiteral("frmExportXML"), out + QStringLiteral(".png"),
                               QStringLiteral("--task"), task, QStringLiteral("--page"), QStringLiteral("3")});
        EXPECT_EQ(grab.code, 0) << qPrintable(grab.err);
    }
}

// The export wizard as the driver pictures it, driven as the user drives it to the page asked: past
// its task page on a task the driver made (no work record, and no applied standards until the program
// opens it; on a read-only file system not even then), and for a task it cannot take, a failure
// naming the page it could not go on from. (Before, the picture stayed on the task page, exit 0.)
TEST(DvToolExport, GrabDrivesTheWizardToThePageAskedOrNamesWhereItStopped) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString temp = DvTest::TempDir();
    const auto grab = [&](const QString& task, const QString& page) {
        return DvTest::RunDvtool({QStringLiteral("grab"), QStringLiteral("frmExportXML"),
                                  temp + QStringLiteral("/page") + page + QStringLiteral(".png"),
                                  QStringLiteral("--task"), task, QStringLiteral("--page"), page});
    };
    const QString task = temp + QStringLiteral("/task");
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}), 0);
    DvTest::CopyFolder(task, temp + QStringLiteral("/disc"));
    for (const char* page : {"2", "3"}) {
        const DvTest::ToolRun run = grab(task, QLatin1String(page));
        EXPECT_EQ(run.code, 0) << page << qPrintable(run.err);
    }
    const QImage taskPage(temp + QStringLiteral("/page2.png"));
    const QImage partsPage(temp + QStringLiteral("/page3.png"));
    ASSERT_FALSE(partsPage.isNull());
    EXPECT_NE(taskPage, partsPage) << "page 3 is shown";

    const QString disc = temp + QStringLiteral("/disc");
    if (const QString refusal = DvTest::ReadOnlyMountRefusal(disc); refusal.isEmpty()) {
        const DvTest::ToolRun run = DvTest::RunDvtoolOverReadOnlyFolder(
            disc, {QStringLiteral("grab"), QStringLiteral("frmExportXML"), temp + QStringLiteral("/disc.png"),
                   QStringLiteral("--task"), disc, QStringLiteral("--page"), QStringLiteral("3")});
        EXPECT_EQ(run.code, 0) << qPrintable(run.err);
    }

    RunSql(task, {"design.dt|UPDATE tSYSINFO SET Minor = 1"});  // a task database of another release
    const DvTest::ToolRun refused = grab(task, QStringLiteral("3"));
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("frmExportXML could not go on from page 2")))
        << qPrintable(refused.err);
    EXPECT_EQ(grab(task, QStringLiteral("4")).code, 2) << "a page the picture does not drive to";
}

// A photograph marked for export that stands in no folder (folder 0, or a folder that is not there) is
// left off the medium as before, exit 0, and each is named in a finding by its title and serial
// number; one not marked for export is not named. (Before, the export left it out without a word.)
TEST(DvToolExport, APhotographInNoFolderIsLeftOutAndNamed) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString temp = DvTest::TempDir();
    const QString task = temp + QStringLiteral("/task");
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}), 0);
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("standards"), task, QStringLiteral("4"),
                       QStringLiteral("5"), QStringLiteral("9"), QStringLiteral("3"), QStringLiteral("2")}),
              0);
    for (int i = 1; i <= 4; ++i)
        DvTest::WriteFile(QStringLiteral("task/PHOTO/PIC/P000000%1.JPG").arg(i), "picture");
    RunSql(task, {"photo.dt|INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) VALUES (1, 0, 1, "
                  "'F', 1)",
                  "photo.dt|INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, PicFileTitle, "
                  "FlagsXMLExport) VALUES (1, '1', 1, 1, 'P0000001.JPG', '載る写真', 1), (2, '2', 0, 2, "
                  "'P0000002.JPG', '外れた写真', 1), (3, '3', 9, 3, 'P0000003.JPG', '', 1), (4, '4', 0, 4, "
                  "'P0000004.JPG', '出さない写真', 0)"});
    const QString out = temp + QStringLiteral("/out");
    QString said;
    EXPECT_EQ(RunTool({QStringLiteral("export"), task, out}, &said), 0) << qPrintable(said);
    EXPECT_TRUE(said.contains(QStringLiteral("99\t写真 '外れた写真' (シリアル番号 2) はどの写真フォルダにも"
                                             "属していないため、提出データに含めませんでした。\n")))
        << qPrintable(said);
    EXPECT_TRUE(said.contains(QStringLiteral("99\tシリアル番号 3 の写真はどの写真フォルダにも属していないため、"
                                             "提出データに含めませんでした。\n")))
        << qPrintable(said);
    EXPECT_FALSE(said.contains(QStringLiteral("載る写真")) || said.contains(QStringLiteral("出さない写真")))
        << qPrintable(said);
    EXPECT_EQ(QDir(out + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files),
              QStringList{QStringLiteral("P0000001.JPG")});
    QFile photoXml(out + QStringLiteral("/PHOTO/PHOTO.XML"));
    ASSERT_TRUE(photoXml.open(QIODevice::ReadOnly));
    EXPECT_EQ(Cp932::Decode(photoXml.readAll()).count(QStringLiteral("<写真情報>")), 1);
}

// The check of the wizard runs before the export: a registered file that is missing is said with the
// file, and the export stops there, exit 1, nothing written, not even the folder it would have made;
// --go-on goes on as the wizard's "無視" does. (Before, the export exited 0 without a word, the index
// of reports naming the absent file.)
TEST(DvToolExport, ARegisteredFileThatIsMissingStopsTheExportUnlessToldToGoOn) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/T1"),
                  out = DvTest::TempDir() + QStringLiteral("/new/OUT");
    MakeTaskWithReports(task);
    ASSERT_TRUE(QFile::remove(task + QStringLiteral("/REPORT/r.pdf")));
    const QString finding = QStringLiteral("99\t報告書に登録されているファイルが見つかりません。\tREPORT/r.pdf\n");
    QString messages;
    EXPECT_EQ(RunTool({QStringLiteral("export"), task, out}, &messages), 1);
    EXPECT_EQ(messages, finding + QStringLiteral("99\t提出データを作成する前の確認で問題が見つかったため、"
                                                 "提出データの作成を中断します。\n"));
    EXPECT_FALSE(QFileInfo::exists(DvTest::TempDir() + QStringLiteral("/new")));

    EXPECT_EQ(RunTool({QStringLiteral("export"), task, out, QStringLiteral("--go-on")}, &messages), 0);
    EXPECT_TRUE(messages.startsWith(finding)) << qPrintable(messages);
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/INDEX_D.XML")));
}

// A boring whose data has no number gets no exchange file: that is data the task holds which the
// medium would lack, so the export fails, saying which boring and why; a target folder the export
// made goes with it, one that was there stays. (Before, the export exited 0 without the boring's
// data, saying "…ファイルのの提出データ用ファイル名…", and left the folders it made.)
TEST(DvToolExport, ABoringWithoutItsNumberFailsTheExportNamingTheBoring) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/T1");
    MakeTaskWithReports(task);
    RunSql(task, {"design.dt|INSERT INTO tBORING (boringid, vno) VALUES (1, 1)",
                  "design.dt|INSERT INTO tBORING_DATA_A (dataid, vno) VALUES (1, 1)"});
    const QString there = DvTest::TempDir() + QStringLiteral("/there");
    ASSERT_TRUE(QDir().mkpath(there));
    for (const QString& out : {DvTest::TempDir() + QStringLiteral("/made/OUT"), there}) {
        SCOPED_TRACE(qPrintable(out));
        QString messages;
        EXPECT_EQ(RunTool({QStringLiteral("export"), task, out}, &messages), 1);
        EXPECT_TRUE(messages.contains(QStringLiteral("99\tボーリング交換用データの提出データを作成できませんでした。\n"
                                                     "99\tボーリング交換用データファイルの1 番目のボーリングの提出デー"
                                                     "タ用ファイル名を作成できませんでした。(ボーリング連番が登録されて"
                                                     "いません)\n")))
            << qPrintable(messages);
        EXPECT_TRUE(
            messages.endsWith(QStringLiteral("99\t作成できなかったデータがあるため、提出データの作成を中断します。\n")))
            << qPrintable(messages);
        EXPECT_FALSE(messages.contains(QStringLiteral("のの")));
    }
    EXPECT_FALSE(QFileInfo::exists(DvTest::TempDir() + QStringLiteral("/made")));
    EXPECT_TRUE(QFileInfo(there).isDir());
}

// The target of a run paused where it makes a folder or a file, and the run's messages once it ended.
namespace {

bool ToolBuilt() { return QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")); }

void PutFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(bytes);
}

}  // namespace

// What a user puts into the target while the run goes on is not the run's: a file in the run's way
// fails the run, named with the system's reason, and the failed run takes away exactly what it made,
// so every file of the user's stays with the folders that hold it. (Before, the clean-up removed every
// file of a name the run had planned, the user's among them, and the message named no reason.)
TEST(DvToolExport, AUsersFilePutIntoTheTargetDuringARunSurvivesItsFailure) {
    if (!ToolBuilt())
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/T1"), out = DvTest::TempDir() + QStringLiteral("/OUT");
    MakeTaskWithReports(task);
    DvTest::PausedRun run({QStringLiteral("export"), task, out}, QStringLiteral("export:folder:REPORT"));
    ASSERT_TRUE(run.Paused());
    const QStringList users{QStringLiteral("note.txt"), QStringLiteral("REPORT/REPORT01.PDF"),
                            QStringLiteral("INDEX_D.XML"), QStringLiteral("INDE_D03.DTD"),
                            QStringLiteral("XSLS/Menu1.htm")};
    for (const QString& name : users)
        PutFile(out + QLatin1Char('/') + name, "the user's " + name.toUtf8());
    EXPECT_EQ(run.Finish(), 1);
    const QString messages = run.Output();
    EXPECT_TRUE(messages.contains(QStringLiteral("ファイル") + out +
                                  QStringLiteral("/REPORT/REPORT01.PDFのコピーに失敗しました。(File exists)")))
        << qPrintable(messages);
    EXPECT_TRUE(messages.contains(QStringLiteral("ファイル") + out +
                                  QStringLiteral("/INDE_D03.DTDのコピーに失敗しました。(File exists)")))
        << qPrintable(messages);
    for (const QString& name : users)
        EXPECT_EQ(Bytes(out + QLatin1Char('/') + name), "the user's " + name.toUtf8()) << qPrintable(name);
    EXPECT_EQ(MediumTree(out),
              (QStringList{QStringLiteral("INDEX_D.XML"), QStringLiteral("INDE_D03.DTD"), QStringLiteral("REPORT"),
                           QStringLiteral("REPORT/REPORT01.PDF"), QStringLiteral("XSLS"),
                           QStringLiteral("XSLS/Menu1.htm"), QStringLiteral("note.txt")}));
}

// A run that fails into a new folder leaves no folder of its own, the deepest ones (BORING/TEST)
// included, so the user's next run into the same folder is taken. (Before, OUT/BORING/TEST stayed and
// the retry was refused: "…フォルダの中は空でないといけません。")
TEST(DvToolExport, AFailedRunIntoANewFolderLeavesNoFolderAndTheRetryGoes) {
    if (!ToolBuilt())
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/T1"),
                  out = DvTest::TempDir() + QStringLiteral("/new/OUT");
    MakeTaskWithReports(task);
    const QString report = task + QStringLiteral("/REPORT/r.pdf");
    {
        // The registered file goes while the run copies it.
        DvTest::PausedRun run({QStringLiteral("export"), task, out}, QStringLiteral("export:file:REPORT/REPORT01.PDF"));
        ASSERT_TRUE(run.Paused());
        ASSERT_TRUE(QFile::rename(report, report + QStringLiteral(".away")));
        EXPECT_EQ(run.Finish(), 1);
        // The message names the file that is gone. (Before, the target, with the source's reason.)
        EXPECT_TRUE(run.Output().contains(QStringLiteral("ファイル") + report +
                                          QStringLiteral("のコピーに失敗しました。(No such file or directory)")))
            << qPrintable(run.Output());
    }
    EXPECT_FALSE(QFileInfo::exists(DvTest::TempDir() + QStringLiteral("/new")))
        << qPrintable(MediumTree(DvTest::TempDir() + QStringLiteral("/new")).join(QLatin1Char(' ')));
    ASSERT_TRUE(QFile::rename(report + QStringLiteral(".away"), report));
    QString messages;
    EXPECT_EQ(RunTool({QStringLiteral("export"), task, out}, &messages), 0) << qPrintable(messages);
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/BORING/TEST")));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/INDEX_D.XML")));
}

// A folder of the run's swapped for a link while the run goes on is not followed: the user's file
// where the link leads stays as it was, and the run fails saying so. (Before, the user's file outside
// the target was replaced and the run exited 0.)
TEST(DvToolExport, ALinkSwappedInDuringARunIsNotFollowed) {
    if (!ToolBuilt())
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/T1"), out = DvTest::TempDir() + QStringLiteral("/OUT");
    const QString users = DvTest::TempDir() + QStringLiteral("/users");
    MakeTaskWithReports(task);
    PutFile(users + QStringLiteral("/REPORT01.PDF"), "the user's report");
    DvTest::PausedRun run({QStringLiteral("export"), task, out}, QStringLiteral("export:file:REPORT/REPORT01.PDF"));
    ASSERT_TRUE(run.Paused());
    ASSERT_TRUE(QDir().rename(out + QStringLiteral("/REPORT"), DvTest::TempDir() + QStringLiteral("/moved")));
    ASSERT_TRUE(QFile::link(users, out + QStringLiteral("/REPORT")));
    EXPECT_EQ(run.Finish(), 1);
    EXPECT_TRUE(run.Output().contains(out + QStringLiteral("/REPORT はリンクのため、書き込みません")))
        << qPrintable(run.Output());
    EXPECT_EQ(MediumTree(users), QStringList{QStringLiteral("REPORT01.PDF")});
    EXPECT_EQ(Bytes(users + QStringLiteral("/REPORT01.PDF")), QByteArray("the user's report"));
    EXPECT_EQ(MediumTree(out), QStringList{QStringLiteral("REPORT")}) << "the link is not the run's to remove";
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/REPORT")).isSymLink());
}

// A folder of the medium swapped for a link once its files are copied is not synced through the link,
// nor made a medium: the run fails, saying why. (Before, the syncs went by path through the link, and
// the run wrote the index of a medium whose REPORT led elsewhere, exit 0.)
TEST(DvToolExport, ALinkSwappedInBeforeTheMediumIsSyncedFailsIt) {
    if (!ToolBuilt())
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/T1"), out = DvTest::TempDir() + QStringLiteral("/OUT");
    const QString users = DvTest::TempDir() + QStringLiteral("/users");
    MakeTaskWithReports(task);
    PutFile(users + QStringLiteral("/notes.txt"), "the user's");
    DvTest::PausedRun run({QStringLiteral("export"), task, out}, QStringLiteral("export:copied:1"));
    ASSERT_TRUE(run.Paused());
    ASSERT_TRUE(QDir().rename(out + QStringLiteral("/REPORT"), DvTest::TempDir() + QStringLiteral("/moved")));
    ASSERT_TRUE(QFile::link(users, out + QStringLiteral("/REPORT")));
    EXPECT_EQ(run.Finish(), 1);
    const QString messages = run.Output();
    EXPECT_TRUE(messages.contains(QStringLiteral("ファイル") + out +
                                  QStringLiteral("/REPORTのコピーに失敗しました。(") + out +
                                  QStringLiteral("/REPORT はリンクのため、書き込みません)")))
        << qPrintable(messages);
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/INDEX_D.XML")));
    EXPECT_EQ(MediumTree(users), QStringList{QStringLiteral("notes.txt")});
}

// Two runs into one new folder: the second is refused while the first holds the folder, naming the
// first, and the first writes its medium whole. (Before, both went on and both exited 0.)
TEST(DvToolExport, TwoRunsIntoOneNewFolderAreOneTooMany) {
    if (!ToolBuilt())
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString first = DvTest::TempDir() + QStringLiteral("/T1"), second = DvTest::TempDir() + QStringLiteral("/T2");
    const QString out = DvTest::TempDir() + QStringLiteral("/OUT");
    MakeTaskWithReports(first);
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), second}), 0);
    DvTest::PausedRun run({QStringLiteral("export"), first, out}, QStringLiteral("export:claimed"));
    ASSERT_TRUE(run.Paused());
    QString messages;
    EXPECT_EQ(RunTool({QStringLiteral("export"), second, out}, &messages), 1);
    EXPECT_TRUE(messages.contains(QStringLiteral("には別の提出データの作成が書き込んでいるため、使用できません。")))
        << qPrintable(messages);
    EXPECT_TRUE(
        messages.contains(QStringLiteral("(プロセス ") + run.Pid() + QStringLiteral(") 提出データの作成 ") + first))
        << qPrintable(messages);
    EXPECT_EQ(MediumTree(out), QStringList{QStringLiteral(".dvexport-claim")}) << "the second run wrote nothing";
    EXPECT_EQ(run.Finish(), 0) << qPrintable(run.Output());
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/REPORT/REPORT01.PDF")));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/.dvexport-claim"))) << "the claim goes with the run";
}

// An export killed at any step leaves no mark of the run on a medium it finished, and a medium it left
// unfinished always holds one: the retry into it is refused, saying that an earlier run was cut off
// there, and one into a folder that holds only a killed run's claim goes. So in the divided mode, whose
// last disc's index is named in its "DISK" folder after the claim is gone. (Before, a run killed once
// its index file was written left its claim ".dvexport-claim" on the finished medium, and the retry
// into a killed run's medium said only that the folder was not empty; so did the retry into a divided
// medium killed while its last disc's index was being named.)
TEST(DvToolExport, AnExportKilledAtAnyStepLeavesNoMarkOnAFinishedMedium) {
    if (!ToolBuilt())
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/T1"),
                  trace = DvTest::TempDir() + QStringLiteral("/trace");
    MakeTaskWithReports(task);
    const QStringList marks{QStringLiteral(".dvexport-claim"), QStringLiteral(".dvexport-index")};
    // Whether a medium's tree holds a run's mark, at its top or in a disc's folder.
    const auto marked = [&marks](const QStringList& tree) {
        return std::any_of(tree.cbegin(), tree.cend(),
                           [&marks](const QString& entry) { return marks.contains(QFileInfo(entry).fileName()); });
    };
    const struct {
        const char* mode;
        QStringList options;
        QString index;  // the last index the run names, in the medium
    } modes[] = {{"undivided", {}, QStringLiteral("INDEX_D.XML")},
                 {"divided", {QStringLiteral("--divide"), QStringLiteral("10")}, QStringLiteral("DISK1/INDEX_D.XML")}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        const auto run = [&](const QString& out, QString* messages = nullptr, const QString& step = QString(),
                             const QString& traced = QString()) {
            return RunTool(QStringList{QStringLiteral("export"), task, out} + m.options, messages, step, traced);
        };
        // Each run writes into a new folder OUT of a folder of its own: its steps are named alike.
        const auto target = [&m](const QString& name) {
            const QString folder = DvTest::TempDir() + QLatin1Char('/') + QLatin1String(m.mode) + name;
            QDir().mkpath(folder);
            return folder + QStringLiteral("/OUT");
        };
        QFile::remove(trace);
        ASSERT_EQ(run(target(QStringLiteral("WHOLE")), nullptr, QString(), trace), 0);
        ASSERT_TRUE(MediumTree(target(QStringLiteral("WHOLE"))).contains(m.index));
        QStringList steps = QString::fromUtf8(Bytes(trace)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        steps.removeDuplicates();
        ASSERT_TRUE(steps.contains(QStringLiteral("export:made:1"))) << qPrintable(steps.join(QLatin1Char(' ')));
        int finished = 0, refused = 0, cutAtTheLastIndex = 0;
        for (int i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(qPrintable(steps[i]));
            const QString out = target(QStringLiteral("K") + QString::number(i));
            ASSERT_EQ(run(out, nullptr, steps[i]), 86);
            const QStringList left = MediumTree(out);
            if (left.contains(m.index)) {
                ++finished;
                EXPECT_FALSE(marked(left)) << qPrintable(left.join(QLatin1Char(' ')));
                continue;
            }
            if (left.isEmpty())
                continue;
            ASSERT_TRUE(marked(left)) << qPrintable(left.join(QLatin1Char(' ')));
            QString messages;
            if (left == QStringList{marks[0]}) {
                EXPECT_EQ(run(out, &messages), 0) << qPrintable(messages);
                continue;
            }
            ++refused;
            if (!left.contains(marks[0]))
                ++cutAtTheLastIndex;
            // Every retry says so, not only the first: a refused run leaves the killed run's mark as it was.
            for (int retry = 0; retry < 2; ++retry) {
                messages.clear();
                EXPECT_EQ(run(out, &messages), 1);
                EXPECT_TRUE(messages.contains(out + QStringLiteral(" には途中で中断された提出データの作成が残した"
                                                                   "ファイル/フォルダがあります。")))
                    << qPrintable(messages);
                EXPECT_EQ(MediumTree(out), left);
            }
        }
        EXPECT_GE(finished, 1);
        EXPECT_GE(refused, 5);
        EXPECT_GE(cutAtTheLastIndex, 1) << "a kill once the claim is gone, before the last index is named";
    }
}

// A file of the divided mode's index mark that holds what no run writes there is the user's: the export
// into the folder is refused as into any folder that is not empty, without saying that a run was cut
// off there, and the file stays.
TEST(DvToolExport, AUsersFileOfTheIndexMarksNameIsNoMark) {
    if (!ToolBuilt())
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/T1"), out = DvTest::TempDir() + QStringLiteral("/OUT");
    MakeTaskWithReports(task);
    const QByteArray mine("my own notes\n");
    PutFile(out + QStringLiteral("/DISK1/.dvexport-index"), mine);
    QString messages;
    EXPECT_EQ(
        RunTool({QStringLiteral("export"), task, out, QStringLiteral("--divide"), QStringLiteral("10")}, &messages), 1);
    EXPECT_TRUE(messages.contains(out + QStringLiteral(" にはファイル/フォルダが存在しています。")))
        << qPrintable(messages);
    EXPECT_EQ(Bytes(out + QStringLiteral("/DISK1/.dvexport-index")), mine);
}

// A file of the claim's name that holds what no run writes into its mark is the user's: the export
// into a folder holding it is refused, naming it, and leaves it byte for byte. (Before, it was taken
// for a killed run's mark: the run exited 0 and the file was gone.)
TEST(DvToolExport, AUsersFileOfTheClaimsNameIsRefusedAndKept) {
    if (!ToolBuilt())
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/T1"), out = DvTest::TempDir() + QStringLiteral("/OUT");
    MakeTaskWithReports(task);
    const QByteArray mine("my own notes\r\nline two\n");
    PutFile(out + QStringLiteral("/.dvexport-claim"), mine);
    QString messages;
    EXPECT_EQ(RunTool({QStringLiteral("export"), task, out}, &messages), 1);
    EXPECT_TRUE(messages.contains(QStringLiteral("保存先のフォルダにある '") + out +
                                  QStringLiteral("/.dvexport-claim' は提出データの作成が使うファイルではないため、"
                                                 "提出データを作成できません。")))
        << qPrintable(messages);
    EXPECT_EQ(MediumTree(out), QStringList{QStringLiteral(".dvexport-claim")});
    EXPECT_EQ(Bytes(out + QStringLiteral("/.dvexport-claim")), mine);
}

// A target that is a link leading nowhere is named as such, by the export and by the wizard's check of
// its target. (Before: "ディスクの空き容量が足りません。")
TEST(DvToolExport, ATargetThatIsADanglingLinkIsNamedAsSuch) {
    if (!ToolBuilt())
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/T1"), out = DvTest::TempDir() + QStringLiteral("/OUT");
    MakeTaskWithReports(task);
    ASSERT_TRUE(QFile::link(DvTest::TempDir() + QStringLiteral("/nowhere"), out));
    QString messages;
    EXPECT_EQ(RunTool({QStringLiteral("export"), task, out}, &messages), 1);
    EXPECT_TRUE(messages.contains(QStringLiteral("99\t保存先 ") + out +
                                  QStringLiteral(" は、存在しないフォルダへのリンクです (リンク先: ") +
                                  DvTest::TempDir() + QStringLiteral("/nowhere)。提出データの作成を中断します。")))
        << qPrintable(messages);
    EXPECT_FALSE(QFileInfo::exists(DvTest::TempDir() + QStringLiteral("/nowhere")));
}

namespace {

// A task with two borings as the main window adds them.
void MakeTaskWithTwoBorings(const QString& task) {
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}), 0);
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(RunTool({QStringLiteral("item"), QStringLiteral("add"), task, QStringLiteral("boring_data")}), 0);
}

// The geology part of a medium into a new task, every prompt and confirmation passed over; the exit code.
int ImportBoring(const QString& boringXml, const QString& task, QString* out = nullptr) {
    return RunTool({QStringLiteral("import"), QStringLiteral("boring"), boringXml, task, QStringLiteral("--prompt"),
                    QStringLiteral("ignore"), QStringLiteral("--confirm"), QStringLiteral("ignoreall")},
                   out);
}

// The exchange files a medium's BORING.XML names.
QStringList NamedExchangeFiles(const QString& medium) {
    static const QRegularExpression named(
        QStringLiteral("<ボーリング交換用データファイル名>([^<]*)(<!--[^>]*-->)?</ボーリング交換用データファイル名>"));
    QStringList names;
    const QString text = Cp932::Decode(Bytes(medium + QStringLiteral("/BORING/BORING.XML")));
    for (auto it = named.globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

}  // namespace

// A task with two borings on a file system mounted read-only is exported whole, and its check copy is
// made whole: the exchange files are written in the run's private folder and the medium takes them
// from there, the check copy holding them where its BORING.XML names them for the check; the task
// stays as it was. Before, both failed ("'BED0002.XML' はボーリング交換用データとして作成されなかった…",
// "作成できなかったデータがあるため…中断します。", exit 1).
TEST(DvToolExport, AReadOnlyTaskWithTwoBoringsExportsAndMakesItsCheckCopyWhole) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString temp = DvTest::TempDir(), task = temp + QStringLiteral("/disc"),
                  twin = temp + QStringLiteral("/twin");
    MakeTaskWithTwoBorings(task);
    if (HasFatalFailure())
        return;
    if (const QString refusal = DvTest::ReadOnlyMountRefusal(task); !refusal.isEmpty())
        GTEST_SKIP() << qPrintable(refusal);
    // What the writable twin's medium holds, the read-only task's must hold.
    DvTest::CopyFolder(task, twin);
    QString messages;
    ASSERT_EQ(RunTool({QStringLiteral("export"), twin, temp + QStringLiteral("/M1")}, &messages), 0)
        << qPrintable(messages);
    const QStringList whole = MediumTree(temp + QStringLiteral("/M1"));
    const QStringList exchangeFiles{QStringLiteral("BED0001.XML"), QStringLiteral("BED0002.XML")};
    ASSERT_EQ(NamedExchangeFiles(temp + QStringLiteral("/M1")), exchangeFiles);
    const QStringList before = DvTest::Snapshot(task);
    const QByteArray design = Bytes(task + QStringLiteral("/design.dt"));

    const QString medium = temp + QStringLiteral("/M2");
    const DvTest::ToolRun exported =
        DvTest::RunDvtoolOverReadOnlyFolder(task, {QStringLiteral("export"), task, medium});
    EXPECT_EQ(exported.code, 0) << qPrintable(exported.out) << qPrintable(exported.err);
    EXPECT_EQ(MediumTree(medium), whole);
    EXPECT_EQ(NamedExchangeFiles(medium), exchangeFiles);
    for (const QString& file : exchangeFiles)
        EXPECT_EQ(Bytes(medium + QStringLiteral("/BORING/DATA/") + file),
                  Bytes(temp + QStringLiteral("/M1/BORING/DATA/") + file))
            << qPrintable(file);
    EXPECT_FALSE(exported.out.contains(QStringLiteral("作成されなかった"))) << qPrintable(exported.out);

    const QString copy = temp + QStringLiteral("/CHECK");
    const DvTest::ToolRun checked = DvTest::RunDvtoolOverReadOnlyFolder(
        task, {QStringLiteral("export"), task, copy, QStringLiteral("--check-copy")});
    EXPECT_EQ(checked.code, 0) << qPrintable(checked.out) << qPrintable(checked.err);
    EXPECT_EQ(NamedExchangeFiles(copy), exchangeFiles);
    const QString text = Cp932::Decode(Bytes(copy + QStringLiteral("/BORING/BORING.XML")));
    for (const QString& file : exchangeFiles) {
        const QString path = copy + QStringLiteral("/BORING/DATA/") + file;
        EXPECT_TRUE(QFileInfo(path).isFile()) << qPrintable(file);
        EXPECT_TRUE(text.contains(file + QStringLiteral("<!--") + path + QStringLiteral("-->"))) << qPrintable(text);
    }
    // The check of the copy reads both exchange files: each is judged (no core section), none missing.
    QString findings;
    RunTool({QStringLiteral("check"), copy}, &findings);
    for (const char* line :
         {"74\t0\t1\t99\t'コア情報' が見つかりません。", "74\t0\t2\t99\t'コア情報' が見つかりません。"})
        EXPECT_TRUE(findings.contains(QString::fromUtf8(line))) << line << qPrintable(findings);
    EXPECT_FALSE(findings.contains(QStringLiteral("ボーリング交換用データファイル["))) << qPrintable(findings);

    EXPECT_EQ(DvTest::Snapshot(task), before);
    EXPECT_EQ(Bytes(task + QStringLiteral("/design.dt")), design);
}

// A boring's exchange file has one name, the one BORING.XML gives it: a title number typed apart from
// the boring's own is refused, and a task that already holds one exports the boring's file under that
// name, with the boring's number, and says so. Every exchange file BORING.XML names is on the medium,
// and the standalone check finds none missing. Before, the typed 1234 was taken, the export made
// BED1234.XML while BORING.XML named BED0002.XML, left off the medium with a note, exit 0.
TEST(DvToolExport, ATitleNumberTypedApartFromTheBoringsLeavesNoNamedFileOffTheMedium) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/T1"), medium = DvTest::TempDir() + QStringLiteral("/M");
    MakeTaskWithTwoBorings(task);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(RunTool({QStringLiteral("item"), QStringLiteral("set"), task, QStringLiteral("brginfo2"),
                       QStringLiteral("2"), QStringLiteral("6"), QStringLiteral("1234")}),
              1);
    QString rows;
    RunTool({QStringLiteral("sql"), task + QStringLiteral("/design.dt"),
             QStringLiteral("SELECT boringNo FROM tBORING_DATA_A WHERE dataid = 2")},
            &rows);
    EXPECT_EQ(rows.trimmed(), QStringLiteral("2"));
    // A task stored before the title was kept to the boring's number.
    RunSql(task, {"design.dt|UPDATE tBORING_DATA_A SET boringNo = '1234' WHERE dataid = 2"});
    QString messages;
    ASSERT_EQ(RunTool({QStringLiteral("export"), task, medium}, &messages), 0) << qPrintable(messages);
    EXPECT_TRUE(messages.contains(QStringLiteral("99\tボーリング '新しいボーリング2' の標題情報のボーリング連番 '1234' "
                                                 "はボーリング柱状図のボーリング連番 '2' と異なるため、BED0002.XML に"
                                                 "はボーリング連番 '2' を記入しました。\n")))
        << qPrintable(messages);
    EXPECT_FALSE(messages.contains(QStringLiteral("作成されなかった"))) << qPrintable(messages);
    const QStringList named = NamedExchangeFiles(medium);
    EXPECT_EQ(named, (QStringList{QStringLiteral("BED0001.XML"), QStringLiteral("BED0002.XML")}));
    EXPECT_EQ(QDir(medium + QStringLiteral("/BORING/DATA")).entryList({QStringLiteral("BED????.XML")}, QDir::Files),
              named);
    EXPECT_TRUE(Cp932::Decode(Bytes(medium + QStringLiteral("/BORING/DATA/BED0002.XML")))
                    .contains(QStringLiteral("<ボーリング連番>2</ボーリング連番>")));
    QString findings;
    RunTool({QStringLiteral("check"), medium, QStringLiteral("--wizard")}, &findings);
    EXPECT_FALSE(findings.contains(QStringLiteral("ボーリング交換用データファイル["))) << qPrintable(findings);
}

// A boring whose exchange data (its title) the task lacks is a finding of the check before the export,
// with the file BORING.XML would name: the export stops there, exit 1, nothing written, unless --go-on,
// as for a missing registered file. A task made by statements, and the geology import of the real 2022
// medium (delivered without its exchange files) when the reference folder is at hand. Before, the
// export exited 0 with a note while BORING.XML named the absent files.
TEST(DvToolExport, BoringsWithoutExchangeDataStopAtTheCheckUnlessToldToGoOn) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString temp = DvTest::TempDir();
    const QString made = temp + QStringLiteral("/made");
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), made}), 0);
    RunSql(made,
           {"design.dt|INSERT INTO tBORING (boringid, boringName, boringNo, BoringFile, vno) VALUES "
            "(1, 'B-1', '1', 'BED0001.XML', 1), (2, 'B-2', '2', 'BED0002.XML', 2)",
            "design.dt|INSERT INTO tBORING_DATA_A (dataid, boringNo, boringName, vno) VALUES (1, '1', 'B-1', 1)"});
    const struct Case {
        QString task;
        QStringList findings;
    } cases[] = {
        {made,
         {QStringLiteral("99\tボーリング柱状図 'B-2' にはボーリング交換用データ(標題情報)がないため、ボーリン"
                         "グ交換用データファイルを作成できません。\tBORING/DATA/BED0002.XML\n")}},
        {temp + QStringLiteral("/real"),
         {QStringLiteral("99\tボーリング柱状図 'BV-1' にはボーリング交換用データ(標題情報)がないため、ボーリン"
                         "グ交換用データファイルを作成できません。\tBORING/DATA/BED0001.XML\n"),
          QStringLiteral("99\tボーリング柱状図 'BV-2' にはボーリング交換用データ(標題情報)がないため、ボーリン"
                         "グ交換用データファイルを作成できません。\tBORING/DATA/BED0002.XML\n")}},
    };
    const QString reference = DvTest::ReferenceFile(QStringLiteral("xml-examples/gyomu-nagano-2022/BORING.XML"));
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.task));
        if (c.task != made) {
            if (reference.isEmpty())
                continue;  // the shared reference folder is not here
            ASSERT_EQ(ImportBoring(reference, c.task), 0);
        }
        const QString out = c.task + QStringLiteral("-OUT");
        QString messages;
        EXPECT_EQ(RunTool({QStringLiteral("export"), c.task, out}, &messages), 1);
        for (const QString& finding : c.findings)
            EXPECT_TRUE(messages.contains(finding)) << qPrintable(messages);
        EXPECT_TRUE(messages.endsWith(QStringLiteral("99\t提出データを作成する前の確認で問題が見つかったため、"
                                                     "提出データの作成を中断します。\n")))
            << qPrintable(messages);
        EXPECT_FALSE(QFileInfo::exists(out));

        EXPECT_EQ(RunTool({QStringLiteral("export"), c.task, out, QStringLiteral("--go-on")}, &messages), 0)
            << qPrintable(messages);
        for (const QString& finding : c.findings)
            EXPECT_TRUE(messages.contains(finding)) << qPrintable(messages);
        EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/BORING/BORING.XML")));
    }
}

// Exchange files without the ボーリング連番 their DTD requires import with the serial of the entry of
// BORING.XML that names each, said among the import's messages, and their task then exports whole,
// each file under the name BORING.XML gives it. Before, they imported without a word and the export
// failed for want of the serial, --go-on or not.
TEST(DvToolExport, ExchangeFilesWithoutTheirSerialImportAndExport) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    // The management file lists the borings in the order of their files' names, and in another: the
    // files are read in the order of their names, and each title goes with the boring whose entry names
    // its file. (Before, the titles went with the borings by their places in the two orders, so each
    // exchange file of the next export held the other boring's data.)
    for (const QList<int>& order : {QList<int>{1, 2}, QList<int>{2, 1}}) {
        SCOPED_TRACE(order[0]);
        const QString temp = DvTest::TempDir() + QStringLiteral("/order%1").arg(order[0]);
        const QString medium = QStringLiteral("order%1/m").arg(order[0]);
        QString boringXml =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<BORING DTD_version=\"1.40\">");
        for (const int i : order) {
            boringXml +=
                QStringLiteral("<ボーリング情報><ボーリング名>B-%1</ボーリング名><ボーリング連番>%1</ボーリング連番>"
                               "<ボーリング交換用データ><ボーリング交換用データファイル名>BED000%1.XML"
                               "</ボーリング交換用データファイル名></ボーリング交換用データ></ボーリング情報>")
                    .arg(i);
            DvTest::WriteFile(
                medium + QStringLiteral("/BORING/DATA/BED000%1.XML").arg(i),
                Cp932::Encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
                                             "<ボーリング情報><標題情報><調査基本情報><調査名>調査</調査名>"
                                             "<ボーリング名>B-%1</ボーリング名></調査基本情報></標題情報>"
                                             "</ボーリング情報>")
                                  .arg(i)));
        }
        DvTest::WriteFile(medium + QStringLiteral("/BORING/BORING.XML"),
                          Cp932::Encode(boringXml + QStringLiteral("</BORING>")));
        const QString task = temp + QStringLiteral("/T"), out = temp + QStringLiteral("/OUT");
        QString messages;
        ASSERT_EQ(ImportBoring(temp + QStringLiteral("/m/BORING/BORING.XML"), task, &messages), 0)
            << qPrintable(messages);
        EXPECT_TRUE(
            messages.contains(QStringLiteral("ボーリング交換用データファイル[BED0002.XML]にはボーリング連番がないた"
                                             "め、地質情報管理ファイルでこのファイルのボーリングのボーリング連番 2 を"
                                             "読み込みました。")))
            << qPrintable(messages);
        ASSERT_EQ(RunTool({QStringLiteral("export"), task, out}, &messages), 0) << qPrintable(messages);
        QStringList named;
        for (const int i : order)
            named << QStringLiteral("BED000%1.XML").arg(i);
        EXPECT_EQ(NamedExchangeFiles(out), named);
        for (int i = 1; i <= 2; ++i) {
            const QString written = Cp932::Decode(Bytes(out + QStringLiteral("/BORING/DATA/BED000%1.XML").arg(i)));
            EXPECT_TRUE(written.contains(QStringLiteral("<ボーリング連番>%1</ボーリング連番>").arg(i))) << i;
            EXPECT_TRUE(written.contains(QStringLiteral("<ボーリング名>B-%1</ボーリング名>").arg(i))) << i;
        }
    }
}

// The real 2022 geology delivery with one exchange file no entry names, and with its second entry
// naming the first's file: the import says what it did not read, keeps no title of no boring, and
// the task exports and takes a new boring. (Before, the stray file's title was kept under a key no
// boring had: the export ended, --go-on or not, for its number was a boring's ("…BNo.1の提出データ用
// ファイル名を作成できませんでした。(ボーリング連番 '1' のボーリングが他にあります)"), and the new
// boring's title took that key ("…値が重複しているので、テーブルを変更できませんでした。").)
TEST(DvToolExport, ARealGeologyMediumWithAStrayOrTwiceNamedExchangeFileImportsExportsAndTakesANewBoring) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString boringXml = DvTest::ReferenceFile(QStringLiteral("xml-examples/gyomu-nagano-2022/BORING.XML"));
    const QString bed = QStringLiteral("xml-examples/bed-fukui/");
    // Real exchange files in UTF-8 as they declare (the others hold UTF-8 bytes under shift_jis).
    const QStringList exchange{
        DvTest::ReferenceFile(bed + QStringLiteral("BOREHOLE_FUKUI_18000230811302442-BED0001.xml")),
        DvTest::ReferenceFile(bed + QStringLiteral("BOREHOLE_KIK-NET_BED10121000020023.xml")),
        DvTest::ReferenceFile(bed + QStringLiteral("BOREHOLE_FUKUI_VER4_18000230811902469-BED0001.xml"))};
    if (boringXml.isEmpty() || exchange.contains(QString()))
        GTEST_SKIP() << "the shared reference folder is not here";
    const struct Case {
        const char* name;
        int files;
        bool secondNamesTheFirstsFile;
        QStringList findings;
        QStringList delivered;
    } cases[] = {
        {"three exchange files",
         3,
         false,
         {QStringLiteral(
             "99\tボーリング交換用データファイル[BED0003.XML]は地質情報管理ファイルのどのボーリングにも記載さ"
             "れていないため、読み込みませんでした。\n")},
         {QStringLiteral("BED0001.XML"), QStringLiteral("BED0002.XML")}},
        {"two entries naming one file",
         2,
         true,
         {QStringLiteral(
              "99\tボーリング交換用データファイル[BED0001.XML]は地質情報管理ファイルのボーリング 'BV-1' とボー"
              "リング 'BV-2' に記載されているため、ボーリング 'BV-1' のデータとしてのみ読み込みました。\n"),
          QStringLiteral(
              "99\tボーリング交換用データファイル[BED0002.XML]は地質情報管理ファイルのどのボーリングにも記載さ"
              "れていないため、読み込みませんでした。\n")},
         {QStringLiteral("BED0001.XML")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QString temp = DvTest::TempDir() + QLatin1Char('/') + folder;
        QByteArray management = Bytes(boringXml);
        if (c.secondNamesTheFirstsFile)
            management.replace("BED0002.XML", "BED0001.XML");
        DvTest::WriteFile(folder + QStringLiteral("/m/BORING/BORING.XML"), management);
        for (int i = 0; i < c.files; ++i)
            DvTest::WriteFile(folder + QStringLiteral("/m/BORING/DATA/BED000%1.XML").arg(i + 1), Bytes(exchange[i]));
        const QString task = temp + QStringLiteral("/T"), out = temp + QStringLiteral("/OUT");
        QString messages;
        ASSERT_EQ(ImportBoring(temp + QStringLiteral("/m/BORING/BORING.XML"), task, &messages), 0);
        for (const QString& finding : c.findings)
            EXPECT_TRUE(messages.contains(finding)) << qPrintable(messages);

        EXPECT_EQ(RunTool({QStringLiteral("export"), task, out, QStringLiteral("--go-on")}, &messages), 0)
            << qPrintable(messages);
        EXPECT_EQ(
            QDir(out + QStringLiteral("/BORING/DATA")).entryList({QStringLiteral("*.XML")}, QDir::Files, QDir::Name),
            c.delivered);

        EXPECT_EQ(RunTool({QStringLiteral("item"), QStringLiteral("add"), task, QStringLiteral("boring_data")}), 0);
        EXPECT_EQ(RunTool({QStringLiteral("sql"), task + QStringLiteral("/design.dt"),
                           QStringLiteral("SELECT (SELECT group_concat(boringid, ' ') FROM (SELECT boringid FROM "
                                          "tBORING ORDER BY 1)), (SELECT group_concat(dataid, ' ') FROM (SELECT "
                                          "dataid FROM tBORING_DATA_A ORDER BY 1))")},
                          &messages),
                  0);
        // Every title is a boring's, the new boring's too.
        EXPECT_EQ(messages, c.files == 3 ? QStringLiteral("1 2 3\t1 2 3\n") : QStringLiteral("1 2 3\t1 3\n"));
    }
}

// A title no boring owns, as an older import left one, is left out of the export with a note and
// fails nothing, and a new boring's key passes above it. (Before, the export ended, for the title's
// number was a boring's, and the new boring's title took the stray title's key, which refused it.)
TEST(DvToolExport, AStrayTitleAnOlderImportLeftIsNotedAndANewBoringPassesAboveIt) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/T"), out = DvTest::TempDir() + QStringLiteral("/OUT");
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}), 0);
    RunSql(task, {"design.dt|INSERT INTO tBORING (boringid, boringName, boringNo, BoringFile, vno) VALUES "
                  "(1, 'B-1', '1', 'BED0001.XML', 1)",
                  "design.dt|INSERT INTO tBORING_DATA_A (dataid, boringNo, boringName, vno) VALUES "
                  "(1, '1', 'B-1', 1), (2, '1', 'BNo.1', 2)"});
    QString messages;
    EXPECT_EQ(RunTool({QStringLiteral("export"), task, out}, &messages), 0) << qPrintable(messages);
    EXPECT_TRUE(messages.contains(QStringLiteral("99\t標題情報 'BNo.1' (ボーリング連番 '1') はどのボーリングのもので"
                                                 "もないため、提出データに含まれませんでした。\n")))
        << qPrintable(messages);
    EXPECT_EQ(QDir(out + QStringLiteral("/BORING/DATA")).entryList({QStringLiteral("*.XML")}, QDir::Files),
              QStringList{QStringLiteral("BED0001.XML")});
    EXPECT_EQ(NamedExchangeFiles(out), QStringList{QStringLiteral("BED0001.XML")});

    ASSERT_EQ(RunTool({QStringLiteral("item"), QStringLiteral("add"), task, QStringLiteral("boring_data")}), 0);
    ASSERT_EQ(RunTool({QStringLiteral("sql"), task + QStringLiteral("/design.dt"),
                       QStringLiteral("SELECT b.boringid, b.boringNo, b.BoringFile, t.dataid FROM tBORING b LEFT JOIN "
                                      "tBORING_DATA_A t ON t.dataid = b.boringid ORDER BY b.boringid")},
                      &messages),
              0);
    EXPECT_EQ(messages, QStringLiteral("1\t1\tBED0001.XML\t1\n3\t3\tBED0003.XML\t3\n"));
}
