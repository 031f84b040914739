#pragma once
// The version of the running system, read once when the object is made. This platform reports the
// NT family (platform id 2) with the kernel's version numbers; there is no service-pack text.
#include <QString>

class OSVersion {
public:
    OSVersion();
    qint32 Major() const { return major_; }
    qint32 Minor() const { return minor_; }
    qint32 Build() const { return build_; }
    qint32 PlatformID() const { return platformId_; }
    QString CSDVersion() const { return csdVersion_; }

private:
    qint32 major_ = 0;
    qint32 minor_ = 0;
    qint32 build_ = 0;
    qint32 platformId_ = 0;
    QString csdVersion_;
};
