// Probes of the database layer's edges: Japanese comparison through SQL, LIKE corners, NUL in keys,
// recordset moves and finds, nested levels, definition changes and hostile files.
#include "tests/dao/DaoTestUtil.h"
#include "platform/dao/JetText.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using DaoTest::Count;

namespace {

// Gives each test its own workspace and a fresh database that holds tItem. SetUp runs before each
// test body, and a failed ASSERT in it keeps that body from running, so the tests may use ws and
// db at once. ws is declared before db, so db is destroyed first.
class Review : public testing::Test {
protected:
    void SetUp() override {
        ws = dao::DBEngine::CreateWorkspace();
        db = DaoTest::NewDatabase(ws);
        ASSERT_TRUE(DaoTest::CreateItemTable(db));
    }
    // Stores rows 1 to n with titles t1, t2 and so on, and Seq ten times the key: Fill(2) gives
    // Seq 10 and 20. The other fields are not named, which later tests rely on for Nulls in Price.
    // A failed ASSERT leaves this helper but not the calling test.
    void Fill(int n) {
        for (int i = 1; i <= n; ++i)
            ASSERT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title, Seq) VALUES (?, ?, ?)",
                                   {i, QStringLiteral("t%1").arg(i), i * 10}));
    }
    // Collects the first field of each row as text. A query that does not open gives an empty
    // list, so it shows up as a mismatch in the caller's comparison.
    QStringList Column(const QString& sql, const dao::Params& params = {}) {
        QStringList out;
        dao::Recordset rs = db.OpenRecordset(sql, params);
        for (; rs && !rs.Eof(); rs.MoveNext())
            out << rs.Value(0).toString();
        return out;
    }
    dao::Workspace ws;
    dao::Database db;
};

