// Borings: adding (with the limit of the exchange file name), the detail grid and its saves, the
// registration of the three files and the title information grid.
#include "tests/geoitems/GeoTestEnv.h"

#include "main/items/mdlRuleBoring.h"
#include "main/items/mdlRuleBoringDATA_A.h"
#include "main/items/mdlRuleCommon.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Makes the folders first, since QFile::open does not, and replaces the content of an existing
// file. The check is an EXPECT because an ASSERT returns without a value and would not compile in
// a function that returns a QString.
QString write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}
}  // namespace

TEST_F(GeoTest, AddingABoringWritesItsRowsNodesAndListRow) {
    // The comment node is put in beforehand so that the test can tell an insertion before it from
    // a plain append.
    TreeView tree;
    tree.AddNode(nullptr, TreeView::tvwLast, "boring_data", "ボーリング柱状図");
    tree.AddNode("boring_data", TreeView::tvwChild, "boring_data_comment", "コメント");
    ListView list;
    mdlRuleBoring::FillDocumentList(&list);
    EXPECT_EQ(mdlRuleBoring::AddNewItem(&tree, &list, QString()), 1);
    EXPECT_EQ(Rows("SELECT boringid, boringNo, Boringname, boringFile, vno FROM tBORING"),
              QStringList{"1|1|新しいボーリング1|BED0001.XML|1"});
    // Just the end of the software text is compared; what stands before it is left open.
    EXPECT_TRUE(Rows("SELECT boringSoft FROM tBORING").value(0).endsWith(" 2.0"));
    EXPECT_EQ(Rows("SELECT dataid, boringNo, Boringname, vno FROM tBORING_DATA_A"),
              QStringList{"1|1|新しいボーリング1|1"});
    EXPECT_EQ(Rows("SELECT dataid, komokuname, vno FROM tBORING_DATA_V2_NAME ORDER BY vno"),
              (QStringList{"1|投入前|1", "1|投入直後|2"}));
    // The boring node comes before the comment node, with its 3 + 48 children; the new row is selected.
    EXPECT_EQ(tree.Node("boring_data")->ChildAt(0)->Key(), "dirboring1");
    EXPECT_EQ(tree.Node("boring_data")->ChildAt(1)->Key(), "boring_data_comment");
    EXPECT_EQ(tree.Node("coreinfo1")->Children(), 48);
    EXPECT_EQ(tree.Node("core_z1")->Text(), "フリー情報 <Z>");
    ASSERT_NE(list.SelectedItem(), nullptr);
    EXPECT_EQ(list.SelectedItem()->Key(), "docboring1");
    // The number is right-aligned to four characters, three spaces and "1" here, which makes text
    // order the same as number order up to 9999.
    EXPECT_EQ(list.SelectedItem()->SubItem(QStringLiteral("boringNo")), "   1");

    // Without a list the new boring node is selected.
    EXPECT_EQ(mdlRuleBoring::AddNewItem(&tree, nullptr, "二本目"), 2);
    ASSERT_NE(tree.SelectedItem(), nullptr);
    EXPECT_EQ(tree.SelectedItem()->Key(), "dirboring2");
    EXPECT_EQ(tree.Node("boring_data")->ChildAt(1)->Text(), "二本目");
}

// Starts next to the limit instead of adding thousands of borings: with 9998 in the table, the
// next add returns 9999 and the one after it returns 0.
TEST_F(GeoTest, TheTenThousandthBoringIsRefused) {
    ASSERT_TRUE(
        Exec("INSERT INTO tBORING (boringid, boringNo, Boringname, vno, flags1) VALUES (9998, '9998', 'x', 9998, 0)"));
    EXPECT_EQ(mdlRuleBoring::AddNewItem(nullptr, nullptr, QString()), 9999);
    EXPECT_EQ(Rows("SELECT boringFile FROM tBORING WHERE boringid=9999"), QStringList{"BED9999.XML"});
    EXPECT_EQ(mdlRuleBoring::AddNewItem(nullptr, nullptr, QString()), 0);
    EXPECT_EQ(DvTest::ShownMessages().last(), "要領(案)の制限上、ボーリングは 9999 個までしか追加できません。");
    // The two items are the inserted 9998 and the added 9999. The two name rows below belong to
    // 9999 alone, because the direct INSERT made none for 9998. So the refused add left nothing
    // behind in either table.
    EXPECT_EQ(mdlRuleBoring::GetItemCount(), 2);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM tBORING_DATA_V2_NAME"), QStringList{"2"});
    QString name;
    // The id is padded with zeros to four digits, and of a longer id the last four remain: 10
    // gives 0010 and 12345 gives 2345. Ids above 9999 could therefore share a name with a lower
    // one, which is why adding stops there.
    for (const auto& [id, expected] : {std::pair{1, "BED0001.XML"}, {10, "BED0010.XML"}, {12345, "BED2345.XML"}}) {
        EXPECT_TRUE(mdlRuleBoring::MakeBoringFileName(name, id));
        EXPECT_EQ(name, expected);
    }
}

