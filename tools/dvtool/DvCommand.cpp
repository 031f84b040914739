// The test driver's command registry and the helpers every command shares; the driver's start, which
// both programs (the full driver dvtool-all and dvtool, which runs the check itself) run.
#include "tools/dvtool/DvCommand.h"

#include "datacheck/face/CheckerLibrary.h"
#include "platform/base/MsgBox.h"
#include "platform/jet/JetFormat.h"
#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {
struct Entry {
    std::string usage;
    DvCommandFn fn;
    DvCommandApp app;
};
std::map<std::string, Entry>& commands() {
    static std::map<std::string, Entry> c;
    return c;
}
}  // namespace

DvCommandRegistrar::DvCommandRegistrar(const char* name, const char* usage, DvCommandFn fn, DvCommandApp app) {
    commands()[name] = Entry{usage, std::move(fn), app};
}

namespace {
// One write a line: standard error is unbuffered, so a line written in two pieces took two system calls.
void WriteLine(std::FILE* stream, const QString& line) {
    QByteArray b = line.toUtf8();
    b += '\n';
    std::fwrite(b.constData(), 1, size_t(b.size()), stream);
}
}  // namespace

namespace DvTool {
void Out(const QString& line) { WriteLine(stdout, line); }
void Err(const QString& line) { WriteLine(stderr, line); }
QString Unescape(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar c = text[++i];
            out += c == QLatin1Char('t')   ? QChar('\t')
                   : c == QLatin1Char('r') ? QChar('\r')
                   : c == QLatin1Char('n') ? QChar('\n')
                   : c == QLatin1Char('0') ? QChar(0)
                                           : c;
        } else {
            out += text[i];
        }
    }
    return out;
}

QString Escape(const QString& text, bool withNul) {
    // Most texts have nothing to escape: they are handed back as they are, without a copy.
    const auto escaped = [withNul](QChar c) {
        return c == QLatin1Char('\\') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
               (withNul && c.unicode() == 0);
    };
    if (std::none_of(text.begin(), text.end(), escaped))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case 0:
            if (withNul) {
                out += QLatin1String("\\0");
                break;
            }
            [[fallthrough]];
        default: out += c;
        }
    }
    return out;
}
void InstallAnswers(int mode) {
    MsgBox::SetAnswerer([mode](const MsgBox::Request& request) {
        Err(Escape(request.Title) + QLatin1Char('\t') + Escape(request.Prompt));
        const int buttons = request.Buttons & 7;
        const bool yesNo = buttons == MsgBox::vbYesNo || buttons == MsgBox::vbYesNoCancel;
        if (mode > 0)
            return yesNo ? int(MsgBox::vbYes) : int(MsgBox::vbOK);
        if (mode < 0) {
            if (yesNo)
                return int(MsgBox::vbNo);
            return buttons == MsgBox::vbOKOnly ? int(MsgBox::vbOK) : int(MsgBox::vbCancel);
        }
        return MsgBox::DefaultAnswer(request.Buttons);
    });
}
}  // namespace DvTool

namespace {
int usage() {
    std::fprintf(stderr, "usage: dvtool COMMAND [ARGS...]\n");
    for (const auto& [name, entry] : commands())
        std::fprintf(stderr, "  %s %s\n", name.c_str(), entry.usage.c_str());
    return 2;
}
}  // namespace

int DvTool::RunMain(int argc, char** argv, const AppMaker& makeApp) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The commands are known before the application is made: one that builds no window gets the
    // core application alone.
    const auto named = argc > 1 ? commands().find(argv[1]) : commands().end();
    const DvCommandApp kind = named != commands().end() ? named->second.app : DvCommandApp::Windows;
    const std::unique_ptr<QCoreApplication> app = makeApp(kind, argc, argv);
    // The windows grab draws speak the user's language, as in the programs.
    QtTranslations::Load();
    // The checks make their checkers by class name, as the programs do.
    DvDCD2::RegisterCheckers();
    // Jet files (the photo product's data file) open read-only through the reader beside dvtool.
    jet::RegisterJetFormat(QCoreApplication::applicationDirPath() + QStringLiteral("/dvjetread"));
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const std::string name = args.takeFirst().toStdString();
    auto it = commands().find(name);
    if (it == commands().end())
        return usage();
    const int rc = it->second.fn(args);
    std::fflush(stdout);
    return rc;
}
