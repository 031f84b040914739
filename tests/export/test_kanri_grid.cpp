// The management-value table text: styles, decimal places, separators and alignment.
#include "tests/export/ExportTestEnv.h"

#include "common/basRegCtrl2.h"
#include "xmltools/export/mdlKanriGrid.h"

using namespace DvXMLD2;

namespace {

// Writes one value under the Options section of the settings store, where it stays until something
// overwrites it.
void SetOption(const char* name, qint32 value) {
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"), QLatin1String(name), value);
}

// Rows of item, design, measured, laid into the grid as GetTableText does for a style.
mdlKanriGrid::Grid Rows(std::initializer_list<std::array<const char*, 3>> rows, qint32 style) {
    mdlKanriGrid::Grid grid;
    int r = 1;
    for (const auto& row : rows) {
        // Styles 2 and 3 put the measured value in column 2, so 幅, 1, 1.02 is stored as 幅, 1.02,
        // 1; row and column numbers start at 1.
        const bool measuredFirst = style == 2 || style == 3;
        grid.Cells[r][1] = QString::fromUtf8(row[0]);
        grid.Cells[r][2] = QString::fromUtf8(measuredFirst ? row[2] : row[1]);
        grid.Cells[r][3] = QString::fromUtf8(measuredFirst ? row[1] : row[2]);
        ++r;
    }
    return grid;
}

}  // namespace

TEST(ExportKanriGrid, LinesByOption) {
    const struct {
        const char* option;
        qint32 value;
        // Must equal the KanriValueStyle in force: Rows orders the columns by it, while the option
        // decides which column gets the parentheses (the second value for 0 and 2, the first for 1
        // and 3).
        qint32 style;
        // Item names are padded by display width, a full-width character counting as two columns,
        // so 幅 takes two more blanks than 高さ.
        const char* text;
    } cases[] = {
        {nullptr, 0, 2, "幅   = 1.020(1.000)\r\n高さ = 2.480(2.500)"},
        {"KanriValueStyle", 0, 0, "幅   = 1.000(1.020)\r\n高さ = 2.500(2.480)"},
        {"KanriValueStyle", 1, 1, "幅   = (1.000)1.020\r\n高さ = (2.500)2.480"},
        {"KanriValueStyle", 3, 3, "幅   = (1.020)1.000\r\n高さ = (2.480)2.500"},
        {"KanriColTitle", 1, 2, "幅  =1.020(1.000)\r\n高さ=2.480(2.500)"},
        {"KanriNoParentheses", 1, 2, "幅     1.020 1.000 \r\n高さ   2.480 2.500 "},
        {"KanriValuePlace", 2, 2, "幅   = 1.02(1.00)\r\n高さ = 2.48(2.50)"},
    };
    for (const auto& c : cases) {
        // Every case starts from the same four values; otherwise style 3 of the fourth case would
        // carry over into the title case.
        SetOption("KanriValueStyle", 2);
        SetOption("KanriColTitle", 0);
        SetOption("KanriNoParentheses", 0);
        SetOption("KanriValuePlace", -3);
        if (c.option)
            SetOption(c.option, c.value);
        const mdlKanriGrid::Grid grid = Rows({{"幅", "1", "1.02"}, {"高さ", "2.5", "2.48"}}, c.style);
        EXPECT_EQ(mdlKanriGrid::FormatTableText(&grid), QString::fromUtf8(c.text))
            << (c.option ? c.option : "defaults");
    }
}

TEST(ExportKanriGrid, IntegersMissingValuesAndTexts) {
    mdlKanriGrid::Grid integers = Rows({{"A", "1", "2"}, {"B", "3", "4"}}, 2);
    EXPECT_EQ(mdlKanriGrid::FormatTableText(&integers), QStringLiteral("A = 2(1)\r\nB = 4(3)"));
    mdlKanriGrid::Grid missing = Rows({{"延長", "", "12.5"}, {"幅", "3", ""}}, 2);
    // The missing first value of 幅 is filled with six blanks, the width of 12.500, while a missing
    // last value adds nothing.
    EXPECT_EQ(mdlKanriGrid::FormatTableText(&missing), QStringLiteral("延長 = 12.500\r\n幅   =       (3.000)"));
    SetOption("KanriValueStyle", 1);
    mdlKanriGrid::Grid style1 = Rows({{"延長", "", "12.5"}, {"幅", "3", ""}}, 1);
    // Here the filler is seven blanks, because the parentheses of (3.000) count in the column's
    // width.
    EXPECT_EQ(mdlKanriGrid::FormatTableText(&style1), QStringLiteral("延長 =        12.500\r\n幅   = (3.000)"));
    EXPECT_TRUE(mdlKanriGrid::IsBlankValueText(QStringLiteral("\n")));
    EXPECT_TRUE(mdlKanriGrid::IsBlankValueText(QString()));
    EXPECT_FALSE(mdlKanriGrid::IsBlankValueText(QStringLiteral(" ")));
    EXPECT_EQ(mdlKanriGrid::CountDecimalPlaces(QStringLiteral("NG")), -1);
    // Outer blanks and trailing zeros are not counted, so 2.50 has one place.
    EXPECT_EQ(mdlKanriGrid::CountDecimalPlaces(QStringLiteral(" -2.50 ")), 1);
    EXPECT_EQ(mdlKanriGrid::FormatTableText(nullptr), QString());
}
