// The other geology files: registration with the application links' defaults, replacement, the file
// cell, deletion with renumbering and order.
#include "tests/geoitems/GeoTestEnv.h"

#include "common/mdlAppCommon.h"
#include "main/items/mdlRuleBoringOthrs.h"
#include "main/items/mdlRuleCommon.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/ListView.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace O = DvD20::mdlRuleBoringOthrs;

namespace {
QString source(const QString& name, const QByteArray& bytes) {
    return DvTest::WriteFile(QStringLiteral("src/") + name, bytes);
}
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}
QString trashed(const QString& name) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files/") +
           name;
}
QString save(FlexGrid* grid, qint32 id, int row, const QString& text, bool* cancelled = nullptr) {
    QString value = text;
    bool cancel = false;
    O::SaveDetailCell(grid, id, row, value, cancel);
    if (cancelled)
        *cancelled = cancel;
    return value;
}
}  // namespace

TEST_F(GeoTest, GeologyFileRegistrationFillsOnlyEmptyFieldsFromTheLinks) {
    {
        dao::Database soft =
            dao::DBEngine::OpenDatabase(mdlAppCommon::ProgramFileForReading(QStringLiteral("Data/SoftInfo.dat")));
        ASSERT_TRUE(soft);
        ASSERT_TRUE(
            soft.Execute(QStringLiteral("INSERT INTO tSoftwareInfo (id, Enabled, FileExt, SoftwareMaker, SoftwareName, "
                                        "SoftwareVersion) VALUES (1, 1, 'DOC', 'Maker Co', 'Writer', '7.0')")));
        soft.Close();
        mdlDBAccess::CloseSoftInfoDatabase();
    }
    ASSERT_EQ(O::AddNewItem(nullptr, nullptr), 1);
    ASSERT_EQ(O::AddNewItem(nullptr, nullptr), 2);
    O::FillDetailGrid(grid.get(), 1);
    save(grid.get(), 1, 1, QStringLiteral("自前ソフト"));
    O::FillDetailGrid(grid.get(), 1);
    ASSERT_TRUE(O::RegisterItemFile(1, source(QStringLiteral("REPORT.DOC"), "one"), nullptr, grid.get()));
    EXPECT_EQ(Rows("SELECT FileName, SoftwareName, SoftwareVersion, SoftMakerName, Naiyo FROM tBORING_OTHRS_ELECFILES "
                   "WHERE ID=1"),
              QStringList{"REPORT.DOC|自前ソフト|7.0|Maker Co|REPORT"});
    EXPECT_EQ(Values().mid(0, 5), (QStringList{"REPORT.DOC", "自前ソフト", "7.0", "Maker Co", "REPORT"}));
    // The defaults enter their candidate lists, the one not applied as well.
    ListView list;
    O::FillDocumentList(&list);
    EXPECT_TRUE(O::ComboList(42).contains(QStringLiteral("|Writer")));
    EXPECT_TRUE(O::ComboList(45).contains(QStringLiteral("|REPORT")));

    // A second REPORT.DOC gets a free name and its own content.
    ASSERT_TRUE(O::RegisterItemFile(2, source(QStringLiteral("b/REPORT.DOC"), "two"), nullptr, nullptr));
    EXPECT_EQ(Rows("SELECT FileName, Naiyo FROM tBORING_OTHRS_ELECFILES WHERE ID=2"),
              QStringList{"REPORT-1.DOC|REPORT-1"});

    // Replacing: the question names the file; the new file keeps the name, the old one goes to the trash.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbOK});
    MsgBox::ClearLog();
    ASSERT_TRUE(O::RegisterItemFile(1, source(QStringLiteral("c/REPORT.DOC"), "three"), nullptr, nullptr));
    EXPECT_EQ(MsgBox::Log().first().Prompt,
              "選択された標題にはファイル 'REPORT.DOC' が既に存在しています。\r\nこのファイルを置き換えますか?\r\n"
              "(置き換えられるファイルはごみ箱へ移動します。)");
    const QString folder = mdlDBAccess::GetBoringOthrsFolder();
    EXPECT_EQ(contents(folder + "/REPORT.DOC"), "three");
    EXPECT_EQ(contents(trashed("REPORT.DOC")), "one");
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"REPORT-1.DOC", "REPORT.DOC"}));
}

