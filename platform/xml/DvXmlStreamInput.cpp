// A file parsed a block at a time: the input that checks each block's limits before libxml2 sees it,
// and the parse over it.
#include "platform/xml/DvXmlStreamInput.h"
#include "platform/xml/DvXmlFile.h"
#include "platform/xml/DvXmlLimits.h"
#include "platform/xml/DvXmlMarkupScan.h"
#include "platform/xml/DvXmlParser.h"
#include "platform/xml/DvXmlTree.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace DvXml {

namespace {

// The input of a read in records: the file a block at a time, each block's limits checked before the
// parser sees it. Only what was checked is handed on; an item a block holds only in part waits for
// the next block, which is made larger while no item completes, so that a long one is not scanned
// again block after block.
class StreamInput {
public:
    StreamInput(QFile& file, const QString& url) : file_(file), url_(url), maxMarkup_(MaxMarkupOf(file.size())) {}

    // A UTF-16 file is read whole: its limits are checked on its text converted.
    bool readWhole() {
        if (!file_.seek(0))
            return false;
        buffer_ = file_.readAll();
        if (file_.error() != QFileDevice::NoError)
            return Unreadable();
        const QByteArray scanned = ScannableOf(buffer_);
        scanMarkup(scanned.constData(), scanned.size(), MaxMarkupOf(scanned.size()), scan_, true);
        if (Refuse(scan_, MaxMarkupOf(scanned.size()), scanned.size(), url_, &error_))
            return false;
        checked_ = buffer_.size();
        end_ = true;
        return true;
    }

    // libxml2's read: the next checked bytes; 0 at the end, -1 on a failure (error()).
    static int Read(void* context, char* out, int length) {
        auto& in = *static_cast<StreamInput*>(context);
        while (in.at_ == in.checked_) {
            if (in.end_)
                return 0;
            if (!in.fill())
                return -1;
        }
        const int n = int(std::min<qsizetype>(length, in.checked_ - in.at_));
        std::memcpy(out, in.buffer_.constData() + in.at_, size_t(n));
        in.at_ += n;
        return n;
    }

    // Set when the input failed: the file broke a limit or could not be read.
    const ParseError& error() const { return error_; }

private:
    // Read a block at a time: the input holds about a block and the item it waits in, beside a check
    // that runs on another thread.
    static constexpr qsizetype kBlock = qsizetype(64) << 10;

    bool Unreadable() {
        error_ = {kErrFileUnreadable, QStringLiteral("ファイルを読み込めません。"), 0, 0, url_};
        return false;
    }

    bool fill() {
        buffer_.remove(0, at_);
        checked_ -= at_;
        at_ = 0;
        // Without progress the last time, the waiting item is longer than the block: twice the room.
        const qsizetype room = std::max(kBlock, stalled_ ? 2 * (buffer_.size() - checked_) : kBlock);
        const qsizetype before = buffer_.size();
        buffer_.resize(before + room);
        const qint64 got = file_.read(buffer_.data() + before, room);
        if (got < 0)
            return Unreadable();
        buffer_.resize(before + qsizetype(got));
        const bool last = got == 0;
        const qsizetype done =
            scanMarkup(buffer_.constData() + checked_, buffer_.size() - checked_, maxMarkup_, scan_, last);
        if (Refuse(scan_, maxMarkup_, file_.size(), url_, &error_))
            return false;
        stalled_ = done == 0 && !last;
        checked_ += done;
        end_ = last;
        return true;
    }

    QFile& file_;
    const QString url_;
    const qint64 maxMarkup_;
    MarkupScan scan_;
    QByteArray buffer_;
    qsizetype at_ = 0;       // the next byte to hand on
    qsizetype checked_ = 0;  // the end of the checked bytes
    bool end_ = false;       // the file is read to its end and checked
    bool stalled_ = false;   // the last block completed no item
    ParseError error_;
};

}  // namespace

BlockParse ParseInBlocks(const QString& path, xmlParserCtxtPtr ctxt, TreeBuilder* builder) {
    BlockParse parse;
    if (!ctxt) {
        parse.error = {kErrParse, QStringLiteral("XML パーサを作成できません。"), 0, 0, path};
        return parse;
    }
    // A handler that throws unwinds through the parse: the document it left half made goes too.
    const auto freeParser = [](xmlParserCtxtPtr c) {
        if (c->myDoc)
            xmlFreeDoc(std::exchange(c->myDoc, nullptr));
        xmlFreeParserCtxt(c);
    };
    const std::unique_ptr<xmlParserCtxt, decltype(freeParser)> owned(ctxt, freeParser);
    Tree d;
    d.url = path;
    QString local;
    QFileInfo info;
    if (!readDocumentFile(d, path, &local, &info)) {
        parse.error = d.error;
        return parse;
    }
    QFile file(local);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        parse.error = {kErrFileUnreadable, QStringLiteral("ファイルを読み込めません。"), 0, 0, path};
        return parse;
    }
    StreamInput input(file, path);
    if (IsUtf16(file.peek(2)) && !input.readWhole()) {
        parse.error = input.error();
        return parse;
    }
    ErrorCollector collector;
    const QByteArray urlBytes = path.toUtf8();
    {
        const ActiveParse active(builder, &collector);
        parse.doc =
            xmlCtxtReadIO(ctxt, StreamInput::Read, nullptr, &input, urlBytes.constData(), nullptr, kParseOptions);
    }
    const bool wellFormed = parse.doc && ctxt->wellFormed && ctxt->nsWellFormed;
    if (input.error().errorCode != 0)
        parse.error = input.error();
    else if (!wellFormed)
        parse.error = FaultOf(collector, path);
    return parse;
}

}  // namespace DvXml
