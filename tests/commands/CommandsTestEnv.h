#pragma once
// A private program folder and a fresh open task for each test, with helpers to put rows into it.
#include "taskdb/mdlDBAccess.h"

#include <gtest/gtest.h>
#include <QString>
#include <QVariantList>

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a statement on the open task's database (values bound).
    void Exec(const QString& sql, const QVariantList& values = {});
    // Sets the applied editions of the open task.
    void SetEditions(int indexD, int drawing, int survey, int boring);
    // Writes a file below the task folder.
    void Touch(const QString& relative);

    QString program;
    QString task;
};
