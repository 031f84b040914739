#pragma once
// The collection shapes the info records share: ordered, with a key per record, positions from 1.
// Keys compare without regard to case, as the platform's keyed collection did.
#include "datacheck/engine/RecordBlocks.h"
#include "platform/base/ErrObject.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <type_traits>

namespace DvDCD2 {

template <class R>
class InfoCollection {
public:
    using Record = std::shared_ptr<R>;

    qint32 Count() const { return static_cast<qint32>(m_items.size()); }
    void Clear() {
        m_items.clear();
        m_keys.clear();
    }
    // Room for count records, made at once for a collection whose size is known ahead.
    void Reserve(qsizetype count) {
        m_items.reserve(count);
        m_keys.reserve(count);
    }
    bool HasKey(const QString& key) const { return !key.isEmpty() && m_keys.contains(key.toLower()); }
    typename QList<Record>::const_iterator begin() const { return m_items.cbegin(); }
    typename QList<Record>::const_iterator end() const { return m_items.cend(); }

protected:
    // Appends under key (none when empty); false when the key is already taken.
    bool Append(const Record& record, const QString& key) {
        return AppendLower(record, key.isEmpty() ? QString() : key.toLower());
    }
    // The same with the key already in lower case.
    bool AppendLower(const Record& record, const QString& lowerKey) {
        if (!lowerKey.isEmpty()) {
            const qsizetype before = m_keys.size();
            const R*& kept = m_keys[lowerKey];
            if (m_keys.size() == before)
                return false;
            kept = record.get();
        }
        m_items.append(record);
        return true;
    }
    bool TakenLower(const QString& lowerKey) const { return m_keys.contains(lowerKey); }
    Record At(qint32 index) const {
        if (index < 1 || index > m_items.size())
            return nullptr;
        return m_items.at(index - 1);
    }
    Record ByKey(const QString& key) const {
        const R* raw = m_keys.value(key.toLower(), nullptr);
        if (!raw)
            return nullptr;
        for (const Record& r : m_items) {
            if (r.get() == raw)
                return r;
        }
        return nullptr;
    }
    void RemoveRecord(const Record& record) {
        if (!record)
            return;
        for (auto it = m_keys.begin(); it != m_keys.end();) {
            if (it.value() == record.get())
                it = m_keys.erase(it);
            else
                ++it;
        }
        m_items.removeOne(record);
    }

private:
    QList<Record> m_items;
    QHash<QString, const R*> m_keys;
};

// Records kept under "K" and their decimal id; a bad position or key gives no record.
template <class R>
class IdInfoCollection : public InfoCollection<R> {
public:
    using Record = typename InfoCollection<R>::Record;

    // A new record under "K" + id; none when that key is taken.
    Record Add(qint32 id) {
        const QString number = QString::number(id);
        const QString lowerKey = QStringLiteral("k") + number;
        if (this->TakenLower(lowerKey))
            return nullptr;
        if (!m_blocks)
            m_blocks = std::make_shared<RecordBlocks>();
        const RecordAllocator<R> places(m_blocks);
        // A record that keeps collections of its own may keep them in the same blocks.
        std::shared_ptr<R> record;
        if constexpr (std::is_constructible_v<R, const RecordAllocator<R>&>)
            record = std::allocate_shared<R>(places, places);
        else
            record = std::allocate_shared<R>(places);
        record->Key = QStringLiteral("K") + number;
        R::SetId(*record, id);
        this->AppendLower(record, lowerKey);
        return record;
    }
    Record Item(qint32 index) const { return this->At(index); }
    Record Item(const QString& key) const { return this->ByKey(key); }
    void Remove(qint32 index) { this->RemoveRecord(this->At(index)); }
    void Remove(const QString& key) { this->RemoveRecord(this->ByKey(key)); }

private:
    std::shared_ptr<RecordBlocks> m_blocks;  // the records' places, made at the first record
};

// Records kept under the caller's text (none when empty); a bad position or key is an error for
// the caller (the pending-error record: 9 for a position, 5 for a key, 457 for a taken key).
template <class R>
class TextInfoCollection : public InfoCollection<R> {
public:
    using Record = typename InfoCollection<R>::Record;

    Record Item(qint32 index) const {
        Record r = this->At(index);
        if (!r)
            Err::Raise(9, QStringLiteral("インデックスが有効範囲にありません。"));
        return r;
    }
    Record Item(const QString& key) const {
        Record r = this->ByKey(key);
        if (!r)
            Err::Raise(5, QStringLiteral("プロシージャの呼び出し、または引数が不正です。"));
        return r;
    }
    void Remove(qint32 index) { this->RemoveRecord(Item(index)); }
    void Remove(const QString& key) { this->RemoveRecord(Item(key)); }

protected:
    Record AddRecord(const Record& record, const QString& key) {
        if (!this->Append(record, key)) {
            Err::Raise(457, QStringLiteral("このキーは既にこのコレクションの要素に割り当てられています。"));
            return nullptr;
        }
        return record;
    }
};

}  // namespace DvDCD2
