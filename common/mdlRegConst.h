#pragma once
// Settings of the fixed key (current user, this program's version key) with typed conversions.
#include <QString>
#include <QVariant>

namespace mdlRegConst {

QVariant GetConstValue(const QString& section, const QString& valueName, const QVariant& defaultValue);
qint32 GetConstLong(const QString& section, const QString& valueName, const QVariant& defaultValue);
float GetConstSingle(const QString& section, const QString& valueName, const QVariant& defaultValue);
double GetConstDouble(const QString& section, const QString& valueName, const QVariant& defaultValue);
int SaveConstValue(const QString& section, const QString& valueName, const QVariant& value);

}  // namespace mdlRegConst
