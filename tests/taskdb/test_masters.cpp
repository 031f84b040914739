// The engine and its masters, counted transactions, the software table, word lists and the master
// migration.
#include "tests/taskdb/TaskDbTestEnv.h"

#include "platform/base/ErrObject.h"
#include "tests/support/TestSupport.h"
#include "common/basFileIO.h"
#include "common/basFileTime.h"
#include "common/basRegCtrl2.h"
#include "common/mdlAppCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "taskdb/FileKindSoftware.h"
#include "taskdb/mdlDBConvMaster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace DvD20;

using namespace mdlDBAccess;

// Takes one engine through three states in order: opened, fully released, then started again with
// one master file gone. The steps build on each other, so moving one changes which messages and
// handles the later checks see.
TEST_F(TaskDbTest, EngineOpensMastersReadOnlyAndWarnsOfMissingOnes) {
    EXPECT_TRUE(GetWorkspace());
    EXPECT_TRUE(GetDesignMasterDatabase());
    EXPECT_TRUE(IsDesignMasterReadOnly());
    EXPECT_TRUE(GetBoringMasterDatabase());
    EXPECT_EQ(GetDesignMasterPath(), program + QStringLiteral("/Data/DsgnInfo.dat"));
    EXPECT_EQ(GetSurveyMasterPath(), program + QStringLiteral("/Survey.dat"));
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());

    // Releasing drops the workspace as well as the masters, so the start below begins from nothing
    // and the message it shows can only come from that start.
    ReleaseDatabases();
    EXPECT_FALSE(GetWorkspace());
    EXPECT_FALSE(GetDesignMasterDatabase());
    // Only one of the masters is removed. The checks after the restart show that its loss is
    // reported once and does not keep the design master from opening.
    QFile::remove(program + QStringLiteral("/Boring.dat"));
    InitDatabaseEngine(false);
    EXPECT_EQ(DvTest::ShownMessages(), QStringList{QStringLiteral("ボーリング情報マスターファイルが見つかりません。")});
    EXPECT_FALSE(GetBoringMasterDatabase());
    EXPECT_TRUE(GetDesignMasterDatabase());

    // A missing file keeps the master that was open.
    QFile::rename(program + QStringLiteral("/Data/DsgnInfo.dat"), program + QStringLiteral("/Data/gone.dat"));
    OpenDesignMaster(true);
    // Only the last message is compared, because the list still holds the one about the boring
    // master from the restart above.
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("業務情報マスタファイルが見つかりません。"));
    EXPECT_TRUE(GetDesignMasterDatabase());
}

// The main program's start leaves the masters to their first use: what that use finds is what an
// open at the start gave, missing masters are still reported at the start, and the caller's pending
// error survives the open.
TEST_F(TaskDbTest, MastersCanOpenAtTheirFirstUse) {
    // The module's own handle has to go first, because the file is changed below through a
    // separate one. The table deleted there is what the delayed open must put back.
    CloseDesignMaster();
    {
        dao::Database db = TaskDbTools::OpenFile(GetDesignMasterPath());
        ASSERT_TRUE(db.TableDefs().Delete(QStringLiteral("tDrawingLayer")));
        db.Close();
    }
    QFile::remove(program + QStringLiteral("/Boring.dat"));
    InitDatabaseEngine(false, MasterOpening::WhenFirstUsed);
    // The files are looked for at the start even though none is opened yet: the message is already
    // there while the masters still count as pending.
    EXPECT_EQ(DvTest::ShownMessages(), QStringList{QStringLiteral("ボーリング情報マスターファイルが見つかりません。")});
    EXPECT_TRUE(AreMastersPending());

    // The error is raised before the first use, so it is pending while GetWordList opens the
    // master. If the open cleared or replaced it, the number and description checked below would
    // differ.
    Err::Raise(5, QStringLiteral("the caller's"));
    // A list puts the separator before each word, so an existing but empty table gives just "|". A
    // number without a list gives an empty string instead, as ListsReadInDisplayOrder shows.
    EXPECT_EQ(GetWordList(wlDrawingLayer, QStringLiteral("|")), QStringLiteral("|"))
        << "the word table the open adds is there";
    EXPECT_EQ(Err::Number(), 5);
    EXPECT_EQ(Err::Description(), QStringLiteral("the caller's"));
    Err::Clear();
    // A single use settles all the masters: nothing is pending any more, although only the design
    // master was asked for so far.
    EXPECT_FALSE(AreMastersPending());
    EXPECT_TRUE(IsDesignMasterReadOnly());
    EXPECT_TRUE(GetDesignMasterDatabase().TableDefs().Contains(QStringLiteral("tDrawingLayer")));
    EXPECT_FALSE(GetBoringMasterDatabase());
    EXPECT_EQ(DvTest::ShownMessages().size(), 1) << "the missing master is reported once";

    // A master closed before its first use stays closed.
    InitDatabaseEngine(false, MasterOpening::WhenFirstUsed);
    // Closing must also cancel the pending open. Otherwise the getter on the next line would count
    // as the first use and open the master again.
    CloseDesignMaster();
    EXPECT_FALSE(GetDesignMasterDatabase());
}

