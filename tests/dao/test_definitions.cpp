// Table, field and index definitions: created, read back, changed after Append, rolled back.
#include "tests/dao/DaoTestUtil.h"

#include <gtest/gtest.h>

// Defines tables, fields and indexes through the DAO-style objects or in plain SQL, and checks
// what the database then reports by fetching the definition again from TableDefs. Each test makes
// its own workspace and database and starts from the table CreateItemTable builds. A refused call
// returns false or an object that tests false and leaves its number in Err. Err is shared state,
// so the tests clear it where an earlier error could be mistaken for a later one. Later tests mix
// look-ups, rollbacks and SQL changes so that a definition remembered too long would show.
TEST(DaoDefinitions, CreatedTableReadsBackAsDefined) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = DaoTest::NewDatabase(ws);
    ASSERT_TRUE(DaoTest::CreateItemTable(db));
    // The look-up uses other letters' case than the table's own name, and Name() must still give
    // the stored spelling.
    dao::TableDef td = db.TableDefs()["titem"];
    ASSERT_TRUE(td);
    EXPECT_EQ(td.Name(), QStringLiteral("tItem"));
    ASSERT_EQ(td.Fields().Count(), 7);
    // The rows stand in column order, since the loop below matches them by position. In DAO,
    // attribute 1 marks a fixed-size field and 2 a variable one, so only Title and Note expect 2.
    // Note, a memo, reports size 0.
    struct Expect {
        const char* name;
        int type;
        int size;
        int attributes;
        bool required;
        bool zeroLength;
        const char* defaultValue;
    } expected[] = {
        {"ItemID", dao::dbLong, 4, 1, false, false, ""},  {"Title", dao::dbText, 10, 2, true, false, ""},
        {"Note", dao::dbMemo, 0, 2, false, true, ""},     {"Seq", dao::dbLong, 4, 1, false, false, "0"},
        {"Flag", dao::dbBoolean, 1, 1, false, false, ""}, {"Price", dao::dbDouble, 8, 1, false, false, ""},
        {"Stamp", dao::dbDate, 8, 1, false, false, ""},
    };
    // The bound 7 holds for both sides: the ASSERT on Count() has already ended the test if the
    // table has another number of fields.
    for (int i = 0; i < 7; ++i) {
        dao::Field f = td.Fields()[i];
        EXPECT_EQ(f.Name(), QString::fromUtf8(expected[i].name));
        EXPECT_EQ(f.Type(), expected[i].type) << expected[i].name;
        EXPECT_EQ(f.Size(), expected[i].size) << expected[i].name;
        EXPECT_EQ(f.Attributes(), expected[i].attributes) << expected[i].name;
        EXPECT_EQ(f.Required(), expected[i].required) << expected[i].name;
        EXPECT_EQ(f.AllowZeroLength(), expected[i].zeroLength) << expected[i].name;
        EXPECT_EQ(f.DefaultValue(), QString::fromUtf8(expected[i].defaultValue)) << expected[i].name;
        EXPECT_EQ(f.OrdinalPosition(), i);
    }
    ASSERT_EQ(td.Indexes().Count(), 1);
    dao::Index pk = td.Indexes()["PrimaryKey"];
    EXPECT_TRUE(pk.Primary());
    EXPECT_TRUE(pk.Unique());
    EXPECT_EQ(pk.Fields()[0].Name(), QStringLiteral("ItemID"));
    EXPECT_EQ(db.TableDefs().Count(), 1);  // the layer's own objects are not listed

    dao::Index bySeq = td.CreateIndex("BySeq");
    // The sign before the name sets the direction and is not part of the name: "-Stamp" reads back
    // as a descending field. The fields go in before the index itself is appended, because that
    // last Append is what creates it in the table.
    bySeq.Fields().Append(bySeq.CreateField("+Seq"));
    bySeq.Fields().Append(bySeq.CreateField("-Stamp"));
    ASSERT_TRUE(td.Indexes().Append(bySeq));
    // Fetched through TableDefs again instead of through td, so the check is on what the database
    // reports.
    dao::Index read = db.TableDefs()["tItem"].Indexes()["BySeq"];
    ASSERT_EQ(read.Fields().Count(), 2);
    EXPECT_EQ(read.Fields()[0].Name(), QStringLiteral("Seq"));
    EXPECT_EQ(read.Fields()[1].Attributes(), 1);  // descending
    EXPECT_FALSE(read.Unique());

    // Recordset fields describe their columns too.
    dao::Recordset rs = db.OpenRecordset("SELECT Title, ItemID * 2 AS Twice FROM tItem");
    EXPECT_EQ(rs.Fields()["Title"].Type(), dao::dbText);
    EXPECT_EQ(rs.Fields()["Title"].Size(), 10);
    EXPECT_EQ(rs.Fields()["title"].SourceTable(), QStringLiteral("tItem"));
    // A calculated column comes from no table, so its SourceTable is empty, while Title names
    // tItem.
    EXPECT_TRUE(rs.Fields()["Twice"].SourceTable().isEmpty());
}

