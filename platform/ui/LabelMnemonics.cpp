/*
 * Finds labels whose mnemonic has no buddy to act on, by scanning the label texts for a single
 * ampersand.
 */
#include "platform/ui/LabelMnemonics.h"

#include <QLabel>
#include <QTextDocument>
#include <QWidget>

namespace LabelMnemonics {

bool HasMnemonic(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        // A pair is skipped whole: "A&&B" has no mnemonic, "&&&L" has one.
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

QString WithoutMnemonic(QString text) {
    // Pairs are parked as a control character while the single ampersands are removed: "&&&L" ends
    // as "&L".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

bool IsPlainLabel(const QLabel* label) {
    return label->textFormat() == Qt::PlainText ||
           (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

QStringList UndrawnMnemonics(QWidget* root, bool hiddenToo) {
    QStringList found;
    // isVisibleTo(root) can hold even while root itself is not shown.
    for (QLabel* label : root->findChildren<QLabel*>())
        if ((hiddenToo || label->isVisibleTo(root)) && IsPlainLabel(label) && HasMnemonic(label->text()) &&
            !label->buddy())
            found << label->text();
    return found;
}

}  // namespace LabelMnemonics
