#include "main/items/Document.h"

namespace DvD20 {

void Document::SetKey(const QString& key) {
    if (key == m_key)
        return;
    const QString oldKey = m_key;
    m_key = key;
    if (m_owner)
        m_owner->KeyChanged(this, oldKey);
}

Documents::Documents(const Documents& other) { *this = other; }

Documents& Documents::operator=(const Documents& other) {
    if (this == &other)
        return *this;
    for (const auto& document : m_items)
        document->m_owner = nullptr;
    m_items.clear();
    for (const auto& document : other.m_items) {
        auto copy = std::make_shared<Document>(*document);
        m_items.append(copy);
    }
    AdoptAll();
    return *this;
}

Documents::Documents(Documents&& other) noexcept { *this = std::move(other); }

Documents& Documents::operator=(Documents&& other) noexcept {
    if (this == &other)
        return *this;
    for (const auto& document : m_items)
        document->m_owner = nullptr;
    m_items = std::move(other.m_items);
    other.m_items.clear();
    other.m_byKey.clear();
    AdoptAll();
    return *this;
}

Documents::~Documents() {
    for (const auto& document : m_items)
        document->m_owner = nullptr;
}

void Documents::AdoptAll() {
    m_byKey.clear();
    for (const auto& document : m_items) {
        document->m_owner = this;
        if (!document->m_key.isEmpty() && !m_byKey.contains(document->m_key))
            m_byKey.insert(document->m_key, document.get());
    }
}

Document* Documents::Add(const QString& key, const QString& text) {
    if (!key.isEmpty() && Item(key))
        return nullptr;
    auto document = std::make_shared<Document>();
    document->m_key = key;
    document->SetText(text);
    document->m_owner = this;
    m_items.append(document);
    if (!key.isEmpty())
        m_byKey.insert(key, document.get());
    return document.get();
}

Document* Documents::Add() { return Add(QString(), QString()); }

Document* Documents::Item(int index) const {
    if (index < 1 || index > m_items.size())
        return nullptr;
    return m_items.at(index - 1).get();
}

Document* Documents::Item(const QString& key) const {
    if (key.isEmpty())
        return nullptr;
    return m_byKey.value(key, nullptr);
}

bool Documents::Remove(int index) {
    if (index < 1 || index > m_items.size())
        return false;
    const std::shared_ptr<Document> document = m_items.takeAt(index - 1);
    document->m_owner = nullptr;
    if (m_byKey.value(document->m_key) == document.get())
        Reindex(document->m_key);
    return true;
}

void Documents::KeyChanged(Document* document, const QString& oldKey) {
    if (!oldKey.isEmpty() && m_byKey.value(oldKey) == document)
        Reindex(oldKey);
    const QString& key = document->m_key;
    if (key.isEmpty())
        return;
    Document* holder = m_byKey.value(key, nullptr);
    if (!holder) {
        m_byKey.insert(key, document);
        return;
    }
    // Two documents share the key now: the earlier one in order answers for it.
    Reindex(key);
}

void Documents::Reindex(const QString& key) {
    m_byKey.remove(key);
    if (key.isEmpty())
        return;
    for (const auto& document : m_items)
        if (document->m_key == key) {
            m_byKey.insert(key, document.get());
            return;
        }
}

}  // namespace DvD20