// Follows one boring through filling, saving and editing. The later steps use the grid and rows
// left by the earlier ones, so their order matters.
TEST_F(GeoTest, BoringGridShowsAndSavesItsRows) {
    ASSERT_EQ(mdlRuleBoring::AddNewItem(nullptr, nullptr, "B1"), 1);
    // Angles are stored as one packed text of three digits for degrees, two for minutes and two
    // for seconds with decimals: 1394530.1200 is 139 degrees, 45 minutes, 30.1200 seconds. The
    // latitude's leading zero keeps the degrees at three digits and is shown too, as 035.
    ASSERT_TRUE(Exec(
        "UPDATE tBORING SET Longitude='1394530.1200', Latitude='0353000.0000', Altitude='12.50' WHERE boringid=1"));
    // The comments go in with vno 2 before vno 1, so the expected "a" before "b" shows that the
    // grid orders them by vno and not by insertion.
    ASSERT_TRUE(Exec(
        "INSERT INTO tBORING_BRGCOMMENTS (Boringid, Comments, vno, flags1) VALUES (1, 'b', 2, 0), (1, 'a', 1, 0)"));
    mdlRuleBoring::FillDetailGrid(grid.get(), 1);
    ASSERT_EQ(grid->Rows(), 15);
    const QStringList values = Values();
    EXPECT_EQ(values.at(2), "139 度 45 分 30.1200 秒");
    EXPECT_EQ(values.at(3), "035 度 30 分 00.0000 秒");
    EXPECT_EQ(values.at(4), "");
    EXPECT_EQ(values.at(5), "12.50 m");
    // Row 6 is the length, which has no value yet; an empty value is shown without its unit.
    EXPECT_EQ(values.at(6), "");
    EXPECT_EQ(values.at(14), "a\r\nb");
    EXPECT_EQ(grid->CellData(4, 1), "1864");

    // SaveDetailCell takes the typed text in value and hands back the text to show in the same
    // variable, while the table gets the bare form: "3.5" comes back as "3.5 m", but Length stores
    // "3.5".
    struct Save {
        int row;
        QString in;
        QString shown;
        QString field;
        QString stored;
    };
    // The entries run in order on the same boring, so each empty one clears a value that an
    // earlier entry saved. The short input "1393" is read from the left: 139 degrees, the
    // remaining 3 as 03 minutes, and zero seconds, stored as 1390300.0000.
    const Save saves[] = {
        {0, "新名", "新名", "BoringName", "新名"},
        {2, "1394530.1234", "139 度 45 分 30.1234 秒", "Longitude", "1394530.1234"},
        {3, "1393", "139 度 03 分 00.0000 秒", "Latitude", "1390300.0000"},
        {2, "", "", "Longitude", ""},
        {6, "3.5", "3.5 m", "Length", "3.5"},
        {6, "", "", "Length", ""},
    };
    for (const Save& s : saves) {
        QString value = s.in;
        bool failed = false;
        mdlRuleBoring::SaveDetailCell(grid.get(), 1, s.row, value, failed);
        EXPECT_FALSE(failed) << s.row;
        EXPECT_EQ(value, s.shown) << s.row;
        EXPECT_EQ(Rows("SELECT " + s.field + " FROM tBORING WHERE boringid=1"), QStringList{s.stored}) << s.row;
    }
    // One cell stands for several rows: the text is split at line breaks, blank lines are dropped,
    // and the rest is numbered from 1. The result holds just x and y, so the former a and b are
    // replaced, not added to.
    QString comment = "x\r\n\r\ny";
    bool failed = false;
    mdlRuleBoring::SaveDetailCell(grid.get(), 1, 14, comment, failed);
    EXPECT_EQ(comment, "x\r\ny");
    EXPECT_EQ(Rows("SELECT Comments, vno FROM tBORING_BRGCOMMENTS ORDER BY vno"), (QStringList{"x|1", "y|2"}));
    // A save on a number without a row adds the row.
    QString name = "孤立";
    mdlRuleBoring::SaveDetailCell(grid.get(), 7, 0, name, failed);
    EXPECT_EQ(Rows("SELECT Boringname FROM tBORING WHERE boringid=7"), QStringList{"孤立"});
    // A new software name joins word list 22 and is offered at the next edit.
    mdlRuleBoring::LoadComboLists();
    // The word lists were loaded before this save and the test does not load them again, so the
    // new name has to be picked up without another call of LoadComboLists.
    QString soft = "柱状図ソフト 9";
    mdlRuleBoring::SaveDetailCell(grid.get(), 1, 11, soft, failed);
    grid->Select(11, 2);
    mdlRuleBoring::PrepareCellEdit(grid.get());
    EXPECT_TRUE(grid->ComboList().contains("|柱状図ソフト 9")) << grid->ComboList().toStdString();
    // PrepareCellEdit works on the selected cell, hence the Select before each call. Row 0 comes
    // after row 7 on purpose: it has no choices, and the list left by row 7 must be gone.
    grid->Select(7, 2);
    mdlRuleBoring::PrepareCellEdit(grid.get());
    EXPECT_EQ(grid->ComboList(), "|土質|岩盤|地すべり|その他");
    grid->Select(0, 2);
    mdlRuleBoring::PrepareCellEdit(grid.get());
    EXPECT_EQ(grid->ComboList(), "");

    // An id without a row empties a grid that was filled before.
    mdlRuleBoring::FillDetailGrid(grid.get(), 99);
    EXPECT_EQ(grid->Rows(), 0);
}

