#pragma once
// A task opened in a private program folder with the program's string tables, a detail grid, and
// helpers to read and write the task's rows: the fixture of the soil-test grid tests.
#include "common/StringTable.h"
#include "main/taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/FlexGrid.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QStringList>

#include <memory>

class SoilGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(DvTest::UsePrivateProgramFolder({"design.tpl", "photo.tpl", "Boring.dat", "Data/DsgnInfo.dat",
                                                      "Data/SoftInfo.dat"})
                         .isEmpty());
        StringTable::UseFolder(QStringLiteral("DvD20"), DvTest::ProgramDir() + QStringLiteral("/strings/DvD20"));
        DvD20::mdlDBAccess::InitDatabaseEngine(false);
        task = DvTest::TempDir() + QStringLiteral("/task");
        ASSERT_TRUE(DvD20::mdlDBAccess::CreateTaskFolder(task));
        ASSERT_TRUE(DvD20::mdlDBAccess::OpenTask(task));
        grid = std::make_unique<FlexGrid>();
        MsgBox::ClearLog();
        Err::Clear();
    }
    void TearDown() override
    {
        grid.reset();
        DvD20::mdlDBAccess::CloseTask();
        DvD20::mdlDBAccess::ReleaseDatabases();
        StringTable::UseFolder(QStringLiteral("DvD20"), QString());
        DvTest::RestoreProgramFolder();
        Err::Clear();
    }
    void Exec(const char* sql, const dao::Params& params = {})
    {
        ASSERT_TRUE(DvD20::mdlDBAccess::GetTaskDatabase().Execute(QString::fromUtf8(sql), params)) << sql;
    }
    // The rows of a query as "a|b|c" lines.
    QStringList Rows(const char* sql, const dao::Params& params = {})
    {
        QStringList out;
        dao::Recordset rs = DvD20::mdlDBAccess::GetTaskDatabase().OpenRecordset(QString::fromUtf8(sql), params);
        while (rs && !rs.Eof()) {
            QStringList cells;
            for (int i = 0; i < rs.Fields().Count(); ++i)
                cells << DvD20::mdlDBAccess::FieldToText(rs.Fields().Item(i).Value());
            out << cells.join(QLatin1Char('|'));
            rs.MoveNext();
        }
        return out;
    }
    // The value column of the grid, one text per row.
    QStringList Values() const
    {
        QStringList values;
        for (int row = 0; row < grid->Rows(); ++row)
            values << grid->TextMatrix(row, 2);
        return values;
    }
    // The drop-down list that prepare sets for the grid's row.
    template <typename Prepare>
    QString ListOfRow(int row, Prepare prepare)
    {
        grid->Select(row, 2);
        prepare(grid.get());
        return grid->ComboList();
    }

    QString task;
    std::unique_ptr<FlexGrid> grid;
};
