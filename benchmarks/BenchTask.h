#pragma once
// The parts of a generated task that the export and import benchmarks both write: files of a given
// size, drawings, and photographs with reference drawings.
#include "platform/dao/Dao.h"
#include "taskdb/TaskFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace BenchTask {

inline void WriteFile(const QString& path, qint64 size, char fill) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const QByteArray block(qsizetype(qMin<qint64>(size, 1 << 16)), fill);
    for (qint64 done = 0; done < size; done += block.size())
        f.write(block.constData(), qMin<qint64>(block.size(), size - done));
}

inline void Exec(dao::Database& db, const QString& sql, const dao::Params& params = {}) { db.Execute(sql, params); }

// Drawings 1..count of the task's design database db: a drawing file each (DRAWING/dN.p21) and,
// with imageSize above 0, an image beside it (dN.tif).
inline void AddDrawings(const QString& task, dao::Database& db, int count, qint64 size, qint64 imageSize = 0) {
    for (int i = 1; i <= count; ++i) {
        const QString n = QString::number(i);
        WriteFile(task + QStringLiteral("/DRAWING/d") + n + QStringLiteral(".p21"), size, 'd');
        if (imageSize > 0)
            WriteFile(task + QStringLiteral("/DRAWING/d") + n + QStringLiteral(".tif"), imageSize, 't');
        Exec(db,
             QStringLiteral("INSERT INTO tDRAWING (zumenid, ZumenName, ZumenFileName, OutputFileName, vno) VALUES "
                            "(?, ?, ?, ?, ?)"),
             {i, QStringLiteral("図面") + n, QStringLiteral("d") + n + QStringLiteral(".p21"),
              QStringLiteral("D0PL%1Z.P21").arg(i, 3, 10, QLatin1Char('0')), i});
    }
}

struct Photos {
    int count = 0;
    qint64 size = 0;
    int drawingEvery = 0;  // every n-th photograph has a reference drawing
    qint64 drawingSize = 0;
};

// Photographs of one folder in the task's photo.dt, committed in one transaction of ws.
inline void AddPhotos(const QString& task, dao::Workspace& ws, const Photos& photos) {
    dao::Database db = ws.OpenDatabase(DvD20::TaskFiles::PhotoDatabaseIn(task));
    ws.BeginTrans();
    Exec(db, QStringLiteral(
                 "INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) VALUES (1, 0, 1, 'F', 1)"));
    for (int i = 1; i <= photos.count; ++i) {
        const QString name = QStringLiteral("P%1.JPG").arg(i, 7, 10, QLatin1Char('0'));
        WriteFile(task + QStringLiteral("/PHOTO/PIC/") + name, photos.size, 'p');
        Exec(db,
             QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, Folder1, "
                            "PicFileTitle, FlagsXMLExport) VALUES (?, ?, 1, ?, ?, 'F', ?, 1)"),
             {i, QString::number(i), i, name, QStringLiteral("施工状況") + QString::number(i)});
        if (photos.drawingEvery > 0 && i % photos.drawingEvery == 0) {
            const QString drawing = QStringLiteral("D%1.JPG").arg(i, 7, 10, QLatin1Char('0'));
            WriteFile(task + QStringLiteral("/PHOTO/DRA/") + drawing, photos.drawingSize, 'q');
            Exec(db, QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, ViewNo, DraFileName) VALUES (?, ?, 1, ?)"),
                 {i, i, drawing});
        }
    }
    ws.CommitTrans();
    db.Close();
}

}  // namespace BenchTask
