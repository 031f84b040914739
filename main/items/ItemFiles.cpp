#include "main/items/ItemFiles.h"

#include "common/PathRule.h"
#include "common/basShell.h"
#include "main/items/ItemHost.h"
#include "platform/base/HelperThreads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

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

namespace {
// Below this many names the looks cost less than starting threads for them.
constexpr qsizetype kLeastNamesAhead = 256;
// Names a helper takes at a time.
constexpr qsizetype kNamesAtATime = 64;
constexpr unsigned kMostLookers = 3;
// How many looks ahead of the one taken the next are fetched.
constexpr size_t kPrefetchDistance = 8;
}  // namespace

struct FolderScope::Ahead {
    // What a look keeps of an entry's stat: what StoredPath reads of it.
    struct Look {
        int looked = -1;
        mode_t mode = 0;
        qint64 size = 0;
        struct timespec modified {};
    };
    explicit Ahead(const QStringList& names) : names(names), looks(size_t(names.size())), made(size_t(names.size())) {}

    // Takes names a group at a time until none is left or the scope goes.
    void LookAt(int handle) {
        for (;;) {
            const qsizetype first = next.fetch_add(kNamesAtATime, std::memory_order_relaxed);
            for (qsizetype i = first; i < std::min(first + kNamesAtATime, names.size()); ++i) {
                if (stop.load(std::memory_order_relaxed))
                    return;
                const QString& name = names[i];
                if (!IsSingleName(name))
                    continue;  // StoredPath looks at no such name
                struct stat entry {};
                Look& look = looks[size_t(i)];
                look.looked = ::fstatat(handle, QFile::encodeName(name).constData(), &entry, AT_SYMLINK_NOFOLLOW);
                look.mode = entry.st_mode;
                look.size = entry.st_size;
                look.modified = entry.st_mtim;
                made[size_t(i)].store(true, std::memory_order_release);
            }
            if (first + kNamesAtATime >= names.size())
                return;
        }
    }

    const QStringList names;
    std::vector<Look> looks;
    std::vector<std::atomic<bool>> made;
    std::atomic<qsizetype> next{0};  // the first name no helper has taken
    std::atomic<bool> stop{false};
    qsizetype expected = 0;  // the name StoredPath is asked for next
    std::unique_ptr<HelperThreads> helpers;
};

FolderScope::~FolderScope() {
    if (ahead_) {
        ahead_->stop = true;
        ahead_->helpers.reset();
    }
    if (handle_ >= 0)
        ::close(handle_);
    activeFolder = previous_;
}

void FolderScope::LookAhead(const QStringList& names) {
    if (handle_ < 0 || names.size() < kLeastNamesAhead)
        return;
    if (ahead_) {
        ahead_->stop = true;
        ahead_->helpers.reset();
    }
    ahead_ = std::make_unique<Ahead>(names);
    const unsigned cpus = std::max(1u, std::thread::hardware_concurrency());
    const int lookers = int(std::min(kMostLookers, std::max(1u, cpus - 1)));
    ahead_->helpers = std::make_unique<HelperThreads>(lookers);
    for (int i = 0; i < lookers; ++i)
        if (!ahead_->helpers->Add([ahead = ahead_.get(), handle = handle_] { ahead->LookAt(handle); }))
            break;  // no thread: the caller looks at every name itself
}

qsizetype FolderScope::LookedAhead() const {
    if (!ahead_)
        return 0;
    return std::count_if(ahead_->made.begin(), ahead_->made.end(),
                         [](const std::atomic<bool>& made) { return made.load(std::memory_order_acquire); });
}

bool FolderScope::TakeLookAhead(const QString& name, struct stat& entry, int& looked) const {
    Ahead* ahead = ahead_.get();
    if (!ahead || ahead->expected >= ahead->names.size())
        return false;
    // A caller that asks with the names it gave is answered without reading the name again.
    const QString& expected = ahead->names[ahead->expected];
    if (!(expected.constData() == name.constData() && expected.size() == name.size()) && expected != name)
        return false;
    const size_t i = size_t(ahead->expected++);
    // The looks were written on other CPUs: the next ones are asked for on the way.
    if (i + kPrefetchDistance < ahead->looks.size()) {
        __builtin_prefetch(&ahead->looks[i + kPrefetchDistance]);
        __builtin_prefetch(&ahead->made[i + kPrefetchDistance]);
    }
    if (!ahead->made[i].load(std::memory_order_acquire))
        return false;
    const Ahead::Look& look = ahead->looks[i];
    looked = look.looked;
    entry.st_mode = look.mode;
    entry.st_size = look.size;
    entry.st_mtim = look.modified;
    return true;
}

QString StoredPath(const QString& folder, const QString& name) { return StoredPath(folder, name, nullptr); }

QString StoredPath(const QString& folder, const QString& name, EntryLook* look) {
    if (look)
        *look = EntryLook();
    const FolderScope* scope = activeFolder;
    const bool scoped = scope && scope->handle_ >= 0 && scope->folder_ == folder;
    // Every name asked for takes its turn among the names given ahead, a name not looked at as well.
    struct stat entry {};
    int looked = -1;
    const bool lookedAhead = scoped && scope->TakeLookAhead(name, entry, looked);
    if (!IsSingleName(name))
        return QString();
    // A link that leads out of the folder is no file of the folder's. A single name that is no link
    // names an entry of the folder itself, so only a link needs its target resolved; for any other
    // entry the look is the entry's own (a stat would see the same), and the caller may keep it.
    const QString joined = folder + QLatin1Char('/') + name;
    if (!lookedAhead)
        looked = scoped ? ::fstatat(scope->handle_, QFile::encodeName(name).constData(), &entry, AT_SYMLINK_NOFOLLOW)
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