QString U(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// Twelve spellings fall into eight groups under the column's collation: width, case and hiragana
// against katakana do not count, while voicing and small kana do.
TEST_F(Review, JapaneseOrderGroupingAndRangesThroughSql) {
    ASSERT_TRUE(db.Execute("CREATE TABLE w (k VARCHAR(20) COLLATE NOCASE)"));
    for (const char* w : {"ｶﾞｸ", "がく", "ガク", "かく", "カク", "ｷ", "ぁ", "あ", "ー", "Ab", "ａＢ", "aC"})
        ASSERT_TRUE(db.Execute("INSERT INTO w VALUES (?)", {U(w)}));

    // Groups: Ab/ａＢ, aC, ぁ, あ, かく/カク, がく/ガク/ｶﾞｸ, ｷ, ー.
    EXPECT_EQ(Column("SELECT count(*) FROM w GROUP BY k ORDER BY k"),
              (QStringList{"2", "1", "1", "1", "2", "3", "1", "1"}));
    // DISTINCT has to fold spellings just as GROUP BY does, hence the same eight.
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM (SELECT DISTINCT k FROM w)").toInt(), 8);
    // The three spellings of がく lie between the bounds. The stored half-width ｷ equals き, so the
    // strict upper bound leaves it out.
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM w WHERE k > 'かく' AND k < 'き'").toInt(), 3);
    // Both bounds fold case and width: Ab and ａＢ equal the lower bound and count, while aC equals
    // the upper one and does not.
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM w WHERE k >= 'ab' AND k < 'AC'").toInt(), 2);
    // The largest value below ー is stored as ｷ, so the result is compared by the layer's rules; a
    // plain string comparison with き would fail.
    EXPECT_EQ(JetText::Compare(db.ScalarValue("SELECT max(k) FROM w WHERE k < 'ー'").toString(), U("き")), 0);
    EXPECT_EQ(JetText::Compare(db.ScalarValue("SELECT min(k) FROM w WHERE k > 'z'").toString(), U("ぁ")), 0);
}

// A comparison that stopped at U+0000 would make these four values equal. Counted in full they
// form three groups in this order: k alone, then k-NUL-a in two spellings, then K-NUL-b.
TEST_F(Review, NulInsideKeysCountsForEqualityGroupingAndOrder) {
    ASSERT_TRUE(db.Execute("CREATE TABLE n (t VARCHAR(20) COLLATE NOCASE)"));
    const QString a = QStringLiteral("k") + QChar(0) + QStringLiteral("A");
    const QString b = QStringLiteral("K") + QChar(0) + QStringLiteral("b");
    for (const QString& v : {a, b, a.toLower(), QStringLiteral("k")})
        ASSERT_TRUE(db.Execute("INSERT INTO n VALUES (?)", {v}));
    EXPECT_EQ(db.ScalarValue("SELECT count(DISTINCT t) FROM n").toInt(), 3);
    EXPECT_EQ(db.ScalarValue("SELECT count(*) FROM n WHERE t = ?", {a}).toInt(), 2);
    EXPECT_EQ(Column("SELECT count(*) FROM n GROUP BY t ORDER BY t"), (QStringList{"1", "2", "1"}));
    // The largest group has a single member, so the exact spelling of b can be expected here,
    // capital K and embedded U+0000 included.
    EXPECT_EQ(db.ScalarValue("SELECT max(t) FROM n").toString(), b);
}

// Jet patterns run against three rows: 'b*' with 12, an empty text with 2.5, and a row of Nulls.
// The text literally contains a star, so wildcard and bracketed star can be told apart.
TEST_F(Review, LikeCorners) {
    ASSERT_TRUE(db.Execute("CREATE TABLE l (t VARCHAR(20) COLLATE NOCASE, d DOUBLE)"));
    ASSERT_TRUE(db.Execute("INSERT INTO l VALUES ('b*', 12)"));
    ASSERT_TRUE(db.Execute("INSERT INTO l VALUES ('', 2.5)"));
    ASSERT_TRUE(db.Execute("INSERT INTO l VALUES (NULL, NULL)"));
    // A bracket class needs one character, so the empty text fails '[!a-c]*'. '?' || '?' is joined
    // before LIKE and matches the two characters of 'b*'. Null satisfies neither LIKE '*' nor NOT
    // LIKE '*', giving 2 and 0. The percent sign is an ordinary character, and a Double is matched
    // by its shortest text: 12, not 12.0.
    struct Case {
        const char* where;
        int count;
    } cases[] = {
        {"t LIKE '[!a-c]*'", 0},  {"t LIKE '[!c-z]*'", 1},  {"t LIKE 'b[*]'", 1},
        {"t LIKE 'B*'", 1},       {"t LIKE ''", 1},         {"t LIKE 'b*x'", 0},
        {"t LIKE 'b**'", 1},      {"t LIKE '?' || '?'", 1}, {"t LIKE '?' || '?' || '?'", 0},
        {"t LIKE '*'", 2},        {"t NOT LIKE '*'", 0},    {"d LIKE '12'", 1},
        {"d LIKE '#.#'", 1},      {"d LIKE '1#'", 1},       {"t LIKE 'b%'", 0},
        {"t LIKE '[Ａ-Ｃ]*'", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db.ScalarValue(QStringLiteral("SELECT count(*) FROM l WHERE ") + c.where).toInt(), c.count)
            << c.where;
}

// The key that orders the recordset is changed during the walk, from 1..4 to 101..104. The loop
// must still visit each row once, and later finds must see the new numbers.
TEST_F(Review, FindOnRenumberedKeysAndMovesAtTheEnds) {
    Fill(4);
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM tItem ORDER BY ItemID");
    ASSERT_TRUE(rs);
    for (; !rs.Eof(); rs.MoveNext()) {
        ASSERT_TRUE(rs.Edit());
        rs.SetValue("ItemID", rs.Value("ItemID").toInt() + 100);
        ASSERT_TRUE(rs.Update());
    }
    EXPECT_TRUE(rs.FindFirst("ItemID = ?", {103}));
    EXPECT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Value("Title").toString(), "t3");
    // FindNext starts after the current row: from 103 it reaches 104, although 101 also meets the
    // condition.
    EXPECT_TRUE(rs.FindNext("ItemID > ?", {100}));
    EXPECT_EQ(rs.Value("ItemID").toInt(), 104);
    // No row follows 104, so the search fails. A failed find sets NoMatch and leaves the current
    // row where it was.
    rs.FindNext("ItemID > ?", {100});
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_EQ(rs.Value("ItemID").toInt(), 104);
    // The capital T1 finds the stored t1, so criteria in finds fold case as SQL comparisons do.
    EXPECT_TRUE(rs.FindLast("Title = ?", {QStringLiteral("T1")}));
    EXPECT_EQ(rs.Value("ItemID").toInt(), 101);

    // Past the ends: one move sets Eof/Bof, a further one fails with 3021.
    rs.MoveLast();
    EXPECT_TRUE(rs.MoveNext());
    EXPECT_TRUE(rs.Eof());
    // The error is cleared here so that 3021 can only come from the second MoveNext; the first
    // one, which reached Eof, was a success.
    Err::Clear();
    EXPECT_FALSE(rs.MoveNext());
    EXPECT_EQ(Err::Number(), 3021);
    // Eof is a place of its own after the last row, so one step back lands on 104, not on 103.
    EXPECT_TRUE(rs.MovePrevious());
    EXPECT_EQ(rs.Value("ItemID").toInt(), 104);
    rs.MoveFirst();
    EXPECT_TRUE(rs.MovePrevious());
    EXPECT_TRUE(rs.Bof());
    EXPECT_FALSE(rs.MovePrevious());
    // The refused move left the recordset at Bof, and one step forward from there is the first
    // row.
    EXPECT_TRUE(rs.MoveNext());
    EXPECT_EQ(rs.Value("ItemID").toInt(), 101);
    EXPECT_TRUE(rs.Move(10));  // beyond the last row: at Eof, not on a row
    EXPECT_TRUE(rs.Eof());
}

// Deleting the middle of rows 1, 2, 3 must leave its neighbours reachable in both directions: back
// from the deleted row is 1, and forward from 1 is 3 without a stop at the gap.
TEST_F(Review, DeleteThenMovePreviousAndCancelledAddNew) {
    Fill(3);
    dao::Recordset rs = db.OpenRecordset("tItem", {}, dao::dbOpenDynaset);
    ASSERT_TRUE(rs);
    rs.MoveFirst();
    rs.MoveNext();
    ASSERT_EQ(rs.Value("ItemID").toInt(), 2);
    ASSERT_TRUE(rs.Delete());
    EXPECT_TRUE(rs.MovePrevious());
    EXPECT_EQ(rs.Value("ItemID").toInt(), 1);
    EXPECT_TRUE(rs.MoveNext());
    EXPECT_EQ(rs.Value("ItemID").toInt(), 3);

    // Key 9 lives only in the pending row. After CancelUpdate neither the walk nor the table's
    // count may include it, so both give 2.
    ASSERT_TRUE(rs.AddNew());
    rs.SetValue("ItemID", 9);
    rs.SetValue("Title", QStringLiteral("new"));
    EXPECT_TRUE(rs.CancelUpdate());
    EXPECT_EQ(rs.Value("ItemID").toInt(), 3);  // back on the row current before AddNew
    EXPECT_TRUE(rs.MoveFirst());
    long seen = 0;
    for (; !rs.Eof(); rs.MoveNext())
        ++seen;
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(Count(db, "tItem"), 2);

    // Bookmarks taken before a requery reach the same row afterwards or fail cleanly.
    rs.MoveLast();
    const dao::Bookmark mark = rs.GetBookmark();
    ASSERT_TRUE(rs.Requery());
    // Both outcomes pass. What may not happen is a bookmark that is accepted and then leads to a
    // row other than 3.
    if (rs.SetBookmark(mark)) {
        EXPECT_EQ(rs.Value("ItemID").toInt(), 3);
    }
}

// One workspace's levels span its databases, including one opened after BeginTrans. Statements
// that fail inside a level must not end it.
TEST(ReviewTransactions, LevelsCoverDatabaseOpenedInsideAndSurviveRefusals) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database a = DaoTest::NewDatabase(ws, "a.dt");
    ASSERT_TRUE(DaoTest::CreateItemTable(a));
    {
        dao::Database b = DaoTest::NewDatabase(ws, "b.dt");
        ASSERT_TRUE(DaoTest::CreateItemTable(b));
        // The file and its table are made and closed before any level begins, so the final
        // rollback undoes rows in b.dt and not the table they are counted in.
        b.Close();
    }
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(a.Execute("INSERT INTO tItem (ItemID, Title) VALUES (1, 'a')"));
    dao::Database b = ws.OpenDatabase(DvTest::TempDir() + "/b.dt");
    ASSERT_TRUE(b);
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(b.Execute("INSERT INTO tItem (ItemID, Title) VALUES (1, 'b')"));
    // A duplicate key here and a missing table in the other database each fail as a single
    // statement. The level stays at 2, and the next insert still works.
    EXPECT_FALSE(b.Execute("INSERT INTO tItem (ItemID, Title) VALUES (1, 'dup')"));
    EXPECT_EQ(Err::Number(), 3022);
    EXPECT_FALSE(a.Execute("INSERT INTO nowhere VALUES (1)"));
    EXPECT_EQ(ws.TransactionLevel(), 2);
    ASSERT_TRUE(b.Execute("INSERT INTO tItem (ItemID, Title) VALUES (2, 'b')"));
    // Committing the inner level only hands its rows to the outer one. b shows two rows now, and
    // none once the outer level is rolled back.
    ASSERT_TRUE(ws.CommitTrans());
    EXPECT_EQ(Count(b, "tItem"), 2);
    ASSERT_TRUE(ws.Rollback());
    EXPECT_EQ(ws.TransactionLevel(), 0);
    EXPECT_EQ(Count(a, "tItem"), 0);
    EXPECT_EQ(Count(b, "tItem"), 0);
}

