#pragma once
// The system's one road to the desktop: opening a document or starting a program by its file,
// opening a web or mail address, a file manager window or a file's properties, and the file
// operations; above all moving files and folders to the trash. Nothing here runs a shell command
// line: programs are started with an argument list.
#include <QString>
#include <QUrl>

class QWidget;

namespace basShell {

// Flags of the file operations (the shell's numbers).
enum FileOpFlags : int {
    FOF_MULTIDESTFILES = 0x1,
    FOF_SILENT = 0x4,
    FOF_RENAMEONCOLLISION = 0x8,
    FOF_NOCONFIRMATION = 0x10,
    FOF_ALLOWUNDO = 0x40,
};

// Results of the execute members: above 32 is success; 2 to 32 are the error codes ShowShellError knows.
constexpr int kExecuteSuccess = 42;
// The desktop has no application for the file or address (no browser, no viewer).
constexpr int kNoAssociation = 31;

// The owner window; nullptr stands for the desktop.
QWidget* ValidOwnerWindow(QWidget* owner);

// Shows the text of an execute error code (warning icon, title "システム"); nothing for other values.
void ShowShellError(int result);

// Opens a file manager window on the user's home folder.
void OpenExplorer(QWidget* owner, bool showErrors);

// 0 when nothing exists at file. A program file is started with the parameters (split into
// arguments, never given to a shell) in folder as its working folder; any other file or a folder is
// opened with the desktop's default application.
int OpenFile(const QString& file, QWidget* owner, const QString& parameters, const QString& folder, bool showErrors);

// Opens a web address with the desktop's browser.
int OpenUrl(const QString& address, QWidget* owner, bool showErrors);

// Opens a mail to the address: "mailto:" and the whole text percent-encoded (only "@" kept), so that a
// "?" or "&" typed into the address cannot add headers or attachments.
int SendMail(const QString& mailAddress, QWidget* owner, bool showErrors);
// The address SendMail opens.
QUrl MailUrl(const QString& mailAddress);

// Asks the file manager to show the properties of an existing file; 1 when it was asked, 0 when the
// file is missing or no file manager answers.
int ShowFileProperties(const QString& file, QWidget* owner);

// Deletes the paths of a list (each ended by a NUL character; a list without NULs is one path; the
// last name may hold the wildcards * and ?, unless a name exists exactly as written). With
// FOF_ALLOWUNDO the items go to the trash, else they are deleted for good. Returns 1 for an empty
// list, 0 when every item went, else an error code (2 an item is missing, 5 an item could not be
// moved or deleted). An item that cannot go to the trash stays where it is.
int DeleteFiles(const QString& sourceList, int flags, QWidget* owner, const QString& progressTitle);

// Copies the paths of a list to the target (a folder, or with FOF_MULTIDESTFILES one target per
// source); 0 when all were copied, else an error code as for DeleteFiles.
int CopyFiles(const QString& sourceList, const QString& targetList, int flags, QWidget* owner,
              const QString& progressTitle);

}  // namespace basShell
