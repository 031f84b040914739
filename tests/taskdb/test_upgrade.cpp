// The schema upgrade on databases of the older layouts, built from fixture schema sources.
#include "tests/taskdb/TaskDbTestEnv.h"

#include "platform/base/ErrObject.h"
#include "tests/support/TestSupport.h"
#include "taskdb/mdlDBAccess.h"
#include "taskdb/mdlDBConvDesign.h"

using namespace DvD20;

using namespace mdlDBAccess;

namespace {

// Turns a query into one text line for each record, its values joined by a bar in the order of the
// SELECT list, so a whole result compares with a literal list. An empty value leaves nothing
// between two bars, as in 3|2|c.jpg||1|1|0. Record order comes from the query, so a caller that
// expects several rows needs an ORDER BY.
QStringList Rows(dao::Database db, const QString& sql) {
    QStringList rows;
    dao::Recordset rs = db.OpenRecordset(sql, {}, dao::dbOpenSnapshot);
    // EXPECT rather than ASSERT, since a function that returns a value cannot use ASSERT. The loop
    // therefore tests rs again, and a query that fails gives an empty list beside the reported
    // failure.
    EXPECT_TRUE(rs) << qPrintable(sql);
    for (; rs && !rs.Eof(); rs.MoveNext()) {
        QStringList values;
        for (int i = 0; i < rs.Fields().Count(); ++i)
            values << FieldToText(rs.Value(i));
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// The names come in the table's own column order, so comparing them with a list checks where a
// column was added as well as that it exists.
QStringList FieldNames(dao::Database db, const QString& table) {
    QStringList names;
    dao::Fields fields = db.TableDefs().Item(table).Fields();
    for (int i = 0; i < fields.Count(); ++i)
        names << fields.Item(i).Name();
    return names;
}

}  // namespace

TEST_F(TaskDbTest, OlderLayoutIsBroughtUpToDate) {
    const QString folder = FixtureTask(QStringLiteral("old_layout.schema"), QStringLiteral("old"));
    // The open itself runs the upgrade; the checks below read its result through the database of
    // the open task.
    ASSERT_TRUE(OpenTask(folder));
    dao::Database db = GetTaskDatabase();
    dao::TableDefs tables = db.TableDefs();

    for (const char* name :
         {"tGYOMU_ROSENINFO_KASENCODE", "tGYOMU_ROSENINFO_LRCODE", "tGYOMU_ROSENINFO_KYORIHYO",
          "tGYOMU_ROSENINFO_SOKUTEN", "tDRAWING_KOSYU", "tDRAWING_FOLDER", "tDRAWING_LAYER", "tBORING_GTST_ANYORGREF",
          "tBORING_ST_INFOPRESS", "tBORING_ST_INFODISTOR", "tBORING_ST_INFOCBR", "tBORING_ST_INFOCBRFIX",
          "tBORING_ST_INFOCORN", "tBORING_ST_INFOOTHRS"})
        EXPECT_TRUE(tables.Contains(QLatin1String(name))) << name;

    // The lower-case work record is completed, not doubled.
    EXPECT_EQ(FieldNames(db, QStringLiteral("tgyomu")),
              (QStringList{"ID", "GyomuName", "GyomuNo", "TecrisVersion", "Land"}));
    // Names are compared in upper case, so a second table that differs from tgyomu by case alone
    // would bring the count to 2.
    int gyomuTables = 0;
    for (int i = 0; i < tables.Count(); ++i)
        gyomuTables += tables.Item(i).Name().toUpper() == "TGYOMU" ? 1 : 0;
    EXPECT_EQ(gyomuTables, 1);
    EXPECT_EQ(
        FieldNames(db, QStringLiteral("tGYOMU_ROSEN")),
        (QStringList{"id", "RosenCode", "Rosen", "vno", "RoadDivision", "KasenCode", "flags1", "flags2", "flags3"}));

    // Missing columns arrive in the listed order; a present one keeps its kind.
    EXPECT_EQ(FieldNames(db, QStringLiteral("tBORING_ST_INFO")),
              (QStringList{"id", "PosName", "LocateMeasurement", "LocatePrecision", "X", "SampleInfo", "vno", "Land",
                           "XDIM", "YDIM", "Y", "ZDIM", "Z", "SampleOrder", "DensityMeasurement", "DensityValue",
                           "DensityWaterRatio", "CBRMeasurement"}));
    // The column was there before the upgrade, so its kind must still be Long.
    EXPECT_EQ(tables.Item(QStringLiteral("tBORING_ST_INFO")).Fields().Item(QStringLiteral("LocatePrecision")).Type(),
              dao::dbLong);
    EXPECT_EQ(
        FieldNames(db, QStringLiteral("tBORING_ST")),
        (QStringList{"INVName", "ArrDate", "ArrPerson", "vno", "CompName", "OrderName", "FileName", "OutputFileName"}));

    // The picture table is rebuilt with a plain Long key numbered 1, 2, 3; the old one is kept.
    const dao::Field picKey = tables.Item(QStringLiteral("tBORING_GTST_ANYPIC")).Fields().Item(QStringLiteral("id"));
    // The updatable bit is masked out because it says nothing about the key's kind. Equality with
    // the fixed-size bit alone also proves that the key does not count on its own, unlike the keys
    // in the next test.
    EXPECT_EQ(picKey.Attributes() & ~dao::dbUpdatableField, dao::dbFixedField);
    // The kept table below still holds the keys 3, 7 and 12, while the rebuilt one has 1, 2 and 3:
    // the gaps are not carried over.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT id, anyid, FileName, Contents, vno, xmlexport, flags1 "
                                      "FROM tBORING_GTST_ANYPIC ORDER BY id")),
              (QStringList{"1|1|a.jpg|first|1|1|0", "2|1|b.jpg|second|2|1|0", "3|2|c.jpg||1|1|0"}));
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT id FROM tBORING_GTST_ANYPIC_BAK ORDER BY id")),
              (QStringList{"3", "7", "12"}));

    // Every drawing's LinkID takes its ZumenID, and the datum positions move into their tables.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT zumenid, LinkID FROM tDRAWING ORDER BY zumenid")),
              (QStringList{"1|1", "2|2", "3|3", "4|4"}));
    // A drawing with half a position still gets a row: drawing 4 has a longitude and no latitude.
    // The row's own key counts from 1 whatever the drawing's number, so drawing 4 is row 2 here.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT CoordinateBLID, LinkID, Latitude, Longitude, vno, xmlexport, flags1 "
                                      "FROM tDRAWING_COORDINATEBL ORDER BY CoordinateBLID")),
              (QStringList{"1|1|0353000|1394500|1|1|0", "2|4||1390000|1|1|0"}));
    // Drawing 4 comes up here too, with a Y and neither zone nor X, so one drawing can have a row
    // in both tables. Drawing 2 has one in neither.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT CoordinateXYID, LinkID, ZoneNo, X, Y, vno "
                                      "FROM tDRAWING_COORDINATEXY ORDER BY CoordinateXYID")),
              (QStringList{"1|3|9|100.5||1", "2|4|||-20|1"}));
    // The position is copied, not taken away: the drawing's old column keeps its value.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT DatumLatitude FROM tDRAWING WHERE zumenid = 1")), QStringList{"0353000"});

    // Added columns hold Null in old rows and take their defaults in new ones.
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO tDRAWING (zumenid, ZumenName) VALUES (5, 'E')")));
    // Old row 1 gives 1|1: SubFolder is Null and LinkID was filled from its zumenid. New row 5
    // gives 0|0: SubFolder has a default, and LinkID is its default 0, not 5, since the filling is
    // a step of the upgrade and not a rule for later rows.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT SubFolder IS NULL, LinkID FROM tDRAWING WHERE zumenid IN (1, 5) "
                                      "ORDER BY zumenid")),
              (QStringList{"1|1", "0|0"}));
}

