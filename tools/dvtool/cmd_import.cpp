// dvtool import delivery INDEX TARGET [ANSWERS] [--cancel-on TEXT]: the delivery import wizard's
// checks of pages 2 and 3 and its run, with the tool as the run's owner.
// dvtool import boring BORINGXML TARGET [--replace] [ANSWERS] [--cancel-on TEXT]: the geology
// import wizard's checks and its run; with --replace into TARGET's task, else into a new task.
// BORINGXML is the medium's BORING.XML, or for a geology part without it one of its lists
// (BORING/OTHRS/OTHRFLS.XML), as the wizard lets the user choose.
// Findings on standard output, one a line (ErrType<TAB>text), then "cut<TAB>1" when values were cut.
#include "tools/dvtool/DvCommand.h"
#include "tools/dvtool/ImportAnswers.h"

#include "xmltools/face/DvXMLD2Library.h"
#include "xmltools/import/BoringImportSteps.h"
#include "xmltools/import/CImportXMLBORING.h"
#include "xmltools/import/DeliveryImportSteps.h"

#include "common/PathRule.h"
#include "taskdb/TaskFiles.h"

#include <QDir>

using namespace DvXMLD2;

namespace {

int Usage() {
    DvTool::Err(QStringLiteral("usage: dvtool import delivery INDEX TARGET | boring BORINGXML TARGET [--replace] "
                               "[--prompt ignore|cancel|resume=PATH]... [--confirm ignoreall|ignore|retry|abort]... "
                               "[--question yes|no]... [--cancel-on TEXT]"));
    return 2;
}

QString Absolute(const QString& path) { return QDir::cleanPath(QDir::current().absoluteFilePath(path)); }

// The findings of a run and its cut mark; the exit code.
int Report(bool ok, const CErrorLogs& findings, bool cut) {
    for (const auto& finding : findings)
        DvTool::Out(QString::number(finding->ErrType()) + QLatin1Char('\t') +
                    DvTool::Escape(finding->ErrCustomMessage()));
    if (cut)
        DvTool::Out(QStringLiteral("cut\t1"));
    return ok ? 0 : 1;
}

int RunDelivery(QStringList args, DvTool::ImportAnswers& answers) {
    if (args.size() != 2)
        return Usage();
    const QString index = Absolute(args.at(0));
    const QString target = Absolute(args.at(1));
    answers.Install();
    DeliveryImportSteps steps;
    // Next on pages 2 and 3.
    if (!steps.CheckIndexFile(index) || !steps.CheckSaveFolder(target, PathRule::FolderOf(index)))
        return 1;
    DvTool::ToolImportOwner owner(
        QStringLiteral(
            "提出データの読み込みは完了していません。中断した場合は最初から読み込み直す必要があります。\r\n\r\n"
            "提出データの読み込みを中断しますか?"),
        QStringLiteral("ユーザーにより提出データの読み込みが中断されました。"), answers.CancelOn);
    const bool ok = steps.RunImport(&owner, index, target);
    return Report(ok, steps.Findings, steps.ValuesCut);
}

int RunBoring(QStringList args, DvTool::ImportAnswers& answers) {
    const bool replace = args.removeAll(QStringLiteral("--replace")) > 0;
    if (args.size() != 2)
        return Usage();
    const QString boringXml = Absolute(args.at(0));
    const QString target = Absolute(args.at(1));
    QString kojiFile;
    if (replace) {
        kojiFile = PathRule::FindPath(DvD20::TaskFiles::DatabaseIn(target));
        if (kojiFile.isEmpty()) {
            DvTool::Err(QStringLiteral("no design.dt in ") + target);
            return 1;
        }
    }
    answers.Install();
    BoringImportSteps steps;
    // Next on pages 2 and 3.
    const QString geology = CImportXMLBORING::GeologyFolderOf(boringXml);
    if (!steps.CheckBoringXML(boringXml) ||
        !(replace ? steps.CheckReplaceSource(geology, kojiFile) : steps.CheckSaveFolder(target, geology)))
        return 1;
    DvTool::ToolImportOwner owner(
        QStringLiteral(
            "地質データの読み込みは完了していません。中断した場合は最初から読み込み直す必要があります。\r\n\r\n"
            "地質データの読み込みを中断しますか?"),
        QStringLiteral("ユーザーにより地質データの読み込みが中断されました。"), answers.CancelOn);
    const bool ok = steps.RunImport(&owner, boringXml, replace, kojiFile, target);
    return Report(ok, steps.Findings, steps.ValuesCut);
}

int RunImport(const QStringList& given) {
    QStringList args = given;
    DvTool::ImportAnswers answers;
    QString error;
    if (!answers.Take(args, error)) {
        DvTool::Err(error);
        return Usage();
    }
    if (args.isEmpty())
        return Usage();
    RegisterLibrary();
    const QString kind = args.takeFirst();
    if (kind == QLatin1String("delivery"))
        return RunDelivery(args, answers);
    if (kind == QLatin1String("boring"))
        return RunBoring(args, answers);
    return Usage();
}

}  // namespace

static DvCommandRegistrar
    importCommand("import",
                  "delivery INDEX TARGET | boring BORINGXML TARGET [--replace] [--prompt ignore|cancel|resume=PATH] "
                  "[--confirm ignoreall|ignore|retry|abort] [--question yes|no] [--cancel-on TEXT]   (a delivery "
                  "medium, or the geology part of one, read into a task; findings)",
                  RunImport);
