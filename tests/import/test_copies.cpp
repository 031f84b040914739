// What the delivery and geology runs write: every file made new, so that nothing the user has is
// written over or taken for the medium's, a run into the folder of its own medium or into a folder
// holding the user's files refused before it touches anything, and a failed run removing only what it
// made; and the space the geology wizard asks for.
#include "tests/import/GeologyTestEnv.h"

#include "tests/support/TestSupport.h"
#include "xmltools/import/BoringImportSteps.h"
#include "xmltools/import/CImportBORINGXML.h"
#include "xmltools/import/CImportXML.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <functional>

using namespace DvXMLD2;

namespace {

using Copies = GeologyTest;

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A delivery run and a geology run of a new task, from the medium at medium into target; the run's
// findings after it.
struct NewTaskRun {
    const char* name;
    std::function<bool(const QString& medium, const QString& target, QStringList& findings)> run;
};

QStringList Findings(CErrorLogs& logs) {
    QStringList texts;
    for (const auto& finding : logs)
        texts << finding->ErrCustomMessage();
    return texts;
}

const NewTaskRun kRuns[] = {
    {"delivery",
     [](const QString& medium, const QString& target, QStringList& findings) {
         CImportXML run;
         run.SetINDEXDFileName(QStringLiteral("INDEX_D.XML"));
         run.SetMediaDir(medium);
         run.SetSaveFolder(target);
         const bool ok = run.ImportXML();
         findings = Findings(run.ErrorLogs());
         return ok;
     }},
    {"geology",
     [](const QString& medium, const QString& target, QStringList& findings) {
         CImportBORINGXML run;
         run.SetMediaDir(medium + QStringLiteral("/BORING"));
         run.SetSaveFolder(target);
         run.SetReadType(CImportBORINGXML::NewTask);
         const bool ok = run.ImportXML();
         findings = Findings(run.ErrorLogs());
         return ok;
     }},
};

}  // namespace

// A medium with the delivery's index, a report and a boring: what both runs read.
TEST_F(Copies, ARunIntoTheFolderOfItsOwnMediumIsRefusedAndTouchesNothing) {
    for (const NewTaskRun& r : kRuns) {
        SCOPED_TRACE(r.name);
        const QString m = QStringLiteral("own-") + QLatin1String(r.name);
        Index03(m);
        File(m + QStringLiteral("/REPORT/R.PDF"), "report");
        BoringXml(m + QStringLiteral("/BORING/BORING.XML"), QStringLiteral("1.40"),
                  QStringLiteral("<ボーリング情報><ボーリング名>B</ボーリング名></ボーリング情報>"));
        const QString medium = temp + QLatin1Char('/') + m;
        const QStringList before = DvTest::Snapshot(medium);
        QStringList findings;
        EXPECT_FALSE(r.run(medium, medium, findings));
        ASSERT_EQ(findings.size(), 1) << qPrintable(findings.join('\n'));
        EXPECT_TRUE(findings.first().startsWith(QStringLiteral("読み込み元の '") + medium))
            << qPrintable(findings.first());
        EXPECT_EQ(DvTest::Snapshot(medium), before);
    }
}

// A new task's folder that holds only a user's picture: the run started from code refuses it as the
// wizard's check does, naming what is there, and the picture stays the user's; so does the test
// driver's run.
TEST_F(Copies, ANewTaskFolderWithTheUsersPictureIsRefusedAndThePictureKept) {
    Index03(QStringLiteral("m"));
    BoringXml(QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("1.40"),
              QStringLiteral("<ボーリング情報><ボーリング名>B</ボーリング名></ボーリング情報>"));
    const QString medium = temp + QStringLiteral("/m");
    for (const NewTaskRun& r : kRuns) {
        SCOPED_TRACE(r.name);
        const QString target = temp + QStringLiteral("/z-") + QLatin1String(r.name);
        const QString picture = File(
            QStringLiteral("z-") + QLatin1String(r.name) + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "the user's");
        const QStringList before = DvTest::Snapshot(target);
        QStringList findings;
        EXPECT_FALSE(r.run(medium, target, findings));
        ASSERT_EQ(findings.size(), 1) << qPrintable(findings.join('\n'));
        EXPECT_TRUE(findings.first().contains(QStringLiteral("(PHOTO/)"))) << qPrintable(findings.first());
        EXPECT_EQ(DvTest::Snapshot(target), before);
        EXPECT_EQ(Bytes(picture), QByteArray("the user's"));
    }
    const QString z = temp + QStringLiteral("/z");
    const QString picture = File(QStringLiteral("z/PHOTO/PIC/P0000001.JPG"), "the user's");
    const DvTest::ToolRun run = DvTest::RunDvtool(
        {QStringLiteral("import"), QStringLiteral("delivery"), medium + QStringLiteral("/INDEX_D.XML"), z});
    EXPECT_EQ(run.code, 1) << qPrintable(run.out + run.err);
    EXPECT_EQ(Tree(z), QStringList{QStringLiteral("PHOTO/PIC/P0000001.JPG")});
    EXPECT_EQ(Bytes(picture), QByteArray("the user's"));
}

