// The pop-up editors: the main window's split and join for every edit kind as one table, and the
// editors' own normalisation from typed boxes to the parts of their Click.
#include "tests/items/ItemsTestEnv.h"

#include "main/items/InputPopup.h"
#include "main/items/PopupEditors.h"
#include "main/items/frmDrawFileName.h"
#include "main/items/frmInputDecimal.h"
#include "main/items/frmSelectDrawing.h"
#include "main/items/PopupCells.h"

#include <QDate>
#include <QLineEdit>

using namespace DvD20::PopupCells;

namespace {
// Writes the inputs as name=value in the order they are held, so a comparison with the text checks
// the order as well as the values.
QString inputsText(const Inputs& inputs) {
    QStringList out;
    for (const auto& [name, value] : inputs)
        out << name + QLatin1Char('=') + value;
    return out.join(QLatin1Char(' '));
}
}  // namespace

// Splitting and joining are checked separately. The parts of a row need not come from its cell:
// "123 + 45" is split into 123 and 45, while the same row joins 12 and 3 to 012003.
TEST_F(ItemsTest, PopupSplitAndJoinForEveryKind) {
    struct Case {
        // Unsigned because these literals have the top bit set and do not fit a qint32. The loop
        // casts them to the signed type the functions take.
        quint32 kind;
        const char* cell;
        const char* inputs;
        QStringList parts;
        const char* joined;
    };
    // Joining fills short parts with zeros on the left, for the decimals of seconds too: 35, 1, 2
    // and 5 give 350102.0005. Whoever supplies the parts must fill decimals on the right
    // beforehand, as 2000 for .2 in the 0x80001015 row. Rows with only blank parts join to an
    // empty text, not to zeros. A full-width plus sign or colon splits a cell like its ASCII form,
    // and "12 m" without a decimal point leaves both number boxes empty.
    const Case cases[] = {
        {0x80000002, "0012 + 345", "Palam1Len=4 Palam2Len=3 Palam1=0012 Palam2=345", {"0012", "005"}, "0012005"},
        {0x80000002, "0012＋345", "Palam1Len=4 Palam2Len=3 Palam1=0012 Palam2=345", {"", ""}, ""},
        {0x80000003, "123 + 45", "Palam1Len=3 Palam2Len=3 Palam1=123 Palam2=45", {"12", "3"}, "012003"},
        {0x80000004,
         "135 度 30 分 45 秒",
         "DegreesLen=3 Degrees=135 Minutes=30 Seconds=45",
         {"135", "30", "45"},
         "1353045"},
        {0x8000000C,
         "-5 度 30 分 0 秒",
         "DegreesLen=4 Degrees=5 Minutes=30 Seconds=0",
         {"-005", "30", "00"},
         "-0053000"},
        {0x80001001, "12.5 m", "Palam1Len=4 Palam2Len=2 Unit=m Sign=0 Palam1=12 Palam2=5", {"12", "50"}, "12.50"},
        {0x80001001, "12 m", "Palam1Len=4 Palam2Len=2 Unit=m Sign=0 Palam1= Palam2=", {"", ""}, ""},
        {0x80001004, "1.25 mm", "Palam1Len=3 Palam2Len=3 Unit=mm Sign=0 Palam1=1 Palam2=25", {"1", "250"}, "1.250"},
        {0x80001007, "2.5 g/cm3", "Palam1Len=1 Palam2Len=3 Unit=g/cm3 Sign=0 Palam1=2 Palam2=5", {"2", "500"}, "2.500"},
        {0x8000100C, "0.12345", "Palam1Len=1 Palam2Len=3 Unit= Sign=0 Palam1=0 Palam2=123", {"0", "123"}, "0.123"},
        {0x8000100E, "-5.25 %", "Palam1Len=2 Palam2Len=3 Unit=% Sign=1 Palam1=-5 Palam2=25", {"-5", "250"}, "-5.250"},
        {0x8000100F, " -1 ", "Palam1= Palam2= NP=1 Palam1Len=4 Palam2Len=1 Unit=%", {"-1", ""}, "-1"},
        {0x80001010, "12.5", "Palam1=12 Palam2=5 NP=0 Palam1Len=4 Palam2Len=1 Unit=", {"12", "5"}, "12.5"},
        {0x80001011, "120 cm2/d", "PalamLen=5 Palam=120 Unit=cm2/d", {"120"}, "120"},
        {0x80001013, "7 ％", "PalamLen=2 Palam=7 Unit=％", {"7"}, "7"},
        {0x80001014, "BRG0001A", "", {"0007"}, "0007"},
        {0x80001015,
         "135 度 49 分 58.2 秒",
         "DegreesLen=3 Degrees=135 Minutes=49 Seconds=58 SecondsDec=2",
         {"135", "49", "58", "2000"},
         "1354958.2000"},
        {0x80001016,
         "35 度 1 分 2.5 秒",
         "DegreesLen=2 Degrees=35 Minutes=1 Seconds=2 SecondsDec=5",
         {"35", "1", "2", "5"},
         "350102.0005"},
        // A cell holding the stored digits is read by position: degrees, minutes and seconds.
        {0x80000004, "0363015", "DegreesLen=3 Degrees=036 Minutes=30 Seconds=15", {"036", "30", "15"}, "0363015"},
        {0x8000000C, "-0053000", "DegreesLen=4 Degrees=-005 Minutes=30 Seconds=00", {"-005", "30", "00"}, "-0053000"},
        {0x80001015,
         "1354958.2000",
         "DegreesLen=3 Degrees=135 Minutes=49 Seconds=58 SecondsDec=2000",
         {"135", "49", "58", "2000"},
         "1354958.2000"},
        {0x80001016,
         "0353015.5",
         "DegreesLen=2 Degrees=35 Minutes=30 Seconds=15 SecondsDec=5",
         {"35", "30", "15", "5"},
         "353015.0005"},
        {0x80001017, "9：5", "Palam1Len=2 Palam2Len=2 Palam1=9 Palam2=5", {"9", "5"}, "09:05"},
        {0x80001017, "", "Palam1Len=2 Palam2Len=2 Palam1= Palam2=", {"", ""}, ""},
        {0x80000001, "2004/06/01", "Value=2004-06-01", {"2004-06-01"}, "2004-06-01"},
    };
    for (const Case& c : cases) {
        const qint32 kind = static_cast<qint32>(c.kind);
        EXPECT_EQ(inputsText(PrepareInputs(kind, QString::fromUtf8(c.cell))), QString::fromUtf8(c.inputs))
            << std::hex << c.kind << " " << c.cell;
        EXPECT_EQ(JoinParts(kind, c.parts), QString::fromUtf8(c.joined)) << std::hex << c.kind;
    }
    // Text that cannot be read as a date starts the editor on today's date, so the expected value
    // has to be worked out at run time.
    EXPECT_EQ(inputsText(PrepareInputs(static_cast<qint32>(0x80000001), QStringLiteral("no date"))),
              QStringLiteral("Value=") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // This kind also takes an extension and a number from the caller. They are passed on as inputs
    // beside the file name and are not read out of it.
    EXPECT_EQ(inputsText(PrepareInputs(static_cast<qint32>(0x80000005), QStringLiteral("D1PL0011.P21"),
                                       QStringLiteral("DWG"), QStringLiteral("12"))),
              QStringLiteral("FileExt=DWG Number=12 FileName=D1PL0011.P21 FolderType=0"));
    // A kind can be valid in a grid and still have no pop-up editor: 0x80000006 is the kind on the
    // report grid's file name row. A small plain number such as 1 has none either.
    EXPECT_EQ(SettingsFor(static_cast<qint32>(0x80000006)).editor, Editor::None);
    EXPECT_EQ(SettingsFor(1).editor, Editor::None);
}

TEST_F(ItemsTest, PopupEditorsNormaliseTheirBoxes) {
    struct Case {
        quint32 kind;
        const char* cell;
        // Box name and text, entered in this order after the cell's own inputs are in place.
        QList<QPair<QString, QString>> typed;
        QStringList parts;
    };
    // Whole parts and decimals are filled on different sides. For 0x80001001 a lone 5 in the
    // decimals gives 0 and 50, while for 0x80000002 a 12 and a 5 become 0012 and 005. In
    // 0x80000004 the sign is dropped, so -5 gives 005, and the untouched minutes and seconds stay
    // blank. 0x8000000C has a fourth place for the sign and keeps it as -005. Setting NP replaces
    // the 12.5 from the cell with -1 and a blank part.
    const Case cases[] = {
        {0x80001001, "", {{"Palam1", "12"}}, {"12", "00"}},
        {0x80001001, "", {{"Palam2", "5"}}, {"0", "50"}},
        {0x80001001, "", {{"Palam1", "0012"}}, {"12", "00"}},
        {0x80001001, "", {{"Palam1", "1x2"}}, {"12", "00"}},  // the filter drops x
        {0x8000100E, "", {{"Palam1", "-5"}, {"Palam2", "25"}}, {"-5", "250"}},
        {0x8000100E, "", {{"Palam1", "-5-"}}, {"-5", "000"}},  // a second "-" is refused
        {0x80001013, "", {{"Palam", "07"}}, {"7"}},
        {0x80001017, "", {{"Palam1", "9"}, {"Palam2", "5"}}, {"9", "05"}},
        {0x80001017, "", {{"Palam1", "25"}, {"Palam2", "99"}}, {"25", "99"}},
        {0x80000002, "", {{"Palam1", "12"}, {"Palam2", "5"}}, {"0012", "005"}},
        {0x8000000C, "", {{"Degrees", "-5"}, {"Minutes", "30"}, {"Seconds", "0"}}, {"-005", "30", "00"}},
        {0x80000004, "", {{"Degrees", "-5"}}, {"005", "", ""}},
        {0x80001015,
         "",
         {{"Degrees", "135"}, {"Minutes", "49"}, {"Seconds", "58"}, {"SecondsDec", "2"}},
         {"135", "49", "58", "2000"}},
        {0x8000100F, "12.5", {{"NP", "1"}}, {"-1", ""}},
        {0x80001014, "", {{"Palam", "7777"}}, {"7777"}},
    };
    for (const Case& c : cases) {
        const qint32 kind = static_cast<qint32>(c.kind);
        // Created without a parent, so the unique_ptr is the sole owner and each case starts with
        // a fresh editor.
        std::unique_ptr<QWidget> editor(PopupEditors::Create(SettingsFor(kind).editor, nullptr));
        auto* popup = qobject_cast<InputPopup*>(editor.get());
        // Must stop the test here, since the pointer is used on the next lines.
        ASSERT_NE(popup, nullptr);
        // Has to come before the typing: it brings the cell's values and the box lengths, such as
        // Palam2Len=2, which makes a typed 5 into 50.
        PopupEditors::Apply(popup, PrepareInputs(kind, QString::fromUtf8(c.cell)));
        for (const auto& [name, value] : c.typed) {
            // NP is set directly as an input. The other names are boxes, and pasting sends the
            // text through the box's own filter.
            if (name == QLatin1String("NP"))
                popup->SetInput(name, value);
            else
                popup->PasteInto(popup->BoxOf(name), value);
        }
        QList<QStringList> clicks;
        // Connected after the boxes are filled, so the list holds only what pressing OK sends. The
        // count below requires exactly one Click.
        QObject::connect(popup, &InputPopup::Click, [&clicks](const QStringList& parts) { clicks << parts; });
        popup->PressOK();
        ASSERT_EQ(clicks.size(), 1);
        EXPECT_EQ(clicks.first(), c.parts) << std::hex << c.kind;
    }
}

// The name is built from fixed places: life cycle, one digit, two letters of type, three digits of
// number and one of revision, then the extension if there is one.
TEST_F(ItemsTest, DrawFileNameComposesTheDeliveryName) {
    frmDrawFileName editor;
    editor.SetFileExt(QStringLiteral("DWG"));
    editor.SetNumber(QStringLiteral("12"));
    editor.SetFileName(QStringLiteral("D1PL0011.P21"));
    // The number 12 replaces 001 as 012, the final 1 is kept from the old name, and DWG replaces
    // P21.
    EXPECT_EQ(editor.ComposeFileName(), QStringLiteral("D1PL0121.DWG"));
    // Neither setting a name nor composing one has filled FileName at this point.
    EXPECT_EQ(editor.FileName(), QString());
    editor.SetFileExt(QString());
    editor.SetNumber(QStringLiteral("3"));
    editor.SetFileName(QString());
    // With no name to start from, D, 1 and 0 are the defaults, and two spaces hold the place of
    // the missing type. Without an extension no dot is added.
    EXPECT_EQ(editor.ComposeFileName(), QStringLiteral("D1  0030"));
    editor.PasteInto(QStringLiteral("cboLifeCycle"), QStringLiteral("q"));
    // A letter that is not accepted leaves the box empty; the default does not come back.
    EXPECT_EQ(editor.Input(QStringLiteral("cboLifeCycle")), QString());
    editor.PasteInto(QStringLiteral("cboLifeCycle"), QStringLiteral("c"));
    editor.PasteInto(QStringLiteral("cboRevision"), QStringLiteral("xy"));
    editor.PasteInto(QStringLiteral("cboType"), QStringLiteral("pl"));
    editor.SetNumber(QStringLiteral("1234"));
    QStringList clicks;
    QObject::connect(&editor, &frmDrawFileName::Click, [&clicks](const QString& name) { clicks << name; });
    editor.PressOK();
    // Letters are raised to capitals, "xy" is cut to its first letter, and 1234 keeps its last
    // three digits: C, 1, PL, 234, X.
    EXPECT_EQ(clicks, QStringList{QStringLiteral("C1PL234X")});
    EXPECT_EQ(frmDrawFileName::DrawingTypes().size(), 68);
}

// The codes do not differ by a fixed offset: 3 gives 5, but 5 gives 6. Code 4 gives 0.
TEST_F(ItemsTest, SelectDrawingMapsTheStandardCode) {
    EXPECT_EQ(frmSelectDrawing::CatalogueCode(5), 6);
    EXPECT_EQ(frmSelectDrawing::CatalogueCode(6), 7);
    EXPECT_EQ(frmSelectDrawing::CatalogueCode(3), 5);
    EXPECT_EQ(frmSelectDrawing::CatalogueCode(4), 0);
}

// An angle typed into a cell is read as its pop-up reads it; what it gives joins to the pop-up's value.
TEST_F(ItemsTest, TypedAnglesReadAsTheirPopups) {
    struct Case {
        quint32 kind;
        const char* typed;
        const char* value;  // nullptr: refused
    };
    // Here the decimals of seconds are filled on the right: "139 45 30.5" gives 139, 45, 30 and
    // 5000. Digits without separators are cut by position, so their count must fit the kind.
    // Missing seconds count as 00, full-width digits and minus read like the ASCII ones, and an
    // empty text is accepted and stays empty, unlike the refused cases.
    const Case cases[] = {
        {0x80001015u, "139 45 30.5", "1394530.5000"},
        {0x80001015u, "139 度 45 分 30.5000 秒", "1394530.5000"},
        {0x80001015u, "1394530", "1394530.0000"},
        {0x80001015u, "", ""},
        {0x80001016u, "35 7 8.25", "350708.2500"},
        {0x80001016u, "350708.25", "350708.2500"},
        {0x80001016u, "0350708.25", nullptr},  // a latitude has two degree digits
        {0x80001016u, "135 7 8", nullptr},
        {0x80000004u, "139 45 30", "1394530"},
        {0x80000004u, "139 45", "1394500"},
        {0x80000004u, "139 45 30.5", nullptr},  // whole seconds only
        {0x80000004u, "-35 30 15", nullptr},    // no room for a sign
        {0x8000000Cu, "-35 30 15", "-0353015"},
        {0x8000000Cu, "－０３５３０１５", "-0353015"},
        {0x80001015u, "a b c", nullptr},
        {0x80001015u, "1 2 3 4", nullptr},
    };
    for (const Case& c : cases) {
        // Adds the typed text to any failure message inside this pass of the loop.
        SCOPED_TRACE(c.typed);
        const qint32 kind = static_cast<qint32>(c.kind);
        EXPECT_TRUE(PopupCells::IsAngleKind(kind));
        QStringList parts;
        const bool read = PopupCells::ReadTypedAngle(kind, QString::fromUtf8(c.typed), &parts);
        // Stops on a mismatch before the parts are used; they are joined only after a successful
        // read.
        ASSERT_EQ(read, c.value != nullptr);
        if (read) {
            EXPECT_EQ(PopupCells::JoinParts(kind, parts), QString::fromUtf8(c.value));
        }
    }
    QStringList parts;
    EXPECT_FALSE(PopupCells::IsAngleKind(static_cast<qint32>(0x80001017u)));
    // 0x80001017 is the hour and minute kind of the tables above. Three readable numbers do not
    // help, because the kind itself is not an angle.
    EXPECT_FALSE(PopupCells::ReadTypedAngle(static_cast<qint32>(0x80001017u), QStringLiteral("1 2 3"), &parts));
    EXPECT_TRUE(PopupCells::IsListDialogKind(static_cast<qint32>(0x8000000Au)));
    EXPECT_FALSE(PopupCells::IsListDialogKind(static_cast<qint32>(0x80000008u)));
}
