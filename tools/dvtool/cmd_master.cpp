// The candidate-list editor driven from outside: opens a master, shows one editor window over an
// offscreen owner, runs steps on the topmost window of the library as a user would (mouse and keys
// through the real widgets), and prints what the windows show.
#include "tools/dvtool/DvCommand.h"

#include "common/ComponentFactory.h"
#include "mastereditor/DvMSTED2Library.h"
#include "mastereditor/MasterEditor.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

#include <deque>
#include <memory>
#include <utility>

namespace {

// Exit codes of the command.
constexpr int kRan = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

const QStringList kVerbs = {QStringLiteral("click"), QStringLiteral("tab"),   QStringLiteral("choose"),
                            QStringLiteral("row"),   QStringLiteral("dbl"),   QStringLiteral("header"),
                            QStringLiteral("key"),   QStringLiteral("type"),  QStringLiteral("answer"),
                            QStringLiteral("file"),  QStringLiteral("close"), QStringLiteral("show")};

QString Verb(const QString& step) { return step.section(QLatin1Char('='), 0, 0); }

// The topmost window of the library; null when none is shown.
QWidget* TopWindow() { return QApplication::activeModalWidget(); }

// Closes a window as its close box does: the close event comes from the user (spontaneous).
void PressCloseBox(QWidget* window) {
    QPointer<QWidget> guard(window);
    QCloseEvent userClose;
    userClose.setAccepted(true);
    QSpontaneKeyEvent::setSpontaneous(&userClose);
    static_cast<QObject*>(window)->event(&userClose);
    if (guard && userClose.isAccepted() && guard->isVisible())
        guard->hide();
}

QString Flags(QWidget* control) {
    QString flags;
    flags += control->isVisible() ? QLatin1Char('v') : QLatin1Char('-');
    flags += control->isEnabled() ? QLatin1Char('e') : QLatin1Char('-');
    flags += control->hasFocus() ? QLatin1Char('f') : QLatin1Char('-');
    return flags;
}

QString ControlText(QWidget* control) {
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* box = qobject_cast<QLineEdit*>(control))
        return box->text();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    if (auto* frame = qobject_cast<QGroupBox*>(control))
        return frame->title();
    return QString();
}

QString ControlState(QWidget* control) {
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (button && (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)))
        return button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return QStringLiteral("-");
}

// A control of the window: named by the window, and not a part of another control (a tab bar's scroll
// buttons, a list's viewport, a drop-down list's box).
bool Named(const QWidget* widget, const QWidget* window) {
    const QString name = widget->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || widget->window() != window)
        return false;
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        if (qobject_cast<const QTabBar*>(up) || qobject_cast<const QComboBox*>(up) ||
            qobject_cast<const QAbstractScrollArea*>(up) || qobject_cast<const QAbstractSpinBox*>(up))
            return false;
    return true;
}

// The window's named controls in tab order: the focus chain, a label just before its buddy, then
// the controls that never take the focus (frames, labels without a buddy) in the order made.
QList<QWidget*> TabOrder(QWidget* window) {
    QList<QWidget*> all;
    for (QWidget* child : window->findChildren<QWidget*>())
        if (Named(child, window))
            all << child;
    QList<QWidget*> ordered;
    QWidget* at = window->nextInFocusChain();
    for (int guard = 0; at && at != window && guard < 10000; ++guard, at = at->nextInFocusChain()) {
        if (!all.contains(at) || ordered.contains(at))
            continue;
        for (QWidget* child : all)
            if (auto* label = qobject_cast<QLabel*>(child); label && label->buddy() == at && !ordered.contains(label))
                ordered << label;
        ordered << at;
    }
    for (QWidget* child : all)
        if (!ordered.contains(child))
            ordered << child;
    return ordered;
}

