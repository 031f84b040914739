#include "common/PathRule.h"

#include "platform/base/CaseFold.h"
#include "platform/base/Contract.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace PathRule {

struct FolderListings {
    struct Folder {
        dev_t device = 0;
        ino_t inode = 0;
        timespec changed{};
        timespec modified{};
        bool looked = false;  // its status was read since the scope began or was told to look again
        bool listed = false;
        bool clean = false;                // its path is as QDir::cleanPath writes it
        QHash<QString, bool> links;        // each entry's name: true when it is a symbolic link
        QSet<QString> files;               // the entries the listing gives as files (no links)
        QHash<QString, QString> byFolded;  // folded name -> of the entries, the first in code order
        QString canonical;                 // null until asked
    };
    bool lookOnce = false;
    QString within;  // the folder whose own and whose folders' listings are kept; empty: every folder
    QHash<QString, Folder> folders;
};

namespace {

thread_local FolderListings* activeListings = nullptr;

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The kept state of a folder, made anew when the folder changed; null outside a scope or when the
// folder is not there. A scope that looks once reads the status of a folder it keeps only when told.
FolderListings::Folder* KeptFolder(const QString& folder) {
    if (!activeListings)
        return nullptr;
    const QString& within = activeListings->within;
    if (!within.isEmpty() && folder != within && !IsInsideResolved(folder, within))
        return nullptr;
    if (activeListings->lookOnce) {
        const auto kept = activeListings->folders.find(folder);
        if (kept != activeListings->folders.end() && kept->looked)
            return &kept.value();
    }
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
        kept.clean = QDir::cleanPath(folder) == folder;
    }
    kept.looked = true;
    return &kept;
}

// Each entry of the folder but "." and "..", in the order the folder gives them, with whether it is
// a symbolic link and whether it is a file (no link). False when the folder cannot be read.
template <class Visit>
bool ReadEntries(const QString& folder, Visit visit) {
    DIR* dir = ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
    if (!dir)
        return false;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        bool link = entry->d_type == DT_LNK;
        bool file = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            const bool known = ::fstatat(::dirfd(dir), name, &info, AT_SYMLINK_NOFOLLOW) == 0;
            link = known && S_ISLNK(info.st_mode);
            file = known && S_ISREG(info.st_mode);
        }
        visit(QFile::decodeName(name), link, file);
    }
    ::closedir(dir);
    return true;
}

// Of two entries whose names differ only in case, the one a lookup without regard to case takes: the
// first in code order, whatever order the folder gives them in.
bool TakenBefore(const QString& name, const QString& other) { return name < other; }

void List(const QString& folder, FolderListings::Folder& kept) {
    if (kept.listed)
        return;
    kept.listed = true;
    // The entries are read first, so that the tables are made at their size once instead of growing
    // through a large folder's thousands of names.
    struct Entry {
        QString name;
        bool link, file;
    };
    std::vector<Entry> entries;
    ReadEntries(folder, [&](const QString& name, bool link, bool file) { entries.push_back({name, link, file}); });
    kept.links.reserve(qsizetype(entries.size()));
    kept.byFolded.reserve(qsizetype(entries.size()));
    for (const auto& [name, link, file] : entries) {
        kept.links.insert(name, link);
        if (file)
            kept.files.insert(name);
        QString& first = kept.byFolded[CaseFold::Folded(name)];
        if (first.isNull() || TakenBefore(name, first))
            first = name;
    }
}

// The folder looked at again, in a scope that looks once, when a name is missing from what it keeps:
// the folder may have changed since. Null when the folder is no longer there.
FolderListings::Folder* LookedAgain(const QString& folder, FolderListings::Folder& kept) {
    kept.looked = false;
    FolderListings::Folder* again = KeptFolder(folder);
    if (again)
        List(folder, *again);
    return again;
}

}  // namespace

bool ReadFolderEntries(const QString& folder, const std::function<void(const QString& name, bool link)>& visit) {
    return ReadEntries(folder, [&](const QString& name, bool link, bool) { visit(name, link); });
}

namespace {

// The entry of the folder that equals name without regard to case; empty when none does.
QString MatchInFolder(const QDir& dir, const QString& part) {
    if (FolderListings::Folder* kept = KeptFolder(dir.path())) {
        List(dir.path(), *kept);
        const QString folded = CaseFold::Folded(part);
        QString match = kept->byFolded.value(folded);
        if (match.isEmpty() && activeListings->lookOnce)
            if (FolderListings::Folder* again = LookedAgain(dir.path(), *kept))
                match = again->byFolded.value(folded);
        return match;
    }
    QString match;
    ReadEntries(dir.path(), [&](const QString& name, bool, bool) {
        if (name.compare(part, Qt::CaseInsensitive) == 0 && (match.isNull() || TakenBefore(name, match)))
            match = name;
    });
    return match;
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
    if (!activeListings || parts.isEmpty() || folder.isEmpty() || folder == QLatin1String("."))
        return false;
    FolderListings::Folder* kept = KeptFolder(folder);
    if (!kept || !kept->clean)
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
        // The name as written, else the entry that equals it without regard to case.
        auto entryOf = [&part](const FolderListings::Folder& in, QString* entry) {
            auto link = in.links.constFind(part);
            if (link == in.links.constEnd()) {
                *entry = in.byFolded.value(CaseFold::Folded(part));
                if (entry->isEmpty())
                    return in.links.constEnd();
                link = in.links.constFind(*entry);
            } else {
                *entry = part;
            }
            return link;
        };
        QString entry;
        auto link = entryOf(*kept, &entry);
        if (link == kept->links.constEnd() && activeListings->lookOnce) {
            // Missing from what was kept: the folder as it is now answers (the disk when it is gone).
            kept = LookedAgain(current, *kept);
            if (!kept)
                return false;
            link = entryOf(*kept, &entry);
        }
        if (link == kept->links.constEnd()) {
            found->clear();
            return true;
        }
        if (link.value())
            return false;
        current = current == QLatin1String("/") ? current + entry : current + QLatin1Char('/') + entry;
    }
    *found = current;
    return true;
}

