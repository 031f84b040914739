#include "common/CLong.h"

bool CLong::Add(qint32 value, const QString& key, const QVariant& before, const QVariant& after) {
    const QString actualKey = key.isEmpty() ? QStringLiteral("K") + QString::number(value) : key;
    return items_.Insert(actualKey, value, before, after);
}

bool CLong::FindKey(const QString& key) const { return items_.HasKey(key); }

bool CLong::FindValue(qint32 value) const {
    for (const auto& entry : items_.Entries()) {
        if (entry.Value == value)
            return true;
    }
    return false;
}

qint32 CLong::ItemValue(const QVariant& indexOrKey) const {
    if (KeyedCollectionDetail::IsText(indexOrKey)) {
        const qint32* value = items_.ValueOfKey(indexOrKey.toString());
        return value ? *value : 0;
    }
    const auto position = KeyedCollectionDetail::WholeNumberOf(indexOrKey);
    if (!position)
        return 0;
    const auto* entry = items_.EntryAt(*position);
    return entry ? entry->Value : 0;
}

int CLong::Count() const { return items_.Count(); }

void CLong::Remove(const QVariant& indexOrKey) { items_.Remove(indexOrKey); }

void CLong::Clear() { items_.Clear(); }

QList<qint32> CLong::NewEnum() const {
    QList<qint32> values;
    for (const auto& entry : items_.Entries())
        values.append(entry.Value);
    return values;
}