// The steps form a chain on one boring: the file registered first as LOG-1.PDF is then offered to
// itself, replaced, and finally removed. Rows 8, 10 and 12 of the grid are the file cells used
// here.
TEST_F(GeoTest, BoringFilesAreRegisteredReplacedAndRemoved) {
    ASSERT_EQ(mdlRuleBoring::AddNewItem(nullptr, nullptr, "B1"), 1);
    mdlRuleBoring::FillDetailGrid(grid.get(), 1);
    const QString logFolder = mdlDBAccess::GetBoringLogFolder();
    const QString source = write(DvTest::TempDir() + "/in/LOG.PDF", "new log");
    // A time three days back cannot be mistaken for the moment of copying, so the later comparison
    // proves that the copy keeps the source's modification time.
    const QDateTime stamp = QDateTime::currentDateTime().addDays(-3);
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // setFileTime needs an open file, which is why the source is opened again here.
        f.setFileTime(stamp, QFileDevice::FileModificationTime);
    }
    // Each refusal has one wrong argument: row 9 takes no file, tnREPORT is not the boring type,
    // and boring 5 does not exist. The same source goes through below with row 10 and boring 1.
    EXPECT_FALSE(mdlRuleBoring::RegisterItemFile(tnBORING, 1, source, 9, nullptr, grid.get()));
    EXPECT_FALSE(mdlRuleBoring::RegisterItemFile(tnREPORT, 1, source, 10, nullptr, grid.get()));
    EXPECT_FALSE(mdlRuleBoring::RegisterItemFile(tnBORING, 5, source, 10, nullptr, grid.get()));

    // A name taken in the folder by another file gets the first free numbered name.
    write(logFolder + "/LOG.PDF", "someone else's");
    ASSERT_TRUE(mdlRuleBoring::RegisterItemFile(tnBORING, 1, source, 10, nullptr, grid.get()));
    EXPECT_EQ(Rows("SELECT PillarFile FROM tBORING"), QStringList{"LOG-1.PDF"});
    EXPECT_EQ(grid->TextMatrix(10, 2), "LOG-1.PDF");
    EXPECT_EQ(QFileInfo(logFolder + "/LOG-1.PDF").lastModified().toSecsSinceEpoch(), stamp.toSecsSinceEpoch());
    // Names that begin with a dot are hidden on Unix, so without QDir::Hidden a leftover working
    // file would go unnoticed.
    EXPECT_TRUE(QDir(logFolder).entryList({".~tm*"}, QDir::Files | QDir::Hidden).isEmpty());

    // The registered file itself is refused.
    EXPECT_FALSE(mdlRuleBoring::RegisterItemFile(tnBORING, 1, logFolder + "/LOG-1.PDF", 10, nullptr, grid.get()));
    EXPECT_EQ(DvTest::ShownMessages().last(),
              "追加元ファイルに現在のファイルが指定されたため、ファイルの登録はおこなわれませんでした。");

    // A replacement: Cancel keeps all; OK puts the new file in place and trashes the old one after the commit.
    ASSERT_TRUE(Exec("UPDATE tBORING SET PillarSoft='keep'"));
    // The new file bears the name already registered, but comes from another folder. It must take
    // over that name instead of getting the next free number, as it did when the name belonged to
    // a stranger's file.
    const QString other = write(DvTest::TempDir() + "/in2/LOG-1.PDF", "replacement");
    // Answers are queued before the call because the box is shown, and answered, inside it.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbCancel});
    EXPECT_FALSE(mdlRuleBoring::RegisterItemFile(tnBORING, 1, other, 10, nullptr, grid.get()));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbOK});
    ASSERT_TRUE(mdlRuleBoring::RegisterItemFile(tnBORING, 1, other, 10, nullptr, grid.get()));
    EXPECT_EQ(
        DvTest::ShownMessages().last(),
        "選択された '電子柱状図' にはファイル 'LOG-1.PDF' が既に存在しています。\r\nこのファイルを置き換えますか?\r\n"
        "(置き換えられるファイルはごみ箱へ移動します。)");
    // A software name that is already there survives the replacement.
    EXPECT_EQ(Rows("SELECT PillarFile, PillarSoft FROM tBORING"), QStringList{"LOG-1.PDF|keep"});
    QFile replaced(logFolder + "/LOG-1.PDF");
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_EQ(replaced.readAll(), "replacement");
    // The whole folder is compared, hidden files included: no working file and no further numbered
    // copy may remain, and the unrelated LOG.PDF must still be there.
    EXPECT_EQ(QDir(logFolder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"LOG-1.PDF", "LOG.PDF"}));

    // The exchange data row writes no software name.
    ASSERT_TRUE(mdlRuleBoring::RegisterItemFile(tnBORING, 1, source, 8, nullptr, grid.get()));
    EXPECT_TRUE(QFile::exists(mdlDBAccess::GetBoringDataFolder() + "/LOG.PDF"));
    EXPECT_EQ(Rows("SELECT boringFile, boringSoft FROM tBORING").value(0).section('|', 0, 0), "LOG.PDF");

    // Emptying the log cell asks; No keeps file and field, Yes trashes the file and empties both.
    QString empty;
    bool failed = false;
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    mdlRuleBoring::SaveDetailCell(grid.get(), 1, 10, empty, failed);
    // Answering No counts as a failed save, so the caller can tell that the entry was not taken.
    EXPECT_TRUE(failed);
    EXPECT_TRUE(QFile::exists(logFolder + "/LOG-1.PDF"));
    EXPECT_EQ(
        DvTest::ShownMessages().last(),
        "選択された電子柱状図ファイル 'LOG-1.PDF' を削除しますか?\r\n\r\n(削除したファイルはごみ箱へ移動します。)");
    // The flag is still true from the refused call and is reset, as a caller would start a new
    // edit with it false.
    failed = false;
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    mdlRuleBoring::SaveDetailCell(grid.get(), 1, 10, empty, failed);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(QFile::exists(logFolder + "/LOG-1.PDF"));
    EXPECT_EQ(Rows("SELECT PillarFile FROM tBORING"), QStringList{""});
    // A stored name that leaves its folder names no file: the field is emptied without a question.
    ASSERT_TRUE(Exec("UPDATE tBORING SET PillarSFile='../../design.dt'"));
    // No answer is queued for this save; the unchanged number of messages shows that no box
    // appeared.
    const int shown = static_cast<int>(DvTest::ShownMessages().size());
    mdlRuleBoring::SaveDetailCell(grid.get(), 1, 12, empty, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(DvTest::ShownMessages().size(), shown);
    EXPECT_EQ(Rows("SELECT PillarSFile FROM tBORING"), QStringList{""});
}

