#pragma once
// The management-information tests' ground: a private program folder with the masters and code lists,
// a task made from the template, and small steps to put rows into them.
#include "platform/dao/Dao.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

class MiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The task's applied standards, written as the library's own close writes them.
    void SetStandards(qint32 indexC, qint32 indexD, qint32 photo = 0);
    // Runs one statement on a file (a path, or a name in the private program folder).
    void Exec(const QString& file, const QString& sql, const dao::Params& params = {});
    // The rows of a query, each row's values joined by "|" (Null as "<null>").
    QStringList Rows(const QString& file, const QString& sql, const dao::Params& params = {});
    QString TaskDb() const { return task + QStringLiteral("/design.dt"); }
    // A file of CP932 text lines joined by CR LF, below the test's folder.
    static QString WriteLines(const QString& name, const QStringList& lines);

    QString program;
    QString task;
};