// The depth runs 0, 1, 2, 1, 0 here. Commit and rollback at depth 0 return false and leave the
// depth as it is.
TEST_F(TaskDbTest, TransactionsAreCounted) {
    EXPECT_FALSE(CommitTransaction());
    EXPECT_FALSE(RollbackTransaction());
    EXPECT_EQ(GetTransactionDepth(), 0);
    ASSERT_TRUE(OpenTask(NewTask()));
    dao::Database db = GetTaskDatabase();
    ASSERT_TRUE(BeginTransaction());
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO tREPORT (reportid) VALUES (1)")));
    ASSERT_TRUE(BeginTransaction());
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO tREPORT (reportid) VALUES (2)")));
    // The inner commit only lowers the depth from 2 to 1. Row 2 still belongs to the outer
    // transaction, so the rollback takes away both rows and the count ends at 0.
    EXPECT_TRUE(CommitTransaction());
    EXPECT_EQ(GetTransactionDepth(), 1);
    EXPECT_TRUE(RollbackTransaction()) << "the outer rollback undoes the inner commit";
    EXPECT_EQ(GetTransactionDepth(), 0);
    EXPECT_EQ(CountRecords(db, QStringLiteral("tREPORT"), QString(), QString()), 0);
    // The rollback has already brought the depth back to 0, so there is nothing left to commit.
    EXPECT_FALSE(CommitTransaction());
    ReleaseDatabases();
    EXPECT_FALSE(BeginTransaction()) << "no workspace";
}

// Fills the software table with rows that each test one rule of the lookups: a disabled row,
// programs that do not exist, a path with blanks around it and a row with empty parts. Id 5 is
// inserted before id 3, so a lookup that went by insertion order would give the wrong text.
class SoftwareTableTest : public TaskDbTest {
protected:
    void SetUp() override {
        TaskDbTest::SetUp();
        // A file that really exists, since GetLinkedApplication passes over rows whose program is
        // not there.
        tool = DvTest::WriteFile(QStringLiteral("bin/viewer"), "#!/bin/sh\n");
        dao::Database db = TaskDbTools::OpenFile(program + QStringLiteral("/Data/SoftInfo.dat"));
        ASSERT_TRUE(db);
        const QString insert = QStringLiteral(
            "INSERT INTO tSoftwareInfo (id, Enabled, FileExt, FileName, SoftwareMaker, SoftwareName, SoftwareVersion) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)");
        // Disabled, yet with the lowest id: a text lookup that ignored Enabled would answer "Off
        // Co Hidden 9".
        ASSERT_TRUE(db.Execute(insert, {1, 0, "PDF", tool, "Off Co", "Hidden", "9"}));
        ASSERT_TRUE(db.Execute(insert, {5, 1, "PDF", "/no/such/program", "B Co", "Later", "1.0"}));
        ASSERT_TRUE(db.Execute(insert, {3, 1, "PDF", "/missing/reader", "A Co", "Viewer", "2.0"}));
        ASSERT_TRUE(
            db.Execute(insert, {9, 1, "PDF", QStringLiteral("  ") + tool + QStringLiteral(" "), "C", "Last", ""}));
        // Empty maker and version must leave no stray separators, so the full text is "CAD" alone.
        // The empty file name means that DWG has no linked application.
        ASSERT_TRUE(db.Execute(insert, {2, 1, "DWG", "", "", "CAD", ""}));
        db.Close();
        // Drops a handle the module may still hold on the software table, so that the lookups in
        // the tests open the file as filled here.
        CloseSoftInfoDatabase();
    }
    QString tool;
};

