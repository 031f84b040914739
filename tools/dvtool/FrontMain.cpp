// dvtool: the test driver as the tests and the benchmarks start it, a dispatcher that loads no library
// but the C library: the check command goes to dvtool-check, a program of the core libraries alone
// (QtCore, libxml2, SQLite: no window system, print or image library is loaded before it is used);
// every other command, and dvtool without one, to the full driver dvtool-all. Both lie beside this
// program and get the same arguments; their output and exit code are dvtool's (the process is the
// same, replaced).
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr char kCheckProgram[] = "dvtool-check";
constexpr char kFullDriver[] = "dvtool-all";

// The path of a program beside this program's own file, into path (PATH_MAX bytes).
void Beside(const char* name, char* path) {
    const ssize_t length = ::readlink("/proc/self/exe", path, PATH_MAX - 1);
    const char* slash = length > 0 ? static_cast<const char*>(::memrchr(path, '/', size_t(length))) : nullptr;
    const int folder = slash ? int(slash - path) + 1 : 0;
    std::snprintf(path + folder, size_t(PATH_MAX - folder), "%s", name);
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc > 1 && std::strcmp(argv[1], "check") == 0;
    char program[PATH_MAX];
    Beside(check ? kCheckProgram : kFullDriver, program);
    ::execv(program, argv);
    std::fprintf(stderr, "dvtool: cannot run %s: %s\n", program, std::strerror(errno));
    return 127;
}
