#include "platform/ui/DatePicker.h"

#include "platform/base/JpChars.h"
#include "platform/base/MsgBox.h"
#include "platform/base/TypedDate.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

DatePicker::DatePicker(QWidget* parent) : QDateEdit(QDate::currentDate(), parent) {
    setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    setCalendarPopup(true);
}

QDate DatePicker::ParseStored(const QString& stored) {
    if (stored.size() != 8)
        return QDate();
    for (const QChar ch : stored)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return QDate();
    return QDate::fromString(stored, QStringLiteral("yyyyMMdd"));
}

void DatePicker::SetStoredValue(const QString& stored) {
    const QDate value = ParseStored(stored);
    setDate(value.isValid() ? value : QDate::currentDate());
}

void DatePicker::Refuse(const QString& typed) {
    const QDate kept = typedOver_.isValid() ? typedOver_ : date();
    typedOver_ = QDate();
    partTyped_.clear();
    movedOn_ = false;
    // The text is written anew even when the value stays: an unfinished part is shown no longer.
    setDate(kept);
    lineEdit()->setText(textFromDateTime(QDateTime(kept, time())));
    MsgBox::Show(TypedDate::RefusedMessage(typed, kept), MsgBox::vbExclamation, window()->windowTitle(), this);
}

void DatePicker::MoveOnFromPart() {
    // The spin box would put back a part left unfinished ("2026/0") silently when the caret leaves it.
    if (!ShowsDate()) {
        Refuse(lineEdit()->text());
        return;
    }
    partTyped_.clear();
    const int next = currentSectionIndex() + 1;
    if (next < sectionCount()) {
        setCurrentSectionIndex(next);
        setSelectedSection(currentSection());
    }
}

bool DatePicker::ShowsDate() const {
    const QDate shown = TypedDate::Read(lineEdit()->text());
    return shown.isValid() && shown >= minimumDate() && shown <= maximumDate();
}

namespace {
// Keys with which the spin box leaves a part or the field, putting back a part left unfinished.
bool LeavesPart(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter: return true;
    default: return false;
    }
}
}  // namespace

void DatePicker::keyPressEvent(QKeyEvent* event) {
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    const QString text = event->text();
    // Full-width digits and separators are typed as their half-width forms.
    const char32_t typed = text.size() == 1 ? JpChars::NarrowAscii(text.at(0).unicode()) : 0;
    const bool separator = plain && typed && TypedDate::IsSeparator(QChar(static_cast<char16_t>(typed)));
    const bool digit = plain && typed >= U'0' && typed <= U'9';
    const bool afterMove = std::exchange(movedOn_, false);
    if ((digit || separator) && !typedOver_.isValid())
        typedOver_ = date();
    if (separator) {
        // A separator right after a part moved on by itself was that move; else it ends the part.
        if (!afterMove)
            MoveOnFromPart();
        event->accept();
        return;
    }
    if (!digit) {
        if (LeavesPart(event->key()) && !ShowsDate()) {
            // Not passed on (to the next part, or Enter to the dialog's default button): mended first.
            Refuse(lineEdit()->text());
            event->accept();
            return;
        }
        partTyped_.clear();
        typedOver_ = QDate();
        QDateEdit::keyPressEvent(event);
        return;
    }
    // The first digit into a part replaces the whole part, and so does one after a full part; the spin
    // box alone would refuse a digit after a full year or insert it beside the old one.
    const Section section = currentSection();
    const int width = section == YearSection ? 4 : 2;
    if (partTyped_.isEmpty() || partTyped_.size() >= width) {
        partTyped_.clear();
        setSelectedSection(section);
    }
    const QString before = lineEdit()->text();
    const QString ascii(QChar(static_cast<char16_t>(typed)));
    QKeyEvent narrow(event->type(), Qt::Key_0 + int(typed - U'0'), event->modifiers(), ascii, event->isAutoRepeat());
    QDateEdit::keyPressEvent(&narrow);
    event->setAccepted(narrow.isAccepted());
    if (lineEdit()->text() == before) {
        // The spin box refused the digit: the date typed so far is none (a month 13, a 30 February).
        QStringList parts = before.split(QLatin1Char('/')).mid(0, currentSectionIndex());
        parts << partTyped_ + ascii;
        Refuse(parts.join(QLatin1Char('/')));
        return;
    }
    // A full part moves on by itself (and the last one starts afresh): the next digit starts a part.
    movedOn_ = currentSection() != section;
    partTyped_ = movedOn_ ? QString() : partTyped_ + ascii;
}

bool DatePicker::focusNextPrevChild(bool next) {
    // Tab goes to the next part, or out of the field, before a key handler sees it.
    if (!ShowsDate()) {
        Refuse(lineEdit()->text());
        return true;
    }
    partTyped_.clear();
    movedOn_ = false;
    return QDateEdit::focusNextPrevChild(next);
}

void DatePicker::focusInEvent(QFocusEvent* event) {
    partTyped_.clear();
    movedOn_ = false;
    typedOver_ = QDate();
    QDateEdit::focusInEvent(event);
}

void DatePicker::focusOutEvent(QFocusEvent* event) {
    // Leaving takes the text shown; one that is no date is refused (the spin box alone would put
    // back its last value silently). The calendar opening shows the date the field holds.
    const QString shown = lineEdit()->text();
    const bool refused = event->reason() != Qt::PopupFocusReason && !ShowsDate();
    QDateEdit::focusOutEvent(event);
    if (refused)
        Refuse(shown);
    partTyped_.clear();
    movedOn_ = false;
    typedOver_ = QDate();
}

void DatePicker::mousePressEvent(QMouseEvent* event) {
    partTyped_.clear();
    movedOn_ = false;
    typedOver_ = QDate();
    QDateEdit::mousePressEvent(event);
}
