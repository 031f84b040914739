// File records, the messages collection and the file list log.
#include "tests/export/ExportTestEnv.h"

#include "platform/base/Cp932.h"
#include "tests/support/TestSupport.h"
#include "xmltools/shared/CFiles.h"

#include <QFile>

using namespace DvXMLD2;

TEST(ExportFiles, KeysLookUpWithoutCaseAndDuplicatesStayInTheList) {
    CFiles files;
    EXPECT_EQ(files.Add(QStringLiteral("/a/B.TXT"), 1, 10, 0, QStringLiteral("/src/b"), 1, 1)->FileName,
              QStringLiteral("/a/B.TXT"))
        << "BeforeID 1 into an empty collection appends";
    files.Add(QStringLiteral("/a/b.txt"), 1, 20);
    files.Add(QStringLiteral("/first"), 1, 30, 0, QString(), 0, 1);
    files.Add();  // every argument left out
    ASSERT_EQ(files.Count(), 4);
    EXPECT_EQ(files.Item(1)->FileName, QStringLiteral("/first"));
    EXPECT_EQ(files.Item(QStringLiteral("1#/A/b.txt"))->FileLen, 10) << "the first keeps the key";
    EXPECT_FALSE(files.Item(QStringLiteral("2#/a/b.txt")));
    EXPECT_FALSE(files.Item(0));
    EXPECT_FALSE(files.Item(5));
    files.Remove(2);
    EXPECT_FALSE(files.Item(QStringLiteral("1#/a/b.txt"))) << "removing the record drops its key";
    EXPECT_EQ(files.Count(), 3);
    files.Add(QStringLiteral("/big"), 1, qint64(3) << 30);
    EXPECT_EQ(files.Item(4)->FileLen, qint64(3) << 30) << "sizes of 2 GB and more are kept";
    files.Clear();
    EXPECT_EQ(files.Count(), 0);
}

TEST(ExportFiles, AListOnlyAddedToAnswersKeysAsIfEachAddHadKeyedIt) {
    CFiles files;
    files.Add(QStringLiteral("/p/A.JPG"), 2, 1);
    files.Add(QStringLiteral("/p/a.jpg"), 2, 2);  // same key: listed, not keyed
    files.Add(QString(), 2, 3)->FileName = QStringLiteral("/p/named-later.jpg");
    files.Add(QStringLiteral("/p/a.jpg"), 3, 4);
    ASSERT_EQ(files.Count(), 4);
    EXPECT_EQ(files.Item(QStringLiteral("2#/P/a.jpg"))->FileLen, 1) << "the first added keeps the key";
    EXPECT_FALSE(files.Item(QStringLiteral("2#/p/named-later.jpg"))) << "a record added without a name has no key";
    EXPECT_EQ(files.Item(QStringLiteral("3#/p/a.jpg"))->FileLen, 4);
    files.Add(QStringLiteral("/p/b.jpg"), 2, 5);
    EXPECT_EQ(files.Item(QStringLiteral("2#/p/B.JPG"))->FileLen, 5) << "added after the first lookup";

    CFiles inserted;
    inserted.Add(QStringLiteral("/q/x"), 1, 1);
    inserted.Add(QStringLiteral("/q/X"), 1, 2, 0, QString(), 0, 1);  // before the first, yet added second
    EXPECT_EQ(inserted.Item(1)->FileLen, 2);
    EXPECT_EQ(inserted.Item(QStringLiteral("1#/q/x"))->FileLen, 1);

    CFiles removed;
    removed.Add(QStringLiteral("/r/y"), 1, 1);
    removed.Add(QStringLiteral("/r/y"), 1, 2);
    removed.Remove(1);
    EXPECT_FALSE(removed.Item(QStringLiteral("1#/r/y"))) << "the key went with its record, not to the duplicate";
}

TEST(ExportFiles, MessagesByMaskOnePerBit) {
    CErrorLogs logs;
    logs.AddByMask(0, 0, 0, 0);
    logs.AddByMask(0, 0, 0, 1 << 24);
    EXPECT_EQ(logs.Count(), 0);
    logs.AddByMask(0, 0, 0, 0x200 | 0x800);
    ASSERT_EQ(logs.Count(), 2);
    EXPECT_EQ(logs.Item(1)->ErrType(), 0x200);
    EXPECT_EQ(logs.Item(1)->ErrMessage(), QStringLiteral("XML 予約文字([\"] [&] ['] [<] [>])が使用されています。"));
    EXPECT_EQ(logs.Item(2)->ErrMessage(), QStringLiteral("改行コードが使用されています。"));
}

TEST_F(ExportTest, FileListLogQuotesItsTexts) {
    TaskFile(QStringLiteral("REPORT/a,\"b\".pdf"), 5);
    ExportFakes::Scripts()[QStringLiteral("CExportXMLREPORT_03")].files = {
        {task + QStringLiteral("/REPORT/a,\"b\".pdf"), QStringLiteral("/REPORT/REP001.PDF"), 0, 1, 5, 1}};
    CExportXML run;
    PrepareRun(run);
    run.SetExportDrawing(false);
    run.SetExportPhoto(false);
    run.SetExportSurvey(false);
    run.SetExportBoring(false);
    ASSERT_TRUE(run.ExportXML()) << Messages(run).join(QLatin1Char('\n')).toStdString();
    QFile log(task + QStringLiteral("/xmlDsgnFileList.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = Cp932::Decode(log.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5) << lines.join(QLatin1Char('|')).toStdString();  // count, 3 entries, end
    EXPECT_EQ(lines[0], QStringLiteral(" 3 "));
    EXPECT_EQ(lines[1], QStringLiteral("1,0,\"") + out + QStringLiteral("/REPORT/REPORT.XML\",\"") +
                            run.DeliveryFiles().Item(1)->SrcFileName + QStringLiteral("\""));
    EXPECT_EQ(lines[3], QStringLiteral("1,0,\"") + out + QStringLiteral("/REPORT/REP001.PDF\",\"") + task +
                            QStringLiteral("/REPORT/a,\"\"b\"\".pdf\""));
    EXPECT_EQ(lines[4], QString());
}
