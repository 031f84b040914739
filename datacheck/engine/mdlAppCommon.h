#pragma once
// Procedures the orchestrator and the checkers share: the library and temporary folders, the
// prompt for a missing file of a medium, digit counters and a code-list test for value rules, the
// soil-test code table and the factory of the data-sheet checkers. (The program-wide part of this
// module lives in the shared library's mdlAppCommon.h.)
#include "datacheck/engine/CheckerInterfaces.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace DvDCD2 {

class ICheckOwner;

namespace mdlAppCommon {

// The folder of the library's own file (the program folder), without a trailing separator.
void LoadLibraryFolder();
QString GetLibraryFolder();
// The user's temporary folder, with its trailing separator.
void InitTempPath();
QString GetTempFolderPath();

// The answers of the missing-file prompt.
enum PromptResult : qint32 {
    PromptCancelled = 0,
    PromptFound = 1,
    PromptIgnore = 2,
    PromptIgnoreAll = 3
};

// What the disc-replacement prompt is asked, and what it answers.
struct ReplaceDiskRequest {
    QWidget* Owner = nullptr;
    QString Message;
    QString Path;
    bool UseIgnoreAll = false;
    // The import's form of the prompt: no file-name line, no ignore-all button, the size given in
    // twips. Off: the data check's form.
    bool ImportLayout = false;
    int WidthTwips = 7230;
    int HeightTwips = 2175;
};
struct ReplaceDiskAnswer {
    enum Choice {
        Resume,
        Ignore,
        IgnoreAll,
        Cancel
    };
    Choice Answer = Cancel;
    QString Path;  // the path the user left in the dialog (Resume)
};
using ReplaceDiskProvider = std::function<ReplaceDiskAnswer(const ReplaceDiskRequest&)>;
// The disc-replacement dialog, set at start by the library's window half (a program without windows
// has none: its prompt answers Ignore, as the headless message boxes take their default).
void SetReplaceDiskDialog(ReplaceDiskProvider dialog);
// Who answers the prompt: the disc-replacement dialog unless a provider is set (an empty function
// puts the dialog back).
void SetReplaceDiskProvider(ReplaceDiskProvider provider);
// Asks the prompt once: the provider when one is set, else the dialog, shown modally.
ReplaceDiskAnswer AskReplaceDisk(const ReplaceDiskRequest& request);
// The provider that always answers "ignore" (programs without a user).
ReplaceDiskAnswer AnswerIgnore(const ReplaceDiskRequest& request);
// True when the prompt asks no one: it answers "ignore" (the provider AnswerIgnore, or no provider
// and no dialog).
bool ReplaceDiskAsksNoOne();

// Asks for a missing file until it is found (1, path possibly changed), ignored (2), ignored with
// every further file (3, only offered with useIgnoreAll) or the owner agrees to stop (0).
qint32 PromptReplaceDisk(QString& path, ICheckOwner* owner, bool useIgnoreAll);
// The message the prompt shows for a path (four lines; the CD-ROM form when the path is on one).
QString ReplaceDiskMessage(const QString& path);

qint32 CountIntegerDigits(const QString& text);
qint32 CountDecimalPlaces(const QString& text);
// True when text equals one item of the list split at separator ("#" when empty).
bool IsInCodeList(const QString& text, const QString& list, const QString& separator = QString());

// The data-sheet kind 0 to 32 of a soil-test code; -1 for a listed test without a data-sheet
// checker; -2 for any other code.
qint32 GetDataSheetKind(const QString& testCode);
QString GetTestName(const QString& testCode);
// A new checker of the kind; none for another kind or a class the library does not hold.
std::unique_ptr<ICheckXMLDataSheet> CreateDataSheetChecker(qint32 kind);
// The class name of the kind's checker ("" outside 0 to 32).
QString DataSheetCheckerClass(qint32 kind);

}  // namespace mdlAppCommon

}  // namespace DvDCD2