void ShowParts(QWidget* control) {
    const QString name = control->objectName();
    QTabBar* bar = nullptr;
    if (auto* pages = qobject_cast<QTabWidget*>(control))
        bar = pages->tabBar();
    else
        bar = qobject_cast<QTabBar*>(control);
    if (bar) {
        for (int i = 0; i < bar->count(); ++i) {
            QString flags;
            flags += bar->isVisible() && bar->isTabVisible(i) ? QLatin1Char('v') : QLatin1Char('-');
            flags += bar->isEnabled() && bar->isTabEnabled(i) ? QLatin1Char('e') : QLatin1Char('-');
            flags += bar->hasFocus() && bar->currentIndex() == i ? QLatin1Char('f') : QLatin1Char('-');
            DvTool::Out(QStringLiteral("tab\t%1\t%2\t%3\t%4\t%5")
                            .arg(name)
                            .arg(i + 1)
                            .arg(bar->currentIndex() == i ? 1 : 0)
                            .arg(flags, DvTool::Escape(bar->tabText(i))));
        }
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        for (int i = 0; i < combo->count(); ++i)
            DvTool::Out(QStringLiteral("entry\t%1\t%2\t%3\t%4")
                            .arg(name)
                            .arg(i + 1)
                            .arg(combo->currentIndex() == i ? 1 : 0)
                            .arg(DvTool::Escape(combo->itemText(i))));
        return;
    }
    if (auto* view = qobject_cast<ListView*>(control)) {
        const bool shown = !view->HideColumnHeaders();
        for (int c = 1; c <= view->ColumnCount(); ++c) {
            const ColumnHeader* column = view->Column(c);
            QString flags;
            flags += shown ? QLatin1Char('v') : QLatin1Char('-');
            flags += view->HeaderClickable() ? QLatin1Char('c') : QLatin1Char('-');
            DvTool::Out(QStringLiteral("column\t%1\t%2\t%3\t%4\t%5")
                            .arg(name)
                            .arg(c)
                            .arg(flags, DvTool::Escape(column->Key()), DvTool::Escape(column->Text())));
        }
        for (int r = 1; r <= view->ItemCount(); ++r) {
            const ListItem* row = view->Item(r);
            QString line = QStringLiteral("row\t%1\t%2\t%3\t%4\t%5")
                               .arg(name)
                               .arg(r)
                               .arg(row->Selected() ? 1 : 0)
                               .arg(DvTool::Escape(row->Key()), DvTool::Escape(row->Text()));
            for (int c = 1; c < view->ColumnCount(); ++c)
                line += QLatin1Char('\t') + DvTool::Escape(row->SubItem(c));
            DvTool::Out(line);
        }
        return;
    }
    if (auto* grid = qobject_cast<FlexGrid*>(control)) {
        for (int r = 0; r < grid->Rows(); ++r)
            for (int c = 0; c < grid->Cols(); ++c)
                if (const QString text = grid->TextMatrix(r, c); !text.isEmpty())
                    DvTool::Out(
                        QStringLiteral("cell\t%1\t%2\t%3\t%4").arg(name).arg(r).arg(c).arg(DvTool::Escape(text)));
    }
}

void ShowWindow(QWidget* window) {
    DvTool::Out(QStringLiteral("window\t%1\t%2").arg(window->objectName(), DvTool::Escape(window->windowTitle())));
    for (QWidget* control : TabOrder(window)) {
        DvTool::Out(QStringLiteral("ctl\t%1\t%2\t%3\t%4")
                        .arg(control->objectName(), Flags(control), ControlState(control),
                             DvTool::Escape(ControlText(control))));
        ShowParts(control);
    }
}

// The key a key= step names; false for an unknown name.
bool ParseKey(const QString& text, Qt::Key& key, Qt::KeyboardModifiers& modifiers) {
    modifiers = Qt::NoModifier;
    QString rest = text;
    if (rest.startsWith(QLatin1String("Shift+"))) {
        modifiers = Qt::ShiftModifier;
        rest = rest.mid(6);
    }
    if (rest == QLatin1String("Enter"))
        key = Qt::Key_Return;
    else if (rest == QLatin1String("Escape"))
        key = Qt::Key_Escape;
    else if (rest == QLatin1String("Delete"))
        key = Qt::Key_Delete;
    else
        return false;
    return true;
}

