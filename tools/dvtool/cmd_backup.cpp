#include "tools/dvtool/DvCommand.h"

#include "common/BackupComponent.h"
#include "common/ComponentFactory.h"
#include "main/mainwindow/TaskCompaction.h"
#include "platform/base/ErrObject.h"
#include "taskdb/TaskFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace DvD20;

// backup DIR OUT [--auto]: the task folder DIR backed up into OUT (mode 1, or mode 2 then mode 0).
static DvCommandRegistrar
    backupCommand("backup", "DIR OUT [--auto]   (backs a task folder up)", [](const QStringList& args) {
        QStringList plain = args;
        const bool automatic = plain.removeAll(QStringLiteral("--auto")) > 0;
        if (plain.size() != 2) {
            DvTool::Err(QStringLiteral("usage: dvtool backup DIR OUT [--auto]"));
            return 2;
        }
        BackupComponent::RegisterClass();
        IBackup* backup = ComponentFactory::CreateAs<IBackup>(QString::fromLatin1(BackupComponent::kClassId));
        if (!backup) {
            DvTool::Err(Err::Description());
            return 1;
        }
        const QString task = QFileInfo(plain[0]).absoluteFilePath();
        const QString out = QFileInfo(plain[1]).absoluteFilePath();
        const QSet<QString> before = [&] {
            const QStringList names = QDir(out).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            return QSet<QString>(names.begin(), names.end());
        }();
        const qint32 result = backup->Execute(task, out, automatic ? 2 : 1, nullptr);
        if (result == IBackup::Done && automatic)
            backup->Execute(task, out, 0, nullptr);
        delete backup;
        if (result != IBackup::Done)
            return 1;
        for (const QString& name : QDir(out).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (!before.contains(name))
                DvTool::Out(DvTool::Escape(QDir(out).filePath(name)));
        return 0;
    });

// compact PATH: a data file, or a task folder's design.dt, compacted in place.
static DvCommandRegistrar
    compactCommand("compact", "PATH   (compacts a data file or a task's design.dt)", [](const QStringList& args) {
        if (args.size() != 1) {
            DvTool::Err(QStringLiteral("usage: dvtool compact PATH"));
            return 2;
        }
        QFileInfo info(args[0]);
        QString file = info.absoluteFilePath();
        if (info.isDir())
            file = QDir(file).filePath(TaskFiles::DatabaseName());
        if (!QFileInfo(file).isFile()) {
            DvTool::Err(QStringLiteral("no such file: ") + file);
            return 1;
        }
        switch (TaskCompaction::CompactFile(file, QFileInfo(file).absolutePath())) {
        case TaskCompaction::Done: DvTool::Out(DvTool::Escape(file)); return 0;
        case TaskCompaction::NotRecognised:
            DvTool::Err(file +
                        QStringLiteral(" :\r\n\r\n選択されたファイルを認識できませんでした。作業を中断します。"));
            return 1;
        case TaskCompaction::NoSpace:
            DvTool::Err(QStringLiteral("最適化/修復を行なうための十分な空き容量がありません。"));
            return 1;
        case TaskCompaction::Failed: DvTool::Err(Err::Take().Description); return 1;
        }
        return 1;
    });
