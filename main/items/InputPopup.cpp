#include "main/items/InputPopup.h"

#include "common/basStandardCtrl.h"
#include "common/mdlStringConv.h"
#include "platform/base/JpChars.h"
#include "platform/base/basScreen.h"
#include "platform/ui/AutoAdvance.h"
#include "platform/ui/VbKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace DvD20 {

namespace {
double tpp(bool horizontal) {
    const float t = horizontal ? basScreen::TwipsPerPixelX() : basScreen::TwipsPerPixelY();
    return t > 0 ? double(t) : 15.0;
}
}  // namespace

int InputPopup::Pixels(int twips, bool horizontal) { return int(std::lround(twips / tpp(horizontal))); }
int InputPopup::Twips(int pixels, bool horizontal) { return int(std::lround(pixels * tpp(horizontal))); }

InputPopup::InputPopup(QWidget* owner) : PopupEditor(owner) {
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdOK->setDefault(true);
    cmdOK->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, &InputPopup::PressOK);
    connect(cmdCancel, &QPushButton::clicked, this, &InputPopup::ClosePopup);
    VbKeys::InstallKeyTracker();
}

void InputPopup::SetLength(QLineEdit* box, int length) {
    if (box)
        box->setMaxLength(length > 0 ? length : 32767);
}

int InputPopup::Length(const QLineEdit* box) {
    if (!box)
        return 0;
    return box->maxLength() >= 32767 ? 0 : box->maxLength();
}

QLineEdit* InputPopup::AddBox(const QString& property, int leftTwips, int widthTwips, int maxLength) {
    auto* box = new QLineEdit(this);
    box->setGeometry(Pixels(leftTwips, true), Pixels(120, false), Pixels(widthTwips, true), Pixels(285, false));
    SetLength(box, maxLength);
    box->installEventFilter(this);
    const int index = static_cast<int>(m_boxes.size());
    connect(box, &QLineEdit::textEdited, this, [this, index] { OnEdited(index); });
    m_boxes << box;
    m_names << property;
    // Tab order: the boxes, then OK and Cancel.
    setTabOrder(box, cmdOK);
    if (index > 0)
        setTabOrder(m_boxes.at(index - 1), box);
    setTabOrder(cmdOK, cmdCancel);
    return box;
}

QLabel* InputPopup::AddLabel(const QString& text, int leftTwips, int topTwips) {
    auto* label = new QLabel(text, this);
    label->adjustSize();
    label->move(Pixels(leftTwips, true), Pixels(topTwips, false));
    return label;
}

void InputPopup::PlaceButtons(int okLeft, int cancelLeft) {
    cmdOK->setGeometry(Pixels(okLeft, true), Pixels(105, false), Pixels(975, true), Pixels(315, false));
    cmdCancel->setGeometry(Pixels(cancelLeft, true), Pixels(105, false), Pixels(975, true), Pixels(315, false));
}

void InputPopup::SetSizeTwips(int width, int height) { setFixedSize(Pixels(width, true), Pixels(height, false)); }

QString InputPopup::Conv(const QString& text, int charClass, int maxLength) {
    return mdlStringConv::ConvertString(text, charClass, maxLength, 0, false);
}

int InputPopup::BoxOf(const QString& property) const { return static_cast<int>(m_names.indexOf(property)); }

void InputPopup::SetInput(const QString& name, const QString& value) {
    const int box = BoxOf(name);
    if (box >= 0) {
        Box(box)->setText(value);
        return;
    }
    if (name.endsWith(QLatin1String("Len"))) {
        const int target = BoxOf(name.left(name.size() - 3));
        const int length = value.toInt();
        if (target >= 0 && length >= 0)
            SetLength(Box(target), length);
    }
}

QString InputPopup::Input(const QString& name) const {
    const int box = BoxOf(name);
    if (box >= 0)
        return Box(box)->text();
    if (name.endsWith(QLatin1String("Len"))) {
        const int target = BoxOf(name.left(name.size() - 3));
        if (target >= 0)
            return QString::number(Length(Box(target)));
    }
    return QString();
}

