// `dvtool item` for the survey informations of a survey class (survey_C and survey_C_list, C: kiten,
// suijun, chikei, rosen, kasen, youchi): list, show, set, add (through the add dialog), delete, order.
#include "tools/dvtool/DvCommand.h"
#include "tools/dvtool/ItemPrint.h"
#include "tools/dvtool/ItemKinds.h"

#include "main/items/ItemHost.h"
#include "main/items/frmAddSurveyInfo.h"
#include "main/items/mdlRuleSurveyInfo.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>

#include <algorithm>

using namespace DvD20;

namespace {

const char* const kUsage =
    "usage: dvtool item list DIR survey_C | show DIR survey_C ID | set DIR survey_C ID ROW TEXT | add DIR survey_C "
    "[SUBCLASS] [--result|--noresult] | delete DIR survey_C ID | order DIR survey_C ID... [--list] (C: kiten, suijun, "
    "chikei, rosen, kasen, youchi; survey_C_list as well)";

// The survey class of a class node key ("survey_kiten" or "survey_kiten_list" ...); 0 for another key.
int surveyClassOf(const QString& kind) {
    static const QStringList classes{QStringLiteral("kiten"), QStringLiteral("suijun"), QStringLiteral("chikei"),
                                     QStringLiteral("rosen"), QStringLiteral("kasen"),  QStringLiteral("youchi")};
    if (!kind.startsWith(QLatin1String("survey_")))
        return 0;
    QString name = kind.mid(7);
    if (name.endsWith(QLatin1String("_list")))
        name.chop(5);
    return static_cast<int>(classes.indexOf(name)) + 1;
}

int usage() {
    DvTool::Err(QString::fromLatin1(kUsage));
    return 2;
}

int fail(const QString& reason) {
    DvTool::Err(reason);
    return 1;
}

// Chooses the subclass in the add dialog (its text; else the preselected one), sets or clears the
// check box when asked, and presses OK; a disabled OK leaves the dialog unconfirmed.
class AddInfoHost : public IItemHost {
public:
    QString subclass;
    int result = 0;  // 1 set the box, -1 clear it, 0 leave it
    bool unknownSubclass = false;
    bool okDisabled = false;
    QWidget* OwnerWindow() override { return nullptr; }
    void SetDBWatchEnabled(bool) override {}
    long ShowContextHelp(QWidget*, long) override { return 0; }
    long OpenWithLinkedApp(const QString&, QWidget*, const QString&, const QString&, bool) override { return 0; }
    void RunDialog(QDialog* dialog) override {
        auto* form = qobject_cast<frmAddSurveyInfo*>(dialog);
        if (!form)
            return;
        if (!subclass.isEmpty()) {
            const int index = form->cboClassS->findText(subclass);
            if (index < 0) {
                unknownSubclass = true;
                form->cmdCancel->click();
                return;
            }
            form->cboClassS->setCurrentIndex(index);
        }
        if (result != 0 && form->chkResultPath->isChecked() != (result > 0))
            form->chkResultPath->click();
        if (!form->cmdOK->isEnabled()) {
            okDisabled = true;
            form->cmdCancel->click();
            return;
        }
        form->cmdOK->click();
    }
};

struct Task {
    bool open = false;
    explicit Task(const QString& dir) {
        mdlDBAccess::InitDatabaseEngine(false);
        open = mdlDBAccess::OpenTask(QFileInfo(dir).absoluteFilePath());
    }
    ~Task() {
        if (open)
            mdlDBAccess::CloseTask();
        mdlDBAccess::ReleaseDatabases();
    }
};

int run(const QString& sub, QStringList args, int surveyClass) {
    const bool withList = args.removeAll(QStringLiteral("--list")) > 0;
    int result = 0;
    if (args.removeAll(QStringLiteral("--result")) > 0)
        result = 1;
    if (args.removeAll(QStringLiteral("--noresult")) > 0)
        result = result == 1 ? 2 : -1;
    if (result == 2)
        return usage();
    qint32 id = 0;
    QList<qint32> ids;
    if (sub == QLatin1String("list")) {
        if (args.size() != 2)
            return usage();
    } else if (sub == QLatin1String("show")) {
        if (args.size() != 3 || !DvTool::ToNumber(args[2], id))
            return usage();
    } else if (sub == QLatin1String("set")) {
        if (args.size() != 5 || !DvTool::ToNumber(args[2], id))
            return usage();
    } else if (sub == QLatin1String("add")) {
        if (args.size() > 3)
            return usage();
    } else if (sub == QLatin1String("delete")) {
        if (args.size() != 3 || !DvTool::ToNumber(args[2], id))
            return usage();
    } else if (sub == QLatin1String("order")) {
        for (const QString& text : args.mid(2)) {
            if (!DvTool::ToNumber(text, id) || id < 1)
                return usage();
            ids << id;
        }
        if (ids.isEmpty())
            return usage();
    } else {
        DvTool::Err(QStringLiteral("no such command for ") + args.value(1));
        return 2;
    }
    if (sub != QLatin1String("add") && result != 0)
        return usage();

    Task task(args[0]);
    if (!task.open)
        return fail(QStringLiteral("cannot open the task: ") + args[0]);
    ListView list;
    if (sub == QLatin1String("list")) {
        mdlRuleSurveyInfo::FillDocumentList(surveyClass, &list);
        DvTool::PrintList(list);
        return 0;
    }
    if (sub == QLatin1String("show") || sub == QLatin1String("set")) {
        FlexGrid grid;
        mdlRuleSurveyInfo::LoadPlaceNoList();
        mdlRuleSurveyInfo::FillDetailGrid(&grid, id);
        if (grid.Rows() == 0)
            return fail(QStringLiteral("no such item"));
        if (sub == QLatin1String("show")) {
            DvTool::PrintPreparedGrid(grid, [](FlexGrid& g) { mdlRuleSurveyInfo::PrepareCellEdit(&g); });
            return 0;
        }
        bool numeric = false;
        int row = args[3].toInt(&numeric);
        if (!numeric) {
            row = -1;
            for (int r = 0; r < grid.Rows() && row < 0; ++r)
                if (grid.TextMatrix(r, 1) == args[3])
                    row = r;
        }
        if (row < 0 || row >= grid.Rows())
            return fail(QStringLiteral("no such row: ") + args[3]);
        QString text = args[4];
        bool cancel = false;
        mdlDBAccess::BeginEdit();
        mdlRuleSurveyInfo::SaveDetailCell(&grid, id, row, text, cancel);
        mdlDBAccess::EndEdit();
        if (cancel)
            return fail(QStringLiteral("the save was cancelled"));
        DvTool::Out(DvTool::Escape(text));
        return 0;
    }
    if (withList)
        mdlRuleSurveyInfo::FillDocumentList(surveyClass, &list);
    ListView* passed = withList ? &list : nullptr;
    if (sub == QLatin1String("add")) {
        AddInfoHost host;
        host.subclass = args.value(2);
        host.result = result;
        ItemHost::SetHost(&host);
        mdlDBAccess::BeginEdit();
        const qint32 added = mdlRuleSurveyInfo::AddNewItem(surveyClass, nullptr, passed, nullptr);
        mdlDBAccess::EndEdit();
        ItemHost::SetHost(nullptr);
        if (withList)
            DvTool::PrintList(list);
        if (host.unknownSubclass)
            return fail(QStringLiteral("no such subclass: ") + host.subclass);
        if (host.okDisabled)
            return fail(QStringLiteral("OK is disabled"));
        if (added == 0)
            return fail(QStringLiteral("the item was not added"));
        DvTool::Out(QString::number(added));
        return 0;
    }
    if (sub == QLatin1String("delete")) {
        mdlDBAccess::BeginEdit();
        const bool done = mdlRuleSurveyInfo::DeleteItems(id, passed);
        mdlDBAccess::EndEdit();
        if (withList)
            DvTool::PrintList(list);
        return done ? 0 : fail(QStringLiteral("nothing was deleted"));
    }
    // The ids in their new list order take the same ids sorted, as the main window hands them out.
    QList<qint32> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    QVector<qint32> order(sorted.last() + 1, 0);
    for (int i = 0; i < ids.size(); ++i)
        order[ids[i]] = sorted[i];
    mdlDBAccess::BeginEdit();
    mdlRuleSurveyInfo::ApplyItemOrder(surveyClass, order, passed);
    mdlDBAccess::EndEdit();
    if (withList)
        DvTool::PrintList(list);
    return 0;
}

DvItemKindRegistrar surveyInfoKinds([](const QString& sub, const QStringList& args) -> int {
    if (args.size() < 2)
        return -1;
    const int surveyClass = surveyClassOf(args[1]);
    if (surveyClass == 0)
        return -1;
    return run(sub, args, surveyClass);
});

}  // namespace
