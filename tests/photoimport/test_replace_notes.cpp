// A replace of the photographs whose trash refuses the old photo database and folder: the wizard and
// the data file's run end as a success and tell the user where the old ones stayed.
#include "tests/photoimport/PhotoTestEnv.h"
#include "tests/support/TestSupport.h"
#include "xmltools/photoimport/PhotoDataImport.h"
#include "xmltools/photoimport/frmImportPHOTO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace PhotoTest;

namespace {

// The trash refuses every entry: the user's data folder holds a file of its name.
void RefuseTheTrash() {
    DvTest::WriteFile(QStringLiteral("home/.local/share/Trash"), "not a folder");
    ASSERT_TRUE(QFileInfo(DvTest::TempDir() + QStringLiteral("/home/.local/share/Trash")).isFile());
}

// The lines the replace gives for the old photo database and folder it kept in task, as they are
// named there now.
QStringList KeptLines(const QString& task) {
    QStringList lines;
    for (const QString& name : {QStringLiteral("photo.dt"), QStringLiteral("PHOTO")}) {
        const QStringList kept = QDir(task).entryList({name + QStringLiteral(".置換前-*")}, QDir::AllEntries);
        EXPECT_EQ(kept.size(), 1) << qPrintable(name);
        lines << QStringLiteral("古い ") + name +
                     QStringLiteral(" をごみ箱に移せなかったため、業務データのフォルダに ") + kept.value(0) +
                     QStringLiteral(" として残しました: ") + task + QLatin1Char('/') + kept.value(0);
    }
    return lines;
}

// The wizard on task, its option (0 replace, 1 add) chosen and the medium's PHOTO.XML in its file box,
// run from its confirmation page with the Next button: true when it reached its last page.
bool RunTheWizard(DvXMLD2::frmImportPHOTO& form, const QString& task, int option, const QString& medium) {
    form.SetCurrentKojiFile(task + QStringLiteral("/design.dt"));
    form.optKoji[option]->setChecked(true);
    form.txtIndexCXML->setText(medium + QStringLiteral("/PHOTO.XML"));
    form.show();
    if (!form.SelectPage(4))
        return false;
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    return form.CurrentPage() == 6;
}

// A run of an empty data file (the template's tables, no photograph) into task in mode target, as the
// wizard starts it; the run's outcome.
bool RunEmptyDataFile(const QString& task, DvXMLD2::PhotoTarget target, FakeOwner& owner, bool* errorFlag) {
    const QString data = DvTest::TempDir() + QStringLiteral("/src/Photo.ivg");
    QDir().mkpath(DvTest::TempDir() + QStringLiteral("/src/PHOTO/PIC"));
    if (!QFileInfo::exists(data) && !QFile::copy(DvTest::ProgramDir() + QStringLiteral("/photo.tpl"), data))
        return false;
    QFile(data).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    DvXMLD2::PhotoDataImport run;
    run.SetOwner(&owner);
    run.SetDataFile(data);
    run.SetTarget(target);
    run.SetCurrentKojiFile(task + QStringLiteral("/design.dt"));
    run.SetSaveTo(task);
    const bool completed = run.CreateTaskFromPhotoData();
    *errorFlag = run.ErrorFlag();
    return completed;
}

}  // namespace

// The wizard's replace from a PHOTO.XML, run with its Next button: "正常に終了しました", then where each
// old entry stayed, which holds the old photograph. (Before, the old ones were removed for good, or
// went to a "files" folder of the current folder.)
TEST_F(PhotoImportTest, TheWizardsReplaceSaysWhereTheOldPhotographsStayedAsASuccess) {
    const QString task = NewTask();
    DvTest::WriteFile(QStringLiteral("task/PHOTO/PIC/OLD.JPG"), "old picture");
    const QByteArray oldDatabase = FileBytes(task + QStringLiteral("/photo.dt"));
    const QString medium = OnePhotoMedium();
    RefuseTheTrash();
    DvXMLD2::frmImportPHOTO form;
    ASSERT_TRUE(RunTheWizard(form, task, 0, medium));
    EXPECT_FALSE(form.ErrorFlag());
    EXPECT_EQ(form.FolderSaveTo(), task);
    const QStringList kept = KeptLines(task);
    EXPECT_EQ(form.txtFinish->toPlainText(),
              QStringLiteral("データの読み込みは正常に終了しました。\n") + kept.join(QLatin1Char('\n')));
    const QString oldPhoto = kept[1].section(QStringLiteral(": "), -1);
    EXPECT_EQ(FileBytes(oldPhoto + QStringLiteral("/PIC/OLD.JPG")), QByteArray("old picture"));
    EXPECT_EQ(FileBytes(kept[0].section(QStringLiteral(": "), -1)), oldDatabase);
    EXPECT_TRUE(QFileInfo::exists(task + QStringLiteral("/PHOTO/PIC/P0000001.jpg")));
}

// The same of the photo product's data file: the run succeeds, with no error mark, and its log says
// where the old ones stayed.
TEST_F(PhotoImportTest, TheDataFilesReplaceSaysWhereTheOldPhotographsStayedAsASuccess) {
    const QString task = NewTask();
    DvTest::WriteFile(QStringLiteral("task/PHOTO/PIC/OLD.JPG"), "old picture");
    RefuseTheTrash();
    FakeOwner owner;
    bool errorFlag = true;
    ASSERT_TRUE(RunEmptyDataFile(task, DvXMLD2::kTargetReplace, owner, &errorFlag)) << qPrintable(owner.log);
    EXPECT_FALSE(errorFlag);
    const QStringList kept = KeptLines(task);
    EXPECT_EQ(owner.log, kept.join(QStringLiteral("\r\n")));
    EXPECT_EQ(FileBytes(kept[1].section(QStringLiteral(": "), -1) + QStringLiteral("/PIC/OLD.JPG")),
              QByteArray("old picture"));
}

// What a run repairs of a dead run before it writes (here a dead run's work folder) is told, and is
// no failure of the run's: the wizard says it ended well, the data file's run keeps no error mark.
// (Before, the repair's line made both say an error had happened.)
TEST_F(PhotoImportTest, ARepairBeforeTheRunIsToldAsNoFailure) {
    const QString removed = QStringLiteral("中断された読み込みの作業フォルダを削除しました: 1");
    const QString task = NewTask();
    const QString medium = OnePhotoMedium();
    for (const bool replace : {true, false}) {
        SCOPED_TRACE(replace ? "replace" : "add");
        ASSERT_TRUE(QDir().mkpath(task + QStringLiteral("/.dvswap-dead/new")));
        DvXMLD2::frmImportPHOTO form;
        ASSERT_TRUE(RunTheWizard(form, task, replace ? 0 : 1, medium));
        EXPECT_FALSE(form.ErrorFlag());
        EXPECT_EQ(form.txtFinish->toPlainText(), QStringLiteral("データの読み込みは正常に終了しました。\n") + removed);
        EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/.dvswap-dead")));
    }

    ASSERT_TRUE(QDir().mkpath(task + QStringLiteral("/.dvswap-dead/new")));
    FakeOwner owner;
    bool errorFlag = true;
    ASSERT_TRUE(RunEmptyDataFile(task, DvXMLD2::kTargetAdd, owner, &errorFlag)) << qPrintable(owner.log);
    EXPECT_FALSE(errorFlag);
    EXPECT_EQ(owner.log, removed);
}
