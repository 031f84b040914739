#include "xmltools/export/DeliveredNames.h"

namespace DvXMLD2::DeliveredNames {

namespace {

bool HasPathPart(const QString& name) {
    return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String(".."));
}

}  // namespace

QString Extension(const QString& registeredName) {
    if (HasPathPart(registeredName))
        return QString();
    const qsizetype dot = registeredName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    const QString extension = registeredName.mid(dot + 1).toUpper();
    if (extension.isEmpty())
        return QString();
    for (const QChar c : extension)
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return QString();
    return extension;
}

bool IsDeliverable(const QString& name) { return name.lastIndexOf(QLatin1Char('.')) > 0 && !Extension(name).isEmpty(); }

bool IsFolderName(const QString& name) { return !name.isEmpty() && !HasPathPart(name) && name != QLatin1String("."); }

QString NameNotMade(const QString& what, const QString& item) {
    if (item.isEmpty())
        return what + QStringLiteral("名が登録されていないため、提出データに含まれませんでした。");
    return what + QStringLiteral("の") + item + QStringLiteral("の提出データ用ファイル名を作成できませんでした。");
}

}  // namespace DvXMLD2::DeliveredNames
