#include "main/mainwindow/TaskCompaction.h"

#include "common/basFileIO.h"
#include "platform/base/ErrObject.h"
#include "platform/dao/Workspace.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/TaskFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace DvD20::TaskCompaction {

bool IsDataFileName(const QString& path) {
    const QString upper = path.toUpper();
    return upper.endsWith(QLatin1String("DT")) || upper.endsWith(QLatin1String("IVG"));
}

QString BackupCopyName(const QString& folder, int& number) {
    for (number = 1;; ++number) {
        const QString path = QDir(folder).filePath(QStringLiteral("~dv%1.bak").arg(number));
        if (!QFileInfo::exists(path))
            return path;
    }
}

bool EnoughSpace(const QString& file, const QString& workFolder) {
    return basFileIO::GetDiskFreeBytes(workFolder) > quint64(QFileInfo(file).size());
}

Result CompactFile(const QString& file, const QString& workFolder) {
    if (!IsDataFileName(file))
        return NotRecognised;
    if (!EnoughSpace(file, workFolder))
        return NoSpace;
    // A task's data file is compacted as a run that writes into the task: no other program may have
    // the task open meanwhile, since its connection would stay with the old file behind the rename and
    // what it wrote there would be lost.
    ImportJournal::WriteHold hold;
    if (const QString folder = QFileInfo(file).absolutePath(); QFileInfo::exists(TaskFiles::DatabaseIn(folder))) {
        QString failure = QStringLiteral("データベースを最適化できませんでした。");
        hold = ImportJournal::TakeForWriting(folder, QStringLiteral("データの最適化/修復"), failure);
        if (!hold.Held()) {
            Err::Raise(3045, failure);
            return Failed;
        }
    }
    int number = 0;
    const QString copy = BackupCopyName(workFolder, number);
    Err::Clear();
    if (!dao::DBEngine::CompactDatabase(basFileIO::GetShortPath(file), copy)) {
        if (Err::Number() == 0)
            Err::Raise(3049, QStringLiteral("データベースを最適化できませんでした。"));
        QFile::remove(copy);
        return Failed;
    }
    // One rename replaces the file: there is never a moment without a file under its name.
    if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()) != 0) {
        const int code = errno;
        QFile::remove(copy);
        Err::Raise(75, QStringLiteral("パス/ファイル アクセス エラーです。 (") +
                           QString::fromLocal8Bit(std::strerror(code)) + QLatin1Char(')'));
        return Failed;
    }
    return Done;
}

}  // namespace DvD20::TaskCompaction
