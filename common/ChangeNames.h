#pragma once
// Rename lists: which folder path names were changed into which, so that the rows referring to an
// old name can be given the new one. Entries keep the order they were added in; an entry with a key
// can be found by it (keys compare without regard to letter case), one without a key only by its
// position. Nothing raises an error: a failed operation gives False or nothing.
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class ChangeName {
public:
    QString Key;
    QString SrcName;   // the old name
    QString NewName;   // the new name
    qint32 Flasg = 0;  // free flag of the caller
    QString Tag;
    QVariant TagVariant;
};

class ChangeNames {
public:
    ChangeNames() = default;
    ChangeNames(const ChangeNames&) = delete;
    ChangeNames& operator=(const ChangeNames&) = delete;

    // Appends a new entry with the three fields and returns it (owned by the list). An empty key adds
    // the entry without a key; a key already held adds nothing and gives nullptr.
    ChangeName* Add(const QString& key, const QString& newName, const QString& srcName);
    // True when the key is not empty and an entry has it.
    bool FindKey(const QString& key) const;
    // A text is a key, a whole number a position from 1; nullptr when there is no such entry.
    ChangeName* Item(const QVariant& indexOrKey) const;
    int Count() const;
    // Removes the entry a position or key names; a missing entry is ignored.
    void Remove(const QVariant& indexOrKey);
    void Clear();
    // The entries in order.
    QList<ChangeName*> NewEnum() const;

private:
    int IndexOf(const QVariant& indexOrKey) const;

    std::vector<std::unique_ptr<ChangeName>> entries_;
};
