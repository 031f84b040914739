// check-dialog: a check settings dialog driven as a user would; check-settings: what the checkers of a
// check with given editions read.
#include "tools/dvtool/CheckSetForms.h"
#include "tools/dvtool/CheckerForms.h"
#include "tools/dvtool/DvCommand.h"

#include "datacheck/settings/CheckSettingDialog.h"
#include "datacheck/settings/frmCheckXML.h"
#include "datacheck/engine/CheckSettingsStep.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/TabPages.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <cstdio>
#include <functional>
#include <memory>

using namespace DvDCD2;

namespace {

// True when the dialog shows the control on its page (or on the window, outside the pages).
bool ShownOnPage(const QWidget* w) {
    const QWidget* host = w;
    while (host->parentWidget() && !qobject_cast<const QStackedWidget*>(host->parentWidget()) && !host->isWindow())
        host = host->parentWidget();
    return w == host ? !w->isHidden() : w->isVisibleTo(host);
}

QString Flags(const QWidget* w) {
    return QString(ShownOnPage(w) ? QLatin1Char('v') : QLatin1Char('-')) +
           (w->testAttribute(Qt::WA_Disabled) ? QLatin1Char('-') : QLatin1Char('e'));
}

bool Usable(const QWidget* w) { return ShownOnPage(w) && !w->testAttribute(Qt::WA_Disabled); }

void Show(CheckSettingDialog* dialog) {
    if (TabPages* tabs = dialog->Tabs()) {
        for (int p = 1; p <= tabs->PageCount(); ++p)
            DvTool::Out(
                QStringLiteral("page\t%1\t%2\t%3\t%4")
                    .arg(p)
                    .arg(tabs->SelectedPage() == p ? 1 : 0)
                    .arg(QStringLiteral("v") + (tabs->PageEnabled(p) ? QStringLiteral("e") : QStringLiteral("-")))
                    .arg(DvTool::Escape(tabs->Caption(p))));
    }
    for (QAbstractItemView* list : dialog->Lists()) {
        QAbstractItemModel* model = list->model();
        for (int r = 0; r < model->rowCount(); ++r)
            DvTool::Out(QStringLiteral("list\t%1(%2)\t%3\t%4\t%5")
                            .arg(list->objectName())
                            .arg(r)
                            .arg(list->currentIndex().row() == r ? 1 : 0)
                            .arg(Flags(list))
                            .arg(DvTool::Escape(model->index(r, 0).data().toString())));
    }
    for (const auto& c : dialog->Controls()) {
        QString state, caption;
        if (auto* box = qobject_cast<SettingCheckBox*>(c.Widget)) {
            state = QString::number(box->Value());
            caption = box->text();
        } else if (auto* text = qobject_cast<QLineEdit*>(c.Widget)) {
            state = text->text();
            for (QLabel* label : dialog->findChildren<QLabel*>())
                if (label->buddy() == text)
                    caption = label->text();
        }
        DvTool::Out(QStringLiteral("box\t%1\t%2\t%3\t%4")
                        .arg(c.Widget->objectName(), DvTool::Escape(state), Flags(c.Widget), DvTool::Escape(caption)));
    }
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        const QString name = label->objectName();
        if (name.startsWith(QLatin1String("lblStandardTypeName(")) || name == QLatin1String("lblTestName"))
            DvTool::Out(QStringLiteral("label\t%1\t%2").arg(name, DvTool::Escape(label->text())));
    }
    for (QLineEdit* text : dialog->findChildren<QLineEdit*>())
        if (text->objectName() == QLatin1String("txtStandardTypeName"))
            DvTool::Out(QStringLiteral("label\t%1\t%2").arg(text->objectName(), DvTool::Escape(text->text())));
}

// Picks entry n of a list as a click would.
int PickEntry(QAbstractItemView* list, const QString& step, int n) {
    if (!list) {
        DvTool::Err(QStringLiteral("no list for: ") + step);
        return 2;
    }
    if (!Usable(list) || n < 0 || n >= list->model()->rowCount()) {
        DvTool::Err(QStringLiteral("refused: ") + step);
        return 1;
    }
    list->setCurrentIndex(list->model()->index(n, 0));
    return 0;
}

int RunSteps(CheckSettingDialog* dialog, const QStringList& steps);

int RunDialog(const QString& form, bool hasCode, int code, const QStringList& steps, bool checker = false) {
    std::unique_ptr<CheckSettingDialog> dialog(checker ? CheckerForms::Make(form, hasCode, code)
                                                       : CheckSetForms::Make(form, hasCode, code));
    if (!dialog) {
        DvTool::Err(QStringLiteral("unknown form: ") + form);
        return 2;
    }
    // A window the dialog opens is named and closed at once by its Cancel.
    CheckSettingDialog::SetOpener([](QDialog* opened, const QString& name, const QString& passed) {
        DvTool::Out(QStringLiteral("open\t%1\t%2").arg(name, passed));
        if (auto* cancel = opened->findChild<QPushButton*>(QStringLiteral("cmdCancel")))
            cancel->click();
        else
            opened->reject();
    });
    struct ResetOpener {
        ~ResetOpener() { CheckSettingDialog::SetOpener(nullptr); }
    } resetOpener;

    const int rc = RunSteps(dialog.get(), steps);
    if (rc != 0)
        dialog->CloseBox();  // a refused or unknown step saves nothing (the hub puts AllFileCheck back)
    return rc;
}

