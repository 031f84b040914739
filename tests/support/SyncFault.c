/* Preloaded (LD_PRELOAD) into a program a test runs: the disc's answer to the program's syncs, as a
 * full or failing disc gives it. A sync is where a file system reports what it could not write (a
 * quota, a network share, a removable disc), and every step after a database's commit point is one.
 *
 *   DV_SYNC_FAULT="KIND:N:ERRNO[,KIND:N:ERRNO...]"  the N-th call of KIND (fsync, fdatasync or syncfs)
 *                                                  in the process fails with ERRNO; nothing is synced
 *   DV_SYNC_TRACE=FILE                             a line "KIND N PATH" is appended to FILE for each call,
 *                                                  so that a test can list a run's syncs first and then
 *                                                  fail each of them in turn
 *
 * The call that does not fail goes on to the next definition (the system's, or a preloaded library's
 * after this one, such as the tests' no-op syncs). Counting is per kind, from the process's start. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum {
    kFsync,
    kFdatasync,
    kSyncfs,
    kKinds
};
static const char* const kNames[kKinds] = {"fsync", "fdatasync", "syncfs"};
static unsigned long calls[kKinds];

/* The error number the call numbered n of kind fails with; 0 when it does not fail. */
static int FaultFor(int kind, unsigned long n) {
    const char* setting = getenv("DV_SYNC_FAULT");
    if (!setting)
        return 0;
    const size_t nameLength = strlen(kNames[kind]);
    for (const char* p = setting; *p;) {
        const char* end = strchr(p, ',');
        const size_t length = end ? (size_t)(end - p) : strlen(p);
        if (length > nameLength && strncmp(p, kNames[kind], nameLength) == 0 && p[nameLength] == ':') {
            char* after = NULL;
            const unsigned long which = strtoul(p + nameLength + 1, &after, 10);
            if (after && *after == ':' && which == n)
                return (int)strtol(after + 1, NULL, 10);
        }
        if (!end)
            break;
        p = end + 1;
    }
    return 0;
}

static void Trace(int kind, unsigned long n, int fd) {
    const char* file = getenv("DV_SYNC_TRACE");
    if (!file)
        return;
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t got = readlink(link, path, sizeof path - 1);
    path[got > 0 ? got : 0] = '\0';
    char line[4200];
    const int length = snprintf(line, sizeof line, "%s %lu %s\n", kNames[kind], n, path);
    const int out = open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (out < 0)
        return;
    if (length > 0 && write(out, line, (size_t)length) < 0) {
        /* A trace that cannot be written shows as a short list in the test. */
    }
    close(out);
}

/* The call numbered and traced; -1 with errno set when it is to fail, else 0. */
static int Counted(int kind, int fd) {
    const unsigned long n = __atomic_add_fetch(&calls[kind], 1, __ATOMIC_SEQ_CST);
    Trace(kind, n, fd);
    const int error = FaultFor(kind, n);
    if (error == 0)
        return 0;
    errno = error;
    return -1;
}

int fsync(int fd) {
    if (Counted(kFsync, fd) != 0)
        return -1;
    int (*next)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    return next ? next(fd) : 0;
}

int fdatasync(int fd) {
    if (Counted(kFdatasync, fd) != 0)
        return -1;
    int (*next)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    return next ? next(fd) : 0;
}

int syncfs(int fd) {
    if (Counted(kSyncfs, fd) != 0)
        return -1;
    int (*next)(int) = (int (*)(int))dlsym(RTLD_NEXT, "syncfs");
    return next ? next(fd) : 0;
}
