#include "tools/dvtool/KojiEditorDriver.h"

#include "manageinfo/import/ConfirmRowsDialog.h"
#include "manageinfo/kojieditors/KojiInfoEditor.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/TabStrip.h"
#include "tools/dvtool/DvCommand.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace DvMNINF2;

namespace KojiEditorDriver {

namespace {

void Line(const QStringList& fields) {
    QStringList escaped;
    for (const QString& field : fields)
        escaped << DvTool::Escape(field);
    DvTool::Out(escaped.join(QLatin1Char('\t')));
}

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void PrintGrid(const QString& name, FlexGrid* grid) {
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
        Line({name, QString::number(row - grid->FixedRows() + 1), grid->TextMatrix(row, 0), grid->TextMatrix(row, 1)});
}

bool Import(KojiInfoEditor& editor, const QString& step) {
    const QStringList parts = step.split(QLatin1Char(':'));
    if (parts.size() < 2 || (parts[0] != QLatin1String("corins") && parts[0] != QLatin1String("tecris")))
        return false;
    const QString file = parts[1];
    QList<int> rows;
    for (const QString& row : parts.value(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
        rows << row.toInt();
    FileDialogs::SetAnswerer([file](const FileDialogs::Request&, bool) { return QStringList{file}; });
    ConfirmRowsDialog::SetAnswerer([rows](ConfirmRowsDialog& dialog) {
        for (int row = 0; row < dialog.RowCount(); ++row)
            if (dialog.Check(row))
                Line({QStringLiteral("confirm"), QString::number(row), dialog.Data(row)});
        if (!rows.isEmpty())
            dialog.KeepOnly(rows);
        return true;
    });
    if (parts[0] == QLatin1String("corins"))
        editor.ReadCorinsFile();
    else
        editor.ReadTecrisFile();
    FileDialogs::ClearAnswerer();
    ConfirmRowsDialog::SetAnswerer(nullptr);
    return true;
}

}  // namespace

bool Print(ManagementEditor& base) {
    auto* editor = qobject_cast<KojiInfoEditor*>(&base);
    if (!editor)
        return false;
    Line({QStringLiteral("page"), QString::number(editor->tabMain->currentIndex() + 1)});
    QWidget* focused = QApplication::focusWidget();
    if (focused && !editor->isAncestorOf(focused))
        focused = nullptr;
    if (focused && qobject_cast<QComboBox*>(focused->parentWidget()))
        focused = focused->parentWidget();
    Line({QStringLiteral("focus"), focused ? focused->objectName() : QString()});
    for (const KojiInfoEditor::Input& input : editor->Inputs()) {
        if (qobject_cast<FlexGrid*>(input.control) || qobject_cast<TabStrip*>(input.control))
            continue;
        Line({QStringLiteral("input"), input.name, KojiInfoEditor::InputText(input.control),
              input.control->isEnabled() ? QString() : QStringLiteral("disabled")});
    }
    PrintGrid(QStringLiteral("vfaKojiKosyu"), editor->vfaKojiKosyu);
    PrintGrid(QStringLiteral("vfaKojiAddress"), editor->vfaKojiAddress);
    if (editor->EditionOf() == KojiRecord::Edition::Newer) {
        for (int n = 0; n < editor->Routes().size(); ++n) {
            const RoadRecord& road = editor->Routes()[n];
            const QString number = QString::number(n + 1);
            Line(
                {QStringLiteral("route"), number, editor->tabRosenInfo->Caption(n + 1), road.Rosen, road.RoadDivision});
            for (int k = 0; k < road.KasenCodes.size(); ++k)
                Line({QStringLiteral("kasen"), number, QString::number(k + 1), road.KasenCodes[k]});
            for (int k = 0; k < road.LRCodes.size(); ++k)
                Line({QStringLiteral("lr"), number, QString::number(k + 1), road.LRCodes[k],
                      EditorKit::LRCodeName(road.LRCodes[k])});
            for (int k = 0; k < road.Sokuten.size(); ++k) {
                const StationEntry& e = road.Sokuten[k];
                Line({QStringLiteral("sokuten"), number, QString::number(k + 1), e.startNo, e.startOffset, e.endNo,
                      e.endOffset});
            }
            for (int k = 0; k < road.Kyorihyo.size(); ++k) {
                const StationEntry& e = road.Kyorihyo[k];
                Line({QStringLiteral("kyorihyo"), number, QString::number(k + 1), e.startNo, e.startOffset, e.endNo,
                      e.endOffset});
            }
        }
    }
    Line({QStringLiteral("caution"), editor->lblCaution->text()});
    return true;
}

void SetModes(ManagementEditor& base, bool readOnly, bool portal) {
    // The window takes its first focus once it is shown and active.
    Wait(20);
    auto* editor = qobject_cast<KojiInfoEditor*>(&base);
    if (!editor)
        return;
    if (readOnly)
        editor->SetReadOnly(true);
    if (portal)
        editor->SetIsPortal(true);
}

bool Step(ManagementEditor& base, const QStringList& steps) {
    auto* editor = qobject_cast<KojiInfoEditor*>(&base);
    if (!editor) {
        DvTool::Err(QStringLiteral("not a construction editor: ") + base.FormName());
        return false;
    }
    for (const QString& step : steps) {
        const QString name = step.section(QLatin1Char('='), 0, 0), value = step.section(QLatin1Char('='), 1);
        if (step == QLatin1String("ok")) {
            editor->cmdOK->click();
            Wait(80);
            Line({QStringLiteral("edit"), editor->Edit() ? QStringLiteral("1") : QStringLiteral("0")});
            continue;
        }
        if (name == QLatin1String("import")) {
            if (!Import(*editor, value)) {
                DvTool::Err(QStringLiteral("bad import: ") + value);
                return false;
            }
            continue;
        }
        if (name == QLatin1String("route") && editor->cmdAddRosen) {
            if (value == QLatin1String("add"))
                editor->cmdAddRosen->click();
            else
                editor->SelectRoute(value.toInt() - 1);
            continue;
        }
        QWidget* control = nullptr;
        for (const KojiInfoEditor::Input& input : editor->Inputs())
            if (input.name == name)
                control = input.control;
        if (!control || !control->isEnabled()) {
            DvTool::Err(QStringLiteral("no input to type into: ") + name);
            return false;
        }
        control->setFocus();
        if (auto* box = qobject_cast<QLineEdit*>(control))
            box->setText(value);
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            combo->setEditText(value);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
            plain->setPlainText(QString(value).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
        else {
            DvTool::Err(QStringLiteral("not a text input: ") + name);
            return false;
        }
        editor->LeaveInput(control);
    }
    return true;
}

}  // namespace KojiEditorDriver
