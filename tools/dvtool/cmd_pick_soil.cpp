/*
 * Opens one of the two soil code pickers without a user, prints its caption and rows, and can then
 * press one of its buttons and print the outcome. Arguments are checked first, then the databases
 * are set up, the optional task is opened and the picker is built and driven through a shared base
 * pointer. Bad arguments give -1 and a preset gives 2, both before any database work. Later
 * failures give 1.
 */
#include "tools/dvtool/SoilPick.h"

#include "tools/dvtool/DvCommand.h"

#include "main/items/frmSelectBrgListCode.h"
#include "main/items/frmSelectTestCode.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/ListView.h"

#include <QFileInfo>
#include <QPushButton>

#include <memory>

using namespace DvD20;

int DvTool::RunSoilPick(const QStringList& args) {
    QString task, choose, action;
    bool preset = false;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // A switch given last without its value falls through to the positional list, so the count
        // check below rejects it. When several actions are given, the last one wins.
        if (a == QLatin1String("--task") && i + 1 < args.size())
            task = args.at(++i);
        else if (a == QLatin1String("--preset") && i + 1 < args.size()) {
            ++i;
            preset = true;
        } else if (a == QLatin1String("--choose") && i + 1 < args.size()) {
            choose = args.at(++i);
            action = QStringLiteral("choose");
        } else if (a == QLatin1String("--ok"))
            action = QStringLiteral("ok");
        else if (a == QLatin1String("--cancel"))
            action = QStringLiteral("cancel");
        else
            positional << a;
    }
    if (positional.size() != 1)
        return -1;
    const QString kind = positional.first();
    int list = 0;
    if (kind.startsWith(QLatin1String("list"))) {
        bool ok = false;
        // "list45" yields 45. A bare "list" leaves an empty string that toInt rejects, and
        // "list42" is out of range.
        list = kind.mid(4).toInt(&ok);
        if (!ok || list < 43 || list > 49)
            return -1;
    } else if (kind != QLatin1String("test")) {
        return -1;
    }
    if (preset) {
        DvTool::Err(QStringLiteral("the soil-test pickers take no preset"));
        return 2;
    }
    mdlDBAccess::InitDatabaseEngine(false);
    // Stays false when no task was named, so the end skips CloseTask but still releases the
    // databases set up above.
    bool open = false;
    if (!task.isEmpty()) {
        open = mdlDBAccess::OpenTask(QFileInfo(task).absoluteFilePath());
        if (!open) {
            DvTool::Err(QStringLiteral("cannot open the task: ") + task);
            mdlDBAccess::ReleaseDatabases();
            return 1;
        }
    }
    // Message boxes go to standard error and get their default answer, so the run never waits for
    // a user.
    MsgBox::SetAnswerer([](const MsgBox::Request& request) {
        DvTool::Err(DvTool::Escape(request.Title) + QLatin1Char('\t') + DvTool::Escape(request.Prompt));
        return MsgBox::DefaultAnswer(request.Buttons);
    });
    std::unique_ptr<frmSelectTestCode> testPicker;
    std::unique_ptr<frmSelectBrgListCode> listPicker;
    CodePickerDialog* picker = nullptr;
    // 0 can only mean "test" here, because accepted list numbers start at 43.
    if (list == 0) {
        testPicker = std::make_unique<frmSelectTestCode>();
        picker = testPicker.get();
    } else {
        listPicker = std::make_unique<frmSelectBrgListCode>();
        listPicker->InitList(list);
        picker = listPicker.get();
    }
    picker->show();
    DvTool::Out(QStringLiteral("caption\t") + DvTool::Escape(picker->windowTitle()));
    for (ListItem* item : picker->lvwList->Items()) {
        // Column 0 is the item's own text, so sub-items are read from 1.
        QStringList texts{DvTool::Escape(item->Text())};
        for (int c = 1; c < picker->lvwList->ColumnCount(); ++c)
            texts << DvTool::Escape(item->SubItem(c));
        DvTool::Out(QStringLiteral("lvwList\t") + (item->Selected() ? QLatin1Char('1') : QLatin1Char('0')) +
                    QLatin1Char('\t') + texts.join(QLatin1Char('\t')));
    }
    int rc = 0;
    if (!action.isEmpty()) {
        // A code that matches no row skips the button press and the result lines. A match is
        // confirmed through cmdAdd, just as "ok" is.
        if (action == QLatin1String("choose") && !picker->SelectRowByCode(choose)) {
            DvTool::Err(QStringLiteral("no row has the code ") + choose);
            rc = 1;
        } else {
            if (action == QLatin1String("cancel"))
                picker->cmdClose->click();
            else
                picker->cmdAdd->click();
            DvTool::Out(QStringLiteral("result"));
            DvTool::Out(QStringLiteral("Selected\t") + (picker->Selected() ? QLatin1Char('1') : QLatin1Char('0')));
            DvTool::Out(QStringLiteral("SelectCode\t") + DvTool::Escape(picker->SelectCode()));
            DvTool::Out(QStringLiteral("SelectName\t") + DvTool::Escape(picker->SelectName()));
            if (testPicker) {
                DvTool::Out(QStringLiteral("SelectJIS\t") + DvTool::Escape(testPicker->SelectJIS()));
                DvTool::Out(QStringLiteral("SelectJGS\t") + DvTool::Escape(testPicker->SelectJGS()));
            }
            // A picker still visible after the click did not accept it, which counts as failure.
            rc = picker->isVisible() ? 1 : 0;
        }
    }
    // The pickers go first, while the answerer and the task they were built under are still in
    // place.
    testPicker.reset();
    listPicker.reset();
    MsgBox::ClearAnswerer();
    if (open)
        mdlDBAccess::CloseTask();
    mdlDBAccess::ReleaseDatabases();
    return rc;
}
