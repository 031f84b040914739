#pragma once
// One entry of a kind's tree (key, caption, id) and the collection an item controller hands the main
// window when it builds the tree.
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace DvD20 {

class Documents;

class Document {
public:
    Document() = default;
    // A copy belongs to no collection.
    Document(const Document& other) : m_key(other.m_key), m_text(other.m_text), m_id(other.m_id) {}
    Document& operator=(const Document& other) {
        SetKey(other.m_key);
        m_text = other.m_text;
        m_id = other.m_id;
        return *this;
    }
    QString Key() const { return m_key; }
    // Also keeps the look-up of the collection holding the document in step.
    void SetKey(const QString& key);
    QString Text() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }
    qint32 ID() const { return m_id; }
    void SetID(qint32 id) { m_id = id; }

private:
    QString m_key;
    QString m_text;
    qint32 m_id = 0;
    Documents* m_owner = nullptr;
    friend class Documents;
};

class Documents {
public:
    Documents() = default;
    // A copy holds documents of its own; a move takes the documents along.
    Documents(const Documents& other);
    Documents& operator=(const Documents& other);
    Documents(Documents&& other) noexcept;
    Documents& operator=(Documents&& other) noexcept;
    ~Documents();

    // Adds a document with that key and text (under the key when it is not empty) and returns it;
    // null when another document holds the key.
    Document* Add(const QString& key, const QString& text);
    // Adds an empty document and returns it.
    Document* Add();
    int Count() const { return static_cast<int>(m_items.size()); }
    // From 1; null when out of range.
    Document* Item(int index) const;
    // By key (exact); null when none.
    Document* Item(const QString& key) const;
    bool Remove(int index);

private:
    friend class Document;
    void KeyChanged(Document* document, const QString& oldKey);
    // The first document in order holding the key; rebuilt by a scan only when that one changes.
    void Reindex(const QString& key);
    void AdoptAll();

    QList<std::shared_ptr<Document>> m_items;
    QHash<QString, Document*> m_byKey;  // key -> first document holding it; empty keys are not kept
};

}  // namespace DvD20