// The keys the controllers leave unset count on their own after the upgrade, above the stored numbers,
// so that two lines added one after the other are both kept.
TEST_F(TaskDbTest, UpgradedKeysCountAboveTheStoredRows) {
    const QString folder = FixtureTask(QStringLiteral("old_layout.schema"), QStringLiteral("old"));
    ASSERT_TRUE(OpenTask(folder));
    dao::Database db = GetTaskDatabase();
    // Each insert leaves the key out, and keys lists the whole column after that insert has run
    // twice. With a stored row numbered 4 the new ones are 5 and 6; a table with no rows starts at
    // 1.
    const struct {
        const char* table;
        const char* key;
        const char* insert;
        QStringList keys;
    } cases[] = {
        {"tSURVEY_RESERVE",
         "ID",
         "INSERT INTO tSURVEY_RESERVE (SurveyID, Reserve, vno) VALUES (1, 'r', 2)",
         {"4", "5", "6"}},
        {"tSURV_RESULT_RESERVE",
         "ID",
         "INSERT INTO tSURV_RESULT_RESERVE (SurvResultID, SurvResultType, Reserve, vno) VALUES (1, 1, 'r', 1)",
         {"1", "2"}},
        {"tBORING_DATA_B",
         "id",
         "INSERT INTO tBORING_DATA_B (dataid, bottomdepth, vno) VALUES (1, '2.00', 2)",
         {"9", "10", "11"}},
    };
    for (const auto& c : cases) {
        const dao::Field key = db.TableDefs().Item(QLatin1String(c.table)).Fields().Item(QLatin1String(c.key));
        EXPECT_EQ(key.Attributes() & ~dao::dbUpdatableField, dao::dbFixedField | dao::dbAutoIncrField) << c.table;
        EXPECT_TRUE(db.Execute(QLatin1String(c.insert))) << c.table;
        EXPECT_TRUE(db.Execute(QLatin1String(c.insert))) << c.table << ": the second line";
        EXPECT_EQ(
            Rows(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(QLatin1String(c.key), QLatin1String(c.table))),
            c.keys)
            << c.table;
    }
    // The stored row keeps its text as well as its number.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT Reserve FROM tSURVEY_RESERVE WHERE ID = 4")), QStringList{"kept"});
}