// The extension matches in either case, and the chosen parts are joined in the order maker, name,
// version. Leaving out the name gives "A Co 2.0", with a single separator between the two parts
// that remain.
TEST_F(SoftwareTableTest, TextOfTheFirstEnabledRow) {
    EXPECT_EQ(GetSoftwareText(QStringLiteral("pdf"), spAll), QStringLiteral("A Co Viewer 2.0"));
    EXPECT_EQ(GetSoftwareText(QStringLiteral("PDF"), spName), QStringLiteral("Viewer"));
    EXPECT_EQ(GetSoftwareText(QStringLiteral("PDF"), spMaker | spVersion), QStringLiteral("A Co 2.0"));
    EXPECT_EQ(GetSoftwareText(QStringLiteral("DWG"), spAll), QStringLiteral("CAD"));
    EXPECT_EQ(GetSoftwareText(QStringLiteral("XYZ"), spAll), QString());

    const QString key = basRegCtrl2::kAppKey, section = QStringLiteral("SoftInfo");
    // The settings take effect on the next call, without reopening the table. With ReplaceSpace
    // alone, blanks inside a part and between parts both become underscores.
    basRegCtrl2::SaveRegSetting(key, section, QStringLiteral("ReplaceSpace"), QStringLiteral("1"));
    EXPECT_EQ(GetSoftwareText(QStringLiteral("pdf"), spAll), QStringLiteral("A_Co_Viewer_2.0"));
    basRegCtrl2::SaveRegSetting(key, section, QStringLiteral("Separator"), QStringLiteral("/"));
    // ReplaceSpace is still on from above. ReplaceText now goes inside the parts and Separator
    // between them: "A Co", "Viewer", "2.0" becomes "A-Co/Viewer/2.0".
    basRegCtrl2::SaveRegSetting(key, section, QStringLiteral("ReplaceText"), QStringLiteral("-"));
    EXPECT_EQ(GetSoftwareText(QStringLiteral("pdf"), spAll), QStringLiteral("A-Co/Viewer/2.0"));

    EXPECT_EQ(GetFileSoftwareName(QString(), spAll), QString());
    // Only the extension of the path counts here, and the test creates no such file. An extension
    // without a row, like abc, falls through to the general text made from the suffix.
    EXPECT_EQ(GetFileSoftwareName(QStringLiteral("/x/report.PDF"), spName), QStringLiteral("Viewer"));
    EXPECT_EQ(GetFileSoftwareName(QStringLiteral("/x/plan.abc"), spAll), QStringLiteral("abc ファイル"));
}

// Past the user's links, the delivery's own file kinds take their text from our table, whatever the
// desktop says of the extension; other kinds take the desktop's description, unless the file's content
// shows it names another kind of file: then the text stays empty.
TEST_F(SoftwareTableTest, FileKindsOfTheDeliveryBeforeTheDesktop) {
    const QByteArray step = "ISO-10303-21;\nHEADER;\nENDSEC;\n";
    // The text column has three meanings: a null pointer asks for the desktop's own description,
    // an empty string asks for an empty answer, and anything else is the exact text expected.
    const struct {
        const char* name;
        QByteArray content;
        const char* text;  // nullptr: the desktop's description, which must exist
    } cases[] = {
        {"D0GE002Z.SFC", step, "SXF 図面 (SFC)"},  // the desktop: a game ROM
        {"D0GE001Z.p21", step, "SXF 図面 (P21)"},  // the desktop: nothing
        {"P0000001.JPG", "\xff\xd8\xff\xe0", "JPEG 画像"},
        {"D0000001.TIF", "II*\x00", "TIFF 画像"},
        {"plan.DWG", "AC1015", "CAD"},  // the user's link comes first
        {"report.PDF", "%PDF-1.4\n", "A Co Viewer 2.0"},
        {"notes.rtf", "{\\rtf1 text}", nullptr},        // a kind of the desktop, content agreeing
        {"empty.rtf", "", nullptr},                     // an empty file tells nothing against it
        {"cart.smc", "plain words\n", ""},              // a text named as a game ROM
        {"picture.png", "plain words\n", ""},           // a text named as a picture
        {"plan.abc", "plain words\n", "abc ファイル"},  // no kind known anywhere
    };
    for (const auto& c : cases) {
        // The files are really written, because the answer depends on their content as well as on
        // their extension.
        const QString path = DvTest::WriteFile(QStringLiteral("kinds/") + QLatin1String(c.name), c.content);
        const QString desktop = basFileIO::GetFileTypeName(path);
        if (!c.text) {
            // The desktop's wording differs between machines, so it is compared with what
            // GetFileTypeName returns and not with a fixed text. It must not be empty, or the
            // comparison would prove nothing.
            EXPECT_FALSE(desktop.isEmpty()) << c.name;
            EXPECT_EQ(GetFileSoftwareName(path, spAll), desktop.trimmed()) << c.name;
            continue;
        }
        if (QByteArray(c.text).isEmpty()) {
            // Makes sure the empty answer comes from the content check. If the desktop did not
            // know the extension it would give the general text, such as "smc ファイル", and the case
            // would not test what it is meant to.
            EXPECT_NE(desktop, QStringLiteral("%1 ファイル").arg(QFileInfo(path).suffix())) << "the desktop names it";
        }
        EXPECT_EQ(GetFileSoftwareName(path, spAll), QString::fromUtf8(c.text)) << c.name;
    }
    EXPECT_EQ(FileKindSoftware::TextOf(QStringLiteral("sfc")), FileKindSoftware::TextOf(QStringLiteral("SFC")));
    // A kind that is not one of the delivery's own has no text in the table, which is what sends
    // notes.rtf on to the desktop's description.
    EXPECT_EQ(FileKindSoftware::TextOf(QStringLiteral("RTF")), QString());
}

