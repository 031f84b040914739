#include "manageinfo/editorkit/EditorFrame.h"

#include "common/StringTable.h"
#include "common/basMoveForm.h"
#include "common/basOptimizeForm.h"
#include "common/basShell.h"
#include "manageinfo/state/mdlStringConv.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/JetText.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TabPages.h"
#include "platform/ui/TabRowFit.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace DvMNINF2 {

EditorFrame::EditorFrame(QWidget* owner, const QString& formName, long helpBase)
    : ManagementEditor(owner), m_formName(formName), m_helpBase(helpBase) {
    setObjectName(formName);
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setSingleShot(true);
    Timer->setInterval(10);
    connect(Timer, &QTimer::timeout, this, &EditorFrame::RunOkStep);
    tmrShowStrConvMessage = new QTimer(this);
    tmrShowStrConvMessage->setObjectName(QStringLiteral("tmrShowStrConvMessage"));
    tmrShowStrConvMessage->setSingleShot(true);
    tmrShowStrConvMessage->setInterval(100);
    connect(tmrShowStrConvMessage, &QTimer::timeout, this, &EditorFrame::OnNoticeTick);
}

QColor EditorFrame::RequiredColor() { return QColor(0x80, 0, 0); }

void EditorFrame::BuildFrame(const QString& caption, const QStringList& pageCaptions, const QString& tecrisCaption) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    tabMain = new TabPages(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    tabMain->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
    for (const QString& page : pageCaptions) {
        auto* widget = new QWidget;
        tabMain->AddPage(widget, page);
    }
    outer->addWidget(tabMain, 1);
    lblContexts = new QLabel(this);
    lblContexts->setObjectName(QStringLiteral("lblContexts"));
    lblContexts->setWordWrap(true);
    lblContexts->setTextFormat(Qt::PlainText);
    lblContexts->setFrameShape(QFrame::StyledPanel);
    lblContexts->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblContexts->setFixedHeight(47);
    outer->addWidget(lblContexts);

    auto* row = new QHBoxLayout;
    auto* square = new QLabel(this);
    square->setFixedSize(10, 10);
    square->setAutoFillBackground(true);
    QPalette squarePalette = square->palette();
    squarePalette.setColor(QPalette::Window, RequiredColor());
    square->setPalette(squarePalette);
    row->addWidget(square);
    row->addWidget(new QLabel(QStringLiteral("は提出時の必須記入項目です"), this));
    row->addStretch(1);
    cmdReadFileT = new QPushButton(tecrisCaption, this);
    cmdReadFileT->setObjectName(QStringLiteral("cmdReadFileT"));
    cmdReadFileC = new QPushButton(QStringLiteral("&CORINS..."), this);
    cmdReadFileC->setObjectName(QStringLiteral("cmdReadFileC"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* button : {cmdReadFileT, cmdReadFileC, cmdOK, cmdCancel}) {
        button->setAutoDefault(false);
        button->setMaximumWidth(72);
        row->addWidget(button);
    }
    outer->addLayout(row);
    WatchButton(cmdReadFileT, true);
    WatchButton(cmdReadFileC, true);
    WatchButton(cmdOK, true);
    connect(cmdOK, &QPushButton::clicked, this, &EditorFrame::OnOkClick);
    connect(cmdCancel, &QPushButton::clicked, this, &EditorFrame::Cancel);

    resize(512, 389);
    setFixedSize(512, 389);
    basMoveForm::CenterForm(this, 2, 3);
    lblContexts->clear();
}

QWidget* EditorFrame::PageWidget(int number) const { return tabMain->Page(number); }

void EditorFrame::showEvent(QShowEvent* event) {
    // The designed size cut labels and the last tab at Japanese fonts: the window takes what its
    // layout needs and the tab row's whole width.
    QSize needed = size().expandedTo(minimumSizeHint());
    needed.rwidth() = std::max(needed.width(), width() + TabRowFit::Lacking(tabMain));
    if (needed != size())
        setFixedSize(needed);
    ManagementEditor::showEvent(event);
}

int EditorFrame::SelectedPage() const { return tabMain->SelectedPage(); }

int EditorFrame::PageOf(const QWidget* control) const {
    for (int n = 1; control && n <= tabMain->PageCount(); ++n)
        if (tabMain->Page(n)->isAncestorOf(control))
            return n;
    return 0;
}

void EditorFrame::AddFocusItem(std::initializer_list<int> itemIds, int page, QWidget* control) {
    for (int id : itemIds)
        m_focusItems.insert(id, {page, control});
}

QWidget* EditorFrame::FocusControl(int itemId) const {
    const auto it = m_focusItems.constFind(itemId);
    return it == m_focusItems.constEnd() ? nullptr : it->second.data();
}

void EditorFrame::SetFocusPos(qint32& itemId) {
    const auto it = m_focusItems.constFind(itemId);
    if (it == m_focusItems.constEnd() || !it->second)
        return;
    const int page = it->first;
    if (page < 1 || page > tabMain->PageCount())
        return;
    tabMain->SetSelectedPage(page);
    m_pendingFocus = it->second;
}

bool EditorFrame::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && m_pendingFocus) {
        QWidget* control = m_pendingFocus;
        m_pendingFocus = nullptr;
        if (control->isEnabled() && control->isVisible()) {
            control->setFocus(Qt::OtherFocusReason);
            m_focusedItem = control;
        }
    }
    return ManagementEditor::event(event);
}

