#pragma once
// The generated medium of the check and photo import benchmarks: N photo records (every tenth with a
// reference drawing), 500 drawings and 50 reports, each file small, its management files in
// Shift_JIS as a delivery holds them.
#include <QString>
#include <QStringList>

namespace BenchMedium {

// The medium's reports and drawings, whatever its photo records.
constexpr int kReports = 50;
constexpr int kDrawings = 500;

// Writes the medium into folder; its four management files in *xmlFiles (the photo file last).
bool MakeMedium(const QString& folder, int photos, QStringList* xmlFiles);

}  // namespace BenchMedium
