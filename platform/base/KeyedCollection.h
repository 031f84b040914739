#pragma once
// The ordered keyed collection behind CString and CLong: elements in insertion order, each with a
// unique text key compared without regard to letter case; lookups by key go through a hash.
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <cmath>
#include <optional>

namespace KeyedCollectionDetail {

// A position argument as a whole number, when it is one (integers of any width; a whole double).
inline std::optional<qint64> WholeNumberOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return value.toLongLong();
    default: return std::nullopt;
    }
}

inline bool IsText(const QVariant& value) {
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray ||
           value.typeId() == QMetaType::QChar;
}

}  // namespace KeyedCollectionDetail

template <typename T>
class KeyedCollection {
public:
    struct Entry {
        QString Key;
        T Value;
    };

    explicit KeyedCollection(Qt::CaseSensitivity keys = Qt::CaseInsensitive) : keys_(keys) {}

    int Count() const { return static_cast<int>(entries_.size()); }
    bool HasKey(const QString& key) const { return !key.isEmpty() && values_.contains(Fold(key)); }
    const T* ValueOfKey(const QString& key) const {
        auto it = values_.constFind(Fold(key));
        return it == values_.constEnd() ? nullptr : &it.value();
    }
    const Entry* EntryAt(qint64 position) const {
        if (position < 1 || position > Count())
            return nullptr;
        return &entries_[static_cast<int>(position - 1)];
    }
    const QList<Entry>& Entries() const { return entries_; }

    // Inserts by the before/after rules: a text names an element by key, a number p counts when
    // 1 <= p <= Count(), any other number appends. False on a duplicate key or an unknown key.
    bool Insert(const QString& key, const T& value, const QVariant& before, const QVariant& after) {
        if (key.isEmpty() || HasKey(key))
            return false;
        int index = Count();
        if (IsGiven(before)) {
            if (!PlaceOf(before, false, &index))
                return false;
        } else if (IsGiven(after)) {
            if (!PlaceOf(after, true, &index))
                return false;
        }
        entries_.insert(index, Entry{key, value});
        values_.insert(Fold(key), value);
        return true;
    }

    // Removes the element a position or key names; false when none.
    bool Remove(const QVariant& indexOrKey) {
        const int index = IndexOf(indexOrKey);
        if (index < 0)
            return false;
        values_.remove(Fold(entries_[index].Key));
        entries_.removeAt(index);
        return true;
    }

    void Clear() {
        entries_.clear();
        values_.clear();
    }

    // The index (from 0) a position or key names; -1 when none.
    int IndexOf(const QVariant& indexOrKey) const {
        if (KeyedCollectionDetail::IsText(indexOrKey)) {
            const QString key = indexOrKey.toString();
            if (!HasKey(key))
                return -1;
            for (int i = 0; i < entries_.size(); ++i) {
                if (Fold(entries_[i].Key) == Fold(key))
                    return i;
            }
            return -1;
        }
        const auto number = KeyedCollectionDetail::WholeNumberOf(indexOrKey);
        if (!number || *number < 1 || *number > Count())
            return -1;
        return static_cast<int>(*number - 1);
    }

private:
    QString Fold(const QString& key) const { return keys_ == Qt::CaseInsensitive ? key.toCaseFolded() : key; }

    static bool IsGiven(const QVariant& argument) {
        if (!argument.isValid() || argument.isNull())
            return false;
        if (KeyedCollectionDetail::IsText(argument))
            return !argument.toString().isEmpty();
        return true;
    }

    bool PlaceOf(const QVariant& argument, bool afterIt, int* index) const {
        if (KeyedCollectionDetail::IsText(argument)) {
            const int at = IndexOf(argument);
            if (at < 0)
                return false;
            *index = afterIt ? at + 1 : at;
            return true;
        }
        std::optional<qint64> number = KeyedCollectionDetail::WholeNumberOf(argument);
        if (!number && (argument.typeId() == QMetaType::Double || argument.typeId() == QMetaType::Float)) {
            number = static_cast<qint64>(std::nearbyint(argument.toDouble()));
        }
        if (number && *number >= 1 && *number <= Count()) {
            *index = static_cast<int>(afterIt ? *number : *number - 1);
        } else {
            *index = Count();
        }
        return true;
    }

    Qt::CaseSensitivity keys_;
    QList<Entry> entries_;
    QHash<QString, T> values_;
};
