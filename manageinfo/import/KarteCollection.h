#pragma once
// The ordered collection of records a registration-file reader holds: records in the order added,
// each optionally under a text key. A position or key that names nothing gives nullptr with error 5
// pending, as the platform's collection raised it.
#include "platform/base/ErrObject.h"

#include <QList>
#include <QString>

#include <memory>

namespace DvMNINF2 {

template <typename T>
class KarteCollection {
public:
    // A new record at the end, under key when key is not empty (a key held already adds nothing).
    T* Add(const QString& key = QString()) {
        if (!key.isEmpty() && IndexOfKey(key) >= 0) {
            Err::Raise(457, QStringLiteral("このキーは既にこのコレクションの要素に割り当てられています。"));
            return nullptr;
        }
        m_items.append({key, std::make_shared<T>()});
        return m_items.last().record.get();
    }
    int Count() const { return int(m_items.size()); }
    // position from 1
    T* Item(int position) const {
        if (position < 1 || position > Count())
            return Missing();
        return m_items[position - 1].record.get();
    }
    T* Item(const QString& key) const {
        const int index = IndexOfKey(key);
        return index < 0 ? Missing() : m_items[index].record.get();
    }
    bool Remove(int position) {
        if (position < 1 || position > Count())
            return Missing() != nullptr;
        m_items.removeAt(position - 1);
        return true;
    }
    bool Remove(const QString& key) {
        const int index = IndexOfKey(key);
        if (index < 0)
            return Missing() != nullptr;
        m_items.removeAt(index);
        return true;
    }
    void Clear() { m_items.clear(); }
    // Enumeration in order.
    QList<T*> Items() const {
        QList<T*> all;
        for (const Entry& entry : m_items)
            all.append(entry.record.get());
        return all;
    }

private:
    struct Entry {
        QString key;
        std::shared_ptr<T> record;
    };
    int IndexOfKey(const QString& key) const {
        if (key.isEmpty())
            return -1;
        for (int i = 0; i < m_items.size(); ++i)
            if (m_items[i].key == key)
                return i;
        return -1;
    }
    static T* Missing() {
        Err::Raise(5, QStringLiteral("プロシージャの呼び出し、または引数が不正です。"));
        return nullptr;
    }
    QList<Entry> m_items;
};

}  // namespace DvMNINF2
