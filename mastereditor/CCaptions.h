#pragma once
// An ordered collection of candidates keyed by their Key (one per list of a candidate window). An
// empty key or a key already present adds nothing; a missing member reads as null and is removed
// silently.
#include "mastereditor/CCaption.h"

#include <QList>
#include <QString>

#include <memory>

namespace DvMSTED2 {

class CCaptions {
public:
    // The new member, or null (empty or taken key).
    CCaption* Add(const QString& caption, const QString& key);
    // By position from 1, or by key.
    CCaption* Item(int index) const;
    CCaption* Item(const QString& key) const;
    int Count() const { return static_cast<int>(members_.size()); }
    void Remove(int index);
    void Remove(const QString& key);
    void Clear() { members_.clear(); }
    // The members in order.
    QList<CCaption*> NewEnum() const;

private:
    QList<std::shared_ptr<CCaption>> members_;
};

}  // namespace DvMSTED2
