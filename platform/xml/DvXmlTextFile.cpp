#include "platform/xml/DvXmlTextFile.h"

#include "platform/base/Cp932.h"
#include "platform/xml/DvXml.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace DvXml {

namespace {
thread_local QStringList scratchFolders;  // cleaned, each ending in "/"
}

ScratchFolder::ScratchFolder(const QString& folder) {
    if (folder.isEmpty())
        return;  // no folder, nothing marked
    folder_ = QDir::cleanPath(folder) + QLatin1Char('/');
    scratchFolders.append(folder_);
}

ScratchFolder::~ScratchFolder() {
    if (!folder_.isEmpty())
        scratchFolders.removeOne(folder_);
}

bool ScratchFolder::Holds(const QString& path) {
    if (scratchFolders.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(path);
    for (const QString& folder : std::as_const(scratchFolders))
        if (clean.startsWith(folder))
            return true;
    return false;
}

TextFile::TextFile() = default;

TextFile::~TextFile() { Abandon(); }

bool TextFile::Open(const QString& path) {
    Init();
    Abandon();
    failed_ = false;
    lossy_ = false;
    scratch_ = ScratchFolder::Holds(path);
    if (scratch_)
        file_ = std::make_unique<QFile>(path);
    else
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
    if (scratch_) {
        ok = ok && file_->flush();
        file_->close();
        ok = ok && file_->error() == QFileDevice::NoError;
        if (!ok)
            QFile::remove(file_->fileName());
    } else if (ok) {
        ok = static_cast<QSaveFile&>(*file_).commit();
    } else {
        static_cast<QSaveFile&>(*file_).cancelWriting();
    }
    file_.reset();
    return ok;
}

void TextFile::Abandon() {
    if (!file_)
        return;
    if (scratch_) {
        file_->close();
        QFile::remove(file_->fileName());
    } else {
        static_cast<QSaveFile&>(*file_).cancelWriting();
    }
    file_.reset();
}

}  // namespace DvXml