// Definitions changed inside a level apply to inserts at once, and a rollback restores them along
// with the rows. Title goes from 10 to 20 characters and back, and the default of Seq from 0 to 7
// and back.
TEST_F(Review, FieldChangesAfterRowsAndInsideRolledBackLevel) {
    Fill(2);
    dao::TableDef td = db.TableDefs().Item("tItem");
    ASSERT_TRUE(td);
    ASSERT_TRUE(ws.BeginTrans());
    dao::Field title = td.Fields().Item("Title");
    EXPECT_TRUE(title.SetSize(20));
    dao::Field seq = td.Fields().Item("Seq");
    EXPECT_TRUE(seq.SetDefaultValue("7"));
    // Seq is fetched again after its default was changed. The insert below gets 7, which shows
    // that setting Required kept the new default.
    dao::Field stored = td.Fields().Item("Seq");
    EXPECT_TRUE(stored.SetRequired(true));
    EXPECT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title) VALUES (3, '0123456789ABCDE')"));
    EXPECT_EQ(db.ScalarValue("SELECT Seq FROM tItem WHERE ItemID = 3").toInt(), 7);
    // An explicit NULL is not replaced by the default 7; it reaches the Required rule and is
    // refused with 3314.
    EXPECT_FALSE(db.Execute("INSERT INTO tItem (ItemID, Title, Seq) VALUES (4, 'x', NULL)"));
    EXPECT_EQ(Err::Number(), 3314);
    ASSERT_TRUE(ws.Rollback());

    // The table definition is looked up again after the rollback, so the values checked come from
    // the restored state, not from objects that took part in the undone changes.
    dao::TableDef again = db.TableDefs().Item("tItem");
    EXPECT_EQ(again.Fields().Item("Title").Size(), 10);
    EXPECT_EQ(again.Fields().Item("Seq").DefaultValue(), "0");
    EXPECT_FALSE(again.Fields().Item("Seq").Required());
    EXPECT_EQ(Count(db, "tItem"), 2);
    // The same fifteen characters that fitted into 20 are now too many for 10, so the restored
    // size is enforced as well as reported.
    EXPECT_FALSE(db.Execute("INSERT INTO tItem (ItemID, Title) VALUES (5, '0123456789ABCDE')"));
    EXPECT_EQ(Err::Number(), 3163);
    EXPECT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title) VALUES (5, 'ok')"));
    EXPECT_EQ(db.ScalarValue("SELECT Seq FROM tItem WHERE ItemID = 5").toInt(), 0);

    // Required refused on a field whose stored rows hold Null; the rows stay.
    Err::Clear();
    // No insert in this test names Price. Required would therefore contradict rows already stored,
    // and the change has to fail as a whole.
    EXPECT_FALSE(again.Fields().Item("Price").SetRequired(true));
    EXPECT_NE(Err::Number(), 0);
    EXPECT_EQ(Count(db, "tItem"), 3);
    // This row leaves Price out too. It is accepted, so the refused change left no half-applied
    // Required behind.
    EXPECT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title) VALUES (6, 'ok')"));
}