int RunSteps(CheckSettingDialog* dialog, const QStringList& steps) {
    QStringList rest = steps;
    const QString last = rest.isEmpty() ? QString() : rest.last();
    if (last != QLatin1String("ok") && last != QLatin1String("cancel") && last != QLatin1String("close"))
        rest << QStringLiteral("cancel");

    for (const QString& step : rest) {
        const int eq = step.indexOf(QLatin1Char('='));
        const QString verb = eq < 0 ? step : step.left(eq);
        const QString arg = eq < 0 ? QString() : step.mid(eq + 1);
        bool isNumber = false;
        const int n = arg.toInt(&isNumber);
        if (verb == QLatin1String("page")) {
            if (!dialog->Tabs() || !isNumber || !dialog->Tabs()->SetSelectedPage(n)) {
                DvTool::Err(QStringLiteral("refused: ") + step);
                return 1;
            }
        } else if (verb == QLatin1String("list") || verb == QLatin1String("sub")) {
            if (!isNumber) {
                DvTool::Err(QStringLiteral("bad step: ") + step);
                return 2;
            }
            QAbstractItemView* list = nullptr;
            const auto lists = dialog->Lists();
            if (verb == QLatin1String("list") && !lists.isEmpty())
                list = lists.first();
            for (QAbstractItemView* l : lists)
                if (verb == QLatin1String("sub") && l->objectName() == QLatin1String("lstSub"))
                    list = l;
            if (const int rc = PickEntry(list, step, n))
                return rc;
        } else if (verb == QLatin1String("click")) {
            auto* button = qobject_cast<QAbstractButton*>(dialog->Control(arg));
            if (!button) {
                DvTool::Err(QStringLiteral("unknown control: ") + arg);
                return 2;
            }
            if (!Usable(button)) {
                DvTool::Err(QStringLiteral("refused: ") + step);
                return 1;
            }
            dialog->ClickControl(button);
        } else if (verb == QLatin1String("text")) {
            const int eq2 = arg.indexOf(QLatin1Char('='));
            auto* box = qobject_cast<QLineEdit*>(dialog->Control(eq2 < 0 ? arg : arg.left(eq2)));
            if (!box || eq2 < 0) {
                DvTool::Err(QStringLiteral("unknown control: ") + arg);
                return 2;
            }
            if (!Usable(box)) {
                DvTool::Err(QStringLiteral("refused: ") + step);
                return 1;
            }
            dialog->EnterTextBox(box);
            for (const QChar ch : arg.mid(eq2 + 1)) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QCoreApplication::sendEvent(box, &press);
            }
            dialog->LeaveTextBox(box);
        } else if (verb == QLatin1String("reset") || verb == QLatin1String("reset-cancel")) {
            QPushButton* reset = dialog->ResetButton();
            if (!reset) {
                DvTool::Err(QStringLiteral("unknown control: reset"));
                return 2;
            }
            if (!Usable(reset)) {
                DvTool::Err(QStringLiteral("refused: ") + step);
                return 1;
            }
            const int answer = verb == QLatin1String("reset") ? MsgBox::vbOK : MsgBox::vbCancel;
            MsgBox::SetAnswerer([answer](const MsgBox::Request& request) {
                std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(request.Title), qUtf8Printable(request.Prompt));
                return answer;
            });
            dialog->ClickControl(reset);
            MsgBox::ClearAnswerer();
        } else if (verb == QLatin1String("show")) {
            Show(dialog);
        } else if (verb == QLatin1String("ok") || verb == QLatin1String("cancel")) {
            auto* button = qobject_cast<QAbstractButton*>(
                dialog->Control(verb == QLatin1String("ok") ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel")));
            button->click();
        } else if (verb == QLatin1String("close")) {
            dialog->CloseBox();
        } else {
            DvTool::Err(QStringLiteral("unknown step: ") + step);
            return 2;
        }
    }
    return 0;
}

}  // namespace