TEST(DaoDefinitions, ChangesAfterAppendKeepRowsAndIdentities) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = DaoTest::NewDatabase(ws);
    ASSERT_TRUE(DaoTest::CreateItemTable(db));
    ASSERT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title) VALUES (1, 'a'), (2, 'b')"));
    // Stays open across all the changes below and is read again near the end.
    dao::Recordset open = db.OpenRecordset("SELECT * FROM tItem ORDER BY ItemID");

    dao::TableDef td = db.TableDefs()["tItem"];
    dao::Field extra = td.CreateField("Extra", dao::dbText, 5);
    // The default is an expression, so a text value carries its own quotes. The definition reads
    // back as "x" with the quotes, while the new row below holds the bare x.
    extra.SetDefaultValue("\"x\"");
    ASSERT_TRUE(td.Fields().Append(extra));
    // Rows already there hold Null; the default is for rows added later.
    EXPECT_TRUE(dao::IsNull(db.ScalarValue("SELECT Extra FROM tItem WHERE ItemID = 2")));
    ASSERT_TRUE(db.Execute("INSERT INTO tItem (ItemID, Title) VALUES (3, 'c')"));
    EXPECT_EQ(db.ScalarValue("SELECT Extra FROM tItem WHERE ItemID = 3").toString(), QStringLiteral("x"));
    // Row 3 served only to show the default; without it the later count is 2.
    ASSERT_TRUE(db.Execute("DELETE FROM tItem WHERE ItemID = 3"));
    ASSERT_TRUE(td.Fields()["Title"].SetSize(20));
    // Fifteen characters are more than the old size of 10 and fit the new one of 20, so this write
    // shows that the new limit is in force.
    ASSERT_TRUE(db.Execute("UPDATE tItem SET Title = ? WHERE ItemID = 1", {QString(15, 'y')}));
    ASSERT_TRUE(td.Fields()["Note"].SetRequired(false));
    ASSERT_TRUE(td.Fields()["Title"].SetAllowZeroLength(true));
    // Title was created refusing empty strings, so this update depends on the line before it.
    ASSERT_TRUE(db.Execute("UPDATE tItem SET Title = '' WHERE ItemID = 2"));
    Err::Clear();
    // Neither remaining row was ever given a Note. Required would be broken at once, so the change
    // is refused with 3314 and both rows stay.
    EXPECT_FALSE(td.Fields()["Note"].SetRequired(true));  // Nulls exist
    EXPECT_EQ(Err::Number(), 3314);
    EXPECT_EQ(DaoTest::Count(db, "tItem"), 2);

    dao::TableDef again = db.TableDefs()["tItem"];
    EXPECT_EQ(again.Fields()["Title"].Size(), 20);
    EXPECT_TRUE(again.Fields()["Title"].AllowZeroLength());
    EXPECT_FALSE(again.Fields()["Note"].Required());
    EXPECT_EQ(again.Fields()["Extra"].DefaultValue(), QStringLiteral("\"x\""));
    EXPECT_EQ(again.Indexes().Count(), 1);

    // A recordset opened before still reaches its rows.
    EXPECT_EQ(open.Value("ItemID").toInt(), 1);
    // The value comes from the update made after this recordset was opened, through a table whose
    // definition has changed several times since.
    EXPECT_EQ(open.Value("Title").toString(), QString(15, 'y'));

    ASSERT_TRUE(again.SetName("tRenamed"));
    EXPECT_TRUE(db.TableDefs().Contains("tRenamed"));
    EXPECT_FALSE(db.TableDefs().Contains("tItem"));
    // The primary key has to follow the table to its new name.
    EXPECT_TRUE(db.TableDefs()["tRenamed"].Indexes()["PrimaryKey"].Primary());
}

TEST(DaoDefinitions, CreatedInsideLevelAndRolledBack) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = DaoTest::NewDatabase(ws);
    ASSERT_TRUE(DaoTest::CreateItemTable(db, "tKeep"));
    // tKeep exists before the level and tTemp is made inside it. The rollback must therefore take
    // away one whole table, and from the other only the added field and index.
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(DaoTest::CreateItemTable(db, "tTemp"));
    dao::TableDef keep = db.TableDefs()["tKeep"];
    ASSERT_TRUE(keep.Fields().Append(keep.CreateField("Added", dao::dbLong)));
    dao::Index ix = keep.CreateIndex("ByTitle");
    ix.Fields().Append(ix.CreateField("Title"));
    ASSERT_TRUE(keep.Indexes().Append(ix));
    EXPECT_TRUE(db.TableDefs().Contains("tTemp"));
    ASSERT_TRUE(ws.Rollback());
    EXPECT_FALSE(db.TableDefs().Contains("tTemp"));
    // Fetched anew, because keep was itself changed inside the level that is now undone.
    dao::TableDef after = db.TableDefs()["tKeep"];
    EXPECT_FALSE(after.Fields().Contains("Added"));
    EXPECT_FALSE(after.Indexes().Contains("ByTitle"));
}

