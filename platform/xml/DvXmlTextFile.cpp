#include "platform/xml/DvXmlTextFile.h"

#include "platform/base/Cp932.h"
#include "platform/base/HelperThreads.h"
#include "platform/xml/DvXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DvXml {

namespace {
thread_local QStringList scratchFolders;  // cleaned, each ending in "/"

// A new file of its own beside target, named target + "." + six characters, created exclusively
// with the permissions a saved file gets: those of the file it replaces, or the defaults.
int CreateBeside(const QByteArray& target, const struct stat* existing, QByteArray* temp) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = target + '.';
        for (int i = 0; i < 6; ++i)
            name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existing ? 0600 : 0666);
        if (fd >= 0) {
            if (existing)
                ::fchmod(fd, existing->st_mode & 07777);
            *temp = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}
}  // namespace

// The batch's files and the helper threads that wait for them, one file at a time each.
struct SyncBatch::Syncs {
    enum : char {
        kWaiting,
        kSynced,
        kFailed
    };
    std::mutex mutex;  // guards synced while the helpers run
    std::vector<Pending> pending;
    std::vector<char> synced;  // per pending file
    HelperThreads helpers{4};

    static bool Sync(const QByteArray& temp) {
        const int fd = ::open(temp.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool ok = ::fdatasync(fd) == 0;
        return ::close(fd) == 0 && ok;
    }
};

SyncBatch::SyncBatch() : syncs_(std::make_unique<Syncs>()) {}

SyncBatch::~SyncBatch() {
    syncs_->helpers.Finish();
    for (const Pending& p : syncs_->pending)
        ::unlink(p.temp.constData());
}

void SyncBatch::Add(Pending pending) {
    Syncs& s = *syncs_;
    const QByteArray temp = pending.temp;
    size_t i = 0;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.pending.push_back(std::move(pending));
        s.synced.push_back(Syncs::kWaiting);
        i = s.pending.size() - 1;
    }
    // Without a helper the file waits for the commit.
    s.helpers.Add([&s, i, temp] {
        const bool ok = Syncs::Sync(temp);
        std::lock_guard<std::mutex> lock(s.mutex);
        s.synced[i] = ok ? Syncs::kSynced : Syncs::kFailed;
    });
}

QStringList SyncBatch::Commit() {
    Syncs& s = *syncs_;
    s.helpers.Finish();
    std::vector<Pending> pending;
    std::vector<char> synced;
    pending.swap(s.pending);
    synced.swap(s.synced);
    QStringList failed;
    for (size_t i = 0; i < pending.size(); ++i) {
        const Pending& p = pending[i];
        // A file no helper took is waited for here; a failed wait is not tried again (a second try
        // may well report nothing of what the first lost).
        const bool ok = synced[i] == Syncs::kSynced || (synced[i] == Syncs::kWaiting && Syncs::Sync(p.temp));
        if (!ok || ::rename(p.temp.constData(), p.target.constData()) != 0) {
            ::unlink(p.temp.constData());
            failed << p.name;
        }
    }
    return failed;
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

bool TextFile::Open(const QString& path, SyncBatch* batch) {
    Init();
    Abandon();
    failed_ = false;
    lossy_ = false;
    scratch_ = ScratchFolder::Holds(path);
    if (!scratch_ && batch)
        return OpenBatched(path, batch);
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

// The checks and the link's resolution of a saved file; then the file's own temporary name.
bool TextFile::OpenBatched(const QString& path, SyncBatch* batch) {
    QFileInfo existing(path);
    if (existing.exists() && (!existing.isWritable() || existing.isDir()))
        return false;
    QString finalName = path;
    if (existing.isSymLink()) {
        int depth = 128;
        while (--depth && existing.isSymLink())
            existing.setFile(existing.symLinkTarget());
        if (depth > 0)
            finalName = existing.filePath();
    }
    const QByteArray target = QFile::encodeName(finalName);
    struct stat info {};
    const bool replaces = ::stat(target.constData(), &info) == 0;
    QByteArray temp;
    const int fd = CreateBeside(target, replaces ? &info : nullptr, &temp);
    if (fd < 0)
        return false;
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(temp.constData());
        return false;
    }
    file_ = std::move(file);
    batch_ = batch;
    temp_ = temp;
    target_ = target;
    name_ = path;
    return true;
}

bool TextFile::IsOpen() const { return file_ != nullptr; }

void TextFile::Write(const QString& text) {
    if (!file_ || failed_ || text.isEmpty())
        return;
    bool lossless = true;
    const QByteArray bytes = Cp932::Encode(text, &lossless);
    WriteEncoded(bytes, lossless);
}

void TextFile::WriteEncoded(const QByteArray& bytes, bool lossless) {
    if (!file_ || failed_ || bytes.isEmpty())
        return;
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
    if (batch_) {
        ok = ok && file_->flush();
        // The write-back starts now; the batch's commit waits for it.
        if (ok)
            ::sync_file_range(int(file_->handle()), 0, 0, SYNC_FILE_RANGE_WRITE);
        file_->close();
        ok = ok && file_->error() == QFileDevice::NoError;
        if (ok)
            batch_->Add({temp_, target_, name_});
        else
            ::unlink(temp_.constData());
        batch_ = nullptr;
    } else if (scratch_) {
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
    if (batch_) {
        file_->close();
        ::unlink(temp_.constData());
        batch_ = nullptr;
    } else if (scratch_) {
        file_->close();
        QFile::remove(file_->fileName());
    } else {
        static_cast<QSaveFile&>(*file_).cancelWriting();
    }
    file_.reset();
}

}  // namespace DvXml
