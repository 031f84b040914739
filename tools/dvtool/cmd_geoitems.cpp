// pick ...: the geology code pickers, made and opened as the main window opens them, preset, printed and
// answered as the user would. item show|set of the geology comments; the survey base, places and documents
// (the survey informations are in cmd_item_survinfo.cpp).
#include "tools/dvtool/DvCommand.h"
#include "tools/dvtool/ItemPrint.h"
#include "tools/dvtool/GeoItemCommands.h"
#include "tools/dvtool/GridRow.h"
#include "tools/dvtool/SoilPick.h"

#include "main/items/CodePicker.h"
#include "main/items/CodePickers.h"
#include "main/items/mdlRuleBoringComment.h"
#include "common/CString.h"
#include "main/items/ItemHost.h"
#include "main/items/frmSurveyDocFileInfo.h"
#include "main/items/mdlRuleSurveyBase.h"
#include "main/items/mdlRuleSurveyDoc.h"
#include "main/items/mdlRuleSurveyInfo.h"
#include "main/items/mdlRuleSurveyPlace.h"
#include "platform/ui/FlexGrid.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/ListView.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <memory>

using namespace DvD20;

namespace {

const char* const kPickUsage = "[--task DIR] KIND [N] [--preset CODE] [--choose CODE | --ok | --cancel]";

int pickUsage() {
    DvTool::Err(QStringLiteral("usage: dvtool pick ") + QString::fromLatin1(kPickUsage));
    return 2;
}

// Every list of the picker in form order: its name, 1 or 0 (selected) and its texts.
void printLists(CodePicker* picker) {
    for (QObject* child : picker->children()) {
        if (auto* list = qobject_cast<QListWidget*>(child)) {
            for (int i = 0; i < list->count(); ++i) {
                QListWidgetItem* item = list->item(i);
                DvTool::Out(list->objectName() + QLatin1Char('\t') +
                            (item->isSelected() ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char('\t') +
                            DvTool::Escape(item->text()));
            }
        } else if (auto* view = qobject_cast<ListView*>(child)) {
            const int columns = view->ColumnCount();
            for (ListItem* item : view->Items()) {
                QStringList texts{DvTool::Escape(item->Text())};
                for (int c = 1; c < columns; ++c)
                    texts << DvTool::Escape(item->SubItem(c));
                DvTool::Out(view->objectName() + QLatin1Char('\t') +
                            (item->Selected() ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char('\t') +
                            texts.join(QLatin1Char('\t')));
            }
        }
    }
}

struct TaskGuard {
    bool open = false;
    bool keepAnswerer = false;
    ~TaskGuard() {
        if (!keepAnswerer)
            MsgBox::ClearAnswerer();
        if (open)
            mdlDBAccess::CloseTask();
        mdlDBAccess::ReleaseDatabases();
    }
};

int PickCommand(const QStringList& args) {
    if (const int rc = DvTool::RunSoilPick(args); rc != -1)
        return rc;
    QString task, preset, action;
    bool hasPreset = false;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--task") && i + 1 < args.size())
            task = args.at(++i);
        else if (a == QLatin1String("--preset") && i + 1 < args.size()) {
            preset = args.at(++i);
            hasPreset = true;
        } else if (a == QLatin1String("--choose") && i + 1 < args.size()) {
            preset = args.at(++i);
            hasPreset = true;
            action = QStringLiteral("ok");
        } else if (a == QLatin1String("--ok"))
            action = QStringLiteral("ok");
        else if (a == QLatin1String("--cancel"))
            action = QStringLiteral("cancel");
        else if (a.startsWith(QLatin1String("--")))
            return pickUsage();
        else
            positional << a;
    }
    bool okKind = false, okBoring = true;
    if (positional.isEmpty() || positional.size() > 2)
        return pickUsage();
    const int kind = positional.at(0).toInt(&okKind);
    const qint32 boring = positional.size() > 1 ? positional.at(1).toInt(&okBoring) : 0;
    if (!okKind || !okBoring)
        return pickUsage();
    const CodePickers::PickerType type = CodePickers::PickerOfKind(kind);
    if (type == CodePickers::NoPicker) {
        DvTool::Err(QStringLiteral("no picker for the code kind %1").arg(kind));
        return 2;
    }
    TaskGuard guard;
    mdlDBAccess::InitDatabaseEngine(false);
    if (!task.isEmpty()) {
        if (!mdlDBAccess::OpenTask(QFileInfo(task).absoluteFilePath())) {
            DvTool::Err(QStringLiteral("cannot open the task: ") + task);
            return 1;
        }
        guard.open = true;
    }
    MsgBox::SetAnswerer([](const MsgBox::Request& request) {
        DvTool::Err(DvTool::Escape(request.Title) + QLatin1Char('\t') + DvTool::Escape(request.Prompt));
        return MsgBox::DefaultAnswer(request.Buttons);
    });
    std::unique_ptr<CodePicker> picker(CodePickers::CreatePicker(type));
    if (!CodePickers::OpenPicker(picker.get(), kind, CodePickers::MasterPath(), boring)) {
        DvTool::Err(QStringLiteral("ファイルが開けませんでした。ファイルが見つからないかまたは壊れています。"));
        return 1;
    }
    picker->SetSelectCode(hasPreset ? preset : QString());
    picker->show();
    DvTool::Out(QStringLiteral("caption\t") + DvTool::Escape(picker->windowTitle()));
    printLists(picker.get());
    if (action.isEmpty())
        return 0;
    if (action == QLatin1String("ok")) {
        if (!picker->cmdAdd->isEnabled()) {
            DvTool::Err(QStringLiteral("選択 is disabled"));
            return 1;
        }
        picker->cmdAdd->click();
    } else {
        picker->cmdClose->click();
    }
    DvTool::Out(QStringLiteral("result"));
    DvTool::Out(QStringLiteral("Selected\t") + (picker->Selected() ? QLatin1Char('1') : QLatin1Char('0')));
    DvTool::Out(QStringLiteral("SelectCode\t") + DvTool::Escape(picker->SelectCode()));
    DvTool::Out(QStringLiteral("SelectName\t") + DvTool::Escape(picker->SelectName()));
    return picker->isVisible() ? 1 : 0;
}

DvCommandRegistrar pickCommand("pick", kPickUsage, PickCommand);

}  // namespace

namespace {

// The comment kind of a tree node key; 0 for another key.
int commentKind(const QString& kind) {
    static const QStringList keys{QStringLiteral("boring_data_comment"), QStringLiteral("boring_gtst_comment"),
                                  QStringLiteral("boring_list_comment"), QStringLiteral("boring_othrs_comment")};
    return static_cast<int>(keys.indexOf(kind)) + 1;
}

// The survey class of a class node key ("survey_kiten" or "survey_kiten_list" ...); 0 for another key.
int surveyClassNode(const QString& kind) {
    static const QStringList classes{QStringLiteral("kiten"), QStringLiteral("suijun"), QStringLiteral("chikei"),
                                     QStringLiteral("rosen"), QStringLiteral("kasen"),  QStringLiteral("youchi")};
    QString name = kind;
    if (!name.startsWith(QLatin1String("survey_")))
        return 0;
    name = name.mid(7);
    if (name.endsWith(QLatin1String("_list")))
        name.chop(5);
    return static_cast<int>(classes.indexOf(name)) + 1;
}

int geoFail(const QString& reason) {
    DvTool::Err(reason);
    return 1;
}

int geoUsage() {
    DvTool::Err(
        QStringLiteral("usage: dvtool item show DIR KIND ID | set DIR KIND ID ROW TEXT (KIND: boring_data_comment, "
                       "boring_gtst_comment, boring_list_comment, boring_othrs_comment)"));
    return 2;
}

}  // namespace

namespace {

// The survey base information ("survey_base", ID 0) and the survey places ("survey_place").
int surveyUsage() {
    DvTool::Err(QStringLiteral("usage: dvtool item show|set DIR survey_base 0 [ROW TEXT] | "
                               "show|set|list|add|delete|order DIR survey_place [ID...] [ROW TEXT] [--list]"));
    return 2;
}

int surveyCommand(const QString& sub, QStringList args) {
    const bool withList = args.removeAll(QStringLiteral("--list")) > 0;
    const QString kind = args.at(1);
    const bool place = kind == QLatin1String("survey_place");
    static const QStringList placeSubs{QStringLiteral("show"), QStringLiteral("set"),    QStringLiteral("list"),
                                       QStringLiteral("add"),  QStringLiteral("delete"), QStringLiteral("order")};
    const bool known = place ? placeSubs.contains(sub) : (sub == QLatin1String("show") || sub == QLatin1String("set"));
    if (!known) {
        DvTool::Err(QStringLiteral("no such command for ") + kind);
        return 2;
    }
    qint32 id = 0;
    QList<qint32> ids;
    if (sub == QLatin1String("show") || sub == QLatin1String("set")) {
        if (!DvTool::ToNumber(args.value(2), id) || args.size() != (sub == QLatin1String("show") ? 3 : 5))
            return surveyUsage();
    } else if (sub == QLatin1String("delete")) {
        if (args.size() != 3 || !DvTool::ToNumber(args.at(2), id))
            return surveyUsage();
    } else if (sub == QLatin1String("order")) {
        for (const QString& text : args.mid(2)) {
            if (!DvTool::ToNumber(text, id) || id < 1)
                return surveyUsage();
            ids << id;
        }
        if (ids.isEmpty())
            return surveyUsage();
    } else if (args.size() != 2) {
        return surveyUsage();
    }
    TaskGuard guard;
    guard.keepAnswerer = true;
    mdlDBAccess::InitDatabaseEngine(false);
    if (!mdlDBAccess::OpenTask(QFileInfo(args.at(0)).absoluteFilePath()))
        return geoFail(QStringLiteral("cannot open the task: ") + args.at(0));
    guard.open = true;
    ListView list;
    if (sub == QLatin1String("list")) {
        mdlRuleSurveyPlace::FillDocumentList(&list);
        DvTool::PrintList(list);
        return 0;
    }
    if (withList)
        mdlRuleSurveyPlace::FillDocumentList(&list);
    ListView* passed = withList ? &list : nullptr;
    if (sub == QLatin1String("add")) {
        const qint32 added = mdlRuleSurveyPlace::AddNewItem(nullptr, passed);
        if (withList)
            DvTool::PrintList(list);
        if (added == 0)
            return geoFail(QStringLiteral("the item was not added"));
        DvTool::Out(QString::number(added));
        return 0;
    }
    if (sub == QLatin1String("delete")) {
        const bool done = mdlRuleSurveyPlace::DeleteItems(id, passed);
        if (withList)
            DvTool::PrintList(list);
        return done ? 0 : geoFail(QStringLiteral("nothing was deleted"));
    }
    if (sub == QLatin1String("order")) {
        QList<qint32> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        QVector<qint32> order(sorted.last() + 1, 0);
        for (int i = 0; i < ids.size(); ++i)
            order[ids[i]] = sorted[i];
        mdlRuleSurveyPlace::ApplyItemOrder(order, passed);
        if (withList)
            DvTool::PrintList(list);
        return 0;
    }
    FlexGrid grid;
    if (place)
        mdlRuleSurveyPlace::FillDetailGrid(&grid, id);
    else
        mdlRuleSurveyBase::FillDetailGrid(&grid);
    if (grid.Rows() == 0 || (!place && id != 0))
        return geoFail(QStringLiteral("no such item"));
    if (sub == QLatin1String("show")) {
        for (int row = 0; row < grid.Rows(); ++row) {
            grid.Select(row, 2);
            if (place)
                mdlRuleSurveyPlace::PrepareCellEdit(&grid);
            else
                mdlRuleSurveyBase::PrepareCellEdit(&grid);
            DvTool::PrintGridRow(grid, row);
        }
        return 0;
    }
    const int row = DvTool::GridRowOf(grid, args.at(3));
    if (row < 0)
        return geoFail(QStringLiteral("no such row: ") + args.at(3));
    QString text = args.at(4);
    bool cancel = false;
    mdlDBAccess::BeginEdit();
    if (place)
        mdlRuleSurveyPlace::SaveDetailCell(&grid, id, row, text, cancel);
    else
        mdlRuleSurveyBase::SaveDetailCell(&grid, row, text, cancel);
    mdlDBAccess::EndEdit();
    if (cancel)
        return geoFail(QStringLiteral("the save was cancelled"));
    DvTool::Out(DvTool::Escape(text));
    return 0;
}

// Chooses the kind in the survey document dialog and presses OK.
class DocKindHost : public IItemHost {
public:
    int kind = 0;
    QWidget* OwnerWindow() override { return nullptr; }
    void SetDBWatchEnabled(bool) override {}
    long ShowContextHelp(QWidget*, long) override { return 0; }
    long OpenWithLinkedApp(const QString&, QWidget*, const QString&, const QString&, bool) override { return 0; }
    void RunDialog(QDialog* dialog) override {
        auto* form = qobject_cast<frmSurveyDocFileInfo*>(dialog);
        if (!form)
            return;
        if (kind >= 1 && kind <= form->cboDocType->count())
            form->cboDocType->setCurrentIndex(kind - 1);
        form->cmdOK->click();
    }
};

// The survey documents ("survey_doc", no detail grid): list, file, fileinfo, delete, order.
int surveyDocCommand(const QString& sub, QStringList args) {
    const bool withList = args.removeAll(QStringLiteral("--list")) > 0;
    static const QStringList subs{QStringLiteral("list"), QStringLiteral("file"), QStringLiteral("fileinfo"),
                                  QStringLiteral("delete"), QStringLiteral("order")};
    if (!subs.contains(sub)) {
        DvTool::Err(QStringLiteral("no such command for survey_doc"));
        return 2;
    }
    auto usage = [] {
        DvTool::Err(
            QStringLiteral("usage: dvtool item list DIR survey_doc | file DIR survey_doc 0 PATH... | fileinfo DIR "
                           "survey_doc ID KINDNO | delete DIR survey_doc ID... | order DIR survey_doc ID... [--list]"));
        return 2;
    };
    qint32 id = 0, kindNo = 0;
    QList<qint32> ids;
    if (sub == QLatin1String("list") && args.size() != 2)
        return usage();
    if (sub == QLatin1String("file") && (args.size() < 4 || args.at(2) != QLatin1String("0")))
        return usage();
    if (sub == QLatin1String("fileinfo") &&
        (args.size() != 4 || !DvTool::ToNumber(args.at(2), id) || !DvTool::ToNumber(args.at(3), kindNo)))
        return usage();
    if (sub == QLatin1String("delete") || sub == QLatin1String("order")) {
        for (const QString& text : args.mid(2)) {
            if (!DvTool::ToNumber(text, id) || (sub == QLatin1String("order") && id < 1))
                return usage();
            ids << id;
        }
        if (ids.isEmpty())
            return usage();
    }
    TaskGuard guard;
    guard.keepAnswerer = true;
    mdlDBAccess::InitDatabaseEngine(false);
    const QString folder = QFileInfo(args.at(0)).absoluteFilePath();
    if (!mdlDBAccess::OpenTask(folder))
        return geoFail(QStringLiteral("cannot open the task: ") + args.at(0));
    guard.open = true;
    ListView list;
    if (sub == QLatin1String("list")) {
        mdlRuleSurveyDoc::FillDocumentList(&list);
        DvTool::PrintList(list);
        return 0;
    }
    if (sub == QLatin1String("fileinfo")) {
        DocKindHost host;
        host.kind = kindNo;
        ItemHost::SetHost(&host);
        const qint32 saved = mdlRuleSurveyDoc::EditFileInfo(id);
        ItemHost::SetHost(nullptr);
        if (saved == 0)
            return geoFail(QStringLiteral("nothing was saved"));
        DvTool::Out(QString::number(saved));
        return 0;
    }
    if (withList)
        mdlRuleSurveyDoc::FillDocumentList(&list);
    ListView* passed = withList ? &list : nullptr;
    if (sub == QLatin1String("file")) {
        const qint32 before = mdlRuleSurveyDoc::GetItemCount();
        CString sources;
        for (const QString& path : args.mid(3))
            sources.Add(QFileInfo(path).absoluteFilePath());
        const qint32 added = mdlRuleSurveyDoc::RegisterItemFile(sources, passed);
        if (withList)
            DvTool::PrintList(list);
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(
            tnSURVEY_DOC, QStringLiteral("FileName"), QStringLiteral("id>?"), QStringLiteral("id"), false, {before});
        while (rs && !rs.Eof()) {
            DvTool::Out(DvTool::Escape(
                QDir(folder).relativeFilePath(mdlDBAccess::GetSurveyDocFolder() + QLatin1Char('/') +
                                              mdlDBAccess::FieldToText(rs.Value(QStringLiteral("FileName"))))));
            rs.MoveNext();
        }
        return added > 0 ? 0 : geoFail(QStringLiteral("nothing was registered"));
    }
    if (sub == QLatin1String("delete")) {
        CString texts;
        for (qint32 one : ids)
            texts.Add(QString::number(one));
        const bool done = mdlRuleSurveyDoc::DeleteItems(texts, passed);
        if (withList)
            DvTool::PrintList(list);
        return done ? 0 : geoFail(QStringLiteral("nothing was deleted"));
    }
    QList<qint32> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    QVector<qint32> order(sorted.last() + 1, 0);
    for (int i = 0; i < ids.size(); ++i)
        order[ids[i]] = sorted[i];
    mdlRuleSurveyDoc::ApplyItemOrder(order, passed);
    if (withList)
        DvTool::PrintList(list);
    return 0;
}

}  // namespace

bool GeoItemCommand(const QString& sub, const QStringList& args, int& result) {
    if (args.size() < 2)
        return false;
    const QString kind = args.at(1);
    if (kind == QLatin1String("survey_base") || kind == QLatin1String("survey_place")) {
        result = surveyCommand(sub, args);
        return true;
    }
    if (kind == QLatin1String("survey_doc")) {
        result = surveyDocCommand(sub, args);
        return true;
    }
    const int comment = commentKind(kind);
    const int surveyClass = surveyClassNode(kind);
    // The survey informations (survey_C, survey_C_list) have their own file, cmd_item_survinfo.cpp.
    if (comment == 0 || surveyClass != 0)
        return false;
    const bool show = sub == QLatin1String("show"), set = sub == QLatin1String("set");
    if (!show && !set) {
        DvTool::Err(QStringLiteral("no such command for ") + kind);
        result = 2;
        return true;
    }
    if (surveyClass && set) {
        DvTool::Err(QStringLiteral("no such command for ") + kind);
        result = 2;
        return true;
    }
    bool ok = false;
    const qint32 id = args.value(2).toInt(&ok);
    if (!ok || (show && args.size() != 3) || (set && args.size() != 5)) {
        result = geoUsage();
        return true;
    }
    TaskGuard guard;
    mdlDBAccess::InitDatabaseEngine(false);
    if (!mdlDBAccess::OpenTask(QFileInfo(args.at(0)).absoluteFilePath())) {
        result = geoFail(QStringLiteral("cannot open the task: ") + args.at(0));
        return true;
    }
    guard.open = true;
    guard.keepAnswerer = true;
    FlexGrid grid;
    if (comment)
        mdlRuleBoringComment::FillDetailGrid(comment, &grid);
    else
        mdlRuleSurveyInfo::FillDetailGrid(&grid, id);
    if (grid.Rows() == 0) {
        result = geoFail(QStringLiteral("no such item"));
        return true;
    }
    if (show) {
        for (int row = 0; row < grid.Rows(); ++row)
            DvTool::PrintGridRow(grid, row);
        result = 0;
        return true;
    }
    const int row = DvTool::GridRowOf(grid, args.at(3));
    if (row < 0) {
        result = geoFail(QStringLiteral("no such row: ") + args.at(3));
        return true;
    }
    QString text = args.at(4);
    bool cancel = false;
    mdlDBAccess::BeginEdit();
    mdlRuleBoringComment::SaveDetailCell(comment, &grid, row, text, cancel);
    mdlDBAccess::EndEdit();
    if (cancel) {
        result = geoFail(QStringLiteral("the save was cancelled"));
        return true;
    }
    DvTool::Out(DvTool::Escape(text));
    result = 0;
    return true;
}
