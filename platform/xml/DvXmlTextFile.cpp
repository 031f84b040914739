#include "platform/xml/DvXmlTextFile.h"

#include "platform/base/Cp932.h"
#include "platform/xml/DvXml.h"

#include <QSaveFile>

namespace DvXml {

TextFile::TextFile() = default;

TextFile::~TextFile() { Abandon(); }

bool TextFile::Open(const QString& path) {
    Init();
    Abandon();
    failed_ = false;
    lossy_ = false;
    file_ = std::make_unique<QSaveFile>(path);
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file_.reset();
        return false;
    }
    return true;
}

bool TextFile::IsOpen() const { return file_ != nullptr; }

void TextFile::Write(const QString& text) {
    if (!file_ || failed_ || text.isEmpty())
        return;
    bool lossless = true;
    const QByteArray bytes = Cp932::Encode(text, &lossless);
    if (!lossless)
        lossy_ = true;
    if (file_->write(bytes) != bytes.size())
        failed_ = true;
}

void TextFile::WriteLine(const QString& text) {
    Write(text);
    if (file_ && !failed_ && file_->write("\r\n", 2) != 2)
        failed_ = true;
}

bool TextFile::Close() {
    if (!file_)
        return false;
    bool ok = !failed_;
    if (ok)
        ok = file_->commit();
    else
        file_->cancelWriting();
    file_.reset();
    return ok;
}

void TextFile::Abandon() {
    if (file_) {
        file_->cancelWriting();
        file_.reset();
    }
}

}  // namespace DvXml
