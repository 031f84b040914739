#pragma once
// Path texts and drives. Paths use "/"; a folder text may or may not end in "/", and each member
// says what it takes and gives. Drives are mounted file systems: the root of a path is the mount
// point that holds it. No member lets a failure escape: each gives its neutral result instead.
#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace basFileIO {

// The kinds of drive GetDriveType and FsoDrive give, numbered as the platform's drive types were.
namespace DriveKind {
constexpr int Unknown = 0;
constexpr int Removable = 1;
constexpr int Fixed = 2;
constexpr int Network = 3;
constexpr int CdRom = 4;
constexpr int RamDisk = 5;
}  // namespace DriveKind

// ---- the shared file-system object ----

struct FsoFile {
    bool Exists = false;
    QString Path;
    QString Name;
    QString Type;  // the desktop's type name of the file ("" when it has none)
    QDateTime DateCreated;
    QDateTime DateLastModified;
    qint64 Size = 0;
};

struct FsoDrive {
    bool Exists = false;
    QString RootPath;
    bool IsReady = false;
    int DriveType = DriveKind::Unknown;
};

class FileSystemObject {
public:
    FsoFile GetFile(const QString& path) const;
    // The drive (mounted file system) that holds the path.
    FsoDrive GetDrive(const QString& path) const;
    bool FileExists(const QString& path) const;
    bool FolderExists(const QString& path) const;
};

// Created on first call, then the same object until ReleaseFileSystem.
std::shared_ptr<FileSystemObject> GetFileSystem();
void ReleaseFileSystem();

// ---- path texts ----

// The text before the last "/"; the whole text when there is none.
QString GetFolderPath(const QString& path);
// The text after the last "/"; the whole text when there is none.
QString GetFileName(const QString& path);
// The file name cut before its last "."; a name without "." stays whole.
QString GetBaseName(const QString& path);
// The text after the last "." of the whole path; the whole text when there is none.
QString GetExtension(const QString& path);
// The path cut before the first "." at or after the last "/".
QString RemoveExtension(const QString& path);
// Appends "/" to a non-empty text that does not end in one.
QString AddBackslash(const QString& text);
// PathRule::RemoveTrailingSeparators under its older name (a lone root "/" stays as the root).
QString RemoveTrailingBackslash(const QString& text);
// The path as the file system knows it; there is no short form here, so the path unchanged.
QString GetShortPath(const QString& path);
// Trims spaces, then drops matching outer quotes (" or ') and trims again, repeatedly.
QString StripQuotes(const QString& text);
// The path of toFile relative to the folder fromFolder ("./sub/a.pdf", "../x/a.pdf"); "" when either
// is not absolute.
QString GetRelativePath(const QString& fromFolder, const QString& toFile);
// The existing path that matches the given one without regard to letter case, component by
// component (an exact match wins); the path unchanged when nothing matches.
QString ResolvePathIgnoreCase(const QString& path);

// ---- drives ----

// The mount point that holds an absolute path, ending in "/" ("/", "/media/disc/"); the text itself
// when it is that mount point without the "/"; "" for a relative or empty text.
QString GetDriveRoot(const QString& path);
// True when the path is a mount point ("/" always).
bool IsRootPath(const QString& path);
// Creates every missing folder of an absolute path; False for a relative text or at the first
// folder that cannot be made (the folders made before it stay).
bool CreateFolderTree(const QString& path);
// True when the path is an existing folder in which a file can be created (probed and removed).
bool CanWriteFolder(const QString& path);
bool IsDriveReady(const QString& path);
// The drive's kind (DriveKind); Unknown when it cannot be determined.
int GetDriveType(const QString& path);
QString GetDriveTypeText(const QString& path);
// The sector size taken for a device whose own cannot be read.
constexpr int DefaultSectorSize = 512;
// Bytes per sector of the device that holds the path; DefaultSectorSize when it cannot be read.
int GetSectorSize(const QString& rootPath);
// Free bytes of the whole file system (not only the user's share); 0 on failure.
quint64 GetDiskFreeBytes(const QString& rootPath);
// Bytes available to this user, and the size of the file system; nothing on failure.
std::optional<double> GetDiskAvailableBytes(const QString& rootPath);
std::optional<double> GetDiskTotalBytes(const QString& rootPath);
// The allocation unit measured by writing a small probe file; 0 when it cannot be measured.
int GetClusterSize(const QString& folder);

// ---- sizes ----

qint32 RoundUpToUnit(qint32 size, qint32 unit);
// Size text in the largest fitting unit of powers of 1024 ("5.00 バイト", "1.00 KB", "100 KB").
// A value that is not an integer is returned as its text.
QString FormatByteSize(const QVariant& number);
// Size text in whole KB ("1,024 KB"). A value that is not an integer is returned as its text.
QString FormatKBSize(const QVariant& number);

// ---- names ----

// The desktop's type name of an existing file; else the extension followed by " ファイル".
QString GetFileTypeName(const QString& path);
// The same for a file already looked at; exists as FileExists answered for it.
QString GetFileTypeName(const QFileInfo& file, bool exists);
// The type name of an existing file as a description of what the file is: the desktop's name of its
// extension, unless the file's content shows it to be another kind of file (a text named .sfc is no
// game ROM), then ""; the extension followed by " ファイル" when the desktop has no name for it.
QString GetFileKindName(const QString& path);
// 0 when the character may not stand in a file name, else the code unchanged. strict also refuses
// + , ; = [ ].
int CheckFileNameChar(int code, bool strict);

}  // namespace basFileIO