// Runs the steps one by one from the event loop, so that a step that opens a window (a modal loop
// of its own) lets the next steps act inside it.
class StepRunner {
public:
    explicit StepRunner(QStringList steps) : steps_(std::move(steps)) {}

    int ExitCode() const { return exit_; }
    bool Done() const { return next_ >= steps_.size() || exit_ != kRan; }

    void Schedule() {
        QTimer::singleShot(0, [this] { Fire(); });
    }

    // Called after the editor returned: what is left runs without any window.
    void RunRest() {
        editorDone_ = true;
        while (!Done())
            RunOne();
    }

    std::deque<int> answers;
    std::deque<QString> files;

private:
    void Fire() {
        if (Done())
            return CloseAll();
        // The editor's window is not shown yet (or is being replaced): wait for it.
        if (!TopWindow() && !editorDone_) {
            QTimer::singleShot(10, [this] { Fire(); });
            return;
        }
        // A window just shown first runs what it queued for its showing (the import asks for its file).
        if (TopWindow() != lastSeen_) {
            lastSeen_ = TopWindow();
            QTimer::singleShot(0, [this] { Fire(); });
            return;
        }
        // A step still acting on the topmost window (its own handlers run an event loop) keeps the
        // next one back until it returns.
        if (!acting_.isEmpty() && acting_.last() == TopWindow()) {
            QTimer::singleShot(10, [this] { Fire(); });
            return;
        }
        RunOne();
    }

    void RunOne() {
        const QString step = steps_.at(next_++);
        QWidget* window = TopWindow();
        acting_.append(window);
        Schedule();
        const int rc = Run(step, window);
        acting_.removeLast();
        if (rc != kRan && exit_ == kRan)
            exit_ = rc;
    }

    // After the last step (or a refusal): each window left open is closed by its close box, topmost first.
    void CloseAll() {
        if (QWidget* window = TopWindow()) {
            if (acting_.isEmpty() || acting_.last() != window)
                PressCloseBox(window);
            QTimer::singleShot(10, [this] { CloseAll(); });
        }
    }

    int Refuse(const QString& step, const QString& reason) {
        DvTool::Err(QStringLiteral("master: refused: %1 (%2)").arg(step, reason));
        return kRefused;
    }

    int Run(const QString& step, QWidget* window);

    QStringList steps_;
    int next_ = 0;
    int exit_ = kRan;
    bool editorDone_ = false;
    QPointer<QWidget> lastSeen_;
    QList<QPointer<QWidget>> acting_;
};

