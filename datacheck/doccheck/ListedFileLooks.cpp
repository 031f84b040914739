#include "datacheck/doccheck/ListedFileLooks.h"

#include "common/PathRule.h"
#include "platform/base/HelperPlacement.h"

#include <algorithm>

namespace DvDCD2 {

namespace {

// Files a worker takes at a time: a lock a group, and a few groups ahead of the caller.
constexpr size_t kGroup = 64;
constexpr unsigned kMostWorkers = 4;

}  // namespace

ListedFileLooks::ListedFileLooks(const QString& folder, bool readHeads) : m_folder(folder), m_readHeads(readHeads) {
    m_pending.reserve(kGroup);
}

ListedFileLooks::~ListedFileLooks() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_work.notify_all();
    m_heads.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

ListedFileLooks::Look ListedFileLooks::LookAt(const QString& folder, const QString& relativeName, bool readHead) {
    Look look;
    if (relativeName.isEmpty())
        return look;
    look.path = PathRule::JoinInside(folder, relativeName, &look.found);
    if (readHead && !look.found.isEmpty()) {
        look.head = ImageControl::ReadHead(look.found);
        look.headRead = true;
    }
    return look;
}

void ListedFileLooks::Add(const QString& relativeName) {
    m_pending.push_back(relativeName);
    ++m_count;
    if (m_pending.size() == kGroup)
        Publish();
}

void ListedFileLooks::Finish() {
    if (!m_pending.empty())
        Publish();
}

void ListedFileLooks::Publish() {
    auto group = std::make_unique<Group>();
    group->names.swap(m_pending);
    m_pending.reserve(kGroup);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_groups.push_back(std::move(group));
    }
    // Workers start with the second group: a medium of a few files is looked at by the caller.
    if (m_groups.size() >= 2 && m_workers.empty())
        StartWorkers();
    m_work.notify_one();
}

void ListedFileLooks::StartWorkers() {
    const unsigned threads = std::min(kMostWorkers, std::max(1u, std::thread::hardware_concurrency()));
    m_headReaders = m_readHeads ? threads - 1 : 0;
    m_workers.push_back(HelperPlacement::StartOffCaller([this] { Join(); }));
    for (unsigned i = 0; i < m_headReaders; ++i)
        m_workers.push_back(HelperPlacement::StartOffCaller([this] { ReadHeads(); }));
}

void ListedFileLooks::Join() {
    // The joins read each folder they need once, as the run's own scope does.
    PathRule::ListingScope listings(PathRule::ListingScope::Looks::Once);
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [this] { return m_stop || m_nextJoin < m_groups.size(); });
        if (m_stop)
            return;
        Group& group = *m_groups[m_nextJoin++];
        lock.unlock();
        std::vector<Kept> looks;
        looks.reserve(group.names.size());
        for (const QString& name : group.names)
            looks.push_back(Keep(name, LookAt(m_folder, name, false)));
        group.looks = std::move(looks);
        // Without head readers the heads are read here.
        if (m_readHeads && m_headReaders == 0)
            ReadHeadsOf(group);
        lock.lock();
        group.joined = true;
        group.done = !m_readHeads || m_headReaders == 0;
        if (group.done)
            m_done.notify_all();
        else
            m_heads.notify_one();
    }
}

void ListedFileLooks::ReadHeads() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_heads.wait(lock, [this] { return m_stop || (m_nextHead < m_groups.size() && m_groups[m_nextHead]->joined); });
        if (m_stop)
            return;
        Group& group = *m_groups[m_nextHead++];
        lock.unlock();
        ReadHeadsOf(group);
        lock.lock();
        group.done = true;
        m_done.notify_all();
    }
}

void ListedFileLooks::ReadHeadsOf(Group& group) const {
    for (size_t k = 0; k < group.looks.size(); ++k) {
        Kept& kept = group.looks[k];
        const QString found = Expand(group.names[k], kept).found;
        if (!found.isEmpty()) {
            kept.head = ImageControl::ReadHead(found);
            kept.headRead = true;
        }
    }
}

ListedFileLooks::Kept ListedFileLooks::Keep(const QString& name, const Look& look) const {
    Kept kept;
    kept.inside = !look.path.isEmpty();
    if (kept.inside && look.path != PathRule::JoinedName(m_folder, name))
        kept.path = look.path;
    kept.foundAsPath = !look.found.isEmpty() && look.found == look.path;
    if (!kept.foundAsPath)
        kept.found = look.found;
    kept.head = look.head;
    kept.headRead = look.headRead;
    return kept;
}

ListedFileLooks::Look ListedFileLooks::Expand(const QString& name, const Kept& kept) const {
    Look look;
    if (kept.inside)
        look.path = kept.path.isNull() ? PathRule::JoinedName(m_folder, name) : kept.path;
    look.found = kept.foundAsPath ? look.path : kept.found;
    look.head = kept.head;
    look.headRead = kept.headRead;
    return look;
}

const ListedFileLooks::Look& ListedFileLooks::At(qsizetype index) {
    const size_t g = size_t(index) / kGroup;
    std::unique_lock<std::mutex> lock(m_mutex);
    Group& group = *m_groups.at(g);
    if (!group.done && m_workers.empty()) {
        // No workers: the caller looks at the group itself, with the run's own scope.
        lock.unlock();
        std::vector<Kept> looks;
        looks.reserve(group.names.size());
        for (const QString& name : group.names)
            looks.push_back(Keep(name, LookAt(m_folder, name, m_readHeads)));
        lock.lock();
        group.looks = std::move(looks);
        group.done = true;
    }
    m_done.wait(lock, [&group] { return group.done; });
    if (g > 0 && m_groups[g - 1]->done) {
        // Taken in order: the group before is done with (one whose files all lack a name may not be
        // done yet, and is left to its worker).
        m_groups[g - 1]->names = {};
        m_groups[g - 1]->looks = {};
    }
    const size_t k = size_t(index) % kGroup;
    m_taken = Expand(group.names[k], group.looks[k]);
    return m_taken;
}

}  // namespace DvDCD2
