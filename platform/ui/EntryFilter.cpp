#include "platform/ui/EntryFilter.h"

#include "platform/base/Cp932.h"
#include "platform/base/JpChars.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

bool KindAccepts(EntryFilter::Kind kind, const QString& text) {
    if (kind == EntryFilter::AnyText)
        return true;
    const bool minusAllowed = kind == EntryFilter::SignedInteger || kind == EntryFilter::SignedDecimal;
    const bool pointAllowed = kind == EntryFilter::Decimal || kind == EntryFilter::SignedDecimal;
    int minus = 0;
    int point = 0;
    for (QChar c : text) {
        if (c.isDigit() && c.unicode() < 128)
            continue;
        if (c == u'-' && minusAllowed && ++minus == 1)
            continue;
        if (c == u'.' && pointAllowed && ++point == 1)
            continue;
        return false;
    }
    return true;
}

}  // namespace

QLineEdit* EntryFilter::LineEditOf(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line;
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->lineEdit();
    return nullptr;
}

EntryFilter* EntryFilter::Of(QWidget* box) {
    QLineEdit* line = LineEditOf(box);
    if (!line)
        return nullptr;
    if (auto* existing = qobject_cast<const EntryFilter*>(line->validator()))
        return const_cast<EntryFilter*>(existing);
    auto* filter = new EntryFilter(line);
    line->setValidator(filter);
    return filter;
}

bool EntryFilter::Attach(QWidget* box, Kind kind) {
    EntryFilter* filter = Of(box);
    if (!filter)
        return false;
    filter->SetKind(kind);
    return true;
}

bool EntryFilter::LimitBytes(QWidget* box, int bytes) {
    EntryFilter* filter = Of(box);
    if (!filter)
        return false;
    filter->SetByteLimit(bytes);
    return true;
}

bool EntryFilter::AttachKeyFilter(QWidget* box, KeyFilter filter) {
    EntryFilter* entry = Of(box);
    if (!entry)
        return false;
    if (!entry->keyFilter_)
        LineEditOf(box)->installEventFilter(entry);
    entry->keyFilter_ = std::move(filter);
    return true;
}

bool EntryFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !keyFilter_)
        return QValidator::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* line = qobject_cast<QLineEdit*>(watched);
    const QString text = key->text();
    if (!line || text.size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QValidator::eventFilter(watched, event);
    const int typed = text.at(0).unicode();
    int keyAscii = typed;
    QWidget* box = line;
    if (auto* combo = qobject_cast<QComboBox*>(line->parentWidget()); combo && combo->lineEdit() == line)
        box = combo;
    keyFilter_(box, keyAscii);
    if (keyAscii == typed)
        return false;
    if (keyAscii > 0 && keyAscii < 0x10000 && QChar(static_cast<char16_t>(keyAscii)).isPrint())
        line->insert(QString(QChar(static_cast<char16_t>(keyAscii))));
    return true;
}

QValidator::State EntryFilter::validate(QString& input, int& pos) const {
    Q_UNUSED(pos);
    if (kind_ != AnyText) {
        // Narrowing keeps the length, so the caret stays where it was.
        for (qsizetype i = 0; i < input.size(); ++i) {
            const char32_t narrow = JpChars::NarrowAscii(input.at(i).unicode());
            if (narrow < 0x10000)
                input[i] = QChar(static_cast<char16_t>(narrow));
        }
        if (!KindAccepts(kind_, input)) {
            // Beep for the user's entry only, not for a text set by code.
            auto* line = qobject_cast<QWidget*>(parent());
            if (line && line->hasFocus())
                QApplication::beep();
            return Invalid;
        }
    }
    if (byteLimit_ > 0 && Cp932::ByteLength(input) > byteLimit_)
        return Invalid;
    return Acceptable;
}
