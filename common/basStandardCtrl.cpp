#include "common/basStandardCtrl.h"

#include "platform/ui/EntryFilter.h"
#include "platform/base/JpChars.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace basStandardCtrl {

namespace {

constexpr int kBackspace = 8;

void Drop(int& keyAscii) {
    keyAscii = 0;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

int Narrow(int keyAscii) {
    return keyAscii > 0 ? static_cast<int>(JpChars::NarrowAscii(static_cast<char32_t>(keyAscii))) : keyAscii;
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// True when typing the mark keeps it single: the box holds none, or every one lies in the selection
// that the typed key replaces.
bool OnlyOne(QWidget* box, QChar mark) {
    QString text;
    int selStart = 0;
    int selLength = 0;
    if (QLineEdit* line = EntryFilter::LineEditOf(box)) {
        text = line->text();
        if (line->hasSelectedText()) {
            selStart = line->selectionStart();
            selLength = static_cast<int>(line->selectedText().size());
        }
    } else if (auto* edit = qobject_cast<QTextEdit*>(box)) {
        text = edit->toPlainText();
        selStart = edit->textCursor().selectionStart();
        selLength = edit->textCursor().selectionEnd() - selStart;
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
        text = plain->toPlainText();
        selStart = plain->textCursor().selectionStart();
        selLength = plain->textCursor().selectionEnd() - selStart;
    }
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == mark && (i < selStart || i >= selStart + selLength))
            return false;
    return true;
}

}  // namespace

void SelectAllText(QWidget* textBox) {
    if (QLineEdit* line = EntryFilter::LineEditOf(textBox))
        line->setSelection(0, static_cast<int>(line->text().size()));
    else if (auto* edit = qobject_cast<QTextEdit*>(textBox))
        edit->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(textBox))
        plain->selectAll();
}

void FilterDigitKey(QWidget*, int& keyAscii) {
    if (IsDigit(keyAscii) || keyAscii == kBackspace)
        return;
    Drop(keyAscii);
}

void FilterSignedIntegerKey(QWidget* textBox, int& keyAscii) {
    const int c = Narrow(keyAscii);
    if (IsDigit(c) || c == kBackspace || (c == '-' && OnlyOne(textBox, u'-'))) {
        keyAscii = c;
        return;
    }
    Drop(keyAscii);
}

void FilterDecimalKey(QWidget* textBox, int& keyAscii) {
    const int c = Narrow(keyAscii);
    if (c == '.') {
        if (OnlyOne(textBox, u'.'))
            keyAscii = c;
        else
            Drop(keyAscii);
        return;
    }
    if (c > 32 || c == 8 || c == 9 || c == 10 || c == 13) {
        if (IsDigit(c) || c == kBackspace)
            keyAscii = c;
        else
            Drop(keyAscii);
        return;
    }
    keyAscii = c;
}

void FilterSignedDecimalKey(QWidget* textBox, int& keyAscii) {
    const int c = Narrow(keyAscii);
    if (IsDigit(c) || c == kBackspace || (c == '.' && OnlyOne(textBox, u'.')) || (c == '-' && OnlyOne(textBox, u'-'))) {
        keyAscii = c;
        return;
    }
    Drop(keyAscii);
}

bool LimitTextLength(QWidget* textBox, int length) { return EntryFilter::LimitBytes(textBox, length < 0 ? 0 : length); }

}  // namespace basStandardCtrl
