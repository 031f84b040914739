#pragma once
// Field values read as text.
#include <QString>
#include <QVariant>

namespace DvMNINF2::mdlIV5DB {

// "" for a Null or empty value, else the value as text.
QString FieldToText(const QVariant& value);
inline QString NullToText(const QVariant& value) { return FieldToText(value); }

}  // namespace DvMNINF2::mdlIV5DB
