// dvtool: the test driver as the tests and the benchmarks start it. It runs the check command itself,
// in a program of the core libraries alone (QtCore, libxml2, SQLite: no window system, print or image
// library is loaded before it is used), with the same start and the same command as the full driver.
// Every other command, and dvtool without one, it hands to the full driver dvtool-all beside it before
// anything of its own starts: the process is the same, replaced, with the same arguments, so the
// output and the exit code are dvtool's. A check, the command a small medium waits for, so starts
// one program instead of two.
#include "tools/dvtool/DvCommand.h"

#include <QCoreApplication>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr char kFullDriver[] = "dvtool-all";

// Replaces the process with the full driver beside this program's own file; returns only when that
// fails, with the exit code of a program that cannot be run.
int RunFullDriver(char** argv) {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, PATH_MAX - 1);
    const char* slash = length > 0 ? static_cast<const char*>(::memrchr(path, '/', size_t(length))) : nullptr;
    const int folder = slash ? int(slash - path) + 1 : 0;
    std::snprintf(path + folder, size_t(PATH_MAX - folder), "%s", kFullDriver);
    ::execv(path, argv);
    std::fprintf(stderr, "dvtool: cannot run %s: %s\n", path, std::strerror(errno));
    return 127;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "check") != 0)
        return RunFullDriver(argv);
    return DvTool::RunMain(argc, argv, [](DvCommandApp, int& count, char** values) {
        return std::make_unique<QCoreApplication>(count, values);
    });
}