int StepRunner::Run(const QString& step, QWidget* window) {
    const QString verb = Verb(step);
    const QString arg = step.mid(verb.size() + 1);
    if (verb == QLatin1String("answer")) {
        static const QHash<QString, int> kAnswers = {{QStringLiteral("yes"), MsgBox::vbYes},
                                                     {QStringLiteral("no"), MsgBox::vbNo},
                                                     {QStringLiteral("ok"), MsgBox::vbOK},
                                                     {QStringLiteral("cancel"), MsgBox::vbCancel}};
        answers.push_back(kAnswers.value(arg));
        return kRan;
    }
    if (verb == QLatin1String("file")) {
        files.push_back(arg);
        return kRan;
    }
    if (!window)
        return Refuse(step, QStringLiteral("no window"));
    // The window a step acts on is the active one, as under the user's hands.
    if (QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
    if (verb == QLatin1String("show")) {
        ShowWindow(window);
        return kRan;
    }
    if (verb == QLatin1String("close")) {
        PressCloseBox(window);
        return kRan;
    }
    const QString name = arg.section(QLatin1Char('='), 0, 0);
    const QString value = arg.mid(name.size() + 1);
    QWidget* control = name.isEmpty() ? nullptr : window->findChild<QWidget*>(name);
    if (!control) {
        DvTool::Err(QStringLiteral("master: unknown control: %1 in %2").arg(name, window->objectName()));
        return kUsage;
    }
    if (!control->isVisible() || !control->isEnabled())
        return Refuse(step, QStringLiteral("hidden or disabled"));
    bool isNumber = false;
    const int n = value.toInt(&isNumber);

    if (verb == QLatin1String("click")) {
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        return kRan;
    }
    if (verb == QLatin1String("type")) {
        control->setFocus(Qt::MouseFocusReason);
        for (const QChar ch : value) {
            const Qt::Key key =
                ch.isLetterOrNumber() && ch.unicode() < 0x80 ? Qt::Key(ch.toUpper().unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, control, key, QString(ch), Qt::NoModifier);
        }
        return kRan;
    }
    if (verb == QLatin1String("key")) {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        if (!ParseKey(value, key, modifiers)) {
            DvTool::Err(QStringLiteral("master: unknown key: ") + value);
            return kUsage;
        }
        if (QApplication::focusWidget() != control)
            control->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(control, key, modifiers);
        return kRan;
    }
    if (verb == QLatin1String("tab")) {
        QTabBar* bar = qobject_cast<QTabBar*>(control);
        if (auto* pages = qobject_cast<QTabWidget*>(control))
            bar = pages->tabBar();
        if (!bar || !isNumber)
            return Refuse(step, QStringLiteral("not a tab control"));
        if (n < 1 || n > bar->count() || !bar->isTabEnabled(n - 1) || !bar->isTabVisible(n - 1))
            return Refuse(step, QStringLiteral("no such tab"));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(n - 1).center());
        return kRan;
    }
    if (verb == QLatin1String("choose")) {
        auto* combo = qobject_cast<QComboBox*>(control);
        if (!combo || !isNumber || n < 1 || n > combo->count())
            return Refuse(step, QStringLiteral("no such entry"));
        combo->setFocus(Qt::MouseFocusReason);
        combo->setCurrentIndex(n - 1);
        emit combo->activated(n - 1);
        return kRan;
    }
    auto* view = qobject_cast<QAbstractItemView*>(control);
    if (!view)
        return Refuse(step, QStringLiteral("not a list"));
    if (verb == QLatin1String("header")) {
        auto* tree = qobject_cast<QTreeView*>(view);
        QHeaderView* header = tree ? tree->header() : nullptr;
        if (!header || header->isHidden() || !isNumber || n < 1 || n > header->count())
            return Refuse(step, QStringLiteral("no such column header"));
        const int x = header->sectionViewportPosition(n - 1) + header->sectionSize(n - 1) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        return kRan;
    }
    if (!isNumber || n < 1 || n > view->model()->rowCount())
        return Refuse(step, QStringLiteral("no such row"));
    const QModelIndex index = view->model()->index(n - 1, 0);
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    if (verb == QLatin1String("row")) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        return kRan;
    }
    // dbl: the first click selects the row, the second comes as the double-click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    return kRan;
}

QString MasterUsage() {
    return QStringLiteral("usage: dvtool master NO FILE [--param N] [--text1 T] [--text2 T] [--text3 T] [--pic FILE] "
                          "[--csv FILE] [STEP...]");
}

}  // namespace

