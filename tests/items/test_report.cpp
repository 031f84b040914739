// The report controller and its file controller on a task of their own.
#include "tests/items/ItemsTestEnv.h"

#include "common/CString.h"
#include "main/items/Document.h"
#include "main/items/mdlRuleCommon.h"
#include "main/items/mdlRuleReport.h"
#include "main/items/mdlRuleReportFiles.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace R = DvD20::mdlRuleReport;
namespace RF = DvD20::mdlRuleReportFiles;

namespace {
// SaveDetailCell converts the text in place through its reference, so the helper returns what the
// cell should now show. Whether the save was cancelled is reported only to callers that pass a
// pointer.
QString save(FlexGrid* grid, qint32 id, int row, const QString& text, bool* cancelled = nullptr) {
    QString value = text;
    bool cancel = false;
    R::SaveDetailCell(grid, id, row, value, cancel);
    if (cancelled)
        *cancelled = cancel;
    return value;
}
}  // namespace

TEST_F(ItemsTest, ReportGridFollowsTheIndexEdition) {
    // Tree, list and grid may be null when no window is to follow the change. The return value is
    // the new report's number.
    ASSERT_EQ(R::AddNewItem(nullptr, nullptr, QString(), QString()), 1);
    // The first code selects the grid's layout: 1 gives eight rows, 4 gives nine, with the
    // Japanese file name added as row 3. The grid has to be filled again for a change to show.
    UseStandards(1, 5);
    R::FillDetailGrid(grid.get(), 1);
    EXPECT_EQ(grid->Rows(), 8);
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("報告書ファイル名"));
    // Column 2 carries the edit kind and column 1 the rule number, both as text beside the visible
    // cell.
    EXPECT_EQ(grid->CellData(2, 2), QStringLiteral("&H80000006"));
    EXPECT_EQ(grid->CellData(0, 1), QStringLiteral("1201"));
    EXPECT_EQ(grid->TextMatrix(0, 0), QStringLiteral("◎"));
    // A report added with an empty name gets a default name ending in its number.
    EXPECT_EQ(grid->TextMatrix(0, 2), QStringLiteral("新しい報告書1"));
    EXPECT_EQ(grid->Tag(), QStringLiteral("-1"));
    UseStandards(4, 5);
    R::FillDetailGrid(grid.get(), 1);
    EXPECT_EQ(grid->Rows(), 9);
    EXPECT_EQ(grid->TextMatrix(3, 1), QStringLiteral("報告書ファイル日本語名"));
    EXPECT_EQ(DvD20::mdlRuleCommon::RowRuleId(grid.get(), 8), 18090L);
    R::FillDetailGrid(grid.get(), 7);  // no such report: the empty grid
    EXPECT_EQ(grid->Rows(), 0);
    EXPECT_EQ(grid->Cols(), 0);
}