// Files that are not databases must be refused with 3343 and not be written to. SQLite treats an
// empty file as a new database, so the empty one needs its own refusal.
TEST(ReviewOpens, HostileFilesAreRefusedAndLeftAsTheyWere) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    const QString dir = DvTest::TempDir();
    const QByteArray text = "ItemID,Title\n1,abc\n";
    DvTest::WriteFile("empty.dat", QByteArray());
    DvTest::WriteFile("text.dat", text);
    DvTest::WriteFile("zeros.dt", QByteArray(4096, '\0'));
    {
        dao::Database good = DaoTest::NewDatabase(ws, "good.dt");
        ASSERT_TRUE(DaoTest::CreateItemTable(good));
        good.Close();
    }
    QFile full(dir + "/good.dt");
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    const QByteArray bytes = full.readAll();
    // The cut keeps 1024 bytes when half the file is longer than that, otherwise 100. A file of
    // 8192 bytes keeps 1024; one of 2048 keeps 100, since its half is not above 1024.
    DvTest::WriteFile("cut.dt", bytes.left(bytes.size() / 2 > 1024 ? 1024 : 100));

    for (const char* name : {"text.dat", "zeros.dt", "empty.dat"}) {
        Err::Clear();
        dao::Database db = ws.OpenDatabase(dir + "/" + name);
        EXPECT_FALSE(db) << name;
        EXPECT_EQ(Err::Number(), 3343) << name;
    }
    QFile t(dir + "/text.dat");
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll(), text);
    EXPECT_EQ(QFileInfo(dir + "/empty.dat").size(), 0);

    // A truncated database either refuses to open or fails its reads with an error, never crashes.
    Err::Clear();
    dao::Database cut = ws.OpenDatabase(dir + "/cut.dt");
    // Where the damage is noticed is left open. If the open succeeds, the read must give an
    // invalid recordset or no row; if it fails, an error number must be set.
    if (cut) {
        dao::Recordset rs = cut.OpenRecordset("SELECT * FROM tItem");
        EXPECT_TRUE(!rs || rs.Eof());
    } else {
        EXPECT_NE(Err::Number(), 0);
    }
}

