// The survey documents: registration, deletion with renumbering, reorder and the kind dialog.
#include "tests/geoitems/GeoTestEnv.h"

#include "common/CString.h"
#include "main/items/ItemHost.h"
#include "main/items/frmSurveyDocFileInfo.h"
#include "main/items/mdlRuleSurveyDoc.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/ListView.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QPushButton>

#include <memory>

namespace {
// Only the size and the name matter to these tests, so the content is just a run of "x". Returns
// the path of the written file.
QString makeFile(const QString& name, int bytes) {
    return DvTest::WriteFile(QStringLiteral("src/") + name, QByteArray(bytes, 'x'));
}

// Packs strings, file paths or ids alike, into the collection the document functions take. In a
// call written as *paths(...) the temporary lives until the end of that full expression, so the
// callee may use it only during the call.
std::unique_ptr<CString> paths(const QStringList& list) {
    auto out = std::make_unique<CString>();
    for (const QString& p : list)
        out->Add(p);
    return out;
}

// Chooses a kind in the document dialog and presses OK or キャンセル.
class KindHost : public IItemHost {
public:
    // Other values are kinds counted from 1, so 3 selects combo index 2.
    int choose = 0;  // 0: Cancel
    // Stays -1 until a dialog has been run, which tells "never shown" from a combo box without a
    // selection, which gives 0.
    int shownType = -1;
    QWidget* OwnerWindow() override { return nullptr; }
    void SetDBWatchEnabled(bool) override {}
    long ShowContextHelp(QWidget*, long) override { return 0; }
    long OpenWithLinkedApp(const QString&, QWidget*, const QString&, const QString&, bool) override { return 0; }
    // Works the widgets directly instead of starting a modal loop, so the test never waits for
    // input. A dialog of another type fails the assertion and returns before any button is
    // pressed.
    void RunDialog(QDialog* dialog) override {
        auto* form = qobject_cast<frmSurveyDocFileInfo*>(dialog);
        ASSERT_NE(form, nullptr);
        // Read before the selection is changed, so it records the kind the form itself had
        // preselected.
        shownType = form->cboDocType->currentIndex() + 1;
        if (choose)
            form->cboDocType->setCurrentIndex(choose - 1);
        (choose ? form->cmdOK : form->cmdCancel)->click();
    }
};
}  // namespace

TEST_F(GeoTest, SurveyDocRegistrationSkipsMissingAndNeverOverwrites) {
    // The sizes differ in their number of digits, 5 KB against 1234 KB, so that the padding of the
    // size column can be checked below.
    const QString a = makeFile("A.PDF", 5 * 1024), b = makeFile("B.TXT", 1234 * 1024);
    // A fixed time in the past shows whether the copy keeps the time of its source; a copy stamped
    // on creation would carry the present time.
    const QDateTime made(QDate(2020, 5, 6), QTime(7, 8, 9));
    {
        // Qt sets a file time only on an open file. The inner block closes the handle before the
        // file is registered.
        QFile source(a);
        ASSERT_TRUE(source.open(QIODevice::ReadWrite));
        ASSERT_TRUE(source.setFileTime(made, QFileDevice::FileModificationTime));
    }
    ListView list;
    mdlRuleSurveyDoc::FillDocumentList(&list);
    // The missing file stands between two real ones: it is not counted, and the ids and vno still
    // run 1, 2 without a gap.
    EXPECT_EQ(mdlRuleSurveyDoc::RegisterItemFile(*paths({a, DvTest::TempDir() + "/src/gone.pdf", b}), &list), 2);
    // Both documents get kind 2 on registration, which the list shows as 協議書.
    EXPECT_EQ(Rows("SELECT id, FileName, SurveyDocType, vno FROM tSURVEY_DOC ORDER BY id"),
              (QStringList{"1|A.PDF|2|1", "2|B.TXT|2|2"}));
    ASSERT_EQ(list.Items().size(), 2);
    EXPECT_EQ(QFileInfo(mdlDBAccess::GetSurveyDocFolder() + "/A.PDF").lastModified(), made);
    EXPECT_EQ(list.Item("docsurveydoc1")->SubItem(QStringLiteral("SurveyDocType")), "協議書");
    const QString small = list.Item("docsurveydoc1")->SubItem(QStringLiteral("FileSize"));
    // The number is padded to five characters so that sizes line up, and the text for 1234 KB must
    // come out equally long.
    EXPECT_EQ(small, "    5 KB");
    EXPECT_EQ(small.size(), list.Item("docsurveydoc2")->SubItem(QStringLiteral("FileSize")).size());

    // A.PDF is taken: the copy is A-1.PDF and the first file stays as it was.
    QFile::remove(a);
    // Same name but only 10 bytes, so the sizes tell the earlier document, 5120 bytes, from the
    // new copy.
    const QString a2 = makeFile("A.PDF", 10);
    EXPECT_EQ(mdlRuleSurveyDoc::RegisterItemFile(*paths({a2}), nullptr), 1);
    EXPECT_EQ(Rows("SELECT FileName FROM tSURVEY_DOC WHERE id = 3"), QStringList{"A-1.PDF"});
    EXPECT_EQ(QFileInfo(mdlDBAccess::GetSurveyDocFolder() + "/A.PDF").size(), 5 * 1024);
    EXPECT_EQ(QFileInfo(mdlDBAccess::GetSurveyDocFolder() + "/A-1.PDF").size(), 10);
    EXPECT_EQ(mdlRuleSurveyDoc::GetItemCount(), 3);
}