static DvCommandRegistrar checkDialogCommand(
    "check-dialog", "[--checker] FORM [--code N] STEP...   (a check settings dialog driven step by step)",
    [](const QStringList& args) {
        if (args.isEmpty()) {
            DvTool::Err(QStringLiteral("usage: dvtool check-dialog [--checker] FORM [--code N] STEP..."));
            return 2;
        }
        QStringList rest = args;
        // --checker: the standalone checker's copies, made as its wizard makes them.
        const bool checker = rest.removeAll(QStringLiteral("--checker")) > 0;
        if (rest.isEmpty()) {
            DvTool::Err(QStringLiteral("usage: dvtool check-dialog [--checker] FORM [--code N] STEP..."));
            return 2;
        }
        QStringList steps;
        bool hasCode = false;
        int code = 0;
        for (qsizetype i = 1; i < rest.size(); ++i) {
            const QStringList& args = rest;
            if (args[i] == QLatin1String("--code") && i + 1 < args.size()) {
                code = args[++i].toInt(&hasCode);
                if (!hasCode) {
                    DvTool::Err(QStringLiteral("bad code: ") + args[i]);
                    return 2;
                }
            } else {
                steps << args[i];
            }
        }
        return RunDialog(rest[0], hasCode, code, steps, checker);
    });

namespace {

void Print(const QString& section, const QString& name, const QVariant& def) {
    const QVariant value = mdlXMLCheckSetting::GetCheckSetting(section, name, def);
    DvTool::Out(QStringLiteral("%1\t%2\t%3").arg(DvTool::Escape(section), name, DvTool::Escape(value.toString())));
}

void PrintSet(const QString& section, const mdlXMLCheckSetting::ValueSet& set) {
    for (const auto& value : set)
        Print(section, value.Name, value.ReadDefault);
}

// Values the dialogs use outside a set, printed when the set lacks them.
void PrintOutside(const QString& section, const mdlXMLCheckSetting::ValueSet& set,
                  const QList<QPair<QString, int>>& values) {
    for (const auto& v : values) {
        bool inSet = false;
        for (const auto& s : set)
            inSet = inSet || s.Name == v.first;
        if (!inSet)
            Print(section, v.first, v.second);
    }
}

}  // namespace

static DvCommandRegistrar checkSettingsCommand(
    "check-settings", "[--index N] [--drawing N] [--survey N] [--photo N]   (what the checkers of a check read)",
    [](const QStringList& args) {
        int index = 4, drawing = 5, survey = 3, photo = 9;
        for (qsizetype i = 0; i < args.size(); ++i) {
            int* target = args[i] == QLatin1String("--index")     ? &index
                          : args[i] == QLatin1String("--drawing") ? &drawing
                          : args[i] == QLatin1String("--survey")  ? &survey
                          : args[i] == QLatin1String("--photo")   ? &photo
                                                                  : nullptr;
            bool ok = false;
            if (!target || i + 1 >= args.size() || (*target = args[++i].toInt(&ok), !ok)) {
                DvTool::Err(
                    QStringLiteral("usage: dvtool check-settings [--index N] [--drawing N] [--survey N] [--photo N]"));
                return 2;
            }
        }
        using namespace mdlXMLCheckSetting;
        const QString root = kSection;
        // The library's own settings step, as a check's start runs it (without the check).
        CheckSettingsStep step({index, drawing, survey});
        for (int kind = 0; kind < CheckSettingsStep::kKinds; ++kind)
            Print(root, CheckSettingsStep::SwitchName(kind), 1);
        Print(root, QStringLiteral("AllFileCheck"), 0);
        step.Open();

        const QString drawingSection = DrawingSection(drawing);
        const QString surveySection = SurveySection(survey);
        PrintSet(IndexDSection(index), IndexDSet(index));
        PrintSet(ReportSection(index), ReportSet(index));
        PrintSet(drawingSection, DrawingSet(drawing));
        if (drawing != 5 && drawing != 6)
            PrintOutside(drawingSection, DrawingSet(drawing),
                         {{"DRDateCheck", 0}, {"DRBaseNecessary", 1}, {"DRBasyoNecessary", 1}});
        PrintSet(PhotoSection(photo), PhotoSet(3));
        PrintSet(surveySection, SurveySet(survey));
        PrintOutside(surveySection, SurveySet(survey), {{"SVDocCharacterCheck", 0}, {"SVDocDateCheck", 0}});
        PrintSet(SurvSection(survey), SurvSet(survey));
        PrintSet(root, BoringSet());
        PrintSet(root, BedHyoudaiSet());
        PrintSet(root, BedCoreSet());
        PrintSet(root, CorePicSet());
        PrintSet(root, GrndTstSet());
        PrintOutside(root, GrndTstSet(), {{"TEPicBorderPixel", 200}});
        PrintSet(root, StListSet());
        PrintOutside(root, StListSet(),
                     {{"STFolderName", 1},
                      {"STPointName", 1},
                      {"STLongitude_Do", 1},
                      {"STLongitude_Fun", 1},
                      {"STLongitude_Byo", 1},
                      {"STLatitude_Do", 1},
                      {"STLatitude_Fun", 1},
                      {"STLatitude_Byo", 1},
                      {"STAltitude", 1}});
        PrintSet(root, OthrFlsSet());
        for (qint32 k = 0; k <= 32; ++k)
            PrintSet(root, DataSheetSet(k));
        PrintSet(root, IndSet());
        PrintSet(root, GrpSet());

        // The laid values go again with the step; nothing was written.
        return 0;
    });
