/*
 * Reads and sets the CPU affinity of threads, so that a helper can be kept off its caller's CPU
 * and later given the caller's full set.
 */
#include "platform/base/HelperPlacement.h"

#include <pthread.h>
#include <sched.h>

namespace HelperPlacement {

void KeepOffCaller(std::thread& helper) {
    const int cpu = sched_getcpu();
    if (!helper.joinable() || cpu < 0 || cpu >= CPU_SETSIZE)
        return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // With fewer than two CPUs allowed, removing the caller's would leave an empty set. Allowed
    // {0,1,2} with the caller on 1 becomes {0,2}.
    if (pthread_getaffinity_np(helper.native_handle(), sizeof allowed, &allowed) != 0 || !CPU_ISSET(cpu, &allowed) ||
        CPU_COUNT(&allowed) < 2)
        return;
    CPU_CLR(cpu, &allowed);
    // A refusal leaves the helper where it may run.
    pthread_setaffinity_np(helper.native_handle(), sizeof allowed, &allowed);
}

cpu_set_t CallersPlaces() {
    cpu_set_t places;
    CPU_ZERO(&places);
    if (pthread_getaffinity_np(pthread_self(), sizeof places, &places) != 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            CPU_SET(cpu, &places);
    }
    return places;
}

void TakePlaces(const cpu_set_t& places) { pthread_setaffinity_np(pthread_self(), sizeof places, &places); }

}  // namespace HelperPlacement