TEST_F(GeoTest, SurveyDocRegistrationThatRollsBackTakesItsCopiesAway) {
    const QString a = makeFile("A.PDF", 10), b = makeFile("B.PDF", 20);
    // The trigger lets the first insert pass and aborts the second, so registration fails when
    // part of the work is already done.
    ASSERT_TRUE(Exec("CREATE TRIGGER refuse BEFORE INSERT ON tSURVEY_DOC WHEN NEW.id = 2 "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_EQ(mdlRuleSurveyDoc::RegisterItemFile(*paths({a, b}), nullptr), 0);
    EXPECT_EQ(mdlRuleSurveyDoc::GetItemCount(), 0);
    // A database rollback does not undo file copies, so registration has to remove them itself.
    // The source file must survive that.
    EXPECT_TRUE(QDir(mdlDBAccess::GetSurveyDocFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QFile::exists(a));
}

TEST_F(GeoTest, SurveyDocDeletionRenumbersAndTrashesAfterCommit) {
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(Exec("INSERT INTO tSURVEY_DOC (id, FileName, SurveyDocType, vno, flags1) VALUES (?, ?, 1, ?, 0)",
                         {i, QStringLiteral("D%1.PDF").arg(i), i}));
    // Opening a file for writing does not create its folder, so the folder has to be made first.
    // Only D2.PDF exists on disk; the other four documents are rows alone.
    QDir().mkpath(mdlDBAccess::GetSurveyDocFolder());
    QFile f(mdlDBAccess::GetSurveyDocFolder() + "/D2.PDF");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ListView list;
    mdlRuleSurveyDoc::FillDocumentList(&list);

    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    EXPECT_FALSE(mdlRuleSurveyDoc::DeleteItems(*paths({"2"}), &list));
    EXPECT_TRUE(QFile::exists(f.fileName()));

    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    EXPECT_TRUE(mdlRuleSurveyDoc::DeleteItems(*paths({"2"}), &list));
    EXPECT_TRUE(
        DvTest::ShownMessages().last().startsWith("選択されたファイル 'D2.PDF' を削除してもよろしいですか?\r\n\r\n"));
    EXPECT_FALSE(QFile::exists(f.fileName()));
    // The rows after the deleted one move up, D3 from 3 to 2 and D5 from 5 to 4. The file names
    // stay tied to their documents.
    EXPECT_EQ(Rows("SELECT id, FileName, vno FROM tSURVEY_DOC ORDER BY id"),
              (QStringList{"1|D1.PDF|1", "2|D3.PDF|2", "3|D4.PDF|3", "4|D5.PDF|4"}));
    EXPECT_EQ(list.Item("docsurveydoc2")->Text(), "D3.PDF");
    EXPECT_EQ(list.Item("docsurveydoc4")->SubItem(QStringLiteral("vno")), "4");
    EXPECT_EQ(list.Item("docsurveydoc5"), nullptr);

    // Several at once, one of them missing on disk; an unknown id is ignored.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    // All ids refer to the numbering before the call: 3 is D4 and 1 is D1, which leaves D3 and D5
    // as 1 and 2. The text "x" is no id and is passed over, so the question counts two files.
    EXPECT_TRUE(mdlRuleSurveyDoc::DeleteItems(*paths({"3", "1", "x", "9"}), nullptr));
    EXPECT_TRUE(DvTest::ShownMessages().last().startsWith("選択された 2 個のファイルを削除してもよろしいですか?"));
    EXPECT_EQ(Rows("SELECT id, FileName, vno FROM tSURVEY_DOC ORDER BY id"), (QStringList{"1|D3.PDF|1", "2|D5.PDF|2"}));
    // Nothing valid is left to delete, so the result is false, and no answer is queued for this
    // call.
    EXPECT_FALSE(mdlRuleSurveyDoc::DeleteItems(*paths({"7"}), nullptr));

    // Element 0 is a filler here too; the other two swap the remaining documents.
    QVector<qint32> order{0, 2, 1};
    mdlRuleSurveyDoc::ApplyItemOrder(order, nullptr);
    EXPECT_EQ(Rows("SELECT id, FileName, vno, flags1 FROM tSURVEY_DOC ORDER BY id"),
              (QStringList{"1|D5.PDF|1|0", "2|D3.PDF|2|0"}));
}

TEST_F(GeoTest, SurveyDocKindDialogSavesOnOkOnly) {
    ASSERT_TRUE(
        Exec("INSERT INTO tSURVEY_DOC (id, FileName, SurveyDocType, vno, flags1) VALUES (1, 'X.PDF', 4, 1, 0)"));
    ListView list;
    mdlRuleSurveyDoc::FillDocumentList(&list);
    // The stored kind 4 has no name to show, so the column stays blank.
    EXPECT_EQ(list.Item("docsurveydoc1")->SubItem(QStringLiteral("SurveyDocType")), "");
    KindHost host;
    // ItemHost is given the address of a local object, so the host must be reset to null before
    // this test returns.
    ItemHost::SetHost(&host);
    EXPECT_EQ(mdlRuleSurveyDoc::EditFileInfo(1), 0);
    // For the unknown kind 4 the dialog falls back to kind 2. Since it is cancelled, the stored 4
    // must not be replaced by that preselection.
    EXPECT_EQ(host.shownType, 2);
    EXPECT_EQ(Rows("SELECT SurveyDocType FROM tSURVEY_DOC"), QStringList{"4"});
    host.choose = 3;
    EXPECT_EQ(mdlRuleSurveyDoc::EditFileInfo(1), 1);
    EXPECT_EQ(Rows("SELECT SurveyDocType FROM tSURVEY_DOC"), QStringList{"3"});
    // EditFileInfo is given no list and changes the database only, so the row has to be refreshed
    // separately before it shows the new kind.
    mdlRuleSurveyDoc::RefreshFileListRow(1, &list);
    EXPECT_EQ(list.Item("docsurveydoc1")->SubItem(QStringLiteral("SurveyDocType")), "実施報告書");
    // The row is gone: the save fails with the message.
    ASSERT_TRUE(Exec("DELETE FROM tSURVEY_DOC"));
    host.choose = 1;
    EXPECT_EQ(mdlRuleSurveyDoc::EditFileInfo(1), 0);
    ItemHost::SetHost(nullptr);
}
