/*
 * Turns the wrappers' small error codes into the number and description handed to Err::Raise.
 * RaiseError splits them at 30000: lower codes keep their number and get a run-time text, the
 * others pass through NumberOf and GetErrorDesc.
 */
#include "label/gdi/dwErrors.h"

#include "platform/base/ErrObject.h"

namespace DvLBL2::dwErrors {

QString GetErrorDesc(int code) {
    switch (code) {
    case kApiResult: return QStringLiteral("API Result error");
    case kUninitialized: return QStringLiteral("Object is uninitialized");
    case kDcUnavailable: return QStringLiteral("Device Context is unavailable");
    case kIsMetafile:
        return QStringLiteral(
            "This Device Context is a Metafile Device Context, so this procedure does not apply to it");
    case kNotMetafile:
        return QStringLiteral(
            "This Device Context is not a Metafile Device Context, so this procedure does not apply to it");
    case kNo16Bit: return QStringLiteral("This function does not exist in 16-bit Windows.");
    case kInvalidParameter: return QStringLiteral("Invalid function parameter");
    case kCountMismatch: return QStringLiteral("Counts of different collections do not match");
    default: return QString();
    }
}

// The cut is inclusive: 30000 (0x7530) becomes 0x80047530, while 380 stays 380.
long NumberOf(int code) { return code >= 30000 ? static_cast<long>(0x80040000L + code) : code; }

void RaiseError(int code, const QString& source) {
    if (code < 30000) {
        QString text;
        switch (code) {
        case 5: text = QStringLiteral("プロシージャの呼び出し、または引数が不正です。"); break;
        case 380: text = QStringLiteral("プロパティの値が不正です。"); break;
        default: text = QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。"); break;
        }
        Err::Raise(code, text, source);
        // Raising only sets a record and control comes back, so without this return the code would
        // be raised again below with an empty description.
        return;
    }
    Err::Raise(NumberOf(code), GetErrorDesc(code), source);
}

}  // namespace DvLBL2::dwErrors