// Besides spaces and Japanese the folder name holds a #, which would start a fragment if the path
// were passed to SQLite as an unescaped URI. Name() must return the path unchanged.
TEST(ReviewOpens, PathWithSpacesAndJapanese) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    const QString dir = DvTest::TempDir() + U("/業務 データ #1");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString path = dir + U("/設計 書.dt");
    {
        dao::Database db = ws.CreateDatabase(path);
        ASSERT_TRUE(db);
        ASSERT_TRUE(DaoTest::CreateItemTable(db));
        ASSERT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title) VALUES (1, 'x')"));
        db.Close();
    }
    dao::Database again = ws.OpenDatabase(path, false, true);
    ASSERT_TRUE(again);
    EXPECT_EQ(Count(again, "tItem"), 1);
    EXPECT_EQ(again.Name(), path);
    again.Close();
    // With an empty name the path is taken from the DATABASE= part of the connect string.
    dao::Database viaConnect = ws.OpenDatabase(QString(), false, true, U(";DATABASE=") + path + U(";pwd="));
    EXPECT_TRUE(viaConnect);
    viaConnect.Close();
    // The earlier opens are closed by now, as DAO expects of a database that is to be compacted,
    // and the target is a new name in the same folder.
    EXPECT_TRUE(dao::DBEngine::CompactDatabase(path, dir + U("/設計 書 2.dt")));
}

