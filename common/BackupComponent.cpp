#include "common/BackupComponent.h"

#include "common/ComponentFactory.h"
#include "common/BackupProgressDialog.h"
#include "platform/base/MsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Sets a flag for the length of a call.
struct BusyGuard {
    explicit BusyGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyGuard() { flag_ = false; }
    bool& flag_;
};

QString Canonical(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

bool IsSameOrInside(const QString& folder, const QString& parent) {
    return folder == parent || folder.startsWith(parent + QLatin1Char('/'));
}

}  // namespace

void BackupComponent::RegisterClass() {
    ComponentFactory::RegisterLibrary(
        QString::fromLatin1(kLibraryFile),
        {{QString::fromLatin1(kClassId), [] { return static_cast<QObject*>(new BackupComponent); }}});
}

qint32 BackupComponent::Fail(const QString& reason, QWidget* owner) {
    MsgBox::Show(QStringLiteral("バックアップを作成できませんでした。\r\n") + reason, MsgBox::vbExclamation,
                 QStringLiteral("バックアップ"), owner);
    return Failed;
}

qint32 BackupComponent::Execute(const QString& taskFolder, const QString& backupFolder, qint32 mode, QWidget* owner) {
    if (busy_)
        return Failed;
    BusyGuard guard(busy_);
    cancelRequested_ = false;
    lastFolder_.clear();
    if (mode == 0)
        return Prune(taskFolder, backupFolder);
    if (mode == 1 || mode == 2)
        return Copy(taskFolder, backupFolder, mode == 2, owner);
    return Failed;
}

qint32 BackupComponent::Copy(const QString& taskFolder, const QString& backupFolder, bool automatic, QWidget* owner) {
    const QFileInfo task(taskFolder);
    if (taskFolder.isEmpty() || !task.isDir())
        return Fail(QStringLiteral("業務フォルダが見つかりません: ") + taskFolder, owner);
    if (backupFolder.trimmed().isEmpty())
        return Fail(QStringLiteral("バックアップ先が指定されていません。"), owner);
    const QString source = Canonical(taskFolder);
    if (IsSameOrInside(Canonical(backupFolder), source))
        return Fail(QStringLiteral("バックアップ先が業務フォルダの中にあります: ") + backupFolder, owner);
    if (!QDir().mkpath(backupFolder))
        return Fail(QStringLiteral("バックアップ先のフォルダを作成できません: ") + backupFolder, owner);

    const QDateTime now = clock_.isValid() ? clock_ : QDateTime::currentDateTime();
    const QString base = task.fileName() + (automatic ? QStringLiteral("_auto_") : QStringLiteral("_")) +
                         now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QDir target(backupFolder);
    QString name = base;
    for (int n = 2; target.exists(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n);

    // The copy is made under a temporary name, so that a folder of the final name is always whole.
    const QString partial = target.filePath(QStringLiteral(".") + name + QStringLiteral(".partial"));
    QDir(partial).removeRecursively();
    if (!QDir().mkpath(partial))
        return Fail(QStringLiteral("バックアップ先のフォルダを作成できません: ") + partial, owner);

    QStringList files;
    QStringList folders;
    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = QDir(source).relativeFilePath(info.filePath());
        if (info.isSymLink())
            continue;  // links are not followed out of the task
        if (info.isDir())
            folders << relative;
        else
            files << relative;
    }

    BackupProgressDialog* progress = nullptr;
    if (owner) {
        progress = new BackupProgressDialog(owner);
        connect(progress, &BackupProgressDialog::CancelClicked, this, &BackupComponent::Cancel);
        progress->show();
    }
    auto finish = [&](qint32 result) {
        delete progress;
        if (result != Done)
            QDir(partial).removeRecursively();
        return result;
    };

    for (const QString& folder : folders)
        if (!QDir().mkpath(partial + QLatin1Char('/') + folder)) {
            finish(Failed);
            return Fail(QStringLiteral("フォルダを作成できません: ") + folder, owner);
        }
    for (int i = 0; i < files.size(); ++i) {
        QCoreApplication::processEvents();
        if (cancelRequested_)
            return finish(Cancelled);
        if (progress)
            progress->ShowFile(files[i], i, files.size());
        const QString from = source + QLatin1Char('/') + files[i];
        const QString to = partial + QLatin1Char('/') + files[i];
        QDir().mkpath(QFileInfo(to).absolutePath());
        if (!QFile::copy(from, to)) {
            finish(Failed);
            return Fail(QStringLiteral("ファイルをコピーできません: ") + from, owner);
        }
    }
    QCoreApplication::processEvents();
    if (cancelRequested_)
        return finish(Cancelled);
    if (!QDir(backupFolder).rename(QFileInfo(partial).fileName(), name)) {
        finish(Failed);
        return Fail(QStringLiteral("バックアップの名前を付けられません: ") + name, owner);
    }
    delete progress;
    lastFolder_ = target.filePath(name);
    return Done;
}

qint32 BackupComponent::Prune(const QString& taskFolder, const QString& backupFolder) {
    const QString name = QFileInfo(taskFolder).fileName();
    const QDir folder(backupFolder);
    if (name.isEmpty() || !folder.exists())
        return Done;
    const QRegularExpression pattern(QStringLiteral("^") + QRegularExpression::escape(name) +
                                     QStringLiteral("_auto_(\\d{8}_\\d{6})(?:-(\\d+))?$"));
    struct Entry {
        QString Name;
        QString Time;
        qint64 N;
    };
    QList<Entry> entries;
    for (const QFileInfo& info : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const auto match = pattern.match(info.fileName());
        if (!match.hasMatch() || info.isSymLink())
            continue;
        entries.append(
            {info.fileName(), match.captured(1), match.captured(2).isEmpty() ? 1 : match.captured(2).toLongLong()});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.Time != b.Time ? a.Time > b.Time : a.N > b.N; });
    qint32 result = Done;
    for (int i = 10; i < entries.size(); ++i)
        if (!QDir(folder.filePath(entries[i].Name)).removeRecursively())
            result = Failed;
    return result;
}
