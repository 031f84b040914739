#pragma once
// Every benchmark runs with settings and user data folders of its own, new at its start: what the user
// who runs it has stored (a program folder left by another build, check settings, own copies of the
// masters) neither changes its figures nor fails it. The programs it starts inherit them.
#include "benchmarks/BenchRatio.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace BenchSettings {

// Points the settings and user data folders at a private temporary folder. Called first in main, before
// anything reads a setting; the folder is removed when the program ends, through a return from main or
// std::exit. A folder that cannot be made fails the benchmark.
inline void UseOwnFolders(const char* benchmark) {
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/bench-settings-XXXXXX"));
    if (!folder.isValid()) {
        BenchRatio::FailedRun(benchmark, "cannot make a settings folder of its own");
        std::exit(BenchRatio::ExitCode());
    }
    const auto set = [](const char* name, const QString& path) {
        QDir().mkpath(path);
        qputenv(name, QFile::encodeName(path));
    };
    set("DV_SETTINGS_DIR", folder.filePath(QStringLiteral("settings")));
    set("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")));
    set("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")));
    set("DV_USER_DATA_DIR", folder.filePath(QStringLiteral("userdata")));
}

}  // namespace BenchSettings