TEST(ReviewText, VoicedKanaWithoutHiraganaFormSortInTheirRow) {
    // ヴ is the voiced ウ and ヵ the small カ: they sort inside their rows, not after ン.
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"ヴ", "ウ", 1},  {"ヴ", "エ", -1}, {"ｳﾞ", "ヴ", 0}, {"ゔ", "ヴ", 0},  {"ヴィラ", "ンゴ", -1},
        {"ヵ", "カ", -1}, {"ヵ", "オ", 1},  {"ヷ", "ワ", 1}, {"ヷ", "ヲ", -1}, {"ﾜﾞ", "ヷ", 0},
    };
    for (const Case& c : cases) {
        const int r = JetText::Compare(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Only the sign of Compare's result counts. A result of -5, for example, becomes 0 - 1 =
        // -1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
    // Ranges in a pattern follow the same order, so ヴ belongs to the range ア to オ and not to カ to
    // ン.
    EXPECT_TRUE(JetText::Like(QString::fromUtf8("ヴ"), QString::fromUtf8("[ア-オ]")));
    EXPECT_FALSE(JetText::Like(QString::fromUtf8("ヴ"), QString::fromUtf8("[カ-ン]")));
}

// Values bound to a text field are stored as Jet would write them: 12 as "12" and True as "-1".
// Finds then compare against that stored text.
TEST_F(Review, FindFoldsTextAndNumbersEnterTextAsJetWroteThem) {
    ASSERT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title) VALUES (1, ?)", {U("ガス")}));
    ASSERT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title) VALUES (2, ?)", {12}));
    ASSERT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title) VALUES (3, ?)", {true}));
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM tItem ORDER BY ItemID");
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs.FindFirst("Title = ?", {U("ｶﾞｽ")}));
    EXPECT_EQ(rs.Value("ItemID").toInt(), 1);
    // LIKE is looser than = here: か* finds ガス, although かく and がく are different values in
    // comparisons.
    EXPECT_TRUE(rs.FindFirst("Title LIKE ?", {U("か*")}));
    EXPECT_EQ(rs.Value("ItemID").toInt(), 1);
    EXPECT_TRUE(rs.FindFirst("Title = '12'"));
    EXPECT_EQ(rs.Value("ItemID").toInt(), 2);
    EXPECT_EQ(db.ScalarValue("SELECT Title FROM tItem WHERE ItemID = 3").toString(), "-1");

    rs.MoveFirst();
    // The edit converts each value to its field's type: 2.5 becomes text, full-width １２ becomes
    // the number 12, and True becomes -1.
    ASSERT_TRUE(rs.Edit());
    EXPECT_TRUE(rs.SetValue("Title", 2.5));
    EXPECT_TRUE(rs.SetValue("Seq", U("１２")));
    EXPECT_TRUE(rs.SetValue("Flag", true));
    const QString withNul = QStringLiteral("abcd") + QChar(0) + QStringLiteral("fghijk");
    Err::Clear();
    // The refusal comes from SetValue itself, before Update. The pending edit stays open with the
    // earlier 2.5, which is what Update then stores.
    EXPECT_FALSE(rs.SetValue("Title", withNul));  // 11 characters into Text(10)
    EXPECT_EQ(Err::Number(), 3163);
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(db.ScalarValue("SELECT Title FROM tItem WHERE ItemID = 1").toString(), "2.5");
    EXPECT_EQ(db.ScalarValue("SELECT Seq FROM tItem WHERE ItemID = 1").toInt(), 12);
    EXPECT_EQ(db.ScalarValue("SELECT Flag FROM tItem WHERE ItemID = 1").toInt(), -1);
    EXPECT_EQ(rs.RecordCount(), 3);
}

