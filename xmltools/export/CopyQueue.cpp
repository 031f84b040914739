#include "xmltools/export/CopyQueue.h"

#include "xmltools/export/CExportXML.h"

#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace DvXMLD2 {

struct CopyQueue::Helpers {
    struct Job {
        QString source;
        QString target;
    };
    size_t wanted = 1;
    size_t room = 2;  // copies queued and not yet taken
    std::mutex mutex;
    std::condition_variable wake;  // a helper: a job or the end
    std::condition_variable done;  // the caller: room in the queue, or every copy made
    std::vector<Job> jobs;
    std::vector<char> outcomes;  // per ticket: 0 waiting, 1 copied, 2 failed
    std::deque<size_t> queue;
    size_t running = 0;
    bool stop = false;
    std::vector<std::thread> threads;

    void Help() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !queue.empty(); });
            if (queue.empty())
                return;
            const size_t i = queue.front();
            queue.pop_front();
            ++running;
            const Job job = jobs[i];
            lock.unlock();
            const bool ok = mdlXMLExport::CopyFileReplacing(job.source, job.target);
            lock.lock();
            outcomes[i] = ok ? 1 : 2;
            --running;
            done.notify_all();
        }
    }
    void Finish() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        for (std::thread& t : threads)
            t.join();
        threads.clear();
    }
};

CopyQueue::CopyQueue(int helpers) : helpers_(std::make_unique<Helpers>()) {
    const int processors = std::max(1, QThread::idealThreadCount());
    helpers_->wanted = static_cast<size_t>(helpers > 0 ? helpers : std::min(processors, 4));
    helpers_->room = 2 * helpers_->wanted;
}

CopyQueue::~CopyQueue() { helpers_->Finish(); }

int CopyQueue::Add(const QString& source, const QString& target) {
    Helpers& h = *helpers_;
    std::unique_lock<std::mutex> lock(h.mutex);
    if (h.threads.size() < h.wanted) {
        try {
            h.threads.emplace_back([&h] { h.Help(); });
        } catch (const std::system_error&) {
            // No more threads: the helpers there are take the copies.
        }
    }
    const size_t ticket = h.jobs.size();
    h.jobs.push_back({source, target});
    h.outcomes.push_back(0);
    if (h.threads.empty()) {
        // Not a single helper: the copy is made here.
        lock.unlock();
        const bool ok = mdlXMLExport::CopyFileReplacing(source, target);
        lock.lock();
        h.outcomes[ticket] = ok ? 1 : 2;
        return static_cast<int>(ticket);
    }
    h.done.wait(lock, [&] { return h.queue.size() < h.room; });
    h.queue.push_back(ticket);
    lock.unlock();
    h.wake.notify_one();
    return static_cast<int>(ticket);
}

void CopyQueue::Wait() {
    Helpers& h = *helpers_;
    std::unique_lock<std::mutex> lock(h.mutex);
    h.done.wait(lock, [&] { return h.queue.empty() && h.running == 0; });
}

bool CopyQueue::Succeeded(int ticket) const {
    std::lock_guard<std::mutex> lock(helpers_->mutex);
    return ticket >= 0 && static_cast<size_t>(ticket) < helpers_->outcomes.size() && helpers_->outcomes[ticket] == 1;
}

}  // namespace DvXMLD2
