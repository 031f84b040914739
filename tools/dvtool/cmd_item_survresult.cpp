// `dvtool item` for the survey results (survey_C_R: C the class word, R work, data or othrs), their files
// (resultfile, under a result's infoid) and the other items of a class (survey_C_comment), driven as the
// main window drives them; the dialogs are answered by script.
#include "tools/dvtool/DvCommand.h"
#include "tools/dvtool/ItemPrint.h"
#include "tools/dvtool/GridRow.h"
#include "tools/dvtool/ItemKinds.h"

#include "common/CString.h"
#include "main/items/ItemHost.h"
#include "main/items/frmAddSurveyResult.h"
#include "main/items/frmEditOrgFileInfoSurvey.h"
#include "main/items/mdlRuleSurveyOthrs.h"
#include "main/items/mdlRuleSurveyResult.h"
#include "main/items/mdlRuleSurveyResultFiles.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>

using namespace DvD20;

namespace {

const QStringList kClassWords{QStringLiteral("kiten"), QStringLiteral("suijun"), QStringLiteral("chikei"),
                              QStringLiteral("rosen"), QStringLiteral("kasen"),  QStringLiteral("youchi")};
const QStringList kResultWords{QStringLiteral("work"), QStringLiteral("data"), QStringLiteral("othrs")};

// The class and result class of "survey_C_R"; the class of "survey_C_comment" (result class 0).
bool parseKind(const QString& kind, int& surveyClass, int& resultKind) {
    if (!kind.startsWith(QLatin1String("survey_")))
        return false;
    const QStringList parts = kind.mid(7).split(QLatin1Char('_'));
    if (parts.size() != 2)
        return false;
    surveyClass = static_cast<int>(kClassWords.indexOf(parts[0])) + 1;
    resultKind = parts[1] == QLatin1String("comment") ? 0 : static_cast<int>(kResultWords.indexOf(parts[1])) + 1;
    return surveyClass > 0 && (resultKind > 0 || parts[1] == QLatin1String("comment"));
}

class ScriptHost : public IItemHost {
public:
    std::function<void(QDialog*)> driver;
    QWidget* OwnerWindow() override { return nullptr; }
    void SetDBWatchEnabled(bool) override {}
    long ShowContextHelp(QWidget*, long) override { return 0; }
    long OpenWithLinkedApp(const QString&, QWidget*, const QString&, const QString&, bool) override { return 0; }
    void RunDialog(QDialog* dialog) override {
        if (driver)
            driver(dialog);
    }
};

struct Session {
    ScriptHost host;
    QString folder;
    bool open = false;
    ~Session() {
        ItemHost::SetHost(nullptr);
        if (open)
            mdlDBAccess::CloseTask();
        mdlDBAccess::ReleaseDatabases();
    }
    bool Open(const QString& dir) {
        folder = QFileInfo(dir).absoluteFilePath();
        mdlDBAccess::InitDatabaseEngine(false);
        open = mdlDBAccess::OpenTask(folder);
        if (!open)
            DvTool::Err(QStringLiteral("cannot open the task: ") + dir);
        else
            ItemHost::SetHost(&host);
        return open;
    }
};

int fail(const QString& reason) {
    DvTool::Err(reason);
    return 1;
}

int usage() {
    DvTool::Err(QStringLiteral(
        "usage: dvtool item add DIR survey_C_R [INFO [CLASSB [NAME [FORMAT]]]] | list DIR survey_C_R | show DIR "
        "survey_C_R ID | "
        "set DIR survey_C_R ID ROW TEXT | delete DIR survey_C_R ID | order DIR survey_C_R ID... | list DIR resultfile "
        "INFOID | "
        "order DIR resultfile INFOID FILEID... | delete DIR resultfile FILEID | file DIR resultfile INFOID PATH... | "
        "fileinfo DIR resultfile FILEID SUBTITLE | show DIR survey_C_comment 0 | set DIR survey_C_comment 0 ROW TEXT  "
        "[--list]"));
    return 2;
}

QList<qint32> numbers(const QStringList& texts, bool* ok) {
    QList<qint32> out;
    *ok = !texts.isEmpty();
    for (const QString& text : texts) {
        qint32 n = 0;
        if (!DvTool::ToNumber(text, n) || n < 1)
            *ok = false;
        out << n;
    }
    return out;
}

// The map of a new display order: the shown ids get the ascending ids in that order.
QVector<qint32> orderMap(const QList<qint32>& shown) {
    QList<qint32> sorted = shown;
    std::sort(sorted.begin(), sorted.end());
    QVector<qint32> order(sorted.last() + 1, 0);
    for (int i = 0; i < shown.size(); ++i)
        order[shown[i]] = sorted[i];
    return order;
}

void runTicks(frmAddSurveyResult* form) {
    QElapsedTimer clock;
    clock.start();
    while (form->TicksPending() && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

// Chooses the entry whose text before " <" (or whole text) is wanted; false when there is none.
bool chooseEntry(QComboBox* box, const QString& wanted, bool byPrefix) {
    for (int i = 0; i < box->count(); ++i) {
        const QString text = box->itemText(i);
        const QString name =
            byPrefix && text.contains(QStringLiteral(" <")) ? text.left(text.indexOf(QStringLiteral(" <"))) : text;
        if (name == wanted) {
            box->setCurrentIndex(i);
            emit box->activated(i);
            return true;
        }
    }
    return false;
}

int surveyResultCommand(const QString& sub, QStringList args, int surveyClass, int resultKind) {
    const bool withList = args.removeAll(QStringLiteral("--list")) > 0;
    static const QStringList subs{QStringLiteral("add"), QStringLiteral("list"),   QStringLiteral("show"),
                                  QStringLiteral("set"), QStringLiteral("delete"), QStringLiteral("order")};
    if (!subs.contains(sub)) {
        DvTool::Err(QStringLiteral("no such command for ") + args.at(1));
        return 2;
    }
    qint32 id = 0;
    QList<qint32> ids;
    bool okIds = true;
    if ((sub == QLatin1String("show") && args.size() != 3) || (sub == QLatin1String("set") && args.size() != 5) ||
        (sub == QLatin1String("delete") && args.size() != 3) || (sub == QLatin1String("list") && args.size() != 2) ||
        (sub == QLatin1String("add") && args.size() > 6))
        return usage();
    if ((sub == QLatin1String("show") || sub == QLatin1String("set") || sub == QLatin1String("delete")) &&
        !DvTool::ToNumber(args.at(2), id))
        return usage();
    if (sub == QLatin1String("order")) {
        ids = numbers(args.mid(2), &okIds);
        if (!okIds)
            return usage();
    }
    Session session;
    if (!session.Open(args.at(0)))
        return 1;
    const QString kind = args.at(1);
    ListView list;
    if (sub == QLatin1String("list")) {
        mdlRuleSurveyResult::FillDocumentList(surveyClass, resultKind, &list);
        DvTool::PrintList(list);
        return 0;
    }
    if (withList)
        mdlRuleSurveyResult::FillDocumentList(surveyClass, resultKind, &list);
    ListView* passed = withList ? &list : nullptr;
    if (sub == QLatin1String("add")) {
        const QString info = args.value(2), classB = args.value(3), name = args.value(4), format = args.value(5);
        QString problem;
        session.host.driver = [&](QDialog* dialog) {
            auto* form = qobject_cast<frmAddSurveyResult*>(dialog);
            if (!form)
                return;
            runTicks(form);
            if (!info.isEmpty() && !chooseEntry(form->cboClassS, info, true))
                problem = QStringLiteral("no such survey information: ") + info;
            runTicks(form);
            if (problem.isEmpty() && !classB.isEmpty() && !chooseEntry(form->cboClassB, classB, false))
                problem = QStringLiteral("no such sub-classification: ") + classB;
            runTicks(form);
            // A name the list lacks is typed into the line under it, as the user would.
            if (problem.isEmpty() && !name.isEmpty() && !chooseEntry(form->cboResultName, name, true)) {
                if (form->txtResultName->isEnabled())
                    form->txtResultName->setText(name);
                else
                    problem = QStringLiteral("no such result name: ") + name;
            }
            runTicks(form);
            if (problem.isEmpty() && !format.isEmpty())
                form->cboResultFileExt->setEditText(format);
            if (problem.isEmpty() && !form->cmdOK->isEnabled())
                problem = QStringLiteral("OK is disabled");
            if (problem.isEmpty())
                form->cmdOK->click();
            else
                form->cmdCancel->click();
        };
        const qint32 added = mdlRuleSurveyResult::AddNewItem(surveyClass, resultKind, nullptr, passed, nullptr);
        if (withList)
            DvTool::PrintList(list);
        if (!problem.isEmpty())
            return fail(problem);
        if (added == 0)
            return fail(QStringLiteral("the item was not added"));
        DvTool::Out(QString::number(added));
        return 0;
    }
    if (sub == QLatin1String("delete")) {
        const bool done = mdlRuleSurveyResult::DeleteItems(id, passed);
        if (withList)
            DvTool::PrintList(list);
        return done ? 0 : fail(QStringLiteral("nothing was deleted"));
    }
    if (sub == QLatin1String("order")) {
        QVector<qint32> order = orderMap(ids);
        mdlRuleSurveyResult::ApplyItemOrder(surveyClass, resultKind, order, passed);
        if (withList)
            DvTool::PrintList(list);
        return 0;
    }
    FlexGrid grid;
    mdlRuleSurveyResult::FillDetailGrid(&grid, id, kind);
    if (grid.Rows() == 0)
        return fail(QStringLiteral("no such item"));
    if (sub == QLatin1String("show")) {
        DvTool::PrintPreparedGrid(grid, [](FlexGrid& g) { mdlRuleSurveyResult::PrepareCellEdit(&g); });
        return 0;
    }
    const int row = DvTool::GridRowOf(grid, args.at(3));
    if (row < 0)
        return fail(QStringLiteral("no such row: ") + args.at(3));
    QString text = args.at(4);
    bool cancel = false;
    mdlDBAccess::BeginEdit();
    mdlRuleSurveyResult::SaveDetailCell(&grid, id, row, text, cancel);
    mdlDBAccess::EndEdit();
    if (cancel)
        return fail(QStringLiteral("the save was cancelled"));
    DvTool::Out(DvTool::Escape(text));
    return 0;
}

int resultFileCommand(const QString& sub, QStringList args) {
    const bool withList = args.removeAll(QStringLiteral("--list")) > 0;
    static const QStringList subs{QStringLiteral("list"), QStringLiteral("order"), QStringLiteral("delete"),
                                  QStringLiteral("file"), QStringLiteral("fileinfo")};
    if (!subs.contains(sub)) {
        DvTool::Err(QStringLiteral("no such command for resultfile"));
        return 2;
    }
    qint32 id = 0;
    QList<qint32> ids;
    bool okIds = true;
    if (sub == QLatin1String("list") && (args.size() != 3 || !DvTool::ToNumber(args.at(2), id)))
        return usage();
    if (sub == QLatin1String("delete") && (args.size() != 3 || !DvTool::ToNumber(args.at(2), id)))
        return usage();
    if (sub == QLatin1String("fileinfo") && (args.size() != 4 || !DvTool::ToNumber(args.at(2), id)))
        return usage();
    if (sub == QLatin1String("file") && (args.size() < 4 || !DvTool::ToNumber(args.at(2), id)))
        return usage();
    if (sub == QLatin1String("order")) {
        if (args.size() < 4 || !DvTool::ToNumber(args.at(2), id))
            return usage();
        ids = numbers(args.mid(3), &okIds);
        if (!okIds)
            return usage();
    }
    Session session;
    if (!session.Open(args.at(0)))
        return 1;
    ListView list;
    if (sub == QLatin1String("list")) {
        mdlRuleSurveyResultFiles::FillFileList(id, &list);
        DvTool::PrintList(list);
        return 0;
    }
    if (sub == QLatin1String("fileinfo")) {
        const QString subtitle = args.at(3);
        session.host.driver = [&](QDialog* dialog) {
            auto* form = qobject_cast<frmEditOrgFileInfoSurvey*>(dialog);
            if (!form)
                return;
            form->SetSoftware(subtitle);
            form->cmdOK->click();
        };
        const qint32 saved = mdlRuleSurveyResultFiles::EditFileInfo(id);
        if (saved == 0)
            return fail(QStringLiteral("nothing was saved"));
        DvTool::Out(QString::number(saved));
        return 0;
    }
    // A file's own result: the list of a deletion is the list of the file's result.
    qint32 infoid = id;
    if (sub == QLatin1String("delete")) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QStringLiteral("infoid"),
                                                            QStringLiteral("id=?"), QString(), false, {id});
        infoid = rs && !rs.Eof() ? mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("infoid"))) : 0;
    }
    if (withList)
        mdlRuleSurveyResultFiles::FillFileList(infoid, &list);
    if (sub == QLatin1String("file")) {
        // The main window always hands its file list over; without --list a private one is passed.
        ListView hidden;
        qint32 lastId = 0;
        dao::Recordset last = mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QStringLiteral("id"), QString(),
                                                              QStringLiteral("id DESC"), false);
        if (last && !last.Eof())
            lastId = mdlDBAccess::FieldToLong(last.Value(QStringLiteral("id")));
        last = dao::Recordset();
        CString sources;
        for (const QString& path : args.mid(3))
            sources.Add(QFileInfo(path).absoluteFilePath());
        const qint32 added = mdlRuleSurveyResultFiles::RegisterItemFile(id, sources, withList ? &list : &hidden);
        if (withList)
            DvTool::PrintList(list);
        dao::Recordset rs =
            mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_FILES, QStringLiteral("infoid,FileName"),
                                            QStringLiteral("id>?"), QStringLiteral("id"), false, {lastId});
        while (rs && !rs.Eof()) {
            const QString path = mdlRuleSurveyResultFiles::StoredFilePath(
                mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("infoid"))),
                mdlDBAccess::FieldToText(rs.Value(QStringLiteral("FileName"))));
            DvTool::Out(DvTool::Escape(QDir(session.folder).relativeFilePath(path)));
            rs.MoveNext();
        }
        return added > 0 ? 0 : fail(QStringLiteral("nothing was registered"));
    }
    if (sub == QLatin1String("delete")) {
        const bool done = mdlRuleSurveyResultFiles::DeleteItems(id, withList ? &list : nullptr);
        if (withList)
            DvTool::PrintList(list);
        return done ? 0 : fail(QStringLiteral("nothing was deleted"));
    }
    QVector<qint32> order = orderMap(ids);
    mdlRuleSurveyResultFiles::ApplyItemOrder(id, order, withList ? &list : nullptr);
    if (withList)
        DvTool::PrintList(list);
    return 0;
}

