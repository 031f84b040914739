#include "common/basFileIO.h"

#include "common/PathRule.h"
#include "common/basFileExist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMutex>
#include <QMutexLocker>
#include <QStorageInfo>

#include <cmath>
#include <utility>
#include <vector>
#include <unistd.h>

namespace basFileIO {

namespace {

QMutex fileSystemMutex;
std::shared_ptr<FileSystemObject> sharedFileSystem;

const QChar kSep = QLatin1Char('/');

// Spaces only, as the run-time's Trim did.
QString TrimSpaces(const QString& text) {
    int first = 0;
    int last = text.size() - 1;
    while (first <= last && text[first] == QLatin1Char(' '))
        ++first;
    while (last >= first && text[last] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first + 1);
}

// The storage that holds a path; for a path that does not exist (yet), the nearest existing folder
// above it.
QStorageInfo StorageOf(const QString& path) {
    QString probe = QDir::cleanPath(path);
    while (!probe.isEmpty() && !QFileInfo::exists(probe)) {
        const int cut = probe.lastIndexOf(kSep);
        if (cut <= 0) {
            probe = QStringLiteral("/");
            break;
        }
        probe = probe.left(cut);
    }
    return QStorageInfo(probe);
}

// An attribute of a block device from sysfs, looked up on the device and then on its disk (a
// partition has no queue of its own).
QString BlockAttribute(const QByteArray& device, const QString& attribute) {
    if (!device.startsWith("/dev/"))
        return QString();
    const QString name = QString::fromLocal8Bit(device.mid(5)).section(kSep, -1);
    const QString base = QStringLiteral("/sys/class/block/") + name;
    for (const QString& candidate :
         {base + kSep + attribute, QFileInfo(base).canonicalFilePath() + QStringLiteral("/../") + attribute}) {
        QFile file(candidate);
        if (file.open(QIODevice::ReadOnly))
            return QString::fromLatin1(file.readAll()).trimmed();
    }
    return QString();
}

int DriveTypeOf(const QStorageInfo& storage) {
    if (!storage.isValid())
        return DriveKind::Unknown;
    const QString type = QString::fromLatin1(storage.fileSystemType()).toLower();
    const QByteArray device = storage.device();
    if (type == QLatin1String("iso9660") || type == QLatin1String("udf") || device.startsWith("/dev/sr"))
        return DriveKind::CdRom;
    if (type == QLatin1String("tmpfs") || type == QLatin1String("ramfs"))
        return DriveKind::RamDisk;
    static const char* const networkTypes[] = {"nfs", "nfs4", "cifs", "smbfs", "smb3",        "sshfs",    "fuse.sshfs",
                                               "9p",  "afs",  "ceph", "davfs", "fuse.davfs2", "glusterfs"};
    for (const char* network : networkTypes) {
        if (type == QLatin1String(network))
            return DriveKind::Network;
    }
    if (BlockAttribute(device, QStringLiteral("removable")) == QLatin1String("1"))
        return DriveKind::Removable;
    return DriveKind::Fixed;
}

bool IsIntegerVariant(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
    }
}

long double ExactOf(const QVariant& value) {
    if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong) {
        return static_cast<long double>(value.toULongLong());
    }
    return static_cast<long double>(value.toLongLong());
}

long double RoundHalfAway(long double v) { return v < 0 ? -std::floor(-v + 0.5L) : std::floor(v + 0.5L); }

QString Grouped(long long number) {
    QString digits = QString::number(number < 0 ? -number : number);
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return number < 0 ? QLatin1Char('-') + digits : digits;
}

// The desktop's name of a file's type. As on the desktop, a file with an extension is named by the
// extension alone (an extension the desktop does not know has no name); the name is kept per
// extension, since lists show thousands of files of a few kinds. A file without one is looked into.
QString TypeNameOf(const QFileInfo& info) {
    const QString suffix = info.suffix().toLower();
    if (suffix.isEmpty()) {
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(info);
        return mime.isValid() && !mime.isDefault() ? mime.comment() : QString();
    }
    // A few kinds: looked for in a short list, which is faster than hashing names this short.
    static QMutex cacheLock;
    static std::vector<std::pair<QString, QString>> typeOfSuffix;
    QMutexLocker locker(&cacheLock);
    for (const auto& [known, name] : typeOfSuffix) {
        if (known == suffix)
            return name;
    }
    const QMimeType mime =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + suffix, QMimeDatabase::MatchExtension);
    const QString name = mime.isValid() && !mime.isDefault() ? mime.comment() : QString();
    // Names made of whatever a task holds are kept up to a bound; past it they are looked up anew.
    if (typeOfSuffix.size() < 256)
        typeOfSuffix.emplace_back(suffix, name);
    return name;
}

}  // namespace

