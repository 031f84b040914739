#include "common/PathRule.h"
#include "common/basShell.h"

#include "platform/base/MsgBox.h"
#include "common/FileReplace.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/ShellFolders.h"
#include "common/Trash.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace basShell {

namespace {

const QString kSystemTitle = QStringLiteral("システム");

// Error codes of the execute members that our platform calls can give.
constexpr int kFileNotFound = 2;
constexpr int kAccessDenied = 5;

int OpenUrlWithDesktop(const QUrl& url) {
    if (!url.isValid())
        return kFileNotFound;
    return QDesktopServices::openUrl(url) ? kExecuteSuccess : kNoAssociation;
}

bool IsProgramFile(const QString& file) {
    const QFileInfo info(file);
    if (!info.isFile() || !info.isExecutable())
        return false;
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info);
    static const char* const programTypes[] = {"application/x-executable", "application/x-pie-executable",
                                               "application/x-sharedlib", "application/x-shellscript"};
    for (const char* type : programTypes) {
        if (mime.inherits(QLatin1String(type)))
            return true;
    }
    return false;
}

// Splits a NUL-separated list; empty pieces (the list's end) are dropped.
QStringList SplitList(const QString& list) {
    QStringList paths;
    for (const QString& piece : list.split(QChar(0))) {
        if (!piece.isEmpty())
            paths.append(piece);
    }
    return paths;
}

// A path whose last name holds * or ? stands for the matching entries of its folder, unless an entry
// of exactly that name exists: names here may hold those characters, and such a name must never
// take its neighbours with it.
QStringList ExpandWildcards(const QString& path) {
    const QString name = basFileIO::GetFileName(path);
    if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?')))
        return {path};
    const QFileInfo literal(path);
    if (literal.exists() || literal.isSymLink())
        return {path};
    const QString folder = path.contains(QLatin1Char('/')) ? basFileIO::GetFolderPath(path) : QStringLiteral(".");
    QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
    dir.setNameFilters({name});
    dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::CaseSensitive);
    QStringList matches;
    for (const QString& entry : dir.entryList())
        matches.append(dir.filePath(entry));
    return matches;
}

bool DeleteForGood(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

bool CopyItem(const QString& source, const QString& target) {
    const QFileInfo info(source);
    if (info.isDir()) {
        if (!QDir().mkpath(target))
            return false;
        const QDir dir(source);
        for (const QString& entry :
             dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (!CopyItem(dir.filePath(entry), target + QLatin1Char('/') + entry))
                return false;
        }
        return true;
    }
    // The copy is made beside the target and renamed over it, so a failed copy leaves the old file.
    return FileReplace::CopyOver(source, target);
}

}  // namespace

QWidget* ValidOwnerWindow(QWidget* owner) { return owner; }

void ShowShellError(int result) {
    QString text;
    switch (result) {
    case 2: text = QStringLiteral("指定されたファイルが見つかりませんでした。"); break;
    case 3: text = QStringLiteral("指定されたパスが見つかりませんでした。"); break;
    case 5: text = QStringLiteral("オペレーティングシステムによりアクセスが拒否されました。"); break;
    case 8: text = QStringLiteral("操作を行うためのメモリまたはリソースが不足しています。"); break;
    case 11:
        text = QStringLiteral("EXE ファイルが無効です。Win32 の EXE ではないか、EXE イメージ内にエラーがあります。");
        break;
    case 26: text = QStringLiteral("共有違反が発生しました。"); break;
    case 27: text = QStringLiteral("ファイル名の関連付けが不完全または無効です。"); break;
    case 28: text = QStringLiteral("要求がタイムアウトしたので、DDE トランザクションを完了できませんでした。"); break;
    case 29: text = QStringLiteral("DDE トランザクションが失敗しました。"); break;
    case 30:
        text = QStringLiteral(
            "ほかの DDE トランザクションが現在処理中なので、DDE トランザクションを完了できませんでした。");
        break;
    case 31: text = QStringLiteral("指定されたファイル拡張子に関連付けられたアプリケーションがありません。"); break;
    case 32: text = QStringLiteral("指定されたダイナミックリンクライブラリ (DLL) が見つかりませんでした。"); break;
    default: return;
    }
    MsgBox::Show(text, MsgBox::vbOKOnly | MsgBox::vbExclamation, kSystemTitle);
}

void OpenExplorer(QWidget* owner, bool showErrors) {
    Q_UNUSED(owner);
    const int result = OpenUrlWithDesktop(QUrl::fromLocalFile(QDir::homePath()));
    if (showErrors)
        ShowShellError(result);
}