// Unlike GetSoftwareText, which stops at the first enabled row, this lookup goes on until a
// program exists. For PDF it passes ids 3 and 5, then trims the blanks from the path of id 9 and
// returns it.
TEST_F(SoftwareTableTest, LinkedApplicationIsTheFirstExistingProgram) {
    EXPECT_EQ(GetLinkedApplication(QStringLiteral("pdf")), tool);
    EXPECT_EQ(GetLinkedApplication(QStringLiteral("DWG")), QString());
    // With the handle closed and the file removed, the next lookup has to open the table anew and
    // fails. Both lookups then answer with an empty string, and no message is shown, unlike for a
    // missing master.
    CloseSoftInfoDatabase();
    QFile::remove(program + QStringLiteral("/Data/SoftInfo.dat"));
    EXPECT_EQ(GetLinkedApplication(QStringLiteral("pdf")), QString());
    EXPECT_EQ(GetSoftwareText(QStringLiteral("pdf"), spAll), QString());
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
}

// Gives the word list tests two ways to the design master: Fill writes through a handle of its
// own, while ViewNoOf reads through the one the module holds.
class WordListTest : public TaskDbTest {
protected:
    // The module holds the master read-only, so it is closed for the inserts and reopened
    // afterwards to show the new rows. ASSERT macros need a function returning void, and a failure
    // in one ends only Fill: the calling test runs on, with the master still closed.
    void Fill(const QString& table, const QList<QPair<QString, int>>& words) {
        CloseDesignMaster();
        dao::Database db = TaskDbTools::OpenFile(GetDesignMasterPath());
        ASSERT_TRUE(db);
        for (const auto& word : words)
            ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO %1 (name, viewno) VALUES (?, ?)").arg(table),
                                   {word.first, word.second}));
        db.Close();
        OpenDesignMaster(true);
    }
    // Table and column names cannot be bound as parameters, so they are put into the statement as
    // text. The word is bound, so one with an apostrophe, such as "Delta's", needs no quoting.
    int ViewNoOf(const QString& table, const QString& column, const QString& word) {
        return GetDesignMasterDatabase()
            .ScalarValue(QStringLiteral("SELECT viewno FROM %1 WHERE %2 = ?").arg(table, column), {word})
            .toInt();
    }
};