// ---- the shared file-system object ----

FsoFile FileSystemObject::GetFile(const QString& path) const {
    FsoFile file;
    const QFileInfo info(path);
    if (!basFileExist::FileExists(path))
        return file;
    file.Exists = true;
    file.Path = info.absoluteFilePath();
    file.Name = info.fileName();
    file.Type = TypeNameOf(info);
    file.DateCreated = info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
    file.DateLastModified = info.lastModified();
    file.Size = info.size();
    return file;
}

FsoDrive FileSystemObject::GetDrive(const QString& path) const {
    FsoDrive drive;
    const QString root = GetDriveRoot(path);
    if (root.isEmpty())
        return drive;
    const QStorageInfo storage(root);
    if (!storage.isValid())
        return drive;
    drive.Exists = true;
    drive.RootPath = storage.rootPath();
    drive.IsReady = storage.isReady();
    drive.DriveType = DriveTypeOf(storage);
    return drive;
}

bool FileSystemObject::FileExists(const QString& path) const { return basFileExist::FileExists(path); }
bool FileSystemObject::FolderExists(const QString& path) const { return basFileExist::FolderExists(path); }

std::shared_ptr<FileSystemObject> GetFileSystem() {
    QMutexLocker locker(&fileSystemMutex);
    if (!sharedFileSystem)
        sharedFileSystem = std::make_shared<FileSystemObject>();
    return sharedFileSystem;
}

void ReleaseFileSystem() {
    QMutexLocker locker(&fileSystemMutex);
    sharedFileSystem.reset();
}

// ---- path texts ----

QString GetFolderPath(const QString& path) {
    const int cut = path.lastIndexOf(kSep);
    return cut < 0 ? path : path.left(cut);
}

QString GetFileName(const QString& path) {
    const int cut = path.lastIndexOf(kSep);
    return cut < 0 ? path : path.mid(cut + 1);
}

QString GetBaseName(const QString& path) {
    const QString name = GetFileName(path);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString GetExtension(const QString& path) {
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path : path.mid(dot + 1);
}

QString RemoveExtension(const QString& path) {
    const int separator = path.lastIndexOf(kSep);
    const int dot = path.indexOf(QLatin1Char('.'), separator < 0 ? 0 : separator);
    return dot < 0 ? path : path.left(dot);
}

QString AddBackslash(const QString& text) {
    if (text.isEmpty() || text.endsWith(kSep))
        return text;
    return text + kSep;
}

QString RemoveTrailingBackslash(const QString& text) { return PathRule::RemoveTrailingSeparators(text); }

QString GetShortPath(const QString& path) { return path; }

QString StripQuotes(const QString& text) {
    QString result = TrimSpaces(text);
    while (result.size() >= 2) {
        const QChar first = result.front();
        if ((first != QLatin1Char('"') && first != QLatin1Char('\'')) || result.back() != first)
            break;
        result = TrimSpaces(result.mid(1, result.size() - 2));
    }
    return result;
}

QString GetRelativePath(const QString& fromFolder, const QString& toFile) {
    if (!fromFolder.startsWith(kSep) || !toFile.startsWith(kSep))
        return QString();
    const QString relative = QDir(QDir::cleanPath(fromFolder)).relativeFilePath(QDir::cleanPath(toFile));
    if (relative.isEmpty())
        return QString();
    if (relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")))
        return relative;
    return QStringLiteral("./") + relative;
}

QString ResolvePathIgnoreCase(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(kSep);
    const QStringList parts = path.split(kSep);
    QString resolved = absolute ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty())
            continue;
        const QString folder = resolved.isEmpty() ? QStringLiteral(".") : resolved;
        QString next = part;
        if (!QFileInfo::exists(QDir(folder).filePath(part)) && part != QLatin1String(".") &&
            part != QLatin1String("..")) {
            QStringList entries = QDir(folder).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            bool found = false;
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    next = entry;
                    found = true;
                    break;
                }
            }
            if (!found)
                return path;
        }
        if (resolved.isEmpty())
            resolved = next;
        else if (resolved.endsWith(kSep))
            resolved += next;
        else
            resolved += kSep + next;
    }
    if (path.endsWith(kSep) && !resolved.endsWith(kSep))
        resolved += kSep;
    return resolved;
}

// ---- drives ----

