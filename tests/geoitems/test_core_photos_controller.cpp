// The core photographs: registration with its replacement and failures, the file cell, deletion, order
// and the boring number that must be a number.
#include "tests/geoitems/GeoTestEnv.h"

#include "main/items/mdlRuleBoringPic.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/ListView.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace P = DvD20::mdlRuleBoringPic;

namespace {
// The name may contain a subfolder, as in "new/C.JPG", so two sources can share a file name and
// still exist side by side. Without a valid date the file keeps the time at which it was written.
QString source(const QString& name, const QByteArray& bytes, const QDateTime& modified = QDateTime()) {
    const QString path = DvTest::WriteFile(QStringLiteral("src/") + name, bytes);
    if (modified.isValid()) {
        QFile file(path);
        // Setting the file time needs an open file, and ReadWrite opens it without truncating, so
        // the bytes just written survive.
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(modified, QFileDevice::FileModificationTime);
    }
    return path;
}
// The marker text tells a file that can't be opened from one that is empty; the test with all
// names taken compares against an empty result and relies on that difference.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}
// Follows the desktop trash layout, where trashed files lie in Trash/files below the generic data
// location. Only the plain file name is passed, since the original folder isn't part of the path.
QString trashed(const QString& name) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files/") +
           name;
}
// Everything in the folder, hidden entries included.
QStringList entries(const QString& folder) {
    // Sorting by name lets a test compare the whole folder with a fixed list, so a forgotten
    // temporary copy shows up as an extra entry.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}
// Passes a copy of the text because the save may rewrite it into its normal form; the return value
// is what the cell would show afterwards. For example, a full-width ５ typed as boring number comes
// back as 5.
QString save(FlexGrid* grid, qint32 id, int row, const QString& text, bool* cancelled = nullptr) {
    QString value = text;
    bool cancel = false;
    P::SaveDetailCell(grid, id, row, value, cancel);
    // The local flag starts as false on each call, so a caller can reuse one variable without a
    // refusal from an earlier save leaking into the next check.
    if (cancelled)
        *cancelled = cancel;
    return value;
}
}  // namespace

TEST_F(GeoTest, CorePhotoRegistrationKeepsTheShootingDateAndReplacesInPlace) {
    ASSERT_EQ(P::AddNewItem(nullptr, nullptr, QString(), QStringLiteral("B-3"), QStringLiteral("3")), 1);
    ASSERT_EQ(P::AddNewItem(nullptr, nullptr, QString(), QStringLiteral("B-3"), QStringLiteral("3")), 2);
    const QString folder = mdlDBAccess::GetBoringPicFolder();
    // The source bytes are no real image, so the shooting date expected below can only come from
    // this modification time.
    const QDateTime shot(QDate(2021, 3, 4), QTime(10, 0));
    P::FillDetailGrid(grid.get(), 1);
    ASSERT_TRUE(P::RegisterItemFile(1, source(QStringLiteral("C.JPG"), "first", shot), nullptr, grid.get()));
    EXPECT_EQ(Rows("SELECT PicFileName, ShootDate, boringNo, boringName FROM tBORING_PIC WHERE boringpicid=1"),
              QStringList{"C.JPG|2021-03-04|3|B-3"});
    // The copy must carry the source's time; an ordinary copy would be stamped with the moment of
    // registration.
    EXPECT_EQ(QFileInfo(folder + "/C.JPG").lastModified(), shot);
    // The grid passed in is updated in place, without a new fill: row 0 holds the file name and
    // row 6 the date derived from the file.
    EXPECT_EQ(grid->TextMatrix(0, 2), "C.JPG");
    EXPECT_EQ(grid->TextMatrix(6, 2), "2021-03-04");

    // Another photograph's C.JPG gets the first free name; nothing existing is overwritten.
    ASSERT_TRUE(P::RegisterItemFile(2, source(QStringLiteral("C.JPG"), "second"), nullptr, nullptr));
    EXPECT_EQ(Rows("SELECT PicFileName FROM tBORING_PIC WHERE boringpicid=2"), QStringList{"C-1.JPG"});
    EXPECT_EQ(contents(folder + "/C.JPG"), "first");

    // Its own file again: refused, nothing changes.
    MsgBox::ClearLog();
    // The source is the registered file itself, inside the photo folder. Treating it as a
    // replacement would move away the very file that is to be copied.
    EXPECT_FALSE(P::RegisterItemFile(1, folder + "/C.JPG", nullptr, nullptr));
    ASSERT_EQ(MsgBox::Log().size(), 1);
    EXPECT_EQ(MsgBox::Log().first().Title, "登録中止");

    // Cancel keeps the file; OK replaces it, the new C.JPG keeps the name and the old one is in the trash.
    const QString replacement = source(QStringLiteral("new/C.JPG"), "third", QDateTime(QDate(2022, 1, 2), QTime(8, 0)));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbCancel});
    EXPECT_FALSE(P::RegisterItemFile(1, replacement, nullptr, nullptr));
    EXPECT_EQ(contents(folder + "/C.JPG"), "first");
    DvTest::QueueMsgBoxAnswers({MsgBox::vbOK});
    ASSERT_TRUE(P::RegisterItemFile(1, replacement, nullptr, nullptr));
    EXPECT_EQ(Rows("SELECT PicFileName, ShootDate FROM tBORING_PIC WHERE boringpicid=1"),
              QStringList{"C.JPG|2022-01-02"});
    EXPECT_EQ(contents(folder + "/C.JPG"), "third");
    EXPECT_EQ(contents(trashed("C.JPG")), "first");
    EXPECT_EQ(entries(folder), (QStringList{"C-1.JPG", "C.JPG"}));
}

