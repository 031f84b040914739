#include "xmltools/photoimport/PhotoFileCopy.h"

#include "common/FileSteps.h"
#include "common/PathRule.h"
#include "platform/base/MsgBox.h"
#include "xmltools/shared/ImportOwner.h"
#include "xmltools/shared/TargetFolder.h"
#include "xmltools/shared/frmConfirm.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DvXMLD2 {

namespace {

// 0 when the file at path can be opened for reading and is a file, else the system's error.
int ReadError(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    struct stat info {};
    const int error = ::fstat(fd, &info) != 0 ? errno
                      : S_ISREG(info.st_mode) ? 0
                      : S_ISDIR(info.st_mode) ? EISDIR
                                              : EINVAL;
    ::close(fd);
    return error;
}

// The answers of the file-confirm dialog with its four buttons.
enum ConfirmAnswer {
    kIgnoreAll = 0,
    kIgnore = 1,
    kRetry = 2,
    kAbort = 3
};

}  // namespace

PhotoFileCopy::PhotoFileCopy(TargetFolder& target, const QString& root, ImportOwner* owner, Hooks hooks)
    : m_target(target), m_root(root), m_owner(owner), m_hooks(std::move(hooks)) {}

qint32 PhotoFileCopy::Ask(const QString& message) const {
    frmConfirm dialog(m_owner ? m_owner->OwnerForm() : nullptr);
    dialog.SetBtnType(0);
    dialog.SetMessage(message);
    dialog.SetImageIcon(2);
    return dialog.ShowModal();
}

bool PhotoFileCopy::AskAbort() const {
    return MsgBox::Show(QStringLiteral("ウィザードは完了していません。中断した場合は最初からやり直す必要があります。"
                                       "\r\nデータの読み込みを中断しますか?"),
                        MsgBox::vbYesNo | MsgBox::vbQuestion | MsgBox::vbDefaultButton2,
                        QStringLiteral("データの読み込み")) == MsgBox::vbYes;
}

// A reason that names a folder the run builds in names it by its place in the task instead.
QString PhotoFileCopy::Within(const QString& reason) const {
    QString text = reason;
    return text.replace(m_root + QLatin1Char('/'), QString());
}

std::optional<PhotoFileCopy::Outcome> PhotoFileCopy::Answer(const QString& question, const QString& logged) {
    const qint32 answer = Ask(question);
    if (answer == kIgnoreAll || answer == kIgnore) {
        m_ignoreAll = m_ignoreAll || answer == kIgnoreAll;
        m_hooks.log(logged);
        return PassedOver;
    }
    if (answer == kAbort && AskAbort()) {
        m_hooks.log(logged);
        m_hooks.aborted();
        return Stopped;
    }
    return std::nullopt;  // 再試行, or No to the question: a copy attempt
}

PhotoFileCopy::Outcome PhotoFileCopy::Copy(const QString& source, const QString& target, const QString& shown,
                                           const QString& stored) {
    if (!QFileInfo::exists(source) && !QFileInfo(source).isSymLink()) {
        if (m_ignoreAll) {
            m_hooks.log(QStringLiteral("ファイル '") + shown + QStringLiteral("' は見つかりませんでした。"));
            return PassedOver;
        }
        if (const auto outcome =
                Answer(QStringLiteral("ファイル '") + shown + QStringLiteral("' が見つかりません。"),
                       QStringLiteral("ファイル ") + shown + QStringLiteral(" は見つかりませんでした。")))
            return *outcome;
    }
    for (;;) {
        QString reason, failed;
        if (m_target.MakeFolder(QFileInfo(target).path(), &reason) && m_target.Copy(source, target, &reason, &failed)) {
            m_copied = true;
            return Copied;
        }
        QString text = QStringLiteral("ファイル ") + shown + QStringLiteral(" のコピーに失敗しました。(");
        // The file in the task is named when the failure was its own (a full disc, a file in its way).
        if (!failed.isEmpty() && failed != source)
            text += stored + QStringLiteral(": ");
        text += Within(reason) + QLatin1Char(')');
        // A file in the way is not the run's: it is not written over, and no row may name it.
        if (reason == FileSteps::SystemReason(EEXIST)) {
            m_hooks.fail(text);
            return Stopped;
        }
        if (m_ignoreAll) {
            m_hooks.log(text);
            return PassedOver;
        }
        if (const auto outcome = Answer(text, text))
            return *outcome;
    }
}

PhotoFileCopy::Outcome PhotoFileCopy::Look(const QString& path, const QString& shown, QString* found) {
    for (;;) {
        *found = PathRule::FindPath(path);
        if (found->isEmpty()) {
            const QString logged = QStringLiteral("ファイル ") + shown + QStringLiteral(" は見つかりませんでした。");
            if (m_ignoreAll) {
                m_hooks.log(QStringLiteral("ファイル '") + shown + QStringLiteral("' は見つかりませんでした。"));
                return PassedOver;
            }
            if (const auto outcome =
                    Answer(QStringLiteral("ファイル '") + shown + QStringLiteral("' が見つかりません。"), logged))
                return *outcome;
            continue;
        }
        const int error = ReadError(*found);
        if (error == 0)
            return Found;
        const QString text = QStringLiteral("ファイル ") + shown + QStringLiteral(" を読み込めません。(") +
                             FileSteps::SystemReason(error) + QLatin1Char(')');
        if (m_ignoreAll) {
            m_hooks.log(text);
            return PassedOver;
        }
        if (const auto outcome = Answer(text, text))
            return *outcome;
    }
}

PhotoFileCopy::Outcome PhotoFileCopy::AskOutside(const QString& shown, const QString& logged,
                                                 const std::function<bool()>& leadsOut) {
    for (;;) {
        if (m_ignoreAll) {
            m_hooks.log(logged);
            return PassedOver;
        }
        if (const auto outcome = Answer(QStringLiteral("ファイル '") + shown +
                                            QStringLiteral("' は提出データの外を指すため、読み込めません。"),
                                        logged))
            return *outcome;
        // A link the user mended is looked at anew, not as the run's listings kept it.
        PathRule::ListingScope::LookAgain();
        if (!leadsOut())
            return Found;
    }
}

}  // namespace DvXMLD2
