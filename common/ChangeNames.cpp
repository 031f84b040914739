#include "common/ChangeNames.h"

#include "platform/base/KeyedCollection.h"

namespace {
bool SameKey(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
}  // namespace

ChangeName* ChangeNames::Add(const QString& key, const QString& newName, const QString& srcName) {
    if (FindKey(key))
        return nullptr;
    auto entry = std::make_unique<ChangeName>();
    entry->Key = key;
    entry->NewName = newName;
    entry->SrcName = srcName;
    entries_.push_back(std::move(entry));
    return entries_.back().get();
}

bool ChangeNames::FindKey(const QString& key) const { return !key.isEmpty() && IndexOf(QVariant(key)) >= 0; }

ChangeName* ChangeNames::Item(const QVariant& indexOrKey) const {
    const int index = IndexOf(indexOrKey);
    return index < 0 ? nullptr : entries_[static_cast<size_t>(index)].get();
}

int ChangeNames::Count() const { return static_cast<int>(entries_.size()); }

void ChangeNames::Remove(const QVariant& indexOrKey) {
    const int index = IndexOf(indexOrKey);
    if (index >= 0)
        entries_.erase(entries_.begin() + index);
}

void ChangeNames::Clear() { entries_.clear(); }

QList<ChangeName*> ChangeNames::NewEnum() const {
    QList<ChangeName*> all;
    for (const auto& entry : entries_)
        all.append(entry.get());
    return all;
}

int ChangeNames::IndexOf(const QVariant& indexOrKey) const {
    if (KeyedCollectionDetail::IsText(indexOrKey)) {
        const QString key = indexOrKey.toString();
        if (key.isEmpty())
            return -1;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (SameKey(entries_[i]->Key, key))
                return static_cast<int>(i);
        }
        return -1;
    }
    const auto position = KeyedCollectionDetail::WholeNumberOf(indexOrKey);
    if (!position || *position < 1 || *position > Count())
        return -1;
    return static_cast<int>(*position - 1);
}
