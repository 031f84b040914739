#pragma once

#include <functional>
#include <memory>

// A few threads that run queued jobs, each job on whichever thread is free, while the caller goes
// on. The threads start as jobs come (up to the number asked for); Finish lets them run what is
// queued and end, and a later Add starts them again.
class HelperThreads {
public:
    // room 0: no bound on the jobs that wait; otherwise Add waits while room jobs wait.
    explicit HelperThreads(int threads, int room = 0);
    ~HelperThreads();  // Finish()
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

    // Queues the job. False when not a single thread could be started: the job is not queued and
    // the caller runs it itself.
    bool Add(std::function<void()> job);
    // Waits until every queued job has run.
    void Wait();
    // Drops the jobs that wait (those running go on); how many were dropped.
    int Drop();
    // Lets the threads run every queued job and end.
    void Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};
