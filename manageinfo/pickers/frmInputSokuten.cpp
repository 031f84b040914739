#include "manageinfo/pickers/frmInputSokuten.h"

#include "manageinfo/editorkit/EditorKit.h"
#include "platform/ui/AutoAdvance.h"
#include "platform/ui/EntryFilter.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace DvMNINF2 {

namespace {

int Limit(const QLineEdit* box) { return box->maxLength() >= 32767 ? 0 : box->maxLength(); }

void SetLimit(QLineEdit* box, int length) {
    if (length < 0)
        return;
    box->setMaxLength(length == 0 ? 32767 : length);
}

}  // namespace

frmInputSokuten::frmInputSokuten(QWidget* owner) : PopupEditor(owner) {
    setObjectName(QStringLiteral("frmInputSokuten"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 3, 3, 3);
    txtPalam1 = new QLineEdit(this);
    txtPalam1->setObjectName(QStringLiteral("txtPalam1"));
    txtPalam2 = new QLineEdit(this);
    txtPalam2->setObjectName(QStringLiteral("txtPalam2"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    row->addWidget(txtPalam1);
    row->addWidget(new QLabel(QStringLiteral("＋"), this));
    row->addWidget(txtPalam2);
    row->addWidget(cmdOK);
    row->addWidget(cmdCancel);
    SetLimit(txtPalam1, 4);
    SetLimit(txtPalam2, 3);
    for (QLineEdit* box : {txtPalam1, txtPalam2}) {
        EntryFilter::Attach(box, EntryFilter::SignedInteger);
        box->installEventFilter(this);
        // Decimals typed after whole metres stay in their box, never in the next one.
        AutoAdvance::KeepDecimalsIn(box);
    }
    // The value is shown "0012 + 345": a "+" typed moves on to the second box.
    AutoAdvance::MoveOnAt(txtPalam1, txtPalam2, QStringLiteral("+"));
    cmdOK->installEventFilter(this);
    connect(txtPalam1, &QLineEdit::textEdited, this, [this] { OnEdited(txtPalam1, txtPalam2); });
    connect(txtPalam2, &QLineEdit::textEdited, this, [this] { OnEdited(txtPalam2, cmdOK); });
    connect(cmdOK, &QPushButton::clicked, this, &frmInputSokuten::PressOK);
    connect(cmdCancel, &QPushButton::clicked, this, &frmInputSokuten::ClosePopup);
    connect(this, &PopupEditor::Hide, this, [this] {
        // Esc, deactivation and focus loss hide through the frame: the popup goes as after Cancel.
        m_opened = false;
        if (!m_closing)
            deleteLater();
    });
    resize(293, 35);
}

QString frmInputSokuten::Palam1() const { return txtPalam1->text(); }
void frmInputSokuten::SetPalam1(const QString& text) { txtPalam1->setText(text); }
QString frmInputSokuten::Palam2() const { return txtPalam2->text(); }
void frmInputSokuten::SetPalam2(const QString& text) { txtPalam2->setText(text); }
int frmInputSokuten::Palam1Len() const { return Limit(txtPalam1); }
void frmInputSokuten::SetPalam1Len(int length) { SetLimit(txtPalam1, length); }
int frmInputSokuten::Palam2Len() const { return Limit(txtPalam2); }
void frmInputSokuten::SetPalam2Len(int length) { SetLimit(txtPalam2, length); }

void frmInputSokuten::FormatBox(QLineEdit* box) {
    const int n = Limit(box);
    if (!box->text().isEmpty() && n > 0)
        box->setText(EditorKit::FormatSignedPart(box->text(), n));
}

void frmInputSokuten::PressOK() {
    const int n1 = Limit(txtPalam1), n2 = Limit(txtPalam2);
    const QString p1 = n1 > 0 ? EditorKit::FormatSignedPart(txtPalam1->text(), n1) : QString();
    const QString p2 = n2 > 0 ? EditorKit::FormatSignedPart(txtPalam2->text(), n2) : QString();
    emit Click(m_infoNo, p1, p2);
    ClosePopup();
}

void frmInputSokuten::ClosePopup() {
    if (m_closing)
        return;
    m_closing = true;
    HidePopup();
    m_opened = false;
    deleteLater();
}

void frmInputSokuten::OnEdited(QLineEdit* box, QWidget* next) {
    if (!isVisible() || focusWidget() != box)
        return;
    const int n = Limit(box);
    if (n <= 0)
        return;
    const int kept = int(box->text().size() - box->selectedText().size());
    if (kept >= n && box->cursorPosition() >= n)
        AutoAdvance::MoveTo(next, box == txtPalam1 ? QStringLiteral("+") : QString());
}

void frmInputSokuten::StepBack(QLineEdit* to) {
    to->setFocus(Qt::BacktabFocusReason);
    if (!to->text().isEmpty())
        to->setText(to->text().left(to->text().size() - 1));
    QCoreApplication::processEvents();
    to->deselect();
    to->setCursorPosition(int(to->text().size()));
}

bool frmInputSokuten::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Backspace) {
            if (watched == txtPalam2 && txtPalam2->text().isEmpty()) {
                StepBack(txtPalam1);
                return true;
            }
            if (watched == cmdOK) {
                StepBack(txtPalam2);
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusIn && (watched == txtPalam1 || watched == txtPalam2)) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (box == txtPalam1 && m_keepCaret) {
            m_keepCaret = false;
        } else {
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    } else if (event->type() == QEvent::FocusOut && (watched == txtPalam1 || watched == txtPalam2)) {
        FormatBox(static_cast<QLineEdit*>(watched));
    }
    return PopupEditor::eventFilter(watched, event);
}

void frmInputSokuten::showEvent(QShowEvent* event) {
    PopupEditor::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    // The key that opened the popup lands in the first box once, replacing its text as a key typed into
    // a box that selected its text on entry.
    if (!m_openingKey.isEmpty()) {
        txtPalam1->setText(m_openingKey);
        txtPalam1->setCursorPosition(int(txtPalam1->text().size()));
        m_openingKey.clear();
        m_keepCaret = true;
    }
    txtPalam1->setFocus(Qt::PopupFocusReason);
    OnEdited(txtPalam1, txtPalam2);
}

void frmInputSokuten::paintEvent(QPaintEvent* event) {
    PopupEditor::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace DvMNINF2
