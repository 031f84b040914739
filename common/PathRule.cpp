#include "common/PathRule.h"

#include "platform/base/CaseFold.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>

namespace PathRule {

struct FolderListings {
    struct Folder {
        dev_t device = 0;
        ino_t inode = 0;
        timespec changed{};
        timespec modified{};
        bool listed = false;
        QHash<QString, bool> links;        // each entry's name: true when it is a symbolic link
        QHash<QString, QString> byFolded;  // folded name -> the first entry in listing order
        QString canonical;                 // null until asked
    };
    QHash<QString, Folder> folders;
};

namespace {

thread_local FolderListings* activeListings = nullptr;

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The kept state of a folder, made anew when the folder changed; null outside a scope or when the
// folder is not there.
FolderListings::Folder* KeptFolder(const QString& folder) {
    if (!activeListings)
        return nullptr;
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return nullptr;
    FolderListings::Folder& kept = activeListings->folders[folder];
    if (kept.device != info.st_dev || kept.inode != info.st_ino || !SameTime(kept.changed, info.st_ctim) ||
        !SameTime(kept.modified, info.st_mtim)) {
        kept = FolderListings::Folder();
        kept.device = info.st_dev;
        kept.inode = info.st_ino;
        kept.changed = info.st_ctim;
        kept.modified = info.st_mtim;
    }
    return &kept;
}

void List(const QString& folder, FolderListings::Folder& kept) {
    if (kept.listed)
        return;
    kept.listed = true;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        kept.links.insert(name, entry.isSymLink());
        const QString folded = CaseFold::Folded(name);
        if (!kept.byFolded.contains(folded))
            kept.byFolded.insert(folded, name);
    }
}

// The entry of the folder that equals name without regard to case (the first in listing order);
// empty when none does.
QString MatchInFolder(const QDir& dir, const QString& part) {
    if (FolderListings::Folder* kept = KeptFolder(dir.path())) {
        List(dir.path(), *kept);
        return kept->byFolded.value(CaseFold::Folded(part));
    }
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(part, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

// The folder's path with its links resolved, kept while a scope lives.
QString CanonicalFolder(const QString& folder) {
    FolderListings::Folder* kept = KeptFolder(folder);
    if (!kept)
        return QFileInfo(folder).canonicalFilePath();
    if (kept->canonical.isNull())
        kept->canonical = QFileInfo(folder).canonicalFilePath();
    return kept->canonical;
}

// The path with its links resolved: inside a scope, an entry that is no link is its folder's
// resolved path and its own name.
QString Canonical(const QString& path) {
    if (activeListings) {
        const QFileInfo info(path);
        const QString folder = info.path();
        const QString name = info.fileName();
        if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")) {
            if (FolderListings::Folder* kept = KeptFolder(folder)) {
                List(folder, *kept);
                const auto link = kept->links.constFind(name);
                if (link != kept->links.constEnd() && !link.value()) {
                    const QString base = CanonicalFolder(folder);
                    if (!base.isEmpty())
                        return base == QLatin1String("/") ? base + name : base + QLatin1Char('/') + name;
                }
            }
        }
    }
    return QFileInfo(path).canonicalFilePath();
}

// Inside a scope, the name's parts looked up in the listings of the folder and the folders below it,
// without regard to case as FindPath does. Below an existing folder, a name whose parts are no links
// stays inside it. True with the answer (in *found the path, or empty
// when a part is missing); false when the listings cannot tell (no scope, the folder missing or no
// folder, a "." part, a link on the way), and the disk is asked instead.
bool WalkListings(const QString& folder, const QStringList& parts, QString* found) {
    // FindPath answers a clean path: the folder must be one, and "." would not stay in front.
    if (!activeListings || parts.isEmpty() || folder.isEmpty() || folder == QLatin1String(".") ||
        QDir::cleanPath(folder) != folder)
        return false;
    FolderListings::Folder* kept = KeptFolder(folder);
    if (!kept)
        return false;
    if (kept->canonical.isNull())
        kept->canonical = QFileInfo(folder).canonicalFilePath();
    if (kept->canonical.isEmpty())
        return false;
    QString current = folder;
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part == QLatin1String("."))
            return false;
        if (i > 0 && !(kept = KeptFolder(current)))
            return false;
        List(current, *kept);
        QString entry = part;
        auto link = kept->links.constFind(part);
        if (link == kept->links.constEnd()) {
            entry = kept->byFolded.value(CaseFold::Folded(part));
            if (entry.isEmpty()) {
                found->clear();
                return true;
            }
            link = kept->links.constFind(entry);
        }
        if (link.value())
            return false;
        current = current == QLatin1String("/") ? current + entry : current + QLatin1Char('/') + entry;
    }
    *found = current;
    return true;
}

}  // namespace