// Upgrading must be repeatable. The first open brings the old layout up to date, and the state
// after it is the baseline; a direct conversion and then another open and close must leave both
// layout and rows equal to it.
TEST_F(TaskDbTest, UpgradedAndCurrentDatabasesStayAsTheyAre) {
    for (const QString& schema : {QStringLiteral("old_layout.schema"), QStringLiteral("design.schema")}) {
        const QString folder = FixtureTask(schema, schema.section(QLatin1Char('.'), 0, 0));
        ASSERT_TRUE(OpenTask(folder)) << qPrintable(schema);
        CloseTask();
        QString layout, contents;
        {
            dao::Database db = TaskDbTools::OpenFile(folder + QStringLiteral("/design.dt"));
            layout = TaskDbTools::Layout(db);
            contents = TaskDbTools::Contents(db);
            // A conversion that finds nothing to change still reports success.
            ASSERT_TRUE(mdlDBConvDesign::ConvertDesignDatabase(db));
            EXPECT_EQ(TaskDbTools::Layout(db).toStdString(), layout.toStdString()) << qPrintable(schema);
            EXPECT_EQ(TaskDbTools::Contents(db).toStdString(), contents.toStdString()) << qPrintable(schema);
            db.Close();
        }
        ASSERT_TRUE(OpenTask(folder));
        CloseTask();
        dao::Database db = TaskDbTools::OpenFile(folder + QStringLiteral("/design.dt"));
        EXPECT_EQ(TaskDbTools::Layout(db).toStdString(), layout.toStdString()) << qPrintable(schema);
        EXPECT_EQ(TaskDbTools::Contents(db).toStdString(), contents.toStdString()) << qPrintable(schema);
    }
}

// The converter runs on a new task's file that this test has not opened through OpenTask, so a
// table or column the upgrade knows and the template lacks shows up as a changed layout.
TEST_F(TaskDbTest, CurrentTemplateNeedsNoUpgrade) {
    const QString folder = NewTask();
    dao::Database db = TaskDbTools::OpenFile(folder + QStringLiteral("/design.dt"));
    const QString layout = TaskDbTools::Layout(db);
    ASSERT_TRUE(mdlDBConvDesign::ConvertDesignDatabase(db));
    EXPECT_EQ(TaskDbTools::Layout(db).toStdString(), layout.toStdString());
}

