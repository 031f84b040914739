#include "datacheck/engine/mdlXMLDateFormat.h"

#include <QHash>
#include <QRegularExpression>

namespace DvDCD2::mdlXMLDateFormat {
namespace {

bool matches(const QString& text, const char* pattern) {
    thread_local QHash<const char*, QRegularExpression> compiled;
    auto it = compiled.find(pattern);
    if (it == compiled.end())
        it = compiled.insert(pattern,
                             QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern))));
    return it->match(text).hasMatch();
}

}  // namespace

bool IsYear(const QString& text) { return matches(text, "[12][0-9]{3}"); }

bool IsCompactDate(const QString& text) { return matches(text, "[12][0-9]{3}[01][0-9][0123][0-9]"); }

bool IsHyphenDate(const QString& text) { return matches(text, "[12][0-9]{3}-[01][0-9]-[0123][0-9]"); }

}  // namespace DvDCD2::mdlXMLDateFormat
