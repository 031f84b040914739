#pragma once
// A task opened in a private program folder for each test, a detail grid, and helpers to read and
// write the task's rows.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <gtest/gtest.h>

#include <memory>

#include "taskdb/mdlDBAccess.h"
#include "platform/ui/FlexGrid.h"

using namespace DvD20;

class GeoTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The rows of a query as "a|b|c" lines.
    QStringList Rows(const QString& sql, const QVariantList& params = {});
    // Runs a statement on the task database; true on success.
    bool Exec(const QString& sql, const QVariantList& params = {});
    // The value column of the grid, one text per row.
    QStringList Values() const;

    QString task;
    std::unique_ptr<FlexGrid> grid;
};
