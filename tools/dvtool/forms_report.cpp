// The windows of the data check's report: the report window, the column chooser and the library's
// small dialogs.
#include "tools/dvtool/FormRegistry.h"
#include "tools/dvtool/DvCommand.h"
#include "tools/dvtool/ReportSource.h"

#include "datacheck/engine/frmFileNoMsg.h"
#include "datacheck/engine/frmReplaceDiskEx.h"
#include "datacheck/engine/frmSelectSave.h"
#include "datacheck/engine/mdlMain.h"
#include "datacheck/report/frmDataCheckReportTree.h"
#include "datacheck/report/frmSetCols.h"
#include "datacheck/report/ReportTables.h"

#include <QFile>
#include <QTemporaryDir>

#include <vector>

using namespace DvDCD2;

static DvFormRegistrar reportTreeForm("frmDataCheckReportTree", [](const DvFormContext& context) -> QWidget* {
    QStringList options;
    if (context.Options.contains(QStringLiteral("--wizard")))
        options.append(QStringLiteral("--wizard"));
    const QString editions = context.Option(QStringLiteral("--editions"));
    if (!editions.isEmpty())
        options << QStringLiteral("--editions") << editions;
    QString source = context.Option(QStringLiteral("--medium"));
    static QTemporaryDir empty;
    if (source.isEmpty()) {
        // A result without findings.
        source = empty.path() + QStringLiteral("/none.txt");
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
    }
    // The run and its owner live as long as the program (kept where the leak check still finds them
    // at the exit): the grab command owns the window alone.
    static auto* kept = new std::vector<ReportSource*>;
    auto* holder = kept->emplace_back(new ReportSource);
    QString error;
    if (BuildReportSource(source, options, *holder, error) != 0) {
        DvTool::Err(error);
        return nullptr;
    }
    frmDataCheckReportTree* window = holder->Window;
    const QString node = context.Option(QStringLiteral("--node"));
    if (!node.isEmpty() && !window->ChooseNode(node)) {
        DvTool::Err(QStringLiteral("no such node: ") + node);
        return nullptr;
    }
    window->setParent(nullptr, window->windowFlags() | Qt::Window);
    return window;
});

static DvFormRegistrar setColsForm("frmSetCols", [](const DvFormContext&) -> QWidget* {
    auto* form = new frmSetCols;
    const ReportTables::ColumnListInfo list = ReportTables::InfoList(2, 0, true);
    QStringList settings;
    for (const auto& column : list.Columns)
        settings.append(ReportTables::DefaultSetting(column));
    form->SetMode(1);
    form->SetEditionNewer(true);
    form->InitList(2, 0, settings, QStringLiteral("[報告書 - 報告書ファイル情報]"));
    return form;
});

static DvFormRegistrar selectSaveForm("frmSelectSave",
                                      [](const DvFormContext&) -> QWidget* { return new frmSelectSave; });
static DvFormRegistrar replaceDiskForm("frmReplaceDiskEx", [](const DvFormContext&) -> QWidget* {
    auto* form = new frmReplaceDiskEx;
    return form;
});
static DvFormRegistrar fileNoMsgForm("frmFileNoMsg", [](const DvFormContext&) -> QWidget* { return new frmFileNoMsg; });
