#pragma once
// The version record of an executable. A program of this platform carries no version record, and a
// Windows executable could not be started here, so no file yields one: the launcher then starts the
// product without the old-version check, as for an executable without version information.
#include <QString>

namespace DvIVED2 {

struct VersionRecord {
    qint32 Major = 0;
    qint32 Minor = 0;
    qint32 Build = 0;
    qint32 Revision = 0;
};

namespace basFileVersion {

// False for every file; the record is left as it was.
bool GetFileVersion(const QString& path, VersionRecord& version);

}  // namespace basFileVersion
}  // namespace DvIVED2
