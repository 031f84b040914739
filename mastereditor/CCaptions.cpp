/*
 * Keeps candidates in insertion order and finds them by a linear search over their keys; the raw
 * pointers handed out do not keep a member alive once it is removed.
 */
#include "mastereditor/CCaptions.h"

namespace DvMSTED2 {

CCaption* CCaptions::Add(const QString& caption, const QString& key) {
    // The comparison is case-sensitive, so "k1" and "K1" can both be added.
    if (key.isEmpty() || Item(key))
        return nullptr;
    auto member = std::make_shared<CCaption>();
    member->SetKey(key);
    member->SetCaption(caption);
    members_.append(member);
    return member.get();
}

CCaption* CCaptions::Item(int index) const {
    if (index < 1 || index > members_.size())
        return nullptr;
    return members_.at(index - 1).get();
}

CCaption* CCaptions::Item(const QString& key) const {
    for (const auto& member : members_)
        if (member->Key() == key)
            return member.get();
    return nullptr;
}

void CCaptions::Remove(int index) {
    // Later members move up: after Remove(1) the former Item(2) is Item(1).
    if (index >= 1 && index <= members_.size())
        members_.removeAt(index - 1);
}

void CCaptions::Remove(const QString& key) {
    for (qsizetype i = 0; i < members_.size(); ++i) {
        if (members_.at(i)->Key() == key) {
            members_.removeAt(i);
            return;
        }
    }
}

// The result is a separate list, so later additions and removals do not change its length.
QList<CCaption*> CCaptions::NewEnum() const {
    QList<CCaption*> out;
    for (const auto& member : members_)
        out.append(member.get());
    return out;
}

}  // namespace DvMSTED2