static DvCommandRegistrar masterCommand(
    "master",
    "NO FILE [--param N] [--text1 T] [--text2 T] [--text3 T] [--pic FILE] [--csv FILE] [STEP...]   (candidate-list "
    "editor driven step by step)",
    [](const QStringList& args) {
        if (args.size() < 2) {
            DvTool::Err(MasterUsage());
            return kUsage;
        }
        bool isNumber = false;
        const int number = args.at(0).toInt(&isNumber);
        if (!isNumber) {
            DvTool::Err(MasterUsage());
            return kUsage;
        }
        const QString file = args.at(1);
        int param = 0;
        QString texts[3];
        QString pic;
        QString csv;
        QStringList steps;
        for (int i = 2; i < args.size(); ++i) {
            const QString& a = args.at(i);
            if (a.startsWith(QLatin1String("--"))) {
                static const QStringList kOptions = {QStringLiteral("--param"), QStringLiteral("--text1"),
                                                     QStringLiteral("--text2"), QStringLiteral("--text3"),
                                                     QStringLiteral("--pic"),   QStringLiteral("--csv")};
                const int option = static_cast<int>(kOptions.indexOf(a));
                if (option < 0 || i + 1 >= args.size()) {
                    DvTool::Err(MasterUsage());
                    return kUsage;
                }
                const QString value = args.at(++i);
                if (option == 0)
                    param = value.toInt();
                else if (option <= 3)
                    texts[option - 1] = value;
                else if (option == 4)
                    pic = value;
                else
                    csv = value;
                continue;
            }
            if (!kVerbs.contains(Verb(a)) || ((Verb(a) == QLatin1String("close") || Verb(a) == QLatin1String("show")) &&
                                              a.contains(QLatin1Char('=')))) {
                DvTool::Err(QStringLiteral("master: unknown step: ") + a);
                return kUsage;
            }
            steps << a;
        }

        DvMSTED2::RegisterLibrary();
        std::unique_ptr<IMasterEditor> made(
            ComponentFactory::CreateAs<IMasterEditor>(QStringLiteral("DvMasterEditor2.MasterEditor")));
        auto* editor = dynamic_cast<DvMSTED2::MasterEditor*>(made.get());
        if (!editor) {
            DvTool::Err(QStringLiteral("master: the editor cannot be created"));
            return kRefused;
        }
        editor->SetPortal(false);

        StepRunner runner(steps);
        // The import window's first file dialog takes --csv; dialogs with no queued answer are cancelled.
        if (!csv.isEmpty())
            runner.files.push_back(csv);
        MsgBox::SetAnswerer([&runner](const MsgBox::Request& request) {
            DvTool::Out(QStringLiteral("msgbox\t%1\t%2\t%3")
                            .arg(request.Buttons)
                            .arg(DvTool::Escape(request.Title), DvTool::Escape(request.Prompt)));
            if (runner.answers.empty())
                return MsgBox::DefaultAnswer(request.Buttons);
            const int answer = runner.answers.front();
            runner.answers.pop_front();
            return answer;
        });
        FileDialogs::SetAnswerer([&runner](const FileDialogs::Request&, bool) {
            if (runner.files.empty())
                return QStringList();
            const QString answer = runner.files.front();
            runner.files.pop_front();
            return answer == QLatin1String("cancel") ? QStringList() : QStringList{answer};
        });
        struct Reset {
            ~Reset() {
                MsgBox::ClearAnswerer();
                FileDialogs::ClearAnswerer();
            }
        } reset;

        bool opened = true;
        if (number == 4)
            opened = editor->OpenFolder(file);
        else if (number == 3)
            editor->SetTaikeiFile(file);
        else
            opened = editor->OpenKojiInfo(file);
        if (opened && !pic.isEmpty())
            opened = editor->OpenPicInfo(pic);
        if (!opened) {
            DvTool::Out(QStringLiteral("open\t0"));
            return kRefused;
        }

        QWidget owner;
        owner.setObjectName(QStringLiteral("owner"));
        owner.resize(800, 600);
        owner.show();
        runner.Schedule();
        const qint32 result = editor->ShowMasterEx(&owner, number, param, texts[0], texts[1], texts[2]);
        runner.RunRest();
        QCoreApplication::processEvents();
        editor->CloseKojiInfo();
        editor->ClosePicInfo();
        editor->CloseFolder();
        DvTool::Out(QStringLiteral("result\t%1").arg(result));
        return runner.ExitCode();
    });