TEST_F(GeoTest, GeologyFileCellRemovalAsksOurQuestion) {
    ASSERT_EQ(O::AddNewItem(nullptr, nullptr), 1);
    ASSERT_TRUE(O::RegisterItemFile(1, source(QStringLiteral("DATA.CSV"), "d"), nullptr, nullptr));
    O::FillDetailGrid(grid.get(), 1);
    ASSERT_EQ(grid->Rows(), 6);
    EXPECT_EQ(grid->CellData(0, 1), "2101");
    bool cancel = false;
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    MsgBox::ClearLog();
    save(grid.get(), 1, 0, QString(), &cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(MsgBox::Log().first().Prompt,
              "選択された地質調査資料 'DATA.CSV' のファイル 'DATA.CSV' を削除しますか?\r\n\r\n"
              "(削除したファイルはごみ箱へ移動します。)");
    EXPECT_TRUE(QFile::exists(trashed("DATA.CSV")));
    EXPECT_EQ(grid->TextMatrix(0, 2), "");
    // With the file gone the cell only empties the name.
    save(grid.get(), 1, 0, QStringLiteral("GONE.CSV"));
    MsgBox::ClearLog();
    save(grid.get(), 1, 0, QString(), &cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(MsgBox::Log().isEmpty());
    EXPECT_EQ(Rows("SELECT FileName FROM tBORING_OTHRS_ELECFILES"), QStringList{""});
}

TEST_F(GeoTest, GeologyFilesAreDeletedAndOrdered) {
    for (int i = 1; i <= 4; ++i) {
        ASSERT_EQ(O::AddNewItem(nullptr, nullptr), i);
        O::FillDetailGrid(grid.get(), i);
        save(grid.get(), i, 4, QStringLiteral("内容%1").arg(i));
    }
    ASSERT_TRUE(O::RegisterItemFile(2, source(QStringLiteral("TWO.TXT"), "2"), nullptr, nullptr));
    ListView list;
    O::FillDocumentList(&list);
    EXPECT_EQ(list.Item("docbrgothrs2")->SubItem(QStringLiteral("vno")), "  2");

    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    MsgBox::ClearLog();
    ASSERT_TRUE(O::DeleteItems(2, nullptr, &list));
    EXPECT_EQ(MsgBox::Log().first().Prompt,
              "選択された地質調査資料 'TWO.TXT' を削除してもよろしいですか?\r\n\r\n"
              "(この地質調査資料に関連付けられたファイル 'TWO.TXT' はごみ箱へ移動します。)");
    EXPECT_TRUE(QFile::exists(trashed("TWO.TXT")));
    EXPECT_EQ(Rows("SELECT ID, vno, Naiyo FROM tBORING_OTHRS_ELECFILES ORDER BY ID"),
              (QStringList{"1|1|内容1", "2|2|内容3", "3|3|内容4"}));
    ASSERT_EQ(list.ItemCount(), 3);
    EXPECT_EQ(list.Item("docbrgothrs2")->SubItem(QStringLiteral("Naiyo")), "内容3");
    EXPECT_EQ(list.Item("docbrgothrs3")->SubItem(QStringLiteral("vno")), "  3");
    EXPECT_EQ(list.Item("docbrgothrs4"), nullptr);

    // Shown as 3, 1, 2.
    QVector<qint32> order{0, 2, 3, 1};
    O::ApplyItemOrder(order, &list);
    EXPECT_EQ(Rows("SELECT ID, vno, flags1, Naiyo FROM tBORING_OTHRS_ELECFILES ORDER BY ID"),
              (QStringList{"1|1|0|内容4", "2|2|0|内容1", "3|3|0|内容3"}));
    EXPECT_EQ(list.Item("docbrgothrs1")->SubItem(QStringLiteral("Naiyo")), "内容4");

    // Only the last three digits of a large order number are shown.
    ASSERT_TRUE(Exec("UPDATE tBORING_OTHRS_ELECFILES SET vno=1234 WHERE ID=1"));
    O::RefreshListRow(1, &list);
    EXPECT_EQ(list.Item("docbrgothrs1")->SubItem(QStringLiteral("vno")), "234");
}

TEST_F(GeoTest, CorePhotoAndGeologyFileRowsHaveHelpPages) {
    EXPECT_EQ(DvD20::mdlRuleCommon::RuleRowCount(13500), 11);
    EXPECT_EQ(DvD20::mdlRuleCommon::RuleRowCount(15000), 6);
    int pages = 0;
    for (long base : {13500L, 15000L})
        for (int i = 1; i <= DvD20::mdlRuleCommon::RuleRowCount(base); ++i)
            if (const long id = DvD20::mdlRuleCommon::RuleLong(base + 10L * i + 9); id > 0) {
                ++pages;
                EXPECT_TRUE(QFile::exists(DvTest::ProgramDir() + QStringLiteral("/help/%1.html").arg(id))) << id;
            }
    EXPECT_EQ(pages, 16);
}
