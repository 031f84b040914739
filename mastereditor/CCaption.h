#pragma once
// One candidate of a list: its key (unique in its collection, also the key of the list-view row that
// shows it; "K" + the row's ID when read from its table) and its text (a two-part list's text is the
// first part, TAB, the second part).
#include <QString>

namespace DvMSTED2 {

class CCaption {
public:
    QString Key() const { return key_; }
    void SetKey(const QString& key) { key_ = key; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption) { caption_ = caption; }

private:
    QString key_;
    QString caption_;
};

}  // namespace DvMSTED2
