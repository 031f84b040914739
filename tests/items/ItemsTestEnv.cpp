/*
 * Builds and takes down the surroundings of each item test: a program folder with the named data
 * files, an open task below the temp folder, and the controls the item code fills. The test
 * framework runs SetUp before and TearDown after each test body on a fresh fixture, so members are
 * not shared, while the string table folder, the open task and Err are reached through static
 * calls and have to be put back. Tests then act on the task and read the outcome through Rows.
 */
#include "tests/items/ItemsTestEnv.h"

#include "common/StringTable.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/dao/Dao.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

void ItemsTest::SetUp() {
    const QString program = DvTest::UsePrivateProgramFolder(
        {"design.tpl", "photo.tpl", "Boring.dat", "Data/DsgnInfo.dat", "Data/SoftInfo.dat", "Drawing.dat"});
    // A failed ASSERT leaves SetUp at once; the test body is then skipped but TearDown still runs,
    // so it must cope with controls that were never made.
    ASSERT_FALSE(program.isEmpty());
    StringTable::UseFolder(QStringLiteral("DvD20"), DvTest::ProgramDir() + QStringLiteral("/strings/DvD20"));
    mdlDBAccess::InitDatabaseEngine(false);
    task = DvTest::TempDir() + QStringLiteral("/task");
    ASSERT_TRUE(mdlDBAccess::CreateTaskFolder(task));
    ASSERT_TRUE(mdlDBAccess::OpenTask(task));
    UseStandards(4, 5);
    grid = std::make_unique<FlexGrid>();
    list = std::make_unique<ListView>();
    files = std::make_unique<ListView>();
    files->SetSmallIcons(ImageList::CreateFileTypeList(files.get()));
    list->SetSmallIcons(ImageList::CreateFileTypeList(list.get()));
    tree = std::make_unique<TreeView>();
    // The root goes in first because both children name it by its key.
    tree->AddNode(QString(), TreeView::tvwLast, QStringLiteral("root"), QStringLiteral("業務"));
    tree->AddNode(QStringLiteral("root"), TreeView::tvwChild, QStringLiteral("report"), QStringLiteral("報告書"));
    tree->AddNode(QStringLiteral("root"), TreeView::tvwChild, QStringLiteral("drawing"), QStringLiteral("図面"));
    Err::Clear();
}

void ItemsTest::TearDown() {
    grid.reset();
    list.reset();
    files.reset();
    tree.reset();
    mdlDBAccess::CloseTask();
    mdlDBAccess::ReleaseDatabases();
    StringTable::UseFolder(QStringLiteral("DvD20"), QString());
    DvTest::RestoreProgramFolder();
    Err::Clear();
}

void ItemsTest::UseStandards(qint32 indexD, qint32 drawing) {
    // The whole record is read, changed and stored, so that its other fields keep their values.
    AppliedStandards s = mdlDBAccess::GetAppliedStandards();
    s.IndexD = indexD;
    s.Drawing = drawing;
    mdlDBAccess::SetAppliedStandards(s);
}

QStringList ItemsTest::Rows(const QString& sql, const QVariantList& params) {
    QStringList out;
    dao::Recordset rs = mdlDBAccess::GetTaskDatabase().OpenRecordset(sql, params);
    // A recordset that did not open gives an empty list, the same answer as a query without rows.
    while (rs && !rs.Eof()) {
        QStringList fields;
        for (int i = 0; i < rs.Fields().Count(); ++i)
            fields << mdlDBAccess::FieldToText(rs.Value(i));
        out << fields.join(QLatin1Char('|'));
        rs.MoveNext();
    }
    return out;
}

QString ItemsTest::Source(const QString& name, const QByteArray& bytes) {
    return DvTest::WriteFile(QStringLiteral("sources/") + name, bytes);
}
