#include "tools/dvtool/ImportAnswers.h"

#include "datacheck/engine/mdlAppCommon.h"
#include "platform/base/MsgBox.h"
#include "tools/dvtool/DvCommand.h"
#include "xmltools/shared/frmConfirm.h"

#include <QDir>

namespace DvTool {

namespace {

using DvDCD2::mdlAppCommon::ReplaceDiskAnswer;
using DvDCD2::mdlAppCommon::ReplaceDiskRequest;

const QStringList kConfirmWords = {QStringLiteral("ignoreall"), QStringLiteral("ignore"), QStringLiteral("retry"),
                                   QStringLiteral("abort")};

QString TakeFirst(QStringList& queue, const QString& fallback) {
    return queue.isEmpty() ? fallback : queue.takeFirst();
}

bool IsQuestion(int buttons) {
    const int set = buttons & 0xF;
    return set == MsgBox::vbYesNo || set == MsgBox::vbYesNoCancel;
}

}  // namespace

ImportAnswers::~ImportAnswers() { Remove(); }

bool ImportAnswers::Take(QStringList& args, QString& error) {
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool known = a == QLatin1String("--prompt") || a == QLatin1String("--confirm") ||
                           a == QLatin1String("--question") || a == QLatin1String("--cancel-on");
        if (!known) {
            rest << a;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = a + QStringLiteral(" needs a value");
            return false;
        }
        const QString value = args[++i];
        if (a == QLatin1String("--prompt")) {
            if (value != QLatin1String("ignore") && value != QLatin1String("cancel") &&
                !value.startsWith(QLatin1String("resume="))) {
                error = QStringLiteral("--prompt takes ignore, cancel or resume=PATH: ") + value;
                return false;
            }
            if (value.startsWith(QLatin1String("resume=")))
                m_prompts << QStringLiteral("resume=") +
                                 QDir::cleanPath(QDir::current().absoluteFilePath(value.mid(7)));
            else
                m_prompts << value;
        } else if (a == QLatin1String("--confirm")) {
            if (!kConfirmWords.contains(value)) {
                error = QStringLiteral("--confirm takes ignoreall, ignore, retry or abort: ") + value;
                return false;
            }
            m_confirms << value;
        } else if (a == QLatin1String("--question")) {
            if (value != QLatin1String("yes") && value != QLatin1String("no")) {
                error = QStringLiteral("--question takes yes or no: ") + value;
                return false;
            }
            m_questions << value;
        } else {
            CancelOn = value;
        }
    }
    args = rest;
    return true;
}

void ImportAnswers::Install() {
    m_installed = true;
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider([this](const ReplaceDiskRequest& request) {
        Err(QStringLiteral("prompt\t") + Escape(request.Message) + QLatin1Char('\t') + Escape(request.Path));
        const QString word = TakeFirst(m_prompts, QStringLiteral("ignore"));
        Err(QStringLiteral("answer\t") + Escape(word));
        ReplaceDiskAnswer answer;
        answer.Path = request.Path;
        if (word == QLatin1String("cancel")) {
            answer.Answer = ReplaceDiskAnswer::Cancel;
        } else if (word.startsWith(QLatin1String("resume="))) {
            answer.Answer = ReplaceDiskAnswer::Resume;
            answer.Path = word.mid(7);
        } else {
            answer.Answer = ReplaceDiskAnswer::Ignore;
        }
        return answer;
    });
    DvXMLD2::frmConfirm::SetHeadlessAnswerer([this](const QString& message, qint32) {
        Err(QStringLiteral("confirm\t") + Escape(message));
        const QString word = TakeFirst(m_confirms, QStringLiteral("ignore"));
        Err(QStringLiteral("answer\t") + word);
        return static_cast<qint32>(kConfirmWords.indexOf(word));
    });
    MsgBox::SetAnswerer([this](const MsgBox::Request& request) {
        if (!IsQuestion(request.Buttons)) {
            Err(QStringLiteral("message\t") + Escape(request.Prompt));
            return MsgBox::DefaultAnswer(request.Buttons);
        }
        Err(QStringLiteral("question\t") + Escape(request.Prompt));
        int result = MsgBox::DefaultAnswer(request.Buttons);
        if (!m_questions.isEmpty())
            result = m_questions.takeFirst() == QLatin1String("yes") ? MsgBox::vbYes : MsgBox::vbNo;
        Err(QStringLiteral("answer\t") + (result == MsgBox::vbYes  ? QStringLiteral("yes")
                                          : result == MsgBox::vbNo ? QStringLiteral("no")
                                                                   : QString::number(result)));
        return result;
    });
}

void ImportAnswers::Remove() {
    if (!m_installed)
        return;
    m_installed = false;
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider(nullptr);
    DvXMLD2::frmConfirm::SetHeadlessAnswerer({});
    MsgBox::ClearAnswerer();
}

ToolImportOwner::ToolImportOwner(QString question, QString interruptLog, QString cancelOn)
    : m_question(std::move(question)), m_interruptLog(std::move(interruptLog)), m_cancelOn(std::move(cancelOn)) {}

void ToolImportOwner::UpdateProgress(double percentage) {
    Err(QStringLiteral("progress\t") + QString::number(percentage));
}

void ToolImportOwner::UpdateStatus(const QString& status1, const QString& status2) {
    Err(QStringLiteral("status\t") + Escape(status1) + QLatin1Char('\t') + Escape(status2));
    if (!m_cancelOn.isEmpty() && !m_cancelOnDone && (status1.contains(m_cancelOn) || status2.contains(m_cancelOn))) {
        m_cancelOnDone = true;
        m_canceled = true;
    }
}

bool ToolImportOwner::QuestionCancel() {
    if (!m_canceled)
        return false;
    m_canceled = false;
    const int answer = MsgBox::Show(m_question, MsgBox::vbYesNo | MsgBox::vbQuestion | MsgBox::vbDefaultButton2);
    if (answer != MsgBox::vbYes)
        return false;
    m_log = m_interruptLog;
    return true;
}

}  // namespace DvTool
