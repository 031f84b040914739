#pragma once
// The read-ahead of a read in records: a file of some size is parsed on a helper thread, its records
// passed to the reading thread in a queue. Not for use outside platform/xml.
#include "platform/xml/DvXmlTree.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

namespace DvXml {

struct RecordStream;
struct BlockParse;

// The records a parse on a helper thread has made and the reader's thread has not yet handed to its
// handlers, in the file's order. They pass in batches, so that the two threads meet once a batch, and
// a bounded number of batches wait, so that the memory stays what the records of a few blocks take.
class AheadQueue {
public:
    struct Item {
        Node node;
        bool root = false;
    };
    using Batch = std::vector<Item>;
    static constexpr size_t kBatchItems = 64;

    // Waits while the queue is full; false once the reader stopped taking records. The trees the reader
    // gave back since come with the answer.
    bool push(Batch batch, std::vector<std::shared_ptr<Tree>>* spares) {
        std::unique_lock<std::mutex> lock(mutex_);
        taken_.wait(lock, [this] { return stopped_ || batches_.size() < kMostWaiting; });
        if (stopped_)
            return false;
        batches_.push_back(std::move(batch));
        if (batches_.size() == 1)
            waiting_.notify_one();
        std::move(givenBack_.begin(), givenBack_.end(), std::back_inserter(*spares));
        givenBack_.clear();
        return true;
    }
    // The parse ended: the reader takes what waits, then hears of the end.
    void close() {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        waiting_.notify_one();
    }
    // The next batch; false once the parse ended and nothing waits. The trees of records no handler
    // kept go back to the parse, which fills them anew.
    bool pop(Batch* batch, std::vector<std::shared_ptr<Tree>>* done) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (givenBack_.size() < kMostSpares)
            std::move(done->begin(), done->end(), std::back_inserter(givenBack_));
        done->clear();
        waiting_.wait(lock, [this] { return closed_ || !batches_.empty(); });
        if (batches_.empty())
            return false;
        *batch = std::move(batches_.front());
        batches_.pop_front();
        taken_.notify_one();
        return true;
    }
    // The reader takes no more: the parse is told at its next batch, and what waits is dropped.
    void stop() {
        std::deque<Batch> dropped;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
            dropped.swap(batches_);
        }
        taken_.notify_one();
    }

private:
    static constexpr size_t kMostWaiting = 4;
    static constexpr size_t kMostSpares = 2 * kMostWaiting * kBatchItems;
    std::mutex mutex_;
    std::condition_variable waiting_;  // the reader, for a batch
    std::condition_variable taken_;    // the parse, for room
    std::deque<Batch> batches_;
    std::vector<std::shared_ptr<Tree>> givenBack_;
    bool closed_ = false;
    bool stopped_ = false;
};

// Parses the file on a helper thread while the stream's handlers take its records here, in the file's
// order; false when no thread could be had (nothing was read). *handlerStopped: a handler stopped the read.
bool ParseAhead(const QString& path, RecordStream& stream, BlockParse* parse, bool* handlerStopped);

}  // namespace DvXml
