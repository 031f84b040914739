#pragma once
// The ordered keyed list every collection of the label model wraps: members numbered from 1 in list
// order (the order of saving, drawing and listing), an optional text key per member, keys compared
// as the platform's text comparison does (letter case and width folded). Members are shared: a
// member taken out of one list may live on in another.
#include "platform/dao/JetText.h"

#include <QList>
#include <QString>

#include <memory>

namespace DvLBL2 {

template <typename T>
class KeyedList {
public:
    using Ptr = std::shared_ptr<T>;

    int Count() const { return static_cast<int>(entries_.size()); }
    // The member at position (from 1), or none.
    Ptr Item(int position) const {
        if (position < 1 || position > Count())
            return nullptr;
        return entries_[position - 1].Value;
    }
    Ptr Item(const QString& key) const {
        const int at = IndexOfKey(key);
        return at < 0 ? nullptr : entries_[at].Value;
    }
    bool HasKey(const QString& key) const { return IndexOfKey(key) >= 0; }
    // Inserts before position index when 1 <= index <= Count, else appends; under key when it is not
    // empty. False (and nothing inserted) when the key is already in the list.
    bool Insert(const Ptr& member, int index, const QString& key) {
        if (!key.isEmpty() && HasKey(key))
            return false;
        const Entry entry{key, member};
        if (index >= 1 && index <= Count())
            entries_.insert(index - 1, entry);
        else
            entries_.append(entry);
        return true;
    }
    // An absent member is ignored.
    void Remove(int position) {
        if (position >= 1 && position <= Count())
            entries_.removeAt(position - 1);
    }
    void Remove(const QString& key) {
        const int at = IndexOfKey(key);
        if (at >= 0)
            entries_.removeAt(at);
    }
    void Clear() { entries_.clear(); }
    QString KeyAt(int position) const {
        return position >= 1 && position <= Count() ? entries_[position - 1].Key : QString();
    }
    // Iteration in list order (the enumerator of the collections).
    QList<Ptr> Members() const {
        QList<Ptr> out;
        out.reserve(entries_.size());
        for (const Entry& e : entries_)
            out.append(e.Value);
        return out;
    }

private:
    struct Entry {
        QString Key;
        Ptr Value;
    };
    int IndexOfKey(const QString& key) const {
        if (key.isEmpty())
            return -1;
        for (int i = 0; i < entries_.size(); ++i)
            if (!entries_[i].Key.isEmpty() && JetText::Compare(entries_[i].Key, key) == 0)
                return i;
        return -1;
    }
    QList<Entry> entries_;
};

}  // namespace DvLBL2