TEST_F(ItemsTest, ReportsAreAddedNumberedAndListed) {
    R::FillDocumentList(list.get());  // the "report" node is chosen: the list shows the reports
    EXPECT_EQ(R::AddNewItem(tree.get(), list.get(), QString(), QString()), 1);
    EXPECT_EQ(R::AddNewItem(tree.get(), list.get(), QStringLiteral("設計報告"), QStringLiteral("Writer 1.0")), 2);
    EXPECT_EQ(R::GetItemCount(), 2);
    // Rows gives one string for each record with its fields parted by |, so an empty software name
    // shows as two bars in a row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT reportid, ReportName, SoftwareName, vno FROM tREPORT ORDER BY reportid")),
              (QStringList{QStringLiteral("1|新しい報告書1||1"), QStringLiteral("2|設計報告|Writer 1.0|2")}));
    // The same report is dirreport2 in the tree and docreport2 in the list.
    EXPECT_NE(tree->Node(QStringLiteral("dirreport2")), nullptr);
    // The report added last is left selected.
    ASSERT_NE(list->SelectedItem(), nullptr);
    EXPECT_EQ(list->SelectedItem()->Key(), QStringLiteral("docreport2"));
    EXPECT_EQ(list->Item(QStringLiteral("docreport2"))->Text(), QStringLiteral("設計報告"));
    // The bar in front of the name parts the entries of the combo list; looking for it with the
    // name shows that the name is an entry of its own.
    EXPECT_TRUE(R::ComboList(0).contains(QStringLiteral("|設計報告")));
    Documents docs = R::GetTreeDocuments();
    // Documents are counted from 1, so Item(2) is the second report.
    ASSERT_EQ(docs.Count(), 2);
    EXPECT_EQ(docs.Item(2)->Key(), QStringLiteral("dirreport2"));
    EXPECT_EQ(docs.Item(2)->Text(), QStringLiteral("設計報告"));

    R::FillDocumentList(list.get());
    // Filling again replaces the rows added one by one, so the count remains 2.
    ASSERT_EQ(list->ItemCount(), 2);
    ListItem* item = list->Item(QStringLiteral("docreport1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(list->Column(QStringLiteral("vno"))->Position(), 1);
    // No file has been registered yet. The row then shows the broken-link text, a dash for the
    // size and an empty tag, where a report with a file has its full path.
    EXPECT_EQ(item->SubItem(QStringLiteral("FileType")), QStringLiteral("( ! ) リンク切れ"));
    EXPECT_EQ(item->SubItem(QStringLiteral("FileSize")), QStringLiteral("- KB"));
    // The number is filled with spaces to three places.
    EXPECT_EQ(item->SubItem(QStringLiteral("vno")), QStringLiteral("  1"));
    EXPECT_EQ(item->Tag(), QString());
}

TEST_F(ItemsTest, ReportFileSizesRoundUpToWholeKilobytes) {
    // The sizes lie around the step: 1024 bytes are exactly 1 KB, one byte more already shows 2
    // KB, and an empty file stays at 0 KB.
    for (auto [bytes, shown] : {std::pair{0, "0 KB"}, std::pair{1024, "1 KB"}, std::pair{1025, "2 KB"}}) {
        const qint32 id = R::AddNewItem(nullptr, nullptr, QString(), QString());
        ASSERT_TRUE(R::RegisterItemFile(id, Source(QStringLiteral("s%1.pdf").arg(bytes), QByteArray(bytes, 'x')),
                                        nullptr, nullptr));
    }
    R::FillDocumentList(list.get());
    QStringList sizes;
    for (ListItem* item : list->Items())
        sizes << item->SubItem(QStringLiteral("FileSize"));
    EXPECT_EQ(sizes, (QStringList{QStringLiteral("0 KB"), QStringLiteral("1 KB"), QStringLiteral("2 KB")}));
    // Report 1 got the empty file, so its tag is the full path of s0.pdf inside the task's REPORT
    // folder.
    EXPECT_EQ(list->Item(QStringLiteral("docreport1"))->Tag(), task + QStringLiteral("/REPORT/s0.pdf"));
}

TEST_F(ItemsTest, ReportCellsAreConvertedSavedAndTheReserveKeepsItsLines) {
    R::AddNewItem(nullptr, nullptr, QString(), QString());
    R::FillDetailGrid(grid.get(), 1);
    EXPECT_EQ(save(grid.get(), 1, 0, QStringLiteral("基本設計報告書")), QStringLiteral("基本設計報告書"));
    // Row 8 is the reserve. The empty line is dropped, and each remaining line becomes a record of
    // its own with vno counting from 1.
    EXPECT_EQ(save(grid.get(), 1, 8, QStringLiteral("a\r\n\r\nb")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Reserve, vno FROM tREPORT_RESERVE WHERE reportid=1 ORDER BY vno")),
              (QStringList{QStringLiteral("a|1"), QStringLiteral("b|2")}));
    // A second save of the reserve row replaces the lines (the template's ID counts up).
    EXPECT_EQ(save(grid.get(), 1, 8, QStringLiteral("c")), QStringLiteral("c"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Reserve FROM tREPORT_RESERVE")), QStringList{QStringLiteral("c")});
    // A text made only of line breaks has no lines left, so saving it removes the stored records
    // instead of adding an empty one.
    EXPECT_EQ(save(grid.get(), 1, 8, QStringLiteral("\r\n")), QString());
    EXPECT_TRUE(Rows(QStringLiteral("SELECT Reserve FROM tREPORT_RESERVE")).isEmpty());
    // Beyond the byte limit the text is cut.
    const QString longName = QString(300, QChar(0x3042));
    EXPECT_EQ(save(grid.get(), 1, 0, longName).size(), 127);
    // Filling from the database again shows that the stored name was cut too, not just the text
    // handed back to the caller.
    R::FillDetailGrid(grid.get(), 1);
    EXPECT_EQ(grid->TextMatrix(0, 2).size(), 127);
    bool cancel = false;
    QString value = QStringLiteral("x");
    R::SaveDetailCell(nullptr, 1, 0, value, cancel);
    // Without a grid the save is refused, and the caller learns this through cancel.
    EXPECT_TRUE(cancel);
}

TEST_F(ItemsTest, PrepareCellEditOffersTheRowsLists) {
    R::AddNewItem(nullptr, nullptr, QStringLiteral("名1"), QStringLiteral("ソフト"));
    R::FillDocumentList(list.get());
    R::FillDetailGrid(grid.get(), 1);
    // The edit list is prepared for the selected cell, so the selection must come before each
    // call.
    grid->Select(2, 2);
    R::PrepareCellEdit(grid.get());
    EXPECT_EQ(grid->ComboList(), QStringLiteral("..."));
    grid->Select(4, 2);
    R::PrepareCellEdit(grid.get());
    // Row 4 offers software names already used by a report, here the one given when the report was
    // added.
    EXPECT_TRUE(grid->ComboList().contains(QStringLiteral("|ソフト")));
    grid->Select(8, 2);
    R::PrepareCellEdit(grid.get());
    // A row without choices must clear the list, or the one set for row 4 would still be offered
    // here.
    EXPECT_EQ(grid->ComboList(), QString());
}

TEST_F(ItemsTest, ReportFileIsRegisteredReplacedAndRemoved) {
    R::AddNewItem(nullptr, nullptr, QStringLiteral("報告"), QString());
    R::FillDetailGrid(grid.get(), 1);
    const QString folder = task + QStringLiteral("/REPORT");
    // This file lies in the folder without belonging to any report. It forces the registered file
    // to take another name and has to survive every later step.
    DvTest::WriteFile(QStringLiteral("task/REPORT/x.pdf"), "unrelated");
    ASSERT_TRUE(R::RegisterItemFile(1, Source(QStringLiteral("x.pdf"), "first"), nullptr, grid.get()));
    // x.pdf is taken, so the file is stored as x-1.pdf. The Japanese name is filled with the same
    // name without its extension, and both grid rows follow.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ReportFileName, ReportFileNameJP FROM tREPORT")),
              QStringList{QStringLiteral("x-1.pdf|x-1")});
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("x-1.pdf"));
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("x-1"));

    // The same file again: refused without a change.
    MsgBox::ClearLog();
    EXPECT_FALSE(R::RegisterItemFile(1, folder + QStringLiteral("/x-1.pdf"), nullptr, grid.get()));
    // One message is shown and no answer is queued for it, as there is nothing to choose.
    ASSERT_EQ(MsgBox::Log().size(), 1);
    EXPECT_EQ(MsgBox::Log().first().Title, QStringLiteral("登録中止"));

    // Cancel keeps the old file; OK replaces it and the new file takes the old one's name.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbCancel});
    // The source has the same file name as the registered one but different content, so the
    // content read back below tells which of the two is in place.
    EXPECT_FALSE(R::RegisterItemFile(1, Source(QStringLiteral("sub/x-1.pdf"), "second"), nullptr, grid.get()));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbOK});
    ASSERT_TRUE(R::RegisterItemFile(1, Source(QStringLiteral("sub/x-1.pdf"), "second"), nullptr, grid.get()));
    QFile replaced(folder + QStringLiteral("/x-1.pdf"));
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_EQ(replaced.readAll(), QByteArray("second"));
    // Hidden files are listed too, so anything left over from the replacement would show up here.
    // Just the report's file and the unrelated one may remain.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("x-1.pdf"), QStringLiteral("x.pdf")}));

    // Emptying the file cell asks; No keeps the file.
    bool cancel = false;
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    // Answering No comes back as cancel, which tells the caller that the cell was not emptied.
    save(grid.get(), 1, 2, QString(), &cancel);
    EXPECT_TRUE(cancel);
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    save(grid.get(), 1, 2, QString(), &cancel);
    EXPECT_FALSE(cancel);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/x-1.pdf")));
    // Removing the file clears its name but leaves the Japanese name as it was.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ReportFileName, ReportFileNameJP FROM tREPORT")),
              QStringList{QStringLiteral("|x-1")});
}

