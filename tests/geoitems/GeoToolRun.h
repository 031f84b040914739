#pragma once
// Running the test driver (dvtool) as a separate process, for the tests of its item kinds.
#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace GeoTool {

inline QString Path() { return DvTest::ProgramDir() + QStringLiteral("/dvtool"); }

inline bool Built() { return QFileInfo::exists(Path()); }

// Runs the driver: its exit code, -1 when it did not finish within two minutes; out gets its standard
// output trimmed, err its error output.
inline int Tool(const QStringList& args, QString* out = nullptr, QString* err = nullptr) {
    QProcess process;
    process.start(Path(), args);
    if (!process.waitForFinished(120000))
        return -1;
    if (out)
        *out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (err)
        *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
}

}  // namespace GeoTool
