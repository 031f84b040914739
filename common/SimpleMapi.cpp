#include "common/SimpleMapi.h"

#include "platform/base/ErrObject.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {
QString gProgramOverride;
mapMessages::Launcher gLauncher;
qint32 gNextSession = 1;

constexpr long kLogonFailure = 32003;
constexpr long kSendFailure = 32002;
}  // namespace

QString mapSession::MailProgram() {
    if (!gProgramOverride.isEmpty())
        return gProgramOverride;
    return QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
}

void mapSession::SetMailProgramOverride(const QString& path) { gProgramOverride = path; }

bool mapSession::SignOn() {
    const QString program = MailProgram();
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        Err::Raise(kLogonFailure, QStringLiteral("メール システムを利用できません。xdg-email が見つかりません。"),
                   QStringLiteral("mapSession"));
        return false;
    }
    sessionId_ = gNextSession++;
    return true;
}

void mapMessages::Compose() {
    note_.clear();
    subject_.clear();
    attachmentIndex_ = 0;
    attachments_.clear();
    positions_.clear();
    recipIndex_ = 0;
    recipType_ = 1;
    recipAddress_.clear();
    recipDisplayName_.clear();
}

qint32 mapMessages::AttachmentPosition() const { return positions_.value(attachmentIndex_); }

QStringList mapMessages::Arguments() const {
    QStringList args{QStringLiteral("--utf8")};
    if (!subject_.isEmpty())
        args << QStringLiteral("--subject") << subject_;
    // The attachments sit on leading blanks of the note, followed by a line break: not sent.
    QString body = note_;
    int blanks = 0;
    while (blanks < attachments_.size() && blanks < body.size() && body[blanks] == QLatin1Char(' '))
        ++blanks;
    body = body.mid(blanks);
    if (body.startsWith(QLatin1String("\r\n")))
        body = body.mid(2);
    else if (body.startsWith(QLatin1Char('\n')))
        body = body.mid(1);
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    args << QStringLiteral("--body") << body;
    for (const QString& path : attachments_)
        args << QStringLiteral("--attach") << path;
    QString address = recipAddress_.trimmed();
    if (address.startsWith(QLatin1String("SMTP:"), Qt::CaseInsensitive))
        address = address.mid(5).trimmed();
    if (!address.isEmpty())
        args << address;
    return args;
}

bool mapMessages::Send(bool dialog) {
    Q_UNUSED(dialog);
    const QString program = mapSession::MailProgram();
    const QStringList args = Arguments();
    const bool started =
        gLauncher ? gLauncher(program, args) : (!program.isEmpty() && QProcess::startDetached(program, args));
    if (!started) {
        Err::Raise(kSendFailure, QStringLiteral("メールを送信できませんでした。xdg-email を起動できません。"),
                   QStringLiteral("mapMessages"));
        return false;
    }
    return true;
}

void mapMessages::SetLauncher(Launcher launcher) { gLauncher = std::move(launcher); }
