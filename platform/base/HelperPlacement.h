#pragma once

#include <sched.h>

#include <future>
#include <thread>
#include <utility>

// Where a helper thread runs beside the thread that feeds it. Where the machine tells the scheduler
// of no cache shared between its CPUs, a new or woken thread is put on the CPU of the thread that
// made or woke it and takes that CPU over while the others stand idle: the helpers of a check's
// main thread held it off its CPU for milliseconds at a time. A helper started here keeps off the
// CPU its maker ran on when it was made; on a machine of one CPU nothing changes.
namespace HelperPlacement {

// Lets `helper` run on the CPUs it may run on but the caller's. Meant for a helper that is not running
// (not started, or waiting).
void KeepOffCaller(std::thread& helper);

// A thread that runs `body` once its place is set. It waits for that from its first moment: the place
// of a thread that waits costs nothing to set, where moving a thread while it runs kept the CPU it
// left busy for milliseconds. Throws std::system_error as std::thread does.
template <class Body>
std::thread StartOffCaller(Body body) {
    std::promise<void> placed;
    std::thread helper([ready = placed.get_future(), body = std::move(body)]() mutable {
        ready.wait();
        body();
    });
    KeepOffCaller(helper);
    placed.set_value();
    return helper;
}

// The CPUs the calling thread may run on (all, where they cannot be read).
cpu_set_t CallersPlaces();
// Lets the calling thread run on places (left as it is on a refusal).
void TakePlaces(const cpu_set_t& places);

// As StartOffCaller, for a long helper that makes helpers of its own: it starts off the caller's CPU,
// then may run wherever the caller may. The helpers a thread makes take its places: kept off the
// caller's CPU for good, they were held to the other CPUs while the caller's stood idle waiting.
template <class Body>
std::thread StartOffCallerThenAnywhere(Body body) {
    const cpu_set_t places = CallersPlaces();
    return StartOffCaller([places, body = std::move(body)]() mutable {
        TakePlaces(places);
        body();
    });
}

}  // namespace HelperPlacement