// A replacement touches both the disk and the database, and a failure in the second must undo the
// first. The old photograph is registered before the trigger exists, so that first save still
// succeeds.
TEST_F(GeoTest, CorePhotoReplacementIsPutBackWhenTheSaveFails) {
    ASSERT_EQ(P::AddNewItem(nullptr, nullptr, QString(), QStringLiteral("B-1"), QStringLiteral("1")), 1);
    const QString folder = mdlDBAccess::GetBoringPicFolder();
    ASSERT_TRUE(P::RegisterItemFile(1, source(QStringLiteral("A.JPG"), "old"), nullptr, nullptr));
    ASSERT_TRUE(Exec("CREATE TRIGGER refuse BEFORE UPDATE ON tBORING_PIC BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    // The question is answered with OK, so the refusal below stems from the aborted UPDATE and not
    // from the user.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbOK});
    EXPECT_FALSE(P::RegisterItemFile(1, source(QStringLiteral("x/A.JPG"), "new"), nullptr, nullptr));
    EXPECT_EQ(contents(folder + "/A.JPG"), "old");
    EXPECT_EQ(entries(folder), QStringList{"A.JPG"});  // no copy and no private folder left
    // The old file must not have reached the trash, even for a moment that leaves a trace: it may
    // go there only once the row is committed.
    EXPECT_FALSE(QFile::exists(trashed("A.JPG")));
    EXPECT_EQ(Rows("SELECT PicFileName FROM tBORING_PIC"), QStringList{"A.JPG"});
    // Depth 0 shows that the failed save closed its transaction; one left open would swallow the
    // writes of later calls.
    EXPECT_EQ(mdlDBAccess::GetTransactionDepth(), 0);
}

TEST_F(GeoTest, CorePhotoWithoutAFreeNameIsNotRegistered) {
    ASSERT_EQ(P::AddNewItem(nullptr, nullptr, QString(), QStringLiteral("B-1"), QStringLiteral("1")), 1);
    const QString folder = mdlDBAccess::GetBoringPicFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    // Occupies D.JPG and D-1.JPG to D-10000.JPG, 10001 names in all, so the search for a free name
    // runs out of candidates.
    for (int n = 0; n <= 10000; ++n) {
        QFile taken(folder + (n == 0 ? QStringLiteral("/D.JPG") : QStringLiteral("/D-%1.JPG").arg(n)));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    MsgBox::ClearLog();
    EXPECT_FALSE(P::RegisterItemFile(1, source(QStringLiteral("D.JPG"), "mine"), nullptr, nullptr));
    ASSERT_EQ(MsgBox::Log().size(), 1);
    EXPECT_EQ(MsgBox::Log().first().Prompt, "追加元ファイルのコピーに失敗しました。");
    EXPECT_EQ(Rows("SELECT PicFileName FROM tBORING_PIC"), QStringList{""});
    EXPECT_EQ(entries(folder).size(), 10001);
    // The occupying files were created empty, so an empty result proves that "mine" was not
    // written over one of them.
    EXPECT_EQ(contents(folder + "/D.JPG"), "");
}

// Emptying row 0 of the grid means removing the photograph's file. The three rounds answer No,
// then Yes with a refused save, then Yes with a working one; only the last may move the file, and
// a set cancel flag tells the grid to restore its text.
TEST_F(GeoTest, CorePhotoFileCellAsksAndTrashesAfterTheCommit) {
    ASSERT_EQ(P::AddNewItem(nullptr, nullptr, QString(), QStringLiteral("B-1"), QStringLiteral("1")), 1);
    const QString folder = mdlDBAccess::GetBoringPicFolder();
    ASSERT_TRUE(P::RegisterItemFile(1, source(QStringLiteral("E.JPG"), "e"), nullptr, nullptr));
    P::FillDetailGrid(grid.get(), 1);
    bool cancel = false;
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    save(grid.get(), 1, 0, QString(), &cancel);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(QFile::exists(folder + "/E.JPG"));

    // A refused save keeps the file where it is.
    ASSERT_TRUE(Exec("CREATE TRIGGER refuse BEFORE UPDATE ON tBORING_PIC BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    save(grid.get(), 1, 0, QString(), &cancel);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(QFile::exists(folder + "/E.JPG"));
    // The trigger has to go before the last round, or that UPDATE would be aborted as well.
    ASSERT_TRUE(Exec("DROP TRIGGER refuse"));

    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    MsgBox::ClearLog();
    save(grid.get(), 1, 0, QString(), &cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(MsgBox::Log().first().Prompt, "選択されたコア写真 'E.JPG' のファイル 'E.JPG' を削除しますか?\r\n\r\n"
                                            "(削除したファイルはごみ箱へ移動します。)");
    EXPECT_FALSE(QFile::exists(folder + "/E.JPG"));
    EXPECT_TRUE(QFile::exists(trashed("E.JPG")));
    EXPECT_EQ(grid->TextMatrix(0, 2), "");
    EXPECT_EQ(Rows("SELECT PicFileName FROM tBORING_PIC"), QStringList{""});
}

TEST_F(GeoTest, CorePhotoGridShowsKindsAndDepthsAndRefusesAWordAsBoringNumber) {
    ASSERT_EQ(P::AddNewItem(nullptr, nullptr, QString(), QStringLiteral("B-2"), QStringLiteral("2")), 1);
    P::FillDetailGrid(grid.get(), 1);
    ASSERT_EQ(grid->Rows(), 11);
    EXPECT_EQ(grid->TextMatrix(1, 2), "コア写真");  // never chosen
    // The cell data packs several values joined by NUL characters; the section up to the first NUL
    // is the help text.
    EXPECT_EQ(grid->CellData(0, 0).section(QChar(0), 0, 0), "コア写真情報: 写真ファイル名");
    EXPECT_EQ(grid->CellData(3, 1), "1903");
    grid->Select(1, 2);
    P::PrepareCellEdit(grid.get());
    EXPECT_EQ(grid->ComboList(), "コア写真|コア写真整理結果");
    grid->Select(4, 2);
    P::PrepareCellEdit(grid.get());
    // The value "..." offers a button instead of a choice list.
    EXPECT_EQ(grid->ComboList(), "...");

    EXPECT_EQ(save(grid.get(), 1, 1, QStringLiteral("コア写真整理結果")), "コア写真整理結果");
    EXPECT_EQ(save(grid.get(), 1, 4, QStringLiteral("12.5 m")), "12.5 m");
    // The kind is stored as its position in the candidate list, here 2 for the second entry, and
    // the depth as the bare number; the next fill puts the unit back, giving "12.5 m".
    EXPECT_EQ(Rows("SELECT BoringPicType, topdepth FROM tBORING_PIC"), QStringList{"2|12.5"});
    P::FillDetailGrid(grid.get(), 1);
    EXPECT_EQ(grid->TextMatrix(4, 2), "12.5 m");

    // The boring number is a number: a word is refused with the layer's message and the edit undone.
    bool cancel = false;
    MsgBox::ClearLog();
    save(grid.get(), 1, 3, QStringLiteral("abc"), &cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(MsgBox::Log().size(), 1);
    EXPECT_EQ(Rows("SELECT boringNo FROM tBORING_PIC"), QStringList{"2"});
    EXPECT_EQ(mdlDBAccess::GetTransactionDepth(), 0);
    // Another number moves the photograph to that boring's list.
    EXPECT_EQ(save(grid.get(), 1, 3, QStringLiteral("５"), &cancel), "5");
    EXPECT_FALSE(cancel);
    // The count is taken per boring number, so the photograph leaves boring 2 and appears under
    // boring 5 as soon as the cell is saved.
    EXPECT_EQ(P::GetItemCount(2), 0);
    EXPECT_EQ(P::GetItemCount(5), 1);

    // A new weather word joins the candidates.
    save(grid.get(), 1, 8, QStringLiteral("晴れ"));
    grid->Select(8, 2);
    P::PrepareCellEdit(grid.get());
    EXPECT_TRUE(grid->ComboList().contains(QStringLiteral("|晴れ")));
}

TEST_F(GeoTest, CorePhotosAreDeletedAndOrderedAcrossBorings) {
    for (int i = 1; i <= 5; ++i)
        ASSERT_EQ(P::AddNewItem(nullptr, nullptr, QString(), QStringLiteral("B"), QString::number(i % 2 + 1)), i);
    ASSERT_TRUE(P::RegisterItemFile(2, source(QStringLiteral("two.jpg"), "2"), nullptr, nullptr));
    ASSERT_TRUE(P::RegisterItemFile(4, source(QStringLiteral("four.jpg"), "4"), nullptr, nullptr));
    ListView list;
    P::FillDocumentList(1, &list);  // photographs 2 and 4 belong to boring 1
    ASSERT_EQ(list.ItemCount(), 2);
    EXPECT_EQ(list.Item("doccorepic4")->Text(), "four.jpg");
    EXPECT_EQ(list.Item("doccorepic2")->SubItem(QStringLiteral("vno")), " 2");

    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    MsgBox::ClearLog();
    ASSERT_TRUE(P::DeleteItems(2, &list));
    EXPECT_TRUE(MsgBox::Log().first().Prompt.contains(
        "(このコア写真に関連付けられたファイル 'two.jpg' はごみ箱へ移動します。)"));
    EXPECT_TRUE(QFile::exists(trashed("two.jpg")));
    // Numbers run across all borings, so deleting photograph 2 shifts 3, 4 and 5 to 2, 3 and 4
    // although only one of them shares its boring. The file four.jpg moves from 4 to 3.
    EXPECT_EQ(Rows("SELECT boringpicid, vno, boringNo, PicFileName FROM tBORING_PIC ORDER BY boringpicid"),
              (QStringList{"1|1|2|", "2|2|2|", "3|3|1|four.jpg", "4|4|2|"}));
    ASSERT_EQ(list.ItemCount(), 1);
    EXPECT_EQ(list.Item("doccorepic3")->Text(), "four.jpg");
    EXPECT_EQ(list.Item("doccorepic3")->SubItem(QStringLiteral("vno")), " 3");

    // Photographs 1, 2, 3 take the numbers 2, 3, 1.
    QVector<qint32> order{0, 2, 3, 1};
    P::ApplyItemOrder(order, &list);
    // Selecting flags1 checks that the renumbering leaves no marks behind in the rows.
    EXPECT_EQ(Rows("SELECT boringpicid, vno, flags1, PicFileName FROM tBORING_PIC ORDER BY boringpicid"),
              (QStringList{"1|1|0|four.jpg", "2|2|0|", "3|3|0|", "4|4|0|"}));
    EXPECT_EQ(list.Item("doccorepic1")->Text(), "four.jpg");

    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    EXPECT_FALSE(P::DeleteItems(1, nullptr));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM tBORING_PIC"), QStringList{"4"});
}

TEST_F(GeoTest, CorePhotoDeletionThatFailsKeepsItsFile) {
    ASSERT_EQ(P::AddNewItem(nullptr, nullptr, QString(), QStringLiteral("B"), QStringLiteral("1")), 1);
    ASSERT_TRUE(P::RegisterItemFile(1, source(QStringLiteral("keep.jpg"), "k"), nullptr, nullptr));
    // The trigger guards DELETE here, so the registration above and its UPDATE are unaffected and
    // the removal of the row is what fails.
    ASSERT_TRUE(Exec("CREATE TRIGGER refuse BEFORE DELETE ON tBORING_PIC BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    EXPECT_FALSE(P::DeleteItems(1, nullptr));
    EXPECT_TRUE(QFile::exists(mdlDBAccess::GetBoringPicFolder() + "/keep.jpg"));
    EXPECT_EQ(Rows("SELECT PicFileName FROM tBORING_PIC"), QStringList{"keep.jpg"});
}
