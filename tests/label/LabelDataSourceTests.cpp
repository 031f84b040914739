// The label data against the task database (items flagged to follow it are refreshed, the flags are
// decided by comparison before a save), the evenly spread text of a data box, and a printer's
// unprintable margins from its paper and printable rectangles.
#include "label/state/LibraryState.h"
#include "label/gdi/GdiHandles.h"
#include "label/gdi/dwGeometry.h"
#include "label/labeldata/basDataFileIO.h"
#include "label/render/basPrintSheet.h"
#include "label/render/basPrinterMarginSet.h"
#include "platform/dao/Dao.h"
#include "taskdb/ImportJournal.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>

#include <gtest/gtest.h>

using namespace DvLBL2;

namespace {

// A task folder whose design.dt holds one work row and two orderer addresses.
QString MakeTask() {
    const QString folder = DvTest::TempDir() + QStringLiteral("/labeltask/");
    QDir().mkpath(folder);
    QFile::remove(folder + QStringLiteral("design.dt"));
    dao::Database db = dao::DBEngine::DefaultWorkspace().CreateDatabase(folder + QStringLiteral("design.dt"));
    EXPECT_TRUE(db);
    EXPECT_TRUE(db.Execute(QStringLiteral(
        "CREATE TABLE tGYOMU (GyomuNo TEXT, GyomuCode TEXT, GyomuName TEXT, GyomuBegin TEXT, GyomuEnd TEXT, "
        "OrderCode TEXT, OrderName TEXT, OrderChargeName TEXT, OrderChargeEmail TEXT, CompCode TEXT, CompName "
        "TEXT)")));
    EXPECT_TRUE(db.Execute(QStringLiteral(
        "INSERT INTO tGYOMU VALUES ('0001', '12345', '道路設計業務', '20240401', '20250331', '11', '国土局', "
        "'担当', 'a@b.jp', '99', '設計社')")));
    EXPECT_TRUE(
        db.Execute(QStringLiteral("CREATE TABLE tGYOMU_ADDR (id INTEGER, AddrCode TEXT, Addr TEXT, vno INTEGER)")));
    EXPECT_TRUE(db.Execute(
        QStringLiteral("INSERT INTO tGYOMU_ADDR VALUES (1, '13101', '千代田区', 2), (2, '13000', '東京都', 1)")));
    db.Close();
    return folder;
}

TEST(LabelDataSource, FlaggedItemsFollowTheTaskDatabase) {
    ResetLibraryState();
    EditionCode = 2;
    WorkFolder = MakeTask();
    basDataFileIO::InitDtAll();
    LabelDataAll.Koji.KojiNo.FromDb = false;  // typed by the user: kept
    LabelDataAll.Koji.KojiNo.Text = QStringLiteral("手入力");
    ASSERT_TRUE(basDataFileIO::GetDBData());
    EXPECT_EQ(LabelDataAll.Koji.KojiName.Text, QStringLiteral("道路設計業務"));
    EXPECT_EQ(LabelDataAll.Koji.KojiBegin.Text, QStringLiteral("20240401"));
    EXPECT_EQ(LabelDataAll.Order.CompName.Text, QStringLiteral("設計社"));
    EXPECT_EQ(LabelDataAll.Koji.KojiNo.Text, QStringLiteral("手入力"));
    EXPECT_EQ(LabelDataAll.Koji.KojiAddress.Codes, (QStringList{QStringLiteral("13000"), QStringLiteral("13101")}))
        << "ordered by vno";
    EXPECT_EQ(LabelDataAll.AddressCount, 2);

    // Before a save each flag is decided by comparing the text with the database.
    LabelDataAll.Koji.KojiName.Text = QStringLiteral("変更した名前");
    LabelDataAll.Koji.KojiNo.Text = QStringLiteral("0001");
    ASSERT_TRUE(basDataFileIO::SetLinkDBData());
    EXPECT_FALSE(LabelDataAll.Koji.KojiName.FromDb);
    EXPECT_TRUE(LabelDataAll.Koji.KojiNo.FromDb);
    EXPECT_TRUE(LabelDataAll.Koji.KojiAddress.FromDb);
    LabelDataAll.Koji.KojiAddress.Names[1] = QStringLiteral("港区");
    ASSERT_TRUE(basDataFileIO::SetLinkDBData());
    EXPECT_FALSE(LabelDataAll.Koji.KojiAddress.FromDb);

    // No database in the folder: nothing changes and the refresh succeeds.
    WorkFolder = DvTest::TempDir() + QStringLiteral("/nowhere/");
    LabelDataAll.Koji.KojiName.FromDb = true;
    EXPECT_TRUE(basDataFileIO::GetDBData());
    EXPECT_EQ(LabelDataAll.Koji.KojiName.Text, QStringLiteral("変更した名前"));
}

// A task database whose mode forbids writing (as after a copy off a disc) is read all the same, by the
// superuser too, whom the mode does not stop but the database layer refuses to write it for. Before,
// the superuser's open asked for writing and failed.
TEST(LabelDataSource, AWriteProtectedTaskDatabaseIsRead) {
    ResetLibraryState();
    EditionCode = 2;
    WorkFolder = MakeTask();
    const QString db = WorkFolder + QStringLiteral("design.dt");
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(db, readOnly));
    basDataFileIO::InitDtAll();
    EXPECT_TRUE(basDataFileIO::GetDBData());
    EXPECT_EQ(LabelDataAll.Koji.KojiName.Text, QStringLiteral("道路設計業務"));
    QFile::setPermissions(db, readOnly | QFileDevice::WriteOwner);
}