int commentCommand(const QString& sub, const QStringList& args, int surveyClass) {
    const bool show = sub == QLatin1String("show"), set = sub == QLatin1String("set");
    if (!show && !set) {
        DvTool::Err(QStringLiteral("no such command for ") + args.at(1));
        return 2;
    }
    qint32 id = 0;
    if (!DvTool::ToNumber(args.value(2), id) || (show && args.size() != 3) || (set && args.size() != 5))
        return usage();
    if (id != 0)
        return fail(QStringLiteral("no such item"));
    Session session;
    if (!session.Open(args.at(0)))
        return 1;
    FlexGrid grid;
    mdlRuleSurveyOthrs::FillDetailGrid(surveyClass, &grid);
    if (show) {
        DvTool::PrintPreparedGrid(grid, [](FlexGrid& g) { g.SetComboList(QString()); });
        return 0;
    }
    const int row = DvTool::GridRowOf(grid, args.at(3));
    if (row < 0)
        return fail(QStringLiteral("no such row: ") + args.at(3));
    QString text = args.at(4);
    bool cancel = false;
    mdlDBAccess::BeginEdit();
    mdlRuleSurveyOthrs::SaveDetailCell(surveyClass, &grid, row, text, cancel);
    mdlDBAccess::EndEdit();
    if (cancel)
        return fail(QStringLiteral("the save was cancelled"));
    DvTool::Out(DvTool::Escape(text));
    return 0;
}

DvItemKindRegistrar surveyResultKinds([](const QString& sub, const QStringList& args) -> int {
    if (args.size() < 2)
        return -1;
    const QString kind = args.at(1);
    if (kind == QLatin1String("resultfile"))
        return resultFileCommand(sub, args);
    int surveyClass = 0, resultKind = 0;
    if (!parseKind(kind, surveyClass, resultKind))
        return -1;
    return resultKind == 0 ? commentCommand(sub, args, surveyClass)
                           : surveyResultCommand(sub, args, surveyClass, resultKind);
});

}  // namespace
