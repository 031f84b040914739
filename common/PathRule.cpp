#include "common/PathRule.h"

#include <QDir>
#include <QFileInfo>

namespace PathRule {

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
            const QStringList entries =
                dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            QString match;
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    match = entry;
                    break;
                }
            }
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
    QString name = QString(relativeName).replace(QLatin1Char('\\'), QLatin1Char('/')).trimmed();
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return QString();
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String(".."))
            return QString();
    }
    const QString joined = RemoveTrailingSeparators(folder) + QLatin1Char('/') + parts.join(QLatin1Char('/'));
    // After symbolic links are resolved the name must still be inside the folder; one that leads
    // out is no file of the folder's. (A name that does not exist stays as joined: it is missing.)
    const QString found = FindPath(joined);
    if (found.isEmpty())
        return joined;
    return IsInside(folder, found) ? joined : QString();
}

bool IsInside(const QString& folder, const QString& path) {
    const QString base = QFileInfo(folder).canonicalFilePath();
    const QString target = QFileInfo(path).canonicalFilePath();
    return !base.isEmpty() && !target.isEmpty() && (target == base || target.startsWith(base + QLatin1Char('/')));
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