// The label data opens the task as every open does: beside a live import of the task it reads
// nothing and says why; once the import is over it reads, and lets the task go again.
TEST(LabelDataSource, TheTaskIsNotReadBesideALiveImport) {
    ResetLibraryState();
    EditionCode = 2;
    WorkFolder = MakeTask();
    const QString task = WorkFolder.chopped(1);
    basDataFileIO::InitDtAll();
    {
        const DvD20::ImportJournal::Swap swap(task);
        ASSERT_TRUE(swap.IsValid()) << qPrintable(swap.Failure());
        basDataFileIO::GetDBData();
        EXPECT_TRUE(LabelDataAll.Koji.KojiName.Text.isEmpty());
        ASSERT_FALSE(DvTest::ShownMessages().isEmpty());
        EXPECT_TRUE(DvTest::ShownMessages().last().contains(QStringLiteral("読み込みの実行中")))
            << qPrintable(DvTest::ShownMessages().last());
    }
    EXPECT_TRUE(basDataFileIO::GetDBData());
    EXPECT_EQ(LabelDataAll.Koji.KojiName.Text, QStringLiteral("道路設計業務"));
    EXPECT_FALSE(QFile::exists(WorkFolder + QStringLiteral(".dvtask-lock")));
}

// Evenly spread text: the first character starts at the box's left edge, the last ends at its right
// edge, the others stand at equal steps between.
TEST(LabelDataSource, EvenlySpreadTextFillsTheBoxWidth) {
    QImage image(400, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    const quint32 hdc = Gdi::CreateDC(&image, Gdi::DT_RASDISPLAY);
    Gdi::Object font;
    font.Type = Gdi::OBJ_FONT;
    font.Font = QFont(QStringLiteral("Noto Sans CJK JP"));
    font.Font.setPixelSize(30);
    const quint32 hFont = Gdi::AddObject(font);
    Gdi::SelectObject(hdc, hFont);
    dwRECT box;
    box.SetRect(20, 10, 380, 50);
    basPrintSheet::fncPrtEqual(hdc, QStringLiteral("一一一"), box);
    Gdi::DeleteDC(hdc);
    Gdi::DeleteObject(hFont);
    int left = image.width(), right = -1, middleInk = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                if (x > 185 && x < 215)
                    ++middleInk;
            }
    EXPECT_LT(std::abs(left - 20), 6) << left;
    EXPECT_LT(std::abs(right - 380), 6) << right;
    EXPECT_GT(middleInk, 0) << "the middle character stands in the middle";
}

// The margins are the distances between the paper and the printable rectangle, in hundredths of a
// millimetre; a device without a paper rectangle (a PDF page) has none.
TEST(LabelDataSource, PrinterMarginsComeFromThePrintableRectangle) {
    QImage page(850, 1100, QImage::Format_RGB32);  // 100 dpi: 8.5 x 11 inches
    page.setDotsPerMeterX(3937);
    page.setDotsPerMeterY(3937);
    const quint32 hdc = Gdi::CreateDC(&page, Gdi::DT_RASPRINTER);
    Gdi::Context* c = Gdi::ContextOf(hdc);
    ASSERT_TRUE(c);
    basPrinterMarginSet::PrinterMargin margin;
    basPrinterMarginSet::GetPrinterMinMargin(margin, hdc);
    EXPECT_EQ(margin.Left, 0);
    EXPECT_EQ(margin.Top, 0);
    c->Paper = QRect(0, 0, 850, 1100);
    c->Printable = QRect(25, 50, 800, 1000);
    basPrinterMarginSet::GetPrinterMinMargin(margin, hdc);
    EXPECT_EQ(margin.Left, 635);  // 25 dots at 100 dpi: 6.35 mm
    EXPECT_EQ(margin.Top, 1270);
    EXPECT_EQ(margin.Right, 635);
    EXPECT_EQ(margin.Bottom, 1270);
    Gdi::DeleteDC(hdc);
}

}  // namespace