ListingScope::ListingScope() : previous_(activeListings) { activeListings = new FolderListings; }

ListingScope::~ListingScope() {
    delete activeListings;
    activeListings = previous_;
}

QString FindPath(const QString& path) {
    if (path.trimmed().isEmpty())
        return QString();
    QString clean = QDir::cleanPath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (QFileInfo::exists(clean))
        return clean;
    const bool absolute = clean.startsWith(QLatin1Char('/'));
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    for (const QString& part : parts) {
        QDir dir(current);
        QString next = dir.filePath(part);
        if (!QFileInfo::exists(next)) {
            const QString match = MatchInFolder(dir, part);
            if (match.isEmpty())
                return QString();
            next = dir.filePath(match);
        }
        current = next;
    }
    if (!absolute && current.startsWith(QLatin1String("./")))
        current = current.mid(2);
    return current;
}

bool FileExists(const QString& path) {
    const QString found = FindPath(path);
    return !found.isEmpty() && QFileInfo(found).isFile();
}

bool PathExists(const QString& path) { return !FindPath(path).isEmpty(); }

QString JoinInside(const QString& folder, const QString& relativeName) {
    QString found;
    return JoinInside(folder, relativeName, &found);
}

QString JoinInside(const QString& folder, const QString& relativeName, QString* found) {
    found->clear();
    QString name = QString(relativeName).replace(QLatin1Char('\\'), QLatin1Char('/')).trimmed();
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return QString();
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String(".."))
            return QString();
    }
    const QString base = RemoveTrailingSeparators(folder);
    const QString joined = base + QLatin1Char('/') + parts.join(QLatin1Char('/'));
    if (WalkListings(base, parts, found))
        return joined;
    // After symbolic links are resolved the name must still be inside the folder; one that leads
    // out is no file of the folder's. (A name that does not exist stays as joined: it is missing.)
    const QString there = FindPath(joined);
    if (there.isEmpty())
        return joined;
    if (!IsInside(folder, there))
        return QString();
    *found = there;
    return joined;
}

bool IsInside(const QString& folder, const QString& path) {
    const QString base = activeListings ? CanonicalFolder(folder) : QFileInfo(folder).canonicalFilePath();
    const QString target = Canonical(path);
    return !base.isEmpty() && !target.isEmpty() && (target == base || target.startsWith(base + QLatin1Char('/')));
}

QString Resolved(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    QString head = clean;
    QString rest;
    while (!QFileInfo::exists(head)) {
        const QFileInfo info(head);
        const QString parent = info.path();
        if (parent == head || head.isEmpty())
            break;
        rest.prepend(QLatin1Char('/') + info.fileName());
        head = parent;
    }
    const QString canonical = QFileInfo(head).canonicalFilePath();
    return (canonical.isEmpty() ? head : canonical) + rest;
}

bool IsInsideResolved(const QString& resolvedPath, const QString& resolvedFolder) {
    if (resolvedFolder == QLatin1String("/"))
        return resolvedPath.startsWith(QLatin1Char('/'));
    return resolvedPath.startsWith(resolvedFolder + QLatin1Char('/'));
}

bool StaysInside(const QString& folder, const QString& path) {
    QString existing = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList below;
    while (!existing.isEmpty() && !QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
        const int cut = existing.lastIndexOf(QLatin1Char('/'));
        if (cut <= 0)
            return false;
        below.prepend(existing.mid(cut + 1));
        existing = existing.left(cut);
    }
    if (below.contains(QStringLiteral("..")))
        return false;
    return IsInside(folder, existing);
}

QString FileNameOf(const QString& path) {
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? path : path.mid(cut + 1);
}

QString FolderOf(const QString& path) {
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? path : path.left(cut);
}

QString RemoveTrailingSeparators(const QString& path) {
    QString result = path;
    while (result.size() > 1 && (result.endsWith(QLatin1Char('/')) || result.endsWith(QLatin1Char('\\'))))
        result.chop(1);
    return result;
}
}  // namespace PathRule