// A schema the upgrade found current is not looked through again while the program runs; the
// schema's text tells tasks apart, so an older task opened after current ones is still upgraded.
TEST_F(TaskDbTest, OnlyASchemaFoundCurrentSkipsTheUpgrade) {
    const QString current = NewTask(QStringLiteral("current"));
    const QString twin = NewTask(QStringLiteral("twin"));
    // One task is opened twice and then a second with the same schema, so the later steps start
    // from a schema already found current.
    for (const QString& folder : {current, current, twin}) {
        ASSERT_TRUE(OpenTask(folder));
        CloseTask();
    }
    QByteArray currentText, twinText;
    {
        dao::Database a = TaskDbTools::OpenFile(current + QStringLiteral("/design.dt"));
        dao::Database b = TaskDbTools::OpenFile(twin + QStringLiteral("/design.dt"));
        currentText = a.SchemaText();
        twinText = b.SchemaText();
        ASSERT_FALSE(currentText.isEmpty());
        // The two files lie in different folders, so equal texts show that the text depends on the
        // schema and not on the path.
        EXPECT_EQ(currentText, twinText);
        // A column less is another schema.
        ASSERT_TRUE(b.Execute(QStringLiteral("ALTER TABLE tGYOMU DROP COLUMN Land")));
        EXPECT_NE(b.SchemaText(), currentText);
        b.Close();
        a.Close();
    }
    // This folder was opened as current before its column was dropped. Land comes back only if the
    // skip goes by the schema's present text; one remembered by folder would leave the column
    // missing.
    ASSERT_TRUE(OpenTask(twin));
    EXPECT_TRUE(FieldNames(GetTaskDatabase(), QStringLiteral("tGYOMU")).contains(QStringLiteral("Land")));
    CloseTask();
    const QString old = FixtureTask(QStringLiteral("old_layout.schema"), QStringLiteral("old"));
    ASSERT_TRUE(OpenTask(old));
    EXPECT_TRUE(FieldNames(GetTaskDatabase(), QStringLiteral("tGYOMU")).contains(QStringLiteral("TecrisVersion")));
    CloseTask();
}

// A picture table whose rows cannot be carried over: the whole upgrade is rolled back and the task
// is not opened.
TEST_F(TaskDbTest, FailedStepRollsTheUpgradeBack) {
    const QString folder = FixtureTask(QStringLiteral("old_anypic_extra_column.schema"), QStringLiteral("bad"));
    QString layout, contents;
    {
        // The baseline is read before the open, because a rolled back upgrade must leave the file
        // as it was before the first step.
        dao::Database db = TaskDbTools::OpenFile(folder + QStringLiteral("/design.dt"));
        layout = TaskDbTools::Layout(db);
        contents = TaskDbTools::Contents(db);
        db.Close();
    }
    EXPECT_FALSE(OpenTask(folder));
    // ASSERT, because the next line takes the first message and an empty list has none.
    ASSERT_EQ(DvTest::ShownMessages().size(), 1);
    EXPECT_TRUE(DvTest::ShownMessages().first().contains(QStringLiteral("更新できませんでした")));
    // After the refusal no folder may count as the open task, and no transaction may stay open for
    // later work to fall into.
    EXPECT_EQ(GetTaskFolder(), QString());
    EXPECT_EQ(GetTransactionDepth(), 0);
    // The file is opened afresh, so the comparison sees what is stored. Rows are compared as well
    // as layout, since a partly carried over table would show in either.
    dao::Database db = TaskDbTools::OpenFile(folder + QStringLiteral("/design.dt"));
    EXPECT_EQ(TaskDbTools::Layout(db).toStdString(), layout.toStdString());
    EXPECT_EQ(TaskDbTools::Contents(db).toStdString(), contents.toStdString());
}

TEST(UpgradeFlags, AnyFlagFalseAndSetAllFlags) {
    QList<bool> flags{true, true, false};
    EXPECT_TRUE(mdlDBConvDesign::AnyFlagFalse(flags));
    // The list is changed in place, which is why the next check sees the new values.
    mdlDBConvDesign::SetAllFlags(flags, true);
    EXPECT_FALSE(mdlDBConvDesign::AnyFlagFalse(flags));
    // True here means that nothing failed, so a caller cannot take it as proof that a database was
    // converted.
    EXPECT_TRUE(mdlDBConvDesign::ConvertDesignDatabase(dao::Database())) << "no database: nothing to do";
}
