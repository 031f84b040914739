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

// The user's own trash, made where it is missing as the desktop makes it (private to the user); false
// when there is none and none can be made (a file of its name, a data folder that cannot be written).
bool HomeTrashReady() {
    // The desktop's trash lives in the user's data folder, which a fresh account may not have yet.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir().mkpath(data);
    const QString home = data + QStringLiteral("/Trash");
    if (QFileInfo(home).isDir())
        return true;
    if (!QDir(data).mkdir(QStringLiteral("Trash")))
        return false;
    QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

}  // namespace

bool MoveToTrash(const QString& path, const QString& origin) {
    // Without the user's trash Qt takes the current folder for one ("./files", "./info"): the entry
    // would leave its place for a folder no trash tool shows. It is refused instead, and stays.
    if (!HomeTrashReady())
        return false;
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash))
        return false;
    const QString from = QFileInfo(origin).absoluteFilePath();
    if (!origin.isEmpty() && !inTrash.isEmpty() && from != QFileInfo(path).absoluteFilePath())
        WriteOrigin(inTrash, from);  // not written, it keeps path: the entry is in the trash all the same
    return true;
}

}  // namespace Trash