TEST(DaoDefinitions, RefusedDefinitions) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = DaoTest::NewDatabase(ws);
    ASSERT_TRUE(DaoTest::CreateItemTable(db));
    Err::Clear();
    EXPECT_FALSE(DaoTest::CreateItemTable(db));
    EXPECT_EQ(Err::Number(), 3010);
    dao::TableDef td = db.CreateTableDef("tTwice");
    // This definition is never appended to the database, so the clash of "A" and "a" is found
    // among the definition's own fields. The differing types do not matter, only the names.
    td.Fields().Append(td.CreateField("A", dao::dbLong));
    EXPECT_FALSE(td.Fields().Append(td.CreateField("a", dao::dbText)));
    EXPECT_EQ(Err::Number(), 3191);
    dao::TableDef empty = db.CreateTableDef("tEmpty");
    // A table without a field cannot be created.
    EXPECT_FALSE(db.TableDefs().Append(empty));
    EXPECT_FALSE(db.TableDefs().Item("nothing"));
    EXPECT_EQ(Err::Number(), 3265);

    // A unique index over duplicate values is refused and leaves no trace.
    db.Execute("INSERT INTO tItem (ItemID, Title) VALUES (1, 'same'), (2, 'SAME')");
    dao::TableDef items = db.TableDefs()["tItem"];
    dao::Index ux = items.CreateIndex("UniqueTitle");
    // Set before the Append, which is where the rows are checked. 'same' and 'SAME' count as
    // duplicates because the comparison ignores case, hence 3022.
    ux.SetUnique(true);
    ux.Fields().Append(ux.CreateField("Title"));
    EXPECT_FALSE(items.Indexes().Append(ux));
    EXPECT_EQ(Err::Number(), 3022);
    EXPECT_FALSE(db.TableDefs()["tItem"].Indexes().Contains("UniqueTitle"));
    EXPECT_TRUE(db.TableDefs().Delete("tItem"));
    // The second Delete fails because the first one really removed the table.
    EXPECT_FALSE(db.TableDefs().Delete("tItem"));
}

// Recordsets take their fields' definitions from what the layer keeps of the schema: every change
// shows in the next recordset, also one made in plain SQL, and one made after a rolled-back change
// that left the file's schema cookie where that change had put it.
TEST(DaoDefinitions, RecordsetsSeeEverySchemaChange) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = DaoTest::NewDatabase(ws);
    ASSERT_TRUE(DaoTest::CreateItemTable(db));
    // Opens a new recordset at each call, so every check sees the definitions as they are at that
    // moment.
    auto fields = [&] { return db.OpenRecordset("SELECT * FROM tItem").Fields(); };
    EXPECT_EQ(fields()["Title"].Size(), 10);
    ASSERT_TRUE(db.TableDefs()["tItem"].Fields()["Title"].SetSize(20));
    EXPECT_EQ(fields()["Title"].Size(), 20);

    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(db.Execute("ALTER TABLE tItem ADD COLUMN Gone TEXT(5)"));
    EXPECT_EQ(fields()["Gone"].Size(), 5);
    ASSERT_TRUE(ws.Rollback());
    // No recordset is opened between the rollback and the next ALTER. The rollback puts the schema
    // cookie back and the next change raises it again: from 5, say, both changes may end at 6.
    // Definitions kept by that number alone would still show Gone and lack Kept.
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(db.Execute("ALTER TABLE tItem ADD COLUMN Kept TEXT(7)"));
    // Read before the commit, so the level's own change must already show, along with Title's size
    // from before both levels.
    const dao::Fields after = fields();
    EXPECT_FALSE(after.Contains("Gone"));
    EXPECT_EQ(after["Kept"].Size(), 7);
    EXPECT_EQ(after["Title"].Size(), 20);
    ASSERT_TRUE(ws.CommitTrans());
}