QString GetDriveRoot(const QString& path) {
    const QString text = TrimSpaces(path);
    if (text.isEmpty() || !text.startsWith(kSep))
        return QString();
    const QStorageInfo storage = StorageOf(text);
    QString mount = storage.isValid() ? storage.rootPath() : QStringLiteral("/");
    if (mount.isEmpty())
        mount = QStringLiteral("/");
    if (mount == QLatin1String("/"))
        return mount;
    if (QDir::cleanPath(text) == mount && !text.endsWith(kSep))
        return text;
    return mount + kSep;
}

bool IsRootPath(const QString& path) {
    const QString text = TrimSpaces(path);
    if (text.isEmpty() || !text.startsWith(kSep))
        return false;
    const QString clean = QDir::cleanPath(text);
    if (clean == QLatin1String("/"))
        return true;
    if (!QFileInfo(clean).isDir())
        return false;
    const QStorageInfo storage(clean);
    return storage.isValid() && storage.rootPath() == clean;
}

bool CreateFolderTree(const QString& path) {
    if (path.isEmpty())
        return false;
    const QString full = AddBackslash(path);
    if (!full.startsWith(kSep))
        return false;
    for (int at = full.indexOf(kSep, 1); at > 0; at = full.indexOf(kSep, at + 1)) {
        const QString prefix = full.left(at);
        if (prefix.endsWith(kSep) || basFileExist::PathExists(prefix))
            continue;
        if (!QDir().mkdir(prefix))
            return false;
    }
    return true;
}

bool CanWriteFolder(const QString& path) {
    const QString folder = TrimSpaces(path);
    if (!basFileExist::FolderExists(folder))
        return false;
    const QString base = AddBackslash(folder);
    int n = 1;
    while (basFileExist::PathExists(base + QLatin1Char('f') + QString::number(n)))
        ++n;
    QFile probe(base + QLatin1Char('f') + QString::number(n));
    if (!probe.open(QIODevice::ReadWrite | QIODevice::NewOnly))
        return false;
    probe.close();
    return probe.remove();
}

bool IsDriveReady(const QString& path) {
    const QString root = GetDriveRoot(path);
    if (root.isEmpty())
        return false;
    const QStorageInfo storage(root);
    return storage.isValid() && storage.isReady();
}

int GetDriveType(const QString& path) {
    const QString root = GetDriveRoot(path);
    if (root.isEmpty())
        return DriveKind::Unknown;
    return DriveTypeOf(QStorageInfo(root));
}

QString GetDriveTypeText(const QString& path) {
    const QString root = GetDriveRoot(path);
    if (root.isEmpty() || !QStorageInfo(root).isValid())
        return QString();
    switch (GetDriveType(path)) {
    case DriveKind::Removable:
        if (path.startsWith(QLatin1String("A:"), Qt::CaseInsensitive) ||
            path.startsWith(QLatin1String("B:"), Qt::CaseInsensitive))
            return QStringLiteral("フロッピー ディスク");
        return QStringLiteral("リムーバブル ディスク");
    case DriveKind::Fixed: return QStringLiteral("ハード ディスク");
    case DriveKind::Network: return QStringLiteral("ネットワーク ドライブ");
    case DriveKind::CdRom: return QStringLiteral("CD-ROM");
    case DriveKind::RamDisk: return QStringLiteral("RAM ディスク");
    default: return QStringLiteral("(不明)");
    }
}

int GetSectorSize(const QString& rootPath) {
    if (!rootPath.startsWith(kSep) || !QFileInfo::exists(rootPath))
        return DefaultSectorSize;
    const QStorageInfo storage(rootPath);
    if (!storage.isValid())
        return DefaultSectorSize;
    bool ok = false;
    const int size = BlockAttribute(storage.device(), QStringLiteral("queue/logical_block_size")).toInt(&ok);
    return ok && size > 0 ? size : DefaultSectorSize;
}

quint64 GetDiskFreeBytes(const QString& rootPath) {
    if (rootPath.isEmpty() || !QFileInfo::exists(rootPath))
        return 0;
    const QStorageInfo storage(rootPath);
    if (!storage.isValid() || storage.bytesFree() < 0)
        return 0;
    return static_cast<quint64>(storage.bytesFree());
}

std::optional<double> GetDiskAvailableBytes(const QString& rootPath) {
    if (rootPath.isEmpty() || !QFileInfo::exists(rootPath))
        return std::nullopt;
    const QStorageInfo storage(rootPath);
    if (!storage.isValid() || storage.bytesAvailable() < 0)
        return std::nullopt;
    return static_cast<double>(storage.bytesAvailable());
}

