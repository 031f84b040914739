#pragma once
// A task of a chosen geology edition in a private program folder with the main program's strings, one
// result-list data row and a detail grid.
#include "common/StringTable.h"
#include "main/items/mdlRuleBoringTestListAny.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/FlexGrid.h"
#include "tests/soilitems/SoilTaskEnv.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace DvTest {

class ResultGridTest : public ::testing::Test {
protected:
    void OpenTask(qint32 geologyCode) {
        ASSERT_NO_FATAL_FAILURE(SoilTaskEnv::UseProgramFolder(&program));
        SoilTaskEnv::UseProgramStrings();
        QString task;
        ASSERT_NO_FATAL_FAILURE(SoilTaskEnv::OpenNewTask(task));
        DvD20::AppliedStandards s = DvD20::mdlDBAccess::GetAppliedStandards();
        s.Boring = geologyCode;
        DvD20::mdlDBAccess::SetAppliedStandards(s);
        id = DvD20::mdlRuleBoringTestListAny::AddNewItem(nullptr, nullptr);
        ASSERT_EQ(id, 1);
        grid = std::make_unique<FlexGrid>();
        MsgBox::ClearLog();
    }
    void TearDown() override {
        grid.reset();
        SoilTaskEnv::CloseTask(true);
    }
    QStringList Rows(const QString& sql) {
        QStringList out;
        dao::Recordset rs = DvD20::mdlDBAccess::GetTaskDatabase().OpenRecordset(sql);
        while (rs && !rs.Eof()) {
            QStringList fields;
            for (int i = 0; i < rs.Fields().Count(); ++i)
                fields << DvD20::mdlDBAccess::FieldToText(rs.Value(i));
            out << fields.join(QLatin1Char('|'));
            rs.MoveNext();
        }
        return out;
    }
    void Exec(const QString& sql) {
        ASSERT_TRUE(DvD20::mdlDBAccess::GetTaskDatabase().Execute(sql)) << sql.toStdString();
    }
    // Saves text into a grid row of the data row and shows it there; the text handed back.
    QString Save(int row, const QString& text, bool* cancelled = nullptr) {
        QString value = text;
        bool cancel = false;
        DvD20::mdlRuleBoringTestListAny::SaveDetailCell(grid.get(), id, row, value, cancel);
        if (cancelled)
            *cancelled = cancel;
        // As the main window does after a committed edit.
        if (!cancel && row >= 0 && row < grid->Rows())
            grid->SetTextMatrix(row, grid->FixedCols(), value);
        return value;
    }
    void Fill(const QStringList& statements) {
        dao::Database db = DvD20::mdlDBAccess::GetWorkspace().OpenDatabase(program + QStringLiteral("/Boring.dat"));
        ASSERT_TRUE(db);
        for (const QString& sql : statements)
            ASSERT_TRUE(db.Execute(sql)) << sql.toStdString();
        db.Close();
    }

    QString program;
    qint32 id = 0;
    std::unique_ptr<FlexGrid> grid;
};

}  // namespace DvTest
