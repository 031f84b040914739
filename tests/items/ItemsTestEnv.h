#pragma once
// A task opened in a private program folder for each test, the controls of the main window's panes,
// and helpers to read the task's rows.
#include "taskdb/TaskSettings.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"

using namespace DvD20;

class ItemsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Stores the applied index and drawing editions of the open task.
    void UseStandards(qint32 indexD, qint32 drawing);
    // The rows of a query as "a|b|c" lines.
    QStringList Rows(const QString& sql, const QVariantList& params = {});
    // A source file below the test folder.
    QString Source(const QString& name, const QByteArray& bytes = "data");

    QString task;
    std::unique_ptr<FlexGrid> grid;
    std::unique_ptr<ListView> list;
    std::unique_ptr<ListView> files;
    std::unique_ptr<TreeView> tree;
};
