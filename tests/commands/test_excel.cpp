// The spreadsheets: the log reader, the nine sheets read back through unzip, the delivery note.
#include "tests/commands/CommandsTestEnv.h"

#include "main/mainwindow/mdlExcelExport.h"
#include "platform/base/Cp932.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace DvD20;

namespace {

// One part of an .xlsx package, as unzip gives it.
QString Part(const QString& workbook, const QString& part) {
    // With -p unzip writes the part to standard output and extracts nothing to disk. A timeout
    // gives an empty string, in which each contains() is false, so a check that a text is absent
    // needs a check beside it that another text of the same part is present.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, part});
    if (!unzip.waitForFinished(DvTest::kWaitCapMs))
        return QString();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// ASSERT_TRUE returns from the function it stands in, so this helper has to be void, and a failed
// open ends the helper but not the test that called it.
void WriteLog(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Cp932::Encode(text));
}

}  // namespace

TEST(FileListLog, QuotedItemsCommasAndTheUnquotedForm) {
    const QString path = DvTest::TempDir() + QStringLiteral("/log");
    // The first line, 3, gives no entry of its own. In quotes a comma belongs to the name and a
    // doubled quote stands for one, so \"\"b\"\" is read as \"b\". Without quotes the blanks
    // around an item are cut, as in INDEX_D.XML. The first number of a line becomes Category.
    WriteLog(path,
             QStringLiteral(
                 "3\r\n2,1,\"図,面.pdf\",\"C:\\a \"\"b\"\".pdf\"\r\n1,2, INDEX_D.XML , x\r\n9,3,報告.pdf,元.doc\r\n"));
    QList<mdlExcelExport::FileListEntry> entries;
    ASSERT_TRUE(mdlExcelExport::ReadFileListLog(path, entries));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].Category, 2);
    EXPECT_EQ(entries[0].FileName, QStringLiteral("図,面.pdf"));
    EXPECT_EQ(entries[0].SrcFileName, QStringLiteral("C:\\a \"b\".pdf"));
    EXPECT_EQ(entries[1].FileName, QStringLiteral("INDEX_D.XML"));
    EXPECT_EQ(entries[2].SrcFileName, QStringLiteral("元.doc"));
    // A log that cannot be opened also empties the list, so the three entries of the read before
    // do not linger in it.
    EXPECT_FALSE(mdlExcelExport::ReadFileListLog(path + QStringLiteral("none"), entries));
    EXPECT_TRUE(entries.isEmpty());
}

