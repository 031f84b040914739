#include "xmltools/export/CopyQueue.h"

#include "platform/base/HelperThreads.h"
#include "xmltools/export/CExportXML.h"

#include <QThread>

#include <algorithm>
#include <mutex>
#include <vector>

namespace DvXMLD2 {

struct CopyQueue::Helpers {
    Helpers(int threads, Sync sync) : sync(std::move(sync)), threads(threads, 2 * threads) {}
    const Sync sync;
    std::mutex mutex;            // guards outcomes while the copies run
    std::vector<char> outcomes;  // per ticket: 0 waiting, 1 copied, 2 failed
    HelperThreads threads;

    void Made(size_t ticket, bool ok) {
        std::lock_guard<std::mutex> lock(mutex);
        outcomes[ticket] = ok ? 1 : 2;
    }
};

int CopyQueue::DefaultHelpers() { return std::min(std::max(1, QThread::idealThreadCount()), 4); }

CopyQueue::CopyQueue(int helpers, Sync sync)
    : helpers_(std::make_unique<Helpers>(helpers > 0 ? helpers : DefaultHelpers(), std::move(sync))) {}

CopyQueue::~CopyQueue() { helpers_->threads.Finish(); }

int CopyQueue::Add(const QString& source, const QString& target) {
    Helpers& h = *helpers_;
    size_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(h.mutex);
        ticket = h.outcomes.size();
        h.outcomes.push_back(0);
    }
    const auto copy = [&h, ticket, source, target] {
        h.Made(ticket, mdlXMLExport::CopyFileReplacing(source, target) && (!h.sync || h.sync(target)));
    };
    if (!h.threads.Add(copy))
        copy();  // not a single helper: the copy is made here
    return static_cast<int>(ticket);
}

void CopyQueue::Wait() { helpers_->threads.Wait(); }

bool CopyQueue::Succeeded(int ticket) const {
    std::lock_guard<std::mutex> lock(helpers_->mutex);
    return ticket >= 0 && static_cast<size_t>(ticket) < helpers_->outcomes.size() && helpers_->outcomes[ticket] == 1;
}

}  // namespace DvXMLD2
