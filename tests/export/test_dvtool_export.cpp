// The test driver's export command, run as a separate process on the build tree's program folder.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

int RunTool(const QStringList& args, QString* out = nullptr, const QString& faultStep = QString()) {
    QProcess process;
    if (!faultStep.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DV_FAULT_STEP"), faultStep);
        process.setProcessEnvironment(env);
    }
    process.start(DvTest::ProgramDir() + QStringLiteral("/dvtool"), args);
    if (!process.waitForFinished(120000))
        return -1;
    if (out)
        *out = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitCode();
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
    EXPECT_EQ(RunTool({QStringLiteral("export"), DvTest::TempDir(), copy}), 2) << "no design.dt";
    const QString file = DvTest::WriteFile(QStringLiteral("afile"), QByteArray("x"));
    EXPECT_EQ(RunTool({QStringLiteral("export"), task, file}), 2) << "OUT is a file";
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
