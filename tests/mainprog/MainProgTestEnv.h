#pragma once
// A private program folder for each test (templates, masters and help pages copied from the build
// tree), the database engine started on it, and small helpers for tasks and dialogs.
#include "taskdb/TaskSettings.h"

#include <QString>

class QWidget;
#include <functional>
#include <gtest/gtest.h>

using namespace DvD20;

class MainProgTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A new task folder below the test's folder with that task name in tGYOMU.
    QString NewTask(const QString& folderName, const QString& taskName = QString());
    // Writes the applied-standards record of a closed task.
    void WriteStandards(const QString& folder, const AppliedStandards& record);
    QString program;
};

namespace MainProgTools {
void SaveSetting(const QString& section, const QString& name, const QString& value);
QString ReadSetting(const QString& section, const QString& name);
// Runs action once the next modal dialog has opened (for code that shows one and waits).
void WhenModalOpens(const std::function<void(QWidget*)>& action);
}  // namespace MainProgTools
