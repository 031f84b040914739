#pragma once
// Open and save dialogs taking the filter strings the windows are written with
// ("PDF ファイル (*.pdf)|*.pdf|すべてのファイル (*.*)|*.*") and the usual flags. A multi-select result of
// two or more files comes back as the folder, NUL, a name, NUL, a name ...; one file as its full path.
// Tests answer the dialogs through SetAnswerer, without a window.
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace FileDialogs {

enum Flags : int {
    cdlOFNReadOnly = 0x1,
    cdlOFNOverwritePrompt = 0x2,
    cdlOFNHideReadOnly = 0x4,
    cdlOFNNoChangeDir = 0x8,
    cdlOFNAllowMultiselect = 0x200,
    cdlOFNPathMustExist = 0x800,
    cdlOFNFileMustExist = 0x1000,
    cdlOFNCreatePrompt = 0x2000,
    cdlOFNNoReadOnlyReturn = 0x8000,
    cdlOFNExplorer = 0x80000,
    cdlOFNLongNames = 0x200000
};
// Error numbers of the dialog (set in the pending-error record).
enum Errors : long {
    cdlCancel = 32755,
    cdlBufferTooSmall = 20476
};

struct Request {
    QString DialogTitle;
    QString Filter;       // "text|pattern|text|pattern"
    int FilterIndex = 1;  // from 1; updated with the filter chosen
    QString DefaultExt;   // without the dot
    QString InitDir;      // "" or a folder that is gone: StartFolder()
    QString FileName;     // in: proposed name; out: the result
    int Flags = 0;
    int MaxFileSize = 260;     // longest result accepted
    bool CancelError = false;  // a cancel raises cdlCancel
};

// Headless answering: the answerer gets the request and whether it is a save dialog and returns the
// chosen full paths (none = cancel).
using Answerer = std::function<QStringList(const Request&, bool save)>;
void SetAnswerer(Answerer answerer);
void ClearAnswerer();

// True when the user chose; Request.FileName holds the result. False on cancel (and cdlCancel raised
// when CancelError is set) or when the result is longer than MaxFileSize (cdlBufferTooSmall raised).
bool ShowOpen(Request& request, QWidget* owner = nullptr);
bool ShowSave(Request& request, QWidget* owner = nullptr);

// The folder a dialog starts in: the named one when it is an existing folder, else the user's
// documents folder, else the home folder (never the working folder, which is the program's).
QString StartFolder(const QString& named = QString());

// The Qt name filters of a filter string; each pattern is offered in both letter cases.
QStringList QtNameFilters(const QString& filter);
// The result form of a list of chosen paths (folder NUL name NUL name ... for two or more).
QString JoinMultiSelect(const QStringList& paths);
// Back from the result form to full paths.
QStringList SplitMultiSelect(const QString& result);

}  // namespace FileDialogs
