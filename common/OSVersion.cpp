#include "common/OSVersion.h"

#include <QRegularExpression>

#include <sys/utsname.h>

OSVersion::OSVersion() {
    struct utsname names {};
    if (::uname(&names) != 0)
        return;
    // "6.1.0-18-amd64": major, minor and the third number as the build.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?")).match(QString::fromLatin1(names.release));
    if (!match.hasMatch())
        return;
    major_ = match.captured(1).toInt();
    minor_ = match.captured(2).toInt();
    build_ = match.captured(3).toInt();
    platformId_ = 2;
}