TEST_F(WordListTest, ListsReadInDisplayOrder) {
    EXPECT_EQ(GetWordList(wlDrawingZumenName, QStringLiteral("|")), QStringLiteral("|"));
    // B is inserted first but has the higher viewno, so "|A|B" can only come from sorting by
    // viewno.
    Fill(QStringLiteral("tDrawingZumenName"), {{QStringLiteral("B"), 2}, {QStringLiteral("A"), 1}});
    EXPECT_EQ(GetWordList(6, QStringLiteral("|")), QStringLiteral("|A|B"));
    EXPECT_EQ(GetWordList(6, QStringLiteral("\r\n")), QStringLiteral("\r\nA\r\nB"));
    // 58 lies inside the range but has no list, while 61 and -1 lie outside it. All three give an
    // empty string, without even the leading separator.
    EXPECT_EQ(GetWordList(58, QStringLiteral("|")), QString());
    EXPECT_EQ(GetWordList(61, QStringLiteral("|")), QString());
    EXPECT_EQ(GetWordList(-1, QStringLiteral("|")), QString());
    // Even an empty table gives the separator, so a non-empty answer for each number shows that
    // its list can be read, whether or not it holds words.
    for (qint32 n = 0; n <= 60; ++n)
        if (n != 58 && n != 59) {
            EXPECT_FALSE(GetWordList(n, QStringLiteral("|")).isEmpty()) << n;
        }
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
}

// The new word gets the row count plus one, not the highest number plus one: three rows give 4,
// though Gamma already has 5. That places Delta's before Gamma in the final list.
TEST_F(WordListTest, AddingAWord) {
    Fill(QStringLiteral("tReportName"),
         {{QStringLiteral("Alpha"), 1}, {QStringLiteral("Beta"), 2}, {QStringLiteral("Gamma"), 5}});
    // None of the four refused calls may leave a row behind, since one extra row would move the
    // number checked below from 4 to 5.
    EXPECT_FALSE(AddWordListItem(wlReportName, QStringLiteral("ALPHA"))) << "a word differing in case only";
    EXPECT_FALSE(AddWordListItem(wlReportName, QStringLiteral("   ")));
    EXPECT_FALSE(AddWordListItem(58, QStringLiteral("x")));
    EXPECT_FALSE(AddWordListItem(99, QStringLiteral("x")));
    // The blanks at both ends are cut off before the word is stored, which is why the lookup below
    // finds it as "Delta's".
    EXPECT_TRUE(AddWordListItem(wlReportName, QStringLiteral("  Delta's  ")));
    EXPECT_EQ(ViewNoOf(QStringLiteral("tReportName"), QStringLiteral("name"), QStringLiteral("Delta's")), 4)
        << "row count + 1";
    EXPECT_TRUE(IsDesignMasterReadOnly()) << "reopened read-only after the write";
    EXPECT_EQ(GetTransactionDepth(), 0);
    EXPECT_EQ(GetWordList(wlReportName, QStringLiteral("|")), QStringLiteral("|Alpha|Beta|Delta's|Gamma"));
}

// The first write goes to the user's own copy of the master; the program folder's stays as shipped.
TEST_F(WordListTest, WritesGoToTheUsersCopyOfTheMaster) {
    // The path is built from the program folder and kept, because GetDesignMasterPath gives a
    // different answer once the first write has been made.
    const QString original = mdlAppCommon::GetAppPath() + QStringLiteral("/Data/DsgnInfo.dat");
    const QDateTime before = QFileInfo(original).lastModified();
    EXPECT_EQ(GetDesignMasterPath(), original);
    EXPECT_TRUE(AddWordListItem(wlReportName, QStringLiteral("word")));
    const QString own = mdlAppCommon::GetUserDataFolder() + QStringLiteral("/Data/DsgnInfo.dat");
    EXPECT_EQ(GetDesignMasterPath(), own);
    // An unchanged modification time shows that the write did not touch the program folder's file,
    // while the list read below already contains the new word.
    EXPECT_EQ(QFileInfo(original).lastModified(), before);
    EXPECT_EQ(GetWordList(wlReportName, QStringLiteral("|")), QStringLiteral("|word"));
}

