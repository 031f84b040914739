#pragma once
// An ordered collection of CFile records with optional keys ("MediaNo#FileName", compared without
// regard to case). A duplicate key is never refused: the record is added without a key.
#include "xmltools/shared/CFile.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace DvXMLD2 {

class CFiles {
public:
    using Record = std::shared_ptr<CFile>;

    // Every argument may be left out, as the importers call it. beforeId 0 appends; otherwise the
    // record goes before that position (from 1) when the collection is not empty.
    Record Add(const QString& fileName = QString(), qint32 mediaNo = 0, qint64 fileLen = 0, qint32 serialNo = 0,
               const QString& srcFileName = QString(), qint32 category = 0, qint32 beforeId = 0);
    // By position from 1; nothing outside 1 to Count.
    Record Item(qint32 index) const;
    // By key; nothing for an unknown key. The index of keys is built at the first lookup, removal or
    // insertion before a position, so that a list only added to and walked (an import's files, many
    // thousands) keeps no keys: a record's key is its medium number and name as they stand then, or
    // as it was added after that. (A lookup may build the index: not from two threads at once.)
    Record Item(const QString& key) const;
    qint32 Count() const { return static_cast<qint32>(m_items.size()); }
    void Remove(qint32 index);
    void Clear();

    QList<Record>::const_iterator begin() const { return m_items.cbegin(); }
    QList<Record>::const_iterator end() const { return m_items.cend(); }

    static QString KeyOf(qint32 mediaNo, const QString& fileName);

    // Lists the medium's file source (medium 1) to be stored in folder (a path in the task) and
    // returns the name it is stored under: name itself, unless another file of the medium took that
    // name in folder or a file lies there already (both without regard to case, as the task's files
    // are looked up); then a numbered one (REPORT01_2.PDF). One file of the medium listed again keeps
    // the stored file it got, so rows that name it share it. An empty name lists nothing.
    QString AddStored(const QString& folder, const QString& name, const QString& source);

private:
    void IndexKeys() const;
    void AddKey(const Record& record) const;

    QList<Record> m_items;
    // Until the index is built, which appended records were added with a name (and so take a key).
    mutable std::vector<bool> m_namedAtAdd;
    mutable bool m_indexed = false;
    mutable QHash<QString, Record> m_byKey;  // folded key -> record
    QHash<QString, QString> m_storedBy;      // folded stored path -> the medium's file stored there
};

}  // namespace DvXMLD2
