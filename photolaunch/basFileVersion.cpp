/*
 * Reports every file as having no version record, leaving the record untouched.
 */
#include "photolaunch/basFileVersion.h"

namespace DvIVED2::basFileVersion {

bool GetFileVersion(const QString& path, VersionRecord& version) {
    Q_UNUSED(path);
    Q_UNUSED(version);
    return false;
}

}  // namespace DvIVED2::basFileVersion
