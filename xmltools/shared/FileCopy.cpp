#include "xmltools/shared/FileCopy.h"

#include "common/FileSteps.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DvXMLD2::FileCopy {

bool CopyBytes(int in, int out) {
    bool kernelCopy = true;
    for (;;) {
        ssize_t done = -1;
        if (kernelCopy) {
            done = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
            if (done < 0 && (errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP)) {
                kernelCopy = false;  // (another file system, or one that cannot): through a buffer
                continue;
            }
        } else {
            static thread_local QByteArray buffer(1 << 20, Qt::Uninitialized);
            done = ::read(in, buffer.data(), buffer.size());
            for (ssize_t written = 0; done > 0 && written < done;) {
                const ssize_t w = ::write(out, buffer.constData() + written, size_t(done - written));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0)
                    return false;
                written += w;
            }
        }
        if (done == 0)
            return true;
        if (done < 0 && errno != EINTR)
            return false;
    }
}

Result Copy(const QString& source, const QString& target) {
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return Result::Failed;
    struct stat info {};
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(in);
        return Result::Failed;
    }
    const QByteArray to = QFile::encodeName(target);
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return Result::Failed;
    }
    bool ok = CopyBytes(in, out);
    ::close(in);
    // The source's permission bits, and the owner may write (as the task's other files).
    const bool writable = ::fchmod(out, (info.st_mode & 0777) | S_IWUSR) == 0;
    if (::close(out) != 0)
        ok = false;
    if (!ok) {
        ::unlink(to.constData());
        return Result::Failed;
    }
    return writable ? Result::Copied : Result::NotWritable;
}

bool SyncFileSystem(const QString& path) { return FileSteps::SystemSteps().syncAll(path); }

bool SyncPath(const QString& path) { return FileSteps::SystemSteps().sync(path); }

}  // namespace DvXMLD2::FileCopy