// The undo of a failed run removes what the run made as it made it: a copy the user replaced
// meanwhile and a file the user put into a folder the run made stay, and so does that folder.
TEST_F(Copies, TheUndoRemovesOnlyWhatTheRunMade) {
    class UndoableRun : public CImportXML {
    public:
        using MediaImportRun::Undo;
    };
    const QString target = temp + QStringLiteral("/into");
    QDir().mkpath(target);
    File(QStringLiteral("into/keep.txt"), "mine");
    for (const char* name : {"REPORT/A", "REPORT/B", "DRAWING/C", "SURVEY/D"})
        File(QStringLiteral("m/") + QLatin1String(name), name);
    UndoableRun run;
    run.SetSaveFolder(target);
    run.SetMediaDir(temp + QStringLiteral("/m"));
    CFiles files;
    for (const char* name : {"REPORT/A", "REPORT/B", "DRAWING/C", "SURVEY/D"}) {
        auto f = files.Add();
        f->SrcFileName = QStringLiteral("/") + QLatin1String(name);
        f->FileName = target + QStringLiteral("/") + QLatin1String(name);
    }
    ASSERT_TRUE(run.CopyMediaFiles(files, 0, 100));
    ASSERT_EQ(Tree(target).size(), 5);
    ASSERT_TRUE(QFile::remove(target + QStringLiteral("/REPORT/A")));
    File(QStringLiteral("into/REPORT/A"), "the user's");
    File(QStringLiteral("into/DRAWING/mine.txt"), "mine");
    run.Undo();
    EXPECT_EQ(Tree(target), (QStringList{QStringLiteral("DRAWING/mine.txt"), QStringLiteral("REPORT/A"),
                                         QStringLiteral("keep.txt")}));
    EXPECT_EQ(Bytes(target + QStringLiteral("/REPORT/A")), QByteArray("the user's"));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/SURVEY")));
}

// The space the geology wizard's folder page asks for covers what a run from the real 2022
// management file with two real exchange files writes into the new task.
TEST_F(Copies, TheGeologyWizardsNeededSpaceCoversWhatTheRunWrites) {
    const QString reference = DvTest::ReferenceFile(QStringLiteral("xml-examples/gyomu-nagano-2022/BORING.XML"));
    const QString first =
        DvTest::ReferenceFile(QStringLiteral("xml-examples/bed-fukui/BOREHOLE_FUKUI_18000230811302442-BED0001.xml"));
    const QString second = DvTest::ReferenceFile(
        QStringLiteral("xml-examples/bed-fukui/BOREHOLE_FUKUI_VER4_18000230811902469-BED0001.xml"));
    if (reference.isEmpty() || first.isEmpty() || second.isEmpty())
        GTEST_SKIP() << "the shared reference data are not at hand";
    QDir().mkpath(temp + QStringLiteral("/m/BORING/DATA"));
    // Beside the management file the other files of the delivery, which the run does not read: they
    // are not counted (they used to be, with every file below the folder).
    for (const QString& name : QDir(QFileInfo(reference).path()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QFileInfo(reference).path() + QLatin1Char('/') + name,
                                temp + QStringLiteral("/m/BORING/") + name));
    File(QStringLiteral("m/BORING/OTHRS/unlisted.bin"), QByteArray(1 << 20, 'u'));
    ASSERT_TRUE(QFile::copy(first, temp + QStringLiteral("/m/BORING/DATA/BED0001.XML")));
    ASSERT_TRUE(QFile::copy(second, temp + QStringLiteral("/m/BORING/DATA/BED0002.XML")));
    const QString boringXml = temp + QStringLiteral("/m/BORING/BORING.XML");
    const QString target = temp + QStringLiteral("/new");
    BoringImportSteps steps;
    ASSERT_TRUE(steps.CheckBoringXML(boringXml));
    QString kind;
    QString required;
    steps.ShowMediaInfo(temp, boringXml, kind, required);
    EXPECT_FALSE(required.startsWith(QStringLiteral("0 "))) << qPrintable(required);
    const quint64 needed = BoringImportSteps::RequiredBytes(temp + QStringLiteral("/m/BORING"));
    ASSERT_TRUE(steps.RunImport(nullptr, boringXml, false, QString(), target)) << qPrintable(steps.CreateLog);
    quint64 written = 0;
    for (QDirIterator it(target, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        written += quint64(it.nextFileInfo().size());
    EXPECT_GT(written, 0u);
    EXPECT_GE(needed, written);
    EXPECT_LT(needed, written + (1u << 20));
}
