// Runs a program and writes its wall time (ms), peak resident memory (KiB), processor time (ms, user
// and system over all its threads), how it ended (its exit code, or 128 and the signal that killed
// it) and, with --threads, the most threads it ran at once, to a file. A program's peak is read by
// its parent's wait, and Linux counts in it the resident memory of the process it was started from:
// a benchmark that has held a large medium in its heap starts the programs it measures through this
// small one, so that their peaks are their own. The threads are counted by looking at the program
// every millisecond, which costs a little processor time beside it: a run that counts them is not
// one whose time is taken.
// Usage: bench_peak [--threads] RESULT_FILE PROGRAM [ARGUMENT ...]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The threads the process runs now, from its status in /proc; 0 when it cannot be read.
int ThreadsOf(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", int(pid));
    FILE* status = std::fopen(path, "r");
    if (!status)
        return 0;
    char line[256];
    int threads = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "Threads:", 8) == 0) {
            threads = std::atoi(line + 8);
            break;
        }
    std::fclose(status);
    return threads;
}

}  // namespace

int main(int argc, char** argv) {
    const bool countThreads = argc > 1 && std::strcmp(argv[1], "--threads") == 0;
    if (countThreads) {
        --argc;
        ++argv;
    }
    if (argc < 3)
        return 2;
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0)
        return 127;
    int status = 0;
    struct rusage usage {};
    int threads = 0;
    if (countThreads) {
        while (wait4(pid, &status, WNOHANG, &usage) == 0) {
            const int now = ThreadsOf(pid);
            threads = now > threads ? now : threads;
            ::usleep(1000);
        }
    } else {
        wait4(pid, &status, 0, &usage);
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double ms = (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
    const double cpuMs =
        (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    const int ended = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    FILE* result = std::fopen(argv[1], "w");
    if (!result)
        return 1;
    std::fprintf(result, "%.3f %ld %.3f %d %d\n", ms, usage.ru_maxrss, cpuMs, ended, threads);
    std::fclose(result);
    return ended;
}
