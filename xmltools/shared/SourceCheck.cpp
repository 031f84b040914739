#include "xmltools/shared/SourceCheck.h"

#include "common/PathRule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace DvXMLD2::SourceCheck {

bool LiesWithin(const QString& inner, const QString& outer) {
    struct stat folder {};
    if (outer.isEmpty() || inner.isEmpty() || ::stat(QFile::encodeName(outer).constData(), &folder) != 0)
        return false;
    QString level = QDir::cleanPath(QFileInfo(inner).absoluteFilePath());
    while (!QFileInfo::exists(level) && QFileInfo(level).path() != level)
        level = QFileInfo(level).path();
    // Each level as the system finds it, the links on the way resolved.
    level = QFileInfo(level).canonicalFilePath();
    while (!level.isEmpty()) {
        struct stat entry {};
        if (::stat(QFile::encodeName(level).constData(), &entry) == 0 && entry.st_dev == folder.st_dev &&
            entry.st_ino == folder.st_ino)
            return true;
        const QString up = QFileInfo(level).path();
        level = up == level ? QString() : up;
    }
    return false;
}

QString Refusal(const QString& source, const QString& written, bool walked, const QStringList& reads, int below) {
    const QString from = PathRule::RemoveTrailingSeparators(source);
    const QString into = PathRule::RemoveTrailingSeparators(written);
    const auto inside = [&into](const QString& read) {
        return QStringLiteral("読み込み元の '") + read + QStringLiteral("' は保存先の '") + into +
               QStringLiteral(
                   "' の中にあるため、読み込めません。読み込み元を保存先の外に移してから読み込んでください。");
    };
    if (LiesWithin(from, into))
        return inside(from);
    // The folders the run reads below the source, level by level, links among them as they lead; a
    // link is not gone through to the folders below it, which its own test covers.
    QStringList level;
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (reads.contains(entry.fileName(), Qt::CaseInsensitive))
            level << entry.filePath();
    }
    for (int depth = 0; !level.isEmpty(); ++depth) {
        QStringList next;
        for (const QString& folder : std::as_const(level)) {
            if (LiesWithin(folder, into))
                return inside(folder);
            if (depth < below && !QFileInfo(folder).isSymLink()) {
                for (const QFileInfo& entry :
                     QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
                    next << entry.filePath();
            }
        }
        level = next;
    }
    if (walked && LiesWithin(into, from))
        return QStringLiteral("保存先の '") + into + QStringLiteral("' は読み込み元の '") + from +
               QStringLiteral("' の中にあるため、読み込めません。保存先には読み込み元の外のフォルダを選んでください。");
    return QString();
}

}  // namespace DvXMLD2::SourceCheck