// Changing a definition may fail, but the rows must come through with their values in either case.
TEST_F(Review, DefinitionChangesNeverLoseStoredRows) {
    Fill(2);
    ASSERT_TRUE(db.Execute("UPDATE tItem SET Title = 'longer' WHERE ItemID = 2"));
    dao::TableDef td = db.TableDefs().Item("tItem");
    // Shrinking below stored text is refused or keeps every row as it was.
    Err::Clear();
    // The stored 'longer' has six characters, so a size of 3 is too small for it. Both answers are
    // accepted, provided the text is still whole after a success and an error is set after a
    // refusal.
    if (td.Fields().Item("Title").SetSize(3)) {
        EXPECT_EQ(db.ScalarValue("SELECT Title FROM tItem WHERE ItemID = 2").toString(), "longer");
    } else {
        EXPECT_NE(Err::Number(), 0);
    }
    EXPECT_EQ(Count(db, "tItem"), 2);

    // A rename and a change of type are both undone by one rollback. The sum 10 + 20 = 30 shows
    // that the numbers survived the trip to text and back.
    ASSERT_TRUE(ws.BeginTrans());
    EXPECT_TRUE(td.Fields().Item("Note").SetName("Remark"));
    EXPECT_TRUE(td.Fields().Item("Seq").SetType(dao::dbText));
    ASSERT_TRUE(ws.Rollback());
    dao::TableDef again = db.TableDefs().Item("tItem");
    EXPECT_TRUE(again.Fields().Contains("Note"));
    EXPECT_FALSE(again.Fields().Contains("Remark"));
    EXPECT_EQ(again.Fields().Item("Seq").Type(), dao::dbLong);
    EXPECT_EQ(db.ScalarValue("SELECT sum(Seq) FROM tItem").toInt(), 30);

    // The definitions a recordset opened after the rollback sees agree with the table.
    dao::Recordset rs = db.OpenRecordset("tItem", {}, dao::dbOpenTable);
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs.Fields().Contains("Note"));
    // The new row shows Seq's default 0 before anything is set, and Update succeeds. Both need the
    // recordset to hold the restored definitions of Note and Seq.
    ASSERT_TRUE(rs.AddNew());
    EXPECT_EQ(rs.Value("Seq").toInt(), 0);
    rs.SetValue("ItemID", 3);
    rs.SetValue("Title", QStringLiteral("x"));
    EXPECT_TRUE(rs.Update());
}

// Opening must fail on a plain text file and on a folder, and creating must not replace a file
// that exists. Err is cleared before each attempt so that a number left by the previous one cannot
// pass for its error.
TEST(ReviewOpens, ReadOnlyOpenOfForeignFilesAndFolders) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    const QString dir = DvTest::TempDir();
    DvTest::WriteFile("notes.dat", "plain text, not a database\n");
    Err::Clear();
    EXPECT_FALSE(ws.OpenDatabase(dir + "/notes.dat", false, true));
    EXPECT_EQ(Err::Number(), 3343);
    ASSERT_TRUE(QDir().mkpath(dir + "/folder.dt"));
    Err::Clear();
    EXPECT_FALSE(ws.OpenDatabase(dir + "/folder.dt"));
    EXPECT_NE(Err::Number(), 0);
    Err::Clear();
    EXPECT_FALSE(ws.CreateDatabase(dir + "/notes.dat"));
    EXPECT_NE(Err::Number(), 0);
}

TEST_F(Review, DeletedRowsLeaveCountsPositionsAndBookmarksSound) {
    Fill(5);
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM tItem ORDER BY ItemID");
    ASSERT_TRUE(rs);
    // Positions count from 0, so 2 is the row with ItemID 3.
    ASSERT_TRUE(rs.SetAbsolutePosition(2));
    const dao::Bookmark deleted = rs.GetBookmark();
    ASSERT_TRUE(rs.Delete());
    EXPECT_EQ(rs.RecordCount(), 4);
    // The deleted row's place still serves as the starting point: one step leads to 4, the second
    // to 5.
    EXPECT_TRUE(rs.Move(2));
    EXPECT_EQ(rs.Value("ItemID").toInt(), 5);
    Err::Clear();
    // A bookmark of a deleted row is refused, and the failed attempt does not move the recordset
    // off row 5.
    EXPECT_FALSE(rs.SetBookmark(deleted));
    EXPECT_NE(Err::Number(), 0);
    EXPECT_EQ(rs.Value("ItemID").toInt(), 5);
    // Position 2 is now counted among 1, 2, 4, 5, so it is ItemID 4.
    EXPECT_TRUE(rs.SetAbsolutePosition(2));
    EXPECT_EQ(rs.Value("ItemID").toInt(), 4);
    EXPECT_EQ(rs.AbsolutePosition(), 2);

    // A pending AddNew is dropped by a move; the list and the table keep their rows.
    ASSERT_TRUE(rs.AddNew());
    rs.SetValue("ItemID", 9);
    rs.SetValue("Title", QStringLiteral("drop"));
    EXPECT_TRUE(rs.MoveFirst());
    EXPECT_EQ(rs.EditMode(), dao::dbEditNone);
    EXPECT_EQ(Count(db, "tItem"), 4);
    EXPECT_EQ(rs.RecordCount(), 4);
}