TEST_F(ItemsTest, ReportFileNameOutsideItsFolderIsAMissingFile) {
    R::AddNewItem(nullptr, nullptr, QStringLiteral("報告"), QString());
    const QString outside = DvTest::WriteFile(QStringLiteral("outside.pdf"), "keep");
    // Written straight into the database, since registering would not produce such a name. Two
    // levels up from task/REPORT is the test's temporary folder, so the path leads to a file that
    // really exists.
    mdlDBAccess::GetTaskDatabase().Execute(QStringLiteral("UPDATE tREPORT SET ReportFileName='../../outside.pdf'"));
    R::FillDocumentList(list.get());
    // Listed as a broken link although the file is there, because the name leads out of the report
    // folder.
    EXPECT_EQ(list->Item(QStringLiteral("docreport1"))->SubItem(QStringLiteral("FileType")),
              QStringLiteral("( ! ) リンク切れ"));
    ASSERT_TRUE(
        R::RegisterItemFile(1, Source(QStringLiteral("n.pdf")), nullptr, nullptr));  // no question: nothing replaced
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    // Set once more, as registering n.pdf has replaced the stored name. The deletion has to meet
    // the outside name again.
    mdlDBAccess::GetTaskDatabase().Execute(QStringLiteral("UPDATE tREPORT SET ReportFileName='../../outside.pdf'"));
    EXPECT_TRUE(R::DeleteItems(1, nullptr, nullptr));
    // The report is gone, but the file outside its folder was not moved along with it.
    EXPECT_TRUE(QFile::exists(outside));
}