// The title's ボーリング連番 follows the boring's own number, which names the boring's exchange file
// in BORING.XML: another number typed there is refused, the box saying which it must be, and the title
// keeps its own; the same number written otherwise ("０２") is stored as the boring's. A title of no
// boring takes what is typed. (Before, any number was taken, and the export wrote the boring's file
// under a name BORING.XML does not give.)
TEST_F(GeoTest, TitleSerialFollowsTheBoringsOwnNumber) {
    // Two borings are added so that the title under test has number 2, which a mix-up with the
    // first boring would not give.
    ASSERT_EQ(mdlRuleBoring::AddNewItem(nullptr, nullptr, "B1"), 1);
    ASSERT_EQ(mdlRuleBoring::AddNewItem(nullptr, nullptr, "B2"), 2);
    mdlRuleBoringDATA_A::FillDetailGrid(grid.get(), 2);
    const int shown = static_cast<int>(DvTest::ShownMessages().size());
    QString value = "1234";
    bool failed = false;
    mdlRuleBoringDATA_A::SaveDetailCell(grid.get(), 2, 6, value, failed);
    EXPECT_TRUE(failed);
    ASSERT_EQ(DvTest::ShownMessages().size(), shown + 1);
    EXPECT_TRUE(DvTest::ShownMessages().last().contains("このボーリングのボーリング連番 2 と同じでなければなりません"))
        << qPrintable(DvTest::ShownMessages().last());
    EXPECT_EQ(Rows("SELECT boringNo FROM tBORING_DATA_A WHERE dataid=2"), QStringList{"2"});

    // Full-width digits become plain ones and the leading zero goes, so the text equals the
    // boring's number and comes back as "2".
    value = "０２";
    failed = false;
    mdlRuleBoringDATA_A::SaveDetailCell(grid.get(), 2, 6, value, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(value, "2");
    EXPECT_EQ(Rows("SELECT boringNo FROM tBORING_DATA_A WHERE dataid=2"), QStringList{"2"});

    // There is no boring 5, so there is no number to agree with. The message count at the end is
    // still one above the start, which is the box of the first refusal.
    value = "9";
    mdlRuleBoringDATA_A::SaveDetailCell(grid.get(), 5, 6, value, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(Rows("SELECT boringNo FROM tBORING_DATA_A WHERE dataid=5"), QStringList{"9"});
    EXPECT_EQ(DvTest::ShownMessages().size(), shown + 1);
}

TEST_F(GeoTest, TitleGridShowsSplitsAndSavesItsRows) {
    ASSERT_EQ(mdlRuleBoring::AddNewItem(nullptr, nullptr, "B1"), 1);
    mdlRuleBoringDATA_A::FillDetailGrid(grid.get(), 1);
    ASSERT_EQ(grid->Rows(), 54);
    QStringList values = Values();
    EXPECT_EQ(values.at(4), "B1");
    EXPECT_EQ(values.at(6), "1");
    // Of the 54 rows, the name and the number are filled from the new boring, which leaves 52
    // empty. Qt treats a null and an empty QString as equal, so both kinds are counted.
    EXPECT_EQ(values.count(QString()), 52);
    EXPECT_EQ(grid->TextMatrix(0, 0), "\u3000");
    EXPECT_EQ(grid->CellData(53, 1), "2254");

    struct Save {
        int row;
        QString in;
        QString shown;
        QString fields;
        QString stored;
    };
    // Here an angle is split over three fields, unlike the packed text in tBORING: 1394530.12 is
    // stored as 139, 45 and 30.1200. The code in row 19 is cut into 4, 2 and 2 digits, so the last
    // 2 of 5339452 becomes 02. A typed unit is removed before storing and a missing one is added
    // for display; a unit alone counts as empty.
    const Save saves[] = {
        {7, "1394530.12", "139 度 45 分 30.1200 秒", "Longitude1, Longitude2, Longitude3", "139|45|30.1200"},
        {8, "354530.5", "35 度 45 分 30.5000 秒", "Latitude1, Latitude2, Latitude3", "35|45|30.5000"},
        {8, "", "", "Latitude1, Latitude2, Latitude3", "||"},
        {19, "5339452", "53394502", "Code1, Code2, Code3", "5339|45|02"},
        {30, "12.50 m", "12.50 m", "Altitude", "12.50"},
        {30, "12.50", "12.50 m", "Altitude", "12.50"},
        {33, "45", "45 度", "TunnelAnger", "45"},
        {31, "m", "", "TunnelLen", ""},
        {1, "調査", "調査", "INVName", "調査"},
    };
    for (const Save& s : saves) {
        QString value = s.in;
        bool failed = false;
        mdlRuleBoringDATA_A::SaveDetailCell(grid.get(), 1, s.row, value, failed);
        EXPECT_FALSE(failed) << s.row;
        EXPECT_EQ(value, s.shown) << s.row;
        EXPECT_EQ(Rows("SELECT " + s.fields + " FROM tBORING_DATA_A WHERE dataid=1"), QStringList{s.stored}) << s.row;
    }
    // Filling again from the table shows that the separate fields are joined back into the same
    // texts that the saves returned.
    mdlRuleBoringDATA_A::FillDetailGrid(grid.get(), 1);
    values = Values();
    EXPECT_EQ(values.at(7), "139 度 45 分 30.1200 秒");
    EXPECT_EQ(values.at(19), "53394502");
    EXPECT_EQ(values.at(33), "45 度");

    // A new company name joins word list 24 and is offered at once; the list is not doubled.
    for (int i = 0; i < 2; ++i) {
        QString company = "地質調査株式会社";
        bool failed = false;
        mdlRuleBoringDATA_A::SaveDetailCell(grid.get(), 1, 24, company, failed);
    }
    grid->Select(24, 2);
    mdlRuleBoringDATA_A::PrepareCellEdit(grid.get());
    EXPECT_EQ(grid->ComboList().count("|地質調査株式会社"), 1) << grid->ComboList().toStdString();
    // A title record missing so far is made by the first save.
    QString name = "後から";
    bool failed = false;
    mdlRuleBoringDATA_A::SaveDetailCell(grid.get(), 5, 4, name, failed);
    EXPECT_EQ(Rows("SELECT boringName FROM tBORING_DATA_A WHERE dataid=5"), QStringList{"後から"});

    struct Row {
        int row;
        QString list;
        bool code;
        int kind;
    };
    // Each entry gives the grid row, its expected choice list, whether the row takes a code, and
    // the code kind, which is -1 for a row without one.
    const Row rows[] = {{0, "", false, -1},    {24, "|地質調査株式会社", false, -1},
                        {32, "", true, 5},     {2, "", true, 0},
                        {7, "...", false, -1}, {53, "", true, 13}};
    for (const Row& r : rows) {
        grid->Select(r.row, 2);
        mdlRuleBoringDATA_A::PrepareCellEdit(grid.get());
        // Row 24 is not compared as a whole, since its list may hold more words than the one saved
        // here; the count above covers it.
        if (r.row != 24) {
            EXPECT_EQ(grid->ComboList(), r.list) << r.row;
        }
        // No row expects 99, so the check below also shows that GetRowCodeKind sets kind when it
        // returns false.
        qint32 kind = 99;
        EXPECT_EQ(mdlRuleBoringDATA_A::GetRowCodeKind(r.row, kind), r.code) << r.row;
        EXPECT_EQ(kind, r.kind) << r.row;
    }
    // An empty value stays empty instead of becoming a lone unit.
    EXPECT_EQ(mdlRuleBoringDATA_A::JoinValueUnit("", "m"), "");
    QString text = "12.5", value;
    // The first argument is rewritten as well as read: "12.5" gains its missing unit.
    mdlRuleBoringDATA_A::SplitValueUnit(text, "m", value);
    EXPECT_EQ(text, "12.5 m");
}