// A kana followed by the combining mark U+3099 or U+309A must equal the single voiced or
// semi-voiced character, in comparison and in patterns. か, mark, す is three characters and equals
// the two of ガス.
TEST(ReviewText, DecomposedSoundMarksFoldLikeComposedOnes) {
    const QString hiragana = QStringLiteral("か") + QChar(0x3099) + QStringLiteral("す");
    const QString katakana = QStringLiteral("ハ") + QChar(0x309A);
    EXPECT_EQ(JetText::Compare(hiragana, QStringLiteral("ガス")), 0);
    EXPECT_EQ(JetText::Compare(katakana, QStringLiteral("ぱ")), 0);
    EXPECT_TRUE(JetText::Like(hiragana, QStringLiteral("が*")));
}

// Closing a workspace rolls back the levels still open, also for a database opened inside them.
// The row is committed in the inner level only, so the outer one still decides about it.
TEST(ReviewTransactions, ClosingWorkspaceUndoesDatabaseOpenedInsideLevel) {
    const QString path = DvTest::TempDir() + "/inner.dt";
    {
        dao::Workspace setup = dao::DBEngine::CreateWorkspace();
        dao::Database db = setup.CreateDatabase(path);
        ASSERT_TRUE(DaoTest::CreateItemTable(db));
        setup.Close();
    }
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(ws.BeginTrans());
    dao::Database db = ws.OpenDatabase(path);
    ASSERT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title) VALUES (1, 'x')"));
    ASSERT_TRUE(ws.CommitTrans());
    EXPECT_TRUE(ws.Close());
    EXPECT_EQ(ws.TransactionLevel(), 0);

    // The count is taken through a second workspace, so it shows what the file holds and not what
    // the closed workspace remembers.
    dao::Workspace other = dao::DBEngine::CreateWorkspace();
    dao::Database check = other.OpenDatabase(path);
    ASSERT_TRUE(check);
    EXPECT_EQ(Count(check, "tItem"), 0);
}

// Two workspaces on one file are separate: while a has a level open, writes through b are refused
// with 3218, and a's rollback touches only a's own rows.
TEST(ReviewTransactions, AnotherWorkspaceOnTheSameFileKeepsItsWrites) {
    const QString path = DvTest::TempDir() + "/shared.dt";
    dao::Workspace a = dao::DBEngine::CreateWorkspace();
    dao::Database da = a.CreateDatabase(path);
    ASSERT_TRUE(DaoTest::CreateItemTable(da));
    dao::Workspace b = dao::DBEngine::CreateWorkspace();
    dao::Database dbb = b.OpenDatabase(path);
    ASSERT_TRUE(dbb);
    ASSERT_TRUE(a.BeginTrans());
    ASSERT_TRUE(da.Execute("INSERT INTO tItem (ItemID, Title) VALUES (1, 'a')"));
    Err::Clear();
    // The result is kept and tested after the rollback, so the later checks run against a file on
    // which a holds no level.
    const bool written = dbb.Execute("INSERT INTO tItem (ItemID, Title) VALUES (2, 'b')");
    ASSERT_TRUE(a.Rollback());
    // The other workspace's write is refused as locked, never undone silently by a's rollback.
    EXPECT_FALSE(written);
    EXPECT_EQ(Err::Number(), 3218);
    EXPECT_EQ(dbb.ScalarValue("SELECT count(*) FROM tItem WHERE ItemID = 2").toInt(), 0);
    ASSERT_TRUE(dbb.Execute("INSERT INTO tItem (ItemID, Title) VALUES (2, 'b')"));
    dao::Recordset rs = dbb.OpenRecordset("tItem");
    // This time a has written nothing, yet b's Update and Delete are refused. The open level alone
    // blocks other writers.
    ASSERT_TRUE(a.BeginTrans());
    ASSERT_TRUE(rs && rs.Edit());
    rs.SetValue("Title", QStringLiteral("c"));
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(Err::Number(), 3218);
    EXPECT_FALSE(rs.Delete());
    ASSERT_TRUE(a.CommitTrans());
    // Once the level ends, the same recordset can delete its row, so the two refusals did not cost
    // it its position.
    EXPECT_TRUE(rs.Delete());
    EXPECT_EQ(dbb.ScalarValue("SELECT count(*) FROM tItem WHERE ItemID = 1").toInt(), 0);
}
