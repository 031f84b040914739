#include "xmltools/export/CopyQueue.h"

#include "platform/base/HelperThreads.h"

#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace DvXMLD2 {

struct CopyQueue::Helpers {
    Helpers(int threads, Sync sync, Room room, Copier copier)
        : sync(std::move(sync)), copier(std::move(copier)), threads(threads, room == Room::Few ? 2 * threads : 0) {}
    const Sync sync;
    const Copier copier;
    std::mutex mutex;  // guards outcomes while the copies run
    std::condition_variable made;
    std::vector<char> outcomes;        // per ticket: 0 waiting, 1 copied, 2 failed (or dropped)
    std::vector<QString> failures;     // per ticket: why it failed
    std::vector<QString> failedFiles;  // per ticket: the file it failed at, when not its target
    HelperThreads threads;

    void Made(size_t ticket, bool ok, const QString& failure, const QString& failedFile) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            outcomes[ticket] = ok ? 1 : 2;
            failures[ticket] = failure;
            failedFiles[ticket] = failedFile;
        }
        made.notify_all();
    }
};

int CopyQueue::DefaultHelpers() { return std::min(std::max(1, QThread::idealThreadCount()), 4); }

CopyQueue::CopyQueue(Copier copier, int helpers, Sync sync, Room room)
    : helpers_(std::make_unique<Helpers>(helpers > 0 ? helpers : DefaultHelpers(), std::move(sync), room,
                                         std::move(copier))) {}

CopyQueue::~CopyQueue() { helpers_->threads.Finish(); }

int CopyQueue::Add(const QString& source, const QString& target) {
    Helpers& h = *helpers_;
    size_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(h.mutex);
        ticket = h.outcomes.size();
        h.outcomes.push_back(0);
        h.failures.emplace_back();
        h.failedFiles.emplace_back();
    }
    const auto copy = [&h, ticket, source, target] {
        QString failure, failed;
        const bool ok = h.copier(source, target, &failure, &failed) && (!h.sync || h.sync(target, &failure));
        h.Made(ticket, ok, failure, ok || failed == target ? QString() : failed);
    };
    if (!h.threads.Add(copy))
        copy();  // not a single helper: the copy is made here
    return static_cast<int>(ticket);
}

void CopyQueue::Wait() { helpers_->threads.Wait(); }

bool CopyQueue::WaitFor(int ticket, int milliseconds) {
    Helpers& h = *helpers_;
    std::unique_lock<std::mutex> lock(h.mutex);
    if (ticket < 0 || static_cast<size_t>(ticket) >= h.outcomes.size())
        return true;
    return h.made.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return h.outcomes[ticket] != 0; });
}

void CopyQueue::Cancel() {
    Helpers& h = *helpers_;
    h.threads.Drop();
    // What was dropped failed; a copy under way sets its own outcome when it ends.
    h.threads.Wait();
    {
        std::lock_guard<std::mutex> lock(h.mutex);
        for (char& outcome : h.outcomes)
            if (outcome == 0)
                outcome = 2;
    }
    h.made.notify_all();
}

QString CopyQueue::Failure(int ticket) const {
    std::lock_guard<std::mutex> lock(helpers_->mutex);
    return ticket >= 0 && static_cast<size_t>(ticket) < helpers_->failures.size() ? helpers_->failures[ticket]
                                                                                  : QString();
}

QString CopyQueue::FailedFile(int ticket) const {
    std::lock_guard<std::mutex> lock(helpers_->mutex);
    return ticket >= 0 && static_cast<size_t>(ticket) < helpers_->failedFiles.size() ? helpers_->failedFiles[ticket]
                                                                                     : QString();
}

bool CopyQueue::Succeeded(int ticket) const {
    std::lock_guard<std::mutex> lock(helpers_->mutex);
    return ticket >= 0 && static_cast<size_t>(ticket) < helpers_->outcomes.size() && helpers_->outcomes[ticket] == 1;
}

}  // namespace DvXMLD2
