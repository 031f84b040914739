#pragma once
// Hand-made delivery media for the import tests: a private program folder with the task templates,
// media written file by file, a recording owner, and the rows of the imported task.
#include "xmltools/shared/CErrorLogs.h"
#include "xmltools/shared/ImportOwner.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>
#include <utility>

// An owner that records progress and status and answers the cancel question from a queue.
class RecordingImportOwner : public DvXMLD2::ImportOwner {
public:
    void UpdateProgress(double p) override { progress << p; }
    void UpdateStatus(const QString& a, const QString& b) override {
        status << a + QLatin1Char('|') + b;
        if (!cancelOn.isEmpty() && (a.contains(cancelOn) || b.contains(cancelOn))) {
            canceled = true;
            cancelOn.clear();
        }
    }
    bool QuestionCancel() override {
        if (!canceled)
            return false;
        canceled = false;
        ++questions;
        if (answers.isEmpty() || !answers.takeFirst())
            return false;
        log = QStringLiteral("ユーザーにより提出データの読み込みが中断されました。");
        return true;
    }
    bool Canceled() const override { return canceled; }
    void SetCanceled(bool v) override { canceled = v; }
    QString CreateLog() const override { return log; }
    void SetCreateLog(const QString& t) override { log = t; }
    void PressCancel() override { canceled = true; }

    QList<double> progress;
    QStringList status;
    QString cancelOn;     // a status showing this sets the cancel mark once
    QList<bool> answers;  // answers to the cancel question, in order (none: No)
    int questions = 0;
    bool canceled = false;
    QString log;
};

// An owner that runs act once, when the run first shows a status that holds when.
class ProbingOwner : public RecordingImportOwner {
public:
    void UpdateStatus(const QString& a, const QString& b) override {
        RecordingImportOwner::UpdateStatus(a, b);
        if (act && (a.contains(when) || b.contains(when)))
            std::exchange(act, {})();
    }
    QString when;
    std::function<void()> act;
};

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a UTF-8 XML file below TempDir (relative path; folders made), with its declaration.
    QString Xml(const QString& relative, const QString& body);
    // Writes a plain file below TempDir.
    QString File(const QString& relative, const QByteArray& bytes = QByteArray("data"));
    // An edition-03 index file of the given medium number and count, business name name.
    QString Index03(const QString& folder, int mediaNo = 1, int mediaCount = 1,
                    const QString& name = QStringLiteral("業務A"));
    // The rows of a query on the imported task's design.dt, each row's fields joined with "|".
    QStringList Rows(const QString& task, const QString& sql);
    // The findings of a run, one text each.
    static QStringList Texts(DvXMLD2::CErrorLogs& logs);
    // Every file below folder, relative, sorted.
    static QStringList Tree(const QString& folder);

    QString temp;
    QString program;
};

namespace DvXMLD2 {
class ImportWizardForm;
}
// Leaves a wizard's first page and chooses file on its source page, as the user does with the file
// dialog.
void ChooseSource(DvXMLD2::ImportWizardForm& form, const QString& file);

// The real 2022 geology delivery laid out as on its medium in folder: its index and geology lists,
// with the real boring exchange files in its geology part; without its report, drawing and
// photograph lists, of editions the import does not read. Empty when the shared reference data are
// not at hand, else the reason the layout failed or "laid out".
QString LayOutReferenceDelivery(const QString& folder);

// Every file of a medium with its bytes, by its path below the medium (folders end in "/").
QMap<QString, QByteArray> MediumFiles(const QString& folder);
// The rows of every table of a task database, each row its values in column order, sorted. Values
// that tell when a file was written (a copy's time) are the dates that must differ.
QMap<QString, QStringList> TaskRows(const QString& file);

inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << "[" << list.join(QStringLiteral(" | ")).toStdString() << "]";
}