void InputPopup::FilterKey(int, int& keyAscii) { basStandardCtrl::FilterDigitKey(nullptr, keyAscii); }
bool InputPopup::SpecialKey(int, int) { return false; }
bool InputPopup::AdvanceEarly(int) const { return false; }
QString InputPopup::Separator(int) const { return QString(); }
void InputPopup::LeaveBox(int) {}

void InputPopup::StepBack(int toBox) {
    QLineEdit* box = Box(toBox);
    if (!box)
        return;
    box->setFocus();
    box->setText(box->text().left(box->text().size() - 1));
    QCoreApplication::processEvents();
    box->setCursorPosition(static_cast<int>(box->text().size()));
}

void InputPopup::PasteInto(int index, const QString& text) {
    QLineEdit* box = Box(index);
    if (!box)
        return;
    box->selectAll();
    for (QChar c : text) {
        int code = c.unicode();
        FilterKey(index, code);
        if (code == 0)
            continue;
        box->insert(QString(QChar(code)));
    }
    LeaveBox(index);
}

void InputPopup::PressOK() {
    const QStringList parts = BuildParts();
    emit Click(parts);
    ClosePopup();
}

void InputPopup::ClosePopup() {
    m_activated = false;
    HidePopup();
}

void InputPopup::OnEdited(int index) {
    QLineEdit* box = Box(index);
    if (!box || !isVisible() || QApplication::focusWidget() != box)
        return;
    const int limit = Length(box);
    const int outside = static_cast<int>(box->text().size() - box->selectedText().size());
    const bool full = limit > 0 && outside >= limit && box->cursorPosition() >= limit;
    if (!full && !AdvanceEarly(index))
        return;
    if (QLineEdit* next = Box(index + 1))
        AutoAdvance::MoveTo(next, Separator(index));
    else
        AutoAdvance::MoveTo(cmdOK, Separator(index));
}

bool InputPopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmdOK && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
        StepBack(BoxCount() - 1);
        return true;
    }
    const int index = static_cast<int>(m_boxes.indexOf(qobject_cast<QLineEdit*>(watched)));
    if (index < 0)
        return PopupEditor::eventFilter(watched, event);
    QLineEdit* box = m_boxes.at(index);
    switch (event->type()) {
    case QEvent::FocusIn: QTimer::singleShot(0, box, [box] { basStandardCtrl::SelectAllText(box); }); break;
    case QEvent::FocusOut: LeaveBox(index); break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (SpecialKey(index, key->key()))
            return true;
        const QString typed = key->text();
        if (key->key() == Qt::Key_Backspace) {
            int code = 8;
            FilterKey(index, code);
            return code == 0;
        }
        if (typed.isEmpty() || !typed.at(0).isPrint())
            break;
        const char32_t narrow = JpChars::NarrowAscii(typed.at(0).unicode());
        if (narrow < 0x10000 && Separator(index).contains(QChar(static_cast<char16_t>(narrow)))) {
            if (QLineEdit* next = Box(index + 1))
                next->setFocus(Qt::TabFocusReason);  // its text selected at once, as after a Tab
            return true;
        }
        int code = typed.at(0).unicode();
        FilterKey(index, code);
        if (code == 0)
            return true;  // the filter beeped
        if (code != typed.at(0).unicode()) {
            box->insert(QString(QChar(code)));
            OnEdited(index);
            return true;
        }
        break;
    }
    default: break;
    }
    return PopupEditor::eventFilter(watched, event);
}

void InputPopup::showEvent(QShowEvent* event) {
    PopupEditor::showEvent(event);
    m_activated = false;
}

void InputPopup::changeEvent(QEvent* event) {
    PopupEditor::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isVisible() && isActiveWindow() && !m_activated)
        FirstActivation();
}

void InputPopup::FirstActivation() {
    m_activated = true;
    QLineEdit* first = Box(0);
    if (!first)
        return;
    first->setFocus();
    // A digit still held down when the editor opens lands in the first box.
    for (int digit = 0; digit <= 9; ++digit) {
        if (VbKeys::IsKeyHeld(0x30 + digit) || VbKeys::IsKeyHeld(0x60 + digit)) {
            VbKeys::PostKeyPress(first, 0x30 + digit);
            break;
        }
    }
}

void InputPopup::paintEvent(QPaintEvent* event) {
    PopupEditor::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace DvD20