// A table is found by any spelling Jet's comparison finds equal (case, width, kana), under the
// file's own spelling, also once the schema has changed since the last look-up, and after a
// connection has asked for many names.
TEST(DaoDefinitions, TablesAreFoundByJetsComparisonAcrossSchemaChanges) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = DaoTest::NewDatabase(ws);
    ASSERT_TRUE(DaoTest::CreateItemTable(db));
    ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE ｶﾞｲﾄﾞ表 (id LONG)")));
    int asked = 0;
    // The counter runs on between calls: the first asks absent1 to absent20, the next absent21 to
    // absent40.
    const auto askOften = [&] {  // names never asked before
        for (int i = 0; i < 20; ++i)
            db.TableDefs()[QStringLiteral("absent%1").arg(++asked)];
        Err::Clear();
    };
    // Half-width kana write the voiced mark as a character of its own, so ｶﾞ must equal the single
    // ガ. The mark still counts: ｶｲﾄﾞ表 lacks it on the first letter and finds nothing.
    const struct {
        const char* asked;
        const char* found;  // "" for none
    } cases[] = {
        {"TITEM", "tItem"},      {"ｔｉｔｅｍ", "tItem"}, {"ガイド表", "ｶﾞｲﾄﾞ表"},
        {"がいど表", "ｶﾞｲﾄﾞ表"}, {"ｶｲﾄﾞ表", ""},          {"tItems", ""},
    };
    for (const bool often : {false, true}) {
        if (often) {
            ASSERT_TRUE(db.Execute("CREATE TABLE tRound (id LONG)"));  // nothing kept from the first round
            askOften();
        }
        for (const auto& c : cases) {
            // A name without a table gives a definition that tests false, so Name() is asked only
            // of one that was found.
            const dao::TableDef td = db.TableDefs()[QString::fromUtf8(c.asked)];
            Err::Clear();
            EXPECT_EQ(td ? td.Name() : QString(), QString::fromUtf8(c.found)) << c.asked << (often ? " (kept)" : "");
        }
    }
    // Made, changed and dropped after the look-ups above.
    ASSERT_TRUE(db.Execute("CREATE TABLE tLater (id LONG, Memo LONGTEXT)"));
    askOften();
    ASSERT_TRUE(db.TableDefs()["ＴＬＡＴＥＲ"]);
    EXPECT_EQ(db.TableDefs()["tlater"].Fields().Count(), 2);
    EXPECT_TRUE(db.TableDefs()["tlater"].Fields()["Memo"].AllowZeroLength());
    ASSERT_TRUE(db.Execute("DROP TABLE tLater"));
    askOften();
    // tLater was found several times before the drop, and none of those answers may be served now.
    EXPECT_FALSE(db.TableDefs()["tLater"]);
    Err::Clear();
}

// A table's definition read from one file serves another file only where the table and its indexes
// are written alike: an index named on the table in other letters' case, or a column added later,
// tells the two apart.
TEST(DaoDefinitions, DefinitionsReadFromAnotherFileOnlyWhereTheTablesAreWrittenAlike) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database a = DaoTest::NewDatabase(ws, QStringLiteral("alike_a.dt"));
    dao::Database b = DaoTest::NewDatabase(ws, QStringLiteral("alike_b.dt"));
    ASSERT_TRUE(DaoTest::CreateItemTable(a));
    ASSERT_TRUE(DaoTest::CreateItemTable(b));
    // The table's name is written here as titem, so looking for b's indexes by exact spelling
    // would miss this one and make b's table seem the same as a's.
    ASSERT_TRUE(b.Execute(QStringLiteral("CREATE INDEX ByTitle ON titem (Title)")));
    const auto askOften = [](dao::Database& db) {  // the files' schema entries are kept from here on
        for (int i = 0; i < 20; ++i)
            db.TableDefs()[QStringLiteral("absent%1").arg(i)];
        Err::Clear();
    };
    // Round 0 has equal columns and different indexes. At its end a alone gains Extra, so round 1
    // expects 8 fields in a and still 7 in b.
    for (int round = 0; round < 2; ++round) {
        for (dao::Database* db : {&a, &b})
            askOften(*db);
        EXPECT_EQ(a.TableDefs()["tItem"].Indexes().Count(), 1) << round;
        EXPECT_EQ(b.TableDefs()["tItem"].Indexes().Count(), 2) << round;
        EXPECT_EQ(a.TableDefs()["tItem"].Fields().Count(), round == 0 ? 7 : 8) << round;
        EXPECT_EQ(b.TableDefs()["tItem"].Fields().Count(), 7) << round;
        if (round == 0) {
            ASSERT_TRUE(a.Execute(QStringLiteral("ALTER TABLE tItem ADD COLUMN Extra LONG")));
        }
    }
    EXPECT_TRUE(a.TableDefs()["tItem"].Fields()["Extra"]);
    // A recordset's fields must follow the changed definition as well.
    dao::Recordset rs = a.OpenRecordset(QStringLiteral("SELECT * FROM tItem"));
    EXPECT_EQ(rs.Fields().Count(), 8);
}
