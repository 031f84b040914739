#include "platform/xml/DvXmlTextFile.h"

#include "platform/base/Cp932.h"
#include "platform/base/HelperThreads.h"
#include "platform/xml/DvXml.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DvXml {

namespace {
thread_local QList<ScratchFolder*> scratchFolders;

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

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

    // The system's error, 0 when the file is on the disk.
    static int Sync(const QByteArray& temp) {
        const int fd = ::open(temp.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return errno;
        int error = ::fdatasync(fd) == 0 ? 0 : errno;
        if (::close(fd) != 0 && error == 0)
            error = errno;
        return error;
    }
    std::vector<int> errors;  // per pending file, the failed wait's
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
        s.errors.push_back(0);
        i = s.pending.size() - 1;
    }
    // Without a helper the file waits for the commit.
    s.helpers.Add([&s, i, temp] {
        const int error = Syncs::Sync(temp);
        std::lock_guard<std::mutex> lock(s.mutex);
        s.synced[i] = error == 0 ? Syncs::kSynced : Syncs::kFailed;
        s.errors[i] = error;
    });
}

QStringList SyncBatch::Commit() {
    Syncs& s = *syncs_;
    s.helpers.Finish();
    std::vector<Pending> pending;
    std::vector<char> synced;
    std::vector<int> errors;
    pending.swap(s.pending);
    synced.swap(s.synced);
    errors.swap(s.errors);
    QStringList failed;
    for (size_t i = 0; i < pending.size(); ++i) {
        const Pending& p = pending[i];
        // A file no helper took is waited for here; a failed wait is not tried again (a second try
        // may well report nothing of what the first lost).
        int error = synced[i] == Syncs::kWaiting ? Syncs::Sync(p.temp) : errors[i];
        if (error == 0 && ::rename(p.temp.constData(), p.target.constData()) != 0)
            error = errno;
        if (error != 0) {
            ::unlink(p.temp.constData());
            failed << p.name;
            failures_.insert(p.name, SystemReason(error));
        }
    }
    return failed;
}

ScratchFolder::ScratchFolder(const QString& folder, WriteStep write) : write_(write) {
    if (folder.isEmpty())
        return;  // no folder, nothing marked
    folder_ = QDir::cleanPath(folder) + QLatin1Char('/');
    scratchFolders.append(this);
}

ScratchFolder::~ScratchFolder() {
    if (!folder_.isEmpty())
        scratchFolders.removeOne(this);
}

ScratchFolder* ScratchFolder::Holding(const QString& path) {
    if (scratchFolders.isEmpty())
        return nullptr;
    const QString clean = QDir::cleanPath(path);
    for (ScratchFolder* folder : std::as_const(scratchFolders))
        if (clean.startsWith(folder->folder_))
            return folder;
    return nullptr;
}

bool ScratchFolder::Holds(const QString& path) { return Holding(path) != nullptr; }

QString ScratchFolder::Failure(const QString& path) const { return failures_.value(QDir::cleanPath(path)); }

void ScratchFolder::Written(const QString& path, const QString& failure) {
    if (failure.isEmpty())
        failures_.remove(QDir::cleanPath(path));
    else
        failures_.insert(QDir::cleanPath(path), failure);
}

TextFile::TextFile() = default;

TextFile::~TextFile() { Abandon(); }

bool TextFile::Open(const QString& path, SyncBatch* batch) {
    Init();
    Abandon();
    failed_ = false;
    lossy_ = false;
    failure_.clear();
    path_ = path;
    const ScratchFolder* folder = ScratchFolder::Holding(path);
    scratch_ = folder != nullptr;
    stepped_ = folder && folder->write_;
    if (!scratch_ && batch)
        return OpenBatched(path, batch);
    if (stepped_)
        file_ = std::make_unique<QBuffer>();
    else if (scratch_)
        file_ = std::make_unique<QFile>(path);
    else
        file_ = std::make_unique<QSaveFile>(path);
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        SetFailure(file_->errorString());
        file_.reset();
        return false;
    }
    return true;
}

void TextFile::SetFailure(const QString& reason) {
    failure_ = reason;
    if (ScratchFolder* folder = scratch_ ? ScratchFolder::Holding(path_) : nullptr)
        folder->Written(path_, reason);
}

// The checks and the link's resolution of a saved file; then the file's own temporary name.
bool TextFile::OpenBatched(const QString& path, SyncBatch* batch) {
    QFileInfo existing(path);
    if (existing.exists() && (!existing.isWritable() || existing.isDir())) {
        failure_ = SystemReason(existing.isDir() ? EISDIR : EACCES);
        return false;
    }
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
    if (fd < 0) {
        failure_ = SystemReason(errno);
        return false;
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        failure_ = file->errorString();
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
    QFileDevice* device = qobject_cast<QFileDevice*>(file_.get());
    if (batch_) {
        ok = ok && device->flush();
        // The write-back starts now; the batch's commit waits for it.
        if (ok)
            ::sync_file_range(int(device->handle()), 0, 0, SYNC_FILE_RANGE_WRITE);
        device->close();
        ok = ok && device->error() == QFileDevice::NoError;
        if (ok)
            batch_->Add({temp_, target_, name_});
        else
            ::unlink(temp_.constData());
        batch_ = nullptr;
    } else if (stepped_) {
        const ScratchFolder* folder = ScratchFolder::Holding(path_);
        QString reason;
        ok = ok && folder && folder->write_(path_, static_cast<QBuffer&>(*file_).data(), &reason);
        if (!ok) {
            QFile::remove(path_);
            SetFailure(reason);
        }
    } else if (scratch_) {
        ok = ok && device->flush();
        device->close();
        ok = ok && device->error() == QFileDevice::NoError;
        if (!ok)
            QFile::remove(path_);
    } else if (ok) {
        ok = static_cast<QSaveFile&>(*file_).commit();
    } else {
        static_cast<QSaveFile&>(*file_).cancelWriting();
    }
    if (!ok && failure_.isEmpty() && device && device->error() != QFileDevice::NoError)
        SetFailure(device->errorString());
    else if (ok && scratch_)
        SetFailure(QString());  // an earlier failure of the file is over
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
    } else if (stepped_) {
        file_->close();
        QFile::remove(path_);
    } else if (scratch_) {
        file_->close();
        QFile::remove(path_);
    } else {
        static_cast<QSaveFile&>(*file_).cancelWriting();
    }
    file_.reset();
}

}  // namespace DvXml