int OpenFile(const QString& file, QWidget* owner, const QString& parameters, const QString& folder, bool showErrors) {
    Q_UNUSED(owner);
    if (!basFileExist::FileOrFolderExists(file))
        return 0;
    int result;
    if (IsProgramFile(file)) {
        const QString workingFolder = basFileExist::FolderExists(folder) ? folder : QString();
        result = QProcess::startDetached(QFileInfo(file).absoluteFilePath(), QProcess::splitCommand(parameters),
                                         workingFolder)
                     ? kExecuteSuccess
                     : kAccessDenied;
    } else {
        result = OpenUrlWithDesktop(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    }
    if (showErrors)
        ShowShellError(result);
    return result;
}

int OpenUrl(const QString& address, QWidget* owner, bool showErrors) {
    Q_UNUSED(owner);
    const int result = OpenUrlWithDesktop(QUrl::fromUserInput(address));
    if (result != kAccessDenied) {
        if (showErrors)
            ShowShellError(result);
        return result;
    }
    // Access denied: start the browser program of the program-files folder directly.
    QString browser = basGetSpecialFolder::GetSpecialFolder(basGetSpecialFolder::CSIDL_PROGRAM_FILES);
    if (browser.endsWith(QLatin1Char('/')))
        browser.chop(1);
    browser += QStringLiteral("/Internet Explorer/IEXPLORE.EXE");
    if (basFileExist::FileExists(browser)) {
        return QProcess::startDetached(browser, {address}) ? kExecuteSuccess : kAccessDenied;
    }
    if (showErrors) {
        MsgBox::Show(QStringLiteral("オペレーティングシステムによりアクセスが拒否されたため表示できませんでした。") +
                         QStringLiteral("\r\n") + QStringLiteral("Web ブラウザを起動し、アドレスに ") + address +
                         QStringLiteral(" を指定して下さい。"),
                     MsgBox::vbOKOnly | MsgBox::vbExclamation, kSystemTitle);
    }
    return 0;
}

QUrl MailUrl(const QString& mailAddress) {
    return QUrl::fromEncoded(
        QByteArrayLiteral("mailto:") + QUrl::toPercentEncoding(mailAddress, QByteArrayLiteral("@")), QUrl::StrictMode);
}

int SendMail(const QString& mailAddress, QWidget* owner, bool showErrors) {
    Q_UNUSED(owner);
    const int result = OpenUrlWithDesktop(MailUrl(mailAddress));
    if (showErrors)
        ShowShellError(result);
    return result;
}

int ShowFileProperties(const QString& file, QWidget* owner) {
    Q_UNUSED(owner);
    if (!basFileExist::FileExists(file))
        return 0;
    const QString sender = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
    if (sender.isEmpty())
        return 0;
    const QString uri = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded);
    QProcess process;
    process.start(sender, {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                           QStringLiteral("--dest=org.freedesktop.FileManager1"), QStringLiteral("--type=method_call"),
                           QStringLiteral("/org/freedesktop/FileManager1"),
                           QStringLiteral("org.freedesktop.FileManager1.ShowItemProperties"),
                           QStringLiteral("array:string:") + uri, QStringLiteral("string:")});
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return 0;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? 1 : 0;
}

int DeleteFiles(const QString& sourceList, int flags, QWidget* owner, const QString& progressTitle) {
    Q_UNUSED(owner);
    Q_UNUSED(progressTitle);
    if (sourceList.isEmpty())
        return 1;
    int result = 0;
    for (const QString& listed : SplitList(sourceList)) {
        const QStringList paths = ExpandWildcards(listed);
        if (paths.isEmpty() && result == 0)
            result = 2;
        for (const QString& path : paths) {
            const QFileInfo info(path);
            if (!info.exists() && !info.isSymLink()) {
                if (result == 0)
                    result = 2;
                continue;
            }
            const bool done = (flags & FOF_ALLOWUNDO) ? Trash::MoveToTrash(path) : DeleteForGood(path);
            if (!done && result == 0)
                result = 5;
        }
    }
    return result;
}

int CopyFiles(const QString& sourceList, const QString& targetList, int flags, QWidget* owner,
              const QString& progressTitle) {
    Q_UNUSED(owner);
    Q_UNUSED(progressTitle);
    QStringList sources;
    for (const QString& listed : SplitList(sourceList))
        sources += ExpandWildcards(listed);
    const QStringList targets = SplitList(targetList);
    if (sources.isEmpty() || targets.isEmpty())
        return 2;
    int result = 0;
    for (int i = 0; i < sources.size(); ++i) {
        const QString& source = sources[i];
        if (!QFileInfo::exists(source)) {
            if (result == 0)
                result = 2;
            continue;
        }
        QString target;
        if (flags & FOF_MULTIDESTFILES) {
            if (i >= targets.size()) {
                if (result == 0)
                    result = 2;
                continue;
            }
            target = targets[i];
        } else if (sources.size() == 1 && !QFileInfo(targets.first()).isDir()) {
            target = targets.first();
        } else {
            QDir().mkpath(targets.first());
            target = basFileIO::AddBackslash(targets.first()) +
                     basFileIO::GetFileName(PathRule::RemoveTrailingSeparators(source));
        }
        if ((flags & FOF_RENAMEONCOLLISION) && QFileInfo::exists(target)) {
            const QString folder = basFileIO::GetFolderPath(target);
            const QString name = basFileIO::GetFileName(target);
            int n = 2;
            QString candidate;
            do {
                candidate = folder + QStringLiteral("/") + QStringLiteral("%1 (%2)").arg(name).arg(n++);
            } while (QFileInfo::exists(candidate));
            target = candidate;
        }
        if (!CopyItem(source, target) && result == 0)
            result = 5;
    }
    return result;
}

}  // namespace basShell