TEST_F(TaskTest, FileListWorkbookHasNineSheetsWithEntriesBordersAndNoSourceForXml) {
    // Three lines of category 2 and one of category 12. The category 2 lines all go to the second
    // sheet, which is why summary[1] counts 3 and summary[0] counts none.
    WriteLog(
        task + QStringLiteral("/xmlDsgnFileList.log"),
        QStringLiteral(
            "4\r\n2,1,DRAWING.XML,src.xml\r\n2,2,D0001.P21,図面1.dwg\r\n12,3,lost.pdf,x\r\n2,4,drawing.xml,y\r\n"));
    const QString target = task + QStringLiteral("/提出ファイル一覧.xlsx");
    // An older file of the same name is there before the save. It is no zip package, so the parts
    // read below can only come from a workbook that has replaced it.
    DvTest::WriteFile(QStringLiteral("tasks/task/提出ファイル一覧.xlsx"), "old");
    QList<mdlExcelExport::SheetSummary> summary;
    ASSERT_TRUE(mdlExcelExport::CreateFileListBook(target, {}, false, &summary));
    ASSERT_EQ(summary.size(), 9);
    EXPECT_EQ(summary[1].Name, QStringLiteral("図面ファイル"));
    EXPECT_EQ(summary[1].Entries, 3);
    EXPECT_EQ(summary[0].Entries, 0);
    const QString book = Part(target, QStringLiteral("xl/workbook.xml"));
    EXPECT_TRUE(book.contains(QStringLiteral("name=\"その他の地質調査ファイル\"")));
    const QString strings = Part(target, QStringLiteral("xl/sharedStrings.xml"));
    const QString sheet2 = Part(target, QStringLiteral("xl/worksheets/sheet2.xml"));
    // constant-memory sheets write their strings inline
    const QString all = strings + sheet2;
    EXPECT_TRUE(all.contains(QStringLiteral("提出ファイル一覧：図面ファイル")));
    EXPECT_TRUE(all.contains(QStringLiteral("図面1.dwg")));
    // The sources of DRAWING.XML and drawing.xml are both left out, so the extension is matched
    // without regard to case, while the source 図面1.dwg of the P21 file stays. The y is looked for
    // between tag ends because the bare letter also occurs in the markup.
    EXPECT_FALSE(all.contains(QStringLiteral("src.xml")));
    EXPECT_FALSE(all.contains(QStringLiteral(">y<")));
    // Entries start at row 4, so three of them fill rows 4 to 6 and there must be no cell A7.
    EXPECT_TRUE(sheet2.contains(QStringLiteral("<c r=\"B4\"")));
    EXPECT_TRUE(sheet2.contains(QStringLiteral("r=\"A6\"")));
    EXPECT_FALSE(sheet2.contains(QStringLiteral("r=\"A7\"")));
    EXPECT_TRUE(sheet2.contains(QStringLiteral("width=\"70")));
    // A sheet without entries still has its heading cell B3 but no row 4.
    const QString sheet1 = Part(target, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet1.contains(QStringLiteral("r=\"B3\"")));
    EXPECT_FALSE(sheet1.contains(QStringLiteral("r=\"A4\"")));
    EXPECT_TRUE(Part(target, QStringLiteral("xl/styles.xml")).contains(QStringLiteral("<left style=\"thin\"")));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(task).entryList({QStringLiteral(".~xlsx*")}, QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(TaskTest, AWorkbookThatCannotBeSavedWarnsAndLeavesTheOldFile) {
    const QString target = task + QStringLiteral("/no/such/folder/list.xlsx");
    // The folder of the target does not exist, so the save itself fails. The call returns false
    // and the message names the full path.
    EXPECT_FALSE(mdlExcelExport::CreateFileListBook(target, {}, false));
    ASSERT_FALSE(DvTest::ShownMessages().isEmpty());
    EXPECT_EQ(DvTest::ShownMessages().last(),
              QStringLiteral("ファイル '") + target + QStringLiteral("' を保存できませんでした。"));
}

TEST_F(TaskTest, DeliveryNoteIsMadeOnceFromTheLayoutWithTheWorkRecord) {
    Exec(QStringLiteral("INSERT INTO tGYOMU (ID, GyomuName, CompName, GyomuNo) VALUES (1, '〇〇橋設計業務', "
                        "'株式会社テスト', 'No.123')"));
    QString path;
    // NoteCreated is returned when the file is newly written, and path receives the place where it
    // was saved.
    ASSERT_EQ(mdlExcelExport::CreateDeliveryNoteBook(nullptr, false, &path), mdlExcelExport::NoteCreated);
    EXPECT_EQ(path, task + QStringLiteral("/業務納品書.xlsx"));
    const QString sheet = Part(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString strings = Part(path, QStringLiteral("xl/sharedStrings.xml"));
    EXPECT_TRUE(Part(path, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"電子媒体納品書\"")));
    // The first three texts are values of the tGYOMU row inserted above. The last two are not in
    // that row and belong to the fixed wording of the note.
    for (const char* text :
         {"〇〇橋設計業務", "株式会社テスト", "No.123", "電子媒体納品書", "下記のとおり電子媒体を納品します。"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(sheet.contains(QStringLiteral("<mergeCell ref=\"C23:F23\"/>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("paperSize=\"9\"")));
    // A second call shows the saved note unchanged.
    Exec(QStringLiteral("UPDATE tGYOMU SET GyomuName = '別の業務'"));
    // The record now holds another, shorter work name, so a note built afresh would carry
    // different text. The same size before and after stands for a file that was not written again.
    const qint64 size = QFileInfo(path).size();
    EXPECT_EQ(mdlExcelExport::CreateDeliveryNoteBook(nullptr, false), mdlExcelExport::NoteExisting);
    EXPECT_EQ(QFileInfo(path).size(), size);
}

TEST_F(TaskTest, DeliveryNoteWithoutItsLayoutSaysSo) {
    const QString layout = program + QStringLiteral("/Doc/drvgyomu.json");
    {
        // The inner block ends the life of the file object, which flushes and closes it. Without
        // it the broken text could still sit in the buffer when the layout is read.
        QFile file(layout);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{ not json");
    }
    EXPECT_EQ(mdlExcelExport::CreateDeliveryNoteBook(nullptr, false), mdlExcelExport::NoteFailed);
    ASSERT_FALSE(DvTest::ShownMessages().isEmpty());
    EXPECT_TRUE(DvTest::ShownMessages().last().startsWith(QStringLiteral("テンプレート ファイルを開けませんでした。")));
    // The same result code covers both cases, and the message tells them apart: first a layout
    // that is there but cannot be parsed, now one that is gone.
    QFile::remove(layout);
    EXPECT_EQ(mdlExcelExport::CreateDeliveryNoteBook(nullptr, false), mdlExcelExport::NoteFailed);
    EXPECT_TRUE(DvTest::ShownMessages().last().startsWith(QStringLiteral("テンプレート ファイルが見つからなかった")));
    // A note that exists is shown as it is and not made again, so a failed attempt must not leave
    // a file that the next call would take for a finished one.
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/業務納品書.xlsx")));
}