TEST_F(ItemsTest, DeletingAReportClosesTheGapEverywhere) {
    // The names keep the original numbers, so after the renumbering each row still tells which
    // report it came from.
    for (int i = 1; i <= 5; ++i)
        R::AddNewItem(tree.get(), nullptr, QStringLiteral("R%1").arg(i), QString());
    R::FillDocumentList(list.get());
    CString sources;
    sources.Add(Source(QStringLiteral("o3.doc")));
    // Rows are attached on both sides of the gap to come: an original file to report 3, a reserve
    // line to report 4 and a report file to report 2, the one to be deleted.
    ASSERT_EQ(RF::RegisterItemFile(3, sources, files.get()), 1);
    // The grid must show report 4 before its reserve row is saved.
    R::FillDetailGrid(grid.get(), 4);
    save(grid.get(), 4, 8, QStringLiteral("r4"));
    ASSERT_TRUE(R::RegisterItemFile(2, Source(QStringLiteral("two.pdf")), nullptr, nullptr));

    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    MsgBox::ClearLog();
    ASSERT_TRUE(R::DeleteItems(2, tree.get(), list.get()));
    // The question names the file that will go to the recycle bin.
    EXPECT_TRUE(MsgBox::Log().first().Prompt.contains(QStringLiteral("ファイル 'two.pdf' はごみ箱へ移動します。")));
    EXPECT_FALSE(QFile::exists(task + QStringLiteral("/REPORT/two.pdf")));
    // Every report above 2 moves down by one, in reportid and in vno alike: R3 becomes 2, R4
    // becomes 3, R5 becomes 4.
    EXPECT_EQ(Rows(QStringLiteral("SELECT reportid, ReportName, vno FROM tREPORT ORDER BY reportid")),
              (QStringList{QStringLiteral("1|R1|1"), QStringLiteral("2|R3|2"), QStringLiteral("3|R4|3"),
                           QStringLiteral("4|R5|4")}));
    // Dependent rows move with their report: the original file from 3 to 2 and the reserve line
    // from 4 to 3. If they kept the old numbers they would belong to the wrong report.
    EXPECT_EQ(Rows(QStringLiteral("SELECT reportid FROM tREPORT_ORGFILES")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT reportid, Reserve FROM tREPORT_RESERVE")),
              QStringList{QStringLiteral("3|r4")});
    // In the tree and list the numbered keys close up as well. Key 2 now carries R3, and the
    // highest key disappears.
    EXPECT_EQ(tree->Node(QStringLiteral("dirreport2"))->Text(), QStringLiteral("R3"));
    EXPECT_EQ(tree->Node(QStringLiteral("dirreport5")), nullptr);
    EXPECT_EQ(list->Item(QStringLiteral("docreport4"))->Text(), QStringLiteral("R5"));
    EXPECT_EQ(list->Item(QStringLiteral("docreport5")), nullptr);

    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    // Answering No returns false and changes nothing; four reports are still there.
    EXPECT_FALSE(R::DeleteItems(1, tree.get(), list.get()));
    EXPECT_EQ(R::GetItemCount(), 4);
}

TEST_F(ItemsTest, ReportOrderRenumbersReportsAndTheirRows) {
    for (int i = 1; i <= 3; ++i)
        R::AddNewItem(tree.get(), nullptr, QStringLiteral("R%1").arg(i), QString());
    CString sources;
    sources.Add(Source(QStringLiteral("o.doc")));
    RF::RegisterItemFile(3, sources, files.get());
    R::FillDetailGrid(grid.get(), 1);
    save(grid.get(), 1, 8, QStringLiteral("first"));
    R::FillDocumentList(list.get());
    // The index is the old number and the value the new one, with entry 0 unused: 1 goes to 3, 2
    // to 1 and 3 to 2.
    QVector<qint32> order{0, 3, 1, 2};  // shown as R2, R3, R1
    R::ApplyItemOrder(order, list.get(), tree.get());
    // flags1 is read along to check that it stands at 0 in each row once the renumbering is
    // finished.
    EXPECT_EQ(Rows(QStringLiteral("SELECT reportid, ReportName, vno, flags1 FROM tREPORT ORDER BY reportid")),
              (QStringList{QStringLiteral("1|R2|1|0"), QStringLiteral("2|R3|2|0"), QStringLiteral("3|R1|3|0")}));
    // The original file belonged to R3 and follows it to 2; the reserve line of R1 follows to 3.
    EXPECT_EQ(Rows(QStringLiteral("SELECT reportid, flags1 FROM tREPORT_ORGFILES")),
              QStringList{QStringLiteral("2|0")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT reportid FROM tREPORT_RESERVE")), QStringList{QStringLiteral("3")});
    EXPECT_EQ(tree->Node(QStringLiteral("dirreport3"))->Text(), QStringLiteral("R1"));
    EXPECT_EQ(list->Item(QStringLiteral("docreport3"))->Text(), QStringLiteral("R1"));
    // The number column is updated together with the key and the text, so the list needs no
    // refill.
    EXPECT_EQ(list->Item(QStringLiteral("docreport3"))->SubItem(QStringLiteral("vno")), QStringLiteral("  3"));
}

TEST_F(ItemsTest, OriginalFilesAreRegisteredDeletedAndReordered) {
    R::AddNewItem(nullptr, nullptr, QStringLiteral("A"), QString());
    R::AddNewItem(nullptr, nullptr, QStringLiteral("B"), QString());
    CString first;
    first.Add(Source(QStringLiteral("a.doc")));
    first.Add(Source(QStringLiteral("gone.doc")));
    // Removed after its path was put in the list. The missing source is passed over, so one of the
    // two files is registered and the call returns 1.
    QFile::remove(DvTest::TempDir() + QStringLiteral("/sources/gone.doc"));
    EXPECT_EQ(RF::RegisterItemFile(1, first, files.get()), 1);
    CString second;
    second.Add(Source(QStringLiteral("a.doc")));
    second.Add(Source(QStringLiteral("b.doc")));
    // Original files of all reports share one folder. The second a.doc finds its name taken by
    // report 1 and is stored as a-1.doc.
    EXPECT_EQ(RF::RegisterItemFile(2, second, files.get()), 2);
    CString third;
    third.Add(Source(QStringLiteral("c.doc")));
    third.Add(Source(QStringLiteral("d.doc")));
    EXPECT_EQ(RF::RegisterItemFile(1, third, files.get()), 2);
    // The id runs on across reports, while vno counts within one report: c.doc has id 4 but is the
    // second file of report 1.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT id, reportid, FileName, vno FROM tREPORT_ORGFILES ORDER BY id")),
        (QStringList{QStringLiteral("1|1|a.doc|1"), QStringLiteral("2|2|a-1.doc|1"), QStringLiteral("3|2|b.doc|2"),
                     QStringLiteral("4|1|c.doc|2"), QStringLiteral("5|1|d.doc|3")}));
    EXPECT_EQ(RF::RegisterItemFile(1, third, nullptr), 0);  // no list, nothing done

    RF::FillFileList(1, files.get());
    // Only the files of report 1 are listed, with ids 1, 4 and 5. The keys are made from the id,
    // not from vno.
    ASSERT_EQ(files->ItemCount(), 3);
    EXPECT_EQ(files->Item(QStringLiteral("filereport4"))->Tag(), task + QStringLiteral("/REPORT/ORG/c.doc"));
    EXPECT_FALSE(files->Item(QStringLiteral("filereport4"))->SmallIcon().isEmpty());

    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    // Takes the file's id, not its place in a report. Id 2 is a-1.doc of report 2.
    ASSERT_TRUE(RF::DeleteItems(2, files.get()));
    EXPECT_FALSE(QFile::exists(task + QStringLiteral("/REPORT/ORG/a-1.doc")));
    // The ids above 2 close up across all reports, but vno changes only in report 2, where b.doc
    // moves from 2 to 1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT id, reportid, FileName, vno FROM tREPORT_ORGFILES ORDER BY id")),
              (QStringList{QStringLiteral("1|1|a.doc|1"), QStringLiteral("2|2|b.doc|1"), QStringLiteral("3|1|c.doc|2"),
                           QStringLiteral("4|1|d.doc|3")}));
    EXPECT_NE(files->Item(QStringLiteral("filereport3")), nullptr);  // c.doc renamed in the list

    RF::FillFileList(1, files.get());
    // Indexed by old id with the new id as value: a.doc goes from 1 to 3, c.doc from 3 to 4 and
    // d.doc from 4 to 1. Entry 2 is 0 because b.doc belongs to the other report.
    QVector<qint32> order{0, 3, 0, 4, 1};  // shown as d, a, c: ids 1, 3, 4 in that order
    RF::ApplyItemOrder(1, order, files.get());
    // Report 1 keeps the ids it already held, 1, 3 and 4, and hands them out in the new order with
    // vno 1 to 3. The row of report 2 is unchanged.
    EXPECT_EQ(Rows(QStringLiteral("SELECT id, reportid, FileName, vno, flags1 FROM tREPORT_ORGFILES ORDER BY id")),
              (QStringList{QStringLiteral("1|1|d.doc|1|0"), QStringLiteral("2|2|b.doc|1|0"),
                           QStringLiteral("3|1|a.doc|2|0"), QStringLiteral("4|1|c.doc|3|0")}));
    EXPECT_EQ(files->Item(QStringLiteral("filereport1"))->Text(), QStringLiteral("d.doc"));
}
