/*
 * Reports a broken invariant on standard error, flushed before the abort, and does not return.
 */
#include "platform/base/Contract.h"

#include <cstdio>
#include <cstdlib>

namespace Contract {

void Fail(const char* condition, const char* why, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", file, line, why, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace Contract
