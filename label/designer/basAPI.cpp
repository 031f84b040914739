#include "label/designer/basAPI.h"

#include "platform/base/JpChars.h"

#include <QList>

namespace DvLBL2::basAPI {

QString GetCompStr(QWidget*) { return QString(); }

QString StrConv_KanaWide(const QString& text) {
    QString out;
    for (const char32_t cp : text.toUcs4()) {
        if ((cp == 0xFF9E || cp == 0xFF9F) && JpChars::MergeVoicedMark(out, cp, true))
            continue;
        const char32_t wide = JpChars::WideKana(cp);
        const char32_t put = wide ? wide : cp;
        out += QString::fromUcs4(&put, 1);
    }
    return out;
}

}  // namespace DvLBL2::basAPI