// True when a scope that looks once has listed the path's folder: the path is answered from the
// listing, as the walk below would answer it, without asking the disk (a list of files names them
// one by one, mostly in folders already listed, and a picture's other extensions are looked for by
// the dozen). *found is the entry of the name as written, else the one that equals it without regard
// to case, else empty: a name the listing lacks is looked for once more in the folder as it is now
// (unless missing is the rule: lookAgain false).
bool AnsweredFromListing(const QString& clean, QString* found, bool lookAgain = true) {
    if (!activeListings || !activeListings->lookOnce)
        return false;
    const qsizetype cut = clean.lastIndexOf(QLatin1Char('/'));
    if (cut <= 0 || cut + 1 >= clean.size())
        return false;
    const QString folder = clean.left(cut);
    const QString name = clean.mid(cut + 1);
    const auto kept = activeListings->folders.find(folder);
    if (kept == activeListings->folders.end() || !kept->looked || !kept->listed || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return false;
    FolderListings::Folder* in = &kept.value();
    const QString folded = CaseFold::Folded(name);
    if (lookAgain && !in->links.contains(name) && in->byFolded.value(folded).isEmpty()) {
        in = LookedAgain(folder, *in);
        if (!in)
            return false;  // the folder is gone: the disk answers
    }
    const QString match = in->links.contains(name) ? name : in->byFolded.value(folded);
    *found = match.isEmpty() ? QString() : folder + QLatin1Char('/') + match;
    return true;
}

// True when a relative name, with "." and ".." worked out as text, leaves the folder it is joined to.
bool ClimbsOut(const QString& relative) {
    const QString clean = QDir::cleanPath(relative);
    return clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")) || clean.startsWith(QLatin1Char('/'));
}

}  // namespace

ListingScope::ListingScope(Looks looks, const QString& within) : previous_(activeListings) {
    activeListings = new FolderListings;
    activeListings->lookOnce = looks == Looks::Once;
    if (!within.isEmpty())
        activeListings->within = RemoveTrailingSeparators(QDir::cleanPath(within));
}

ListingScope::~ListingScope() {
    delete activeListings;
    activeListings = previous_;
}

void ListingScope::LookAgain() {
    if (!activeListings)
        return;
    for (FolderListings::Folder& folder : activeListings->folders)
        folder.looked = false;
}

namespace {

QString FindPath(const QString& path, bool lookAgain) {
    if (path.trimmed().isEmpty())
        return QString();
    QString clean = QDir::cleanPath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (QString listed; AnsweredFromListing(clean, &listed, lookAgain))
        return listed;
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

}  // namespace

QString FindPath(const QString& path) { return FindPath(path, true); }

QString FindOneOfMany(const QString& path) { return FindPath(path, false); }

bool IsFile(const QString& path) {
    if (activeListings) {
        const QFileInfo info(path);
        const QString name = info.fileName();
        if (FolderListings::Folder* kept = name.isEmpty() ? nullptr : KeptFolder(info.path())) {
            List(info.path(), *kept);
            const auto link = kept->links.constFind(name);
            if (link != kept->links.constEnd() && !link.value())
                return kept->files.contains(name);
        }
    }
    return QFileInfo(path).isFile();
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

namespace {

// True when the name reads as the join would write it ("/" between non-blank parts, no blank at
// either end): a list of files names thousands so, and the join then takes it as it stands.
bool WrittenAsJoined(const QString& name) {
    if (name.isEmpty() || name.front().isSpace() || name.back().isSpace() || name.front() == QLatin1Char('/') ||
        name.back() == QLatin1Char('/'))
        return false;
    QChar previous;
    for (const QChar c : name) {
        if (c == QLatin1Char('\\') || (c == QLatin1Char('/') && previous == QLatin1Char('/')))
            return false;
        previous = c;
    }
    return true;
}

}  // namespace

QString JoinedName(const QString& folder, const QString& relativeName) {
    if (WrittenAsJoined(relativeName))
        return RemoveTrailingSeparators(folder) + QLatin1Char('/') + relativeName;
    const QString name = QString(relativeName).replace(QLatin1Char('\\'), QLatin1Char('/')).trimmed();
    return RemoveTrailingSeparators(folder) + QLatin1Char('/') +
           name.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

namespace {

// The parts of a relative name ("\\" or "/" separated, blank parts dropped); false when it is none.
bool RelativeParts(const QString& name, QStringList* parts) {
    const QString text = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char('/')) || (text.size() >= 2 && text.at(1) == QLatin1Char(':')))
        return false;
    *parts = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return !parts->contains(QStringLiteral(".."));
}

}  // namespace

bool IsRelativeName(const QString& name) {
    QStringList parts;
    return RelativeParts(name, &parts);
}

QString JoinInside(const QString& folder, const QString& relativeName, QString* found) {
    found->clear();
    QStringList parts;
    if (!RelativeParts(relativeName, &parts))
        return QString();
    const QString base = RemoveTrailingSeparators(folder);
    const QString joined = base + QLatin1Char('/') + parts.join(QLatin1Char('/'));
    // The rule itself: whatever is handed back names the folder or something below it.
    DV_ASSERT(!ClimbsOut(parts.join(QLatin1Char('/'))), "a joined name stays inside its folder");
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
