#include "common/basTempPath.h"

#include "common/basFileExist.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace basTempPath {

namespace {

QString TempNameIn(const QString& folder, const QString& prefix, int unique) {
    if (folder.isEmpty() || !basFileExist::FolderExists(folder))
        return QString();
    const QString base = (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) + prefix.left(3);
    const int fixed = unique & 0xFFFF;
    if (fixed != 0)
        return base + QString::number(fixed, 16).toUpper() + QStringLiteral(".TMP");
    // Try numbers from a random start, creating the file exclusively so no two callers get one name.
    const int start = static_cast<int>(QRandomGenerator::global()->bounded(1, 0x10000));
    for (int step = 0; step < 0xFFFF; ++step) {
        const int number = (start + step - 1) % 0xFFFF + 1;
        const QString name = base + QString::number(number, 16).toUpper() + QStringLiteral(".TMP");
        QFile file(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.close();
            return name;
        }
        if (file.error() != QFileDevice::OpenError || basFileExist::PathExists(name) == false) {
            // Not a name clash but a folder that refuses files: further numbers will not help.
            return QString();
        }
    }
    return QString();
}

}  // namespace

QString GetTempFolder(int bufferLength) {
    QString folder = QDir::tempPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (folder.size() + 1 > bufferLength)
        return QString();
    return folder;
}

QString MakeTempFileName(int bufferLength, const QString& prefix, int unique) {
    return TempNameIn(GetTempFolder(bufferLength), prefix, unique);
}

QString MakeTempFileNameIn(const QString& folder, int bufferLength, const QString& prefix, int unique) {
    if (basFileExist::FolderExists(folder.trimmed())) {
        QString given = folder.left(bufferLength > 0 ? bufferLength : 0);
        const int nul = given.indexOf(QChar(0));
        if (nul >= 0)
            given = given.left(nul);
        return TempNameIn(given, prefix, unique);
    }
    return MakeTempFileName(bufferLength, prefix, unique);
}

}  // namespace basTempPath
