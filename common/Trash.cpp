#include "common/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace Trash {

namespace {

// The trash keeps an entry's origin in an info file of the entry's name in its "info" folder, beside
// the "files" folder that holds the entry: its Path line is given origin, written whole in place of
// the old file.
bool WriteOrigin(const QString& inTrash, const QString& origin) {
    const QFileInfo entry(inTrash);
    const QString infoPath = QDir::cleanPath(entry.absolutePath() + QStringLiteral("/../info/") + entry.fileName() +
                                             QStringLiteral(".trashinfo"));
    QFile info(infoPath);
    if (!info.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> lines = info.readAll().split('\n');
    info.close();
    if (lines.value(0).trimmed() != "[Trash Info]")
        return false;
    bool found = false;
    for (QByteArray& line : lines) {
        if (line.startsWith("Path=")) {
            line = "Path=" + QUrl::toPercentEncoding(origin, "/");
            found = true;
        }
    }
    if (!found)
        return false;
    QSaveFile written(infoPath);
    return written.open(QIODevice::WriteOnly) && written.write(lines.join('\n')) >= 0 && written.commit();
}

}  // namespace

bool MoveToTrash(const QString& path, const QString& origin) {
    // The desktop's trash lives in the user's data folder, which a fresh account may not have yet.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash))
        return false;
    const QString from = QFileInfo(origin).absoluteFilePath();
    if (!origin.isEmpty() && !inTrash.isEmpty() && from != QFileInfo(path).absoluteFilePath())
        WriteOrigin(inTrash, from);  // not written, it keeps path: the entry is in the trash all the same
    return true;
}

}  // namespace Trash
