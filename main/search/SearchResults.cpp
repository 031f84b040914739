#include "main/search/SearchResults.h"

namespace DvD20 {

SearchResult* SearchResults::Add(const QString& key, qint32 ruleType, qint32 id, qint32 subId, qint32 field,
                                 qint32 innerFile, qint32 flags) {
    auto record = std::make_shared<SearchResult>();
    record->SetKey(key);
    record->SetRuleType(ruleType);
    record->SetID(id);
    record->SetSubID(subId);
    record->SetField(field);
    record->SetInnerFile(innerFile);
    record->SetFlags(flags);
    items_.append(record);
    return record.get();
}

SearchResult* SearchResults::Item(int index) const {
    if (index < 1 || index > items_.size())
        return nullptr;
    return items_[index - 1].get();
}

SearchResult* SearchResults::Item(const QString& key) const {
    if (key.isEmpty())
        return nullptr;
    for (const auto& record : items_)
        if (record->Key() == key)
            return record.get();
    return nullptr;
}

void SearchResults::Clear() {
    while (!items_.isEmpty())
        items_.removeFirst();
}

bool SearchResults::Remove(int index) {
    if (index < 1 || index > items_.size())
        return false;
    items_.removeAt(index - 1);
    return true;
}

bool SearchResults::Remove(const QString& key) {
    for (int i = 0; i < items_.size(); ++i)
        if (!key.isEmpty() && items_[i]->Key() == key) {
            items_.removeAt(i);
            return true;
        }
    return false;
}

}  // namespace DvD20
