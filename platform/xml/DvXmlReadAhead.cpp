// The read-ahead of a read in records: the parse on a helper thread, its records taken here.
#include "platform/xml/DvXmlReadAhead.h"
#include "platform/xml/DvXmlRecordStream.h"
#include "platform/xml/DvXmlStreamInput.h"
#include "platform/xml/DvXmlTreeBuilder.h"

#include "platform/base/HelperPlacement.h"

#include <exception>
#include <system_error>
#include <thread>
#include <utility>

namespace DvXml {

bool ParseAhead(const QString& path, RecordStream& stream, BlockParse* parse, bool* handlerStopped) {
    AheadQueue queue;
    stream.ahead = &queue;
    std::exception_ptr parseFailure;
    std::thread parser;
    try {
        parser = HelperPlacement::StartOffCaller([&] {
            // What the parse throws (it may run out of memory) is thrown again on the reading thread.
            try {
                TreeBuilder builder(stream);
                *parse = ParseInBlocks(path, stream.ctxt, &builder);
                if (parse->doc)
                    xmlFreeDoc(std::exchange(parse->doc, nullptr));
                if (!stream.stopped)
                    stream.sendBatch();
            } catch (...) {
                parseFailure = std::current_exception();
            }
            queue.close();
        });
    } catch (const std::system_error&) {
        stream.ahead = nullptr;
        return false;
    }
    {
        // However the handlers end (one may throw), the parse is stopped and waited for first.
        struct EndParse {
            AheadQueue& queue;
            std::thread& parser;
            ~EndParse() {
                queue.stop();
                parser.join();
            }
        } endParse{queue, parser};
        AheadQueue::Batch batch;
        std::vector<std::shared_ptr<Tree>> done;
        while (!*handlerStopped && queue.pop(&batch, &done)) {
            for (AheadQueue::Item& item : batch) {
                const bool root = item.root;
                *handlerStopped = !(root ? (*stream.onRoot)(item.node) : (*stream.onRecord)(item.node));
                // A record's tree no handler kept goes back to the parse.
                std::shared_ptr<Tree> tree = NodeAccess::tree(item.node);
                item = AheadQueue::Item();
                if (!root && tree.use_count() == 1)
                    done.push_back(std::move(tree));
                if (*handlerStopped)
                    break;
            }
            batch.clear();
        }
    }
    if (parseFailure)
        std::rethrow_exception(parseFailure);
    return true;
}

}  // namespace DvXml
