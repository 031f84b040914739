// The label designer driven from a script. Every command acts on the real widgets: mouse events at
// the canvas position of a sheet point (positions as reals, so the canvas reads the point given),
// key events at the window, typed text in the tool fields, and the dialogs a command opens driven
// from a timer that watches for modal windows. A modal window the line does not drive (a file
// dialog, a zoom or option dialog, a pop-up menu) is cancelled. Message boxes take the queued answers,
// else their default button, and go to standard error.
#include "tools/dvtool/LabelDesignScript.h"

#include "label/designer/DesignerState.h"
#include "label/designer/frmDesign.h"
#include "label/designer/frmFukusha.h"
#include "label/face/LabelEditor.h"
#include "label/state/LibraryState.h"
#include "label/designer/basCtrlForm.h"
#include "label/labeldata/frmKojiInfo.h"
#include "label/designer/frmProperty.h"
#include "label/stylefile/frmCreateLayout.h"
#include "label/stylefile/frmSelectLayout.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/VbKeys.h"
#include "tools/dvtool/DvCommand.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <deque>
#include <functional>

using namespace DvLBL2;

namespace DvTool {

namespace {

// What the next modal window of a class gets; anything else is cancelled.
struct ModalDriver {
    QString ClassName;
    std::function<void(QWidget*)> Drive;
};

class Session {
public:
    Session() {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
        poll_.start();
        MsgBox::SetAnswerer([this](const MsgBox::Request& r) {
            DvTool::Err(DvTool::Escape(r.Prompt));
            if (answers_.empty())
                return MsgBox::DefaultAnswer(r.Buttons);
            const int answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
        FileDialogs::SetAnswerer([](const FileDialogs::Request&, bool) { return QStringList(); });
    }
    ~Session() {
        MsgBox::ClearAnswerer();
        FileDialogs::ClearAnswerer();
    }

    void Expect(const QString& className, std::function<void(QWidget*)> drive) {
        drivers_.push_back({className, std::move(drive)});
    }
    void Answer(int answer) { answers_.push_back(answer); }
    bool HasAnswer() const { return !answers_.empty(); }
    QString Failure() const { return failure_; }
    void Fail(const QString& why) {
        if (failure_.isEmpty())
            failure_ = why;
    }

    // Lets pending events and one-shot timers run.
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QEventLoop loop;
            QTimer::singleShot(15, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }

private:
    void Poll() {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || busy_ || modal == lastDriven_)
            return;
        busy_ = true;
        lastDriven_ = modal;
        QPointer<QWidget> guard(modal);
        if (!drivers_.empty() && modal->inherits(drivers_.front().ClassName.toLatin1().constData())) {
            auto drive = std::move(drivers_.front().Drive);
            drivers_.pop_front();
            drive(modal);
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
        busy_ = false;
    }

    QTimer poll_;
    std::deque<ModalDriver> drivers_;
    std::deque<int> answers_;
    QString failure_;
    bool busy_ = false;
    QPointer<QWidget> lastDriven_;
};

bool ToNumber(const QString& text, double& value) {
    bool ok = false;
    value = text.toDouble(&ok);
    return ok;
}

QPointF CanvasPoint(frmDesign* form, double x, double y) {
    const double z = form->ViewZoomFactor();
    const double tpp = form->TwipsPerPixel();
    return QPointF(x * z / tpp, y * z / tpp);
}

Qt::KeyboardModifiers Modifiers(int shift) { return VbKeys::ModifiersOf(shift); }

void SendMouse(QWidget* target, QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers) {
    // A press gives the canvas the focus as a real one does (an event sent is no click of the window
    // system's, which Qt would give the focus for): the keys that follow are the canvas's, not those of
    // the tool field that had the focus.
    if (type == QEvent::MouseButtonPress && (target->focusPolicy() & Qt::ClickFocus) && !target->hasFocus())
        target->setFocus(Qt::MouseFocusReason);
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

QString Number(qint32 v) { return QString::number(v); }

void PrintSelected(frmDesign* form) {
    auto page = form->EditPage();
    if (!page || !form->Handles())
        return;
    for (const auto& handle : form->Handles()->Members()) {
        const ItemRef item = handle->source();
        if (!item.Selected())
            continue;
        QStringList fields{item.KindWord(),    Number(item.PositionIn(*page)),     Number(item.Left()),
                           Number(item.Top()), Number(item.Left() + item.Width()), Number(item.Top() + item.Height())};
        if (auto line = item.Line())
            fields << Number(line->x1()) << Number(line->y1()) << Number(line->x2()) << Number(line->y2());
        DvTool::Out(fields.join(QLatin1Char('\t')));
    }
}

// The tool field's widget on the window's bars.
QWidget* ToolField(frmDesign* form, const QString& id) {
    for (QToolBar* bar : form->findChildren<QToolBar*>())
        for (QWidget* w : bar->findChildren<QWidget*>(id))
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))
                return w;
    return nullptr;
}

}  // namespace

DvLBL2::frmDesign* OpenDesignerWindow(const QString& taskFolder, const QString& layout, QString& error) {
    static Session* session = new Session;
    Q_UNUSED(session);
    if (EditionCode == 0)
        EditionCode = 2;
    auto* editor = new LabelEditor(qApp);
    editor->SetShowType(EditionCode);
    editor->SetCurrentFolder(taskFolder);
    editor->Show();
    frmDesign* form = editor->MainForm();
    Session::Settle();
    if (!form || CurrentStyleFile.isEmpty()) {
        error = QStringLiteral("cannot open the style file of ") + taskFolder;
        return nullptr;
    }
    if (!layout.isEmpty()) {
        auto sheet = layout == QLatin1String("*") ? DesignSheets->Item(1) : DesignSheets->Item(layout);
        if (!sheet) {
            error = QStringLiteral("no layout ") + layout;
            return nullptr;
        }
        CurrentLayoutName = sheet->Name;
        form->OpenDesign();
        Session::Settle();
    }
    return form;
}

int RunLabelDesignScript(const QString& taskFolder, const QString& scriptFile) {
    QFile file(scriptFile);
    if (!file.open(QIODevice::ReadOnly)) {
        DvTool::Err(QStringLiteral("cannot read ") + scriptFile);
        return 1;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    Session session;
    LabelEditor editor;
    editor.SetShowType(EditionCode);
    editor.SetCurrentFolder(taskFolder);
    editor.Show();
    QPointer<frmDesign> form = editor.MainForm();
    if (!form) {
        DvTool::Err(QStringLiteral("the designer window was not made"));
        return 1;
    }
    QApplication::setActiveWindow(form);
    Session::Settle();

    auto fail = [&](int number, const QString& line, const QString& why) {
        DvTool::Err(QStringLiteral("line %1: %2: %3").arg(number).arg(DvTool::Escape(line), why));
        return 1;
    };

    for (int n = 0; n < lines.size(); ++n) {
        QString raw = lines[n];
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        if (raw.trimmed().isEmpty() || raw.startsWith(QLatin1Char('#')))
            continue;
        QStringList w;
        for (const QString& word : raw.split(QLatin1Char('\t')))
            w << DvTool::Unescape(word);
        const QString op = w.value(0);
        const int number = n + 1;
        if (!form)
            return fail(number, raw, QStringLiteral("the designer has closed"));
        QApplication::setActiveWindow(form);
        auto numbers = [&](int from, int count, QList<double>& out) {
            for (int i = from; i < from + count; ++i) {
                double v = 0;
                if (!ToNumber(w.value(i), v))
                    return false;
                out << v;
            }
            return true;
        };
        auto shiftAt = [&](int index, int& shift) {
            if (w.size() <= index)
                return true;
            bool ok = false;
            shift = w[index].toInt(&ok);
            return ok;
        };
        if (op == QLatin1String("layout") && w.size() == 2) {
            if (!DesignSheets->HasKey(w[1]))
                return fail(number, raw, QStringLiteral("unknown layout"));
            const QString name = w[1];
            session.Expect(QStringLiteral("DvLBL2::frmSelectLayout"), [name](QWidget* modal) {
                auto* list = static_cast<frmSelectLayout*>(modal);
                if (ListItem* row = list->lvFile->Item(name))
                    list->lvFile->SetSelectedItem(row);
                list->cmdEdit->click();
            });
            form->mnuSelectLayout_Click();
        } else if (op == QLatin1String("new") && w.size() >= 3) {
            bool ok = false;
            const int kind = w[2].toInt(&ok);
            if (!ok)
                return fail(number, raw, QStringLiteral("malformed number"));
            const QString name = w[1], comment = w.value(3);
            session.Expect(QStringLiteral("DvLBL2::frmCreateLayout"), [name, kind, comment](QWidget* modal) {
                auto* dialog = static_cast<frmCreateLayout*>(modal);
                dialog->txtLayout->setText(name);
                dialog->cboSheet->setCurrentIndex(kind);
                dialog->txtComment->setText(comment);
                dialog->cmdOK->click();
                if (dialog->isVisible())
                    dialog->cmdCancel->click();
            });
            if (!form->ToolEnabled(QStringLiteral("IDM_MNUFILENEW")))
                return fail(number, raw, QStringLiteral("disabled tool"));
            form->ssActTlb->Tool(QStringLiteral("IDM_MNUFILENEW"))->Action()->trigger();
        } else if (op == QLatin1String("tool") && w.size() == 2) {
            CommandTool* tool = form->ssActTlb->Tool(w[1]);
            if (!tool)
                return fail(number, raw, QStringLiteral("unknown tool"));
            if (!tool->Enabled())
                return fail(number, raw, QStringLiteral("disabled tool"));
            tool->Action()->trigger();
        } else if (op == QLatin1String("state") && w.size() == 2) {
            CommandTool* tool = form->ssActTlb->Tool(w[1]);
            if (!tool)
                return fail(number, raw, QStringLiteral("unknown tool"));
            DvTool::Out(QStringList{w[1], tool->Enabled() ? QStringLiteral("1") : QStringLiteral("0"),
                                    QString::number(tool->ToolKind() == CommandTool::CheckButton ? tool->State() : 0)}
                            .join(QLatin1Char('\t')));
        } else if ((op == QLatin1String("click") || op == QLatin1String("rclick")) && w.size() >= 3) {
            QList<double> v;
            int shift = 0;
            if (!numbers(1, 2, v) || !shiftAt(3, shift))
                return fail(number, raw, QStringLiteral("malformed number"));
            if (!form->LayoutOpen())
                return fail(number, raw, QStringLiteral("no layout open"));
            const QPointF at = CanvasPoint(form, v[0], v[1]);
            const Qt::MouseButton button = op == QLatin1String("click") ? Qt::LeftButton : Qt::RightButton;
            SendMouse(form->picEdit, QEvent::MouseButtonPress, at, button, button, Modifiers(shift));
            SendMouse(form->picEdit, QEvent::MouseButtonRelease, at, button, Qt::NoButton, Modifiers(shift));
        } else if (op == QLatin1String("drag") && w.size() >= 5) {
            QList<double> v;
            int shift = 0;
            if (!numbers(1, 4, v) || !shiftAt(5, shift))
                return fail(number, raw, QStringLiteral("malformed number"));
            if (!form->LayoutOpen())
                return fail(number, raw, QStringLiteral("no layout open"));
            const QPointF from = CanvasPoint(form, v[0], v[1]), to = CanvasPoint(form, v[2], v[3]);
            SendMouse(form->picEdit, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Modifiers(shift));
            SendMouse(form->picEdit, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Modifiers(shift));
            SendMouse(form->picEdit, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Modifiers(shift));
            form->Timer1->stop();
        } else if (op == QLatin1String("key") && w.size() >= 2) {
            bool ok = false;
            const int code = w[1].toInt(&ok);
            int shift = 0;
            if (!ok || !shiftAt(2, shift))
                return fail(number, raw, QStringLiteral("malformed number"));
            QWidget* target = QApplication::focusWidget();
            if (!target || target->window() != form)
                target = form->picEdit;
            VbKeys::SendKeyPress(target, code, shift);
        } else if (op == QLatin1String("field") && w.size() >= 2) {
            QWidget* field = ToolField(form, w[1]);
            if (!field)
                return fail(number, raw, QStringLiteral("unknown tool field"));
            if (!field->isEnabled())
                return fail(number, raw, QStringLiteral("disabled tool"));
            QWidget* edit = field;
            if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
                edit = combo->lineEdit();
            field->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            if (auto* line = qobject_cast<QLineEdit*>(edit))
                line->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, w.value(2));
            form->picEdit->setFocus(Qt::OtherFocusReason);
        } else if (op == QLatin1String("prop") && w.size() >= 2) {
            basCtrlForm::ShowPropertyForm();
            frmProperty* property = form->PropertyWindow();
            if (!property)
                return fail(number, raw, QStringLiteral("no property window"));
            const int row = property->RowOf(w[1]);
            if (row < 0)
                return fail(number, raw, QStringLiteral("unknown row"));
            FlexGrid* grid = property->faProperty;
            grid->Select(row, frmProperty::kColValue);
            property->StartEdit();
            if (grid->IsEditing()) {
                QString text = w.value(2);
                const QString list = property->EditorList(PropertyIdOf(w[1]));
                for (const QString& entry : list.split(QLatin1Char('|'), Qt::SkipEmptyParts))
                    if (entry == text || entry.startsWith(text + QStringLiteral(" - ")) ||
                        entry.endsWith(QStringLiteral(" - ") + text)) {
                        text = entry;
                        break;
                    }
                grid->SetEditText(text);
                if (!grid->CommitEdit())
                    grid->CancelEdit();
            }
        } else if (op == QLatin1String("drop") && w.size() >= 4) {
            QList<double> v;
            if (!numbers(1, 2, v))
                return fail(number, raw, QStringLiteral("malformed number"));
            QMimeData data;
            data.setText(w[3]);
            const QPointF at = CanvasPoint(form, v[0], v[1]);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            // A drop reaches only a widget the drag has entered.
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(form->picEdit, &enter);
            QApplication::sendEvent(form->picEdit, &drop);
        } else if (op == QLatin1String("dup") && w.size() == 3) {
            QList<double> v;
            if (!numbers(1, 2, v))
                return fail(number, raw, QStringLiteral("malformed number"));
            const QString x = w[1], y = w[2];
            session.Expect(QStringLiteral("DvLBL2::frmFukusha"), [x, y](QWidget* modal) {
                auto* dialog = static_cast<frmFukusha*>(modal);
                dialog->txt[0]->setText(x);
                dialog->ApplyField(0);
                dialog->txt[1]->setText(y);
                dialog->ApplyField(1);
                dialog->cmdAction->click();
                dialog->cmdCancel->click();
            });
            if (!form->ToolEnabled(QStringLiteral("IDM_MNUEDITFUKUSHA")))
                return fail(number, raw, QStringLiteral("disabled tool"));
            form->ssActTlb->Tool(QStringLiteral("IDM_MNUEDITFUKUSHA"))->Action()->trigger();
        } else if (op == QLatin1String("kojiinfo") && w.size() % 2 == 1) {
            QList<QPair<QString, QString>> values;
            for (int i = 1; i + 1 < w.size(); i += 2)
                values.append({w[i], w[i + 1]});
            bool unknown = false;
            session.Expect(QStringLiteral("DvLBL2::frmKojiInfo"), [values, &unknown](QWidget* modal) {
                auto* dialog = static_cast<frmKojiInfo*>(modal);
                for (const auto& [name, text] : values) {
                    if (auto* edit = dialog->findChild<QLineEdit*>(name))
                        edit->setText(text);
                    else if (auto* combo = dialog->findChild<QComboBox*>(name))
                        combo->setEditText(text);
                    else
                        unknown = true;
                }
                if (unknown)
                    dialog->reject();
                else
                    dialog->cmdOK->click();
            });
            form->ssActTlb->Tool(QStringLiteral("IDM_MNUTOOLKOJI"))->Action()->trigger();
            Session::Settle();
            if (unknown)
                return fail(number, raw, QStringLiteral("unknown control"));
        } else if (op == QLatin1String("answer") && w.size() == 2) {
            const QString a = w[1];
            if (a == QLatin1String("ok"))
                session.Answer(MsgBox::vbOK);
            else if (a == QLatin1String("cancel"))
                session.Answer(MsgBox::vbCancel);
            else if (a == QLatin1String("yes"))
                session.Answer(MsgBox::vbYes);
            else if (a == QLatin1String("no"))
                session.Answer(MsgBox::vbNo);
            else
                return fail(number, raw, QStringLiteral("unknown answer"));
        } else if (op == QLatin1String("save") && w.size() == 1) {
            form->mnuStyleOverWrite_Click();
        } else if (op == QLatin1String("closelayout") && w.size() == 1) {
            if (!form->LayoutOpen())
                return fail(number, raw, QStringLiteral("no layout open"));
            form->TlbButton(QStringLiteral("close"))->trigger();
        } else if (op == QLatin1String("selected") && w.size() == 1) {
            PrintSelected(form);
        } else {
            return fail(number, raw, QStringLiteral("unknown command"));
        }
        Session::Settle();
    }
    if (form) {
        if (!session.HasAnswer())
            session.Answer(MsgBox::vbNo);
        form->close();
        Session::Settle();
    }
    return 0;
}

}  // namespace DvTool
