#include "common/CString.h"

CString::CString(QObject* parent) : QObject(parent) {}

CString::CString(Qt::CaseSensitivity keys, QObject* parent) : QObject(parent), items_(keys) {}

CString::~CString() { Clear(); }

bool CString::Add(const QString& key, const QVariant& before, const QVariant& after) {
    if (!items_.Insert(key, key, before, after))
        return false;
    Refresh();
    emit Added();
    return true;
}

bool CString::FindKey(const QString& key) const { return items_.HasKey(key); }

QString CString::Item(const QVariant& indexOrKey) const {
    if (KeyedCollectionDetail::IsText(indexOrKey)) {
        const QString* value = items_.ValueOfKey(indexOrKey.toString());
        return value ? *value : QString();
    }
    const auto position = KeyedCollectionDetail::WholeNumberOf(indexOrKey);
    const auto* entry = position ? items_.EntryAt(*position) : nullptr;
    return entry ? entry->Value : QString();
}

int CString::Count() const { return items_.Count(); }

void CString::Remove(const QVariant& indexOrKey) {
    if (!items_.Remove(indexOrKey))
        return;
    Refresh();
    emit Removed();
}

void CString::Clear() {
    if (items_.Count() == 0)
        return;
    items_.Clear();
    Refresh();
    emit Cleared();
}

QStringList CString::NewEnum() const { return snapshot_; }

void CString::Refresh() {
    snapshot_.clear();
    for (const auto& entry : items_.Entries())
        snapshot_.append(entry.Value);
}