QString EditorFrame::HelpText() const { return lblContexts->text(); }

void EditorFrame::ShowItemHelp(int n) {
    lblContexts->setText(StringTable::Text(QStringLiteral("DvMNINF2"), m_helpBase + n));
}

void EditorFrame::ClearItemHelp() { lblContexts->clear(); }

void EditorFrame::WatchInput(QWidget* input, int help, std::function<void()> leave, bool selectAll) {
    m_inputs.insert(input, {help, selectAll, std::move(leave)});
    if (auto* grid = qobject_cast<FlexGrid*>(input)) {
        // A grid's cell editor takes the focus inside it: the grid's own focus signals count.
        connect(grid, &FlexGrid::GotFocus, this, [this, grid] {
            ShowItemHelp(m_inputs.value(grid).help);
            EditorWidgets::UpdateGridSelectionColors(grid);
        });
        connect(grid, &FlexGrid::LostFocus, this, [this, grid] {
            if (QApplication::activeWindow() == this || !QApplication::activeWindow())
                RunLeave(grid);
            EditorWidgets::UpdateGridSelectionColors(grid);
        });
        return;
    }
    input->installEventFilter(this);
}

void EditorFrame::WatchButton(QAbstractButton* button, bool showsNotice) {
    (void)showsNotice;
    button->installEventFilter(this);
}

bool EditorFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (qobject_cast<QAbstractButton*>(watched) && watched != cmdCancel) {
            m_noticePending = tmrShowStrConvMessage->isActive();
            tmrShowStrConvMessage->stop();
        }
        const auto it = m_inputs.constFind(watched);
        if (it != m_inputs.constEnd()) {
            ShowItemHelp(it->help);
            if (it->selectAll) {
                QLineEdit* line = qobject_cast<QLineEdit*>(watched);
                if (auto* combo = qobject_cast<QComboBox*>(watched))
                    line = combo->lineEdit();
                if (line)
                    QTimer::singleShot(0, line, [line] {
                        if (line->hasFocus() || (line->parentWidget() && line->parentWidget()->hasFocus()))
                            line->selectAll();
                    });
            }
        }
    } else if (event->type() == QEvent::FocusOut && m_inputs.contains(watched)) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Neither a deactivation of the window nor a pop-up menu leaves an input.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            RunLeave(watched);
    }
    return ManagementEditor::eventFilter(watched, event);
}

void EditorFrame::RunLeave(QObject* input) {
    const auto it = m_inputs.constFind(input);
    if (it == m_inputs.constEnd())
        return;
    if (it->leave)
        it->leave();
    ClearItemHelp();
}

void EditorFrame::LeaveFocusedInput() {
    for (QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget()) {
        if (auto* grid = qobject_cast<FlexGrid*>(w); grid && grid->IsEditing())
            grid->CommitEdit();
        if (m_inputs.contains(w)) {
            RunLeave(w);
            return;
        }
    }
}

QString EditorFrame::ConvertInput(const QString& text, int itemId) {
    bool changed = false;
    const QString converted = ConvertItem(text, itemId, &changed);
    if (changed)
        ArmNotice(mdlStringConv::GetLastDescription());
    return converted;
}

void EditorFrame::ArmNotice(const QString& description) {
    if (description.isEmpty())
        return;
    m_noticeDescription = description;
    tmrShowStrConvMessage->start();
}

void EditorFrame::OnNoticeTick() {
    tmrShowStrConvMessage->stop();
    mdlStringConv::ShowConvertNotice(m_noticeDescription);
}

void EditorFrame::ShowPendingNotice() {
    if (tmrShowStrConvMessage->isActive()) {
        m_noticePending = true;
        tmrShowStrConvMessage->stop();
    }
    if (!m_noticePending)
        return;
    m_noticePending = false;
    mdlStringConv::ShowConvertNotice(m_noticeDescription);
}

void EditorFrame::OnOkClick() {
    ShowPendingNotice();
    if (cmdOK->isEnabled())
        Timer->start();
}

void EditorFrame::RunOkStep() {
    Timer->stop();
    LeaveFocusedInput();
    QCoreApplication::processEvents();
    const QString warning = CheckCoordinateRanges();
    if (!warning.isEmpty() &&
        MsgBox::Show(warning, MsgBox::vbOKCancel | MsgBox::vbExclamation, windowTitle()) != MsgBox::vbOK)
        return;
    if (!SaveData()) {
        MsgBox::Show(SaveFailedMessage(), MsgBox::vbExclamation, windowTitle());
        return;
    }
    AppendHistoryEntries();
    m_edit = true;
    done(QDialog::Accepted);
}

