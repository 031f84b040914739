#pragma once
// The test driver's subcommands. Each cmd_*.cpp file registers its commands with a static
// DvCommandRegistrar; main() dispatches on the first argument.
#include <QStringList>

#include <functional>
#include <memory>

class QCoreApplication;

// Runs one subcommand with the arguments after its name; returns the process exit code.
using DvCommandFn = std::function<int(const QStringList& args)>;

// What a subcommand needs of the application. Most build windows; one that never does starts with
// the core application alone and saves the window system's start-up time and memory.
enum class DvCommandApp {
    Windows,
    Windowless
};

struct DvCommandRegistrar {
    DvCommandRegistrar(const char* name, const char* usage, DvCommandFn fn, DvCommandApp app = DvCommandApp::Windows);
};

namespace DvTool {
// Makes the application a command of this kind needs, over the program's arguments.
using AppMaker = std::function<std::unique_ptr<QCoreApplication>(DvCommandApp kind, int& argc, char** argv)>;
// The driver's start: the application, the translations and the registrations every command
// relies on, then the command named by the first argument (the usage without one); its exit code.
int RunMain(int argc, char** argv, const AppMaker& makeApp);
// Writes a line of UTF-8 text to standard output / standard error.
void Out(const QString& line);
void Err(const QString& line);
// Escapes backslash, tab, CR, LF (and U+0000 when withNul) as \\ \t \r \n \0.
QString Escape(const QString& text, bool withNul = false);
// The reverse of Escape.
QString Unescape(const QString& text);
// Message boxes answered without a window: each goes to standard error as "title TAB text"; mode > 0
// answers OK or Yes (--yes), mode < 0 Cancel or No (--no), 0 the default button.
void InstallAnswers(int mode);
}  // namespace DvTool
