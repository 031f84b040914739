// Survey results and their files: registration, deletion with the trash after the commit, reorder, the
// result-folder rule, rollbacks that put everything back, the subtitle dialog and the other items.
#include "tests/geoitems/GeoTestEnv.h"
#include "tests/geoitems/SurveyResultFixture.h"

#include "common/CString.h"
#include "main/items/ItemHost.h"
#include "main/items/frmEditOrgFileInfoSurvey.h"
#include "main/items/mdlRuleSurveyOthrs.h"
#include "main/items/mdlRuleSurveyResult.h"
#include "main/items/mdlRuleSurveyResultFiles.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/ListView.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

using SurveyResultFixture::MakeFile;

namespace {
// The list is handed out as an owning pointer, so the paths macro can dereference it inside a
// call's argument list.
std::unique_ptr<CString> pathList(const QStringList& list) {
    auto out = std::make_unique<CString>();
    for (const QString& p : list)
        out->Add(p);
    return out;
}
// The temporary pointer lives until the end of the full expression, so the CString is valid only
// during the call it is passed to; do not bind it to a reference. The macro is variadic because
// the commas inside a braced list such as {a, b} would otherwise split it into several arguments.
#define paths(...) (*pathList(__VA_ARGS__))

// Hidden files are included so that leftovers show up too. A folder that does not exist gives an
// empty list, the same as an empty folder.
QStringList folderFiles(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Plays the user of the subtitle dialog: RunDialog hands the form straight to answer instead of
// waiting for input, and EditFileInfo continues when answer returns. Set answer before the dialog
// is opened, since calling an empty std::function throws.
class SubtitleHost : public IItemHost {
public:
    std::function<void(frmEditOrgFileInfoSurvey*)> answer;
    QWidget* OwnerWindow() override { return nullptr; }
    void SetDBWatchEnabled(bool) override {}
    long ShowContextHelp(QWidget*, long) override { return 0; }
    long OpenWithLinkedApp(const QString&, QWidget*, const QString&, const QString&, bool) override { return 0; }
    void RunDialog(QDialog* dialog) override {
        auto* form = qobject_cast<frmEditOrgFileInfoSurvey*>(dialog);
        // ASSERT_NE returns from RunDialog when the dialog is of another class, so answer never
        // gets a null form.
        ASSERT_NE(form, nullptr);
        answer(form);
    }
};

class SurveyResultFiles : public GeoTest {
protected:
    // Results 1 to 5: 1, 2 and 4 records of 基準点測量, 3 a result of 基準点測量, 5 a record of 水準測量.
    void SetUp() override {
        GeoTest::SetUp();
        // The columns are infoid, vno, ClassPath, ResultClassPath and SurvResultName. infoid runs
        // through all results, while vno starts again at 1 for each pair of paths: results 1, 2
        // and 4 are numbers 1, 2 and 3 of KITEN/WORK. Result 4 has no name on purpose, for the
        // message and reorder tests.
        const QList<QVariantList> results{{1, 1, "KITEN", "WORK", "R1"},
                                          {2, 2, "KITEN", "WORK", "R2"},
                                          {3, 1, "KITEN", "DATA", "R3"},
                                          {4, 3, "KITEN", "WORK", ""},
                                          {5, 1, "SUIJUN", "WORK", "R5"}};
        for (const QVariantList& r : results)
            ASSERT_TRUE(
                Exec("INSERT INTO tSURV_RESULT_INFO (infoid, vno, ClassPath, ResultClassPath, SurvResultName, flags1) "
                     "VALUES (?, ?, ?, ?, ?, 0)",
                     r));
        // Only the path is built here. The folder itself must not be created, as a test below
        // checks that it is absent before the first registration.
        work = mdlDBAccess::GetSurveyFolder() + "/KITEN/WORK";
    }
    // Writes the row directly, without the registration under test. With onDisk false the row
    // names a file that is not there, which gives a broken link. The result must already exist,
    // because StoredFilePath derives the folder from it.
    void addFile(int id, int infoid, const QString& name, int vno, bool onDisk) {
        ASSERT_TRUE(Exec("INSERT INTO tSURV_RESULT_FILES (id, infoid, FileName, vno, flags1) VALUES (?, ?, ?, ?, 0)",
                         {id, infoid, name, vno}));
        if (onDisk) {
            ASSERT_FALSE(MakeFile(mdlRuleSurveyResultFiles::StoredFilePath(infoid, name), 10).isEmpty());
        }
    }
    QString work;
};
}  // namespace

TEST_F(SurveyResultFiles, RegistrationNeverOverwritesKeepsTimesAndContinuesNumbers) {
    // The sizes sit on the rounding edge of the size column: 1024 bytes show as 1 KB, 1025 as 2 KB
    // and an empty file as 0 KB.
    const QString a = MakeFile(DvTest::TempDir() + "/src/a.xml", 1024),
                  b = MakeFile(DvTest::TempDir() + "/src/b.txt", 1025);
    const QString empty = MakeFile(DvTest::TempDir() + "/src/e.dat", 0);
    const QDateTime made(QDate(2019, 3, 4), QTime(5, 6, 7));
    {
        QFile f(a);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(made, QFileDevice::FileModificationTime));
    }
    // This row belongs to result 2. The next id must follow it, so the first file of result 1 gets
    // id 2, but its vno of 7 must not count: that file still gets vno 1.
    addFile(1, 2, "old.pdf", 7, false);
    ListView list;
    mdlRuleSurveyResultFiles::FillFileList(1, &list);
    // No list given: nothing is registered, as the main window always passes one.
    EXPECT_EQ(mdlRuleSurveyResultFiles::RegisterItemFile(1, paths({a}), nullptr), 0);
    EXPECT_FALSE(QFileInfo::exists(work));
    // The missing source is skipped without stopping the rest, and the return value counts only
    // the files registered.
    EXPECT_EQ(mdlRuleSurveyResultFiles::RegisterItemFile(1, paths({a, DvTest::TempDir() + "/src/gone"}), &list), 1);
    // a.xml is in the folder from the call before, so the second copy becomes a-1.xml. The empty
    // file counts as a file, hence 3.
    EXPECT_EQ(mdlRuleSurveyResultFiles::RegisterItemFile(1, paths({a, b, empty}), &list), 3);
    EXPECT_EQ(Rows("SELECT id, infoid, FileName, vno FROM tSURV_RESULT_FILES ORDER BY id"),
              (QStringList{"1|2|old.pdf|7", "2|1|a.xml|1", "3|1|a-1.xml|2", "4|1|b.txt|3", "5|1|e.dat|4"}));
    EXPECT_EQ(folderFiles(work), (QStringList{"a-1.xml", "a.xml", "b.txt", "e.dat"}));
    EXPECT_EQ(QFileInfo(work + "/a.xml").lastModified(), made);
    EXPECT_EQ(list.Item("filesurvey2")->SubItem(QStringLiteral("FileSize")), "1 KB");
    EXPECT_EQ(list.Item("filesurvey4")->SubItem(QStringLiteral("FileSize")), "2 KB");
    EXPECT_EQ(list.Item("filesurvey5")->SubItem(QStringLiteral("FileSize")), "0 KB");
    // The tag holds the full path of the stored file; for a missing file it is empty, as checked
    // at the end of this test.
    EXPECT_EQ(list.Item("filesurvey2")->Tag(), work + "/a.xml");