TEST_F(WordListTest, AddingToAReadOnlyMasterFailsWithAMessage) {
    // Closed first so that the open below starts afresh on the protected file.
    CloseDesignMaster();
    // The user's copy is the one written: make it, then protect it.
    ASSERT_FALSE(mdlAppCommon::ProgramFileForWriting(QStringLiteral("Data/DsgnInfo.dat")).isEmpty());
    // This has to follow the making of the copy, so that the path names the user's file and not
    // the one in the program folder.
    QFile::setPermissions(GetDesignMasterPath(), QFileDevice::ReadOwner | QFileDevice::ReadUser);
    OpenDesignMaster(true);
    EXPECT_FALSE(AddWordListItem(wlReportName, QStringLiteral("word")));
    // A failed write must leave the module usable: one message, no transaction left open and the
    // master open again for reading.
    EXPECT_EQ(DvTest::ShownMessages().size(), 1);
    EXPECT_EQ(GetTransactionDepth(), 0);
    EXPECT_TRUE(GetDesignMasterDatabase());
    // Gives the owner write access again, so that the copy can be changed or replaced after this
    // test.
    QFile::setPermissions(GetDesignMasterPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The last argument chooses what happens to a first word that is already there: 0 refuses the
// pair, 1 replaces its second word. The first word is trimmed and compared without regard to case,
// so "sub1" meets the stored "SUB1".
TEST_F(WordListTest, PairsAreAddedOrUpdated) {
    EXPECT_TRUE(AddWordListPair(wlDrawingSubFolder, QStringLiteral(" SUB1 "), QStringLiteral("first"), 0));
    EXPECT_FALSE(AddWordListPair(wlDrawingSubFolder, QStringLiteral("sub1"), QStringLiteral("again"), 0));
    EXPECT_TRUE(AddWordListPair(wlDrawingSubFolder, QStringLiteral("O'NEIL"), QStringLiteral("quote"), 0));
    EXPECT_TRUE(AddWordListPair(wlDrawingSubFolder, QStringLiteral("o'neil"), QStringLiteral("changed"), 1))
        << "an apostrophe is a value like any other";
    // This list holds single words, so a pair is refused.
    EXPECT_FALSE(AddWordListPair(wlReportName, QStringLiteral("a"), QStringLiteral("b"), 0));
    dao::Recordset rs = GetDesignMasterDatabase().OpenRecordset(
        QStringLiteral("SELECT name1, name2, viewno FROM tDrawingSubFolder ORDER BY viewno"));
    QStringList rows;
    // If the query fails to open, the test on rs ends the loop at once. The rows then stay empty
    // and the comparison below fails, with no access to an invalid recordset.
    for (; rs && !rs.Eof(); rs.MoveNext())
        rows << rs.Value(0).toString() + QLatin1Char('=') + rs.Value(1).toString() + QLatin1Char('@') +
                    rs.Value(2).toString();
    // The update changes only the second word: the row keeps its first spelling "O'NEIL" and its
    // viewno 2, although the call passed "o'neil".
    EXPECT_EQ(rows, (QStringList{QStringLiteral("SUB1=first@1"), QStringLiteral("O'NEIL=changed@2")}));
}

TEST_F(TaskDbTest, MissingWordTablesAreAddedOnce) {
    CloseDesignMaster();
    {
        dao::Database db = TaskDbTools::OpenFile(GetDesignMasterPath());
        ASSERT_TRUE(db.TableDefs().Delete(QStringLiteral("tDrawingLayer")));
        ASSERT_TRUE(db.TableDefs().Delete(QStringLiteral("tDrawingSubFolder")));
        db.Close();
    }
    OpenDesignMaster(true);
    // Adding the tables needs write access, yet the open must still end with the master read-only.
    EXPECT_TRUE(IsDesignMasterReadOnly());
    dao::TableDefs tables = GetDesignMasterDatabase().TableDefs();
    ASSERT_TRUE(tables.Contains(QStringLiteral("tDrawingLayer")));
    ASSERT_TRUE(tables.Contains(QStringLiteral("tDrawingSubFolder")));
    const QString layer = TaskDbTools::TableLayout(tables.Item(QStringLiteral("tDrawingLayer")));
    // Either size is accepted for the id column; its type and attributes must match exactly.
    EXPECT_TRUE(layer.startsWith(QStringLiteral("  id type=4 size=4 attr=17")) ||
                layer.startsWith(QStringLiteral("  id type=4 size=0 attr=17")))
        << qPrintable(layer);
    EXPECT_TRUE(layer.contains(QStringLiteral("  name type=10 size=255 attr=2")));
    EXPECT_TRUE(layer.contains(QStringLiteral("  viewno type=4")));
    EXPECT_TRUE(layer.contains(QStringLiteral("index PrimaryKey +id primary=1 unique=1")));
    EXPECT_TRUE(TaskDbTools::TableLayout(tables.Item(QStringLiteral("tDrawingSubFolder")))
                    .contains(QStringLiteral("  name2 type=10")));

    // The layout after the first repair is the reference. A second open finds both tables present
    // and must change nothing.
    const QString before = TaskDbTools::Layout(GetDesignMasterDatabase());
    CloseDesignMaster();
    OpenDesignMaster(true);
    EXPECT_EQ(TaskDbTools::Layout(GetDesignMasterDatabase()).toStdString(), before.toStdString());
    // The added table must also work, not just exist: a pair can be stored in it.
    EXPECT_TRUE(AddWordListPair(wlDrawingSubFolder, QStringLiteral("S"), QStringLiteral("s"), 0));
}

// Needs no engine or masters, so it runs without the fixture, on plain files in the test folder.
TEST(MasterMigration, ShippedFilesAndPaths) {
    const QString file = DvTest::WriteFile(QStringLiteral("Data/DsgnInfo.dat"), QByteArray(1000, 'x'));
    const QDateTime shipped(QDate(2003, 11, 19), QTime(17, 46, 15));
    ASSERT_EQ(basFileTime::SetFileTimes(file, QDateTime(), QDateTime(), QDateTime(QDate(2003, 11, 20), QTime(10, 0))),
              1);
    // The file's time need not match exactly: 20 November 10:00 is about 16 hours after the
    // shipped time and still passes, while 21 November 18:00, about 48 hours after it, is refused
    // below. The size must match to the byte, and a file that does not exist is never a shipped
    // one.
    EXPECT_TRUE(mdlDBConvMaster::IsShippedFile(file, shipped, 1000));
    EXPECT_FALSE(mdlDBConvMaster::IsShippedFile(file, shipped, 1001));
    EXPECT_FALSE(mdlDBConvMaster::IsShippedFile(file + QStringLiteral("x"), shipped, 1000));
    ASSERT_EQ(basFileTime::SetFileTimes(file, QDateTime(), QDateTime(), QDateTime(QDate(2003, 11, 21), QTime(18, 0))),
              1);
    EXPECT_FALSE(mdlDBConvMaster::IsShippedFile(file, shipped, 1000));

    // The number counts separators from the end of the path, and the tail begins at the one
    // reached. "/T/A" has two, so 1 gives "/A", 2 gives the whole path and 3 gives an empty
    // string, as do a count of 0 and a path without separators.
    EXPECT_EQ(mdlDBConvMaster::GetPathTail(QStringLiteral("/T/A"), 1), QStringLiteral("/A"));
    EXPECT_EQ(mdlDBConvMaster::GetPathTail(QStringLiteral("/T/A"), 2), QStringLiteral("/T/A"));
    EXPECT_EQ(mdlDBConvMaster::GetPathTail(QStringLiteral("/T/A"), 3), QString());
    EXPECT_EQ(mdlDBConvMaster::GetPathTail(QStringLiteral("/T/A"), 0), QString());
    EXPECT_EQ(mdlDBConvMaster::GetPathTail(QStringLiteral("plain"), 1), QString());

    const QString root = DvTest::TempDir() + QStringLiteral("/Template");
    QDir().mkpath(root + QStringLiteral("/A/B"));
    QDir().mkpath(root + QStringLiteral("/C"));
    QStringList folders;
    // The folders are listed relative to the root, each with a slash at both ends. The root itself
    // comes first as "/", and a parent comes before its children, so folders created in this order
    // always find their parent.
    mdlDBConvMaster::CollectSubFolders(folders, root + QStringLiteral("/"));
    EXPECT_EQ(folders, (QStringList{QStringLiteral("/"), QStringLiteral("/A/"), QStringLiteral("/A/B/"),
                                    QStringLiteral("/C/")}));
}

// This platform has no earlier version to find: the migration ends at once and touches nothing.
TEST_F(TaskDbTest, MigrationWithoutPreviousVersionCopiesNothing) {
    EXPECT_EQ(mdlDBConvMaster::GetPreviousVersionFolder(), QString());
    // Taken before the call, to show afterwards that the migration left the master's layout as it
    // was.
    const QString before = TaskDbTools::Layout(GetDesignMasterDatabase());
    mdlDBConvMaster::MigrateMasterData();
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/Template")));
    EXPECT_EQ(TaskDbTools::Layout(GetDesignMasterDatabase()).toStdString(), before.toStdString());
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
}
