#pragma once
// A small survey master and task for the survey result tests: result names of 基準点測量 (records and
// others) in a private Survey.dat, survey informations and results in the task.
#include <QString>
#include <QStringList>

namespace SurveyResultFixture {

// Replaces the master's result names by the fixture's rows; true on success.
bool FillMaster();
// Sets the task's index and survey editions.
void SetEditions(int indexD, int survey);
// Writes a file (folders made) of n bytes; its path.
QString MakeFile(const QString& path, int bytes);

}  // namespace SurveyResultFixture
