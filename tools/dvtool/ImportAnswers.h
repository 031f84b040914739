#pragma once
// What the import commands answer for the user, and the tool as the owner of an import run.
//
// ANSWERS on the command line: --prompt ignore|cancel|resume=PATH (disc prompts; PATH typed into
// the folder box, then 続行), --confirm ignoreall|ignore|retry|abort (file-confirmation boxes),
// --question yes|no (Yes/No questions). Each may be repeated; each kind is a queue used in order.
// An empty queue answers 無視(&I) to a prompt or a box and the default button to a question;
// warnings take no answer. Everything asked goes to standard error: a prompt as
// "prompt<TAB>message<TAB>folder box", a box as "confirm<TAB>message", a question as
// "question<TAB>text", a warning as "message<TAB>text"; each answer as "answer<TAB>A".
// --cancel-on TEXT: the first time a status line shows TEXT, the owner's cancel mark is set as the
// wizard's Cancel button sets it on the progress page.
#include "xmltools/shared/ImportOwner.h"

#include <QString>
#include <QStringList>

namespace DvTool {

class ImportAnswers {
public:
    ImportAnswers() = default;
    ~ImportAnswers();
    ImportAnswers(const ImportAnswers&) = delete;
    ImportAnswers& operator=(const ImportAnswers&) = delete;

    // Takes the answer options and --cancel-on out of args; false with a reason for a bad one.
    bool Take(QStringList& args, QString& error);
    // Answers prompts, boxes and questions from the queues until Remove or destruction.
    void Install();
    void Remove();

    QString CancelOn;

private:
    QStringList m_prompts;
    QStringList m_confirms;
    QStringList m_questions;
    bool m_installed = false;
};

// The tool as the owner of an import run: progress as "progress<TAB>P" and status as
// "status<TAB>S1<TAB>S2" on standard error. QuestionCancel asks question (Yes/No, second button
// default) when the cancel mark is set, and on Yes writes interruptLog as the owner's log.
class ToolImportOwner : public DvXMLD2::ImportOwner {
public:
    ToolImportOwner(QString question, QString interruptLog, QString cancelOn = QString());

    void UpdateProgress(double percentage) override;
    void UpdateStatus(const QString& status1, const QString& status2) override;
    bool QuestionCancel() override;
    bool Canceled() const override { return m_canceled; }
    void SetCanceled(bool value) override { m_canceled = value; }
    QString CreateLog() const override { return m_log; }
    void SetCreateLog(const QString& text) override { m_log = text; }
    void PressCancel() override { m_canceled = true; }

private:
    QString m_question;
    QString m_interruptLog;
    QString m_cancelOn;
    bool m_cancelOnDone = false;
    bool m_canceled = false;
    QString m_log;
};

}  // namespace DvTool
