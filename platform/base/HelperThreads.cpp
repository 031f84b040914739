/*
 * Runs queued jobs on a small set of threads that share one mutex-guarded State. Add starts at
 * most one thread per call until the wanted number is reached, then queues the job; Help takes
 * jobs from the front. Finish sets stop, and the threads empty the queue before they end.
 */
#include "platform/base/HelperThreads.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

struct HelperThreads::State {
    size_t wanted = 1;
    size_t room = 0;
    std::mutex mutex;
    std::condition_variable wake;  // a thread: a job or the end
    std::condition_variable done;  // the caller: room in the queue, or every job run
    std::deque<std::function<void()>> queue;
    size_t running = 0;
    bool stop = false;
    std::vector<std::thread> threads;

    void Help() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !queue.empty(); });
            // An empty queue here means stop was set; while jobs remain, stop alone does not end
            // the thread.
            if (queue.empty())
                return;
            std::function<void()> job = std::move(queue.front());
            queue.pop_front();
            // Counted under the same lock as the pop, so Wait can't see an empty queue while a job
            // is in hand but uncounted.
            ++running;
            lock.unlock();
            // Runs unlocked so that other threads can take jobs meanwhile. A job must not call
            // Wait, which would wait for that job itself, nor let an exception out, which would
            // end the program.
            job();
            lock.lock();
            --running;
            done.notify_all();
        }
    }
};

HelperThreads::HelperThreads(int threads, int room) : state_(std::make_unique<State>()) {
    state_->wanted = static_cast<size_t>(threads > 0 ? threads : 1);
    state_->room = static_cast<size_t>(room > 0 ? room : 0);
}

HelperThreads::~HelperThreads() { Finish(); }

bool HelperThreads::Add(std::function<void()> job) {
    State& s = *state_;
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.threads.size() < s.wanted) {
        try {
            s.threads.emplace_back([&s] { s.Help(); });
        } catch (const std::system_error&) {
            // No more threads: those there are take the jobs.
        }
    }
    if (s.threads.empty())
        return false;
    // The bound covers waiting jobs, not running ones: 2 threads and room 3 allow 5 unfinished
    // jobs.
    if (s.room > 0)
        s.done.wait(lock, [&] { return s.queue.size() < s.room; });
    s.queue.push_back(std::move(job));
    lock.unlock();
    s.wake.notify_one();
    return true;
}

void HelperThreads::Wait() {
    State& s = *state_;
    std::unique_lock<std::mutex> lock(s.mutex);
    s.done.wait(lock, [&] { return s.queue.empty() && s.running == 0; });
}

int HelperThreads::Drop() {
    State& s = *state_;
    std::lock_guard<std::mutex> lock(s.mutex);
    const int dropped = static_cast<int>(s.queue.size());
    s.queue.clear();
    s.done.notify_all();
    return dropped;
}

void HelperThreads::Finish() {
    State& s = *state_;
    {
        // Set under the mutex, so a thread between its check and its sleep can't miss the wake-up.
        std::lock_guard<std::mutex> lock(s.mutex);
        s.stop = true;
    }
    s.wake.notify_all();
    for (std::thread& t : s.threads)
        t.join();
    s.threads.clear();
    // Reset after the joins, so threads started by a later Add wait for jobs again.
    s.stop = false;
}
