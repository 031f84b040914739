#include "tools/dvtool/DvCommand.h"

#include "datacheck/face/DataCheck.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/geocheck/GeologyCheckers.h"
#include "common/PathRule.h"
#include "platform/base/LargeRunHeap.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

using namespace DvDCD2;

namespace {

// The size of PHOTO.XML (about 400 bytes a record) from which the check's patterns are compiled to
// machine code: some 10,000 records.
constexpr qint64 kPatternsCompiledFromBytes = qint64(4) << 20;

// The tool as the owner of a run: progress and status go to standard error; it never cancels, and
// no one watches the run as it goes.
class CheckOwner : public ICheckOwner {
public:
    void UpdateProgress(float percentage) override {
        DvTool::Err(QStringLiteral("progress\t") + QString::number(percentage));
    }
    void UpdateStatus(const QString& status1, const QString& status2) override {
        DvTool::Err(QStringLiteral("status\t") + DvTool::Escape(status1) + QLatin1Char('\t') + DvTool::Escape(status2));
    }
    bool QuestionCancel() override { return false; }
    bool Unattended() const override { return true; }
};

int RunCheck(const QStringList& args) {
    QStringList folders;
    bool wizard = false;
    bool photo = false;
    bool counts = false;
    bool unknownOption = false;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--wizard"))
            wizard = true;
        else if (arg == QLatin1String("--photo"))
            photo = true;
        else if (arg == QLatin1String("--counts"))
            counts = true;
        else if (arg.startsWith(QLatin1String("--")))
            unknownOption = true;
        else
            folders.append(arg);
    }
    if (unknownOption || folders.size() != 1) {
        DvTool::Err(QStringLiteral("usage: dvtool check FOLDER [--wizard] [--photo] [--counts]"));
        return 2;
    }
    const QString folder = folders.first();
    if (!QFileInfo(folder).isDir()) {
        DvTool::Err(QStringLiteral("not a folder: ") + folder);
        return 1;
    }
    const QString media = QDir(folder).absolutePath();

    // The check matches its patterns a few times a photo record. Compiled to machine code they cost
    // more to compile than they save on a small medium, where the compiler's own code is also most of
    // the memory the pattern library adds; on a large one they pay. The setting is read at the first
    // pattern, which comes after this; a caller's own setting stands.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_REGEXP_JIT") &&
        QFileInfo(PathRule::FindPath(media + QStringLiteral("/PHOTO/PHOTO.XML"))).size() < kPatternsCompiledFromBytes)
        qputenv("QT_ENABLE_REGEXP_JIT", "0");

    // A check makes and drops tables of some megabytes as it reads a large medium.
    LargeRunHeap::Apply();

    RegisterGeologyCheckers();
    CheckOwner owner;
    // The run's records, files and documents are left to the exit of the process (one command a
    // process), which gives their memory back at once, instead of being freed one by one after the
    // findings are out. Nothing of a run writes anything when it is destroyed; the findings are
    // written and flushed before the command returns. The static keeps the run reachable to the end,
    // so that the leak checker of a sanitized build takes it for what it is, not for a leak.
    static DataCheck* const leftToExit = new DataCheck;
    DataCheck& check = *leftToExit;
    // The entry class leaves the photo check off; the option asks for it.
    check.SetIsCheckPhoto(photo);
    QObject::connect(&check, &DataCheck::UpdateProgress, [&owner](float p) { owner.UpdateProgress(p); });
    QObject::connect(&check, &DataCheck::UpdateStatus,
                     [&owner](const QString& s1, const QString& s2) { owner.UpdateStatus(s1, s2); });
    QObject::connect(&check, &DataCheck::QuestionCancel, [](bool& cancel) { cancel = false; });
    QObject::connect(&check, &DataCheck::OutputLog, [](const QString& line) { DvTool::Err(line); });

    if (wizard) {
        // No one to insert another disc: a missing file is ignored.
        mdlAppCommon::SetReplaceDiskProvider(&mdlAppCommon::AnswerIgnore);
        check.StartonChkWizard(&owner, media);
        mdlAppCommon::SetReplaceDiskProvider(nullptr);
    } else {
        // The main program's check reads the check copy an export leaves (the management files with
        // their file names in comments); a finished medium is checked with --wizard.
        DvTool::Err(QStringLiteral("note\tchecked as the main program checks an export's check copy (file names "
                                   "from the management files' comments); check a finished medium with --wizard"));
        check.Start(media);
    }

    if (const CCheckXML* result = check.Result()) {
        for (const auto& log : *result->ErrorLogs()) {
            QString line = QString::number(log->ErrTagID()) + QLatin1Char('\t') + QString::number(log->ErrSubTagID()) +
                           QLatin1Char('\t') + QString::number(log->ErrInfoID()) + QLatin1Char('\t') +
                           QString::number(log->ErrType()) + QLatin1Char('\t') + DvTool::Escape(log->ShownMessage());
            // A data sheet's finding carries its four division texts, as the findings file of
            // "dvtool report" reads them.
            const QString kubun[] = {log->ErrKubun1(), log->ErrKubun2(), log->ErrKubun3(), log->ErrKubun4()};
            if (!kubun[0].isEmpty() || !kubun[1].isEmpty() || !kubun[2].isEmpty() || !kubun[3].isEmpty()) {
                for (const QString& text : kubun)
                    line += QLatin1Char('\t') + DvTool::Escape(text);
            }
            DvTool::Out(line);
        }
        // The records the run read, after the findings: what a benchmark counts the run's work by.
        if (counts) {
            const auto records = [](const QString& kind, qint32 count) {
                DvTool::Out(QStringLiteral("records\t") + kind + QLatin1Char('\t') + QString::number(count));
            };
            records(QStringLiteral("reports"), result->ReportInfoDts() ? result->ReportInfoDts()->Count() : 0);
            records(QStringLiteral("drawings"), result->DRInfoDts() ? result->DRInfoDts()->Count() : 0);
            records(QStringLiteral("photos"), result->PicInfoDts() ? result->PicInfoDts()->Count() : 0);
        }
    }
    std::fflush(stdout);
    std::fflush(stderr);
    return check.LastRunCompleted() ? 0 : 1;
}

}  // namespace

static DvCommandRegistrar
    checkCommand("check",
                 "FOLDER [--wizard] [--photo] [--counts]   (data check of an export's check copy, or "
                 "of a finished medium with --wizard; findings; with --counts then the "
                 "records read, records TAB reports|drawings|photos TAB N)",
                 RunCheck, DvCommandApp::Windowless);
