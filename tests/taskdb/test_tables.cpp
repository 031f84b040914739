// Task tables by number, the statement builders, field conversions, and the template's layout.
#include "tests/taskdb/TaskDbTestEnv.h"

#include "platform/base/ErrObject.h"
#include "taskdb/mdlDBAccess.h"
#include "taskdb/mdlDBConvDesign.h"

using namespace DvD20;

using namespace mdlDBAccess;

TEST(TaskTables, NumbersNameTheirTables) {
    // The cases take the first and last numbers, 1 and 118, some gaps between them, and values
    // just outside the range. A number without a table must give an empty name, which callers can
    // test for, and not an error.
    const struct {
        qint32 number;
        const char* name;
    } cases[] = {{1, "tSYSINFO"},
                 {4, "tSYSOPTION"},
                 {5, ""},
                 {7, ""},
                 {9, ""},
                 {10, "tGYOMU_SOFT"},
                 {18, "tREPORT"},
                 {88, "tBORING_DATA_Z"},
                 {100, "tBORING_GTST_ANYPIC"},
                 {118, "tDRAWING_LAYER"},
                 {119, ""},
                 {0, ""},
                 {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(GetTaskTableName(c.number), QLatin1String(c.name)) << c.number;
    // The total guards the numbers not listed above: a name added or lost anywhere from 0 to 130
    // changes the 113, even if each listed case still passes.
    int named = 0;
    for (qint32 n = 0; n <= 130; ++n)
        named += GetTaskTableName(n).isEmpty() ? 0 : 1;
    EXPECT_EQ(named, 113);
}

TEST(TaskTables, FieldConversions) {
    // Brackets with nothing between them are no bracketed name, so the text comes back as it was.
    EXPECT_EQ(UnbracketName(QStringLiteral("[]")), QStringLiteral("[]"));
    // Spaces are trimmed outside and inside the brackets, but the space within the name stays.
    // Without brackets, as in the next case, even the outer spaces are kept.
    EXPECT_EQ(UnbracketName(QStringLiteral("  [ Layer ID ]  ")), QStringLiteral("Layer ID"));
    EXPECT_EQ(UnbracketName(QStringLiteral(" LayerID ")), QStringLiteral(" LayerID "));
    EXPECT_EQ(UnbracketName(QStringLiteral("[LayerID]")), QStringLiteral("LayerID"));

    // Text converts by its leading digits, so "12ab" gives 12. Null and empty values give 0 and
    // cannot be told apart from a stored 0.
    EXPECT_EQ(FieldToLong(QStringLiteral("12ab")), 12);
    EXPECT_EQ(FieldToLong(QVariant()), 0);
    EXPECT_EQ(FieldToLong(QString()), 0);
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Plain
    // rounding away from zero would give 3 and -3.
    EXPECT_EQ(FieldToLong(2.5), 2);
    EXPECT_EQ(FieldToLong(3.5), 4);
    EXPECT_EQ(FieldToLong(-2.5), -2);
    // True becomes -1, not 1, so a converted flag must be tested against zero.
    EXPECT_EQ(FieldToLong(true), -1);
    // A value beyond the 32-bit range gives 0, whether it comes as a number or as text. It is
    // neither wrapped nor clamped to the largest value.
    EXPECT_EQ(FieldToLong(5e12), 0);
    EXPECT_EQ(FieldToLong(QStringLiteral("99999999999")), 0);

    EXPECT_EQ(FieldToText(QVariant()), QString());
    EXPECT_EQ(FieldToText(QString()), QString());
    EXPECT_EQ(FieldToText(42), QStringLiteral("42"));
    EXPECT_EQ(FieldToText(true), QStringLiteral("True"));
}

TEST(TaskTables, EditHooksDoNothing) {
    EXPECT_EQ(BeginEdit(), 0);
    EXPECT_EQ(EndEdit(), 0);
}

TEST_F(TaskDbTest, BuildersReadDeleteCountAndNumber) {
    // No task is open yet, so the call has no database to read. It returns an empty recordset and
    // leaves the reason in Err, which is cleared so that it cannot be taken for the result of a
    // later call.
    EXPECT_FALSE(OpenTableRecordset(tnSYSOPTION, QString(), QString(), QString(), false));
    EXPECT_NE(Err::Number(), 0) << "without a task the caller's handler gets an error";
    Err::Clear();

    ASSERT_TRUE(OpenTask(NewTask()));
    dao::Database db = GetTaskDatabase();
    // Number 7 has no table name, so the recordset is empty even with a task open.
    EXPECT_FALSE(OpenTableRecordset(7, QString(), QString(), QString(), false));

    // Table 4 is tSYSOPTION, and DataType 2 is the record of the applied standards.
    dao::Recordset options = OpenTableRecordset(4, QString(), QStringLiteral("DataType=2"), QString(), false);
    ASSERT_TRUE(options);
    EXPECT_EQ(options.RecordCount(), 1);  // written by the normalisation of a new task

    // An empty table starts its ids at 1.
    EXPECT_EQ(GetNextId(db, QStringLiteral("tDRAWING_LAYER"), QStringLiteral("[LayerID]")), 1);
    // The ids are inserted out of order and with gaps. The next id must be 42, the highest plus
    // one; counting the rows or following the last insert would both give 4. LinkID is 1 in each
    // row and vno repeats the id.
    for (int id : {7, 41, 3})
        ASSERT_TRUE(
            db.Execute(QStringLiteral("INSERT INTO tDRAWING_LAYER (LayerID, LinkID, vno) VALUES (?, 1, ?)"), {id, id}));
    EXPECT_EQ(GetNextId(db, QStringLiteral("tDRAWING_LAYER"), QStringLiteral("[LayerID]")), 42);
    // The column may be passed with or without brackets.
    EXPECT_EQ(GetNextId(db, QStringLiteral("tDRAWING_LAYER"), QStringLiteral("LayerID")), 42);

    EXPECT_EQ(CountRecords(db, QStringLiteral("tDRAWING_LAYER"), QString(), QString()), 3);
    // The bound 5 leaves out id 3 and keeps 7 and 41, hence 2.
    EXPECT_EQ(
        CountRecords(db, QStringLiteral("tDRAWING_LAYER"), QStringLiteral("LayerID > ?"), QStringLiteral("vno"), {5}),
        2);
    // A missing table also counts as 0 and leaves no error, so a count of 0 does not prove that
    // the table exists.
    EXPECT_EQ(CountRecords(db, QStringLiteral("tNoSuchTable"), QString(), QString()), 0);
    EXPECT_EQ(Err::Number(), 0) << "counting never raises";

    // The filter LinkID = 1 matches all three rows, so only the descending order can bring 41 to
    // the front; it was inserted second.
    dao::Recordset ordered =
        OpenTableRecordset(tnDRAWING_LAYER, QStringLiteral("[LayerID]"), QStringLiteral("LinkID = ?"),
                           QStringLiteral("LayerID DESC"), false, {1});
    ASSERT_TRUE(ordered);
    EXPECT_EQ(ordered.Value(QStringLiteral("LayerID")).toInt(), 41);

    EXPECT_TRUE(DeleteTableRows(tnDRAWING_LAYER, QString(), QStringLiteral("LayerID = ?"), {41}));
    EXPECT_EQ(CountRecords(db, QStringLiteral("tDRAWING_LAYER"), QString(), QString()), 2);
    // An empty condition means no filter: every remaining row goes. A caller that builds its
    // condition must make sure that it is not empty by accident.
    EXPECT_TRUE(DeleteTableRows(tnDRAWING_LAYER, QStringLiteral("*"), QString()));
    EXPECT_EQ(CountRecords(db, QStringLiteral("tDRAWING_LAYER"), QString(), QString()), 0);
    EXPECT_TRUE(DeleteTableRows(6, QString(), QString())) << "a number without a table deletes nothing";
}

// The template holds every numbered table, the tables without a number, and in the tables the
// upgrade creates exactly the layout of the upgrade's builders.
TEST_F(TaskDbTest, TemplateHoldsEveryTableInTheCurrentLayout) {
    // The task is created but not opened, so the file is checked before OpenTask can change
    // anything in it.
    const QString folder = NewTask();
    dao::Database db = TaskDbTools::OpenFile(folder + QStringLiteral("/design.dt"), true);
    ASSERT_TRUE(db);
    dao::TableDefs tables = db.TableDefs();
    for (qint32 n = 1; n <= 118; ++n) {
        const QString name = GetTaskTableName(n);
        if (!name.isEmpty()) {
            EXPECT_TRUE(tables.Contains(name)) << qPrintable(name);
        }
    }
    for (const char* name :
         {"tKOJI", "tKOJI_ADDR", "tKOJI_KOSYU", "tKOJI_RESERVE", "tKOJI_ROSENINFO", "tKOJI_ROSENINFO_KASENCODE",
          "tKOJI_ROSENINFO_LRCODE", "tKOJI_ROSENINFO_KYORIHYO", "tKOJI_ROSENINFO_SOKUTEN", "tBORING_PIC_SOFT"})
        EXPECT_TRUE(tables.Contains(QLatin1String(name))) << name;

    using Builder = dao::TableDef (*)(dao::Database, const QString&);
    // Each builder takes the database and a table name and returns a definition. The test only
    // compares that definition with the table in the file and does not append it, so a layout
    // changed in a builder must be changed in the template too.
    const QPair<const char*, Builder> created[] = {
        {"tGYOMU_ROSENINFO_KASENCODE", &mdlDBConvDesign::CreateKasenCodeTableDef},
        {"tGYOMU_ROSENINFO_LRCODE", &mdlDBConvDesign::CreateLRCodeTableDef},
        {"tGYOMU_ROSENINFO_KYORIHYO", &mdlDBConvDesign::CreateKyorihyoTableDef},
        {"tGYOMU_ROSENINFO_SOKUTEN", &mdlDBConvDesign::CreateSokutenTableDef},
        {"tDRAWING_KOSYU", &mdlDBConvDesign::CreateDrawingKosyuTableDef},
        {"tDRAWING_FOLDER", &mdlDBConvDesign::CreateDrawingFolderTableDef},
        {"tDRAWING_COORDINATEBL", &mdlDBConvDesign::CreateCoordinateBLTableDef},
        {"tDRAWING_COORDINATEXY", &mdlDBConvDesign::CreateCoordinateXYTableDef},
        {"tDRAWING_LAYER", &mdlDBConvDesign::CreateLayerTableDef},
        {"tGYOMU_ROSEN", &mdlDBConvDesign::CreateRosenTableDef},
    };
    for (const auto& [name, builder] : created) {
        const dao::TableDef built = builder(db, QLatin1String(name));
        ASSERT_TRUE(built) << name;
        // The layouts are compared as std::string so that a mismatch is printed as readable text.
        EXPECT_EQ(TaskDbTools::TableLayout(tables.Item(QLatin1String(name))).toStdString(),
                  TaskDbTools::TableLayout(built).toStdString())
            << name;
    }

    // Kinds the using code relies on.
    const struct {
        const char* table;
        const char* field;
        int type;
        // -1 means that the attributes are not checked. Zero could not serve for this, as it is a
        // possible attribute value.
        int attributes;
    } kinds[] = {
        {"tSYSOPTION", "DataSource", dao::dbLongBinary, -1},
        {"tGYOMU", "GyomuGaiyo", dao::dbMemo, -1},
        {"tREPORT", "reportid", dao::dbLong, dao::dbFixedField},
        {"tDRAWING", "zumenid", dao::dbLong, dao::dbFixedField},
        {"tBORING", "boringid", dao::dbLong, dao::dbFixedField},
        {"tBORING_PIC", "boringpicid", dao::dbLong, dao::dbFixedField},
        {"tBORING_ST_INFO", "id", dao::dbLong, dao::dbFixedField},
        {"tREPORT_ORGFILES", "Date", dao::dbDate, -1},
        {"tBORING_DATA_T1S", "Exp", dao::dbMemo, -1},
        {"tBORING_DATA_V2", "Ratio", dao::dbMemo, -1},
        {"tBORING_GTST_ANYPIC", "id", dao::dbLong, dao::dbFixedField},
        {"tBORING_ST_INFOPRESS", "id", dao::dbLong, dao::dbFixedField | dao::dbAutoIncrField},
    };
    for (const auto& k : kinds) {
        const dao::Field field = tables.Item(QLatin1String(k.table)).Fields().Item(QLatin1String(k.field));
        ASSERT_TRUE(field) << k.table << "." << k.field;
        EXPECT_EQ(field.Type(), k.type) << k.table << "." << k.field;
        if (k.attributes >= 0) {
            // The updatable bit is masked out before the comparison, so a field that reports fixed
            // and updatable still equals dbFixedField. An unexpected counter bit would still fail.
            EXPECT_EQ(field.Attributes() & ~dao::dbUpdatableField, k.attributes) << k.table;
        }
    }

    // The version row of a task database.
    dao::Recordset info = db.OpenRecordset(QStringLiteral("SELECT * FROM tSYSINFO"));
    ASSERT_TRUE(info && !info.Eof());
    EXPECT_EQ(info.Value(QStringLiteral("UseAppName")).toString(), QStringLiteral("Delvane for Design"));
    // The value goes through FieldToText, so the check holds whether Major is stored as a number
    // or as text.
    EXPECT_EQ(FieldToText(info.Value(QStringLiteral("Major"))), QStringLiteral("1"));
}

// A row added to a created table without values: "" in texts, 0 in numbers, 1 in xmlexport; the
// primary key refuses a second row with the same key; texts hold the empty text and 255 characters.
TEST_F(TaskDbTest, CreatedTablesFillDefaultsAndGuardTheirKeys) {
    ASSERT_TRUE(OpenTask(NewTask()));
    dao::Database db = GetTaskDatabase();
    // Only the key is given, so every other value read below comes from the column defaults.
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO tDRAWING_LAYER (LayerID) VALUES (1)")));
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tDRAWING_LAYER"));
    ASSERT_TRUE(rs && !rs.Eof());
    EXPECT_EQ(rs.Value(QStringLiteral("LayerName")).toString(), QString());
    // The comparison above would pass for Null too, because toString() of a Null is also empty.
    // This line proves that the default is an empty text.
    EXPECT_FALSE(dao::IsNull(rs.Value(QStringLiteral("LayerName"))));
    EXPECT_EQ(rs.Value(QStringLiteral("vno")).toInt(), 0);
    EXPECT_EQ(rs.Value(QStringLiteral("xmlexport")).toInt(), 1);
    EXPECT_FALSE(db.Execute(QStringLiteral("INSERT INTO tDRAWING_LAYER (LayerID) VALUES (1)")));
    EXPECT_EQ(Err::Number(), dao::errDuplicateKey);
    Err::Clear();

    ASSERT_TRUE(rs.Edit());
    // The limit counts characters, not bytes: 255 of these kana take 765 bytes in UTF-8 and still
    // fit.
    EXPECT_TRUE(rs.SetValue(QStringLiteral("LayerNote"), QString(255, QChar(0x3042))));
    // One character too many is refused, but the edit stays open. After the error is cleared,
    // Update still saves the note set before it.
    EXPECT_FALSE(rs.SetValue(QStringLiteral("LayerName"), QString(256, QLatin1Char('a'))));
    Err::Clear();
    EXPECT_TRUE(rs.Update());

    dao::Recordset press = db.OpenRecordset(QStringLiteral("SELECT * FROM tBORING_ST_INFOPRESS"));
    ASSERT_TRUE(press && press.AddNew());
    // The counter value can be read right after AddNew, before Update. The first number is taken
    // as found, so the test does not depend on where the counter starts.
    const int first = press.Value(QStringLiteral("id")).toInt();
    ASSERT_TRUE(press.Update());
    ASSERT_TRUE(press.AddNew());
    EXPECT_EQ(press.Value(QStringLiteral("id")).toInt(), first + 1) << "the engine numbers a Counter key";
    // Drops the second new row, which was only needed to see its number.
    press.CancelUpdate();
}