std::optional<double> GetDiskTotalBytes(const QString& rootPath) {
    if (rootPath.isEmpty() || !QFileInfo::exists(rootPath))
        return std::nullopt;
    const QStorageInfo storage(rootPath);
    if (!storage.isValid() || storage.bytesTotal() < 0)
        return std::nullopt;
    return static_cast<double>(storage.bytesTotal());
}

int GetClusterSize(const QString& folder) {
    const QString base = AddBackslash(folder);
    int n = 1;
    while (basFileExist::PathExists(base + QStringLiteral("tmp%1.tmp").arg(n)))
        ++n;
    const QString probePath = base + QStringLiteral("tmp%1.tmp").arg(n);
    const QString root = GetDriveRoot(folder);
    const quint64 before = GetDiskFreeBytes(root);
    QFile probe(probePath);
    if (!probe.open(QIODevice::ReadWrite | QIODevice::NewOnly))
        return 0;
    const bool written = probe.write(QByteArray(2, '\0')) == 2 && probe.flush() && ::fsync(probe.handle()) == 0;
    probe.close();
    const quint64 after = GetDiskFreeBytes(root);
    probe.remove();
    if (!written || after >= before)
        return 0;
    const quint64 used = before - after;
    return used >= 1 && used <= 0x80000 ? static_cast<int>(used) : 0;
}

// ---- sizes ----

qint32 RoundUpToUnit(qint32 size, qint32 unit) {
    if (size <= 0)
        return unit;
    if (unit <= 0)
        return size;
    return static_cast<qint32>((static_cast<qint64>(size) - 1) / unit * unit + unit);
}

QString FormatByteSize(const QVariant& number) {
    if (!IsIntegerVariant(number))
        return number.toString();
    long double v = ExactOf(number);
    int k = 0;
    if (v >= 1024) {
        while (RoundHalfAway(v) >= 1000) {
            v /= 1024;
            ++k;
        }
    }
    QString text;
    if (v == 0) {
        text = QStringLiteral("0");
    } else if (RoundHalfAway(v) < 100) {
        const long double cents = RoundHalfAway(v * 100);
        text = QString::number(static_cast<double>(cents / 100), 'f', 2);
    } else {
        text = QString::number(static_cast<double>(RoundHalfAway(v)), 'f', 0);
    }
    static const char* const units[] = {" バイト", " KB", " MB", " GB", " TB", " PB", " EB", " ZB", " YB"};
    if (k <= 8)
        text += QString::fromUtf8(units[k]);
    return text;
}

QString FormatKBSize(const QVariant& number) {
    if (!IsIntegerVariant(number))
        return number.toString();
    const long double v = ExactOf(number);
    if (v == 0)
        return QStringLiteral("0 KB");
    // Whole KB with the exact half going to the even neighbour, as the run-time's rounding did.
    const long double kb = std::nearbyint(v / 1024 - 1) + 1;
    return Grouped(static_cast<long long>(kb)) + QStringLiteral(" KB");
}

// ---- names ----

QString GetFileTypeName(const QString& path) {
    return GetFileTypeName(QFileInfo(path), basFileExist::FileExists(path));
}

QString GetFileTypeName(const QFileInfo& file, bool exists) {
    if (exists) {
        const QString type = TypeNameOf(file);  // GetFile(path).Type without its other reads
        if (!type.isEmpty())
            return type;
    }
    return GetExtension(file.filePath()) + QStringLiteral(" ファイル");
}

QString GetFileKindName(const QString& path) {
    const QFileInfo file(path);
    const bool exists = basFileExist::FileExists(path);
    const QString name = GetFileTypeName(file, exists);
    if (!exists || file.suffix().isEmpty())
        return name;
    const QMimeDatabase mimes;
    const QMimeType byName =
        mimes.mimeTypeForFile(QStringLiteral("x.") + file.suffix().toLower(), QMimeDatabase::MatchExtension);
    const QMimeType byContent = mimes.mimeTypeForFile(file, QMimeDatabase::MatchContent);
    // Content that tells nothing (unknown bytes, an empty file) leaves the name of the extension standing.
    if (byName.isDefault() || !byContent.isValid() || byContent.isDefault() ||
        byContent.name() == QLatin1String("application/x-zerosize") || byName == byContent ||
        byName.inherits(byContent.name()) || byContent.inherits(byName.name()))
        return name;
    return QString();
}

int CheckFileNameChar(int code, bool strict) {
    switch (code) {
    case '\\':
    case '/':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|': return 0;
    case '+':
    case ',':
    case ';':
    case '=':
    case '[':
    case ']': return strict ? 0 : code;
    default: return code;
    }
}

}  // namespace basFileIO
