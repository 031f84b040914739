#include "main/items/ItemFiles.h"

#include "common/PathRule.h"
#include "common/basShell.h"
#include "main/items/ItemHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DvD20::ItemFiles {

bool IsSingleName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

static thread_local FolderScope* activeFolder = nullptr;

FolderScope::FolderScope(const QString& folder) : folder_(folder), previous_(activeFolder) {
    if (!folder.isEmpty() && !folder.contains(QChar(0)))
        handle_ = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    activeFolder = this;
}

FolderScope::~FolderScope() {
    if (handle_ >= 0)
        ::close(handle_);
    activeFolder = previous_;
}

QString StoredPath(const QString& folder, const QString& name) { return StoredPath(folder, name, nullptr); }

QString StoredPath(const QString& folder, const QString& name, EntryLook* look) {
    if (look)
        *look = EntryLook();
    if (!IsSingleName(name))
        return QString();
    // A link that leads out of the folder is no file of the folder's. A single name that is no link
    // names an entry of the folder itself, so only a link needs its target resolved; for any other
    // entry the look is the entry's own (a stat would see the same), and the caller may keep it.
    const QString joined = folder + QLatin1Char('/') + name;
    struct stat entry {};
    const FolderScope* scope = activeFolder;
    const int looked = scope && scope->handle_ >= 0 && scope->folder_ == folder
                           ? ::fstatat(scope->handle_, QFile::encodeName(name).constData(), &entry, AT_SYMLINK_NOFOLLOW)
                           : ::lstat(QFile::encodeName(joined).constData(), &entry);
    if (looked != 0) {
        if (look)
            look->seen = true;
        return joined;
    }
    if (!S_ISLNK(entry.st_mode)) {
        if (look) {
            look->seen = true;
            look->isFile = !S_ISDIR(entry.st_mode);
            look->size = entry.st_size;
            look->modifiedMs = qint64(entry.st_mtim.tv_sec) * 1000 + entry.st_mtim.tv_nsec / 1000000;
        }
        return joined;
    }
    if (QFileInfo::exists(joined) && !PathRule::IsInside(folder, joined))
        return QString();
    return joined;
}

bool SameFile(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

bool TrashFiles(const QStringList& paths) {
    QStringList existing;
    for (const QString& path : paths)
        if (!path.isEmpty() && QFileInfo::exists(path))
            existing << path;
    if (existing.isEmpty())
        return true;
    QString list;
    for (const QString& path : existing)
        list += path + QChar(0);
    list += QChar(0);
    const int flags = basShell::FOF_SILENT | basShell::FOF_NOCONFIRMATION | basShell::FOF_ALLOWUNDO;
    return basShell::DeleteFiles(list, flags, ItemHost::OwnerWindow(), QString()) == 0;
}

QString CopyToPrivateName(const QString& source, const QString& folder) {
    QTemporaryFile target(folder + QStringLiteral("/.~tm-XXXXXX"));
    target.setAutoRemove(false);
    if (!target.open())
        return QString();
    const QString path = target.fileName();
    QFile in(source);
    bool ok = in.open(QIODevice::ReadOnly);
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            ok = false;
        else if (target.write(chunk) != chunk.size())
            ok = false;
    }
    ok = ok && target.flush();
    target.close();
    if (!ok) {
        QFile::remove(path);
        return QString();
    }
    return path;
}

Staging::Staging() = default;

Staging::~Staging() { Restore(); }

bool Staging::SetAside(const QString& path) {
    if (!QFileInfo::exists(path))
        return true;
    const QFileInfo info(path);
    auto folder = std::make_shared<QTemporaryDir>(info.absolutePath() + QStringLiteral("/.~stage-XXXXXX"));
    if (!folder->isValid())
        return false;
    const QString staged = folder->path() + QLatin1Char('/') + info.fileName();
    if (!QFile::rename(path, staged))
        return false;
    m_entries.append({path, staged, folder});
    return true;
}

void Staging::Restore() {
    for (int i = m_entries.size() - 1; i >= 0; --i) {
        const Entry& e = m_entries.at(i);
        if (!QFileInfo::exists(e.original)) {
            QFile::rename(e.staged, e.original);
        } else {
            // The name was taken meanwhile: keep the file beside it rather than lose it.
            const QFileInfo info(e.original);
            for (int n = 1; n <= 10000; ++n) {
                const QString other = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                                      QLatin1Char('-') + QString::number(n) +
                                      (info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix());
                if (!QFileInfo::exists(other) && QFile::rename(e.staged, other))
                    break;
            }
        }
    }
    m_entries.clear();
}

void Staging::Discard() {
    for (const Entry& e : m_entries) {
        if (!TrashFiles({e.staged})) {
            // A file the trash refuses is kept: its private folder stays rather than deleting it.
            e.folder->setAutoRemove(false);
        }
    }
    m_entries.clear();
}

int Staging::Count() const { return static_cast<int>(m_entries.size()); }

}  // namespace DvD20::ItemFiles
