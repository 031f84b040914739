#include "xmltools/shared/FileCopy.h"

#include "common/FileSteps.h"

#include <QByteArray>

#include <cerrno>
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

bool SyncFileSystem(const QString& path) { return FileSteps::SystemSteps().syncAll(path); }

bool SyncPath(const QString& path) { return FileSteps::SystemSteps().sync(path); }

}  // namespace DvXMLD2::FileCopy