    // The result's next file continues from its highest number, not from its count.
    ASSERT_TRUE(Exec("UPDATE tSURV_RESULT_FILES SET vno = 9 WHERE id = 5"));
    // Result 1 has four files, so counting them would give 5; the highest number is 9, so the new
    // file gets 10. b.txt is taken, so it is stored as b-1.txt.
    EXPECT_EQ(mdlRuleSurveyResultFiles::RegisterItemFile(1, paths({b}), &list), 1);
    EXPECT_EQ(Rows("SELECT FileName, vno FROM tSURV_RESULT_FILES WHERE id = 6"), QStringList{"b-1.txt|10"});

    // A missing file stays listed as a broken link.
    QFile::remove(work + "/b.txt");
    mdlRuleSurveyResultFiles::FillFileList(1, &list);
    ListItem* gone = list.Item("filesurvey4");
    EXPECT_EQ(gone->SubItem(QStringLiteral("FileSize")), "- KB");
    EXPECT_EQ(gone->SubItem(QStringLiteral("FileType")), "( ! ) リンク切れ");
    EXPECT_EQ(gone->SubItem(QStringLiteral("Date")), "");
    EXPECT_EQ(gone->Tag(), "");
}

TEST_F(SurveyResultFiles, AResultFolderNeedsFixedFolderNamesAndARollbackRemovesTheCopies) {
    const QString a = MakeFile(DvTest::TempDir() + "/src/a.xml", 10);
    ListView list;
    // A stored name that is no fixed folder name gives no folder: nothing is copied anywhere.
    ASSERT_TRUE(Exec("UPDATE tSURV_RESULT_INFO SET ClassPath = '../../x' WHERE infoid = 2"));
    ASSERT_TRUE(Exec("UPDATE tSURV_RESULT_INFO SET ResultClassPath = '' WHERE infoid = 3"));
    // Result 2 has a path that is no folder name, result 3 an empty one and result 99 no row at
    // all. In all three cases registration returns 0 before even the survey folder is created.
    EXPECT_EQ(mdlRuleSurveyResultFiles::StoredFilePath(2, "a.xml"), "");
    EXPECT_EQ(mdlRuleSurveyResultFiles::RegisterItemFile(2, paths({a}), &list), 0);
    EXPECT_EQ(mdlRuleSurveyResultFiles::RegisterItemFile(3, paths({a}), &list), 0);
    EXPECT_EQ(mdlRuleSurveyResultFiles::RegisterItemFile(99, paths({a}), &list), 0);
    EXPECT_FALSE(QFileInfo::exists(mdlDBAccess::GetSurveyFolder()));
    // A stored name with a folder part is a missing file.
    EXPECT_EQ(mdlRuleSurveyResultFiles::StoredFilePath(1, "../a.xml"), "");

    // The database refuses the row: the registration rolls back and its copy goes again.
    ASSERT_TRUE(
        Exec("CREATE TRIGGER refuse_files BEFORE INSERT ON tSURV_RESULT_FILES BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_EQ(mdlRuleSurveyResultFiles::RegisterItemFile(1, paths({a}), &list), 0);
    // This holds whether the folder was removed or left empty, as folderFiles gives an empty list
    // for both.
    EXPECT_EQ(folderFiles(work), QStringList{});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM tSURV_RESULT_FILES"), QStringList{"0"});
    EXPECT_EQ(list.ItemCount(), 0);
    // A depth of 0 shows that the failed registration left no transaction open, which later
    // changes would otherwise run inside.
    EXPECT_EQ(mdlDBAccess::GetTransactionDepth(), 0);
}

TEST_F(SurveyResultFiles, DeletingAFileRenumbersAllIdsAndTrashesAfterTheCommit) {
    addFile(1, 1, "f1.txt", 1, true);
    addFile(2, 2, "f2.txt", 1, true);
    addFile(3, 1, "f3.txt", 2, true);
    addFile(4, 1, "f4.txt", 3, false);
    addFile(5, 2, "f5.txt", 2, true);
    ListView list;
    mdlRuleSurveyResultFiles::FillFileList(1, &list);
    // The answer has to be queued before the call, because DeleteItems asks its question while it
    // runs.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    EXPECT_FALSE(mdlRuleSurveyResultFiles::DeleteItems(3, &list));
    EXPECT_TRUE(QFileInfo::exists(work + "/f3.txt"));

    // The database refuses: the row and the file stay.
    ASSERT_TRUE(
        Exec("CREATE TRIGGER refuse_update BEFORE UPDATE ON tSURV_RESULT_FILES BEGIN SELECT RAISE(ABORT, 'no'); END"));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    // The trigger refuses updates, not deletes: it fires when the rows after file 3 are
    // renumbered. The deleted row must therefore come back through the rollback, and f3.txt is
    // still there because files are trashed only after the commit.
    EXPECT_FALSE(mdlRuleSurveyResultFiles::DeleteItems(3, &list));
    EXPECT_TRUE(QFileInfo::exists(work + "/f3.txt"));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM tSURV_RESULT_FILES"), QStringList{"5"});
    ASSERT_TRUE(Exec("DROP TRIGGER refuse_update"));

    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    EXPECT_TRUE(mdlRuleSurveyResultFiles::DeleteItems(3, &list));
    EXPECT_TRUE(
        DvTest::ShownMessages().last().startsWith("選択されたファイル 'f3.txt' を削除してもよろしいですか?\r\n\r\n"));
    EXPECT_FALSE(QFileInfo::exists(work + "/f3.txt"));
    // Ids close up over all results: 4 becomes 3 and 5 becomes 4. vno closes up only within the
    // result, so f4.txt goes from 3 to 2 while f5.txt of result 2 keeps 2.
    EXPECT_EQ(Rows("SELECT id, infoid, FileName, vno FROM tSURV_RESULT_FILES ORDER BY id"),
              (QStringList{"1|1|f1.txt|1", "2|2|f2.txt|1", "3|1|f4.txt|2", "4|2|f5.txt|2"}));
    // The shown list follows without being filled again. Id 4 now belongs to result 2, so the list
    // of result 1 has no such key.
    EXPECT_EQ(list.Item("filesurvey3")->Text(), "f4.txt");
    EXPECT_EQ(list.Item("filesurvey3")->SubItem(QStringLiteral("vno")), "2");
    EXPECT_EQ(list.Item("filesurvey4"), nullptr);
    // A file already gone from disk: the row goes, nothing is trashed.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    EXPECT_TRUE(mdlRuleSurveyResultFiles::DeleteItems(3, &list));
    // There is no file 9, so the call returns false; no answer is queued for it.
    EXPECT_FALSE(mdlRuleSurveyResultFiles::DeleteItems(9, &list));

    // Reorder: the files of result 2 swap; their numbers follow.
    QVector<qint32> order{0, 0, 3, 2};
    // order is indexed by the old id and holds the new one; slot 0 is unused and a 0 marks a file
    // that is not part of the reorder. Here 2 becomes 3 and 3 becomes 2, so f5.txt comes first
    // with vno 1.
    mdlRuleSurveyResultFiles::ApplyItemOrder(2, order, nullptr);
    EXPECT_EQ(Rows("SELECT id, infoid, FileName, vno, flags1 FROM tSURV_RESULT_FILES ORDER BY id"),
              (QStringList{"1|1|f1.txt|1|0", "2|2|f5.txt|1|0", "3|2|f2.txt|2|0"}));
}

TEST_F(SurveyResultFiles, DeletingAResultMovesTheLaterOnesAndTheirFilesDown) {
    addFile(1, 2, "a.txt", 1, true);
    addFile(2, 2, "b.txt", 2, true);
    addFile(3, 2, "c.txt", 3, true);
    addFile(4, 2, "gone.txt", 4, false);
    addFile(5, 4, "d.txt", 1, true);
    addFile(6, 5, "e.txt", 1, true);
    ListView list;
    mdlRuleSurveyResult::FillDocumentList(1, 1, &list);
    // The list counts rows, so the missing gone.txt is included and the padded text shows 4. The
    // question below counts only files on disk and says 3.
    EXPECT_EQ(list.Item("docsurveyresult2")->SubItem(QStringLiteral("filecount")), "  4");

    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    EXPECT_FALSE(mdlRuleSurveyResult::DeleteItems(2, &list));
    EXPECT_EQ(DvTest::ShownMessages().last(),
              "選択された測量情報 'R2' を削除してもよろしいですか?\r\n\r\n(この測量情報に関連付けられた 3 "
              "個のファイルはごみ箱へ移動します。)");
    // A refused change keeps rows and files.
    ASSERT_TRUE(
        Exec("CREATE TRIGGER refuse_update BEFORE UPDATE ON tSURV_RESULT_INFO BEGIN SELECT RAISE(ABORT, 'no'); END"));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    // The update of the later results is refused, so the file rows of result 2, including the
    // missing one, must all be back and nothing may have been trashed.
    EXPECT_FALSE(mdlRuleSurveyResult::DeleteItems(2, &list));
    EXPECT_TRUE(QFileInfo::exists(work + "/a.txt"));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM tSURV_RESULT_FILES WHERE infoid = 2"), QStringList{"4"});
    ASSERT_TRUE(Exec("DROP TRIGGER refuse_update"));

    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    // Results 3, 4 and 5 move down to 2, 3 and 4. The old result 4 also goes from vno 3 to 2,
    // while the other classes keep their vno. The folder depends on the class paths and not on
    // infoid, so d.txt stays where it is.
    EXPECT_TRUE(mdlRuleSurveyResult::DeleteItems(2, &list));
    EXPECT_FALSE(QFileInfo::exists(work + "/a.txt"));
    EXPECT_FALSE(QFileInfo::exists(work + "/c.txt"));
    EXPECT_TRUE(QFileInfo::exists(work + "/d.txt"));
    EXPECT_EQ(Rows("SELECT infoid, vno, ClassPath, ResultClassPath FROM tSURV_RESULT_INFO ORDER BY infoid"),
              (QStringList{"1|1|KITEN|WORK", "2|1|KITEN|DATA", "3|2|KITEN|WORK", "4|1|SUIJUN|WORK"}));
    // Only infoid follows the moved results, 4 to 3 and 5 to 4. The file ids keep their gap and
    // stay 5 and 6.
    EXPECT_EQ(Rows("SELECT id, infoid FROM tSURV_RESULT_FILES ORDER BY id"), (QStringList{"5|3", "6|4"}));
    EXPECT_EQ(list.Item("docsurveyresult4"), nullptr);
    EXPECT_EQ(list.Item("docsurveyresult3")->SubItem(QStringLiteral("vno")), " 2");

    // One file: it is named; no name: "(名称なし)".
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    // Result 3 is the former result 4, which has an empty name and d.txt as its only file.
    EXPECT_FALSE(mdlRuleSurveyResult::DeleteItems(3, &list));
    EXPECT_EQ(
        DvTest::ShownMessages().last(),
        "選択された測量情報 '(名称なし)' を削除してもよろしいですか?\r\n\r\n(この測量情報に関連付けられたファイル "
        "'d.txt' はごみ箱へ移動します。)");
}

TEST_F(SurveyResultFiles, ReorderingResultsTakesTheirFilesAlong) {
    addFile(1, 1, "a.txt", 1, false);
    addFile(2, 2, "b.txt", 1, false);
    addFile(3, 4, "c.txt", 1, false);
    ListView list;
    mdlRuleSurveyResult::FillDocumentList(1, 1, &list);
    // Shown order 4, 1, 2: the ids 1, 2, 4 are handed out in that order.
    QVector<qint32> order{0, 2, 4, 0, 1};
    // order maps old infoid to new: 1 to 2, 2 to 4 and 4 to 1. Slot 3 is 0 because result 3
    // belongs to another class, and its id is left out of those handed out.
    mdlRuleSurveyResult::ApplyItemOrder(1, 1, order, &list);
    EXPECT_EQ(Rows("SELECT infoid, vno, SurvResultName, flags1 FROM tSURV_RESULT_INFO ORDER BY infoid"),
              (QStringList{"1|1||0", "2|2|R1|0", "3|1|R3|0", "4|3|R2|0", "5|1|R5|0"}));
    // The moves overlap, so a file must be moved only once. Changing 1 to 2 and then 2 to 4 in
    // place would carry a.txt on to 4 together with b.txt; it has to end at 2.
    EXPECT_EQ(Rows("SELECT FileName, infoid, flags1 FROM tSURV_RESULT_FILES ORDER BY id"),
              (QStringList{"a.txt|2|0", "b.txt|4|0", "c.txt|1|0"}));
    EXPECT_EQ(list.Item("docsurveyresult1")->SubItem(QStringLiteral("SurvResultName")), "");
    EXPECT_EQ(list.Item("docsurveyresult4")->SubItem(QStringLiteral("SurvResultName")), "R2");
    EXPECT_EQ(list.Item("docsurveyresult4")->SubItem(QStringLiteral("vno")), " 3");
}

TEST_F(SurveyResultFiles, SubtitleDialogStoresOnOkOnly) {
    addFile(1, 1, "a.txt", 1, true);
    SubtitleHost host;
    ItemHost::SetHost(&host);
    host.answer = [](frmEditOrgFileInfoSurvey* form) {
        EXPECT_EQ(form->windowTitle(), "成果ファイル情報");
        EXPECT_EQ(form->txtFileTitle->text(), "a.txt");
        form->close();
    };
    // EditFileInfo returns 1 when the subtitle was stored and 0 when the dialog was closed or
    // cancelled.
    EXPECT_EQ(mdlRuleSurveyResultFiles::EditFileInfo(1), 0);
    host.answer = [](frmEditOrgFileInfoSurvey* form) {
        form->SetSoftware("観測手簿の写し");
        form->cmdOK->click();
    };
    EXPECT_EQ(mdlRuleSurveyResultFiles::EditFileInfo(1), 1);
    EXPECT_EQ(Rows("SELECT FileSubTitle FROM tSURV_RESULT_FILES"), QStringList{"観測手簿の写し"});
    // The subtitle is offered next time.
    host.answer = [](frmEditOrgFileInfoSurvey* form) {
        EXPECT_GE(form->cboSoftware->findText("観測手簿の写し"), 0);
        form->cmdCancel->click();
    };
    EXPECT_EQ(mdlRuleSurveyResultFiles::EditFileInfo(1), 0);
    // host is a local object, so it is unregistered before it goes out of scope; otherwise
    // ItemHost would keep a dangling pointer.
    ItemHost::SetHost(nullptr);

    frmEditOrgFileInfoSurvey form;
    // The text is split at the line breaks into four parts, and the empty and the blank one are
    // dropped, which leaves A at index 0 and B at index 1.
    form.SetComboSoftware("\r\nA\r\n  \r\nB");
    EXPECT_EQ(form.cboSoftware->count(), 2);
    EXPECT_EQ(form.cboSoftware->itemText(1), "B");
}

TEST_F(SurveyResultFiles, OtherItemsOfAClass) {
    mdlRuleSurveyOthrs::FillDetailGrid(2, grid.get());
    ASSERT_EQ(grid->Rows(), 2);
    EXPECT_EQ(Values(), (QStringList{"", ""}));
    QString value = "説明";
    bool cancel = false;
    // value and cancel are passed by reference: value comes back in the form that was stored, and
    // cancel tells whether the entry was refused. Row 0 is the note and row 1 the reserve lines.
    mdlRuleSurveyOthrs::SaveDetailCell(2, grid.get(), 0, value, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(Rows("SELECT SurvResultID, compnote, vno FROM tSURV_RESULT"), QStringList{"2|説明|1"});
    // Each reserve line keeps its own byte limit; empty lines go.
    const QString longLine = QString(200, QChar(u'あ'));
    value = "A\r\n\r\nB\r\n" + longLine;
    // The three lines left get vno 1 to 3. The long one is cut from 200 characters to 127, and the
    // short lines before it use up none of its limit.
    mdlRuleSurveyOthrs::SaveDetailCell(2, grid.get(), 1, value, cancel);
    EXPECT_FALSE(cancel);
    const QStringList stored =
        Rows("SELECT Reserve, vno FROM tSURV_RESULT_RESERVE WHERE SurvResultID = 2 ORDER BY vno");
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored.mid(0, 2), (QStringList{"A|1", "B|2"}));
    EXPECT_EQ(stored.at(2), QString(127, QChar(u'あ')) + "|3");
    EXPECT_EQ(value, "A\r\nB\r\n" + QString(127, QChar(u'あ')));
    mdlRuleSurveyOthrs::FillDetailGrid(2, grid.get());
    EXPECT_EQ(Values(), (QStringList{"説明", value}));
    // Class 3 still shows empty values, so what was saved for class 2 stays with class 2.
    mdlRuleSurveyOthrs::FillDetailGrid(3, grid.get());
    EXPECT_EQ(Values(), (QStringList{"", ""}));
    value.clear();
    // Saving an empty value removes the three reserve rows instead of storing an empty one.
    mdlRuleSurveyOthrs::SaveDetailCell(2, grid.get(), 1, value, cancel);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM tSURV_RESULT_RESERVE"), QStringList{"0"});
    // Another class is refused.
    mdlRuleSurveyOthrs::SaveDetailCell(7, grid.get(), 0, value, cancel);
    EXPECT_TRUE(cancel);
}

// Results stored in one folder whose file rows name one file share it: it goes only with the last of
// them. A row of the same name in another folder names another file and keeps nothing.
TEST_F(SurveyResultFiles, AFileTwoRowsShareGoesOnlyWithTheLastOfThem) {
    addFile(1, 1, "s.txt", 1, true);   // KITEN/WORK
    addFile(2, 2, "s.txt", 1, false);  // KITEN/WORK: the same file
    addFile(3, 3, "s.txt", 1, true);   // KITEN/DATA: a file of its own
    const QString shared = mdlRuleSurveyResultFiles::StoredFilePath(1, "s.txt");
    const QString own = mdlRuleSurveyResultFiles::StoredFilePath(3, "s.txt");
    ASSERT_NE(shared, own);
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    // Row 2 resolves to the same folder and name, so only row 1 goes. The null list shows that
    // deletion does not depend on a shown list.
    ASSERT_TRUE(mdlRuleSurveyResultFiles::DeleteItems(1, nullptr));
    EXPECT_TRUE(QFileInfo::exists(shared)) << "result 2 still names it";
    // The rows moved down: result 2's row is 1, result 3's is 2.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    // Row 2 is now the one in KITEN/DATA. The row left in KITEN/WORK has the same file name but
    // another path, so it does not keep this file.
    ASSERT_TRUE(mdlRuleSurveyResultFiles::DeleteItems(2, nullptr));
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_TRUE(QFileInfo::exists(shared));
    // The last row naming the shared file goes with its whole result.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    // Deleting a result applies the same sharing rule as deleting a single file: no other row
    // names the shared file now, so it goes too.
    ASSERT_TRUE(mdlRuleSurveyResult::DeleteItems(2, nullptr));
    EXPECT_FALSE(QFileInfo::exists(shared));
}
