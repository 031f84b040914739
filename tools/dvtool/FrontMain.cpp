// dvtool: the test driver as the tests and the benchmarks start it. The check command runs here, in a
// program of the core libraries alone (QtCore, libxml2, SQLite: no window system, print or image
// library is loaded before it is used); every other command, and dvtool without one, is handed to
// the full driver beside it (dvtool-all), with the same arguments, output and exit code.
#include "tools/dvtool/DvCommand.h"

#include <QCoreApplication>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

constexpr char kFullDriver[] = "dvtool-all";

// The full driver's path: beside this program's own file.
std::string FullDriverPath() {
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return kFullDriver;
    std::string path(self, size_t(length));
    const size_t slash = path.rfind('/');
    return path.substr(0, slash + 1) + kFullDriver;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "check") == 0) {
        return DvTool::RunMain(argc, argv, [](DvCommandApp, int& count, char** values) {
            return std::make_unique<QCoreApplication>(count, values);
        });
    }
    const std::string full = FullDriverPath();
    std::fflush(nullptr);
    ::execv(full.c_str(), argv);
    std::fprintf(stderr, "dvtool: cannot run %s: %s\n", full.c_str(), std::strerror(errno));
    return 127;
}
