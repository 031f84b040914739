/*
 * Folds text for comparison without regard to case in two ways. Folded maps unit for unit, so its
 * result keeps the text's length; ToCaseFolded scans for a unit outside ASCII and leaves such a
 * text to Qt.
 */
#include "platform/base/CaseFold.h"

namespace CaseFold {

QString Folded(const QString& text) {
    // Folded unit by unit as the comparison folds: a surrogate pair as its character, any other unit
    // on its own.
    QString key(text.size(), Qt::Uninitialized);
    QChar* out = key.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        // The bound is tested before the next unit is read, so a high surrogate at the end is
        // folded alone.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(unit, text.at(i + 1).unicode()));
            out[i] = QChar(QChar::highSurrogate(folded));
            out[i + 1] = QChar(QChar::lowSurrogate(folded));
            ++i;
        } else {
            out[i] = QChar(unit).toCaseFolded();
        }
    }
    return key;
}

QString ToCaseFolded(const QString& text) {
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    bool upper = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (in[i] >= 0x80)
            return text.toCaseFolded();
        upper = upper || (in[i] >= u'A' && in[i] <= u'Z');
    }
    // Without capitals the text is its own folded form, and returning it shares its data instead
    // of allocating.
    if (!upper)
        return text;
    QString folded(n, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(folded.data());
    // The offset is 32: "Ab9" becomes "ab9", as 0x41 turns into 0x61.
    for (qsizetype i = 0; i < n; ++i)
        out[i] = in[i] >= u'A' && in[i] <= u'Z' ? char16_t(in[i] + (u'a' - u'A')) : in[i];
    return folded;
}

}  // namespace CaseFold