void EditorFrame::Cancel() {
    m_edit = false;
    done(QDialog::Rejected);
}

void EditorFrame::reject() { Cancel(); }

void EditorFrame::closeEvent(QCloseEvent* event) {
    if (event->spontaneous()) {
        event->ignore();
        Cancel();
        return;
    }
    ManagementEditor::closeEvent(event);
}

void EditorFrame::SetReadOnly(bool on) {
    m_readOnly = on;
    ApplyDisplayOnly(on);
}

void EditorFrame::SetIsPortal(bool on) {
    m_portal = on;
    ApplyDisplayOnly(on);
}

QLabel* EditorFrame::RequiredLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, this);
    label->setStyleSheet(QStringLiteral("color: %1").arg(RequiredColor().name()));
    label->setBuddy(buddy);
    return label;
}

QLabel* EditorFrame::MailLink(const QString& text, QLineEdit* mailBox) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("lblOrder4"));
    label->setCursor(Qt::PointingHandCursor);
    label->setBuddy(mailBox);
    struct Click : QObject {
        QLineEdit* box;
        Click(QObject* parent, QLineEdit* b) : QObject(parent), box(b) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonRelease && !box->text().isEmpty())
                basShell::SendMail(box->text(), box->window(), false);
            return false;
        }
    };
    label->installEventFilter(new Click(label, mailBox));
    return label;
}

namespace EditorWidgets {

void SetupTextGrid(FlexGrid* grid, int cols, int rows) {
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->SetCols(cols);
    grid->SetRows(rows);
    grid->SetEditable(FlexGrid::flexEDKbdMouse);
    grid->SetExtendLastCol(true);
    for (int c = 0; c < cols; ++c)
        grid->SetColAlignment(c, FlexGrid::flexAlignLeftCenter);
    UpdateGridSelectionColors(grid);
}

void UpdateGridSelectionColors(FlexGrid* grid) {
    const QPalette& p = grid->palette();
    const bool focused = grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget());
    grid->SetBackColorSel(focused ? p.color(QPalette::Highlight) : p.color(QPalette::Button));
    grid->SetForeColorSel(focused ? p.color(QPalette::HighlightedText) : p.color(QPalette::ButtonText));
}

int FindComboItem(const QComboBox* combo) {
    const QString text = combo->currentText().trimmed();
    for (int i = 0; i < combo->count(); ++i)
        if (JetText::Compare(combo->itemText(i), text) == 0)
            return i + 1;
    return 0;
}

void LoadCandidateList(dao::Database db, const QString& table, QComboBox* combo) {
    const QString kept = combo->currentText();
    combo->clear();
    if (db) {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY viewno;"), {}, dao::dbOpenSnapshot);
        for (; rs && !rs.Eof(); rs.MoveNext())
            combo->addItem(rs.Value(QStringLiteral("Name")).toString());
        if (rs)
            rs.Close();
    }
    if (!kept.isEmpty())
        combo->setCurrentText(kept);
    else if (combo->isEditable())
        combo->setCurrentIndex(-1);
}

void SetDisplayOnly(QWidget* control, bool on, bool keepEnabled, bool keepWindowColour) {
    if (on && !keepEnabled)
        control->setEnabled(false);
    if (auto* grid = qobject_cast<FlexGrid*>(control)) {
        const QPalette& p = QApplication::palette();
        grid->SetBackColor(on ? p.color(QPalette::Button) : p.color(QPalette::Base));
        grid->SetForeColor(on ? p.color(QPalette::Dark) : p.color(QPalette::Text));
        return;
    }
    if (on) {
        QString tip;
        if (auto* line = qobject_cast<QLineEdit*>(control))
            tip = line->text();
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            tip = combo->currentText();
        else if (auto* date = qobject_cast<DatePicker*>(control))
            tip = date->Value().toString(QStringLiteral("yyyy/MM/dd"));
        else if (auto* box = qobject_cast<QPlainTextEdit*>(control))
            tip = box->toPlainText();
        control->setToolTip(tip);
    }
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
        qobject_cast<QPlainTextEdit*>(control)) {
        QPalette p = control->palette();
        const QPalette& app = QApplication::palette();
        p.setColor(QPalette::Base, on && !keepWindowColour ? app.color(QPalette::Button) : app.color(QPalette::Base));
        control->setPalette(p);
    }
}

QString MultiLineText(const QPlainTextEdit* box) {
    return box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void SetMultiLineText(QPlainTextEdit* box, const QString& text) {
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box->setPlainText(plain);
}

void StepBackOnBackspace(QLineEdit* previous) {
    if (!previous->hasFocus())
        previous->setFocus(Qt::BacktabFocusReason);
    if (!previous->text().isEmpty())
        previous->setText(previous->text().left(previous->text().size() - 1));
    QCoreApplication::processEvents();
    previous->deselect();
    previous->setCursorPosition(int(previous->text().size()));
}

}  // namespace EditorWidgets

}  // namespace DvMNINF2
