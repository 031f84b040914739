#pragma once
// A task opened in a private program folder with the program's string tables, a detail grid, and
// helpers to read and write the task's rows: the fixture of the soil-test grid tests.
#include "common/StringTable.h"
#include "tests/soilitems/SoilTaskEnv.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/FlexGrid.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>

class SoilGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SoilTaskEnv::UseProgramFolder());
        SoilTaskEnv::UseProgramStrings();
        ASSERT_NO_FATAL_FAILURE(SoilTaskEnv::OpenNewTask(task));
        grid = std::make_unique<FlexGrid>();
        MsgBox::ClearLog();
        Err::Clear();
    }
    void TearDown() override {
        grid.reset();
        SoilTaskEnv::CloseTask(true);
    }
    void Exec(const char* sql, const dao::Params& params = {}) { SoilTaskEnv::Exec(sql, params); }
    QStringList Rows(const char* sql, const dao::Params& params = {}) { return SoilTaskEnv::Rows(sql, params); }
    // The value column of the grid, one text per row.
    QStringList Values() const {
        QStringList values;
        for (int row = 0; row < grid->Rows(); ++row)
            values << grid->TextMatrix(row, 2);
        return values;
    }
    // The drop-down list that prepare sets for the grid's row.
    template <typename Prepare>
    QString ListOfRow(int row, Prepare prepare) {
        grid->Select(row, 2);
        prepare(grid.get());
        return grid->ComboList();
    }

    // Fills the grid, then saves text into a cell as the main window does (save gets the value and
    // the cancel flag); the text the cell shows, with cancelled (when given) whether it was cancelled.
    QString SaveThroughGrid(const std::function<void()>& fill, const std::function<void(QString&, bool&)>& save,
                            const QString& text, bool* cancelled) {
        fill();
        QString value = text;
        bool cancel = false;
        save(value, cancel);
        if (cancelled)
            *cancelled = cancel;
        return value;
    }

    // One save of a grid row: what is typed, what the cell shows after it, and what query reads back
    // (its rows joined with LF).
    struct SaveCase {
        int row;
        const char* typed;
        const char* shown;
        const char* query;
        const char* stored;
    };
    // Saves each case through save (the fixture's Save) and checks that it was not cancelled, what the
    // cell shows and what was stored.
    void ExpectSaves(std::initializer_list<SaveCase> cases,
                     const std::function<QString(int row, const QString& text, bool* cancelled)>& save) {
        for (const SaveCase& c : cases) {
            bool cancelled = true;
            EXPECT_EQ(save(c.row, QString::fromUtf8(c.typed), &cancelled), QString::fromUtf8(c.shown)) << c.row;
            EXPECT_FALSE(cancelled) << c.row;
            EXPECT_EQ(Rows(c.query).join(QLatin1Char('\n')), QString::fromUtf8(c.stored)) << c.row;
        }
    }

    QString task;
    std::unique_ptr<FlexGrid> grid;
};
